// The demo road under attack: the whole program headless on a fake clock against a loopback
// peer that drops the connection at each step of the road or sends what no sound server
// would; then "上一頁" and a second log-in must find a clean client.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Features.h"
#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_WHumManage.h"
#include "common/scoped_env.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "eventwriters/event_writers.h"
#include "housing/CampManage.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/ItemUseNeighbours.h"
#include "mapwriters/sample_maps.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"
#include "peer/ScriptedPeer.h"
#include "platform/display.h"
#include "platform/ordinary_form.h"
#include "quests/BK_EventManage.h"
#include "road_fixture.h"
#include "road_program.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/SE_SelectCharacter.h"
#include "services/InsteadEcisForm.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_GameInput.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "shell/Se_AccountForms.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "spritewriters/sprite_writers.h"
#include "support/big5_literal.h"
#include "trade/IdAndPwForm.h"
#include "trade/PaidServices.h"
#include "trade/PayChoiceForms.h"
#include "trade/ReFillForm.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"
#include "ui/virtual_keys.h"

namespace road_attack_test {

using testing_support::HexBytes;

namespace {

using road_test::RoadAttackTest;

constexpr uint16_t kTown = 10001;
constexpr int32_t kStrangerId = 777;

// A rule that closes the first connection when its message comes and answers later ones
// as the demo does.
void CloseFirstOn(peer::TPeerRules& rules, uint8_t major, int sub) {
  const peer::TPeerRule* found =
      rules.Find(std::string{static_cast<char>(major), static_cast<char>(sub)});
  const peer::TPeerRule demo = found ? *found : peer::TPeerRule{};
  rules.On(major, sub, [demo](std::string_view request, peer::TPeerConnection& c) {
    if (c.Number() == 1) return c.Close();
    if (demo) demo(request, c);
  });
}

// The server accepts and closes before it answers: nothing on the screen but the prompt
// leads anywhere, and its back button leads to the server list and a working connection.
TEST_F(RoadAttackTest, AServerThatClosesBeforeItsAnswerLetsThePlayerBack) {
  CloseFirstOn(rules, 0, peer::kAnySub);
  Start(2);
  Se_SelectServer->SelectGroup(0);
  Se_SelectServer->ConnectToRow(0);
  Back();
  ExpectClean();
  LogIn();
}

// The server answers the login and closes at once: the role list comes from a connection
// that is gone, and the prompt still leads back.
TEST_F(RoadAttackTest, ARoleListFromAClosedConnectionLetsThePlayerBack) {
  const peer::TPeerRule login = *rules.Find(std::string("\x3F\x04", 2));
  rules.On(63, 4, [login](std::string_view request, peer::TPeerConnection& c) {
    login(request, c);
    if (c.Number() == 1) c.Close();
  });
  Start(2);
  LogIn();
  ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
  Back();
  ExpectClean();
  EXPECT_FALSE(LoginWait.Active);
  LogIn();
}

// The server drops once the role is asked for, before its own player: the prompt, back,
// and the next log-in reaches the role list again.
TEST_F(RoadAttackTest, ADropAfterTheRoleWasEnteredLetsThePlayerBack) {
  CloseFirstOn(rules, 63, 2);
  Start(2);
  LogIn();
  EnterSlot(1);
  Back();
  ExpectClean();
  ToTheTown();
}

// The first connection drops after the own player and another player came, before 1/11:
// the game screen does not come over a dead connection, and the next log-in finds none of
// the first one's figures.
TEST_F(RoadAttackTest, ADropBeforeTheGameScreenLeavesNoFiguresForTheNextLogIn) {
  const peer::TPeerRule shown = *rules.Find(std::string("\x5C\x00", 2));
  rules.On(92, peer::kAnySub, [shown](std::string_view request, peer::TPeerConnection& c) {
    if (c.Number() > 1) return shown(request, c);
    peer::TPlayerSpec stranger;
    stranger.Id = kStrangerId;
    stranger.Scene = kTown;
    stranger.X = 700;
    stranger.Y = 600;
    stranger.Name = "x";
    c.Send(peer::JoinMessage(3, stranger));
    c.Close();
  });
  Start(2);
  LogIn();
  EnterSlot(1);
  ASSERT_TRUE(RunUntil([] { return g_HumManage->FigureCount == 1; }));
  ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
  EXPECT_EQ(FCtrl->InGame, 0);
  // Past the time the game screen would have come by itself, the prompt still stands.
  for (int i = 0; i < 250; ++i) Frame();
  EXPECT_TRUE(PromptShown());
  EXPECT_EQ(FCtrl->ClosingShown, 1);
  Back();
  ExpectClean();
  ToTheTown();
  EXPECT_EQ(g_HumManage->IndexOfId(kStrangerId), 0);
}

// The server drops while the new role is being made (its name checked, the role asked
// for, the new role list not yet come): back, and the next log-in makes the role.
TEST_F(RoadAttackTest, ADropWhileANewRoleIsMadeLetsThePlayerBack) {
  // The creation without its password pages.
  rules.On(63, 2,
           [enter = *rules.Find(std::string("\x3F\x02", 2))](std::string_view request,
                                                             peer::TPeerConnection& c) {
             enter(request, c);
             if (c.Vars.count("creating") != 0) c.Send(std::string("\x01\x03\x01", 3));
           });
  CloseFirstOn(rules, 9, 1);
  Start(2);
  const auto create = [this](const std::string& name) {
    EnterSlot(2);
    ASSERT_TRUE(RunUntil(
        [] { return Re_CreateCharacter->Visible && Re_CreateCharacter->SkipPassword == 1; }));
    ToTheLastCreationPage(name);
    Re_CreateCharacter->OkClick();
  };
  LogIn();
  create("first");
  Back();
  ExpectClean();
  EXPECT_FALSE(Re_CreateCharacter->Visible);
  LogIn();
  create("second");
  ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter->Visible; }));
  EXPECT_EQ(Se_SelectCharacter->Slot(2).Name, "second");
}

// The server crashes in the game: the connection is reset, not closed. The prompt offers
// the way back as for a closed connection, and the world takes no more clicks.
TEST_F(RoadAttackTest, AResetConnectionInTheGameLetsThePlayerBack) {
  rules.On(6, 1, [](std::string_view, peer::TPeerConnection& c) {
    if (c.Number() == 1) c.Reset();
  });
  Start(2);
  ToTheTown();
  LeaveByTheExit();
  ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
  EXPECT_EQ(DZ_WillCloseForm1->ReasonEditor->Text, std::string("無法與Server取得連繫"_b5));
  EXPECT_TRUE(DZ_WillCloseForm1->BackButton->Visible);
  EXPECT_TRUE(DZ_WillCloseForm1->LeaveButton->Visible);
  EXPECT_EQ(FCtrl->ClosingShown, 1);
  EXPECT_EQ(FCtrl->LoggedIn, 0);
  Back();
  ExpectClean();
  LogIn();
}

// In the town with the others walking, the player following the held mouse and the near
// figures picked, the server drops: back, and nothing of that game is left for the next.
TEST_F(RoadAttackTest, ADropWhileEveryoneWalksLeavesNothingBehind) {
  Start(2);
  ToTheTown();
  // The entry's fade ends before the world takes a press.
  ASSERT_TRUE(RunUntil([this] { return form->TransitionKind == 0; }));
  form->SelectNearHumans();
  ASSERT_FALSE(form->NearHumans.empty());
  for (const THuman* figure : form->NearHumans) {
    EXPECT_EQ(figure->NearMarkPicture, "Diamond");
    EXPECT_EQ(figure->NearMark, figure == form->NearHumans.front() ? 2 : 1);
  }
  input.MouseMove(0, 500, 300);
  input.MouseDown(kMouseLeft, ssLeft, 500, 300);
  ASSERT_TRUE(RunUntil([] { return HeldWalk != 0; }));
  peerNow += peer::kDemoLoopStepMs;
  for (int i = 0; i < 5; ++i) Frame();
  LeaveByTheExit();
  Back();
  input.MouseUp(kMouseLeft, 0, 500, 300);
  ExpectClean();
  ToTheTown();
}

// An event runs in the town (its dialogue waits for the server) when the server drops:
// the next log-in's player walks where clicked instead of pressing on the dead event.
TEST_F(RoadAttackTest, AnEventRunningAtTheDropIsOverForTheNextLogIn) {
  Start(2);
  ToTheTown();
  EventManage->EventBusy = 1;
  EventManage->InEvent = 1;
  EventManage->AwaitingReply = 1;
  LeaveByTheExit();
  Back();
  ExpectClean();
  ToTheTown();
  EXPECT_EQ(EventManage->EventBusy, 0);
  EXPECT_EQ(EventManage->InEvent, 0);
  EXPECT_EQ(EventManage->AwaitingReply, 0);
}

// The point-refill window the server opened holds an account and a password when the server
// drops: the next log-in finds neither, in the window or behind it, and the window stays shut.
TEST_F(RoadAttackTest, ARefillTypedAtTheDropIsForgottenForTheNextLogIn) {
  Start(2);
  ToTheTown();
  ASSERT_NE(PaidServices, nullptr);
  FConnect->RevMessage(21, std::string("\x01", 1));
  ASSERT_TRUE(RunUntil([] { return Re_IdAndPwForm && Re_IdAndPwForm->Visible; }));
  Re_IdAndPwForm->Fields[1]->SetText("DEMO01");
  Re_IdAndPwForm->Fields[2]->SetText("secret");
  PaidServices->RefillAccount = "DEMO01";
  PaidServices->RefillPassword = "secret";
  LeaveByTheExit();
  Back();
  ExpectClean();
  EXPECT_FALSE(PaidServices->RefillShown);
  EXPECT_EQ(PaidServices->RefillAccount, "");
  EXPECT_EQ(PaidServices->RefillPassword, "");
  EXPECT_EQ(Re_IdAndPwForm->Fields[1]->Text, "");
  EXPECT_EQ(Re_IdAndPwForm->Fields[2]->Text, "");
  ToTheTown();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(Re_IdAndPwForm->Visible);
  EXPECT_EQ(Re_IdAndPwForm->Fields[2]->Text, "");
}

// A top-up the server demanded is up, a card number typed, when the server drops: the reset
// hides it as it hides every window, and it does not come back by itself in the next game.
TEST_F(RoadAttackTest, ATopUpDemandedAtTheDropDoesNotComeBackByItself) {
  Start(2);
  ToTheTown();
  FConnect->RevMessage(35, std::string("\x06", 1));
  ASSERT_TRUE(RunUntil([] { return ReFillForm && ReFillForm->Visible; }));
  ReFillForm->Fields[0]->SetText("AB12");
  PaidServices->CardNumber = "AB12";
  LeaveByTheExit();
  Back();
  ExpectClean();
  EXPECT_FALSE(ReFillForm->Visible);
  EXPECT_EQ(PaidServices->CardNumber, "");
  EXPECT_EQ(ReFillForm->Fields[0]->Text, "");
  ToTheTown();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(ReFillForm->Visible);
}

// The internet-cafe number is asked for, a number typed, when the server drops: the next game
// does not ask again unasked (its cancel would close that game's connection).
TEST_F(RoadAttackTest, ACafeNumberAskedAtTheDropIsNotAskedAgainUnasked) {
  Start(2);
  ToTheTown();
  FConnect->RevMessage(55, std::string("\x01", 1));
  ASSERT_TRUE(RunUntil([] { return CafeIDForm && CafeIDForm->Visible; }));
  CafeIDForm->Field->SetText("1234");
  PaidServices->CafeNumber = "1234";
  LeaveByTheExit();
  Back();
  ExpectClean();
  EXPECT_FALSE(PaidServices->CafeShown);
  EXPECT_EQ(PaidServices->CafeNumber, "");
  EXPECT_EQ(CafeIDForm->Field->Text, "");
  ToTheTown();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(CafeIDForm->Visible);
}

// The player's own tent stands when the server drops: the next game's new player has no tent
// up, so a tent of his opens and may be thrown away (the server reports a tent still standing).
TEST_F(RoadAttackTest, AnOwnTentAtTheDropIsNotTheNextPlayersTent) {
  Start(2);
  ToTheTown();
  std::string tent("\x01", 1);
  for (int shift = 0; shift < 32; shift += 8)
    tent += static_cast<char>(g_Player->Id >> shift & 0xFF);
  tent += std::string("\x39\x30", 2) + std::string(10, '\0');
  FConnect->RevMessage(65, tent);
  ASSERT_EQ(Re_CampManage().OwnTentItem, 12345);
  LeaveByTheExit();
  Back();
  ExpectClean();
  EXPECT_EQ(Re_CampManage().OwnTentItem, 0);
  EXPECT_EQ(Re_CampManage().OwnTentScene, 0);
  ToTheTown();
  EXPECT_EQ(ItemUseNeighbours.OpenTentItemId(), 0);
}

// The player levels for others on an expanded card when the server drops: the next session's
// new player has no contract and no expansions until the server reports them.
TEST_F(RoadAttackTest, AHireContractAtTheDropIsNotTheNextPlayersContract) {
  Start(2);
  ToTheTown();
  ASSERT_NE(InsteadEcisForm, nullptr);
  FConnect->RevMessage(23, std::string("\x68\x04\x02\x03", 4));
  std::string expansions("\x68\x16", 2);
  for (int shift = 0; shift < 32; shift += 8)
    expansions += static_cast<char>(g_Player->Id >> shift & 0xFF);
  expansions += std::string("\x02\x00", 2);
  FConnect->RevMessage(23, expansions);
  ASSERT_EQ(InsteadEcisForm->ContractState, 2);
  ASSERT_EQ(InsteadEcisForm->CardExpansions, 2);
  LeaveByTheExit();
  Back();
  ExpectClean();
  ToTheTown();
  EXPECT_EQ(InsteadEcisForm->ContractState, 0);
  EXPECT_EQ(InsteadEcisForm->CardExpansions, 0);
  EXPECT_EQ(InsteadEcisForm->Capacity, 0);
}

// The close question is open when the server drops; either answer ends cleanly: OK ends
// the program, Cancel leaves the closing prompt, whose back button leads on.
class RoadCloseQuestionTest : public RoadAttackTest,
                              public ::testing::WithParamInterface<platform::FormReply> {};

TEST_P(RoadCloseQuestionTest, AnsweredWhileTheServerDrops) {
  const platform::FormReply reply = GetParam();
  Start(2);
  ToTheTown();
  int asked = 0;
  platform::FormAnswerer previous =
      platform::SetFormAnswerer([&](platform::OrdinaryForm& question) {
        ++asked;
        LeaveByTheExit();
        EXPECT_TRUE(RunUntil([this] { return PromptShown(); }));
        return platform::ImmediateAnswerer(reply)(question);
      });
  form->Close();
  platform::SetFormAnswerer(std::move(previous));
  EXPECT_EQ(asked, 1);
  if (reply == platform::FormReply::kDefaultButton) {
    EXPECT_TRUE(form->Closed());
    return;
  }
  EXPECT_FALSE(form->Closed());
  Back();
  ExpectClean();
  LogIn();
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, RoadCloseQuestionTest,
                         ::testing::Values(platform::FormReply::kDefaultButton,
                                           platform::FormReply::kLastButton));

// Each of the closing prompt's own ways out of the program, pressed after the drop.
class RoadPromptButtonTest : public RoadAttackTest,
                             public ::testing::WithParamInterface<void (TDZ_WillCloseForm1::*)()> {
};

TEST_P(RoadPromptButtonTest, EndsTheProgram) {
  Start(1);
  ToTheTown();
  LeaveByTheExit();
  ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
  (DZ_WillCloseForm1->*GetParam())();
  EXPECT_TRUE(RunUntil([this] { return form->Closed(); }));
}

INSTANTIATE_TEST_SUITE_P(LeaveEndUpdate, RoadPromptButtonTest,
                         ::testing::Values(&TDZ_WillCloseForm1::LeaveClick,
                                           &TDZ_WillCloseForm1::EndClick,
                                           &TDZ_WillCloseForm1::UpdateClick));

// Hostile answers once the role is entered, then the player clicks about the world; the
// client stays whole: a drop still shows the prompt, and back leaves nothing behind.
struct THostileCase {
  const char* Name;
  // Sent for the first 92 instead of the demo's scene (whose own player has come).
  std::function<void(peer::TPeerConnection&)> Send;
};

std::string WalkOf(int32_t id, uint16_t x, uint16_t y) {
  std::string m("\x06\x01", 2);
  for (int shift = 0; shift < 32; shift += 8) m += static_cast<char>(id >> shift & 0xFF);
  m += '\x03';
  for (uint16_t word : {x, y}) {
    m += static_cast<char>(word & 0xFF);
    m += static_cast<char>(word >> 8);
  }
  return m;
}

peer::TPlayerSpec Extreme(int32_t id, int n) {
  peer::TPlayerSpec p;
  p.Id = id;
  p.Scene = kTown;
  p.X = n % 2 != 0 ? 65535 : 0;
  p.Y = n % 3 != 0 ? 65535 : 0;
  p.BodyType = static_cast<uint8_t>(n * 40);
  p.FigurePic = 255;
  p.BodyLookNo = -1;
  p.SecondLookNo = INT32_MAX;
  for (int k = 0; k < 255; ++k) p.Items.push_back(static_cast<uint16_t>(k * 257));
  p.Name = std::string(255, 'A');
  p.Nickname = std::string(255, '\xA4');
  return p;
}

const THostileCase kHostileCases[] = {
    {"FiguresWithExtremeIdsPlacesAndLooks",
     [](peer::TPeerConnection& c) {
       c.Send(std::string("\x05\x04", 2));
       const int32_t ids[] = {0, -1, INT32_MAX, INT32_MIN, peer::kDemoOwnId, 5, 4500001};
       for (int n = 0; n < static_cast<int>(std::size(ids)); ++n)
         c.Send(peer::JoinMessage(n % 2 != 0 ? 3 : 4, Extreme(ids[n], n)));
       c.Send(std::string("\x01\x0B", 2));
       for (int32_t id : ids) c.Send(WalkOf(id, 65535, 65535));
     }},
    {"MoreFiguresThanTheSceneHolds",
     [](peer::TPeerConnection& c) {
       c.Send(std::string("\x05\x04", 2));
       c.Send(std::string("\x01\x0B", 2));
       for (int n = 0; n < kSceneHumans + 100; ++n) {
         peer::TPlayerSpec p;
         p.Id = 100000 + n;
         p.Scene = kTown;
         p.X = static_cast<uint16_t>(600 + n % 40 * 10);
         p.Y = static_cast<uint16_t>(500 + n / 40 * 5);
         p.BodyType = static_cast<uint8_t>(n % 4 + 1);
         c.Send(peer::JoinMessage(n < 20 ? 3 : 4, p));
       }
     }},
    {"WalksOfUnknownFiguresAndRepeatedServerAnswers",
     [](peer::TPeerConnection& c) {
       c.Send(std::string("\x05\x04", 2));
       c.Send(std::string("\x01\x0B", 2));
       for (int32_t id : {1, 600100, -7}) c.Send(WalkOf(id, 900, 700));
       c.Send(HexBytes("06 02 01"));
       for (int n = 0; n < 3; ++n) c.Send(HexBytes("01 09 65 00 01 41 42"));
     }},
    {"ThePlayerWarpedAndPlacedOffTheMap",
     [](peer::TPeerConnection& c) {
       c.Send(std::string("\x05\x04", 2));
       c.Send(std::string("\x01\x0B", 2));
       c.Send(peer::WarpMessage(peer::kDemoOwnId, kTown, 65535, 65535, 0));
       c.Send(HexBytes("06 03 21 A1 07 00 FF FF 00 00"));
       c.Send(WalkOf(peer::DemoOtherId(0), 0, 65535));
     }},
    {"ASceneChangeToMissingMapsAndAWarpOffTheMap",
     [](peer::TPeerConnection& c) {
       c.Send(std::string("\x05\x04", 2));
       c.Send(std::string("\x01\x0B", 2));
       c.Send(peer::SceneChangeMessage(peer::kDemoOwnId, 999, 65535, 65535, 65535, 255));
       c.Send(std::string("\x05\x04", 2));
       c.Send(peer::SceneChangeMessage(peer::kDemoOwnId, 0, 1, 1, 0, 0));
       c.Send(std::string("\x05\x04", 2));
       c.Send(peer::WarpMessage(peer::kDemoOwnId, 65535, 65535, 65535, 255));
     }},
};

class RoadHostileServerTest : public RoadAttackTest,
                              public ::testing::WithParamInterface<THostileCase> {};

TEST_P(RoadHostileServerTest, LeavesTheClientWhole) {
  const THostileCase& hostile = GetParam();
  rules.On(92, peer::kAnySub, [send = hostile.Send](std::string_view, peer::TPeerConnection& c) {
    if (c.Vars["scene"] != "own") return;
    c.Vars["scene"] = "hostile";
    send(c);
  });
  // The town's map is there to walk on.
  ASSERT_TRUE(mapwriters::WriteSampleMaps(folder.path()));
  // A flood takes the client a while to read.
  game.SetStepTimeout(0);
  Start(1);
  LogIn();
  EnterSlot(1);
  ASSERT_TRUE(RunUntil([] { return FCtrl->InGame == 1; }));
  for (int i = 0; i < 60; ++i) {
    const int32_t x = 20 + i * 13;
    const int32_t y = 20 + i * 9;
    input.MouseMove(0, x, y);
    input.MouseDown(kMouseLeft, ssLeft, x, y);
    input.Click();
    Frame();
    input.MouseUp(kMouseLeft, 0, x, y);
    Frame();
  }
  form->SelectNearHumans();
  for (int i = 0; i < 100; ++i) Frame();
  LeaveByTheExit();
  game.Stop();
  Back();
  ExpectClean();
}

INSTANTIATE_TEST_SUITE_P(Answers, RoadHostileServerTest, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<THostileCase>& info) {
                           return std::string(info.param.Name);
                         });

// Before any own player the server says the scene is shown and the game begins.
TEST_F(RoadAttackTest, TheGameScreenBeforeAnyOwnPlayer) {
  rules.On(63, 2, [](std::string_view, peer::TPeerConnection& c) {
    c.Send(std::string("\x05\x04", 2));
    c.Send(std::string("\x01\x0B", 2));
    c.Send(WalkOf(peer::kDemoOwnId, 65535, 65535));
  });
  Start(1);
  LogIn();
  EnterSlot(1);
  ASSERT_TRUE(RunUntil([] { return FCtrl->InGame == 1; }));
  for (int i = 0; i < 30; ++i) {
    input.MouseDown(kMouseLeft, ssLeft, 100 + i * 20, 100 + i * 15);
    Frame();
    input.MouseUp(kMouseLeft, 0, 100 + i * 20, 100 + i * 15);
    Frame();
  }
  game.Stop();
  Back();
  ExpectClean();
}

// The town's events name NPCs the table lacks, the same NPC many times and NPCs whose
// table rows hold extreme looks, heights, kinds and elements, drawn from an NPC-look set
// whose rows have no frames, one frame or more frames counted than stored, and rows the
// count file cuts off. The town is entered twice over a drop; nothing reads out of bounds.
TEST_F(RoadAttackTest, HostileNpcLooksInTheTown) {
  ASSERT_TRUE(mapwriters::WriteSampleMaps(folder.path()));
  const auto npc = [](uint16_t id, uint16_t picture) {
    TNpcRecord r;
    r.Id = id;
    r.Name = "n" + std::to_string(id);
    r.PictureNumber = picture;
    r.Kind = 3;
    return r;
  };
  std::vector<TNpcRecord> table;
  TNpcRecord extreme = npc(20001, 65535);
  extreme.LookNumbers = {0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 1999999999};
  extreme.TallFlag = 1;
  extreme.HeadKind = 1;
  extreme.Element = 255;
  extreme.Kind = 255;
  extreme.DirectionScheme = 6;
  extreme.KindWord = 65535;
  extreme.WeaponLook = 65535;
  extreme.ShadowKind = 1;
  extreme.Name = std::string(10, '\xA4');
  table.push_back(extreme);
  table.push_back(npc(20002, 1000));      // a row without frames
  TNpcRecord counted = npc(20003, 1002);  // counts of 255 over two stored frames
  counted.TallFlag = 255;
  counted.HeadKind = 255;
  table.push_back(counted);
  TNpcRecord single = npc(20004, 1004);
  single.DirectionScheme = 3;
  table.push_back(single);
  TNpcRecord empty = npc(20005, 1007);  // counted frames, a part with none
  empty.Kind = 10;
  table.push_back(empty);
  table.push_back(npc(20006, 999));
  table.push_back(npc(20007, 1999));
  TNpcRecord cut = npc(20008, 1008);  // the count file ends inside its row
  cut.Kind = 6;
  table.push_back(cut);
  TNpcRecord pet = npc(20009, 1001);
  pet.Kind = 9;
  pet.Element = 200;
  pet.DirectionScheme = 5;
  table.push_back(pet);
  folder.Write("Data/Npc.Dat", datwriters::MakeNpcDat(table));

  std::vector<spritewriters::SpritePicture> rows = spritewriters::SampleSets()[0].Rows;
  rows.resize(9);
  for (spritewriters::SpritePicture& row : rows) row.Palette = spritewriters::SamplePalette();
  // Row 4 keeps one frame, of the standing pose facing down.
  for (size_t code = 0; code < rows[4].Codes.size(); ++code) {
    if (code != 12) rows[4].Codes[code].clear();
    rows[4].Codes[code].resize(std::min<size_t>(rows[4].Codes[code].size(), 1));
  }
  std::string counts = spritewriters::MakeJxa(rows);
  const auto row = [&counts](size_t n) {
    return counts.data() + Trole_show::kHeaderBytes + n * Trole_show::kRowBytes;
  };
  for (int code = 0; code <= Trole_show::kFrameCodes; ++code) row(2)[code] = '\xFF';
  for (int code = 0; code < Trole_show::kFrameCodes; ++code) row(7)[code] = '\xC8';
  row(7)[Trole_show::kFrameCodes] = '\x4E';
  counts.resize(counts.size() - Trole_show::kRowBytes / 2);
  folder.Write("jma/001.jma", spritewriters::MakeJma(rows));
  folder.Write("jma/001.jxa", counts);

  TRE_Scene town = eventwriters::NewScene();
  const uint16_t ids[] = {20001, 20002, 20003, 20004, 20005, 20006,
                          20007, 20008, 20009, 65535, 0,     20003};
  for (int n = 0; n < TEventManage::kMaxRoles; ++n) {
    const uint8_t moves[] = {1, 2, 3, 4, 5, 0, 255};
    TRe_Npc& role = eventwriters::AddNpc(town, ids[n % std::size(ids)], moves[n % std::size(moves)],
                                         mapwriters::kSampleTownEntryX - 300 + n % 10 * 60,
                                         mapwriters::kSampleTownEntryY - 250 + n / 10 * 50);
    role.Facing = n % 7 == 0 ? 255 : static_cast<uint8_t>(n % 9);
    if (n % 5 == 0) role.Flags = 4;  // hidden on entry
    if (n % 6 == 0) role.ClickHalfWidth = role.ClickHalfHeight = 40;
    role.Speed = static_cast<uint8_t>(n % 12);
    role.Points[++role.PointCount] = TRe_NpcPoint{role.X + 40, role.Y, 100};
    role.Points[++role.PointCount] = TRe_NpcPoint{role.X, role.Y + 40, 0};
  }
  folder.Write("Data/Eve.Emg",
               eventwriters::MakeEveArchive({{kTown, eventwriters::MakeSceneFile(town), {}, {}}}));

  Start(2);
  ToTheTown();
  ASSERT_EQ(EventManage->RoleCount, TEventManage::kMaxRoles);
  // The table's NPCs take their rows; the absent ones stand without any.
  int looked = 0, bare = 0;
  for (int i = 1; i <= g_MapNpcs.Count; ++i) {
    const TMapNpc* figure = MapNpc(i);
    ASSERT_NE(figure, nullptr);
    (figure->NpcIndex != 0 ? looked : bare)++;
  }
  EXPECT_GT(looked, 60);
  EXPECT_GT(bare, 10);
  for (int i = 0; i < 40; ++i) {
    const int32_t x = 100 + i * 15;
    const int32_t y = 80 + i * 11;
    input.MouseMove(0, x, y);
    input.MouseDown(kMouseLeft, ssLeft, x, y);
    input.Click();
    Frame(120);
    input.MouseUp(kMouseLeft, 0, x, y);
    Frame(120);
  }
  form->SelectNearHumans();
  for (int i = 0; i < 50; ++i) Frame(250);
  LeaveByTheExit();
  Back();
  ExpectClean();
  ToTheTown();
  for (int i = 0; i < 20; ++i) Frame(250);
}

// The chosen role speaks before it is entered (the entry waits for its voice) and the
// server drops meanwhile: the prompt leads back, the entry never goes out over the dead
// connection, and the next log-in enters the role.
TEST_F(RoadAttackTest, ADropWhileTheChosenRoleSpeaksLetsThePlayerBack) {
  for (int model = 0; model < 100; ++model) {
    for (const char* tail : {"_nm01", "_nm02", "_nm03"}) {
      folder.Write(
          "voice/10" + std::string(model < 10 ? "0" : "") + std::to_string(model) + tail + ".ogg",
          "x");
    }
  }
  const peer::TPeerRule login = *rules.Find(std::string("\x3F\x04", 2));
  rules.On(63, 4, [login](std::string_view request, peer::TPeerConnection& c) {
    login(request, c);
    if (c.Number() == 1) c.Every(1000, [](peer::TPeerConnection& open) { open.Close(); });
  });
  int entries = 0;
  const peer::TPeerRule enter = *rules.Find(std::string("\x3F\x02", 2));
  rules.On(63, 2, [enter, &entries](std::string_view request, peer::TPeerConnection& c) {
    ++entries;
    enter(request, c);
  });
  Start(2);
  LogIn();
  TSe_Button* button = Se_SelectCharacter->LoginButton(1);
  Se_SelectCharacter->ButtonClick(button->Tag);
  ASSERT_EQ(form->PendingSwitch, 3);
  peerNow += 1000;
  for (int i = 0; i < 3000 && !PromptShown(); ++i) Frame(0);
  ASSERT_TRUE(PromptShown());
  EXPECT_EQ(form->PendingSwitch, 3);
  // The voice ends with the prompt up.
  for (int i = 0; i < 150; ++i) Frame();
  EXPECT_TRUE(PromptShown());
  EXPECT_EQ(FCtrl->EnterTime, 0.0);
  Back();
  ExpectClean();
  EXPECT_EQ(form->PendingSwitch, 0);
  ToTheTown();
  EXPECT_EQ(entries, 1);
}

// The server tells the player to go (a notice with the way back, the connection still
// open) while the new role's passwords are typed: back leaves no typed password behind.
TEST_F(RoadAttackTest, ANoticeToGoOverTheCreationPasswordsWipesThem) {
  const peer::TPeerRule login = *rules.Find(std::string("\x3F\x04", 2));
  rules.On(63, 4, [login](std::string_view request, peer::TPeerConnection& c) {
    login(request, c);
    c.Every(1000, [](peer::TPeerConnection& open) {
      if (open.Vars.count("told") != 0) return;
      open.Vars["told"] = "1";
      open.Send(std::string("\x00\x02", 2));
    });
  });
  Start(1);
  LogIn();
  EnterSlot(2);
  ASSERT_TRUE(RunUntil([] { return Re_CreateCharacter->Visible; }));
  ASSERT_EQ(Re_CreateCharacter->SkipPassword, 0);
  ToTheLastCreationPage("named");
  Re_CreateCharacter->NextClick();
  ASSERT_TRUE(Re_InputPwAndDarkPw->Visible);
  for (int n = 1; n <= 4; ++n)
    Re_InputPwAndDarkPw->Editor(n)->SetText("secret" + std::to_string(n));
  peerNow += 1000;
  Back();
  ExpectClean();
  EXPECT_FALSE(Re_InputPwAndDarkPw->Visible);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Re_InputPwAndDarkPw->Editor(n)->Text, "") << n;
}

// The server drops while the player types new passwords into the password change and the
// account's name form: back leaves none of them behind.
TEST_F(RoadAttackTest, ADropWhilePasswordsAreChangedWipesThem) {
  Start(2);
  ToTheTown();
  Se_ChangePassWordForm->Show();
  SetAccountForm->Show();
  for (TSe_Editor* field : Se_ChangePassWordForm->Fields) field->SetText("secret");
  for (TSe_Editor* field : SetAccountForm->Fields) {
    if (field) field->SetText("secret");
  }
  LeaveByTheExit();
  Back();
  ExpectClean();
  for (const TSe_Editor* field : Se_ChangePassWordForm->Fields) EXPECT_EQ(field->Text, "");
  for (const TSe_Editor* field : SetAccountForm->Fields) {
    if (field) {
      EXPECT_EQ(field->Text, "");
    }
  }
}

// Esc closes the top window; after a drop that is the closing prompt, the one way back. It
// stays, before the game screen and in it, and back still leads to the server list.
TEST_F(RoadAttackTest, EscLeavesTheClosingPromptAfterADrop) {
  CloseFirstOn(rules, 63, 2);
  Start(3);
  const auto escape = [this] {
    uint16_t key = vk::Escape;
    form->FormKeyDown(key, 0);
    Frame();
  };
  LogIn();
  EnterSlot(1);
  ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
  escape();
  EXPECT_TRUE(PromptShown());
  Back();
  ExpectClean();
  ToTheTown();
  LeaveByTheExit();
  ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
  escape();
  EXPECT_TRUE(PromptShown());
  Back();
  ExpectClean();
}

// "上一頁" pressed twice before the next frame (a double click): the client goes back once,
// to the server list, and the prompt does not come back over it.
TEST_F(RoadAttackTest, BackPressedTwiceGoesBackOnce) {
  Start(2);
  ToTheTown();
  LeaveByTheExit();
  ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
  ASSERT_TRUE(RunUntil([this] { return form->TransitionKind == 0; }));
  // The folder has no button pictures: the prompt and its button take clicks by rectangle.
  DZ_WillCloseForm1->PixelHit = false;
  DZ_WillCloseForm1->BackButton->PixelHit = false;
  const TPoint at = DZ_WillCloseForm1->BackButton->GetScreenPos();
  const int32_t x = at.X + 20, y = at.Y + 10;
  input.MouseMove(0, x, y);
  Frame();
  ASSERT_EQ(UIHandler->InputDevice.FStopObject, DZ_WillCloseForm1->BackButton);
  for (int press = 0; press < 2; ++press) {
    input.MouseDown(kMouseLeft, ssLeft, x, y);
    input.MouseUp(kMouseLeft, 0, x, y);
  }
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(PromptShown());
  ExpectClean();
  LogIn();
}

// A question up in the dialogue box when the connection drops: the reset hides the box
// through its own Hide, so the dialogue mode and the box's hold end with it and the server
// list takes the next click; the question's answer never runs.
TEST_F(RoadAttackTest, AQuestionUpAtADropLeavesTheServerListClickable) {
  Start(2);
  ToTheTown();
  bool answered = false;
  Se_TalkMsgFormPlus->ShowQuestion(
      "確定?"_b5, true, false, [&answered] { answered = true; }, [&answered] { answered = true; });
  Frame();
  ASSERT_TRUE(UIHandler->ModalMode);
  ASSERT_EQ(UIHandler->ModalPanel, Se_TalkMsgFormPlus);
  LeaveByTheExit();
  Back();
  ExpectClean();
  EXPECT_FALSE(Se_TalkMsgFormPlus->Visible);
  EXPECT_FALSE(UIHandler->ModalMode);
  EXPECT_EQ(UIHandler->ModalPanel, nullptr);
  // The group row under the mouse takes the click.
  input.MouseMove(0, 300, 215);
  Frame();
  input.MouseDown(kMouseLeft, ssLeft, 300, 215);
  input.Click();
  input.MouseUp(kMouseLeft, 0, 300, 215);
  Frame();
  EXPECT_EQ(Se_SelectServer->ShownGroup, 1);
  EXPECT_FALSE(answered);
}

// The map's developer views come with its test-view flag to a developer's character (account
// kind 2) only: the walk grid's red frames over the town. The demo's ordinary character
// sees none with the flag set, nor does the developer without it.
TEST_F(RoadAttackTest, OnlyADeveloperSeesTheMapsTestViews) {
  ASSERT_TRUE(mapwriters::WriteSampleMaps(folder.path()));
  constexpr int32_t kDeveloper = 5;
  rules.On(63, 2, [](std::string_view, peer::TPeerConnection& c) {
    peer::EnterWorld(c, peer::DemoRoleName(), c.Number() == 1 ? kDeveloper : peer::kDemoOwnId);
  });
  Start(2);
  const auto* display = dynamic_cast<platform::HeadlessDisplay*>(form->Display());
  ASSERT_TRUE(display);
  // Pure red pixels of the shown frame.
  const auto red = [display] {
    int count = 0;
    for (const uint16_t p : display->LastFrame()) count += p == 0xF800 ? 1 : 0;
    return count;
  };
  ToTheTown();
  ASSERT_EQ(g_Player->Id, kDeveloper);
  ASSERT_TRUE(Map);
  Frame();
  const int plain = red();
  Map->TestView = 1;
  Frame();
  EXPECT_GT(red(), plain + 1000) << "the walk grid over the town";
  Map->TestView = 0;
  Frame();
  EXPECT_EQ(red(), plain);

  LeaveByTheExit();
  Back();
  ToTheTown();
  ASSERT_EQ(g_Player->Id, peer::kDemoOwnId);
  Map->TestView = 1;
  Frame();
  EXPECT_EQ(red(), plain);
}

}  // namespace

}  // namespace road_attack_test
