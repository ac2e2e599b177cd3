#pragma once
// The fight's end and auto-fight messages: the end countdown's start 81/3 and reset 51/2, the
// player's recent skills 5/11 and the level-up cheers 50/5.
#include <cstdint>
#include <vector>

class TFConnect;
class TMessageView;

// 50/5: a count byte, then that many fighter slots.
struct TLevelUpFields {
  std::vector<uint8_t> Slots;
  void Read(TMessageView& message);
};

void InstallFightEndMessages(TFConnect& connect);
