// The per-player settings file on arbitrary bytes: the options, chat and compound loads,
// then each save on what was read, after which its own load must find every key it wrote.
// Input: four bytes of the player id (little-endian), then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hud/PlayerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int32_t id = static_cast<int32_t>(static_cast<uint32_t>(data[0]) | (data[1] << 8) |
                                          (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24));
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);

  TSettingsLines lines = TSettingsLines::Parse(bytes);
  TOptionSettings options;
  LoadOptionSettings(&lines, id, options);
  const TTalkSettings talk = LoadTalkSettings(&lines, id);
  TCompoundSettings compound;
  LoadCompoundSettings(&lines, id, compound);

  const size_t before = lines.Lines().size();
  SaveOptionSettings(lines, id, options, compound);
  SaveTalkSettings(lines, id, talk);
  SaveCompoundSettings(lines, true, id, compound);
  // A writer never drops a line.
  if (lines.Lines().size() < before) __builtin_trap();

  TSettingsLines again = TSettingsLines::Parse(lines.Text());
  TOptionSettings reread;
  if (!LoadOptionSettings(&again, id, reread)) __builtin_trap();
  if (reread.MusicVolume != options.MusicVolume || reread.ChannelColor != options.ChannelColor ||
      reread.HumInfo != options.HumInfo || reread.BattleSwitch != options.BattleSwitch) {
    __builtin_trap();
  }
  const TTalkSettings talkAgain = LoadTalkSettings(&again, id);
  if (talkAgain.FormSizeW != talk.FormSizeW || talkAgain.ReSizeY != talk.ReSizeY) __builtin_trap();
  return 0;
}
