#pragma once
// The household utensils of the home the player is in, as far as the figures need them (the
// player keeps the table, which the home messages fill from the utensil manager): the
// utensil manager's records (item, map point, picture number, the seat's mark), the player's
// home furniture records and the special-floor object, which the home messages fill. Figures
// take seats on utensils (23/73) and stand up from them (23/74, 23/76), the player leaves its seat
// (23/56) and the utensil it uses (23/72), and a partner's seat is asked for the player too
// (23/55).
#include <array>
#include <cstdint>

class TFConnect;
class THuman;

struct TUtensilRecord {
  uint16_t ItemId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Picture = 0;  // its parity gives the utensil's facing
  bool SeatTaken = false;
};

// The special floor of a home: shown, its value, its two pictures and their picture set.
struct TSpecialFloor {
  bool Shown = false;
  uint16_t Value = 0;
  int32_t PictureA = 0;
  int32_t PictureB = 0;
  int32_t PictureSet = 0;
};

class TUtensilSeatTable {
 public:
  static constexpr int kUtensils = 130;
  // The home whose utensils these are (0: none) and its owner's id (0: nobody known).
  int32_t HomeId = 0;
  int32_t OwnerId = 0;
  // The record of utensil 1..130; null outside or for an empty record.
  const TUtensilRecord* Find(int number) const;
  TUtensilRecord* Find(int number);
  void Set(int number, const TUtensilRecord& record);
  // The item of the player's own home furniture record `number` (0: none or outside).
  uint16_t FurnitureItem(int number) const;
  void SetFurnitureItem(int number, uint16_t itemId);
  void Clear();
  TSpecialFloor SpecialFloor;

 private:
  std::array<TUtensilRecord, kUtensils + 1> Records{};
  std::array<uint16_t, kUtensils + 1> Furniture{};
};

// The player's utensil record 1..130; null without a player, outside or for an empty record.
TUtensilRecord* PlayerUtensil(int number);

// Where a figure sits on a seat utensil: the offset from the utensil's point and the frame,
// by the utensil item, its facing (odd picture: the first) and the seat kind. False for an
// item that is no seat of the table.
struct TSeatPlace {
  int32_t Dx = 0;
  int32_t Dy = 0;
  uint8_t Frame = 0;
};
bool SeatPlaceOf(uint16_t itemId, bool firstFacing, uint8_t seatKind, TSeatPlace& place);

// Takes the seat of utensil `number` (item `itemId`) for `figure` (`local`: the player).
void SitOnUtensil(THuman& figure, bool local, uint16_t itemId, uint16_t number, int32_t partnerId,
                  uint8_t seatKind);
// Leaves the seat and tells the server (23/56).
void LeaveSeat(THuman& figure, bool local);
// Ends the use of utensil `number` and tells the server (23/72).
void LeaveUtensil(THuman& figure);
// The player's way out of whatever household utensil it is at before it walks: the seat it
// holds (23/56), then the utensil it uses (23/72).
void LeaveUtensils();

// The server's word on the home's special floor `floor` (1..2 carry a picture set): taken
// only while the player stands on that floor. The Part gives no values for the floor's two
// picture tables, so the pictures stay unset.
void SetSpecialFloor(uint8_t floor, uint8_t kind, uint16_t value, uint8_t flag);

// Registers 23/73, 23/74 (a figure stands up from its utensil), 23/76 (a training ends) and
// the requests 23/55, 23/56 and 23/72.
void InstallUtensilSeats(TFConnect& connect);
