#include "items/ItemWindows.h"

#include <memory>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/WornEquip.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_ThingManage.h"
#include "items/EquipNeighbours.h"
#include "items/FT_PopHumanInfoForm.h"
#include "items/ItemRuleNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/se_ItemObject.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "sound/Se_Mp3PlayerForm.h"
#include "ui/Se_HInput.h"
#include "world/CY_Map.h"

namespace {

constexpr int kDragItemEntry = 39;

// A list row's icon becomes the held item.
void PickUpListIcon(TSe_HInputDevice& input, const TSe_DragPickUp& pickUp) {
  if (DragItem == nullptr) return;
  TSe_DragItem& drag = *DragItem;
  drag.PickUp(pickUp.Source);
  drag.PicIndex = pickUp.Picture;
  drag.Tag = pickUp.SourceSlot;
  drag.SetPosition(pickUp.Bounds.Left, pickUp.Bounds.Top);
  drag.Width = pickUp.Bounds.Right - pickUp.Bounds.Left;
  drag.Height = pickUp.Bounds.Bottom - pickUp.Bounds.Top;
  drag.SrcX = pickUp.SourceRect.Left;
  drag.SrcY = pickUp.SourceRect.Top;
  drag.SrcW = pickUp.SourceRect.Right - pickUp.SourceRect.Left;
  drag.SrcH = pickUp.SourceRect.Bottom - pickUp.SourceRect.Top;
  drag.UseSrcRect = true;
  drag.GrabX = pickUp.Grab.X;
  drag.GrabY = pickUp.Grab.Y;
  drag.SetHeld(true);
  drag.Visible = true;
  drag.Input = &input;
  input.DragObject = &drag;
}

}  // namespace

void InstallItemWindows() {
  RegisterCreationInstance<TSe_DragItem>(kDragItemEntry, "DragItem", DragItem);
  SetLoaderMaker("TSe_EquipForm2", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                  auto window = std::make_unique<TSe_EquipForm2>();
                                                  Se_EquipForm2 = window.get();
                                                  BagWindow = window.get();
                                                  return window;
                                                },
                                                [] {
                                                  Se_EquipForm2 = nullptr;
                                                  BagWindow = nullptr;
                                                }});
  SetWindowMaker("TFT_PopHumanInfoForm", FT_PopHumanInfoForm);
  // What the equipment asks of the character window: its pages, and its worn cells, which
  // it draws from the shown figure every frame (a refresh asks for nothing more).
  EquipNeighbours.BrowsedPage = [] {
    if (Se_EquipForm2 == nullptr) return uint8_t{0};
    const bool fighting = IsFighting(g_Player);
    return fighting ? Se_EquipForm2->BrowsePage : Se_EquipForm2->Page;
  };
  EquipNeighbours.ControlledPage = [] {
    return Se_EquipForm2 != nullptr ? Se_EquipForm2->Page : uint8_t{0};
  };
  // A pet takes equipment from the window only while it is out in its slot.
  EquipNeighbours.ShownPetState = [] {
    const THuman* shown = Se_EquipForm2 != nullptr ? Se_EquipForm2->Shown() : nullptr;
    const auto* pet = dynamic_cast<const TFollowNpc*>(shown);
    return pet != nullptr ? pet->Present : uint8_t{0};
  };
  // The MP3 player rests while the mouse drags the item its mark names: the mark is the
  // dragged item's id (none while nothing is held).
  Mp3PlayerNeighbours.DragItemMark = [] {
    return DragItem != nullptr && DragItem->Held() ? int32_t{DragItem->ItemId} : int32_t{0};
  };
  // A level change drops the points being assigned.
  FigureNeighbours.ClearEquipFormBlock = [] {
    if (Se_EquipForm2 != nullptr) Se_EquipForm2->Points.Reset();
  };
  WornEquipNeighbours.BlankEquipCell = [](uint8_t slot) {
    if (Se_EquipForm2 != nullptr) Se_EquipForm2->ClearEquipCell(slot, -1);
  };
  WornEquipNeighbours.RefreshEquipCell = [](uint8_t, uint8_t) {
    if (Se_EquipForm2 != nullptr) Se_EquipForm2->RefreshEquipCells();
  };
  WornEquipNeighbours.EquipWindowShown = [] {
    return Se_EquipForm2 != nullptr && Se_EquipForm2->Visible;
  };
  // The count box uses items on the figure the character window shows.
  ThrowThingNeighbours.CharacterPage = [] {
    return Se_EquipForm2 != nullptr ? Se_EquipForm2->UsePage() : uint8_t{0};
  };
  // The pet cage names the cage item the use asked about.
  PetMessageNeighbours.ItemInUseSlot = [] {
    return ThingManage != nullptr ? ThingManage->UseSlot : uint8_t{0};
  };
  // A new scene starts with the character window's grid empty and all its bag cells shown
  // (the warehouse's and the extra bag's grids are cleared by their own windows).
  FlowSteps.EnterScene.Add(TEnterSceneStep::kSkillAndItemWindows, [] {
    if (Se_EquipForm2 != nullptr) Se_EquipForm2->Grid.Clear();
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerSceneFields, [] {
    if (Se_EquipForm2 == nullptr) return;
    for (int slot = 1; slot <= TRe_ItemGridForm::kCells; ++slot) {
      Se_EquipForm2->Cells[static_cast<size_t>(slot)]->Visible = true;
    }
  });
  AddHeldItemSteps();
  ResetSteps.Add(TResetStep::kBarsAndCells, [] {
    if (Se_EquipForm2 != nullptr) Se_EquipForm2->ResetSelections();
  });
}

void AddHeldItemSteps() {
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerFlags, [] {
    if (DragItem != nullptr) DragItem->CancelDrag();
  });
  // A dropped connection lets go of what the mouse holds: the sweep only hides the windows,
  // and a scene sprite held (a home piece, goods) would stay lifted, and its release handler
  // armed, on the login screens.
  ResetSteps.Add(TResetStep::kWindows, [] {
    if (DragItem != nullptr) DragItem->CancelDrag();
  });
}

void SetUpItemWindows(TForm1& form) {
  // The held item is drawn over every window.
  form.Frame.Add(TFramePhase::kWindows, [] {
    if (DragItem != nullptr && InputDevice != nullptr) DragItem->Render(*InputDevice);
  });
  form.InputHooks.ToggleCharacter = [] {
    if (Se_EquipForm2 != nullptr) Se_EquipForm2->ToggleVisible();
  };
  form.ToolkitNeighbours().PickUpDragItem = [](const TSe_DragPickUp& pickUp) {
    if (InputDevice != nullptr) PickUpListIcon(*InputDevice, pickUp);
  };
}
