// The demo server's film: a click on the sample town's storyteller (20/1 with its event
// NPC index) starts its event (20/7) with one film step (step kind 5, option 1: an event's
// film, the film's number as the step's value); the client's request for the next step
// after the film (20/6) ends the event (20/8, by the event rules).
#include <string>

#include "eventwriters/sample_film.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kFilmRulesMajor = 20;
constexpr uint8_t kFilmKind = 5;
constexpr uint8_t kEventFilm = 1;

std::string FilmRulesHead(uint8_t sub) {
  return std::string{static_cast<char>(kFilmRulesMajor), static_cast<char>(sub)};
}

}  // namespace

std::string EventFilmStep(int32_t film) {
  return TMessageWriter(FilmRulesHead(1))
      .Byte(0)
      .Word(0)
      .Byte(1)
      .Byte(kFilmKind)
      .Byte(0)
      .Word(0)
      .Byte(kEventFilm)
      .Long(film)
      .Word(0)
      .Byte(0)
      .Take();
}

bool StartStorytellerFilm(uint16_t npc, TPeerConnection& c) {
  if (npc != eventwriters::kSampleStorytellerNpc) return false;
  c.Vars["event"] = "film";
  c.Send(FilmRulesHead(7));
  c.Send(EventFilmStep(eventwriters::kSampleFilm));
  return true;
}

}  // namespace peer
