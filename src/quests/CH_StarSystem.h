#pragma once
// The star sky: a small scene of its own over or instead of the map. A constellation the
// server announces rises from a figure of the scene (or from the player), the screen turns to
// the night sky, the picture flies to the middle, lights up and the view fades back to the
// map; the third book of the note book shows every collected constellation drifting across
// the sky, and a click on one shows its role picture.
//
// Every step runs in the frame: the short pauses before a music change are timed steps of
// the frame, so no frame waits.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "graphics/DZ_Light.h"
#include "graphics/draw_target.h"
#include "support/geometry.h"
#include "support/seam.h"
#include "ui/se_UI.h"

class TFConnect;
class TForm1;
class TSe_FixedButton;

// One constellation of the book: its place in the sky and the role picture a click shows
// (empty: none).
struct TStarBookEntry {
  uint8_t Star = 0;
  int32_t X = 0;
  int32_t Y = 0;
  const char* RolePicture = "";
};

// The book place of a constellation 1..29; null for one without a place.
const TStarBookEntry* StarBookEntry(int star);

// What the star sky reaches above it; an empty entry answers the default in brackets.
struct TStarSystemNeighbours {
  // The robot-maid menu is busy, which keeps the star book shut (no).
  TSeam<bool()> MaidBusy;
  // The note book's second book: the monster collection book shown or hidden (nothing).
  TSeam<void()> ToggleMonsterBook;
};
extern TStarSystemNeighbours StarSystemNeighbours;

class CH_StarSystem {
 public:
  static constexpr int kStars = 29;          // constellations with pictures
  static constexpr int kCodes = 88;          // codes the list can mark collected
  static constexpr int kOwnStarHover = 89;   // Hovered: the own constellation
  static constexpr int32_t kSkyWrap = 832;   // the sky picture's width
  static constexpr int32_t kOwnStarX = 300;  // the own constellation's book place
  static constexpr int32_t kOwnStarY = 200;

  enum : uint8_t { kIdle = 0, kRising = 1, kFlying = 2, kArrived = 3, kBook = 4 };
  enum : uint8_t { kNoFade = 0, kDarkening = 1, kBrightening = 2 };

  CH_StarSystem();
  ~CH_StarSystem();

  // 15/19: the codes of the list. A code 1..88 is collected; 89 and above is the player's
  // own constellation (code - 88). Codes 1..29 have their pictures loaded at once.
  void RevStarList(const std::string& codes);
  // 15/20: the constellation rises from the scene's map NPC `figure` (0: the player), unless
  // the player fights; a figure outside the scene's map NPCs changes nothing.
  void RevStarRise(uint8_t star, uint8_t figure);
  void StartRise(uint8_t star, uint8_t figure);
  // The third book of the note book: the collected constellations over the sky.
  void OpenBook();

  // The frame's drawing after the world, by phase.
  void Frame(const TDrawTarget& target);
  void FrameRise(const TDrawTarget& target);
  void FrameFlight(const TDrawTarget& target);
  void FrameBook(const TDrawTarget& target);
  // The timed steps that wait out a short pause (the music changes); every game frame.
  void RunTimedSteps();

  // The left button released in the book without a fade.
  void ClickStar();
  // A mouse button released in the game view: true when the sky took it (any button while
  // it is up).
  bool MouseReleased(int button);
  // A fight starts: the sky ends at once with its subject recorded, the bars come back.
  void FightCut();
  // The role picture viewer hid itself.
  void ViewerClosed();
  // The client reset: nothing collected, nothing running.
  void Reset();

  // Whether the sky covers the map (the figures and overlays are not drawn).
  bool SkyShown() const;

  uint8_t Subject = 0;
  uint8_t Phase = kIdle;
  std::array<uint8_t, kCodes + 1> Collected{};
  std::array<int32_t, kCodes + 1> StarPics{};
  int32_t StartX = 0, StartY = 0, TargetX = 0, TargetY = 0, CurX = 0, CurY = 0;
  uint32_t RiseTime = 0;
  uint32_t LastStepX = 0, LastStepY = 0;
  int32_t DistX = 0, DistY = 0;
  TRect SrcRect{};
  int32_t SkyPic = -1;
  uint8_t BookOpen = 0;
  uint8_t Hovered = 0;
  uint8_t BlinkCount = 0;
  int32_t SkyScroll = 0;
  int32_t SkyTop = -20;
  uint32_t ScrollTime = 0;
  TLight Light;
  int32_t LightOffset = 0;
  std::array<int32_t, kCodes + 1> Drift{};
  uint8_t FadeState = kNoFade;
  uint8_t FadeLevel = 0;
  uint8_t StarChoice = 0;
  uint8_t StarChoiceExtra = 0;
  uint8_t OwnStar = 0;
  int32_t OwnStarPic = -1;
  int32_t OwnStarDrift = 0;
  uint8_t OwnStarMode = 0;
  std::string SavedMusic;
  uint8_t InfoShown = 0;
  std::array<uint8_t, kCodes + 1> BookOrder{};
  uint8_t PageMode = 1;
  uint8_t Page = 0;
  // The developer switch: constellations 1..29 count as collected in the book.
  bool AllStarsShown = false;

 private:
  // The music change that waits its pause out.
  enum class TMusicStep : uint8_t { kNone, kSkyMusic, kSavedMusic };

  int32_t StarPicture(int star);
  int32_t PictureOf(int32_t& index, const std::string& name);
  int32_t SkyPicture();
  // The sky's music after its pause, the map's saved to come back to; `phaseBefore` is the
  // phase the sky was in when it started again.
  void StartSkyMusic(uint8_t phaseBefore);
  void DrawSky(const TDrawTarget& target);
  void ScrollSky();
  void StepFlight();
  void StepArrived();
  void DrawFlyingPicture(const TDrawTarget& target);
  void FadeStep(const TDrawTarget& target);
  void EndFade();
  void BarsBack();
  bool CountsCollected(int star) const;
  int32_t FlyingPicture();

  TMusicStep musicStep_ = TMusicStep::kNone;
  uint32_t musicStepAt_ = 0;
  bool barsBack_ = false;
};

extern CH_StarSystem* StarSystem;

// The one-button window over the star book: leaving fades back to the map.
class CH_StarSysExit : public TSe_Form {
 public:
  CH_StarSysExit();
  ~CH_StarSysExit() override;
  void LeaveClick();

  TSe_FixedButton* LeaveButton = nullptr;
};
extern CH_StarSysExit* StarSysExit;

// The note book: missions, monsters and role introductions (the star book).
class CH_NoteBook : public TSe_Form {
 public:
  CH_NoteBook();
  ~CH_NoteBook() override;
  void BookClick(int tag);
  void HideForm();

  std::array<TSe_FixedButton*, 3> BookButtons{};
};
extern CH_NoteBook* NoteBook;

// Request 15/15 (the chosen constellation), server 15/19 and 15/20.
void InstallStarSystemMessages(TFConnect& connect);
// The star sky's creation entry, its reset step and the loader's two windows.
void InstallStarSystem();
// The seams the star sky owns: the figures, walking, events and films held while it runs,
// the fight's cut and the picture viewer's close.
void InstallStarSystemSeams();
// Its frame steps and the main form's input guards.
void SetUpStarSystem(TForm1& form);
