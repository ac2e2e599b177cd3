// The pets of a player: the four pet slots, the current pet that follows, the fighting pet,
// riding a pet, and the pet figure's own skills and mark.
#include <algorithm>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "platform/clock.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kPetSlotsWalkGroup = 0;
constexpr uint8_t kPetSlotsStandGroup = 8;
constexpr uint8_t kPetSlotsRideGroup = 18;
constexpr size_t kPetNameBytes = 16;
constexpr uint32_t kPetNoticeMs = 1500;
constexpr const char* kPetSound = "sound\\wav0152.wav";

// The range test must come before the cast: an id such as 65537 would otherwise wrap to 1 and pass
// for another NPC. Index 0 counts as not in the table.
bool KnownNpc(int32_t npcId) {
  return FNpc && npcId > 0 && npcId <= UINT16_MAX &&
         FNpc->IndexOfId(static_cast<uint16_t>(npcId)) != 0;
}

// An id the table does not hold gives a default record, so callers can read its fields without a
// test of their own.
TNpcRecord NpcRecordOf(int32_t npcId) {
  return KnownNpc(npcId) ? FNpc->Record(FNpc->IndexOfId(static_cast<uint16_t>(npcId)))
                         : TNpcRecord{};
}

// The pet figure of a slot becomes the NPC, placed behind its owner.
void TakePetLook(TBasePlayer& owner, TFollowNpc& pet, int slot, int32_t npcId) {
  // An unknown id skips only the look; the figure still takes the id and comes out.
  if (KnownNpc(npcId)) pet.LoadNpcLook(static_cast<uint16_t>(npcId));
  pet.Id = npcId;
  pet.Present = 1;
  // The owner is looked up through the pet's OwnerNo, not through the reference passed here, and a
  // seated owner makes this call hide the pet.
  pet.PlaceAtOwnerTrail(slot);
  pet.OwnerId = owner.Id;
}

}  // namespace

bool TBasePlayer::IsUsablePetSlot(int slot) const {
  return Kind == kKindPlayer ? slot >= 1 && slot <= kPetSlots : slot == 1;
}

// A slot without a figure object is skipped, not reported as free. For another player whose slot 1
// is taken the answer is 2, which PetJoins then refuses through IsUsablePetSlot.
int TBasePlayer::FreePetSlot() const {
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* pet = Pet(slot);
    if (pet && pet->Present == 0) return slot;
  }
  return 0;
}

int TBasePlayer::FindRiddenPet() const {
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* pet = Pet(slot);
    if (pet && pet->Present != 0 && pet->Ridden != 0) return slot;
  }
  return 0;
}

// Takes the first free slot, unlike AddPet, where the caller names it. An id that is already out
// is refused, which lets PetSlotById identify a pet by its NPC id alone.
int TBasePlayer::PetJoins(int32_t npcId) {
  if (PetSlotById(npcId) != 0) return 0;
  const int slot = FreePetSlot();
  if (slot == 0 || !IsUsablePetSlot(slot)) return 0;
  TFollowNpc& pet = *Pet(slot);
  // The raised count is also the new pet's key: with two pets out the count becomes 3 and the key
  // 3. PetLeaves keeps the keys without gaps, so that this number is free.
  PetCount = static_cast<uint8_t>(std::min<int>(PetCount + 1, kPetSlots));
  pet.PetKey = PetCount;
  TakePetLook(*this, pet, slot, npcId);
  const bool local = Kind == kKindPlayer;
  if (local) {
    Call(PetNeighbours.RefreshPetViews);
    pet.HP = pet.MaxHP;
    pet.SP = pet.MaxSP;
  }
  // A joined pet is out but not drawn; SetCurrentPet, ShowPetAtOwner or UpdateFollowFlags sets the
  // flag later.
  pet.Shown = 0;
  if (local) {
    // The light takes the place of the text notice, while the sound is played in both cases.
    if (Ask(PetNeighbours.JoinLightState, false)) {
      Call(PetNeighbours.StartJoinLight, pet.ScreenX, pet.ScreenY);
    } else {
      SystemNotice(pet.Name + "加入你的隊伍"_b5, kPetNoticeMs);
    }
    Call(FigureNeighbours.PlaySound, std::string(kPetSound));
  }
  return slot;
}

// Fills the named slot even when another pet is out there: that figure takes over the new id and
// look. Only an id already out in some slot is refused.
bool TBasePlayer::AddPet(int slot, int32_t npcId) {
  if (PetSlotById(npcId) != 0 || !IsUsablePetSlot(slot) || !Pet(slot)) return false;
  TFollowNpc& pet = *Pet(slot);
  // A slot the list fills again keeps its place in the order.
  if (pet.Present == 0) {
    PetCount = static_cast<uint8_t>(std::min<int>(PetCount + 1, kPetSlots));
    pet.PetKey = PetCount;
  }
  TakePetLook(*this, pet, slot, npcId);
  if (TeamRole != 0) pet.Shown = 0;
  return true;
}

// The order matters: riding and current-pet state are undone while the old figure still exists,
// the other keys are compared with its key, and its name goes into the notice before the figure is
// replaced.
void TBasePlayer::PetLeaves(int slot) {
  if (!IsUsablePetSlot(slot)) return;
  TFollowNpc* pet = Pet(slot);
  if (!pet || pet->Present == 0) return;
  const bool local = Kind == kKindPlayer;
  // Dismount finds the ridden pet by its Present and Ridden fields, so it has to run before the
  // slot gets its empty figure.
  if (pet->Ridden != 0) Dismount();
  if (local && slot == CurPetSlot) {
    CurPetId = 0;
    CurPetSlot = 0;
  }
  // This riding state is kept apart from the pet's Ridden flag, so it is cleared on its own.
  if (RidingPet != 0 && RiddenPetSlot == slot) {
    RidingPet = 0;
    RiddenPetSlot = 0;
    SetPose(kPetSlotsStandGroup);
    Call(PetNeighbours.ClearTeamPetEntry, static_cast<uint8_t>(slot));
  }
  if (local) Call(PetNeighbours.ForgetPetInWindows, static_cast<uint8_t>(slot));
  // Closes the gap in the order: with keys 1, 2, 3 and 4 out, the leaving of key 2 turns 3 into 2
  // and 4 into 3, and the count drops to 3.
  for (int other = 1; other <= kPetSlots; ++other) {
    TFollowNpc* later = Pet(other);
    if (other != slot && later && later->Present != 0 && later->PetKey > pet->PetKey)
      --later->PetKey;
  }
  if (PetCount > 0) --PetCount;
  if (local) {
    SystemNotice(pet->Name + "離開你的隊伍"_b5, kPetNoticeMs);
    Call(FigureNeighbours.PlaySound, std::string(kPetSound));
  }
  // The new figure keeps the object and owner numbers, by which PlaceAtOwnerTrail finds the owner
  // for the slot's next pet. The assignment below frees the old figure, so `pet` must not be used
  // after it.
  auto fresh = std::make_unique<TFollowNpc>(pet->ObjectNo, pet->OwnerNo);
  fresh->Shown = 0;
  Pets[static_cast<size_t>(slot)] = std::move(fresh);
}

void TBasePlayer::SetPetName(int slot, const std::string& text) {
  if (TFollowNpc* pet = IsUsablePetSlot(slot) ? Pet(slot) : nullptr)
    pet->Name = std::string(CutBig5(text, kPetNameBytes));
}

// During a fight the choice itself is not changed, only the shown flags are renewed. Otherwise the
// former pet is sent home first, then the new one is looked up.
void TBasePlayer::SetCurrentPet(int32_t npcId) {
  if (IsFighting(InFight)) return UpdateFollowFlags();
  if (TFollowNpc* current = Pet(CurPetSlot); current && current->Id != 0) {
    // Sent home: it walks to its owner and is no longer shown once there.
    current->HomeStop = 1;
    current->TargetX = current->PosX;
    current->TargetY = current->PosY;
    current->PathCount = 2;
    current->PathIndex = 0;
    current->PathPoints[2] = TPoint{PosX, PosY};
  }
  const bool local = Kind == kKindPlayer;
  // Cleared before the lookup, so that an id of 0 or of a pet that is not out leaves the player
  // without a current pet.
  CurPetId = 0;
  CurPetSlot = 0;
  if (local) Call(PetNeighbours.RefreshPetMenu);
  const int slot = npcId != 0 ? PetSlotById(npcId) : 0;
  if (slot == 0) return;
  CurPetId = static_cast<uint16_t>(npcId);
  CurPetSlot = static_cast<uint8_t>(slot);
  if (local) Call(PetNeighbours.RefreshPetMenu);
  // In a team the choice is recorded, but the pet is not brought into view.
  if (TeamRole != 0) return;
  TFollowNpc& pet = *Pet(slot);
  pet.Shown = 1;
  // Needed when the same pet is chosen again, because the block above has just sent it home.
  pet.HomeStop = 0;
  pet.PosX = PosX;
  pet.PosY = PosY;
  pet.TargetX = Trail[2].X;
  pet.TargetY = Trail[2].Y;
}

// Leaves CurPetId and CurPetSlot alone. An id that is not out gives slot 0, for which Pet answers
// null, and nothing happens.
void TBasePlayer::ShowPetAtOwner(int32_t npcId) {
  if (IsFighting(InFight)) return;
  TFollowNpc* pet = Pet(PetSlotById(npcId));
  if (!pet) return;
  pet->Shown = 1;
  pet->HomeStop = 0;
  pet->PosX = PosX;
  pet->PosY = PosY;
  pet->TargetX = Trail[1].X;
  pet->TargetY = Trail[1].Y;
}

void TBasePlayer::UpdateFollowFlags() {
  for (int slot = 1; slot <= kPetSlots; ++slot)
    if (TFollowNpc* pet = Pet(slot)) pet->Shown = 0;
  // The flags were all cleared above, so in a fight or a team no pet stays shown.
  if (IsFighting(InFight) || TeamRole != 0) return;
  // Without a current pet the spare figure of slot 0 takes the flag.
  if (TFollowNpc* pet = Pets[std::min<size_t>(CurPetSlot, kPetSlots)].get()) pet->Shown = 1;
}

// Riding is kept in three places that must agree: OnMount on the player, Ridden on the pet and the
// Horse object. Dismount clears them together.
void TBasePlayer::RidePet(int32_t npcId) {
  const int slot = PetSlotById(npcId);
  if (slot == 0) return;
  SetPose(kPetSlotsRideGroup);
  OnMount = 1;
  TFollowNpc& pet = *Pet(slot);
  pet.Ridden = 1;
  pet.SetPose(kPetSlotsStandGroup);
  pet.RiderId = Id;
  Horse = std::make_unique<THorse>();
  Horse->PetSlot = static_cast<uint8_t>(slot);
  Horse->SetNpc(npcId);
}

void TBasePlayer::Dismount() {
  const int slot = FindRiddenPet();
  if (OnMount != 0 && slot != 0) {
    OnMount = 0;
    Pet(slot)->Ridden = 0;
    Horse.reset();
  }
  // The pose is set even when nothing was ridden, so a call without a mount still changes the
  // figure's pose.
  SetPose(kPetSlotsWalkGroup);
}

// Gives at most one warning and blocks nothing. In mode 1 the target's record is tested before the
// search for the same pet among those out; the other modes only test for a free slot.
void TBasePlayer::WarnCapture(int mode, int32_t target) {
  if (!Ask(PetNeighbours.CaptureItemChosen, false)) return;
  const auto warn = [](const std::string& text) { Call(PetNeighbours.ShowSpeakerLine, text); };
  if (mode == 1) {
    const uint16_t npcId = Ask(PetNeighbours.FighterNpc, uint16_t{0}, target);
    if (NpcRecordOf(npcId).Byte34 == 1) return warn("該角色不可捕捉"_b5);
    if (npcId != 0 && PetSlotById(npcId) != 0) return warn("身上有相同寵物，將導致補捉失敗喔"_b5);
    return;
  }
  if (FreePetSlot() == 0) warn("隊伍已滿，將導致補捉失敗喔"_b5);
}

// Reads FightPetSlot, so both callers run it before they clear that field.
void TPlayer::FormerFightPetFollows() {
  if (IsFighting(InFight)) return UpdateFollowFlags();
  TFollowNpc* former = Pet(FightPetSlot);
  if (!former || former->Present == 0) return;
  // It follows again from the player's place.
  former->HomeStop = 0;
  former->PathCount = 0;
  // With the target on the position and no path left, the pet has no old walk to finish.
  former->PosX = former->TargetX = PosX;
  former->PosY = former->TargetY = PosY;
}

// An id of 0 or of a pet that is not out ends with no fighting pet, and the status display is told
// slot 0.
void TPlayer::SetFightPet(int32_t petId) {
  FormerFightPetFollows();
  FightPetSlot = 0;
  FightPetId = 0;
  if (const int slot = petId != 0 ? PetSlotById(petId) : 0; slot != 0) {
    FightPetSlot = static_cast<uint8_t>(slot);
    FightPetId = petId;
    // The fighting pet is the one that follows.
    SetCurrentPet(petId);
  }
  Call(PetNeighbours.ShowStatusPet, FightPetSlot);
}

// CurPetId is not touched, so the recalled pet stays the current one if it was.
void TPlayer::RecallFightPet() {
  FormerFightPetFollows();
  FightPetSlot = 0;
  FightPetId = 0;
  Call(PetNeighbours.ShowStatusPet, uint8_t{0});
  Call(PetNeighbours.RefreshPetMenu);
}

// Skill id 0 never matches; without that test an empty skill field of the record would count as a
// hit.
int TFollowNpc::InnateSkillIndex(int32_t skillId) const {
  if (!KnownNpc(Id)) return 0;
  const TNpcRecord npc = NpcRecordOf(Id);
  for (int k = 0; k < 3; ++k)
    if (npc.Skills[static_cast<size_t>(k)] == skillId && skillId != 0) return k + 1;
  return 0;
}

void TFollowNpc::RemoveSkill(int slot) {
  if (slot < 0 || slot >= kEquipSlots) return;
  // Kept before the slot is emptied, since the hot keys are cleared by this id. The window is
  // refreshed after the emptying, so that it can read the new state.
  const int32_t skillId = EquipSkills[static_cast<size_t>(slot)];
  EquipSkills[static_cast<size_t>(slot)] = 0;
  Call(PetNeighbours.RefreshSkillWindow);
  if (skillId != 0) Call(PetNeighbours.ClearSkillHotKeys, skillId);
}

void TFollowNpc::PlaceAtOwnerTrail(int trailSlot) {
  THuman* owner = nullptr;
  if (OwnerNo == 0) {
    owner = g_Player;
  } else if (TPlayers* figure = SceneHuman(OwnerNo)) {
    owner = figure;
  } else {
    owner = Ask(PetNeighbours.PkListOwner, static_cast<THuman*>(nullptr), OwnerNo);
  }
  if (!owner) return;
  // The clamp keeps any slot number inside the trail array. Without an owner the line above has
  // already returned, and the pet stays where it was.
  const TPoint at = owner->Trail[static_cast<size_t>(std::clamp(trailSlot, 0, kTrailPoints - 1))];
  PosX = TargetX = at.X;
  PosY = TargetY = at.Y;
  // Path point 2 is the one UpdateFollowPet steers by; setting it here keeps an old destination
  // from remaining there.
  PathPoints[2] = at;
  MoveSpeed = owner->MoveSpeed;
  MoveTick = platform::GetClock().GetTickCount();
  Frame = DirectionTo(at, TPoint{owner->PosX, owner->PosY});
  if (owner->SeatKind != 0) Shown = 0;
}
