// The count box: its layout on the screen, the count field and its arrows, the proposed
// counts of its openers and what OK carries out for each operation.
#include "items/CY_ThrowThingNumMenu.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bag_fixture.h"
#include "characters/DZ_Player.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "items/BagOperations.h"
#include "items/ItemUseNeighbours.h"
#include "net/DZ_Connect.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace count_box_test {
namespace {

using namespace bag_fixture;
using testing_support::UIHarness;

enum : uint16_t {
  kRecycled = 520,    // grade 2 with a compound value: recycled
  kPlainPiece = 521,  // no grade: destroyed
  kRented = 39107,    // a rented utensil
};

constexpr uint32_t kFormRgb = 0x4080C0;
constexpr uint32_t kFieldRgb = 0xC0C0C0;
constexpr uint32_t kOkRgb = 0xC04040;
constexpr uint32_t kCancelRgb = 0x40C040;
constexpr uint32_t kLeftRgb = 0x8040C0;
constexpr uint32_t kRightRgb = 0xC08040;

// The box's place on the 800 x 600 screen: 209 x 87, centred.
constexpr int32_t kLeft = (800 - 209) / 2;
// Whole-number division: 591 / 2 gives 295 and 513 / 2 gives 256, so the odd pixel falls to the
// right and below.
constexpr int32_t kTop = (600 - 87) / 2;

// Turns a packet into text such as "17 0A 03", which a failed comparison prints legibly. The bytes
// are read as unsigned, because a negative char would index before the start of digits.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::vector<TItemRecord> BoxRecords() {
  std::vector<TItemRecord> r = Records();
  TItemRecord recycled = Item(kRecycled, 30, 0, 0, 1, 1);
  recycled.SubIndex = 2;
  // The compound value is all that sets this piece apart from the plain one below, apart from the
  // id, so their different recycle questions hang on it.
  recycled.CompoundValue = 7;
  r.push_back(recycled);
  TItemRecord plain = Item(kPlainPiece, 30, 0, 0, 1, 1);
  plain.SubIndex = 2;  // a grade without a compound value is no recycle grade
  r.push_back(plain);
  r.push_back(Item(kRented, 29, 0, 0, 1, 1));
  return r;
}

// The box's pictures, each one colour; they are in the cache before the box is made, as the
// loader's are.
struct BoxPictures {
  explicit BoxPictures(UIHarness& h) {
    h.AddSolidPicture("Form_ThrowThing", 209, 87, kFormRgb);
    h.AddSolidPicture("Panel26", 81, 15, kFieldRgb);
    h.AddSolidPicture("btn_ok_1", 56, 60, kOkRgb);
    h.AddSolidPicture("btn_Cancel_1", 56, 60, kCancelRgb);
    h.AddSolidPicture("Btn_ArrowL_5", 17, 51, kLeftRgb);
    h.AddSolidPicture("Btn_ArrowR_5", 17, 51, kRightRgb);
  }
};

// Runs the box against recording functions in place of the windows around it. Packets end up as
// hex in sent_, calls to other windows as text in calls_, and questions in questions_. A test
// opens the box, sets a count, confirms and compares these logs; a refused confirm leaves them
// empty and the box visible.
class CountBoxTest : public BagTest {
 protected:
  CountBoxTest() {
    table_.Load(datwriters::MakeItemDat(BoxRecords()));
    memo_.SetEcho(false);
    connect_.SetContext(TMessageContext().SetMemo(&memo_));
    connect_.SetSendSink([this](std::string m) { sent_.push_back(Hex(m)); });
    InstallBagOperationMessages(connect_);
    player_.HP = 50;
    player_.MaxHP = 100;
    // Builds a function that logs one transfer, for example "ware out 6>4 x5" for 5 pieces from
    // slot 6 to slot 4. The text is kept as a pointer, so pass only string literals.
    const auto record = [this](const char* what) {
      return [this, what](uint8_t source, uint8_t target, int count) {
        calls_.push_back(std::string(what) + " " + std::to_string(source) + ">" +
                         std::to_string(target) + " x" + std::to_string(count));
      };
    };
    ThrowThingNeighbours.WarehouseTakeOut = record("ware out");
    ThrowThingNeighbours.WarehouseStore = record("ware in");
    ThrowThingNeighbours.WarehouseMove = record("ware move");
    ThrowThingNeighbours.ExtraBagTakeOut = record("extra out");
    ThrowThingNeighbours.ExtraBagStore = record("extra in");
    ThrowThingNeighbours.ExtraBagMove = record("extra move");
    // The array is read at each call, so a test can change a slot after the box is made. The index
    // is not checked: stay within 0 to 50 here and within 0 to 25 for the extra bag.
    ThrowThingNeighbours.WarehouseSlot = [this](uint8_t slot) { return warehouse_[slot]; };
    ThrowThingNeighbours.ExtraBagSlot = [this](uint8_t slot) { return extra_[slot]; };
    ThrowThingNeighbours.StoreShown = [this] { return storeShown_; };
    ThrowThingNeighbours.StorePurchase = [this](uint16_t id, int count) {
      calls_.push_back("store " + std::to_string(id) + " x" + std::to_string(count));
    };
    ThrowThingNeighbours.StallShown = [this] { return stallShown_; };
    ThrowThingNeighbours.StallSelectedCount = [] { return 12; };
    ThrowThingNeighbours.StallPurchase = [this](int count) {
      calls_.push_back("stall x" + std::to_string(count));
    };
    ThrowThingNeighbours.PointsShopShown = [this] { return pointsShown_; };
    ThrowThingNeighbours.PointsShopPurchase = [this](uint16_t id, int32_t extra, int count) {
      calls_.push_back("points " + std::to_string(id) + "/" + std::to_string(extra) + " x" +
                       std::to_string(count));
    };
    ThrowThingNeighbours.CharacterPage = [] { return uint8_t{0}; };
    ThrowThingNeighbours.RecycleSource = [this] { return recycleSource_; };
    ThrowThingNeighbours.RememberRecycleCount = [this](int count) {
      calls_.push_back("recycle x" + std::to_string(count));
    };
    ThrowThingNeighbours.ConfirmRecycle = [this] { calls_.push_back("recycle yes"); };
    ThrowThingNeighbours.CancelRecycle = [this] { calls_.push_back("recycle no"); };
    // Stores both answers instead of asking, so the test decides when to call yes_ or no_.
    ItemUseNeighbours.AskQuestion = [this](const std::string& text, std::function<void()> yes,
                                           std::function<void()> no) {
      questions_.push_back(text);
      yes_ = std::move(yes);
      no_ = std::move(no);
    };
  }
  std::string Count() const { return box_.CountField->Text; }
  void SetCount(const std::string& text) { box_.CountField->SetText(text); }
  // A point of the box on the screen, given within the window.
  static TPoint OnBox(int32_t x, int32_t y) { return {kLeft + x, kTop + y}; }

  // h_, pictures_ and box_ must stay in this order: members are built as declared, and the box
  // needs the harness and the pictures in its cache.
  UIHarness h_;
  BoxPictures pictures_{h_};
  TCY_ThrowThingNumMenu& box_ = h_.AddWindow<TCY_ThrowThingNumMenu>();
  TDebugMemo memo_;
  TFConnect connect_;
  // Follows connect_, whose address it takes; as members are destroyed in reverse order, this
  // guard ends before the connection does. playerGlobal_ stands behind player_ for the same
  // reason.
  testing_support::ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect_};
  testing_support::ScopedGlobal<bool> session_{SessionOpen, true};
  TPlayer player_;
  testing_support::ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  testing_support::ScopedGlobal<TItemUseNeighbours> useNeighbours_{ItemUseNeighbours};
  testing_support::ScopedGlobal<TThrowThingNeighbours> boxNeighbours_{ThrowThingNeighbours};
  std::array<TSlotHolding, 51> warehouse_{};
  std::array<TSlotHolding, 26> extra_{};
  bool storeShown_ = true;
  bool stallShown_ = true;
  bool pointsShown_ = true;
  // 0 lets recycling take its piece from the bag, 1 from warehouse_.
  uint8_t recycleSource_ = 0;
  std::vector<std::string> sent_;
  std::vector<std::string> calls_;
  std::vector<std::string> questions_;
  // Empty until a question was asked, and calling an empty std::function throws; call yes_ and no_
  // only after a confirm that asks.
  std::function<void()> yes_;
  std::function<void()> no_;
};

TEST_F(CountBoxTest, LayoutCentredWithItsFieldButtonsAndArrows) {
  EXPECT_FALSE(box_.Visible);
  EXPECT_EQ(box_.Left, kLeft);
  EXPECT_EQ(box_.Top, kTop);
  EXPECT_EQ(box_.Width, 209);
  EXPECT_EQ(box_.Height, 87);
  box_.OpenDrop(1);  // an empty slot: count 0
  // Starts from a cleared screen, so the pixels just outside the box must still be 0 after the
  // frame.
  h_.ClearScreen();
  h_.Frame();
  struct Probe {
    const char* name;
    int32_t x, y;  // within the window
    uint32_t rgb;
  };
  const Probe probes[] = {
      {"window's corner", 2, 2, kFormRgb},
      {"window's far corner", 206, 84, kFormRgb},
      {"left of the field", 62, 40, kFormRgb},
      {"field's left end", 66, 40, kFieldRgb},
      {"OK", 36, 61, kOkRgb},
      {"OK's far corner", 88, 77, kOkRgb},
      {"between the buttons", 100, 68, kFormRgb},
      {"cancel", 121, 61, kCancelRgb},
      {"cancel's far corner", 173, 77, kCancelRgb},
      {"left arrow", 38, 33, kLeftRgb},
      {"left arrow's far corner", 53, 48, kLeftRgb},
      {"right arrow", 156, 33, kRightRgb},
      {"right arrow's far corner", 171, 48, kRightRgb},
      {"right of the right arrow", 173, 40, kFormRgb},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(h_.Pixel(kLeft + p.x, kTop + p.y), UIHarness::PixelOf(p.rgb));
  }
  EXPECT_EQ(h_.Pixel(kLeft - 1, kTop + 40), 0);
  EXPECT_EQ(h_.Pixel(kLeft + 209, kTop + 40), 0);

  // The arrows and the buttons answer at their places.
  h_.ClickAt(OnBox(37 + 8, 32 + 8));
  EXPECT_EQ(Count(), "1");
  h_.ClickAt(OnBox(155 + 8, 32 + 8));
  h_.ClickAt(OnBox(155 + 8, 32 + 8));
  EXPECT_EQ(Count(), "0");
  h_.ClickAt(OnBox(119 + 28, 59 + 10));
  EXPECT_FALSE(box_.Visible);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(CountBoxTest, TheFieldIsRightAlignedDigitsInItsColour) {
  EXPECT_EQ(box_.CountField->Left, 64);
  EXPECT_EQ(box_.CountField->Top, 33);
  EXPECT_EQ(box_.CountField->Width, 81);
  EXPECT_EQ(box_.CountField->Height, 15);
  EXPECT_EQ(box_.CountField->InputColor, TCY_ThrowThingNumMenu::kCountColor);
  box_.OpenStorePurchase(kPotion);
  h_.ClearScreen();
  h_.Frame();
  // The digit stands at the field's right end, drawn in the field's colour.
  const TRect field{kLeft + 64, kTop + 33, kLeft + 145, kTop + 48};
  // A digit set at the left would colour the first 40 columns, so they must hold none of the count
  // colour.
  const TRect leftHalf{field.Left, field.Top, field.Left + 40, field.Bottom};
  const TRect rightHalf{field.Left + 40, field.Top, field.Right, field.Bottom};
  EXPECT_EQ(h_.CountPixels(leftHalf, TCY_ThrowThingNumMenu::kCountColor), 0);
  EXPECT_GT(h_.CountPixels(rightHalf, TCY_ThrowThingNumMenu::kCountColor), 0);
}

TEST_F(CountBoxTest, ShownWithAnEmptyFieldItSaysOne) {
  box_.CountField->Clear();
  box_.Show();
  EXPECT_TRUE(box_.Visible);
  EXPECT_EQ(Count(), "1");
  // A count already there stays.
  box_.Hide();
  SetCount("7");
  // The store opener proposes no count of its own, so the 7 left in the field survives it.
  box_.OpenStorePurchase(kPotion);
  EXPECT_EQ(Count(), "7");
  EXPECT_EQ(box_.Kind, TCY_ThrowThingNumMenu::kStorePurchase);
}

TEST_F(CountBoxTest, TheArrowsStopAtZeroBelowAndNowhereAbove) {
  struct ArrowCase {
    const char* start;
    bool up;
    const char* after;
  };
  // Text that is no number counts as 0, so "abc" goes up to 1 and down to 0. 255 goes on to 256,
  // as the arrows know no purchase limit, and 2147483647, the largest 32-bit int, stays instead of
  // overflowing.
  const ArrowCase cases[] = {
      {"0", false, "0"},    {"1", false, "0"},
      {"0", true, "1"},     {"49", true, "50"},
      {"255", true, "256"}, {"abc", true, "1"},
      {"abc", false, "0"},  {"2147483647", true, "2147483647"},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + (c.up ? " up" : " down"));
    SetCount(c.start);
    if (c.up)
      box_.CountUp();
    else
      box_.CountDown();
    EXPECT_EQ(Count(), c.after);
  }
}

TEST_F(CountBoxTest, AFieldThatIsNoNumberBecomesZeroAndTheBoxStays) {
  Put(3, kPotion, 10);
  box_.OpenDrop(3);
  // Besides letters these include a signed number, 2147483648, which is one past the largest
  // 32-bit int, and a last one too long for 64 bits. Slot 3 holds potions ready to drop, so it is
  // the text alone that stops the confirm.
  for (const char* text :
       {"", "abc", "1a", "-5", "99999999999", "2147483648", "184467440737095516160"}) {
    SCOPED_TRACE(text);
    SetCount(text);
    box_.Confirm();
    EXPECT_EQ(Count(), "0");
    EXPECT_TRUE(box_.Visible);
  }
  EXPECT_TRUE(sent_.empty());
}

TEST_F(CountBoxTest, TheMovesProposedCounts) {
  struct ProposalCase {
    const char* name;
    uint16_t sourceId;
    int sourceCount;
    uint16_t targetId;
    int targetCount;
    const char* proposed;
  };
  // A stack ends at 50, so the proposal is the smaller of the source's count and the room at the
  // target: 30 onto 30 leaves room for 20, 10 onto 30 fits whole, 50 onto 49 gives 1. An equipment
  // item as target gives 0, and an empty slot takes the whole source.
  const ProposalCase cases[] = {
      {"30 onto 30", kPotion, 30, kPotion, 30, "20"},
      {"10 onto 30", kPotion, 10, kPotion, 30, "10"},
      {"50 onto 49", kPotion, 50, kPotion, 49, "1"},
      {"onto an equipment item", kPotion, 30, kSword, 1, "0"},
      {"onto an empty slot", kPotion, 30, 0, 0, "30"},
  };
  for (const ProposalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 2 would otherwise keep the item of the case before when the target is meant to be
    // empty.
    for (const int slot : {1, 2}) EmptyBagSlot(slot);
    Put(1, c.sourceId, c.sourceCount);
    if (c.targetId != 0) Put(2, c.targetId, c.targetCount);
    // Hidden first, so that a visible box is this opener's work and not left over from the case
    // before.
    box_.Hide();
    box_.OpenMoveInBag(1, 2);
    EXPECT_TRUE(box_.Visible);
    EXPECT_EQ(box_.Kind, TCY_ThrowThingNumMenu::kMoveInBag);
    EXPECT_EQ(Count(), c.proposed);
  }
  // The warehouse and extra-bag openers propose by the same rule from their stores.
  EmptyBagSlot(4);
  Put(4, kPotion, 45);
  warehouse_[6] = {kPotion, 30};
  warehouse_[7] = {kSword, 1};
  extra_[2] = {kPotion, 48};
  extra_[3] = {kPotion, 40};
  // The room is again 50 less the target's count. Taking warehouse slot 6 out to bag slot 4 gives
  // 50 - 45 = 5 of its 30, storing the other way gives 50 - 30 = 20 of the 45, and extra slot 3
  // onto 2 gives 50 - 48 = 2. Nothing is confirmed, so the holdings stay the same down the list.
  const std::pair<std::function<void()>, const char*> openers[] = {
      {[&] { box_.OpenWarehouseTakeOut(6, 4); }, "5"},
      {[&] { box_.OpenWarehouseStore(4, 6); }, "20"},
      {[&] { box_.OpenWarehouseStore(4, 9); }, "45"},
      {[&] { box_.OpenWarehouseMove(6, 7); }, "0"},
      {[&] { box_.OpenExtraBagTakeOut(2, 4); }, "5"},
      {[&] { box_.OpenExtraBagStore(4, 3); }, "10"},
      {[&] { box_.OpenExtraBagMove(3, 2); }, "2"},
  };
  for (const auto& [open, proposed] : openers) {
    open();
    EXPECT_EQ(Count(), proposed);
  }
}

TEST_F(CountBoxTest, MovingRefusesALockedSourceWithItsMessage) {
  struct RefusalCase {
    const char* name;
    std::function<void(TBagCellLock&)> lock;
    TNotice notice;
  };
  // The vehicle case has to stay last: its mark remains on bag slot 1 after the loop, and the
  // warehouse move below is refused because of it.
  const RefusalCase cases[] = {
      {"lock code",
       [](TBagCellLock& l) { l.LockCode = 5; },
       {"物品銀行選取中，無法執行這個動作"_b5, 2000}},
      {"busy mark", [](TBagCellLock& l) { l.Busy[1] = 1; }, {"物品鎖定中,無法執行操作"_b5, 2000}},
      {"vehicle",
       [](TBagCellLock& l) { l.VehicleCell = 1; },
       {"請先將東西收起來，才可以存入！"_b5, 2000}},
  };
  Put(1, kPotion, 30);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    notices_.clear();
    // Removes the mark of the case before, which could otherwise bring up its own notice.
    stores_.BagLocks[1].ClearMarks();
    c.lock(stores_.BagLocks[1]);
    box_.OpenMoveInBag(1, 2);
    EXPECT_FALSE(box_.Visible);
    EXPECT_EQ(notices_, std::vector<TNotice>{c.notice});
  }
  // The warehouse's move looks at the bag's slot of the source's number for a vehicle.
  notices_.clear();
  box_.OpenWarehouseMove(1, 2);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"請先將東西收起來，才可以存入！"_b5, 2000}}));
  // A refused opener must not have switched the box to the new operation, or a later OK would act
  // on it.
  EXPECT_NE(box_.Kind, TCY_ThrowThingNumMenu::kWarehouseMove);
}

TEST_F(CountBoxTest, OkCarriesOutEachOperation) {
  // sent holds the packets and calls the neighbour functions that one OK is expected to reach.
  // Both are empty where the count is refused, and hides is then false.
  struct OkCase {
    const char* name;
    std::function<void()> open;
    const char* count;
    std::vector<std::string> sent;
    std::vector<std::string> calls;
    bool hides;
  };
  Put(3, kPotion, 10);
  warehouse_[6] = {kPotion, 30};
  extra_[2] = {kPotion, 10};
  // In the move packet the last three bytes are the source slot 3, the count 4 and the target slot
  // 9; in the drop packet the third and fourth are the slot and the count. Refused counts are 11
  // of 10 potions, 256 in the store where 255 still passes, 51 at the stall, and 0 for the store
  // and the warehouse take-out.
  const OkCase cases[] = {
      {"move 4 of slot 3 to 9",
       [&] { box_.OpenMoveInBag(3, 9); },
       "4",
       {"17 0A 03 04 09"},
       {},
       true},
      {"move more than the slot holds", [&] { box_.OpenMoveInBag(3, 9); }, "11", {}, {}, false},
      {"drop 2 of slot 3", [&] { box_.OpenDrop(3); }, "2", {"17 03 03 02 01"}, {}, true},
      {"use 1 of slot 3 on the page's figure",
       [&] { box_.OpenUse(3, 1); },
       "1",
       {"17 0F 03 01 00 00"},
       {},
       true},
      {"store purchase",
       [&] { box_.OpenStorePurchase(kPotion); },
       "255",
       {},
       {"store 100 x255"},
       true},
      {"store purchase past 255", [&] { box_.OpenStorePurchase(kPotion); }, "256", {}, {}, false},
      {"store purchase of none", [&] { box_.OpenStorePurchase(kPotion); }, "0", {}, {}, false},
      {"stall purchase of its entry's count",
       [&] { box_.OpenStallPurchase(); },
       "12",
       {},
       {"stall x12"},
       true},
      {"stall purchase past 50", [&] { box_.OpenStallPurchase(); }, "51", {}, {}, false},
      {"points shop",
       [&] { box_.OpenPointsShopPurchase(kSpPotion, -3); },
       "9",
       {},
       {"points 101/-3 x9"},
       true},
      {"warehouse take-out",
       [&] { box_.OpenWarehouseTakeOut(6, 4); },
       "5",
       {},
       {"ware out 6>4 x5"},
       true},
      {"warehouse take-out of none", [&] { box_.OpenWarehouseTakeOut(6, 4); }, "0", {}, {}, false},
      {"warehouse storing",
       [&] { box_.OpenWarehouseStore(3, 6); },
       "3",
       {},
       {"ware in 3>6 x3"},
       true},
      {"warehouse move",
       [&] { box_.OpenWarehouseMove(6, 8); },
       "30",
       {},
       {"ware move 6>8 x30"},
       true},
      {"extra bag take-out",
       [&] { box_.OpenExtraBagTakeOut(2, 4); },
       "10",
       {},
       {"extra out 2>4 x10"},
       true},
      {"extra bag storing",
       [&] { box_.OpenExtraBagStore(3, 5); },
       "10",
       {},
       {"extra in 3>5 x10"},
       true},
      {"extra bag move",
       [&] { box_.OpenExtraBagMove(2, 5); },
       "1",
       {},
       {"extra move 2>5 x1"},
       true},
  };
  // The neighbours only log, so warehouse_ and extra_ keep their contents from case to case.
  for (const OkCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    calls_.clear();
    c.open();
    // Makes the box visible whichever opener ran, so that a hidden box afterwards is the confirm's
    // doing.
    box_.Show();
    // Set last, since the moving openers write their own proposal into the field.
    SetCount(c.count);
    box_.Confirm();
    EXPECT_EQ(sent_, c.sent);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(box_.Visible, !c.hides);
  }
}

TEST_F(CountBoxTest, ASlotThatTookAnotherItemWhileTheBoxWasOpenGivesNothingUp) {
  const std::function<void()> openers[] = {
      [&] { box_.OpenMoveInBag(3, 9); },
      [&] { box_.OpenDrop(3); },
      [&] { box_.OpenUse(3, 1); },
  };
  for (const auto& open : openers) {
    // The round before left a ring here.
    EmptyBagSlot(3);
    Put(3, kPotion, 10);
    open();
    box_.Show();
    SetCount("1");
    // The server moved the potions away and put a ring there.
    EmptyBagSlot(3);
    // One ring, so the count of 1 would fit the slot; only the changed item can make the confirm
    // refuse.
    Put(3, kRing, 1);
    box_.Confirm();
    EXPECT_TRUE(box_.Visible);
  }
  EXPECT_TRUE(sent_.empty());
}

TEST_F(CountBoxTest, PurchasesNeedTheirWindowShown) {
  storeShown_ = stallShown_ = pointsShown_ = false;
  const std::function<void()> openers[] = {
      [&] { box_.OpenStorePurchase(kPotion); },
      [&] { box_.OpenStallPurchase(); },
      [&] { box_.OpenPointsShopPurchase(kPotion, 0); },
  };
  for (const auto& open : openers) {
    open();
    box_.Show();
    // 1 is within the purchase limits, so the refusal comes from the hidden window alone.
    SetCount("1");
    box_.Confirm();
    EXPECT_TRUE(box_.Visible);
  }
  EXPECT_TRUE(calls_.empty());
}

TEST_F(CountBoxTest, RecyclingAsksByTheKindOfPiece) {
  struct RecycleCase {
    const char* name;
    uint16_t id;
    std::string question;
  };
  const RecycleCase cases[] = {
      {"a piece with a recycle grade", kRecycled, "此物品將被#R#B回收再生/#R/#B, 確定嗎? "_b5},
      {"a rented utensil", kRented,
       "此物品將被#R#B直接銷毀/#R/#B, 且視為放棄租用期限, 確定嗎? "_b5},
      {"any other piece", kPlainPiece, "此物品將被#R#B直接銷毀/#R/#B, 且無法再生, 確定嗎? "_b5},
  };
  for (const RecycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyBagSlot(5);
    Put(5, c.id, 1);
    questions_.clear();
    calls_.clear();
    box_.OpenRecycle(5);
    EXPECT_TRUE(box_.Visible);
    EXPECT_EQ(Count(), "1");
    box_.Confirm();
    EXPECT_FALSE(box_.Visible);
    EXPECT_EQ(questions_, std::vector<std::string>{c.question});
    // Both answers are called to see that each leads to its own neighbour. The count was handed
    // over by the confirm itself, before any answer, so it is the first entry.
    yes_();
    no_();
    EXPECT_EQ(calls_, (std::vector<std::string>{"recycle x1", "recycle yes", "recycle no"}));
  }
  // From the warehouse the piece is the warehouse slot's; an empty one asks nothing.
  recycleSource_ = 1;
  questions_.clear();
  warehouse_[9] = {kRecycled, 3};
  box_.OpenRecycle(9);
  EXPECT_EQ(Count(), "3");
  box_.Confirm();
  EXPECT_EQ(questions_.size(), 1u);
  box_.OpenRecycle(10);
  EXPECT_EQ(Count(), "0");
  box_.Confirm();
  EXPECT_EQ(questions_.size(), 1u);
}

// A plain TEST, since the fixture would put its own one-colour pictures into the cache and a
// missing file would go unnoticed.
TEST(CountBoxPictures, TheSampleFolderHoldsEveryPictureTheBoxShowsAtItsSize) {
  testing_support::TempFolder folder(true);
  UIHarness h;
  std::string error;
  const samplefolder::TSampleContext context{folder.path(), {}, {}};
  ASSERT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
  ASSERT_TRUE(samplefolder::WriteLoginFiles(context, &error)) << error;
  ASSERT_TRUE(samplefolder::WriteCountBoxFiles(context, &error)) << error;
  h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
  struct Named {
    const char* name;
    int32_t width, height;
  };
  for (const Named& p :
       {Named{"Form_ThrowThing", 209, 87}, Named{"btn_ok_1", 56, 60}, Named{"btn_Cancel_1", 56, 60},
        Named{"Btn_ArrowL_5", 17, 51}, Named{"Btn_ArrowR_5", 17, 51}, Named{"Panel26", 104, 12}}) {
    SCOPED_TRACE(p.name);
    const int pic = h.pictures.GetPicIndex(p.name);
    // The size checks below need a real index, so a missing picture ends the test here.
    ASSERT_GE(pic, 0);
    EXPECT_EQ(h.pictures.GetPicWidth(pic), p.width);
    EXPECT_EQ(h.pictures.GetPicHeight(pic), p.height);
  }
  for (const char* skin : {"white", "blue"})
    EXPECT_FALSE(folder.Read(std::string("menu/skins/") + skin + "/Form_ThrowThing.bmp").empty())
        << skin;
}

TEST_F(CountBoxTest, TheLoaderMakesTheOneBox) {
  // The makers outlive a single test; clearing them before and after keeps this one apart from the
  // others.
  ClearLoaderMakers();
  InstallThrowThingNumMenu();
  const TLoaderMaker* maker = FindLoaderMaker("TCY_ThrowThingNumMenu");
  ASSERT_NE(maker, nullptr);
  TSe_Owned<> window = maker->Make(TLoaderSlot{});
  EXPECT_EQ(CY_ThrowThingNumMenu, window.get());
  EXPECT_FALSE(window->Visible);
  // window is still in scope here, so it is Free that resets the global.
  maker->Free();
  EXPECT_EQ(CY_ThrowThingNumMenu, nullptr);
  ClearLoaderMakers();
}

}  // namespace
}  // namespace count_box_test
