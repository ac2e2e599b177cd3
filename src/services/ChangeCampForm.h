#pragma once
// The tent style window: a style book asks the server to open it (23/94); the server's
// answer (23/159) shows it over the family of styles the book holds, with a preview of the
// tent. OK asks for the chosen style (65/12). Items of one fixed style ask at once, without
// the window. The style book's bag cell carries mark 14 while the window is open.
#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/se_UI.h"

class TFConnect;
class THuman;
class TCY_EquipImage;

inline constexpr uint8_t kTentStyleMark = 14;
// Families: 1 the basic styles, 2 the extended ones, 3 the single style 20, 4 an item of a
// fixed style (no window).
inline constexpr uint8_t kFixedStyleFamily = 4;

// The role sprite set the preview draws a tent picture from, by the archive level 0..5.
std::string_view TentSpriteSet(int32_t style, uint8_t family, int32_t picture,
                               uint8_t archiveLevel);

class TChangeCampForm : public TSe_FixedForm {
 public:
  TChangeCampForm();
  ~TChangeCampForm() override;

  // A style book's use: a previous book's cell is released, 23/94 asks to open.
  void OpenForItem(uint8_t bagSlot, uint8_t family);
  // An item of a fixed style: 65/12 at once with family 4.
  void UseFixedStyle(uint8_t bagSlot, uint8_t style);
  // The server's answer (slot and family stored first): mark, placement, first style.
  void RevOpen();
  void PrevStyle();
  void NextStyle();
  void ResetStyle();
  // 65/12 for a style of the family, then hidden.
  void ConfirmClick();

  void Hide() override;
  void Draw() override;

  int32_t TentStyle = 1;
  int32_t TentPicture = 9001;
  uint8_t TentSlot = 0;
  uint8_t TentFamily = 0;
  std::unique_ptr<THuman> Preview;
  TCY_EquipImage* CampKind = nullptr;

 private:
  void StepStyle(int delta);
  void GiveMarkBack();
};

extern TChangeCampForm* ChangeCampForm;

void InstallChangeCampForm();
// 23/94, 65/12; 23/158, 23/159.
void InstallChangeCampMessages(TFConnect& connect);
