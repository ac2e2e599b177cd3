// The main form's sound steps: the output and the sound manager come up at their creation
// step, the voice packs' directories are read when the packs exist, every frame tops the
// output up, and the sound goes before its output.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "graphics/CY_WMG.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/sdl/sdl_audio.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"

namespace sound_hooks_test {

namespace {

class ConstantWave : public platform::WaveStream {
 public:
  platform::WaveFormat GetFormat() const override {
    return platform::WaveFormat{1, 2, 44100, 176400, 4, 16};
  }
  int64_t GetSize() const override { return 44100 * 4; }
  int32_t Read(void* buffer, int32_t count) override {
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, GetSize() - position_));
    std::vector<int16_t> samples(static_cast<size_t>(n) / 2, 1000);
    std::memcpy(buffer, samples.data(), static_cast<size_t>(n));
    position_ += n;
    return n;
  }
};

TEST(FormSoundTest, SoundComesUpAtItsStepIsFedEveryFrameAndGoesBeforeItsOutput) {
  testing_support::TempFolder folder(true);
  folder.Write("Data/odd.dat", picwriters::MakePack({{"a.ogg", "clip"}}));
  platform::FakeClock clock;
  platform::ScopedClock scoped(clock);
  std::vector<std::string> trace;
  TForm1 form([](const TDisplayRequest&) { return std::make_unique<platform::HeadlessDisplay>(); });
  form.ManualFrameClock = true;
  form.AudioFactory = [] { return platform::MakeNullAudioDevice(); };
  form.Hooks.InitSound = [&] {
    trace.push_back("init");
    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_NE(form.InitialDXSound(), nullptr);
  };
  form.Frame.Add(TFramePhase::kGameTimers, [&] { trace.push_back("game frame"); });
  form.Hooks.FreeSound = [&] {
    trace.push_back("free");
    EXPECT_NE(form.DXSound1, nullptr);
  };
  form.FormCreate({"2", "0", "0"});
  EXPECT_EQ(trace, std::vector<std::string>{"init"});
  ASSERT_NE(OddWmg, nullptr);
  EXPECT_EQ(OddWmg->GetSize("a.ogg"), 4u);
  EXPECT_EQ(OddD01Wmg, nullptr);

  ConstantWave wave;
  platform::AudioStream stream(*form.DXSound1);
  stream.SetWaveStream(&wave);
  stream.Play();
  std::vector<int16_t> out(2 * 30000);
  form.DXSound1->Mix(out.data(), 30000);  // more than the buffer held
  EXPECT_EQ(out[2 * 29999], 0);
  form.DXTimer1Timer();  // a login frame: topped up, at the login screens' 80 %
  form.DXSound1->Mix(out.data(), 1);
  EXPECT_EQ(out[0], 800);
  EXPECT_EQ(trace, std::vector<std::string>{"init"});

  FCtrl->InGame = 1;
  form.DXTimer1Timer();
  EXPECT_EQ(trace, (std::vector<std::string>{"init", "game frame"}));

  stream.SetWaveStream(nullptr);
  form.FormDestroy();
  EXPECT_EQ(trace, (std::vector<std::string>{"init", "game frame", "free"}));
  EXPECT_EQ(form.DXSound1, nullptr);
  EXPECT_EQ(OddWmg, nullptr);
}

}  // namespace

}  // namespace sound_hooks_test
