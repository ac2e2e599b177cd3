#pragma once
// The mail box `TMailSaveBoxForm` (one instance, `MailBox`): the player's mail on the
// player's own disk, up to 999 received mails and 999 copies of sent ones, newest first,
// ten to a page on two tabs. Two store files per server and player hold them
// ("MailData.dat" received, "BKMailData.dat" sent); the old logs of earlier clients are
// imported once and then deleted.
//
// The box remembers the folder it loaded and saves only there: a session that never
// loaded a player's box (a drop at the character list) cannot overwrite or delete that
// player's files. Files are replaced whole (a temporary file and a rename), so a cut write
// or a second client in the same folder never leaves half a file.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "social/MailRecord.h"
#include "ui/se_UI.h"

class TSe_FixedButton;

// Every "*.dat" file of a folder (relative to the program folder) deleted, then the folder
// removed when it is empty. Links are removed as links, never followed.
void RemoveDatFolder(const std::string& relative);

// Where a box's files live and whose they are.
struct TMailOwner {
  uint16_t Server = 0;
  bool ServerFlag = false;
  int32_t PlayerId = 0;
  bool operator==(const TMailOwner&) const = default;
};

class TMailSaveBoxForm : public TSe_Form {
 public:
  static constexpr int kSlots = 1000;
  static constexpr int kKeep = 999;
  static constexpr int kWarnAbove = 900;
  static constexpr int kRows = 10;
  // At most this many records come from one log import (the newest).
  static constexpr size_t kImportMost = 1000;
  static constexpr size_t kImportFilesMost = 1000000;

  // One store: slots 1..1000 (slot 0 holds nothing) and the list of slot numbers in display
  // order (list position p at index p - 1).
  struct TStore {
    std::array<TMailRecord, kSlots + 1> Slots{};
    std::vector<int> List;
    // Which slots the list holds (a group mail's copy has id 0 and still holds its slot).
    std::array<bool, kSlots + 1> Used{};
    int Count() const { return static_cast<int>(List.size()); }
    // The mail at list position p (1..Count), null for none.
    const TMailRecord* At(int p) const;
    TMailRecord* At(int p);
  };

  TMailSaveBoxForm();

  void ClearAll();
  // Reads the owner's two files (after ClearAll) and remembers the owner: the box saves only
  // to the files it loaded.
  void LoadFiles(const TMailOwner& owner);
  // Writes both files of the loaded owner; an empty store leaves no file. False when a file
  // could not be written: the old file stays whole, `Changed` stays set and the player reads
  // "無法儲存檔案". Nothing is written when no owner was loaded.
  bool SaveFiles();
  // Forgets the loaded owner (the session ended or its character was deleted).
  void ForgetOwner() { owner_.reset(); }
  bool HasOwner() const { return owner_.has_value(); }

  bool AddArrivedMail(int32_t id, const std::string& name, uint8_t kind, platform::TDateTime time,
                      const std::string& text);
  bool AddReceivedMail(TMailRecord r, bool fromFile);
  bool AddSentMail(TMailRecord r, bool fromFile);
  bool DeleteReceivedMail(int p, bool notify);
  bool DeleteSentMail(int p, bool notify);
  // Opens the mail at position p of the current tab in its window, or closes the one open.
  void OpenStoredMail(int p);
  // Imports and deletes an old log of the loaded owner (1 friend, 2 army, 3 home mailbox).
  void ImportLogs(int log);
  // A deleted character's box folder: every "*.dat" file and then the folder removed; the
  // stores are emptied when they were that character's.
  void DeleteMailFolder(const TMailOwner& owner);

  void SetGroupLeft(int32_t x);
  void SetGroupTop(int32_t y);
  int LastIndex() const { return Received.Count(); }
  int SentCount() const { return Sent.Count(); }
  int PageCount() const;

  void SelectTab(uint8_t tab);
  void DeleteClick();
  void NextPageClick();
  void PrevPageClick();
  // A click on row r (1..10) of the page: selects and opens its mail.
  void RowClick(int row);

  void Show() override;
  void Hide() override;
  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  uint8_t Tab = 0;
  int32_t Page = 1;
  int32_t Selected = 0;
  int32_t PressedRow = 0;
  int32_t HoverRow = 0;
  int32_t UnreadCount = 0;
  TStore Received;
  bool Changed = false;
  int32_t GroupLeft = 0;
  int32_t GroupTop = 0;
  TStore Sent;
  // The received tab's title ("Icon_MailBoxTitleMash_1"), -1 when the cache lacks it.
  int32_t TitlePicture = -1;

  // Adds a system line to the chat window (tests put their own).
  std::function<void(const std::string& line)> ChatLine;
  // The spouse's name as the couple card shows it (empty until the marriage issue fills it).
  std::function<std::string()> SpouseName;

 private:
  bool AddMail(TStore& store, TMailRecord r, bool fromFile, bool received);
  bool DeleteMail(TStore& store, int p, bool notify, bool received);
  void SetMessageBlink();
  bool SaveStore(const TStore& store, const std::string& file);
  void HideReaders();

  std::optional<TMailOwner> owner_;
  std::array<TSe_FixedButton*, 2> tabs_{};
};

extern TMailSaveBoxForm* MailBox;
