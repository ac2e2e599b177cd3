#pragma once
// The client reset: back from any state to the server selection without ending the
// program. Sound stops, the player's per-server files are saved, the game connection closes
// (after handing what is queued to the socket once), the windows and managers that hold
// the logged-in player's data are emptied, and when the player was in the game the player,
// the scene, the queues and the map are made anew.
//
// Every step is guarded on its own: a step that fails is written to the error log and the
// rest still runs, so the socket is always closed, the flags always reset and the server
// list always shown. The shell does its own part of each step; the subsystems add theirs.
#include <cstdint>

#include "shell/DZ_Ctrl.h"

// The reset, in its order.
enum class TResetStep : uint8_t {
  kStopSound,        // the positional ambient sounds, then the music
  kStarSky,          // the star-sky view's state
  kChatSettings,     // the chat window's settings saved
  kClosingFlag,      // ClosingShown := 1; the team window's four pending marks
  kVehicleManager,   // the vehicle manager anew, empty
  kCloseSocket,      // the send queue handed to the socket once; the game socket closed
  kWindowResets,     // top-up window, status bar, MP3 player, sixth button, founding name
  kOrganisations,    // the emblem table saved and emptied; army window, alliance list
  kChatAndMail,      // chat window, both mail readers, furniture mail windows
  kMailAndBlocks,    // the mail box and the block list saved and emptied
  kWindows,          // every window hidden, the server selection shown, no pending step
  kFriendsAndLogin,  // the friends table emptied, LoggedIn 0, card and levelling windows
  // Only when the player was in the game:
  kBattle,           // the battle ground and field (in a fight)
  kQueues,           // the receive buffer emptied, both queues anew
  kPlayer,           // a new local player keeping the account name
  kSceneFigures,     // every scene figure and world list entry freed
  kSceneContent,     // chat lines, scene events, ground items, a running mini-game
  kLoginBackground,  // a new login background
  kGameFlags,        // DisconnectText, LoggedIn, InGame; the walk block; pending values
  kBarsAndCells,     // the team button; the character window's cells
  kMap,              // a new map
  kPicks,            // no selected and no pointed object; the team's pending values
  kManagers,         // ability, arena, title and cooperative-fight managers
  // Always, last:
  kPendingSwitch,  // the controller's part: the pending switch and EnterTime cleared
};

// Whether a step runs only when the player was in the game.
constexpr bool IsInGameResetStep(TResetStep step) {
  return step >= TResetStep::kBattle && step <= TResetStep::kManagers;
}

// The reset's steps; the subsystems add their calls (at start-up).
extern TFlowSteps<TResetStep> ResetSteps;

void ResetSession();
