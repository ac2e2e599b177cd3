/*
 * Runs the three spinner machines: payment, the request, three strips that stop on the server's
 * frames, and the notice of the prize. The windows pass clicks to the machine running under their
 * op. A first StartClick leads to Pay, which resets the play, and a later one sends the request;
 * RevResult turns the reply into stop frames and sets Stopping. Draw then moves the play one step
 * per call through StepStrips, using Rounds and StopPhase, until the notice is out and
 * AskPlayAgain is called. The Install functions tie the ops to their makers, windows and messages.
 */
#include "minigames/Spinners.h"

#include <memory>
#include <string>
#include <utility>

#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "minigames/Capsule.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"

TMarioForm* MarioForm = nullptr;
TMarioSecForm* MarioSecForm = nullptr;
TMarioThirdForm* MarioThirdForm = nullptr;

namespace {

constexpr int32_t kStripX = 175;
constexpr int32_t kStripY[3] = {88, 158, 228};
constexpr int32_t kBingoX = 280;
// StopPhase runs through the end of a play: 0 to 2 name the strip that is stopping, 3 to 9 hold
// the strips still, 10 to 40 blink a win or bonus, 41 gives the notice and 42 rests. In a won play
// it grows by one per draw from 3 on, so the pause lasts 7 draws and the blinking 31.
constexpr int32_t kBlinkPhase = 10;
constexpr int32_t kNoticePhase = 41;
constexpr int32_t kDonePhase = 42;
constexpr int32_t kTurnsBeforeStop = 3;
constexpr uint32_t kSpinSoundMs = 800;
constexpr int32_t kSpinnerNoticeMs = 3500;
constexpr int kNameLimit = 30;
constexpr const char* kSpinSoundFile = "sound\\9912.wav";
constexpr const char* kStopSoundFile = "sound\\9911.wav";
constexpr uint16_t kPrizeNameColour = 0xFFFF;

// The frame of each strip for the server's stop values 0..8.
constexpr int32_t kStopTables[3][9] = {
    {0, 4, 8, 10, 14, 2, 12, 0, 6},
    {0, 0, 14, 12, 8, 10, 6, 4, 2},
    {0, 10, 8, 6, 4, 0, 2, 14, 12},
};

struct TPrizePlace {
  int32_t X, Y;
};
// Prizes 1 to 5 run down the left column and 6 to 10 down the right. Prize numbers count from 1
// and the table from 0, so prize 6 is entry 5, at {610, 361}.
constexpr TPrizePlace kPrizePlaces[TSportMario::kPrizes] = {
    {287, 361}, {287, 400}, {287, 439}, {287, 478}, {287, 518},
    {610, 361}, {610, 400}, {610, 438}, {610, 478}, {610, 518},
};

// The item table's record of a prize; an empty record for an id it does not hold.
TItemRecord SpinnerItemRecord(int32_t itemId) {
  if (!FItem || itemId <= 0 || itemId > UINT16_MAX) return TItemRecord{};
  const int index = FItem->IndexOfId(static_cast<uint16_t>(itemId));
  return index != 0 ? FItem->Record(index) : TItemRecord{};
}

TSportMario* RunningSpinner(uint8_t op) {
  return SportManage ? dynamic_cast<TSportMario*>(SportManage->Game(op)) : nullptr;
}

// One step of a strip that runs round: the upper and lower strips forwards, back to frame 0
// after the last; the middle one backwards, from frame 0 to the last. Answers whether the
// frame changed.
bool TurnStrip(TPic& strip, bool forward, int32_t y, const TDrawTarget& target) {
  // The frame is drawn before it moves, so a change shows on the next draw. Delay counts the calls
  // between changes: with a Delay of 3 three calls only count and the fourth changes the frame.
  strip.DrawFrame(kStripX, y, strip.Frame, target);
  if (strip.DelayCount < strip.Delay) {
    ++strip.DelayCount;
    return false;
  }
  strip.DelayCount = 0;
  if (forward) {
    strip.Frame = strip.Frame >= strip.LastFrame ? 0 : strip.Frame + 1;
  } else {
    strip.Frame = strip.Frame <= 0 ? strip.LastFrame : strip.Frame - 1;
  }
  return true;
}

bool Forward(int strip) {
  return strip != 1;
}

std::string Cut(const std::string& text, size_t limit) {
  return text.size() > limit ? text.substr(0, limit) : text;
}

}  // namespace

std::optional<int32_t> SpinnerStopFrame(int strip, int value) {
  // Both indexes are checked because the value comes from the server. Value 2 gives the frames 8,
  // 14 and 8 on the three strips, since each strip has its own row.
  if (strip < 0 || strip > 2 || value < 0 || value > 8) return std::nullopt;
  return kStopTables[strip][value];
}

// --- the windows ---

TMarioForm::TMarioForm() : TMarioForm(kSpinnerOp) {}

TMarioForm::TMarioForm(uint8_t op) : op_(op) {
  Name = op == kSpinnerOp      ? "TMarioForm"
         : op == kSpinnerSecOp ? "TMarioSecForm"
                               : "TMarioThirdForm";
  SetVisible(false);
  SetPicture("", 230, 30, 800, 600, false, 0, 0, 0, 0);
  // The start button's picture lies loose in "pic\" or in the picture archives.
  if (CachePicDB && CachePicDB->GetPicIndex("Mario_Start") == -1) {
    CachePicDB->LoadBmpFile("pic\\", "Mario_Start", false, 0);
    if (CachePicDB->GetPicIndex("Mario_Start") == -1)
      CachePicDB->LoadFromMrg("Mario_Start", 0, false, 0);
  }
  LeaveButton = MakePictureButton(
      *this, "Hunting_Exit_Btn", 700, 573, 74, 40, [this] { LeaveClick(); }, "離開"_b5);
  StartButton = MakePictureButton(
      *this, "Mario_Start", 683, 409, 84, 84, [this] { StartClick(); }, "開始"_b5);
  for (TSe_FixedButton*& prize : PrizeButtons) {
    prize = TSe_GrBasic::Create<TSe_FixedButton>(*this);
    prize->SetVisible(false);
  }
}

void TMarioForm::SetPrize(int number, int32_t itemId, int32_t icon, const std::string& hint) {
  if (number < 1 || number > kPrizeButtons) return;
  TSe_FixedButton& button = *PrizeButtons[static_cast<size_t>(number - 1)];
  const int32_t w = CachePicDB && icon != -1 ? CachePicDB->GetPicWidth(icon) : 0;
  const int32_t h = CachePicDB && icon != -1 ? CachePicDB->GetPicHeight(icon) : 0;
  const TPrizePlace& at = kPrizePlaces[number - 1];
  button.SetPicture(std::to_string(itemId), at.X, at.Y + 24, w, h, true, 0, 0, w, h);
  button.PicIndex = icon;
  button.SetHint(hint);
  button.SetVisible(true);
}

// The destructors of the other two windows run this one as well, so the comparison is needed:
// without it, deleting the second window would clear the pointer to the first.
TMarioForm::~TMarioForm() {
  if (MarioForm == this) MarioForm = nullptr;
}

// The machine's destructor hides this window but does not delete it, so the machine is looked up
// at every click, and a click without one does nothing.
void TMarioForm::StartClick() {
  if (TSportMario* machine = RunningSpinner(op_)) machine->StartClick();
}

void TMarioForm::LeaveClick() {
  if (TSportMario* machine = RunningSpinner(op_)) machine->LeaveClick();
}

TMarioSecForm::TMarioSecForm() : TMarioForm(kSpinnerSecOp) {}

TMarioSecForm::~TMarioSecForm() {
  if (MarioSecForm == this) MarioSecForm = nullptr;
}

TMarioThirdForm::TMarioThirdForm() : TMarioForm(kSpinnerThirdOp) {}

TMarioThirdForm::~TMarioThirdForm() {
  if (MarioThirdForm == this) MarioThirdForm = nullptr;
}

// --- the machine ---

TSportMario::TSportMario()
    : TSportMario(kSpinnerOp, TMachinePrice{25, 0, std::string("拼拼樂"_b5)},
                  TPrizeTable::Spinner1) {}

TSportMario::TSportMario(uint8_t op, TMachinePrice price, TPrizeTable table)
    : TPrizeMachine(op, std::move(price)), table_(table) {
  // The frame lies loose in "pic\" or in the JPEG archives.
  if (CachePicDB && CachePicDB->GetJpgIndex("MarioGround") == -1)
    CachePicDB->LoadJpg("pic\\", "MarioGround");
  BackgroundPic = MachineJpgIndex("MarioGround");
  const char* strips[3] = {"Mario_Up", "Mario_Mid", "Mario_Buttom"};
  for (int i = 0; i < 3; ++i) {
    Strips[static_cast<size_t>(i)].SetPicture(strips[i]);
    Strips[static_cast<size_t>(i)].SetFrames(420, 70, 70, kLastStripFrame);
  }
  // The strips' places and paces when the machine is made.
  Strips[0].Frame = 4;
  Strips[0].SetDelay(3);
  Strips[1].Frame = 0;
  Strips[1].SetDelay(4);
  Strips[2].Frame = 10;
  Strips[2].SetDelay(5);
  Bingo.SetPicture("Mario_Bingo");
  Bingo.SetFrames(210, 210, 210, 1);
  BonusTop.SetPicture("Mario_Bingo");
  BonusTop.SetFrames(210, 70, 70, 1);
  BonusBottom.SetPicture("Mario_Bingo");
  BonusBottom.SetFrames(210, 105, 105, 1);
  PayKind = kPayPoints;
  // Inside a constructor the virtual PrizeHint resolves to this class's version even when a
  // derived machine is being built, which is why TSportMarioSec loads its prizes a second time.
  ResetPlay();
  if (CH_GameExplain) {
    CH_GameExplain->GameOp = op;
    CH_GameExplain->LayoutExitButton();
  }
  if (FConnect) FConnect->SedMessage(34, 1, 0);
}

TSportMario::~TSportMario() {
  if (CH_GameExplain) CH_GameExplain->Hide();
  if (TSe_Form* window = Window()) window->Hide();
}

TSe_Form* TSportMario::Window() const {
  switch (MachineOp()) {
    case kSpinnerOp:
      return MarioForm;
    case kSpinnerSecOp:
      return MarioSecForm;
    default:
      return MarioThirdForm;
  }
}

void TSportMario::LoadPrizes() {
  // Entry 0 stays at -1, as prizes count from 1. The window may not exist yet; a paid play calls
  // this again through ResetPlay, and so fills a window made in the meantime.
  PrizeIcons.fill(-1);
  for (int i = 1; i <= kPrizes; ++i) {
    const int32_t id = PrizeItem(table_, i).value_or(0);
    PrizeNames[static_cast<size_t>(i)] = PrizeItemName(id);
    const bool inTable = FItem && id > 0 && id <= UINT16_MAX;
    PrizeIcons[static_cast<size_t>(i)] =
        inTable ? FItem->GetIconIndex(static_cast<uint16_t>(id)) : -1;
    if (auto* window = dynamic_cast<TMarioForm*>(Window()))
      window->SetPrize(i, id, PrizeIcons[static_cast<size_t>(i)], PrizeHint(id));
  }
}

void TSportMario::ResetPlay() {
  Playing = false;
  Finished = false;
  RequestSent = false;
  ResultPending = false;
  Stopping = false;
  Won = false;
  Bonus = false;
  FlashPhase = 0;
  ResultText.clear();
  Rounds = 0;
  StopPhase = 0;
  FrameChanges = 0;
  StopFrames.fill(0);
  SpinSound = true;
  LastSpinSound = 1000;
  LoadPrizes();
}

std::string TSportMario::PrizeText(const std::string& name, uint8_t count) const {
  return "得到兌換獎品："_b5 + CountText(count) + " 個 "_b5 + "[ " + name + " ]";
}

bool TSportMario::SkipsEventRule(uint8_t) const {
  return false;
}

std::string TSportMario::PrizeHint(int32_t itemId) const {
  return SpinnerItemRecord(itemId).Description;
}

void TSportMario::Update() {
  const bool startShown = CH_GameStartForm && CH_GameStartForm->Visible;
  TSe_Form* window = Window();
  if (!startShown && window && !window->Visible) window->Show();
}

void TSportMario::Draw() {
  const TDrawTarget target = FrameTarget();
  FillMachineBlack(target);
  if (CachePicDB && BackgroundPic != -1)
    CachePicDB->DrawJpg(BackgroundPic, 98, 16, 0, true, target);
  for (int i = 1; i <= kPrizes; ++i) {
    const int32_t icon = PrizeIcons[static_cast<size_t>(i)];
    const TPrizePlace& at = kPrizePlaces[i - 1];
    if (CachePicDB && icon != -1) CachePicDB->DrawPicToBuf(icon, at.X, at.Y - 1, target);
  }
  // Drawing also moves the play: StepStrips counts draws, so the pace of the strips and of the
  // blinking follows the frame rate, and a second Draw per frame would double it.
  StepStrips(target);
}

void TSportMario::DrawOverlay() {
  const TDrawTarget target = FrameTarget();
  TTextStyle style;
  style.Foreground = kPrizeNameColour;
  for (int i = 1; i <= kPrizes; ++i) {
    const TPrizePlace& at = kPrizePlaces[i - 1];
    DrawText(target, at.X - 120, at.Y + 8, PrizeNames[static_cast<size_t>(i)], style);
  }
}

void TSportMario::DrawStops(const TDrawTarget& target) {
  for (size_t i = 0; i < 3; ++i) Strips[i].DrawFrame(kStripX, kStripY[i], StopFrames[i], target);
}

// Strips before this one stand on their stop frames, this one and those after it turn, and only
// this one's changes count. It may stop from its fourth change on: a forward strip that starts on
// 6 and must stop on 8 passes 8 on its second change and stops a lap later. FrameChanges goes back
// to 0 so that the next strip makes its own four changes.
bool TSportMario::TurnUntilStopped(int strip, const TDrawTarget& target) {
  for (int i = 0; i < strip; ++i)
    Strips[static_cast<size_t>(i)].DrawFrame(kStripX, kStripY[i],
                                             StopFrames[static_cast<size_t>(i)], target);
  bool changed = false;
  for (int i = strip; i < 3; ++i) {
    const bool turned = TurnStrip(Strips[static_cast<size_t>(i)], Forward(i), kStripY[i], target);
    if (i == strip) changed = turned;
  }
  if (!changed) return false;
  ++FrameChanges;
  const TPic& turning = Strips[static_cast<size_t>(strip)];
  if (FrameChanges <= kTurnsBeforeStop || turning.Frame != StopFrames[static_cast<size_t>(strip)])
    return false;
  FrameChanges = 0;
  PlaySoundFile(kStopSoundFile);
  return true;
}

void TSportMario::StepStrips(const TDrawTarget& target) {
  if (!Stopping) {
    for (size_t i = 0; i < 3; ++i)
      Strips[i].DrawFrame(kStripX, kStripY[i], Strips[i].Frame, target);
    return;
  }
  const uint32_t now = platform::GetClock().GetTickCount();
  if (SpinSound && now - LastSpinSound >= kSpinSoundMs) {
    PlaySoundFile(kSpinSoundFile);
    LastSpinSound = now;
  }
  // All three strips turn freely until the upper one has changed four times, which takes about 16
  // draws with its delay of 3. Testing changed first keeps ++FrameChanges from counting draws that
  // left the frame as it was.
  if (Rounds == 0) {
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
      const bool turned = TurnStrip(Strips[static_cast<size_t>(i)], Forward(i), kStripY[i], target);
      if (i == 0) changed = turned;
    }
    if (changed && ++FrameChanges > kTurnsBeforeStop) {
      FrameChanges = 0;
      Rounds = 1;
    }
    return;
  }
  if (StopPhase <= 2) {
    if (!TurnUntilStopped(StopPhase, target)) return;
    ++StopPhase;
    // Stopping stays true until the next ResetPlay, so the sound test above is still reached on
    // later draws; clearing SpinSound is what ends the repeats of the spin sound.
    if (StopPhase == 3) {
      StopSoundEffect(0);
      PlaySoundFile(kStopSoundFile);
      SpinSound = false;
    }
    return;
  }
  DrawStops(target);
  if (StopPhase < kNoticePhase) {
    if (!Won && !Bonus) {
      StopPhase = kNoticePhase;
      return;
    }
    if (StopPhase >= kBlinkPhase && Won) {
      if (Bingo.IsLastFrame()) {
        Bingo.DrawReverse(kBingoX, kStripY[0], target);
      } else {
        Bingo.DrawAnimated(kBingoX, kStripY[0], target);
      }
    } else if (StopPhase >= kBlinkPhase && Bonus) {
      // The phase flips on every draw. The second rectangle of each pair lies 210 pixels below the
      // first, so the two halves of the picture alternate.
      FlashPhase ^= 1;
      BonusTop.SourceRect = FlashPhase ? TRect{0, 0, 210, 70} : TRect{0, 210, 210, 280};
      BonusBottom.SourceRect = FlashPhase ? TRect{0, 140, 210, 210} : TRect{0, 350, 210, 420};
      BonusTop.Draw(kBingoX, kStripY[1], target);
      BonusBottom.Draw(kBingoX, kStripY[2], target);
    }
    ++StopPhase;
    return;
  }
  if (StopPhase == kNoticePhase) {
    ShowMachineMidNotice(ResultText, kSpinnerNoticeMs);
    PlaySoundFile(kMachineEndSound);
    Finished = true;
    ResultPending = false;
    // The strips take over the stop frames, so that the picture does not jump when ResetPlay
    // clears Stopping and StepStrips draws each strip's own Frame again. Phase 42 matches no
    // branch, which makes the notice come once.
    for (size_t i = 0; i < 3; ++i) {
      Strips[i].Frame = StopFrames[i];
      Strips[i].SetDelayCount(0);
    }
    StopPhase = kDonePhase;
    AskPlayAgain();
  }
}

void TSportMario::StartClick() {
  // The same button pays and starts: without a running play it leads to payment, and once that is
  // paid the next press sends the request. RequestSent keeps further presses from asking the
  // server twice for one payment.
  if (!Playing || Finished) {
    const bool confirmed = CH_GameStartForm && CH_GameStartForm->PriceConfirmed;
    if (MachineOp() == kSpinnerOp) {
      if (!BagHasFreeCell()) {
        ShowSystemNotice("物品欄空間不足\r請先清出空間以獲得獎品"_b5, kMachineNoticeMs);
      } else if (confirmed) {
        Pay(kPayPoints);
      } else {
        AskPointsPrice();
      }
      return;
    }
    if (confirmed) {
      Pay(PayKind == kPayNone ? kPayPoints : PayKind);
    } else {
      ChoosePayment();
    }
    return;
  }
  if (RequestSent) return;
  RequestSent = true;
  if (FConnect) FConnect->SedMessage(kPrizeMajor, MachineOp(), 0);
}

void TSportMario::Pay(uint8_t kind) {
  // The confirmation is withdrawn first, so a price not covered or a broken event rule leaves the
  // player to confirm anew. It is given back at the end even with a full bag, and once room has
  // been made the next press pays without asking.
  if (CH_GameStartForm) CH_GameStartForm->PriceConfirmed = false;
  if (!CoversPrice(kind)) return;
  if (!SkipsEventRule(kind) && !EventBagRuleHolds()) return;
  if (BagHasFreeCell()) {
    // ResetPlay clears Playing, so Playing has to be set after it.
    ResetPlay();
    Playing = true;
    Finished = false;
    PayKind = kind;
    PlayMusic(kMachinePlayMusic, false);
  } else {
    ShowBagFull();
  }
  if (CH_GameStartForm) CH_GameStartForm->PriceConfirmed = true;
}

void TSportMario::RevResult(const TSpinResult& result) {
  if (result.Index > kPrizes) return;
  // The frames are gathered in a local array, so a stop outside 0..8 drops the reply before any
  // field has changed.
  std::array<int32_t, 3> frames{};
  for (int i = 0; i < 3; ++i) {
    const auto frame = SpinnerStopFrame(i, result.Stops[static_cast<size_t>(i)]);
    if (!frame) return;
    frames[static_cast<size_t>(i)] = *frame;
  }
  StopFrames = frames;
  ResultText = PrizeText(PrizeItemName(PrizeItem(table_, result.Index).value_or(0)), result.Count);
  Stopping = true;
  ResultPending = true;
  // A bonus reply counts as a bonus or as nothing, not as a win, whatever its index; in an
  // ordinary reply index 0 means there is nothing to blink.
  Bonus = result.BonusReply && result.Bonus;
  Won = !result.BonusReply && result.Index != 0;
}

void TSportMario::LeaveClick() {
  // Before paying or after the notice the machine closes at once. Between payment and request the
  // player is asked first, and from the request to the notice the click is ignored, as the result
  // is still to be told.
  if (!Playing || Finished) {
    FinishGame();
    return;
  }
  if (RequestSent || !GameTalkMsgForm) return;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion("確定要離開遊戲嗎？\r《現在離開不扣點》"_b5, false, false,
                                Later([](TPrizeMachine& m) {
                                  if (auto* spinner = dynamic_cast<TSportMario*>(&m))
                                    spinner->FinishGame();
                                }),
                                {});
}

void TSportMario::FinishGame() {
  // A result can still be pending when the game is closed through the row's Leave, which does not
  // pass through LeaveClick. The prize is told here because StepStrips may not get as far as its
  // own notice.
  if (ResultPending) {
    ShowMachineMidNotice(ResultText, kSpinnerNoticeMs);
    PlaySoundFile(kMachineEndSound);
  }
  CloseSteps();
  if (CH_GameExplain) CH_GameExplain->Hide();
  if (TSe_Form* window = Window()) window->Hide();
}

TSportMarioSec::TSportMarioSec()
    : TSportMario(kSpinnerSecOp, TMachinePrice{100, 20, std::string("拼拼樂"_b5)},
                  TPrizeTable::Spinner2) {
  // The base made the buttons before this variant's hints were reachable.
  LoadPrizes();
}

std::string TSportMarioSec::PrizeText(const std::string& name, uint8_t) const {
  return "得到兌換獎品：[ "_b5 + Cut(name, kNameLimit) + " ]";
}

std::string TSportMarioSec::PrizeHint(int32_t itemId) const {
  return SpinnerItemRecord(itemId).Name + GetInlayHint(itemId);
}

bool TSportMarioSec::SkipsEventRule(uint8_t kind) const {
  return kind == kPayPlayTokens || kind == kPayJoyTokens;
}

TSportMarioThird::TSportMarioThird()
    : TSportMario(kSpinnerThirdOp, TMachinePrice{5, 1, std::string("拼拼樂"_b5)},
                  TPrizeTable::Spinner3) {}

void InstallSpinners(TSportManage& manage) {
  for (const uint8_t op : {kSpinnerOp, kSpinnerSecOp, kSpinnerThirdOp}) {
    TSportOp& row = manage.Row(op);
    row.Make = [op](const TSportStart&) -> std::unique_ptr<TBaseSport> {
      if (op == kSpinnerSecOp) return std::make_unique<TSportMarioSec>();
      if (op == kSpinnerThirdOp) return std::make_unique<TSportMarioThird>();
      return std::make_unique<TSportMario>();
    };
    row.StartAction = [op](TBaseSport&) {
      // The casts are needed because pointers to TMarioSecForm and TMarioThirdForm have no common
      // type in a conditional. The globals are read when the action runs, not when the row is set
      // up.
      TSe_Form* window = op == kSpinnerOp      ? static_cast<TSe_Form*>(MarioForm)
                         : op == kSpinnerSecOp ? static_cast<TSe_Form*>(MarioSecForm)
                                               : static_cast<TSe_Form*>(MarioThirdForm);
      if (window) window->Show();
    };
    row.Leave = [](TBaseSport& game) {
      if (auto* spinner = dynamic_cast<TSportMario*>(&game)) spinner->FinishGame();
    };
    row.HideWindows = [op] {
      if (op == kSpinnerOp && MarioForm) MarioForm->Hide();
      if (op == kSpinnerSecOp && MarioSecForm) MarioSecForm->Hide();
      if (op == kSpinnerThirdOp && MarioThirdForm) MarioThirdForm->Hide();
    };
    row.TakePoints = [](TBaseSport& game, int32_t points) {
      if (auto* spinner = dynamic_cast<TSportMario*>(&game)) spinner->Points = points;
    };
  }
}

void InstallSpinnerWindows() {
  SetWindowMaker("TMarioForm", MarioForm);
  SetWindowMaker("TMarioSecForm", MarioSecForm);
  SetWindowMaker("TMarioThirdForm", MarioThirdForm);
}

void InstallSpinnerMessages(TFConnect& connect) {
  // 71/11 carries nothing; 71/12 and 71/14 the pay kind.
  connect.RegisterBuilder(kPrizeMajor, kSpinnerOp, [](TMessageWriter&, uint8_t, int32_t) {
    return RunningSpinner(kSpinnerOp) != nullptr;
  });
  for (const uint8_t op : {kSpinnerSecOp, kSpinnerThirdOp}) {
    connect.RegisterBuilder(kPrizeMajor, op, [op](TMessageWriter& m, uint8_t, int32_t) {
      TSportMario* spinner = RunningSpinner(op);
      if (!spinner) return false;
      m.Byte(spinner->PayKind);
      return true;
    });
  }
  for (const uint8_t op : {kSpinnerOp, kSpinnerSecOp, kSpinnerThirdOp}) {
    TMachineReplies replies;
    const auto payResult = [](TBaseSport& game, TMessageView& message, uint8_t kind) {
      DecodePayResult(message, kind, [&game](uint8_t k) {
        if (auto* spinner = dynamic_cast<TSportMario*>(&game)) spinner->RevPayResult(k);
      });
    };
    const auto result = [](TBaseSport& game, TMessageView& message, uint8_t kind) {
      // The order is index, three stops, a bonus byte in kind 4 only, and the count: kind 4
      // followed by 0 2 2 2 1 1 gives index 0, stop value 2 on all strips, a bonus and a count of
      // 1. The length is tested after the reads, so a short reply is dropped before RevResult.
      TSpinResult r;
      r.Index = message.ReadByte();
      for (uint8_t& stop : r.Stops) stop = message.ReadByte();
      r.BonusReply = kind == 4;
      if (r.BonusReply) r.Bonus = message.ReadByte() == 1;
      r.Count = message.ReadByte();
      if (message.IsShort()) return;
      if (auto* spinner = dynamic_cast<TSportMario*>(&game)) spinner->RevResult(r);
    };
    replies.Kinds[1] = payResult;
    replies.Kinds[2] = payResult;
    replies.Kinds[3] = result;
    replies.Kinds[4] = result;
    replies.Kinds[5] = [](TBaseSport&, TMessageView&, uint8_t) {
      ShowSystemNotice("物品欄空間不足\r請先清出空間以獲得獎品"_b5, kMachineNoticeMs);
    };
    InstallMachineReplies(connect, op, std::move(replies));
  }
}
