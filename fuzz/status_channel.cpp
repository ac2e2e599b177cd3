// Arbitrary chunks read from the server-status channel, with a server list whose groups,
// shown group and key table come from the input too, so that the records, the kept
// remainder and the refresh of the shown rows all meet hostile values.
// Input: a group count byte, that many signed 16-bit row counts, the shown group byte, 16
// key words written over the key table at a stride, then repeated [chunk length][chunk].
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/DZ_GameStatus.h"

namespace {

uint64_t sink = 0;

class Reader {
 public:
  explicit Reader(std::string_view input) : input_(input) {}
  uint8_t Byte() { return at_ < input_.size() ? static_cast<uint8_t>(input_[at_++]) : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
  std::string_view Chunk() {
    const size_t length = Byte();
    const std::string_view chunk = input_.substr(std::min(at_, input_.size()), length);
    at_ += chunk.size();
    return chunk;
  }
  bool Done() const { return at_ >= input_.size(); }

 private:
  std::string_view input_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<int> groups(in.Byte());
  for (int& rows : groups) rows = static_cast<int16_t>(in.Word());
  const int shown = in.Byte();
  ServerKey.fill(0);
  for (size_t i = 0; i < 16; ++i) ServerKey[i * 631 % kServerNumbers] = in.Word();
  ServerListHooks.ShownGroup = [shown] { return shown; };
  ServerListHooks.GroupRowCount = [&groups](int g) {
    return g >= 1 && g <= static_cast<int>(groups.size()) ? groups[static_cast<size_t>(g - 1)] : 0;
  };
  ServerListHooks.SetRowStatus = [](int row, uint8_t status) {
    sink += static_cast<uint64_t>(row) * status;
  };
  ServerStatus.fill(0);
  TStatusSocket channel;
  while (!in.Done()) {
    channel.ClientSocket3Read(in.Chunk());
    if (channel.Remainder().size() >= kStatusRecordSize) __builtin_trap();
  }
  ServerListHooks = TServerListHooks{};
  return 0;
}
