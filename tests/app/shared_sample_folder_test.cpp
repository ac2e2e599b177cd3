/*
 * Checks that an expensive sample folder is produced once per key and then handed to each test as
 * a folder of its own. CopyOfSharedFolder takes a shared root, a key, a target and a writer
 * callback; the finished result lives under the root in a folder named after the key, and the
 * target receives its contents. The tests pass counting, failing or picture-making writers and
 * then compare file contents, file identity and leftovers on disk. They cover reuse, linked
 * pictures, a failed write and several threads asking at once.
 */
#include "common/shared_sample_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_folder.h"

namespace shared_sample_folder_test {

namespace {

namespace fs = std::filesystem;
using testing_support::CopyOfSharedFolder;
using testing_support::TempFolder;

// The directories come first because an output stream does not create missing parents. The
// temporary stream closes at the end of its statement, so the text is on disk before the writer
// reports success.
bool WriteOneFile(const fs::path& folder, std::string*) {
  fs::create_directories(folder / "Data");
  std::ofstream(folder / "Data" / "a.txt") << "sample";
  return true;
}

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison.
std::string Content(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SharedSampleFolder, IsWrittenOnceAndCopiedIntoEveryTarget) {
  TempFolder shared, first, second;
  int writes = 0;
  const auto writer = [&](const fs::path& folder, std::string* error) {
    ++writes;
    return WriteOneFile(folder, error);
  };
  std::string error;
  ASSERT_TRUE(CopyOfSharedFolder(shared.path(), "k", first.path(), writer, &error)) << error;
  ASSERT_TRUE(CopyOfSharedFolder(shared.path(), "k", second.path(), writer, &error)) << error;
  // Both calls use the key "k": the first runs the writer, the second finds the finished folder,
  // so the counter stays at 1.
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(Content(first.path() / "Data" / "a.txt"), "sample");
  EXPECT_EQ(Content(second.path() / "Data" / "a.txt"), "sample");
  // A copy is the test's own: changing it leaves the shared folder as it was.
  std::ofstream(first.path() / "Data" / "a.txt") << "changed";
  EXPECT_EQ(Content(shared.path() / "k" / "Data" / "a.txt"), "sample");
}

TEST(SharedSampleFolder, PicturesAreLinkedAndAPictureReplacedLeavesTheSharedOneWhole) {
  TempFolder shared, first, second;
  const auto writer = [](const fs::path& folder, std::string* error) {
    fs::create_directories(folder / "menu" / "skins" / "default");
    std::ofstream(folder / "menu" / "skins" / "default" / "Panel.bmp") << "picture";
    return WriteOneFile(folder, error);
  };
  std::string error;
  ASSERT_TRUE(CopyOfSharedFolder(shared.path(), "k", first.path(), writer, &error)) << error;
  ASSERT_TRUE(CopyOfSharedFolder(shared.path(), "k", second.path(), writer, &error)) << error;
  const fs::path picture = fs::path("menu") / "skins" / "default" / "Panel.bmp";
  // The test folders lie beside the shared one: its picture is linked, its data copied.
  EXPECT_TRUE(fs::equivalent(first.path() / picture, shared.path() / "k" / picture));
  EXPECT_FALSE(
      fs::equivalent(first.path() / "Data" / "a.txt", shared.path() / "k" / "Data" / "a.txt"));
  // A test that changes a picture gets a file of its own.
  first.Write(picture.generic_string(), "changed");
  EXPECT_EQ(Content(first.path() / picture), "changed");
  // Had the write gone through the link, the shared picture would read "changed" here too.
  EXPECT_EQ(Content(shared.path() / "k" / picture), "picture");
  EXPECT_EQ(Content(second.path() / picture), "picture");
  // A copy over a folder that already holds the picture replaces it.
  ASSERT_TRUE(CopyOfSharedFolder(shared.path(), "k", first.path(), writer, &error)) << error;
  EXPECT_EQ(Content(first.path() / picture), "picture");
}

TEST(SharedSampleFolder, AFailedOrInterruptedWriteIsNeverCopied) {
  TempFolder shared, target;
  // What an interrupted writer left: a half folder under the working name.
  shared.Write("k.part/Data/half.txt", "half");
  std::string error;
  const auto failing = [](const fs::path&, std::string* why) {
    *why = "no room";
    return false;
  };
  EXPECT_FALSE(CopyOfSharedFolder(shared.path(), "k", target.path(), failing, &error));
  EXPECT_EQ(error, "no room");
  // The key's own folder must not appear after a failure, or a later call would take it for a
  // finished sample.
  EXPECT_FALSE(fs::exists(shared.path() / "k"));
  EXPECT_FALSE(fs::exists(target.path() / "Data"));
  // The next test writes it whole, without the earlier half.
  ASSERT_TRUE(CopyOfSharedFolder(shared.path(), "k", target.path(), WriteOneFile, &error));
  EXPECT_TRUE(fs::exists(target.path() / "Data" / "a.txt"));
  EXPECT_FALSE(fs::exists(target.path() / "Data" / "half.txt"));
}

TEST(SharedSampleFolder, WritersRunningAtOnceWriteItOnce) {
  TempFolder shared;
  std::vector<std::unique_ptr<TempFolder>> targets;
  for (int i = 0; i < 4; ++i) targets.push_back(std::make_unique<TempFolder>());
  std::atomic<int> writes = 0;
  std::atomic<int> copied = 0;
  std::vector<std::thread> threads;
  for (const auto& target : targets) {
    // Each thread holds its own copy of its target path, while the counters and the shared folder
    // are captured by reference and must outlive the joins below.
    threads.emplace_back([&, path = target->path()] {
      std::string error;
      const bool ok = CopyOfSharedFolder(
          shared.path(), "k", path,
          [&](const fs::path& folder, std::string* why) {
            ++writes;
            return WriteOneFile(folder, why);
          },
          &error);
      if (ok && fs::exists(path / "Data" / "a.txt")) ++copied;
    });
  }
  for (std::thread& t : threads) t.join();
  // Whichever thread gets there first writes; the counts 1 and 4 together show that the other
  // three still received the complete file.
  EXPECT_EQ(writes.load(), 1);
  EXPECT_EQ(copied.load(), 4);
}

}  // namespace

}  // namespace shared_sample_folder_test
