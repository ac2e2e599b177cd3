// The demo server's answers for the character screens. The roles of the connection are
// kept in its Vars ("role1", "role2": the name, empty once deleted; slot 1 starts with the
// demo role that the login's role list shows).
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {
namespace {

std::string RoleRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

std::string SlotKey(int slot) {
  return "role" + std::to_string(slot);
}

std::string RoleOf(const TPeerConnection& c, int slot) {
  const auto it = c.Vars.find(SlotKey(slot));
  if (it != c.Vars.end()) return it->second;
  return slot == 1 ? DemoRoleName() : std::string();
}

// A new role as 9/1 made it: body, look index, the look codes and the element.
struct TNewRole {
  uint8_t Body = 0, Look = 0, Element = 0;
  int32_t LookCode1 = 0, LookCode2 = 0;
};

std::string NewRoleRecord(uint8_t slot, std::string_view name, const TNewRole& role) {
  TMessageWriter record;
  record.Byte(slot).String(name).Byte(1).Byte(role.Element);
  for (int32_t value : {120, 120, 60, 60, 0, 0}) record.Long(value);
  record.Byte(role.Body).Byte(0).Byte(role.Look).Byte(0);
  record.Long(role.LookCode1).Long(role.LookCode2).Byte(0).Byte(0);
  for (int i = 0; i < 6; ++i) record.Word(0);
  return record.Take();
}

std::string RoleList(const TPeerConnection& c) {
  std::string list = RoleRulesHead(63, 1);
  for (int slot = 1; slot <= 2; ++slot) {
    const std::string name = RoleOf(c, slot);
    if (name.empty()) continue;
    const auto kept = c.Vars.find("record" + std::to_string(slot));
    list += kept != c.Vars.end() ? kept->second : RoleRecord(static_cast<uint8_t>(slot), name);
  }
  return list;
}

}  // namespace

void AddRoleRules(TDemoScript& script) {
  // Entering a slot that holds a role enters the world; an empty one opens the creation,
  // which asks for the two passwords (byte 0).
  script.Game.On(63, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return c.Fail("63/2 without a slot");
    const int slot = static_cast<uint8_t>(request[2]);
    if (slot != 1 && slot != 2) return c.Fail("63/2 slot " + std::to_string(slot));
    if (const std::string role = RoleOf(c, slot); !role.empty()) return EnterWorld(c, role);
    c.Vars["creating"] = std::to_string(slot);
    c.Send(TMessageWriter(RoleRulesHead(1, 3)).Byte(0).Take());
  });
  script.Game.On(9, 2, [](std::string_view request, TPeerConnection& c) {
    const std::string name(request.substr(std::min<size_t>(2, request.size())));
    c.Vars["name"] = name;
    c.Send(TMessageWriter(RoleRulesHead(9, 3)).Byte(name == kDemoTakenName ? 1 : 0).Take());
  });
  script.Game.On(9, 1, [](std::string_view request, TPeerConnection& c) {
    const std::string rest(request.substr(std::min<size_t>(1, request.size())));
    TMessageView m(rest);
    m.Seek(2);
    TNewRole role;
    role.Body = m.ReadByte();
    m.ReadByte();
    role.Look = m.ReadByte();
    m.ReadByte();
    role.LookCode1 = m.ReadLong();
    role.LookCode2 = m.ReadLong();
    role.Element = m.ReadByte();
    m.ReadBytes(5);
    if (m.IsShort()) return c.Fail("9/1 cut short");
    const auto creating = c.Vars.find("creating");
    if (creating == c.Vars.end()) return c.Fail("9/1 without a creation");
    const int slot = std::stoi(creating->second);
    c.Vars[SlotKey(slot)] = c.Vars["name"];
    c.Vars["record" + std::to_string(slot)] =
        NewRoleRecord(static_cast<uint8_t>(slot), c.Vars["name"], role);
    c.Vars.erase(creating);
    c.Send(RoleList(c));
  });
  script.Game.On(35, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return c.Fail("35/2 without a slot");
    const uint8_t slot = static_cast<uint8_t>(request[2]);
    c.Vars[SlotKey(slot)] = std::string();
    c.Vars.erase("record" + std::to_string(slot));
    c.Send(TMessageWriter(RoleRulesHead(35, 2)).Byte(1).Byte(slot).Take());
  });
}

}  // namespace peer
