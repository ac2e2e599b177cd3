// The main of every test program. What a test runs on comes from here, not from the machine:
// the program's environment settings are cleared, and the clock is a fake one that stands
// still until a test moves it (a test that needs time to pass installs a clock of its own).
// A request the program asks for with no builder fails the test that asked for it
// (common/error_log_watch.h).
#include <gtest/gtest.h>
#include <link.h>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define CLIENT_TESTS_HAVE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLIENT_TESTS_HAVE_ASAN 1
#endif
#endif
#ifdef CLIENT_TESTS_HAVE_ASAN
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/error_log_watch.h"
#include "common/scoped_env.h"
#include "platform/clock.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif
#ifndef MADV_COLLAPSE
constexpr int MADV_COLLAPSE = 25;
#endif

constexpr uintptr_t kHuge = uintptr_t{2} << 20;

uintptr_t HugeFloor(uintptr_t at) {
  return at & ~(kHuge - 1);
}
uintptr_t HugeCeil(uintptr_t at) {
  return HugeFloor(at + kHuge - 1);
}

// Backs [begin, end) with memory at once: huge pages over its whole huge pages (memory
// already there is moved into them) and small pages, all in one request, at its ends. Where
// the kernel gives no huge pages or knows no such requests, they fail and nothing changes.
void BackAtOnce(uintptr_t begin, uintptr_t end) {
  begin &= ~uintptr_t{4095};
  end = (end + 4095) & ~uintptr_t{4095};
  const uintptr_t hugeBegin = HugeCeil(begin), hugeEnd = HugeFloor(end);
  auto advise = [](uintptr_t from, uintptr_t to, int advice) {
    if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, advice);
  };
  if (hugeBegin < hugeEnd) {
    advise(hugeBegin, hugeEnd, MADV_HUGEPAGE);
    advise(hugeBegin, hugeEnd, MADV_COLLAPSE);
    advise(begin, hugeBegin, MADV_POPULATE_WRITE);
    advise(hugeEnd, end, MADV_POPULATE_WRITE);
  } else {
    advise(begin, end, MADV_POPULATE_WRITE);
  }
}

// Each test is a process of its own, and most of a short one is the sanitizers' start and
// leak check: their tables lie in the program's zero-filled data (megabytes of it), written
// page by page at random and scanned whole at the end. On a virtual machine each first touch
// of a page is dear, the more so while other tests touch theirs: backed at once, the
// zero-filled data costs a few requests instead of a thousand touches.
int BackZeroFilledDataAtOnce(dl_phdr_info* info, size_t, void*) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) == 0) continue;
    // Only the part past the file's bytes: that part alone is anonymous.
    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    BackAtOnce(start + segment.p_filesz, start + segment.p_memsz);
  }
  return 1;  // the program itself is listed first; its libraries are left as they are
}

// The sanitizers' second stack for the frames whose locals a check must outlive: a dozen
// megabytes at most, walked through frame by frame. Its mapping is found in the process's
// map (where it may have merged with its neighbours: only its own span is backed).
void BackTheFakeStackAtOnce() {
#ifdef CLIENT_TESTS_HAVE_ASAN
  const auto at = reinterpret_cast<uintptr_t>(__asan_get_current_fake_stack());
  if (at == 0) return;
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return;
  unsigned long low = 0, high = 0;
  char line[512];
  bool lineStart = true;  // a long line comes in several pieces; only its first holds the range
  while (std::fgets(line, sizeof line, maps)) {
    const bool starts = lineStart;
    lineStart = std::strchr(line, '\n') != nullptr;
    if (starts && std::sscanf(line, "%lx-%lx", &low, &high) == 2 && low <= at && at < high) {
      constexpr uintptr_t kMostFakeStack = uintptr_t{16} << 20;
      BackAtOnce(at, std::min<uintptr_t>(high, at + kMostFakeStack));
      break;
    }
  }
  std::fclose(maps);
#endif
}

// Before the tests register themselves, which is where the data is first written.
__attribute__((constructor(101))) void BackTheSanitizersTablesAtOnce() {
  ::dl_iterate_phdr(&BackZeroFilledDataAtOnce, nullptr);
  BackTheFakeStackAtOnce();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testing_support::ClearProgramSettings();
  platform::FakeClock standing;
  platform::ScopedClock installed(standing);
  SetErrorLogWatch(&testing_support::FailOnFaultLines);
  return RUN_ALL_TESTS();
}
