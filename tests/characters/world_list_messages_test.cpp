// The listed players' arena values and home servers (37/1, 37/2, 37/4, 37/6, 87/3) and the
// world list's name lookup with and without the cross-server form.
#include <gtest/gtest.h>

#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/WorldListMessages.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"

namespace world_list_messages_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// 500 is 0x1F4, so the messages below carry it low byte first as F4010000.
constexpr int32_t kOwnId = 500;
// On the wire this id reads 04030201, since ids travel low byte first.
constexpr int32_t kListedId = 0x01020304;   // listed, in the scene
constexpr int32_t kFarId = 0x0A0B0C0D;      // listed, elsewhere
constexpr int32_t kUnknownId = 0x7F000001;  // neither

// Dispatch feeds a hex message to the handlers installed on connect. Those change player for its
// own id, and otherwise the list entry and, if there is one, the scene figure. The tests then read
// all three places directly.
class WorldListMessagesTest : public ::testing::Test {
 protected:
  WorldListMessagesTest() {
    CreateHumManage();
    player.Id = kOwnId;
    InstallWorldListMessages(connect);
    // Both entries share the name "Abc" and differ in home server, 12 against 7, so only the
    // server prefix can reach the second one. This one is added first and takes the lower index,
    // which is why a plain "Abc" finds it.
    List(kListedId, "Abc", 12);
    List(kFarId, "Abc", 7);
    // The figure is made from the list entry, so this has to follow List: an id that is not listed
    // gets slot 0 and no figure.
    figure = SceneHuman(g_HumManage->AddWorldFigure(kListedId));
  }
  ~WorldListMessagesTest() override {
    // The list is a global shared by the tests, and entries left in it would take the low indexes
    // of the next one.
    WHumManage->ClearAll();
    FreeHumManage();
  }
  // The server number is set on the stored entry after the record is added. FindById is
  // dereferenced unchecked, so the list must have room for the id.
  static void List(int32_t id, const std::string& name, uint16_t server) {
    TJoinRecord record{};
    record.Id = id;
    record.Name = name;
    WHumManage->AddFromRecord(record);
    WHumManage->FindById(id)->ServerNo = server;
  }
  void Dispatch(const std::string& hex) { testing_support::DispatchHex(connect, hex); }

  TFConnect connect;
  TPlayer player;
  ScopedGlobal<TPlayer*> g0{g_Player, &player};
  TPlayers* figure = nullptr;
};

TEST_F(WorldListMessagesTest, ArenaValuesGoToThePlayerOrToTheEntryAndTheSceneFigure) {
  ASSERT_NE(figure, nullptr);
  struct Case {
    const char* what;
    std::string message;  // major, sub, id, value
    int32_t id;
    int expected;
  } cases[] = {
      {"score of a listed player", "25 01 04030201 3412", kListedId, 0x1234},
      {"rank of a listed player", "25 02 04030201 01", kListedId, 1},
      {"wins of a listed player", "25 06 04030201 05", kListedId, 5},
      {"score of the player", "25 01 F4010000 0900", kOwnId, 9},
      {"rank of the player", "25 02 F4010000 03", kOwnId, 3},
      {"wins of the player", "25 06 F4010000 04", kOwnId, 4},
  };
  for (const Case& c : cases) {
    Dispatch(c.message);
    // Byte 1 of the message is the sub code, which selects the field to compare: 1 the score, 2
    // the rank, anything else here the wins.
    const uint8_t sub = static_cast<uint8_t>(HexBytes(c.message)[1]);
    const THuman& target = c.id == kOwnId ? static_cast<const THuman&>(player) : *figure;
    const int shown = sub == 1 ? target.TeamScore : sub == 2 ? target.TeamRank : target.DuelWins;
    EXPECT_EQ(shown, c.expected) << c.what;
    // The player's own id was not put in the list, so there is no entry to look up.
    if (c.id == kOwnId) continue;
    const TWorldPlayer& entry = *WHumManage->FindById(c.id);
    const int kept = sub == 1 ? entry.PkValue : sub == 2 ? entry.PkRank : entry.PkWins;
    EXPECT_EQ(kept, c.expected) << c.what;
  }
  // A player listed elsewhere keeps it in the list only.
  Dispatch("25 02 0D0C0B0A 02");
  EXPECT_EQ(WHumManage->FindById(kFarId)->PkRank, 2);
}

TEST_F(WorldListMessagesTest, UnknownIdsCutMessagesAndTheEmptyOneChangeNothing) {
  // Sets the rank to 1 first, so that a rejected message which still wrote its 3, or a zero for a
  // missing value, would show.
  Dispatch("25 02 04030201 01");
  for (const char* message : {
           "25 02 0100007F 03",  // unknown id
           "25 02 04030201",     // cut before the value
           "25 01 04030201 34",  // cut in the word
           "25 04",              // carries nothing
           "57 03 02 04030201",  // cut before the number
           "57 03 02 0100007F 0900",
       }) {
    Dispatch(message);
    EXPECT_EQ(figure->TeamRank, 1) << message;
    EXPECT_EQ(WHumManage->FindById(kListedId)->PkRank, 1) << message;
    EXPECT_EQ(WHumManage->FindById(kListedId)->ServerNo, 12) << message;
    EXPECT_EQ(player.ServerNo, 0) << message;
  }
  // The unknown id must not have gained an entry through the messages that named it.
  EXPECT_EQ(WHumManage->IndexOfId(kUnknownId), 0);
}

TEST_F(WorldListMessagesTest, HomeServerNumbersOfThePlayerAndOfAListedPlayer) {
  // Mode 1 carries no id, only the word: 0F00 is 15. Mode 2 puts an id before the word.
  Dispatch("57 03 01 0F00");
  EXPECT_EQ(player.ServerNo, 15);
  Dispatch("57 03 02 04030201 1500");
  EXPECT_EQ(WHumManage->FindById(kListedId)->ServerNo, 21);
  EXPECT_EQ(figure->ServerNo, 21);
  // 1600 would be 22, so the 21 from the message before shows that nothing was written.
  Dispatch("57 03 03 04030201 1600");  // no such mode
  EXPECT_EQ(WHumManage->FindById(kListedId)->ServerNo, 21);
}

TEST_F(WorldListMessagesTest, NamesAreFoundWithTheirHomeServerInTheCrossServerMode) {
  struct Case {
    std::string text;
    bool cross;
    int32_t id;  // 0: none
  } cases[] = {
      {"Abc", false, kListedId},
      {"abc", false, 0},
      {"12-Abc", true, kListedId},
      {"7-Abc", true, kFarId},
      {"13-Abc", true, 0},
      {"Abc", true, 0},
      {"12-", true, 0},
      {"x-Abc", true, 0},
      {"-Abc", true, 0},
      {"12-Abc", false, 0},
      {"99999999999-Abc", true, 0},
  };
  // The cross-server form needs digits, a dash and then the name. "12-" has no name, "-Abc" no
  // number, and 99999999999 does not fit in 32 bits, so each finds nothing. Without the mode the
  // whole text is the name, and "12-Abc" matches nobody.
  for (const Case& c : cases) {
    const TWorldPlayer* found = WHumManage->FindByName(c.text, c.cross);
    EXPECT_EQ(found ? found->Id : 0, c.id) << c.text << " " << c.cross;
    EXPECT_EQ(WHumManage->IndexOfName(c.text, c.cross) != 0, c.id != 0) << c.text;
  }
}

}  // namespace

}  // namespace world_list_messages_test
