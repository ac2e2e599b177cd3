// The material query window: the items it takes, the paid question and its request, the
// answer's materials and its range checks, and the answer a new item clears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/AC_Item.h"
#include "items/ItemRuleNeighbours.h"
#include "services/ReferToMaterial.h"
#include "services/services_fixture.h"
#include "shell/DZ_Ctrl.h"

namespace material_query_form_test {

namespace {

using namespace services_fixture;

// Plays both sides of the material query: the tests put items in the bag and in the window, press
// its buttons, read the requests from sent and feed server messages through Rev as hex. Ask takes
// the shared path up to the sent request, and the tests then compare the form's fields and the
// recorded notices. The window must still be open when the answer comes, because a hidden one
// ignores it.
constexpr uint16_t kCoat = 21075;
constexpr uint16_t kWide = 6801;    // 2 x 1
constexpr uint16_t kSquare = 6802;  // 2 x 2
constexpr uint16_t kPlain = 6803;   // no level: never told
constexpr uint16_t kBlocked = 21349;

class MaterialQueryFormTest : public ServicesTest {
 protected:
  // The ScopedGlobal members are built before this body runs, so g0_ sees ReferToMaterial before
  // the new form is stored in it.
  MaterialQueryFormTest() {
    std::vector<TItemRecord> records = Records();
    for (TItemRecord& r : records) {
      if (r.Id == kCoat) r.SubIndex = r.Level = 1;
    }
    records.push_back(Sized(kWide, 2, 1));
    records.push_back(Sized(kSquare, 2, 2));
    TItemRecord plain = Sized(kPlain, 1, 1);
    // Sized gave it level 1 and a 1 x 1 size. With only the level taken away, neither the size nor
    // SubIndex can explain the refusal.
    plain.Level = 0;
    records.push_back(plain);
    records.push_back(Sized(kBlocked, 1, 1));
    records.push_back(Record(kQueryItem, "Query"));
    items.Load(datwriters::MakeItemDat(records));
    form = &h.AddWindow<TReferToMaterial>();
    ReferToMaterial = form;
    InstallReferToMaterial();
    ctrl.InGame = 1;
  }
  // The notices go through the one notice entry, which the fixture records as "text ms".
  std::string LastNotice() const {
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    // Cuts at the last space, so a notice text with spaces of its own stays whole.
    return last.substr(0, last.rfind(' '));
  }
  int32_t LastNoticeMs() const {
    if (stateNotices.empty()) return 0;
    const std::string& last = stateNotices.back();
    return std::stoi(last.substr(last.rfind(' ') + 1));
  }
  static TItemRecord Sized(uint16_t id, uint8_t w, uint8_t h) {
    TItemRecord r = Record(id, "I" + std::to_string(id), 1);
    r.SubIndex = r.Level = 1;
    r.Width = w;
    r.Height = h;
    return r;
  }
  // The coat of slot 12 asked about, paid with the query item of slot 19.
  void Ask() {
    PutInBag(12, kCoat);
    PutInBag(19, kQueryItem, 3);
    OpenItemWindow(19, kQueryItem);
    ItemRuleNeighbours.MaterialQueryTake(12, kCoat);
    form->QueryClick();
    service->OkClick();
  }

  TReferToMaterial* form = nullptr;
  // Declared before g2_, which takes its address, so it is built first and destroyed last.
  TFCtrl ctrl;

 private:
  ScopedGlobal<TReferToMaterial*> g0_{ReferToMaterial};
  ScopedGlobal<TItemRuleNeighbours> g1_{ItemRuleNeighbours};
  ScopedGlobal<TFCtrl*> g2_{FCtrl, &ctrl};
};

TEST_F(MaterialQueryFormTest, TheQuerySendsTheItemAndThePaymentAndShowsTheAnswer) {
  Ask();
  // 53 52 is item 21075 (0x5253) with the low byte first, 0C is bag slot 12 and 13 is slot 19 with
  // the query item.
  EXPECT_EQ(sent, (std::vector<std::string>{"17 67 01 53 52 0C 13"}));
  // After result 01 come the two values, 07 and 2A (42), then three material codes: 1, 11 hex (17)
  // and 44 hex (68). They fill Materials from index 1.
  Rev(23, "A6 01 07 2A 01 11 44");
  EXPECT_EQ(form->Value1, 7);
  EXPECT_EQ(form->Value2, 42);
  EXPECT_EQ(form->Materials[1].Name, "肉"_b5);
  EXPECT_EQ(form->Materials[2].Name, "鐵"_b5);
  EXPECT_EQ(form->Materials[3].Name, "水晶"_b5);
  EXPECT_EQ(LastNotice(), "查詢成功"_b5);
  // With an answer shown the query asks nothing and sends nothing.
  form->QueryClick();
  service->OkClick();
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(MaterialQueryFormTest, CodesOutsideTheTableLeaveTheirMaterialEmpty) {
  Ask();
  // The codes are 1, 0 and 45 hex (69). A code without a material blanks only its own entry, and
  // the first one is still named.
  Rev(23, "A6 01 07 2A 01 00 45");
  EXPECT_EQ(form->Materials[1].Name, "肉"_b5);
  EXPECT_EQ(form->Materials[2].Name, "");
  EXPECT_EQ(form->Materials[3].Name, "");
  EXPECT_EQ(MaterialOfCode(0), nullptr);
  EXPECT_EQ(MaterialOfCode(69), nullptr);
}

TEST_F(MaterialQueryFormTest, ItemsTheWindowRefuses) {
  struct Case {
    const char* what;
    uint16_t id;
    bool fight;
    std::string notice;
    int32_t ms;
  };
  // The blocked item has a level and a 1 x 1 size like any accepted item, so its id is what gets
  // it refused. The coat is refused only for the fight, since Ask has it taken.
  const Case cases[] = {
      {"in a fight", kCoat, true, "戰鬥中不可修復裝備"_b5, 1000},
      {"a blocked item", kBlocked, false, "此物品不可被查詢"_b5, 2000},
      {"no level", kPlain, false, "此物品不可被查詢"_b5, 2000},
      {"2 x 2", kSquare, false, "此物無法放置"_b5, 1000},
  };
  OpenItemWindow(19, kQueryItem);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutInBag(12, c.id);
    player.InFight = c.fight ? 1 : 0;
    ItemRuleNeighbours.MaterialQueryTake(12, c.id);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(LastNoticeMs(), c.ms);
    EXPECT_EQ(form->ItemId, 0);
    player.InFight = 0;
    stores.Bag[12].Clear();
  }
  // A 2 x 1 item is taken.
  PutInBag(12, kWide);
  ItemRuleNeighbours.MaterialQueryTake(12, kWide);
  EXPECT_EQ(form->ItemId, kWide);
}

TEST_F(MaterialQueryFormTest, WithoutAQueryItemTheQueryIsRefused) {
  PutInBag(12, kCoat);
  // Slot 19 is left empty here. The window still opens and takes the coat, and the shortage is
  // noticed only when the query is pressed.
  OpenItemWindow(19, kQueryItem);
  ItemRuleNeighbours.MaterialQueryTake(12, kCoat);
  form->QueryClick();
  EXPECT_EQ(LastNotice(), std::string("Query") + "不足，無法查詢"_b5);
  EXPECT_FALSE(service->Visible);
  EXPECT_TRUE(sent.empty());
}

TEST_F(MaterialQueryFormTest, ANewItemClearsTheAnswerAndAllowsANewQuery) {
  Ask();
  Rev(23, "A6 01 07 2A 01");
  PutInBag(13, kWide);
  ItemRuleNeighbours.MaterialQueryTake(13, kWide);
  // -1 stands for no answer, as 0 could be a real value.
  EXPECT_EQ(form->Value1, -1);
  EXPECT_EQ(form->Materials[1].Name, "");
  form->QueryClick();
  service->OkClick();
  // A second request can go out only because the old answer was cleared. It names item 6801 (91
  // 1A) in slot 13 (0D).
  EXPECT_EQ(sent.back(), "17 67 01 91 1A 0D 13");
}

TEST_F(MaterialQueryFormTest, AnswersWhileHiddenOrOfOtherResultsChangeNothing) {
  Ask();
  form->CloseForm();
  Rev(23, "A6 01 07 2A 01");
  EXPECT_EQ(form->Value1, -1);
  OpenItemWindow(19, kQueryItem);
  // Result 2 is the server's refusal and gives a notice, while the unknown result 3 and the
  // message cut after A6 leave the fields as they were.
  Rev(23, "A6 02");
  EXPECT_EQ(LastNotice(), "此物品不可被查詢"_b5);
  Rev(23, "A6 03 07 2A 01");
  Rev(23, "A6");
  EXPECT_EQ(form->Value1, -1);
  EXPECT_EQ(form->Materials[1].Name, "");
}

}  // namespace

}  // namespace material_query_form_test
