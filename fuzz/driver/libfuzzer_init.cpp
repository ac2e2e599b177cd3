// libFuzzer calls this once before the first input.
#include "scratch_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseScratchProgramFolder();
  return 0;
}
