/*
 * Applies server messages about figures to the local player, to the figures in the scene and to
 * the world player list, and holds the timers and seat, film and home-tool rules that work on the
 * same data. InstallFigureDataMessages binds each message code to a handler, which decodes the
 * fields, finds its target by id and writes the values straight into it. An id that cannot be
 * found is passed over, since messages may name players who are not around. Windows and other
 * subsystems are reached through the hooks in FigureDataNeighbours, told after the data has
 * changed. AddFigureDataPhases hooks the two countdowns and the auto-play overlay into the frame
 * loop.
 */
#include "characters/FigureDataMessages.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "characters/AutoPlayOverlay.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_WebSites.h"
#include "shell/HandlerNeeds.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/NJ_TrafficData.h"

// The hooks by which the code here reaches windows, home furniture and item facts. Ask takes as
// its second argument the answer to fall back on, so those fallbacks are chosen to mean "no" or
// "nothing".
TFigureDataNeighbours FigureDataNeighbours;

namespace {

constexpr uint8_t kAttrMajor = 8;
constexpr uint8_t kRecipeMajor = 41;
constexpr uint8_t kFigureLookMajor = 25;
constexpr uint8_t kOwnTitleMajor = 10;
constexpr size_t kOwnTitleBytes = 14;
constexpr uint8_t kWorldByteMajor = 92;

constexpr uint8_t kFigureDataMessagesStandGroup = 8;
constexpr int kFigureDataMessagesFirstWornSlot = 1;
constexpr int kFigureDataMessagesLastWornSlot = 6;
constexpr uint8_t kWeaponSlot = 3;
constexpr int kLookGroup4 = 4;
constexpr uint32_t kFigureDataMessagesNoticeMs = 2000;
constexpr uint32_t kSecondMs = 1000;
constexpr uint8_t kNewYearColour = 255;
constexpr int32_t kNewYearFilm = 8;
constexpr int kBagThings = 50;
// One name record: a key word, a length byte and 62 bytes of name, 2 + 1 + 62 = 65. The clamp to
// 62 in RevNameTable depends on this size.
constexpr size_t kNameRecord = 65;

// Film numbers of the client's own films 1..8.
constexpr std::array<int32_t, 8> kFilms = {15010, 14035, 25094, 25099, 25110, 25129, 25132, 25143};

void FigureDataMessagesNotice(const std::string& text, uint32_t ms = kFigureDataMessagesNoticeMs) {
  SystemNotice(text, ms);
}

// Looks only among the scene's figures and gives null without a manager. Use FindFigureById where
// the id may also be the local player's.
TPlayers* SceneFigure(int32_t id) {
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

// Null when the list does not exist yet or, as the callers expect, when the id is not in it.
TWorldPlayer* WorldEntry(int32_t id) {
  return WHumManage ? WHumManage->FindById(id) : nullptr;
}

std::array<uint32_t, 4> ItemLooks(uint16_t itemId, uint8_t bodyType) {
  return Ask(WorldItemFacts.Looks, std::array<uint32_t, 4>{}, itemId, bodyType);
}

// Records of `width` bytes from the cursor to the end; a cut last record is no record.
template <typename Each>
void EachRecord(TMessageView& m, size_t width, Each&& each) {
  const std::string_view rest = m.ReadRest();
  // The condition asks for a whole record: with width 6 and 15 bytes left, records start at 0 and
  // 6 and the last 3 bytes are ignored. Positions inside a record count from 1.
  for (size_t at = 0; at + width <= rest.size(); at += width) {
    TMessageView record(rest.substr(at, width));
    // A callback returning false ends the whole message; to pass over one record and go on it must
    // return true.
    if (!each(record)) return;
  }
}

// --- 5/5, 5/19, 5/20: transformations and event flags -------------------------------------

void RevTransforms(const TMessageContext&, TMessageView& m) {
  // A record is the figure's id in bytes 1..4 and an NPC id in bytes 5..6; NPC id 0 ends the
  // transformation.
  EachRecord(m, 6, [](TMessageView& record) {
    const int32_t id = record.Long(1);
    const uint16_t npcId = record.Word(5);
    if (TBasePlayer* figure = FindFigureById(id)) ApplyTransform(*figure, npcId);
    return true;
  });
}

void RevEventFlags(TMessageView& m, bool first) {
  EachRecord(m, 5, [first](TMessageView& record) {
    if (TBasePlayer* figure = FindFigureById(record.Long(1))) {
      // Any non-zero byte is stored as 1, so the flag holds only 0 or 1.
      const uint8_t flag = record.Byte(5) != 0 ? 1 : 0;
      (first ? figure->EventFlagA : figure->EventFlagB) = flag;
    }
    return true;
  });
}

// --- 25/34: the look values of figures ------------------------------------------------------

void RevFigureLookValues(const TMessageContext&, TMessageView& m) {
  bool own = false;
  EachRecord(m, 6, [&own](TMessageView& record) {
    if (TBasePlayer* figure = FindFigureById(record.Long(1))) {
      // The word is kept as a signed value: 65535 on the wire becomes -1.
      figure->Look2 = static_cast<int16_t>(record.Word(5));
      own = own || figure == g_Player;
    }
    return true;
  });
  // Told once after the last record, so the listener sees the final value even if the player's id
  // came up several times.
  if (own) Call(FigureDataNeighbours.OwnLookChanged);
}

// --- 5/12: the role model ----------------------------------------------------------------

struct TRoleModel {
  int32_t Id = 0;
  uint8_t Model = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Model = m.ReadByte();
  }
};

// The model number is turned into a body kind and a look first; when RoleModelLook reports a
// non-zero result nothing is changed at all. The world entry and the figure are then updated
// independently, since either may be missing.
void RevRoleModel(const TMessageContext&, const TRoleModel& f) {
  int bodyKind = 0;
  int lookIndex = 0;
  if (RoleModelLook(f.Model, bodyKind, lookIndex) != 0) return;
  const auto body = static_cast<uint8_t>(bodyKind);
  const auto look = static_cast<uint8_t>(lookIndex);
  if (TWorldPlayer* entry = WorldEntry(f.Id)) {
    entry->BodyType = body;
    entry->FigurePic = look;
  }
  TBasePlayer* figure = FindFigureById(f.Id);
  if (!figure) return;
  // A transformed figure keeps the NPC's look: its own comes back with the transform's end.
  // (The character window's ability-point buttons follow the body on its next frame.)
  if (figure->TransformNpcId != 0) {
    figure->KeptBodyType = body;
    figure->KeptBodyLook = look;
  } else {
    figure->BodyType = body;
    figure->BodyLook = look;
  }
}

// --- 5/13, 5/24: the bookcase and the book desk -------------------------------------------

struct TBookSlot {
  uint8_t Slot = 0;
  uint16_t Item = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Item = m.ReadWord();
  }
};

// Serves both the bookcase and the book desk, which differ only in the array written and in the
// flag given to the listener. Slots run from 1 to kBookSlots and index the arrays directly,
// without a shift.
void RevBook(const TMessageContext& context, const TBookSlot& f, bool desk) {
  if (!Need(context, g_Player, "player") || f.Slot < 1 || f.Slot > TPlayer::kBookSlots) return;
  // Item 0 skips the book check because it empties the slot; any other item must be a book or the
  // message is dropped.
  if (f.Item != 0 && !Ask(FigureDataNeighbours.IsBookItem, false, f.Item)) return;
  (desk ? g_Player->BookDesk : g_Player->Bookcase)[f.Slot] = f.Item;
  Call(FigureDataNeighbours.BooksChanged, desk);
}

// --- 23/116: ridden pets ------------------------------------------------------------------

constexpr size_t kRiddenPetRecord = 31;
// A newly made ridden pet gets its slot added to this as object number, so slot 2 becomes 1902.
constexpr int32_t kRiddenPetObjectBase = 1900;

// Puts each listed rider on a pet, making the pet when the slot is empty and reusing it otherwise.
// The 31 bytes are the slot (1), the rider's id (2..5), the pet's NPC (6..7) and six pairs of
// words for the worn items (8..31).
void RevRiddenPets(const TMessageContext&, TMessageView& m) {
  EachRecord(m, kRiddenPetRecord, [](TMessageView& record) {
    const uint8_t slot = record.Byte(1);
    // A slot out of range ends the whole message, while an unknown rider below costs only its own
    // record.
    if (slot < 1 || slot > kPetSlots) return false;
    TBasePlayer* rider = FindFigureById(record.Long(2));
    if (!rider) return true;
    std::unique_ptr<TFollowNpc>& held = rider->Pets[slot];
    if (!held) held = std::make_unique<TFollowNpc>(slot + kRiddenPetObjectBase, rider->ObjectNo);
    TFollowNpc& pet = *held;
    // Must come before SeatOffset is read at the end, as the rider's height is taken from the look
    // loaded here.
    pet.LoadNpcLook(record.Word(6));
    for (int s = kFigureDataMessagesFirstWornSlot; s <= kFigureDataMessagesLastWornSlot; ++s) {
      // Each worn slot takes 4 bytes, the item and then its attribute: slot 1 starts at byte 8 and
      // slot 6 at 28, whose second word ends at byte 31.
      const size_t at = 8 + 4 * static_cast<size_t>(s - 1);
      pet.Equip[static_cast<size_t>(s)].ItemId = record.Word(at);
      pet.Equip[static_cast<size_t>(s)].Attr7 = record.Word(at + 2);
    }
    pet.OwnerId = rider->Id;
    pet.RiderId = rider->Id;
    pet.Present = 1;
    // The pet is placed on the rider's own spot, so a reused pet does not stay where it last
    // stood.
    pet.SetMapPosition(rider->PosX, rider->PosY);
    rider->RidingPet = 1;
    rider->RiddenPetSlot = slot;
    // The rider sits as high as the pet's look carries it.
    rider->RideRaise = pet.SeatOffset;
    return true;
  });
}

// --- 92, 37/7, 37/8: values of listed players ---------------------------------------------

struct TWorldByte {
  int32_t Id = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Value = m.ReadByte();
  }
};

void RevWorldByte(const TMessageContext&, const TWorldByte& f) {
  TWorldPlayer* entry = WorldEntry(f.Id);
  // The world list decides here: without an entry the scene figure is left alone too, unlike in
  // SetListedValue, where each is written on its own.
  if (!entry) return;
  entry->DisplayByte = f.Value;
  if (TPlayers* figure = SceneFigure(f.Id)) figure->DisplayByte = f.Value;
}

// An id followed by a value whose width on the wire follows the type: a two-byte Value is read as
// a word, any other as a byte. 37/7 uses the first form and 37/8 the second, so changing the type
// changes the layout read.
template <typename Value>
struct TIdValue {
  int32_t Id = 0;
  Value V = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    if constexpr (sizeof(Value) == 2) {
      V = m.ReadWord();
    } else {
      V = m.ReadByte();
    }
  }
};

// The player's own value, else the world entry's and the scene figure's (each when there).
template <typename Value>
void SetListedValue(int32_t id, Value value, Value THuman::*field,
                    Value TWorldPlayer::*entryField) {
  // For the player's own id only g_Player is written; a world entry with the same id keeps its old
  // value.
  if (g_Player && id == g_Player->Id) {
    g_Player->*field = value;
    return;
  }
  if (TWorldPlayer* entry = WorldEntry(id)) entry->*entryField = value;
  if (TPlayers* figure = SceneFigure(id)) figure->*field = value;
}

// --- 1/31, 1/32: the name and number tables -----------------------------------------------

void RevNameTable(const TMessageContext& context, TMessageView& m) {
  if (!Need(context, g_HumManage, "figure manager")) return;
  const uint8_t count = m.ReadByte();
  if (m.IsShort()) return;
  const std::string_view rest = m.ReadRest();
  // The announced count is capped by what really arrived: a count of 3 with 140 bytes gives 140 /
  // 65 = 2 entries.
  const size_t whole = std::min<size_t>(count, rest.size() / kNameRecord);
  // The new table replaces the old one entirely; a count of 0 empties it.
  g_HumManage->NameTable.assign(whole, {});
  for (size_t i = 0; i < whole; ++i) {
    TMessageView record(rest.substr(i * kNameRecord, kNameRecord));
    THumManage::TNameEntry& entry = g_HumManage->NameTable[i];
    entry.Key = record.Word(1);
    // The name starts at byte 4, after key and length. A length above 62 is cut so that the read
    // stays inside the 65-byte record.
    const std::string_view name = record.Bytes(4, std::min<size_t>(record.Byte(3), 62));
    entry.Name = std::string(name);
  }
}

void RevIntTable(const TMessageContext& context, TMessageView& m) {
  if (!Need(context, g_HumManage, "figure manager")) return;
  const int32_t count = m.ReadLong();
  if (m.IsShort()) return;
  const std::string_view rest = m.ReadRest();
  // A zero or negative count gives an empty table. The sign is tested before the cast, because -1
  // as size_t would be huge and would let the data size alone decide.
  const size_t whole =
      count <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(count), rest.size() / 4);
  g_HumManage->IntTable.assign(whole, 0);
  for (size_t i = 0; i < whole; ++i) {
    TMessageView record(rest.substr(i * 4, 4));
    g_HumManage->IntTable[i] = record.Long(1);
  }
}

// --- 8/3: a listed player's attribute -----------------------------------------------------

struct TWorldAttr {
  int32_t Id = 0;
  uint8_t Code = 0;
  uint8_t Sign = 0;
  int32_t Value = 0;
  int32_t Second = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Code = m.ReadByte();
    Sign = m.ReadByte();
    Value = m.ReadLong();
    Second = m.ReadLong();
  }
};

void RevWorldAttr(const TMessageContext&, const TWorldAttr& f) {
  // The sign byte 2 makes the value negative; the lowest value stays itself.
  const int32_t value = f.Sign == 2 && f.Value != INT32_MIN ? -f.Value : f.Value;
  TWorldPlayer* entry = WorldEntry(f.Id);
  // A player missing from the list ends the handling here, so neither the fight side nor the level
  // listener hears of the attribute.
  if (!entry) return;
  entry->SetAttr(f.Code, value);
  // HP and SP are passed on to the fight display only while the local player is fighting; the
  // world entry has been updated by then in either case.
  if (IsFighting(g_Player) && (f.Code == kAttrHP || f.Code == kAttrSP))
    Call(FigureDataNeighbours.FightSideAttr, f.Id, f.Code, value);
  if (f.Code == kAttrLevel) FigureDataNeighbours.PlayerLevelChanged(f.Id, value);
}

// --- 23/130..132: utensil stalls ----------------------------------------------------------

void RevOwnUtensilStall(const TMessageContext& context, TMessageView& m) {
  // Title and picture must be complete and the player present before anything changes. The price
  // records of 5 bytes follow: a bag slot and a long.
  const std::string_view title = m.ReadString();
  const uint8_t picture = m.ReadByte();
  if (m.IsShort() || !Need(context, g_Player, "player")) return;
  g_Player->StartUtensilStall(std::string(title), picture);
  EachRecord(m, 5, [](TMessageView& record) {
    const uint8_t slot = record.Byte(1);
    // Slots outside 1..50 are skipped and the following prices still count.
    if (slot >= 1 && slot <= kBagThings)
      Call(FigureDataNeighbours.SetUtensilStallPrice, slot, record.Long(2));
    return true;
  });
  // Comes last, so that whoever listens finds the stall started and its prices already set.
  Call(FigureDataNeighbours.UtensilStallOpened);
}

void RevUtensilStalls(const TMessageContext&, TMessageView& m) {
  // The entries hold a string and vary in length, so EachRecord cannot split them. The cursor
  // counts from 1, hence `<=`: it still points at the last byte when it equals the size.
  while (m.cursor() <= m.size()) {
    const int32_t id = m.ReadLong();
    const std::string_view title = m.ReadString();
    const uint8_t picture = m.ReadByte();
    // An entry cut off at the end is dropped before its figure is looked up; the entries before it
    // stay applied.
    if (m.IsShort()) return;
    if (TPlayers* figure = SceneFigure(id)) figure->StartUtensilStall(std::string(title), picture);
  }
}

void RevUtensilStallClosed(const TMessageContext&, const TLongField& f) {
  // The player's own stall also has its contents and marks cleared through the hooks. Another
  // player's stall only has to leave the figure and, if open, the buying window.
  if (g_Player && f.Value == g_Player->Id) {
    Call(FigureDataNeighbours.UtensilStallEmptied);
    Call(FigureDataNeighbours.ClearUtensilStallMarks);
    g_Player->LeaveUtensilStall();
    return;
  }
  TPlayers* figure = SceneFigure(f.Value);
  if (!figure) return;
  figure->LeaveUtensilStall();
  // The window is closed and the notice shown only if it was buying from this very seller; other
  // stalls closing nearby pass silently.
  if (Ask(FigureDataNeighbours.UtensilBuyWindowSeller, 0) == f.Value) {
    Call(FigureDataNeighbours.CloseUtensilBuyWindow);
    FigureDataMessagesNotice("對方已經收攤"_b5);
  }
}

// --- 23/162: pet training -----------------------------------------------------------------

void ShowExpUp(THuman* figure) {
  if (figure) figure->ShowRisingWord("ExpUp", 0);
}

// Null without a player or for a slot outside 1..kPetSlots, so the training cases can pass the
// received byte unchecked.
TFollowNpc* FigureDataMessagesOwnPet(uint8_t slot) {
  return g_Player && slot >= 1 && slot <= kPetSlots ? g_Player->Pet(slot) : nullptr;
}

// The first byte picks the layout of everything after it, so each case reads its own fields. Apart
// from kinds 4 and 8, which carry none that are read, the cases check that the message was long
// enough before changing anything.
void RevTraining(const TMessageContext& context, TMessageView& m) {
  const uint8_t kind = m.ReadByte();
  switch (kind) {
    case 1: {
      const int32_t id = m.ReadLong();
      const uint8_t result = m.ReadByte();
      if (m.IsShort()) return;
      TBasePlayer* figure = FindFigureById(id);
      if (!figure) return;
      // Any figure, not only the player, stops its utensil action and goes back to standing; what
      // follows the test for g_Player is for the player alone.
      figure->UseUtensil = 0;
      figure->ActionRunning = 0;
      figure->SetPose(kFigureDataMessagesStandGroup);
      if (figure != g_Player) return;
      if (result == 2) {
        ShowExpUp(g_Player->Pet(g_Player->FightPetSlot));
        if (TFollowNpc* pet = g_Player->CurrentPet()) pet->TrainState = 0;
      }
      if (result == 1 || result == 2) FigureDataMessagesNotice("訓練已結束"_b5);
      return;
    }
    case 2: {
      const uint8_t state = m.ReadByte();
      const uint8_t rise = m.ReadByte();
      if (m.IsShort() || !Need(context, g_Player, "player")) return;
      g_Player->TrainState = state;
      if (rise == 1) ShowExpUp(g_Player);
      return;
    }
    case 3: {
      const uint8_t slot = m.ReadByte();
      const uint8_t state = m.ReadByte();
      const uint8_t rise = m.ReadByte();
      // The pet is looked up before the length test, but nothing is written until both the length
      // and the pet have passed.
      TFollowNpc* pet = FigureDataMessagesOwnPet(slot);
      if (m.IsShort() || !pet) return;
      pet->TrainState = state;
      if (rise == 1) ShowExpUp(pet);
      return;
    }
    case 4:
      if (g_Player) g_Player->TrainState = 0;
      return;
    case 5: {
      TFollowNpc* pet = FigureDataMessagesOwnPet(m.ReadByte());
      if (!m.IsShort() && pet) pet->TrainState = 0;
      return;
    }
    case 6: {
      const std::string_view table = m.ReadBytes(TPlayer::kTable51);
      // The table is taken whole or not at all; a cut message leaves the previous one and its kind
      // as they were.
      if (m.IsShort() || !Need(context, g_Player, "player")) return;
      std::copy(table.begin(), table.end(), g_Player->Table51.begin());
      g_Player->Table51Kind = kind;
      return;
    }
    case 7: {
      const uint8_t index = m.ReadByte();
      const uint8_t value = m.ReadByte();
      if (!m.IsShort() && g_Player) g_Player->TrainBytes[index] = value;
      return;
    }
    case 8:
      FigureDataMessagesNotice("寵物訓練中，不可執行此功能"_b5);
      return;
    case 9: {
      TFollowNpc* pet = FigureDataMessagesOwnPet(m.ReadByte());
      const uint16_t npcId = m.ReadWord();
      if (m.IsShort() || !pet) return;
      // Stored even when it is 0 or an unknown NPC; in those cases the pet's pattern simply stays
      // as it is.
      pet->TrainLookNpc = npcId;
      const uint16_t record = npcId != 0 && FNpc ? FNpc->IndexOfId(npcId) : 0;
      if (record == 0) return;
      const TNpcRecord npc = FNpc->Record(record);
      // Look groups count from 1 and the NPC's look numbers from 0, so group 4 takes number 3.
      for (int group = 1; group <= 4; ++group)
        THumManage::SeparatePatt(
            pet->LookPattern, static_cast<int32_t>(npc.LookNumbers[static_cast<size_t>(group - 1)]),
            255, group);
      return;
    }
    default:
      return;
  }
}

// --- 41/1: the recipes' products ----------------------------------------------------------

void RevRecipeProducts(const TMessageContext&, TMessageView& m) {
  const uint8_t mode = m.ReadByte();
  const uint8_t count = m.ReadByte();
  if (m.IsShort() || (mode != 1 && mode != 2)) return;
  // Mode 1 records hold a recipe and its product, 4 bytes. Mode 2 records hold only the recipe, 2
  // bytes, and set its product to 0.
  const size_t width = mode == 1 ? 4 : 2;
  int left = count;
  EachRecord(m, width, [&left, mode](TMessageView& record) {
    // The announced count limits the records even when more bytes follow: with a count of 2 the
    // third record ends the loop.
    if (left-- <= 0) return false;
    const uint16_t product = mode == 1 ? record.Word(3) : 0;
    Call(FigureDataNeighbours.SetRecipeProduct, record.Word(1), product);
    return true;
  });
}

// Registers a handler that receives a ready Fields struct instead of the raw message; Fields must
// offer Read(TMessageView&), which fixes the order on the wire.
template <typename Fields, typename Apply>
void Register(TFConnect& connect, uint8_t major, uint8_t sub, Apply apply) {
  connect.RegisterHandler(major, sub, Decoded<Fields>(apply));
}

}  // namespace

// The player is tried first because the scene lookup is a separate path; null when the id belongs
// to neither.
TBasePlayer* FindFigureById(int32_t id) {
  if (g_Player && id == g_Player->Id) return g_Player;
  return SceneFigure(id);
}

namespace {

// Puts a figure into an NPC's look or, for npcId 0, gives its own back. While transformed, the own
// body lives in KeptBodyType and KeptBodyLook and the own pattern in LookPattern2; code changing
// the body meanwhile must write to the kept fields, as RevRoleModel does.
void TransformLook(THuman& figure, uint16_t npcId) {
  if (npcId != 0) {
    // The own look is saved only on the first change. Going from one NPC straight to another would
    // otherwise save the first NPC's look as the figure's own.
    if (figure.TransformNpcId == 0) {
      figure.KeptBodyType = figure.BodyType;
      figure.KeptBodyLook = figure.BodyLook;
      figure.LookPattern2 = figure.LookPattern;
    }
    figure.TransformNpcId = npcId;
    // A throwaway figure loads the NPC's look, so only the body look and pattern are copied and
    // the real figure's other values stay untouched.
    THuman scratch(-2);
    scratch.LoadNpcLook(npcId);
    figure.BodyType = 0;
    figure.BodyLook = scratch.BodyLook;
    figure.LookPattern = scratch.LookPattern;
    figure.SetPose(kFigureDataMessagesStandGroup);
    // The previous frame is set to the new pose's frame, so the two agree right after the switch.
    if (auto* player = dynamic_cast<TBasePlayer*>(&figure)) player->PrevFrame = figure.Frame;
    const uint16_t record = FNpc ? FNpc->IndexOfId(npcId) : 0;
    // NPCs with a non-zero direction scheme get no weapon drawn in; their look is complete at this
    // point.
    if (record != 0 && FNpc->Record(record).DirectionScheme != 0) return;
    // A weapon stays in the hand of the NPC's figure: its fourth look group for the own body.
    for (int s = kFigureDataMessagesFirstWornSlot; s <= kFigureDataMessagesLastWornSlot; ++s) {
      const uint16_t item = figure.Equip[static_cast<size_t>(s)].ItemId;
      if (item == 0 || Ask(WorldItemFacts.EquipSlot, uint8_t{0}, item) != kWeaponSlot) continue;
      THumManage::SeparatePatt(figure.LookPattern,
                               static_cast<int32_t>(ItemLooks(item, figure.KeptBodyType)[3]),
                               static_cast<uint8_t>(s), kLookGroup4);
    }
    return;
  }
  // The kept values are restored only if there was a transformation. A figure that was never
  // transformed holds nothing kept, and copying would wipe its body.
  if (figure.TransformNpcId != 0) {
    figure.BodyType = figure.KeptBodyType;
    figure.BodyLook = figure.KeptBodyLook;
    figure.LookPattern = figure.LookPattern2;
  }
  figure.TransformNpcId = 0;
  figure.LookPattern2.fill(4);
  figure.KeptBodyType = 0;
  figure.KeptBodyLook = 0;
  // The worn items are written again over the restored pattern, which dates from the start of the
  // transformation, so an item put on since then shows. The body type must be back first, as the
  // item looks depend on it.
  for (int s = kFigureDataMessagesFirstWornSlot; s <= kFigureDataMessagesLastWornSlot; ++s) {
    const uint16_t item = figure.Equip[static_cast<size_t>(s)].ItemId;
    if (item != 0)
      WriteItemLooks(figure.LookPattern, item, figure.BodyType, static_cast<uint8_t>(s));
  }
}

}  // namespace

void ApplyTransform(THuman& figure, uint16_t npcId) {
  TransformLook(figure, npcId);
  // Done out here because TransformLook returns from several places; this way the listener is told
  // on each path, and after the look is finished.
  if (g_Player && &figure == static_cast<THuman*>(g_Player))
    Call(FigureDataNeighbours.OwnLookChanged);
}

// Films are numbered 1..8 and taken from kFilms one lower, so film 8 is 25143. A request during a
// fight, in movie modes 1, 3 and 4, in a mini game or in a star show is dropped, not kept for
// later.
void PlayCutScene(uint8_t n) {
  if (n < 1 || n > kFilms.size()) return;
  if (IsFighting(g_Player)) return;
  const uint8_t mode = FCtrl ? FCtrl->MovieMode : 0;
  if (mode == 1 || mode == 3 || mode == 4) return;
  if (RunningMiniGame() != 0 || Ask(FigureDataNeighbours.StarShowRunning, false)) return;
  Call(FigureDataNeighbours.PlayCutScene, kFilms[n - 1]);
}

// The list names the exceptions: any item not in it, 0 included, counts as having seats.
bool IsSeatVehicle(uint16_t vehicleItem) {
  static constexpr std::array<uint16_t, 8> kSeatless = {48006, 48012, 48017, 48018,
                                                        48024, 48030, 48033, 48034};
  return std::find(kSeatless.begin(), kSeatless.end(), vehicleItem) == kSeatless.end();
}

// Gives the seat for a member's step in the group. The vehicle kind overrides `layout` where it is
// listed below, so the value passed in matters only for the other kinds.
uint8_t SeatOfPassenger(uint8_t frame, uint8_t ownFrame, uint8_t kind, int step, uint8_t layout) {
  const auto among = [kind](std::initializer_list<uint8_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  };
  if (among({2, 5, 6, 13, 15, 18, 23})) layout = 1;
  if (kind == 1) layout = 2;
  if (kind == 3) layout = 4;
  if (among({4, 7, 8, 9, 19, 20, 21})) layout = 3;
  if (kind == 11) layout = 5;
  // Two seats: the member before the driver when the rule's frames hold, else after.
  const auto twoSeats = [step](bool memberFirst) -> uint8_t {
    // With layout 2 and frame 22 the member comes first: step 1 gives 1 and step 2 gives 0. With
    // frame 30 it is the reverse, 0 and 1. Other steps give 0.
    if (step == 1) return memberFirst ? 1 : 0;
    if (step == 2) return memberFirst ? 0 : 1;
    return 0;
  };
  switch (layout) {
    case 2:
      return twoSeats(frame >= 21 && frame <= 23);
    case 3:
      // This layout alone goes by ownFrame; the others test `frame`.
      return twoSeats(ownFrame >= 49 && ownFrame <= 51);
    case 4:
      return twoSeats(frame >= 46 && frame <= 50);
    case 5: {
      static constexpr std::array<std::array<uint8_t, 4>, 8> kFourSeats = {{{0, 1, 2, 3},
                                                                            {1, 3, 0, 2},
                                                                            {1, 3, 0, 2},
                                                                            {3, 1, 2, 0},
                                                                            {3, 2, 1, 0},
                                                                            {2, 3, 0, 1},
                                                                            {2, 0, 3, 1},
                                                                            {0, 2, 1, 3}}};
      // Keeps both indexes inside the table. Frame 49 picks row 3, {3, 1, 2, 0}, so step 1 sits in
      // seat 3 and step 4 in seat 0.
      if (frame < 46 || frame > 53 || step < 1 || step > 4) return 0;
      return kFourSeats[frame - 46u][static_cast<size_t>(step - 1)];
    }
    default:
      return 0;
  }
}

uint8_t SeatOfPassenger(uint8_t frame, uint8_t ownFrame, uint8_t kind, int step) {
  // The table's layout is only the starting value; the kind rules in the longer form still go
  // first.
  return SeatOfPassenger(frame, ownFrame, kind, step, GetTrafficSeatLayout(kind));
}

bool IsNpcGroupA(int32_t npcId) {
  return npcId == 19052 || (npcId >= 19058 && npcId <= 19061) || (npcId >= 19069 && npcId <= 19071);
}

bool IsNpcGroupB(int32_t npcId) {
  return npcId == 18061 || npcId == 18063 || (npcId >= 18068 && npcId <= 18072);
}

// Runs the countdown one step a second. Starting at 2, the first call only notes the time, then
// come the message for 1, the greeting at 0 and, a second later, the film. A start at 0 goes to
// the film after one second without a greeting.
void TickNewYear(uint32_t now) {
  TPlayer* player = g_Player;
  if (!player) return;
  if (player->CountdownRunning == 0) {
    // Clearing this while nothing runs makes the next countdown begin with a full second.
    player->CountdownTicking = false;
    return;
  }
  if (!player->CountdownTicking) {
    player->CountdownTicking = true;
    player->CountdownTick = now;
    return;
  }
  // The unsigned difference stays right when the tick counter wraps round to 0.
  if (now - player->CountdownTick < kSecondMs) return;
  // Set to now rather than moved on by 1000, so a frame that took 2500 ms counts as one step and
  // the messages are not rushed through.
  player->CountdownTick = now;
  if (player->CountdownValue == 0) {
    player->CountdownRunning = 0;
    player->CountdownTicking = false;
    PlayCutScene(kNewYearFilm);
    return;
  }
  // Zero was handled above, so this byte cannot wrap to 255.
  const uint8_t left = --player->CountdownValue;
  if (left == 0) {
    Call(WorldPlayerNeighbours.AddTalkMsg, 0, "恭祝各位玩家2018年新年快樂！！"_b5, kNewYearColour);
  } else if (left <= 9) {
    Call(WorldPlayerNeighbours.AddTalkMsg, 0, "倒數"_b5 + std::to_string(left) + "秒"_b5,
         kNewYearColour);
  }
}

// Counts the player's castle counter down once a second in siege scenes. In other scenes nothing
// is touched, so the counter keeps its value.
void TickCastleCountdown(TBasePlayer& player, uint32_t now) {
  const uint16_t scene = MapPlayer.SceneId();
  if (!IsSiegeScene(scene)) return;
  if (IsFighting(player.InFight)) {
    // A fight pauses the count: the counter stays, and the first call afterwards notes the time
    // anew, so the second begun before the fight is not counted.
    player.CastleCounting = 0;
    return;
  }
  if (player.CastleCounting == 0) {
    if (player.CastleCounter <= 0) return;
    player.CastleCounting = 1;
    player.CastleCountTick = now;
    return;
  }
  if (now - player.CastleCountTick < kSecondMs) return;
  player.CastleCountTick = now;
  // The counter stops at 0 while CastleCounting stays 1, so a value given later is counted down
  // from the running seconds.
  if (player.CastleCounter > 0) --player.CastleCounter;
}

namespace {

constexpr int kHomeFurniture = 130;
constexpr int kToolUtensil = 1;
constexpr uint8_t kHandSlot = 3;

// Whether one of the home's furniture records holds an item that `holds` accepts.
template <typename Holds>
bool AnyFurniture(Holds&& holds) {
  // Furniture records count from 1 and item 0 marks an empty one; the search ends at the first
  // item accepted.
  for (int index = 1; index <= kHomeFurniture; ++index) {
    const uint16_t item = Ask(FigureDataNeighbours.HomeFurnitureItem, uint16_t{0}, index);
    if (item != 0 && holds(item)) return true;
  }
  return false;
}

}  // namespace

bool TPlayer::HasToolUtensil() const {
  // Outside the player's own home the answer is no without looking at any furniture.
  if (!Ask(FigureDataNeighbours.InOwnHome, false)) return false;
  return AnyFurniture(
      [](uint16_t item) { return Ask(FigureDataNeighbours.ToolKind, 0, item) == kToolUtensil; });
}

int TPlayer::HandToolKind() const {
  const uint16_t item = Equip[kHandSlot].ItemId;
  // 0 stands both for an empty hand and for an item that is no tool.
  return item == 0 ? 0 : Ask(FigureDataNeighbours.ToolKind, 0, item);
}

void TPlayer::CollectHomeUtensilFlags() {
  // The furniture is gone through once; until WorkbenchBitsDone is cleared, later changes to the
  // home do not reach WorkbenchBits.
  if (WorkbenchBitsDone) return;
  WorkbenchBitsDone = true;
  WorkbenchBits = 0;
  std::vector<int> seen;
  for (int index = 1; index <= kHomeFurniture; ++index) {
    const uint16_t item = Ask(FigureDataNeighbours.HomeFurnitureItem, uint16_t{0}, index);
    const int bit = item == 0 ? 0 : Ask(FigureDataNeighbours.WorkbenchBit, 0, item);
    // Each bit counts once, however many workbenches carry it.
    if (bit == 0 || std::find(seen.begin(), seen.end(), bit) != seen.end()) continue;
    seen.push_back(bit);
    // The bits are added, which works only because repeats were left out: workbenches with 2, 4
    // and 2 give 6, where adding all three would give 8.
    WorkbenchBits += bit;
  }
}

// Goes by a non-zero maid look code and, unlike HasToolUtensil, does not ask whether the player is
// at home.
bool TPlayer::HasHomeUtensilOfKind() const {
  return AnyFurniture(
      [](uint16_t item) { return Ask(FigureDataNeighbours.MaidLookCode, 0, item) != 0; });
}

// The first entry with the key wins. An unknown key gives an empty string, which looks the same as
// an entry with an empty name.
std::string THumManage::NameOfKey(uint16_t key) const {
  for (const TNameEntry& entry : NameTable) {
    if (entry.Key == key) return entry.Name;
  }
  return {};
}

// Binds the codes handled here. Handlers with a fixed set of fields go through Register; those
// with repeated records or several layouts take the raw message.
void InstallFigureDataMessages(TFConnect& connect) {
  connect.RegisterHandler(kStateMajor, 5, RevTransforms);
  connect.RegisterHandler(kStateMajor, 19,
                          [](const TMessageContext&, TMessageView& m) { RevEventFlags(m, true); });
  connect.RegisterHandler(kStateMajor, 20,
                          [](const TMessageContext&, TMessageView& m) { RevEventFlags(m, false); });
  Register<TRoleModel>(connect, kStateMajor, 12, RevRoleModel);
  Register<TBookSlot>(
      connect, kStateMajor, 13,
      [](const TMessageContext& context, const TBookSlot& f) { RevBook(context, f, false); });
  Register<TBookSlot>(
      connect, kStateMajor, 24,
      [](const TMessageContext& context, const TBookSlot& f) { RevBook(context, f, true); });
  connect.RegisterHandler(kItemMajor, 116, RevRiddenPets);
  connect.RegisterHandler(kItemMajor, 130, RevOwnUtensilStall);
  connect.RegisterHandler(kItemMajor, 131, RevUtensilStalls);
  Register<TLongField>(connect, kItemMajor, 132, RevUtensilStallClosed);
  connect.RegisterHandler(kItemMajor, 162, RevTraining);
  Register<TByteField>(connect, kItemMajor, 151,
                       [](const TMessageContext&, const TByteField& f) { PlayCutScene(f.Value); });
  connect.RegisterHandler(kItemMajor, 145, [](const TMessageContext&, TMessageView&) {
    OpenWebSite(TWebSite::kVote, "/");
  });
  // Registered for the whole major, as these messages are not told apart by a sub code.
  connect.RegisterMajorHandler(kWorldByteMajor, Decoded<TWorldByte>(RevWorldByte));
  Register<TIdValue<uint16_t>>(
      connect, kArenaMajor, 7, [](const TMessageContext&, const TIdValue<uint16_t>& f) {
        SetListedValue<uint16_t>(f.Id, f.V, &THuman::ArenaValueA, &TWorldPlayer::ArenaValueA);
      });
  Register<TIdValue<uint8_t>>(
      connect, kArenaMajor, 8, [](const TMessageContext&, const TIdValue<uint8_t>& f) {
        SetListedValue<uint8_t>(f.Id, f.V, &THuman::ArenaValueB, &TWorldPlayer::ArenaValueB);
      });
  connect.RegisterHandler(kLoginMajor, 31, RevNameTable);
  connect.RegisterHandler(kLoginMajor, 32, RevIntTable);
  Register<TWorldAttr>(connect, kAttrMajor, 3, RevWorldAttr);
  connect.RegisterHandler(kRecipeMajor, 1, RevRecipeProducts);
  connect.RegisterHandler(kFigureLookMajor, 34, RevFigureLookValues);
  // 10/1: the player's title as others see it.
  connect.RegisterBuilder(kOwnTitleMajor, 1, [](TMessageWriter& message, uint8_t, int32_t) {
    // Without a player nothing is written and false is returned.
    if (!g_Player) return false;
    message.String(g_Player->Title, kOwnTitleBytes);
    return true;
  });
}

void AddFigureDataPhases(TFrameLoop& frame) {
  frame.Add(TFramePhase::kOverlays, [] {
    if (Twb_MemSur* surface = DrawableBackSurface()) DrawAutoPlayOverlay(*surface);
  });
  frame.Add(TFramePhase::kGameTimers, [] {
    // The clock is read once, so both countdowns work with the same time in a frame.
    const uint32_t now = platform::GetClock().GetTickCount();
    TickNewYear(now);
    if (g_Player) TickCastleCountdown(*g_Player, now);
  });
}
