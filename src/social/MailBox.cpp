/*
 * Holds a player's received and sent mail, shows it page by page and keeps it on disk in files of
 * fixed-size records. Loaded, arrived and imported mails all go through AddMail, which fills in
 * the sender, drops duplicates and keeps the newest first; DeleteMail is its counterpart. Tab,
 * Page and Selected are shared by the drawing, the mouse handling and the deletion, and Selected
 * is a 1-based position in the list of the shown tab, 0 for none. LoadFiles has to come first,
 * because saving and importing do nothing until it has set the owner. Changes only raise Changed,
 * and hiding the window then writes both files.
 */
#include "social/MailBox.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "platform/files.h"
#include "social/AC_ICQList.h"
#include "social/HL_BlackNameList.h"
#include "social/MailBoxNeighbours.h"
#include "social/MailForms.h"
#include "social/Marriage.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TMailSaveBoxForm* MailBox = nullptr;
// The hooks start out empty and may be filled after the box is built, so each one is tested at the
// moment of its call.
TMailBoxNeighbours MailBoxNeighbours;

namespace {

constexpr int32_t kBoxWidth = 602;
constexpr int32_t kBoxHeight = 391;
constexpr char kReceivedFile[] = "MailData.dat";
constexpr char kSentFile[] = "BKMailData.dat";
// The rows: the first's top left on the window, their size and the shades of the row under
// the mouse and of the selected one.
constexpr int32_t kMailRowLeft = 19, kMailRowTop = 95, kMailRowWidth = 563, kMailRowHeight = 20;
constexpr uint32_t kMailRowShade = 0xFEFA9E;
constexpr uint8_t kMailHoverAlpha = 50, kMailSelectedAlpha = 80;

// Compares the extension in lower case, so "A.DAT" counts as well. The cast to unsigned char is
// needed because std::tolower is undefined for negative values, which bytes above 127 can give.
bool IsDatFile(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".dat";
}

// Mails from a log of this name are imported as unread, those from the others as read.
bool IsUnreadLog(const std::filesystem::path& file) {
  std::string name = file.filename().string();
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "unreadmsg.dat";
}

// One record taken from an old log, with its sort key.
struct TImported {
  // Time text, log tag and running number; ImportLogs sorts by this string alone.
  std::string Key;
  TMailRecord Mail;
};

}  // namespace

// Deletes the .dat files directly inside the folder, then the folder itself. Other files are left
// alone, and the last remove then fails and the folder stays.
void RemoveDatFolder(const std::string& relative) {
  const platform::ResolvedPath p = platform::ResolvePath(relative, platform::PathAccess::kWrite);
  if (!p.found()) return;
  std::error_code ec;
  // symlink_status does not follow links, so a link that points to a directory is not taken for
  // one and nothing behind it is deleted.
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(p.path, ec))) return;
  // The names are gathered first, since deleting while the iterator runs leaves it unspecified
  // whether it still sees the changed entries.
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(p.path, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (IsDatFile(it->path())) files.push_back(it->path());
  }
  for (const auto& file : files) std::filesystem::remove(file, ec);
  std::filesystem::remove(p.path, ec);
}

// Turns a 1-based list position into its record: List gives the slot number, Slots the mail. Any
// position or slot out of range gives null, so callers can pass an unchecked position and test the
// result.
const TMailRecord* TMailSaveBoxForm::TStore::At(int p) const {
  if (p < 1 || p > Count()) return nullptr;
  const int slot = List[static_cast<size_t>(p - 1)];
  if (slot < 1 || slot > kSlots) return nullptr;
  return &Slots[static_cast<size_t>(slot)];
}

TMailRecord* TMailSaveBoxForm::TStore::At(int p) {
  // as_const picks the const overload; without it this function would call itself for ever.
  // Casting the const away is sound because the store here is not const.
  return const_cast<TMailRecord*>(std::as_const(*this).At(p));
}

TMailSaveBoxForm::TMailSaveBoxForm() {
  Name = "TMailSaveBoxForm";
  // Centres the window on an 800 by 600 screen: (800 - 602) / 2 = 99 and (600 - 391) / 2 = 104.
  SetPicture("Form_MailBox_1", (800 - kBoxWidth) / 2, (600 - kBoxHeight) / 2, kBoxWidth, kBoxHeight,
             true, 0, 0, kBoxWidth, kBoxHeight);
  SetVisible(false);
  // The spouse's name is the couple card's.
  SpouseName = [] { return MarryCard ? MarryCard->Spouse.Name : std::string(); };
  MakePictureButton(*this, "Btn_Close_S_1", 554, 25, 18, 18, [this] { Hide(); });
  MakePictureButton(
      *this, "Btn_Close_1", 365, 350, 56, 20, [this] { Hide(); }, "[ESC]");
  // An empty name, id 0 and an empty text open the writer blank; OpenStoredMail uses the same hook
  // to reopen a sent mail with its contents.
  MakePictureButton(*this, "Btn_sendMail_2", 185, 350, 56, 20, [] {
    if (MailBoxNeighbours.OpenHomeWriter) MailBoxNeighbours.OpenHomeWriter({}, 0, {});
  });
  MakePictureButton(*this, "Btn_deleteMail_1", 275, 350, 56, 20, [this] { DeleteClick(); });
  MakePictureButton(*this, "Btn_PrePage_1", 185, 320, 56, 20, [this] { PrevPageClick(); });
  MakePictureButton(*this, "Btn_NextPage_1", 365, 320, 56, 20, [this] { NextPageClick(); });
  tabs_[0] = MakePictureButton(*this, "Btn_MailBoxTab_1", 15, 48, 64, 21, [this] { SelectTab(0); });
  ChatLine = [](const std::string& line) {
    if (TalkMsgForm) TalkMsgForm->AddTalkMsg(0, line, 0, 255);
  };
  tabs_[1] = MakePictureButton(*this, "Btn_MailBoxTab_2", 79, 48, 64, 21, [this] { SelectTab(1); });
  TitlePicture = CachePicIndex("Icon_MailBoxTitleMash_1");
  // Stays last, since it ends in SelectTab, which can press the first tab's button only once both
  // buttons exist.
  ClearAll();
}

// Empties both stores in memory only. Changed goes false, so changes not yet saved are dropped and
// the next Hide does not write the empty stores over the files. The owner is kept.
void TMailSaveBoxForm::ClearAll() {
  Tab = 0;
  Page = 1;
  Selected = 0;
  for (TStore* store : {&Received, &Sent}) {
    store->Slots.fill({});
    store->List.clear();
    store->Used.fill(false);
  }
  UnreadCount = 0;
  PressedRow = 0;
  Changed = false;
  SelectTab(0);
}

// Adds the mails of both files to what the stores already hold; it does not empty them first. A
// file that is missing or can't be read is skipped. The records pass through AddMail, so the order
// in the file does not matter and repeats are dropped.
void TMailSaveBoxForm::LoadFiles(const TMailOwner& owner) {
  owner_ = owner;
  const std::string folder = MailBoxFolder(owner.Server, owner.ServerFlag, owner.PlayerId);
  for (const bool received : {true, false}) {
    const platform::ResolvedPath file =
        platform::ResolvePath(folder + "\\" + (received ? kReceivedFile : kSentFile));
    if (!file.found()) continue;
    std::string bytes;
    if (!platform::ReadWholeFile(file.path, bytes)) continue;
    const std::string_view all(bytes);
    // Only whole records are read; a shorter remainder at the end of the file is ignored.
    for (size_t at = 0; at + kMailRecordSize <= all.size(); at += kMailRecordSize) {
      TMailRecord r = ReadMailRecord(all.substr(at, kMailRecordSize));
      if (received)
        AddReceivedMail(std::move(r), true);
      else
        AddSentMail(std::move(r), true);
    }
  }
}

bool TMailSaveBoxForm::SaveStore(const TStore& store, const std::string& file) {
  const platform::ResolvedPath p = platform::ResolvePath(file, platform::PathAccess::kWrite);
  // Only a refused path stops here. A file that doesn't exist yet goes on, since its path is still
  // needed to create it.
  if (p.status == platform::PathStatus::kRefused) return false;
  std::error_code ec;
  // An empty store is kept as no file at all: the old file is removed, and having none to remove
  // counts as success.
  if (store.Count() == 0) {
    if (p.found()) std::filesystem::remove(p.path, ec);
    return !ec;
  }
  std::filesystem::create_directories(p.path.parent_path(), ec);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(store.Count()) * kMailRecordSize);
  // Written in list order, newest first, and not in slot order.
  for (int pos = 1; pos <= store.Count(); ++pos) {
    if (const TMailRecord* r = store.At(pos)) bytes += WriteMailRecord(*r);
  }
  return platform::ReplaceFileAtomically(p.path, bytes);
}

bool TMailSaveBoxForm::SaveFiles() {
  // Without an owner there is no folder to write to, so this reports success and leaves Changed as
  // it is.
  if (!owner_) return true;
  const std::string folder = MailBoxFolder(owner_->Server, owner_->ServerFlag, owner_->PlayerId);
  // If the received mails fail to save, the sent ones are not tried. Changed then stays true, so
  // the next Hide tries both again.
  const bool ok = SaveStore(Received, folder + "\\" + kReceivedFile) &&
                  SaveStore(Sent, folder + "\\" + kSentFile);
  if (!ok) {
    SystemNotice("無法儲存檔案"_b5, notice::kBriefMs);
    return false;
  }
  Changed = false;
  return true;
}

// Builds an unread record from a mail that has just come in. Returns false when the sender is
// blacklisted or when AddMail does not store it.
bool TMailSaveBoxForm::AddArrivedMail(int32_t id, const std::string& name, uint8_t kind,
                                      platform::TDateTime time, const std::string& text) {
  TMailRecord r;
  r.Kind = kind;
  r.Read = 0;
  // Both service ids are stored as one, while the name lookup and the blacklist test below still
  // use the id as it came.
  r.Id = id == kServiceContactAltId ? kServiceContactId : id;
  if (!name.empty()) {
    r.Name = MailCut(name, kMailNameBytes);
  } else if (WHumManage) {
    if (const TWorldPlayer* entry = WHumManage->FindById(id))
      r.Name = MailCut(entry->Name, kMailNameBytes);
  }
  if (BlackNameListForm && BlackNameListForm->IsBlacklisted(id, r.Name)) return false;
  r.Text = MailCut(text, kMailTextBytes);
  r.Time = time;
  return AddReceivedMail(std::move(r), false);
}

bool TMailSaveBoxForm::AddReceivedMail(TMailRecord r, bool fromFile) {
  return AddMail(Received, std::move(r), fromFile, true);
}

bool TMailSaveBoxForm::AddSentMail(TMailRecord r, bool fromFile) {
  return AddMail(Sent, std::move(r), fromFile, false);
}

// Stores a record under the rules of both boxes. Returns false for a duplicate or when no slot is
// free. fromFile only keeps the insertion from raising Changed; a full store that drops its oldest
// mail raises it even while loading.
bool TMailSaveBoxForm::AddMail(TStore& store, TMailRecord r, bool fromFile, bool received) {
  r.Name = MailCut(r.Name, kMailNameBytes);
  r.Text = MailCut(r.Text, kMailTextBytes);
  if (IsServiceContact(r.Id)) {
    r.Name = "GM中心"_b5;
    r.Kind = kMailSystem;
  }
  const int32_t spouse = g_Player ? g_Player->SpouseId : 0;
  if (spouse != 0 && spouse == r.Id) {
    const std::string spouseName = SpouseName ? SpouseName() : std::string();
    // A received mail keeps its own name while the spouse's name is unknown. A sent one takes even
    // the empty name, which sends it on to the lookups below.
    if (!received || !spouseName.empty()) r.Name = MailCut(spouseName, kMailNameBytes);
    r.Kind = kMailSpouse;
  }
  // Looks the id up among the organisation members, then among the friends; a friend's name
  // replaces a member's when both match. Both lists are used from index 1, and 0 from
  // FindFriendById means not found.
  if (r.Name.empty()) {
    if (CY_OrganManage) {
      const TCY_OrganManage& o = *CY_OrganManage;
      const int most =
          std::clamp(o.OrgMemberCount, 0, static_cast<int>(o.OrgMemberList.size()) - 1);
      for (int k = 1; k <= most; ++k) {
        const TOrgMemberRec& m = o.OrgMemberList[static_cast<size_t>(k)];
        if (m.PlayerId == r.Id && r.Id != 0) {
          r.Name = MailCut(m.Name, kMailNameBytes);
          break;
        }
      }
    }
    if (FriendsWindow) {
      const TFriendTable& t = FriendsWindow->Friends;
      if (const int k = t.FindFriendById(r.Id); k != 0)
        r.Name = MailCut(t.FriendList[static_cast<size_t>(k)].Name, kMailNameBytes);
    }
  }
  // Sent mails count as read, so they never enter UnreadCount.
  if (!received) r.Read = 1;

  // Finds the place that keeps the newest first. With times 30, 20 and 10, a new 20 passes only
  // the 30 and gets insert = 2, ahead of the older entry of equal time.
  int insert = 1;
  for (int p = 1; p <= store.Count(); ++p) {
    const TMailRecord* m = store.At(p);
    if (!m) continue;
    // Tested before anything is changed, so a duplicate doesn't push the oldest mail out of a full
    // store.
    if (m->SameMail(r)) return false;
    if (m->Time > r.Time) insert = p + 1;
  }
  // The last position is the oldest mail; it makes room without a notice.
  if (store.Count() >= kKeep) DeleteMail(store, store.Count(), false, received);
  int slot = 0;
  // Takes the lowest free slot. Records stay in their slots and only the slot numbers in List move
  // when the order changes.
  for (int s = 1; s <= kSlots; ++s) {
    if (!store.Used[static_cast<size_t>(s)]) {
      slot = s;
      break;
    }
  }
  if (slot == 0) return false;
  const bool unread = received && r.Read == 0;
  store.Slots[static_cast<size_t>(slot)] = std::move(r);
  store.Used[static_cast<size_t>(slot)] = true;
  // insert was found before the oldest mail was dropped and may now lie one too far. In a store of
  // kKeep mails, one older than all gets kKeep + 1, but with kKeep - 1 left the last valid place
  // is kKeep.
  insert = std::min(insert, store.Count() + 1);
  store.List.insert(store.List.begin() + (insert - 1), slot);
  if (unread) ++UnreadCount;
  if (received) SetMessageBlink();
  // The selection keeps naming the same mail: it moves down only when the new mail came
  // before it.
  if (Tab == (received ? 0 : 1) && Selected != 0 && insert <= Selected) ++Selected;
  if (store.Count() > kWarnAbove && ChatLine)
    ChatLine("信箱使用量已超過90%，當達到上限時將自動進行舊信件刪除，敬請注意"_b5);
  if (!fromFile) Changed = true;
  return true;
}

void TMailSaveBoxForm::SetMessageBlink() {
  if (!Se_InputBar) return;
  if (UnreadCount != 0)
    Se_InputBar->StartMsgBlink();
  else
    Se_InputBar->StopMsgBlink();
}

bool TMailSaveBoxForm::DeleteReceivedMail(int p, bool notify) {
  return DeleteMail(Received, p, notify, true);
}

bool TMailSaveBoxForm::DeleteSentMail(int p, bool notify) {
  return DeleteMail(Sent, p, notify, false);
}

// Removes the mail at position p and closes the gap in the list. An empty store gives a notice
// even when notify is false; a position out of range just returns false.
bool TMailSaveBoxForm::DeleteMail(TStore& store, int p, bool notify, bool received) {
  if (store.Count() == 0) {
    SystemNotice("信箱中沒有信件"_b5, notice::kPlainMs);
    return false;
  }
  TMailRecord* m = store.At(p);
  if (!m) return false;
  // Has to come before the record is reset, which would lose its read mark; likewise the slot is
  // freed before its entry leaves List.
  if (received && m->Read == 0) UnreadCount = std::max(0, UnreadCount - 1);
  *m = TMailRecord{};
  store.Used[static_cast<size_t>(store.List[static_cast<size_t>(p - 1)])] = false;
  store.List.erase(store.List.begin() + (p - 1));
  // Keeps the selection on its mail: with 5 selected, deleting 2 makes it 4. When the selected
  // mail itself goes, the number stays and names the mail that moved up, which DeleteClick then
  // opens.
  if (p < Selected) --Selected;
  // Rounds up: kRows + 1 mails need 2 pages and kRows need 1, so deleting the only mail of the
  // last page steps back a page. An empty store gives 0, which the next test lifts to 1.
  const int pages = (store.Count() + kRows - 1) / kRows;
  Page = std::min(Page, pages);
  if (Page < 1) Page = 1;
  if (notify) {
    SystemNotice("信件刪除成功"_b5, notice::kPlainMs);
    if (store.Count() == 0) SystemNotice("信箱已清空了"_b5, notice::kPlainMs);
  }
  Changed = true;
  return true;
}

void TMailSaveBoxForm::HideReaders() {
  if (FriendMailReader) FriendMailReader->Hide();
  if (OrgMailReader) OrgMailReader->Hide();
  if (MailBoxNeighbours.HideHomeWindows) MailBoxNeighbours.HideHomeWindows();
}

// Opens the mail at p, or closes it if it is already open. The open windows are compared with
// Selected and not with p, so callers set Selected = p first, as RowClick and DeleteClick do.
void TMailSaveBoxForm::OpenStoredMail(int p) {
  if (Tab == 1) {
    const TMailRecord* m = Sent.At(p);
    if (!m) return;
    Selected = p;
    if (MailBoxNeighbours.OpenHomeWriter) MailBoxNeighbours.OpenHomeWriter(m->Name, m->Id, m->Text);
    return;
  }
  for (TSe_ReadMailForm* reader : {FriendMailReader, OrgMailReader}) {
    if (reader && reader->Visible && reader->MailIndex == Selected && Selected != 0) {
      reader->Hide();
      Selected = 0;
      return;
    }
  }
  if (Selected != 0 && MailBoxNeighbours.HomeMailShown &&
      MailBoxNeighbours.HomeMailShown(Selected)) {
    if (MailBoxNeighbours.HideHomeWindows) MailBoxNeighbours.HideHomeWindows();
    Selected = 0;
    return;
  }
  // A 0 in either coordinate means the group has no place yet; it then takes the friend reader's
  // position, so that the readers and the composer share one spot.
  if ((GroupLeft == 0 || GroupTop == 0) && FriendMailReader) {
    SetGroupLeft(FriendMailReader->Left);
    SetGroupTop(FriendMailReader->Top);
  }
  TMailRecord* m = Received.At(p);
  if (!m) return;
  if (m->Read == 0) {
    m->Read = 1;
    UnreadCount = std::max(0, UnreadCount - 1);
    // The read mark reaches the file with the next save.
    Changed = true;
  }
  Selected = p;
  // Friend and system mails go to one reader and organisation mails to another. Other kinds, or a
  // kind whose reader doesn't exist, leave this null and go to the home mail hook.
  TSe_ReadMailForm* reader = nullptr;
  if (m->Kind == kMailFriend || m->Kind == kMailSystem) reader = FriendMailReader;
  if (m->Kind == kMailOrganisation) reader = OrgMailReader;
  if (reader) {
    reader->Open(p, *m);
  } else if (MailBoxNeighbours.OpenHomeMail) {
    MailBoxNeighbours.OpenHomeMail(p, *m);
  }
  if (UnreadCount == 0 && Se_InputBar) Se_InputBar->StopMsgBlink();
}

// Moves the mails of one old log folder, 1 friends, 2 organisation, 3 general, into the received
// box, then deletes the log files it has read. Needs the owner set by LoadFiles.
void TMailSaveBoxForm::ImportLogs(int log) {
  if (!owner_ || log < 1 || log > 3) return;
  const std::string folder =
      MailLogFolder(log, owner_->Server, owner_->ServerFlag, owner_->PlayerId);
  const platform::ResolvedPath dir = platform::ResolvePath(folder, platform::PathAccess::kWrite);
  if (!dir.found()) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(dir.path, ec))) return;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(dir.path, ec), end;
       !ec && it != end && files.size() < kImportFilesMost; it.increment(ec)) {
    if (IsDatFile(it->path()) && it->is_regular_file(ec) && !it->is_symlink(ec))
      files.push_back(it->path());
  }
  // Directory order is unspecified. Sorting fixes which copy of a repeated mail is met first, and
  // that copy decides whether it is imported as read or unread.
  std::sort(files.begin(), files.end());
  const size_t recordSize = log == 3 ? kMailBoxLogRecordSize : kMailLogRecordSize;
  const char* tag = log == 1 ? "~F" : log == 2 ? "~A" : "~M";
  std::vector<TImported> taken;
  std::vector<std::filesystem::path> read;
  for (const auto& file : files) {
    std::string bytes;
    if (!platform::ReadWholeFile(file, bytes)) continue;  // stays for a later import
    read.push_back(file);
    const bool unread = IsUnreadLog(file);
    const std::string_view all(bytes);
    for (size_t at = 0; at + recordSize <= all.size(); at += recordSize) {
      TMailRecord r = ReadMailLogRecord(all.substr(at, recordSize), recordSize);
      // The same mail may stand in several logs. Log 3 must match in the name too, the others only
      // in time, id and text.
      const bool seen = std::any_of(taken.begin(), taken.end(), [&](const TImported& t) {
        return t.Mail.Time == r.Time && t.Mail.Id == r.Id && t.Mail.Text == r.Text &&
               (log != 3 || t.Mail.Name == r.Name);
      });
      if (seen) continue;
      r.Read = unread ? 0 : 1;
      r.Kind = IsServiceContact(r.Id) ? kMailSystem
               : log == 1             ? kMailFriend
               : log == 2             ? kMailOrganisation
                                      : kMailGeneral;
      char number[16];
      // Padded to four digits so that the text sorts like the number: the eighth record gets
      // "0007". It orders records of the same time by when they were taken.
      std::snprintf(number, sizeof number, "%.4zu", taken.size());
      taken.push_back({MailTimeText(r.Time) + tag + number, std::move(r)});
    }
  }
  std::stable_sort(taken.begin(), taken.end(),
                   [](const TImported& a, const TImported& b) { return a.Key < b.Key; });
  // The newest records only, and never more than the box holds.
  const size_t keep = std::min(taken.size(), kImportMost);
  bool added = false;
  // Walks back from the end of the sorted list, where the newest are. The add stands left of the
  // ||, so it runs for each record even after one has succeeded.
  for (size_t k = 0; k < keep && LastIndex() < kSlots; ++k)
    added = AddReceivedMail(std::move(taken[taken.size() - 1 - k].Mail), false) || added;
  if (added) Changed = true;
  // The log files go only once their mails are safe in the box's own file.
  if (added && !SaveFiles()) return;
  for (const auto& file : read) std::filesystem::remove(file, ec);
  std::filesystem::remove(dir.path, ec);  // fails, and stays, while files remain
}

void TMailSaveBoxForm::DeleteMailFolder(const TMailOwner& owner) {
  // If this owner's mails are loaded, they and the owner are dropped first; otherwise a later save
  // would write the deleted files again.
  if (owner_ && *owner_ == owner) {
    ClearAll();
    owner_.reset();
  }
  RemoveDatFolder(MailBoxFolder(owner.Server, owner.ServerFlag, owner.PlayerId));
}

void TMailSaveBoxForm::SetGroupLeft(int32_t x) {
  GroupLeft = x;
  for (TSe_GrBasic* w :
       {static_cast<TSe_GrBasic*>(FriendMailReader), static_cast<TSe_GrBasic*>(OrgMailReader),
        static_cast<TSe_GrBasic*>(MailComposer)})
    if (w) w->Left = x;
  if (MailBoxNeighbours.PlaceHomeWindows) MailBoxNeighbours.PlaceHomeWindows(GroupLeft, GroupTop);
}

void TMailSaveBoxForm::SetGroupTop(int32_t y) {
  GroupTop = y;
  for (TSe_GrBasic* w :
       {static_cast<TSe_GrBasic*>(FriendMailReader), static_cast<TSe_GrBasic*>(OrgMailReader),
        static_cast<TSe_GrBasic*>(MailComposer)})
    if (w) w->Top = y;
  if (MailBoxNeighbours.PlaceHomeWindows) MailBoxNeighbours.PlaceHomeWindows(GroupLeft, GroupTop);
}

// Counts the pages of the shown tab, rounded up; 0 when it has no mail.
int TMailSaveBoxForm::PageCount() const {
  const int n = Tab == 0 ? LastIndex() : SentCount();
  return (n + kRows - 1) / kRows;
}

void TMailSaveBoxForm::SelectTab(uint8_t tab) {
  if (tab > 1) return;
  Tab = tab;
  // Positions belong to one store's list, so a selection can't carry over to the other tab.
  Selected = 0;
  for (size_t k = 0; k < tabs_.size(); ++k)
    if (tabs_[k]) tabs_[k]->Down = k == tab;
}

void TMailSaveBoxForm::DeleteClick() {
  if (Selected == 0) {
    SystemNotice("尚未選取信件"_b5, notice::kPlainMs);
    return;
  }
  // A selection left behind on another page is not deleted unseen. Positions 1 to kRows belong to
  // page 1, kRows + 1 begins page 2.
  if ((Selected - 1) / kRows + 1 != Page) return;
  if (Tab == 0) {
    DeleteReceivedMail(Selected, true);
    // Must come before the reopening below: a reader still showing the selected position would
    // make OpenStoredMail close it instead of opening the next mail.
    HideReaders();
    if (Selected != 0 && LastIndex() != 0) {
      Selected = std::min(Selected, LastIndex());
      OpenStoredMail(Selected);
    }
  } else {
    DeleteSentMail(Selected, true);
    Selected = std::min(Selected, SentCount());
  }
}

void TMailSaveBoxForm::NextPageClick() {
  if (Page < PageCount())
    ++Page;
  else
    SystemNotice("已經到最後一頁"_b5, notice::kPlainMs);
}

void TMailSaveBoxForm::PrevPageClick() {
  if (Page > 1) --Page;
}

void TMailSaveBoxForm::RowClick(int row) {
  const TStore& store = Tab == 0 ? Received : Sent;
  // Row 3 of page 2 is position kRows + 3. The test against Count below rejects the blank rows of
  // a page that isn't full.
  const int p = (Page - 1) * kRows + row;
  if (row < 1 || row > kRows || p > store.Count()) return;
  Selected = p;
  OpenStoredMail(p);
}

void TMailSaveBoxForm::Show() {
  TSe_Form::Show();
  Selected = 0;
}

void TMailSaveBoxForm::Hide() {
  // The regular point of saving; the close buttons come through here too.
  if (Changed) SaveFiles();
  TSe_Form::Hide();
}

void TMailSaveBoxForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Form::MouseDown(Shift, X, Y);
  // HoverRow is the row found by the last Draw, so a press relies on the frame the player was
  // looking at.
  PressedRow = HoverRow;
}

void TMailSaveBoxForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Form::MouseUp(Shift, X, Y);
  // Releasing on another row, or off the rows, opens nothing.
  if (PressedRow != 0 && PressedRow == HoverRow) RowClick(HoverRow);
}

void TMailSaveBoxForm::Draw() {
  TSe_Form::Draw();
  const TStore& store = Tab == 0 ? Received : Sent;
  if (store.Count() == 0) Selected = 0;
  const int pages = PageCount();
  if (pages == 0) Page = 1;
  const TPoint at = GetScreenPos();
  if (Tab == 0) DrawCachePicture(TitlePicture, at.X + 282, at.Y + 70);
  // The row under the mouse is the one a press and a release must both meet to open a mail.
  HoverRow = 0;
  const std::optional<TPoint> mouse =
      Handler ? std::optional<TPoint>(Handler->InputDevice.GetMousePos()) : std::nullopt;
  Twb_MemSur* surface = DrawableBackSurface();
  for (int r = 1; r <= kRows; ++r) {
    const int p = (Page - 1) * kRows + r;
    const TMailRecord* m = store.At(p);
    // Positions have no gaps, so the first one without a mail ends the page.
    if (!m) break;
    const int32_t top = at.Y + kMailRowTop + kMailRowHeight * (r - 1);
    const TRect row{at.X + kMailRowLeft, top, at.X + kMailRowLeft + kMailRowWidth,
                    top + kMailRowHeight};
    // The right and bottom edges are left out, so a point on the border of two rows belongs to the
    // lower one only.
    if (mouse && mouse->X >= row.Left && mouse->X < row.Right && mouse->Y >= row.Top &&
        mouse->Y < row.Bottom) {
      HoverRow = r;
      if (surface) AlphaFillRect(*surface, row, kMailRowShade, kMailHoverAlpha);
    }
    if (p == Selected && surface) AlphaFillRect(*surface, row, kMailRowShade, kMailSelectedAlpha);
    // Without a surface the loop still goes on, so HoverRow is found even when nothing can be
    // drawn.
    if (!surface) continue;
    const TDrawTarget target = *surface;
    // The text sits 3 pixels below the top of its row: row 3 starts at 95 + 40 = 135 and its text
    // at 98 + 40 = 138.
    const int32_t y = at.Y + 98 + 20 * (r - 1);
    TTextStyle style;
    style.Foreground = m->Read == 0 ? 0xFFE0 : 0xAD60;
    DrawText(target, at.X + 36, y, MailKindWord(m->Kind), style);
    DrawText(target, at.X + 90, y, MailFirstLine(m->Text), style);
    DrawText(target, at.X + 270, y, m->Name.empty() ? std::string("不明"_b5) : m->Name, style);
    DrawText(target, at.X + 400, y, MailTimeText(m->Time), style);
  }
  if (!surface) return;
  const TDrawTarget target = *surface;
  TTextStyle pageStyle;
  pageStyle.Foreground = store.Count() > kWarnAbove ? 0xF800 : 0x001F;
  // An empty box has 0 pages but shows "1 / 1".
  const std::string pageText = std::to_string(Page) + " / " + std::to_string(std::max(pages, 1));
  DrawText(target, at.X + 270, at.Y + 320, pageText, pageStyle);
}
