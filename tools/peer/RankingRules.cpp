// The demo server's rankings and titles: at entry the owned titles (10/7: 1, 2 and the
// picture title 12) and two contest ranking pages
// (36/9: contest 99 in the team mode, server 7 in the free-for-all mode); on the ranking
// account's entry also the titles of the player (1) and of the first other (the picture title
// 12) (10/6); a title applied (10/5) is answered with the player's new title (10/6).
// The town's ranking herald: its first talk's next step ends it and opens the Top-100 window
// (84/1); a later talk plays his second line, whose next step shows the contest window (36/10). The
// Top-100 requests (84/1) are answered with the summary (level 40, gold 20, quiz 5, PK 12 and 8,
// event PK 6 and 6, damage 30), a page of the level, gold or quiz list (the level list's page 1
// with the own rank 17 and its heading, the gold list's with "not ranked"), the whole PK and
// event-PK lists (the sample servers 101, 102 and 201), and the damage record (84/3) with the whole
// damage list.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "eventwriters/sample_herald.h"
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
constexpr uint8_t kRankingEventMajor = 20;
constexpr uint8_t kRankingTop100Major = 84;
constexpr int32_t kRankingLevelCount = 40;
constexpr int32_t kRankingGoldCount = 20;
constexpr uint8_t kRankingQuizCount = 5;
constexpr uint8_t kRankingPkCounts[] = {12, 8, 6, 6};
constexpr int32_t kRankingDamageCount = 30;
constexpr int32_t kRankingOwnLevelRank = 17;
constexpr int32_t kRankingNotRanked = 2147483647;
constexpr uint8_t kRankingServers[] = {101, 102, 201};
constexpr uint8_t kRankingOwnTitle = 1;
constexpr uint8_t kRankingPictureTitle = 12;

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

std::string RankingName(const char* head, int n) {
  return std::string(head) + std::to_string(n);
}

// 84/2 for the request's list kind and page.
std::string Top100Answer(uint8_t kind, uint8_t page) {
  TMessageWriter m(RankingHead(kRankingTop100Major, 2));
  m.Byte(kind).Byte(page);
  const auto rows = [page](int count) {
    const int first = (page - 1) * 15;
    return page == 0 ? 0 : std::clamp(count - first, 0, 15);
  };
  switch (kind) {
    case 0:
      m.Long(kRankingLevelCount).Long(kRankingGoldCount).Byte(kRankingQuizCount);
      for (const uint8_t count : kRankingPkCounts) m.Byte(count);
      m.Long(kRankingDamageCount);
      break;
    case 1:
      for (int k = 1; k <= rows(kRankingLevelCount); ++k) {
        const int entry = (page - 1) * 15 + k;
        m.Byte(static_cast<uint8_t>(1 + entry % 6)).Byte(static_cast<uint8_t>(100 - entry));
        m.String(RankingName("Lv", entry));
      }
      if (page == 1) m.Long(kRankingOwnLevelRank).Bytes("本週等級排行"_b5);
      break;
    case 2:
      for (int k = 1; k <= rows(kRankingGoldCount); ++k)
        m.String(RankingName("Gold", (page - 1) * 15 + k));
      if (page == 1) m.Long(kRankingNotRanked);
      break;
    case 3:
      for (int k = 1; k <= rows(kRankingQuizCount); ++k)
        m.String(RankingName("Quiz", (page - 1) * 15 + k));
      break;
    case 4:
    case 5:
    case 6:
    case 7: {
      const uint8_t count = kRankingPkCounts[kind - 4];
      m.Byte(count);
      for (uint8_t k = 1; k <= count; ++k) {
        // Ten ranked rows; the rest carry rank 0, which ends a page.
        m.Byte(k <= 10 ? k : 0);
        if (kind >= 6) m.Byte(kRankingServers[k % 3]);
        m.String(RankingName("PK", k));
        if (kind == 4) m.Word(static_cast<uint16_t>(100 - k));
      }
      break;
    }
    case 8:
      m.Long(kRankingDamageCount).Byte(static_cast<uint8_t>(kRankingDamageCount));
      for (int k = 1; k <= kRankingDamageCount; ++k) {
        m.Word(static_cast<uint16_t>(k)).String(RankingName("Hit", k));
        m.Long(100000 - 1000 * k).Long(0).String("").Byte(static_cast<uint8_t>(1 + k % 6));
      }
      break;
    default:
      return {};
  }
  return m.Take();
}

bool IsHerald(std::string_view request) {
  return request.size() >= 4 &&
         static_cast<uint8_t>(request[2]) == (eventwriters::kSampleHeraldNpc & 0xFF) &&
         static_cast<uint8_t>(request[3]) == (eventwriters::kSampleHeraldNpc >> 8);
}

TPeerRule RankingEarlierRule(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found = script.Game.Find(RankingHead(major, sub));
  return found ? *found : TPeerRule{};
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
    // Titles over heads only on the ranking account's road: the others' pictures stay as they
    // are.
    if (c.Vars["account"] != kDemoRankingAccount) return;
    c.Send(PlayerTitleMessage(RankingOwnId(c), kRankingOwnTitle));
    c.Send(PlayerTitleMessage(DemoOtherId(1), kRankingPictureTitle));
  });
  const TPeerRule click = RankingEarlierRule(script, kRankingEventMajor, 1);
  script.Game.On(kRankingEventMajor, 1, [click](std::string_view request, TPeerConnection& c) {
    if (!IsHerald(request)) {
      if (click) click(request, c);
      return;
    }
    // The first talk opens the Top-100 window, every later one the contest ranking.
    const bool again = !c.Vars["herald seen"].empty();
    c.Vars["herald"] = again ? "contest" : "top100";
    c.Send(RankingHead(kRankingEventMajor, 7));
    c.Send(
        EventTalkStep(eventwriters::kSampleHeraldNpc, again ? eventwriters::kSampleHeraldContestTalk
                                                            : eventwriters::kSampleHeraldTalk));
  });
  const TPeerRule next = RankingEarlierRule(script, kRankingEventMajor, 6);
  script.Game.On(kRankingEventMajor, 6, [next](std::string_view request, TPeerConnection& c) {
    const std::string step = c.Vars["herald"];
    if (step.empty()) {
      if (next) next(request, c);
      return;
    }
    c.Vars["herald"].clear();
    c.Vars["herald seen"] = "yes";
    c.Send(RankingHead(kRankingEventMajor, 8));
    c.Send(RankingHead(step == "top100" ? kRankingTop100Major : kRankingBoardMajor,
                       step == "top100" ? 1 : 10));
  });
  script.Game.On(kRankingTop100Major, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() != 4) return c.Fail("84/1 is the list kind and the page");
    const auto kind = static_cast<uint8_t>(request[2]);
    const auto page = static_cast<uint8_t>(request[3]);
    if (kind == 8) {
      c.Send(TMessageWriter(RankingHead(kRankingTop100Major, 3))
                 .Long(99000)
                 .Long(1)
                 .Long(5000)
                 .Take());
    }
    const std::string answer = Top100Answer(kind, page);
    if (answer.empty()) return c.Fail("84/1 asks for an unknown list");
    c.Send(answer);
  });
  script.Game.On(kRankingTitleMajor, 5, [](std::string_view request, TPeerConnection& c) {
    if (request.size() != 3) return c.Fail("10/5 is the title number alone");
    c.Send(PlayerTitleMessage(RankingOwnId(c), static_cast<uint8_t>(request[2])));
  });
}

}  // namespace peer
