// Command input of a round: who acts, what it chose, the countdowns, and the lookups of
// fighters by the ids of players and pets.
#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "fight/CH_MotionSkill.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Command.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "fight/RE_BattleSkillForm.h"
#include "fight/RE_Skill.h"
#include "fight/RE_SkillForm.h"
#include "fight/Se_NPCSkillForm.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/DZ_ThingManage.h"
#include "items/MK_plierForm.h"
#include "items/Se_EquipForm2.h"
#include "platform/clock.h"
#include "shell/FightState.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/guarded.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

TFightCommandNeighbours FightCommandNeighbours;

namespace {

constexpr uint8_t kStopped = 255;  // a countdown at -1
constexpr uint16_t kRoleModelSkill = 15002;
constexpr int kLastSkillRecord = 2000;

uint32_t CommandNow() {
  return platform::GetClock().GetTickCount();
}

void SetCursor(int32_t kind) {
  if (MouseInfo) MouseInfo->SetCursorState(kind);
}

bool Spectating() {
  return g_FightManage && g_FightManage->Spectating != 0;
}

// Held by a state: a group 1..50 in state slot 2 or group 173 in slot 3.
bool HeldByState(const TFightHum& fighter) {
  const uint8_t group2 = fighter.States[2].Group;
  return (group2 >= 1 && group2 <= 50) || fighter.States[3].Group == 173;
}

// Answers 0 for an unknown skill, which is no valid record index, so callers need a single test.
int KnownSkillIndex(uint16_t skillId) {
  if (!FSkill || skillId == 0) return 0;
  const int index = FSkill->IndexOfId(skillId);
  return index >= 1 && index <= FSkill->Count() ? index : 0;
}

void HideCharacterWindow() {
  if (Se_EquipForm2) Se_EquipForm2->Hide();
}

// The skill window goes away with a chosen command unless the auto-play steers the fight.
void HideSkillWindow() {
  if (Re_SkillForm && Re_SkillForm->Visible && (!g_Player || g_Player->AutoPlay.On == 0))
    Re_SkillForm->Hide();
}

void ShowPage(uint8_t page) {
  if (Se_EquipForm2) Se_EquipForm2->SelectPage(page);
  Call(FightCommandNeighbours.ShowStatusPet, page);
}

// Lets one living fighter of slot 1's side call out. Players are candidates in any case, NPCs just
// when they have a voice number or a voice set.
void PlayBattleCry(const TFightField& field) {
  const TFightHum* first = field.Fighter(1);
  if (!first) return;
  std::vector<const TFightHum*> candidates;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = field.Fighter(slot);
    if (!f || f->Present == 0 || f->Side != first->Side || f->HP <= 0) continue;
    const bool player = f->Kind == kKindPlayer || f->Kind == kKindOtherPlayer;
    const auto npc = static_cast<uint16_t>(f->Id);
    if (player || NpcVoiceNumber(npc) != 0 || NpcVoiceSet(npc) != 0) candidates.push_back(f);
  }
  if (candidates.empty()) return;
  platform::Clock& clock = platform::GetClock();
  const TFightHum& chosen = *candidates[clock.Random(static_cast<uint32_t>(candidates.size()))];
  const uint32_t r = clock.Random(100) + 1;
  // Of 100 rolls, 1 to 10 give _bt33, 11 to 30 _bt32 and 31 to 60 _bt31; from 61 on the side stays
  // silent.
  const char* suffix = r <= 10 ? "_bt33" : r <= 30 ? "_bt32" : r <= 60 ? "_bt31" : nullptr;
  if (!suffix) return;
  const std::string name = CryName(chosen, suffix, true);
  if (name.empty() || !VoicePackHolds(name)) return;
  PlayCommandSound(name + ".ogg");
}

}  // namespace

void PlayCommandSound(const std::string& file) {
  PlaySoundFile(file);
  Call(FightCommandNeighbours.SoundPlayed, file);
}

void TFightHum::ClearLastCommands() {
  LastCommand = {};
}

// Copies a figure into the fight slot. The mount fields are emptied first, so a figure without a
// horse does not keep the mount of the slot's previous fighter.
void TFightHum::Assign(const THuman& source) {
  MountId = 0;
  MountKind = 0;
  MountLook = {};
  const bool player = source.Kind == kKindPlayer || source.Kind == kKindOtherPlayer;
  if (player && source.Horse && source.Horse->NpcId != 0) {
    MountId = static_cast<uint16_t>(source.Horse->NpcId);
    MountKind = source.Horse->MountKind;
    // Just a TPlayer gives access to its pets; for another figure on horseback the look bytes stay
    // empty.
    const auto* rider = dynamic_cast<const TPlayer*>(&source);
    if (const TFollowNpc* pet = rider ? rider->Pet(source.Horse->PetSlot) : nullptr)
      MountLook = pet->LookBytes;
  }
  THuman::Assign(source);
  Kind = source.Kind;
  // The remembered commands belong to whoever held the slot before.
  ClearLastCommands();
}

TFightHum* TFightField::GetActingFighter(TFightHum* fallback) const {
  if (ActingSlot < 1) return fallback;
  TFightHum* fighter = Fighter(ActingSlot);
  return fighter ? fighter : fallback;
}

// Slot 0 means that nobody is acting. The value is clamped to the slot range, and the main form is
// told in the same step so that both show the same fighter.
void TFightField::SetActingSlot(int slot) {
  ActingSlot = static_cast<int8_t>(std::clamp(slot, 0, kFightSlots));
  if (RE_BattleMainForm) RE_BattleMainForm->SelectSlot(ActingSlot);
}

// Searches strictly behind `after` and does not wrap round, so a round of input passes each slot
// once. 0 means that no further own fighter can take a command.
int TFightField::FindNextOwnFighter(int after) const {
  if (!g_Player) return 0;
  for (int slot = std::max(after, 0) + 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = Fighter(slot);
    if (!f || f->Present == 0 || f->OwnerId != g_Player->Id) continue;
    if (f->Kind != 2 && f->Kind != 4 && f->Kind != 13 && f->Kind != 15) continue;
    // ActBlock values from 1 to 100 bar the fighter from acting; 0 and values above 100 do not.
    if (f->Waiting != 0 || (f->ActBlock != 0 && f->ActBlock <= 100)) continue;
    if (f->ShapeCode == 173 || f->ShapeCode == 174 || f->HP <= 0) continue;
    return slot;
  }
  return 0;
}

// Opens a round's input: resets the marks of the slots, makes slot 1 the acting one, passes over a
// fallen or held fighter and starts the countdowns. The marks must be cleared before a slot is
// chosen, because FindNextOwnFighter skips fighters that are still marked as waiting.
void TFightField::BeginCommandInput() {
  CommandPhase = 1;
  ResetRound();
  if (RE_BattleMainForm) RE_BattleMainForm->SelectSlot(0);
  RoundSecondsLeft = CommandTime;
  RoundTick = CommandNow();
  ShowWaitMarks = 0;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = Fighter(slot);
    if (!f) continue;
    f->Waiting = 0;
    f->CommandSent = 0;
    f->CommandReady = 0;
    f->EquipPending = {};
    f->EquipPendingItem = {};
  }
  SetActingSlot(1);
  // A watcher just gets a cursor; the command countdown is not started for it.
  if (IsWatching(g_Player)) {
    SetCursor(Spectating() ? 3 : 6);
    return;
  }
  ShowPage(0);
  if (TFightHum* acting = GetActingFighter(); acting && acting->HP <= 0) {
    acting->CommandSent = 1;
    NextCommandSlot();
  }
  // Looked up again, since NextCommandSlot may have moved on to another fighter or ended the
  // input.
  if (TFightHum* acting = GetActingFighter()) {
    if (HeldByState(*acting)) {
      acting->CommandSent = 1;
      NextCommandSlot();
    } else {
      ResetActingCommand();
    }
  }
  // With nobody left to command this is null, and the countdown that EndCommandInput stopped stays
  // stopped.
  if (const TFightHum* acting = GetActingFighter()) {
    CommandSecondsLeft = CommandTime;
    CommandTick = CommandNow();
    if (!Spectating()) {
      const uint16_t action = acting->ActionId;
      SetCursor(action == 0                   ? 0
                : action == kPlainAttackSkill ? 6
                : action == kRoleModelSkill   ? 8
                                              : 7);
    }
  }
  if (FirstRound != 0) {
    FirstRound = 0;
    Guarded("TFightField.BattleCry", [&] { PlayBattleCry(*this); });
  }
}

// Runs two separate countdowns. The command countdown ends the input when it runs out; the round
// countdown just switches the wait marks, on at 10 seconds left and off at its end.
void TFightField::TickCommandTimer() {
  if (CommandSecondsLeft != kStopped && IsTickElapsed(1000, CommandTick)) {
    --CommandSecondsLeft;
    CommandTick = CommandNow();
    // Sounds from 9 down to 0. The step after 0 gives 255, which is above 9, so the stop itself is
    // silent.
    if (CommandSecondsLeft <= 9) PlayCommandSound("sound\\wav0145.wav");
    if (CommandSecondsLeft == kStopped) EndCommandInput();
  }
  if (RoundSecondsLeft != kStopped && IsTickElapsed(1000, RoundTick)) {
    --RoundSecondsLeft;
    RoundTick = CommandNow();
    if (RoundSecondsLeft == 10) ShowWaitMarks = 1;
    if (RoundSecondsLeft == kStopped) ShowWaitMarks = 0;
  }
}

// Hands the input on to the next own fighter, or ends it when none is left. A held fighter is
// marked as commanded, and the search goes on behind its slot.
void TFightField::NextCommandSlot() {
  // A held fighter is passed over in a loop rather than by recursion: sixteen at most.
  for (int guard = 0; guard <= kFightSlots && ActingSlot > 0; ++guard) {
    const TFightHum* acting = GetActingFighter();
    if (acting && acting->CommandSent != 0) HideCharacterWindow();
    HideBattleSkillForm();
    HideSkillWindow();
    if (RE_BattleMainForm) RE_BattleMainForm->ShownSlot = 0;
    const int next = FindNextOwnFighter(ActingSlot);
    if (next != 0) {
      SetActingSlot(next);
      const TFightHum* f = Fighter(next);
      const int pet = g_Player && f ? g_Player->PetSlotById(f->Id) : 0;
      ShowPage(static_cast<uint8_t>(pet));
    } else {
      SetActingSlot(0);
      EndCommandInput();
    }
    TFightHum* now = GetActingFighter();
    // Null here means that the input was just ended above.
    if (!now) break;
    if (!HeldByState(*now)) {
      ResetActingCommand();
      return;
    }
    now->CommandSent = 1;
  }
  // Reached with slot 0 when the last fighter is done. During auto-fight the fight buttons and the
  // NPC skill window are left as they are.
  if (ActingSlot == 0 && AutoFight == 0) {
    Call(FightNeighbours.SetFightButtons, uint8_t{0});
    if (Se_NPCSkillForm && Se_NPCSkillForm->Visible) Se_NPCSkillForm->Hide();
  }
}

void TFightField::FinishItemCommand() {
  TFightHum* acting = GetActingFighter();
  if (!acting) return;
  // Set before NextCommandSlot, which closes the character window just for a fighter whose command
  // is marked as sent.
  acting->CommandSent = 1;
  if (RE_BattleMainForm) RE_BattleMainForm->SetButtonsVisible(false);
  SetCursor(0);
  acting->ActionId = 0;
  acting->ItemId = 0;
  NextCommandSlot();
}

bool TFightField::ActingFighterCommanded() const {
  const TFightHum* acting = GetActingFighter();
  // True as well when nobody is acting: there is no command left to wait for.
  return !acting || acting->CommandSent != 0;
}

bool TFightField::PlayerFighterInState2() const {
  if (!g_HumManage) return false;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = Fighter(slot);
    if (!f || (f->Kind != kKindPlayer && f->Kind != kKindOtherPlayer)) continue;
    // The state is read from the scene's figure of the same id, as the fighter in the slot is just
    // a copy. A player without a scene figure is passed over.
    const TPlayers* human = SceneHuman(g_HumManage->IndexOfId(f->Id));
    if (human && human->InFight == TInFight::kNoMedals) return true;
  }
  return false;
}

// For a team leader this asks about the player's own fighter, for anyone else about the leader's.
// Without a leader id, or with the leader not in the field, the answer is false.
bool TFightField::LeaderFallen(const TPlayer& player) const {
  const bool leads = player.TeamRole == 1;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = Fighter(slot);
    if (!f || f->HP != 0) continue;
    if (leads && f->Kind == kKindPlayer && f->Id == player.Id) return true;
    if (!leads && player.TeamLeaderId != 0 && f->Kind == kKindOtherPlayer &&
        f->Id == player.TeamLeaderId)
      return true;
  }
  return false;
}

// Closes the input, whether the last fighter was commanded or the time ran out. The round
// countdown is not touched and goes on.
void TFightField::EndCommandInput() {
  CommandSecondsLeft = kStopped;
  SetActingSlot(0);
  if (!IsWatching(g_Player)) SetCursor(0);
  if (MK_plierForm && MK_plierForm->Visible) MK_plierForm->Hide();
  Call(FightCommandNeighbours.HideWorkWindows);
  HideCharacterWindow();
  Call(FightCommandNeighbours.HideStatusWindow);
  if (RE_BattleMainForm) RE_BattleMainForm->CloseInput();
}

void TFightField::ResetActingCommand() {
  SetCursor(0);
  // Id 0 empties action and item and returns before buttons or windows are hidden. The call is
  // left out while spectating, because ChooseSkill would clear that flag.
  if (!Spectating()) ChooseSkill(0, 1);
  TFightHum* acting = GetActingFighter();
  if (acting) acting->PicnicUse = 0;
  if (!IsWatching(g_Player) && RE_BattleMainForm && RE_BattleMainForm->ShownSlot != ActingSlot)
    RE_BattleMainForm->SelectSlot(ActingSlot);
}

// Runs the shared check on the action, which may be changed in place. The answer is 254 for no
// action, 255 for no actor and otherwise what the check says; if the check itself breaks off, the
// answer is 0.
uint8_t TFightField::FitSkillToActor(uint16_t& actionId, uint8_t mode) {
  if (actionId == 0) return 254;
  const TFightHum* actor = GetActingFighter();
  if (!actor || actor->Id == 0) {
    actionId = 0;
    return 255;
  }
  uint8_t result = 0;
  if (!Guarded("TFightField.FitSkillToActor", [&] {
        if (FightCommandNeighbours.CheckSkillUsable)
          result = FightCommandNeighbours.CheckSkillUsable(*actor, actionId, mode);
      }))
    return 0;
  // Tested a second time because the check can set the id to 0.
  if (actionId == 0) return 254;
  return result;
}

// Stores the action on the acting fighter, then picks the cursor and clears the windows away. The
// check's answer is not used: a refusal shows in the id, which has become 0 or another skill by
// the time it is stored.
void TFightField::ChooseSkill(uint16_t actionId, uint8_t mode) {
  FitSkillToActor(actionId, mode);
  TFightHum* actor = GetActingFighter();
  if (actor) {
    actor->ActionId = actionId;
    actor->ItemId = 0;
  }
  if (g_FightManage) g_FightManage->Spectating = 0;
  const int index = FSkill && actionId != 0 ? FSkill->IndexOfId(actionId) : 0;
  // For action 0 or an unknown skill the work ends here, with cursor, buttons and windows
  // unchanged.
  if (index < 1 || index > kLastSkillRecord || index > FSkill->Count()) return;
  const TSkillRecord skill = FSkill->Record(index);
  // The first three branches pick the cursor without asking whether the skill is learned; that
  // question is put just in the last one.
  if (skill.EffectKind == 10 || skill.EffectKind == 12) {
    SetCursor(0);
  } else if (skill.EffectKind == 11) {
    SetCursor(8);
  } else if (skill.Type == 0) {
    SetCursor(6);
  } else {
    const auto learned = [&](uint8_t petSlot) {
      return Ask(FightCommandNeighbours.HasLearnedSkill, false, petSlot, actionId);
    };
    bool allowed = true;
    // Slot 1 and fighters that are not pets are judged by the player's skills, a pet by its NPC
    // record or by what the current pet has learned.
    if (ActingSlot >= 1 && actor && (ActingSlot == 1 || actor->Kind != kKindPet)) {
      if (skill.Key == 0) return;
      // The key is compared with kMaxKey before it indexes SkillLevels.
      allowed = learned(0) || (g_Player && skill.Key <= TFSkill::kMaxKey &&
                               g_Player->SkillLevels[skill.Key].Level != 0);
    } else if (ActingSlot >= 2 && actor) {
      bool own = false;
      if (FNpc) {
        const uint16_t npc = FNpc->IndexOfId(static_cast<uint16_t>(actor->Id));
        if (npc != 0) {
          const auto skills = FNpc->Record(npc).Skills;
          own = std::find(skills.begin(), skills.end(), actionId) != skills.end();
        }
      }
      allowed = own || learned(g_Player ? g_Player->CurPetSlot : 0);
    }
    if (!allowed) {
      SystemNotice("無學此特技"_b5, 2000);
      return;
    }
    SetCursor(7);
  }
  if (RE_BattleMainForm) RE_BattleMainForm->SetButtonsVisible(false);
  HideBattleSkillForm();
  HideSkillWindow();
}

// Makes a bag item the acting fighter's command after checking that it can be used in a fight.
// Nothing is consumed here; the fighter just remembers item and bag slot.
void TFightField::UseItem(uint16_t itemId, int bagSlot) {
  // A bag slot beyond the bag's 50 is refused as one below 1 is: it names no slot.
  if (itemId == 0 || bagSlot < 1 || bagSlot > kBagSlots || !FItem) return;
  const int index = FItem->IndexOfId(itemId);
  if (index < 1 || index > FItem->Count()) return;
  const TItemRecord item = FItem->Record(index);
  if (PlayerStores) {
    const TThing& held = PlayerStores->Bag[bagSlot];
    if (held.ItemId == itemId && held.Count == 0) {
      SystemNotice("道具數量不夠"_b5, 1200);
      return;
    }
  }
  if (item.Kind == 127 || item.Kind == 128) {
    SystemNotice(std::string(notice::kInFight), notice::kQuickMs);
    return;
  }
  if (item.Category == 24) {
    // An item of category 24 works through a skill, so both the skill record and a motion for it
    // must exist.
    const bool motion = g_MotionSkill && g_MotionSkill->IndexOfId(item.SkillId) >= 1 &&
                        g_MotionSkill->IndexOfId(item.SkillId) <= g_MotionSkill->Count();
    if (KnownSkillIndex(item.SkillId) == 0 || !motion) {
      SystemNotice("無法使用"_b5, 1200);
      return;
    }
  } else {
    if (item.EquipSlot != 8) {
      SystemNotice("無法使用"_b5, 1200);
      return;
    }
    if (TFItem::IsNoFightItem(itemId) || TFItem::IsId34168(itemId)) {
      SystemNotice(std::string(notice::kInFight), notice::kQuickMs);
      return;
    }
    if (item.Effect1 == 0) {
      SystemNotice("無法使用"_b5, 1200);
      return;
    }
  }
  TFightHum* actor = GetActingFighter();
  if (actor) {
    actor->ItemId = itemId;
    actor->ItemSlot = static_cast<uint8_t>(bagSlot);
    // The item replaces a chosen action, so that the fighter does not hold two commands.
    actor->ActionId = 0;
    actor->PicnicUse = 0;
    SetCursor(7);
    if (g_FightManage) g_FightManage->Spectating = 0;
  }
  if (actor && actor->ItemId != 0 && RE_BattleMainForm) RE_BattleMainForm->SetButtonsVisible(false);
}

// Answers true when the command is refused for want of a crystal, and false when it may go on,
// which includes skills that need none.
bool TFightField::TakeElementCrystal(uint16_t actionId) {
  struct TCrystalRule {
    uint16_t Skill;
    std::array<uint16_t, 3> Items;
    std::string Notice;
  };
  static const TCrystalRule kRules[] = {
      {17011, {33048, 33041, 33058}, "沒有水琉璃無法使用該特技"_b5},
      {17013, {33050, 33043, 33060}, "沒有風琉璃無法使用該特技"_b5},
      {17018, {33047, 33040, 33057}, "沒有地琉璃無法使用該特技"_b5},
      {17019, {33049, 33042, 33059}, "沒有火琉璃無法使用該特技"_b5},
  };
  TFightHum* actor = GetActingFighter();
  // Emptied first, so the slot found for an earlier skill does not cling to a command that needs
  // no crystal.
  if (actor) actor->CrystalSlot = 0;
  for (const TCrystalRule& rule : kRules) {
    if (rule.Skill != actionId) continue;
    // The order of the list is the order of preference: for skill 17011 the bag is searched for
    // 33048, then 33041, then 33058.
    for (const uint16_t item : rule.Items) {
      if (const int slot = NextBagSlotOf(item, 0); slot != 0) {
        if (actor) actor->CrystalSlot = static_cast<uint8_t>(slot);
        return false;
      }
    }
    SystemNotice(rule.Notice, 2000);
    ResetActingCommand();
    // Choosing the skill hid the buttons; after the refusal the player needs them to choose again.
    if (RE_BattleMainForm) RE_BattleMainForm->SetButtonsVisible(true);
    return true;
  }
  return false;
}

// The answer is also an index: 1 and 2 select the entry in LastCommand and LastCommandKind, and 0
// means that the slot has no commands to remember.
int TFightField::CommandOwnerKind(int slot) const {
  const TFightHum* f = slot >= 1 ? Fighter(slot) : nullptr;
  if (!f) return 0;
  if (f->Kind == kKindPlayer) return 1;
  if (f->Kind == kKindPet) return 2;
  return 0;
}

// Notes a command on its actor and its target, both under the actor's owner kind, and passes the
// skill on to the recent list. Commands of other players and their pets are ignored.
void TFightField::RememberLastCommand(int actorSlot, int targetSlot, uint16_t skillId,
                                      uint16_t itemId) {
  if (!g_Player || actorSlot < 1 || actorSlot > kFightSlots) return;
  TFightHum* actor = Fighter(actorSlot);
  if (!actor) return;
  const bool own = (actor->Kind == kKindPlayer && actor->Id == g_Player->Id) ||
                   (actor->Kind == kKindPet && actor->OwnerId == g_Player->Id);
  const int k = own ? CommandOwnerKind(actorSlot) : 0;
  if (k == 0) return;
  if (g_FightManage && skillId != 0) g_FightManage->RememberRecentSkill(skillId, actorSlot);
  TFightHum* target = targetSlot >= 1 && targetSlot <= kFightSlots ? Fighter(targetSlot) : nullptr;
  const auto entry = [k](TFightHum* f) -> TFightHum::TLastCommand* {
    return f ? &f->LastCommand[static_cast<size_t>(k)] : nullptr;
  };
  // Wiped on both before the new values go in, since some branches below set just Kind and Id and
  // would leave an old target slot standing.
  for (TFightHum* f : {actor, target})
    if (auto* e = entry(f)) {
      e->TargetSlot = 0;
      e->Id = 0;
      e->Extra = 0;
    }
  TFightHum::TLastCommand& mine = *entry(actor);
  const auto slotByte = static_cast<uint8_t>(std::max(targetSlot, 0));
  const int index = KnownSkillIndex(skillId);
  if (index == 0) {
    if (itemId == 0 || !FItem || FItem->IndexOfId(itemId) == 0) return;
    // The stored kinds are 4 for an item, 1, 2 and 3 for effect kinds 10, 11 and 12, 6 for a skill
    // of Type 0 and 7 for other skills.
    mine = {4, slotByte, itemId, 0};
    // When the actor targets itself both entries are the same one, and the target's part must not
    // overwrite it.
    if (auto* e = entry(target); e && e != &mine) {
      e->Kind = 4;
      e->Id = itemId;
    }
  } else {
    const TSkillRecord skill = FSkill->Record(index);
    if (skill.EffectKind == 10) {
      mine.Kind = 1;
      mine.Id = skillId;
    } else if (skill.EffectKind == 11) {
      mine = {2, slotByte, skillId, 0};
      // For effect kind 11 the mark goes to the fighter in ClickedSlot, not to the one in
      // `targetSlot`.
      if (TFightHum* clicked = ClickedSlot >= 1 ? Fighter(ClickedSlot) : nullptr;
          clicked && clicked != actor)
        clicked->LastCommand[static_cast<size_t>(k)].Kind = 2;
    } else if (skill.EffectKind == 12) {
      mine.Kind = 3;
      mine.Id = skillId;
    } else {
      const uint8_t kind = skill.Type == 0 ? 6 : 7;
      mine = {kind, slotByte, skillId, 0};
      if (auto* e = entry(target); e && e != &mine) {
        e->Kind = kind;
        if (kind == 7) e->Id = skillId;
      }
    }
  }
  // AutoCommand reads this next time: a 6 makes it try the plain attack before the recent skills.
  if (g_FightManage) g_FightManage->LastCommandKind[static_cast<size_t>(k)] = mine.Kind;
}

// Slots count from 1, so 0 safely means not found; it is also the answer while the player neither
// fights nor watches.
int TFightField::SlotOfPlayer(int32_t id) const {
  if (!IsFightingOrWatching(g_Player)) return 0;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = Fighter(slot);
    if (f && f->Present != 0 && (f->Kind == kKindPlayer || f->Kind == kKindOtherPlayer) &&
        f->Id == id)
      return slot;
  }
  return 0;
}

int TFightField::SlotOfPet(int32_t id, int32_t ownerId) const {
  if (!IsFightingOrWatching(g_Player)) return 0;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = Fighter(slot);
    // Pet id and owner must both match, so a pet with the same id under another owner is not
    // taken.
    if (f && f->Present != 0 && f->Kind == kKindPet && f->Id == id && f->OwnerId == ownerId)
      return slot;
  }
  return 0;
}

// Answers the owner's first pet in slot order, for callers that do not know the pet's id.
int TFightField::SlotOfOwnersPet(int32_t ownerId) const {
  if (!IsFightingOrWatching(g_Player)) return 0;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = Fighter(slot);
    if (f && f->Present != 0 && f->Kind == kKindPet && f->Id != 0 && f->OwnerId == ownerId)
      return slot;
  }
  return 0;
}

TFightHum* TFightField::FighterById(int32_t id, int32_t ownerId) const {
  // An owner id of 0 makes `id` a player's id; any other value makes it a pet's.
  const int slot = ownerId != 0 ? SlotOfPet(id, ownerId) : SlotOfPlayer(id);
  return slot != 0 ? Fighter(slot) : nullptr;
}

void TFightField::OfferWhisper(const TFightHum& fighter) {
  if (fighter.Kind != kKindOtherPlayer) return;
  // Offered just to watchers or while no own fighter awaits a command, so choosing a target does
  // not change the whisper partner.
  if (IsWatching(g_Player) || ActingSlot == 0)
    Call(FightCommandNeighbours.SetWhisperTarget, fighter.Id);
}
