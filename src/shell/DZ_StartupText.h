#pragma once
// How the start-up reads its small text inputs: the command line's numbers and the lines of
// the settings files in the program folder. Shared by the main form and the two start-up
// forms, which each read the same inputs by their own rules.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A whole decimal integer with an optional sign; anything else (blanks, fractions, values
// beyond 32 bits) is not a number.
bool ParseStartupNumber(std::string_view text, int32_t& value);
// The lines of a text file as a text reader gives them: split at LF, a CR before it dropped.
std::vector<std::string> TextLines(std::string_view text);
// Line `index` (0-based), or empty when the text has fewer lines.
std::string LineOrEmpty(const std::vector<std::string>& lines, size_t index);
// Reads a file of the program folder that exists; a file that exists but cannot be read (or
// is over `maxBytes`) is logged and treated as absent.
bool ReadSettingsFile(std::string_view name, std::string& text, uint64_t maxBytes = 1 << 20);
