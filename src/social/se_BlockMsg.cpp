/*
 * Keeps the player's list of blocked people, shows it in a window and stores it in a scrambled
 * text file. Names and ids sit in two parallel vectors, Rows and BlockIds, where the same index
 * means the same person; TopRow is the first row on view. Load appends to both, so a list for
 * another player needs Clear and ClearIds first. Adding and unblocking change memory only, and the
 * file changes when Save is called.
 */
#include "social/se_BlockMsg.h"

#include <algorithm>
#include <charconv>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/wb_tpu_chin.h"
#include "platform/files.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/ui_display.h"

TSe_BlockMsgList* BlockMsgList = nullptr;

namespace {

constexpr int32_t kBlockWidth = 228;
constexpr int32_t kBlockHeight = 350;
constexpr int32_t kBlockRowHeight = 20;
constexpr int32_t kBlockListLeft = 16 + 4;
// Draw writes these offsets as plain numbers, 20 across and 69 down with a step of 20, so a change
// here must be made there too or the names and buttons drift apart.
constexpr int32_t kBlockListTop = 63 + 6;
constexpr int32_t kBlockListWidth = 130;
// Limits the names drawn, while the buttons and the scrolling count by kButtons; the two must
// agree for each visible name to have its button.
constexpr int kBlockShownRows = 10;

// XOR with the same key undoes itself, so this one function serves both reading and writing.
std::string BlockScrambled(std::string_view line) {
  std::string out(line);
  for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ kBlockListKey);
  return out;
}

// A decimal number with an optional sign that fits 32 bits; false for anything else.
bool BlockReadDecimal(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes a minus but not a plus, so the plus is skipped by hand. "+7" gives 7, while
  // "7x" fails because the end is not reached; value may have been written even then, so use it
  // only on true.
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc{} && end == last;
}

}  // namespace

// The file is chosen by server and player together, so each character has its own list on each
// server.
std::string BlockListPath(uint16_t server, int32_t playerId) {
  return "user\\Server" + std::to_string(server) + "\\BlkLst" +
         std::to_string(playerId ^ kPlayerFileKey) + ".dat";
}

std::vector<TBlockEntry> ParseBlockList(std::string_view bytes) {
  std::vector<TBlockEntry> entries;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    // A last line without a line break is still read; start then lands past the end and stops the
    // loop.
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view raw = bytes.substr(start, end - start);
    start = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.empty()) continue;
    const std::string line = BlockScrambled(raw);
    const size_t eq = line.find('=');
    TBlockEntry entry;
    // "Bob=42" gives the name Bob and id 42; a line with no "=" is taken as an id alone, with an
    // empty name.
    std::string_view idText = line;
    if (eq != std::string::npos) {
      entry.Name = line.substr(0, eq);
      idText = std::string_view(line).substr(eq + 1);
    }
    // A line whose id cannot be read is dropped and the rest of the list is kept.
    if (!BlockReadDecimal(idText, entry.Id)) continue;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string FormatBlockList(const std::vector<TBlockEntry>& entries) {
  std::string out;
  // Only the text of a line is scrambled. The line break stays plain because ParseBlockList splits
  // the lines before it unscrambles them.
  for (const TBlockEntry& e : entries)
    out += BlockScrambled(e.Name + "=" + std::to_string(e.Id)) + "\r\n";
  return out;
}

TSe_BlockMsgList::TSe_BlockMsgList() {
  Name = "TSe_BlockMsgList";
  SetPicture("form_modulePlus", 510, 0, kBlockWidth, kBlockHeight, true, 0, 0, kBlockWidth,
             kBlockHeight);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_s_1", kBlockWidth - 23, 5, 17, 17, [this] { Hide(); });
  MakePictureButton(
      *this, "Btn_Close_1", (kBlockWidth - 70) / 2, kBlockHeight - 44, 70, 25, [this] { Hide(); },
      "[ESC]");
  for (int i = 0; i < kButtons; ++i) {
    // The button captures its place on screen, not a row of the list; UnblockClick adds TopRow
    // when it is pressed.
    unblock_[static_cast<size_t>(i)] = MakePictureButton(
        *this, "btn_unBlock", kBlockListLeft + kBlockListWidth,
        kBlockListTop + kBlockRowHeight * i - 2, 44, 20, [this, i] { UnblockClick(i); });
    unblock_[static_cast<size_t>(i)]->SetVisible(false);
  }
  scroll_ = Create<TSe_ScrollButton>(*this);
  scroll_->SetThumbPicture("bar_H3", 0, 0, 0, 0);
  scroll_->SetPicture("rail_H3", kBlockListLeft + kBlockListWidth + 46, kBlockListTop, 15,
                      kBlockRowHeight * kButtons, false, 0, 0, 0, 0);
  scroll_->SetRange(0, kButtons);
  scroll_->OnChange = [this] {
    const int most = std::max(0, static_cast<int>(Rows.size()) - kButtons);
    TopRow = std::clamp(static_cast<int>(scroll_->Position), 0, most);
    RefreshUnblockButtons();
  };
  NameEdit = TSe_GrBasic::Create<TSe_Editor>(*this);
  NameEdit->SetPosition(16, 63 + 208 + 10);
  NameEdit->Width = 140;
  NameEdit->Height = 22;
  NameEdit->OnEnter = [this](uint16_t&, TShiftState) { AddClick(); };
  MakePictureButton(*this, "btn_Block", 16 + 140 + 5, 63 + 208 + 10, 44, 25,
                    [this] { AddClick(); });
}

bool TSe_BlockMsgList::IsBlocked(int32_t id) const {
  return std::find(BlockIds.begin(), BlockIds.end(), id) != BlockIds.end();
}

void TSe_BlockMsgList::Load(uint16_t server, int32_t playerId) {
  if (Loaded) return;
  // Set before the file is read, so a missing or unreadable file is not tried again until
  // ClearIds.
  Loaded = true;
  const platform::ResolvedPath file = platform::ResolvePath(BlockListPath(server, playerId));
  if (!file.found()) return;
  std::string bytes;
  if (!platform::ReadWholeFile(file.path, bytes)) return;
  for (TBlockEntry& e : ParseBlockList(bytes)) {
    Rows.push_back(std::move(e.Name));
    BlockIds.push_back(e.Id);
  }
  RefreshUnblockButtons();
}

bool TSe_BlockMsgList::Save(uint16_t server, int32_t playerId) const {
  const platform::ResolvedPath file =
      platform::ResolvePath(BlockListPath(server, playerId), platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) return false;
  std::error_code ignored;
  // A failure here is not reported by itself; the result comes from the write below.
  std::filesystem::create_directories(file.path.parent_path(), ignored);
  std::vector<TBlockEntry> entries;
  for (size_t i = 0; i < Rows.size() && i < BlockIds.size(); ++i)
    entries.push_back({Rows[i], BlockIds[i]});
  return platform::ReplaceFileAtomically(file.path, FormatBlockList(entries));
}

void TSe_BlockMsgList::Clear() {
  // The ids stay, so IsBlocked goes on answering as before until ClearIds.
  Rows.clear();
  TopRow = 0;
  if (NameEdit) NameEdit->SetText({});
  RefreshUnblockButtons();
}

void TSe_BlockMsgList::ClearIds() {
  BlockIds.clear();
  Loaded = false;
}

void TSe_BlockMsgList::AddClick() {
  if (!NameEdit) return;
  const std::string t = NameEdit->Text;
  if (t.empty()) return;
  if (std::find(Rows.begin(), Rows.end(), t) != Rows.end()) {
    SystemNotice("此人已在名單裡"_b5, notice::kPlainMs);
    NameEdit->SetText({});
    return;
  }
  // The id to block comes from this lookup, so a player it cannot find cannot be added by name.
  const TWorldPlayer* found = WHumManage ? WHumManage->FindByName(t, false) : nullptr;
  if (!found) {
    SystemNotice("查無此人或此人沒上線"_b5, notice::kPlainMs);
    NameEdit->SetText({});
    return;
  }
  // Game master accounts cannot be blocked.
  if (IsGameMasterKind(AccountKindOfId(found->Id))) {
    SystemNotice("不可拒聽邱比特"_b5, notice::kPlainMs);
    NameEdit->SetText({});
    return;
  }
  if (g_Player && found->Id == g_Player->Id) return;
  Rows.push_back(found->Name);
  // Brings the ids to the same length as the names, so the new id lands at the new name's index.
  BlockIds.resize(Rows.size());
  BlockIds.back() = found->Id;
  // Brings the new last row into view; ScrollTo turns a negative row into 0 while the list is
  // short.
  ScrollTo(static_cast<int>(Rows.size()) - kButtons);
}

void TSe_BlockMsgList::UnblockClick(int i) {
  // With TopRow 3, button 2 stands for row 5.
  const int r = i + TopRow;
  if (i < 0 || r < 0 || r >= static_cast<int>(Rows.size())) return;
  Rows.erase(Rows.begin() + r);
  if (r < static_cast<int>(BlockIds.size())) BlockIds.erase(BlockIds.begin() + r);
  BlockIds.resize(Rows.size());
  RefreshUnblockButtons();
}

void TSe_BlockMsgList::ScrollTo(int row) {
  const int most = std::max(0, static_cast<int>(Rows.size()) - kButtons);
  TopRow = std::clamp(row, 0, most);
  RefreshUnblockButtons();
}

void TSe_BlockMsgList::RefreshUnblockButtons() {
  if (scroll_) scroll_->SetRange(static_cast<int32_t>(Rows.size()), kButtons);
  if (scroll_ && scroll_->Position != TopRow) {
    // The bar follows the rows without scrolling them again.
    const TNotifyEvent change = std::move(scroll_->OnChange);
    scroll_->SetPosition(TopRow);
    // Without this, later moves of the bar would no longer scroll the rows.
    scroll_->OnChange = change;
  }
  for (int i = 0; i < kButtons; ++i) {
    const size_t r = static_cast<size_t>(i + TopRow);
    // A row without a name, as an id-only line in the file gives, shows no button.
    unblock_[static_cast<size_t>(i)]->SetVisible(r < Rows.size() && !Rows[r].empty());
  }
}

bool TSe_BlockMsgList::UnblockShown(int i) const {
  return i >= 0 && i < kButtons && unblock_[static_cast<size_t>(i)]->Visible;
}

void TSe_BlockMsgList::Show() {
  TSe_Form::Show();
  RefreshUnblockButtons();
}

void TSe_BlockMsgList::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  // The second test stops at the end of the list: with 12 rows and TopRow 5, only 7 names are
  // drawn.
  for (int k = 0; k < kBlockShownRows && k + TopRow < static_cast<int>(Rows.size()); ++k)
    DrawText(target, at.X + 20, at.Y + 69 + 20 * k, Rows[static_cast<size_t>(k + TopRow)], style);
}
