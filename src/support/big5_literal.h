// "同意"_b5: a UTF-8 literal turned into its exact Big5 (code page 950) bytes at
// compile time. A character without a Big5 code is a compile error. See
// code_page_literal.h for the result type (codepage::CodePageText<N>, a
// static constant that converts to std::string_view and std::string).
//
// The table behind it is large; include this header only where literals are
// written, not from widely included headers.
#pragma once

#include "support/code_page_literal.h"
#include "support/cp950_literal.h"

#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename Char, Char... characters>
constexpr const auto& operator""_b5() {
  return codepage::EncodedLiteral<codepage::data::kCp950Literal, Char, characters...>();
}
#ifdef __clang__
#pragma clang diagnostic pop
#endif
