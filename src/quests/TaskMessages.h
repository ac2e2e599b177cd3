#pragma once
// The task counters and marks the server keeps for the player (major 24), the requests
// that change them, and what the task code lends the figures and the event manager.
#include <string>

class TFConnect;

// The mission-mark box's two editors, which requests 24/1, 24/2, 24/3 and 24/6 read: the
// task id and the count, in decimal. (The box itself is the mission-mark window's.)
struct TMissionForm {
  std::string IdText = "0";
  std::string CountText = "0";
};
extern TMissionForm MissionForm;

// Registers requests 24/1..24/6 and the blessing's 23/129, and server messages 24/1..24/7.
void InstallTaskMessages(TFConnect& connect);

// The task table's creation entry, then the seams below.
void InstallTasks();
// The seams the task code fills: the figures' mark record id and speaker notice, the event
// manager's mark test and 24/5, the task-mark lookup of the event conditions.
void JoinTaskSeams();
