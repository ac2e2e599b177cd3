/*
 * Maps copy scene ids back to their templates, keeps which templates are open or hidden, and works
 * out which of them the create list may offer. Messages 85/14 and 85/20 change the open states and
 * the hidden ids, and CreatableTemplates reads both; a changed open state also rebuilds the create
 * window's list. The manager lives in a static owner that the creation entry fills and empties, so
 * the message handlers test the global pointer before they use it.
 */
#include "quests/MZ_DupMis.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/CreateDupMisForm.h"
#include "shell/CreationTable.h"

TDupMisManage* DupMisManage = nullptr;

namespace {

// 85/14: count (1), then per entry the template scene (2) and its open state (1).
struct TEntryStates {
  std::vector<std::pair<uint16_t, uint8_t>> States;
  void Read(TMessageView& m) {
    const uint8_t count = m.ReadByte();
    for (int k = 0; k < count; ++k) {
      // The scene is read in a statement of its own because C++ does not fix the order of two
      // reads inside one argument list.
      const uint16_t scene = m.ReadWord();
      States.emplace_back(scene, m.ReadByte());
    }
  }
};

// 85/20: count (1), then the hidden template scenes (2 each).
struct THiddenMissions {
  std::vector<uint16_t> Ids;
  void Read(TMessageView& m) {
    const uint8_t count = m.ReadByte();
    for (int k = 0; k < count; ++k) Ids.push_back(m.ReadWord());
  }
};

}  // namespace

TDupMisManage::TDupMisManage() {
  states_.fill(kOpen);
}

bool TDupMisManage::IsDupScene(uint16_t sceneId) const {
  const int span = TFSceneData::kCopiesPerTemplate * TemplateCount();
  return sceneId >= TFSceneData::kFirstCopyScene && sceneId < TFSceneData::kFirstCopyScene + span;
}

uint16_t TDupMisManage::GetTemplateScene(uint16_t sceneId) const {
  // The range test comes first, since an id outside it would still yield a number below. For 61513
  // the distance is 12, and 12 / 10 + 1 gives template 2.
  if (!IsDupScene(sceneId)) return 0;
  return TemplateScene((sceneId - TFSceneData::kFirstCopyScene) / TFSceneData::kCopiesPerTemplate +
                       1);
}

uint8_t TDupMisManage::EntryState(int n) const {
  return n >= 1 && n <= TemplateCount() ? states_[static_cast<size_t>(n)] : 0;
}

bool TDupMisManage::SetEntryState(uint16_t sceneId, uint8_t state) {
  if (sceneId == 0) return false;
  for (int n = 1; n <= TemplateCount(); ++n) {
    uint8_t& current = states_[static_cast<size_t>(n)];
    // A match that already has the state is passed over, so when two templates share a scene, the
    // same message sent again reaches the second one.
    if (TemplateScene(n) != sceneId || current == state) continue;
    current = state;
    return true;
  }
  return false;
}

bool TDupMisManage::IsListedMission(uint16_t sceneId) const {
  // Empty slots hold 0, so 0 must be refused before the search. Element 0 of the array is not part
  // of the list.
  return sceneId != 0 &&
         std::find(HiddenIds.begin() + 1, HiddenIds.end(), sceneId) != HiddenIds.end();
}

void TDupMisManage::RevMissionList(std::span<const uint16_t> ids) {
  // The message's count byte allows up to 255 ids, so the copy is cut to the slots there are.
  const size_t kept = std::min(ids.size(), static_cast<size_t>(kHiddenIds));
  std::copy_n(ids.begin(), kept, HiddenIds.begin() + 1);
}

std::vector<int> TDupMisManage::CreatableTemplates(
    const std::function<uint16_t(uint16_t)>& levelOf) const {
  std::vector<int> listed;
  for (int n = 1; n <= TemplateCount(); ++n) {
    if (EntryState(n) == kOpen && !IsListedMission(TemplateScene(n))) listed.push_back(n);
  }
  // Each limit is fetched once and stored under its template number, so the comparison never calls
  // levelOf. Limits of 30, 10 and 30 for templates 1, 2 and 3 give the order 2, 3, 1.
  std::vector<uint16_t> level(static_cast<size_t>(TemplateCount()) + 1, 0);
  for (const int n : listed) level[static_cast<size_t>(n)] = levelOf(TemplateRecord(n));
  // Ascending by level limit; among equals the later registered first.
  std::sort(listed.begin(), listed.end(), [&level](int a, int b) {
    const uint16_t la = level[static_cast<size_t>(a)], lb = level[static_cast<size_t>(b)];
    return la != lb ? la < lb : a > b;
  });
  return listed;
}

void InstallDupMisManage() {
  static std::unique_ptr<TDupMisManage> owned;
  RegisterCreationEntry(TCreationEntry{1, "DupMisManage",
                                       [] {
                                         owned = std::make_unique<TDupMisManage>();
                                         DupMisManage = owned.get();
                                         DupMisTemplates = DupMisManage;
                                       },
                                       [] {
                                         // Both globals are cleared before the object is
                                         // destroyed, so neither is left pointing at a dead
                                         // manager.
                                         DupMisTemplates = nullptr;
                                         DupMisManage = nullptr;
                                         owned.reset();
                                       }});
}

void InstallDupMisMessages(TFConnect& connect) {
  connect.RegisterHandler(kMissionMajor, 14,
                          Decoded<TEntryStates>([](const TMessageContext&, const TEntryStates& f) {
                            if (!DupMisManage) return;
                            bool changed = false;
                            // SetEntryState stands left of the || so that it runs for each entry;
                            // the other way round, the first change would skip the rest.
                            for (const auto& [scene, state] : f.States)
                              changed = DupMisManage->SetEntryState(scene, state) || changed;
                            if (changed && CreateDupMisForm) CreateDupMisForm->RebuildMissionList();
                          }));
  connect.RegisterHandler(
      kMissionMajor, 20,
      Decoded<THiddenMissions>([](const TMessageContext&, const THiddenMissions& f) {
        if (DupMisManage) DupMisManage->RevMissionList(f.Ids);
      }));
}
