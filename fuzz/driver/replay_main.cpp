// Stand-in for libFuzzer's main in ordinary builds: one program holds every target (one
// link instead of one per target); its first argument names the target, which replays
// every file of the given corpus folders, then a fixed number of deterministic mutations
// of them, so that the test suite exercises each decoder under the sanitizers without a
// fuzzing toolchain.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "code_table_check.h"
#include "replay_targets.h"
#include "scratch_folder.h"

// Each input runs on objects of its own, made and freed within the input, so a freed block
// need only stay out of reuse for as long as one input's work lasts to catch a use after its
// free. The address checker's default keeps a quarter of a gigabyte of freed blocks: every
// input then takes fresh memory, and the first touches of those pages cost a third of a
// replay. 32 megabytes is many inputs' worth of frees; ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=32";
}

namespace {

using Bytes = std::vector<uint8_t>;

void Run(ReplayEntry entry, const Bytes& input) {
  // A copy of exactly the input's size, so that ASan sees any read past its end.
  auto* copy = static_cast<uint8_t*>(std::malloc(input.empty() ? 1 : input.size()));
  if (!input.empty()) std::memcpy(copy, input.data(), input.size());
  entry(copy, input.size());
  std::free(copy);
}

ReplayEntry FindTarget(const char* name) {
  for (size_t i = 0; i < kReplayTargetCount; ++i) {
    if (std::strcmp(kReplayTargets[i].name, name) == 0) return kReplayTargets[i].entry;
  }
  return nullptr;
}

void Collect(const std::filesystem::path& path, std::vector<Bytes>& corpus) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec)) {
      if (entry.is_regular_file()) Collect(entry.path(), corpus);
    }
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Mutate(const Bytes& base, std::mt19937& rng) {
  Bytes out = base;
  const int steps = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < steps; ++i) {
    switch (rng() % 6) {
      case 0:  // flip a bit
        if (!out.empty()) out[rng() % out.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // set a byte to an interesting value
        if (!out.empty()) {
          static const uint8_t kValues[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x20, 0x40};
          out[rng() % out.size()] = kValues[rng() % sizeof(kValues)];
        }
        break;
      case 2:  // truncate
        if (!out.empty()) out.resize(rng() % out.size());
        break;
      case 3:  // insert random bytes
      {
        const size_t at = out.empty() ? 0 : rng() % (out.size() + 1);
        const size_t n = 1 + rng() % 16;
        Bytes extra(n);
        for (auto& b : extra) b = static_cast<uint8_t>(rng());
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
        break;
      }
      case 4:  // duplicate a slice
        if (out.size() > 1) {
          const size_t from = rng() % out.size();
          const size_t n = 1 + rng() % (out.size() - from);
          Bytes slice(out.begin() + static_cast<std::ptrdiff_t>(from),
                      out.begin() + static_cast<std::ptrdiff_t>(from + n));
          out.insert(out.end(), slice.begin(), slice.end());
        }
        break;
      default:  // overwrite a 32-bit value with an extreme
        if (out.size() >= 4) {
          static const uint32_t kWords[] = {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu};
          const uint32_t w = kWords[rng() % 5];
          std::memcpy(&out[rng() % (out.size() - 3)], &w, 4);
        }
        break;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // fuzz_replay --check-code-tables [--leave-out=<target>:<major>/<sub>]...
  if (argc > 1 && std::strcmp(argv[1], "--check-code-tables") == 0) {
    std::vector<std::string> leftOut;
    for (int i = 2; i < argc; ++i) {
      if (std::strncmp(argv[i], "--leave-out=", 12) == 0) leftOut.emplace_back(argv[i] + 12);
    }
    return CheckCodeTables(leftOut) ? 0 : 1;
  }
  const ReplayEntry entry = argc > 1 ? FindTarget(argv[1]) : nullptr;
  if (entry == nullptr) {
    std::fprintf(stderr,
                 "usage: %s <target> [--mutations=N] <corpus>...\n"
                 "       %s --check-code-tables\ntargets:",
                 argc > 0 ? argv[0] : "fuzz_replay", argc > 0 ? argv[0] : "fuzz_replay");
    for (size_t i = 0; i < kReplayTargetCount; ++i)
      std::fprintf(stderr, " %s", kReplayTargets[i].name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  UseScratchProgramFolder();
  long mutations = 0;
  std::vector<Bytes> corpus;
  for (int i = 2; i < argc; ++i) {
    if (std::strncmp(argv[i], "--mutations=", 12) == 0) {
      mutations = std::strtol(argv[i] + 12, nullptr, 10);
    } else if (argv[i][0] != '-') {
      // A corpus that is missing or holds nothing would replay nothing and still pass.
      const size_t before = corpus.size();
      Collect(argv[i], corpus);
      if (corpus.size() == before) {
        std::fprintf(stderr, "no corpus input in %s\n", argv[i]);
        return 1;
      }
    }
  }
  if (corpus.empty()) corpus.emplace_back();
  for (const auto& input : corpus) Run(entry, input);

  std::mt19937 rng(12345);
  for (long i = 0; i < mutations; ++i) {
    Bytes input;
    if (rng() % 8 == 0) {
      input.resize(rng() % 512);
      for (auto& b : input) b = static_cast<uint8_t>(rng());
    } else {
      input = Mutate(corpus[rng() % corpus.size()], rng);
    }
    Run(entry, input);
  }
  std::printf("%s: replayed %zu corpus inputs and %ld mutations\n", argv[1], corpus.size(),
              mutations);
  return 0;
}
