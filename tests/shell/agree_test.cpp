// The agreement and announcement forms, the agreement files and the in-game agreement
// window, the web-page form and the web sites.
#include "shell/DZ_Agree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data_table_fixture.h"
#include "common/scoped_env.h"
#include "common/web_page_recorder.h"
#include "platform/ordinary_form.h"
#include "platform/web_page.h"
#include "shell/DZ_WebSites.h"
#include "support/big5_literal.h"
#include "support/gbk_literal.h"

namespace agree_test {

namespace {

using testing_support::ScopedEnv;
using Lines = std::vector<std::string>;

// The first two numbers are the width and height from which the expected layouts below are worked
// out.
constexpr platform::DesktopMode kDesktop{1280, 1024, 60, 32};

// Writes one record of an agreement file: a plain length byte, then the text with each byte XORed
// with the key. "ab" gives three bytes, the first of them 2. XOR with the same key undoes itself,
// so the reader needs no separate decoding. A text has to fit a one-byte length, 255 at most.
std::string Record(std::string_view text, uint8_t key = kDefaultAgreeKey) {
  std::string bytes(1, static_cast<char>(text.size()));
  for (const char c : text) bytes += static_cast<char>(c ^ key);
  return bytes;
}

// Answers every form with one button (or closing) and keeps what it was shown.
class FormAnswers {
 public:
  // The lambda holds this object's address, so the object has to stay in place while it is
  // installed. `shown` is declared before previous_ and therefore exists before the answerer is
  // set.
  explicit FormAnswers(int answer)
      : previous_(platform::SetFormAnswerer([this, answer](platform::OrdinaryForm& form) {
          // Stores a copy, so a test can still look at the form after the dialog has ended.
          shown.push_back(form);
          return answer;
        })) {}
  // Puts the earlier answerer back, which lets a loop make a new FormAnswers on each round.
  ~FormAnswers() { platform::SetFormAnswerer(std::move(previous_)); }

  std::vector<platform::OrdinaryForm> shown;

 private:
  platform::FormAnswerer previous_;
};

using OpenedPages = testing_support::WebPageRecorder;

// Reading goes on while more than the length byte is left. An empty record in the middle is
// therefore a line, but a lone byte at the end is not. A length of 5 with only two bytes left
// yields those two.
TEST(AgreementRecords, ReadToTheLastWholeRecord) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"two records", Record("ab") + Record("c"), {"ab", "c"}},
      {"an empty record in the middle", Record("ab") + Record("") + Record("c"), {"ab", "", "c"}},
      // One unread byte left: the lone length byte is no line.
      {"a lone last length byte", Record("ab") + std::string(1, '\0'), {"ab"}},
      {"a length past the end",
       Record("ab") + std::string("\x05") + Record("xy").substr(1),
       {"ab", "xy"}},
      {"one byte", std::string("\x03"), {}},
      {"nothing", std::string(), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAgreementRecords(c.bytes, kDefaultAgreeKey), c.lines) << c.name;
  }
}

TEST(AgreementRecords, TheKeyIsASetting) {
  ScopedEnv key(kAgreeKeyEnv, "0x11");
  EXPECT_EQ(AgreeKey(), 0x11);
  // The record must be written with the same key that the setting gives, or the text would not
  // come back.
  EXPECT_EQ(ReadAgreementRecords(Record("hi", 0x11), AgreeKey()), Lines{"hi"});
}

class StartFormTest : public testing_support::DataTableTest {};

// The three parameters count only when all are given and the first two are numbers; a bad number
// gives the fixed values 1 and 2 with no text file. With fewer parameters Sinfo.txt decides.
TEST_F(StartFormTest, SettingsOfTheParametersAndOfSinfo) {
  struct Case {
    std::vector<std::string> params;
    TStartFormSettings settings;
  };
  // Numbers are cut to their low byte: 258 is 256 + 2 and gives 2, 257 is 256 + 1 and gives 1.
  const std::vector<Case> cases = {
      {{"2", "1", "0"}, {2, 1, "txt\\Agrees"}},
      {{"2", "2", "0"}, {2, 2, "txt\\Agree"}},
      {{"2", "3", "0"}, {2, 3, ""}},
      {{"258", "257", "x"}, {2, 1, "txt\\Agrees"}},  // low bytes; the third is not read
      // Unlike the main form, a first parameter that is not a number is full screen.
      {{"w", "1", "0"}, {1, 2, ""}},
      {{"2", "x", "0"}, {1, 2, ""}},
      {{}, {1, 2, "txt\\Agree"}},  // no Sinfo.txt
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadStartFormSettings(c.params), c.settings) << ::testing::PrintToString(c.params);
  }
  folder_.Write("Sinfo.txt", "WindowScreen\r\nSimplified\r\n");
  // Two parameters are too few, so both values come from the file: the window mode from its first
  // line and the variant from its second.
  EXPECT_EQ(ReadStartFormSettings({"2", "0"}), (TStartFormSettings{2, 1, "txt\\Agrees"}));
  // The words are matched with their capitals, so this spelling falls back to 1, and the missing
  // second line gives variant 2.
  folder_.Write("Sinfo.txt", "windowscreen\n");
  EXPECT_EQ(ReadStartFormSettings({}), (TStartFormSettings{1, 2, "txt\\Agree"}));
}

TEST_F(StartFormTest, TheAgreementTextComesFromTheVariantsFile) {
  // The settings hold the path without an ending; the form adds .dat and, where no such file
  // exists, .txt. The empty record has to survive as a blank line in the memo.
  folder_.Write("txt/Agree.dat", Record("trad") + Record("") + Record("end"));
  folder_.Write("txt/Agrees.dat", Record("simp"));
  EXPECT_EQ(TForm3({"2", "2", "0"}, kDesktop).MemoLines, (Lines{"trad", "", "end"}));
  EXPECT_EQ(TForm3({}, kDesktop).MemoLines, (Lines{"trad", "", "end"}));
  EXPECT_EQ(TForm3({"2", "1", "0"}, kDesktop).MemoLines, Lines{"simp"});
  // No base: the built-in text.
  const TForm3 builtIn({"2", "3", "0"}, kDesktop);
  // Stops the test here if there is no text, since reading element 0 of an empty vector is
  // undefined.
  ASSERT_FALSE(builtIn.MemoLines.empty());
  EXPECT_EQ(builtIn.MemoLines[0], "遊戲使用合約書"_b5);
}

TEST_F(StartFormTest, PlainTextFilesAndUnreadableFiles) {
  folder_.Write("txt/Agree.txt", "one\r\n\r\nthree\r\n");
  EXPECT_EQ(TForm3({}, kDesktop).MemoLines, (Lines{"one", "", "three"}));
  // A data file that cannot be read leaves the built-in text, and the .txt is not tried.
  std::filesystem::create_directories(folder_.path() / "txt" / "Agree.dat");
  // A folder now stands where the data file should be, so the path exists but cannot be read.
  // Agree.txt is still there, and falling through to it would show "one".
  EXPECT_EQ(TForm3({}, kDesktop).MemoLines[0], "遊戲使用合約書"_b5);
}

TEST_F(StartFormTest, LayoutAndCaptionsOfTheAgreementForm) {
  const TForm3 form({"2", "2", "0"}, kDesktop);
  EXPECT_EQ(form.Bounds, (platform::FormRect{0, 0, 1280, 1024}));
  // Centred across the desktop, (1280 - 560) / 2 = 360, and 100 lower than its height, 1024 - 100
  // = 924. The narrow desktop below follows the same sums: (540 - 500) / 2 = 20 and 400 - 100 =
  // 300.
  EXPECT_EQ(form.Memo1, (platform::FormRect{360, 16, 560, 924}));
  EXPECT_EQ(form.Agree, (platform::FormRect{501, 950, 89, 25}));
  EXPECT_EQ(form.DisAgree, (platform::FormRect{690, 950, 89, 25}));
  EXPECT_EQ(form.Caption, "遊戲使用合約書"_b5);
  EXPECT_EQ(form.DisAgreeCaption, "不同意"_b5);
  const platform::OrdinaryForm shown = form.Describe();
  // The form keeps its captions in the variant's own encoding, Big5 here and GBK for variant 1.
  // Describe hands them on as UTF-8, so the two comparisons use different literals for the same
  // words.
  EXPECT_EQ(shown.caption, "遊戲使用合約書");
  ASSERT_EQ(shown.buttons.size(), 2u);
  EXPECT_EQ(shown.buttons[1].caption, "不同意");

  const TForm3 narrow({"2", "1", "0"}, platform::DesktopMode{540, 400, 60, 32});
  EXPECT_EQ(narrow.Memo1, (platform::FormRect{20, 16, 500, 300}));
  EXPECT_EQ(narrow.Caption, "新星砂秘域OnLine游戏使用合约书"_gbk);
  EXPECT_EQ(narrow.Describe().caption, "新星砂秘域OnLine游戏使用合约书");
}

TEST_F(StartFormTest, OnlyAgreeingGoesOnAndNoProgramIsReplaced) {
  folder_.Write("Mainupdate.exe", "new");
  folder_.Write("Main.exe", "old");
  struct Case {
    int answer;
    int result;
  };
  // Answer 0 is the first button, which agrees and gives 1. The second button and closing the form
  // both give 0.
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{platform::kFormClosed, 0}}) {
    FormAnswers answers(c.answer);
    TForm3 form({"2", "2", "0"}, kDesktop);
    EXPECT_EQ(form.ShowModal(), c.result) << c.answer;
    ASSERT_EQ(answers.shown.size(), 1u);
  }
  // Both files keep their contents after all three answers, and no Main.tmp appears. The waiting
  // update is only mentioned in the log.
  EXPECT_EQ(folder_.Read("Mainupdate.exe"), "new");
  EXPECT_EQ(folder_.Read("Main.exe"), "old");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "Main.tmp"));
  EXPECT_NE(Logged().find("Mainupdate.exe"), std::string::npos);
}

TEST_F(StartFormTest, TheAnnouncementIsPlacedByTheDesktopAndAnyCloseGoesOn) {
  ScopedEnv host(WebSiteSetting(TWebSite::kNotice), "news.example.org");
  TForm4 form({"2", "2", "0"}, kDesktop);
  // Left is half the spare width, (1280 - 1000) / 2 = 140, and top a quarter of the spare height,
  // (1024 - 1000) / 4 = 6.
  EXPECT_EQ(form.Bounds, (platform::FormRect{140, 6, 1000, 1000}));
  EXPECT_EQ(form.Button1, (platform::FormRect{464, 922, 73, 25}));
  EXPECT_EQ(form.Caption, "公告"_b5);
  EXPECT_EQ(form.ButtonCaption, "下一步"_b5);
  EXPECT_EQ(form.Url, "http://news.example.org/slide/slide.htm");
  EXPECT_FALSE(form.StayOnTop);
  form.FormResize();
  // By the same rule 850 by 650 gives 430 / 2 = 215 and 374 / 4 = 93, with the fraction dropped.
  // The button is centred in the new width, 777 / 2 = 388.5, taken as 389.
  EXPECT_EQ(form.Bounds, (platform::FormRect{215, 93, 850, 650}));
  EXPECT_EQ(form.WebBrowser1, (platform::FormRect{5, 5, 830, 570}));
  EXPECT_EQ(form.Button1, (platform::FormRect{389, 572, 73, 25}));

  // Alt+F4, and a resize while shown.
  FormAnswers answers(platform::kFormClosed);
  TForm4 closed({"1", "1", "0"}, kDesktop);
  // A first parameter of 1, full screen, keeps the form on top; with 2 above it does not stay
  // there.
  EXPECT_TRUE(closed.StayOnTop);
  EXPECT_EQ(closed.Caption, "新星砂秘域OnLine公告"_gbk);
  // Closing gives 1 just as the button would: unlike the agreement, the announcement cannot stop
  // the start.
  EXPECT_EQ(closed.ShowModal(), 1);
  ASSERT_EQ(answers.shown.size(), 1u);
  platform::OrdinaryForm& shown = answers.shown[0];
  // Shown in the resized layout, as the form's first size notice leaves it.
  EXPECT_EQ(shown.bounds, (platform::FormRect{215, 93, 850, 650}));
  ASSERT_EQ(shown.buttons.size(), 1u);
  EXPECT_EQ(shown.buttons[0].bounds, (platform::FormRect{389, 572, 73, 25}));
  ASSERT_TRUE(shown.onResize);
  // A further resize must land on the same layout, or the form would drift each time a size notice
  // came.
  shown.onResize(shown);
  EXPECT_EQ(shown.bounds, (platform::FormRect{215, 93, 850, 650}));
}

TEST_F(StartFormTest, TheAnnouncementsLinkOpensTheBrowser) {
  OpenedPages pages;
  {
    ScopedEnv host(WebSiteSetting(TWebSite::kNotice), "https://news.example.org:8443/");
    // The form is a temporary that is gone after this statement, while the link is followed later.
    // The callback must therefore carry what it needs and not refer back to the form.
    const platform::OrdinaryForm shown = TForm4({}, kDesktop).Describe();
    // The setting may bring its own scheme, port and closing slash; the path is joined with a
    // single slash.
    EXPECT_EQ(shown.linkText, "https://news.example.org:8443/slide/slide.htm");
    ASSERT_TRUE(shown.onLink);
    shown.onLink();
    EXPECT_EQ(pages.urls, Lines{"https://news.example.org:8443/slide/slide.htm"});
  }
  // Without a host: no link, and one line in the log.
  ScopedEnv none(WebSiteSetting(TWebSite::kNotice), nullptr);
  // The null value removes the setting for this scope, and the form is still built, only without
  // its link.
  EXPECT_TRUE(TForm4({}, kDesktop).Describe().linkText.empty());
  EXPECT_NE(Logged().find("CLIENT_NOTICE_HOST is not set"), std::string::npos);
}

TEST_F(StartFormTest, TheInGameWindowSkipsEmptyLines) {
  folder_.Write("txt/Agree1.dat", Record("a") + Record("") + Record("b"));
  const Tft_Agree window;
  // The empty record is dropped here, while the start form's memo keeps it as a blank line.
  EXPECT_EQ(window.BodyLines, (Lines{"a", "b"}));
  EXPECT_EQ(window.Title, "使用合約"_b5);
  EXPECT_EQ(window.Width, 450);
  EXPECT_EQ(window.Height, 300);
  // The .dat file is preferred, so it has to be removed before the text file is read. The lines
  // are loaded on construction, which is why a new window is made for the check.
  folder_.Write("txt/Agree1.txt", "x\n\ny\n");
  std::filesystem::remove(folder_.path() / "txt" / "Agree1.dat");
  EXPECT_EQ(Tft_Agree().BodyLines, (Lines{"x", "y"}));
}

TEST(WebPages, HostsAreSettings) {
  testing_support::TempFolder folder(true);
  struct Case {
    const char* host;
    std::string address;
  };
  const std::vector<Case> cases = {
      {"shop.example", "http://shop.example/"},
      {"shop.example:8080", "http://shop.example:8080/"},
      {"https://shop.example/", "https://shop.example/"},
      {"shop.example/evil", ""},
      {"shop example", ""},
      {"shop.example:80x", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    ScopedEnv host(WebSiteSetting(TWebSite::kAuction), c.host);
    EXPECT_EQ(WebSiteAddress(TWebSite::kAuction, "/"), c.address) << c.host;
  }
}

TEST(WebPages, TheWebFormAndTheLinksOfTheMainFormOpenTheirSites) {
  testing_support::TempFolder folder(true);
  ScopedEnv auction(WebSiteSetting(TWebSite::kAuction), "auction.example");
  ScopedEnv unset(WebSiteSetting(TWebSite::kService), nullptr);
  // Has to exist before the first site is opened, since it collects the addresses that would
  // otherwise go to the browser.
  OpenedPages pages;
  TForm2 web;
  web.ShowSaleNet();
  EXPECT_EQ(web.Caption, "星砂拍賣網"_b5);
  // With its host unset the site reports false and opens nothing, so the list below holds the
  // auction page alone.
  EXPECT_FALSE(OpenWebSite(TWebSite::kService, "/"));
  EXPECT_EQ(pages.urls, Lines{"http://auction.example/"});
}

}  // namespace

}  // namespace agree_test
