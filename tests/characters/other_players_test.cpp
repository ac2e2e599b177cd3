// Other players of the world list: their attribute setter and the emptying of their slots,
// one leaving the world (1/1), taking an item off or putting one on (5/1, 5/2) with the look
// of the entry and of the scene figure following, and the status byte (5/8).
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/OtherPlayerMessages.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "common/equip_look_fakes.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "world/AC_Npc.h"

namespace other_players_test {

namespace {

using Pattern = testing_support::LookPatternDigits;
using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Keeps one other player both as an entry of the world list and as a figure in the scene, feeds
// server messages to a connection as hex text, and checks that the two copies change together. The
// fixture first fakes the item data, then creates the scene manager, lists the player, and copies
// the entry into its figure. Calls to the friend, whisper, organ, team and rank neighbours are
// written as text lines into told_, so a test can check who was told and in what order. A look is
// compared as groups of nine digits, in which a worn item replaces some of the 4s of the bare
// body.
enum : uint16_t {
  kHat = 1,          // slot 1
  kVest = 2,         // slot 2
  kSword = 3,        // slot 3
  kBoots = 5,        // slot 5
  kFullCostume = 6,  // slot 6, costume kind 2 on body 1
  kHeadCostume = 7,  // slot 6, costume kind 1: it covers slot 1
  kBadSlot = 9,      // slot 9
};
constexpr uint16_t kTransformNpc = 3000;  // body kind 3
constexpr int32_t kOwnId = 500;
// Each byte differs, so a wrong byte order would show: the messages carry it as 04030201, and the
// texts in told_ print it in decimal as 16909060.
constexpr int32_t kOtherId = 0x01020304;

using testing_support::LookOf;

constexpr auto& Group = testing_support::PatternGroup;

// Group g lands at index g - 1, so five groups can be compared in one go.
std::array<uint32_t, 5> Groups(const Pattern& p) {
  return {Group(p, 1), Group(p, 2), Group(p, 3), Group(p, 4), Group(p, 5)};
}

// Swaps the item, neighbour and player globals for test ones and holds the single other player
// that the tests act on.
class OtherPlayersTest : public ::testing::Test {
 protected:
  OtherPlayersTest() {
    slots_ = {{kHat, 1},         {kVest, 2},        {kSword, 3},  {kBoots, 5},
              {kFullCostume, 6}, {kHeadCostume, 6}, {kBadSlot, 9}};
    testing_support::FakeItemSlotsAndLooks(slots_, 255);
    // Ten times the item id gives each item its own icon, so the hat (1) must show as 10 in
    // PicIndex.
    WorldItemFacts.IconIndex = [](uint16_t id) { return int32_t{id} * 10; };
    // Just the two costumes get looks here; other items come back as known with the default looks.
    FigureNeighbours.ItemOf = [](uint16_t id) {
      TFigureItem item;
      item.Known = true;
      if (id == kFullCostume) item.Looks = {2331, 2331, 2331, 2331};
      if (id == kHeadCostume) item.Looks = {2232, 2232, 2232, 2232};
      return item;
    };
    WorldPlayerNeighbours.WhisperPlayerLeft = [this](int32_t id, const std::string& name) {
      told_.push_back("whisper " + std::to_string(id) + " " + name);
    };
    WorldPlayerNeighbours.FriendLeft = [this](int32_t id) {
      told_.push_back("friend " + std::to_string(id));
    };
    WorldPlayerNeighbours.OrganMemberLeft = [this](int32_t id) {
      told_.push_back("organ " + std::to_string(id));
    };
    WorldPlayerNeighbours.TeamMemberLeft = [this](int32_t id) {
      told_.push_back("team " + std::to_string(id));
    };
    WorldPlayerNeighbours.SetFriendStatus = [this](int32_t id, uint8_t status) {
      told_.push_back("friend status " + std::to_string(id) + " " + std::to_string(status));
    };
    WorldPlayerNeighbours.SetRankLevel = [this](int32_t id, uint8_t level) {
      told_.push_back("rank " + std::to_string(id) + " " + std::to_string(level));
    };
    TNpcRecord transform;
    transform.Id = kTransformNpc;
    transform.BodyKind = 3;
    npcs_.Load(datwriters::MakeNpcDat({transform}));
    CreateHumManage();
    player_.Id = kOwnId;
    InstallOtherPlayerMessages(connect_);
    List();
    // figure_ is a plain pointer to a figure of the scene manager, so it must not be used once the
    // player has left the scene.
    figure_ = SceneHuman(g_HumManage->AddWorldFigure(kOtherId));
    // The entry must already be listed, since it is looked up by id to fill the figure.
    WHumManage->CopyToHuman(kOtherId, *figure_);
  }
  // Empties the list and frees the scene manager in the destructor body, while the swapped globals
  // are still in place.
  ~OtherPlayersTest() override {
    WHumManage->ClearAll();
    FreeHumManage();
  }
  // The other player with body 1, the vest on and every other digit 4.
  static void List() {
    // Also called in the middle of a test: adding the same id again brings the entry back to this
    // starting state, but the scene figure is not touched.
    TJoinRecord record{};
    record.Id = kOtherId;
    record.Name = "Abc";
    record.BodyType = 1;
    record.BodyLookNo = 444444444;
    record.SecondLookNo = 444444444;
    // The vest goes to slot 2 by the faked slot table, and its looks are the 221221 and 231 digits
    // seen in groups 2 and 3.
    record.Items = {kVest};
    WHumManage->AddFromRecord(record);
  }
  void Dispatch(const std::string& hex) { testing_support::DispatchHex(connect_, hex); }
  // 5/1 or 5/2 for the other player.
  void Change(uint8_t sub, uint16_t item) {
    char hex[32];
    // The item id goes out low byte first, like the player id: putting the hat on gives "05 02
    // 04030201 0100".
    std::snprintf(hex, sizeof hex, "05 %02X 04030201 %02X%02X", sub, item & 0xFF, item >> 8);
    Dispatch(hex);
  }
  // Dereferences the lookup directly, so it may be called just while the player is listed.
  TWorldPlayer& Entry() { return *WHumManage->FindById(kOtherId); }

  // Maps an item id to the equipment slot it belongs in; two costumes share slot 6, and the bad
  // item has slot 9.
  std::map<uint16_t, uint8_t> slots_;
  std::vector<std::string> told_;
  TFNpc npcs_;
  TPlayer player_;
  TFConnect connect_;
  TPlayers* figure_ = nullptr;
  ScopedGlobal<TFNpc*> npcGlobal_{FNpc, &npcs_};
  ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  ScopedGlobal<TWornEquipNeighbours> worn_{WornEquipNeighbours};
  ScopedGlobal<TWorldItemFacts> facts_{WorldItemFacts};
  ScopedGlobal<TFigureNeighbours> figures_{FigureNeighbours};
  ScopedGlobal<TWorldPlayerNeighbours> world_{WorldPlayerNeighbours};
  TFCtrl ctrl_;
  ScopedGlobal<TFCtrl*> ctrlGlobal_{FCtrl, &ctrl_};
};

TEST_F(OtherPlayersTest, SetAttrStoresEachCodeAndIgnoresOthers) {
  TWorldPlayer& e = Entry();
  // Each row names the field its code must write, through a pointer to member. Hp is held at zero
  // (-7 becomes 0), while Sp keeps a negative value.
  const struct {
    uint8_t code;
    int32_t value;
    int32_t TWorldPlayer::*field;  // null: a byte field checked below
    int32_t expected;
  } cases[] = {
      {25, 1200, &TWorldPlayer::Hp, 1200},    {25, -7, &TWorldPlayer::Hp, 0},
      {26, -3, &TWorldPlayer::Sp, -3},        {29, 1, &TWorldPlayer::Attr29, 1},
      {31, 2, &TWorldPlayer::Attr31, 2},      {33, 3, &TWorldPlayer::Attr33, 3},
      {48, 4, &TWorldPlayer::HpBonus, 4},     {49, 5, &TWorldPlayer::SpBonus, 5},
      {55, 6, &TWorldPlayer::Attr55, 6},      {207, 7, &TWorldPlayer::MaxHpBonus, 7},
      {208, 8, &TWorldPlayer::MaxSpBonus, 8},
  };
  // The rows run on one entry in order, so Hp goes to 1200 first and the second row shows the drop
  // to 0.
  for (const auto& c : cases) {
    e.SetAttr(c.code, c.value);
    EXPECT_EQ(e.*c.field, c.expected) << int{c.code};
  }
  e.SetAttr(39, 2);
  EXPECT_EQ(e.Rebirth, 2);
  e.SetAttr(35, 77);
  EXPECT_EQ(e.Level, 77);
  // Of the codes sent so far, the level alone is passed on, to the rank view.
  EXPECT_EQ(told_, std::vector<std::string>{"rank 16909060 77"});
  // An unknown code changes nothing at all.
  const int32_t hp = e.Hp;
  e.SetAttr(27, 999);
  e.SetAttr(0, 999);
  EXPECT_EQ(e.Hp, hp);
  EXPECT_EQ(e.Level, 77);
}

TEST_F(OtherPlayersTest, DestroyEmptiesTheSevenSlots) {
  TWorldPlayer& e = Entry();
  // Makes sure a slot is filled beforehand; otherwise the loop could pass without Destroy doing
  // anything.
  ASSERT_EQ(e.Equip[2].ItemId, kVest);
  e.Destroy();
  for (size_t slot = 0; slot < e.Equip.size(); ++slot) {
    // An empty slot keeps its own number and has item 0 and picture -1.
    EXPECT_EQ(e.Equip[slot].ItemId, 0);
    EXPECT_EQ(e.Equip[slot].SlotNo, slot);
    EXPECT_EQ(e.Equip[slot].PicIndex, -1);
  }
}

TEST_F(OtherPlayersTest, PuttingOnAndTakingOffRebuildsTheEntryAndTheFigure) {
  // Each step starts from the entry of the fixture (the vest worn); groups 1..5 afterwards.
  const struct {
    const char* what;
    std::vector<std::pair<uint8_t, uint16_t>> steps;  // sub, item
    std::array<uint32_t, 5> groups;
  } cases[] = {
      {"hat on", {{2, kHat}}, {111444444, 444221221, 231444444, 444444444, 444444444}},
      {"sword on", {{2, kSword}}, {444444444, 444221221, 231444444, 341341444, 444444444}},
      {"boots on", {{2, kBoots}}, {444444444, 444221221, 231531531, 444444444, 444444444}},
      {"full costume on: part 2",
       {{2, kFullCostume}},
       {444444444, 444621621, 631444444, 444444444, 444444444}},
      {"full costume off: the vest's looks come back",
       {{2, kFullCostume}, {1, kFullCostume}},
       {444444444, 444221221, 231444444, 444444444, 444444444}},
      {"a head costume in slot 6 shows over a new hat",
       {{2, kHeadCostume}, {2, kHat}},
       {711444444, 444221221, 231444444, 444444444, 444444444}},
      {"a slot above 6 changes nothing",
       {{2, kBadSlot}},
       {444444444, 444221221, 231444444, 444444444, 444444444}},
  };
  for (const auto& c : cases) {
    List();
    // List renews the entry only, so the figure's look and slots are copied by hand; otherwise it
    // would carry over the items of the case before.
    figure_->LookPattern = Entry().LookPattern;
    for (int slot = 0; slot < kEquipSlots; ++slot) figure_->Equip[slot] = Entry().Equip[slot];
    // The steps run in order, because some cases depend on what is already worn.
    for (const auto& [sub, item] : c.steps) Change(sub, item);
    EXPECT_EQ(Groups(Entry().LookPattern), c.groups) << c.what;
    EXPECT_EQ(Groups(figure_->LookPattern), c.groups) << c.what << " (figure)";
  }
  // Slots and icons follow.
  Change(2, kHat);
  EXPECT_EQ(Entry().Equip[1].ItemId, kHat);
  // The icon follows the item in and out: 1 x 10 = 10 when worn, -1 when taken off.
  EXPECT_EQ(Entry().Equip[1].PicIndex, kHat * 10);
  EXPECT_EQ(figure_->Equip[1].ItemId, kHat);
  Change(1, kHat);
  EXPECT_EQ(Entry().Equip[1].ItemId, 0);
  EXPECT_EQ(Entry().Equip[1].PicIndex, -1);
  EXPECT_EQ(figure_->Equip[1].ItemId, 0);
}

TEST_F(OtherPlayersTest, ATransformedFigureTakesOnlyItsHandGroup) {
  // While transformed, the figure shows the NPC's body, so an item change may reach only group 4,
  // the hand group.
  figure_->TransformNpcId = kTransformNpc;
  figure_->KeptBodyType = 1;
  // A copy taken before the change, so the other four groups can be compared afterwards.
  const Pattern before = figure_->LookPattern;
  Change(2, kSword);
  EXPECT_EQ(Group(figure_->LookPattern, 4), 341341444u);
  for (int g : {1, 2, 3, 5}) EXPECT_EQ(Group(figure_->LookPattern, g), Group(before, g)) << g;
  // The entry is untouched by the transformation.
  EXPECT_EQ(Group(Entry().LookPattern, 4), 341341444u);
}

TEST_F(OtherPlayersTest, ThePlayersOwnIdAndUnknownIdsChangeNothing) {
  // Three messages must leave this look as it is: one for the player's own id (0x1F4 = 500), one
  // for an id not in the list, and one with a single byte of the item id.
  const Pattern entry = Entry().LookPattern;
  Dispatch("05 02 F4010000 0100");  // own id: the player has its own messages
  Dispatch("05 02 0100007F 0100");  // nobody's
  Dispatch("05 02 04030201 01");    // cut
  EXPECT_EQ(Entry().LookPattern, entry);
  EXPECT_EQ(Entry().Equip[1].ItemId, 0);
  // The own-id message does not reach the player's own equipment through this handler either.
  EXPECT_EQ(player_.Equip[1].ItemId, 0);
}

TEST_F(OtherPlayersTest, APlayerLeavingGoesFromTheListAndTheScene) {
  Dispatch("01 01 0100007F");  // nobody's: only the views are told
  ASSERT_NE(WHumManage->FindById(kOtherId), nullptr);
  // The unknown id has already been reported to the views, so the record is cleared before the
  // real departure.
  told_.clear();
  Dispatch("01 01 04030201");
  EXPECT_EQ(WHumManage->FindById(kOtherId), nullptr);
  // Index 0 stands for not found, which is why a successful AddWorldFigure below must return
  // something else.
  EXPECT_EQ(g_HumManage->IndexOfId(kOtherId), 0);
  // The order is fixed as whisper, friend, organ, team, and the whisper line still has the name,
  // so it is read before the entry goes.
  EXPECT_EQ(told_, (std::vector<std::string>{"whisper 16909060 Abc", "friend 16909060",
                                             "organ 16909060", "team 16909060"}));
  // Coming back makes it again.
  TJoinRecord record{};
  record.Id = kOtherId;
  record.Name = "Abc";
  EXPECT_TRUE(WHumManage->AddFromRecord(record));
  EXPECT_NE(g_HumManage->AddWorldFigure(kOtherId), 0);
  // A listed player elsewhere leaves without a team step.
  g_HumManage->RemoveFigure(kOtherId);
  told_.clear();
  Dispatch("01 01 04030201");
  EXPECT_EQ(told_, (std::vector<std::string>{"whisper 16909060 Abc", "friend 16909060",
                                             "organ 16909060"}));
}

TEST_F(OtherPlayersTest, StatusByteGoesToTheEntryOrInServerFlagModeToTheFriends) {
  Dispatch("05 08 04030201 07");
  EXPECT_EQ(Entry().StatusByte, 7);
  EXPECT_TRUE(told_.empty());
  // With the flag set, the status goes to the friend view instead of the entry, so the entry keeps
  // the 7 from before.
  ctrl_.ServerFlag = 1;
  Dispatch("05 08 04030201 09");
  EXPECT_EQ(Entry().StatusByte, 7);
  EXPECT_EQ(told_, std::vector<std::string>{"friend status 16909060 9"});
  // Back in the normal mode, an id that is not listed must be ignored without touching the entry
  // that is.
  ctrl_.ServerFlag = 0;
  Dispatch("05 08 0100007F 03");  // unknown: nothing
  EXPECT_EQ(Entry().StatusByte, 7);
}

}  // namespace

}  // namespace other_players_test
