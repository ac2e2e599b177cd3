/*
 * Lists the player's passed and running tasks by pages and shows the chosen task's title and step
 * text beside them. Refresh rebuilds the list from the player's marks and counters, and for every
 * row added it puts a code into Codes: the record's id followed by 4 for passed or 3 for running.
 * SelectTask and UpdateRowIcons look these codes up by row number, so list and Codes must grow and
 * be cleared together. The frame loop asks for a refresh every time, but one is done only after a
 * counter or mark has changed.
 */
#include "quests/jo_TaskView.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "characters/DZ_Player.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "quests/AC_Mark.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"

Tjo_TaskView* jo_TaskView = nullptr;

namespace {

constexpr int kStepCount = 101;
constexpr int kEndedStep = 99;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The id of a code row and its state digit, the last character. (Read as the first five
// characters and the sixth, an id under 10000 would name another task and no state.)
uint16_t CodeId(std::string_view code) {
  int value = 0;
  // "100013" is id 10001 in state 3. Without digits before the state, the value stays 0.
  const std::string_view digits = code.substr(0, code.empty() ? 0 : code.size() - 1);
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return static_cast<uint16_t>(std::clamp(value, 0, 65535));
}

char CodeState(std::string_view code) {
  // A code too short for both an id and a state reads as state 0, which SelectTask refuses and
  // UpdateRowIcons gives no icon.
  return code.size() >= 2 ? code.back() : '0';
}

}  // namespace

void Tjo_SelectText::WheelDown(TShiftState, TPoint, bool&) {
  if (!WheelOff) LineDown();
}

void Tjo_SelectText::WheelUp(TShiftState, TPoint, bool&) {
  if (!WheelOff) LineUp();
}

// The whole text must be a number: "+12" gives 12, while "12a" and an empty text fail. A failed
// call may already have written to value ("12a" leaves 12 there), so callers must test the result
// first.
bool EditorNumber(std::string_view text, int64_t& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool CutStepTexts(std::string_view source, std::array<std::string, 101>& steps) {
  for (std::string& step : steps) step.clear();
  std::string text(source);
  // Text that does not open with a step mark belongs to step 1. This also makes sure that a step
  // is chosen before the first character is stored.
  if (text.empty() || text.front() != '#') text.insert(0, "#01");
  int current = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#') {
      // A '#' without two digits after it ends the cutting with false; steps cut before it keep
      // their text.
      if (i + 2 >= text.size() || !IsDigit(text[i + 1]) || !IsDigit(text[i + 2])) return false;
      // "#01ab#02c" puts "ab" in step 1 and "c" in step 2. Two digits reach 99 at most, so step
      // 100 stays empty. A number that comes twice adds to the same step.
      current = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
      i += 2;
      continue;
    }
    if (current >= 0 && current < kStepCount) steps[static_cast<size_t>(current)] += text[i];
  }
  return true;
}

Tjo_TaskView::Tjo_TaskView() {
  Name = "Tjo_TaskView";
  SetPicture("form_taskview_1", 200, 100, 440, 340, true, 0, 0, 440, 340);
  SetVisible(false);
  TaskList = Create<Tjo_SelectText>(*this);
  TaskList->SetBounds(40, 57, 170, kPageRows * 24);
  TaskList->SetRowHeight(24);
  TaskList->TextColor = 0xFC00;
  // The wheel would shift the list by single rows, but UpdateRowIcons needs the top row to be a
  // multiple of kPageRows.
  TaskList->WheelOff = true;
  TaskList->OnSelect = [this](int32_t row) { SelectTask(row); };
  for (int k = 0; k < kPageRows; ++k) {
    TSe_panel* icon = Create<TSe_panel>(*this);
    // Same top and same step of 24 as the list's rows, so each icon stands beside its row.
    icon->SetPicture("icon_nopass_1", 22, 57 + 24 * k, 16, 16, true, 0, 0, 0, 0);
    icon->SetVisible(false);
    RowIcons[static_cast<size_t>(k)] = icon;
  }
  TitleBox = Create<TSe_SelectTextPlus>(*this);
  TitleBox->SetBounds(235, 54, 180, 20);
  StepBox = Create<TSe_SelectTextPlus>(*this);
  StepBox->SetBounds(219, 85, 190, 238);
  StepBox->WidthChars = 23;
  auto* up = Create<TSe_Button>(*this);
  up->SetPicture("Arrow_L3", 70, 296, 16, 16, true, 0, 0, 0, 0);
  up->OnMouseUp = [this] { PageUp(); };
  auto* down = Create<TSe_Button>(*this);
  down->SetPicture("Arrow_R3", 144, 296, 16, 16, true, 0, 0, 0, 0);
  down->OnMouseUp = [this] { PageDown(); };
  auto* close = MakePictureButton(*this, "Btn_Close_s_1", 440 - 23, 5, 17, 17);
  close->OnMouseUp = [this] { Hide(); };
}

Tjo_TaskView::~Tjo_TaskView() {
  if (jo_TaskView == this) jo_TaskView = nullptr;
}

int Tjo_TaskView::TopRow() const {
  return TaskList->TopIndex;
}

void Tjo_TaskView::RefreshIfChanged() {
  if (!g_Player || !FMark) return;
  TPlayerTasks& tasks = g_Player->Tasks;
  if (tasks.CountersChanged == 0 && tasks.MarksChanged == 0) return;
  Refresh(tasks, *FMark);
}

void Tjo_TaskView::Refresh(TPlayerTasks& tasks, const TFMark& table) {
  TaskList->Clear();
  TaskList->SetTopIndex(0);
  Codes.clear();
  for (int mark = 1; mark <= TPlayerTasks::kMarks; ++mark) {
    if (tasks.GetMarkBit(mark) == 0) continue;
    // A mark beyond the table's numbers, or one no record carries, names no task.
    if (mark > 65535) break;
    const int r = table.IndexOfMarkNo(static_cast<uint16_t>(mark));
    if (r == 0 || table.Hidden(r)) continue;
    const int before = TaskList->GetCount();
    TaskList->AddColoredItem(table.Name(r), kPassedColour, "", "");
    // The code is added only if the list really took the row; otherwise every later row would
    // point at the wrong task.
    if (TaskList->GetCount() > before) Codes.push_back(std::to_string(table.Id(r)) + "4");
  }
  for (int slot = 1; slot <= TPlayerTasks::kCounters; ++slot) {
    const uint16_t id = tasks.Counter(slot).Id;
    if (id != 0) AddActiveTask(table, table.IndexOfId(id));
  }
  // Without clearing both flags, RefreshIfChanged would rebuild the list every frame and send it
  // back to its top.
  tasks.CountersChanged = 0;
  tasks.MarksChanged = 0;
}

void Tjo_TaskView::AddActiveTask(const TFMark& table, int record) {
  // A counter without a record names no task.
  if (record == 0) return;
  // Walks on from the counter's record to the first one that carries a mark number, and that
  // record names the row. If records 5 and 6 have mark number 0 and record 7 has 12, a counter on
  // record 5 is listed under the name of record 7. If none follows, no row is added.
  int r = record;
  while (r <= table.Count() && table.MarkNo(r) == 0) ++r;
  if (r > table.Count()) return;
  const std::string code = std::to_string(table.Id(r)) + "3";
  // Counters that lead to the same record share one row. A passed row of that record ends in 4, so
  // it does not count as a double.
  if (std::find(Codes.begin(), Codes.end(), code) != Codes.end()) return;
  // Asked of the counter's own record, not of the one that gives the name.
  if (table.Hidden(record)) return;
  const int before = TaskList->GetCount();
  TaskList->AddColoredItem(table.Name(r), kRunningColour, "", "");
  if (TaskList->GetCount() > before) Codes.push_back(code);
}

void Tjo_TaskView::SelectTask(int row) {
  if (row < 0 || row >= static_cast<int>(Codes.size())) return;
  const std::string& code = Codes[static_cast<size_t>(row)];
  if (CodeState(code) == '0') return;
  const uint16_t id = CodeId(code);
  // The row holds the id of the record that carries the mark; counter and step texts are looked up
  // one id below it. Code "100023" thus selects counter 10001.
  SelectedCounterId = static_cast<uint16_t>(id - 1);
  const int slot = g_Player ? g_Player->Tasks.FindTaskCounter(SelectedCounterId) : 0;
  // Slot 0 means that no counter was found or there is no player, so g_Player is used only when it
  // is set.
  SelectedCount = slot == 0 ? 0 : g_Player->Tasks.Counter(slot).Count;
  TitleBox->ClearAll();
  TitleBox->AddRow(TaskList->GetItem(row), kRunningColour, 0);
  StepBox->ClearAll();
  std::array<std::string, kStepCount> steps;
  const int progress = FMark ? FMark->IndexOfId(SelectedCounterId) : 0;
  const std::string source = progress == 0 ? std::string() : FMark->Text(progress);
  // If the text cannot be cut, the title is already shown, the step box stays empty and Ended
  // keeps its earlier value.
  if (!CutStepTexts(source, steps)) return;
  if (slot != 0) {
    // Step texts run 0..100: a count beyond them selects none.
    const std::string text = SelectedCount < kStepCount ? steps[SelectedCount] : std::string();
    StepBox->AddMessage(text, kStepColour, 0, false);
    Ended = false;
  } else {
    // With no counter the task counts as ended: step 99 holds its closing text, and a fixed
    // message stands in when that is empty.
    const std::string& last = steps[kEndedStep];
    StepBox->AddMessage(last.empty() ? "任務已終結"_b5 : last, kStepColour, 0, false);
    Ended = true;
  }
}

void Tjo_TaskView::UpdateRowIcons() {
  const int first = TopRow();
  const int count = TaskList->GetCount();
  // The last page may be short; it then ends at the last row of the list.
  const int last = count - first <= kPageRows - 1 ? count - 1 : first + kPageRows - 1;
  // All icons are hidden first, so rows that a short page does not fill show none from the page
  // before.
  for (size_t k = 0; k < RowIconNames.size(); ++k) {
    RowIconNames[k].clear();
    RowIcons[k]->SetVisible(false);
  }
  for (int a = first; a <= last && a < static_cast<int>(Codes.size()); ++a) {
    const char state = CodeState(Codes[static_cast<size_t>(a)]);
    const char* name = state == '3' ? "icon_nopass_1" : state == '4' ? "icon_pass_1" : nullptr;
    if (name == nullptr) continue;
    // The remainder is the place on the page because PageUp and PageDown move the top by whole
    // pages.
    const size_t k = static_cast<size_t>(a % kPageRows);
    RowIconNames[k] = name;
    RowIcons[k]->SetPicture(name, 22, 57 + 24 * static_cast<int32_t>(k), 16, 16, true, 0, 0, 0, 0);
    RowIcons[k]->SetVisible(true);
  }
  const int total = std::max(count, kPageRows);
  Pages = (total + kPageRows - 1) / kPageRows;
  Page = first / kPageRows + 1;
  PageLabel = std::to_string(Page) + "/" + std::to_string(Pages);
}

void Tjo_TaskView::Show() {
  TSe_Form::Show();
  const int total = std::max(TaskList->GetCount(), kPageRows);
  const int pages = (total + kPageRows - 1) / kPageRows;
  // Opens on the last page, where the running tasks stand, since Refresh adds them after the
  // passed ones. PageDown stops at the last page, so the surplus turns change nothing.
  for (int n = 0; n <= pages; ++n) PageDown();
  UpdateRowIcons();
}

void Tjo_TaskView::PageUp() {
  TaskList->SetTopIndex(std::max(0, TopRow() - kPageRows));
  UpdateRowIcons();
}

void Tjo_TaskView::PageDown() {
  if (TopRow() + kPageRows < TaskList->GetCount()) TaskList->SetTopIndex(TopRow() + kPageRows);
  UpdateRowIcons();
}

void Tjo_TaskView::ToggleVisible() {
  if (Visible) {
    Hide();
    return;
  }
  // Comes before Show, which works out the last page from the number of rows.
  RefreshIfChanged();
  Show();
}

void Tjo_TaskView::Draw() {
  // Refresh leaves the icons and the page label alone, so they are brought up to date here before
  // drawing.
  UpdateRowIcons();
  TSe_Form::Draw();
}

void InstallTaskWindows() {
  SetLoaderMaker("Tjo_TaskView", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                auto window = std::make_unique<Tjo_TaskView>();
                                                jo_TaskView = window.get();
                                                return window;
                                              },
                                              [] { jo_TaskView = nullptr; }});
}

void SetUpTaskWindows(TForm1& form) {
  form.Frame.Add(TFramePhase::kLateSteps, [] {
    // Runs while the window is hidden too, so its list is already current when it opens.
    if (jo_TaskView) jo_TaskView->RefreshIfChanged();
  });
  form.InputHooks.HasTaskRecord = [] {
    if (!PlayerStores || !FItem) return false;
    // Bag slots count from 1 and an item id of 0 is an empty slot; the first item that matches
    // ends the search.
    for (int slot = 1; slot <= kBagSlots; ++slot) {
      const uint16_t item = PlayerStores->Bag[slot].ItemId;
      if (item != 0 && FItem->IsKind100Item(item)) return true;
    }
    return false;
  };
  form.InputHooks.ToggleTaskWindow = [] {
    if (jo_TaskView) jo_TaskView->ToggleVisible();
  };
}
