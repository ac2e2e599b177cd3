/*
 * Gathers the emblems offered as samples from the own emblem and a folder of template files, and
 * writes one emblem back into that folder.
 */
#include "guild/EmblemSamples.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"

std::vector<TEmblemSample> LoadEmblemSamples(const std::filesystem::path& folder,
                                             const TEnsign* own) {
  std::vector<TEmblemSample> samples;
  if (own) samples.push_back({"本組織徽"_b5, *own});
  for (const TEnsignTemplateFile& file : ListEnsignTemplates(folder)) {
    // The own emblem counts towards the limit, so it leaves room for one file fewer.
    if (samples.size() >= kMostEmblemSamples) break;
    std::string bytes;
    uint64_t size = 0;
    std::string error;
    // One byte more than an emblem is requested, so an oversized file cannot pass for a whole one.
    if (!platform::ReadFileStart(file.Path, kEnsignBytes + 1, bytes, size, &error)) {
      WriteErrorLog("LoadEmblemSamples: " + file.Path.string() + ": " + error);
      continue;
    }
    // Only a whole emblem is a sample: anything else is another file that took the name.
    if (size != kEnsignBytes || bytes.size() != kEnsignBytes) continue;
    TEmblemSample sample;
    // The name ends at its first full stop: "a.b.ens" becomes "a".
    sample.Name = file.Name.substr(0, file.Name.find('.'));
    std::copy_n(bytes.begin(), kEnsignBytes, sample.Ensign.begin());
    samples.push_back(std::move(sample));
  }
  return samples;
}

bool SaveEmblemSample(const std::filesystem::path& folder, const TEnsign& ensign) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    WriteErrorLog("SaveEmblemSample: " + folder.string() + ": " + ec.message());
    return false;
  }
  return SaveEnsignFile(folder / kMySampleFileName, ensign);
}
