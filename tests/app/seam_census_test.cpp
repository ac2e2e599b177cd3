// The seam census on the running program: the client started as `main` starts it (the
// install lists, the form's set-up, the creation, a few login frames) on the sample folder,
// then every entry of every seam struct read. An empty entry of a built owner is a wire
// left loose; the entries still waiting for features to come are printed by owner.
#include "app/SeamCensus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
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

bool OwnerBuilt(const std::string& owner) {
  for (const TSeamOwner& o : SeamOwners()) {
    if (owner == o.Name) return o.Built;
  }
  return false;
}

// The empty entries of built owners, but for those being wired elsewhere.
std::vector<std::string> LooseWires(const TSeamCensus& census) {
  std::vector<std::string> loose;
  for (const TSeamEntry& entry : census.Entries) {
    const std::string name = NameOf(entry);
    if (!entry.Filled && OwnerBuilt(entry.Owner) && !kWindowedOnly.contains(name)) {
      loose.push_back(name + " (" + entry.Owner + ")");
    }
  }
  return loose;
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

TEST(SeamCensus, EveryEntryOfABuiltOwnerIsFilledOnceTheProgramRuns) {
  TSeamCensus census;
  RunTheProgram([&](TForm1& form) { census = TakeSeamCensus(form); });
  ASSERT_FALSE(census.Entries.empty());

  // Every field of every struct is named, each once: an entry without an owner fails here.
  for (const TSeamCoverage& c : census.Coverage) {
    EXPECT_EQ(c.Named, c.Fields) << c.Struct << ": a field the census does not name";
    EXPECT_TRUE(c.Distinct) << c.Struct << ": a field named twice";
  }
  std::set<std::string> owners;
  for (const TSeamOwner& o : SeamOwners()) owners.insert(o.Name);
  for (const TSeamEntry& entry : census.Entries) {
    EXPECT_TRUE(owners.contains(entry.Owner)) << NameOf(entry) << ": unknown owner " << entry.Owner;
  }

  EXPECT_EQ(LooseWires(census), std::vector<std::string>{})
      << "entries whose owner is built are empty after the start-up";

  std::map<std::string, std::vector<std::string>> waiting;
  size_t wired = 0;
  for (const TSeamEntry& entry : census.Entries) {
    if (entry.Filled) {
      ++wired;
    } else if (!OwnerBuilt(entry.Owner)) {
      waiting[entry.Owner].push_back(NameOf(entry));
    }
  }
  std::printf("Seam entries: %zu, filled %zu. Waiting for their owners:\n", census.Entries.size(),
              wired);
  for (const auto& [owner, names] : waiting) {
    std::printf("  %s (%zu):", owner.c_str(), names.size());
    for (const std::string& name : names) std::printf(" %s", name.c_str());
    std::printf("\n");
  }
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

}  // namespace

}  // namespace seam_census_test
