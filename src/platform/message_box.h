#pragma once
// The plain (system) message box: a text with an OK button, as the data loaders and a few
// other steps show their failures. The box itself is the start-up forms' business; until one
// is installed every text is answered at once and shown nowhere. Tests install an answerer
// that records the texts.
#include <functional>
#include <string_view>

namespace platform {

// Receives the text of a box (game text bytes) and returns once it is answered.
using PlainMessageAnswerer = std::function<void(std::string_view text)>;

// Shows `text` and returns when the box is closed.
void ShowPlainMessage(std::string_view text);
// Installs who shows and answers the boxes; returns the one installed before. An empty
// answerer answers at once.
PlainMessageAnswerer SetPlainMessageAnswerer(PlainMessageAnswerer answerer);

}  // namespace platform
