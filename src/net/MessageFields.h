#pragma once
// The field sets that many server messages share, for Decoded (net/DZ_Connect.h): a message
// that is only its codes, one byte, and one long.
#include <cstdint>

#include "net/DZ_BasicConnect.h"

struct TNoFields {
  void Read(TMessageView&) {}
};

struct TByteField {
  uint8_t Value = 0;
  void Read(TMessageView& m) { Value = m.ReadByte(); }
};

struct TLongField {
  int32_t Value = 0;
  void Read(TMessageView& m) { Value = m.ReadLong(); }
};
