// The record pool and the linked list against their plain references: PoolGet/PoolPut
// against operator new/delete of the same size, and the picture cache's move-to-back on
// the list against std::list::splice.
#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <vector>

#include "support/wb_alloc.h"
#include "support/wb_dblist.h"

namespace {

constexpr int kRecords = 256;

void BM_PoolGetPut(benchmark::State& state) {
  TDynNodePool pool(16, sizeof(TDbListNode));
  std::vector<void*> records(kRecords);
  for (auto _ : state) {
    for (auto& r : records) r = pool.PoolGet();
    for (auto* r : records) pool.PoolPut(r);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PoolGetPut);

void BM_NewDelete_Reference(benchmark::State& state) {
  std::vector<std::unique_ptr<TDbListNode>> records(kRecords);
  for (auto _ : state) {
    for (auto& r : records) r = std::make_unique<TDbListNode>();
    benchmark::DoNotOptimize(records.data());
    for (auto& r : records) r.reset();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_NewDelete_Reference);

// Each use of a picture moves its node to the back; uses visit the pictures in a stride.
void BM_ListMoveToBack(benchmark::State& state) {
  TDbLinkList list;
  std::vector<IDbListIteratorRef> handles;
  for (int i = 0; i < kRecords; ++i) handles.push_back(list.Append(i));
  size_t next = 0;
  for (auto _ : state) {
    handles[next]->MoveToBack();
    next = (next + 37) % kRecords;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListMoveToBack);

void BM_StdListSplice_Reference(benchmark::State& state) {
  std::list<int32_t> list;
  std::vector<std::list<int32_t>::iterator> handles;
  for (int i = 0; i < kRecords; ++i) handles.push_back(list.insert(list.end(), i));
  size_t next = 0;
  for (auto _ : state) {
    list.splice(list.end(), list, handles[next]);
    next = (next + 37) % kRecords;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StdListSplice_Reference);

}  // namespace
