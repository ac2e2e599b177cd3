// The gift card cache Data\Gec.Dat: read and written in one layout, freed entries dropped, a
// damaged file keeping the lists before the fault, and the version and full lists that keep
// the cache current.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "datwriters/gec_writer.h"
#include "trade/GecFile.h"

namespace gift_card_file_test {

namespace {

using testing_support::HexBytes;
using testing_support::TempFolder;
using testing_support::ToHex;

constexpr uint16_t kCard = 30500;
constexpr uint16_t kOtherCard = 30501;
constexpr uint16_t kThirdCard = 30502;

GiftItemData Card(uint16_t id, uint8_t version, std::vector<TGiftItemEntry> entries) {
  return GiftItemData{id, version, std::move(entries)};
}

TEST(GiftCardFileTest, GoldenBytesAndRoundTripDroppingFreedEntries) {
  const std::vector<GiftItemData> lists = {Card(kCard, 2, {{30001, 1}, {30002, 20}}),
                                           Card(0, 0, {{0, 0}}), Card(kOtherCard, 7, {})};
  const std::string bytes = GecFileBytes(lists);
  EXPECT_EQ(ToHex(bytes), "02 00 24 77 02 02 31 75 01 32 75 14 25 77 07 00");
  const TGecRead read = ReadGecBytes(bytes);
  EXPECT_TRUE(read.Whole);
  EXPECT_EQ(read.Lists, (std::vector<GiftItemData>{lists[0], lists[2]}));
  // The tools' writer, written apart, makes the same bytes.
  EXPECT_EQ(datwriters::MakeGecFile({{kCard, 2, {{30001, 1}, {30002, 20}}}, {kOtherCard, 7, {}}}),
            bytes);
  EXPECT_EQ(ToHex(GecFileBytes({})), "00 00");
}

// A count past the bytes, a list cut inside its entries, a list cut inside its head: the
// lists before the fault stay, nothing is reserved for the count's promise.
TEST(GiftCardFileTest, DamagedFileKeepsTheListsBeforeTheFault) {
  const std::string two = datwriters::MakeGecFile({{kCard, 1, {{30001, 3}}}, {kOtherCard, 1, {}}});
  struct TCase {
    const char* name;
    std::string bytes;
    size_t kept;
  } cases[] = {
      {"whole", two, 2},
      {"count of 65535", HexBytes("FF FF") + two.substr(2), 2},
      {"second list's head cut", two.substr(0, two.size() - 2), 1},
      {"first list's entries cut", two.substr(0, 8), 0},
      {"count byte alone", two.substr(0, 1), 0},
  };
  for (const TCase& c : cases) {
    const TGecRead read = ReadGecBytes(c.bytes);
    EXPECT_EQ(read.Lists.size(), c.kept) << c.name;
    EXPECT_EQ(read.Whole, c.kept == 2 && std::string(c.name) == "whole") << c.name;
  }
}

TEST(GiftCardFileTest, LoadAndSaveThroughTheProgramFolder) {
  TempFolder folder(true);
  TGiftCardCache cache;
  cache.LoadGecFile();
  EXPECT_TRUE(cache.Lists().empty()) << "no file: an empty cache";

  folder.Write("Data/Gec.Dat", datwriters::MakeGecFile({{kCard, 1, {{30001, 3}}}}));
  cache.LoadGecFile();
  ASSERT_EQ(cache.Lists().size(), 1u);
  EXPECT_FALSE(cache.Confirmed(0));

  cache.OnFullLists({Card(kOtherCard, 4, {{30002, 1}})});
  ASSERT_TRUE(cache.SaveGecFile());
  EXPECT_EQ(folder.Read("Data/Gec.Dat"),
            datwriters::MakeGecFile({{kCard, 1, {{30001, 3}}}, {kOtherCard, 4, {{30002, 1}}}}));
  // Written through a temporary file and a rename: nothing else is left in the folder.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "Data")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

// A version list frees the cards it omits (in memory), asks for the new and changed ones in
// the received order; the file keeps the freed card until full lists rewrite it; a new card
// reuses the first freed entry.
TEST(GiftCardFileTest, VersionListThenFullLists) {
  TempFolder folder(true);
  folder.Write("Data/Gec.Dat",
               datwriters::MakeGecFile({{kCard, 1, {{30001, 3}}}, {kOtherCard, 2, {{30002, 1}}}}));
  TGiftCardCache cache;
  cache.LoadGecFile();
  const std::vector<uint16_t> fetch = cache.OnVersionList({{kThirdCard, 1}, {kOtherCard, 2}});
  EXPECT_EQ(fetch, (std::vector<uint16_t>{kThirdCard})) << "card 30501 is current";
  EXPECT_EQ(cache.Find(kCard), -1) << "omitted: freed";
  EXPECT_EQ(cache.Lists()[0].CardId, 0);
  EXPECT_EQ(cache.Lists()[0].Entries[0].ItemId, 0);
  EXPECT_EQ(ReadGecBytes(folder.Read("Data/Gec.Dat")).Lists.size(), 2u)
      << "the file keeps it until full lists come";

  cache.OnFullLists({Card(kThirdCard, 1, {{30003, 5}})});
  EXPECT_EQ(cache.Find(kThirdCard), 0) << "the freed entry is reused";
  EXPECT_TRUE(cache.Confirmed(0));
  EXPECT_FALSE(cache.Confirmed(1));
  ASSERT_TRUE(cache.SaveGecFile());
  TGiftCardCache again;
  again.LoadGecFile();
  EXPECT_EQ(again.Lists(), cache.Lists());

  cache.OnFullLists({Card(kOtherCard, 3, {{30004, 1}, {30005, 2}})});
  EXPECT_EQ(cache.Find(kOtherCard), 1) << "a known card keeps its entry";
  EXPECT_EQ(cache.Lists()[1].Version, 3);
  cache.OnFullLists({Card(kCard, 1, {})});
  EXPECT_EQ(cache.Find(kCard), 2) << "no free entry: appended";
  cache.ClearConfirmed();
  EXPECT_FALSE(cache.Confirmed(2));
}

}  // namespace

}  // namespace gift_card_file_test
