// What the field shows beside the casts: the lights that fly between cells, the fight HP
// bars, the emotions of player fighters, the players who join from the world lists, and the
// icons the command bar shows over its fighter buttons.
#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "world/AC_Skill.h"

namespace {

constexpr int32_t kHitLightFrameMs = 10;
constexpr double kHitLightSpeed = 0.36;
constexpr uint8_t kKeyed = 255;
constexpr uint8_t kLastCheckedEmotion = 124;

bool IsPlayerFighter(const TFightHum& fighter) {
  return fighter.Kind == kKindPlayer || fighter.Kind == kKindOtherPlayer;
}

}  // namespace

void TFightHum::QueueHitLight(uint8_t row, uint8_t column, uint16_t itemId) {
  HitLightQueue.push_back(THitLightRequest{row, column, itemId});
}

// The queue is swapped out first, so it ends up empty even when there is no field, in which case
// the requests are dropped. The lights are added from the last request to the first, each starting
// at this fighter's own cell.
void TFightHum::FlushHitLights() {
  std::vector<THitLightRequest> queued;
  queued.swap(HitLightQueue);
  if (!g_FightField) return;
  for (auto it = queued.rbegin(); it != queued.rend(); ++it)
    g_FightField->AddHitLight(Row, Col, it->Row, it->Col, it->ItemId);
}

// Builds a single-frame light that jumps from one cell's point to the other's. Nothing is added
// when either cell or the picture cannot be found.
void TFightField::AddHitLight(int fromRow, int fromColumn, int toRow, int toColumn,
                              uint16_t itemId) {
  const TCell* from = Cell(fromRow, fromColumn);
  const TCell* to = Cell(toRow, toColumn);
  if (!from || !to) return;
  // The item's own picture, else "1000" (which the item table answers for an unknown item).
  int32_t picture = FItem ? FItem->GetIconIndex(itemId) : -1;
  if (picture < 0 && CachePicDB) picture = CachePicDB->GetPicIndex("1000");
  if (picture < 0) return;
  auto light = std::make_unique<TLight>();
  TLightSetup setup;
  setup.FrameInterval = kHitLightFrameMs;
  setup.Speed = kHitLightSpeed;
  setup.X = from->X;
  setup.Y = from->Y;
  setup.TargetX = to->X;
  setup.TargetY = to->Y;
  setup.Alpha = kKeyed;
  setup.Motion = kLightJump;
  setup.Loop = 1;
  setup.FramesInStrip = 1;
  setup.FirstFrame = 1;
  setup.LastFrame = 1;
  light->InitLightByIndex(picture, setup);
  // Number 0 is how UpdateLights recognises a finished light, so one that comes out of its setup
  // that way is not stored at all.
  if (light->Number == 0) return;
  Lights.push_back(std::move(light));
}

void TFightField::UpdateLights() {
  // Finished lights are only removed after the whole pass, so the list does not change while it is
  // being walked.
  for (auto it = Lights.rbegin(); it != Lights.rend(); ++it) (*it)->UpdateLight();
  // A light that reached its cell has switched itself off.
  std::erase_if(Lights, [](const std::unique_ptr<TLight>& light) { return light->Number == 0; });
}

void TFightField::DrawLights(const TDrawTarget& frame) {
  for (const std::unique_ptr<TLight>& light : Lights) light->DrawLight(frame, true);
}

// Chooses whose bar is shown and leaves the drawing to a neighbour hook. Fighters that are
// waiting, or whose current action is their entry, get no bar even when HpBarShown is set.
void TFightField::DrawHpBars(const TDrawTarget& frame) {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* fighter = Fighter(slot);
    if (!fighter || fighter->Present == 0 || fighter->Waiting != 0 || fighter->HpBarShown == 0)
      continue;
    if (const TAttack* player = ActionPlayer(slot); player && player->Kind == kEntryAction)
      continue;
    Call(FightNeighbours.DrawFightHpBar, static_cast<THuman&>(*fighter), frame);
  }
}

// The checked way in: only numbers 1 to 124 pass. ShowEmotionOf2 hands on whatever number it is
// given, so its callers answer for the range themselves.
void TFightField::ShowEmotionOf(int32_t id, uint8_t number) {
  if (number == 0 || number > kLastCheckedEmotion) return;
  ShowEmotionOf2(id, number);
}

void TFightField::ShowEmotionOf2(int32_t id, uint8_t number) {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* fighter = Fighter(slot);
    // The kind is tested along with the id, so a fighter that is not a player but has the same id
    // is passed over. The search stops at the first match.
    if (fighter && fighter->Present != 0 && IsPlayerFighter(*fighter) && fighter->Id == id) {
      fighter->ShowEmotion(number);
      return;
    }
  }
}

namespace {

// A temporary figure of the list's player takes the slot the id is given.
template <typename Fill>
int AddSupportFrom(TFightField& field, const TFighterRecord& record, int row, uint8_t& state,
                   const TFighterStats& stats, bool withEntry, int32_t owner, int column,
                   Fill fill) {
  // 0 means that nobody was placed, whether the place was refused, the record was empty or the
  // list did not know the player.
  if (!IsFightPlace(row) || !IsFightPlace(column) || record.Id == 0) return 0;
  THuman figure(-2);
  figure.Id = record.Id;
  if (!fill(figure)) return 0;
  // `fill` may overwrite the whole figure, its id included, so the id and the kind are set after
  // it. The figure itself is gone when this function returns.
  figure.Id = record.Id;
  figure.Kind = kKindOtherPlayer;
  return field.PlaceHuman(figure, row, column, owner, withEntry, stats, state);
}

}  // namespace

int TFightField::AddSupportFromWorld(const TFighterRecord& record, int row, uint8_t& state,
                                     const TFighterStats& stats, bool withEntry, int32_t owner,
                                     int column) {
  return AddSupportFrom(*this, record, row, state, stats, withEntry, owner, column,
                        [&](THuman& figure) {
                          // The id is looked up before the copy, so an unknown player ends the
                          // call with 0 and no half-filled figure reaches the field.
                          if (!WHumManage || !WHumManage->FindById(record.Id)) return false;
                          WHumManage->CopyToHuman(record.Id, figure);
                          return true;
                        });
}

int TFightField::AddSupportFromPkWorld(const TFighterRecord& record, int row, uint8_t& state,
                                       const TFighterStats& stats, bool withEntry, int32_t owner,
                                       int column) {
  return AddSupportFrom(*this, record, row, state, stats, withEntry, owner, column,
                        [&](THuman& figure) {
                          return Ask(FightNeighbours.CopyArenaPlayer, false, record.Id, figure);
                        });
}

namespace {

constexpr int32_t kBarIconSize = 15;
constexpr int32_t kBarIconTop = 121;
constexpr int32_t kPetIconSize = 13;
constexpr int kPetIcons = 4;
constexpr uint16_t kItemIconSkills[] = {10073, 10074, 15139, 15141, 15167, 15169, 15172};

// The icons over a fighter's button: the special icons first, then the state icons.
std::vector<uint16_t> BarIcons(const TFightHum& fighter) {
  // Both source arrays are read from index 1. Zero entries are left out, so the row has no gaps,
  // and at most 2 special and 5 state icons give 7.
  std::vector<uint16_t> icons;
  for (size_t n = 1; n <= 2; ++n)
    if (fighter.SpecialIcons[n] != 0) icons.push_back(fighter.SpecialIcons[n]);
  for (size_t n = 1; n <= std::min<size_t>(fighter.StateIconCount, 5); ++n)
    if (fighter.StateIcons[n] != 0) icons.push_back(fighter.StateIcons[n]);
  return icons;
}

// A state's icon: the linked item's for the skills an item gives, else the skill's own.
int32_t StateIconPicture(uint16_t skill) {
  // -1 stands for no picture and DrawIcon ignores it. The icon's place in the row then stays
  // empty, since the callers have already counted it.
  if (!CachePicDB) return -1;
  if (std::find(std::begin(kItemIconSkills), std::end(kItemIconSkills), skill) !=
      std::end(kItemIconSkills)) {
    return FItem ? FItem->GetIconIndex(FItem->ItemOfSkill(skill)) : -1;
  }
  if (!FSkill || FSkill->IndexOfId(skill) == 0) return -1;
  const std::string record = FSkill->GetRecord(skill);
  // The icon number sits in bytes 100 and 101, low byte first, so a shorter record cannot be read.
  // Bytes 0x2C and 0x01 give 300, and the picture "Icon_sk300s".
  if (record.size() < 102) return -1;
  const int icon = static_cast<uint8_t>(record[100]) | static_cast<uint8_t>(record[101]) << 8;
  return CachePicDB->GetPicIndex("Icon_sk" + std::to_string(icon) + "s");
}

// Bar icons are the player's side's, and never a spectator's.
bool ShowsBarIcons(const TFightField& field, const TFightHum& fighter) {
  if (g_FightManage && g_FightManage->Spectating != 0) return false;
  // The side of slot 1 stands for the player's side, so while that slot has no fighter no bar
  // icons are shown.
  const TFightHum* first = field.Fighter(1);
  return first && fighter.Slot != 0 && fighter.Side == first->Side;
}

void DrawIcon(int32_t picture, int32_t x, int32_t y, int32_t size, const TDrawTarget& target) {
  if (picture < 0 || !CachePicDB) return;
  CachePicDB->DrawPicReduced(picture, TRect{x, y, x + size, y + size}, target);
}

}  // namespace

void TFightField::DrawBarStateIcons(const TFightHum& fighter, TPoint button,
                                    const TDrawTarget& target) {
  // OwnerId divides the work: fighters without an owner are drawn here, and those with one by
  // DrawBarPetStateIcons.
  if (!ShowsBarIcons(*this, fighter) || fighter.OwnerId != 0) return;
  const std::vector<uint16_t> icons = BarIcons(fighter);
  const auto n = static_cast<int32_t>(icons.size());
  // From three icons on they overlap to keep the row short: the step is 2 * 5 - 1 = 9 for three, 5
  // for four or five, and 3 for six or seven. The row therefore stays between 30 and 35 pixels
  // wide from two icons to seven. An empty list never reaches the division.
  const int32_t step = n >= 3 ? 2 * (kBarIconSize / n) - 1 : kBarIconSize;
  for (int32_t k = 0; k < n; ++k) {
    DrawIcon(StateIconPicture(icons[static_cast<size_t>(k)]), button.X + 19 + step * k, kBarIconTop,
             kBarIconSize, target);
  }
}

void TFightField::DrawBarPetStateIcons(const TFightHum& fighter, TPoint widget,
                                       const TDrawTarget& target) {
  if (!ShowsBarIcons(*this, fighter) || fighter.OwnerId == 0) return;
  std::vector<uint16_t> icons = BarIcons(fighter);
  // Special icons come first in the list, so it is the later state icons that are cut. Four icons
  // at a step of 6 take 18 + 13 = 31 pixels.
  if (icons.size() > kPetIcons) icons.resize(kPetIcons);
  const int32_t step = icons.size() > 2 ? 6 : kPetIconSize;
  for (size_t k = 0; k < icons.size(); ++k) {
    DrawIcon(StateIconPicture(icons[k]), widget.X + step * static_cast<int32_t>(k), widget.Y + 27,
             kPetIconSize, target);
  }
}

void TFightField::DrawBarClassIcon(const TFightHum& fighter, TPoint button, TPoint mouse,
                                   const TDrawTarget& target) {
  static const std::array<std::string, 7> kClassNames = {"",        "殺手"_b5, "武士"_b5, "騎士"_b5,
                                                         "智者"_b5, "牧師"_b5, "先知"_b5};
  static constexpr std::array<const char*, 7> kClassIcons = {
      nullptr,       "Icon_Asn_2",       "Icon_Samurai_2", "Icon_Knight_2",
      "Icon_Sage_2", "Icon_Clergyman_2", "Icon_Prophet_2"};
  if (!ShowsBarIcons(*this, fighter) || fighter.OwnerId != 0) return;
  // The class indexes both tables below, whose entry 0 is only a filler, so the range must be
  // checked before either is read.
  if (fighter.Class < 1 || fighter.Class > 6 || !CachePicDB) return;
  const int32_t x = button.X - 18;
  const int32_t y = button.Y + 22;
  const int32_t icon = CachePicDB->GetPicIndex(kClassIcons[fighter.Class]);
  if (icon >= 0) CachePicDB->DrawPicToBuf(icon, x, y, target);
  // The mouse area is the 18 by 18 pixels left of the button, edges included. It is tested even if
  // the icon picture was not found, so the name box can still appear.
  const bool under =
      mouse.X >= x && mouse.X <= button.X && mouse.Y >= y && mouse.Y <= button.Y + 40;
  if (!under) return;
  const std::string& name = kClassNames[fighter.Class];
  // The width counts bytes at 8 pixels each. A Big5 character has two bytes, so a name of two
  // characters gives 32 + 7 = 39 pixels.
  const TRect box{button.X + 6, y, button.X + 6 + 8 * static_cast<int32_t>(name.size()) + 7,
                  y + 22};
  kx_Clipper_Alpha_Fill(target, box, kx_ARGB(200, 0xF9, 0x8B, 0x3D));
  const uint32_t border = kx_ARGB(255, 0x80, 0, 0);
  // The border is four strips one pixel thick, drawn after the fill so that they lie on top of it.
  kx_Clipper_Alpha_Fill(target, TRect{box.Left, box.Top, box.Right, box.Top + 1}, border);
  kx_Clipper_Alpha_Fill(target, TRect{box.Left, box.Bottom - 1, box.Right, box.Bottom}, border);
  kx_Clipper_Alpha_Fill(target, TRect{box.Left, box.Top, box.Left + 1, box.Bottom}, border);
  kx_Clipper_Alpha_Fill(target, TRect{box.Right - 1, box.Top, box.Right, box.Bottom}, border);
  TTextStyle style;
  style.Foreground = 0xFFFF;
  DrawText(target, box.Left + 4, box.Top + 5, name, style);
}
