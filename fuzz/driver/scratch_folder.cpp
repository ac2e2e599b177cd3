#include "scratch_folder.h"

#include "program_folder.h"

void UseScratchProgramFolder() {
  static const TFuzzProgramFolder folder;
}
