// Player titles: the title file's reader, 10/6 on the player, the world list and the scene,
// 10/7 into the title window, the window's pages and apply buttons with request 10/5.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "guild/NJ_PlayerTitle.h"
#include "support/big5_literal.h"

namespace player_title_test {

namespace {

using testing_support::ScopedGlobal;

constexpr int32_t kOwnId = 600001;    // C1 27 09 00
constexpr int32_t kOtherId = 600004;  // C4 27 09 00

TEST(TitleFileTest, LinesFieldsAndComments) {
  struct Case {
    const char* what;
    std::string file;
    int number;
    uint8_t flag;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"a picture title with an end-of-line comment", "12, pic, text // c\n", 12, 1, "text"},
      {"an empty field is dropped: two fields store nothing", "7,,text\n", 7, 0, ""},
      {"a quoted comma does not split", "3, x, \"a,b\"\n", 3, 0, "\"a,b\""},
      {"single quotes too", "3, x, 'a,b' \n", 3, 0, "'a,b'"},
      {"the last text field stays", "4, pic, one, two\n", 4, 1, "two"},
      {"a field beginning with // is skipped", "5, // old, word, x\n", 5, 0, "x"},
      {"a comment line", "  // 6, pic, no\n6, t, yes\r\n", 6, 0, "yes"},
      {"Big5 text", "1, t, " + "勇者"_b5 + "\r\n", 1, 0, "勇者"_b5},
      {"a second line of a number replaces the first", "2, pic, a\n2, t, b\n", 2, 0, "b"},
      {"a non-number ends the file", "1, t, a\nx, t, b\n8, t, c\n", 8, 0, ""},
      {"a number of 256 or more is left out, not put on the previous title",
       "9, t, nine\n256, pic, big\n", 9, 0, "nine"},
      {"a very long number is left out too", "9, t, nine\n99999999999, pic, big\n", 9, 0, "nine"},
      {"title 255 is the last", "255, pic, last\n", 255, 1, "last"},
      {"an unclosed quote runs to the line's end", "10, t, \"a,b\n", 10, 0, "\"a,b"},
  };
  for (const Case& c : cases) {
    TTitleTable table{};
    ParseTitleFile(c.file, table);
    EXPECT_EQ(table[static_cast<size_t>(c.number)].PicFlag, c.flag) << c.what;
    EXPECT_EQ(table[static_cast<size_t>(c.number)].Text, c.text) << c.what;
  }
  TTitleTable table{};
  ParseTitleFile("1, t, a\nx, t, b\n", table);
  EXPECT_EQ(table[1].Text, "a");
}

class TitleTest : public testing_support::GameScreenTest {
 protected:
  TitleTest() {
    InstallPlayerTitleMessages(connect);
    player.Id = kOwnId;
    titlePicture = h.AddSolidPicture("Title_12", 40, 12, 0xFFCC00);
    CreateHumManage();
    TJoinRecord record{};
    record.Id = kOtherId;
    record.Name = "Other";
    world.AddFromRecord(record);
    auto figure = std::make_unique<TPlayers>(3);
    figure->Id = kOtherId;
    g_Humans[3] = std::move(figure);
    g_HumManage->UpdateTop();
  }
  ~TitleTest() override {
    for (auto& slot : g_Humans) slot.reset();
    FreeHumManage();
    world.ClearAll();
  }
  TPlayers& Figure() { return *g_Humans[3]; }

  // Made once the title file is in the program folder.
  std::unique_ptr<TNJ_PlayerTitleManager> manager = [this] {
    folder.Write("data/PlayerTitleData.txt", "// titles\n1, text, " + "勇者"_b5 + "\n2,text," +
                                                 "晨星會長"_b5 +
                                                 "\n12, pic, Title_12 // placeholder\n");
    return std::make_unique<TNJ_PlayerTitleManager>();
  }();
  TNJ_PlayerTitleForm& form = h.AddWindow<TNJ_PlayerTitleForm>();
  TWHumManage world;
  int32_t titlePicture = -1;

 private:
  ScopedGlobal<TNJ_PlayerTitleManager*> managerGlobal_{NJ_PlayerTitleManager, manager.get()};
  ScopedGlobal<TNJ_PlayerTitleForm*> formGlobal_{NJ_PlayerTitleForm, &form};
  ScopedGlobal<TWHumManage*> worldGlobal_{WHumManage, &world};
};

TEST_F(TitleTest, TheFileOfTheProgramFolderAndAMissingOne) {
  EXPECT_EQ(manager->GetTitleText(1), "勇者"_b5);
  EXPECT_EQ(manager->GetTitleText(2), "晨星會長"_b5);
  EXPECT_EQ(manager->GetTitleFlag(12), 1);
  EXPECT_EQ(manager->GetTitleText(12), "Title_12");
  EXPECT_EQ(manager->GetTitleText(300), "");
  EXPECT_EQ(manager->GetTitleFlag(-1), 0);
  std::filesystem::remove(folder.path() / "data" / "PlayerTitleData.txt");
  manager->LoadTitles();
  EXPECT_EQ(manager->GetTitleText(1), "");
  EXPECT_EQ(manager->GetTitleFlag(12), 0);
}

TEST_F(TitleTest, ATitleForThePlayerAWorldEntryAndASceneFigure) {
  Receive("0A 06 C1270900 01");
  EXPECT_EQ(player.TitleNo, 1);
  EXPECT_EQ(player.TitlePic, -1);
  EXPECT_EQ(player.TitleText, "勇者"_b5);
  // A picture title: the picture, no text.
  Receive("0A 06 C1270900 0C");
  EXPECT_EQ(player.TitleNo, 12);
  EXPECT_EQ(player.TitlePic, titlePicture);
  EXPECT_EQ(player.TitleText, "");
  // Another player: the world list's entry and the scene figure, not the player.
  Receive("0A 06 C4270900 0C");
  EXPECT_EQ(world.FindById(kOtherId)->TitlePic, titlePicture);
  EXPECT_EQ(Figure().TitleNo, 12);
  EXPECT_EQ(Figure().TitlePic, titlePicture);
  EXPECT_EQ(player.TitleNo, 12);
  Receive("0A 06 C4270900 02");
  EXPECT_EQ(world.FindById(kOtherId)->TitleText, "晨星會長"_b5);
  EXPECT_EQ(world.FindById(kOtherId)->TitlePic, -1);
  EXPECT_EQ(Figure().TitleText, "晨星會長"_b5);
  // The world list's title reaches a figure made from it.
  TPlayers copy(4);
  world.CopyToHuman(kOtherId, copy);
  EXPECT_EQ(copy.TitleText, "晨星會長"_b5);
  // Nobody holds this id; a cut message changes nothing.
  Receive("0A 06 01020304 01");
  Receive("0A 06 C4270900");
  EXPECT_EQ(Figure().TitleNo, 2);
  EXPECT_EQ(player.TitleNo, 12);
}

TEST_F(TitleTest, OwnedTitlesPagesAndACutList) {
  Receive("0A 07 05 01 02 0C 03 04");
  EXPECT_EQ(form.Count(), 5);
  form.Show();
  EXPECT_FALSE(form.ArrowLeft->Visible);
  EXPECT_FALSE(form.ArrowRight->Visible);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(form.ApplyButtons[static_cast<size_t>(k)]->Visible) << k;
  Receive("0A 07 06 01 02 0C 03 04 05");
  EXPECT_EQ(form.PageCount(), 2);
  EXPECT_TRUE(form.ArrowLeft->Visible);
  EXPECT_TRUE(form.ArrowRight->Visible);
  form.PageRight();
  EXPECT_EQ(form.Page, 2);
  EXPECT_TRUE(form.ApplyButtons[1]->Visible);
  EXPECT_FALSE(form.ApplyButtons[2]->Visible);
  form.PageRight();
  EXPECT_EQ(form.Page, 2);
  form.PageLeft();
  form.PageLeft();
  EXPECT_EQ(form.Page, 1);
  // Cut: the count promises more titles than came.
  Receive("0A 07 03 01 02");
  EXPECT_EQ(form.Count(), 6);
  // The player's own 10/6 chooses the last owned entry of that number.
  Receive("0A 07 04 01 02 01 03");
  Receive("0A 06 C1270900 01");
  EXPECT_EQ(form.Chosen, 3);
  Receive("0A 06 C1270900 09");  // not owned: the choice stays
  EXPECT_EQ(form.Chosen, 3);
  // The reset after a disconnect.
  form.Clear();
  EXPECT_EQ(form.Count(), 0);
  EXPECT_EQ(form.Chosen, 0);
  EXPECT_FALSE(form.ApplyButtons[1]->Visible);
}

TEST_F(TitleTest, ApplyingATitleAndTakingItOff) {
  Receive("0A 07 03 01 02 0C");
  form.Show();
  form.ApplyClick(3);
  form.ApplyClick(3);  // the chosen title again: taken off
  form.ApplyClick(1);
  form.ApplyClick(4);  // no fourth title: nothing
  EXPECT_EQ(sent, (std::vector<std::string>{"0A 05 0C", "0A 05 00", "0A 05 01"}));
  EXPECT_EQ(form.Chosen, 1);
  EXPECT_EQ(form.Payload, 0);
}

// The window drawn: the page's titles in white, their apply buttons (the chosen one in its own
// picture), the arrows and the page counter for six titles.
TEST_F(TitleTest, TheTitleWindowAsAPicture) {
  h.UseRenderedFont();
  h.AddSolidPicture("Form_PlayerTitle", TNJ_PlayerTitleForm::kWidth, TNJ_PlayerTitleForm::kHeight,
                    0x203050);
  h.AddSolidPicture("Btn_Apply1", 56, 60, 0x806040);
  h.AddSolidPicture("Btn_Apply2", 56, 60, 0xE0C040);
  h.AddSolidPicture("Btn_ArrowL_8", 24, 72, 0x40A0A0);
  h.AddSolidPicture("Btn_ArrowR_8", 24, 72, 0x40A0A0);
  h.AddSolidPicture("Num_MainInfo", 8, 11 * 10, 0xF0F0F0);
  TNJ_PlayerTitleForm& shown = h.AddWindow<TNJ_PlayerTitleForm>();
  ScopedGlobal<TNJ_PlayerTitleForm*> shownGlobal{NJ_PlayerTitleForm, &shown};
  shown.PixelHit = false;
  Receive("0A 07 06 01 02 0C 01 02 01");
  Receive("0A 06 C1270900 02");
  shown.Show();
  EXPECT_EQ(shown.Chosen, 5);
  shown.PageLeft();
  h.Frame();
  const TPoint at = shown.GetScreenPos();
  // The first row's button is the unchosen picture.
  EXPECT_EQ(h.Pixel(at.X + 170, at.Y + 75), testing_support::UIHarness::PixelOf(0x806040));
  std::vector<uint16_t> frame(h.back.Pixels, h.back.Pixels + 800 * 600);
  testing_support::ExpectGoldenFrame(frame, "title_window", 0x5c37be223e5b88c4);
}

}  // namespace

}  // namespace player_title_test
