// The scene messages as the program installs them (3, 4, 5, 7, 12), through the transport's
// frames and the dispatch step with its receive pause, over the player, the world list, the
// figure manager and a map without a map pack, before and after the own player is known.
// Input: a first byte whose bit 0 makes the own player known at once, then repeated
// [selector][length][bytes]: selectors 0..4 put major 3, 4, 5, 7 or 12 before `length`
// bytes; 5, 6 and 7 are followed by one byte that steers ids and places and send the first
// `length` bytes of a whole own-player message, join record or scene change.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "input_log.h"
#include "peer/SceneMessageWriters.h"
#include "shell/PlayerLogin.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace {

constexpr int32_t kOwnId = 5000;
constexpr uint16_t kScene = 10001;
constexpr uint8_t kMajors[] = {3, 4, 5, 7, 12};

peer::TPlayerSpec Player(int32_t id, uint8_t steer) {
  peer::TPlayerSpec spec;
  spec.Id = id;
  spec.Scene = steer % 2 == 0 ? kScene : kScene + 1;
  spec.X = steer;
  spec.Y = steer;
  spec.Items = {100, 600};
  spec.Name = "name";
  spec.Nickname = "nick";
  return spec;
}

void Deliver(TDispatchRig& rig, const std::string& message) {
  if (message.empty()) return;
  rig.transport.ClientSocket1Read(TFCtrl::EncodeStream(FrameMessage(message), rig.ctrl.CipherKey));
  for (int frame = 0; frame < 4 && !rig.transport.RevQueue.empty(); ++frame) {
    rig.transport.CY_DelRevQueue();
    rig.clock.Advance(30);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TInputErrorLog inputLog;
  TDispatchRig rig(AllFamilies());
  SessionOpen = true;
  TPlayer player;
  g_Player = &player;
  CreateHumManage();
  TMap map;
  Map = &map;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!input.empty() && (static_cast<uint8_t>(input[0]) & 1) != 0)
    Deliver(rig, peer::OwnPlayerMessage(Player(kOwnId, 0)));
  size_t at = input.empty() ? 0 : 1;
  while (at + 2 <= input.size()) {
    const uint8_t selector = static_cast<uint8_t>(input[at]);
    const size_t length = static_cast<uint8_t>(input[at + 1]);
    at += 2;
    const bool whole = selector % 8 >= 5;
    const std::string_view bytes = input.substr(at, whole ? 1 : length);
    at += bytes.size();
    const uint8_t steer = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
    const int32_t id = steer % 3 == 0 ? kOwnId : 7000 + steer;
    std::string message;
    switch (selector % 8) {
      case 5:
        message = peer::OwnPlayerMessage(Player(id, steer)).substr(0, length);
        break;
      case 6:
        message = peer::JoinMessage(steer % 2 == 0 ? 3 : 4, Player(id, steer)).substr(0, length);
        break;
      case 7:
        message = peer::SceneChangeMessage(id, kScene + steer % 2, steer, steer, steer, steer,
                                           {{steer, static_cast<uint8_t>(steer % 7)}})
                      .substr(0, length);
        break;
      default:
        message = std::string(1, static_cast<char>(kMajors[selector % 8])) + std::string(bytes);
        break;
    }
    Deliver(rig, message);
  }

  WHumManage->ClearAll();
  WHumManage->Spare().reset();
  FreeHumManage();
  Map = nullptr;
  g_Player = nullptr;
  MapPlayer = TMapPlayerView{};
  PlayerLogin() = TPlayerLogin{};
  SessionOpen = false;
  return 0;
}
