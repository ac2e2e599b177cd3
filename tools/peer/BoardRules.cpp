// The demo server's notice boards: the public board's pages hold three notices (one the
// player's), a notice is read, posted and deleted; the organisation's board
// holds one notice; the members' on-line states follow the organisation, and an expelled
// member leaves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

// The handlers keep no notice objects between requests: Notices rebuilds the list from the
// connection's string variables, a post or delete changes that copy, and Keep writes it back.
// SendPage reads the variables again, so Keep has to run before it. The organisation's notice is
// built afresh by OrgNotice and does not touch that state.
constexpr uint8_t kBoardMajor = 82;
constexpr uint8_t kBoardOrganMajor = 39;
// Sent with every notice, a newly posted one too, because TDemoNotice stores no date.
constexpr double kBoardDate = 46000.5;

std::string BoardHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

// Gives 0 when fewer than four bytes remain; no stored notice has id 0, so a request cut short
// matches none.
int32_t BoardLongAt(std::string_view m, size_t at) {
  return at + 4 <= m.size() ? TBasicConnect::BinToLong(m.substr(at, 4)) : 0;
}

struct TDemoNotice {
  int32_t Id;
  int32_t Poster;
  std::string Name;
  std::string Title;
  std::string Text;
};

// The public board's notices, kept in the connection's variables as their count and fields.
std::vector<TDemoNotice> Notices(TPeerConnection& c) {
  // Seeds the samples once per connection. After the last notice is deleted the count is "0", not
  // empty, so the samples do not come back.
  if (c.Vars["board count"].empty()) {
    c.Vars["board count"] = "3";
    const TDemoNotice first[] = {
        {1, DemoOtherId(1), DemoOtherSpec(1).Name, "徵求隊友"_b5, "晚上一起去打龍"_b5},
        {2, kDemoOwnId, DemoRoleName(), "出售寵物"_b5, "小狼一隻，價格可議"_b5},
        {3, DemoOtherId(2), DemoOtherSpec(2).Name, "歡迎光臨"_b5, "新手請到長老處報到"_b5}};
    // The bound has to match both the array and the "3" stored above, since the loop below reads
    // back exactly that many entries.
    for (size_t k = 0; k < 3; ++k) {
      const std::string key = "board " + std::to_string(k);
      c.Vars[key + " id"] = std::to_string(first[k].Id);
      c.Vars[key + " poster"] = std::to_string(first[k].Poster);
      c.Vars[key + " name"] = first[k].Name;
      c.Vars[key + " title"] = first[k].Title;
      c.Vars[key + " text"] = first[k].Text;
    }
  }
  std::vector<TDemoNotice> notices;
  const int count = std::stoi(c.Vars["board count"]);
  for (int k = 0; k < count; ++k) {
    const std::string key = "board " + std::to_string(k);
    notices.push_back({std::stoi(c.Vars[key + " id"]), std::stoi(c.Vars[key + " poster"]),
                       c.Vars[key + " name"], c.Vars[key + " title"], c.Vars[key + " text"]});
  }
  return notices;
}

// Renumbers the entries from 0 without gaps. Deleting the second of three moves the third to
// "board 1"; the old "board 2" fields stay behind but are not read, as Notices stops at the count.
void Keep(TPeerConnection& c, const std::vector<TDemoNotice>& notices) {
  c.Vars["board count"] = std::to_string(notices.size());
  for (size_t k = 0; k < notices.size(); ++k) {
    const std::string key = "board " + std::to_string(k);
    c.Vars[key + " id"] = std::to_string(notices[k].Id);
    c.Vars[key + " poster"] = std::to_string(notices[k].Poster);
    c.Vars[key + " name"] = notices[k].Name;
    c.Vars[key + " title"] = notices[k].Title;
    c.Vars[key + " text"] = notices[k].Text;
  }
}

// The lengths count bytes, not characters: a title of two Big5 characters goes out with length 4.
// The text is left out here and travels only in SendNotice.
void AddRow(TMessageWriter& m, const TDemoNotice& n) {
  m.Long(static_cast<int32_t>(n.Name.size())).Bytes(n.Name);
  m.Long(static_cast<int32_t>(n.Title.size())).Bytes(n.Title);
  m.Double(kBoardDate).Long(n.Poster).Long(n.Id);
}

void SendPage(TPeerConnection& c) {
  const std::vector<TDemoNotice> notices = Notices(c);
  TMessageWriter rows(BoardHead(kBoardMajor, 1));
  for (const TDemoNotice& n : notices) AddRow(rows, n);
  // The rows go out without a count in front; the 82/4 that follows carries it.
  c.Send(rows.Take());
  c.Send(TMessageWriter(BoardHead(kBoardMajor, 4))
             .Long(static_cast<int32_t>(notices.size()))
             .Byte(1)
             .Take());
}

// Serves both boards, sub 2 for the public one and 12 for the organisation's. The text's length
// stands before the poster, apart from the text itself, which ends the message.
void SendNotice(TPeerConnection& c, uint8_t sub, const TDemoNotice& n) {
  TMessageWriter m(BoardHead(kBoardMajor, sub));
  m.Long(static_cast<int32_t>(n.Name.size())).Bytes(n.Name);
  m.Long(static_cast<int32_t>(n.Title.size())).Bytes(n.Title);
  m.Double(kBoardDate).Long(static_cast<int32_t>(n.Text.size())).Long(n.Poster).Bytes(n.Text);
  c.Send(m.Take());
}

// A post's title and text: two length-prefixed fields after the sub-code.
bool ReadPost(std::string_view request, std::string& title, std::string& text) {
  const int32_t a = BoardLongAt(request, 2);
  // The sign is tested before the cast, since a negative length would turn into a huge size_t. The
  // 4 makes sure the text's length field is there as well.
  if (a < 0 || 6 + static_cast<size_t>(a) + 4 > request.size()) return false;
  title = std::string(request.substr(6, static_cast<size_t>(a)));
  const int32_t b = BoardLongAt(request, 6 + static_cast<size_t>(a));
  // With a title of 4 bytes and a text of 6, the text's length stands at 10, the text at 14, and
  // the request needs at least 20 bytes.
  const size_t at = 10 + static_cast<size_t>(a);
  if (b < 0 || at + static_cast<size_t>(b) > request.size()) return false;
  text = std::string(request.substr(at, static_cast<size_t>(b)));
  return true;
}

TDemoNotice OrgNotice() {
  return {11, DemoOtherId(2), DemoOtherSpec(2).Name, "集合"_b5, "週末城堡前集合"_b5};
}

}  // namespace

void AddBoardRules(TDemoScript& script) {
  script.Game.On(kBoardMajor, 2, [](std::string_view, TPeerConnection& c) { SendPage(c); });
  script.Game.On(kBoardMajor, 3, [](std::string_view request, TPeerConnection& c) {
    const int32_t id = BoardLongAt(request, 2);
    for (const TDemoNotice& n : Notices(c))
      if (n.Id == id) return SendNotice(c, 2, n);
    c.Send(BoardHead(kBoardMajor, 7));
  });
  script.Game.On(kBoardMajor, 5, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(BoardHead(kBoardMajor, 8)).Byte(1).Take());
  });
  script.Game.On(kBoardMajor, 1, [](std::string_view request, TPeerConnection& c) {
    std::string title, text;
    if (!ReadPost(request, title, text)) return c.Fail("82/1: cut");
    std::vector<TDemoNotice> notices = Notices(c);
    int32_t next = 1;
    // One above the highest id in use, or 1 on an empty board. An id can return: once notice 3 of
    // 1, 2, 3 is deleted, the next post is 3 again.
    for (const TDemoNotice& n : notices) next = std::max(next, n.Id + 1);
    notices.push_back({next, kDemoOwnId, DemoRoleName(), title, text});
    Keep(c, notices);
    SendPage(c);
  });
  script.Game.On(kBoardMajor, 4, [](std::string_view request, TPeerConnection& c) {
    const int32_t id = BoardLongAt(request, 2);
    std::vector<TDemoNotice> notices = Notices(c);
    // An unknown id removes nothing, and the page is still sent.
    std::erase_if(notices, [id](const TDemoNotice& n) { return n.Id == id; });
    Keep(c, notices);
    SendPage(c);
  });
  // The organisation's board: one notice on its only page; the post window on asking.
  script.Game.On(kBoardMajor, 8, [](std::string_view, TPeerConnection& c) {
    TMessageWriter rows(BoardHead(kBoardMajor, 11));
    AddRow(rows, OrgNotice());
    c.Send(rows.Take());
    c.Send(TMessageWriter(BoardHead(kBoardMajor, 14)).Long(1).Byte(1).Take());
  });
  script.Game.On(kBoardMajor, 9,
                 [](std::string_view, TPeerConnection& c) { SendNotice(c, 12, OrgNotice()); });
  script.Game.On(kBoardMajor, 11, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(BoardHead(kBoardMajor, 8)).Byte(2).Take());
  });
  // The members' on-line states follow the organisation's whole record.
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  // Copied when the rules are added, because On then puts the new rule in its place; only a scene
  // rule registered earlier is carried along.
  const TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    // Runs first, so that variables it sets already count in the test below.
    if (scene) scene(request, c);
    // Until the record has been sent, each further 92 request tries again; "organ states" then
    // keeps the message to once per connection.
    if (c.Vars["organ sent"] != "yes" || c.Vars["organ"] == "none" ||
        !c.Vars["organ states"].empty())
      return;
    c.Vars["organ states"] = "sent";
    c.Send(TMessageWriter(BoardHead(kBoardOrganMajor, 61))
               .Long(DemoOtherId(2))
               .Byte(0)
               .Long(DemoOtherId(4))
               .Byte(1)
               .Long(DemoOtherId(6))
               .Byte(3)
               .Take());
  });
  // An expelled member leaves: the member list drops him, and the expulsion is confirmed.
  script.Game.On(kBoardOrganMajor, 7, [](std::string_view request, TPeerConnection& c) {
    const int32_t id = BoardLongAt(request, 2);
    c.Send(TMessageWriter(BoardHead(kBoardOrganMajor, 6)).Long(id).Take());
    c.Send(TMessageWriter(BoardHead(kBoardOrganMajor, 7)).Byte(0).Long(id).Take());
  });
}

}  // namespace peer
