#pragma once
// The system clipboard in text format, as the editors use it: texts go in and come out as
// game text (Big5 bytes); the implementation converts to what the system holds.
#include <string>
#include <string_view>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text, or an empty string when it holds none.
  virtual std::string GetText() = 0;
  virtual void SetText(std::string_view text) = 0;
  virtual void Clear() = 0;
};

// A clipboard of its own, for headless runs and tests.
class MemoryClipboard final : public Clipboard {
 public:
  std::string GetText() override { return text_; }
  void SetText(std::string_view text) override { text_ = text; }
  void Clear() override { text_.clear(); }

 private:
  std::string text_;
};

// The clipboard in use: an in-memory one unless another was installed.
Clipboard& GetClipboard();
// Installs `clipboard` (not owned); nullptr puts the in-memory one back.
void SetClipboard(Clipboard* clipboard);

}  // namespace platform
