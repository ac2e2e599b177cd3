#include "common/shared_sample_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "common/rendered_fonts.h"
#include "platform/sdl/sdl_forms.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Holds an exclusive lock on a file for its lifetime.
class FileLock {
 public:
  explicit FileLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0644)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The build of this test program, as its file's write time; "0" where it cannot be read.
std::string WriterBuild() {
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time("/proc/self/exe", ec);
  if (ec) return "0";
  return std::to_string(written.time_since_epoch().count());
}

}  // namespace

bool CopyOfSharedFolder(const fs::path& shared, const std::string& key, const fs::path& target,
                        const TFolderWriter& writer, std::string* error) {
  std::error_code ec;
  fs::create_directories(shared, ec);
  if (ec) return Fail(error, "cannot make " + shared.string() + ": " + ec.message());
  const fs::path whole = shared / key;
  {
    const FileLock lock(shared / (key + ".lock"));
    if (!lock.Held()) return Fail(error, "cannot lock " + (shared / key).string());
    if (!fs::is_directory(whole)) {
      // What an earlier, interrupted writer left is written anew.
      const fs::path part = shared / (key + ".part");
      fs::remove_all(part, ec);
      fs::create_directories(part, ec);
      if (ec) return Fail(error, "cannot make " + part.string() + ": " + ec.message());
      if (!writer(part, error)) return false;
      fs::rename(part, whole, ec);
      if (ec) return Fail(error, "cannot rename " + part.string() + ": " + ec.message());
    }
  }
  fs::create_directories(target, ec);
  fs::copy(whole, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) return Fail(error, "cannot copy " + whole.string() + ": " + ec.message());
  return true;
}

bool WriteSharedSampleFolder(const samplefolder::TSampleContext& context, std::string* error) {
#if defined(CLIENT_SAMPLE_WRITTEN) && defined(CLIENT_SAMPLE_STAMP)
  // The build writes the folder of the rendered fonts and the form font (the one the program
  // is tried on by hand); the same folder without rendered fonts lacks only its font folder
  // (the writer reads the font files for nothing else). A test that asks for either copies
  // the build's, a hundredth of writing it again under the sanitizers. The stamp is made
  // after the folder is whole.
  std::error_code ec;
  const bool fonts = context.fontFiles == RenderedFontFolder();
  if ((fonts || context.fontFiles.empty()) && context.labelFont == platform::kDefaultFormFont &&
      fs::exists(CLIENT_SAMPLE_STAMP, ec)) {
    fs::create_directories(context.folder, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(CLIENT_SAMPLE_WRITTEN, ec)) {
      if (!fonts && entry.path().filename() == "font") continue;
      fs::copy(entry.path(), context.folder / entry.path().filename(),
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      if (ec) break;
    }
    if (ec)
      return Fail(error, std::string("cannot copy " CLIENT_SAMPLE_WRITTEN ": ") + ec.message());
    return true;
  }
#endif
  const char* shared = std::getenv("CLIENT_SAMPLE_COPIES");
  // Rendered font files differ from test to test; such folders are not shared.
  if (shared == nullptr || *shared == '\0' || !context.fontFiles.empty()) {
    return samplefolder::WriteSampleFolder(context, error);
  }
  // The label font changes the pictures, so it is part of the key. So is the build of the
  // writer (it is linked into this program): a copy left by an older build lacks what was
  // added since (a scene's NPC records, say), and a road test on it fails only now and then,
  // depending on which copy the run happens to find.
  std::string key =
      context.labelFont.empty()
          ? std::string("sample")
          : "sample-" + std::to_string(std::hash<std::string>{}(context.labelFont.string()));
  key += "-" + WriterBuild();
  return CopyOfSharedFolder(
      shared, key, context.folder,
      [&context](const fs::path& folder, std::string* why) {
        samplefolder::TSampleContext into = context;
        into.folder = folder;
        return samplefolder::WriteSampleFolder(into, why);
      },
      error);
}

}  // namespace testing_support
