// The pet rebirth window: the candidates (pet level and friendliness, the bag's tokens), the
// arrows wrapping, the previews of the current candidate, OK sending 44/1 once for every
// matching token, and the server's result notices and 44/2.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "quests/NPCUpgradeForm.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"

namespace npc_upgrade_form_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Checks how the window pairs pets with bag tokens and what it sends and shows. The fixture puts
// small item and NPC tables behind the globals, then each test writes pets and bag cells straight
// into the player's data. Show builds the candidates from them, so both must be in place before
// it. Step moves through that list, and Confirm sends the requests that the tests read back from
// sent. Server messages are fed in through connect, and their texts are read from notices.
constexpr uint16_t kFox = 14001;
constexpr uint16_t kWolf = 14002;
constexpr uint16_t kFoxReborn = 14011;
constexpr uint16_t kWolfReborn = 14012;
constexpr uint16_t kFoxToken = 6001;
constexpr uint16_t kWolfToken = 6002;
constexpr uint16_t kPlainItem = 6003;

// A record passes as a token with category 37 and both effects 65. The first effect's value is the
// pet the token fits, the second's the form that pet is reborn as.
TItemRecord Token(uint16_t id, uint16_t pet, uint16_t reborn) {
  TItemRecord r;
  r.Id = id;
  r.Name = "T" + std::to_string(id);
  r.Category = 37;
  r.Effect1 = 65;
  r.Effect2 = 65;
  r.Effect1Value = pet;
  r.Effect2Value = reborn;
  r.Width = 1;
  r.Height = 1;
  return r;
}

TNpcRecord Npc(uint16_t id, const std::string& name, std::array<uint16_t, 3> skills = {}) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = name;
  npc.Kind = 4;
  npc.Element = 2;
  npc.Skills = skills;
  return npc;
}

class NPCUpgradeFormTest : public testing_support::GameScreenTest {
 protected:
  NPCUpgradeFormTest() {
    TItemRecord plain = Token(kPlainItem, kFox, kFoxReborn);
    plain.Effect2 = 64;  // one word short of a token
    items.Load(datwriters::MakeItemDat(
        {Token(kFoxToken, kFox, kFoxReborn), Token(kWolfToken, kWolf, kWolfReborn), plain}));
    npcs.Load(datwriters::MakeNpcDat({Npc(kFox, "Fox"), Npc(kWolf, "Wolf"),
                                      Npc(kFoxReborn, "Fox2", {15001, 0, 15003}),
                                      Npc(kWolfReborn, "Wolf2")}));
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    form = &h.AddWindow<TSe_NPCUpgradeForm>();
    Se_NPCUpgradeForm = form;
    InstallNPCUpgradeMessages(connect);
  }
  // Replaces whatever pet the slot held, so a loop can call it again for each case.
  void Pet(int slot, uint16_t npcId, uint8_t level, uint8_t friendliness) {
    auto& pet = player.Pets[static_cast<size_t>(slot)];
    pet = std::make_unique<TFollowNpc>(3500 + slot, 0);
    pet->Id = npcId;
    pet->Name = "P" + std::to_string(slot);
    pet->Level = level;
    pet->Friendliness = friendliness;
  }
  void Bag(int slot, uint16_t itemId) {
    stores.Bag[slot].ItemId = itemId;
    stores.Bag[slot].Count = 1;
  }
  std::string LastNotice() const { return testing_support::LastNotice(notices).Text; }

  TFItem items;
  TFNpc npcs;
  TPlayerStores stores;
  TSe_NPCUpgradeForm* form = nullptr;
  // Members are built in order and destroyed in reverse, so the tables exist before a global
  // points at them and outlive these guards.
  ScopedGlobal<TFItem*> g0{FItem, &items};
  ScopedGlobal<TFNpc*> g1{FNpc, &npcs};
  ScopedGlobal<TPlayerStores*> g3{PlayerStores, &stores};
  // Takes no new value here, because the window exists only once the constructor body has added
  // it.
  ScopedGlobal<TSe_NPCUpgradeForm*> g7{Se_NPCUpgradeForm};
};

TEST_F(NPCUpgradeFormTest, CandidatesNeedLevelThirtyFriendlinessSixtyAndATokenOfTheirKind) {
  struct Case {
    const char* what;
    uint8_t level;
    uint8_t friendliness;
    uint16_t token;
    size_t candidates;
  };
  // The first case sits exactly on both limits, 30 and 60, so they are inclusive. Each other case
  // breaks one condition only.
  for (const Case& c :
       {Case{"a fit fox with its token", 30, 60, kFoxToken, 1},
        Case{"level 29", 29, 60, kFoxToken, 0}, Case{"friendliness 59", 30, 59, kFoxToken, 0},
        Case{"the wolf's token", 30, 60, kWolfToken, 0},
        Case{"a word short of a token", 30, 60, kPlainItem, 0}}) {
    SCOPED_TRACE(c.what);
    stores = TPlayerStores{};
    Pet(1, kFox, c.level, c.friendliness);
    Bag(7, c.token);
    form->Show();
    EXPECT_EQ(form->Candidates.size(), c.candidates);
    form->Hide();
  }
}

TEST_F(NPCUpgradeFormTest, ArrowsWrapAndThePreviewsFollowTheCandidate) {
  Pet(1, kFox, 40, 80);
  Pet(2, kWolf, 35, 70);
  Bag(3, kFoxToken);
  Bag(5, kWolfToken);
  Bag(9, kFoxToken);
  form->Show();
  using C = TSe_NPCUpgradeForm::TCandidate;
  // Each pair is pet slot, then bag cell, in the order of the cells. The fox of slot 1 is listed
  // twice because cells 3 and 9 both hold its token.
  ASSERT_EQ(form->Candidates, (std::vector<C>{{1, 3}, {2, 5}, {1, 9}}));
  EXPECT_EQ(form->Previews[0].Name, "P1");
  EXPECT_EQ(form->Previews[0].Level, 40);
  EXPECT_EQ(form->Previews[0].Values[6], 80);
  // The second preview is the reborn form: name and skills come from the NPC record the token
  // names, while the level and friendliness are 1 and 60, not the pet's 40 and 80.
  EXPECT_EQ(form->Previews[1].Name, "Fox2");
  EXPECT_EQ(form->Previews[1].Level, 1);
  EXPECT_EQ(form->Previews[1].Values[6], 60);
  EXPECT_EQ(form->Previews[1].Skills, (std::array<uint16_t, 3>{15001, 0, 15003}));
  form->Step(-1);
  EXPECT_EQ(form->Current, 2) << "the previous arrow on the first goes to the last";
  form->Step(1);
  EXPECT_EQ(form->Current, 0);
  form->Step(1);
  EXPECT_EQ(form->Previews[1].Name, "Wolf2");
  h.Frame();
}

TEST_F(NPCUpgradeFormTest, OkSendsOncePerMatchingTokenOrSaysNothingFits) {
  Pet(1, kWolf, 50, 90);
  Pet(3, kFox, 50, 90);
  Pet(4, kFox, 60, 90);
  Bag(2, kFoxToken);
  Bag(6, kWolfToken);
  Bag(8, kFoxToken);
  form->Show();
  form->Step(1);  // the second candidate: the fox of slot 4 with the token of slot 2
  // Cell 2 pairs with the foxes of slots 3 and 4 before cell 6 is reached, so index 1 is slot 4.
  ASSERT_EQ(form->Candidates[static_cast<size_t>(form->Current)].PetSlot, 4);
  // The chosen candidate settles only the kind of pet. Slot 4 is selected, yet slot 3 is sent, and
  // the wolf token in cell 6 sends nothing. In the bytes 2C is 44, 01 the request and 03 the pet
  // slot.
  form->Confirm();
  // Two fox tokens: each sends the first fit fox, slot 3.
  EXPECT_EQ(sent, (std::vector<std::string>{"2C 01 03", "2C 01 03"}));
  EXPECT_FALSE(form->Visible);

  sent.clear();
  player.Pets[3].reset();
  player.Pets[4].reset();
  form->Show();
  // The wolf was fit when Show listed it. Confirm checks the pet again, so a drop to 10 afterwards
  // stops the request.
  player.Pets[1]->Friendliness = 10;
  form->Confirm();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice(), "條件不符轉生失敗"_b5);
}

TEST_F(NPCUpgradeFormTest, ResultNoticesAndTheWindowShownByTheServer) {
  struct Case {
    uint8_t result;
    std::string text;
  };
  for (const Case& c :
       {Case{0, "轉生成功"_b5}, Case{3, "欲轉生的寵物等級小於30級"_b5},
        Case{8, "欲轉生的寵物 裝備欄沒有清空"_b5}, Case{255, "例外錯誤"_b5}, Case{9, ""}}) {
    // The cast makes a failure print the code as a number, since a uint8_t would print as a
    // character.
    EXPECT_EQ(RebirthResultText(c.result), c.text) << int(c.result);
  }
  connect.RevMessage(44, HexBytes("01 07"));
  EXPECT_EQ(LastNotice(), "欲轉生的寵物 友好度小於60"_b5);
  connect.RevMessage(44, HexBytes("01"));
  EXPECT_EQ(LastNotice(), "欲轉生的寵物 友好度小於60"_b5) << "a cut result shows nothing";
  // This test adds no pet or token, so the server's 44/2 opens the window without needing a
  // candidate.
  connect.RevMessage(44, HexBytes("02"));
  EXPECT_TRUE(form->Visible);
}

}  // namespace

}  // namespace npc_upgrade_form_test
