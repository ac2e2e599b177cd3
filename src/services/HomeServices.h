#pragma once
// The home utensil and pet windows of the services: the piano, the two gas tanks and the pet
// look transfer, with their requests (62/57, 62/62, 62/63, 23/179) and the server's piano
// note (23/161) and new pet look (107/1).
#include <cstdint>
#include <string_view>

class TFConnect;
class TForm1;

// 23/161: the note another player played (notes 1..7 sound).
struct TPianoHeard {
  uint8_t Note = 0;
};
// 107/1: a pet of the player and the NPC whose look it now wears.
struct TLookChanged {
  uint16_t PetId = 0;
  uint16_t LookNpcId = 0;
};
// The fields after the sub byte; false for a message cut short.
bool DecodePianoHeard(std::string_view rest, TPianoHeard& out);
bool DecodeLookChanged(std::string_view rest, TLookChanged& out);

void InstallHomeServices();
// The main form's keys while the piano window is up.
void SetUpHomeServices(TForm1& form);
// The family "pet look and piano" and 107/1 of the character services.
void InstallHomeServiceMessages(TFConnect& connect);
