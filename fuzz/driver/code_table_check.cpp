/*
 * Compares each claimed code table with the handlers its families really install. Claims are
 * collected before main runs; for each one the families are installed, their registrations listed,
 * and every registration looked up in the table. Gaps go to stderr and turn the result false,
 * while the totals are printed only when nothing is missing.
 */
#include "code_table_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "code_table.h"
#include "net/DZ_Connect.h"

namespace {

std::string Code(uint8_t major, int sub) {
  return std::to_string(major) + "/" + (sub == kWholeMajor ? "*" : std::to_string(sub));
}

// A code listed in leftOut counts as absent from the table, matched by exact text such as
// "bank_messages:30/1".
bool InTable(const TCodeTableEntry& claim, const std::string& target,
             const std::vector<std::string>& leftOut, const TRegistration& handler) {
  return std::any_of(claim.codes.begin(), claim.codes.end(), [&](const TFuzzCode& code) {
    if (code.major != handler.major) return false;
    const std::string name = target + ":" + Code(code.major, code.sub);
    if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) return false;
    // A whole-major handler takes the sub-code byte as data: any code of its major reaches it.
    return handler.sub == kWholeMajor || handler.sub == code.sub;
  });
}

}  // namespace

bool CheckCodeTables(const std::vector<std::string>& leftOut) {
  const std::vector<TCodeTableEntry>& claims = CodeTableClaims();
  // No claim at all would pass without checking anything.
  if (claims.empty()) {
    std::fprintf(stderr, "no target claims a code table\n");
    return false;
  }
  // A failure only clears this flag and the loops go on, so one run reports every gap.
  bool whole = true;
  size_t checked = 0;
  for (const TCodeTableEntry& claim : claims) {
    const std::string target = std::filesystem::path(claim.source).stem().string();
    if (claim.families.empty()) {
      std::fprintf(stderr, "%s: its code table names no family\n", target.c_str());
      whole = false;
    }
    for (const TFuzzFamily& family : claim.families) {
      // A new connection per family keeps the list to that family's own handlers.
      TFConnect connect;
      family.install(connect);
      const std::vector<TRegistration> handlers = connect.RegisteredHandlers();
      // With no handlers the loop below would not run, and the family would pass unchecked.
      if (handlers.empty()) {
        std::fprintf(stderr, "%s: %s installs no handler\n", target.c_str(), family.name);
        whole = false;
      }
      for (const TRegistration& handler : handlers) {
        ++checked;
        if (InTable(claim, target, leftOut, handler)) continue;
        std::fprintf(stderr, "%s: its code table misses %s of %s\n", target.c_str(),
                     Code(handler.major, handler.sub).c_str(), family.name);
        whole = false;
      }
    }
  }
  if (whole)
    std::printf("code tables: %zu targets reach all %zu handlers of the families they name\n",
                claims.size(), checked);
  return whole;
}
