/*
 * Runs a two-player five-in-a-row game: a hall of tables where a player picks a stake and a seat,
 * then the board. TGobang holds seats, stones and clocks, while TGobangForm holds the widgets and
 * the current table's number; they reach each other through globals that may be null. Clicks send
 * requests, and stones are placed, seats filled and results shown when a message reaches Receive.
 * Outgoing messages read CurrentTable, Stake and PickedCell from these objects, so a caller sets
 * them before GobangSend. Seated picks hall or board, and the drawing code also advances the turn
 * clock, the result sequence and the return to the hall.
 */
#include "minigames/Gobang.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/MainChecks.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/LookPreviews.h"
#include "minigames/ArcadeParts.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TGobangForm* GobangForm = nullptr;

namespace {

// The clock's Now() is used as a count of days, so a difference times 86,400 gives seconds.
// GetTickCount() values are milliseconds, and the two must not be mixed.
constexpr double kGobangSecondsPerDay = 86400.0;
constexpr uint32_t kGobangPauseMs = 50;
constexpr int32_t kGobangNoticeMs = 1200;
constexpr uint32_t kGobangRefusalMs = 1300;
constexpr uint32_t kGobangResultBackMs = 5000;
constexpr uint32_t kGobangResultTextMs = 3000;
constexpr uint32_t kGobangBlinkMs = 500;
constexpr uint32_t kGobangMarkMs = 3000;
constexpr double kGobangTurnSeconds = 20;
constexpr int32_t kGobangSeatObject = -1;
constexpr int32_t kGobangOwnObject = -2;
constexpr int64_t kGobangGoldCap = 100'000'000;
constexpr int32_t kGobangMaxStake = 100'000;
constexpr uint16_t kGobangYellow = 0xFFE0;
constexpr uint16_t kGobangCyan = 0x07FF;
constexpr uint16_t kGobangWhiteText = 0xFFFF;
constexpr size_t kGobangSeatLabelBytes = 22;
constexpr uint8_t kGobangSeat1Pose = 52, kGobangSeat2Pose = 48, kGobangFacePose = 2;
// Padded to six characters so the amounts line up on the right. The index is the stake code and
// must keep the order of kGobangStakeAmounts: code 2 is "  5000" here and 5,000 there.
constexpr const char* kGobangStakeTexts[] = {"     0", "  1000", "  5000", " 10000", "100000"};
constexpr int32_t kGobangStakeAmounts[] = {0, 1000, 5000, 10000, 100000};

// Null while another game runs, even if the gobang object still exists. The start question uses it
// because its answer may come after the player has moved on.
TGobang* GobangRunningGobang() {
  return SportManage && SportManage->Op() == kGobangOp
             ? dynamic_cast<TGobang*>(SportManage->Game(kGobangOp))
             : nullptr;
}

// The game object while it exists, whatever runs.
TGobang* GobangObject() {
  return SportManage ? dynamic_cast<TGobang*>(SportManage->Game(kGobangOp)) : nullptr;
}

// With no player the gold is 0, so a stake above 0 is refused as too expensive.
int64_t GobangGold() {
  return g_Player ? g_Player->Money : 0;
}

int GobangPic(std::string_view name) {
  return ArcadePicture(name);
}

// A picture that was not found has a negative index and is skipped, so a lacking picture leaves a
// gap and the rest of the frame still draws.
void GobangDrawAt(int pic, int32_t x, int32_t y) {
  if (pic >= 0 && CachePicDB && FrameBuffer) CachePicDB->DrawPicToBuf(pic, x, y, FrameTarget());
}

void GobangSend(uint8_t op) {
  if (FConnect) FConnect->SedMessage(kMiniGameMajor, kGobangSub, op);
}

// A number typed or shown in a field, spaces allowed before it; nothing for anything else.
std::optional<int64_t> GobangFieldNumber(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  // The sign is kept apart and applied at the end. A lone "-" has no digits after it and yields
  // nothing, as does an empty or all-space text.
  bool negative = false;
  if (at < text.size() && text[at] == '-') {
    negative = true;
    ++at;
  }
  if (at == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    // Capped at 2^40 after every digit, so the next multiplication by 10 stays far inside 64 bits
    // however long the text is. The cap is well above the highest stake, so range checks still
    // reject the number.
    value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t{1} << 40);
  }
  return negative ? -value : value;
}

TSe_Editor* GobangLabel(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, int32_t h,
                        uint16_t colour, const std::string& text, bool visible) {
  auto* label = TSe_GrBasic::Create<TSe_Editor>(owner);
  label->SetPosition(x, y);
  label->SetSize(w, h);
  label->ReadOnly = true;
  label->InputColor = colour;
  label->SetText(text);
  label->SetVisible(visible);
  return label;
}

// Calls SetVisible on a real change alone, since the draw methods pass through here for the same
// widgets every frame. A null widget is accepted.
void GobangSetShown(TSe_GrBasic* widget, bool shown) {
  if (widget && widget->Visible != shown) widget->SetVisible(shown);
}

// A button sized by its picture, whose three state rows lie under each other.
TSe_FixedButton* GobangRowButton(TSe_GrBasic& owner, const std::string& picture, int32_t x,
                                 int32_t y, TNotifyEvent click, const std::string& hint = {}) {
  int32_t width = 0, height = 0;
  if (CachePicDB) {
    const int pic = CachePicDB->GetPicIndex(picture);
    width = CachePicDB->GetPicWidth(pic);
    // A third of the picture's height is one state row: a picture 60 high gives a button 20 high.
    // Without the picture cache the size stays 0 by 0.
    height = CachePicDB->GetPicHeight(pic) / 3;
  }
  return MakePictureButton(owner, picture, x, y, width, height, std::move(click), hint);
}

std::string GobangTwoDigits(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Decodes an incoming message into TMessage without touching the game. The first byte is the
// operation and decides which fields follow; fields that the operation does not carry keep their
// defaults, and an unknown operation reads nothing more.
struct TGobangFields {
  TGobang::TMessage M;
  void Read(TMessageView& m) {
    M.Op = m.ReadByte();
    switch (M.Op) {
      case 1: {
        // The count's low byte counts; only the ids the message holds are taken.
        const uint8_t count = static_cast<uint8_t>(m.ReadWord());
        for (int i = 0; i < count && m.cursor() + 4 <= m.size() + 1; ++i)
          M.Ids.push_back(m.ReadLong());
        break;
      }
      case 2:
      case 7:
        M.Table = m.ReadByte();
        M.Code = m.ReadByte();
        break;
      case 3:
        M.Table = m.ReadByte();
        M.Seat = m.ReadByte();
        M.Id = m.ReadLong();
        break;
      case 4:
        M.Table = m.ReadByte();
        M.Seat = m.ReadByte();
        break;
      case 5:
        M.Table = m.ReadByte();
        break;
      case 6:
        M.Kind = m.ReadByte();
        M.Colour = m.ReadByte();
        // Kind 1 carries one cell, the new stone; kind 2 carries five, the line to blink. Other
        // kinds have no cells after the colour byte.
        if (M.Kind == 1) M.Cells[0] = m.ReadByte();
        if (M.Kind == 2)
          for (uint8_t& cell : M.Cells) cell = m.ReadByte();
        break;
      default:
        break;
    }
  }
};

// Tables count from 1. Slot 0 of the arrays is not a table, and a CurrentTable of 0 means that no
// table is chosen.
bool GobangValidTable(int t) {
  return t >= 1 && t <= TGobang::kTables;
}

// Cells count from 0, so the last valid one is kLine * kLine - 1. The check keeps the column and
// row worked out from a cell inside the board.
bool GobangValidCell(uint8_t cell) {
  return cell < TGobang::kLine * TGobang::kLine;
}

}  // namespace

// An unknown code counts as a stake of 0.
int32_t GobangStakeAmount(uint8_t code) {
  return code < std::size(kGobangStakeAmounts) ? kGobangStakeAmounts[code] : 0;
}

// Returns 0 when the stake is allowed, 1 when the gold does not cover it and 2 when winning it
// would reach the cap. With 99,995,000 gold, a stake of 5,000 makes exactly 100,000,000 and gives
// 2, while 1,000 gives 0.
uint8_t GobangRefusal(int64_t gold, int64_t amount) {
  if (gold < amount) return 1;
  if (gold + amount >= kGobangGoldCap) return 2;
  return 0;
}

TGobang::TGobang() {
  if (CachePicDB) {
    for (const char* name : {"GameHall", "Gobang_BG2"}) {
      // The picture folder is tried first, and the archive is read if the index is still negative
      // after that.
      if (CachePicDB->GetJpgIndex(name) < 0) CachePicDB->LoadJpg("Pic\\", name);
      if (CachePicDB->GetJpgIndex(name) < 0) CachePicDB->LoadFromMrg(name, 1, false, 0);
    }
    HallPic = CachePicDB->GetJpgIndex("GameHall");
    BoardPic = CachePicDB->GetJpgIndex("Gobang_BG2");
  }
  WhitePic = GobangPic("Gobang_W");
  BlackPic = GobangPic("Gobang_B");
  WhiteTurnPic = GobangPic("Gobang_W2");
  BlackTurnPic = GobangPic("Gobang_B2");
  PlayingPic = GobangPic("Gobang_S");
  ArrowPic = GobangPic("Gobang_N");
  HoverPic = GobangPic("icon_Gobang_y");
  TitlePic = GobangPic("Gobang_C");
  MarkPic = GobangPic("Cursor4");
  SecondPic = GobangPic("Icon_SecondBar_1");
  TimerPic = GobangPic("Icon_TimerBar");
  CoinPic = GobangPic("GdMoney2");
  // The loop starts at 0 to build a spare pair as well: SeatFigure returns it for a table out of
  // range, so its callers always get a real figure.
  for (int t = 0; t <= kTables; ++t) {
    Seat1Figures[t] = std::make_unique<THuman>(kGobangSeatObject);
    Seat2Figures[t] = std::make_unique<THuman>(kGobangSeatObject);
  }
  Call(FlowNeighbours.SetSystemVolume, uint8_t{1});
  platform::GetClock().Sleep(kGobangPauseMs);
  PlayMusic("sound\\BGM0011.wav", false);
  if (Se_InputBar) Se_InputBar->Show();
  if (TalkMsgForm) TalkMsgForm->Show();
}

TGobang::~TGobang() {
  // The window's Opponent points into the seat figures owned here, which are about to be freed.
  // Without this the window would draw a dead figure.
  if (GobangForm && GobangForm->Opponent) GobangForm->Opponent = nullptr;
}

// A number out of range gets a freshly reset spare table instead of a real one. Writes to it are
// lost at the next such call, and a reference kept from an earlier call sees the reset.
TGobang::TTable& TGobang::Table(int t) {
  if (!GobangValidTable(t)) {
    spare_ = TTable{};
    return spare_;
  }
  return Tables[t];
}

THuman& TGobang::SeatFigure(int t, int seat) {
  const size_t i = GobangValidTable(t) ? static_cast<size_t>(t) : 0;
  return seat == 2 ? *Seat2Figures[i] : *Seat1Figures[i];
}

// Resets one game, not the hall: tables, seats and known players stay. Zeros double as "not
// running": TurnStart 0 stops the turn clock, MoveTime 0 hides the last-move mark, and Seated 0
// makes Draw show the hall again.
void TGobang::ClearGame() {
  for (auto& column : Board) column.fill(kEmpty);
  TurnStart = 0;
  MoveTime = 0;
  BeepCounter = 0;
  PickedCell = 0;
  Seated = 0;
  ResultShown = 0;
  SoundPending = 0;
  ResultText.clear();
  WinningLine = {};
}

void TGobang::KeepChatOnTop() {
  if (!UIHandler) return;
  if (TalkMsgForm && TalkMsgForm->Visible) UIHandler->Activate(TalkMsgForm, true);
  if (Se_InputBar && Se_InputBar->Visible) UIHandler->Activate(Se_InputBar, true);
}

void TGobang::Receive(const TMessage& m) {
  switch (m.Op) {
    case 1:
      for (const int32_t id : m.Ids) {
        // An id goes into the first free slot or finds itself there, so a repeated id takes no
        // second slot. When all slots are taken by others, the id is dropped.
        for (int i = 1; i <= kHallPlayers; ++i) {
          if (HallPlayers[i] == 0 || HallPlayers[i] == id) {
            HallPlayers[i] = id;
            break;
          }
        }
      }
      break;
    case 2:
    case 7:
      // The code comes from the message, so it is checked against the amounts before it is used as
      // an index. Code 3 shows "10000" in the table's stake field.
      if (GobangForm && GobangValidTable(m.Table) && m.Code < std::size(kGobangStakeAmounts))
        GobangForm->StakeFields[m.Table]->SetText(std::to_string(kGobangStakeAmounts[m.Code]));
      break;
    case 3:
      SeatTaken(m);
      break;
    case 4:
      SeatFreed(m);
      break;
    case 5:
      GameStarts(m.Table);
      break;
    case 6:
      // Kind 1 places a stone, 2 shows the result and 3 sends the player back to the hall.
      if (m.Kind == 1) Move(m.Colour, m.Cells[0]);
      if (m.Kind == 2) ShowResult(m.Colour, m.Cells);
      if (m.Kind == 3 && GobangForm) GobangForm->BackToHall();
      break;
    default:
      break;
  }
}

void TGobang::SeatTaken(const TMessage& m) {
  if (!SportManage || SportManage->Op() == 0) return;
  if (!GobangValidTable(m.Table) || (m.Seat != 1 && m.Seat != 2)) return;
  TTable& table = Tables[m.Table];
  THuman& figure = SeatFigure(m.Table, m.Seat);
  const bool own = g_Player && m.Id == g_Player->Id;
  table.Status = 0;
  table.Seat[m.Seat] = m.Id;
  bool known = true;
  if (own) {
    figure.CopyLookFromPlayer();
    // Turn is seen from this player: 0 is their own move, 1 the opponent's. Seat 1 plays black and
    // starts; seat 2 plays white and waits.
    table.Turn = m.Seat == 1 ? 0 : 1;
    table.Colour = m.Seat == 1 ? kBlack : kWhite;
    // The board, the turn and the start request all work on CurrentTable, so taking the own seat
    // is what ties the window to this table.
    if (GobangForm) GobangForm->CurrentTable = m.Table;
  } else if (std::find(HallPlayers.begin() + 1, HallPlayers.end(), m.Id) != HallPlayers.end()) {
    // A player the world list does not hold leaves the figure as it was.
    known = WHumManage != nullptr && WHumManage->FindById(m.Id) != nullptr;
    if (known) {
      WHumManage->CopyToHuman(m.Id, figure);
      figure.Name = WHumManage->FindById(m.Id)->Name;
    }
  } else {
    // Someone not on the hall list has no look to copy. Id 0 marks the figure as empty, which
    // keeps it from being a whisper target or being drawn as the opponent.
    figure.Id = 0;
  }
  figure.Equip[3] = TEquip(3);
  figure.PosX = figure.PosY = 1;
  const int other = m.Seat == 1 ? 2 : 1;
  // Asks when another player joins the table where this player already sits. Accepting sends the
  // start request through StartGame, which checks stake and seats again because time may have
  // passed; refusing returns to the hall.
  if (known && !own && g_Player && table.Seat[other] == g_Player->Id && Se_TalkMsgFormPlus) {
    Se_TalkMsgFormPlus->ShowQuestion(
        "要開始遊戲嗎?"_b5, false, false,
        [] {
          if (TGobang* game = GobangRunningGobang()) game->StartGame();
        },
        [] {
          if (GobangForm) GobangForm->BackToHall();
        });
  }
}

void TGobang::SeatFreed(const TMessage& m) {
  if (!SportManage || SportManage->Op() == 0) return;
  if (!GobangValidTable(m.Table) || (m.Seat != 1 && m.Seat != 2)) return;
  TTable& table = Tables[m.Table];
  table.Status = 0;
  THuman& figure = SeatFigure(m.Table, m.Seat);
  // Compared before the seat is cleared below, since afterwards the seat would no longer hold the
  // player's id. With CurrentTable at 0, later lookups get the spare table.
  if (g_Player && table.Seat[m.Seat] == g_Player->Id && GobangForm) GobangForm->CurrentTable = 0;
  figure.Id = 0;
  table.Seat[m.Seat] = 0;
}

void TGobang::GameStarts(uint8_t t) {
  if (!GobangValidTable(t)) return;
  Tables[t].Status = 1;
  LeftNotice = 0;
  // Other tables' games are marked as running for the hall view and stop here; only the player's
  // own table goes on to the board.
  if (!GobangForm || GobangForm->CurrentTable != t) return;
  // Comes before Seated is set so that names, figures and the Opponent pointer are ready for the
  // first board frame.
  GobangForm->SetupOpponent();
  Seated = 1;
  GobangSetShown(GobangForm->LeaveButton, true);
  SystemNotice("棋局已經開始"_b5, kGobangNoticeMs);
  for (int i = 1; i <= kTables; ++i) {
    GobangSetShown(GobangForm->SitButtons[i], false);
    GobangSetShown(GobangForm->TableNumbers[i], false);
  }
  TurnStart = platform::GetClock().Now();
}

// Checks the stake against the present gold, then that the other seat is still taken. Nothing
// changes locally: the board opens when the start message comes back through GameStarts.
void TGobang::StartGame() {
  if (!GobangForm) return;
  const TTable& table = Table(GobangForm->CurrentTable);
  const uint8_t refusal =
      GobangRefusal(GobangGold(), GobangStakeAmount(static_cast<uint8_t>(table.Stake)));
  if (refusal != 0) {
    GobangForm->Refuse(refusal);
    return;
  }
  const int32_t self = g_Player ? g_Player->Id : 0;
  if ((table.Seat[1] == self && table.Seat[2] == 0) ||
      (table.Seat[2] == self && table.Seat[1] == 0)) {
    SystemNotice("對方已離開"_b5, kGobangNoticeMs);
    return;
  }
  GobangSend(4);
}

void TGobang::Move(uint8_t colour, uint8_t cell) {
  if (!GobangValidCell(cell) || (colour != kBlack && colour != kWhite)) return;
  // A cell is column * kLine + row, counted from 0, while Board counts from 1. Cell 0 is column 1,
  // row 1, and cell kLine is column 2, row 1. MouseDown packs the cell the same way, so the two
  // must change together.
  Board[cell / kLine + 1][cell % kLine + 1] = colour;
  PlaySoundFile("Sound\\wav0154.wav");
  // The stone's place in pixels, kept for the blinking mark that DrawBoard puts on the opponent's
  // latest move.
  MarkX = kCell * (cell / kLine) + kBoardLeft;
  MarkY = kCell * (cell % kLine) + kBoardTop;
  TTable& table = Table(GobangForm ? GobangForm->CurrentTable : 0);
  // The own colour coming back confirms the own move and passes the turn. The other colour gives
  // the turn to this player and rearms the two warning beeps of the clock.
  if (colour == table.Colour) {
    table.Turn = 1;
  } else {
    table.Turn = 0;
    BeepCounter = 2;
  }
  MoveTime = platform::GetClock().GetTickCount();
  TurnStart = platform::GetClock().Now();
}

void TGobang::ShowResult(uint8_t colour, const std::array<uint8_t, 5>& cells) {
  if (colour > kWhite) return;
  // All five cells are checked before any is stored, because StepResult later uses them as board
  // indexes without a check of its own.
  for (const uint8_t cell : cells)
    if (!GobangValidCell(cell)) return;
  for (size_t i = 0; i < cells.size(); ++i)
    WinningLine[i + 1] = {cells[i] / kLine + 1, cells[i] % kLine + 1};
  ResultTime = platform::GetClock().GetTickCount();
  // From here DrawBoard hands each frame to StepResult, which times the blinking, the text and the
  // return from ResultTime. SoundPending lets the result sound play once.
  ResultShown = 1;
  SoundPending = 1;
  const uint8_t own = Table(GobangForm ? GobangForm->CurrentTable : 0).Colour;
  ResultText = colour == 0 ? "Draw Game" : colour == own ? "You Win " : "You Lose";
}

void TGobang::MouseDown(uint8_t button, uint8_t, int32_t x, int32_t y) {
  // A picked figure of another player becomes the whisper target.
  const int32_t self = g_Player ? g_Player->Id : 0;
  // Acts on figures marked as pointed at, and skips empty ones and the player's own. It runs for
  // any mouse button, before the test for button 0 below.
  auto whisper = [self](const THuman* figure) {
    if (figure && figure->Pointed && figure->Id != 0 && figure->Id != self && Se_InputBar)
      Se_InputBar->SetWhisperTarget(figure->Id);
  };
  if (!Seated) {
    for (int t = 1; t <= kTables; ++t) {
      whisper(Seat1Figures[t].get());
      whisper(Seat2Figures[t].get());
    }
  } else if (GobangForm) {
    whisper(GobangForm->Opponent);
  }
  if (button != 0 || !Seated || !GobangForm) return;
  TTable& table = Table(GobangForm->CurrentTable);
  if (table.Turn != 0) return;
  // Tested before the divisions, since a point just left of or above the board would otherwise
  // round to the first column or row.
  if (x < kBoardLeft || x > kBoardRight || y < kBoardTop || y > kBoardBottom) return;
  const int column = (x - kBoardLeft) / kCell + 1;
  const int row = (y - kBoardTop) / kCell + 1;
  PickedCell = static_cast<uint8_t>((column - 1) * kLine + (row - 1));
  if (Board[column][row] != kEmpty) return;
  // The turn is given up before the reply arrives, so a second click cannot send another move. The
  // stone itself appears when Move receives it.
  table.Turn = 1;
  // The message builder takes the cell from PickedCell, which is why it is stored above.
  GobangSend(5);
}

void TGobang::Draw() {
  if (Seated)
    DrawBoard();
  else
    DrawHall();
}

void TGobang::DrawHall() {
  TGobangForm* form = GobangForm;
  if (form) {
    GobangSetShown(form->BackButton, false);
    GobangSetShown(form->LeaveButton, true);
    GobangSetShown(form->OwnName, false);
    GobangSetShown(form->OpponentName, false);
  }
  if (HallPic >= 0 && CachePicDB && FrameBuffer)
    CachePicDB->DrawJpg(HallPic, 0, 0, 0, true, FrameTarget());
  GobangDrawAt(TitlePic, 60, 2);
  for (int t = 1; t <= kTables; ++t) {
    // Four tables to a row, each 173 wide and 137 high. Table 6 gives 5 % 4 = 1 and 5 / 4 = 1, so
    // its corner is at 173, 137.
    const int32_t hx = 173 * ((t - 1) % 4), hy = 137 * ((t - 1) / 4);
    const TTable& table = Tables[t];
    if (table.Status != 0) GobangDrawAt(PlayingPic, hx + 65, hy + 50);
    if (table.Status != 1) {
      for (int seat = 1; seat <= 2; ++seat) {
        if (table.Seat[seat] == 0) continue;
        THuman& figure = SeatFigure(t, seat);
        // Placed anew every frame, because SetupOpponent moves the same seat figure beside the
        // board during a game.
        PlaceArcadeFigure(figure, seat == 1 ? hx + 67 : hx + 166, seat == 1 ? hy + 86 : hy + 74);
        PoseArcadeFigure(figure, seat == 1 ? kGobangSeat1Pose : kGobangSeat2Pose);
        if (figure.BodyType != 0 && FrameBuffer) figure.Draw(FrameTarget());
      }
    }
    if (!form) continue;
    const bool full = table.Seat[1] != 0 && table.Seat[2] != 0;
    // A sit button shows while a seat is free. During a refusal all of them stay hidden until the
    // window's Draw clears Refused.
    GobangSetShown(form->SitButtons[t], !full && !form->Refused);
    const bool empty = table.Seat[1] == 0 && table.Seat[2] == 0;
    GobangSetShown(form->TableLabels[t], empty);
    GobangSetShown(form->Seat1Labels[t], !empty);
    GobangSetShown(form->Seat2Labels[t], !empty);
    GobangSetShown(form->StakeFields[t], !empty && table.Status == 0);
    if (!empty && table.Status == 0) GobangDrawAt(CoinPic, hx + 50, hy + 84);
    for (int seat = 1; seat <= 2; ++seat) {
      std::string text = table.Seat[seat] == 0 ? std::string("玩家:等待中"_b5)
                                               : "玩家:"_b5 + SeatFigure(t, seat).Name;
      // Cut before the comparison below, so a long name matches the label's text on the next frame
      // and is not set again.
      if (text.size() > kGobangSeatLabelBytes) text.resize(kGobangSeatLabelBytes);
      TSe_Editor* label = seat == 1 ? form->Seat1Labels[t] : form->Seat2Labels[t];
      if (label->Text != text) label->SetText(text);
    }
  }
  if (form) GobangSetShown(form->ThinkingLabel, false);
}

// Plays the result by time since ResultTime: the line blinks until 3,000 ms, then text and sound,
// and after 5,000 ms the hall. The unsigned subtraction stays right when the tick count wraps.
bool TGobang::StepResult(uint32_t now) {
  const uint32_t since = now - ResultTime;
  if (since > kGobangResultBackMs) {
    // LeftNotice makes the return happen once; the text phase below clears it beforehand.
    if (LeftNotice == 0) {
      LeftNotice = 1;
      if (GobangForm) GobangForm->BackToHall();
    }
    return true;
  }
  if (since > kGobangResultTextMs) {
    LeftNotice = 0;
    for (int i = 1; i <= 5; ++i) {
      // Blinking may have stopped on a hidden frame. Values above kWhite are hidden stones, and 5
      // - v turns 4 back into 1 and 3 into 2.
      uint8_t& v = Board[WinningLine[i][0]][WinningLine[i][1]];
      if (v > kWhite) v = static_cast<uint8_t>(5 - v);
    }
    TTextStyle style;
    DrawText(FrameTarget(), 311, 248, ResultText, style);
    if (SoundPending) {
      SoundPending = 0;
      if (ResultText == "You Win ") PlaySoundFile("sound\\wav0153.wav");
      if (ResultText == "You Lose") PlaySoundFile("sound\\wav1607.wav");
    }
    return true;
  }
  if (since >= kGobangBlinkMs) {
    // Hidden over 500-1,000, 1,500-2,000 and 2,500-3,000 ms.
    const bool hidden = (since / kGobangBlinkMs) % 2 == 1;
    uint8_t& first = Board[WinningLine[1][0]][WinningLine[1][1]];
    // The first stone tells whether the line is hidden now. The five cells flip only when that
    // differs from what the time asks for, so the blink does not depend on the frame rate.
    if ((first > kWhite) != hidden) {
      for (int i = 1; i <= 5; ++i) {
        uint8_t& v = Board[WinningLine[i][0]][WinningLine[i][1]];
        if (v != kEmpty) v = static_cast<uint8_t>(5 - v);
      }
    }
  }
  return true;
}

void TGobang::DrawTimer() {
  GobangDrawAt(TimerPic, 547, 495);
  if (TurnStart == 0) return;
  const double seconds = (platform::GetClock().Now() - TurnStart) * kGobangSecondsPerDay;
  const int32_t s = static_cast<int32_t>(std::ceil(kGobangTurnSeconds - seconds));
  // One bar stands for two seconds of the 20. After 15 seconds s is 5 and 2 bars remain, after 17
  // seconds s is 3 and 1 remains, and from 19 seconds s is 1, which gives no bar and stops the
  // clock.
  const int32_t bars = s / 2;
  if (bars <= 0) {
    TurnStart = 0;
    return;
  }
  const TTable& table = Table(GobangForm ? GobangForm->CurrentTable : 0);
  // Beeps once as the bars fall to 2 and once as they fall to 1. Each beep lowers the counter; at
  // 0 it matches no bar count here, so the clock is silent until the opponent's next move sets it
  // to 2.
  if (table.Turn == 0 && bars == BeepCounter) {
    PlaySoundFile("sound\\wav0145.wav");
    BeepCounter = BeepCounter == 0 ? 2 : BeepCounter - 1;
  }
  for (int32_t i = 1; i <= bars; ++i) GobangDrawAt(SecondPic, 553 + 16 * (i - 1), 514);
}

void TGobang::DrawBoard() {
  TGobangForm* form = GobangForm;
  if (!form) return;
  GobangSetShown(form->LeaveButton, false);
  GobangSetShown(form->BackButton, true);
  GobangSetShown(form->OwnName, true);
  GobangSetShown(form->OpponentName, true);
  form->AnteShown = 0;
  if (BoardPic >= 0 && CachePicDB && FrameBuffer)
    CachePicDB->DrawJpg(BoardPic, 0, 0, 0, true, FrameTarget());
  for (int t = 1; t <= kTables; ++t) {
    for (TSe_GrBasic* w : {static_cast<TSe_GrBasic*>(form->SitButtons[t]),
                           static_cast<TSe_GrBasic*>(form->TableLabels[t]),
                           static_cast<TSe_GrBasic*>(form->Seat1Labels[t]),
                           static_cast<TSe_GrBasic*>(form->Seat2Labels[t]),
                           static_cast<TSe_GrBasic*>(form->StakeFields[t]),
                           static_cast<TSe_GrBasic*>(form->TableNumbers[t])})
      GobangSetShown(w, false);
  }
  TTable& table = Table(form->CurrentTable);
  const int32_t mx = MouseInfo ? MouseInfo->MouseX : -1, my = MouseInfo ? MouseInfo->MouseY : -1;
  // Division drops the fraction toward zero, so a pointer less than a cell outside the left or top
  // edge also gives 1. The tests against kBoardLeft and kBoardTop in the loop rule that out.
  const int hoverColumn = (mx - kBoardLeft) / kCell + 1, hoverRow = (my - kBoardTop) / kCell + 1;
  for (int k = 1; k <= kLine; ++k) {
    for (int j = 1; j <= kLine; ++j) {
      const uint8_t v = Board[k][j];
      if (v == kBlack) GobangDrawAt(BlackPic, kCell * k + 110, kCell * j + 97);
      if (v == kWhite) GobangDrawAt(WhitePic, kCell * k + 110, kCell * j + 97);
      if (v == kEmpty && k == hoverColumn && j == hoverRow && mx >= kBoardLeft && my >= kBoardTop &&
          table.Turn == 0)
        GobangDrawAt(HoverPic, kCell * k + 110, kCell * j + 97);
    }
  }
  if (table.Turn == 1) {
    GobangDrawAt(ArrowPic, 586, 83);
    // The upper sign belongs to the opponent, whose colour is the opposite of the own one. The
    // lower sign in the other branch is the player's and uses the own colour.
    GobangDrawAt(table.Colour == kWhite ? BlackTurnPic : WhiteTurnPic, 552, 117);
  } else {
    GobangDrawAt(ArrowPic, 585, 260);
    GobangDrawAt(table.Colour == kWhite ? WhiteTurnPic : BlackTurnPic, 552, 296);
  }
  // A current table without a colour means this player has no seat in a game any more. LeftNotice
  // keeps the notice and the return from repeating, and a result being shown goes first.
  if (table.Colour == 0 && !ResultShown && !LeftNotice) {
    SystemNotice("對手離開了!"_b5, kGobangNoticeMs);
    GobangSetShown(form->ThinkingLabel, false);
    LeftNotice = 1;
    form->BackToHall();
    return;
  }
  const uint32_t now = platform::GetClock().GetTickCount();
  if (ResultShown) {
    StepResult(now);
    return;
  }
  const bool opponent = form->Opponent != nullptr && form->Opponent->Id != 0;
  if (table.Turn == 0 && opponent) {
    GobangSetShown(form->ThinkingLabel, false);
    const uint32_t since = now - MoveTime;
    // MoveTime is 0 until the first stone, so no mark shows at the start. After an opponent's move
    // the mark blinks for 3,000 ms.
    if (MoveTime != 0 && since < kGobangMarkMs && MarkPic >= 0 && CachePicDB) {
      const int32_t h = CachePicDB->GetPicHeight(MarkPic) / 2, w = CachePicDB->GetPicWidth(MarkPic);
      // The picture holds two frames, one above the other. At 700 ms, 700 / 500 is 1, so the lower
      // one is drawn; at 1,200 ms it is the upper one again.
      const int32_t top = (since / kGobangBlinkMs) % 2 == 0 ? 0 : h;
      CachePicDB->DrawPicRectToBuf(MarkPic, MarkX + 4, MarkY - 1, TRect{0, top, w, top + h},
                                   FrameTarget());
    }
    DrawTimer();
  } else if (table.Turn == 0) {
    DrawTimer();
  } else if (opponent) {
    GobangDrawAt(TimerPic, 547, 495);
    GobangSetShown(form->ThinkingLabel, true);
  }
}

// The hall window.

TGobangForm::TGobangForm() {
  Name = "TGobangForm";
  SetVisible(false);
  SetPicture("", 80, 60, 640, 480, false, 0, 0, 0, 0);
  auto ante = std::make_unique<TAnteForm>();
  // The plain pointer is taken before ownership moves on, since the unique_ptr is empty
  // afterwards. Both owners below leave Ante pointing at the same dialog.
  Ante = ante.get();
  // Registered with the window list; a screen without one (a test's) keeps it here.
  if (UIHandler)
    UIHandler->AddForm(std::move(ante));
  else
    ownedAnte_ = std::move(ante);
  for (int t = 1; t <= kTables; ++t) {
    const int32_t k = (t - 1) % 4, m = (t - 1) / 4;
    StakeFields[t] = GobangLabel(*this, 173 * k, 137 * m + 29, 180, 24, kGobangYellow, "0", false);
  }
  BackButton = GobangRowButton(
      *this, "Btn_ExitGuest_1", 643, 474, [this] { BackToHallClick(); }, "回大廳"_b5);
  BackButton->SetVisible(false);
  LeaveButton = GobangRowButton(
      *this, "btn_Gobang_Exit", 633, 454, [this] { LeaveGame(); }, "離開"_b5);
  for (int t = 1; t <= kTables; ++t) {
    const int32_t k = (t - 1) % 4, m = (t - 1) / 4;
    SitButtons[t] = GobangRowButton(*this, "btn_Gobang_T", 174 * k + 4, 137 * m - 11,
                                    [this, t] { TableClick(t); });
    SitButtons[t]->Tag = t;
  }
  for (int t = 1; t <= kTables; ++t) {
    const int32_t k = (t - 1) % 4, m = (t - 1) / 4;
    TableLabels[t] = GobangLabel(*this, 173 * k - 23, 137 * m + 60, 180, 24, kGobangCyan,
                                 "尚未有玩家開桌"_b5, true);
    Seat1Labels[t] =
        GobangLabel(*this, 173 * k - 29, 137 * m + 53, 180, 24, kGobangCyan, {}, false);
    Seat2Labels[t] =
        GobangLabel(*this, 173 * k - 29, 137 * m + 70, 180, 24, kGobangCyan, {}, false);
  }
  ThinkingLabel = GobangLabel(*this, 509, 458, 120, 12, kGobangYellow, "對手思考中"_b5, false);
  for (int t = 1; t <= kTables; ++t) {
    const int32_t k = (t - 1) % 4, m = (t - 1) / 4;
    TableNumbers[t] = GobangLabel(*this, 173 * k + 86, 137 * m + 29, 180, 24, kGobangWhiteText,
                                  GobangTwoDigits(t), true);
  }
  OwnName = GobangLabel(*this, 514, 309, 180, 24, kGobangCyan, {}, false);
  OpponentName = GobangLabel(*this, 513, 133, 180, 24, kGobangCyan, {}, false);
  Own = std::make_unique<THuman>(kGobangOwnObject);
}

TGobangForm::~TGobangForm() {
  // Clears the global only if it still names this window, so destroying an older one does not drop
  // its successor.
  if (GobangForm == this) GobangForm = nullptr;
}

// Reads the amount back from the label that stake messages fill. A text that is no number, or a
// table out of range, counts as 0.
int64_t TGobangForm::StakeShown(int t) const {
  if (t < 1 || t > kTables) return 0;
  return GobangFieldNumber(StakeFields[t]->Text).value_or(0);
}

void TGobangForm::Refuse(uint8_t refusal) {
  SystemNotice(refusal == 1 ? std::string("你身上金錢不足喔!"_b5)
                            : std::string("金錢將要達到上限無法進行五子棋"_b5),
               kGobangNoticeMs);
  // Starts the 1,300 ms during which the sit buttons are hidden. Draw compares against this time
  // and ends the refusal.
  RefusalTime = platform::GetClock().GetTickCount();
  Refused = 1;
  GobangSetShown(SitButtons[2], false);
  GobangSetShown(SitButtons[3], false);
}

void TGobangForm::TableClick(int t) {
  if (t < 1 || t > kTables) return;
  const int64_t s = StakeShown(t);
  // The trade lock is asked about for a real stake only; a table played for 0 skips it.
  if (s > 0 && CheckTradeSafetyLock(kLockTrade, true, 0)) return;
  if (const uint8_t refusal = GobangRefusal(GobangGold(), s)) {
    Refuse(refusal);
    return;
  }
  Ante->Field->SetText(kGobangStakeTexts[0]);
  // A click while the stake dialog is open closes it, whichever table was clicked, and does
  // nothing more.
  if (AnteShown) {
    Ante->CloseDialog();
    return;
  }
  TGobang* game = GobangObject();
  if (!game || game->Seated) return;
  ClickedTable = static_cast<uint8_t>(t);
  const TGobang::TTable& table = game->Table(t);
  const int32_t self = g_Player ? g_Player->Id : 0;
  // True when nobody else sits at the table, even if the player does. Then the player sets the
  // stake in the dialog; otherwise they ask to join the player who is there.
  const bool free = (table.Seat[1] == 0 || table.Seat[1] == self) &&
                    (table.Seat[2] == 0 || table.Seat[2] == self);
  if (free) {
    AnteShown = 1;
    Ante->Show();
    return;
  }
  SystemNotice("等待對方回應中"_b5, kGobangNoticeMs);
  // Set before sending, because the sit message takes its table and stake code from CurrentTable.
  CurrentTable = static_cast<uint8_t>(t);
  GobangSend(3);
}

void TGobangForm::BackToHall() {
  // Clearing comes first: it ends Seated, so the next frame draws the hall even before any reply
  // to the message below.
  if (TGobang* game = GobangObject()) game->ClearGame();
  GobangSend(6);
  GobangSetShown(BackButton, false);
  GobangSetShown(LeaveButton, true);
  for (int t = 1; t <= kTables; ++t) {
    GobangSetShown(SitButtons[t], true);
    GobangSetShown(TableNumbers[t], true);
  }
}

void TGobangForm::BackToHallClick() {
  // One branch builds a new string, so the result is a temporary in both cases; binding it to a
  // const reference keeps it alive to the end of the method.
  const std::string& text = CurrentTable >= 1 && CurrentTable <= kTables
                                ? StakeFields[CurrentTable]->Text
                                : std::string();
  if (text.empty()) {
    BackToHall();
    return;
  }
  // The warning about losing the stake appears when the table's field shows more than 0. At 0 the
  // player is asked only whether to go back.
  const std::string question = StakeShown(CurrentTable) > 0
                                   ? std::string("現在離開會損失籌碼哦！\r確定要回大廳嗎？"_b5)
                                   : std::string("確定要回大廳嗎？"_b5);
  if (Se_TalkMsgFormPlus)
    Se_TalkMsgFormPlus->ShowQuestion(
        question, false, false,
        [] {
          if (GobangForm) GobangForm->BackToHall();
        },
        [] {});
}

void TGobangForm::LeaveGame() {
  platform::GetClock().Sleep(kGobangPauseMs);
  CurrentTable = 0;
  ClickedTable = 0;
  if (TGobang* game = GobangObject()) game->ClearGame();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
  Hide();
  AnteShown = 0;
  Ante->Hide();
  SetVisible(false);
  GobangSend(2);
  if (g_Player && !IsHomeScene(g_Player->SceneId) && EventManage) EventManage->EnterScene();
}

void TGobangForm::SetupOpponent() {
  if (g_Player) Own->CopyLookFromPlayer();
  PlaceArcadeFigure(*Own, 638, 315);
  Own->PosX = Own->PosY = 1;
  PoseArcadeFigure(*Own, kGobangFacePose);
  // Cleared before the early return, so a failed lookup cannot leave a pointer to the figure of an
  // earlier game.
  Opponent = nullptr;
  TGobang* game = GobangObject();
  if (!game || CurrentTable < 1 || CurrentTable > kTables) return;
  const TGobang::TTable& table = game->Table(CurrentTable);
  const int32_t self = g_Player ? g_Player->Id : 0;
  // The opponent is in the seat the player does not hold. The pointer is borrowed from the game,
  // which is why the game's destructor and HideWindows reset it.
  Opponent = &game->SeatFigure(CurrentTable, table.Seat[1] == self ? 2 : 1);
  PlaceArcadeFigure(*Opponent, 638, 138);
  Opponent->PosX = Opponent->PosY = 1;
  PoseArcadeFigure(*Opponent, kGobangFacePose);
  OwnName->SetText(Own->Name);
  OpponentName->SetText(Opponent->Name);
}

void TGobangForm::Draw() {
  // AnteShown decides whether the dialog is visible, and this line enforces it each frame. Code
  // that opens or closes the dialog must change the flag too.
  GobangSetShown(Ante, AnteShown != 0);
  // Ends a refusal after 1,300 ms. Tables with a running game are left out here; DrawHall then
  // settles each button by its free seats.
  if (Refused && platform::GetClock().GetTickCount() - RefusalTime >= kGobangRefusalMs) {
    Refused = 0;
    if (TGobang* game = GobangObject())
      for (int t = 1; t <= kTables; ++t)
        if (game->Tables[t].Status == 0) GobangSetShown(SitButtons[t], true);
  }
  TSe_Form::Draw();
  TGobang* game = GobangObject();
  if (game && game->Seated) {
    // Both players' faces beside the board.
    Own->ScreenX = 638;
    Own->ScreenY = 315;
    DrawHumanLook(*Own);
    if (Opponent && Opponent->Id != 0) DrawHumanLook(*Opponent);
  }
}

// The stake dialog.

TAnteForm::TAnteForm() {
  Name = "TAnteForm";
  SetVisible(false);
  SetPicture("Form_Ante", 230, 260, 283, 173, false, 0, 0, 0, 0);
  MakePictureButton(*this, "Btn_Close_s_1", 233, 25, 17, 17, [this] { CloseDialog(); });
  // The field is read-only, so the amount comes from the five buttons and starts at 0.
  Field = GobangLabel(*this, 188, 98, 60, 20, kGobangWhiteText, kGobangStakeTexts[0], true);
  MakePictureButton(*this, "btn_Ok_1", 75, 133, 56, 20, [this] { Confirm(); });
  MakePictureButton(*this, "btn_Cancel_1", 151, 133, 56, 20, [this] { CloseDialog(); });
  // Three amount buttons in the first row and two in the second. The position in these arrays is
  // the stake code passed to Amount.
  const int32_t xs[] = {37, 114, 191, 37, 114}, ys[] = {63, 63, 63, 98, 98};
  for (int code = 0; code < 5; ++code)
    MakePictureButton(*this, "btn_Gobang_A" + std::to_string(code), xs[code], ys[code], 56, 20,
                      [this, code] { Amount(code); });
  auto* coin = TSe_GrBasic::Create<TSe_panel>(*this);
  coin->SetPicture("GdMoney2", 31, 34, 32, 32, false, 0, 0, 0, 0);
}

void TAnteForm::Draw() {
  TSe_Form::Draw();
  TTextStyle style;
  // A window: its text goes on the display's back surface.
  if (Twb_MemSur* surface = DrawableBackSurface())
    DrawText(*surface, Left + 62, Top + 45, std::to_string(GobangGold()), style);
}

void TAnteForm::CloseDialog() {
  if (GobangForm) GobangForm->AnteShown = 0;
  Hide();
}

void TAnteForm::Amount(int code) {
  if (code < 0 || code > 4) return;
  const int64_t amount = kGobangStakeAmounts[code];
  // Code 0 skips the gold checks, so a player can always go back to playing for nothing.
  if (code > 0) {
    // The same limit as in GobangRefusal, written as "more than 99,999,999". A refused amount
    // leaves the field as it was.
    const uint8_t refusal = GobangGold() < amount ? 1 : GobangGold() + amount > 99'999'999 ? 2 : 0;
    if (refusal != 0) {
      if (GobangForm) GobangForm->Refuse(refusal);
      return;
    }
  }
  Field->SetText(kGobangStakeTexts[code]);
}

void TAnteForm::Confirm() {
  // Leading spaces are skipped, so "  5000" reads as 5,000. An unreadable text counts as 0.
  const int64_t f = GobangFieldNumber(Field->Text).value_or(0);
  if (f >= 1 && CheckTradeSafetyLock(kLockTrade, true, 0)) return;
  if (f > kGobangMaxStake) {
    Field->SetText("100000");
    return;
  }
  if (f < 0) {
    Field->SetText("0");
    return;
  }
  TGobangForm* form = GobangForm;
  TGobang* game = GobangObject();
  if (!form || !game) return;
  form->CurrentTable = form->ClickedTable;
  TGobang::TTable& table = game->Table(form->CurrentTable);
  const int32_t self = g_Player ? g_Player->Id : 0;
  // Checked again at this point because another player may have sat down while the dialog was
  // open.
  if ((table.Seat[1] != 0 && table.Seat[1] != self) ||
      (table.Seat[2] != 0 && table.Seat[2] != self)) {
    SystemNotice("已有玩家開局"_b5, kGobangNoticeMs);
    return;
  }
  int code = -1;
  // Turns the amount back into its code: 5,000 matches entry 2, so Stake becomes 2 and that code
  // is what the sit message carries.
  for (int c = 0; c < 5; ++c)
    if (kGobangStakeAmounts[c] == f) code = c;
  // Only the five amounts are stakes; another number opens nothing.
  if (code < 0) return;
  // Stored before GobangSend, as the builder reads it from the table. StartGame uses it again to
  // check the gold.
  table.Stake = code;
  CloseDialog();
  GobangSend(3);
}

void InstallGobang(TSportManage& manage) {
  TSportOp& row = manage.Row(kGobangOp);
  // The actions capture nothing and find the window through its global at the time they run, so
  // they work before it exists and after it is gone.
  row.Make = [](const TSportStart&) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<TGobang>();
  };
  row.StartAction = [](TBaseSport&) {
    GobangSend(1);
    if (GobangForm) GobangForm->Show();
  };
  row.Leave = [](TBaseSport&) {
    if (GobangForm) GobangForm->LeaveGame();
  };
  row.HideWindows = [] {
    if (GobangForm) {
      GobangForm->Hide();
      GobangForm->AnteShown = 0;
      GobangForm->Ante->Hide();
      // The figure belongs to the game object, which may not outlive the hidden window's next use.
      GobangForm->Opponent = nullptr;
    }
  };
}

void InstallGobangWindow() {
  SetWindowMaker("TGobangForm", GobangForm);
}

void InstallGobangMessages(TFConnect& connect) {
  // Builds the outgoing messages. The variant, 1 to 6, is the first byte; 3 adds the table and its
  // stake code, 5 adds the picked cell, and the others are that byte alone. It returns false for
  // other variants or when the objects it reads are absent.
  connect.RegisterBuilder(kMiniGameMajor, kGobangSub,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            if (variant < 1 || variant > 6) return false;
                            m.Byte(static_cast<uint8_t>(variant));
                            if (variant == 3) {
                              TGobang* game = GobangObject();
                              if (!game || !GobangForm) return false;
                              const uint8_t t = GobangForm->CurrentTable;
                              m.Byte(t).Byte(static_cast<uint8_t>(game->Table(t).Stake));
                            }
                            if (variant == 5) {
                              TGobang* game = GobangObject();
                              if (!game) return false;
                              m.Byte(game->PickedCell);
                            }
                            return true;
                          });
  connect.RegisterHandler(
      kMiniGameMajor, kGobangSub,
      Decoded<TGobangFields>([](const TMessageContext& context, const TGobangFields& f) {
        // The game is looked up for each message, as it exists only part of the time; without it
        // nothing is handed to Receive.
        if (TGobang* game = GobangObject(); Need(context, game, "gobang game")) game->Receive(f.M);
      }));
}
