#pragma once
// The GM reply manager: turns the server's answers to GM commands (major 16) and the GM
// centre's feeds (major 199) into the lines and rows it keeps for the GM form (which shows
// them at each change) or chat lines, and keeps the replies the GM has queued for players
// until the server confirms them. It knows no window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/registry.h"

class TFConnect;
class TMessageContext;
class TMessageView;

inline constexpr uint8_t kGmMajor = 16;
inline constexpr uint8_t kGmToolMajor = 199;

// The parts of what the GM form shows, named by each change.
enum class TGmPart : uint8_t { kNames, kLog, kOnline, kChannels, kLetters };

struct TGmReply {
  uint16_t Slot = 0;  // 0: free; else the entry's own number
  int32_t PlayerId = 0;
  std::string Text;
  double Time = 0;  // when it was queued
};

class TGmManage {
 public:
  static constexpr int kReplySlots = 1500;

  // The first free entry 1..1500; 0 when all are taken.
  int FindFreeReplySlot() const;
  // Takes the first free entry for a reply; false (nothing taken) when the table is full.
  bool QueueReply(int32_t playerId, std::string text, double time);

  // Entries 1..1500; entry 0 is never used.
  std::array<TGmReply, kReplySlots + 1> Replies{};
  // The entry whose reply the next 199/3 carries.
  uint16_t PendingSlot = 0;

  // What the GM form shows, each as its control holds it: the name list, the GM log, the
  // online list (headings in row 0), the channel monitor's rows and running text, and the
  // players' letters. The grids start with one empty row of three cells.
  using TRows = std::vector<std::vector<std::string>>;
  std::vector<std::string> NameList;
  std::vector<std::string> LogLines;
  TRows OnlineRows{{"", "", ""}};
  TRows ChannelRows{{"", "", ""}};
  std::vector<std::string> ChannelLines;
  TRows LetterRows{{"", "", ""}};
  // Counts the changes to the log, the channel rows and lines and the letters other than rows
  // added at their ends (a log cleared, an announcement over the last channel row): between
  // two such changes a follower need take only the rows past those it holds.
  uint32_t Rewrites = 0;
  // Counts the name lists that asked for the form's first page and the form shown.
  uint32_t FirstPageAsks = 0;
  // The two fields the mute request reads; nothing sets them.
  uint8_t MuteKind = 0;
  int32_t MuteMinutes = 0;
  // Heard after each change of what the form shows, with the part that changed.
  TListeners<void(TGmPart)> Changed;

  // A GM log line; the log emptied.
  void Log(std::string line);
  void ClearLog();

  // Major 16, from the sub-code's first field on. A cut message changes nothing.
  void RevMuteNotice(TMessageView& m);
  void RevPlayerPosition(TMessageView& m);
  void RevNameSearch(TMessageView& m);
  void RevCommandResult(TMessageView& m);
  void RevJailList(TMessageView& m);
  void RevLockedRoleList(TMessageView& m);
  void RevMuteList(TMessageView& m);
  void RevNameMatches(TMessageView& m);
  void RevNameMatchesBox(TMessageView& m);
  void RevSystemLine(TMessageView& m);
  void RevLockedAccountList(TMessageView& m);
  void RevPlayerServerLine(TMessageView& m);
  void RevLockResult(TMessageView& m);
  void RevPlayerIp(TMessageView& m);
  void RevRenameOrganisationResult(TMessageView& m);
  void RevTradeLockResult(TMessageView& m);
  void RevTradeLockPassword(TMessageView& m);
  // Major 199.
  void RevReplyTarget(const TMessageContext& context, TMessageView& m);
  void RevGmChannelLine(TMessageView& m);
  void RevMailLine(TMessageView& m);
  void RevWhisperLine(TMessageView& m);
  void RevBroadcastLine(TMessageView& m);
  void RevReplyDelivered(TMessageView& m);
  void RevOnlineList(TMessageView& m);
  void RevPlayerOnline(TMessageView& m);
  void RevChannelLine(TMessageView& m);
  void RevPlayerOffline(TMessageView& m);
  void RevAnnouncementLine(TMessageView& m);
};

// The one reply manager, made with the main form.
extern TGmManage* GmManage;

// Texts the handlers build, for the form and the tests.
// Seconds left as "<d>天<h>時<m>分".
std::string GmTimeLeftText(int32_t seconds);
// The 16/9 result text of a code 1..16; empty for others.
std::string GmCommandResultText(uint8_t code);
// The 16/23 line of an action, its fields and its result.
std::string GmLockResultLine(uint8_t action, int32_t id, uint8_t value, int32_t minutes,
                             uint8_t result);
// The name of the server a player's line (group * 100 + server) stands for in the lines of
// the server list; empty when the list does not name it.
std::string GmServerNameOfLine(const std::string& serverList, uint16_t line);
// The 199/12 channel name of a code; empty for 4 and unknown codes.
std::string GmChannelName(uint8_t channel);

// Registers the handlers of 16/3-16/27, 16/32 and 199/x, and the requests 16/1, 16/3, 16/4,
// 199/1 and 199/3. The fight question's 16/1 and 16/2 are registered by the question window.
void InstallGmMessages(TFConnect& connect);
