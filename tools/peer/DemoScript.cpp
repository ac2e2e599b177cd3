/*
 * Puts together the demo server's rule table and answers the login. MakeDemoScript passes one
 * script through the features in turn, and their order matters: a later rule for the same message
 * replaces the earlier one, and a feature that wants to keep the earlier answer copies it first. A
 * login request passes CheckLoginRequest, then DemoPasswordFits, and is answered with a role list
 * built by RoleRecord. A malformed request fails the connection, while a wrong password only gets
 * a refusal.
 */
#include "peer/DemoScript.h"

#include <cctype>

#include "net/DZ_BasicConnect.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

// A login request must carry exactly this version; a higher one is refused too.
constexpr uint16_t kClientVersion = 1183;
constexpr size_t kMaxCredential = 10;

// Built from two chars and not from a literal, so a sub-code of 0 stays in the string.
std::string DemoScriptHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

}  // namespace

// A role record of 63/1: slot, name, two bytes, six longs, four look bytes, two longs, two
// bytes, six equipped item ids.
std::string RoleRecord(uint8_t slot, std::string_view name) {
  TMessageWriter record;
  record.Byte(slot).String(name).Byte(1).Byte(0);
  // Only the first of the six longs is set, to 10.
  for (int i = 0; i < 6; ++i) record.Long(i == 0 ? 10 : 0);
  record.Byte(1).Byte(1).Byte(1).Byte(1);
  record.Long(0).Long(0).Byte(0).Byte(0);
  // Zero ids: the role is listed with nothing equipped.
  for (int i = 0; i < 6; ++i) record.Word(0);
  return record.Take();
}

std::string DemoServerName() {
  return std::string("示範伺服器"_b5);
}

std::string DemoRoleName() {
  return std::string("示範角色"_b5);
}

// Returns the first fault found. The layout is tested before the values, so a cut request is
// reported as such and not as a wrong version or account.
std::string CheckLoginRequest(std::string_view message) {
  if (message.size() < 2) return "no sub-code";
  const std::string rest(message.substr(1));
  TMessageView m(rest);
  // Positions count from 1 and the major byte is gone, so 1 is the sub-code and 2 the start of the
  // version word.
  m.Seek(2);
  const uint16_t version = m.ReadWord();
  const std::string_view account = m.ReadString();
  const std::string_view password = m.ReadString();
  const uint8_t sizeLength = m.ReadByte();
  const uint8_t key = m.ReadByte();
  const std::string_view sizeText = m.ReadBytes(sizeLength);
  if (m.IsShort()) return "cut short";
  // A cursor one past the last byte means that everything was read; anything else is surplus.
  if (m.cursor() != rest.size() + 1) return "bytes after the size text";
  if (version != kClientVersion) return "version " + std::to_string(version);
  if (account.empty() || account.size() > kMaxCredential) return "account length";
  // front and back need a character, which the empty test above guarantees.
  if (account.front() == ' ' || account.back() == ' ') return "account not trimmed";
  if (password.empty()) return "empty password";
  if (key == 255) return "key 255";
  for (char c : sizeText) {
    // The size text is XORed with the key byte: under key 5 the digit 8 (0x38) arrives as 0x3D. An
    // empty text passes. The cast to unsigned char is needed because std::isdigit is undefined for
    // negative values.
    if (!std::isdigit(static_cast<unsigned char>(c ^ static_cast<char>(key)))) {
      return "size text is not digits under its key";
    }
  }
  return {};
}

bool DemoPasswordFits(std::string_view message) {
  if (message.size() < 2) return false;
  const std::string rest(message.substr(1));
  TMessageView m(rest);
  // Skips the sub-code at 1 and the version word at 2 and 3, so reading starts at the account.
  m.Seek(4);
  const std::string_view account = m.ReadString();
  const std::string_view password = m.ReadString();
  return !m.IsShort() && (account != kDemoAccount || password == kDemoPassword);
}

// The status records contain zero bytes, so their string is given its length, 9, or it would end
// at the first zero.
void AddLoginRules(TDemoScript& script) {
  // Servers 101 and 102 of group 1, 201 of group 2 of the sample SERVER.INI.
  script.StatusRecords = std::string("\x65\x00\x01\x66\x00\x02\xC9\x00\x03", 9);
  script.Game.On(0, kAnySub, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(DemoScriptHead(1, 9))
               .Word(kDemoServerNumber)
               .Byte(1)
               .Bytes(DemoServerName())
               .Take());
    // Accounts WR1 .. WR999999 are numbered accounts of this server.
    c.Send(TMessageWriter(DemoScriptHead(1, 12)).Byte(1).Bytes("WR").Long(1).Long(999999).Take());
  });
  // Fail ends the connection, so it is kept for malformed requests; a wrong password gets 1/6 and
  // the connection stays open.
  script.Game.On(63, 4, [](std::string_view request, TPeerConnection& c) {
    const std::string why = CheckLoginRequest(request);
    if (!why.empty()) {
      c.Fail("login request: " + why);
      return;
    }
    if (!DemoPasswordFits(request)) {
      c.Send(DemoScriptHead(1, 6));
      return;
    }
    c.Send(DemoScriptHead(63, 1) + RoleRecord(1, DemoRoleName()));
  });
  // Answered the same way whatever name is sent.
  script.Game.On(63, 5, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(DemoScriptHead(63, 2)).Byte(0).Take());
  });
  // Answered with 1 without reading the request; the demo password is a constant and stays as it
  // is.
  script.Game.On(35, 1, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(DemoScriptHead(35, 1)).Byte(1).Take());
  });
}

TDemoScript MakeDemoScript() {
  TDemoScript script;
  // One line per feature.
  AddLoginRules(script);
  // Before the features that build on the walk report 6/1, such as the exit rules, which run the
  // walk rule first.
  AddWalkRules(script);
  AddRoleRules(script);
  AddLeaveRules(script);
  AddSceneRules(script);
  AddBagRules(script);
  AddEquipRules(script);
  AddExitRules(script);
  AddDoorRules(script);
  AddEventRules(script);
  AddFightRules(script);
  AddOptionRules(script);
  AddPoseRules(script);
  // After the scene rules: it replaces the rule for 92 and calls the one it found there before
  // sending the welcome.
  AddChatRules(script);
  AddBagOperationRules(script);
  AddFigureEffectRules(script);
  AddItemUseRules(script);
  AddWorldPlayerRules(script);
  AddPetRules(script);
  AddRebornRules(script);
  AddTaskRules(script);
  AddMissionRules(script);
  AddGroundRules(script);
  AddPlayerStateRules(script);
  AddTradeLockRules(script);
  AddFigureStallRules(script);
  AddExpressRules(script);
  AddCompoundRules(script);
  AddItemServiceRules(script);
  AddHotKeyRules(script);
  AddGmRules(script);
  AddSkillRules(script);
  AddStarRules(script);
  AddGpsRules(script);
  AddOrganRules(script);
  AddRankingRules(script);
  AddSiegeRules(script);
  AddArenaRules(script);
  AddOrganWindowRules(script);
  AddHomeRules(script);
  AddStoreRules(script);
  AddHomeStallRules(script);
  AddHouseholdRules(script);
  AddMaidRules(script);
  AddTentRules(script);
  AddNeighbourHomeRules(script);
  AddVehicleRules(script);
  // After the role, option and event rules, since it copies the rules it finds for 63/2, 34/1,
  // 20/1, 20/6 and 20/9 and passes other accounts on to them.
  AddCareerRules(script);
  AddServiceWindowRules(script);
  AddBoxRules(script);
  AddAutoPlayRules(script);
  AddHomeServiceRules(script);
  AddHireRules(script);
  AddTradeRules(script);
  AddNpcShopRules(script);
  AddItemStallRules(script);
  AddMoneyRules(script);
  AddBankRules(script);
  AddPetUtensilStallRules(script);
  AddTeamRules(script);
  AddFriendRules(script);
  AddMailRules(script);
  AddTeamPanelRules(script);
  AddMarriageRules(script);
  AddEmoteRules(script);
  AddBoardRules(script);
  AddMiniGameRules(script);
  AddArcadeRules(script);
  AddRoleGameRules(script);
  AddMallRules(script);
  AddPaidServiceRules(script);
  AddStorageServiceRules(script);
  AddMachineHallRules(script);
  AddTableGameRules(script);
  AddTableEventRules(script);
  return script;
}

}  // namespace peer
