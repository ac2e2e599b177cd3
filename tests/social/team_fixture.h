/*
 * Sets up the globals that the team code reaches for and gives the tests short ways to fill a
 * scene and watch the result. A test places figures with Other, writes a team into their records
 * with Team, sends a server message in as hex, runs frames, and then reads the records, the bytes
 * sent, the notices, the walks or the sounds. Member initialisers run before the constructor's
 * body, so the windows and the global pointers are in place when the pictures, messages and hooks
 * are added. The figures live in the global g_Humans, which the destructor empties for the next
 * test.
 */
#pragma once
// A scene for the team tests on the game screen's stack: other players in scene slots, the
// speaker box, the team's question boxes and the function bar, the team messages on the
// connection, and a walk that answers as told.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/CH_TrafficManage.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "social/CY_Team.h"
#include "social/CY_TeamMenu.h"
#include "social/TeamMessages.h"
#include "world/AC_SceneData.h"

namespace team_test {

using testing_support::PointIn;
using testing_support::ScopedGlobal;
using testing_support::ToHex;
using testing_support::UIHarness;

using TNotice = testing_support::TNoticeShown;

inline constexpr int32_t kPlayerId = 500001;  // 21 A1 07 00
inline constexpr int32_t kAnn = 600001;       // C1 27 09 00
inline constexpr int32_t kBob = 600002;       // C2 27 09 00
inline constexpr int32_t kCat = 600003;       // C3 27 09 00
inline constexpr int32_t kDan = 600004;       // C4 27 09 00
inline constexpr uint16_t kOpenScene = 10501;
inline constexpr uint16_t kNoTeamScene = 10502;

// Puts a figure in a vehicle of `kind` (kind 1 seats two, kind 10 four).
inline void Vehicle(THuman& f, uint8_t kind) {
  f.VehicleState = 2;
  auto vehicle = std::make_unique<CH_TTrafficTool>(0);
  vehicle->SetKind(kind);
  f.Vehicle = std::move(vehicle);
}

class TeamScene : public testing_support::GameScreenTest {
 protected:
  TeamScene() {
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    h.AddSolidPicture("Form_Talk_3", 332, 168, 0x406040);
    for (const char* name : {"btn_ok_1", "btn_cancel_1", "Btn_Close_1"})
      h.AddSolidPicture(name, 56, 60, 0x808080);
    InstallTeamMessages(connect);
    player.Id = kPlayerId;
    player.Name = "Me";
    player.SceneId = kOpenScene;
    // Keeps the target of the walk and returns pathFound, so a test can make the walk fail by
    // setting that field to false.
    manager.WalkTo = [this](TBasePlayer&, int32_t x, int32_t y) {
      walks.push_back({x, y});
      return pathFound;
    };
    manager.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
    TSceneRecord open;
    open.Id = kOpenScene;
    open.Name = "open";
    TSceneRecord closed;
    closed.Id = kNoTeamScene;
    closed.Name = "closed";
    closed.Flags = 16;
    TSceneRecord houses;
    houses.Id = 10000;
    houses.Name = "houses";
    // Google Test's ASSERT macros cannot be used in a constructor, so a failed load is recorded
    // here and the test runs on.
    EXPECT_TRUE(scenes.Load(datwriters::MakeSceneDat({houses, open, closed})));
  }
  ~TeamScene() override {
    for (auto& figure : g_Humans) figure.reset();
  }

  // Another player in scene slot `slot`, standing at (x, y).
  TPlayers& Other(int slot, int32_t id, const std::string& name, int32_t x = 300, int32_t y = 200) {
    // Filling a used slot destroys the figure there, and a reference from an earlier Other for
    // that slot dangles.
    g_Humans[static_cast<size_t>(slot)] = std::make_unique<TPlayers>(slot);
    TPlayers& f = *g_Humans[static_cast<size_t>(slot)];
    f.Id = id;
    f.Name = name;
    f.PosX = f.TargetX = x;
    f.PosY = f.TargetY = y;
    // Raised but not lowered, so figures can come in any slot order: slot 2 and then slot 1 leave
    // it at 2.
    scene.TopIndex = std::max(scene.TopIndex, slot);
    TJoinRecord listed{};
    listed.Id = id;
    listed.Name = name;
    worldList.AddFromRecord(listed);
    return f;
  }
  // A team as the records of its figures hold it.
  static void Team(TBasePlayer& leader, const std::vector<TBasePlayer*>& members) {
    // Count and entries leave the leader out, and entries start at 1. Team(ann, {&bob, &player})
    // with Bob in slot 2 gives count 2, entry 1 = (kBob, 2) and entry 2 = (kPlayerId, 0). Entries
    // past the new members are not cleared, so a figure used again needs an empty list first.
    leader.TeamRole = 1;
    leader.TeamLeaderId = leader.Id;
    leader.TeamCount = static_cast<uint8_t>(members.size());
    for (size_t k = 0; k < members.size(); ++k)
      leader.TeamMembers[k + 1] = {members[k]->Id, TeamSceneIndexOf(*members[k])};
    // Runs after the leader's list is filled, because each member takes a copy of it.
    for (TBasePlayer* m : members) {
      m->TeamRole = 2;
      m->TeamLeaderId = leader.Id;
      m->TeamCount = leader.TeamCount;
      m->TeamMembers = leader.TeamMembers;
    }
  }
  std::vector<TNotice> Notices() const { return testing_support::NoticesShown(notices); }
  void ClearNotices() { notices.LineCount = 0; }
  void Frames(uint32_t ms) {
    // A part frame counts as a whole one, so at least `ms` pass.
    for (uint32_t t = 0; t < ms; t += UIHarness::kFrameMs) h.Frame();
  }
  // Frames until a talk box's text is out and its buttons show.
  void TextOut(TSe_TalkMsgFormPlus& box) {
    for (int i = 0; i < 50 && !box.TextShown; ++i) h.Frame();
  }

  TSe_TalkMsgFormPlus& speaker = h.AddWindow<TSe_TalkMsgFormPlus>();
  TCY_AskTeamMenu& ask = h.AddWindow<TCY_AskTeamMenu>();
  TCY_InviteTeamMenu& invite = h.AddWindow<TCY_InviteTeamMenu>();
  TCY_FNpcTeamMenu& fnpc = h.AddWindow<TCY_FNpcTeamMenu>();
  TRE_FuncBtnForm& bar = h.AddWindow<TRE_FuncBtnForm>();
  TSe_SystemForm& options = h.AddWindow<TSe_SystemForm>();
  TForm1 form{nullptr};
  TFSceneData scenes;
  THumManage scene;
  TCY_TeamManage manager;
  TWHumManage worldList;
  std::vector<std::pair<int32_t, int32_t>> walks;
  std::vector<std::string> sounds;
  bool pathFound = true;
  // Members are destroyed in reverse order, so these go before the objects above whose addresses
  // they hold.
  ScopedGlobal<TSe_TalkMsgFormPlus*> g2{Se_TalkMsgFormPlus, &speaker};
  ScopedGlobal<TCY_AskTeamMenu*> g3{CY_AskTeamMenu, &ask};
  ScopedGlobal<TCY_InviteTeamMenu*> g4{CY_InviteTeamMenu, &invite};
  ScopedGlobal<TCY_FNpcTeamMenu*> g5{CY_FNpcTeamMenu, &fnpc};
  ScopedGlobal<TRE_FuncBtnForm*> g6{RE_FuncBtnForm, &bar};
  ScopedGlobal<TSe_SystemForm*> g7{Se_SystemForm, &options};
  ScopedGlobal<TForm1*> g8{Form1, &form};
  ScopedGlobal<TFSceneData*> g9{FSceneData, &scenes};
  ScopedGlobal<THumManage*> g11{g_HumManage, &scene};
  ScopedGlobal<TCY_TeamManage*> g14{CY_TeamManage, &manager};
  ScopedGlobal<TWHumManage*> g15{WHumManage, &worldList};
};

}  // namespace team_test
