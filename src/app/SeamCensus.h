#pragma once
// The seam census: every entry of the structs through which a folder calls up the folder
// order (the `*Neighbours`, `*Hooks` and seam structs), with the owner that fills it, as the
// message manifest lists every family. An empty entry answers its default, so an entry left
// unwired would look like a feature not built yet; the census tells the two apart. The
// owners are the folders built so far and, by name, the features still to come.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

class TForm1;

struct TSeamOwner {
  const char* Name;
  bool Built;
};
std::span<const TSeamOwner> SeamOwners();

struct TSeamEntry {
  std::string Struct;
  std::string Name;
  std::string Owner;
  bool Filled = false;
};

// A struct's fields and the fields the census names of it (its entries and its plain
// fields), each at a place of its own: a field added without an owner leaves them unequal.
struct TSeamCoverage {
  std::string Struct;
  size_t Fields = 0;
  size_t Named = 0;
  bool Distinct = true;
};

struct TSeamCensus {
  std::vector<TSeamEntry> Entries;
  std::vector<TSeamCoverage> Coverage;
};

// Every entry as the program has it now. The form's own structs, the toolkit's and the
// transport's are read from `form`, which must have been created.
TSeamCensus TakeSeamCensus(TForm1& form);
