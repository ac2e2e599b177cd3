/*
 * Checks a pool of fixed-size records and a reference-counted base object. PoolGet hands out a
 * free record and adds a block when none is left; PoolPut takes a record back for the next
 * PoolGet. The tests watch Capacity, BlockCount and FreeCount to see when growth happens, and
 * compare addresses to see which record comes out. The last test follows a reference count down to
 * the destructor.
 */
#include "support/wb_alloc.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/assertion.h"

namespace wb_alloc_test {

namespace {

std::byte* Get(TSmallRecordPool& pool) {
  return static_cast<std::byte*>(pool.PoolGet());
}

// Capacities after each growth, taking records until `growths` growths have happened.
std::vector<int32_t> GrowthSequence(int32_t count, int growths) {
  TDynNodePool pool(count, 12);
  std::vector<int32_t> seen{pool.Capacity()};
  // seen already holds the starting capacity, so it has growths + 1 entries at the end. No record
  // is put back here, which is what forces the growth.
  while (static_cast<int>(seen.size()) <= growths) {
    pool.PoolGet();
    if (pool.Capacity() != seen.back()) seen.push_back(pool.Capacity());
  }
  return seen;
}

TEST(RecordPoolTest, GrowsByFourThenSixteenThenAQuarter) {
  // Up to 8 a growth adds 4 records, from 9 to 64 it adds 16, above that a quarter rounded down:
  // 125 + 31 = 156, 156 + 39 = 195.
  EXPECT_EQ(GrowthSequence(16, 10),
            (std::vector<int32_t>{16, 32, 48, 64, 80, 100, 125, 156, 195, 243, 303}));
  EXPECT_EQ(GrowthSequence(0, 8), (std::vector<int32_t>{0, 4, 8, 12, 28, 44, 60, 76, 95}));
  struct Case {
    int32_t from, to;
  } cases[] = {{8, 12}, {9, 25}, {64, 80}, {65, 81}, {80, 100}};
  for (const auto& c : cases) EXPECT_EQ(GrowthSequence(c.from, 1)[1], c.to) << c.from;
}

TEST(RecordPoolTest, HandsOutABlockFromItsEndDownwards) {
  TDynNodePool pool(16, 12);
  std::byte* first = Get(pool);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(Get(pool), first - 12 * i);
  EXPECT_EQ(pool.Capacity(), 16);
  EXPECT_EQ(pool.BlockCount(), 1u);

  std::byte* grown = Get(pool);  // the 17th: the highest record of a new block
  EXPECT_EQ(pool.Capacity(), 32);
  EXPECT_EQ(pool.BlockCount(), 2u);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(Get(pool), grown - 12 * i);
}

TEST(RecordPoolTest, ReusesTheLastRecordGivenBackFirst) {
  TDynNodePool pool(16, 12);
  std::byte* a = Get(pool);
  std::byte* b = Get(pool);
  EXPECT_EQ(std::vector<std::byte>(a, a + 12), std::vector<std::byte>(12));  // fresh: zeros
  // Eleven characters and the terminating zero fill the 12 bytes exactly.
  std::memcpy(a, "hello world", 12);
  pool.PoolPut(a);
  pool.PoolPut(b);
  EXPECT_EQ(Get(pool), b);
  EXPECT_EQ(Get(pool), a);
  EXPECT_STREQ(reinterpret_cast<const char*>(a), "hello world");  // not cleared on reuse
}

TEST(RecordPoolTest, RefusesToTakeBackMoreThanItHolds) {
  TDynNodePool pool(4, 12);
  pool.PoolPut(nullptr);
  EXPECT_EQ(pool.FreeCount(), 4);

  void* record = pool.PoolGet();
  pool.PoolPut(record);
  try {
    // All 4 records are back already, so one more would make 5 free out of 4.
    pool.PoolPut(record);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Small record pool free record error !");
  }
  EXPECT_EQ(pool.FreeCount(), 4);
  EXPECT_EQ(pool.Capacity(), 4);
}

TEST(RecordPoolTest, KeepsItsBlocksUntilDestroyed) {
  TDynNodePool pool(0, 12);
  std::vector<void*> taken;
  for (int i = 0; i < 20; ++i) taken.push_back(pool.PoolGet());
  const size_t blocks = pool.BlockCount();
  for (void* record : taken) pool.PoolPut(record);
  EXPECT_EQ(pool.BlockCount(), blocks);
  EXPECT_EQ(pool.FreeCount(), pool.Capacity());
}

TEST(RecordPoolTest, GrowingWithFreeRecordsFailsTheAssertion) {
  struct Exposed : TDynNodePool {
    using TDynNodePool::Grow;
    using TDynNodePool::TDynNodePool;
  } pool(4, 12);
  try {
    // Exposed makes Grow callable here; with 4 records free, growth breaks its precondition and
    // must leave the pool unchanged.
    pool.Grow();
    FAIL() << "no assertion error";
  } catch (const EAssertionFailed& e) {
    // rfind from position 0 tests the prefix only, which leaves the line number out of the
    // comparison.
    EXPECT_EQ(std::string(e.what()).rfind("Assertion failure (wb_alloc, line ", 0), 0) << e.what();
  }
  EXPECT_EQ(pool.Capacity(), 4);
  EXPECT_EQ(pool.FreeCount(), 4);
}

TEST(RecordPoolTest, RefusesImpossibleSizes) {
  EXPECT_THROW(TDynNodePool(-1, 12), std::invalid_argument);
  EXPECT_THROW(TDynNodePool(4, 0), std::invalid_argument);
}

TEST(SinThreadIntfObjTest, LastReleaseDestroysTheObject) {
  struct Probe : TSinThreadIntfObj {
    explicit Probe(bool& destroyed) : destroyed_(destroyed) {}
    ~Probe() override { destroyed_ = true; }
    bool& destroyed_;
  };
  bool destroyed = false;
  auto* probe = new Probe(destroyed);
  // A new object counts 0 references, so the first AddRef gives 1.
  EXPECT_EQ(probe->RefCount(), 0);
  EXPECT_EQ(probe->AddRef(), 1);
  EXPECT_EQ(probe->AddRef(), 2);
  EXPECT_EQ(probe->Release(), 1);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(probe->Release(), 0);
  EXPECT_TRUE(destroyed);

  destroyed = false;
  {
    // The reference built from the raw pointer counts too, hence 2 with the copy; reset leaves 1,
    // and the object dies when copy goes out of scope.
    TIntfRef<Probe> ref(new Probe(destroyed));
    TIntfRef<Probe> copy = ref;
    EXPECT_EQ(ref->RefCount(), 2);
    ref.reset();
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

}  // namespace

}  // namespace wb_alloc_test
