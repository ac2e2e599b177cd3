#include "quests/ActionListForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "platform/files.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/ByteStream.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"

TActionListForm* ActionListForm = nullptr;

namespace {

constexpr uint8_t kRequestMajor = 89;
constexpr uint8_t kListMajor = 90;
constexpr size_t kNameBytes = 20;
constexpr size_t kTextBytes = 254;
constexpr int kMinutesPerDay = 1440;

// The start's minute of its day; the time of day is taken to the nearest millisecond first,
// so that a time stored as a fraction of a day keeps its minute.
int StartMinute(double start) {
  if (!std::isfinite(start)) return 0;
  const double fraction = start - std::floor(start);
  const double ms = std::nearbyint(fraction * 86400000.0);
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
  return static_cast<int32_t>(value);
}

void PutDouble(TByteWriter& w, double value) {
  uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  w.PutU32(static_cast<uint32_t>(bits));
  w.PutU32(static_cast<uint32_t>(bits >> 32));
}

double GetDouble(TByteReader& r) {
  const uint64_t low = r.U32();
  const uint64_t bits = low | static_cast<uint64_t>(r.U32()) << 32;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// 90/0: today (1), stamp (4), then entries to the end of the message.
struct TActivityList {
  uint8_t Today = 0;
  int32_t Stamp = 0;
  std::vector<TActivityEntry> Entries;
  void Read(TMessageView& m) {
    Today = m.ReadByte();
    Stamp = m.ReadLong();
    while (m.cursor() <= m.size() && Entries.size() < TActionListForm::kEntries) {
      TActivityEntry e;
      e.Reserved = m.ReadByte();
      e.Weekday = m.ReadByte();
      e.Name = std::string(CutBig5(m.ReadString(), kNameBytes));
      e.Start = m.ReadDouble();
      e.Minutes = m.ReadWord();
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
    if (m.Byte(m.cursor()) == 0) {
      m.Skip(1);
      NewDay = m.ReadByte();
    }
    while (m.cursor() + 1 <= m.size()) {
      const uint8_t number = m.ReadByte();
      Changes.emplace_back(number, m.ReadByte());
    }
  }
};

struct TActivityNotice {
  uint8_t Code = 0;
  void Read(TMessageView& m) { Code = m.ReadByte(); }
};

}  // namespace

std::string ActivityCacheBytes(int32_t stamp, const std::vector<TActivityEntry>& entries) {
  std::string bytes;
  TByteWriter w(bytes);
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
  if (bytes.size() < kSize) return std::nullopt;
  TActivityCache cache;
  TByteReader head(bytes.substr(0, kSize));
  head.Seek(22);
  cache.Stamp = StampOf(GetDouble(head));
  // Room for 30 entries: records past the 31st are not read.
  const size_t records = std::min(bytes.size() / kSize, static_cast<size_t>(31));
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
  if (end > kMinutesPerDay) return {};
  return {HourMinute(first), end == kMinutesPerDay ? "24:00" : HourMinute(end)};
}

std::pair<std::string, std::string> ActivityDetailTimes(double start, uint16_t minutes) {
  const int first = StartMinute(start);
  if (first + minutes <= kMinutesPerDay) return ActivityRowTimes(start, minutes);
  // Whole minutes from the start's day, so that the end's date and time carry over exactly.
  const double day = std::isfinite(start) ? std::floor(start) : 0;
  const auto dated = [day](int minute) {
    const platform::DateTimeParts parts = platform::DecodeDateTime(
        day + minute / kMinutesPerDay + (minute % kMinutesPerDay) / 1440.0);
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
}

TActionListForm::~TActionListForm() {
  if (ActionListForm == this) ActionListForm = nullptr;
}

void TActionListForm::RequestList() {
  if (Stamp == 0) LoadCache();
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
  ClearEntries();
  Today = today;
  Stamp = stamp;
  if (entries.size() > kEntries) entries.resize(kEntries);
  for (size_t i = 0; i < entries.size(); ++i) {
    TActivityEntry& e = Entries[i + 1];
    e = std::move(entries[i]);
    e.Number = static_cast<uint8_t>(i + 1);
  }
  Count = static_cast<uint8_t>(entries.size());
  SaveCache();
  BuildRows();
}

void TActionListForm::RevStates(std::optional<uint8_t> newDay,
                                const std::vector<std::pair<uint8_t, uint8_t>>& changes) {
  if (newDay) {
    Today = *newDay;
    for (int i = 1; i <= kEntries; ++i) Entries[static_cast<size_t>(i)].State = 1;
  }
  for (const auto& [number, state] : changes) {
    if (number >= 1 && number <= kEntries) Entries[number].State = state;
  }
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
  if (!cache) return;
  ClearEntries();
  Stamp = cache->Stamp;
  for (const TActivityEntry& e : cache->Entries) Entries[e.Number] = e;
  Count = static_cast<uint8_t>(cache->Entries.size());
}

void TActionListForm::SaveCache() const {
  const platform::ResolvedPath file =
      platform::ResolvePath(kCacheFile, platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) return;
  const std::vector<TActivityEntry> entries(Entries.begin() + 1, Entries.begin() + 1 + Count);
  std::string error;
  if (!platform::ReplaceFileAtomically(file.path, ActivityCacheBytes(Stamp, entries), &error))
    WriteErrorLog("ActionListForm.SaveCache: " + error);
}

void TActionListForm::BuildRows() {
  for (TActivityRow& row : Rows) row = TActivityRow{};
  std::vector<int> listed;
  for (int i = 1; i <= Count; ++i) {
    const TActivityEntry& e = Entries[static_cast<size_t>(i)];
    if (e.State != 3 && (e.Weekday == 0 || e.Weekday == Today)) listed.push_back(i);
  }
  Pages = static_cast<uint8_t>(std::max<size_t>(1, (listed.size() + kRows - 1) / kRows));
  Page = std::clamp<uint8_t>(Page, 1, Pages);
  for (int r = 1; r <= kRows; ++r) {
    const size_t at = static_cast<size_t>((Page - 1) * kRows + r - 1);
    if (at >= listed.size()) break;
    const TActivityEntry& e = Entries[static_cast<size_t>(listed[at])];
    TActivityRow& row = Rows[static_cast<size_t>(r)];
    row.Entry = e.Number;
    row.Name = e.Name;
    row.State = e.State;
    std::tie(row.StartText, row.EndText) = ActivityRowTimes(e.Start, e.Minutes);
  }
}

void TActionListForm::PageUp() {
  if (Page <= 1) return;
  Selected = 0;
  --Page;
  BuildRows();
}

void TActionListForm::PageDown() {
  if (Page >= Pages) return;
  Selected = 0;
  ++Page;
  BuildRows();
}

void TActionListForm::Show() {
  TSe_Form::Show();
  Page = 1;
  BuildRows();
  Hovered = 0;
  Selected = 0;
}

void InstallActivities() {
  SetLoaderMaker("TActionListForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                   auto window =
                                                       std::make_unique<TActionListForm>();
                                                   ActionListForm = window.get();
                                                   return window;
                                                 },
                                                 [] { ActionListForm = nullptr; }});
  FlowSteps.EnterScene.Add(TEnterSceneStep::kWindowResets, [] {
    if (ActionListForm) ActionListForm->RequestList();
  });
}

void InstallActivityMessages(TFConnect& connect) {
  connect.RegisterBuilder(kRequestMajor, 0, [](TMessageWriter& message, uint8_t, int32_t) {
    message.Long(ActionListForm ? ActionListForm->Stamp : 0);
    return true;
  });
  connect.RegisterHandler(
      kListMajor, 0, Decoded<TActivityList>([](const TMessageContext&, const TActivityList& f) {
        if (ActionListForm) ActionListForm->RevActionList(f.Today, f.Stamp, f.Entries);
      }));
  connect.RegisterHandler(
      kListMajor, 1, Decoded<TActivityStates>([](const TMessageContext&, const TActivityStates& f) {
        if (ActionListForm) ActionListForm->RevStates(f.NewDay, f.Changes);
      }));
  connect.RegisterHandler(
      kListMajor, 2, Decoded<TActivityNotice>([](const TMessageContext&, const TActivityNotice& f) {
        if (ActionListForm) ActionListForm->RevNotice(f.Code);
      }));
}
