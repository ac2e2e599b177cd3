/*
 * Runs path resolution and the whole-file, tail and append functions against real files, links,
 * locks and a pipe in temporary folders. Folders made with `true` are the ones in which the short
 * form of ResolvePath looks; the other tests pass full paths or a base folder. The resolution
 * tests compare both the status and the path, since the path must carry the spelling found on
 * disk. The writing tests also look at what else is in the folder, because a replace goes through
 * a temporary file beside its target. A file system that tells letter cases apart is needed.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iterator>
#include <string_view>

#include <gtest/gtest.h>

#include "common/temp_folder.h"

namespace files_test {

namespace {

namespace fs = std::filesystem;
using platform::PathAccess;
using platform::PathStatus;
using testing_support::TempFolder;

// Looks at the entry itself and does not follow a link, so a link would show its own permissions
// and not its target's.
fs::perms PermissionsOf(const fs::path& file) {
  return fs::symlink_status(file).permissions();
}

// Counts the direct entries only, without "." and ".."; the default-made iterator is the end of
// the range. Tests use it to show that no temporary file stays behind.
size_t EntriesIn(const fs::path& folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(FilesTest, ResolvesWindowsPathsCaseInsensitively) {
  TempFolder folder(true);
  folder.Write("data/Item.Dat", "x");
  folder.Write("menu/Skins/white/a.bmp", "y");

  auto item = platform::ResolvePath("Data\\ITEM.dat");
  ASSERT_EQ(item.status, PathStatus::kFound);
  EXPECT_EQ(item.path, folder.path() / "data" / "Item.Dat");

  // Both kinds of separator count, doubled ones act as one and a trailing one is dropped, so the
  // result is the plain folder path.
  auto skin = platform::ResolvePath("MENU\\\\skins//WHITE\\");
  ASSERT_EQ(skin.status, PathStatus::kFound);
  EXPECT_EQ(skin.path, folder.path() / "menu" / "Skins" / "white");
}

TEST(FilesTest, MissingFileKeepsRealFolderNames) {
  TempFolder folder(true);
  folder.Write("User/keep.txt", "");
  auto missing = platform::ResolvePath("user\\New.ini");
  EXPECT_EQ(missing.status, PathStatus::kMissing);
  // The folder that exists is given in its spelling on disk, "User" for "user", while the missing
  // last part keeps the caller's spelling, ready for the file to be made there.
  EXPECT_EQ(missing.path, folder.path() / "User" / "New.ini");
}

TEST(FilesTest, RefusesPathsThatLeaveTheProgramFolder) {
  TempFolder folder(true);
  folder.Write("data/Item.Dat", "x");
  using namespace std::string_view_literals;
  // The sv suffix carries the length, so the zero bytes and what follows them reach the function;
  // a plain C string would end at the first of them.
  for (const std::string_view path :
       {"..\\x"sv, "data\\..\\..\\x"sv, "/etc/passwd"sv, "\\Windows"sv, "C:\\x"sv, "c:x"sv, ""sv,
        // The system ends a name at a zero byte: these would name the parent folder and
        // data/Item.Dat while looking like something else.
        "..\0"sv, "data\\Item.Dat\0.txt"sv}) {
    EXPECT_EQ(platform::ResolvePath(path).status, PathStatus::kRefused) << path;
  }
}

TEST(FilesTest, LinksThatLeaveTheProgramFolderAreRefused) {
  TempFolder folder(true);
  TempFolder outside;
  outside.Write("secret.txt", "x");
  folder.Write("data/Item.Dat", "x");
  fs::create_directory_symlink(outside.path(), folder.path() / "ErrorLog");
  fs::create_symlink(outside.path() / "secret.txt", folder.path() / "data" / "linked.txt");
  // The target does not exist, yet the answer must be refused and not missing: a caller told
  // "missing" might create the file, and the system would then make it outside.
  fs::create_symlink(outside.path() / "none.txt", folder.path() / "data" / "dangling.txt");
  fs::create_directory_symlink("..", folder.path() / "up");
  // A link to itself has no end to resolve, so it is refused instead of being followed forever.
  fs::create_symlink("loop", folder.path() / "loop");
  // Links that stay inside serve reading, never writing.
  fs::create_directory_symlink("data", folder.path() / "Data2");
  fs::create_symlink("Item.Dat", folder.path() / "data" / "Alias.Dat");

  // Each path carries one expected status for reading and one for writing. "Data2\New.ini" shows
  // the difference: the link stays inside, so reading reports a missing file, but a write would
  // pass through the link and is refused.
  const struct {
    const char* path;
    PathStatus read, write;
  } cases[] = {
      {"ErrorLog", PathStatus::kRefused, PathStatus::kRefused},
      {"errorlog\\secret.txt", PathStatus::kRefused, PathStatus::kRefused},
      {"ErrorLog\\new.txt", PathStatus::kRefused, PathStatus::kRefused},
      {"Data\\linked.txt", PathStatus::kRefused, PathStatus::kRefused},
      {"Data\\DANGLING.txt", PathStatus::kRefused, PathStatus::kRefused},
      {"up\\x", PathStatus::kRefused, PathStatus::kRefused},
      {"loop", PathStatus::kRefused, PathStatus::kRefused},
      {"Data2\\Item.Dat", PathStatus::kFound, PathStatus::kRefused},
      {"data\\alias.dat", PathStatus::kFound, PathStatus::kRefused},
      {"Data2\\New.ini", PathStatus::kMissing, PathStatus::kRefused},
      {"data\\Item.Dat", PathStatus::kFound, PathStatus::kFound},
      {"data\\New.ini", PathStatus::kMissing, PathStatus::kMissing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ResolvePath(c.path).status, c.read) << c.path;
    EXPECT_EQ(platform::ResolvePath(c.path, PathAccess::kWrite).status, c.write) << c.path;
  }
}

// Only links below the program folder are checked, not one on the way to it. The result keeps the
// base as the caller gave it, through "game", and does not switch to the real folder.
TEST(FilesTest, ProgramFolderReachedThroughALinkStillWorks) {
  TempFolder real;
  real.Write("data/Item.Dat", "x");
  TempFolder holder;
  fs::create_directory_symlink(real.path(), holder.path() / "game");
  const auto item =
      platform::ResolvePath(holder.path() / "game", "DATA\\item.dat", PathAccess::kWrite);
  EXPECT_EQ(item.status, PathStatus::kFound);
  EXPECT_EQ(item.path, holder.path() / "game" / "data" / "Item.Dat");
}

TEST(FilesTest, AFolderWrittenWithATrailingSeparatorOrADotKeepsItsLinksChecked) {
  TempFolder folder;
  TempFolder outside;
  folder.Write("data/Item.Dat", "x");
  outside.Write("secret.txt", "x");
  fs::create_symlink(outside.path() / "secret.txt", folder.path() / "data" / "linked.txt");
  // Three spellings of one folder. Each must find the plain file and still refuse the link that
  // leads out, so neither the ending of the base nor a ".." within it may upset the comparison of
  // places.
  for (const fs::path& base :
       {folder.path() / "", folder.path() / ".", folder.path() / "data" / ".."}) {
    const auto item = platform::ResolvePath(base, "DATA\\item.dat", PathAccess::kRead);
    EXPECT_EQ(item.status, PathStatus::kFound) << base;
    EXPECT_EQ(platform::ResolvePath(base, "data\\linked.txt", PathAccess::kRead).status,
              PathStatus::kRefused)
        << base;
  }
}

TEST(FilesTest, DoubleByteNamesAreNeverSplitOrCaseFolded) {
  TempFolder folder(true);
  // 許 is B3 5C and 功 A5 5C: their second byte is '\'. A4 61 and A4 41 are two different
  // characters, not one in two letter cases.
  folder.Write("data/\xB3\x5C\xA5\x5C.dat", "x");
  folder.Write("\xB3\x5C/\xA4\x61.txt", "y");
  // A decoy: the name here is the lead byte B3 alone, which is what would be left if B3 5C were
  // split at its second byte. The last check below also reads it.
  folder.Write("\xB3/x.txt", "not this one");

  const auto name = platform::ResolvePath("Data\\\xB3\x5C\xA5\x5C.DAT");
  ASSERT_EQ(name.status, PathStatus::kFound);
  EXPECT_EQ(name.path, folder.path() / "data" / "\xB3\x5C\xA5\x5C.dat");

  const auto inFolder = platform::ResolvePath("\xB3\x5C\\\xA4\x61.TXT");
  ASSERT_EQ(inFolder.status, PathStatus::kFound);
  EXPECT_EQ(inFolder.path, folder.path() / "\xB3\x5C" / "\xA4\x61.txt");

  // A4 41 and A4 61 differ just as 'A' and 'a' do, so folding single bytes would wrongly find the
  // file written above.
  const auto otherCharacter = platform::ResolvePath("\xB3\x5C\\\xA4\x41.txt");
  EXPECT_EQ(otherCharacter.status, PathStatus::kMissing);
  EXPECT_EQ(otherCharacter.path, folder.path() / "\xB3\x5C" / "\xA4\x41.txt");

  // B3 5C and two dots make one name, not a climb; a '/' after a lead byte still separates.
  EXPECT_EQ(platform::ResolvePath("\xB3\x5C..").status, PathStatus::kMissing);
  // The climb would end in the program folder itself and is refused all the same.
  EXPECT_EQ(platform::ResolvePath("\xB3/..").status, PathStatus::kRefused);
  EXPECT_EQ(platform::ResolvePath("\xB3/X.TXT").path, folder.path() / "\xB3" / "x.txt");
}

// Three folders share one name but for the case. An exactly spelled part is tried first, then the
// variants in byte order, DATA, Data, data; a folder that lacks the rest of the path does not end
// the search.
TEST(FilesTest, FoldersDifferingInCaseAreAllSearched) {
  TempFolder folder(true);
  folder.Write("Data/Item.Dat", "exact");
  folder.Write("data/Item.Dat", "variant");
  folder.Write("data/Npc.Dat", "only here");
  folder.Write("DATA/sub/Map.dat", "deeper");

  const struct {
    const char* path;
    const char* file;
  } cases[] = {
      {"Data\\Item.Dat", "Data/Item.Dat"},  // the exact name wins
      {"data\\Item.Dat", "data/Item.Dat"},
      {"dAtA\\ITEM.DAT", "Data/Item.Dat"},  // DATA, first in name order, has none
      {"Data\\npc.dat", "data/Npc.Dat"},    // not in the exact folder: the others are searched
      {"Data\\Sub\\MAP.DAT", "DATA/sub/Map.dat"},
  };
  for (const auto& c : cases) {
    const auto resolved = platform::ResolvePath(c.path);
    ASSERT_EQ(resolved.status, PathStatus::kFound) << c.path;
    EXPECT_EQ(resolved.path, folder.path() / c.file) << c.path;
  }
  const auto missing = platform::ResolvePath("data\\New.ini");
  EXPECT_EQ(missing.status, PathStatus::kMissing);
  // With nothing found in any of the three, the path names the exactly spelled folder, so a new
  // file goes where the caller asked.
  EXPECT_EQ(missing.path, folder.path() / "data" / "New.ini");
}

TEST(FilesTest, AtomicReplaceWritesWholeFile) {
  TempFolder folder;
  auto file = folder.path() / "settings.ini";
  ASSERT_TRUE(platform::ReplaceFileAtomically(file, "first"));
  // The first call had no file to replace and made one; this one replaces it.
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
  // Passing the size limit raises SIGXFSZ, which would end the process by default. Ignored, it
  // lets the write fail with an error that the function can report.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again without
  // privileges. Of the 19 new bytes 4 fit.
  small.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  // The result is kept and checked after the limit and the handler are back, so the limit cannot
  // cut off what the test itself writes.
  const bool replaced = platform::ReplaceFileAtomically(file, "new and much longer", &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(replaced);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(folder.Read("keep.txt"), "old");
  EXPECT_EQ(EntriesIn(folder.path()), 1u);  // no temporary file left behind
}

TEST(FilesTest, AtomicReplaceKeepsThePermissions) {
  TempFolder folder;
  const fs::path secret = folder.Write("secret.ini", "old");
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(platform::ReplaceFileAtomically(secret, "new"));
  EXPECT_EQ(PermissionsOf(secret), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(folder.Read("secret.ini"), "new");

  // A new file gets the user's default permissions.
  const mode_t saved = ::umask(027);
  // The result is checked only after the mask is back, since a failing ASSERT returns at once and
  // would leave the mask set for later tests.
  const bool made = platform::ReplaceFileAtomically(folder.path() / "new.ini", "x");
  ::umask(saved);
  ASSERT_TRUE(made);
  // The usual 0666 for a new file less the mask 027 leaves 0640.
  EXPECT_EQ(PermissionsOf(folder.path() / "new.ini"),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(FilesTest, AtomicReplaceNeverWritesThroughALink) {
  TempFolder folder;
  TempFolder outside;
  const fs::path target = outside.Write("target.txt", "outside");
  const fs::path link = folder.path() / "settings.ini";
  fs::create_symlink(target, link);
  // The link itself gives way to a regular file, as a rename replaces the name and not what it
  // points to.
  ASSERT_TRUE(platform::ReplaceFileAtomically(link, "inside"));
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(folder.Read("settings.ini"), "inside");
  EXPECT_EQ(outside.Read("target.txt"), "outside");

  fs::remove(link);
  // The link now points to a file that does not exist; an append that followed it would create
  // that file outside.
  fs::create_symlink(outside.path() / "made.txt", link);
  EXPECT_FALSE(platform::AppendToFile(link, "line\r\n"));
  EXPECT_FALSE(fs::exists(outside.path() / "made.txt"));
}

// The tail of a file is written over and the file ends after it, longer or shorter; a
// missing file is not made and a link is not followed.
TEST(FilesTest, ATailReplaceWritesFromItsOffsetAndEndsTheFile) {
  TempFolder folder;
  TempFolder outside;
  const fs::path file = folder.Write("log.txt", "one\r\ntwo\r\n");
  // Offset 5 is just after "one\r\n", so that line stays and the 16 new bytes run past the old
  // end.
  ASSERT_TRUE(platform::ReplaceFileTail(file, 5, "three and more\r\n"));
  EXPECT_EQ(folder.Read("log.txt"), "one\r\nthree and more\r\n");
  // Three bytes now replace sixteen. Without cutting the file at 8 bytes the rest of the longer
  // line would remain.
  ASSERT_TRUE(platform::ReplaceFileTail(file, 5, "2\r\n"));
  EXPECT_EQ(folder.Read("log.txt"), "one\r\n2\r\n");

  std::string error;
  EXPECT_FALSE(platform::ReplaceFileTail(folder.path() / "missing.txt", 0, "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(folder.path() / "missing.txt"));
  const fs::path target = outside.Write("target.txt", "outside");
  const fs::path link = folder.path() / "link.txt";
  fs::create_symlink(target, link);
  EXPECT_FALSE(platform::ReplaceFileTail(link, 0, "inside"));
  EXPECT_EQ(outside.Read("target.txt"), "outside");
}

TEST(FilesTest, AtomicReplaceRemovesTemporariesLeftByADeadWriter) {
  TempFolder folder;
  folder.Write("settings.ini", "old");
  // A temporary name is the file's own name, ".tmp-" and six characters. This one fits and nobody
  // holds it, so it goes; the next three each break one condition: locked, another file's, too
  // short.
  folder.Write("settings.ini.tmp-a1B2c3", "left by a crash");
  folder.Write("settings.ini.tmp-ZZZZZZ", "still being written");
  folder.Write("other.ini.tmp-a1B2c3", "another file's");
  folder.Write("settings.ini.tmp-a1B2", "not a temporary name");
  // A live writer holds its temporary file locked until it renames it.
  const int live = ::open((folder.path() / "settings.ini.tmp-ZZZZZZ").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  // The lock belongs to this opening of the file, so an attempt through another descriptor is
  // turned down even within the same process.
  ASSERT_EQ(::flock(live, LOCK_EX), 0);

  ASSERT_TRUE(platform::ReplaceFileAtomically(folder.path() / "settings.ini", "new"));
  ::close(live);
  EXPECT_FALSE(fs::exists(folder.path() / "settings.ini.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(folder.path() / "settings.ini.tmp-ZZZZZZ"));
  EXPECT_TRUE(fs::exists(folder.path() / "other.ini.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(folder.path() / "settings.ini.tmp-a1B2"));
  // The file itself and the three that had to stay.
  EXPECT_EQ(EntriesIn(folder.path()), 4u);
  EXPECT_EQ(folder.Read("settings.ini"), "new");
}

// Two writers replacing one file at once: each one's clean-up of temporaries left behind
// must never take the other's file in the middle of its replace.
TEST(FilesTest, TwoWritersReplacingOneFileBothSucceedEveryTime) {
  TempFolder folder;
  const fs::path file = folder.path() / "settings.ini";
  // The two contents differ in length and in letter, so a mixture or a cut file would match
  // neither.
  const std::string mine(4096, 'a');
  const std::string theirs(8192, 'b');
  constexpr int kRounds = 300;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child leaves through _exit, so it neither runs on into the test framework nor destroys its
  // copy of the folder object, which could take the folder from under the parent.
  if (pid == 0) {
    bool ok = true;
    // The call stands before "&& ok", so the rounds go on after a failure and the parent keeps its
    // competitor.
    for (int i = 0; i < kRounds; ++i) ok = platform::ReplaceFileAtomically(file, theirs) && ok;
    ::_exit(ok ? 0 : 1);
  }
  int failed = 0;
  for (int i = 0; i < kRounds; ++i) {
    // Failures are counted and not asserted here; an early return would leave the child without
    // anyone waiting for it.
    if (!platform::ReplaceFileAtomically(file, mine)) ++failed;
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string now = folder.Read("settings.ini");
  // Which writer finishes last is open, so either content will do, as long as it is whole.
  EXPECT_TRUE(now == mine || now == theirs);
  EXPECT_EQ(EntriesIn(folder.path()), 1u) << "no temporary file is left";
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
  // A folder can be opened for reading but not read, so the error comes from the read and not from
  // the open.
  EXPECT_FALSE(platform::ReadWholeFile(folder.path() / "folder", out, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  EXPECT_EQ(out, "unchanged");
}

// A header reader gets the first bytes and the whole size; a shorter file comes whole.
TEST(FilesTest, ReadFileStartReadsTheFirstBytesAndTellsTheSize) {
  TempFolder folder;
  std::string contents(200000, 'x');
  contents[0] = 'B';
  folder.Write("big.bmp", contents);
  const fs::path file = folder.path() / "big.bmp";
  struct Case {
    size_t most;
    std::string expected;
  };
  // The limits run from nothing to more than the file holds, with 200,000 exactly its length. The
  // size reported is the whole file's in each case, even when no bytes are asked for.
  const Case cases[] = {{0, ""},
                        {1, "B"},
                        {54, contents.substr(0, 54)},
                        {70000, contents.substr(0, 70000)},
                        {200000, contents},
                        {300000, contents}};
  for (const Case& c : cases) {
    std::string out;
    uint64_t size = 0;
    ASSERT_TRUE(platform::ReadFileStart(file, c.most, out, size)) << c.most;
    EXPECT_EQ(out, c.expected) << c.most;
    EXPECT_EQ(size, contents.size()) << c.most;
  }
  std::string out = "unchanged", error;
  uint64_t size = 7;
  EXPECT_FALSE(platform::ReadFileStart(folder.path() / "none", 54, out, size, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  EXPECT_FALSE(platform::ReadFileStart(folder.path(), 54, out, size, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // Neither a failed open nor a failed read may touch the caller's buffer.
  EXPECT_EQ(out, "unchanged");
}

// A pipe put in a file's place must neither hold the start-up up (an open without a
// writer waits for one) nor feed it without end.
TEST(FilesTest, ReadWholeFileRefusesAPipe) {
  TempFolder folder;
  const fs::path pipe = folder.path() / "soundtabel.txt";
  // Nobody opens the other end for writing, so a plain blocking open would hang this test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string out = "unchanged", error;
  EXPECT_FALSE(platform::ReadWholeFile(pipe, out, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  EXPECT_EQ(out, "unchanged");
}

}  // namespace

}  // namespace files_test
