/*
 * Decodes the fight's round and status messages and applies them to the fighters on the field.
 * InstallRoundMessages registers the handlers under message numbers 50 and 53; they read the bytes
 * into a field struct and then change the fighter it names. Fighters are addressed by row and
 * column, and a message for an empty place changes nothing. Both round results, 50/1 and 50/2, go
 * through BeginRound, and 50/1 then loads each actor's effects before starting its action. Status
 * messages keep a fighter's state entries, icons and flags in step with one another.
 */
#include "fight/RoundMessages.h"

#include <string_view>

#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_DebugMemo.h"
#include "support/big5_literal.h"
#include "support/guarded.h"
#include "support/seam_calls.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

namespace {

constexpr uint8_t kRoundMessagesRound = 50;
constexpr uint8_t kRoundMessagesEvents = 53;
// Bytes before the effect data in an action record: row, column, two for the action id, mode and
// effect count.
constexpr size_t kActionHead = 6;
constexpr uint16_t kMarkedAction = 15172;
constexpr uint16_t kMarkedActionPlayed = 15173;
constexpr uint8_t kCastAction = 1;
constexpr uint8_t kFallingMotion = 7;
const char* const kRoundError = "Error: FightManage.RevAttackSkill";

// Reads 0 past the end, so a short record decodes without a bounds check at each use. The cast
// keeps high bytes positive: 0xC8 is 200, not -56.
uint8_t ByteAt(std::string_view bytes, size_t at) {
  return at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : 0;
}

// Gives null without a field, for an unknown place and for a fighter that is not present, so
// callers need just one test.
TFightHum* RoundMessagesFighterAt(uint8_t row, uint8_t column) {
  TFightHum* fighter = g_FightField ? g_FightField->FighterAt(row, column) : nullptr;
  return fighter && fighter->Present != 0 ? fighter : nullptr;
}

// What every round result does first: timers off, the round reset, the shown values zeroed.
void BeginRound() {
  if (!g_FightField) return;
  g_FightField->CommandSecondsLeft = 255;
  g_FightField->RoundSecondsLeft = 255;
  g_FightField->ShowWaitMarks = 0;
  g_FightField->ResetRound();
  ZeroLastShown();
  g_FightField->CommandPhase = 0;
}

// Index 0 means the id has no NPC entry, and such a fighter counts as unmarked.
bool NpcMarked(const TFightHum& fighter) {
  if (!FNpc) return false;
  const uint16_t index = FNpc->IndexOfId(static_cast<uint16_t>(fighter.Id));
  return index != 0 && FNpc->Record(index).DirectionScheme == 1;
}

// Resets the round once, then takes the actions in message order. An action whose place is empty
// is skipped and the rest still run.
void RevAttackSkill(const TRoundResultFields& round, TDebugMemo& memo) {
  if (!g_FightField) return;
  BeginRound();
  for (const TRoundResultFields::TAction& action : round.Actions) {
    // The global is read again for each action, so the loop stops if the field went away during
    // the one before.
    if (!g_FightField) return;
    TFightHum* actor = RoundMessagesFighterAt(action.Row, action.Column);
    if (!actor) continue;
    // The first actor found while the field has no leader becomes it; later actors then find one
    // and stay followers. The leader's cast is the one that moves the camera and plays the hits.
    if (!g_FightField->Leader()) {
      actor->Leads = 1;
      g_FightField->HasLeader = 1;
    }
    uint16_t id = action.ActionId;
    // A marked NPC plays 15173 in place of 15172. The swap comes before AddEffect so that the
    // effects and ActionId carry the same id.
    if (id == kMarkedAction && NpcMarked(*actor)) id = kMarkedActionPlayed;
    actor->AddEffect(id, action.EffectCount, action.EffectData, memo);
    actor->ActionId = id;
    // The effects are already loaded at this point, so an actor with HP 0 keeps them but starts no
    // action.
    if (actor->HP == 0) continue;
    // The first two effect bytes are the row and column of the first target. Without effect data
    // both read as 0.
    const int target =
        g_FightField->SlotAt(ByteAt(action.EffectData, 0), ByteAt(action.EffectData, 1));
    g_FightField->StartAction(actor->Slot, kCastAction, target);
  }
}

// 50/2: records of row, column, a word, a count n and n entries of 8 bytes, none played.
struct TItemRoundFields {
  void Read(TMessageView& m) {
    // The cursor counts from 1, so it equals the size while one byte is left. A record takes 5 +
    // 8n bytes, 29 for n = 3. Walking them all shows whether the message is complete, which the
    // handler checks before it resets the round.
    while (m.cursor() <= m.size() && !m.IsShort()) {
      m.Skip(4);
      const uint8_t n = m.ReadByte();
      m.ReadBytes(size_t{n} * 8);
    }
  }
};

// The first row and column only have to name a present fighter; the result is stored on the
// fighter at the second pair.
struct TSelfResultFields {
  uint8_t RowA = 0;
  uint8_t ColumnA = 0;
  uint8_t RowB = 0;
  uint8_t ColumnB = 0;
  uint16_t SkillId = 0;
  uint8_t Group = 0;
  uint8_t Kind = 0;
  uint8_t Sign = 0;
  int32_t Value = 0;
  void Read(TMessageView& m) {
    RowA = m.ReadByte();
    ColumnA = m.ReadByte();
    RowB = m.ReadByte();
    ColumnB = m.ReadByte();
    SkillId = m.ReadWord();
    Group = m.ReadByte();
    Kind = m.ReadByte();
    Sign = m.ReadByte();
    Value = m.ReadLong();
  }
};

void RevSelfResult(const TSelfResultFields& f) {
  if (!RoundMessagesFighterAt(f.RowA, f.ColumnA) || !FSkill) return;
  const uint16_t index = FSkill->IndexOfId(f.SkillId);
  const uint8_t status = index != 0 ? FSkill->Record(index).Byte52 : 0;
  // The group must match the skill's Byte52 and be 241 or 242. A skill with 241 and a message with
  // 242 is dropped, and so is an unknown skill, whose status stays 0.
  if (f.Group != status || (f.Group != 241 && f.Group != 242)) return;
  TFightHum* fighter = RoundMessagesFighterAt(f.RowB, f.ColumnB);
  if (!fighter) return;
  fighter->SelfResult.Kind = f.Kind;
  fighter->SelfResult.Sign = f.Sign;
  fighter->SelfResult.Value = static_cast<uint16_t>(f.Value);
  fighter->SelfResult.Pending = 1;
}

struct TMotionSwitchFields {
  uint8_t Mode = 0;
  uint8_t Row = 0;
  uint8_t Column = 0;
  int32_t Amount = 0;
  void Read(TMessageView& m) {
    Mode = m.ReadByte();
    Row = m.ReadByte();
    Column = m.ReadByte();
    Amount = m.ReadLong();
  }
};

// Mode 1 is stored as 2 and any other mode as 1. HP itself is not changed here: its present value
// is kept in HPBefore beside the planned change.
void RevMotionSwitch(const TMotionSwitchFields& f) {
  TFightHum* fighter = RoundMessagesFighterAt(f.Row, f.Column);
  if (!fighter) return;
  fighter->SwitchPending = f.Mode == 1 ? 2 : 1;
  fighter->SacrificeHp = f.Amount;
  fighter->PlannedHPChange = f.Amount;
  fighter->HPBefore = fighter->HP;
}

struct TAreaRuleFields {
  uint8_t Row = 0;
  uint8_t Column = 0;
  uint8_t Rule = 0;
  void Read(TMessageView& m) {
    Row = m.ReadByte();
    Column = m.ReadByte();
    Rule = m.ReadByte();
  }
};

struct TRoundMessagesCellFields {
  uint8_t Row = 0;
  uint8_t Column = 0;
  void Read(TMessageView& m) {
    Row = m.ReadByte();
    Column = m.ReadByte();
  }
};

// Ends the running round before the fall starts, so no cast is still playing on the fighter. The
// slot number is taken first because it stays usable after the reset.
void RevFighterDown(const TRoundMessagesCellFields& f) {
  TFightHum* fighter = RoundMessagesFighterAt(f.Row, f.Column);
  if (!fighter) return;
  const int slot = fighter->Slot;
  g_FightField->ResetRound();
  ZeroLastShown();
  // The reset may have completed a leave and replaced the fighter: look it up again.
  TFightHum* again = g_FightField->Fighter(slot);
  if (!again || again->Present == 0) return;
  again->SetMotion(kFallingMotion);
  if (Ask(FightNeighbours.SiegeInCastle, false)) {
    // The own side is read from the player's fighter on the field. The notice is given for the
    // player and for other players on that side, not for opponents or other kinds.
    uint8_t ownSide = 0;
    for (int n = 1; n <= kFightSlots; ++n) {
      const TFightHum* f = g_FightField->Fighter(n);
      if (f && f->Present != 0 && f->Kind == kKindPlayer) ownSide = f->Side;
    }
    const bool ownSidePlayer = again->Kind == kKindOtherPlayer && again->Side == ownSide;
    if (again->Kind == kKindPlayer || ownSidePlayer)
      Call(FightNeighbours.AddTalkMsg, again->Name + "死亡超過三回合已飛離戰場"_b5, uint8_t{0});
  }
  // The fall may already have taken it off the field.
  if (TFightHum* standing = g_FightField->Fighter(slot)) standing->ClearStateIcons();
}

struct TStatusTargetFields {
  uint16_t Value = 0;
  uint8_t Row = 0;
  uint8_t Column = 0;
  std::vector<std::pair<uint16_t, uint16_t>> Pairs;
  void Read(TMessageView& m) {
    Value = m.ReadWord();
    Row = m.ReadByte();
    Column = m.ReadByte();
    // Needs two bytes left, so an odd last byte is left unread instead of making the message
    // short: five bytes after the head give two pairs.
    while (m.cursor() + 1 <= m.size()) {
      const uint8_t first = m.ReadByte();
      const uint8_t second = m.ReadByte();
      Pairs.emplace_back(first, second);
    }
  }
};

// Value only decides whether the message counts; it is not stored. The new list replaces the old
// one whole, so a message without pairs empties it.
void RevStatusTargets(const TStatusTargetFields& f) {
  if (f.Value == 0 || !IsFightPlace(f.Row) || !IsFightPlace(f.Column)) return;
  TFightHum* fighter = RoundMessagesFighterAt(f.Row, f.Column);
  if (!fighter) return;
  fighter->StatusPairs = f.Pairs;
}

struct TFighterStatusFields {
  uint8_t Row = 0;
  uint8_t Column = 0;
  uint8_t Group = 0;
  uint16_t SkillId = 0;
  uint8_t Index = 0;
  void Read(TMessageView& m) {
    Row = m.ReadByte();
    Column = m.ReadByte();
    Group = m.ReadByte();
    SkillId = m.ReadWord();
    // Only group 5 needs the index: the server may leave it out.
    m.MissingFieldsReadAsZero();
    Index = m.ReadByte();
  }
};

constexpr uint8_t kRoundMessagesFlagGroup = 172;
constexpr uint8_t kRoundMessagesFlagValueGroup = 55;
constexpr uint8_t kRoundMessagesMarkGroup = 53;

// The state slot of a status group: 2 -> 1, 1 -> 2, 3 -> 3, 8 -> 4, 4 -> 5.
size_t StatusSlot(uint8_t group) {
  switch (group) {
    case 2:
      return 1;
    case 1:
      return 2;
    case 3:
      return 3;
    case 8:
      return 4;
    case 4:
      return 5;
    default:
      // 0 means the group has no entry in States: group 5 lives in StatStates under its own index,
      // and groups 6 and 7 are only icons.
      return 0;
  }
}

// Removes, cancels or sets one status. SkillId 0 clears the entry; otherwise the tests for icon
// groups and opposing kinds must come before the entry is written, since they return without
// storing the new skill.
void RevFighterStatus(const TFighterStatusFields& f) {
  TFightHum* fighter = RoundMessagesFighterAt(f.Row, f.Column);
  if (!fighter || f.Group < 1 || f.Group > 8) return;
  // Index is used as a position in StatStates for group 5 alone, so only that group is held to
  // 1..8.
  if (f.Group == 5 && (f.Index < 1 || f.Index > 8)) return;
  const uint16_t index = FSkill ? FSkill->IndexOfId(f.SkillId) : 0;
  const TSkillRecord skill = index != 0 ? FSkill->Record(index) : TSkillRecord{};
  const uint8_t kind = skill.Byte52;
  const size_t slot = StatusSlot(f.Group);
  // The skill now in the entry, needed to take its icon off. It must be read before the entry is
  // cleared or overwritten.
  const uint16_t held = slot != 0      ? fighter->States[slot].SkillId
                        : f.Group == 5 ? fighter->StatStates[f.Index].SkillId
                                       : 0;
  if (f.SkillId == 0) {
    uint8_t removedKind = 0;
    if (slot != 0) {
      // The kind is saved before the entry is wiped, because the flags below depend on what was
      // removed, and the message names no skill to look it up by.
      removedKind = fighter->States[slot].Group;
      fighter->RemoveStateIcon(held, 0);
      fighter->States[slot] = {};
    } else if (f.Group == 5) {
      removedKind = fighter->StatStates[f.Index].Group;
      fighter->RemoveStateIcon(held, 0);
      fighter->StatStates[f.Index] = {};
    } else {
      fighter->SpecialIcons[f.Group == 6 ? 1 : 2] = 0;
    }
    // Kinds 172 and 55 share StateFlag, as 2 and 1, so removing either one clears it.
    if (removedKind == kRoundMessagesFlagGroup || removedKind == kRoundMessagesFlagValueGroup)
      fighter->StateFlag = 0;
    if (removedKind == kRoundMessagesMarkGroup) fighter->MarkState = 0;
    fighter->FrameLock = kNoFrame;
    return;
  }
  if (f.SkillId == 17013 || f.SkillId == 17018) fighter->RemoveStateIcon(held, 0);
  if (f.Group == 6 || f.Group == 7) {
    fighter->AddStateIcon(f.SkillId, f.Group == 6 ? 1 : 2);
    return;
  }
  // Kinds 172 and 55 cancel each other. With 55 held in StatStates[7], a 172 arriving in group 3
  // removes that entry and its icon, sets StateFlag to 0 and is not stored itself.
  if (f.Group == 3 && kind == kRoundMessagesFlagGroup &&
      fighter->StatStates[7].Group == kRoundMessagesFlagValueGroup) {
    fighter->RemoveStateIcon(fighter->StatStates[7].SkillId, 0);
    fighter->StatStates[7] = {};
    fighter->StateFlag = 0;
    return;
  }
  // The same cancelling the other way round: an arriving 55 removes the 172 held in States[3].
  if (f.Group == 5 && kind == kRoundMessagesFlagValueGroup &&
      fighter->States[3].Group == kRoundMessagesFlagGroup) {
    fighter->RemoveStateIcon(fighter->States[3].SkillId, 0);
    fighter->States[3] = {};
    fighter->StateFlag = 0;
    return;
  }
  if (slot != 0) {
    fighter->States[slot] = {kind, f.SkillId, 0};
    if (f.Group == 3 && kind == kRoundMessagesFlagGroup) fighter->StateFlag = 2;
  } else {
    // Only group 5 gets here, since 6 and 7 returned above and the others have a slot, so Index is
    // within 1..8.
    fighter->StatStates[f.Index] = {0, kind, f.SkillId, 0};
    if (kind == kRoundMessagesFlagValueGroup) fighter->StateFlag = 1;
    if (kind == kRoundMessagesMarkGroup) fighter->MarkState = 1;
  }
  fighter->AddStateIcon(f.SkillId, 0);
  // The first skill with a mark keeps it; later ones do not replace it while StateMarkSkill is
  // set.
  if (fighter->StateMarkSkill == 0 && skill.Byte106 != 0) {
    fighter->StateMark = skill.Byte106;
    fighter->StateMarkSkill = f.SkillId;
  }
}

}  // namespace

// Each record is a length word followed by that many bytes. A record cut off by the end of the
// message stops the loop; the actions read before it stay in the list, but the handler drops the
// whole round.
void TRoundResultFields::Read(TMessageView& m) {
  while (m.cursor() <= m.size()) {
    const uint16_t length = m.ReadWord();
    const std::string_view record = m.ReadBytes(length);
    if (m.IsShort()) return;
    TAction action;
    action.Row = ByteAt(record, 0);
    action.Column = ByteAt(record, 1);
    // The id comes low byte first: 0x44, 0x3B gives 0x3B44, which is 15172.
    action.ActionId = static_cast<uint16_t>(ByteAt(record, 2) | (ByteAt(record, 3) << 8));
    action.Mode = ByteAt(record, 4);
    action.EffectCount = ByteAt(record, 5);
    // Copied into an owned string, because record is only a view of the message's bytes. A record
    // of just six bytes leaves the data empty.
    if (record.size() > kActionHead) action.EffectData = std::string(record.substr(kActionHead));
    if (record.size() < kActionHead) action.EffectCount = 0;
    Actions.push_back(std::move(action));
  }
}

void InstallRoundMessages(TFConnect& connect) {
  connect.RegisterHandler(kRoundMessagesRound, 1,
                          [](const TMessageContext& context, TMessageView& message) {
                            TRoundResultFields round;
                            round.Read(message);
                            // The whole message is decoded before the field is touched, so a short
                            // one changes nothing but the memo.
                            if (message.IsShort()) {
                              context.Memo().Add(kRoundError);
                              return;
                            }
                            // A failure while applying is noted with the same text; actions
                            // already handled by then are not undone.
                            if (!Guarded("TFightManage.RevAttackSkill",
                                         [&] { RevAttackSkill(round, context.Memo()); })) {
                              context.Memo().Add(kRoundError);
                            }
                          });
  connect.RegisterHandler(kRoundMessagesRound, 2,
                          [](const TMessageContext& context, TMessageView& message) {
                            TItemRoundFields round;
                            round.Read(message);
                            if (message.IsShort()) {
                              context.Memo().Add(kRoundError);
                              return;
                            }
                            // A complete item round still stops the timers and resets the round,
                            // though it starts no action.
                            BeginRound();
                          });
  connect.RegisterHandler(
      kRoundMessagesRound, 3,
      Decoded<TSelfResultFields>(
          [](const TMessageContext&, const TSelfResultFields& f) { RevSelfResult(f); }));
  connect.RegisterHandler(
      kRoundMessagesRound, 4,
      Decoded<TMotionSwitchFields>(
          [](const TMessageContext&, const TMotionSwitchFields& f) { RevMotionSwitch(f); }));
  connect.RegisterHandler(
      kRoundMessagesRound, 6,
      Decoded<TAreaRuleFields>([](const TMessageContext&, const TAreaRuleFields& f) {
        // The rule is stored as received, without a range check, and only for a present fighter.
        if (TFightHum* fighter = RoundMessagesFighterAt(f.Row, f.Column))
          fighter->AreaRule = f.Rule;
      }));
  connect.RegisterHandler(
      kRoundMessagesEvents, 1,
      Decoded<TFighterStatusFields>(
          [](const TMessageContext&, const TFighterStatusFields& f) { RevFighterStatus(f); }));
  connect.RegisterHandler(
      kRoundMessagesEvents, 3,
      Decoded<TRoundMessagesCellFields>(
          [](const TMessageContext&, const TRoundMessagesCellFields& f) { RevFighterDown(f); }));
  connect.RegisterHandler(
      kRoundMessagesEvents, 4,
      Decoded<TStatusTargetFields>(
          [](const TMessageContext&, const TStatusTargetFields& f) { RevStatusTargets(f); }));
}
