// The demo server's rankings and titles: at entry the owned titles (10/7: 1, 2 and the
// picture title 12) and two contest ranking pages
// (36/9: contest 99 in the team mode, server 7 in the free-for-all mode); a title applied
// (10/5) is answered with the player's new title (10/6).
#include <string>
#include <string_view>
#include <vector>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

// The peer is built in unity batches, where the files' unnamed namespaces are one: the names
// here are the rankings' own.
namespace {

constexpr uint8_t kRankingTitleMajor = 10;
constexpr uint8_t kRankingBoardMajor = 36;
constexpr size_t kRankingContestEntryBytes = 72;

int32_t RankingOwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

std::string RankingHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

std::string PlayerTitleMessage(int32_t id, uint8_t title) {
  return TMessageWriter(RankingHead(kRankingTitleMajor, 6)).Long(id).Byte(title).Take();
}

// One contest entry: the server number, the name and the rank at their places.
std::string ContestEntry(uint8_t server, const std::string& name, uint8_t rank) {
  std::string e(kRankingContestEntryBytes, '\0');
  e[4] = static_cast<char>(server);
  e[5] = static_cast<char>(name.size());
  e.replace(6, name.size(), name);
  e[20] = static_cast<char>(rank);
  return e;
}

std::string ContestPage(uint8_t contest, uint8_t mode, const std::vector<std::string>& entries) {
  TMessageWriter m(RankingHead(kRankingBoardMajor, 9));
  m.Byte(contest).Byte(mode).Word(static_cast<uint16_t>(entries.size()));
  for (const std::string& e : entries) m.Bytes(e);
  return m.Take();
}

}  // namespace

void AddRankingRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  const TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["scene"] != "shown" || !c.Vars["titles sent"].empty()) return;
    c.Vars["titles sent"] = "yes";
    c.Send(
        TMessageWriter(RankingHead(kRankingTitleMajor, 7)).Byte(3).Byte(1).Byte(2).Byte(12).Take());
    c.Send(ContestPage(
        99, 1,
        {ContestEntry(3, "阿飛"_b5, 2), ContestEntry(1, "小明"_b5, 1), ContestEntry(7, "Rex", 3)}));
    c.Send(ContestPage(7, 2, {ContestEntry(7, "Mia", 1), ContestEntry(2, "大熊"_b5, 2)}));
  });
  script.Game.On(kRankingTitleMajor, 5, [](std::string_view request, TPeerConnection& c) {
    if (request.size() != 3) return c.Fail("10/5 is the title number alone");
    c.Send(PlayerTitleMessage(RankingOwnId(c), static_cast<uint8_t>(request[2])));
  });
}

}  // namespace peer
