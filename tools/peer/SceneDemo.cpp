// The demo server's scene: the own player in the sample town after the role is entered,
// others of every body type around it once the client answered, walking a loop round the
// ground objects near the entry point while the connection lasts.
#include <iterator>
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint16_t kTown = 10001;
constexpr int32_t kFirstOtherId = 600001;
constexpr uint16_t kOwnX = 800;
constexpr uint16_t kOwnY = 600;

// The other players: a major 3 and a major 4 record of each body type, in a ring.
TPlayerSpec Other(int n) {
  const uint8_t body = static_cast<uint8_t>(n / 2 + 1);
  TPlayerSpec spec;
  spec.Id = DemoOtherId(n);
  spec.BodyType = body;
  spec.Scene = kTown;
  spec.X = static_cast<uint16_t>(kOwnX - 160 + 40 * n);
  spec.Y = static_cast<uint16_t>(kOwnY + (n % 2 == 0 ? -80 : 80));
  spec.FigurePic = 1;
  spec.BodyLookNo = 1001001;
  spec.SecondLookNo = 1001001;
  for (size_t value = 1; value < StarterEquipment[body * 3].size(); ++value)
    if (StarterEquipment[body * 3][value] != 0)
      spec.Items.push_back(StarterEquipment[body * 3][value]);
  spec.Name = std::string("路人"_b5) + std::to_string(n + 1);
  spec.Nickname = std::string("見習生"_b5);
  return spec;
}

// A walk of another player: id, a direction byte (the client computes its own), x, y.
std::string OtherWalkMessage(int32_t id, TDemoLoopPoint to) {
  std::string m("\x06\x01", 2);
  for (int shift = 0; shift < 32; shift += 8) m += static_cast<char>(id >> shift & 0xFF);
  m += '\0';
  for (uint16_t word : {to.X, to.Y}) {
    m += static_cast<char>(word & 0xFF);
    m += static_cast<char>(word >> 8);
  }
  return m;
}

// Every other player one point further on the loop, each at its own place on it.
void WalkTheLoop(TPeerConnection& c) {
  const int step = std::stoi("0" + c.Vars["loop"]) + 1;
  c.Vars["loop"] = std::to_string(step);
  for (int n = 0; n < kDemoOthers; ++n)
    c.Send(OtherWalkMessage(DemoOtherId(n), DemoLoopPoint(n, step)));
}

}  // namespace

TPlayerSpec DemoOtherSpec(int n) {
  return Other(n);
}

int32_t DemoOtherId(int n) {
  return kFirstOtherId + n;
}

TDemoLoopPoint DemoLoopPoint(int other, int step) {
  // Round the glass box, the flag and the near tree: above them (behind) and below them (in
  // front), clear of the house, the walls and the entry's wall with its gap.
  static constexpr TDemoLoopPoint kLoop[] = {{520, 340}, {700, 330}, {880, 340}, {960, 460},
                                             {900, 620}, {700, 640}, {540, 620}, {480, 480}};
  constexpr int count = static_cast<int>(std::size(kLoop));
  return kLoop[((other + step) % count + count) % count];
}

void EnterWorld(TPeerConnection& c, const std::string& roleName, int32_t ownId) {
  TPlayerSpec own;
  own.Id = ownId;
  own.BodyType = 1;
  own.Scene = kTown;
  own.X = kOwnX;
  own.Y = kOwnY;
  own.FigurePic = 1;
  own.BodyLookNo = 1001001;
  own.SecondLookNo = 1001001;
  own.Name = roleName;
  c.Vars["scene"] = "own";
  c.Vars["own id"] = std::to_string(ownId);
  c.Vars["own name"] = roleName;
  c.Send(OwnPlayerMessage(own));
  // The record carries no level: without this the player would be level 0 and refused
  // everything with a level limit (an activity's teleport, an instance mission).
  constexpr uint8_t kLevelAttribute = 35;
  c.Send(TMessageWriter(std::string("\x08\x01", 2))
             .Byte(kLevelAttribute)
             .Byte(1)
             .Long(kDemoRoleLevel)
             .Long(0)
             .Take());
}

void AddSceneRules(TDemoScript& script) {
  script.Game.On(92, kAnySub, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["scene"] != "own") return;
    c.Vars["scene"] = "shown";
    c.Send(std::string("\x05\x04", 2));
    for (int n = 0; n < kDemoOthers; ++n) c.Send(JoinMessage(n % 2 == 0 ? 3 : 4, Other(n)));
    c.Send(std::string("\x01\x0B", 2));
    c.Every(kDemoLoopStepMs, WalkTheLoop);
  });
}

}  // namespace peer
