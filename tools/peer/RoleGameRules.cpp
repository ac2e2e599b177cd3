// The demo server's side of the role games the client decides alone. The gadget launcher's
// request (57/6) starts the catch-doll machine the first time on a connection; every later
// one starts the next role game in turn: the sheep dream with sheep (57/1 op 5, mode 1), with
// pigs (mode 2), the brawl against the sample wolves with three lives (op 2, mode 2), the
// hunter (op 4) and the memory game (op 15), then round again. The client's result (57/1) is
// logged and the game is ended (57/2) a second later: the client repeats its report until
// then.
#include <cstdint>
#include <iterator>
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kRoleMiniGame = 57;
constexpr const char* kRoleGame = "role";
constexpr int kRoleEndDelayMs = 1000;

struct TRoleGameLine {
  uint8_t Op;
  uint16_t Number;
  uint8_t Mode;
};

constexpr TRoleGameLine kRoleGameLines[] = {
    {5, 0, 1}, {5, 0, 2}, {2, kDemoThrowOpponent, 2}, {4, 0, 0}, {15, 0, 0},
};

TPeerRule RoleEarlierRule(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found =
      script.Game.Find(std::string{static_cast<char>(major), static_cast<char>(sub)});
  return found ? *found : TPeerRule{};
}

// Ends the role game once the second since its report has passed.
void EndRoleGame(TPeerConnection& c) {
  if (c.Vars["role end"] != "due") return;
  c.Vars["role end"].clear();
  if (c.Vars["minigame"] == kRoleGame) c.Vars["minigame"].clear();
  c.Send(std::string("\x39\x02", 2));
}

}  // namespace

void StartDemoRoleGame(TPeerConnection& c, uint8_t op, uint16_t number, uint8_t mode) {
  c.Vars["minigame"] = kRoleGame;
  c.Vars["role end"].clear();
  c.Send(TMessageWriter(std::string("\x39\x01", 2)).Byte(op).Word(number).Byte(mode).Take());
}

void AddRoleGameRules(TDemoScript& script) {
  const TPeerRule gadget = RoleEarlierRule(script, kRoleMiniGame, 6);
  script.Game.On(kRoleMiniGame, 6, [gadget](std::string_view request, TPeerConnection& c) {
    std::string& presses = c.Vars["gadget presses"];
    const int press = presses.empty() ? 0 : std::stoi(presses);
    presses = std::to_string(press + 1);
    if (press == 0 || !c.Vars["minigame"].empty()) {
      if (gadget) gadget(request, c);
      return;
    }
    const TRoleGameLine& line =
        kRoleGameLines[static_cast<size_t>(press - 1) % std::size(kRoleGameLines)];
    StartDemoRoleGame(c, line.Op, line.Number, line.Mode);
  });
  const TPeerRule leave = RoleEarlierRule(script, kRoleMiniGame, 1);
  script.Game.On(kRoleMiniGame, 1, [leave](std::string_view request, TPeerConnection& c) {
    if (c.Vars["minigame"] != kRoleGame) {
      if (leave) leave(request, c);
      return;
    }
    const int result = request.size() >= 3 ? static_cast<uint8_t>(request[2]) : -1;
    c.Log("role game result " + std::to_string(result));
    c.Vars["role end"] = "due";
    if (c.Vars["role timer"].empty()) {
      c.Vars["role timer"] = "on";
      c.Every(kRoleEndDelayMs, EndRoleGame);
    }
  });
}

}  // namespace peer
