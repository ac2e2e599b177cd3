// Walk requests 6/1 and 6/2 and server messages 6/1 to 6/3, through the connection.
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/PlayerInput.h"
#include "characters/WalkMessages.h"
#include "characters/path_fixture.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "platform/display.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "ui/Se_HInput.h"

namespace walk_messages_test {

namespace {

using testing_support::HexBytes;
using testing_support::PathTest;

// Sends walk and stop reports through a real connection into a list, and feeds server walk
// messages back through the same connection. The fixture publishes the connection, the control
// object, the player and the figure manager as globals, since the walking code reaches them that
// way, and takes them down again afterwards. A walk starts from a message, a mouse click or a key
// step, becomes a path of cell points, and is then followed by repeated frame steps on a fake
// clock. The later tests run such walks to their end round walls and at the map's edges.
class WalkMessagesTest : public PathTest {
 protected:
  WalkMessagesTest() {
    InstallWalkMessages(connect_);
    connect_.SetSendSink([this](std::string m) { sent.push_back(std::move(m)); });
    FConnect = &connect_;
    SessionOpen = true;
    FCtrl = &ctrl_;
    ctrl_.RemoteAddress = "203.0.113.5";
    ctrl_.LocalAddress = "192.168.1.2";
    player_ = std::make_unique<TPlayer>();
    g_Player = player_.get();
    CreateHumManage();
  }
  ~WalkMessagesTest() override {
    // The figures go before their manager, and the globals are cleared in this body while the
    // members they point to still exist.
    for (auto& slot : g_Humans) slot.reset();
    FreeHumManage();
    g_Player = nullptr;
    FConnect = nullptr;
    FCtrl = nullptr;
    SessionOpen = false;
  }

  // A scene figure in `slot` with `id`, standing on cell (x, y).
  TPlayers& SceneFigure(int slot, int32_t id, int32_t x, int32_t y) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = id;
    // A cell is 20 units wide and a figure stands at its centre, so cell 100 is at 20 x 100 + 10 =
    // 2010. Target and position are equal, which makes the figure a standing one.
    figure->PosX = figure->TargetX = 20 * x + 10;
    figure->PosY = figure->TargetY = 20 * y + 10;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
    // The figure is put into the array directly, so the manager has to be told to work out its
    // highest used slot again.
    g_HumManage->UpdateTop();
    return *g_Humans[static_cast<size_t>(slot)];
  }
  // Message number 6 is passed separately; the hex text starts with the second number, for example
  // 01 for a walk.
  TDispatch Receive(const std::string& hex) { return connect_.RevMessage(6, HexBytes(hex)); }

  TFConnect connect_;
  TFCtrl ctrl_;
  std::unique_ptr<TPlayer> player_;
  std::vector<std::string> sent;
};

TEST_F(WalkMessagesTest, TheWalkRequestsGoldenBytes) {
  player_->PrevFrame = 4;
  player_->TargetX = 410;
  player_->TargetY = 305;
  player_->Id = 1001;
  player_->Level = 5;
  clock.fake.ScriptRandom({7});
  connect_.SedMessage(6, 1, 0);
  ASSERT_EQ(sent.size(), 1u);
  // Numbers go low byte first: 9A01 is 410 and 3101 is 305. The third byte is the direction 4, and
  // the last is the random marker 7.
  EXPECT_EQ(sent[0], HexBytes("06 01 04 9A01 3101 05 07"));
  EXPECT_EQ(clock.draws, (std::vector<std::pair<uint32_t, uint32_t>>{{220, 7}}));
  // The target is remembered when it is sent, and this is what suppresses the repeated request
  // below.
  EXPECT_EQ(player_->LastSentX, 410);
  EXPECT_EQ(player_->LastSentY, 305);
  // The same target again sends nothing; a new one does.
  connect_.SedMessage(6, 1, 0);
  EXPECT_EQ(sent.size(), 1u);
  player_->TargetX = 411;
  connect_.SedMessage(6, 1, 0);
  EXPECT_EQ(sent.size(), 2u);
  // Nothing while the walk reports are off.
  player_->WalkReportOff = 1;
  player_->TargetX = 500;
  connect_.SedMessage(6, 1, 0);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(WalkMessagesTest, TheMarkerRangeFollowsTheAddresses) {
  // Every round needs a new target, since a repeated one sends nothing and sent.back() would show
  // an old message.
  for (int k = 0; k < 300; ++k) {
    player_->TargetX = k + 1;
    connect_.SedMessage(6, 1, 0);
    EXPECT_LT(static_cast<uint8_t>(sent.back()[8]), 220);
  }
  ctrl_.LocalAddress = ctrl_.RemoteAddress;
  for (int k = 0; k < 300; ++k) {
    // Starting at 1000 keeps clear of the last target of the first loop, which was 300.
    player_->TargetX = k + 1000;
    connect_.SedMessage(6, 1, 0);
    // With equal addresses the marker is 200 plus a draw from 0 to 55, so it ends at 255 and still
    // fits in its byte. With different addresses it is a draw from 0 to 219.
    EXPECT_GE(static_cast<uint8_t>(sent.back()[8]), 200);
  }
  EXPECT_EQ(clock.draws.back().first, 56u);
}

TEST_F(WalkMessagesTest, AServerStopHaltsAWalkingPlayerAndReportsIt) {
  player_->PosX = 300;
  player_->PosY = 200;
  player_->TargetX = 700;
  player_->TargetY = 200;
  // The last target sent differs from the stopping point; the stop report has to go out for the
  // point where the player now stands.
  player_->LastSentX = 700;
  player_->LastSentY = 200;
  player_->PathCount = 3;
  player_->PathIndex = 2;
  player_->Arrived = 0;
  player_->Frame = 6;
  player_->Id = 14;
  player_->Level = 3;
  clock.fake.ScriptRandom({9});
  EXPECT_EQ(Receive("02 01"), TDispatch::kHandled);
  EXPECT_EQ(player_->WalkLock, 1);
  EXPECT_EQ(player_->PathCount, 0);
  EXPECT_EQ(player_->PathIndex, 0);
  // The target falls back to the current position, otherwise the player would still have somewhere
  // to go.
  EXPECT_EQ(player_->TargetX, 300);
  ASSERT_EQ(sent.size(), 1u);
  // 2C01 and C800 are the stopping point (300, 200), not the abandoned target (700, 200); the
  // third byte is the walking direction 6.
  EXPECT_EQ(sent[0], HexBytes("06 02 06 2C01 C800 04 09"));
  // A standing player only takes the lock.
  EXPECT_EQ(Receive("02 00"), TDispatch::kHandled);
  EXPECT_EQ(player_->WalkLock, 0);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(WalkMessagesTest, HoldingStillStopsAWalkAndReportsIt) {
  player_->PosX = 300;
  player_->PosY = 200;
  player_->TargetX = 700;
  player_->TargetY = 200;
  player_->PathCount = 3;
  player_->Arrived = 0;
  player_->SetHoldStill(1);
  // Holding still ends the walk in the same way as a server stop, but through its own flag, so
  // releasing one does not release the other.
  EXPECT_EQ(player_->HoldStill, 1);
  EXPECT_EQ(player_->TargetX, 300);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(static_cast<uint8_t>(sent[0][1]), 2) << "6/2";
  EXPECT_EQ(player_->WalkLock, 0) << "the server's lock is its own";
  // Clearing it, or holding a standing player, reports nothing.
  player_->SetHoldStill(0);
  player_->Arrived = 1;
  player_->SetHoldStill(1);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(WalkMessagesTest, AServerWalkMovesTheSceneFigureOfThatIdOnly) {
  TPlayers& figure = SceneFigure(3, 77, 100, 100);
  // Puts the view around the figure, at screen point (410, 310). A target too far from the view
  // would be placed at once instead of walked to.
  Map->ViewX = 20 * 100 - 400;
  Map->ViewY = 20 * 100 - 300;
  // id 77, direction 2, to (2210, 2010): a clear line of two points.
  EXPECT_EQ(Receive("01 4D000000 02 A208 DA07"), TDispatch::kHandled);
  // Frames from 8 up are standing ones: 8 plus direction 2 is the frame to show when the walk
  // ends.
  EXPECT_EQ(figure.PrevFrame, 10);
  EXPECT_EQ(figure.Arrived, 0);
  EXPECT_EQ(figure.GoalCellX, 110);
  EXPECT_EQ(figure.GoalCellY, 100);
  EXPECT_EQ(figure.PathCount, 2);
  // Path points count from 1, so with two points the goal is entry 2 and entry 1 is the start.
  EXPECT_EQ(figure.PathPoints[2], PointOf(110, 100));
  // An id that is only a slot number finds nothing.
  EXPECT_EQ(Receive("01 03000000 02 A208 DA07"), TDispatch::kHandled);
  TPlayers& other = SceneFigure(5, 3, 100, 100);
  EXPECT_EQ(other.PathCount, 0);
  // A cut message changes nothing.
  figure.PathCount = 0;
  // Without the last two bytes the target's Y is missing, and the message is refused before the
  // figure is touched.
  EXPECT_EQ(Receive("01 4D000000 02 A208"), TDispatch::kShort);
  EXPECT_EQ(figure.PathCount, 0);
}

TEST_F(WalkMessagesTest, AWalkOfAMemberWhileThePlayerLeadsMovesNothing) {
  TPlayers& member = SceneFigure(2, 88, 100, 100);
  Map->ViewX = 20 * 100 - 400;
  Map->ViewY = 20 * 100 - 300;
  // The member's id 88 is 0x58 in the messages. While the player leads, members are moved on this
  // side, so both the walk and the placement are taken but ignored.
  player_->TeamRole = 1;
  player_->TeamCount = 1;
  player_->TeamMembers[1].Id = 88;
  EXPECT_EQ(Receive("01 58000000 02 A208 DA07"), TDispatch::kHandled);
  EXPECT_EQ(Receive("03 58000000 A208 DA07"), TDispatch::kHandled);
  EXPECT_EQ(member.PathCount, 0);
  EXPECT_EQ(member.Arrived, 1);
  // An ignored placement must not fall through to the player either, as one with an unknown id
  // would.
  EXPECT_EQ(player_->PosX, 0);
}

TEST_F(WalkMessagesTest, APlacementForAnIdNotInTheScenePlacesThePlayer) {
  player_->PathCount = 4;
  player_->PathIndex = 2;
  player_->Frame = 8 + 6;  // standing, facing right
  // The id 01020304 belongs to no figure, so the point (300, 200) goes to the own player.
  // Position, target and screen point are set together and the path is emptied, so nothing pulls
  // the player away again.
  EXPECT_EQ(Receive("03 01020304 2C01 C800"), TDispatch::kHandled);
  EXPECT_EQ(player_->Frame, 8 + 6);
  EXPECT_EQ(player_->PathCount, 0);
  EXPECT_EQ(player_->PathIndex, 0);
  EXPECT_EQ(TPoint(player_->PosX, player_->PosY), TPoint(300, 200));
  EXPECT_EQ(TPoint(player_->TargetX, player_->TargetY), TPoint(300, 200));
  EXPECT_EQ(TPoint(player_->ScreenX, player_->ScreenY), TPoint(300 - Map->ViewX, 200 - Map->ViewY));
  // A figure of the scene walks there instead and keeps its end frame.
  TPlayers& figure = SceneFigure(4, 66, 10, 10);
  figure.PrevFrame = 12;
  Map->ViewX = 0;
  Map->ViewY = 0;
  // 0x42 is 66, the id of the figure just made. It stands near the target and therefore walks, and
  // the own player stays where the earlier message put it.
  EXPECT_EQ(Receive("03 42000000 2C01 C800"), TDispatch::kHandled);
  EXPECT_EQ(figure.PrevFrame, 12);
  EXPECT_EQ(figure.PathCount, 2);
  EXPECT_EQ(TPoint(player_->PosX, player_->PosY), TPoint(300, 200));
  // Placed while walking up-left: the walk ends where it was placed, still facing up-left.
  player_->Frame = 1;
  player_->Arrived = 0;
  EXPECT_EQ(Receive("03 01020304 4001 C800"), TDispatch::kHandled);
  // The placement leaves the walking frame as it is; the next update finds the player on its
  // target, marks it arrived and turns frame 1 into the standing frame 8 + 1 = 9.
  player_->Update();
  EXPECT_EQ(TPoint(player_->PosX, player_->PosY), TPoint(320, 200));
  EXPECT_EQ(player_->Arrived, 1);
  EXPECT_EQ(player_->Frame, 8 + 1);
}

TEST_F(WalkMessagesTest, AFarServerWalkPlacesTheFigureAndItsPetsAtOnce) {
  TPlayers& figure = SceneFigure(6, 55, 10, 10);
  figure.Pets[1]->PosX = 1;
  // (1200, 200) lies a screen width from the view centre (400, 300).
  EXPECT_EQ(Receive("01 37000000 00 B004 C800"), TDispatch::kHandled);
  EXPECT_EQ(TPoint(figure.PosX, figure.PosY), TPoint(1200, 200));
  EXPECT_EQ(figure.PathCount, 0);
  EXPECT_EQ(TPoint(figure.Pets[1]->PosX, figure.Pets[1]->PosY), TPoint(1200, 200));
  // The pet's path points move along with its position, so it has no old path left to follow.
  EXPECT_EQ(figure.Pets[1]->PathPoints[2], TPoint(1200, 200));
}

TEST_F(WalkMessagesTest, TwoClicksOnOneTargetSendOneWalk) {
  auto input = std::make_unique<TSe_HInputDevice>();
  testing_support::ScopedGlobal useInput(InputDevice, input.get());
  player_->PosX = player_->TargetX = 210;
  player_->PosY = player_->TargetY = 210;
  InputDevice->MouseX = 500;
  InputDevice->MouseY = 300;
  player_->WalkToMouse();
  // Lets the second click count as one made while standing; it is held back because its target
  // equals the last one sent, not because a walk is under way.
  player_->Arrived = 1;
  player_->WalkToMouse();
  useInput.Restore();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 2), HexBytes("06 01"));
  EXPECT_EQ(player_->TargetX, PointOf(25, 15).X);
}

// The server's hold of a couple's pose (45/14) ends with the player's own click-to-move walk,
// which tells the server; the walk goes out all the same.
TEST_F(WalkMessagesTest, AClickToMoveWalkEndsTheHoldOfACouplesPose) {
  auto input = std::make_unique<TSe_HInputDevice>();
  testing_support::ScopedGlobal useInput(InputDevice, input.get());
  std::vector<int> asked;
  // Replaces the builder of 45/8 with one that notes the request and returns false, so no such
  // message goes out and the list holds only the walk.
  connect_.RegisterBuilder(45, 8, [&asked](TMessageWriter&, uint8_t, int32_t) {
    asked.push_back(8);
    return false;
  });
  player_->PosX = player_->TargetX = 210;
  player_->PosY = player_->TargetY = 210;
  player_->CoupleState = 1;
  InputDevice->MouseX = 500;
  InputDevice->MouseY = 300;
  player_->WalkToMouse();
  useInput.Restore();
  EXPECT_EQ(player_->CoupleState, 0);
  EXPECT_EQ(asked, std::vector<int>{8});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 2), HexBytes("06 01"));
}

}  // namespace

namespace {

TEST(WalkDemoRulesTest, TheDemoServerTakesWalkAndStopReports) {
  const peer::TDemoScript script = peer::MakeDemoScript();
  EXPECT_NE(script.Game.Find(HexBytes("06 01 04 9A01 3101 05 07")), nullptr);
  EXPECT_NE(script.Game.Find(HexBytes("06 02 04 9A01 3101 05 07")), nullptr);
}

}  // namespace

namespace {

class ServerWalkTest : public WalkMessagesTest {};

TEST_F(ServerWalkTest, AFigureSentRoundAWallWalksEachLegAndNeverEntersTheWall) {
  WallColumn(110, 90, 110);
  TPlayers& figure = SceneFigure(3, 77, 105, 100);
  Map->ViewX = 20 * 105 - 400;
  Map->ViewY = 20 * 100 - 300;
  // To cell (115, 100), behind the wall.
  EXPECT_EQ(Receive("01 4D000000 02 FE08 DA07"), TDispatch::kHandled);
  // A straight walk has two points, so three or more show that the path bends round the wall.
  ASSERT_GE(figure.PathCount, 3);
  const TPoint goal = figure.PathPoints[static_cast<size_t>(figure.PathCount)];
  int frames = 0;
  // Arrived can be set at the end of a leg while points remain, so both conditions are needed to
  // know that the whole walk is over. The cap of 2000 frames stops a walk that would not end.
  while ((figure.Arrived == 0 || figure.PathIndex < figure.PathCount) && frames < 2000) {
    clock.fake.Advance(30);
    figure.UpdateAndStep();
    const TPoint cell = TBasePlayer::CellOf(figure.PosX, figure.PosY);
    // Checked after every frame, since a path with good end points could still cut through the
    // wall between them.
    ASSERT_FALSE(cell.X == 110 && cell.Y >= 90 && cell.Y <= 110) << "frame " << frames;
    ++frames;
  }
  EXPECT_EQ(TPoint(figure.PosX, figure.PosY), goal);
  EXPECT_LT(frames, 2000);
}

}  // namespace

namespace {

TEST_F(ServerWalkTest, AClickBehindAWallTakesThePlayerRoundItToTheClickedCell) {
  auto input = std::make_unique<TSe_HInputDevice>();
  testing_support::ScopedGlobal useInput(InputDevice, input.get());
  WallColumn(30, 5, 25);
  // The map's size is set by hand because the limits of the view depend on it.
  Map->Width = 1600;
  Map->Height = 1200;
  Map->SetViewOrigin(0, 0);
  player_->SetMapPosition(20 * 25 + 10, 20 * 15 + 10);
  InputDevice->MouseX = 20 * 35 + 10;
  InputDevice->MouseY = 20 * 15 + 10;
  player_->WalkToMouse();
  useInput.Restore();
  ASSERT_GE(player_->PathCount, 3);
  // Counted before the walking starts: the click itself sends one request for the whole path,
  // however many legs it has.
  ASSERT_EQ(sent.size(), 1u);
  int frames = 0;
  while ((player_->Arrived == 0 || player_->PathIndex < player_->PathCount) && frames < 2000) {
    clock.fake.Advance(30);
    player_->UpdateAndStep();
    const TPoint cell = TBasePlayer::CellOf(player_->PosX, player_->PosY);
    ASSERT_FALSE(cell.X == 30 && cell.Y >= 5 && cell.Y <= 25) << "frame " << frames;
    ++frames;
  }
  EXPECT_EQ(TBasePlayer::CellOf(player_->PosX, player_->PosY), (TPoint{35, 15}));
}

// Within half a screen of the map's edges the view stays where it is and the player walks
// across the screen: a click there is reached, in the top-left and the bottom-right corner.
TEST_F(ServerWalkTest, AClickNearTheMapsCornerIsReachedWithTheViewHeldAtTheEdge) {
  auto input = std::make_unique<TSe_HInputDevice>();
  testing_support::ScopedGlobal useInput(InputDevice, input.get());
  Map->Width = 1600;
  Map->Height = 1200;
  struct TCorner {
    TPoint view, from, to;  // the view and the player's start and clicked cells
  };
  // A centred view would lie outside the map in both cases. From cell (65, 50), at (1310, 1010),
  // it would start at (910, 710), but a 1600 x 1200 map allows no more than (800, 600).
  for (const TCorner& c :
       {TCorner{{0, 0}, {15, 10}, {3, 4}}, TCorner{{800, 600}, {65, 50}, {77, 56}}}) {
    SCOPED_TRACE(std::to_string(c.to.X) + "," + std::to_string(c.to.Y));
    Map->SetViewOrigin(c.view.X, c.view.Y);
    player_->SetMapPosition(20 * c.from.X + 10, 20 * c.from.Y + 10);
    player_->PathCount = 0;
    player_->PathIndex = 0;
    // The mouse is in screen units, so the view is taken off the map point: cell (77, 56) is at
    // (1550, 1130) and is clicked at (750, 530).
    InputDevice->MouseX = 20 * c.to.X + 10 - c.view.X;
    InputDevice->MouseY = 20 * c.to.Y + 10 - c.view.Y;
    player_->WalkToMouse();
    ASSERT_GE(player_->PathCount, 2);
    int frames = 0;
    while ((player_->Arrived == 0 || player_->PathIndex < player_->PathCount) && frames < 2000) {
      clock.fake.Advance(30);
      player_->UpdateAndStep();
      ++frames;
    }
    EXPECT_EQ(TBasePlayer::CellOf(player_->PosX, player_->PosY), c.to);
    EXPECT_EQ(TPoint(Map->ViewX, Map->ViewY), c.view);
    EXPECT_EQ(TPoint(player_->ScreenX, player_->ScreenY),
              TPoint(player_->PosX - c.view.X, player_->PosY - c.view.Y));
  }
}

}  // namespace

namespace {

// The main form's routing walks the player: a press after the input device's mouse, an
// arrow step to the point the form computed.
TEST_F(WalkMessagesTest, TheFormsWalksReachThePlayer) {
  TForm1 form([](const TDisplayRequest&) { return std::make_unique<platform::HeadlessDisplay>(); });
  InstallPlayerInput(form);
  auto input = std::make_unique<TSe_HInputDevice>();
  testing_support::ScopedGlobal useInput(InputDevice, input.get());
  player_->PosX = player_->TargetX = 210;
  player_->PosY = player_->TargetY = 210;
  InputDevice->MouseX = 500;
  InputDevice->MouseY = 300;
  form.InputHooks.WalkToMouse(500, 300);
  EXPECT_EQ(player_->TargetX, PointOf(25, 15).X);
  ASSERT_EQ(sent.size(), 1u);
  player_->PosX = player_->TargetX = 210;
  player_->PosY = player_->TargetY = 210;
  // Emptied so that the count checked below can only come from the key step.
  player_->PathCount = 0;
  // This hook takes a map point, here 80 units to the left of the player, while the mouse walk
  // starts from a screen point.
  form.InputHooks.KeyboardWalk(130, 210);
  useInput.Restore();
  EXPECT_GT(player_->PathCount, 0);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(WalkMessagesTest, KeyboardStepsAtTheMapsEdgesStayOnTheMapAndReportNoWrappedTarget) {
  TForm1 form([](const TDisplayRequest&) { return std::make_unique<platform::HeadlessDisplay>(); });
  InstallPlayerInput(form);
  struct TEdge {
    int32_t x, y, stepX, stepY;
  };
  // This is 17995, five units inside the far edge of 900 cells, so a step of 80 leads off the map.
  const int32_t last = 20 * 900 - 5;
  for (const TEdge& e : {TEdge{5, 5, -80, -80}, TEdge{0, 0, -80, 0}, TEdge{last, last, 80, 80},
                         TEdge{65535, 65535, 80, 80}, TEdge{5, last, -80, 80}}) {
    player_->PosX = player_->TargetX = e.x;
    player_->PosY = player_->TargetY = e.y;
    player_->PathCount = 0;
    player_->PathIndex = 0;
    player_->Arrived = 1;
    Map->ViewX = std::max(0, e.x - 400);
    Map->ViewY = std::max(0, e.y - 300);
    sent.clear();
    form.InputHooks.KeyboardWalk(e.x + e.stepX, e.y + e.stepY);
    SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
    ASSERT_GE(player_->PathCount, 0);
    ASSERT_LE(player_->PathCount, kMaxWalkPoints);
    // Each point has to lie on the map, not just the goal, as the player is moved along all of
    // them.
    for (int32_t i = 1; i <= player_->PathCount; ++i) {
      const TPoint& p = player_->PathPoints[static_cast<size_t>(i)];
      EXPECT_GE(p.X, 0);
      EXPECT_GE(p.Y, 0);
      EXPECT_LT(p.X, 20 * 901);
      EXPECT_LT(p.Y, 20 * 901);
    }
    // A step that leads nowhere may send nothing, and this is accepted as well.
    for (const std::string& m : sent) {
      ASSERT_GE(m.size(), 7u);
      // The target's X is a 16-bit number, low byte first. A step from 5 to -75 sent unlimited
      // would read as 65461, far beyond the bound of 18020.
      const int32_t x = static_cast<uint8_t>(m[3]) | static_cast<uint8_t>(m[4]) << 8;
      EXPECT_LT(x, 20 * 901) << "a target wrapped round the word";
    }
  }
}

}  // namespace

}  // namespace walk_messages_test
