/*
 * Applies server messages about figures and their stalls to the game's objects. Each message is
 * first decoded into a small struct by that struct's Read, and a Rev function then writes the
 * result to g_Player, to the scene figure with the given id, or to both. Windows, sounds and price
 * lists are reached through the hook tables FigureMessageNeighbours and FigureNeighbours, mostly
 * after the figure itself has been updated. InstallFigureStallMessages binds every pair of decoder
 * and handler to its message number.
 */
#include "characters/FigureStallMessages.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerTurn.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

TFigureMessageNeighbours FigureMessageNeighbours;

namespace {

constexpr int kFigureStallMessagesBagThings = 50;
constexpr uint32_t kClosedNoticeMs = 2000;

// Goes from server id to scene index to figure. The result can be null, so callers test it and
// ignore messages about figures they cannot find.
TPlayers* FigureStallMessagesSceneFigure(int32_t id) {
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

// A true result also proves that g_Player is set, which is why callers use the pointer without
// testing it again.
bool IsOwnId(int32_t id) {
  return g_Player && id == g_Player->Id;
}

struct TIdByte {
  int32_t Id = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Value = m.ReadByte();
  }
};

// --- 5/3: the player's status record ------------------------------------------------------

// One learned skill of the record: its key in the player's skill table, level and experience.
struct TStatusSkill {
  uint16_t Key = 0;
  uint8_t Level = 0;
  int32_t Exp = 0;
};

struct TStatusRecord {
  // Two bytes of key, one of level and four of experience, as read in the loop below; a changed
  // skill layout must change this number too.
  static constexpr size_t kSkillBytes = 7;
  uint8_t Element = 0;
  int32_t Hp = 0;
  std::array<uint16_t, 6> Words{};  // SP, intelligence, strength, constitution, agility, wisdom
  uint8_t Level = 0;
  int32_t Exp = 0;
  uint16_t Value37 = 0;
  uint16_t Value38 = 0;
  int32_t Attack = 0;
  int32_t Defence = 0;
  int32_t MagicAttack = 0;
  int32_t Dexterity = 0;
  int32_t MaxHp = 0;
  int32_t MaxSp = 0;
  int32_t OrganNumber = 0;
  std::vector<TStatusSkill> Skills;
  uint8_t Rebirth = 0;
  uint8_t Career = 0;
  // The reads follow the order of the bytes in the message, so no line here may be moved or
  // dropped without shifting all later fields.
  void Read(TMessageView& m) {
    Element = m.ReadByte();
    Hp = m.ReadLong();
    for (uint16_t& w : Words) w = m.ReadWord();
    Level = m.ReadByte();
    Exp = m.ReadLong();
    Value37 = m.ReadWord();
    Value38 = m.ReadWord();
    m.Skip(6);  // an int and a word whose use the client does not know
    Attack = m.ReadLong();
    Defence = m.ReadLong();
    MagicAttack = m.ReadLong();
    Dexterity = m.ReadLong();
    MaxHp = m.ReadLong();
    MaxSp = m.ReadLong();
    OrganNumber = m.ReadLong();
    const uint16_t count = m.ReadWord();
    // A count the bytes cannot hold is a cut message: nothing is reserved for it.
    if (m.IsShort() || m.cursor() + size_t{count} * kSkillBytes > m.size() + 1) {
      m.ReadBytes(size_t{count} * kSkillBytes);
      return;
    }
    Skills.resize(count);
    for (TStatusSkill& s : Skills) {
      s.Key = m.ReadWord();
      s.Level = m.ReadByte();
      s.Exp = m.ReadLong();
    }
    m.Skip(4);  // two words kept by the server
    Rebirth = m.ReadByte();
    Career = m.ReadByte();
    m.ReadByte();
  }
};

// Clamps instead of cutting off the high bits: 70000 becomes 65535, where a bare cast would give
// 4464, and a negative value becomes 0.
uint16_t Low16(int32_t value) {
  return static_cast<uint16_t>(std::clamp(value, 0, 65535));
}

// Overwrites the player's figures with the server's values. MaxHP keeps its 32 bits, while MaxSP
// and the four Server values pass through Low16.
void RevStatus(const TMessageContext& context, const TStatusRecord& f) {
  if (!Need(context, g_Player, "player")) return;
  TPlayer& p = *g_Player;
  p.Element = f.Element;
  p.HP = f.Hp;
  p.SP = f.Words[0];
  p.Int = f.Words[1];
  p.Str = f.Words[2];
  p.Con = f.Words[3];
  p.Agi = f.Words[4];
  p.Wis = f.Words[5];
  p.Level = f.Level;
  p.Exp = f.Exp;
  p.Value37 = f.Value37;
  p.Value38 = f.Value38;
  p.ServerAttack = Low16(f.Attack);
  p.ServerDefense = Low16(f.Defence);
  p.ServerMagicAttack = Low16(f.MagicAttack);
  p.ServerDexterity = Low16(f.Dexterity);
  p.MaxHP = f.MaxHp;
  p.MaxSP = Low16(f.MaxSp);
  // The message carries an organ number but the player keeps an index, so the hook translates it,
  // with -1 as the fallback answer.
  p.OrganIndex = Ask(FigureMessageNeighbours.OrganIndexOf, int32_t{-1}, f.OrganNumber);
  // A skill keyed outside the player's table names no skill of it.
  for (const TStatusSkill& s : f.Skills) {
    // Keys count from 1, so 0 is skipped as well. Skills the record does not list keep the level
    // they had.
    if (s.Key < 1 || s.Key > kSkillKeys) continue;
    p.SkillLevels[s.Key] = {s.Level, s.Exp};
  }
  p.Rebirth = f.Rebirth;
  p.Career = f.Career;
  // The level shown is worked out from the experience and from whether the player is reborn; the
  // level byte of the message serves only when there is no calculator. p.Level holds that byte in
  // either case.
  const int32_t shown =
      g_Calculator ? g_Calculator->LevelFromExp(f.Exp, f.Rebirth != 0, 1) : int32_t{f.Level};
  Call(FigureMessageNeighbours.ShowStatusLevel, shown);
  Call(FigureNeighbours.ShowSixthButton, uint8_t{1});
}

// --- 5/10, 5/18, 5/23 ------------------------------------------------------------------------

void RevLevelUp(const TMessageContext&, const TLongField& f) {
  // Only the player's own level-up has a sound. Neither branch changes a level; the new numbers
  // come with the status record.
  if (IsOwnId(f.Value)) {
    Call(FigureNeighbours.PlaySound, std::string("Sound\\Wav0153.wav"));
    g_Player->ShowRisingWord("LevelUP", 0);
    return;
  }
  if (TPlayers* figure = FigureStallMessagesSceneFigure(f.Value))
    figure->ShowRisingWord("LevelUP", 0);
}

void RevLevelDisplay(const TMessageContext&, const TIdByte& f) {
  if (IsOwnId(f.Id)) {
    g_Player->LevelDisplay = f.Value;
    return;
  }
  if (TPlayers* figure = FigureStallMessagesSceneFigure(f.Id)) figure->LevelDisplay = f.Value;
}

// Unlike the two handlers above, this one does not stop at the first match: the same id may stand
// in the scene, in the world list and on g_Player, and each copy must agree.
void RevCareer(const TMessageContext&, const TIdByte& f) {
  if (TPlayers* figure = FigureStallMessagesSceneFigure(f.Id)) figure->Career = f.Value;
  if (TWorldPlayer* entry = WHumManage ? WHumManage->FindById(f.Id) : nullptr)
    entry->Career = f.Value;
  if (IsOwnId(f.Id)) g_Player->Career = f.Value;
  // Comes last, so that a listener reading the career back from any of the three places finds the
  // new value.
  FigureMessageNeighbours.CareerChanged(f.Id, uint16_t{f.Value});
}

// --- 23/30, 23/110: the player's own stall --------------------------------------------------

struct TSlotPrice {
  uint8_t Slot = 0;
  int32_t Price = 0;
};

// Title, kind, then records of slot and price to the end; a cut last record is no record.
struct TOwnStall {
  std::string Title;
  uint8_t Kind = 0;
  std::vector<TSlotPrice> Prices;
  void Read(TMessageView& m) {
    Title = std::string(m.ReadString());
    Kind = m.ReadByte();
    if (m.IsShort()) return;
    const std::string_view rest = m.ReadRest();
    // A record is one byte of slot and four of price. With 12 bytes left, records start at 0 and
    // 5; one at 10 would need 15 bytes, so the last two bytes are ignored.
    for (size_t at = 0; at + 5 <= rest.size(); at += 5) {
      // Each record gets its own view, so its offsets start again at 1: the slot is byte 1 and the
      // price begins at byte 2.
      TMessageView record(rest.substr(at, 5));
      Prices.push_back({record.Byte(1), record.Long(2)});
    }
  }
};

// Prices are handed over before the stall starts and before its opening is announced, so whoever
// reacts to the opening finds them set.
void RevOwnItemStall(const TMessageContext& context, const TOwnStall& f) {
  if (!Need(context, g_Player, "player")) return;
  for (const TSlotPrice& p : f.Prices) {
    if (p.Slot >= 1 && p.Slot <= kFigureStallMessagesBagThings)
      Call(FigureMessageNeighbours.SetItemStallPrice, p.Slot, p.Price);
  }
  g_Player->StartItemStall(f.Title, f.Kind);
  Call(FigureMessageNeighbours.ItemStallOpened);
}

void RevOwnPetStall(const TMessageContext& context, const TOwnStall& f) {
  if (!Need(context, g_Player, "player")) return;
  for (const TSlotPrice& p : f.Prices) {
    // The slot range is tested before Pet is asked. Pet prices live on the pets themselves, not in
    // a list of the window as item prices do.
    if (TFollowNpc* pet = p.Slot >= 1 && p.Slot <= kPetSlots ? g_Player->Pet(p.Slot) : nullptr)
      pet->StallPrice = p.Price;
  }
  g_Player->StartPetStall(f.Title, f.Kind);
  Call(FigureMessageNeighbours.PetStallOpened);
}

// --- 23/31, 23/111: stalls of others ---------------------------------------------------------

struct TStallRecord {
  int32_t Id = 0;
  std::string Title;
  uint8_t Kind = 0;
};

struct TOtherStalls {
  std::vector<TStallRecord> Records;
  void Read(TMessageView& m) {
    // The cursor counts from 1, so a cursor equal to the size still leaves one byte to read. A
    // record that runs past the end makes the view short and ends the loop.
    while (m.cursor() <= m.size() && !m.IsShort()) {
      TStallRecord record;
      record.Id = m.ReadLong();
      record.Title = std::string(m.ReadString());
      record.Kind = m.ReadByte();
      Records.push_back(std::move(record));
    }
  }
};

// Serves both kinds of stall, chosen by pets. A record whose figure is not in the scene is passed
// over and the rest still apply.
void RevOtherStalls(const TOtherStalls& f, bool pets) {
  for (const TStallRecord& record : f.Records) {
    TPlayers* figure = FigureStallMessagesSceneFigure(record.Id);
    if (!figure) continue;
    if (pets)
      figure->StartPetStall(record.Title, record.Kind);
    else
      figure->StartItemStall(record.Title, record.Kind);
  }
}

// --- 23/32, 23/112: stalls closed -----------------------------------------------------------

void RevItemStallClosed(const TMessageContext&, const TLongField& f) {
  // The player's own stall goes through TPlayer::LeaveItemStall below, which also resets the item
  // marks and the price lock. The return keeps the buyer's notice from the seller.
  if (IsOwnId(f.Value)) {
    g_Player->LeaveItemStall();
    return;
  }
  TPlayers* figure = FigureStallMessagesSceneFigure(f.Value);
  if (!figure) return;
  figure->LeaveItemStall();
  // The window closes and the notice appears only if the player was buying from this very seller;
  // other stalls close silently.
  if (Ask(FigureMessageNeighbours.ItemBuyWindowSeller, 0) == f.Value) {
    Call(FigureMessageNeighbours.CloseItemBuyWindow);
    SystemNotice("對方已經收攤"_b5, kClosedNoticeMs);
  }
}

void RevPetStallClosed(const TMessageContext&, const TLongField& f) {
  if (IsOwnId(f.Value)) {
    // The pets lose their prices and the seller's cages empty with the stall.
    ClearPetStalls(*g_Player);
    // ClearPetStalls runs first and the stall flag is reset after it; for other figures
    // LeavePetStall does the work.
    g_Player->PetStall = 0;
    return;
  }
  TPlayers* figure = FigureStallMessagesSceneFigure(f.Value);
  if (!figure) return;
  figure->LeavePetStall();
  if (Ask(FigureMessageNeighbours.PetBuyWindowSeller, 0) == f.Value) {
    Call(FigureMessageNeighbours.ClosePetBuyWindow);
    SystemNotice("對方已經收攤"_b5, kClosedNoticeMs);
  }
}

}  // namespace

// Adds to the base behaviour what only the player's own stall has: marks on the items and locked
// prices. Both are released before the base class ends the stall.
void TPlayer::LeaveItemStall() {
  Call(FigureMessageNeighbours.ClearItemStallMarks);
  Call(FigureMessageNeighbours.ItemStallPricesUnlocked);
  TBasePlayer::LeaveItemStall();
}

// Decoded pairs a struct's Read with its handler, so the struct named here must match the
// handler's parameter. Messages 31 and 111 share one layout and one function, and only the flag
// passed by the lambda tells items from pets.
void InstallFigureStallMessages(TFConnect& connect) {
  connect.RegisterHandler(kStateMajor, 3, Decoded<TStatusRecord>(RevStatus));
  connect.RegisterHandler(kStateMajor, 10, Decoded<TLongField>(RevLevelUp));
  connect.RegisterHandler(kStateMajor, 18, Decoded<TIdByte>(RevLevelDisplay));
  connect.RegisterHandler(kStateMajor, 23, Decoded<TIdByte>(RevCareer));
  connect.RegisterHandler(kItemMajor, 30, Decoded<TOwnStall>(RevOwnItemStall));
  connect.RegisterHandler(kItemMajor, 110, Decoded<TOwnStall>(RevOwnPetStall));
  connect.RegisterHandler(kItemMajor, 31,
                          Decoded<TOtherStalls>([](const TMessageContext&, const TOtherStalls& f) {
                            RevOtherStalls(f, false);
                          }));
  connect.RegisterHandler(kItemMajor, 111,
                          Decoded<TOtherStalls>([](const TMessageContext&, const TOtherStalls& f) {
                            RevOtherStalls(f, true);
                          }));
  connect.RegisterHandler(kItemMajor, 32, Decoded<TLongField>(RevItemStallClosed));
  connect.RegisterHandler(kItemMajor, 112, Decoded<TLongField>(RevPetStallClosed));
}
