// The emblem editor's samples: the template folder's whole emblems in name order with the
// organisation's own first, files of another size skipped, at most 25, and the editor's own
// sample written whole (its folder made when missing, a failed write logged and harmless).
#include <gtest/gtest.h>

#include <string>

#include "common/data_table_fixture.h"
#include "guild/EmblemSamples.h"
#include "support/big5_literal.h"

namespace {

using testing_support::DataTableTest;

TEnsign Filled(uint8_t byte) {
  TEnsign e;
  e.fill(byte);
  return e;
}

std::string Bytes(const TEnsign& e) {
  return std::string(reinterpret_cast<const char*>(e.data()), e.size());
}

class EmblemSamplesTest : public DataTableTest {
 protected:
  std::filesystem::path User() const { return folder_.path() / "user"; }
  void Put(const std::string& name, const std::string& bytes) {
    folder_.Write("user/" + name, bytes);
  }
};

TEST_F(EmblemSamplesTest, OwnEmblemFirstThenWholeFilesByNameWithSample255Last) {
  Put("sample255.ens", Bytes(Filled(0x11)));
  Put("b.ens", Bytes(Filled(0x22)));
  Put("a.ens", Bytes(Filled(0x33)));
  Put("short.ens", std::string(287, '\0'));
  Put("long.ens", std::string(289, '\0'));
  Put("note.txt", Bytes(Filled(0x44)));
  const TEnsign own = Filled(0x55);
  const auto samples = LoadEmblemSamples(User(), &own);
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_EQ(samples[0].Name, "本組織徽"_b5);
  EXPECT_EQ(samples[0].Ensign, own);
  EXPECT_EQ(samples[1].Name, "a");
  EXPECT_EQ(samples[1].Ensign, Filled(0x33));
  EXPECT_EQ(samples[2].Name, "b");
  EXPECT_EQ(samples[3].Name, "sample255");
  EXPECT_EQ(Logged(), "");
}

TEST_F(EmblemSamplesTest, NoFolderNoSamplesAndAtMostTwentyFive) {
  EXPECT_TRUE(LoadEmblemSamples(User(), nullptr).empty());
  for (int k = 0; k < 30; ++k) Put("s" + std::to_string(100 + k) + ".ens", Bytes(Filled(1)));
  EXPECT_EQ(LoadEmblemSamples(User(), nullptr).size(), kMostEmblemSamples);
}

TEST_F(EmblemSamplesTest, SaveMakesTheFolderAndASecondSaveReplacesTheFirst) {
  ASSERT_TRUE(SaveEmblemSample(User(), Filled(0x12)));
  ASSERT_TRUE(SaveEmblemSample(User(), Filled(0x34)));
  EXPECT_EQ(folder_.Read("user/MySample.ens"), Bytes(Filled(0x34)));
  const auto samples = LoadEmblemSamples(User(), nullptr);
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].Name, "MySample");
}

TEST_F(EmblemSamplesTest, AFailedSaveLogsOneLineAndChangesNothing) {
  // A file where the folder should be: the folder cannot be made.
  folder_.Write("user", "not a folder");
  EXPECT_FALSE(SaveEmblemSample(User(), Filled(0x12)));
  EXPECT_EQ(folder_.Read("user"), "not a folder");
  const std::string logged = Logged();
  EXPECT_NE(logged.find("SaveEmblemSample"), std::string::npos);
}

}  // namespace
