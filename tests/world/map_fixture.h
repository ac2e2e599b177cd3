#pragma once
// A program folder for the map on a fake clock: the screen of 800 x 600, a picture cache of
// its own, the map pack and the ground-object pack written by the map writers and read
// through their directories, neighbours that record what the map asks of them, and a frame
// buffer to draw into.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/data_table_fixture.h"
#include "common/scoped_global.h"
#include "graphics/CY_WMG.h"
#include "graphics/pic_support.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "mapwriters/map_writers.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_GameGlobals.h"
#include "ui/Notices.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

namespace testing_support {

class MapTest : public DataTableTest {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  MapTest() : scoped_(clock_), frame_(size_t{800} * 600, 0) {
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
    FrameStamp = 0;
    CachePicDB = &cache_;
    SetPicLogSink([this](const std::string& line) { picLog_.push_back(line); });
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      notices_.push_back(text + "/" + std::to_string(ms));
    };
    MapNeighbours.SetTileMap = [this](uint8_t c, uint8_t r, uint8_t n) {
      calls_.push_back("tile map " + std::to_string(c) + "x" + std::to_string(r) + " " +
                       std::to_string(n));
    };
    MapNeighbours.HideTileMap = [this] { calls_.push_back("hide tile map"); };
    MapNeighbours.ShowWorldScene = [this](uint16_t s) {
      calls_.push_back("world map " + std::to_string(s));
    };
    MapNeighbours.HideWorldMap = [this] { calls_.push_back("hide world map"); };
    MapNeighbours.HideHouseForms = [this] { calls_.push_back("hide house forms"); };
    MapNeighbours.ResetFightCount = [this] { calls_.push_back("fight count 0"); };
    map_ = std::make_unique<TMap>();
  }
  ~MapTest() override {
    map_.reset();
    GroundWmg = nullptr;
    WemWmg = nullptr;
    FSceneData = nullptr;
    MapNeighbours = TMapNeighbours{};
    MapPlayer = TMapPlayerView{};
    SetPicLogSink(nullptr);
    CachePicDB = nullptr;
    ExpansionLevel = 0;
  }

  // Writes the map pack with these entries and reads its directory.
  void WriteMaps(const std::vector<picwriters::Member>& entries) {
    folder_.Write("Data/Ground.MMG", picwriters::MakePack(entries));
    groundPack_ = TCY_WmgData::Create("Data\\Ground.MMG");
    GroundWmg = groundPack_.get();
  }
  void WriteMap(uint16_t number, const mapwriters::MapEntrySpec& spec) {
    WriteMaps({{std::to_string(number) + ".Map", mapwriters::MakeMapEntry(spec)}});
  }
  void WriteWems(const std::vector<picwriters::Member>& members) {
    folder_.Write("Data/Wem.MMG", picwriters::MakePack(members));
    wemPack_ = TCY_WmgData::Create("Data\\Wem.MMG");
    WemWmg = wemPack_.get();
  }
  // BMP pictures (members "<name>.bmp") and JPEG pictures ("<name>.jpg") in archives the
  // cache knows.
  void WritePictures(const std::vector<picwriters::Member>& bmps,
                     const std::vector<picwriters::Member>& jpgs = {}) {
    const std::string bmpPath = "pic/test" + std::to_string(archives_) + ".Bmg";
    const std::string jpgPath = "pic/test" + std::to_string(archives_++) + ".Jmg";
    folder_.Write(bmpPath, picwriters::MakeArchive(bmps));
    folder_.Write(jpgPath, picwriters::MakeArchive(jpgs));
    cache_.LoadArchive(bmpPath);
    cache_.LoadArchive(jpgPath);
  }
  // Scenes with these kinds, read into a scene table of the test's own.
  void WriteScenes(const std::vector<std::pair<uint16_t, uint8_t>>& kinds);
  void LoadMap(uint16_t number) { map_->LoadMap("Data\\" + std::to_string(number) + ".Map"); }

  TDrawTarget Frame() { return PackedTarget(frame_.data(), 800, 600); }
  uint16_t Pixel(int x, int y) const { return frame_[size_t(y) * 800 + x]; }
  void ClearFrame() { std::fill(frame_.begin(), frame_.end(), uint16_t{0}); }
  // The smallest rectangle holding every pixel the drawing changed; empty when none.
  TRect Drawn() const {
    TRect box{800, 600, 0, 0};
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        if (Pixel(x, y) == 0) continue;
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
               std::max(box.Bottom, y + 1)};
      }
    }
    return box.Right == 0 ? TRect{} : box;
  }

  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  TSe_CachePicDB cache_;
  std::unique_ptr<TCY_WmgData> groundPack_;
  std::unique_ptr<TCY_WmgData> wemPack_;
  std::unique_ptr<TFSceneData> scenes_;
  std::vector<uint16_t> frame_;
  std::vector<std::string> picLog_;
  std::vector<std::string> notices_;
  std::vector<std::string> calls_;
  std::unique_ptr<TMap> map_;
  int archives_ = 0;
};

// A bitmap of one colour.
std::string FlatBmp(int width, int height, uint32_t rgb);
// The 16-bit pixel of a colour that the pictures keep exactly.
uint16_t Rgb565(uint32_t rgb);
// A map entry of a given size with an open walk grid of its cells and the pieces given.
mapwriters::MapEntrySpec PlainMap(int32_t width, int32_t height,
                                  std::vector<mapwriters::PieceSpec> pieces = {});

}  // namespace testing_support
