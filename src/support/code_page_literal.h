// Compile-time conversion of UTF-8 string literals into double-byte code page
// text. Used through big5_literal.h ("同意"_b5) and gbk_literal.h ("同意"_gbk).
//
// The result of such a literal is a reference to a constant of static storage
// duration, of type codepage::CodePageText<N>: N bytes of code page text followed
// by a terminating zero. It converts implicitly to std::string_view (usable in
// constexpr tables: `constexpr std::string_view kYes = "同意"_b5;`) and to
// std::string, compares with anything that converts to std::string_view, and
// joins with std::string through +. ASCII characters stay single bytes; every
// other character becomes its two-byte code. A character without a code, or a
// literal that is not well-formed UTF-8, does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace codepage {

// The bytes of a string literal as a structural type, so that each distinct
// literal can name its own constant.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  static constexpr std::size_t size() { return N - 1; }
};

template <std::size_t N>
struct CodePageText {
  char bytes[N + 1]{};

  static constexpr std::size_t size() { return N; }
  constexpr const char* data() const { return bytes; }
  constexpr const char* c_str() const { return bytes; }
  constexpr std::string_view view() const { return {bytes, N}; }
  std::string str() const { return std::string(bytes, N); }

  constexpr operator std::string_view() const { return view(); }
  operator std::string() const { return str(); }

  friend constexpr bool operator==(const CodePageText& text, std::string_view other) {
    return text.view() == other;
  }
  friend std::string operator+(const CodePageText& text, std::string_view other) {
    return text.str().append(other);
  }
  friend std::string operator+(std::string_view other, const CodePageText& text) {
    return std::string(other).append(text.view());
  }
};

// Called only where a literal cannot be converted; being not constexpr, it
// turns that into a compile error that names the reason.
void literal_is_not_well_formed_utf8();
void character_has_no_code_in_this_code_page();

struct DecodedCharacter {
  char32_t code_point;
  std::size_t length;  // 0: the bytes are not well-formed UTF-8
};

// The character at the start of size (> 0) bytes of UTF-8.
constexpr DecodedCharacter DecodeUtf8(const char* bytes, std::size_t size) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return {first, 1};
  const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
  if (length == 0 || first > 0xF4 || length > size) return {0, 0};
  char32_t code_point = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    code_point = code_point << 6 | (byte(i) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < kSmallest[length] || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return {0, 0};
  return {code_point, length};
}

// Binary search of a table of (code point << 16) | code sorted by code point;
// 0 when the character has no code.
template <std::size_t M>
constexpr std::uint16_t FindCode(const std::uint32_t (&table)[M], char32_t code_point) {
  // A plain loop: constant evaluation of it is markedly cheaper than of std::lower_bound.
  std::size_t low = 0, high = M;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const char32_t found = table[middle] >> 16;
    if (found == code_point) return static_cast<std::uint16_t>(table[middle]);
    if (found < code_point)
      low = middle + 1;
    else
      high = middle;
  }
  return 0;
}

// The same search in a string of four-byte records (code point, then code, each high byte
// first; the string's closing zero follows the last record), the form the literals read:
// the compiler reads such a string far faster than an array of numbers. Its code points
// fit in 16 bits, so a character beyond them has no code.
template <std::size_t M>
constexpr std::uint16_t FindCode(const char (&table)[M], char32_t code_point) {
  if (code_point > 0xFFFF) return 0;
  const auto pair = [&](std::size_t at) -> std::uint32_t {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(table[at])) << 8 |
           static_cast<unsigned char>(table[at + 1]);
  };
  std::size_t low = 0, high = (M - 1) / 4;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const char32_t found = pair(middle * 4);
    if (found == code_point) return static_cast<std::uint16_t>(pair(middle * 4 + 2));
    if (found < code_point)
      low = middle + 1;
    else
      high = middle;
  }
  return 0;
}

// Every character other than ASCII takes two bytes; whether it has a code at
// all is checked once, by Encode.
template <Utf8Literal text>
consteval std::size_t EncodedSize() {
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size();) {
    const DecodedCharacter c = DecodeUtf8(text.bytes + i, text.size() - i);
    if (c.length == 0) literal_is_not_well_formed_utf8();
    size += c.code_point < 0x80 ? 1 : 2;
    i += c.length;
  }
  return size;
}

template <const auto& table, Utf8Literal text>
consteval auto Encode() {
  CodePageText<EncodedSize<text>()> result;
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size();) {
    const DecodedCharacter c = DecodeUtf8(text.bytes + i, text.size() - i);
    if (c.code_point < 0x80) {
      result.bytes[out++] = static_cast<char>(c.code_point);
    } else {
      const std::uint16_t code = FindCode(table, c.code_point);
      if (code == 0) character_has_no_code_in_this_code_page();
      result.bytes[out++] = static_cast<char>(code >> 8);
      result.bytes[out++] = static_cast<char>(code & 0xFF);
    }
    i += c.length;
  }
  return result;
}

// One constant per distinct literal, so that every use refers to static storage.
template <const auto& table, Utf8Literal text>
inline constexpr auto kEncoded = Encode<table, text>();

// The body of a literal operator: the characters of the literal arrive as a
// template argument pack. The operators take that form (a GNU extension that
// GCC and Clang both accept) rather than the standard single class-type
// parameter because Clang 14 crashes whenever it prints an expression that
// calls a literal operator of the standard form, which it does for the notes
// of any failed constant evaluation, even a silent one such as trying
// `const std::string text = std::string("同意"_b5) + "A";` as a constant.
template <const auto& table, typename Char, Char... characters>
constexpr const auto& EncodedLiteral() {
  static_assert(std::is_same_v<Char, char>, "write the literal as plain UTF-8 text");
  return kEncoded<table,
                  Utf8Literal<sizeof...(characters) + 1>({static_cast<char>(characters)..., '\0'})>;
}

}  // namespace codepage
