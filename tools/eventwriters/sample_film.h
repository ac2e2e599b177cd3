#pragma once
// The sample town's storyteller and its film "sty\101.sty": a click on the storyteller
// starts its event, which the demo server plays as one film step (step kind 5, option 1,
// the film's number); the film, about ten seconds on the town itself, fades in, pans the
// camera, walks the player, its current pet and the storyteller, plays a labelled picture strip
// twice, shows two lines of the talk table, shakes and fades out.
#include <cstdint>
#include <string>

#include "graphics/FT_MovieFile.h"

namespace eventwriters {

// The actor id of the player's current pet.
inline constexpr int32_t kSampleFilmCurrentPet = 99913;
// The storyteller's index among the town's event NPCs, its NPC look, its place (north-east
// of where the player arrives, away from the walks the road tests take) and its event.
inline constexpr uint16_t kSampleStorytellerNpc = 8;
inline constexpr uint16_t kSampleStorytellerLook = 10002;
inline constexpr int32_t kSampleStorytellerX = 960;
inline constexpr int32_t kSampleStorytellerY = 440;
inline constexpr uint8_t kSampleStorytellerEvent = 4;
inline constexpr int32_t kSampleFilm = 101;
// The film's two lines of the talk table and its picture strip (four frames stacked), a
// skin picture of the menu folder.
inline constexpr uint16_t kSampleFilmTalk1 = 5;
inline constexpr uint16_t kSampleFilmTalk2 = 6;
inline constexpr const char* kSampleFilmStrip = "E101";
inline constexpr int kSampleFilmStripWidth = 64;
inline constexpr int kSampleFilmStripFrameHeight = 64;
inline constexpr int kSampleFilmStripFrames = 4;

TMovieFile SampleFilm();
std::string SampleFilmFile();

}  // namespace eventwriters
