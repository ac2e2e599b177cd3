// Auto-play's installation: the two windows' loader entries, the scene-entry reload, and the
// entries of the folders below that reach the windows (the remote control's use and right
// click, the status icon, the chat bar's button, drops on the method keys and discard slots,
// a deleted character's file, the information overlay) and the fight's map questions that
// no other feature answers.
#include <cmath>

#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "fight/FightNeighbours.h"
#include "fight/SkillFormNeighbours.h"
#include "hud/ChatNeighbours.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_SystemForm.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "quests/TimeEffectStatusForm.h"
#include "roles/RoleMessages.h"
#include "services/HL_AutoPlayFormPlus.h"
#include "services/TH_AutoPlayForm.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_StartupSettings.h"

namespace {

void ShowAutoPlayWindow() {
  if (TH_AutoPlayForm != nullptr) TH_AutoPlayForm->Show();
}

void StopAutoPlayFromOutside() {
  if (TH_AutoPlayForm != nullptr) TH_AutoPlayForm->StopAutoPlay();
}

int32_t Amount(int64_t maximum, int32_t percent) {
  return static_cast<int32_t>((maximum * percent + 99) / 100);
}

TAutoPlayOverlaySettings OverlaySettings() {
  TAutoPlayOverlaySettings s;
  if (g_Player == nullptr) return s;
  const TAutoPlayState& a = g_Player->AutoPlay;
  s.AutoAttack = a.Switch(1);
  s.AdvancedFight = a.BattlePlans[0].Active != 0;
  s.PetAdvancedFight = a.BattlePlans[1].Active != 0;
  s.Wander = a.Switch(2);
  s.AutoPotions = a.Switch(3);
  s.BackWithoutPotions = a.Switch(4);
  s.LeaveAfterDeaths = a.Switch(5);
  s.LeaveAfterPetDeaths = a.Switch(6);
  s.PlayerHpPercent = a.PlayerHpPercent;
  s.PlayerHp = Amount(g_Player->MaxHP, a.PlayerHpPercent);
  s.PlayerSpPercent = a.PlayerSpPercent;
  s.PlayerSp = Amount(g_Player->MaxSP, a.PlayerSpPercent);
  s.PetHpPercent = a.PetHpPercent;
  s.PetSpPercent = a.PetSpPercent;
  if (const TFollowNpc* pet = g_Player->CurrentPet()) {
    s.HasPet = true;
    s.PetHp = Amount(pet->MaxHP, a.PetHpPercent);
    s.PetSp = Amount(pet->MaxSP, a.PetSpPercent);
  }
  s.PlayerDeaths = a.CounterA;
  s.PlayerDeathLimit = a.LimitA;
  s.PetDeaths = a.CounterB;
  s.PetDeathLimit = a.LimitB;
  s.TimedLeave = a.Switch(8);
  s.TakeOffWorn = a.Switch(9);
  s.ThrowAway = a.Switch(10);
  return s;
}

int DiscardSlotOf(const TSe_GrBasic* target) {
  if (TH_AutoPlayForm == nullptr || target == nullptr) return 0;
  for (int i = 1; i <= kDiscardSlots; ++i)
    if (TH_AutoPlayForm->ThrowSlots[static_cast<size_t>(i)] == target) return i;
  return 0;
}

int MethodKeyOf(const TSe_GrBasic* target) {
  return HL_AutoPlayFormPlus != nullptr ? HL_AutoPlayFormPlus->KeyOf(target) : 0;
}

bool DropSkillOnKey(const TSe_GrBasic* target, uint16_t skillId) {
  const int key = MethodKeyOf(target);
  if (key == 0) return false;
  HL_AutoPlayFormPlus->SetSkill(key, skillId);
  return true;
}

void JoinAutoPlaySeams() {
  const auto running = [] { return g_Player != nullptr && g_Player->AutoPlay.On != 0; };
  StatusIconHooks.AutoPlayOn = running;
  // Stalls, the vehicle from a click on the player and other actions wait while it runs.
  FigureNeighbours.RemoteControlling = running;
  StatusIconHooks.ShowAutoPlay = ShowAutoPlayWindow;
  StatusIconHooks.StopAutoPlay = StopAutoPlayFromOutside;
  ChatNeighbours.ShowAutoPlay = ShowAutoPlayWindow;
  ChatNeighbours.AutoPlaySecond = StopAutoPlayFromOutside;
  ItemRuleNeighbours.StartAutoPlay = [](uint8_t slot) {
    if (g_Player != nullptr) g_Player->AutoPlay.RemoteControlSlot = slot;
    ShowAutoPlayWindow();
  };
  ItemRuleNeighbours.AutoPlayKeyOf = MethodKeyOf;
  ItemRuleNeighbours.AutoPlaySetItem = [](int key, uint16_t itemId) {
    if (HL_AutoPlayFormPlus != nullptr) HL_AutoPlayFormPlus->SetItem(key, itemId);
  };
  ItemRuleNeighbours.AutoPlayUnitOf = DiscardSlotOf;
  ItemRuleNeighbours.AutoPlaySetUseItem = [](int unit, uint16_t itemId) {
    if (TH_AutoPlayForm != nullptr) TH_AutoPlayForm->SetThrowItem(unit, itemId);
  };
  // The remote control's right click stops the auto-play it started, as Stop does.
  ItemWindowNeighbours.StopAutoPlayWith = [](int slot) {
    if (g_Player == nullptr || g_Player->AutoPlay.On == 0) return;
    if (g_Player->AutoPlay.RemoteControlSlot != slot) return;
    StopAutoPlayFromOutside();
  };
  SkillFormNeighbours.DropOnAutoPlayKey = [](TSe_GrBasic* target, uint16_t skillId) {
    return DropSkillOnKey(target, skillId);
  };
  HotKeyNeighbours.DropOnAutoPlayKey = [](TSe_GrBasic* target, uint16_t skillId) {
    return DropSkillOnKey(target, skillId);
  };
  RoleNeighbours.DeleteAutoPlaySettings = [](int32_t roleId) {
    if (roleId != 0) DeleteAutoPlaySettingsFile(roleId);
  };
  FigureDataNeighbours.AutoPlaySettings = OverlaySettings;
}

// The map questions of the fight and the options that wait on no other feature: the idle
// mode is the short memory mode; the bath is the figure's own flag; nothing sets the busy
// and training flags.
void JoinFightQuestions() {
  SystemFormNeighbours.IdleMode = [] {
    return Form1 != nullptr && Form1->MemoryMode == kShortMemory;
  };
  SystemFormNeighbours.RecordPointSaved = [] { return false; };
  FightNeighbours.Bathing = [](const THuman& figure) { return figure.Bathing != 0; };
  FightNeighbours.FigureBusy = [](const THuman&) { return false; };
  FightNeighbours.InTrainingScene = [] { return false; };
}

}  // namespace

void InstallAutoPlay() {
  InstallAutoPlayForm();
  InstallAutoPlayFormPlus();
  JoinAutoPlaySeams();
  JoinFightQuestions();
}
