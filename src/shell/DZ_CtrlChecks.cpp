// The controller's checks of names, texts and account names, and the account-prefix ranges
// of message 1/12.
#include <algorithm>
#include <charconv>

#include "net/DZ_BasicConnect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_CtrlWords.h"
#include "shell/PlayerLogin.h"
#include "support/AccountKinds.h"
#include "support/GameText.h"
#include "support/big5_literal.h"

namespace {

// CheckNameWords compares these with entries of ReservedNames, so both spellings must match that
// list exactly for the exemption to work.
constexpr std::string_view kStaffName = "邱比特"_b5;
constexpr std::string_view kStaffShortName = "比特"_b5;
constexpr std::string_view kNumberedPrefix = "WR";
constexpr size_t kMaxPlainAccount = 10;
constexpr int32_t kMaxNumberedAccount = 4500000;

bool IsLeadByte(char c) {
  return static_cast<uint8_t>(c) > 0x80;
}

// Without spaces and control characters at either end.
std::string_view Trimmed(std::string_view text) {
  // Without the cast, a signed char would make Big5 bytes negative, and they would be trimmed as
  // blanks.
  const auto blank = [](char c) { return static_cast<uint8_t>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole decimal number that fits 32 bits, with an optional sign.
bool ParseDecimal(std::string_view text, int32_t& value) {
  // std::from_chars takes a minus sign but no plus sign. The final comparison refuses trailing
  // characters, so "12a" fails, as does a number too large for 32 bits.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ContainsFilterPhrase(std::string_view text) {
  return std::any_of(
      std::begin(FilterWords), std::end(FilterWords),
      [text](std::string_view phrase) { return !TFCtrl::NotContainsWord(text, phrase); });
}

}  // namespace

bool TFCtrl::NotContainsWord(std::string_view text, std::string_view word) {
  if (text.empty() || word.empty()) return true;
  if (word.size() > 1 && !IsLeadByte(word.front())) {
    return text.find(word) == std::string_view::npos;
  }
  // Character by character: a one-byte word is compared with single-byte characters only,
  // a word that starts with a double-byte character only at lead bytes.
  const bool oneByte = word.size() == 1;
  // Stepping by whole characters keeps a trail byte from passing as a character: in the bytes A5
  // 5C, a search for the backslash 5C skips to the end and finds nothing.
  for (size_t i = 0; i < text.size();) {
    const bool lead = IsLeadByte(text[i]);
    if (lead != oneByte && text.substr(i, word.size()) == word) return false;
    i += lead ? 2 : 1;
  }
  return true;
}

bool TFCtrl::CheckNameWords(std::string_view text) const {
  if (text.empty()) return true;
  // Runs before the game master's exemption, so these words are refused for staff too.
  for (std::string_view word : ReservedWords) {
    if (text.find(word) != std::string_view::npos) return false;
  }
  const bool gameMaster = IsGameMasterKind(AccountKindOfId(PlayerLogin().CharacterId));
  for (std::string_view name : ReservedNames) {
    if (NotContainsWord(text, name)) continue;
    // Both names need the exemption, because a text with the longer one also contains the shorter
    // one from its second character on.
    if (gameMaster && (name == kStaffName || name == kStaffShortName)) continue;
    return false;
  }
  return !ContainsFilterPhrase(text);
}

bool TFCtrl::CheckFilterWords(std::string_view text) {
  return text.empty() || !ContainsFilterPhrase(text);
}

void TFCtrl::ReadAccountRanges(TMessageView& rest) {
  ClearAccountRanges();
  // The count sits at position 2 and the entries start at 3. The old ranges are already gone, so a
  // count of 0 leaves the list empty.
  const uint8_t count = rest.Byte(2);
  rest.Seek(3);
  for (uint8_t k = 0; k < count && !rest.IsShort(); ++k) {
    TAccountRange range;
    range.Prefix = rest.ReadBytes(2);
    range.Low = rest.ReadLong();
    range.High = rest.ReadLong();
    // A cut entry is not taken; those before it stay.
    if (!rest.IsShort()) AccountRanges.push_back(std::move(range));
  }
}

bool TFCtrl::CheckAccountName(std::string_view name) const {
  const std::string_view account = Trimmed(name);
  if (account.size() <= 2) return false;
  // Trimmed again so that a blank inside the first two bytes is refused: "a bc" gives the prefix
  // "a", which is too short.
  std::string prefix(Trimmed(account.substr(0, 2)));
  if (prefix.size() != 2) return false;
  std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  // Other prefixes are judged by length alone, 3 to 10 bytes; the ranges are not consulted.
  if (prefix != kNumberedPrefix) return account.size() <= kMaxPlainAccount;
  int32_t number = 0;
  if (!ParseDecimal(Trimmed(account.substr(2)), number)) return false;
  const int32_t folded = FoldCharacterId(number);
  for (const TAccountRange& range : AccountRanges) {
    // The first range that holds the number decides, so the server's order matters: a hit under
    // another prefix refuses the name even if a later range would accept it. Without a hit, the
    // fixed limits below apply.
    if (folded >= range.Low && folded <= range.High) return range.Prefix == kNumberedPrefix;
  }
  return folded >= 1 && folded <= kMaxNumberedAccount;
}
