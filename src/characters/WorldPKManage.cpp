/*
 * Keeps a fixed ring of listed PK players and copies one of them into a figure made for a fight.
 * Storing goes through EntryToStore, which finds the id's entry or replaces the one at NextPlace;
 * copying goes through IndexOfId and Entry. Places count from 1, and index 0 serves as the answer
 * for not found.
 */
#include "characters/WorldPKManage.h"

#include "characters/DZ_HumManage.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "shell/CreationTable.h"
#include "support/AccountKinds.h"
#include "world/AC_Npc.h"

TWorldPKManage* WorldPKManage = nullptr;

namespace {

constexpr int kWorldPKManageCreationEntry = 29;
constexpr int kWorldPKManageFirstWornSlot = 1;
constexpr int kWorldPKManageLastWornSlot = 6;
constexpr uint8_t kMountSlot = 6;
constexpr size_t kLookDigits = 44;
constexpr uint16_t kFightHeight = 90;
constexpr uint16_t kFightSecondHeight = 80;

}  // namespace

TWorldPKPlayers::TWorldPKPlayers(int32_t objectNo) : TPlayers(objectNo) {
  for (auto& pet : Pets) {
    if (pet) pet->Shown = 0;
  }
  // A game master's entry comes with its vehicle object, as its figure in the scene has.
  if (IsGameMasterKind(AccountKindOfId(objectNo))) {
    // An unset seam gives a null pointer, and the vehicle is then left as the base constructor
    // made it.
    if (auto vehicle = Ask(FigureNeighbours.NewVehicleObject, std::unique_ptr<THuman>{}))
      Vehicle = std::move(vehicle);
  }
}

TWorldPKManage::TWorldPKManage() {
  // Places 1 to 100 are filled at once so that IndexOfId can read them without a null test; place
  // 0 stays null.
  for (int index = 1; index <= kWorldPkPlayers; ++index)
    players_[static_cast<size_t>(index)] = std::make_unique<TWorldPKPlayers>(-1);
}

TWorldPKManage::~TWorldPKManage() = default;

int TWorldPKManage::IndexOfId(int32_t id) const {
  for (int index = 1; index <= kWorldPkPlayers; ++index) {
    if (players_[static_cast<size_t>(index)]->Id == id) return index;
  }
  return 0;
}

TWorldPKPlayers* TWorldPKManage::Entry(int index) const {
  // Index 0 is refused too, so Entry(IndexOfId(id)) gives null for an unknown id.
  if (index < 1 || index > kWorldPkPlayers) return nullptr;
  return players_[static_cast<size_t>(index)].get();
}

void TWorldPKManage::CopyToFigure(int32_t id, THuman& figure) const {
  const TWorldPKPlayers* listed = Entry(IndexOfId(id));
  if (!listed) return;
  const TWorldPKPlayers& p = *listed;
  // A transformed figure keeps the body it has now.
  if (figure.TransformNpcId == 0) {
    figure.BodyType = p.BodyType;
    figure.BodyLook = p.BodyLook;
  }
  figure.Kind = kKindPlayer;
  figure.Id = p.Id;
  figure.PosX = p.PosX;
  figure.PosY = p.PosY;
  figure.Element = p.Element;
  figure.Class = p.Class;
  figure.Rebirth = p.Rebirth;
  figure.Level = p.Level;
  figure.Nickname = p.Nickname;
  figure.OrgName = p.OrgName;
  for (int s = kWorldPKManageFirstWornSlot; s <= kWorldPKManageLastWornSlot; ++s) {
    // Four fields are copied; the rest of the figure's equipment data stays as it was.
    const TEquip& from = p.Equip[static_cast<size_t>(s)];
    TEquip& to = figure.Equip[static_cast<size_t>(s)];
    to.ItemId = from.ItemId;
    to.Condition = from.Condition;
    to.Attr2 = from.Attr2;
    to.Attr3 = from.Attr3;
  }
  for (size_t digit = 0; digit <= kLookDigits; ++digit)
    figure.LookPattern[digit] = p.LookPattern[digit];
  // A mount in slot 6 shows its item's looks in the pattern.
  const uint16_t mount = figure.Equip[kMountSlot].ItemId;
  // Must come after the pattern copy, which would otherwise overwrite these digits.
  if (mount != 0 && p.BodyType != 0)
    WriteItemLooks(figure.LookPattern, mount, p.BodyType, kMountSlot);
  const uint16_t record =
      figure.TransformNpcId != 0 && FNpc ? FNpc->IndexOfId(figure.TransformNpcId) : 0;
  if (record != 0) {
    const TNpcRecord npc = FNpc->Record(record);
    // Groups count from 1 and LookNumbers from 0; the fourth group is written just for a record
    // with a nonzero DirectionScheme. This step runs last, on top of the copied and mount looks.
    const int groups = npc.DirectionScheme != 0 ? 4 : 3;
    for (int group = 1; group <= groups; ++group)
      THumManage::SeparatePatt(
          figure.LookPattern, static_cast<int32_t>(npc.LookNumbers[static_cast<size_t>(group - 1)]),
          255, group);
  }
  figure.Name = p.Name;
  figure.FigureHeight = kFightHeight;
  figure.SecondHeight = kFightSecondHeight;
}

TWorldPKPlayers& TWorldPKManage::EntryToStore(int32_t id) {
  if (TWorldPKPlayers* listed = Entry(IndexOfId(id))) return *listed;
  const int place = NextPlace;
  // From place 99 this gives 100, and from 100 it gives 100 % 100 + 1 = 1.
  NextPlace = NextPlace % kWorldPkPlayers + 1;
  auto& slot = players_[static_cast<size_t>(place)];
  // The former entry of this place is destroyed here, so a pointer or reference to it must not be
  // kept across a call that may store a new player.
  slot = std::make_unique<TWorldPKPlayers>(place);
  slot->Id = id;
  return *slot;
}

void InstallWorldPKManage() {
  RegisterCreationInstance<TWorldPKManage>(kWorldPKManageCreationEntry, "WorldPKManage",
                                           WorldPKManage);
}
