// The item pop-up's three builds (an icon, a stall-case item, a recipe line) over item records
// and icon fields taken from the input: any codes and values (biased or not), slots, kinds,
// flags, set codes, materials, names and descriptions of any bytes, time limits, use counts,
// nibbles, refine and saddle levels, inlaid, look and content items, conditions and dates
// (NaN and infinities included).
// Input: a 64-byte header of icon fields, then 48-byte item records, the last one cut short
// padded with zeros.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "datwriters/dat_writers.h"
#include "hud/Se_PopInfoForm.h"
#include "items/AC_Item.h"

namespace {

template <class T>
T Take(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Ids from a small set, so that icons, inlays and contents meet the records.
uint16_t IdOf(uint8_t pick) {
  static constexpr std::array<uint16_t, 8> kIds{30001, 30002, 30003, 34649, 34515, 34298, 0, 7};
  return kIds[pick % kIds.size()];
}

TItemRecord RecordOf(const uint8_t* r) {
  TItemRecord item;
  item.Id = IdOf(r[0]);
  item.Name = std::string(reinterpret_cast<const char*>(r + 1), r[1] % 15);
  item.Category = r[16];
  item.Effect1 = Take<uint16_t>(r + 17);
  item.Effect2 = Take<uint16_t>(r + 19);
  item.Effect1Value = Take<uint32_t>(r + 21);
  item.Effect2Value = Take<uint32_t>(r + 25);
  item.SubIndex = r[29];
  item.EquipSlot = r[30] % 12;
  item.Kind = r[31];
  item.Level = r[32];
  item.Flags = Take<uint16_t>(r + 33);
  item.TooltipByte = r[35] % 14;
  item.CompoundValue = r[36];
  item.SecondaryMaterials = {r[37], r[38], r[39], r[40]};
  item.Description = std::string(static_cast<size_t>(r[41]), static_cast<char>(0xA4));
  item.TimeLimit = Take<uint16_t>(r + 42);
  item.UseCount = Take<uint16_t>(r + 44);
  item.Width = r[46] % 6;
  item.Height = r[47] % 6;
  return item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 64;
  constexpr size_t kRecord = 48;
  uint8_t h[kHeader] = {};
  std::memcpy(h, data, std::min(kHeader, size));
  std::vector<TItemRecord> records;
  for (size_t at = kHeader; at < size && records.size() < 8; at += kRecord) {
    uint8_t r[kRecord] = {};
    std::memcpy(r, data + at, std::min(kRecord, size - at));
    records.push_back(RecordOf(r));
  }
  TFItem items;
  items.Load(datwriters::MakeItemDat(records));

  TPopIcon icon;
  icon.ItemId = (h[0] & 1) != 0 ? Take<int32_t>(h + 1) : IdOf(h[1]);
  icon.Name = (h[5] & 3) == 0 ? "CompoundItem_Main" : "BankItem";
  icon.SourceKind = h[6];
  icon.Refine = h[7];
  icon.Bonus = h[8];
  icon.Inlay = (h[9] & 1) != 0 ? Take<uint16_t>(h + 10) : IdOf(h[10]);
  icon.Look = (h[12] & 1) != 0 ? IdOf(h[13]) : 0;
  icon.Saddle = h[14];
  icon.Bound = h[15];
  icon.Content = IdOf(h[16]);
  icon.Condition = h[17];
  icon.Acquired = Take<double>(h + 18);
  icon.Used = Take<int64_t>(h + 26);
  TPopContext context;
  context.Now = Take<double>(h + 34);
  context.Career = h[42];
  context.TotalLevel = Take<int32_t>(h + 43);
  context.Counter34649 = Take<int32_t>(h + 47);
  context.RefillStores = {Take<int32_t>(h + 51), Take<int32_t>(h + 55)};
  const int32_t wornSet = h[59] % 14;

  CanTransfer(items, icon);
  const TPopText shown = BuildItemText(items, icon, wornSet, context);
  if (shown.ConditionLine >= static_cast<int32_t>(shown.Lines.size())) __builtin_trap();
  context.PlacedItem = true;
  const TPopText placed = BuildItemText(items, icon, wornSet, context);
  if (placed.ConditionLine != -1) __builtin_trap();
  context.PlacedItem = false;
  BuildRecipeText(items, static_cast<uint16_t>(icon.ItemId), context);
  return 0;
}
