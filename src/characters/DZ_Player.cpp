#include "characters/DZ_Player.h"

TPlayer* g_Player = nullptr;
std::array<std::unique_ptr<TMapNpc>, kMapNpcs + 1> g_MapNpcs;
int32_t g_MapNpcCount = 0;

namespace {

// The local player's pets are numbered 3499..3503 (slot 0 spare); other players' pets -1.
constexpr int32_t kFirstOwnPetNumber = 3499;
constexpr int32_t kOtherPetNumber = -1;

void MakePets(TBasePlayer& owner, bool local) {
  for (int slot = 0; slot <= kPetSlots; ++slot) {
    auto pet = std::make_unique<TFollowNpc>(local ? kFirstOwnPetNumber + slot : kOtherPetNumber,
                                            local ? 0 : owner.ObjectNo);
    pet->Shown = 0;
    owner.Pets[static_cast<size_t>(slot)] = std::move(pet);
  }
}

}  // namespace

TMapNpc::TMapNpc(int32_t objectNo) : TBaseNpc(objectNo) {
  Kind = kKindMapNpc;
}

TFollowNpc::TFollowNpc(int32_t objectNo, int32_t ownerNo) : TBaseNpc(objectNo), OwnerNo(ownerNo) {
  Kind = kKindPet;
}

TBasePlayer::TBasePlayer(int32_t objectNo) : THuman(objectNo) {
  FigureHeight = 90;
  LookPattern.fill(4);
}

TFollowNpc* TBasePlayer::Pet(int slot) const {
  return slot >= 1 && slot <= kPetSlots ? Pets[static_cast<size_t>(slot)].get() : nullptr;
}

int TBasePlayer::PetSlotByKey(int key) const {
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* pet = Pet(slot);
    if (pet && pet->Present != 0 && pet->PetKey == key) return slot;
  }
  return 0;
}

TPlayers::TPlayers(int32_t objectNo) : TBasePlayer(objectNo) {
  Kind = kKindOtherPlayer;
  MakePets(*this, false);
}

TPlayer::TPlayer() : TBasePlayer(0) {
  Kind = kKindPlayer;
  MakePets(*this, true);
  SetPlayerLogin(&Login);
}

TPlayer::~TPlayer() {
  // A second player object (a test's, a preview's) leaves the current player's fields alone.
  if (&PlayerLogin() == &Login) SetPlayerLogin(nullptr);
}

TMapNpc* MapNpc(int index) {
  if (index < 1 || index > kMapNpcs || index > g_MapNpcCount) return nullptr;
  return g_MapNpcs[static_cast<size_t>(index)].get();
}
