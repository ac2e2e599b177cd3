#pragma once
// The chess gambling table: four seats, pieces of two colours and seven kinds (10 x colour +
// kind, 0 an empty place), dealt and judged by the server (major 60). The client keeps a
// mirror of the table, checks its own hand to offer the win and the other actions, sends the
// chosen action and keeps the result pages with the money won and lost.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

class TFConnect;

inline constexpr uint8_t kChessMajor = 60;

// One cell of a result line: a text, or (kind 1) the name of a picture drawn in its place.
struct TRE_Col {
  enum : uint8_t { kText = 0, kPicture = 1 };
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  uint8_t AlignH = 1, AlignV = 2;  // 1 left/top, 2 centre, 3 right/bottom
  std::string Text;
  uint8_t Shown = 1;
  uint8_t Kind = kText;
};

// Three cells in one row: the first half of the width and the third quarter left aligned,
// the last quarter right aligned.
struct TRE_Line {
  std::array<TRE_Col, 3> Cols;
  void Place(int32_t left, int32_t top, int32_t width, int32_t height);
  void Set(const std::string& first, const std::string& second = {}, const std::string& third = {});
  void SetPicture(int col, const std::string& picture);
  bool Empty() const;
};

// Ten lines from (left, top), `lineHeight` apart.
struct TRE_Page {
  static constexpr int kLines = 10;
  TRE_Page() = default;
  TRE_Page(int32_t left, int32_t top, int32_t width, int32_t height, int32_t lineHeight = 24);
  int32_t Left = 0, Top = 0, Width = 0, Height = 0, LineHeight = 24;
  std::array<TRE_Line, kLines + 1> Lines;  // 1..10
  TRE_Line& Line(int i) { return Lines[static_cast<size_t>(i)]; }
  const TRE_Line& Line(int i) const { return Lines[static_cast<size_t>(i)]; }
};

// The local player's hand.
struct TRE_ZMChessPlayer {
  int32_t Id = 0;
  int32_t Seat = 0;
  uint8_t LastAction = 0;
  uint8_t SelectedSlot = 0;
  uint8_t Held = 0;
  std::array<uint8_t, 4> WinOptions{};  // 1..3
  uint8_t TripleCode = 0;
  uint8_t PairCode = 0;
  std::array<uint8_t, 6> Hand{};          // 1..5
  std::array<uint8_t, 6> ActionStates{};  // 1..5: 1 offered, 2 not offered
  TRE_ZMChessPlayer() { ActionStates.fill(2); }
};

// The hand check: true when `player`'s hand (with four held, the last discard as its fifth
// piece) wins; the win options, triple and pair codes are written into `player`.
bool CheckWinningHand(TRE_ZMChessPlayer& player, uint8_t discardCount, uint8_t lastDiscard,
                      uint8_t poolCount, uint8_t dealerSeat, uint8_t turnSeat);
// The points of three win options (stopping at the first 0) and the winner's pay factor.
int32_t WinPoints(const std::array<uint8_t, 4>& options);
int32_t PayFactor(const std::array<uint8_t, 4>& options);

class TRE_ZMChessTable {
 public:
  static constexpr int kSeats = 4;
  static constexpr int kHandSlots = 5;
  static constexpr int kPieces = 32;
  static constexpr int kPoolAtDeal = 15;
  static constexpr int kMaxPages = 3;
  static constexpr int kMaxEffects = 8;
  static constexpr int32_t kEffectMs = 1000;
  static constexpr uint8_t kCountdown = 7;
  enum : uint8_t { kPagesMode = 1, kSummaryMode = 2 };
  enum : uint8_t {
    kEffectDeal = 1,
    kEffectSelfDrawn = 2,
    kEffectTaken = 3,
    kEffectNoWinner = 4,
    kEffectWonOffDiscard = 5
  };

  struct TEffect {
    uint8_t Kind = 0;
    uint8_t Seat = 0;
    platform::TDateTime Start = 0;
    int32_t DurationMs = kEffectMs;
  };

  TRE_ZMChessTable();

  // 60/1 to 60/4, whole and checked (a message with any seat, count or slot outside its
  // range is refused before it changes anything).
  void RevOwnMessage(std::string_view message);
  void RevSeatMessage(std::string_view message);
  void RevDealMessage(std::string_view message);
  void RevSignUpReply(uint8_t code);

  void RefreshActions();
  // Stores the type as the last action (not type 8), builds the payload and, with `send`,
  // sends 60/1 and clears the payload.
  void SendAction(bool send, uint8_t type);
  // The discard choice of piece slot 1..5; false when it is not allowed.
  bool ChooseDiscard(int slot);
  void Reset();
  void StampTurn();
  void SortOwnHand();
  // The action buttons' press: acts only while the button is shown and offered.
  void ActionPress(uint8_t type);

  // The result pages.
  bool AddWinPage(uint8_t winner, uint8_t takenFrom, const std::array<uint8_t, 4>& options);
  bool AddLeavePage(uint8_t seat);
  void FillSummaryPage();
  void ClearPages();
  void PreviousPage();
  void NextPage();
  // "btn_GetBill": summary mode; the own seat's change goes to the player as a 26/1 or 26/2
  // money message through `connect`; every change cleared.
  void GetBill(TFConnect& connect);
  // "btn_WantQuit" and "btn_WantConti" (which also sends 60/2).
  void WantQuit();
  void WantContinue();

  std::string SeatName(int seat) const;
  bool IsOwnSeat(int seat) const { return seat >= 1 && seat == Player.Seat; }
  uint8_t LastDiscard() const {
    return DiscardCount >= 1 && DiscardCount <= kPieces ? DiscardPile[DiscardCount] : 0;
  }

  uint8_t Phase = 0;
  platform::TDateTime TurnStart = 0;
  uint8_t Countdown = 0;
  uint8_t PoolCount = kPieces;
  uint8_t DiscardCount = 0;
  uint8_t TurnSeat = 0;
  TRE_ZMChessPlayer Player;
  uint8_t DealerSeat = 0;
  uint8_t TurnFlag = 0;
  uint8_t PreviousTurn = 0;
  int32_t BaseStake = 0;
  std::string ActionPayload;
  uint8_t Flag1 = 0;
  uint8_t Flag2 = 0;
  platform::TDateTime LastDiscardTime = 0;
  uint8_t SeatedCount = 0;
  uint8_t ResultKind = 0;
  std::array<uint8_t, kPieces + 1> DiscardPile{};
  std::array<int32_t, kSeats + 1> SeatIds{};
  std::array<int32_t, kSeats + 1> SeatMoney{};
  std::array<std::string, kSeats + 1> SeatNames;
  std::array<uint8_t, kSeats + 1> HeldCounts{};
  std::array<uint8_t, kSeats + 1> SeatStates{};
  std::array<int32_t, kSeats + 1> MoneyChanges{};
  std::array<std::array<uint8_t, 6>, kSeats + 1> SeatPieces{};
  std::array<std::array<uint8_t, 4>, kSeats + 1> SeatResults{};
  std::array<platform::TDateTime, kSeats + 1> SeatTurnTimes{};
  std::vector<TEffect> Effects;
  uint8_t ContinueFlag = 0;
  uint8_t WaitingFlag = 0;

  // The board's buttons as the table sets them: the five action buttons' shown flags and the
  // piece shown in each of the five piece slots.
  std::array<bool, 6> ActionShown{};
  std::array<uint8_t, 6> SlotPieces{};
  // The result window's content: mode, current page, pages 1..count and the summary page.
  uint8_t ResultMode = kPagesMode;
  int CurrentPage = 0;
  std::vector<TRE_Page> Pages;
  TRE_Page Summary;
  bool ResultShown = false;
  bool BoardShown = false;
  // Every deal start asks the board to hide and show again (its show step clears it).
  uint32_t BoardShows = 0;
  bool WaitShown = false;

 private:
  void CopyOwnHand();
  void RefreshPieceSlots();
  void HideActions();
  void TakePiece(uint8_t held, uint8_t piece);
  void SetSeat(uint8_t seat, int32_t id, int32_t money);
  void StartDeal(uint8_t dealer);
  void Reveal(const std::array<std::array<uint8_t, 6>, kSeats + 1>& pieces,
              const std::array<uint8_t, kSeats + 1>& counts);
  void StampEffects();
  void AddEffect(uint8_t kind, uint8_t seat);
  TRE_Page NewPage() const;
};

extern TRE_ZMChessTable* ZMChessTable;

// The "報名" notice texts by sign-up reply code; empty for a code without one.
std::string SignUpReplyText(uint8_t code);
