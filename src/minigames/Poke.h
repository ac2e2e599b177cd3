#pragma once
// The card-flip game: eight face-down cards are dealt and the player flips them two at a time;
// a pair showing the same picture is a match. One paid play allows four flips: after a
// matching first pair the table is dealt again, after a miss the play goes on with the cards
// that are left. The server chooses the faces and the prize; the client deals, flips, judges
// the pairs for the show and asks the server to go on when the fourth flip has been seen.
#include <array>
#include <cstdint>
#include <string>

#include "minigames/PrizeFlow.h"
#include "ui/se_UI.h"

struct TDrawTarget;

inline constexpr uint8_t kPokeOp = 16;
inline constexpr int kPokeCards = 8;
inline constexpr int kPokeFaces = 15;

// The table window: the exit button and the eight card buttons, each keeping the face it
// shows (0 none).
class TPokeForm : public TSe_Form {
 public:
  TPokeForm();
  ~TPokeForm() override;

  void CardClick(int card);
  void ExitClick();

  void HideCards();
  void ShowCards();
  void ClearFaces();

  TSe_FixedButton* ExitButton = nullptr;
  std::array<TSe_FixedButton*, kPokeCards + 1> Cards{};  // 1..8
  std::array<uint8_t, kPokeCards + 1> Faces{};           // 1..8
  uint8_t FlipCounter = 0;
  bool Flipping = false;
  bool Flipped = false;
};

extern TPokeForm* PokeForm;

class TPoke : public TPrizeMachine {
 public:
  static constexpr int32_t kPricePoints = 10;
  static constexpr int32_t kPriceTokens = 2;
  static constexpr uint8_t kMaxSqueeze = 150;
  static constexpr uint8_t kSqueezeStep = 50;
  static constexpr int32_t kFrameWrap = 10001;
  // The four things a 57/9 request asks.
  enum : uint8_t { kAskLeave = 2, kAskFlip = 3, kAskGoOn = 4 };

  TPoke();
  ~TPoke() override;

  void Update() override;
  void Draw() override;
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) override;

  void Reset();
  // The card game's own payment steps: the bag must hold two free cells for its prizes.
  void ChoosePayment();
  void PaymentChosen(int index);
  void Pay(uint8_t kind) override;
  void Leave();

  // 57/9 kinds 3 (a flip's face), 4 (the whole table) and 6 (the paid play starts).
  void RevFlip(uint8_t card, uint8_t face, uint8_t flip);
  void RevTable(const std::array<uint8_t, kPokeCards>& faces);
  void RevPlayStart();
  // 71/16 kinds 3 and 4.
  void RevDrawPrize(int32_t itemId, uint8_t kind);

  void CardClick(int card);
  void ExitClick();

  double ResultTime = 0;
  bool Consolation = false;
  bool Busy = false;
  bool Clicked = false;
  int32_t FrameCounter = 0;
  bool Dealing = false;
  uint8_t Squeeze = 0;
  uint8_t SelectedCard = 0;
  bool ResultPending = false;
  std::array<uint8_t, 5> FlipFaces{};  // flips 1..4
  bool Match = false;
  bool ResultSoundPending = false;
  int32_t DealtCards = 0;

 private:
  static bool BagTestPasses();
  static void ShowBagTooFull();
  void AskPoints();
  void DealStep();
  void FlipStep();
  void JudgePair(uint8_t first, uint8_t second);
  void DrawCards(const TDrawTarget& target);

  int BackPic = -1;
  int BackgroundJpg = -1;
  std::array<int, kPokeFaces + 1> FacePics{};
  int MatchPic = -1;
  int MissPic = -1;
  int StartTextPic = -1;
};

// The op's row of the manager's table, the window's loader entry and the messages (57/9 both
// ways, 71/16 both ways).
void InstallPoke(TSportManage& manage);
void InstallPokeWindow();
void InstallPokeMessages(TFConnect& connect);
