#pragma once
// Every request and every server message that the protocol has, by major code and
// sub-code, as data. The registrations of the message families are checked against it, and
// it tells which parts of the protocol still have no builder or handler.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "net/DZ_Connect.h"

struct TManifestMajor {
  uint8_t major;
  // Sub-codes; kWholeMajor where one builder or handler serves every message of the major
  // (no sub-code, a sub-code that carries data, or a handler that takes the whole major).
  std::initializer_list<int> subs;
};

std::span<const TManifestMajor> RequestManifest();
std::span<const TManifestMajor> HandlerManifest();

// A message family: the majors whose requests and server messages one feature builds and
// handles, and whether it is built. Every code of a built family must be registered by the
// program's install list.
struct TManifestFamily {
  const char* name;
  bool built;
  // Majors of the family in both directions, where the protocol has them.
  std::initializer_list<uint8_t> majors;
  // A major that one family sends and another handles belongs to each in one direction.
  std::initializer_list<uint8_t> requestMajors = {};
  std::initializer_list<uint8_t> handlerMajors = {};
  // Single server messages of a major whose other codes belong to another family: they are
  // this family's, and the family of the major leaves them out.
  std::initializer_list<TRegistration> handlerCodes = {};
  // The same for single requests.
  std::initializer_list<TRegistration> requestCodes = {};
  // Codes of the family this program leaves out on purpose, each with its reason in the
  // README: the family counts as built without them.
  std::initializer_list<TRegistration> leftOutRequests = {};
  std::initializer_list<TRegistration> leftOutHandlers = {};
};

std::span<const TManifestFamily> ManifestFamilies();

struct TManifestReport {
  std::vector<TRegistration> missingBuilders;
  std::vector<TRegistration> missingHandlers;
  // Registered but not in the manifest: a family registered a code the protocol lacks.
  std::vector<TRegistration> unknownBuilders;
  std::vector<TRegistration> unknownHandlers;
};

// Compares what `connect` has registered with the manifest. A major whose family took
// the whole major counts as covered in all its sub-codes, and a major whose family took
// single sub-codes covers its whole-major entry.
TManifestReport CheckManifest(const TFConnect& connect);

std::string FormatRegistrations(const std::vector<TRegistration>& list);

// The codes of built families (and the built handlers of the others) that `connect` has
// not registered, one line each ("chat: handler 2/5"); empty when every built code is
// installed.
std::vector<std::string> MissingBuiltCodes(
    const TFConnect& connect, std::span<const TManifestFamily> families = ManifestFamilies());

// The families not marked built whose every code `connect` has registered: their mark is
// stale, and a test keeps the manifest's count of what is built honest with it.
std::vector<std::string> InstalledFamiliesNotMarkedBuilt(
    const TFConnect& connect, std::span<const TManifestFamily> families = ManifestFamilies());
