// The charm magnet: the summoner's local refusals and request, the summoned player's
// question and answers, the server's events and results.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/WornEquip.h"
#include "datwriters/dat_writers.h"
#include "friends_fixture.h"
#include "guild/CY_Organ.h"
#include "items/DZ_ThingManage.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "world/AC_SceneData.h"

namespace friends_test {
namespace {

// The bag slot that holds the magnet. The expected and received packets below carry it as a
// literal byte 03, so a new value here means new packets there.
constexpr int kSlot = 3;
constexpr uint16_t kNoSummonScene = 10600;  // scene flag 4
// A point in the name list's first row, within the magnet window; rows are 26 pixels apart.
constexpr int32_t kRowX = 22 + 10, kFirstRowY = 118 + 5, kRowStep = 26;

// Builds a state in which a summons is allowed in either direction; a case then breaks one
// condition of it. The same player and the same Bob serve both sides: in one half the player
// summons Bob through the magnet window, in the other Bob's question arrives as a packet and is
// answered in the service window. The scene table and the stores are reached through globals,
// which g21 and g20 point at this fixture's own objects.
class MagnetTest : public FriendsScene {
 public:
  MagnetTest() {
    TSceneRecord refusing;
    refusing.Id = kNoSummonScene;
    refusing.Name = "no summons";
    refusing.Flags = 4;
    TSceneRecord houses;  // the table starts with the houses' scene
    houses.Id = 10000;
    houses.Name = "houses";
    EXPECT_TRUE(scenes.Load(datwriters::MakeSceneDat({houses, refusing})));
    Baseline();
  }
  // Everything in order for a summons both ways; nothing sent, no notice.
  void Baseline() {
    // Whatever a case changes has to be put back here, or it would decide the following cases too.
    // Both levels are 60, clear of the limit of 50, and the magnet is in the bag, the starting
    // point of a summons, as well as worn by both players, which the summoned side needs.
    stores.Bag[kSlot].ItemId = kCharmMagnetItem;
    stores.Bag[kSlot].Count = 1;
    magnet.BagSlot = kSlot;
    player.Level = 60;
    player.VehicleState = 0;
    player.SceneId = 0;
    player.InFight = 0;
    player.ItemStall = 0;
    player.Equip[kFirstWornSlot].ItemId = kCharmMagnetItem;
    // Also brings Bob back into the world list after the case that removes him.
    TWorldPlayer& bob = Listed(kBob, "Bob");
    bob.Level = 60;
    bob.Equip[kFirstWornSlot].ItemId = kCharmMagnetItem;
    service.SetVisible(false);
    service.OnHide = nullptr;
    // Cleared after the question is hidden, so that nothing the hiding sends or shows is counted
    // for the next case. With no notice lines left, a silent refusal reads as an empty text.
    sent.clear();
    notices.LineCount = 0;
  }
  void Use(const std::string& name) {
    // The name must be in the edit before the click, since the click is what checks it and sends
    // the request.
    magnet.NameEdit->SetText(name);
    magnet.UseClick();
  }
  TPlayerStores stores;
  TFSceneData scenes;
  // Declared after the objects they point at and therefore destroyed before them, as members go in
  // reverse order.
  ScopedGlobal<TFSceneData*> g21{FSceneData, &scenes};
  ScopedGlobal<TPlayerStores*> g20{PlayerStores, &stores};
};

TEST_F(MagnetTest, TheSummonersRequest) {
  // After 17 5A 01 comes the bag slot, 03, then Bob's id with the low byte first: C2 27 09 00 is
  // 0x000927C2, or 600002.
  Use("Bob");
  EXPECT_EQ(sent, std::vector<std::string>{"17 5A 01 03 C2 27 09 00"});
  EXPECT_EQ(magnet.TargetId, 0);
}

TEST_F(MagnetTest, TheSummonerIsRefusedLocally) {
  struct Case {
    const char* what;
    // Run on the fixture after Baseline, which would otherwise undo the change.
    std::function<void(MagnetTest&)> set;
    std::string name;
    std::string notice;  // empty: silent
  };
  // Scenes are refused in two ways. 10600 is refused by flag 4 of its record, while 13059 and
  // 63600 have no record in the loaded table, so their ids alone must be enough.
  const Case cases[] = {
      {"level 49", [](MagnetTest& t) { t.player.Level = 49; }, "Bob",
       "等級未滿50級，無法使用該功能"_b5},
      {"own name", [](MagnetTest&) {}, "Me", "不可對自己使用"_b5},
      {"empty", [](MagnetTest&) {}, "", "請輸入對象名字"_b5},
      {"nobody", [](MagnetTest&) {}, "Nobody", "目前線上找不到符合名字的玩家"_b5},
      {"not worn",
       [](MagnetTest& t) { t.worldList.FindById(kBob)->Equip[kFirstWornSlot].ItemId = 0; }, "Bob",
       "對方未裝備魅力吸鐵，無法使用該功能"_b5},
      {"target below 50", [](MagnetTest& t) { t.worldList.FindById(kBob)->Level = 20; }, "Bob",
       "對方等級未滿50級，無法使用該功能"_b5},
      {"vehicle", [](MagnetTest& t) { t.player.VehicleState = 2; }, "Bob",
       "搭乘交通工具中,取消操作"_b5},
      {"scene", [](MagnetTest& t) { t.player.SceneId = 13059; }, "Bob",
       "所在場景無法使用該功能"_b5},
      {"a scene flagged against summons", [](MagnetTest& t) { t.player.SceneId = kNoSummonScene; },
       "Bob", "所在場景無法使用該功能"_b5},
      {"a home scene", [](MagnetTest& t) { t.player.SceneId = 63600; }, "Bob",
       "所在場景無法使用該功能"_b5},
      {"the magnet left its slot", [](MagnetTest& t) { t.stores.Bag[kSlot].ItemId = 1; }, "Bob",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Baseline();
    c.set(*this);
    Use(c.name);
    // The exact text shows which check refused; an empty list of packets alone would also pass
    // when the wrong check stopped the request.
    EXPECT_EQ(LastNotice().Text, c.notice);
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(MagnetTest, TheSummonedPlayersAnswers) {
  struct Case {
    const char* what;
    std::function<void(MagnetTest&)> set;
    std::string answer;
  };
  // 17 5A 02 accepts and 17 5A 03 says the magnet is not worn. 17 5A 04 is followed by a reason
  // byte, such as 0F for the player's level and 10 for the summoner's, so the two levels must not
  // be mixed up.
  const Case cases[] = {
      {"accepted", [](MagnetTest&) {}, "17 5A 02"},
      {"the summoner left", [](MagnetTest& t) { t.worldList.Remove(kBob); }, "17 5A 04 11"},
      {"fighting", [](MagnetTest& t) { t.player.InFight = 1; }, "17 5A 04 07"},
      {"not worn", [](MagnetTest& t) { t.player.Equip[kFirstWornSlot].ItemId = 0; }, "17 5A 03"},
      {"level", [](MagnetTest& t) { t.player.Level = 10; }, "17 5A 04 0F"},
      {"summoner's level", [](MagnetTest& t) { t.worldList.FindById(kBob)->Level = 10; },
       "17 5A 04 10"},
      {"a stall", [](MagnetTest& t) { t.player.ItemStall = 1; }, "17 5A 04 0C"},
      {"a vehicle", [](MagnetTest& t) { t.player.VehicleState = 2; }, "17 5A 04 0D"},
      {"a restricted scene", [](MagnetTest& t) { t.player.SceneId = 10004; }, "17 5A 04 09"},
      {"a scene flagged against summons", [](MagnetTest& t) { t.player.SceneId = kNoSummonScene; },
       "17 5A 04 09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Baseline();
    // The question arrives while everything is in order and the condition changes afterwards. The
    // answer therefore has to come from checks made at the click on OK, not from the state at
    // arrival.
    Receive("17 50 01 C2 27 09 00");
    EXPECT_TRUE(service.Visible);
    c.set(*this);
    TextOut(service);
    h.ClickOn(*service.OkButton);
    EXPECT_EQ(sent, std::vector<std::string>{c.answer});
  }
}

TEST_F(MagnetTest, TenSilentSecondsRefuseWithEighteen) {
  Receive("17 50 01 C2 27 09 00");
  // A little past the limit, so that a frame surely falls after it; the reason byte 12 is
  // hexadecimal for 18.
  Frames(THL_MagnetForm::kQuestionMs + 300);
  EXPECT_EQ(sent, std::vector<std::string>{"17 5A 04 12"});
  EXPECT_FALSE(service.Visible);
}

TEST_F(MagnetTest, TheSummonsStartsAndEnds) {
  // Bob's id and then the bag slot: the slot named by the server is marked and locked until a
  // result arrives.
  Receive("17 50 02 C2 27 09 00 03");
  EXPECT_EQ(magnet.ActiveId, kBob);
  EXPECT_EQ(magnet.MarkedSlot, kSlot);
  EXPECT_TRUE(stores.BagLocks[kSlot].AnyBusy());
  Receive("17 50 03 14");
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"傳送成功"_b5, 2000}));
  EXPECT_FALSE(stores.BagLocks[kSlot].AnyBusy());
  EXPECT_EQ(magnet.MarkedSlot, 0);
  // The slot is already free here, so a result gives its notice even with no summons running. 63
  // is hexadecimal for 99.
  Receive("17 50 03 63");
  EXPECT_EQ(LastNotice().Text, "取消操作"_b5);
  // A question still up is put away without its handlers.
  Receive("17 50 01 C2 27 09 00");
  Receive("17 50 03 13");
  EXPECT_FALSE(service.Visible);
  // Waits out the question's whole time: a timer still running would send the refusal 17 5A 04 12
  // here.
  Frames(THL_MagnetForm::kQuestionMs + 300);
  EXPECT_TRUE(sent.empty());
  // Cut and unknown events change nothing.
  Receive("17 50 02 C2 27 09 00");
  // The event before this one stops short of the slot byte; this one has the full length of event
  // 02 but an unknown number.
  Receive("17 50 07 C2 27 09 00 03");
  EXPECT_EQ(magnet.ActiveId, 0);
}

TEST_F(MagnetTest, TheListsTakeAFriendWhoIsAMemberOnce) {
  window.Friends.Append({.Id = kAnn, .Name = "Ann"});
  window.Friends.Append({.Id = kBob, .Name = "Bob"});
  TCY_OrganManage organ;
  ScopedGlobal<TCY_OrganManage*> organGlobal{CY_OrganManage, &organ};
  // Members are counted from 1, so entries 1 to 3 are filled for a count of 3.
  organ.OrgMemberCount = 3;
  organ.OrgMemberList[1].PlayerId = kPlayerId;
  organ.OrgMemberList[1].Name = "Me";
  organ.OrgMemberList[2].PlayerId = kBob;
  organ.OrgMemberList[2].Name = "Bob";
  organ.OrgMemberList[3].PlayerId = kCat;
  organ.OrgMemberList[3].Name = "Cat";
  magnet.Show();
  magnet.RefreshList();
  EXPECT_EQ(magnet.Rows, (std::vector<std::string>{"Ann", "Bob", "Cat"}))
      << "a friend who is a member once, the player never";
  // Box 1 stands for the friends and box 2 for the members. From both on, the clicks give friends
  // only, both, members only, none, and at last friends only again.
  h.ClickOn(*magnet.SourceBoxes[2]);
  EXPECT_EQ(magnet.Rows, (std::vector<std::string>{"Ann", "Bob"}));
  h.ClickOn(*magnet.SourceBoxes[2]);
  h.ClickOn(*magnet.SourceBoxes[1]);
  h.ClickOn(*magnet.SourceBoxes[2]);
  EXPECT_TRUE(magnet.Rows.empty());
  h.ClickOn(*magnet.SourceBoxes[1]);
  notices.LineCount = 0;
  // Ann is on the list but not in the world list, so she is refused and the edit stays empty. Bob,
  // one row lower, was listed by Baseline.
  h.ClickAt(PointIn(magnet, kRowX, kFirstRowY));
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"該玩家目前不在線上"_b5, 1500}));
  EXPECT_EQ(magnet.NameEdit->Text, "");
  h.ClickAt(PointIn(magnet, kRowX, kFirstRowY + kRowStep));
  EXPECT_EQ(magnet.NameEdit->Text, "Bob");
}

TEST_F(MagnetTest, TheScrollBarReachesTheNamesPastTheNinth) {
  magnet.Show();
  // Filled directly, without friends or members; the frame that follows passes the count of 12 on
  // to the scroll bar.
  for (int k = 1; k <= 12; ++k) magnet.Rows.push_back("P" + std::to_string(k));
  Listed(800012, "P12");
  h.Frame();
  ASSERT_NE(magnet.ScrollBar, nullptr);
  EXPECT_EQ(magnet.ScrollBar->Total, 12);
  // Nine of the twelve names fit, so the last page starts at 12 - 9 = 3. The ninth line then shows
  // index 3 + 8 = 11, counted from 0, which is P12.
  magnet.ScrollBar->SetPosition(3);
  EXPECT_EQ(magnet.TopRow, 3);
  // The list's ninth shown line (rows 26 pixels apart from 118) is the twelfth name.
  h.ClickAt(PointIn(magnet, kRowX, kFirstRowY + kRowStep * 8));
  EXPECT_EQ(magnet.NameEdit->Text, "P12");
  magnet.ScrollBar->SetPosition(9);
  EXPECT_EQ(magnet.TopRow, 3) << "never past the last page";
}

TEST_F(MagnetTest, TheSourceBoxesShowTheirStateAfterAClick) {
  // Three state rows each, so the box shows its colour under the mouse too.
  h.AddSolidPicture("btn_Check_1", 16, 48, 0x00FF80);
  h.AddSolidPicture("btn_UnCheck_1", 16, 48, 0xFF0080);
  Friends(1);
  magnet.Show();
  TSe_FixedButton& friends = *magnet.SourceBoxes[1];
  h.ClickOn(friends);
  // Four pixels in from the corner lies within the box's 16 x 16 state picture, which has one
  // solid colour.
  const auto shown = [this](const TSe_FixedButton& box) {
    return h.Pixel(box.GetScreenPos().X + 4, box.GetScreenPos().Y + 4);
  };
  EXPECT_FALSE(magnet.SourceChecked[1]);
  EXPECT_EQ(shown(friends), UIHarness::PixelOf(0xFF0080));
  // The members' box is still on but there are no members, so the friends' box alone decides
  // whether F1 is listed.
  EXPECT_TRUE(magnet.Rows.empty());
  h.ClickOn(friends);
  EXPECT_TRUE(magnet.SourceChecked[1]);
  EXPECT_EQ(shown(friends), UIHarness::PixelOf(0x00FF80));
  EXPECT_EQ(magnet.Rows, std::vector<std::string>{"F1"});
  EXPECT_NE(shown(*magnet.SourceBoxes[2]), UIHarness::PixelOf(0xFF0080))
      << "the other box is left as it was";
}

}  // namespace
}  // namespace friends_test
