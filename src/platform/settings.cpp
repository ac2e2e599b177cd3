/*
 * Reads small unsigned numbers from environment variables through one shared parser that gives the
 * fallback for unusable input.
 */
#include "platform/settings.h"

#include <cstdlib>

namespace platform {

namespace {

long NumberSetting(const char* name, long max, long fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  char* end = nullptr;
  // Base 0 lets the prefix choose: "0x10" is 16, "010" is octal 8.
  const long number = std::strtol(value, &end, 0);
  // Text after the number rejects it all, so "12x" gives the fallback.
  if (*end != '\0' || number < 0 || number > max) return fallback;
  return number;
}

}  // namespace

uint8_t ByteSetting(const char* name, uint8_t fallback) {
  return static_cast<uint8_t>(NumberSetting(name, 0xFF, fallback));
}

uint16_t WordSetting(const char* name, uint16_t fallback) {
  return static_cast<uint16_t>(NumberSetting(name, 0xFFFF, fallback));
}

}  // namespace platform
