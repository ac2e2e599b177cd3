#pragma once
// The creation table of the main form: the managers and data tables made in a fixed order
// during start-up and freed in the reverse order when the form goes. The shell sits below the
// features that own them, so each feature registers its entries (from the program's install
// list, before the form is created) and the form runs whatever is registered.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TCreationEntry {
  int Number = 0;    // the entry's place in the table, 1..48
  std::string Name;  // the global it makes, for the diagnostics
  // Makes the instance, sets its global and loads its data.
  std::function<void()> Create;
  // Frees it and clears its global.
  std::function<void()> Free;
};

// Adds an entry; entries of one number run in the order they were registered.
void RegisterCreationEntry(TCreationEntry entry);
// Registers a single instance kept in `global`: the entry makes it, sets the global and
// runs `load` on it (when given); freeing clears the global and frees it. Answers the
// entry's owner, for what makes the instance anew while it lives (empty once freed).
template <typename T>
std::shared_ptr<std::unique_ptr<T>> RegisterCreationInstance(int number, std::string name,
                                                             T*& global,
                                                             std::function<void(T&)> load = {}) {
  auto owned = std::make_shared<std::unique_ptr<T>>();
  RegisterCreationEntry(TCreationEntry{number, std::move(name),
                                       [owned, &global, load = std::move(load)] {
                                         *owned = std::make_unique<T>();
                                         global = owned->get();
                                         if (load) load(**owned);
                                       },
                                       [owned, &global] {
                                         global = nullptr;
                                         owned->reset();
                                       }});
  return owned;
}

// Removes every entry (tests; the program registers once).
void ClearCreationEntries();
// The registered numbers in table order, each once.
std::vector<int> RegisteredCreationNumbers();

// Runs the entries numbered `first` to `last` in table order.
void CreateTableEntries(int first, int last);
// Frees every created entry, the last created first.
void FreeTableEntries();
