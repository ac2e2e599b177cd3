/*
 * Runs a help reader and a small form that changes the player's task counters and marks. The
 * reader parses two text files into a TTipBook and fills its list in the order of the topics, so a
 * list row is also the topic index that ShowTopic hands to TopicLines. Its list and its text page
 * share one window: one group of controls is hidden whenever the other is shown. The form reads
 * its numbers from three texts and passes them straight to the player's task store.
 */
#include "quests/jo_OnLineTip.h"

#include <algorithm>
#include <memory>

#include "characters/DZ_Player.h"
#include "platform/files.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"

Tjo_OnLineTip* jo_OnLineTip = nullptr;
Tjo_GetTask* jo_GetTask = nullptr;

namespace {

constexpr int kTopicRows = 8;

std::string ReadTipFile(std::string_view relative) {
  std::string bytes;
  const platform::ResolvedPath path = platform::ResolvePath(relative);
  if (path.found()) platform::ReadWholeFile(path.path, bytes);
  return bytes;
}

TSe_Button* PageButton(TSe_GrBasic& owner, const char* picture, int32_t left, int32_t top,
                       std::function<void()> action) {
  auto* button = TSe_GrBasic::Create<TSe_Button>(owner);
  button->SetPicture(picture, left, top, 60, 22, true, 0, 0, 0, 0);
  button->OnMouseUp = std::move(action);
  return button;
}

}  // namespace

std::vector<std::string> TextFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF counts as one line end, while a blank line still gives an empty entry: "a", CR LF,
      // CR LF, "b" becomes three lines. The tip texts need this, because topics refer to them by
      // line number.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // Text that ends with a line end gets no extra empty line after it.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void TTipBook::Parse(std::string_view topics, std::string_view texts) {
  Starts.clear();
  Titles.clear();
  Lines.clear();
  for (const std::string& line : TextFileLines(topics)) {
    // A blank line is no topic, so rows and starts stay together.
    if (line.empty()) continue;
    // The line "012 Keys" gives start 12 and title "Keys". A number that cannot be read or does
    // not fit 16 bits becomes 0, for which TopicLines returns nothing; the topic still keeps its
    // row.
    int64_t start = 0;
    if (!EditorNumber(std::string_view(line).substr(0, 3), start) || start < 0 || start > 65535)
      start = 0;
    Starts.push_back(static_cast<uint16_t>(start));
    Titles.push_back(line.size() > 4 ? line.substr(4) : std::string());
  }
  // Blank lines are kept here, unlike in the topics, since dropping one would shift the lines that
  // later starts point at.
  for (const std::string& line : TextFileLines(texts))
    Lines.push_back(line.size() > 4 ? line.substr(4) : std::string());
}

std::vector<std::string> TTipBook::TopicLines(int t) const {
  if (t < 0 || t >= static_cast<int>(Starts.size())) return {};
  const int64_t first = int64_t{Starts[static_cast<size_t>(t)]} - 1;
  if (first < 0 || first >= static_cast<int64_t>(Lines.size())) return {};
  int64_t last = static_cast<int64_t>(Lines.size()) - 1;
  if (t + 1 < static_cast<int>(Starts.size()))
    last = std::min(last, int64_t{Starts[static_cast<size_t>(t) + 1]} - 2);
  std::vector<std::string> out;
  for (int64_t n = first; n <= last; ++n) out.push_back(Lines[static_cast<size_t>(n)]);
  return out;
}

Tjo_OnLineTip::Tjo_OnLineTip() {
  Name = "Tjo_OnLineTip";
  SetPicture("Form_onLineInfo_1", 165, 150, 469, 300, true, 0, 0, 469, 300);
  SetVisible(false);
  TopicList = Create<Tjo_SelectText>(*this);
  // A height of 170 with rows of 20 shows eight whole rows, matching kTopicRows.
  TopicList->SetBounds(23, 68, 417, 170);
  TopicList->SetRowHeight(20);
  TopicList->TextColor = 0xFFF5;
  // The wheel would move the list by single rows, off the pages of eight that the page buttons
  // step through.
  TopicList->WheelOff = true;
  TopicList->OnSelect = [this](int32_t row) { ShowTopic(row); };
  TextBox = Create<TSe_SelectTextPlus>(*this);
  TextBox->SetBounds(30, 70, 425, 170);
  TextBox->SetVisible(false);
  // Both groups have page buttons at the same two places, so only one group may be visible at a
  // time; ShowTopic and BackToTopics switch both together.
  TopicPageControls = {TopicList,
                       PageButton(*this, "Btn_PrePage_1", 140, 250, [this] { PrevTopicPage(); }),
                       PageButton(*this, "Btn_NextPage_1", 210, 250, [this] { NextTopicPage(); })};
  ReadingControls = {TextBox,
                     PageButton(*this, "Btn_PrePage_1", 140, 250, [this] { TextBox->PageUp(); }),
                     PageButton(*this, "Btn_NextPage_1", 210, 250, [this] { TextBox->PageDown(); }),
                     PageButton(*this, "Btn_Prev_1", 60, 250, [this] { BackToTopics(); })};
  for (TSe_GrBasic* control : ReadingControls) control->SetVisible(false);
  auto* closeSmall = MakePictureButton(*this, "Btn_Close_s_1", 469 - 23, 5, 17, 17);
  closeSmall->OnMouseUp = [this] { Hide(); };
  CloseButton = Create<TSe_FixedButton>(*this);
  CloseButton->SetPicture("Btn_Close_1", 276, 250, 60, 22, true, 0, 0, 0, 0);
  CloseButton->OnMouseUp = [this] { Hide(); };
}

Tjo_OnLineTip::~Tjo_OnLineTip() {
  // Cleared only if it still refers to this window, so that destroying one window cannot drop the
  // pointer to another.
  if (jo_OnLineTip == this) jo_OnLineTip = nullptr;
}

void Tjo_OnLineTip::LoadFiles() {
  TTipBook book;
  book.Parse(ReadTipFile("txt\\hotkeyt.txt"), ReadTipFile("txt\\hotkeye.txt"));
  SetBook(std::move(book));
}

void Tjo_OnLineTip::SetBook(TTipBook book) {
  Book = std::move(book);
  // The old rows must go first, or the new titles would be added behind them and rows would no
  // longer match topics.
  TopicList->Clear();
  // An empty title still takes its row, so rows and topics stay together.
  for (const std::string& title : Book.Titles)
    TopicList->AddItem(title.empty() ? " " : title, "", "");
  BackToTopics();
  UpdatePageLabel();
}

void Tjo_OnLineTip::ShowTopic(int t) {
  if (t < 0 || t >= TopicList->GetCount()) return;
  // Without this the new topic's lines would follow those of the topic read before.
  TextBox->ClearAll();
  for (const std::string& line : Book.TopicLines(t)) TextBox->AddRow(line, 0xFFE0, 0);
  Reading = true;
  for (TSe_GrBasic* control : TopicPageControls) control->SetVisible(false);
  for (TSe_GrBasic* control : ReadingControls) control->SetVisible(true);
  CloseButton->SetPosition(294, CloseButton->Top);
}

void Tjo_OnLineTip::BackToTopics() {
  Reading = false;
  for (TSe_GrBasic* control : TopicPageControls) control->SetVisible(true);
  for (TSe_GrBasic* control : ReadingControls) control->SetVisible(false);
  CloseButton->SetPosition(276, CloseButton->Top);
}

void Tjo_OnLineTip::PrevTopicPage() {
  TopicList->SetTopIndex(std::max(0, TopicList->TopIndex - kTopicRows));
  UpdatePageLabel();
}

void Tjo_OnLineTip::NextTopicPage() {
  // Moves only if the next page has at least one row. With 20 topics the top goes 0, 8, 16 and
  // then stays, since 24 is not below 20.
  if (TopicList->TopIndex + kTopicRows < TopicList->GetCount())
    TopicList->SetTopIndex(TopicList->TopIndex + kTopicRows);
  UpdatePageLabel();
}

void Tjo_OnLineTip::UpdatePageLabel() {
  // An empty list counts as one full page, so the label reads "1/1" and not "1/0". With 20 topics
  // and the top at 8, it is 8 / 8 + 1 = 2 of (20 + 7) / 8 = 3, or "2/3".
  const int total = std::max(TopicList->GetCount(), kTopicRows);
  PageLabel = std::to_string(TopicList->TopIndex / kTopicRows + 1) + "/" +
              std::to_string((total + kTopicRows - 1) / kTopicRows);
}

void Tjo_OnLineTip::ToggleVisible() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

Tjo_GetTask::Tjo_GetTask() {
  Name = "Tjo_GetTask";
  SetPicture("form_module", 300, 200, 200, 200, true, 0, 0, 0, 0);
  SetVisible(false);
  const auto button = [this](const std::string& caption, int32_t left, int32_t top,
                             std::function<void()> action) {
    auto* b = Create<TSe_Button>(*this);
    b->SetPicture("btn_module_1", left, top, 60, 22, false, 0, 0, 0, 0);
    b->SetCaption(caption);
    b->CentreCaption();
    b->OnMouseUp = std::move(action);
  };
  button("增加"_b5, 30, 130, [this] { AddSteps(); });
  button("減少"_b5, 110, 130, [this] { RemoveSteps(); });
  button("關閉"_b5, 70, 160, [this] { Hide(); });
}

Tjo_GetTask::~Tjo_GetTask() {
  if (jo_GetTask == this) jo_GetTask = nullptr;
}

void Tjo_GetTask::AddSteps() {
  int64_t id = 0;
  int64_t steps = 0;
  int64_t mark = 0;
  // Id and steps must both be readable before anything changes. The mark is read only after the
  // counter has been changed, so an unreadable mark leaves that change in place.
  if (!g_Player || !EditorNumber(IdText, id) || !EditorNumber(StepsText, steps)) return;
  g_Player->Tasks.AddTaskCounter(static_cast<uint16_t>(id), static_cast<uint8_t>(steps));
  if (!EditorNumber(MarkText, mark)) return;
  // Marks count from 1, so the editor's default of 0 changes the counter alone.
  if (mark > 0 && mark <= TPlayerTasks::kMarks)
    g_Player->Tasks.SetMarkBit(static_cast<int>(mark), 1, IsFightingOrWatching(g_Player));
}

void Tjo_GetTask::RemoveSteps() {
  int64_t id = 0;
  int64_t steps = 0;
  int64_t mark = 0;
  if (!g_Player || !EditorNumber(IdText, id) || !EditorNumber(StepsText, steps)) return;
  // The counterpart of AddSteps, with the same order of checks: it takes the steps off the counter
  // and then clears the mark's bit.
  g_Player->Tasks.SubTaskCounter(static_cast<uint16_t>(id), static_cast<uint8_t>(steps));
  if (!EditorNumber(MarkText, mark)) return;
  if (mark > 0 && mark <= TPlayerTasks::kMarks)
    g_Player->Tasks.SetMarkBit(static_cast<int>(mark), 0, IsFightingOrWatching(g_Player));
}

void InstallTipWindows() {
  SetLoaderMaker("Tjo_GetTask", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                               auto window = std::make_unique<Tjo_GetTask>();
                                               jo_GetTask = window.get();
                                               return window;
                                             },
                                             [] { jo_GetTask = nullptr; }});
  SetLoaderMaker("Tjo_OnLineTip", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                 auto window = std::make_unique<Tjo_OnLineTip>();
                                                 // The book is filled before the pointer is set, so
                                                 // whoever finds the window through jo_OnLineTip
                                                 // finds its topics too.
                                                 window->LoadFiles();
                                                 jo_OnLineTip = window.get();
                                                 return window;
                                               },
                                               [] { jo_OnLineTip = nullptr; }});
}
