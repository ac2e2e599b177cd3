// The requests the program can send, collected from its source: every `SedMessage` call whose
// major and sub-code are numbers or named constants. A request with no builder is never sent
// (the connection logs it and sends nothing), so each one must have a builder in the
// program's install list or be marked waiting, with what it waits for, in the census.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "app/SeamCensus.h"
#include "net/DZ_Connect.h"

namespace request_census_test {

namespace {

struct TSentCode {
  int Major = 0;
  int Sub = 0;
  std::string Where;
};

struct TSourceFile {
  std::string Path;
  std::string Text;
};

std::vector<TSourceFile> ReadSources(const std::filesystem::path& root) {
  std::vector<TSourceFile> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = item.path().extension().string();
    if (!item.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back({std::filesystem::relative(item.path(), root).string(), text.str()});
  }
  return files;
}

// The named integer constants of one text: `constexpr <type> kName = <number>;`. Only the
// lines that hold `constexpr` are matched, which keeps the scan of the whole source quick.
std::map<std::string, int> ConstantsOf(const std::string& text) {
  static const std::regex kConstant(R"(constexpr\s+[\w:]+\s+(\w+)\s*=\s*(\d+)\s*;)");
  std::map<std::string, int> out;
  for (size_t at = text.find("constexpr"); at != std::string::npos;
       at = text.find("constexpr", at + 1)) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    std::smatch m;
    if (std::regex_search(line, m, kConstant, std::regex_constants::match_continuous))
      out[m[1]] = std::stoi(m[2]);
  }
  return out;
}

// A number, a constant of the same file, or a constant with one value across the source.
std::optional<int> Resolve(const std::string& arg, const std::map<std::string, int>& local,
                           const std::map<std::string, std::set<int>>& global) {
  if (!arg.empty() &&
      std::all_of(arg.begin(), arg.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::stoi(arg);
  if (const auto it = local.find(arg); it != local.end()) return it->second;
  if (const auto it = global.find(arg); it != global.end() && it->second.size() == 1)
    return *it->second.begin();
  return std::nullopt;
}

// Every call's codes; `unresolved` gets the calls whose codes are computed.
std::vector<TSentCode> SentCodes(const std::vector<TSourceFile>& files,
                                 std::vector<std::string>& unresolved) {
  std::map<std::string, std::set<int>> global;
  for (const TSourceFile& file : files) {
    for (const auto& [name, value] : ConstantsOf(file.Text)) global[name].insert(value);
  }
  static const std::regex kCall(R"(SedMessage\(\s*([\w:]+)\s*,\s*([\w:]+)\s*,)");
  std::vector<TSentCode> out;
  for (const TSourceFile& file : files) {
    const std::map<std::string, int> local = ConstantsOf(file.Text);
    for (size_t at = file.Text.find("SedMessage("); at != std::string::npos;
         at = file.Text.find("SedMessage(", at + 1)) {
      const std::string call = file.Text.substr(at, 200);
      std::smatch m;
      if (!std::regex_search(call, m, kCall, std::regex_constants::match_continuous)) continue;
      const auto line = 1 + std::count(file.Text.begin(), file.Text.begin() + at, '\n');
      const std::string where = file.Path + ":" + std::to_string(line);
      const std::optional<int> major = Resolve(m[1], local, global);
      const std::optional<int> sub = Resolve(m[2], local, global);
      if (major && sub) {
        out.push_back({*major, *sub, where});
      } else {
        unresolved.push_back(where);
      }
    }
  }
  return out;
}

bool HasBuilder(const TFConnect& connect, int major, int sub) {
  for (const TRegistration& r : connect.RegisteredBuilders()) {
    if (r.major == major && (r.sub == sub || r.sub == kWholeMajor)) return true;
  }
  return false;
}

bool MarkedWaiting(std::span<const TWaitingRequest> waiting, int major, int sub) {
  return std::any_of(waiting.begin(), waiting.end(),
                     [&](const TWaitingRequest& w) { return w.Major == major && w.Sub == sub; });
}

std::string CodeOf(int major, int sub) {
  return std::to_string(major) + "/" + std::to_string(sub);
}

// The codes sent that have no builder and no waiting mark, and the waiting marks of codes
// that have a builder (stale), each once.
struct TRequestCheck {
  std::set<std::string> unsent;
  std::set<std::string> stale;
};

TRequestCheck CheckRequests(const std::vector<TSentCode>& sent, const TFConnect& connect,
                            std::span<const TWaitingRequest> waiting = WaitingRequests()) {
  TRequestCheck check;
  for (const TSentCode& code : sent) {
    if (!HasBuilder(connect, code.Major, code.Sub) && !MarkedWaiting(waiting, code.Major, code.Sub))
      check.unsent.insert(CodeOf(code.Major, code.Sub) + " (" + code.Where + ")");
  }
  for (const TWaitingRequest& w : waiting) {
    if (HasBuilder(connect, w.Major, w.Sub)) check.stale.insert(CodeOf(w.Major, w.Sub));
  }
  return check;
}

std::vector<TSentCode> ProgramRequests(std::vector<std::string>& unresolved) {
  return SentCodes(ReadSources(std::filesystem::path(CLIENT_SOURCE_DIR) / "src"), unresolved);
}

TEST(RequestCensus, EveryRequestTheProgramSendsHasABuilderOrIsMarkedWaiting) {
  std::vector<std::string> unresolved;
  const std::vector<TSentCode> sent = ProgramRequests(unresolved);
  ASSERT_GT(sent.size(), 50u) << "the source's requests were not found";
  TFConnect connect;
  InstallMessageFamilies(connect);
  const TRequestCheck check = CheckRequests(sent, connect);
  EXPECT_EQ(check.unsent, std::set<std::string>{}) << "requests sent with no builder";
  EXPECT_EQ(check.stale, std::set<std::string>{}) << "waiting requests that have a builder";

  const std::span<const char* const> owners = SeamOwners();
  std::map<std::string, std::vector<std::string>> waiting;
  for (const TWaitingRequest& w : WaitingRequests()) {
    EXPECT_TRUE(std::any_of(owners.begin(), owners.end(),
                            [&](const char* owner) { return std::string(owner) == w.WaitsFor; }))
        << CodeOf(w.Major, w.Sub) << " waits for an unknown " << w.WaitsFor;
    waiting[w.WaitsFor].push_back(CodeOf(w.Major, w.Sub));
  }
  std::printf("Requests sent: %zu call sites. Waiting for a builder, by what they wait for:\n",
              sent.size());
  for (const auto& [waitsFor, codes] : waiting) {
    std::printf("  %s:", waitsFor.c_str());
    for (const std::string& code : codes) std::printf(" %s", code.c_str());
    std::printf("\n");
  }
  std::printf("Calls with computed codes (not checked here): %zu\n", unresolved.size());
}

// A builder that a caller needs, taken away, is found; so is a waiting mark on a code that has
// come to have a builder.
TEST(RequestCensus, AMissingBuilderAndAStaleMarkAreFound) {
  const std::vector<TSentCode> sent = {{2, 1, "chat.cpp:1"}, {23, 31, "items.cpp:2"}};
  const TWaitingRequest waiting[] = {{23, 31, "trade"}};
  TFConnect without;
  EXPECT_EQ(CheckRequests(sent, without, waiting).unsent,
            std::set<std::string>{"2/1 (chat.cpp:1)"});
  EXPECT_EQ(CheckRequests(sent, without, waiting).stale, std::set<std::string>{});

  TFConnect with;
  const auto build = [](TMessageWriter&, uint8_t, int32_t) { return true; };
  with.RegisterBuilder(2, 1, build);
  with.RegisterBuilder(23, 31, build);
  EXPECT_EQ(CheckRequests(sent, with, waiting).unsent, std::set<std::string>{});
  EXPECT_EQ(CheckRequests(sent, with, waiting).stale, std::set<std::string>{"23/31"});
}

// The collection reads numbers, the file's own constants and constants with one value across
// the source; a code computed at run time, or a name with two values, is not guessed.
TEST(RequestCensus, CodesAreReadFromNumbersAndConstants) {
  const std::vector<TSourceFile> files = {
      {"a.cpp",
       "constexpr uint8_t kMajor = 23;\nconstexpr int kShared = 7;\nvoid F() {\n"
       "  FConnect->SedMessage(kMajor, 4, 0);\n  FConnect->SedMessage(5, kShared, x);\n"
       "  FConnect->SedMessage(kMajor, kTwice, 0);\n  FConnect->SedMessage(major, 1, 0);\n}\n"},
      {"b.cpp", "constexpr int kTwice = 1;\n  FConnect->SedMessage(kMajor, kTwice, 0);\n"},
      {"c.cpp", "constexpr int kTwice = 2;\n"},
  };
  std::vector<std::string> unresolved;
  const std::vector<TSentCode> sent = SentCodes(files, unresolved);
  std::vector<std::string> found;
  for (const TSentCode& code : sent)
    found.push_back(CodeOf(code.Major, code.Sub) + " " + code.Where);
  EXPECT_EQ(found, (std::vector<std::string>{"23/4 a.cpp:4", "5/7 a.cpp:5", "23/1 b.cpp:2"}));
  EXPECT_EQ(unresolved, (std::vector<std::string>{"a.cpp:6", "a.cpp:7"}));
}

}  // namespace

}  // namespace request_census_test
