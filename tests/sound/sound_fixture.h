#pragma once
// The sound manager started as the main form starts it, on a null output, in a temporary
// program folder, with the neighbours it reads set by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "platform/sdl/sdl_audio.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "sound/CY_OptionForm.h"
#include "sound/QvOggPlayer.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "soundwriters/sound_writers.h"

namespace testing_support {

// The text of the wave-stream error `work` raises; "no error" when it raises none.
template <typename Work>
std::string WaveErrorOf(Work&& work) {
  try {
    work();
  } catch (const EWaveStreamError& e) {
    return e.what();
  }
  return "no error";
}

// Stereo 44,100 Hz frames whose left sample tells the frame number (modulo 30,000).
inline std::vector<int16_t> RampSamples(int frames) {
  std::vector<int16_t> s;
  for (int i = 0; i < frames; ++i) {
    s.push_back(static_cast<int16_t>(i % 30000));
    s.push_back(static_cast<int16_t>(-(i % 30000)));
  }
  return s;
}

class SoundTest : public ::testing::Test {
 protected:
  explicit SoundTest(bool withDevice = true) {
    if (withDevice) {
      form.AudioFactory = [this] {
        auto made = platform::MakeNullAudioDevice();
        device = made.get();
        return made;
      };
    }
    FCtrl = &ctrl;
    ctrl.InGame = 1;
    SoundNeighbours = TSoundNeighbours{};
    SoundNeighbours.PlayerMusic = [this] { return &music; };
    form.Hooks.PlayerScene = [this] { return scene; };
    InitSound();
  }
  ~SoundTest() override {
    FreeSound();
    SoundReady = 0;
    CurrentMusic.clear();
    SoundNeighbours = TSoundNeighbours{};
    CY_OptionForm = nullptr;
    OddWmg = nullptr;
    OddD01Wmg = nullptr;
    FCtrl = nullptr;
  }

  // A one-second ramp wave (or `frames` frames) at a game path.
  void WriteWave(const std::string& relative, int frames = 44100) {
    folder.Write(relative, soundwriters::MakePcmWave(2, 44100, 16, RampSamples(frames)));
  }
  // Tops up and mixes `frames` frames, as frames of the game and the output would.
  std::vector<int16_t> Mix(int frames) {
    device->Update();
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    device->Mix(out.data(), frames);
    return out;
  }
  Twb_AudioFileStream& Slot(int i) { return *Sound->Streams[static_cast<size_t>(i)]; }
  std::vector<int> PlayingSlots() {
    std::vector<int> playing;
    for (int i = 0; i < kSoundSlots; ++i) {
      if (Sound->Streams[static_cast<size_t>(i)]->Playing()) playing.push_back(i);
    }
    return playing;
  }

  TempFolder folder{true};
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  TFCtrl ctrl;
  platform::AudioDevice* device = nullptr;
  TMusicMemory music;
  uint16_t scene = 0;
};

}  // namespace testing_support
