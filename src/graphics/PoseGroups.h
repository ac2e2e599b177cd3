#pragma once

#include <cstdint>

// The figure pose groups that face only left or right; the other group bases face eight
// ways. Figures in the scene and the films' actors turn by the same table.
constexpr bool TwoDirectionPose(int32_t pose) {
  switch (pose) {
    case 16:
    case 26:
    case 28:
    case 30:
    case 32:
    case 34:
    case 36:
    case 38:
    case 40:
    case 42:
    case 44:
    case 62:
    case 64:
      return true;
    default:
      return false;
  }
}
