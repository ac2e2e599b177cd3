/*
 * Checks a doubly linked list of 32-bit values that is used through iterators. An iterator stands
 * on a node or at the end position; Next and Prev return the value it stands on and then move, and
 * stepping off either side leads to the end position. Nodes come from a record pool, the list's
 * own or one passed in by the caller, which has to outlive the list because the destructor gives
 * the nodes back.
 */
#include "support/wb_dblist.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/assertion.h"

namespace wb_dblist_test {

namespace {

std::vector<int32_t> Walk(TDbLinkList& list) {
  std::vector<int32_t> values;
  // HasNext is true on the last node too, since it asks whether the iterator stands on a node; the
  // loop therefore takes every value, and an empty list gives an empty vector.
  for (auto it = list.GetFirst(); it->HasNext();) values.push_back(it->Next());
  return values;
}

// Takes a plain function pointer, so the lambdas passed in can't capture and get the iterator as
// an argument. "no error" differs from each expected message, so a missing throw fails the
// comparison.
std::string ErrorOf(void (*action)(IDbListIterator&), IDbListIterator& it) {
  try {
    action(it);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(DbLinkListTest, EndPositionRaisesTheThreeErrors) {
  TDbLinkList list;
  auto end = list.GetFirst();
  EXPECT_FALSE(end->HasNext());
  EXPECT_FALSE(end->HasPrev());
  EXPECT_EQ(ErrorOf([](IDbListIterator& it) { it.Next(); }, *end),
            "Next bi direction list end error !");
  EXPECT_EQ(ErrorOf([](IDbListIterator& it) { it.Prev(); }, *end),
            "Previous bi direction list end error !");
  EXPECT_EQ(ErrorOf([](IDbListIterator& it) { it.Remove(); }, *end),
            "Remove bi direction list end error !");
  // Unlike Next, Prev and Remove, the two moves do nothing at the end position.
  end->MoveToFront();
  end->MoveToBack();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(end->HasNext());

  end->InsertBefore(7);  // at the end: appends
  EXPECT_EQ(list.Count(), 1);
  // The new node goes in ahead of the end position, where the iterator stays.
  EXPECT_FALSE(end->HasNext());
  EXPECT_EQ(Walk(list), std::vector<int32_t>{7});
}

// Each operation on the list 1, 2, 3 from the iterator on one value: where the iterator
// stands afterwards (0 for the end position) and the list's order.
TEST(DbLinkListTest, PositionTable) {
  enum Op { kNext, kPrev, kRemove, kInsert9, kFront, kBack, kGet, kSet5, kHasNext, kHasPrev };
  struct Case {
    int32_t start;
    Op op;
    int32_t position;
    std::vector<int32_t> order;
  } cases[] = {
      {1, kNext, 2, {1, 2, 3}},    {3, kNext, 0, {1, 2, 3}},       {2, kPrev, 1, {1, 2, 3}},
      {1, kPrev, 0, {1, 2, 3}},    {2, kRemove, 3, {1, 3}},        {3, kRemove, 0, {1, 2}},
      {1, kRemove, 2, {2, 3}},     {2, kInsert9, 2, {1, 9, 2, 3}}, {1, kInsert9, 1, {9, 1, 2, 3}},
      {2, kBack, 2, {1, 3, 2}},    {3, kFront, 3, {3, 1, 2}},      {3, kBack, 3, {1, 2, 3}},
      {1, kFront, 1, {1, 2, 3}},   {2, kGet, 2, {1, 2, 3}},        {2, kSet5, 5, {1, 5, 3}},
      {1, kHasNext, 1, {1, 2, 3}}, {1, kHasPrev, 1, {1, 2, 3}},
  };
  // In the table, removing 2 leaves the iterator on its successor 3, removing the last value
  // leaves it at the end, and Prev from 1 also leads to the end. Moves to front or back keep the
  // iterator on its node.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start << " op " << c.op);
    TDbLinkList list;
    std::vector<IDbListIteratorRef> its;
    for (int32_t v : {1, 2, 3}) its.push_back(list.Append(v));
    // Values are 1 to 3 and the vector counts from 0, so start 2 picks its[1]. Each case builds a
    // new list, as the operations may change it.
    IDbListIterator& it = *its[static_cast<size_t>(c.start - 1)];
    switch (c.op) {
      case kNext:
        EXPECT_EQ(it.Next(), c.start);
        break;
      case kPrev:
        EXPECT_EQ(it.Prev(), c.start);
        break;
      case kRemove:
        it.Remove();
        break;
      case kInsert9:
        it.InsertBefore(9);
        break;
      case kFront:
        it.MoveToFront();
        break;
      case kBack:
        it.MoveToBack();
        break;
      case kGet:
        EXPECT_EQ(it.GetValue(), c.start);
        break;
      case kSet5:
        it.SetValue(5);
        break;
      case kHasNext:
        EXPECT_TRUE(it.HasNext());
        break;
      case kHasPrev:
        EXPECT_TRUE(it.HasPrev());
        break;
    }
    if (c.position == 0) {
      EXPECT_FALSE(it.HasNext());
    } else {
      EXPECT_TRUE(it.HasNext());
      EXPECT_EQ(it.GetValue(), c.position);
    }
    EXPECT_EQ(Walk(list), c.order);
    EXPECT_EQ(list.Count(), static_cast<int32_t>(c.order.size()));
  }
}

TEST(DbLinkListTest, WalksBackwardsFromTheLastAppended) {
  TDbLinkList list;
  list.Append(1);
  list.Append(2);
  auto it = list.Append(3);
  EXPECT_EQ(it->Prev(), 3);
  EXPECT_EQ(it->Prev(), 2);
  EXPECT_EQ(it->Prev(), 1);
  EXPECT_FALSE(it->HasPrev());
  EXPECT_THROW(it->Prev(), std::runtime_error);
}

TEST(DbLinkListTest, InsertBeforeKeepsTheIteratorOnItsNode) {
  TDbLinkList list;
  list.Append(1);
  auto two = list.Append(2);
  list.Append(3);
  two->InsertBefore(9);
  EXPECT_EQ(two->GetValue(), 2);
  // Prev hands back 2 and lands on the 9 put in just before it.
  EXPECT_EQ(two->Prev(), 2);
  EXPECT_EQ(two->GetValue(), 9);
}

// The picture cache's use: one iterator held per picture as its handle, moved to the back
// on each use; memory is freed by walking from the front and removing through the held
// iterators.
TEST(DbLinkListTest, LeastRecentlyUsedPattern) {
  TDbLinkList list;
  auto one = list.Append(1);
  auto two = list.Append(2);
  auto three = list.Append(3);
  one->MoveToBack();
  EXPECT_EQ(Walk(list), (std::vector<int32_t>{2, 3, 1}));

  auto walker = list.GetFirst();
  EXPECT_EQ(walker->GetValue(), 2);  // the least recently used
  EXPECT_EQ(walker->Next(), 2);
  EXPECT_EQ(walker->Next(), 3);
  // walker has already passed 3 and stands on 1, so taking 3 out through its own handle doesn't
  // disturb it.
  three->Remove();
  three.reset();
  ASSERT_TRUE(walker->HasNext());
  EXPECT_EQ(walker->Next(), 1);
  EXPECT_FALSE(walker->HasNext());
  EXPECT_EQ(Walk(list), (std::vector<int32_t>{2, 1}));

  // Tiles pack two 16-bit grid coordinates into one value.
  const int32_t tile = static_cast<int32_t>((uint32_t{0xFFFF} << 16) | 7u);
  // 0xFFFF in the high half makes the value negative, -65529; it has to come back with all 32
  // bits.
  auto tileIt = list.Append(tile);
  EXPECT_EQ(tileIt->GetValue(), tile);
  EXPECT_EQ(list.GetFirst()->GetValue(), 2);
}

TEST(DbLinkListTest, ClearAndDestroyGiveNodesBackToACallersPool) {
  // Two records can't hold five nodes, so the pool grows from 2 to 6 on the way; the checks use
  // Capacity instead of a fixed number.
  TDynNodePool pool(2, sizeof(TDbListNode));
  {
    // The inner scope ends the lists before the pool, so their destructors can give the nodes back
    // and the count can be checked afterwards.
    TDbLinkList list(&pool);
    for (int32_t v = 0; v < 5; ++v) list.Append(v);
    EXPECT_EQ(pool.FreeCount(), pool.Capacity() - 5);
    auto end = list.GetFirst();
    // Five steps bring the iterator past the last node, off the nodes that Clear gives back.
    for (int i = 0; i < 5; ++i) end->Next();
    list.Clear();
    EXPECT_EQ(pool.FreeCount(), pool.Capacity());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(end->HasNext());  // an end iterator stays valid
    list.Append(8);
    TDbLinkList other(&pool);  // several lists may share one pool
    other.Append(9);
    EXPECT_EQ(pool.FreeCount(), pool.Capacity() - 2);
  }
  EXPECT_EQ(pool.FreeCount(), pool.Capacity());
  EXPECT_NE(pool.PoolGet(), nullptr);  // still usable
}

TEST(DbLinkListTest, RefusesAPoolWhoseRecordsCannotHoldANode) {
  constexpr auto kNode = static_cast<int32_t>(sizeof(TDbListNode));
  // Too small, or a size that would place every other node at a misaligned address.
  for (const int32_t size : {kNode - 1, kNode + 1}) {
    TDynNodePool pool(4, size);
    try {
      TDbLinkList list(&pool);
      FAIL() << "no assertion error for " << size;
    } catch (const EAssertionFailed& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Assertion failure (wb_dblist, line ", 0), 0)
          << e.what();
    }
    EXPECT_EQ(pool.FreeCount(), 4);  // the caller's pool is left alone
  }
  for (const int32_t size : {kNode, 2 * kNode}) {
    TDynNodePool pool(4, size);
    EXPECT_NO_THROW(TDbLinkList{&pool}) << size;
  }
}

TEST(DbLinkListTest, OwnPoolGrowsPastSixteenNodes) {
  TDbLinkList list;
  for (int32_t v = 0; v < 40; ++v) list.Append(v);
  std::vector<int32_t> expected(40);
  for (int32_t v = 0; v < 40; ++v) expected[static_cast<size_t>(v)] = v;
  // Growth must leave the links between nodes of different blocks intact.
  EXPECT_EQ(Walk(list), expected);
}

}  // namespace

}  // namespace wb_dblist_test
