#include "characters/FigureStallMessages.h"

#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "net/DZ_Connect.h"
#include "support/big5_literal.h"

TFigureMessageNeighbours FigureMessageNeighbours;

namespace {

constexpr uint8_t kStateMajor = 5;
constexpr uint8_t kItemMajor = 23;
constexpr int kBagThings = 50;
constexpr uint32_t kClosedNoticeMs = 2000;

TPlayers* SceneFigure(int32_t id) {
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

bool IsOwnId(int32_t id) {
  return g_Player && id == g_Player->Id;
}

struct TId {
  int32_t Id = 0;
  void Read(TMessageView& m) { Id = m.ReadLong(); }
};

struct TIdByte {
  int32_t Id = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Value = m.ReadByte();
  }
};

// --- 5/10, 5/18, 5/23 ------------------------------------------------------------------------

void RevLevelUp(const TMessageContext&, const TId& f) {
  if (IsOwnId(f.Id)) {
    Call(FigureNeighbours.PlaySound, std::string("Sound\\Wav0153.wav"));
    g_Player->ShowRisingWord("LevelUP", 0);
    return;
  }
  if (TPlayers* figure = SceneFigure(f.Id)) figure->ShowRisingWord("LevelUP", 0);
}

void RevLevelDisplay(const TMessageContext&, const TIdByte& f) {
  if (IsOwnId(f.Id)) {
    g_Player->LevelDisplay = f.Value;
    return;
  }
  if (TPlayers* figure = SceneFigure(f.Id)) figure->LevelDisplay = f.Value;
}

void RevCareer(const TMessageContext&, const TIdByte& f) {
  if (TPlayers* figure = SceneFigure(f.Id)) figure->Career = f.Value;
  if (TWorldPlayer* entry = WHumManage ? WHumManage->FindById(f.Id) : nullptr)
    entry->Career = f.Value;
  if (IsOwnId(f.Id)) g_Player->Career = f.Value;
  Call(FigureMessageNeighbours.CareerChanged, f.Id, uint16_t{f.Value});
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
    for (size_t at = 0; at + 5 <= rest.size(); at += 5) {
      TMessageView record(rest.substr(at, 5));
      Prices.push_back({record.Byte(1), record.Long(2)});
    }
  }
};

void RevOwnItemStall(const TMessageContext&, const TOwnStall& f) {
  if (!g_Player) return;
  for (const TSlotPrice& p : f.Prices) {
    if (p.Slot >= 1 && p.Slot <= kBagThings)
      Call(FigureMessageNeighbours.SetItemStallPrice, p.Slot, p.Price);
  }
  g_Player->StartItemStall(f.Title, f.Kind);
  Call(FigureMessageNeighbours.ItemStallOpened);
}

void RevOwnPetStall(const TMessageContext&, const TOwnStall& f) {
  if (!g_Player) return;
  for (const TSlotPrice& p : f.Prices) {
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
    while (m.cursor() <= m.size() && !m.IsShort()) {
      TStallRecord record;
      record.Id = m.ReadLong();
      record.Title = std::string(m.ReadString());
      record.Kind = m.ReadByte();
      Records.push_back(std::move(record));
    }
  }
};

void RevOtherStalls(const TOtherStalls& f, bool pets) {
  for (const TStallRecord& record : f.Records) {
    TPlayers* figure = SceneFigure(record.Id);
    if (!figure) continue;
    if (pets)
      figure->StartPetStall(record.Title, record.Kind);
    else
      figure->StartItemStall(record.Title, record.Kind);
  }
}

// --- 23/32, 23/112: stalls closed -----------------------------------------------------------

void RevItemStallClosed(const TMessageContext&, const TId& f) {
  if (IsOwnId(f.Id)) {
    g_Player->LeaveItemStall();
    return;
  }
  TPlayers* figure = SceneFigure(f.Id);
  if (!figure) return;
  figure->LeaveItemStall();
  if (Ask(FigureMessageNeighbours.ItemBuyWindowSeller, 0) == f.Id) {
    Call(FigureMessageNeighbours.CloseItemBuyWindow);
    Call(FigureNeighbours.ShowNotice, "對方已經收攤"_b5, kClosedNoticeMs);
  }
}

void RevPetStallClosed(const TMessageContext&, const TId& f) {
  if (IsOwnId(f.Id)) {
    g_Player->PetStall = 0;
    return;
  }
  TPlayers* figure = SceneFigure(f.Id);
  if (!figure) return;
  figure->LeavePetStall();
  if (Ask(FigureMessageNeighbours.PetBuyWindowSeller, 0) == f.Id) {
    Call(FigureMessageNeighbours.ClosePetBuyWindow);
    Call(FigureNeighbours.ShowNotice, "對方已經收攤"_b5, kClosedNoticeMs);
  }
}

}  // namespace

void TPlayer::LeaveItemStall() {
  Call(FigureMessageNeighbours.ClearItemStallMarks);
  Call(FigureMessageNeighbours.ItemStallPricesUnlocked);
  TBasePlayer::LeaveItemStall();
}

void InstallFigureStallMessages(TFConnect& connect) {
  connect.RegisterHandler(kStateMajor, 10, Decoded<TId>(RevLevelUp));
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
  connect.RegisterHandler(kItemMajor, 32, Decoded<TId>(RevItemStallClosed));
  connect.RegisterHandler(kItemMajor, 112, Decoded<TId>(RevPetStallClosed));
}
