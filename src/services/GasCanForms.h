#pragma once
// The two gas tank windows of a home, the large tank (utensil 39122) and the small one
// (39123): the player's bag as a grid of 10 rows of 5, in which gas items (47009) are marked
// with a left click and unmarked with a right click; the store button sends the marked slots
// (62/62, 62/63) and the server's making answers take the marks off. One design with the
// constants of each tank.
#include <array>
#include <cstdint>
#include <string>

#include "items/RE_ItemGridForm.h"

inline constexpr uint8_t kGasStoreSub = 62;       // major 62
inline constexpr uint8_t kSmallGasStoreSub = 63;  // major 62

// What sets the two tanks apart.
struct TGasTankKind {
  const char* ClassName;
  const char* Picture;
  int32_t Width;
  int32_t Height;
  const char* GaugeName;
  uint16_t Capacity;
  uint8_t Mark;
  uint8_t Sub;
  int32_t GaugeHeight;
  int32_t GaugeX;
  int32_t GaugeY;
};

inline constexpr TGasTankKind kLargeGasTank = {
    "TGasCanForm", "Form_GasCan2", 333, 481, "GasCanCap", 6000, 19, kGasStoreSub, 100, 213, 225};
inline constexpr TGasTankKind kSmallGasTank = {"TSmallGasForm",
                                               "Form_SmallGasCan",
                                               331,
                                               481,
                                               "SmallGasCan",
                                               250,
                                               20,
                                               kSmallGasStoreSub,
                                               75,
                                               212,
                                               233};

// The gauge's first source row for an amount: the filled part grows upwards. An amount past
// the capacity starts at row 0, never above the picture.
int32_t GasGaugeTop(const TGasTankKind& kind, uint16_t amount);

class TGasTankForm : public TRe_ItemGridForm {
 public:
  explicit TGasTankForm(const TGasTankKind& kind);

  void Show() override;
  void Hide() override;
  void Draw() override;

  // The cells' left and right clicks.
  void MarkSlot(int slot);
  void UnmarkSlot(int slot);
  void UnmarkAll();
  // The store button.
  void StoreClick();

  // The gas the tank holds now (the player's amount for this tank).
  uint16_t Amount() const;
  const TGasTankKind& Kind() const { return kind_; }

  std::array<uint8_t, kCells + 1> Marked{};
  std::string StoreText;
  TSe_FixedButton* StoreButton = nullptr;
  TSe_FixedButton* CloseSmallButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  int32_t GaugePicture = -1;

 private:
  const TGasTankKind& kind_;
};

class TGasCanForm : public TGasTankForm {
 public:
  TGasCanForm() : TGasTankForm(kLargeGasTank) {}
};

class TSmallGasForm : public TGasTankForm {
 public:
  TSmallGasForm() : TGasTankForm(kSmallGasTank) {}
};

extern TGasCanForm* GasCanForm;
extern TSmallGasForm* SmallGasForm;
