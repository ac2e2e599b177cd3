#include "common/shared_sample_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The picture and sprite folders are nearly all of a sample folder's bytes (four hundred
// megabytes), and nothing writes into them: the program only reads them, and a test that
// changes a picture replaces the file (TempFolder::Write). They are hard-linked where both
// folders lie on one file system; the rest, which the program may write, is copied.
bool IsLinkedFolder(const fs::path& name) {
  return name == "menu" || name == "pic" || name == "jma";
}

// Links `from`'s files into `to`, folder by folder, or copies a file where it cannot be
// linked (another file system, say); a file already in `to` is replaced.
bool LinkTree(const fs::path& from, const fs::path& to, std::error_code& ec) {
  fs::create_directories(to, ec);
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const fs::path into = to / fs::relative(it->path(), from, ec);
    if (ec) return false;
    if (it->is_directory()) {
      fs::create_directories(into, ec);
      continue;
    }
    fs::remove(into, ec);
    fs::create_hard_link(it->path(), into, ec);
    if (ec) {
      ec.clear();
      fs::copy_file(it->path(), into, ec);
    }
  }
  return !ec;
}

// Copies the content of `from` into `to` as above; `skip` names a top folder left out.
bool CopyOrLinkTree(const fs::path& from, const fs::path& to, std::error_code& ec,
                    const fs::path& skip = {}) {
  fs::create_directories(to, ec);
  if (ec) return false;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
    const fs::path name = entry.path().filename();
    if (!skip.empty() && name == skip) continue;
    if (entry.is_directory() && IsLinkedFolder(name)) {
      if (!LinkTree(entry.path(), to / name, ec)) return false;
      continue;
    }
    fs::copy(entry.path(), to / name,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return !ec;
}

// Where the run's shared folders live: CLIENT_SAMPLE_COPIES, unless that lies on another file
// system than the tests' own folders while the run has a temporary folder of its own (TMPDIR,
// scripts/test's scratch folder in memory), where links from there could not reach: then a
// folder in that temporary folder, which goes with the run. Empty when nothing is shared.
fs::path SharedRoot() {
  const char* shared = std::getenv("CLIENT_SAMPLE_COPIES");
  if (shared == nullptr || *shared == '\0') return {};
  const char* scratch = std::getenv("TMPDIR");
  if (scratch == nullptr || *scratch == '\0') return shared;
  std::error_code ec;
  fs::create_directories(shared, ec);
  struct stat sharedStat {
  }, scratchStat{};
  if (::stat(shared, &sharedStat) == 0 && ::stat(scratch, &scratchStat) == 0 &&
      sharedStat.st_dev != scratchStat.st_dev) {
    return fs::path(scratch) / "client-sample-copies";
  }
  return shared;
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
  if (!CopyOrLinkTree(whole, target, ec))
    return Fail(error, "cannot copy " + whole.string() + ": " + ec.message());
  return true;
}

bool WriteSharedSampleFolder(const samplefolder::TSampleContext& context, std::string* error) {
  const fs::path shared = SharedRoot();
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
    const fs::path skip = fonts ? fs::path() : fs::path("font");
    // Within a run that shares folders, the build's folder is first copied beside the tests'
    // own folders, once, so that its pictures can be linked from there.
    if (!shared.empty()) {
      const fs::file_time_type stamped = fs::last_write_time(CLIENT_SAMPLE_STAMP, ec);
      const std::string key = std::string(fonts ? "written-fonts-" : "written-") +
                              std::to_string(stamped.time_since_epoch().count());
      return CopyOfSharedFolder(
          shared, key, context.folder,
          [&skip](const fs::path& folder, std::string* why) {
            std::error_code copied;
            if (CopyOrLinkTree(CLIENT_SAMPLE_WRITTEN, folder, copied, skip)) return true;
            return Fail(why,
                        std::string("cannot copy " CLIENT_SAMPLE_WRITTEN ": ") + copied.message());
          },
          error);
    }
    if (!CopyOrLinkTree(CLIENT_SAMPLE_WRITTEN, context.folder, ec, skip))
      return Fail(error, std::string("cannot copy " CLIENT_SAMPLE_WRITTEN ": ") + ec.message());
    return true;
  }
#endif
  // Rendered font files differ from test to test; such folders are not shared.
  if (shared.empty() || !context.fontFiles.empty()) {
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
