#pragma once
// The seam census: every entry of the structs through which a folder calls up the folder
// order (the `*Neighbours`, `*Hooks` and seam structs), with the owner that fills it, as the
// message manifest lists every family. An empty entry answers its default, so an entry left
// unwired would look like a feature not built yet; the census tells the two apart: an entry
// is either filled by the running program or marked waiting, with what it waits for (a
// feature still to come, or "left out" for what is left out on purpose).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

class TForm1;

// The owners that fill entries and the features still to come that entries wait for.
std::span<const char* const> SeamOwners();

// A request the program can send that has no builder yet, with what it waits for: the
// connection logs it and sends nothing until the feature that builds it comes.
struct TWaitingRequest {
  uint8_t Major;
  uint8_t Sub;
  const char* WaitsFor;
};
std::span<const TWaitingRequest> WaitingRequests();

// A window of the loader's creation list that this program leaves out on purpose: nothing
// describes what it shows, or nothing in the game opens it. The loader makes nothing for it.
struct TLeftOutWindow {
  const char* ClassName;
  const char* Why;
};
std::span<const TLeftOutWindow> LeftOutWindows();

struct TSeamEntry {
  std::string Struct;
  std::string Name;
  // Who fills it, or, for a waiting entry, what it waits for.
  std::string Owner;
  bool Filled = false;
  bool Waiting = false;
  // The entry records its fills (it is a TSeam; scripts/seam-types makes it one).
  bool Recorded = false;
  // Where the running program filled it, in order ("src/hud/HotKeyUse.cpp:527"), a link of
  // a chain marked "(link)", a fill over the filled entry "(over)".
  std::vector<std::string> FilledBy;
  // A plain fill landed on the entry while it was filled: a stand-in left beside the real
  // wire, or two owners for one entry.
  bool FilledTwice = false;
};

// A struct's fields and the fields the census names of it (its entries and its plain
// fields), each at a place of its own: a field added without an owner leaves them unequal.
struct TSeamCoverage {
  std::string Struct;
  size_t Fields = 0;
  size_t Named = 0;
  bool Distinct = true;
};

// One key of a registry (a click tool, an item id) and who handles it. The census names every
// click tool with its owner, or with what it waits for; the item windows are taken as the
// program registered them.
struct TRegistryKey {
  std::string Registry;  // "click tool", "item window"
  std::string Key;       // the click tool's name, the item id
  // The owner the census names, or, for a waiting key, what it waits for; for a key the
  // census does not name, the owner that registered it.
  std::string Owner;
  // The owner whose handler the running program registered; empty when none did.
  std::string RegisteredBy;
  bool Waiting = false;
};

struct TSeamCensus {
  std::vector<TSeamEntry> Entries;
  std::vector<TSeamCoverage> Coverage;
  std::vector<TRegistryKey> Keys;
  // The click tools the census names, and whether each is named once.
  size_t ClickToolsNamed = 0;
  bool ClickToolsDistinct = true;
  // The figures' teardown: each step's name in the order it runs, with the number of calls
  // the subsystems added to it.
  std::vector<std::pair<std::string, size_t>> FigureTeardown;
};

// Every entry as the program has it now. The form's own structs, the toolkit's and the
// transport's are read from `form`, which must have been created.
TSeamCensus TakeSeamCensus(TForm1& form);
