/*
 * Runs the payment dialogue that five prize machines share, the two capsule machines, and the
 * window with the machine button, prize hints and lucky star. A click on the button calls Play,
 * which asks for payment until it is confirmed; a later Play sends the request. The reply reaches
 * RevResult, which sets Turning, and Animate, called from Draw, carries the play through the
 * handle turn and the capsule drop to the notice. PriceConfirmed on the start form and
 * PlayConfirmed, AskPayKind and PayKind on the machine link dialogue and play.
 */
#include "minigames/Capsule.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "characters/DZ_Player.h"
#include "graphics/LoadedPicture.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/DZ_ThingManage.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/ui_display.h"

TTrunEggForm* TrunEggForm = nullptr;

namespace {

constexpr uint32_t kEggPauseMs = 50;
constexpr uint32_t kEggHandleStepMs = 200;
constexpr uint32_t kEggCapsuleStepMs = 100;
// The two stalls are sleeps inside Animate, so drawing waits for them too.
constexpr uint32_t kEggHandleStallMs = 240;
constexpr uint32_t kEggCapsuleStallMs = 360;
constexpr int32_t kEggHandleSize = 125;
constexpr int32_t kEggCapsuleWidth = 193;
constexpr int32_t kEggCapsuleHeight = 116;
constexpr int32_t kEggDropSoundFrame = 10;
constexpr int32_t kEggLuckyStarSize = 53;
constexpr int32_t kEggLuckyStarHeight = 54;
constexpr double kEggLuckyStarFrameMs = 300;
constexpr int kEggEventFreeCells = 2;
constexpr uint8_t kEggLucky7Free = 7;
constexpr uint16_t kEggPrizeNameColour = 0xFFFF;
constexpr int32_t kEggNoticeMs = 1000;
constexpr int32_t kEggRefusalMs = 800;
constexpr const char* kEggMusic = "Sound\\BGM0019.wav";
constexpr const char* kEggResultSound = "sound\\wav9914.wav";
constexpr const char* kEggHandleDoneSound = "sound\\wav9913.wav";
constexpr const char* kEggDropSound = "sound\\wav9911.wav";

// Prizes 1 to 5 fill the right column from the bottom up, 6 to 10 the left one. These are the
// corners of the frames; the icons lie 6 pixels further in.
constexpr TPoint kEggCapsulePrizePos[kMachinePrizes] = {
    {440, 280}, {440, 230}, {440, 180}, {440, 130}, {440, 80},
    {160, 280}, {160, 230}, {160, 180}, {160, 130}, {160, 80},
};
// Here the prizes run from the top down, left column first, and the hint buttons take the points
// without an offset.
constexpr TPoint kEggSlotPrizePos[kMachinePrizes] = {
    {278, 112}, {278, 170}, {278, 222}, {278, 277}, {278, 332},
    {491, 112}, {491, 170}, {491, 222}, {491, 277}, {491, 332},
};

// The prices and question texts of the five machines.
struct TEggPrice {
  uint8_t Op;
  int32_t Points;
  int32_t Tokens;
  std::string_view PointsText;  // before the price
  std::string_view PointsTail;  // after the price's line
  std::string_view TokensText;  // before the token price
};

const TEggPrice& EggPriceOf(uint8_t op) {
  static const TEggPrice kPrices[] = {
      {kCapsuleOp, 20, 4, "轉蛋機1次需要點數"_b5, "確定要玩嗎？"_b5, "轉蛋機1次需要代幣"_b5},
      {kCapsule2Op, 20, 10, "轉蛋機2代1次需要點數"_b5, "確定要玩嗎？"_b5,
       "轉蛋機2代使用需要代幣"_b5},
      {kSlotOp, 5, 1, "吃角子老虎1次需要點數"_b5, "確定要玩嗎？"_b5, "吃角子老虎1次需要代幣"_b5},
      {kSlot2Op, 2, 0, "吃角子老虎1次需要點數"_b5, "請問是否繼續？"_b5, ""},
      {kSlot3Op, 10, 2, "爆擊石拉霸機1次需要點數"_b5, "確定要玩嗎？"_b5,
       "爆擊石拉霸機1次需要代幣"_b5},
  };
  for (const TEggPrice& p : kPrices)
    if (p.Op == op) return p;
  // An op without a row gets the first capsule machine's prices, so callers always have a valid
  // reference.
  return kPrices[0];
}

bool EggEventDoubles() {
  return g_Player && g_Player->MallRewardDouble;
}

bool EggLucky7On() {
  return g_Player && g_Player->Lucky7Active;
}

// Any kind but joy tokens maps to play tokens, so callers must rule out points first.
uint16_t EggTokenOf(uint8_t kind) {
  return kind == kPayJoyTokens ? kJoyToken : kPlayToken;
}

void EggShowExitButton(bool shown) {
  if (!CH_GameExplain || !CH_GameExplain->ExitButton) return;
  if (shown) {
    CH_GameExplain->ExitButton->SetVisible(true);
  } else {
    CH_GameExplain->ExitButton->SetVisible(false);
  }
}

std::string EggItemNameOf(int32_t itemId) {
  return PrizeItemName(itemId);
}

// The range is tested before the cast: 65537 would otherwise become 1 and pass for another item.
// Index 0 means that the id was not found.
bool EggKnownItem(int32_t itemId) {
  return FItem && itemId > 0 && itemId <= UINT16_MAX &&
         FItem->IndexOfId(static_cast<uint16_t>(itemId)) != 0;
}

// An unknown id yields a default record, so callers can read its name or icon without a test of
// their own.
TItemRecord EggItemRecordOf(int32_t itemId) {
  if (!EggKnownItem(itemId)) return TItemRecord{};
  return FItem->Record(FItem->IndexOfId(static_cast<uint16_t>(itemId)));
}

TTrunEggGame* EggRunningCapsule() {
  return dynamic_cast<TTrunEggGame*>(RunningEggMachine());
}

}  // namespace

bool IsEggWindowOp(uint8_t op) {
  return op == kCapsuleOp || op == kCapsule2Op || IsSlotOp(op);
}

bool IsSlotOp(uint8_t op) {
  return op == kSlotOp || op == kSlot2Op || op == kSlot3Op;
}

// Prizes count from 1 and the table from 0: prize 3 reads entry 2, the point 440, 180. Numbers
// outside 1 to 10 give 0, 0.
TPoint CapsulePrizePos(int prize) {
  if (prize < 1 || prize > kMachinePrizes) return TPoint{0, 0};
  return kEggCapsulePrizePos[prize - 1];
}

TPoint SlotPrizePos(int prize) {
  if (prize < 1 || prize > kMachinePrizes) return TPoint{0, 0};
  return kEggSlotPrizePos[prize - 1];
}

std::string MachineItemName(int32_t itemId) {
  return EggKnownItem(itemId) ? EggItemRecordOf(itemId).Name : std::string();
}

// The spinner tables are crossed: kSlotOp reads Spinner2 and kSlot2Op reads Spinner1. Unlisted ops
// fall back to the first capsule table.
TPrizeTable PrizeTableOf(uint8_t op) {
  switch (op) {
    case kCapsule2Op:
      return TPrizeTable::Capsule2;
    case kSlotOp:
      return TPrizeTable::Spinner2;
    case kSlot2Op:
      return TPrizeTable::Spinner1;
    case kSlot3Op:
      return TPrizeTable::Slot3;
    default:
      return TPrizeTable::Capsule1;
  }
}

// The bonus shown is twice the record's SubIndex: 3 reads as 6 points.
std::string GetInlayHint(int32_t itemId) {
  const TItemRecord r = EggItemRecordOf(itemId);
  return ": 鑲在裝備上可以增強裝備屬性"_b5 + CountText(2 * int{r.SubIndex}) + "點的能力"_b5;
}

// Gives a machine only when the manager's op is one of the five and the running object carries the
// same op; otherwise null, which callers must expect.
TEggMachine* RunningEggMachine() {
  if (!SportManage || !IsEggWindowOp(SportManage->Op())) return nullptr;
  auto* machine = dynamic_cast<TEggMachine*>(SportManage->Running());
  return machine && machine->MachineOp() == SportManage->Op() ? machine : nullptr;
}

// --- the payment dialogue the five machines share ---

TEggMachine::TEggMachine(uint8_t op) : op_(op) {}

void TEggMachine::TakeMachineWindow() {
  StopMusic();
  if (CH_GameExplain) {
    CH_GameExplain->GameOp = op_;
    CH_GameExplain->LayoutExitButton();
  }
  // One window serves all the machines, so its button, icons and hints have to be rebuilt for this
  // op.
  if (TrunEggForm) TrunEggForm->SetupForMachine(op_);
  if (MouseInfo) MouseInfo->SetCursorState(0);
}

// Reopens either window if it is found hidden while Shown is set, so hiding them for good requires
// clearing Shown first.
void TEggMachine::Update() {
  if (!Shown) return;
  if (CH_GameExplain && !CH_GameExplain->Visible) CH_GameExplain->Show();
  if (TrunEggForm && !TrunEggForm->Visible) TrunEggForm->Show();
}

// While the event doubles rewards a play needs two free cells, otherwise one. The notice is given
// here, so callers just stop on false.
bool TEggMachine::BagRuleHolds() {
  const int needed = EggEventDoubles() ? kEggEventFreeCells : 1;
  if (CountFreeBagSlots() >= needed) return true;
  SystemNotice("抱歉，你的物品欄已經滿了！"_b5, kEggNoticeMs);
  return false;
}

// The balance comes first, then the price. On a slot machine with Lucky7 active a further line
// gives the spins counted so far, such as 3/7; EggLucky7On has already tested g_Player for null.
std::string TEggMachine::PointsQuestion() const {
  const TEggPrice& p = EggPriceOf(op_);
  std::string text = "剩餘點數:"_b5 + CountText(Points) + "\r" + std::string(p.PointsText) +
                     CountText(p.Points) + "點"_b5 + "\r" + std::string(p.PointsTail);
  if (IsSlotOp(op_) && EggLucky7On()) {
    text += "\r" + std::string("Lucky7拉霸試手氣已累積次數"_b5) + "#R" +
            CountText(g_Player->Lucky7Count) + "/7" + "/#R" + "次"_b5;
  }
  return text;
}

std::string TEggMachine::TokensQuestion(uint16_t token) const {
  const TEggPrice& p = EggPriceOf(op_);
  return "剩餘代幣數:"_b5 + CountText(CountItem(token)) + "個"_b5 + "\r" +
         std::string(p.TokensText) + CountText(p.Tokens) + "個\r請問是否繼續？"_b5;
}

namespace {

TNotifyEvent EggConfirm() {
  return [] {
    if (TrunEggForm) TrunEggForm->ConfirmPlay();
  };
}

TNotifyEvent EggCancel() {
  return [] {
    if (TrunEggForm) TrunEggForm->CancelPlay();
  };
}

}  // namespace

// Takes one of three ways: with no token of either kind, the points question at once; with
// AskPayKind set, the list of payment kinds; otherwise the question for the kind chosen before. A
// single token is enough to get the list, since CheckPayment compares with the price only after
// the answer.
void TEggMachine::ChoosePayment() {
  const std::string choice =
      EggEventDoubles()
          ? std::string(
                "活動期間使用#R歡樂代幣、遊樂代幣/#R進行遊戲所獲得的數量，不會加倍喔。請選擇消費方式？"_b5)
          : std::string("請選擇消費方式？"_b5);
  const bool holdsTokens = CountItem(kPlayToken) > 0 || CountItem(kJoyToken) > 0;
  if (!holdsTokens) {
    PayKind = kPayPoints;
    // The exit button is hidden while the question is open; ConfirmPlay and CancelPlay both bring
    // it back.
    EggShowExitButton(false);
    if (!GameTalkMsgForm) return;
    GameTalkMsgForm->ShowQuestion(PointsQuestion(), false, false, EggConfirm(), EggCancel());
    return;
  }
  if (AskPayKind) {
    if (!GameTalkMsgForm) return;
    GameTalkMsgForm->SetModal(false);
    GameTalkMsgForm->SetSpeaker(static_cast<const THuman*>(g_Player), 0, 0);
    const uint8_t op = op_;
    GameTalkMsgForm->ShowSelectList(
        choice, "點數\r遊樂代幣\r歡樂代幣"_b5, false, false,
        [op](int32_t line) {
          // The player may have left or changed machines before answering, so the machine is
          // looked up again and its op compared with the one that asked.
          TEggMachine* machine = RunningEggMachine();
          if (machine && machine->MachineOp() == op) machine->PaymentChosen(line);
        },
        EggCancel());
    return;
  }
  EggShowExitButton(false);
  if (!Se_TalkMsgFormPlus) return;
  Se_TalkMsgFormPlus->SetModal(false);
  if (PayKind == kPayPlayTokens || PayKind == kPayJoyTokens) {
    Se_TalkMsgFormPlus->ShowQuestion(TokensQuestion(EggTokenOf(PayKind)), true, false, EggConfirm(),
                                     EggCancel());
    return;
  }
  PayKind = kPayPoints;
  Se_TalkMsgFormPlus->ShowQuestion(PointsQuestion(), false, false, EggConfirm(), EggCancel());
}

void TEggMachine::PaymentChosen(int line) {
  if (line < 0 || line > 2) return;
  PayKind = static_cast<uint8_t>(line + 1);
  EggShowExitButton(false);
  if (!Se_TalkMsgFormPlus) return;
  Se_TalkMsgFormPlus->SetModal(false);
  if (PayKind == kPayPoints) {
    Se_TalkMsgFormPlus->ShowQuestion(PointsQuestion(), false, false, EggConfirm(), EggCancel());
  } else {
    Se_TalkMsgFormPlus->ShowQuestion(TokensQuestion(EggTokenOf(PayKind)), true, false, EggConfirm(),
                                     EggCancel());
  }
}

// --- the capsule machine ---

TTrunEggGame::TTrunEggGame(uint8_t op) : TEggMachine(op) {
  const uint32_t now = platform::GetClock().GetTickCount();
  HandleTime = now;
  CapsuleTime = now;
  const bool second = op == kCapsule2Op;
  // The second machine has its own background and handle but shares the capsule and frame pictures
  // with the first.
  BackgroundPic = MachineJpgIndex(second ? "TrunEggBG2" : "TrunEggBG");
  HandlePic = LoadedPicIndex(second ? "TrunEggButton2" : "TrunEggButton");
  CapsulePic = LoadedPicIndex("TrunEggA");
  PrizeFramePic = LoadedPicIndex("TrunEggItemDB");
  platform::GetClock().Sleep(kEggPauseMs);
  TakeMachineWindow();
}

TTrunEggGame::~TTrunEggGame() = default;

void TTrunEggGame::Draw() {
  // The music starts with the first draw after the start action, since the constructor stops
  // whatever was playing. MusicOn keeps later draws from starting it again.
  if (Shown && !MusicOn) {
    PlayMusic(kEggMusic, false);
    MusicOn = true;
  }
  const TDrawTarget target = FrameTarget();
  FillMachineBlack(target);
  if (CachePicDB && BackgroundPic != -1)
    CachePicDB->DrawJpg(BackgroundPic, 100, 15, 0, true, target);
  const TPrizeTable table = PrizeTableOf(MachineOp());
  for (int i = 1; i <= kMachinePrizes; ++i) {
    const TPoint at = CapsulePrizePos(i);
    if (CachePicDB && PrizeFramePic != -1)
      CachePicDB->DrawPicToBuf(PrizeFramePic, at.X, at.Y, target);
    // The leading colons are needed: the member PrizeItem, which holds the id won, hides the
    // function of the same name.
    const int32_t id = ::PrizeItem(table, i).value_or(0);
    const int icon = EggKnownItem(id) ? FItem->GetIconIndex(static_cast<uint16_t>(id)) : -1;
    if (CachePicDB && icon != -1) CachePicDB->DrawPicToBuf(icon, at.X + 6, at.Y + 6, target);
  }
  Animate();
}

void TTrunEggGame::DrawPrizeNames() {
  const TDrawTarget target = FrameTarget();
  TTextStyle style;
  style.Foreground = kEggPrizeNameColour;
  style.Effect = kFontShadowed;
  const TPrizeTable table = PrizeTableOf(MachineOp());
  for (int i = 1; i <= kMachinePrizes; ++i) {
    const TPoint at = CapsulePrizePos(i);
    DrawText(target, at.X + 50, at.Y + 12, EggItemNameOf(::PrizeItem(table, i).value_or(0)), style);
  }
}

// Plays two phases in turn: Turning steps the handle pictures, then Dropping steps the capsule
// pictures. The frames advance by the clock and not by the number of draws, so a fast display does
// not speed them up.
void TTrunEggGame::Animate() {
  platform::Clock& clock = platform::GetClock();
  const TDrawTarget target = FrameTarget();
  TSe_FixedButton* button = TrunEggForm ? TrunEggForm->MachineButton : nullptr;
  if (Turning && !Dropping) {
    if (button) button->SetVisible(false);
    if (IsTickElapsed(kEggHandleStepMs, HandleTime)) {
      HandleTime = clock.GetTickCount();
      ++HandleFrame;
    }
    if (HandleFrame >= kHandleFrames) {
      if (button) button->SetVisible(true);
      // The handle is reset and the phases are switched before the stall. There is no return here,
      // so the same call goes on to the first capsule picture.
      HandleFrame = 0;
      Dropping = true;
      Turning = false;
      PlaySoundFile(kEggHandleDoneSound);
      clock.Sleep(kEggHandleStallMs);
    } else if (CachePicDB && HandlePic != -1) {
      // The pictures are stacked downwards: handle frame 2 is cut from y 250, at 125 pixels a
      // frame.
      const TRect source = Bounds(0, HandleFrame * kEggHandleSize, kEggHandleSize, kEggHandleSize);
      CachePicDB->DrawPicRectToBuf(HandlePic, 410, 382, source, target);
    }
  }
  if (!Dropping) return;
  if (IsTickElapsed(kEggCapsuleStepMs, CapsuleTime)) {
    CapsuleTime = clock.GetTickCount();
    ++CapsuleFrame;
  }
  // The prize is announced only after the last capsule picture. Clearing both phase flags then
  // lets Play accept a new request.
  if (CapsuleFrame > kCapsuleFrames) {
    if (ResultPending && !Announced) Announce(true);
    clock.Sleep(kEggCapsuleStallMs);
    CapsuleFrame = 0;
    Dropping = false;
    Turning = false;
    DropSoundPlayed = false;
    return;
  }
  if (CachePicDB && CapsulePic != -1) {
    const TRect source =
        Bounds(0, CapsuleFrame * kEggCapsuleHeight, kEggCapsuleWidth, kEggCapsuleHeight);
    CachePicDB->DrawPicRectToBuf(CapsulePic, 160, 421, source, target);
  }
  // One picture can stay up for several draws, so the flag keeps the sound from repeating until
  // the drop is over.
  if (CapsuleFrame == kEggDropSoundFrame && !DropSoundPlayed) {
    PlaySoundFile(kEggDropSound);
    DropSoundPlayed = true;
  }
}

// Clearing ResultPending and setting Announced here keeps Leave from giving the same notice a
// second time.
void TTrunEggGame::Announce(bool withCount) {
  const std::string name = EggItemNameOf(PrizeItem);
  const std::string count = withCount ? CountText(PrizeCount) + " 個 "_b5 : std::string();
  SystemNotice("得到 "_b5 + count + " [" + name + "]！"_b5, kEggNoticeMs);
  PlaySoundFile(kMachineEndSound);
  Announced = true;
  ResultPending = false;
}

// The first click usually ends in ChoosePayment, and the click after the confirmation sends the
// request. PriceConfirmed then stays set, so later clicks play on without a question until a
// payment check fails or the player cancels.
void TTrunEggGame::Play() {
  if (Turning || Dropping || RequestPending) return;
  if (!BagRuleHolds()) return;
  if (CH_GameStartForm && CH_GameStartForm->PriceConfirmed) {
    // Checks the balance again for a repeated play. If it no longer covers the price, ConfirmPlay
    // ends in CancelPlay, which clears PriceConfirmed, and the test below stops the play.
    if (TrunEggForm) TrunEggForm->ConfirmPlay();
    if (!CH_GameStartForm->PriceConfirmed) return;
  }
  const bool confirmed = CH_GameStartForm && CH_GameStartForm->PriceConfirmed;
  if (!PlayConfirmed && !confirmed) {
    ChoosePayment();
    return;
  }
  Announced = false;
  if (Turning || Dropping) return;
  // The message's content comes from the builder registered at the end, which adds PayKind.
  if (FConnect) FConnect->SedMessage(kPrizeMajor, MachineOp(), 0);
  PlayConfirmed = false;
  AskPayKind = false;
  // Blocks further clicks until RevResult has taken the answer, so that one play is not requested
  // twice.
  RequestPending = true;
}

// Kind 2 is the refusal for lack of points, kind 1 a prize; other kinds are ignored. The prize is
// stored at once but announced only when the animation ends, or by Leave if the player goes
// earlier.
void TTrunEggGame::RevResult(uint8_t kind, uint8_t index, uint8_t count) {
  if (kind == 2) {
    SystemNotice("點數不足，請補充！"_b5, kEggNoticeMs);
    Announced = true;
    RequestPending = false;
    return;
  }
  if (kind != 1) return;
  // The prize tables end at entry 10: a larger index names no prize and plays nothing.
  const auto item = ::PrizeItem(PrizeTableOf(MachineOp()), index);
  if (!item) return;
  ResultPending = true;
  if (!Turning && !Dropping) PlaySoundFile(kEggResultSound);
  Turning = true;
  // The turn begins with the third handle picture.
  HandleFrame = 2;
  PrizeItem = *item;
  PrizeCount = count;
  RequestPending = false;
  if (FConnect) FConnect->SedMessage(34, 1, 0);
}

// A prize whose capsule has not finished dropping is announced first, without its count, since no
// further draw will do it. The payment flags are then reset, so the next visit asks again.
void TTrunEggGame::Leave(uint8_t result) {
  if (!Announced && ResultPending) Announce(false);
  MusicOn = false;
  AskPayKind = true;
  PlayConfirmed = false;
  platform::GetClock().Sleep(kEggPauseMs);
  StopMusic();
  if (SportManage) SportManage->LeaveGame(result);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
  if (TrunEggForm) TrunEggForm->Hide();
  if (CH_GameExplain) CH_GameExplain->Hide();
}

// --- the machine window ---

TTrunEggForm::TTrunEggForm() {
  Name = "TTrunEggForm";
  SetVisible(false);
  SetPicture("", 0, 0, 800, 600, false, 0, 0, 0, 0);
  MachineButton = TSe_GrBasic::Create<TSe_FixedButton>(*this);
  MachineButton->OnMouseUp = [this] { MachineButtonClick(); };
  for (TSe_FixedButton*& hint : HintButtons) {
    hint = TSe_GrBasic::Create<TSe_FixedButton>(*this);
    hint->SetVisible(false);
  }
  LuckyStarButton = TSe_GrBasic::Create<TSe_FixedButton>(*this);
  LuckyStarButton->SetPicture("Btn_LuckyStar", 680, 50, kEggLuckyStarSize, kEggLuckyStarHeight,
                              true, 0, 0, kEggLuckyStarSize, kEggLuckyStarHeight);
  LuckyStarButton->SetAnimation("Btn_LuckyStar", 0, 0, kEggLuckyStarSize, kEggLuckyStarHeight,
                                kEggLuckyStarFrameMs, 1, 3);
  LuckyStarButton->SetHint("點擊滑鼠左鍵使用"_b5);
  LuckyStarButton->Tag = 1;
  LuckyStarButton->OnMouseUpTag = [this](int32_t tag) { ToggleLuckyStar(tag); };
  LuckyStarButton->SetVisible(false);
}

TTrunEggForm::~TTrunEggForm() {
  // The global is cleared only when it points to this window, so destroying another instance
  // leaves it usable.
  if (TrunEggForm == this) TrunEggForm = nullptr;
}

// The window covers 800 by 600 but counts as hit only where a visible child is, so the mouse
// reaches what lies between the buttons.
bool TTrunEggForm::HitTest(int32_t X, int32_t Y) {
  for (const auto& child : Children)
    if (child->Visible && child->HitTest(X, Y)) return true;
  return false;
}

// Hint buttons are placed over the ten prizes with the size of each item's icon, so that pointing
// at a prize shows its text. An op that is not one of the five is remembered, but the layout stays
// as it was.
void TTrunEggForm::SetupForMachine(uint8_t op) {
  MachineOp = op;
  const TPrizeTable table = PrizeTableOf(op);
  const bool capsule = op == kCapsuleOp || op == kCapsule2Op;
  if (!capsule && !IsSlotOp(op)) return;
  const char* picture = op == kCapsule2Op ? "TrunEggButton2"
                        : capsule         ? "TrunEggButton"
                                          : "SlotmachBtnBG";
  const int index = LoadedPicIndex(picture);
  const int32_t width = CachePicDB ? CachePicDB->GetPicWidth(index) : 0;
  const int32_t height = CachePicDB ? CachePicDB->GetPicHeight(index) : 0;
  // The button shows one cell of a stacked picture: the capsule handle divides the height by its
  // number of frames, the slot button by 3.
  if (capsule) {
    MachineButton->SetPicture(picture, 410, 385, width, height / TTrunEggGame::kHandleFrames, true,
                              0, 0, width, height / TTrunEggGame::kHandleFrames);
  } else {
    MachineButton->SetPicture(picture, 697, 265, width, height / 3, true, 0, 0, width, height / 3);
  }
  for (int i = 1; i <= kMachinePrizes; ++i) {
    TSe_FixedButton& hint = *HintButtons[static_cast<size_t>(i - 1)];
    const int32_t id = PrizeItem(table, i).value_or(0);
    const TItemRecord r = EggItemRecordOf(id);
    const std::string icon = CountText(r.Icon);
    const int iconIndex = LoadedPicIndex(icon.c_str());
    const int32_t w = CachePicDB ? CachePicDB->GetPicWidth(iconIndex) : 0;
    const int32_t h = CachePicDB ? CachePicDB->GetPicHeight(iconIndex) : 0;
    // The added 6 matches the offset at which TTrunEggGame::Draw places the icon inside its frame.
    const TPoint at = capsule ? TPoint{CapsulePrizePos(i).X + 6, CapsulePrizePos(i).Y + 6}
                              : kEggSlotPrizePos[i - 1];
    hint.SetPicture(icon, at.X, at.Y, w, h, true, 0, 0, w, h);
    std::string text;
    // The hint differs by machine: name and inlay bonus for kSlotOp, the name alone for kSlot2Op,
    // the item's description for the rest.
    if (op == kSlotOp) {
      text = r.Name + GetInlayHint(id);
    } else if (op == kSlot2Op) {
      text = r.Name;
    } else {
      text = r.Description;
    }
    hint.SetHint(text);
    hint.SetVisible(true);
  }
}

void TTrunEggForm::MachineButtonClick() {
  if (TEggMachine* machine = RunningEggMachine()) machine->Play();
}

// Returns true when the chosen payment covers the price. On failure it gives the notice and calls
// CancelPlay itself, so the caller has nothing to undo.
bool TTrunEggForm::CheckPayment() {
  TEggMachine* machine = RunningEggMachine();
  if (!machine) return false;
  const uint8_t op = machine->MachineOp();
  const TEggPrice& price = EggPriceOf(op);
  // kSlot2Op takes points alone, whatever PayKind holds.
  const uint8_t kind = op == kSlot2Op ? kPayPoints : machine->PayKind;
  std::string refusal;
  if (kind == kPayPoints) {
    // With Lucky7 active, a count of 7 or more lets a slot machine spin even when the points fall
    // short; at 6 the price is still needed.
    const bool freeSpin = IsSlotOp(op) && EggLucky7On() && g_Player->Lucky7Count >= kEggLucky7Free;
    if (machine->Points >= price.Points || freeSpin) return true;
    refusal = "點數不足，請補充！"_b5;
  } else if (kind == kPayPlayTokens || kind == kPayJoyTokens) {
    if (CountItem(EggTokenOf(kind)) >= price.Tokens) return true;
    refusal = "代幣數不足喔"_b5;
  }
  if (!refusal.empty()) SystemNotice(refusal, kEggRefusalMs);
  CancelPlay();
  return false;
}

void TTrunEggForm::ConfirmPlay() {
  EggShowExitButton(true);
  // Must be set before CheckPayment: a failed check clears it again through CancelPlay, and
  // setting it afterwards would undo that.
  if (CH_GameStartForm) CH_GameStartForm->PriceConfirmed = true;
  TEggMachine* machine = RunningEggMachine();
  if (machine && CheckPayment()) machine->PlayConfirmed = true;
}

void TTrunEggForm::CancelPlay() {
  EggShowExitButton(true);
  TEggMachine* machine = RunningEggMachine();
  // The next play offers the list of payment kinds again; kSlot2Op is left out because it has one
  // way to pay.
  if (machine && machine->MachineOp() != kSlot2Op) machine->AskPayKind = true;
  if (CH_GameStartForm) CH_GameStartForm->PriceConfirmed = false;
}

bool TTrunEggForm::SlotHoldsLuckyStar(int slot) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return false;
  const auto& thing = PlayerStores->Bag[slot];
  return thing.ItemId == kLuckyStar && thing.Count > 0;
}

// Returns the first slot whose star is neither in use nor locked. Slots count from 1, so 0 can
// mean that there is none.
int TTrunEggForm::FindLuckyStar() {
  if (!PlayerStores) return 0;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    if (!SlotHoldsLuckyStar(slot)) continue;
    if (!ThingManage || !ThingManage->IsSlotFree(slot)) continue;
    if (PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode != 0) continue;
    return slot;
  }
  return 0;
}

// A call with the star on switches it off; with it off, the remembered slot is checked and, if
// need be, another one searched for. Flag 1 is the player's own click and is the only one told
// that no star was found.
void TTrunEggForm::ToggleLuckyStar(int flag) {
  if (!IsSlotOp(MachineOp)) return;
  // The slot machines' watch switches a star whose slot has lost it off even mid-spin.
  TEggMachine* machine = RunningEggMachine();
  if (flag != 0 && machine && machine->IsSpinning()) {
    SystemNotice("小遊戲中不可使用"_b5, kEggNoticeMs);
    return;
  }
  if (!LuckyStarButton->Visible) return;
  if (LuckyStarOn) {
    LuckyStarOn = false;
    LuckyStarButton->StopAnimation();
    return;
  }
  // A remembered slot that has since been locked or taken up is given up.
  if (SlotHoldsLuckyStar(LuckyStarSlot)) {
    const bool locked = PlayerStores->BagLocks[LuckyStarSlot].LockCode != 0;
    if (!ThingManage || !ThingManage->IsSlotFree(LuckyStarSlot) || locked) LuckyStarSlot = 0;
  }
  // Also covers a remembered slot that is now empty or holds something else.
  if (!SlotHoldsLuckyStar(LuckyStarSlot)) LuckyStarSlot = static_cast<uint8_t>(FindLuckyStar());
  if (LuckyStarSlot != 0) {
    LuckyStarOn = true;
    LuckyStarButton->StartAnimation();
    return;
  }
  LuckyStarButton->StopAnimation();
  if (flag == 1) {
    const std::string name = EggItemNameOf(kLuckyStar);
    SystemNotice("身上無"_b5 + name + "\n，不可使用"_b5, kEggNoticeMs);
  }
}

void TTrunEggForm::Draw() {
  TTrunEggGame* capsule = EggRunningCapsule();
  // Animate hides the button during the turn; this brings it back whenever the handle is at rest.
  if (capsule && !capsule->Turning) MachineButton->SetVisible(true);
  if (IsSlotOp(MachineOp) && LuckyStarButton->Visible && CachePicDB && UIDisplay.BackSurface) {
    const int icon = LoadedPicIndex(LuckyStarOn ? "Icon_LSUse" : "Icon_LSNoUse");
    const TRect r = LuckyStarButton->GetScreenRect();
    if (icon != -1) CachePicDB->DrawPicToBuf(icon, r.Left, r.Bottom + 3, *UIDisplay.BackSurface);
  }
  TSe_FixedForm::Draw();
}

// The star button appears only on a slot machine and only if the bag holds a usable star, and it
// starts switched off, so the player has to turn it on at each visit.
void TTrunEggForm::Show() {
  LuckyStarButton->SetVisible(false);
  if (IsSlotOp(MachineOp)) {
    LuckyStarButton->StopAnimation();
    LuckyStarSlot = 0;
    const int slot = FindLuckyStar();
    if (slot != 0) {
      LuckyStarOn = false;
      LuckyStarSlot = static_cast<uint8_t>(slot);
      LuckyStarButton->SetVisible(true);
    }
  }
  TSe_FixedForm::Show();
}

void TTrunEggForm::Hide() {
  LuckyStarButton->SetVisible(false);
  LuckyStarSlot = 0;
  LuckyStarOn = false;
  TSe_FixedForm::Hide();
}

// --- installation ---

void SetUpPrizeMachineRow(TSportOp& row) {
  row.StartAction = [](TBaseSport& game) {
    auto* machine = dynamic_cast<TEggMachine*>(&game);
    if (!machine) return;
    // From here on Update may open the windows and Draw may start the music.
    machine->Shown = true;
    if (FConnect) FConnect->SedMessage(34, 1, 0);
  };
  row.Leave = [](TBaseSport& game) {
    auto* machine = dynamic_cast<TEggMachine*>(&game);
    if (!machine) return;
    // Cleared before Leave hides the windows, or the next Update would show them again.
    machine->Shown = false;
    machine->Leave(0);
  };
  row.HideWindows = [] {
    if (TrunEggForm) TrunEggForm->Hide();
  };
  // This balance is what PointsQuestion shows and CheckPayment compares with the price.
  row.TakePoints = [](TBaseSport& game, int32_t points) {
    if (auto* machine = dynamic_cast<TEggMachine*>(&game)) machine->Points = points;
  };
}

void InstallCapsuleMachines(TSportManage& manage) {
  for (const uint8_t op : {kCapsuleOp, kCapsule2Op}) {
    TSportOp& row = manage.Row(op);
    // The op is captured by value, because the row calls this long after the loop has ended.
    row.Make = [op](const TSportStart&) -> std::unique_ptr<TBaseSport> {
      return std::make_unique<TTrunEggGame>(op);
    };
    SetUpPrizeMachineRow(row);
  }
}

void InstallCapsuleMachineWindow() {
  SetWindowMaker("TTrunEggForm", TrunEggForm);
}

void InstallCapsuleMachineMessages(TFConnect& connect) {
  for (const uint8_t op : {kCapsuleOp, kCapsule2Op}) {
    // Writes the payment kind as one byte. Without a running capsule machine of this op it returns
    // false and writes nothing.
    connect.RegisterBuilder(kPrizeMajor, op, [op](TMessageWriter& m, uint8_t, int32_t) {
      TTrunEggGame* capsule = EggRunningCapsule();
      if (!capsule || capsule->MachineOp() != op) return false;
      m.Byte(capsule->PayKind);
      return true;
    });
    // Ops 6 and 22 share one object: a reply reaches the machine of its own op only.
    connect.RegisterHandler(kPrizeMajor, op, [op](const TMessageContext&, TMessageView& message) {
      auto* capsule = SportManage ? dynamic_cast<TTrunEggGame*>(SportManage->Game(op)) : nullptr;
      if (!capsule || capsule->MachineOp() != op) return;
      const uint8_t kind = message.ReadByte();
      // Tested before the kind is used, so a message cut short has no effect.
      if (message.IsShort()) return;
      if (kind == 2) {
        capsule->RevResult(kind, 0, 0);
        return;
      }
      if (kind != 1) return;
      // Only a prize carries these two bytes, the entry in the prize table and the count; a
      // refusal ends after its kind.
      const uint8_t index = message.ReadByte();
      const uint8_t count = message.ReadByte();
      if (message.IsShort()) return;
      capsule->RevResult(kind, index, count);
    });
  }
}
