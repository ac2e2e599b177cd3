/*
 * Builds web addresses from environment settings and opens them in the browser. WebSiteSetting
 * names the variable, WebSiteAddress reads and checks it on every call, and OpenWebSite passes on
 * only a non-empty address. A refused setting therefore ends in a log line and false.
 */
#include "shell/DZ_WebSites.h"

#include <cctype>
#include <cstdlib>

#include "platform/web_page.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace {

// Letters, digits, dots and hyphens, then an optional port of digits.
bool IsPlainHost(std::string_view host) {
  const size_t colon = host.find(':');
  // Without a colon the count is npos, and substr takes the whole host.
  const std::string_view name = host.substr(0, colon);
  if (name.empty() || name.size() > 253) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // A slash, an '@' or a blank fails here, so the setting cannot bring in a path or a user name.
    // The cast matters because std::isalnum is undefined for negative char values.
    if (!std::isalnum(byte) && c != '.' && c != '-') return false;
  }
  if (colon == std::string_view::npos) return true;
  const std::string_view port = host.substr(colon + 1);
  // "host:" with nothing after the colon is refused, not read as having no port.
  if (port.empty() || port.size() > 5) return false;
  for (const char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

const char* WebSiteSetting(TWebSite site) {
  switch (site) {
    case TWebSite::kNotice:
      return "CLIENT_NOTICE_HOST";
    case TWebSite::kNoticeSimplified:
      return "CLIENT_NOTICE_HOST_SC";
    case TWebSite::kService:
      return "CLIENT_SERVICE_HOST";
    case TWebSite::kAuction:
      return "CLIENT_AUCTION_HOST";
    case TWebSite::kOfficial:
      return "CLIENT_OFFICIAL_HOST";
    case TWebSite::kVote:
      return "CLIENT_VOTE_HOST";
    case TWebSite::kTopUp:
      return "CLIENT_TOPUP_HOST";
  }
  return "";
}

std::string WebSiteAddress(TWebSite site, std::string_view path) {
  const char* setting = WebSiteSetting(site);
  const char* value = std::getenv(setting);
  std::string_view host = value ? value : "";
  std::string scheme = "http://";
  for (const std::string_view prefix : {"http://", "https://"}) {
    if (host.substr(0, prefix.size()) == prefix) {
      scheme = std::string(prefix);
      host.remove_prefix(prefix.size());
    }
  }
  if (!host.empty() && host.back() == '/') host.remove_suffix(1);
  if (host.empty()) {
    WriteErrorLog(std::string(setting) + " is not set: the page is not opened");
    return {};
  }
  if (!IsPlainHost(host)) {
    WriteErrorLog(std::string(setting) + " is no host name: the page is not opened");
    return {};
  }
  return scheme + std::string(host) + std::string(path);
}

bool OpenWebSite(TWebSite site, std::string_view path) {
  const std::string address = WebSiteAddress(site, path);
  return !address.empty() && platform::OpenWebPage(address);
}
