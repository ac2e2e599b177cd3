#pragma once
// The chaos-crystal window: an equipment piece and a crystal are put in, and each OK asks the
// server to set one crystal into the piece (23/127). The crystals already set show as fires
// on a ring of 16 places, the first tier's below the second's; the server's answer (23/214)
// gives the piece its new inlay code.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/se_UI.h"

class TFConnect;
class TCY_EquipImage;

inline constexpr uint8_t kStoneMark = 27;
inline constexpr int kRingPlaces = 16;
inline constexpr int kMaxCrystals = 32;
inline constexpr int32_t kCrystalSupplyCap = 999;

// One fire of the ring: the place 1..16 and the fire picture (1 the first tier's, 3 the
// second's).
struct TRingFire {
  int Place = 0;
  int Fire = 0;
  bool operator==(const TRingFire&) const = default;
};

// The fires a piece with `count` crystals shows, in drawing order: each place shows the fire
// of its highest crystal.
std::vector<TRingFire> RingFires(int count);
// The place the next crystal goes to, marked while the piece is in the first tier; 0 none.
int NextRingPlace(int count, bool pieceIn);

class TConfuseStoneForm : public TSe_Form {
 public:
  TConfuseStoneForm();

  // A bag piece put in: the refusals in order, then its crystal count and the mark 27.
  void SetEquip(int bagSlot, uint16_t itemId);
  // The crystal shown (name and icon) and its grade; the caller sets CrystalSlot.
  void SetCrystal(uint16_t itemId);
  // OK: the cap checks, the first setting after opening asks.
  void ConfirmClick();
  // The setting itself: 23/127 with this stack or another stack of the grade.
  void Apply();
  // 23/214 result kind 1.
  void RevResult(uint8_t newCount, uint8_t bagSlot, uint16_t inlayCode);
  // The crystals of the grade the bag holds (free, unmarked), shown capped at 999; none left
  // clears the crystal.
  void UpdateSupply();

  void Show() override;
  void Hide() override;
  void Draw() override;

  TSe_GrBasic* ConfirmButton = nullptr;
  TCY_EquipImage* EquipImage = nullptr;
  TCY_EquipImage* CrystalImage = nullptr;
  std::array<uint8_t, kRingPlaces + 1> FirePhases{};  // 1..16
  uint8_t CrystalCount = 0;
  uint8_t EquipSlot = 0;
  uint8_t CrystalSlot = 0;
  bool AskFirst = true;
  uint8_t CrystalGrade = 0;

 private:
  void Reset();
  void ClearEquip();
  void ClearCrystal();
  void Send();
  void DrawFire(const char* picture, int place, int32_t dx, int32_t dy, int32_t w, int32_t h);
};

extern TConfuseStoneForm* ConfuseStoneForm;

// The loader entry, the bag's drop targets and the crystals' use.
void InstallConfuseStoneForm();
// 23/127; 23/214.
void InstallConfuseStoneMessages(TFConnect& connect);
