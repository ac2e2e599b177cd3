/*
 * Checks an address and hands it to the installed opener or, when there is none, to a spawned
 * launcher.
 */
#include "platform/web_page.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {
namespace {

constexpr size_t kMaxAddressLength = 2048;

// Built at first use, so an opener can be installed at any point of start-up.
WebPageOpener& Opener() {
  static WebPageOpener opener;
  return opener;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only `text` is lowered, so `prefix` has to be given in lower case.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The browser runs on its own; a thread of ours waits for the launcher so that it leaves
// no zombie behind.
bool StartBrowser(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // False covers a launcher that could not be started; one that starts and then fails goes
  // unnoticed, as its exit status is dropped.
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace

bool IsOpenableWebAddress(std::string_view url) {
  if (url.size() > kMaxAddressLength) return false;
  const size_t start = StartsWithNoCase(url, "http://")    ? 7
                       : StartsWithNoCase(url, "https://") ? 8
                                                           : 0;
  if (start == 0 || url.size() == start) return false;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte >= 0x7F) return false;
  }
  return true;
}

bool OpenWebPage(std::string_view url) {
  if (!IsOpenableWebAddress(url)) return false;
  // Works on a copy, so an opener that installs another one does not destroy itself while running.
  const WebPageOpener opener = Opener();
  if (opener) {
    opener(std::string(url));
    return true;
  }
  return StartBrowser(std::string(url));
}

WebPageOpener SetWebPageOpener(WebPageOpener opener) {
  return std::exchange(Opener(), std::move(opener));
}

}  // namespace platform
