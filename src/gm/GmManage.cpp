/*
 * Decodes the server's GM messages into log lines, grid rows and chat lines, and delivers queued
 * replies to players. InstallGmMessages ties the sub-codes to the Rev methods, which read their
 * fields first, give up if the message came short, and only then change state and raise Changed
 * with the part touched. A reply goes in steps: QueueReply takes an entry, an incoming 199/1 makes
 * RevReplyTarget set PendingSlot and send 199/3, whose builder reads that entry, and
 * RevReplyDelivered frees it. GmManage may be null; the handlers that need it then drop their
 * messages.
 */
#include "gm/GmManage.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/PlayerStateMessages.h"
#include "gm/AC_Question.h"
#include "gm/GmNeighbours.h"
#include "hud/ChatText.h"
#include "hud/Se_TalkMsgForm.h"
#include "net/DZ_Connect.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/date_time_text.h"
#include "world/GameFunctions.h"

TGmManage* GmManage = nullptr;

namespace {

void Log(std::string line) {
  if (GmManage) GmManage->Log(std::move(line));
}

// Without a talk form the line is dropped, not kept for later.
void ChatLine(int32_t speaker, const std::string& text, uint8_t kind) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, kind, kColourByKind);
}

void SetMailMuted(bool muted) {
  if (GmNeighbours.SetMailMuted) GmNeighbours.SetMailMuted(muted);
}

void ClearChatBans() {
  if (g_Player) g_Player->ChatBans.fill(0);
}

// The name a player id shows: `self` for the local player, else the world list's name;
// false when the id is neither.
bool NameOfId(int32_t id, const std::string& self, std::string& name) {
  // The local player is tested before the world list, so the caller's own wording for `self` wins:
  // the mute notice passes "你" for its target but the real name for its actor.
  if (g_Player && id == g_Player->Id) {
    name = self;
    return true;
  }
  const TWorldPlayer* player = WHumManage ? WHumManage->FindById(id) : nullptr;
  if (!player) return false;
  name = player->Name;
  return true;
}

// Copies the bytes out of the message, so names and rows kept in the manager do not depend on the
// message's buffer.
std::string Text(std::string_view bytes) {
  return std::string(bytes);
}

// One entry of the name look-ups 16/6, 16/14 and 16/15.
struct TNameEntry {
  int32_t Id = 0;
  std::string Name;
};

// The entries of 16/14 and 16/15: a word count, then count times an id and a name. A count
// larger than the message holds makes the message cut.
bool ReadNameMatches(TMessageView& m, std::vector<TNameEntry>& entries) {
  const uint16_t count = m.ReadWord();
  // The short test ends the loop at the first read past the end, so a count of 65535 in a tiny
  // message costs one extra entry at most. That half-read entry may be in `entries`, which is why
  // callers must drop the list on false.
  for (uint16_t i = 0; i < count && !m.IsShort(); ++i) {
    TNameEntry entry;
    entry.Id = m.ReadLong();
    entry.Name = Text(m.ReadString());
    entries.push_back(std::move(entry));
  }
  return !m.IsShort();
}

// Appends only: the caller clears NameList first. FirstPageAsks is raised before Changed so that a
// listener already sees the new count.
void ShowNameMatches(TGmManage& manage, const std::vector<TNameEntry>& entries) {
  for (const auto& entry : entries)
    manage.NameList.push_back("ID:" + std::to_string(entry.Id) + " 姓名:"_b5 + entry.Name);
  ++manage.FirstPageAsks;
  manage.Changed(TGmPart::kNames);
}

// Loop condition for the lists that carry no count: their entries simply run on to the end of the
// message.
bool InsideMessage(const TMessageView& m) {
  return m.cursor() <= m.size();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // With <= a text ending in a line break gives one last empty line, and an empty text gives a
  // single empty line. A "\r" before the break is cut, so "a\r\nb" gives "a" and "b".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether `line` holds `before` + the number + `after` with the number standing alone: a
// digit right before or after it would make it part of another number.
bool HasNumber(const std::string& line, std::string_view before, int number,
               std::string_view after) {
  const std::string digits = std::to_string(number);
  const std::string needle = std::string(before) + digits + std::string(after);
  for (size_t at = line.find(needle); at != std::string::npos; at = line.find(needle, at + 1)) {
    const size_t first = at + before.size();
    const size_t last = first + digits.size();
    // With nothing before the number the needle itself cannot tell 3 from 13: "3(" is found inside
    // "13(", and the digit in front rejects that hit. The search then goes on one character
    // further, as a later hit in the line may still stand alone.
    if (before.empty() && first > 0 && IsDigit(line[first - 1])) continue;
    // The same at the other end: "]1" is found in "]12", and the 2 behind it rejects the hit.
    if (after.empty() && last < line.size() && IsDigit(line[last])) continue;
    return true;
  }
  return false;
}

}  // namespace

// Whole units only, the seconds left over are dropped: 93784 is 1 day with 7384 over, which is 2
// hours with 184 over, which is 3 minutes, so "1天2時3分".
std::string GmTimeLeftText(int32_t seconds) {
  const int32_t days = seconds / 86400;
  const int32_t rest = seconds % 86400;
  return std::to_string(days) + "天"_b5 + std::to_string(rest / 3600) + "時"_b5 +
         std::to_string(rest % 3600 / 60) + "分"_b5;
}

// The order of the table is the code itself, counted from 1: code 10 reads kTexts[9], "更改玩家姓名成功".
// A text put in anywhere but at the end shifts the codes after it.
std::string GmCommandResultText(uint8_t code) {
  static const std::string_view kTexts[] = {"有重覆的姓名"_b5,
                                            "鎖單一角色成功"_b5,
                                            "鎖單一角色的空間已滿"_b5,
                                            "解帳號成功"_b5,
                                            "該帳號沒有被鎖"_b5,
                                            "己成功禁該玩家的留言"_b5,
                                            "找不到該玩家"_b5,
                                            "己成功解禁該玩家的留言"_b5,
                                            "玩家沒有在線上"_b5,
                                            "更改玩家姓名成功"_b5,
                                            "成功將玩家傳送到出生地"_b5,
                                            "將玩家傳送到出生地失敗"_b5,
                                            "鎖帳號成功"_b5,
                                            "鎖帳號空間已滿"_b5,
                                            "該帳號已解鎖"_b5,
                                            "更改名稱不得超過10字元"_b5};
  // Code 0 has to be turned away here, since code - 1 would index before the table.
  if (code < 1 || code > std::size(kTexts)) return {};
  return std::string(kTexts[code - 1]);
}

// The action picks the head and the meaning of results 61 and 62, which differ from action to
// action; 0 and 255 mean the same for all of them. An unknown action gives an empty line, an
// unknown result the head alone, ending in "--".
std::string GmLockResultLine(uint8_t action, int32_t id, uint8_t value, int32_t minutes,
                             uint8_t result) {
  const std::string folded = std::to_string(FoldCharacterId(id));
  const std::string withGroup = folded + ", 角色:"_b5 + std::to_string(CharacterIdGroup(id));
  std::string head;
  std::string text;
  const std::string_view kNoSave = "失敗, 該Id沒有Save檔"_b5;
  switch (action) {
    case 1:
      head = "[禁言(Id:"_b5 + withGroup + "), 種類:"_b5 + std::to_string(value) + ", 分鐘:"_b5 +
             std::to_string(minutes) + "]--";
      if (result == 1) text = "成功, 覆蓋既有的禁言資訊"_b5;
      if (result == 61) text = "失敗, 該Id沒有被禁言"_b5;
      if (result == 62) text = kNoSave;
      break;
    case 2:
      head = "[解除禁言(Id:"_b5 + withGroup + ")]--";
      if (result == 61) text = "失敗, 該Id沒有被禁言"_b5;
      if (result == 62) text = kNoSave;
      break;
    case 3:
      head = "[鎖角色(Id:"_b5 + withGroup + "), 天數:"_b5 + std::to_string(value) + "]--";
      if (result == 1) text = "成功, 覆蓋既有的鎖角色資訊"_b5;
      if (result == 61) text = "失敗, 鎖角色清單已滿"_b5;
      if (result == 62) text = kNoSave;
      break;
    case 4:
      head = "[解除鎖角色(Id:"_b5 + withGroup + ")]--";
      if (result == 61) text = "失敗, 該角色沒被鎖角色"_b5;
      if (result == 62) text = kNoSave;
      break;
    case 5:
      // Account locks show the folded id without a role group, unlike the role actions, which use
      // `withGroup`.
      head = "[鎖帳號(Id:"_b5 + folded + "), 天數:"_b5 + std::to_string(value) + "]--";
      if (result == 1) text = "成功, 覆蓋既有的鎖帳號資訊"_b5;
      if (result == 61) text = "失敗, 鎖帳號清單已滿"_b5;
      break;
    case 6:
      head = "[解除鎖帳號(Id:"_b5 + folded + ")]--";
      if (result == 61) text = "失敗, 該Id沒被鎖帳號"_b5;
      break;
    case 7:
      head = "[關監(Id:"_b5 + withGroup + "), 天數:"_b5 + std::to_string(value) + "]--";
      if (result == 61) text = "失敗, 關監清單已滿"_b5;
      break;
    case 8:
      head = "[解關監(Id:"_b5 + withGroup + ")]--";
      if (result == 61) text = "失敗, 該Id沒被關監"_b5;
      break;
    case 9:
      head = "[抓到外掛場景(Id:"_b5 + withGroup + ")]--";
      // Here 61 stands for the missing save and 62 for a player who is online; in actions 1 to 4
      // the missing save is 62.
      if (result == 61) text = kNoSave;
      if (result == 62) text = "失敗，玩家在線上"_b5;
      break;
    default:
      return {};
  }
  // Set after the switch because these two results are shared by all actions that reach this
  // point.
  if (result == 0) text = "成功"_b5;
  if (result == 255) text = "失敗, 其他錯誤"_b5;
  return head + text;
}

std::string GmServerNameOfLine(const std::string& serverList, uint16_t line) {
  const int group = line / 100;
  const int server = line % 100;
  const std::vector<std::string> lines = SplitLines(serverList);
  size_t at = 0;
  for (; at < lines.size(); ++at) {
    const std::string& text = lines[at];
    if (text.find('[') != std::string::npos && HasNumber(text, "]", group, "")) break;
  }
  // Starts on the row after the heading. If no heading matched, `at` is already past the end and
  // the loop does not run, so the result is empty.
  for (++at; at < lines.size(); ++at) {
    const std::string& text = lines[at];
    // The next heading ends the group; reading on would take a server of the same number from
    // another group.
    if (text.find('[') != std::string::npos) return {};
    if (!HasNumber(text, "", server, "(")) continue;
    const size_t star = text.find('*');
    if (star == std::string::npos) return {};
    return text.substr(0, star);
  }
  return {};
}

std::string GmChannelName(uint8_t channel) {
  switch (channel) {
    case 1:
      return "全頻"_b5;
    case 2:
      return "輕頻"_b5;
    case 3:
      return "密頻"_b5;
    case 5:
      return "隊頻"_b5;
    case 6:
      return "組頻"_b5;
    case 7:
      return "盟頻"_b5;
    default:
      return {};
  }
}

// Each line raises its own change, so a list answer with ten entries notifies the listeners at
// least ten times.
void TGmManage::Log(std::string line) {
  LogLines.push_back(std::move(line));
  Changed(TGmPart::kLog);
}

void TGmManage::ClearLog() {
  LogLines.clear();
  // Tells a follower that its copy is no longer a prefix of the log and must be taken afresh; it
  // has to be counted before Changed is raised.
  ++Rewrites;
  Changed(TGmPart::kLog);
}

// Searches from 1, since 0 doubles as the mark of a free entry and as the answer for a full table.
int TGmManage::FindFreeReplySlot() const {
  for (int n = 1; n <= kReplySlots; ++n) {
    if (Replies[static_cast<size_t>(n)].Slot == 0) return n;
  }
  return 0;
}

bool TGmManage::QueueReply(int32_t playerId, std::string text, double time) {
  const int n = FindFreeReplySlot();
  if (n == 0) return false;
  // Writing the entry's own number into Slot is what marks it taken; it stays so until
  // RevReplyDelivered resets it.
  Replies[static_cast<size_t>(n)] = {static_cast<uint16_t>(n), playerId, std::move(text), time};
  return true;
}

void TGmManage::RevMuteNotice(TMessageView& m) {
  const int32_t target = m.ReadLong();
  const uint8_t action = m.ReadByte();
  const int32_t actor = m.ReadLong();
  // Nothing has been touched yet, so a cut notice leaves no trace; the other readers keep the same
  // order.
  if (m.IsShort()) return;
  std::string targetName;
  if (!NameOfId(target, "你"_b5, targetName)) return Log("此ID該角色不在線上"_b5);
  std::string actorName;
  // An actor who cannot be named ends the notice without a log line and before the mail flag or
  // the chat is touched.
  if (!NameOfId(actor, g_Player ? g_Player->Name : std::string(), actorName)) return;
  if (action != 1 && action != 2) return;
  SetMailMuted(action == 1);
  ChatLine(g_Player ? g_Player->Id : 0, targetName + "被"_b5 + actorName + "禁言"_b5,
           kChatReminder);
}

void TGmManage::RevPlayerPosition(TMessageView& m) {
  const int32_t id = m.ReadLong();
  const uint16_t scene = m.ReadWord();
  const uint16_t x = m.ReadWord();
  const uint16_t y = m.ReadWord();
  if (m.IsShort()) return;
  Log("玩家 "_b5 + std::to_string(id) + ",場景"_b5 + " " + std::to_string(scene) +
      ", X : " + std::to_string(x) + ", Y : " + std::to_string(y));
}

void TGmManage::RevNameSearch(TMessageView& m) {
  const std::string searched = Text(m.ReadString());
  std::vector<TNameEntry> entries;
  // The searched name comes first, then pairs of id and name up to the end. They are gathered
  // before any logging so that a cut message does not leave half a list in the log.
  while (InsideMessage(m) && !m.IsShort()) {
    TNameEntry entry;
    entry.Id = m.ReadLong();
    entry.Name = Text(m.ReadString());
    entries.push_back(std::move(entry));
  }
  if (m.IsShort()) return;
  Log("所查詢的姓名:"_b5 + searched);
  for (const auto& entry : entries) {
    // One id holds both the account part and the role: FoldCharacterId gives the first for
    // display, CharacterIdGroup the second.
    Log("ID : " + std::to_string(FoldCharacterId(entry.Id)) +
        ", Role : " + std::to_string(CharacterIdGroup(entry.Id)) + ", Name : " + entry.Name);
  }
}

void TGmManage::RevCommandResult(TMessageView& m) {
  const uint8_t code = m.ReadByte();
  if (m.IsShort()) return;
  const std::string text = GmCommandResultText(code);
  if (!text.empty()) Log(text);
}

void TGmManage::RevJailList(TMessageView& m) {
  // A message with no entries is a valid answer and gets its own line, so it is tested before the
  // loop.
  if (!InsideMessage(m)) return Log("目前沒有玩家被關監"_b5);
  std::vector<std::string> lines;
  while (InsideMessage(m) && !m.IsShort()) {
    const std::string name = Text(m.ReadString());
    const int32_t gm = m.ReadLong();
    const int32_t seconds = m.ReadLong();
    const std::string reason = Text(m.ReadString());
    lines.push_back("姓名:"_b5 + name + " GMID:" + std::to_string(gm) + " 剩:"_b5 +
                    GmTimeLeftText(seconds) + " 原因:"_b5 + reason);
  }
  if (m.IsShort()) return;
  for (auto& line : lines) Log(std::move(line));
}

void TGmManage::RevLockedRoleList(TMessageView& m) {
  std::vector<std::string> lines;
  while (InsideMessage(m) && !m.IsShort()) {
    const std::string name = Text(m.ReadString());
    const int32_t gm = m.ReadLong();
    const int32_t seconds = m.ReadLong();
    lines.push_back("姓名:"_b5 + name + " GMID:" + std::to_string(gm) + " 剩:"_b5 +
                    GmTimeLeftText(seconds));
  }
  if (m.IsShort()) return;
  // The opening and closing lines are logged for an empty list too, so the GM sees that the answer
  // came.
  Log("以下是查單一角色被鎖的資料"_b5);
  for (auto& line : lines) Log(std::move(line));
  Log("清單結束"_b5);
}

void TGmManage::RevMuteList(TMessageView& m) {
  std::vector<std::string> lines;
  while (InsideMessage(m) && !m.IsShort()) {
    const std::string name = Text(m.ReadString());
    const int32_t gm = m.ReadLong();
    const uint8_t kind = m.ReadByte();
    const int32_t seconds = m.ReadLong();
    // The time left is shown in whole minutes here, not through GmTimeLeftText: 150 seconds shows
    // as 2.
    lines.push_back("姓名:"_b5 + name + " GMID:" + std::to_string(gm) + ", " + "禁言種類: "_b5 +
                    std::to_string(kind) + ", " + " 剩約:"_b5 + std::to_string(seconds / 60) +
                    "分"_b5);
  }
  if (m.IsShort()) return;
  for (auto& line : lines) Log(std::move(line));
}

void TGmManage::RevNameMatches(TMessageView& m) {
  std::vector<TNameEntry> entries;
  if (!ReadNameMatches(m, entries)) return;
  // The old names go even when there is no match, and Changed is raised at once because the empty
  // case returns without reaching ShowNameMatches.
  NameList.clear();
  Changed(TGmPart::kNames);
  if (entries.empty()) return Log("該伺服器沒有同名者"_b5);
  ShowNameMatches(*this, entries);
}

void TGmManage::RevNameMatchesBox(TMessageView& m) {
  std::vector<TNameEntry> entries;
  if (!ReadNameMatches(m, entries)) return;
  // Unlike RevNameMatches, an empty answer leaves the earlier name list standing and opens a
  // message box instead of logging.
  if (entries.empty()) return platform::ShowPlainMessage("該伺服器沒有同名者"_b5);
  NameList.clear();
  ShowNameMatches(*this, entries);
}

void TGmManage::RevSystemLine(TMessageView& m) {
  // Read only to move past the field; the text after it is shown with speaker 0.
  m.ReadLong();
  const std::string text = Text(m.ReadRest());
  if (m.IsShort()) return;
  ChatLine(0, text, kChatReminder);
}

void TGmManage::RevLockedAccountList(TMessageView& m) {
  std::vector<std::string> lines;
  while (InsideMessage(m) && !m.IsShort()) {
    const int32_t account = m.ReadLong();
    const int32_t gm = m.ReadLong();
    const int32_t seconds = m.ReadLong();
    lines.push_back("帳號: "_b5 + std::to_string(account) + ", GMID:" + std::to_string(gm) +
                    " 剩:"_b5 + GmTimeLeftText(seconds));
  }
  if (m.IsShort()) return;
  Log("以下是查被鎖帳號的資料"_b5);
  for (auto& line : lines) Log(std::move(line));
  Log("清單結束"_b5);
}

void TGmManage::RevPlayerServerLine(TMessageView& m) {
  const int32_t id = m.ReadLong();
  const uint16_t line = m.ReadWord();
  if (m.IsShort()) return;
  if (line == 0) return Log("ID:" + std::to_string(id) + " " + "玩家不在線上"_b5);
  std::string list;
  const platform::ResolvedPath file = platform::ResolvePath("SERVER.INI");
  // The list is read again for each answer. When the file is not found `list` stays empty, no name
  // is found in it, and the bare line number is shown instead.
  if (file.found()) platform::ReadWholeFile(file.path, list);
  std::string name = GmServerNameOfLine(list, line);
  if (name.empty()) name = std::to_string(line);
  Log("ID:" + std::to_string(FoldCharacterId(id)) + " ," + "角色: "_b5 +
      std::to_string(CharacterIdGroup(id)) + " ," + "玩家所在的分流: "_b5 + name);
}

void TGmManage::RevLockResult(TMessageView& m) {
  const uint8_t action = m.ReadByte();
  const int32_t id = m.ReadLong();
  uint8_t value = 0;
  int32_t minutes = 0;
  // The fields before the result depend on the action: 1 carries a kind byte and the minutes, 3, 5
  // and 7 a byte of days, the others nothing. This must agree with what GmLockResultLine prints,
  // and reading too few or too many would take the result from the wrong byte.
  if (action == 1) {
    value = m.ReadByte();
    minutes = m.ReadLong();
  } else if (action == 3 || action == 5 || action == 7) {
    value = m.ReadByte();
  }
  const uint8_t result = m.ReadByte();
  if (m.IsShort()) return;
  const std::string line = GmLockResultLine(action, id, value, minutes, result);
  if (!line.empty()) Log(line);
}

void TGmManage::RevPlayerIp(TMessageView& m) {
  const uint8_t result = m.ReadByte();
  const int32_t id = m.ReadLong();
  std::string address;
  // The four address bytes are read only for result 0; reading them for the other results would
  // make a message that ends after the id count as cut.
  if (result == 0) {
    for (int i = 0; i < 4; ++i) {
      address += (i ? "." : "") + std::to_string(m.ReadByte());
    }
  }
  if (m.IsShort()) return;
  const std::string head = "ID:" + std::to_string(id);
  if (result == 0) Log(head + "的IP位置為 "_b5 + address);
  if (result == 1) Log(head + " " + "玩家不在線上"_b5);
  if (result == 2) Log(head + " " + "的IP位置為有誤"_b5);
}

void TGmManage::RevRenameOrganisationResult(TMessageView& m) {
  const uint8_t result = m.ReadByte();
  // The value is not used, but reading it makes a message without this field count as cut.
  m.ReadLong();
  if (m.IsShort()) return;
  static const std::string_view kTexts[] = {"變更組織名稱 成功"_b5, "該玩家沒有所屬組織"_b5,
                                            "輸入組織名稱發現重複"_b5, "找不到該玩家"_b5};
  // Results here count from 0 and index the table directly, unlike the codes of
  // GmCommandResultText; values past the table log nothing.
  if (result < std::size(kTexts)) Log(std::string(kTexts[result]));
}

void TGmManage::RevTradeLockResult(TMessageView& m) {
  const uint8_t result = m.ReadByte();
  if (m.IsShort()) return;
  static const std::string_view kTexts[] = {"找不到該玩家"_b5, "密碼錯誤次數已清為零"_b5,
                                            "此玩家密碼錯誤次數未超過3次"_b5};
  if (result < std::size(kTexts)) Log(std::string(kTexts[result]));
}

void TGmManage::RevTradeLockPassword(TMessageView& m) {
  // Only the three characters the GM is shown leave the message; the rest of the password
  // is never copied anywhere.
  const std::string_view rest = m.ReadRest();
  if (m.IsShort()) return;
  Log("此玩家密碼為"_b5 + std::string(rest.substr(0, 3)) + "XXX");
}

// Sends every reply queued for this player, one 199/3 per entry: two queued replies mean two
// passes through the send. Entries stay taken afterwards, so another 199/1 before the confirmation
// sends them again.
void TGmManage::RevReplyTarget(const TMessageContext& context, TMessageView& m) {
  const int32_t id = m.ReadLong();
  if (m.IsShort()) return;
  for (int n = 1; n <= kReplySlots; ++n) {
    const TGmReply& entry = Replies[static_cast<size_t>(n)];
    if (entry.Slot == 0 || entry.PlayerId != id) continue;
    // Has to come before the send, because the 199/3 builder learns from PendingSlot which entry
    // to write.
    PendingSlot = entry.Slot;
    context.Connect().SedMessage(kGmToolMajor, 3, 0);
  }
}

void TGmManage::RevGmChannelLine(TMessageView& m) {
  const int32_t speaker = m.ReadLong();
  // Skips a string that is not shown, so that the rest of the message is the text alone.
  m.ReadString();
  const std::string text = Text(m.ReadRest());
  if (m.IsShort()) return;
  ChatLine(speaker, text, kChatGm);
}

void TGmManage::RevMailLine(TMessageView& m) {
  const int32_t id = m.ReadLong();
  const double time = m.ReadDouble();
  const std::string text = Text(m.ReadRest());
  if (m.IsShort()) return;
  LetterRows.push_back({std::to_string(id), DateTimeToStr(time), text});
  Changed(TGmPart::kLetters);
}

void TGmManage::RevWhisperLine(TMessageView& m) {
  const int32_t speaker = m.ReadLong();
  const std::string text = Text(m.ReadRest());
  if (m.IsShort()) return;
  ChatLine(speaker, text, kChatWhisper);
}

void TGmManage::RevBroadcastLine(TMessageView& m) {
  const int32_t speaker = m.ReadLong();
  const std::string text = Text(m.ReadRest());
  if (m.IsShort()) return;
  ChatLine(speaker, text, kChatAllServer);
}

void TGmManage::RevReplyDelivered(TMessageView& m) {
  const int32_t id = m.ReadLong();
  const uint16_t slot = m.ReadWord();
  if (m.IsShort()) return;
  for (int n = 1; n <= kReplySlots; ++n) {
    TGmReply& entry = Replies[static_cast<size_t>(n)];
    // Slot and player must both match. A late confirmation for an entry that has since been given
    // to another player must not free that player's reply.
    if (entry.Slot == 0 || entry.Slot != slot || entry.PlayerId != id) continue;
    // A default entry has Slot 0, which makes it free for QueueReply again.
    entry = TGmReply{};
    return;
  }
}

namespace {

std::vector<std::string> OnlineHeadings() {
  return {"玩家ID"_b5, "玩家名稱"_b5, "所在場景"_b5};
}

}  // namespace

void TGmManage::RevOnlineList(TMessageView& m) {
  const int32_t count = m.ReadLong();
  std::vector<std::vector<std::string>> rows;
  for (int32_t i = 0; i < count && !m.IsShort(); ++i) {
    const std::string name = Text(m.ReadString());
    const int32_t id = m.ReadLong();
    const uint16_t scene = m.ReadWord();
    rows.push_back({std::to_string(id), name, std::to_string(scene)});
  }
  // A negative count skips the loop without a short read, so it needs its own test; otherwise it
  // would empty the online list.
  if (m.IsShort() || count < 0) return;
  // Replaces the whole grid, headings included, so nothing of the former list or the blank
  // starting row remains.
  OnlineRows.assign(1, OnlineHeadings());
  for (auto& row : rows) OnlineRows.push_back(std::move(row));
  Changed(TGmPart::kOnline);
}

void TGmManage::RevPlayerOnline(TMessageView& m) {
  const std::string name = Text(m.ReadString());
  const int32_t id = m.ReadLong();
  const uint16_t scene = m.ReadWord();
  if (m.IsShort()) return;
  // Row 0 is kept for the headings. If the grid is empty, a placeholder goes in first so the new
  // player lands in row 1 and is not overwritten by the headings below.
  if (OnlineRows.empty()) OnlineRows.emplace_back();
  OnlineRows.push_back({std::to_string(id), name, std::to_string(scene)});
  OnlineRows[0] = OnlineHeadings();
  Changed(TGmPart::kOnline);
}

void TGmManage::RevChannelLine(TMessageView& m) {
  const uint8_t channel = m.ReadByte();
  const int32_t speaker = m.ReadLong();
  const std::string text = Text(m.ReadRest());
  if (m.IsShort()) return;
  // An unknown channel code gives an empty name, but the line is still kept.
  const std::string name = GmChannelName(channel);
  ChannelRows.push_back({name, std::to_string(speaker), text});
  // The same line in running form: rows and running text are two views of one feed and grow
  // together here.
  ChannelLines.push_back(name + "："_b5 + std::to_string(speaker) + "  " + text);
  Changed(TGmPart::kChannels);
}

void TGmManage::RevPlayerOffline(TMessageView& m) {
  const int32_t id = m.ReadLong();
  if (m.IsShort()) return;
  TRows& rows = OnlineRows;
  // With fewer than two rows there are no players to remove, and begin() + 1 would not be valid on
  // an empty grid.
  if (rows.size() < 2) return;
  const std::string text = std::to_string(id);
  // Every row of that id goes, adjacent ones too; the headings stay.
  rows.erase(std::remove_if(rows.begin() + 1, rows.end(),
                            [&](const std::vector<std::string>& row) {
                              // Ids are compared as text, since that is how the rows hold them.
                              return !row.empty() && row[0] == text;
                            }),
             rows.end());
  Changed(TGmPart::kOnline);
}

void TGmManage::RevAnnouncementLine(TMessageView& m) {
  const std::string text = Text(m.ReadRest());
  if (m.IsShort()) return;
  if (ChannelRows.empty()) ChannelRows.emplace_back();
  // Overwrites the last row instead of adding one, so the row count does not show the change; the
  // Rewrites count below is what tells a follower to take the rows again. ChannelLines is left as
  // it was.
  ChannelRows.back() = {"(系統公告):"_b5, "", text};
  ++Rewrites;
  Changed(TGmPart::kChannels);
}

namespace {

// The order of the reads in Read is the field order of the 16/7 message.
struct TChatBanFields {
  uint8_t Source = 0;
  uint8_t Channels = 0;
  int32_t Minutes = 0;
  void Read(TMessageView& m) {
    Source = m.ReadByte();
    Channels = m.ReadByte();
    Minutes = m.ReadLong();
  }
};

using TMember = void (TGmManage::*)(TMessageView&);

// GmManage is looked up when a message arrives, not when the handler is registered, so
// registration may come before the manager exists and a replaced manager is picked up.
TMessageHandler Member(TMember member) {
  return [member](const TMessageContext&, TMessageView& m) {
    if (GmManage) (GmManage->*member)(m);
  };
}

// For sub-codes that are accepted and need no action.
TMessageHandler Nothing() {
  return [](const TMessageContext&, TMessageView&) {};
}

int32_t GmManageOwnId() {
  return g_Player ? g_Player->Id : 0;
}

}  // namespace

// Handlers made with Member need a manager; 16/7, 16/8, 16/13 and 16/20 go straight to the player,
// the mail composer or the chat and work without one. The builders fill in the body of the
// requests at sending time from the form and the manager.
void InstallGmMessages(TFConnect& connect) {
  InstallQuestionMessages(connect);
  connect.RegisterHandler(kGmMajor, 3, Member(&TGmManage::RevMuteNotice));
  connect.RegisterHandler(kGmMajor, 4, Member(&TGmManage::RevPlayerPosition));
  connect.RegisterHandler(kGmMajor, 6, Member(&TGmManage::RevNameSearch));
  connect.RegisterHandler(
      kGmMajor, 7, Decoded<TChatBanFields>([](const TMessageContext&, const TChatBanFields& ban) {
        RevChatBan(ban.Source, ban.Channels, ban.Minutes);
        // Only sources 1 and 2 mute the mail composer as well; a ban from another source goes to
        // RevChatBan alone.
        if (ban.Source == 1 || ban.Source == 2) SetMailMuted(true);
      }));
  connect.RegisterHandler(kGmMajor, 8, [](const TMessageContext&, TMessageView&) {
    ClearChatBans();
    SetMailMuted(false);
    ChatLine(0, "解除禁言"_b5, kChatReminder);
  });
  connect.RegisterHandler(kGmMajor, 9, Member(&TGmManage::RevCommandResult));
  connect.RegisterHandler(kGmMajor, 10, Member(&TGmManage::RevJailList));
  connect.RegisterHandler(kGmMajor, 11, Member(&TGmManage::RevLockedRoleList));
  connect.RegisterHandler(kGmMajor, 12, Member(&TGmManage::RevMuteList));
  // Clears the chat bans as 16/8 does but leaves the mail composer's muted flag as it is.
  connect.RegisterHandler(kGmMajor, 13, [](const TMessageContext&, TMessageView&) {
    ChatLine(0, "解除禁言"_b5, kChatReminder);
    ClearChatBans();
  });
  connect.RegisterHandler(kGmMajor, 14, Member(&TGmManage::RevNameMatches));
  connect.RegisterHandler(kGmMajor, 15, Member(&TGmManage::RevNameMatchesBox));
  connect.RegisterHandler(kGmMajor, 18, Member(&TGmManage::RevSystemLine));
  connect.RegisterHandler(kGmMajor, 20, [](const TMessageContext&, TMessageView&) {
    ChatLine(0, "您現正密集發話，再一次就會被當作洗頻，請先停一會再發話！"_b5, kChatReminder);
  });
  connect.RegisterHandler(kGmMajor, 21, Member(&TGmManage::RevLockedAccountList));
  connect.RegisterHandler(kGmMajor, 22, Member(&TGmManage::RevPlayerServerLine));
  connect.RegisterHandler(kGmMajor, 23, Member(&TGmManage::RevLockResult));
  connect.RegisterHandler(kGmMajor, 24, Member(&TGmManage::RevPlayerIp));
  connect.RegisterHandler(kGmMajor, 25, Member(&TGmManage::RevRenameOrganisationResult));
  connect.RegisterHandler(kGmMajor, 26, Member(&TGmManage::RevTradeLockResult));
  connect.RegisterHandler(kGmMajor, 27, Member(&TGmManage::RevTradeLockPassword));
  for (uint8_t sub : {5, 16, 17, 19, 32}) connect.RegisterHandler(kGmMajor, sub, Nothing());

  connect.RegisterBuilder(kGmMajor, 3, [](TMessageWriter& message, uint8_t, int32_t) {
    // A missing form or manager gives zeros, so the message keeps its full length and field order.
    message.Long(AC_GMForm ? AC_GMForm->MuteTargetId : 0);
    message.Byte(GmManage ? GmManage->MuteKind : 0);
    message.Long(GmManage ? GmManage->MuteMinutes : 0);
    return true;
  });
  connect.RegisterBuilder(kGmMajor, 4, [](TMessageWriter& message, uint8_t, int32_t) {
    message.Long(AC_GMForm ? AC_GMForm->ReleaseTargetId : 0);
    return true;
  });

  connect.RegisterHandler(kGmToolMajor, 1, [](const TMessageContext& context, TMessageView& m) {
    if (GmManage) GmManage->RevReplyTarget(context, m);
  });
  connect.RegisterHandler(kGmToolMajor, 2, Member(&TGmManage::RevGmChannelLine));
  connect.RegisterHandler(kGmToolMajor, 3, Member(&TGmManage::RevMailLine));
  connect.RegisterHandler(kGmToolMajor, 4, Member(&TGmManage::RevWhisperLine));
  connect.RegisterHandler(kGmToolMajor, 6, Member(&TGmManage::RevBroadcastLine));
  connect.RegisterHandler(kGmToolMajor, 7, Member(&TGmManage::RevReplyDelivered));
  connect.RegisterHandler(kGmToolMajor, 10, Member(&TGmManage::RevOnlineList));
  connect.RegisterHandler(kGmToolMajor, 11, Member(&TGmManage::RevPlayerOnline));
  connect.RegisterHandler(kGmToolMajor, 12, Member(&TGmManage::RevChannelLine));
  connect.RegisterHandler(kGmToolMajor, 13, Member(&TGmManage::RevPlayerOffline));
  connect.RegisterHandler(kGmToolMajor, 14, Member(&TGmManage::RevAnnouncementLine));

  connect.RegisterBuilder(kGmToolMajor, 1, [](TMessageWriter& message, uint8_t, int32_t) {
    message.Long(AC_GMForm ? AC_GMForm->ReplyTargetId : 0);
    message.Long(GmManageOwnId());
    return true;
  });
  connect.RegisterBuilder(kGmToolMajor, 3, [](TMessageWriter& message, uint8_t, int32_t) {
    // PendingSlot is 0 until RevReplyTarget first sets it, and it indexes Replies below, so the
    // range is tested first. On false nothing has been written to the message.
    if (!GmManage || GmManage->PendingSlot < 1 || GmManage->PendingSlot > TGmManage::kReplySlots) {
      return false;
    }
    const TGmReply& entry = GmManage->Replies[GmManage->PendingSlot];
    // The entry may have been confirmed and freed since PendingSlot was set, as RevReplyDelivered
    // does not reset PendingSlot.
    if (entry.Slot == 0) return false;
    message.Long(GmManageOwnId());
    message.Word(entry.Slot);
    message.Long(entry.PlayerId);
    message.Double(entry.Time);
    message.Bytes(entry.Text);
    return true;
  });
}
