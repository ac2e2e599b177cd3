#include "guild/CastleManage.h"

#include "support/big5_literal.h"
#include "ui/Notices.h"

TCastleManage* CastleManage = nullptr;
TBrManage* BrManage = nullptr;

namespace {

constexpr uint16_t kFirstCastleSurrounding = 11128;
constexpr uint16_t kLastCastleSurrounding = 11130;
constexpr uint16_t kBattleRoyaleScene = 10072;

}  // namespace

bool TCastleManage::IsSiegeScene(uint16_t sceneId) {
  return sceneId == 10065 || sceneId == 10066 || sceneId == 10068;
}

bool TCastleManage::IsSiegeArea(uint16_t sceneId) {
  return IsSiegeScene(sceneId) ||
         (sceneId >= kFirstCastleSurrounding && sceneId <= kLastCastleSurrounding);
}

bool TCastleManage::RefuseTradeInSiege(uint16_t sceneId) {
  if (!IsSiegeScene(sceneId)) return false;
  SystemNotice("攻城戰場景不可交易"_b5, 2000);
  return true;
}

bool TCastleManage::RefuseStallInSiege(uint16_t sceneId) {
  if (!IsSiegeScene(sceneId)) return false;
  SystemNotice("攻城戰場景不可擺攤"_b5, 2000);
  return true;
}

bool TBrManage::IsBattleRoyaleScene(uint16_t sceneId) {
  return sceneId == kBattleRoyaleScene;
}
