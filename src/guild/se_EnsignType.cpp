/*
 * Reads and writes single pixels of the packed emblem, paints emblems into 16-bit pixel buffers
 * and moves them to and from files. Both ways of drawing turn the four-bit index into a colour
 * through one palette: DrawEnsignToBuffer looks up each pixel as it paints, while UnpackEnsign
 * does so once and DrawUnpackedEnsign then copies ready colours. The encoder and decoder of the
 * cache share one fixed record layout and must change together.
 */
#include "guild/se_EnsignType.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "net/DZ_BasicConnect.h"
#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace {

// Entry 12 is 0x0020, nearly black but not zero, so it is painted; a plain 0 would be skipped like
// entry 15.
constexpr std::array<uint16_t, 16> kPalette = {0x8000, 0xF800, 0xFC00, 0xFFE0, 0x07E0, 0x0400,
                                               0x041F, 0x841F, 0x0014, 0x8010, 0xF810, 0xFC18,
                                               0x0020, 0x8410, 0xFFFF, 0x0000};
// The version follows the four id bytes and the 288 emblem bytes, at offset 292; the padding fills
// 293 to 295.
constexpr size_t kRecordVersionAt = 4 + kEnsignBytes;
constexpr std::string_view kLastTemplate = "sample255";

std::string LowerAscii(std::string text) {
  // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
  // may hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TEnsign BlankEnsign() {
  TEnsign ensign;
  ensign.fill(0xFF);
  return ensign;
}

const std::array<uint16_t, 16>& EnsignPalette() {
  return kPalette;
}

// Index 51 lies in byte 25 and, being odd, in its low nibble. An index outside the emblem reads as
// transparent, so callers need no range check of their own.
uint8_t GetEnsignPixel(const TEnsign& ensign, int index) {
  if (index < 0 || index >= kEnsignPixels) return kEnsignTransparent;
  const uint8_t byte = ensign[static_cast<size_t>(index / 2)];
  return index % 2 == 0 ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0x0F);
}

void SetEnsignPixel(TEnsign& ensign, int index, uint8_t value) {
  if (index < 0 || index >= kEnsignPixels) return;
  uint8_t& byte = ensign[static_cast<size_t>(index / 2)];
  value &= 0x0F;
  byte = index % 2 == 0 ? static_cast<uint8_t>((byte & 0x0F) | (value << 4))
                        : static_cast<uint8_t>((byte & 0xF0) | value);
}

void DrawEnsignToBuffer(int32_t width, int32_t height, const TEnsign& ensign, int32_t y, int32_t x,
                        int32_t pitch, uint16_t* buffer) {
  // The pitch counts bytes, so a row of 16-bit pixels needs at least width * 2 of them; a smaller
  // pitch would make rows overlap.
  if (!buffer || width <= 0 || height <= 0 || pitch < width * 2) return;
  auto* bytes = reinterpret_cast<uint8_t*>(buffer);
  for (int r = 0; r < kEnsignSide; ++r) {
    // Adding in 64 bits keeps a position near the int32_t limits from overflowing before the range
    // test.
    const int64_t ty = int64_t{y} + r;
    if (ty < 0 || ty >= height) continue;
    auto* row = reinterpret_cast<uint16_t*>(bytes + ty * pitch);
    for (int c = 0; c < kEnsignSide; ++c) {
      const int64_t tx = int64_t{x} + c;
      if (tx < 0 || tx >= width) continue;
      // The emblem is stored by columns: column 2, row 3 is pixel 2 * 24 + 3 = 51.
      const uint16_t colour = kPalette[GetEnsignPixel(ensign, c * kEnsignSide + r)];
      if (colour != 0) row[tx] = colour;
    }
  }
}

void DrawEnsign(const TEnsign& ensign, const TDrawTarget& target, int32_t x, int32_t y) {
  DrawEnsignToBuffer(target.Width, target.Height, ensign, y, x, target.Pitch, target.Pixels);
}

// Turns the column order of the packed form into row order, so that drawing can walk along one
// target row at a time.
TUnpackedEnsign UnpackEnsign(const TEnsign& ensign) {
  TUnpackedEnsign out;
  for (int r = 0; r < kEnsignSide; ++r)
    for (int c = 0; c < kEnsignSide; ++c)
      out.Colours[static_cast<size_t>(r * kEnsignSide + c)] =
          kPalette[GetEnsignPixel(ensign, c * kEnsignSide + r)];
  return out;
}

void DrawUnpackedEnsign(const TUnpackedEnsign& ensign, const TDrawTarget& target, int32_t x,
                        int32_t y) {
  if (!target.Pixels || target.Width <= 0 || target.Height <= 0) return;
  // Clips the columns once for the whole emblem. With x = -5 the columns 5 to 23 remain and land
  // on 0 to 18; with x = 790 on a target 800 wide, columns 0 to 9 remain.
  const int64_t c0 = std::max<int64_t>(0, -int64_t{x});
  const int64_t c1 = std::min<int64_t>(kEnsignSide, int64_t{target.Width} - x);
  if (c0 >= c1) return;
  auto* bytes = reinterpret_cast<uint8_t*>(target.Pixels);
  for (int r = 0; r < kEnsignSide; ++r) {
    const int64_t ty = int64_t{y} + r;
    if (ty < 0 || ty >= target.Height) continue;
    auto* row = reinterpret_cast<uint16_t*>(bytes + ty * target.Pitch);
    const uint16_t* colours = &ensign.Colours[static_cast<size_t>(r * kEnsignSide)];
    for (int64_t c = c0; c < c1; ++c)
      if (colours[c] != 0) row[x + c] = colours[c];
  }
}

bool LoadEnsignFile(const std::filesystem::path& file, TEnsign& ensign) {
  std::string bytes;
  uint64_t size = 0;
  if (!platform::ReadFileStart(file, kEnsignBytes, bytes, size)) return false;
  // A short file would leave the emblem half old, half new: it is refused whole.
  if (bytes.size() < kEnsignBytes) return false;
  std::copy_n(bytes.begin(), kEnsignBytes, ensign.begin());
  return true;
}

bool SaveEnsignFile(const std::filesystem::path& file, const TEnsign& ensign) {
  std::string error;
  if (platform::ReplaceFileAtomically(
          file, std::string_view(reinterpret_cast<const char*>(ensign.data()), ensign.size()),
          &error))
    return true;
  // The reason goes to the error log, since the caller learns no more than that the save failed.
  WriteErrorLog("SaveEnsignFile: " + error);
  return false;
}

std::string EncodeEnsignCache(const std::vector<TOrgEnsignRec>& records) {
  std::string out;
  out.reserve(records.size() * kEnsignRecordBytes);
  for (const TOrgEnsignRec& r : records) {
    out += TBasicConnect::LongToBin(static_cast<uint32_t>(r.OrgId));
    out.append(reinterpret_cast<const char*>(r.Ensign.data()), r.Ensign.size());
    out.push_back(static_cast<char>(r.Version));
    // The padding brings the record to 4 + 288 + 1 + 3 = 296 bytes, the step DecodeEnsignCache
    // advances by.
    out.append(3, '\0');
  }
  return out;
}

std::vector<TOrgEnsignRec> DecodeEnsignCache(std::string_view bytes) {
  std::vector<TOrgEnsignRec> records;
  // 600 bytes give two records, and the last 8 bytes are ignored.
  for (size_t at = 0; at + kEnsignRecordBytes <= bytes.size(); at += kEnsignRecordBytes) {
    TOrgEnsignRec r;
    r.OrgId = TBasicConnect::BinToLong(bytes.substr(at, 4));
    std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(at + 4), kEnsignBytes, r.Ensign.begin());
    r.Version = static_cast<uint8_t>(bytes[at + kRecordVersionAt]);
    records.push_back(r);
  }
  return records;
}

std::string EnsignCacheFile(uint16_t serverNumber, uint8_t serverFlag) {
  // With the flag set, server 1203 uses the folder Server12; without it, Server1203.
  const unsigned n = serverFlag != 0 ? serverNumber / 100u : serverNumber;
  return "user\\Server" + std::to_string(n) + "\\AllOrgEnsign.dat";
}

std::string SampleEnsignFile(uint8_t sample) {
  // Numbers below 10 get a leading zero: 7 gives sample07.ens.
  return std::string("user\\sample") + (sample < 10 ? "0" : "") + std::to_string(sample) + ".ens";
}

std::vector<TEnsignTemplateFile> ListEnsignTemplates(const std::filesystem::path& folder) {
  std::vector<TEnsignTemplateFile> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  // A folder that cannot be opened gives an empty list, not an error.
  if (ec) return files;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::filesystem::path& path = it->path();
    if (LowerAscii(path.extension().string()) != ".ens") continue;
    // The separate error code lets an entry whose type cannot be read be skipped without ending
    // the walk.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    files.push_back({path.stem().string(), path});
  }
  std::sort(files.begin(), files.end(),
            [](const TEnsignTemplateFile& a, const TEnsignTemplateFile& b) {
              const bool aLast = LowerAscii(a.Name) == kLastTemplate;
              const bool bLast = LowerAscii(b.Name) == kLastTemplate;
              // When just one of the two is the last template, the other sorts first. Two names
              // that both match fall through to the plain comparison, which keeps the ordering
              // consistent for std::sort.
              if (aLast != bLast) return bLast;
              return a.Name < b.Name;
            });
  return files;
}
