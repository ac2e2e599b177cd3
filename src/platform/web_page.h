#pragma once
// Opening a web page in the desktop's own browser. Only http and https addresses are
// opened, and the browser is started without a shell (`xdg-open` with the address as its
// one argument), so no address can run anything else. Tests install an opener that records
// the addresses instead.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// True for an http or https address (scheme in any case) of printable ASCII without
// blanks, at most 2,048 bytes long.
bool IsOpenableWebAddress(std::string_view url);

// Receives an address that passed the check.
using WebPageOpener = std::function<void(const std::string& url)>;

// Opens `url`; false when it is refused (not openable) or the browser could not be started.
bool OpenWebPage(std::string_view url);
// Installs who opens the pages; returns the one before. Empty: `xdg-open`.
WebPageOpener SetWebPageOpener(WebPageOpener opener);

}  // namespace platform
