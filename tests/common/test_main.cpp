// The main of every test program. What a test runs on comes from here, not from the machine:
// the program's environment settings are cleared, and the clock is a fake one that stands
// still until a test moves it (a test that needs time to pass installs a clock of its own).
#include <gtest/gtest.h>
#include <link.h>
#include <sys/mman.h>

#include <cstdint>

#include "common/scoped_env.h"
#include "platform/clock.h"

namespace {

#ifndef MADV_COLLAPSE
constexpr int MADV_COLLAPSE = 25;
#endif

// Each test is a process of its own, and most of a short one is the sanitizers' start and
// leak check: their tables lie in the program's zero-filled data (megabytes of it), written
// page by page at random and scanned whole at the end. On a virtual machine each first touch
// of a page is dear. Backed by huge pages from the start, the zero-filled data costs a few
// touches instead of a thousand: a sixth of a short test. Where the kernel gives no huge
// pages, both requests fail and nothing changes.
int BackZeroFilledDataWithHugePages(dl_phdr_info* info, size_t, void*) {
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) == 0) continue;
    // Only whole huge pages of the part past the file's bytes: that part alone is anonymous.
    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    const uintptr_t begin = (start + segment.p_filesz + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (start + segment.p_memsz) & ~(kHuge - 1);
    if (end <= begin) continue;
    void* const at = reinterpret_cast<void*>(begin);
    ::madvise(at, end - begin, MADV_HUGEPAGE);
    ::madvise(at, end - begin, MADV_COLLAPSE);
  }
  return 1;  // the program itself is listed first; its libraries are left as they are
}

// Before the tests register themselves, which is where the data is first written.
__attribute__((constructor(101))) void BackTheProgramsDataWithHugePages() {
  ::dl_iterate_phdr(&BackZeroFilledDataWithHugePages, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testing_support::ClearProgramSettings();
  platform::FakeClock standing;
  platform::ScopedClock installed(standing);
  return RUN_ALL_TESTS();
}
