#pragma once
// The portrait frame window: the two frame utensils show the home's owner and, once the
// server names one, a second character, drawn as role figures inside a frame picture.
#include <array>
#include <cstdint>

#include "characters/DZ_Human.h"
#include "net/DZ_BasicConnect.h"
#include "ui/se_UI.h"

// A 62/62: the operation and, for operation 1, the second figure's body kind, look index and
// the look numbers of appearance groups 1 and 5.
struct TPortraitFields {
  uint8_t Operation = 0;
  uint8_t BodyKind = 0;
  uint8_t LookIndex = 0;
  int32_t GroupOne = 0;
  int32_t GroupFive = 0;
  void Read(TMessageView& m);
};

class TPortraitForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 227;
  static constexpr int32_t kHeight = 170;
  static constexpr uint16_t kFirstFrameItem = 39153;
  static constexpr uint16_t kSecondFrameItem = 39154;

  TPortraitForm();
  ~TPortraitForm() override;

  void Open();
  void ResetFigures();
  void RevPortraitMessage(const TPortraitFields& f);
  void Draw() override;
  // The item of the utensil shown, 0 when it is gone.
  uint16_t UtensilItem() const;
  // The x offsets the role models give the second figure's place.
  static int32_t LeftModelOffset(int model);
  static int32_t RightModelOffset(int model);

  uint16_t UtensilNumber = 0;
  THuman LeftFigure{-1};
  THuman RightFigure{-1};
  bool LeftDrawn = false;
  bool RightDrawn = false;
  TPoint LeftPos{113, 104};
  TPoint RightPos{113, 104};
  uint8_t Frame = 0;
  std::array<int32_t, 9> FramePictures{};
};

extern TPortraitForm* PortraitForm;

// A click or press on a portrait frame utensil: opens the window for it and asks for the
// second figure (62/66); nothing when it already shows a frame of the same item.
void UsePortraitFrame(uint16_t number, uint16_t item);

void InstallPortraitForm();
