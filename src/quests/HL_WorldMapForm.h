#pragma once
// The world as a whole: the compass window (the sailing map with the player's figure at his
// position, minimised to a small button and restored), the global-map teleport window (a globe
// with 40 places; a confirmed place asks the server to move the player there, the teleport
// item's bag cell locked meanwhile) and the home's globe window (41 places that only name
// themselves). The player's plain look drawn as a map mark is shared with the mini-maps.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/se_UI.h"

class TFConnect;
class THuman;

// One place of the globe: globe coordinates (12,000 x 12,000 units), a hidden flag, the
// coordinates the hint shows and whether the hint names the Mediterranean.
struct TGlobePlace {
  std::string_view Name;
  int32_t GlobeX = 0;
  int32_t GlobeY = 0;
  int32_t Hidden = 0;
  int32_t ShownX = 0;
  int32_t ShownY = 0;
  int32_t Mediterranean = 0;
  int32_t Spare = 0;
};

// Places 1..40 of the teleport window (entry 0 unused); their targets are MagicMapTargets.
extern const std::array<TGlobePlace, 41> MagicPlaceTable;
// Places 1..41 of the home's globe (entry 0 unused).
extern const std::array<TGlobePlace, 42> GlobePlaceTable;

// The hint of a place: its name and the shown coordinates in brackets.
std::string GlobePlaceHint(const TGlobePlace& place);

inline constexpr uint8_t kTeleportLock = 16;  // the bag cell's lock code while the window waits

// The player's plain look drawn at a screen point (frame code 4, frame 0, from the body's
// sprite set): `figure` takes the player's look first. With `keptLook` a figure wearing another
// look is drawn with the body and look bytes it keeps beside it; a mounted copy is drawn on
// foot. False when the body has no role model or no set (nothing drawn).
bool DrawPlayerMarkFigure(THuman& figure, int32_t x, int32_t y, bool keptLook);

class THL_WorldMapForm : public TSe_Form {
 public:
  THL_WorldMapForm();
  ~THL_WorldMapForm() override;

  void UseCompass(uint8_t slot);
  void ToggleMinimize();
  void Draw() override;
  void Hide() override;
  void Reset();
  void DrawPlayerMark();

  TSe_FixedButton* MinButton = nullptr;
  double ScaleX = 0;
  double ScaleY = 0;
  uint8_t State = 0;  // 0 closed, 1 open, 2 minimised
  uint32_t Slot = 0;
  uint16_t MapScene = 0;
  // The spare figure of the mark (CompassFigure while this window exists).
  std::unique_ptr<THuman> Figure;
};

class TMagicMap : public TSe_FixedForm {
 public:
  TMagicMap();

  void UseItem(uint8_t slot, uint8_t variant);
  void PlaceClick(int32_t row);
  void ConfirmTeleport();
  void Hide() override;
  void RevReleaseSlot(uint8_t slot);

  std::array<TSe_FixedButton*, 41> PlaceButtons{};
  TSe_FixedButton* CloseButton = nullptr;
  double ScaleX = 0;
  double ScaleY = 0;
  int32_t ChosenPlace = 0;
  uint8_t ItemSlot = 0;
  uint8_t Variant = 0;
};

class TGlobaForm : public TSe_FixedForm {
 public:
  TGlobaForm();

  std::array<TSe_FixedButton*, 42> PlaceButtons{};
  TSe_FixedButton* CloseButton = nullptr;
  double ScaleX = 0;
  double ScaleY = 0;
};

extern THL_WorldMapForm* HL_WorldMapForm;
extern TMagicMap* MagicMap;
extern TGlobaForm* GlobaForm;
// The spare figure the compass window and the world mini-map draw the player's mark with.
extern THuman* CompassFigure;

// The three windows' makers (the compass window's also makes the spare figure) and the bag's
// item uses that open them.
void InstallWorldMaps();
// The request 23/89 and the server's 23/168 and 23/169.
void InstallWorldMapMessages(TFConnect& connect);
