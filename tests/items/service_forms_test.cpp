// The equipment service windows: the sewing kit's modes and pieces, the forging stones'
// levels, the packing and magic boxes, their requests' bytes and the server's answers.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "equip_fixture.h"
#include "items/ItemRuleNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/ServiceForms.h"
#include "support/big5_literal.h"

namespace service_forms_test {

namespace {

using bag_fixture::TNotice;
using testing_support::ScopedGlobal;

enum : uint16_t {
  kKit = 34167,
  kMold = 34170,
  kPackingBox = 34200,
  kPackedBox = 34194,
  kMagicBox = 34198,
  kHighMagicBox = 34631,
  kShopPackingBox = 34516,
  kStone1 = 34238,
  kStone7 = 34247,
  kStone9 = 34465,
  kStone15 = 34471,
  kBlade = 3000,      // weapon, category 6
  kAxe = 3001,        // weapon, category 6
  kStaff = 3002,      // weapon, category 10
  kBow = 3003,        // weapon, category 4
  kCoat = 3004,       // clothing
  kKeyedCoat = 3005,  // clothing whose word 20 is a packing key
  kLook = 3006,
};

TItemRecord Piece(uint16_t id, uint8_t slot, uint8_t category) {
  TItemRecord r = bag_fixture::Item(id, category, 0, slot, 1, 1);
  r.SubIndex = 2;
  r.Effect1 = 5;
  return r;
}

std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r;
  // The order of this list matters: r[3] below relies on the packed box being the fourth tool.
  for (uint16_t tool : {kKit, kMold, kPackingBox, kPackedBox, kMagicBox, kHighMagicBox, kStone1,
                        kStone7, kStone9, kStone15, kShopPackingBox}) {
    r.push_back(bag_fixture::Item(tool, 9, 0, 7, 1, 1));
  }
  // A packed box keeps what it holds: it does not stack.
  r[3].EquipSlot = 10;
  r.push_back(Piece(kBlade, 3, 6));
  r.push_back(Piece(kAxe, 3, 6));
  r.push_back(Piece(kStaff, 3, 10));
  r.push_back(Piece(kBow, 3, 4));
  r.push_back(Piece(kCoat, 2, 1));
  r.push_back(Piece(kKeyedCoat, 2, 1));
  // Applies to the keyed coat just pushed. This word is what lets the packing box take it and
  // refuse the plain coat.
  r.back().ValueWord = 19681;
  r.push_back(Piece(kLook, 2, 1));
  return r;
}

class ServiceFormsTest : public equip_fixture::EquipTest {
 protected:
  // The raw window globals must point to the new windows before the seams are joined and the tests
  // use them. The destructor clears them again.
  ServiceFormsTest() {
    table_.Load(datwriters::MakeItemDat(Records()));
    InstallServiceMessages(connect_);
    kit_ = std::make_unique<THL_SewingKitForm>();
    packing_ = std::make_unique<TPackingForm>();
    magic_ = std::make_unique<TMagicBoxForm>();
    high_ = std::make_unique<THighMagicBoxForm>();
    forge_ = std::make_unique<TReinforceForm>();
    HL_SewingKitForm = kit_.get();
    PackingForm = packing_.get();
    MagicBoxForm = magic_.get();
    HighMagicBoxForm = high_.get();
    ReinforceForm = forge_.get();
    JoinServiceSeams();
    // Questions are recorded instead of shown: the text and the time limit go to timed_, and the
    // action waits in yes_ until a test calls Yes().
    ItemNeighbours.AskTimed = [this](const std::string& text, int32_t ms,
                                     std::function<void()> yes) {
      timed_.push_back({text, ms});
      yes_ = std::move(yes);
    };
  }
  // Opens the window through the item lying in the slot, so the tool must be Put into the bag
  // before this is called.
  void Use(int slot) { OpenItemWindow(static_cast<uint8_t>(slot), stores_.Bag[slot].ItemId); }
  // The action is moved out and the member cleared before the call, so a question asked from
  // inside the action is kept, and a second Yes() without a new question does nothing.
  void Yes() {
    auto yes = std::move(yes_);
    yes_ = nullptr;
    if (yes) yes();
  }
  static TItemAttributes Forged(uint8_t level) {
    TItemAttributes a;
    a.ForgeLevel = level;
    return a;
  }
  // A piece counts as styled when LookItemId names another item; the magic box refuses a piece
  // that has none.
  static TItemAttributes Styled(uint16_t look) {
    TItemAttributes a;
    a.LookItemId = look;
    return a;
  }
  uint8_t Mark(int slot) const { return stores_.BagLocks[static_cast<size_t>(slot)].LockCode; }

  std::unique_ptr<THL_SewingKitForm> kit_;
  std::unique_ptr<TPackingForm> packing_;
  std::unique_ptr<TMagicBoxForm> magic_;
  std::unique_ptr<THighMagicBoxForm> high_;
  std::unique_ptr<TReinforceForm> forge_;
  // The destructor body runs before the members are destroyed, so the globals are null by the time
  // the windows go.
  ~ServiceFormsTest() override {
    HL_SewingKitForm = nullptr;
    PackingForm = nullptr;
    MagicBoxForm = nullptr;
    HighMagicBoxForm = nullptr;
    ReinforceForm = nullptr;
  }
  ScopedGlobal<TItemRuleNeighbours> ruleSeams_{ItemRuleNeighbours, {}};
  std::vector<TNotice> timed_;
};

TEST_F(ServiceFormsTest, SewingKitStylesATargetWithTheDonorsLook) {
  Put(10, kKit, 1);
  Put(4, kCoat, 1);
  Put(6, kLook, 1);
  Use(10);
  ASSERT_TRUE(kit_->Visible);
  EXPECT_EQ(Mark(10), kSewingKitMark);
  // The second argument is the cell: 1 takes the donor of the look, 2 the target, and image 3
  // shows the preview. The target goes in at once, while the donor has to be confirmed first.
  kit_->DropPiece(4, 2);
  kit_->DropPiece(6, 1);
  ASSERT_EQ(timed_.size(), 1u);
  EXPECT_EQ(timed_[0].Ms, 10000);
  EXPECT_EQ(kit_->PieceSlots[1], 0) << "the donor waits for the yes";
  Yes();
  EXPECT_EQ(kit_->PieceSlots[1], 6);
  EXPECT_EQ(kit_->CellImages[3]->ItemId, kCoat) << "the preview";
  EXPECT_EQ(kit_->CellImages[3]->LookItemId, kLook);
  // Confirming asks a second question, and the request is sent from its yes, not from the button.
  kit_->Confirm();
  EXPECT_EQ(timed_.back().Text, "付予造型後\r將不能進行任何形式的移轉\r確定使用"_b5 + "I34167?");
  Yes();
  ASSERT_EQ(sent_.size(), 1u);
  // 0x17 0x69 is request 23/105, then kind 1, the kit's slot 10 as 0x0A, the target's slot 4 and
  // the donor's slot 6.
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x69, 0x01, 0x0A, 0x04, 0x06}));
  EXPECT_TRUE(kit_->Busy);
  // Hidden while busy it keeps its marks until the answer.
  kit_->Hide();
  EXPECT_EQ(Mark(4), kSewingKitMark);
  // The look comes low byte first: BE 0B is 0x0BBE = 3006, the number of kLook. Slot 4 is the
  // target that receives it.
  EXPECT_EQ(Rev(105, Bytes({1, 4, 0xBE, 0x0B})), TDispatch::kHandled);
  EXPECT_EQ(stores_.Bag[4].LookItemId, kLook);
  EXPECT_EQ(notices_.back(), (TNotice{"設定造型成功"_b5, 2000}));
  EXPECT_EQ(Mark(4), 0);
  EXPECT_EQ(Mark(10), 0);
  EXPECT_FALSE(kit_->Busy);
}

TEST_F(ServiceFormsTest, SewingKitCellsAndModes) {
  Put(10, kKit, 1);
  Put(11, kMold, 1);
  Put(4, kCoat, 1);
  Use(10);
  kit_->DropPiece(4, 2);
  ASSERT_EQ(kit_->PieceSlots[2], 4);
  // The same piece dropped on the donor cell moves there.
  kit_->DropPiece(4, 1);
  Yes();
  EXPECT_EQ(kit_->PieceSlots[1], 4);
  EXPECT_EQ(kit_->PieceSlots[2], 0);
  // The weapon mold switches the window and clears both cells.
  Use(11);
  EXPECT_EQ(kit_->Mode, 2);
  EXPECT_EQ(kit_->PieceSlots[1], 0);
  EXPECT_EQ(Mark(4), 0);
  EXPECT_EQ(Mark(10), 0);
  EXPECT_EQ(Mark(11), kSewingKitMark);
}

TEST_F(ServiceFormsTest, WeaponMoldCategories) {
  Put(11, kMold, 1);
  Put(1, kBlade, 1);
  Put(2, kStaff, 1);
  Put(3, kBow, 1);
  Put(5, kAxe, 1);
  Use(11);
  struct Case {
    uint16_t donorSlot;
    uint16_t targetSlot;
    bool matches;
  };
  // The cases pair categories as donor and target: 6 with 10 and 6 with 6 match, while 4 with 10
  // and 6 with 4 do not.
  for (const Case& c : {Case{1, 2, true}, Case{5, 1, true}, Case{3, 2, false}, Case{1, 3, false}}) {
    // Reset also forgets the tool, so its slot is set by hand on the next line instead of opening
    // the window again.
    kit_->Reset();
    kit_->ToolSlot = 11;
    kit_->DropPiece(c.donorSlot, 1);
    Yes();
    // The donor's drop may have left notices of its own; after this the last notice belongs to the
    // target's drop.
    notices_.clear();
    kit_->DropPiece(c.targetSlot, 2);
    EXPECT_EQ(kit_->PieceSlots[2] != 0, c.matches) << c.donorSlot << " " << c.targetSlot;
    if (!c.matches) EXPECT_EQ(notices_.back(), (TNotice{"非同類型物品,無法搭配"_b5, 3000}));
  }
}

TEST_F(ServiceFormsTest, ForgingLevelsByStone) {
  struct Case {
    uint16_t stone;
    uint8_t level;
    std::string refusal;
  };
  // Each level sits where two stones part: 98 is too high for kStone7 but not for kStone1, and 199
  // is too high for kStone15 but not for kStone9. At 200 all three stones tried are refused, and
  // kStone9 also refuses a piece below 100.
  const std::vector<Case> cases = {
      {kStone7, 98, "裝備鍛造達100(含)以上，無法使用"_b5},
      {kStone1, 98, ""},
      {kStone15, 199, "裝備鍛造已達199，無法使用"_b5},
      {kStone9, 199, ""},
      {kStone1, 200, "已達鍛造上限"_b5},
      {kStone9, 200, "已達鍛造上限"_b5},
      {kStone15, 200, "已達鍛造上限"_b5},
      {kStone9, 50, "裝備鍛造未達100(含)以上，無法使用"_b5},
  };
  for (const Case& c : cases) {
    // Hidden before the bag changes, so the marks of the case before are released and do not get
    // in the way of the new stone and blade.
    forge_->Hide();
    stores_.Bag[12] = TThing{};
    stores_.Bag[4] = TThing{};
    Put(12, c.stone, 1);
    Put(4, kBlade, 1, Forged(c.level));
    Use(12);
    notices_.clear();
    forge_->DropPiece(4);
    // An empty refusal text means the piece must be accepted, so one column of the table gives
    // both the outcome and the notice.
    EXPECT_EQ(forge_->PieceSlots[1] != 0, c.refusal.empty()) << c.stone << " " << int(c.level);
    if (!c.refusal.empty()) EXPECT_EQ(notices_.back().Text, c.refusal);
  }
}

TEST_F(ServiceFormsTest, ForgingRequestAndAnswers) {
  Put(12, kStone1, 1);
  Put(4, kBlade, 1, Forged(5));
  Use(12);
  forge_->DropPiece(4);
  forge_->Confirm();
  EXPECT_EQ(timed_.back(), (TNotice{"確定使用"_b5 + "I34238?", 5000}));
  Yes();
  ASSERT_EQ(sent_.size(), 1u);
  // 0x17 0x79 is request 23/121, with the stone's slot 12 as 0x0C before the piece's slot 4.
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x79, 0x0C, 0x04}));
  EXPECT_FALSE(forge_->Visible);
  // The same level back is a failure; a higher one a success.
  Rev(210, Bytes({1, 4, 5, 0}));
  EXPECT_EQ(notices_.back().Text, "I3000" + "鍛造失敗"_b5 + "#R(5->5)/#R");
  EXPECT_EQ(sounds_.back(), "sound\\wav1607.wav");
  // The answer holds no success flag. Its level is compared with the one in the bag, 5 to 6 here,
  // so the old level must be read before the new one is stored. The last byte goes to Attr14.
  Rev(210, Bytes({1, 4, 6, 1}));
  EXPECT_EQ(notices_.back().Text, "I3000" + "鍛造成功"_b5 + "#R(5->6)/#R");
  EXPECT_EQ(stores_.Bag[4].ForgeLevel, 6);
  EXPECT_EQ(stores_.Bag[4].Attr14, 1);
  // Outside the bag or cut: nothing.
  notices_.clear();
  // The first message names slot 51, just past the bag; the second stops one byte short. Both
  // carry level 9, which would show if either were applied.
  Rev(210, Bytes({1, 51, 9, 0}));
  Rev(210, Bytes({1, 4, 9}));
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(stores_.Bag[4].ForgeLevel, 6);
}

TEST_F(ServiceFormsTest, PackingAndUnpacking) {
  Put(11, kPackingBox, 1);
  Put(3, kCoat, 1);
  Put(4, kKeyedCoat, 1);
  Use(11);
  // The plain coat has no packing key and is refused; the keyed coat in slot 4 differs from it by
  // that word.
  packing_->DropPiece(3);
  EXPECT_EQ(notices_.back(), (TNotice{"非商城裝備不適用"_b5, 3000}));
  packing_->DropPiece(4);
  EXPECT_EQ(Mark(4), kPackingMark);
  packing_->Confirm();
  // The question names 34194, the packed box that will come out, and not the packing box being
  // used.
  EXPECT_EQ(timed_.back(), (TNotice{"確定使用"_b5 + "I34194?", 5000}));
  Yes();
  ASSERT_EQ(sent_.size(), 1u);
  // 0x17 0x70 is request 23/112, then 1 for packing, the box's slot 11 as 0x0B and the piece's
  // slot 4.
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x70, 0x01, 0x0B, 0x04}));
  Rev(107, Bytes({1}));
  EXPECT_EQ(notices_.back(), (TNotice{"包裝完成"_b5, 3000}));
  EXPECT_EQ(Mark(4), 0);

  TItemAttributes packed;
  // Attr15 of a packed box holds the number of the item inside.
  packed.Attr15 = kKeyedCoat;
  stores_.Bag[11] = TThing{};
  Put(11, kPackedBox, 1, packed);
  // These checks make sure that the bag kept the box with its content and that the answer ended
  // the busy state; otherwise a failure below would point to the wrong place.
  ASSERT_EQ(stores_.Bag[11].ItemId, kPackedBox);
  ASSERT_EQ(stores_.Bag[11].Attr15, kKeyedCoat);
  ASSERT_FALSE(packing_->Busy);
  // A packed box goes straight to its question, as there is no piece to choose.
  Use(11);
  EXPECT_EQ(timed_.back(), (TNotice{"打開包裝盒後，物品將不能交易\r確定嗎? "_b5, 5000}));
  Yes();
  ASSERT_EQ(sent_.size(), 2u);
  // Kind 2 unpacks. The last byte would be the piece's slot and stays 0, since the box already
  // holds its item.
  EXPECT_EQ(sent_[1], Bytes({0x17, 0x70, 0x02, 0x0B, 0x00}));
}

TEST_F(ServiceFormsTest, MagicBoxes) {
  Put(10, kMagicBox, 1);
  Put(3, kCoat, 1);
  Put(4, kCoat, 1, Styled(kLook));
  Use(10);
  magic_->DropPiece(3);
  EXPECT_EQ(notices_.back(), (TNotice{"非造型裝備不可使用"_b5, 3000}));
  magic_->DropPiece(4);
  magic_->Confirm();
  Yes();
  ASSERT_EQ(sent_.size(), 1u);
  // The same request 23/105 as the sewing kit's, told apart by kind 2 and without a donor's slot.
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x69, 0x02, 0x0A, 0x04}));
  // The answer number is shared with the sewing kit as well; kind 3 is the one that ends the magic
  // box's wait.
  Rev(105, Bytes({3}));
  EXPECT_EQ(notices_.back(), (TNotice{"造型還原"_b5, 3000}));
  EXPECT_FALSE(magic_->Busy);

  // With one free bag slot the high magic box refuses.
  Put(20, kHighMagicBox, 1);
  // Fills the gaps and leaves the occupied slots alone, so that slot 50 is the single free one.
  // One free slot is still too few for the high magic box.
  for (int slot = 1; slot <= 50; ++slot) {
    if (stores_.Bag[slot].ItemId == 0 && slot != 50) Put(slot, kKit, 1);
  }
  Use(20);
  EXPECT_EQ(notices_.back(), (TNotice{"空間不足無法使用"_b5, 3000}));
  EXPECT_FALSE(high_->Visible);
}

TEST_F(ServiceFormsTest, SewingKitLooksAtBothPiecesInTheBagEveryFrame) {
  struct Case {
    const char* what;
    std::function<void()> change;
    uint16_t donorShown;
    uint16_t targetShown;
    uint16_t previewLook;
  };
  // The preview needs both pieces: with the donor or the target gone its look falls to 0. A donor
  // that is styled itself passes on that look and not its own number.
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, kLook, kCoat, kLook},
      {"the target moved away", [this] { stores_.Bag[4] = TThing{}; }, kLook, 0, 0},
      {"another item in the donor's slot",
       [this] {
         stores_.Bag[6] = TThing{};
         Put(6, kKeyedCoat, 1);
       },
       0, kCoat, 0},
      {"the donor styled meanwhile: the preview takes its look",
       [this] { stores_.Bag[6].LookItemId = kKeyedCoat; }, kLook, kCoat, kKeyedCoat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hiding comes before emptying the slots, so the window lets go of its marks while its pieces
    // are still there.
    kit_->Hide();
    for (int slot : {4, 6, 10}) stores_.Bag[slot] = TThing{};
    Put(10, kKit, 1);
    Put(4, kCoat, 1);
    Put(6, kLook, 1);
    Use(10);
    kit_->DropPiece(4, 2);
    kit_->DropPiece(6, 1);
    Yes();
    // The preview must be complete before the change; without this check a look of 0 later on
    // could come from a failed setup.
    ASSERT_EQ(kit_->CellImages[3]->LookItemId, kLook);
    c.change();
    // The window looks at the bag again while drawing, so the change shows after this one call.
    kit_->Draw();
    EXPECT_TRUE(kit_->Visible);
    EXPECT_EQ(kit_->CellImages[1]->ItemId, c.donorShown);
    EXPECT_EQ(kit_->CellImages[2]->ItemId, c.targetShown);
    EXPECT_EQ(kit_->CellImages[3]->LookItemId, c.previewLook);
    // The mark follows the cell: a slot whose piece was dropped from the window must not stay
    // locked.
    EXPECT_EQ(Mark(4), c.targetShown != 0 ? kSewingKitMark : 0);
    EXPECT_EQ(Mark(6), c.donorShown != 0 ? kSewingKitMark : 0);
  }
  // The tool gone hides the window.
  stores_.Bag[10] = TThing{};
  kit_->Draw();
  EXPECT_FALSE(kit_->Visible);
}

TEST_F(ServiceFormsTest, TheWindowsWriteTheStoneTheLevelAndTheShopBoxRule) {
  using TAlign = TServiceForm::TAlign;
  Put(12, kStone1, 1);
  Put(4, kBlade, 1, Forged(42));
  Use(12);
  using Texts = std::vector<TServiceForm::TPlacedText>;
  // With no piece in the cell the stone's name stands alone. The forge level is added, aligned to
  // the right, once a piece is chosen.
  EXPECT_EQ(forge_->Texts(), (Texts{{103, 60, "I34238", 31, TAlign::Centre}}));
  forge_->DropPiece(4);
  EXPECT_EQ(forge_->Texts(),
            (Texts{{103, 60, "I34238", 31, TAlign::Centre}, {132, 81, "+42", 31, TAlign::Right}}));

  Put(11, kShopPackingBox, 1);
  Use(11);
  EXPECT_EQ(packing_->Texts(), (Texts{{15, 120, "只適用鍛造過的裝備"_b5, 31, TAlign::Left}}));
  // Closed first, so that the ordinary box starts its own session; its window must not carry over
  // the shop box's line.
  packing_->Hide();
  Put(13, kPackingBox, 1);
  Use(13);
  EXPECT_TRUE(packing_->Texts().empty());
}

// Where each window puts its cells and buttons: its size and its children, in order.
TEST(ServiceFormLayout, CellsAndButtonsLieWhereTheWindowsPutThem) {
  // The harness is declared ahead of the windows, so it is there when they are built and outlives
  // them at the end of the test.
  testing_support::UIHarness h;
  struct Case {
    std::unique_ptr<TServiceForm> form;
    int32_t width, height;
    std::vector<std::string> children;
  };
  // Each text is left, top, right and bottom. The first, 37,74,67,104, is a cell 30 wide and 30
  // high. The sewing kit and the high magic box share this layout.
  const std::vector<std::string> sewing = {"37,74,67,104",   "37,132,67,162",   "37,190,67,220",
                                           "51,241,107,261", "124,241,180,261", "190,26,208,44"};
  std::vector<Case> cases;
  // Case holds a unique_ptr and cannot be copied, which a braced list of cases would require, so
  // each one is moved in by push_back.
  cases.push_back({std::make_unique<THL_SewingKitForm>(), 237, 288, sewing});
  cases.push_back({std::make_unique<THighMagicBoxForm>(), 237, 288, sewing});
  cases.push_back({std::make_unique<TPackingForm>(),
                   171,
                   183,
                   {"70,71,102,103", "38,142,77,162", "93,142,132,162"}});
  cases.push_back({std::make_unique<TMagicBoxForm>(),
                   171,
                   183,
                   {"70,71,102,103", "38,142,77,162", "93,142,132,162"}});
  cases.push_back({std::make_unique<TReinforceForm>(),
                   207,
                   345,
                   {"89,185,121,217", "57,307,96,327", "112,307,151,327", "157,26,175,44"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form->Name);
    EXPECT_EQ(c.form->Width, c.width);
    EXPECT_EQ(c.form->Height, c.height);
    std::vector<std::string> children;
    for (const auto& child : c.form->Children) {
      // Children store a size, not a far corner, so right and bottom are computed: a cell at 70,71
      // that is 32 by 32 gives 70,71,102,103.
      children.push_back(testing_support::RectText(
          {child->Left, child->Top, child->Left + child->Width, child->Top + child->Height}));
    }
    // Compares the whole list, so an added, missing or reordered child fails as well as a moved
    // one.
    EXPECT_EQ(children, c.children);
  }
}

}  // namespace

}  // namespace service_forms_test
