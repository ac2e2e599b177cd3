/*
 * Joins the pets to the rest of the program. InstallPets runs the three pet installers and then
 * fills hooks in several neighbour structs, so that other features can ask about pets without
 * including their code. The small pet panel is made by one hook with a source and an index, and
 * another hook answers the values for such a pair. The hooks read globals when they are called,
 * not when they are installed.
 */
#include "app/PetLinks.h"

#include <optional>

#include "characters/DZ_Player.h"
#include "characters/FNpcManage.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/INNManage.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "characters/PoseNeighbours.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "quests/RE_RebornForm.h"

namespace {

constexpr uint8_t kInnPanelSource = 2;
constexpr uint8_t kRevivalPanelSource = 4;

// An inn record as the small panel shows it.
TMiniPetValues InnPanelValues(const TInnRecord& record) {
  const TPetMaxima maxima = RecordMaxima(record);
  TMiniPetValues v;
  v.NpcId = record.NpcId;
  v.HP = record.HP;
  v.MaxHP = maxima.HP;
  v.SP = record.SP;
  v.MaxSP = maxima.SP;
  v.Level = record.Level;
  v.Rebirth = record.Rebirth;
  // Only state 2 counts as caged; a record in any other state, zero or not, shows as uncaged.
  v.Caged = record.CageState == 2;
  return v;
}

std::optional<TMiniPetValues> StoredPetValues(uint8_t source, uint8_t index) {
  if (source == kInnPanelSource) {
    // The place is checked before it is used as an index into InnRecords; the order of the two
    // tests matters.
    if (!g_Player || !IsInnPlace(index)) return std::nullopt;
    const TInnRecord& record = g_Player->InnRecords[index];
    if (record.Empty() || !IsKnownPetNpc(record.NpcId)) return std::nullopt;
    return InnPanelValues(record);
  }
  if (source == kRevivalPanelSource) {
    // A fallen partner is known by its NPC only: its panel shows the figure.
    if (!Re_RebornForm || index < 1 || index > TRe_RebornForm::kEntries) return std::nullopt;
    const uint16_t npcId = Re_RebornForm->Entries[index].NpcId;
    if (!IsKnownPetNpc(npcId)) return std::nullopt;
    // HP, level and the other values keep the defaults of TMiniPetValues.
    TMiniPetValues v;
    v.NpcId = npcId;
    return v;
  }
  return std::nullopt;
}

}  // namespace

void InstallPets() {
  InstallFNpcManage();
  InstallINNManage();
  InstallPetWindows();
  PetMessageNeighbours.AddChatLine = [](const std::string& text) {
    if (TalkMsgForm) TalkMsgForm->AddTalkMsg(0, text, 0, 255);
  };
  PetMessageNeighbours.ItemUntradeable = [](uint16_t itemId) {
    return FItem && (FItem->GetFlags(itemId) & kItemStallFlag) != 0;
  };
  PetMessageNeighbours.MakePetPanel = [](TSe_GrBasic& owner, uint8_t source, uint8_t index) {
    auto* panel = TSe_GrBasic::Create<TRe_MiniPetInfo>(owner);
    panel->Source = source;
    panel->Index = index;
    panel->SetVisible(false);
    return static_cast<TSe_GrBasic*>(panel);
  };
  MiniPetNeighbours.StoredPet = StoredPetValues;
  // Only the player's own pets that are out carry it, and never while it fights.
  FigureNeighbours.MayRide = [](const THuman& pet) {
    if (!g_Player || IsFighting(g_Player)) return false;
    const int slot = g_Player->PetSlotById(pet.Id);
    // PetSlotById gives 0 for no match. The pointer comparison then refuses another figure that
    // merely carries the same id as one of the player's pets.
    return slot != 0 && g_Player->Pet(slot) == &pet;
  };
  PetNeighbours.RefreshPetViews = [] { RefreshShownInnWindow(); };
  FigureMessageNeighbours.SendRiddenPetBack = [] {
    if (!g_Player || !CH_PetStatus) return;
    // The status window's rest button on the ridden pet's row ends the ride.
    CH_PetStatus->Row = g_Player->RiddenPetSlot;
    CH_PetStatus->AssignPet(1);
  };
}
