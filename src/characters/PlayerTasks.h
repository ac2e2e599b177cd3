#pragma once
// The player's task state, which the server keeps and the client mirrors: up to 200 task
// counters (a count of steps done under the id of a task's progress record) and one bit per
// task mark number (a set mark: the task is passed). The task window follows both through
// the two changed flags.
#include <array>
#include <cstdint>
#include <span>

struct TTaskCounter {
  uint16_t Id = 0;  // 0: a free record
  uint8_t Count = 0;
};

class TPlayerTasks {
 public:
  static constexpr int kCounters = 200;
  static constexpr int kMarkBytes = 500;
  static constexpr int kMarks = kMarkBytes * 8;

  // The record 1..200 holding the id (the first one), 0 when none.
  int FindTaskCounter(uint16_t id) const;
  // The first free record, 0 when all are used.
  int FreeTaskCounter() const;
  // Each answers the record changed, 0 when refused (the state is then unchanged).
  int AddTaskCounter(uint16_t id, uint8_t n);
  int SubTaskCounter(uint16_t id, uint8_t n);
  int RemoveTaskCounter(uint16_t id);

  // Sets (1) or clears (0, or any value above 1) a mark 1..4000; others are ignored. The
  // match-making marks show their waiting notices; `inFight` says whether the player fights.
  void SetMarkBit(int markNo, uint8_t value, bool inFight);
  uint8_t GetMarkBit(int markNo) const;

  // The server's whole lists at game entry: groups of slot, id (word) and count; pairs of a
  // byte index 1..500 and its value. Entries outside the ranges are ignored; a trailing
  // part group is no group.
  void LoadTaskCounters(std::span<const uint8_t> groups);
  void LoadMarkBytes(std::span<const uint8_t> pairs);

  const TTaskCounter& Counter(int slot) const { return counters_[slot]; }
  int16_t TaskCounterUsed = 0;
  uint8_t CountersChanged = 0;
  uint8_t MarksChanged = 0;
  // A match-making mark was cleared outside a fight: "取消撮合" is shown once neither the
  // single nor the team match-making mark is set.
  bool CancelNoticeDue = false;

 private:
  std::array<TTaskCounter, kCounters + 1> counters_{};  // 1-based
  std::array<uint8_t, kMarkBytes + 1> marks_{};         // 1-based
};
