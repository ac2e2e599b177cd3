// Labelled placeholders of the figures' lights, emotions and bubbles: the emotion strips
// "E101".."E124" (four 32 x 32 frames) and "E201", "E202" (four 39 x 36 frames), the bubble
// frame "TalkForm1", the VIP and equipment light strips of level 1 of the four elements
// (16 and 20 frames), the hand-held light "S10299" (ten frames), the waiting icon "Waiteven"
// (three 32 x 32 frames) and the rising word "LevelUP"; the lights a player shows for a
// while (the ten-second light, the light show's trail and kind lights, the rising light),
// the point, scene and action lights,
// the VIP grade pictures with their digit strip and one title picture. They go into the
// effect archive.
#include <cstdint>
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"

namespace samplefolder {
namespace {

struct TStrip {
  std::string Name;
  int Width;
  int FrameHeight;
  int Frames;
  uint32_t Colour;
};

std::vector<TStrip> Strips() {
  std::vector<TStrip> strips;
  for (int n = 101; n <= 124; ++n) strips.push_back({"E" + std::to_string(n), 32, 32, 4, 0xF8D850});
  strips.push_back({"E201", 39, 36, 4, 0xF89850});
  strips.push_back({"E202", 39, 36, 4, 0xF89850});
  for (const int vip : {10551, 10561, 10571, 10581})
    strips.push_back({"S" + std::to_string(vip), 64, 24, 16, 0xF0C040});
  for (const int equip : {10455, 10465, 10475, 10485})
    strips.push_back({"S" + std::to_string(equip), 56, 72, 20, 0x60A0F8});
  strips.push_back({"S10299", 24, 40, 10, 0xF8F0A0});
  strips.push_back({"S10233", 48, 48, 16, 0xA0F8A0});
  strips.push_back({"Waiteven", 32, 32, 3, 0xE0E0E0});
  strips.push_back({"S40011", 48, 48, 6, 0xF880C0});
  strips.push_back({"s51016L", 24, 24, 6, 0xF8F8F8});
  strips.push_back({"S50616L", 24, 24, 6, 0xC0E0F8});
  for (const char* name : {"S40001", "S40002", "S40003", "S40004", "S40015"})
    strips.push_back({name, 48, 48, 6, 0xF8D8F8});
  strips.push_back({"S40010", 48, 48, 5, 0xF8D8F8});
  strips.push_back({"S40013", 48, 48, 6, 0xF8D8F8});
  // The manager's point light, the server's scene sparks and glows, and the two lights of the
  // player's action.
  strips.push_back({"S10016", 48, 48, 30, 0xF8E070});
  strips.push_back({"S10248", 24, 24, 80, 0xF8F8C0});
  strips.push_back({"S10001", 48, 48, 30, 0xF0D0A0});
  strips.push_back({"S10091", 24, 24, 150, 0x80F0F8});
  strips.push_back({"Badoyow", 24, 24, 100, 0xC0A0F8});
  return strips;
}

// Each frame a ring that grows with the frame, the frame's number in it.
std::string StripBmp(const TStrip& strip) {
  picwriters::PlaceholderArt art(strip.Width, strip.FrameHeight * strip.Frames, kTransparent);
  for (int frame = 0; frame < strip.Frames; ++frame) {
    const int top = frame * strip.FrameHeight;
    const int inset = 1 + (strip.Frames - 1 - frame) % 4;
    art.Ellipse(inset, top + inset, strip.Width - 2 * inset, strip.FrameHeight - 2 * inset,
                strip.Colour);
    art.Label(strip.Width / 2 - 5, top + strip.FrameHeight / 2 - 3, std::to_string(frame + 1),
              0x303030);
  }
  return art.Bmp();
}

// The bubble's source: its top and left edges and body above, its bottom edge and
// pointer below, as the bubble cuts them.
std::string BubbleFrame() {
  picwriters::PlaceholderArt art(324, 185, kTransparent);
  art.Fill(0, 0, 324, 168, 0x404040);
  art.Fill(2, 2, 320, 164, 0xF8F8F0);
  art.Fill(188, 168, 45, 17, 0xF8F8F0);
  art.Label(40, 80, "TALKFORM1", 0xB0B0B0);
  return art.Bmp();
}

// A labelled plate, as the VIP grades and the title stand over the heads.
std::string Plate(int width, int height, const std::string& label, uint32_t colour) {
  picwriters::PlaceholderArt art(width, height, kTransparent);
  art.Fill(0, 0, width, height, colour);
  art.Label(2, height / 2 - 3, label, 0x202020);
  return art.Bmp();
}

// The VIP digits 0..9 in cells of 8 x 11, stacked.
std::string VipDigits() {
  picwriters::PlaceholderArt art(8, 110, kTransparent);
  for (int digit = 0; digit < 10; ++digit)
    art.Label(1, digit * 11 + 2, std::to_string(digit), 0xF8E040);
  return art.Bmp();
}

std::string RisingWord() {
  picwriters::PlaceholderArt art(80, 20, kTransparent);
  art.Label(4, 3, "LEVELUP", 0xF8E040, 2);
  return art.Bmp();
}

}  // namespace

std::vector<picwriters::Member> FigureEffectPictures() {
  std::vector<picwriters::Member> pictures;
  for (const TStrip& strip : Strips()) pictures.push_back({strip.Name + ".bmp", StripBmp(strip)});
  pictures.push_back({"TalkForm1.bmp", BubbleFrame()});
  pictures.push_back({"LevelUP.bmp", RisingWord()});
  pictures.push_back({"Num_Vip_role.bmp", Plate(24, 13, "VIP", 0xF8C040)});
  pictures.push_back({"Num_SVip_role.bmp", Plate(30, 13, "SVIP", 0xC0C0F8)});
  pictures.push_back({"Num_VVip_role.bmp", Plate(30, 13, "VVIP", 0xF880F8)});
  pictures.push_back({"Num_Vip.bmp", VipDigits()});
  pictures.push_back({"Title_1.bmp", Plate(64, 16, "TITLE 1", 0x80F0C0)});
  return pictures;
}

std::vector<std::string> FigureEffectPictureNames() {
  std::vector<std::string> names;
  for (const TStrip& strip : Strips()) names.push_back(strip.Name);
  names.emplace_back("TalkForm1");
  names.emplace_back("LevelUP");
  for (const char* name : {"Num_Vip_role", "Num_SVip_role", "Num_VVip_role", "Num_Vip", "Title_1"})
    names.emplace_back(name);
  return names;
}

}  // namespace samplefolder
