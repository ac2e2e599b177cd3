// The home utensil messages (major 62), the pillar layouts (65/11, 65/13), the making jobs
// (major 64), the house's state and size (65/7, 65/12), the music utensil (62/59) and the
// showcase (62/58), the coverings (62/14, 62/15), the tents (65/1..6, 8, 14) and the special
// floors' item (81/1, 2, 4) as the program installs them (with the goods' pop-up fields, the
// cupboards' stored-item attributes and the bed panels' values read from what arrived), over a
// laid-out home: a table with a vase on it, a sofa, a bed and a showcase on the home grid of the
// player, who stands in the own home. Input: repeated [selector][length][bytes]: the selector picks
// a major and sub-code and the bytes follow.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "code_table.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "housing/CampManage.h"
#include "housing/CoveringsInstall.h"
#include "housing/GoodsItems.h"
#include "housing/HomeMaking.h"
#include "housing/HomeStores.h"
#include "housing/PillarManage.h"
#include "housing/RE_Furniture.h"
#include "housing/SpecFloorItems.h"
#include "housing/StoreForms.h"
#include "housing/UtensilManage.h"
#include "items/AC_Item.h"

namespace {

constexpr TFuzzCode kCodes[] = {{62, 1},
                                {62, 2},
                                {62, 3},
                                {62, 4},
                                {62, 5},
                                {62, 16},
                                {62, 17},
                                {62, 18},
                                {62, 45},
                                {62, 46},
                                {62, 49},
                                {62, 52},
                                {62, 53},
                                {62, 56},
                                {62, 60},
                                {62, 61},
                                {62, 255},
                                {65, 11},
                                {65, 13},
                                {62, 59},
                                {64, 1},
                                {64, 2},
                                {64, 3},
                                {64, 4},
                                {64, 5},
                                {64, 6},
                                {64, 7},
                                {64, 8},
                                {64, 9},
                                {64, 10},
                                {64, 11},
                                {64, 12},
                                {64, 13},
                                {64, 14},
                                {64, 15},
                                {65, 7},
                                {65, 12},
                                // what the utensils hold: the warehouse, goods, refusals, capsules,
                                // storage, beds, the vehicle case, the display and the stores
                                {62, 7},
                                {62, 10},
                                {62, 11},
                                {62, 12},
                                {62, 13},
                                {62, 50},
                                {62, 21},
                                {62, 22},
                                {62, 24},
                                {62, 25},
                                {62, 31},
                                {62, 32},
                                {62, 33},
                                {62, 34},
                                {62, 41},
                                {62, 42},
                                {62, 43},
                                {62, 44},
                                {62, 47},
                                {62, 48},
                                {62, 51},
                                {62, 54},
                                {62, 55},
                                {62, 57},
                                // the showcase's records and sales
                                {62, 58},
                                // the coverings, the tents and the special floors' item
                                {62, 14},
                                {62, 15},
                                {65, 1},
                                {65, 2},
                                {65, 3},
                                {65, 4},
                                {65, 5},
                                {65, 6},
                                {65, 8},
                                {65, 14},
                                {81, 1},
                                {81, 2},
                                {81, 4}};
const TCodeTableClaim kClaim(__FILE__, kCodes,
                             {FUZZ_FAMILY(InstallCoveringMessages),
                              FUZZ_FAMILY(InstallHomeMakingMessages),
                              FUZZ_FAMILY(InstallUtensilMessages)});
constexpr uint8_t kBedSub = 43;
constexpr size_t kBedHead = 4;        // utensil number, place, record
constexpr size_t kFigureBytes = 329;  // longer than one input record: the bytes are repeated

TItemRecord Piece(uint16_t id, uint8_t width, uint8_t depth, uint8_t height, uint8_t flags,
                  uint8_t kind = 0) {
  TItemRecord r;
  r.Kind = kind;
  r.Id = id;
  r.Name = "F" + std::to_string(id);
  r.Category = 30;
  r.MakingClasses = {depth, width, height};
  r.UtensilWord1 = 9000;
  r.UtensilWord2 = 9001;
  r.MakingByte = flags;
  return r;
}

const TFItem& Table() {
  static const TFItem table = [] {
    TItemRecord packed = Piece(5001, 1, 1, 1, 0);
    packed.Category = 42;
    packed.LinkedItem = 39302;
    return fuzz_game::LoadItems(
        {Piece(39015, 2, 2, 1, 1), Piece(39300, 1, 1, 1, 2), Piece(39301, 1, 1, 1, 4),
         Piece(39302, 2, 1, 1, 0), Piece(39303, 2, 3, 1, 0), Piece(39149, 1, 1, 1, 0),
         Piece(39152, 1, 1, 4, 0), Piece(39014, 1, 1, 1, 0), Piece(39063, 1, 1, 1, 0), packed,
         Piece(39059, 1, 1, 1, 0), Piece(39058, 1, 1, 1, 0, 111), Piece(39018, 1, 1, 1, 0, 109),
         Piece(39012, 1, 1, 1, 0, 108), Piece(39069, 1, 1, 1, 0), Piece(39001, 1, 1, 1, 0),
         Piece(39023, 1, 1, 1, 0), Piece(39086, 1, 1, 1, 0)});
  }();
  return table;
}

std::string Record(uint16_t item, int32_t x, int32_t y, int32_t z) {
  FurnitureRecord r;
  r.ItemId = item;
  r.X = x;
  r.Y = y;
  r.Z = z;
  return r.Bytes();
}

std::string Word(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TFItem* const table = const_cast<TFItem*>(&Table());
  FItem = table;
  TPlayer player;
  player.Id = 500001;
  player.SceneId = 63501;
  g_Player = &player;
  TRE_FurnitureMng grid;
  grid.StandardSetup(table);
  UtensilManage.ResetForScene();
  UtensilManage.Grid = &grid;
  UtensilManage.Items = table;
  rig.ctrl.InGame = 1;
  const std::string layout =
      std::string("\x04\x21\xA1\x07\x00", 5) + Word(1) + Record(39015, 30, 30, 1) + Word(2) +
      Record(39300, 31, 31, 2) + Word(3) + Record(39302, 34, 30, 1) + Word(4) +
      Record(39303, 38, 30, 1) + Word(5) + Record(39149, 40, 40, 1) + Word(6) +
      Record(39059, 30, 34, 1) + Word(7) + Record(39058, 32, 34, 1) + Word(8) +
      Record(39018, 34, 34, 1) + Word(9) + Record(39012, 36, 34, 1) + Word(10) +
      Record(39069, 38, 34, 1) + Word(11) + Record(39001, 40, 34, 1) + Word(12) +
      Record(39023, 42, 34, 1) + Word(13) + Record(39086, 44, 34, 1);
  rig.connect.RevMessage(62, layout);

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const TFuzzCode code = kCodes[selector % std::size(kCodes)];
    std::string message = std::string(1, static_cast<char>(code.sub)) + std::string(bytes);
    // A bed's figure record is longer than an input record can be: the record's bytes after
    // the head are repeated up to its size, and a short head stays cut.
    if (code.sub == kBedSub && code.major == 62 && bytes.size() > kBedHead) {
      const std::string_view tail = bytes.substr(kBedHead);
      while (message.size() < 1 + kBedHead + kFigureBytes) message += tail;
    }
    rig.connect.RevMessage(code.major, message);
    if (UtensilManage.PlacedCount > TUtensilManage::kSlots || grid.Count > TRE_FurnitureMng::kSlots)
      __builtin_trap();
    for (int n = 1; n <= TUtensilManage::kSlots; ++n) {
      const uint8_t slot = UtensilManage.SlotOfRecord[static_cast<size_t>(n)];
      if (slot > TUtensilManage::kSlots) __builtin_trap();
    }
    if (player.DoorplateText.size() > 14) __builtin_trap();
    // The tents stay within their 300 slots.
    if (Re_CampManage().Count > TRe_CampManage::kSlots) __builtin_trap();
    // The showcase goods stay within their four entries.
    for (const TStallGoods& g : UtensilManage.ShowcaseGoods)
      if (g.GoodsIndex < 0 || g.GoodsIndex > 4) __builtin_trap();
    // What the utensils hold stays within its tables, and a pet from a bed keeps a short name.
    for (int n = 1; n <= TUtensilManage::kSlots; ++n) {
      for (uint8_t link : UtensilManage.Utensils[static_cast<size_t>(n)].Links)
        if (link > 60 && (link < 249 || link > 254)) __builtin_trap();
    }
    for (int slot = 1; slot <= 4; ++slot)
      if (player.Pet(slot) != nullptr && player.Pet(slot)->Name.size() > 17) __builtin_trap();
    // The making jobs stay within records 1..5 and the maker within the four partner slots.
    if (UtensilManage.MakingRecords[0].Product != 0 || player.MakingSlot < 0 ||
        player.MakingSlot > TUtensilManage::kMakingRecords || player.MakerPetSlot < 0 ||
        player.MakerPetSlot > 4)
      __builtin_trap();
    // The goods' pop-up fields and the stored items' attributes read their blocks as they came.
    for (int i = 1; i <= 50; ++i) (void)StallGoodsItem(i).PopFields();
    for (const TUtensilHolding& held : UtensilManage.CupboardRecords)
      (void)StoredItemAttributes(held.Record);
    for (const TUtensilHolding& resting : UtensilManage.BedPlaces)
      (void)RestingPetValues(resting.Record);
  });

  PillarManage().ResetAll();
  Re_CampManage().Clear();
  SpecFloorItem().ClearItems();
  UtensilManage.ResetForScene();
  UtensilManage.Grid = nullptr;
  UtensilManage.Items = nullptr;
  g_Player = nullptr;
  FItem = nullptr;
  return 0;
}
