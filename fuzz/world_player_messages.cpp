// The other players' messages (1/1 leaving, 5/1 and 5/2 equipment, 5/8 status), their pets'
// equipment (23/69, 23/70, 23/220), the listed players' values and the server-wide notices
// through the dispatcher, over a full world list of 1,500 players of whom the first six
// stand in the scene, each with a dressed pet, and the player among them (ids 1..1500).
// Input: a first byte (bit 0: a fight runs), then repeated [selector][length][bytes]; the
// selector picks the major, the bytes are the message after its major byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/OtherPlayerMessages.h"
#include "characters/PetEquipMessages.h"
#include "characters/WorldListMessages.h"
#include "characters/WorldNotices.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kMajors[] = {1, 5, 23, 25, 35, 37, 61, 69, 87};
constexpr int32_t kSceneFigures = 6;
constexpr uint16_t kPetNpc = 2000;
bool fighting = false;

void List(int32_t id) {
  TJoinRecord record{};
  record.Id = id;
  record.BodyType = static_cast<uint8_t>(id % 5);
  record.Name = "P" + std::to_string(id);
  if (!WHumManage->AddFromRecord(record)) __builtin_trap();
}

// Items 1..60 are known, in slot id % 8 (6 and 7 never worn), with looks of every body.
void FakeItemTable() {
  WorldItemFacts.EquipSlot = [](uint16_t id) -> uint8_t {
    return id >= 1 && id <= 60 ? static_cast<uint8_t>(id % 8) : 255;
  };
  WorldItemFacts.IconIndex = [](uint16_t id) { return int32_t{id}; };
  WorldItemFacts.Looks = [](uint16_t id, uint8_t body) {
    const uint32_t look = 1000000000u + id * 1000u + body;
    return std::array<uint32_t, 4>{look, look + 1, look + 2, look + 3};
  };
  WorldItemFacts.ColumnPicture = [](uint16_t id, uint8_t column) {
    return int32_t{id} * 10 + column;
  };
  WornEquipNeighbours.EquipItem = [](uint16_t id) {
    TEquipItemFacts facts;
    facts.Known = id >= 1 && id <= 60;
    facts.Slot = static_cast<uint8_t>(id % 8);
    return facts;
  };
  FigureNeighbours.ItemOf = [](uint16_t id) {
    TFigureItem item;
    item.Known = id >= 1 && id <= 60;
    item.Looks = {static_cast<uint16_t>(2000 + id * 7), 2331, 2232, 1260};
    return item;
  };
  FigureNeighbours.InBattle = [] { return fighting; };
  WorldPlayerNeighbours.AddTalkMsg = [](int32_t, const std::string& text, uint8_t) {
    if (text.size() > 1'000'000) __builtin_trap();
  };
}

TFNpc& Npcs() {
  static TFNpc npcs;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    TNpcRecord pet;
    pet.Id = kPetNpc;
    pet.Kind = 4;
    pet.BodyKind = 2;
    npcs.Load(datwriters::MakeNpcDat({pet}));
  }
  return npcs;
}

// The list and the scene figures with their pets; made once, and again for what an input
// took away.
void FillList() {
  // Other targets of the same program may have freed the manager or emptied the list.
  if (!g_HumManage) CreateHumManage();
  if (WHumManage->IndexOfId(kWorldPlayers) == 0) {
    WHumManage->ClearAll();
    for (int32_t id = 1; id <= kWorldPlayers; ++id) List(id);
  }
  for (int32_t id = 1; id <= kSceneFigures; ++id) {
    if (WHumManage->IndexOfId(id) == 0) List(id);
    TPlayers* figure = SceneHuman(g_HumManage->AddWorldFigure(id));
    if (!figure) __builtin_trap();
    WHumManage->CopyToHuman(id, *figure);
    if (figure->Pet(1) && figure->Pet(1)->Id == 0) figure->PetJoins(kPetNpc);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TDispatchRig rig;
  InstallOtherPlayerMessages(rig.connect);
  InstallPetEquipMessages(rig.connect);
  InstallWorldNotices(rig.connect);
  InstallWorldListMessages(rig.connect);
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  FNpc = &Npcs();
  FakeItemTable();
  fighting = (data[0] & 1) != 0;
  TPlayer player;
  player.Id = 3;
  player.PetJoins(kPetNpc);
  g_Player = &player;
  FillList();
  std::vector<int32_t> left;
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                        [&](uint8_t selector, std::string_view bytes) {
                          const uint8_t major = kMajors[selector % std::size(kMajors)];
                          if (major == 1 && bytes.size() >= 5 && bytes[0] == 1) {
                            uint32_t id = 0;
                            for (int i = 4; i >= 1; --i)
                              id = (id << 8) | static_cast<uint8_t>(bytes[i]);
                            left.push_back(static_cast<int32_t>(id));
                          }
                          rig.connect.RevMessage(major, bytes);
                        });
  // The players who left come back, so that every input starts from a full list.
  for (const int32_t id : left) {
    if (id >= 1 && id <= kWorldPlayers && WHumManage->IndexOfId(id) == 0) List(id);
  }
  if (WHumManage->IndexOfId(kWorldPlayers) == 0) __builtin_trap();
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  FNpc = nullptr;
  return 0;
}
