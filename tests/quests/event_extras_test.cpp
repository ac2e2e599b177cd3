// The event manager's smaller duties: the choice of the scene's music, the scene's banner or
// home name, the results of sign-ups and gains (20/42), the timed event (20/46) and the
// treasure lights.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "event_fixture.h"
#include "items/RE_CompoundForm.h"
#include "sound/MusicCenter.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/AC_SceneData.h"

namespace event_extras_test {

namespace {

using testing_support::AddNpc;
using testing_support::EventTest;
using testing_support::kPlainNpc;
using testing_support::NewScene;
using testing_support::ToHex;

// Checks the event manager's side duties by recording what the player would see, hear or send. The
// fixture loads a small scene table and one NPC, and redirects notices into the list shown;
// helpers then add the centre picture and the rising word to that list, so one comparison covers
// the texts, the pictures and their order. The helpers also clear what they read, which keeps one
// case from leaking into the next. Several tests depend on the order of their steps, because the
// music choice and the timed event carry state from call to call.
TSceneRecord Scene(uint16_t id, const std::string& music, uint16_t region = 0, uint8_t kind = 0) {
  TSceneRecord r;
  r.Id = id;
  r.Name = "s" + std::to_string(id);
  r.MusicName = music;
  r.HouseGroupValue = region;
  r.Kind = kind;
  return r;
}

constexpr uint16_t kTown = 10001;
constexpr uint16_t kHome = 63501;  // a copy of 10000, the homes' model
constexpr uint16_t kSpecial = 11003;

// The globals set here point into the fixture, or call back into it, so they must not be used
// after it is gone.
class EventExtrasTest : public EventTest {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  EventExtrasTest() {
    // Scenes 10003 to 10005 share region 5 with kinds 3, 2 and 1, and 10006 is region 6 with kind
    // 3. The banner cases are built from these pairs.
    loaded = scenes.Load(datwriters::MakeSceneDat(
        {Scene(kTown, "BGM0001"), Scene(10000, "BGM0002"), Scene(kSpecial, "BGM0003"),
         Scene(10003, "B", 5, 3), Scene(10004, "B", 5, 2), Scene(10005, "B", 5, 1),
         Scene(10006, "B", 6, 3)}));
    EXPECT_TRUE(loaded) << ::testing::PrintToString(boxes_.texts);
    FSceneData = &scenes;
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      shown.push_back("notice " + std::to_string(ms) + " " + text);
    };
    // Pictures are known to the game by index, so this map turns an index back into a name the
    // expectations can state.
    centrePictures_ = {{h.AddSolidPicture("T5", 8, 56, 0x00FF00), "T5"},
                       {h.AddSolidPicture("T6", 8, 56, 0x00FFFF), "T6"}};
    expUp_ = h.AddSolidPicture("ExpUP", 8, 8, 0xFF0000);
    levelUp_ = h.AddSolidPicture("LevelUP", 8, 8, 0x0000FF);
    TRE_Scene scene = NewScene();
    // This is NPC 1, the one the timed event moves.
    AddNpc(scene, kPlainNpc, 1, 300, 300);
    LoadScene(scene);
    // The id appears in the rising-word entries and decides whether a home belongs to the player.
    g_Player->Id = 77;
  }
  ~EventExtrasTest() override {
    // The effect is not a member of the fixture and would otherwise still be on for the next test.
    StopCenterEffect();
    FSceneData = nullptr;
  }

  // The centre effect left on, after what was shown; it is stopped again.
  void AddCentreEffect() {
    const TLight* light = CenterEffectLight();
    if (!light) return;
    const auto picture = centrePictures_.find(light->PicIndex);
    // An unknown picture is recorded as "?" rather than skipped, so a wrong picture fails the
    // comparison.
    shown.push_back("centre " + (picture != centrePictures_.end() ? picture->second : "?") + " " +
                    std::to_string(light->Alpha));
    StopCenterEffect();
  }

  // Asking can change the outcome of the next call, as the first two calls in a home show, so each
  // use in a test counts as a step.
  std::string Music() {
    const std::optional<TSceneMusicChoice> choice = ChooseSceneMusic();
    return choice ? choice->File + (choice->Fresh ? " fresh" : "") : "nothing";
  }
  // Returns the messages sent since the last call and empties the list, so a later check sees only
  // new ones.
  std::vector<std::string> Sent() {
    std::vector<std::string> hex;
    for (const std::string& message : sent) hex.push_back(ToHex(message));
    sent.clear();
    return hex;
  }

  // The word rising over the player, after what was shown; none is left rising.
  void AddRisingWord() {
    // A negative picture means that no word is rising.
    if (g_Player->RisingWordPic < 0) return;
    const int32_t pic = g_Player->RisingWordPic;
    shown.push_back("word " + std::to_string(g_Player->Id) + " " +
                    (pic == expUp_     ? "ExpUP"
                     : pic == levelUp_ ? "LevelUP"
                                       : "?"));
    g_Player->RisingWordPic = -1;
  }

  testing_support::UIHarness h;
  int32_t expUp_ = -1;
  int32_t levelUp_ = -1;
  std::map<int32_t, std::string> centrePictures_;
  TFSceneData scenes;
  bool loaded = false;
  std::vector<std::string> shown;
};

TEST_F(EventExtrasTest, TheSceneMusic) {
  TMusicCenter& centre = h.AddWindow<TMusicCenter>();
  testing_support::ScopedGlobal<TMusicCenter*> centreGlobal{MusicCenter, &centre};
  // Entry 0 is a blank, so house tracks count from 1: track 2 is "track", and track 3 is beyond
  // TrackCount.
  centre.TrackNames = {"", "BGM0011", "track"};
  centre.TrackCount = 2;
  int32_t houseTrack = 2;
  testing_support::ScopedGlobal<TMusicCenterNeighbours> centreNeighbours{MusicCenterNeighbours, {}};
  // The variable is captured by reference, so changing houseTrack takes effect at the next choice.
  MusicCenterNeighbours.HouseTrack = [&houseTrack] { return houseTrack; };
  folder_.Write("Sound/track.wav", "x");

  g_Player->SceneId = kTown;
  EXPECT_EQ(Music(), "Sound\\BGM0001.wav");
  g_Player->SceneId = kHome;
  EXPECT_EQ(Music(), "nothing") << "a home after an ordinary scene: the first call plays nothing";
  EXPECT_EQ(Music(), "Sound\\track.wav");
  houseTrack = 3;
  // The home then falls back on the music of scene 10000, its model.
  EXPECT_EQ(Music(), "Sound\\BGM0002.wav") << "a track outside the list";

  // Music set by an event outranks the home's own and turns the house music off.
  manage_->EventMusic = "BGM0007";
  EXPECT_EQ(Music(), "Sound\\BGM0007.wav fresh");
  EXPECT_EQ(centre.HouseMusicOn, 0);
  g_Player->SceneId = kSpecial;
  // In the special scene the egg event outranks the event's BGM0007, which stays set and returns
  // once the player is in the town.
  g_Player->DropEventOn = 1;
  EXPECT_EQ(Music(), "Sound\\BGM0028.wav") << "the egg event in a special scene";
  g_Player->SceneId = kTown;
  EXPECT_EQ(Music(), "Sound\\BGM0007.wav fresh") << "the egg event elsewhere";
  // Loading the scene's events drops BGM0007. The egg event is still on, but it does not change
  // the town's music.
  manage_->LoadSceneEvents();
  EXPECT_EQ(Music(), "Sound\\BGM0001.wav") << "a scene change brings the scene's own back";
  g_Player->EventMusic = true;
  EXPECT_EQ(Music(), "Sound\\BGM0028.wav") << "the server's event music";
  g_Player->EventMusic = false;
  // The server's event music is switched off first; left on, it could hide the missing scene.
  g_Player->SceneId = 4;
  EXPECT_EQ(Music(), "nothing") << "a scene the table does not hold";
}

TEST_F(EventExtrasTest, TheSceneBannerAndTheHomesName) {
  struct Case {
    uint16_t before, scene;
    std::vector<std::string> shown;
  };
  // The banner depends on the scene left and the scene entered. From the town (region 0) into
  // region 5 shows T5. From 10006 (region 6, kind 3) the banner is missing for 10004 (kind 2) but
  // appears for 10005 (kind 1).
  const Case cases[] = {
      {kTown, 10004, {"centre T5 50"}},
      {10005, 10004, {}},  // the same region
      {10006, 10004, {}},  // from a kind 3 scene into a kind 2 one
      {10006, 10005, {"centre T5 50"}},
      {0, kTown, {}},
      {0, 4, {}},
  };
  for (const Case& c : cases) {
    shown.clear();
    g_Player->ZoneSceneId = c.before;
    manage_->SetHouseName(c.scene);
    AddCentreEffect();
    EXPECT_EQ(shown, c.shown) << c.before << " " << c.scene;
  }
  manage_->ArrivalScene = kTown;
  manage_->ArrivalName = "town";
  shown.clear();
  // Scene 0 shows the stored arrival name as a notice of 3000 ms instead of a banner.
  manage_->SetHouseName(0);
  EXPECT_EQ(shown, std::vector<std::string>{"notice 3000 town"});

  g_Player->Name = "Al";
  // The owner's id equals the player's 77, so the home is given the player's own name, followed by
  // the title that goes with floor 3.
  EventNeighbours.HomeOwnerId = [] { return 77; };
  MapPlayer.SetHomeFloor(3);
  shown.clear();
  manage_->SetHouseName(kHome);
  EXPECT_EQ(shown, std::vector<std::string>{"notice 3000 Al" + "的"_b5 + "夏日海灘"_b5});
  EXPECT_EQ(g_HumManage->SceneName, "Al" + "的"_b5 + "夏日海灘"_b5);
  // Owner 5 cannot be named, and floor 9 has no title of its own, so both parts of the name take
  // their general wording.
  EventNeighbours.HomeOwnerId = [] { return 5; };
  MapPlayer.SetHomeFloor(9);
  shown.clear();
  manage_->SetHouseName(kHome);
  EXPECT_EQ(shown, std::vector<std::string>{"notice 3000 " + "某人"_b5 + "的家"_b5});
}

TEST_F(EventExtrasTest, SignUpAndGainResults) {
  // The length is chosen for the level-up case. The 20 bytes, a space and five two-byte characters
  // make 31, over the limit of 28. A cut at 28 would halve the fourth character, so 20 + 1 + 3 * 2
  // = 27 bytes stay, and the level is appended after them.
  g_Player->Name = "ABCDEFGHIJKLMNOPQRST";  // 20 bytes
  struct Case {
    // The cases fill this from a list of characters, which keeps the zero bytes; a string literal
    // would end at the first one. 2A is 42, followed by the kind and a four-byte value, low byte
    // first: 30, 0, 0, 0 is 30.
    std::string message;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{'\x2A', 1, 30, 0, 0, 0},
       {"notice 2000 " + "經驗值上升 "_b5 + "30" + "點"_b5, "word 77 ExpUP"}},
      {{'\x2A', 2, 0, 1, 0, 0}, {"notice 2000 " + "報名成功"_b5}},
      {{'\x2A', 2, 5, 0, 0, 0}, {"notice 2000 " + "伺服器忙碌中, 請稍後再試"_b5}},
      {{'\x2A', 2, 9, 0, 0, 0}, {"notice 2000 " + "報名失敗"_b5}},
      {{'\x2A', 3, 3, 0, 0, 0}, {"notice 2000 " + "與之前報名的成員不同, 無法取消"_b5}},
      {{'\x2A', 3, 8, 0, 0, 0}, {"notice 2000 " + "取消失敗"_b5}},
      // The name and " 等級升到第" cut to 28 bytes never split a character: 27 are kept.
      {{'\x2A', 5, 31, 0, 0, 0},
       {"notice 2000 ABCDEFGHIJKLMNOPQRST " + "等級升"_b5 + "31" + "級"_b5, "word 77 LevelUP"}},
      {{'\x2A', 6, 0, 0, 0, 0}, {"notice 2000 " + "等級已達上限"_b5}},
      {{'\x2A', 7, 31, 0, 0, 0}, {}},  // no pet
      {{'\x2A', 8, 0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    shown.clear();
    EXPECT_EQ(connect_.RevMessage(20, c.message), TDispatch::kHandled);
    // Notices are recorded as they happen and the word is added afterwards, so it comes last in
    // the expected lists.
    AddRisingWord();
    EXPECT_EQ(shown, c.shown) << int(c.message[1]);
  }
  shown.clear();
  // Two bytes of the value are missing: the message is reported as short and nothing is shown.
  EXPECT_EQ(connect_.RevMessage(20, std::string{'\x2A', 1, 30, 0}), TDispatch::kShort);
  EXPECT_TRUE(shown.empty());
}

TEST_F(EventExtrasTest, TheTimedEventHopsAndLeavesALight) {
  TMapNpc& npc = *MapNpc(1);
  // 2E is 46, followed by a two-byte NPC number, low byte first.
  ASSERT_EQ(connect_.RevMessage(20, std::string{'\x2E', 1, 0}), TDispatch::kHandled);
  ASSERT_EQ(connect_.RevMessage(20, std::string{'\x2E', 9, 0}), TDispatch::kHandled);
  EXPECT_EQ(manage_->TimedNpc, 1) << "a second one is ignored";
  std::vector<int32_t> offsets;
  for (int frame = 0; frame < 8; ++frame) {
    manage_->Tick();
    offsets.push_back(npc.DrawOffsetY);
    // The reply must wait for the eighth tick, the one that brings the NPC back to offset 0.
    if (frame < 7) EXPECT_TRUE(Sent().empty()) << frame;
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{-10, -20, -30, -40, -50, -40, -20, 0}));
  // 14 06 is 20/6, sent once when the hop ends.
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 06"});
  EXPECT_EQ(manage_->TimedActive, 0);
  // The assertion comes before the reads of the light, which would mean little if none had been
  // started.
  ASSERT_TRUE(manage_->TreasureLights[1].Running());
  EXPECT_EQ(manage_->TreasureLights[1].Kind, 0);
  EXPECT_EQ(manage_->TreasureLights[1].X, npc.PosX);
  EXPECT_EQ(manage_->TreasureLights[1].Light.PicName, "S10061");

  // An NPC without a figure ends it at once.
  ASSERT_EQ(connect_.RevMessage(20, std::string{'\x2E', 40, 0}), TDispatch::kHandled);
  manage_->Tick();
  // The earlier reply was taken out by Sent, so this one belongs to the second event, ended by a
  // single tick.
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 06"});
  EXPECT_EQ(manage_->TimedActive, 0);
}

TEST_F(EventExtrasTest, ASeventhTreasureLightTakesSlotOne) {
  // The X values tell the lights apart: the first six stand at 100 to 600, and the seventh, at
  // 700, replaces the one at 100 while slot 2 keeps 200.
  for (int i = 1; i <= 7; ++i) manage_->AddTreasureLight(100 * i, 50, 0, 0);
  for (int slot = 1; slot <= TEventManage::kTreasureLights; ++slot)
    EXPECT_TRUE(manage_->TreasureLights[static_cast<size_t>(slot)].Running()) << slot;
  EXPECT_EQ(manage_->TreasureLights[1].X, 700);
  EXPECT_EQ(manage_->TreasureLights[2].X, 200);
  // An item the table does not hold, and a kind no one knows, take no slot.
  manage_->AddTreasureLight(5, 5, 1, 4242);
  manage_->AddTreasureLight(5, 5, 3, 0);
  EXPECT_EQ(manage_->TreasureLights[1].X, 700);
}

// A treasure mark stands at a point of the scene's map and plays until it is pushed out:
// after the scene goes (another scene, or the next log-in) it would mark a spot there.
TEST_F(EventExtrasTest, TreasureMarksGoWithTheirScene) {
  manage_->AddTreasureLight(100, 50, 0, 0);
  manage_->AddTreasureLight(200, 50, 0, 0);
  ASSERT_TRUE(manage_->TreasureLights[2].Running());
  manage_->FreeSceneEvents();
  for (int slot = 1; slot <= TEventManage::kTreasureLights; ++slot)
    EXPECT_FALSE(manage_->TreasureLights[static_cast<size_t>(slot)].Running()) << slot;
  // The slots start over as well: after two lights and a release, the next one goes to slot 1 and
  // not to slot 3.
  manage_->AddTreasureLight(300, 50, 0, 0);
  EXPECT_TRUE(manage_->TreasureLights[1].Running());
  EXPECT_EQ(manage_->TreasureLights[1].X, 300);
}

}  // namespace

}  // namespace event_extras_test
