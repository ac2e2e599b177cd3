/*
 * Runs the windows for cooperative fights: a paged team list, a choice list for creating a team, a
 * one-choice details view, a team window and a reward chest. CooperateFightManager holds the
 * shared data (rows, members, events, own team), and the windows read it when they fill or draw
 * themselves. A click goes out as a bare sub number through SendCoop, so what the request is about
 * must be stored first, as in SelectedTeamId or RequestBytes. Creating runs from the list through
 * the choice window to the team window, which sends the request. Viewing or joining selects a list
 * row's team, which OpenView later looks up.
 */
#include "guild/CooperateFightForms.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/MainStatusDraw.h"
#include "graphics/draw_target.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CooperateFightManager.h"
#include "items/DZ_ThingManage.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "quests/AC_Mark.h"
#include "quests/BK_EventManage.h"
#include "quests/DupMisForm.h"
#include "shell/DZ_Loader.h"
#include "shell/FightState.h"
#include "support/InterfaceTexts.h"
#include "support/big5_literal.h"
#include "support/geometry.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_ImgListBox.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"

// Null while a window does not exist, so code that reaches from one window to another tests the
// pointer first. The destructors reset them.
TIN_CooperateFightForm* IN_CooperateFightForm = nullptr;
TIN_CooperateFightInfoForm* IN_CooperateFightInfoForm = nullptr;
TIN_CooperateTeamForm* IN_CooperateTeamForm = nullptr;
TIN_CooperateFightShowOneInfoForm* IN_CooperateFightShowOneInfoForm = nullptr;
TIN_CooperateChestForm* IN_CooperateChestForm = nullptr;

namespace {

constexpr int32_t kLineHeight = 18;
// Compared with the total level attribute; exactly 50 is enough.
constexpr int kLeastLevel = 50;
constexpr int32_t kBagFullMs = 1000;
// Stands in for the count of free slots when there is no ThingManage, so the bag check in
// RewardClick then passes.
constexpr int kBagCells = 50;

void CoopFormNotice(const std::string& text) {
  SystemNotice(text, TCooperateFightManager::kNoticeMs);
}

// Carries no data of its own, only the sub: 1 creates a team, 4 joins, 5 quits, 8 asks for a
// team's members, 9 for a list page and 10 takes the reward. Without a connection the request is
// dropped silently, and the callers carry on as if it had been sent.
void SendCoop(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kCoopMajor, sub, 0);
}

// A picture name that yields a negative index draws nothing, so a missing picture leaves a gap and
// the rest of the window still appears.
void CoopPicture(const std::string& name, int32_t x, int32_t y) {
  const int32_t index = CachePicIndex(name);
  if (index >= 0) DrawCachePicture(index, x, y);
}

// The pager's digits of "Num_MainInfo": 10 pixels a digit, glyph n at 10 x n of the strip.
void DrawPagerDigits(int32_t value, int32_t x, int32_t y) {
  const int32_t pic = CachePicIndex("Num_MainInfo");
  // The clamp keeps a minus sign out of the string: '-' lies 3 below '0' and would ask for the
  // strip at -30. The value 12 draws the piece at 10, then the piece at 20 ten pixels further
  // right.
  const std::string digits = std::to_string(std::max(0, value));
  for (size_t i = 0; i < digits.size(); ++i)
    DrawPicPiece(pic, Bounds(10 * (digits[i] - '0'), 0, 10, 11), x + 10 * static_cast<int32_t>(i),
                 y);
}

// The page and page count around the centre: the page ends `gap` pixels left of the centre,
// the separator glyph 11 sits there and the count starts `after` pixels right of it.
void DrawPager(TPoint at, int32_t centre, int32_t page, int32_t count, int32_t y, int32_t gap,
               int32_t after) {
  // The page number grows to the left, so its width must be known before drawing. With a gap of 9,
  // page 12 starts 9 + 20 = 29 pixels left of the centre; the count grows to the right and needs
  // no such step.
  const int32_t digits = static_cast<int32_t>(std::to_string(std::max(0, page)).size());
  DrawPagerDigits(page, at.X + centre - gap - 10 * digits, at.Y + y);
  DrawPicPiece(CachePicIndex("Num_MainInfo"), Bounds(110, 0, 10, 11), at.X + centre - gap,
               at.Y + y);
  DrawPagerDigits(count, at.X + centre + after, at.Y + y);
}

// The default width is practically endless, so only callers that pass a width, such as DrawChoice,
// get wrapped text.
TTextStyle CoopTextStyle(int wrap = INT_MAX) {
  TTextStyle style;
  style.Foreground = 0xFFFF;
  style.LineHeight = kLineHeight;
  style.WrapWidth = wrap;
  return style;
}

// Centres on an 800 x 600 screen: a window 350 wide would start at x = 225. An odd remainder is
// cut off by the integer division.
void CentreWindow(TSe_GrBasic& form, const std::string& picture, int32_t width, int32_t height) {
  form.SetPicture(picture, (800 - width) / 2, (600 - height) / 2, width, height, true, 0, 0, width,
                  height);
}

// May be null, so callers test the result before they use it.
TCooperateFightManager* Coop() {
  return CooperateFightManager;
}

// The five lines of a choice at their places.
void DrawChoice(const TCooperateChoice& c, TPoint at) {
  // Fetched anew at each draw, since there may be no surface to draw on; the texts are then
  // skipped for that frame.
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  DrawText(target, at.X + 195, at.Y + 70, c.Title, CoopTextStyle(160));
  DrawText(target, at.X + 255, at.Y + 95, c.Players, CoopTextStyle(160));
  DrawText(target, at.X + 175, at.Y + 140, c.Pets, CoopTextStyle(176));
  DrawText(target, at.X + 175, at.Y + 233, c.Description, CoopTextStyle(176));
  DrawText(target, at.X + 175, at.Y + 360, c.CountLine, CoopTextStyle(176));
}

// Gives an empty string when the task table is not there.
std::string TaskTitle(uint16_t taskId) {
  return FMark ? FMark->Name(FMark->IndexOfId(taskId)) : std::string();
}

}  // namespace

// Number 0 means the general fight, which has no event record. A number that FindEvent does not
// know gives an empty title.
std::string CooperateEventTitle(uint8_t eventNumber) {
  if (eventNumber == 0) return "協力對戰"_b5;
  const tOneCooperateEventFightData* e = Coop() ? Coop()->FindEvent(eventNumber) : nullptr;
  return e ? TaskTitle(e->SecondTaskId) : std::string();
}

// Row 0 of the create window, and also what the details window falls back to. Without a manager
// the count line reads 0/0.
TCooperateChoice GeneralCooperateChoice() {
  TCooperateChoice c;
  c.Title = "協力對戰"_b5;
  c.Players = "2-4人"_b5;
  c.Pets = "無限制"_b5;
  c.Description = "組成最強隊伍，挑戰其他玩家！"_b5;
  const int taken = Coop() ? Coop()->RewardsTaken : 0;
  const int limit = Coop() ? Coop()->RewardLimit : 0;
  c.CountLine = "本日領獎次數："_b5 + std::to_string(taken) + "/" + std::to_string(limit);
  return c;
}

// Builds the texts of an event from several tables: title and description from the task, pet names
// from the NPC records, today's count from the player's task counters. A table that is absent
// leaves its text empty or its count at 0.
TCooperateChoice EventCooperateChoice(const tOneCooperateEventFightData& event) {
  TCooperateChoice c;
  c.Title = TaskTitle(event.SecondTaskId);
  c.Players = "2-4人"_b5;
  std::vector<std::string> names;
  for (const std::string& id : event.Pets) {
    std::string name;
    // The ids are decimal text, and only the low 16 bits count: "65537" would look up id 1. The
    // index can be nonzero only when FNpc exists, so the record access below needs no test of its
    // own.
    const uint16_t index =
        FNpc ? FNpc->IndexOfId(static_cast<uint16_t>(std::stoul(id) & 0xFFFF)) : 0;
    if (index != 0) name = FNpc->Record(index).Name;
    // Compares names, not ids, so different NPC ids that share a name are listed once, in the
    // order of their first appearance.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  if (names.empty()) {
    c.Pets = "無限制"_b5;
  } else {
    // The separator goes before each name but the first: two names A and B become "A、B".
    for (size_t i = 0; i < names.size(); ++i) c.Pets += (i ? "、"_b5 : std::string()) + names[i];
  }
  c.Description = FMark ? FMark->Text(FMark->IndexOfId(event.SecondTaskId)) : std::string();
  int counter = 0;
  if (g_Player) {
    // Counts by the second task's id, the same task that supplies title and description.
    const TPlayerTasks& tasks = g_Player->Tasks;
    counter = tasks.Counter(tasks.FindTaskCounter(event.SecondTaskId)).Count;
  }
  c.CountLine =
      "本日挑戰次數 "_b5 + std::to_string(counter) + "/" + std::to_string(event.DailyTotal());
  return c;
}

// --- the choice list -----------------------------------------------------------------------

void TCreateCooperateFightSelectList::AddChoice(const TCooperateChoice& choice) {
  // Every row shows the title; an empty title still makes its row, so the lists stay in step.
  InsertItem(choice.Title, GetCount(), {}, {});
  // Index i in the five columns belongs to row i of the visible list, so a field added to
  // TCooperateChoice needs its column here, in DeleteItem, in Clear and in Choice.
  Titles.push_back(choice.Title);
  PlayerCounts.push_back(choice.Players);
  PetLines.push_back(choice.Pets);
  Descriptions.push_back(choice.Description);
  CountLines.push_back(choice.CountLine);
}

// The base class drops the visible row, then the same index leaves the columns, so later rows move
// up together. The range test keeps a bad index from reaching erase.
void TCreateCooperateFightSelectList::DeleteItem(int32_t Index) {
  TSe_SelectText::DeleteItem(Index);
  for (auto* list : {&Titles, &PlayerCounts, &PetLines, &Descriptions, &CountLines})
    if (Index >= 0 && static_cast<size_t>(Index) < list->size()) list->erase(list->begin() + Index);
}

void TCreateCooperateFightSelectList::Clear() {
  TSe_SelectText::Clear();
  for (auto* list : {&Titles, &PlayerCounts, &PetLines, &Descriptions, &CountLines}) list->clear();
}

// Returns a pointer to one static object shared by all lists of this type. The next call
// overwrites it, so use the result at once, as the Draw methods do, and never keep it. An index
// outside the rows, such as -1 for no selection, gives null.
const TCooperateChoice* TCreateCooperateFightSelectList::Choice(int32_t index) const {
  static TCooperateChoice shown;
  if (index < 0 || static_cast<size_t>(index) >= Titles.size()) return nullptr;
  const auto i = static_cast<size_t>(index);
  shown = {Titles[i], PlayerCounts[i], PetLines[i], Descriptions[i], CountLines[i]};
  return &shown;
}

// --- the checks ----------------------------------------------------------------------------

bool CooperateChecksPass(TCoopCheckOrder order) {
  const TPlayer* p = g_Player;
  const TCooperateFightManager* coop = Coop();
  // Fails without a notice: with no player or no manager there is nothing to check against.
  if (!p || !coop) return false;
  const std::string level = "等級未滿50，無法參加協力戰"_b5;
  const std::string signedUp = "請先取消協力戰報名"_b5;
  const std::string home = "小屋中無法參加協力活動"_b5;
  const std::string island = "請先離開練功島練功區域才能參加協力活動"_b5;
  const std::string fight = "戰鬥中不可創立"_b5;
  const std::string event = "事件中不可創立"_b5;
  const std::string team = "組隊中不可創立"_b5;
  const std::string chest = "請先領完獎勵再進行操作"_b5;
  const std::string stall = "擺攤中,取消操作"_b5;
  const bool low = p->GetAttr(kAttrTotalLevel) < kLeastLevel;
  // A TeamId above 0 means the player is already signed up with a team.
  const bool inTeam = coop->TeamId > 0;
  const bool atHome = IsHomeScene(p->SceneId);
  const bool onIsland = IsTrainingIslandScene(p->SceneId);
  const bool fighting = IsFighting(p->InFight);
  const bool eventRuns = EventManage && EventManage->EventBusy != 0;
  const bool teamed = p->TeamRole != 0;
  // State 1 is a reward still to be taken, the same state in which RewardClick sends its request.
  const bool reward = coop->ChestState == 1;
  const bool stalling = p->RunsStall();
  // The pairs point at the strings above, which must therefore stay alive until the loop below has
  // run.
  std::vector<std::pair<bool, const std::string*>> checks;
  // The order decides which notice appears when several apply, since the first hit ends the check.
  // A player with a stall open in a home is told about the home when joining, but about the stall
  // when creating.
  switch (order) {
    case TCoopCheckOrder::kListJoin:
    case TCoopCheckOrder::kTeamJoin:
      checks = {{low, &level},       {inTeam, &signedUp}, {atHome, &home},
                {onIsland, &island}, {fighting, &fight},  {eventRuns, &event},
                {teamed, &team},     {reward, &chest},    {stalling, &stall}};
      break;
    case TCoopCheckOrder::kCreate:
      checks = {{low, &level},       {inTeam, &signedUp}, {stalling, &stall},
                {atHome, &home},     {onIsland, &island}, {fighting, &fight},
                {eventRuns, &event}, {teamed, &team},     {reward, &chest}};
      break;
  }
  // One notice at most; the remaining conditions are not reported.
  for (const auto& [applies, text] : checks) {
    if (applies) {
      CoopFormNotice(*text);
      return false;
    }
  }
  return true;
}

// --- the team list -------------------------------------------------------------------------

TIN_CooperateFightForm::TIN_CooperateFightForm() {
  Name = "TIN_CooperateFightForm";
  SetVisible(false);
  CentreWindow(*this, "Form_ChooseCooperation", kWidth, kHeight);
  MakePictureButton(
      *this, "Btn_Close_S_1", kWidth - 30, 10, 18, 18, [this] { Hide(); }, "關閉"_b5);
  MakePictureButton(*this, "Btn_Close_1", 155, 425, 56, 20, [this] { Hide(); });
  TSe_FixedButton* tab = MakePictureButton(*this, "Btn_CooperationChoose", 26, 61, 87, 21);
  // Keeps the tab drawn as pressed; it has no click handler.
  tab->StayDown = true;
  tab->Down = true;
  MakePictureButton(*this, "Btn_CreateCooperation", 149, 390, 72, 20, [this] { CreateClick(); });
  MakePictureButton(*this, "Btn_ArrowL_5", 146, 368, 17, 17, [this] { PrevClick(); });
  MakePictureButton(*this, "Btn_ArrowR_5", 206, 368, 17, 17, [this] { NextClick(); });
  static const char* const kPictures[] = {"Btn_CooperationInfo", "Btn_CooperationPlayer",
                                          "Btn_Join", "Btn_CooperationQuit"};
  // Join and quit share x = 271, so only one of the two may be visible in a row. UpdateRows sees
  // to that.
  static const int32_t kX[] = {149, 210, 271, 271};
  // Rows count from 1 in the click handlers and from 0 in the arrays, hence the row - 1 below. The
  // buttons of rows 1 to 4 sit at y = 130, 200, 270 and 340.
  for (int row = 1; row <= 4; ++row) {
    for (int b = 0; b < 4; ++b) {
      // Row and b are captured by value, because the handler runs long after the loop has ended.
      TSe_FixedButton* button =
          MakePictureButton(*this, kPictures[b], kX[b], 60 + 70 * row, 60, 20, [this, row, b] {
            if (b == 0) InfoClick(row);
            if (b == 1) PlayerClick(row);
            if (b == 2) JoinClick(row);
            if (b == 3) QuitClick(row);
          });
      // Stays hidden until UpdateRows finds a team for the row.
      button->SetVisible(false);
      RowButtons[static_cast<size_t>(row - 1)][static_cast<size_t>(b)] = button;
    }
  }
}

// Resets the global only if it still points at this object, so destroying an older window does not
// cut off a newer one. The other windows' destructors do the same.
TIN_CooperateFightForm::~TIN_CooperateFightForm() {
  if (IN_CooperateFightForm == this) IN_CooperateFightForm = nullptr;
}

// Only asks for the page; the rows on screen change when TakePage is called. The page is first
// held within 1 and the page count: page 5 of 3 becomes 3, and with a count of 0 it becomes 1.
void TIN_CooperateFightForm::Refresh() {
  Page = std::min(std::max(Page, 1), std::max(PageCount, 1));
  SendCoop(9);
}

// The manager's Rows must already hold the new page at this point, because UpdateRows reads them
// straight away.
void TIN_CooperateFightForm::TakePage(uint16_t page, uint16_t pageCount, uint16_t header) {
  Page = page;
  PageCount = pageCount;
  HeaderText = std::to_string(header);
  UpdateRows();
}

// Prepares the buttons and texts of the four rows. Draw uses the stored texts, so a change in the
// manager's Rows or in TeamId shows up in full only after another call.
void TIN_CooperateFightForm::UpdateRows() {
  const TCooperateFightManager* coop = Coop();
  if (!coop) return;
  for (size_t i = 0; i < 4; ++i) {
    const rCooperateTeamRow& row = coop->Rows[i];
    const bool used = row.Used();
    // The test for TeamId > 0 matters: without it, a player in no team (0) would match an empty
    // row whose team id is also 0.
    const bool own = coop->TeamId > 0 && row.TeamId == coop->TeamId;
    RowButtons[i][0]->SetVisible(used);
    RowButtons[i][1]->SetVisible(used);
    // Join and quit exclude each other here, and an unused row shows neither.
    RowButtons[i][2]->SetVisible(used && !own);
    RowButtons[i][3]->SetVisible(used && own);
    RowTitles[i] = used ? CooperateEventTitle(row.EventNumber) : std::string();
    RowCounts[i] =
        used ? "目前人數: "_b5 + std::to_string(row.Present) + "/" + std::to_string(row.TeamSize)
             : std::string();
  }
}

// Paints from the texts stored by TakePage and UpdateRows, but marks the player's own team from
// the manager's current values.
void TIN_CooperateFightForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  const TCooperateFightManager* coop = Coop();
  if (!surface || !coop) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  DrawPager(at, kWidth / 2, Page, PageCount, 373, 9, 1);
  DrawText(target, at.X + 310, at.Y + 62, HeaderText, CoopTextStyle());
  for (int i = 1; i <= 4; ++i) {
    const rCooperateTeamRow& row = coop->Rows[static_cast<size_t>(i - 1)];
    // Drawn ahead of the row's texts, so that the marker lies beneath them.
    if (coop->TeamId > 0 && row.TeamId == coop->TeamId)
      CoopPicture("Icon_CooperationList", at.X + 35, at.Y + 21 + 70 * i);
    if (!row.Used()) continue;
    DrawText(target, at.X + 50, at.Y + 30 + 70 * i, RowTitles[static_cast<size_t>(i - 1)],
             CoopTextStyle());
    DrawText(target, at.X + 210, at.Y + 30 + 70 * i, RowCounts[static_cast<size_t>(i - 1)],
             CoopTextStyle());
  }
}

// Tests only the sign-up here. The remaining conditions are checked when the team window sends the
// request, so a player may browse the choices without meeting them.
void TIN_CooperateFightForm::CreateClick() {
  if (Coop() && Coop()->TeamId > 0) return CoopFormNotice("請先取消協力戰報名"_b5);
  if (IN_CooperateFightInfoForm) IN_CooperateFightInfoForm->Show();
  Hide();
}

// Passes on the row's event number; for a general team that is 0, which ends in the general
// choice.
void TIN_CooperateFightForm::InfoClick(int row) {
  if (!Coop() || row < 1 || row > 4 || !IN_CooperateFightShowOneInfoForm) return;
  IN_CooperateFightShowOneInfoForm->ShowEvent(
      Coop()->Rows[static_cast<size_t>(row - 1)].EventNumber);
}

void TIN_CooperateFightForm::PlayerClick(int row) {
  if (!Coop() || row < 1 || row > 4) return;
  // Must be stored before the request goes out, since sub 8 carries no team id. OpenView later
  // finds the row by the same field.
  Coop()->SelectedTeamId = Coop()->Rows[static_cast<size_t>(row - 1)].TeamId;
  SendCoop(8);
  if (IN_CooperateTeamForm) IN_CooperateTeamForm->RequestMark = true;
}

// Runs the general checks first, then the costs of an event, and only then selects the team and
// sends, so a refused join leaves the earlier selection alone.
void TIN_CooperateFightForm::JoinClick(int row) {
  TCooperateFightManager* coop = Coop();
  if (row < 1 || row > 4 || !coop) return;
  if (!CooperateChecksPass(TCoopCheckOrder::kListJoin)) return;
  const rCooperateTeamRow& r = coop->Rows[static_cast<size_t>(row - 1)];
  // Kind 2 with an event number marks an event team, the same kind that CreateClick of the team
  // window writes. If the event is unknown, the join ends without a notice from here.
  if (r.Kind == 2 && r.EventNumber != 0) {
    const tOneCooperateEventFightData* event = coop->FindEvent(r.EventNumber);
    if (!event || !coop->CheckChallengeCosts(*event)) return;
  }
  coop->SelectedTeamId = r.TeamId;
  SendCoop(r.TeamId == coop->TeamId ? 8 : 4);
  if (IN_CooperateTeamForm) IN_CooperateTeamForm->RequestMark = true;
}

// The row is ignored, because quitting concerns the player's one team. The quit goes out before
// the list is asked for again.
void TIN_CooperateFightForm::QuitClick(int) {
  SendCoop(5);
  Refresh();
}

// Page changes at once, while the rows keep their old content until TakePage. On the first page
// nothing is sent.
void TIN_CooperateFightForm::PrevClick() {
  if (Page <= 1) return;
  --Page;
  Refresh();
}

void TIN_CooperateFightForm::NextClick() {
  if (Page >= PageCount) return;
  ++Page;
  Refresh();
}

// --- the create window ---------------------------------------------------------------------

TIN_CooperateFightInfoForm::TIN_CooperateFightInfoForm() {
  Name = "TIN_CooperateFightInfoForm";
  SetVisible(false);
  CentreWindow(*this, "Form_CreateCooperation", kWidth, kHeight);
  MakePictureButton(
      *this, "Btn_Close_S_1", kWidth - 30, 10, 18, 18, [this] { Hide(); }, "關閉"_b5);
  MakePictureButton(*this, "Btn_Create", 130, 420, 56, 20, [this] { CreateClick(); });
  MakePictureButton(*this, "Btn_Cancel_1", 200, 420, 56, 20, [this] { CancelClick(); });
  List = Create<TCreateCooperateFightSelectList>(*this);
  // At 29 pixels a row, the height of 290 has room for ten choices.
  List->SetBounds(19, 94, 300, 290);
  List->SetRowHeight(29);
  // The row number is also the event index that CreateClick hands on: 0 for the general fight, n
  // for Events[n].
  List->OnClick = [this](int32_t row) { SelectedIndex = row; };
}

TIN_CooperateFightInfoForm::~TIN_CooperateFightInfoForm() {
  if (IN_CooperateFightInfoForm == this) IN_CooperateFightInfoForm = nullptr;
}

// Rebuilds before showing, so the daily counts are current and a selection from the last visit is
// gone.
void TIN_CooperateFightInfoForm::Show() {
  RebuildChoices();
  TSe_FixedForm::Show();
}

// Events are stored from index 1, which leaves row 0 to the general fight and makes row numbers
// and event indexes equal. Adding, sorting or skipping rows here would break that match. Without a
// manager only the general row appears.
void TIN_CooperateFightInfoForm::RebuildChoices() {
  List->Clear();
  SelectedIndex = -1;
  List->AddChoice(GeneralCooperateChoice());
  const TCooperateFightManager* coop = Coop();
  if (!coop) return;
  for (int i = 1; i <= coop->EventCount; ++i)
    List->AddChoice(EventCooperateChoice(coop->Events[static_cast<size_t>(i)]));
}

void TIN_CooperateFightInfoForm::Draw() {
  TSe_FixedForm::Draw();
  // A clicked row wins over the row under the mouse, so the texts stay put while the pointer moves
  // on.
  const int32_t index = SelectedIndex >= 0 ? SelectedIndex : List->GetHoverIndex();
  if (const TCooperateChoice* c = List->Choice(index)) DrawChoice(*c, GetScreenPos());
}

// Sends nothing yet: it opens the team window, where the size is chosen. This window stays open
// behind it until the request is sent there. With no row chosen the click does nothing.
void TIN_CooperateFightInfoForm::CreateClick() {
  const TCooperateFightManager* coop = Coop();
  if (!coop || SelectedIndex < 0 || SelectedIndex > coop->EventCount || !IN_CooperateTeamForm)
    return;
  IN_CooperateTeamForm->Open(TIN_CooperateTeamForm::kCreateMode, SelectedIndex);
}

// Goes back to the team list, which CreateClick there had hidden.
void TIN_CooperateFightInfoForm::CancelClick() {
  if (IN_CooperateFightForm) IN_CooperateFightForm->Show();
  Hide();
}

// --- the details window --------------------------------------------------------------------

TIN_CooperateFightShowOneInfoForm::TIN_CooperateFightShowOneInfoForm() {
  Name = "TIN_CooperateFightShowOneInfoForm";
  SetVisible(false);
  CentreWindow(*this, "Form_CreateCooperation", kWidth, kHeight);
  MakePictureButton(
      *this, "Btn_Close_S_1", kWidth - 30, 10, 18, 18, [this] { Hide(); }, "關閉"_b5);
  MakePictureButton(*this, "btn_close_1", 150, 420, 56, 20, [this] { Hide(); });
  // The same list type as in the create window, but without a click handler, as it holds a single
  // row.
  List = Create<TCreateCooperateFightSelectList>(*this);
  List->SetBounds(19, 94, 300, 290);
  List->SetRowHeight(29);
}

TIN_CooperateFightShowOneInfoForm::~TIN_CooperateFightShowOneInfoForm() {
  if (IN_CooperateFightShowOneInfoForm == this) IN_CooperateFightShowOneInfoForm = nullptr;
}

// Clears the list before adding, so there is just one row and ShownIndex 0 is right. A number
// without an event shows the general choice.
void TIN_CooperateFightShowOneInfoForm::ShowEvent(uint8_t eventNumber) {
  List->Clear();
  const tOneCooperateEventFightData* event = Coop() ? Coop()->FindEvent(eventNumber) : nullptr;
  List->AddChoice(event ? EventCooperateChoice(*event) : GeneralCooperateChoice());
  ShownIndex = 0;
  Show();
}

void TIN_CooperateFightShowOneInfoForm::Draw() {
  TSe_FixedForm::Draw();
  if (const TCooperateChoice* c = List->Choice(ShownIndex)) DrawChoice(*c, GetScreenPos());
}

// --- the team window -----------------------------------------------------------------------

TIN_CooperateTeamForm::TIN_CooperateTeamForm() {
  Name = "TIN_CooperateTeamForm";
  SetVisible(false);
  CentreWindow(*this, "Form_CooperationTeam", kWidth, kHeight);
  MakePictureButton(
      *this, "Btn_Close_S_1", kWidth - 30, 10, 18, 18, [this] { Hide(); }, "關閉"_b5);
  CreateButton =
      MakePictureButton(*this, "Btn_Create", 130, 400, 56, 20, [this] { CreateClick(); });
  // Shares its place with the quit button below; OpenView shows one or the other, and Open hides
  // both.
  JoinButton = MakePictureButton(*this, "Btn_Join", 80, 400, 56, 20, [this] { JoinClick(); });
  QuitButton =
      MakePictureButton(*this, "Btn_CooperationQuit", 80, 400, 56, 20, [this] { QuitClick(); });
  CloseButton = MakePictureButton(*this, "Btn_Close_1", 180, 400, 56, 20, [this] { Hide(); });
  Box3Button =
      MakePictureButton(*this, "btn_UnCheck_1", 110, 265, 16, 16, [this] { SizeBoxClick(3); });
  Box4Button =
      MakePictureButton(*this, "btn_UnCheck_1", 110, 340, 16, 16, [this] { SizeBoxClick(4); });
  // Slots count from 1, like the manager's Members. The icons sit 75 pixels apart, the same step
  // as the slots in Draw: the career icon is at y = 115 for slot 1 and at 190 for slot 2. Change
  // one and the other must follow.
  for (size_t slot = 1; slot < Figures.size(); ++slot) {
    Figures[slot] = std::make_unique<THuman>(-2);
    const auto i = static_cast<int32_t>(slot);
    CareerPanels[slot] = Create<TSe_panel>(*this);
    CareerPanels[slot]->SetPicture("", 255, 40 + 75 * i, 16, 16, false, 0, 0, 0, 0);
    CareerPanels[slot]->SetVisible(false);
    ElementPanels[slot] = Create<TRe_ElementIconPanel>(*this);
    ElementPanels[slot]->SetElement(0, 220, 35 + 75 * i, 25, 25, "", 0, false);
    ElementPanels[slot]->SetVisible(false);
  }
}

TIN_CooperateTeamForm::~TIN_CooperateTeamForm() {
  if (IN_CooperateTeamForm == this) IN_CooperateTeamForm = nullptr;
}

namespace {

// An adventure-rank badge (the rank's "3" picture) with its level's digits after it, their
// bottoms on the badge's; nothing for a level of no rank.
void DrawRankBadge(uint8_t vipLevel, TPoint at) {
  const std::string badge = VipBadgePicture(vipLevel);
  if (badge.empty()) return;
  const int32_t index = CachePicIndex(badge);
  if (index < 0) return;
  DrawCachePicture(index, at.X, at.Y);
  // The digits stand on the badge's lower edge: a badge 16 high at y = 65 ends at 81, so the
  // digits, 8 high, start at 73.
  const int32_t bottom = at.Y + CachePictureHeight(index, 0);
  int32_t x = at.X + CachePictureWidth(index, 0);
  const int32_t strip = CachePicIndex(VipDigitStrip(vipLevel));
  // With no digit strip the badge stays on its own.
  if (strip < 0) return;
  constexpr int32_t kCellWidth = 7;
  constexpr int32_t kCellHeight = 8;
  for (const char c : std::to_string(vipLevel)) {
    // VipDigitCell turns a digit into its cell in the strip, so the cell need not equal the digit.
    // Each further digit moves 7 pixels right.
    DrawPicPiece(strip, Bounds(VipDigitCell(c - '0') * kCellWidth, 0, kCellWidth, kCellHeight), x,
                 bottom - kCellHeight);
    x += kCellWidth;
  }
}

// The career icons by career number 1..6; another number has no picture (and no name).
constexpr const char* kCareerPictures[] = {
    "", "Icon_Asn", "Icon_Samurai", "Icon_Knight", "Icon_Sage", "Icon_Clergyman", "Icon_Prophet"};

uint32_t CoopTicks() {
  return platform::GetClock().GetTickCount();
}

// Passes the box's own Left and Top back in, so only the picture changes and the box stays where
// the constructor put it.
void SetBoxPicture(TSe_FixedButton* box, bool on) {
  box->SetPicture(on ? "btn_Check_1" : "btn_UnCheck_1", box->Left, box->Top, 16, 16, true, 0, 0, 16,
                  16);
}

}  // namespace

void TIN_CooperateTeamForm::SetMemberIcons(int slot, bool shown, int32_t career, int32_t element) {
  if (slot < 1 || slot > TCooperateFightManager::kMembers) return;
  const auto i = static_cast<size_t>(slot);
  // Guards both table lookups below; a career outside 1 to 6 gives an empty picture and an empty
  // hint instead of reading past the table.
  const bool known = career >= 1 && career <= 6;
  TSe_panel& job = *CareerPanels[i];
  job.SetPicture(known ? kCareerPictures[career] : "", job.Left, job.Top, 16, 16, false, 0, 0, 0,
                 0);
  job.SetHint(known ? std::string(CareerNames[career]) : std::string());
  job.SetVisible(shown);
  ElementPanels[i]->SetElement(element, -1, -1, 25, 25, "", 0, false);
  ElementPanels[i]->SetVisible(shown);
}

// An id of 0 or less is an empty slot and hides both icons. The player's own values come from
// g_Player and do not depend on the world list.
void TIN_CooperateTeamForm::ShowMemberIcons(int slot, int32_t playerId) {
  if (playerId <= 0) return SetMemberIcons(slot, false, 0, 0);
  if (g_Player && playerId == g_Player->Id)
    return SetMemberIcons(slot, true, g_Player->Career, g_Player->Element);
  // The world list tells another member's career and element; unlisted, neither is known.
  const TWorldPlayer* w = WHumManage ? WHumManage->FindById(playerId) : nullptr;
  SetMemberIcons(slot, true, w ? w->Career : 0, w ? w->Element : 0);
}

void TIN_CooperateTeamForm::HideMemberIcons() {
  for (int slot = 1; slot <= TCooperateFightManager::kMembers; ++slot)
    SetMemberIcons(slot, false, 0, 0);
}

// Starts a fresh wait with open eyes: 6000 ticks plus a random share of up to 2000, so the blinks
// do not keep a fixed beat.
void TIN_CooperateTeamForm::StartBlink(uint32_t now) {
  BlinkInterval = 6000 + static_cast<int32_t>(platform::GetClock().Random(2000));
  BlinkTime = now;
  Blinking = false;
}

// BlinkTime marks both the start of a blink and the start of the next wait. With an interval of
// 6500 the eyes close once 6500 has passed and open kBlinkMs later; the next interval still counts
// from the closing. Draw calls this, and one state serves the figures of all slots.
void TIN_CooperateTeamForm::StepBlink(uint32_t now) {
  const uint32_t elapsed = platform::TickElapsed(now, BlinkTime);
  if (elapsed >= static_cast<uint32_t>(BlinkInterval)) {
    BlinkInterval = 6000 + static_cast<int32_t>(platform::GetClock().Random(2000));
    BlinkTime = now;
    Blinking = true;
  } else if (Blinking && elapsed >= kBlinkMs) {
    Blinking = false;
  }
}

// Sets the window up for creating: Entry is 0 for the general fight or an index into Events, both
// size boxes are cleared and the size starts at 2. The fields are set before Show, so the first
// draw finds nothing left from an earlier view.
void TIN_CooperateTeamForm::Open(int mode, int entry) {
  Mode = mode;
  Entry = entry;
  // Event stays null for the general fight, and CreateClick relies on that. The index is capped at
  // 25.
  Event = entry > 0 && Coop() ? &Coop()->Events[static_cast<size_t>(std::min(entry, 25))] : nullptr;
  Title = entry > 0 && Event ? TaskTitle(Event->SecondTaskId) : "協力對戰"_b5;
  Box3 = Box4 = 0;
  Box4Shown = false;
  SetBoxPicture(Box3Button, false);
  SetBoxPicture(Box4Button, false);
  Box3Button->SetVisible(true);
  Box4Button->SetVisible(false);
  CreateButton->SetVisible(true);
  JoinButton->SetVisible(false);
  QuitButton->SetVisible(false);
  CloseButton->SetVisible(false);
  TeamSize = 2;
  DressFigure(1, g_Player ? g_Player->Id : 0);
  // Clears icons left by a team viewed earlier; it must come before the player's own icons are set
  // for slot 1.
  HideMemberIcons();
  if (g_Player) SetMemberIcons(1, true, g_Player->Career, g_Player->Element);
  StartBlink(CoopTicks());
  Show();
}

// Builds the figure in layers: neutral values first, then the world list's data, then the look
// pattern and badge level from the scene if the member is there. Each layer overrides the one
// before, so the order matters.
void TIN_CooperateTeamForm::DressFigure(int slot, int32_t playerId) {
  if (slot < 1 || slot > TCooperateFightManager::kMembers) return;
  THuman& figure = *Figures[static_cast<size_t>(slot)];
  if (g_Player && playerId == g_Player->Id) {
    figure.Assign(*g_Player);
  } else {
    // Nothing of the slot's last member stays: not his transformation, look or badge.
    figure.Id = playerId;
    figure.Kind = kKindOtherPlayer;
    figure.TransformNpcId = 0;
    figure.BodyType = 0;
    figure.HeadLook = 0;
    figure.VipLevel = 0;
    figure.LookPattern.fill(4);
    const TWorldPlayer* listed = WHumManage ? WHumManage->FindById(playerId) : nullptr;
    if (listed) {
      WHumManage->CopyToHuman(playerId, figure);
      figure.Name = listed->Name;
    }
    const THuman* scene = g_HumManage ? SceneHuman(g_HumManage->IndexOfId(playerId)) : nullptr;
    if (scene) {
      figure.LookPattern = scene->LookPattern;
      figure.VipLevel = scene->VipLevel;
    }
  }
  // Set again after the copies, whatever they left in it. Draw compares this id with the member's,
  // and a mismatch would make it dress the figure anew at each draw.
  figure.Id = playerId;
}

// Shows the team in SelectedTeamId from the manager's Members and ShownTeamSize, so both must be
// filled in before the call.
void TIN_CooperateTeamForm::OpenView() {
  TCooperateFightManager* coop = Coop();
  if (!coop) return;
  Mode = kViewMode;
  // In this mode Entry is a row of the list page counted from 0, not an event index as in create
  // mode. Row 0 is therefore valid, and a negative value means the team is not on the page.
  Entry = coop->FindTeamRow(coop->SelectedTeamId);
  Event =
      Entry >= 0 ? coop->FindEvent(coop->Rows[static_cast<size_t>(Entry)].EventNumber) : nullptr;
  // A team that is not on the list page has no row: the general title stands in.
  Title = Entry >= 0 ? CooperateEventTitle(coop->Rows[static_cast<size_t>(Entry)].EventNumber)
                     : "協力對戰"_b5;
  TeamSize = coop->ShownTeamSize;
  bool member = false;
  // Looks for the player among the members to choose between join and quit. The test for an id
  // above 0 keeps an empty slot from passing as the player.
  for (int slot = 1; slot <= TCooperateFightManager::kMembers; ++slot)
    member =
        member || (g_Player && coop->Members[static_cast<size_t>(slot)].PlayerId == g_Player->Id &&
                   g_Player->Id > 0);
  Box3Button->SetVisible(false);
  Box4Button->SetVisible(false);
  CreateButton->SetVisible(false);
  JoinButton->SetVisible(!member);
  QuitButton->SetVisible(member);
  CloseButton->SetVisible(true);
  for (int slot = 1; slot <= TCooperateFightManager::kMembers; ++slot) {
    const int32_t id = coop->Members[static_cast<size_t>(slot)].PlayerId;
    // Empty slots keep their old figure, which Draw does not paint; the next line hides their
    // icons.
    if (id > 0) DressFigure(slot, id);
    ShowMemberIcons(slot, id);
  }
  StartBlink(CoopTicks());
  Show();
}

// The boxes open slots in order: the fourth can be opened only after the third. Ticking box 3
// gives size 3 and reveals box 4, and ticking that gives 4. Unticking box 3 then clears both and
// goes straight back to 2.
void TIN_CooperateTeamForm::SizeBoxClick(int box) {
  if (box == 3) {
    Box3 = Box3 ? 0 : 1;
    if (Box3) {
      SetBoxPicture(Box3Button, true);
      Box4Button->SetVisible(true);
      Box4Shown = true;
      TeamSize = 3;
    } else {
      Box4 = 0;
      SetBoxPicture(Box3Button, false);
      SetBoxPicture(Box4Button, false);
      Box4Button->SetVisible(false);
      Box4Shown = false;
      TeamSize = 2;
    }
    return;
  }
  // Ignores box 4 while box 3 is off, so a team of four always has its third slot open.
  if (box != 4 || !Box3) return;
  Box4 = Box4 ? 0 : 1;
  SetBoxPicture(Box4Button, Box4 != 0);
  TeamSize = Box4 ? 4 : 3;
}

// Checks the conditions, then the costs of an event, before building the request; on a refusal the
// window stays open with the chosen size.
void TIN_CooperateTeamForm::CreateClick() {
  TCooperateFightManager* coop = Coop();
  if (!coop || !CooperateChecksPass(TCoopCheckOrder::kCreate)) return;
  if (Entry > 0) {
    if (!Event || !coop->CheckChallengeCosts(*Event)) return;
  }
  // Three bytes in fixed order: team size, kind, event number. A general team of three is 3, 1, 0;
  // a team of four for event number 7 is 4, 2, 7.
  RequestBytes.clear();
  RequestBytes += static_cast<char>(TeamSize);
  if (Entry > 0 && Event) {
    RequestBytes += static_cast<char>(2);
    RequestBytes += static_cast<char>(Event->Number);
  } else {
    RequestBytes += static_cast<char>(1);
    RequestBytes += static_cast<char>(0);
  }
  SendCoop(1);
  // The bytes last only for the length of the send call and are emptied so they cannot leak into a
  // later request.
  RequestBytes.clear();
  Hide();
  if (IN_CooperateFightInfoForm) IN_CooperateFightInfoForm->Hide();
}

void TIN_CooperateTeamForm::JoinClick() {
  TCooperateFightManager* coop = Coop();
  if (!coop || !g_Player) return;
  // Tested ahead of the row, so a player below the level gets the notice even when the team has no
  // row.
  if (g_Player->GetAttr(kAttrTotalLevel) < kLeastLevel)
    return CoopFormNotice("等級未滿50，無法參加協力戰"_b5);
  // Without a row on the list page the window closes and no join is sent.
  if (Entry < 0) return Hide();
  if (!CooperateChecksPass(TCoopCheckOrder::kTeamJoin)) return;
  // Event is null for a general team, which has no challenge costs to check.
  if (Event && !coop->CheckChallengeCosts(*Event)) return;
  if (coop->TeamId != coop->SelectedTeamId) SendCoop(4);
  Hide();
}

// The quit goes out first, then the list window asks for its page again.
void TIN_CooperateTeamForm::QuitClick() {
  SendCoop(5);
  if (IN_CooperateFightForm) IN_CooperateFightForm->Refresh();
  Hide();
}

void TIN_CooperateTeamForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  const TCooperateFightManager* coop = Coop();
  if (!surface || !coop) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  const TTextStyle style = CoopTextStyle();
  // Advances the blink once per draw, before any figure picks its frame.
  StepBlink(CoopTicks());
  // Centres on x = 170 by counting 10 pixels per byte, half of it to the left: a title of 8 bytes
  // starts at 130. The length is in bytes, not characters.
  DrawText(target, at.X + 170 - 5 * static_cast<int32_t>(Title.size()), at.Y + 40, Title, style);
  // A member slot at vertical offset d: the figure, the name, the level with its label, the HP
  // and SP labels and gauges, and the adventure-rank badge.
  const auto drawMember = [&](int slot, int32_t playerId, const std::string& name, int32_t level,
                              int32_t hp, int32_t maxHp, int32_t sp, int32_t maxSp) {
    // Slot 1 has offset 0 and slot 3 has 150, so the positions below are those of slot 1 plus d.
    const int32_t d = 75 * (slot - 1);
    THuman& figure = *Figures[static_cast<size_t>(slot)];
    // A member who came after the window opened is dressed when first drawn.
    if (figure.Id != playerId) {
      DressFigure(slot, playerId);
      ShowMemberIcons(slot, playerId);
    }
    figure.PosX = figure.ScreenX = at.X + 71;
    figure.PosY = figure.ScreenY = at.Y + 103 + d;
    // Frame 1 is the figure with its eyes closed.
    figure.Frame = Blinking ? 1 : 0;
    figure.FrameIndex = 0;
    DrawHumanLook(figure);
    // Takes the player's own badge level from g_Player at each draw; the figure holds only the
    // copy made when it was dressed.
    DrawRankBadge(g_Player && playerId == g_Player->Id ? g_Player->VipLevel : figure.VipLevel,
                  TPoint(at.X + 220, at.Y + 65 + d));
    DrawText(target, at.X + 110, at.Y + 68 + d, name, style);
    main_status::DrawLevelNumber(level, TPoint(at.X + 217, at.Y + 87 + d), true);
    CoopPicture("Word_Hp_2", at.X + 109, at.Y + 87 + d);
    DrawGaugeBar(hp, maxHp, TPoint(at.X + 132, at.Y + 89 + d), TPoint(at.X + 134, at.Y + 91 + d),
                 -1, -1);
    CoopPicture("Word_Sp_2", at.X + 109, at.Y + 101 + d);
    DrawGaugeBar2(sp, maxSp, TPoint(at.X + 132, at.Y + 103 + d), TPoint(at.X + 134, at.Y + 105 + d),
                  -1, -1);
  };
  if (Mode == kCreateMode) {
    // Covers the third and fourth places while they are closed; 288 is 213 plus one slot step of
    // 75.
    if (!Box3) CoopPicture("Icon_CooperationTeam_G", at.X + 35, at.Y + 213);
    if (!Box4) CoopPicture("Icon_CooperationTeam_G", at.X + 35, at.Y + 288);
    if (g_Player)
      drawMember(1, g_Player->Id, g_Player->Name, g_Player->Level, g_Player->HP, g_Player->MaxHP,
                 g_Player->SP, g_Player->MaxSP);
    DrawText(target, at.X + 130, at.Y + 167, "協力隊友"_b5, style);
    DrawText(target, at.X + 130, at.Y + 265, "開放加入"_b5, style);
    if (Box3) DrawText(target, at.X + 130, at.Y + 340, "開放加入"_b5, style);
    DrawText(target, at.X + 90, at.Y + 370,
             "協力對戰人數："_b5 + std::to_string(TeamSize) + "人"_b5, style);
    return;
  }
  // The view has no boxes to go by, so the team size decides which places are covered.
  if (TeamSize < 3) CoopPicture("Icon_CooperationTeam_G", at.X + 35, at.Y + 213);
  if (TeamSize < 4) CoopPicture("Icon_CooperationTeam_G", at.X + 35, at.Y + 288);
  // Counted while the slots are drawn, for the line at the bottom.
  int present = 0;
  for (int slot = 1; slot <= TCooperateFightManager::kMembers; ++slot) {
    const rCooperateMember& m = coop->Members[static_cast<size_t>(slot)];
    const int32_t d = 75 * (slot - 1);
    if (m.Filled()) {
      ++present;
      // The own values for the player; the world list's name and level for the others.
      if (g_Player && m.PlayerId == g_Player->Id) {
        drawMember(slot, m.PlayerId, g_Player->Name, g_Player->Level, g_Player->HP, g_Player->MaxHP,
                   g_Player->SP, g_Player->MaxSP);
      } else {
        const TWorldPlayer* w = WHumManage ? WHumManage->FindById(m.PlayerId) : nullptr;
        // An unlisted member has no name and level 0, but HP and SP still show, since they come
        // from the manager.
        drawMember(slot, m.PlayerId, w ? w->Name : std::string(), w ? w->Level : 0, m.HP, m.MaxHP,
                   m.SP, m.MaxSP);
      }
    } else {
      // A member who left while the window is open takes his icons with him.
      if (Figures[static_cast<size_t>(slot)]->Id != 0) {
        // Id 0 marks the slot as empty, so the icons are hidden once and not at each draw. It also
        // makes the next member to arrive differ from the figure and be dressed.
        Figures[static_cast<size_t>(slot)]->Id = 0;
        ShowMemberIcons(slot, 0);
      }
      // Slots beyond the team size stay without text, since nobody can join there.
      if (slot <= TeamSize) DrawText(target, at.X + 130, at.Y + 92 + d, "等待隊友加入"_b5, style);
    }
  }
  const std::string line =
      Title + "人數:"_b5 + std::to_string(present) + "/" + std::to_string(TeamSize);
  // Centred like the title, at 10 pixels a byte.
  DrawText(target, at.X + 170 - 5 * static_cast<int32_t>(line.size()), at.Y + 370, line, style);
}

// --- the chest window ----------------------------------------------------------------------

TIN_CooperateChestForm::TIN_CooperateChestForm() {
  Name = "TIN_CooperateChestForm";
  SetVisible(false);
  CentreWindow(*this, "Form_ReceiveReward", kWidth, kHeight);
  MakePictureButton(
      *this, "Btn_Close_S_1", kWidth - 30, 10, 18, 18, [this] { Hide(); }, "關閉"_b5);
  MakePictureButton(*this, "btn_close_1", 150, 210, 56, 20, [this] { Hide(); });
  // The large picture in the middle is itself the button that takes the reward.
  MakePictureButton(*this, "Btn_Reward", 100, 60, 171, 171, [this] { RewardClick(); });
}

TIN_CooperateChestForm::~TIN_CooperateChestForm() {
  if (IN_CooperateChestForm == this) IN_CooperateChestForm = nullptr;
}

// Checks for room before the chest state, so a full bag brings its notice even when no reward is
// waiting. One free slot is enough to pass. ChestState is not changed here; only the request is
// sent.
void TIN_CooperateChestForm::RewardClick() {
  const int empty = ThingManage ? ThingManage->CountFreeSlots() : kBagCells;
  if (empty <= 0) return SystemNotice("物品欄空間不足，請清理足夠的空間再領取獎勵"_b5, kBagFullMs);
  if (!Coop() || Coop()->ChestState != 1) return;
  SendCoop(10);
  Hide();
}

// Ties the window names to the globals above. The strings match the Name set in the constructors,
// so a renamed window must be changed in both places.
void InstallCooperateFightForms() {
  SetWindowMaker("TIN_CooperateFightForm", IN_CooperateFightForm);
  SetWindowMaker("TIN_CooperateFightInfoForm", IN_CooperateFightInfoForm);
  SetWindowMaker("TIN_CooperateTeamForm", IN_CooperateTeamForm);
  SetWindowMaker("TIN_CooperateFightShowOneInfoForm", IN_CooperateFightShowOneInfoForm);
  SetWindowMaker("TIN_CooperateChestForm", IN_CooperateChestForm);
}
