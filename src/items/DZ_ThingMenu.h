#pragma once
// Two developer windows. The item drop list drops one unit of the chosen line's item from
// the bag. The item offset box asks the server to apply a pair of small signed offsets
// (x and y, -7..7) to an item (23/4) and shows the pair the server sends back (23/82).
#include <cstdint>
#include <vector>

#include "ui/se_UI.h"

class TFConnect;
class TSe_Editor;
class TSe_SelectText;
namespace platform {
class Clock;
}

class TCY_ThingMenu : public TSe_Form {
 public:
  TCY_ThingMenu();

  // The lines are the items of the bag, once each, in slot order.
  void Show() override;
  void Refresh();
  // Drops one unit of the line's item from the first bag slot holding it.
  void LineChosen(int line);

  TSe_SelectText* List = nullptr;
  std::vector<uint16_t> LineItems;
};

class TCY_DebugGetItem : public TSe_Form {
 public:
  TCY_DebugGetItem();

  // The skin, then the labels of the item and count editors.
  void Draw() override;
  void SendMode0();
  void SendMode1();
  // The offset byte of x and y: 1..7 as themselves, -1..-7 as 8 + |value|, anything else 0;
  // x in the high nibble. Both 10 ask for random offsets from `random`.
  static uint8_t PackOffsets(int32_t x, int32_t y, platform::Clock& random);
  // The signed value of the byte's high nibble.
  static int UnpackNibble(uint8_t value);
  // 23/82: the bag slot's item got the offsets.
  void RevOffsets(uint8_t slot, uint8_t offsets);

  // Request 23/4's fields from the editors.
  uint16_t ItemField() const;
  uint16_t CountField() const;
  uint8_t OffsetField(platform::Clock& random) const;

  TSe_Editor* ItemEditor = nullptr;
  TSe_Editor* CountEditor = nullptr;
  TSe_Editor* XEditor = nullptr;
  TSe_Editor* YEditor = nullptr;
  uint8_t SendMode = 0;
};

extern TCY_ThingMenu* CY_ThingMenu;
extern TCY_DebugGetItem* CY_DebugGetItem;

void InstallDeveloperItemWindows();
// Request 23/4; server 23/82.
void InstallDeveloperItemMessages(TFConnect& connect);
