// Tents: the server's major-65 tent messages, the slots, the looks by style and archive
// level, the labels, and the requests to enter a tent and to pack the own one away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "housing/CampManage.h"
#include "housing/CoveringsInstall.h"
#include "housing/housing_fixture.h"
#include "hud/Se_SystemForm.h"
#include "items/AC_Item.h"
#include "quests/BK_EventManage.h"
#include "support/big5_literal.h"
#include "world/TentStyles.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Feeds tent messages through the connection and checks the camp manager's slot list, the player's
// own-tent fields and the notices that come out of them. Requests go the other way: a call on the
// manager ends in bytes in `sent`, or in a notice when it is refused. The look, view and label
// functions are checked straight on a camp or on plain numbers. The camp manager is reached
// through Re_CampManage() and outlives a test, so the fixture empties it before and after. The
// player's scene decides how a message about his own tent is taken, so tests that change it depend
// on the order of their steps.
constexpr int32_t kTentNeighbour = 600001;
constexpr uint16_t kTentTown = 10001;

// The 16 bytes of one tent record.
std::string TentRecord(int32_t owner, int32_t x, int32_t y, uint8_t a = 0, uint8_t b = 0) {
  return Long(owner) + Word(kTentItem) + Long(x) + Long(y) + std::string(1, static_cast<char>(a)) +
         std::string(1, static_cast<char>(b));
}

// Gives the tent item the figure 9001 and the player a name, which the label of his own tent is
// made from. OwnTentScene and OwnTentItem are zeroed beside Clear() on both sides of a test, so
// that no test starts with a tent reported by the one before.
class TentsTest : public HomeTest {
 protected:
  TentsTest() {
    TItemRecord tent = PlainItem(kTentItem, 31);
    tent.Name = "帳篷"_b5;
    tent.FigureWords[0] = 9001;
    items.Load(FurnitureTable({tent}));
    player.SceneId = kTentTown;
    player.Name = "阿明"_b5;
    InstallCoveringMessages(connect);
    Re_CampManage().Clear();
    Re_CampManage().OwnTentScene = Re_CampManage().OwnTentItem = 0;
  }
  ~TentsTest() override {
    Re_CampManage().Clear();
    Re_CampManage().OwnTentScene = Re_CampManage().OwnTentItem = 0;
  }

  void Tents(const std::string& fields) { connect.RevMessage(65, fields); }
  // Puts a tent straight into the list without a message. The last argument 0 takes the first free
  // slot. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value; if no slot was free, the dereference after it would still run on slot 0.
  TRe_Camp& Placed(int32_t owner, int32_t x, int32_t y) {
    const uint16_t slot = Re_CampManage().AddTent(owner, kTentItem, x, y, 0, 0, 0);
    EXPECT_NE(slot, 0);
    return *Re_CampManage().Camp(slot);
  }
  // Puts the neighbour into the world list at index 1, which is where the label code finds the
  // name and doorplate of another's tent. A second call uses the same index, so a test can go from
  // an unnamed neighbour to a named one.
  TWorldPlayer& Neighbour(const std::string& name, const std::string& doorplate = {}) {
    auto entry = std::make_unique<TWorldPlayer>();
    entry->Id = kTentNeighbour;
    TWorldPlayer& p = *humans.Place(1, std::move(entry));
    p.Name = name;
    p.DoorplateText = doorplate;
    return p;
  }
};

TEST_F(TentsTest, AListCountsItsRecordsByTheSubByte) {
  // 33 bytes after the major: the sub byte and two records.
  Tents(Sub(3, TentRecord(kTentNeighbour, 300, 200) + TentRecord(kOwner, 500, 400)));
  EXPECT_EQ(Re_CampManage().Count, 2);
  EXPECT_EQ(Re_CampManage().Camp(1)->OwnerId, kTentNeighbour);
  EXPECT_EQ(Re_CampManage().Camp(2)->ObjectNo, 5005);
  // The scene stored is the player's current one, 10001 here, since the second record's owner is
  // the player himself.
  EXPECT_EQ(Re_CampManage().OwnTentScene, kTentTown) << "the own tent was reported";
  EXPECT_EQ(Re_CampManage().OwnTentItem, kTentItem);

  // A cut record at the end is no record.
  Tents(Sub(3, TentRecord(kTentNeighbour + 1, 1, 1) +
                   TentRecord(kTentNeighbour + 2, 1, 1).substr(0, 15)));
  // The message is 1 + 16 + 15 = 32 bytes. Divided by 16 with the sub byte counted in, it would
  // pass for two records; without that byte, 31 bytes hold one whole record, so the count goes
  // from 2 to 3.
  EXPECT_EQ(Re_CampManage().Count, 3);
}

// Slots run from 1 to 300 and 0 stands for none, both as a result and as a request for the first
// free slot. The steps build on each other: the list is filled, slot 7 is emptied, and the later
// calls rely on it being the single gap.
TEST_F(TentsTest, SlotsRunOutAtThreeHundred) {
  for (int i = 1; i <= TRe_CampManage::kSlots; ++i)
    ASSERT_EQ(Re_CampManage().AddTent(i, kTentItem, 10, 10, 0, 0, 0), i);
  EXPECT_EQ(Re_CampManage().AddTent(999, kTentItem, 10, 10, 0, 0, 0), 0);
  EXPECT_EQ(Re_CampManage().FindFreeSlot(0), 0);
  // The result is the number of tents left, 300 - 1. A second removal of the same slot gives 0 and
  // must not lower the count again.
  EXPECT_EQ(Re_CampManage().RemoveTent(7), 299);
  EXPECT_EQ(Re_CampManage().RemoveTent(7), 0) << "an empty slot changes nothing";
  EXPECT_EQ(Re_CampManage().Count, 299);
  // A slot asked for by number has to lie within 1 to 300 and be empty. 301 is past the end and 8
  // is still held, so both give 0 although slot 7 is free.
  EXPECT_EQ(Re_CampManage().AddTent(999, kTentItem, 10, 10, 0, 0, 301), 0);
  EXPECT_EQ(Re_CampManage().AddTent(999, kTentItem, 10, 10, 0, 0, 8), 0) << "taken";
  // With 0 the gap at 7 is found and used again.
  EXPECT_EQ(Re_CampManage().AddTent(999, kTentItem, 10, 10, 0, 0, 0), 7);
  EXPECT_EQ(Re_CampManage().FindByOwner(999), 7);
  Re_CampManage().Clear();
  EXPECT_EQ(Re_CampManage().Count, 0);
  EXPECT_EQ(Re_CampManage().Camp(1), nullptr);
}

TEST_F(TentsTest, WhatIsDrawnOnTheScreen) {
  struct Row {
    int32_t mapX, mapY, screenX, screenY;
    bool drawn;
  };
  // The first rows show that a tent at map position (0, 0) or at screen position (0, 0) is not
  // drawn, even if the other pair is good. The rest probe the edges: x = -90 is still drawn and
  // -150 is not, x = 900 is the last column drawn, and y = 701 is too low.
  const std::vector<Row> rows = {
      {0, 0, 0, 0, false},         {0, 0, 40, 40, false},      {300, 300, 0, 0, false},
      {300, 300, -150, 50, false}, {300, 300, -90, 50, true},  {300, 300, 900, 50, true},
      {300, 300, 901, 50, false},  {300, 300, 50, 701, false},
  };
  TRe_Camp tent(5004);
  for (const Row& r : rows) {
    tent.PosX = r.mapX;
    tent.PosY = r.mapY;
    tent.ScreenX = r.screenX;
    tent.ScreenY = r.screenY;
    // The owner is the player, whose name the fixture sets, so a missing label can come from the
    // position alone and has to agree with TentOnScreen.
    tent.OwnerId = kOwner;
    EXPECT_EQ(TentOnScreen(tent), r.drawn) << r.screenX << "," << r.screenY;
    EXPECT_EQ(TentLabel(tent).has_value(), r.drawn) << r.screenX << "," << r.screenY;
  }
}

// Needs no fixture, as the results follow from the arguments and the style tables. A number with
// no picture in its family gives 0, as 12 in family 1 or 21 in family 3.
TEST(TentLooks, StylesArchiveLevelsAndViews) {
  EXPECT_EQ(StylePicture(12, 1), 0);
  EXPECT_EQ(StylePicture(19, 2), 9103);
  EXPECT_EQ(StylePicture(20, 3), 9096);
  EXPECT_EQ(StylePicture(21, 3), 0);
  EXPECT_EQ(TentLookNumber(0, 20), 9096) << "the single look of family 3";
  EXPECT_EQ(TentLookNumber(3, 25), 0);
  EXPECT_EQ(TentLookNumber(3, 40), 0);
  EXPECT_EQ(TentLookNumber(3, 0), TentStylesBasic[3]);

  struct Row {
    int32_t look;
    bool owner;
    uint8_t level;
    TTentLook expected;
  };
  // Look 0 falls back to the item's own figure, the 9001 passed last, for the owner, and to 9000
  // or 9010 for others, by level. A look that is set shows itself to its owner and the next number
  // to others: 9018 gives 9019, 9103 gives 9104. The archive does not simply rise with the level:
  // 9096 lies in 009_c01 at level 2 but in 009 at levels 3 and 6.
  const std::vector<Row> rows = {
      {0, true, 5, {9001, "009"}},        {9001, true, 0, {9001, "009"}},
      {0, false, 0, {9000, "009_1"}},     {0, false, 3, {9010, "009"}},
      {9018, false, 5, {9019, "009"}},    {9018, false, 0, {9019, "009_a01"}},
      {9096, true, 2, {9096, "009_c01"}}, {9103, true, 4, {9103, "009_c01"}},
      {9103, true, 2, {9103, "009_a01"}}, {9103, false, 5, {9104, "009_c01"}},
      {9096, true, 3, {9096, "009"}},     {9096, true, 6, {9096, "009"}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(TentLook(r.look, r.owner, r.level, 9001), r.expected)
        << r.look << " " << r.owner << " " << int{r.level};
}

TEST_F(TentsTest, LabelsCarryTheNameAndTheDoorplate) {
  player.DoorplateText = "小屋"_b5;
  TRe_Camp& own = Placed(kOwner, 300, 300);
  own.ScreenX = 300;
  own.ScreenY = 200;
  own.NameLift = 60;
  std::optional<TTentLabel> label = TentLabel(own);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Line1, "阿明的家"_b5);
  // The label is centred on the tent: four Big5 characters are 8 bytes at 4 pixels a byte either
  // side, so 32 to the left of 300. The height is ScreenY less NameLift, 200 - 60. The doorplate
  // follows the same rule with 4 bytes, so 16 to the left, and stands 16 pixels higher.
  EXPECT_EQ(label->X1, 300 - 4 * 8);
  EXPECT_EQ(label->Y1, 140) << "the own tent's label is never dropped";
  EXPECT_EQ(label->Line2, "小屋"_b5);
  EXPECT_EQ(label->X2, 300 - 16);
  EXPECT_EQ(label->Y2, 124);

  TRe_Camp& other = Placed(kTentNeighbour, 300, 300);
  other.ScreenX = 300;
  other.ScreenY = 200;
  other.NameLift = 60;
  EXPECT_FALSE(TentLabel(other)) << "an owner missing from the world list has no label";
  Neighbour("");
  EXPECT_FALSE(TentLabel(other)) << "nor one without a name";
  Neighbour("小華"_b5);
  label = TentLabel(other);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Y1, 140 + 77) << "the option off drops another's label";
  EXPECT_TRUE(label->Line2.empty());
  EXPECT_FALSE(TentOwnerView(other));
  EXPECT_TRUE(TentOwnerView(own));
}

// Box 10 of the options window switches two things that part ways in a siege scene: the owner's
// view of another's tent, which the scene overrules, and the label's height, which still follows
// the box. NameLift is left unset here, so the heights are 200 and 200 + 77.
TEST_F(TentsTest, ASiegeSceneShowsTheVisitorsViewWithTheLabelNotDropped) {
  TTH_HuminfoForm& options = h.AddWindow<TTH_HuminfoForm>();
  ScopedGlobal<TTH_HuminfoForm*> shown{TH_HuminfoForm, &options};
  Neighbour("小華"_b5);
  TRe_Camp& other = Placed(kTentNeighbour, 300, 300);
  other.ScreenX = 300;
  other.ScreenY = 200;
  options.Boxes[10] = 1;
  EXPECT_TRUE(TentOwnerView(other));
  player.SceneId = 10065;  // a siege scene
  EXPECT_FALSE(TentOwnerView(other));
  EXPECT_EQ(TentLabel(other)->Y1, 200) << "no 77-pixel drop with the option on";
  options.Boxes[10] = 0;
  EXPECT_EQ(TentLabel(other)->Y1, 277);
}

TEST_F(TentsTest, StyleChangeAndItsNotice) {
  Tents(Sub(1, TentRecord(kTentNeighbour, 300, 200, 2, 0)));
  Tents(Sub(14, Long(kTentNeighbour) + "\x03\x05"));
  EXPECT_EQ(Re_CampManage().Camp(1)->StyleA, 3);
  EXPECT_EQ(Re_CampManage().Camp(1)->StyleB, 5);
  EXPECT_TRUE(Notices().empty()) << "another's tent changes silently";
  // The player's own tent stands elsewhere: the notice all the same.
  Tents(Sub(14, Long(kOwner) + std::string("\x01\x00", 2)));
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"帳篷樣式更改成功"_b5, 1500}));
  // One style byte is missing. StyleA has to stay 3 rather than become 7, so the length must be
  // checked before the first byte is stored.
  Tents(Sub(14, Long(kTentNeighbour) + "\x07"));
  EXPECT_EQ(Re_CampManage().Camp(1)->StyleA, 3) << "a cut message changes nothing";
}

// Only the loss of the player's own tent gives a notice and clears the own-tent fields; the
// neighbour's leaves the list silently.
TEST_F(TentsTest, TakenDownTents) {
  Tents(Sub(3, TentRecord(kTentNeighbour, 300, 200) + TentRecord(kOwner, 500, 400)));
  Tents(Sub(4, Long(kTentNeighbour)));
  EXPECT_EQ(Re_CampManage().Count, 1);
  EXPECT_TRUE(Notices().empty());
  Tents(Sub(4, Long(kOwner)));
  EXPECT_EQ(Re_CampManage().Count, 0);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"帳篷順利收回"_b5, 1500}));
  EXPECT_EQ(Re_CampManage().OwnTentScene, 0);
  EXPECT_EQ(Re_CampManage().OwnTentItem, 0);
}

TEST_F(TentsTest, TheOwnTentTakenDownInAnotherSceneLeavesTheListAlone) {
  Tents(Sub(1, TentRecord(kOwner, 500, 400)));
  Tents(Sub(1, TentRecord(kTentNeighbour, 300, 200)));
  // The list is still that of the first scene, but OwnTentScene now differs from the player's
  // scene. The message therefore clears the own-tent fields and shows the notice without looking
  // for a slot to empty.
  player.SceneId = kTentTown + 1;
  Tents(Sub(4, Long(kOwner)));
  EXPECT_EQ(Re_CampManage().Count, 2) << "the list is not touched";
  EXPECT_EQ(LastNotice().Text, "帳篷順利收回"_b5);
  EXPECT_EQ(Re_CampManage().OwnTentItem, 0);

  // Reported in this scene but missing from the list: ignored, the fields stay.
  Re_CampManage().Clear();
  // Here the two scenes agree, so the tent is looked up in the list. It is not there, and the
  // message is dropped before the fields are cleared.
  Re_CampManage().OwnTentScene = player.SceneId;
  Re_CampManage().OwnTentItem = kTentItem;
  Tents(Sub(4, Long(kOwner)));
  EXPECT_EQ(Re_CampManage().OwnTentItem, kTentItem);
}

TEST_F(TentsTest, NoticesOfTheServer) {
  const std::vector<std::pair<uint8_t, testing_support::TNoticeShown>> rows = {
      {2, {"本場景帳篷數已達上限，不能再新增帳篷!!!"_b5, 2000}},
      {5, {"屋主已經收起帳篷"_b5, 2000}},
      {6, {"本伺服器帳篷數已達上限，不能再新增帳篷!!!"_b5, 2000}},
      {8, {"此帳棚, 目前禁止進入"_b5, 1500}},
  };
  for (const auto& [sub, notice] : rows) {
    Tents(Sub(sub));
    EXPECT_EQ(LastNotice(), notice) << int{sub};
  }
}

TEST_F(TentsTest, EnterAndPackRequests) {
  Re_CampManage().RequestEnter(kTentNeighbour);
  ASSERT_EQ(sent.size(), 1u);
  // 0x41 is major 65 and 01 the sub, then the owner's id in little-endian order: 600001 is
  // 0x000927C1.
  EXPECT_EQ(sent.back(), HexBytes("41 01 C1 27 09 00"));
  // The pack request takes its bag slot from this field when the message is built, so it must be
  // set before SedMessage.
  Re_CampManage().PackBagSlot = 12;
  connect.SedMessage(65, 2, 0);
  EXPECT_EQ(sent.back(), HexBytes("41 02 0C"));

  sent.clear();
  player.Fishing = 1;
  Re_CampManage().RequestEnter(kTentNeighbour);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"正在釣魚中，取消動作"_b5, 2000}));
  // Cleared first, so that the next refusal can come from the gathering alone.
  player.Fishing = 0;
  player.AutoGather = 1;
  Re_CampManage().RequestEnter(kTentNeighbour);
  EXPECT_EQ(LastNotice().Text, "自動採集中，取消動作"_b5);
  EXPECT_TRUE(sent.empty());
}

// A tent clicked holds the event manager busy while the answer is awaited; the refusal lets go
// of it, and a request that was never sent holds nothing.
TEST_F(TentsTest, AClickedTentHoldsTheEventsUntilTheAnswer) {
  TEventManage events;
  ScopedGlobal<TEventManage*> scopedEvents{EventManage, &events};
  Re_CampManage().EnterByClick(kTentNeighbour);
  EXPECT_EQ(sent.back(), HexBytes("41 01 C1 27 09 00"));
  EXPECT_EQ(events.EventBusy, 1);
  Tents(Sub(8));
  EXPECT_EQ(events.EventBusy, 0);

  sent.clear();
  // The request is refused inside EnterByClick. Had the events been marked busy all the same, no
  // answer would ever come to release them.
  player.Fishing = 1;
  Re_CampManage().EnterByClick(kTentNeighbour);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(events.EventBusy, 0);
}

}  // namespace
}  // namespace housing_testing
