#pragma once
// The skill motion table (Data\SkillData.MBTM): how every skill, attack and item effect of a
// battle is played: the caster's way out and back, the hit moments and their shares, the
// effect sprites, the camera, the sounds and the screen effects. The file ends with its
// record count (u16) and, before it, an index of 10-byte entries (u16 id, u32 offset, u32
// size); the records lie anywhere before the index. Read once at start-up; every lookup is
// one read of a 65,536-entry id table.
//
// Counted lists are kept with count + 1 elements, element 0 unused, so element n is the
// n-th of the file. A record whose counts pass the playback's room, whose fields run past
// its size, or whose index entry points outside the file is refused whole.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TMotionPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TMotionPoint&) const = default;
};

struct TMotionHit {
  int32_t Moment = 0;  // 1..100 a step of the caster's motion, else milliseconds
  uint8_t Share = 0;   // percent of the damage
  bool operator==(const TMotionHit&) const = default;
};

struct TMotionStep {
  uint8_t Pose = 0;
  uint8_t Frame = 0;
  double Speed = 0;  // pixels per millisecond
  int32_t Wait = 0;  // milliseconds at the step
  bool operator==(const TMotionStep&) const = default;
};

struct TMotionLight {
  int32_t Picture = 0;
  uint8_t PathCount = 0;
  std::vector<TMotionPoint> Path;  // PathCount + 1
  double Speed = 0;
  int32_t FrameTime = 0;
  uint8_t Frames = 0;
  uint8_t FirstFrame = 0;
  uint8_t LastFrame = 0;
  uint8_t Alpha = 0;
  int32_t Delay = 0;
  uint8_t PlayMode = 0;  // 1 loop, 2 hold the last frame, 3 once, 4 one frame refreshed
  uint8_t PathMode = 0;  // 0 stand, 1 travel the path, 2 one flight
  uint8_t Loops = 0;
  uint8_t ArcSide = 0;
  uint8_t Facing = 0;  // the picture suffix kind of EffectPictureName
  float Arc = 0;
  bool operator==(const TMotionLight&) const = default;
};

struct TMotionSoundCue {
  uint16_t Sound = 0;
  int32_t Moment = 0;
  uint8_t Spare = 0;
  bool operator==(const TMotionSoundCue&) const = default;
};

struct TMotionCameraStep {
  TMotionPoint Point;
  double Speed = 0;
  int32_t Wait = 0;
  uint8_t Flag = 0;
  bool operator==(const TMotionCameraStep&) const = default;
};

struct TMotionTrackPair {
  uint8_t From = 0;
  uint8_t To = 0;
  bool operator==(const TMotionTrackPair&) const = default;
};

struct TMotionScreenFx {
  uint8_t Kind = 0;  // 1 shake, 2 fade to dark and back, 3 afterimage trail
  int32_t Start = 0;
  int32_t End = 0;
  bool operator==(const TMotionScreenFx&) const = default;
};

// One motion record, fields in file order.
struct CH_TMotionInfo_RunTime {
  static constexpr int kMaxHits = 10;
  static constexpr int kMaxLights = 10;
  static constexpr int kMaxLightPath = 10;
  static constexpr int kMaxSoundCues = 50;
  static constexpr int kMaxCameraSteps = 20;

  uint16_t MotionId = 0;
  uint8_t SpareByte = 0;
  uint8_t ApproachMove = 0;  // 0 walk, 1 dash
  uint8_t ReturnMove = 0;
  uint32_t SpareLong = 0;
  float ApproachArc = 0;
  float ReturnArc = 0;
  uint8_t SpareFlag = 0;
  uint16_t HitMotionId = 0;
  int32_t HitStart = 0;
  uint8_t HitMode = 0;
  uint8_t HitCount = 0;
  std::vector<TMotionHit> Hits;
  uint8_t StepCount = 0;
  std::vector<TMotionStep> Steps;
  uint8_t StepPointCount = 0;
  // max(StepPointCount, StepCount) + 1; the file holds StepCount points, the rest are 0.
  std::vector<TMotionPoint> StepPoints;
  uint8_t LightCount = 0;
  std::vector<TMotionLight> Lights;
  std::vector<uint8_t> LightMark;  // LightCount + 2; elements 1..LightCount + 1 from the file
  uint8_t SoundCueCount = 0;
  std::vector<TMotionSoundCue> SoundCues;
  uint8_t CameraMode = 0;  // 0 follow the caster, 1 jump cuts, 2 the camera path
  uint8_t CameraStepCount = 0;
  std::vector<TMotionCameraStep> CameraSteps;
  uint8_t TrackMode = 0;
  uint8_t TrackPointCount = 0;
  std::vector<TMotionPoint> TrackPoints;
  uint8_t TrackPairCount = 0;
  std::vector<TMotionTrackPair> TrackPairs;
  uint8_t ScreenFxCount = 0;
  std::vector<TMotionScreenFx> ScreenFx;
  std::array<std::array<uint16_t, 6>, 6> HitSounds{};  // [weapon class][slot]
  std::array<int32_t, 6> HitSoundMoments{};
  std::array<uint8_t, 6> Spare1{};
  std::array<uint8_t, 6> WeaponClassFlags{};
  std::array<std::array<uint16_t, 6>, 5> CrySounds{};  // [body kind][slot]
  std::array<int32_t, 6> CryMoments{};
  std::array<uint8_t, 6> Spare2{};

  bool operator==(const CH_TMotionInfo_RunTime&) const = default;
};

// Parses one record's bytes; false (and `record` unusable) when a field runs past the end or
// a count passes the playback's room.
bool ParseMotionRecord(std::string_view bytes, CH_TMotionInfo_RunTime& record);

// "S" + the number, then "L", "R", "F" or "B" for kinds 1..4; kind 0 no suffix; any other
// kind gives no name (empty).
std::string EffectPictureName(int32_t number, int kind);

class CH_TMotionSkill {
 public:
  struct TIndexEntry {
    uint16_t Id = 0;
    uint32_t Offset = 0;
    uint32_t Size = 0;
  };

  CH_TMotionSkill();

  // Reads the count and the index from the end of the file at `path` (a game path,
  // resolved below the program folder). A missing file shows "SkillData.MBTM檔不存在" and
  // answers false, as does a file too short for its index; the table stays empty.
  bool LoadIndex(std::string_view path);
  // Reads every record of the index, one bounded read each; a record that fails is
  // dropped, the others stay.
  void ReadRecord();
  // The same from the bytes of a whole file (LoadIndex and ReadRecord in one).
  bool LoadBytes(std::string_view file);

  // Record number 1..count, or 0 when the id has no record.
  uint16_t IndexOfId(uint16_t id) const { return ids_[id]; }
  int Count() const { return static_cast<int>(records_.size()) - 1; }
  // Record n (1..Count()); an empty record outside.
  const CH_TMotionInfo_RunTime& Record(int n) const;
  // The record of an id, null when none.
  const CH_TMotionInfo_RunTime* Find(uint16_t id) const;

 private:
  bool TakeIndex(std::string_view tail, uint64_t fileSize);
  void Enter(size_t entry, std::string_view bytes);
  void Clear();

  std::vector<CH_TMotionInfo_RunTime> records_;
  std::vector<uint16_t> ids_;  // 65,536 entries
  std::vector<TIndexEntry> index_;
  std::string path_;  // the resolved file between LoadIndex and ReadRecord
  uint64_t indexStart_ = 0;
};

extern CH_TMotionSkill* g_MotionSkill;

// The start-up entry (creation entry 8, after the skill table).
void InstallMotionSkill();
