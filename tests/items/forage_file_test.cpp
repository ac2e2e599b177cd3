// The forage window's remembered items: User\<id>Forage, four records of a length and the
// XOR-ed decimal text of an item id.
#include <gtest/gtest.h>

#include <string>

#include "common/temp_folder.h"
#include "items/ForageFile.h"

namespace forage_file_test {

namespace {

using testing_support::HexBytes;
using testing_support::TempFolder;
using testing_support::ToHex;

// "0" is 0x30 ^ 0x5C = 0x6C; "5" 0x69; "1" 0x6D; "x" 0x24.
TEST(ForageFileTest, FourRecordsOfXoredDecimalText) {
  EXPECT_EQ(ForageFileName(12345), "User\\12345Forage");
  const std::string bytes = ForageFileBytes({0, 500, 0, 1});
  EXPECT_EQ(ToHex(bytes), "01 6C 03 69 6C 6C 01 6C 01 6D") << "empty cells as \"0\"";
  const TForageFileRead read = ReadForageBytes(bytes);
  EXPECT_EQ(read.Records, 4);
  EXPECT_EQ(read.Items, (TForageItems{0, 500, 0, 1}));
}

// A damaged file keeps the records before the damage and reads nothing past its bytes.
TEST(ForageFileTest, ADamagedFileKeepsWhatCameBeforeTheDamage) {
  struct TCase {
    const char* hex;
    int records;
    TForageItems items;
  };
  const TCase cases[] = {
      {"", 0, {}},
      {"01 6C 03 69 6C", 1, {}},                             // the second record cut
      {"01 6C 03 69 6C 6C 03 6D 24 6D", 2, {0, 500, 0, 0}},  // "1x1" is no number
      {"01 6C 05 6D 6D 6D 6D 6D", 2, {0, 11111, 0, 0}},
      {"01 6C 05 6A 69 69 6F 6A", 1, {}},        // 65536 is past any item id
      {"01 6C 02 71 6D", 1, {}},                 // "-1"
      {"01 6C 00", 1, {}},                       // an empty text
      {"01 6C 01 6C 01 6C 01 6C 01 6D", 4, {}},  // a fifth record is not read
  };
  for (const TCase& c : cases) {
    const TForageFileRead read = ReadForageBytes(HexBytes(c.hex));
    EXPECT_EQ(read.Records, c.records) << c.hex;
    EXPECT_EQ(read.Items, c.items) << c.hex;
  }
}

TEST(ForageFileTest, ThePlayersFileIsWrittenWholeAndReadBack) {
  TempFolder folder{true};
  EXPECT_EQ(LoadForageFile(12345).Records, 0) << "no file: nothing";
  ASSERT_TRUE(SaveForageFile(12345, {0, 34017, 0, 500}));
  EXPECT_EQ(folder.Read("User/12345Forage"), ForageFileBytes({0, 34017, 0, 500}));
  const TForageFileRead read = LoadForageFile(12345);
  EXPECT_EQ(read.Records, 4);
  EXPECT_EQ(read.Items, (TForageItems{0, 34017, 0, 500}));
  EXPECT_EQ(LoadForageFile(54321).Records, 0) << "another character's file";
}

}  // namespace

}  // namespace forage_file_test
