/*
 * Turns the text of the server file into groups of named addresses, shows them in two lists and
 * connects to the one chosen. Show reads the file through ReadList; picking a group runs
 * SelectGroup, which fills the server list and opens the status channel to one of its servers. A
 * double click or the Next button leads to ConnectToRow, which opens the game connection and hides
 * the window. Addresses, RowStates and the server list's rows run in parallel, so they are
 * refilled together. Reconnect and ConnectServer take the same path to the game connection without
 * a click, then log in with the saved account.
 */
#include "shell/Se_SelectServer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginBackdrop.h"
#include "shell/LoginNeighbours.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_IDPassored.h"
#include "support/BIG5AndGB.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"

// Holds two kinds of names: a group's name at its group index, a server's at 100 times the group's
// number plus its place in the group plus 1. ReadServerList writes both and then rebuilds the name
// index from it.
TServerNameTable ServerNameTable;
TSe_SelectServer* Se_SelectServer = nullptr;

namespace {

constexpr std::string_view kServerFile = "SERVER.INI";
constexpr std::string_view kSaveFile = "user\\save.dat";
constexpr std::string_view kTopLineKey = "TopLine";
constexpr int32_t kSelectServerOriginX = 246;
constexpr int32_t kSelectServerOriginY = 130;
// The inner panel frames the group list, the bar and the server list, 8 pixels out.
constexpr const char* kInnerPanelPicture = "panel10";
constexpr TRect kInnerPanel{269 - 8, 210 - 8, 413 + 120 + 8, 210 + 220 + 8};
constexpr std::string_view kNoName = "No Name";
constexpr uint16_t kListTextColor = 0x0841;
constexpr uint32_t kListHighlight = 0xF5BF89;
constexpr int32_t kSignalX = 514;
constexpr int32_t kSignalY = 208;
constexpr int32_t kSignalSize = 18;
constexpr int32_t kTipOffset = 40;
constexpr uint8_t kTipChars = 8;
constexpr int32_t kTipLineHeight = 16;
constexpr uint32_t kTipTextColor = 0xFFFFFF;
constexpr uint32_t kTipFillColor = 0x000000;
constexpr uint32_t kTipBorderColor = 0xF5BF89;
// Indexed by a row's state without a further check in Render; SetRowStatus keeps the stored states
// below kStates.
constexpr std::string_view kStateTexts[TSe_SelectServer::kStates] = {"未連線"_b5, "良好"_b5,
                                                                     "熱鬧"_b5, "擁擠"_b5};

// The name's highest table index, rebuilt with the table.
std::unordered_map<std::string, uint16_t>& NameIndex() {
  static std::unordered_map<std::string, uint16_t> index;
  return index;
}

// Ends a line at CR, LF or CR LF. Empty lines are kept, but a line end at the very end of the text
// adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b". The views point into the text, which must
// outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
  return lines;
}

// A decimal integer as the whole text (blanks around it allowed); `fallback` otherwise.
int64_t DecimalOr(std::string_view text, int64_t fallback) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars takes a minus sign but no plus sign, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number has to use up the whole text: "12a", an empty text and a value beyond 64 bits all
  // give the fallback.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value
                                                                                   : fallback;
}

// A group line has two characters for its index and then '['. Only the bracket's place is tested
// here, so a line with an unusable index still passes and ends the group above it.
bool StartsGroup(std::string_view line) {
  return line.size() >= 3 && line[2] == '[';
}

// The group index of a group line, 0 when the line is none.
int GroupIndexOfLine(std::string_view line) {
  if (!StartsGroup(line)) return 0;
  const int64_t index = DecimalOr(line.substr(0, 2), 0);
  return index >= 1 && index <= kMaxGroupIndex ? static_cast<int>(index) : 0;
}

struct TGroupLine {
  std::string Name;
  bool Coloured = false;
  uint16_t Color = 0;
  int64_t Number = 0;
};

// Reads "03[North]<R>2" as the name North, the colour for R and the number 2. The caller must pass
// a line that StartsGroup accepts, because the first three characters are dropped unchecked.
TGroupLine ParseGroupLine(std::string_view line) {
  TGroupLine group;
  std::string_view rest = line.substr(3);
  const size_t close = rest.find(']');
  group.Name = SystemTextToBig5(rest.substr(0, close));
  // Without a closing bracket the rest of the line is the name, and the group stays uncoloured
  // with number 0.
  if (close == std::string_view::npos) return group;
  rest.remove_prefix(close + 1);
  if (rest.size() >= 3 && rest[0] == '<' && rest[2] == '>') {
    // The three characters of the tag are skipped even when the letter is unknown, so the number
    // behind it can still be read.
    group.Coloured = TagColor(rest[1], group.Color);
    rest.remove_prefix(3);
  }
  group.Number = DecimalOr(rest, 0);
  return group;
}

// Splits at the first '*', so later ones stay in the address. "Alpha*host" gives both parts,
// "*host" gives "No Name" with an address, and a line without '*' gives "No Name" and an empty
// address.
void SplitServerLine(std::string_view line, std::string& name, std::string& address) {
  const size_t star = line.find('*');
  name = star == std::string_view::npos || star == 0 ? std::string(kNoName)
                                                     : SystemTextToBig5(line.substr(0, star));
  address = star == std::string_view::npos ? std::string() : std::string(line.substr(star + 1));
}

// Walks the slots upwards, so a name found in several slots ends with the highest one. Empty slots
// are left out, as is slot 0.
void RebuildNameIndex() {
  auto& index = NameIndex();
  index.clear();
  for (size_t t = 1; t < kServerNameSlots; ++t) {
    if (!ServerNameTable[t].empty()) index[ServerNameTable[t]] = static_cast<uint16_t>(t);
  }
}

}  // namespace

// Leaves the colour untouched when the letter is unknown; callers go by the result or set a start
// value.
bool TagColor(char letter, uint16_t& color) {
  switch (letter) {
    case 'B':
      color = 0x001F;
      return true;
    case 'G':
      color = 0x0540;
      return true;
    case 'R':
      color = 0xF800;
      return true;
    default:
      return false;
  }
}

// Works in two passes: the first finds where each group index starts, the second reads the groups
// by rising index. The resulting order of Groups is therefore that of the indexes, not of the
// file.
TServerList ReadServerList(std::string_view text) {
  TServerList list;
  const std::vector<std::string_view> lines = SplitLines(text);
  // First pass: the last line of each group index counts.
  std::array<size_t, kMaxGroupIndex + 1> groupLine{};
  std::array<bool, kMaxGroupIndex + 1> hasGroup{};
  for (size_t i = 0; i < lines.size(); ++i) {
    const int index = GroupIndexOfLine(lines[i]);
    if (index == 0) continue;
    // A repeated index overwrites the earlier place, so the servers below the earlier line are not
    // read for that index.
    groupLine[static_cast<size_t>(index)] = i;
    hasGroup[static_cast<size_t>(index)] = true;
  }
  for (int i = 1; i <= kMaxGroupIndex; ++i) {
    if (!hasGroup[static_cast<size_t>(i)]) continue;
    const size_t at = groupLine[static_cast<size_t>(i)];
    const TGroupLine parsed = ParseGroupLine(lines[at]);
    // Numbers outside the table would write outside it.
    if (parsed.Number < 0 || parsed.Number > kMaxGroupIndex) continue;
    const int n = static_cast<int>(parsed.Number);
    ServerNameTable[static_cast<size_t>(i)] = parsed.Name;
    list.GroupIndexOfNumber[static_cast<size_t>(n)] = static_cast<uint16_t>(i);
    // The group with index kSwitchGroup is not offered in the list; it only supplies the name and
    // address of the switch target.
    const bool switchGroup = i == kSwitchGroup;
    TServerGroup* group = nullptr;
    if (switchGroup) {
      list.HasSwitchTarget = true;
      list.SwitchName = parsed.Name;
    } else {
      list.Groups.push_back(TServerGroup{i, n, parsed.Name, parsed.Coloured, parsed.Color, {}, {}});
      // The pointer stays valid through the inner loop because Groups grows only once per outer
      // round, before the pointer is taken.
      group = &list.Groups.back();
    }
    // The limit counts lines, not servers: empty lines and lines without an address use it up too.
    for (size_t k = at + 1; k < lines.size() && k <= at + kMaxGroupLines; ++k) {
      const std::string_view line = lines[k];
      if (StartsGroup(line)) break;
      if (line.empty()) continue;
      std::string name;
      std::string address;
      SplitServerLine(line, name, address);
      if (switchGroup) {
        // Each further non-empty line replaces the address, so the last one in the block counts.
        list.SwitchAddress = address;
        continue;
      }
      if (address.empty()) continue;
      const auto known = std::find(group->Names.begin(), group->Names.end(), name);
      const size_t x = static_cast<size_t>(known - group->Names.begin());
      // For a new name the search ends at the list's end, so x is the number of servers so far;
      // for a repeated name it is the first one's place. In group number 2 the third new name gets
      // 100 * 2 + 2 + 1 = 203, while a repeat of the first shares 201.
      const size_t slot = 100 * static_cast<size_t>(n) + x + 1;
      // A server without a slot is left out of the group as well, which keeps names and addresses
      // the same length.
      if (slot >= kServerNameSlots) continue;
      group->Names.push_back(name);
      group->Addresses.push_back(address);
      ServerNameTable[slot] = name;
    }
  }
  // Has to follow the last write to the table, since ServerKeyOfName looks only in the index.
  RebuildNameIndex();
  return list;
}

// Compares the full name including any colour tag, in the form ReadServerList stored it.
uint16_t ServerKeyOfName(const std::string& name, uint16_t fallback) {
  const auto& index = NameIndex();
  const auto it = index.find(name);
  return it == index.end() ? fallback : it->second;
}

// Cuts the name at the first valid colour tag and drops what follows. A '<' that starts no valid
// tag is passed over: "A<x>B<R>" shows as "A<x>B" in the colour for R.
TServerRow ServerRowOfName(const std::string& name) {
  for (size_t at = name.find('<'); at != std::string::npos; at = name.find('<', at + 1)) {
    uint16_t color = 0;
    if (at + 2 < name.size() && name[at + 2] == '>' && TagColor(name[at + 1], color)) {
      return TServerRow{name.substr(0, at), true, color};
    }
  }
  return TServerRow{name, false, 0};
}

// The first line whose key is exactly "TopLine" decides. A value that is no number or does not fit
// 32 bits counts as 0, as does a missing entry.
int32_t ReadTopLine(std::string_view saveText) {
  for (std::string_view line : SplitLines(saveText)) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.substr(0, equals) != kTopLineKey) continue;
    const int64_t value = DecimalOr(line.substr(equals + 1), 0);
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int32_t>(value);
  }
  return 0;
}

// Replaces the first TopLine entry, the one ReadTopLine reads, or appends one if there is none.
// Other lines keep their text and order, but every line end becomes CR LF.
std::string WithTopLine(std::string_view saveText, int32_t topLine) {
  const std::string entry = std::string(kTopLineKey) + "=" + std::to_string(topLine);
  std::string out;
  bool set = false;
  for (std::string_view line : SplitLines(saveText)) {
    const size_t equals = line.find('=');
    if (!set && equals != std::string_view::npos && line.substr(0, equals) == kTopLineKey) {
      out += entry;
      set = true;
    } else {
      out += line;
    }
    out += "\r\n";
  }
  if (!set) out += entry + "\r\n";
  return out;
}

TSe_SelectServer::TSe_SelectServer() {
  Name = "TSe_SelectServer";
  // The children's places below are screen pixels.
  SetUpLoginScreen(*this, kSelectServerOriginX, kSelectServerOriginY, 308, 340);
  GroupList = Create<TSe_SelectText>(*this);
  GroupList->SetBounds(269 - kSelectServerOriginX, 210 - kSelectServerOriginY, 120, 220);
  // A row of the group list is the place in list_.Groups, as ReadList adds the rows in that order.
  GroupList->OnSelect = [this](int32_t row) { SelectGroup(static_cast<uint8_t>(row)); };
  ServerList = Create<TSe_SelectText>(*this);
  ServerList->SetBounds(413 - kSelectServerOriginX, 210 - kSelectServerOriginY, 120, 220);
  ServerList->OnDblClick = [this](int32_t row) { ConnectToRow(row); };
  for (TSe_SelectText* list : {GroupList, ServerList}) {
    list->SetAllColors(kListTextColor);
    list->TextColor = kListTextColor;
    list->HighlightColor = kListHighlight;
    list->ShowSelection = true;
  }
  ScrollBar = Create<TSe_ScrollButton>(*this);
  ScrollBar->SetPosition(392 - kSelectServerOriginX, 229 - kSelectServerOriginY);
  ScrollBar->SetSize(11, 180);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 11, 20);
  ServerList->SetScrollBar(ScrollBar);
  struct TButtonPlace {
    const char* Picture;
    int32_t Tag, X, Y, W, H;
  };
  for (const TButtonPlace& b : {TButtonPlace{"btn_Leave_1", 1, 427, 442, 56, 20},
                                TButtonPlace{"Btn_Next", 2, 323, 442, 56, 20},
                                TButtonPlace{"Btn_ArrowUp_1", 3, 392, 210, 17, 17},
                                TButtonPlace{"Btn_ArrowDn_1", 4, 392, 411, 17, 17}}) {
    auto* button = MakePictureButton(*this, b.Picture, b.X - kSelectServerOriginX,
                                     b.Y - kSelectServerOriginY, b.W, b.H);
    button->Tag = b.Tag;
    // All four buttons share this handler; the tag alone tells ButtonClick which one was pressed.
    button->OnMouseUpTag = [this](int32_t tag) { ButtonClick(tag); };
  }
  // The frame round both lists: made last, so that it is drawn beneath every other child
  // (the first child is drawn on top) and its skin does not cover the lists.
  InnerPanel = Create<TSe_panel>(*this);
  // Relative to the form this is 15, 72 with a size of 280 by 236 pixels.
  InnerPanel->SetPicture(kInnerPanelPicture, kInnerPanel.Left - kSelectServerOriginX,
                         kInnerPanel.Top - kSelectServerOriginY,
                         kInnerPanel.Right - kInnerPanel.Left, kInnerPanel.Bottom - kInnerPanel.Top,
                         true, 0, 0, 50, 50);
  InnerPanel->SetBorders(8, 8, 8, 8);
  InnerPanel->HoverStates = false;
  SignalIcon = CachePicIndex("icon_ServerSignal");
  backdrop_.Load("Menu\\Skins\\White\\Form_ServerList_1.jpg");
}

// The registry frees the window; the global must not outlive it.
TSe_SelectServer::~TSe_SelectServer() {
  if (Se_SelectServer == this) Se_SelectServer = nullptr;
}

// An unset SwitchState hook counts as state 0, so not busy. While busy, Show does nothing and the
// connect sound is left out.
bool TSe_SelectServer::SwitchBusy() const {
  const uint8_t state = LoginNeighbours.SwitchState ? LoginNeighbours.SwitchState() : 0;
  return state == 1 || state == 2;
}

void TSe_SelectServer::PlayConnectSound() {
  if (!SwitchBusy()) PlaySound(kPressSoundFile);
}

void TSe_SelectServer::Show() {
  if (SwitchBusy()) return;
  TSe_Form::Show();
  // ConnectStatus, ConnectToRow and ConnectServer refuse to connect while this is 1, so it is
  // reset before a server can be picked.
  if (FCtrl) FCtrl->LoggedIn = 0;
  ReadList();
  RestoreTopLine();
}

void TSe_SelectServer::ReadList() {
  Addresses.clear();
  ServerList->Clear();
  GroupList->Clear();
  RowStates.clear();
  // No group is shown until SelectGroup runs, so ChosenServerName gives an empty text until then.
  ShownGroup = 0;
  std::string text;
  const platform::ResolvedPath file = platform::ResolvePath(kServerFile);
  // A missing or unreadable file lists nothing.
  if (!file.found() || !platform::ReadWholeFile(file.path, text)) text.clear();
  list_ = ReadServerList(text);
  if (list_.HasSwitchTarget) {
    if (LoginNeighbours.SetSwitchTargetName) LoginNeighbours.SetSwitchTargetName(list_.SwitchName);
    if (LoginNeighbours.SetSwitchTargetAddress) {
      LoginNeighbours.SetSwitchTargetAddress(list_.SwitchAddress);
    }
  }
  for (const TServerGroup& group : list_.Groups) {
    if (group.Coloured) {
      GroupList->AddColoredItem(group.Name, group.Color, "", "");
    } else {
      GroupList->AddColoredItem(group.Name, kListTextColor, "", "");
    }
  }
}

void TSe_SelectServer::RestoreTopLine() {
  const platform::ResolvedPath file = platform::ResolvePath(kSaveFile);
  std::string text;
  if (!file.found() || !platform::ReadWholeFile(file.path, text)) return;
  int64_t top = ReadTopLine(text);
  const int64_t rows = ServerList->GetCount();
  const int64_t shown = ServerList->VisibleRows;
  if (rows > shown) {
    // With 25 rows and 11 of them visible the top index is held between 0 and 14, so the list
    // never starts past its last full page.
    top = std::clamp<int64_t>(top, 0, rows - shown);
  } else {
    top = 0;
  }
  ServerList->SetTopIndex(static_cast<int32_t>(top));
}

void TSe_SelectServer::SaveTopLine() {
  const platform::ResolvedPath file =
      platform::ResolvePath(kSaveFile, platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) return;
  std::string text;
  // An existing file that cannot be read is left alone; going on with an empty text would replace
  // its other entries with TopLine only.
  if (file.found() && !platform::ReadWholeFile(file.path, text)) return;
  std::error_code ignored;
  std::filesystem::create_directories(file.path.parent_path(), ignored);
  // Saves the member TopLine, not the list's current position; ConnectToRow copies the position
  // there before it hides the window.
  platform::ReplaceFileAtomically(file.path, WithTopLine(text, TopLine));
}

void TSe_SelectServer::ClearStatus() {
  RowStates.clear();
}

void TSe_SelectServer::Hide() {
  TSe_Form::Hide();
  SaveTopLine();
  ClearStatus();
  // With both selections gone the Next button does nothing until a row is picked again.
  // RememberedGroup and RememberedServer are kept for Reconnect.
  GroupList->Selected = -1;
  ServerList->Selected = -1;
}

// Takes a row counted from 0, while ShownGroup and SetRowStatus count from 1. A row beyond the
// groups read still empties the server list and the addresses.
void TSe_SelectServer::SelectGroup(uint8_t Row) {
  RememberedGroup = Row;
  if (Row >= kMaxGroupIndex) return;
  const size_t k = static_cast<size_t>(Row) + 1;
  ServerList->Clear();
  Addresses.clear();
  const TServerGroup* group = k <= list_.Groups.size() ? &list_.Groups[k - 1] : nullptr;
  const size_t count = group ? group->Names.size() : 0;
  for (size_t i = 0; i < count; ++i) {
    const TServerRow row = ServerRowOfName(group->Names[i]);
    ServerList->AddColoredItem(row.Text, row.Coloured ? row.Color : kListTextColor, "", "");
    // Added in step with the list's rows, so that a row number also finds its address.
    Addresses.push_back(group->Addresses[i]);
  }
  RowStates.assign(count, 0);
  size_t offset = 0;
  // Counts the servers in all groups before this one: with groups of 4, 6 and 3 servers, row 2
  // gets offset 10. ServerKey is numbered across the groups in this way.
  for (size_t g = 0; g + 1 < k && g < list_.Groups.size(); ++g)
    offset += list_.Groups[g].Names.size();
  // One byte: past 255 servers it wraps.
  PlayerLogin().ServerPosition = static_cast<uint8_t>(offset);
  for (size_t i = 0; i < count && offset + i < kServerNumbers; ++i) {
    // A name missing from the index keeps the key already stored at its place.
    ServerKey[offset + i] = ServerKeyOfName(group->Names[i], ServerKey[offset + i]);
  }
  ShownGroup = static_cast<int32_t>(k);
  if (count > 0) {
    // One random server of the group is asked for the states; an empty group opens no channel.
    ConnectStatus(static_cast<int32_t>(platform::GetClock().Random(static_cast<uint32_t>(count))));
  }
  for (size_t r = 1; r <= count; ++r) {
    const size_t at = offset + r - 1;
    const uint16_t number = at < kServerNumbers ? ServerKey[at] : 0;
    // Starts each row with the state last held for its server number; a number outside the table
    // gives state 0.
    SetRowStatus(static_cast<int>(r), number < kServerNumbers ? ServerStatus[number] : 0);
  }
}

// Closes an open channel even when the row or the log-in state then prevents a new one. The wait
// between closing and reopening blocks the caller.
void TSe_SelectServer::ConnectStatus(int32_t Row) {
  if (!Form1) return;
  if (Form1->ClientSocket3.IsOpen()) {
    Form1->ClientSocket3.Close();
    platform::GetClock().Sleep(kStatusReopenWaitMs);
  }
  if ((FCtrl && FCtrl->LoggedIn != 0) || Row < 0 || static_cast<size_t>(Row) >= Addresses.size()) {
    return;
  }
  PlayConnectSound();
  OpenStatus(Addresses[static_cast<size_t>(Row)]);
}

// Uses Form1 without a check, so the caller must have made sure that it exists.
void TSe_SelectServer::OpenStatus(const std::string& address) {
  // An address that cannot be used is ignored: the rows keep their states.
  Form1->ClientSocket3.Open(address);
  SessionOpen = true;
}

void TSe_SelectServer::OpenGame(const std::string& address) {
  // The status channel only serves the list: it is closed before the game connection
  // opens, so that it does not stay open through the log-in and the game.
  if (Form1 && Form1->ClientSocket3.IsOpen()) Form1->ClientSocket3.Close();
  if (TTransport* transport = Form1 ? Form1->Transport() : nullptr) {
    transport->Open(address, TTransport::GamePort());
    SessionOpen = true;
    transport->RenewSedQueue();
  }
  if (FConnect) FConnect->SedMessage(0, 0, 0);
}

// Returns the name as read from the file, with any colour tag still in it. An unknown group or row
// gives an empty text.
std::string TSe_SelectServer::ChosenServerName() const {
  if (ShownGroup < 1 || static_cast<size_t>(ShownGroup) > list_.Groups.size()) return {};
  const std::vector<std::string>& names = list_.Groups[static_cast<size_t>(ShownGroup) - 1].Names;
  return RememberedServer < names.size() ? names[RememberedServer] : std::string();
}

void TSe_SelectServer::ConnectToRow(int32_t Row) {
  TPlayerLogin& player = PlayerLogin();
  // Builds on the group's offset left there by SelectGroup: offset 10 and row 2 give 12. The sum
  // is kept to one byte.
  player.ServerPosition = static_cast<uint8_t>(player.ServerPosition + Row);
  RememberedServer = static_cast<uint8_t>(Row);
  if ((FCtrl && FCtrl->LoggedIn == 1) || Row < 0 || static_cast<size_t>(Row) >= Addresses.size()) {
    return;
  }
  PlayConnectSound();
  // Must come before Hide, which writes TopLine to the save file.
  TopLine = ServerList->TopIndex;
  OpenGame(Addresses[static_cast<size_t>(Row)]);
  Hide();
}

// Unset hooks give empty texts. The fields are filled before Login is called, as the login request
// is built from them.
void TSe_SelectServer::LoginWithSavedAccount() {
  if (!Se_IDPassored) return;
  Se_IDPassored->SetCredentials(
      LoginNeighbours.SavedAccount ? LoginNeighbours.SavedAccount() : std::string(),
      LoginNeighbours.SavedPassword ? LoginNeighbours.SavedPassword() : std::string());
  Se_IDPassored->Login();
}

// Connects to an address given directly, so neither the lists nor the remembered server change.
// The game connection comes first, then the status channel, and the log-in last.
void TSe_SelectServer::ConnectServer(const std::string& Address) {
  if (Address.empty() || (FCtrl && FCtrl->LoggedIn == 1)) return;
  OpenGame(Address);
  Hide();
  if (!Form1) return;
  if (Form1->ClientSocket3.IsOpen()) {
    Form1->ClientSocket3.Close();
    platform::GetClock().Sleep(kStatusReopenWaitMs);
  }
  if (FCtrl && FCtrl->LoggedIn != 0) return;
  OpenStatus(Address);
  LoginWithSavedAccount();
}

// SelectGroup must run first: it refills Addresses and resets ServerPosition, and ConnectToRow
// relies on both. The groups are those of the last ReadList.
void TSe_SelectServer::Reconnect() {
  SelectGroup(RememberedGroup);
  ConnectToRow(RememberedServer);
  LoginWithSavedAccount();
}

// Rows count from 1. A row outside the shown group is ignored, and an unknown state becomes 0,
// which keeps Render within its texts.
void TSe_SelectServer::SetRowStatus(int Row, uint8_t State) {
  if (Row < 1 || static_cast<size_t>(Row) > RowStates.size()) return;
  RowStates[static_cast<size_t>(Row) - 1] = State < kStates ? State : 0;
}

void TSe_SelectServer::ButtonClick(int32_t ButtonTag) {
  switch (ButtonTag) {
    case 1:
      if (Form1) {
        Form1->CloseConfirmed = 1;
        Form1->Close();
      }
      break;
    case 2:
      // Selected is -1 while no row is chosen.
      if (ServerList->Selected >= 0) ConnectToRow(ServerList->Selected);
      break;
    case 3:
      ServerList->LineUp();
      break;
    case 4:
      ServerList->LineDown();
      break;
    default:
      break;
  }
}

void TSe_SelectServer::Draw() {
  if (UIDisplay.CanDraw) backdrop_.Draw(kSelectServerOriginX, kSelectServerOriginY);
}

void TSe_SelectServer::Render(TSe_HInputDevice& Input) {
  // The form and its lists are drawn first, so the signal icons end up on top of them.
  TSe_Form::Render(Input);
  if (!Visible || SignalIcon < 0) return;
  for (int32_t b = 0; b < ServerList->VisibleRows; ++b) {
    const int64_t at = int64_t{ServerList->TopIndex} + b;
    // Visible lines below the last server get no icon.
    if (at < 0 || static_cast<size_t>(at) >= RowStates.size()) continue;
    const uint8_t state = RowStates[static_cast<size_t>(at)];
    // Rows are 20 pixels apart, so the fourth visible one (b = 3) has its icon at y = 268,
    // whichever server is scrolled there.
    const int32_t y = kSignalY + 20 * b;
    // The picture holds the states one below the other, 18 pixels each: state 2 is cut from y 36
    // to 54.
    DrawPicPiece(SignalIcon, TRect{0, state * kSignalSize, kSignalSize, (state + 1) * kSignalSize},
                 kSignalX, y);
    const TRect icon = Bounds(kSignalX, y, kSignalSize, kSignalSize);
    if (icon.Left <= Input.MouseX && Input.MouseX < icon.Right && icon.Top <= Input.MouseY &&
        Input.MouseY < icon.Bottom) {
      DrawTextBox(kSignalX + kTipOffset, y, kStateTexts[state], kTipChars, kTipLineHeight,
                  kTipTextColor, kTipFillColor, kTipBorderColor);
    }
  }
}
