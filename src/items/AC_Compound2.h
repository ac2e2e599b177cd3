#pragma once
// The item-making recipes (Data\Compound2.Dat): one 65-byte record per recipe, read whole at
// start-up and read-only afterwards, with an index from recipe id (the product's item id) to
// record. The making windows find recipes by id, by the workbench that makes them and by
// the item the player must own to make them.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/DatFormat.h"

struct TCompoundMaterial {
  uint16_t ItemId = 0;
  uint8_t Count = 0;  // per batch
};

// A recipe record's fields by name.
struct TCompoundRecord {
  uint16_t Id = 0;            // the product's item id
  uint16_t RequiredItem = 0;  // a pattern or book the player must own; 0 none
  uint8_t Byte4 = 0;
  uint16_t Workbench = 0;  // the home utensil that makes it
  uint8_t BatchCount = 0;
  std::array<uint8_t, 3> Reserved{};
  std::array<TCompoundMaterial, 5> Materials{};
  uint8_t MaterialCount = 0;
  uint16_t Minutes = 0;  // making time of one batch; 0 immediate
  std::array<uint8_t, 6> Bytes{};
  std::array<uint16_t, 5> Words{};
  std::array<uint32_t, 5> Values{};
};

TCompoundRecord DecodeCompoundRecord(std::string_view record);

class TFCompound2 {
 public:
  static constexpr int kPlaces = 1000;

  TFCompound2();

  // Reads Data\Compound2.Dat from the program folder; failures are shown, never raised.
  void LoadFromFile();
  // The same from the bytes of such a file.
  void Load(std::string_view bytes);
  // Undoes the scrambling of records 1..N in place.
  void Restore();

  int Count() const { return records_.Count(); }
  uint16_t IndexOfId(uint16_t recipeId) const { return index_[recipeId]; }
  // The first record from `first` (0 taken as 1) up to N made at the workbench; 0 when none.
  int FindByWorkbench(uint16_t workbenchId, int first) const;
  // The recipe id of the last of the 1,000 record places that needs the item; 0 when none.
  uint16_t IdOfKey(uint16_t requiredItemId) const;
  // The product the server names for a recipe (the word at 9, in the plain reserved bytes;
  // 0 none); false when no recipe has the id.
  bool SetServerProduct(uint16_t recipeId, uint16_t productId);

  std::string_view RecordBytes(int index) const { return records_.Record(index); }
  TCompoundRecord Record(int index) const { return DecodeCompoundRecord(RecordBytes(index)); }

 private:
  void Clear();
  void BuildIndex();

  TDatRecords records_;
  std::vector<uint16_t> index_;  // 65,536 entries
};

extern TFCompound2* FCompound2;
