#pragma once
// The sample game folder for the road tests, written once per test run and copied.
//
// Writing the sample folder (tables, map pack, picture archives, sounds) is most of what a
// road test spends before its program starts, and every road test wrote the same folder. When
// CLIENT_SAMPLE_COPIES names a folder (ctest sets it for the tests that need it), the first
// test to ask writes the folder there once, under a lock, and every test copies it; without
// the setting, or with fonts of its own, a test writes its folder in place as before. The
// copy is kept per build of the test program, so an older build's copy is never taken.
#include <filesystem>
#include <functional>
#include <string>

#include "samplefolder/sample_folder.h"

namespace testing_support {

// Fills `context.folder` with the sample folder for `context`'s fonts, from the shared copy
// when there is one; false with a reason when it cannot.
bool WriteSharedSampleFolder(const samplefolder::TSampleContext& context, std::string* error);

// The copying underneath, for any writer: makes `shared`/`key` with `writer` unless a whole
// one is there (a half-written one never is: it is written under another name and renamed),
// then copies its content into `target`. Processes running at once wait for each other on a
// lock file beside it.
using TFolderWriter = std::function<bool(const std::filesystem::path& folder, std::string* error)>;
bool CopyOfSharedFolder(const std::filesystem::path& shared, const std::string& key,
                        const std::filesystem::path& target, const TFolderWriter& writer,
                        std::string* error);

}  // namespace testing_support
