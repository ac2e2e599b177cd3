/*
 * Runs one frame of auto-play: AutoUsePotions reads the switches in the player's AutoPlay state
 * and then drinks, takes off broken equipment, throws items away and checks the count limits, in
 * that order. The work spreads over several frames through shared flags: PotionInFlight holds back
 * the next potion, ExchangePending and ExchangeBagFull the next unequip round, and ThrowState
 * delays the drop. Stopped and StopTime keep a stop from being repeated at once. SetUpAutoPotions
 * hooks the step into the frame, and InstallAutoPlayMessages registers the stop request that the
 * step sends.
 */
#include "hud/AutoPotions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "characters/DZ_Player.h"
#include "hud/Se_SystemForm.h"
#include "items/AC_Item.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "support/elapsed_time.h"

namespace {

constexpr uint8_t kStopRequest = 81;
constexpr uint16_t kHpEffect = 25;
constexpr uint16_t kSpEffect = 26;
constexpr uint32_t kNoPotionEffect = 100;  // an effect value of 100 changes nothing
constexpr uint32_t kStrongest = 65535;     // the weakest-first choice takes only weaker ones
constexpr uint8_t kAutoPotionsBrokenCondition = 200;
constexpr uint8_t kNeverUsedCategory = 24;
constexpr int kWornSlots = 6;

// Below the percentage of the maximum (rounded up) and below the maximum itself.
bool Needs(int64_t value, int64_t maximum, int32_t percent) {
  // With a maximum of 250 and 33 percent the threshold is 82.5, rounded up to 83, so 82 needs a
  // potion and 83 does not. The test against the maximum keeps a full value from asking even at
  // 100 percent or more.
  const double threshold = std::ceil(static_cast<double>(maximum) * percent / 100.0);
  return static_cast<double>(value) < threshold && value < maximum;
}

// Pet slots count from 1. Slot 0 must give no pet, because DrinkPotions uses target 0 for the
// player.
TFollowNpc* CurrentPet(TPlayer& player) {
  if (player.CurPetSlot < 1 || player.CurPetSlot > kPetSlots) return nullptr;
  return player.Pets[player.CurPetSlot].get();
}

// An entry of 0 is an empty place in the list and matches nothing.
bool Listed(const TAutoPlayState& state, uint16_t itemId) {
  for (int32_t id : state.ThrowIds)
    if (id != 0 && id == itemId) return true;
  return false;
}

bool SlotUnlocked(int slot) {
  return ThingManage->CheckSlotLocked(slot, false, 0) == 0 && ThingManage->IsSlotFree(slot);
}

// The bag slot of the potion to drink for HP or SP; none when no slot of the range holds one.
std::optional<int> ChoosePotion(const TPlayer& player, bool hp) {
  const TAutoPlayState& state = player.AutoPlay;
  // The set range is clamped to the bag, so the loop cannot index outside it; a first slot above
  // the last simply finds nothing.
  const int first = std::max(1, int{state.FirstPotionSlot});
  const int last = std::min(kBagSlots, int{state.LastPotionSlot});
  const bool weakestFirst = state.Switch(7);
  std::optional<int> chosen;
  uint32_t chosenStrength = kStrongest;
  for (int slot = first; slot <= last; ++slot) {
    const TThing& thing = PlayerStores->Bag[slot];
    if (thing.Count == 0 || FItem->IndexOfId(thing.ItemId) == 0) continue;
    if (FItem->GetCategory(thing.ItemId) == kNeverUsedCategory) continue;
    if (!SlotUnlocked(slot)) continue;
    // While throwing away is on, a listed item is left for ThrowAway and not drunk.
    if (state.Switch(10) && Listed(state, thing.ItemId)) continue;
    const std::optional<uint32_t> strength =
        PotionStrength(thing.ItemId, hp, hp ? player.HpStore : player.SpStore);
    if (!strength) continue;
    // Without the weakest-first switch the first fitting slot wins at once. With it the whole
    // range is compared, and the strict test keeps the earlier slot on a tie: strengths 300, 150,
    // 150 choose the second slot.
    if (!weakestFirst) return slot;
    if (*strength < chosenStrength) {
      chosen = slot;
      chosenStrength = *strength;
    }
  }
  return chosen;
}

void SendStop() {
  if (FConnect) FConnect->SedMessage(kItemMajor, kStopRequest, 0);
}

void ReturnRequest() {
  if (Se_SystemForm) Se_SystemForm->ReturnToTown();
}

void MarkStopped(TAutoPlayState& state) {
  state.Stopped = 1;
  state.StopTime = platform::GetClock().Now();
}

// Potions for the player, else the current pet; HP before SP. Answers whether a potion was
// needed and none found.
bool DrinkPotions(TPlayer& player) {
  TAutoPlayState& state = player.AutoPlay;
  TFollowNpc* pet = CurrentPet(player);
  bool missing = false;
  // Serves one of the two values: the player if in need, otherwise the pet. It answers true when a
  // potion was used; a need without a potion is remembered in `missing`, even if the other value
  // is then served.
  const auto serve = [&](bool hp) {
    std::optional<int> target;
    if (hp ? Needs(player.HP, player.MaxHP, state.PlayerHpPercent)
           : Needs(player.SP, player.MaxSP, state.PlayerSpPercent)) {
      target = 0;
    } else if (pet && (hp ? Needs(pet->HP, pet->MaxHP, state.PetHpPercent)
                          : Needs(pet->SP, pet->MaxSP, state.PetSpPercent))) {
      target = player.CurPetSlot;
    }
    if (!target) return false;
    const std::optional<int> slot = ChoosePotion(player, hp);
    if (!slot) {
      missing = true;
      return false;
    }
    ThingManage->UseItem(*slot, 1, *target, 0, true);
    // Holds back further drinking until it is 0 again; in this step a fight clears it.
    player.PotionInFlight = 1;
    return true;
  };
  // SP gets its turn when no HP potion was used, so one step drinks at most one potion.
  if (!serve(true)) serve(false);
  return missing;
}

// Broken pieces into free bag places, slot by slot: the player's piece, else the current
// pet's piece of that slot. The pet's goes by its own slot, not by the page the character
// window happens to show, so the player's sound piece is never taken instead.
void TakeOffBroken(TPlayer& player) {
  // Works on a copy of the bag grid. Each piece is booked there as well, so that two pieces taken
  // off in the same pass are not sent to the same place.
  TRE_ItemGrid places(FItem, ItemGrid->StackLimit, ItemGrid->Capacity);
  ItemGrid->CopyTo(&places);
  const auto broken = [](const TEquip& piece) {
    return piece.ItemId != 0 && piece.Condition >= kAutoPotionsBrokenCondition;
  };
  const TFollowNpc* pet = player.CurrentPet();
  for (int slot = 1; slot <= kWornSlots; ++slot) {
    const TEquip& own = player.Equip[static_cast<size_t>(slot)];
    const bool ownBroken = broken(own);
    // The player's broken piece goes first. If the pet's piece of the same slot is broken too, it
    // stays on in this pass.
    if (!ownBroken && !(pet && broken(pet->Equip[static_cast<size_t>(slot)]))) continue;
    const TEquip& piece = ownBroken ? own : pet->Equip[static_cast<size_t>(slot)];
    const int bagSlot = places.FindFreeSlot(piece.ItemId);
    if (bagSlot == 0) {
      EquipManage->ExchangeBagFull = true;
      return;
    }
    if (ownBroken) {
      EquipManage->Unequip(slot, bagSlot);
    } else {
      EquipManage->UnequipPet(player.CurPetSlot, slot, bagSlot);
    }
    int placed = bagSlot;
    places.PlaceItem(piece.ItemId, 1, placed);
    EquipManage->ExchangePending = true;
  }
  // Set after a full pass too, whether or not the bag is full: AutoUsePotions starts no new pass
  // while the flag stands.
  EquipManage->ExchangeBagFull = true;
}

// The listed items leave the bag on the second step after items came into it.
void ThrowAway(TAutoPlayState& state) {
  // State 1 only moves on to 2, and the drop comes with the next step. A new bag change sets the
  // state back to 1, so the drop waits for a step without one.
  if (state.ThrowState == 1) {
    state.ThrowState = 2;
    return;
  }
  if (state.ThrowState != 2) return;
  for (int32_t id : state.ThrowIds) {
    if (id == 0) continue;
    for (int slot = 1; slot <= kBagSlots; ++slot) {
      const TThing& thing = PlayerStores->Bag[slot];
      if (thing.Count == 0 || thing.ItemId != id || !SlotUnlocked(slot)) continue;
      // The whole stack goes, and each slot holding the item is visited. Locked or occupied slots
      // were skipped above.
      ThingManage->DropItem(slot, thing.Count, false);
    }
  }
  state.ThrowState = 0;
}

}  // namespace

std::optional<uint32_t> PotionStrength(uint16_t itemId, bool hp, int32_t refillStore) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return std::nullopt;
  const TItemRecord item = FItem->Record(FItem->IndexOfId(itemId));
  const int bottle = FItem->GetRefillBottleKind(itemId);
  const int plainBottle = hp ? 1 : 2;
  const int refillBottle = hp ? 3 : 4;
  // Bottle kinds 1 and 3 serve HP, 2 and 4 serve SP. A refill bottle with an empty store falls
  // through to the effect tests below, where a value of 150 counts as strength 150 and a value of
  // 100 as no potion.
  if (bottle == plainBottle || (bottle == refillBottle && refillStore > 0))
    return item.Effect1Value;
  const uint16_t effect = hp ? kHpEffect : kSpEffect;
  if (item.Effect1 == effect && item.Effect1Value > kNoPotionEffect) return item.Effect1Value;
  if (item.Effect2 == effect && item.Effect2Value > kNoPotionEffect) return item.Effect2Value;
  return std::nullopt;
}

void AutoUsePotions(bool inGame) {
  if (!inGame || g_Player == nullptr) return;
  TPlayer& player = *g_Player;
  TAutoPlayState& state = player.AutoPlay;
  const bool fighting = IsFighting(player.InFight);
  // Potions are not drunk here during a fight, so a use still marked as running is forgotten and
  // drinking can start again afterwards.
  if (player.PotionInFlight != 0 && fighting) player.PotionInFlight = 0;
  const bool itemsReady = ThingManage && PlayerStores && FItem;
  if (!fighting && state.On == 1 && state.Switch(3) && player.PotionInFlight == 0 && itemsReady) {
    const bool missing = DrinkPotions(player);
    // Stopped must be 0, otherwise the stop and the return would be asked again in each frame that
    // lacks a potion.
    if (state.Switch(4) && missing && state.Stopped == 0) {
      state.StopAutoWalk();
      SendStop();
      ReturnRequest();
      MarkStopped(state);
      return;
    }
  }
  if (fighting || state.On != 1) return;
  if (state.Switch(9) && EquipManage && ItemGrid && FItem && !EquipManage->ExchangePending &&
      !EquipManage->ExchangeBagFull) {
    TakeOffBroken(player);
  }
  // The change is consumed even while throwing away is off. ThrowState then stays 1, and the drop
  // follows once the switch is turned on.
  if (PlayerStores && PlayerStores->BagChanged) {
    PlayerStores->BagChanged = false;
    state.ThrowState = 1;
  }
  if (state.Switch(10) && itemsReady) ThrowAway(state);
  // Three seconds after a stop the mark is lifted, so a condition that still holds can stop
  // auto-play again.
  if (state.Stopped != 0 && IsTimeElapsed(3, kElapsedSeconds, state.StopTime)) state.Stopped = 0;
  const bool limitA = state.Switch(5) && state.CounterA >= state.LimitA;
  const bool limitB = state.Switch(6) && state.CounterB >= state.LimitB;
  // Reaching a limit exactly is enough. This path does not call SendStop, unlike the stop for a
  // missing potion.
  if ((limitA || limitB) && state.Stopped == 0) {
    state.StopAutoWalk();
    ReturnRequest();
    MarkStopped(state);
  }
}

void InstallAutoPlayMessages(TFConnect& connect) {
  // The builder writes nothing and answers true, as the request has no fields.
  connect.RegisterBuilder(kItemMajor, kStopRequest,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
}

void SetUpAutoPotions(TForm1& form) {
  form.Frame.Add(TFramePhase::kAutoUse, [] { AutoUsePotions(FCtrl && FCtrl->InGame == 1); });
}
