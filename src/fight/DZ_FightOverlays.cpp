// What the field shows beside the casts: the lights that fly between cells, the fight HP
// bars, the emotions of player fighters, and the players who join from the world lists.
#include <algorithm>
#include <memory>

#include "characters/DZ_WHumManage.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "support/seam_calls.h"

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

void TFightHum::FlushHitLights() {
  std::vector<THitLightRequest> queued;
  queued.swap(HitLightQueue);
  if (!g_FightField) return;
  for (auto it = queued.rbegin(); it != queued.rend(); ++it)
    g_FightField->AddHitLight(Row, Col, it->Row, it->Col, it->ItemId);
}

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
  if (light->Number == 0) return;
  Lights.push_back(std::move(light));
}

void TFightField::UpdateLights() {
  for (auto it = Lights.rbegin(); it != Lights.rend(); ++it) (*it)->UpdateLight();
  // A light that reached its cell has switched itself off.
  std::erase_if(Lights, [](const std::unique_ptr<TLight>& light) { return light->Number == 0; });
}

void TFightField::DrawLights(const TDrawTarget& frame) {
  for (const std::unique_ptr<TLight>& light : Lights) light->DrawLight(frame, true);
}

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

void TFightField::ShowEmotionOf(int32_t id, uint8_t number) {
  if (number == 0 || number > kLastCheckedEmotion) return;
  ShowEmotionOf2(id, number);
}

void TFightField::ShowEmotionOf2(int32_t id, uint8_t number) {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* fighter = Fighter(slot);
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
  if (!IsFightPlace(row) || !IsFightPlace(column) || record.Id == 0) return 0;
  THuman figure(-2);
  figure.Id = record.Id;
  if (!fill(figure)) return 0;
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
