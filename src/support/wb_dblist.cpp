#include "support/wb_dblist.h"

#include <new>
#include <stdexcept>

#include "support/assertion.h"

namespace {

constexpr int32_t kOwnPoolRecords = 16;
constexpr int32_t kNodeSize = static_cast<int32_t>(sizeof(TDbListNode));

}  // namespace

class TDbLinkListIterator final : public IDbListIterator {
 public:
  TDbLinkListIterator(TDbLinkList* list, TDbListNode* node) : FNode(node), FList(list) {}

  void InsertBefore(int32_t value) override {
    TDbListNode* node = FList->NewNode();
    node->Value = value;
    FList->LinkAfter(node, FNode->PrevNode);
    ++FList->FCount;
  }
  int32_t GetValue() override { return FNode->Value; }
  void SetValue(int32_t value) override { FNode->Value = value; }
  bool HasNext() override { return !AtEnd(); }
  bool HasPrev() override { return !AtEnd(); }
  int32_t Next() override {
    if (AtEnd()) throw std::runtime_error("Next bi direction list end error !");
    const int32_t value = FNode->Value;
    FNode = FNode->NextNode;
    return value;
  }
  int32_t Prev() override {
    if (AtEnd()) throw std::runtime_error("Previous bi direction list end error !");
    const int32_t value = FNode->Value;
    FNode = FNode->PrevNode;
    return value;
  }
  void MoveToFront() override {
    if (AtEnd()) return;
    FList->Unlink(FNode);
    FList->LinkAfter(FNode, &FList->FSentinel);
  }
  void MoveToBack() override {
    if (AtEnd()) return;
    FList->Unlink(FNode);
    FList->LinkAfter(FNode, FList->FSentinel.PrevNode);
  }
  void Remove() override {
    if (AtEnd()) throw std::runtime_error("Remove bi direction list end error !");
    TDbListNode* const node = FNode;
    TDbListNode* const next = node->NextNode;
    FList->Unlink(node);
    --FList->FCount;
    FList->FPool->PoolPut(node);
    FNode = next;
  }

 private:
  bool AtEnd() const { return FNode == &FList->FSentinel; }

  TDbListNode* FNode;
  TDbLinkList* FList;  // not owned; the list keeps no record of its iterators
};

TDbLinkList::TDbLinkList(TDynNodePool* pool) : FSentinel{&FSentinel, &FSentinel, 0} {
  if (!pool) {
    FOwnedPool = std::make_unique<TDynNodePool>(kOwnPoolRecords, kNodeSize);
    pool = FOwnedPool.get();
  }
  FPool = pool;
  // Records lie back to back in their block, so their size must also keep every node
  // aligned.
  Assert(FPool->RecordSize() >= kNodeSize &&
         FPool->RecordSize() % static_cast<int32_t>(alignof(TDbListNode)) == 0);
}

TDbLinkList::~TDbLinkList() {
  Clear();
}

TDbListNode* TDbLinkList::NewNode() {
  // The record is taken before any link changes, so a failure to grow leaves the list whole.
  // Every caller writes all three fields before it returns.
  return ::new (FPool->PoolGet()) TDbListNode{nullptr, nullptr, 0};
}

void TDbLinkList::Unlink(TDbListNode* node) {
  node->PrevNode->NextNode = node->NextNode;
  node->NextNode->PrevNode = node->PrevNode;
}

void TDbLinkList::LinkAfter(TDbListNode* node, TDbListNode* prev) {
  node->PrevNode = prev;
  node->NextNode = prev->NextNode;
  prev->NextNode->PrevNode = node;
  prev->NextNode = node;
}

// Iterators own themselves once referenced (see TSinThreadIntfObj); the returned reference
// is the first one.
IDbListIteratorRef TDbLinkList::GetFirst() {
  return IDbListIteratorRef(new TDbLinkListIterator(this, FSentinel.NextNode));
}

IDbListIteratorRef TDbLinkList::Append(int32_t value) {
  TDbListNode* node = NewNode();
  node->Value = value;
  LinkAfter(node, FSentinel.PrevNode);
  ++FCount;
  return IDbListIteratorRef(new TDbLinkListIterator(this, node));
}

void TDbLinkList::Clear() {
  TDbListNode* node = FSentinel.NextNode;
  while (node != &FSentinel) {
    TDbListNode* const next = node->NextNode;
    FPool->PoolPut(node);
    node = next;
  }
  FSentinel.NextNode = FSentinel.PrevNode = &FSentinel;
  FCount = 0;
}
