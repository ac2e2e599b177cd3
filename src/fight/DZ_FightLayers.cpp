// What the battle draws around the figures: the effect sprites of the casts and hit motions
// behind and in front of them by each motion's layer list, their sound cues, the hopping hit
// numbers, the command countdown, the marks over fighters still to choose, and the fade.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "sound/SoundManage.h"

namespace {

constexpr uint16_t kSpecialMotion = 60011;
constexpr const char* kClonePicture = "S60000";
constexpr std::array<int, 4> kEmphasisStyles = {4, 6, 6, 4};
constexpr int kNumberStyle = 4;
constexpr int32_t kSideShift = 30;

// Ids arrive as 32 bits but the table is searched with 16, so a wider id is refused before the
// cast; 65537 would otherwise be cut down to 1 and find another motion. Records count from 1, and
// null stands for both an unknown id and a table that is not loaded.
const CH_TMotionInfo_RunTime* RecordOfId(uint32_t id) {
  if (!g_MotionSkill || id > 0xFFFF) return nullptr;
  const int index = g_MotionSkill->IndexOfId(static_cast<uint16_t>(id));
  if (index < 1 || index > g_MotionSkill->Count()) return nullptr;
  return &g_MotionSkill->Record(index);
}

// Takes a place in the table where RecordOfId takes an id; DrawHitNumbers uses it for
// LastHitMotion, and a null answer there falls back to mode 0.
const CH_TMotionInfo_RunTime* FightLayersRecordAt(int index) {
  if (!g_MotionSkill || index < 1 || index > g_MotionSkill->Count()) return nullptr;
  return &g_MotionSkill->Record(index);
}

// Positions from..to of the record's layer list: every entry above 1 names a sprite of the set.
void DrawLayerRange(TFightMotionSet& set, const CH_TMotionInfo_RunTime& record, int from, int to,
                    TFightHum* cloneOwner, const TDrawTarget& frame) {
  // `to` is inclusive and is cut to the end of the list, so callers may pass LightCount + 1
  // without checking. An empty list gives -1 and the loop never runs.
  const int last = std::min<int>(to, static_cast<int>(record.LightMark.size()) - 1);
  for (int j = std::max(from, 1); j <= last; ++j) {
    const uint8_t entry = record.LightMark[static_cast<size_t>(j)];
    // Entry n draws Lights[n - 1], so entry 2 is Lights[1]. Entries 0 and 1 draw nothing, and one
    // that points past kFighterLights is skipped before it is used as an index.
    if (entry < 2 || entry - 1 > kFighterLights) continue;
    CH_TLight& light = set.Lights[static_cast<size_t>(entry - 1)];
    if (light.State != 1) continue;
    // The sprite holding the clone's name has no picture: the caster's clone streak is drawn
    // in its place.
    if (cloneOwner && light.PictureName == kClonePicture) {
      cloneOwner->DrawCloneLayer(light, frame);
      continue;
    }
    light.Draw(frame);
  }
}

// The common test of the cast passes: a slot counts only while its attack holds a cast that has
// started and names a skill. The pointer is borrowed from that attack, so use it at once and do
// not store it.
const TRE_Skill* RunningCast(int slot) {
  const TAttack* player = g_FightField ? g_FightField->ActionPlayer(slot) : nullptr;
  if (!player || !player->Cast || player->Cast->Started == 0 || player->Cast->SkillId == 0)
    return nullptr;
  return player->Cast.get();
}

// The number `value` of a hit drawn at its shown point moved sideways by its progress.
int32_t NumberX(const TFightHum& f, int j, int32_t shownX, int32_t scroll, int32_t progress,
                uint8_t mode) {
  const int32_t camera = g_BattleGround ? g_BattleGround->CameraX : 0;
  // Successive hits fly apart: on side 1 the even hits go left and the odd ones right, and side 2
  // mirrors this.
  const bool left = (f.Side == 1 && j % 2 == 0) || (f.Side == 2 && j % 2 == 1);
  // In mode 1 later hits also spread wider. At progress 40 hit 1 has moved 40 + 20 = 60 pixels and
  // hit 3 has moved 40 + 60 = 100, while in other modes both have moved 40.
  const int32_t shift = mode == 1 ? progress + (j * progress) / 2 : progress;
  return shownX + scroll - camera + (left ? -shift : shift);
}

}  // namespace

// Turns progress 0 to 100 into an arc that starts and ends at 0. At 25, c is 90 and the height 90
// - 24.3, rounded to 66; at 50, c is 180 and the height 180 - 97.2, rounded to 83. Past 100 the
// absolute value would make it climb again, so the callers stop there.
int32_t TFightHum::HopHeight(int32_t progress) {
  const double b = progress;
  const double inner = std::nearbyint(std::abs(100.0 - b)) / (100 + 0.001);
  const double c = std::nearbyint((0.5 - std::abs(inner - 0.5)) * 360);
  return static_cast<int32_t>(std::nearbyint(c - 0.003 * c * c));
}

// Moves one hit's HP number a single step per call, with no clock involved. From 0 in steps of 3,
// a hop runs for 34 calls and the straight rise of style 1 for 101; the call after that sets
// HitMarked to 2, which DrawHitNumbers turns into a ClearHit on its next pass.
void TFightHum::StepHpNumber(size_t j) {
  switch (HpStyle[j]) {
    case 0:
    case 2:
      if (HpProgress[j] <= 100) {
        HpLift[j] = HopHeight(HpProgress[j]);
        HpDrawY[j] = HpShownAt[j].Y - HpLift[j];
        HpProgress[j] += 3;
        if (HpStyle[j] == 2) {
          // HpGrowth picks the entry of kEmphasisStyles: it is 1 from the first step, then 3 once
          // the number has climbed to y 250 or higher, and it stays 3 on the way down because only
          // ClearHit resets it.
          if (HpGrowth[j] == 0) HpGrowth[j] = 1;
          if (HpDrawY[j] <= 250) HpGrowth[j] = 3;
        }
      } else {
        HitMarked[j] = 2;
      }
      break;
    case 1:
      if (HpProgress[j] <= 300) {
        HpProgress[j] += 3;
        HpShownAt[j].Y -= 3;
        HpDrawY[j] = HpShownAt[j].Y;
      } else {
        HitMarked[j] = 2;
      }
      break;
    default:
      HitMarked[j] = 2;
      break;
  }
}

// Unlike the HP step this never touches HitMarked: the HP number alone decides when a hit ends,
// even if its HP value is 0 and not drawn. An SP number that finishes first keeps its last place
// until then.
void TFightHum::StepSpNumber(size_t j) {
  switch (SpStyle[j]) {
    case 0:
      if (SpProgress[j] <= 100) {
        SpLift[j] = HopHeight(SpProgress[j]);
        SpDrawY[j] = SpShownAt[j].Y - SpLift[j];
        SpProgress[j] += 3;
      }
      break;
    case 1:
      if (SpProgress[j] <= 300) {
        SpProgress[j] += 3;
        SpShownAt[j].Y -= 3;
        SpDrawY[j] = SpShownAt[j].Y;
      }
      break;
    default:
      break;
  }
}

// HitHP and HitSP keep their values here; it is HitMarked at 0 that stops the hit from being
// stepped and drawn.
void TFightHum::ClearHit(size_t j) {
  HitMarked[j] = 0;
  HitShown[j] = 0;
  HpShownAt[j] = SpShownAt[j] = TPoint{};
  HpShownScroll[j] = SpShownScroll[j] = 0;
  HpStyle[j] = SpStyle[j] = 0;
  HpProgress[j] = HpLift[j] = HpDrawY[j] = 0;
  SpProgress[j] = SpLift[j] = SpDrawY[j] = 0;
  HpGrowth[j] = 0;
}

// Steps the numbers as well as drawing them, so it must run once per frame for each fighter; a
// second call would double their speed. HitMarked 1 means running and 2 finished, and a hit with
// any other value is passed over.
void TFightField::DrawHitNumbers(TFightHum& f, const TDrawTarget& frame) {
  const CH_TMotionInfo_RunTime* record = FightLayersRecordAt(f.LastHitMotion);
  const uint8_t mode = record ? record->HitMode : 0;
  // Mode 0, which also covers a missing record, shows hit 1 alone. Other modes follow the record's
  // hit count, held to at most 10.
  const int count = mode == 0 ? 1 : std::clamp<int>(record ? record->HitCount : 0, 0, 10);
  for (int j = 1; j <= count; ++j) {
    const auto at = static_cast<size_t>(j);
    if (f.HitMarked[at] == 2) {
      f.ClearHit(at);
      continue;
    }
    if (f.HitMarked[at] != 1) continue;
    f.StepHpNumber(at);
    f.StepSpNumber(at);
    // A hopping number drifts sideways with its progress. A rising one (style 1) keeps its column,
    // set 30 pixels to the side in mode 0 and unshifted in the other modes.
    const auto xOf = [&](int32_t shownX, int32_t scroll, uint8_t style, int32_t progress) {
      if (mode == 0 && style == 1) {
        const int32_t camera = g_BattleGround ? g_BattleGround->CameraX : 0;
        return shownX + scroll - camera + (f.Side == 1 ? -kSideShift : kSideShift);
      }
      return NumberX(f, j, shownX, scroll, style == 1 ? 0 : progress, mode);
    };
    if (f.HitHP[at] != 0) {
      const int style =
          f.HpStyle[at] == 2 ? kEmphasisStyles[std::min<size_t>(f.HpGrowth[at], 3)] : kNumberStyle;
      DrawNumberByName(frame,
                       xOf(f.HpShownAt[at].X, f.HpShownScroll[at], f.HpStyle[at], f.HpProgress[at]),
                       f.HpDrawY[at], f.HitHP[at], "Num_YellowRed10_2", style, true, true);
    }
    if (f.HitSP[at] != 0) {
      DrawNumberByName(frame,
                       xOf(f.SpShownAt[at].X, f.SpShownScroll[at], f.SpStyle[at], f.SpProgress[at]),
                       f.SpDrawY[at], f.HitSP[at], "Num_Blue10_1", kNumberStyle, true, true);
    }
  }
}

// CastLayerSplit cuts the layer list in two: with a split of 3 this pass draws positions 1 and 2,
// DrawFrontLayers starts at 4, and neither draws position 3.
void TFightField::DrawBackLayers(const TDrawTarget& frame) {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = Fighter(slot);
    const TRE_Skill* cast = RunningCast(slot);
    if (!f || f->Present == 0 || !cast) continue;
    const CH_TMotionInfo_RunTime* record = RecordOfId(cast->SkillId);
    if (!record) return;
    DrawLayerRange(f->MotionA, *record, 1, cast->CastLayerSplit - 1, f, frame);
  }
}

void TFightField::DrawFrontLayers(const TDrawTarget& frame) {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = Fighter(slot);
    const TRE_Skill* cast = RunningCast(slot);
    if (!f || f->Present == 0 || !cast) continue;
    const bool special = f->SpecialMotion != 0;
    // While SpecialMotion is set the front list comes from the kSpecialMotion record, though the
    // sprites are still those of MotionA and the split is still the cast's. No clone owner is
    // passed then, so no clone streak is drawn in front.
    const CH_TMotionInfo_RunTime* record = RecordOfId(special ? kSpecialMotion : cast->SkillId);
    if (!record) return;
    DrawLayerRange(f->MotionA, *record, cast->CastLayerSplit + 1, record->LightCount + 1,
                   special ? nullptr : f, frame);
  }
}

// The sprites belong to the struck fighter's MotionB, but the hit motion and the split come from
// the cast of the fighter in StruckBy. Once that cast no longer counts as running, the struck
// layers are not drawn either.
void TFightField::DrawStruckLayers(const TDrawTarget& frame, bool front) {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = Fighter(slot);
    if (!f || f->Present == 0 || f->Struck == 0 || f->HasHitMotion == 0) continue;
    const TRE_Skill* cast = RunningCast(f->StruckBy);
    if (!cast || cast->HitMotionId == 0) continue;
    const CH_TMotionInfo_RunTime* record = RecordOfId(cast->HitMotionId);
    if (!record) return;
    if (front) {
      DrawLayerRange(f->MotionB, *record, cast->HitLayerSplit + 1, record->LightCount + 1, nullptr,
                     frame);
    } else {
      DrawLayerRange(f->MotionB, *record, 1, cast->HitLayerSplit - 1, nullptr, frame);
    }
  }
}

void TFightField::DrawStruckBackLayers(const TDrawTarget& frame) {
  DrawStruckLayers(frame, false);
}

void TFightField::DrawStruckFrontLayers(const TDrawTarget& frame) {
  DrawStruckLayers(frame, true);
}

void TFightField::PlayCasterSounds() {
  if (!SystemSoundOn()) return;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = Fighter(slot);
    if (f && f->Present != 0 && RunningCast(slot)) f->MotionA.Sound.PlayDue();
  }
}

void TFightField::PlayStruckSounds() {
  if (!SystemSoundOn()) return;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = Fighter(slot);
    if (!f || f->Present == 0 || f->Struck == 0 || f->HasHitMotion == 0) continue;
    const TRE_Skill* cast = RunningCast(f->StruckBy);
    // The struck cues wait until the hits have started.
    if (!cast || cast->HitPhase == 1) continue;
    f->MotionB.Sound.PlayDue();
  }
}

// FadeLevel runs against the darkness: 255 gives alpha 0, a clear screen, and 0 gives solid black.
uint32_t TFightField::FadeColour() const {
  return FadeOn == 0 ? 0 : kx_ARGB(255 - FadeLevel, 0, 0, 0);
}

void TFightField::DrawFade(const TDrawTarget& frame) const {
  if (FadeOn == 0) return;
  kx_Clipper_Alpha_Fill(frame, TRect{0, 0, 800, 600}, FadeColour());
}

void TFightField::DrawCommandCountdown(const TDrawTarget& frame) const {
  // 255 is the value for no countdown, so it is never drawn as a number.
  if (CommandSecondsLeft == 255) return;
  const int32_t y = 300 + (FightType == 2 || FightType == 7 ? 50 : 0);
  DrawNumberByName(frame, 400, y, CommandSecondsLeft, "Num_Blue10_2", kNumberStyle, true, true);
}

void TFightField::DrawWaitMarks(const TDrawTarget& frame) const {
  if (ShowWaitMarks == 0 || WaitMarkPic < 0 || !CachePicDB) return;
  const int32_t width = CachePicDB->GetPicWidth(WaitMarkPic);
  const int32_t height = WaitMarkHeight;
  // The mark picture is a vertical strip of frames, each WaitMarkHeight tall; with a height of 20,
  // frame 2 is cut from rows 40 to 60.
  const TRect source{0, AttackFrame * height, width, (AttackFrame + 1) * height};
  for (int slot = 0; slot <= kFightSlots; ++slot) {
    const TFightHum* f = Fighter(slot);
    const TAttack* player = ActionPlayer(slot);
    if (!f || f->Present == 0 || f->Waiting != 0 || f->HP <= 0 || f->CommandReady != 0) continue;
    if (player && player->Kind == kEntryAction) continue;
    const uint8_t kind = f->Kind;
    if (kind != 1 && kind != 2 && kind != 4 && kind != 9 && kind != 13 && kind != 15) continue;
    // A figure of 80 pixels or less is treated as 90 tall, so the mark keeps a minimum distance
    // above ScreenY.
    const int32_t top = f->ScreenY - (f->FigureHeight > 80 ? f->FigureHeight : 90);
    CachePicDB->DrawPicRectToBuf(WaitMarkPic, f->ScreenX + 20 - width / 2, top, source, frame);
  }
}
