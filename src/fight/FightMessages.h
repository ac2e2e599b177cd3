#pragma once
// The fight's message family: the requests 11/0, 11/1, 11/2, 11/3, 11/250 and 19/2, and
// the server messages of major 11, 51/1, 53/5 to 53/11 and 22/4.
#include <string>

#include "fight/FightNeighbours.h"

class TFConnect;
class TMessageView;

void InstallFightMessages(TFConnect& connect);

// 11/13's fields: the id, and when it names no figure of the scene or the world list the
// arena player's record. `Known` says the id named such a figure (nothing more is read).
struct TArenaPlayerFields {
  bool Known = false;
  TArenaPlayerRecord Record;
  void Read(TMessageView& message);
};

// The line of 53/6.
std::string AllySpeechText(uint8_t mode, int32_t speakerId, uint16_t npcId, uint8_t kind);
