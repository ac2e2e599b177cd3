/*
 * Runs the doll claw machine: the claw, the seven dolls, the window's buttons and the messages of
 * a play. A button press sets the claw's state. From then on Draw advances the catch by playing
 * its animation strips, while Update moves the claw, judges the grab and moves the held doll to
 * match the frame reached, so drawing and updating both have to run for a play to end. The grab is
 * judged here from the dolls' edges and the server is told which kind was caught. EndOfPlay then
 * clears the claw for the next play, and the dolls stay where they lie until all are won.
 */
#include "minigames/CatchDoll.h"

#include <algorithm>
#include <string>
#include <utility>

#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/se_TipBox.h"

TCatchDollForm* CatchDollForm = nullptr;

namespace {

// Pixels per update for the claw, for a doll carried sideways and for a doll slipping back. Claw
// and carried doll have to share it to stay together.
constexpr int32_t kStep = 3;
constexpr int32_t kWaitTicks = 20;
constexpr int32_t kReachLimit = 400;  // a doll this low or lower is out of the claw's reach
// A doll at this height or lower counts as won. It lies below kReachLimit too, so the claw can't
// take it again.
constexpr int32_t kChuteY = 450;
constexpr int32_t kFallStep = 15;
constexpr int32_t kClawBottom = 234;  // the claw's top 108 and its picture's height 126
constexpr int32_t kLiftStep = 21;
constexpr int32_t kAttachLift = 24;
constexpr int32_t kJerk = 3;
constexpr int32_t kCatchNoticeMs = 2500;
constexpr int32_t kLeaveNoticeMs = 4500;
constexpr int kBmpArchives = 0;
constexpr uint8_t kPoseFront = 11;
constexpr uint8_t kPoseBack = 13;
constexpr uint8_t kHeldFront = 30;
constexpr uint8_t kHeldBack = 31;
constexpr int32_t kDealLeft = 336;
constexpr int32_t kDealWidth = 243;
constexpr int32_t kDealTop = 285;
// Deal divides the random number by 4, so the dolls differ in depth by about 22 pixels at most.
constexpr uint32_t kDealDepth = 90;
constexpr const char* kEndSound = "sound\\wav0152.wav";

// What a kind looks like: its npc number and the first nine look bytes. SetKind fills the look
// bytes after those with 4.
struct TDollKind {
  uint16_t Npc;
  std::array<uint8_t, 9> FirstLooks;
};

// A doll's kind is its place here counted from 1, and GetHeldDollFlag sends that number to the
// server, so the order of the rows matters.
constexpr TDollKind kDollKinds[] = {
    {17162, {4, 4, 4, 4, 4, 4, 4, 4, 4}}, {11006, {4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {11000, {4, 4, 4, 4, 4, 4, 4, 4, 4}}, {11003, {4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {17042, {4, 4, 4, 4, 4, 4, 4, 4, 4}}, {17046, {4, 4, 4, 6, 7, 0, 5, 2, 6}},
    {17165, {4, 4, 4, 4, 4, 4, 4, 4, 4}},
};

uint32_t Random(uint32_t range) {
  return MachineRandom(range);
}

// Loads the picture from its archive only when the cache doesn't know it yet. The result is -1
// without a cache or when the name is still unknown after loading.
int PicIndex(const char* name) {
  if (!CachePicDB) return -1;
  int index = CachePicDB->GetPicIndex(name);
  if (index == -1) {
    CachePicDB->LoadFromMrg(name, kBmpArchives, false, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

// Null when no game runs under this op or it is of another type, so callers test it before each
// use.
TSportCatchDoll* RunningCatchDoll() {
  return SportManage ? dynamic_cast<TSportCatchDoll*>(SportManage->Game(kCatchDollOp)) : nullptr;
}

}  // namespace

// --- the machine window ---

TCatchDollForm::TCatchDollForm() {
  Name = "TCatchDollForm";
  SetVisible(false);
  SetPicture("", 230, 30, 588, 600, true, 0, 0, 223, 223);
  SetBorders(75, 90, 80, 53);
  const struct {
    int32_t X, Y, W, H;
    const char* Picture;
    std::string Hint;
  } buttons[] = {
      {92, 450, 56, 44, "CatchButton", std::string("左移"_b5)},
      {160, 450, 56, 44, "CatchButton", std::string("右移"_b5)},
      {228, 450, 56, 44, "CatchButton", std::string("抓"_b5)},
      {500, 570, 74, 40, "Hunting_Exit_Btn", std::string("離開"_b5)},
  };
  for (size_t i = 0; i < std::size(buttons); ++i) {
    const auto& b = buttons[i];
    auto* button = MakePictureButton(*this, b.Picture, b.X, b.Y, b.W, b.H);
    button->SetHint(b.Hint);
    // Tags run from 1 to 4 in table order. ButtonDown hands tags 1 to 3 to the claw as its new
    // state, so the first three rows must keep the order of the claw's left, right and catch
    // states.
    button->Tag = static_cast<int32_t>(i + 1);
    Buttons[i] = button;
  }
  for (size_t i = 0; i < 3; ++i) {
    Buttons[i]->OnMouseDownTag = [this](int32_t tag) { ButtonDown(tag); };
    // Left and right last as long as the button is held. The catch button gets no release handler,
    // because a catch runs to its end by itself.
    if (i < 2) Buttons[i]->OnMouseUp = [this] { ButtonUp(); };
  }
  Buttons[3]->OnMouseUp = [this] { LeaveClick(); };
}

TCatchDollForm::~TCatchDollForm() {
  // The global is cleared only if it still points to this window, so a newer window keeps its
  // entry.
  if (CatchDollForm == this) CatchDollForm = nullptr;
}

void TCatchDollForm::ButtonDown(int32_t tag) {
  TSportCatchDoll* machine = RunningCatchDoll();
  if (!machine) return;
  const bool confirmed = CH_GameStartForm && CH_GameStartForm->PriceConfirmed;
  // Before a play is paid for, a press opens the payment question and doesn't move the claw.
  if (!machine->Playing && !confirmed) {
    machine->ChoosePayment();
    return;
  }
  machine->Catcher->SetMove(tag);
}

void TCatchDollForm::ButtonUp() {
  if (TSportCatchDoll* machine = RunningCatchDoll()) machine->Catcher->SetMove(0);
}

void TCatchDollForm::LeaveClick() {
  if (TSportCatchDoll* machine = RunningCatchDoll()) machine->LeaveClick();
}

// --- the claw ---

TCatcher::TCatcher() {
  Reset();
  ClearCatch();
}

// Once the claw goes down, presses and releases are ignored until Reset puts it back to rest.
// Without this, letting go of a button would break off a running catch.
void TCatcher::SetMove(int32_t n) {
  if (State == kCatching || State == kReturning || State == kRising) return;
  State = n;
}

// X starts at kHomeX and changes by whole steps, so the way back ends exactly on kHomeX. Draw
// waits for that place before it opens the claw.
void TCatcher::MoveStep() {
  if ((State == kLeft || State == kReturning) && X - kStep >= kHomeX) X -= kStep;
  if (State == kRight && X + kStep <= kFarX) X += kStep;
}

// True on every nth call, after which the count starts again. With n 20, nineteen calls give false
// and the twentieth gives true.
bool TCatcher::Tick(int32_t n) {
  ++TickCount;
  if (TickCount < n) return false;
  TickCount = 0;
  return true;
}

// Besides drawing, this moves the catch along: lower, close, wait, rise, wait, return, open. A
// state changes when its strip reaches its end, so skipping a draw delays the play.
void TCatcher::Draw(const TDrawTarget& target) {
  switch (State) {
    case kRest:
    case kLeft:
    case kRight:
      Basic.Draw(X, kTop, target);
      break;
    case kCatching:
      if (!Lowering.IsLastFrame() && !Closing.IsLastFrame()) Lowering.DrawAnimated(X, kTop, target);
      if (Lowering.IsLastFrame() && !Closing.IsLastFrame()) {
        // Set one frame before the closing strip ends, so the mark is there when ResultStep sees
        // the last frame and gives the doll its jerk.
        if (Closing.Frame + 1 >= Closing.LastFrame) Closed = 1;
        Closing.DrawAnimated(X, kTop, target);
      }
      if (Rising == 0 && Lowering.IsLastFrame() && Closing.IsLastFrame()) {
        Closing.DrawAnimated(X, kTop, target);
        // The closed claw stays down for 20 draws before it rises.
        if (Tick(kWaitTicks)) {
          Rising = 1;
          State = kRising;
        }
      }
      // Reached again after kRising hands back to kCatching: the claw is up and waits another 20
      // draws before it travels home.
      if (Rising == 1 && Closing.IsLastFrame()) {
        Lowering.DrawReverse(X, kTop, target);
        if (Lowering.IsFirstFrame() && Tick(kWaitTicks)) {
          State = kReturning;
        } else {
          Lowering.DrawReverse(X, kTop, target);
        }
      }
      break;
    case kRising:
      if (Rising == 1 && Closing.IsLastFrame()) Lowering.DrawReverse(X, kTop, target);
      // The lowering strip has run back to its start, so the claw is up. Lifted tells ResultStep
      // to hang the doll on the claw, once.
      if (Lowering.IsFirstFrame()) {
        State = kCatching;
        Lifted = 1;
      }
      break;
    case kReturning:
      // The claw opens only at home, above the chute. The opening strip's frames time the doll's
      // fall and the end of the play.
      if (X > kHomeX) {
        Basic.Draw(X, kTop, target);
      } else {
        Opening.DrawAnimated(X, kTop, target);
      }
      break;
    default:
      break;
  }
}

// Rewinds the strips and sends the claw home, but leaves HeldIndex, Carrying, Falling and GrabY
// alone. ClearCatch clears those, so a new play needs both calls.
void TCatcher::Reset() {
  Basic.Rewind();
  Lowering.Rewind();
  Closing.Rewind();
  Opening.Rewind();
  X = kHomeX;
  Y = kTop;
  State = kRest;
  TickCount = 0;
  Rising = 0;
  Judged = 0;
  Lifted = 0;
  Result = 0;
  LastLiftFrame = -1;
}

void TCatcher::ClearCatch() {
  Closed = 0;
  Falling = 0;
  Judged = 0;
  Carrying = 0;
  LiftStep = 0;
  Result = 0;
  GrabY = 0;
  HeldIndex = -1;
}

// --- the dolls ---

TNpcDoll::TNpcDoll(uint16_t npcNumber) : THuman(npcNumber) {
  LoadNpcLook(npcNumber);
  // Kept off the screen until Deal gives the doll a place.
  ScreenX = -100;
  ScreenY = -100;
  PosX = 475;
  PosY = 550;
  TargetX = 475;
  TargetY = 550;
}

// Kinds count from 1, and a number outside the table leaves the doll as it was. The size is read
// last because it depends on the look just loaded.
void TNpcDoll::SetKind(uint8_t kind) {
  if (kind < 1 || kind > std::size(kDollKinds)) return;
  DollKind = kind;
  const TDollKind& k = kDollKinds[kind - 1];
  LoadNpcLook(k.Npc);
  LookBytes.fill(4);
  std::copy(k.FirstLooks.begin(), k.FirstLooks.end(), LookBytes.begin());
  PicWidth = GetPictureWidth();
  PicHeight = GetPictureHeight();
}

TDollManage::TDollManage() {
  for (int i = 0; i < kDolls; ++i) {
    dolls_[static_cast<size_t>(i)] = std::make_unique<TNpcDoll>(kDollKinds[0].Npc);
    ChooseKind(i);
  }
}

// Pose and ActionCode are set together here and wherever else the pose changes, so the two stay
// equal.
void TDollManage::ChooseKind(int i) {
  TNpcDoll& doll = Doll(i);
  doll.SetKind(static_cast<uint8_t>(Random(std::size(kDollKinds)) + 1));
  doll.Pose = Random(2) == 0 ? kPoseFront : kPoseBack;
  doll.ActionCode = doll.Pose;
}

int32_t TDollManage::Width(int i) {
  return Doll(i).PicWidth;
}

int32_t TDollManage::Height(int i) {
  return Doll(i).PicHeight;
}

// Places the dolls without changing their kinds. A doll 80 wide and 100 high gets X from 336 plus
// a random part of range 203, and Y from 385 up to about 407. Those that end at 400 or lower can't
// be reached by the claw.
void TDollManage::Deal() {
  for (int i = 0; i < kDolls; ++i) {
    const int32_t w = Width(i);
    const int32_t h = Height(i);
    TNpcDoll& doll = Doll(i);
    doll.ScreenX =
        kDealLeft + static_cast<int32_t>(
                        Random(static_cast<uint32_t>(std::max<int32_t>(kDealWidth - w / 2, 1))));
    doll.ScreenY = kDealTop + h + static_cast<int32_t>(Random(kDealDepth)) / 4;
  }
  SortByY();
}

void TDollManage::Redeal() {
  for (int i = 0; i < kDolls; ++i) ChooseKind(i);
  Deal();
}

// Swapping whenever doll i is higher on the screen than doll j, over all pairs, leaves ScreenY
// rising with the index. Only the positions trade places; kind, pose and size stay with their
// index.
void TDollManage::SortByY() {
  // Lower indexes stand further back and are drawn first.
  for (int i = 0; i < kDolls; ++i) {
    for (int j = 0; j < kDolls; ++j) {
      TNpcDoll& a = Doll(i);
      TNpcDoll& b = Doll(j);
      if (a.ScreenY < b.ScreenY) {
        std::swap(a.ScreenX, b.ScreenX);
        std::swap(a.ScreenY, b.ScreenY);
      }
    }
  }
}

void TDollManage::DrawAll(const TDrawTarget& target) {
  for (int i = 0; i < kDolls; ++i) Doll(i).Draw(target);
}

// The edges CheckGrab compares with the claw. In the front pose kinds 1 to 4 reach further left
// than half their width: kind 1 at width 80 starts 60 left of ScreenX, while other kinds start 40
// left.
int32_t TDollManage::LeftEdge(int i) {
  TNpcDoll& doll = Doll(i);
  const int32_t w = Width(i);
  if (doll.Pose == kPoseFront) {
    if (doll.DollKind == 1) return doll.ScreenX + w / 4 - w;
    if (doll.DollKind >= 2 && doll.DollKind <= 4) return doll.ScreenX + w / 3 - w;
  }
  return doll.ScreenX - w / 2;
}

// The mirror of LeftEdge: here the back pose is the one that reaches further, to the right.
int32_t TDollManage::RightEdge(int i) {
  TNpcDoll& doll = Doll(i);
  const int32_t w = Width(i);
  if (doll.Pose == kPoseBack) {
    if (doll.DollKind == 1) return doll.ScreenX + w - w / 4;
    if (doll.DollKind >= 2 && doll.DollKind <= 4) return doll.ScreenX + w - w / 3;
  }
  return doll.ScreenX + w / 2;
}

// A positive d moves the doll left, and in MoveY up.
void TDollManage::MoveX(int i, int32_t d) {
  Doll(i).ScreenX -= d;
}

void TDollManage::MoveY(int i, int32_t d) {
  Doll(i).ScreenY -= d;
}

// Moves the doll down one step but never past limit, so calling it again after the doll has landed
// changes nothing.
void TDollManage::DropTo(int i, int32_t limit) {
  Doll(i).ScreenY = std::min(Doll(i).ScreenY + kStep, limit);
}

bool TDollManage::AllWon() {
  for (int i = 0; i < kDolls; ++i)
    if (Doll(i).ScreenY < kChuteY) return false;
  return true;
}

// --- the machine ---

TSportCatchDoll::TSportCatchDoll()
    : TPrizeMachine(kCatchDollOp,
                    TMachinePrice{kPricePoints, kPriceTokens, std::string("夾娃娃機"_b5)}) {
  ResultText = "得到兌換獎品："_b5;
  // No way of paying is chosen yet; the request builder sends this value to the server.
  PayKind = kPayNone;
  BackgroundPic = MachineJpgIndex("CD_BackGround");
  MaskPic = MachineJpgIndex("BackGroundMask");
  ButtonPic = PicIndex("CatchButton");
  Catcher = std::make_unique<TCatcher>();
  DollManage = std::make_unique<TDollManage>();
  if (CH_GameExplain) {
    CH_GameExplain->GameOp = kCatchDollOp;
    CH_GameExplain->LayoutExitButton();
  }
}

TSportCatchDoll::~TSportCatchDoll() {
  if (CH_GameExplain) CH_GameExplain->Hide();
  if (CatchDollForm) CatchDollForm->Hide();
}

void TSportCatchDoll::Reset() {
  // Stands for "not known yet" until the reply to the request below reaches the row's TakePoints.
  Points = -1;
  Playing = false;
  RequestSent = false;
  if (FConnect) FConnect->SedMessage(34, 1, 0);
  Catcher->Reset();
  Catcher->ClearCatch();
  DollManage->Deal();
}

// The claw moves first, so the grab is judged and the doll carried by its new place. The machine
// window waits until the start window is gone.
void TSportCatchDoll::Update() {
  const bool startShown = CH_GameStartForm && CH_GameStartForm->Visible;
  if (!startShown && CatchDollForm && !CatchDollForm->Visible) CatchDollForm->Show();
  Catcher->MoveStep();
  CheckGrab();
  ResultStep();
}

void TSportCatchDoll::Draw() {
  const TDrawTarget target = FrameTarget();
  FillMachineBlack(target);
  if (CachePicDB && BackgroundPic != -1)
    CachePicDB->DrawJpg(BackgroundPic, 106, 10, 0, true, target);
  const int held = Catcher->HeldIndex;
  // The doll changes to its held pose only when the claw has visibly begun to close, though the
  // grab was judged earlier.
  if (Catcher->Judged && Catcher->Closing.Frame > 3 && held >= 0 && held < TDollManage::kDolls) {
    TNpcDoll& doll = DollManage->Doll(held);
    if (doll.Pose == kPoseFront) doll.Pose = kHeldFront;
    if (doll.Pose == kPoseBack) doll.Pose = kHeldBack;
    doll.ActionCode = doll.Pose;
  }
  DollManage->DrawAll(target);
  Catcher->Draw(target);
  // Drawn last so that it lies over the dolls and the claw.
  if (CachePicDB && MaskPic != -1) CachePicDB->DrawJpg(MaskPic, 106, 377, 0, true, target);
}

void TSportCatchDoll::DrawOverlay() {
  for (int i = 0; i < TDollManage::kDolls; ++i) {
    TNpcDoll& doll = DollManage->Doll(i);
    if (doll.Pointed == 0) continue;
    const int32_t x = doll.ScreenX - DollManage->Width(i) / 2;
    const int32_t y = doll.ScreenY - DollManage->Height(i) - 10;
    // The length is passed as one byte, hence the cap at 255. Only the first pointed doll gets its
    // name shown.
    DrawTextBox(x, y, doll.Name, static_cast<uint8_t>(std::min<size_t>(doll.Name.size(), 255)), 8,
                16711680, 16354109, 16777215);
    return;
  }
}

// The doll's kind, 1 to 7, when it was really grabbed; 0 for a miss or a mere touch.
uint8_t TSportCatchDoll::GetHeldDollFlag() {
  const int held = Catcher->HeldIndex;
  if (Catcher->Result != 2 || held < 0 || held >= TDollManage::kDolls) return 0;
  return DollManage->Doll(held).DollKind;
}

void TSportCatchDoll::CheckGrab() {
  TCatcher& c = *Catcher;
  if (c.State != TCatcher::kCatching || c.Judged) return;
  // From the front doll to the back, so of several dolls in reach the front one wins.
  for (int i = TDollManage::kDolls - 1; i >= 0; --i) {
    if (c.Result == 2) continue;
    const int32_t y = DollManage->Doll(i).ScreenY;
    const int32_t left = DollManage->LeftEdge(i);
    const int32_t right = DollManage->RightEdge(i);
    // A touch: the doll lies wholly between the span's sides. It is lifted but slips back later,
    // and GrabY remembers the height it returns to.
    if (c.Result == 0 && left > c.SpanLeft() && right < c.SpanRight() && y < kReachLimit) {
      c.Judged = 1;
      c.Closed = 1;
      c.Result = 1;
      c.HeldIndex = i;
      c.GrabY = y;
    }
    // A grab: the doll reaches across both grip sides. It replaces a touch, even one of another
    // doll, and ends the search because later dolls are skipped.
    if (left <= c.GripLeft() && right >= c.GripRight() && y < kReachLimit) {
      c.Closed = 1;
      c.Result = 2;
      c.Judged = 1;
      c.HeldIndex = i;
    }
  }
  // Sent after the loop because the builder reads Result and HeldIndex. RequestSent keeps it to
  // one request per play, as this runs on every update of a catch.
  if (!RequestSent) {
    if (FConnect) FConnect->SedMessage(kPrizeMajor, kCatchDollOp, 0);
    RequestSent = true;
  }
}

// Spreads the way up over the d lowering frames left, so that the doll's middle arrives at the
// claw's bottom. With ScreenY 390, height 100 and d 10, top is 390 - 50 - 210 = 130, LiftStep is
// 104 / 10 = 10 and the doll rises 21 - 10 = 11. If top isn't above 234, the doll stays put in
// this call.
void TSportCatchDoll::LiftDoll() {
  TCatcher& c = *Catcher;
  const int held = c.HeldIndex;
  c.LiftStep = kLiftStep;
  const int32_t d = c.Lowering.Frame + 1;
  // The lowering strip rests on -1 for one call on its way back; there is no step then.
  if (d <= 0) return;
  const int32_t top = DollManage->Doll(held).ScreenY - DollManage->Height(held) / 2 - kLiftStep * d;
  if (top < kClawBottom) {
    c.LiftStep = (kClawBottom - top) / d;
    DollManage->MoveY(held, kLiftStep - c.LiftStep);
  }
}

// Hangs the doll on the raised claw. If the lift of 24 takes ScreenY above 234, it is set a third
// of the doll's height below that line: 264 for a height of 90.
void TSportCatchDoll::AttachDoll() {
  TCatcher& c = *Catcher;
  const int held = c.HeldIndex;
  DollManage->MoveY(held, kAttachLift);
  TNpcDoll& doll = DollManage->Doll(held);
  if (doll.ScreenY < kClawBottom) {
    c.LiftStep = kClawBottom - doll.ScreenY;
    doll.ScreenY = kClawBottom + DollManage->Height(held) / 3;
  }
}

// Moves the held doll through the catch. The steps follow the order of the animation, and the
// flags Closed, Lifted and LastLiftFrame keep a step from being repeated on updates that fall on
// the same frame.
void TSportCatchDoll::ResultStep() {
  TCatcher& c = *Catcher;
  const int held = c.HeldIndex;
  const bool holds = held >= 0 && held < TDollManage::kDolls;
  const bool touchedOrGrabbed = holds && (c.Result == 1 || c.Result == 2);
  // True from one step before home on.
  const bool home = c.X - kStep <= TCatcher::kHomeX;
  const bool returned = c.State == TCatcher::kReturning || c.State == TCatcher::kRest;
  // The short jerk when the claw has closed. Clearing Closed makes it happen once.
  if (c.Judged && c.State == TCatcher::kCatching && c.Closed && c.Closing.IsLastFrame()) {
    if (holds) DollManage->MoveY(held, kJerk);
    c.Closed = 0;
  }
  // Draws and updates needn't match, so the doll is lifted only when the strip shows a new frame.
  if (c.Judged && c.State == TCatcher::kRising && c.Lowering.Frame != c.LastLiftFrame) {
    if (touchedOrGrabbed) LiftDoll();
    c.LastLiftFrame = c.Lowering.Frame;
  }
  if (c.Judged && c.Lifted && touchedOrGrabbed) {
    c.Lifted = 0;
    AttachDoll();
    c.Carrying = 1;
  }
  // A doll that was only touched slips out of the claw and sinks to where it stood.
  if (c.Judged && c.Carrying && c.Result == 1 && holds) DollManage->DropTo(held, c.GrabY);
  if (c.Judged && c.X - kStep > TCatcher::kHomeX - 1 && c.State == TCatcher::kReturning &&
      c.Result == 2 && holds)
    DollManage->MoveX(held, kStep);
  // The doll is let go while the claw is partly open, neither on the first nor on the last opening
  // frame.
  if (c.Judged && c.X <= TCatcher::kHomeX && returned && !c.Opening.IsFirstFrame() &&
      !c.Opening.IsLastFrame() && c.Result == 2)
    c.Falling = 1;
  if (c.Falling && c.Result == 2 && holds) {
    // Falls 15 pixels per update: from 300 it reaches 450 after ten.
    if (DollManage->Doll(held).ScreenY < kChuteY) {
      DollManage->Doll(held).ScreenY += kFallStep;
    } else {
      c.Falling = 0;
    }
  }
  if (c.Judged && home && returned && c.Opening.IsLastFrame()) {
    if (holds) {
      TNpcDoll& doll = DollManage->Doll(held);
      // The edges know only the two standing poses, so the held pose has to be undone before the
      // next catch is judged.
      if (doll.Pose == kHeldFront) doll.Pose = kPoseFront;
      if (doll.Pose == kHeldBack) doll.Pose = kPoseBack;
      doll.ActionCode = doll.Pose;
    }
    EndOfPlay(c.Result == 2);
    return;
  }
  // Nothing was touched: the play ends once the empty claw has come home and opened.
  if (!c.Judged && c.State == TCatcher::kReturning && home && c.Opening.IsLastFrame())
    EndOfPlay(false);
}

// The caller works out hit beforehand, because ClearCatch wipes Result. Clearing RequestSent lets
// the next play send its own request.
void TSportCatchDoll::EndOfPlay(bool hit) {
  const std::string head =
      hit ? std::string("你將娃娃拿去兌換‧‧‧\r"_b5) : std::string("哇！什麼也沒夾到！\r"_b5);
  ShowMachineMidNotice(head + ResultText, kCatchNoticeMs);
  PlaySoundFile(kEndSound);
  RequestSent = false;
  Catcher->ClearCatch();
  Catcher->Reset();
  Playing = false;
  AskPlayAgainOrRedeal();
}

// Won dolls stay out of the game between plays; new kinds and places come only when none is left
// to catch.
void TSportCatchDoll::AskPlayAgainOrRedeal() {
  if (DollManage->AllWon()) DollManage->Redeal();
  AskPlayAgain();
}

void TSportCatchDoll::LeaveClick() {
  const bool tokens = PayKind == kPayPlayTokens || PayKind == kPayJoyTokens;
  const int32_t state = Catcher->State;
  const bool down = state == TCatcher::kCatching || state == TCatcher::kRising;
  const uint8_t op = MachineOp();
  const uint64_t serial = Serial();
  // The answer may come after this machine is gone, so the callback keeps op and serial instead of
  // a pointer and looks the machine up again.
  const auto later = [op, serial](void (TSportCatchDoll::*step)()) {
    return [op, serial, step] {
      if (auto* m = dynamic_cast<TSportCatchDoll*>(TPrizeMachine::Find(op, serial))) (m->*step)();
    };
  };
  // Outside a play the machine closes without a question, but only while the claw is at rest or
  // being steered.
  if (!Playing) {
    if (state == TCatcher::kRest || state == TCatcher::kLeft || state == TCatcher::kRight)
      CloseMachine();
    return;
  }
  // No leaving while the claw is down or rising.
  if (down || !GameTalkMsgForm) return;
  GameTalkMsgForm->SetModal(false);
  // With a doll on the claw the result stands, so the question warns that the play will be
  // charged.
  if (state == TCatcher::kReturning && Catcher->Carrying) {
    const std::string text =
        tokens ? std::string("將依目前狀態判定結果\r確定要離開遊戲嗎？\r《會扣代幣》"_b5)
               : std::string("將依目前狀態判定結果\r確定要離開遊戲嗎？\r《會扣儲值點數》"_b5);
    GameTalkMsgForm->ShowQuestion(text, false, false, later(&TSportCatchDoll::ShowResultAndClose),
                                  {});
    return;
  }
  const std::string text = tokens ? std::string("確定要離開遊戲嗎？\r《現在離開不扣代幣》"_b5)
                                  : std::string("確定要離開遊戲嗎？\r《現在離開不扣點》"_b5);
  GameTalkMsgForm->ShowQuestion(text, false, false, later(&TSportCatchDoll::CloseMachine), {});
}

void TSportCatchDoll::ShowResultAndClose() {
  // Playing is tested again because the play may have ended while the question was open.
  if (Playing) ShowMachineMidNotice("遊戲判定結果後：\r"_b5 + ResultText, kLeaveNoticeMs);
  CloseMachine();
}

void TSportCatchDoll::CloseMachine() {
  CloseSteps();
  if (CatchDollForm) CatchDollForm->Hide();
}

void InstallCatchDoll(TSportManage& manage) {
  TSportOp& row = manage.Row(kCatchDollOp);
  row.Make = [](const TSportStart&) -> std::unique_ptr<TBaseSport> {
    auto machine = std::make_unique<TSportCatchDoll>();
    // Reset needs the finished claw and dolls, so it runs after construction; it deals the dolls
    // and asks for the points.
    machine->Reset();
    return machine;
  };
  row.StartAction = [](TBaseSport&) {
    if (CatchDollForm) CatchDollForm->Show();
  };
  row.Leave = [](TBaseSport& game) {
    if (auto* machine = dynamic_cast<TSportCatchDoll*>(&game)) machine->CloseMachine();
  };
  row.HideWindows = [] {
    if (CatchDollForm) CatchDollForm->Hide();
  };
  row.TakePoints = [](TBaseSport& game, int32_t points) {
    if (auto* machine = dynamic_cast<TSportCatchDoll*>(&game)) machine->Points = points;
  };
}

void InstallCatchDollWindow() {
  SetWindowMaker("TCatchDollForm", CatchDollForm);
}

void InstallCatchDollMessages(TFConnect& connect) {
  // Writes the way of paying, then the kind of the grabbed doll or 0.
  connect.RegisterBuilder(kPrizeMajor, kCatchDollOp, [](TMessageWriter& m, uint8_t, int32_t) {
    TSportCatchDoll* machine = RunningCatchDoll();
    if (!machine) return false;
    m.Byte(machine->PayKind).Byte(machine->GetHeldDollFlag());
    return true;
  });
  TMachineReplies replies;
  const auto payResult = [](TBaseSport& game, TMessageView& message, uint8_t kind) {
    DecodePayResult(message, kind, [&game](uint8_t k) {
      if (auto* machine = dynamic_cast<TSportCatchDoll*>(&game)) machine->RevPayResult(k);
    });
  };
  // Replies 1 and 2 both answer the payment and reach RevPayResult with their kind; reply 3 brings
  // the prize.
  replies.Kinds[1] = payResult;
  replies.Kinds[2] = payResult;
  replies.Kinds[3] = [](TBaseSport& game, TMessageView& message, uint8_t) {
    DecodePrize(message, [&game](int32_t itemId, uint8_t count) {
      if (auto* machine = dynamic_cast<TSportCatchDoll*>(&game))
        machine->RevPrize(itemId, count, machine->Catcher->Result == 2);
    });
  };
  InstallMachineReplies(connect, kCatchDollOp, std::move(replies));
}
