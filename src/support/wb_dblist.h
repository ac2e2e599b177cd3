#pragma once
// A circular doubly linked list of 32-bit values with a sentinel node, its nodes taken from
// a record pool, and iterators that serve as lasting handles to their nodes: an iterator
// stays on its node while other nodes come and go and while its own node is moved. The
// picture cache keeps its least-recently-used orders on it.
#include <cstdint>
#include <memory>

#include "support/wb_alloc.h"

struct TDbListNode {
  TDbListNode* PrevNode;
  TDbListNode* NextNode;
  int32_t Value;
};

class TDbLinkList;

// What callers see of an iterator. Every iterator is at a node or at the end position
// (the sentinel), one end position for both directions.
class IDbListIterator : public TSinThreadIntfObj {
 public:
  // Links a new node with `value` before the current one (at the end: as the last node).
  virtual void InsertBefore(int32_t value) = 0;
  // At the end these two read and write the sentinel's own cell, which belongs to no node.
  virtual int32_t GetValue() = 0;
  virtual void SetValue(int32_t value) = 0;
  // Both are true on any node, false at the end.
  virtual bool HasNext() = 0;
  virtual bool HasPrev() = 0;
  // Return the current value, then step; raise at the end.
  virtual int32_t Next() = 0;
  virtual int32_t Prev() = 0;
  // Relink the current node as the first or the last; nothing at the end.
  virtual void MoveToFront() = 0;
  virtual void MoveToBack() = 0;
  // Unlinks the current node, gives it back to the pool and steps to the node that followed
  // it; raises at the end. Other iterators on that node may afterwards only be released.
  virtual void Remove() = 0;
};

using IDbListIteratorRef = TIntfRef<IDbListIterator>;

class TDbLinkList {
 public:
  // An empty list on `pool`, which the caller keeps owning and which must outlive the list;
  // without one, the list makes and owns a pool of 16 nodes. A pool whose records are
  // smaller than a node, or not a multiple of its alignment, fails an assertion.
  explicit TDbLinkList(TDynNodePool* pool = nullptr);
  ~TDbLinkList();
  TDbLinkList(const TDbLinkList&) = delete;
  TDbLinkList& operator=(const TDbLinkList&) = delete;

  // An iterator on the first node, or at the end when the list is empty.
  IDbListIteratorRef GetFirst();
  // Links `value` as the last node and returns an iterator on it.
  IDbListIteratorRef Append(int32_t value);
  // Gives every node back to the pool. Iterators on nodes may afterwards only be released;
  // iterators at the end stay valid.
  void Clear();
  int32_t Count() const { return FCount; }

 private:
  friend class TDbLinkListIterator;

  TDbListNode* NewNode();
  void Unlink(TDbListNode* node);
  void LinkAfter(TDbListNode* node, TDbListNode* prev);

  TDbListNode FSentinel;
  std::unique_ptr<TDynNodePool> FOwnedPool;
  TDynNodePool* FPool;
  int32_t FCount = 0;
};
