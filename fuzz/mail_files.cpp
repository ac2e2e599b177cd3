// The mail files: the box's store file (185-byte records) and the old logs (165 and 183
// bytes) as the mail box loads and imports them from the program folder. Input: a selector
// byte (0: MailData.dat, 1: a friend log, 2: a home mailbox log, 3: UnReadMsg.dat of the
// friend log), then the file's bytes. Whatever the bytes, the box holds at most 999 mails,
// each within its fields, and what it saves it reads back the same.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "social/MailBox.h"
#include "social/MailRecord.h"

namespace {

constexpr TMailOwner kOwner{3, false, 1000};

void Put(const std::string& relative, std::string_view bytes) {
  std::string rel = relative;
  for (char& c : rel)
    if (c == '\\') c = '/';
  const std::filesystem::path file = platform::ProgramFolder() / rel;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  platform::ReplaceFileAtomically(file, bytes);
}

void CheckBox(const TMailSaveBoxForm& box) {
  if (box.LastIndex() > TMailSaveBoxForm::kKeep || box.SentCount() > TMailSaveBoxForm::kKeep)
    __builtin_trap();
  for (int p = 1; p <= box.LastIndex(); ++p) {
    const TMailRecord* r = box.Received.At(p);
    if (!r || r->Name.size() > kMailNameBytes || r->Text.size() > kMailTextBytes) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string box = MailBoxFolder(kOwner.Server, kOwner.ServerFlag, kOwner.PlayerId);
  const std::string friendLog = MailLogFolder(1, kOwner.Server, kOwner.ServerFlag, kOwner.PlayerId);
  const std::string homeLog = MailLogFolder(3, kOwner.Server, kOwner.ServerFlag, kOwner.PlayerId);
  std::error_code ec;
  std::filesystem::remove_all(platform::ProgramFolder() / "user", ec);
  switch (data[0] % 4) {
    case 0:
      Put(box + "\\MailData.dat", bytes);
      break;
    case 1:
      Put(friendLog + "\\1.dat", bytes);
      break;
    case 2:
      Put(homeLog + "\\1.Dat", bytes);
      break;
    default:
      Put(friendLog + "\\UnReadMsg.dat", bytes);
      break;
  }
  TMailSaveBoxForm first;
  first.LoadFiles(kOwner);
  first.ImportLogs(1);
  first.ImportLogs(3);
  CheckBox(first);
  first.Changed = true;
  first.SaveFiles();
  TMailSaveBoxForm second;
  second.LoadFiles(kOwner);
  CheckBox(second);
  if (second.LastIndex() != first.LastIndex()) __builtin_trap();
  // Mails of equal times may come back in another order; none is lost or changed.
  for (int p = 1; p <= first.LastIndex(); ++p) {
    bool found = false;
    for (int q = 1; q <= second.LastIndex() && !found; ++q)
      found = first.Received.At(p)->SameMail(*second.Received.At(q));
    if (!found) __builtin_trap();
  }
  std::filesystem::remove_all(platform::ProgramFolder() / "user", ec);
  return 0;
}
