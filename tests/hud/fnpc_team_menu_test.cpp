// The follower-pet team menu: the event's offer of the selected map NPC, the question it
// asks and what its two buttons do.
#include "hud/CY_FNpcTeamMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace fnpc_team_menu_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::ToHex;
using testing_support::UIHarness;

// Offers a selected map NPC as a follower through the menu and checks the question, the buttons
// and the request they lead to. OfferNpcPartner works on globals: the player with the pets, the
// scene with its selection, the NPC table and the menu. The fixture points these at its own
// objects and puts them back afterwards. Join looks at the pets and the battle sign-up again at
// the moment of the click, so several tests change one of them between the offer and the button.
constexpr int32_t kNpcId = 7001;
constexpr int32_t kMapNpcNumber = 1503;  // map NPC index 3

// One NPC stands in the table and is selected, and the player has no pets and is free, so an offer
// succeeds unless a test changes something.
class FNpcTeamMenuTest : public testing::Test {
 protected:
  FNpcTeamMenuTest() {
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
    // The builder adds no body and returns true, so a request goes out as its two leading bytes,
    // "0F 01".
    connect.RegisterBuilder(15, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
    player.Id = 500001;
    auto npc = std::make_unique<TMapNpc>(kMapNpcNumber);
    npc->Id = kNpcId;
    npc->Name = "Ann";
    g_MapNpcs[3] = std::move(npc);
    // Index 3 has to lie within the count for the NPC to be found.
    g_MapNpcs.Count = 3;
    scene.SetSelectedObject(kMapNpcNumber);
    // Notes how the check was called and answers with the fixture's free flag, which a test can
    // switch while the menu is open.
    FNpcTeamMenuNeighbours.CheckNotSignedUp = [this](bool showMessages) {
      checks.push_back(showMessages);
      return free;
    };
  }
  // The NPC table is a global without a scoped guard, so it is emptied by hand.
  ~FNpcTeamMenuTest() override {
    g_MapNpcs[3].reset();
    g_MapNpcs.Count = 0;
    FNpcTeamMenuNeighbours = {};
  }
  void PetsOut(int count, int32_t firstNpc = 3001) {
    // The pets get consecutive numbers because one that is already out cannot be offered again; a
    // result of 0 means that the pet was not taken.
    for (int n = 0; n < count; ++n) ASSERT_NE(player.PetJoins(firstNpc + n), 0);
  }
  static bool AddPictures(UIHarness& harness) {
    harness.AddSolidPicture("form_module", 180, 110, 0x303030);
    harness.AddSolidPicture("editorBG", 50, 20, 0x202020);
    harness.AddSolidPicture("btn_module_1", 50, 20, 0x808080);
    return true;
  }

  UIHarness h;
  // Its initializer runs between those of the harness and the menu, which gets the pictures
  // registered before the window is created. The value itself has no use.
  bool pictures = AddPictures(h);
  TCY_FNpcTeamMenu& menu = h.AddWindow<TCY_FNpcTeamMenu>();
  TPlayer player;
  THumManage scene;
  TFConnect connect;
  std::vector<std::string> sent;
  std::vector<bool> checks;
  bool free = true;
  // These guards stand after the objects they point to, so they are destroyed first and no global
  // is left with a dead object.
  ScopedGlobal<TCY_FNpcTeamMenu*> g1{CY_FNpcTeamMenu, &menu};
  ScopedGlobal<TPlayer*> g2{g_Player, &player};
  ScopedGlobal<THumManage*> g3{g_HumManage, &scene};
  ScopedGlobal<TFConnect*> g4{FConnect, &connect};
  ScopedGlobal<bool> g5{SessionOpen, true};
};

TEST_F(FNpcTeamMenuTest, TheLoaderMakesItHiddenAndCentred) {
  // Empties the global so that the maker's own window can fill it, and restores the fixture's menu
  // at the end.
  ScopedGlobal<TCY_FNpcTeamMenu*> keep{CY_FNpcTeamMenu, nullptr};
  InstallFNpcTeamMenu();
  const TLoaderMaker* maker = FindLoaderMaker("TCY_FNpcTeamMenu");
  ASSERT_NE(maker, nullptr);
  TSe_Owned<> made = maker->Make(TLoaderSlot{});
  ASSERT_NE(CY_FNpcTeamMenu, nullptr);
  EXPECT_EQ(made.get(), CY_FNpcTeamMenu);
  const TCY_FNpcTeamMenu& m = *CY_FNpcTeamMenu;
  EXPECT_FALSE(m.Visible);
  EXPECT_EQ(m.MenuOpen, 0);
  EXPECT_EQ(m.Left, (800 - 180) / 2);
  EXPECT_EQ(m.Top, (600 - 110) / 2);
  EXPECT_EQ(m.JoinButton->Caption, std::string("加入"_b5));
  EXPECT_EQ(m.NoButton->Caption, std::string("否"_b5));
  for (const TSe_Button* b : {m.JoinButton, m.NoButton}) {
    EXPECT_EQ(b->Top, 70);
    EXPECT_EQ(b->Width, 50);
    EXPECT_EQ(b->Height, 20);
  }
  EXPECT_EQ(m.JoinButton->Left, 10);
  EXPECT_EQ(m.NoButton->Left, 120);
  // The window goes first, then the maker's Free, after which the global is null.
  made.reset();
  maker->Free();
  EXPECT_EQ(CY_FNpcTeamMenu, nullptr);
  ClearLoaderMakers();
}

TEST_F(FNpcTeamMenuTest, TheEventsOfferOpensTheMenuOnTheSelectedNpc) {
  // Three pets leave room for one more; with four there is no offer.
  PetsOut(3);
  OfferNpcPartner();
  EXPECT_TRUE(menu.Visible);
  EXPECT_EQ(menu.MenuOpen, 1);
  // The table index is kept, not the object number 1503 or the NPC's id.
  EXPECT_EQ(menu.AskedIndex, 3);
  EXPECT_EQ(menu.QuestionEditor->Text, std::string("是否讓Ann加入?"_b5));
  // The offer only asks; the request waits for the Join button.
  EXPECT_TRUE(sent.empty());
}

TEST_F(FNpcTeamMenuTest, NoOfferWithoutANpcOrWithoutRoom) {
  struct Case {
    const char* what;
    int pets;
    bool sameNpcOut;
    int32_t selected;  // object number; -1 none
  } cases[] = {
      {"four pets", 4, false, kMapNpcNumber},
      {"that NPC already follows", 1, true, kMapNpcNumber},
      {"nothing selected", 0, false, -1},
      {"a player selected", 0, false, 12},
      {"a map NPC that is not there", 0, false, 1540},
  };
  for (const Case& c : cases) {
    // A new player for each case, so that pets of the case before do not count.
    TPlayer fresh;
    ScopedGlobal<TPlayer*> g{g_Player, &fresh};
    for (int n = 0; n < c.pets; ++n) ASSERT_NE(fresh.PetJoins(3001 + n), 0) << c.what;
    // The pet joins under the NPC's id, so the check for a follower already out goes by the id.
    if (c.sameNpcOut) ASSERT_NE(fresh.PetJoins(kNpcId), 0) << c.what;
    scene.SetSelectedObject(c.selected);
    OfferNpcPartner();
    EXPECT_FALSE(menu.Visible) << c.what;
    EXPECT_EQ(menu.MenuOpen, 0) << c.what;
    EXPECT_EQ(menu.AskedIndex, 0) << c.what;
  }
}

TEST_F(FNpcTeamMenuTest, TheQuestionIsCutOnCharacterBoundaries) {
  struct Case {
    std::string name;
    std::string question;
  } cases[] = {
      {"Ann", "是否讓Ann加入?"_b5},
      // Eight two-byte characters fill the name's 16 bytes: nothing is cut.
      {"一二三四五六七八"_b5, "是否讓一二三四五六七八加入?"_b5},
      // Opening and name stop at 23 bytes; the ninth character would end at byte 24.
      {"一二三四五六七八九十"_b5, "是否讓一二三四五六七八加入?"_b5},
      // One byte in front moves the boundary: eight characters end exactly at 23.
      {std::string("A") + "一二三四五六七八九"_b5,
       std::string("是否讓A"_b5) + "一二三四五六七八加入?"_b5},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", std::string("是否讓"_b5) + "ABCDEFGHIJKLMNOPQ" + "加入?"_b5},
  };
  for (const Case& c : cases) {
    const std::string question = TCY_FNpcTeamMenu::QuestionFor(c.name);
    // Compared as hex, so that a failure shows the Big5 bytes in a readable form.
    EXPECT_EQ(ToHex(question), ToHex(c.question)) << ToHex(c.name);
    // The longest results are 6 bytes of opening, 17 of name and 5 of ending, 28 together.
    EXPECT_LE(question.size(), TCY_FNpcTeamMenu::kQuestionLimit);
  }
  g_MapNpcs[3]->Name = "一二三四五六七八九十"_b5;
  OfferNpcPartner();
  EXPECT_EQ(menu.QuestionEditor->Text, std::string("是否讓一二三四五六七八加入?"_b5));
}

TEST_F(FNpcTeamMenuTest, JoinAsksForTheNewFollowerWhenThePlayerIsFree) {
  PetsOut(3);
  OfferNpcPartner();
  h.ClickOn(*menu.JoinButton);
  EXPECT_EQ(checks, std::vector<bool>{true});  // with the battle manager's notices on
  EXPECT_FALSE(menu.Visible);
  EXPECT_EQ(menu.MenuOpen, 0);
  EXPECT_EQ(sent, std::vector<std::string>{"0F 01"});
}

TEST_F(FNpcTeamMenuTest, JoinWhileSignedUpForABattleKeepsTheMenu) {
  OfferNpcPartner();
  // Signed up after the offer, which shows that Join asks at the click and does not rely on an
  // earlier answer.
  free = false;
  h.ClickOn(*menu.JoinButton);
  EXPECT_EQ(checks.size(), 1u);
  EXPECT_TRUE(menu.Visible);
  EXPECT_EQ(menu.MenuOpen, 1);
  EXPECT_TRUE(sent.empty());
}

TEST_F(FNpcTeamMenuTest, JoinAfterAFourthPetCameOutOnlyCloses) {
  OfferNpcPartner();
  // The room is used up while the question is open. Join finds none left and closes the menu
  // without a request.
  PetsOut(4);
  h.ClickOn(*menu.JoinButton);
  EXPECT_FALSE(menu.Visible);
  EXPECT_EQ(menu.MenuOpen, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(FNpcTeamMenuTest, NoClosesWithoutAskingAnything) {
  OfferNpcPartner();
  // Not free, so the empty list of checks shows that the No button skips that question.
  free = false;
  h.ClickOn(*menu.NoButton);
  EXPECT_TRUE(checks.empty());
  EXPECT_FALSE(menu.Visible);
  EXPECT_EQ(menu.MenuOpen, 0);
  EXPECT_TRUE(sent.empty());
}

// The program's own families define no layout for 15/1: the request is asked and nothing
// goes out.
TEST_F(FNpcTeamMenuTest, WithoutALayoutJoinSendsNothing) {
  // This connection has no builder for 15/1. The menu closes as after a normal Join, but there is
  // no layout to make a message from.
  TFConnect bare;
  bare.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
  ScopedGlobal<TFConnect*> g{FConnect, &bare};
  OfferNpcPartner();
  h.ClickOn(*menu.JoinButton);
  EXPECT_FALSE(menu.Visible);
  EXPECT_TRUE(sent.empty());
}

TEST_F(FNpcTeamMenuTest, ClosingTheMenuOtherwiseFreesTheMap) {
  OfferNpcPartner();
  ASSERT_EQ(menu.MenuOpen, 1);
  h.ui.CloseTopWindow();  // what Esc does
  EXPECT_FALSE(menu.Visible);
  EXPECT_EQ(menu.MenuOpen, 0);
}

}  // namespace

}  // namespace fnpc_team_menu_test
