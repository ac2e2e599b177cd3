/*
 * Shows the arena window with its main, rank and settings pages and hands the player's clicks to
 * NJ_PKManager, which holds the arena's state. The constructor builds the controls of all pages
 * once, and SelectPage then shows those of the current page. A change in the manager comes in
 * through FollowManager, where Sync first refreshes button pictures, hints and figures and the ask
 * is carried out after. Draw reads numbers, names and rows straight from the manager and the
 * player each time. The settings page holds an accepted and a pending choice, and OK and Cancel
 * show only while the two differ.
 */
#include "guild/NJ_PkForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/NJ_PKManager.h"
#include "items/LookPreviews.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/geometry.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TNJ_PkForm* NJ_PkForm = nullptr;

namespace {

constexpr int32_t kChestWidth = 106;
constexpr int32_t kChestHeight = 93;
constexpr int32_t kChestTop = 223;
// The left edges are 102 apart and a chest is 106 wide, so neighbours overlap by 4 pixels.
constexpr int32_t kChestX[] = {31, 133, 235};
constexpr int32_t kPkRowStep = 78;
constexpr int kDigitStyle = 0;

void PkPicture(const std::string& name, int32_t x, int32_t y) {
  const int32_t index = CachePicIndex(name);
  // A negative index means the picture isn't there, and nothing is drawn.
  if (index >= 0) DrawCachePicture(index, x, y);
}

// Hands the button its own place and size back, so only the picture changes.
void SetButtonPicture(TSe_FixedButton* button, const std::string& picture) {
  button->SetPicture(picture, button->Left, button->Top, button->Width, button->Height, true, 0, 0,
                     button->Width, button->Height);
}

const char* CareerIcon(int32_t career) {
  switch (career) {
    case 1:
      return "Icon_Asn";
    case 2:
      return "Icon_Samurai";
    case 3:
      return "Icon_Knight";
    case 4:
      return "Icon_Sage";
    case 5:
      return "Icon_Clergyman";
    case 6:
      return "Icon_Prophet";
    default:
      // Draw tests for this null and leaves the icon out.
      return nullptr;
  }
}

// The pager's digits of "Num_MainInfo": 10 pixels a digit, glyph n at 10 x n of the strip.
void DrawMainInfoNumber(int32_t value, int32_t x, int32_t y) {
  const int32_t pic = CachePicIndex("Num_MainInfo");
  // Negative values draw as 0, because a minus sign would select a glyph offset of -30. For 75 the
  // loop takes the glyphs at 70 and 50 of the strip and draws them at x and x + 10.
  const std::string digits = std::to_string(std::max(0, value));
  for (size_t i = 0; i < digits.size(); ++i)
    DrawPicPiece(pic, Bounds(10 * (digits[i] - '0'), 0, 10, 11), x + 10 * static_cast<int32_t>(i),
                 y);
}

}  // namespace

// The controls must all exist before SelectPage and Sync run at the end, since both use them
// without null tests. Clicks look NJ_PKManager up when they happen, so the window can be built
// before the manager.
TNJ_PkForm::TNJ_PkForm() {
  Name = "TNJ_PkForm";
  // Each row's figure starts undressed: every appearance group 4, body type and look set 0.
  for (size_t row = 1; row < RowFigures.size(); ++row) {
    RowFigures[row] = std::make_unique<THuman>(-2);
    RowFigures[row]->LookPattern.fill(4);
  }
  SetVisible(false);
  SetPicture("Form_PlayerBattleBG", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true,
             0, 0, kWidth, kHeight);
  MakePictureButton(
      *this, "Btn_Close_S_1", 304, 24, 18, 18, [this] { Hide(); }, "關閉"_b5);
  MakePictureButton(*this, "Btn_Close_1", 150, 463, 56, 20, [this] { Hide(); });
  static const char* const kTabs[] = {"Btn_PlayerBattleMain", "Btn_PlayerBattleRank",
                                      "Btn_PlayerBattleSetting"};
  // Tab i opens page i + 1, the relation SelectPage relies on to mark the pressed tab. The tabs
  // are 87 wide and 87 apart, so they touch.
  for (int i = 0; i < 3; ++i) {
    Tabs[static_cast<size_t>(i)] =
        MakePictureButton(*this, kTabs[i], 21 + 87 * i, 55, 87, 21, [this, i] {
          if (i == 0) MainTabClick();
          if (i == 1) RankTabClick();
          if (i == 2) SettingTabClick();
        });
  }
  CheckRankButton = MakePictureButton(*this, "Btn_PlayerBattleCheckRank", 250, 95, 71, 20,
                                      [this] { CheckRankClick(); });
  StartButton = MakePictureButton(*this, "Btn_PlayerBattleStart", 94, 394, 168, 47,
                                  [this] { StartButtonClick(); });
  // Each handler captures its slot by value, as the loop variable is gone by the time of a click.
  // The picture given here only fills the place: the button stays hidden until SyncChestButton
  // finds a chest.
  for (int slot = 1; slot <= 3; ++slot) {
    TSe_FixedButton* chest = MakePictureButton(*this, "Btn_Reward01_01", kChestX[slot - 1],
                                               kChestTop, kChestWidth, kChestHeight, [slot] {
                                                 if (NJ_PKManager) NJ_PKManager->ClickChest(slot);
                                               });
    chest->SetVisible(false);
    ChestButtons[static_cast<size_t>(slot)] = chest;
  }
  // A bare area laid over the vitality line to carry its hint.
  VitalityArea = Create<TSe_Component>(*this);
  VitalityArea->SetPosition(43, 347);
  VitalityArea->SetSize(247, 30);
  VitalityArea->SetHint(VitalityHint(0));
  MyRankButton = MakePictureButton(*this, "Btn_PlayerBattleMyRank", 25, 428, 71, 20,
                                   [this] { MyRankClick(); });
  // The four arrows lie in mirrored pairs about kCentre: previous and next run from 36 to 57
  // pixels away from it, first and last from 72 to 103, leaving the middle for the page number.
  PrevArrow = MakePictureButton(*this, "Btn_ArrowL_8", kCentre - 57, 394, 21, 21,
                                [this] { PrevPageClick(); });
  NextArrow = MakePictureButton(*this, "Btn_ArrowR_8", kCentre + 36, 394, 21, 21,
                                [this] { NextPageClick(); });
  FirstArrow = MakePictureButton(*this, "Btn_ArrowL_8a", kCentre - 103, 394, 31, 21,
                                 [this] { FirstPageClick(); });
  LastArrow = MakePictureButton(*this, "Btn_ArrowR_8a", kCentre + 72, 394, 31, 21,
                                [this] { LastPageClick(); });
  ChoiceBoxes[0] =
      MakePictureButton(*this, "btn_Check_1", 71, 306, 16, 16, [this] { SetPendingChoice(1); });
  ChoiceBoxes[1] =
      MakePictureButton(*this, "btn_UnCheck_1", 217, 306, 16, 16, [this] { SetPendingChoice(2); });
  OkButton = MakePictureButton(*this, "btn_ok_1", 96, 426, 56, 20, [this] { SettingOkClick(); });
  CancelButton =
      MakePictureButton(*this, "Btn_Cancel_1", 196, 426, 56, 20, [this] { SettingCancelClick(); });
  OkButton->SetVisible(false);
  CancelButton->SetVisible(false);
  // Sets CurrentPage before Sync, which needs it to decide whether chest buttons and arrows may
  // show.
  SelectPage(kMainPage);
  Sync();
}

TNJ_PkForm::~TNJ_PkForm() {
  // Clears the global only if it still points here, so destroying one window can't drop the
  // pointer to another.
  if (NJ_PkForm == this) NJ_PkForm = nullptr;
}

std::string TNJ_PkForm::VitalityHint(uint8_t minutes) {
  std::string hint = "活力度為0時，對戰不影響戰績"_b5;
  // Zero minutes means no time to announce, and the hint keeps its first part alone.
  if (minutes != 0) hint += "，"_b5 + std::to_string(minutes) + "分鐘後增加1活力度"_b5;
  return hint;
}

int32_t TNJ_PkForm::VitalityBarWidth(int32_t vitality) {
  // A point is 13.6 pixels, rounded up: 3 points give 40.8 and so 41, 10 points give 136. The tiny
  // subtraction keeps a product that floating point leaves just above a whole number from gaining
  // an extra pixel.
  return vitality <= 0 ? 0 : static_cast<int32_t>(std::ceil(vitality * 13.6 - 1e-9));
}

// Opening always starts on the main page and asks the server for the state. FollowManager's kShow
// uses SetVisible instead, so it keeps the page and sends nothing.
void TNJ_PkForm::Show() {
  TSe_FixedForm::Show();
  SelectPage(kMainPage);
  if (NJ_PKManager) NJ_PKManager->RequestState();
}

// Decides the visibility of every page's controls in one place; a page number out of range leaves
// the window as it is.
void TNJ_PkForm::SelectPage(int page) {
  if (page < kMainPage || page > kSettingsPage) return;
  CurrentPage = page;
  for (int i = 0; i < 3; ++i) {
    Tabs[static_cast<size_t>(i)]->StayDown = i + 1 == page;
    Tabs[static_cast<size_t>(i)]->Down = i + 1 == page;
  }
  const bool main = page == kMainPage;
  const bool rank = page == kRankPage;
  const bool settings = page == kSettingsPage;
  CheckRankButton->SetVisible(main);
  StartButton->SetVisible(main);
  VitalityArea->SetVisible(main);
  // ChestPictured remembers which slots hold a chest with a picture, so returning to the main page
  // brings back those buttons and no empty ones.
  for (int slot = 1; slot <= 3; ++slot)
    ChestButtons[static_cast<size_t>(slot)]->SetVisible(main &&
                                                        ChestPictured[static_cast<size_t>(slot)]);
  MyRankButton->SetVisible(rank);
  // Shown in both rank views, unlike the other arrows, because FirstPageClick leads from the
  // neighbours back to the paged list.
  FirstArrow->SetVisible(rank);
  // Has to come before ShowPageArrows, which reads the view. Written directly, so no change is
  // announced in the middle of the page switch.
  if (rank && NJ_PKManager) NJ_PKManager->RankView = TNJ_PKManager::kPagedView;
  ShowPageArrows();
  ChoiceBoxes[0]->SetVisible(settings);
  ChoiceBoxes[1]->SetVisible(settings);
  OkButton->SetVisible(false);
  CancelButton->SetVisible(false);
  // Starts from the accepted choice, so a pending one left from an earlier visit is dropped.
  if (settings) SetPendingChoice(CurrentChoice);
}

// Asks for the list only when coming from another page. RequestOnOpen at 0 skips a single request
// and is raised again at once, so the next opening asks as usual.
void TNJ_PkForm::RankTabClick() {
  if (CurrentPage != kRankPage) {
    if (RequestOnOpen) {
      if (NJ_PKManager) NJ_PKManager->RequestTopList();
    } else {
      RequestOnOpen = 1;
    }
  }
  SelectPage(kRankPage);
}

void TNJ_PkForm::CheckRankClick() {
  const int32_t rank = g_Player ? g_Player->PkRank : 0;
  if (rank >= 1 && rank <= TNJ_PKManager::kListSize) {
    // The flag goes up before the request so that the reply's second part, RevTopRest, finds it
    // and turns to the player's page.
    if (NJ_PKManager) NJ_PKManager->SetJumpToOwnPage();
    RankTabClick();
  } else if (rank > TNJ_PKManager::kListSize) {
    // A rank past 300 isn't in the list, so the list request is skipped. MyRankClick must follow
    // RankTabClick, because SelectPage sets the paged view and would undo the neighbours' view.
    RequestOnOpen = 0;
    RankTabClick();
    MyRankClick();
  }
}

// One button serves both ways; Sync gives it the start or stop picture from the same flag.
void TNJ_PkForm::StartButtonClick() {
  if (!NJ_PKManager) return;
  if (NJ_PKManager->GetSearching()) {
    NJ_PKManager->StopSearch();
  } else {
    NJ_PKManager->StartBattle();
  }
}

void TNJ_PkForm::MyRankClick() {
  if (NJ_PKManager) NJ_PKManager->ShowOwnRank();
}

void TNJ_PkForm::PrevPageClick() {
  if (!NJ_PKManager || NJ_PKManager->RankPageNumber <= 1) return;
  NJ_PKManager->ShowRankPage(NJ_PKManager->RankPageNumber - 1);
}

void TNJ_PkForm::NextPageClick() {
  // RankPageCount is 0 until the first part of the list arrives, so the click does nothing before
  // that.
  if (!NJ_PKManager || NJ_PKManager->RankPageNumber >= NJ_PKManager->RankPageCount) return;
  NJ_PKManager->ShowRankPage(NJ_PKManager->RankPageNumber + 1);
}

void TNJ_PkForm::FirstPageClick() {
  if (!NJ_PKManager) return;
  // Set without an announcement of its own, because ShowRankPage tells the listeners right after
  // and the hidden arrows come back then.
  NJ_PKManager->RankView = TNJ_PKManager::kPagedView;
  NJ_PKManager->ShowRankPage(1);
}

void TNJ_PkForm::LastPageClick() {
  if (!NJ_PKManager || NJ_PKManager->RankPageCount < 1) return;
  NJ_PKManager->ShowRankPage(NJ_PKManager->RankPageCount);
}

// Choice 1 ticks the left box and 2 the right; any other value, such as the 0 after a manager
// reset, leaves both empty.
void TNJ_PkForm::SetPendingChoice(int32_t choice) {
  PendingChoice = choice;
  SetButtonPicture(ChoiceBoxes[0], choice == 1 ? "btn_Check_1" : "btn_UnCheck_1");
  SetButtonPicture(ChoiceBoxes[1], choice == 2 ? "btn_Check_1" : "btn_UnCheck_1");
  const bool changed = PendingChoice != CurrentChoice;
  // The page is tested too, because the server's setting can arrive while another page is open.
  OkButton->SetVisible(changed && CurrentPage == kSettingsPage);
  CancelButton->SetVisible(changed && CurrentPage == kSettingsPage);
}

void TNJ_PkForm::SettingOkClick() {
  if (NJ_PKManager) NJ_PKManager->SetBattleSetting(static_cast<uint8_t>(PendingChoice));
  CurrentChoice = PendingChoice;
  // Both choices are equal now, so this call hides OK and Cancel.
  SetPendingChoice(CurrentChoice);
}

void TNJ_PkForm::SettingCancelClick() {
  SetPendingChoice(CurrentChoice);
}

void TNJ_PkForm::FollowManager(TPkWindowAsk ask) {
  // Runs before the ask is carried out, so a window about to be shown already has the new state.
  Sync();
  if (!NJ_PKManager) return;
  switch (ask) {
    case TPkWindowAsk::kNone:
      break;
    case TPkWindowAsk::kShow:
      SetVisible(true);
      break;
    case TPkWindowAsk::kHide:
      SetVisible(false);
      break;
    case TPkWindowAsk::kReshow:
      // Goes through Show and therefore returns to the main page and requests the state; a hidden
      // window stays hidden and sends nothing.
      if (Visible) Show();
      break;
    case TPkWindowAsk::kMainPage:
      if (Visible) SelectPage(kMainPage);
      break;
    case TPkWindowAsk::kTakeSetting:
      // Only the accepted choice moves here. The boxes follow when the settings page is next
      // opened.
      CurrentChoice = NJ_PKManager->BattleSetting;
      break;
    case TPkWindowAsk::kServerSetting:
      // Only the pending choice moves here. If it differs from the accepted one on the settings
      // page, OK and Cancel appear and the player decides.
      SetPendingChoice(NJ_PKManager->BattleSetting);
      break;
  }
}

void TNJ_PkForm::Sync() {
  if (!NJ_PKManager) return;
  const TNJ_PKManager& m = *NJ_PKManager;
  SetButtonPicture(StartButton,
                   m.GetSearching() ? "Btn_PlayerBattleStop" : "Btn_PlayerBattleStart");
  for (int slot = 1; slot <= 3; ++slot)
    SyncChestButton(slot, m.ChestStates[static_cast<size_t>(slot)],
                    m.ChestKinds[static_cast<size_t>(slot)]);
  VitalityArea->SetHint(VitalityHint(m.NextPointMinutes));
  ShowPageArrows();
  for (int row = 1; row <= TNJ_PKManager::kRowsShown; ++row) DressRowFigure(row);
}

void TNJ_PkForm::SyncChestButton(int slot, uint8_t state, uint16_t kind) {
  TSe_FixedButton* button = ChestButtons[static_cast<size_t>(slot)];
  bool& pictured = ChestPictured[static_cast<size_t>(slot)];
  // Kinds 10001 to 10003 choose picture set 1 to 3, any other kind set 0. Kind 10002 gives
  // "Btn_Reward02_02" when opened and "Btn_Reward02_01" in states 1 and 3.
  const int set = kind == 10001 ? 1 : kind == 10002 ? 2 : kind == 10003 ? 3 : 0;
  if (state == 0 || ((state == 1 || state == 2 || state == 3) && set == 0)) {
    // An empty slot, or a chest of a kind without pictures: no button.
    pictured = false;
    button->SetVisible(false);
    return;
  }
  // A state the window does not know keeps the button as it was.
  if (state > 3) return;
  const std::string picture = "Btn_Reward0" + std::to_string(set) + (state == 2 ? "_02" : "_01");
  SetButtonPicture(button, picture);
  // Recorded even while another page hides the button, since SelectPage reads it later.
  pictured = true;
  button->SetVisible(CurrentPage == kMainPage);
}

void TNJ_PkForm::DressRowFigure(int row) {
  // Uses the manager without a test; Sync, the caller, has already made sure it is there.
  const rPKRankInfo& r = NJ_PKManager->Rows[static_cast<size_t>(row)];
  // The figure: the player's own appearance for his row, the row's two look numbers in
  // appearance groups 1 and 5 for another player's.
  THuman& figure = *RowFigures[static_cast<size_t>(row)];
  // The figure is reused for whichever player the row shows, so the look of the one before is
  // wiped first.
  figure.LookPattern.fill(4);
  if (g_Player && r.PlayerId == g_Player->Id) {
    figure.LookPattern = g_Player->LookPattern;
  } else {
    THumManage::SeparatePatt(figure.LookPattern, r.FirstLook, 255, 1);
    THumManage::SeparatePatt(figure.LookPattern, r.FifthLook, 255, 5);
  }
  figure.Id = r.PlayerId;
  figure.Kind = kKindOtherPlayer;
  figure.BodyType = r.BodyType;
  figure.HeadLook = r.LookSet;
}

// The previous, next and last arrows show on the rank page's paged view.
void TNJ_PkForm::ShowPageArrows() {
  const bool paged = CurrentPage == kRankPage && NJ_PKManager &&
                     NJ_PKManager->RankView == TNJ_PKManager::kPagedView;
  PrevArrow->SetVisible(paged);
  NextArrow->SetVisible(paged);
  LastArrow->SetVisible(paged);
}

void TNJ_PkForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFFF;
  // An empty arena to read from while there is no manager: its rows have PlayerId 0 and its line
  // is empty, so the code below needs no null tests.
  static const TNJ_PKManager kNoArena;
  const TNJ_PKManager& m = NJ_PKManager ? *NJ_PKManager : kNoArena;
  if (CurrentPage == kMainPage) {
    PkPicture("Form_PlayerBattleMain", at.X + 21, at.Y + 75);
    const int32_t rank = g_Player ? g_Player->PkRank : 0;
    const int32_t score = g_Player ? g_Player->PkScore : 0;
    const int32_t vitality = g_Player ? g_Player->ArenaVitality : 0;
    DrawNumberByName(target, at.X + 155, at.Y + 95, rank, "Num_White5_1", kDigitStyle, false,
                     false);
    DrawNumberByName(target, at.X + 155, at.Y + 137, score, "Num_White5_1", kDigitStyle, false,
                     false);
    TTextStyle line = style;
    line.WrapWidth = 300;
    // Centres the line by its byte count, moving 4 pixels left for each byte: 30 bytes start 120
    // pixels left of kCentre.
    DrawText(target, at.X + kCentre - 4 * static_cast<int32_t>(m.AutoClearLine.size()), at.Y + 336,
             m.AutoClearLine, line);
    DrawNumberByName(target, at.X + 120, at.Y + 358, vitality, "Num_White3_1", kDigitStyle, false,
                     false);
    const int32_t bar = VitalityBarWidth(vitality);
    if (bar > 0)
      DrawPicPiece(CachePicIndex("Panel42"), Bounds(0, 0, bar, 4), at.X + 142, at.Y + 362);
    return;
  }
  if (CurrentPage == kRankPage) {
    PkPicture("Form_PlayerBattleRank", at.X + 21, at.Y + 75);
    const int32_t own = g_Player ? g_Player->PkRank : 0;
    DrawNumberByName(target, at.X + 111, at.Y + 429, own, "Num_White5_1", kDigitStyle, false,
                     false);
    for (int k = 1; k <= 4; ++k) {
      const rPKRankInfo& r = m.Rows[static_cast<size_t>(k)];
      const int32_t d = kPkRowStep * (k - 1);
      // PlayerId 0 marks a cleared row or an empty place of the list.
      if (r.PlayerId == 0) continue;
      // The player's own background goes down first, so the number, figure and name of the row lie
      // on top of it.
      if (g_Player && r.PlayerId == g_Player->Id)
        PkPicture("Form_MyPlayerBattleRank", at.X + 96, at.Y + 82 + d);
      DrawNumberByName(target, at.X + 50, at.Y + 107 + d, r.Place, "Num_White5_1", kDigitStyle,
                       false, false);
      THuman& figure = *RowFigures[static_cast<size_t>(k)];
      // The place is set at each drawing from the window's position, so the figures move along
      // with the window. The fixed frame values below keep them still.
      figure.PosX = figure.ScreenX = at.X + 132;
      figure.PosY = figure.ScreenY = at.Y + 122 + d;
      figure.Frame = 1;
      figure.FrameIndex = 0;
      DrawHumanLook(figure);
      TTextStyle name = style;
      name.WrapWidth = 150;
      DrawText(target, at.X + 173, at.Y + 89 + d, r.Name, name);
      PkPicture("Main_Word_Lv", at.X + 173, at.Y + 108 + d);
      DrawNumberByName(target, at.X + 193, at.Y + 108 + d, r.Level, "Num_White3_1", kDigitStyle,
                       false, false);
      if (const char* icon = CareerIcon(r.Career)) PkPicture(icon, at.X + 307, at.Y + 88 + d);
      DrawNumberByName(target, at.X + 222, at.Y + 126 + d, r.Score, "Num_White5_1", kDigitStyle,
                       false, false);
    }
    if (m.RankView == TNJ_PKManager::kPagedView) {
      // The page number ends 5 pixels left of the centre and the page count starts 5 pixels right
      // of it, with one glyph between. Page 12 has two digits, so it starts at kCentre - 25; its
      // width must be known before it is drawn.
      const int32_t digits = static_cast<int32_t>(std::to_string(m.RankPageNumber).size());
      DrawMainInfoNumber(m.RankPageNumber, at.X + kCentre - 5 - 10 * digits, at.Y + 400);
      DrawPicPiece(CachePicIndex("Num_MainInfo"), Bounds(110, 0, 10, 11), at.X + kCentre - 5,
                   at.Y + 400);
      DrawMainInfoNumber(m.RankPageCount, at.X + kCentre + 5, at.Y + 400);
    }
    return;
  }
  // Reached for the settings page, as the other two return above. Its boxes and buttons are
  // controls, so only the picture is drawn here.
  PkPicture("Form_PlayerBattleSetting", at.X + 21, at.Y + 75);
}

void InstallPkForm() {
  SetWindowMaker("TNJ_PkForm", NJ_PkForm);
}
