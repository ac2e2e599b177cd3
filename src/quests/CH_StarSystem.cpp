/*
 * Runs a star show over the whole world picture, and a book in which the gathered stars drift
 * past. Incoming messages fill Collected and OwnStar or start a rise; Frame then runs the step for
 * the current Phase: up off the screen, in over a scrolling sky, a hold at the centre, and a fade
 * that ends in EndFade. The note book enters the same machine at the book phase and leaves by the
 * same fade. EndFade, FightCut and Reset are the ways back to idle, and music changes run apart
 * from drawing, in RunTimedSteps.
 */
#include "quests/CH_StarSystem.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/WalkNeighbours.h"
#include "fight/FightNeighbours.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "hud/AllFormManager.h"
#include "hud/MainScreen.h"
#include "hud/TH_SkinForms.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/jo_TaskView.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/DZ_StartupSettings.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"

CH_StarSystem* StarSystem = nullptr;
CH_StarSysExit* StarSysExit = nullptr;
CH_NoteBook* NoteBook = nullptr;
TStarSystemNeighbours StarSystemNeighbours;

namespace {

// The three star messages share one major number: the choice code goes out, the list and rise
// codes come in.
constexpr uint8_t kStarMajor = 15;
constexpr uint8_t kChoiceCode = 15;
constexpr uint8_t kListCode = 19;
constexpr uint8_t kRiseCode = 20;

constexpr uint32_t kRiseStepMs = 60;
constexpr int32_t kRiseStep = 10;
constexpr uint32_t kScrollStepMs = 20;
constexpr uint32_t kBlinkStepMs = 300;
constexpr int kBlinkSteps = 5;
constexpr double kFlightSpeed = 0.2;  // pixels a millisecond
constexpr int kStarAlpha = 30;
// The fade counts frames, not milliseconds. Darkening draws levels 0 to 19 and brightening 20 down
// to 1, so the strongest alpha is 20 * 12 = 240. Keep (kFadeTop + 1) * kFadeWeight within 255, the
// most an eight-bit alpha holds.
constexpr int kFadeTop = 19;
constexpr int kFadeWeight = 12;
constexpr uint32_t kMusicPauseMs = 50;
constexpr int32_t kBookDriftStep = 2;
constexpr int32_t kBookWrapX = 1250;
constexpr int32_t kBookReenterX = -1050;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kFlightCentreX = 416;
constexpr int32_t kFlightCentreY = 300;

const char* const kSkyName = "Star_Sky";
const char* const kRiseLight = "S10231";
const char* const kRiseSound = "Sound\\WAV0149.wav";
const char* const kSkyMusic = "Sound\\BGM0017.wav";
const char* const kLooseFolder = "pic\\";

// Star number, starting point in the book's sky and role picture; an empty picture name makes the
// star unclickable. Inside CH_StarSystem's methods the name kBook means the class's phase value,
// so the table is reached through StarBookEntry.
constexpr TStarBookEntry kBook[] = {
    {1, 180, 350, "JRole_5_2"},
    {2, 1115, 30, "JRole_5_27"},
    {3, 600, 170, ""},
    {4, 470, 70, ""},
    {5, 220, 50, "JRole_5_8"},
    {6, -40, 350, "JRole_5_4"},
    {7, -240, 300, "JRole_5_25"},
    {8, 480, 300, "JRole_5_1"},
    {9, 60, 160, ""},
    {11, 2000, 320, "JRole_5_45"},
    {12, 900, 150, "JRole_5_14"},
    {14, 776, 78, "JRole_5_12"},
    {15, 914, 30, "JRole_5_30"},
    {16, -430, 360, "JRole_5_35"},
    {19, 697, 280, "JRole_5_10"},
    {20, -140, 55, "JRole_5_10"},
    {23, -390, 210, "JRole_5_38"},
    {24, -340, 70, "JRole_5_24"},
    {27, 1000, 284, "JRole_5_47"},
    {28, -790, 405, ""},
    {29, 1100, 405, "JRole_5_3"},
};

uint32_t TickNow() {
  return platform::GetClock().GetTickCount();
}

uint32_t Since(uint32_t stamp) {
  return platform::TickElapsed(TickNow(), stamp);
}

std::string StarName(int star) {
  return "Star_" + std::to_string(star);
}

int32_t PicWidth(int32_t index) {
  return CachePicDB && index >= 0 ? CachePicDB->GetPicWidth(index) : 0;
}

// Star pictures hold two rows of equal height, so a picture 240 high gives rows of 120. Row 0 is
// the usual look, row 1 the one for a star that has arrived or lies under the mouse.
int32_t RowHeight(int32_t index) {
  return CachePicDB && index >= 0 ? CachePicDB->GetPicHeight(index) / 2 : 0;
}

TRect Row(int32_t index, int row) {
  return Bounds(0, row * RowHeight(index), PicWidth(index), RowHeight(index));
}

void SetEventHold(uint8_t on) {
  if (EventManage) EventManage->EventBusy = on;
}

// A button the size of its picture's first third.
TSe_FixedButton* ThirdButton(TSe_GrBasic& owner, const std::string& picture, int32_t x, int32_t y,
                             std::function<void()> action) {
  // Without the picture in the cache the size stays 0 x 0, yet a button is still returned, so
  // callers can use the result at once. A picture 60 high gives a button 20 high.
  int32_t w = 0, h = 0;
  if (CachePicDB) {
    const int index = CachePicDB->GetPicIndex(picture);
    if (index >= 0) {
      w = CachePicDB->GetPicWidth(index);
      h = CachePicDB->GetPicHeight(index) / 3;
    }
  }
  return MakePictureButton(owner, picture, x, y, w, h, std::move(action));
}

struct TStarListFields {
  std::string Codes;
  void Read(TMessageView& m) {
    const uint8_t count = m.ReadByte();
    Codes = std::string(m.ReadBytes(count));
  }
};

struct TStarRiseFields {
  uint8_t Star = 0;
  uint8_t Figure = 0;
  void Read(TMessageView& m) {
    Star = m.ReadByte();
    Figure = m.ReadByte();
  }
};

}  // namespace

const TStarBookEntry* StarBookEntry(int star) {
  for (const TStarBookEntry& entry : kBook) {
    if (entry.Star == star) return &entry;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The sky

CH_StarSystem::CH_StarSystem() {
  StarPics.fill(-1);
}

CH_StarSystem::~CH_StarSystem() = default;

// Looks in the cache first, then the archive, then the loose folder, asking the cache for the
// index again after each load. The result is written back through the reference, so the caller's
// slot remembers it; -1 means that no source had the picture.
int32_t CH_StarSystem::PictureOf(int32_t& index, const std::string& name) {
  if (CachePicDB == nullptr) return index = -1;
  // The cache reuses its slots: an index kept from earlier is trusted only under its name.
  if (index >= 0 && CachePicDB->GetPicName(index) == name) return index;
  index = CachePicDB->GetPicIndex(name);
  if (index < 0) {
    CachePicDB->LoadFromMrg(name, kMrgBmp, false, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  if (index < 0) {
    CachePicDB->LoadBmpFile(kLooseFolder, name, false, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

// The range check guards the array index; slot 0 is never used because star numbers start at 1.
int32_t CH_StarSystem::StarPicture(int star) {
  if (star < 1 || star > kStars) return -1;
  return PictureOf(StarPics[static_cast<size_t>(star)], StarName(star));
}

int32_t CH_StarSystem::SkyPicture() {
  // The sky has no kept-index shortcut: its index is asked for by name on each call, which is why
  // DrawSky calls this only when the kept one no longer matches.
  if (CachePicDB == nullptr) return SkyPic = -1;
  SkyPic = CachePicDB->GetJpgIndex(kSkyName);
  if (SkyPic < 0) {
    CachePicDB->LoadFromMrg(kSkyName, kMrgJpg, false, 0);
    SkyPic = CachePicDB->GetJpgIndex(kSkyName);
  }
  if (SkyPic < 0) {
    CachePicDB->LoadJpg(kLooseFolder, kSkyName);
    SkyPic = CachePicDB->GetJpgIndex(kSkyName);
  }
  return SkyPic;
}

int32_t CH_StarSystem::FlyingPicture() {
  // An own star uses its single slot OwnStarPic, whatever its number. When the number changes, the
  // name check in PictureOf notices that the slot holds another star and looks the new one up.
  if (OwnStarMode) return PictureOf(OwnStarPic, StarName(Subject));
  return StarPicture(Subject);
}

// Codes run up to kCodes but only those up to kStars have a place in the sky, so AllStarsShown
// opens no code beyond kStars.
bool CH_StarSystem::CountsCollected(int star) const {
  if (star < 1 || star > kCodes) return false;
  return Collected[static_cast<size_t>(star)] != 0 || (AllStarsShown && star <= kStars);
}

bool CH_StarSystem::SkyShown() const {
  // Leans on the numeric order of the phase values. While rising, the world is still the backdrop,
  // and while brightening it has to show again under the thinning black, so both give false.
  return Phase >= kFlying && FadeState != kBrightening;
}

// Each byte is one star. Codes up to kCodes are marked collected, and larger ones carry the
// player's own star as code minus kCodes, the last one winning. The list only adds marks; Reset is
// what clears them.
void CH_StarSystem::RevStarList(const std::string& codes) {
  for (const char c : codes) {
    const uint8_t code = static_cast<uint8_t>(c);
    if (code == 0) continue;
    if (code <= kCodes) {
      Collected[code] = 1;
      if (code <= kStars) StarPicture(code);
    } else {
      OwnStar = static_cast<uint8_t>(code - kCodes);
    }
  }
}

void CH_StarSystem::RevStarRise(uint8_t star, uint8_t figure) {
  // Figure 0 stands for the player. Any other number must be found on the map, or the message is
  // dropped before Subject changes.
  if (star == 0 || (figure != 0 && MapNpc(figure) == nullptr)) return;
  Subject = star;
  if (!IsFighting(g_Player)) StartRise(star, figure);
}

void CH_StarSystem::StartRise(uint8_t star, uint8_t figure) {
  const THuman* from = figure != 0 ? static_cast<const THuman*>(MapNpc(figure)) : g_Player;
  if (from == nullptr) return;
  // Kept because Phase is overwritten below, while StartSkyMusic still has to know whether the
  // map's music was playing.
  const uint8_t phaseBefore = Phase;
  if (phaseBefore == kBook) {
    // The book the rise cuts short takes its leave window and role picture along: left up,
    // the leave button would fade the new sky out before its constellation arrived.
    BookOpen = 0;
    if (StarSysExit) StarSysExit->Hide();
    if (InfoShown) {
      // Cleared before the viewer is hidden, so that a ViewerClosed call arriving from the hiding
      // finds nothing to do and does not bring the leave window back.
      InfoShown = 0;
      if (TH_SHowHumInfoForm) TH_SHowHumInfoForm->Hide();
    }
  }
  Subject = star;
  int32_t picture = -1;
  // A star from an NPC holds the events until the show ends. The player's own star does not; it
  // clears OwnStar instead, which StepFlight or FightCut sets again from Subject.
  if (figure != 0) {
    picture = StarPicture(star);
    OwnStarMode = 0;
    SetEventHold(1);
  } else {
    OwnStar = 0;
    picture = PictureOf(OwnStarPic, StarName(star));
    OwnStarMode = 1;
  }
  const int32_t w = PicWidth(picture);
  const int32_t h = RowHeight(picture);
  // Start and target are top left corners, so half the size is taken off to centre the picture on
  // the figure and later on (416, 300). A row of 200 x 100 gets the target (316, 250).
  StartX = from->ScreenX - w / 2;
  StartY = from->ScreenY - h / 2;
  CurX = StartX;
  CurY = StartY;
  TargetX = kFlightCentreX - w / 2;
  TargetY = kFlightCentreY - h / 2;
  LightOffset = 0;
  SrcRect = Row(picture, 0);
  Phase = kRising;
  FadeState = kNoFade;
  FadeLevel = 0;
  barsBack_ = false;

  TLightSetup setup;
  setup.Name = kRiseLight;
  setup.X = StartX;
  setup.Y = StartY;
  setup.Alpha = kStarAlpha;
  setup.FramesInStrip = 1;
  setup.FirstFrame = 1;
  setup.LastFrame = 1;
  setup.Loop = 1;
  setup.FrameInterval = 100;
  Light.InitLight(setup);
  HideMainScreenBars();
  PlaySoundFile(kRiseSound);
  StartSkyMusic(phaseBefore);
  RiseTime = TickNow();
}

void CH_StarSystem::StartSkyMusic(uint8_t phaseBefore) {
  // Over a sky or book still up, or before the map's music has come back after one, what
  // plays is the sky's own: the map's music saved then stays the one to come back to.
  const bool mapMusicPlays = phaseBefore == kIdle && musicStep_ != TMusicStep::kSavedMusic;
  // Saved even when sound is not ready, since the return below skips only the switch to the sky's
  // music.
  if (mapMusicPlays) SavedMusic = CurrentMusic;
  if (SoundReady != 1) return;
  musicStep_ = TMusicStep::kSkyMusic;
  musicStepAt_ = TickNow();
}

void CH_StarSystem::RunTimedSteps() {
  // A step waits at least 50 ms after it was asked for. There is room for just one, so a newer
  // request replaces a waiting one and restarts the wait.
  if (musicStep_ == TMusicStep::kNone || Since(musicStepAt_) < kMusicPauseMs) return;
  const TMusicStep step = musicStep_;
  // Cleared before the music calls so that the step runs once and not again on the next frame.
  musicStep_ = TMusicStep::kNone;
  if (step == TMusicStep::kSkyMusic) {
    StopMusic();
    PlayMusic(kSkyMusic, false);
  } else if (!SavedMusic.empty()) {
    PlayMusic(SavedMusic, false);
  }
}

void CH_StarSystem::Frame(const TDrawTarget& target) {
  switch (Phase) {
    case kRising:
      FrameRise(target);
      break;
    case kFlying:
    case kArrived:
      FrameFlight(target);
      break;
    case kBook:
      FrameBook(target);
      break;
    default:
      break;
  }
}

void CH_StarSystem::DrawFlyingPicture(const TDrawTarget& target) {
  Light.UpdateLight();
  Light.DrawLight(target, true);
  const int32_t picture = FlyingPicture();
  // A valid index also proves that CachePicDB exists, because the lookups give -1 without it.
  if (picture >= 0)
    CachePicDB->DrawPicRectAlpha(picture, CurX - LightOffset, CurY, SrcRect, kStarAlpha, target);
}

void CH_StarSystem::FrameRise(const TDrawTarget& target) {
  // At most one step of 10 pixels is made per call, however late the frame. A picture 100 high
  // that starts at Y 300 needs 40 steps, about 2.4 seconds, until its lower edge has left the
  // screen at Y -100.
  if (Since(RiseTime) >= kRiseStepMs) {
    CurY -= kRiseStep;
    RiseTime = TickNow();
    if (CurY + RowHeight(FlyingPicture()) < 1) {
      // Off the top of the screen: the sky takes over and the picture comes in from below.
      Phase = kFlying;
      SkyPicture();
      StartY = kScreenHeight;
      CurX = StartX;
      CurY = StartY;
      SkyScroll = -16;
      SkyTop = -20;
      // The distances are measured once from the start of the flight, with Y from the lower screen
      // edge. StepFlight takes its fixed direction from them.
      DistX = std::abs(TargetX - StartX);
      DistY = std::abs(TargetY - kScreenHeight);
      const uint32_t now = TickNow();
      // All the stamps start together; an old LastStepX or LastStepY would turn the time since an
      // earlier flight into one huge first step.
      RiseTime = LastStepX = LastStepY = ScrollTime = now;
      return;
    }
  }
  DrawFlyingPicture(target);
}

void CH_StarSystem::ScrollSky() {
  if (Since(ScrollTime) < kScrollStepMs) return;
  ScrollTime = TickNow();
  ++SkyScroll;
  if (SkyScroll >= kSkyWrap) SkyScroll = 0;
}

void CH_StarSystem::DrawSky(const TDrawTarget& target) {
  if (CachePicDB == nullptr) return;
  if (SkyPic < 0 || CachePicDB->GetJpgIndex(kSkyName) != SkyPic) SkyPicture();
  if (SkyPic < 0) return;
  // Two copies lie kSkyWrap apart, so the left one fills the gap that opens as the first moves
  // right, and the jump of SkyScroll back to 0 does not show.
  CachePicDB->DrawJpg(SkyPic, SkyScroll, SkyTop, 0, true, target);
  CachePicDB->DrawJpg(SkyPic, SkyScroll - kSkyWrap, SkyTop, 0, true, target);
}

namespace {

// One axis's move toward its target by `step`, held at the target.
int32_t MoveToward(int32_t current, int32_t start, int32_t target, int32_t step) {
  // The direction comes from the start, not the current place, and the clamp prevents
  // overshooting: from 252 toward 250 after a start at 600, a step of 3 gives 250, not 249.
  if (target >= start) return std::min(current + step, target);
  return std::max(current - step, target);
}

}  // namespace

void CH_StarSystem::StepFlight() {
  const uint32_t now = TickNow();
  const double sx = platform::TickElapsed(now, LastStepX) * kFlightSpeed;
  const double sy = platform::TickElapsed(now, LastStepY) * kFlightSpeed;
  LastStepX = now;
  LastStepY = now;
  // The axis with the longer way sets the pace and the other follows in proportion. With DistX
  // 175, DistY 350 and 16 ms gone, Y leads by 3.2 rounded to 3, and X follows by just under 1.5,
  // rounded to 1.
  const bool xLeads = DistX >= DistY;
  const int32_t lead = static_cast<int32_t>(std::nearbyint(xLeads ? sx : sy));
  // The small addition keeps the division valid when both distances are 0.
  const double larger = (xLeads ? DistX : DistY) + 0.0001;
  const int32_t follow =
      static_cast<int32_t>(std::nearbyint(lead * double(xLeads ? DistY : DistX) / larger));
  const int32_t stepX = xLeads ? lead : follow;
  const int32_t stepY = xLeads ? follow : lead;
  CurX = MoveToward(CurX, StartX, TargetX, stepX);
  CurY = MoveToward(CurY, StartY, TargetY, stepY);
  // Only the leading axis decides the arrival. Rounding can leave the follower short of its
  // target, so both coordinates are set to the target below.
  const bool arrived = xLeads ? std::abs(CurX - TargetX) < 1 : std::abs(CurY - TargetY) < 1;
  if (!arrived) return;
  Phase = kArrived;
  BlinkCount = 0;
  CurX = TargetX;
  CurY = TargetY;
  SrcRect = Row(FlyingPicture(), 1);
  // The star counts as gathered from its arrival, not from the message that started the rise.
  // FightCut makes the same entry for a show broken off earlier.
  if (OwnStarMode) {
    OwnStar = Subject;
  } else if (Subject >= 1 && Subject <= kCodes) {
    Collected[Subject] = 1;
  }
  // RiseTime now times the hold, whose steps StepArrived counts.
  RiseTime = now;
}

void CH_StarSystem::StepArrived() {
  if (Since(RiseTime) < kBlinkStepMs) return;
  SrcRect = Row(FlyingPicture(), 1);
  RiseTime = TickNow();
  ++BlinkCount;
  // Five steps of 300 ms hold the star for at least 1.5 seconds. Testing for exactly five, with no
  // fade running, starts the darkening once, though the count goes on while it runs.
  if (BlinkCount == kBlinkSteps && FadeState == kNoFade) {
    FadeState = kDarkening;
    FadeLevel = 0;
  }
}

void CH_StarSystem::BarsBack() {
  // Brightening lasts many frames but the bars are to be shown once. The flag is taken back when a
  // rise starts or the book opens.
  if (barsBack_) return;
  barsBack_ = true;
  ShowMainUI(1);
}

void CH_StarSystem::FrameFlight(const TDrawTarget& target) {
  // At full dark the sky is dropped: from here on only the black is drawn, and the world appears
  // beneath it as it thins.
  if (FadeState == kBrightening) {
    BarsBack();
  } else {
    ScrollSky();
    DrawSky(target);
    if (Phase == kFlying) {
      StepFlight();
    } else {
      StepArrived();
    }
    DrawFlyingPicture(target);
  }
  FadeStep(target);
}

void CH_StarSystem::FadeStep(const TDrawTarget& target) {
  if (FadeState == kNoFade) return;
  // Filled before the level changes, so that level 20 is drawn first when brightening and level 1
  // last, just before EndFade.
  kx_Clipper_Alpha_Fill(target, Bounds(0, 0, kScreenWidth, kScreenHeight),
                        kx_ARGB(FadeLevel * kFadeWeight, 0, 0, 0));
  if (FadeState == kDarkening) {
    ++FadeLevel;
    if (FadeLevel > kFadeTop) FadeState = kBrightening;
    return;
  }
  if (FadeLevel > 1) {
    --FadeLevel;
    return;
  }
  EndFade();
}

void CH_StarSystem::EndFade() {
  FadeState = kNoFade;
  FadeLevel = 0;
  Subject = 0;
  Phase = kIdle;
  InfoShown = 0;
  if (StarSysExit) StarSysExit->Hide();
  // The map's music is only requested here. Phase is already idle, so until the step has run,
  // StartSkyMusic must look at musicStep_ to avoid saving the sky's music as the map's.
  musicStep_ = TMusicStep::kSavedMusic;
  musicStepAt_ = TickNow();
  if (AllFormManager) AllFormManager->RestoreTalkPanel();
  SetEventHold(0);
}

// To be called while Phase is still idle: StartSkyMusic is handed the current Phase and saves the
// map's music only then. The caller sets the book phase afterwards.
void CH_StarSystem::OpenBook() {
  Drift.fill(0);
  SkyPicture();
  uint8_t order = 0;
  BookOrder.fill(0);
  for (int star = 1; star <= kStars; ++star) {
    if (!CountsCollected(star)) continue;
    // Collected stars get running numbers from 1 in star order; 0 marks a star that is not in the
    // book.
    BookOrder[static_cast<size_t>(star)] = ++order;
    StarPicture(star);
  }
  Page = 1;
  OwnStarDrift = 0;
  if (OwnStar != 0) PictureOf(OwnStarPic, StarName(OwnStar));
  StartSkyMusic(Phase);
  Hovered = 0;
  barsBack_ = false;
  if (StarSysExit) StarSysExit->Show();
  ScrollTime = TickNow();
}

void CH_StarSystem::FrameBook(const TDrawTarget& target) {
  if (FadeState == kBrightening) {
    BarsBack();
    FadeStep(target);
    return;
  }
  // Moves by frame, not by clock: 2 pixels each time, for uncollected stars too.
  for (int star = 1; star <= kCodes; ++star) Drift[static_cast<size_t>(star)] += kBookDriftStep;
  OwnStarDrift += kBookDriftStep;

  const TPoint mouse = InputDevice ? InputDevice->GetMousePos() : TPoint{-1, -1};
  auto inside = [&mouse](int32_t x, int32_t y, int32_t w, int32_t h) {
    return mouse.X >= x && mouse.X <= x + w && mouse.Y >= y && mouse.Y <= y + h;
  };
  // Found anew each frame at the places drawn below, and read later by ClickStar. Where pictures
  // overlap the lowest star number wins, and the own star is tried last.
  Hovered = 0;
  for (int star = 1; star <= kStars && Hovered == 0; ++star) {
    const TStarBookEntry* entry = StarBookEntry(star);
    if (entry == nullptr || !CountsCollected(star)) continue;
    const int32_t picture = StarPicture(star);
    if (inside(entry->X + Drift[static_cast<size_t>(star)], entry->Y, PicWidth(picture),
               RowHeight(picture)))
      Hovered = static_cast<uint8_t>(star);
  }
  if (Hovered == 0 && OwnStar != 0) {
    const int32_t picture = PictureOf(OwnStarPic, StarName(OwnStar));
    if (inside(kOwnStarX + OwnStarDrift, kOwnStarY, PicWidth(picture), RowHeight(picture)))
      Hovered = kOwnStarHover;
  }

  ScrollSky();
  DrawSky(target);

  auto drawStar = [&](int32_t picture, int32_t x, int32_t y, bool hovered) {
    const int32_t w = PicWidth(picture);
    if (picture < 0 || x + w <= 0 || x >= kScreenWidth) return;
    CachePicDB->DrawPicRectAlpha(picture, x, y, Row(picture, hovered ? 1 : 0), kStarAlpha, target);
  };
  for (int star = 1; star <= kStars; ++star) {
    const TStarBookEntry* entry = StarBookEntry(star);
    if (entry == nullptr || !CountsCollected(star)) continue;
    int32_t& drift = Drift[static_cast<size_t>(star)];
    drawStar(StarPicture(star), entry->X + drift, entry->Y, Hovered == star);
    // The jump back happens out of sight, as 1250 lies beyond the 800 wide screen. A star at X 180
    // gets there after 535 frames and its drift becomes -1230, which puts it at -1050. An entry at
    // X 2000 makes the jump at the end of its first frame.
    if (entry->X + drift >= kBookWrapX) drift = kBookReenterX - entry->X;
  }
  if (OwnStar != 0) {
    drawStar(PictureOf(OwnStarPic, StarName(OwnStar)), kOwnStarX + OwnStarDrift, kOwnStarY,
             Hovered == kOwnStarHover);
    if (kOwnStarX + OwnStarDrift >= kBookWrapX) OwnStarDrift = kBookReenterX - kOwnStarX;
  }
  FadeStep(target);
}

void CH_StarSystem::ClickStar() {
  if (InfoShown) return;
  std::string picture;
  if (Hovered == kOwnStarHover) {
    picture.clear();
  } else {
    // With nothing under the mouse Hovered is 0, which has no entry, so the click ends here.
    const TStarBookEntry* entry = StarBookEntry(Hovered);
    if (entry == nullptr || entry->RolePicture[0] == '\0') return;
    picture = entry->RolePicture;
  }
  if (StarSysExit) StarSysExit->Hide();
  if (TH_SHowHumInfoForm) {
    TH_SHowHumInfoForm->Show();
    // "JRole_<group>_<page>": the viewer loads it when the cache lacks it.
    if (!picture.empty()) {
      // For "JRole_5_27" the text after the six characters "JRole_" is "5_27", where atoi stops at
      // the underscore and gives group 5; the part after the last underscore gives page 27.
      const size_t second = picture.rfind('_');
      TH_SHowHumInfoForm->Group = std::atoi(picture.c_str() + 6);
      TH_SHowHumInfoForm->Page = std::atoi(picture.c_str() + second + 1);
      TH_SHowHumInfoForm->LoadPictures();
    }
  }
  InfoShown = 1;
}

// True means that the release was used up. Every release is swallowed while a show runs; in the
// book the left button opens a star's picture, and the right one closes an open picture first and
// only otherwise starts the fade.
bool CH_StarSystem::MouseReleased(int button) {
  if (Phase == kIdle) return false;
  if (Phase != kBook) return true;
  if (button == kMouseLeft) {
    if (FadeState == kNoFade) ClickStar();
  } else if (button == kMouseRight) {
    if (InfoShown) {
      if (TH_SHowHumInfoForm) TH_SHowHumInfoForm->Hide();
      InfoShown = 0;
    } else if (FadeState == kNoFade) {
      FadeState = kDarkening;
      FadeLevel = 0;
      BookOpen = 0;
    }
  }
  return true;
}

void CH_StarSystem::ViewerClosed() {
  if (!InfoShown) return;
  InfoShown = 0;
  // The leave window was hidden when the picture opened. It returns only over the book, since the
  // viewer may also close after the sky has gone.
  if (Phase == kBook && StarSysExit) StarSysExit->Show();
}

void CH_StarSystem::FightCut() {
  if (Phase == kIdle) return;
  // A rise cut short still gives its star, just as its arrival would have. After an arrival this
  // only repeats the same entry, and the book has no star to give.
  if (Phase != kBook) {
    if (OwnStarMode) {
      OwnStar = Subject;
    } else if (Subject >= 1 && Subject <= kCodes) {
      Collected[Subject] = 1;
    }
  }
  Phase = kIdle;
  FadeState = kNoFade;
  FadeLevel = 0;
  InfoShown = 0;
  if (StarSysExit) StarSysExit->Hide();
  SetEventHold(0);
  // Cleared first so that BarsBack shows the bars even if this show has already done so once.
  barsBack_ = false;
  BarsBack();
}

void CH_StarSystem::Reset() {
  // A sky cut by the reset lets the events go on.
  if (Phase != kIdle) SetEventHold(0);
  if (StarSysExit) StarSysExit->Hide();
  // The book's role picture goes with it, not left up over the login screen.
  if (InfoShown) {
    InfoShown = 0;
    if (TH_SHowHumInfoForm) TH_SHowHumInfoForm->Hide();
  }
  Collected.fill(0);
  OwnStar = 0;
  Subject = 0;
  Phase = kIdle;
  FadeState = kNoFade;
  FadeLevel = 0;
  InfoShown = 0;
  BookOpen = 0;
  // Drops a waiting music step, which would otherwise start the sky's or the map's music after the
  // reset.
  musicStep_ = TMusicStep::kNone;
}

// ---------------------------------------------------------------------------------------------
// The leave window and the note book

CH_StarSysExit::CH_StarSysExit() {
  Name = "CH_StarSysExit";
  SetVisible(false);
  LeaveButton = ThirdButton(*this, "Btn_Minimize_1", 780, 10, [this] { LeaveClick(); });
  LeaveButton->SetHint("離開"_b5);
}

CH_StarSysExit::~CH_StarSysExit() {
  // The global is cleared only if it points at this object, so destroying another instance leaves
  // it valid.
  if (StarSysExit == this) StarSysExit = nullptr;
}

void CH_StarSysExit::LeaveClick() {
  if (StarSystem) {
    StarSystem->BookOpen = 0;
    // Starts the fade without looking at Phase, so this window may be up only while the book is.
    StarSystem->FadeState = CH_StarSystem::kDarkening;
    StarSystem->FadeLevel = 0;
  }
  Hide();
}

CH_NoteBook::CH_NoteBook() {
  Name = "CH_NoteBook";
  SetVisible(false);
  int32_t w = 0, h = 0;
  if (CachePicDB) {
    const int index = CachePicDB->GetPicIndex("Form_NoteBook");
    if (index >= 0) {
      w = CachePicDB->GetPicWidth(index);
      h = CachePicDB->GetPicHeight(index);
    }
  }
  SetPicture("Form_NoteBook", 300, 150, w, h, true, 0, 0, w, h);
  Width = w;
  Height = h;
  struct TBook {
    const char* picture;
    int32_t top;
    std::string hint;
  };
  const TBook books[] = {{"Btn_MissionBook", 58, "任務查詢"_b5},
                         {"Btn_MonsterBook", 99, "怪物資料檢視"_b5},
                         {"Btn_StarBook", 142, "角色介紹"_b5}};
  for (int i = 0; i < 3; ++i) {
    // A constant of its own per turn, captured by value, so that each button keeps its number 1 to
    // 3 for BookClick.
    const int tag = i + 1;
    BookButtons[static_cast<size_t>(i)] =
        ThirdButton(*this, books[i].picture, 63, books[i].top, [this, tag] { BookClick(tag); });
    BookButtons[static_cast<size_t>(i)]->Tag = tag;
    BookButtons[static_cast<size_t>(i)]->SetHint(books[i].hint);
  }
  ThirdButton(*this, "btn_close_1", 80, 190, [this] { HideForm(); })->SetHint("關閉視窗"_b5);
  ThirdButton(*this, "btn_close_s_1", 173, 26, [this] { HideForm(); })->SetHint("關閉視窗"_b5);
}

CH_NoteBook::~CH_NoteBook() {
  if (NoteBook == this) NoteBook = nullptr;
}

void CH_NoteBook::HideForm() {
  Hide();
}

void CH_NoteBook::BookClick(int tag) {
  switch (tag) {
    case 1:
      if (jo_TaskView) jo_TaskView->ToggleVisible();
      break;
    case 2:
      if (StarSystemNeighbours.ToggleMonsterBook) StarSystemNeighbours.ToggleMonsterBook();
      break;
    case 3: {
      // All the refusals come before anything is hidden, because the bars are brought back only by
      // a show that really ran.
      if (StarSystem == nullptr || StarSystem->Phase != CH_StarSystem::kIdle) return;
      if (StarSystemNeighbours.MaidBusy && StarSystemNeighbours.MaidBusy()) return;
      if (Form1 && Form1->MemoryMode == kShortMemory) return;
      if (AllFormManager) AllFormManager->HideMallForms();
      HideMainScreenBars();
      StarSystem->OpenBook();
      // Set after OpenBook, which needs the idle phase to save the map's music.
      StarSystem->Phase = CH_StarSystem::kBook;
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Start-up

void InstallStarSystemMessages(TFConnect& connect) {
  connect.RegisterBuilder(kStarMajor, kChoiceCode, [](TMessageWriter& m, uint8_t, int32_t) {
    // With no choice made the builder writes nothing and reports false.
    if (StarSystem == nullptr || StarSystem->StarChoice == 0) return false;
    m.Byte(StarSystem->StarChoice);
    m.Byte(StarSystem->StarChoiceExtra);
    return true;
  });
  connect.RegisterHandler(
      kStarMajor, kListCode,
      Decoded<TStarListFields>([](const TMessageContext&, const TStarListFields& f) {
        if (StarSystem) StarSystem->RevStarList(f.Codes);
      }));
  connect.RegisterHandler(
      kStarMajor, kRiseCode,
      Decoded<TStarRiseFields>([](const TMessageContext&, const TStarRiseFields& f) {
        if (StarSystem) StarSystem->RevStarRise(f.Star, f.Figure);
      }));
}

void InstallStarSystem() {
  RegisterCreationInstance<CH_StarSystem>(35, "StarSystem", StarSystem);
  ResetSteps.Add(TResetStep::kStarSky, [] {
    if (StarSystem) StarSystem->Reset();
  });
  SetWindowMaker("CH_StarSysExit", StarSysExit);
  SetWindowMaker("CH_NoteBook", NoteBook);
}

namespace {

// True in every phase but idle, the book included. Walking, events, figure data and input all ask
// this one test.
bool SkyRunning() {
  return StarSystem != nullptr && StarSystem->Phase != CH_StarSystem::kIdle;
}

}  // namespace

void InstallStarSystemSeams() {
  // Uses the narrower SkyShown, because during the rise and the brightening the figures are still
  // to be seen.
  FigureNeighbours.StarSkyShown = [] { return StarSystem != nullptr && StarSystem->SkyShown(); };
  WalkNeighbours.StarSystemRunning = SkyRunning;
  EventNeighbours.StarMapBusy = SkyRunning;
  FigureDataNeighbours.StarShowRunning = SkyRunning;
  FightNeighbours.CloseStarSky = [] {
    if (StarSystem) StarSystem->FightCut();
  };
  PictureViewerNeighbours.ViewerClosed = [] {
    if (StarSystem) StarSystem->ViewerClosed();
  };
}

void SetUpStarSystem(TForm1& form) {
  form.InputHooks.StarSky = SkyRunning;
  form.InputHooks.StarSkyRelease = [](int button) {
    return StarSystem != nullptr && StarSystem->MouseReleased(button);
  };
  form.Frame.Add(TFramePhase::kGameTimers, [] {
    if (StarSystem) StarSystem->RunTimedSteps();
  });
  // Over the whole world, the front effects with it: the sky covers them.
  form.Frame.AddFirst(TFramePhase::kWorldMarks, [] {
    if (StarSystem) StarSystem->Frame(FrameTarget());
  });
}
