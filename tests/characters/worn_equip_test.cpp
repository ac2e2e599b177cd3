// Worn equipment of a figure: the pattern digits a piece writes, the equip notice, the worn
// items of another figure (5/0) and the look copies.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/WornEquip.h"
#include "common/equip_look_fakes.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"

namespace worn_equip_test {

namespace {

using Pattern = testing_support::LookPatternDigits;

// The ids stay small because LookOf writes item % 10 as the first digit of a triple: the vest (2)
// in group 2 on body 1 reads 221. 10 and 11 would give 0 and 1, the latter the same as the hat, so
// those two serve the notice tests and not the pattern tests.
enum : uint16_t {
  kHat = 1,          // slot 1
  kVest = 2,         // slot 2
  kSword = 3,        // slot 3
  kBoots = 5,        // slot 5
  kFullCostume = 6,  // slot 6, costume kind 2 on body 1
  kHeadCostume = 7,  // slot 6, costume kind 1
  kBadSlot = 9,      // slot 9
  kLongName = 10,    // slot 4, a name of 14 double-byte characters
  kBound = 11,       // slot 4, bound to figure 4242
};
// The two records are opposites: this one has a body kind and a zero byte 83, the next has no body
// kind and a byte 83 of 1. A test can so tell which of the two fields a rule depends on.
constexpr uint16_t kTransformNpc = 3000;  // body kind 3, record byte 83 = 0
constexpr uint16_t kTurningNpc = 3001;    // body kind 0, record byte 83 = 1

using testing_support::LookOf;

// Groups count from 1 and hold nine digits, so group 2 is read from indexes 9 to 17 of the
// pattern.
constexpr auto& Group = testing_support::PatternGroup;

// Puts fakes behind the global hooks that SetEquipSlot and the notice reach, and keeps the notices
// in notices_. A test that replaces a hook needs no clean-up of its own, since the ScopedGlobal
// members cover the hook tables.
class WornEquipTest : public ::testing::Test {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  WornEquipTest() {
    slots_ = {{kHat, 1},         {kVest, 2},    {kSword, 3},    {kBoots, 5}, {kFullCostume, 6},
              {kHeadCostume, 6}, {kBadSlot, 9}, {kLongName, 4}, {kBound, 4}};
    // This also installs a plain EquipItem, so it must run before the fuller one below, which adds
    // name, binding and skill. Both read slots_ by reference, and an item missing from the map
    // answers slot 0.
    testing_support::FakeItemSlotsAndLooks(slots_, 0);
    WornEquipNeighbours.EquipItem = [this](uint16_t id) {
      TEquipItemFacts f;
      const auto it = slots_.find(id);
      if (it == slots_.end()) return f;
      f.Known = true;
      f.Slot = it->second;
      f.Name = id == kLongName ? "長長長長長長長長長長長長長長"_b5 : "I" + std::to_string(id);
      // The same id as player_.Id, so the bound piece belongs to the player who wears it in the
      // tests.
      f.BoundFigure = id == kBound ? 4242 : 0;
      f.Skill = id == kSword ? 55 : 0;
      return f;
    };
    // Ten times the id, so a PicIndex names its item: 30 is the sword, 10 the hat.
    WorldItemFacts.IconIndex = [](uint16_t id) { return int32_t{id} * 10; };
    // The drawing looks that decide the costume kinds (body 1).
    FigureNeighbours.ItemOf = [](uint16_t id) {
      TFigureItem item;
      item.Known = true;
      if (id == kFullCostume) item.Looks = {2331, 2331, 2331, 2331};
      if (id == kHeadCostume) item.Looks = {2232, 2232, 2232, 2232};
      return item;
    };
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      notices_.push_back(text);
      noticeMs_ = ms;
    };
    TNpcRecord transform;
    transform.Id = kTransformNpc;
    transform.BodyKind = 3;
    TNpcRecord turning;
    turning.Id = kTurningNpc;
    turning.DirectionScheme = 1;
    npcs_.Load(datwriters::MakeNpcDat({transform, turning}));
    player_.Kind = kKindPlayer;
    player_.Id = 4242;
    player_.BodyType = 1;
  }

  static void Wear(THuman& figure, uint16_t item, const TEquipSnapshot* before = nullptr) {
    figure.SetEquipSlot(item, TEquipFields{}, before);
  }

  // Declared before the ScopedGlobal members and so destroyed after them, as the fakes hold a
  // reference to this map.
  std::map<uint16_t, uint8_t> slots_;
  std::vector<std::string> notices_;
  uint32_t noticeMs_ = 0;
  TFNpc npcs_;
  TPlayer player_;
  testing_support::ScopedGlobal<TFNpc*> npcGlobal_{FNpc, &npcs_};
  testing_support::ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  // Member initialisers run before the constructor body wherever they are declared, so these
  // guards are built while the globals still hold their earlier values and the fakes are assigned
  // afterwards.
  testing_support::ScopedGlobal<TWornEquipNeighbours> worn_{WornEquipNeighbours};
  testing_support::ScopedGlobal<TWorldItemFacts> facts_{WorldItemFacts};
  testing_support::ScopedGlobal<TFigureNeighbours> figures_{FigureNeighbours};
};

// The pattern starts as all 4s, so a triple that is still 444 was not written. The sword's 341
// reads as item 3, group 4, body 1.
TEST_F(WornEquipTest, EachSlotWritesItsPartOfThePattern) {
  // Part 1 owns the first triple of group 1, part 2 the last two of group 2 and the first of
  // group 3, part 3 the first two of group 4, part 5 the last two of group 3.
  const struct {
    uint16_t item;
    std::array<uint32_t, 5> groups;
  } cases[] = {
      {kHat, {111444444, 444444444, 444444444, 444444444, 444444444}},
      {kVest, {444444444, 444221221, 231444444, 444444444, 444444444}},
      {kSword, {444444444, 444444444, 444444444, 341341444, 444444444}},
      {kBoots, {444444444, 444444444, 444531531, 444444444, 444444444}},
  };
  for (const auto& c : cases) {
    // A fresh figure for each case keeps one item's digits out of the next item's expectation.
    TPlayer figure;
    figure.Kind = kKindPlayer;
    figure.BodyType = 1;
    figure.LookPattern.fill(4);
    Wear(figure, c.item);
    for (int g = 1; g <= 5; ++g)
      EXPECT_EQ(Group(figure.LookPattern, g), c.groups[static_cast<size_t>(g - 1)])
          << "item " << c.item << " group " << g;
  }
}

TEST_F(WornEquipTest, AFullCostumeWritesPartTwoAndItsRemovalRestoresTheBodySlot) {
  player_.LookPattern.fill(4);
  Wear(player_, kFullCostume);
  EXPECT_EQ(Group(player_.LookPattern, 2), 444621621u);
  EXPECT_EQ(Group(player_.LookPattern, 3), 631444444u);
  // Slot 2 empty: the costume's digits stay.
  player_.RestoreBodyCostumeLook();
  EXPECT_EQ(Group(player_.LookPattern, 2), 444621621u);
  // With the vest in slot 2 and the costume put on after it, part 2 shows 621 and 631. The restore
  // takes the digits from the piece in slot 2, giving 221 and 231 without the vest being worn
  // again.
  Wear(player_, kVest);
  Wear(player_, kFullCostume);
  player_.RestoreBodyCostumeLook();
  EXPECT_EQ(Group(player_.LookPattern, 2), 444221221u);
  EXPECT_EQ(Group(player_.LookPattern, 3), 231444444u);
}

// The order matters: the costume is already on when the hat arrives. The hat goes into slot 1 as
// usual, but the triple reads 711 (item 7) where the hat's own look would give 111.
TEST_F(WornEquipTest, ThePieceOfTheSlotTheCostumeCoversShowsTheCostumesLooks) {
  player_.LookPattern.fill(4);
  Wear(player_, kHeadCostume);  // costume kind 1: it covers slot 1
  Wear(player_, kHat);
  EXPECT_EQ(Group(player_.LookPattern, 1), 711444444u);
  EXPECT_EQ(player_.Equip[1].ItemId, kHat);
}

TEST_F(WornEquipTest, TransformedBodyTypeZeroAndBadSlots) {
  // Transformed with an NPC body kind: the kept pattern by the kept body type, and group 4
  // of the shown one from the NPC's body kind.
  player_.LookPattern.fill(4);
  player_.LookPattern2.fill(4);
  player_.TransformNpcId = kTransformNpc;
  // Three body types are in play so that the last digit tells which was used: 342 comes from the
  // kept type 2, 343 from the NPC's body kind 3, and a 341 would mean the player's own BodyType 1.
  player_.KeptBodyType = 2;
  Wear(player_, kSword);
  EXPECT_EQ(Group(player_.LookPattern2, 4), 342342444u);
  EXPECT_EQ(Group(player_.LookPattern, 4), 343343444u);
  // Without a body kind the shown pattern stays.
  player_.LookPattern.fill(4);
  player_.TransformNpcId = kTurningNpc;
  Wear(player_, kSword);
  EXPECT_EQ(Group(player_.LookPattern, 4), 444444444u);
  // Body type 0 writes no digits; slot 9 writes nothing at all.
  TPlayer npcLook;
  npcLook.Kind = kKindOtherPlayer;
  npcLook.BodyType = 0;
  npcLook.LookPattern.fill(4);
  Wear(npcLook, kSword);
  Wear(npcLook, kBadSlot);
  // The slot takes the item and its icon even though no look is written for body type 0.
  EXPECT_EQ(npcLook.Equip[3].ItemId, kSword);
  EXPECT_EQ(npcLook.Equip[3].PicIndex, 30);
  for (uint8_t d : npcLook.LookPattern) EXPECT_EQ(d, 4);
  for (const TEquip& e : npcLook.Equip) EXPECT_NE(e.ItemId, kBadSlot);
}

TEST_F(WornEquipTest, TheNoticeListsOnlyChangedValues) {
  // Taken before the stats change, because the notice compares the figure's present values with
  // this snapshot. MaxHP then rises by 30, while MaxSP 0 still equals the snapshot and gets no
  // line.
  const TEquipSnapshot before = TEquipSnapshot::Of(player_);
  player_.MaxHP = 30;
  player_.MaxSP = 0;
  TEquipSnapshot lower = before;
  // Against a snapshot of 12 the present 0 is a fall of 12, so the second notice has an Sp line as
  // well.
  lower.MaxSp = 12;
  player_.ShowEquipChangeText(kHat, kEquipNoticeOn, before);
  player_.ShowEquipChangeText(kHat, kEquipNoticeOff, lower);
  player_.ShowEquipChangeText(kBadSlot, kEquipNoticeOn, before);  // slot 9: no notice
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_EQ(notices_[0], "[ I1 ] 已裝備\r最大Hp 上升30"_b5);
  EXPECT_EQ(notices_[1], "[ I1 ] 已卸下\r最大Hp 上升30\r最大Sp 下降12"_b5);
  EXPECT_EQ(noticeMs_, 3000u);
}

// The snapshot is moved here and not the figure, which turns the signs round: 5 more attack before
// means a fall of 5 now, and 2 less dexterity before means a rise of 2.
TEST_F(WornEquipTest, TheOtherStatsPutTheSpaceBeforeTheAmount) {
  TEquipSnapshot before = TEquipSnapshot::Of(player_);
  before.Attack += 5;
  before.Dexterity -= 2;
  before.MagicDefense += 1;
  player_.ShowEquipChangeText(kHat, kEquipNoticeOn, before);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], "[ I1 ] 已裝備\r攻擊力下降 5\r靈巧上升 2\r魔法防禦力下降 1"_b5);
}

TEST_F(WornEquipTest, TheHeadLineIsCutOnCharacters) {
  // "[ " and 14 double-byte characters: cut to 16 bytes, then " ] " cut to 19.
  player_.ShowEquipChangeText(kLongName, kEquipNoticeOn, TEquipSnapshot::Of(player_));
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], "[ 長長長長長長長 ] 已裝備"_b5);
}

TEST_F(WornEquipTest, ABoundPieceIsPutOnSilentlyWhileTheWindowIsHidden) {
  const TEquipSnapshot before = TEquipSnapshot::Of(player_);
  Wear(player_, kBound, &before);
  EXPECT_TRUE(notices_.empty());
  // With the window shown the same bound piece does give a notice, and the hat adds the second.
  WornEquipNeighbours.EquipWindowShown = [] { return true; };
  Wear(player_, kBound, &before);
  Wear(player_, kHat, &before);
  EXPECT_EQ(notices_.size(), 2u);
}

TEST_F(WornEquipTest, SkillsOfWornSlotsAndTheirRemoval) {
  std::vector<uint16_t> cleared;
  WornEquipNeighbours.ClearSkillHotKeys = [&](uint16_t s) { cleared.push_back(s); };
  Wear(player_, kSword);
  EXPECT_EQ(player_.EquipSkills[3], 55);
  player_.RemoveSkill(3);
  // No skill is held for slot 9, so this call must not reach ClearSkillHotKeys: cleared keeps the
  // single 55 from slot 3.
  player_.RemoveSkill(9);
  EXPECT_EQ(player_.EquipSkills[3], 0);
  EXPECT_EQ(cleared, std::vector<uint16_t>{55});
}

// Adds a connection with the worn-item handler installed, so a test can feed message 5/0 as bytes
// and look at the figures afterwards.
class FigureEquipMessagesTest : public WornEquipTest {
 protected:
  FigureEquipMessagesTest() {
    CreateHumManage();
    memo_.SetEcho(false);
    connect_.SetContext(TMessageContext().SetCtrl(&ctrl_).SetMemo(&memo_));
    InstallFigureEquipMessages(connect_);
  }
  ~FigureEquipMessagesTest() override { FreeHumManage(); }
  // Builds the body after the major: sub byte 0, the id in four bytes and each item in two, low
  // byte first. Id 900 becomes 84 03 00 00. The extra bytes go on the end, so one of them leaves
  // half an item there.
  TDispatch Rev(int32_t id, std::vector<uint16_t> items, size_t extra = 0) {
    std::string m(1, '\0');
    for (int i = 0; i < 4; ++i) m += static_cast<char>((id >> (8 * i)) & 0xFF);
    for (uint16_t item : items) {
      m += static_cast<char>(item & 0xFF);
      m += static_cast<char>(item >> 8);
    }
    m += std::string(extra, '\x01');
    return connect_.RevMessage(5, m);
  }
  // The context holds pointers to ctrl_ and memo_, so both are declared before connect_ and
  // outlive it.
  TFCtrl ctrl_;
  TDebugMemo memo_;
  TFConnect connect_;
};

TEST_F(FigureEquipMessagesTest, AnotherFiguresWornItems) {
  g_Humans[2] = std::make_unique<TPlayers>(2);
  g_HumManage->TopIndex = 2;
  TPlayers& other = *g_Humans[2];
  other.Id = 900;
  other.BodyType = 1;
  other.LookPattern.fill(4);
  other.Equip[4].ItemId = 99;  // cleared by the message
  // The item's own slot decides where it goes, not its place in the list: the vest comes third and
  // lands in slot 2. The 0, the item of slot 9 and the odd last byte are passed over and the
  // message still counts as handled.
  EXPECT_EQ(Rev(900, {kHat, 0, kVest, kBadSlot}, 1), TDispatch::kHandled);
  EXPECT_EQ(other.Equip[1].ItemId, kHat);
  EXPECT_EQ(other.Equip[1].PicIndex, 10);
  EXPECT_EQ(other.Equip[2].ItemId, kVest);
  EXPECT_EQ(other.Equip[4].ItemId, 0);
  EXPECT_EQ(other.Equip[4].PicIndex, -1);
  EXPECT_EQ(Group(other.LookPattern, 1), 111444444u);
  EXPECT_EQ(Group(other.LookPattern, 2), 444221221u);
  // A full costume in slot 6 writes part 2.
  Rev(900, {kFullCostume});
  // The list replaces what was worn: the hat is not in this second message, so slot 1 is empty
  // again.
  EXPECT_EQ(other.Equip[1].ItemId, 0);
  EXPECT_EQ(Group(other.LookPattern, 2), 444621621u);
  // Nobody of that id: nothing; a cut id: short.
  EXPECT_EQ(Rev(901, {kHat}), TDispatch::kHandled);
  // The length is given because the text starts with a zero byte, which would otherwise end it. It
  // holds the sub byte and two of the four id bytes.
  EXPECT_EQ(connect_.RevMessage(5, std::string("\0\x84\x03", 3)), TDispatch::kShort);
}

// The same message is sent in three states, and the kept bytes come back in the last, where the
// NPC's byte 83 is 0. Six bytes are kept, so the seventh look byte stays at the 0 it was filled
// with.
TEST_F(FigureEquipMessagesTest, TheTransformedLocalPlayerGetsItsOwnLookBytesBack) {
  player_.Id = 77;
  player_.LookBytes.fill(0);
  player_.KeptLookBytes = {1, 2, 3, 4, 5, 6};
  Rev(77, {kHat});
  EXPECT_EQ(player_.LookBytes[0], 0);    // not transformed
  player_.TransformNpcId = kTurningNpc;  // byte 83 not 0
  Rev(77, {kHat});
  EXPECT_EQ(player_.LookBytes[0], 0);
  player_.TransformNpcId = kTransformNpc;
  Rev(77, {kHat});
  EXPECT_EQ(
      (std::array<uint8_t, 7>{player_.LookBytes[0], player_.LookBytes[1], player_.LookBytes[2],
                              player_.LookBytes[3], player_.LookBytes[4], player_.LookBytes[5],
                              player_.LookBytes[6]}),
      (std::array<uint8_t, 7>{1, 2, 3, 4, 5, 6, 0}));
  EXPECT_EQ(player_.Equip[1].ItemId, 0);  // the player's slots are not the message's
}

TEST_F(WornEquipTest, AssignCopiesTheTransformAndTheMountAssignBasicTheAction) {
  THuman source(-2);
  source.TransformNpcId = kTransformNpc;
  source.KeptBodyType = 3;
  source.KeptFace = 12;
  source.KeptLookBytes = {9, 8, 7, 6, 5, 4};
  source.Horse = std::make_unique<THorse>();
  source.Horse->NpcId = 5;
  source.ActionRunning = 1;
  source.ActionCode = 40;
  THuman copy(-2);
  copy.Assign(source);
  EXPECT_EQ(copy.TransformNpcId, kTransformNpc);
  EXPECT_EQ(copy.KeptBodyType, 3);
  EXPECT_EQ(copy.KeptFace, 12);
  EXPECT_EQ(copy.KeptLookBytes, source.KeptLookBytes);
  // Horse is a unique_ptr, so the copy has a mount object of its own with the same NpcId and does
  // not share the source's.
  ASSERT_NE(copy.Horse, nullptr);
  EXPECT_EQ(copy.Horse->NpcId, 5);
  THuman basic(-2);
  basic.AssignBasic(source);
  // AssignBasic leaves the transform at its default 0 although the source is transformed.
  EXPECT_EQ(basic.TransformNpcId, 0);
  EXPECT_EQ(basic.ActionRunning, 1);
  EXPECT_EQ(basic.ActionCode, 40);
}

TEST_F(WornEquipTest, CopyLookFromPlayerTakesTheWornSlots) {
  player_.Name = "Hero";
  // Filled with 7 and then given the hat's digits, group 1 reads 111777777, so the comparison
  // below covers both written and untouched digits.
  player_.LookPattern.fill(7);
  Wear(player_, kHat);
  THuman preview(-2);
  // No figure is passed in: the source is the local player, which playerGlobal_ has pointed at
  // player_.
  preview.CopyLookFromPlayer();
  EXPECT_EQ(preview.Name, "Hero");
  EXPECT_EQ(preview.Equip[1].ItemId, kHat);
  EXPECT_EQ(preview.Equip[1].PicIndex, 10);
  EXPECT_EQ(preview.LookPattern, player_.LookPattern);
}

}  // namespace

}  // namespace worn_equip_test
