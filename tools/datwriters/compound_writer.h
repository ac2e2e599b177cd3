#pragma once
// The writer of the item-making recipes Data\Compound2.Dat and the sample folder's recipes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "items/AC_Compound2.h"

namespace datwriters {

// A recipe record as the table holds it once read.
std::string CompoundRecordBytes(const TCompoundRecord& record);
// The file: a header with the version, then each record scrambled (the constant added, then
// the key XORed; bytes 8..10 plain).
std::string MakeCompound2Dat(const std::vector<TCompoundRecord>& records,
                             std::optional<uint32_t> version = std::nullopt);
std::vector<TCompoundRecord> SampleRecipes();

}  // namespace datwriters
