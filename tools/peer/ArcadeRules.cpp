// The demo server's side of the games the client decides alone, on the game-corner keeper's
// list: the answer (20/9) "打地鼠" (35) ends the talk (20/8) and starts the hit-mouse game with
// the mouse (57/1 op 3, 11000), "南瓜大戰" (36) the pumpkin game (op 17), "幸運接接樂" (37) the
// lucky catch (op 13, 10000) and "丟丟樂" (38) the throw game against the sample wolves on
// ground 1 (op 1). The client decides these games: its result (57/1) is logged and the game is
// ended (57/2).
#include <cstdint>
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kArcadeEvent = 20;
constexpr uint8_t kArcadeMiniGame = 57;
constexpr const char* kArcadeGame = "arcade";

struct TArcadeLine {
  uint8_t Code;  // the answer 20/9 of the list line ("3" and the row)
  uint8_t Op;
  uint16_t Number;
  bool Ground;  // the throw game's start carries the ground
};

constexpr TArcadeLine kArcadeLines[] = {
    {35, 3, 11000, false},
    {36, 17, 0, false},
    {37, 13, 10000, false},
    {38, 1, kDemoThrowOpponent, true},
};

std::string ArcadeEventHead(uint8_t sub) {
  return std::string{static_cast<char>(kArcadeEvent), static_cast<char>(sub)};
}

TPeerRule ArcadeEarlierRule(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found =
      script.Game.Find(std::string{static_cast<char>(major), static_cast<char>(sub)});
  return found ? *found : TPeerRule{};
}

void StartArcadeGame(const TArcadeLine& line, TPeerConnection& c) {
  c.Vars["minigame"] = kArcadeGame;
  TMessageWriter start(std::string("\x39\x01", 2));
  start.Byte(line.Op).Word(line.Number).Byte(0);
  if (line.Ground) start.Byte(kDemoThrowGround);
  c.Send(start.Take());
}

}  // namespace

void AddArcadeRules(TDemoScript& script) {
  // The keeper's list lines of these games; every other answer goes to the earlier rule.
  const TPeerRule answer = ArcadeEarlierRule(script, kArcadeEvent, 9);
  script.Game.On(kArcadeEvent, 9, [answer](std::string_view request, TPeerConnection& c) {
    const TArcadeLine* chosen = nullptr;
    if (c.Vars["game keeper"] == "asked" && request.size() >= 3) {
      for (const TArcadeLine& line : kArcadeLines)
        if (line.Code == static_cast<uint8_t>(request[2])) chosen = &line;
    }
    if (!chosen) {
      if (answer) answer(request, c);
      return;
    }
    c.Vars["game keeper"].clear();
    c.Send(ArcadeEventHead(8));
    StartArcadeGame(*chosen, c);
  });
  // The result of a game the client decides: logged, then the game is ended.
  const TPeerRule leave = ArcadeEarlierRule(script, kArcadeMiniGame, 1);
  script.Game.On(kArcadeMiniGame, 1, [leave](std::string_view request, TPeerConnection& c) {
    if (c.Vars["minigame"] != kArcadeGame) {
      if (leave) leave(request, c);
      return;
    }
    const int result = request.size() >= 3 ? static_cast<uint8_t>(request[2]) : -1;
    c.Log("arcade result " + std::to_string(result));
    c.Vars["minigame"].clear();
    c.Send(std::string("\x39\x02", 2));
  });
}

}  // namespace peer
