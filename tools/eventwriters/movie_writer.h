#pragma once
// The writer of cut-scene files "sty\<n>.sty", used by the tests, the fuzz corpus and the
// sample game folder. The header's counts are those of the film's lists unless given, so
// that a test can write a file whose counts ask for more than it holds or more than the
// player stores; `CutAt` keeps only that many bytes of the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "graphics/FT_MovieFile.h"

namespace eventwriters {

struct TStyOptions {
  std::optional<int32_t> RoleCount;
  std::optional<int32_t> PictureCount;
  std::optional<int32_t> TalkCount;  // T: the film's Talks hold T + 1 records
  std::optional<size_t> CutAt;
};

std::string MakeStyFile(const TMovieFile& film, const TStyOptions& options = {});

}  // namespace eventwriters
