/*
 * Turns the bytes of a film file into a TMovieFile, keeping what could be read when the file is
 * cut or breaks a limit. The blocks carry no lengths of their own, so they must be read strictly
 * in file order, and the first one that fails ends the reading. Record readers give nothing when
 * the bytes run out, block readers grade how far they came, and ReadBlocks stores what is usable
 * and reports whether the end was reached. ReadMovieFile then trims the segment tables to match
 * each other. Two helpers at the end sort and check the names found in a film.
 */
#include "graphics/FT_MovieFile.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "support/ByteStream.h"

namespace {

// How far a block was read. A block whose head was read is kept even when its records
// were cut (the player's slots past them stay empty); a block whose head was cut, or whose
// last step index breaks the limit, is dropped. Anything but kWhole stops the reading.
enum class TBlockRead { kNone, kPartial, kWhole };

// A record takes 45 bytes, and the skipped ones count towards that, so dropping a Skip would shift
// the fields after it. Running out is tested once, after the last field, and a cut record is given
// up whole.
std::optional<TMovieRoleStep> ReadRoleStep(TByteReader& in) {
  TMovieRoleStep s;
  s.Facing = in.I32();
  s.X = in.I32();
  s.Y = in.I32();
  s.Reached = in.U8();
  s.SpeedKind = in.I32();
  s.Pose = in.I32();
  in.Skip(4);
  s.HeldFrame = in.I32();
  s.Effect = in.U8();
  in.Skip(3);
  s.Sound = in.I32();
  s.SoundLoops = in.U8();
  s.SoundSlot = in.I32();
  in.Skip(3);
  if (in.Short()) return std::nullopt;
  return s;
}

// A record of 33 bytes, the last 7 of them passed over.
std::optional<TMoviePictureStep> ReadPictureStep(TByteReader& in) {
  TMoviePictureStep s;
  s.X = in.I32();
  s.Y = in.I32();
  s.Reached = in.U8();
  s.SpeedKind = in.I32();
  s.HeldFrame = in.I32();
  s.Sound = in.I32();
  s.SoundLoops = in.U8();
  s.SoundSlot = in.I32();
  in.Skip(7);
  if (in.Short()) return std::nullopt;
  return s;
}

// As long as a picture step, 33 bytes, of which the first 13 are kept.
std::optional<TMovieCameraRecord> ReadCameraRecord(TByteReader& in) {
  TMovieCameraRecord r;
  r.X = in.I32();
  r.Y = in.I32();
  r.Reached = in.U8();
  r.SpeedKind = in.I32();
  in.Skip(20);
  if (in.Short()) return std::nullopt;
  return r;
}

// The number of records a block of last step index K holds, or nothing when K breaks the
// limit. A negative K holds none.
std::optional<int32_t> RecordCount(int32_t lastStep) {
  // Tested before 1 is added, so a huge K cannot overflow. A K of 4 gives five records; -1 and
  // anything below give none.
  if (lastStep > kMovieMaxLastStep) return std::nullopt;
  return std::max(lastStep + 1, 0);
}

template <typename Record, typename ReadOne>
bool ReadRecords(TByteReader& in, int32_t lastStep, std::vector<Record>& out, ReadOne readOne) {
  const auto count = RecordCount(lastStep);
  if (!count) return false;
  for (int32_t i = 0; i < *count; ++i) {
    auto record = readOne(in);
    // The records read before the cut stay in `out`, which is what makes a partial block worth
    // keeping.
    if (!record) return false;
    out.push_back(*record);
  }
  return true;
}

TBlockRead ReadRoleBlock(TByteReader& in, bool withDepth, TMovieRoleBlock& role) {
  role.Id = in.I32();
  role.FirstSegment = in.I32();
  role.LastStep = in.I32();
  role.Facing = in.I32();
  if (in.Short() || !RecordCount(role.LastStep)) return TBlockRead::kNone;
  // The result is held back so that the pose below is also copied in a block that was cut after
  // its second record.
  const bool whole = ReadRecords(in, role.LastStep, role.Steps, ReadRoleStep);
  // The second record starts from the first one's pose, whatever the file holds there.
  if (role.Steps.size() >= 2) role.Steps[1].Pose = role.Steps[0].Pose;
  if (!whole) return TBlockRead::kPartial;
  // Roles of the list carry a depth after their steps; the main actor's block has none, and
  // reading one there would eat into the next block.
  if (withDepth) {
    role.DepthOffset = in.I32();
    if (in.Short()) return TBlockRead::kPartial;
  }
  return TBlockRead::kWhole;
}

TBlockRead ReadPictureBlock(TByteReader& in, TMoviePictureBlock& picture) {
  picture.Name = std::string(in.ShortString(kMovieNameStorage));
  picture.FirstSegment = in.I32();
  picture.LastStep = in.I32();
  picture.ColourKey = in.I32();
  picture.Alpha = in.I32();
  picture.Rows = in.I32();
  picture.Columns = in.I32();
  picture.FrameInterval = in.I32();
  picture.PlayCount = in.I32();
  if (in.Short() || !RecordCount(picture.LastStep)) return TBlockRead::kNone;
  if (!ReadRecords(in, picture.LastStep, picture.Steps, ReadPictureStep))
    return TBlockRead::kPartial;
  picture.DepthOffset = in.I32();
  // A block cut at the depth still has its whole set of steps and is kept as partial.
  return in.Short() ? TBlockRead::kPartial : TBlockRead::kWhole;
}

TBlockRead ReadGroundBlock(TByteReader& in, TMovieGroundBlock& ground) {
  ground.Name = std::string(in.ShortString(kMovieNameStorage));
  ground.FirstSegment = in.I32();
  ground.LastStep = in.I32();
  if (in.Short() || !RecordCount(ground.LastStep)) return TBlockRead::kNone;
  return ReadRecords(in, ground.LastStep, ground.Records, ReadCameraRecord) ? TBlockRead::kWhole
                                                                            : TBlockRead::kPartial;
}

// Keeps a block whose head was read; true when the reading goes on.
template <typename Block>
bool Keep(TBlockRead read, Block&& block, auto& into) {
  // Tested before the move, so a dropped block leaves `into` untouched.
  if (read == TBlockRead::kNone) return false;
  into = std::forward<Block>(block);
  return read == TBlockRead::kWhole;
}

bool IsTeamPlace(int32_t id) {
  return id >= kMovieTeamPlaceFirst && id <= kMovieTeamPlaceLast;
}

// The blocks after the header, in file order; false where the reading stopped.
bool ReadBlocks(TByteReader& in, int32_t mainPresent, int32_t roleCount, int32_t pictureCount,
                int32_t groundPresent, int32_t talkCount, TMovieFile& film) {
  // Used as a flag: any value above 0 means one block, and 0 or less means none in the file.
  if (mainPresent > 0) {
    TMovieRoleBlock role;
    const TBlockRead read = ReadRoleBlock(in, false, role);
    if (!Keep(read, std::move(role), film.MainActor)) return false;
  }
  int teamPlaces = 0;
  for (int32_t i = 0; i < std::min(roleCount, kMovieMaxRoles); ++i) {
    TMovieRoleBlock role;
    const TBlockRead read = ReadRoleBlock(in, true, role);
    // Counted before the block is stored, so the one that breaks the limit is not kept while those
    // before it are. Other ids do not raise the count.
    if (IsTeamPlace(role.Id) && ++teamPlaces > kMovieMaxTeamPlaces) return false;
    // The empty place is added to the list before Keep decides, so a dropped block has to take it
    // away again; a partial one stays as the last entry.
    if (!Keep(read, std::move(role), film.Roles.emplace_back())) {
      if (read == TBlockRead::kNone) film.Roles.pop_back();
      return false;
    }
  }
  // The roles beyond the limit were not read, so the reader stands in the middle of them and what
  // follows cannot be taken for pictures. The same holds for the pictures below.
  if (roleCount > kMovieMaxRoles) return false;
  for (int32_t i = 0; i < std::min(pictureCount, kMovieMaxPictures); ++i) {
    TMoviePictureBlock picture;
    const TBlockRead read = ReadPictureBlock(in, picture);
    if (!Keep(read, std::move(picture), film.Pictures.emplace_back())) {
      if (read == TBlockRead::kNone) film.Pictures.pop_back();
      return false;
    }
  }
  if (pictureCount > kMovieMaxPictures) return false;
  if (groundPresent > 0) {
    TMovieGroundBlock ground;
    const TBlockRead read = ReadGroundBlock(in, ground);
    if (!Keep(read, std::move(ground), film.Ground)) return false;
  }
  // A last segment of 0 or less means that neither table is read, and the talks follow at once.
  if (film.LastSegment > 0) {
    // Grown one record at a time: a huge N in a short file costs nothing.
    for (int64_t i = 0; i <= film.LastSegment; ++i) {
      const int32_t duration = in.I32();
      if (in.Short()) return false;
      film.Durations.push_back(duration);
    }
    // The effects start after the last duration, and both tables hold one more than the last
    // segment: a value of 2 means three durations, then three effects. The 64-bit counter lets the
    // loop end even at the largest 32-bit value.
    for (int64_t i = 0; i <= film.LastSegment; ++i) {
      TMovieSegmentEffect e;
      e.ScreenKind = in.U8();
      e.ShakeA = in.U8();
      e.ShakeB = in.U8();
      e.Music = in.I32();
      e.WashAlpha = in.U8();
      e.WashRed = in.U8();
      e.WashGreen = in.U8();
      e.WashBlue = in.U8();
      if (in.Short()) return false;
      film.Effects.push_back(e);
    }
  }
  if (talkCount > 0) {
    // Runs up to and including the count: 3 reads four records, while 0 reads none because of the
    // test above.
    for (int32_t i = 0; i <= std::min(talkCount, kMovieMaxTalks); ++i) {
      TMovieTalkRecord t;
      t.Speaker = in.I32();
      t.Dialogue = in.I32();
      t.Segment = in.I32();
      t.MinTime = in.I32();
      if (in.Short()) return false;
      film.Talks.push_back(t);
    }
    if (talkCount > kMovieMaxTalks) return false;
  }
  return true;
}

}  // namespace

TMovieRead ReadMovieFile(std::string_view bytes) {
  TMovieRead read;
  TMovieFile& film = read.Film;
  TByteReader in(bytes);
  film.FirstByte = in.U8();
  const int32_t mainPresent = in.I32();
  const int32_t roleCount = in.I32();
  const int32_t pictureCount = in.I32();
  const int32_t groundPresent = in.I32();
  const int32_t talkCount = in.I32();
  const int32_t lastSegment = in.I32();
  // The header is 25 bytes, one byte and six 32-bit numbers. Cut short, it gives an empty film,
  // since counts read past the end mean nothing.
  if (in.Short()) {
    film = TMovieFile();
    return read;
  }
  // Set before the blocks are read, because ReadBlocks takes the length of the segment tables from
  // it.
  film.LastSegment = lastSegment;
  read.Complete =
      ReadBlocks(in, mainPresent, roleCount, pictureCount, groundPresent, talkCount, film);
  if (film.LastSegment > 0) {
    // A segment exists only when both its duration and its effect were read.
    const auto described =
        static_cast<int64_t>(std::min(film.Durations.size(), film.Effects.size()));
    // With a last segment of 9, ten durations and six effects, six segments are described: the
    // last becomes 5 and the durations are cut to six. With none described it becomes 0 and both
    // tables are empty, so a user of the film must not index them by LastSegment unchecked.
    if (described - 1 < film.LastSegment) {
      film.LastSegment = static_cast<int32_t>(std::max<int64_t>(described - 1, 0));
      film.Durations.resize(static_cast<size_t>(described));
      film.Effects.resize(static_cast<size_t>(described));
    }
  }
  return read;
}

// "Map12" gives map 12 with no picture name, and "JRPsea" gives the role-play picture "sea". Other
// names, such as "Map" or "Map12a", keep the default kind and the whole name as the picture.
TMovieGroundName ParseMovieGroundName(std::string_view name) {
  TMovieGroundName parsed;
  parsed.Picture = std::string(name);
  if (name.size() > 3 && name.substr(0, 3) == "Map") {
    const std::string_view digits = name.substr(3);
    int32_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The number must fill the rest of the name and fit 32 bits. from_chars accepts a minus, so a
    // sign is refused here; digits[0] exists because the name is longer than 3.
    if (ec == std::errc() && end == digits.data() + digits.size() && digits[0] != '-' &&
        digits[0] != '+') {
      parsed.Kind = TMovieGroundName::kMap;
      parsed.MapNumber = number;
      parsed.Picture.clear();
    }
  } else if (name.size() >= 3 && name.substr(0, 3) == "JRP") {
    parsed.Kind = TMovieGroundName::kRolePlayPicture;
    parsed.Picture = std::string(name.substr(3));
  }
  return parsed;
}

bool IsSafeMovieAssetName(std::string_view name) {
  // Refuses what could turn a file name into a path: separators, a drive's colon and "..", even
  // inside a name such as "a..b". A zero byte is refused because a C string would end there.
  return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}
