#pragma once
// What the fight reaches of subsystems built above it (the boxes, the chat bar, the status
// bar, the window groups, the event manager, emotions, the arena lists, mini-games). Each
// owner fills its entries from its install function; an empty entry does nothing or answers
// the default noted.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "graphics/draw_target.h"
#include "support/geometry.h"
#include "support/seam.h"

class THuman;

// A player of the world arena list as 11/13 describes it.
struct TArenaPlayerRecord {
  struct TPair {
    uint16_t ItemId = 0;
    uint16_t Value = 0;
  };
  int32_t Id = 0;
  uint8_t Level = 0;
  uint8_t BodyKind = 0;
  std::array<uint8_t, 3> Looks{};
  int32_t LookGroup1 = 0;
  int32_t LookGroup5 = 0;
  uint8_t Element = 0;
  std::string Name;
  // Equipment places 0..6; the message's pairs beyond the seventh are read and dropped.
  std::array<TPair, 7> Equip{};
  uint8_t PetFlag = 0;
  uint16_t PetWeapon = 0;
  uint16_t PetNpcId = 0;
  std::string PetName;
};

struct TFightNeighbours {
  // The speaker box with an NPC's portrait (its speaker flag cleared while the line is put
  // up).
  TSeam<void(uint16_t npcId, const std::string& text, int32_t ms)> ShowSpeakerLine;
  // A chat line of a kind (0 the system's).
  TSeam<void(const std::string& text, uint8_t kind)> AddTalkMsg;
  // The chat bar's battle buttons: 1 slide in, 0 slide out; and its pending lock byte.
  TSeam<void(uint8_t in)> SetFightButtons;
  TSeam<void()> ClearFightLock;
  // The status bar's battle mode (1) or map mode (0).
  TSeam<void(uint8_t mode)> SetFightMode;
  // The small pet panel of command-bar member 1..4, showing the pet of a fight slot with its
  // top-left corner at a screen point (nothing).
  TSeam<void(int member, int petSlot, TPoint at)> DrawMemberPetPanel;
  // The HP (false) or SP (true) frame's point in such a panel, relative to the panel
  // (none: the pet frames have no tips).
  TSeam<TPoint(bool sp)> MemberPetFramePos;
  // The side windows put away when the player's own fighter is placed.
  TSeam<void()> HideSideForms;
  // A scene figure shows an emotion picture.
  TSeam<void(int32_t id, int32_t number)> ShowEmotion;
  // The world arena list: an entry made or updated.
  TSeam<void(const TArenaPlayerRecord& record)> StoreArenaPlayer;
  // The arena, PK and cooperative windows hidden before a fight screen is built; the arena
  // manager's reopen-the-arena-window flag (read, set, and the window shown again).
  TSeam<void()> HideFightSideWindows;
  TSeam<bool()> ReopenPkForm;
  TSeam<void(bool on)> SetReopenPkForm;
  TSeam<void()> ShowPkForm;
  // The scene's event fights: the slot 1..100 of the one numbered `number` (default 0) and
  // the music byte of a slot (default 0).
  TSeam<int(uint8_t number)> EventFightSlot;
  TSeam<uint8_t(int slot)> EventFightMusic;
  // The event manager's running fight dropped, its resume flag set.
  TSeam<void()> DropEventFight;
  // A running mini-game ended; the star-sky view closed with the main bars shown again.
  TSeam<void()> EndMiniGame;
  TSeam<void()> CloseStarSky;
  // The experience box's automatic-use display switched off.
  TSeam<void()> ExpBoxAutoOff;
  // The developer pose, action and skill panels, and the in-fight popup menus, hidden.
  TSeam<void()> HideDeveloperPanels;
  // The options window's cross-server mode (default off).
  TSeam<bool()> CrossServerMode;
  // The instance mission's status on the back surface, while the player's mission runs in
  // one of its copy scenes (default nothing).
  TSeam<void(const TDrawTarget& back)> DrawMissionStatus;
  // The options window's special-sound switch: casts speak with the caster's wave voice
  // (default off).
  TSeam<bool()> SpecSoundOn;
  // The fight HP bar of a figure drawn over it in the frame buffer (default none).
  TSeam<void(THuman& fighter, const TDrawTarget& frame)> DrawFightHpBar;
  // A figure filled from the arena's world list by id: false (default) when the list does
  // not hold it.
  TSeam<bool(int32_t id, THuman& figure)> CopyArenaPlayer;
  // The castle manager: a siege runs (state 1) and the player stands in a castle scene
  // (default false).
  TSeam<bool()> SiegeInCastle;
  // What the fight requests from the map ask: whether a figure (the player or another)
  // bathes, whether another player is busy, whether the player is in a training scene, the
  // options window's PK switch is off, and the scene is a battle-royale map (all default no).
  TSeam<bool(const THuman& figure)> Bathing;
  TSeam<bool(const THuman& figure)> FigureBusy;
  TSeam<bool()> InTrainingScene;
  TSeam<bool()> PkSwitchOff;
  TSeam<bool()> BattleRoyaleMap;
};
extern TFightNeighbours FightNeighbours;
