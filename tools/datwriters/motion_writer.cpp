/*
 * Battle motions are put together, turned into variable-length records and packed into an archive
 * with its directory at the end. The lists in a motion count from 1 and keep slot 0 as a filler,
 * while a separate count field says how many elements are written. Motion creates a sized record,
 * AddHits, AddCues and AddLight fill it while keeping counts and lists in step, and
 * MotionRecordBytes writes it out. MakeSkillDataMbtm then joins the records, and
 * WriteSampleMotions saves the sample set.
 */
#include "datwriters/motion_writer.h"

#include <bit>
#include <fstream>

#include "support/ByteStream.h"

namespace datwriters {
namespace {

void PutF32(TByteWriter& w, float v) {
  w.PutU32(std::bit_cast<uint32_t>(v));
}

void PutF64(TByteWriter& w, double v) {
  const auto bits = std::bit_cast<uint64_t>(v);
  w.PutU32(static_cast<uint32_t>(bits));
  w.PutU32(static_cast<uint32_t>(bits >> 32));
}

// Element n of a 1-based list, or a default one where the list is shorter.
template <typename T>
T At(const std::vector<T>& list, int n) {
  // Slot 0 takes a place, so a list of size 3 holds elements 1 and 2, and asking for 3 gives the
  // default. The bytes written thus always match the count, even when a caller sets a count
  // without filling the list.
  return static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : T{};
}

void PutPoint(TByteWriter& w, const TMotionPoint& p) {
  w.PutI32(p.X);
  w.PutI32(p.Y);
}

// The path count decides the length: a light takes 34 bytes plus 8 for each point, so one with two
// points takes 50.
void PutLight(TByteWriter& w, const TMotionLight& light) {
  w.PutI32(light.Picture);
  w.PutU8(light.PathCount);
  for (int n = 1; n <= light.PathCount; ++n) PutPoint(w, At(light.Path, n));
  PutF64(w, light.Speed);
  w.PutI32(light.FrameTime);
  w.PutU8(light.Frames);
  w.PutU8(light.FirstFrame);
  w.PutU8(light.LastFrame);
  w.PutU8(light.Alpha);
  w.PutI32(light.Delay);
  w.PutU8(light.PlayMode);
  w.PutU8(light.PathMode);
  w.PutU8(light.Loops);
  w.PutU8(light.ArcSide);
  w.PutU8(light.Facing);
  PutF32(w, light.Arc);
}

// The extra element is the unused slot 0, which makes index `count` valid.
template <typename T>
void Size(std::vector<T>& list, size_t count) {
  list.resize(count + 1);
}

}  // namespace

// Each count stands ahead of its list, and the place of every later field depends on it. Nothing
// is padded or found by offset, so a put added, dropped or moved changes the meaning of all that
// follows.
std::string MotionRecordBytes(const CH_TMotionInfo_RunTime& r) {
  std::string out;
  TByteWriter w(out);
  w.PutU16(r.MotionId);
  w.PutU8(r.SpareByte);
  w.PutU8(r.ApproachMove);
  w.PutU8(r.ReturnMove);
  w.PutU32(r.SpareLong);
  PutF32(w, r.ApproachArc);
  PutF32(w, r.ReturnArc);
  w.PutU8(r.SpareFlag);
  w.PutU16(r.HitMotionId);
  w.PutI32(r.HitStart);
  w.PutU8(r.HitMode);
  w.PutU8(r.HitCount);
  for (int n = 1; n <= r.HitCount; ++n) {
    const TMotionHit hit = At(r.Hits, n);
    w.PutI32(hit.Moment);
    w.PutU8(hit.Share);
  }
  w.PutU8(r.StepCount);
  for (int n = 1; n <= r.StepCount; ++n) {
    const TMotionStep step = At(r.Steps, n);
    w.PutU8(step.Pose);
    w.PutU8(step.Frame);
    PutF64(w, step.Speed);
    w.PutI32(step.Wait);
  }
  w.PutU8(r.StepPointCount);
  // The number of points follows StepCount and not the byte just written. With three steps and a
  // StepPointCount of 1, three points still stand here.
  for (int n = 1; n <= r.StepCount; ++n) PutPoint(w, At(r.StepPoints, n));
  w.PutU8(r.LightCount);
  for (int n = 1; n <= r.LightCount; ++n) PutLight(w, At(r.Lights, n));
  // There is one mark more than there are lights, so a motion without lights still writes one.
  for (int n = 1; n <= r.LightCount + 1; ++n) w.PutU8(At(r.LightMark, n));
  w.PutU8(r.SoundCueCount);
  for (int n = 1; n <= r.SoundCueCount; ++n) {
    const TMotionSoundCue cue = At(r.SoundCues, n);
    w.PutU16(cue.Sound);
    w.PutI32(cue.Moment);
    w.PutU8(cue.Spare);
  }
  w.PutU8(r.CameraMode);
  w.PutU8(r.CameraStepCount);
  for (int n = 1; n <= r.CameraStepCount; ++n) {
    const TMotionCameraStep step = At(r.CameraSteps, n);
    PutPoint(w, step.Point);
    PutF64(w, step.Speed);
    w.PutI32(step.Wait);
    w.PutU8(step.Flag);
  }
  w.PutU8(r.TrackMode);
  w.PutU8(r.TrackPointCount);
  for (int n = 1; n <= r.TrackPointCount; ++n) PutPoint(w, At(r.TrackPoints, n));
  w.PutU8(r.TrackPairCount);
  for (int n = 1; n <= r.TrackPairCount; ++n) {
    const TMotionTrackPair pair = At(r.TrackPairs, n);
    w.PutU8(pair.From);
    w.PutU8(pair.To);
  }
  w.PutU8(r.ScreenFxCount);
  for (int n = 1; n <= r.ScreenFxCount; ++n) {
    const TMotionScreenFx fx = At(r.ScreenFx, n);
    w.PutU8(fx.Kind);
    w.PutI32(fx.Start);
    w.PutI32(fx.End);
  }
  // From here on the arrays have no count in the file, so they are written whole, slot 0 included.
  for (const auto& row : r.HitSounds)
    for (const uint16_t v : row) w.PutU16(v);
  for (const int32_t v : r.HitSoundMoments) w.PutI32(v);
  for (const uint8_t v : r.Spare1) w.PutU8(v);
  for (const uint8_t v : r.WeaponClassFlags) w.PutU8(v);
  for (const auto& row : r.CrySounds)
    for (const uint16_t v : row) w.PutU16(v);
  for (const int32_t v : r.CryMoments) w.PutI32(v);
  for (const uint8_t v : r.Spare2) w.PutU8(v);
  return out;
}

// The records come first, then a directory row of 10 bytes for each (id, offset, size), then the
// row count in the last two bytes. Records of 100 and 60 bytes put the rows at 160 and 170 and the
// count at 180. The directory can therefore be found by stepping back from the end of the file.
std::string MakeSkillDataMbtm(const std::vector<TMbtmEntry>& entries) {
  std::string out;
  std::vector<std::pair<uint32_t, uint32_t>> places;
  for (const TMbtmEntry& entry : entries) {
    // The place is noted before the bytes are appended, while the current size is still the offset
    // of this record.
    places.emplace_back(static_cast<uint32_t>(out.size()),
                        static_cast<uint32_t>(entry.Bytes.size()));
    out += entry.Bytes;
  }
  TByteWriter w(out);
  for (size_t i = 0; i < entries.size(); ++i) {
    const TMbtmEntry& entry = entries[i];
    w.PutU16(entry.Id);
    // A negative Offset or Size stands for the real value noted above. Zero or more is written as
    // given, which lets a caller build a directory that disagrees with the records.
    w.PutU32(entry.Offset >= 0 ? static_cast<uint32_t>(entry.Offset) : places[i].first);
    w.PutU32(entry.Size >= 0 ? static_cast<uint32_t>(entry.Size) : places[i].second);
  }
  w.PutU16(static_cast<uint16_t>(entries.size()));
  return out;
}

// Entries made here set the id and bytes alone, so the offset and size come from the defaults of
// TMbtmEntry.
std::string MakeSkillDataMbtm(const std::vector<CH_TMotionInfo_RunTime>& records) {
  std::vector<TMbtmEntry> entries;
  for (const CH_TMotionInfo_RunTime& record : records)
    entries.push_back(TMbtmEntry{record.MotionId, MotionRecordBytes(record)});
  return MakeSkillDataMbtm(entries);
}

// The counts must be set first, since each list is cut or grown to fit its count. It works on its
// own copy, so the caller has to take the returned record.
CH_TMotionInfo_RunTime SizedMotion(CH_TMotionInfo_RunTime r) {
  Size(r.Hits, r.HitCount);
  Size(r.Steps, r.StepCount);
  // The larger count wins because the record writer goes through StepCount points whatever
  // StepPointCount says.
  Size(r.StepPoints, std::max(r.StepPointCount, r.StepCount));
  Size(r.Lights, r.LightCount);
  for (size_t n = 1; n < r.Lights.size(); ++n) Size(r.Lights[n].Path, r.Lights[n].PathCount);
  // This leaves room for slot 0 and one mark more than the lights: two lights give a size of 4,
  // with marks 1 to 3 in use.
  r.LightMark.resize(r.LightCount + 2u);
  Size(r.SoundCues, r.SoundCueCount);
  Size(r.CameraSteps, r.CameraStepCount);
  Size(r.TrackPoints, r.TrackPointCount);
  Size(r.TrackPairs, r.TrackPairCount);
  Size(r.ScreenFx, r.ScreenFxCount);
  return r;
}

namespace {

// Frame codes of the sample sprite sets' battle poses (left side; the right side is one
// lower).
constexpr uint8_t kStance = 17;
constexpr uint8_t kFlinch = 31;
constexpr uint8_t kRun = 37;
constexpr uint8_t kWalk = 65;
constexpr uint8_t kStrike = 41;

// A motion with its steps: pose, speed, wait and the point relative to the caster.
struct TStepSpec {
  uint8_t Pose;
  double Speed;
  int32_t Wait;
  int32_t X;
  int32_t Y;
};

// The step counts are set before SizedMotion because it sizes the lists from them. The steps given
// from 0 then go to slots 1 and up, with each pose's frame set to 0. Hits, cues and lights start
// empty, holding just their slot 0, which AddLight relies on.
CH_TMotionInfo_RunTime Motion(uint16_t id, const std::vector<TStepSpec>& steps) {
  CH_TMotionInfo_RunTime r;
  r.MotionId = id;
  r.StepCount = static_cast<uint8_t>(steps.size());
  r.StepPointCount = r.StepCount;
  r.LightCount = 0;
  r = SizedMotion(r);
  for (size_t n = 0; n < steps.size(); ++n) {
    r.Steps[n + 1] = TMotionStep{steps[n].Pose, 0, steps[n].Speed, steps[n].Wait};
    r.StepPoints[n + 1] = TMotionPoint{steps[n].X, steps[n].Y};
  }
  r.LightMark[1] = 1;
  // Every weapon class may use it; hit sounds by weapon class in slot 1, a cry per body.
  for (int c = 1; c <= 5; ++c) {
    // Weapon classes 1 to 5 get hit sounds 21 to 25, and bodies 0 to 4 below get cries 40 to 44.
    r.WeaponClassFlags[static_cast<size_t>(c)] = 1;
    r.HitSounds[static_cast<size_t>(c)][1] = static_cast<uint16_t>(20 + c);
  }
  r.HitSoundMoments[1] = 2;
  for (int b = 0; b <= 4; ++b)
    r.CrySounds[static_cast<size_t>(b)][1] = static_cast<uint16_t>(40 + b);
  r.CryMoments[1] = 1;
  return r;
}

// The list is rebuilt as an empty slot 0 followed by the hits, so a second call replaces the
// first. Several hits give mode 2, and one or none gives mode 0.
void AddHits(CH_TMotionInfo_RunTime& r, uint16_t hitMotion, int32_t start,
             const std::vector<TMotionHit>& hits) {
  r.HitMotionId = hitMotion;
  r.HitStart = start;
  r.HitMode = hits.size() > 1 ? 2 : 0;
  r.HitCount = static_cast<uint8_t>(hits.size());
  r.Hits.assign(1, {});
  r.Hits.insert(r.Hits.end(), hits.begin(), hits.end());
}

// This replaces the cues as AddHits does the hits, so a motion's cues must all be passed in one
// call.
void AddCues(CH_TMotionInfo_RunTime& r, const std::vector<TMotionSoundCue>& cues) {
  r.SoundCueCount = static_cast<uint8_t>(cues.size());
  r.SoundCues.assign(1, {});
  r.SoundCues.insert(r.SoundCues.end(), cues.begin(), cues.end());
}

// One effect sprite drawn in front of the figure.
void AddLight(CH_TMotionInfo_RunTime& r, TMotionLight light) {
  // Unlike hits and cues, lights add up over calls. The path is fitted to PathCount first, and the
  // count leaves out slot 0, which must already exist. The marks are rebuilt each time; after a
  // second light they read 0, 1, 2, 3.
  light.Path.resize(light.PathCount + 1u);
  r.Lights.push_back(light);
  r.LightCount = static_cast<uint8_t>(r.Lights.size() - 1);
  r.LightMark.assign(r.LightCount + 2u, 0);
  r.LightMark[1] = 1;
  for (int n = 1; n <= r.LightCount; ++n)
    r.LightMark[static_cast<size_t>(n + 1)] = static_cast<uint8_t>(n + 1);
}

// The path is given from 0 and stored from 1, and its length sets PathCount. Settings other than
// the common ones here must be changed before AddLight, which stores a copy.
TMotionLight Light(int32_t picture, uint8_t frames, uint8_t pathMode,
                   const std::vector<TMotionPoint>& path) {
  TMotionLight light;
  light.Picture = picture;
  light.PathCount = static_cast<uint8_t>(path.size());
  light.Path.assign(1, {});
  light.Path.insert(light.Path.end(), path.begin(), path.end());
  light.Speed = 0.4;
  light.FrameTime = 80;
  light.Frames = frames;
  light.FirstFrame = 1;
  light.LastFrame = frames;
  light.Alpha = 255;
  light.Delay = 2;
  light.PlayMode = 3;
  light.PathMode = pathMode;
  return light;
}

}  // namespace

// Motions refer to each other by id: the attack, the dash, the fireball and the clone strike name
// 60001, the flinch built below, as their hit motion. Renumbering it means changing all of them.
// The list order becomes the record order of the file.
std::vector<CH_TMotionInfo_RunTime> SampleMotions() {
  std::vector<CH_TMotionInfo_RunTime> motions;

  // The plain attack: walk out to the target, three timed strike steps, walk back.
  CH_TMotionInfo_RunTime attack = Motion(10001, {{kWalk, 0.36, 0, 220, 0},
                                                 {kStrike, 0, 120, 220, 0},
                                                 {kStrike, 0, 120, 220, 0},
                                                 {kStrike, 0, 160, 220, 0},
                                                 {kWalk, 0.36, 0, 0, 0}});
  AddHits(attack, 60001, 3, {{3, 100}});
  AddCues(attack, {{1, 2, 0}, {2, 4, 0}});
  motions.push_back(attack);

  // The struck fighter's flinch and the two guard hits.
  CH_TMotionInfo_RunTime flinch =
      Motion(60001, {{kFlinch, 0.2, 200, -12, 0}, {kStance, 0.2, 100, 0, 0}});
  AddCues(flinch, {{3, 1, 0}});
  motions.push_back(flinch);
  for (const uint16_t id : {uint16_t{60021}, uint16_t{60031}}) {
    CH_TMotionInfo_RunTime guard =
        Motion(id, {{kStance, 0.2, 150, -6, 0}, {kStance, 0.2, 100, 0, 0}});
    AddCues(guard, {{static_cast<uint16_t>(id == 60021 ? 4 : 5), 1, 0}});
    motions.push_back(guard);
  }

  // The leave cast: the fighter runs off the field.
  CH_TMotionInfo_RunTime leave = Motion(60041, {{kRun, 0.4, 0, -400, 0}, {kRun, 0.4, 0, -800, 0}});
  AddCues(leave, {{6, 1, 0}});
  motions.push_back(leave);

  // The special motions: a spin in place and a long bow.
  CH_TMotionInfo_RunTime spin =
      Motion(60011, {{kStance, 0, 120, 0, 0}, {kFlinch, 0, 120, 0, 0}, {kStance, 0, 120, 0, 0}});
  AddCues(spin, {{7, 1, 0}});
  motions.push_back(spin);
  CH_TMotionInfo_RunTime bow = Motion(65090, {{kFlinch, 0, 600, 0, 0}, {kStance, 0, 200, 0, 0}});
  AddCues(bow, {{8, 1, 0}});
  motions.push_back(bow);

  // The whirlwind cut: a dash out and back, the camera along a path, a shake and a fade.
  CH_TMotionInfo_RunTime dash = Motion(11075, {{kRun, 0.8, 0, 240, 0},
                                               {kStrike, 0, 100, 240, 0},
                                               {kStrike, 0, 100, 240, 0},
                                               {kRun, 0.8, 0, 0, 0}});
  dash.ApproachMove = 1;
  dash.ReturnMove = 1;
  // Two hits of 50 share the 100 that the other motions give to one hit, and having two selects
  // hit mode 2.
  AddHits(dash, 60001, 2, {{2, 50}, {3, 50}});
  AddCues(dash, {{9, 1, 0}, {10, 2, 0}, {10, 3, 0}});
  dash.CameraMode = 2;
  dash.CameraStepCount = 3;
  // Lists assigned directly need the empty first element for slot 0, and the count set beside them
  // must be one less than their size: 3 steps in a list of 4.
  dash.CameraSteps = {
      {}, {{600, 232}, 0.6, 2, 1}, {{700, 232}, 0.4, 300, 2}, {{432, 232}, 0.6, 0, 0}};
  dash.ScreenFxCount = 3;
  dash.ScreenFx = {{}, {1, 2, 400}, {2, 3, 600}, {3, 1, 2}};
  motions.push_back(dash);

  // The fireball: one sprite that flies in an arc to the target.
  CH_TMotionInfo_RunTime fireball =
      Motion(12052, {{kStrike, 0, 200, 0, 0}, {kStance, 0, 400, 0, 0}});
  AddHits(fireball, 60001, 600, {{600, 100}});
  TMotionLight ball = Light(12051, 4, 2, {{0, -40}, {300, -40}});
  ball.Facing = 2;
  ball.Arc = 0.5f;
  ball.PlayMode = 1;
  AddLight(fireball, ball);
  AddCues(fireball, {{11, 1, 0}, {12, 600, 0}});
  // Jump cuts: to the caster, to the ball in flight, then home.
  fireball.CameraMode = 1;
  fireball.CameraStepCount = 3;
  fireball.CameraSteps = {
      {}, {{400, 200}, 0.6, 1, 1}, {{600, 200}, 0.6, 300, 3}, {{432, 232}, 0.6, 900, 0}};
  motions.push_back(fireball);

  // The heal: a glow standing on the fighter of the own side.
  CH_TMotionInfo_RunTime heal = Motion(10002, {{kStrike, 0, 300, 0, 0}, {kStance, 0, 300, 0, 0}});
  // The heal passes 0 where the striking motions name the flinch.
  AddHits(heal, 0, 2, {{2, 100}});
  AddLight(heal, Light(10002, 6, 0, {{0, -30}}));
  AddCues(heal, {{13, 1, 0}});
  motions.push_back(heal);

  // Struck by fire: a recoil with sparks on the fighter and, as its second sprite, the skill
  // light that burns beside it (a picture of the "SkillLight" folder).
  CH_TMotionInfo_RunTime burnt =
      Motion(61054, {{kFlinch, 0.2, 200, -16, 0}, {kStance, 0.2, 150, 0, 0}});
  // The order of these calls decides which sprite is light 1 and which is light 2.
  AddLight(burnt, Light(61054, 4, 0, {{0, -40}}));
  AddLight(burnt, Light(61055, 6, 0, {{0, -50}}));
  AddCues(burnt, {{14, 1, 0}});
  motions.push_back(burnt);

  // The role model's clone strike: the caster strikes in place while its sprite, the clone
  // layer "S60000", sends a streak across the screen and the caster's double runs in.
  CH_TMotionInfo_RunTime clone =
      Motion(12036, {{kStrike, 0, 300, 0, 0}, {kStrike, 0, 300, 0, 0}, {kStance, 0, 200, 0, 0}});
  AddHits(clone, 60001, 2, {{2, 100}});
  TMotionLight layer = Light(60000, 8, 0, {{0, 0}});
  layer.Delay = 1;
  layer.FrameTime = 60;
  AddLight(clone, layer);
  AddCues(clone, {{9, 1, 0}});
  motions.push_back(clone);
  return motions;
}

bool WriteSampleMotions(const std::filesystem::path& folder) {
  // This error is not looked at; if the folder is missing, the stream fails to open and the result
  // is false.
  std::error_code error;
  std::filesystem::create_directories(folder / "Data", error);
  // Binary mode keeps bytes that look like line ends unchanged on Windows. Truncation matters as
  // well, since leftovers of a longer file would follow the row count, which has to be the last
  // thing in the file.
  std::ofstream out(folder / "Data" / "SkillData.MBTM", std::ios::binary | std::ios::trunc);
  const std::string bytes = MakeSkillDataMbtm(SampleMotions());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

}  // namespace datwriters
