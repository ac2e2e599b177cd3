#pragma once
// The world PK list: up to 100 players the PK arena's fights draw from, each a figure of its
// own kept beside the scene's, and the manager that finds them and copies them into fight
// figures. The PK messages fill the list.
#include <array>
#include <cstdint>
#include <memory>

#include "characters/DZ_Player.h"

inline constexpr int kWorldPkPlayers = 100;

// A listed PK player: made like another player of the scene, its five followers hidden.
class TWorldPKPlayers : public TPlayers {
 public:
  explicit TWorldPKPlayers(int32_t objectNo);

  uint8_t AdventureLevel = 0;
};

class TWorldPKManage {
 public:
  TWorldPKManage();
  ~TWorldPKManage();
  TWorldPKManage(const TWorldPKManage&) = delete;
  TWorldPKManage& operator=(const TWorldPKManage&) = delete;

  // The first entry 1..100 with the id; 0 when none.
  int IndexOfId(int32_t id) const;
  // The entry of a list index 1..100; null outside.
  TWorldPKPlayers* Entry(int index) const;
  // Copies the listed player of `id` into a fight figure; nothing for an id not listed.
  void CopyToFigure(int32_t id, THuman& figure) const;
  // The entry of `id` to be filled: its own when listed, else a new one in the next place.
  // The places run 1..100 and wrap to 1, so a 101st player takes place 1 again.
  TWorldPKPlayers& EntryToStore(int32_t id);

  int32_t StartValue = 1;
  // The place the next new entry takes.
  int NextPlace = 1;

 private:
  std::array<std::unique_ptr<TWorldPKPlayers>, kWorldPkPlayers + 1> players_;
};

extern TWorldPKManage* WorldPKManage;

// The manager's creation entry (29).
void InstallWorldPKManage();
