// Web pages open only for plain http and https addresses; the ordinary forms' answerers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/web_page_recorder.h"
#include "platform/ordinary_form.h"
#include "platform/web_page.h"

namespace web_page_test {

namespace {

using OpenedPages = testing_support::WebPageRecorder;

TEST(WebPages, OnlyPlainHttpAndHttpsAddressesOpen) {
  struct Case {
    // A std::string rather than a literal pointer, because the last case is built at run time: 7
    // characters of scheme plus 3000 make 3007.
    std::string url;
    bool openable;
  };
  const std::vector<Case> cases = {
      {"http://a.example/x?y=1", true},
      {"HTTPS://a.example/", true},
      {"https://", false},
      {"ftp://a.example/", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"-http://a", false},
      {"http://a b", false},
      {"http://a\nb", false},
      {"http://a\x7F", false},
      {"http://\xE4\xB8\xAD", false},
      {"http://" + std::string(3000, 'a'), false},
  };
  OpenedPages pages;
  for (const Case& c : cases) {
    EXPECT_EQ(platform::IsOpenableWebAddress(c.url), c.openable) << c.url;
    EXPECT_EQ(platform::OpenWebPage(c.url), c.openable) << c.url;
  }
  // Two of the twelve cases are openable, so a refused address that still reached the recorder
  // would raise this count even if OpenWebPage returned false.
  EXPECT_EQ(pages.urls.size(), 2u);
}

TEST(OrdinaryForms, AnsweredAtOnceByTheReplyOfASetting) {
  platform::OrdinaryForm form;
  // An answer is an index into this list: 0 is OK and 1 is Cancel, which is what the "no" case
  // below expects.
  form.buttons = {{{}, "OK"}, {{}, "Cancel"}};
  // Nothing installed: the first button.
  EXPECT_EQ(platform::ShowModalForm(form), 0);
  struct Case {
    std::string text;
    bool known;
    int answer;
  };
  const std::vector<Case> cases = {
      {"", true, 0},       {"ok", true, 0}, {"no", true, 1}, {"close", true, platform::kFormClosed},
      {"maybe", false, 0},
  };
  for (const Case& c : cases) {
    platform::FormReply reply = platform::FormReply::kDefaultButton;
    EXPECT_EQ(platform::FormReplyOfText(c.text, reply), c.known) << c.text;
    // An unknown text yields no reply to install, so the 0 in the "maybe" case is never compared.
    if (!c.known) continue;
    // The answerer is shared by the whole program, so each pass keeps the one it replaces and puts
    // it back before the next case.
    const platform::FormAnswerer previous =
        platform::SetFormAnswerer(platform::ImmediateAnswerer(reply));
    EXPECT_EQ(platform::ShowModalForm(form), c.answer) << c.text;
    platform::SetFormAnswerer(previous);
  }
  // An answer that names no button is a close; a form without buttons can only be closed.
  const platform::FormAnswerer previous =
      platform::SetFormAnswerer([](platform::OrdinaryForm&) { return 7; });
  // With two buttons the valid answers are 0 and 1, so 7 comes back as kFormClosed.
  EXPECT_EQ(platform::ShowModalForm(form), platform::kFormClosed);
  platform::SetFormAnswerer(previous);
  platform::OrdinaryForm bare;
  EXPECT_EQ(platform::ShowModalForm(bare), platform::kFormClosed);
}

}  // namespace

}  // namespace web_page_test
