// The money services: the NPC money account (limits, one request at a time, the server's
// amounts), the inn's question, answers and rest, the bank machine's deposit, withdrawal and
// transfer with its picker, the machine's balance messages and the cash machine; the
// requests' bytes; cut messages change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PlayerMoney.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "guild/CY_Organ.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "social/AC_ICQList.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "trade/BankMachine.h"
#include "trade/MoneyAccount.h"
#include "trade/MoneyServices.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_SelectText.h"

namespace money_services_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::TNoticeShown;

constexpr int32_t kOwnId = 600001;
// On the wire this id is E8 03 00 00, the same bytes as the amount 1000. In 1A 09 E8 03 00 00 E8
// 03 00 00 the first four bytes after the codes are therefore the amount and the next four are
// Ann.
constexpr int32_t kAnnId = 1000;
// Bob is a friend in the picker's test but has no entry in the world, so looking him up by id or
// by name finds nobody online.
constexpr int32_t kBobId = 2000;

// The constructor's body runs after the members below are set up, so the globals already lead to
// this fixture's world, windows and managers when a test receives its first message. Members are
// destroyed in reverse order, so each guard goes before the object it points to; keep a new guard
// below its target.
class MoneyServicesTest : public testing_support::GameScreenTest {
 public:
  // Ann goes into the world and Bob does not, which gives the tests one player online and one
  // offline. Scene 1 is a place where the cash machine takes its fee; tests of a free exchange set
  // another scene.
  MoneyServicesTest() {
    InstallMessageFamilies(connect);
    player.Id = kOwnId;
    player.Name = "Me";
    player.SceneId = 1;
    auto entry = std::make_unique<TWorldPlayer>();
    entry->Id = kAnnId;
    // The entry is moved into the world here, so the name has to be set through the reference that
    // Place returns.
    TWorldPlayer& ann = *world.Place(5, std::move(entry));
    ann.Name = "Ann";
  }
  // The lines are joined with nothing between them, so a sentence wrapped over several memo lines
  // still equals one literal, and a cleared memo gives an empty string.
  std::string MemoText(const TSe_Memo& memo) const {
    std::string all;
    for (const std::string& line : memo.Lines) all += line;
    return all;
  }

  TWHumManage world;
  ScopedGlobal<TWHumManage*> g1{WHumManage, &world};
  TSe_TalkMsgFormPlus& game = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& ask = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> g2{GameTalkMsgForm, &game};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g3{AskTalkMsgForm, &ask};
  TMoneyAccountForm& account = h.AddWindow<TMoneyAccountForm>();
  TINNAskForm& inn = h.AddWindow<TINNAskForm>();
  TINNAnsForm& answer = h.AddWindow<TINNAnsForm>();
  TINNFNpcForm& keeper = h.AddWindow<TINNFNpcForm>();
  TATMDepositForm& deposit = h.AddWindow<TATMDepositForm>();
  TATMTransferForm& transfer = h.AddWindow<TATMTransferForm>();
  TATMSubForm& picker = h.AddWindow<TATMSubForm>();
  TExchange& exchange = h.AddWindow<TExchange>();
  TAC_ICQList& friends = h.AddWindow<TAC_ICQList>();
  TCY_OrganManage organ;
  TFCtrl ctrl;
  ScopedGlobal<TMoneyAccountForm*> w1{MoneyAccountForm, &account};
  ScopedGlobal<TINNAskForm*> w2{INNAskForm, &inn};
  ScopedGlobal<TINNAnsForm*> w3{INNAnsForm, &answer};
  ScopedGlobal<TINNFNpcForm*> w4{INNFNpcForm, &keeper};
  ScopedGlobal<TATMDepositForm*> w5{ATMDepositForm, &deposit};
  ScopedGlobal<TATMTransferForm*> w6{ATMTransferForm, &transfer};
  ScopedGlobal<TATMSubForm*> w7{ATMSubForm, &picker};
  ScopedGlobal<TExchange*> w8{Exchange, &exchange};
  ScopedGlobal<TAC_ICQList*> w9{FriendsWindow, &friends};
  ScopedGlobal<TCY_OrganManage*> w10{CY_OrganManage, &organ};
  ScopedGlobal<TFCtrl*> w11{FCtrl, &ctrl};
};

// ---- the money account ----

TEST_F(MoneyServicesTest, TheAccountSendsOnlyValidAmountsItHolds) {
  player.Money = 5000;
  player.BankMoney = 5000;
  // An empty list in sent means that the click must send nothing at all, not just a different
  // request.
  struct TRow {
    const char* typed;
    bool withdraw;
    std::vector<std::string> sent;
  };
  account.Show();
  // The amount goes out as four bytes, low byte first: 1000 is 0x3E8, so E8 03 00 00. The second
  // byte tells a withdrawal (01) from a deposit (02). 10000000 is one past the greatest amount,
  // 9,999,999.
  const TRow rows[] = {
      {"1000", true, {"1D 01 E8 03 00 00"}},
      {"1000", false, {"1D 02 E8 03 00 00"}},
      {"0", true, {}},
      {"abc", true, {}},
      {"10000000", true, {}},
      {"", false, {}},
  };
  for (const TRow& row : rows) {
    // A request that went out stays pending until the server answers, and no answer comes here.
    // Without this reset the first row's withdrawal would block the rows after it, and the empty
    // lists would prove nothing.
    account.WithdrawPending = account.DepositPending = false;
    (row.withdraw ? account.WithdrawEditor : account.DepositEditor)->SetText(row.typed);
    sent.clear();
    h.ClickOn(row.withdraw ? *account.WithdrawButton : *account.DepositButton);
    EXPECT_EQ(sent, row.sent) << row.typed;
  }
  // The steps stay between 0 and 9,999,999. Text that is no number counts as 0, so one step up
  // from "abc" gives 1.
  EXPECT_EQ(TMoneyAccountForm::AmountUp("9999999"), "9999999");
  EXPECT_EQ(TMoneyAccountForm::AmountUp("abc"), "1");
  EXPECT_EQ(TMoneyAccountForm::AmountDown("0"), "0");
  EXPECT_EQ(TMoneyAccountForm::AmountDown("12"), "11");
}

// A waiting withdrawal blocks a deposit as well as a second withdrawal. The answer 1D 07 frees the
// account after the withdrawal and 1D 08 after the deposit, so the refusals further down are
// reached with nothing pending.
TEST_F(MoneyServicesTest, OneAccountRequestAtATimeAndTheRefusals) {
  player.Money = 5000;
  player.BankMoney = 5000;
  account.Show();
  account.WithdrawEditor->SetText("1000");
  account.DepositEditor->SetText("1000");
  h.ClickOn(*account.WithdrawButton);
  sent.clear();
  h.ClickOn(*account.WithdrawButton);
  h.ClickOn(*account.DepositButton);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Receive("1D 07"), TDispatch::kHandled);
  h.ClickOn(*account.DepositButton);
  EXPECT_EQ(sent, std::vector<std::string>{"1D 02 E8 03 00 00"});
  Receive("1D 08");

  // Both amounts are valid but 1000 more than is there. The withdrawal is measured against
  // BankMoney and the deposit against Money, and each has its own notice.
  account.WithdrawEditor->SetText("6000");
  h.ClickOn(*account.WithdrawButton);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"你(妳)戶頭裡沒有這麼多的錢，無法提領"_b5, 2000}));
  account.DepositEditor->SetText("6000");
  h.ClickOn(*account.DepositButton);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"你(妳)沒有這麼多的現金在身上，無法存放"_b5, 2000}));

  // With the most money carried, the withdraw button does nothing at all.
  player.Money = TPlayer::kMoneyCap;
  // The notices are counted because the last one is still the deposit's refusal from above;
  // looking at the last notice alone could not show that no new one came.
  const size_t notices = Notices().size();
  sent.clear();
  h.ClickOn(*account.WithdrawButton);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Notices().size(), notices);
}

TEST_F(MoneyServicesTest, TheServerKeepsTheAccountWithinItsBounds) {
  // These guards stand before InstallMoneyServices so that they take hold of the three globals as
  // they were before the call.
  ScopedGlobal<TMoneyNeighbours> money{MoneyNeighbours};
  ScopedGlobal<TPetMessageNeighbours> pets{PetMessageNeighbours};
  ScopedGlobal<TFigureNeighbours> figures{FigureNeighbours};
  InstallMoneyServices();
  // 1D 04 sets the balance outright, which gives the additions below a known start of 0.
  Receive("1D 04 00 00 00 00");
  EXPECT_EQ(Receive("1D 01 7F 96 98 00"), TDispatch::kHandled);  // 9,999,999
  EXPECT_EQ(player.BankMoney, 9'999'999);
  // One more than 9,999,999 would pass the account's upper bound, so the balance stays where it
  // is.
  Receive("1D 01 01 00 00 00");
  EXPECT_EQ(player.BankMoney, 9'999'999);
  Receive("1D 04 0A 00 00 00");
  // Taking 11 from a balance of 10 would go below zero; the balance stays 10.
  Receive("1D 02 0B 00 00 00");
  EXPECT_EQ(player.BankMoney, 10);
  // The number is set to the right in seven places: five spaces and two digits here, two spaces
  // and five digits for 12345 below.
  EXPECT_EQ(account.AccountText, "     10");
  // 39 30 00 00 is 0x3039, or 12345. The account's text follows the carried money even while its
  // window is hidden.
  Receive("1A 04 39 30 00 00");
  EXPECT_EQ(account.CarriedText, "  12345");
  EXPECT_FALSE(account.Visible);
  Receive("1D 05");
  EXPECT_TRUE(account.Visible);
  h.ClickOn(*account.CloseButton);
  EXPECT_FALSE(account.Visible);
}

// ---- the inn ----

TEST_F(MoneyServicesTest, TheInnQuestionAndItsAnswers) {
  // A fee of 0 has its own wording. Another fee is padded to seven places, so 50 has five spaces
  // before it.
  EXPECT_EQ(InnFeeQuestion(0), "你目前住宿免費, 要住宿嗎? "_b5);
  EXPECT_EQ(InnFeeQuestion(50), "您休息需要     50金, 要住宿嗎? "_b5);

  // With no money at all a free rest can still be accepted, and the box's OK sends the request.
  player.Money = 0;
  Receive("1F 02 00 00 00 00");
  ASSERT_TRUE(game.Visible);
  ASSERT_TRUE(game.OnOk);
  game.OnOk();
  EXPECT_EQ(sent, std::vector<std::string>{"1F 01"});

  sent.clear();
  game.Hide();
  // The fee is now 50 against 0 carried. The question is still asked; the money is checked when
  // the player answers, and then a notice and the thanks take the place of the request.
  Receive("1F 02 32 00 00 00");
  ASSERT_TRUE(game.OnOk);
  game.OnOk();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice(), (TNoticeShown{"身上金錢不足夠"_b5, 2000}));
  EXPECT_EQ(MemoText(*answer.Memo), "謝謝,歡迎再來."_b5);

  // No need to rest: a box until it is closed, then the thanks.
  game.Hide();
  // The memo still holds the thanks from the refusal above. It is emptied so that the next checks
  // can tell that the thanks come with the closing and not with the message.
  answer.ClearMemo();
  // The fee is read as a signed number, so FF FF FF FF is -1.
  Receive("1F 02 FF FF FF FF");
  EXPECT_TRUE(game.Visible);
  EXPECT_EQ(MemoText(*answer.Memo), "");
  game.Close();
  EXPECT_EQ(MemoText(*answer.Memo), "謝謝,歡迎再來."_b5);

  game.Hide();
  // This is -2: no box opens, yet the value is still kept in Fee.
  Receive("1F 02 FE FF FF FF");
  EXPECT_FALSE(game.Visible);
  EXPECT_EQ(inn.Fee, -2);
}

// Result 1 opens the answer window, while results 0 and 2 only fill its memo. The window is hidden
// again after result 1 so that the check for result 2 does not see it still open.
TEST_F(MoneyServicesTest, RestResults) {
  Receive("1F 01 00");
  EXPECT_EQ(MemoText(*answer.Memo), "客倌有空常來喔!"_b5);
  EXPECT_FALSE(answer.Visible);
  Receive("1F 01 01");
  EXPECT_EQ(MemoText(*answer.Memo), "你身上金錢不夠喔!"_b5);
  EXPECT_TRUE(answer.Visible);
  answer.Hide();
  Receive("1F 01 02");
  EXPECT_EQ(MemoText(*answer.Memo), "客倌精神飽滿,不需要休息"_b5);
  EXPECT_FALSE(answer.Visible);
  // A result without a text of its own empties the memo, so the line of the result before it does
  // not stay.
  Receive("1F 01 07");
  EXPECT_EQ(MemoText(*answer.Memo), "");
}

// The rest moves on only when RestStep is called: it notes the music and sets the countdown, waits
// for the fade, then waits for the clock, and finishes in two further steps.
TEST_F(MoneyServicesTest, TheRestRunsFiveSecondsOnTheClock) {
  // Sound is marked ready and a track is named so that the first step has music to remember.
  ScopedGlobal<uint8_t> sound{SoundReady, 1};
  ScopedGlobal<std::string> music{CurrentMusic, "sound\\town.wav"};
  Receive("1F 0A");
  // Resting tells whether a rest is under way. RestState cannot, since it is kIdle both during the
  // wait and after the end.
  EXPECT_EQ(answer.Resting, 1);
  EXPECT_EQ(ctrl.HoldDispatch, 6);
  answer.RestStep();
  EXPECT_EQ(answer.RestMusic, "sound\\town.wav");
  EXPECT_EQ(answer.Countdown, 5);
  // The fade's end is reported by hand here; the step after it begins the wait of five seconds.
  answer.FadeDone();
  answer.RestStep();
  EXPECT_EQ(answer.RestState, TINNAnsForm::kIdle);
  // One millisecond short of 5000 the rest still runs. The next millisecond brings kFinish, and
  // one more step clears Resting and HoldDispatch.
  h.clock.Advance(4999);
  answer.RestStep();
  EXPECT_EQ(answer.Resting, 1);
  h.clock.Advance(1);
  answer.RestStep();
  EXPECT_EQ(answer.RestState, TINNAnsForm::kFinish);
  answer.RestStep();
  EXPECT_EQ(answer.Resting, 0);
  EXPECT_EQ(ctrl.HoldDispatch, 0);
  EXPECT_EQ(answer.RestState, TINNAnsForm::kIdle);
}

TEST_F(MoneyServicesTest, AResetForgetsWaitingRequestsAndTheRest) {
  player.Money = 5000;
  player.BankMoney = 5000;
  account.Show();
  account.WithdrawEditor->SetText("10");
  h.ClickOn(*account.WithdrawButton);
  Receive("1F 0A");
  // A withdrawal without an answer and a running rest are both dropped here. The same click then
  // sends 10 again, which it could not do with WithdrawPending still set.
  ForgetMoneyRequests();
  EXPECT_FALSE(account.WithdrawPending);
  EXPECT_EQ(answer.Resting, 0);
  sent.clear();
  h.ClickOn(*account.WithdrawButton);
  EXPECT_EQ(sent, std::vector<std::string>{"1D 01 0A 00 00 00"});
}

// The message 1F 09 turns BlinkSecond off, and hiding the window puts both selections back to 0,
// so an old choice does not meet the player at the next opening.
TEST_F(MoneyServicesTest, TheKeeperWindowsFlags) {
  keeper.BlinkSecond = true;
  Receive("1F 09");
  EXPECT_FALSE(keeper.BlinkSecond);
  keeper.SelectedPet = 2;
  keeper.SelectedInn = 3;
  keeper.Hide();
  EXPECT_EQ(keeper.SelectedPet, 0);
  EXPECT_EQ(keeper.SelectedInn, 0);
}

// ---- the bank machine ----

TEST_F(MoneyServicesTest, DepositAndWithdrawalLimits) {
  struct TRow {
    int32_t money;
    uint32_t balance;
    const char* typed;
    bool deposit;
    std::string sent;
    std::string notice;
  };
  // Each limit is tried on the last amount that passes and on the next one. 399,999,000 + 1000 is
  // exactly 400,000,000 and goes out, and 1001 is refused. 99,998,999 + 1000 is 99,999,999 and
  // goes out, and 1001 is refused.
  const TRow rows[] = {
      {5000, 399'999'000, "1000", true, "1D 03 E8 03 00 00", ""},
      {5000, 399'999'000, "1001", true, "", "已超過ATM的存款上限四億"_b5},
      {500, 0, "1000", true, "", "金額不足"_b5},
      {500, 0, "", true, "", "金額不可為空白"_b5},
      {500, 0, "0", true, "", "金額不可為零"_b5},
      {99'998'999, 5000, "1000", false, "1D 04 E8 03 00 00", ""},
      {99'998'999, 5000, "1001", false, "", "已超過現金上限"_b5},
      {0, 999, "1000", false, "", "金額不足"_b5},
      // A balance past 2^31 is compared as unsigned.
      {0, 2'147'483'648u, "1000", false, "1D 04 E8 03 00 00", ""},
  };
  // Nothing is reset for a pending request, and no answer comes: two rows send a withdrawal, so
  // this window does not hold back a second one as the account does.
  for (const TRow& row : rows) {
    player.Money = row.money;
    player.AtmBalance = row.balance;
    // The old notices go first, so that LastNotice belongs to this row and not to an earlier one.
    notices.ClearLines();
    sent.clear();
    (row.deposit ? deposit.DepositEditor : deposit.WithdrawEditor)->SetText(row.typed);
    row.deposit ? deposit.Deposit() : deposit.Withdraw();
    EXPECT_EQ(sent,
              row.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.sent})
        << row.typed;
    if (!row.notice.empty()) EXPECT_EQ(LastNotice(), (TNoticeShown{row.notice, 1300})) << row.typed;
  }
}

// Confirm only checks and asks; the request leaves from the question's OK. It carries the player's
// id and then the amount: E8 03 00 00 is Ann, F4 01 00 00 is 500.
TEST_F(MoneyServicesTest, TransferAsksAndSendsToTheOnlinePlayer) {
  player.AtmBalance = 1000;
  transfer.Show();
  transfer.NameEditor->SetText("Ann");
  transfer.AmountEditor->SetText("500");
  transfer.Confirm();
  ASSERT_TRUE(ask.Visible);
  EXPECT_EQ(TATMTransferForm::QuestionText(500, "Ann"), "你要將金額500轉入Ann的帳戶中嗎?"_b5);
  ASSERT_TRUE(ask.OnOk);
  sent.clear();
  ask.OnOk();
  EXPECT_EQ(sent, std::vector<std::string>{"1D 05 E8 03 00 00 F4 01 00 00"});
  EXPECT_FALSE(transfer.Visible);

  // Bob is refused for not being online before the amount matters, for 500 is covered. Ann is then
  // refused on the amount alone, 1001 against a balance of 1000.
  transfer.Show();
  transfer.NameEditor->SetText("Bob");
  transfer.AmountEditor->SetText("500");
  transfer.Confirm();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"查無此人或對方不在線上，無法轉帳"_b5, 2000}));
  transfer.NameEditor->SetText("Ann");
  transfer.AmountEditor->SetText("1001");
  transfer.Confirm();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"金額不足"_b5, 1300}));
}

TEST_F(MoneyServicesTest, ThePickerListsFriendsAndMembersOnce) {
  friends.Friends.Append({.Id = kAnnId, .Name = "Ann"});
  friends.Friends.Append({.Id = kBobId, .Name = "Bob"});
  // The member list is filled from index 1, so a count of 4 takes in entry 4. The player's own
  // entry and the one with id 0 are left out, and Ann, who is also a friend, appears once.
  organ.OrgMemberCount = 4;
  organ.OrgMemberList[1].PlayerId = kOwnId;
  organ.OrgMemberList[1].Name = "Me";
  organ.OrgMemberList[2].PlayerId = kAnnId;
  organ.OrgMemberList[2].Name = "Ann";
  organ.OrgMemberList[3].PlayerId = 0;
  organ.OrgMemberList[3].Name = "Nobody";
  organ.OrgMemberList[4].PlayerId = 3000;
  organ.OrgMemberList[4].Name = "Cat";
  transfer.Show();
  picker.Show();
  EXPECT_EQ(picker.List->Items, (std::vector<std::string>{"Ann", "Bob", "Cat"}));
  // With the friends switched off Bob goes, but Ann stays because she is a member too.
  picker.ToggleSource(TATMSubForm::kFriends);
  EXPECT_EQ(picker.List->Items, (std::vector<std::string>{"Ann", "Cat"}));
  picker.ToggleSource(TATMSubForm::kMembers);
  EXPECT_TRUE(picker.List->Items.empty());
  // The friends alone are shown again, so the rows below are 0 for Ann and 1 for Bob.
  picker.ToggleSource(TATMSubForm::kFriends);

  // Bob is offline: the picker stays.
  picker.PickName(1);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"查無此人或對方不在線上，無法轉帳"_b5, 1500}));
  EXPECT_TRUE(picker.Visible);
  picker.PickName(0);
  EXPECT_FALSE(picker.Visible);
  EXPECT_EQ(transfer.NameEditor->Text, "Ann");
}

TEST_F(MoneyServicesTest, TheMachinesBalanceFollowsTheServer) {
  player.AtmBalance = 399'999'990;
  // 399,999,990 + 100 would pass 400,000,000, so the balance stops there, while the chat line
  // still gives the whole 100.
  Receive("1A 08 64 00 00 00 E8 03 00 00");
  EXPECT_EQ(player.AtmBalance, 400'000'000u);
  EXPECT_EQ(LastChat(), "已收到Ann轉入金額100"_b5);
  Receive("1A 09 E8 03 00 00 E8 03 00 00");
  EXPECT_EQ(player.AtmBalance, 399'999'000u);
  EXPECT_EQ(LastChat(), "已將金額1000轉入Ann帳戶中"_b5);
  // More than the balance would wrap it: nothing changes.
  Receive("1A 0A 0A 00 00 00");
  Receive("1A 09 0B 00 00 00 00 00 00 00");
  EXPECT_EQ(player.AtmBalance, 10u);
  // A negative amount would turn the one into the other: nothing changes.
  Receive("1A 08 FF FF FF FF 00 00 00 00");
  Receive("1A 09 FF FF FF FF 00 00 00 00");
  EXPECT_EQ(player.AtmBalance, 10u);
  // A balance that the server sets outright is not cut to the 400,000,000 that bounds an incoming
  // transfer.
  Receive("1A 0A 00 00 00 80");
  EXPECT_EQ(player.AtmBalance, 2'147'483'648u);
  Receive("1A 0B");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"對方已超過ATM的存款額度"_b5, 2000}));
  Receive("17 A5 01");
  EXPECT_TRUE(deposit.Visible);
  Receive("17 A5 02");
  EXPECT_TRUE(transfer.Visible);
}

TEST_F(MoneyServicesTest, CutMessagesChangeNothing) {
  // Both balances start at 5 and not at 0, so a handler that stored part of a number, or cleared
  // the balance, would be noticed.
  player.AtmBalance = 5;
  player.BankMoney = 5;
  for (const char* hex :
       {"1A 08 64 00 00", "1A 09 01", "1A 0A 00 00", "1D 01 01 00", "1F 01", "1F 02 00 00 00",
        "17 A5", "17 C8 E8 03", "17 C9 01 00 00 00", "17 CA 03 01 00 00 00 05", "17 CA"}) {
    EXPECT_EQ(Receive(hex), TDispatch::kShort) << hex;
  }
  EXPECT_EQ(player.AtmBalance, 5u);
  EXPECT_EQ(player.BankMoney, 5);
  EXPECT_FALSE(exchange.Visible);
  EXPECT_TRUE(Notices().empty());
}

// ---- the cash machine ----

TEST_F(MoneyServicesTest, TheFeeAndItsFreePlaces) {
  Receive("17 C8 E8 03 00 00");  // a rate of 1,000
  ASSERT_TRUE(exchange.Visible);
  exchange.PointsEditor->SetText("1");
  // The gold is worked out while drawing. One point at 1,000 is worth 1000, and the fee takes the
  // same, which leaves 0; Confirm then asks nothing although 100 points are owned.
  exchange.Draw();
  EXPECT_EQ(exchange.Gold, 0);
  EXPECT_TRUE(exchange.FeeShown);
  player.PointBalance = 100;
  exchange.Confirm();
  EXPECT_FALSE(ask.Visible);

  for (const uint16_t scene : {uint16_t{10005}, uint16_t{10080}}) {
    player.SceneId = scene;
    // No new message arrives after the change of scene; drawing again is enough to drop the fee.
    exchange.Draw();
    EXPECT_EQ(exchange.Gold, 1000) << scene;
    EXPECT_FALSE(exchange.FeeShown) << scene;
  }
  // A rate of 0 or less offers no exchange: the window closes, or stays closed.
  Receive("17 C8 00 00 00 00");
  EXPECT_FALSE(exchange.Visible);
  Receive("17 C8 FF FF FF FF");
  EXPECT_FALSE(exchange.Visible);
}

TEST_F(MoneyServicesTest, TheCashCapCutsThePointsThenAsks) {
  player.SceneId = 10005;
  // Up to 99,999,999 there is room for 9,999 gold, which is 9 whole points at 1,000 each. The 20
  // points typed are cut to 9, and Confirm goes on to ask about those.
  player.Money = 99'990'000;
  player.PointBalance = 100;
  Receive("17 C8 E8 03 00 00");
  exchange.PointsEditor->SetText("20");
  exchange.Confirm();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"已超過現金上限"_b5, 1300}));
  EXPECT_EQ(exchange.PointsEditor->Text, "9");
  EXPECT_EQ(exchange.Gold, 9000);
  ASSERT_TRUE(ask.Visible);
  EXPECT_EQ(exchange.QuestionText(false),
            "將扣除#R#B9/#R/#B點換取#R#B9000/#R/#B的金幣，請問是否確定?"_b5);
  sent.clear();
  ask.OnOk();
  // The request carries the points, 9, and not the gold.
  EXPECT_EQ(sent, std::vector<std::string>{"17 6D 09 00 00 00"});
  EXPECT_FALSE(exchange.Visible);
  EXPECT_EQ(exchange.PointsEditor->Text, "0");
}

TEST_F(MoneyServicesTest, ExchangeRequestsAndNotices) {
  player.SceneId = 10080;
  player.PointBalance = 3;
  Receive("17 C8 E8 03 00 00");
  exchange.PointsEditor->SetText("5");
  exchange.Confirm();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"擁有點數不足"_b5, 1000}));
  player.PointBalance = 5;
  sent.clear();
  // The editor still holds 5, which the raised balance now just covers.
  exchange.Confirm();
  ask.OnOk();
  EXPECT_EQ(sent, std::vector<std::string>{"17 6D 05 00 00 00"});

  // The first number, 10000, becomes the money carried; the second, 5000, is the amount named in
  // the chat line.
  Receive("17 C9 10 27 00 00 88 13 00 00");
  EXPECT_EQ(player.Money, 10000);
  EXPECT_EQ(LastChat(), "成功兌換金幣5000"_b5);
  // D0 07 00 00 is Bob's id. He is not in the world, so the notice starts without a name; with
  // Ann's id below it has hers.
  Receive("17 CA 02 D0 07 00 00");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"的提款機忙碌中，無法使用"_b5, 1000}));
  Receive("17 CA 02 E8 03 00 00");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"Ann的提款機忙碌中，無法使用"_b5, 1000}));
  Receive("17 CA 04 E8 03 00 00 40 42 0F 00");
  EXPECT_EQ(player.AtmBalance, 1'000'000u);
  Receive("17 CA 05 00 00 00 00");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"暫不開放"_b5, 1000}));

  sent.clear();
  ChooseBankMachineService(false);
  EXPECT_EQ(sent, std::vector<std::string>{"3E 3C"});
}

// The deposit window's balance past 2^31 drawn as the unsigned number (ten cells of the block
// font in the window's text colour), and the fee strip under the cash machine's editor only
// where the fee is taken.
TEST_F(MoneyServicesTest, TheBalanceAndTheFeeStripOnTheScreen) {
  // Plain pictures are added before the windows that show them, and each colour differs from the
  // one being counted, so the counts take in only the text or the strip.
  h.AddSolidPicture("Form_ATM_Deposit", TATMDepositForm::kWidth, TATMDepositForm::kHeight,
                    0x202020);
  h.AddSolidPicture("Form_Exchange", TExchange::kWidth, TExchange::kHeight, 0x202020);
  h.AddSolidPicture("Form_headling", 120, 13, 0xFF0000);
  constexpr uint16_t text = 2113;
  TATMDepositForm& shown = h.AddWindow<TATMDepositForm>();
  // The skin's text colour (the headless toolkit has no skin to give one).
  shown.TextColor = text;
  player.AtmBalance = 2'147'483'648u;
  player.Money = 7;
  shown.Show();
  h.Frame();
  // The window is expected in the middle of a screen of 800 by 600.
  const int32_t left = (800 - TATMDepositForm::kWidth) / 2;
  const int32_t top = (600 - TATMDepositForm::kHeight) / 2;
  // Each digit fills a cell of 8 by 15 pixels, and the area is eleven cells wide. Drawn as a
  // signed number the balance would have a minus sign as an eleventh cell, and the count would be
  // too high.
  EXPECT_EQ(h.CountPixels({left + 80, top + 70, left + 80 + 8 * 11, top + 86}, text), 10 * 8 * 15);
  EXPECT_EQ(h.CountPixels({left + 280, top + 70, left + 280 + 8 * 2, top + 86}, text), 8 * 15);
  shown.Hide();

  TExchange& machine = h.AddWindow<TExchange>();
  // The window is opened directly because the global Exchange still points to the fixture's own
  // machine.
  machine.RevOpen(1000);
  machine.PointsEditor->SetText("3");
  const int32_t x = (800 - TExchange::kWidth) / 2 + 57;
  const int32_t y = (600 - TExchange::kHeight) / 2 + 134;
  // The area reaches 4 pixels past the strip on each side. The picture is 120 wide, so a strip not
  // cut to 77 would give more than 77 * 13 red pixels.
  const TRect strip{x - 4, y - 4, x + 77 + 4, y + 13 + 4};
  const uint16_t red = testing_support::UIHarness::PixelOf(0xFF0000);
  h.ClearScreen();
  h.Frame();
  EXPECT_EQ(h.CountPixels(strip, red), 77 * 13);
  EXPECT_EQ(machine.Gold, 2000);
  player.SceneId = 10005;
  // Without clearing, red pixels left from the frame before could spoil the count of 0.
  h.ClearScreen();
  h.Frame();
  EXPECT_EQ(h.CountPixels(strip, red), 0);
  EXPECT_EQ(machine.Gold, 3000);
}

}  // namespace

}  // namespace money_services_test
