// Vehicles drawn in the sample town: two put out where they stand, and the player driving a
// cart with a team member on its second seat, between the cart and its front panel; the
// frame is held against a committed digest. The steps of the drawing on their own: masks by
// kind and frame, still frames while standing, nothing without an owner or while flying in;
// the event NPCs listed apart, drawn from the top of the map down.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "characters/SceneMessages.h"
#include "characters/role_show_fixture.h"
#include "common/golden_frame.h"
#include "common/sample_world.h"
#include "common/scoped_global.h"
#include "datwriters/sample_tables.h"
#include "hud/CH_TrafficManage.h"
#include "items/AC_Item.h"
#include "items/ItemRuleNeighbours.h"
#include "mapwriters/sample_maps.h"
#include "shell/CreationTable.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Reset.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace traffic_draw_test {

namespace {

using testing_support::ExpectGoldenFrame;
using testing_support::SampleWorldFiles;
using testing_support::ScopedGlobal;

constexpr uint16_t kCart = 48007;   // kind 1: two seats, a mask
constexpr uint16_t kCoach = 48011;  // kind 11: four seats, a mask
constexpr uint16_t kRaft = 48009;   // kind 3: still while standing
constexpr int32_t kMemberId = 20;

class TrafficDrawTest : public testing_support::RoleShowTest {
 protected:
  TrafficDrawTest() : sample_(folder_.path()) {
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
    scenes_.Templates = nullptr;
    EXPECT_TRUE(scenes_.ReadFile());
    FSceneData = &scenes_;
    npcs_.ReadFile();
    FNpc = &npcs_;
    FreeHumManage();
    CreateHumManage();
    CreateRoleShows(0, 0);
    TItemRecord cart;
    cart.Id = kCart;
    cart.Category = kVehicleItemCategory;
    cart.FigureWords[0] = spritewriters::kSampleCartLook;
    TItemRecord coach = cart;
    coach.Id = kCoach;
    coach.FigureWords[0] = spritewriters::kSampleCoachLook;
    TItemRecord raft = cart;
    raft.Id = kRaft;
    items_.Load(datwriters::MakeItemDat({cart, coach, raft}));
    FItem = &items_;
    InstallTrafficManage();
    ClearCreationEntries();
    TrafficManage = &manage_;
    map_ = std::make_unique<TMap>();
    Map = map_.get();
    MapPlayer.SetScene(mapwriters::kSampleTownMap);
    MapPlayer.SetMapPosition(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
    map_->LoadMap("Data\\" + std::to_string(mapwriters::kSampleTownMap) + ".Map");
    map_->CenterView(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
    g_HumManage->SceneReady = 1;
    g_Player->Id = 7;
    g_Player->Kind = kKindPlayer;
    g_Player->BodyType = 1;
    g_Player->SceneId = mapwriters::kSampleTownMap;
    g_Player->SetMapPosition(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
  }
  ~TrafficDrawTest() override {
    TrafficManage = nullptr;
    WHumManage->ClearAll();
    FItem = nullptr;
    FreeRoleShows();
    FreeHumManage();
    Map = nullptr;
    map_.reset();
    FSceneData = nullptr;
    MapPlayer = TMapPlayerView{};
  }

  // A team member standing just behind the player, so that the scene draws it first.
  TPlayers& Member() {
    TJoinRecord record{};
    record.Id = kMemberId;
    record.BodyType = 3;
    record.Name = "M";
    WHumManage->AddFromRecord(record);
    TPlayers* member = SceneHuman(g_HumManage->AddWorldFigure(kMemberId));
    EXPECT_NE(member, nullptr);
    member->Kind = kKindOtherPlayer;
    member->BodyType = 3;
    member->SetMapPosition(mapwriters::kSampleTownEntryX + 20, mapwriters::kSampleTownEntryY - 2);
    return *member;
  }
  // The player (and its team) boards its vehicle as reply 15/10 has it.
  void Board(uint16_t item) {
    manage_.BoardVehicle(g_Player->Id, item, 0);
    ASSERT_EQ(g_Player->VehicleState, 2);
  }
  void DrawWorld() { testing_support::DrawWorld(frame_); }
  std::vector<uint16_t> Drawn() {
    DrawWorld();
    return frame_;
  }

  ScopedGlobal<TFigureNeighbours> figures_{FigureNeighbours};
  ScopedGlobal<TSceneNeighbours> scene_{SceneNeighbours};
  ScopedGlobal<TItemRuleNeighbours> rules_{ItemRuleNeighbours};
  ScopedGlobal<TFlowSteps<TResetStep>> reset_{ResetSteps};
  SampleWorldFiles sample_;
  TFSceneData scenes_;
  TFItem items_;
  std::unique_ptr<TMap> map_;
  CH_TTrafficManage manage_;
};

TEST_F(TrafficDrawTest, ParkedVehiclesAndADriverWithItsTeamMember) {
  manage_.PlaceVehicle(1, 30, kCoach, 620, 520, 4);
  manage_.PlaceVehicle(2, 31, kRaft, 1000, 640, 5);
  TPlayers& member = Member();
  g_Player->TeamRole = 1;
  g_Player->TeamCount = 1;
  g_Player->TeamMembers[1].Id = kMemberId;
  g_Player->Frame = 11;  // standing, facing down-left: the member sits behind the driver
  member.Frame = 11;
  member.TeamRole = 2;
  member.TeamLeaderId = 7;
  Board(kCart);
  EXPECT_EQ(member.SeatKind, 2);
  EXPECT_EQ(member.VehicleState, 2);
  // The member's frame update seats it in the riding pose.
  FigureNeighbours.ApplyVehiclePose(member);
  DrawWorld();
  ExpectGoldenFrame(frame_, "vehicles_in_town", 0x164dead0104953fc);
}

TEST_F(TrafficDrawTest, ASeatedMemberIsDrawnOnlyInItsLeadersVehicle) {
  TPlayers& member = Member();
  g_Player->TeamRole = 1;
  g_Player->TeamCount = 1;
  g_Player->TeamMembers[1].Id = kMemberId;
  g_Player->Frame = 11;
  member.Frame = 11;
  member.TeamRole = 2;
  member.TeamLeaderId = 7;
  Board(kCart);
  EXPECT_EQ(member.TeamPassenger, 1);
  FigureNeighbours.ApplyVehiclePose(member);
  const std::vector<uint16_t> seated = Drawn();
  // Out of the leader's list the member is drawn by nobody: it does not draw itself.
  g_Player->TeamCount = 0;
  const std::vector<uint16_t> leaderOnly = Drawn();
  EXPECT_NE(seated, leaderOnly);
  member.Shown = 0;
  EXPECT_EQ(Drawn(), leaderOnly);
  member.Shown = 1;
  g_Player->TeamCount = 1;

  auto* vehicle = dynamic_cast<CH_TTrafficTool*>(g_Player->Vehicle.get());
  ASSERT_NE(vehicle, nullptr);
  vehicle->Dismount(*g_Player);
  EXPECT_EQ(member.TeamPassenger, 0);
  EXPECT_EQ(member.SeatKind, 0);
}

}  // namespace

TEST_F(TrafficDrawTest, EventNpcsOfTheirOwnPassDrawFromTheTopDownUntilAZero) {
  const uint16_t look = datwriters::SampleNpcs().front().Id;
  const struct { int32_t x, y; } places[] = {{800, 600}, {815, 590}, {780, 610}};
  for (int i = 1; i <= 3; ++i) {
    g_MapNpcs[static_cast<size_t>(i)] = std::make_unique<TMapNpc>(1500 + i);
    g_MapNpcs[static_cast<size_t>(i)]->LoadNpcLook(look);
    g_MapNpcs[static_cast<size_t>(i)]->SetMapPosition(places[i - 1].x, places[i - 1].y);
  }
  g_MapNpcs.Count = 3;
  // Listed lower one first; the third waits behind the zero.
  g_KindTenMapNpcs = {};
  g_KindTenMapNpcs[1] = 1;
  g_KindTenMapNpcs[2] = 2;
  g_KindTenMapNpcs[4] = 3;
  std::fill(frame_.begin(), frame_.end(), uint16_t{0});
  CH_TTrafficManage::DrawEventNpcs(Frame());
  const std::vector<uint16_t> pass = frame_;

  std::fill(frame_.begin(), frame_.end(), uint16_t{0});
  for (const int i : {2, 1}) g_MapNpcs[static_cast<size_t>(i)]->Draw(Frame());
  EXPECT_EQ(pass, frame_) << "the higher one first, the lower over it; nothing past the zero";
  EXPECT_NE(std::count(pass.begin(), pass.end(), uint16_t{0}), static_cast<ptrdiff_t>(pass.size()));
  for (auto& npc : g_MapNpcs) npc.reset();
  g_MapNpcs.Count = 0;
  g_KindTenMapNpcs = {};
}

}  // namespace traffic_draw_test
