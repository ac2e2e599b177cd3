/*
 * Keeps the blacklist window and its copy of the server's list. Entries holds the records in slots
 * 1 to Count, and RefreshList makes from them the zero-based Rows that Draw shows and MouseUp
 * selects from. Adding or removing only stores a pending id and name and sends a request; the list
 * changes when RevBlackList gets the answer. One request runs at a time, because a confirmation is
 * applied to the pending values.
 */
#include "social/HL_BlackNameList.h"

#include <algorithm>

#include "characters/DZ_WHumManage.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/ChatText.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "social/FriendMessages.h"
#include "sound/SoundManage.h"
#include "support/AccountKinds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/ui_display.h"

THL_BlackNameListForm* BlackNameListForm = nullptr;

namespace {

constexpr int32_t kBlackAddedMs = 2400;
// Draw and MouseUp share these offsets, so a changed value moves the text and its click area
// together. Nine rows of 26 take 234 pixels from 90 down to 324, which leaves the delete button at
// 348 free.
constexpr int32_t kBlackListLeft = 26;
constexpr int32_t kBlackListTop = 90;
constexpr int32_t kBlackListWidth = 190;
constexpr int32_t kBlackRowHeight = 26;
constexpr int kBlackShownRows = 9;

// Staff kinds that never stay on the list.
bool BlackStaffKind(int32_t id) {
  const uint8_t kind = AccountKindOfId(id);
  return (kind >= 2 && kind <= 4) || IsGameMasterKind(kind);
}

// Stored names have at most 14 bytes, the same limit as the name editor. RemoveConfirmed has to
// cut its name in the same way before comparing.
std::string BlackCutName(std::string_view name) {
  return std::string(CutBig5(name, 14));
}

}  // namespace

// Returns false when a record is cut, though out may then hold the records before it, so a caller
// must not use it. Empty input is a valid empty list: the cursor starts past the end.
bool ParseBlacklist(std::string_view bytes, std::vector<TBlacklistEntry>& out) {
  out.clear();
  TMessageView m(bytes);
  while (m.cursor() <= bytes.size()) {
    const int32_t id = m.ReadLong();
    const std::string_view name = m.ReadString();
    if (m.IsShort()) return false;
    // A game master's id ends the list instead of being passed over: records behind it are not
    // read and the result is still true.
    if (IsGameMasterKind(AccountKindOfId(id))) break;
    // Records beyond the capacity are dropped but still read, so a cut among them makes the whole
    // parse fail.
    if (static_cast<int>(out.size()) < kBlacklistEntries) out.push_back({id, BlackCutName(name)});
  }
  return true;
}

THL_BlackNameListForm::THL_BlackNameListForm() {
  PlaySound = [](const std::string& file) { PlaySoundFile(file); };
  Name = "THL_BlackNameListForm";
  ResetPending();
  // The window's picture is a file of its own beside the white skin's folder.
  if (CachePicDB) CachePicDB->LoadBmpFile("Menu\\Skins\\white", "form_BlackNameList", true, 0);
  SetPicture("form_BlackNameList", 500, 30, 264, 415, true, 0, 0, 264, 415);
  SetVisible(false);
  SetHint("黑名單"_b5);
  NameEdit = TSe_GrBasic::Create<TSe_Editor>(*this);
  ScrollBar = Create<TSe_ScrollButton>(*this);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 0, 0);
  ScrollBar->SetPicture("Rail_H5", 217, 105, 17, 245, false, 0, 0, 0, 0);
  ScrollBar->SetRange(0, kBlackShownRows);
  // The top row is held so that the last page stays full: with 12 names it can be at most 12 - 9 =
  // 3, and with nine or fewer it stays 0.
  ScrollBar->OnChange = [this] {
    TopRow = std::clamp(static_cast<int>(ScrollBar->Position), 0,
                        std::max(0, static_cast<int>(Rows.size()) - kBlackShownRows));
  };
  NameEdit->SetPosition(99, 59);
  NameEdit->Width = 86;
  NameEdit->Height = 20;
  NameEdit->SetMaxLength(14);
  MakePictureButton(*this, "Btn_OK_2", 197, 59, 39, 20, [this] { AddClick(); });
  MakePictureButton(*this, "Btn_Delete_1", 111, 348, 43, 20, [this] { RemoveClick(); });
  MakePictureButton(
      *this, "Btn_Close_s_1", 215, 24, 18, 18, [this] { Hide(); }, "[ESC]");
  MakePictureButton(
      *this, "btn_Close_1", 105, 380, 56, 20, [this] { Hide(); }, "[ESC]");
}

// This empties the list itself as well as the pending request, so it is not a way to cancel a
// request.
void THL_BlackNameListForm::ResetPending() {
  PendingId = 0;
  PendingName.clear();
  FreeAll();
  PendingRow = -1;
}

// Rows is not touched, so the window shows the old names until RefreshList runs.
void THL_BlackNameListForm::FreeAll() {
  Entries.fill(TBlacklistEntry{});
  Count = 0;
}

void THL_BlackNameListForm::ToggleShow() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

// PendingId and PendingName must be set before this call, because the message builder reads them
// from the window. Variant is nonzero only during the sending.
void THL_BlackNameListForm::Send(uint8_t variant) {
  Variant = variant;
  if (FConnect) FConnect->SedMessage(kFriendMajor, kBlacklistRequest, variant);
  Variant = 0;
}

void THL_BlackNameListForm::AddClick() {
  // A second request would overwrite the pending values that the first one's answer still needs.
  if (Pending() || !NameEdit) return;
  const std::string t = NameEdit->Text;
  if (t.empty()) {
    SystemNotice("請先輸入玩家名稱"_b5, notice::kBriefMs);
    return;
  }
  if (static_cast<int>(Rows.size()) + 1 > kBlacklistEntries) {
    SystemNotice("您的黑名單已滿"_b5, notice::kBriefMs);
    return;
  }
  // The typed text is compared with the stored names exactly, before the world list is searched.
  for (int k = 1; k <= Count; ++k) {
    if (Entries[static_cast<size_t>(k)].Name == t) {
      SystemNotice("該玩家已紀錄於清單中，無法新增"_b5, notice::kQuickMs);
      return;
    }
  }
  const bool cross = CrossServerMode();
  // The player has to be in the world player list, since the request needs an id and only a name
  // was typed. Index 0 means not found.
  const int w = WHumManage ? WHumManage->IndexOfName(t, cross) : 0;
  if (w != 0) {
    const TWorldPlayer& found = *WHumManage->WorldPlayers[static_cast<size_t>(w)];
    if (IsGameMasterKind(AccountKindOfId(found.Id))) {
      SystemNotice("禁止將GM列入黑名單"_b5, notice::kQuickMs);
      return;
    }
    PendingId = found.Id;
    // Across servers the name carries its server number: player Abc of server 3 becomes "3-Abc",
    // and that form is sent and stored.
    PendingName = cross ? std::to_string(found.ServerNo) + "-" + found.Name : found.Name;
  } else {
    PendingId = 0;
    PendingName.clear();
  }
  if (PendingId != 0 && !PendingName.empty()) {
    Send(1);
    NameEdit->SetText({});
    return;
  }
  SystemNotice("找不到該玩家，無法新增"_b5, notice::kBriefMs);
  PendingId = 0;
  PendingName.clear();
}

void THL_BlackNameListForm::RemoveClick() {
  if (Pending()) return;
  if (Selected < 0 || Selected >= static_cast<int>(Rows.size())) {
    SystemNotice("請先選擇欲刪除的玩家名稱"_b5, notice::kBriefMs);
    return;
  }
  const int s = Selected;
  // Rows count from 0 and entries from 1, so row 0 is entry 1. This holds as long as RefreshList
  // has skipped no entry before the selected one.
  PendingRow = s + 1;
  if (s < kBlacklistEntries) {
    PendingId = Entries[static_cast<size_t>(s + 1)].Id;
    PendingName = Entries[static_cast<size_t>(s + 1)].Name;
    if (PendingId != 0 && !PendingName.empty()) Send(2);
  }
  Selected = -1;
}

// Results 0 and 3 bring a complete list that replaces the old one; 1 and 2 only confirm the
// pending add or remove.
void THL_BlackNameListForm::RevBlackList(uint8_t result, std::string_view rest) {
  switch (result) {
    case 0:
      SystemNotice("操作失敗"_b5, notice::kBriefMs);
      ParseList(rest);
      break;
    case 1:
      AddConfirmed(PendingId, PendingName);
      RefreshList();
      break;
    case 2:
      RemoveConfirmed(PendingId, PendingName);
      RefreshList();
      break;
    case 3:
      ParseList(rest);
      break;
    default:
      break;
  }
  // The pending values are cleared after the switch because the confirmations read them. This
  // happens for unknown results too, so that the next request can start.
  PendingId = 0;
  PendingName.clear();
  PendingRow = -1;
}

void THL_BlackNameListForm::RevRefused(uint8_t code) {
  if (code >= 1 && code <= 9) SystemNotice("您已被該玩家列為拒絕往來戶"_b5, notice::kPlainMs);
}

void THL_BlackNameListForm::ParseList(std::string_view rest) {
  // The old list goes first, so bytes that do not parse leave an empty list and not a mixture.
  FreeAll();
  std::vector<TBlacklistEntry> entries;
  if (ParseBlacklist(rest, entries)) {
    for (TBlacklistEntry& e : entries) Entries[static_cast<size_t>(++Count)] = std::move(e);
  }
  RefreshList();
}

void THL_BlackNameListForm::AddConfirmed(int32_t id, const std::string& name) {
  if (id == 0 || name.empty() || BlackStaffKind(id)) return;
  // The used entries are closed up before the capacity test, so a free slot in the middle counts
  // as room for the new one.
  std::vector<TBlacklistEntry> kept;
  for (int k = 1; k <= kBlacklistEntries; ++k)
    if (!Entries[static_cast<size_t>(k)].Free()) kept.push_back(Entries[static_cast<size_t>(k)]);
  FreeAll();
  for (TBlacklistEntry& e : kept) Entries[static_cast<size_t>(++Count)] = std::move(e);
  if (Count >= kBlacklistEntries) return;
  Entries[static_cast<size_t>(++Count)] = {id, BlackCutName(name)};
  if (PlaySound) PlaySound("sound\\wav0155.wav");
  SystemNotice("已新增玩家 ["_b5 + name + "] 至黑名單中"_b5, kBlackAddedMs);
}

void THL_BlackNameListForm::RemoveConfirmed(int32_t id, const std::string& name) {
  if (id == 0 || name.empty()) return;
  std::vector<TBlacklistEntry> kept;
  const std::string cut = BlackCutName(name);
  for (int k = 1; k <= kBlacklistEntries; ++k) {
    const TBlacklistEntry& e = Entries[static_cast<size_t>(k)];
    // Besides the named player, this pass drops free slots and staff accounts, and the rest moves
    // up without gaps.
    if (e.Free() || (e.Id == id && e.Name == cut) || BlackStaffKind(e.Id)) continue;
    kept.push_back(e);
  }
  FreeAll();
  for (TBlacklistEntry& e : kept) Entries[static_cast<size_t>(++Count)] = std::move(e);
  SystemNotice("已將玩家 ["_b5 + name + "] 至黑名單中移除"_b5, kBlackAddedMs);
}

// Id and name must both match exactly; id 0 or an empty name is never listed. Entries added across
// servers have the server number in their name, so the caller's name needs it too.
bool THL_BlackNameListForm::IsBlacklisted(int32_t id, std::string_view name) const {
  if (id == 0 || name.empty()) return false;
  for (int k = 1; k <= Count; ++k) {
    const TBlacklistEntry& e = Entries[static_cast<size_t>(k)];
    if (e.Id == id && e.Name == name) return true;
  }
  return false;
}

void THL_BlackNameListForm::RefreshList() {
  Rows.clear();
  for (int k = 1; k <= Count; ++k) {
    const TBlacklistEntry& e = Entries[static_cast<size_t>(k)];
    if (e.Id != 0 && !e.Name.empty()) Rows.push_back(e.Name);
  }
  // The selection is kept by position, not by name, and is dropped only when it falls behind the
  // end.
  if (Selected >= static_cast<int>(Rows.size())) Selected = -1;
}

void THL_BlackNameListForm::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  // Messages can change Rows between frames, so range and top row are set again for each drawing.
  // If 12 names shrink to 10 while TopRow is 3, it becomes 1.
  ScrollBar->SetRange(static_cast<int32_t>(Rows.size()), kBlackShownRows);
  TopRow = std::clamp(TopRow, 0, std::max(0, static_cast<int>(Rows.size()) - kBlackShownRows));
  for (int k = 0; k < kBlackShownRows && TopRow + k < static_cast<int>(Rows.size()); ++k) {
    TTextStyle row = style;
    if (TopRow + k == Selected) row.Foreground = 0xFFE0;
    DrawText(target, at.X + kBlackListLeft + 4, at.Y + kBlackListTop + 4 + kBlackRowHeight * k,
             Rows[static_cast<size_t>(TopRow + k)], row);
  }
}

void THL_BlackNameListForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Form::MouseUp(Shift, X, Y);
  const int32_t x = X - Left - kBlackListLeft;
  const int32_t y = Y - Top - kBlackListTop;
  // Negative y must be refused before the division, because -5 / 26 is 0 and would select the
  // first row. A y of 60 gives row 2, which with TopRow 3 selects Rows[5]; a click below the last
  // name keeps the selection.
  if (x < 0 || x >= kBlackListWidth || y < 0) return;
  const int row = y / kBlackRowHeight;
  if (row < kBlackShownRows && TopRow + row < static_cast<int>(Rows.size()))
    Selected = TopRow + row;
}
