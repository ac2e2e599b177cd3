#pragma once
// The mini-game manager: one game at a time, started by the server (57/1) by its op code
// and ended by the server (57/2). Between the two it owns the play screen: the HUD is
// hidden, the start window explains the game, and the game object of the op takes every
// frame step, draw pass, mouse event and key. A game that ends itself reports its result
// (57/1) and waits for the server's end.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TFConnect;
class TForm1;
class TMessageView;

inline constexpr uint8_t kMiniGameMajor = 57;
inline constexpr uint8_t kLastSportOp = 22;
inline constexpr uint8_t kCatchDollOp = 7;

// What 57/1 carries after the op.
struct TSportStart {
  uint8_t Op = 0;
  uint16_t GameNumber = 0;
  uint8_t GameMode = 0;
  uint8_t ThrowGround = 0;  // op 1 only
};

// The base of the game objects the manager keeps; every step is empty here.
class TBaseSport {
 public:
  TBaseSport() = default;
  TBaseSport(const TBaseSport&) = delete;
  TBaseSport& operator=(const TBaseSport&) = delete;
  virtual ~TBaseSport() = default;

  virtual void Update() {}
  virtual void Draw() {}
  // The second draw layer, over the scene's figures.
  virtual void DrawOverlay() {}
  virtual void MouseDown(uint8_t /*button*/, uint8_t /*shift*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void MouseUp(uint8_t /*button*/, uint8_t /*shift*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void MouseMove(uint8_t /*shift*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void KeyDown(uint16_t /*key*/) {}
};

// One row of the op table. The flags are the manager's; the calls belong to the game of the
// row and stay empty until that game is built (the start window's start button then does
// nothing, and the manager only hides and restores the screen).
struct TSportOp {
  bool ExistsCheck = false;  // a start creates nothing while the game's object exists
  bool HudFlags = false;     // the start clears the six HUD windows' Visible flags
  bool StopsMusic = false;
  bool Overlay = false;          // the game has a second draw layer
  bool ReceivesPress = false;    // MouseDown reaches the game
  bool ReceivesRelease = false;  // MouseUp reaches the game
  bool ReceivesMove = false;     // MouseMove reaches the game
  bool PaidMachine = false;      // a prize machine: the balance reply is its alone
  // The end: whether it sets the six HUD flags again and which windows it hides.
  bool EndSetsHud = false;
  bool EndHidesExitPanel = false;
  bool EndHidesStartWindow = false;
  // The game's object slot (ops 6 and 22 share one); 0 for an op without an object.
  uint8_t Slot = 0;

  // Makes the game object (with its follow-up step); empty: nothing is made.
  std::function<std::unique_ptr<TBaseSport>(const TSportStart& start)> Make;
  // The start window's start action and the game's leave routine.
  std::function<void(TBaseSport& game)> StartAction;
  std::function<void(TBaseSport& game)> Leave;
  // The game's own windows, hidden at the end.
  std::function<void()> HideWindows;
  // The running game takes the points of the balance reply.
  std::function<void(TBaseSport& game, int32_t points)> TakePoints;
};

class TSportManage {
 public:
  TSportManage();
  ~TSportManage();
  TSportManage(const TSportManage&) = delete;
  TSportManage& operator=(const TSportManage&) = delete;

  uint8_t Op() const { return Op_; }
  uint8_t LeaveResult = 0;

  void StartGame(const TSportStart& start);
  void EndGame();
  // Reports the result (0 lost or left, 1 won) with 57/1, at most once a second: some games
  // call this every frame until the server's end arrives.
  void LeaveGame(uint8_t result);

  void UpdateFrame();
  void DrawFrame();
  void DrawOverlay();
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  void MouseUp(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  void MouseMove(uint8_t shift, int32_t x, int32_t y);
  void Click();
  void DblClick();
  void KeyDown(uint16_t key);

  // The op table's row (a blank row for an op outside 1..22).
  TSportOp& Row(uint8_t op);
  const TSportOp& Row(uint8_t op) const;
  // The object of an op's game, or null.
  TBaseSport* Game(uint8_t op) const;
  // The running game's object, or null.
  TBaseSport* Running() const { return Game(Op_); }
  // A running prize machine takes the balance silently; false when none runs.
  bool TakePoints(int32_t points);

 private:
  void FreeGame(uint8_t op);

  uint8_t Op_ = 0;
  std::array<TSportOp, kLastSportOp + 1> ops_;
  std::array<std::unique_ptr<TBaseSport>, kLastSportOp + 1> slots_;
  TSportOp blank_;
  bool leaveSent_ = false;
  uint32_t leaveTick_ = 0;
};

extern TSportManage* SportManage;

// The music that the end of a game plays again: the event music in a special scene while
// the player's event music is on, else the music of the player's scene record.
std::string EndGameMusicFile(bool eventMusic, uint16_t sceneId, const std::string& sceneMusic);

// 57/1 (result), 57/6, and the server's 57/1, 57/2 and 57/3.
void InstallMiniGameMessages(TFConnect& connect);
