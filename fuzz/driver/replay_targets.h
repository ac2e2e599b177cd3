// The targets of the replay program: each fuzz/<name>.cpp is compiled with its
// LLVMFuzzerTestOneInput renamed to an entry of its own, and a table made at configure
// time lists them by name.
#pragma once

#include <cstddef>
#include <cstdint>

using ReplayEntry = int (*)(const uint8_t* data, size_t size);

struct ReplayTarget {
  const char* name;
  ReplayEntry entry;
};

extern const ReplayTarget kReplayTargets[];
extern const size_t kReplayTargetCount;
