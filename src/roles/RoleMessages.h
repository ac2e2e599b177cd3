#pragma once
// Character selection and creation on the wire: the requests 9/1 (create), 9/2 (name
// check), 63/0 (back to the account window), 63/2 (enter or create in a slot), 63/3 (leave
// the creation) and 35/2 (delete a role), and the server's 9/3 (name check result), 1/3
// (the creation opens) and 35/2 (deletion result).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "support/seam.h"

class TFConnect;
class TMessageView;

// 9/1's fields as the creation window and its password window hold them.
struct TCreateRoleRequest {
  uint8_t BodyType = 0;
  uint8_t LookIndex = 0;
  uint8_t BodyPicture = 0;
  int32_t LookCode1 = 0;
  int32_t LookCode2 = 0;
  uint8_t Element = 0;
  std::array<uint8_t, 5> Points{};  // attribute rows 1..5
  bool SkipPassword = false;
  std::string Password;
  std::string SecondPassword;
};

// Where the builders take what the windows hold; an empty entry sends nothing.
struct TRoleRequestSources {
  TSeam<TCreateRoleRequest()> CreateRequest;
  TSeam<std::string()> TypedName;
  // The password window's password and second password.
  TSeam<std::pair<std::string, std::string>()> DeletePasswords;
};
extern TRoleRequestSources RoleRequestSources;

// Windows and services of other parts that these screens reach; an empty entry does nothing.
struct TRoleNeighbours {
  // A role was deleted: its mail logs and mail save box folders are removed.
  TSeam<void(int32_t roleId)> ClearMailStores;
  // A role was deleted: the local log of its furniture mailbox letters is removed.
  TSeam<void(int32_t roleId)> DeleteHomeMailLog;
  // The auto-play settings file of a role id.
  TSeam<void(int32_t roleId)> DeleteAutoPlaySettings;
  // Entering a role: the friends window on its friend page, the chat input bar's channel.
  TSeam<void()> ShowFriendPage;
  TSeam<void(int channel)> SelectChatChannel;
  // The options window's server switch is running (state 2): the selection stays hidden.
  TSeam<bool()> ServerSwitchRunning;
};
extern TRoleNeighbours RoleNeighbours;

// True while the login-record id is a game master's: such a player sees the staff look and
// may not use the second slot.
bool IsGameMasterLogin();

// The message box's line, through the neighbours.
void ShowRoleMessage(const std::string& text, uint32_t durationMs);

// 9/3 from position 2.
struct TNameCheckFields {
  uint8_t Result = 0;
  void Read(TMessageView& m);
};
// 1/3 from position 2.
struct TCreationOpenFields {
  uint8_t SkipPassword = 0;
  void Read(TMessageView& m);
};
// 35/2 from position 2: the result, then the slot (or an error code) when the message has it.
struct TDeleteRoleFields {
  uint8_t Result = 0;
  bool HasSlot = false;
  uint8_t Slot = 0;
  void Read(TMessageView& m);
};

void RevNameCheck(const TNameCheckFields& fields);
class TFCtrl;
void RevCreationOpen(TFCtrl& ctrl, const TCreationOpenFields& fields);
void RevDeleteRole(const TDeleteRoleFields& fields);

void InstallRoleMessages(TFConnect& connect);
