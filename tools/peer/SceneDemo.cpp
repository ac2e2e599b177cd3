// The demo server's scene: the own player in the sample town after the role is entered,
// others of every body type around it once the client answered, and now and then one of
// them leaving the scene and coming back (the walk rules call MoveOthersNowAndThen).
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint16_t kTown = 10001;
constexpr uint16_t kField = 10002;
constexpr int32_t kOwnId = kDemoOwnId;
constexpr int32_t kFirstOtherId = 600001;
constexpr uint16_t kOwnX = 800;
constexpr uint16_t kOwnY = 600;
// Every this many walk requests one of the others leaves the town or comes back.
constexpr int kWalksPerMove = 5;

// The other players: a major 3 and a major 4 record of each body type, in a ring.
TPlayerSpec Other(int n) {
  const uint8_t body = static_cast<uint8_t>(n / 2 + 1);
  TPlayerSpec spec;
  spec.Id = kFirstOtherId + n;
  spec.BodyType = body;
  spec.Scene = kTown;
  spec.X = static_cast<uint16_t>(kOwnX - 160 + 40 * n);
  spec.Y = static_cast<uint16_t>(kOwnY + (n % 2 == 0 ? -80 : 80));
  spec.FigurePic = 1;
  spec.BodyLookNo = 1001001;
  spec.SecondLookNo = 1001001;
  for (size_t value = 1; value < StarterEquipment[body * 3].size(); ++value)
    if (StarterEquipment[body * 3][value] != 0) spec.Items.push_back(StarterEquipment[body * 3][value]);
  spec.Name = std::string("路人"_b5) + std::to_string(n + 1);
  spec.Nickname = std::string("見習生"_b5);
  return spec;
}
constexpr int kOthers = 8;

}  // namespace

void EnterWorld(TPeerConnection& c, const std::string& roleName) {
  TPlayerSpec own;
  own.Id = kOwnId;
  own.BodyType = 1;
  own.Scene = kTown;
  own.X = kOwnX;
  own.Y = kOwnY;
  own.FigurePic = 1;
  own.BodyLookNo = 1001001;
  own.SecondLookNo = 1001001;
  own.Name = roleName;
  c.Vars["scene"] = "own";
  c.Send(OwnPlayerMessage(own));
}

void AddSceneRules(TDemoScript& script) {
  script.Game.On(92, kAnySub, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["scene"] != "own") return;
    c.Vars["scene"] = "shown";
    c.Send(std::string("\x05\x04", 2));
    for (int n = 0; n < kOthers; ++n) c.Send(JoinMessage(n % 2 == 0 ? 3 : 4, Other(n)));
    c.Send(std::string("\x01\x0B", 2));
  });
}

void MoveOthersNowAndThen(TPeerConnection& c) {
  const int walks = std::stoi("0" + c.Vars["walks"]) + 1;
  c.Vars["walks"] = std::to_string(walks);
  if (walks % kWalksPerMove != 0) return;
  // Moves 1 and 2 take the first other away and back, 3 and 4 the second, ...
  const int move = walks / kWalksPerMove;
  const TPlayerSpec other = Other((move - 1) / 2 % kOthers);
  const bool away = move % 2 == 1;
  c.Send(SceneChangeMessage(other.Id, away ? kField : kTown, other.X, other.Y, 0, 0));
}

}  // namespace peer
