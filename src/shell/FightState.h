#pragma once
// The fight state: the byte every figure carries (`THuman::InFight`) and the main form's
// input reads of the local player (`TPlayerInputState::FightState`). 0 is out of any fight, 4
// watching someone else's fight, and every other value taking part in one. The server sends
// the byte (the fight-start records, the scene's fight states), so any value may arrive; the
// named ones are those the client treats in a way of their own. It lives this low because the
// input routing and the sound read it too; the figures keep it as a plain byte.
#include <cstdint>

enum class TInFight : uint8_t {
  kNone = 0,
  kEventFight = 1,  // a scene event's fight: leaving it drops the event's running fight
  kNoMedals = 2,    // a fight the victory medals may not be used in
  kWatching = 4,
  kJoinedRunning = 5,  // joined a fight under way: placed at once, waits for the next round
  kNoFightKeys = 12,   // counts as out of a fight for the Alt keys and the status window's pet
  kMarkerAlways = 13,  // shows the fight marker over the figure even as a passenger
  kArena1 = 21,        // the two arena fights: leaving either reopens the arena window
  kArena2 = 22,
  // Only in a fight-start record: joins a fight under way without waiting for the round; the
  // byte kept is kJoinedRunning.
  kJoinedNoWait = 100,
};

constexpr bool operator==(uint8_t state, TInFight value) {
  return state == static_cast<uint8_t>(value);
}

constexpr uint8_t FightStateByte(TInFight value) {
  return static_cast<uint8_t>(value);
}

constexpr bool IsWatching(uint8_t state) {
  return state == TInFight::kWatching;
}

// Taking part in a fight; watching one does not count.
constexpr bool IsFighting(uint8_t state) {
  return state != TInFight::kNone && !IsWatching(state);
}

// Taking part in a fight or watching one: the battle screen is up instead of the map.
constexpr bool IsFightingOrWatching(uint8_t state) {
  return IsFighting(state) || IsWatching(state);
}
