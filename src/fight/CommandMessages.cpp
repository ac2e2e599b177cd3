// The command requests 50/1 and 50/2 and the round start 52/1, and the seams command input
// fills.
#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "fight/DZ_Command.h"
#include "fight/DZ_Fight.h"
#include "fight/DZ_FightForm1.h"
#include "fight/RE_BattleMainForm.h"
#include "fight/RE_BattleSkillForm.h"
#include "fight/RE_SkillForm.h"
#include "fight/Se_NPCSkillForm.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "support/seam_calls.h"

namespace {

constexpr uint8_t kRound = 50;
constexpr uint8_t kCommandRound = 52;

// The acting fighter and the clicked one, both placed; null when either is missing.
struct TCommandPair {
  const TFightHum* Actor = nullptr;
  const TFightHum* Target = nullptr;
};

// Gives both fighters or neither, so the builders need to test Actor only. A ClickedSlot below 1
// means no target and is not looked up.
TCommandPair CommandPair() {
  if (!g_FightField) return {};
  const TFightHum* actor = g_FightField->GetActingFighter();
  const TFightHum* target =
      g_FightField->ClickedSlot >= 1 ? g_FightField->Fighter(g_FightField->ClickedSlot) : nullptr;
  if (!actor || !target) return {};
  return {actor, target};
}

// Both requests open with these four bytes, the actor's cell before the target's and the row
// before the column.
void WriteCells(TMessageWriter& m, const TCommandPair& pair) {
  m.Byte(pair.Actor->Row).Byte(pair.Actor->Col).Byte(pair.Target->Row).Byte(pair.Target->Col);
}

// An attribute change of the player (pet slot 0) or of a pet reaches the battle's shown
// numbers, or its fighter's maxima; the caller passes only the codes that follow.
void FollowFighter(uint8_t petSlot, uint8_t code, int32_t value) {
  if (!g_FightField || !g_Player) return;
  const THuman* owner =
      petSlot == 0 ? static_cast<const THuman*>(g_Player) : g_Player->Pet(petSlot);
  if (!owner) return;
  const int slot = petSlot == 0 ? g_FightField->SlotOfPlayer(g_Player->Id)
                                : g_FightField->SlotOfPet(owner->Id, g_Player->Id);
  // Slot 0 means the player or pet has no place in this battle. Leaving without a fighter also
  // keeps the shown numbers below from being indexed with 0.
  TFightHum* fighter = slot != 0 ? g_FightField->Fighter(slot) : nullptr;
  if (!fighter) return;
  const auto index = static_cast<size_t>(slot);
  // HP and SP take the value passed in, while the maxima are copied from the owner, so the owner's
  // own figures must be up to date before this is called. Any code not named here ends in the
  // MaxHP branch.
  if (code == kAttrHP) {
    g_FightField->LastShownHp[index] = value;
  } else if (code == kAttrSP) {
    g_FightField->LastShownSp[index] = static_cast<uint16_t>(value);
  } else if (code == kAttrMaxSpBonus) {
    fighter->MaxSP = owner->MaxSP;
  } else {
    fighter->MaxHP = owner->MaxHP;
  }
}

}  // namespace

// Appends two random bytes. The first is drawn below a bound that is itself random: at least 200
// when both addresses are equal, otherwise drawn from Random(220), where a bound of 0 skips the
// second draw and gives 0. Without FCtrl the addresses count as different.
void WriteCommandFillers(TMessageWriter& m) {
  platform::Clock& clock = platform::GetClock();
  const bool sameAddress = FCtrl && FCtrl->RemoteAddress == FCtrl->LocalAddress;
  const uint32_t bound = sameAddress ? 200 + clock.Random(56) : clock.Random(220);
  const uint32_t a = bound != 0 ? clock.Random(bound) : 0;
  const uint32_t b = clock.Random(256);
  m.Byte(static_cast<uint8_t>(a)).Byte(static_cast<uint8_t>(b));
}

// The builders look the fighters up when a request is built, not when they are registered. They
// answer false before writing anything if the pair is incomplete. The order of the writes is the
// layout of the message, with the fillers between the action or item and the slot.
void InstallCommandMessages(TFConnect& connect) {
  connect.RegisterBuilder(kRound, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    const TCommandPair pair = CommandPair();
    if (!pair.Actor) return false;
    WriteCells(m, pair);
    m.Word(pair.Actor->ActionId);
    WriteCommandFillers(m);
    m.Byte(pair.Actor->CrystalSlot);
    return true;
  });
  connect.RegisterBuilder(kRound, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    const TCommandPair pair = CommandPair();
    if (!pair.Actor) return false;
    WriteCells(m, pair);
    m.Word(pair.Actor->ItemId);
    WriteCommandFillers(m);
    m.Byte(pair.Actor->ItemSlot).Byte(pair.Actor->PicnicUse);
    return true;
  });
  connect.RegisterHandler(kCommandRound, 1, [](const TMessageContext&, TMessageView&) {
    if (g_FightField) g_FightField->BeginCommandInput();
  });
  InstallSkillFormMessages(connect);
}

void SetUpFightCommands(TForm1& form) {
  form.InputHooks.FieldLeftClick = [](int32_t, int32_t) {
    if (!g_FightManage) return;
    // The member panel gets the click first; only when it does not take it does the click go on to
    // the fighters in the field.
    if (RE_BattleMainForm && RE_BattleMainForm->Visible && RE_BattleMainForm->ClickMemberPanel())
      return;
    g_FightManage->ClickFighter();
  };
  form.InputHooks.FieldDblClick = [](int32_t, int32_t) {
    if (g_FightManage) g_FightManage->DoubleClickFighter();
  };
  form.InputHooks.FieldRightClick = [] {
    if (!g_FightField) return;
    // The command is reset even when the main form is missing; the buttons come back only while a
    // fighter is acting.
    g_FightField->ResetActingCommand();
    if (RE_BattleMainForm && g_FightField->ActingSlot > 0)
      RE_BattleMainForm->SetButtonsVisible(true);
  };
  SetUpSkillForm(form);
}

// Fills the hooks through which the character code reaches the battle, then installs the forms.
// The hooks test g_FightField at each call, so they may be called when there is no battle: no pet
// is acting then, and ending the input does nothing.
void InstallFightCommands() {
  FigureNeighbours.FollowFighter = FollowFighter;
  PetNeighbours.ActingFighterIsPet = [] {
    const TFightHum* acting = g_FightField ? g_FightField->GetActingFighter() : nullptr;
    return acting && acting->Kind == kKindPet;
  };
  PetNeighbours.EndCommandInput = [] {
    if (g_FightField) g_FightField->EndCommandInput();
  };
  InstallBattleMainForm();
  InstallNpcSkillForm();
  InstallBattleSkillForm();
  InstallFightForm1();
  InstallSkillForm();
}
