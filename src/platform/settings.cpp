#include "platform/settings.h"

#include <cstdlib>

namespace platform {

uint8_t ByteSetting(const char* name, uint8_t fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  char* end = nullptr;
  const long number = std::strtol(value, &end, 0);
  if (*end != '\0' || number < 0 || number > 255) return fallback;
  return static_cast<uint8_t>(number);
}

}  // namespace platform
