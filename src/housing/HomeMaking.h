#pragma once
// Making at home: the five making jobs of the utensil manager driven by the server's major
// 64, the questions that pause, resume or abandon a job, and the requests 64/2..64/4; the
// house's open state and size (65/7, 65/12), the music utensil (62/59), and the hourglass,
// television, bank machine and house door questions (62/53, 62/54, 62/60, 65/3, 65/4).
#include <cstdint>
#include <string>
#include <string_view>

#include "support/seam.h"

class TFConnect;
struct TCompoundRecord;

// What the making and the house ask of the windows above the homes; each entry's owner fills
// it, an empty one does nothing.
struct THomeMakingNeighbours {
  // The partner crafting window: shown instead of starting a job while a maid-look utensil
  // stands in the home, and hidden with the making windows.
  TSeam<void()> ShowPartnerCrafting;
  TSeam<void()> HidePartnerCrafting;
  // The large (1) or the small (2) gas window unmarks its slots.
  TSeam<void(uint8_t tank)> UnmarkGasWindow;
  // The use of a gas tank in the own home shows the large (1) or the small (2) tank's window.
  TSeam<void(uint8_t tank)> ShowGasWindow;
};
extern THomeMakingNeighbours HomeMakingNeighbours;

// What the piano utensil asks of its window above the homes.
struct THomePianoNeighbours {
  // The seat is taken or taken again: the music stops and the piano window shows.
  TSeam<void()> ShowPiano;
  // The player clicked another utensil while seated at the piano.
  TSeam<void()> HidePiano;
};
extern THomePianoNeighbours HomePianoNeighbours;

// The recipe of a product; false when the table has none.
bool HomeRecipeOf(uint16_t product, TCompoundRecord& recipe);
// Every partner of the player making the job lets go of it; nobody makes it any more.
void ReleaseMakingPartners();

// The notice of a finished job: "製作" and the name (within 18 bytes), then "完成" for one
// making, or the number made ((batch + bonus) x count) and "個完成".
std::string MakingFinishedText(const std::string& name, int count, int batch, int bonus);
// The voice suffix of a finished job for a random number 1..100.
std::string_view MakingVoiceSuffix(int r);
// The track of the music utensil written in the per-player track file: the first line as a
// decimal number within 1..`trackCount`; 1 for anything else (missing, empty, not a number,
// out of the list).
int32_t HouseTrackFromFile(std::string_view bytes, int32_t trackCount);

// The handlers of major 64, 65/7, 65/12 and 62/59, and the requests 64/2..64/4, 62/53,
// 62/54, 62/60 (nothing: no fields), 65/3 and 65/4.
void InstallHomeMakingMessages(TFConnect& connect);
