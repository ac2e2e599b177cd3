#pragma once
// The officer view: a window meant to list the game's officers (named NPCs) with a
// description each. It is switched off: made at start-up and reset on every scene entry,
// never shown, its table never loaded, its server message ignored. The data file's reader
// is kept for the day it is switched on.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_UI.h"

class TFConnect;
class TSe_Memo;
class TSe_SelectText;
class TSe_SelectTextPlus;

inline constexpr int kOfficers = 801;
inline constexpr size_t kOfficerBitBytes = 101;
inline constexpr size_t kOfficerNameBytes = 14;
inline constexpr size_t kOfficerTextBytes = 240;
// The one byte the officer data file is scrambled with (every byte XOR this key).
inline constexpr uint8_t kOfficerFileKey = 0x5A;

struct TOfficerEntry {
  int32_t NpcId = 0;
  std::string Name;         // at most 14 bytes
  std::string Description;  // at most 240 bytes
  uint8_t Shown = 0;
  bool operator==(const TOfficerEntry&) const = default;
};

// The officers of the unscrambled file text: line pairs "<npc id>.<name>" and the
// description, at most 801 pairs. A pair whose first line is not a positive decimal id with
// its full stop is left out; texts are cut at a whole character.
std::vector<TOfficerEntry> ParseOfficerText(std::string_view text);
// The same from the scrambled file bytes.
std::vector<TOfficerEntry> ReadOfficerFile(std::string_view bytes, uint8_t key = kOfficerFileKey);

class TFT_OfficerView : public TSe_Form {
 public:
  TFT_OfficerView();
  ~TFT_OfficerView() override;

  // Every shown flag and the bit set cleared, the list and boxes emptied, no preview.
  void Reset();
  // Switched off: nothing is shown and nothing is sent.
  void ShowOfficer(int32_t npcId, bool send) {
    (void)npcId;
    (void)send;
  }
  // A row of the list: the boxes emptied; no officer is found by the row's text.
  void ListClick(int32_t row);
  void PreviousPage();
  void NextPage();
  void Draw() override {}

  int32_t PageCount = 0;
  int32_t CurrentPage = 0;
  std::array<TOfficerEntry, kOfficers + 1> Officers{};
  std::array<uint8_t, kOfficerBitBytes> ShownBits{};
  int32_t OfficerCount = 0;
  bool PreviewShown = false;
  TSe_Memo* NameBox = nullptr;
  TSe_Memo* PageBox = nullptr;
  TSe_SelectText* List = nullptr;
  TSe_SelectTextPlus* Description = nullptr;
};

extern TFT_OfficerView* FT_OfficerView;

void InstallOfficerView();
// Request 5/6: the 101-byte bit set (nothing in this program asks for it).
void InstallOfficerMessages(TFConnect& connect);
