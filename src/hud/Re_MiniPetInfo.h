#pragma once
// The small panel that shows one pet: its figure, a reborn mark, a cage icon, its level,
// HP and SP gauges and, on the main status bar, its experience. The status bar, the battle
// command bar's member pets and several pet windows each make their own panels and say
// where the pet comes from.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/geometry.h"
#include "support/seam.h"
#include "ui/kept_picture.h"
#include "ui/se_UI.h"

class TFollowNpc;

// What the panel shows of a pet.
struct TMiniPetValues {
  uint16_t NpcId = 0;
  uint16_t TransformNpcId = 0;
  int32_t HP = 0;
  int32_t MaxHP = 0;
  int32_t SP = 0;
  int32_t MaxSP = 0;
  int32_t Level = 0;
  int32_t Rebirth = 0;
  bool Caged = false;
  bool HasExp = false;
  int64_t Exp = 0;
  int64_t ExpMax = 0;
};

class TRe_MiniPetInfo : public TSe_panel {
 public:
  TRe_MiniPetInfo();
  ~TRe_MiniPetInfo() override;

  void Render(TSe_HInputDevice& Input) override;
  // The panel's own skin and icon, when it has either.
  void Draw() override;

  TPoint GetHpFramePos() const;
  TPoint GetSpFramePos() const;
  // The pet's values for the panel's source; NPC id 0 when there is none.
  TMiniPetValues Values() const;
  // One piece of the panel's drawing: a picture (or a source piece of it) at a screen point.
  struct TPiece {
    std::string_view Picture;  // a name the panel keeps while it lives
    TPoint At;
    TRect Source;      // empty: the whole picture
    int32_t Pic = -1;  // its cache index
  };
  // What the panel draws for the values with its top-left corner at (x, y). A maximum HP or
  // SP of 0 ends the list at that gauge's fill.
  std::vector<TPiece> Plan(const TMiniPetValues& values, int32_t x, int32_t y) const;
  void DrawPanel();
  // "Exp: " exp "/" expMax while the mouse is over the percentage (out of a fight); empty
  // otherwise.
  std::string ExpHintAt(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y,
                        const TMiniPetValues& values) const;

  // 0 the player's pet slot, 1 a fight slot, 2 an inn record, 3 the open bed's pet, 4 the
  // partner revival entry; others show nothing.
  uint8_t Source = 0;
  uint8_t Index = 0;
  bool StatusBarPanel = false;
  TPoint FigureOffset{0, 0};
  TPoint PartBase{25, 0};
  std::string LevelStrip = "Pet_Num_Lv_White_1";

 private:
  std::unique_ptr<TFollowNpc> Figure;
  // The pictures drawn on every frame, by index once found (see TKeptPicture).
  enum TKept : uint8_t {
    kPicReborn,
    kPicCage,
    kPicLevelWord,
    kPicLevelStrip,
    kPicHpWord,
    kPicHpFrame,
    kPicHpFill,
    kPicSpWord,
    kPicSpFrame,
    kPicSpFill,
    kPicExpFrame,
    kPicExpFill,
    kPicExpPercent,
    kPicCount
  };
  mutable std::array<TKeptPicture, kPicCount> kept_;
  // The plan of the last frame, its room used again by the next.
  std::vector<TPiece> plan_;
  void PlanInto(std::vector<TPiece>& plan, const TMiniPetValues& values, int32_t x,
                int32_t y) const;
};

// Pets of sources 2..4 come from windows built elsewhere; an empty entry answers nothing.
struct TMiniPetNeighbours {
  TSeam<std::optional<TMiniPetValues>(uint8_t source, uint8_t index)> StoredPet;
};
extern TMiniPetNeighbours MiniPetNeighbours;
