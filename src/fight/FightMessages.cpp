/*
 * Turns the server's fight messages into changes of the battle field, the player and the scene's
 * figures, and writes the bodies of the fight requests. A small struct's Read pulls a message's
 * fields in wire order and hands the filled struct to a handler; InstallFightMessages pairs the
 * two under a major and minor number. The handlers share the global field, player, fight manager
 * and tables, which may be absent, so they test a pointer before using it. Fighters are named on
 * the wire by row and column and found through the field. Records that name nobody are skipped
 * while the rest of the message still applies.
 */
#include "fight/FightMessages.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/SceneMessages.h"
#include "fight/DZ_Fight.h"
#include "fight/DZ_FightForm1.h"
#include "fight/RoundMessages.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/FightState.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "support/guarded.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kFight = 11;
constexpr uint8_t kAttributes = 51;
constexpr uint8_t kEvents = 53;
constexpr uint8_t kPets = 19;
constexpr uint8_t kItems = 23;
constexpr uint8_t kMedalWin = 106;
constexpr uint8_t kEmotionNumber = 118;
// Must not exceed the length of TArenaPlayerRecord::Equip, because the arena read loop indexes
// that array with each pair number below this one.
constexpr uint8_t kArenaEquipPlaces = 7;

// Id 0 names nobody and is answered without a search. Callers have to expect null, both for an id
// that is not in the scene and while there is no human manager.
THuman* FightMessagesSceneFigure(int32_t id) {
  if (!g_HumManage || id == 0) return nullptr;
  return SceneHuman(g_HumManage->IndexOfId(id));
}

// A row and column pair of a message.
struct TCellFields {
  uint8_t Row = 0;
  uint8_t Column = 0;
  void Read(TMessageView& m) {
    Row = m.ReadByte();
    Column = m.ReadByte();
  }
};

// The body of 11/0; both values go unchanged to the fight manager's EndFightCleanup.
struct TLeaveFields {
  int32_t Id = 0;
  uint16_t Value = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Value = m.ReadWord();
  }
};

// Shared by 11/7 and 11/9, which use the bytes differently: in 11/7 the first is the kind of pill,
// while in 11/9 the first is a count and the second picks the notice.
struct TTwoBytes {
  uint8_t First = 0;
  uint8_t Second = 0;
  void Read(TMessageView& m) {
    First = m.ReadByte();
    Second = m.ReadByte();
  }
};

// 11/4: (length - 1) div 8 records of kind, id, value, state; only over 8 bytes.
struct TFightStateFields {
  struct TRecord {
    uint8_t Kind = 0;
    int32_t Id = 0;
    uint8_t State = 0;
  };
  std::vector<TRecord> Records;
  void Read(TMessageView& m) {
    if (m.size() <= 8) return;
    // Integer division drops a partial record at the end: 17 bytes give (17 - 1) / 8 = 2 records,
    // and 20 bytes still give 2.
    Records.resize((m.size() - 1) / 8);
    for (TRecord& record : Records) {
      record.Kind = m.ReadByte();
      record.Id = m.ReadLong();
      // The value word is not kept but has to be read, or State would be taken from its first
      // byte.
      m.ReadWord();
      record.State = m.ReadByte();
    }
  }
};

// 11/251: records of id, owner, row, column, item id.
struct TWeaponFields {
  struct TRecord {
    int32_t Id = 0;
    int32_t Owner = 0;
    uint8_t Row = 0;
    uint8_t Column = 0;
    uint16_t ItemId = 0;
  };
  std::vector<TRecord> Records;
  void Read(TMessageView& m) {
    // A record is 4 + 4 + 1 + 1 + 2 = 12 bytes, so a 25-byte message holds two. The divisor has to
    // change together with the reads below.
    Records.resize((m.size() - 1) / 12);
    for (TRecord& record : Records) {
      record.Id = m.ReadLong();
      record.Owner = m.ReadLong();
      record.Row = m.ReadByte();
      record.Column = m.ReadByte();
      record.ItemId = m.ReadWord();
    }
  }
};

// 51/1: records of row, column, attribute code, value.
struct TAttrFields {
  struct TRecord {
    uint8_t Row = 0;
    uint8_t Column = 0;
    uint8_t Code = 0;
    int32_t Value = 0;
  };
  std::vector<TRecord> Records;
  void Read(TMessageView& m) {
    // Three single bytes and a long make 7 bytes a record, so 15 bytes give two records.
    Records.resize((m.size() - 1) / 7);
    for (TRecord& record : Records) {
      record.Row = m.ReadByte();
      record.Column = m.ReadByte();
      record.Code = m.ReadByte();
      record.Value = m.ReadLong();
    }
  }
};

// The body of 53/6. NpcId travels as a long although the NPC table is searched by a word;
// RevAllySpeech narrows it.
struct TSpeechFields {
  uint8_t Mode = 0;
  int32_t SpeakerId = 0;
  int32_t NpcId = 0;
  uint8_t Kind = 0;
  void Read(TMessageView& m) {
    Mode = m.ReadByte();
    SpeakerId = m.ReadLong();
    NpcId = m.ReadLong();
    Kind = m.ReadByte();
  }
};

// The body of 53/7: the source cell comes first on the wire, then the destination.
struct TMoveFields {
  TCellFields From;
  TCellFields To;
  void Read(TMessageView& m) {
    From.Read(m);
    To.Read(m);
  }
};

struct TWordField {
  uint16_t Value = 0;
  void Read(TMessageView& m) { Value = m.ReadWord(); }
};

// 53/10: pairs of group and bits to the end.
struct TCollectionBitsFields {
  std::vector<std::pair<uint8_t, uint8_t>> Pairs;
  void Read(TMessageView& m) {
    // One byte is not part of the pairs: a 5-byte message gives (5 - 1) / 2 = 2 pairs.
    Pairs.resize((m.size() - 1) / 2);
    for (auto& pair : Pairs) {
      pair.first = m.ReadByte();
      pair.second = m.ReadByte();
    }
  }
};

// 22/4: (length - 1) div 14 records.
struct TMapNpcFields {
  struct TRecord {
    uint16_t Index = 0;
    uint8_t Direction = 0;
    uint16_t X = 0;
    uint16_t Y = 0;
    uint8_t Facing = 0;
    uint32_t HideMs = 0;
    uint8_t Action = 0;
  };
  std::vector<TRecord> Records;
  void Read(TMessageView& m) {
    // The reads below add up to 2 + 1 + 1 + 2 + 2 + 1 + 4 + 1 = 14 bytes, counting the one that is
    // thrown away.
    Records.resize((m.size() - 1) / 14);
    for (TRecord& record : Records) {
      record.Index = m.ReadWord();
      record.Direction = m.ReadByte();
      // Skipped, but read so that X starts at the right byte.
      m.ReadByte();
      record.X = m.ReadWord();
      record.Y = m.ReadWord();
      record.Facing = m.ReadByte();
      // The cast keeps the bits, so a long with its top bit set becomes a very long time instead
      // of a negative one.
      record.HideMs = static_cast<uint32_t>(m.ReadLong());
      record.Action = m.ReadByte();
    }
  }
};

// Row and column checked before the cell is looked up: a record outside the grid is
// skipped.
TFightHum* FighterAt(uint8_t row, uint8_t column) {
  return g_FightField ? g_FightField->FighterAt(row, column) : nullptr;
}

// Takes the fighter of a cell out of the fight, either at once or by starting its leaving action.
// Slot 0 means the cell gives no fighter, and then nothing changes, PotionInFlight included.
void RevFighterLeave(const TMessageContext&, const TCellFields& cell) {
  TFightField* field = g_FightField.get();
  const int slot = field ? field->SlotAt(cell.Row, cell.Column) : 0;
  if (slot == 0) return;
  TFightHum* fighter = field->Fighter(slot);
  // Cleared first: an immediate leave may free the fighter.
  fighter->ClearStateIcons();
  const bool offField = fighter->FightMotion == 7 || fighter->FightMotion == 8;
  const bool fieldFull = field->PlacedCount >= kFightSlots;
  const bool ownedPlayer = fighter->Kind == kKindOtherPlayer && fighter->OwnerId != 0;
  // A fighter in motion 7 or 8, a field with all its slots placed, or another player's fighter
  // that has an owner goes at once. Otherwise action 39 is started and LeaveField is not called
  // here. The three conditions are worked out beforehand because the fighter may not exist after
  // LeaveField.
  if (offField || fieldFull || ownedPlayer) {
    field->LeaveField(slot);
  } else {
    field->StartAction(slot, 39);
  }
  if (g_Player) g_Player->PotionInFlight = 0;
}

// Shows why a join was turned down, for one second. A code outside 1..4 is dropped without a
// notice, so a new reason needs its own case here.
void RevJoinRefused(const TMessageContext&, const TByteField& reason) {
  switch (reason.Value) {
    case 1:
      return SystemNotice("人數己滿無法參戰"_b5, 1000);
    case 2:
      return SystemNotice("沒有寵物位置,寵物暫時無法出戰"_b5, 1000);
    case 3:
      return SystemNotice("觀戰人數已滿"_b5, 1000);
    case 4:
      return SystemNotice("戰鬥己經結束"_b5, 1000);
    default:
      return;
  }
}

// Applies only the records of kind 2, whose id is looked up among the scene's figures; a figure
// that is not in the scene is passed over.
void RevFightStates(const TMessageContext&, const TFightStateFields& fields) {
  for (const auto& record : fields.Records) {
    if (record.Kind != 2) continue;
    if (THuman* figure = FightMessagesSceneFigure(record.Id)) figure->InFight = record.State;
  }
}

// Adds automatic fight charges and tells the player. The field is switched to automatic before the
// player is checked, so that step does not depend on there being one.
void RevAutoPills(const TMessageContext& context, const TTwoBytes& pills) {
  if (g_FightField) g_FightField->AutoFight = 1;
  if (!Need(context, g_Player, "player")) return;
  g_Player->AddAutoFightCharges(pills.First, pills.Second);
  // Taken after AddAutoFightCharges, so the notice shows the player's charge count as it then
  // stands and not the number carried by the message.
  const std::string charges = std::to_string(g_Player->AutoFightCharges);
  if (pills.First == 1) SystemNotice("使用自動攻擊丸"_b5 + charges + "次"_b5, 1500);
  if (pills.First == 2) SystemNotice("使用自動F1丸"_b5 + charges + "次"_b5, 1500);
  if (g_FightField) {
    // The pending lock is cleared before the battle buttons slide in, which is what the argument 1
    // asks for.
    Call(FightNeighbours.ClearFightLock);
    Call(FightNeighbours.SetFightButtons, uint8_t{1});
  }
}

// The count replaces the old one and is not added to it. First = 5 with Second = 1 stores 5 and
// announces 5 uses; with any other Second the 5 is stored silently.
void RevAutoPotions(const TMessageContext& context, const TTwoBytes& potions) {
  if (!Need(context, g_Player, "player")) return;
  g_Player->AutoPotionCount = potions.First;
  if (potions.Second == 1)
    SystemNotice("使用自動補血丸"_b5 + std::to_string(potions.First) + "次"_b5, 2000);
}

// Stores the fight's type and derives the command time from it: types 2, 4, 7, 8 and 9 get 30, all
// others 20. Type 4 gives 30, for example, and type 12 gives 20.
void RevFightType(const TMessageContext& context, const TByteField& type) {
  if (!Need(context, g_FightField, "battle field")) return;
  g_FightField->FightType = type.Value;
  switch (type.Value) {
    case 2:
    case 4:
    case 7:
    case 8:
    case 9:
      g_FightField->CommandTime = 30;
      return;
    default:
      g_FightField->CommandTime = 20;
      return;
  }
}

// Takes the name from the first source that knows the id: the player, then the scene's figures,
// then the world list. If none of them does, there is no name to show and no notice appears.
void RevFighterFled(const TMessageContext&, const TLongField& id) {
  const THuman* figure = nullptr;
  if (g_Player && g_Player->Id == id.Value) figure = g_Player;
  if (!figure) figure = FightMessagesSceneFigure(id.Value);
  std::string name;
  uint16_t server = 0;
  if (figure) {
    name = figure->Name;
    server = figure->ServerNo;
  } else if (const TWorldPlayer* listed = WHumManage ? WHumManage->FindById(id.Value) : nullptr) {
    name = listed->Name;
    server = listed->ServerNo;
  } else {
    return;
  }
  // In cross-server mode the server number goes in front, so a figure named A of server 3 is shown
  // as 3-A. An unfilled seam counts as off.
  if (Ask(FightNeighbours.CrossServerMode, false)) name = std::to_string(server) + "-" + name;
  MidNotice(name + "逃離棄權"_b5, int32_t{2000});
}

// Records the winning side, adjusts the player's event state and plays the victory voice last,
// after the state is settled. The outcome is stored even when there is no player.
void RevFightOutcome(const TMessageContext& context, const TByteField& side) {
  if (g_FightManage) g_FightManage->SetOutcome(side.Value);
  if (!Need(context, g_Player, "player")) return;
  g_Player->EventDelay = 0;
  // EventDelay has just been reset for every outcome. Only a cooperative event fight goes further:
  // side 1 sets the delay to 1 and keeps CoopBattle, side 2 ends CoopBattle, and any other value
  // does neither.
  if (g_Player->InFight == TInFight::kEventFight && g_Player->CoopBattle != 0) {
    if (side.Value == 1) g_Player->EventDelay = 1;
    if (side.Value == 2) g_Player->CoopBattle = 0;
  }
  if (g_FightManage)
    Guarded("TFightManage.RevFightOutcome", [&] { g_FightManage->PlayVictoryVoice(side.Value); });
}

// Gives fighters the weapons the server names and rebuilds the matching part of their look.
// Records are judged one by one, so an unsuitable one does not stop those after it.
void RevFighterWeapon(const TMessageContext& context, const TWeaponFields& fields) {
  if (!Need(context, g_Player, "player") || !IsFightingOrWatching(g_Player) ||
      !Need(context, g_FightField, "battle field"))
    return;
  for (const auto& record : fields.Records) {
    // Index 0 means the item table does not know the id. Without this test an unknown item would
    // be put into the equipment.
    if (!FItem || FItem->IndexOfId(record.ItemId) == 0) continue;
    if (record.Id == 0 || record.Owner == 0) continue;
    TFightHum* fighter = FighterAt(record.Row, record.Column);
    // Id and owner must both match the fighter now in the cell; otherwise a record meant for an
    // earlier occupant would arm whoever stands there now.
    if (!fighter || fighter->Id != record.Id || fighter->OwnerId != record.Owner) continue;
    // The NPC record's look column names the item's look number; outside 1..4 it would
    // read past the look numbers, so such a record is left alone.
    const uint16_t npc = fighter->NpcIndex;
    const uint8_t column = FNpc && npc != 0 ? FNpc->Record(npc).BodyKind : 0;
    if (column < 1 || column > 4) continue;
    // Set before the length test below, so an item record too short to hold the look number still
    // changes the weapon but leaves the look pattern alone.
    fighter->Equip[3].ItemId = record.ItemId;
    const std::string item = FItem->GetRecord(record.ItemId);
    // Column 1 starts at byte 96 and column 4 at byte 108. Since four bytes are read, column 4
    // needs a record of at least 112 bytes.
    const size_t at = 92 + 4 * size_t{column};
    if (item.size() < at + 4) continue;
    // Puts the number together low byte first: the bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513. Each
    // char goes through uint8_t because a signed char of 128 or more would otherwise fill the
    // higher bytes with ones.
    const int32_t look =
        static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(item[at])) |
                             static_cast<uint32_t>(static_cast<uint8_t>(item[at + 1])) << 8 |
                             static_cast<uint32_t>(static_cast<uint8_t>(item[at + 2])) << 16 |
                             static_cast<uint32_t>(static_cast<uint8_t>(item[at + 3])) << 24);
    THumManage::SeparatePatt(fighter->LookPattern, look, FItem->GetEquipSlot(record.ItemId), 4);
  }
}

// Records are applied in message order, so when a cell and code appear twice the later value is
// set last.
void RevFighterAttrs(const TMessageContext&, const TAttrFields& fields) {
  for (const auto& record : fields.Records) {
    if (TFightHum* fighter = FighterAt(record.Row, record.Column))
      fighter->SetAttr(record.Code, record.Value, 0);
  }
}

void RevCommandReady(const TMessageContext&, const TCellFields& cell) {
  if (TFightHum* fighter = FighterAt(cell.Row, cell.Column)) fighter->CommandReady = 1;
}

// The same narrowed NPC id picks both the portrait and the text, so the two agree.
void RevAllySpeech(const TMessageContext&, const TSpeechFields& speech) {
  const auto npc = static_cast<uint16_t>(speech.NpcId);
  Call(FightNeighbours.ShowSpeakerLine, npc,
       AllySpeechText(speech.Mode, speech.SpeakerId, npc, speech.Kind), int32_t{2000});
}

// Moves a fighter's cell entry to another cell and puts the figure there at once. Both cells must
// exist, and the source must be occupied.
void RevMoveFighter(const TMessageContext&, const TMoveFields& move) {
  TFightField* field = g_FightField.get();
  if (!field) return;
  TFightField::TCell* from = field->Cell(move.From.Row, move.From.Column);
  TFightField::TCell* to = field->Cell(move.To.Row, move.To.Column);
  // From an empty cell nothing moves (a spare fighter would be taken instead).
  if (!from || !to || from->OccupantId == 0 || from == to) return;
  const int moving = from->Slot;
  // A fighter in motion 7 at the destination leaves the field first, while its cell still names
  // it; the lines below overwrite that entry.
  if (const int standing = field->SlotAt(move.To.Row, move.To.Column); standing != 0) {
    const TFightHum* fighter = field->Fighter(standing);
    if (fighter && fighter->FightMotion == 7) field->LeaveField(standing);
  }
  to->OccupantId = from->OccupantId;
  to->Slot = from->Slot;
  // Clearing the source is why a move onto the same cell is turned away above: from and to would
  // be one cell, and the fighter's entry would be wiped.
  from->OccupantId = 0;
  from->Slot = 0;
  if (TFightHum* fighter = field->Fighter(moving)) {
    fighter->Row = move.To.Row;
    fighter->Col = move.To.Column;
    // Screen, position and target all take the new cell's point, so no distance is left for the
    // figure to cover.
    fighter->ScreenX = fighter->PosX = fighter->TargetX = to->X;
    fighter->ScreenY = fighter->PosY = fighter->TargetY = to->Y;
  }
}

void RevFightValue(const TMessageContext&, const TWordField& value) {
  if (g_Player) g_Player->FightValue = value.Value;
}

// Marks an NPC as collected under the Key of its table record, not under its id. The id arrives as
// a long and is limited to 1..65535 before narrowing, since 65537 would otherwise be taken for 1.
void RevCollectedNpc(const TMessageContext& context, const TLongField& id) {
  if (!Need(context, g_Player, "player") || !Need(context, FNpc, "NPC table") || id.Value <= 0 ||
      id.Value > 0xFFFF)
    return;
  const uint16_t record = FNpc->IndexOfId(static_cast<uint16_t>(id.Value));
  if (record == 0) return;
  const uint16_t key = FNpc->Record(record).Key;
  // Keys count from 1, so a Key of 0 or one past the last flag is ignored.
  if (key >= 1 && key <= TPlayer::kCollectionKeys) g_Player->CollectionFlags[key] = 1;
}

// Only sets flags: a clear bit leaves an earlier mark standing, so the message can add to the
// collection but not take from it.
void RevCollectionBits(const TMessageContext& context, const TCollectionBitsFields& fields) {
  if (!Need(context, g_Player, "player")) return;
  for (const auto& [group, bits] : fields.Pairs) {
    for (int bit = 1; bit <= 8; ++bit) {
      // Bits count from the lowest: group 2 with bits 5 (binary 101) has bits 1 and 3 set, which
      // gives keys (2 - 1) * 8 + 1 = 9 and 11.
      if ((bits & (1u << (bit - 1))) == 0) continue;
      // Groups count from 1: group 1's bits are keys 1..8; group 0 names no key.
      const int key = (group - 1) * 8 + bit;
      if (key >= 1 && key <= TPlayer::kCollectionKeys)
        g_Player->CollectionFlags[static_cast<size_t>(key)] = 1;
    }
  }
}

// Works in two passes: first the frames and actions of all records, then place, facing and hiding.
// The message's own position is therefore written after the actions have been started.
void RevMapNpcStates(const TMessageContext&, const TMapNpcFields& fields) {
  for (const auto& record : fields.Records) {
    TMapNpc* npc = MapNpc(record.Index);
    if (!npc) continue;
    // For an NPC of a special kind the direction byte is a frame number, and the record's action
    // is not run.
    if (FNpc && FNpc->IsSpecialKind(static_cast<uint16_t>(npc->Id))) {
      npc->ForcedFrame = record.Direction;
    } else if (record.Action != 0) {
      Call(SceneNeighbours.DoAction, static_cast<THuman&>(*npc), record.Action, record.Direction,
           uint8_t{0});
    }
  }
  for (const auto& record : fields.Records) {
    TMapNpc* npc = MapNpc(record.Index);
    if (!npc) continue;
    npc->PlaceAt(record.X, record.Y);
    // Other values leave the present state as it is, and likewise a hide time of 0 below starts no
    // hiding.
    if (record.Facing == 1 || record.Facing == 2) npc->VisState = record.Facing;
    if (record.HideMs != 0) npc->HideForTime(record.HideMs);
  }
}

// When the id is known, Read has stopped after it and the record holds nothing else, so storing it
// would put blank fields into the arena list.
void RevArenaPlayer(const TMessageContext&, const TArenaPlayerFields& fields) {
  if (!fields.Known) Call(FightNeighbours.StoreArenaPlayer, fields.Record);
}

}  // namespace

// Reads the id first, because whether the rest is wanted depends on it: a figure of the scene or
// the world list needs no arena record.
void TArenaPlayerFields::Read(TMessageView& m) {
  TArenaPlayerRecord& r = Record;
  r.Id = m.ReadLong();
  if (m.IsShort()) return;
  Known = FightMessagesSceneFigure(r.Id) != nullptr || (WHumManage && WHumManage->FindById(r.Id));
  if (Known) return;
  r.Level = m.ReadByte();
  r.BodyKind = m.ReadByte();
  for (uint8_t& look : r.Looks) look = m.ReadByte();
  r.LookGroup1 = m.ReadLong();
  r.LookGroup5 = m.ReadLong();
  r.Element = m.ReadByte();
  r.Name = std::string(m.ReadString());
  // Every pair is read so that what follows stays in place; only seven places exist.
  const uint8_t pairs = m.ReadByte();
  for (int k = 0; k < pairs; ++k) {
    const uint16_t item = m.ReadWord();
    const uint16_t value = m.ReadWord();
    // With 9 pairs, the first seven fill places 0..6 and the last two are read and dropped.
    if (k < kArenaEquipPlaces) r.Equip[static_cast<size_t>(k)] = {item, value};
  }
  r.PetFlag = m.ReadByte();
  // Without a pet the record ends here, and the pet fields keep their defaults.
  if (r.PetFlag == 0) return;
  // Two bytes with no field in the record; they are read so that the pet's weapon comes from the
  // right place.
  m.ReadByte();
  m.ReadByte();
  r.PetWeapon = m.ReadWord();
  // If the reads so far have run past the end of the message, the pet's id and name keep their
  // defaults.
  if (m.cursor() > m.size()) return;
  r.PetNpcId = m.ReadWord();
  r.PetName = std::string(m.ReadString());
}

// Chooses the speaker's name for the offer of help. A speaker id below 1 gets a fixed taunt
// whatever the mode, before any name is looked up.
std::string AllySpeechText(uint8_t mode, int32_t speakerId, uint16_t npcId, uint8_t kind) {
  const std::string help = ",我來幫你"_b5;
  if (speakerId < 1) return "想嬴,沒那麼容易"_b5;
  const THuman* scene = FightMessagesSceneFigure(speakerId);
  const std::string own = g_Player ? g_Player->Name : std::string();
  // In mode 1, kind 2 means that a person speaks: the player by own name, anyone else by the scene
  // figure's name. Every other kind uses the NPC's name. A name that cannot be found is left empty
  // and the offer still appears.
  if (mode == 1) {
    if (kind == 2) {
      if (g_Player && g_Player->Id == speakerId) return own + help;
      return (scene ? scene->Name : std::string()) + help;
    }
    const uint16_t record = FNpc ? FNpc->IndexOfId(npcId) : 0;
    return (record != 0 ? FNpc->Record(record).Name : std::string()) + help;
  }
  // In the other modes a speaker who is not in the scene is given the player's own name instead of
  // an empty one.
  return (scene ? scene->Name : own) + help;
}

// Registers the builders and handlers; a minor number here and the struct decoding it have to
// match the wire layout.
void InstallFightMessages(TFConnect& connect) {
  // Requests.
  const auto choice = [](TMessageWriter& m, uint8_t, int32_t) {
    m.Byte(FightChoice());
    return true;
  };
  connect.RegisterBuilder(kFight, 0, choice);
  connect.RegisterBuilder(kFight, 1, choice);
  connect.RegisterBuilder(kFight, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    // The target and kind live in the fight manager; without one there is nothing to write, and
    // the builder answers false.
    if (!g_FightManage) return false;
    m.Byte(g_FightManage->RequestKind)
        .Long(g_FightManage->RequestTargetId)
        .Word(g_FightManage->RequestSceneIndex);
    return true;
  });
  connect.RegisterBuilder(kFight, 3, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!g_FightManage) return false;
    m.Long(g_FightManage->RequestTargetId).Word(g_FightManage->RequestSceneIndex);
    return true;
  });
  // This request and 19/2 carry no fields, so the builder writes nothing and still answers true.
  connect.RegisterBuilder(kFight, 250, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(kPets, 2, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // The victory medal's win: the choice is always a win, then the medal's bag slot.
  connect.RegisterBuilder(kItems, kMedalWin, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!FightForm1) return false;
    m.Byte(1).Byte(FightForm1->MedalSlot);
    return true;
  });

  // Server messages of major 11.
  connect.RegisterHandler(kFight, 0,
                          Decoded<TLeaveFields>([](const TMessageContext&, const TLeaveFields& f) {
                            if (g_FightManage) g_FightManage->EndFightCleanup(f.Id, f.Value);
                          }));
  connect.RegisterHandler(kFight, 1, Decoded<TCellFields>(RevFighterLeave));
  connect.RegisterHandler(kFight, 3, Decoded<TByteField>(RevJoinRefused));
  connect.RegisterHandler(kFight, 4, Decoded<TFightStateFields>(RevFightStates));
  connect.RegisterHandler(
      kFight, 5,
      Decoded<TSupportFields>([](const TMessageContext& context, const TSupportFields& f) {
        if (g_FightManage) g_FightManage->SupportRoleInfo(f.Records, context.Memo());
      }));
  connect.RegisterHandler(kFight, 6,
                          Decoded<TLongField>([](const TMessageContext&, const TLongField& id) {
                            Call(FightNeighbours.ShowEmotion, id.Value, int32_t{kEmotionNumber});
                          }));
  connect.RegisterHandler(kFight, 7, Decoded<TTwoBytes>(RevAutoPills));
  connect.RegisterHandler(kFight, 9, Decoded<TTwoBytes>(RevAutoPotions));
  connect.RegisterHandler(kFight, 10, Decoded<TByteField>(RevFightType));
  connect.RegisterHandler(kFight, 11, Decoded<TLongField>(RevFighterFled));
  connect.RegisterHandler(kFight, 12, Decoded<TByteField>(RevFightOutcome));
  connect.RegisterHandler(kFight, 13, Decoded<TArenaPlayerFields>(RevArenaPlayer));
  connect.RegisterHandler(
      kFight, 250,
      Decoded<TFightStartFields>([](const TMessageContext&, const TFightStartFields& f) {
        // The side windows are hidden before StartFight runs, so they are gone when the fight is
        // set up.
        Call(FightNeighbours.HideFightSideWindows);
        if (g_FightManage) g_FightManage->StartFight(f.Ground, f.EventFight, f.Records);
      }));
  connect.RegisterHandler(kFight, 251, Decoded<TWeaponFields>(RevFighterWeapon));

  // Attributes and battle events.
  connect.RegisterHandler(kAttributes, 1, Decoded<TAttrFields>(RevFighterAttrs));
  connect.RegisterHandler(kEvents, 5, Decoded<TCellFields>(RevCommandReady));
  connect.RegisterHandler(kEvents, 6, Decoded<TSpeechFields>(RevAllySpeech));
  connect.RegisterHandler(kEvents, 7, Decoded<TMoveFields>(RevMoveFighter));
  connect.RegisterHandler(kEvents, 8, Decoded<TWordField>(RevFightValue));
  connect.RegisterHandler(kEvents, 9, Decoded<TLongField>(RevCollectedNpc));
  connect.RegisterHandler(kEvents, 10, Decoded<TCollectionBitsFields>(RevCollectionBits));
  // Registered without Decoded because the message's arrival is all that matters; its body is not
  // read.
  connect.RegisterHandler(kEvents, 11, [](const TMessageContext&, TMessageView&) {
    SystemNotice("樁腳的效用使打飛的身體穩住了！"_b5, 3000);
  });
  connect.RegisterHandler(kMapNpcMajor, 4, Decoded<TMapNpcFields>(RevMapNpcStates));
  InstallRoundMessages(connect);
}
