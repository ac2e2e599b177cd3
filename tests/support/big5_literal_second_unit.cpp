// A second translation unit that writes a literal the literal tests also write: both
// must name the same object.
#include "support/big5_literal.h"

const void* AgreeOfTheSecondUnit() {
  return &"同意"_b5;
}
