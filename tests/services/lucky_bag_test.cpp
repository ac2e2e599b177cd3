// The lucky-bag contents cache: Data\Lbd.dat read and written whole, the 91/1 request paced
// at a second, and 91/2's confirmation and contents.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "items/ReadLuckyBag.h"
#include "services/services_fixture.h"
#include "shell/DZ_Ctrl.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace lucky_bag_test {

namespace {

using namespace services_fixture;

constexpr uint16_t kBag = 34300;
constexpr uint16_t kOtherBag = 34301;
constexpr uint16_t kPlainItem = 34302;

CJ_rLuckyBagData Bag(uint16_t id, uint8_t version, std::vector<CJ_rLuckyBagItem> items) {
  return CJ_rLuckyBagData{id, version, std::move(items)};
}

class LuckyBagTest : public ServicesTest {
 protected:
  LuckyBagTest() {
    std::vector<TItemRecord> records = Records();
    for (uint16_t id : {kBag, kOtherBag}) {
      TItemRecord bag = Record(id, "Bag" + std::to_string(id));
      bag.Category = kLuckyBagCategory;
      records.push_back(bag);
    }
    records.push_back(Record(kPlainItem, "Plain"));
    items.Load(datwriters::MakeItemDat(records));
  }
  // 91/2 as the server sends it, the fields after the sub-code in hex.
  void Reply(const std::string& hex) { Rev(kLuckyBagMajor, "02 " + hex); }
  std::string File() const { return folder.Read("Data/Lbd.dat"); }
  void WriteFile(const std::string& bytes) const { folder.Write("Data/Lbd.dat", bytes); }
  // The error log's lines of the cache, in whatever file the log writes.
  int ErrorLines() const {
    int count = 0;
    std::error_code ignored;
    for (const auto& file :
         std::filesystem::directory_iterator(folder.path() / "ErrorLog", ignored)) {
      std::istringstream lines(folder.Read("ErrorLog/" + file.path().filename().string()));
      for (std::string line; std::getline(lines, line);)
        if (line.find("TReadLuckyBag") != std::string::npos) ++count;
    }
    return count;
  }

  TReadLuckyBag cache;
  TErrorLog log;

 private:
  ScopedGlobal<TReadLuckyBag*> g0_{ReadLuckyBag, &cache};
  ScopedGlobal<TErrorLog*> g1_{ErrorLog, &log};
};

// The file's bytes: the count, the item counts, then the records.
TEST(LuckyBagFileTest, GoldenBytesAndRoundTrip) {
  const CJ_RDynLuckyBagData entries = {Bag(kBag, 2, {{1001, 5}, {1002, 1}}), Bag(0, 0, {}),
                                       Bag(kOtherBag, 7, {})};
  const std::string bytes = LuckyBagFileBytes(entries);
  EXPECT_EQ(ToHex(bytes), "02 00 02 00 FC 85 02 E9 03 05 EA 03 01 FD 85 07")
      << "the free entry is left out";
  const auto read = ReadLuckyBagBytes(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (CJ_RDynLuckyBagData{entries[0], entries[2]}));
  EXPECT_EQ(LuckyBagFileBytes({Bag(0, 3, {{1, 1}})}), "") << "no bag: no bytes at all";
}

// A cut file, one that runs on past its last record, one that holds a bag twice, and the
// largest counts.
TEST(LuckyBagFileTest, DamagedFilesAndTheLargestCounts) {
  // The last: bag 34300 held twice.
  for (const char* hex : {"", "01", "02 00 00", "01 00 01 FC 85 02 E9 03", "01 00 00 FC 85 02 00",
                          "02 00 01 00 FC 85 02 E9 03 05 FC 85 02"})
    EXPECT_FALSE(ReadLuckyBagBytes(HexBytes(hex))) << hex;
  const auto empty = ReadLuckyBagBytes(HexBytes("00 00"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  // A bag of 300 items keeps its first 255: its count is one byte.
  std::vector<CJ_rLuckyBagItem> many;
  for (int i = 0; i < 300; ++i) many.push_back({static_cast<uint16_t>(i + 1), 1});
  const auto read = ReadLuckyBagBytes(LuckyBagFileBytes({Bag(kBag, 1, many)}));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->at(0).Items.size(), 255u);
  EXPECT_EQ(read->at(0).Items.back().ItemId, 255);
  // A count of 65,535 bags that are not there.
  EXPECT_FALSE(ReadLuckyBagBytes(HexBytes("FF FF") + std::string(65535, '\0')));
}

TEST_F(LuckyBagTest, LoadReadsTheFileUnconfirmedAndADamagedOneStartsEmpty) {
  cache.Load();
  EXPECT_TRUE(cache.CopyEntries().empty()) << "no file: an empty cache";
  WriteFile(LuckyBagFileBytes({Bag(kBag, 2, {{1001, 5}})}));
  cache.Load();
  ASSERT_EQ(cache.FindBag(kBag), 0);
  EXPECT_FALSE(cache.Confirmed(0));
  EXPECT_EQ(cache.FindBag(kOtherBag), -1);
  WriteFile(LuckyBagFileBytes({Bag(kBag, 2, {{1001, 5}})}) + "X");
  cache.Load();
  EXPECT_TRUE(cache.CopyEntries().empty());
  EXPECT_EQ(cache.FindBag(kBag), -1);
  EXPECT_EQ(ErrorLines(), 1);
}

// 91/1 at most once a second; an item that is no lucky bag asks nothing.
TEST_F(LuckyBagTest, TwoAsksWithinASecondSendOneRequest) {
  WriteFile(LuckyBagFileBytes({Bag(kBag, 2, {{1001, 5}})}));
  cache.Load();
  EXPECT_FALSE(cache.EnsureContents(kBag));
  EXPECT_EQ(sent, (std::vector<std::string>{"5B 01 FC 85 02"}));
  EXPECT_EQ(cache.PendingBagId(), 0) << "cleared once sent";
  h.clock.Advance(999);
  EXPECT_FALSE(cache.EnsureContents(kBag));
  EXPECT_FALSE(cache.EnsureContents(kOtherBag));
  EXPECT_EQ(sent.size(), 1u);
  h.clock.Advance(1);
  EXPECT_FALSE(cache.EnsureContents(kOtherBag));
  EXPECT_EQ(sent.back(), "5B 01 FD 85 00") << "a bag without an entry asks at version 0";
  h.clock.Advance(5000);
  EXPECT_FALSE(cache.EnsureContents(kPlainItem));
  EXPECT_FALSE(cache.EnsureContents(0));
  EXPECT_EQ(sent.size(), 2u);
  // The reload drops the pacing: the next ask goes out at once.
  EXPECT_FALSE(cache.EnsureContents(kBag));
  EXPECT_EQ(sent.size(), 3u);
  cache.Reload();
  EXPECT_FALSE(cache.EnsureContents(kBag));
  EXPECT_EQ(sent.size(), 4u);
}

// The id alone confirms the cached entry and touches nothing else; after that the cache
// answers without asking.
TEST_F(LuckyBagTest, AnIdOnlyReplyConfirmsWithoutTouchingTheItems) {
  const std::string before = LuckyBagFileBytes({Bag(kBag, 2, {{1001, 5}})});
  WriteFile(before);
  cache.Load();
  Reply("FC 85");
  ASSERT_TRUE(cache.Confirmed(0));
  EXPECT_EQ(cache.CopyEntries().at(0), Bag(kBag, 2, {{1001, 5}}));
  EXPECT_EQ(File(), before);
  EXPECT_TRUE(cache.EnsureContents(kBag));
  EXPECT_TRUE(sent.empty());
  Reply("FD 85");
  EXPECT_EQ(cache.FindBag(kOtherBag), -1) << "a confirmation of a bag not held adds nothing";
  // The reload clears the confirmations.
  cache.Reload();
  EXPECT_FALSE(cache.EnsureContents(kBag));
}

// New contents empty the old entry and take the first free one from the start; a full table
// grows by four.
TEST_F(LuckyBagTest, NewContentsTakeTheFirstFreeEntryAndAFullTableGrowsByFour) {
  WriteFile(LuckyBagFileBytes({Bag(kBag, 1, {{1001, 5}}), Bag(kOtherBag, 1, {{1002, 1}})}));
  cache.Load();
  Reply("30 86 04 E9 03 09");  // bag 34352, a new one, with every entry taken
  ASSERT_EQ(cache.CopyEntries().size(), 6u);
  EXPECT_EQ(cache.FindBag(34352), 2);
  EXPECT_TRUE(cache.Confirmed(2));
  EXPECT_EQ(cache.CopyEntries()[2], Bag(34352, 4, {{1001, 9}}));
  // A new version of a bag empties its entry and takes the first free one, its own.
  Reply("FC 85 03 EA 03 02 EB 03 03 FF");  // a trailing byte that is no whole item
  EXPECT_EQ(cache.FindBag(kBag), 0);
  EXPECT_EQ(cache.CopyEntries()[0], Bag(kBag, 3, {{1002, 2}, {1003, 3}}));
  EXPECT_EQ(cache.CopyEntries().size(), 6u);
}

// An entry emptied by an update is not written; the free entries before it are taken first.
TEST_F(LuckyBagTest, EmptiedEntriesAreNotWritten) {
  WriteFile(HexBytes("03 00 01 00 01") + HexBytes("FC 85 01 E9 03 05") + HexBytes("00 00 00") +
            HexBytes("FD 85 01 EA 03 01"));
  cache.Load();
  ASSERT_EQ(cache.FindBag(kOtherBag), 2);
  Reply("FD 85 02 EC 03 01");
  EXPECT_EQ(cache.FindBag(kOtherBag), 1);
  EXPECT_EQ(cache.CopyEntries()[2], CJ_rLuckyBagData{});
  EXPECT_EQ(File(), LuckyBagFileBytes({Bag(kBag, 1, {{1001, 5}}), Bag(kOtherBag, 2, {{1004, 1}})}));
}

// The largest reply keeps 255 items; a cut reply, one without a whole item and one for bag
// 0 change nothing.
TEST_F(LuckyBagTest, TheLargestReplyAndRepliesThatChangeNothing) {
  std::string many = "FC 85 01";
  for (int i = 0; i < 300; ++i) many += " E9 03 01";
  Reply(many);
  ASSERT_EQ(cache.FindBag(kBag), 0);
  EXPECT_EQ(cache.CopyEntries()[0].Items.size(), 255u);
  const std::string file = File();
  EXPECT_EQ(file.size(), 2u + 1 + 3 + 255 * 3);
  for (const char* hex : {"", "FC", "FC 85 09", "FC 85 09 E9 03", "00 00 01 E9 03 01"}) {
    testing_support::DispatchHex(connect, kLuckyBagMajor, std::string("02 ") + hex);
    EXPECT_EQ(cache.CopyEntries().size(), 4u) << hex;
    EXPECT_EQ(cache.CopyEntries()[0].Items.size(), 255u) << hex;
    EXPECT_EQ(File(), file) << hex;
  }
}

// An all-empty cache writes an empty file.
TEST_F(LuckyBagTest, AnAllEmptyCacheWritesAnEmptyFile) {
  WriteFile(HexBytes("01 00 00 00 00 00"));  // one free entry
  cache.Load();
  ASSERT_EQ(cache.CopyEntries().size(), 1u);
  EXPECT_TRUE(cache.Save());
  EXPECT_TRUE(folder.Read("Data/Lbd.dat").empty());
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Data" / "Lbd.dat"));
}

// The work windows' reset reloads the cache from its file.
TEST_F(LuckyBagTest, TheWorkWindowsResetReloads) {
  ScopedGlobal<TFlowStepTables> steps{FlowSteps};
  FlowSteps.Clear();
  InstallReadLuckyBag();
  Reply("FC 85 01 E9 03 01");
  ASSERT_TRUE(cache.Confirmed(0));
  EXPECT_FALSE(cache.EnsureContents(kOtherBag));
  FlowSteps.CloseWorkForms.Run([](TWorkFormsStep) {});
  EXPECT_FALSE(cache.Confirmed(0));
  EXPECT_EQ(cache.FindBag(kBag), 0);
  EXPECT_FALSE(cache.EnsureContents(kOtherBag)) << "the pacing starts afresh";
  EXPECT_EQ(sent.size(), 2u);
}

}  // namespace

}  // namespace lucky_bag_test
