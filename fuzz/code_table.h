#pragma once
// A target that picks its messages from a table of codes names the message families whose
// every handler the table is meant to reach. `fuzz_replay --check-code-tables` installs each
// named family on a connection of its own and fails on a handler the table leaves out, so a
// code a family gains later (or one forgotten when the target was written) cannot go unfuzzed
// while the target's comment says it is covered. Codes the table takes singly from a family
// it does not name are not checked.
//
//   constexpr TFuzzCode kCodes[] = {{36, 1}, {36, 2}, ...};
//   const TCodeTableClaim kClaim(__FILE__, kCodes, {FUZZ_FAMILY(InstallBoardMessages)});
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class TFConnect;

struct TFuzzCode {
  uint8_t major;
  uint8_t sub;
};

struct TFuzzFamily {
  const char* name;
  void (*install)(TFConnect&);
};

// A family named by its install function; the name is what the check prints.
#define FUZZ_FAMILY(install) (TFuzzFamily{#install, &(install)})

struct TCodeTableEntry {
  const char* source;  // the target's file; the check prints its stem
  std::span<const TFuzzCode> codes;
  std::vector<TFuzzFamily> families;
};

// Every claim of the program, in the order the targets were initialised.
inline std::vector<TCodeTableEntry>& CodeTableClaims() {
  static std::vector<TCodeTableEntry> claims;
  return claims;
}

// Made beside a target's table, at namespace scope: records the claim before main runs.
struct TCodeTableClaim {
  TCodeTableClaim(const char* source, std::span<const TFuzzCode> codes,
                  std::initializer_list<TFuzzFamily> families) {
    CodeTableClaims().push_back({source, codes, families});
  }
};
