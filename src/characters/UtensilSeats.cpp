/*
 * Seats figures on the household utensils of the player's current home and takes them off again.
 * Server messages 23/73, 23/74 and 23/76 are decoded into small field structs; their handlers find
 * the figure by id and change its seat fields, while the table kept in g_Player supplies item, map
 * point and facing. The player's own departures run the other way, sending a request and then
 * clearing the same fields. A figure's UseUtensil is the key to its record, so a held seat has to
 * be freed before that field is zeroed.
 */
#include "characters/UtensilSeats.h"

#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/HomeFloorWalk.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "world/CY_Map.h"

namespace {

// Goes into requests 23/55 and 23/56; 0 without a player, the same value as for no home.
int32_t PlayerHomeId() {
  return g_Player ? g_Player->UtensilSeatTable.HomeId : 0;
}

constexpr uint8_t kUseRequest = 55;
constexpr uint8_t kLeaveSeatRequest = 56;
constexpr uint8_t kLeaveUtensilRequest = 72;
constexpr uint8_t kSeatMessage = 73;
constexpr uint8_t kSeatAction = 66;
constexpr uint8_t kStandAction = 8;
constexpr uint8_t kStandUpAction = 12;
constexpr size_t kPartnerMessage = 12;  // the message after its major, with a partner id
constexpr int32_t kFirstSpecialFloorSet = 10081;
constexpr int32_t kSecondSpecialFloorSet = 10083;

// One row pair of the seat table: the items, then per facing the three seat columns (seat
// kind 1, 2..4, any other).
struct TSeatRow {
  std::vector<uint16_t> Items;
  std::array<TSeatPlace, 3> First;
  std::array<TSeatPlace, 3> Second;
};

// Built on the first call and kept, so the reference stays good. Each Second entry mirrors its
// First: Dx changes sign, Dy stays, and the two frames add up to 140 (69 and 71, 67 and 73), or to
// 24 for kHomeSeatItem (9 and 15, 13 and 11). A new row should keep that symmetry.
const std::vector<TSeatRow>& SeatRows() {
  using P = TSeatPlace;
  static const std::vector<TSeatRow> rows = {
      {{39005, 39022, 39468, 39540, 39688, 39689},
       {P{22, -16, 69}, P{-14, -2, 73}, P{10, -8, 69}},
       {P{-22, -16, 71}, P{14, -2, 67}, P{-10, -8, 71}}},
      {{39024},
       {P{1, 14, 71}, P{37, 26, 67}, P{17, 20, 71}},
       {P{-1, 14, 69}, P{-37, 26, 73}, P{-17, 20, 69}}},
      {{39761},
       {P{12, -1, 69}, P{-5, 16, 73}, P{5, 1, 69}},
       {P{-12, -1, 71}, P{5, 16, 67}, P{-5, 1, 71}}},
      {{39504},
       {P{9, 29, 71}, P{45, 41, 67}, P{25, 35, 71}},
       {P{-9, 29, 69}, P{-45, 41, 73}, P{-25, 35, 69}}},
      {{kHomeSeatItem},
       {P{14, 21, 9}, P{-12, 13, 13}, P{0, 13, 9}},
       {P{-14, 21, 15}, P{12, 13, 11}, P{0, 13, 15}}},
  };
  return rows;
}

bool UtensilSeatsIsOwnId(int32_t id) {
  return g_Player && id == g_Player->Id;
}

// Does nothing unless SeatHeld is set, so a figure that uses a utensil without holding its seat
// leaves the mark alone. SeatHeld is cleared even when the record is gone, for instance after the
// table was cleared.
void FreeHeldSeat(THuman& figure) {
  if (figure.SeatHeld == 0) return;
  if (TUtensilRecord* record = PlayerUtensil(figure.UseUtensil)) record->SeatTaken = false;
  figure.SeatHeld = 0;
}

struct TSeatFields {
  int32_t Id = 0;
  uint16_t Number = 0;
  uint8_t SeatKind = 0;
  int32_t Partner = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Number = m.ReadWord();
    SeatKind = m.ReadByte();
    // Id, number and kind take 4 + 2 + 1 = 7 bytes, a partner 4 more, and the sub byte makes 12.
    // With any other size Partner stays 0, which SitOnUtensil takes as no partner.
    if (m.size() == kPartnerMessage) Partner = m.ReadLong();
  }
};

void RevSeat(const TMessageContext&, const TSeatFields& f) {
  if (!g_Player) return;
  if (UtensilSeatsIsOwnId(f.Id)) {
    const TUtensilRecord* record = PlayerUtensil(f.Number);
    // Kinds 0 and 1 take the item from the player's own furniture records, higher kinds from the
    // utensil record. An item of 0 still goes through, because SitOnUtensil ends the old use and
    // settles the partner's visibility before it gives up.
    const uint16_t item = f.SeatKind < 2 ? g_Player->UtensilSeatTable.FurnitureItem(f.Number)
                                         : (record ? record->ItemId : 0);
    SitOnUtensil(*g_Player, true, item, f.Number, f.Partner, f.SeatKind);
    return;
  }
  TPlayers* figure = g_HumManage ? SceneHuman(g_HumManage->IndexOfId(f.Id)) : nullptr;
  const TUtensilRecord* record = PlayerUtensil(f.Number);
  if (!figure || !record) return;
  SitOnUtensil(*figure, false, record->ItemId, f.Number, f.Partner, f.SeatKind);
  figure->Seated = true;
  const int32_t partner = g_Player->PartnerId;
  // When the player's partner has sat down and the message does not name that partner as the
  // companion, the same utensil is requested for the player, unless the player is riding a pet.
  if (partner != 0 && figure->Id == partner && f.Partner != partner && g_Player->RidingPet == 0 &&
      FConnect) {
    FConnect->SedMessage(kItemMajor, kUseRequest, f.Number);
  }
}

// The player for its own id, else the scene figure of the id.
THuman* UtensilSeatsPlayerOrFigure(int32_t id) {
  if (UtensilSeatsIsOwnId(id)) return g_Player;
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

struct TLeftFields {
  int32_t Id = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    // Comes after the id, so only the trailing byte may be absent.
    m.MissingFieldsReadAsZero();
    m.ReadByte();  // which pets follow again: the pets' own messages place them
  }
};

// 23/74: the figure stands up from the utensil it used.
void RevUtensilLeft(const TMessageContext&, const TLeftFields& f) {
  THuman* figure = UtensilSeatsPlayerOrFigure(f.Id);
  if (!figure) return;
  FreeHeldSeat(*figure);
  figure->UseUtensil = 0;
  figure->UtensilSeat = 0;
  figure->Seated = false;
  figure->DoAction(kStandUpAction, kNoFrame, kNoFrame);
}

// 23/76: a training ends; another figure's utensil is free again.
void RevTrainingEnded(const TMessageContext&, const TLongField& f) {
  THuman* figure = UtensilSeatsPlayerOrFigure(f.Value);
  if (!figure) return;
  if (figure != g_Player) {
    if (TUtensilRecord* record = PlayerUtensil(figure->UseUtensil)) record->SeatTaken = false;
    figure->TrainingOn = 0;
    figure->SportsFlag = 0;
  }
  figure->UseUtensil = 0;
  figure->ActionCode = 0;
}

}  // namespace

TUtensilRecord* PlayerUtensil(int number) {
  return g_Player ? g_Player->UtensilSeatTable.Find(number) : nullptr;
}

// Slot 0 of the arrays is never handed out, so number 0 can mean "no utensil" throughout. A record
// with ItemId 0 counts as empty, which means Set with such a record removes the utensil.
const TUtensilRecord* TUtensilSeatTable::Find(int number) const {
  if (number < 1 || number > kUtensils) return nullptr;
  const TUtensilRecord& record = Records[static_cast<size_t>(number)];
  return record.ItemId != 0 ? &record : nullptr;
}

TUtensilRecord* TUtensilSeatTable::Find(int number) {
  // as_const picks the const overload; without it this function would call itself forever. Casting
  // the const away is sound because the object here is not const.
  return const_cast<TUtensilRecord*>(std::as_const(*this).Find(number));
}

void TUtensilSeatTable::Set(int number, const TUtensilRecord& record) {
  if (number >= 1 && number <= kUtensils) Records[static_cast<size_t>(number)] = record;
}

uint16_t TUtensilSeatTable::FurnitureItem(int number) const {
  return number >= 1 && number <= kUtensils ? Furniture[static_cast<size_t>(number)] : 0;
}

void TUtensilSeatTable::SetFurnitureItem(int number, uint16_t itemId) {
  if (number >= 1 && number <= kUtensils) Furniture[static_cast<size_t>(number)] = itemId;
}

void TUtensilSeatTable::Clear() {
  HomeId = 0;
  OwnerId = 0;
  Records = {};
  Furniture = {};
  SpecialFloor = {};
}

// Leaves `place` untouched when it returns false. Kind 1 reads column 0, kinds 2 to 4 column 1,
// and 0 or anything above 4 column 2.
bool SeatPlaceOf(uint16_t itemId, bool firstFacing, uint8_t seatKind, TSeatPlace& place) {
  const size_t column = seatKind == 1 ? 0 : (seatKind >= 2 && seatKind <= 4 ? 1 : 2);
  for (const TSeatRow& row : SeatRows()) {
    for (const uint16_t item : row.Items) {
      if (item != itemId) continue;
      place = firstFacing ? row.First[column] : row.Second[column];
      return true;
    }
  }
  return false;
}

void SitOnUtensil(THuman& figure, bool local, uint16_t itemId, uint16_t number, int32_t partnerId,
                  uint8_t seatKind) {
  // A figure still using another utensil gives it up first, even if the new seat then turns out to
  // have no item or record.
  if (figure.UseUtensil != 0) {
    FreeHeldSeat(figure);
    figure.UseUtensil = 0;
    figure.UtensilSeat = 0;
  }
  if (partnerId != 0) {
    const int32_t ownPartner = g_Player ? g_Player->PartnerId : 0;
    if (partnerId == ownPartner) {
      const bool partnerIsPlayer = UtensilSeatsIsOwnId(partnerId);
      if ((!partnerIsPlayer && !local) || (partnerIsPlayer && seatKind >= 3)) figure.Shown = 0;
    } else {
      // With a companion who is not the player's partner, kinds 0 to 2 show the figure and kinds
      // from 3 up hide it.
      figure.Shown = seatKind < 3 ? 1 : 0;
    }
  }
  if (itemId == 0 || number == 0) return;
  // Noted before the record is looked up, so the player's later 23/56 can name the utensil even if
  // its record is missing.
  if (local && g_Player)
    g_Player->OwnSeatUtensil = number;
  else
    figure.SeatUtensil = number;
  const TUtensilRecord* record = PlayerUtensil(number);
  if (!record) return;
  if (local && Map) Map->CenterView(record->X, record->Y);
  TSeatPlace place;
  // Example: item 39005 with picture 3 (odd, first facing) and kind 1 gives 22, -16, 69; a utensil
  // at 500, 300 puts the figure at 522, 284 with frame 69. An item outside the table keeps
  // position and frame but still starts the action.
  if (SeatPlaceOf(itemId, record->Picture % 2 != 0, seatKind, place)) {
    figure.SetMapPosition(record->X + place.Dx, record->Y + place.Dy);
    figure.Frame = place.Frame;
  }
  figure.DoAction(itemId == kHomeSeatItem ? kStandAction : kSeatAction, kNoFrame, kNoFrame);
}

void LeaveSeat(THuman& figure, bool local) {
  figure.Seated = false;
  // Sent before the fields are cleared: the builder of 23/56 ignores the 0 passed here and reads
  // the number from OwnSeatUtensil.
  if (FConnect) FConnect->SedMessage(kItemMajor, kLeaveSeatRequest, 0);
  figure.SeatUtensil = 0;
  if (local && g_Player) g_Player->OwnSeatUtensil = 0;
}

void LeaveUtensil(THuman& figure) {
  if (FConnect) FConnect->SedMessage(kItemMajor, kLeaveUtensilRequest, 0);
  FreeHeldSeat(figure);
  figure.UseUtensil = 0;
  figure.UtensilSeat = 0;
}

void LeaveUtensils() {
  if (!g_Player) return;
  // Both tests are needed: RevSeat sets Seated only on other figures, so a seat the player got
  // through 23/73 is known by OwnSeatUtensil.
  if (g_Player->Seated || g_Player->OwnSeatUtensil != 0) LeaveSeat(*g_Player, true);
  if (g_Player->UseUtensil != 0) LeaveUtensil(*g_Player);
}

void SetSpecialFloor(uint8_t floor, uint8_t kind, uint16_t value, uint8_t flag) {
  // HomeFloor counts one higher than the message: floor 1 is taken while HomeFloor is 2.
  if (!g_Player || g_Player->HomeFloor != floor + 1) return;
  TSpecialFloor& special = g_Player->UtensilSeatTable.SpecialFloor;
  special.Shown = flag == 1;
  // Flag 0 only hides the special floor; its value and picture set stay as they were.
  if (flag == 0 || kind == 0 || (floor != 1 && floor != 2)) return;
  special.Value = value;
  special.PictureSet = floor == 1 ? kFirstSpecialFloorSet : kSecondSpecialFloorSet;
}

void InstallUtensilSeats(TFConnect& connect) {
  connect.RegisterHandler(kItemMajor, kSeatMessage, Decoded<TSeatFields>(RevSeat));
  connect.RegisterHandler(kItemMajor, 74, Decoded<TLeftFields>(RevUtensilLeft));
  connect.RegisterHandler(kItemMajor, 76, Decoded<TLongField>(RevTrainingEnded));
  connect.RegisterBuilder(kItemMajor, kUseRequest, [](TMessageWriter& m, uint8_t, int32_t number) {
    m.Long(PlayerHomeId()).Word(static_cast<uint16_t>(number));
    return true;
  });
  connect.RegisterBuilder(kItemMajor, kLeaveSeatRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Long(PlayerHomeId()).Word(g_Player ? g_Player->OwnSeatUtensil : uint16_t{0});
    return true;
  });
  connect.RegisterBuilder(kItemMajor, kLeaveUtensilRequest,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
}
