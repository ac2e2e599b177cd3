// The error log over arbitrary log files left in its folder (any bytes, any line breaks,
// unreadable files) and an arbitrary mix of new entries, repeats, outside appends by
// another client and clock steps. Input: one control byte (bits 0-1: how many log files
// exist at start-up, bit 2: the file after them is unreadable), then the files' contents
// and the operations, separated by 0 bytes.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxOperations = 64;

fs::path LogFile(const fs::path& folder, int number) {
  return folder / "ErrorLog" / ("FUZZ-ErrLogs00" + std::to_string(number) + ".txt");
}

void AppendBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string pattern = (fs::temp_directory_path() / "client-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 0;
  const fs::path folder = pattern;
  fs::create_directory(folder / "ErrorLog");
  platform::SetProgramFolder(folder);
  platform::SetApplicationTitle("fuzz");

  std::vector<std::string_view> parts;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int files = data[0] & 3;
  while (static_cast<int>(parts.size()) < files) {
    const size_t end = rest.find('\0');
    parts.push_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  for (int i = 0; i < files; ++i)
    AppendBytes(LogFile(folder, i + 1), parts[static_cast<size_t>(i)]);
  if (data[0] & 4) fs::create_directory(LogFile(folder, files + 1));

  {
    platform::FakeClock clock;
    platform::ScopedClock installed(clock);
    TErrorLog log;
    for (size_t i = 0; i < rest.size() && i < kMaxOperations; ++i) {
      const auto op = static_cast<uint8_t>(rest[i]);
      switch (op % 6) {
        case 0:
          log.Write("A");
          break;
        case 1:
          log.Write("B\r\n");
          break;
        case 2:  // a text from the input
          log.Write(rest.substr(i + 1, op % 17));
          break;
        case 3:  // another client appends to one of the files
          AppendBytes(LogFile(folder, op / 6 % 4), rest.substr(i + 1, op % 7));
          break;
        case 4:
          clock.Advance(op * 250u);
          break;
        default:
          log.Write("");
          break;
      }
    }
  }

  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}
