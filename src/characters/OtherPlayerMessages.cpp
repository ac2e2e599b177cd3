/*
 * Keeps other players up to date from server messages: equipment put on or taken off, a status
 * byte, and a player leaving. An equipment change is applied separately to the world list's entry
 * and to the scene figure, because each holds its own slots and look pattern. Both are wrapped in
 * a `TLookTarget`, so `PutOn` and `TakeOff` serve either one. The slot records the item really
 * worn, while the pattern records what is seen, and a costume can make the two differ.
 */
#include "characters/OtherPlayerMessages.h"

#include <functional>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/DZ_Ctrl.h"
#include "shell/HandlerNeeds.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kSessionMajor = 1;
constexpr uint8_t kPresenceMajor = 5;
constexpr uint8_t kOtherPlayerMessagesHighestWornSlot = 6;
constexpr uint8_t kCostumeSlot = 2;
constexpr uint8_t kOtherPlayerMessagesSpecialSlot = 6;
constexpr uint8_t kOtherPlayerMessagesCostumePart = 2;

// 5/1 and 5/2: player id (2), item id (6).
struct TEquipChange {
  // The fields carry no tags, so the reads must stay in message order.
  int32_t Id = 0;
  uint16_t ItemId = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    ItemId = m.ReadWord();
  }
};

// 5/8: player id (2), status byte (6).
struct TPlayerStatus {
  int32_t Id = 0;
  uint8_t Status = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Status = m.ReadByte();
  }
};

// Where one slot change goes: slots and pattern of a wearer, the look column, whether looks
// are rewritten and from which group on, and the wearer's own view of an item's costume.
struct TLookTarget {
  // These references point into the wearer, so a target must not outlive it; it is built for one
  // change and then dropped.
  std::array<TEquip, kEquipSlots>& Equip;
  std::array<uint8_t, kPatternDigits>& Pattern;
  uint8_t Column = 0;
  bool Rebuild = false;
  int FirstGroup = 1;
  std::function<uint8_t(uint16_t itemId)> CostumeOf;
};

void WriteLooks(TLookTarget& t, uint16_t itemId, uint8_t part) {
  // When looks are not to be rebuilt, or the column is not 1 to 4, the pattern stays as it is, but
  // the callers still change the slot.
  if (!t.Rebuild || t.Column < 1 || t.Column > 4 || !WorldItemFacts.Looks) return;
  const std::array<uint32_t, 4> looks = WorldItemFacts.Looks(itemId, t.Column);
  // Groups count from 1 and the looks array from 0. Starting at group 4 leaves the patterns of
  // groups 1 to 3 untouched.
  for (int group = t.FirstGroup; group <= 4; ++group) {
    THumManage::SeparatePatt(t.Pattern, static_cast<int32_t>(looks[static_cast<size_t>(group - 1)]),
                             part, group);
  }
}

// A part-2 costume leaving its slot gives the costume slot's own item its looks back.
void RestoreCostumeSlot(TLookTarget& t, uint16_t leaving) {
  const uint16_t costumeItem = t.Equip[kCostumeSlot].ItemId;
  if (leaving != 0 && t.CostumeOf(leaving) == kOtherPlayerMessagesCostumePart && costumeItem != 0)
    WriteLooks(t, costumeItem, kOtherPlayerMessagesCostumePart);
}

void TakeOff(TLookTarget& t, uint8_t slot, uint16_t itemId) {
  RestoreCostumeSlot(t, itemId);
  TEquip& equip = t.Equip[slot];
  equip.ItemId = 0;
  equip.SlotNo = 0;
  equip.PicIndex = -1;
}

void PutOn(TLookTarget& t, uint8_t slot, uint16_t itemId) {
  // The old item's costume has to be dealt with before the slot is overwritten, and before the new
  // looks are written, so that the new ones have the last word.
  RestoreCostumeSlot(t, t.Equip[slot].ItemId);
  uint16_t source = itemId;
  uint8_t part = slot;
  // A part-2 costume is drawn as part 2 whichever slot the item occupies; other items are drawn as
  // the part of their own slot.
  if (t.CostumeOf(itemId) == kOtherPlayerMessagesCostumePart) {
    part = kOtherPlayerMessagesCostumePart;
  } else {
    // A costume in the special slot that covers this slot keeps showing over the new item.
    const uint16_t special = t.Equip[kOtherPlayerMessagesSpecialSlot].ItemId;
    if (special != 0 && t.CostumeOf(special) == slot && EquipItemFacts(special).Known)
      source = special;
  }
  TEquip& equip = t.Equip[slot];
  // The slot takes the new item even when the special slot's costume supplies the looks, so the
  // equipment data stays true to what is worn.
  equip.ItemId = itemId;
  equip.SlotNo = slot;
  equip.PicIndex = Ask(WorldItemFacts.IconIndex, int32_t{-1}, itemId);
  WriteLooks(t, source, part);
}

// The costume kind of an item as a wearer of `body` sees it.
uint8_t CostumeOnBody(uint8_t body, uint16_t itemId) {
  if (itemId == 0) return 0;
  // The look is asked of a figure, and a world list entry is not a `THuman`, so a temporary one
  // with the right body stands in for the length of the call.
  THuman wearer(-2);
  wearer.BodyType = body;
  return wearer.GetEquipLook(itemId).Kind;
}

void ChangeSlot(TLookTarget& t, bool putOn, uint8_t slot, uint16_t itemId) {
  if (putOn)
    PutOn(t, slot, itemId);
  else
    TakeOff(t, slot, itemId);
}

// The scene figure wears its own body's looks; a transformed figure keeps its own body for
// them, and only the hand-held group shows over the transformation.
void ChangeFigure(THuman& figure, bool putOn, uint8_t slot, uint16_t itemId) {
  const bool transformed = figure.TransformNpcId != 0;
  uint8_t gate = figure.BodyType;
  uint8_t column = figure.BodyType;
  if (transformed) {
    // Two bodies are in play: the kept one picks the look column, while the body kind of the NPC
    // decides whether looks are rewritten at all. An NPC that is not found gives 0, so the slot
    // changes and the pattern does not.
    column = figure.KeptBodyType;
    const uint16_t npc = FNpc ? FNpc->IndexOfId(figure.TransformNpcId) : 0;
    gate = npc != 0 ? FNpc->Record(npc).BodyKind : 0;
  }
  TLookTarget t{figure.Equip,
                figure.LookPattern,
                column,
                gate >= 1 && gate <= 4,
                transformed ? 4 : 1,
                [&figure](uint16_t item) { return figure.GetEquipLook(item).Kind; }};
  ChangeSlot(t, putOn, slot, itemId);
}

void RevEquipChange(bool putOn, const TEquipChange& f) {
  // Changes to the local player are not handled here.
  if (g_Player && f.Id == g_Player->Id) return;
  // An item without a known slot gets 255 and is dropped by the next check, which also keeps the
  // slot a valid index for the arrays below.
  const uint8_t slot = Ask(WorldItemFacts.EquipSlot, uint8_t{255}, f.ItemId);
  if (slot > kOtherPlayerMessagesHighestWornSlot) return;
  if (TWorldPlayer* entry = WHumManage ? WHumManage->FindById(f.Id) : nullptr) {
    const uint8_t body = entry->BodyType;
    TLookTarget t{entry->Equip, entry->LookPattern, body, body != 0, 1, [body](uint16_t item) {
                    return CostumeOnBody(body, item);
                  }};
    // Must run before the battle call, which passes on the slot and pattern as they stand after
    // the change.
    ChangeSlot(t, putOn, slot, f.ItemId);
    if (Ask(FigureNeighbours.InBattle, false))
      Call(WorldPlayerNeighbours.EquipFighter, f.Id, slot, entry->Equip[slot], entry->LookPattern);
  }
  // Looked up apart from the list entry, so a figure in the scene is updated even when the world
  // list does not hold the player.
  if (THuman* figure = g_HumManage ? SceneHuman(g_HumManage->IndexOfId(f.Id)) : nullptr)
    ChangeFigure(*figure, putOn, slot, f.ItemId);
}

void RevPlayerLeft(const TMessageContext& context, const TLongField& f) {
  const TWorldPlayer* entry = WHumManage ? WHumManage->FindById(f.Value) : nullptr;
  // The name is copied because the entry is removed two steps later, and the whisper call needs it
  // before then.
  const std::string name = entry ? entry->Name : std::string();
  Call(WorldPlayerNeighbours.WhisperPlayerLeft, f.Value, name);
  if (WHumManage) WHumManage->Remove(f.Value);
  Call(WorldPlayerNeighbours.FriendLeft, f.Value);
  Call(WorldPlayerNeighbours.OrganMemberLeft, f.Value);
  // The whisper, friend and organ calls come before this check, so they go out even without a
  // figure manager.
  if (!Need(context, g_HumManage, "figure manager")) return;
  const TPlayers* figure = SceneHuman(g_HumManage->IndexOfId(f.Value));
  if (!figure || figure->Present == 0) return;
  // Sent just for a figure that is present in the scene, and while that figure still exists;
  // removing it comes last.
  Call(WorldPlayerNeighbours.TeamMemberLeft, f.Value);
  g_HumManage->RemoveFigure(f.Value);
}

void RevPlayerStatus(const TMessageContext&, const TPlayerStatus& f) {
  // In the server-flag mode the byte belongs to the friends window's list instead.
  if (FCtrl && FCtrl->ServerFlag == 1) {
    Call(WorldPlayerNeighbours.SetFriendStatus, f.Id, f.Status);
    return;
  }
  // A status for a player who is not in the world list is dropped.
  if (TWorldPlayer* entry = WHumManage ? WHumManage->FindById(f.Id) : nullptr)
    entry->StatusByte = f.Status;
}

}  // namespace

// Ties the messages to their handlers: 1/1 is a player leaving, 5/1 takes an item off, 5/2 puts
// one on and 5/8 sets the status. The two equipment messages share one layout and differ just in
// the flag passed on.
void InstallOtherPlayerMessages(TFConnect& connect) {
  connect.RegisterHandler(kSessionMajor, 1, Decoded<TLongField>(RevPlayerLeft));
  connect.RegisterHandler(kPresenceMajor, 1,
                          Decoded<TEquipChange>([](const TMessageContext&, const TEquipChange& f) {
                            RevEquipChange(false, f);
                          }));
  connect.RegisterHandler(kPresenceMajor, 2,
                          Decoded<TEquipChange>([](const TMessageContext&, const TEquipChange& f) {
                            RevEquipChange(true, f);
                          }));
  connect.RegisterHandler(kPresenceMajor, 8, Decoded<TPlayerStatus>(RevPlayerStatus));
}
