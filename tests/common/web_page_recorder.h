#pragma once
// Records the web pages opened while it lives (nothing is started) and puts the previous
// opener back afterwards.
#include <string>
#include <vector>

#include "platform/web_page.h"

namespace testing_support {

class WebPageRecorder {
 public:
  WebPageRecorder()
      : previous_(
            platform::SetWebPageOpener([this](const std::string& url) { urls.push_back(url); })) {}
  ~WebPageRecorder() { platform::SetWebPageOpener(std::move(previous_)); }
  WebPageRecorder(const WebPageRecorder&) = delete;
  WebPageRecorder& operator=(const WebPageRecorder&) = delete;

  std::vector<std::string> urls;

 private:
  platform::WebPageOpener previous_;
};

}  // namespace testing_support
