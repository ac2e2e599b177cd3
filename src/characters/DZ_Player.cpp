#include "characters/DZ_Player.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/clock.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"

TPlayer* g_Player = nullptr;
std::array<std::unique_ptr<TMapNpc>, kMapNpcs + 1> g_MapNpcs;
int32_t g_MapNpcCount = 0;
std::array<uint8_t, kMapNpcs + 1> g_KindTenMapNpcs{};

namespace {

// The local player's pets are numbered 3499..3503 (slot 0 spare); other players' pets -1.
constexpr int32_t kFirstOwnPetNumber = 3499;
constexpr int32_t kOtherPetNumber = -1;
// The NPC that stands on a block of cells.
constexpr int32_t kWideNpc = 15166;
constexpr int kWanderPoints = 30;

void MakePets(TBasePlayer& owner, bool local) {
  for (int slot = 0; slot <= kPetSlots; ++slot) {
    auto pet = std::make_unique<TFollowNpc>(local ? kFirstOwnPetNumber + slot : kOtherPetNumber,
                                            local ? 0 : owner.ObjectNo);
    pet->Shown = 0;
    owner.Pets[static_cast<size_t>(slot)] = std::move(pet);
  }
}

}  // namespace

void TBaseNpc::BlockCell() {
  MarkCells(true);
}

void TBaseNpc::UnblockCell() {
  MarkCells(false);
}

void TBaseNpc::MarkCells(bool taken) {
  if (!Map || HasEventArea()) return;
  const uint8_t kind = FNpc ? FNpc->GetKind(static_cast<uint16_t>(Id)) : 0;
  if (kind == 9 || kind == 10) return;
  const auto cellOf = [](int32_t at, int32_t origin) {
    return static_cast<int32_t>(std::ceil((static_cast<double>(at) - origin) / 20));
  };
  const int32_t i = cellOf(PosX, Map->ScreenOffsetX);
  const int32_t j = cellOf(PosY, Map->ScreenOffsetY);
  const auto mark = [&](int32_t column, int32_t row) {
    if (column < 1 || row < 1 || column > TMap::kGridCells || row > TMap::kGridCells) return;
    uint8_t& cell = Map->WalkGrid[static_cast<size_t>(column)][static_cast<size_t>(row)];
    cell = taken ? static_cast<uint8_t>(cell | 4) : static_cast<uint8_t>(cell & ~4);
  };
  mark(i, j - 1);
  mark(i, j);
  if (Id == kWideNpc) {
    for (int32_t column = i - 1; column <= i + 1; ++column)
      for (int32_t row = j - 1; row <= j + 1; ++row) mark(column, row);
    mark(i, j + 2);
  }
}

TMapNpc::TMapNpc(int32_t objectNo) : TBaseNpc(objectNo) {
  Kind = kKindMapNpc;
}

void TMapNpc::NewWanderPoints() {
  platform::Clock& clock = platform::GetClock();
  // A point inside the area, held to 32 bits whatever sizes the event file gave it.
  const auto within = [&](int32_t from, int32_t size) {
    const int64_t offset = size > 0 ? clock.Random(static_cast<uint32_t>(size)) : 0;
    return static_cast<int32_t>(std::min<int64_t>(from + offset, INT32_MAX));
  };
  PathPoints[1] = TPoint{AreaX, AreaY};
  for (int k = 2; k <= kWanderPoints; ++k)
    PathPoints[static_cast<size_t>(k)] = TPoint{within(AreaX, AreaW), within(AreaY, AreaH)};
  PathCount = kWanderPoints;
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
