// "同意"_gbk: a UTF-8 literal turned into its exact GBK (code page 936) bytes at
// compile time, for the texts of the Simplified-Chinese variant. A character
// without a double-byte GBK code is a compile error. See code_page_literal.h
// for the result type.
#pragma once

#include "support/code_page_literal.h"
#include "support/cp936_literal.h"

#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename Char, Char... characters>
constexpr const auto& operator""_gbk() {
  return codepage::EncodedLiteral<codepage::data::kCp936Literal, Char, characters...>();
}
#ifdef __clang__
#pragma clang diagnostic pop
#endif
