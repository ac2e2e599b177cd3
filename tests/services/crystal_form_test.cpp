// The chaos-crystal window: the pieces it takes, the tiers' caps, the request and the
// next stack of the grade, the server's answer, the ring of fires and the supply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/CY_EquipImage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/WindowMarks.h"
#include "services/ConfuseStoneForm.h"
#include "services/services_fixture.h"

namespace crystal_form_test {

namespace {

using namespace services_fixture;

constexpr uint16_t kSword = 6701;      // slot 3, takes crystals
constexpr uint16_t kGun = 6702;        // category 11
constexpr uint16_t kRing = 6703;       // slot 6, kind 0: refused
constexpr uint16_t kCloth = 6704;      // no worn slot
// Crystal ids lie in the same number range as the codes a piece keeps in Attr8. A piece whose code
// is 61062, this very id, counts as already inlaid with something else.
constexpr uint16_t kCrystal1 = 61062;  // grade 1
constexpr uint16_t kCrystal4 = 61081;  // grade 4

// The tests put a piece and a stack of crystals into the window through the item hooks, press
// confirm and compare the request. The server's answer then comes in through Rev and changes the
// piece in the bag and the window's count. The bag, its lock marks and the window must agree
// throughout, so most tests check more than one of them.
class CrystalFormTest : public ServicesTest {
 protected:
  CrystalFormTest() {
    std::vector<TItemRecord> records = Records();
    records.push_back(Piece(kSword, "Sword", 3, 1));
    records.push_back(Piece(kGun, "Gun", 3, 11));
    records.push_back(Piece(kRing, "Ring", 6, 1));
    records.push_back(Piece(kCloth, "Cloth", 0, 7));
    records.push_back(Record(kCrystal1, "Crystal1"));
    records.push_back(Record(kCrystal4, "Crystal4"));
    items.Load(datwriters::MakeItemDat(records));
    form = &h.AddWindow<TConfuseStoneForm>();
    ConfuseStoneForm = form;
    InstallConfuseStoneForm();
    ItemNeighbours.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
  }
  // The pieces share CompoundValue 1, so apart from id and name they differ in slot and category
  // alone.
  static TItemRecord Piece(uint16_t id, const std::string& name, uint8_t slot, uint8_t category) {
    TItemRecord r = Record(id, name, slot);
    r.Category = category;
    r.CompoundValue = 1;
    return r;
  }
  // The notices go through the one notice entry, which the fixture records as "text ms".
  std::string LastNotice() const {
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    return last.substr(0, last.rfind(' '));
  }
  int32_t LastNoticeMs() const {
    if (stateNotices.empty()) return 0;
    const std::string& last = stateNotices.back();
    return std::stoi(last.substr(last.rfind(' ') + 1));
  }
  uint8_t Mark(int slot) const { return stores.BagLocks[static_cast<size_t>(slot)].LockCode; }
  void PutPiece(int slot, uint16_t id, uint16_t code) {
    PutInBag(slot, id);
    stores.Bag[slot].Attr8 = code;
  }
  // The window shown with the piece of slot 10 and the crystals of slot 16.
  void Ready(uint16_t code, uint16_t crystal = kCrystal1, int count = 5) {
    // The code goes into the bag before the window takes the piece, because the count shown is
    // read from it: 61063 stands for 1 crystal and 61070 for 8.
    PutPiece(10, kSword, code);
    stores.Bag[16].Clear();
    PutInBag(16, crystal, count);
    form->Show();
    ItemRuleNeighbours.StoneTake(10, kSword);
    ItemRuleNeighbours.StoneSetCrystal(16, crystal);
  }

  TConfuseStoneForm* form = nullptr;

 private:
  ScopedGlobal<TConfuseStoneForm*> g0_{ConfuseStoneForm};
  ScopedGlobal<TItemNeighbours> g1_{ItemNeighbours};
  ScopedGlobal<TItemRuleNeighbours> g2_{ItemRuleNeighbours};
};

TEST_F(CrystalFormTest, TheFirstSettingAsksThenTheNextGoesAtOnce) {
  Ready(0);
  EXPECT_EQ(Mark(10), kStoneMark);
  EXPECT_EQ(form->CrystalCount, 0);
  form->ConfirmClick();
  // The first confirm opens a question and sends nothing; OK sends the request and turns AskFirst
  // off, which is why the later confirm goes out at once. In "17 7F 0A 10" the last two bytes are
  // the piece's slot 10 and the crystals' slot 16.
  EXPECT_TRUE(sent.empty());
  ASSERT_TRUE(service->Visible);
  service->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 7F 0A 10"}));
  EXPECT_FALSE(form->AskFirst);
  // The server sets the first crystal: the count grows, the sound plays.
  Rev(23, "D6 01 01 0A 87 EE");
  // In the answer 01 is the new count, 0A the bag slot, and 87 EE the new code, low byte first:
  // 0xEE87 = 61063.
  EXPECT_EQ(stores.Bag[10].Attr8, 61063);
  EXPECT_EQ(form->CrystalCount, 1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"sound\\SEB0300.wav"}));
  form->ConfirmClick();
  EXPECT_EQ(sent.size(), 2u);
  // A count that did not grow is a failed setting.
  Rev(23, "D6 01 01 0A 87 EE");
  // The repeated answer again carries count 1 while the window already holds 1, so it is told as a
  // failure.
  EXPECT_EQ(LastNotice(), "強化失敗"_b5);
}

TEST_F(CrystalFormTest, TheTiersCaps) {
  struct Case {
    const char* what;
    uint16_t code;
    uint16_t crystal;
    std::string notice;
    bool sends;
  };
  // Grade 1 fills the first tier, up to code 61078. Grade 4 needs that tier full and then goes on
  // to 32 crystals in all, so the same code 61078 refuses one grade and accepts the other.
  const Case cases[] = {
      {"first tier full, grade 1", 61078, kCrystal1, "己達最大上限"_b5, false},
      {"first tier full, grade 4", 61078, kCrystal4, "", true},
      {"first tier open, grade 4", 61070, kCrystal4, "裝備未達混沌結晶最大上限，無法使用"_b5,
       false},
      {"all 32, grade 4", 61099, kCrystal4, "己達最大上限"_b5, false},
      {"all 32, grade 1", 61099, kCrystal1, "己達最大上限"_b5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sent.clear();
    // Hiding releases the piece of the case before, but it also turns AskFirst back on. The flag
    // therefore has to be cleared after the window is filled again, or confirm would ask instead
    // of sending.
    form->Hide();
    Ready(c.code, c.crystal);
    form->AskFirst = false;
    form->ConfirmClick();
    // The notices are not cleared between cases, so the row without a notice skips this check; it
    // would read the text of an earlier case.
    if (!c.notice.empty()) EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(!sent.empty(), c.sends);
  }
}

TEST_F(CrystalFormTest, PiecesTheWindowRefuses) {
  struct Case {
    const char* what;
    uint16_t id;
    uint16_t code;
    uint8_t mark;
    std::string notice;
  };
  const Case cases[] = {
      {"a marked cell", kSword, 0, 5, "物品鎖定中,無法執行操作"_b5},
      {"never a compound material", kHerb, 0, 0, "此裝備不可強化"_b5},
      {"not equipment", kCloth, 0, 0, "非裝備類不可使用"_b5},
      {"a gun", kGun, 0, 0, "槍類不可放入"_b5},
      {"slot 6 of another kind", kRing, 0, 0, "此裝備不可強化"_b5},
      {"another inlay", kSword, 61062, 0, "已經鑲嵌過了"_b5},
  };
  form->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh stores remove the piece and the lock mark of the case before.
    stores = TPlayerStores{};
    PutPiece(10, c.id, c.code);
    stores.BagLocks[10].LockCode = c.mark;
    form->SetEquip(10, c.id);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(form->EquipSlot, 0);
    // A refusal must leave the cell's mark as it was: it neither sets kStoneMark nor releases the
    // lock 5 that something else put there.
    EXPECT_EQ(Mark(10), c.mark);
  }
}

TEST_F(CrystalFormTest, AUsedUpStackIsFollowedByTheNextOfTheGradeWithoutAsking) {
  Ready(0);
  PutInBag(20, kCrystal1, 3);
  form->AskFirst = false;
  // The stack is emptied behind the window's back, so CrystalSlot still says 16 when confirm is
  // pressed. The window has to look at the bag again and move on to slot 20, the 14 in the
  // request.
  stores.Bag[16].Clear();
  form->ConfirmClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 7F 0A 14"}));
  EXPECT_EQ(form->CrystalSlot, 20);
  EXPECT_FALSE(service->Visible);
  // No stack left: the crystal is cleared and nothing goes out.
  stores.Bag[20].Clear();
  form->ConfirmClick();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(form->CrystalSlot, 0);
  EXPECT_EQ(form->CrystalGrade, 0);
}

TEST_F(CrystalFormTest, TheSupplyIsCappedAndAnEmptyBagHidesTheConfirmButton) {
  Ready(0, kCrystal1, 50);
  // Slot 16 and the 25 slots from 21 to 45 hold 50 each, 1300 in all, which the image shows as
  // 999.
  for (int slot = 21; slot <= 45; ++slot) PutInBag(slot, kCrystal1, 50);
  form->UpdateSupply();
  EXPECT_EQ(form->CrystalImage->Count, 999);
  EXPECT_TRUE(form->ConfirmButton->Visible);
  for (int slot = 1; slot <= 50; ++slot)
    if (BagItemIdAt(slot) == kCrystal1) stores.Bag[slot].Clear();
  form->UpdateSupply();
  EXPECT_FALSE(form->ConfirmButton->Visible);
  EXPECT_EQ(form->CrystalSlot, 0);
  EXPECT_EQ(form->CrystalGrade, 0);
}

TEST_F(CrystalFormTest, HidingReleasesThePiece) {
  Ready(0);
  form->Hide();
  EXPECT_EQ(Mark(10), 0);
  EXPECT_EQ(form->EquipSlot, 0);
  // The question comes back with the next opening, so agreeing once does not last beyond the
  // window.
  EXPECT_TRUE(form->AskFirst);
}

TEST_F(CrystalFormTest, AnswersOutsideTheBagOrTheTableChangeNothing) {
  Ready(61070);
  // A valid next answer would be "D6 01 09 0A 8F EE": count 9, slot 10, code 61071. Each row
  // spoils one part of it: slot 0, slot 51, code 61014, count 33, another subcode, and a missing
  // last byte.
  for (const char* hex : {"D6 01 09 00 8F EE", "D6 01 09 33 8F EE", "D6 01 09 0A 56 EE",
                          "D6 01 21 0A 8F EE", "D6 02 09 0A 8F EE", "D6 01 09 0A 8F"}) {
    SCOPED_TRACE(hex);
    Rev(23, hex);
    EXPECT_EQ(stores.Bag[10].Attr8, 61070);
    EXPECT_EQ(form->CrystalCount, 8);
  }
  EXPECT_TRUE(sounds.empty());
}

TEST(CrystalRing, FiresOfEachPlaceAndTheNextPlace) {
  using F = TRingFire;
  EXPECT_EQ(RingFires(0), (std::vector<F>{}));
  EXPECT_EQ(RingFires(5), (std::vector<F>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
  // Past 16 crystals the second round replaces fires of the first: 20 - 16 = 4, so places 1 to 4
  // burn with 3 and places 5 to 16 keep 1. The vectors are compared in order, so the places still
  // on 1 must come first.
  std::vector<F> twenty;
  for (int place = 5; place <= 16; ++place) twenty.push_back({place, 1});
  for (int place = 1; place <= 4; ++place) twenty.push_back({place, 3});
  EXPECT_EQ(RingFires(20), twenty);
  std::vector<F> all;
  for (int place = 1; place <= 16; ++place) all.push_back({place, 3});
  EXPECT_EQ(RingFires(32), all);
  struct Case {
    int count;
    bool in;
    int place;
  };
  // The next place is the count plus one while the first round is open: 0 gives 1 and 15 gives 16.
  // From 16 on, or when the flag is false, the answer is 0.
  for (const Case& c : {Case{5, true, 6}, Case{15, true, 16}, Case{16, true, 0}, Case{20, true, 0},
                        Case{5, false, 0}, Case{0, true, 1}}) {
    EXPECT_EQ(NextRingPlace(c.count, c.in), c.place) << c.count;
  }
}

TEST_F(CrystalFormTest, ACrystalUsedFromTheBagOpensTheWindowWithIt) {
  PutInBag(16, kCrystal1, 5);
  OpenItemWindow(16, kCrystal1);
  EXPECT_TRUE(form->Visible);
  EXPECT_EQ(form->CrystalSlot, 16);
  EXPECT_EQ(form->CrystalGrade, 1);
  // The two images must not be confused: the piece's test accepts the equipment image and rejects
  // the crystal image, which has a test of its own.
  EXPECT_TRUE(ItemRuleNeighbours.IsStoneTarget(form->EquipImage));
  EXPECT_FALSE(ItemRuleNeighbours.IsStoneTarget(form->CrystalImage));
  EXPECT_TRUE(ItemRuleNeighbours.IsStoneCrystalTarget(form->CrystalImage));
}

}  // namespace

}  // namespace crystal_form_test
