// The music centre's and the MP3 player's files: two more tracks in sound\ beside names the
// centre leaves out, three short MP3s in mp3s\ (two with one title, one without a tag), the
// play list naming one of them and a file that is not there, and the two windows' pictures.
#include <string>
#include <vector>

#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"
#include "support/big5_literal.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {
namespace {

using uipics::TCut;

// The table is built on the first call and the same object is handed back afterwards. In the
// StateRows entries the height covers all three rows, so a 25 x 75 button has rows 25 high and a
// 17 x 51 arrow has rows 17 high; a new row height means changing the total as well.
const std::vector<uipics::TNamedPicture>& MusicPictures() {
  static const std::vector<uipics::TNamedPicture> pictures = {
      {"form_MusicCenter", 242, 379, TCut::NineSlice, 1, 20},
      {"icon_m_Play", 25, 25, TCut::Plain, 1, 0},
      {"btn_m_Play", 25, 75, TCut::StateRows, 3, 0},
      {"btn_m_Stop", 25, 75, TCut::StateRows, 3, 0},
      {"btn_m_Prev", 25, 75, TCut::StateRows, 3, 0},
      {"btn_m_Next", 25, 75, TCut::StateRows, 3, 0},
      {"Btn_ArrowUP_1", 17, 51, TCut::StateRows, 3, 0},
      {"Btn_ArrowDn_1", 17, 51, TCut::StateRows, 3, 0},
      {"play3", 16, 16, TCut::Plain, 1, 0},
      {"Pause3", 16, 16, TCut::Plain, 1, 0},
      {"Stop3", 16, 16, TCut::Plain, 1, 0},
      {"PlayNext3", 16, 16, TCut::Plain, 1, 0},
      {"PlayPrev3", 16, 16, TCut::Plain, 1, 0},
      {"repeat3", 16, 16, TCut::Plain, 1, 0},
      {"VolDn", 16, 16, TCut::Plain, 1, 0},
      {"VolUp", 16, 16, TCut::Plain, 1, 0},
      {"SizeDn", 16, 16, TCut::Plain, 1, 0},
      {"SizeUp", 16, 16, TCut::Plain, 1, 0},
      {"rail_W3", 320, 15, TCut::Plain, 1, 0},
      {"bar_W3", 320, 15, TCut::Plain, 1, 0},
      {"rail_H3", 15, 230, TCut::Rail, 1, 15},
      {"bar_H3", 15, 30, TCut::Plain, 1, 0},
  };
  return pictures;
}

// Encodes the notes with no tag of its own, so a caller adds an ID3v2 block in front or an ID3v1
// block behind, and untagged.mp3 takes the result as it is. The 2 given to MakeMp3 and the 2 given
// to Tune have to change together.
std::string SampleMp3(const std::vector<double>& notes) {
  return soundwriters::MakeMp3(2, kSampleMusicRate, Tune(notes, 4000, 2));
}

}  // namespace

// Writes the pictures first, then the sounds, the MP3s and the play list in one && chain, so the
// first failure skips the rest and leaves the files already written in place. The play list
// alternates a path line with a title line, each ended by \r\n, and its paths use backslashes
// although the files are written with forward slashes.
bool WriteMusicFiles(const TSampleContext& context, std::string* error) {
  for (const uipics::TNamedPicture& p : MusicPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + p.Name + ".bmp",
                         uipics::MakePlaceholderBmp(p), error))
      return false;
  }
  const std::vector<double> tune{523.3, 587.3, 659.3, 0, 659.3, 587.3, 523.3, 0};
  const std::vector<double> low{261.6, 329.6, 392.0, 0, 392.0, 329.6, 261.6, 0};
  // These Big5 bytes go into both the ID3v2 and the ID3v1 tag of river_a.mp3. river_b.mp3 carries
  // the same title as a plain literal instead, so the two files agree in title but not in bytes.
  const std::string river = "河畔"_b5;
  // Builds an ID3v2.3 tag whose title and artist frames carry encoding byte 0, which names no
  // Big5, so a reader has to work that out itself. river_b.mp3 uses version 2.4 with encoding byte
  // 3, UTF-8, and so does not go through this helper.
  const auto tag = [](const std::string& title, const std::string& artist) {
    return soundwriters::MakeId3v2(3, {{"TIT2", 0, title}, {"TPE1", 0, artist}});
  };
  // The music centre's two tracks; the effects and the default music stay out of its list.
  return WriteSampleFile(context, "sound/" + std::string("晨曦"_b5) + ".wav",
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, Tune(tune, 4000, 2)),
                         error) &&
         WriteSampleFile(context, "sound/Evening.wav",
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, Tune(low, 4000, 2)),
                         error) &&
         WriteSampleFile(context, "sound/SEB_bell.wav",
                         soundwriters::MakePcmWave(1, kSampleMusicRate, 16, Tune({880.0}, 2000, 1)),
                         error) &&
         WriteSampleFile(context, "mp3s/river_a.mp3",
                         tag(river, "Sample Band") + SampleMp3(tune) +
                             soundwriters::MakeId3v1(river, "Sample Band", "Demo"),
                         error) &&
         WriteSampleFile(context, "mp3s/river_b.mp3",
                         soundwriters::MakeId3v2(4, {{"TIT2", 3, "河畔"}, {"TPE1", 3, "樂團"}}) +
                             SampleMp3(low),
                         error) &&
         WriteSampleFile(context, "mp3s/untagged.mp3", SampleMp3({440.0, 0, 440.0, 0}), error) &&
         WriteSampleFile(context, "mp3s/Winamp.bm",
                         "mp3s\\river_b.mp3\r\n" + std::string("河畔（二）"_b5) +
                             "\r\nmp3s\\missing.mp3\r\nMissing\r\n",
                         error);
}

}  // namespace samplefolder
