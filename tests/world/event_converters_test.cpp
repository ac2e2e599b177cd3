/*
 * Checks the conversion of stored event and NPC records into the forms used at run time, and the
 * rounding of pixels to cells. For events, a helper fills one condition or result of a TEveData,
 * ConvertEveToEvent turns it into a TEvent, and tables of rows give the expected fields. For NPCs,
 * PlacedNpc supplies a plain record, a test changes a few fields, and ConvertNpcToRole fills a
 * TRole. Stored tables count from 1 while the converted event's vectors count from 0. Rows that
 * depend on a task's mark need the lookup that the event fixture installs.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "world/GameFunctions.h"

namespace event_converters_test {

namespace {

using testing_support::HexBytes;

// Operator and operand given to the condition under test; finding 9 and 1234 in the result shows
// that they were carried over and not set by the converter.
constexpr uint8_t kOperator = 9;
constexpr uint32_t kOperand = 1234;
constexpr uint16_t kMarkedTask = 60;

// Tasks with a mark number, for the rows that ask the task table.
class EventConverterTest : public ::testing::Test {
 protected:
  EventConverterTest() {
    // Just task 60 has a mark, so the same category 5 row can be tried on both sides of the
    // converter's choice.
    SetTaskMarkLookup([](uint16_t task) -> uint16_t { return task == kMarkedTask ? 3 : 0; });
  }
  // The lookup is set through a free function and would outlast the test, so an empty one is put
  // back for whatever runs next.
  ~EventConverterTest() override { SetTaskMarkLookup({}); }
};

// One line of the condition table: the record's category, sub type, detail, value and extra go in,
// and the fields from code to o are what must come out. The row text names the case in a failure
// message.
struct ConditionRow {
  const char* row;
  uint8_t category;
  uint16_t s, d, v, w;
  uint8_t code;
  int16_t k;
  uint8_t l;
  int16_t m;
  uint8_t n;
  uint32_t o;
};

// In the rows below, N and O stand where the stored operator and operand must come through
// unchanged; a 0 in those columns means that the converter leaves them out.
constexpr uint8_t N = kOperator;
constexpr uint32_t O = kOperand;

// Where a source number lands depends on category, sub type and detail. In 2/2/1 the value 40
// becomes O and N is set to 5, while in 2/2/7 the 40 goes to M and operator and operand pass
// through. Wide numbers are cut to their target: detail 0x0105 gives L = 5 in row 2/3, and sub
// type 50000 gives K = 50000 - 65536 = -15536 in 5/D1. Unlisted combinations come out as zeros,
// operator and operand included.
const ConditionRow kConditionRows[] = {
    {"1", 1, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0},
    {"2/1/1", 2, 1, 1, 40, 0, 1, 40, 1, 0, N, O},
    {"2/1/2", 2, 1, 2, 40, 0, 5, 0, 1, 0, N, O},
    {"2/1/3", 2, 1, 3, 40, 0, 7, 0, 1, 3, N, O},
    {"2/1/4", 2, 1, 4, 40, 0, 25, 40, 1, 0, N, O},
    {"2/1/5", 2, 1, 5, 40, 0, 26, 0, 0, 0, N, O},
    {"2/1/6 unlisted", 2, 1, 6, 40, 0, 0, 0, 0, 0, 0, 0},
    {"2/2/1", 2, 2, 1, 40, 0, 9, 0, 1, 0, 5, 40},
    {"2/2/2", 2, 2, 2, 40, 0, 9, 0, 1, 0, 6, 40},
    {"2/2/3", 2, 2, 3, 40, 0, 9, 0, 1, 0, 7, 40},
    {"2/2/4", 2, 2, 4, 40, 0, 9, 0, 1, 0, 8, 40},
    {"2/2/5", 2, 2, 5, 40, 0, 7, 5, 1, 0, N, O},
    {"2/2/6", 2, 2, 6, 40, 0, 7, 5, 2, 0, N, O},
    {"2/2/7", 2, 2, 7, 40, 0, 7, 5, 3, 40, N, O},
    {"2/2/8", 2, 2, 8, 40, 0, 9, 0, 1, 0, 9, 40},
    {"2/2/9", 2, 2, 9, 40, 0, 9, 0, 1, 0, 10, 40},
    {"2/2/10", 2, 2, 10, 40, 0, 7, 5, 4, 40, N, O},
    {"2/2/11", 2, 2, 11, 40, 0, 7, 5, 5, 0, N, O},
    {"2/2/12 unlisted", 2, 2, 12, 40, 0, 0, 0, 0, 0, 0, 0},
    {"2/3", 2, 3, 0x0105, 40, 0, 7, 7, 5, 0, 0, 0},
    {"2/4", 2, 4, 300, 40, 0, 7, 9, 0, 0, N, 300},
    {"2/5", 2, 5, 301, 40, 0, 7, 10, 0, 0, N, 301},
    {"2/6 unlisted", 2, 6, 1, 40, 0, 0, 0, 0, 0, 0, 0},
    {"3/D3", 3, 77, 3, 40, 0, 3, 77, 4, 0, N, O},
    {"3/D2 unlisted", 3, 77, 2, 40, 0, 0, 0, 0, 0, 0, 0},
    {"4/1/1", 4, 1, 1, 40, 0, 8, 0, 1, 0, 0, 0},
    {"4/1/2", 4, 1, 2, 40, 0, 8, 0, 2, 0, 0, 0},
    {"4/2/1 unlisted", 4, 2, 1, 40, 0, 0, 0, 0, 0, 0, 0},
    {"5/D1", 5, 50000, 1, 2, 0, 2, -15536, 5, 2, N, O},
    {"5/D1 marked task", 5, kMarkedTask, 1, 40, 0, 2, kMarkedTask, 4, 0, N, O},
    {"5/D2", 5, 50, 2, 1, 0, 2, 50, 6, 1, 0, 0},
    {"5/D3", 5, 50, 3, 2, 0, 2, 50, 9, 2, N, O},
    {"5/D4", 5, 50, 4, 3, 0, 2, 50, 10, 0, N, O},
    {"5/D5 W1", 5, 50, 5, 40, 1, 2, 50, 11, 40, N, O},
    {"5/D5 W2", 5, 50, 5, 40, 2, 2, 50, 12, 40, N, O},
    {"5/D5 W3", 5, 50, 5, 40, 3, 2, 50, 0, 40, N, O},
    {"5/D6", 5, 50, 6, 1, 0, 2, 50, 16, 1, N, O},
    {"5/D7 unlisted", 5, 50, 7, 1, 0, 0, 0, 0, 0, 0, 0},
    {"6", 6, 8, 3, 40, 0, 16, 8, 0, 0, 0, 0},
    {"7", 7, 9, 0x0203, 40, 0, 10, 9, 3, 0, 0, 0},
    {"9", 9, 4, 0x0106, 40, 0, 18, 4, 6, 0, N, O},
    {"10", 10, 5, 3, 40, 0, 4, 5, 1, 0, N, O},
    {"11", 11, 5, 3, 40, 0, 7, 0, 3, 0, N, O},
    {"12", 12, 3, 0x0102, 40, 0, 19, 3, 2, 40, N, O},
    {"13/1", 13, 1, 3, 40, 0, 12, 0, 1, 0, N, O},
    {"13/2", 13, 2, 3, 40, 0, 12, 5, 0, 0, 0, 0},
    {"13/3", 13, 3, 3, 40, 0, 12, 6, 0, 0, 0, 0},
    {"13/4", 13, 4, 3, 40, 0, 12, 7, 0, 0, N, 0},
    {"13/5 unlisted", 13, 5, 3, 40, 0, 0, 0, 0, 0, 0, 0},
    {"14", 14, 3, 0x0104, 40, 0, 20, 3, 4, 0, N, O},
    {"15", 15, 0x0102, 6, 40, 0, 21, 6, 2, 0, N, O},
    {"16", 16, 0x0103, 6, 40, 0, 22, 6, 3, 0, N, 0},
    {"17", 17, 3, 4, 40, 0, 23, 3, 4, 0, N, 40},
    {"19", 19, 3, 0x0104, 40, 0, 27, 3, 4, 0, N, O},
    {"20", 20, 3, 4, 40, 0, 28, 3, 4, 0, N, 0},
    {"21", 21, 3, 4, 40, 0, 29, 3, 0, 0, 0, 0},
    {"22 unlisted", 22, 3, 4, 40, 0, 0, 0, 0, 0, 0, 0},
    {"0 unlisted", 0, 3, 4, 40, 0, 0, 0, 0, 0, 0, 0},
};

std::unique_ptr<TEveData> OneCondition(uint8_t category, uint16_t s, uint16_t d, uint16_t v,
                                       uint16_t w) {
  auto eve = std::make_unique<TEveData>();
  eve->ConditionCount = 1;
  // Stored conditions count from 1, so the first one is in slot 1 and comes out at index 0 of the
  // event's vector.
  TCdnData& c = eve->Conditions[1];
  c.Group = 4;
  c.NewGroup = 1;
  c.Category = category;
  c.SubType = s;
  c.Detail = d;
  c.Value = v;
  c.Extra = w;
  c.Operator = kOperator;
  c.Operand = kOperand;
  return eve;
}

// The conversion reports success for unlisted rows too: a combination it does not know yields a
// zeroed condition, not a failure. The group fields are filled regardless of the category.
TEST_F(EventConverterTest, EveryConditionRow) {
  for (const ConditionRow& r : kConditionRows) {
    const auto eve = OneCondition(r.category, r.s, r.d, r.v, r.w);
    TEvent event;
    ASSERT_TRUE(ConvertEveToEvent(*eve, event)) << r.row;
    ASSERT_EQ(event.Conditions.size(), 1u);
    const TCondition& c = event.Conditions[0];
    EXPECT_EQ(c.Code, r.code) << r.row;
    EXPECT_EQ(c.K, r.k) << r.row;
    EXPECT_EQ(c.L, r.l) << r.row;
    EXPECT_EQ(c.M, r.m) << r.row;
    EXPECT_EQ(c.N, r.n) << r.row;
    EXPECT_EQ(c.O, r.o) << r.row;
    EXPECT_EQ(c.Group, 4) << r.row;
    EXPECT_EQ(c.ConditionGroup, 4) << r.row;
    EXPECT_EQ(c.StartsGroup, 1) << r.row;
  }
}

TEST_F(EventConverterTest, Category8SubTypes) {
  // Indexed by sub type. 1 to 9 keep their number, 10 and 11 become 13 and 14, 12 and 13 cross
  // over to 16 and 15, and 14 to 16 give 17, 19 and 20. The ends, 0 and 17, give K = 0 but still
  // keep code, operator and operand.
  const int16_t mapped[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 16, 15, 17, 19, 20, 0};
  for (uint16_t s = 0; s <= 17; ++s) {
    const auto eve = OneCondition(8, s, 1, 1, 0);
    TEvent event;
    ConvertEveToEvent(*eve, event);
    EXPECT_EQ(event.Conditions[0].Code, 17) << s;
    EXPECT_EQ(event.Conditions[0].K, mapped[s]) << s;
    EXPECT_EQ(event.Conditions[0].N, kOperator) << s;
    EXPECT_EQ(event.Conditions[0].O, kOperand) << s;
  }
}

// A nonzero NewGroup opens a group under that condition's own number, and the conditions after it
// inherit the number until the next flag. So conditions 2 and 3, whose own groups are 3 and 5, run
// under 7, and the fourth opens 9. The flag's value is carried over as it is, here 2 and 1.
TEST_F(EventConverterTest, GroupsFollowTheNewGroupFlag) {
  auto eve = std::make_unique<TEveData>();
  eve->ConditionCount = 4;
  eve->Conditions[1].Group = 7;
  eve->Conditions[1].NewGroup = 2;
  eve->Conditions[2].Group = 3;
  eve->Conditions[3].Group = 5;
  eve->Conditions[4].Group = 9;
  eve->Conditions[4].NewGroup = 1;
  TEvent event;
  ASSERT_TRUE(ConvertEveToEvent(*eve, event));
  ASSERT_EQ(event.ConditionCount, 4);
  const int groups[] = {7, 7, 7, 9}, starts[] = {2, 0, 0, 1}, own[] = {7, 3, 5, 9};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(event.Conditions[i].ConditionGroup, groups[i]) << i;
    EXPECT_EQ(event.Conditions[i].StartsGroup, starts[i]) << i;
    EXPECT_EQ(event.Conditions[i].Group, own[i]) << i;
  }

  auto first = std::make_unique<TEveData>();  // no flag before: group 0
  first->ConditionCount = 1;
  first->Conditions[1].Group = 6;
  TEvent second;
  ConvertEveToEvent(*first, second);
  EXPECT_EQ(second.Conditions[0].ConditionGroup, 0);
  EXPECT_EQ(second.Conditions[0].StartsGroup, 0);
}

TEST_F(EventConverterTest, EventFlagsAndCounts) {
  auto eve = std::make_unique<TEveData>();
  eve->EventId = 31;
  // Bits 1 and 4 are set and 2 and 8 are not, so a flag read from a neighbouring bit would show
  // up.
  eve->Flags = 1 | 4;
  TEvent event;
  EXPECT_TRUE(ConvertEveToEvent(*eve, event));  // no conditions
  EXPECT_EQ(event.EventId, 31);
  EXPECT_TRUE(event.ClickFlag);
  EXPECT_FALSE(event.OpenFlag);
  EXPECT_TRUE(event.Flag4);
  EXPECT_FALSE(event.Flag8);
  EXPECT_EQ(event.ConditionCount, 0);

  // Both counts exceed the 30 usable slots. The last slot of each table is filled to show that the
  // cut falls after slot 30: stored condition 30, result 30 must arrive at index 29 of both
  // vectors, with its sub type 8 in A.
  eve->ConditionCount = 255;
  eve->Conditions[30].ResultCount = 200;
  eve->Conditions[30].Results[30].Category = 10;
  eve->Conditions[30].Results[30].SubType = 8;
  TEvent big;
  EXPECT_FALSE(ConvertEveToEvent(*eve, big));  // what fits is converted
  ASSERT_EQ(big.ConditionCount, 30);
  ASSERT_EQ(big.Conditions.size(), 30u);
  ASSERT_EQ(big.Conditions[29].ResultCount, 30);
  ASSERT_EQ(big.Conditions[29].Results.size(), 30u);
  EXPECT_EQ(big.Conditions[29].Results[29].A, 8);
}

TEST_F(EventConverterTest, Category18KeepsThePackedCondition) {
  std::array<uint8_t, 22> stored{};
  // With each byte holding its own offset, the packed bytes read as a list of source positions: 3,
  // 2, 5, 4, 7, 6, then 17, 16, 15, 14, 21, 20, 19, 18. The pairs are swapped, and bytes 0, 1 and
  // 8 to 13 are dropped.
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint8_t>(i);
  const std::array<uint8_t, 14> packed = PackEventCondition(stored);
  EXPECT_EQ(testing_support::ToHex(std::string(packed.begin(), packed.end())),
            testing_support::ToHex(HexBytes("0302 0504 0706 1110 0F0E 1514 1312")));

  auto eve = OneCondition(18, 1, 2, 3, 4);
  // For category 18 the raw stored bytes are the source, so the operator and operand set by the
  // helper do not come through as N and O do elsewhere; O stays 0.
  eve->Conditions[1].Stored = stored;
  TEvent event;
  ConvertEveToEvent(*eve, event);
  const TCondition& c = event.Conditions[0];
  EXPECT_EQ(c.Code, 24);
  EXPECT_EQ(c.K, 0);
  EXPECT_EQ(c.O, 0u);
  EXPECT_TRUE(std::equal(c.Block.begin(), c.Block.end(), packed.begin()));
  // The last packed pair is 13 then 12, which read low byte first gives 0x1213.
  EXPECT_EQ(c.BlockValue, 0x1213);
}

// One line of the result table: category to w go into the stored result, and code to e are
// expected back. Both code and kind matter, since many listed rows have code 0 and are told apart
// by their kind.
struct ResultRow {
  const char* row;
  uint8_t category;
  uint16_t s, d, v;
  int32_t x;
  uint16_t w;
  uint8_t code, kind;
  int16_t a, b;
  int32_t c;
  int16_t e;
};

// The sign of X may pick the case: in 1/1/2 an amount of -300 gives B = 2 with C = 300, and +300
// gives B = 1. Limits show up as paired rows: W 51 in 1/8 loses kind and B, and V 4 in 2/9 zeroes
// the result. Some numbers are computed: 2/7 builds E = 6 * 100 + 7 = 607 from W and the low part
// of 0x10007, and category 13 stores V - 1, so V 0 gives -1.
const ResultRow kResultRows[] = {
    {"1/1/1", 1, 1, 1, 40, 1000, 6, 0, 1, 40, 1, 1000, 0},
    {"1/1/2 negative", 1, 1, 2, 40, -300, 6, 0, 5, 0, 2, 300, 0},
    {"1/1/2 positive", 1, 1, 2, 40, 300, 6, 0, 5, 0, 1, 300, 0},
    {"1/1/3", 1, 1, 3, 40, 1000, 6, 0, 7, 1, 5, 1000, 40},
    {"1/1/4", 1, 1, 4, 40, 1000, 6, 0, 7, 1, 6, 1000, 40},
    {"1/1/5", 1, 1, 5, 40, 1000, 6, 0, 7, 1, 8, 1000, 40},
    {"1/1/6", 1, 1, 6, 40, 1000, 6, 0, 7, 1, 9, 1000, 40},
    {"1/1/7", 1, 1, 7, 40, 1000, 6, 0, 1, 40, 2, 1000, 0},
    {"1/1/8", 1, 1, 8, 40, 1000, 6, 0, 7, 40, 10, 1000, 6},
    {"1/1/9 unlisted", 1, 1, 9, 40, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"1/2", 1, 2, 3, 40, 1000, 6, 1, 7, 6, 40, 0, 3},
    {"1/3", 1, 3, 3, 40, 1000, 6, 2, 7, 3, 0, 0, 0},
    {"1/4", 1, 4, 3, 40, 1000, 6, 6, 7, 0, 0, 0, 3},
    {"1/5", 1, 5, 3, 40, 1000, 6, 0, 12, 3, 0, 0, 0},
    {"1/6", 1, 6, 0x0103, 40, 1000, 6, 14, 3, 40, 0, 0, 0},
    {"1/7", 1, 7, 3, 40, 1000, 6, 9, 1, 0, 1, 3, 40},
    {"1/8", 1, 8, 2, 40, 1000, 6, 18, 6, 0, 2, 1000, 40},
    {"1/8 W beyond 50", 1, 8, 3, 40, 1000, 51, 18, 0, 0, 0, 1000, 40},
    {"1/9", 1, 9, 3, 40, 1000, 6, 17, 0, 3, 0, 1000, 40},
    {"1/10", 1, 10, 3, 40, 1000, 0x0106, 20, 6, 3, 40, 1000, 0},
    {"1/11", 1, 11, 3, 40, 1000, 6, 23, 0, 3, 0, 1000, 0},
    {"1/12 unlisted", 1, 12, 3, 40, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"2/1", 2, 5, 1, 40, 1000, 6, 1, 3, 5, 6, 0, 40},
    {"2/2", 2, 5, 2, 40, 1000, 6, 0, 3, 5, 3, 1000, 40},
    {"2/3", 2, 5, 3, 40, 1000, 6, 0, 3, 5, 4, 1000, 40},
    {"2/5", 2, 5, 5, 40, 1000, 6, 0, 3, 5, 5, 1000, 40},
    {"2/4", 2, 5, 4, 40, 1000, 6, 9, 3, 5, 2, 40, 6},
    {"2/6", 2, 5, 6, 40, 1000, 6, 6, 3, 5, 0, 0, 40},
    {"2/7", 2, 5, 7, 40, 0x10007, 6, 9, 3, 5, 3, 40, 607},
    {"2/8", 2, 5, 8, 40, 1000, 6, 9, 3, 5, 1, 40, 6},
    {"2/9", 2, 5, 9, 2, 1000, 6, 4, 3, 5, 2, 1000, 0},
    {"2/9 V beyond 3", 2, 5, 9, 4, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"2/10", 2, 0x0105, 10, 3, 1000, 6, 11, 5, 10, 3, 6, 0},
    {"2/10 V 0", 2, 0x0105, 10, 0, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"2/11", 2, 5, 11, 0x0107, 1000, 6, 13, 7, 5, 6, 1000, 0},
    {"2/12 unlisted", 2, 5, 12, 40, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"3/1", 3, 1, 2, 0, 1000, 6, 0, 8, 2, 1, 1000, 1},
    {"3/3", 3, 3, 2, 40, 1000, 6, 0, 8, 2, 3, 1000, 40},
    {"3/2", 3, 2, 2, 40, 1000, 6, 0, 8, 2, 2, 0, 0},
    {"3/4", 3, 4, 2, 40, 1000, 6, 0, 8, 2, 4, 0, 0},
    {"3/5 negative", 3, 5, 2, 40, -5, 6, 0, 8, 2, 5, 0, 0},
    {"3/5", 3, 5, 2, 40, 5, 6, 0, 8, 2, 5, 5, 0},
    {"3/6 unlisted", 3, 6, 2, 40, 5, 6, 0, 0, 0, 0, 0, 0},
    {"4/1", 4, 1, 3, 40, 1000, 6, 3, 0, 0, 0, 0, 3},
    {"4/2 unlisted", 4, 2, 3, 40, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"5/1", 5, 50, 1, 40, 1000, 6, 0, 2, 50, 1, 1000, 40},
    {"5/2", 5, 50, 2, 40, 1000, 6, 0, 2, 50, 3, 0, 40},
    {"5/2 marked task", 5, kMarkedTask, 2, 40, 1000, 6, 0, 2, kMarkedTask, 1, 1000, 40},
    {"5/3 W1", 5, 50, 3, 40, 1000, 1, 0, 2, 50, 6, 1000, 40},
    {"5/3 W2", 5, 50, 3, 40, 1000, 2, 0, 2, 50, 7, 1000, 40},
    {"5/3 W3", 5, 50, 3, 40, 1000, 3, 0, 2, 50, 0, 1000, 40},
    {"5/4 unlisted", 5, 50, 4, 40, 1000, 3, 0, 0, 0, 0, 0, 0},
    {"6", 6, 1, 1, 40, 1000, 3, 0, 0, 0, 0, 0, 0},
    {"7/13", 7, 13, 3, 40, 1000, 6, 19, 6, 3, 25, 1000, 40},
    {"7/13 W 0", 7, 13, 3, 40, 1000, 0, 19, 1, 3, 25, 1000, 40},
    {"8", 8, 4, 3, 40, 1000, 6, 5, 0, 0, 4, 1000, 0},
    {"9", 9, 12, 3, 40, 1000, 6, 10, 7, 2, 16, 3, 40},
    {"10", 10, 4, 3, 40, 1000, 6, 10, 1, 4, 0, 0, 0},
    {"11/1", 11, 4, 1, 40, 1000, 6, 0, 4, 4, 1, 1000, 0},
    {"11/2 unlisted", 11, 4, 2, 40, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"12/2", 12, 2, 3, 40, 1000, 6, 0, 7, 1, 7, 3, 2},
    {"12/4 unlisted", 12, 4, 3, 40, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"13", 13, 2, 3, 0, 1000, 6, 0, 13, 3, 2, -1, 0},
    {"13 V 40", 13, 2, 3, 40, 1000, 6, 0, 13, 3, 2, 39, 0},
    {"14", 14, 4, 0x0103, 40, 1000, 6, 12, 3, 4, 0, 1000, 0},
    {"15/1", 15, 1, 0x0103, 40, 1000, 6, 15, 3, 0, 0, 1000, 0},
    {"15/2 unlisted", 15, 2, 0x0103, 40, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"16/3", 16, 3, 0x0103, 40, 1000, 6, 16, 3, 3, 0, 1000, 40},
    {"16/5", 16, 5, 3, 0x0107, 1000, 6, 16, 7, 5, 0, 1000, 3},
    {"16/6 unlisted", 16, 6, 3, 40, 1000, 6, 0, 0, 0, 0, 0, 0},
    {"17", 17, 4, 3, 40, 1000, 6, 21, 0, 4, 3, 1000, 0},
    {"18", 18, 4, 3, 40, 1000, 6, 22, 0, 4, 3, 1000, 40},
    {"19 unlisted", 19, 4, 3, 40, 1000, 6, 0, 0, 0, 0, 0, 0},
};

// Wraps a single result in a single condition and returns it converted. The check inside is EXPECT
// because ASSERT cannot be used in a function that returns a value; at() then throws if the result
// is absent instead of reading past the end.
TResult ConvertOneResult(uint8_t category, uint16_t s, uint16_t d, uint16_t v, int32_t x,
                         uint16_t w) {
  auto eve = std::make_unique<TEveData>();
  eve->ConditionCount = 1;
  TCdnData& c = eve->Conditions[1];
  c.ResultCount = 1;
  TResultData& r = c.Results[1];
  r.Category = category;
  r.SubType = s;
  r.Detail = d;
  r.Value = v;
  r.Amount = x;
  r.Extra = w;
  // Flag and order are independent of the category and must arrive unchanged, even where the rest
  // of the result is zeroed.
  r.Flag = 0xC5;
  r.Order = 3;
  TEvent event;
  EXPECT_TRUE(ConvertEveToEvent(*eve, event));
  return event.Conditions.at(0).Results.at(0);
}

TEST_F(EventConverterTest, EveryResultRow) {
  for (const ResultRow& r : kResultRows) {
    const TResult result = ConvertOneResult(r.category, r.s, r.d, r.v, r.x, r.w);
    EXPECT_EQ(result.Flag, 0xC5) << r.row;
    EXPECT_EQ(result.Order, 3) << r.row;
    EXPECT_EQ(result.Code, r.code) << r.row;
    EXPECT_EQ(result.Kind, r.kind) << r.row;
    EXPECT_EQ(result.A, r.a) << r.row;
    EXPECT_EQ(result.B, r.b) << r.row;
    EXPECT_EQ(result.C, r.c) << r.row;
    EXPECT_EQ(result.E, r.e) << r.row;
  }
}

TEST_F(EventConverterTest, Result7SubTypes) {
  // Indexed by sub type, with slot 0 as padding. The first seven follow no simple rule; from 8 on
  // the result is the sub type plus 12, as in 8 to 20 and 27 to 39.
  const int16_t mapped[] = {0,  18, 3,  19, 1,  4,  2,  5,  20, 21, 22, 23, 24, 0,
                            26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
  for (uint16_t s = 1; s <= 27; ++s) {
    // Sub type 13 has its own code and fills A and C as well, so it is covered by the 7/13 rows of
    // the table.
    if (s == 13) continue;
    const TResult result = ConvertOneResult(7, s, 3, 40, 1000, 6);
    EXPECT_EQ(result.Code, 7) << s;
    EXPECT_EQ(result.Kind, 7) << s;
    EXPECT_EQ(result.A, 0) << s;
    EXPECT_EQ(result.B, mapped[s]) << s;
    EXPECT_EQ(result.C, 0) << s;
  }
  // Just outside the range on both sides, 28 and 0, the result is left zeroed.
  EXPECT_EQ(ConvertOneResult(7, 28, 3, 40, 1000, 6).Code, 0);
  EXPECT_EQ(ConvertOneResult(7, 0, 3, 40, 1000, 6).Kind, 0);
}

// Result category 9 renumbers its sub types as condition category 8 does: 16 becomes 20 and 17
// falls outside.
TEST_F(EventConverterTest, Result9SubTypesAsCondition8) {
  EXPECT_EQ(ConvertOneResult(9, 16, 3, 40, 1000, 6).B, 20);
  EXPECT_EQ(ConvertOneResult(9, 17, 3, 40, 1000, 6).B, 0);
  // This case turns a negative amount positive, but INT32_MIN has no positive counterpart in 32
  // bits, so it must come through as it is.
  EXPECT_EQ(ConvertOneResult(1, 1, 2, 40, INT32_MIN, 6).C, INT32_MIN);
}

// A cell is the distance from the origin divided by the cell size and rounded up: 1 and 19 both
// give 1, 21 gives 2, and -5 gives 0. Left belongs to X and top to Y. A zero width sets both
// coordinates to 0, and in the last row, where the distances exceed 32 bits, they are held at the
// limits.
TEST(PixelToCellTest, RoundsUpFromTheOrigin) {
  struct Case {
    TPoint point;
    int width, height, top, left;
    TPoint cell;
  } cases[] = {{{0, 0}, 20, 20, 0, 0, {0, 0}},
               {{1, 19}, 20, 20, 0, 0, {1, 1}},
               {{20, 21}, 20, 20, 0, 0, {1, 2}},
               {{30, 30}, 20, 20, 10, 10, {1, 1}},
               {{-5, 5}, 20, 20, 0, 0, {0, 1}},
               {{30, 30}, 0, 20, 0, 0, {0, 0}},
               {{INT32_MAX, INT32_MIN}, 1, 1, INT32_MAX, INT32_MIN, {INT32_MAX, INT32_MIN}}};
  for (const Case& c : cases) {
    // Starts at values no case expects, so a call that returned without writing the cell would
    // fail, the zero width one included.
    TPoint cell{99, 99};
    PixelToCell(c.point, c.width, c.height, cell, c.top, c.left);
    EXPECT_EQ(cell, c.cell) << c.point.X << "," << c.point.Y;
  }
}

// A record that converts without trouble: its lists are empty, its speed is within range and it is
// switched on. Tests change what they need, so a new default here can shift the expectations of
// several of them.
std::unique_ptr<TRe_Npc> PlacedNpc() {
  auto npc = std::make_unique<TRe_Npc>();
  npc->Id = 4;
  npc->NpcId = 10001;
  npc->Value1 = 11;
  npc->Value2 = 12;
  npc->Name = "Guard";
  npc->X = 300;
  npc->Y = 400;
  npc->MoveCode = 1;
  npc->Speed = 4;
  npc->Facing = 5;
  npc->Flags = 1;
  return npc;
}

TEST(ConvertNpcToRoleTest, CopiesAndMapsTheRecord) {
  auto npc = PlacedNpc();
  npc->LinkedCount = 2;
  // Lists in the record count from 1, so the leading 0 is an unused slot and a count of 2 covers
  // slots 1 and 2. The role keeps the same numbering.
  npc->LinkedEvents = {0, 7, 9};
  npc->Nodes[3][0] = 3;
  npc->Nodes[3][1] = 1;
  npc->Nodes[5][0] = 5;  // byte 1 is 0: not in use
  npc->SignNumber = 6;
  npc->TailValue = -8;
  // The second list: the item categories a buying NPC takes.
  npc->SecondCount = 2;
  npc->SecondList = {0, 9, 28};
  TRole role;
  ASSERT_TRUE(ConvertNpcToRole(*npc, role));
  EXPECT_EQ(role.CategoryCount, 2);
  EXPECT_EQ(role.Categories[1], 9);
  EXPECT_EQ(role.Categories[2], 28);
  EXPECT_EQ(role.PartId, 4);
  EXPECT_EQ(role.NpcId, 10001);
  EXPECT_EQ(role.Value1, 11);
  EXPECT_EQ(role.Value2, 12);
  EXPECT_EQ(role.Name, "Guard");
  EXPECT_EQ(role.MoveKind, 1);
  EXPECT_EQ(role.Speed, 4);
  EXPECT_EQ(role.SecondSpeed, 4);
  EXPECT_EQ(role.Facing, 4);
  EXPECT_EQ(role.X, 300);
  EXPECT_EQ(role.Y, 400);
  EXPECT_TRUE(role.Shown);
  EXPECT_FALSE(role.Hidden);
  EXPECT_FALSE(role.ThirdSwitch);
  EXPECT_EQ(role.LinkedCount, 2);
  EXPECT_EQ(role.LinkedEvents[2], 9);
  EXPECT_EQ(role.NodeCount, 1);
  // A node keeps its slot number instead of being moved up, so NodeCount tells how many are in use
  // and not where the last one is. Slot 5 is skipped and stays zero.
  EXPECT_EQ(role.Nodes[3][0], 3);
  EXPECT_EQ(role.Nodes[5][0], 0);
  EXPECT_EQ(role.SignNumber, 6);
  EXPECT_EQ(role.TailValue, -8);
  EXPECT_EQ(role.MotionCode, 1);
  // The click area: (300 - 20, 400 - 80) in 20-pixel cells is (14, 16).
  EXPECT_EQ(role.AnchorX, 14);
  EXPECT_EQ(role.AnchorY, 16);
  EXPECT_EQ(role.AreaLeft, 15);
  EXPECT_EQ(role.AreaTop, 17);
  EXPECT_EQ(role.AreaWidth, 3);
  EXPECT_EQ(role.AreaHeight, 4);
}

TEST(ConvertNpcToRoleTest, FacingSpeedAndMotion) {
  // Codes 1 to 8 turn the other way round as (9 - code) mod 8: 1 gives 0, 2 gives 7 and 8 gives 1.
  // Codes 0 and 9 lie outside and give 0.
  const uint8_t facing[] = {0, 0, 7, 6, 5, 4, 3, 2, 1, 0};
  for (uint8_t code = 0; code <= 9; ++code) {
    auto npc = PlacedNpc();
    npc->Facing = code;
    TRole role;
    ConvertNpcToRole(*npc, role);
    EXPECT_EQ(role.Facing, facing[code]) << int(code);
  }
  // Speeds from 1 to 10 are kept; 0 and anything tried above 10 fall back to 2.
  struct Speed {
    uint8_t given, taken;
  } speeds[] = {{0, 2}, {1, 1}, {10, 10}, {11, 2}, {255, 2}};
  for (const Speed& s : speeds) {
    auto npc = PlacedNpc();
    npc->Speed = s.given;
    TRole role;
    ConvertNpcToRole(*npc, role);
    EXPECT_EQ(role.Speed, s.taken) << int(s.given);
    // The converter writes to the record it is given, so a caller must not expect its input to
    // stay as it was.
    EXPECT_EQ(npc->Speed, s.taken) << int(s.given);  // the record is mended too
  }
  // Codes 1 and 2 have their own mapping, to 3 and 2; the others tried, 0 and 3, give 1.
  const uint8_t motions[][2] = {{1, 3}, {2, 2}, {0, 1}, {3, 1}};
  for (const auto& m : motions) {
    auto npc = PlacedNpc();
    npc->MotionCode = m[0];
    TRole role;
    ConvertNpcToRole(*npc, role);
    EXPECT_EQ(role.MotionCode, m[1]) << int(m[0]);
    EXPECT_EQ(role.MotionSpare, 0);
  }
}

// Here the offsets go below zero: 10 - 20 = -10 and 50 - 80 = -30. Rounding up alone would leave Y
// at cell -1, so the anchor must be held at 0, which starts the area at cell 1.
TEST(ConvertNpcToRoleTest, ClickAreaNearTheOrigin) {
  auto npc = PlacedNpc();
  npc->X = 10;
  npc->Y = 50;
  TRole role;
  ConvertNpcToRole(*npc, role);
  EXPECT_EQ(role.AreaLeft, 1);
  EXPECT_EQ(role.AreaTop, 1);
  EXPECT_EQ(role.AnchorX, 0);
  EXPECT_EQ(role.AnchorY, 0);
}

TEST(ConvertNpcToRoleTest, MovementKindsAndPaths) {
  struct Case {
    uint8_t code;
    uint8_t kind;
  } kinds[] = {{1, 1}, {2, 4}, {3, 3}, {4, 5}, {5, 6}, {0, 1}, {9, 1}};
  // The stored codes are renumbered, and the unknown ones, 0 and 9, become kind 1. The point value
  // 0x12345 is wider than 16 bits, so that a cut value can be told from a full one.
  for (const Case& c : kinds) {
    auto npc = PlacedNpc();
    npc->MoveCode = c.code;
    npc->PointCount = 2;
    npc->Points[1] = {10, -20, 0x12345};
    npc->Points[2] = {-30, 40, 7};
    npc->ClickHalfWidth = 15;
    npc->ClickHalfHeight = 25;
    TRole role;
    ASSERT_TRUE(ConvertNpcToRole(*npc, role));
    EXPECT_EQ(role.MoveKind, c.kind) << int(c.code);
    // Kinds 4 and 6 keep a value at each path point; the other kinds drop it there and keep the
    // low 16 bits of the first one, 0x2345, in FirstPointValue. The click sizes are copied for
    // kinds 5 and 6 alone.
    const bool waits = c.kind == 4 || c.kind == 6;
    const bool clickArea = c.kind == 5 || c.kind == 6;
    EXPECT_EQ(role.ClickHalfWidth, clickArea ? 15 : 0) << int(c.code);
    EXPECT_EQ(role.ClickHalfHeight, clickArea ? 25 : 0) << int(c.code);
    // Kind 3 has no path: its two points become an area. The first is added to the standing place,
    // 300 + 10 and 400 - 20, and the size is the distance between them, 10 to -30 = 40 and -20 to
    // 40 = 60.
    if (c.kind == 3) {
      EXPECT_EQ(role.PointCount, 0);
      EXPECT_EQ(role.Points[0].X, 310);
      EXPECT_EQ(role.Points[0].Y, 380);
      EXPECT_EQ(role.WanderWidth, 40);
      EXPECT_EQ(role.WanderHeight, 60);
    } else {
      EXPECT_EQ(role.PointCount, 2) << int(c.code);
      // On a path, slot 0 is the standing place in map coordinates, while the later points stay as
      // offsets, such as -30.
      EXPECT_EQ(role.Points[0].X, 300);
      EXPECT_EQ(role.Points[0].Y, 400);
      EXPECT_EQ(role.Points[2].X, -30);
      EXPECT_EQ(role.Points[1].Value, waits ? 0x12345 : 0) << int(c.code);
    }
    EXPECT_EQ(role.FirstPointValue, waits ? 0 : 0x2345) << int(c.code);
  }
}

TEST(ConvertNpcToRoleTest, SwitchesAndNumberList) {
  struct Case {
    uint8_t flags;
    bool showAll;
    // Bit 1 shows the NPC and bit 2 sets the third switch without showing it. Asking for
    // everything to be shown overrides a clear bit 1, and hidden is the opposite of shown in these
    // cases.
    bool shown, hidden, third;
  } cases[] = {{1, false, true, false, false},
               {0, false, false, true, false},
               {2, false, false, true, true},
               {0, true, true, false, false}};
  for (const Case& c : cases) {
    auto npc = PlacedNpc();
    npc->Flags = c.flags;
    TRole role;
    ConvertNpcToRole(*npc, role, c.showAll);
    EXPECT_EQ(role.Shown, c.shown) << int(c.flags) << c.showAll;
    EXPECT_EQ(role.Hidden, c.hidden) << int(c.flags) << c.showAll;
    EXPECT_EQ(role.ThirdSwitch, c.third) << int(c.flags) << c.showAll;
  }

  struct List {
    uint8_t options;
    uint8_t count;
    // Option bit 1 brings in 16 numbers and bit 2 another 35, 51 together. A number sits in the
    // slot of the same value even when the lower block is absent, so with option 2 the count is 35
    // but slot 51 is filled.
    uint8_t at16, at17, at51;
  } lists[] = {{0, 0, 0, 0, 0}, {1, 16, 16, 0, 0}, {2, 35, 0, 17, 51}, {3, 51, 16, 17, 51}};
  for (const List& l : lists) {
    auto npc = PlacedNpc();
    npc->Options = l.options;
    TRole role;
    ConvertNpcToRole(*npc, role);
    EXPECT_EQ(role.NumberCount, l.count) << int(l.options);
    EXPECT_EQ(role.Numbers[16], l.at16) << int(l.options);
    EXPECT_EQ(role.Numbers[17], l.at17) << int(l.options);
    EXPECT_EQ(role.Numbers[51], l.at51) << int(l.options);
  }
}

// Unlike the shortened event, a role with too large a count is left partly filled: the entries
// that fit are copied, then the conversion stops with false. A caller has to look at the return
// value before using the later fields.
TEST(ConvertNpcToRoleTest, CountsBeyondTheTablesEndTheConversion) {
  auto npc = PlacedNpc();
  npc->PointCount = 200;
  npc->Points[50] = {5, 6, 7};
  TRole role;
  EXPECT_FALSE(ConvertNpcToRole(*npc, role));
  EXPECT_EQ(role.PointCount, 50);
  EXPECT_EQ(role.Points[50].X, 5);
  EXPECT_EQ(role.Speed, 0);  // the conversion ended before the speed

  auto linked = PlacedNpc();
  linked->LinkedCount = 255;
  linked->LinkedEvents[10] = 3;
  TRole second;
  EXPECT_FALSE(ConvertNpcToRole(*linked, second));
  EXPECT_EQ(second.LinkedCount, 10);
  EXPECT_EQ(second.LinkedEvents[10], 3);

  // Sums and differences beyond 32 bits are held at INT32_MAX instead of wrapping: the start,
  // INT32_MAX plus INT32_MAX, and the width between the two extreme points. This does not count as
  // a failure.
  auto far = PlacedNpc();
  far->MoveCode = 3;
  far->PointCount = 2;
  far->X = INT32_MAX;
  far->Points[1] = {INT32_MAX, INT32_MIN, 0};
  far->Points[2] = {INT32_MIN, INT32_MAX, 0};
  TRole wander;
  EXPECT_TRUE(ConvertNpcToRole(*far, wander));
  EXPECT_EQ(wander.WanderWidth, INT32_MAX);
  EXPECT_EQ(wander.Points[0].X, INT32_MAX);
}

}  // namespace

}  // namespace event_converters_test
