// The event archive Data\Eve.Emg: its directory, member lookup, the secondary table and the
// archives the manager refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "event_fixture.h"
#include "support/big5_literal.h"

namespace event_archive_test {

namespace {

using eventwriters::TEveMember;
using testing_support::EventTest;
using testing_support::NewScene;

// Builds Eve.Emg archives in memory, some of them damaged on purpose, and checks what a
// TEventManage makes of them. The manager reads the archive while it is constructed, so the file
// has to be in place first; complaints are then read from boxes_.texts. Later steps look up
// members and secondary records, or set a scene on MapPlayer and call LoadSceneEvents to see which
// events arrive. Member positions count from 1, and 0 means not found.
TEveMember Raw(uint16_t number, std::string bytes) {
  TEveMember member;
  member.Number = number;
  member.Bytes = std::move(bytes);
  return member;
}

class EventArchiveTest : public EventTest {};

TEST_F(EventArchiveTest, MemberNamesAreDecimalWithoutLeadingZeros) {
  MakeManager({Raw(12003, "a"), Raw(100, "bc")});
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(manage_->MemberNames(), (std::vector<std::string>{"12003", "100"}));
  EXPECT_EQ(manage_->FindMember("12003"), 1);
  EXPECT_EQ(manage_->FindMember("100"), 2);
  // The lookup compares names as text, so a leading zero makes it a different name although the
  // number is equal.
  EXPECT_EQ(manage_->FindMember("0100"), 0);
  // The data starts after a 12-byte header and two 10-byte directory entries, and the first member
  // takes one byte: 12 + 20 + 1 = 33.
  EXPECT_EQ(manage_->IndexEntry(2).Offset, 12u + 20 + 1);
  EXPECT_EQ(manage_->IndexEntry(2).Length, 2u);
}

TEST_F(EventArchiveTest, TheFirstOfTwoEqualNumbersWins) {
  MakeManager({Raw(7, "first"), Raw(7, "second")});
  EXPECT_EQ(manage_->FindMember("7"), 1);
  // A length of 5 is that of "first"; "second" would give 6.
  EXPECT_EQ(manage_->IndexEntry(1).Length, 5u);
}

TEST_F(EventArchiveTest, SecondaryTable) {
  MakeManager({Raw(1, "x")}, {{5, 1, "five one"}, {5, 2, "five two"}, {7, 1, "seven"}});
  const TEveExtra found = manage_->FindEveExtra(5, 2);
  EXPECT_EQ(found.Key, 5);
  EXPECT_EQ(found.SubKey, 2);
  EXPECT_EQ(found.Name, "five two");
  // Three records make a table of four, because the table holds one entry more than the records
  // read.
  EXPECT_EQ(manage_->EveExtraTable().size(), 4u);
  // A known key with an unknown sub-key, an unknown key and key zero all give a blank record, so
  // callers can test Key for 0.
  for (const auto& [key, sub] : std::vector<std::pair<uint16_t, uint8_t>>{{7, 2}, {6, 1}, {0, 0}}) {
    const TEveExtra none = manage_->FindEveExtra(key, sub);
    EXPECT_EQ(none.Key, 0) << key;
    EXPECT_EQ(none.Name, "") << key;
  }
}

TEST_F(EventArchiveTest, KeysInTwoRunsAndKeyZero) {
  // Records of one key are expected side by side. Key 4 is split by key 5 here, and only one of
  // its runs can be reached.
  MakeManager({Raw(1, "x")}, {{0, 1, "zero"}, {4, 1, "early"}, {5, 1, "five"}, {4, 2, "late"}});
  EXPECT_EQ(manage_->FindEveExtra(0, 1).Name, "");
  // The later run is indexed: the early record of key 4 is out of reach.
  EXPECT_EQ(manage_->FindEveExtra(4, 1).Name, "");
  EXPECT_EQ(manage_->FindEveExtra(4, 2).Name, "late");
}

TEST_F(EventArchiveTest, SecondaryRecordsPastTheEndAreLeftOut) {
  std::string archive =
      eventwriters::MakeEveArchive({Raw(1, "x")}, {{5, 1, "kept"}, {6, 1, "cut"}});
  // Ten bytes less leave the last record incomplete. The record before it is still read, which
  // gives a table of two with the extra entry.
  archive.resize(archive.size() - 10);
  std::istringstream stream(archive);
  WriteData("Eve.Emg", archive);
  TEventManage manage;
  EXPECT_EQ(manage.EveExtraTable().size(), 2u);
  EXPECT_EQ(manage.FindEveExtra(5, 1).Name, "kept");
  EXPECT_EQ(manage.FindEveExtra(6, 1).Name, "");
  // Read at a position past the file: an empty table.
  manage.LoadEveExtraTable(stream, archive.size() + 5);
  // Loading again replaces the earlier table, so only the extra entry is left.
  EXPECT_EQ(manage.EveExtraTable().size(), 1u);
}

TEST_F(EventArchiveTest, MissingArchive) {
  TEventManage manage;
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{"沒有Eve.Emg...請下載更新"_b5});
  EXPECT_TRUE(manage.MemberNames().empty());
  // A scene then simply has no events.
  boxes_.texts.clear();
  // The box was cleared first, so a message found now could only come from loading the scene.
  MapPlayer.SetScene(10001);
  manage.LoadSceneEvents();
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(manage.RoleCount, 0);
}

// A pipe in the archive's place holds no directory: the start-up goes on without events
// instead of waiting for a writer.
TEST_F(EventArchiveTest, APipeInTheArchivesPlace) {
  std::filesystem::create_directories(folder_.path() / "Data");
  // Opening a pipe to read normally blocks until a writer opens it, so a plain open would hang the
  // test here. The assertion keeps the test from passing on to a folder where the archive is
  // simply missing.
  ASSERT_EQ(::mkfifo((folder_.path() / "Data" / "Eve.Emg").c_str(), 0600), 0);
  TEventManage manage;
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{"Eve.Emg沒有足夠的資訊...請下載更新"_b5});
  EXPECT_TRUE(manage.MemberNames().empty());
  boxes_.texts.clear();
  MapPlayer.SetScene(10001);
  manage.LoadSceneEvents();
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(manage.RoleCount, 0);
}

TEST_F(EventArchiveTest, EmptyDirectory) {
  MakeManager({});
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{"Eve.Emg沒有足夠的資訊...請下載更新"_b5});
  boxes_.texts.clear();
  // Unlike with a missing archive, each scene load reports its own missing member here; two scenes
  // show that the message is not given just once.
  for (const uint16_t scene : {10001, 10002}) {
    MapPlayer.SetScene(scene);
    manage_->LoadSceneEvents();
  }
  EXPECT_EQ(boxes_.texts, (std::vector<std::string>{
                              "erg中找不到10001.eveIn <procedure TEventManage.LoadEventFile>"_b5,
                              "erg中找不到10002.eveIn <procedure TEventManage.LoadEventFile>"_b5}));
}

TEST_F(EventArchiveTest, MembersPastTheEndAreLeftOut) {
  TRE_Scene fallback = NewScene();
  testing_support::AddNpc(fallback, testing_support::kPlainNpc, 1, 100, 100);
  TEveMember beyond = Raw(10001, eventwriters::MakeSceneFile(NewScene()));
  // One member starts past the end of the file, the other starts inside but claims more bytes than
  // follow. Both are dropped from the lookup without a message.
  beyond.Offset = 1000000;
  TEveMember tooLong = Raw(10002, eventwriters::MakeSceneFile(NewScene()));
  tooLong.Length = 60000;
  MakeManager({beyond, tooLong, Member(TEventManage::kFallbackFile, fallback)});
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(manage_->FindMember("10001"), 0);
  EXPECT_EQ(manage_->FindMember("10002"), 0);
  MapPlayer.SetScene(10001);
  manage_->LoadSceneEvents();
  // The number stays that of the scene asked for, although the events come from the fallback
  // member.
  EXPECT_EQ(manage_->FileNumber, 10001);
  EXPECT_EQ(manage_->RoleCount, 1);  // member 12003's NPC
}

TEST_F(EventArchiveTest, DirectoryCutByTheEndOfTheFile) {
  TEveMember inside = Raw(1, "");
  // The file is cut to 26 bytes, so the member is pointed at bytes 0 to 3, which still exist.
  // Placed after the two-entry directory it would start at 32 and be dropped for that reason
  // instead.
  inside.Offset = 0;
  inside.Length = 4;
  std::string archive = eventwriters::MakeEveArchive({inside, Raw(2, "")});
  archive.resize(12 + 10 + 4);  // the second entry is cut
  WriteData("Eve.Emg", archive);
  TEventManage manage;
  EXPECT_EQ(manage.MemberNames(), std::vector<std::string>{"1"});
}

TEST_F(EventArchiveTest, ReadFromTheProgramFolder) {
  MakeManager({Raw(5, "x")});
  const std::filesystem::path elsewhere = folder_.path() / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  const std::filesystem::path working = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is changed only around the
  // construction and put back before the check.
  std::filesystem::current_path(elsewhere);
  TEventManage manage;
  std::filesystem::current_path(working);
  EXPECT_EQ(manage.FindMember("5"), 1);
}

}  // namespace

}  // namespace event_archive_test
