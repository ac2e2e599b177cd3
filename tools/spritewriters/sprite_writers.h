#pragma once
// Writers of the role sprite sets: the part file <name>.jma (a directory of one part a
// picture row; a part holds its frame headers in frame-code order, its palette and its
// pixel blocks) and the count file <name>.jxa (one row of 79 frame counts and the highest
// frame code a picture row), from pictures, frame codes and frames.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "picwriters/pic_writers.h"

namespace spritewriters {

inline constexpr int kFrameCodes = 79;

// One frame: its canvas, where its bitmap lies on the canvas, and the bitmap's palette
// indexes, Width x Height, top row first (the writer pads the rows).
struct SpriteFrame {
  uint16_t CanvasWidth = 0;
  uint16_t CanvasHeight = 0;
  uint16_t OffsetX = 0;
  uint16_t OffsetY = 0;
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint8_t> Pixels;
};

// One picture row: its frames by frame code 0..78 and its palette (0xRRGGBB).
struct SpritePicture {
  std::string Name;
  std::array<std::vector<SpriteFrame>, kFrameCodes> Codes;
  std::array<uint32_t, 256> Palette{};
};

// The part of one picture: the 14-byte header with the frame count, the 40-byte frame
// headers in code order, the palette (blue, green, red, 0), then the padded pixel blocks.
std::string MakePart(const SpritePicture& picture);
// The part file of pictures by row; a row without frames gets a part with none.
std::string MakeJma(const std::vector<SpritePicture>& rows);
// The count file of the same rows.
std::string MakeJxa(const std::vector<SpritePicture>& rows);

// The sample art's palette: 0 pure green; 1 black; 2..15 greys up to white; the dye bands
// 16..223 (thirteen ramps of 16 entries, one for each look triple 0..12 and 13); the blue
// band 224..239; 240..253 label colours; 254 a mark that only a few pictures keep; 255 the
// outline that shows while the figure is lit.
std::array<uint32_t, 256> SamplePalette();

// A labelled placeholder figure on a canvas of canvasWidth x canvasHeight whose foot point
// is (W / 2, H - 32): a body of dye band `band`, a head, an arrow toward `facing` (0 up, 2
// left, 4 down, 6 right), the label text, a blue-band mark and, for odd frames, a raised
// foot; its outline is entry 255. With `lift` it stands that far above the foot point.
SpriteFrame FigureFrame(int canvasWidth, int canvasHeight, int band, int facing, int frame,
                        std::string_view label, int lift = 0);

// The sample folder's sets: "001" with the sample NPCs' looks (pictures 1001..1006: eight
// directions; 1006 with one code in the walking and one in the standing poses, for the
// frame-code fallback; 1003 a large one), "002".."005" the four bodies (two looks each,
// standing and walking in eight directions, and labelled frames of the other pose groups).
struct SampleSet {
  std::string Name;
  std::vector<SpritePicture> Rows;
};
std::vector<SampleSet> SampleSets();
// The outfit layers of the four bodies, row = look number's last three digits (the row
// of the set's numbering): hair 0 and 1, a hat, a vest and a costume vest, a weapon, wrist
// bands and boots; "009" with the event pictures 9016 and 9017; and the tents in "009",
// "009_1", "009_a01" and "009_c01": the plain tents 9000, 9001 and 9010 and every picture of
// the tent style tables with the one after it (the visitor's), each labelled with its number.
inline constexpr int kSampleVisitorTent = 9000;
inline constexpr int kSamplePlainTent = 9001;
inline constexpr int kSampleVisitorTentLater = 9010;
inline constexpr int kSampleHeadLook = 1;
inline constexpr int kSampleBodyLook = 1;
inline constexpr int kSampleCostumeLook = 2;
inline constexpr int kSampleWeaponLook = 50;
inline constexpr int kSampleWristLook = 1;
inline constexpr int kSampleFeetLook = 1;
std::vector<SampleSet> SampleLayerSets();
// "006", the vehicles: pictures 6001 (a cart) and 6003 (a coach), each with its mask the
// picture after it, in the sixteen walking and standing codes, two frames each.
inline constexpr int32_t kSampleCartLook = 6001;
inline constexpr int32_t kSampleCoachLook = 6003;
SampleSet SampleVehicleSet();
// The figures' shadows "Shadow" (the piece (49, 88)-(80, 105) is the shadow) and
// "Monster_Shadow", as BMP archive members.
std::vector<picwriters::Member> SampleShadowPictures();
inline constexpr const char* kSampleShadowArchive = "pic/images_2.Bmg";

// Writes jma\<set>.jma and .jxa of every sample set and the shadows' archive into `folder`.
bool WriteSampleSets(const std::filesystem::path& folder);

}  // namespace spritewriters
