/*
 * Builds and runs the windows of the two dice tables and the lotto: buttons pass clicks to the
 * state objects BiDaXiaoGame, ShiBaDouGame and LottoGame, and the dice tables' Draw reads the
 * amounts back for display. The windows reach each other through global pointers that are tested
 * for null before use. The open functions show a table, its quit or exit button hides it, and the
 * stake boxes hand the typed amount to the game. The big-small game is also stepped from its
 * window's Draw.
 */
#include "minigames/TableWindows.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "minigames/BiDaXiao.h"
#include "minigames/Lotto.h"
#include "minigames/ShiBaDou.h"
#include "minigames/SportManage.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TRE_BackGround* RE_BackGround = nullptr;
TRE_BiDaXiaoHelp* RE_BiDaXiaoHelp = nullptr;
TRE_Bet* RE_Bet = nullptr;
TShiBaDoMain* ShiBaDoMain = nullptr;
TStakesMoeny* StakesMoeny = nullptr;
TMR_ShiBaDouHelp* MR_ShiBaDouHelp = nullptr;
TLottoMain* LottoMain = nullptr;
TLottoMachineMain* LottoMachineMain = nullptr;
TMR_LottoHelp* MR_LottoHelp = nullptr;

namespace {

constexpr int32_t kTableScreenW = platform::kFrameWidth;
constexpr int32_t kTableScreenH = platform::kFrameHeight;
constexpr uint16_t kTableWhite = 0xFFFF;
constexpr uint16_t kTableMemoColour = 0xFFE0;
constexpr int32_t kTableBmpKind = 0;
constexpr int32_t kTableCharWidth = 8;
constexpr int32_t kTableThanksMs = notice::kQuickMs;

std::string TableRulesText(std::span<const std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    // The separator goes in front of a line once there is text, so the result doesn't open with a
    // carriage return: lines A and B give A, return, B.
    if (!text.empty()) text += '\r';
    text += line;
  }
  return text;
}

void TableToBottom(TSe_GrBasic& window) {
  // Asked for again at each draw of a full-screen table, so a table moved in between goes back to
  // place 0.
  if (window.Handler) window.Handler->MoveForm(&window, 0);
}

// A picture looked up, else loaded from the archives as a bitmap and looked up again.
int32_t TablePicture(std::string_view name) {
  // -1 stands for no picture, both without a cache and when the lookup after loading still fails;
  // DrawTablePicture skips it.
  if (!CachePicDB) return -1;
  int index = CachePicDB->GetPicIndex(name);
  if (index >= 0) return index;
  CachePicDB->LoadFromMrg(name, kTableBmpKind, false, 0);
  return CachePicDB->GetPicIndex(name);
}

void DrawTablePicture(int32_t index, int32_t x, int32_t y) {
  if (CachePicDB && index >= 0) CachePicDB->DrawPic(index, x, y, true);
}

void DrawTableAmount(const std::string& text, int32_t x, int32_t y, uint16_t colour = kTableWhite) {
  if (!UIDisplay.BackSurface) return;
  TTextStyle style;
  style.Foreground = colour;
  DrawText(*UIDisplay.BackSurface, x, y, text, style);
}

int32_t TablePlayerMoney() {
  // Without a player the money counts as 0, so the stake checks that receive it see an empty
  // purse.
  return g_Player != nullptr ? g_Player->Money : 0;
}

void SendTableLeave() {
  // The sport manager takes the leave with result 0 when there is one; the plain 57/1 request is
  // the fallback. With neither, nothing is sent and the caller still hides its window.
  if (SportManage)
    SportManage->LeaveGame(0);
  else if (FConnect)
    FConnect->SedMessage(57, 1, 0);
}

TSe_FixedButton* LottoTableButton(TSe_GrBasic& owner, const char* picture, int32_t x, int32_t y,
                                  TNotifyEvent click) {
  TSe_FixedButton* b = MakePictureButton(owner, picture, x, y, 90, 30, std::move(click));
  b->SetTextColor(kTableWhite);
  return b;
}

}  // namespace

std::string BiDaXiaoRules() {
  return " 賭大小說明：\r 1、玩法為3顆骰子。\r 2、由莊家搖骰，玩家注骰子點數總合為大\r    或小。\r 3、點數總合為3~10為小，11~18為大。\r 4、賭注下限為10金，上限為1000金。\r 5、賠率為1：1。\r 6、中途可以隨時離開賭局。"_b5;
}

std::string LottoRules() {
  static constexpr std::string_view kLines[] = {
      "ㄧ、樂透彩："_b5,
      "    投注購券者須從１到４２的號碼中任意選出五個不"_b5,
      "　　重複且可不連續的號碼以作為投注號碼。"_b5,
      "    例：從１至４２任意選出０４、０９、１０、１３"_b5,
      "    、３２等五個號碼。"_b5,
      "二、每注單價：吞幣１００金。"_b5,
      "三、樂透彩券營業時間："_b5,
      "（１）開獎前後１小時停止下注，其餘時間皆可下注。"_b5,
      "（２）前期彩券未兌獎無法下注。"_b5,
      "四、查看已下注號碼："_b5,
      "（１）觀看開獎畫面有介面會列出當棋下注過之號碼。"_b5,
      "（２）兌獎後清空。"_b5,
      "（３）下期開獎前１小時清空。"_b5,
      "五、兌獎："_b5,
      "（１）開獎後１小時方可兌換，必須於下期開獎前１小"_b5,
      "      時兌換完畢。"_b5,
      "六、開獎："_b5,
      "（１）開獎時間：每週四晚上七點"_b5,
      "（２）開出獎號：開獎時會由開獎機中之號碼範圍內隨"_b5,
      "      機開出五個號碼及一個特別號。"_b5,
      "      這組號碼便是當期的樂透彩中獎號碼，亦稱為該"_b5,
      "      期樂透彩之 「獎號」。"_b5,
      "      例：開獎時隨機開出０４、０９、１０、１３、"_b5,
      "      ３２等五個號碼及隨後開出之特別號３７。"_b5,
      "       此組六個號碼 便是該其樂透彩之獎號。"_b5,
      "（３）開獎系統公告：樂透號碼開出後系統將公告。"_b5,
      "（４）中頭彩：開獎日七點十分系統公告頭彩中獎者。"_b5,
      "（５）可觀看開獎時間：開獎日六點三十分至下次開獎"_b5,
      "      日六點前可觀看，需身上有當期彩卷。"_b5,
      "七、何謂中獎："_b5,
      "    凡投注購券者所選之五個號碼中，有三個以上"_b5,
      "    （含三個）號碼與開出之五個號碼相同者"_b5,
      "    （附加之特別號碼只適合貳、肆獎用），便為中獎"_b5,
      "    彩券，並可依規定請領獎金。"_b5,
      "    中獎獎號與獎項之分配情形，說明如下: "_b5,
      "            獎別 \t對中號碼數"_b5,
      "            頭獎   五個數字全中"_b5,
      "            貳獎   對中任四個號碼＋特別號 "_b5,
      "            參獎   對中任四個號碼"_b5,
      "            肆獎\t對中任三個號碼＋特別號"_b5,
      "            普獎 \t對中任三個號碼"_b5,
      "八、獎金分配："_b5,
      "（１）當期總投注金額（銷售收入）乘以總獎金率"_b5,
      "      （８０％）得出『總獎金』。"_b5,
      "（２）普獎每注獎金為吞幣５００金。（在某種特殊"_b5,
      "      情況下，普獎金額將低於５００金，詳情請見"_b5,
      "      九、特別約定（二）所述。）"_b5,
      "（３）總獎金 減除普獎之總額後，依下列比率分配："_b5,
      "  獎項     頭獎    貳獎   參獎   肆獎    合計 "_b5,
      " 分配比率 ３８％  １２％ １５％ ３５％ １００％"_b5,
      "（４）頭、貳、參、肆獎如有『累積獎金』（詳九、"_b5,
      "      特別約定之（一）），"_b5,
      "      則各獎分別加上其『累積獎金』"_b5,
      "（５）每一獎項其獎金均由得該獎之中獎人均分（無小"_b5,
      "      數點，小數點以下捨去）。如係一人則為獨得；"_b5,
      "      如無人中該獎則列入次期該獎之『累積獎金』。"_b5,
      "九、特別規定："_b5,
      "（１）『累積獎金』－當某一獎項當期無人中時，其獎"_b5,
      "      金列入下一期同等獎項之『累積獎金』。"_b5,
      "      惟為降低賭風，各獎項最高累積金額為"_b5,
      "  　　９９９９９９９９金，普獎仍為５００金。"_b5,
      "（２）在某種極端的情形下，因熱門號碼開出致使普獎"_b5,
      "      中獎人超乎異常之多，因而使普獎獎金逾"_b5,
      "     『總獎金』之５０％時，普獎獎額將改為：普獎"_b5,
      "      獎額依當期『總獎金』之５０％由中普獎者均分"_b5,
      "      （無小數點，小數點以下捨去）。換句話說，"_b5,
      "　　　普獎獎金總額以『總獎金』之５０％為上限，"_b5,
      "      以保障大獎中獎人之獎額不致於大幅縮水。"_b5,
      "（３）中獎獎金以一次給付。但超過玩家最大攜帶之金"_b5,
      "　  　額者，僅給最大金額。"_b5,
  };
  return TableRulesText(kLines);
}

std::string ShiBaDouRules() {
  static constexpr std::string_view kLines[] = {
      "擲骰子規則："_b5,
      "ㄧ.玩法為3顆骰子。"_b5,
      "二.必須有兩顆以上骰子為同點數,則比另一顆骰子點數大小,若無兩顆以上骰子為同點數,則需再擲一次,直到有點數為止,三顆骰子相同點數,為一色。"_b5,
      "三.賭注下限為 100金,上限為 10000金。"_b5,
      "四.玩家可點選賭注修改賭金。"_b5,
      "五.由玩家先擲,莊家後擲。"_b5,
      "六.點數大者獲勝。"_b5,
      "七.賠率1：1,若擲出一色則直接獲勝,賠率1：3。"_b5,
      "八.點數若相同,則莊家獲勝。"_b5,
      "九.中途隨時可以離開賭局,但擲出骰子後至賭局結束前離開,則莊家直接獲勝。"_b5,
  };
  return TableRulesText(kLines);
}

// --- the big-small table ---

TRE_BackGround::TRE_BackGround() {
  Name = "TRE_BackGround";
  SetVisible(false);
  SetPicture("", 0, 0, kTableScreenW, kTableScreenH, false, 0, 0, 0, 0);
  Draggable = false;
  MakePictureButton(*this, "BiDaXiao_Da", 90, 314, 248, 188, [this] { BetClick(1); });
  MakePictureButton(*this, "BiDaXiao_Xiao", 460, 314, 250, 188, [this] { BetClick(2); });
  MakePictureButton(*this, "", 480, 520, 120, 21, [this] { StakeClick(); });
  MakePictureButton(*this, "btn_readme", 700, 20, 70, 25, [] {
    if (RE_BiDaXiaoHelp) RE_BiDaXiaoHelp->Show();
  });
  MakePictureButton(*this, "btn_quit", 700, 55, 70, 25, [this] {
    if (!BiDaXiaoGame) return;
    // Quit decides whether the player may go, and the state read after it gives the answer: unless
    // it is kQuitting, the table and its stake box stay as they are.
    BiDaXiaoGame->Quit();
    // The player leaves the table: it goes away with its stake box.
    if (BiDaXiaoGame->State != TRE_BiDaXiaoGame::kQuitting) return;
    if (RE_Bet) RE_Bet->Hide();
    Hide();
  });
  // The indexes are looked up once and kept. A picture that can't be found is kept as -1 and
  // skipped in Draw. PricePics is filled from 1, to match the number in the picture's name.
  PanelPic = TablePicture("panel16");
  for (size_t i = 1; i <= 4; ++i) PricePics[i] = TablePicture("icon_price" + std::to_string(i));
}

TRE_BackGround::~TRE_BackGround() {
  // Clears the global only if it points at this object, so destroying another instance doesn't
  // unhook the one in use. The other windows' destructors follow the same rule.
  if (RE_BackGround == this) RE_BackGround = nullptr;
}

void TRE_BackGround::BetClick(uint8_t side) {
  if (BiDaXiaoGame) BiDaXiaoGame->PickSide(side);
}

void TRE_BackGround::StakeClick() {
  // The stake can be changed just in the betting state; a click at another time does nothing.
  if (BiDaXiaoGame && BiDaXiaoGame->State == TRE_BiDaXiaoGame::kBetting && RE_Bet) RE_Bet->Show();
}

void TRE_BackGround::Show() {
  // Taken before the base call changes Visible: bets open on the change from hidden to shown, and
  // a second Show on an open table doesn't start them again.
  const bool hidden = !Visible;
  TSe_FixedForm::Show();
  if (hidden && Visible && BiDaXiaoGame) BiDaXiaoGame->OpenForBets();
}

void TRE_BackGround::Draw() {
  TSe_FixedForm::Draw();
  TableToBottom(*this);
  if (!Visible || !BiDaXiaoGame) return;
  // The game gets its time steps from here, after the visibility test, so this window doesn't
  // advance it while hidden. The step comes before the amounts are read, so the frame shows its
  // outcome.
  BiDaXiaoGame->Step(platform::GetClock().GetTickCount());
  const int32_t amounts[] = {BiDaXiaoGame->FirstAmount, BiDaXiaoGame->Stake, BiDaXiaoGame->Cash};
  const int32_t y = kTableScreenH - 80;
  const int32_t panelW = CachePicDB && PanelPic >= 0 ? CachePicDB->GetPicWidth(PanelPic) : 0;
  const int32_t iconW = CachePicDB && PricePics[1] >= 0 ? CachePicDB->GetPicWidth(PricePics[1]) : 0;
  for (int i = 0; i < 3; ++i) {
    // The panels start at 4, 6 and 8 tenths of the width. With a width of 800 the middle one is at
    // x 480, where the constructor put the button for the stake.
    const int32_t x = kTableScreenW / 10 * (4 + 2 * i);
    DrawTablePicture(PanelPic, x, y);
    DrawTablePicture(PricePics[static_cast<size_t>(i + 1)], x - iconW - 3, y + 2);
    DrawTablePicture(PricePics[4], x + 3, y + 2);
    char field[32];
    // Right-aligns with spaces, one character for each 9 pixels of panel: a 90-pixel panel gives a
    // field of 10, so 250 gets 7 spaces in front. The field is a minimum width, and a missing
    // panel makes it 0.
    std::snprintf(field, sizeof field, "%*d", panelW / 9, amounts[i]);
    DrawTableAmount(field, x + 5, y + 2);
  }
}

TRE_BiDaXiaoHelp::TRE_BiDaXiaoHelp() {
  Name = "TRE_BiDaXiaoHelp";
  Memo->SetTextEx(BiDaXiaoRules(), 0);
}

TRE_BiDaXiaoHelp::~TRE_BiDaXiaoHelp() {
  if (RE_BiDaXiaoHelp == this) RE_BiDaXiaoHelp = nullptr;
}

TRE_Bet::TRE_Bet() {
  Name = "TRE_Bet";
  SetPicture("Form_ThrowMoney", (kTableScreenW - kWidth) / 2, kBottom - kHeight, kWidth, kHeight,
             false, 0, 0, 0, 0);
}

TRE_Bet::~TRE_Bet() {
  if (RE_Bet == this) RE_Bet = nullptr;
}

void TRE_Bet::Show() {
  TCY_ThrowMoenyMenu::Show();
  if (!Visible) return;
  // Offers the last accepted stake again. LastStake starts at 0, below the least stake, so the
  // first opening shows 10.
  AmountBox->SetText(LastStake < TRE_BiDaXiaoGame::kLeastStake ? std::string("10")
                                                               : std::to_string(LastStake));
}

void TRE_Bet::Raise() {
  AmountBox->SetText(
      std::to_string(RaisedStake(Amount(), Step, BiDaXiaoGame ? BiDaXiaoGame->Cash : 0)));
}

void TRE_Bet::Lower() {
  AmountBox->SetText(std::to_string(LoweredStake(Amount(), Step)));
}

void TRE_Bet::Ok() {
  if (!BiDaXiaoGame || BiDaXiaoGame->State != TRE_BiDaXiaoGame::kBetting || AmountBox->Text.empty())
    return;
  const int32_t amount = Amount();
  // A refused amount leaves the box open with the text as typed, and LastStake keeps the former
  // stake.
  if (!BiDaXiaoGame->CheckStake(amount)) return;
  BiDaXiaoGame->Stake = amount;
  LastStake = amount;
  Hide();
}

// --- the rules windows of the lotto and the three-dice table ---

TMR_HelpWindow::TMR_HelpWindow() {
  SetVisible(false);
  SetPicture("form_module", 0, 0, 450, 300, true, 0, 0, 200, 180);
  SetBorders(64, 38, 44, 14);
  Memo = TSe_GrBasic::Create<TSe_Memo>(*this);
  Memo->SetBounds(25, 40, 400, 200);
  Memo->TextColor = kTableMemoColour;
  Memo->ReadOnly = true;
  MakePictureButton(*this, "btn_ok_1", 190, 250, 70, 25, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 450 - 23, 5, 17, 17, [this] { Hide(); });
}

void TMR_HelpWindow::Draw() {
  TSe_Form::Draw();
  // The icon is looked up without the archive load that TablePicture has, so it appears only if
  // icon_HELP is already in the cache.
  if (Visible) DrawTablePicture(CachePicDB ? CachePicDB->GetPicIndex("icon_HELP") : -1, Left, Top);
}

void TMR_HelpWindow::Toggle() {
  if (Visible)
    Hide();
  else
    Show();
}

TMR_ShiBaDouHelp::TMR_ShiBaDouHelp() {
  Name = "TMR_ShiBaDouHelp";
  Memo->SetTextEx(ShiBaDouRules(), 0);
}

TMR_ShiBaDouHelp::~TMR_ShiBaDouHelp() {
  if (MR_ShiBaDouHelp == this) MR_ShiBaDouHelp = nullptr;
}

TMR_LottoHelp::TMR_LottoHelp() {
  Name = "TMR_LottoHelp";
  Memo->SetTextEx(LottoRules(), 0);
}

TMR_LottoHelp::~TMR_LottoHelp() {
  if (MR_LottoHelp == this) MR_LottoHelp = nullptr;
}

// --- the three-dice table ---

TShiBaDoMain::TShiBaDoMain() {
  Name = "TShiBaDoMain";
  SetVisible(false);
  SetPicture("", 0, 0, kTableScreenW, kTableScreenH, false, 0, 0, 0, 0);
  Draggable = false;
  ThrowButton = MakePictureButton(*this, "Btn_TDice1", 620, 430, 42, 36, [this] { ThrowClick(); });
  TSe_FixedButton* readme = MakePictureButton(*this, "btn_readme", 700, 10, 70, 25, [] {
    if (MR_ShiBaDouHelp) MR_ShiBaDouHelp->Toggle();
  });
  readme->SetTextColor(kTableWhite);
  MakePictureButton(*this, "btn_quit", 700, 50, 70, 25, [this] { QuitClick(); });
  MakePictureButton(*this, "", 440, 500, 120, 25, [this] { StakeClick(); });
}

TShiBaDoMain::~TShiBaDoMain() {
  if (ShiBaDoMain == this) ShiBaDoMain = nullptr;
}

void TShiBaDoMain::Show() {
  TSe_FixedForm::Show();
  ThrowButton->SetVisible(true);
  // Both the button and the flag are set: Draw copies the flag to the button, so a flag left false
  // would hide it again on the next frame.
  if (ShiBaDouGame) ShiBaDouGame->ThrowButtonShown = true;
}

void TShiBaDoMain::ThrowClick() {
  // The stake box closes only when Throw accepts; a refused throw leaves it open, so the stake can
  // still be changed.
  if (ShiBaDouGame && ShiBaDouGame->Throw(TablePlayerMoney()) && StakesMoeny) StakesMoeny->Hide();
}

void TShiBaDoMain::QuitClick() {
  // The leave request goes out before the windows close. The notice is given here because this
  // table has no Hide of its own, unlike the lotto windows.
  SendTableLeave();
  SystemNotice("謝謝光臨!"_b5, kTableThanksMs);
  if (StakesMoeny) StakesMoeny->Hide();
  Hide();
}

void TShiBaDoMain::StakeClick() {
  // While Throwing is not 0 the click is ignored, so the box can't be opened in the middle of a
  // throw.
  if (!ShiBaDouGame || ShiBaDouGame->Throwing != 0 || !StakesMoeny) return;
  if (StakesMoeny->Visible)
    StakesMoeny->Hide();
  else
    StakesMoeny->Show();
}

int32_t TShiBaDoMain::AmountLeft(int panel, const std::string& text) {
  static constexpr int32_t kEnds[] = {364, 545, 726};
  // The left edge is the panel's end minus 8 pixels a character: 1000 on panel 0 starts at 364 -
  // 32 = 332. The panel is an index into kEnds and must be 0 to 2; Draw passes i - 1.
  return kEnds[panel] - static_cast<int32_t>(text.size()) * kTableCharWidth;
}

void TShiBaDoMain::Draw() {
  if (ShiBaDouGame) ThrowButton->SetVisible(ShiBaDouGame->ThrowButtonShown);
  TSe_FixedForm::Draw();
  TableToBottom(*this);
  if (!Visible || !ShiBaDouGame) return;
  const int32_t panel = TablePicture("panel16");
  const int32_t icon = TablePicture("Icon_Price4");
  const int32_t amounts[] = {ShiBaDouGame->ShownAmount, ShiBaDouGame->Stake,
                             ShiBaDouGame->ThirdAmount};
  for (int i = 1; i <= 3; ++i) {
    // The groups stand 180 pixels apart: the icons at x 220, 400 and 580, the panels 38 further
    // right.
    DrawTablePicture(TablePicture("Icon_Price" + std::to_string(i)), 180 * i + 40, 503);
    DrawTablePicture(panel, 180 * i + 78, 500);
    DrawTablePicture(icon, 180 * i + 80, 505);
    const std::string text = std::to_string(amounts[i - 1]);
    DrawTableAmount(text, AmountLeft(i - 1, text), 503, TextColor);
  }
}

TStakesMoeny::TStakesMoeny() {
  Name = "TStakesMoeny";
  SetPicture("Form_ThrowMoney", 300, 400, 200, 90, false, 0, 0, 0, 0);
}

TStakesMoeny::~TStakesMoeny() {
  if (StakesMoeny == this) StakesMoeny = nullptr;
}

void TStakesMoeny::Show() {
  TCY_ThrowMoenyMenu::Show();
  if (!Visible) return;
  // Starts from the least stake at each opening, unlike TRE_Bet, which offers the last one.
  AmountBox->SetText(std::to_string(TMR_ShiBaDouGame::kLeastStake));
}

void TStakesMoeny::Ok() {
  if (!ShiBaDouGame) return;
  const int32_t money = TablePlayerMoney();
  if (money < TMR_ShiBaDouGame::kLeastStake) return;
  // ConfirmStake gets the raw text and the money and decides. On refusal the text turns to 0 and
  // the box stays open for another try.
  if (ShiBaDouGame->ConfirmStake(AmountBox->Text, money))
    Hide();
  else
    AmountBox->SetText("0");
}

// --- the lotto ---

TLottoMain::TLottoMain() {
  Name = "TLottoMain";
  SetVisible(false);
  SetPicture("", 0, 0, kTableScreenW, kTableScreenH, false, 0, 0, 0, 0);
  Draggable = false;
  LottoTableButton(*this, "Btn_Makebet", 430, 480, [] {
    // The money is read at the click and not when the window is made, so Bet gets the current
    // amount.
    if (LottoGame) LottoGame->Bet(TablePlayerMoney());
  });
  LottoTableButton(*this, "Btn_Sel", 430, 450, [] {
    if (LottoGame) LottoGame->QuickPick();
  });
  LottoTableButton(*this, "Btn_ClearN", 430, 400, [] {
    if (LottoGame) LottoGame->ClearSelection();
  });
  LottoTableButton(*this, "Btn_LHelp", 580, 480, [] {
    if (MR_LottoHelp) MR_LottoHelp->Toggle();
  });
  LottoTableButton(*this, "Btn_Lexit", 680, 480, [this] {
    SendTableLeave();
    Hide();
  });
}

TLottoMain::~TLottoMain() {
  if (LottoMain == this) LottoMain = nullptr;
}

void TLottoMain::Draw() {
  TSe_FixedForm::Draw();
  TableToBottom(*this);
}

void TLottoMain::Hide() {
  // Remembers whether the window was on show before the base call hides it; hiding a window that
  // is already hidden then gives no second notice.
  const bool shown = Visible;
  TSe_FixedForm::Hide();
  if (shown) SystemNotice("謝謝光臨!"_b5, kTableThanksMs);
}

TLottoMachineMain::TLottoMachineMain() {
  Name = "TLottoMachineMain";
  SetVisible(false);
  SetPicture("", 0, 0, kTableScreenW, kTableScreenH, false, 0, 0, 0, 0);
  Draggable = false;
  LottoTableButton(*this, "Btn_Lexit", 680, 480, [this] {
    SendTableLeave();
    Hide();
  });
}

TLottoMachineMain::~TLottoMachineMain() {
  if (LottoMachineMain == this) LottoMachineMain = nullptr;
}

void TLottoMachineMain::Draw() {
  TSe_FixedForm::Draw();
  TableToBottom(*this);
}

void TLottoMachineMain::Hide() {
  const bool shown = Visible;
  TSe_FixedForm::Hide();
  if (shown) SystemNotice("謝謝光臨!"_b5, kTableThanksMs);
}

namespace {

void ShowWhenHidden(TSe_GrBasic* window) {
  // A window not made yet is skipped, and one already open isn't shown again, so repeated server
  // messages don't run its Show a second time.
  if (window != nullptr && !window->Visible) window->Show();
}

}  // namespace

void OpenBigSmallTable() {
  ShowWhenHidden(RE_BackGround);
}

void OpenThreeDiceTable() {
  ShowWhenHidden(ShiBaDoMain);
}

void OpenLottoBetting() {
  ShowWhenHidden(LottoMain);
}

void OpenLottoDraw() {
  ShowWhenHidden(LottoMachineMain);
}

void InstallTableWindows() {
  // The strings equal the Name that each constructor sets, so a rename has to be made in both
  // places. Each call pairs a string with the global its window is reached through, which the
  // window's destructor sets back to null.
  SetWindowMaker("TRE_BackGround", RE_BackGround);
  SetWindowMaker("TRE_BiDaXiaoHelp", RE_BiDaXiaoHelp);
  SetWindowMaker("TRE_Bet", RE_Bet);
  SetWindowMaker("TShiBaDoMain", ShiBaDoMain);
  SetWindowMaker("TStakesMoeny", StakesMoeny);
  SetWindowMaker("TMR_ShiBaDouHelp", MR_ShiBaDouHelp);
  SetWindowMaker("TLottoMain", LottoMain);
  SetWindowMaker("TLottoMachineMain", LottoMachineMain);
  SetWindowMaker("TMR_LottoHelp", MR_LottoHelp);
}
