#pragma once
// Records the texts of the plain message boxes shown while it lives (each answered at once)
// and puts the previous answerer back afterwards.
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace testing_support {

class MessageBoxRecorder {
 public:
  MessageBoxRecorder()
      : previous_(platform::SetPlainMessageAnswerer(
            [this](std::string_view text) { texts.emplace_back(text); })) {}
  ~MessageBoxRecorder() { platform::SetPlainMessageAnswerer(std::move(previous_)); }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  std::vector<std::string> texts;

 private:
  platform::PlainMessageAnswerer previous_;
};

}  // namespace testing_support
