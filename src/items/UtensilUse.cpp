/*
 * Puts a figure to use on a utensil: UseUtensil finds the utensil's record by number, looks its
 * item up in the place tables and moves and animates the figure from the row found, going on to
 * the pet and player training routines for items without a row. The server's sports message
 * reaches it through RevSportsUtensil once InstallUtensilUse has registered the handler. The use
 * is held in the figure's UseUtensil and UtensilSeat, which are set before a training routine
 * runs, so that a refused training can clear them again.
 */
#include "items/UtensilUse.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/UtensilSeats.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"

namespace {

constexpr uint8_t kLeaveUtensilRequest = 72;
constexpr uint8_t kSportsMessage = 75;
constexpr uint8_t kPetMajor = 15;
constexpr uint8_t kStopRidingRequest = 12;
constexpr uint8_t kUseAction = 46;
constexpr uint8_t kLieAction = 18;
constexpr uint8_t kStandAction = 8;
constexpr uint8_t kStillAction = 0;
constexpr uint8_t kFirstPoseGroup = 0;
constexpr uint8_t kStandPoseGroup = 8;
constexpr uint8_t kTrainingLimit = 99;  // a count above it waits for the next level
constexpr uint32_t kTrainingNoticeMs = 1000;

// One row of the place table: the items it names (none: any item of its kind), the seat it
// is for (0: any) and the place for each facing.
struct TPlaceRow {
  std::vector<uint16_t> Items;
  uint8_t Seat = 0;
  TUtensilPlace Odd;
  TUtensilPlace Even;
};

// The last flag is true for kLieAction alone, so among the tables only the kind 3 rows of
// NearUseRows make UseUtensil set ActionCode after the action.
TUtensilPlace UtensilUseAt(int32_t dx, int32_t dy, uint8_t frame, uint8_t action = kUseAction) {
  return TUtensilPlace{dx, dy, frame, action, true, action == kLieAction};
}

// The rows of one kind in their order; the first whose items and seat fit is taken.
using TPlaceRows = std::vector<TPlaceRow>;

// Rows naming items must stand before the open rows, since TakeRow stops at the first fit. Item
// 39493 at seat 2 with an odd picture passes the two rows of other items and its own seat 1 row,
// then takes 34, 35 and frame 49.
const TPlaceRows& NearUseRows(int kind) {
  static const TPlaceRows kind1 = {
      {{39274}, 0, UtensilUseAt(30, 15, 49), UtensilUseAt(-30, 15, 51)},
      {{}, 0, UtensilUseAt(0, 0, 49), UtensilUseAt(0, 0, 51)},
  };
  static const TPlaceRows kind2 = {
      {{39338, 39500}, 1, UtensilUseAt(-5, 3, 49), UtensilUseAt(7, 5, 51)},
      {{39338, 39500}, 2, UtensilUseAt(25, 18, 49), UtensilUseAt(-25, 18, 51)},
      {{39493}, 1, UtensilUseAt(4, 20, 49), UtensilUseAt(-2, 22, 51)},
      {{39493}, 2, UtensilUseAt(34, 35, 49), UtensilUseAt(-34, 35, 51)},
      {{}, 1, UtensilUseAt(10, 5, 49), UtensilUseAt(-10, 5, 51)},
      {{}, 2, UtensilUseAt(38, 19, 49), UtensilUseAt(-38, 19, 51)},
  };
  static const TPlaceRows kind3 = {
      {{}, 0, UtensilUseAt(8, 8, 23, kLieAction), UtensilUseAt(-8, 8, 21, kLieAction)},
  };
  static const TPlaceRows none;
  return kind == 1 ? kind1 : kind == 2 ? kind2 : kind == 3 ? kind3 : none;
}

const TPlaceRows& SecondNearUseRows(int kind) {
  static const TPlaceRows kind1 = {
      {{39545}, 0, UtensilUseAt(19, 12, 49), UtensilUseAt(-19, 12, 51)},
      {{39549}, 0, UtensilUseAt(15, 8, 49), UtensilUseAt(-15, 8, 51)},
      {{39684, 39685}, 0, UtensilUseAt(0, 0, 49), UtensilUseAt(0, 0, 51)},
      {{39750, 39751}, 0, UtensilUseAt(0, 18, 49), UtensilUseAt(0, 18, 51)},
      {{}, 0, UtensilUseAt(0, 10, 49), UtensilUseAt(0, 10, 51)},
  };
  static const TPlaceRows kind2 = {{{}, 0, UtensilUseAt(0, 0, 49), UtensilUseAt(0, 0, 51)}};
  static const TPlaceRows kind3 = {{{}, 0, UtensilUseAt(0, 45, 49), UtensilUseAt(0, 38, 51)}};
  static const TPlaceRows none;
  return kind == 1 ? kind1 : kind == 2 ? kind2 : kind == 3 ? kind3 : none;
}

// An item that none of the three tests accepts gets the empty list, and that is what lets
// UseUtensil go on to its training branches. Two of these tables pair odd with frame 51 and even
// with 49, the reverse of the near-use rows.
const TPlaceRows& OtherRows(uint16_t itemId) {
  static const TPlaceRows third = {{{}, 0, UtensilUseAt(0, 0, 51), UtensilUseAt(0, 0, 49)}};
  static const TPlaceRows sports = {{{}, 0, UtensilUseAt(45, 20, 23), UtensilUseAt(-45, 20, 21)}};
  static const TPlaceRows trainingB = {{{}, 0, UtensilUseAt(0, 0, 51), UtensilUseAt(0, 0, 49)}};
  static const TPlaceRows none;
  if (TFItem::IsNearUseUtensilC(itemId)) return third;
  if (TFItem::IsSportsUtensil(itemId)) return sports;
  if (TFItem::IsTrainingUtensilB(itemId)) return trainingB;
  return none;
}

// When no row fits, place is left as the caller had it.
bool TakeRow(const TPlaceRows& rows, uint16_t itemId, bool oddPicture, uint8_t seat,
             TUtensilPlace& place) {
  for (const TPlaceRow& row : rows) {
    if (!row.Items.empty() &&
        std::find(row.Items.begin(), row.Items.end(), itemId) == row.Items.end()) {
      continue;
    }
    if (row.Seat != 0 && row.Seat != seat) continue;
    place = oddPicture ? row.Odd : row.Even;
    return true;
  }
  return false;
}

void UtensilUseNotice(const std::string& text) {
  SystemNotice(text, kTrainingNoticeMs);
}

void SendLeave() {
  if (FConnect) FConnect->SedMessage(kItemMajor, kLeaveUtensilRequest, 0);
}

void ClearUse(THuman& figure) {
  figure.UseUtensil = 0;
  figure.UtensilSeat = 0;
}

bool IsLocal(const THuman& figure) {
  return &figure == g_Player;
}

// Owner 0 means no owner and never matches. The answer concerns the local player's whereabouts,
// whichever figure is about to train.
bool InOwnHome() {
  return g_Player && g_Player->UtensilSeatTable.OwnerId != 0 &&
         g_Player->UtensilSeatTable.OwnerId == g_Player->Id;
}

// The local player is transformed, or leads a team one of whose members is.
bool TransformBars() {
  if (!g_Player) return false;
  if (g_Player->TransformNpcId != 0) return true;
  if (g_Player->TeamRole != 1 || !g_HumManage) return false;
  // Members are counted from 1, and the cap keeps a larger TeamCount from running past
  // kTeamMembers. A member not found in the scene is passed over.
  const int members = std::min<int>(g_Player->TeamCount, kTeamMembers);
  for (int i = 1; i <= members; ++i) {
    const TPlayers* member =
        SceneHuman(g_HumManage->IndexOfId(g_Player->TeamMembers[static_cast<size_t>(i)].Id));
    if (member && member->TransformNpcId != 0) return true;
  }
  return false;
}

// A pet may train when its NPC has a player body and is no mercenary.
bool MayTrain(const TFollowNpc& pet) {
  // The range check comes before the cast to 16 bits, where an id of 65537 would turn into 1 and
  // name another NPC.
  if (!FNpc || pet.Id <= 0 || pet.Id > UINT16_MAX) return false;
  const uint16_t index = FNpc->IndexOfId(static_cast<uint16_t>(pet.Id));
  if (index == 0) return false;
  const TNpcRecord record = FNpc->Record(index);
  return record.BodyKind != 0 && record.Mercenary == 0;
}

// A rider steps down before it trains (a rider takes no action); the player tells the
// server first, which names the ridden pet.
void StopRiding(TBasePlayer& figure) {
  if (figure.RidingPet == 0) return;
  if (IsLocal(figure) && FConnect) FConnect->SedMessage(kPetMajor, kStopRidingRequest, 0);
  figure.Dismount();
  // Ridden is cleared on the pet of each slot, not just the one in RiddenPetSlot; empty slots are
  // skipped.
  for (int slot = 1; slot <= kPetSlots; ++slot)
    if (TFollowNpc* pet = figure.Pet(slot)) pet->Ridden = 0;
  figure.RidingPet = 0;
  figure.RiddenPetSlot = 0;
  figure.RideRaise = 0;
  figure.Shadow = 1;
}

// The checks run for any figure, but notices and the leave request come from the local player
// alone, so other figures are refused silently.
void TrainPet(TBasePlayer& figure, const TUtensilRecord& utensil, bool odd) {
  const bool local = IsLocal(figure);
  if (figure.CurPetSlot == 0) {
    if (local) {
      SendLeave();
      UtensilUseNotice("無出戰寵物可以訓練"_b5);
    }
    return ClearUse(figure);
  }
  TFollowNpc* pet = figure.Pet(figure.CurPetSlot);
  if (!pet || !MayTrain(*pet)) {
    if (local) {
      SendLeave();
      UtensilUseNotice("無可以訓練的對象，不可使用運動器材"_b5);
    }
    return ClearUse(figure);
  }
  // A count of 99 may still train and 100 is refused; outside the player's own home the count is
  // not looked at.
  if (InOwnHome() && pet->TrainCount > kTrainingLimit) {
    if (local) UtensilUseNotice("出戰對象已達訓練上限，待升級後才可以再行訓練"_b5);
    return ClearUse(figure);
  }
  // The spare in Pets[0] is what appears on the utensil, standing in for the pet in its slot.
  // Assign goes first, so that the position, frame and action are set over what it brings. With
  // the utensil at 200, 100 an odd picture puts it at 216, 108 and an even one at 187, 108.
  if (TFollowNpc* spare = figure.Pets[0].get()) {
    spare->Assign(*pet);
    spare->SetMapPosition(utensil.X + (odd ? 16 : -13), utensil.Y + 8);
    spare->Frame = odd ? 1 : 7;
    spare->DoAction(kStillAction, kNoFrame, kNoFrame);
  }
  StopRiding(figure);
  // The figure itself is not moved: it stands up, turns to the utensil from where it is and then
  // starts the use action.
  figure.DoAction(kStandAction, kNoFrame, kNoFrame);
  figure.TurnTowards(utensil.X, utensil.Y);
  figure.DoAction(kUseAction, kNoFrame, kNoFrame);
}

// Here the figure itself goes onto the utensil. The limit is checked before anything changes, so a
// refused figure keeps its position and its mount.
void TrainPlayer(TBasePlayer& figure, const TUtensilRecord& utensil, bool odd) {
  if (InOwnHome() && figure.TrainCount > kTrainingLimit) {
    if (IsLocal(figure)) UtensilUseNotice("已達訓練上限，待升級後才可以再行訓練"_b5);
    return ClearUse(figure);
  }
  figure.SetMapPosition(utensil.X + (odd ? 23 : -20), utensil.Y + (odd ? 27 : 30));
  figure.Frame = odd ? 19 : 25;
  StopRiding(figure);
  figure.ActionCode = kStandPoseGroup;
  figure.DoAction(kLieAction, kNoFrame, kNoFrame);
}

struct TSportsFields {
  int32_t Id = 0;
  uint16_t Number = 0;
  uint8_t Value = 0;
  // The reads must keep the message's order: figure id, utensil number, then the value used as the
  // seat.
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Number = m.ReadWord();
    Value = m.ReadByte();
  }
};

// The local player is matched first and returned as g_Player itself, which IsLocal relies on
// because it compares addresses; this also works without g_HumManage.
TBasePlayer* PlayerOrFigure(int32_t id) {
  if (g_Player && id == g_Player->Id) return g_Player;
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

// 23/75: the first sports utensil is used at its first place with the sports flag; the
// second training utensil is marked busy while the figure trains on it.
void RevSportsUtensil(const TMessageContext&, const TSportsFields& f) {
  TBasePlayer* figure = PlayerOrFigure(f.Id);
  TUtensilRecord* record = PlayerUtensil(f.Number);
  if (!figure || !record) return;
  const uint16_t item = UtensilItemOf(record->ItemId);
  if (TFItem::IsSportsUtensil(item)) {
    // The message's value is ignored here and seat 1 is stored instead. The flag is set only after
    // the use has succeeded.
    if (UseUtensil(*figure, f.Number, 1)) figure->SportsFlag = 1;
    return;
  }
  if (!UseUtensil(*figure, f.Number, f.Value)) return;
  if (TFItem::IsTrainingUtensilB(item)) {
    // This must follow UseUtensil, which frees the seat the figure held before; if that was this
    // same utensil, a mark set earlier would be wiped.
    record->SeatTaken = true;
    figure->TrainingOn = 1;
  }
}

}  // namespace

// A category 42 item stands for the item it links to, so the tables and kind tests see the linked
// id. Other items, or a missing item table, give the id back unchanged.
uint16_t UtensilItemOf(uint16_t itemId) {
  if (!FItem || !FItem->IsCategory42Item(itemId)) return itemId;
  return FItem->Record(FItem->IndexOfId(itemId)).LinkedItem;
}

// The near-use kinds are tried first and always succeed, even without a fitting row; the later
// tables return false when nothing fits.
bool UtensilPlaceOf(uint16_t itemId, bool oddPicture, uint8_t seat, TUtensilPlace& place) {
  if (const int kind = TFItem::GetNearUseUtensilKind(itemId); kind != 0) {
    if (TakeRow(NearUseRows(kind), itemId, oddPicture, seat, place)) return true;
    // A two-seat utensil at a seat it does not have: only the action starts.
    place = TUtensilPlace{0, 0, 0, kUseAction, false, false};
    return true;
  }
  if (const int kind = TFItem::GetNearUseUtensilKind2(itemId); kind != 0)
    return TakeRow(SecondNearUseRows(kind), itemId, oddPicture, seat, place);
  return TakeRow(OtherRows(itemId), itemId, oddPicture, seat, place);
}

bool UseUtensil(TBasePlayer& figure, int number, uint8_t seat) {
  if (TransformBars()) return false;
  const bool local = IsLocal(figure);
  if (local && (g_Player->Seated || g_Player->OwnSeatUtensil != 0)) LeaveSeat(*g_Player, true);
  if (figure.SeatHeld != 0) {
    // UseUtensil still holds the previous number at this point, so the old seat has to be freed
    // before the new number is stored below. It stays freed even if the new use is refused.
    if (TUtensilRecord* held = PlayerUtensil(figure.UseUtensil)) held->SeatTaken = false;
    figure.SeatHeld = 0;
  }
  const TUtensilRecord* record = PlayerUtensil(number);
  // A use the manager cannot place holds nothing, rather than a number no utensil has.
  if (number == 0 || figure.TeamRole != 0 || !record) {
    ClearUse(figure);
    return false;
  }
  figure.UseUtensil = static_cast<uint16_t>(number);
  figure.UtensilSeat = seat;
  const uint16_t item = UtensilItemOf(record->ItemId);
  const bool odd = record->Picture % 2 != 0;
  const bool training = TFItem::IsPetTrainingUtensil(item) || TFItem::IsPetTrainingUtensil2(item);
  // Training utensils leave the view where it is.
  if (local && !training && Map) Map->CenterView(record->X, record->Y);
  TUtensilPlace place;
  // For a kind 2 item without a row of its own, seat 2 of a utensil at 300, 200 puts the figure at
  // 338, 219 with frame 49 for an odd picture, or at 262, 219 with frame 51 for an even one.
  if (UtensilPlaceOf(item, odd, seat, place)) {
    if (place.Placed) {
      figure.SetMapPosition(record->X + place.Dx, record->Y + place.Dy);
      figure.Frame = place.Frame;
    }
    figure.DoAction(place.Action, kNoFrame, kNoFrame);
    // Written after DoAction so that this value is the one the figure is left with.
    if (place.FirstPoseAfter) figure.ActionCode = kFirstPoseGroup;
    return true;
  }
  // True from the training branches means the utensil was dealt with, not that training began: the
  // routine may have refused and cleared the use.
  if (TFItem::IsPetTrainingUtensil(item)) {
    TrainPet(figure, *record, odd);
    return true;
  }
  if (TFItem::IsPetTrainingUtensil2(item)) {
    TrainPlayer(figure, *record, odd);
    return true;
  }
  return false;
}

// Until this has run, the server's sports messages do not reach RevSportsUtensil.
void InstallUtensilUse(TFConnect& connect) {
  connect.RegisterHandler(kItemMajor, kSportsMessage, Decoded<TSportsFields>(RevSportsUtensil));
}
