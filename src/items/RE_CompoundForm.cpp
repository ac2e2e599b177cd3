/*
 * Runs the window where bag items are laid into slots and sent off to be compounded, and plays its
 * lights. A click on a bag cell leads to PutIn, which fills a slot and marks the cell;
 * CompoundClick checks the mix and builds CompoundRequest, and SendRequest has it sent through the
 * registered builder. Answers arrive in RevCompoundResult or RevInlayResult, which store the
 * result and hide its bag cell; Draw then starts the flight, shows the cell again and forgets the
 * result. The centre-screen effect at the end is separate and keeps its own state.
 */
#include "items/RE_CompoundForm.h"

#include <string_view>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemMessages.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRules.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

using item_rules::Notice;

TRe_CompoundForm* RE_CompoundForm = nullptr;

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kCompoundFormWidth = 299;
constexpr int32_t kCompoundFormHeight = 467;
constexpr uint16_t kTextColor = 2113;
constexpr uint8_t kPlainCompound = 14;
constexpr uint8_t kMiddleCompound = 87;
constexpr uint8_t kHighCompound3 = 101;
constexpr uint8_t kCrystalCompound = 115;
constexpr uint8_t kCompoundResult = 13;
constexpr uint8_t kInlayResult = 77;
constexpr uint8_t kLockCompound = 6;
// The first of the drawn marks of a bag cell is the compound selection.
constexpr size_t kCompoundMark = 0;
constexpr int kLightFrames = 23;
constexpr int32_t kLightFrameMs = 60;
constexpr double kCompoundFormFlightSpeed = 0.4;
const std::string kCompoundFormNoticeLocked = notice::kItemLocked;

// Item classes of the compound rules.
constexpr uint8_t kCrystalCategory = 20;
constexpr uint8_t kLuckyBagKind = 149;
constexpr uint8_t kCritCrystalCategory = 54;
constexpr uint8_t kGunCategory = 11;

// Items for which CompoundClick demands exactly one inlay piece as partner. Without the item table
// no item counts as such.
bool IsCrystalOnly(uint16_t itemId) {
  if (FItem == nullptr) return false;
  const uint8_t kind = FItem->GetKind(itemId);
  return FItem->IsKind142Item(itemId) || kind == 162 || kind == 163;
}

std::string Cut(std::string_view text, size_t limit) {
  return std::string(CutBig5(text, limit));
}

std::string Bracketed(uint16_t itemId) {
  return "[ " + (FItem != nullptr ? FItem->GetName(itemId) : std::string()) + " ]";
}

void SetMark(int slot, bool on) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return;
  PlayerStores->BagLocks[static_cast<size_t>(slot)].Busy[kCompoundMark] = on ? 1 : 0;
}

bool HasMark(int slot) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return false;
  return PlayerStores->BagLocks[static_cast<size_t>(slot)].Busy[kCompoundMark] != 0;
}

// The cauldron's strip, looping or played once, at a point of the window.
TLightSetup CauldronSetup(int32_t x, int32_t y, bool loop) {
  TLightSetup setup;
  setup.Name = "Compounding";
  setup.FrameInterval = kLightFrameMs;
  setup.X = x;
  setup.Y = y;
  setup.Loop = loop ? 1 : 0;
  setup.Alpha = 255;
  setup.Motion = loop ? 0 : kLightOneShot;
  setup.FramesInStrip = kLightFrames;
  setup.FirstFrame = 1;
  setup.LastFrame = kLightFrames;
  return setup;
}

// The frame a light shows now, counted from 1.
int ShownFrame(const TLight& light) {
  return light.FrameCounter + 1;
}

}  // namespace

// Builds the child controls once and leaves the optional ones hidden; UpdateOptions decides on
// each drawn frame which of them show. The window is centred: (800 - 299) / 2 = 250 and (600 -
// 467) / 2 = 66.
TRe_CompoundForm::TRe_CompoundForm() {
  Name = "TRe_CompoundForm";
  SetVisible(false);
  SetPicture("Form_Compound_1", (kScreenWidth - kCompoundFormWidth) / 2,
             (kScreenHeight - kCompoundFormHeight) / 2, kCompoundFormWidth, kCompoundFormHeight,
             true, 0, 0, kCompoundFormWidth, kCompoundFormHeight);
  Width = kCompoundFormWidth;
  Height = kCompoundFormHeight;
  LayoutCells(24, 77);
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage* cell = Cells[static_cast<size_t>(slot)];
    cell->TextColor = kTextColor;
    cell->OnMouseDown = [this, cell] {
      BeginItemDrag(cell);
      CellPress(cell->Tag);
    };
    cell->OnMouseUpTag = [this](int32_t tag) { CellClick(tag); };
    cell->OnRightMouseUpTag = [this](int32_t tag) { CellRightClick(tag); };
  }
  for (int i = 1; i <= kSlots; ++i) {
    auto* cell = TSe_GrBasic::Create<TComImage>(*this);
    SlotCells[static_cast<size_t>(i)] = cell;
    cell->Name = i == 1 ? "CompoundItem_Main" : "CompoundItem_Sub";
    cell->SetRole(3, static_cast<uint8_t>(i));
    cell->Tag = i;
    if (i == 1) {
      cell->SetPosition(206, 167);
      cell->Width = 66;
      cell->Height = 44;
    } else {
      cell->SetPosition(206, 51 * i + 128);
      cell->Width = 66;
      cell->Height = 32;
    }
    cell->TextColor = kTextColor;
    cell->OnRightMouseUpTag = [this](int32_t tag) { ClearSlot(tag); };
  }
  MakePictureButton(*this, "Btn_Close_S_1", 249, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", kCompoundFormWidth / 2 + 15, 429, 56, 20,
                    [this] { Hide(); });
  CompoundButton = MakePictureButton(*this, "Btn_Compound_1", kCompoundFormWidth / 2 - 71, 429, 56,
                                     20, [this] { CompoundClick(); });
  LevelButton = MakePictureButton(*this, "Btn_CompSk_1", 56, 47, 43, 20,
                                  [this] { LevelPopupOpen = !LevelPopupOpen; });
  // Indexed by level, so entry 0 is filler. The tops lie one button height, 20, apart, with level
  // 3 highest, above the window's upper edge.
  constexpr std::array<int32_t, 4> kLevelTops{0, 25, 5, -15};
  for (uint8_t level = 1; level <= 3; ++level) {
    TSe_FixedButton* button =
        MakePictureButton(*this, "Btn_CompSk_" + std::to_string(level), 56, kLevelTops[level], 43,
                          20, [this, level] { ChooseLevel(level); });
    button->Visible = false;
    LevelButtons[level] = button;
  }
  LevelButton->Visible = false;
  MiddleCheckBox =
      MakePictureButton(*this, "btn_UnCheck_1", 21, 50, 16, 16, [this] { ToggleMiddle(); });
  MiddleCheckBox->Visible = false;
  MiddleCaption = TSe_GrBasic::Create<TSe_Editor>(*this);
  MiddleCaption->SetPosition(38, 53);
  MiddleCaption->Width = 150;
  MiddleCaption->Height = 10;
  MiddleCaption->ReadOnly = true;
  MiddleCaption->SetTextColor(kTextColor);
  MiddleCaption->SetText("使用中階鍊金術"_b5);
  MiddleCaption->Visible = false;
  FramePic = CachePicIndex("Icon_RoleSelectFrame");
  SkillIconPic = CachePicIndex("Icon_UseCompoundSkill");
  StartIdleLight();
}

void TRe_CompoundForm::Show() {
  if (Ask(ItemUseNeighbours.CheckTradeSafetyLock, false, kLockCompound)) return;
  TRe_ItemGridForm::Show();
  // The settings come first, because the check box picture below depends on UseMiddle.
  LoadSettings();
  ReadSkills();
  MiddleCheckBox->SetPicture(UseMiddle ? "btn_Check_1" : "btn_UnCheck_1", 21, 50, 16, 16, true, 0,
                             0, 16, 16);
  ResetResult();
}

void TRe_CompoundForm::Hide() {
  // Only a window that was open has choices worth keeping.
  if (Visible) SaveSettings();
  ClearSlots();
  if (PlayerStores != nullptr) {
    for (int slot = 1; slot <= kBagSlots; ++slot) SetMark(slot, false);
  }
  StartIdleLight();
  // Makes a bag cell that was hidden for a pending result visible again before the window goes.
  ForgetResult();
  TRe_ItemGridForm::Hide();
}

void TRe_CompoundForm::ToggleVisible() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

// If nothing can be loaded, the present choices stay. A kept level of 0 leaves HighLevel alone,
// while 5, for example, becomes 1.
void TRe_CompoundForm::LoadSettings() {
  uint8_t middle = 0;
  uint8_t high = 0;
  SettingsKnown = true;
  if (!Ask(ItemWindowNeighbours.LoadCompoundSettings, false, middle, high)) return;
  UseMiddle = middle != 0;
  // The level rule: a kept level other than 2 or 3 is level 1.
  if (high != 0) HighLevel = high == 2 || high == 3 ? high : 1;
}

void TRe_CompoundForm::SaveSettings() {
  Call(ItemWindowNeighbours.SaveCompoundSettings, static_cast<uint8_t>(UseMiddle ? 1 : 0),
       HighLevel);
}

void TRe_CompoundForm::ReadSkills() {
  const auto learned = [](uint16_t skillId) {
    if (FSkill == nullptr || g_Player == nullptr || FSkill->IndexOfId(skillId) == 0) return false;
    // The key is used as an index into SkillLevels, so it is checked against 1..kSkillKeys first;
    // a listed skill still at level 0 doesn't count as learned.
    const uint16_t key = FSkill->GetKey(skillId);
    return key != 0 && key <= kSkillKeys && g_Player->SkillLevels[key].Level > 0;
  };
  MiddleSkill = learned(kMiddleSkill);
  HighSkill = learned(kHighSkill);
  const std::string name = FSkill != nullptr ? FSkill->GetName(kMiddleSkill) : std::string();
  MiddleCaption->SetText("使用"_b5 + (name.empty() ? "使用中階鍊金術"_b5 : Cut(name, 24)));
}

// Slots are refreshed before the base class draws, and the lights come afterwards so that they lie
// on top. The steps below lead from the cauldron's play to the flight and on to the reset.
void TRe_CompoundForm::Draw() {
  RefreshSlots();
  TRe_ItemGridForm::Draw();
  UpdateOptions();
  const TDrawTarget target = FrameTarget();
  if (LevelButton->Visible && SkillIconPic >= 0 && CachePicDB != nullptr) {
    const TPoint at = LevelButton->GetScreenPos();
    CachePicDB->DrawPic(SkillIconPic, at.X - 38, at.Y, true, 0);
  }
  CompoundLight.UpdateAndDraw(target, true);
  // A light played once switches itself off after its last frame.
  const bool running = CompoundLight.Number != 0;
  // An answer that arrives after the flight frame can still start its flight while the cauldron
  // plays, hence the comparison with at least kFlyFrame. ResultShown keeps the flight from
  // starting twice.
  if (Compounding && ResultItem != 0 && !ResultShown && ShownFrame(CompoundLight) >= kFlyFrame) {
    StartFlight();
  }
  bool flying = false;
  if (ResultShown && ResultLight.Number != 0) {
    ResultLight.UpdateAndDraw(target, true);
    // A flight switches itself off once it has reached its cell.
    flying = ResultLight.Number != 0;
    if (!flying) ShowBagCell(ResultCell, true);
  }
  if (Compounding && !running) {
    Compounding = false;
    StartIdleLight();
  }
  // The result is dropped once neither light is busy. An answer that comes after the cauldron has
  // stopped ends here too: its bag cell is shown again without a flight.
  if (!Compounding && !flying && (ResultItem != 0 || ResultCell != 0)) ForgetResult();
}

// Keeps the filled slots in step with the bag, which can change while items lie here. If the bag
// slot has become empty, the window's slot is cleared and the mark goes with it.
void TRe_CompoundForm::RefreshSlots() {
  for (int i = 1; i <= kSlots; ++i) {
    TSlot& slot = Slots[static_cast<size_t>(i)];
    TComImage& cell = *SlotCells[static_cast<size_t>(i)];
    if (slot.BagSlot == 0) continue;
    const TThing* thing = BagThingAt(slot.BagSlot);
    if (thing == nullptr || thing->ItemId == 0 || thing->Count == 0) {
      ClearSlot(i);
      continue;
    }
    slot.ItemId = thing->ItemId;
    cell.ItemId = thing->ItemId;
    cell.Count = thing->Count;
    cell.Condition = thing->Condition;
    cell.ForgeLevel = thing->ForgeLevel;
    cell.LookItemId = thing->LookItemId;
    cell.Attr14 = thing->Attr14;
  }
  for (int c = 1; c <= kCells; ++c) Cells[static_cast<size_t>(c)]->Hint.clear();
}

// With both skills the level button replaces the check box; with the middle skill alone the check
// box shows; otherwise neither does.
void TRe_CompoundForm::UpdateOptions() {
  const bool both = MiddleSkill && HighSkill;
  if (both) {
    if (HighLevel != 2 && HighLevel != 3) HighLevel = 1;
    LevelButton->Visible = true;
    LevelButton->SetPicture("Btn_CompSk_" + std::to_string(HighLevel), 56, 47, 43, 20, true, 0, 0,
                            43, 20);
    MiddleCheckBox->Visible = false;
    MiddleCaption->Visible = false;
    if (LevelPopupOpen && InputDevice != nullptr) {
      const int32_t mx = InputDevice->MouseX - Left;
      const int32_t my = InputDevice->MouseY - Top;
      // The bounds, in window coordinates, take in the three list buttons and the level button at
      // 47..67, so moving between them keeps the list open.
      if (mx < 54 || mx > 101 || my < -17 || my > 67) LevelPopupOpen = false;
    }
    if (LevelPopupOpen && FramePic >= 0 && CachePicDB != nullptr) {
      CachePicDB->DrawPic(FramePic, Left + 54, Top - 17, true, 0);
    }
  } else {
    // A level or tick kept from earlier must not steer CompoundClick once a skill it needs is
    // missing.
    HighLevel = 0;
    LevelPopupOpen = false;
    LevelButton->Visible = false;
    MiddleCheckBox->Visible = MiddleSkill;
    MiddleCaption->Visible = MiddleSkill;
    if (!MiddleSkill) UseMiddle = false;
  }
  for (uint8_t level = 1; level <= 3; ++level)
    LevelButtons[level]->Visible = both && LevelPopupOpen;
}

void TRe_CompoundForm::ChooseLevel(uint8_t level) {
  HighLevel = level;
  LevelPopupOpen = false;
}

void TRe_CompoundForm::ToggleMiddle() {
  UseMiddle = !UseMiddle;
  MiddleCheckBox->SetPicture(UseMiddle ? "btn_Check_1" : "btn_UnCheck_1", 21, 50, 16, 16, true, 0,
                             0, 16, 16);
}

void TRe_CompoundForm::CellPress(int32_t Slot) {
  PressedCell = Slot >= 1 && Slot <= kCells ? static_cast<uint8_t>(Slot) : 0;
}

void TRe_CompoundForm::CellClick(int32_t Slot) {
  if (Slot < 1 || Slot > kCells || PressedCell != Slot) return;
  // One press gives one click, whichever way the release arrives.
  PressedCell = 0;
  PutIn(Slot);
}

// A drag let go over the cell it began on counts as a click. If CellClick has already handled the
// release, PressedCell is 0 and the item isn't put in twice.
void TRe_CompoundForm::DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target) {
  for (int slot = 1; slot <= kCells; ++slot) {
    if (Target == Cells[static_cast<size_t>(slot)]) {
      if (slot == PressedCell) return CellClick(slot);
      break;
    }
  }
  TRe_ItemGridForm::DropOnGrid(Drag, Target);
}

void TRe_CompoundForm::PutIn(int32_t slot) {
  // The bag itself says what the cell shows: the character window's cells are kept only
  // while it is open.
  const TThing* thing = BagThingAt(slot);
  if (FItem == nullptr || thing == nullptr || thing->ItemId == 0 || thing->Count == 0 ||
      FItem->IndexOfId(thing->ItemId) == 0) {
    return;
  }
  // Codes 2, 3 and 4 have their own texts and four more share one. Other codes pass here, but
  // CompoundClick later refuses whatever isn't 0.
  switch (FItem->CompoundRefusal(thing->ItemId)) {
    case 2:
      return Notice("大尺寸物品, 不可以合成"_b5, 2000);
    case 3:
      return Notice("不是物品類, 不可以合成"_b5, 2000);
    case 4:
      return Notice("主材質為0 , 不可以合成"_b5, 2000);
    case 1:
    case 5:
    case 6:
    case 255:
      return Notice("此物品不可以合成"_b5, 2000);
    default:
      break;
  }
  if (ThingManage != nullptr && ThingManage->CheckSlotLocked(slot, true, 0) != 0) return;
  if (ThingManage == nullptr || !ThingManage->IsSlotFree(slot))
    return Notice(kCompoundFormNoticeLocked, 2000);
  // The first free slot takes the item, so what is put into an empty window becomes the main
  // material. With all slots taken nothing happens.
  for (int i = 1; i <= kSlots; ++i) {
    TSlot& s = Slots[static_cast<size_t>(i)];
    if (s.BagSlot != 0) continue;
    s.BagSlot = static_cast<uint8_t>(slot);
    s.ItemId = thing->ItemId;
    TComImage& target = *SlotCells[static_cast<size_t>(i)];
    target.ItemId = thing->ItemId;
    // The thing's own icon wins; -1 means it has none and the item table's is used.
    target.PicIndex =
        thing->IconIndex != -1 ? thing->IconIndex : FItem->GetIconIndex(thing->ItemId);
    target.Count = thing->Count;
    target.Hint = thing->GetName();
    SetMark(slot, true);
    return;
  }
}

void TRe_CompoundForm::ClearSlot(int slot) {
  if (slot < 1 || slot > kSlots) return;
  TSlot& s = Slots[static_cast<size_t>(slot)];
  if (s.BagSlot != 0) {
    // The same bag slot may lie in two window slots, so its mark goes with the last of them.
    bool elsewhere = false;
    for (int i = 1; i <= kSlots; ++i) {
      if (i != slot && Slots[static_cast<size_t>(i)].BagSlot == s.BagSlot) elsewhere = true;
    }
    if (!elsewhere) SetMark(s.BagSlot, false);
  }
  s = TSlot{};
  TComImage& cell = *SlotCells[static_cast<size_t>(slot)];
  cell.ItemId = 0;
  cell.Count = 0;
  cell.PicIndex = -1;
  cell.Hint.clear();
  cell.LookItemId = 0;
}

void TRe_CompoundForm::ClearSlots() {
  for (int i = 1; i <= kSlots; ++i) ClearSlot(i);
}

void TRe_CompoundForm::CellRightClick(int32_t Slot) {
  const TThing* thing = BagThingAt(Slot);
  if (thing == nullptr || thing->ItemId == 0 || !HasMark(Slot)) return;
  for (int i = 1; i <= kSlots; ++i) {
    if (Slots[static_cast<size_t>(i)].BagSlot == Slot) ClearSlot(i);
  }
}

// Checks the mix in stages: single materials, their numbers, the sub-code, then the inlay rules. A
// refusal ends the click at that point; apart from the mixed lucky bag case, the slots stay filled
// so that the player can correct them.
void TRe_CompoundForm::CompoundClick() {
  if (g_Player != nullptr && g_Player->SceneId == kJailScene) {
    return Notice("關監中, 不得合成"_b5, 1500);
  }
  // Emptied before the materials are checked, because SendRequest and the message builder take a
  // request of 4 bytes or more as ready.
  CompoundRequest.clear();
  if (FItem == nullptr) return;
  int materials = 0;
  int crystals = 0;
  int luckyBags = 0;
  int crystalOnly = 0;
  int encyclopedias = 0;
  int equipment = 0;
  int crystalPieces = 0;
  uint8_t equipSlot = 0;
  uint16_t inlayCrystal = 0;
  bool inlaidMaterial = false;
  std::string bagSlots;
  for (int i = 1; i <= kSlots; ++i) {
    const TSlot& s = Slots[static_cast<size_t>(i)];
    if (s.BagSlot == 0) continue;
    const uint16_t item = s.ItemId;
    if (FItem->IndexOfId(item) == 0) return;
    if (FItem->CompoundRefusal(item) != 0) {
      return Notice(Cut(FItem->GetName(item), 24) + Cut("不可以合成"_b5, 24), 2000);
    }
    const TThing* thing = BagThingAt(s.BagSlot);
    const int count = thing != nullptr ? thing->Count : 0;
    if (FItem->GetCategory(item) == kCrystalCategory) ++crystals;
    if (FItem->GetKind(item) == kLuckyBagKind) ++luckyBags;
    if (IsCrystalOnly(item)) ++crystalOnly;
    if (FItem->GetKind141SubIndex(item) != 0) {
      if (i == 1) return Notice("主材質不可是鍊金百科"_b5, 2000);
      if (count > 1) return Notice("只能搭配一個鍊金百科使用"_b5, 2000);
      ++encyclopedias;
    } else if (FItem->IsEquipment(item)) {
      ++equipment;
      equipSlot = s.BagSlot;
      // A non-zero Attr8 is the crystal set into the piece; RevInlayResult writes it.
      if (thing != nullptr && thing->Attr8 != 0) inlaidMaterial = true;
    } else if (FItem->IsInlayItem(item)) {
      // The stack's count is added, so one slot holding three crystals gives 3 and fails the inlay
      // rule below.
      crystalPieces += count;
      inlayCrystal = item;
    }
    ++materials;
    bagSlots.push_back(static_cast<char>(s.BagSlot));
  }
  // With an inlay crystal in the mix, lucky bags no longer influence the choice of sub-code.
  if (inlayCrystal != 0) luckyBags = 0;
  if (materials < 2) return Notice("至少要兩種以上的原料"_b5, 2000);
  if (encyclopedias >= 2) return Notice("只能搭配一個鍊金百科使用"_b5, 2000);
  // Two slots with one encyclopedia leave 2 - 1 = 1 real material, which is too few.
  if (materials - encyclopedias < 2) {
    return Notice("除鍊金百科之外，原料至少要兩個以上"_b5, 2000);
  }
  uint8_t sub = kPlainCompound;
  // Ordinary mixes follow the skills, and the high skill outranks the check box: level 2 gives 87,
  // level 3 gives 101, otherwise 14. Crystals alone or lucky bags alone give 115, and mixing
  // either with something else is refused.
  if (crystals == 0 && luckyBags == 0) {
    if (HighSkill) {
      sub = HighLevel == 2 ? kMiddleCompound : HighLevel == 3 ? kHighCompound3 : kPlainCompound;
    } else if (MiddleSkill && UseMiddle) {
      sub = kMiddleCompound;
    }
  } else if (crystals == materials || luckyBags == materials) {
    sub = kCrystalCompound;
  } else {
    Notice("福袋物品無法與其他物品進行合成"_b5, 2000);
    return ClearSlots();
  }
  // The bytes are major, sub-code, number of materials and then one bag slot per material, in slot
  // order. A plain mix of bag slots 4, 9 and 12 ends in 14, 3, 4, 9, 12.
  CompoundRequest.push_back(static_cast<char>(kItemMajor));
  CompoundRequest.push_back(static_cast<char>(sub));
  CompoundRequest.push_back(static_cast<char>(materials));
  CompoundRequest += bagSlots;
  if (crystalPieces > 0) {
    // An inlay takes one crystal, one piece of equipment and nothing else, so past this test
    // equipSlot names that one piece.
    if (crystalPieces != 1 || equipment != 1 || materials != 2) {
      return Notice("魔晶石鑲嵌條件為一件未鑲嵌的裝備與一顆魔晶石喔! "_b5, 3000);
    }
    const TThing* piece = BagThingAt(equipSlot);
    const uint16_t pieceId = piece != nullptr ? piece->ItemId : 0;
    if (piece != nullptr && piece->Attr8 != 0) {
      return Notice(Bracketed(pieceId) + "已經鑲嵌過了"_b5, 2000);
    }
    if (FItem->GetCategory(pieceId) == kGunCategory) {
      return Notice(Bracketed(pieceId) + "為槍類物品, 不得鑲嵌"_b5, 2000);
    }
    const uint8_t kind = FItem->GetKind(pieceId);
    // Crystals of category 54 go into equip slot 3, but not into the five kinds that already have
    // a critical function. For other crystals equip slot 6 is closed except to kinds 142, 162 and
    // 163.
    if (FItem->GetCategory(inlayCrystal) == kCritCrystalCategory) {
      if (FItem->GetEquipSlot(pieceId) != 3) {
        return Notice(Bracketed(pieceId) + "非武器類, 不得鑲嵌爆擊水晶"_b5, 2000);
      }
      if (kind == 137 || kind == 161 || kind == 195 || kind == 203 || kind == 185) {
        return Notice(Bracketed(pieceId) + "含有爆擊功能, 不得鑲嵌"_b5, 2000);
      }
    } else if (FItem->GetEquipSlot(pieceId) == 6 && kind != 142 && kind != 163 && kind != 162) {
      return Notice(Bracketed(pieceId) + "為特殊物品, 不得鑲嵌"_b5, 2000);
    }
  }
  // Stands outside the inlay block, since such an item without a crystal piece must be refused as
  // well.
  if (crystalOnly > 0 && (crystalOnly != 1 || crystalPieces != 1)) {
    return Notice("只能與魔晶石進行合成"_b5, 2000);
  }
  if (inlaidMaterial) {
    // The finished request waits in CompoundRequest until the player agrees. The callback goes
    // through the global pointer and tests it, so it doesn't depend on this window still existing.
    Call(ItemNeighbours.AskYesNo, "有合成原料鑲有魔晶石, 要繼續嗎? "_b5, [] {
      if (RE_CompoundForm != nullptr) RE_CompoundForm->SendRequest();
    });
    return;
  }
  SendRequest();
}

// Sends under the plain code whatever sub-code was chosen, because the builder registered for it
// replaces the message with CompoundRequest. The slots can be cleared at once: the request holds
// its own copy of the bag slots.
void TRe_CompoundForm::SendRequest() {
  if (CompoundRequest.size() < 4) return;
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kPlainCompound, 0);
  StartPlayLight();
  ClearSlots();
}

void TRe_CompoundForm::ResetResult() {
  ForgetResult();
  ClearSlots();
}

void TRe_CompoundForm::ForgetResult() {
  // Must run before ResultCell is zeroed, or the hidden cell could not be found again.
  ShowBagCell(ResultCell, true);
  ResultItem = 0;
  ResultCell = 0;
  ResultShown = false;
  ResultLight.Number = 0;
}

// Works on the cells of Se_EquipForm2, not on this window's grid. Slot 0, which stands for no
// result, is ignored.
void TRe_CompoundForm::ShowBagCell(uint8_t slot, bool shown) {
  if (Se_EquipForm2 == nullptr || slot < 1 || slot > kCells) return;
  Se_EquipForm2->Cells[slot]->Visible = shown;
}

// An earlier result is released first, so that its cell isn't left hidden. With the window closed
// the cell is not hidden at all, since it is Draw that would show it again.
void TRe_CompoundForm::RevCompoundResult(uint16_t item, uint8_t bagSlot) {
  if (bagSlot < 1 || bagSlot > kCells) return;
  ForgetResult();
  if (Visible) {
    ResultItem = item;
    ResultCell = bagSlot;
    ShowBagCell(ResultCell, false);
  }
  ClearSlots();
}

// The piece in the bag gets its crystal even while the window is closed; the display alone depends
// on Visible. From there on the piece is treated like a compound result.
void TRe_CompoundForm::RevInlayResult(uint8_t bagSlot, uint16_t crystal) {
  TThing* piece = BagThingAt(bagSlot);
  if (piece == nullptr) return;
  piece->Attr8 = crystal;
  const std::string crystalName = FItem != nullptr ? FItem->GetName(crystal) : std::string();
  Notice(crystalName + "已經鑲嵌到"_b5 + "[ " + piece->GetName() + " ]", 2000);
  ForgetResult();
  if (Visible) {
    ResultItem = piece->ItemId;
    ResultCell = bagSlot;
    ShowBagCell(ResultCell, false);
  }
  ClearSlots();
}

void TRe_CompoundForm::StartIdleLight() {
  Compounding = false;
  // A light set up again keeps its frame count: each play starts from a fresh one.
  CompoundLight = TLight();
  CompoundLight.InitLight(CauldronSetup(Left + 238, Top + 162, true));
}

void TRe_CompoundForm::StartPlayLight() {
  Compounding = true;
  CompoundLight = TLight();
  CompoundLight.InitLight(CauldronSetup(Left + 260, Top + 130, false));
}

void TRe_CompoundForm::StartFlight() {
  // Set before the cell is checked, so that Draw doesn't call again on each frame.
  ResultShown = true;
  if (ResultCell < 1 || ResultCell > kCells) return;
  const TPoint to = Cells[ResultCell]->GetScreenPos();
  TLightSetup setup;
  const int32_t icon = FItem != nullptr ? FItem->GetIconIndex(ResultItem) : -1;
  setup.Name = "1000";
  setup.FrameInterval = kLightFrameMs;
  setup.Speed = kCompoundFormFlightSpeed;
  setup.X = Left + 260;
  setup.Y = Top + 70;
  // The light stands on its bottom centre; the cell's is 16 right and 32 down.
  setup.TargetX = to.X + 16;
  setup.TargetY = to.Y + 32;
  setup.Loop = 1;
  setup.Alpha = 255;
  setup.Motion = kLightStraight;
  setup.FramesInStrip = 1;
  setup.FirstFrame = 1;
  setup.LastFrame = 1;
  ResultLight = TLight();
  // Without an icon the light falls back on the picture named in the setup.
  if (icon >= 0) {
    ResultLight.InitLightByIndex(icon, setup);
  } else {
    ResultLight.InitLight(setup);
  }
}

// --- the centre-screen effect ---

namespace {

// Created at the first effect and kept for later ones; CenterOn alone says whether it is shown.
std::unique_ptr<TLight> CenterLight;
bool CenterOn = false;

}  // namespace

void ShowCenterEffect(const std::string& name, uint8_t alpha) {
  if (!CenterLight) CenterLight = std::make_unique<TLight>();
  // The cache loads a picture it does not hold yet from the archives.
  const int32_t pic = CachePicDB != nullptr ? CachePicDB->GetPicIndex(name) : -1;
  if (pic < 0) {
    CenterOn = false;
    return;
  }
  const int32_t frameHeight = CachePicDB->GetPicHeight(pic) / 7;
  TLightSetup setup;
  setup.FrameInterval = kLightFrameMs;
  setup.X = kScreenWidth / 2;
  // The strip's vertical centre sits at (screen height + frame height) / 2; the light
  // stands on its bottom.
  setup.Y = (kScreenHeight + frameHeight) / 2 + frameHeight / 2;
  setup.Loop = 1;
  setup.Alpha = alpha;
  setup.FramesInStrip = 7;
  setup.FirstFrame = 1;
  setup.LastFrame = 7;
  CenterLight->InitLightByIndex(pic, setup);
  CenterOn = true;
}

void DrawCenterEffect() {
  if (!CenterOn || !CenterLight) return;
  CenterLight->UpdateAndDraw(FrameTarget(), true);
}

void StopCenterEffect() {
  CenterOn = false;
}

bool CenterEffectOn() {
  return CenterOn;
}

// The light stays owned by CenterLight; callers must expect null while no effect is on.
const TLight* CenterEffectLight() {
  return CenterOn ? CenterLight.get() : nullptr;
}

// --- installing ---

namespace {

struct TCompoundResult {
  // Only the last record whose bag slot is one of the bag's flies in; the earlier ones would
  // each be shown again by the next.
  uint16_t Item = 0;
  uint8_t Slot = 0;
  void Read(TMessageView& m) {
    // Records of 4 bytes after the sub-code; a tail shorter than a record is no record.
    const size_t records = m.size() > 0 ? (m.size() - 1) / 4 : 0;
    for (size_t k = 0; k < records; ++k) {
      const uint16_t item = m.ReadWord();
      // The unused byte must still be read to reach the slot.
      m.ReadByte();
      const uint8_t slot = m.ReadByte();
      if (slot < 1 || slot > kBagSlots) continue;
      Item = item;
      Slot = slot;
    }
  }
};

struct TInlayResult {
  uint8_t Slot = 0;
  uint16_t Crystal = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Crystal = m.ReadWord();
  }
};

}  // namespace

void InstallCompoundWindow() {
  SetWindowMaker("TRe_CompoundForm", RE_CompoundForm);
  // Drops results and slots left from before the scene. The window may not exist at that moment,
  // hence the test.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kSkillAndItemWindows, [] {
    if (RE_CompoundForm != nullptr) RE_CompoundForm->ResetResult();
  });
}

void SetUpCompoundWindow(TForm1& form) {
  // Can stay registered, as DrawCenterEffect does nothing while no effect is on.
  form.Frame.Add(TFramePhase::kEffects, [] { DrawCenterEffect(); });
}

void InstallCompoundMessages(TFConnect& connect) {
  // The window prepared the whole request, its sub-code included.
  connect.RegisterBuilder(kItemMajor, kPlainCompound, [](TMessageWriter& m, uint8_t, int32_t) {
    if (RE_CompoundForm == nullptr || RE_CompoundForm->CompoundRequest.size() < 4) return false;
    // The request begins with its own major and sub-code, so whatever the writer already holds is
    // thrown away.
    m.Clear();
    m.Bytes(RE_CompoundForm->CompoundRequest);
    return true;
  });
  connect.RegisterHandler(
      kItemMajor, kCompoundResult,
      Decoded<TCompoundResult>([](const TMessageContext&, const TCompoundResult& r) {
        // A message without a valid record arrives here with slot 0, which RevCompoundResult
        // ignores.
        if (RE_CompoundForm != nullptr) {
          RE_CompoundForm->RevCompoundResult(r.Item, r.Slot);
        }
      }));
  connect.RegisterHandler(kItemMajor, kInlayResult,
                          Decoded<TInlayResult>([](const TMessageContext&, const TInlayResult& r) {
                            if (RE_CompoundForm != nullptr) {
                              RE_CompoundForm->RevInlayResult(r.Slot, r.Crystal);
                            }
                          }));
}
