#pragma once
// The two travel gadgets. The GPS window shows one of the GPS item's recorded points (one,
// two or three by the item), records the present place into it and asks the server to move
// the player there; the upgrade item raises a GPS item to the next level. The teleporter
// window of a driven vehicle lists the destinations of the vehicle's way kind (towns, sea
// layers, planets) and, with fuel enough, asks to be moved to one. Both only ask: the
// player's effect step sends the request once its light has run, and the move comes back as
// a scene change.
#include <array>
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TFConnect;
class TSe_ScrollButton;
class TSe_SelectText;

// The GPS items and how many points each keeps; the upgrade item.
inline constexpr uint16_t kGpsItemOne = 34006;
inline constexpr uint16_t kGpsItemTwo = 34195;
inline constexpr uint16_t kGpsItemThree = 34373;
inline constexpr uint16_t kGpsUpgradeItem = 37257;

class TGPSForm : public TSe_Form {
 public:
  TGPSForm();

  // Opened by using a GPS item from bag slot `slot`: beside the character window.
  void ShowForItem(uint8_t slot);
  void SetPointClick();
  void SetPointConfirmed();
  void TeleportClick();
  void PrevPoint();
  void NextPoint();
  // Shows the arrows the item's point count allows and keeps `PointIndex` within it.
  void RefreshArrows(bool changed);
  void Draw() override;
  // The upgrade item used from bag slot `slot`: asks which level to raise.
  void UseGpsItem(uint8_t slot);
  void ChooseUpgrade(int32_t choice);
  void ConfirmUpgrade();

  TSe_FixedButton* SetPointButton = nullptr;
  TSe_FixedButton* TeleportButton = nullptr;
  TSe_FixedButton* LeftArrow = nullptr;
  TSe_FixedButton* RightArrow = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* CornerClose = nullptr;
  uint8_t EffectPhase = 0;  // 0 while the first 1,500 ms run, 1 once the request went out
  uint8_t EffectKind = 0;   // 0 the GPS teleport, 1 the castle teleport
  uint8_t GpsSlot = 0;
  uint8_t PointIndex = 1;
  std::string PendingRequest;  // GPS slot, point index
  // The teleport's GPS slot and point, taken when its light starts: reopening the window or
  // recording a point while the light runs must not change or drop what the light sends.
  std::string TeleportRequest;
  std::string UpgradeRequest;  // the upgrade item's slot; then it and the GPS item's slot

 private:
  uint16_t ShownItem() const;
};

// The teleporter's destinations by way kind 1..3; row 0 is empty.
const std::array<std::string, 20>& TransmitTowns();
const std::array<std::string, 3>& TransmitSeaLayers();
const std::array<std::string, 4>& TransmitPlanets();

class TWS_TransmiForm : public TSe_FixedForm {
 public:
  TWS_TransmiForm();

  // Fills the list of `Mode`; any other mode leaves the window hidden.
  void Show() override;
  void Draw() override;
  // Row of the list (from 0) chosen.
  void DestinationClick(int32_t row);

  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* CornerClose = nullptr;
  TSe_FixedButton* UpArrow = nullptr;
  TSe_FixedButton* DownArrow = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_SelectText* List = nullptr;
  int32_t Destination = 0;  // 1-based row of the chosen destination
  uint8_t RequestSent = 0;
  int32_t Mode = 0;  // way kind 1..3 the list was opened for
  int32_t LandingCraftIcon = -1;
  int32_t SubmarineIcon = -1;
};

extern TGPSForm* GPSForm;
extern TWS_TransmiForm* WS_TransmiForm;

// The fuel a driven vehicle has left: a full tank by its item's grade less what it used,
// plus its reserve when the bag slot is a bag slot.
int64_t VehicleFuelLeft(uint16_t vehicleItem, uint8_t bagSlot);

// The loader's makers, the bag's item uses, the driver's self-click, the effect values the
// player's step reads and writes, and the scene change's second phase.
void InstallGpsWindows();
// Requests 74/1, 74/2, 74/4 and 69/n; the server's 74/2.
void InstallGpsWindowMessages(TFConnect& connect);
