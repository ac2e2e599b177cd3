// The map views' pictures: the small map's frame and buttons under the three sample skins;
// the mini-maps' skin, backgrounds and signs there too, and the town's prepared world map; the
// globe of the teleport windows and its place button; the way mark.
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"
#include "uipics/map_view_pictures.h"

namespace samplefolder {
namespace {

// The town (2,944 x 1,472) at a twentieth: its grass, the brook and the road to the lit door.
std::string TownMiniMap() {
  picwriters::PlaceholderArt art(147, 73, 0x3A6A30);
  art.Fill(0, 0, 147, 2, 0x203818);
  art.Fill(0, 71, 147, 2, 0x203818);
  art.Fill(0, 0, 2, 73, 0x203818);
  art.Fill(145, 0, 2, 73, 0x203818);
  art.Fill(2, 30, 143, 6, 0xB89860);
  art.Ellipse(10, 6, 30, 18, 0x3060A0);
  art.Fill(90, 25, 24, 16, 0x805030);
  art.Label(100, 60, "10001", 0xD0E0C0);
  return art.Bmp();
}

// The globe: 12,000 units square drawn over the window's 500 x 500 map area (left 146,
// top 17), with a few continents.
std::string Globe() {
  picwriters::PlaceholderArt art(667, 538, 0x283850);
  art.Fill(146, 17, 500, 500, 0x184878);
  art.Ellipse(150, 60, 140, 180, 0x507040);
  art.Ellipse(330, 40, 170, 150, 0x608048);
  art.Ellipse(300, 300, 120, 140, 0x587040);
  art.Ellipse(560, 200, 70, 150, 0x608048);
  art.Ellipse(360, 480, 200, 30, 0xE0E8F0);
  art.Label(12, 12, "GLOBE", 0xC0C8D8, 2);
  return art.Bmp();
}

}  // namespace

bool WriteMapViewFiles(const TSampleContext& context, std::string* error) {
  const std::vector<picwriters::Member> pictures = {
      {"10001_Mini_Form.bmp", TownMiniMap()},
      {"GlobaMap.bmp", Globe()},
  };
  return WriteSkinnedPictures(context, uipics::MapViewPictures(), error) &&
         WriteSampleFile(context, "pic/images_a02.Bmg", picwriters::MakeArchive(pictures), error);
}

}  // namespace samplefolder
