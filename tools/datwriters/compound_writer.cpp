/*
 * Recipes travel from plain structs to table bytes in two stages. CompoundRecordBytes lays one
 * recipe out unscrambled, then MakeCompound2Dat collects these strings and leaves the header, the
 * record size and the scrambling to MakeDatFile. SampleRecipes stays at the struct level, so its
 * recipes take the same path as any others.
 */
#include "datwriters/compound_writer.h"

#include "datwriters/dat_writers.h"
#include "datwriters/sample_career_items.h"
#include "datwriters/sample_service_items.h"
#include "datwriters/sample_tables.h"
#include "mapwriters/sample_home.h"
#include "support/ByteStream.h"

namespace datwriters {

// The order of the puts is the layout, so a put added or moved shifts every field after it.
// Workbench lands on bytes 5 and 6 and BatchCount on 7, which starts Reserved at byte 8.
std::string CompoundRecordBytes(const TCompoundRecord& r) {
  std::string out;
  TByteWriter w(out);
  w.PutU16(r.Id);
  w.PutU16(r.RequiredItem);
  w.PutU8(r.Byte4);
  w.PutU16(r.Workbench);
  w.PutU8(r.BatchCount);
  for (uint8_t b : r.Reserved) w.PutU8(b);
  for (const TCompoundMaterial& m : r.Materials) {
    w.PutU16(m.ItemId);
    w.PutU8(m.Count);
  }
  w.PutU8(r.MaterialCount);
  w.PutU16(r.Minutes);
  for (uint8_t b : r.Bytes) w.PutU8(b);
  for (uint16_t v : r.Words) w.PutU16(v);
  for (uint32_t v : r.Values) w.PutU32(v);
  return out;
}

std::string MakeCompound2Dat(const std::vector<TCompoundRecord>& records,
                             std::optional<uint32_t> version) {
  std::vector<std::string> bytes;
  bytes.reserve(records.size());
  for (const TCompoundRecord& r : records) bytes.push_back(CompoundRecordBytes(r));
  return MakeDatFile(kCompound2Dat, bytes, version);
}

std::vector<TCompoundRecord> SampleRecipes() {
  const auto recipe = [](uint16_t product, uint16_t workbench, uint16_t required,
                         std::vector<TCompoundMaterial> materials, uint16_t minutes) {
    TCompoundRecord r;
    r.Id = product;
    r.Workbench = workbench;
    r.RequiredItem = required;
    r.BatchCount = 1;
    r.MaterialCount = static_cast<uint8_t>(materials.size());
    // The second bound keeps a long list inside the record's fixed slots; slots past a short list
    // keep their defaults.
    for (size_t n = 0; n < materials.size() && n < r.Materials.size(); ++n)
      r.Materials[n] = materials[n];
    r.Minutes = minutes;
    return r;
  };
  // Workbench comes before the required item here, the reverse of their order in the record. The
  // sword needs kSamplePattern, 4 ore, 1 herb and 30 minutes.
  return {
      recipe(kSampleHpPotion, kSampleWorkbenchA, 0, {{kSampleHerb, 3}}, 0),
      recipe(kSampleSpPotion, kSampleWorkbenchA, 0, {{kSampleHerb, 2}, {kSampleOre, 1}}, 5),
      recipe(kSampleSword, kSampleWorkbenchB, kSamplePattern, {{kSampleOre, 4}, {kSampleHerb, 1}},
             30),
      // The home workbench's timed box (with its blueprint) and lamp shade, a minute each.
      recipe(kSampleWoodenBox, mapwriters::kSampleWorkbench, kSampleFurniturePattern,
             {{kSampleHerb, 1}}, 1),
      recipe(kSampleLampShade, mapwriters::kSampleWorkbench, 0, {{kSampleOre, 1}}, 1),
      // The elixir's recipe, shown by its blueprint; no workbench makes it.
      recipe(kSampleElixir, 0, kSampleBlueprint,
             {{kSampleHerb, 2}, {kSampleOre, 1}, {kSampleHpPotion, 1}}, 0),
      // The gas stove cooks the box food with the gas of the tanks beside it.
      recipe(kSampleBoxFood, mapwriters::kSampleGasStove, 0, {{kSampleGasItem, 10}}, 0),
  };
}

}  // namespace datwriters
