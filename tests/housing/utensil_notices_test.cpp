// The home utensils' three small server messages: the capsule machine out of eggs (23/71),
// no room for what a utensil gives back (23/120) and the apron entry (23/144); a cut message
// changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "housing/UtensilManage.h"
#include "housing/UtensilNotices.h"
#include "items/VehicleForms.h"
#include "support/big5_literal.h"

namespace utensil_notices_test {

namespace {

using testing_support::ScopedGlobal;

class UtensilNoticesTest : public testing_support::GameScreenTest {
 protected:
  UtensilNoticesTest() { InstallUtensilNoticeMessages(connect); }
  ~UtensilNoticesTest() override {
    UtensilManage.ApronValue = 0;
    UtensilManage.ApronByte = 0;
    UtensilManage.ApronWord = 0;
  }
};

TEST_F(UtensilNoticesTest, NoticesByKind) {
  const struct {
    const char* hex;
    std::vector<std::string> notices;
  } cases[] = {
      {"17 47", {"轉蛋機沒蛋可以轉了"_b5}},
      {"17 78 01 03", {"身上物品欄不足3格"_b5}},
      {"17 78 02 00", {"傢俱提領區空間不足,無法使用"_b5}},
      {"17 78 07 00", {}},  // another kind says nothing
      {"17 78 01", {}},     // cut: nothing
  };
  for (const auto& c : cases) {
    notices.ClearLines();
    Receive(c.hex);
    EXPECT_EQ(Notices(), c.notices) << c.hex;
  }
}

TEST_F(UtensilNoticesTest, TheApronEntryTakesItsThreeValues) {
  TUseApronForm& apron = h.AddWindow<TUseApronForm>();
  ScopedGlobal<TUseApronForm*> g{UseApronForm, &apron};
  Receive("17 90 40 E2 01 00 02 34 12");
  EXPECT_EQ(UtensilManage.ApronValue, 123456);
  EXPECT_EQ(UtensilManage.ApronByte, 2);
  EXPECT_EQ(UtensilManage.ApronWord, 0x1234);
  EXPECT_EQ(apron.ApronValue, 123456) << "the apron window keeps the value too";
  Receive("17 90 01 00 00 00 05");  // cut: nothing changes
  EXPECT_EQ(UtensilManage.ApronValue, 123456);
  EXPECT_EQ(UtensilManage.ApronByte, 2);
}

}  // namespace

}  // namespace utensil_notices_test
