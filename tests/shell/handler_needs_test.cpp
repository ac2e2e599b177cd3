#include "shell/HandlerNeeds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/DZ_Connect.h"
#include "shell/DZ_DebugMemo.h"

namespace handler_needs_test {

namespace {

struct TThing {};

std::vector<std::string> LinesOf(const TDebugMemo& memo) {
  return {memo.Lines().begin(), memo.Lines().end()};
}

int needLine = 0;

// A handler of the kind that returns early: it answers 1 when it got through.
int RevSomething(const TMessageContext& context, const TThing* thing) {
  if (needLine = __LINE__; !Need(context, thing, "thing")) return 0;
  return 1;
}

// A missing instance is said once per place, naming what, the handler and its place; a
// present one passes without a word.
TEST(HandlerNeeds, AMissingInstanceIsSaidOncePerPlace) {
  TDebugMemo memo;
  memo.SetEcho(false);
  TMessageContext context;
  context.SetMemo(&memo);
  const TThing thing;
  EXPECT_EQ(RevSomething(context, &thing), 1);
  EXPECT_TRUE(memo.Lines().empty());
  EXPECT_EQ(RevSomething(context, nullptr), 0);
  EXPECT_EQ(RevSomething(context, nullptr), 0);
  EXPECT_EQ(LinesOf(memo),
            std::vector<std::string>{"no thing: RevSomething (handler_needs_test.cpp:" +
                                     std::to_string(needLine) + ") returned early"});

  // Another place says its own line; an owning pointer is tested as a plain one.
  const std::unique_ptr<TThing> none;
  const auto handler = [&](const TMessageContext& c) { return Need(c, none, "owned thing"); };
  EXPECT_FALSE(handler(context));
  ASSERT_EQ(memo.Lines().size(), 2u);
  EXPECT_TRUE(memo.Lines().back().starts_with("no owned thing: "));
}

// A context given no memo (a family's own tests) says nothing and still answers.
TEST(HandlerNeeds, AContextWithoutAMemoStaysSilent) {
  const TMessageContext context;
  EXPECT_EQ(RevSomething(context, nullptr), 0);
}

TEST(HandlerNeeds, TheHandlerIsNamedWithoutItsScopesAndParameters) {
  const struct {
    const char* function;
    const char* name;
  } cases[] = {
      {"void (anonymous namespace)::RevLevel(const TMessageContext &, TMessageView &)", "RevLevel"},
      {"void RevLevel(const TMessageContext &, const TLevel &)", "RevLevel"},
      {"auto (anonymous namespace)::InstallFigures(TFConnect &)::(anonymous class)::operator()("
       "const TMessageContext &, const TOwnAttr &) const",
       "InstallFigures"},
      {"void figures::TManage::Rev(int)", "Rev"},
      {"", "handler"},
      {"(anonymous namespace", "handler"},
  };
  for (const auto& c : cases) EXPECT_EQ(HandlerNameOf(c.function), c.name) << c.function;
}

}  // namespace

}  // namespace handler_needs_test
