// Picture archives: the count, the 32-byte directory and every member it names.
#include <cstdint>
#include <sstream>
#include <string>

#include "graphics/se_MrgData.h"

// Opens the input as an in-memory archive and, if that yields one, looks up its listed entries by
// name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto in =
      std::make_unique<std::istringstream>(std::string(reinterpret_cast<const char*>(data), size));
  auto archive = TSe_MrgData::FromStream(std::move(in), size, kMrgBmp, "fuzz");
  if (archive) {
    std::string member;
    for (const TSe_MrgEntry& entry : archive->Entries()) {
      const std::string& name = entry.name;
      // The last four characters are cut, so "a.bmp" is sought as "a"; under four, the unsigned
      // subtraction would wrap.
      if (name.size() >= 4) archive->FindMember(name.substr(0, name.size() - 4), member);
    }
  }
  return 0;
}
