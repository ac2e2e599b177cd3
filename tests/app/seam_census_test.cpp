// The seam census on the running program: the client started as `main` starts it (the
// install lists, the form's set-up, the creation, a few login frames) on the sample folder,
// then every entry of every seam struct read. An empty entry not marked waiting is a wire
// left loose, a filled one marked waiting a stale mark; the entries still waiting for
// features to come are printed by what they wait for.
#include "app/SeamCensus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/MessageFamilies.h"
#include "common/shared_sample_folder.h"
#include "common/temp_folder.h"
#include "platform/sdl/sdl_forms.h"
#include "road_program.h"
#include "samplefolder/sample_folder.h"
#include "shell/ClientMain.h"
#include "shell/DZ_Game.h"

namespace seam_census_test {

namespace {

// The message dialog's steps over the frames: the main loop gives them only where the dialog
// is drawn (a window); a headless run answers it at once.
const std::set<std::string> kWindowedOnly = {"TNewDialogShell::CanDraw", "TNewDialogShell::Step"};

std::string NameOf(const TSeamEntry& entry) {
  return entry.Struct + "::" + entry.Name;
}

// The empty entries not marked waiting, but for those being wired elsewhere.
std::vector<std::string> LooseWires(const TSeamCensus& census) {
  std::vector<std::string> loose;
  for (const TSeamEntry& entry : census.Entries) {
    const std::string name = NameOf(entry);
    if (!entry.Filled && !entry.Waiting && !kWindowedOnly.contains(name)) {
      loose.push_back(name + " (" + entry.Owner + ")");
    }
  }
  return loose;
}

// The filled entries still marked waiting: the feature they waited for has come.
std::vector<std::string> StaleMarks(const TSeamCensus& census) {
  std::vector<std::string> stale;
  for (const TSeamEntry& entry : census.Entries) {
    if (entry.Filled && entry.Waiting) stale.push_back(NameOf(entry) + " (" + entry.Owner + ")");
  }
  return stale;
}

// The entries that a plain fill landed on while they were filled, each with the places that
// filled it: "TFormHooks::MapView: src/app/Features.cpp:10, tests/app/x.cpp:20 (over)".
std::vector<std::string> FilledTwice(const TSeamCensus& census) {
  std::vector<std::string> twice;
  for (const TSeamEntry& entry : census.Entries) {
    if (!entry.FilledTwice) continue;
    std::string line = NameOf(entry) + ":";
    for (const std::string& place : entry.FilledBy)
      line += (line.back() == ':' ? " " : ", ") + place;
    twice.push_back(line);
  }
  return twice;
}

const TSeamEntry* Find(const TSeamCensus& census, std::string_view name) {
  for (const TSeamEntry& entry : census.Entries) {
    if (NameOf(entry) == name) return &entry;
  }
  return nullptr;
}

// The program as `main` runs it on the sample folder, headless; `atFrame` sees the form in
// its fifth login frame.
void RunTheProgram(const std::function<void(TForm1& form)>& atFrame) {
  testing_support::TempFolder folder(true);
  std::string error;
  ASSERT_TRUE(testing_support::WriteSharedSampleFolder(
      samplefolder::TSampleContext{folder.path(), {}, platform::kDefaultFormFont}, &error))
      << error;
  // Installed for this run only: every list the install appends to is emptied at its end,
  // so that a later test of the process installs onto empty lists, not twice.
  road_test::TProgramLists lists;
  int frames = 0;
  const TFormSetup setup = [&](TForm1& form) {
    SetUpForm(form);
    form.Frame.Add(TFramePhase::kLoginPresent, [&] {
      if (++frames == 5) atFrame(form);
    });
  };
  TRunOptions options;
  options.headless = true;
  options.formsAnswered = true;
  options.runFrames = 5;
  EXPECT_EQ(RunClient({"2", "0", "0"}, options, InstallMessageFamilies, setup), 0);
  EXPECT_EQ(frames, 5);
}

TEST(SeamCensus, EveryEntryIsFilledOnceTheProgramRunsOrMarkedWaiting) {
  TSeamCensus census;
  RunTheProgram([&](TForm1& form) { census = TakeSeamCensus(form); });
  ASSERT_FALSE(census.Entries.empty());

  // Every field of every struct is named, each once: an entry without an owner fails here.
  for (const TSeamCoverage& c : census.Coverage) {
    EXPECT_EQ(c.Named, c.Fields) << c.Struct << ": a field the census does not name";
    EXPECT_TRUE(c.Distinct) << c.Struct << ": a field named twice";
  }
  std::set<std::string> owners;
  for (const char* owner : SeamOwners()) owners.insert(owner);
  for (const TSeamEntry& entry : census.Entries) {
    EXPECT_TRUE(owners.contains(entry.Owner)) << NameOf(entry) << ": unknown owner " << entry.Owner;
  }

  EXPECT_EQ(LooseWires(census), std::vector<std::string>{})
      << "entries not marked waiting are empty after the start-up";
  EXPECT_EQ(StaleMarks(census), std::vector<std::string>{})
      << "entries marked waiting are filled: take their marks off";
  // Each entry is filled by one place, or by the links of a chain that each wrap the fill
  // before them; a second plain fill is a stand-in left beside the real wire.
  EXPECT_EQ(FilledTwice(census), std::vector<std::string>{})
      << "entries filled twice: keep one fill, or make the later one a Link";
  std::vector<std::string> unrecorded;
  for (const TSeamEntry& entry : census.Entries) {
    if (!entry.Recorded) unrecorded.push_back(NameOf(entry));
  }
  EXPECT_EQ(unrecorded, std::vector<std::string>{})
      << "entries that do not record who filled them: run scripts/seam-types";

  std::map<std::string, std::vector<std::string>> waiting;
  size_t wired = 0;
  for (const TSeamEntry& entry : census.Entries) {
    if (entry.Filled) {
      ++wired;
    } else if (entry.Waiting) {
      waiting[entry.Owner].push_back(NameOf(entry));
    }
  }
  std::printf("Seam entries: %zu, filled %zu. Waiting, by what they wait for:\n",
              census.Entries.size(), wired);
  for (const auto& [owner, names] : waiting) {
    std::printf("  %s (%zu):", owner.c_str(), names.size());
    for (const std::string& name : names) std::printf(" %s", name.c_str());
    std::printf("\n");
  }
  std::printf("Chains, each link by its place:\n");
  for (const TSeamEntry& entry : census.Entries) {
    if (entry.FilledBy.size() < 2 || entry.FilledTwice) continue;
    std::printf("  %s:", NameOf(entry).c_str());
    for (const std::string& place : entry.FilledBy) std::printf(" %s", place.c_str());
    std::printf("\n");
  }
}

// A second plain fill of a filled entry is found, with both places; the figure click's
// chain of links is no second fill, and names each link's place.
TEST(SeamCensus, AnEntryFilledTwiceIsFoundWithBothPlaces) {
  std::vector<std::string> before;
  std::vector<std::string> after;
  std::vector<std::string> filledBy;
  std::vector<std::string> clickLinks;
  int line = 0;
  RunTheProgram([&](TForm1& form) {
    const TSeamCensus census = TakeSeamCensus(form);
    before = FilledTwice(census);
    const TSeamEntry* mapView = Find(census, "TFormHooks::MapView");
    ASSERT_NE(mapView, nullptr);
    filledBy = mapView->FilledBy;
    if (const TSeamEntry* click = Find(census, "TFigureNeighbours::ClickTool")) {
      clickLinks = click->FilledBy;
    }
    const auto installed = form.Hooks.MapView;
    line = __LINE__ + 1;
    form.Hooks.MapView = [](int32_t&, int32_t&) {};
    after = FilledTwice(TakeSeamCensus(form));
    form.Hooks.MapView = installed;  // restored as it was: no fill of its own
    EXPECT_EQ(FilledTwice(TakeSeamCensus(form)), std::vector<std::string>{});
  });
  EXPECT_EQ(before, std::vector<std::string>{});
  ASSERT_EQ(filledBy.size(), 1u);
  EXPECT_TRUE(filledBy[0].starts_with("src/")) << filledBy[0];
  EXPECT_EQ(after, std::vector<std::string>{
                       "TFormHooks::MapView: " + filledBy[0] +
                       ", tests/app/seam_census_test.cpp:" + std::to_string(line) + " (over)"});
  ASSERT_GE(clickLinks.size(), 2u);
  for (const std::string& link : clickLinks) EXPECT_TRUE(link.ends_with(" (link)")) << link;
}

// A wire taken out again is found: the census reads the program's entries as they are.
TEST(SeamCensus, AWireTakenOutIsALooseWire) {
  std::vector<std::string> before;
  std::vector<std::string> after;
  RunTheProgram([&](TForm1& form) {
    before = LooseWires(TakeSeamCensus(form));
    const auto mapView = std::move(form.Hooks.MapView);
    form.Hooks.MapView = nullptr;
    after = LooseWires(TakeSeamCensus(form));
    form.Hooks.MapView = mapView;
  });
  EXPECT_EQ(std::count(before.begin(), before.end(), "TFormHooks::MapView (world)"), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), "TFormHooks::MapView (world)"), 1);
}

// A waiting mark left on an entry that the program has come to fill is found as stale.
TEST(SeamCensus, AWaitingMarkOnAFilledEntryIsStale) {
  std::vector<std::string> before;
  std::vector<std::string> after;
  RunTheProgram([&](TForm1& form) {
    before = StaleMarks(TakeSeamCensus(form));
    form.InputHooks.QuizVisible = [] { return true; };
    after = StaleMarks(TakeSeamCensus(form));
    form.InputHooks.QuizVisible = nullptr;
  });
  EXPECT_EQ(before, std::vector<std::string>{});
  EXPECT_EQ(after, std::vector<std::string>{"TFormInputHooks::QuizVisible (quiz event)"});
}

}  // namespace

}  // namespace seam_census_test
