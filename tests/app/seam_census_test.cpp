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
#include "characters/FigureNeighbours.h"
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

// The click tools no one registered that are not marked waiting, the ones registered though
// marked waiting, and the ones a feature other than their named owner registered.
std::vector<std::string> ToolFaults(const TSeamCensus& census) {
  std::vector<std::string> faults;
  for (const TRegistryKey& key : census.Keys) {
    if (key.Registry != "click tool") continue;
    if (key.RegisteredBy.empty() && !key.Waiting) {
      faults.push_back(key.Key + ": no one registered it (" + key.Owner + ")");
    } else if (!key.RegisteredBy.empty() && key.Waiting) {
      faults.push_back(key.Key + ": registered by " + key.RegisteredBy + " though marked waiting");
    } else if (!key.Waiting && key.RegisteredBy != key.Owner) {
      faults.push_back(key.Key + ": registered by " + key.RegisteredBy + ", not " + key.Owner);
    }
  }
  return faults;
}

// The waiting entries whose reason names an owner that fills entries of its own: that owner
// is built, so the entry is either its wire still to lay or a reason to correct.
std::vector<std::string> WaitingOnABuiltOwner(const TSeamCensus& census) {
  std::set<std::string> built;
  for (const TSeamEntry& entry : census.Entries) {
    if (entry.Filled && !entry.Waiting) built.insert(entry.Owner);
  }
  std::vector<std::string> found;
  for (const TSeamEntry& entry : census.Entries) {
    if (entry.Waiting && built.contains(entry.Owner))
      found.push_back(NameOf(entry) + " (" + entry.Owner + ")");
  }
  return found;
}

// The seam structs of the source tree as scripts/globals classes them ("TMapNeighbours
// MapNeighbours src/world/MapNeighbours.cpp:7" a line), read from the script itself so that
// the census and the source check agree on what a seam is.
std::vector<std::string> SeamStructsOfTheTree(std::string& error) {
  const std::string source = CLIENT_SOURCE_DIR;
  const std::string command =
      "python3 '" + source + "/scripts/globals' --seam-structs --root '" + source + "' 2>&1";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    error = "cannot run scripts/globals";
    return lines;
  }
  std::string text;
  char chunk[4096];
  while (const size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) text.append(chunk, n);
  if (pclose(pipe) != 0) error = "scripts/globals --seam-structs failed: " + text;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The seam structs of the tree (lines as SeamStructsOfTheTree gives them) that the census
// does not name.
std::vector<std::string> OutsideTheCensus(const TSeamCensus& census,
                                          const std::vector<std::string>& structs) {
  std::set<std::string> named;
  for (const TSeamCoverage& c : census.Coverage) named.insert(c.Struct);
  std::vector<std::string> outside;
  for (const std::string& line : structs) {
    if (!named.contains(line.substr(0, line.find(' ')))) outside.push_back(line);
  }
  return outside;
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
  EXPECT_EQ(WaitingOnABuiltOwner(census), std::vector<std::string>{})
      << "entries waiting for an owner that is built: fill them from it, or name what they "
         "really wait for";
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
  std::printf("Chains, each link by its place, and lists, each listener by its owner:\n");
  for (const TSeamEntry& entry : census.Entries) {
    if (entry.FilledBy.size() < 2 || entry.FilledTwice) continue;
    std::printf("  %s:", NameOf(entry).c_str());
    for (const std::string& place : entry.FilledBy) std::printf(" %s", place.c_str());
    std::printf("\n");
  }

  // Every click tool is named once, with the owner that registered it or with what it
  // waits for; every owner that registered a key is a known one.
  EXPECT_EQ(census.ClickToolsNamed, static_cast<size_t>(kClickToolCount))
      << "a click tool the census does not name";
  EXPECT_TRUE(census.ClickToolsDistinct) << "a click tool named twice";
  EXPECT_EQ(ToolFaults(census), std::vector<std::string>{});
  for (const TRegistryKey& key : census.Keys) {
    EXPECT_TRUE(owners.contains(key.Owner))
        << key.Registry << " " << key.Key << ": unknown owner " << key.Owner;
  }
  for (const TSeamEntry& entry : census.Entries) {
    for (const std::string& by : entry.FilledBy) {
      if (!by.ends_with(" (listener)")) continue;
      const std::string owner = by.substr(0, by.size() - std::string(" (listener)").size());
      EXPECT_TRUE(owners.contains(owner)) << NameOf(entry) << ": unknown listener " << owner;
    }
  }
  // The figures are freed in named steps of a fixed order, each filled once, whatever order
  // their subsystems were installed in.
  std::printf("Figure teardown, in order:");
  std::vector<std::string> teardown;
  for (const auto& [step, calls] : census.FigureTeardown) {
    std::printf(" %s (%zu)", step.c_str(), calls);
    teardown.push_back(step + " " + std::to_string(calls));
  }
  std::printf("\n");
  EXPECT_EQ(teardown, (std::vector<std::string>{"preview objects 1", "equipment 1", "role shows 1",
                                                "figure managers 1"}));
  std::printf("Click tools, tool -> owner:\n");
  for (const TRegistryKey& key : census.Keys) {
    if (key.Registry != "click tool") continue;
    std::printf("  %s -> %s%s\n", key.Key.c_str(), key.Owner.c_str(),
                key.Waiting ? " (waiting)" : "");
  }
  // The item windows by owner, runs of item ids in one line.
  std::printf("Item windows, item -> owner:\n");
  std::map<std::string, std::vector<int>> items;
  for (const TRegistryKey& key : census.Keys) {
    if (key.Registry == "item window") items[key.Owner].push_back(std::stoi(key.Key));
  }
  for (const auto& [owner, ids] : items) {
    std::string runs;
    for (size_t i = 0; i < ids.size();) {
      size_t j = i;
      while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
      runs += (runs.empty() ? "" : ", ") + std::to_string(ids[i]) +
              (j > i ? "-" + std::to_string(ids[j]) : "");
      i = j + 1;
    }
    std::printf("  %s -> %s\n", runs.c_str(), owner.c_str());
  }
}

// Every seam struct of the source tree, as scripts/globals classes them, is in the census: a
// new one left out would go unchecked, its entries neither filled nor marked.
TEST(SeamCensus, EverySeamStructOfTheTreeIsInTheCensus) {
  std::string error;
  const std::vector<std::string> structs = SeamStructsOfTheTree(error);
  ASSERT_EQ(error, "");
  TSeamCensus census;
  RunTheProgram([&](TForm1& form) { census = TakeSeamCensus(form); });
  EXPECT_GT(structs.size(), 50u) << "the script lists the tree's seam structs";
  EXPECT_EQ(OutsideTheCensus(census, structs), std::vector<std::string>{})
      << "seam structs the census does not name: add each to TakeSeamCensus with its owners";
  // A struct the census leaves out is found, with its place.
  TSeamCensus without = census;
  std::erase_if(without.Coverage,
                [](const TSeamCoverage& c) { return c.Struct == "THousingLinks"; });
  const std::vector<std::string> outside = OutsideTheCensus(without, structs);
  ASSERT_EQ(outside.size(), 1u);
  EXPECT_TRUE(outside[0].starts_with("THousingLinks HousingLinks src/housing/")) << outside[0];
}

// A waiting mark whose reason names an owner that already fills entries is found; one that
// names what is left out, or what only tests fill, is not (the program's own census is held
// to none in the first test).
TEST(SeamCensus, AWaitingMarkNamingABuiltOwnerIsFound) {
  const auto entry = [](std::string name, std::string owner, bool filled, bool waiting) {
    TSeamEntry e;
    e.Struct = "THousingLinks";
    e.Name = std::move(name);
    e.Owner = std::move(owner);
    e.Filled = filled;
    e.Waiting = waiting;
    return e;
  };
  TSeamCensus census;
  census.Entries = {entry("TurnPiece", "housing", true, false),
                    entry("RefreshRecipe", "housing", false, true),
                    entry("HideBuyWindow", "left out", false, true),
                    entry("CapsulePriceChanged", "tests", false, true)};
  EXPECT_EQ(WaitingOnABuiltOwner(census),
            std::vector<std::string>{"THousingLinks::RefreshRecipe (housing)"});
}

// A click tool taken from its owner, or left to no one, is found; the item windows name the
// owners that registered them.
TEST(SeamCensus, AClickToolNoOneRegisteredOrAnotherOwnerTookIsFound) {
  std::vector<std::string> before;
  std::vector<std::string> cleared;
  std::vector<std::string> taken;
  std::string compass;
  RunTheProgram([&](TForm1& form) {
    const TSeamCensus census = TakeSeamCensus(form);
    before = ToolFaults(census);
    for (const TRegistryKey& key : census.Keys) {
      if (key.Registry == "item window" && key.Key == "34004") compass = key.RegisteredBy;
    }
    const TClickTools installed = FigureNeighbours.ClickTools;
    FigureNeighbours.ClickTools.Clear();
    RegisterClickTool(
        TClickTool::kShop, [](THuman&) {}, "trade");
    RegisterClickTool(
        TClickTool::kTalk, [](THuman&) {}, "trade");
    const TSeamCensus after = TakeSeamCensus(form);
    FigureNeighbours.ClickTools = installed;
    for (const std::string& fault : ToolFaults(after)) {
      if (fault.starts_with("kTalk:") || fault.starts_with("kShop:")) {
        taken.push_back(fault);
      } else {
        cleared.push_back(fault);
      }
    }
  });
  EXPECT_EQ(before, std::vector<std::string>{});
  EXPECT_EQ(compass, "mini-maps");
  EXPECT_EQ(taken,
            (std::vector<std::string>{"kTalk: registered by trade, not quests",
                                      "kShop: registered by trade, not NPC shops and boards"}));
  EXPECT_EQ(cleared.size(), static_cast<size_t>(kClickToolCount) - 2)
      << "every tool but the two registered again left alone";
  EXPECT_TRUE(std::find(cleared.begin(), cleared.end(),
                        "kGather: no one registered it (gathering)") != cleared.end());
}

// A second plain fill of a filled entry is found, with both places; a list of listeners is
// no second fill, and names each listener's owner.
TEST(SeamCensus, AnEntryFilledTwiceIsFoundWithBothPlaces) {
  std::vector<std::string> before;
  std::vector<std::string> after;
  std::vector<std::string> filledBy;
  std::vector<std::string> blockingListeners;
  int line = 0;
  RunTheProgram([&](TForm1& form) {
    const TSeamCensus census = TakeSeamCensus(form);
    before = FilledTwice(census);
    const TSeamEntry* mapView = Find(census, "TFormHooks::MapView");
    ASSERT_NE(mapView, nullptr);
    filledBy = mapView->FilledBy;
    if (const TSeamEntry* blocking = Find(census, "THudNeighbours::BlockingWindowShown")) {
      blockingListeners = blocking->FilledBy;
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
  EXPECT_EQ(blockingListeners,
            (std::vector<std::string>{"window groups (listener)", "money services (listener)",
                                      "services (listener)"}));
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
    form.InputHooks.ShowBrowserForm = [] {};
    after = StaleMarks(TakeSeamCensus(form));
    form.InputHooks.ShowBrowserForm = nullptr;
  });
  EXPECT_EQ(before, std::vector<std::string>{});
  EXPECT_EQ(after, std::vector<std::string>{"TFormInputHooks::ShowBrowserForm (left out)"});
}

}  // namespace

}  // namespace seam_census_test
