/*
 * Builds the client's role requests and acts on the server's replies to them. The builders get
 * window data through RoleRequestSources and report false when a source is empty or a slot is not
 * acceptable. Incoming messages are first decoded into small field structs, then passed to the Rev
 * functions, which drive the selection and creation windows if these exist. A confirmed deletion
 * also goes through RoleNeighbours, so that local data of that role disappears with it.
 * InstallRoleMessages ties both directions to the connection.
 */
#include "roles/RoleMessages.h"

#include <string_view>

#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Ground.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_IDPassored.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

TRoleRequestSources RoleRequestSources;
TRoleNeighbours RoleNeighbours;

namespace {

constexpr uint8_t kAccountMajor = 35;
constexpr uint32_t kRoleMessagesNoticeMs = 2000;
// The id of a role in an account's second slot.
constexpr int32_t kSecondSlotIdOffset = 4500000;

// Shared by outgoing requests and the deletion reply, so a slot byte from the server passes the
// same test as one chosen locally.
bool ValidSlot(int32_t slot) {
  return slot == 1 || slot == 2;
}

bool BuildCreate(TMessageWriter& message, uint8_t, int32_t) {
  if (!RoleRequestSources.CreateRequest) return false;
  const TCreateRoleRequest r = RoleRequestSources.CreateRequest();
  message.Byte(r.BodyType).Byte(0).Byte(r.LookIndex).Byte(r.BodyPicture);
  message.Long(r.LookCode1).Long(r.LookCode2).Byte(r.Element);
  // Rows 1, 5, 4, 3, 2.
  message.Byte(r.Points[0]).Byte(r.Points[4]).Byte(r.Points[3]).Byte(r.Points[2]).Byte(r.Points[1]);
  // With the skip flag set, both strings are left out entirely rather than sent empty, so the
  // message ends after the points.
  if (!r.SkipPassword) message.String(r.Password).String(r.SecondPassword);
  return true;
}

bool BuildNameCheck(TMessageWriter& message, uint8_t, int32_t) {
  if (!RoleRequestSources.TypedName) return false;
  message.Bytes(RoleRequestSources.TypedName());
  return true;
}

bool BuildEnterSlot(TMessageWriter& message, uint8_t, int32_t slot) {
  // A game master is held to slot 1 here too, whatever the caller passes.
  if (!ValidSlot(slot) || (slot == 2 && IsGameMasterLogin())) return false;
  // The narrowing loses nothing, since only 1 or 2 gets this far.
  message.Byte(static_cast<uint8_t>(slot));
  return true;
}

bool BuildDelete(TMessageWriter& message, uint8_t, int32_t slot) {
  // Tested before the source is called, so a bad slot never fetches the passwords.
  if (!ValidSlot(slot) || !RoleRequestSources.DeletePasswords) return false;
  const auto [password, second] = RoleRequestSources.DeletePasswords();
  message.Byte(static_cast<uint8_t>(slot)).String(password).String(second);
  return true;
}

bool BuildHeadOnly(TMessageWriter&, uint8_t, int32_t) {
  return true;
}

}  // namespace

// Worked out from the current login record id on every call, so the answer follows a change of
// login.
bool IsGameMasterLogin() {
  return IsGameMasterKind(AccountKindOfId(PlayerLogin().LoginRecordId));
}

void ShowRoleMessage(const std::string& text, uint32_t durationMs) {
  SystemNotice(text, durationMs);
}

void TNameCheckFields::Read(TMessageView& m) {
  Result = m.ReadByte();
}

void TCreationOpenFields::Read(TMessageView& m) {
  SkipPassword = m.ReadByte();
}

void TDeleteRoleFields::Read(TMessageView& m) {
  Result = m.ReadByte();
  // Must come after the result is read, because that read moves the cursor. Without a second byte,
  // Slot stays 0 and HasSlot tells this apart from a sent 0.
  HasSlot = m.cursor() <= m.size();
  if (HasSlot) Slot = m.ReadByte();
}

void RevNameCheck(const TNameCheckFields& fields) {
  if (Re_CreateCharacter) Re_CreateCharacter->RevNameCheck(fields.Result);
}

void RevCreationOpen(TFCtrl& ctrl, const TCreationOpenFields& fields) {
  TPlayerLogin& login = PlayerLogin();
  // The login record id itself serves as the character id, the same id RevDeleteRole uses for slot
  // 1.
  login.CharacterId = login.LoginRecordId;
  ctrl.LoggedIn = 1;
  if (Se_SelectCharacter) Se_SelectCharacter->Hide();
  if (Re_CreateCharacter) Re_CreateCharacter->Open(fields.SkipPassword);
  if (Ground) ++Ground->PictureNumber;
  ClearLoginWait();
}

void RevDeleteRole(const TDeleteRoleFields& fields) {
  switch (fields.Result) {
    case 1: {
      ShowRoleMessage("角色刪除成功"_b5, kRoleMessagesNoticeMs);
      if (!fields.HasSlot) break;
      if (Se_SelectCharacter) Se_SelectCharacter->ClearSlot(fields.Slot);
      // Only the two slots have a role id; any other byte names no settings file.
      const int32_t id = PlayerLogin().LoginRecordId;
      // Without the zero test, slot 2 would yield role id 4500000 although no login record is
      // known.
      if (!ValidSlot(fields.Slot) || id == 0) break;
      // The deleted role's own files, not those of the player last played.
      const int32_t roleId = fields.Slot == 1 ? id : id + kSecondSlotIdOffset;
      if (RoleNeighbours.ClearMailStores) RoleNeighbours.ClearMailStores(roleId);
      if (RoleNeighbours.DeleteHomeMailLog) RoleNeighbours.DeleteHomeMailLog(roleId);
      if (RoleNeighbours.DeleteAutoPlaySettings) RoleNeighbours.DeleteAutoPlaySettings(roleId);
      break;
    }
    case 2:
      ShowRoleMessage("刪除角色密碼輸入錯誤"_b5, kRoleMessagesNoticeMs);
      break;
    case 3:
      ShowRoleMessage("刪除角色暗碼輸入錯誤"_b5, kRoleMessagesNoticeMs);
      break;
    case 4:
      ShowRoleMessage("角色刪除失敗"_b5, kRoleMessagesNoticeMs);
      break;
    case 5:
      // For this result the second byte is an error code, not a slot: bytes 5 and 12 make the text
      // end in 12. If it is absent, the text ends after the colon.
      ShowRoleMessage(std::string("角色刪除失敗, 錯誤代碼: "_b5) +
                          (fields.HasSlot ? std::to_string(fields.Slot) : std::string()),
                      kRoleMessagesNoticeMs);
      break;
    default:
      break;
  }
}

// Sources, neighbours and window pointers are looked up when a message is built or handled, so
// they may be filled in after this call.
void InstallRoleMessages(TFConnect& connect) {
  connect.RegisterBuilder(kCreateMajor, 1, BuildCreate);
  connect.RegisterBuilder(kCreateMajor, 2, BuildNameCheck);
  connect.RegisterBuilder(kRoleMajor, 0, BuildHeadOnly);
  connect.RegisterBuilder(kRoleMajor, 2, BuildEnterSlot);
  connect.RegisterBuilder(kRoleMajor, 3, BuildHeadOnly);
  connect.RegisterBuilder(kAccountMajor, 2, BuildDelete);
  connect.RegisterHandler(
      kCreateMajor, 3,
      Decoded<TNameCheckFields>(
          [](const TMessageContext&, const TNameCheckFields& fields) { RevNameCheck(fields); }));
  connect.RegisterHandler(kLoginMajor, 3,
                          Decoded<TCreationOpenFields>([](const TMessageContext& context,
                                                          const TCreationOpenFields& fields) {
                            RevCreationOpen(context.Ctrl(), fields);
                          }));
  connect.RegisterHandler(
      kAccountMajor, 2,
      Decoded<TDeleteRoleFields>(
          [](const TMessageContext&, const TDeleteRoleFields& fields) { RevDeleteRole(fields); }));
}
