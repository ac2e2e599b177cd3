#include "spritewriters/sprite_writers.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "picwriters/placeholder_art.h"
#include "platform/files.h"
#include "support/ByteStream.h"
#include "world/TentStyles.h"

namespace spritewriters {
namespace {

constexpr size_t kPartHeader = 14;
constexpr size_t kFrameHeader = 40;
constexpr size_t kPalette = 1024;
constexpr size_t kEntry = 28;

uint32_t Stride(uint32_t width) {
  return width + (4 - width % 4) % 4;
}

// Colours of the sample art.
constexpr uint32_t kKey = 0x00FF00;
constexpr uint8_t kBlack = 1;
constexpr uint8_t kLabel = 240;
constexpr uint8_t kBlueMark = 232;
constexpr uint8_t kKeptMark = 254;
constexpr uint8_t kOutline = 255;
constexpr uint8_t kArrowBand = 12;  // entries 208..223, dyed by look triple 13
constexpr uint8_t kSkinBand = 0;

// The middle of a dye band (0..12).
uint8_t BandColour(int band) {
  return static_cast<uint8_t>(16 + 16 * band + 8);
}

// The thirteen dye bands' brightest colours.
constexpr uint32_t kBands[13] = {0xE8B890, 0x784428, 0xC83830, 0x3858C8, 0xD8C848,
                                 0x8848A8, 0x38A8A8, 0xE88838, 0xE878B8, 0x888838,
                                 0xA86848, 0x6888A8, 0x88C848};

uint32_t Scaled(uint32_t rgb, int numerator, int denominator) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t c = (rgb >> shift & 0xFF) * static_cast<uint32_t>(numerator) /
                       static_cast<uint32_t>(denominator);
    out |= std::min<uint32_t>(c, 255) << shift;
  }
  return out;
}

// The facing's step: 0 up, 1 up-left, 2 left, 3 down-left, 4 down, 5 down-right, 6 right,
// 7 up-right.
constexpr int kFacingX[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int kFacingY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A picture with frames of the codes given, `perCode` frames each, in eight directions
// where a code is a pose base plus a direction.
SpritePicture Figure(std::string name, int canvasWidth, int canvasHeight, int band,
                     const std::vector<int>& codes, int perCode, std::string_view label,
                     int lift = 0) {
  SpritePicture picture;
  picture.Name = std::move(name);
  picture.Palette = SamplePalette();
  for (const int code : codes) {
    for (int frame = 0; frame < perCode; ++frame) {
      picture.Codes[static_cast<size_t>(code)].push_back(
          FigureFrame(canvasWidth, canvasHeight, band, code % 8, frame,
                      std::string(label) + std::to_string(code % 8), lift));
    }
  }
  return picture;
}

// The battle poses a fight draws: stance 16/17, lying 26/27, flinch 30/31, run 36/37, strike
// 40/41 and walk 64/65, the even code facing left and the odd one right, labelled with it.
void AddBattlePoses(SpritePicture& picture, int canvasWidth, int canvasHeight, int band,
                    std::string_view label) {
  for (const int code : {16, 17, 26, 27, 30, 31, 36, 37, 40, 41, 64, 65}) {
    for (int frame = 0; frame < 2; ++frame) {
      picture.Codes[static_cast<size_t>(code)].push_back(
          FigureFrame(canvasWidth, canvasHeight, band, code % 2 == 0 ? 2 : 6, frame,
                      std::string(label) + std::to_string(code)));
    }
  }
}

std::vector<int> Codes(int first, int last) {
  std::vector<int> codes;
  for (int code = first; code <= last; ++code) codes.push_back(code);
  return codes;
}

// The pose groups a body takes beyond walking and standing (riding 18, lying 26, the
// gestures 28..44, sitting 46, 54 and 66): two frames of each code, labelled with the group
// and facing its direction (a two-direction group left, then right).
void AddPoseFrames(SpritePicture& picture, int canvasWidth, int canvasHeight, int band) {
  std::vector<int> bases = {18, 26};
  for (int base = 28; base <= 44; base += 2) bases.push_back(base);
  for (int base : {46, 54, 66}) bases.push_back(base);
  for (const int base : bases) {
    const bool eight = base == 18 || base == 46 || base == 54 || base == 66;
    for (int direction = 0; direction < (eight ? 8 : 2); ++direction) {
      const int facing = eight ? direction : direction == 0 ? 2 : 6;
      for (int frame = 0; frame < 2; ++frame) {
        picture.Codes[static_cast<size_t>(base + direction)].push_back(FigureFrame(
            canvasWidth, canvasHeight, band, facing, frame, "P" + std::to_string(base)));
      }
    }
  }
}

// The placeholder art's pixels, palette indexes drawn as colours, as the frame's bytes.
std::vector<uint8_t> PaletteIndexes(const picwriters::PlaceholderArt& art) {
  const std::vector<uint32_t>& indexes = art.Pixels();
  std::vector<uint8_t> bytes(indexes.size());
  for (size_t i = 0; i < indexes.size(); ++i) bytes[i] = static_cast<uint8_t>(indexes[i]);
  return bytes;
}

}  // namespace

std::string MakePart(const SpritePicture& picture) {
  std::vector<const SpriteFrame*> frames;
  for (const std::vector<SpriteFrame>& code : picture.Codes)
    for (const SpriteFrame& frame : code) frames.push_back(&frame);
  std::string out;
  TByteWriter w(out);
  w.PutBytes("PART");
  w.PutZeros(6);
  w.PutU32(static_cast<uint32_t>(frames.size()));
  uint32_t pixelOffset =
      static_cast<uint32_t>(kPartHeader + kFrameHeader * frames.size() + kPalette);
  for (const SpriteFrame* frame : frames) {
    const uint32_t size = Stride(frame->Width) * frame->Height;
    w.PutZeros(12);
    w.PutU16(frame->CanvasWidth);
    w.PutU16(frame->CanvasHeight);
    w.PutU16(frame->OffsetX);
    w.PutU16(frame->OffsetY);
    w.PutU32(size);
    w.PutU32(pixelOffset);
    w.PutU32(frame->Width);
    w.PutU32(frame->Height);
    w.PutZeros(4);
    pixelOffset += size;
  }
  for (const uint32_t rgb : picture.Palette) {
    w.PutU8(static_cast<uint8_t>(rgb));
    w.PutU8(static_cast<uint8_t>(rgb >> 8));
    w.PutU8(static_cast<uint8_t>(rgb >> 16));
    w.PutU8(0);
  }
  for (const SpriteFrame* frame : frames) {
    for (uint32_t row = 0; row < frame->Height; ++row) {
      // A row past the frame's pixels is written as zeros.
      const size_t at = size_t{row} * frame->Width;
      const size_t have =
          at < frame->Pixels.size() ? std::min<size_t>(frame->Width, frame->Pixels.size() - at) : 0;
      w.PutBytes(std::string_view(reinterpret_cast<const char*>(frame->Pixels.data() + at), have));
      w.PutZeros(Stride(frame->Width) - have);
    }
  }
  return out;
}

std::string MakeJma(const std::vector<SpritePicture>& rows) {
  std::vector<std::string> parts;
  for (const SpritePicture& row : rows) parts.push_back(MakePart(row));
  std::string out;
  TByteWriter w(out);
  w.PutBytes("JMA");
  w.PutZeros(7);
  w.PutU32(static_cast<uint32_t>(rows.size()));
  uint32_t offset = static_cast<uint32_t>(kPartHeader + kEntry * rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    w.PutShortString(rows[i].Name, 19);
    w.PutU32(static_cast<uint32_t>(parts[i].size()));
    w.PutU32(offset);
    offset += static_cast<uint32_t>(parts[i].size());
  }
  for (const std::string& part : parts) w.PutBytes(part);
  return out;
}

std::string MakeJxa(const std::vector<SpritePicture>& rows) {
  std::string out;
  TByteWriter w(out);
  w.PutBytes("JXA");
  w.PutZeros(11);
  for (const SpritePicture& row : rows) {
    uint8_t highest = 0;
    for (int code = 0; code < kFrameCodes; ++code) {
      const size_t count = row.Codes[static_cast<size_t>(code)].size();
      w.PutU8(static_cast<uint8_t>(std::min<size_t>(count, 255)));
      if (count > 0) highest = static_cast<uint8_t>(code);
    }
    w.PutU8(highest);
  }
  return out;
}

std::array<uint32_t, 256> SamplePalette() {
  std::array<uint32_t, 256> palette{};
  palette[0] = kKey;
  palette[kBlack] = 0x000000;
  for (int i = 2; i < 16; ++i) palette[size_t(i)] = 0x111111 * uint32_t(i);
  for (int band = 0; band < 13; ++band) {
    for (int step = 0; step < 16; ++step)
      palette[size_t(16 + 16 * band + step)] = Scaled(kBands[band], 6 + step, 21);
  }
  for (int step = 0; step < 16; ++step)
    palette[size_t(224 + step)] = Scaled(0x3868F0, 6 + step, 21);
  const uint32_t labels[14] = {0xF8F8F8, 0xF8E040, 0xF04040, 0x40F0F0, 0xF040F0,
                               0x808080, 0x404040, 0xC0C0C0, 0xF0A040, 0x40A0F0,
                               0xA0F040, 0xF0F0A0, 0xA0A0F0, 0x202020};
  for (int i = 0; i < 14; ++i) palette[size_t(240 + i)] = labels[i];
  palette[kKeptMark] = 0xF020C0;
  palette[kOutline] = kKey;
  return palette;
}

SpriteFrame FigureFrame(int canvasWidth, int canvasHeight, int band, int facing, int frame,
                        std::string_view label, int lift) {
  SpriteFrame f;
  f.CanvasWidth = static_cast<uint16_t>(canvasWidth);
  f.CanvasHeight = static_cast<uint16_t>(canvasHeight);
  f.OffsetX = 2;
  f.OffsetY = 2;
  // The bitmap reaches 4 pixels below the foot point, or stands `lift` above it.
  const int w = canvasWidth - 4, h = canvasHeight - 32 - 2 + 4 - lift;
  f.Width = static_cast<uint32_t>(w);
  f.Height = static_cast<uint32_t>(h);
  picwriters::PlaceholderArt art(w, h, 0);
  const int bodyTop = h * 3 / 10, bodyHeight = h - 4 - bodyTop;
  art.Ellipse(w / 6 - 1, bodyTop - 1, w * 2 / 3 + 2, bodyHeight + 2, kOutline);
  art.Ellipse(w / 6, bodyTop, w * 2 / 3, bodyHeight, BandColour(band));
  const int head = std::max(std::min(w * 2 / 5, bodyTop + 2), 8);
  art.Ellipse((w - head) / 2 - 1, bodyTop - head + 3, head + 2, head + 2, kOutline);
  art.Ellipse((w - head) / 2, bodyTop - head + 4, head, head, BandColour(kSkinBand));
  // The arrow from the body's middle toward the facing, a black dot at its tip.
  const int cx = w / 2, cy = bodyTop + bodyHeight / 2, reach = std::min(w, bodyHeight) / 3;
  for (int step = 0; step <= reach; ++step) {
    art.Fill(cx + kFacingX[facing & 7] * step - 1, cy + kFacingY[facing & 7] * step - 1, 3, 3,
             BandColour(kArrowBand));
  }
  art.Fill(cx + kFacingX[facing & 7] * reach - 2, cy + kFacingY[facing & 7] * reach - 2, 5, 5,
           kBlack);
  art.Fill(w / 6 + 2, bodyTop + bodyHeight / 3, 4, 4, kBlueMark);
  art.Fill(w * 5 / 6 - 6, bodyTop + bodyHeight / 3, 3, 3, kKeptMark);
  art.Label(w / 2 - static_cast<int>(label.size()) * 3 + 1, bodyTop + bodyHeight * 2 / 3 + 1, label,
            kBlack);
  art.Label(w / 2 - static_cast<int>(label.size()) * 3, bodyTop + bodyHeight * 2 / 3, label,
            kLabel);
  // Feet, the raised one alternating with the frames.
  const int footY = h - 6;
  art.Fill(w / 2 - 8, footY - (frame % 2 == 1 ? 3 : 0), 6, 4, kBlack);
  art.Fill(w / 2 + 2, footY - (frame % 2 == 0 && frame > 0 ? 3 : 0), 6, 4, kBlack);
  f.Pixels = PaletteIndexes(art);
  return f;
}

namespace {

// One piece of a body's outfit, drawn on the body's canvas over the part it covers.
enum class Piece { kHair, kHat, kVest, kWeapon, kWrists, kBoots, kMark };

SpriteFrame PieceFrame(int canvasWidth, int canvasHeight, Piece piece, int band, int facing,
                       int frame) {
  // The body's own geometry (FigureFrame).
  const int w = canvasWidth - 4, h = canvasHeight - 32 - 2 + 4;
  const int bodyTop = h * 3 / 10, bodyHeight = h - 4 - bodyTop;
  const int head = std::max(std::min(w * 2 / 5, bodyTop + 2), 8);
  const bool right = facing >= 4 && facing <= 6;
  int x = 0, y = 0, pw = 0, ph = 0;
  switch (piece) {
    case Piece::kHair:
      x = (w - head) / 2 - 1, y = bodyTop - head + 2, pw = head + 2, ph = head / 2 + 2;
      break;
    case Piece::kHat:
      x = (w - head) / 2 - 4, y = bodyTop - head - 3, pw = head + 8, ph = 8;
      break;
    case Piece::kVest:
      x = w / 6 + 3, y = bodyTop + 2, pw = w * 2 / 3 - 6, ph = bodyHeight / 2;
      break;
    case Piece::kWeapon:
      x = right ? w * 5 / 6 - 1 : w / 6 - 4, y = bodyTop - 12 + frame, pw = 5, ph = bodyHeight;
      break;
    case Piece::kWrists:
      x = w / 6 - 3, y = bodyTop + bodyHeight / 2, pw = w * 2 / 3 + 6, ph = 5;
      break;
    case Piece::kBoots:
      x = w / 2 - 10, y = h - 9, pw = 20, ph = 7;
      break;
    case Piece::kMark:
      x = w / 2 - 8, y = 0, pw = 16, ph = 16;
      break;
  }
  picwriters::PlaceholderArt art(pw, ph, 0);
  if (piece == Piece::kWrists) {
    art.Fill(0, 0, 5, ph, BandColour(band));
    art.Fill(pw - 5, 0, 5, ph, BandColour(band));
  } else if (piece == Piece::kHair || piece == Piece::kMark) {
    art.Ellipse(0, 0, pw, ph * 2, BandColour(band));
  } else {
    art.Fill(0, 0, pw, ph, BandColour(band));
    art.Fill(0, 0, pw, 1, kBlack);
  }
  SpriteFrame f;
  f.CanvasWidth = static_cast<uint16_t>(canvasWidth);
  f.CanvasHeight = static_cast<uint16_t>(canvasHeight);
  f.OffsetX = static_cast<uint16_t>(2 + x);
  f.OffsetY = static_cast<uint16_t>(2 + y);
  f.Width = static_cast<uint32_t>(pw);
  f.Height = static_cast<uint32_t>(ph);
  for (const uint32_t index : art.Pixels()) f.Pixels.push_back(static_cast<uint8_t>(index));
  return f;
}

// A piece in the eight walking (four frames) and standing (two) directions of the bodies.
SpritePicture PiecePicture(int canvasWidth, int canvasHeight, Piece piece, int band) {
  SpritePicture picture;
  picture.Name = "piece";
  picture.Palette = SamplePalette();
  for (int code = 0; code <= 15; ++code) {
    for (int frame = 0; frame < (code < 8 ? 4 : 2); ++frame) {
      picture.Codes[static_cast<size_t>(code)].push_back(
          PieceFrame(canvasWidth, canvasHeight, piece, band, code % 8, frame));
    }
  }
  return picture;
}

// A set whose picture rows `rows` hold pieces; the rows before are empty.
SampleSet PieceSet(std::string name, const std::vector<std::pair<int, SpritePicture>>& rows) {
  SampleSet set{std::move(name), {}};
  for (const auto& [row, picture] : rows) {
    while (static_cast<int>(set.Rows.size()) < row) {
      set.Rows.push_back({});
      set.Rows.back().Name = "none";
      set.Rows.back().Palette = SamplePalette();
    }
    set.Rows.push_back(picture);
  }
  return set;
}

// A labelled tent in code 0 (a tent has one facing), one frame.
SpritePicture TentPicture(int number, int band) {
  SpritePicture picture;
  picture.Name = "tent";
  picture.Palette = SamplePalette();
  picture.Codes[0].push_back(FigureFrame(96, 96, band, 4, 0, std::to_string(number)));
  return picture;
}

// Every tent look a set may be asked for: the plain tents, and each style picture in the
// owner's view (the style's picture) and the visitor's (the picture after it).
std::vector<int> TentPictures() {
  std::vector<int> numbers{kSampleVisitorTent, kSamplePlainTent, kSampleVisitorTentLater};
  for (const uint16_t style : TentStylesBasic) {
    if (style == 0) continue;
    numbers.push_back(style);
    numbers.push_back(style + 1);
  }
  for (const uint16_t style : TentStylesExtended) {
    if (style == 0) continue;
    numbers.push_back(style);
    numbers.push_back(style + 1);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

// The rows of a "009" set: the tents (row = picture - 9000) and `extra`, in row order.
SampleSet TentSet(std::string name, int band,
                  std::vector<std::pair<int, SpritePicture>> extra = {}) {
  for (const int number : TentPictures())
    extra.emplace_back(number - 9000, TentPicture(number, band));
  std::sort(extra.begin(), extra.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return PieceSet(std::move(name), extra);
}

}  // namespace

std::vector<SampleSet> SampleLayerSets() {
  std::vector<SampleSet> sets;
  for (int body = 2; body <= 5; ++body) {
    const std::string n = "00" + std::to_string(body);
    const int cw = 48, ch = 96 + 8 * body;
    const auto piece = [=](Piece p, int band) { return PiecePicture(cw, ch, p, band); };
    sets.push_back(PieceSet(n + "h", {{0, piece(Piece::kHair, 1)}, {1, piece(Piece::kHair, 4)}}));
    sets.push_back(PieceSet(n + "c", {{kSampleHeadLook, piece(Piece::kHat, 2)}}));
    sets.push_back(PieceSet(n + "e", {{kSampleBodyLook, piece(Piece::kVest, 3)},
                                      {kSampleCostumeLook, piece(Piece::kVest, 5)}}));
    // The riding-outfit group draws weapon looks one picture lower.
    sets.push_back(PieceSet(n + "w", {{kSampleWeaponLook - 1, piece(Piece::kWeapon, 8)}}));
    sets.push_back(PieceSet(n + "a", {{kSampleWristLook, piece(Piece::kWrists, 9)}}));
    sets.push_back(PieceSet(n + "s", {{kSampleFeetLook, piece(Piece::kBoots, 10)}}));
  }
  SpritePicture mark = PiecePicture(48, 128, Piece::kMark, 11);
  for (const int code : {16, 17}) mark.Codes[static_cast<size_t>(code)] = mark.Codes[8];
  sets.push_back(TentSet("009", 6, {{16, mark}, {17, mark}}));
  // The tents' other sets by the role-archive level: the plain visitor's tent of the
  // smallest archive, the styles outside the large range and the styles inside it.
  sets.push_back(TentSet("009_1", 7));
  sets.push_back(TentSet("009_a01", 8));
  sets.push_back(TentSet("009_c01", 12));
  return sets;
}

std::vector<SampleSet> SampleSets() {
  std::vector<SampleSet> sets;
  SampleSet npcs{"001", {}};
  npcs.Rows.push_back({});  // 1000: no picture
  npcs.Rows.back().Name = "none";
  npcs.Rows.back().Palette = SamplePalette();
  npcs.Rows.push_back(Figure("elder", 64, 120, 10, Codes(0, 15), 2, "E"));
  // Large heads (record byte 87 = 1) are drawn 68 pixels lower, 100 for tall looks
  // (byte 56 = 1) drawn twice their size: their art stands that far above the foot point.
  std::vector<int> guardCodes = Codes(0, 7);
  guardCodes.push_back(8);
  guardCodes.push_back(12);
  npcs.Rows.push_back(Figure("guard", 64, 128 + 68, 2, guardCodes, 2, "G", 68));
  npcs.Rows.push_back(Figure("dragon", 112, 144 + 50, 6, Codes(0, 15), 2, "D", 50));
  npcs.Rows.push_back(Figure("fox", 48, 80, 7, Codes(0, 15), 2, "F"));
  npcs.Rows.push_back(Figure("fox king", 64, 96 + 50, 4, Codes(0, 15), 2, "R", 50));
  npcs.Rows.push_back(Figure("wolf", 64, 80, 11, {4, 12}, 2, "W"));
  AddBattlePoses(npcs.Rows.back(), 64, 80, 11, "W");
  sets.push_back(std::move(npcs));
  for (int body = 2; body <= 5; ++body) {
    SampleSet bodies{"00" + std::to_string(body), {}};
    for (int look = 0; look < 2; ++look) {
      const std::string label = "B" + std::to_string(body);
      SpritePicture picture =
          Figure("body" + std::to_string(look), 48, 96 + 8 * body, 2 + look, Codes(0, 7), 4, label);
      const SpritePicture standing =
          Figure("", 48, 96 + 8 * body, 2 + look, Codes(8, 15), 2, label);
      for (int code = 8; code <= 15; ++code)
        picture.Codes[size_t(code)] = standing.Codes[size_t(code)];
      AddBattlePoses(picture, 48, 96 + 8 * body, 2 + look, label);
      AddPoseFrames(picture, 48, 96 + 8 * body, 2 + look);
      bodies.Rows.push_back(std::move(picture));
    }
    sets.push_back(std::move(bodies));
  }
  for (SampleSet& set : SampleLayerSets()) sets.push_back(std::move(set));
  sets.push_back(SampleVehicleSet());
  return sets;
}

namespace {

// A vehicle seen from the side its facing gives: a box of dye band `band` on two wheels,
// with an arrow toward the facing; its mask is the box's front panel alone, which covers
// the riders' legs. Both stand `lift` above the foot point, as the vehicle kinds' height
// adjustment lowers them again.
SpriteFrame VehicleFrame(int w, int h, int band, int facing, int frame, bool mask,
                         std::string_view label, int lift) {
  SpriteFrame f;
  f.CanvasWidth = static_cast<uint16_t>(w + 4);
  f.CanvasHeight = static_cast<uint16_t>(h + 32 + lift);
  f.OffsetX = 2;
  f.OffsetY = 0;
  f.Width = static_cast<uint32_t>(w);
  f.Height = static_cast<uint32_t>(h);
  picwriters::PlaceholderArt art(w, h, 0);
  const int panelTop = h * 2 / 5, panelBottom = h - 10;
  if (mask) {
    art.Fill(2, panelTop, w - 4, panelBottom - panelTop, kOutline);
    art.Fill(3, panelTop + 1, w - 6, panelBottom - panelTop - 2, BandColour(band) - 4);
    art.Label(w / 2 - static_cast<int>(label.size()) * 3, panelTop + 3, label, kLabel);
  } else {
    art.Fill(0, 4, w, panelBottom - 4, kOutline);
    art.Fill(1, 5, w - 2, panelBottom - 6, BandColour(band) + 4);
    const int cx = w / 2, cy = (4 + panelTop) / 2, reach = std::min(w / 3, panelTop / 2);
    for (int step = 0; step <= reach; ++step) {
      art.Fill(cx + kFacingX[facing & 7] * step - 1, cy + kFacingY[facing & 7] * step - 1, 3, 3,
               BandColour(kArrowBand));
    }
    // The wheels turn with the frames.
    for (const int x : {w / 5, w * 4 / 5}) {
      art.Ellipse(x - 9, h - 19, 18, 18, kBlack);
      art.Fill(x - 1 + (frame % 2 == 0 ? 0 : 3), h - 15, 2, 10, kLabel);
    }
  }
  f.Pixels = PaletteIndexes(art);
  return f;
}

SpritePicture Vehicle(int w, int h, int band, bool mask, std::string_view label) {
  SpritePicture picture;
  picture.Name = mask ? "mask" : "vehicle";
  picture.Palette = SamplePalette();
  constexpr int kLift = 68;
  for (int code = 0; code <= 15; ++code) {
    for (int frame = 0; frame < 2; ++frame) {
      picture.Codes[static_cast<size_t>(code)].push_back(
          VehicleFrame(w, h, band, code % 8, frame, mask, label, kLift));
    }
  }
  return picture;
}

}  // namespace

SampleSet SampleVehicleSet() {
  SampleSet set{"006", {}};
  set.Rows.push_back({});  // 6000: no picture
  set.Rows.back().Name = "none";
  set.Rows.back().Palette = SamplePalette();
  set.Rows.push_back(Vehicle(72, 56, 4, false, "CART"));  // kSampleCartLook
  set.Rows.push_back(Vehicle(72, 56, 7, true, "CART"));
  set.Rows.push_back(Vehicle(120, 72, 3, false, "COACH"));  // kSampleCoachLook
  set.Rows.push_back(Vehicle(120, 72, 9, true, "COACH"));
  return set;
}

std::vector<picwriters::Member> SampleShadowPictures() {
  picwriters::PlaceholderArt shadow(128, 112, kKey);
  shadow.Ellipse(49, 88, 31, 17, 0x202420);
  picwriters::PlaceholderArt big(94, 36, kKey);
  big.Ellipse(0, 0, 94, 36, 0x202420);
  return {{"Shadow.bmp", shadow.Bmp()}, {"Monster_Shadow.bmp", big.Bmp()}};
}

bool WriteSampleSets(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder / "jma", ignored);
  std::filesystem::create_directories(folder / "pic", ignored);
  for (const SampleSet& set : SampleSets()) {
    if (!platform::ReplaceFileAtomically(folder / "jma" / (set.Name + ".jma"), MakeJma(set.Rows)) ||
        !platform::ReplaceFileAtomically(folder / "jma" / (set.Name + ".jxa"), MakeJxa(set.Rows))) {
      return false;
    }
  }
  return platform::ReplaceFileAtomically(folder / kSampleShadowArchive,
                                         picwriters::MakeArchive(SampleShadowPictures()));
}

}  // namespace spritewriters
