/*
 * Puts an organisation manager behind the game screen's connection, so that a test can hand it a
 * family 39 message and then look at the manager, the notices or the sent bytes. The constructor
 * installs the handlers and creates the scene's figure manager, and the destructor takes the
 * figures down again. Much of the state is reached through globals, so figures and world list
 * entries must be added before the message that looks them up. LongHex returns hex text while the
 * entry and organisation builders return raw bytes, so its result goes through HexBytes before
 * they are joined.
 */
#pragma once
// The organisation manager on the game screen's stack with its family installed, the
// question box, a world list and scene figures.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "guild/CY_Organ.h"
#include "guild/OrganNeighbours.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"

namespace organ_testing {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;

inline constexpr int32_t kOwnId = 600001;    // C1 27 09 00
inline constexpr int32_t kOtherId = 600004;  // C4 27 09 00
inline constexpr int32_t kThirdId = 600005;  // C5 27 09 00

// An i32 as its little-endian hex.
inline std::string LongHex(int32_t value) {
  // Low byte first, whatever the host's own order: 300 becomes 2C 01 00 00.
  std::string bytes(4, '\0');
  for (int k = 0; k < 4; ++k)
    bytes[static_cast<size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
  return ToHex(bytes);
}

class OrganTest : public testing_support::GameScreenTest {
 protected:
  // The body runs after all members are built, so the globals already point at this fixture's
  // objects when the figure manager is created.
  OrganTest() {
    InstallOrganMessages(connect);
    player.Id = kOwnId;
    player.Name = "Me";
    player.SceneId = 100;
    CreateHumManage();
    chat.Show();
  }
  // Runs before the members are destroyed, so WHumManage can still reach `humans`. The figures go
  // before their manager is freed.
  ~OrganTest() override {
    for (auto& slot : g_Humans) slot.reset();
    FreeHumManage();
    if (WHumManage) WHumManage->ClearAll();
  }

  // The subtype travels as the first byte of the body, as the family's handler expects it; `bytes`
  // is raw, not hex.
  TDispatch Receive(uint8_t sub, const std::string& bytes) {
    std::string rest(1, static_cast<char>(sub));
    rest += bytes;
    return connect.RevMessage(39, rest);
  }
  void List(int32_t id, const std::string& name) {
    TJoinRecord record{};
    record.Id = id;
    record.Name = name;
    // The join test finds this level again in the new member's Profile[0].
    record.Level = 30;
    humans.AddFromRecord(record);
  }
  // Takes the place of any figure already in the slot, which ends references to the old one.
  // UpdateTop must follow the filling of the slot.
  TPlayers& SceneFigure(int slot, int32_t id, const std::string& name) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = id;
    figure->Name = name;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
    g_HumManage->UpdateTop();
    return *g_Humans[static_cast<size_t>(slot)];
  }
  // The chat's lines joined (a long line is wrapped over several).
  std::string ChatText() const {
    std::string text;
    for (const std::string& line : chat.List->Items) text += line;
    return text;
  }

  // The order matters: members are destroyed in reverse, so each ScopedGlobal goes before the
  // object its global points at.
  TWHumManage humans;
  TCY_OrganManage organ;
  TSe_TalkMsgFormPlus& question = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TWHumManage*> g0{WHumManage, &humans};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g3{Se_TalkMsgFormPlus, &question};
  ScopedGlobal<TCY_OrganManage*> g7{CY_OrganManage, &organ};
  ScopedGlobal<TOrganNeighbours> g8{OrganNeighbours, TOrganNeighbours{}};
  // The server's answer named server 7 (option flag 0).
  TFCtrl ctrl;
  ScopedGlobal<TFCtrl*> g9{FCtrl, &ctrl};
  ScopedGlobal<uint16_t> g10{ctrl.ServerNumber, 7};
};

// The bytes of one member entry of 39/2.
struct TEntryBytes {
  TEntryBytes(int32_t id, std::string name, uint8_t level = 10, std::string title = {},
              int32_t contribution = 0, std::array<uint8_t, 5> rights = {})
      : Id(id),
        Name(std::move(name)),
        Level(level),
        Title(std::move(title)),
        Contribution(contribution),
        Rights(rights) {}
  int32_t Id = 0;
  std::string Name;
  uint8_t Level = 10;
  std::string Title;
  int32_t Contribution = 0;
  std::array<uint8_t, 5> Rights{};
  // Name and title carry a one-byte length, so neither may pass 255 bytes. An entry for "Me"
  // without a title takes 37 bytes.
  std::string Bytes() const {
    std::string b = HexBytes(LongHex(Id));
    b += static_cast<char>(Name.size());
    b += Name;
    b += static_cast<char>(Level);
    b += std::string(5, '\x02');
    b += HexBytes(LongHex(111111111)) + HexBytes(LongHex(222222222));
    b += static_cast<char>(Title.size());
    b += Title;
    b += '\x01';  // the VIP level
    b += HexBytes(LongHex(Contribution));
    for (uint8_t r : Rights) b += static_cast<char>(r);
    b += std::string(5, '\0');
    return b;
  }
};

// A whole organisation (39/2) from the name, the post count and the entries that carry
// bytes; an entry count, the rules and the dates follow.
inline std::string OrganInfoBytes(const std::string& name, uint8_t posts, uint8_t entries,
                                  const std::vector<TEntryBytes>& carried,
                                  const std::string& rules = "R", double dissolve = 0) {
  std::string b;
  b += static_cast<char>(name.size());
  b += name;
  b += static_cast<char>(posts);
  // The count is given apart from `carried`, because empty deputy slots are counted but have no
  // bytes: no deputies and 5 entries carry just the leader.
  b += static_cast<char>(entries);
  for (const TEntryBytes& e : carried) b += e.Bytes();
  b += static_cast<char>(rules.size());
  b += rules;
  b += TBasicConnect::DoubleToBin(dissolve);
  b += TBasicConnect::DoubleToBin(46000.0);
  b += '\0';
  return b;
}

}  // namespace organ_testing
