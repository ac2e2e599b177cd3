// The marriage messages (major 45) and the love flower's answer (23/209) through the
// dispatcher as the program installs them, with the marriage windows, the flower's windows,
// the ceremony and question boxes and two players in the world list and the scene. Input:
// repeated [selector][length][bytes]: the selector picks major 45 (even) or 23 (odd,
// sub-code 209 put first); the bytes follow the major byte. After each message the card's
// names stay within their sizes and the flower holds no cell outside the bag.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "social/LoveFlower.h"
#include "social/Marriage.h"
#include "ui/Se_HInput.h"

namespace {

constexpr int32_t kOwnId = 500001;
constexpr int32_t kFigureIds[] = {600001, 600002};

void ListAndPlace(int32_t id) {
  TJoinRecord record{};
  record.Id = id;
  record.BodyType = 2;
  record.Name = "P" + std::to_string(id);
  WHumManage->AddFromRecord(record);
  g_HumManage->AddWorldFigure(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  rig.ctrl.InGame = 1;
  SessionOpen = true;
  TSe_TalkMsgFormPlus spare;
  TSe_TalkMsgFormPlus ask;
  SpareTalkMsgForm = &spare;
  AskTalkMsgForm = &ask;
  TPlayerStores stores;
  PlayerStores = &stores;
  TMarryApplication application;
  application.PlayMusicFile = [](const std::string&) {};
  TMarrySubForm sub;
  TMarryDivorce divorce;
  TMarryCard card;
  TLoveFlowerForm flower;
  TEnterMsgForm enter;
  MarryApplication = &application;
  MarrySubForm = &sub;
  MarryDivorce = &divorce;
  MarryCard = &card;
  LoveFlowerForm = &flower;
  EnterMsgForm = &enter;
  TPlayer player;
  player.Id = kOwnId;
  g_Player = &player;
  CreateHumManage();
  for (const int32_t id : kFigureIds) ListAndPlace(id);
  flower.UseItem(7);
  TSe_HInputDevice input;
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          if (selector % 2 == 0) {
                            rig.connect.RevMessage(kMarryMajor, bytes);
                          } else {
                            rig.connect.RevMessage(kFlowerMajor,
                                                   std::string(1, '\xD1') + std::string(bytes));
                          }
                          rig.clock.Advance(1000u * (selector / 2));
                          spare.Render(input);
                          ask.Render(input);
                          if (card.Spouse.Name.size() > kMarryNameBytes) __builtin_trap();
                          if (card.Nickname.size() > kCoupleTextBytes) __builtin_trap();
                          if (card.Spouse.OrgName.size() > kCoupleTextBytes) __builtin_trap();
                          if (flower.BagSlot < 0 || flower.BagSlot > kBagSlots) __builtin_trap();
                        });
  WHumManage->ClearAll();
  FreeHumManage();
  MarryApplication = nullptr;
  MarrySubForm = nullptr;
  MarryDivorce = nullptr;
  MarryCard = nullptr;
  LoveFlowerForm = nullptr;
  EnterMsgForm = nullptr;
  SpareTalkMsgForm = nullptr;
  AskTalkMsgForm = nullptr;
  PlayerStores = nullptr;
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  return 0;
}
