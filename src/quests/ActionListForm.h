#pragma once
// The activity schedule: the server's activities of the day (name, start and end, state,
// place, level and text), five rows a page, and the cache of the last list received
// (User\ActionInfo.dat, with the server's version stamp, which the list request sends back).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/seam.h"
#include "ui/se_UI.h"

class TFConnect;
class TSe_Button;

// What the teleport of the cooperative-battle entry needs of the cooperative battle, built
// with the organisation windows: a reward of the last battle not yet claimed (false), its
// chest window and the battle window shown (nothing).
struct TActivityNeighbours {
  TSeam<bool()> CooperateRewardPending;
  TSeam<void()> ShowCooperateChest;
  TSeam<void()> ShowCooperateFight;
};
extern TActivityNeighbours ActivityNeighbours;

struct TActivityEntry {
  uint8_t Number = 0;  // 1..30, the server's order; sent back by the teleport request
  uint8_t State = 1;   // 1 preparing, 2 in progress, 3 not listed
  uint8_t Reserved = 0;
  uint8_t Weekday = 0;  // 0 every day, 1..7 Monday..Sunday
  std::string Name;     // Big5, at most 20 bytes
  double Start = 0;     // date-time
  uint16_t Minutes = 0;
  int16_t Scene = 0;  // -1 the cooperative battle, 0 no place
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t Level = 0;        // 0 no limit
  std::string Description;  // Big5, at most 254 bytes
};

struct TActivityRow {
  uint8_t Entry = 0;  // 0: an empty row
  std::string Name;
  std::string StartText;
  std::string EndText;
  uint8_t State = 0;
};

// The cache file's bytes: record 0 with the stamp, then one 294-byte record per entry.
std::string ActivityCacheBytes(int32_t stamp, const std::vector<TActivityEntry>& entries);
// Its entries (numbered from 1, state 1) and stamp; at most 30 entries are read, a record cut
// at the file's end is not one. Nothing when the file has no whole record 0.
struct TActivityCache {
  int32_t Stamp = 0;
  std::vector<TActivityEntry> Entries;
};
std::optional<TActivityCache> ReadActivityCache(std::string_view bytes);

// The row texts of an activity: the start's time of day and the end's as "hh:nn" (an end
// at midnight "24:00"); both empty when the activity runs past midnight.
std::pair<std::string, std::string> ActivityRowTimes(double start, uint16_t minutes);

// The detail box's start and end: "hh:mm" as the row has them, or, for an activity that runs
// past midnight, both as "yyyy/mm/dd hh:mm".
std::pair<std::string, std::string> ActivityDetailTimes(double start, uint16_t minutes);

// The detail box of one activity: its start, end, place, level limit and text, each label on
// its own line followed by its value's lines.
class TShowActionInfoForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 180;
  static constexpr int32_t kLineHeight = 18;
  static constexpr size_t kBytesPerLine = 20;

  TShowActionInfoForm();
  ~TShowActionInfoForm() override;

  // The values of `entry`; the height follows their lines.
  void Fill(const TActivityEntry& entry);
  // Right edge at `right`, top at `top` (screen).
  void PlaceBeside(int32_t right, int32_t top);
  void Draw() override;

  // Start, end, place, level, text.
  std::array<std::string, 5> Values;
  TSe_Button* CloseButton = nullptr;
};

class TActionListForm : public TSe_Form {
 public:
  static constexpr int kEntries = 30;
  static constexpr int kRows = 5;
  static constexpr size_t kRecordSize = 294;
  static constexpr const char* kCacheFile = "User\\ActionInfo.dat";

  TActionListForm();
  ~TActionListForm() override;

  // At every game entry: the cache read while no stamp is known, every state back to
  // preparing, the list asked for with the stamp (89/0).
  void RequestList();
  // 90/0: the whole list (today, stamp, entries), saved to the cache; at most 30 entries.
  void RevActionList(uint8_t today, int32_t stamp, std::vector<TActivityEntry> entries);
  // 90/1: a new day (0 for none) and state changes by entry number (others ignored).
  void RevStates(std::optional<uint8_t> newDay,
                 const std::vector<std::pair<uint8_t, uint8_t>>& changes);
  // 90/2: the server's notice code.
  void RevNotice(uint8_t code);
  void LoadCache();
  void SaveCache() const;
  void ClearEntries();
  void BuildRows();
  void PageUp();
  void PageDown();
  void Show() override;
  void Hide() override;
  void Draw() override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMoveOutside(TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override;
  // The filled row under the window point (x, y); 0 for none.
  int RowAt(int32_t x, int32_t y) const;
  // Row i's detail box shown, or hidden when it already shows that row.
  void ToggleInfo(int row);
  // The teleport button: refusals, the cooperative battle's windows or the question.
  void StartTeleport();
  // The question's OK: the checks in order, then 89/1 with the selected entry's number.
  void ConfirmTeleport();
  // The function bar's activity button blinks while an entry is in progress and the window
  // is closed.
  void UpdateBlink();
  const TActivityEntry* SelectedEntry() const;

  std::array<TActivityEntry, kEntries + 1> Entries{};  // [1..30]
  uint8_t Count = 0;
  uint8_t Today = 0;
  int32_t Stamp = 0;
  std::array<TActivityRow, kRows + 1> Rows{};  // [1..5]
  uint8_t Page = 1;
  uint8_t Pages = 1;
  uint8_t Selected = 0;
  uint8_t Hovered = 0;
  uint8_t InfoRow = 0;
  uint8_t RequestNumber = 0;                           // the entry number 89/1 carries
  std::array<TSe_Button*, kRows + 1> DetailButtons{};  // [1..5]
  TSe_Button* TeleportButton = nullptr;

 private:
  void BlinkActivityButton(bool on);
};

extern TActionListForm* ActionListForm;
extern TShowActionInfoForm* ShowActionInfoForm;

// The loader's maker of the schedule window and its list request at every game entry.
void InstallActivities();
// The function bar's activity button toggles the list (part of InstallActivities).
void LinkActivityButton();
// Requests 89/0 (the stamp) and 89/1 (the entry number), server messages 90/0..90/2.
void InstallActivityMessages(TFConnect& connect);
