#pragma once
// What the figures and the scene figure manager use of the windows, the fight, the vehicles,
// the tents and the mini-games, which are built above them. Each owner fills in its entries
// when it lands; until then an empty entry does nothing or answers the default noted. The
// sound entries call the sound core unless replaced (tests record them).
#include <cstdint>
#include <functional>
#include <string>

class THuman;

struct TFigureNeighbours {
  // The system notice box: a text shown for `ms` milliseconds.
  std::function<void(const std::string& text, uint32_t ms)> ShowNotice;
  // Plays a sound file (a game path below the program folder).
  std::function<void(const std::string& file)> PlaySound;
  // Plays a voice clip (a name without ".ogg") once for each voice pack that holds it.
  std::function<void(const std::string& name)> PlayVoice;
  // The options' sound switch (default: the sound core's).
  std::function<bool()> SoundOptionOn;

  // Window steps: the chat input bar's sixth button; the attribute-regress window's refresh
  // while it is shown; the status bar's level-up mark unless the status window is shown; the
  // character window's twelve-byte block cleared; the main button bar's notice; the skill
  // window's refresh while it is shown.
  std::function<void(uint8_t visible)> ShowSixthButton;
  std::function<void()> RefreshAttrRegress;
  std::function<void()> MarkLevelUp;
  std::function<void()> ClearEquipFormBlock;
  std::function<void()> StartMainButtonNotice;
  std::function<void()> RefreshSkillWindow;

  // In a fight, an attribute message's change follows into the battle tables and the
  // fighter of the player (pet slot 0) or of one of its pets (1..4).
  std::function<void(uint8_t petSlot, uint8_t code, int32_t value)> FollowFighter;

  // The vehicle manager: a placed vehicle of slot 1..50 (null when none is placed there)
  // and its current index.
  std::function<THuman*(int slot)> PlacedVehicle;
  std::function<void(uint8_t index)> SetVehicleIndex;
  // The tent manager's tents 1..300 (null when none).
  std::function<THuman*(int index)> Tent;
  // The running mini-game's number (default 0, none).
  std::function<int()> MiniGame;
};
extern TFigureNeighbours FigureNeighbours;

// The defaults, as the program starts with them (tests put them back after replacing some).
TFigureNeighbours DefaultFigureNeighbours();
