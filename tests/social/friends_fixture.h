#pragma once
// The friends feature on the game screen's stack: the friends window with its table, the
// question boxes it asks with, the blacklist, the block list and the charm magnet, other
// players in the world list and the scene, and the friend messages on the connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "social/AC_ICQList.h"
#include "social/FriendMessages.h"
#include "social/HL_BlackNameList.h"
#include "social/HL_MagnetForm.h"
#include "social/se_BlockMsg.h"

namespace friends_test {

using testing_support::PointIn;
using testing_support::ScopedGlobal;
using testing_support::UIHarness;

inline constexpr int32_t kPlayerId = 500001;  // 21 A1 07 00
inline constexpr int32_t kAnn = 600001;       // C1 27 09 00
inline constexpr int32_t kBob = 600002;       // C2 27 09 00
inline constexpr int32_t kCat = 600003;       // C3 27 09 00

class FriendsScene : public testing_support::GameScreenTest {
 public:
  FriendsScene() {
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    for (const char* name : {"btn_ok_1", "btn_cancel_1", "Btn_Close_1"})
      h.AddSolidPicture(name, 56, 60, 0x808080);
    InstallFriendMessages(connect);
    // The program makes the contract and service boxes without dialogue mode.
    contract.SetModal(false);
    service.SetModal(false);
    player.Id = kPlayerId;
    player.Name = "Me";
    window.InGame = [this] { return inGame; };
    window.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
    blacklist.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
  }
  ~FriendsScene() override {
    for (auto& figure : g_Humans) figure.reset();
  }

  // Another player in the world list and, with a slot, in the scene.
  TWorldPlayer& Listed(int32_t id, const std::string& name, int slot = 0) {
    TJoinRecord record{};
    record.Id = id;
    record.Name = name;
    worldList.AddFromRecord(record);
    if (slot != 0) {
      g_Humans[static_cast<size_t>(slot)] = std::make_unique<TPlayers>(slot);
      TPlayers& f = *g_Humans[static_cast<size_t>(slot)];
      f.Id = id;
      f.Name = name;
      scene.TopIndex = std::max(scene.TopIndex, slot);
    }
    return *worldList.FindById(id);
  }
  TPlayers& Figure(int slot) { return *g_Humans[static_cast<size_t>(slot)]; }
  // Friends 1..n with ids 700001.. and names F1..Fn.
  void Friends(int n) {
    for (int k = 1; k <= n; ++k) {
      TFriendRecord record;
      record.Id = 700000 + k;
      record.Name = "F" + std::to_string(k);
      window.Friends.Append(record);
    }
  }
  void Frames(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += UIHarness::kFrameMs) h.Frame();
  }
  // Frames until a talk box's text is out and its buttons show.
  void TextOut(TSe_TalkMsgFormPlus& box) {
    for (int i = 0; i < 50 && !box.TextShown; ++i) h.Frame();
  }

  TSe_TalkMsgFormPlus& speaker = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& contract = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& service = h.AddWindow<TSe_TalkMsgFormPlus>();
  TAC_ICQList& window = h.AddWindow<TAC_ICQList>();
  THL_BlackNameListForm& blacklist = h.AddWindow<THL_BlackNameListForm>();
  THL_MagnetForm& magnet = h.AddWindow<THL_MagnetForm>();
  TSe_BlockMsgList& blocks = h.AddWindow<TSe_BlockMsgList>();
  TForm1 form{nullptr};
  THumManage scene;
  TWHumManage worldList;
  std::vector<std::string> sounds;
  bool inGame = true;
  ScopedGlobal<TSe_TalkMsgFormPlus*> g1{Se_TalkMsgFormPlus, &speaker};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g2{ContractTalkMsgForm, &contract};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g3{ServiceTalkMsgForm, &service};
  ScopedGlobal<TAC_ICQList*> g4{FriendsWindow, &window};
  ScopedGlobal<THL_BlackNameListForm*> g5{BlackNameListForm, &blacklist};
  ScopedGlobal<THL_MagnetForm*> g6{MagnetForm, &magnet};
  ScopedGlobal<TSe_BlockMsgList*> g7{BlockMsgList, &blocks};
  ScopedGlobal<TForm1*> g8{Form1, &form};
  ScopedGlobal<THumManage*> g9{g_HumManage, &scene};
  ScopedGlobal<TWHumManage*> g10{WHumManage, &worldList};
};

}  // namespace friends_test
