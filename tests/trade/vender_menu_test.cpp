// The older stall windows: made by the loader's makers and left hidden; walking asks whether
// the older buyer's window is up; the question box's two texts.
#include <gtest/gtest.h>

#include <string>

#include "shell/DZ_FormInput.h"
#include "shell/DZ_Loader.h"
#include "stall_seams.h"
#include "support/big5_literal.h"
#include "trade/CY_VenderMenu.h"
#include "trade/PetUtensilStalls.h"
#include "trade_fixture.h"

namespace trade_testing {
namespace {

// Checks three older windows in their freshly made state, the input hook that reports the buyer
// window, and the static builders of the question texts. Each test gets its own windows from the
// fixture, with the buyer also placed in a global for the test's length.
class VenderMenuTest : public TradeTest {
 public:
  // Runs before the members and the base are destroyed, so the seams are dropped while the windows
  // still exist.
  ~VenderMenuTest() override { ForgetStallSeams(); }

  TCY_VenderMenu& seller = h.AddWindow<TCY_VenderMenu>();
  TCY_BuyVenderMenu& buyer = h.AddWindow<TCY_BuyVenderMenu>();
  TCY_BeeMenu& question = h.AddWindow<TCY_BeeMenu>();
  ScopedGlobal<TCY_BuyVenderMenu*> w8{CY_BuyVenderMenu, &buyer};
};

TEST_F(VenderMenuTest, TheWindowsAreMadeHiddenWithTheirParts) {
  InstallPetUtensilStalls();
  // This proves only that a maker is registered under each name; the windows checked below come
  // from the fixture.
  for (const char* name : {"TCY_VenderMenu", "TCY_BuyVenderMenu", "TCY_BeeMenu", "TTH_PetStallForm",
                           "TTH_BuyPetSallForm", "TTH_UtensilStallForm", "TTH_BuyUtensilForm"})
    EXPECT_NE(FindLoaderMaker(name), nullptr) << name;
  EXPECT_FALSE(seller.Visible);
  EXPECT_FALSE(buyer.Visible);
  EXPECT_FALSE(question.Visible);
  EXPECT_EQ(seller.NameBox->Text, "小本生意"_b5);
  EXPECT_EQ(seller.BagCells[50]->Tag, 50);
  EXPECT_EQ(seller.Prices[5]->Text, "0");
  EXPECT_EQ(buyer.QuantityBox->Text, "1");
  ASSERT_NE(buyer.List, nullptr);
}

TEST_F(VenderMenuTest, WalkingWaitsOnlyWhileTheOlderBuyerWindowIsUp) {
  SetUpPetUtensilStalls(form);
  // Stops the test here, since calling an empty hook would throw.
  ASSERT_TRUE(form.InputHooks.BuyVenderVisible);
  EXPECT_FALSE(form.InputHooks.BuyVenderVisible());
  // The seller's window alone must not count.
  seller.Visible = true;
  EXPECT_FALSE(form.InputHooks.BuyVenderVisible());
  buyer.Visible = true;
  EXPECT_TRUE(form.InputHooks.BuyVenderVisible());
}

TEST_F(VenderMenuTest, TheQuestionsNameTheCardOrTheItem) {
  // The second argument gives days (30天), the third points (100點); each case leaves the other at
  // zero.
  EXPECT_EQ(
      TCY_BeeMenu::CardQuestion(500, 30, 0),
      "您確定要用500金購買星砂儲值卡30天,並立即儲值到您現在這個帳號上!是請按確定,不是請按取消."_b5);
  EXPECT_EQ(
      TCY_BeeMenu::CardQuestion(500, 0, 100),
      "您確定要用500金購買星砂儲值卡100點,並立即儲值到您現在這個帳號上!是請按確定,不是請按取消."_b5);
  EXPECT_EQ(TCY_BeeMenu::ItemQuestion(kHerb), "是否購買"_b5 + std::string("Herb") + "一個"_b5);
}

}  // namespace
}  // namespace trade_testing
