#include "support/seam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/seam_calls.h"

namespace seam_test {

namespace {

struct TSample {
  TSeam<int(int)> Twice;
  TSeam<void(const std::string&)> Said;
};

// Each fill as "<line>", a link "<line> link", a fill over a filled entry "<line> over".
std::vector<std::string> FillsOf(const TSeam<int(int)>& seam) {
  std::vector<std::string> out;
  for (const TSeamFill& fill : seam.Fills()) {
    out.push_back(std::to_string(fill.Where.line()) + (fill.Link ? " link" : "") +
                  (fill.OverFilled ? " over" : ""));
  }
  return out;
}

std::string Line(int line) {
  return std::to_string(line);
}

// Used as a std::function: called, asked, tested, passed on, emptied.
TEST(Seam, IsUsedAsAStdFunction) {
  TSample s;
  EXPECT_FALSE(s.Twice);
  EXPECT_TRUE(s.Twice == nullptr);
  EXPECT_EQ(Ask(s.Twice, -1, 4), -1);
  Call(s.Said, "nobody hears");
  s.Twice = [](int n) { return 2 * n; };
  EXPECT_EQ(s.Twice(3), 6);
  EXPECT_EQ(Ask(s.Twice, -1, 4), 8);
  const std::function<int(int)> plain = s.Twice;
  EXPECT_EQ(plain(5), 10);
  std::string heard;
  s.Said = [&](const std::string& text) { heard = text; };
  Call(s.Said, std::string("hello"));
  EXPECT_EQ(heard, "hello");
  s.Twice = nullptr;
  EXPECT_FALSE(s.Twice);
  EXPECT_TRUE(s.Twice.Fills().empty());
  s.Twice = plain;  // from a std::function: a fill like any other
  EXPECT_EQ(s.Twice(1), 2);
  EXPECT_EQ(s.Twice.Fills().size(), 1u);
  s.Twice = std::function<int(int)>();  // an empty one empties
  EXPECT_TRUE(s.Twice.Fills().empty());
}

// A yes-or-no entry, a std::function or a seam: empty answers no, filled answers what the
// fill says for the arguments given.
TEST(Seam, YesAnswersNoForAnEmptyEntry) {
  std::function<bool()> plain;
  TSeam<bool(int)> seam;
  EXPECT_FALSE(Yes(plain));
  EXPECT_FALSE(Yes(seam, 3));
  plain = [] { return true; };
  seam = [](int n) { return n > 2; };
  EXPECT_TRUE(Yes(plain));
  EXPECT_TRUE(Yes(seam, 3));
  EXPECT_FALSE(Yes(seam, 2));
}

// A fill records its place; a plain fill over a filled entry takes its place and is noted;
// the same place filling again is not; a link is recorded as one.
TEST(Seam, RecordsEachFillAndNotesASecondOne) {
  TSeam<int(int)> seam;
  const int first = __LINE__ + 1;
  seam = [](int n) { return n + 1; };
  EXPECT_EQ(FillsOf(seam), std::vector<std::string>{Line(first)});

  const int over = __LINE__ + 1;
  seam = [](int n) { return n + 2; };
  EXPECT_EQ(seam(0), 2);  // the later fill is the one that answers
  EXPECT_EQ(FillsOf(seam), (std::vector<std::string>{Line(first), Line(over) + " over"}));

  TSeam<int(int)> again;
  int refill = 0;
  for (int round = 0; round < 2; ++round) {
    refill = __LINE__ + 1;
    again = [round](int n) { return n + round; };
  }
  EXPECT_EQ(again(0), 1);
  EXPECT_EQ(FillsOf(again), std::vector<std::string>{Line(refill)});

  const int link = __LINE__ + 1;
  again.Link([previous = again.Function()](int n) { return 10 * previous(n); });
  EXPECT_EQ(again(1), 20);
  EXPECT_EQ(FillsOf(again), (std::vector<std::string>{Line(refill), Line(link) + " link"}));
}

// The install run once more (a second start-up in one process): its first fill lands on the
// chain it made before, and the record starts again from that place, links and all.
TEST(Seam, AnInstallRunAgainStartsItsRecordAgain) {
  TSeam<int(int)> seam;
  int fill = 0;
  int link = 0;
  for (int run = 0; run < 2; ++run) {
    fill = __LINE__ + 1;
    seam = [](int n) { return n; };
    link = __LINE__ + 1;
    seam.Link([previous = seam.Function()](int n) { return previous(n) + 1; });
  }
  EXPECT_EQ(seam(1), 2);
  EXPECT_EQ(FillsOf(seam), (std::vector<std::string>{Line(fill), Line(link) + " link"}));
}

// An entry copied or moved away and back is a restore, not a fill: its record comes along,
// and the emptied entry has none.
TEST(Seam, ACopyOrAMoveCarriesItsRecord) {
  TSample s;
  const int fill = __LINE__ + 1;
  s.Twice = [](int n) { return 2 * n; };
  const auto saved = s.Twice;
  s.Twice = [](int) { return 0; };
  s.Twice = saved;
  EXPECT_EQ(FillsOf(s.Twice), std::vector<std::string>{Line(fill)});
  auto moved = std::move(s.Twice);
  EXPECT_FALSE(s.Twice);
  EXPECT_TRUE(s.Twice.Fills().empty());
  s.Twice = std::move(moved);
  EXPECT_EQ(s.Twice(2), 4);
  EXPECT_EQ(FillsOf(s.Twice), std::vector<std::string>{Line(fill)});
  TSample copy = s;
  EXPECT_EQ(FillsOf(copy.Twice), std::vector<std::string>{Line(fill)});
  copy = TSample{};
  EXPECT_FALSE(copy.Twice);
}

}  // namespace

}  // namespace seam_test
