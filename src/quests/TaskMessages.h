#pragma once
// The task counters and marks the server keeps for the player (major 24), the requests
// that change them, and what the task code lends the figures and the event manager.
#include "quests/MissionForm.h"

class TFConnect;

// Registers requests 24/1..24/6 and the blessing's 23/129, and server messages 24/1..24/7.
void InstallTaskMessages(TFConnect& connect);

// The task table's creation entry, then the seams below.
void InstallTasks();
// The seams the task code fills: the figures' mark record id and speaker notice, the event
// manager's mark test and 24/5, the task-mark lookup of the event conditions.
void JoinTaskSeams();
