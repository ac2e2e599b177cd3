/*
 * Runs the player's side of a four-seat piece game: it keeps the seats, hands, pool and discard
 * pile, and turns server messages into changes of that state. RevDealMessage moves the round
 * through its phases, RevOwnMessage applies what concerns the player's own seat, and
 * RevSeatMessage applies what the other seats did. Most paths end in RefreshActions, which decides
 * what the player may do; a press then goes out through SendAction. Wins and departures add up in
 * MoneyChanges until GetBill settles them. Seats and hand slots count from 1, and 0 means no seat
 * or an empty slot.
 */
#include "minigames/ZMChessTable.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

TRE_ZMChessTable* ZMChessTable = nullptr;

namespace {

constexpr const char* kChessPieceSound = "Sound\\SEB0010.wav";
constexpr int32_t kChessNoticeMs = notice::kShortMs;
constexpr uint8_t kChessMoneyMajor = 26;

// A piece is one number, colour times ten plus kind: 24 is colour 2, kind 4. Valid codes are
// therefore 11 to 17 and 21 to 27.
uint8_t PieceColour(uint8_t piece) {
  return static_cast<uint8_t>(piece / 10);
}
uint8_t PieceKind(uint8_t piece) {
  return static_cast<uint8_t>(piece % 10);
}
bool IsChessPiece(uint8_t piece) {
  return PieceColour(piece) >= 1 && PieceColour(piece) <= 2 && PieceKind(piece) >= 1 &&
         PieceKind(piece) <= 7;
}

// A message part read at the table's byte offsets (0 the sub-code, 1 the case); a read past
// the end marks the part cut.
struct TChessPart {
  std::string_view Bytes;
  bool Cut = false;
  uint8_t Byte(size_t at) {
    // Cut stays set once a read has failed, so a caller can read all its fields first and test Cut
    // once before it changes anything. The 0 returned here must not be used without that test.
    if (at >= Bytes.size()) {
      Cut = true;
      return 0;
    }
    return static_cast<uint8_t>(Bytes[at]);
  }
  int32_t Long(size_t at) {
    uint32_t v = 0;
    // Lowest byte first: the bytes 2C 01 00 00 give 300. Building the value unsigned keeps the
    // shift of the top byte well defined.
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte(at + i)) << (8 * i);
    return static_cast<int32_t>(v);
  }
};

bool ChessSeatOk(int seat) {
  return seat >= 1 && seat <= TRE_ZMChessTable::kSeats;
}

// The held counts of seats 1..4 at offsets first..first+3, each 0..5.
std::optional<std::array<uint8_t, 5>> ReadHeldCounts(TChessPart& p, size_t first) {
  // Place 0 stays unused so that the seat number is the index. A message that ends early yields
  // zeros here and not nullopt, so callers must also test Cut.
  std::array<uint8_t, 5> counts{};
  for (int s = 1; s <= TRE_ZMChessTable::kSeats; ++s) {
    counts[static_cast<size_t>(s)] = p.Byte(first + static_cast<size_t>(s) - 1);
    if (counts[static_cast<size_t>(s)] > TRE_ZMChessTable::kHandSlots) return std::nullopt;
  }
  return counts;
}

bool ChessDiscardOk(uint8_t count) {
  return count <= TRE_ZMChessTable::kPieces;
}

// The per-seat piece lists of a deal's end, from `at`: a count 0..5 and that many pieces.
struct TChessSeatLists {
  std::array<uint8_t, 5> Counts{};
  std::array<std::array<uint8_t, 6>, 5> Pieces{};
};
std::optional<TChessSeatLists> ChessSeatLists(TChessPart& p, size_t at) {
  TChessSeatLists lists;
  for (size_t s = 1; s <= TRE_ZMChessTable::kSeats; ++s) {
    // The lists have no fixed length, so `at` moves along: a seat with 2 pieces takes three bytes
    // and the next seat's count follows directly. The limit on n is checked before the loop
    // because n indexes a row of six places.
    const uint8_t n = p.Byte(at++);
    if (n > TRE_ZMChessTable::kHandSlots) return std::nullopt;
    lists.Counts[s] = n;
    for (size_t i = 1; i <= n; ++i) lists.Pieces[s][i] = p.Byte(at++);
  }
  // Unlike ReadHeldCounts, this tests Cut itself, so a returned value is complete.
  if (p.Cut) return std::nullopt;
  return lists;
}

std::string ChessPadded(const char* format, const std::string& text) {
  // Holds 63 bytes and the terminator; snprintf cuts longer text. The field width in the format
  // counts bytes, not characters, so a two-byte character uses up two of it.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, text.c_str());
  return buffer;
}

platform::TDateTime ChessNow() {
  return platform::GetClock().Now();
}

}  // namespace

// --- result pages ---

void TRE_Line::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  const int32_t half = width / 2;
  const int32_t quarter = width / 4;
  Cols[0].Left = left;
  Cols[0].Width = half;
  Cols[1].Left = left + half;
  Cols[1].Width = quarter;
  Cols[2].Left = left + half + quarter;
  // The last column takes what the integer divisions leave over: a width of 290 splits into 145,
  // 72 and 73.
  Cols[2].Width = width - half - quarter;
  Cols[2].AlignH = 3;
  for (TRE_Col& c : Cols) {
    c.Top = top;
    c.Height = height;
    c.AlignV = 2;
  }
}

void TRE_Line::Set(const std::string& first, const std::string& second, const std::string& third) {
  Cols[0].Text = first;
  Cols[1].Text = second;
  Cols[2].Text = third;
  // Turns all three columns back to text, so SetPicture has to come after Set on the same line.
  for (TRE_Col& c : Cols) c.Kind = TRE_Col::kText;
}

void TRE_Line::SetPicture(int col, const std::string& picture) {
  TRE_Col& c = Cols[static_cast<size_t>(col)];
  c.Text = picture;
  c.Kind = TRE_Col::kPicture;
}

bool TRE_Line::Empty() const {
  return std::all_of(Cols.begin(), Cols.end(), [](const TRE_Col& c) { return c.Text.empty(); });
}

TRE_Page::TRE_Page(int32_t left, int32_t top, int32_t width, int32_t height, int32_t lineHeight)
    : Left(left), Top(top), Width(width), Height(height), LineHeight(lineHeight) {
  for (int i = 1; i <= kLines; ++i)
    Line(i).Place(left, top + (i - 1) * lineHeight, width, lineHeight);
}

// --- hand rules ---

bool CheckWinningHand(TRE_ZMChessPlayer& player, uint8_t discardCount, uint8_t lastDiscard,
                      uint8_t poolCount, uint8_t dealerSeat, uint8_t turnSeat) {
  // Cleared before the first test, so a hand that fails leaves no options from an earlier check
  // behind.
  player.WinOptions = {};
  if (player.Held != 4 && player.Held != 5) return false;
  // Four pieces can win only together with the last discard, so without a discard they fail. Five
  // held pieces are judged alone.
  if (discardCount == 0) {
    if (player.Held == 4) return false;
    lastDiscard = 0;
  }
  // Works on a copy, because the discard is added and the order changed below while the player's
  // own hand must stay as it is.
  std::array<uint8_t, 6> hand = player.Hand;
  if (player.Held == 4) hand[5] = lastDiscard;
  for (int i = 1; i <= 5; ++i)
    if (!IsChessPiece(hand[static_cast<size_t>(i)])) return false;

  std::array<std::array<int, 8>, 3> count{};
  std::array<int, 3> perColour{};
  for (int i = 1; i <= 5; ++i) {
    const uint8_t p = hand[static_cast<size_t>(i)];
    ++count[PieceColour(p)][PieceKind(p)];
    ++perColour[PieceColour(p)];
  }
  // Five pieces of kind 7 in one colour win as they are. They skip the grouping, and both codes
  // stay 0.
  const bool fiveOfSeven = count[1][7] == 5 || count[2][7] == 5;
  const bool bothGenerals = count[1][1] >= 1 && count[2][1] >= 1;
  uint8_t triple = 0;
  uint8_t pair = 0;
  if (!fiveOfSeven) {
    // Sorting puts equal pieces and runs side by side, which is what lets useFrom mark a group as
    // consecutive places. For 11 14 15 16 21, the 11 pairs with the 21 and 14 15 16 form the
    // triple, giving PairCode 1 and TripleCode 14.
    std::sort(hand.begin() + 1, hand.end());
    std::array<bool, 6> used{};
    for (int i = 1; i <= 5; ++i) {
      if (used[static_cast<size_t>(i)]) continue;
      const uint8_t p = hand[static_cast<size_t>(i)];
      const uint8_t c = PieceColour(p);
      const uint8_t k = PieceKind(p);
      const int n = count[c][k];
      auto useFrom = [&](int places) {
        for (int j = i; j < i + places; ++j) used[static_cast<size_t>(j)] = true;
      };
      if (n == 1) {
        if (p == 11 && count[2][1] >= 1) {
          if (i > 4) return false;
          used[static_cast<size_t>(i)] = true;
          // The 21 need not stand next to the 11 after sorting, so it is searched for and marked
          // on its own.
          for (int j = i + 1; j <= 5; ++j) {
            if (hand[static_cast<size_t>(j)] == 21 && !used[static_cast<size_t>(j)]) {
              used[static_cast<size_t>(j)] = true;
              break;
            }
          }
          // A mixed pair of 11 and 21 has the code 1; a pair of equal pieces uses the piece's own
          // code, such as 24.
          pair = 1;
        } else if ((k == 1 && count[c][2] == 1 && count[c][3] == 1) ||
                   (k == 4 && count[c][5] == 1 && count[c][6] == 1)) {
          if (i > 3) return false;
          useFrom(3);
          // A run is coded by its lowest piece, so 14 15 16 gives 14, the same code as three
          // pieces of 14.
          triple = static_cast<uint8_t>(10 * c + k);
        } else {
          return false;
        }
      } else if (n == 2) {
        if (i > 4) return false;
        useFrom(2);
        pair = static_cast<uint8_t>(10 * c + k);
      } else if (n == 3) {
        if (i > 3) return false;
        useFrom(3);
        triple = static_cast<uint8_t>(10 * c + k);
      } else {
        return false;
      }
    }
  }
  player.TripleCode = triple;
  player.PairCode = pair;

  // Place 0 is unused and a 0 ends the list. Only three options fit, and one added after that is
  // dropped. The order of the calls matters, since WinPoints reads the second place to value the
  // first.
  std::array<uint8_t, 4>& o = player.WinOptions;
  size_t next = 1;
  auto add = [&](uint8_t option) {
    if (next > 3) return false;
    o[next++] = option;
    return true;
  };
  // The first option tells how the win came about: 5 when the player's last action was a draw from
  // the pool, 6 otherwise. PayFactor and AddWinPage's callers depend on it standing first.
  add(player.LastAction == 3 ? 5 : 6);
  if (dealerSeat != 0 && dealerSeat == player.Seat && poolCount == TRE_ZMChessTable::kPoolAtDeal &&
      player.Held == 5)
    add(4);
  if (fiveOfSeven) add(2);
  // Needs an empty pool and either the sixteenth discard, or fifteen discards with the player
  // having just drawn on the own turn.
  if (poolCount == 0 &&
      ((discardCount == 15 && turnSeat == player.Seat && player.LastAction == 3) ||
       discardCount == 16))
    add(3);
  if (!fiveOfSeven && (perColour[1] == 5 || perColour[2] == 5 || bothGenerals)) add(1);
  return true;
}

int32_t WinPoints(const std::array<uint8_t, 4>& o) {
  int32_t points = 0;
  for (size_t i = 1; i <= 3 && o[i] != 0; ++i) {
    switch (o[i]) {
      case 1:
        points += 1;
        break;
      case 2:
        points += 5;
        break;
      case 3:
        points += 3;
        break;
      case 4:
        points += 5;
        break;
      case 5:
        // This break leaves only the switch, so the loop goes on to the next option. Options 5 and
        // 6 are worth less beside a larger one: 5 alone gives 2, 5 with 1 gives 2 + 1 = 3, 5 with
        // 2 gives 1 + 5 = 6, and 6 with 4 gives 0 + 5 = 5.
        if (o[2] == 4) break;
        points += (o[2] == 0 || o[2] == 1) ? 2 : 1;
        break;
      case 6:
        if (o[2] == 0 || o[2] == 1) points += 1;
        break;
      default:
        break;
    }
  }
  return points;
}

int32_t PayFactor(const std::array<uint8_t, 4>& o) {
  // No first option means no win, so nothing is paid. A first option of 5 collects the loss three
  // times, once from each other seat.
  if (o[1] == 0) return 0;
  return o[1] == 5 ? 3 : 1;
}

std::string SignUpReplyText(uint8_t code) {
  switch (code) {
    case 1:
      return "報名成功"_b5;
    case 2:
      return "已在報名清單中"_b5;
    case 3:
      return "已在某棋局中"_b5;
    case 4:
      return "現金不足，至少要底金30倍"_b5;
    case 5:
      return "現金太多"_b5;
    case 6:
      return "自摸棋暫停使用中"_b5;
    case 11:
      return "組隊人數超過4人"_b5;
    case 12:
      return "隊伍中有玩家已在報名清單中"_b5;
    case 13:
      return "隊伍中有玩家已在某棋局中"_b5;
    case 14:
      return "隊伍中有玩家現金不足，至少要底金30倍"_b5;
    case 15:
      return "隊伍中有玩家現金太多"_b5;
    case 16:
      return "組隊不能報名"_b5;
    case 255:
      return "報名失敗"_b5;
    default:
      // An unknown code gives empty text, which RevSignUpReply takes as a sign to show no notice.
      return {};
  }
}

// --- the table ---

TRE_ZMChessTable::TRE_ZMChessTable() : Summary(NewPage()) {}

TRE_Page TRE_ZMChessTable::NewPage() const {
  // The result window: 330 x 310, lines from (20, 20), 40 narrower than the window.
  return TRE_Page(20, 20, 330 - 40, 310 - 60);
}

std::string TRE_ZMChessTable::SeatName(int seat) const {
  if (!ChessSeatOk(seat)) return {};
  if (!SeatNames[static_cast<size_t>(seat)].empty()) return SeatNames[static_cast<size_t>(seat)];
  return "玩家"_b5 + std::to_string(seat);
}

// Player.Hand is the source for the own seat's row in SeatPieces, and RefreshPieceSlots fills the
// shown slots from that row. A change to the hand therefore needs both calls, in this order.
void TRE_ZMChessTable::CopyOwnHand() {
  if (!ChessSeatOk(Player.Seat)) return;
  for (size_t i = 1; i <= kHandSlots; ++i)
    SeatPieces[static_cast<size_t>(Player.Seat)][i] = Player.Hand[i];
}

void TRE_ZMChessTable::RefreshPieceSlots() {
  for (size_t i = 1; i <= kHandSlots; ++i)
    SlotPieces[i] = ChessSeatOk(Player.Seat) ? SeatPieces[static_cast<size_t>(Player.Seat)][i] : 0;
}

// Leaves the fifth flag, the discard, as it is; code that must withdraw it too clears it
// separately.
void TRE_ZMChessTable::HideActions() {
  for (size_t i = 1; i <= 4; ++i) ActionShown[i] = false;
}

void TRE_ZMChessTable::TakePiece(uint8_t held, uint8_t piece) {
  Player.Held = held;
  // The new count doubles as the slot of the new piece. This relies on SortOwnHand having closed
  // the gap after a discard: with slots 1 to 4 filled, a count of 5 puts the piece into slot 5.
  if (held >= 1 && held <= kHandSlots) Player.Hand[held] = piece;
  CopyOwnHand();
  RefreshPieceSlots();
}

// The seat is used as an index without a test, so callers must have checked that it is 1 to 4.
void TRE_ZMChessTable::SetSeat(uint8_t seat, int32_t id, int32_t money) {
  const size_t s = seat;
  SeatIds[s] = id;
  SeatMoney[s] = money;
  // The old name goes first; otherwise a new player who is not among the known characters would
  // keep the name of whoever sat here before.
  SeatNames[s].clear();
  if (g_HumManage != nullptr) {
    const int index = g_HumManage->IndexOfId(id);
    if (index >= 1 && index < static_cast<int>(g_Humans.size()) &&
        g_Humans[static_cast<size_t>(index)])
      SeatNames[s] = g_Humans[static_cast<size_t>(index)]->Name;
  }
  if (SeatNames[s].empty()) SeatNames[s] = "玩家"_b5 + std::to_string(seat);
  SeatStates[s] = 1;
}

void TRE_ZMChessTable::AddEffect(uint8_t kind, uint8_t seat) {
  if (Effects.size() >= kMaxEffects) return;
  Effects.push_back(TEffect{kind, seat, ChessNow(), kEffectMs});
}

// Restarts the running time of the queued effects, so those added with a win page play from the
// moment the hands are revealed.
void TRE_ZMChessTable::StampEffects() {
  const platform::TDateTime now = ChessNow();
  for (TEffect& e : Effects) e.Start = now;
}

void TRE_ZMChessTable::StampTurn() {
  // Callers must copy TurnSeat to PreviousTurn before they set the new seat. When both are equal
  // the clocks and the countdown are left alone.
  if (PreviousTurn != TurnSeat) {
    const platform::TDateTime now = ChessNow();
    if (PreviousTurn <= kSeats) SeatTurnTimes[PreviousTurn] = now;
    if (TurnSeat <= kSeats) SeatTurnTimes[TurnSeat] = now;
    TurnFlag = 1;
    if (IsOwnSeat(TurnSeat)) {
      TurnStart = now;
      Countdown = kCountdown;
    }
  }
  // Done even when the seat did not change. A leftover draw would make CheckWinningHand report
  // option 5 for a win off a discard, and a leftover pass would suppress the win check.
  Player.LastAction = 0;
  Player.SelectedSlot = 0;
}

void TRE_ZMChessTable::SortOwnHand() {
  // Ascending, empty places at the end.
  std::stable_sort(Player.Hand.begin() + 1, Player.Hand.end(), [](uint8_t a, uint8_t b) {
    // Two empty places must compare as equal, since the sort requires that no element comes before
    // itself.
    if (a == 0 || b == 0) return a != 0 && b == 0;
    return a < b;
  });
}

void TRE_ZMChessTable::Reset() {
  Countdown = 0;
  PoolCount = kPieces;
  DiscardCount = 0;
  DealerSeat = 0;
  TurnFlag = 0;
  PreviousTurn = 0;
  Flag1 = 0;
  Flag2 = 0;
  LastDiscardTime = 0;
  WaitingFlag = 0;
  ResultKind = 0;
  // The seat outlives the round, everything else in Player starts afresh. Seat names, ids, money
  // and TurnSeat are not touched here.
  const int32_t seat = Player.Seat;
  Player = TRE_ZMChessPlayer{};
  Player.Seat = seat;
  DiscardPile = {};
  HeldCounts = {};
  MoneyChanges = {};
  SeatTurnTimes = {};
  SeatResults = {};
}

void TRE_ZMChessTable::RefreshActions() {
  // Actions are offered only in the phase that deal message 3 opens. While pieces are still being
  // dealt, calls end here.
  if (Phase != 3) return;
  for (size_t i = 1; i <= 5; ++i) {
    ActionShown[i] = false;
    // State 2 blocks an action and 1 allows it; ActionPress and ChooseDiscard refuse a 2.
    Player.ActionStates[i] = 2;
  }
  bool win = false;
  // After the player has passed on a win, the check is skipped until another action or a turn
  // message changes LastAction. Without this the same win would be offered again at once.
  if (Player.LastAction != 4) {
    Player.WinOptions = {};
    Player.TripleCode = 0;
    Player.PairCode = 0;
    // Runs whoever's turn it is, because a four-piece hand may win with another seat's discard.
    win = CheckWinningHand(Player, DiscardCount, LastDiscard(), PoolCount, DealerSeat, TurnSeat) &&
          Player.WinOptions[1] != 0;
    if (win) {
      // A possible win leaves only two choices, claiming it (2) or passing (4). Drawing, taking
      // and discarding have to wait for the pass.
      Player.ActionStates[2] = 1;
      Player.ActionStates[4] = 1;
      PlaySoundFile(kChessPieceSound);
    }
  }
  if (!win) {
    const bool ownTurn = IsOwnSeat(TurnSeat);
    // Five pieces call for a discard. Four pieces on the own turn call for a draw while the pool
    // lasts, or for taking the last discard, unless the player has just passed.
    if (Player.Held == 5) {
      Player.ActionStates[5] = 1;
    } else if (Player.Held == 4 && ownTurn && PoolCount > 0) {
      Player.ActionStates[3] = 1;
      if (DiscardCount > 0 && Player.LastAction != 4) Player.ActionStates[1] = 1;
    }
  }
  bool offered = false;
  for (size_t i = 1; i <= 5; ++i) offered = offered || Player.ActionStates[i] == 1;
  // One allowed action shows all five; the blocked ones are told apart by their state.
  if (offered)
    for (size_t i = 1; i <= 5; ++i) ActionShown[i] = true;
}

void TRE_ZMChessTable::SendAction(bool send, uint8_t type) {
  // Type 8 only reports the win options. It must not replace LastAction, from which those options
  // were derived.
  if (type != 8) Player.LastAction = type;
  ActionPayload.clear();
  if (type >= 1 && type <= 4) {
    ActionPayload.push_back(static_cast<char>(type));
  } else if (type == 5) {
    ActionPayload.push_back(static_cast<char>(type));
    // Only the slot number goes out, not the piece, so ChooseDiscard has to set SelectedSlot
    // before this call.
    ActionPayload.push_back(static_cast<char>(Player.SelectedSlot));
  } else if (type == 8) {
    ActionPayload.push_back(static_cast<char>(type));
    for (size_t i = 1; i <= 3; ++i)
      ActionPayload.push_back(static_cast<char>(Player.WinOptions[i]));
    ActionPayload.push_back(static_cast<char>(Player.TripleCode));
    ActionPayload.push_back(static_cast<char>(Player.PairCode));
  }
  // Without sending, the payload stays in ActionPayload for the caller to read. When sending, it
  // must be complete before SedMessage, which is given no payload argument, and it is emptied
  // afterwards even if there is no connection.
  if (!send) return;
  if (FConnect != nullptr) FConnect->SedMessage(kChessMajor, 1, 0);
  ActionPayload.clear();
}

void TRE_ZMChessTable::ActionPress(uint8_t type) {
  // Type 5 is not accepted here because a discard also needs a slot; ChooseDiscard handles it.
  if (type < 1 || type > 4 || !ActionShown[type] || Player.ActionStates[type] == 2) return;
  SendAction(true, type);
}

bool TRE_ZMChessTable::ChooseDiscard(int slot) {
  if (slot < 1 || slot > kHandSlots) return false;
  if (!ActionShown[5] || Player.ActionStates[5] == 2) return false;
  const uint8_t piece = Player.Hand[static_cast<size_t>(slot)];
  if (piece == 0) return false;
  if (Player.LastAction == 1) {
    // The piece just taken off the pile goes back onto it no sooner than the next turn.
    if (slot == 5 || piece == Player.Hand[5]) return false;
  }
  Player.SelectedSlot = static_cast<uint8_t>(slot);
  SendAction(true, 5);
  return true;
}

// --- pages ---

bool TRE_ZMChessTable::AddWinPage(uint8_t winner, uint8_t takenFrom,
                                  const std::array<uint8_t, 4>& options) {
  // Refused before any money is booked, so a full page list or a bad seat leaves MoneyChanges as
  // it was.
  if (Pages.size() >= kMaxPages || !ChessSeatOk(winner) || takenFrom > kSeats) return false;
  TRE_Page page = NewPage();
  page.Line(1).Set(SeatName(winner));
  page.Line(1).SetPicture(1, "ZMC_Bingo6");
  int line = 2;
  if (takenFrom != 0) {
    page.Line(2).Set(SeatName(takenFrom));
    page.Line(2).SetPicture(1, "ZMC_Bingo7");
    line = 3;
    AddEffect(kEffectWonOffDiscard, winner);
    AddEffect(kEffectTaken, takenFrom);
  } else {
    AddEffect(kEffectSelfDrawn, winner);
  }
  for (size_t i = 1; i <= 3; ++i) {
    // Kept per seat because Reveal later looks at the first option to see how the seat won.
    SeatResults[winner][i] = options[i];
    if (options[i] == 0) continue;
    page.Line(line).SetPicture(0, "ZMC_Bingo" + std::to_string(options[i]));
    ++line;
  }
  const int64_t points = WinPoints(options);
  const int64_t factor = PayFactor(options);
  // Points times stake is worked out in 64 bits so the product cannot overflow; it is narrowed
  // only when stored.
  const int64_t stake = BaseStake;
  int64_t fee = 0;
  const int64_t loss = points * stake;
  if (takenFrom != 0) {
    MoneyChanges[takenFrom] = static_cast<int32_t>(MoneyChanges[takenFrom] - loss);
  } else {
    // With no discarder, each of the other three seats pays the full loss. Options 5 and 1 at a
    // stake of 100 make 3 points: the others lose 300 each and the winner gets 900 less the fee of
    // 50, which is 850.
    for (size_t s = 1; s <= kSeats; ++s)
      if (s != winner) MoneyChanges[s] = static_cast<int32_t>(MoneyChanges[s] - loss);
    fee = stake == 100 ? 50 : stake == 1000 ? 500 : 0;
  }
  MoneyChanges[winner] = static_cast<int32_t>(MoneyChanges[winner] + loss * factor - fee);
  page.Line(takenFrom != 0 ? 10 : 9)
      .Set("共"_b5 + ChessPadded("%10s", std::to_string(loss) + " " + std::string("金"_b5)));
  if (takenFrom == 0)
    page.Line(10).Set("東錢"_b5 +
                      ChessPadded("%8s", std::to_string(fee) + " " + std::string("金"_b5)));
  Pages.push_back(std::move(page));
  CurrentPage = 1;
  ResultShown = true;
  return true;
}

bool TRE_ZMChessTable::AddLeavePage(uint8_t seat) {
  if (Pages.size() >= kMaxPages || !ChessSeatOk(seat)) return false;
  TRE_Page page = NewPage();
  page.Line(1).Set(SeatName(seat) + " 違規離線"_b5);
  int64_t sum = 0;
  // The seat that left pays one stake to each other seat: at a stake of 100 it loses 300 and the
  // others gain 100 each.
  for (size_t s = 1; s <= kSeats; ++s) {
    if (s == seat) continue;
    MoneyChanges[s] += BaseStake;
    sum += BaseStake;
  }
  MoneyChanges[seat] = static_cast<int32_t>(MoneyChanges[seat] - sum);
  Pages.push_back(std::move(page));
  CurrentPage = 1;
  ResultShown = true;
  return true;
}

// Lists the winners, then the losers, then an empty line and the new balances, at most nine lines
// for four seats. It reads MoneyChanges, so it must run after the win or leave pages are added and
// before GetBill clears the sums.
void TRE_ZMChessTable::FillSummaryPage() {
  Summary = NewPage();
  int line = 1;
  // A seat whose player left has state 2 and keeps its id, so its balance is still listed.
  auto seated = [this](size_t s) { return SeatStates[s] != 0 || SeatIds[s] != 0; };
  for (size_t s = 1; s <= kSeats && line <= TRE_Page::kLines; ++s)
    if (MoneyChanges[s] > 0)
      Summary.Line(line++).Set(SeatName(static_cast<int>(s)), "贏了"_b5,
                               std::to_string(MoneyChanges[s]));
  for (size_t s = 1; s <= kSeats && line <= TRE_Page::kLines; ++s)
    if (MoneyChanges[s] < 0)
      Summary.Line(line++).Set(SeatName(static_cast<int>(s)), "輸了"_b5,
                               std::to_string(MoneyChanges[s]));
  ++line;
  for (size_t s = 1; s <= kSeats && line <= TRE_Page::kLines; ++s)
    if (seated(s) && SeatMoney[s] >= 0)
      Summary.Line(line++).Set(SeatName(static_cast<int>(s)), ":",
                               std::to_string(int64_t{SeatMoney[s]} + MoneyChanges[s]));
  ResultShown = true;
}

void TRE_ZMChessTable::ClearPages() {
  // Page numbers start at 1, so CurrentPage 0 means there is no page. ResultShown and Summary are
  // left to the caller.
  Pages.clear();
  CurrentPage = 0;
}

void TRE_ZMChessTable::PreviousPage() {
  if (Pages.size() > 1 && CurrentPage > 1) --CurrentPage;
}

void TRE_ZMChessTable::NextPage() {
  if (Pages.size() > 1 && CurrentPage < static_cast<int>(Pages.size())) ++CurrentPage;
}

void TRE_ZMChessTable::GetBill(TFConnect& connect) {
  ResultMode = kSummaryMode;
  if (ChessSeatOk(Player.Seat)) {
    const int32_t change = MoneyChanges[static_cast<size_t>(Player.Seat)];
    if (change != 0) {
      // The sign travels as a separate byte and the amount as four bytes, lowest first: a loss of
      // 300 becomes 2, 2C, 01, 00, 00. Negating in 64 bits also covers the smallest 32-bit value,
      // which has no positive counterpart.
      const uint32_t amount =
          change > 0 ? static_cast<uint32_t>(change) : static_cast<uint32_t>(-int64_t{change});
      std::string message;
      message.push_back(static_cast<char>(change > 0 ? 1 : 2));
      for (int i = 0; i < 4; ++i) message.push_back(static_cast<char>((amount >> (8 * i)) & 0xFF));
      connect.RevMessage(kChessMoneyMajor, message);
    }
  }
  // Once cleared, a second call finds no change and books nothing twice.
  MoneyChanges = {};
}

void TRE_ZMChessTable::WantQuit() {
  ClearPages();
  ResultShown = false;
  ResultMode = kPagesMode;
}

void TRE_ZMChessTable::WantContinue() {
  if (FConnect != nullptr) FConnect->SedMessage(kChessMajor, 2, 0);
  WantQuit();
  ContinueFlag = 1;
}

// --- messages ---

void TRE_ZMChessTable::RevOwnMessage(std::string_view message) {
  TChessPart p{message};
  // An empty message reads as kind 0 and falls through to the default, which ignores it.
  const uint8_t kind = p.Byte(1);
  const uint8_t own = static_cast<uint8_t>(Player.Seat);
  switch (kind) {
    case 1:
    case 3:
    case 7: {
      const uint8_t count = p.Byte(2);
      const auto held = ReadHeldCounts(p, 3);
      const uint8_t piece = p.Byte(7);
      // A discard count is limited because it serves as an index into the pile. A pool count is
      // only stored and compared.
      if (p.Cut || !held || (kind == 1 && !ChessDiscardOk(count))) return;
      if (kind == 1)
        DiscardCount = count;
      else
        PoolCount = count;
      HeldCounts = *held;
      const uint8_t ownHeld = ChessSeatOk(own) ? (*held)[own] : Player.Held;
      TakePiece(ownHeld, piece);
      // Kind 7 deals a piece and starts no clock. Kinds 1 and 3 give the player a fifth piece to
      // act on, so the countdown starts again.
      if (kind == 7) {
        PlaySoundFile(kChessPieceSound);
      } else {
        TurnStart = ChessNow();
        Countdown = kCountdown;
      }
      break;
    }
    case 2: {
      const uint8_t taken = p.Byte(2);
      if (p.Cut || taken > kSeats || !ChessSeatOk(own)) return;
      // The message names only the seat that lost the piece. The options are those RefreshActions
      // worked out earlier, so they must be used before the refresh at the end rebuilds them.
      AddWinPage(own, taken, Player.WinOptions);
      break;
    }
    case 4:
      Player.WinOptions = {};
      Player.TripleCode = 0;
      Player.PairCode = 0;
      break;
    case 5: {
      const uint8_t count = p.Byte(2);
      const auto held = ReadHeldCounts(p, 3);
      const uint8_t piece = p.Byte(7);
      const uint8_t next = p.Byte(8);
      const uint8_t slot = p.Byte(9);
      if (p.Cut || !held || !ChessDiscardOk(count) || !ChessSeatOk(next) || slot < 1 ||
          slot > kHandSlots)
        return;
      HeldCounts = *held;
      DiscardCount = count;
      if (ChessSeatOk(own)) Player.Held = (*held)[own];
      // The count is also the place of the new discard; place 0 is unused, so a count of 0 writes
      // nothing.
      if (count >= 1) DiscardPile[count] = piece;
      Player.SelectedSlot = slot;
      Player.Hand[slot] = 0;
      // Copied to the board before sorting, so the shown hand keeps its gap at the discarded slot
      // until the next piece is taken, while Player.Hand is already closed up.
      CopyOwnHand();
      RefreshPieceSlots();
      SortOwnHand();
      LastDiscardTime = ChessNow();
      PreviousTurn = TurnSeat;
      TurnSeat = next;
      StampTurn();
      PlaySoundFile(kChessPieceSound);
      HideActions();
      return;  // no action refresh after a discard
    }
    case 9: {
      const uint8_t seat = p.Byte(2);
      if (p.Cut || !ChessSeatOk(seat)) return;
      Player.Seat = seat;
      break;
    }
    case 11: {
      const uint8_t seat = p.Byte(2);
      if (p.Cut || !ChessSeatOk(seat)) return;
      struct TRecord {
        uint8_t Seat;
        int32_t Id, Money;
      };
      // Records are collected first and applied after the loop, so a record that ends early
      // rejects the message before any seat has changed.
      std::vector<TRecord> records;
      size_t at = 3;
      while (records.size() < kSeats && at < message.size()) {
        const uint8_t s = p.Byte(at);
        if (!ChessSeatOk(s)) break;
        const int32_t id = p.Long(at + 1);
        const int32_t money = p.Long(at + 5);
        if (p.Cut) return;
        records.push_back({s, id, money});
        // A record is nine bytes: the seat, a four-byte id and four bytes of money. A message of
        // 21 bytes holds two after its three-byte head, which with the player makes three seats.
        at += 9;
      }
      Player.Seat = seat;
      const int32_t ownId = g_Player != nullptr ? g_Player->Id : 0;
      SetSeat(seat, ownId, g_Player != nullptr ? g_Player->Money : 0);
      // Must follow SetSeat, which clears the name and looks it up among the characters.
      if (g_Player != nullptr && !g_Player->Name.empty()) SeatNames[seat] = g_Player->Name;
      Player.Id = ownId;
      ++SeatedCount;
      for (const TRecord& r : records) {
        SetSeat(r.Seat, r.Id, r.Money);
        ++SeatedCount;
      }
      WaitingFlag = 0;
      WaitShown = SeatedCount < kSeats;
      break;
    }
    default:
      return;
  }
  RefreshActions();
}

void TRE_ZMChessTable::RevSeatMessage(std::string_view message) {
  TChessPart p{message};
  const uint8_t kind = p.Byte(1);
  switch (kind) {
    case 1:
    case 3: {
      const uint8_t count = p.Byte(2);
      const auto held = ReadHeldCounts(p, 3);
      if (p.Cut || !held || (kind == 1 && !ChessDiscardOk(count))) return;
      if (kind == 1)
        DiscardCount = count;
      else
        PoolCount = count;
      HeldCounts = *held;
      // The face of another seat's piece is unknown, so 1 marks the slot as filled. It is no valid
      // piece code.
      if (ChessSeatOk(TurnSeat)) SeatPieces[TurnSeat][5] = 1;
      if (kind == 3) {
        // Once another seat has drawn, the discard on offer is gone, so every action is withdrawn,
        // including the fifth, which HideActions leaves alone.
        HideActions();
        ActionShown[5] = false;
        for (size_t i = 1; i <= 5; ++i) Player.ActionStates[i] = 2;
      }
      return;
    }
    case 2: {
      const uint8_t winner = p.Byte(2);
      const uint8_t taken = p.Byte(3);
      std::array<uint8_t, 4> options{};
      for (size_t i = 1; i <= 3; ++i) options[i] = p.Byte(3 + i);
      if (p.Cut || !ChessSeatOk(winner) || taken > kSeats) return;
      for (size_t i = 1; i <= 3; ++i)
        if (options[i] > 7) return;
      AddWinPage(winner, taken, options);
      return;
    }
    case 5: {
      const uint8_t count = p.Byte(2);
      const auto held = ReadHeldCounts(p, 3);
      const uint8_t piece = p.Byte(7);
      const uint8_t next = p.Byte(8);
      if (p.Cut || !held || !ChessDiscardOk(count) || !ChessSeatOk(next)) return;
      HeldCounts = *held;
      DiscardCount = count;
      if (ChessSeatOk(Player.Seat)) Player.Held = (*held)[static_cast<size_t>(Player.Seat)];
      if (count >= 1) DiscardPile[count] = piece;
      LastDiscardTime = ChessNow();
      PreviousTurn = TurnSeat;
      TurnSeat = next;
      // Uses TurnFlag as the slot to empty, so it has to come before StampTurn, which may set it
      // to 1.
      if (ChessSeatOk(PreviousTurn) && TurnFlag <= kHandSlots)
        SeatPieces[PreviousTurn][TurnFlag] = 0;
      StampTurn();
      PlaySoundFile(kChessPieceSound);
      break;
    }
    case 7: {
      const uint8_t count = p.Byte(2);
      const auto held = ReadHeldCounts(p, 3);
      if (p.Cut || !held) return;
      PoolCount = count;
      HeldCounts = *held;
      for (size_t s = 1; s <= kSeats; ++s) {
        const uint8_t n = (*held)[s];
        // Only the newest slot is marked, which relies on earlier messages having marked the ones
        // below it. The own seat is skipped because its real pieces come through RevOwnMessage.
        if (static_cast<int>(s) != Player.Seat && n > 0) SeatPieces[s][n] = 1;
      }
      PlaySoundFile(kChessPieceSound);
      break;
    }
    case 9: {
      const uint8_t seat = p.Byte(2);
      const int32_t id = p.Long(3);
      const int32_t money = p.Long(7);
      if (p.Cut || !ChessSeatOk(seat)) return;
      SetSeat(seat, id, money);
      SystemNotice(SeatName(seat) + "加入棋局"_b5, kChessNoticeMs);
      ++SeatedCount;
      WaitingFlag = 0;
      if (SeatedCount >= kSeats) WaitShown = false;
      return;
    }
    case 10: {
      const uint8_t seat = p.Byte(2);
      if (p.Cut || !ChessSeatOk(seat)) return;
      // Name, id and money stay, so the notice and a later summary can still name the seat.
      SeatStates[seat] = 2;
      SystemNotice(SeatName(seat) + "離開棋局"_b5, kChessNoticeMs);
      if (SeatedCount > 0) --SeatedCount;
      WaitingFlag = 0;
      return;
    }
    default:
      return;
  }
  RefreshActions();
}

void TRE_ZMChessTable::StartDeal(uint8_t dealer) {
  ResultMode = kPagesMode;
  DealerSeat = dealer;
  Effects.clear();
  AddEffect(kEffectDeal, dealer);
  // The board's show step: its slots emptied, its actions hidden, the result pages cleared.
  BoardShown = true;
  ++BoardShows;
  WaitShown = false;
  SlotPieces = {};
  ActionShown = {};
  ClearPages();
  // Player.Hand is not emptied here; for a new round Reset does that beforehand.
  for (auto& pieces : SeatPieces) pieces = {};
}

void TRE_ZMChessTable::Reveal(const std::array<std::array<uint8_t, 6>, kSeats + 1>& pieces,
                              const std::array<uint8_t, kSeats + 1>& counts) {
  // Writes only as many slots as each count says, so the caller has to empty SeatPieces first.
  StampEffects();
  HideActions();
  for (size_t s = 1; s <= kSeats; ++s) {
    const uint8_t n = counts[s];
    HeldCounts[s] = n;
    if (static_cast<int>(s) == Player.Seat) {
      Player.Held = n;
      // The own seat goes through Player.Hand because CopyOwnHand below overwrites its row on the
      // board from there.
      Player.Hand = {};
      for (size_t i = 1; i <= n; ++i) Player.Hand[i] = pieces[s][i];
    } else {
      for (size_t i = 1; i <= n; ++i) SeatPieces[s][i] = pieces[s][i];
    }
    if (SeatResults[s][1] == 6) {
      SeatPieces[s][5] = LastDiscard();
      HeldCounts[s] = 5;
    }
  }
  CopyOwnHand();
  RefreshPieceSlots();
  PlaySoundFile(kChessPieceSound);
}

void TRE_ZMChessTable::RevDealMessage(std::string_view message) {
  TChessPart p{message};
  const uint8_t kind = p.Byte(1);
  switch (kind) {
    case 1:
    case 7: {
      const uint8_t dealer = p.Byte(2);
      if (p.Cut || !ChessSeatOk(dealer)) return;
      // Reset must come first, since it would wipe the dealer that StartDeal stores.
      if (kind == 7) Reset();
      StartDeal(dealer);
      break;
    }
    case 3: {
      const uint8_t turn = p.Byte(2);
      if (p.Cut || !ChessSeatOk(turn)) return;
      PreviousTurn = TurnSeat;
      TurnSeat = turn;
      StampTurn();
      // StampTurn starts the countdown only when the seat changes. This covers a round that opens
      // with the seat that already had the turn.
      if (IsOwnSeat(turn)) {
        TurnStart = ChessNow();
        Countdown = kCountdown;
      }
      break;
    }
    case 5:
    case 6: {
      const auto lists = ChessSeatLists(p, 2);
      if (!lists) return;
      for (auto& pieces : SeatPieces) pieces = {};
      // Kind 5 ends a round that has a winner and sums up the money booked by earlier win
      // messages. Kind 6 ends one without, so it shows only its own effect.
      if (kind == 5) {
        FillSummaryPage();
      } else {
        Effects.clear();
        AddEffect(kEffectNoWinner, 0);
      }
      Reveal(lists->Pieces, lists->Counts);
      break;
    }
    case 8: {
      const uint8_t seat = p.Byte(2);
      const auto lists = ChessSeatLists(p, 3);
      if (!lists || !ChessSeatOk(seat) || IsOwnSeat(seat)) return;
      // Books the penalty before FillSummaryPage reads it; in the other order the summary would
      // lack it.
      AddLeavePage(seat);
      CurrentPage = 1;
      StampEffects();
      HideActions();
      for (size_t s = 1; s <= kSeats; ++s) {
        HeldCounts[s] = lists->Counts[s];
        SeatPieces[s] = lists->Pieces[s];
      }
      FillSummaryPage();
      break;
    }
    default:
      return;
  }
  // Set before RefreshActions, which looks at Phase: only kind 3 opens the actions, and the other
  // kinds make that call do nothing.
  Phase = kind;
  Flag2 = 1;
  RefreshActions();
}

void TRE_ZMChessTable::RevSignUpReply(uint8_t code) {
  const std::string text = SignUpReplyText(code);
  if (!text.empty()) SystemNotice(text, kChessNoticeMs);
}
