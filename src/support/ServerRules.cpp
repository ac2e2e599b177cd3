/*
 * Gives fixed answers, false or an empty string, and ignores its arguments.
 */
#include "support/ServerRules.h"

bool IsServerSceneRule(std::int32_t, std::uint16_t) {
  return false;
}

bool IsServerNumberRule(std::int32_t, std::uint16_t) {
  return false;
}

std::string GetServerName(std::int32_t, std::int32_t, std::uint8_t) {
  return {};
}
