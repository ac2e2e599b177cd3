/*
 * Mirrors the server's task counters and task marks in two arrays indexed from 1 and raises a
 * changed flag for each kind. The counter methods rest on one search by id, where id 0 stands for
 * a free record, and keep TaskCounterUsed in step with the records. Loading writes the arrays in
 * bulk without notices, while SetMarkBit compares the old and new value first so that match-making
 * marks can show or withdraw their waiting notices.
 */
#include "characters/PlayerTasks.h"

#include <algorithm>
#include <string>

#include "characters/FigureNeighbours.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

namespace {

struct TMatchNotice {
  uint16_t RecordId;
  const char* Text;  // nullptr: a match-making mark without a notice
  bool Cancels;      // its clearing owes "取消撮合"
};

const TMatchNotice* MatchNoticeOf(uint16_t recordId) {
  static const std::string kTexts[] = {"現在不用P自動配對撮合中....."_b5,
                                       "單P自動配對撮合中....."_b5, "團p自動配對撮合中....."_b5,
                                       "4P挑戰賽自動撮合中"_b5};
  // The entries keep pointers into kTexts, so both tables are static and kTexts comes first; a
  // temporary string would leave Text dangling.
  static const TMatchNotice kNotices[] = {
      {50015, kTexts[0].c_str(), true}, {50013, kTexts[1].c_str(), true},
      {50017, kTexts[2].c_str(), true}, {50127, kTexts[3].c_str(), true},
      {10753, nullptr, false},          {10755, nullptr, false},
  };
  for (const TMatchNotice& n : kNotices)
    if (n.RecordId == recordId && recordId != 0) return &n;
  return nullptr;
}

constexpr uint16_t kSingleMatch = 50013;
constexpr uint16_t kTeamMatch = 50017;

}  // namespace

int TPlayerTasks::FindTaskCounter(uint16_t id) const {
  for (int slot = 1; slot <= kCounters; ++slot)
    if (counters_[slot].Id == id) return slot;
  return 0;
}

int TPlayerTasks::FreeTaskCounter() const {
  // A free record has id 0, so the id search finds it.
  return FindTaskCounter(0);
}

int TPlayerTasks::AddTaskCounter(uint16_t id, uint8_t n) {
  if (id == 0) return 0;
  int slot = FindTaskCounter(id);
  if (slot != 0) {
    // The sum is made in int and cannot wrap: 250 + 5 is stored as 255, 250 + 6 is refused.
    if (counters_[slot].Count + n > 255) return 0;
    counters_[slot].Count = static_cast<uint8_t>(counters_[slot].Count + n);
  } else {
    slot = FreeTaskCounter();
    if (slot == 0) return 0;
    counters_[slot] = TTaskCounter{id, n};
    ++TaskCounterUsed;
  }
  CountersChanged = 1;
  return slot;
}

int TPlayerTasks::SubTaskCounter(uint16_t id, uint8_t n) {
  if (id == 0) return 0;
  const int slot = FindTaskCounter(id);
  if (slot == 0 || counters_[slot].Count < n) return 0;
  counters_[slot].Count = static_cast<uint8_t>(counters_[slot].Count - n);
  // A counter that reaches zero gives its record back, so a later AddTaskCounter may place the
  // same id in another slot.
  if (counters_[slot].Count == 0 && TaskCounterUsed > 0) {
    --TaskCounterUsed;
    counters_[slot].Id = 0;
  }
  CountersChanged = 1;
  return slot;
}

int TPlayerTasks::RemoveTaskCounter(uint16_t id) {
  if (id == 0) return 0;
  const int slot = FindTaskCounter(id);
  if (slot == 0) return 0;
  if (TaskCounterUsed > 0) --TaskCounterUsed;
  counters_[slot] = TTaskCounter{};
  CountersChanged = 1;
  return slot;
}

uint8_t TPlayerTasks::GetMarkBit(int markNo) const {
  if (markNo < 1 || markNo > kMarks) return 0;
  // Marks 1..8 share byte 1, lowest bit first: mark 9 gives (9 + 7) / 8 = byte 2, bit 0, and mark
  // 4000 gives byte 500, bit 7.
  return (marks_[(markNo + 7) / 8] >> ((markNo - 1) % 8)) & 1;
}

void TPlayerTasks::SetMarkBit(int markNo, uint8_t value, bool inFight) {
  if (markNo < 1 || markNo > kMarks) return;
  if (value > 1) value = 0;
  // Read before the byte is written below, since only a real change of the bit shows or cancels a
  // notice.
  const uint8_t current = GetMarkBit(markNo);
  const uint16_t recordId = Ask(FigureNeighbours.MarkRecordId, uint16_t{0}, markNo);
  if (const TMatchNotice* notice = MatchNoticeOf(recordId)) {
    if (current < value && notice->Text != nullptr) {
      Call(FigureNeighbours.ShowSpeakerNotice, std::string(notice->Text), 0u);
    } else if (value < current && notice->Cancels) {
      if (inFight) {
        Call(FigureNeighbours.ShowSpeakerNotice, std::string("取消撮合"_b5), 1000u);
      } else {
        CancelNoticeDue = true;
      }
    }
  }
  uint8_t& byte = marks_[(markNo + 7) / 8];
  const uint8_t bit = static_cast<uint8_t>(1u << ((markNo - 1) % 8));
  byte = value == 1 ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
  MarksChanged = 1;
  // Tested after the write and for whichever mark was set, so a waiting cancel notice goes out on
  // the first call that finds both marks clear.
  if (CancelNoticeDue && GetMarkBit(TaskMarkNumber(kSingleMatch)) == 0 &&
      GetMarkBit(TaskMarkNumber(kTeamMatch)) == 0) {
    CancelNoticeDue = false;
    Call(FigureNeighbours.ShowSpeakerNotice, std::string("取消撮合"_b5), 0u);
  }
}

void TPlayerTasks::LoadTaskCounters(std::span<const uint8_t> groups) {
  if (groups.size() < 4) return;
  for (size_t at = 0; at + 4 <= groups.size(); at += 4) {
    const int slot = groups[at];
    if (slot < 1 || slot > kCounters) continue;
    // The id comes low byte first: bytes 5, 0x34, 0x12, 7 put id 0x1234 with count 7 in slot 5.
    // Slots not named keep their records.
    counters_[slot] =
        TTaskCounter{static_cast<uint16_t>(groups[at + 1] | groups[at + 2] << 8), groups[at + 3]};
  }
  // The count of records holding an id, so an overwritten slot is not counted twice and
  // free records stay usable.
  TaskCounterUsed = static_cast<int16_t>(std::count_if(
      counters_.begin() + 1, counters_.end(), [](const TTaskCounter& c) { return c.Id != 0; }));
  CountersChanged = 1;
}

void TPlayerTasks::LoadMarkBytes(std::span<const uint8_t> pairs) {
  for (size_t at = 0; at + 2 <= pairs.size(); at += 2) {
    const int index = pairs[at];
    if (index < 1 || index > kMarkBytes) continue;
    marks_[index] = pairs[at + 1];
  }
  MarksChanged = 1;
}
