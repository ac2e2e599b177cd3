#pragma once
// The operator's web sites the client links to. Their hosts are settings (environment);
// a site whose host is not set, or is no plain host name, opens nothing and leaves one
// line in the error log. Pages open in the desktop's browser (platform/web_page.h).
#include <string>
#include <string_view>

enum class TWebSite {
  kNotice,            // the announcement site: its slide page and the game introduction
  kNoticeSimplified,  // the Simplified edition's login announcement
  kService,           // the account service site, where accounts are applied for
  kAuction,           // the auction site
  kOfficial,          // the operator's official site (the options window's button)
  kVote,              // the operator's voting page (the server's 23/145)
  kTopUp,             // the payment service's top-up page (the server's 104/2)
};

// The setting that holds a site's host: "host", "host:port", or either after "http://" or
// "https://" (plain http when no scheme is given).
const char* WebSiteSetting(TWebSite site);
// The address of `path` (starting with '/') on the site; empty when the host is not set or
// not valid, which is logged once per call.
std::string WebSiteAddress(TWebSite site, std::string_view path);
// Opens `path` of the site in the browser; false when nothing was opened.
bool OpenWebSite(TWebSite site, std::string_view path);
