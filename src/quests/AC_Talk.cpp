/*
 * Loads the spoken lines from a file, rewrites their number tags once and indexes them by talk id.
 * A lookup goes from id to record number to text, with record 0 standing for an unknown id.
 * InstallTalkTable registers the table together with the call that loads it.
 */
#include "quests/AC_Talk.h"

#include <charconv>
#include <cstddef>

#include "platform/message_box.h"
#include "shell/CreationTable.h"
#include "support/big5_chars.h"

TFTalk* FTalk = nullptr;

namespace {

constexpr const TDatFormat& kTalkFormat = kTalkDat;
constexpr std::string_view kTalkFile = "Talk.Dat";
constexpr size_t kTalkText = 2;

bool IsBlank(char c) {
  // Without the cast, Big5 bytes above 0x7F could be negative and would be trimmed as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole number in decimal, an optional sign in front; "0" for anything else.
std::string NumberText(std::string_view text) {
  // from_chars accepts a minus sign but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12a" fails because parsing stops early, and a number beyond 32 bits fails with a range error;
  // both give "0".
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return "0";
  return std::to_string(value);
}

}  // namespace

TFTalk::TFTalk() : records_(kTalkFormat), index_(65536, 0) {}

void TFTalk::Clear() {
  records_.Clear();
  ClearRecordIndex(index_);
}

void TFTalk::Load() {
  std::string bytes;
  if (ReadDatTable(kTalkFormat, kTalkFile, bytes)) {
    Load(bytes);
  } else {
    Clear();
  }
}

void TFTalk::Load(std::string_view bytes) {
  Clear();
  if (DatRecordCount(kTalkFormat, bytes) < 1) {
    platform::ShowPlainMessage(std::string(kReadFailed) + DatErrorSuffix(kTalkFile));
    return;
  }
  if (!AcceptDatRecords(records_, bytes, kTalkFile, "Talk.dat")) {
    // Scrambled records would index garbage ids: the table stays empty.
    records_.Clear();
    return;
  }
  for (int n = 1; n <= Count(); ++n) {
    records_.Restore(n);
    // Needs the restored text, so it follows Restore for the same record.
    records_.PutText(n, kTalkText, kTextStorage, NormalizeNumberTag(Text(n)));
  }
  records_.ClearVersion();
  for (int n = 1; n <= Count(); ++n) {
    const uint16_t id = RecordU16(records_.Record(n), 0);
    if (!EnterDatIndex(index_, id, static_cast<uint16_t>(n), kTalkFile, "Id", n)) return;
  }
}

std::string TFTalk::Text(int index) const {
  return RecordText(records_.Record(index), kTalkText, kTextStorage);
}

std::string TFTalk::TextOfId(uint16_t talkId) const {
  const uint16_t index = IndexOfId(talkId);
  return index == 0 ? std::string() : Text(index);
}

std::string TFTalk::NormalizeNumberTag(std::string_view text) {
  const size_t p = text.find("#P");
  // A closing tag in front also contains "#P": p is then q + 1, and the check below returns the
  // text unchanged.
  const size_t q = text.find("/#P");
  if (p == std::string_view::npos || q == std::string_view::npos || q < p + 2)
    return std::string(text);
  // In "A#P 07 /#PB", p is 1 and q is 7, so the inner text is " 07 " and the result "A7B".
  std::string inner(text.substr(p + 2, q - p - 2));
  // A pair holding only blanks is not empty here: it trims to nothing and becomes "0".
  if (!inner.empty()) inner = NumberText(Trimmed(inner));
  std::string out(text.substr(0, p));
  out += inner;
  out += text.substr(q + 3);
  return std::string(CutBig5(out, kTextStorage));
}

void InstallTalkTable() {
  RegisterCreationInstance<TFTalk>(2, "FTalk", FTalk, [](TFTalk& table) { table.Load(); });
}
