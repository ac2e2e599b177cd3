// The robot maid: her dialogue from the utensil's use through the menu and the outfit pages,
// the requests of major 76 with their bytes, the server's answers, the voices by the random
// bands, and the dialogue's end on every way out (closing the box, the server, a reset).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "characters/PetWindows.h"
#include "housing/MaidManager.h"
#include "housing/housing_fixture.h"
#include "hud/AllFormManager.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "support/big5_literal.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;

constexpr uint16_t kWinterMaid = 39096;  // look code 2: the default figure
constexpr uint16_t kSummerMaid = 39117;  // look code 3
constexpr uint16_t kRabbitMaid = 39118;  // look code 4
constexpr uint16_t kButlerMaid = 39264;  // look code 30: the winking answers
constexpr uint16_t kOldMaid = 39066;     // look code 1
constexpr uint16_t kSeasonOutfit = 34175;
constexpr uint16_t kMaidNumber = 7;
// Floor pictures: 9100 for the first maid look, two numbers further for each next one.
constexpr uint16_t kFirstMaidPicture = 9100;

class MaidTest : public HomeTest {
 protected:
  MaidTest() {
    std::vector<TItemRecord> extra;
    uint16_t picture = kFirstMaidPicture;
    for (uint16_t id : {kWinterMaid, kSummerMaid, kRabbitMaid, kButlerMaid, kOldMaid}) {
      extra.push_back(Furniture(id, 1, 1, 1, 0, picture, static_cast<uint16_t>(picture + 1)));
      picture = static_cast<uint16_t>(picture + 2);
    }
    extra.push_back(PlainItem(kSeasonOutfit, 1));
    items.Load(FurnitureTable(extra));
    grid.StandardSetup(&items);
    UtensilManage.OwnerId = kOwner;
    InstallMaidMessages(connect);
  }

  // The maid utensil placed as number 7.
  TGdUtensil& PlaceMaid(uint16_t look) {
    const uint16_t slot = UtensilManage.AddUtensil(Piece(look, 40, 40), kMaidNumber, 0);
    return UtensilManage.Utensils[slot];
  }
  // Used by a press and release on it.
  void Use(TGdUtensil& sprite) {
    UtensilManage.SelectedSlot = static_cast<uint16_t>(sprite.SlotIndex);
    UtensilManage.UseReleased();
  }
  // The maid used and her greeting closed: the main menu is up.
  TGdUtensil& ToMenu(uint16_t look = kWinterMaid) {
    TGdUtensil& sprite = PlaceMaid(look);
    Use(sprite);
    EXPECT_TRUE(maid.Active());
    EXPECT_EQ(Shown(), "主人, 您現在要我為您做什麼呢?"_b5);
    box.Close();
    EXPECT_TRUE(box.ChoiceListShown);
    return sprite;
  }
  // From the main menu to the outfit list: the question first.
  void ToOutfits() {
    h.ClickAt(OnChoice(2).X, OnChoice(2).Y);
    EXPECT_EQ(Shown(), "主人, 您決定要我穿什麼服裝呢?"_b5);
    EXPECT_FALSE(box.ChoiceListShown);
    box.Close();
    EXPECT_TRUE(box.ChoiceListShown);
  }
  std::string Shown() const {
    std::string text;
    for (const std::string& line : box.Lines) text += line;
    return text;
  }
  std::vector<std::string> Offered() const { return box.ChoiceList->Items; }
  // A point inside choice `row` (0-based) of the box's list, once the box shows its text
  // and with it the list.
  TPoint OnChoice(int32_t row) {
    for (int i = 0; i < 10 && !box.TextShown; ++i) h.Frame();
    const TPoint list = box.ChoiceList->GetScreenPos();
    const int64_t slot = (int64_t{row} - box.ChoiceList->TopIndex) * box.ChoiceList->Pitch();
    return {list.X + 20, static_cast<int32_t>(list.Y + slot + 5)};
  }

  THL_TalkMsgFormPlus_1& box = h.AddWindow<THL_TalkMsgFormPlus_1>();
  THL_MaidManager& maid = h.AddWindow<THL_MaidManager>();
  TPlayerStores stores;
  ScopedGlobal<THL_TalkMsgFormPlus_1*> g10{HL_TalkMsgFormPlus_1, &box};
  ScopedGlobal<THL_MaidManager*> g11{HL_MaidManager, &maid};
  ScopedGlobal<TPlayerStores*> g12{PlayerStores, &stores};
};

TEST_F(MaidTest, AnOutfitChosenSendsItsLineAndBagSlotAndTheAnswerDressesHer) {
  stores.Bag[7].SetItem(kSeasonOutfit, 1, TItemAttributes{});
  TGdUtensil& sprite = ToMenu();
  EXPECT_EQ(Offered(), (std::vector<std::string>{"物品銀行存取"_b5, "寵物寄放領取"_b5,
                                                 "更換服裝"_b5, "其他..."_b5, "什麼也不做..."_b5}));
  ToOutfits();
  h.ClickAt(OnChoice(1).X, OnChoice(1).Y);  // "季節女僕裝-夏"
  EXPECT_EQ(Shown(), "主人, 請稍等一下喔... (臉紅)"_b5);
  EXPECT_TRUE(sent.empty()) << "sent once her line is closed";
  box.Close();
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("4C 03 07 01 07")}));
  EXPECT_TRUE(maid.Active()) << "active until the server answers";

  // 76/3 for her: the utensil's record, item and picture and the speaker take the look.
  Receive("4C 03 07 CD 98");  // 39117
  EXPECT_EQ(sprite.ItemId, kSummerMaid);
  EXPECT_EQ(grid.Record(kMaidNumber).ItemId, kSummerMaid);
  EXPECT_EQ(sprite.PicIndex, kFirstMaidPicture + 2);
  EXPECT_EQ(maid.Speaker->Id, kSummerMaid);
  EXPECT_EQ(Shown(), "主人, 好看嗎? (羞)"_b5);
  EXPECT_FALSE(maid.Active());
  EXPECT_TRUE(maid.PendingBody.empty());
}

TEST_F(MaidTest, TheOutfitRefusals) {
  struct Case {
    const char* what;
    uint16_t look;
    bool locked;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"only in a locked slot", kWinterMaid, true, "主人, 您身上並沒有這套服裝喔~"_b5},
      {"already worn", kSummerMaid, false, "主人, 我現在已經是穿這套服裝了喔~ (笑)"_b5},
  };
  for (const Case& c : cases) {
    stores = TPlayerStores{};
    stores.Bag[7].SetItem(kSeasonOutfit, 1, TItemAttributes{});
    stores.BagLocks[7].Busy[0] = c.locked ? 1 : 0;
    UtensilManage.RemoveUtensil(kMaidNumber);
    sent.clear();
    ToMenu(c.look);
    ToOutfits();
    h.ClickAt(OnChoice(1).X, OnChoice(1).Y);
    EXPECT_EQ(Shown(), c.said) << c.what;
    EXPECT_FALSE(maid.Active()) << c.what;
    box.Close();
    EXPECT_TRUE(sent.empty()) << c.what;
  }
}

TEST_F(MaidTest, ThePagesOfferNoPageBeyondTheFirstAndTheLast) {
  ToMenu();
  ToOutfits();
  EXPECT_EQ(Offered(), (std::vector<std::string>{"季節女僕裝-冬 (預設服裝)"_b5, "季節女僕裝-夏"_b5,
                                                 "兔子女僕裝"_b5, "小貓女僕裝"_b5, "下一頁"_b5}));
  const std::vector<std::vector<std::string>> pages = {
      {"萬聖女僕裝"_b5, "惡魔女僕裝"_b5, "旗袍女僕裝"_b5, "上一頁"_b5, "下一頁"_b5},
      {"復活兔女僕裝"_b5, "復活兔執事裝"_b5, "浴袍執事裝"_b5, "上一頁"_b5, "下一頁"_b5},
      {"聖誕女僕裝"_b5, "上一頁"_b5, "沒有衣服可穿"_b5},
  };
  for (const auto& page : pages) {
    h.ClickAt(OnChoice(4).X, OnChoice(4).Y);  // "下一頁"
    // Each change of page asks the question again first.
    EXPECT_EQ(Shown(), "主人, 您決定要我穿什麼服裝呢?"_b5);
    box.Close();
    EXPECT_EQ(Offered(), page);
  }
  EXPECT_EQ(maid.Page, 4);
  h.ClickAt(OnChoice(1).X, OnChoice(1).Y);  // "上一頁" on page 4
  box.Close();
  EXPECT_EQ(maid.Page, 3);
  h.ClickAt(OnChoice(4).X, OnChoice(4).Y);
  box.Close();
  h.ClickAt(OnChoice(2).X, OnChoice(2).Y);  // "沒有衣服可穿"
  EXPECT_EQ(Shown(), "主人...這樣我會不好意思的...(羞)"_b5);
  EXPECT_FALSE(maid.Active());
  EXPECT_TRUE(sent.empty());
}

TEST_F(MaidTest, TheBankAndTheInnAreAskedForAndShownWhileSheTalks) {
  int bankShown = 0;
  const auto kept = ItemNeighbours.ShowItemBankWindow;
  ItemNeighbours.ShowItemBankWindow = [&] { ++bankShown; };
  TRe_InnForm& inn = h.AddWindow<TRe_InnForm>();
  ScopedGlobal<TRe_InnForm*> g20{Re_InnForm, &inn};
  ToMenu();
  h.ClickAt(OnChoice(0).X, OnChoice(0).Y);
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("4C 01 07")}));
  Receive("4C 01");
  EXPECT_EQ(bankShown, 1);
  EXPECT_TRUE(maid.Active()) << "until the bank window closes";
  // The window closed: the server's 76/250 ends the dialogue and hides her box.
  Receive("4C FA");
  EXPECT_FALSE(maid.Active());
  EXPECT_FALSE(box.Visible);
  Receive("4C 01");
  EXPECT_EQ(bankShown, 1) << "nothing while no dialogue is active";

  sent.clear();
  UtensilManage.RemoveUtensil(kMaidNumber);
  ToMenu();
  h.ClickAt(OnChoice(1).X, OnChoice(1).Y);
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("4C 02 07")}));
  Receive("4C 02");
  EXPECT_TRUE(inn.Visible);
  Receive("4C 09");  // any other sub ends it as 250 does
  EXPECT_FALSE(maid.Active());
  ItemNeighbours.ShowItemBankWindow = kept;
}

TEST_F(MaidTest, HerOtherAnswersEndTheDialogue) {
  struct Case {
    const char* what;
    uint16_t look;
    int32_t line;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"a joke", kWinterMaid, 3, "主人, 您真愛開玩笑呢~ 呵呵~ (臉紅)"_b5},
      {"a joke, winking", kButlerMaid, 3, "主人, 您真愛開玩笑呢~ 呵呵~ (微笑)"_b5},
      {"nothing to do", kWinterMaid, 4, "主人, 請慢走~ (微笑)"_b5},
  };
  for (const Case& c : cases) {
    UtensilManage.RemoveUtensil(kMaidNumber);
    ToMenu(c.look);
    h.ClickAt(OnChoice(c.line).X, OnChoice(c.line).Y);
    EXPECT_EQ(Shown(), c.said) << c.what;
    EXPECT_FALSE(maid.Active()) << c.what;
  }
  EXPECT_TRUE(sent.empty());
}

// Closing her box while it offers a list ends the dialogue (left active, world clicks and
// walking keys stayed ignored until the next scene change); Esc closes as the close does.
TEST_F(MaidTest, ClosingTheMenuOrTheOutfitListEndsTheDialogue) {
  ToMenu();
  // Her box draws no close button: the close is the box's own call (the sweeps' and Esc's).
  box.CloseClick();
  EXPECT_FALSE(maid.Active());
  UtensilManage.RemoveUtensil(kMaidNumber);
  ToMenu();
  ToOutfits();
  EXPECT_TRUE(box.CloseByEsc());
  EXPECT_FALSE(maid.Active());
  EXPECT_TRUE(sent.empty());
}

// A window sweep hides her box without its answers (the fight entry, a mini-game, a map
// change): whatever step the box showed, the dialogue ends by the next frame, so world clicks,
// walking keys and furniture drops are taken again and the bank and inn windows send nothing.
TEST_F(MaidTest, AWindowSweepEndsTheDialogueAtEveryStep) {
  using Sweep = void (TAllFormManager::*)();
  const std::vector<std::pair<const char*, Sweep>> sweeps = {
      {"fight entry", &TAllFormManager::HideSideForms},
      {"mini-game", &TAllFormManager::HideAllForms},
      {"map change", &TAllFormManager::HideHouseForms},
  };
  struct Step {
    const char* what;
    std::function<void()> reach;
  };
  const std::vector<Step> steps = {
      {"greeting", [&] { Use(PlaceMaid(kWinterMaid)); }},
      {"main menu", [&] { ToMenu(); }},
      {"outfit question",
       [&] {
         ToMenu();
         h.ClickAt(OnChoice(2).X, OnChoice(2).Y);
       }},
      {"outfit list",
       [&] {
         ToMenu();
         ToOutfits();
       }},
      {"waiting line before the change",
       [&] {
         ToMenu();
         ToOutfits();
         h.ClickAt(OnChoice(1).X, OnChoice(1).Y);
       }},
  };
  TAllFormManager forms;
  for (const auto& [sweepName, sweep] : sweeps) {
    for (const Step& step : steps) {
      const std::string what = std::string(sweepName) + ", " + step.what;
      stores.Bag[7].SetItem(kSeasonOutfit, 1, TItemAttributes{});
      UtensilManage.RemoveUtensil(kMaidNumber);
      maid.ResetState();
      sent.clear();
      step.reach();
      h.Frame();
      ASSERT_TRUE(maid.Active()) << what << ": her box is up, the dialogue goes on";
      (forms.*sweep)();
      EXPECT_FALSE(box.Visible) << what;
      // Asked at once (the bank and inn windows' hides, furniture drops, the world's input).
      EXPECT_FALSE(maid.DialogueGoesOn()) << what;
      h.Frame();
      EXPECT_FALSE(maid.Active()) << what;
      EXPECT_EQ(maid.ActiveSlot, 0) << what;
      box.Close();  // a line's continuation left behind runs nothing
      EXPECT_TRUE(sent.empty()) << what;
      Receive("4C 03 07 CD 98");
      EXPECT_EQ(grid.Record(kMaidNumber).ItemId, kWinterMaid) << what;
    }
  }
}

// Nobody asks between frames: the frame itself ends the dialogue of a box hidden any way.
TEST_F(MaidTest, TheNextFrameEndsADialogueWhoseBoxWasHidden) {
  ToMenu();
  box.Hide();
  EXPECT_TRUE(maid.Active()) << "until the frame";
  h.Frame();
  EXPECT_FALSE(maid.Active());
}

// While a request waits for the server her box is gone on purpose: frames pass and she still
// takes the answer (the bank window's own close then ends her with 76/250).
TEST_F(MaidTest, ARequestWaitingForTheServerOutlivesItsHiddenBox) {
  int bankShown = 0;
  ScopedGlobal<TItemNeighbours> keep{ItemNeighbours, ItemNeighbours};
  ItemNeighbours.ShowItemBankWindow = [&] { ++bankShown; };
  ToMenu();
  h.ClickAt(OnChoice(0).X, OnChoice(0).Y);
  box.Hide();
  for (int frame = 0; frame < 3; ++frame) h.Frame();
  EXPECT_TRUE(maid.Active());
  Receive("4C 01");
  EXPECT_EQ(bankShown, 1);
  h.Frame();
  EXPECT_TRUE(maid.Active()) << "the bank window is up for her";
  Receive("4C FA");
  EXPECT_FALSE(maid.Active());
}

TEST_F(MaidTest, TheServersAnswersForAnotherSlotOrCutOnlyEndOrChangeNothing) {
  stores.Bag[7].SetItem(kSeasonOutfit, 1, TItemAttributes{});
  TGdUtensil& sprite = ToMenu();
  ToOutfits();
  h.ClickAt(OnChoice(1).X, OnChoice(1).Y);
  box.Close();
  Receive("4C 03 07 CD");  // cut: nothing changes, she still waits
  EXPECT_TRUE(maid.Active());
  EXPECT_EQ(sprite.ItemId, kWinterMaid);
  Receive("4C 03 08 CD 98");  // another slot
  EXPECT_FALSE(maid.Active());
  EXPECT_EQ(sprite.ItemId, kWinterMaid);
  EXPECT_EQ(maid.Speaker->Id, kWinterMaid);

  // A look that is no maid's (the firecracker, 39149) would stand on her cells with a
  // footprint of its own: not taken.
  Use(sprite);
  Receive("4C 03 07 ED 98");
  EXPECT_EQ(sprite.ItemId, kWinterMaid);
  EXPECT_EQ(grid.Record(kMaidNumber).ItemId, kWinterMaid);
  EXPECT_FALSE(maid.Active());
}

TEST_F(MaidTest, TheSpeakerIsTheDefaultFigureForLookCodesBelowTwo) {
  struct Case {
    uint16_t item;
    int32_t speaker;
  };
  const std::vector<Case> cases = {
      {kOldMaid, kWinterMaid},    // look code 1
      {kStool, kWinterMaid},      // look code 0
      {kRabbitMaid, kRabbitMaid}  // look code 4
  };
  for (const Case& c : cases) {
    UtensilManage.RemoveUtensil(kMaidNumber);
    PlaceMaid(c.item);
    maid.ResetState();
    maid.Speaker->Id = 0;
    maid.Start(kMaidNumber);
    EXPECT_EQ(maid.Speaker->Id, c.speaker) << c.item;
  }
}

TEST_F(MaidTest, UsedByATeamMemberSheStaysSilent) {
  player.TeamRole = 2;
  Use(PlaceMaid(kWinterMaid));
  EXPECT_FALSE(maid.Active());
  EXPECT_FALSE(box.Visible);
}

TEST_F(MaidTest, VoicesByTheRandomBands) {
  for (const char* line : {"011", "012", "013", "031", "032", "033"})
    folder.Write(std::string("voice/A_robo_") + line + ".ogg", "OggS");
  struct Case {
    uint32_t drawn;  // r - 1
    std::string greeting, joke;
  };
  const std::vector<Case> cases = {
      {0, "013", "033"},  {9, "013", "033"},  {10, "012", "032"},
      {54, "012", "032"}, {55, "011", "031"}, {99, "011", "031"},
  };
  for (const Case& c : cases) {
    UtensilManage.RemoveUtensil(kMaidNumber);
    h.clock.ScriptRandom({c.drawn});
    TGdUtensil& sprite = PlaceMaid(kWinterMaid);
    Use(sprite);
    EXPECT_EQ(maid.VoiceName, "voice\\A_robo_" + c.greeting) << c.drawn;
    box.Close();
    h.clock.ScriptRandom({c.drawn});
    h.ClickAt(OnChoice(3).X, OnChoice(3).Y);
    EXPECT_EQ(maid.VoiceName, "voice\\A_robo_" + c.joke) << c.drawn;
  }
  // A line whose file is missing leaves no name behind.
  std::filesystem::remove(folder.path() / "voice/A_robo_013.ogg");
  UtensilManage.RemoveUtensil(kMaidNumber);
  h.clock.ScriptRandom({0});
  Use(PlaceMaid(kWinterMaid));
  EXPECT_TRUE(maid.VoiceName.empty());
}

TEST_F(MaidTest, TheResetForgetsTheDialogue) {
  stores.Bag[7].SetItem(kSeasonOutfit, 1, TItemAttributes{});
  ToMenu();
  ToOutfits();
  h.ClickAt(OnChoice(4).X, OnChoice(4).Y);
  box.Close();
  h.ClickAt(OnChoice(4).X, OnChoice(4).Y);  // page 2's "下一頁"
  ASSERT_EQ(maid.Page, 3);
  maid.ResetState();
  EXPECT_FALSE(maid.Active());
  EXPECT_EQ(maid.ActiveSlot, 0);
  EXPECT_EQ(maid.Page, 1);
  EXPECT_TRUE(maid.PendingBody.empty());
  EXPECT_TRUE(maid.VoiceName.empty());
  Receive("4C 03 07 CD 98");
  EXPECT_EQ(grid.Record(kMaidNumber).ItemId, kWinterMaid) << "no dialogue, no change";
}

}  // namespace
}  // namespace housing_testing
