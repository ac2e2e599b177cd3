/*
 * Turns the server's friend messages into rows of a fixed table: TFriendFields::Read takes the
 * fields off the message cursor, the Rev methods find or make the row by id, and Write copies the
 * fields in. Rows 1 to FriendCount are kept without gaps, and the searches skip row 0, so that
 * their result 0 can only mean absent. A removal or a new list renumbers the rows, so a row number
 * must not be kept across either.
 */
#include "social/AC_ICQ.h"

#include <algorithm>

#include "net/DZ_BasicConnect.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"

std::string CutFriendText(std::string_view text) {
  return std::string(CutBig5(text, kFriendTextBytes));
}

// The reads must keep this order, since each moves the cursor. A shorter shape returns early and
// leaves the later fields as they were, which is why Write is told whether to take them.
void TFriendFields::Read(TMessageView& m, TShape shape) {
  Id = m.ReadLong();
  Name = CutFriendText(m.ReadString());
  Level = m.ReadByte();
  Career = m.ReadByte();
  Rebirth = m.ReadByte();
  Element = m.ReadByte();
  BodyType = m.ReadByte();
  Figure2 = m.ReadByte();
  Look1 = m.ReadLong();
  Look2 = m.ReadLong();
  Nickname = CutFriendText(m.ReadString());
  if (shape == TShape::kThroughNickname) return;
  SecondText = CutFriendText(m.ReadString());
  if (shape == TShape::kThroughSecondText) return;
  VipLevel = m.ReadByte();
}

std::array<uint8_t, 9> LookDigits(int32_t look) {
  std::array<uint8_t, 9> digits{};
  // Widened before the sign change, because the lowest int32_t has no positive counterpart in 32
  // bits.
  int64_t value = look;
  if (value < 0) value = -value;
  // Filled from the last digit back: 1234 gives 0 0 0 0 0 1 2 3 4.
  for (int k = 8; k >= 0; --k) {
    digits[static_cast<size_t>(k)] = static_cast<uint8_t>(value % 10);
    value /= 10;
  }
  return digits;
}

int32_t LookNumber(const uint8_t* digits) {
  int32_t value = 0;
  // Each digit is capped at 9, so that a pattern value of 12 cannot carry into the digit before
  // it; the largest result, 999999999, fits an int32_t.
  for (int k = 0; k < 9; ++k) value = value * 10 + std::min<int32_t>(digits[k], 9);
  return value;
}

int TFriendTable::FindFriendById(int32_t id) const {
  for (int r = 1; r <= FriendCount; ++r)
    if (FriendList[static_cast<size_t>(r)].Id == id) return r;
  return 0;
}

int TFriendTable::FindFriendByName(std::string_view name) const {
  for (int r = 1; r <= FriendCount; ++r)
    if (FriendList[static_cast<size_t>(r)].Name == name) return r;
  return 0;
}

void TFriendTable::Write(TFriendRecord& record, const TFriendFields& f, bool withSecondText,
                         bool withVip) {
  record.Id = f.Id;
  record.Name = f.Name;
  record.Level = f.Level;
  record.Career = f.Career;
  record.Rebirth = f.Rebirth;
  record.Element = f.Element;
  record.BodyType = f.BodyType;
  record.Figure2 = f.Figure2;
  record.Look1 = f.Look1;
  record.Look2 = f.Look2;
  record.Nickname = f.Nickname;
  if (withSecondText) record.SecondText = f.SecondText;
  if (withVip) record.VipLevel = f.VipLevel;
}

void TFriendTable::RevFriendList(const std::vector<TFriendFields>& records) {
  Loaded = true;
  FriendCount = 0;
  for (const TFriendFields& f : records) {
    if (IsServiceContact(f.Id)) {
      FriendCount = 0;
      Write(FriendList[0], f, true, true);
      continue;
    }
    if (FriendCount >= kMaxFriends) continue;
    ++FriendCount;
    Write(FriendList[static_cast<size_t>(FriendCount)], f, true, true);
  }
}

bool TFriendTable::RevFriendAdded(const TFriendFields& f) {
  // The service contact keeps r at 0: his row is rewritten without a search and does not count
  // towards the limit.
  int r = 0;
  if (!IsServiceContact(f.Id)) {
    r = FindFriendById(f.Id);
    if (r == 0) {
      if (Full()) return false;
      r = ++FriendCount;
    }
  }
  TFriendRecord& record = FriendList[static_cast<size_t>(r)];
  Write(record, f, false, false);
  record.SecondText.clear();
  return true;
}

void TFriendTable::RevFriendUpdate(const TFriendFields& f) {
  const int r = FindFriendById(f.Id);
  if (r == 0) return;
  Write(FriendList[static_cast<size_t>(r)], f, true, false);
}

void TFriendTable::RevFriendSecondText(int32_t id, std::string_view text) {
  for (int r = 1; r <= FriendCount; ++r) {
    TFriendRecord& record = FriendList[static_cast<size_t>(r)];
    if (record.Id == id) record.SecondText = CutFriendText(text);
  }
}

bool TFriendTable::Append(const TFriendRecord& record) {
  if (record.Id == kServiceContactAltId || Full()) return false;
  ++FriendCount;
  FriendList[static_cast<size_t>(FriendCount)] = record;
  return true;
}

bool TFriendTable::RemoveFriend(int32_t id, std::string& name) {
  const int r = FindFriendById(id);
  if (r == 0) return false;
  name = FriendList[static_cast<size_t>(r)].Name;
  // The name is copied out first, because the shift overwrites its row. Removing row 2 of 4 moves
  // 3 to 2 and 4 to 3, then blanks row 4 while the count still points at it.
  for (int k = r; k < FriendCount; ++k)
    FriendList[static_cast<size_t>(k)] = FriendList[static_cast<size_t>(k + 1)];
  FriendList[static_cast<size_t>(FriendCount)] = TFriendRecord{};
  --FriendCount;
  return true;
}

void TFriendTable::SetFriendLevel(int32_t id, uint8_t level) {
  if (const int r = FindFriendById(id); r != 0) FriendList[static_cast<size_t>(r)].Level = level;
}

void TFriendTable::SetFriendCareer(int32_t id, uint8_t career) {
  if (const int r = FindFriendById(id); r != 0) FriendList[static_cast<size_t>(r)].Career = career;
}

void TFriendTable::SetFriendVipLevel(int32_t id, uint8_t level) {
  if (const int r = FindFriendById(id); r != 0) FriendList[static_cast<size_t>(r)].VipLevel = level;
}

// Only these four fields are forced; the others, Figure1 among them, keep what they held.
void TFriendTable::ResetServiceRow() {
  TFriendRecord& row = FriendList[0];
  row.Id = kServiceContactId;
  row.Name = "GM中心"_b5;
  row.Element = 0;
  row.BodyType = 0;
}

void TFriendTable::Clear() {
  FriendList.fill(TFriendRecord{});
  FriendCount = 0;
  Loaded = false;
}
