/*
 * Builds the officer window, parses officer text into entries and registers the message that
 * carries the window's bit set. The text functions stand apart from the window: ReadOfficerFile
 * unscrambles the bytes and ParseOfficerText turns them into a returned list, which the window
 * does not take up. The window starts out hidden, and the scene-entry step resets it. The global
 * pointer links the window, that step and the message builder, and both of them test it first.
 */
#include "guild/FT_OfficerView.h"

#include <algorithm>
#include <string>

#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "ui/picture_button.h"
#include "ui/se_Memo.h"
#include "ui/se_SelectText.h"

TFT_OfficerView* FT_OfficerView = nullptr;

namespace {

constexpr uint8_t kOfficerMajor = 5;
constexpr uint8_t kOfficerSub = 6;
constexpr int32_t kOfficerListTop = 58;
constexpr int32_t kOfficerListHeight = 230;
constexpr int32_t kOfficerListRow = 23;

// The next line of `text` from `at` (without its line end); `at` moves past the line end.
std::string_view NextOfficerLine(std::string_view text, size_t& at) {
  // Without a further line feed the line runs to the end of the text, and `at` then stops at the
  // size, which ends the parser's loop. A carriage return before the line feed is dropped.
  const size_t end = std::min(text.find('\n', at), text.size());
  std::string_view line = text.substr(at, end - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  at = end < text.size() ? end + 1 : text.size();
  return line;
}

// A positive decimal id before the first full stop; 0 when the line has none.
int32_t LeadingOfficerId(std::string_view line, size_t& stop) {
  stop = line.find('.');
  // At most nine digits are accepted, so the largest id is 999999999 and the sum below cannot
  // overflow an int32_t.
  if (stop == std::string_view::npos || stop == 0 || stop > 9) return 0;
  int32_t id = 0;
  for (size_t i = 0; i < stop; ++i) {
    const char c = line[i];
    if (c < '0' || c > '9') return 0;
    id = id * 10 + (c - '0');
  }
  return id;
}

}  // namespace

std::vector<TOfficerEntry> ParseOfficerText(std::string_view text) {
  std::vector<TOfficerEntry> officers;
  size_t at = 0;
  while (at < text.size() && officers.size() < static_cast<size_t>(kOfficers)) {
    // Both lines are taken before the id is checked, so a bad first line drops its whole pair and
    // the next pair still starts on the right line. For example "12.Abc" followed by "Text" gives
    // id 12, name "Abc" and description "Text". Dropped pairs do not count towards the limit.
    const std::string_view head = NextOfficerLine(text, at);
    const std::string_view description = NextOfficerLine(text, at);
    size_t stop = 0;
    const int32_t id = LeadingOfficerId(head, stop);
    if (id <= 0) continue;
    TOfficerEntry entry;
    entry.NpcId = id;
    entry.Name = std::string(CutBig5(head.substr(stop + 1), kOfficerNameBytes));
    entry.Description = std::string(CutBig5(description, kOfficerTextBytes));
    officers.push_back(std::move(entry));
  }
  return officers;
}

std::vector<TOfficerEntry> ReadOfficerFile(std::string_view bytes, uint8_t key) {
  std::string text(bytes);
  // XOR with the same key undoes itself, so this loop would scramble plain text just as it
  // unscrambles the file.
  for (char& c : text) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
  return ParseOfficerText(text);
}

TFT_OfficerView::TFT_OfficerView() {
  Name = "TFT_OfficerView";
  SetVisible(false);
  SetPicture("form_task", 80, 60, 605, 354, false, 0, 0, 0, 0);
  NameBox = Create<TSe_Memo>(*this);
  NameBox->SetBounds(362, 63, 190, 20);
  List = Create<TSe_SelectText>(*this);
  List->SetBounds(65, kOfficerListTop, 230, kOfficerListHeight);
  List->SetRowHeight(kOfficerListRow);
  List->SetAllColors(0xFC00);
  List->OnClick = [this](int32_t row) { ListClick(row); };
  Description = Create<TSe_SelectTextPlus>(*this);
  Description->SetBounds(360, 84, 200, 190);
  PageBox = Create<TSe_Memo>(*this);
  PageBox->SetBounds(10, 294, 290, 20);
  MakePictureButton(*this, "Arrow_L2", 94, 291, 27, 19, [this] { PreviousPage(); });
  MakePictureButton(*this, "Arrow_R2", 189, 291, 27, 19, [this] { NextPage(); });
  MakePictureButton(*this, "Btn_Close_1", 426, 289, 70, 25, [this] { Hide(); });
  // The list holds no rows, so it has one page.
  PageCount = 1;
  CurrentPage = 1;
  PageBox->AddLine("1/" + std::to_string(PageCount));
  // Reset uses the list and both text boxes, so it must come after they are created.
  Reset();
}

TFT_OfficerView::~TFT_OfficerView() {
  // The global is cleared only when it still points at this window, so destroying another instance
  // leaves it valid.
  if (FT_OfficerView == this) FT_OfficerView = nullptr;
}

void TFT_OfficerView::Reset() {
  // Only the shown flags are cleared; ids and texts of the entries stay, as do the page numbers.
  for (TOfficerEntry& entry : Officers) entry.Shown = 0;
  ShownBits.fill(0);
  List->Clear();
  NameBox->Clear(false);
  Description->Clear();
  PreviewShown = false;
}

void TFT_OfficerView::ListClick(int32_t) {
  NameBox->Clear(false);
  Description->Clear();
}

void TFT_OfficerView::PreviousPage() {
  List->PageUp();
}

void TFT_OfficerView::NextPage() {
  List->PageDown();
}

void InstallOfficerView() {
  SetWindowMaker("TFT_OfficerView", FT_OfficerView);
  FlowSteps.EnterScene.Add(TEnterSceneStep::kOfficerViewAndSlots, [] {
    if (FT_OfficerView) FT_OfficerView->Reset();
  });
}

void InstallOfficerMessages(TFConnect& connect) {
  connect.RegisterBuilder(kOfficerMajor, kOfficerSub, [](TMessageWriter& m, uint8_t, int32_t) {
    // Without a window there is no bit set to write, so the builder returns false and adds nothing
    // to the message.
    if (!FT_OfficerView) return false;
    const auto& bits = FT_OfficerView->ShownBits;
    // The bits go out as raw bytes: 101 bytes hold 808 bits, enough for 801 officers.
    m.Bytes(std::string_view(reinterpret_cast<const char*>(bits.data()), bits.size()));
    return true;
  });
}
