// The brawl game on the fake clock with scripted random numbers: enemies one per 50 frames
// and never more than twenty, the strike that knocks one down for good, the touch that costs
// a life and the untouchable time after it, walking by keys and by clicks, the space bar that
// empties the chat input, the bonus life, the win reported once before the game plays on,
// and Q.
#include "minigames/Brawl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_RoleShows.h"
#include "characters/role_show_fixture.h"
#include "hud/Se_InputBar.h"
#include "minigames_fixture.h"
#include "spritewriters/sprite_writers.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"

namespace minigames_test {
namespace {

using Brawl = TSport_scotd;

// Every figure is 40 x 80 pixels, whatever its frame code.
spritewriters::SpritePicture BodyPicture() {
  // The vector holds frame codes 0 to 78, each with one frame. That covers the highest code the
  // tests expect, 65 for a walk to the right, and one size for all codes keeps the reach and touch
  // distances the same in every pose.
  std::vector<std::vector<spritewriters::SpriteFrame>> codes(79);
  for (auto& code : codes) code.push_back(testing_support::SolidFrame(40, 80, 40));
  return testing_support::Picture(codes);
}

// Runs the brawl game inside the mini-game manager with a figure set of known size. The
// constructor writes that set before the figure layer is created, and the destructor ends the game
// before that layer is freed, since the game holds figures of its own.
class BrawlTest : public MiniGameFixture {
 protected:
  BrawlTest() {
    InstallBrawl(manage);
    // The first picture of the set is empty and the body is the second, at index 1.
    const std::vector<spritewriters::SpritePicture> set{testing_support::Picture({}),
                                                        BodyPicture()};
    folder.Write("jma/001.jma", spritewriters::MakeJma(set));
    folder.Write("jma/001.jxa", spritewriters::MakeJxa(set));
    CreateRoleShows(0, 0);
    player.BodyType = 0;
    player.BodyLook = 1;
  }
  ~BrawlTest() override {
    Dispatch("39 02");
    FreeRoleShows();
  }
  // Null when the manager has no game for this op, so tests also use it to check that the game is
  // gone.
  Brawl* Game() const { return dynamic_cast<Brawl*>(manage.Game(kBrawlGameOp)); }
  // 57/1 for op 2 with the enemy NPC and mode 2 (three lives), then the start button.
  void StartBrawl(const char* mode = "02") {
    // The mode is the last byte of the message and sets the starting lives: 00 gives five, 02
    // three and 04 one.
    Dispatch(std::string("39 01 02 7143 ") + mode);
    ASSERT_NE(Game(), nullptr);
    start.ButtonClick(1);
    // Drops what was sent while starting, so that a test sees only its own messages.
    Sent();
  }
  // With the default of 0 the clock stands still and only the frame count moves on, which is
  // enough for rules counted in frames.
  void Frame(uint32_t ms = 0) {
    h.clock.Advance(ms);
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  // An enemy of our own in slot 1 at (x, y); no enemy is dealt in while it stands there.
  TScotd_role& PlaceEnemy(int32_t x, int32_t y) {
    auto enemy = std::make_unique<TScotd_role>(1);
    enemy->BodyLook = 1;
    // Position, target and screen place agree, so the enemy starts with no way left to walk.
    enemy->PosX = enemy->TargetX = enemy->ScreenX = x;
    enemy->PosY = enemy->TargetY = enemy->ScreenY = y;
    enemy->Frame = 2;
    enemy->LieTime = 3;
    // Taken before the pointer is moved. The object itself stays where it is, so the reference
    // holds until the game empties slot 1 or ends.
    TScotd_role& placed = *enemy;
    Game()->Enemies[1] = std::move(enemy);
    // The count claims full slots although the helper fills just one; this is what keeps new
    // enemies out.
    Game()->EnemyCount = Brawl::kEnemySlots;
    return placed;
  }
  // Needs a running game: StartBrawl must come first.
  TScotd_role& Player() { return *Game()->Player; }
};

TEST_F(BrawlTest, TheStartMessageNamesTheEnemyAndTheLives) {
  const struct {
    const char* mode;
    int32_t lives;
  } cases[] = {{"00", 5}, {"02", 3}, {"04", 1}};
  for (const auto& c : cases) {
    StartBrawl(c.mode);
    // The message bytes 71 43 are read low byte first, giving 0x4371.
    EXPECT_EQ(Game()->EnemyNpc, 0x4371);
    EXPECT_EQ(Game()->Lives, c.lives);
    EXPECT_EQ(Player().Equip[3].ItemId, 18032);
    EXPECT_EQ(Player().WeaponLook, 18032);
    // Later tests count their distances from this starting point, 150 across and 500 down.
    EXPECT_EQ(Player().PosX, 150);
    EXPECT_EQ(Player().PosY, 500);
    Dispatch("39 02");
  }
}

TEST_F(BrawlTest, EnemiesDropInOneEveryFiftyFramesAndNeverMoreThanTwenty) {
  StartBrawl("00");
  Player().Untouchable = 1;
  Player().UntouchableTime = 1 << 30;  // no touch ends the game on the way
  for (int frame = 1; frame <= 49; ++frame) Frame();
  EXPECT_EQ(Game()->EnemyCount, 0);
  Frame();
  EXPECT_EQ(Game()->EnemyCount, 1);
  ASSERT_NE(Game()->Enemy(1), nullptr);
  EXPECT_EQ(Game()->Enemy(1)->JumpOn, 1) << "it drops in";
  EXPECT_GE(Game()->Enemy(1)->PosX, 90);
  EXPECT_LT(Game()->Enemy(1)->PosX, 710);
  // 1200 frames would have room for 24 enemies at one per 50, so a count of 20 shows the limit at
  // work.
  for (int frame = 51; frame <= 1200; ++frame) Frame();
  EXPECT_EQ(Game()->EnemyCount, 20);
}

TEST_F(BrawlTest, TheNewEnemyStandsWhereTheRandomNumbersPutIt) {
  StartBrawl();
  // The next frame is then the 50th, on which an enemy is dealt.
  Game()->FrameCounter = 49;
  h.clock.ScriptRandom({100, 30});
  Frame();
  ASSERT_NE(Game()->Enemy(1), nullptr);
  // The first random number counts from the left bound of 90: 90 + 100 = 190. The second gives 440
  // + 30 = 470. The targets are checked because the enemy is still dropping in.
  EXPECT_EQ(Game()->Enemy(1)->TargetX, 190);
  EXPECT_EQ(Game()->Enemy(1)->TargetY, 470);
}

TEST_F(BrawlTest, AStrikeKnocksAnEnemyDownOnceAndItGoesAfterThreeSteps) {
  StartBrawl();
  const int32_t width = Player().GetPictureWidth();
  ASSERT_EQ(width, 40);
  // One figure width to the right, at 190, is within reach of a figure facing right (frame 6).
  TScotd_role& enemy = PlaceEnemy(150 + width, 500);
  Player().Frame = 6;
  Game()->KeyDown(Brawl::kKeySpace);
  EXPECT_EQ(Player().Frame, 35);
  Frame();
  EXPECT_EQ(Game()->Score, 1);
  EXPECT_EQ(enemy.KnockedDown, 1);
  EXPECT_EQ(enemy.Frame, 27);
  EXPECT_EQ(Game()->FlashOn, 1);
  // The strike lasts 15 frames: the enemy lying there scores no more.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(Game()->Score, 1);
  // Nor does it hurt, standing on the player.
  enemy.PosX = Player().PosX;
  enemy.PosY = Player().PosY;
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(Game()->Lives, 3);
  // Three 50-frame steps lying down, then its slot is empty.
  Game()->FrameCounter = 49;
  Frame();
  // The test has run only 41 frames before the counter is first set, so none of the 50-frame steps
  // was used up early. Setting it to 49, 99 and 149 puts each step on the very next frame. The
  // third step destroys the enemy, and the reference to it must not be used after that.
  Game()->FrameCounter = 99;
  Frame();
  EXPECT_NE(Game()->Enemy(1), nullptr);
  Game()->FrameCounter = 149;
  Frame();
  EXPECT_EQ(Game()->Enemy(1), nullptr);
}

TEST_F(BrawlTest, TheStrikeReachesOnlyTheSideTheFigureFaces) {
  StartBrawl();
  const int32_t w = Player().GetPictureWidth();
  const int32_t hgt = Player().GetPictureHeight();
  // Offsets are from the player to the enemy, tried on both sides of each limit. With a figure of
  // 40 by 80, facing right (6) hits from 1 to 54 across and from 80 above to level. Facing left
  // (2) hits from 54 on the left to 19 on the right, and down to 40 below. The two areas are not
  // mirror images.
  const struct {
    uint8_t facing;
    int32_t dx, dy;
    bool hit;
  } cases[] = {
      {6, 1, 0, true},
      {6, w + 14, 0, true},
      {6, w + 15, 0, false},
      {6, 0, 0, false},
      {6, 10, -hgt, true},
      {6, 10, -hgt - 1, false},
      {6, 10, 1, false},
      {2, -w - 14, 0, true},
      {2, -w - 15, 0, false},
      {2, w / 2 - 1, 0, true},
      {2, w / 2, 0, false},
      {2, 0, hgt / 2, true},
      {2, 0, hgt / 2 + 1, false},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh game, as the strike and the knocked-down enemy would carry over. On
    // the first round there is no game to end.
    Dispatch("39 02");
    StartBrawl();
    TScotd_role& enemy = PlaceEnemy(150 + c.dx, 500 + c.dy);
    Player().Frame = c.facing;
    Player().Untouchable = 1;
    Game()->KeyDown(Brawl::kKeySpace);
    Frame();
    EXPECT_EQ(enemy.KnockedDown, c.hit ? 1 : 0) << int{c.facing} << " " << c.dx << "," << c.dy;
  }
}

TEST_F(BrawlTest, ATouchCostsALifeThenTheFigureIsUntouchableForAHundredFrames) {
  StartBrawl();
  TScotd_role& enemy = PlaceEnemy(150, 500);
  enemy.WalkDirection = 2;
  Player().Frame = 6;
  Frame();
  EXPECT_EQ(Game()->Lives, 2);
  EXPECT_EQ(Player().Untouchable, 1);
  EXPECT_EQ(Player().Hurt, 1);
  EXPECT_EQ(Player().ActionCode, 30) << "hurt";
  // The enemy is put back on the player before each frame, so that walking off cannot be why no
  // life is lost. These 98 frames and the first touch make 99.
  for (int i = 0; i < 98; ++i) {
    enemy.PosX = Player().PosX;
    enemy.PosY = Player().PosY;
    Frame();
  }
  EXPECT_EQ(Game()->Lives, 2);
  enemy.PosX = Player().PosX;
  enemy.PosY = Player().PosY;
  Frame();
  // Two frames are run, so the second life may go on frame 100 or 101; the test does not tell
  // which.
  Frame();
  EXPECT_EQ(Game()->Lives, 1) << "a hundred frames on, a touch counts again";
}

TEST_F(BrawlTest, ATouchWhileStrikingCostsNothing) {
  StartBrawl();
  TScotd_role& enemy = PlaceEnemy(150, 500);
  Player().Frame = 2;
  Game()->KeyDown(Brawl::kKeySpace);
  for (int i = 0; i < 5; ++i) {
    enemy.PosX = Player().PosX;
    enemy.PosY = Player().PosY;
    // The strike knocks the enemy down, and one lying down does not hurt. Standing it up again
    // leaves the strike as the only protection, and five frames stay within the strike's fifteen.
    enemy.KnockedDown = 0;
    Frame();
  }
  EXPECT_EQ(Game()->Lives, 3);
}

TEST_F(BrawlTest, AHeldArrowKeyWalksTwelvePixelsAFrameFiveStepsAKey) {
  StartBrawl();
  Player().Untouchable = 1;
  Game()->KeyDown(Brawl::kKeyRight);
  EXPECT_EQ(Player().Frame, 65);
  for (int i = 0; i < 3; ++i) Frame();
  // Three steps of 12 from 150 make 186, with two of the five steps left.
  EXPECT_EQ(Player().PosX, 186);
  Game()->KeyDown(Brawl::kKeyRight);  // a held key repeats: five steps again
  for (int i = 0; i < 5; ++i) Frame();
  // The second press sets the steps back to five instead of adding them: 186 + 60 = 246, and the
  // next frame moves no further.
  EXPECT_EQ(Player().PosX, 246);
  EXPECT_EQ(Player().Walking, 0);
  Frame();
  EXPECT_EQ(Player().PosX, 246);
  Game()->KeyDown(Brawl::kKeyLeft);
  EXPECT_EQ(Player().Frame, 64);
  Frame();
  EXPECT_EQ(Player().PosX, 234);
}

TEST_F(BrawlTest, AClickWalksTowardsItsPointAndStrikesWhenThere) {
  StartBrawl();
  Player().Untouchable = 1;
  Frame();
  manage.MouseDown(kMouseLeft, 0, 400, 300);
  Frame();
  EXPECT_EQ(Player().Walking, 1);
  EXPECT_EQ(Player().Frame, 65);
  // The limit of 60 frames keeps a walk that never arrives from hanging the test.
  for (int i = 0; i < 60 && Game()->ClickPending != 0; ++i) Frame();
  EXPECT_EQ(Game()->ClickPending, 0);
  EXPECT_EQ(Player().Striking, 1);
  // The walk ends within one figure width of the point, not exactly on it.
  EXPECT_LT(std::abs(Player().ScreenX - 400), Player().GetPictureWidth());
}

TEST_F(BrawlTest, TheSpaceBarEmptiesTheChatInput) {
  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  ScopedGlobal<TSe_InputBar*> barGlobal{Se_InputBar, &bar};
  StartBrawl();
  bar.Editor->SetText("hello ");
  manage.KeyDown(Brawl::kKeySpace);
  EXPECT_EQ(bar.Editor->Text, "");
  EXPECT_EQ(Player().Striking, 1);
}

TEST_F(BrawlTest, KeysReachTheGameWhateverRunsWhileItsObjectExists) {
  StartBrawl();
  Dispatch("39 01 05 0000 01");  // another op: the brawl object stays
  ASSERT_NE(Game(), nullptr);
  manage.KeyDown(Brawl::kKeyUp);
  EXPECT_EQ(Player().JumpOn, 1);
  EXPECT_EQ(Player().JumpCounter, 50);
}

TEST_F(BrawlTest, AFullJumpRisesAHundredAndTwentyFivePixelsAndComesBack) {
  StartBrawl();
  Player().Untouchable = 1;
  // Outlasts the jump, so that no touch can disturb the figure on its way.
  Player().UntouchableTime = 1000;
  Player().Frame = 6;
  manage.MouseDown(kMouseRight, 0, 10, 10);
  EXPECT_EQ(Player().Frame, 37);
  int32_t top = 500;
  for (int i = 0; i < 50; ++i) {
    Frame();
    top = std::min(top, Player().PosY);
  }
  // Smaller values are higher on the screen: 500 - 125 = 375. The 50 frames match the jump
  // counter's starting value, so the figure lands on the last one.
  EXPECT_EQ(top, 375);
  EXPECT_EQ(Player().PosY, 500);
  EXPECT_EQ(Player().JumpOn, 0);
  EXPECT_EQ(Player().HeldFrame, kNoFrame);
}

TEST_F(BrawlTest, TheTenthPointAddsALifeAndTwentyWinOnceThenPlayGoesOn) {
  StartBrawl();
  Game()->Score = 9;
  TScotd_role& enemy = PlaceEnemy(170, 500);
  Player().Frame = 6;
  Player().Untouchable = 1;
  Game()->KeyDown(Brawl::kKeySpace);
  Frame();
  EXPECT_EQ(Game()->Score, 10);
  EXPECT_EQ(Game()->Lives, 4) << "even with every starting life";
  enemy.KnockedDown = 0;
  // Twenty points win, set directly instead of striking ten more enemies.
  Game()->Score = 20;
  std::vector<std::string> sent;
  // 100 frames of 30 ms give the win three seconds to be reported. Messages are gathered on each
  // frame, so a second report would show up too.
  for (int i = 0; i < 100; ++i) {
    Frame(30);
    for (const std::string& s : Sent()) sent.push_back(s);
  }
  EXPECT_EQ(sent, std::vector<std::string>{"39 01 01"});
  // After the report the score and lives are back at their starting values, which is why the win
  // is not found again.
  EXPECT_EQ(Game()->Score, 0);
  EXPECT_EQ(Game()->Lives, 3);
  for (int i = 0; i < 150; ++i) Frame(30);
  EXPECT_TRUE(Sent().empty()) << "the game plays on, reporting nothing more";
}

TEST_F(BrawlTest, TheLastLifeLostLaysTheFigureDownAndReportsTheLoss) {
  StartBrawl();
  // Set directly, without a touch, so the 100 frames until the report count from the next frame.
  Game()->Lives = 0;
  Player().Frame = 2;
  for (int i = 0; i < 99; ++i) Frame();
  EXPECT_EQ(Player().Frame, 26);
  EXPECT_TRUE(Sent().empty());
  Frame();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_EQ(Game()->Lives, 3);
}

TEST_F(BrawlTest, QReportsTheLossAndThePlayStops) {
  StartBrawl();
  // A winning score, so the check shows that Q reports a loss all the same and that no win follows
  // in the next 200 frames.
  Game()->Score = 20;
  manage.KeyDown(Brawl::kKeyQ);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  for (int i = 0; i < 200; ++i) Frame(30);
  EXPECT_TRUE(Sent().empty());
  // Input after the stop must not keep the closing message from removing the game and bringing the
  // buttons back.
  manage.KeyDown(Brawl::kKeyLeft);
  manage.MouseDown(kMouseLeft, 0, 10, 10);
  Dispatch("39 02");
  EXPECT_EQ(Game(), nullptr);
  EXPECT_TRUE(buttons.Visible);
}

}  // namespace
}  // namespace minigames_test
