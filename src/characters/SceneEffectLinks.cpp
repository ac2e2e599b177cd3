/*
 * Registers the existing EffectManage instance with the creation table.
 */
#include "characters/SceneEffectLinks.h"

#include "shell/CreationTable.h"
#include "world/FT_SceneEffect.h"

void InstallSceneEffects() {
  RegisterCreationInstance<TFT_EffectManage>(32, "EffectManage", EffectManage);
}
