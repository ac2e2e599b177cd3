/*
 * Writes a film as one run of fields without tags: a 25-byte header, the optional main actor, the
 * other roles, the pictures, the optional ground, then durations, segment effects and talks. The
 * header's counts and flags say which blocks follow, while the steps inside a block carry no
 * count. The options change numbers in the header or cut the finished bytes, not which blocks are
 * appended.
 */
#include "eventwriters/movie_writer.h"

#include "support/ByteStream.h"

namespace eventwriters {

namespace {

// withDepth is false for the main actor, whose block ends right after its steps.
void PutRole(TByteWriter& out, const TMovieRoleBlock& role, bool withDepth) {
  out.PutI32(role.Id);
  out.PutI32(role.FirstSegment);
  out.PutI32(role.LastStep);
  out.PutI32(role.Facing);
  // The steps held are all written, 45 bytes each, whatever LastStep says, so the list's length
  // settles where the next block begins.
  for (const TMovieRoleStep& s : role.Steps) {
    out.PutI32(s.Facing);
    out.PutI32(s.X);
    out.PutI32(s.Y);
    out.PutU8(s.Reached);
    out.PutI32(s.SpeedKind);
    out.PutI32(s.Pose);
    out.PutZeros(4);
    out.PutI32(s.HeldFrame);
    out.PutU8(s.Effect);
    out.PutZeros(3);
    out.PutI32(s.Sound);
    out.PutU8(s.SoundLoops);
    out.PutI32(s.SoundSlot);
    out.PutZeros(3);
  }
  if (withDepth) out.PutI32(role.DepthOffset);
}

void PutPicture(TByteWriter& out, const TMoviePictureBlock& picture) {
  out.PutShortString(picture.Name, kMovieNameStorage);
  out.PutI32(picture.FirstSegment);
  out.PutI32(picture.LastStep);
  out.PutI32(picture.ColourKey);
  out.PutI32(picture.Alpha);
  out.PutI32(picture.Rows);
  out.PutI32(picture.Columns);
  out.PutI32(picture.FrameInterval);
  out.PutI32(picture.PlayCount);
  // A step takes 33 bytes here, and the depth value comes once, behind the last step.
  for (const TMoviePictureStep& s : picture.Steps) {
    out.PutI32(s.X);
    out.PutI32(s.Y);
    out.PutU8(s.Reached);
    out.PutI32(s.SpeedKind);
    out.PutI32(s.HeldFrame);
    out.PutI32(s.Sound);
    out.PutU8(s.SoundLoops);
    out.PutI32(s.SoundSlot);
    out.PutZeros(7);
  }
  out.PutI32(picture.DepthOffset);
}

void PutGround(TByteWriter& out, const TMovieGroundBlock& ground) {
  out.PutShortString(ground.Name, kMovieNameStorage);
  out.PutI32(ground.FirstSegment);
  out.PutI32(ground.LastStep);
  for (const TMovieCameraRecord& r : ground.Records) {
    out.PutI32(r.X);
    out.PutI32(r.Y);
    out.PutU8(r.Reached);
    out.PutI32(r.SpeedKind);
    out.PutZeros(20);
  }
}

}  // namespace

std::string MakeStyFile(const TMovieFile& film, const TStyOptions& options) {
  std::string bytes;
  TByteWriter out(bytes);
  // The header states the index of the last talk, so 3 records give 2. The empty test avoids -1;
  // no talks and one talk both give 0.
  const auto talkCount = film.Talks.empty() ? 0 : static_cast<int32_t>(film.Talks.size()) - 1;
  out.PutU8(film.FirstByte);
  out.PutI32(film.MainActor ? 1 : 0);
  out.PutI32(options.RoleCount.value_or(static_cast<int32_t>(film.Roles.size())));
  out.PutI32(options.PictureCount.value_or(static_cast<int32_t>(film.Pictures.size())));
  out.PutI32(film.Ground ? 1 : 0);
  out.PutI32(options.TalkCount.value_or(talkCount));
  out.PutI32(film.LastSegment);
  if (film.MainActor) PutRole(out, *film.MainActor, false);
  for (const TMovieRoleBlock& role : film.Roles) PutRole(out, role, true);
  for (const TMoviePictureBlock& picture : film.Pictures) PutPicture(out, picture);
  if (film.Ground) PutGround(out, *film.Ground);
  // Written without a count, as are the 11-byte effects after them, so the lengths of these two
  // lists settle where the talks begin.
  for (const int32_t duration : film.Durations) out.PutI32(duration);
  for (const TMovieSegmentEffect& e : film.Effects) {
    out.PutU8(e.ScreenKind);
    out.PutU8(e.ShakeA);
    out.PutU8(e.ShakeB);
    out.PutI32(e.Music);
    out.PutU8(e.WashAlpha);
    out.PutU8(e.WashRed);
    out.PutU8(e.WashGreen);
    out.PutU8(e.WashBlue);
  }
  for (const TMovieTalkRecord& t : film.Talks) {
    out.PutI32(t.Speaker);
    out.PutI32(t.Dialogue);
    out.PutI32(t.Segment);
    out.PutI32(t.MinTime);
  }
  // Comes last so that the cut can fall anywhere in the file. The size test matters because resize
  // with a larger number would lengthen the file with zeros.
  if (options.CutAt && *options.CutAt < bytes.size()) bytes.resize(*options.CutAt);
  return bytes;
}

}  // namespace eventwriters
