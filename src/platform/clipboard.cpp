/*
 * Keeps one clipboard for the whole program, falling back to the in-memory one on null.
 */
#include "platform/clipboard.h"

namespace platform {
namespace {

MemoryClipboard memoryClipboard;
Clipboard* current = &memoryClipboard;

}  // namespace

Clipboard& GetClipboard() {
  return *current;
}

void SetClipboard(Clipboard* clipboard) {
  current = clipboard != nullptr ? clipboard : &memoryClipboard;
}

}  // namespace platform
