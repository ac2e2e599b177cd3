#pragma once
// The material query window: an item from the bag is put in and one query item (34179) pays
// for asking the server which basic materials it is made of (23/103); the answer (23/166)
// shows two numbers and up to five materials with their icons and names.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/se_UI.h"

class TFConnect;
class TCY_EquipImage;

inline constexpr int kMaterialCount = 68;
inline constexpr int kShownMaterials = 5;

struct TMaterialEntry {
  std::string_view Name;     // Big5
  std::string_view Picture;  // the icon's picture name
};
// The material of a code 1..68; null for any other code.
const TMaterialEntry* MaterialOfCode(int code);
// The items whose materials are never told.
bool IsQueryBlocked(uint16_t itemId);

class TReferToMaterial : public TSe_Form {
 public:
  struct TMaterial {
    int32_t PicIndex = -1;
    std::string Name;
  };

  TReferToMaterial();

  // A bag item put in: the refusals in order; a new item clears the previous one and its
  // answer.
  void DropItem(int bagSlot, uint16_t itemId);
  // The query: the first free query item pays, after the question.
  void QueryClick();
  // 23/166 while shown: result 1 the answer, 2 the item may not be asked about.
  void RevQueryResult(uint8_t result, const std::string& rest);
  // Clears the item and hides (the close buttons and the window groups).
  void CloseForm();

  void Show() override;
  void Hide() override;
  void Draw() override;

  TCY_EquipImage* ItemImage = nullptr;
  uint16_t ItemId = 0;
  uint8_t ItemSlot = 0;
  std::array<TMaterial, kShownMaterials + 1> Materials{};  // 1..5
  std::string ItemName;
  int32_t Value1 = -1;
  int32_t Value2 = -1;
  uint8_t PayItemSlot = 0;
  uint8_t PayMode = 1;

 private:
  void ClearItem(bool slotToo);
  void ClearMaterials();
  void DrawNumber(int32_t value, int32_t x, int32_t y);
};

extern TReferToMaterial* ReferToMaterial;

void InstallReferToMaterial();
// 23/103; 23/166.
void InstallReferToMaterialMessages(TFConnect& connect);
