#pragma once
// The windows of the big-small dice, the three-dice table and the lotto: the tables, their
// stake boxes (made from the throw-money box) and their rules windows, made and registered by
// the loader. A table opens when the server talks to the player about it (the server sends
// these only to a player who asked for the table, at the tables' keeper), and its quit or exit
// button puts it away with the leave request. The full-screen tables are fixed windows: a
// skinned one would be kept above the bar line.
#include <array>
#include <cstdint>
#include <string>

#include "minigames/ZMChessWindows.h"
#include "trade/CY_MoneyMenu.h"
#include "ui/se_Memo.h"
#include "ui/se_UI.h"

// The big-small table: the two bet fields, the stake panel, the rules and quit buttons and
// the three amount panels.
class TRE_BackGround : public TSe_FixedForm {
 public:
  TRE_BackGround();
  ~TRE_BackGround() override;
  // Opened, the table takes bets.
  void Show() override;
  void Draw() override;
  void BetClick(uint8_t side);
  void StakeClick();

  int32_t PanelPic = -1;
  std::array<int32_t, 5> PricePics{};  // 1..4
};

class TRE_BiDaXiaoHelp : public TRE_Readme {
 public:
  TRE_BiDaXiaoHelp();
  ~TRE_BiDaXiaoHelp() override;
};

// The big-small stake box: centred, its bottom at y = 300, stepping by 10 within the cash.
class TRE_Bet : public TCY_ThrowMoenyMenu {
 public:
  static constexpr int32_t kBottom = 300;
  TRE_Bet();
  ~TRE_Bet() override;
  void Show() override;
  void Raise() override;
  void Lower() override;
  void Ok() override;

  uint16_t Step = 10;
  int32_t LastStake = 0;
};

// A fixed rules window with an icon, a memo, OK and a small close button; one toggle.
class TMR_HelpWindow : public TSe_Form {
 public:
  TMR_HelpWindow();
  void Draw() override;
  void Toggle();
  TSe_Memo* Memo = nullptr;
};

class TMR_ShiBaDouHelp : public TMR_HelpWindow {
 public:
  TMR_ShiBaDouHelp();
  ~TMR_ShiBaDouHelp() override;
};

class TMR_LottoHelp : public TMR_HelpWindow {
 public:
  TMR_LottoHelp();
  ~TMR_LottoHelp() override;
};

// The three-dice table.
class TShiBaDoMain : public TSe_FixedForm {
 public:
  TShiBaDoMain();
  ~TShiBaDoMain() override;
  void Show() override;
  void Draw() override;
  void ThrowClick();
  void QuitClick();
  void StakeClick();
  // The three amounts as drawn: each right-aligned so that it ends at x 364, 545 and 726.
  static int32_t AmountLeft(int panel, const std::string& text);

  TSe_FixedButton* ThrowButton = nullptr;
};

// The three-dice stake box at (300, 400), "100" on show.
class TStakesMoeny : public TCY_ThrowMoenyMenu {
 public:
  TStakesMoeny();
  ~TStakesMoeny() override;
  void Show() override;
  void Ok() override;
};

class TLottoMain : public TSe_FixedForm {
 public:
  TLottoMain();
  ~TLottoMain() override;
  void Draw() override;
  void Hide() override;
};

class TLottoMachineMain : public TSe_FixedForm {
 public:
  TLottoMachineMain();
  ~TLottoMachineMain() override;
  void Draw() override;
  void Hide() override;
};

extern TRE_BackGround* RE_BackGround;
extern TRE_BiDaXiaoHelp* RE_BiDaXiaoHelp;
extern TRE_Bet* RE_Bet;
extern TShiBaDoMain* ShiBaDoMain;
extern TStakesMoeny* StakesMoeny;
extern TMR_ShiBaDouHelp* MR_ShiBaDouHelp;
extern TLottoMain* LottoMain;
extern TLottoMachineMain* LottoMachineMain;
extern TMR_LottoHelp* MR_LottoHelp;

// The rules texts of the three help windows (Big5, lines separated by carriage returns).
std::string BiDaXiaoRules();
std::string ShiBaDouRules();
std::string LottoRules();

// The openers, each showing its window when it is hidden: the big-small table at a throw
// (58/1), the three-dice table at the game state (59/1), the lotto's betting window at the
// period's amount (61/2) and its draw window at the drawn numbers (61/9).
void OpenBigSmallTable();
void OpenThreeDiceTable();
void OpenLottoBetting();
void OpenLottoDraw();

void InstallTableWindows();
