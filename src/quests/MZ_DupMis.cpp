#include "quests/MZ_DupMis.h"

#include <memory>

#include "shell/CreationTable.h"

TDupMisManage* DupMisManage = nullptr;

bool TDupMisManage::IsDupScene(uint16_t sceneId) const {
  const int span = TFSceneData::kCopiesPerTemplate * TemplateCount();
  return sceneId >= TFSceneData::kFirstCopyScene && sceneId < TFSceneData::kFirstCopyScene + span;
}

uint16_t TDupMisManage::GetTemplateScene(uint16_t sceneId) const {
  if (!IsDupScene(sceneId)) return 0;
  return TemplateScene((sceneId - TFSceneData::kFirstCopyScene) / TFSceneData::kCopiesPerTemplate +
                       1);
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
                                         DupMisTemplates = nullptr;
                                         DupMisManage = nullptr;
                                         owned.reset();
                                       }});
}
