#pragma once
// The sound manager on a null output over the sample folder's log-in, mini-game, role-game
// and arcade files: a game's sound plays only when its file is in the folder, and the null output
// never drains a slot, so a slot that plays a file shows that the game played it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/sdl_audio.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_Game.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"

namespace minigames_test {

class ArcadeSound {
 public:
  explicit ArcadeSound(const std::filesystem::path& folder) {
    form_.AudioFactory = [] { return platform::MakeNullAudioDevice(); };
    InitSound();
    const samplefolder::TSampleContext context{folder, {}, {}};
    std::string error;
    // The login files hold the chime that is shared with the log-in.
    EXPECT_TRUE(samplefolder::WriteLoginFiles(context, &error) &&
                samplefolder::WriteMiniGameFiles(context, &error) &&
                samplefolder::WriteRoleGameFiles(context, &error) &&
                samplefolder::WriteArcadeFiles(context, &error))
        << error;
  }
  ~ArcadeSound() {
    FreeSound();
    SoundReady = 0;
    CurrentMusic.clear();
  }
  ArcadeSound(const ArcadeSound&) = delete;
  ArcadeSound& operator=(const ArcadeSound&) = delete;

  // Whether an effect slot plays `file` (compared without case, as the folder finds it).
  static bool Playing(const std::string& file) {
    if (SoundReady != 1 || !Sound) return false;
    for (int slot = kFirstEffectSlot; slot <= kLastEffectSlot; ++slot) {
      const auto& stream = Sound->Streams[static_cast<size_t>(slot)];
      if (stream && stream->Playing() && SameName(stream->FileName(), file)) return true;
    }
    return false;
  }
  // Every effect slot stopped, so that a check sees only what plays after it.
  static void Quiet() {
    if (SoundReady != 1 || !Sound) return;
    for (int slot = kFirstEffectSlot; slot <= kLastEffectSlot; ++slot)
      if (Sound->Streams[static_cast<size_t>(slot)])
        Sound->Streams[static_cast<size_t>(slot)]->Stop();
  }

 private:
  static bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }

  TForm1 form_{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
};

}  // namespace minigames_test
