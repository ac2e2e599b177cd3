#pragma once
// The organisation emblem: 24 x 24 pixels of 16 colours, packed two pixels to a byte (the
// even pixel in the high nibble), column by column (pixel = column x 24 + row). The same
// 288 bytes travel in the emblem messages, stand alone in `.ens` files and sit in the
// records of the emblem cache file. Index 15 is transparent; an emblem of 288 bytes 0xFF is
// the placeholder of one not fetched yet.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/draw_target.h"

inline constexpr int kEnsignSide = 24;
inline constexpr int kEnsignPixels = kEnsignSide * kEnsignSide;
inline constexpr size_t kEnsignBytes = kEnsignPixels / 2;
inline constexpr uint8_t kEnsignTransparent = 15;
// One cache record: organisation id, emblem, version, three bytes of padding.
inline constexpr size_t kEnsignRecordBytes = 296;

using TEnsign = std::array<uint8_t, kEnsignBytes>;

// The fully transparent emblem (the placeholder of one not fetched).
TEnsign BlankEnsign();

// The emblem palette in RGB565; entry 15 is 0, and an entry of 0 is never drawn.
const std::array<uint16_t, 16>& EnsignPalette();

uint8_t GetEnsignPixel(const TEnsign& ensign, int index);
// Writes the low four bits of `value`; the other pixel of the byte stays.
void SetEnsignPixel(TEnsign& ensign, int index, uint8_t value);

// Draws the emblem with its top-left corner at (x, y); pixels outside the target are skipped.
void DrawEnsign(const TEnsign& ensign, const TDrawTarget& target, int32_t x, int32_t y);
// The same onto a bare 16-bit buffer of `width` x `height` pixels with `pitch` bytes a row.
void DrawEnsignToBuffer(int32_t width, int32_t height, const TEnsign& ensign, int32_t y, int32_t x,
                        int32_t pitch, uint16_t* buffer);

// An emblem unpacked once into its colours (0 where nothing is drawn), row by row, for the
// name plates that draw the same few emblems over many figures every frame.
struct TUnpackedEnsign {
  std::array<uint16_t, kEnsignPixels> Colours{};
};
TUnpackedEnsign UnpackEnsign(const TEnsign& ensign);
void DrawUnpackedEnsign(const TUnpackedEnsign& ensign, const TDrawTarget& target, int32_t x,
                        int32_t y);

// An emblem file: its first 288 bytes. False, with the emblem unchanged, when the file is
// missing or shorter than an emblem.
bool LoadEnsignFile(const std::filesystem::path& file, TEnsign& ensign);
// Writes the 288 bytes; the old file stays whole when the write fails.
bool SaveEnsignFile(const std::filesystem::path& file, const TEnsign& ensign);

// One organisation's emblem as the cache keeps it.
struct TOrgEnsignRec {
  int32_t OrgId = 0;
  TEnsign Ensign = BlankEnsign();
  uint8_t Version = 0;
};

// The cache file's bytes: the records one after another. Decoding stops at a record cut
// short by the end of the bytes.
std::string EncodeEnsignCache(const std::vector<TOrgEnsignRec>& records);
std::vector<TOrgEnsignRec> DecodeEnsignCache(std::string_view bytes);

// Game-relative paths: the server's cache file (the number divided by 100 while the server
// flag is set), a forced sample emblem, and the editor's own template.
std::string EnsignCacheFile(uint16_t serverNumber, uint8_t serverFlag);
std::string SampleEnsignFile(uint8_t sample);
inline constexpr std::string_view kMySampleEnsignFile = "user\\MySample.ens";
inline constexpr std::string_view kEnsignTemplateFolder = "user";

// The template files of `folder` (`*.ens`, any case): their names without the extension,
// sorted by name so that the list does not depend on the directory order, with
// "sample255" moved last; and their paths in the same order.
struct TEnsignTemplateFile {
  std::string Name;
  std::filesystem::path Path;
};
std::vector<TEnsignTemplateFile> ListEnsignTemplates(const std::filesystem::path& folder);
