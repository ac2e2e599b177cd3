#include "quests/MZ_DupMis.h"

#include <memory>

#include "shell/CreationTable.h"

TDupMisManage* DupMisManage = nullptr;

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
