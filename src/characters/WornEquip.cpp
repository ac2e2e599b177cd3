// Worn equipment of a figure: putting a piece on (slot, icon and the look digits), the
// equip notice, withdrawing a slot's skill, the look copies of the player, and the
// server's messages of the worn items of a figure and of a pet's slot.
#include "characters/WornEquip.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"

TWornEquipNeighbours WornEquipNeighbours;

namespace {

constexpr uint8_t kFigureMajor = 5;
constexpr uint8_t kCostumeWhole = 2;  // a full costume: the four groups as part 2
constexpr uint8_t kBodySlot = 2;
constexpr uint8_t kWornEquipSpecialSlot = 6;
constexpr uint8_t kWornEquipLookGroup4 = 4;
constexpr uint8_t kCellModePlayer = 1;
constexpr uint8_t kCellModePet = 4;
constexpr int32_t kEquipNoticeMs = 3000;
constexpr size_t kNameCut = 16;
constexpr size_t kHeadCut = 19;
constexpr uint8_t kFixedFacing = 0;  // NPC record byte 83: the transform keeps the own look

std::array<uint32_t, 4> LooksOf(uint16_t itemId, uint8_t bodyType) {
  return Ask(WorldItemFacts.Looks, std::array<uint32_t, 4>{}, itemId, bodyType);
}

// The NPC record of an id, when the table holds it.
const TFNpc* NpcTable(uint16_t npcId, uint16_t& index) {
  // Index 0 stands for no record, be it a missing table or an unknown id. The pointer is null in
  // the same cases, so testing it is enough before using the index.
  index = FNpc ? FNpc->IndexOfId(npcId) : 0;
  return index != 0 ? FNpc : nullptr;
}

// Answers 0 for an unknown NPC, which SetEquipSlot treats as having no body to dress.
uint8_t NpcBodyKind(uint16_t npcId) {
  uint16_t index = 0;
  const TFNpc* table = NpcTable(npcId, index);
  return table ? table->Record(index).BodyKind : 0;
}

// The local player's pet figure with this id (the figure itself when it is one).
THuman* OwnPetById(int32_t id) {
  if (!g_Player) return nullptr;
  // Pet slots count from 1 and may be empty, hence the null test.
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    TFollowNpc* pet = g_Player->Pet(slot);
    if (pet && pet->Id == id) return pet;
  }
  return nullptr;
}

std::string ChangeLine(std::string_view label, int32_t d) {
  // The value is widened before abs because the lowest 32-bit number has no positive counterpart
  // in 32 bits: -2147483648 prints as 2147483648.
  return std::string("\r") + std::string(label) + (d > 0 ? "上升"_b5 : "下降"_b5) + " " +
         std::to_string(std::abs(int64_t{d}));
}

std::string MaxLine(std::string_view stat, int32_t d) {
  return "\r" + std::string("最大"_b5) + std::string(stat) + " " + (d > 0 ? "上升"_b5 : "下降"_b5) +
         std::to_string(std::abs(int64_t{d}));
}

// --- 5/0: the worn items of a figure --------------------------------------------------------

struct TWornItems {
  int32_t Id = 0;
  std::vector<uint16_t> Items;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    const size_t after = m.cursor();
    // The item count follows from the message length. The cursor counts from 1, so with size 11
    // and cursor 6 there are 11 - 6 + 1 = 6 bytes, or 3 items; an odd last byte is dropped. The
    // size test keeps the unsigned subtraction from wrapping.
    const size_t count = m.size() >= after ? (m.size() - after + 1) / 2 : 0;
    Items.resize(count);
    for (uint16_t& item : Items) item = m.ReadWord();
  }
};

void RevWornItems(const TMessageContext&, const TWornItems& worn) {
  // For the player's own id the item list is not used. The message then just puts the kept look
  // bytes back, and that only while transformed into an NPC whose record has the fixed facing.
  if (g_Player && worn.Id == g_Player->Id) {
    TPlayer& player = *g_Player;
    if (player.TransformNpcId == 0) return;
    uint16_t index = 0;
    const TFNpc* table = NpcTable(player.TransformNpcId, index);
    if (!table || table->Record(index).DirectionScheme != kFixedFacing) return;
    for (size_t b = 0; b < player.KeptLookBytes.size(); ++b)
      player.LookBytes[b] = player.KeptLookBytes[b];
    return;
  }
  TPlayers* figure = g_HumManage ? SceneHuman(g_HumManage->IndexOfId(worn.Id)) : nullptr;
  if (!figure) return;
  // The slots are emptied first because the message names just what is worn; a slot it does not
  // mention ends up empty.
  for (uint8_t slot = kFirstWornSlot; slot <= kLastWornSlot; ++slot) {
    TEquip& equip = figure->Equip[slot];
    equip.ItemId = 0;
    equip.PicIndex = -1;
  }
  for (const uint16_t item : worn.Items) {
    if (item == 0) continue;
    const uint8_t slot = Ask(WorldItemFacts.EquipSlot, uint8_t{0}, item);
    // Only slots 1..6 are worn, whatever the item record says.
    if (!IsWornSlot(slot)) continue;
    uint8_t part = slot;
    // A full costume stays in equipment slot 6, but its looks are written as part 2. If two items
    // name the same slot, the later one in the message wins.
    if (slot == kWornEquipSpecialSlot && figure->GetEquipLook(item).Kind == kCostumeWhole)
      part = kCostumeWhole;
    TEquip& equip = figure->Equip[slot];
    equip.ItemId = item;
    equip.SlotNo = slot;
    equip.PicIndex = Ask(WorldItemFacts.IconIndex, int32_t{-1}, item);
    if (figure->BodyType != 0) WriteItemLooks(figure->LookPattern, item, figure->BodyType, part);
  }
}

// --- 23/24: a pet's equipment slot ----------------------------------------------------------

struct TPetEquipItem {
  uint8_t PetSlot = 0;
  uint16_t ItemId = 0;
  TEquipFields Fields;
  void Read(TMessageView& m) {
    PetSlot = m.ReadByte();
    ItemId = m.ReadWord();
    Fields.Read(m);
  }
};

void RevPetEquipItem(const TMessageContext&, const TPetEquipItem& e) {
  TFollowNpc* pet = g_Player ? g_Player->Pet(e.PetSlot) : nullptr;
  // The message's slot number picks the pet; the equipment slot comes from the item's own facts.
  if (!pet || !IsWornSlot(EquipItemFacts(e.ItemId).Slot)) return;
  // Without a snapshot SetEquipSlot shows no change notice.
  pet->SetEquipSlot(e.ItemId, e.Fields, nullptr);
}

}  // namespace

// The reads follow the message's byte order, 19 bytes in total; swapping two of different width
// would shift the fields after them.
void TEquipFields::Read(TMessageView& m) {
  Condition = m.ReadByte();
  Attr2 = m.ReadByte();
  Attr3 = m.ReadByte();
  Attr7 = m.ReadWord();
  StartTime = m.ReadDouble();
  ForgeLevel = m.ReadByte();
  Attr11 = m.ReadByte();
  LookItemId = m.ReadWord();
  SaddleLevel = m.ReadByte();
  Attr14 = m.ReadByte();
}

// Must be taken before the equipment changes, since ShowEquipChangeText compares it with a second
// snapshot taken when it runs.
TEquipSnapshot TEquipSnapshot::Of(const THuman& figure) {
  TEquipSnapshot s;
  s.MagicAttack = figure.GetAttr(kAttrMagicAttack);
  s.MagicDefense = figure.GetAttr(kAttrMagicDefense);
  s.Attack = figure.GetAttr(kAttrAttack);
  s.Defense = figure.GetAttr(kAttrDefense);
  s.Dexterity = figure.GetAttr(kAttrDexterity);
  s.MaxHp = figure.GetAttr(kAttrMaxHP);
  s.MaxSp = figure.GetAttr(kAttrMaxSP);
  return s;
}

TEquipItemFacts EquipItemFacts(uint16_t itemId) {
  return Ask(WornEquipNeighbours.EquipItem, TEquipItemFacts{}, itemId);
}

void TEquip::Clear() {
  // The slot number is saved first because the assignment resets the whole object, and the cell to
  // blank is found by it.
  const uint8_t slotNo = SlotNo;
  *this = TEquip(slotNo);
  if (slotNo <= kLastWornSlot) Call(WornEquipNeighbours.BlankEquipCell, slotNo);
}

std::string TEquip::GetName() const {
  return ItemId != 0 ? EquipItemFacts(ItemId).Name : std::string();
}

// Puts a piece on in a fixed order: the slot's data, then the look digits, the copy to the
// fighter, the notice and last the skill. Later steps rely on earlier ones, as the looks of slot 6
// are read back from the equipment just stored. The slot comes from the item's facts, and an item
// outside the worn slots changes nothing. A null snapshot means no notice.
void THuman::SetEquipSlot(uint16_t itemId, const TEquipFields& fields,
                          const TEquipSnapshot* before) {
  const TEquipItemFacts facts = EquipItemFacts(itemId);
  const uint8_t s = facts.Slot;
  // An item record may name slot 0 or 7..10: only 1..6 are ever worn.
  if (!IsWornSlot(s)) return;
  TEquip& equip = Equip[s];
  equip.ItemId = itemId;
  equip.Condition = fields.Condition;
  equip.Attr2 = fields.Attr2;
  equip.Attr3 = fields.Attr3;
  equip.Attr7 = fields.Attr7;
  equip.StartTime = fields.StartTime;
  equip.ForgeLevel = fields.ForgeLevel;
  equip.Attr11 = fields.Attr11;
  equip.LookItemId = fields.LookItemId;
  equip.SaddleLevel = fields.SaddleLevel;
  equip.Attr14 = fields.Attr14;
  // The icon follows the look item when there is one, so the cell matches what the figure shows.
  equip.PicIndex = Ask(WorldItemFacts.IconIndex, int32_t{-1},
                       fields.LookItemId != 0 ? fields.LookItemId : itemId);

  // The part of the pattern the piece writes, and whose looks.
  uint8_t part = s;
  uint16_t lookItem = itemId;
  const TEquip& special = Equip[kWornEquipSpecialSlot];
  if (GetEquipLook(itemId).Kind == kCostumeWhole) {
    part = kCostumeWhole;
  } else if (special.ItemId != 0 && s == GetEquipLook(special.ItemId).Kind) {
    // The piece in slot 6 covers the slot named by its Kind and must stay visible there. With a
    // costume of Kind 2 in slot 6, an ordinary piece put on in slot 2 is stored, but the costume's
    // looks are written again as part 2.
    lookItem = special.LookItemId != 0 ? special.LookItemId : special.ItemId;
    part = GetEquipLook(lookItem).Kind;
  }

  if (Kind == kKindPlayer || Kind == kKindOtherPlayer) {
    if (TransformNpcId != 0) {
      // While transformed, the piece goes into LookPattern2 with the kept body type, so the human
      // look stays up to date without being shown.
      WriteItemLooks(LookPattern2, lookItem, KeptBodyType, part);
      const uint8_t npcBody = NpcBodyKind(TransformNpcId);
      // The shown NPC pattern takes just the fourth look number, at index 3, written as group 4.
      if (npcBody != 0)
        THumManage::SeparatePatt(LookPattern, static_cast<int32_t>(LooksOf(itemId, npcBody)[3]), s,
                                 kWornEquipLookGroup4);
    } else if (BodyType != 0) {
      WriteItemLooks(LookPattern, lookItem, BodyType, part);
    }
    // Other players' figures get their looks too, but the fighter and the equipment cell follow
    // the player's own figure alone.
    if (Kind == kKindPlayer && IsFighting(g_Player)) {
      Call(WornEquipNeighbours.MirrorToFighter, *this, s, true);
      Call(WornEquipNeighbours.RefreshEquipCell, kCellModePlayer, s);
    }
  } else if (Kind == kKindPet) {
    const bool fighting = IsFighting(g_Player);
    // The fighter is told twice for a pet: with false before the pattern is written, and with true
    // after it, so that the second call finds the new digits.
    if (fighting) Call(WornEquipNeighbours.MirrorToFighter, *this, s, false);
    // A pet's id serves as its NPC number here.
    const uint8_t npcBody = NpcBodyKind(static_cast<uint16_t>(Id));
    if (npcBody != 0) {
      THumManage::SeparatePatt(LookPattern, static_cast<int32_t>(LooksOf(itemId, npcBody)[3]), s,
                               kWornEquipLookGroup4);
      if (fighting) {
        Call(WornEquipNeighbours.MirrorToFighter, *this, s, true);
        Call(WornEquipNeighbours.RefreshEquipCell, kCellModePet, s);
      }
    }
  }

  // A piece bound to this very figure comes with it: no notice while the window is hidden.
  const bool boundUnseen = !Ask(WornEquipNeighbours.EquipWindowShown, false) &&
                           facts.BoundFigure != 0 && facts.BoundFigure == Id;
  // The test for a nonzero BoundFigure keeps an unbound piece from matching a figure whose id is
  // 0.
  if (before && !boundUnseen) ShowEquipChangeText(itemId, kEquipNoticeOn, *before);
  Call(WornEquipNeighbours.EmotionEquipChanged);

  // A piece without a skill leaves the slot's stored skill alone; RemoveSkill is what clears it.
  if (facts.Skill != 0) {
    THuman* keeper = nullptr;
    if (Kind == kKindPlayer) {
      keeper = this;
    } else if (Kind == kKindPet) {
      // Looks the pet up among the player's own, so another player's pet stores no skill.
      keeper = OwnPetById(Id);
    }
    if (keeper) keeper->EquipSkills[s] = facts.Skill;
  }
}

void THuman::ShowEquipChangeText(uint16_t itemId, uint8_t mode,
                                 const TEquipSnapshot& before) const {
  const TEquipItemFacts facts = EquipItemFacts(itemId);
  if (!IsWornSlot(facts.Slot)) return;
  // The opening bracket counts towards the 16 bytes, which leaves 14 for the name. The closing " ]
  // " adds 3, and 16 + 3 = 19 is the second limit, so the bracket is kept even after a long name.
  std::string text(CutBig5("[ "_b5 + facts.Name, kNameCut));
  text = std::string(CutBig5(text + " ] "_b5, kHeadCut));
  text += mode == kEquipNoticeOn ? "已裝備"_b5 : "已卸下"_b5;
  // The figure must already carry the change when this is read, or the differences would be 0 and
  // their lines left out.
  const TEquipSnapshot now = TEquipSnapshot::Of(*this);
  const auto line = [&text](std::string_view label, int32_t d) {
    if (d != 0) text += ChangeLine(label, d);
  };
  // The differences are new minus old: attack going from 50 to 62 gives 12, a rise, and the
  // reverse gives a fall printed as 12.
  line("攻擊力"_b5, now.Attack - before.Attack);
  line("防禦力"_b5, now.Defense - before.Defense);
  line("靈巧"_b5, now.Dexterity - before.Dexterity);
  line("魔法攻擊力"_b5, now.MagicAttack - before.MagicAttack);
  line("魔法防禦力"_b5, now.MagicDefense - before.MagicDefense);
  if (now.MaxHp != before.MaxHp) text += MaxLine("Hp", now.MaxHp - before.MaxHp);
  if (now.MaxSp != before.MaxSp) text += MaxLine("Sp", now.MaxSp - before.MaxSp);
  SystemNotice(text, static_cast<uint32_t>(kEquipNoticeMs));
}

void THuman::RestoreBodyCostumeLook() {
  const TEquip& body = Equip[kBodySlot];
  // The look item goes before the worn one, as in SetEquipSlot. With nothing in the slot the
  // pattern is left as it is.
  const uint16_t item = body.LookItemId != 0 ? body.LookItemId : body.ItemId;
  if (item == 0) return;
  WriteItemLooks(LookPattern, item, BodyType, kCostumeWhole);
}

void THuman::RemoveSkill(uint8_t slot) {
  if (slot >= EquipSkills.size()) return;
  // The skill is read before the slot is cleared, because its hot keys are found by number. The
  // window refresh follows the clearing, so it can show the new state, and happens even if there
  // was no skill.
  const uint16_t skill = EquipSkills[slot];
  EquipSkills[slot] = 0;
  Call(FigureNeighbours.RefreshSkillWindow);
  if (skill != 0) Call(WornEquipNeighbours.ClearSkillHotKeys, skill);
}

// Makes this figure look like the player, taking over id and kind as well. Of the equipment it
// copies the items, look items, slot numbers and icons; condition, forge level and the other
// values keep what this figure had.
void THuman::CopyLookFromPlayer() {
  if (!g_Player) return;
  const TPlayer& p = *g_Player;
  Id = p.Id;
  Name = std::string(CutBig5(p.Name, 16));
  BodyType = p.BodyType;
  Kind = p.Kind;
  SizeClass = p.SizeClass;
  Element = p.Element;
  LookBytes = p.LookBytes;
  Look2 = p.Look2;
  HeadLook = p.HeadLook;
  BodyLook = p.BodyLook;
  LookPattern = p.LookPattern;
  Career = p.Career;
  Class = p.Class;
  PosX = p.PosX;
  PosY = p.PosY;
  for (uint8_t slot = kFirstWornSlot; slot <= kLastWornSlot; ++slot) {
    const TEquip& from = p.Equip[slot];
    TEquip& to = Equip[slot];
    to.ItemId = from.ItemId;
    to.LookItemId = from.LookItemId;
    to.SlotNo = from.SlotNo;
    const uint16_t shown = from.LookItemId != 0 ? from.LookItemId : from.ItemId;
    // The icon is worked out again from the item shown; the player's own index is the fallback
    // when the item facts give no answer or the slot is empty.
    to.PicIndex = shown != 0 ? Ask(WorldItemFacts.IconIndex, from.PicIndex, shown) : from.PicIndex;
  }
  Level = p.Level;
  Rebirth = p.Rebirth;
}

void InstallFigureEquipMessages(TFConnect& connect) {
  connect.RegisterHandler(kFigureMajor, 0, Decoded<TWornItems>(RevWornItems));
  // This message belongs to the item major, unlike the worn list above, as it concerns one slot of
  // the player's own pet.
  connect.RegisterHandler(kItemMajor, 24, Decoded<TPetEquipItem>(RevPetEquipItem));
}
