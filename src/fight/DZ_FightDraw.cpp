// The battle scene's drawing: the fighters by depth with their stance or lying pose, their
// floating numbers, their overlays, and the panel of the fighter under the mouse.
#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "shell/DZ_StartupSettings.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

namespace {

constexpr uint8_t kStanceRight = 16;
constexpr uint8_t kStanceLeft = 17;
constexpr uint8_t kLyingRight = 26;
constexpr uint8_t kLyingLeft = 27;
constexpr uint16_t kWhite = 0xFFFF;
constexpr int32_t kIconWidth = 24;

// Looks at state slots 1 to 3 only and stops at the first skill whose motion flag is 1. DrawBody
// then leaves Pose and FrameLock alone, so a pose that a dashing aura wrote in StepStateAuras is
// not reset to the stance.
bool HoldsMotionState(const TFightHum& fighter) {
  if (!FSkill) return false;
  for (size_t n = 1; n <= 3; ++n) {
    const uint16_t skill = fighter.States[n].SkillId;
    if (skill != 0 && FSkill->GetMotionFlag(skill) == 1) return true;
  }
  return false;
}

std::string ElementName(uint8_t element) {
  switch (element) {
    case 0:
      return "無"_b5;
    case 1:
      return "地"_b5;
    case 2:
      return "水"_b5;
    case 3:
      return "火"_b5;
    case 4:
      return "風"_b5;
    case 5:
      return "心"_b5;
    default:
      return {};
  }
}

// A rebirth on a kind other than 1 or 2 wins over the career. A career outside 1 to 6 gives an
// empty name, which DrawTargetInfo takes as no icon; the range test also keeps the null entry 0
// from becoming a string.
std::string ClassIcon(uint8_t kind, uint8_t rebirth, uint8_t career) {
  if (kind != 1 && kind != 2 && rebirth != 0) return "Okey3";
  static constexpr std::array<const char*, 7> kIcons = {
      nullptr,       "Icon_Asn_2",       "Icon_Samurai_2", "Icon_Knight_2",
      "Icon_Sage_2", "Icon_Clergyman_2", "Icon_Prophet_2"};
  return career >= 1 && career <= 6 ? kIcons[career] : std::string();
}

// The HP line: per bar for a monster whose NPC record asks for it (a bar size of 0 or less
// shows the plain HP).
std::string HpLine(const TFightHum& fighter) {
  int32_t hp = fighter.HP;
  int32_t max = fighter.MaxHP;
  const bool monster = fighter.Kind != 1 && fighter.Kind != 2 && fighter.Kind != 4;
  // Index 0 stands for no record, and the plain HP is shown.
  const uint16_t index = FNpc ? FNpc->IndexOfId(static_cast<uint16_t>(fighter.Id)) : 0;
  if (monster && index != 0) {
    const TNpcRecord& record = FNpc->Record(index);
    const auto bar = static_cast<int32_t>(record.HpBlock);
    if (record.MultiBarByte != 0 && bar > 0) {
      // What is left in the current bar. With a bar of 1000, 2500 HP shows as 500/1000. At 2000
      // the rest is 0 while HP remains, so a full 1000/1000 is shown; only 0 HP shows 0/1000.
      const int32_t rest = hp - (hp / bar) * bar;
      hp = rest == 0 && hp != 0 ? bar : rest;
      max = bar;
    }
  }
  return "HP:" + std::to_string(hp) + "/" + std::to_string(max);
}

}  // namespace

void TFightHum::DrawBody(const TDrawTarget& target) {
  if (Present == 0 || Drawn == 0) return;
  if (HP > 0 && Acting == 0 && Struck == 0 && Fled == 0 && !HoldsMotionState(*this)) {
    Pose = Side == 1 ? kStanceRight : kStanceLeft;
    FrameLock = kNoFrame;
  }
  // A fallen fighter lies down only once its own cast and any hit motion are over. Held states are
  // not asked about here, so an aura does not keep it upright.
  if (HP <= 0 && Struck == 0 && Acting == 0 && Fled == 0) {
    Pose = Side == 1 ? kLyingRight : kLyingLeft;
    FrameLock = kNoFrame;
  }
  Frame = Pose;
  ForcedFrame = FrameLock;
  // In this mode the figure is painted at DrawX/DrawY. The screen position is swapped only for the
  // call and must be put back, since DrawFighters sorts by it and DrawTargetInfo places its text
  // from it.
  if (FightMotion == 2) {
    const int32_t ownX = ScreenX;
    const int32_t ownY = ScreenY;
    ScreenX = DrawX;
    ScreenY = DrawY;
    Draw(target);
    ScreenX = ownX;
    ScreenY = ownY;
    return;
  }
  Draw(target);
}

void TFightField::DrawFighters(const TDrawTarget& frame) {
  // Fighters higher on the screen come first, so those lower down are painted over them. The slot
  // settles equal positions, which keeps overlapping figures from changing order between frames.
  const auto before = [](const TFightHum* a, const TFightHum* b) {
    if (a->ScreenY != b->ScreenY) return a->ScreenY < b->ScreenY;
    if (a->ScreenX != b->ScreenX) return a->ScreenX < b->ScreenX;
    return a->Slot < b->Slot;
  };
  // The list is nearly in order from the frame before: a stable insertion sort puts it in
  // order in one pass, without the buffer a merge sort takes on every frame.
  for (size_t i = 1; i < FighterList.size(); ++i) {
    TFightHum* const fighter = FighterList[i];
    size_t j = i;
    for (; j > 0 && before(fighter, FighterList[j - 1]); --j) FighterList[j] = FighterList[j - 1];
    FighterList[j] = fighter;
  }
  for (TFightHum* fighter : FighterList) {
    // Painted before the body so that the figure covers its own after-images. Each call also fades
    // them, so a second call in a frame would shorten their life.
    if (fighter->Present != 0 && fighter->Drawn != 0) fighter->DrawAfterImages(frame);
    fighter->DrawBody(frame);
    static_cast<THuman&>(*fighter).DrawEmotion(frame);
  }
}

void TFightField::DrawAllNumbers(const TDrawTarget& frame) {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    if (TFightHum* fighter = Fighter(slot); fighter && fighter->Present != 0)
      fighter->DrawNumbers(frame);
  }
}

// The order is the paint order: later calls cover earlier ones, so auras lie over the fighters and
// the numbers over both.
void TFightField::Update(const TDrawTarget& frame) {
  DrawStruckBackLayers(frame);
  DrawBackLayers(frame);
  DrawFighters(frame);
  DrawStateAuras(frame);
  DrawFrontLayers(frame);
  DrawStruckFrontLayers(frame);
  PlayCasterSounds();
  PlayStruckSounds();
  DrawAllNumbers(frame);
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    if (TFightHum* fighter = Fighter(slot); fighter && fighter->Present != 0)
      DrawHitNumbers(*fighter, frame);
  }
  DrawCommandCountdown(frame);
  DrawWaitMarks(frame);
  DrawLights(frame);
  DrawHpBars(frame);
  if (g_Player) g_Player->DrawCastleCountdown(frame);
  TickEndCountdown(frame);
}

void TFightField::Draw(const TDrawTarget& back, uint8_t memoryMode) {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    if (TFightHum* fighter = Fighter(slot); fighter && fighter->Waiting == 0)
      fighter->DrawOverlay(back);
  }
  if (memoryMode == kShortMemory) {
    TTextStyle style;
    style.Foreground = kWhite;
    DrawText(back, 600, 515, "掛機模式"_b5, style);
  }
  Call(FightNeighbours.DrawMissionStatus, back);
}

void TFightHum::DrawTargetInfo(const TDrawTarget& target) {
  const std::string icon = ClassIcon(Kind, Rebirth, Class);
  const int32_t iconPic = !icon.empty() && CachePicDB ? CachePicDB->GetPicIndex(icon) : -1;
  const bool withIcon = iconPic >= 0;
  const bool leftRows = Row == 1 || Row == 3;
  const int32_t x = ScreenX;
  const int32_t y = ScreenY;
  const auto line = [&](const std::string& text, int32_t top, int32_t rightStart) {
    // Counts 8 pixels per byte, so "LV:12" is 40 wide and, in the left rows, starts at x - 65 to
    // end at x - 25. An unknown element gives an empty text, hence the minimum wrap width of 1.
    const int32_t width = 8 * static_cast<int32_t>(text.size());
    TTextStyle style;
    style.Foreground = kWhite;
    style.Effect = kFontShadowed;
    style.LineHeight = 12;
    style.WrapWidth = std::max(width, 1);
    DrawText(target, leftRows ? x - 25 - width : rightStart, top, text, style);
  };
  line(Name, y - 50, x + 30);
  line(ElementName(Element), y - 35, x + 30);
  const std::string level = "LV:" + std::to_string(Level);
  if (!withIcon) {
    line(level, y - 20, x + 30);
    line(HpLine(*this), y - 10, x + 30);
    return;
  }
  const int32_t levelWidth = 8 * static_cast<int32_t>(level.size());
  // With "LV:12" the left icon starts at x - 90 and its 24 pixels end just short of the text at x
  // - 65. On the right it starts at x + 29, with the level text at x + 54.
  const int32_t iconX = leftRows ? x - 50 - levelWidth : x + 29;
  CachePicDB->DrawPicToBuf(iconPic, iconX, y - 20, target);
  line(level, y - 18, x + 30 + kIconWidth);
  line(HpLine(*this), y - 4, x + 30);
}

void TFightManage::DrawTargetInfoOfTarget(const TDrawTarget& back) {
  if (!g_FightField || HasTarget == 0 || TargetSlot < 1 || TargetSlot > kFightSlots) return;
  // A spectator skips this test; for others the panel stays hidden while the phase is 0 and the
  // seconds read 255.
  if (Spectating == 0 && g_FightField->CommandPhase == 0 && g_FightField->CommandSecondsLeft == 255)
    return;
  if (TFightHum* fighter = g_FightField->Fighter(TargetSlot)) fighter->DrawTargetInfo(back);
}
