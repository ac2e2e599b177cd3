/*
 * Turns the motion records of a cast, a hit, a special motion or an aura into what a fighter shows
 * and sounds. The loaders look up the fighter and the record, return without a change when either
 * is missing, set the motion's scroll and screen point, and hand the record to shared helpers that
 * fill motion, lights and sound cues. Casts and special motions go into the attacker's `MotionA`,
 * hits into the struck fighter's `MotionB`, and an aura into the set it is given. The helpers
 * place points around the motion's home point, so that must be set before they run. Record lists
 * and their copies count from 1; slot 0 is a spare or the starting point.
 */
#include "fight/RE_Skill.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "graphics/CY_WMG.h"
#include "items/AC_Item.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/wb_WaveStream.h"
#include "support/seam_calls.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"

namespace {

// The highest table index `LoadHitPresentation` accepts; 0, negative and higher indexes load
// nothing.
constexpr int kLastHitMotion = 2000;
// From this pose on, mirroring swaps a pose with its neighbour (16 with 17); below it the poses
// are mirrored by tables.
constexpr uint8_t kFirstPairedPose = 16;
constexpr uint16_t kCloneLayerFlag = 1;
// On a caster's light this picture starts the clone layer instead of an ordinary sprite with a
// path.
const char* const kCloneLayerPicture = "S60000";
// Record points far off the ground are held at this distance, so that no later step of a
// motion or sprite overflows.
constexpr int64_t kFarthestPoint = 100000;

// Callers add up in 64 bits and narrow only here, so the sum cannot wrap before it is held: 250000
// becomes 100000, -250000 becomes -100000.
int32_t Coordinate(int64_t value) {
  return static_cast<int32_t>(std::clamp(value, -kFarthestPoint, kFarthestPoint));
}

bool IsPlayerFigure(const TFightHum& fighter) {
  return fighter.Kind == 1 || fighter.Kind == 2;
}

// Index 0 means the id is unknown. The default record returned then lets callers read its fields
// without a check of their own.
TNpcRecord NpcOf(uint16_t id) {
  const uint16_t index = FNpc ? FNpc->IndexOfId(id) : 0;
  return index != 0 ? FNpc->Record(index) : TNpcRecord{};
}

// The NPC a fighter is drawn as: a player's look NPC, anyone else's own.
TNpcRecord LookNpcOf(const TFightHum& fighter) {
  if (IsPlayerFigure(fighter)) return NpcOf(fighter.LookNpcId);
  return NpcOf(static_cast<uint16_t>(fighter.Id));
}

int32_t SkillCameraX() {
  return g_BattleGround ? g_BattleGround->CameraX : 0;
}

int32_t SkillCameraY() {
  return g_BattleGround ? g_BattleGround->CameraY : 0;
}

// The table counts from 1, so an index of 0, which is what a cast starts with, gives null, and the
// loaders then leave the fighter as it is.
const CH_TMotionInfo_RunTime* MotionRecord(int index) {
  if (!g_MotionSkill || index < 1 || index > g_MotionSkill->Count()) return nullptr;
  return &g_MotionSkill->Record(index);
}

// Only 1 and 2 trade places on side 1; any other facing, 0 included, is the same for both sides.
uint8_t SwapFacing(uint8_t facing, uint8_t side) {
  if (side != 1) return facing;
  return facing == 1 ? 2 : facing == 2 ? 1 : facing;
}

// The cell's own point comes first, so a fighter drawn away from its cell is still placed by the
// cell. Its screen point serves only when there is no field or no cell.
TPoint CellPoint(const TFightHum& fighter) {
  const TFightField::TCell* cell =
      g_FightField ? g_FightField->Cell(fighter.Row, fighter.Col) : nullptr;
  return cell ? TPoint{cell->X, cell->Y} : TPoint{fighter.ScreenX, fighter.ScreenY};
}

// Copies a record's steps, points and track into `motion`, the points placed around its
// base point by side and offset.
void FillMotion(CH_TBattleMotion& motion, const CH_TMotionInfo_RunTime& record, uint8_t side,
                int32_t dx, int32_t dy, uint8_t (*mirror)(uint8_t)) {
  motion.ApproachArc = record.ApproachArc;
  motion.ReturnArc = record.ReturnArc;
  motion.PointCount = record.StepPointCount;
  motion.StepCount = record.StepCount;
  motion.ApproachMove = record.ApproachMove;
  motion.ReturnMove = record.ReturnMove;
  motion.TrackMode = record.TrackMode;
  motion.TrackPointCount = record.TrackPointCount;
  // Only x is mirrored, and `dx` with it: with home x 500, point x 40 and `dx` 10, side 2 gets 550
  // and side 1 gets 450. `dy` is subtracted on both sides.
  const auto place = [&](const TMotionPoint& p) {
    const int64_t offset = int64_t{p.X} + dx;
    const int64_t x = side == 1 ? motion.HomeX - offset : motion.HomeX + offset;
    return TPoint{Coordinate(x), Coordinate(int64_t{motion.HomeY} + p.Y - dy)};
  };
  // One entry more than the count, so that steps keep their numbers 1..`StepCount`. Everything
  // starts at 0, which is what remains where the record's list is shorter than its count.
  const size_t steps = size_t{record.StepCount} + 1;
  motion.StepPoses.assign(steps, 0);
  motion.StepFrames.assign(steps, 0);
  motion.StepSpeeds.assign(steps, 0);
  motion.StepWaits.assign(steps, 0);
  for (size_t k = 1; k < steps && k < record.Steps.size(); ++k) {
    const TMotionStep& step = record.Steps[k];
    // The caller chooses how poses mirror, because casts, hits and special motions each use a
    // different rule.
    motion.StepPoses[k] = side == 1 ? mirror(step.Pose) : step.Pose;
    motion.StepFrames[k] = step.Frame;
    motion.StepSpeeds[k] = step.Speed;
    motion.StepWaits[k] = step.Wait;
  }
  motion.StepPoints.assign(size_t{record.StepPointCount} + 1, TPoint{});
  for (size_t k = 1; k <= record.StepPointCount && k < record.StepPoints.size(); ++k)
    motion.StepPoints[k] = place(record.StepPoints[k]);
  motion.TrackPairFrom.assign(size_t{record.TrackPairCount} + 1, 0);
  motion.TrackPairTo.assign(size_t{record.TrackPairCount} + 1, 0);
  for (size_t k = 1; k <= record.TrackPairCount && k < record.TrackPairs.size(); ++k) {
    motion.TrackPairFrom[k] = record.TrackPairs[k].From;
    motion.TrackPairTo[k] = record.TrackPairs[k].To;
  }
  motion.TrackPoints.assign(size_t{record.TrackPointCount} + 1, TPoint{});
  // This must come before the position is put back to home below: track point 0 keeps the place
  // where the motion stood on entry, not the home point.
  motion.TrackPoints[0] = TPoint{motion.PosX, motion.PosY};
  for (size_t k = 1; k <= record.TrackPointCount && k < record.TrackPoints.size(); ++k)
    motion.TrackPoints[k] = place(record.TrackPoints[k]);
  motion.PosX = motion.HomeX;
  motion.PosY = motion.HomeY;
  // Step point 0 is the home point, and the target is set there too, so the motion begins at rest
  // at home whatever it did before.
  motion.StepPoints[0] = TPoint{motion.HomeX, motion.HomeY};
  motion.SetTarget(motion.HomeX, motion.HomeY);
}

// The lights of a record on `lights`: paths around (x, y) on the ground, set up with
// `originX`, `originY` as the view.
void FillLights(TFightMotionSet& set, const CH_TMotionInfo_RunTime& record, uint8_t side, int32_t x,
                int32_t y, int32_t dx, int32_t dy, int32_t originX, int32_t originY,
                TFightHum* cloneOwner) {
  for (int l = 1; l <= record.LightCount && l <= kFighterLights; ++l) {
    // The count and the list come from the record separately; a list shorter than its count ends
    // the loop instead of being read past its end.
    if (static_cast<size_t>(l) >= record.Lights.size()) break;
    const TMotionLight& block = record.Lights[static_cast<size_t>(l)];
    CH_TLight& light = set.Lights[static_cast<size_t>(l)];
    // Three limits hold here: the record's count, the fixed size of the light's path, and the real
    // length of the record's list.
    for (size_t k = 1; k <= block.PathCount && k <= kLightPathPoints && k < block.Path.size();
         ++k) {
      const TMotionPoint& p = block.Path[k];
      // The given point is on the screen, and adding the camera makes it a ground point. With x
      // 300, camera 200, point x 40 and `dx` 0, side 2 gets 540 and side 1 gets 460.
      const int64_t base = int64_t{x} + SkillCameraX();
      const int64_t offset = int64_t{p.X} + dx;
      const int64_t px = side == 1 ? base - offset : base + offset;
      light.Path[k] = TPoint{Coordinate(px), Coordinate(int64_t{y} + SkillCameraY() + p.Y - dy)};
    }
    const uint8_t facing = SwapFacing(block.Facing, side);
    const std::string name = EffectPictureName(block.Picture, facing);
    // Only the caster's loader passes an owner. For hits, special motions and auras the same
    // picture is set up as an ordinary light.
    if (cloneOwner && name == kCloneLayerPicture) {
      cloneOwner->CloneLayer = kCloneLayerFlag;
      // The counters go back to 0 together with the flag, so a second cast does not go on from
      // where an earlier clone layer stopped.
      cloneOwner->CloneCounter = 0;
      cloneOwner->CloneStep = 0;
      cloneOwner->CloneStart = 0;
      light.PictureName = name;
      // This light plays frames 1 to `Frames` once and takes no position, view, alpha or path from
      // the record; only picture, frame count, speed, frame time and delay are used.
      light.Setup(block.Frames, 1, block.Frames, 0, 0, 0, 0, 0, block.Speed, block.FrameTime, 0, 0,
                  block.Delay, false);
      light.Loops = 1;
      light.PathCount = 1;
      light.ArcFactor = 0;
      light.PictureNumber = block.Picture;
      light.ArcSide = 0;
      light.FacingKind = 0;
      continue;
    }
    light.PictureName = name;
    // The light starts at path point 1, so the path has to be filled before this call.
    light.Setup(block.Frames, block.FirstFrame, block.LastFrame, light.Path[1].X, light.Path[1].Y,
                originX, originY, block.Alpha, block.Speed, block.FrameTime, block.PlayMode,
                block.PathMode, block.Delay, false);
    light.Loops = block.Loops;
    light.PathCount = block.PathCount;
    light.ArcFactor = block.Arc;
    light.PictureNumber = block.Picture;
    light.ArcSide = block.ArcSide;
    light.FacingKind = facing;
  }
}

void FillCues(CH_TBattleSound& sound, const CH_TMotionInfo_RunTime& record) {
  // Cues beyond the fixed array are dropped. Limiting the count before it is narrowed to a byte
  // also keeps a large count from wrapping to a small one.
  sound.CueCount = static_cast<uint8_t>(std::min<int>(record.SoundCueCount, kBattleSoundCues));
  for (size_t k = 1; k <= sound.CueCount && k < record.SoundCues.size(); ++k) {
    sound.Cues[k].Name = SebSoundFile(record.SoundCues[k].Sound);
    sound.Cues[k].Moment = record.SoundCues[k].Moment;
  }
}

// The hit sounds by the striker's weapon and the struck fighter's cries.
void FillHitSounds(CH_TBattleSound& sound, const CH_TMotionInfo_RunTime& record,
                   const TFightHum& struck, const TFightHum* striker) {
  FillCues(sound, record);
  // The class is 0 to 5 and picks the row of hit sounds; without a striker row 0 is used.
  const uint8_t weapon = striker ? FighterWeaponClass(*striker) : 0;
  for (size_t j = 1; j <= kBattleHitSounds; ++j) {
    sound.HitSoundCues[j].Name = SebSoundFile(record.HitSounds[weapon][j]);
    sound.HitSoundCues[j].Moment = record.HitSoundMoments[j];
  }
  const bool player = IsPlayerFigure(struck);
  const TNpcRecord npc = player ? NpcOf(struck.LookNpcId) : NpcOf(static_cast<uint16_t>(struck.Id));
  const uint8_t style = npc.DirectionScheme;
  // Gives the packed voice file for how hard the blow is, or an empty name when the data folder,
  // the fighter's voice or the pack's file is missing.
  const auto hurtCry = [&] {
    if (!CriesAvailable()) return std::string();
    const std::string name =
        CryName(struck, HurtCrySuffix(struck.PlannedHPChange, struck.MaxHP), true);
    return !name.empty() && VoicePackHolds(name) ? name + ".ogg" : std::string();
  };
  // These fighters get a single cry, in cue 5, with no numbered sound to fall back on. A guarding
  // one gets none, and the `MaxHP` check matters because with 0 even a change of 0 would count as
  // the heaviest blow.
  if (struck.Kind == 4 && style == 1) {
    if (struck.Guarding == 0 && struck.MaxHP > 0) {
      sound.CryCues[5].Name = hurtCry();
      sound.CryCues[5].Moment = record.CryMoments[5];
    }
    return;
  }
  if (!player && style > 2) return;
  // A player without a look NPC uses his own body type as the row; everyone else uses the body
  // kind of the NPC he is drawn as.
  const uint8_t row = player && struck.LookNpcId == 0 ? struck.BodyType : npc.BodyKind;
  if (row >= record.CrySounds.size()) return;
  for (size_t j = 1; j <= kBattleCries; ++j) {
    // A 0 in the record means no cry at this place, even for a fighter with a voice. Otherwise the
    // packed voice goes first and the numbered sound is used only when there is none.
    const uint16_t seb = record.CrySounds[row][j];
    if (seb == 0) continue;
    std::string cue = hurtCry();
    if (cue.empty()) cue = SebSoundFile(seb);
    sound.CryCues[j].Name = cue;
    sound.CryCues[j].Moment = record.CryMoments[j];
  }
}

// The casting cry's suffix; empty for none.
std::string CastingSuffix(uint8_t type, bool player, uint16_t skill, bool onOwnSide, bool self,
                          uint32_t roll) {
  const auto support = [&] { return onOwnSide ? (self ? "_bt81" : "_bt82") : "_bt83"; };
  // The roll runs from 1 to 100 and the rarest cry is tested first: 1..10 gives "_bt73", 11..50
  // "_bt72", 51..100 "_bt71". The type that counts here is 7 for a player and 10 for anyone else.
  if ((player && type == 7) || (!player && type == 10))
    return roll <= 10 ? "_bt73" : roll <= 50 ? "_bt72" : "_bt71";
  if (type == 8 || (type == 0 && skill == 10024)) return support();
  if (type != 0) return roll <= 20 ? "_bt63" : roll <= 50 ? "_bt62" : "_bt61";
  // Only these skills of type 0 have a cry, and a roll above 60 leaves even them silent, so four
  // casts in ten make none.
  if ((skill >= 10001 && skill <= 10007) || skill == 10026) {
    if (roll <= 10) return "_bt43";
    if (roll <= 30) return "_bt42";
    if (roll <= 60) return "_bt41";
  }
  return {};
}

}  // namespace

std::string SebSoundFile(int32_t number) {
  // The remainder keeps the sign, so negative numbers end as empty just like 0 and multiples of
  // 10000. 60007 gives 7 and so "Sound\SEB0007.WAV".
  const int32_t n = number % 10000;
  if (n <= 0) return {};
  char name[32];
  std::snprintf(name, sizeof name, "Sound\\SEB%04d.WAV", n);
  return GameFileExists(name) ? std::string(name) : std::string();
}

uint8_t PairedPose(uint8_t pose) {
  // An even pose goes up and an odd one down, so 16 and 17 trade places and a second call restores
  // the first value. Pose 0 becomes 1.
  return pose % 2 == 0 ? static_cast<uint8_t>(pose + 1) : static_cast<uint8_t>(pose - 1);
}

uint8_t MirrorCastPose(uint8_t pose) {
  if (pose >= kFirstPairedPose) return PairedPose(pose);
  // Left and right trade places within each group of eight: 1 with 7, 2 with 6, 3 with 5, and 9
  // with 15, 10 with 14, 11 with 13. Poses 0, 4, 8 and 12 lie on the mirror axis and stay.
  switch (pose) {
    case 1:
    case 9:
      return pose + 6;
    case 2:
    case 10:
      return pose + 4;
    case 3:
    case 11:
      return pose + 2;
    case 5:
    case 13:
      return pose - 2;
    case 6:
    case 14:
      return pose - 4;
    case 7:
    case 15:
      return pose - 6;
    default:
      return pose;
  }
}

uint8_t MirrorHitPose(uint8_t pose) {
  if (pose >= kFirstPairedPose) return PairedPose(pose);
  switch (pose) {
    case 2:
      return 6;
    case 6:
      return 2;
    case 10:
      return 14;
    case 14:
      return 10;
    default:
      return pose;
  }
}

uint8_t WeaponClassOfCategory(int category) {
  // The result is used as a row of the record's hit sounds, so a new class needs a row there.
  // Unlisted categories share row 0 with fighters that have no weapon.
  switch (category) {
    case 0:
    case 7:
    case 9:
      return 2;
    case 4:
      return 4;
    case 5:
    case 10:
      return 3;
    case 11:
      return 5;
    case 1:
    case 2:
    case 3:
    case 6:
    case 8:
      return 1;
    default:
      return 0;
  }
}

uint8_t FighterWeaponClass(const TFightHum& fighter) {
  const uint16_t weapon = fighter.Equip[3].ItemId;
  // An empty weapon slot, a missing item table and an unknown item all count as class 0.
  const auto weaponClass = [&]() -> uint8_t {
    if (weapon == 0 || !FItem || FItem->IndexOfId(weapon) == 0) return 0;
    return WeaponClassOfCategory(FItem->GetCategory(weapon));
  };
  if (IsPlayerFigure(fighter) && fighter.LookNpcId == 0) return weaponClass();
  // For this kind the NPC's direction scheme decides: 0 and 2 go by the weapon it wears, 1 by the
  // weapon code of its record, and any other scheme has class 0.
  if (fighter.Kind == 4) {
    const TNpcRecord npc = NpcOf(static_cast<uint16_t>(fighter.Id));
    if (npc.DirectionScheme == 0 || npc.DirectionScheme == 2) return weaponClass();
    return npc.DirectionScheme == 1 ? WeaponClassOfCategory(npc.WeaponCode) : 0;
  }
  const TNpcRecord npc = LookNpcOf(fighter);
  // A player drawn as an NPC of scheme 0 still sounds like his own weapon; with any other look the
  // NPC's weapon code counts.
  if (IsPlayerFigure(fighter) && npc.DirectionScheme == 0) return weaponClass();
  return WeaponClassOfCategory(npc.WeaponCode);
}

std::string HurtCrySuffix(int32_t change, int32_t maxHP) {
  // Whole-number division sets the limits. With `maxHP` 250 they are 125 and 25: a change of 125
  // gives "_bt11", 26 gives "_bt12", and 25 gives "_bt13".
  if (change >= maxHP / 2) return "_bt11";
  if (change > maxHP / 10) return "_bt12";
  return "_bt13";
}

std::string CryName(const TFightHum& fighter, const std::string& suffix, bool ownGroup) {
  std::string prefix;
  int number = 0;
  if (IsPlayerFigure(fighter)) {
    prefix = "10";
    number = RoleModelIndex(fighter.BodyType, fighter.BodyLook);
  } else {
    const auto id = static_cast<uint16_t>(fighter.Id);
    // An NPC with a voice number of its own uses its group or 20 as prefix; one without falls back
    // to a shared voice set under 30. A number of 0 after that means no voice at all.
    if (NpcVoiceNumber(id) != 0) {
      prefix = ownGroup ? std::to_string(NpcVoiceGroup(id)) : "20";
      number = NpcVoiceNumber(id);
    } else {
      prefix = "30";
      number = NpcVoiceSet(id);
    }
  }
  if (number == 0) return {};
  char digits[16];
  // The number has at least two digits, so a player with model 3 and suffix "_bt11" gives
  // "1003_bt11".
  std::snprintf(digits, sizeof digits, "%.2d", number);
  return prefix + digits + suffix;
}

bool VoicePackHolds(const std::string& name) {
  const std::string member = name + ".ogg";
  // Either pack is enough, and one that is not loaded is passed over.
  return (OddWmg && OddWmg->HasFile(member)) || (OddD01Wmg && OddD01Wmg->HasFile(member));
}

bool CriesAvailable() {
  const platform::ResolvedPath data = platform::ResolvePath("data");
  std::error_code error;
  // The overload with an error code is used so that a failed look at the folder counts as no cries
  // instead of throwing.
  return data.found() && std::filesystem::is_directory(data.path, error);
}

bool TCastFolderFacts::CriesAvailable() {
  // The `::` picks the free function; without it the method would call itself without end. A "no"
  // is remembered as well as a "yes".
  if (!cries_) cries_ = ::CriesAvailable();
  return *cries_;
}

bool TCastFolderFacts::FileExists(const std::string& name) {
  // Names are compared exactly, so the same file in other letter case is looked up once more.
  // Missing files are remembered too, and a file that appears later is not seen until `Forget`.
  for (const auto& [known, there] : files_) {
    if (known == name) return there;
  }
  const bool there = GameFileExists(name);
  files_.emplace_back(name, there);
  return there;
}

void TCastFolderFacts::Forget() {
  cries_.reset();
  files_.clear();
}

TFightHum* TRE_Skill::Attacker() const {
  return g_FightField ? g_FightField->Fighter(AttackerSlot) : nullptr;
}

void TRE_Skill::LoadCaster(uint8_t side, int32_t attackerX, int32_t attackerY, int32_t dx,
                           int32_t dy) {
  LoadCasterLights(side, attackerX, attackerY, dx, dy);
  LoadCasterSounds();
  LoadCasterMotion(side, dx, dy);
  // Only a leading fighter brings a camera track, so the other casts of a round leave the camera
  // alone.
  if (const TFightHum* fighter = Attacker(); fighter && fighter->Leads != 0) LoadCameraTrack(side);
}

void TRE_Skill::LoadCasterMotion(uint8_t side, int32_t dx, int32_t dy) {
  TFightHum* fighter = Attacker();
  const CH_TMotionInfo_RunTime* record = MotionRecord(MotionIndex);
  if (!fighter || !record) return;
  CH_TBattleMotion& motion = fighter->MotionA.Motion;
  motion.SetScroll(SkillCameraX(), SkillCameraY());
  // The caster is placed by its cell, while hits and special motions start from the fighter's
  // present screen point.
  const TPoint cell = CellPoint(*fighter);
  motion.SetScreenPoint(cell.X, cell.Y);
  FillMotion(motion, *record, side, dx, dy, MirrorCastPose);
}

void TRE_Skill::LoadCasterLights(uint8_t side, int32_t attackerX, int32_t attackerY, int32_t dx,
                                 int32_t dy) {
  TFightHum* fighter = Attacker();
  const CH_TMotionInfo_RunTime* record = MotionRecord(MotionIndex);
  if (!fighter || !record) return;
  FillLights(fighter->MotionA, *record, side, attackerX, attackerY, dx, dy, SkillCameraX(),
             SkillCameraY(), fighter);
}

void TRE_Skill::LoadCasterSounds() {
  TFightHum* fighter = Attacker();
  const CH_TMotionInfo_RunTime* record = MotionRecord(MotionIndex);
  if (!fighter || !record) return;
  CH_TBattleSound& sound = fighter->MotionA.Sound;
  FillCues(sound, *record);
  const bool player = IsPlayerFigure(*fighter);
  const auto id = static_cast<uint16_t>(fighter->Id);
  // A player gets a blank record here, so the NPC fields below may be read only where `player` has
  // been ruled out.
  const TNpcRecord npc = player ? TNpcRecord{} : NpcOf(id);
  // Numbered cries are for NPCs with neither a voice number nor a voice set; the row check keeps
  // an unexpected body kind from reading past the table.
  if (!player && NpcVoiceNumber(id) == 0 && NpcVoiceSet(id) == 0 && npc.DirectionScheme < 3 &&
      npc.BodyKind < record->CrySounds.size()) {
    for (size_t j = 1; j <= kBattleCries; ++j) {
      sound.CryCues[j].Name = SebSoundFile(record->CrySounds[npc.BodyKind][j]);
      sound.CryCues[j].Moment = record->CryMoments[j];
    }
  }
  bool cried = false;
  // An NPC needs a voice number of its own to cry out when casting; one with only a shared voice
  // set stays without this cry.
  const bool mayCry = player || (npc.DirectionScheme < 3 && NpcVoiceNumber(id) != 0);
  if (CriesAvailable() && mayCry) {
    const uint8_t type = FSkill ? FSkill->GetSkillType(SkillId) : 0;
    const uint32_t roll = platform::GetClock().Random(100) + 1;
    const std::string suffix = CastingSuffix(type, player, SkillId, TargetSide == AttackerSide,
                                             TargetSlot == AttackerSlot, roll);
    const std::string name =
        suffix.empty() ? std::string() : CryName(*fighter, suffix, fighter->Kind == 4);
    // The cry counts as made only when a pack really holds it; otherwise the skill's own voice
    // file below still gets its chance.
    if (!name.empty() && VoicePackHolds(name)) {
      sound.VoiceCue.Name = name + ".ogg";
      sound.VoiceCue.Moment = 0;
      cried = true;
    }
  }
  const uint16_t wave = FSkill && FSkill->IndexOfId(SkillId) != 0
                            ? FSkill->Record(FSkill->IndexOfId(SkillId)).Value118
                            : 0;
  // The fallback needs three things: no cry so far, a voice number on the skill, and the special
  // sound setting switched on. Number 7 makes a file name ending in "_007.WAV".
  if (!cried && wave != 0 && Ask(FightNeighbours.SpecSoundOn, false)) {
    const int body = player ? fighter->BodyType : npc.BodyKind;
    char number[16];
    std::snprintf(number, sizeof number, "%.3d", wave);
    const std::string file = "Voice\\" + BattleVoiceSuffix(body) + "_" + number + ".WAV";
    if (GameFileExists(file)) {
      sound.VoiceCue.Name = file;
      sound.VoiceCue.Moment = 0;
    }
  }
}

void TRE_Skill::LoadHitPresentation(int slot, int hitMotionIndex) {
  if (hitMotionIndex <= 0 || hitMotionIndex > kLastHitMotion) return;
  TFightHum* struck = g_FightField ? g_FightField->Fighter(slot) : nullptr;
  const CH_TMotionInfo_RunTime* record = MotionRecord(hitMotionIndex);
  // The slot is checked here because it also indexes this cast's own `Lights` further down.
  if (!struck || !record || slot < 1 || slot > kFightSlots) return;
  CH_TBattleMotion& motion = struck->MotionB.Motion;
  motion.SetScroll(SkillCameraX(), SkillCameraY());
  motion.SetScreenPoint(struck->ScreenX, struck->ScreenY);
  FillMotion(motion, *record, struck->Side, 0, 0, MirrorHitPose);
  // The lights' view is the map's here, not the battle camera as for a cast; their path points
  // still use the camera.
  const int32_t originX = Map ? Map->ViewX : 0;
  const int32_t originY = Map ? Map->ViewY : 0;
  FillLights(struck->MotionB, *record, struck->Side, struck->ScreenX, struck->ScreenY, 0, 0,
             originX, originY, nullptr);
  const uint16_t id = record->MotionId;
  // For these three motions the record's second light is also started as the cast's own light for
  // this slot. Light 2 sits at index 2, so the list must hold at least three entries.
  if ((id == 61054 || id == 61056 || id == 61057) && record->LightCount >= 2 &&
      record->Lights.size() > 2) {
    const TMotionLight& block = record->Lights[2];
    TLightSetup setup;
    setup.Name = EffectPictureName(block.Picture, 0);
    setup.FrameInterval = 70;
    setup.Speed = 0.36;
    setup.Loop = 1;
    setup.Alpha = 30;
    setup.Y = struck->ScreenY - 50;
    // The light stands 50 to the side, mirrored by side: a fighter at x 400 gets 350 on side 1 and
    // 450 on side 2.
    setup.X = struck->Side == 1 ? struck->ScreenX - 50 : struck->ScreenX + 50;
    setup.Motion = 2;
    setup.FramesInStrip = block.Frames;
    setup.LastFrame = block.LastFrame;
    setup.FirstFrame = block.FirstFrame;
    Lights[static_cast<size_t>(slot)].InitSkillLight(setup);
  }
  // The field is known to exist, since the struck fighter came from it. `StruckBy`, the planned HP
  // change and the guard state must be settled before this call, as they choose the sounds.
  const TFightHum* striker = g_FightField->Fighter(struck->StruckBy);
  FillHitSounds(struck->MotionB.Sound, *record, *struck, striker);
}

void TRE_Skill::LoadSpecialMotion(int motionIndex) {
  TFightHum* fighter = Attacker();
  const CH_TMotionInfo_RunTime* record = MotionRecord(motionIndex);
  if (!fighter || !record) return;
  CH_TBattleMotion& motion = fighter->MotionA.Motion;
  motion.SetScroll(SkillCameraX(), SkillCameraY());
  motion.SetScreenPoint(fighter->ScreenX, fighter->ScreenY);
  // This replaces the steps of the cast in the same set. On side 1 every pose is swapped with its
  // pair, including those below 16 that a cast would turn by direction.
  FillMotion(motion, *record, fighter->Side, 0, 0, PairedPose);
  const int32_t originX = Map ? Map->ViewX : 0;
  const int32_t originY = Map ? Map->ViewY : 0;
  FillLights(fighter->MotionA, *record, fighter->Side, fighter->ScreenX, fighter->ScreenY, 0, 0,
             originX, originY, nullptr);
  const TFightHum* target = g_FightField->Fighter(TargetSlot);
  // The roles are turned round: the attacker counts as the one struck and makes the cries, and the
  // target's weapon chooses the hit sounds.
  FillHitSounds(fighter->MotionA.Sound, *record, *fighter, target);
}

void LoadAuraPresentation(TFightMotionSet& set, const CH_TMotionInfo_RunTime& record,
                          const TFightHum& fighter) {
  CH_TBattleMotion& motion = set.Motion;
  motion.Reset();
  motion.SetScroll(SkillCameraX(), SkillCameraY());
  const TPoint cell = CellPoint(fighter);
  motion.SetScreenPoint(cell.X, cell.Y);
  // The aura's points lie around the fighter's cell on the ground; nothing else sets this
  // set's base point (the round reset sets those of the cast's two sets).
  motion.HomeX = motion.PosX;
  motion.HomeY = motion.PosY;
  FillMotion(motion, record, fighter.Side, 0, 0, MirrorCastPose);
  // No clone owner: an aura never runs the caster's streak.
  FillLights(set, record, fighter.Side, cell.X, cell.Y, 0, 0, SkillCameraX(), SkillCameraY(),
             nullptr);
  for (int l = 1; l <= record.LightCount && l <= kFighterLights; ++l)
    set.Lights[static_cast<size_t>(l)].Reset();
  // Filling the cues does not touch hit sounds, cries or the voice, so without this an aura would
  // carry over those of the set's earlier use.
  set.Sound.Clear();
  FillCues(set.Sound, record);
}

void TRE_Skill::ClearCasterSounds() {
  TFightHum* fighter = Attacker();
  if (!fighter) return;
  fighter->MotionA.Sound.Clear();
  CH_TBattleSound& struck = fighter->MotionB.Sound;
  // A real copy is needed, not a reference, because the clearing on the next line would empty the
  // voice along with the rest.
  const TBattleSoundCue voice = struck.VoiceCue;
  struck.Clear();
  struck.VoiceCue = voice;
}
