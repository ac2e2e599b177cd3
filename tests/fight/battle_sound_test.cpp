// A fighter's sound cues on the fake clock and a null sound output: moments by motion step
// and by milliseconds, each cue once, the voice keeping the cries back, the order in which
// due cues reach the effect slots, and nothing but the clearing without sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/CH_BattleSound.h"
#include "platform/clock.h"
#include "sound/sound_fixture.h"

namespace testing_support {
namespace battle_sound_test {
namespace {

// Plays sound cues against a fake clock and reads the result from cue states and effect slots. A
// cue starts at State 0, MarkDue raises it to 1 when its moment has come, PlayDue plays it and
// sets 2, and Reset takes it back to 0. Tests therefore call Reset, move the clock, then call
// MarkDue and PlayDue in that order.
class BattleSoundTest : public SoundTest {
 protected:
  BattleSoundTest() : scoped_(clock) {}

  // Which of the named cues' files play on the effect slots, in slot order.
  std::vector<std::string> Playing() {
    std::vector<std::string> names;
    for (const int slot : PlayingSlots()) names.push_back(Slot(slot).FileName());
    return names;
  }
  // Writes the file with a forward slash, while Game names the same file with a backslash, as the
  // cues and the slots' FileName hold it.
  void Wave(const std::string& name) { WriteWave("Sound/" + name + ".wav", 2000); }
  static std::string Game(const std::string& name) { return "Sound\\" + name + ".wav"; }

  // Must stay declared before scoped_, which is built from it and has to be destroyed first.
  platform::FakeClock clock;
  platform::ScopedClock scoped_;
};

TEST_F(BattleSoundTest, MomentsByStepAndByMilliseconds) {
  struct TMomentCase {
    const char* name;
    int32_t moment;
    uint8_t counter;  // the motion step the frames run at
    uint32_t waitMs;  // time passed before the frame
    bool plays;
  };
  // Moments from 1 to 100 are motion steps, larger ones milliseconds, and 0 or less is due at
  // once. The case of 101 proves the border: the counter stands at 101, yet the cue is not due
  // because only 100 ms have passed.
  const TMomentCase cases[] = {
      {"step 12 before it", 12, 11, 0, false},
      {"step 12 reached", 12, 12, 0, true},
      {"step 12 passed", 12, 40, 0, true},
      {"step 100", 100, 100, 0, true},
      {"0 ms at once", 0, 0, 0, true},
      {"250 ms early", 250, 0, 249, false},
      {"250 ms", 250, 0, 250, true},
      {"101 read as ms", 101, 101, 100, false},
      {"a negative moment at once", -5, 0, 0, true},
  };
  Wave("SEB0007");
  for (const TMomentCase& c : cases) {
    CH_TBattleSound sound;
    sound.Cues[1] = {Game("SEB0007"), c.moment, 0, 0};
    sound.CueCount = 1;
    // The waiting time counts from Reset, so it has to come before the clock moves.
    sound.Reset();
    clock.Advance(c.waitMs);
    sound.MarkDue(c.counter);
    EXPECT_EQ(sound.Cues[1].State, c.plays ? 1 : 0) << c.name;
    sound.PlayDue();
    EXPECT_EQ(sound.Cues[1].State, c.plays ? 2 : 0) << c.name;
  }
}

TEST_F(BattleSoundTest, ACuePlaysOnceUntilReset) {
  Wave("SEB0012");
  CH_TBattleSound sound;
  sound.Cues[1] = {Game("SEB0012"), 12, 0, 0};
  sound.CueCount = 1;
  sound.Reset();
  int plays = 0;
  for (uint8_t counter = 1; counter <= 20; ++counter) {
    sound.MarkDue(counter);
    // State 1 is visible only between MarkDue and PlayDue. From step 12 to 20 the moment stays
    // reached, so a count of 1 shows that the cue's state alone prevents a replay.
    if (sound.Cues[1].State == 1) ++plays;
    sound.PlayDue();
  }
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(Playing(), (std::vector<std::string>{Game("SEB0012")}));
  sound.Reset();
  EXPECT_EQ(sound.Cues[1].State, 0);
  sound.MarkDue(12);
  EXPECT_EQ(sound.Cues[1].State, 1) << "the next cast plays it again";
}

TEST_F(BattleSoundTest, DueCuesPlayInTheirGroupsOrderAndTheVoiceHoldsTheCriesBack) {
  for (const char* name : {"a", "b", "hit", "cry", "voice"}) Wave(name);
  CH_TBattleSound sound;
  sound.VoiceCue = {Game("voice"), 0, 0, 0};
  // Cries and hit sounds have no count to set: these are found at indices 2 and 5 although the
  // entries before them are empty.
  sound.CryCues[2] = {Game("cry"), 0, 0, 0};
  sound.HitSoundCues[5] = {Game("hit"), 0, 0, 0};
  sound.Cues[1] = {Game("a"), 0, 0, 0};
  sound.Cues[2] = {Game("b"), 3, 0, 0};
  sound.Cues[3] = {"", 0, 0, 0};  // no cue: never due
  sound.CueCount = 3;
  sound.Reset();
  sound.MarkDue(3);
  EXPECT_EQ(sound.CryCues[2].State, 0) << "not marked while the voice is due";
  EXPECT_EQ(sound.Cues[3].State, 0);
  sound.PlayDue();
  EXPECT_EQ(Playing(),
            (std::vector<std::string>{Game("a"), Game("b"), Game("hit"), Game("voice")}));
  // The voice is now at State 2, so the cry can be marked, but PlayDue still does not play it and
  // the slots keep their four files.
  sound.MarkDue(3);
  sound.PlayDue();
  EXPECT_EQ(sound.CryCues[2].State, 1) << "due once the voice has played, but held back";
  EXPECT_EQ(Playing().size(), 4u);

  // Without a voice the cries play after the hit sounds.
  CH_TBattleSound quiet;
  quiet.CryCues[1] = {Game("cry"), 0, 0, 0};
  quiet.HitSoundCues[1] = {Game("hit"), 0, 0, 0};
  quiet.Reset();
  quiet.MarkDue(0);
  quiet.PlayDue();
  EXPECT_EQ(quiet.CryCues[1].State, 2);
}

TEST_F(BattleSoundTest, CountsBeyondTheListAreNeverRead) {
  Wave("last");
  CH_TBattleSound sound;
  sound.Cues[kBattleSoundCues] = {Game("last"), 0, 0, 0};
  // The count is far above the list's size, so the loops must stop at the last entry,
  // kBattleSoundCues, and still play it.
  sound.CueCount = 255;
  sound.Reset();
  sound.MarkDue(255);
  sound.PlayDue();
  EXPECT_EQ(sound.Cues[kBattleSoundCues].State, 2);
}

TEST_F(BattleSoundTest, WithoutSoundOnlyClearingWorks) {
  Wave("a");
  SoundReady = 0;
  CH_TBattleSound sound;
  EXPECT_EQ(sound.VoiceCue.Stamp, 0);
  // The stamp of 7 is a marker: a Reset that did its work would overwrite it. The moment of 0
  // would make the cue due at once if there were sound.
  sound.Cues[1] = {Game("a"), 0, 0, 7};
  sound.CueCount = 1;
  sound.Reset();
  EXPECT_EQ(sound.Cues[1].Stamp, 7) << "not reset";
  sound.MarkDue(50);
  sound.PlayDue();
  EXPECT_EQ(sound.Cues[1].State, 0);
  EXPECT_TRUE(Playing().empty());
  sound.Clear();
  EXPECT_EQ(sound.Cues[1].Name, "");
  EXPECT_EQ(sound.CueCount, 0);
  // Put back by hand for the tests that follow. The checks above are all EXPECT, which carry on
  // after a failure; an ASSERT would leave the function before this line.
  SoundReady = 1;
}

TEST(TickDueTest, TrueOnceTheTimeHasPassedAndThenCountsAgain) {
  platform::FakeClock clock;
  platform::ScopedClock scoped(clock);
  // TickDue takes the stamp by reference. Exactly 100 ms is enough to be due, and the stamp then
  // moves to the current time, so the next call is false until another 100 ms pass.
  double stamp = clock.GetTickCount();
  EXPECT_FALSE(TickDue(stamp, 100));
  clock.Advance(100);
  EXPECT_TRUE(TickDue(stamp, 100));
  EXPECT_EQ(stamp, clock.GetTickCount());
  EXPECT_FALSE(TickDue(stamp, 100));
}

}  // namespace
}  // namespace battle_sound_test
}  // namespace testing_support
