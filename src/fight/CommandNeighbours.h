#pragma once
// What command input, the target click and the command bar reach above the fight: the shared
// skill checks, the castle siege's cell rules, the chat bar's whisper target, the status
// window and the work windows a command closes. Each owner fills its entries from its
// install function; an empty entry answers the default noted.
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"

class TFightHum;

struct TFightCommandNeighbours {
  // The shared check of a skill for an actor: it may replace the action by a default or
  // set it to 0 (default: the action stands, answer 0, usable). Whether a skill is learned by the
  // player (pet slot 0) or by a pet slot 1..4 (default false).
  TSeam<uint8_t(const TFightHum& actor, uint16_t& actionId, uint8_t mode)> CheckSkillUsable;
  TSeam<bool(uint8_t petSlot, uint16_t skillId)> HasLearnedSkill;
  // The castle siege in this scene: whether a cell is closed to the defenders' support
  // (default false); what a cell holds, 0 nothing, 1 the statue, 2 a siege device (default
  // 0); the refusal of an item on a cell by an actor of a side, empty when allowed (default
  // allowed).
  TSeam<bool(uint8_t row, uint8_t column)> DefenderSupportClosed;
  TSeam<uint8_t(uint8_t row, uint8_t column)> CastleCellHolds;
  TSeam<std::string(uint16_t itemId, uint8_t row, uint8_t column, uint8_t side)> SiegeItemRefusal;
  // The chat bar's whisper target.
  TSeam<void(int32_t playerId)> SetWhisperTarget;
  // The status window shows a pet page (0 none) or hides.
  TSeam<void(uint8_t page)> ShowStatusPet;
  TSeam<void()> HideStatusWindow;
  // The repair, GPS, picnic-box and experience-box windows put away when input ends.
  TSeam<void()> HideWorkWindows;
  // A sound command input played (the program leaves it empty).
  TSeam<void(const std::string& file)> SoundPlayed;
};
extern TFightCommandNeighbours FightCommandNeighbours;
