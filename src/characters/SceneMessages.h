#pragma once
// The messages that put players into scenes: the own player's and another player's
// appearance (major 3) with its reply (request 92), a listed player coming into view
// (major 4), the player in the scene and its notices (5/4, 5/6, 5/26, 5/27), warps (major 7)
// and the scene change (major 12) with the arrival step and its request 12/1.
//
// What these steps call of subsystems built above the figures, or not built yet, is in
// SceneNeighbours; an empty entry does nothing (or answers as noted).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"

class TFConnect;
class THuman;

struct TSceneNeighbours {
  // Figure steps of the movement and the player classes.
  TSeam<void(THuman& figure, uint8_t pose, uint8_t direction, uint8_t flag)> DoAction;

  // The scene change's teleport effect when the vehicle's way kind differs from the
  // transport window's (the owner checks and marks it run).
  TSeam<void()> TeleportEffect;

  // Another player appeared: the friends, army and alliance lists that show the id.
  TSeam<void(int32_t id)> RefreshSocialLists;
  // The own player's title into the emotion window and its settings refreshed.
  TSeam<void(const std::string& title)> SetEmotionTitle;
  TSeam<void()> RefreshEmotionSettings;
  // The event manager: its hold flag (the arrival step also keeps one of its own), the
  // destination of the arrival, its scene entry, the end of its running event and hold,
  // its five scene flags, the house name of a scene.
  TSeam<bool()> EventHold;
  TSeam<void(bool on)> SetEventHold;
  TSeam<void(uint16_t scene, int32_t x, int32_t y, int32_t eventIndex,
             const std::string& sceneName)>
      SetEventDestination;
  TSeam<void()> EventEnterScene;
  TSeam<void()> EndRunningEvent;
  TSeam<void(const std::array<uint8_t, 5>& flags)> SetSceneFlags;
  TSeam<void(uint16_t scene)> SetHouseName;

  // The per-scene managers and views the arrival resets, in its order.
  TSeam<void()> ClearGroundItems;
  TSeam<void()> ResetVehicles;
  TSeam<bool()> CutSceneRequested;  // the main form's cut-scene request flag
  TSeam<void()> ClearCutSceneRequest;
  TSeam<void()> HideSceneWindows;   // interaction, recruitment, account, warehouse, sale, inn
  TSeam<int32_t()> UtensilOwnerId;  // default 0: nobody
  TSeam<void()> HideFurnitureButton;
  TSeam<void()> HideRetainedFurniture;
  TSeam<void(bool visible)> SetWayMarkVisible;

  // The player in the scene (5/4).
  TSeam<void()> CheckHomeFloor;
  TSeam<void()> CancelItemTarget;
  TSeam<void()> HomeArrival;  // two home flags cleared, the home utensils' flags
  TSeam<void()> ClearWayMarkPending;
};
extern TSceneNeighbours SceneNeighbours;

// Registers the handlers of 3, 4, 5/4, 5/6, 5/26, 5/27, 7 and 12, the builders of 92 and
// 12/1, and the arrival step of the connection.
void InstallSceneMessages(TFConnect& connect);
