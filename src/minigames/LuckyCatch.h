#pragma once
// The lucky catch game: a thrower walks to and fro along the top of the screen and drops
// prizes and bombs; the player's figure at the bottom follows the mouse sideways and catches
// them. A prize scores a point, a bomb costs one of three lives; 30 seconds, won with 30
// points and a life left. The client decides the result alone.
#include <array>
#include <cstdint>
#include <memory>

#include "graphics/DZ_Light.h"
#include "minigames/SportManage.h"
#include "support/geometry.h"
#include "ui/se_UI.h"

class THuman;

inline constexpr uint8_t kLuckyCatchOp = 13;

namespace luckey {

// One falling object (or a plain position holder): x, y is the bottom centre of its frame.
struct TTobj {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t FrameHeight = 0;
  int32_t FrameWidth = 0;
  int32_t Frame = 0;
  int32_t PicIndex = -1;
  TRect Source;
  int32_t HalfWidth = 0;
  int32_t Kind = 0;  // 1 prize, 2 bomb
  int32_t LastFrame = 0;
  uint8_t Active = 0;
  int32_t Speed = 0;
};

// The 51 falling objects and the bomb's flash.
class TobjManage {
 public:
  static constexpr int kSlots = 51;
  enum : int32_t { kPrize = 1, kBomb = 2 };

  // The first free slot takes the object; with all 51 falling nothing is dropped.
  bool Drop(int32_t x, int32_t y, int32_t speed, int32_t frames, int32_t picture, int32_t kind);
  void Fall();
  // The objects caught at the catcher's (x, y), each scored by `caught` (its kind, place).
  template <typename F>
  void Catch(int32_t x, int32_t y, F&& caught) {
    for (TTobj& o : Objects) {
      if (o.Active == 0) continue;
      if (x - o.HalfWidth - 10 < o.X && o.X < x + o.HalfWidth + 10 &&
          y - o.FrameHeight - 50 < o.Y && o.Y < y + 20) {
        o.Active = 0;
        caught(o);
      }
    }
  }
  void DrawAll();
  int ActiveCount() const;

  std::array<TTobj, kSlots> Objects{};
  TLight Flash;
};

}  // namespace luckey

// The game's window: "離開" only.
class TLuckeyForm : public TSe_Form {
 public:
  TLuckeyForm();
  ~TLuckeyForm() override;
  TSe_FixedButton* ExitButton = nullptr;
};

extern TLuckeyForm* LuckeyForm;

class TLuckey : public TBaseSport {
 public:
  static constexpr int32_t kPlaySeconds = 30;
  static constexpr int32_t kWinningScore = 30;
  enum : int32_t { kOver = 0, kCountdown = 2, kPlaying = 3 };

  explicit TLuckey(uint16_t gameNumber);
  ~TLuckey() override;

  void Update() override { Step(); }
  void Draw() override;
  void Step();
  void Leave();
  void Finish(uint8_t result);
  // The words the end shows: "Game Over", "You Win" or "You Lose".
  const char* EndWord() const;

  uint8_t Result = 0;
  int32_t TimeLeft = kPlaySeconds;
  uint32_t ClockBase = 0;
  int32_t Score = 0;
  int32_t Lives = 3;
  int32_t Countdown = 4;
  int32_t State = kCountdown;
  uint32_t EndTime = 0;
  std::unique_ptr<THuman> Thrower;
  std::unique_ptr<THuman> Catcher;
  TPoint CatcherAt{400, 550};
  TPoint ThrowerAt{400, 150};
  luckey::TobjManage Objects;
  int32_t Direction = 1;
  bool Left = false;

 private:
  void StepCountdown(uint32_t now);
  void StepCatcher();
  void StepDrop();

  int BombPic = -1;
  int PrizePic = -1;
  int ScorePic = -1;
  int TimePic = -1;
  int HeartPic = -1;
  int BackgroundJpg = -1;
  int Overlay1 = -1;
  int Overlay2 = -1;
  int LifePic = -1;
};

// The x of the last drop; 0 before the first. It is kept from one game to the next.
int32_t& LuckeyLastDropX();

void InstallLuckyCatch(TSportManage& manage);
void InstallLuckyCatchWindow();
