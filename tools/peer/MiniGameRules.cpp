// The demo server's catch-doll machine: the gadget launcher's request (57/6) starts it
// (57/1 op 7), and so does the game-corner keeper: a click on it (20/1) starts its talk
// (20/7) with its line; the next step asked for (20/6) is its question with a line per game;
// the answer (20/9) "夾娃娃機" (30) ends the talk (20/8) and starts the machine, "拳擊機" (31)
// starts the boxing machine (57/1 op 9), "拼拼樂" (32) the first picture spinner (57/1 op
// 11), "翻翻樂" (33) the card-flip game (57/1 op 16); the fifth line "戳戳樂" (34) ends the talk
// and refuses the game (57/3 code 1) the first time a connection asks, and starts the dig-hole
// game (57/1 op 20) after that; a close ends the talk. While a machine runs, the balance asked
// for (34/1) is answered with the points of two catches (35/4); a catch (71/7) is accepted (kind 1)
// and gives its prize (kind 3): the doll for a grabbed doll, the consolation for anything else; a
// boxing result (71/9) is accepted and gives the doll for a knock-out, the consolation for a lost
// fight (kind 3) and for a fight given up (kind 4); a spin (71/11) is accepted and answered with a
// win of prize 2 on the stops 1, 2, 3 the first time, prize 0 the second, a bonus result the third;
// a card-flip payment (71/16) is accepted and starts the play (57/9 kind 6), its flips (57/9, 3)
// show the same face for the first pair and two different ones for the second, and its go-on (57/9,
// 4) lays out the table (57/9 kind 4) and gives a prize (71/16 kind 3); the machine's leave (57/1)
// ends the game (57/2). A poke (71/20) opens the hole with a prize (kind 3: the doll, one).
// The mall's game corner (75/4) starts the catch-doll machine for its code 7.
// Outside the machines 34/1 keeps its old answer.
#include <cstddef>
#include <iterator>
#include <string>

#include "datwriters/sample_tables.h"
#include "eventwriters/sample_game_corner.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kMiniGame = 57;
constexpr uint8_t kCatchDoll = 7;
constexpr uint8_t kBoxing = 9;
// Major, op, pay kind, then the boxing outcome (2: given up).
constexpr size_t kBoxingEnd = 4;
constexpr uint8_t kBoxingGaveUp = 2;
constexpr uint8_t kBoxingKnockOut = 1;
// Major, op, pay kind, then the grabbed doll's kind.
constexpr size_t kCatchEnd = 4;
constexpr uint8_t kCornerEvent = 20;
// The answers 20/9 of the keeper's list lines ("3" and the row).
constexpr uint8_t kCornerCatchDollLine = 30;
constexpr uint8_t kCornerBoxingLine = 31;
constexpr uint8_t kCornerSpinnerLine = 32;
constexpr uint8_t kCornerPokeLine = 33;
constexpr uint8_t kCornerDigHoleLine = 34;
constexpr uint8_t kPoke = 16;
// Major, sub, variant, then the flipped card.
constexpr size_t kFlipEnd = 4;
constexpr uint8_t kFlipAsk = 3;
constexpr uint8_t kGoOnAsk = 4;
// The faces of flips 1..4: a matching first pair, a missed second one.
constexpr uint8_t kFlipFaces[] = {3, 3, 5, 6};
constexpr uint8_t kSpinner = 11;
constexpr uint8_t kDigHole = 20;
constexpr uint8_t kCornerRefusedCode = 1;
constexpr uint8_t kMallGameCorner = 75;

std::string CornerEventHead(uint8_t sub) {
  return std::string{static_cast<char>(kCornerEvent), static_cast<char>(sub)};
}

TPeerRule CornerEarlierRule(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found =
      script.Game.Find(std::string{static_cast<char>(major), static_cast<char>(sub)});
  return found ? *found : TPeerRule{};
}

void StartCatchDoll(TPeerConnection& c) {
  c.Vars["minigame"] = "catch doll";
  c.Send(TMessageWriter(std::string("\x39\x01", 2)).Byte(kCatchDoll).Word(0).Byte(0).Take());
}

void StartBoxing(TPeerConnection& c) {
  c.Vars["minigame"] = "boxing";
  c.Send(TMessageWriter(std::string("\x39\x01", 2)).Byte(kBoxing).Word(0).Byte(0).Take());
}

void StartSpinner(TPeerConnection& c) {
  c.Vars["minigame"] = "spinner";
  c.Vars["spins"].clear();
  c.Send(TMessageWriter(std::string("\x39\x01", 2)).Byte(kSpinner).Word(0).Byte(0).Take());
}

void StartPoke(TPeerConnection& c) {
  c.Vars["minigame"] = "card flip";
  c.Vars["flips"].clear();
  c.Send(TMessageWriter(std::string("\x39\x01", 2)).Byte(kPoke).Word(0).Byte(0).Take());
}

void StartDigHole(TPeerConnection& c) {
  c.Vars["minigame"] = "dig hole";
  c.Send(TMessageWriter(std::string("\x39\x01", 2)).Byte(kDigHole).Word(0).Byte(0).Take());
}

void AddGameKeeperRules(TDemoScript& script) {
  const TPeerRule click = CornerEarlierRule(script, kCornerEvent, 1);
  script.Game.On(kCornerEvent, 1, [click](std::string_view request, TPeerConnection& c) {
    const bool keeper =
        request.size() >= 4 &&
        static_cast<uint8_t>(request[2]) == (eventwriters::kSampleGameKeeperNpc & 0xFF) &&
        static_cast<uint8_t>(request[3]) == (eventwriters::kSampleGameKeeperNpc >> 8);
    if (!keeper) {
      if (click) click(request, c);
      return;
    }
    c.Vars["game keeper"] = "talk";
    c.Send(CornerEventHead(7));
    c.Send(EventTalkStep(eventwriters::kSampleGameKeeperNpc, eventwriters::kSampleGameKeeperTalk));
  });
  const TPeerRule next = CornerEarlierRule(script, kCornerEvent, 6);
  script.Game.On(kCornerEvent, 6, [next](std::string_view request, TPeerConnection& c) {
    if (c.Vars["game keeper"] != "talk") {
      if (next) next(request, c);
      return;
    }
    c.Vars["game keeper"] = "asked";
    c.Send(
        EventQuestionStep(eventwriters::kSampleGameKeeperNpc, eventwriters::kSampleGameKeeperMenu));
  });
  const TPeerRule answer = CornerEarlierRule(script, kCornerEvent, 9);
  script.Game.On(kCornerEvent, 9, [answer](std::string_view request, TPeerConnection& c) {
    if (c.Vars["game keeper"] != "asked") {
      if (answer) answer(request, c);
      return;
    }
    if (request.size() < 3) return;
    c.Vars["game keeper"].clear();
    c.Send(CornerEventHead(8));
    const uint8_t code = static_cast<uint8_t>(request[2]);
    if (code == kCornerCatchDollLine) {
      StartCatchDoll(c);
    } else if (code == kCornerBoxingLine) {
      StartBoxing(c);
    } else if (code == kCornerSpinnerLine) {
      StartSpinner(c);
    } else if (code == kCornerPokeLine) {
      StartPoke(c);
    } else if (code == kCornerDigHoleLine && c.Vars["dig hole refused"].empty()) {
      c.Vars["dig hole refused"] = "once";
      c.Send(TMessageWriter(std::string("\x39\x03", 2)).Byte(kCornerRefusedCode).Take());
    } else if (code == kCornerDigHoleLine) {
      StartDigHole(c);
    }
  });
}

}  // namespace

void AddMiniGameRules(TDemoScript& script) {
  script.Game.On(kMiniGame, 6, [](std::string_view, TPeerConnection& c) { StartCatchDoll(c); });
  // The mall's game corner (75/4 with the machine's code) starts the catch-doll machine.
  script.Game.On(kMallGameCorner, 4, [](std::string_view request, TPeerConnection& c) {
    if (request.size() >= 3 && static_cast<uint8_t>(request[2]) == kCatchDoll) StartCatchDoll(c);
  });
  AddGameKeeperRules(script);
  const TPeerRule* asked = script.Game.Find(std::string("\x22\x01", 2));
  TPeerRule points = asked ? *asked : TPeerRule{};
  script.Game.On(34, 1, [points](std::string_view request, TPeerConnection& c) {
    if (c.Vars["minigame"].empty()) {
      if (points) points(request, c);
      return;
    }
    c.Send(TMessageWriter(std::string("\x23\x04", 2))
               .Long(kDemoMachinePoints)
               .Long(0)
               .Double(0)
               .Take());
  });
  script.Game.On(71, kCatchDoll, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kCatchEnd || c.Vars["minigame"].empty()) return;
    const bool grabbed = request[3] != 0;
    c.Send(std::string("\x47\x07\x01", 3));
    c.Send(TMessageWriter(std::string("\x47\x07\x03", 3))
               .Long(grabbed ? datwriters::kSampleDollPrize : datwriters::kSampleDollConsolation)
               .Byte(1)
               .Take());
  });
  script.Game.On(71, kBoxing, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kBoxingEnd || c.Vars["minigame"].empty()) return;
    const uint8_t outcome = static_cast<uint8_t>(request[3]);
    const bool won = outcome == kBoxingKnockOut;
    c.Send(std::string("\x47\x09\x01", 3));
    c.Send(
        TMessageWriter(std::string(outcome == kBoxingGaveUp ? "\x47\x09\x04" : "\x47\x09\x03", 3))
            .Long(won ? datwriters::kSampleDollPrize : datwriters::kSampleDollConsolation)
            .Byte(1)
            .Take());
  });
  script.Game.On(71, kSpinner, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["minigame"].empty()) return;
    std::string& spins = c.Vars["spins"];
    spins += "*";
    c.Send(std::string("\x47\x0B\x01", 3));
    if (spins.size() == 1) {
      c.Send(std::string("\x47\x0B\x03\x02\x01\x02\x03\x01", 8));
    } else if (spins.size() == 2) {
      c.Send(std::string("\x47\x0B\x03\x00\x04\x05\x06\x01", 8));
    } else {
      c.Send(std::string("\x47\x0B\x04\x03\x07\x07\x07\x01\x01", 9));
    }
  });
  script.Game.On(71, kPoke, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["minigame"] != "card flip") return;
    c.Vars["flips"].clear();
    c.Send(std::string("\x47\x10\x01", 3));
    c.Send(std::string("\x39\x09\x06", 3));
  });
  script.Game.On(71, kDigHole, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["minigame"] != "dig hole") return;
    c.Send(TMessageWriter(std::string("\x47\x14\x03", 3))
               .Long(datwriters::kSampleDollPrize)
               .Byte(1)
               .Take());
  });
  script.Game.On(kMiniGame, 9, [](std::string_view request, TPeerConnection& c) {
    if (c.Vars["minigame"] != "card flip" || request.size() < 3) return;
    const uint8_t ask = static_cast<uint8_t>(request[2]);
    std::string& flips = c.Vars["flips"];
    if (ask == kFlipAsk && request.size() >= kFlipEnd && flips.size() < std::size(kFlipFaces)) {
      const uint8_t face = kFlipFaces[flips.size()];
      flips += "*";
      c.Send(TMessageWriter(std::string("\x39\x09\x03", 3))
                 .Byte(static_cast<uint8_t>(request[3]))
                 .Byte(face)
                 .Byte(static_cast<uint8_t>(flips.size()))
                 .Take());
    } else if (ask == kGoOnAsk) {
      flips.clear();
      c.Send(std::string("\x39\x09\x04\x03\x05\x06\x03\x01\x02\x05\x06", 11));
      c.Send(
          TMessageWriter(std::string("\x47\x10\x03", 3)).Long(datwriters::kSampleDollPrize).Take());
    }
  });
  script.Game.On(kMiniGame, 1, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["minigame"].empty()) return;
    c.Vars["minigame"].clear();
    c.Send(std::string("\x39\x02", 2));
  });
}

}  // namespace peer
