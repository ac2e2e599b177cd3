// A cut-scene file from arbitrary bytes: read, then what was read checked against the
// storage the player has for it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/FT_MovieFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TMovieRead read =
      ReadMovieFile(std::string_view(reinterpret_cast<const char*>(data), size));
  const TMovieFile& film = read.Film;
  if (film.Roles.size() > kMovieMaxRoles || film.Pictures.size() > kMovieMaxPictures ||
      film.Talks.size() > kMovieMaxTalks + 1)
    __builtin_trap();
  if (film.LastSegment > 0 && (film.Durations.size() != size_t(film.LastSegment) + 1 ||
                               film.Effects.size() != film.Durations.size()))
    __builtin_trap();
  for (const auto& role : film.Roles)
    if (role.Steps.size() > kMovieMaxLastStep + 1) __builtin_trap();
  return 0;
}
