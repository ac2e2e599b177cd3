#pragma once
// The status icon row above the bottom bars: one icon per lasting state of the player that
// the player may act on (a left click runs the state's action, some a right click cancels
// it). The row reads the states every frame and keeps nothing beyond its icons.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/seam.h"
#include "ui/se_UI.h"

class TFConnect;

// What the row uses of windows and states built later; an empty entry answers off (0) or
// does nothing.
struct TStatusIconHooks {
  TSeam<bool()> AutoPlayOn;
  TSeam<void()> ShowAutoPlay;
  TSeam<void()> StopAutoPlay;
  TSeam<bool()> MercenaryOn;
  TSeam<uint8_t()> MemoryCardState;
  TSeam<void()> OpenMemoryCard;
  TSeam<uint8_t()> TransformState;
  TSeam<void()> EndTransform;
  TSeam<bool()> ExpAutoUseOn;
  TSeam<void()> ToggleExpBox;
  TSeam<void()> ToggleExpAutoUse;
  // The instance missions: their state (0 none, 2 ready to enter), whether a scene is an
  // instance scene, and the panel's enter and leave.
  TSeam<uint8_t()> DupState;
  TSeam<bool(uint16_t sceneId)> IsDupScene;
  TSeam<void()> EnterDup;
  TSeam<void()> LeaveDup;
  // The household utensils' crafting slot n (1..5): its item id (0 none).
  TSeam<uint16_t(int n)> CraftingItem;
  // The player stands on an indoor floor of a home.
  TSeam<bool()> OnHomeFloor;
  // A mini-game, the star-system view or a cut-scene hides the pause marks.
  TSeam<bool()> OverlaysHidden;
  // The player is in a team and does not lead it.
  TSeam<bool()> TeamMemberOnly;
};
extern TStatusIconHooks StatusIconHooks;

class TTimeEffectStatusForm : public TSe_FixedForm {
 public:
  static constexpr int kSlots = 17;
  static constexpr int kKinds = 18;

  TTimeEffectStatusForm();
  ~TTimeEffectStatusForm() override;

  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;
  // The row itself is a pictureless strip over the bottom bars: only its icons take the
  // mouse.
  bool HitTest(int32_t, int32_t) override { return false; }
  // Adds and removes the icons of the states, then lays the row out right to left.
  void Update();
  // Only the adding and removing, without the layout and its requests (the hidden row).
  void FollowState();
  void AddIcon(int kind);
  void RemoveIcon(int kind);
  void ClickIcon(int kind);
  void RightClickIcon(int kind);
  // The doubling item's icon for the multiplier.
  static uint16_t ExpIconItem(int multiplier);
  void ShowHourglassCrafts();
  bool IsEffectOn(int n) const;
  // On every entry into the game world: every icon goes.
  void Reset();

  struct TSlot {
    TSe_panel* Panel = nullptr;
    int Kind = 0;  // 0: free
    bool Small = false;
  };
  std::array<TSlot, kSlots + 1> Slots{};  // 1-based
  std::array<bool, kKinds + 1> Shown{};
  int Count = 0;
  // The screen x of each pause mark laid out by the last Update.
  std::vector<int32_t> PauseMarks;

 private:
  bool StateHolds(int kind) const;
  void Send(uint8_t major, uint8_t sub, int32_t variant = 0);
};

extern TTimeEffectStatusForm* TimeEffectStatusForm;

// The loader's maker of the row.
void InstallStatusIconRow();
// The requests of the icons' left clicks that carry nothing of a window: 5/14, 5/15, 5/16
// and 15/16 (no fields) and 74/3 (its one variant, 1, as the byte).
void InstallStatusIconMessages(TFConnect& connect);
