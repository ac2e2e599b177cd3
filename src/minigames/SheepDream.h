#pragma once
// The sheep dream game: a child sleeps in the middle of the screen and one animal at a time
// drops in beside a large hammer. Three of the six kinds must be hit (a point each; one let
// through costs a life), three must be spared (a hit costs a life). 30 seconds or three
// lives; won with a life left. Mode 1 dresses the game with sheep, mode 2 with pigs. The
// game runs wholly on the client and reports only its result.
#include <array>
#include <cstdint>
#include <memory>

#include "minigames/RoleGames.h"
#include "minigames/SportManage.h"

inline constexpr uint8_t kSheepDreamOp = 5;

class Tsport_SheepDream : public TBaseSport {
 public:
  static constexpr int kScenePictures = 9;
  static constexpr int32_t kPlaySeconds = 30;
  static constexpr int32_t kLives = 3;
  static constexpr int32_t kEndSteps = 5;
  static constexpr int32_t kCursorHammer = 13;

  explicit Tsport_SheepDream(int32_t mode);
  ~Tsport_SheepDream() override;

  void Update() override { Step(); }
  void Draw() override;
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) override {
    HandleMouseDown(button, shift, x, y);
  }
  void MouseMove(uint8_t shift, int32_t x, int32_t y) override { HandleMouseMove(shift, x, y); }

  void Start();
  void Leave();
  void Step();
  void HandleMouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  void HandleMouseMove(uint8_t, int32_t, int32_t) {}

  // Kinds 1, 3 and 5 are to be hit; 0, 2 and 4 to be spared.
  static bool IsToHit(int32_t kind) { return kind % 4 == 1 || kind % 4 == 3; }
  // The scene picture (2..9) of the current animal; 0 for a dressing that has none.
  int32_t AnimalPicture() const;
  // Frames a turn lasts with the seconds left: 25 at the start, one less every 6 seconds.
  int32_t TurnLength() const { return 25 - (kPlaySeconds - SecondsLeft) / 6; }
  // Whether (x, y) lies in one of the three hit rectangles.
  static bool InHitArea(int32_t x, int32_t y);
  bool Won() const { return Lives > 0; }

  std::unique_ptr<TSheep_role> Player;
  uint8_t Running = 0;
  int BackgroundJpg = -1;
  int SceneryPic1 = -1;
  int SceneryPic2 = -1;
  int SceneryPic3 = -1;
  int FlashPic = -1;
  int LifePic = -1;
  int HammerPic = -1;
  int32_t HammerFrame = 0;
  // Slots 1..9: the child, then the sheep set (2..5) and the pig set (6..9).
  std::array<int, kScenePictures + 1> ScenePics{};
  int32_t TurnCounter = 0;
  int32_t AnimalKind = 0;
  int32_t HammerCounter = 10;
  uint8_t HitThisTurn = 0;
  uint8_t FlashOn = 0;
  int32_t FlashSub = 0;
  int32_t FlashFrame = 0;
  int32_t Score = 0;
  int32_t Lives = kLives;
  int32_t SecondsLeft = kPlaySeconds;
  uint32_t SecondBase = 0;
  int32_t DropOffset = 0;
  int32_t FrameSelector = 0;
  uint8_t Over = 0;
  int32_t EndCountdown = 0;
  int32_t Mode = 1;
  TRoleHudPictures Labels;
  // The player gave up (the leave button or the exit panel): the play stops, so that its end
  // cannot report a second, different result.
  bool Left = false;

 private:
  void PlayStep();
  void FlashStep();
  void End();
  void DrawScene(const TDrawTarget& target);
};

// The op's row: the game, its start action and its leave routine.
void InstallSheepDream(TSportManage& manage);
// The start window's explanation by the dressing: sheep for mode 1, else pigs.
const char* SheepDreamStartPicture();
