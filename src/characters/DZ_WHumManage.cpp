/*
 * Keeps the announced players in places 1 to 1500 and turns their records into scene figures. A
 * join message is read into a TJoinRecord, AddFromRecord builds a complete entry from it, and
 * Place stores the entry. Place and ClearAll are where the places change, and they keep two aids
 * in step with them: byId_, which maps an id to its lowest place, and emptyFrom_, below which no
 * place is empty. CopyToHuman and AddWorldFigure then carry an entry's data over to a figure.
 */
#include "characters/DZ_WHumManage.h"

#include <algorithm>
#include <charconv>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "net/DZ_BasicConnect.h"
#include "support/big5_chars.h"
#include "world/AC_Npc.h"

TWorldItemFacts WorldItemFacts;
TWorldPlayerNeighbours WorldPlayerNeighbours;

namespace {

TWHumManage TheWorldList;

constexpr uint8_t kHighestWornSlot = 6;
constexpr uint8_t kSpecialSlot = 6;
// Used both as the costume kind that is tested for and as the pattern part such a costume is
// written to.
constexpr uint8_t kCostumePart = 2;
constexpr uint16_t kFigureHeight = 90;
constexpr uint16_t kHeadHeight = 80;

// Gives null for any index outside 1 to 1500. Callers can therefore pass on the 0 that means "not
// found", and the spare at 0 never turns up as a listed player.
TWorldPlayer* Entry(const TWHumManage& list, int index) {
  return index >= 1 && index <= kWorldPlayers ? list.WorldPlayers[static_cast<size_t>(index)].get()
                                              : nullptr;
}

uint8_t CostumeKind(uint8_t bodyType, uint16_t itemId) {
  return Ask(WorldItemFacts.CostumeKind, uint8_t{0}, bodyType, itemId);
}

}  // namespace

TWHumManage* WHumManage = &TheWorldList;

TWorldPlayer::TWorldPlayer() {
  LookPattern.fill(4);
  for (size_t slot = 0; slot < Equip.size(); ++slot)
    Equip[slot] = TEquip(static_cast<uint8_t>(slot));
}

void TWorldPlayer::SetAttr(uint8_t code, int32_t value) {
  switch (code) {
    case 25:
      Hp = std::max(value, 0);
      break;
    case 26:
      Sp = value;
      break;
    case 29:
      Attr29 = value;
      break;
    case 31:
      Attr31 = value;
      break;
    case 33:
      Attr33 = value;
      break;
    case 35:
      Level = static_cast<uint8_t>(value);
      // Runs after the store, so the rankings receive the level as narrowed to a byte.
      Call(WorldPlayerNeighbours.SetRankLevel, Id, Level);
      break;
    case 39:
      Rebirth = static_cast<uint8_t>(value);
      break;
    case 48:
      HpBonus = value;
      break;
    case 49:
      SpBonus = value;
      break;
    case 55:
      Attr55 = value;
      break;
    case 207:
      MaxHpBonus = value;
      break;
    case 208:
      MaxSpBonus = value;
      break;
    default:
      break;
  }
}

// Only the equipment is reset; the look pattern, the other fields and the entry's place in the
// list stay as they are.
void TWorldPlayer::Destroy() {
  for (size_t slot = 0; slot < Equip.size(); ++slot)
    Equip[slot] = TEquip(static_cast<uint8_t>(slot));
}

// The reads follow the message's byte order, so a field has to be read even where nothing uses it,
// or those behind it shift. The caller should check the message for being short before using the
// record.
void TJoinRecord::Read(TMessageView& m) {
  m.Seek(1);
  Id = m.ReadLong();
  BodyType = m.ReadByte();
  Element = m.ReadByte();
  Level = m.ReadByte();
  SceneId = m.ReadWord();
  X = m.ReadWord();
  Y = m.ReadWord();
  Look1 = m.ReadByte();
  Look2 = m.ReadByte();
  FigurePic = m.ReadByte();
  BodyLookNo = m.ReadLong();
  SecondLookNo = m.ReadLong();
  // The count is a single byte, so at most 255 items are read.
  Items.resize(m.ReadByte());
  for (uint16_t& item : Items) item = m.ReadWord();
  PkValue = m.ReadWord();
  PkRank = m.ReadByte();
  StatusByte = m.ReadByte();
  PkWins = m.ReadByte();
  Rebirth = m.ReadByte();
  Class = m.ReadByte();
  Name = std::string(CutBig5(m.ReadString(), kWorldNameBytes));
  Nickname = std::string(CutBig5(m.ReadString(), kWorldNicknameBytes));
  // Tested before missing fields are allowed to read as zero: a gap up to the nickname makes the
  // record short, while a missing tail does not. On this return the tail fields keep the values
  // they had.
  if (m.IsShort()) return;
  DisplayByte = static_cast<uint8_t>(m.bytes().back());
  m.MissingFieldsReadAsZero();
  m.Skip(1);
  MarkByte = m.ReadByte();
  WorldWord = m.ReadWord();
  WorldByte = m.ReadByte();
  WorldFlag = m.ReadByte() == 1;
}

// Looks is called directly and not through Ask, so its presence is tested here. Body types above 4
// are refused as well as 0. Groups count from 1 and the array from 0.
void WriteItemLooks(std::array<uint8_t, kPatternDigits>& pattern, uint16_t itemId, uint8_t bodyType,
                    uint8_t part) {
  if (bodyType < 1 || bodyType > 4 || !WorldItemFacts.Looks) return;
  const std::array<uint32_t, 4> looks = WorldItemFacts.Looks(itemId, bodyType);
  for (int group = 1; group <= 4; ++group) {
    THumManage::SeparatePatt(pattern, static_cast<int32_t>(looks[static_cast<size_t>(group - 1)]),
                             part, group);
  }
}

// A listed id keeps its place even if a lower one is empty. Otherwise the search starts at
// emptyFrom_ and moves it past taken places: with 1 to 3 taken it stops at 4. At 1501 the list is
// full and the answer is 0. Nothing is reserved; the place counts as taken once Place fills it.
int TWHumManage::SlotForId(int32_t id) const {
  if (const int index = IndexOfId(id); index != 0) return index;
  while (emptyFrom_ <= kWorldPlayers && Entry(*this, emptyFrom_)) ++emptyFrom_;
  return emptyFrom_ <= kWorldPlayers ? emptyFrom_ : 0;
}

int TWHumManage::IndexOfId(int32_t id) const {
  const auto found = byId_.find(id);
  return found != byId_.end() ? found->second.Lowest : 0;
}

// Takes a place out of the bookkeeping but leaves the entry itself there, so it must run while the
// old entry still exists. It finds the listing by the entry's own id, which is why that id may not
// change while listed.
void TWHumManage::Forget(int index) {
  const TWorldPlayer* old = Entry(*this, index);
  if (!old) return;
  // Keeps the rule that no place below emptyFrom_ is empty. If Place fills this one again at once,
  // SlotForId just steps over it.
  emptyFrom_ = std::min(emptyFrom_, index);
  const auto found = byId_.find(old->Id);
  if (found == byId_.end()) return;
  TListed& listed = found->second;
  if (--listed.Count == 0) {
    byId_.erase(found);
    return;
  }
  if (listed.Lowest != index) return;
  // Another place holds the same id: the lowest of the others answers from now on.
  for (int other = index + 1; other <= kWorldPlayers; ++other) {
    // Searching upwards from the next place is enough, since the one leaving was the lowest. With
    // an id at 3 and 9, removing 3 makes 9 the answer.
    const TWorldPlayer* entry = Entry(*this, other);
    if (entry && entry->Id == old->Id) {
      listed.Lowest = other;
      return;
    }
  }
}

// Replacing or emptying a place destroys the entry that was there, so pointers from FindById to it
// end here. With an index outside 1 to 1500 the list stays unchanged and the passed entry is
// destroyed.
TWorldPlayer* TWHumManage::Place(int index, std::unique_ptr<TWorldPlayer> entry) {
  if (index < 1 || index > kWorldPlayers) return nullptr;
  Forget(index);
  auto& slot = WorldPlayers.slots_[static_cast<size_t>(index)];
  slot = std::move(entry);
  if (slot) {
    TListed& listed = byId_[slot->Id];
    // A new listing starts with Lowest 0, which no index can undercut, so the count of 0 has to be
    // the test that sets it the first time.
    if (listed.Count++ == 0 || index < listed.Lowest) listed.Lowest = index;
  }
  return slot.get();
}

TWorldPlayer* TWHumManage::FindById(int32_t id) const {
  return Entry(*this, IndexOfId(id));
}

// Names have no index, so this walks the places and the lowest match wins. In cross-server mode
// the text splits at its first dash: "12-A-B" means server 12 and name "A-B".
int TWHumManage::IndexOfName(std::string_view text, bool crossServer) const {
  std::string_view name = text;
  int32_t server = -1;
  if (crossServer) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) return 0;
    const std::string_view number = text.substr(0, dash);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), server);
    // The whole part before the dash must be a number that fits: "12x-Ann" stops early, "-Ann" has
    // no digits, and both give 0.
    if (error != std::errc() || end != number.data() + number.size()) return 0;
    name = text.substr(dash + 1);
  }
  for (int index = 1; index <= kWorldPlayers; ++index) {
    const TWorldPlayer* entry = Entry(*this, index);
    if (entry && entry->Name == name && (!crossServer || entry->ServerNo == server)) return index;
  }
  return 0;
}

TWorldPlayer* TWHumManage::FindByName(std::string_view text, bool crossServer) const {
  return Entry(*this, IndexOfName(text, crossServer));
}

// The entry is built new even for a listed id, so fields the record does not carry return to their
// defaults. It goes into the list only when complete.
bool TWHumManage::AddFromRecord(const TJoinRecord& record) {
  const int index = SlotForId(record.Id);
  if (index == 0) return false;
  auto entry = std::make_unique<TWorldPlayer>();
  TWorldPlayer& e = *entry;
  e.Id = record.Id;
  e.BodyType = record.BodyType;
  e.Element = record.Element;
  e.Level = record.Level;
  e.SceneId = record.SceneId;
  e.Look1 = record.Look1;
  e.Look2 = record.Look2;
  e.FigurePic = record.FigurePic;
  e.PkValue = record.PkValue;
  e.PkRank = record.PkRank;
  e.StatusByte = record.StatusByte;
  e.PkWins = record.PkWins;
  e.Rebirth = record.Rebirth;
  e.Class = record.Class;
  e.Name = record.Name;
  e.Nickname = record.Nickname;
  e.MarkByte = record.MarkByte;
  e.WorldWord = record.WorldWord;
  e.WorldByte = record.WorldByte;
  e.WorldFlag = record.WorldFlag;
  // The body looks fill the groups from 1 and from 5 first; the worn items write their looks
  // afterwards.
  THumManage::SeparatePatt(e.LookPattern, record.BodyLookNo, 255, 1);
  THumManage::SeparatePatt(e.LookPattern, record.SecondLookNo, 255, 5);
  for (uint16_t item : record.Items) {
    const uint8_t slot = Ask(WorldItemFacts.EquipSlot, uint8_t{255}, item);
    // Without the item table the slot reads as 255 and the item is skipped here. Of two items for
    // one slot the later one stays.
    if (slot > kHighestWornSlot) continue;
    TEquip& equip = e.Equip[slot];
    equip.ItemId = item;
    equip.SlotNo = slot;
    equip.PicIndex = Ask(WorldItemFacts.IconIndex, int32_t{-1}, item);
    WriteItemLooks(e.LookPattern, item, e.BodyType, slot);
  }
  Place(index, std::move(entry));
  return true;
}

// When two places hold the id, only the lower one is emptied, and the other answers from then on.
void TWHumManage::Remove(int32_t id) {
  const int index = IndexOfId(id);
  if (index != 0) Place(index, nullptr);
}

// Empties the places directly, so both aids are reset by hand. The spare at 0 is kept.
void TWHumManage::ClearAll() {
  for (int index = 1; index <= kWorldPlayers; ++index)
    WorldPlayers.slots_[static_cast<size_t>(index)].reset();
  byId_.clear();
  emptyFrom_ = 1;
}

void TWHumManage::SetScene(int32_t id, uint16_t sceneId) {
  if (TWorldPlayer* entry = FindById(id)) entry->SceneId = sceneId;
}

void TWHumManage::CopyToHuman(int32_t id, THuman& figure) {
  TWorldPlayer* entry = FindById(id);
  if (!entry) return;
  TWorldPlayer& e = *entry;
  // A transformed figure keeps the body it already has; the rest of the entry is still copied.
  if (figure.TransformNpcId == 0) {
    figure.BodyType = e.BodyType;
    figure.BodyLook = e.FigurePic;
  }
  figure.Present = 1;
  figure.Id = e.Id;
  figure.ServerNo = e.ServerNo;
  figure.Element = e.Element;
  figure.Level = e.Level;
  figure.Class = e.Class;
  figure.Rebirth = e.Rebirth;
  figure.Look2 = e.Look1;
  figure.HeadLook = e.Look2;
  figure.Nickname = e.Nickname;
  // Starts at 1, so the figure's slot 0 is left as it was.
  for (size_t slot = 1; slot <= kHighestWornSlot; ++slot) {
    figure.Equip[slot].ItemId = e.Equip[slot].ItemId;
    figure.Equip[slot].SlotNo = e.Equip[slot].SlotNo;
    figure.Equip[slot].LookItemId = e.Equip[slot].LookItemId;
    figure.Equip[slot].PicIndex = e.Equip[slot].PicIndex;
  }
  // The special slot's costume decides which part of the pattern its looks write.
  const TEquip& special = e.Equip[kSpecialSlot];
  if (e.BodyType != 0) {
    const uint8_t part =
        CostumeKind(e.BodyType, special.ItemId) == kCostumePart ? kCostumePart : special.SlotNo;
    // This writes into the listed entry's own pattern before it is copied, so the change stays
    // with the entry. A costume of kind 2 goes to part 2, another item to the slot's own number.
    WriteItemLooks(e.LookPattern, special.ItemId, e.BodyType, part);
  }
  figure.LookPattern = e.LookPattern;
  // A transformed figure wears the looks of the NPC it became.
  const uint16_t npc =
      figure.TransformNpcId != 0 && FNpc ? FNpc->IndexOfId(figure.TransformNpcId) : 0;
  if (npc != 0) {
    const TNpcRecord record = FNpc->Record(npc);
    // With three groups, the figure's fourth keeps the player's own look. The NPC's looks go only
    // into the figure's copy, so the entry still has the player's for later.
    const int groups = record.DirectionScheme != 0 ? 4 : 3;
    for (int group = 1; group <= groups; ++group) {
      THumManage::SeparatePatt(
          figure.LookPattern,
          static_cast<int32_t>(record.LookNumbers[static_cast<size_t>(group - 1)]), 255, group);
    }
  }
  figure.TeamScore = e.PkValue;
  figure.TeamRank = e.PkRank;
  figure.DuelWins = e.PkWins;
  figure.ArenaValueA = e.ArenaValueA;
  figure.ArenaValueB = e.ArenaValueB;
  figure.Name = e.Name;
  figure.FigureHeight = kFigureHeight;
  figure.HeadHeight = kHeadHeight;
  figure.MarkByte = e.MarkByte;
  figure.TitleNo = e.TitleNo;
  figure.TitlePic = e.TitlePic;
  figure.Title = e.TitleText;
  // The head title is drawn from the player figure's own text.
  if (auto* player = dynamic_cast<TBasePlayer*>(&figure)) player->TitleText = e.TitleText;
}

// Fills a figure with identity and head looks only; equipment, body type and look pattern are not
// touched. Returns the figure's slot, or 0 when the id is not listed or no slot is free.
int THumManage::AddWorldFigure(int32_t id) {
  const TWorldPlayer* entry = WHumManage->FindById(id);
  if (!entry) return 0;
  const int slot = SlotForId(id);
  if (slot == 0) return 0;
  TPlayers& figure = FigureInSlot(slot);
  figure.Present = 1;
  figure.Appeared = 1;
  figure.Id = entry->Id;
  figure.Name = entry->Name;
  figure.Class = entry->Class;
  figure.Rebirth = entry->Rebirth;
  figure.Look2 = entry->Look1;
  figure.HeadLook = entry->Look2;
  // A body look that is already set is kept, unlike in CopyToHuman.
  if (figure.BodyLook == 0) figure.BodyLook = entry->FigurePic;
  figure.Nickname = entry->Nickname;
  figure.ServerNo = entry->ServerNo;
  figure.MarkByte = entry->MarkByte;
  figure.WorldFlag = entry->WorldFlag ? 1 : 0;
  return slot;
}

// Creates the figure on first use and counts it only then, so repeated calls for a slot do not
// raise FigureCount. The slot is not checked and must be a valid index of g_Humans.
TPlayers& THumManage::FigureInSlot(int slot) {
  auto& owned = g_Humans[static_cast<size_t>(slot)];
  if (!owned) {
    owned = std::make_unique<TPlayers>(slot);
    FigureCount = std::min(FigureCount + 1, kSceneHumans);
    TopIndex = std::max(TopIndex, slot);
  }
  return *owned;
}

void THumManage::RemoveFigure(int32_t id) {
  const int slot = IndexOfId(id);
  if (slot == 0) return;
  // Destroys the figure, so references from FigureInSlot end here. It comes before UpdateTop so
  // that the slot is already empty when the top is worked out again.
  g_Humans[static_cast<size_t>(slot)].reset();
  FigureCount = std::max(FigureCount - 1, 0);
  UpdateTop();
}
