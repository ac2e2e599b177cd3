#pragma once
// The system locale, which on Windows decides whether the client runs as a Chinese and
// as a Simplified-Chinese system. Here it is a setting first, then the C library's
// locale variables.
#include <string>
#include <string_view>

namespace platform {

// Setting that names the system locale (as in LANG), before LC_ALL, LC_CTYPE and LANG.
inline constexpr const char* kLocaleEnv = "CLIENT_LOCALE";

// The first of CLIENT_LOCALE, LC_ALL, LC_CTYPE and LANG that is set and not empty;
// empty when none is.
std::string SystemLocale();

// Whether a locale name such as "zh_TW.UTF-8" is of the Chinese language ("zh" alone or
// followed by '_', '-', '.' or '@'), case-insensitively.
bool IsChineseLocale(std::string_view locale);
// Whether it is Chinese written in simplified characters: the region CN or SG, or the
// script Hans ("zh_CN.GBK", "zh-SG", "zh_Hans").
bool IsSimplifiedChineseLocale(std::string_view locale);

}  // namespace platform
