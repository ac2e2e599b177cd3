#pragma once
// What the event manager uses of the windows, the figures' movement and the subsystems not
// built yet. Each owner fills in its entries when it lands; until then an empty entry does
// nothing, answers the default noted, or (for the figure steps) does the least the scene
// load needs.
#include <cstdint>
#include <functional>
#include <string>

class THuman;

struct TEventNeighbours {
  // The player's task mark n, 0 or 1 (default 0); the task window's request 24/5.
  std::function<uint8_t(int mark)> TaskMark;
  std::function<void()> SendTaskCheck;
  // The vehicle garage window hidden.
  std::function<void()> HideGarage;
  // The scene's tents freed; the shared question box hidden; the three house utensils that
  // are missing on a home's indoor floor reloaded.
  std::function<void()> ClearCamps;
  std::function<void()> HideAskTalk;
  std::function<void()> ReloadHouseUtensils;
  // Sound and effects stopped before a scene's events load (the install gives the sound
  // core's ambient sounds, effects and music; the centre effect is the scene effects').
  std::function<void()> StopCenterEffect;
  std::function<void()> StopAmbientSounds;
  std::function<void()> StopSoundEffects;
  std::function<void()> StopMusic;
  // The way-mark window: shown (when hidden) and placed at a map point, or hidden.
  std::function<void(int32_t x, int32_t y)> PlaceWayMark;
  std::function<void()> HideWayMark;
  // The player and its pets put at a map point (default: the player's position, target and
  // cell).
  std::function<void(int32_t x, int32_t y)> WarpPlayer;
  // The mall windows hidden.
  std::function<void()> HideMallForms;
  // The system notice box (default nothing).
  std::function<void(const std::string& text, uint32_t ms)> ShowNotice;
  // One of the windows that keep an NPC click from starting its event is shown or busy:
  // refill, the player's stall mode 2, the inn answer, money account, sale, inn ask and
  // follower windows, announcement, leave-word, warehouse menu, NPC upgrade, sale menu, the
  // two-player board game, the background and chess background, a running mini-game, the
  // star map, the extra bag, the bank item window, the inn window, the quiz (default: none).
  std::function<bool()> ClickEventNpcBlocked;
  // The point top-up window is shown: the trigger check rests (default: not shown).
  std::function<bool()> TopUpShown;
};

extern TEventNeighbours EventNeighbours;
