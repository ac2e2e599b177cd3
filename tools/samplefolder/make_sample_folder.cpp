// Writes the sample game folder:
//   make_sample_folder --out <folder> [--fonts <rendered font folder>] [--label-font <file>]
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/sdl/sdl_forms.h"
#include "samplefolder/sample_folder.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make_sample_folder --out <folder> [--fonts <folder>] "
               "[--label-font <file>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  samplefolder::TSampleContext context;
  // The form font: the tests that ask for this folder copy the build's (tests/common).
  context.labelFont = platform::kDefaultFormFont;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--out") {
      context.folder = argv[i + 1];
    } else if (option == "--fonts") {
      context.fontFiles = argv[i + 1];
    } else if (option == "--label-font") {
      context.labelFont = argv[i + 1];
    } else {
      return Usage();
    }
  }
  if (context.folder.empty() || argc % 2 == 0) return Usage();
  std::string error;
  if (!samplefolder::WriteSampleFolder(context, &error)) {
    std::fprintf(stderr, "make_sample_folder: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
