#pragma once
// The round's messages of the fight: the round results 50/1 and 50/2, the self result 50/3,
// the special motion 50/4, the area rule 50/6, the status 53/1, the fighter down 53/3 and
// the status targets 53/4.
#include <cstdint>
#include <string>
#include <vector>

class TFConnect;
class TMessageView;

void InstallRoundMessages(TFConnect& connect);

// 50/1: records of a u16 length L and L bytes (actor row and column, action, mode, effect
// count, effect records). A record shorter than its head reads its missing fields as 0 and
// carries no effect data.
struct TRoundResultFields {
  struct TAction {
    uint8_t Row = 0;
    uint8_t Column = 0;
    uint16_t ActionId = 0;
    uint8_t Mode = 0;
    uint8_t EffectCount = 0;
    std::string EffectData;
  };
  std::vector<TAction> Actions;
  void Read(TMessageView& message);
};
