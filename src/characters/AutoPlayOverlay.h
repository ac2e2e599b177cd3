#pragma once
// What the screen shows over the scene of the automatic play: the view's own mark, the map,
// channel and position line at the bottom right, and the list of the automatic play's
// settings while it runs.
#include <cstdint>
#include <string>
#include <vector>

#include "characters/AutoPlayState.h"
#include "graphics/draw_target.h"

// The settings the list shows, as the auto-play window keeps them.
struct TAutoPlayOverlaySettings {
  bool AutoAttack = false;
  bool AdvancedFight = false;
  bool PetAdvancedFight = false;
  bool Wander = false;
  bool AutoPotions = false;
  bool BackWithoutPotions = false;
  bool LeaveAfterDeaths = false;
  bool LeaveAfterPetDeaths = false;
  // Safety amounts: the value and its percentage.
  int32_t PlayerHp = 0;
  int32_t PlayerHpPercent = 0;
  int32_t PlayerSp = 0;
  int32_t PlayerSpPercent = 0;
  int32_t PetHp = 0;
  int32_t PetHpPercent = 0;
  int32_t PetSp = 0;
  int32_t PetSpPercent = 0;
  bool HasPet = false;
  int32_t PlayerDeaths = 0;
  int32_t PlayerDeathLimit = 3;
  int32_t PetDeaths = 0;
  int32_t PetDeathLimit = 3;
  bool TimedLeave = false;
  bool TakeOffWorn = false;
  bool ThrowAway = false;
};

struct TOverlayLine {
  std::string Text;
  uint16_t Colour = 0xFFFF;
  bool operator==(const TOverlayLine&) const = default;
};

// The list's lines, top first.
std::vector<TOverlayLine> AutoPlayOverlayLines(const TAutoPlayOverlaySettings& settings);
// The settings list is drawn while automatic play runs with its information switch (option 11)
// on; the mark and the position line do not depend on it.
bool AutoPlayListShown(const TAutoPlayState& state);
// The channel's name as the position line shows it: a closing "<" one character ">" cut
// off, then at most 10 bytes, never half a double-byte character.
std::string OverlayChannelName(const std::string& name);
// The bottom line: map name, channel name and the player's position in map pixels.
std::string OverlayPositionLine(const std::string& mapName, const std::string& channel, int32_t x,
                                int32_t y);
// Each frame over the scene; nothing while the player's information window, the star-sky
// show, a mini-game or the quiz holds the screen.
void DrawAutoPlayOverlay(const TDrawTarget& target);
