/*
 * Builds the server's fight messages as byte strings, along with the few related ones for the
 * player's own values, recent skills and map NPC states. Each function writes the two code bytes
 * first, appends its fields in a fixed order and returns the finished string; sending is left to
 * the caller, and nothing is kept between calls. Most lists carry no count, so their records
 * simply run to the end of the message. The order and width of the fields are therefore the format
 * itself: moving or resizing one shifts whatever follows it.
 */
#include "peer/FightMessageWriters.h"

#include "net/DZ_BasicConnect.h"

namespace peer {

namespace {

// Returned by value, so a caller can chain straight on to Take or keep the writer in a local and
// append records in a loop.
TMessageWriter FightMessageWritersHead(uint8_t major, uint8_t sub) {
  TMessageWriter m;
  m.Byte(major).Byte(sub);
  return m;
}

// The record's fields from its kind on.
void WriteFighter(TMessageWriter& m, const TFighterSpec& f) {
  // With one-byte, two-byte and four-byte fields this comes to 31 bytes. State is left out because
  // the two callers place it differently.
  m.Byte(f.Kind).Long(f.Id).Word(f.SceneIndex).Long(f.Owner).Byte(f.Row).Byte(f.Column);
  m.Long(f.MaxHP).Word(f.MaxSP).Long(f.HP).Word(f.SP);
  m.Byte(f.Level).Byte(f.Element).Byte(f.Rebirth).Byte(f.Class).Word(f.LookNpc);
}

// Shared by the messages whose whole body is one cell, so that row before column is settled in one
// place.
std::string CellMessage(uint8_t major, uint8_t sub, uint8_t row, uint8_t column) {
  return FightMessageWritersHead(major, sub).Byte(row).Byte(column).Take();
}

}  // namespace

std::string FightStartMessage(uint8_t ground, uint8_t eventFight,
                              const std::vector<TFighterSpec>& fighters) {
  TMessageWriter m = FightMessageWritersHead(11, 250);
  m.Byte(ground).Byte(eventFight);
  // Every fighter has its own state byte in front, 32 bytes in all: two fighters make 2 + 2 + 64 =
  // 68 bytes. An empty list leaves just the four leading bytes.
  for (const TFighterSpec& f : fighters) {
    m.Byte(f.State);
    WriteFighter(m, f);
  }
  return m.Take();
}

std::string SupportFightersMessage(uint8_t state, const std::vector<TFighterSpec>& fighters) {
  TMessageWriter m = FightMessageWritersHead(11, 5);
  // One state byte covers the whole list here, unlike the start message, so fighters in different
  // states need separate messages.
  m.Byte(state);
  for (const TFighterSpec& f : fighters) WriteFighter(m, f);
  return m.Take();
}

std::string FighterGoneMessage(int32_t id, uint16_t value) {
  return FightMessageWritersHead(11, 0).Long(id).Word(value).Take();
}

std::string CellLeaveMessage(uint8_t row, uint8_t column) {
  return CellMessage(11, 1, row, column);
}

std::string JoinRefusedMessage(uint8_t reason) {
  return FightMessageWritersHead(11, 3).Byte(reason).Take();
}

std::string FightStatesMessage(const std::vector<TFightStateSpec>& records) {
  TMessageWriter m = FightMessageWritersHead(11, 4);
  for (const TFightStateSpec& r : records) m.Byte(r.Kind).Long(r.Id).Word(r.Value).Byte(r.State);
  return m.Take();
}

std::string FightEmotionMessage(int32_t id) {
  return FightMessageWritersHead(11, 6).Long(id).Take();
}

std::string AutoPillsMessage(uint8_t kind, uint8_t count) {
  return FightMessageWritersHead(11, 7).Byte(kind).Byte(count).Take();
}

std::string AutoPotionsMessage(uint8_t count, uint8_t show) {
  return FightMessageWritersHead(11, 9).Byte(count).Byte(show).Take();
}

std::string FightTypeMessage(uint8_t type) {
  return FightMessageWritersHead(11, 10).Byte(type).Take();
}

std::string FighterFledMessage(int32_t id) {
  return FightMessageWritersHead(11, 11).Long(id).Take();
}

std::string FightOutcomeMessage(uint8_t side) {
  return FightMessageWritersHead(11, 12).Byte(side).Take();
}

std::string ArenaPlayerMessage(const TArenaPlayerSpec& p) {
  TMessageWriter m = FightMessageWritersHead(11, 13);
  m.Long(p.Id).Byte(p.Level).Byte(p.BodyKind).Byte(0).Byte(0).Byte(0);
  m.Long(p.Look1).Long(p.Look5).Byte(p.Element).String(p.Name);
  // The equipment needs a count because more fields follow it. The count is a single byte, so the
  // list must stay within 255 pieces.
  m.Byte(static_cast<uint8_t>(p.Equip.size()));
  for (const auto& [item, value] : p.Equip) m.Word(item).Word(value);
  // The flag is written in both cases; the pet's fields follow only after a 1, and without a pet
  // the message ends here.
  m.Byte(p.Pet ? 1 : 0);
  if (p.Pet) m.Byte(0).Byte(0).Word(p.PetWeapon).Word(p.PetNpc).String(p.PetName);
  return m.Take();
}

std::string FighterWeaponsMessage(const std::vector<TWeaponSpec>& records) {
  TMessageWriter m = FightMessageWritersHead(11, 251);
  for (const TWeaponSpec& r : records)
    m.Long(r.Id).Long(r.Owner).Byte(r.Row).Byte(r.Column).Word(r.ItemId);
  return m.Take();
}

std::string RoundResultMessage(const std::vector<TActionSpec>& actions) {
  TMessageWriter m = FightMessageWritersHead(50, 1);
  for (const TActionSpec& a : actions) {
    // The effects go into a writer of their own, fresh for each action, because their length must
    // be known before the action's head is written.
    TMessageWriter effects;
    for (const TEffectSpec& e : a.Effects) {
      effects.Byte(e.Row).Byte(e.Column).Byte(e.Result).Byte(e.Reaction);
      effects.Byte(static_cast<uint8_t>(e.Values.size()));
      for (const auto& v : e.Values) effects.Byte(v.Kind).Long(v.Value).Byte(v.Sign);
    }
    const std::string body = effects.Take();
    // The length leaves out its own two bytes: 6 covers row, column, action word, mode and effect
    // count. One effect with one value takes 5 + 6 = 11 bytes, so the word is 17; an action
    // without effects gives 6. The sum must fit in 16 bits.
    m.Word(static_cast<uint16_t>(6 + body.size()));
    m.Byte(a.Row).Byte(a.Column).Word(a.Action).Byte(a.Mode);
    m.Byte(static_cast<uint8_t>(a.Effects.size())).Bytes(body);
  }
  return m.Take();
}

std::string FighterAttrsMessage(const std::vector<TAttrSpec>& records) {
  TMessageWriter m = FightMessageWritersHead(51, 1);
  for (const TAttrSpec& r : records) m.Byte(r.Row).Byte(r.Column).Byte(r.Code).Long(r.Value);
  return m.Take();
}

std::string CommandRoundMessage() {
  return FightMessageWritersHead(52, 1).Take();
}

std::string RecentSkillsMessage(uint16_t first, uint16_t second, uint16_t third) {
  return FightMessageWritersHead(5, 11).Word(first).Word(second).Word(third).Take();
}

std::string EndCountdownMessage() {
  return FightMessageWritersHead(81, 3).Take();
}

std::string OwnAttrMessage(uint8_t code, int32_t value) {
  return FightMessageWritersHead(8, 1).Byte(code).Byte(1).Long(value).Long(0).Take();
}

std::string OwnSkillLevelMessage(uint16_t skill, int32_t level) {
  constexpr uint8_t kAttrSkillLevel = 110;
  // Same layout as OwnAttrMessage, but the last long, zero there, names the skill: level 4 of
  // skill 300 is sent as code 110, 1, 4, 300.
  return FightMessageWritersHead(8, 1).Byte(kAttrSkillLevel).Byte(1).Long(level).Long(skill).Take();
}

std::string FighterStatusMessage(uint8_t row, uint8_t column, uint8_t group, uint16_t skill,
                                 uint8_t index) {
  return FightMessageWritersHead(53, 1)
      .Byte(row)
      .Byte(column)
      .Byte(group)
      .Word(skill)
      .Byte(index)
      .Take();
}

std::string FighterDownMessage(uint8_t row, uint8_t column) {
  return CellMessage(53, 3, row, column);
}

std::string CommandReadyMessage(uint8_t row, uint8_t column) {
  return CellMessage(53, 5, row, column);
}

std::string AllySpeechMessage(uint8_t mode, int32_t speaker, int32_t npc, uint8_t kind) {
  return FightMessageWritersHead(53, 6).Byte(mode).Long(speaker).Long(npc).Byte(kind).Take();
}

std::string MoveFighterMessage(uint8_t fromRow, uint8_t fromColumn, uint8_t toRow,
                               uint8_t toColumn) {
  return FightMessageWritersHead(53, 7)
      .Byte(fromRow)
      .Byte(fromColumn)
      .Byte(toRow)
      .Byte(toColumn)
      .Take();
}

std::string FightValueMessage(uint16_t value) {
  return FightMessageWritersHead(53, 8).Word(value).Take();
}

std::string CollectedNpcMessage(int32_t npc) {
  return FightMessageWritersHead(53, 9).Long(npc).Take();
}

std::string CollectionBitsMessage(const std::vector<std::pair<uint8_t, uint8_t>>& pairs) {
  TMessageWriter m = FightMessageWritersHead(53, 10);
  for (const auto& [group, bits] : pairs) m.Byte(group).Byte(bits);
  return m.Take();
}

std::string StakeNoticeMessage() {
  return FightMessageWritersHead(53, 11).Take();
}

std::string MapNpcStatesMessage(const std::vector<TMapNpcStateSpec>& records) {
  TMessageWriter m = FightMessageWritersHead(22, 4);
  for (const TMapNpcStateSpec& r : records) {
    // Each record is 14 bytes, including the fixed zero after the direction, which must stay to
    // keep x and y in place.
    m.Word(r.Index).Byte(r.Direction).Byte(0).Word(r.X).Word(r.Y).Byte(r.Facing);
    m.Long(static_cast<int32_t>(r.HideMs)).Byte(r.Action);
  }
  return m.Take();
}

}  // namespace peer
