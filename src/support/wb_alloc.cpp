/*
 * Carves fixed-size records out of heap blocks and recycles them through a stack of free pointers;
 * shared objects end at their last release. Taking pops the stack and giving back pushes, so the
 * heap is used only when a block is added. Blocks never move, so record addresses hold until all
 * blocks go together.
 */
#include "support/wb_alloc.h"

#include <stdexcept>

#include "support/assertion.h"

TSmallRecordPool::TSmallRecordPool(int32_t count, int32_t recordSize) : FRecordSize(recordSize) {
  if (count < 0 || recordSize < 1) {
    throw std::invalid_argument(
        "Small record pool needs a count of 0 or more and a size of 1 or more");
  }
  AddBlock(count);
}

TSmallRecordPool::~TSmallRecordPool() {
  FreeAll();
}

void TSmallRecordPool::AddBlock(int32_t count) {
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(FRecordSize);
  // Both containers grow before anything changes, so an allocation failure leaves the
  // pool as it was.
  TPoolBlock block{static_cast<int32_t>(bytes), std::make_unique<std::byte[]>(bytes)};
  FFreeStack.resize(static_cast<size_t>(FCapacity) + static_cast<size_t>(count));
  FBlocks.reserve(FBlocks.size() + 1);
  std::byte* base = block.Memory.get();
  FBlocks.push_back(std::move(block));
  // Fills from slot 0, and the free count is then set rather than added to, so no record may be
  // free on entry.
  for (int32_t i = 0; i < count; ++i) {
    FFreeStack[static_cast<size_t>(i)] = base + static_cast<size_t>(i) * FRecordSize;
  }
  FCapacity += count;
  FFreeCount = count;
}

void* TSmallRecordPool::PoolGet() {
  if (FFreeCount <= 0) Grow();
  --FFreeCount;
  return FFreeStack[static_cast<size_t>(FFreeCount)];
}

void TSmallRecordPool::PoolPut(void* record) {
  if (!record) return;
  if (FFreeCount >= FCapacity) throw std::runtime_error("Small record pool free record error !");
  FFreeStack[static_cast<size_t>(FFreeCount)] = record;
  ++FFreeCount;
}

void TSmallRecordPool::FreeAll() {
  FBlocks.clear();
  FFreeStack.clear();
  FCapacity = 0;
  FFreeCount = 0;
}

void TDynNodePool::Grow() {
  Assert(FFreeCount == 0);
  int32_t count;
  if (FCapacity <= 8) {
    count = 4;
  } else if (FCapacity <= 64) {
    count = 16;
  } else {
    // Capacity 80 grows by 20 to 100, then by 25 to 125.
    count = FCapacity / 4;
  }
  AddBlock(count);
}

int32_t TSinThreadIntfObj::Release() {
  // Kept in a local because the member is gone after the delete.
  const int32_t count = --FRefCount;
  // The object owns itself once shared: the last reference frees it.
  if (count == 0) delete this;
  return count;
}
