#include "platform/files.h"

#include <sys/resource.h>

#include <csignal>
#include <iterator>
#include <string_view>

#include <gtest/gtest.h>

#include "common/temp_folder.h"

namespace {

using platform::PathStatus;
using testing_support::TempFolder;

TEST(FilesTest, ResolvesWindowsPathsCaseInsensitively) {
  TempFolder folder(true);
  folder.Write("data/Item.Dat", "x");
  folder.Write("menu/Skins/white/a.bmp", "y");

  auto item = platform::ResolvePath("Data\\ITEM.dat");
  ASSERT_EQ(item.status, PathStatus::kFound);
  EXPECT_EQ(item.path, folder.path() / "data" / "Item.Dat");

  auto skin = platform::ResolvePath("MENU\\\\skins//WHITE\\");
  ASSERT_EQ(skin.status, PathStatus::kFound);
  EXPECT_EQ(skin.path, folder.path() / "menu" / "Skins" / "white");
}

TEST(FilesTest, MissingFileKeepsRealFolderNames) {
  TempFolder folder(true);
  folder.Write("User/keep.txt", "");
  auto missing = platform::ResolvePath("user\\New.ini");
  EXPECT_EQ(missing.status, PathStatus::kMissing);
  EXPECT_EQ(missing.path, folder.path() / "User" / "New.ini");
}

TEST(FilesTest, RefusesPathsThatLeaveTheProgramFolder) {
  TempFolder folder(true);
  folder.Write("data/Item.Dat", "x");
  using namespace std::string_view_literals;
  for (const std::string_view path :
       {"..\\x"sv, "data\\..\\..\\x"sv, "/etc/passwd"sv, "\\Windows"sv, "C:\\x"sv, "c:x"sv, ""sv,
        // The system ends a name at a zero byte: these would name the parent folder and
        // data/Item.Dat while looking like something else.
        "..\0"sv, "data\\Item.Dat\0.txt"sv}) {
    EXPECT_EQ(platform::ResolvePath(path).status, PathStatus::kRefused) << path;
  }
}

TEST(FilesTest, AtomicReplaceWritesWholeFile) {
  TempFolder folder;
  auto file = folder.path() / "settings.ini";
  ASSERT_TRUE(platform::ReplaceFileAtomically(file, "first"));
  ASSERT_TRUE(platform::ReplaceFileAtomically(file, "second"));
  EXPECT_EQ(folder.Read("settings.ini"), "second");
  std::string read;
  ASSERT_TRUE(platform::ReadWholeFile(file, read));
  EXPECT_EQ(read, "second");
}

TEST(FilesTest, FailedReplaceLeavesOldFileWhole) {
  TempFolder folder;
  auto file = folder.Write("keep.txt", "old");
  // A file size limit makes the write of the new content fail half-way, even for root.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool replaced = platform::ReplaceFileAtomically(file, "new and much longer", &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(replaced);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(folder.Read("keep.txt"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
}

TEST(FilesTest, ReadWholeFileReportsMissingFile) {
  TempFolder folder;
  std::string out, error;
  EXPECT_FALSE(platform::ReadWholeFile(folder.path() / "none", out, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(FilesTest, ReadWholeFileReportsReadErrors) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "folder");
  std::string out = "unchanged", error;
  EXPECT_FALSE(platform::ReadWholeFile(folder.path() / "folder", out, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  EXPECT_EQ(out, "unchanged");
}

}  // namespace
