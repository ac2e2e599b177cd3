// What a player carries around its body in the scene: stall signs, the leader flag, the
// waiting icon, the rising word, the light sequence and the local player's effect lights.
#include "characters/PlayerAttachments.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/HomeFloorWalk.h"
#include "characters/SceneMessages.h"
#include "graphics/DZ_Light.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "support/big5_chars.h"
#include "support/elapsed_time.h"
#include "world/GameFunctions.h"

namespace {

// Fourteen bytes hold seven two-byte Big5 characters.
constexpr size_t kStallTitleBytes = 14;
constexpr uint8_t kItemSignTable = 1;
constexpr uint8_t kPetSignTable = 2;
constexpr uint32_t kWaitingStepMs = 500;
constexpr int32_t kWaitingSize = 32;
constexpr uint8_t kWaitingFrames = 3;
constexpr uint32_t kRiseStepMs = 100;
constexpr int32_t kRiseStep = 10;
constexpr uint32_t kRiseMs = 1000;
constexpr int32_t kRisingDigitWidth = 25;
constexpr const char* kRisingDigits = "Word_Pink_55L";
constexpr uint32_t kEffectLightMs = 1500;
constexpr uint32_t kSentLightMs = 6000;
constexpr uint8_t kGpsTeleport = 2;
constexpr uint8_t kSiegeMajor = 70;
constexpr uint8_t kSiegeTeleport = 7;
constexpr uint16_t kStallTitleColour = 31;
constexpr int32_t kSequenceFirstLight = 10251;
constexpr int32_t kSequenceLastLight = 10252;
// Step 5 is both the stage showing the last light and the value left behind once that light is
// gone, so a position at 0 or 5 may be started again.
constexpr uint8_t kSequenceEnd = 5;
constexpr uint32_t kTimedLightMs = 60000;
// The action's two lights go with the frames of the pose group that starts at 46.
constexpr uint8_t kActionLightFirstFrame = 46;
constexpr uint8_t kActionLightLastFrame = 49;
constexpr int32_t kActionLightMs = 50;

}  // namespace

// The strip loops over frames 1 to `frames`, so the light has no end of its own here and its owner
// must drop it. At 200 ms and 15 frames one pass takes 3,000 ms, twice the 1,500 ms the first
// effect phase lasts.
std::unique_ptr<TLight> MakeFigureLight(const std::string& name, int32_t interval, uint8_t frames,
                                        int32_t x, int32_t y) {
  auto light = std::make_unique<TLight>();
  TLightSetup setup;
  setup.Name = name;
  setup.FrameInterval = interval;
  setup.Alpha = 255;
  setup.Loop = 1;
  setup.FramesInStrip = frames;
  setup.FirstFrame = 1;
  setup.LastFrame = frames;
  setup.X = x;
  setup.Y = y;
  light->InitLight(setup);
  return light;
}

// Takes the owner's pointer by reference because expiry destroys the light, which makes later
// calls do nothing until a new one is made. The position is copied from the figure on each call,
// so the light follows a walking figure instead of staying where it was created.
void DrawLightAtFigure(std::unique_ptr<TLight>& light, uint32_t ms, uint32_t start,
                       const THuman& figure, const TDrawTarget& target) {
  if (!light) return;
  if (IsTickElapsed(ms, start)) {
    light.reset();
    return;
  }
  light->X = figure.ScreenX;
  light->Y = figure.ScreenY;
  light->UpdateAndDraw(target, true);
}

std::string StallTitleOf(const std::string& title) {
  return std::string(CutBig5(title, kStallTitleBytes));
}

void TBasePlayer::StartItemStall(const std::string& title, uint8_t index) {
  StallTitle = StallTitleOf(title);
  StallSignPic = Ask(FigureNeighbours.StallSignPicture, -1, kItemSignTable, index);
  StallSignKind = index;
  ItemStall = 1;
}

void TBasePlayer::StartPetStall(const std::string& title, uint8_t index) {
  StallTitle = StallTitleOf(title);
  StallSignPic = Ask(FigureNeighbours.StallSignPicture, -1, kPetSignTable, index);
  StallSignKind = index;
  PetStall = 1;
}

void TBasePlayer::StartUtensilStall(const std::string& title, uint8_t index) {
  // Utensil signs use the odd entries of the item sign table: index 1 gives entry 1, index 2 gives
  // 3, index 3 gives 5. Index must be at least 1, since 0 would wrap to 255 in the byte. The kind
  // stores the converted entry, not the index.
  const auto entry = static_cast<uint8_t>(2 * index - 1);
  StallTitle = StallTitleOf(title);
  StallSignPic = Ask(FigureNeighbours.StallSignPicture, -1, kItemSignTable, entry);
  StallSignKind = entry;
  UtensilStall = 1;
}

void TBasePlayer::DrawStallSign(const TDrawTarget& target) {
  if (!RunsStall() || Ask(FigureNeighbours.HumInfoShown, false)) return;
  // The sign's top lies 30 pixels above the figure's head. The title goes 16 pixels higher and is
  // centred by its measured width, while the sign starts at a fixed 60 pixels to the left.
  const int32_t top = ScreenY - FigureHeight - 30;
  Call(FigureNeighbours.DrawVenderSign, *this, ScreenX - 60, top, target);
  TTextStyle style;
  style.Foreground = kStallTitleColour;
  DrawText(target, ScreenX - TextWidth(StallTitle, style) / 2, top - 16, StallTitle, style);
}

// The height setting and the fight test come from the local player, but the mount is this player's
// own. With ScreenY 400 and FigureHeight 80 the low banner is at 340, the high one at 303, and the
// high one over a mount outside a fight at 293.
int32_t TBasePlayer::BannerY() const {
  const bool high = g_Player && g_Player->BannerHigh != 0;
  if (!high) return ScreenY - FigureHeight / 2 - 20;
  int32_t y = ScreenY - FigureHeight - 17;
  if (OnMount != 0 && !IsFighting(g_Player)) y -= 10;
  return y;
}

void TBasePlayer::StartWaiting() {
  Waiting = 1;
  WaitingFrame = 1;
  // This time comes from Now() and is tested with IsMsElapsed; the lights and the rising word use
  // GetTickCount() instead, so the two kinds of start time must not be mixed.
  WaitingTime = platform::GetClock().Now();
}

void TBasePlayer::StopWaiting() {
  Waiting = 0;
}

void TBasePlayer::DrawWaiting(const TDrawTarget& target) {
  if (Waiting == 0 || IsFightingOrWatching(InFight) || !CachePicDB) return;
  // Frames count from 1, and the source rectangle is computed from the frame, so an out-of-range
  // value would read outside the three stacked cells. Frame 2 reads rows 32 to 64.
  if (WaitingFrame < 1 || WaitingFrame > kWaitingFrames) WaitingFrame = 1;
  const int32_t pic = CachePicDB->GetPicIndex("Waiteven");
  if (pic >= 0) {
    const int32_t top = (WaitingFrame - 1) * kWaitingSize;
    CachePicDB->DrawPicRectToBuf(pic, ScreenX + 15, ScreenY - 100,
                                 {0, top, kWaitingSize, top + kWaitingSize}, target);
  }
  // At most one frame is advanced per draw, so a long gap between draws does not skip frames. The
  // modulo turns 3 back into 1.
  if (IsMsElapsed(kWaitingStepMs, WaitingTime)) {
    WaitingFrame = static_cast<uint8_t>(WaitingFrame % kWaitingFrames + 1);
    WaitingTime = platform::GetClock().Now();
  }
}

// Positions 1 to 3 stand side by side, with bases 50 pixels left of the figure, at it and 50
// pixels right, plus a random shift. A position still in steps 1 to 4 ignores the call, so its
// running sequence and kind are kept.
void TBasePlayer::StartLightSequenceStep(uint8_t position, uint8_t kind) {
  if (position < 1 || position > 3) return;
  uint8_t& step = SequenceSteps[position];
  if (step != 0 && step != kSequenceEnd) return;
  step = 1;
  SequenceKinds[position] = kind;
  platform::Clock& clock = platform::GetClock();
  const auto x = static_cast<int32_t>(ScreenX + 50 * position - 100 + clock.Random(50));
  const auto y = static_cast<int32_t>(ScreenY + 20 + clock.Random(40));
  SequenceLights[position] = std::make_unique<TLight>();
  TLightSetup setup;
  setup.FrameInterval = 40;
  setup.Alpha = 255;
  setup.X = x;
  setup.Y = y;
  SequenceLights[position]->InitLightByNumber(kSequenceFirstLight, setup);
}

void TBasePlayer::ResetLightSequence() {
  SequenceSteps = {};
  SequenceKinds = {};
  for (auto& light : SequenceLights) light.reset();
}

void TBasePlayer::DrawLightSequence(const TDrawTarget& target) {
  for (int position = 1; position <= 3; ++position) {
    std::unique_ptr<TLight>& light = SequenceLights[static_cast<size_t>(position)];
    if (!light) continue;
    // A zero result means the current light has played out; only then does the position move to
    // its next step.
    if (light->UpdateAndDraw(target, true) != 0) continue;
    uint8_t& step = SequenceSteps[static_cast<size_t>(position)];
    TLightSetup setup;
    setup.Alpha = 255;
    // The next light inherits the old one's point, so the whole sequence stays where it began even
    // if the figure walks away.
    setup.X = light->X;
    setup.Y = light->Y;
    if (step >= kSequenceEnd) {
      light.reset();
      continue;
    }
    ++step;
    if (step < kSequenceEnd) {
      setup.FrameInterval = 40;
      // Steps 2, 3 and 4 play lights 8, 9 and 10.
      light->InitLightByNumber(6 + step, setup);
    } else {
      // The last light shows the kind's frame for four seconds.
      const uint8_t kind = SequenceKinds[static_cast<size_t>(position)];
      setup.FrameInterval = 4000;
      setup.FirstFrame = kind;
      setup.LastFrame = kind;
      light->InitLightByNumber(kSequenceLastLight, setup);
    }
  }
}

void THuman::ShowRisingWord(const std::string& word, int32_t number) {
  // A missing picture or cache gives -1, which also hides any word still rising.
  RisingWordPic = CachePicDB ? CachePicDB->GetPicIndex(word) : -1;
  RisingNumber = number;
  RisingStart = platform::GetClock().GetTickCount();
}

void THuman::DrawRisingWord(const TDrawTarget& target) {
  if (RisingWordPic < 0 || !CachePicDB) return;
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps round to zero.
  const uint32_t elapsed = platform::GetClock().GetTickCount() - RisingStart;
  if (elapsed >= kRiseMs) {
    RisingWordPic = -1;
    return;
  }
  // The word climbs in jumps of 10 pixels: at 250 ms it is 20 pixels above its start, and it
  // reaches 90 in the last tenth of the second.
  const int32_t y =
      ScreenY - FigureHeight - 20 - kRiseStep * static_cast<int32_t>(elapsed / kRiseStepMs);
  const int32_t width = CachePicDB->GetPicWidth(RisingWordPic);
  CachePicDB->DrawPicToBuf(RisingWordPic, ScreenX - width / 2, y, target);
  // Zero means the word has no number and is drawn alone.
  if (RisingNumber != 0) DrawRisingNumber(target, y);
}

// The number's digits come from the pink word picture read as ten cells stacked from 0 to 9
// (its own width, a tenth of its height), 25 pixels a character, centred on the figure and
// standing on the word's top. The number drawer only knows its thirteen numeral strips and
// would draw nothing for it.
void THuman::DrawRisingNumber(const TDrawTarget& target, int32_t wordTop) {
  const int strip = CachePicDB->GetPicIndex(kRisingDigits);
  if (strip < 0) return;
  const int32_t cellW = CachePicDB->GetPicWidth(strip);
  const int32_t cellH = CachePicDB->GetPicHeight(strip) / 10;
  // A picture under ten pixels high gives a cell height of 0 by integer division, so nothing can
  // be cut from it.
  if (cellW <= 0 || cellH <= 0) return;
  // The sign is dropped, so -120 shows as 120. Widening to 64 bits first lets the lowest 32-bit
  // value be negated without overflow.
  const int64_t value = RisingNumber < 0 ? -int64_t{RisingNumber} : int64_t{RisingNumber};
  const std::string digits = std::to_string(value);
  int32_t x = ScreenX - static_cast<int32_t>(digits.size()) * kRisingDigitWidth / 2;
  for (const char digit : digits) {
    // With cells 30 pixels high, the digit 7 reads rows 210 to 240.
    const int32_t cell = (digit - '0') * cellH;
    CachePicDB->DrawPicRectToBuf(strip, x, wordTop - cellH, {0, cell, cellW, cell + cellH}, target);
    x += kRisingDigitWidth;
  }
}

// A nonzero `a` selects the 6,000 ms phase after the request, zero the 1,500 ms wait before it.
// The light and the phase share one start time so that they run out together. EffectLight is also
// used by the teleport effect, so starting either replaces the other's light.
void TPlayer::StartGpsEffect(int32_t a, int32_t b) {
  EffectLight = MakeFigureLight("S10882", 200, 15, ScreenX, ScreenY);
  Call(FigureNeighbours.SetGpsValues, a, b);
  EffectLightStart = platform::GetClock().GetTickCount();
  EffectLightMs = a != 0 ? kSentLightMs : kEffectLightMs;
  GpsEffectStart = EffectLightStart;
  GpsEffectOn = 1;
}

void TPlayer::StartTeleportEffect() {
  // The flag decides both the picture and the lifetime, so it must be set before this call, as
  // TravelEffectStep does after sending.
  const bool transmitter = Ask(FigureNeighbours.TransmitterFlag, false);
  EffectLight = MakeFigureLight(transmitter ? "S10123" : "S10108", 180, transmitter ? 17 : 15,
                                ScreenX, ScreenY);
  EffectLightStart = platform::GetClock().GetTickCount();
  EffectLightMs = transmitter ? kSentLightMs : kEffectLightMs;
  TeleportEffectStart = EffectLightStart;
  TeleportEffectOn = 1;
}

void TPlayer::DrawEffectLight(const TDrawTarget& target) {
  DrawLightAtFigure(EffectLight, EffectLightMs, EffectLightStart, *this, target);
}

// Both effects wait 1,500 ms before their request goes out; after it, the effect stays
// 6,000 ms for the server's scene change, and a scene change before the request moves the
// effect straight into that second phase, so no request goes twice.
void TPlayer::TravelEffectStep() {
  if (GpsEffectOn != 0) {
    const uint8_t phase = Ask(FigureNeighbours.GpsEffectPhase, uint8_t{0});
    const uint8_t kind = Ask(FigureNeighbours.GpsEffectKind, uint8_t{0});
    if (phase == 0 && IsTickElapsed(kEffectLightMs, GpsEffectStart)) {
      if (FConnect)
        FConnect->SedMessage(kind != 0 ? kSiegeMajor : kGpsMajor,
                             kind != 0 ? kSiegeTeleport : kGpsTeleport, 0);
      // Restarting moves the start time to now, so the 6,000 ms count from the request, about
      // 7,500 ms after the effect began. This happens even without a connection, so the effect
      // still ends.
      StartGpsEffect(1, kind);
    } else if (phase != 0 && IsTickElapsed(kSentLightMs, GpsEffectStart)) {
      Call(FigureNeighbours.SetGpsValues, 0, kind);
      GpsEffectOn = 0;
      EffectLight.reset();
    }
  }
  if (TeleportEffectOn != 0) {
    const bool sent = Ask(FigureNeighbours.TransmitterFlag, false);
    if (!sent && IsTickElapsed(kEffectLightMs, TeleportEffectStart)) {
      const uint8_t destination = Ask(FigureNeighbours.TransmitDestination, uint8_t{0});
      if (FConnect) FConnect->SedMessage(kTransmitMajor, destination, 0);
      Call(FigureNeighbours.SetTransmitterFlag, true);
      StartTeleportEffect();
    } else if (sent && IsTickElapsed(kSentLightMs, TeleportEffectStart)) {
      // If the flag stayed set, the next teleport effect would start in its second phase and its
      // request would never be sent.
      Call(FigureNeighbours.SetTransmitterFlag, false);
      TeleportEffectOn = 0;
      EffectLight.reset();
    }
  }
}

void TPlayer::StartTimedLight() {
  // A start while the light still runs adds a minute to its lifetime and leaves the start time and
  // animation alone: two starts within the first minute give 120,000 ms from the first. An expired
  // light not yet dropped by drawing is replaced.
  if (TimedLight && !IsTickElapsed(TimedLightMs, TimedLightStart)) {
    TimedLightMs += kTimedLightMs;
    return;
  }
  TimedLight = MakeFigureLight("S10233", 60, 16, ScreenX, ScreenY);
  TimedLightStart = platform::GetClock().GetTickCount();
  TimedLightMs = kTimedLightMs;
}

void TPlayer::DrawActionLights(const TDrawTarget& target) {
  if (EffectValue == 0 || Frame < kActionLightFirstFrame || Frame > kActionLightLastFrame ||
      ItemStall != 0) {
    return;
  }
  static constexpr std::array<std::pair<const char*, uint8_t>, 2> kLights{{
      {"S10091", 150},
      {"Badoyow", 100},
  }};
  for (size_t n = 0; n < ActionLights.size(); ++n) {
    std::unique_ptr<TLight>& light = ActionLights[n];
    // The lights are made on first use and kept when the frames leave the range, so later actions
    // reuse them.
    if (!light) {
      light =
          MakeFigureLight(kLights[n].first, kActionLightMs, kLights[n].second, ScreenX, ScreenY);
    }
    light->X = ScreenX;
    light->Y = ScreenY;
    light->UpdateAndDraw(target, true);
  }
}

void TPlayer::DrawTimedLight(const TDrawTarget& target) {
  DrawLightAtFigure(TimedLight, TimedLightMs, TimedLightStart, *this, target);
}

void InstallPlayerAttachments() {
  // The home grid's walk takes over on an indoor floor once the homes give a grid.
  FigureNeighbours.HomeIndoorFloor = [] {
    // The conditions are tested at each call, not at installation, so the grid may be supplied
    // later. The player is checked first because the next two tests read its fields.
    return g_Player && IsHomeScene(g_Player->SceneId) && IsHomeIndoorFloor(g_Player->HomeFloor) &&
           Ask(FigureNeighbours.HomeGrid, static_cast<const THomeGrid*>(nullptr)) != nullptr;
  };
}
