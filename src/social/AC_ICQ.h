#pragma once
// The friends table: the server keeps each player's friends and the client a copy that the
// friends window, the chat, the input bar and the charm magnet's lists read. Record 0 is the
// game's service contact (ids 100 and 101); records 1..FriendCount are the friends, at most
// 50. The server's messages change the table; nothing here decides who is a friend.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TMessageView;

inline constexpr int kMaxFriends = 50;
inline constexpr size_t kFriendTextBytes = 14;
inline constexpr int32_t kServiceContactId = 100;
inline constexpr int32_t kServiceContactAltId = 101;
// The service contact's figure: this picture of the NPC role set, in both friend lists.
inline constexpr int32_t kServiceContactPicture = 84;

constexpr bool IsServiceContact(int32_t id) {
  return id == kServiceContactId || id == kServiceContactAltId;
}

struct TFriendRecord {
  int32_t Id = 0;  // 0 empty
  uint8_t NewMail = 0;
  uint8_t Figure1 = 0;
  std::string Name;  // at most 14 bytes
  uint8_t Level = 0;
  uint8_t Career = 0;
  uint8_t Rebirth = 0;
  uint8_t Element = 0;
  uint8_t BodyType = 0;
  uint8_t Figure2 = 0;
  int32_t Look1 = 0;
  int32_t Look2 = 0;
  std::string Nickname;
  std::string SecondText;
  uint8_t Checked = 0;
  uint8_t VipLevel = 0;
};

// A friend as the server describes one: the fields of a 14/5 record (from the name length
// on), which 14/8 and 14/11 send shorter.
struct TFriendFields {
  int32_t Id = 0;
  std::string Name;
  uint8_t Level = 0, Career = 0, Rebirth = 0, Element = 0, BodyType = 0, Figure2 = 0;
  int32_t Look1 = 0, Look2 = 0;
  std::string Nickname;
  std::string SecondText;
  uint8_t VipLevel = 0;

  enum class TShape : uint8_t {
    kThroughNickname,    // 14/11
    kThroughSecondText,  // 14/8
    kWhole,              // a record of 14/5
  };
  // Reads the id and the fields of `shape` at the cursor; the texts are cut to 14 bytes on
  // whole characters.
  void Read(TMessageView& m, TShape shape);
};

// A text of a friend record: at most 14 bytes, cut on a whole character.
std::string CutFriendText(std::string_view text);

// The nine decimal digits of a look number, the 10^8 digit first (a negative or larger
// number keeps its last nine digits).
std::array<uint8_t, 9> LookDigits(int32_t look);
// Nine pattern digits read back as a look number.
int32_t LookNumber(const uint8_t* digits);

class TFriendTable {
 public:
  // Record number 1..FriendCount of the id (first match), 0 when absent; record 0 is not
  // searched.
  int FindFriendById(int32_t id) const;
  int FindFriendByName(std::string_view name) const;
  bool IsFriendId(int32_t id) const { return id != 0 && FindFriendById(id) != 0; }
  bool Full() const { return FriendCount >= kMaxFriends; }

  // 14/5: the table replaced. A service-contact entry goes to record 0 and starts the count
  // again; friends past the 50th have no place and are passed over.
  void RevFriendList(const std::vector<TFriendFields>& records);
  // 14/11: a friend rewritten (its second text emptied) or appended; false when it was new
  // and the table is full.
  bool RevFriendAdded(const TFriendFields& f);
  // 14/8: an existing friend rewritten; nothing for an unknown id.
  void RevFriendUpdate(const TFriendFields& f);
  // 14/7: every record of the id.
  void RevFriendSecondText(int32_t id, std::string_view text);
  // Appends a friend; false when the table is full or for the service contact's 101.
  bool Append(const TFriendRecord& record);
  // Removes the first friend with the id, the records after it moving up; its name, or
  // nothing when it was not in the table.
  bool RemoveFriend(int32_t id, std::string& name);
  void SetFriendLevel(int32_t id, uint8_t level);
  void SetFriendCareer(int32_t id, uint8_t career);
  // The adventure (VIP) level of the record with the id.
  void SetFriendVipLevel(int32_t id, uint8_t level);
  // The system row as every refresh of the friends page sets it.
  void ResetServiceRow();
  void Clear();

  // The record of row r of the friends page (0 the system row); null past the count.
  const TFriendRecord* Record(int r) const {
    return r >= 0 && r <= FriendCount ? &FriendList[static_cast<size_t>(r)] : nullptr;
  }

  std::array<TFriendRecord, kMaxFriends + 1> FriendList{};
  int FriendCount = 0;
  bool Loaded = false;  // a whole list came since the session began

 private:
  static void Write(TFriendRecord& record, const TFriendFields& f, bool withSecondText,
                    bool withVip);
};
