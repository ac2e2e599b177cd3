// The storyteller's film "sty\101.sty" (also the fox king's reborn film "sty\14096.sty") and
// its picture strip: four frames stacked, each its number on its own colour, a skin picture of
// the menu folder.
#include <string>

#include "datwriters/sample_tables.h"
#include "eventwriters/sample_film.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"

namespace samplefolder {

namespace {

std::string FilmStrip() {
  using namespace eventwriters;
  constexpr uint32_t kColours[] = {0xE05050, 0xE0C040, 0x50C060, 0x5080E0};
  picwriters::PlaceholderArt art(
      kSampleFilmStripWidth, kSampleFilmStripFrameHeight * kSampleFilmStripFrames, kTransparent);
  for (int frame = 0; frame < kSampleFilmStripFrames; ++frame) {
    const int top = frame * kSampleFilmStripFrameHeight;
    art.Ellipse(4, top + 4, kSampleFilmStripWidth - 8, kSampleFilmStripFrameHeight - 8,
                kColours[frame]);
    art.Label(kSampleFilmStripWidth / 2 - 8, top + kSampleFilmStripFrameHeight / 2 - 10,
              std::to_string(frame + 1), 0xF8F8F8, 3);
  }
  return art.Bmp();
}

}  // namespace

bool WriteFilmFiles(const TSampleContext& context, std::string* error) {
  // The fox king's reborn film plays the same scenes.
  return WriteSampleFile(context, "sty/" + std::to_string(eventwriters::kSampleFilm) + ".sty",
                         eventwriters::SampleFilmFile(), error) &&
         WriteSampleFile(context, "sty/" + std::to_string(datwriters::kSampleRebornFilm) + ".sty",
                         eventwriters::SampleFilmFile(), error) &&
         WriteSampleFile(
             context, std::string("menu/skins/default/") + eventwriters::kSampleFilmStrip + ".bmp",
             FilmStrip(), error);
}

}  // namespace samplefolder
