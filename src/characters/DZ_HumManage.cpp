/*
 * Keeps the scene's figures in numbered slots, finds them by id, moves them each frame and passes
 * mouse clicks to them. Anything clickable has one object number; its range tells the kind and its
 * distance from the range's start gives the index. A click turns the pointed number into the
 * selected one, which ResolveSelected translates back into a figure. The loops over other players
 * stop at TopIndex, so UpdateTop has to follow a change of the highest occupied slot. The slots
 * are global, but destroying the manager empties them from slot 1 up.
 */
#include "characters/DZ_HumManage.h"

#include <string>
#include <string_view>

#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "shell/DZ_Ctrl.h"
#include "shell/MiniGameNeighbours.h"
#include "world/AC_Npc.h"

THumManage* g_HumManage = nullptr;
std::array<std::unique_ptr<TPlayers>, kSceneHumans + 1> g_Humans;
THuman* g_SpareHuman = nullptr;

namespace {

// Holds the ownership; g_HumManage is only a plain pointer to the same object.
std::unique_ptr<THumManage> OwnedHumManage;

// Object number ranges.
constexpr int32_t kLastHuman = 1500;
constexpr int32_t kLastMapNpc = 1600;
constexpr int32_t kLastGround = 1950;
constexpr int32_t kLastUnused = 2080;
constexpr int32_t kLastReserved = 3449;
constexpr int32_t kLastVehicle = 3499;
constexpr int32_t kLastOwnPet = 3503;
constexpr int32_t kLastScenePet = 5003;
constexpr int32_t kLastTent = 5303;

// NPCs of this kind with forced frame 1 never react to a click.
constexpr uint8_t kUnclickableNpcKind = 10;
// Works through the narrowing to 8 bits: 3,450 - 121 = 3,329, whose low byte is 1, the first
// vehicle; 3,499 gives 50.
constexpr int kVehicleIndexBias = 121;

int32_t PicIndex(std::string_view name) {
  return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
}

// A picture the cache may not know yet: it is loaded from the picture archives.
int32_t ArchivePicIndex(std::string_view name) {
  if (!CachePicDB) return -1;
  int32_t index = CachePicDB->GetPicIndex(name);
  // Looked up again after the load; a name still unknown stays below 0.
  if (index < 0) {
    CachePicDB->LoadFromMrg(name, kMrgBmp, true, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

bool NpcKnown(int32_t id) {
  // The range is tested before the cast, as 65,537 would otherwise be taken for NPC 1. Record 0
  // means the id is unknown.
  return FNpc && id >= 0 && id <= 65535 && FNpc->IndexOfId(static_cast<uint16_t>(id)) != 0;
}

void ClearHighlight(THuman* figure) {
  if (figure) figure->Highlighted = 0;
}

void Step(THuman* figure) {
  if (figure) figure->UpdateAndStep();
}

// Part numbers of the three triples of each pattern group; 0 where only the whole group
// (part 255) writes the triple.
constexpr uint8_t kTripleParts[5][3] = {{1, 0, 0}, {0, 2, 2}, {2, 5, 5}, {3, 3, 4}, {0, 0, 5}};

}  // namespace

// Gives null as long as no tent source is hooked in, so callers need not test the hook.
THuman* Tent(int index) {
  return FigureNeighbours.Tent ? FigureNeighbours.Tent(index) : nullptr;
}

THuman* PlacedVehicle(int slot) {
  return FigureNeighbours.PlacedVehicle ? FigureNeighbours.PlacedVehicle(slot) : nullptr;
}

// Splits an object number into kind and index: 1,550 is map NPC 50. The own pets and the pets of
// other players share one kind, so 3,500 and 3,504 both give pet 1 and only Number tells them
// apart. A number past the last range sets the flag but leaves kind 0.
void DecodeObjectNumber(int32_t number, TPickedObject& picked) {
  picked.Number = number;
  picked.Kind = kObjectNone;
  if (number < 0) {
    picked.Flag = 0;
    return;
  }
  picked.Flag = 1;
  const auto set = [&picked](uint8_t kind, int32_t index) {
    picked.Kind = kind;
    picked.Index = index;
  };
  if (number == 0) {
    set(kObjectPlayer, 0);
  } else if (number <= kLastHuman) {
    set(kObjectHuman, number);
  } else if (number <= kLastMapNpc) {
    set(kObjectMapNpc, number - kLastHuman);
  } else if (number <= kLastGround) {
    set(kObjectGround, number - kLastMapNpc);
  } else if (number <= kLastUnused) {
    // Nothing: kind 0, the index as it was.
  } else if (number <= kLastReserved) {
    set(kObjectReserved, number - kLastUnused);
  } else if (number <= kLastVehicle) {
    set(kObjectVehicle, number - kLastReserved);
  } else if (number <= kLastOwnPet) {
    set(kObjectPet, number - kLastVehicle);
  } else if (number <= kLastScenePet) {
    set(kObjectPet, number - kLastOwnPet);
  } else if (number <= kLastTent) {
    set(kObjectTent, number - kLastScenePet);
  }
}

// Slot 0 is refused, so the list's spare figure does not come out here and a failed search can be
// passed straight in.
TPlayers* SceneHuman(int slot) {
  return slot >= 1 && slot <= kSceneHumans ? g_Humans[static_cast<size_t>(slot)].get() : nullptr;
}

THumManage::THumManage() {
  FigurePics[1] = PicIndex("Hum1");
  for (int n = 1; n <= 4; ++n)
    FigurePics[static_cast<size_t>(1 + n)] = PicIndex("head" + std::to_string(n));
  // The two mark sets share one array: 1 to 7 for the f names, 8 to 14 for the sf names.
  for (int n = 1; n <= 7; ++n) {
    MarkPics[static_cast<size_t>(n)] = PicIndex("f00" + std::to_string(n));
    MarkPics[static_cast<size_t>(7 + n)] = PicIndex("sf00" + std::to_string(n));
  }
  ShadowPic = ArchivePicIndex("Shadow");
  BigShadowPic = ArchivePicIndex("Monster_Shadow");
  BannerPic = ArchivePicIndex("Banner");
  if (CachePicDB) {
    // One row is a sixth of the picture's height.
    BannerFrameHeight = CachePicDB->GetPicHeight(BannerPic) / 6;
    BannerWidth = CachePicDB->GetPicWidth(BannerPic);
  }
  FanPic = PicIndex("icon_Fan");
  if (CachePicDB) {
    FanWidth = CachePicDB->GetPicWidth(FanPic);
    FanHeight = CachePicDB->GetPicHeight(FanPic);
  }
  KillCountPic = PicIndex("icon_KillEmyNum");
  DeadManPic = PicIndex("icon_DeadMan");
  CampLight = std::make_unique<TLight>();
  GuestWarPic = PicIndex("icon_GuestWar");
}

THumManage::~THumManage() {
  FreeAll();
}

// Searches occupied slots up to TopIndex; 0 means not found, which is no valid slot here.
int THumManage::IndexOfId(int32_t id) const {
  for (int slot = 1; slot <= TopIndex && slot <= kSceneHumans; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    if (figure && figure->Id == id) return slot;
  }
  return 0;
}

// Finds where a figure with this id belongs: its present slot if it has one, else the lowest empty
// slot, or 0 when the scene is full. It has to look at all slots before settling for an empty one,
// or a figure standing further up would get a second slot.
int THumManage::SlotForId(int32_t id) const {
  int firstEmpty = 0;
  for (int slot = 1; slot <= kSceneHumans; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    if (figure && figure->Id == id) return slot;
    if (!figure && firstEmpty == 0) firstEmpty = slot;
  }
  return firstEmpty;
}

// Slot 0 is left alone, because the creation table makes and frees it.
void THumManage::FreeAll() {
  for (int slot = 1; slot <= kSceneHumans; ++slot) g_Humans[static_cast<size_t>(slot)].reset();
  FigureCount = 0;
  TopIndex = 0;
}

// Searches downwards, so the first figure met is the highest; with slots 2 and 7 filled the result
// is 7, and 0 in an empty scene.
void THumManage::UpdateTop() {
  TopIndex = 0;
  for (int slot = kSceneHumans; slot >= 1; --slot) {
    if (SceneHuman(slot)) {
      TopIndex = slot;
      return;
    }
  }
}

// Turns the selected number into its figure, or null when it names none. It is not a pure lookup:
// a vehicle number also reports its index through the hook, and an NPC that takes no clicks clears
// the selection flag.
THuman* THumManage::ResolveSelected() {
  const int32_t number = Selected.Number;
  if (number < 0) return nullptr;
  if (number == 0) return g_Player;
  if (number <= kLastHuman) return SceneHuman(number);
  if (number <= kLastMapNpc) {
    TMapNpc* npc = MapNpc(number - kLastHuman);
    // An NPC whose id has no record in the NPC table cannot be clicked.
    if (!npc || !NpcKnown(npc->Id)) return nullptr;
    if (npc->NpcKind == kUnclickableNpcKind && npc->ForcedFrame == 1) {
      Selected.Flag = 0;
      return nullptr;
    }
    return npc;
  }
  // Ground and reserved numbers have no figure behind them.
  if (number <= kLastReserved) return nullptr;
  if (number <= kLastVehicle) {
    const auto index = static_cast<uint8_t>(number - kVehicleIndexBias);
    if (FigureNeighbours.SetVehicleIndex) FigureNeighbours.SetVehicleIndex(index);
    return index >= 1 && index <= kVehicleSlots ? PlacedVehicle(index) : nullptr;
  }
  if (number <= kLastOwnPet) return g_Player ? g_Player->Pet(number - kLastVehicle) : nullptr;
  if (number <= kLastScenePet) {
    // The number names the owner's slot, and the pet is the one the owner has out now.
    const TPlayers* owner = SceneHuman(number - kLastOwnPet);
    return owner ? owner->Pet(owner->CurPetSlot) : nullptr;
  }
  if (number <= kLastTent) return Tent(number - kLastScenePet);
  return nullptr;
}

// Covers the player, the scene figures, the map NPCs and the player's pets; ClickSelected clears
// tents and vehicles itself.
void THumManage::ClearFigureHighlights() {
  ClearHighlight(g_Player);
  for (int slot = 1; slot <= TopIndex && slot <= kSceneHumans; ++slot)
    ClearHighlight(SceneHuman(slot));
  for (int index = 1; index <= g_MapNpcs.Count && index <= kMapNpcs; ++index)
    ClearHighlight(MapNpc(index));
  if (g_Player) {
    for (int slot = 1; slot <= g_Player->PetCount && slot <= kPetSlots; ++slot)
      ClearHighlight(g_Player->Pet(slot));
  }
}

// During a mini game, a quiz or outside the game nothing is touched. Otherwise the highlights go
// first, but with nothing pointed at, the old selection stays, unlike after a single click.
void THumManage::DblClickSelected() {
  if (RunningMiniGame() != 0 || Ask(FigureNeighbours.QuizShown, false)) return;
  if (!FCtrl || FCtrl->InGame == 0) return;
  ClearFigureHighlights();
  if (Pointed.Flag == 0) return;
  const int32_t number = Pointed.Number;
  SetSelectedObject(number);
  THuman* figure = nullptr;
  if (number == 0) {
    figure = g_Player;
  } else if (number <= kSceneHumans) {
    figure = SceneHuman(number);
  } else if (number <= kSceneHumans + kMapNpcs) {
    const int index = number - kSceneHumans;
    if (index <= g_MapNpcs.Count) figure = MapNpc(index);
  } else if (number <= kSceneHumans + kMapNpcs + kPetSlots) {
    if (g_Player) figure = g_Player->Pet(number - kSceneHumans - kMapNpcs);
  } else if (number > kSceneHumans + kMapNpcs + kPetSlots + kVehicleSlots) {
    // Vehicles take no double click; past them the camps may.
    return Call(PoseNeighbours.DblClickCamp, number);
  }
  if (figure) figure->DblClick();
}

void THumManage::ClickSelected() {
  if (!FCtrl || FCtrl->InGame == 0) return;
  // Dropped before the tests below, so a click on empty ground, or during mini game 1, still ends
  // the old selection.
  SetSelectedObject(-1);
  ClearFigureHighlights();
  for (int index = 1; index <= kTents; ++index) ClearHighlight(Tent(index));
  for (int slot = 1; slot <= kVehicleSlots; ++slot) ClearHighlight(PlacedVehicle(slot));

  if (Pointed.Flag == 0) return;
  if (RunningMiniGame() == 1) return;
  // Has to come before ResolveSelected, which works from Selected and not from Pointed.
  SetSelectedObject(Pointed.Number);
  if (THuman* figure = ResolveSelected()) figure->Click();
}

void THumManage::MoveAll() {
  // The controller's freeze flag holds every figure where it is.
  if (FCtrl && FCtrl->ClosingShown != 0) return;
  if (g_Player) {
    g_Player->UpdateAndStep();
    // The keys are translated into slots, so the pets move in key order; Step passes over a null
    // pet.
    for (int key = 1; key <= g_Player->PetCount && key <= kPetSlots; ++key) {
      Step(g_Player->Pet(g_Player->PetSlotByKey(key)));
    }
  }
  for (int slot = 1; slot <= TopIndex && slot <= kSceneHumans; ++slot) {
    TPlayers* figure = SceneHuman(slot);
    if (!figure) continue;
    figure->UpdateAndStep();
    if (figure->CurPetSlot != 0) Step(figure->Pet(1));
  }
  for (int index = 1; index <= g_MapNpcs.Count && index <= kMapNpcs; ++index) Step(MapNpc(index));
}

// Writes the nine decimal digits of a look number into the group's nine places of the pattern. For
// group 1, 12,345,678 splits into 12, 345 and 678 and gives 0 1 2, 3 4 5, 6 7 8. Part 255 writes
// all three triples, another part only those it owns. A group outside 1 to 5 changes nothing.
void THumManage::SeparatePatt(std::array<uint8_t, 45>& pattern, int32_t number, uint8_t part,
                              int group) {
  if (group < 1 || group > 5) return;
  const int32_t triples[3] = {number / 1000000, number / 1000 % 1000, number % 1000};
  for (int t = 0; t < 3; ++t) {
    const uint8_t owner = kTripleParts[group - 1][t];
    // An owner of 0 must be tested by itself, or part 0 would match it and write the triple.
    if (part != 255 && (owner == 0 || part != owner)) continue;
    const int32_t x = triples[t];
    // The first digit of the first triple is not reduced: a look number of 1,000,000,000 or
    // more gives a digit above 9.
    const int32_t digits[3] = {x / 100, x / 10 % 10, x % 10};
    // The last place used is 36 + 6 + 2 = 44, the end of the 45 places.
    const size_t at = 9 * static_cast<size_t>(group - 1) + 3 * static_cast<size_t>(t);
    for (size_t d = 0; d < 3; ++d) pattern[at + d] = static_cast<uint8_t>(digits[d]);
  }
}

void CreateHumManage() {
  OwnedHumManage = std::make_unique<THumManage>();
  g_HumManage = OwnedHumManage.get();
  // A new manager starts with nothing selected; a negative number stands for that.
  g_HumManage->SetSelectedObject(-1);
}

void FreeHumManage() {
  // Cleared first, because the destructor frees the scene's figures and they must not find a
  // manager that is half gone.
  g_HumManage = nullptr;
  OwnedHumManage.reset();
}
