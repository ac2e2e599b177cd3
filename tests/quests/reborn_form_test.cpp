// The partner revival window: the lists of 66/11 and 66/14, 66/13's removal, the question and
// cost asked through the speaker box, the stars counted from the bag after the pay pause on
// the fake clock, and the request 66/11.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "datwriters/mark_writer.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "quests/AC_Mark.h"
#include "quests/RE_RebornForm.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"

namespace reborn_form_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;

// Partners by grow key: 20 costs 9 stars; 10 costs 7 and has a reborn form whose task is
// 50375; 1 costs 2.
constexpr uint16_t kNineStars = 12148;
constexpr uint16_t kSevenStars = 14548;
constexpr uint16_t kTwoStars = 17162;
constexpr uint16_t kRebornTask = 50375;
constexpr uint16_t kRebornMark = 321;

TNpcRecord Partner(uint16_t id, const std::string& name, uint8_t growKey) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = name;
  npc.Kind = 4;
  npc.GrowKey = growKey;
  return npc;
}

class RebornFormTest : public ::testing::Test {
 protected:
  RebornFormTest() {
    TNpcRecord speaker = Partner(TRe_RebornForm::kSpeakerNpc, "Priest", 0);
    speaker.Kind = 3;
    npcs.Load(
        datwriters::MakeNpcDat({speaker, Partner(kNineStars, "Nine", 20),
                                Partner(kSevenStars, "Seven", 10), Partner(kTwoStars, "Two", 1)}));
    marks.Load(datwriters::MakeMarkDat({{"reborn", kRebornTask, kRebornMark, "", false}}));
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    box = &h.AddWindow<TSe_TalkMsgFormPlus>();
    notices = &h.AddWindow<TRe_TalkMsgFormPlus_1>();
    Se_TalkMsgFormPlus = box;
    Re_TalkMsgFormPlus_1 = notices;
    form = &h.AddWindow<TRe_RebornForm>();
    Re_RebornForm = form;
    InstallRebornMessages(connect);
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
  }
  void Rev(const std::string& hex) { testing_support::DispatchHex(connect, 66, hex); }
  // 66/11 listing the grow keys.
  void ListKeys(const std::vector<uint8_t>& keys) {
    TMessageWriter m(std::string("\x0B", 1));
    m.Byte(static_cast<uint8_t>(keys.size()));
    for (const uint8_t key : keys) m.Byte(key).Byte(1).Byte(2).Long(3).Long(4);
    connect.RevMessage(66, m.Take());
  }
  std::string BoxText() const {
    std::string text;
    for (const std::string& line : box->Lines) text += line;
    return text;
  }
  // The first entry prayed for and paid: the box's first line, then yes after the pause.
  void PrayAndPay() {
    Rev("0F");
    ASSERT_TRUE(box->OnSelect);
    box->ListClick(0);
    ASSERT_TRUE(box->OnSelect);
    box->ListClick(0);
    // A frame is 30 ms: the first passes 30 of the 50 ms pause, the second the rest.
    h.Frame();
    EXPECT_TRUE(sent.empty()) << "nothing before the pause has passed";
    h.Frame();
  }

  testing_support::UIHarness h;
  TFNpc npcs;
  TFMark marks;
  TPlayer player;
  TPlayerStores stores;
  TFConnect connect;
  std::vector<std::string> sent;
  TSe_TalkMsgFormPlus* box = nullptr;
  TRe_TalkMsgFormPlus_1* notices = nullptr;
  TRe_RebornForm* form = nullptr;
  ScopedGlobal<TFNpc*> g0{FNpc, &npcs};
  ScopedGlobal<TFMark*> g1{FMark, &marks};
  ScopedGlobal<TPlayer*> g2{g_Player, &player};
  ScopedGlobal<TPlayerStores*> g3{PlayerStores, &stores};
  ScopedGlobal<TFConnect*> g4{FConnect, &connect};
  ScopedGlobal<bool> g5{SessionOpen, true};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g6{Se_TalkMsgFormPlus};
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g7{Re_TalkMsgFormPlus_1};
  ScopedGlobal<TRe_RebornForm*> g8{Re_RebornForm};
};

TEST_F(RebornFormTest, StarsFromTheBagPayForTheChosenPartner) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> stars;
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"5 + 5 of 9", {{4, 5}, {9, 5}}, {ToHex(HexBytes("42 0B 742F"))}},
      {"5 + 3 of 9", {{4, 5}, {9, 3}}, {}},
      {"no star", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sent.clear();
    stores = TPlayerStores{};
    // Set whole: without an item table a slot takes one of an item at a time.
    for (const auto& [slot, count] : c.stars) {
      stores.Bag[slot].ItemId = TRe_RebornForm::kStarItem;
      stores.Bag[slot].Count = static_cast<uint16_t>(count);
    }
    ListKeys({20});
    PrayAndPay();
    EXPECT_EQ(sent, c.sent);
    EXPECT_FALSE(form->Visible);
    if (c.sent.empty()) EXPECT_EQ(BoxText(), "抱歉，你的星星數不足"_b5);
  }
}

TEST_F(RebornFormTest, TheQuestionsNameThePartnersAndTheCost) {
  ListKeys({20, 1});
  Rev("0F");
  EXPECT_TRUE(form->Visible);
  EXPECT_EQ(BoxText(), "請問想為那位夥伴祈禱讓他復活？"_b5);
  box->ListClick(1);
  EXPECT_EQ(form->ChosenEntry, 2);
  EXPECT_NE(BoxText().find("2顆星星"_b5), std::string::npos) << BoxText();
  // No: the window closes and nothing is sent.
  box->ListClick(1);
  h.clock.Advance(TRe_RebornForm::kPayDelayMs);
  h.Frame();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(form->Visible);
}

// A grow key without its partner leaves an empty entry and no line: the line after it still
// chooses its own partner.
TEST_F(RebornFormTest, ALineChoosesItsOwnEntryPastAnEmptyOne) {
  ListKeys({49, 1});
  ASSERT_EQ(form->Entries[1].NpcId, 0);
  Rev("0F");
  EXPECT_EQ(BoxText(), "請問想為那位夥伴祈禱讓他復活？"_b5);
  box->ListClick(0);
  EXPECT_EQ(form->ChosenEntry, 2);
  EXPECT_TRUE(form->Visible);
}

// The list may change while the question is open (a new list, a revived partner leaving):
// the stars pay for the partner the player named, wherever it now stands, or for none.
TEST_F(RebornFormTest, AListChangedDuringTheQuestionPaysForTheNamedPartnerOnly) {
  struct Case {
    const char* what;
    const char* change;  // 66 sub and fields, between the choice and the answer
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"new list, Nine moved before Two", "0E 02 14 01", {ToHex(HexBytes("42 0B 742F"))}},
      {"Two left before Nine", "0D 0A43", {ToHex(HexBytes("42 0B 742F"))}},
      {"Nine itself left", "0D 742F", {}},
      {"new list without Nine", "0E 01 01", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sent.clear();
    stores = TPlayerStores{};
    stores.Bag[1].ItemId = TRe_RebornForm::kStarItem;
    stores.Bag[1].Count = 20;
    ListKeys({1, 20});
    Rev("0F");
    box->ListClick(1);  // Nine
    ASSERT_TRUE(box->OnSelect);
    box->ListClick(0);  // yes
    Rev(c.change);
    h.clock.Advance(TRe_RebornForm::kPayDelayMs);
    h.Frame();
    EXPECT_EQ(sent, c.sent);
    EXPECT_FALSE(form->Visible);
  }
}

// Between the first question and the choice the list may change as well: the line names the
// partner shown on it.
TEST_F(RebornFormTest, ALineChosenAfterTheListChangedNamesItsShownPartner) {
  ListKeys({1, 20});
  Rev("0F");
  ListKeys({20, 1});
  box->ListClick(1);  // the line read "Nine"
  EXPECT_NE(BoxText().find("9顆星星"_b5), std::string::npos) << BoxText();
  EXPECT_EQ(form->ChosenEntry, 1);
}

TEST_F(RebornFormTest, APassedRebornTaskHalvesTheCostRoundingUp) {
  EXPECT_EQ(TRe_RebornForm::CostOf(kSevenStars), 7);
  player.Tasks.SetMarkBit(kRebornMark, 1, false);
  EXPECT_EQ(TRe_RebornForm::CostOf(kSevenStars), 4);
  EXPECT_EQ(TRe_RebornForm::CostOf(kNineStars), 9) << "no reborn form, no halving";
  EXPECT_EQ(TRe_RebornForm::CostOf(2999), 0);
}

TEST_F(RebornFormTest, AFullPetListOrNoPartnerEndsThePrayer) {
  for (int slot = 1; slot <= 4; ++slot) ASSERT_TRUE(player.AddPet(slot, 3000 + slot));
  ListKeys({20});
  Rev("0F");
  box->ListClick(0);
  EXPECT_FALSE(form->Visible);
  ASSERT_EQ(notices->LineCount, 1);
  EXPECT_EQ(notices->NoticeLines[1].Text, "寵物NPC已滿"_b5);

  ListKeys({});
  box->OnSelect = nullptr;
  Rev("0F");
  EXPECT_FALSE(form->Visible);
  EXPECT_FALSE(box->OnSelect) << "no question without a partner";
}

TEST_F(RebornFormTest, ListsKeepFiftyAndRevivedPartnersLeave) {
  std::vector<uint8_t> keys(60, 1);
  keys[0] = 20;
  keys[1] = 10;
  ListKeys(keys);
  EXPECT_EQ(form->EntryCount(), 50);
  EXPECT_EQ(form->PageCount, 5);
  EXPECT_EQ(form->Entries[1].ValueB, 4);

  // 66/13 only while shown, and only for a listed partner.
  Rev("0D" + std::string("742F"));
  EXPECT_EQ(form->Entries[1].NpcId, kNineStars);
  form->Show();
  Rev("0D" + std::string("0B0B"));
  EXPECT_EQ(form->EntryCount(), 50);
  Rev("0D" + std::string("742F"));
  EXPECT_EQ(form->Entries[1].NpcId, kSevenStars);
  EXPECT_EQ(form->EntryCount(), 49);
  EXPECT_TRUE(form->ShownFlag);

  // 66/14: grow keys alone, at most 50; a cut list changes nothing.
  Rev("0E 03 01 14 0A");
  EXPECT_EQ(form->EntryCount(), 3);
  EXPECT_EQ(form->Entries[2].NpcId, kNineStars);
  EXPECT_EQ(connect.RevMessage(66, HexBytes("0E 05 01 14")), TDispatch::kShort);
  EXPECT_EQ(form->EntryCount(), 3);
  EXPECT_EQ(connect.RevMessage(66, HexBytes("0B 02 14 01 02 03000000")), TDispatch::kShort);
  EXPECT_EQ(form->EntryCount(), 3);
}

TEST_F(RebornFormTest, ThePageButtonsDoNothingAndEitherCloseButtonCloses) {
  for (int i = 0; i < TRe_RebornForm::kPanels; ++i) {
    EXPECT_EQ(form->Panels[static_cast<size_t>(i)]->Source, 4);
    EXPECT_EQ(form->Panels[static_cast<size_t>(i)]->Index, i + 1);
  }
  ListKeys({20, 10});
  for (TSe_FixedButton* close : form->CloseButtons) {
    form->Show();
    for (TSe_FixedButton* page : form->PageButtons) page->OnMouseUp();
    EXPECT_TRUE(form->Visible);
    EXPECT_EQ(form->EntryCount(), 2);
    close->OnMouseUp();
    EXPECT_FALSE(form->Visible);
  }
  h.Frame();
}

}  // namespace

}  // namespace reborn_form_test
