#pragma once
// Five in a row (mini-game op 18) for two players and a stake of gold. The server runs the hall
// of 16 tables, seats the players, judges every move and pays the stake; the client shows the
// hall, opens and joins tables, places stones on the 15 x 15 board and shows the moves, a turn
// timer and the result. All its traffic is 57/11, whose next byte is the operation.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "minigames/SportManage.h"
#include "platform/clock.h"
#include "ui/se_UI.h"

class TFConnect;
class THuman;
class TSe_Editor;

inline constexpr uint8_t kGobangOp = 18;
inline constexpr uint8_t kGobangSub = 11;

// The stake codes' amounts: 0, 1,000, 5,000, 10,000 and 100,000 gold.
int32_t GobangStakeAmount(uint8_t code);
// The refusal of an amount by the player's gold: 0 none, 1 too little, 2 the cap would be
// passed.
uint8_t GobangRefusal(int64_t gold, int64_t amount);

class TGobang : public TBaseSport {
 public:
  static constexpr int kTables = 16;
  static constexpr int kLine = 15;
  static constexpr int kHallPlayers = 1500;
  static constexpr int32_t kBoardLeft = 134, kBoardTop = 121, kBoardRight = 493, kBoardBottom = 480,
                           kCell = 24;
  enum : uint8_t { kEmpty = 0, kBlack = 1, kWhite = 2 };

  struct TTable {
    std::array<int32_t, 3> Seat{};  // 1..2
    uint8_t Status = 0;             // 1 a game runs at the table
    uint8_t Turn = 0;               // 0 the player may move, 1 the player waits
    uint8_t Colour = 0;             // the player's own colour at this table
    int32_t Stake = 0;              // stake code
  };

  // One server message of 57/11 from its operation byte on.
  struct TMessage {
    uint8_t Op = 0;
    std::vector<int32_t> Ids;  // op 1
    uint8_t Table = 0, Seat = 0, Code = 0, Kind = 0, Colour = 0;
    int32_t Id = 0;
    std::array<uint8_t, 5> Cells{};
  };

  TGobang();
  ~TGobang() override;

  void Update() override { KeepChatOnTop(); }
  void Draw() override;
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) override;

  void KeepChatOnTop();
  void Receive(const TMessage& message);
  void StartGame();
  void ClearGame();
  // The table record (0 for a number outside 1..16, whose writes are lost).
  TTable& Table(int t);
  // The seat figure of a table's seat (1..2).
  THuman& SeatFigure(int t, int seat);
  uint8_t& Cell(int column, int row) { return Board[column][row]; }

  platform::TDateTime TurnStart = 0;
  uint32_t ResultTime = 0;
  uint32_t MoveTime = 0;
  int32_t BeepCounter = 0;
  std::array<std::array<uint8_t, 16>, 16> Board{};
  uint8_t PickedCell = 0;
  uint8_t Seated = 0;
  std::vector<int32_t> HallPlayers = std::vector<int32_t>(kHallPlayers + 1);
  std::array<std::unique_ptr<THuman>, kTables + 1> Seat1Figures;
  std::array<std::unique_ptr<THuman>, kTables + 1> Seat2Figures;
  std::array<TTable, kTables + 1> Tables{};
  uint8_t ResultShown = 0;
  uint8_t SoundPending = 0;
  std::string ResultText;
  std::array<std::array<int32_t, 2>, 6> WinningLine{};  // 1..5: column, row
  uint8_t LeftNotice = 0;
  int32_t MarkX = 0, MarkY = 0;

 private:
  void SeatTaken(const TMessage& m);
  void SeatFreed(const TMessage& m);
  void GameStarts(uint8_t t);
  void Move(uint8_t colour, uint8_t cell);
  void ShowResult(uint8_t colour, const std::array<uint8_t, 5>& cells);
  void DrawHall();
  void DrawBoard();
  void DrawTimer();
  bool StepResult(uint32_t now);

  TTable spare_{};
  int HallPic = -1, BoardPic = -1, WhitePic = -1, BlackPic = -1, WhiteTurnPic = -1,
      BlackTurnPic = -1, PlayingPic = -1, ArrowPic = -1, HoverPic = -1, TitlePic = -1, MarkPic = -1,
      SecondPic = -1, TimerPic = -1, CoinPic = -1;
};

class TAnteForm;

// The hall window: the stake fields, sit buttons, labels and numbers of the 16 tables, and
// the back-to-the-hall and leave buttons.
class TGobangForm : public TSe_Form {
 public:
  static constexpr int kTables = TGobang::kTables;
  TGobangForm();
  ~TGobangForm() override;

  void Draw() override;

  void TableClick(int t);
  void BackToHallClick();
  void BackToHall();
  void LeaveGame();
  void SetupOpponent();
  // The number the table's stake field shows (0 for none).
  int64_t StakeShown(int t) const;
  // Shows a refusal (1 too little gold, 2 the cap) and hides the sit buttons of tables 2 and 3
  // for a while.
  void Refuse(uint8_t refusal);

  TAnteForm* Ante = nullptr;
  std::array<TSe_Editor*, kTables + 1> StakeFields{};
  TSe_FixedButton* BackButton = nullptr;
  TSe_FixedButton* LeaveButton = nullptr;
  std::array<TSe_FixedButton*, kTables + 1> SitButtons{};
  std::array<TSe_Editor*, kTables + 1> TableLabels{};
  std::array<TSe_Editor*, kTables + 1> Seat1Labels{};
  std::array<TSe_Editor*, kTables + 1> Seat2Labels{};
  TSe_Editor* ThinkingLabel = nullptr;
  std::array<TSe_Editor*, kTables + 1> TableNumbers{};
  TSe_Editor* OwnName = nullptr;
  TSe_Editor* OpponentName = nullptr;
  uint8_t CurrentTable = 0;
  uint8_t ClickedTable = 0;
  uint8_t AnteShown = 0;
  THuman* Opponent = nullptr;
  std::unique_ptr<THuman> Own;
  uint32_t RefusalTime = 0;
  uint8_t Refused = 0;

 private:
  TSe_Owned<TAnteForm> ownedAnte_;
};

// The stake dialog.
class TAnteForm : public TSe_Form {
 public:
  TAnteForm();
  void Draw() override;
  void Confirm();
  void Amount(int code);
  void CloseDialog();

  TSe_Editor* Field = nullptr;
};

extern TGobangForm* GobangForm;

void InstallGobang(TSportManage& manage);
void InstallGobangWindow();
// 57/11 both ways: the server's operations 1-7 and the requests' operations 1-6.
void InstallGobangMessages(TFConnect& connect);
