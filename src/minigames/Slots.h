#pragma once
// The slot machines: three reels of sixteen symbols beside a board of ten prizes. The server
// takes the payment, picks the prize and names each reel's stop; the reels turn, stop one
// after the other on the server's symbols after fixed delays, the prize is announced and a
// listed prize blinks on the board. Lucky7, switched on by the server, gives a free spin at a
// count of seven. Three machines share the play and differ in price, payment and prizes.
#include <array>
#include <cstdint>

#include "minigames/Capsule.h"

inline constexpr int kReels = 3;
inline constexpr int32_t kReelSymbols = 16;

class TSlotmachGame : public TEggMachine {
 public:
  static constexpr std::array<uint32_t, kReels> kStopDelays = {1800, 3000, 4200};
  static constexpr uint32_t kHighlightMs = 2400;
  static constexpr uint32_t kHighlightFrameMs = 150;

  TSlotmachGame();
  ~TSlotmachGame() override;

  void Draw() override;

  void Play() override;
  void Leave(uint8_t result) override;
  bool IsSpinning() const override { return Spinning; }
  // Kind 1 with the prize index, the three stops in reel order and the count; kind 2 a
  // refusal. A result naming a prize past the table or a stop outside 1..16 is ignored.
  void RevResult(uint8_t kind, uint8_t index, const std::array<uint8_t, kReels>& stops,
                 uint8_t count);
  void AnimateReels();
  void DrawBanner();
  void CloseMachine(uint8_t result);
  void StayOpen() { Shown = true; }

  int BackgroundPic = -1;
  int RingPic = -1;
  int HighlightPic = -1;
  int BannerPic = -1;
  int32_t HighlightFrame = 1;
  std::array<int32_t, kReels> ReelPos{1, 1, 1};
  std::array<int32_t, kReels> ReelStop{1, 1, 1};
  std::array<uint32_t, kReels> ReelStepMs{50, 50, 50};
  std::array<bool, kReels> ReelStopped{};
  int32_t PrizeItem = 0;  // the won item's id
  int32_t PrizeIndex = 0;
  bool HighlightOn = false;
  bool ListedPrizeDue = false;
  bool Spinning = false;
  bool SpinSoundDue = false;
  // A result has come and is not announced yet.
  bool ResultPending = false;
  uint32_t SpinStart = 0;
  uint32_t LastStep = 0;
  uint32_t HighlightStart = 0;
  uint32_t HighlightFrameTime = 0;
  uint32_t BannerStart = 0;
  bool BannerSliding = false;

 protected:
  explicit TSlotmachGame(uint8_t op);
  // Steps 5 on of a press: the play starts and the request goes.
  void StartPlay();

 private:
  void Announce(bool withCount);
};

// Points only, no choice of payment.
class TSlotmach2Game : public TSlotmachGame {
 public:
  TSlotmach2Game();
  void Play() override;
};

class TSlotmach3Game : public TSlotmachGame {
 public:
  TSlotmach3Game();
};

// The rows of ops 8, 10 and 19 and their messages.
void InstallSlots(TSportManage& manage);
void InstallSlotMessages(TFConnect& connect);
