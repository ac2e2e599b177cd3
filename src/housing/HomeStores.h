#pragma once
// What a home keeps on and in its utensils: the goods of the selling utensils and vending
// machines, the capsule machines' records, the cupboards, beds and vehicle cases, the exhibit
// of the display platform, the home warehouse, and the player's own stores (bookcase, book
// desk, the ice box with its three related chests, the pledge box). The server's major-62
// messages keep them (GoodsMessages.cpp); the storage and bed windows show them and ask for
// changes (StoreForms.cpp, BedForm.cpp).
#include <cstdint>
#include <string>
#include <string_view>

#include "hud/Re_MiniPetInfo.h"

class TFConnect;
class TFollowNpc;

// The size of the item block a goods or storage message carries, and of a resting figure.
inline constexpr size_t kGoodsBlockSize = 50;
inline constexpr size_t kFigureRecordSize = 329;

// The ice box's store kinds: 1 ice box, 2 stove case, 3 cabinet, 4 medicine chest; 0 for a
// piece that is none of them.
int IceBoxStoreKind(uint16_t furnitureItem);
inline constexpr uint16_t kIceBoxItem = 39023;
inline constexpr uint16_t kPledgeBoxItem = 39015;

// Whether store kind 1..4 (or the pledge box, kind 5) takes an item.
bool StoreAccepts(int storeKind, uint16_t itemId);

// The price colour of a goods label by its number of decimal digits.
uint16_t PriceColour(int32_t price);

// The subs of major 62 that carry goods, stored things and the warehouse, and the store
// requests (62/41, 62/42, 62/43, 62/44, 62/52, 5/9..5/12).
void InstallGoodsMessages(TFConnect& connect);

// The store windows' answers to the server's updates (StoreForms.cpp, BedForm.cpp).
void CupboardCellFilled(uint16_t number, uint8_t place, std::string_view block);
void CupboardCellEmptied(uint16_t number, uint8_t place);
void StoreCellChanged(bool pledge, uint8_t cell);
void RefreshBedWindow();

// A resting pet's 329-byte figure record onto a pet figure (id, name within 17 bytes on a
// whole character, gauges, abilities, skills, equipment, rebirth, look); missing bytes read
// as 0.
void FillPetFromRecord(TFollowNpc& pet, std::string_view record);
// What the bed's small panel shows of a resting pet: its NPC, level, HP and SP as stored, the
// maxima its record works out to and its rebirth count (NPC 0 for an empty record).
TMiniPetValues RestingPetValues(std::string_view record);
void BooksChanged(bool desk);
