#pragma once
// Fixed-size record pools, and the base of reference-counted objects used by one thread.
//
// A pool carves records of one size out of zero-filled blocks and keeps the free ones on a
// stack, so a client that makes and drops many small records asks the heap for nothing
// per record. Blocks are released only when the pool is destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct TPoolBlock {
  int32_t Size = 0;  // bytes: record count x record size
  std::unique_ptr<std::byte[]> Memory;
};

class TSmallRecordPool {
 public:
  // A pool of `count` free records of `recordSize` bytes in one block. A negative count or
  // a size below 1 is refused with std::invalid_argument.
  TSmallRecordPool(int32_t count, int32_t recordSize);
  virtual ~TSmallRecordPool();
  TSmallRecordPool(const TSmallRecordPool&) = delete;
  TSmallRecordPool& operator=(const TSmallRecordPool&) = delete;

  // A record of RecordSize() bytes, now the caller's; grows the pool when none is free.
  // A record never used before reads as zeros; a reused one keeps its last holder's bytes.
  void* PoolGet();
  // Gives a record back (last in, first out); null is ignored. Raises "Small record pool
  // free record error !" when every record of the pool is free already.
  void PoolPut(void* record);

  int32_t RecordSize() const { return FRecordSize; }
  int32_t Capacity() const { return FCapacity; }
  int32_t FreeCount() const { return FFreeCount; }
  size_t BlockCount() const { return FBlocks.size(); }

 protected:
  // Makes records available; called by PoolGet only when the free stack is empty.
  virtual void Grow() = 0;
  // Releases every block; the pool is then empty and would grow again on the next PoolGet.
  void FreeAll();
  // Adds a zero-filled block of `count` records and puts them all on the free stack.
  void AddBlock(int32_t count);

  std::vector<TPoolBlock> FBlocks;
  std::vector<void*> FFreeStack;  // always FCapacity entries; the free ones at the bottom
  int32_t FCapacity = 0;
  int32_t FRecordSize = 0;
  int32_t FFreeCount = 0;
};

// The pool that grows when it runs dry: by 4 records up to a capacity of 8, by 16 up to 64,
// and by a quarter of its capacity beyond that.
class TDynNodePool : public TSmallRecordPool {
 public:
  using TSmallRecordPool::TSmallRecordPool;

 protected:
  void Grow() override;
};

// Base of objects that are shared through counted references on one thread: the count
// changes without atomic operations. A new object has count 0; the Release that brings the
// count back to 0 destroys it.
class TSinThreadIntfObj {
 public:
  TSinThreadIntfObj(const TSinThreadIntfObj&) = delete;
  TSinThreadIntfObj& operator=(const TSinThreadIntfObj&) = delete;

  int32_t AddRef() { return ++FRefCount; }
  int32_t Release();
  int32_t RefCount() const { return FRefCount; }

 protected:
  TSinThreadIntfObj() = default;
  // Only Release destroys these objects.
  virtual ~TSinThreadIntfObj() = default;

 private:
  int32_t FRefCount = 0;
};

// A counted reference to a TSinThreadIntfObj descendant: copying adds a reference,
// destroying or resetting drops one.
template <class T>
class TIntfRef {
 public:
  TIntfRef() = default;
  // Takes a new reference to `object` (which may be null).
  explicit TIntfRef(T* object) : FObject(object) {
    if (FObject) FObject->AddRef();
  }
  TIntfRef(const TIntfRef& other) : TIntfRef(other.FObject) {}
  TIntfRef(TIntfRef&& other) noexcept : FObject(std::exchange(other.FObject, nullptr)) {}
  TIntfRef& operator=(TIntfRef other) noexcept {
    std::swap(FObject, other.FObject);
    return *this;
  }
  ~TIntfRef() { reset(); }

  void reset() {
    if (T* object = std::exchange(FObject, nullptr)) object->Release();
  }
  T* get() const { return FObject; }
  T* operator->() const { return FObject; }
  T& operator*() const { return *FObject; }
  explicit operator bool() const { return FObject != nullptr; }

 private:
  T* FObject = nullptr;
};
