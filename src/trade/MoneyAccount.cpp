/*
 * Runs the bank account window and the inn's question, answer, rest and follower windows. Clicks
 * check the player's money and send requests; the handlers registered at the end pass the server's
 * answers to the windows. Bank requests share LastAmount and two pending flags, so one is under
 * way at a time. A rest is a state machine: StartRest arms it, and RestStep must then be called
 * repeatedly to take it through fade, countdown and finish. Closing a window by its button also
 * lets a waiting event go on.
 */
#include "trade/MoneyAccount.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "characters/DZ_Player.h"
#include "characters/INNManage.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PlayerMoney.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/MainChecks.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/SleepingPlayer.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "platform/display.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/HandlerNeeds.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/ui_display.h"

TMoneyAccountForm* MoneyAccountForm = nullptr;
TINNAskForm* INNAskForm = nullptr;
TINNAnsForm* INNAnsForm = nullptr;
TINNFNpcForm* INNFNpcForm = nullptr;

namespace {

constexpr uint32_t kAccountRefusalMs = 2000;
// The rest's screen transitions: the fade-out and the fade-in.
constexpr uint8_t kInnFadeOut = 1;
constexpr uint8_t kInnFadeIn = 2;
// The controller's receive hold while the player rests.
constexpr uint8_t kInnRestHold = 6;

void AccountLetsEventGoOn() {
  if (EventManage != nullptr) EventManage->RequestEventCheck();
}

// Both amount fields are built alike and start at "0", which TypedAmount reads as no amount, so a
// click without typing sends nothing.
TSe_Editor* AccountAmountEditor(TSe_GrBasic& owner, int32_t x) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(owner);
  editor->SetPosition(x, 102);
  editor->SetSize(80, 20);
  editor->SetCharFilter(TSe_Editor::kDigitsOnly);
  editor->SetMaxLength(7);
  editor->SetAlignment(TSe_Editor::kAlignLeft);
  editor->InputColor = TMoneyAccountForm::kPlainColour;
  editor->SetText("0");
  return editor;
}

// A right-aligned decimal field of `width` characters (wider numbers as they are).
std::string AccountRightAligned(int64_t value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Shared look of the inn's question and answer windows: centred on the frame and hidden until
// shown.
void InnFormSkin(TSe_Form& form, int32_t width, int32_t height) {
  form.SetVisible(false);
  form.SetPicture("form_module", (platform::kFrameWidth - width) / 2,
                  (platform::kFrameHeight - height) / 2, width, height, true, 0, 0, 200, 180);
  form.SetIcon("icon_inn", 0, 0, 32, 32);
}

TSe_Memo* InnFormMemo(TSe_Form& form) {
  auto* panel = TSe_GrBasic::Create<TSe_panel>(form);
  panel->SetPicture("panel10", 14, 40, 200, 66, true, 0, 0, 50, 50);
  auto* memo = TSe_GrBasic::Create<TSe_Memo>(*panel);
  // Inset by 4 pixels on each side of the 200 x 66 panel, which leaves 192 x 58 for the text.
  memo->SetBounds(4, 4, 192, 58);
  return memo;
}

}  // namespace

// ---- the money account ----

TMoneyAccountForm::TMoneyAccountForm() {
  Name = "TMoneyAccountForm";
  SetVisible(false);
  SetPicture("Form_BankMoney_1", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  TextColor = kPlainColour;
  WithdrawEditor = AccountAmountEditor(*this, 69);
  DepositEditor = AccountAmountEditor(*this, 270);
  WithdrawButton = MakePictureButton(
      *this, "Btn_ArrowR_5", 184, 96, 17, 17, [this] { WithdrawClick(); }, "領出"_b5);
  DepositButton = MakePictureButton(
      *this, "Btn_ArrowL_5", 185, 62, 17, 17, [this] { DepositClick(); }, "存入"_b5);
  // The editors' arrows are made hidden; they step the typed amount.
  const auto arrow = [this](const char* picture, int32_t x, int32_t y, TSe_Editor* editor,
                            bool up) {
    // The editor and the direction are captured by value, because the click comes long after the
    // constructor's locals are gone.
    TSe_FixedButton* b = MakePictureButton(*this, picture, x, y, 17, 10, [editor, up] {
      editor->SetText(up ? AmountUp(editor->Text) : AmountDown(editor->Text));
    });
    b->SetVisible(false);
  };
  arrow("arrow_up1", 39, 100, WithdrawEditor, true);
  arrow("arrow_dw1", 39, 112, WithdrawEditor, false);
  arrow("arrow_up1", 239, 100, DepositEditor, true);
  arrow("arrow_dw1", 239, 112, DepositEditor, false);
  CloseButton = MakePictureButton(
      *this, "Btn_Close_1", (kWidth - 56) / 2, kHeight - 47, 56, 20, [this] { CloseClick(); },
      "[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", 334, 24, 18, 18, [this] { CloseClick(); });
  // Fills both balance texts, so that they are never blank when drawn.
  UpdateAmounts();
}

TMoneyAccountForm::~TMoneyAccountForm() {
  if (MoneyAccountForm == this) MoneyAccountForm = nullptr;
}

// Returns 1 to kMostTyped, or 0 for anything else. The whole text must be a number, so "12a" and
// an empty text give 0. Parsing in 64 bits lets a number too big for 32 bits still be compared
// with the limit instead of being cut.
int32_t TMoneyAccountForm::TypedAmount(const std::string& text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return 0;
  return value >= 1 && value <= kMostTyped ? static_cast<int32_t>(value) : 0;
}

// Text that is no valid amount counts as 0 and steps to "1"; at kMostTyped the amount stays.
std::string TMoneyAccountForm::AmountUp(const std::string& text) {
  const int32_t v = TypedAmount(text);
  return std::to_string(v >= kMostTyped ? kMostTyped : v + 1);
}

// Stops at "0", so the field never turns negative.
std::string TMoneyAccountForm::AmountDown(const std::string& text) {
  const int32_t v = TypedAmount(text);
  return std::to_string(v > 0 ? v - 1 : 0);
}

void TMoneyAccountForm::Show() {
  UpdateAmounts();
  TSe_FixedForm::Show();
  // A safety lock over storing closes the window again (the check shows its own message).
  if (CheckTradeSafetyLock(kLockStore, true, 0)) Hide();
}

// The typed amounts are reset, but the pending flags stay: a request already sent still waits for
// its answer after the window closes.
void TMoneyAccountForm::Hide() {
  TSe_FixedForm::Hide();
  WithdrawEditor->SetText("0");
  DepositEditor->SetText("0");
}

// The event goes on from here and not from Hide, so hiding the window by other means, as the lock
// check in Show does, does not release it.
void TMoneyAccountForm::CloseClick() {
  Hide();
  AccountLetsEventGoOn();
}

// The texts are snapshots: a change in the player's money appears after the next call. A missing
// player shows as 0, padded with six spaces to the width of 7.
void TMoneyAccountForm::UpdateAmounts() {
  AccountText = AccountRightAligned(g_Player ? g_Player->BankMoney : 0, 7);
  CarriedText = AccountRightAligned(g_Player ? g_Player->Money : 0, 7);
}

void TMoneyAccountForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  // Plain colour is drawn without an outline; any other text colour gets one.
  style.Effect = TextColor == kPlainColour ? kFontPlain : kFontOutlined;
  DrawText(*back, at.X + 80, at.Y + 70, AccountText, style);
  DrawText(*back, at.X + 280, at.Y + 70, CarriedText, style);
}

void TMoneyAccountForm::WithdrawClick() {
  // Either pending request blocks both buttons, since a second click would overwrite the
  // LastAmount they share.
  if (g_Player == nullptr || WithdrawPending || DepositPending) return;
  if (g_Player->Money >= TPlayer::kMoneyCap) return;
  // Stored before sending, because the message builder reads the amount from this field.
  LastAmount = TypedAmount(WithdrawEditor->Text);
  if (LastAmount > g_Player->BankMoney)
    return SystemNotice("你(妳)戶頭裡沒有這麼多的錢，無法提領"_b5, kAccountRefusalMs);
  // An empty, unreadable or zero amount ends here without a notice.
  if (LastAmount <= 0) return;
  WithdrawPending = true;
  if (FConnect) FConnect->SedMessage(kBankMoneyMajor, 1, 0);
}

// The mirror of WithdrawClick: the typed amount is held against the carried money and the cap
// against the account, and the request goes out as sub-code 2.
void TMoneyAccountForm::DepositClick() {
  if (g_Player == nullptr || WithdrawPending || DepositPending) return;
  if (g_Player->BankMoney >= TPlayer::kBankMoneyCap) return;
  LastAmount = TypedAmount(DepositEditor->Text);
  if (LastAmount > g_Player->Money)
    return SystemNotice("你(妳)沒有這麼多的現金在身上，無法存放"_b5, kAccountRefusalMs);
  if (LastAmount <= 0) return;
  DepositPending = true;
  if (FConnect) FConnect->SedMessage(kBankMoneyMajor, 2, 0);
}

// ---- the inn question ----

std::string InnFeeQuestion(int32_t fee) {
  // A fee of 0 gets the "free" wording; any other is padded to six places, so 350 is written with
  // three spaces before it.
  const std::string head =
      fee == 0 ? std::string("你目前住宿免費"_b5)
               : "您休息需要 "_b5 + AccountRightAligned(fee, 6) + std::string("金"_b5);
  return head + ", " + std::string("要住宿嗎? "_b5);
}

TINNAskForm::TINNAskForm() {
  Name = "TINNAskForm";
  InnFormSkin(*this, kWidth, kHeight);
  Memo = InnFormMemo(*this);
  MakePictureButton(*this, "btn_YES", 46, 115, 56, 20, [this] { YesClick(); });
  MakePictureButton(*this, "btn_NO", 140, 115, 56, 20, [this] { ShowThanks(); });
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 30, 12, 18, 18, [this] { ShowThanks(); });
}

TINNAskForm::~TINNAskForm() {
  if (INNAskForm == this) INNAskForm = nullptr;
}

// The line is built from Fee, so the fee must be known before the window is shown.
void TINNAskForm::Show() {
  Memo->Clear(false);
  Memo->AddLine("您休息需要 "_b5 + AccountRightAligned(Fee, 6) + std::string("金"_b5));
  TSe_Form::Show();
}

// -1 means the player needs no rest: a message is shown and leads on to ShowThanks. Other negative
// fees are ignored. From 0 up the talk window asks the question, and its two answers run the same
// methods as this window's buttons.
void TINNAskForm::RevFee(int32_t fee) {
  // Kept before the question is asked, since YesClick compares the carried money with it.
  Fee = fee;
  if (fee == -1) {
    if (GameTalkMsgForm)
      GameTalkMsgForm->ShowMessageThen(
          "你沒有住宿的需要"_b5, 0, [this] { ShowThanks(); }, true, false);
    return;
  }
  if (fee < 0 || GameTalkMsgForm == nullptr) return;
  GameTalkMsgForm->ShowQuestion(
      InnFeeQuestion(fee), true, false, [this] { YesClick(); }, [this] { ShowThanks(); });
}

// Empties the answer window first, so an old reply can't be seen with the new one. With too little
// money the visit ends in ShowThanks; otherwise the request goes out and the event stays waiting,
// to be released by the answer or at the end of the rest.
void TINNAskForm::YesClick() {
  if (INNAnsForm) INNAnsForm->ClearMemo();
  // A missing player counts as carrying nothing, so just a free rest passes the test.
  const int64_t carried = g_Player ? g_Player->Money : 0;
  if (carried < Fee) {
    SystemNotice("身上金錢不足夠"_b5, kAccountRefusalMs);
    ShowThanks();
  } else if (FConnect) {
    FConnect->SedMessage(kInnMajor, 1, 0);
  }
  Hide();
}

// The farewell is written into the answer window's memo without showing that window; then the
// event goes on.
void TINNAskForm::ShowThanks() {
  if (INNAnsForm) {
    INNAnsForm->ClearMemo();
    INNAnsForm->AddLine("謝謝,歡迎再來."_b5);
  }
  AccountLetsEventGoOn();
  Hide();
}

// ---- the innkeeper's answer and the rest ----

TINNAnsForm::TINNAnsForm() {
  Name = "TINNAnsForm";
  InnFormSkin(*this, kWidth, kHeight);
  Memo = InnFormMemo(*this);
  Memo->AddLine("謝謝,歡迎再來."_b5);
  MakePictureButton(
      *this, "Btn_Close_1", (kWidth - 56) / 2, kHeight - 12 - 20, 56, 20, [this] { CloseClick(); },
      "[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 30, 12, 18, 18, [this] { CloseClick(); });
}

TINNAnsForm::~TINNAnsForm() {
  if (INNAnsForm == this) INNAnsForm = nullptr;
}

// Also the way on after result 1, where the shown window holds the event until it is closed.
void TINNAnsForm::CloseClick() {
  Hide();
  AccountLetsEventGoOn();
}

void TINNAnsForm::ClearMemo() {
  Memo->Clear(false);
}

void TINNAnsForm::AddLine(const std::string& text) {
  Memo->AddLine(text);
}

// The results differ in who releases the event. 0 leaves it waiting, 1 shows the window and leaves
// it to CloseClick, and 2 releases it at once. An unknown value just leaves the memo empty.
void TINNAnsForm::RevRestResult(uint8_t result) {
  ClearMemo();
  switch (result) {
    case 0:
      AddLine("客倌有空常來喔!"_b5);
      break;
    case 1:
      AddLine("你身上金錢不夠喔!"_b5);
      Show();
      break;
    case 2:
      AddLine("客倌精神飽滿,不需要休息"_b5);
      AccountLetsEventGoOn();
      break;
    default:
      break;
  }
}

// Only arms the rest; the fade, the music and the clock start with the next RestStep. The receive
// hold set here stays until the finish step takes it back.
void TINNAnsForm::StartRest() {
  RestState = kStart;
  Resting = 1;
  if (RestOverlay) RestOverlay->RestPhase = 0;
  if (FCtrl) FCtrl->HoldDispatch = kInnRestHold;
}

// Just marks the state; the next RestStep does the work.
void TINNAnsForm::FadeDone() {
  RestState = kFaded;
}

// Does one state's work per call. The normal path is kStart, kIdle, kFaded once the fade reports,
// kIdle again until the time is up, then kFinish.
void TINNAnsForm::RestStep() {
  switch (RestState) {
    case kStart:
      if (Form1) {
        Form1->StartTransition(kInnFadeOut);
        Form1->PendingStep = [this] { FadeDone(); };
      }
      RestState = kIdle;
      if (SoundReady) {
        // The current track is noted before the music is stopped and replaced, so that the finish
        // step can bring it back.
        RestMusic = CurrentMusic;
        StopMusic();
        PlayMusic(kRestMusic, false);
      }
      // The countdown already runs from here, so the rest also ends if the fade never reports
      // back.
      Countdown = kRestSeconds;
      CountStart = platform::GetClock().Now();
      break;
    case kFaded:
      RestState = kIdle;
      // The callback is dropped here and not in FadeDone, which is itself called from it.
      if (Form1) Form1->PendingStep = nullptr;
      // The length is set again but CountStart is not, so the time still counts from the start of
      // the fade-out.
      Countdown = kRestSeconds;
      break;
    case kIdle:
      // A Countdown of 0 means no rest is being timed, and the idle state then does nothing. The
      // seconds are widened before the multiplication: 5 becomes 5000 ms.
      if (Countdown != 0 && IsMsElapsed(uint32_t{Countdown} * 1000u, CountStart)) {
        CountStart = platform::GetClock().Now();
        Countdown = 0;
        RestState = kFinish;
      }
      break;
    case kFinish:
      if (SoundReady) {
        StopMusic();
        // If no track was noted at the start, the rest ends in silence.
        if (!RestMusic.empty()) PlayMusic(RestMusic, false);
      }
      RestState = kIdle;
      if (Form1) Form1->StartTransition(kInnFadeIn);
      // The event is released only if one is busy and the player's TeamRole is 0 or 1; other roles
      // finish the rest without it.
      if (EventManage != nullptr && EventManage->EventBusy != 0 && g_Player &&
          g_Player->TeamRole <= 1)
        AccountLetsEventGoOn();
      // Cleared before the check after the switch, which therefore no longer applies, and together
      // with the receive hold, so messages flow again once the rest is over.
      Resting = 0;
      if (FCtrl) FCtrl->HoldDispatch = 0;
      break;
    default:
      break;
  }
  // While the rest runs, every state but the finish goes back to counting after the step.
  if (Resting != 0 && RestState != kFinish) RestState = kIdle;
}

// ---- the follower storage window ----

TINNFNpcForm::TINNFNpcForm() {
  Name = "TINNFNpcForm";
  SetVisible(false);
  SetPicture("form_INN_FNpc", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  // The move buttons have no action of their own.
  MakePictureButton(*this, "btn_Bank_Gold_L", 196, 93, 27, 22, nullptr, "存入"_b5);
  MakePictureButton(*this, "btn_Bank_Gold_R", 197, 160, 27, 22, nullptr, "領出"_b5);
  MakePictureButton(
      *this, "Btn_Close_1", (kWidth - 56) / 2, kHeight - 32, 56, 20,
      [this] {
        Hide();
        AccountLetsEventGoOn();
      },
      "[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 30, 12, 18, 18, [this] {
    Hide();
    AccountLetsEventGoOn();
  });
}

TINNFNpcForm::~TINNFNpcForm() {
  if (INNFNpcForm == this) INNFNpcForm = nullptr;
}

// The remembered pet slot is reset before the window appears, so a choice from an earlier visit
// doesn't carry over.
void TINNFNpcForm::Show() {
  if (INNManage) INNManage->LastPetSlot = 0;
  TSe_FixedForm::Show();
}

// Both selections are dropped on every way of closing, so the window reopens with nothing chosen.
void TINNFNpcForm::Hide() {
  TSe_FixedForm::Hide();
  SelectedPet = 0;
  SelectedInn = 0;
}

// ---- messages ----

void InstallMoneyAccountMessages(TFConnect& connect) {
  // Withdrawal (1) and deposit (2) carry the same single field, so one builder serves both; the
  // sub-code alone tells them apart. Without a window or a positive amount it writes nothing and
  // returns false.
  for (const uint8_t sub : {uint8_t{1}, uint8_t{2}}) {
    connect.RegisterBuilder(kBankMoneyMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      if (MoneyAccountForm == nullptr || MoneyAccountForm->LastAmount <= 0) return false;
      m.Long(MoneyAccountForm->LastAmount);
      return true;
    });
  }
  // Agreeing to the rest needs no fields: the message itself is the yes.
  connect.RegisterBuilder(kInnMajor, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterHandler(kBankMoneyMajor, 5,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, MoneyAccountForm, "money account window"))
                              MoneyAccountForm->Show();
                          }));
  // Sub-codes 7 and 8 end the wait for a withdrawal and a deposit. They free the buttons and
  // nothing more; the balance texts change through UpdateAmounts.
  connect.RegisterHandler(kBankMoneyMajor, 7,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, MoneyAccountForm, "money account window"))
                              MoneyAccountForm->WithdrawPending = false;
                          }));
  connect.RegisterHandler(kBankMoneyMajor, 8,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, MoneyAccountForm, "money account window"))
                              MoneyAccountForm->DepositPending = false;
                          }));
  connect.RegisterHandler(
      kInnMajor, 1, Decoded<TByteField>([](const TMessageContext& context, const TByteField& r) {
        if (Need(context, INNAnsForm, "inn answer window")) INNAnsForm->RevRestResult(r.Value);
      }));
  // The fee arrives before the player has agreed to anything; RevFee turns it into the question.
  connect.RegisterHandler(
      kInnMajor, 2, Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
        if (Need(context, INNAskForm, "inn question window")) INNAskForm->RevFee(f.Value);
      }));
  connect.RegisterHandler(kInnMajor, 9,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, INNFNpcForm, "inn window"))
                              INNFNpcForm->BlinkSecond = false;
                          }));
  // The rest starts on this message, not on the result in sub-code 1, so the two can be handled
  // apart.
  connect.RegisterHandler(kInnMajor, 10,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, INNAnsForm, "inn answer window"))
                              INNAnsForm->StartRest();
                          }));
}
