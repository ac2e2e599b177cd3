#pragma once
// Writers of the server messages that put players into scenes, for the tests and the demo
// peer: the own player's appearance (major 3), the join record of another player (majors 3
// and 4), the scene change (major 12) and the warp (major 7). Each returns the whole
// message, major byte first.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace peer {

struct TPlayerSpec {
  int32_t Id = 0;
  uint8_t BodyType = 1;
  uint8_t Element = 1;
  uint8_t Level = 1;
  uint16_t Scene = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t Look1 = 0;
  uint8_t Look2 = 0;
  uint8_t FigurePic = 0;
  int32_t BodyLookNo = 0;
  int32_t SecondLookNo = 0;
  std::vector<uint16_t> Items;
  std::string Name;
  std::string Nickname;  // the join record's second name; the own player's title
  uint8_t DisplayByte = 0;
};

std::string OwnPlayerMessage(const TPlayerSpec& player);
// `major` is 3 or 4.
std::string JoinMessage(uint8_t major, const TPlayerSpec& player);
std::string SceneChangeMessage(int32_t id, uint16_t scene, uint16_t x, uint16_t y, uint16_t event,
                               uint8_t floor,
                               const std::vector<std::pair<uint8_t, uint8_t>>& flags = {});
std::string WarpMessage(int32_t id, uint16_t scene, uint16_t x, uint16_t y, uint8_t floor);

}  // namespace peer
