#pragma once
// The world player list: every player the server has announced as present in the world,
// whether or not in the current scene, so that any feature can turn an id into a name or a
// look without asking the server again. Entries come with the join record of messages 3 and
// 4 and leave with the player; the scene makes its figures of listed players from it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "characters/DZ_Human.h"
#include "support/seam.h"

class TMessageView;

inline constexpr int kWorldPlayers = 1500;
inline constexpr size_t kWorldNameBytes = 17;
inline constexpr size_t kWorldNicknameBytes = 14;

// One announced player.
class TWorldPlayer {
 public:
  TWorldPlayer();

  int32_t Id = 0;
  std::string Name;  // at most 17 bytes
  uint16_t ServerNo = 0;
  uint16_t SceneId = 0;
  uint8_t BodyType = 0;  // 1..4 the look column of the item table; 0 the items give no look
  uint8_t Element = 0;
  uint8_t Level = 0;
  uint8_t Rebirth = 0;
  uint8_t Class = 0;
  uint16_t Career = 0;  // set by 5/23
  uint16_t PkValue = 0;
  uint8_t PkRank = 0;
  uint8_t PkWins = 0;
  uint8_t Look1 = 0;
  uint8_t Look2 = 0;
  uint8_t FigurePic = 0;  // sprite set 1000 + n
  std::array<uint8_t, kPatternDigits> LookPattern{};
  std::array<TEquip, kEquipSlots> Equip;
  uint8_t StatusByte = 0;
  std::string Nickname;       // at most 14 bytes
  std::string DoorplateText;  // at most 14 bytes
  uint8_t MarkByte = 0;
  uint16_t WorldWord = 0;
  uint8_t WorldByte = 0;
  bool WorldFlag = false;
  uint8_t DisplayByte = 0;  // the player's tenth display switch (92)
  uint16_t ArenaValueA = 0;
  uint8_t ArenaValueB = 0;
  uint16_t TitleNo = 0;
  int32_t TitlePic = -1;
  std::string TitleText;

  // The attributes the server sets by code (SetAttr).
  int32_t Hp = 0;
  int32_t Sp = 0;
  int32_t Attr29 = 0;
  int32_t Attr31 = 0;
  int32_t Attr33 = 0;
  int32_t HpBonus = 0;
  int32_t SpBonus = 0;
  int32_t Attr55 = 0;
  int32_t MaxHpBonus = 0;
  int32_t MaxSpBonus = 0;

  // Stores a value under an attribute code: 25 HP (never below 0), 26 SP, 29, 31, 33, 35
  // the level (the rankings' list follows), 39 rebirths, 48 and 49 the HP and SP bonuses,
  // 55, 207 and 208 the maximum HP and SP bonuses; other codes are ignored.
  void SetAttr(uint8_t code, int32_t value);
  // Empties the seven equipment slots.
  void Destroy();
};

// The join record of messages 4 and 3 (another player), read whole before anything is
// applied. Positions count from 1 at the first byte after the major.
struct TJoinRecord {
  int32_t Id = 0;
  uint8_t BodyType = 0;
  uint8_t Element = 0;
  uint8_t Level = 0;
  uint16_t SceneId = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t Look1 = 0;
  uint8_t Look2 = 0;
  uint8_t FigurePic = 0;
  int32_t BodyLookNo = 0;
  int32_t SecondLookNo = 0;
  std::vector<uint16_t> Items;
  uint16_t PkValue = 0;
  uint8_t PkRank = 0;
  uint8_t StatusByte = 0;
  uint8_t PkWins = 0;
  uint8_t Rebirth = 0;
  uint8_t Class = 0;
  std::string Name;      // cut to 17 bytes on a character boundary
  std::string Nickname;  // cut to 14 bytes
  uint8_t MarkByte = 0;
  uint16_t WorldWord = 0;
  uint8_t WorldByte = 0;
  bool WorldFlag = false;
  uint8_t DisplayByte = 0;  // the message's last byte

  // Reads the record from position 1. A record shorter than its item count and its two
  // strings need leaves `message` short; the flags after the nickname read as 0 when the
  // server left them out.
  void Read(TMessageView& message);
};

// What the world list needs of the item table, which lies above the figures; filled in at
// start-up. Without it no worn item is known.
struct TWorldItemFacts {
  // The equipment slot byte of an item (a slot above 6 is never worn).
  TSeam<uint8_t(uint16_t itemId)> EquipSlot;
  // The picture-cache index of the item's icon.
  TSeam<int32_t(uint16_t itemId)> IconIndex;
  // The item's four look numbers (groups 1..4) of a body type 1..4.
  TSeam<std::array<uint32_t, 4>(uint16_t itemId, uint8_t bodyType)> Looks;
  // The costume kind of an item on a body type (0 none; 2 the part-2 costumes).
  TSeam<uint8_t(uint8_t bodyType, uint16_t itemId)> CostumeKind;
  // The picture-cache index of the item's figure picture for a look column 1..4 (-1 none),
  // the icon a pet's fighter shows for it.
  TSeam<int32_t(uint16_t itemId, uint8_t column)> ColumnPicture;
};
extern TWorldItemFacts WorldItemFacts;

// The list's 1500 places and the spare, readable by anyone; only the list itself fills or
// empties a place, so that its id index never disagrees with the places.
class TWorldSlots {
 public:
  const std::unique_ptr<TWorldPlayer>& operator[](size_t index) const { return slots_[index]; }
  static constexpr size_t size() { return kWorldPlayers + 1; }

 private:
  friend class TWHumManage;
  std::array<std::unique_ptr<TWorldPlayer>, kWorldPlayers + 1> slots_;
};

class TWHumManage {
 public:
  // The index 1..1500 holding `id`, else the first empty index, else 0.
  int SlotForId(int32_t id) const;
  // The index 1..1500 holding `id` (the lowest when two hold it); 0 when none.
  int IndexOfId(int32_t id) const;
  TWorldPlayer* FindById(int32_t id) const;
  // The index holding the name (exact bytes); 0 when none. In the cross-server mode the
  // text is the home server number, "-" and the name, and both must match.
  int IndexOfName(std::string_view text, bool crossServer) const;
  TWorldPlayer* FindByName(std::string_view text, bool crossServer) const;
  // Creates or replaces the entry of the record's id; false when the list is full.
  bool AddFromRecord(const TJoinRecord& record);
  void Remove(int32_t id);
  void ClearAll();
  void SetScene(int32_t id, uint16_t sceneId);
  // Fills a figure from the entry of `id`; nothing when the id is not listed.
  void CopyToHuman(int32_t id, THuman& figure);
  // Puts `entry` (its id already set; null empties the place) at index 1..1500 and returns
  // it. An entry's id must not change while it is listed: the index keeps the id it came with.
  TWorldPlayer* Place(int index, std::unique_ptr<TWorldPlayer> entry);
  // Entry 0: never searched; it holds the controlled player's body type and figure code.
  std::unique_ptr<TWorldPlayer>& Spare() { return WorldPlayers.slots_[0]; }

  // The list: entries 1..1500 and the spare at 0.
  TWorldSlots WorldPlayers;

 private:
  // Where an id is listed. The chat and the team panel turn ids into entries for every line
  // and row of every frame; a walk of the 1500 places each time cost more than drawing them.
  struct TListed {
    int Lowest = 0;  // the lowest index holding the id
    int Count = 0;   // how many places hold it
  };
  void Forget(int index);
  std::unordered_map<int32_t, TListed> byId_;
  // Every index below this one is taken; the first empty place is found from here.
  mutable int emptyFrom_ = 1;
};

extern TWHumManage* WHumManage;

// Writes the four look numbers of `itemId` for `bodyType` into groups 1..4 of `pattern`
// with `part`; nothing for body type 0 or without the item table.
void WriteItemLooks(std::array<uint8_t, kPatternDigits>& pattern, uint16_t itemId, uint8_t bodyType,
                    uint8_t part);
