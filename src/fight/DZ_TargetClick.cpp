// The target click: the acting fighter's command checked against its target, sent as 50/1
// (an action) or 50/2 (an item), and input moved on; and the battle view's two mouse
// entries that lead to it.
#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "fight/CH_MotionSkill.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Command.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Skill.h"

namespace {

constexpr uint8_t kTargetClickSealGroup = 178;

void Refuse(const std::string& text, int32_t ms = 1200) {
  SystemNotice(text, ms);
}

bool TargetClickSealed(const TFightHum& fighter) {
  return fighter.States[3].Group == kTargetClickSealGroup ||
         fighter.States[4].Group == kTargetClickSealGroup;
}

bool IsLocalPlayerFighter(const TFightHum& fighter) {
  return g_Player && fighter.Kind == kKindPlayer && fighter.Id == g_Player->Id;
}

// The castle siege's rule on support aimed at a defended cell: true when refused.
bool DefenderSupportRefused(const TFightHum& actor, const TFightHum& target,
                            const std::string& statue, const std::string& device) {
  // Only fighters of side 2 are held to this rule, and only on cells reported as closed to
  // support.
  if (actor.Side != 2 ||
      !Ask(FightCommandNeighbours.DefenderSupportClosed, false, target.Row, target.Col))
    return false;
  const uint8_t holds =
      Ask(FightCommandNeighbours.CastleCellHolds, uint8_t{0}, target.Row, target.Col);
  // The cell's content only picks the notice: 1 shows the statue's text, 2 the device's. Another
  // value still refuses, but shows nothing.
  if (holds == 1) Refuse(statue);
  if (holds == 2) Refuse(device);
  return true;
}

// The target rule of a skill for an action: true when allowed, else its refusal shown.
bool ActionTargetAllowed(uint8_t rule, const TFightHum& actor, const TFightHum& target,
                         int actingSlot) {
  const bool sameSide = actor.Side == target.Side;
  switch (rule) {
    case 0:
      if (!sameSide) return true;
      Refuse("不可對我方進行攻擊"_b5);
      return false;
    case 1:
      if (sameSide) return true;
      Refuse("不可對敵方施展"_b5);
      return false;
    case 2:
      return true;
    case 3:
      if (actingSlot == target.Slot) return true;
      Refuse("該技能只能對自己使用"_b5);
      return false;
    case 5:
      if (sameSide && actingSlot != target.Slot) return true;
      Refuse("無法對該目標使用"_b5);
      return false;
    default:
      // A rule not listed above, such as 4, is refused without a notice.
      return false;
  }
}

// Decides which skills a sealed fighter may still use. The barred ids are tested first, so they
// stay barred even when their effect kind is on the permitted list.
bool SealAllows(const TSkillRecord& skill) {
  static constexpr uint16_t kBarred[] = {15222, 15225, 25067, 15166, 25147};
  static constexpr uint8_t kKinds[] = {1, 2, 10, 11, 12, 13, 20};
  if (std::find(std::begin(kBarred), std::end(kBarred), skill.Id) != std::end(kBarred))
    return false;
  return std::find(std::begin(kKinds), std::end(kKinds), skill.EffectKind) != std::end(kKinds);
}

// The action branch: true when 50/1 went out.
bool SendAction(TFightField& field, TFightHum& actor, TFightHum& target) {
  const uint16_t action = actor.ActionId;
  const int index = FSkill ? FSkill->IndexOfId(action) : 0;
  // Without the skill table the index is 0, so the first test ends the branch before FSkill is
  // dereferenced.
  if (index < 1 || index > FSkill->Count()) return false;
  const TSkillRecord skill = FSkill->Record(index);
  // SP is read from the figure, not the fighter: the player's from g_Player, a pet's from its own
  // record there. SP equal to the cost is enough, so 20 pays for 20. Other kinds are not tested.
  if (actor.Kind == kKindPlayer) {
    if (!g_Player || g_Player->SP < skill.SpCost) {
      Refuse("SP不足"_b5);
      return false;
    }
  } else if (actor.Kind == kKindPet) {
    const int slot = g_Player ? g_Player->PetSlotById(actor.Id) : 0;
    const TFollowNpc* pet = slot != 0 ? g_Player->Pet(slot) : nullptr;
    if (!pet) return false;
    if (pet->SP < skill.SpCost) {
      Refuse("SP不足"_b5);
      return false;
    }
  }
  if (!ActionTargetAllowed(skill.TargetRule, actor, target, field.ActingSlot)) return false;
  // Effect kind 8 needs a fallen target, with HP at 0 or below; kinds 6, 7 and 14 need one with HP
  // left.
  if ((skill.EffectKind == 8 && target.HP > 0) ||
      ((skill.EffectKind == 6 || skill.EffectKind == 7 || skill.EffectKind == 14) &&
       target.HP <= 0)) {
    Refuse("無法使用此技能"_b5);
    return false;
  }
  if (TargetClickSealed(actor) && !SealAllows(skill)) {
    Refuse("該技能封印中,無法使用"_b5);
    return false;
  }
  // Called after the target and seal checks, so an action they refuse never gets this far. A true
  // result ends the click with nothing sent.
  if (field.TakeElementCrystal(action)) return false;
  if (DefenderSupportRefused(actor, target, "守方不可對聖像使用輔助技能"_b5,
                             "守方不可對守城器具使用輔助技能"_b5))
    return false;
  actor.CommandSent = 1;
  if (FConnect) FConnect->SedMessage(50, 1, 0);
  if (action == kCaptureSkill && g_Player) g_Player->WarnCapture(1, target.Slot);
  // Has to run before TargetClick calls NextCommandSlot, while ActingSlot still belongs to this
  // actor. The last argument is 0 because no item was used.
  field.RememberLastCommand(field.ActingSlot, target.Slot, action, 0);
  return true;
}

// The item branch: true when 50/2 went out.
bool SendItem(TFightField& field, TFightHum& actor, TFightHum& target) {
  const uint16_t itemId = actor.ItemId;
  const int index = FItem ? FItem->IndexOfId(itemId) : 0;
  if (index < 1 || index > FItem->Count()) return false;
  const TItemRecord item = FItem->Record(index);
  uint16_t skillId = 0;
  // An item of category 24 brings its own skill, which must be found in both the skill table and
  // the motion table. Other items borrow one by target: kinds 1, 2 and 9 give 10024, the rest
  // 10025.
  if (item.Category == 24) {
    skillId = item.SkillId;
    const int known = FSkill ? FSkill->IndexOfId(skillId) : 0;
    if (known < 1 || known > FSkill->Count()) {
      Refuse("找不到特技資料"_b5);
      return false;
    }
    const int motion = g_MotionSkill ? g_MotionSkill->IndexOfId(skillId) : 0;
    if (motion < 1 || motion > g_MotionSkill->Count()) {
      Refuse("找不到特技檔案"_b5);
      return false;
    }
  } else {
    const bool person = target.Kind == 1 || target.Kind == 2 || target.Kind == 9;
    skillId = person ? 10024 : 10025;
  }
  // Without the skill table the rule is 0, so the item can only be aimed at the other side.
  const uint8_t rule = FSkill ? FSkill->GetTargetRule(skillId) : 0;
  const bool sameSide = actor.Side == target.Side;
  if (rule == 0 && sameSide) {
    Refuse("不可對我方進行攻擊"_b5);
    return false;
  }
  if ((rule == 1 || rule == 3) && !sameSide) {
    Refuse("不可對敵方施展"_b5);
    return false;
  }
  // Self use is judged by cell here, where ActionTargetAllowed compares slots.
  if (rule == 3 && (target.Row != actor.Row || target.Col != actor.Col)) {
    Refuse("只能對自己施展"_b5);
    return false;
  }
  if (DefenderSupportRefused(actor, target, "守方不可對聖像使用輔助道具"_b5,
                             "守方不可對守城器具使用輔助道具"_b5))
    return false;
  const std::string siege = Ask(FightCommandNeighbours.SiegeItemRefusal, std::string(), itemId,
                                target.Row, target.Col, actor.Side);
  // An empty text means no objection; otherwise the text is itself the notice.
  if (!siege.empty()) {
    Refuse(siege);
    return false;
  }
  // The four ids from 33052 to 33055 have two further limits, one on the target's kind and one on
  // the scene.
  if (itemId >= 33052 && itemId <= 33055) {
    if (target.Kind == 2 || target.Kind == 4) {
      Refuse("無法對該目標使用"_b5);
      return false;
    }
    const uint16_t scene = g_Player ? g_Player->SceneId : 0;
    if (scene == 10065 || scene == 10066 || scene == 10068) {
      Refuse("該物禁止在此使用"_b5);
      return false;
    }
  }
  actor.CommandSent = 1;
  if (FConnect) FConnect->SedMessage(50, 2, 0);
  // A sent item is remembered too, so that the bar's repeat button can give it again.
  field.RememberLastCommand(field.ActingSlot, target.Slot, 0, itemId);
  return true;
}

}  // namespace

// Hands the acting fighter's chosen command to SendAction or SendItem, and only after a successful
// send clears it and moves input on. A refusal leaves the command in place, so the player can
// click another target.
void TFightHum::TargetClick(TFightHum& target) {
  TFightField* field = g_FightField.get();
  if (!field || field->ActingSlot <= 0) return;
  if (g_FightManage && g_FightManage->Spectating != 0 && field->AutoFight == 0) return;
  TFightHum* actor = field->GetActingFighter();
  if (!actor) return;
  // Clicking an enemy with nothing chosen counts as a plain attack.
  if (actor->ActionId == 0 && actor->ItemId == 0 && !IsLocalPlayerFighter(target) &&
      target.Side != actor->Side)
    field->ChooseSkill(kPlainAttackSkill);
  field->ClickedSlot = static_cast<int8_t>(target.Slot);
  if (target.Waiting != 0) {
    Refuse("此人物尚未就緒,無法點選"_b5, 2000);
    return;
  }
  // Fetched again because ChooseSkill may have run since, and the branches below must see the
  // command as it is now.
  actor = field->GetActingFighter();
  if (!actor) return;
  bool sent = false;
  if (actor->ActionId != 0) {
    sent = SendAction(*field, *actor, target);
  } else if (actor->ItemId != 0) {
    sent = SendItem(*field, *actor, target);
  } else {
    // With no command chosen, the click only selects the fighter's slot in the form.
    if (RE_BattleMainForm) RE_BattleMainForm->SelectSlot(field->ClickedSlot);
    return;
  }
  if (!sent) return;
  PlayCommandSound("sound\\wav0151.wav");
  if (RE_BattleMainForm) RE_BattleMainForm->SetButtonsVisible(false);
  if (MouseInfo) MouseInfo->SetCursorState(0);
  // Cleared before NextCommandSlot moves input on, while the fighter who gave the command is still
  // the acting one.
  if (TFightHum* acting = field->GetActingFighter()) {
    acting->ActionId = 0;
    acting->ItemId = 0;
    acting->PicnicUse = 0;
  }
  field->NextCommandSlot();
}

// Copies the target to the last-target fields before acting on it. A target of kind 0 is noted but
// not clicked, and without a target the click goes to the form's member panel.
void TFightManage::ClickFighter() {
  Call(FightNeighbours.HideDeveloperPanels);
  SetLastTarget(0);
  if (HasTarget != 0) {
    HasLastTarget = HasTarget;
    LastTargetSlot = TargetSlot;
    LastTargetKind = TargetKind;
    if (TargetKind != 0 && g_FightField) {
      TFightHum* acting = g_FightField->GetActingFighter();
      TFightHum* target = g_FightField->Fighter(TargetSlot);
      if (acting && target) acting->TargetClick(*target);
    }
    return;
  }
  if (RE_BattleMainForm) RE_BattleMainForm->ClickMemberPanel();
}

// Notes the target as ClickFighter does, but offers a whisper instead of giving a command.
void TFightManage::DoubleClickFighter() {
  Call(FightNeighbours.HideDeveloperPanels);
  SetLastTarget(0);
  if (HasTarget != 0) {
    HasLastTarget = HasTarget;
    LastTargetSlot = TargetSlot;
    LastTargetKind = TargetKind;
    if (g_FightField)
      if (TFightHum* target = g_FightField->Fighter(TargetSlot))
        g_FightField->OfferWhisper(*target);
    return;
  }
  if (RE_BattleMainForm) RE_BattleMainForm->WhisperMember();
}
