/*
 * Picks the locale name from the environment and classifies it by its text alone: the language is
 * the first two letters, and the region or script is the part after the first separator.
 */
#include "platform/locale.h"

#include <cstdlib>

namespace platform {

namespace {

bool IsOneOf(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}

// Only `a` is folded, and only its ASCII letters, so `lower` must be given in lower case.
bool EqualsIgnoringCase(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string SystemLocale() {
  for (const char* name : {kLocaleEnv, "LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

bool IsChineseLocale(std::string_view locale) {
  return locale.size() >= 2 && EqualsIgnoringCase(locale.substr(0, 2), "zh") &&
         (locale.size() == 2 || IsOneOf(locale[2], "_-.@"));
}

bool IsSimplifiedChineseLocale(std::string_view locale) {
  if (!IsChineseLocale(locale) || locale.size() < 3 || !IsOneOf(locale[2], "_-")) return false;
  const std::string_view rest = locale.substr(3);
  // The part ends at the next separator: "zh_Hans_CN" leaves "Hans_CN" and then "Hans"; without a
  // separator it is all the rest.
  const std::string_view part = rest.substr(0, rest.find_first_of("_-.@"));
  return EqualsIgnoringCase(part, "cn") || EqualsIgnoringCase(part, "sg") ||
         EqualsIgnoringCase(part, "hans");
}

}  // namespace platform
