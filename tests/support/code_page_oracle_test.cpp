// Holds the code tables against glibc's iconv CP950 and CP936, an independent
// reading of both code pages. Only the positions the tables deliberately choose
// may differ from it.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "support/BIG5AndGB.h"
#include "support/utf8_bridge.h"

namespace code_page_oracle_test {

namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(handle_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> operator()(const std::string& in) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* in_ptr = const_cast<char*>(in.data());
    char* out_ptr = out;
    std::size_t in_left = in.size(), out_left = sizeof out;
    if (iconv(handle_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
        in_left != 0)
      return std::nullopt;
    return std::string(out, out_ptr);
  }

 private:
  iconv_t handle_;
};

std::uint16_t Code(const std::string& two_bytes) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(two_bytes[0]) << 8 |
                                    static_cast<unsigned char>(two_bytes[1]));
}

// The character a code stands for in a code page, as UTF-32, or nothing.
std::optional<std::string> Decode(Iconv& decoder, std::uint16_t code) {
  auto utf32 = decoder(CodeToDbcsString(code));
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  return utf32;
}

// The double-byte code of a character in a code page, or nothing.
std::optional<std::uint16_t> Encode(Iconv& encoder, const std::string& utf32) {
  auto bytes = encoder(utf32);
  if (!bytes || bytes->size() != 2) return std::nullopt;
  return Code(*bytes);
}

bool InBig5UnassignedRange(std::uint16_t big5) {
  return big5 >= 0xC6A1 && big5 <= 0xC8FE;
}

bool IsGb2312(std::uint16_t gbk) {
  const int lead = gbk >> 8, trail = gbk & 0xFF;
  return ((lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xB0 && lead <= 0xF7)) && trail >= 0xA1;
}

bool IsGb2312Chinese(std::uint16_t gbk) {
  return IsGb2312(gbk) && (gbk >> 8) >= 0xB0;
}

class CodePageOracle : public testing::Test {
 protected:
  void SetUp() override {
    if (!from_big5_.ok() || !to_big5_.ok() || !from_gbk_.ok() || !to_gbk_.ok())
      GTEST_SKIP() << "iconv has no CP950/CP936";
  }

  Iconv from_big5_{"UTF-32LE", "CP950"}, to_big5_{"CP950", "UTF-32LE"};
  Iconv from_gbk_{"UTF-32LE", "CP936"}, to_gbk_{"CP936", "UTF-32LE"};
};

// glibc writes these characters with their first Big5 code; the game with the second.
const std::set<std::uint16_t> kSecondBig5Codes = {0xF9F9, 0xF9E9, 0xF9EA, 0xF9EB};

TEST_F(CodePageOracle, GbkToBig5FollowsTheCodePages) {
  int traditional_forms_of_shared_characters = 0;
  for (int index = 0; index < kGbkToBig5TableSize; ++index) {
    const std::uint16_t gbk = static_cast<std::uint16_t>(
        (0x81 + index / 190) << 8 | (index % 190 < 63 ? 0x40 + index % 190 : 0x41 + index % 190));
    ASSERT_EQ(GbkIndex(CodeToDbcsString(gbk)), index);
    const std::uint16_t entry = GbkToBig5Table()[index];
    const auto character = Decode(from_gbk_, gbk);
    if (!character) continue;  // private use: checked by position elsewhere
    const bool kana = (gbk >= 0xA4A1 && gbk <= 0xA4F3) || (gbk >= 0xA5A1 && gbk <= 0xA5F6);
    if (kana) continue;
    auto big5 = Encode(to_big5_, *character);
    if (big5 && InBig5UnassignedRange(*big5)) big5.reset();
    if (big5) {
      if (entry == *big5) continue;
      if (kSecondBig5Codes.count(entry) && Decode(from_big5_, entry) == character) continue;
      // A GB2312 character Big5 also has may take its traditional form; a GB2312
      // symbol may take a substitute. Both differ from the character itself.
      EXPECT_TRUE(IsGb2312(gbk) && entry != 0x2020 && Decode(from_big5_, entry) != character)
          << std::hex << gbk << " -> " << entry << ", code pages say " << *big5;
      traditional_forms_of_shared_characters += IsGb2312Chinese(gbk);
    } else if (IsGb2312Chinese(gbk)) {
      // Traditional form, a component form in the user-defined rows, or □ or
      // two spaces for no counterpart.
      EXPECT_NE(entry, 0) << std::hex << gbk;
    } else if (entry != 0x2020) {
      // A symbol Big5 lacks, written as one of similar shape.
      EXPECT_TRUE(Decode(from_big5_, entry).has_value()) << std::hex << gbk << " -> " << entry;
    }
  }
  EXPECT_GT(traditional_forms_of_shared_characters, 0);
}

TEST_F(CodePageOracle, GbkExtensionNeverTakesTraditionalForms) {
  for (int index = 0; index < kGbkToBig5TableSize; ++index) {
    const std::uint16_t gbk = static_cast<std::uint16_t>(
        (0x81 + index / 190) << 8 | (index % 190 < 63 ? 0x40 + index % 190 : 0x41 + index % 190));
    const auto character = Decode(from_gbk_, gbk);
    const bool symbol_row = (gbk >> 8) >= 0xA1 && (gbk >> 8) <= 0xA9;
    if (IsGb2312(gbk) || symbol_row || !character) continue;
    const auto big5 = Encode(to_big5_, *character);
    EXPECT_EQ(GbkToBig5Table()[index], big5.value_or(0x2020)) << std::hex << gbk;
  }
}

TEST_F(CodePageOracle, Big5ToGbkFollowsTheCodePages) {
  for (int index = 0; index < kBig5ToGbkTableSize; ++index) {
    const std::uint16_t big5 = static_cast<std::uint16_t>(
        (0xA1 + index / 157) << 8 | (index % 157 < 63 ? 0x40 + index % 157 : 0x62 + index % 157));
    ASSERT_EQ(Big5Index(CodeToDbcsString(big5)), index);
    const std::uint16_t entry = Big5ToGbkTable()[index];
    auto character = Decode(from_big5_, big5);
    if (InBig5UnassignedRange(big5)) {
      // Unassigned for the game, whatever glibc puts there; 0xC6E7 leads back to
      // the kana that GbkToBig5Table() sends there.
      EXPECT_EQ(entry, big5 == 0xC6E7 ? 0xA4A1 : 0x2020) << std::hex << big5;
      continue;
    }
    if (!character) {
      EXPECT_EQ(entry, 0x2020) << std::hex << big5;
      continue;
    }
    const auto gbk = Encode(to_gbk_, *character);
    if (gbk && entry == *gbk) continue;
    // A simplified form or symbol substitute: another character, of GB2312
    // (one exception: 瑒 -> 玚 of the GBK extension).
    if (entry == 0x2020) {
      EXPECT_FALSE(gbk.has_value()) << std::hex << big5;
    } else {
      EXPECT_TRUE(IsGb2312(entry) || (big5 == 0xDEB4 && entry == 0xAB60)) << std::hex << big5;
      EXPECT_NE(Decode(from_gbk_, entry), character) << std::hex << big5;
    }
  }
}

TEST_F(CodePageOracle, Big5ToUtf8ToBig5IsTheIdentity) {
  Iconv from_utf8{"UTF-32LE", "UTF-8"};
  int second_codes = 0;
  for (int index = 0; index <= Big5Index("\xF9\xFE"); ++index) {
    const std::uint16_t big5 = static_cast<std::uint16_t>(
        (0xA1 + index / 157) << 8 | (index % 157 < 63 ? 0x40 + index % 157 : 0x62 + index % 157));
    const auto character = Decode(from_big5_, big5);
    if (!character || InBig5UnassignedRange(big5)) continue;
    const std::string big5_text = CodeToDbcsString(big5);
    const std::string utf8 = codepage::Big5ToUtf8(big5_text);
    EXPECT_EQ(from_utf8(utf8), character) << std::hex << big5;
    const std::string back = codepage::Utf8ToBig5(utf8);
    // A character with two codes comes back with the one the game writes.
    if (back != big5_text) {
      EXPECT_EQ(Decode(from_big5_, Code(back)), character) << std::hex << big5;
      ++second_codes;
    }
  }
  EXPECT_EQ(second_codes, 10);  // ═ ╞ ╪ ╡ ╭ ╮ ╰ ╯ 十 卅
}

}  // namespace

}  // namespace code_page_oracle_test
