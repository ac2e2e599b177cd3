// The Top-100 ranking window: the summary and the pages of 84/2, the tabs and their
// requests, paging, the own lines, the event-PK server labels, the damage mode of 84/4, the
// clearing on a new server selection, the messages that are not taken, and its pages drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "guild/LD_Top100Form.h"
#include "net/DZ_BasicConnect.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"

namespace top100_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::ToHex;

std::string Head(uint8_t sub) {
  return std::string{static_cast<char>(kTop100Major), static_cast<char>(sub)};
}

std::string Summary(int32_t level, int32_t gold, uint8_t quiz = 5,
                    std::vector<uint8_t> pk = {12, 8, 6, 6}, int32_t damage = 30) {
  TMessageWriter m(Head(2));
  m.Byte(0).Byte(0).Long(level).Long(gold).Byte(quiz);
  for (const uint8_t count : pk) m.Byte(count);
  m.Long(damage);
  return m.Take();
}

// Level rows for entries first..last of `page`, then on page 1 the own rank and the heading.
std::string LevelPage(uint8_t page, int first, int last, int32_t ownRank = 17,
                      const std::string& heading = "head") {
  TMessageWriter m(Head(2));
  m.Byte(1).Byte(page);
  for (int entry = first; entry <= last; ++entry)
    m.Byte(static_cast<uint8_t>(1 + entry % 6)).Byte(50).String("P" + std::to_string(entry));
  if (page == 1) m.Long(ownRank).Bytes(heading);
  return m.Take();
}

struct TPkRow {
  uint8_t Rank;
  uint8_t Server;
  std::string Name;
};

std::string PkList(uint8_t kind, const std::vector<TPkRow>& rows) {
  TMessageWriter m(Head(2));
  m.Byte(kind).Byte(1).Byte(static_cast<uint8_t>(rows.size()));
  for (const TPkRow& r : rows) {
    m.Byte(r.Rank);
    if (kind >= 6) m.Byte(r.Server);
    m.String(r.Name);
    if (kind == 4) m.Word(7);
  }
  return m.Take();
}

class Top100Test : public testing_support::GameScreenTest {
 protected:
  Top100Test() { InstallTop100Messages(connect); }
  TDispatch Bytes(const std::string& message) { return Receive(ToHex(message)); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TTop100Line& line : form.PageLines()) texts.push_back(line.Text);
    return texts;
  }
  // The window shown, the summary and level page 1 in.
  void ShowWithLevels(int32_t level, int32_t gold = 20) {
    form.Show();
    Bytes(Summary(level, gold));
    Bytes(LevelPage(1, 1, std::min(level, 15)));
    sent.clear();
  }

  TLD_Top100Form& form = h.AddWindow<TLD_Top100Form>();

 private:
  ScopedGlobal<TLD_Top100Form*> formGlobal_{LD_Top100Form, &form};
};

TEST_F(Top100Test, TheFirstShowAsksForTheSummaryThenTheLevelList) {
  form.Show();
  EXPECT_EQ(sent, std::vector<std::string>{"54 01 00 00"});
  sent.clear();
  Bytes(Summary(40, 20));
  // The summary opens the level list, whose first page is missing.
  EXPECT_EQ(sent, std::vector<std::string>{"54 01 01 01"});
  EXPECT_EQ(form.ListKind, 1);
  EXPECT_EQ(form.Count(8), 30);
  sent.clear();
  Bytes(LevelPage(1, 1, 15, 17, "本週等級排行"_b5));
  EXPECT_EQ(form.OwnLines(), std::vector<std::string>{"您的等級排行為17名"_b5});
  EXPECT_EQ(form.Heading, "本週等級排行"_b5);
  EXPECT_TRUE(form.HeadingShown);
  ASSERT_EQ(form.PageLines().size(), 15u);
  EXPECT_EQ(form.PageLines()[0].RankLabel, "第  1名"_b5);
  EXPECT_EQ(form.PageLines()[0].Row.Career, 2);
  EXPECT_EQ(form.PageLines()[14].RankLabel, "第 15名"_b5);
  // Shown again with both counts known: the level list opens without a request.
  form.Hide();
  form.Show();
  EXPECT_TRUE(sent.empty()) << ::testing::PrintToString(sent);
}

TEST_F(Top100Test, FifteenEntriesAreOnePageSixteenTwo) {
  struct TCase {
    int32_t count;
    bool arrows;
    int pages;
  };
  for (const TCase& c : {TCase{15, false, 1}, TCase{16, true, 2}}) {
    form.Clear();
    ShowWithLevels(c.count);
    EXPECT_EQ(form.PageArrowsShown(), c.arrows) << c.count;
    EXPECT_EQ(form.PageCount(), c.pages) << c.count;
  }
}

TEST_F(Top100Test, TheRightArrowAsksOnlyForMissingRows) {
  ShowWithLevels(40);
  form.NextPage();
  EXPECT_EQ(sent, std::vector<std::string>{"54 01 01 02"});
  EXPECT_EQ(form.Page, 2);
  // Page 2 comes; going back and forth asks for nothing more.
  Bytes(LevelPage(2, 16, 30));
  sent.clear();
  form.PrevPage();
  EXPECT_EQ(form.Page, 1);
  form.NextPage();
  EXPECT_TRUE(sent.empty()) << ::testing::PrintToString(sent);
  ASSERT_FALSE(form.PageLines().empty());
  EXPECT_EQ(form.PageLines()[0].Text, "P16");
  // Page 3 (entries 31..40) is asked for; past it there is nothing.
  form.NextPage();
  EXPECT_EQ(sent, std::vector<std::string>{"54 01 01 03"});
  Bytes(LevelPage(3, 31, 40));
  sent.clear();
  form.NextPage();
  EXPECT_EQ(form.Page, 3);
  EXPECT_TRUE(sent.empty());
  // A page whose first entry never came does not move on.
  form.Clear();
  ShowWithLevels(40);
  form.NextPage();
  sent.clear();
  form.NextPage();
  EXPECT_EQ(form.Page, 2);
  EXPECT_TRUE(sent.empty());
}

TEST_F(Top100Test, OwnLines) {
  struct TCase {
    int32_t rank;
    std::vector<std::string> lines;
  };
  for (const TCase& c : {TCase{kTop100NotRanked, {"您尚未列入排名"_b5}}, TCase{0, {}},
                         TCase{3, {"您的等級排行為3名"_b5}}}) {
    form.Clear();
    form.Show();
    Bytes(Summary(15, 20));
    Bytes(LevelPage(1, 1, 15, c.rank));
    EXPECT_EQ(form.OwnLines(), c.lines) << c.rank;
  }
}

TEST_F(Top100Test, ServerLabels) {
  struct TCase {
    std::string name;
    std::string label;
  };
  for (const TCase& c :
       {TCase{"word(3)", "word"}, TCase{"abcde", "abcde   "}, TCase{"abcdefgh", "abcdefgh"},
        TCase{"abcdefghij", "abcdefgh"}, TCase{"示範一"_b5, "示範一  "_b5},
        TCase{"示範示範一"_b5, "示範示範"_b5}, TCase{"示範示範示範示範(1)"_b5, "示範示範示"_b5}}) {
    EXPECT_EQ(Top100ServerLabel(c.name), c.label) << c.name;
  }
  // The labels of 84/2 come from the server list.
  ServerNameTable[101] = "word(3)";
  form.Show();
  Bytes(Summary(40, 20));
  Bytes(PkList(6, {{1, 101, "Rex"}, {2, 77, "Mia"}}));
  form.OpenEventTab();
  ASSERT_EQ(form.PageLines().size(), 2u);
  EXPECT_EQ(form.PageLines()[0].Text, "word   Rex");
  EXPECT_EQ(form.PageLines()[1].Text, "           Mia");
  ServerNameTable[101].clear();
}

TEST_F(Top100Test, PkRanksOutsideOneToTenEndThePage) {
  form.Show();
  Bytes(Summary(40, 20));
  for (const uint8_t stop : {uint8_t{0}, uint8_t{11}}) {
    Bytes(PkList(4, {{1, 0, "A"}, {2, 0, "B"}, {stop, 0, "C"}, {3, 0, "D"}}));
    form.OpenPkTab();
    EXPECT_EQ(form.ListKind, 4);
    ASSERT_EQ(form.PageLines().size(), 2u) << int{stop};
    EXPECT_EQ(form.PageLines()[1].Wins, "勝場數：    7"_b5);
    EXPECT_EQ(form.Count(4), 4);
  }
  // The second PK tab is remembered for the next opening; the PK lists page without asking.
  Bytes(PkList(5, {{1, 0, "E"}}));
  form.OpenSubTab(5);
  form.OpenList(1);
  sent.clear();
  form.OpenPkTab();
  EXPECT_EQ(form.ListKind, 5);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Texts(), std::vector<std::string>{"E"});
}

TEST_F(Top100Test, ANewServerSelectionClearsTheListsAndAsksForTheSummary) {
  TSe_SelectServer& select = h.AddWindow<TSe_SelectServer>();
  ScopedGlobal<TSe_SelectServer*> selectGlobal{Se_SelectServer, &select};
  select.RememberedServer = 1;
  ShowWithLevels(40);
  form.RevDamageMode(true);
  form.Hide();
  // The same selection again keeps the lists.
  form.Show();
  EXPECT_EQ(form.Count(1), 40);
  select.RememberedServer = 2;
  form.Hide();
  form.Show();
  EXPECT_EQ(form.Count(1), 0);
  EXPECT_EQ(form.Entry(1, 1)->Name, "");
  EXPECT_EQ(form.OwnLevelRank, 0);
  EXPECT_EQ(form.Mode, 1);
  EXPECT_EQ(form.ListKind, 0);
  EXPECT_EQ(sent.back(), "54 01 00 00");
  EXPECT_EQ(form.SeenSelection, 2);
}

TEST_F(Top100Test, DamageModeWhileHiddenSwitchesToTheDamageTab) {
  ShowWithLevels(40);
  form.Hide();
  EXPECT_EQ(Receive("54 04 01"), TDispatch::kHandled);
  EXPECT_EQ(form.Mode, 2);
  EXPECT_EQ(form.ListKind, 8);
  EXPECT_EQ(form.Background, "Form_Top100_2");
  EXPECT_TRUE(form.DamageTab->Visible);
  EXPECT_FALSE(form.RankTabs[0]->Visible);
  EXPECT_EQ(form.PrevArrow->Top, 403);
  // The damage list's first page is missing and the rank unknown: asked for.
  EXPECT_EQ(sent.back(), "54 01 08 01");
  // The record, the list and this time's damage.
  Receive("54 03 10 27 00 00 02 00 00 00 64 00 00 00");
  TMessageWriter list(Head(2));
  list.Byte(8).Byte(1).Long(2).Byte(2);
  list.Word(1).String("Hit").Long(900).Long(0).String("").Byte(3);
  list.Word(2).String("Zero").Long(0).Long(0).String("").Byte(3);
  Bytes(list.Take());
  Receive("54 05 C8 00 00 00");
  EXPECT_EQ(form.OwnLines(),
            (std::vector<std::string>{"最高達成傷害10000，排行為2名"_b5, "本次達成傷害200"_b5}));
  // A zero damage ends the page.
  EXPECT_EQ(Texts(), std::vector<std::string>{"Hit"});
  Receive("54 04 00");
  EXPECT_EQ(form.Mode, 1);
  EXPECT_EQ(form.ListKind, 1);
  EXPECT_EQ(form.Background, "Form_Top100_1");
}

TEST_F(Top100Test, CapacitiesCutNamesAndCutMessages) {
  // Entries past a list's capacity (quiz 20) are not stored.
  form.Show();
  Bytes(Summary(400, 16, 25));
  TMessageWriter quiz(Head(2));
  quiz.Byte(3).Byte(2);
  for (int k = 16; k <= 25; ++k) quiz.String("Q" + std::to_string(k));
  EXPECT_EQ(Bytes(quiz.Take()), TDispatch::kHandled);
  EXPECT_EQ(form.Entry(3, 20)->Name, "Q20");
  EXPECT_EQ(form.Entry(3, 21), nullptr);
  // Level page 21 holds entries 301..315: none is stored.
  EXPECT_EQ(Bytes(LevelPage(21, 301, 315)), TDispatch::kHandled);
  EXPECT_EQ(form.Entry(1, 300)->Name, "");
  // A name of 15 bytes is cut to 14 at a whole character.
  TMessageWriter gold(Head(2));
  gold.Byte(2).Byte(2).String("a" + "示範示範示範一"_b5);
  Bytes(gold.Take());
  EXPECT_EQ(form.Entry(2, 16)->Name, "a" + "示範示範示範"_b5);
  // Cut messages change nothing.
  const std::string page = LevelPage(1, 1, 15);
  EXPECT_EQ(Bytes(page.substr(0, 20)), TDispatch::kShort);
  EXPECT_EQ(form.Entry(1, 1)->Name, "");
  const std::string pk = PkList(4, {{1, 0, "A"}, {2, 0, "B"}});
  EXPECT_EQ(Bytes(pk.substr(0, pk.size() - 1)), TDispatch::kShort);
  EXPECT_EQ(form.Count(4), 12);
  EXPECT_EQ(Receive("54 03 01 00"), TDispatch::kShort);
  EXPECT_EQ(form.DamageRank, 0);
  const std::string summary = Summary(1, 1);
  EXPECT_EQ(Bytes(summary.substr(0, summary.size() - 1)), TDispatch::kShort);
  EXPECT_EQ(form.Count(1), 400);
  // Unknown list kinds and sub-codes are left alone.
  EXPECT_EQ(Receive("54 02 09 01"), TDispatch::kHandled);
  EXPECT_EQ(Receive("54 06"), TDispatch::kIgnored);
}

TEST_F(Top100Test, TheClearsOfTheClientReset) {
  ShowWithLevels(40);
  form.RevDamageRecord(5, 6, 7);
  form.ClearPending();
  EXPECT_EQ(form.OwnLevelRank, 0);
  EXPECT_EQ(form.DamageRank, 0);
  EXPECT_EQ(form.ThisDamage, 0u);
  EXPECT_EQ(form.BestDamage, 5u);
  EXPECT_EQ(form.Entry(1, 1)->Name, "P1");
  form.Clear();
  EXPECT_EQ(form.Entry(1, 1)->Name, "");
  EXPECT_EQ(form.Count(2), 0);
  // The arena contest notice's list choice is the event-PK tab's next opening.
  form.ChooseEventList(7);
  form.ChooseEventList(3);
  EXPECT_EQ(form.EventTab, 7);
}

// A level page and a damage page drawn: the rank labels, levels, career icons, names, the
// damage digits, the own lines and the page counter.
TEST_F(Top100Test, ALevelPageAndADamagePageAsPictures) {
  h.UseRenderedFont();
  h.AddSolidPicture("Form_Top100_1", 356, 523, 0x203040);
  h.AddSolidPicture("Form_Top100_2", 356, 523, 0x402030);
  h.AddSolidPicture("Btn_TopLV_1", 60, 63, 0x6080A0);
  h.AddSolidPicture("Btn_TopGold_1", 60, 63, 0x60A080);
  h.AddSolidPicture("Btn_TopDamage_1", 60, 63, 0xA08060);
  h.AddSolidPicture("Btn_ArrowL_8", 24, 72, 0x40A0A0);
  h.AddSolidPicture("Btn_ArrowR_8", 24, 72, 0x40A0A0);
  h.AddSolidPicture("Btn_Close_1", 56, 60, 0x806040);
  h.AddSolidPicture("Main_Word_Lv", 28, 14, 0xE0E020);
  h.AddSolidPicture("Icon_Samurai", 16, 16, 0xE04040);
  h.AddSolidPicture("Icon_Knight", 16, 16, 0x40E040);
  h.AddSolidPicture("Num_White3_1", 9, 120, 0xF0F0F0);
  h.AddSolidPicture("Num_MainInfo", 9, 143, 0xF0C0C0);
  h.AddSolidPicture("Num_YellowRed10_4", 10, 140, 0xF0A020);
  // A window made after its pictures, so that its buttons find them.
  TLD_Top100Form& shown = h.AddWindow<TLD_Top100Form>();
  ScopedGlobal<TLD_Top100Form*> shownGlobal{LD_Top100Form, &shown};
  shown.PixelHit = false;
  shown.Show();
  Bytes(Summary(16, 20));
  Bytes(LevelPage(1, 1, 15));
  h.Frame();
  std::vector<uint16_t> frame(h.back.Pixels, h.back.Pixels + 800 * 600);
  testing_support::ExpectGoldenFrame(frame, "top100_level_page", 0x14a38b6f4d92c680);
  shown.RevDamageRecord(1234, 2, 99);
  TMessageWriter list(Head(2));
  list.Byte(8).Byte(1).Long(2).Byte(2);
  list.Word(1).String("Hit").Long(900).Long(0).String("").Byte(2);
  list.Word(2).String("Hurt").Long(45).Long(0).String("").Byte(3);
  Bytes(list.Take());
  shown.SetMode(2);
  h.Frame();
  std::vector<uint16_t> damage(h.back.Pixels, h.back.Pixels + 800 * 600);
  testing_support::ExpectGoldenFrame(damage, "top100_damage_page", 0x5cb6b5e1cc0cf41e);
}

}  // namespace

}  // namespace top100_test
