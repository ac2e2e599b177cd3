#pragma once
// The cut-scene file "sty\<n>.sty": a 25-byte header, then the main actor, the actors, the
// pictures, the ground (camera), the segment durations and effects and the dialogue lines,
// each only when the header announces it. Nothing is scrambled; every field is little-endian
// and the blocks follow one another without padding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The storage of the player holds exactly these many objects; a file that asks for more is
// read up to the limit and no further, as if the file had ended there.
constexpr int32_t kMovieMaxRoles = 20;
constexpr int32_t kMovieMaxPictures = 30;
constexpr int32_t kMovieMaxTalks = 100;
// Step slots are 256 and the player writes one beyond the last step: K is at most 254.
constexpr int32_t kMovieMaxLastStep = 254;
constexpr int32_t kMovieStepSlots = 256;
// Actor ids 99901..99904 each take a different place of the player's team: four at most.
constexpr int32_t kMovieTeamPlaceFirst = 99901;
constexpr int32_t kMovieTeamPlaceLast = 99904;
constexpr int32_t kMovieMaxTeamPlaces = 4;

constexpr size_t kMovieHeaderSize = 25;
constexpr size_t kMovieRoleStepSize = 45;
constexpr size_t kMoviePictureStepSize = 33;
constexpr size_t kMovieCameraRecordSize = 33;
constexpr size_t kMovieEffectSize = 11;
constexpr size_t kMovieTalkSize = 16;
constexpr size_t kMovieNameStorage = 13;

// Facing code that takes the direction from the movement; pose code that keeps the last.
constexpr int32_t kFacingFromMovement = 255;
constexpr int32_t kPoseKeep = 255;

struct TMovieRoleStep {
  int32_t Facing = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Reached = 0;
  int32_t SpeedKind = 0;
  int32_t Pose = 0;
  int32_t HeldFrame = 0;
  uint8_t Effect = 0;  // 1..3 afterimages, 4 anchor, 5 scale 15, 6 scale 5 (tenths)
  int32_t Sound = 0;   // entry of the cut-scene sound table; 0 none
  uint8_t SoundLoops = 0;
  int32_t SoundSlot = 0;  // the effect stream a looped sound plays on
  bool operator==(const TMovieRoleStep&) const = default;
};

struct TMoviePictureStep {
  int32_t X = 0;  // bottom centre
  int32_t Y = 0;
  uint8_t Reached = 0;
  int32_t SpeedKind = 0;
  int32_t HeldFrame = 0;
  int32_t Sound = 0;
  uint8_t SoundLoops = 0;
  int32_t SoundSlot = 0;
  bool operator==(const TMoviePictureStep&) const = default;
};

struct TMovieCameraRecord {
  int32_t X = 0;  // the point the camera centres on
  int32_t Y = 0;
  uint8_t Reached = 0;
  int32_t SpeedKind = 0;
  bool operator==(const TMovieCameraRecord&) const = default;
};

// The main actor and actors 1..R. The main actor's block has no depth offset.
struct TMovieRoleBlock {
  int32_t Id = 0;
  int32_t FirstSegment = 0;
  int32_t LastStep = 0;  // K: the block holds K + 1 step records
  int32_t Facing = 0;
  std::vector<TMovieRoleStep> Steps;
  int32_t DepthOffset = 0;
  bool operator==(const TMovieRoleBlock&) const = default;
};

struct TMoviePictureBlock {
  std::string Name;
  int32_t FirstSegment = 0;
  int32_t LastStep = 0;
  int32_t ColourKey = 0;
  int32_t Alpha = 255;
  int32_t Rows = 1;
  int32_t Columns = 1;
  int32_t FrameInterval = 0;
  int32_t PlayCount = 0;  // 0 not drawn; n > 0 runs n times; below 0 never advances
  std::vector<TMoviePictureStep> Steps;
  int32_t DepthOffset = 0;
  bool operator==(const TMoviePictureBlock&) const = default;
};

struct TMovieGroundBlock {
  std::string Name;
  int32_t FirstSegment = 0;
  int32_t LastStep = 0;
  std::vector<TMovieCameraRecord> Records;
  bool operator==(const TMovieGroundBlock&) const = default;
};

struct TMovieSegmentEffect {
  uint8_t ScreenKind = 0;  // 0..10
  uint8_t ShakeA = 0;      // 0..6
  uint8_t ShakeB = 0;
  int32_t Music = 0;  // entry of the cut-scene sound table played as music; 0 none
  uint8_t WashAlpha = 0;
  uint8_t WashRed = 0;
  uint8_t WashGreen = 0;
  uint8_t WashBlue = 0;
  bool operator==(const TMovieSegmentEffect&) const = default;
};

struct TMovieTalkRecord {
  int32_t Speaker = 0;   // actor id; 65535 the player
  int32_t Dialogue = 0;  // id of the talk table
  int32_t Segment = 0;
  int32_t MinTime = 0;  // milliseconds
  bool operator==(const TMovieTalkRecord&) const = default;
};

struct TMovieFile {
  uint8_t FirstByte = 0;  // kept, not interpreted
  std::optional<TMovieRoleBlock> MainActor;
  std::vector<TMovieRoleBlock> Roles;
  std::vector<TMoviePictureBlock> Pictures;
  std::optional<TMovieGroundBlock> Ground;
  int32_t LastSegment = 0;  // N: the segments 0..N
  // Written only when N > 0: N + 1 entries each.
  std::vector<int32_t> Durations;
  std::vector<TMovieSegmentEffect> Effects;
  // Record 0 is read and never shown; records 1..T are the dialogue lines.
  std::vector<TMovieTalkRecord> Talks;
  bool operator==(const TMovieFile&) const = default;
};

// What was read and whether the file was read to its end. A file that ends early, or asks
// for more than the storage holds, keeps what was read before that point; when the segment
// tables were cut, N shrinks to the last segment both tables describe.
struct TMovieRead {
  TMovieFile Film;
  bool Complete = false;
};

TMovieRead ReadMovieFile(std::string_view bytes);

// What a ground name says: a map ("Map" + digits), a role-play picture ("JRP" + name, the
// three letters dropped) or a plain JPEG picture.
struct TMovieGroundName {
  enum Kind : uint8_t { kPicture, kRolePlayPicture, kMap } Kind = kPicture;
  std::string Picture;  // the JPEG picture's name
  int32_t MapNumber = 0;
};
TMovieGroundName ParseMovieGroundName(std::string_view name);

// A picture or ground name from the file may only name a picture: a path separator or a
// ".." would steer a load elsewhere, so such a name loads nothing.
bool IsSafeMovieAssetName(std::string_view name);
