// The login road's files: SERVER.INI (the server list and its name table), the remembered
// accounts of user\AccountList.dat and the top line of user\save.dat.
// Input: a selector byte (0: SERVER.INI, 1: AccountList.dat, 2: save.dat with a top line
// from the next four bytes), then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"

namespace {

uint64_t sink = 0;

void ServerList(std::string_view text) {
  const TServerList list = ReadServerList(text);
  if (list.Groups.size() > static_cast<size_t>(kMaxGroupIndex)) __builtin_trap();
  for (const TServerGroup& group : list.Groups) {
    if (group.Names.size() != group.Addresses.size() || group.Number < 0 ||
        group.Number > kMaxGroupIndex || group.Index == kSwitchGroup) {
      __builtin_trap();
    }
    for (const std::string& name : group.Names) {
      // A later group line may take a server's table slot (servers of group number 0 share
      // the group names' slots): such a name has no key, as with a scan of the table.
      const uint16_t key = ServerKeyOfName(name, 0);
      if (key >= kServerNameSlots || (key != 0 && ServerNameTable[key] != name)) __builtin_trap();
      sink += ServerRowOfName(name).Text.size();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      ServerList(text);
      break;
    case 1:
      if (ReadAccountLines(text).size() > static_cast<size_t>(TAccountList::kMaxAccounts)) {
        __builtin_trap();
      }
      break;
    default: {
      int32_t top = 0;
      if (text.size() >= 4) std::memcpy(&top, text.data(), 4);
      const std::string written = WithTopLine(text, top);
      // The line that was set reads back, whatever else the file holds.
      if (ReadTopLine(written) != top) __builtin_trap();
      sink += written.size();
      break;
    }
  }
  return 0;
}
