/*
 * Shows a paged table of timed activities and lets the player ask to be taken to one. RequestList
 * sends the stamp of the list at hand; the handlers bring a whole list, state changes or a notice,
 * and the first two update Entries and rebuild Rows, which drawing and hit tests read. Selected is
 * a row, resolved through Rows to an entry when needed. A teleport runs from StartTeleport through
 * a question to ConfirmTeleport, which checks again before sending. Entries, rows and pages count
 * from 1, so 0 can mean none.
 */
#include "quests/ActionListForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/HudNeighbours.h"
#include "hud/MainChecks.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "platform/files.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/ByteStream.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

TActionListForm* ActionListForm = nullptr;
TShowActionInfoForm* ShowActionInfoForm = nullptr;
TActivityNeighbours ActivityNeighbours;

namespace {

// Requests go out under this major; the answers arrive under kListMajor.
constexpr uint8_t kRequestMajor = 89;
constexpr size_t kNameBytes = 20;
constexpr size_t kTextBytes = 254;
constexpr int kMinutesPerDay = 1440;
constexpr int kActivityButton = 9;
constexpr uint16_t kTextColour = 0x001F;
constexpr uint16_t kRunningColour = 0xF800;

void DrawLine(int32_t x, int32_t y, std::string_view text, uint16_t colour,
              int wrapWidth = INT_MAX) {
  if (UIDisplay.BackSurface == nullptr || text.empty()) return;
  TTextStyle style;
  style.Foreground = colour;
  style.WrapWidth = wrapWidth;
  style.LineHeight = TShowActionInfoForm::kLineHeight;
  DrawText(*UIDisplay.BackSurface, x, y, text, style);
}

// The start's minute of its day; the time of day is taken to the nearest millisecond first,
// so that a time stored as a fraction of a day keeps its minute.
int StartMinute(double start) {
  // A start that is infinite or not a number counts as midnight.
  if (!std::isfinite(start)) return 0;
  const double fraction = start - std::floor(start);
  // 10:20 is minute 620, stored as about 0.430556 of a day. Rounded to 37,200,000 ms it divides
  // back to 620, where a value stored slightly too low would otherwise be cut to 619.
  const double ms = std::nearbyint(fraction * 86400000.0);
  // A start within half a millisecond of midnight rounds up to minute 1440; the clamp keeps it at
  // 1439, on its own day.
  return std::clamp(static_cast<int>(ms / 60000.0), 0, kMinutesPerDay - 1);
}

std::string HourMinute(int minute) {
  char text[6];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60 % 100, minute % 60);
  return text;
}

// The stamp as record 0 keeps it, a double holding an integer: one that is no integer of the
// stamp's range names no version (0).
int32_t StampOf(double value) {
  if (!std::isfinite(value) || value != std::trunc(value) ||
      value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return 0;
  // Converting a double outside the integer's range is undefined, so the checks above have to come
  // first.
  return static_cast<int32_t>(value);
}

void PutDouble(TByteWriter& w, double value) {
  uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  // The low half goes first, the order GetDouble reads.
  w.PutU32(static_cast<uint32_t>(bits));
  w.PutU32(static_cast<uint32_t>(bits >> 32));
}

double GetDouble(TByteReader& r) {
  // Read in a statement of its own: within one expression the order of the two U32 calls would be
  // unspecified and the halves could swap.
  const uint64_t low = r.U32();
  const uint64_t bits = low | static_cast<uint64_t>(r.U32()) << 32;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// 90/0: today (1), stamp (4), then entries to the end of the message.
struct TActivityList {
  // 1 is Monday and 7 Sunday, as in Draw's day names.
  uint8_t Today = 0;
  int32_t Stamp = 0;
  std::vector<TActivityEntry> Entries;
  void Read(TMessageView& m) {
    Today = m.ReadByte();
    Stamp = m.ReadLong();
    // The cursor counts from 1, so one equal to the size still has a byte to read. Entries beyond
    // the table's room are left unread.
    while (m.cursor() <= m.size() && Entries.size() < TActionListForm::kEntries) {
      TActivityEntry e;
      e.Reserved = m.ReadByte();
      e.Weekday = m.ReadByte();
      e.Name = std::string(CutBig5(m.ReadString(), kNameBytes));
      e.Start = m.ReadDouble();
      e.Minutes = m.ReadWord();
      // The word is reinterpreted as signed, so 0xFFFF becomes -1, the scene value that
      // StartTeleport and BuildRows treat specially.
      e.Scene = static_cast<int16_t>(m.ReadWord());
      e.X = m.ReadWord();
      e.Y = m.ReadWord();
      e.Level = m.ReadByte();
      e.State = m.ReadByte();
      e.Description = std::string(CutBig5(m.ReadString(), kTextBytes));
      Entries.push_back(std::move(e));
    }
  }
};

// 90/1: a new-day marker (0, then today) or the first entry number, then (number, state)
// pairs to the end.
struct TActivityStates {
  std::optional<uint8_t> NewDay;
  std::vector<std::pair<uint8_t, uint8_t>> Changes;
  void Read(TMessageView& m) {
    if (m.cursor() > m.size()) {
      m.ReadByte();  // nothing at all: cut
      return;
    }
    // Looks at the byte without consuming it. Entry numbers start at 1, so a 0 here can only be
    // the marker.
    if (m.Byte(m.cursor()) == 0) {
      m.Skip(1);
      NewDay = m.ReadByte();
    }
    // A pair needs two bytes; a single one left at the end is ignored.
    while (m.cursor() + 1 <= m.size()) {
      // The number is read before the call below, which fixes the order of the two reads.
      const uint8_t number = m.ReadByte();
      Changes.emplace_back(number, m.ReadByte());
    }
  }
};

// A refusal's notice and its time.
struct TRefusal {
  bool Applies;
  std::string_view Text;
  int32_t Ms;
};

}  // namespace

// Writes record 0 with the stamp, then one record for each entry. Number is left out because the
// position gives it back, and State because RequestList resets it anyway.
std::string ActivityCacheBytes(int32_t stamp, const std::vector<TActivityEntry>& entries) {
  std::string bytes;
  TByteWriter w(bytes);
  // The stamp sits where an entry keeps its start: 1 byte of weekday and 21 of name come before
  // it.
  w.PutZeros(22);
  PutDouble(w, static_cast<double>(stamp));
  w.PutZeros(TActionListForm::kRecordSize - 30);
  for (const TActivityEntry& e : entries) {
    w.PutU8(e.Weekday);
    w.PutShortString(CutBig5(e.Name, kNameBytes), kNameBytes);
    PutDouble(w, e.Start);
    w.PutU16(e.Minutes);
    w.PutI16(e.Scene);
    w.PutU16(e.X);
    w.PutU16(e.Y);
    w.PutU8(e.Level);
    w.PutShortString(CutBig5(e.Description, kTextBytes), kTextBytes);
  }
  return bytes;
}

std::optional<TActivityCache> ReadActivityCache(std::string_view bytes) {
  constexpr size_t kSize = TActionListForm::kRecordSize;
  // Without a whole record 0 there is no stamp, so the file counts as no cache at all.
  if (bytes.size() < kSize) return std::nullopt;
  TActivityCache cache;
  TByteReader head(bytes.substr(0, kSize));
  head.Seek(22);
  cache.Stamp = StampOf(GetDouble(head));
  // Room for 30 entries: records past the 31st are not read.
  const size_t records = std::min(bytes.size() / kSize, static_cast<size_t>(31));
  // The division above has dropped an incomplete last record. Record 0 is the header, so 31
  // records give entries 1 to 30.
  for (size_t i = 1; i < records; ++i) {
    TByteReader r(bytes.substr(i * kSize, kSize));
    TActivityEntry e;
    e.Number = static_cast<uint8_t>(i);
    e.Weekday = r.U8();
    e.Name = std::string(CutBig5(r.ShortString(kNameBytes), kNameBytes));
    e.Start = GetDouble(r);
    e.Minutes = r.U16();
    e.Scene = r.I16();
    e.X = r.U16();
    e.Y = r.U16();
    e.Level = r.U8();
    e.Description = std::string(CutBig5(r.ShortString(kTextBytes), kTextBytes));
    cache.Entries.push_back(std::move(e));
  }
  return cache;
}

std::pair<std::string, std::string> ActivityRowTimes(double start, uint16_t minutes) {
  const int first = StartMinute(start);
  const int end = first + minutes;
  // An activity that runs past midnight gets two empty texts: 23:00 with 120 minutes ends at 1380
  // + 120 = 1500, beyond 1440. ActivityDetailTimes gives such times with their dates.
  if (end > kMinutesPerDay) return {};
  return {HourMinute(first), end == kMinutesPerDay ? "24:00" : HourMinute(end)};
}

std::pair<std::string, std::string> ActivityDetailTimes(double start, uint16_t minutes) {
  const int first = StartMinute(start);
  if (first + minutes <= kMinutesPerDay) return ActivityRowTimes(start, minutes);
  // Whole minutes from the start's day, so that the end's date and time carry over exactly.
  const double day = std::isfinite(start) ? std::floor(start) : 0;
  // For minute 1500 the whole-day part is 1500 / 1440 = 1 and the rest 60 minutes, so the text
  // shows 01:00 on the day after the start.
  const auto dated = [day](int minute) {
    const platform::DateTimeParts parts = platform::DecodeDateTime(
        day + minute / kMinutesPerDay + (minute % kMinutesPerDay) / 1440.0);
    // The year is reduced to four digits to keep the text's fixed width.
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", parts.year % 10000, parts.month,
                  parts.day, parts.hour, parts.minute);
    return std::string(text);
  };
  return {dated(first), dated(first + minutes)};
}

TActionListForm::TActionListForm() {
  Name = "TActionListForm";
  SetPicture("Form_ActionList_2", 122, 120, 556, 360, false, 0, 0, 0, 0);
  SetVisible(false);
  // Creates a button on this form with its picture, place and click action, and returns it for the
  // callers that keep a pointer.
  const auto button = [this](const char* picture, int32_t x, int32_t y, int32_t w, int32_t h,
                             std::function<void()> click) {
    auto* b = Create<TSe_Button>(*this);
    b->SetPicture(picture, x, y, w, h, false, 0, 0, 0, 0);
    b->OnMouseUp = std::move(click);
    return b;
  };
  button("Btn_Close_s_1", 530, 8, 17, 17, [this] { Hide(); });
  button("Btn_Leave_1", 440, 318, 80, 26, [this] { Hide(); });
  button("Arrow_L3", 220, 300, 16, 20, [this] { PageUp(); });
  button("Arrow_R3", 310, 300, 16, 20, [this] { PageDown(); });
  TeleportButton = button("Btn_Transmi", 40, 318, 80, 26, [this] { StartTeleport(); });
  for (int i = 1; i <= kRows; ++i) {
    // `i` is captured by value, so each button keeps its own row number. They start hidden;
    // BuildRows shows those whose row has details.
    TSe_Button* detail = button("query", 503, 50 + 41 * i, 27, 27, [this, i] { ToggleInfo(i); });
    detail->SetVisible(false);
    DetailButtons[static_cast<size_t>(i)] = detail;
  }
}

TActionListForm::~TActionListForm() {
  // The global is cleared only if it still points here, so destroying an old form doesn't drop its
  // replacement.
  if (ActionListForm == this) ActionListForm = nullptr;
}

void TActionListForm::RequestList() {
  // Stamp 0 means no list is known yet. The cache has to be read before sending, because the
  // message builder takes the stamp from this form.
  if (Stamp == 0) LoadCache();
  // States from before may be out of date and the cache holds none, so the entries count as not
  // yet running until the server says otherwise.
  for (int i = 1; i <= kEntries; ++i) Entries[static_cast<size_t>(i)].State = 1;
  if (FConnect) FConnect->SedMessage(kRequestMajor, 0, 0);
}

void TActionListForm::ClearEntries() {
  Today = 0;
  Count = 0;
  for (TActivityEntry& e : Entries) e = TActivityEntry{};
}

void TActionListForm::RevActionList(uint8_t today, int32_t stamp,
                                    std::vector<TActivityEntry> entries) {
  // Also clears the slots beyond the new list, so a shorter list leaves no old entries behind.
  ClearEntries();
  Today = today;
  Stamp = stamp;
  if (entries.size() > kEntries) entries.resize(kEntries);
  for (size_t i = 0; i < entries.size(); ++i) {
    // Slot 0 stays unused: the first entry received goes to slot 1 and gets number 1.
    TActivityEntry& e = Entries[i + 1];
    e = std::move(entries[i]);
    e.Number = static_cast<uint8_t>(i + 1);
  }
  Count = static_cast<uint8_t>(entries.size());
  BlinkActivityButton(false);
  // Needs Stamp, Count and Entries in their final state, since SaveCache writes from them.
  SaveCache();
  // UpdateBlink can only start the blinking, which is why it was switched off beforehand.
  UpdateBlink();
  BuildRows();
}

void TActionListForm::RevStates(std::optional<uint8_t> newDay,
                                const std::vector<std::pair<uint8_t, uint8_t>>& changes) {
  BlinkActivityButton(false);
  // The reset for a new day comes before the changes, so states sent in the same message survive
  // it.
  if (newDay) {
    Today = *newDay;
    for (int i = 1; i <= kEntries; ++i) Entries[static_cast<size_t>(i)].State = 1;
  }
  for (const auto& [number, state] : changes) {
    // Numbers outside the table are skipped; they would index past the array or into the unused
    // slot.
    if (number >= 1 && number <= kEntries) Entries[number].State = state;
  }
  UpdateBlink();
  BuildRows();
}

void TActionListForm::RevNotice(uint8_t code) {
  if (code == 0) ShowSystemNotice("伺服器忙碌中, 請稍候再試"_b5, 2000);
  if (code == 1) ShowSystemNotice("活動表活動更新"_b5, 2000);
}

void TActionListForm::LoadCache() {
  const platform::ResolvedPath file = platform::ResolvePath(kCacheFile);
  if (!file.found()) return;
  std::string bytes;
  std::string error;
  if (!platform::ReadWholeFile(file.path, bytes, &error)) {
    WriteErrorLog("ActionListForm.LoadCache: " + error);
    return;
  }
  const std::optional<TActivityCache> cache = ReadActivityCache(bytes);
  // A file too short to hold a stamp leaves the present list as it is.
  if (!cache) return;
  // This also sets Today to 0, so until the server names the day, BuildRows lists just the entries
  // with weekday 0.
  ClearEntries();
  Stamp = cache->Stamp;
  for (const TActivityEntry& e : cache->Entries) Entries[e.Number] = e;
  Count = static_cast<uint8_t>(cache->Entries.size());
}

void TActionListForm::SaveCache() const {
  const platform::ResolvedPath file =
      platform::ResolvePath(kCacheFile, platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) return;
  // Copies slots 1 to Count, leaving out the unused slot 0.
  const std::vector<TActivityEntry> entries(Entries.begin() + 1, Entries.begin() + 1 + Count);
  std::string error;
  // A failed write is logged and nothing more: the list in memory stays usable.
  if (!platform::ReplaceFileAtomically(file.path, ActivityCacheBytes(Stamp, entries), &error))
    WriteErrorLog("ActionListForm.SaveCache: " + error);
}

// Derives the visible rows from Entries, Today and Page, so it has to run again after a change to
// one of them. Rows and detail buttons are emptied first, as a short page fills just some of them.
void TActionListForm::BuildRows() {
  for (TActivityRow& row : Rows) row = TActivityRow{};
  for (TSe_Button* button : DetailButtons)
    if (button) button->SetVisible(false);
  std::vector<int> listed;
  for (int i = 1; i <= Count; ++i) {
    const TActivityEntry& e = Entries[static_cast<size_t>(i)];
    // State 3 takes an entry off the list, and weekday 0 puts it on every day.
    if (e.State != 3 && (e.Weekday == 0 || e.Weekday == Today)) listed.push_back(i);
  }
  // Rounds up, so one entry more than a full page makes a second page; an empty list still has
  // page 1.
  Pages = static_cast<uint8_t>(std::max<size_t>(1, (listed.size() + kRows - 1) / kRows));
  // The list may have shrunk since the page was chosen; the last page then takes its place.
  Page = std::clamp<uint8_t>(Page, 1, Pages);
  for (int r = 1; r <= kRows; ++r) {
    // Page 1, row 1 is position 0 of `listed`; page 2 starts at position kRows.
    const size_t at = static_cast<size_t>((Page - 1) * kRows + r - 1);
    if (at >= listed.size()) break;
    const TActivityEntry& e = Entries[static_cast<size_t>(listed[at])];
    TActivityRow& row = Rows[static_cast<size_t>(r)];
    row.Entry = e.Number;
    row.Name = e.Name;
    row.State = e.State;
    std::tie(row.StartText, row.EndText) = ActivityRowTimes(e.Start, e.Minutes);
    // Scene -1 marks an entry that opens a window instead of leading to a place; it gets no detail
    // button.
    if (TSe_Button* button = DetailButtons[static_cast<size_t>(r)]; button && e.Scene != -1)
      button->SetVisible(true);
  }
}

void TActionListForm::PageUp() {
  if (Page <= 1) return;
  // Selected is a row, so keeping it would silently select a different activity on the new page.
  Selected = 0;
  --Page;
  BuildRows();
  if (ShowActionInfoForm) ShowActionInfoForm->Hide();
}

void TActionListForm::PageDown() {
  if (Page >= Pages) return;
  Selected = 0;
  ++Page;
  BuildRows();
  if (ShowActionInfoForm) ShowActionInfoForm->Hide();
}

void TActionListForm::Show() {
  TSe_Form::Show();
  BlinkActivityButton(false);
  Page = 1;
  BuildRows();
  Hovered = 0;
  Selected = 0;
}

void TActionListForm::Hide() {
  TSe_Form::Hide();
  if (ShowActionInfoForm) ShowActionInfoForm->Hide();
}

// Turning it on leaves a running animation alone, so repeated calls do not start it over.
void TActionListForm::BlinkActivityButton(bool on) {
  if (RE_FuncBtnForm == nullptr) return;
  TSe_FixedButton* button = RE_FuncBtnForm->Buttons[kActivityButton];
  if (button == nullptr) return;
  if (!on)
    button->StopAnimation();
  else if (!button->Animating)
    button->StartAnimation();
}

void TActionListForm::UpdateBlink() {
  // With the list open the player sees the states directly, so the button is not set blinking.
  if (Visible) return;
  for (int i = 1; i <= Count; ++i) {
    if (Entries[static_cast<size_t>(i)].State != 2) continue;
    BlinkActivityButton(true);
    return;
  }
}

// Null when nothing is selected or the row is empty. The pointer leads into Entries, whose
// contents a new list overwrites, so fetch it again after waiting instead of keeping it.
const TActivityEntry* TActionListForm::SelectedEntry() const {
  if (Selected < 1 || Selected > kRows) return nullptr;
  const uint8_t number = Rows[Selected].Entry;
  if (number < 1 || number > kEntries) return nullptr;
  return &Entries[number];
}

int TActionListForm::RowAt(int32_t x, int32_t y) const {
  for (int i = 0; i < kRows; ++i) {
    // Row areas are 36 high at steps of 39: row 1 covers 85 to 120 and row 2 starts at 124, so 121
    // to 123 hit nothing.
    const int32_t top = 85 + 39 * i;
    if (x < 24 || x >= 24 + 485 || y < top || y >= top + 36) continue;
    return Rows[static_cast<size_t>(i + 1)].Entry != 0 ? i + 1 : 0;
  }
  return 0;
}

void TActionListForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  const TPoint at = GetScreenPos();
  // Mouse positions are in screen coordinates and RowAt wants them relative to the form. A click
  // beside the filled rows keeps the selection.
  if (const int row = RowAt(X - at.X, Y - at.Y); row != 0) Selected = static_cast<uint8_t>(row);
  TSe_Form::MouseUp(Shift, X, Y);
}

void TActionListForm::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TPoint at = GetScreenPos();
  Hovered = static_cast<uint8_t>(RowAt(X - at.X, Y - at.Y));
  TSe_Form::MouseMove(Shift, X, Y);
}

void TActionListForm::MouseMoveOutside(TShiftState Shift, int32_t X, int32_t Y) {
  Hovered = 0;
  TSe_Form::MouseMoveOutside(Shift, X, Y);
}

void TActionListForm::DblClick() {
  TSe_Form::DblClick();
  // Hovered merely confirms that the pointer is on a filled row; the activity used is the one
  // Selected names.
  if (Hovered != 0) StartTeleport();
}

void TActionListForm::Draw() {
  TSe_Form::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint at = GetScreenPos();
  const auto box = [&](uint8_t r) {
    const int32_t top = at.Y + 45 + 41 * r;
    AlphaFillRect(*UIDisplay.BackSurface, TRect{at.X + 21, top, at.X + 21 + 481, top + 36},
                  0xF98B3D, 200);
  };
  if (Selected != 0) box(Selected);
  // A row that is both selected and hovered gets one box, since a second blend would change its
  // colour.
  if (Hovered != 0 && Hovered != Selected) box(Hovered);
  static const std::array<std::string, 8> kDays = {"",        "週一"_b5, "週二"_b5, "週三"_b5,
                                                   "週四"_b5, "週五"_b5, "週六"_b5, "週日"_b5};
  // Today is 0 until the server has named the day, and then nothing is drawn.
  if (Today >= 1 && Today <= 7) DrawLine(at.X + 20, at.Y + 49, kDays[Today], kTextColour);
  for (int r = 1; r <= kRows; ++r) {
    const TActivityRow& row = Rows[static_cast<size_t>(r)];
    if (row.Entry == 0) continue;
    const int32_t y = at.Y + 97 + 41 * (r - 1);
    DrawLine(at.X + 25, y, row.Name, kTextColour);
    DrawLine(at.X + 265, y, row.StartText, kTextColour);
    DrawLine(at.X + 352, y, row.EndText, kTextColour);
    if (row.State == 1) DrawLine(at.X + 447, y, "準備中"_b5, kTextColour);
    if (row.State == 2) DrawLine(at.X + 447, y, "進行中"_b5, kRunningColour);
  }
  TTextStyle style;
  const std::string page = std::to_string(Page);
  // The page number is right-aligned, so it ends where the slash begins whatever its number of
  // digits.
  DrawLine(at.X + 270 - TextWidth(page, style), at.Y + 303, page, kTextColour);
  DrawLine(at.X + 270, at.Y + 303, "/" + std::to_string(Pages), kTextColour);
}

void TActionListForm::ToggleInfo(int row) {
  if (ShowActionInfoForm == nullptr || row < 1 || row > kRows) return;
  // A second press on the same row's button closes the details; another row's button refills them.
  if (row == InfoRow && ShowActionInfoForm->Visible) {
    ShowActionInfoForm->Hide();
    return;
  }
  InfoRow = static_cast<uint8_t>(row);
  const uint8_t number = Rows[static_cast<size_t>(row)].Entry;
  if (number < 1 || number > kEntries) return;
  ShowActionInfoForm->Fill(Entries[number]);
  if (const TSe_Button* button = DetailButtons[static_cast<size_t>(row)]) {
    const TPoint at = button->GetScreenPos();
    ShowActionInfoForm->PlaceBeside(at.X, at.Y);
  }
  ShowActionInfoForm->Show();
}

void TActionListForm::StartTeleport() {
  const TActivityEntry* e = SelectedEntry();
  if (e == nullptr) {
    ShowSystemNotice("請選擇活動項目"_b5, 2000);
    return;
  }
  // Handled before the state and position checks, so these entries open their window whether or
  // not they are running. An unclaimed reward takes precedence over the fight window.
  if (e->Scene == -1) {
    if (Ask(ActivityNeighbours.CooperateRewardPending, false)) {
      ShowSystemNotice("請先領取上次協力活動未領取獎勵"_b5, 2000);
      Call(ActivityNeighbours.ShowCooperateChest);
    } else {
      Call(ActivityNeighbours.ShowCooperateFight);
    }
    Hide();
    return;
  }
  if (e->State != 2) {
    ShowSystemNotice("活動尚未開始，不能傳送"_b5, 2000);
    return;
  }
  // A zero scene or coordinate means the activity has no place to go to.
  if (e->Scene == 0 || e->X == 0 || e->Y == 0) {
    ShowSystemNotice("此活動不能傳送。"_b5, 2000);
    return;
  }
  if (GameTalkMsgForm == nullptr) return;
  // The answer comes later, so the callback goes through the global, which is null if the form has
  // been destroyed by then.
  GameTalkMsgForm->ShowTimedQuestion(
      "是否傳送到活動場景？"_b5, 5000, false, false,
      [] {
        if (ActionListForm) ActionListForm->ConfirmTeleport();
      },
      nullptr, nullptr);
}

void TActionListForm::ConfirmTeleport() {
  if (g_Player == nullptr) return;
  const TPlayer& p = *g_Player;
  // Looked up anew, because the selection or the list may have changed while the question was
  // open.
  const TActivityEntry* e = SelectedEntry();
  const bool running = EventManage != nullptr && EventManage->EventBusy != 0;
  const bool tradeOpen = Ask(SystemFormNeighbours.TradeWindowsOpen, false);
  // The order decides which notice appears: a player who fights in a forbidden scene is told about
  // the scene. The conditions are all evaluated while the array is built, so those that use `e`
  // must test it for null themselves.
  const std::array<TRefusal, 15> refusals = {{
      {IsNoTeleportScene(p.SceneId), "此處無法傳送"_b5, 1500},
      {p.SceneId == kPetlessScene, "此處無法傳送"_b5, 1500},
      {IsRestrictedSceneF(p.SceneId), "此處無法傳送"_b5, 1500},
      {IsFightingOrWatching(p.InFight), "戰鬥中不可使用"_b5, 2000},
      {running, "事件進行中,不可使用"_b5, 2000},
      {p.RunsStall(), "擺攤中，無法傳送"_b5, 1500},
      {Ask(SystemFormNeighbours.VehicleInUse, false), "交通工具使用中，無法傳送"_b5, 1500},
      {p.Fishing != 0, "釣魚中，無法傳送"_b5, 2000},
      {Ask(SystemFormNeighbours.AutoGathering, false), "自動採集中，無法傳送"_b5, 2000},
      {tradeOpen, "交易中，無法傳送"_b5, 2000},
      {p.TeamRole != 0, "組隊中，無法傳送"_b5, 2000},
      {e == nullptr, "請選擇活動項目"_b5, 2000},
      {e != nullptr && e->Weekday != 0 && e->Weekday != Today, "活動尚未開始，不能傳送"_b5, 2000},
      {e != nullptr && e->State != 2, "活動尚未開始，不能傳送"_b5, 2000},
      {e != nullptr && p.GetAttr(kAttrTotalLevel) < e->Level, "等級不夠，不能傳送"_b5, 2000},
  }};
  for (const TRefusal& r : refusals) {
    if (!r.Applies) continue;
    ShowSystemNotice(std::string(r.Text), r.Ms);
    return;
  }
  // `e` is not null here, as one of the refusals has caught that. The number must be set before
  // sending, because the message builder reads it from the form.
  RequestNumber = e->Number;
  if (FConnect) FConnect->SedMessage(kRequestMajor, 1, 0);
  Hide();
}

TShowActionInfoForm::TShowActionInfoForm() {
  Name = "TShowActionInfoForm";
  SetPicture("panel21", 0, 0, kWidth, 200, false, 0, 0, 0, 0);
  SetVisible(false);
  CloseButton = Create<TSe_Button>(*this);
  CloseButton->SetPicture("btn_close_s_3", kWidth - 17, -7, 17, 17, false, 0, 0, 0, 0);
  CloseButton->OnMouseUp = [this] { Hide(); };
}

TShowActionInfoForm::~TShowActionInfoForm() {
  if (ShowActionInfoForm == this) ShowActionInfoForm = nullptr;
}

void TShowActionInfoForm::Fill(const TActivityEntry& e) {
  // The five values stand in the order of the labels in Draw.
  std::tie(Values[0], Values[1]) = ActivityDetailTimes(e.Start, e.Minutes);
  if (e.Scene == 0) {
    Values[2] = "無"_b5;
  } else {
    const std::string name =
        FSceneData ? FSceneData->RecordOfId(static_cast<uint16_t>(e.Scene)).Name : std::string();
    Values[2] = name + "(" + std::to_string(e.X) + "," + std::to_string(e.Y) + ")";
  }
  Values[3] = e.Level == 0 ? "無限制"_b5 : std::to_string(e.Level);
  Values[4] = e.Description;
  int lines = 0;
  // Estimates the height in lines by dividing the bytes and rounding up: one byte more than
  // kBytesPerLine counts as two lines. Draw advances by the same formula, so a change belongs in
  // both places.
  for (const std::string& v : Values)
    lines += static_cast<int>((v.size() + kBytesPerLine - 1) / kBytesPerLine);
  SetSize(kWidth, lines * kLineHeight + 110);
}

void TShowActionInfoForm::PlaceBeside(int32_t right, int32_t top) {
  // The form's right edge meets the given x, so it opens to the left of the button.
  SetPosition(right - Width, top);
}

void TShowActionInfoForm::Draw() {
  TSe_Form::Draw();
  const TPoint at = GetScreenPos();
  static const std::array<std::string, 5> kLabels = {"開始:"_b5, "結束:"_b5, "位置:"_b5,
                                                     "等級限制:"_b5, "活動說明:"_b5};
  int32_t y = at.Y + 10;
  for (size_t i = 0; i < kLabels.size(); ++i) {
    DrawLine(at.X + 10, y, kLabels[i], kTextColour);
    y += kLineHeight;
    DrawLine(at.X + 10, y, Values[i], kTextColour, 160);
    // An empty value takes no line, and the next label moves up directly.
    y += kLineHeight * static_cast<int32_t>((Values[i].size() + kBytesPerLine - 1) / kBytesPerLine);
  }
}

void InstallActivities() {
  SetWindowMaker("TActionListForm", ActionListForm);
  SetWindowMaker("TShowActionInfoForm", ShowActionInfoForm);
  LinkActivityButton();
  // The list is requested on entering a scene, which also sets the states back until the answer
  // comes.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kWindowResets, [] {
    if (ActionListForm) ActionListForm->RequestList();
  });
}

void LinkActivityButton() {
  HudNeighbours.ToggleActivityList = [] {
    if (ActionListForm == nullptr) return;
    if (ActionListForm->Visible)
      ActionListForm->Hide();
    else
      ActionListForm->Show();
  };
}

void InstallActivityMessages(TFConnect& connect) {
  connect.RegisterBuilder(kRequestMajor, 0, [](TMessageWriter& message, uint8_t, int32_t) {
    // Read when the message is built; 0 tells the server that no list is at hand.
    message.Long(ActionListForm ? ActionListForm->Stamp : 0);
    return true;
  });
  connect.RegisterBuilder(kRequestMajor, 1, [](TMessageWriter& message, uint8_t, int32_t) {
    // Without the form there is no number to send, so the builder declines.
    if (!ActionListForm) return false;
    message.Byte(ActionListForm->RequestNumber);
    return true;
  });
  // Messages can arrive while the form does not exist, so the handlers check the global and
  // otherwise drop the content.
  connect.RegisterHandler(
      kListMajor, 0, Decoded<TActivityList>([](const TMessageContext&, const TActivityList& f) {
        if (ActionListForm) ActionListForm->RevActionList(f.Today, f.Stamp, f.Entries);
      }));
  connect.RegisterHandler(
      kListMajor, 1, Decoded<TActivityStates>([](const TMessageContext&, const TActivityStates& f) {
        if (ActionListForm) ActionListForm->RevStates(f.NewDay, f.Changes);
      }));
  connect.RegisterHandler(kListMajor, 2,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (ActionListForm) ActionListForm->RevNotice(f.Value);
                          }));
}
