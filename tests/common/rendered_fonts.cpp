/*
 * Reads a pair of font files from the build's font folder and decodes them into one TFontFiles,
 * reporting each failed step to the running test.
 */
#include "common/rendered_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace testing_support {

std::filesystem::path RenderedFontFolder() {
  return CLIENT_FONT_DIR;
}

TFontFiles RenderedFontFiles(uint16_t Variant) {
  const std::filesystem::path folder = RenderedFontFolder();
  // Any variant other than kFontTraditional takes the .jpc pair.
  const bool traditional = Variant == kFontTraditional;
  std::string normal, large, error;
  // EXPECT lets the function go on to its return value; ASSERT would need a void function.
  EXPECT_TRUE(
      platform::ReadWholeFile(folder / (traditional ? "tatpc1.twn" : "tatpc1.jpc"), normal, &error))
      << error;
  EXPECT_TRUE(
      platform::ReadWholeFile(folder / (traditional ? "tatpc2.twn" : "tatpc2.jpc"), large, &error))
      << error;
  TFontFiles files;
  EXPECT_TRUE(DecodeFontFiles(std::move(normal), std::move(large), font_format::kDefaultXorKey,
                              files, &error))
      << error;
  return files;
}

}  // namespace testing_support
