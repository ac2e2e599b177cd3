/*
 * Runs the cash machine's windows: deposit and withdrawal, transfer with its recipient picker, and
 * the exchange of points for gold. A window checks the typed amount against the player's figures
 * and sends a request whose builder, registered in InstallBankMachineMessages, takes the amount
 * from the window. The windows never change the balances themselves; the handlers do that when the
 * server's messages arrive. Transfer and exchange first ask a question and send from its callback.
 * ChooseBankMachineService is the entry point: an owner gets a list of services, anyone else goes
 * straight to the exchange request.
 */
#include "trade/BankMachine.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/SceneMessages.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "platform/display.h"
#include "quests/BK_EventManage.h"
#include "shell/HandlerNeeds.h"
#include "social/AC_ICQ.h"
#include "social/AC_ICQList.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

// Handlers, builders and the other windows reach these through null tests. As the destructors
// compare with `this`, an old window that dies does not clear the pointer to its successor.
TATMDepositForm* ATMDepositForm = nullptr;
TATMTransferForm* ATMTransferForm = nullptr;
TATMSubForm* ATMSubForm = nullptr;
TExchange* Exchange = nullptr;

namespace {

constexpr uint32_t kAtmRefusalMs = 1300;
constexpr uint32_t kAtmNotOnlineMs = 2000;
constexpr uint32_t kAtmPickMs = 1500;
constexpr uint32_t kExchangeNoticeMs = 1000;
constexpr uint16_t kAtmEditorColour = 2113;
constexpr uint8_t kExchangeMajor = 23;
constexpr uint8_t kExchangeSub = 109;
constexpr uint8_t kCashMachineSub = 60;
// Beside the free-for-all scene, the scene where the cash machine takes no fee.
constexpr uint16_t kFeeFreeSceneB = 10080;
// A plain chat line: the text alone.
constexpr int32_t kAtmChatSpeaker = 10;
constexpr uint8_t kAtmChatColour = 255;

void AtmChatLine(const std::string& text) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(kAtmChatSpeaker, text, 0, kAtmChatColour);
}

// The name of an online player, empty for id 0 or a player not in the world list.
std::string AtmOnlineName(int32_t id) {
  if (id == 0 || WHumManage == nullptr) return {};
  const TWorldPlayer* p = WHumManage->FindById(id);
  return p ? p->Name : std::string();
}

// World list places count from 1, so 0 or less means not found, and the upper test keeps the index
// within the list. The result belongs to WHumManage and should not be kept, as the player may
// leave.
const TWorldPlayer* AtmOnlineByName(const std::string& name) {
  if (WHumManage == nullptr || name.empty()) return nullptr;
  const int index = WHumManage->IndexOfName(name, false);
  if (index <= 0 || index > kWorldPlayers) return nullptr;
  return WHumManage->WorldPlayers[static_cast<size_t>(index)].get();
}

// The field starts at "0" and not empty; a blank field is treated as a separate case by
// AtmTypedWhole.
TSe_Editor* AtmDigitsEditor(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, int32_t digits) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(owner);
  editor->SetPosition(x, y);
  editor->SetSize(w, 20);
  editor->SetCharFilter(TSe_Editor::kDigitsOnly);
  editor->SetMaxLength(digits);
  editor->SetAlignment(TSe_Editor::kAlignLeft);
  editor->InputColor = kAtmEditorColour;
  editor->SetText("0");
  return editor;
}

// The editors take digits only; anything else (pasted text, more digits than the window
// allows) reads as no amount.
std::optional<int64_t> AtmTypedWhole(const std::string& text) {
  // There are three results. Blank text gives nullopt, which callers can answer with a notice;
  // text that is no number or lies outside 0..INT32_MAX gives -1; anything else is the amount. So
  // " 250 " gives 250, while "12a" and "3000000000" give -1. A result of 0 or more can be cast to
  // int32_t without loss.
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (t.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (error != std::errc{} || end != t.data() + t.size() || value < 0 || value > INT32_MAX)
    return int64_t{-1};
  return value;
}

void AtmCentredFixed(TSe_FixedForm& form, const char* picture, int32_t w, int32_t h) {
  form.SetVisible(false);
  form.SetPicture(picture, (platform::kFrameWidth - w) / 2, (platform::kFrameHeight - h) / 2, w, h,
                  false, 0, 0, 0, 0);
}

void AtmDrawNumber(const TSe_GrBasic& form, int32_t x, int32_t y, const std::string& text,
                   uint16_t colour) {
  // x and y are offsets within the form; without a surface to draw on, nothing is drawn.
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint at = form.GetScreenPos();
  TTextStyle style;
  style.Foreground = colour;
  DrawText(*back, at.X + x, at.Y + y, text, style);
}

void AtmEventCheck() {
  if (EventManage != nullptr) EventManage->RequestEventCheck();
}

}  // namespace

// ---- the deposit window ----

TATMDepositForm::TATMDepositForm() {
  Name = "TATMDepositForm";
  AtmCentredFixed(*this, "Form_ATM_Deposit", kWidth, kHeight);
  TextColor = kAtmEditorColour;
  // The left side belongs to the bank balance and the right side to the cash, as Draw prints them
  // above the fields. Withdrawals are typed on the left, deposits on the right, each with seven
  // digits, so one move is at most 9,999,999.
  WithdrawEditor = AtmDigitsEditor(*this, 69, 102, 80, 7);
  DepositEditor = AtmDigitsEditor(*this, 270, 102, 80, 7);
  MakePictureButton(*this, "Btn_Close_S_1", 334, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(
      *this, "btn_close_1", (kWidth - 56) / 2, kHeight - 32, 56, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(
      *this, "Btn_ArrowR_5", 184, 96, 17, 17, [this] { Withdraw(); }, "領出"_b5);
  MakePictureButton(
      *this, "Btn_ArrowL_5", 185, 62, 17, 17, [this] { Deposit(); }, "存入"_b5);
}

TATMDepositForm::~TATMDepositForm() {
  if (ATMDepositForm == this) ATMDepositForm = nullptr;
}

// Both fields go back to 0, so an amount from an earlier visit cannot be sent by a single click.
void TATMDepositForm::Show() {
  TSe_FixedForm::Show();
  WithdrawEditor->SetText("0");
  DepositEditor->SetText("0");
}

// The event check sits in Hide, so it is asked for on every way of closing, including the calls in
// ChooseBankMachineService and BankMachineServiceChosen, even when the window was already hidden.
void TATMDepositForm::Hide() {
  TSe_FixedForm::Hide();
  AtmEventCheck();
}

void TATMDepositForm::Draw() {
  TSe_FixedForm::Draw();
  if (g_Player == nullptr) return;
  AtmDrawNumber(*this, 80, 70, std::to_string(g_Player->AtmBalance), TextColor);
  AtmDrawNumber(*this, 280, 70, std::to_string(g_Player->Money), TextColor);
}

// Checks run from the text to the balances, and the first failure ends the call. Blank, zero, too
// little cash and a full account give a notice; unreadable text returns silently. Money and
// AtmBalance stay as they are until the server answers.
void TATMDepositForm::Deposit() {
  if (g_Player == nullptr) return;
  const std::optional<int64_t> typed = AtmTypedWhole(DepositEditor->Text);
  if (!typed) return SystemNotice("金額不可為空白"_b5, kAtmRefusalMs);
  if (*typed < 0) return;
  // The builder for sub-codes 3 and 4 sends this field, so it must be set before SedMessage. A
  // refused amount stays in it, but no request is made then.
  PendingAmount = static_cast<int32_t>(*typed);
  if (PendingAmount == 0) return SystemNotice("金額不可為零"_b5, kAtmRefusalMs);
  if (int64_t{g_Player->Money} - PendingAmount < 0)
    return SystemNotice("金額不足"_b5, kAtmRefusalMs);
  // The sum is made in 64 bits because the balance is unsigned and the amount signed. Reaching the
  // cap exactly is allowed; one more is refused.
  if (int64_t{g_Player->AtmBalance} + PendingAmount > kAtmBalanceCap)
    return SystemNotice("已超過ATM的存款上限四億"_b5, kAtmRefusalMs);
  if (FConnect) FConnect->SedMessage(kBankMoneyMajor, 3, 0);
}

// The mirror of Deposit: the amount must be covered by the bank balance, and the cash must not
// pass its own cap. The sub-code 4 is what makes it a withdrawal.
void TATMDepositForm::Withdraw() {
  if (g_Player == nullptr) return;
  const std::optional<int64_t> typed = AtmTypedWhole(WithdrawEditor->Text);
  if (!typed) return SystemNotice("金額不可為空白"_b5, kAtmRefusalMs);
  if (*typed < 0) return;
  PendingAmount = static_cast<int32_t>(*typed);
  if (PendingAmount == 0) return SystemNotice("金額不可為零"_b5, kAtmRefusalMs);
  if (int64_t{g_Player->AtmBalance} < PendingAmount)
    return SystemNotice("金額不足"_b5, kAtmRefusalMs);
  if (int64_t{g_Player->Money} + PendingAmount > TPlayer::kMoneyCap)
    return SystemNotice("已超過現金上限"_b5, kAtmRefusalMs);
  if (FConnect) FConnect->SedMessage(kBankMoneyMajor, 4, 0);
}

// ---- the transfer window ----

TATMTransferForm::TATMTransferForm() {
  Name = "TATMTransferForm";
  AtmCentredFixed(*this, "Form_ATM_Transfer", kWidth, kHeight);
  TextColor = kAtmEditorColour;
  MakePictureButton(*this, "Btn_Close_S_1", kWidth - 30, 12, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Cancel_1", 126, kHeight - 36, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_List", 170, 88, 20, 20, [] {
    if (ATMSubForm) ATMSubForm->Show();
  });
  MakePictureButton(*this, "btn_ok_1", 50, kHeight - 36, 56, 20, [this] { Confirm(); });
  NameEditor = TSe_GrBasic::Create<TSe_Editor>(*this);
  NameEditor->SetPicture("Panel26", 40, 88, 126, 20, false, 0, 0, 0, 0);
  NameEditor->SetMaxLength(14);
  NameEditor->InputColor = kAtmEditorColour;
  // Nine digits allow up to 999,999,999, which still fits the 32-bit amount of the payload.
  AmountEditor = AtmDigitsEditor(*this, 40, 140, 126, 9);
}

TATMTransferForm::~TATMTransferForm() {
  if (ATMTransferForm == this) ATMTransferForm = nullptr;
}

void TATMTransferForm::Show() {
  TSe_FixedForm::Show();
  NameEditor->SetText("");
  AmountEditor->SetText("0");
}

void TATMTransferForm::Hide() {
  TSe_FixedForm::Hide();
  AtmEventCheck();
  // The picker serves only this window, since it writes into NameEditor, so it is closed along
  // with it.
  if (ATMSubForm) ATMSubForm->Hide();
}

void TATMTransferForm::Draw() {
  TSe_FixedForm::Draw();
  if (g_Player) AtmDrawNumber(*this, 60, 56, std::to_string(g_Player->AtmBalance), TextColor);
}

std::string TATMTransferForm::QuestionText(int32_t amount, const std::string& name) {
  return "你要將金額"_b5 + std::to_string(amount) + std::string("轉入"_b5) + name +
         std::string("的帳戶中嗎?"_b5);
}

// Checks the amount, finds the receiver among the online players and prepares the message, then
// asks. Nothing is sent here: only the callback of the question calls SendTransfer, and without
// AskTalkMsgForm the transfer ends at this point.
void TATMTransferForm::Confirm() {
  if (g_Player == nullptr) return;
  const std::optional<int64_t> typed = AtmTypedWhole(AmountEditor->Text);
  if (!typed) return SystemNotice("金額不可為空白"_b5, kAtmRefusalMs);
  if (*typed < 0) return;
  if (*typed == 0) return SystemNotice("金額不可為零"_b5, kAtmRefusalMs);
  PendingAmount = static_cast<int32_t>(*typed);
  if (int64_t{g_Player->AtmBalance} < PendingAmount)
    return SystemNotice("金額不足"_b5, kAtmRefusalMs);
  const TWorldPlayer* receiver = AtmOnlineByName(NameEditor->Text);
  if (receiver == nullptr)
    return SystemNotice("查無此人或對方不在線上，無法轉帳"_b5, kAtmNotOnlineMs);
  // Receiver id and amount are fixed now, so editing the fields while the question is open cannot
  // change what was agreed to. Two 32-bit numbers make the 8 bytes the builder insists on.
  TMessageWriter payload;
  payload.Long(receiver->Id).Long(PendingAmount);
  PendingPayload = payload.Take();
  if (AskTalkMsgForm)
    AskTalkMsgForm->ShowQuestion(
        QuestionText(PendingAmount, receiver->Name), true, false, [this] { SendTransfer(); },
        nullptr);
}

void TATMTransferForm::SendTransfer() {
  if (FConnect) FConnect->SedMessage(kBankMoneyMajor, 5, 0);
  Hide();
}

// ---- the recipient picker ----

TATMSubForm::TATMSubForm() {
  Name = "TATMSubForm";
  AtmCentredFixed(*this, "Form_ATM_List", kWidth, kHeight);
  // Both boxes are built with the checked picture, so it must agree with the starting values of
  // FriendsOn and MembersOn; ToggleSource changes flag and picture together.
  FriendsCheck =
      MakePictureButton(*this, "btn_Check_1", 30, 42, 16, 16, [this] { ToggleSource(kFriends); });
  MembersCheck =
      MakePictureButton(*this, "btn_Check_1", 120, 42, 16, 16, [this] { ToggleSource(kMembers); });
  auto* bar = TSe_GrBasic::Create<TSe_ScrollButton>(*this);
  bar->SetPicture("Rail_H5", 196, 80, 12, 200, false, 0, 0, 0, 0);
  bar->SetThumbPicture("bar_H4", 0, 0, 12, 20);
  List = TSe_GrBasic::Create<TSe_SelectText>(*this);
  List->Name = "TransferList";
  // Eight rows of 26 pixels. The height and SetRowHeight must change together, or a row is cut at
  // the bottom edge.
  List->SetBounds(20, 70, 170, 26 * 8);
  List->SetRowHeight(26);
  List->SetScrollBar(bar);
  List->OnDblClick = [this](int32_t row) { PickName(row); };
  MakePictureButton(*this, "Btn_ArrowUp_1", 196, 64, 12, 12, [this] { List->LineUp(); });
  MakePictureButton(*this, "Btn_ArrowDn_1", 196, 284, 12, 12, [this] { List->LineDown(); });
  MakePictureButton(
      *this, "Btn_Close_s_1", kWidth - 30, 12, 18, 18, [this] { Hide(); }, "[ESC]");
}

TATMSubForm::~TATMSubForm() {
  if (ATMSubForm == this) ATMSubForm = nullptr;
}

// The names are collected anew at every opening, so changes to the friends or the guild since the
// last time are seen.
void TATMSubForm::Show() {
  TSe_FixedForm::Show();
  FillNames();
}

void TATMSubForm::FillNames() {
  List->Clear();
  const auto add = [this](const std::string& name) {
    // Skips blank names and ones already listed, so a friend who is also a guild member appears
    // once, at the friend's place.
    if (!name.empty() && List->IndexOf(name) < 0) List->AddItem(name, "", "");
  };
  if (FriendsOn && FriendsWindow) {
    const TFriendTable& friends = FriendsWindow->Friends;
    // The table is used from entry 1. Both limits are needed: the count tells how many entries are
    // filled, and kMaxFriends keeps a larger count from reading past the table.
    for (int i = 1; i <= friends.FriendCount && i <= kMaxFriends; ++i)
      add(friends.FriendList[static_cast<size_t>(i)].Name);
  }
  if (MembersOn && CY_OrganManage) {
    const TCY_OrganManage& organ = *CY_OrganManage;
    const int32_t own = g_Player ? g_Player->Id : 0;
    for (int i = 1; i <= organ.OrgMemberCount && i <= kOrgMemberEntries; ++i) {
      const TOrgMemberRec& m = organ.OrgMemberList[static_cast<size_t>(i)];
      // Leaves out empty entries and the player's own. Offline members stay in the list; PickName
      // refuses them.
      if (m.PlayerId == 0 || m.PlayerId == own) continue;
      add(m.Name);
    }
  }
}

// A tag other than kFriends is taken as the members box. The whole list is rebuilt afterwards,
// which also brings back names that were hidden as duplicates of the source just turned off.
void TATMSubForm::ToggleSource(int tag) {
  bool& on = tag == kFriends ? FriendsOn : MembersOn;
  TSe_FixedButton* check = tag == kFriends ? FriendsCheck : MembersCheck;
  on = !on;
  check->SetPicture(on ? "btn_Check_1" : "btn_UnCheck_1", check->Left, check->Top, 16, 16, false, 0,
                    0, 0, 0);
  FillNames();
}

void TATMSubForm::PickName(int32_t row) {
  if (row < 0 || row >= List->GetCount()) return;
  // The check happens at the pick because listed players may be offline. Confirm looks the name up
  // again, since the player can leave between the pick and the transfer.
  const std::string name = List->GetItem(row);
  if (AtmOnlineByName(name) == nullptr)
    return SystemNotice("查無此人或對方不在線上，無法轉帳"_b5, kAtmPickMs);
  if (ATMTransferForm) ATMTransferForm->NameEditor->SetText(name);
  Hide();
}

// ---- the cash machine ----

TExchange::TExchange() {
  Name = "TExchange";
  AtmCentredFixed(*this, "Form_Exchange", kWidth, kHeight);
  TextColor = kAtmEditorColour;
  PointsEditor = AtmDigitsEditor(*this, 60, 110, 70, 4);
  MakePictureButton(*this, "Btn_Close_S_1", kWidth - 28, 10, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_2", 104, kHeight - 34, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_ok_2", 30, kHeight - 34, 56, 20, [this] { Confirm(); });
  // The fee strip is a loose picture of the program folder.
  if (CachePicDB) {
    CachePicDB->LoadBmpFile("default\\", "Form_headling", true, 0);
    FeePic = CachePicDB->GetPicIndex("Form_headling");
    // A second attempt is made when the picture was not found. If that fails too, FeePic stays at
    // -1 and Draw leaves the strip out.
    if (FeePic == -1) {
      CachePicDB->LoadBmpFile("default\\", "Form_headling", true, 0);
      FeePic = CachePicDB->GetPicIndex("Form_headling");
    }
  }
}

TExchange::~TExchange() {
  if (Exchange == this) Exchange = nullptr;
}

// Emptying the field here means each closing, by button, by code or after a send, leaves no points
// for the next opening.
void TExchange::Hide() {
  TSe_FixedForm::Hide();
  PointsEditor->SetText("0");
}

void TExchange::RevOpen(int32_t rate) {
  Rate = rate;
  // Without a rate above 0 there is nothing to exchange (and the cap cut divides by it).
  if (rate > 0) {
    Show();
  } else {
    Hide();
  }
}

// The fee is waived without a player, in two scenes, and for the owner of the machine. Draw and
// Confirm both ask here, so the gold shown and the gold in the question follow the same rule.
bool TExchange::FeeApplies() const {
  if (g_Player == nullptr) return false;
  if (g_Player->SceneId == kFreeForAllScene || g_Player->SceneId == kFeeFreeSceneB) return false;
  return g_Player->Id != Ask(SceneNeighbours.UtensilOwnerId, int32_t{0});
}

// Multiplies in 64 bits, so a large rate cannot overflow. The fee is not held at 0: with a rate of
// 300 and a fee of 1000, 5 points give 500 but 3 points give -100, which Confirm refuses.
int64_t TExchange::GoldFor(int64_t points, bool withFee) const {
  if (points <= 0 || Rate <= 0) return 0;
  int64_t gold = points * Rate;
  if (withFee && gold != 0) gold -= kFee;
  return gold;
}

// Blank text gives -1 and unreadable text 0. Draw stops at -1 and leaves Gold as it was, while 0
// sets Gold to 0.
int32_t TExchange::TypedPoints() const {
  const std::optional<int64_t> typed = AtmTypedWhole(PointsEditor->Text);
  if (!typed) return -1;
  return *typed < 0 ? 0 : static_cast<int32_t>(*typed);
}

void TExchange::Draw() {
  TSe_FixedForm::Draw();
  AtmDrawNumber(*this, 80, 62, std::to_string(Rate), TextColor);
  // Set anew at each drawing, so it is true only while the strip belongs on the screen.
  FeeShown = false;
  const int32_t points = TypedPoints();
  if (points < 0) return;
  const bool fee = FeeApplies();
  Gold = GoldFor(points, fee);
  // Tests the gold before the fee, so the strip still shows when the fee uses up the whole sum,
  // but not when no points are typed.
  if (fee && GoldFor(points, false) != 0) {
    FeeShown = true;
    if (CachePicDB && FeePic >= 0) {
      const TPoint at = GetScreenPos();
      CachePicDB->DrawPicRect(FeePic, at.X + 57, at.Y + 134, TRect{0, 0, 77, 13}, true);
    }
  }
  AtmDrawNumber(*this, 80, 170, std::to_string(Gold), TextColor);
}

std::string TExchange::QuestionText(bool withFee) const {
  // Takes the points from the field and the amount from Gold, so Confirm must have settled both
  // before it calls this.
  std::string text = "將扣除#R#B"_b5 + PointsEditor->Text + "/#R/#B" + std::string("點換取"_b5) +
                     "#R#B" + std::to_string(Gold) + "/#R/#B" + std::string("的金幣"_b5);
  if (withFee) text += "#R#B" + std::string("(支付屋主手續費1000)"_b5) + "/#R/#B";
  return text + std::string("，請問是否確定?"_b5);
}

// Brings Gold up to date, cuts the points if the cash would pass its cap, checks the point balance
// and then asks. After a cut it goes on to the question with the smaller number already in the
// field.
void TExchange::Confirm() {
  if (g_Player == nullptr || Rate <= 0) return;
  const bool fee = FeeApplies();
  if (TypedPoints() >= 0) Gold = GoldFor(TypedPoints(), fee);
  if (int64_t{g_Player->Money} + Gold > TPlayer::kMoneyCap) {
    SystemNotice("已超過現金上限"_b5, kAtmRefusalMs);
    const int64_t room = std::max<int64_t>(0, int64_t{TPlayer::kMoneyCap} - g_Player->Money);
    // Whole points that still fit under the cap: with room for 1050 and a rate of 100 that is 10
    // points and 1000 gold. Room for less than one point gives 0, and the test below ends the
    // call.
    const int64_t points = room / Rate;
    PointsEditor->SetText(std::to_string(points));
    Gold = points * Rate;
  }
  // No points, or points that the fee eats whole, exchange nothing.
  if (Gold <= 0 || TypedPoints() < 0) return;
  const int32_t points = TypedPoints();
  if (int64_t{g_Player->PointBalance} - points < 0)
    return SystemNotice("擁有點數不足"_b5, kExchangeNoticeMs);
  if (AskTalkMsgForm)
    AskTalkMsgForm->ShowQuestion(
        QuestionText(fee), true, false, [this] { SendExchange(); }, [this] { CancelExchange(); });
}

void TExchange::SendExchange() {
  // Must come before the reset and Hide: the builder reads the points from the field and refuses
  // 0.
  if (FConnect) FConnect->SedMessage(kExchangeMajor, kExchangeSub, 0);
  PointsEditor->SetText("0");
  Hide();
}

void TExchange::CancelExchange() {
  PointsEditor->SetText("0");
  Hide();
}

// ---- the utensil's choice ----

void ChooseBankMachineService(bool owner) {
  if (!owner) {
    if (FConnect) FConnect->SedMessage(kHomeMajor, kCashMachineSub, 0);
    return;
  }
  if (ATMDepositForm) ATMDepositForm->Hide();
  if (ATMTransferForm) ATMTransferForm->Hide();
  if (Exchange) Exchange->Hide();
  if (GameTalkMsgForm == nullptr) return;
  // The callback receives the row number, so the order of these three texts must match the rows
  // tested in BankMachineServiceChosen.
  GameTalkMsgForm->ShowSelectList("請問要使用下列那一項功能?"_b5,
                                  "存提款"_b5 + "\r" + "轉帳"_b5 + "\r" + "兌換遊戲幣"_b5, true,
                                  false, BankMachineServiceChosen, {});
}

void BankMachineServiceChosen(int32_t row) {
  if (ATMDepositForm) ATMDepositForm->Hide();
  if (ATMTransferForm) ATMTransferForm->Hide();
  if (row == 0 && ATMDepositForm) ATMDepositForm->Show();
  if (row == 1 && ATMTransferForm) ATMTransferForm->Show();
  // Deposit and transfer open locally, but the exchange window needs a rate, so this only sends
  // the request; RevOpen shows the window when 23/200 brings a rate above 0.
  if (row == 2 && FConnect) FConnect->SedMessage(kHomeMajor, kCashMachineSub, 0);
}

// ---- messages ----

namespace {

struct TAtmTwoLongs {
  int32_t First = 0;
  int32_t Second = 0;
  void Read(TMessageView& m) {
    First = m.ReadLong();
    Second = m.ReadLong();
  }
};
struct TExchangeNotice {
  uint8_t Kind = 0;
  int32_t PlayerId = 0;
  int32_t Value = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    PlayerId = m.ReadLong();
    // Only kinds 3 and 4 carry a value. For the others it stays 0 and no further bytes are read.
    if (Kind == 3 || Kind == 4) Value = m.ReadLong();
  }
};

// For handlers that need only the decoded fields: it drops the message context and passes the rest
// to `apply`. Handlers that use Need must be registered with Decoded directly, as Need takes the
// context.
template <typename Fields, typename Apply>
TMessageHandler AtmOn(Apply apply) {
  return Decoded<Fields>(
      [apply = std::move(apply)](const TMessageContext&, const Fields& f) { apply(f); });
}

void RevExchangeNotice(const TExchangeNotice& n) {
  switch (n.Kind) {
    case 1:
      AtmChatLine("支付提款機手續費1000金"_b5);
      break;
    case 2:
      SystemNotice(AtmOnlineName(n.PlayerId) + std::string("的提款機忙碌中，無法使用"_b5),
                   kExchangeNoticeMs);
      break;
    case 3:
      // The value is the new cash total, not the fee, so it replaces Money. Kind 4 does the same
      // with the bank balance when the fee went there.
      if (g_Player) g_Player->SetMoney(n.Value);
      AtmChatLine("收到提款機手續費1000金"_b5);
      break;
    case 4:
      if (g_Player) g_Player->AtmBalance = static_cast<uint32_t>(n.Value);
      AtmChatLine("因為身上金額己達上限，將提款機的使用費1000轉帳至ATM"_b5);
      break;
    case 5:
      SystemNotice("暫不開放"_b5, kExchangeNoticeMs);
      break;
    default:
      break;
  }
}

}  // namespace

void InstallBankMachineMessages(TFConnect& connect) {
  for (const uint8_t sub : {uint8_t{3}, uint8_t{4}}) {
    connect.RegisterBuilder(kBankMoneyMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      // Deposit and withdrawal share this builder, since both leave their amount in PendingAmount
      // and differ only by sub-code.
      if (ATMDepositForm == nullptr || ATMDepositForm->PendingAmount <= 0) return false;
      m.Long(ATMDepositForm->PendingAmount);
      return true;
    });
  }
  connect.RegisterBuilder(kBankMoneyMajor, 5, [](TMessageWriter& m, uint8_t, int32_t) {
    // Any size but 8 means Confirm has not prepared a transfer, as an id and an amount take four
    // bytes each.
    if (ATMTransferForm == nullptr || ATMTransferForm->PendingPayload.size() != 8) return false;
    m.Bytes(ATMTransferForm->PendingPayload);
    return true;
  });
  connect.RegisterBuilder(kExchangeMajor, kExchangeSub, [](TMessageWriter& m, uint8_t, int32_t) {
    // Reads the field at the moment of building, which is why SendExchange resets it only after
    // the request.
    if (Exchange == nullptr || Exchange->TypedPoints() <= 0) return false;
    m.Long(Exchange->TypedPoints());
    return true;
  });
  // The request has no fields; returning true lets it go out with an empty body.
  connect.RegisterBuilder(kHomeMajor, kCashMachineSub,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });

  // 26/8: an incoming transfer or deposit; the sum is capped, never wrapped, and a negative
  // amount (which would take instead of add) changes nothing.
  connect.RegisterHandler(
      kMoneyMajor, 8,
      Decoded<TAtmTwoLongs>([](const TMessageContext& context, const TAtmTwoLongs& f) {
        if (!Need(context, g_Player, "player")) return;
        if (f.First < 0) return;
        // Widened before adding, so the sum is compared with the cap as it really is. First is the
        // amount to add here, whereas 26/10 brings the whole balance.
        const int64_t sum = int64_t{g_Player->AtmBalance} + f.First;
        g_Player->AtmBalance = static_cast<uint32_t>(std::min(sum, kAtmBalanceCap));
        const std::string name = AtmOnlineName(f.Second);
        // Id 0 or a player no longer in the world list gives no name; the balance has still
        // changed, but no chat line is written.
        if (!name.empty())
          AtmChatLine("已收到"_b5 + name + std::string("轉入金額"_b5) + std::to_string(f.First));
      }));
  // 26/9: an outgoing transfer or withdrawal; one that would take the balance below zero (it
  // is unsigned: it would wrap) or a negative amount changes nothing.
  connect.RegisterHandler(
      kMoneyMajor, 9,
      Decoded<TAtmTwoLongs>([](const TMessageContext& context, const TAtmTwoLongs& f) {
        if (!Need(context, g_Player, "player")) return;
        // The subtraction is done in signed 64 bits so that a shortfall shows as a negative
        // number: 500 less 800 is -300, and the balance stays 500.
        const int64_t rest = int64_t{g_Player->AtmBalance} - f.First;
        if (f.First < 0 || rest < 0) return;
        g_Player->AtmBalance = static_cast<uint32_t>(rest);
        const std::string name = AtmOnlineName(f.Second);
        if (!name.empty())
          AtmChatLine("已將金額"_b5 + std::to_string(f.First) + std::string("轉入"_b5) + name +
                      std::string("帳戶中"_b5));
      }));
  connect.RegisterHandler(
      kMoneyMajor, 10, Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
        if (Need(context, g_Player, "player"))
          g_Player->AtmBalance = static_cast<uint32_t>(f.Value);
      }));
  connect.RegisterHandler(kMoneyMajor, 11, AtmOn<TNoFields>([](const TNoFields&) {
                            SystemNotice("對方已超過ATM的存款額度"_b5, 2000);
                          }));
  connect.RegisterHandler(kExchangeMajor, 165, AtmOn<TByteField>([](const TByteField& f) {
                            // The server can open the windows itself: 1 is the deposit window, 2
                            // the transfer window, and other values do nothing.
                            if (f.Value == 1 && ATMDepositForm) ATMDepositForm->Show();
                            if (f.Value == 2 && ATMTransferForm) ATMTransferForm->Show();
                          }));
  connect.RegisterHandler(
      kExchangeMajor, 200,
      Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
        if (Need(context, Exchange, "exchange window")) Exchange->RevOpen(f.Value);
      }));
  connect.RegisterHandler(
      kExchangeMajor, 201,
      Decoded<TAtmTwoLongs>([](const TMessageContext& context, const TAtmTwoLongs& f) {
        // First is the new cash total and replaces Money; Second is used only as the figure in the
        // chat line, which is written even without a player.
        if (Need(context, g_Player, "player")) g_Player->SetMoney(f.First);
        AtmChatLine("成功兌換金幣"_b5 + std::to_string(f.Second));
      }));
  connect.RegisterHandler(kExchangeMajor, 202, AtmOn<TExchangeNotice>(RevExchangeNotice));
}
