#pragma once
// A small furniture table (a carrying table, a vase that stands on carriers, a wall picture,
// a sofa, a bed, a stool, a piece that cannot be turned and a packed item standing for the
// sofa), a home grid with the standard set-up, and the utensil manager on it with the layout
// messages installed on a connection that records what it sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "housing/HomeDrag.h"
#include "housing/HomeState.h"
#include "housing/HousingInstall.h"
#include "housing/RE_Furniture.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"

namespace housing_testing {

using testing_support::ScopedGlobal;

inline constexpr uint16_t kTable = 39015;  // carries pieces, 2 x 2
inline constexpr uint16_t kVase = 39300;   // stands on carriers
inline constexpr uint16_t kPicture = 39301;
inline constexpr uint16_t kSofa = 39302;  // 2 wide, 1 deep
inline constexpr uint16_t kBed = 39303;   // 2 wide, 3 deep
inline constexpr uint16_t kStool = 39304;
inline constexpr uint16_t kFixed = 39305;  // cannot be turned
inline constexpr uint16_t kPacked = 5001;  // category 42, stands for the sofa
inline constexpr uint16_t kTall = 39306;   // 1 x 1, four levels
inline constexpr uint16_t kFirecracker = 39149;
inline constexpr uint16_t kRack = 38049;  // holds up to ten small pieces
inline constexpr int32_t kOwner = 500001;

inline TItemRecord Furniture(uint16_t id, uint8_t width, uint8_t depth, uint8_t height,
                             uint8_t flags, uint16_t floorPicture, uint16_t turnedPicture) {
  TItemRecord r;
  r.Id = id;
  r.Name = "F" + std::to_string(id);
  r.Category = 30;
  r.MakingClasses = {depth, width, height};
  r.UtensilWord1 = floorPicture;
  r.UtensilWord2 = turnedPicture;
  r.MakingByte = flags;
  return r;
}

// A one-cell item of `category` that is no furniture.
inline TItemRecord PlainItem(uint16_t id, uint8_t category) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = category;
  r.Width = 1;
  r.Height = 1;
  r.Icon = 700;
  return r;
}

// The furniture above, and `extra` records after it.
inline std::string FurnitureTable(const std::vector<TItemRecord>& extra = {}) {
  TItemRecord packed = Furniture(kPacked, 1, 1, 1, 0, 0, 0);
  packed.Category = 42;
  packed.LinkedItem = kSofa;
  std::vector<TItemRecord> records = {
      Furniture(kTable, 2, 2, 1, kCarriesPieces, 9000, 9001),
      Furniture(kVase, 1, 1, 1, kStandsOnCarriers, 9002, 9003),
      Furniture(kPicture, 1, 1, 1, kHangsOnWall, 9004, 9005),
      Furniture(kSofa, 2, 1, 1, 0, 9006, 9007),
      Furniture(kBed, 2, 3, 1, 0, 9008, 9009),
      Furniture(kStool, 1, 1, 1, 0, 9010, 9011),
      Furniture(kFixed, 1, 1, 1, 0, 9012, 0),
      Furniture(kTall, 1, 1, 4, 0, 9014, 9015),
      Furniture(kFirecracker, 1, 1, 1, 0, 9016, 9017),
      packed,
  };
  records.insert(records.end(), extra.begin(), extra.end());
  return datwriters::MakeItemDat(records);
}

inline FurnitureRecord Piece(uint16_t item, int32_t x, int32_t y, int32_t z = 1, uint8_t turned = 0,
                             uint8_t floor = 0) {
  FurnitureRecord r;
  r.ItemId = item;
  r.X = x;
  r.Y = y;
  r.Z = z;
  r.Turned = turned;
  r.Floor = floor;
  return r;
}

// The grid alone, with the standard set-up over the table.
struct FurnitureGrid {
  FurnitureGrid() {
    items.Load(FurnitureTable());
    grid.StandardSetup(&items);
  }
  TFItem items;
  TRE_FurnitureMng grid;
};
class GridTest : public testing::Test, protected FurnitureGrid {};

// The manager on the grid, on the game screen's stack with the player in the own home on
// house floor 0, and the connection with the home messages, recording the requests' bytes.
class HomeTest : public testing_support::GameScreenTest, protected FurnitureGrid {
 protected:
  HomeTest() {
    player.Id = kOwner;
    player.SceneId = 63501;
    player.HomeFloor = 0;
    connect.SetSendSink([this](std::string m) { sent.push_back(std::move(m)); });
    InstallUtensilMessages(connect);
    UtensilManage.ResetForScene();
    UtensilManage.Grid = &grid;
    UtensilManage.Items = &items;
    UtensilManage.Clock = &h.clock;
    UtensilManage.PictureIndex = [](const std::string& name) {
      return name.empty() || name[0] < '0' || name[0] > '9' || name.find('_') != std::string::npos
                 ? -1
                 : std::stoi(name);
    };
    UtensilManage.PictureSize = [](int32_t) { return TPoint{120, 300}; };
    chat.Show();
  }
  ~HomeTest() override {
    // The player's home grid keeps no pointer to this test's table.
    NewPlayerHomeGrid(nullptr);
    UtensilManage.ResetForScene();
    UtensilManage.Grid = nullptr;
    UtensilManage.Items = nullptr;
    UtensilManage.Clock = nullptr;
    UtensilManage.PictureIndex = nullptr;
    UtensilManage.PictureSize = nullptr;
    HousingLinks = {};
    humans.ClearAll();
  }

  void Dispatch(const std::string& bytes) { connect.RevMessage(62, bytes); }

  // The house floor under the harness's mouse, joined as the program joins it: the main
  // form's home hooks, and in each frame the floor's pillars and pieces under the mouse and
  // the cell of a held piece. The floor is the player's home grid (PlayerHomeGrid, which the
  // program's manager works on) over this table, not `grid`. The pieces take their pictures
  // from the harness's cache (as the program takes them from its own), so that a press hits
  // only a painted pixel.
  void FloorUnderTheMouse() {
    NewPlayerHomeGrid(&items);
    InstallHomeInput(h.world);
    UtensilManage.PictureIndex = [](const std::string& name) {
      return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
    };
    UtensilManage.PictureSize = [](int32_t picture) {
      return CachePicDB
                 ? TPoint{CachePicDB->GetPicWidth(picture), CachePicDB->GetPicHeight(picture)}
                 : TPoint{};
    };
    h.drawWorld = [this] {
      TrackHomeMouse(h.input);
      DragOverHome(h.input, h.back);
    };
  }

  TWHumManage humans;
  ScopedGlobal<TWHumManage*> g3{WHumManage, &humans};
  ScopedGlobal<TFItem*> g6{FItem, &items};
};

// A message of major 62: the sub byte and the fields.
inline std::string Sub(uint8_t sub, const std::string& fields = {}) {
  return std::string(1, static_cast<char>(sub)) + fields;
}
inline std::string Word(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
inline std::string Long(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}
inline std::string Entry(uint16_t number, const FurnitureRecord& r) {
  return Word(number) + r.Bytes();
}

}  // namespace housing_testing
