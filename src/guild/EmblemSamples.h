#pragma once
// The emblem samples the emblem editor offers: the organisation's own emblem, then the
// `.ens` files of the template folder (`user\`), and the editor's own sample
// "user\MySample.ens" that the save button writes.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "guild/se_EnsignType.h"

inline constexpr size_t kMostEmblemSamples = 25;

struct TEmblemSample {
  std::string Name;
  TEnsign Ensign = BlankEnsign();
};

// The samples: `own` first (named "本組織徽") when given, then the template files in the
// order of `ListEnsignTemplates`, each read whole; at most 25. A file of another size than
// an emblem is skipped; a file that cannot be read leaves one error-log line and is skipped.
std::vector<TEmblemSample> LoadEmblemSamples(const std::filesystem::path& folder,
                                             const TEnsign* own);
// Writes the emblem as "MySample.ens" of `folder` (made when missing), replacing the old one
// whole. False, with one error-log line and the old file as it was, when that fails.
bool SaveEmblemSample(const std::filesystem::path& folder, const TEnsign& ensign);
inline constexpr const char* kMySampleFileName = "MySample.ens";
