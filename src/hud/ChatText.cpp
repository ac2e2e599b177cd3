/*
 * Builds chat lines from a kind, a speaker and Big5 text, and supplies their colours, the length
 * cut and the speaker's name. No function keeps state of its own. Names come from the global
 * player list, and the options window decides whether a server number precedes them.
 */
#include "hud/ChatText.h"

#include "characters/DZ_WHumManage.h"
#include "hud/Se_SystemForm.h"
#include "support/AccountKinds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"

// The test is signed, so the -1 in kStartColourEntry gives 0 instead of a read outside the table.
uint16_t ChatColour(int entry) {
  if (entry < 0 || entry >= static_cast<int>(kChatColours.size())) return 0;
  return kChatColours[static_cast<size_t>(entry)];
}

bool IsGmSpeaker(int32_t id) {
  return IsGameMasterKind(AccountKindOfId(id));
}

// Only kinds 1 to 3 look at gmSpeaker, and then show the id in place of the name. An unknown kind
// gives the name without the text.
std::string BuildChatLine(uint8_t kind, int32_t speaker, bool gmSpeaker, const std::string& name,
                          const std::string& text, bool announcing) {
  const std::string id = std::to_string(speaker);
  switch (kind) {
    case kChatReminder:
      return speaker == 0 ? "(系統提醒您):"_b5 + text : text;
    case kChatAllServer:
      return gmSpeaker ? "邱比特"_b5 + id + "號吶喊"_b5 + ":" + text
                       : "(全)"_b5 + name + ":" + text;
    case kChatLocal:
      return gmSpeaker ? "(輕)邱比特"_b5 + id + "號細語"_b5 + ":" + text
                       : "(輕)"_b5 + name + ":" + text;
    case kChatWhisper:
      return gmSpeaker ? "(GM)邱比特"_b5 + id + "號悄悄話"_b5 + ":" + text
                       : "(密)"_b5 + name + ":" + text;
    case kChatGm:
      return "(GM)" + name + ":" + text;
    case kChatTeam:
      return "(隊)"_b5 + name + ":" + text;
    case kChatOrganisation:
      return "(組)"_b5 + name + ":" + text;
    case kChatAlliance:
      return "(盟)"_b5 + name + ":" + text;
    case kChatPlain:
      return text;
    case kChatAnnouncement:
      return announcing ? text : "(系統公告):"_b5 + text;
    case kChatBouquet:
      return "(愛情花束):"_b5 + text;
    default:
      return name;
  }
}

// 59 ASCII bytes and one two-byte character make 61, so 59 remain.
std::string CutChatText(std::string_view text) {
  return std::string(CutBig5(text, kChatTextLimit));
}

bool CrossServerMode() {
  return Se_SystemForm && Se_SystemForm->SwitchToGroup95 != 0;
}

// A listed player without a name also gives an empty result. Server 3 and "Amy" give "3-Amy".
std::string GetPlayerDisplayName(int32_t id) {
  if (id == 0 || !WHumManage) return {};
  const TWorldPlayer* player = WHumManage->FindById(id);
  if (!player || player->Name.empty()) return {};
  if (CrossServerMode()) return std::to_string(player->ServerNo) + "-" + player->Name;
  return player->Name;
}
