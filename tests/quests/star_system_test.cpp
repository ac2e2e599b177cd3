// The star sky: the server's list and rises, the rise's flight on the fake clock, the book's
// drift and clicks, the fades, and the note book's third button.
#include "quests/CH_StarSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/WalkNeighbours.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "fight/FightNeighbours.h"
#include "graphics/draw_target.h"
#include "hud/TH_SkinForms.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_StartupSettings.h"
#include "sound/SoundManage.h"
#include "ui/Se_HInput.h"

namespace star_system_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;

// Holds a sky, an event manager and the two windows the sky works with, on a clock that moves only
// when a test advances it. Server messages go in through the connection as number 15, and Frame
// then moves the sky on by the time that has passed.
class StarSystemTest : public testing_support::GameScreenTest {
 protected:
  StarSystemTest() {
    // A constellation 100 wide in two rows of 60; the others small.
    h.AddSolidPicture("Star_5", 100, 120, 0x2040ff);
    h.AddSolidPicture("Star_11", 40, 20, 0x2040ff);
    h.AddSolidPicture("Star_1", 40, 20, 0x2040ff);
    h.AddSolidPicture("Btn_Minimize_1", 18, 54, 0x808080);
    exit = &h.AddWindow<CH_StarSysExit>();
    // The scoped globals are members and were built before this body runs, so they have saved the
    // earlier pointers and will put them back.
    StarSysExit = exit;
    viewer = &h.AddWindow<TTH_SHowHumInfoForm>();
    TH_SHowHumInfoForm = viewer;
    InstallStarSystemMessages(connect);
    InstallStarSystemSeams();
    player.ScreenX = 400;
    player.ScreenY = 300;
    // The only map figure, at the same spot as the player. Figure number 1 in a rise message means
    // this one, and 2 is already unknown.
    g_MapNpcs[1] = std::make_unique<TMapNpc>(1501);
    g_MapNpcs[1]->ScreenX = 400;
    g_MapNpcs[1]->ScreenY = 300;
    g_MapNpcs.Count = 1;
  }
  ~StarSystemTest() override {
    // The seams installed by the constructor are globals. They are cleared so that no later test
    // calls into a sky that is gone.
    FigureNeighbours.StarSkyShown = nullptr;
    WalkNeighbours.StarSystemRunning = nullptr;
    EventNeighbours.StarMapBusy = nullptr;
    FigureDataNeighbours.StarShowRunning = nullptr;
    FightNeighbours.CloseStarSky = nullptr;
    PictureViewerNeighbours.ViewerClosed = nullptr;
    StarSystemNeighbours = {};
    g_MapNpcs[1].reset();
    g_MapNpcs.Count = 0;
  }
  // The last value is the length of a row in bytes: 800 pixels of 16 bits are 1600.
  TDrawTarget Target() { return TDrawTarget{frame.data(), 800, 600, 800 * 2}; }
  // Frames 30 ms apart until `done` or the limit.
  template <typename Done>
  int RunFrames(Done done, int limit = 2000) {
    // The condition is tested before each frame, so nothing runs if it already holds. The default
    // limit is 2000 frames, or 60 seconds of fake time; a state that is not reached by then shows
    // up in the caller's next expectation.
    int n = 0;
    while (!done() && n < limit) {
      h.clock.Advance(30);
      sky.Frame(Target());
      ++n;
    }
    return n;
  }

  std::vector<uint16_t> frame = std::vector<uint16_t>(800 * 600);
  CH_StarSystem sky;
  TEventManage events;
  CH_StarSysExit* exit = nullptr;
  TTH_SHowHumInfoForm* viewer = nullptr;
  // Declared after the objects they point to. Members are destroyed in reverse order, so the
  // globals are restored while those objects still exist.
  ScopedGlobal<CH_StarSystem*> g0{StarSystem, &sky};
  ScopedGlobal<TEventManage*> g2{EventManage, &events};
  ScopedGlobal<CH_StarSysExit*> g5{StarSysExit};
  ScopedGlobal<TTH_SHowHumInfoForm*> g6{TH_SHowHumInfoForm};
  ScopedGlobal<TSe_HInputDevice*> g7{InputDevice, &h.input};
};

TEST_F(StarSystemTest, TheListMarksCollectedAndOwnConstellationsAndACutListChangesNothing) {
  // 13 is the list, 03 the number of codes, then the codes 5, 0 and 0x5D. Codes above 88 name the
  // own constellation: 93 - 88 = 5.
  connect.RevMessage(15, HexBytes("13 03 05 00 5D"));
  EXPECT_EQ(sky.Collected[5], 1);
  EXPECT_EQ(sky.Collected[0], 0) << "a code of 0 marks nothing";
  EXPECT_EQ(sky.OwnStar, 5) << "93 is the own constellation 5";
  EXPECT_GE(sky.StarPics[5], 0) << "its picture is loaded at once";

  // Promises five codes but brings two. The list is refused whole, so not even the two that
  // arrived are marked.
  connect.RevMessage(15, HexBytes("13 05 01 02"));
  EXPECT_EQ(sky.Collected[1], 0);
  EXPECT_EQ(sky.Collected[2], 0);
  // The largest count the byte allows, every code present.
  std::string all = "13 FF";
  for (int code = 1; code <= 255; ++code) all += " " + ToHex(std::string(1, char(code)));
  connect.RevMessage(15, HexBytes(all));
  // 88 is the last code that marks a constellation as collected. Codes 89 to 255 each set the own
  // one, so the last code wins: 255 - 88 = 167.
  EXPECT_EQ(sky.Collected[88], 1);
  EXPECT_EQ(sky.OwnStar, 255 - 88);
}

TEST_F(StarSystemTest, ARiseInAFightOnlyRecordsItsSubjectAndAnUnknownFigureNothing) {
  // During a fight the sky must not start, yet the subject is kept.
  player.InFight = 1;
  connect.RevMessage(15, HexBytes("14 05 01"));
  EXPECT_EQ(sky.Subject, 5);
  EXPECT_EQ(sky.Phase, CH_StarSystem::kIdle);
  EXPECT_EQ(sky.Collected[5], 0);

  player.InFight = 0;
  sky.Subject = 0;
  // In turn: a figure that is not on the map, the largest figure number, constellation 0, and a
  // message without its figure. None may leave a trace.
  for (const char* bytes : {"14 05 02", "14 05 FF", "14 00 01", "14 05"}) {
    connect.RevMessage(15, HexBytes(bytes));
    EXPECT_EQ(sky.Subject, 0) << bytes;
    EXPECT_EQ(sky.Phase, CH_StarSystem::kIdle) << bytes;
  }
}

TEST_F(StarSystemTest, AConstellationRisesFromItsFigureFliesInAndIsCollected) {
  connect.RevMessage(15, HexBytes("14 05 01"));
  ASSERT_EQ(sky.Phase, CH_StarSystem::kRising);
  // The picture is centred on the figure: 400 - 100 / 2 = 350, and 300 - 60 / 2 = 270, as one row
  // of the picture is 60 high.
  EXPECT_EQ(sky.StartX, 350);
  EXPECT_EQ(sky.StartY, 270);
  EXPECT_EQ(sky.TargetX, 366);
  EXPECT_EQ(sky.TargetY, 270);
  EXPECT_EQ(events.EventBusy, 1) << "events wait while a figure's constellation rises";

  h.clock.Advance(59);
  sky.Frame(Target());
  EXPECT_EQ(sky.CurY, 270) << "not yet 60 ms";
  h.clock.Advance(1);
  sky.Frame(Target());
  EXPECT_EQ(sky.CurY, 260);
  // 10 pixels every 60 ms until it is off the top (y below -59).
  for (int y = 250; y >= -60; y -= 10) {
    h.clock.Advance(60);
    sky.Frame(Target());
    // At -60 the last step has already turned the rise into the flight and moved the picture to
    // 600, so there is no rising position left to compare.
    if (y > -60) EXPECT_EQ(sky.CurY, y);
  }
  ASSERT_EQ(sky.Phase, CH_StarSystem::kFlying);
  // The flight begins at the bottom edge of the 600-pixel screen. The distances are those to the
  // target: 366 - 350 = 16 and 600 - 270 = 330.
  EXPECT_EQ(sky.CurY, 600);
  EXPECT_EQ(sky.CurX, 350);
  EXPECT_EQ(sky.DistX, 16);
  EXPECT_EQ(sky.DistY, 330);
  EXPECT_TRUE(sky.SkyShown());

  // The y axis leads: 100 ms moves it 20 pixels and x 20 x 16 / 330, rounded: 1.
  h.clock.Advance(100);
  sky.Frame(Target());
  EXPECT_EQ(sky.CurY, 580);
  EXPECT_EQ(sky.CurX, 351);
  RunFrames([&] { return sky.Phase != CH_StarSystem::kFlying; });
  EXPECT_EQ(sky.Phase, CH_StarSystem::kArrived);
  EXPECT_EQ(sky.CurX, 366);
  EXPECT_EQ(sky.CurY, 270);
  EXPECT_EQ(sky.Collected[5], 1);
  EXPECT_EQ(sky.SrcRect, Bounds(0, 60, 100, 60)) << "the lit row";

  // Five blinks of 300 ms, then the fade down and back up to the map.
  RunFrames([&] { return sky.FadeState != CH_StarSystem::kNoFade; });
  EXPECT_EQ(sky.BlinkCount, 5);
  RunFrames([&] { return sky.Phase == CH_StarSystem::kIdle; });
  EXPECT_EQ(sky.Subject, 0);
  EXPECT_EQ(events.EventBusy, 0);
  EXPECT_FALSE(sky.SkyShown());
}

// Figure 0 is the player. The old own constellation is cleared for the length of the rise and the
// new one is set on arrival. Unlike a figure's rise, this one neither holds the events back nor
// marks the constellation as collected.
TEST_F(StarSystemTest, TheOwnConstellationRisesFromThePlayer) {
  sky.OwnStar = 3;
  sky.StartRise(5, 0);
  EXPECT_EQ(sky.OwnStarMode, 1);
  EXPECT_EQ(sky.OwnStar, 0);
  EXPECT_EQ(events.EventBusy, 0);
  RunFrames([&] { return sky.Phase == CH_StarSystem::kArrived; });
  EXPECT_EQ(sky.OwnStar, 5);
  EXPECT_EQ(sky.Collected[5], 0);
}

TEST_F(StarSystemTest, AFightCutsTheSkyAndRecordsItsSubject) {
  sky.StartRise(5, 1);
  RunFrames([&] { return sky.Phase == CH_StarSystem::kFlying; });
  // Cut in mid-flight, before the arrival would have marked it. The cut has to do that itself and
  // also let the events go on, or the constellation would be lost and EventBusy would stay set.
  sky.FightCut();
  EXPECT_EQ(sky.Phase, CH_StarSystem::kIdle);
  EXPECT_EQ(sky.Collected[5], 1);
  EXPECT_EQ(events.EventBusy, 0);
}

TEST_F(StarSystemTest, TheBookDriftsAndWrapsConstellationElevenToMinusTenFifty) {
  sky.Collected[11] = 1;
  sky.Collected[1] = 1;
  sky.Collected[10] = 1;  // no book place: never pointed at
  sky.OpenBook();
  sky.Phase = CH_StarSystem::kBook;
  EXPECT_TRUE(exit->Visible);
  // The collected constellations are numbered from 1 by rising code, including 10, which has no
  // place in the book.
  EXPECT_EQ(sky.BookOrder[1], 1);
  EXPECT_EQ(sky.BookOrder[10], 2);
  EXPECT_EQ(sky.BookOrder[11], 3);
  // Constellation 1 has its place at 180, 350 and is 40 by 20, so this is its middle once the
  // first frame has moved it by 2.
  h.Move(180 + 2 + 20, 350 + 10);
  h.clock.Advance(30);
  sky.Frame(Target());
  // Its place starts from x 2000, so after the wrap the drift is -3050.
  EXPECT_EQ(2000 + sky.Drift[11], -1050);
  EXPECT_EQ(sky.Hovered, 1) << "constellation 1 after its first drift of 2";
  h.Move(5, 5);
  // The clock has not moved, yet the frame still looks at the mouse again and drops the old hover.
  sky.Frame(Target());
  EXPECT_EQ(sky.Hovered, 0);
}

// The right button undoes one layer at a time: the first release closes the role picture and
// returns to the book, and only the second starts the fade. The return value tells whether the sky
// took the click or the map may have it.
TEST_F(StarSystemTest, TheRightButtonHidesTheRolePictureFirstThenFadesOut) {
  sky.Collected[1] = 1;
  sky.OpenBook();
  sky.Phase = CH_StarSystem::kBook;
  // Five pixels inside constellation 1, whose place starts at 180, 350.
  h.Move(185, 355);
  sky.Frame(Target());
  ASSERT_EQ(sky.Hovered, 1);
  EXPECT_TRUE(sky.MouseReleased(kMouseLeft));
  EXPECT_TRUE(viewer->Visible);
  EXPECT_EQ(viewer->Group, 5);
  EXPECT_EQ(viewer->Page, 2) << "JRole_5_2";
  EXPECT_FALSE(exit->Visible);
  EXPECT_EQ(sky.InfoShown, 1);

  EXPECT_TRUE(sky.MouseReleased(kMouseRight));
  EXPECT_FALSE(viewer->Visible);
  EXPECT_EQ(sky.InfoShown, 0);
  EXPECT_TRUE(exit->Visible) << "the viewer's close shows the leave window again";
  EXPECT_EQ(sky.FadeState, CH_StarSystem::kNoFade);

  EXPECT_TRUE(sky.MouseReleased(kMouseRight));
  EXPECT_EQ(sky.FadeState, CH_StarSystem::kDarkening);
  EXPECT_TRUE(sky.MouseReleased(kMouseLeft)) << "taken, but a fading book clicks nothing";
  EXPECT_FALSE(viewer->Visible);
  RunFrames([&] { return sky.Phase == CH_StarSystem::kIdle; });
  EXPECT_FALSE(exit->Visible);
  EXPECT_FALSE(sky.MouseReleased(kMouseLeft)) << "the map has its clicks back";
}

TEST_F(StarSystemTest, TheLeaveButtonFadesAndAConstellationWithoutARolePictureDoesNothing) {
  sky.Collected[3] = 1;
  h.AddSolidPicture("Star_3", 40, 20, 0x2040ff);
  sky.OpenBook();
  sky.Phase = CH_StarSystem::kBook;
  h.Move(605, 175);
  sky.Frame(Target());
  // Makes sure the click below has a target, so that nothing happening is due to the missing role
  // picture and not to an empty spot.
  ASSERT_EQ(sky.Hovered, 3);
  sky.ClickStar();
  EXPECT_FALSE(viewer->Visible);
  exit->LeaveClick();
  EXPECT_EQ(sky.FadeState, CH_StarSystem::kDarkening);
  EXPECT_FALSE(exit->Visible);
}

// The choice is read from StarChoice when the message is sent and goes out as a word, low byte
// first: 7 becomes 07 00. With no choice, 0, nothing is sent.
TEST_F(StarSystemTest, TheChosenConstellationGoesAsFifteenFifteen) {
  connect.SedMessage(15, 15, 0);
  EXPECT_TRUE(sent.empty()) << "nothing chosen";
  sky.StarChoice = 7;
  connect.SedMessage(15, 15, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"0F 0F 07 00"}));
}

TEST_F(StarSystemTest, TheNoteBookOpensTheStarBookButNotInTheShortMemoryMode) {
  auto& book = h.AddWindow<CH_NoteBook>();
  ScopedGlobal<CH_NoteBook*> g{NoteBook, &book};
  StarSystemNeighbours.MaidBusy = [] { return true; };
  book.BookClick(3);
  EXPECT_EQ(sky.Phase, CH_StarSystem::kIdle) << "the robot maid is busy";
  // An empty hook counts as a maid who is not busy, so from here on only the memory mode can keep
  // the book shut.
  StarSystemNeighbours.MaidBusy = nullptr;
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  ScopedGlobal<TForm1*> gf{Form1, &form};
  form.MemoryMode = kShortMemory;
  book.BookClick(3);
  EXPECT_EQ(sky.Phase, CH_StarSystem::kIdle) << "the short memory mode keeps the book shut";
  form.MemoryMode = kFullMemory;
  book.BookClick(3);
  EXPECT_EQ(sky.Phase, CH_StarSystem::kBook);
  EXPECT_EQ(sky.Page, 1);
  EXPECT_TRUE(exit->Visible);
}

// Resets in the middle of a rise, when the events are held back; the sky has to release them as it
// stops.
TEST_F(StarSystemTest, TheClientResetForgetsTheCollectedConstellationsAndStopsTheSky) {
  sky.Collected[7] = 1;
  sky.OwnStar = 4;
  sky.StartRise(5, 1);
  ASSERT_EQ(sky.Phase, CH_StarSystem::kRising);
  sky.Reset();
  EXPECT_EQ(sky.Collected[7], 0);
  EXPECT_EQ(sky.OwnStar, 0);
  EXPECT_EQ(sky.Phase, CH_StarSystem::kIdle);
  EXPECT_EQ(events.EventBusy, 0) << "the events are not held past the reset";
}

// Closing the role picture normally shows the leave window again, so a reset with the picture open
// must end with both hidden.
TEST_F(StarSystemTest, TheClientResetInTheBookTakesTheRolePictureAway) {
  sky.Collected[1] = 1;
  sky.OpenBook();
  sky.Phase = CH_StarSystem::kBook;
  h.Move(185, 355);
  sky.Frame(Target());
  sky.MouseReleased(kMouseLeft);
  ASSERT_TRUE(viewer->Visible);
  sky.Reset();
  EXPECT_FALSE(viewer->Visible);
  EXPECT_FALSE(exit->Visible);
  EXPECT_EQ(sky.InfoShown, 0);
  EXPECT_FALSE(sky.MouseReleased(kMouseRight)) << "the map has its clicks back";
}

// The map's music may be saved only when no sky is running. Otherwise the second rise would store
// the sky's own music, and that would be what the map gets back. The three parts try a rise in
// mid-flight, after the end and over the book.
TEST_F(StarSystemTest, ARiseOverARunningSkyKeepsTheMapsMusicToComeBackTo) {
  ScopedGlobal<std::string> music{CurrentMusic, std::string("town.mid")};
  connect.RevMessage(15, HexBytes("14 05 01"));
  ASSERT_EQ(sky.SavedMusic, "town.mid");
  // The sky's own music plays by now; the server sends another rise in the middle.
  CurrentMusic = "sky.mid";
  // 0B is constellation 11, sent while constellation 5 is still rising.
  connect.RevMessage(15, HexBytes("14 0B 01"));
  EXPECT_EQ(sky.Phase, CH_StarSystem::kRising);
  EXPECT_EQ(sky.SavedMusic, "town.mid") << "mid-flight";

  // A rise in the pause before the map's music comes back.
  RunFrames([&] { return sky.Phase == CH_StarSystem::kIdle; });
  // The sky is idle, but the saved name has not been used yet, so idle alone does not mean that
  // the current music is the map's.
  ASSERT_EQ(sky.Phase, CH_StarSystem::kIdle);
  connect.RevMessage(15, HexBytes("14 05 01"));
  EXPECT_EQ(sky.SavedMusic, "town.mid") << "after the sky, before its music was put back";

  // From the book too, which plays the sky's music over the map's.
  sky.Reset();
  CurrentMusic = "town.mid";
  // Opening the book saves the map's music, so the rise below must leave the saved name as it is.
  sky.OpenBook();
  sky.Phase = CH_StarSystem::kBook;
  CurrentMusic = "sky.mid";
  connect.RevMessage(15, HexBytes("14 05 01"));
  EXPECT_EQ(sky.SavedMusic, "town.mid") << "over the book";
}

TEST_F(StarSystemTest, ARiseOverTheOpenBookTakesItsLeaveWindowAndRolePictureAway) {
  sky.Collected[1] = 1;
  sky.OpenBook();
  sky.Phase = CH_StarSystem::kBook;
  h.Move(185, 355);
  sky.Frame(Target());
  ASSERT_EQ(sky.Hovered, 1);
  sky.MouseReleased(kMouseLeft);
  ASSERT_TRUE(viewer->Visible);
  // The click has hidden the leave window. Showing it again puts both windows up at once, so the
  // rise has to take away each of them.
  exit->Show();

  connect.RevMessage(15, HexBytes("14 05 01"));
  ASSERT_EQ(sky.Phase, CH_StarSystem::kRising);
  EXPECT_FALSE(viewer->Visible);
  EXPECT_EQ(sky.InfoShown, 0);
  EXPECT_FALSE(exit->Visible) << "nor does the viewer's close bring it back";
  // The rise must also run to its end from the book, and not only begin.
  RunFrames([&] { return sky.Phase == CH_StarSystem::kIdle; });
  EXPECT_EQ(sky.Collected[5], 1) << "the new constellation arrived";
}

}  // namespace

}  // namespace star_system_test
