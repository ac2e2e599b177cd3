// Messages 3, 4, 5/4, 5/6, 5/26, 5/27, 7 and 12 with their replies 92 and 12/1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "scene_fixture.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/FT_SceneEffect.h"
#include "world/se_CloudFloat.h"

namespace scene_messages_test {

namespace {

using testing_support::kField;
using testing_support::kMasterId;
using testing_support::kOtherId;
using testing_support::kOwnId;
using testing_support::kTown;
using testing_support::PlayerSpec;
using testing_support::SceneTest;

// Hands single server messages to the connection and checks what they leave in the own player, the
// world list, the scene's figures, the map and the replies. Most tests begin with
// EnterAsOwnPlayer, which leaves the reply list empty, so later replies belong to the message
// under test. An appearance enters the world list first and gets a scene figure only if it is in
// the player's scene; scene changes and warps then move listed players. The last two tests go
// through the transport's queue instead, because the pause after an appearance takes effect there.
const std::string kDisplaySwitchOff("\x5C\x00", 2);
// Both replies give their length explicitly: a plain C string would end at the zero byte of the
// display switch reply, leaving one byte (0x5C, 92) instead of two.
const std::string kArrival("\x0C\x01", 2);

using SceneMessagesTest = SceneTest;

// The spec's values must come out in the player's own record, in entry 0 of the world list and in
// the map's view of the player, all from this one message.
TEST_F(SceneMessagesTest, TheFirstAppearanceIsTheOwnPlayerWhoEntersItsScene) {
  peer::TPlayerSpec spec = PlayerSpec(kOwnId, kTown, 1000, 800);
  spec.Items = {};
  spec.Nickname = "Hero";
  ASSERT_EQ(Receive(peer::OwnPlayerMessage(spec)), TDispatch::kHandled);
  EXPECT_EQ(ctrl.LoggedIn, 1);
  EXPECT_EQ(g_Player->Id, kOwnId);
  EXPECT_EQ(PlayerLogin().LoginRecordId, kOwnId);
  EXPECT_EQ(g_Player->Present, 1);
  EXPECT_EQ(g_Player->BodyType, 2);
  EXPECT_EQ(g_Player->SceneId, kTown);
  EXPECT_EQ(g_Player->Look2, 3);
  EXPECT_EQ(g_Player->HeadLook, 4);
  EXPECT_EQ(g_Player->BodyLook, 5);
  EXPECT_EQ(g_Player->Name, "P5000");
  EXPECT_EQ(g_Player->Title, "Hero");
  EXPECT_EQ(g_Player->Emotions, (std::array<uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(g_Player->LookPattern[0], 1);
  EXPECT_EQ(g_Player->LookPattern[44], 1) << "group 5 from the second look number";
  EXPECT_EQ(WHumManage->WorldPlayers[0]->BodyType, 2);
  // The scene: its map loaded, the view centred on the player, the player standing there.
  EXPECT_EQ(MapPlayer.SceneId(), kTown);
  EXPECT_EQ(Map->Width, 1600);
  // The view is the player's point less half of the 800 x 600 screen: 1000 - 400 = 600 and 800 -
  // 300 = 500. The town's limits of 800 and 600 are not reached, so the player stands at the
  // screen's centre.
  EXPECT_EQ(Map->ViewX, 600);
  EXPECT_EQ(Map->ViewY, 500);
  EXPECT_EQ(g_Player->PosX, 1000);
  EXPECT_EQ(g_Player->ScreenX, 400);
  EXPECT_EQ(g_Player->ScreenY, 300);
  EXPECT_GE(g_Player->Trail[0].X, 1000) << "warped: its trail lies around the point";
  EXPECT_LT(g_Player->Trail[0].X, 1100);
  EXPECT_EQ(g_Player->MoveSpeed, kDefaultMoveSpeed);
  EXPECT_EQ(sent, std::vector<std::string>{kDisplaySwitchOff});
}

TEST_F(SceneMessagesTest, TheReplyCarriesTheDisplaySwitch) {
  // Set before the own appearance, so the test also shows that entering the scene does not reset
  // the switch. It becomes the second byte of the reply.
  g_Player->DisplaySwitch10 = 1;
  EnterAsOwnPlayer();
  ASSERT_EQ(Receive(peer::JoinMessage(3, PlayerSpec(kOtherId, kTown, 50, 60))),
            TDispatch::kHandled);
  EXPECT_EQ(sent, std::vector<std::string>{std::string("\x5C\x01", 2)});
}

TEST_F(SceneMessagesTest, ASecondAppearanceWithTheSameIdIsAnotherPlayer) {
  EnterAsOwnPlayer();
  ASSERT_EQ(Receive(peer::JoinMessage(3, PlayerSpec(kOwnId, kTown, 50, 60))), TDispatch::kHandled);
  // Entry 0 belongs to the own player, so index 1 shows that the lookup finds the newcomer and not
  // the player, although both carry the same id.
  EXPECT_EQ(WHumManage->IndexOfId(kOwnId), 1);
  ASSERT_NE(SceneHuman(1), nullptr);
  EXPECT_EQ(SceneHuman(1)->PosX, 50);
  EXPECT_EQ(g_Player->PosX, 400) << "the own player stays";
  EXPECT_EQ(sent, std::vector<std::string>{kDisplaySwitchOff});
}

TEST_F(SceneMessagesTest, AnotherPlayerInTheSceneStandsAtItsPoint) {
  EnterAsOwnPlayer();
  ASSERT_EQ(Receive(peer::JoinMessage(3, PlayerSpec(kOtherId, kTown, 50, 60))),
            TDispatch::kHandled);
  const TPlayers* figure = SceneHuman(1);
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->Id, kOtherId);
  EXPECT_EQ(figure->ObjectNo, 1);
  EXPECT_EQ(figure->PosX, 50);
  EXPECT_EQ(figure->PosY, 60);
  EXPECT_EQ(figure->BodyType, 2);
  EXPECT_EQ(figure->BodyLook, 5);
  EXPECT_EQ(figure->DisplayByte, 9);
  // Message 3 leaves this at 0, while message 4 sets it to 1; the two otherwise build the same
  // kind of figure.
  EXPECT_EQ(figure->Appeared, 0);
  EXPECT_EQ(g_HumManage->FigureCount, 1);
  EXPECT_EQ(g_HumManage->TopIndex, 1);
  EXPECT_EQ(sent, std::vector<std::string>{kDisplaySwitchOff});
}

TEST_F(SceneMessagesTest, AnotherPlayerInAnotherSceneIsOnlyListed) {
  EnterAsOwnPlayer();
  std::vector<int32_t> refreshed;
  // The hook records the ids, which shows that the social lists are refreshed even for a player
  // who gets no figure here.
  SceneNeighbours.RefreshSocialLists = [&refreshed](int32_t id) { refreshed.push_back(id); };
  ASSERT_EQ(Receive(peer::JoinMessage(3, PlayerSpec(kOtherId, kField, 50, 60))),
            TDispatch::kHandled);
  EXPECT_EQ(WHumManage->FindById(kOtherId)->SceneId, kField);
  EXPECT_EQ(SceneHuman(1), nullptr);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(refreshed, std::vector<int32_t>{kOtherId});
}

// Message 4 lists and places players just as message 3 does, but sends no reply 92, neither for a
// player in this scene nor for one elsewhere.
TEST_F(SceneMessagesTest, AJoinMessageNeverAnswers) {
  EnterAsOwnPlayer();
  ASSERT_EQ(Receive(peer::JoinMessage(4, PlayerSpec(kOtherId, kTown, 70, 80))),
            TDispatch::kHandled);
  ASSERT_NE(SceneHuman(1), nullptr);
  EXPECT_EQ(SceneHuman(1)->Appeared, 1);
  ASSERT_EQ(Receive(peer::JoinMessage(4, PlayerSpec(kOtherId + 1, kField, 70, 80))),
            TDispatch::kHandled);
  EXPECT_NE(WHumManage->FindById(kOtherId + 1), nullptr);
  EXPECT_EQ(SceneHuman(2), nullptr) << "another scene: the world list only";
  EXPECT_TRUE(sent.empty());
}

// The id decides: the spec still asks for body type 2 and body look 5, yet the player ends with 0
// and 206. The own player and both join messages must apply this replacement.
TEST_F(SceneMessagesTest, GameMastersShowWithTheirFigure) {
  ASSERT_EQ(Receive(peer::OwnPlayerMessage(PlayerSpec(kMasterId, kTown, 400, 300))),
            TDispatch::kHandled);
  EXPECT_EQ(g_Player->BodyType, 0);
  EXPECT_EQ(g_Player->BodyLook, 206);
  EXPECT_EQ(g_Player->Look2, 84);
  for (uint8_t major : {uint8_t{3}, uint8_t{4}}) {
    // Adding the message number gives each join its own id, different from the own player's, so
    // the lookup cannot return an earlier figure.
    const int32_t id = kMasterId + major;
    ASSERT_EQ(Receive(peer::JoinMessage(major, PlayerSpec(id, kTown, 10, 10))),
              TDispatch::kHandled);
    const TPlayers* figure = SceneHuman(g_HumManage->IndexOfId(id));
    ASSERT_NE(figure, nullptr) << int{major};
    EXPECT_EQ(figure->BodyType, 0);
    EXPECT_EQ(figure->BodyLook, 206);
  }
}

TEST_F(SceneMessagesTest, AGameMasterComingInByASceneChangeShowsWithItsFigure) {
  EnterAsOwnPlayer();
  // Joining in the field only lists the game master. The figure is first built by the scene change
  // that follows, so the look must be replaced on that path too.
  ASSERT_EQ(Receive(peer::JoinMessage(4, PlayerSpec(kMasterId, kField, 1, 1))),
            TDispatch::kHandled);
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kMasterId, kTown, 5, 5, 0, 0)), TDispatch::kHandled);
  const TPlayers* figure = SceneHuman(g_HumManage->IndexOfId(kMasterId));
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->BodyType, 0);
  EXPECT_EQ(figure->BodyLook, 206);
}

TEST_F(SceneMessagesTest, ACutAppearanceChangesNothingButTheLoginFlagAndIsLogged) {
  const std::string own = peer::OwnPlayerMessage(PlayerSpec(kOwnId, kTown, 400, 300));
  // One missing byte at the very end is enough to refuse the whole appearance. The login flag is
  // set before the record is read, while the player's fields are written only once the record has
  // proved complete.
  EXPECT_EQ(Receive(own.substr(0, own.size() - 1)), TDispatch::kShort);
  EXPECT_EQ(ctrl.LoggedIn, 1);
  EXPECT_EQ(g_Player->Id, 0);
  EXPECT_EQ(g_Player->Name, "");
  EXPECT_EQ(Map->Width, 0) << "no scene entered";
  EXPECT_TRUE(sent.empty());
  EXPECT_NE(Logged().find("RevMessage-003: own player cut short"), std::string::npos) << Logged();

  EnterAsOwnPlayer();
  for (uint8_t major : {uint8_t{3}, uint8_t{4}}) {
    const std::string join = peer::JoinMessage(major, PlayerSpec(kOtherId, kTown, 1, 1));
    // A name length beyond the message.
    std::string bad = join;
    // Byte 0 is the message number and the name length lies 32 bytes into the record, hence 1 +
    // 32. A length of 200 points past the end of a message that is otherwise whole, whereas the
    // 30-byte cut ends before the length is reached. Both must be refused without listing the
    // player.
    bad[1 + 32] = static_cast<char>(200);
    for (const std::string& message : {join.substr(0, 30), bad}) {
      EXPECT_EQ(Receive(message), TDispatch::kShort);
    }
  }
  // An index of 0 means that the id is not listed, since entry 0 is the own player's.
  EXPECT_EQ(WHumManage->IndexOfId(kOtherId), 0);
  EXPECT_EQ(SceneHuman(1), nullptr);
  EXPECT_TRUE(sent.empty());
  EXPECT_NE(Logged().find("RevMessage-003: join record cut short"), std::string::npos);
  EXPECT_NE(Logged().find("RevMessage-003: player record cut short"), std::string::npos);
}

TEST_F(SceneMessagesTest, TheOwnSceneChangeArrivesAndAnswersOnce) {
  EnterAsOwnPlayer();
  ASSERT_EQ(Receive(peer::JoinMessage(4, PlayerSpec(kOtherId, kTown, 70, 80))),
            TDispatch::kHandled);
  // These fields are filled first so that the checks below show them being cleared by the arrival,
  // not merely still at their defaults. Members of a team start at index 1.
  g_HumManage->SceneReady = 1;
  g_Player->TeamRole = 1;
  g_Player->TeamLeaderId = kOwnId;
  g_Player->TeamMarkId = kOtherId;
  g_Player->TeamCount = 2;
  g_Player->TeamMembers[1].Id = kOtherId;
  calls.clear();
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kOwnId, kField, 300, 200, 4, 0)), TDispatch::kHandled);
  // The arrival has already run when Receive returns: exactly one 12/1 is out and the hold on
  // dispatch is released. A hold left at a value other than 0 would keep later messages waiting.
  EXPECT_EQ(sent, std::vector<std::string>{kArrival});
  EXPECT_EQ(ctrl.HoldDispatch, 0);
  EXPECT_EQ(connect.DestScene, kField);
  EXPECT_EQ(connect.DestX, 300);
  EXPECT_EQ(connect.DestY, 200);
  EXPECT_EQ(connect.DestEvent, 4);
  // The old scene's id moves to PrevSceneId before the new one replaces it.
  EXPECT_EQ(g_Player->PrevSceneId, kTown);
  EXPECT_EQ(SceneHuman(1), nullptr) << "the old scene's figures are gone";
  EXPECT_EQ(g_HumManage->FigureCount, 0);
  EXPECT_EQ(g_HumManage->SceneReady, 0);
  EXPECT_EQ(g_HumManage->SceneName, "Field");
  EXPECT_EQ(g_Player->TeamRole, 0) << "the team is left behind";
  EXPECT_EQ(g_Player->TeamCount, 0);
  EXPECT_EQ(g_Player->TeamMembers[1].Id, 0);
  EXPECT_EQ(g_Player->TeamLeaderId, 0) << "the whole record, leader and mark too";
  EXPECT_EQ(g_Player->TeamMarkId, 0);
  // The order matters: the destination is announced with its scene, point, event and name before
  // the event manager enters the scene, so the entry can rely on it.
  EXPECT_EQ(calls, (std::vector<std::string>{"destination 10002 300,200 4 Field", "event enter"}));
  // The arrival step is the scene change's: without a change it does nothing.
  connect.ArriveScene();
  EXPECT_EQ(sent.size(), 1u);
}

// The arrival frees the scene effects' falling candies (the other arrivals here run without
// the effects).
TEST_F(SceneMessagesTest, TheArrivalClearsTheSceneEffectsCandies) {
  TFT_EffectManage effects;
  // Declared after the effects, so it restores the global before the object it points to is
  // destroyed.
  testing_support::ScopedGlobal<TFT_EffectManage*> effectsGlobal(EffectManage, &effects);
  EnterAsOwnPlayer();
  effects.AddBribe(1, 100, 100);
  effects.AddBribe(2, 100, 100);
  ASSERT_EQ(effects.CandyCount, 2);
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kOwnId, kField, 300, 200, 4, 0)), TDispatch::kHandled);
  EXPECT_EQ(sent, std::vector<std::string>{kArrival});
  EXPECT_EQ(effects.CandyCount, 0);
}

TEST_F(SceneMessagesTest, CloudsCoverTheMapOfEveryEntryOnFootAndNoneAtSea) {
  TSe_CloudManage clouds;
  testing_support::ScopedGlobal useClouds(CloudManage, &clouds);
  // A direction that an entry does not choose; if the wind reads 32 afterwards, the entry has laid
  // the clouds anew.
  clouds.SetWindDir(90);
  // The town of 1,600 x 1,200: two columns and two rows, a wind of 32 at 1..3.
  EnterAsOwnPlayer();
  ASSERT_EQ(clouds.Clouds().size(), 4u);
  EXPECT_EQ(clouds.WindDir(), 32);
  for (const TCloud& cloud : clouds.Clouds()) {
    EXPECT_GE(cloud.Speed, 1);
    EXPECT_LE(cloud.Speed, 3);
  }

  // The event manager's entry loads the destination's map before the clouds are laid.
  SceneNeighbours.EventEnterScene = [this] {
    Map->LoadMap("data\\" + std::to_string(connect.DestScene) + ".Map");
  };
  // At sea the clouds stay as they were.
  clouds.SetWindDir(90);
  g_Player->TransportMode = 2;
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kOwnId, kField, 300, 200, 0, 0)), TDispatch::kHandled);
  EXPECT_EQ(clouds.Clouds().size(), 4u);
  EXPECT_EQ(clouds.WindDir(), 90);

  // On foot again: the field of 2,000 x 1,000 has three.
  g_Player->TransportMode = 0;
  // The change at sea left the player in the field already, so the field is entered afresh by way
  // of the town. The count then falls from the town's four clouds to three.
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kOwnId, kTown, 300, 200, 0, 0)), TDispatch::kHandled);
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kOwnId, kField, 300, 200, 0, 0)), TDispatch::kHandled);
  EXPECT_EQ(clouds.Clouds().size(), 3u);
  EXPECT_EQ(clouds.WindDir(), 32);
}

// Bytes after the fixed part are pairs of a value and an index from 0 to 4, which fill five flags.
// No extra byte leaves the flags alone; one or more first clears them, and an unpaired last byte
// sets nothing. All five are passed on in a single call.
TEST_F(SceneMessagesTest, TheSceneFlagsFollowTheMessageLength) {
  EnterAsOwnPlayer();
  const std::string base = peer::SceneChangeMessage(kOwnId, kField, 1, 1, 0, 0);
  struct Case {
    std::string message;
    std::vector<std::string> flagCalls;
  };
  // The lengths noted here leave out the message number, so the base message has 14 bytes in all.
  // In the last case 7 goes to index 2, 9 to index 5 is skipped, 3 goes to index 4, and the final
  // 1 has no index.
  const Case cases[] = {
      {base, {}},                                                    // 13 bytes: kept
      {base + std::string(1, '\x07'), {"flags 0 0 0 0 0"}},          // 14: cleared
      {base + "\x07\x02", {"flags 0 0 7 0 0"}},                      // 15: set
      {base + "\x07\x02\x09\x05\x03\x04\x01", {"flags 0 0 7 0 3"}},  // index 5 skipped
  };
  for (const Case& c : cases) {
    calls.clear();
    ASSERT_EQ(Receive(c.message), TDispatch::kHandled);
    std::vector<std::string> flagCalls;
    // A scene change also records its destination and event calls, so only entries that begin with
    // "flags" are compared.
    for (const std::string& call : calls)
      if (call.rfind("flags", 0) == 0) flagCalls.push_back(call);
    EXPECT_EQ(flagCalls, c.flagCalls) << c.message.size();
  }
  // Thirteen bytes with the message number are one short of the fixed part.
  EXPECT_EQ(Receive(base.substr(0, 13)), TDispatch::kShort);
}

// The map and the event manager read the player's floor: a home scene on a special floor
// loads that floor's map.
TEST_F(SceneMessagesTest, TheOwnFloorReachesTheMapsViewOfThePlayer) {
  MapPlayer.SetHomeFloor(4);  // the last log-in's floor
  EnterAsOwnPlayer();
  // Entering with the own appearance resets the floor, so the 4 set above does not survive into
  // the new session.
  EXPECT_EQ(MapPlayer.HomeFloor(), 0);
  constexpr uint16_t kHome = 63600;
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kOwnId, kHome, 300, 200, 0, 2)), TDispatch::kHandled);
  EXPECT_EQ(g_Player->HomeFloor, 2);
  EXPECT_EQ(MapPlayer.HomeFloor(), 2);
  // A warp within a home scene takes the floor from its last field: 2 becomes 1.
  ASSERT_EQ(Receive(peer::WarpMessage(kOwnId, kHome, 30, 40, 1)), TDispatch::kHandled);
  EXPECT_EQ(MapPlayer.HomeFloor(), 1);
  // A warp into a scene that is no home leaves the floor as it was.
  ASSERT_EQ(Receive(peer::WarpMessage(kOwnId, kTown, 30, 40, 3)), TDispatch::kHandled);
  EXPECT_EQ(MapPlayer.HomeFloor(), 1);
  // Unlike the warp into the town just before, which left the floor at 1, a scene change into the
  // town does write it, here back to 0.
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kOwnId, kTown, 300, 200, 0, 0)), TDispatch::kHandled);
  EXPECT_EQ(g_Player->HomeFloor, 0);
  EXPECT_EQ(MapPlayer.HomeFloor(), 0);
}

TEST_F(SceneMessagesTest, AnotherPlayerMovesIntoAndOutOfTheScene) {
  EnterAsOwnPlayer();
  // Appearing in the field puts the other player in the world list only. The later change into the
  // town builds the figure from that entry, and the change back removes it again.
  ASSERT_EQ(Receive(peer::JoinMessage(3, PlayerSpec(kOtherId, kField, 1, 1))), TDispatch::kHandled);
  sent.clear();
  calls.clear();
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kOtherId, kTown, 90, 95, 0, 2)), TDispatch::kHandled);
  const TPlayers* figure = SceneHuman(1);
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->PosX, 90);
  EXPECT_EQ(figure->HomeFloor, 2);
  EXPECT_EQ(WHumManage->FindById(kOtherId)->SceneId, kTown);
  ASSERT_EQ(Receive(peer::SceneChangeMessage(kOtherId, kField, 90, 95, 0, 0)), TDispatch::kHandled);
  EXPECT_EQ(SceneHuman(1), nullptr);
  EXPECT_EQ(g_Player->SceneId, kTown) << "the player stays";
  // The reply 12/1 and the hold on dispatch belong to the own player's change; another player's
  // change must cause neither.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(ctrl.HoldDispatch, 0);
}

TEST_F(SceneMessagesTest, WarpsOfThePlayerAndOfAnother) {
  EnterAsOwnPlayer();
  // A walk left in place would pull the player from the new point back along the old path.
  g_Player->PathCount = 5;
  g_Player->PathIndex = 2;
  ASSERT_EQ(Receive(peer::WarpMessage(kOwnId, kTown, 1200, 900, 0)), TDispatch::kHandled);
  EXPECT_EQ(g_Player->PosX, 1200);
  EXPECT_EQ(g_Player->PathCount, 0) << "the walk in progress is dropped";
  EXPECT_EQ(g_Player->PathIndex, 0);
  // 1200 - 400 = 800 and 900 - 300 = 600, which is exactly as far as the view can go on the 1600 x
  // 1200 town, so the player is still centred.
  EXPECT_EQ(Map->ViewX, 800);
  EXPECT_EQ(Map->ViewY, 600);
  EXPECT_EQ(g_Player->ScreenX, 400);
  ASSERT_EQ(Receive(peer::JoinMessage(4, PlayerSpec(kOtherId, kTown, 1, 1))), TDispatch::kHandled);
  calls.clear();
  ASSERT_EQ(Receive(peer::WarpMessage(kOtherId, kTown, 30, 40, 0)), TDispatch::kHandled);
  EXPECT_EQ(SceneHuman(1)->PosX, 30);
  // The message counts as handled although nobody has this id; a warp moves listed players and
  // does not create them.
  ASSERT_EQ(Receive(peer::WarpMessage(9999, kTown, 30, 40, 0)), TDispatch::kHandled);
  EXPECT_EQ(SceneHuman(2), nullptr) << "an unlisted id gets no figure";
  EXPECT_TRUE(sent.empty());
}

TEST_F(SceneMessagesTest, TheTeamNoticeIsTheOwnPlayersOnly) {
  EnterAsOwnPlayer();
  std::vector<std::string> notices;
  // Saves the notice hooks and puts them back at the end, as the hook set below refers to a local
  // list.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal(NoticeNeighbours);
  NoticeNeighbours.System = [&notices](const std::string& text, uint32_t ms) {
    notices.push_back(text + "/" + std::to_string(ms));
  };
  TMessageWriter own, other;
  // The message is 5/26 followed by a player id. Only the own id raises the notice, which says
  // that someone who entered the playground by teleport cannot join a team and stays for 4000 ms.
  own.Byte(5).Byte(26).Long(kOwnId);
  other.Byte(5).Byte(26).Long(kOtherId);
  EXPECT_EQ(Receive(other.bytes()), TDispatch::kHandled);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(Receive(own.bytes()), TDispatch::kHandled);
  EXPECT_EQ(notices,
            std::vector<std::string>{std::string("使用傳送功能進入遊樂場者無法組隊"_b5) + "/4000"});
  EXPECT_EQ(Receive(std::string("\x05\x06", 2)), TDispatch::kHandled);
  EXPECT_EQ(notices.size(), 1u);
  FigureNeighbours = DefaultFigureNeighbours();
}

TEST_F(SceneMessagesTest, InTheSceneFromMessageFiveFour) {
  EnterAsOwnPlayer();
  g_HumManage->SceneReady = 0;
  // Moves the clock on so that the entry tick checked below can only come from this message, not
  // from the entry before it.
  clock.Advance(1234);
  EXPECT_EQ(Receive(std::string("\x05\x04", 2)), TDispatch::kHandled);
  EXPECT_EQ(g_HumManage->SceneReady, 1);
  EXPECT_EQ(g_Player->SceneEntryTick, clock.GetTickCount());
}

TEST_F(SceneMessagesTest, AHouseEnteredEndsAutoPlaysWandering) {
  EnterAsOwnPlayer();
  g_Player->AutoPlay.Switches[2] = 1;
  Receive(std::string("\x05\x04", 2));
  EXPECT_EQ(g_Player->AutoPlay.Switches[2], 1) << "not a house";
  // The scene id is written directly, as the message carries none: 5/4 looks at the scene the
  // player is in to tell whether it is a house.
  g_Player->SceneId = 63501;
  Receive(std::string("\x05\x04", 2));
  EXPECT_EQ(g_Player->AutoPlay.Switches[2], 0);
}

// A clock on which a sleep fails the test.
class NoSleepClock final : public platform::Clock {
 public:
  uint32_t GetTickCount() override { return tick; }
  platform::TDateTime Now() override { return 46000.5 + tick / platform::kMsPerDay; }
  void Sleep(uint32_t) override { ADD_FAILURE() << "the main thread slept"; }
  uint32_t Random(uint32_t) override { return 0; }
  uint32_t tick = 1000;
};

TEST_F(SceneMessagesTest, FiftyAppearancesInOneChunkPauseDispatchWithoutSleeping) {
  EnterAsOwnPlayer();
  NoSleepClock noSleep;
  // Continues from the fixture's tick, since the pauses are measured against times already taken
  // from that clock.
  noSleep.tick = clock.GetTickCount();
  platform::ScopedClock scoped(noSleep);
  connect.SetContext(TMessageContext().SetCtrl(&ctrl).SetTransport(&transport).SetMemo(&memo));
  std::vector<uint32_t> handledAt;
  // Each appearance in the scene answers at once: the answers tell when they were handled.
  connect.SetSendSink([&](std::string) { handledAt.push_back(noSleep.tick); });
  std::string chunk;
  for (int32_t i = 0; i < 50; ++i) {
    chunk += FrameMessage(peer::JoinMessage(3, PlayerSpec(kOtherId + i, kTown, 10, 10)));
  }
  transport.ClientSocket1Read(TFCtrl::EncodeStream(chunk, ctrl.CipherKey));
  // Reading the chunk only queues the messages; none is handled before CY_DelRevQueue runs.
  ASSERT_EQ(transport.RevQueue.size(), 50u);
  int frames = 0;
  while (!transport.RevQueue.empty() && frames < 1000) {
    // One call handles messages until an appearance starts the pause, and a call during the pause
    // handles none and returns. Waiting is thus spread over frames and blocks nothing.
    transport.CY_DelRevQueue();
    noSleep.tick += 30;  // the frame clock's rhythm
    ++frames;
  }
  ASSERT_EQ(handledAt.size(), 50u);
  for (size_t i = 1; i < handledAt.size(); ++i)
    EXPECT_GE(handledAt[i] - handledAt[i - 1], 50u) << i;
  // The appearances fall on frames 0, 2, 4 and so on up to 98, because 30 ms is too early and 60
  // ms is enough. That makes 49 x 2 + 1 = 99 calls.
  EXPECT_EQ(frames, 99) << "one appearance every second frame";
}

TEST_F(SceneMessagesTest, MessagesAfterAnAppearanceWaitForThePause) {
  EnterAsOwnPlayer();
  std::string chunk = FrameMessage(peer::JoinMessage(3, PlayerSpec(kOtherId, kTown, 10, 10))) +
                      FrameMessage(std::string("\x05\x04", 2));
  transport.ClientSocket1Read(TFCtrl::EncodeStream(chunk, ctrl.CipherKey));
  // Entering may have left the flag set; from 0, a later 1 proves that the queued 5/4 was handled.
  g_HumManage->SceneReady = 0;
  transport.CY_DelRevQueue();
  // The appearance has been taken from the queue and 5/4 is still in it, although both arrived in
  // the same chunk.
  EXPECT_EQ(transport.RevQueue.size(), 1u);
  // The pause lasts exactly 50 ms: after 49 the queue still waits, and one more millisecond lets
  // the message through.
  clock.Advance(49);
  transport.CY_DelRevQueue();
  EXPECT_EQ(g_HumManage->SceneReady, 0);
  clock.Advance(1);
  transport.CY_DelRevQueue();
  EXPECT_EQ(g_HumManage->SceneReady, 1);
  EXPECT_TRUE(transport.RevQueue.empty());
}

}  // namespace

}  // namespace scene_messages_test
