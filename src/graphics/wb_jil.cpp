#include "graphics/wb_jil.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "graphics/pic_support.h"
#include "graphics/se_BmpDecode.h"
#include "platform/files.h"

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  int code;
};

// The progress step of a decode, which ends a decode that reads more scans than a picture
// of ours ever has.
struct ScanLimit {
  jpeg_progress_mgr base;
  ErrorManager* errors;
};

void CheckScans(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number <= kJpgMaxScans) return;
  auto* limit = reinterpret_cast<ScanLimit*>(info->progress);
  limit->errors->code = kJpgTooManyScans;
  std::longjmp(limit->errors->jump, 1);
}

[[noreturn]] void OnJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  errors->code = info->err->msg_code;
  std::longjmp(errors->jump, 1);
}

// Corrupt-data warnings are not errors: the library fills what it cannot read.
void OnJpegMessage(j_common_ptr, int) {}

using RowSink = void (*)(void*, int, const uint8_t*);

// Reads the header of `data`; false on any error. Kept free of objects with destructors
// because the library leaves it by longjmp.
bool ReadHeader(const std::string& data, int& width, int& height, int& channels) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.emit_message = OnJpegMessage;
  jpeg_create_decompress(&info);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  jpeg_read_header(&info, TRUE);
  width = static_cast<int>(info.image_width);
  height = static_cast<int>(info.image_height);
  channels = info.num_components;
  jpeg_destroy_decompress(&info);
  return true;
}

// Decodes rows [top, bottom) and columns [left, right) of the picture (already inside it)
// as blue-green-red and hands each row to `sink`. Returns 0, or the library's message code
// on an error. Kept free of objects with destructors for the same reason as above.
int DecodeRows(const std::string& data, bool packed565, int left, int top, int right, int bottom,
               RowSink sink, void* context) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.emit_message = OnJpegMessage;
  errors.code = 0;
  jpeg_create_decompress(&info);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return errors.code == 0 ? -1 : errors.code;
  }
  // A progressive or multi-scan picture keeps every coefficient of the picture while it is
  // read; beyond the cap the library fails the decode instead of allocating.
  info.mem->max_memory_to_use = kJpgMaxDecodeMemory;
  ScanLimit limit{{}, &errors};
  limit.base.progress_monitor = CheckScans;
  info.progress = &limit.base;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = packed565 ? JCS_RGB565 : JCS_EXT_BGR;
  info.dither_mode = JDITHER_NONE;
  jpeg_start_decompress(&info);
  // One column more on each side than asked, so that the smoothing of subsampled colour
  // sees the same neighbours as in a whole-picture decode.
  const int wideLeft = left > 0 ? left - 1 : 0;
  const int wideRight = right < static_cast<int>(info.output_width) ? right + 1 : right;
  JDIMENSION cropLeft = static_cast<JDIMENSION>(wideLeft);
  JDIMENSION cropWidth = static_cast<JDIMENSION>(wideRight - wideLeft);
  if (cropWidth < info.output_width) jpeg_crop_scanline(&info, &cropLeft, &cropWidth);
  const int skipColumns = left - static_cast<int>(cropLeft);
  // Several rows a call: the library then upsamples colour straight into them instead of
  // through its own one-row spare buffer.
  constexpr JDIMENSION kRowsPerCall = 16;
  JSAMPARRAY rows =
      (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                info.output_width * info.output_components, kRowsPerCall);
  if (top > 0) jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(top));
  for (int y = top; y < bottom;) {
    const JDIMENSION want = std::min<JDIMENSION>(kRowsPerCall, static_cast<JDIMENSION>(bottom - y));
    const JDIMENSION got = jpeg_read_scanlines(&info, rows, want);
    if (got == 0) break;
    for (JDIMENSION i = 0; i < got; ++i, ++y)
      sink(context, y - top, rows[i] + skipColumns * (packed565 ? 2 : 3));
  }
  jpeg_abort_decompress(&info);
  jpeg_destroy_decompress(&info);
  return 0;
}

// The part of `rect` that lies inside a picture of the given size (may be empty).
TRect ClipToPicture(const TRect& rect, int width, int height) {
  return {std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width),
          std::min(rect.Bottom, height)};
}

size_t BgrStride(int width) {
  return (size_t(width) * 3 + 3) & ~size_t{3};
}

// The row loop of JpgColorTo565, written without branches so that it vectorises: a
// channel above 3 is one with a bit above bit 1, and the capped sum is a select.
void ConvertRow(const uint8_t* bgr, uint16_t* out, int count, uint32_t tint) {
  if (tint == 0) {
    for (int x = 0; x < count; ++x, bgr += 3) {
      out[x] = static_cast<uint16_t>(bgr[0] >> 3 | (bgr[1] >> 2) << 5 | (bgr[2] >> 3) << 11);
    }
    return;
  }
  const unsigned tb = tint & 0xFF, tg = tint >> 8 & 0xFF, tr = tint >> 16 & 0xFF;
  for (int x = 0; x < count; ++x, bgr += 3) {
    const unsigned b = bgr[0], g = bgr[1], r = bgr[2];
    const unsigned lit = ((b | g | r) > 3) ? ~0u : 0u;
    const unsigned b2 = b + (tb & lit), g2 = g + (tg & lit), r2 = r + (tr & lit);
    const unsigned bc = b2 > 255 ? 255 : b2, gc = g2 > 255 ? 255 : g2, rc = r2 > 255 ? 255 : r2;
    out[x] = static_cast<uint16_t>(bc >> 3 | (gc >> 2) << 5 | (rc >> 3) << 11);
  }
}

}  // namespace

uint16_t JpgColorTo565(unsigned b, unsigned g, unsigned r, uint32_t tint) {
  if (b > 3 || g > 3 || r > 3) {
    b = std::min(b + (tint & 0xFF), 255u);
    g = std::min(g + (tint >> 8 & 0xFF), 255u);
    r = std::min(r + (tint >> 16 & 0xFF), 255u);
  }
  return static_cast<uint16_t>((b >> 3) | (g / 4) << 5 | (r / 8) << 11);
}

TJpgBandPlan PlanJpgBands(int width, int height) {
  TJpgBandPlan plan;
  const uint64_t area = uint64_t(width) * height;
  const uint64_t stride = BgrStride(width);
  const uint64_t row16 = uint64_t(width) * 2;
  int halvings = 0;
  if (area <= 2097152) {
    plan.blockBytes = stride * height + 16;
  } else if (area <= 8388608) {
    halvings = 2;
    plan.blockBytes = row16 * height + (stride - row16) * (height / 4) + 64;
  } else {
    halvings = 4;
    plan.blockBytes = row16 * height + (stride - row16) * (height / 16) + 64;
  }
  int remaining = height;
  for (int i = 0; i < halvings && remaining > 0; ++i) {
    int upper = remaining - remaining / 2;
    plan.bands.push_back(upper);
    remaining -= upper;
  }
  if (remaining > 0) plan.bands.push_back(remaining);
  return plan;
}

bool TIJL_JpgToBmp::OpenFile(std::string_view path) {
  Close();
  std::filesystem::path file = pic::FindGameFile(path);
  std::string data;
  if (file.empty() || !platform::ReadWholeFile(file, data)) return false;
  return Open(std::move(data), std::string(path));
}

bool TIJL_JpgToBmp::OpenStream(std::string_view bytes) {
  Close();
  return Open(std::string(bytes), std::string());
}

bool TIJL_JpgToBmp::Open(std::string data, std::string fileName) {
  data_ = std::move(data);
  fileName_ = std::move(fileName);
  int width = 0, height = 0, channels = 0;
  if (!ReadHeader(data_, width, height, channels)) return false;
  if (channels != 1 && channels != 3) return false;
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      int64_t{width} * height > kMaxPicturePixels) {
    return false;
  }
  width_ = width;
  height_ = height;
  channels_ = channels;
  ready_ = true;
  return true;
}

std::string TIJL_JpgToBmp::ErrorText(int code) {
  jpeg_error_mgr errors;
  jpeg_std_error(&errors);
  std::string text = "unknown error";
  if (code == kJpgTooManyScans) {
    text = "more than " + std::to_string(kJpgMaxScans) + " scans";
  } else if (code > 0 && code <= errors.last_jpeg_message && errors.jpeg_message_table[code]) {
    text = errors.jpeg_message_table[code];
  }
  return text + "(" + std::to_string(code) + ")";
}

bool TIJL_JpgToBmp::Decode(const TRect& rect, bool packed565, RowSink sink, void* context) {
  if (!ready_) return false;
  TRect inside = ClipToPicture(rect, width_, height_);
  if (RectWidth(inside) <= 0 || RectHeight(inside) <= 0) return true;
  int code = DecodeRows(data_, packed565, inside.Left, inside.Top, inside.Right, inside.Bottom,
                        sink, context);
  if (code != 0) {
    PicLog("jpg decode " + fileName_ + ": " + ErrorText(code));
    Close();
    return false;
  }
  return true;
}

namespace {

// Where the rows of a clipped rectangle go in a target laid out for the whole rectangle.
struct RowPlacement {
  uint8_t* base;
  size_t stride;      // bytes per target row
  size_t pixelBytes;  // 3 for blue-green-red, 2 for 5-6-5
  int firstRow;       // target row of the first decoded row
  int firstColumn;    // target column of the first decoded column
  int count;          // decoded pixels per row
  uint32_t tint;
};

void PlaceBgrRow(void* context, int row, const uint8_t* bgr) {
  auto* p = static_cast<RowPlacement*>(context);
  uint8_t* out = p->base + (p->firstRow + row) * p->stride + p->firstColumn * 3;
  std::memcpy(out, bgr, size_t(p->count) * 3);
}

void Place565Row(void* context, int row, const uint8_t* bgr) {
  auto* p = static_cast<RowPlacement*>(context);
  auto* out =
      reinterpret_cast<uint16_t*>(p->base + (p->firstRow + row) * p->stride) + p->firstColumn;
  ConvertRow(bgr, out, p->count, p->tint);
}

void Copy565Row(void* context, int row, const uint8_t* words) {
  auto* p = static_cast<RowPlacement*>(context);
  std::memcpy(p->base + (p->firstRow + row) * p->stride + p->firstColumn * 2, words,
              size_t(p->count) * 2);
}

}  // namespace

bool TIJL_JpgToBmp::DecodeRect(uint8_t* target, const TRect& rect) {
  if (!ready_ || RectWidth(rect) <= 0 || RectHeight(rect) <= 0) return false;
  const size_t stride = BgrStride(RectWidth(rect));
  std::memset(target, 0, stride * RectHeight(rect));
  TRect inside = ClipToPicture(rect, width_, height_);
  RowPlacement placement{
      target, stride, 3, inside.Top - rect.Top, inside.Left - rect.Left, RectWidth(inside), 0};
  return Decode(rect, false, PlaceBgrRow, &placement);
}

bool TIJL_JpgToBmp::DecodeRect16(uint16_t* target, const TRect& rect, uint32_t tint) {
  if (!ready_ || RectWidth(rect) <= 0 || RectHeight(rect) <= 0) return false;
  const size_t stride = size_t(RectWidth(rect)) * 2;
  TRect inside = ClipToPicture(rect, width_, height_);
  if (RectWidth(inside) < RectWidth(rect) || RectHeight(inside) < RectHeight(rect)) {
    std::memset(target, 0, stride * RectHeight(rect));
  }
  RowPlacement placement{reinterpret_cast<uint8_t*>(target),
                         stride,
                         2,
                         inside.Top - rect.Top,
                         inside.Left - rect.Left,
                         RectWidth(inside),
                         tint};
  // Without a tint the library's own 5-6-5 output is the same words, made faster.
  return tint == 0 ? Decode(rect, true, Copy565Row, &placement)
                   : Decode(rect, false, Place565Row, &placement);
}

namespace {

// The in-place banded layout: each band's 24-bit rows are written after the 5-6-5 rows
// already converted, then converted forward to their final place. A converted row is
// shorter than its 24-bit row and starts at or before it, so the forward pass never
// overwrites bytes it has still to read.
struct BandedState {
  uint8_t* block;
  size_t blockBytes;
  int width;
  size_t stride;
  uint32_t tint;
  const std::vector<int>* bands;
  int current = -1;
  int bandTop = 0;  // rectangle row of the current band's first row
  uint8_t* writePos = nullptr;
  int firstColumn = 0;  // rectangle column of the first decoded column
  int rowOffset = 0;    // rectangle row of the first decoded row
  int count = 0;
  bool overflow = false;
};

uint8_t* AlignUp8(uint8_t* base, uint8_t* p) {
  size_t offset = size_t(p - base);
  return base + ((offset + 7) & ~size_t{7});
}

void ConvertBand(BandedState& s) {
  const int rows = (*s.bands)[s.current];
  auto* out = reinterpret_cast<uint16_t*>(s.block) + size_t(s.bandTop) * s.width;
  for (int j = 0; j < rows; ++j) {
    ConvertRow(s.writePos + j * s.stride, out + size_t(j) * s.width, s.width, s.tint);
  }
}

void AdvanceBand(BandedState& s, int band) {
  while (s.current < band && !s.overflow) {
    if (s.current >= 0) {
      ConvertBand(s);
      s.bandTop += (*s.bands)[s.current];
    }
    ++s.current;
    uint8_t* converted = s.block + size_t(s.bandTop) * s.width * 2;
    s.writePos = AlignUp8(s.block, converted);
    const size_t need = s.stride * (*s.bands)[s.current];
    if (size_t(s.writePos - s.block) + need > s.blockBytes) {
      s.overflow = true;
      return;
    }
    std::memset(s.writePos, 0, need);
  }
}

void PlaceBandedRow(void* context, int row, const uint8_t* bgr) {
  auto* s = static_cast<BandedState*>(context);
  const int rectRow = s->rowOffset + row;
  int band = s->current < 0 ? 0 : s->current;
  int top = s->current < 0 ? 0 : s->bandTop;
  while (rectRow >= top + (*s->bands)[band]) top += (*s->bands)[band++];
  AdvanceBand(*s, band);
  if (s->overflow) return;
  std::memcpy(s->writePos + (rectRow - s->bandTop) * s->stride + s->firstColumn * 3, bgr,
              size_t(s->count) * 3);
}

}  // namespace

std::unique_ptr<uint16_t[]> TIJL_JpgToBmp::DecodeBanded(const TRect& rect, uint32_t tint,
                                                        int* bandsUsed) {
  if (!ready_ || RectWidth(rect) <= 0 || RectHeight(rect) <= 0) return nullptr;
  if (int64_t{RectWidth(rect)} * RectHeight(rect) > kMaxPicturePixels) return nullptr;
  TJpgBandPlan plan = PlanJpgBands(RectWidth(rect), RectHeight(rect));
  auto block = std::make_unique<uint16_t[]>((plan.blockBytes + 1) / 2);
  TRect inside = ClipToPicture(rect, width_, height_);
  BandedState state{reinterpret_cast<uint8_t*>(block.get()),
                    plan.blockBytes,
                    RectWidth(rect),
                    BgrStride(RectWidth(rect)),
                    tint,
                    &plan.bands};
  state.firstColumn = inside.Left - rect.Left;
  state.rowOffset = inside.Top - rect.Top;
  state.count = RectWidth(inside);
  if (!Decode(rect, false, PlaceBandedRow, &state)) return nullptr;
  AdvanceBand(state, static_cast<int>(plan.bands.size()) - 1);
  if (state.overflow) {
    PicLog("jpg banded decode " + fileName_ + ": block too small");
    return nullptr;
  }
  ConvertBand(state);
  if (bandsUsed) *bandsUsed = static_cast<int>(plan.bands.size());
  return block;
}
