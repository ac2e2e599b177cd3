// The paid services' windows: the top-up window and its gift choice, the payment channels, the
// internet-cafe number and the point-refill window, each driving the paid services' state.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/PlayerStateMessages.h"
#include "common/game_screen.h"
#include "common/scoped_env.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "net/DZ_Connect.h"
#include "platform/clipboard.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "support/big5_literal.h"
#include "trade/ExchangeForms.h"
#include "trade/GiftExchangeCardForm.h"
#include "trade/IdAndPwForm.h"
#include "trade/MobileForms.h"
#include "trade/PaidServices.h"
#include "trade/PaidServicesInstall.h"
#include "trade/PayChoiceForms.h"
#include "trade/ReFillForm.h"
#include "ui/virtual_keys.h"

namespace paid_windows_test {

namespace {

using testing_support::ScopedGlobal;

// Runs the paid services' windows against one shared TPaidServices and checks that the two stay in
// step. Typing, clicks and window methods change the services' state and send messages. In the
// other direction a server message changes only that state, and SyncPaidWindows then shows, hides
// or empties the windows to match, which is why the tests go through Server instead of Receive.
// The second fixture adds the item table, the bag and the windows that depend on them. Sent bytes
// and notices collect over a whole test, so their order matters.
class PaidWindowsTest : public testing_support::GameScreenTest {
 public:
  // The clipboard is handed over by address, so the destructor takes it out again before the
  // member is destroyed.
  PaidWindowsTest() {
    platform::SetClipboard(&clipboard);
    InstallMessageFamilies(connect);
  }
  ~PaidWindowsTest() override { platform::SetClipboard(nullptr); }

  // A server message, then the frame step that brings the state onto the windows.
  void Server(std::string_view hex) {
    Receive(hex);
    SyncPaidWindows();
  }
  // Compares addresses: it is true for this very widget, not for a window that contains it.
  bool Focused(const TSe_GrBasic* widget) const { return h.input.FFocusedObject == widget; }
  std::string LastText() const { return LastNotice().Text; }

  platform::MemoryClipboard clipboard;
  TFCtrl ctrl;
  TPaidServices paid;
  // The windows are references into the harness, so the fixture does not destroy them. The globals
  // below are restored before the harness goes, and no global is left pointing at a window that is
  // gone.
  TSe_TalkMsgFormPlus& question = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_ReFillForm& topUp = h.AddWindow<TSe_ReFillForm>();
  TFT_SelectFeatherForm& gift = h.AddWindow<TFT_SelectFeatherForm>();
  TLU_ChosePayForm& pay = h.AddWindow<TLU_ChosePayForm>();
  TSe_CafeIDForm& cafe = h.AddWindow<TSe_CafeIDForm>();
  TRe_IdAndPwForm& refill = h.AddWindow<TRe_IdAndPwForm>();
  ScopedGlobal<TFCtrl*> g1{FCtrl, &ctrl};
  ScopedGlobal<TPaidServices*> g2{PaidServices, &paid};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g3{ServiceTalkMsgForm, &question};
  ScopedGlobal<TSe_ReFillForm*> g4{ReFillForm, &topUp};
  ScopedGlobal<TFT_SelectFeatherForm*> g5{SelectFeatherForm, &gift};
  ScopedGlobal<TLU_ChosePayForm*> g6{ChosePayForm, &pay};
  ScopedGlobal<TSe_CafeIDForm*> g7{CafeIDForm, &cafe};
  ScopedGlobal<TRe_IdAndPwForm*> g8{Re_IdAndPwForm, &refill};
};

TEST_F(PaidWindowsTest, TheWindowsSitWhereTheyShouldAndStartHidden) {
  // The expected places are literal numbers, so a change in the layout code cannot move the
  // expectation along with it.
  struct Case {
    const TSe_GrBasic* window;
    int32_t left, top, width, height;
  } cases[] = {{&topUp, 244, 176, 311, 247},
               {&gift, 275, 135, 250, 230},
               {&pay, 244, 176, 311, 247},
               {&cafe, 276, 177, 250, 140},
               {&refill, 244, 176, 311, 247}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.window->Left, c.left) << c.window->Name;
    EXPECT_EQ(c.window->Top, c.top) << c.window->Name;
    EXPECT_EQ(c.window->Width, c.width) << c.window->Name;
    EXPECT_EQ(c.window->Height, c.height) << c.window->Name;
    EXPECT_FALSE(c.window->Visible) << c.window->Name;
  }
  // The places are relative to the window, and masked marks the password editors. The top-up
  // counts its editors from 0 but the refill from 1, because there the index is also the step.
  struct Field {
    const TSe_Editor* field;
    int32_t left, top, width, height;
    bool masked;
  } fields[] = {{topUp.Fields[0], 146, 97, 136, 14, false},
                {topUp.Fields[1], 146, 141, 136, 14, true},
                {cafe.Field, 50, 66, 150, 22, false},
                {refill.Fields[1], 146, 97, 136, 14, false},
                {refill.Fields[2], 146, 141, 136, 14, true}};
  for (const Field& f : fields) {
    EXPECT_EQ(f.field->Left, f.left);
    EXPECT_EQ(f.field->Top, f.top);
    EXPECT_EQ(f.field->Width, f.width);
    EXPECT_EQ(f.field->Height, f.height);
    EXPECT_EQ(f.field->Masked, f.masked) << f.left << "," << f.top;
  }
  EXPECT_EQ(refill.Fields[1]->Name, "IDField");
}

// ---------------------------------------------------------------------------------------------
// Top-up

TEST_F(PaidWindowsTest, TopUpEditorsTakeSixteenAsciiLettersAndDigits) {
  topUp.Open();
  ASSERT_TRUE(topUp.Visible);
  ASSERT_TRUE(Focused(topUp.Fields[0]));
  // The hyphen, the space and the Big5 character are dropped one by one without ending the input.
  // "AB12cd" makes 6, the next ten digits fill the 16 places and the last four are refused.
  h.Type(std::string("AB-12 cd") + std::string("一"_b5) + "34567890123456");
  EXPECT_EQ(topUp.Fields[0]->Text, "AB12cd3456789012") << "the 17th character is refused";
  // The typed text reaches the services without a sync, so the number a send uses is the one on
  // the screen.
  EXPECT_EQ(paid.CardNumber, "AB12cd3456789012");
}

TEST_F(PaidWindowsTest, TopUpTabEnterAndTheReminderLeadToTheGoldenSend) {
  clipboard.SetText("CD34");
  topUp.Open();
  h.Type("AB12");
  h.KeyRelease(vk::Tab);
  ASSERT_TRUE(Focused(topUp.Fields[1]));
  h.Type("CD34");
  // Enter on the password does not send: it first puts up the reminder about free bag space.
  h.Key(vk::Return);
  ASSERT_TRUE(question.Visible);
  std::string asked;
  // The box breaks its text into lines, so they are joined again and the check does not depend on
  // where the breaks fall.
  for (const std::string& line : question.Lines) asked += line;
  EXPECT_EQ(asked, "請預留適當物品欄位空間,避免贈品無足夠空間可放置"_b5);
  EXPECT_TRUE(sent.empty()) << "nothing goes before the reminder's OK";
  // The box needs some frames before its text has appeared. The limit of ten makes a text that
  // never shows fail the test instead of hanging it.
  for (int i = 0; i < 10 && !question.TextShown; ++i) h.Frame();
  h.ClickOn(*question.OkButton);
  // These are the same bytes that the services' own test expects, so the window adds nothing to
  // the message.
  EXPECT_EQ(sent, (std::vector<std::string>{"23 03 04 41 42 31 32 04 43 44 33 34 00"}));
  EXPECT_FALSE(topUp.Visible);
  EXPECT_EQ(topUp.Fields[0]->Text, "");
  EXPECT_EQ(topUp.Fields[1]->Text, "");
  EXPECT_EQ(clipboard.GetText(), "");
}

TEST_F(PaidWindowsTest, TopUpRefusalsSendNothingAndFocusTheMissingEditor) {
  topUp.Open();
  topUp.SendCard();
  EXPECT_TRUE(Notices().empty()) << "both empty: nothing";
  topUp.FocusField(1);
  h.Type("CD34");
  topUp.SendCard();
  EXPECT_EQ(LastText(), "卡號未輸入"_b5);
  // The refusal moves the focus from the password to the empty number editor, so the typing on the
  // next line lands there.
  EXPECT_TRUE(Focused(topUp.Fields[0]));
  h.Type("AB12");
  // The editor and the services each hold the password, so both are emptied to make it truly
  // missing.
  topUp.Fields[1]->Clear();
  paid.CardPassword.clear();
  topUp.SendCard();
  EXPECT_EQ(LastText(), "密碼未輸入"_b5);
  EXPECT_TRUE(Focused(topUp.Fields[1]));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(topUp.Visible);
  EXPECT_EQ(topUp.Fields[0]->Text, "AB12") << "a refusal keeps what was typed";
}

TEST_F(PaidWindowsTest, ADemandedTopUpStaysOpenUntilASend) {
  Server("23 06");
  ASSERT_TRUE(topUp.Visible);
  topUp.Hide();
  topUp.Cancel();
  EXPECT_TRUE(topUp.Visible) << "Esc, Close and Cancel are refused";
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"您目前點數不足或月費制到期"_b5, 3000}));
  // No field is focused by hand here: the demanded window opens on the number editor and keeps the
  // focus through the refused closes.
  h.Type("AB12");
  topUp.FocusField(1);
  h.Type("CD34");
  topUp.SendCard();
  EXPECT_FALSE(topUp.Visible);
  EXPECT_EQ(sent.size(), 1u);
  // The demand ended with the send. A window the player opens must close again, so the lock must
  // not carry over.
  topUp.Open();
  topUp.Hide();
  EXPECT_FALSE(topUp.Visible) << "closable again after the send";
}

TEST_F(PaidWindowsTest, ReleaseWhileHiddenOnlyWipesTheEditors) {
  topUp.Open();
  h.Type("AB12");
  topUp.Hide();
  // A plain close keeps the text. Establishing that first shows that it is the release below that
  // wipes it.
  ASSERT_EQ(topUp.Fields[0]->Text, "AB12");
  Server("23 0B");
  EXPECT_FALSE(topUp.Visible);
  EXPECT_EQ(topUp.Fields[0]->Text, "");
  EXPECT_EQ(paid.CardNumber, "");
}

TEST_F(PaidWindowsTest, TheGiftChoiceSendsWithItsChoiceAndClosesBoth) {
  topUp.Open();
  h.Type("AB12");
  topUp.FocusField(1);
  h.Type("CD34");
  // The mode decides which set of pictures shows and how far a choice may go: four elements for
  // feathers, two items for treasures.
  gift.SetMode(TFT_SelectFeatherForm::kFeather);
  gift.Show();
  EXPECT_TRUE(gift.Elements[1]->Visible);
  EXPECT_FALSE(gift.Treasures[1]->Visible);
  gift.Confirm();
  EXPECT_EQ(LastText(), "請選擇其中一種寶物!"_b5);
  // 5 is one past the last element and leaves the choice at 0, so the valid choice below starts
  // from nothing.
  gift.Choose(5);
  EXPECT_EQ(paid.Gift, 0) << "feather mode has four elements";
  gift.Choose(3);
  gift.Confirm();
  // The choice takes the last byte, 03, where a send without a gift has 00. The confirm sends at
  // once and resets the choice, so it cannot slip into the next top-up.
  EXPECT_EQ(sent, (std::vector<std::string>{"23 03 04 41 42 31 32 04 43 44 33 34 03"}));
  EXPECT_FALSE(gift.Visible);
  EXPECT_FALSE(topUp.Visible);
  EXPECT_EQ(paid.Gift, 0);

  gift.SetMode(TFT_SelectFeatherForm::kTreasure);
  gift.Show();
  gift.Choose(3);
  EXPECT_EQ(paid.Gift, 0) << "treasure mode has two items";
  // The valid choice is made so that hiding has something to drop.
  gift.Choose(2);
  gift.Hide();
  EXPECT_EQ(paid.Gift, 0) << "hiding drops the choice";
}

// ---------------------------------------------------------------------------------------------
// Payment channels and the cafe number

TEST_F(PaidWindowsTest, PaymentChannelsSendAndStayOpen) {
  pay.Show();
  pay.Choose(1);
  pay.Choose(2);
  // There are only two channels, so the third choice sends nothing.
  pay.Choose(3);
  EXPECT_EQ(sent, (std::vector<std::string>{"23 09", "23 0A"}));
  EXPECT_TRUE(pay.Visible);
}

TEST_F(PaidWindowsTest, PaymentServiceNamesAreSettings) {
  {
    testing_support::ScopedEnv first("CLIENT_PAY_SERVICE_1", "甲付款");
    // No value means the variable is unset. The name then falls back to a built-in one, so the
    // button is never blank.
    testing_support::ScopedEnv second("CLIENT_PAY_SERVICE_2", std::nullopt);
    EXPECT_EQ(PaymentServiceName(1), "甲付款"_b5);
    EXPECT_FALSE(PaymentServiceName(2).empty());
  }
  // Twenty characters are cut to twelve, which is 24 bytes in Big5. A cut in the middle of a
  // two-byte character would leave a broken one at the end.
  testing_support::ScopedEnv longName("CLIENT_PAY_SERVICE_1",
                                      "一二三四五六七八九十一二三四五六七八九十");
  EXPECT_EQ(PaymentServiceName(1), "一二三四五六七八九十一二"_b5) << "cut at whole characters";
}

TEST_F(PaidWindowsTest, CafeNumberIsSentAndAFailureAsksAgain) {
  Server("37 01");
  ASSERT_TRUE(cafe.Visible);
  // The window takes the focus as it opens, so the digits can be typed without a click.
  EXPECT_TRUE(Focused(cafe.Field));
  h.Type("1234");
  h.Key(vk::Return);
  EXPECT_EQ(sent, (std::vector<std::string>{"37 01 31 32 33 34"}));
  EXPECT_FALSE(cafe.Visible);
  // The failure arrives after the window has closed. It must come back empty, or the wrong number
  // would be waiting to be sent again.
  Server("37 02 02");
  EXPECT_EQ(LastText(), "輸入失敗"_b5);
  EXPECT_TRUE(cafe.Visible);
  EXPECT_EQ(cafe.Field->Text, "");
  Server("37 02 01");
  EXPECT_EQ(LastText(), "輸入成功"_b5);
  EXPECT_FALSE(cafe.Visible);
  Server("37 01");
  cafe.Cancel();
  EXPECT_FALSE(cafe.Visible);
}

// ---------------------------------------------------------------------------------------------
// Point refill

TEST_F(PaidWindowsTest, RefillSendsTheAccountInCapitalsAndThePassword) {
  Server("15 01");
  ASSERT_TRUE(refill.Visible);
  // The point lies inside the account editor, which starts at 146, 97 and measures 136 x 14.
  h.Move(refill.Left + 150, refill.Top + 100);
  h.Frame();
  ASSERT_TRUE(h.LeftClick(refill.Left + 150, refill.Top + 100));
  EXPECT_EQ(paid.RefillStep, 1) << "a click on the account editor sets the step";
  EXPECT_TRUE(Focused(refill.Fields[1]));
  h.Type("demo01");
  // The editor itself turns the letters into capitals, so the player sees the account as it will
  // be sent.
  EXPECT_EQ(refill.Fields[1]->Text, "DEMO01");
  // Moving the step by method stands in for clicking the password editor.
  refill.SetStep(2);
  refill.Fields[2]->SetText("secret");
  paid.RefillPassword = "secret";
  refill.Submit();
  EXPECT_EQ(sent, (std::vector<std::string>{"15 01 06 44 45 4D 4F 30 31 06 73 65 63 72 65 74"}));
  EXPECT_FALSE(refill.Visible);
  EXPECT_EQ(refill.Fields[1]->Text, "");
  EXPECT_EQ(refill.Fields[2]->Text, "");
}

TEST_F(PaidWindowsTest, RefillEnterChecksThePasswordLengthButOkDoesNot) {
  Server("15 02");
  // Filling the editors is enough: both Enter and OK work with their text, and nothing is written
  // to the services here.
  refill.Fields[1]->SetText("DEMO01");
  refill.Fields[2]->SetText("abc");
  refill.SetStep(2);
  refill.NextField();
  EXPECT_EQ(LastText(), "密碼長度過短"_b5);
  EXPECT_EQ(refill.Fields[2]->Text, "") << "Enter's refusal clears the password";
  EXPECT_TRUE(sent.empty());
  // Enter has just wiped the password, so it is entered again before OK is tried with the same
  // three letters.
  refill.Fields[2]->SetText("abc");
  refill.Submit();
  EXPECT_EQ(sent, (std::vector<std::string>{"15 02 06 44 45 4D 4F 30 31 03 61 62 63"}));
}

TEST_F(PaidWindowsTest, RefillBadAccountClearsOnlyTheAccountAndModeZeroSendsNothing) {
  Server("15 01");
  // One letter is too short for an account. The password is good, and it stays so the player need
  // not retype it.
  refill.Fields[1]->SetText("A");
  refill.Fields[2]->SetText("secret");
  refill.Submit();
  EXPECT_EQ(LastText(), "帳號輸入不正確"_b5);
  EXPECT_EQ(refill.Fields[1]->Text, "");
  EXPECT_EQ(refill.Fields[2]->Text, "secret");
  EXPECT_TRUE(refill.Visible);
  // The mode normally comes from the server's message. It is set to 0 by hand to show that without
  // one even a complete form sends nothing.
  paid.RefillMode = 0;
  refill.Fields[1]->SetText("DEMO01");
  refill.Submit();
  EXPECT_TRUE(sent.empty());
  // The password is still in the editor after the submit that sent nothing, so this proves that
  // closing wipes it from the window and from the services.
  refill.Hide();
  EXPECT_EQ(refill.Fields[2]->Text, "") << "hiding wipes the password";
  EXPECT_EQ(paid.RefillPassword, "");
}

// ---------------------------------------------------------------------------------------------
// Exchange code, adventure level, gift cards and the mobile shop

constexpr uint16_t kCard = 30500;
// The messages below carry the herb as 31 75 and the stone as 32 75, low byte first.
constexpr uint16_t kHerb = 30001;
constexpr uint16_t kStone = 30002;
// 1E in the messages.
constexpr uint8_t kCardSlot = 30;

TItemRecord Item(uint16_t id, const std::string& name, uint8_t category) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Category = category;
  r.Width = r.Height = 1;
  r.Effect1Value = r.Effect2Value = 100;
  return r;
}

// Adds the bag, the item table and the item windows to the first fixture. The constructor body
// runs after the members are in place, so InstallPaidServiceWindows finds the globals already
// pointing at this test's windows. PaidWindowsTest is constructed before it, so the services exist
// by then.
class PaidItemWindowsTest : public PaidWindowsTest {
 public:
  PaidItemWindowsTest() {
    table.Load(datwriters::MakeItemDat({Item(kCard, "Card", kGiftCardCategory),
                                        Item(kAdventureItem, "Badge", 7), Item(kHerb, "Herb", 7),
                                        Item(kStone, "Stone", 7)}));
    CreateHumManage();
    InstallPaidServiceWindows();
  }
  ~PaidItemWindowsTest() override { FreeHumManage(); }
  // Empties the slot before filling it, so the slot holds exactly this item and count.
  void PutInBag(int slot, uint16_t item, int count) {
    stores.Bag[slot].Clear();
    stores.Bag[slot].SetItem(item, count, TItemAttributes{});
  }

  // Two plain squares of different colour stand for the check marks. Their indexes are kept, so a
  // test can tell which one a row shows.
  int32_t checkedPic = h.AddSolidPicture("btn_Check_1", 16, 16, 0xFF0000);
  int32_t uncheckedPic = h.AddSolidPicture("btn_UnCheck_1", 16, 16, 0x0000FF);
  ScopedGlobal<TItemRuleNeighbours> rules{ItemRuleNeighbours, {}};
  // The hooks start empty and the former ones return after the test, so calls installed for these
  // windows do not reach the next test.
  ScopedGlobal<TSystemFormNeighbours> options{SystemFormNeighbours, {}};
  ScopedGlobal<TEventNeighbours> events{EventNeighbours, {}};
  TFItem table;
  TPlayerStores stores;
  TThingManage manage;
  TNJ_ExchangeForm& code = h.AddWindow<TNJ_ExchangeForm>();
  TNJ_VIPForm& vip = h.AddWindow<TNJ_VIPForm>();
  TGiftExchangeCardForm& card = h.AddWindow<TGiftExchangeCardForm>();
  TMoblieForm& mobile = h.AddWindow<TMoblieForm>();
  TMobileSub& mobileSub = h.AddWindow<TMobileSub>();
  ScopedGlobal<TFItem*> i1{FItem, &table};
  ScopedGlobal<TPlayerStores*> i2{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> i3{ThingManage, &manage};
  ScopedGlobal<TNJ_ExchangeForm*> i4{NJ_ExchangeForm, &code};
  ScopedGlobal<TNJ_VIPForm*> i5{NJ_VIPForm, &vip};
  ScopedGlobal<TGiftExchangeCardForm*> i6{GiftExchangeCardForm, &card};
  ScopedGlobal<TMoblieForm*> i7{MoblieForm, &mobile};
  ScopedGlobal<TMobileSub*> i8{MobileSub, &mobileSub};
};

TEST_F(PaidItemWindowsTest, TheItemWindowsSitWhereTheyShould) {
  struct Case {
    const TSe_GrBasic* window;
    int32_t left, top, width, height;
  } cases[] = {{&code, 150, 250, 264, 193},
               {&vip, 229, 188, 341, 223},
               {&card, 176, 153, 447, 293},
               {&mobile, 195, 74, 409, 451},
               {&mobileSub, 296, 190, 207, 220}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.window->Left, c.left) << c.window->Name;
    EXPECT_EQ(c.window->Top, c.top) << c.window->Name;
    EXPECT_EQ(c.window->Width, c.width) << c.window->Name;
    EXPECT_EQ(c.window->Height, c.height) << c.window->Name;
    EXPECT_FALSE(c.window->Visible) << c.window->Name;
  }
  // Rows count from 1 and lie 34 pixels apart, so the second row sits 34 below kCellTop.
  for (int t = 1; t <= kGiftCardRows; ++t)
    EXPECT_EQ(card.Cells[static_cast<size_t>(t)]->Top,
              TGiftExchangeCardForm::kCellTop + 34 * (t - 1));
}

TEST_F(PaidItemWindowsTest, TheOptionsToggleTheCodeAndAdventureWindows) {
  // The calls go through the hooks the system window uses, not to the windows themselves, so this
  // also checks that the installation connected them.
  SystemFormNeighbours.ToggleExchangeCode();
  SystemFormNeighbours.ToggleVip();
  EXPECT_TRUE(code.Visible);
  EXPECT_TRUE(vip.Visible);
  SystemFormNeighbours.ToggleExchangeCode();
  EXPECT_FALSE(code.Visible);
  SystemFormNeighbours.ShowTopUp();
  EXPECT_TRUE(topUp.Visible);
  SystemFormNeighbours.ShowPaymentChoice();
  EXPECT_TRUE(pay.Visible);
}

TEST_F(PaidItemWindowsTest, ExchangeCodeSendsTenCharactersAndTheServerClearsIt) {
  code.Show();
  code.Redeem();
  EXPECT_EQ(LastText(), "請輸入兌換序號"_b5);
  // Eleven characters are typed and the last is dropped. The ten left are the length that is sent.
  h.Type("ABCDE12345X");
  EXPECT_EQ(code.Field->Text, "ABCDE12345") << "ten at most";
  // Enter neither sends nor leaves the editor. The single message expected below comes from Redeem
  // alone.
  h.Key(vk::Return);
  EXPECT_TRUE(Focused(code.Field)) << "Enter keeps the focus";
  code.Redeem();
  EXPECT_EQ(sent, (std::vector<std::string>{"BF 04 41 42 43 44 45 31 32 33 34 35"}));
  EXPECT_TRUE(code.Visible) << "the window stays for the answer";
  // The server decides when the code goes: kind 9 empties the editor through the sync.
  Server("23 0E 09");
  EXPECT_EQ(code.Field->Text, "");
  h.Type("ZZ");
  code.ClearCode();
  EXPECT_EQ(code.Field->Text, "");
  EXPECT_FALSE(code.Visible);
}

TEST_F(PaidItemWindowsTest, AdventureWindowRankDigitsAndProgress) {
  // With four entries, level 3 is the last one the table describes. Levels 30 and 31 go past it
  // and are there for the rank, which changes between them.
  g_HumManage->AdventureTable = {0, 10, 30, 60};
  vip.Show();
  struct Case {
    uint8_t level;
    int32_t used;
    int rank;
    const char* picture;
    int32_t progress, goal, bar;
  } cases[] = {{0, 0, 0, "", 0, 10, 0},
               {1, 20, 1, "icon_vip_1", 10, 20, 107},
               {3, 60, 1, "icon_vip_1", 30, 30, 213},
               {30, 0, 1, "icon_vip_1", 0, 60, 0},
               {31, 0, 2, "icon_svip_1", 0, 60, 0}};
  for (const Case& c : cases) {
    player.Effects.AdventureLevel = c.level;
    player.Effects.AdventureExp = c.used;
    // The window reads the player again on each frame, so changing the level needs no call to it.
    h.Frame();
    EXPECT_EQ(vip.Rank, c.rank) << int{c.level};
    EXPECT_EQ(vip.RankPicture, c.picture) << int{c.level};
    EXPECT_EQ(vip.Progress.Progress, c.progress) << int{c.level};
    EXPECT_EQ(vip.Progress.Goal, c.goal) << int{c.level};
    // At level 1 with 20 used, the progress is 20 - 10 = 10 of 30 - 10 = 20. Half of 213 is 106.5
    // and is rounded up to 107.
    EXPECT_EQ(vip.Progress.BarWidth, c.bar) << int{c.level};
  }
  EXPECT_EQ(vip.DigitStrip, "Num_VVip_1") << "the second rank keeps the first rank's strip";
}

// The level's digits come from the 13 x 15 cells of the strip ordered 1..9, 0: along its
// width when the cells stand side by side (the strip the status bar reads), down its height
// when it stands upright. Each cell here is filled with a grey of its own.
TEST_F(PaidItemWindowsTest, AdventureDigitsFromAStripEitherWay) {
  // Ten cells make 130 x 15 lying down or 13 x 150 standing up. Cell n, counted from 0, gets the
  // grey 0x101010 x (n + 1), so a pixel's colour tells which cell it came from.
  std::vector<uint32_t> wide(130 * 15), tall(13 * 150);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 130; ++x) wide[y * 130 + x] = 0x101010u * static_cast<uint32_t>(x / 13 + 1);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 13; ++x) tall[y * 13 + x] = 0x101010u * static_cast<uint32_t>(y / 15 + 1);
  h.AddPicture("WideStrip", 130, 15, wide);
  h.AddPicture("TallStrip", 13, 150, tall);
  for (const char* strip : {"WideStrip", "TallStrip"}) {
    SCOPED_TRACE(strip);
    vip.DigitStrip = strip;
    // Both strips draw at the same place, so the first one's digits must go or they could pass for
    // the second's.
    h.ClearScreen(0);
    // The digits stand 13 pixels apart from x = 100. The points read below are near their middles:
    // 106, 119 and 132 across, 207 down. 145 would be a fourth digit.
    vip.DrawDigits(100, 200, 120);
    // 1 is the first cell, 2 the second, 0 the tenth.
    EXPECT_EQ(h.Pixel(106, 207), testing_support::UIHarness::PixelOf(0x101010));
    EXPECT_EQ(h.Pixel(119, 207), testing_support::UIHarness::PixelOf(0x202020));
    EXPECT_EQ(h.Pixel(132, 207), testing_support::UIHarness::PixelOf(0xA0A0A0));
    EXPECT_EQ(h.Pixel(145, 207), 0) << "three digits only";
  }
}

TEST_F(PaidItemWindowsTest, AdventureButtonsUseBadgesAndClaim) {
  vip.UseAllBadges();
  EXPECT_EQ(LastText(), "身上沒有Badge"_b5);
  // One badge is enough for the request. The notice above shows that without any nothing is sent.
  PutInBag(5, kAdventureItem, 1);
  vip.UseAllBadges();
  player.Effects.AdventureLevel = 30;
  // Claimed 29 at level 30 leaves one reward open and sends B8. Once 30 is claimed, the same
  // button sends B9 for the extra reward.
  player.Effects.AdventureGift = 29;
  vip.ClaimReward();
  player.Effects.AdventureGift = 30;
  vip.ClaimReward();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 B7", "17 B8", "17 B9"}));
}

TEST_F(PaidItemWindowsTest, TheBagsUseOfACardAsksThenTheServerOpensTheWindow) {
  PutInBag(kCardSlot, kCard, 3);
  // This is the call the bag makes when the card is used. No list is cached yet, so it sends the
  // request with version 0 and opens nothing.
  OpenItemWindow(kCardSlot, kCard);
  EXPECT_EQ(sent, (std::vector<std::string>{"17 85 01 1E 24 77 00"}));
  EXPECT_FALSE(card.Visible);
  Server(
      "17 6C 02 01 00 24 77 01 07 31 75 14 32 75 01 32 75 01 32 75 01 32 75 01 32 75 01 32 75 01");
  // The list above brings seven entries, 20 herbs and six single stones. Only this message, naming
  // slot 1E, opens the window.
  Server("17 6C 04 1E");
  ASSERT_TRUE(card.Visible);
  for (int t = 1; t <= kGiftCardRows; ++t) {
    EXPECT_TRUE(card.Cells[static_cast<size_t>(t)]->Visible);
    EXPECT_TRUE(card.Checks[static_cast<size_t>(t)]->Visible);
  }
  EXPECT_EQ(card.Cells[1]->ItemId, kHerb);
  EXPECT_EQ(card.Cells[1]->Count, 20);
  EXPECT_EQ(card.Checks[1]->PicIndex, uncheckedPic);
  // Choosing an entry changes its mark at once, without waiting for a sync.
  card.SelectEntry(1);
  EXPECT_EQ(card.Checks[1]->PicIndex, checkedPic);
  EXPECT_EQ(paid.CardSelection, 1);
  card.NextPage();
  EXPECT_EQ(paid.CardPage, 2);
  EXPECT_TRUE(card.Cells[3]->Visible);
  // Rows without an entry are hidden, so the first page's fourth item does not stay on the screen.
  EXPECT_FALSE(card.Cells[4]->Visible) << "seven entries: three on the second page";
  card.NextPage();
  EXPECT_EQ(LastText(), "已經到最後一頁"_b5);
  card.PrevPage();
  // The limit is applied in the services, so the step and then the sync are needed before the
  // editor shows 50.
  paid.CardUses = "99";
  paid.CardStep();
  SyncPaidWindows();
  EXPECT_EQ(card.Uses->Text, "50") << "the uses are clamped";
  // The editor and the services each hold the uses. Both are set, so no sync or read can bring the
  // 50 back.
  card.Uses->SetText("3");
  paid.CardUses = "3";
  // The exchange waits for the player's answer: the window steps aside for the question, and the
  // message goes only with OK.
  card.Exchange();
  EXPECT_FALSE(card.Visible) << "the question hides the window";
  ASSERT_TRUE(question.Visible);
  for (int i = 0; i < 10 && !question.TextShown; ++i) h.Frame();
  h.ClickOn(*question.OkButton);
  // The last message is taken because the version request is still first in the record. It asks
  // for 3 uses of entry 1, so the choice made before turning the pages was kept.
  EXPECT_EQ(sent.back(), "17 85 02 1E 03 01 31 75");
}

TEST_F(PaidItemWindowsTest, TheMobileShopIsSwitchedOff) {
  Server("58 03 01 0A 00 00 00 02 00 00 00");
  // Show is called directly to prove that the window itself refuses, and that it is not merely
  // never asked.
  mobile.Show();
  mobileSub.Show();
  EXPECT_FALSE(mobile.Visible);
  EXPECT_FALSE(mobileSub.Visible);
  std::string list = "58 01 07 00";
  for (int i = 0; i < 7; ++i) list += " 31 75 01 C8 00 32 00";
  Server(list);
  mobile.NextPage();
  // The shop's pages count from 0, unlike the gift card's, which start at 1. Page 1 is therefore
  // the last of two.
  EXPECT_EQ(paid.MobilePage, 1);
  mobile.NextPage();
  EXPECT_EQ(paid.MobilePage, 1) << "two pages";
  // The product is stored as the purchase at its reduced price, 200 at 50 percent, but the code
  // window stays closed and no message goes out.
  mobile.PickProduct(1);
  EXPECT_EQ(paid.Purchase.GoodsId, kHerb);
  EXPECT_EQ(paid.Purchase.Price, 100);
  EXPECT_FALSE(mobileSub.Visible);
  EXPECT_TRUE(sent.empty());
}

}  // namespace

}  // namespace paid_windows_test
