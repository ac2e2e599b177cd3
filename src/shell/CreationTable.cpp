#include "shell/CreationTable.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// In registration order; indexes stay valid until the entries are cleared.
std::vector<TCreationEntry>& Entries() {
  static std::vector<TCreationEntry> entries;
  return entries;
}

// Entries created and not yet freed, in creation order.
std::vector<size_t>& Created() {
  static std::vector<size_t> created;
  return created;
}

// Indexes of the entries in table order; one number keeps its registration order.
std::vector<size_t> TableOrder() {
  const auto& entries = Entries();
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entries[a].Number < entries[b].Number; });
  return order;
}

}  // namespace

void RegisterCreationEntry(TCreationEntry entry) {
  Entries().push_back(std::move(entry));
}

void ClearCreationEntries() {
  Entries().clear();
  Created().clear();
}

std::vector<int> RegisteredCreationNumbers() {
  std::vector<int> numbers;
  for (const size_t i : TableOrder()) {
    const int number = Entries()[i].Number;
    if (numbers.empty() || numbers.back() != number) numbers.push_back(number);
  }
  return numbers;
}

void CreateTableEntries(int first, int last) {
  for (const size_t i : TableOrder()) {
    const TCreationEntry& entry = Entries()[i];
    if (entry.Number < first || entry.Number > last) continue;
    Created().push_back(i);
    if (entry.Create) entry.Create();
  }
}

void FreeTableEntries() {
  auto& created = Created();
  while (!created.empty()) {
    const size_t index = created.back();
    created.pop_back();
    if (Entries()[index].Free) Entries()[index].Free();
  }
}
