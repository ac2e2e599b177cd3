#pragma once
// The action player of a fight slot: whatever the fighter does on screen during a round (its
// entry, a cast, its leaving) runs as one action object that the slot's player owns, ticks
// and frees.
#include <cstdint>
#include <memory>

#include "fight/RE_Skill.h"

inline constexpr uint16_t kEntryAction = 38;
inline constexpr uint16_t kLeaveAction = 39;

// The entry of a fighter at the start of a fight: it walks, glides or is put into its cell.
class TEnterFight {
 public:
  explicit TEnterFight(int slot);
  // The fighter back to rest.
  ~TEnterFight();
  TEnterFight(const TEnterFight&) = delete;
  TEnterFight& operator=(const TEnterFight&) = delete;
  void Tick();
  bool IsFinished() const { return State == 3; }

  int32_t Slot = 0;
  uint8_t State = 1;
};

class TSkill {
 public:
  uint8_t Slot = 0;
  uint16_t Kind = 0;  // 0 idle
  uint8_t Ready = 0;
};

class TAttack : public TSkill {
 public:
  explicit TAttack(int slot);
  ~TAttack();
  TAttack(const TAttack&) = delete;
  TAttack& operator=(const TAttack&) = delete;

  // Stops the running action, then starts `kind`: 0 nothing, 38 the entry, 39 the leaving
  // cast, any other the fighter's chosen action on the slot `target`.
  void Start(int kind, int target);
  // Frees the action; a leaving fighter's leave is completed first (unless the field goes).
  void Stop();
  // Frees the action without completing anything: its fighter is being taken off.
  void Drop();
  void Tick();
  // The frame step: a finished action stopped, then the tick.
  void Update();
  bool IsFinished() const;

  std::unique_ptr<TEnterFight> Entry;
  std::unique_ptr<TRE_Skill> Cast;
};
