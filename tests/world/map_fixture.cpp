/*
 * Builds what the map tests feed the model: a scene table placed in the global FSceneData,
 * one-colour bitmaps, their expected 16-bit pixels, and map entries with an open walk grid.
 */
#include "map_fixture.h"

#include <algorithm>

#include "datwriters/dat_writers.h"
#include "world/GameFunctions.h"

namespace testing_support {

void MapTest::WriteScenes(const std::vector<std::pair<uint16_t, uint8_t>>& kinds) {
  // The table needs the house template scene.
  std::vector<TSceneRecord> records(1);
  records[0].Id = kHouseTemplateScene;
  for (const auto& [id, kind] : kinds) {
    TSceneRecord record;
    record.Id = id;
    record.Name = "S" + std::to_string(id);
    record.Kind = kind;
    records.push_back(record);
  }
  scenes_ = std::make_unique<TFSceneData>();
  scenes_->Templates = nullptr;
  ASSERT_TRUE(scenes_->Load(datwriters::MakeSceneDat(records)));
  FSceneData = scenes_.get();
}

std::string FlatBmp(int width, int height, uint32_t rgb) {
  return picwriters::MakeBmp24(width, height, std::vector<uint32_t>(size_t(width) * height, rgb));
}

uint16_t Rgb565(uint32_t rgb) {
  // Keeps the top 5, 6 and 5 bits: 0x8CCAEC becomes 0x8E5D.
  return static_cast<uint16_t>((rgb >> 19 & 0x1F) << 11 | (rgb >> 10 & 0x3F) << 5 |
                               (rgb >> 3 & 0x1F));
}

mapwriters::MapEntrySpec PlainMap(int32_t width, int32_t height,
                                  std::vector<mapwriters::PieceSpec> pieces) {
  mapwriters::MapEntrySpec spec;
  spec.Width = width;
  spec.Height = height;
  spec.Pieces = std::move(pieces);
  const auto cells = [](int32_t pixels) {
    // Rounds up to 20-pixel cells: 790 pixels need 40. Capping at 20000 first keeps the addition
    // from overflowing, and negative sizes give no cells.
    return size_t(std::max(0, (std::min(pixels, 20000) + 19) / 20));
  };
  spec.Walk.assign(cells(height), std::string(cells(width), '.'));
  return spec;
}

}  // namespace testing_support
