// The contest ranking window: pages by contest and mode from 36/9, their titles, the rank
// order, paging, and the messages that are not taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "guild/RE_GalaxyRankForm.h"
#include "hud/BK_ImgLists.h"
#include "support/big5_literal.h"

namespace galaxy_rank_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::ToHex;

// One 72-byte entry: server number, name (with its length byte as given) and rank.
std::string Entry(uint8_t server, const std::string& name, uint8_t rank, int lengthByte = -1) {
  std::string e(kGalaxyEntryBytes, '\0');
  e[4] = static_cast<char>(server);
  e[5] = static_cast<char>(lengthByte >= 0 ? lengthByte : static_cast<int>(name.size()));
  e.replace(6, std::min<size_t>(name.size(), 14), name.substr(0, 14));
  e[20] = static_cast<char>(rank);
  return e;
}

// 36/9 in hex: contest, mode, the count as a word, the entries.
std::string Page(uint8_t contest, uint8_t mode, const std::vector<std::string>& entries,
                 int count = -1) {
  const int n = count >= 0 ? count : static_cast<int>(entries.size());
  std::string bytes = {static_cast<char>(contest), static_cast<char>(mode),
                       static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
  for (const std::string& e : entries) bytes += e;
  return "24 09 " + ToHex(bytes);
}

class GalaxyRankTest : public testing_support::GameScreenTest {
 protected:
  GalaxyRankTest() { InstallGalaxyRankMessages(connect); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t k = 0; k < form.List->GetCount(); ++k) rows.push_back(form.List->GetItem(k));
    return rows;
  }

  TRE_GalaxyRankForm& form = h.AddWindow<TRE_GalaxyRankForm>();

 private:
  ScopedGlobal<TRE_GalaxyRankForm*> formGlobal_{RE_GalaxyRankForm, &form};
};

TEST(GalaxyRankTitleTest, ContestLabelsAndModes) {
  EXPECT_EQ(GalaxyPageTitle(99, 1), "[鬥陣擂台一]  團P比賽"_b5);
  EXPECT_EQ(GalaxyPageTitle(96, 2), "[鬥陣擂台四]  亂鬥比賽"_b5);
  EXPECT_EQ(GalaxyPageTitle(7, 2), "第7伺服器  亂鬥比賽"_b5);
  EXPECT_EQ(GalaxyPageTitle(7, 3), "第7伺服器比賽"_b5);
}

TEST_F(GalaxyRankTest, NoPageShowsTheWordsAndNothingToPage) {
  Receive("24 0A");
  EXPECT_TRUE(form.Visible);
  EXPECT_EQ(form.CurrentPage, 0);
  EXPECT_EQ(form.PageCount(), 0);
  EXPECT_EQ(form.TitleLine(), "目前尚無比賽活動排名"_b5);
  form.NextPage();
  form.PrevPage();
  EXPECT_EQ(form.CurrentPage, 0);
  h.Frame();  // drawn without a page
}

TEST_F(GalaxyRankTest, RanksAreSortedAndASecondPageOfTheSameContestReplacesIt) {
  Receive(Page(99, 1, {Entry(3, "C", 3), Entry(1, "A", 1), Entry(2, "B", 2)}));
  EXPECT_EQ(form.CurrentPage, 1);
  Receive("24 0A");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(form.List->SecondColumn,
            (std::vector<std::string>{"第1伺服器"_b5, "第2伺服器"_b5, "第3伺服器"_b5}));
  EXPECT_EQ(form.TitleLine(), "[鬥陣擂台一]  團P比賽"_b5);
  // One page: next does nothing.
  form.NextPage();
  EXPECT_EQ(form.CurrentPage, 1);
  Receive(Page(7, 2, {Entry(7, "X", 1)}));
  EXPECT_EQ(form.PageCount(), 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "B", "C"}));
  // The first contest again: its page is replaced where it stands, the shown list refilled.
  Receive(Page(99, 1, {Entry(5, "E", 2), Entry(4, "D", 1)}));
  EXPECT_EQ(form.PageCount(), 2);
  EXPECT_EQ(form.Pages[0].Count, 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"D", "E"}));
  form.NextPage();
  EXPECT_EQ(form.CurrentPage, 2);
  EXPECT_EQ(form.TitleLine(), "第7伺服器  亂鬥比賽"_b5);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"X"}));
  form.NextPage();
  EXPECT_EQ(form.CurrentPage, 2);
  form.PrevPage();
  EXPECT_EQ(form.CurrentPage, 1);
  h.Frame();
}

TEST_F(GalaxyRankTest, EqualRanksKeepTheirOrder) {
  Receive(Page(98, 1, {Entry(1, "P", 2), Entry(1, "Q", 1), Entry(1, "R", 2), Entry(1, "S", 1)}));
  form.Show();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Q", "S", "P", "R"}));
}

TEST_F(GalaxyRankTest, LongNamesLargeCountsAndCutMessages) {
  // A length byte above 14 reads 14.
  const std::string big5 = "一二三四五六七"_b5;  // 14 bytes
  Receive(Page(99, 1, {Entry(1, big5 + "x", 1, 200), Entry(1, "ABCDEFGHIJKLMNOPQRST", 2)}));
  form.Show();
  EXPECT_EQ(Rows(), (std::vector<std::string>{big5, "ABCDEFGHIJKLMN"}));
  // 101 entries are taken; 102 are not.
  std::vector<std::string> many(101, Entry(1, "M", 9));
  Receive(Page(97, 1, many));
  EXPECT_EQ(form.PageCount(), 2);
  EXPECT_EQ(form.Pages[1].Count, 101);
  many.push_back(Entry(1, "M", 9));
  Receive(Page(96, 1, many));
  EXPECT_EQ(form.PageCount(), 2);
  // A count that promises more entries than came, and an entry cut short: nothing changes.
  Receive(Page(95, 1, {Entry(1, "A", 1)}, 2));
  std::string cut = Page(94, 1, {Entry(1, "A", 1)});
  cut.resize(cut.size() - 3);
  Receive(cut);
  Receive("24 09 5E");
  EXPECT_EQ(form.PageCount(), 2);
}

// A contest page drawn: the title line, the rows with their names and servers over the row
// panels, the arrows.
TEST_F(GalaxyRankTest, AContestPageAsAPicture) {
  h.UseRenderedFont();
  h.AddSolidPicture("form_modulePlus", 200, 180, 0x302040);
  h.AddSolidPicture("Panel22", 330, 40, 0x404868);
  h.AddSolidPicture("Arrow_L2", 27, 57, 0x40A0A0);
  h.AddSolidPicture("Arrow_R2", 27, 57, 0x40A0A0);
  h.AddSolidPicture("Btn_Close_1", 70, 75, 0x806040);
  TRE_GalaxyRankForm& shown = h.AddWindow<TRE_GalaxyRankForm>();
  ScopedGlobal<TRE_GalaxyRankForm*> shownGlobal{RE_GalaxyRankForm, &shown};
  shown.PixelHit = false;
  Receive(Page(99, 1, {Entry(3, "Rex", 2), Entry(1, "小明"_b5, 1)}));
  Receive("24 0A");
  h.Frame();
  std::vector<uint16_t> frame(h.back.Pixels, h.back.Pixels + 800 * 600);
  testing_support::ExpectGoldenFrame(frame, "contest_page", 0xf2a91ccc85247315);
}

}  // namespace

}  // namespace galaxy_rank_test
