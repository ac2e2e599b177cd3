// The compound window: where its pictures lie on the screen, what its slots take, the
// compound button's checks and sub-codes, request 23/14, the server's answers 23/13 and
// 23/77 with the cauldron's frames and the fly-in on the fake clock, the two kept choices,
// and the centre-screen effect.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "equip_fixture.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/RE_CompoundForm.h"
#include "items/Se_EquipForm2.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "world/GameFunctions.h"

namespace compound_form_test {

namespace {

using bag_fixture::TNotice;
using equip_fixture::kSword;
using equip_fixture::kVest;
using testing_support::Painting;
using testing_support::ScopedGlobal;
using testing_support::UIHarness;

enum : uint16_t {
  kHerb = 2300,          // a plain material
  kOre = 2301,           // another
  kBook = 2302,          // encyclopedia: kind 141, sub-index 1
  kLuckyBag = 2303,      // kind 149
  kMagicCrystal = 2304,  // category 20
  kCritCrystal = 2305,   // inlay crystal, category 54
  kInlayCrystal = 2306,  // inlay crystal, category 52
  kLarge = 2307,         // two cells wide
  kNoCompound = 2308,
  kShard = 2309,  // crystal-only material, kind 142
  kGun = 2310,    // weapon of category 11
};

TItemRecord Material(uint16_t id, uint8_t category, uint8_t kind, uint8_t slot = 0) {
  TItemRecord r = bag_fixture::Item(id, category, kind, slot, 1, 1);
  r.CompoundValue = 1;
  return r;
}

std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = equip_fixture::EquipRecords();
  for (TItemRecord& piece : r) piece.CompoundValue = 1;
  r.push_back(Material(kHerb, 9, 0));
  r.push_back(Material(kOre, 9, 0));
  r.push_back(Material(kBook, 9, 141));
  r.back().SubIndex = 1;
  r.push_back(Material(kLuckyBag, 9, 149));
  r.push_back(Material(kMagicCrystal, 20, 0));
  r.push_back(Material(kCritCrystal, 54, 0));
  r.push_back(Material(kInlayCrystal, 52, 0));
  r.push_back(Material(kLarge, 9, 0));
  r.back().Width = 2;
  r.push_back(Material(kNoCompound, 9, 0));
  r.back().NoCompound = 1;
  r.push_back(Material(kShard, 9, 142));
  r.push_back(Material(kGun, 11, 0, 3));
  return r;
}

class CompoundFormTest : public equip_fixture::EquipTest {
 protected:
  CompoundFormTest() {
    table_.Load(datwriters::MakeItemDat(Records()));
    InstallCompoundMessages(connect_);
    bag_ = std::make_unique<TSe_EquipForm2>();
    bagGlobal_ = std::make_unique<ScopedGlobal<TSe_EquipForm2*>>(Se_EquipForm2, bag_.get());
    form_ = std::make_unique<TRe_CompoundForm>();
    formGlobal_ = std::make_unique<ScopedGlobal<TRe_CompoundForm*>>(RE_CompoundForm, form_.get());
    bagWindow_ = std::make_unique<ScopedGlobal<TRe_ItemGridForm*>>(BagWindow, bag_.get());
    ItemWindowNeighbours.LoadCompoundSettings = [this](uint8_t& middle, uint8_t& high) {
      middle = keptMiddle_;
      high = keptHigh_;
      return keptFile_;
    };
    ItemWindowNeighbours.SaveCompoundSettings = [this](uint8_t middle, uint8_t high) {
      saved_.push_back({middle, high});
    };
  }
  // A press and a click on the window's cell of a bag slot.
  void Click(int slot) {
    bag_->SyncFromBag();
    form_->SyncFromBag();
    form_->CellPress(slot);
    form_->CellClick(slot);
  }
  void Open() {
    form_->Show();
    bag_->SyncFromBag();
    form_->SyncFromBag();
  }
  bool CompoundMark(int slot) const {
    return stores_.BagLocks[static_cast<size_t>(slot)].Busy[0] != 0;
  }

  platform::FakeClock clock_;
  platform::ScopedClock scopedClock_{clock_};
  std::unique_ptr<TSe_EquipForm2> bag_;
  std::unique_ptr<ScopedGlobal<TSe_EquipForm2*>> bagGlobal_;
  std::unique_ptr<TRe_CompoundForm> form_;
  std::unique_ptr<ScopedGlobal<TRe_CompoundForm*>> formGlobal_;
  std::unique_ptr<ScopedGlobal<TRe_ItemGridForm*>> bagWindow_;
  ScopedGlobal<TItemUseNeighbours> useSeams_{ItemUseNeighbours, {}};
  ScopedGlobal<TItemWindowNeighbours> windowSeams_{ItemWindowNeighbours, {}};
  bool keptFile_ = false;
  uint8_t keptMiddle_ = 0;
  uint8_t keptHigh_ = 0;
  std::vector<std::pair<uint8_t, uint8_t>> saved_;
};

TEST_F(CompoundFormTest, WindowAndSlotPlaces) {
  EXPECT_EQ(form_->Width, 299);
  EXPECT_EQ(form_->Height, 467);
  EXPECT_EQ(form_->Left, (800 - 299) / 2);
  EXPECT_EQ(form_->Top, (600 - 467) / 2);
  EXPECT_EQ(form_->Cells[1]->Left, 24);
  EXPECT_EQ(form_->Cells[1]->Top, 77);
  EXPECT_EQ(form_->Cells[7]->Left, 24 + 34);
  EXPECT_EQ(form_->Cells[7]->Top, 77 + 34);
  const TComImage& main = *form_->SlotCells[1];
  EXPECT_EQ(main.Name, "CompoundItem_Main");
  EXPECT_EQ(TRect(main.Left, main.Top, main.Left + main.Width, main.Top + main.Height),
            TRect(206, 167, 272, 211));
  for (int i = 2; i <= 5; ++i) {
    const TComImage& sub = *form_->SlotCells[static_cast<size_t>(i)];
    EXPECT_EQ(sub.Name, "CompoundItem_Sub");
    EXPECT_EQ(sub.Top, 51 * i + 128) << i;
    EXPECT_EQ(sub.Height, 32);
  }
  EXPECT_EQ(form_->CompoundButton->Left, 299 / 2 - 71);
  EXPECT_EQ(form_->CompoundButton->Top, 429);
}

TEST_F(CompoundFormTest, AClickedBagItemTakesTheNextSlotWithTheMark) {
  Put(3, kHerb, 4);
  Put(8, kHerb, 4);
  Open();
  form_->CellClick(3);
  EXPECT_EQ(form_->Slots[1].BagSlot, 0) << "a click without its press does nothing";
  Click(3);
  Click(8);
  EXPECT_EQ(form_->Slots[1].BagSlot, 3);
  EXPECT_EQ(form_->Slots[2].BagSlot, 8);
  EXPECT_EQ(form_->SlotCells[2]->Count, 4);
  EXPECT_EQ(form_->SlotCells[2]->Hint, "I2300");
  EXPECT_TRUE(CompoundMark(3));
  EXPECT_TRUE(CompoundMark(8));
  // A marked cell is busy: it does not go in twice.
  Click(3);
  EXPECT_EQ(form_->Slots[3].BagSlot, 0);
  EXPECT_EQ(notices_.back(), (TNotice{"物品鎖定中,無法執行操作"_b5, 2000}));
  // The right click on the bag cell takes it out again; on a slot it empties that slot.
  form_->CellRightClick(3);
  EXPECT_EQ(form_->Slots[1].BagSlot, 0);
  EXPECT_FALSE(CompoundMark(3));
  form_->SlotCells[2]->OnRightMouseUpTag(2);
  EXPECT_EQ(form_->Slots[2].BagSlot, 0);
  EXPECT_FALSE(CompoundMark(8));
}

TEST_F(CompoundFormTest, ItemsTheSlotsRefuse) {
  Put(1, kLarge, 1);
  Put(2, kNoCompound, 1);
  Put(4, kHerb, 1);
  Open();
  stores_.BagLocks[4].LockCode = 11;
  struct Case {
    int slot;
    TNotice notice;
  };
  for (const Case& c :
       {Case{1, {"大尺寸物品, 不可以合成"_b5, 2000}}, Case{2, {"此物品不可以合成"_b5, 2000}},
        Case{4, {"物品修復選取中，無法執行這個動作"_b5, 1000}}}) {
    Click(c.slot);
    EXPECT_EQ(notices_.back(), c.notice) << c.slot;
    EXPECT_EQ(form_->Slots[1].BagSlot, 0) << c.slot;
  }
}

TEST_F(CompoundFormTest, TwoEqualStacksSendBothBagSlots) {
  Put(3, kHerb, 4);
  Put(8, kHerb, 4);
  Open();
  Click(3);
  Click(8);
  form_->CompoundClick();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x0E, 0x02, 0x03, 0x08}));
  EXPECT_EQ(form_->Slots[1].BagSlot, 0) << "the slots empty once sent";
  EXPECT_FALSE(CompoundMark(3));
  EXPECT_TRUE(form_->Compounding);
}

TEST_F(CompoundFormTest, CompoundRefusals) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint16_t, int>> materials;  // item and count, slot by slot
    TNotice notice;
    bool slotsEmptied;
  };
  const std::vector<Case> cases = {
      {"one material", {{kHerb, 3}}, {"至少要兩種以上的原料"_b5, 2000}, false},
      {"the encyclopedia first",
       {{kBook, 1}, {kHerb, 1}, {kOre, 1}},
       {"主材質不可是鍊金百科"_b5, 2000},
       false},
      {"two encyclopedias in a stack",
       {{kHerb, 1}, {kBook, 2}, {kOre, 1}},
       {"只能搭配一個鍊金百科使用"_b5, 2000},
       false},
      {"an encyclopedia and one material",
       {{kHerb, 1}, {kBook, 1}},
       {"除鍊金百科之外，原料至少要兩個以上"_b5, 2000},
       false},
      {"a lucky bag with a material",
       {{kLuckyBag, 1}, {kHerb, 1}},
       {"福袋物品無法與其他物品進行合成"_b5, 2000},
       true},
      {"two crystal pieces for one weapon",
       {{kSword, 1}, {kInlayCrystal, 2}},
       {"魔晶石鑲嵌條件為一件未鑲嵌的裝備與一顆魔晶石喔! "_b5, 3000},
       false},
      {"a gun", {{kGun, 1}, {kInlayCrystal, 1}}, {"[ I2310 ]為槍類物品, 不得鑲嵌"_b5, 2000}, false},
      {"a critical crystal on a vest",
       {{kVest, 1}, {kCritCrystal, 1}},
       {"[ P1002 ]非武器類, 不得鑲嵌爆擊水晶"_b5, 2000},
       false},
      {"a shard without a crystal",
       {{kShard, 1}, {kHerb, 1}},
       {"只能與魔晶石進行合成"_b5, 2000},
       false},
  };
  for (const Case& c : cases) {
    form_->Hide();
    for (int slot = 1; slot <= 10; ++slot) stores_.Bag[slot] = TThing{};
    int slot = 1;
    for (const auto& [item, count] : c.materials) Put(slot++, item, count);
    Open();
    for (int s = 1; s < slot; ++s) Click(s);
    notices_.clear();
    form_->CompoundClick();
    EXPECT_TRUE(sent_.empty()) << c.name;
    EXPECT_EQ(notices_, std::vector<TNotice>{c.notice}) << c.name;
    EXPECT_EQ(form_->Slots[1].BagSlot == 0, c.slotsEmptied) << c.name;
  }
}

TEST_F(CompoundFormTest, TheJailRefusesAndAnUnknownItemStopsQuietly) {
  Put(1, kHerb, 1);
  Put(2, kOre, 1);
  Open();
  Click(1);
  Click(2);
  player_.SceneId = kJailScene;
  form_->CompoundClick();
  EXPECT_EQ(notices_.back(), (TNotice{"關監中, 不得合成"_b5, 1500}));
  player_.SceneId = 1;
  notices_.clear();
  form_->Slots[2].ItemId = 9999;
  form_->CompoundClick();
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(sent_.empty());
}

TEST_F(CompoundFormTest, SubCodesBySkillsAndOptions) {
  struct Case {
    const char* name;
    bool middle, high, box;
    uint8_t level;
    std::vector<uint16_t> items;
    uint8_t sub;
  };
  const std::vector<Case> cases = {
      {"no skill", false, false, false, 0, {kHerb, kOre}, 14},
      {"middle, box off", true, false, false, 0, {kHerb, kOre}, 14},
      {"middle, box on", true, false, true, 0, {kHerb, kOre}, 87},
      {"high, level 1", true, true, false, 1, {kHerb, kOre}, 14},
      {"high, level 2", true, true, false, 2, {kHerb, kOre}, 87},
      {"high, level 3", true, true, false, 3, {kHerb, kOre}, 101},
      {"two lucky bags", false, false, false, 0, {kLuckyBag, kLuckyBag}, 115},
      {"magic crystals", true, true, false, 3, {kMagicCrystal, kMagicCrystal}, 115},
  };
  for (const Case& c : cases) {
    form_->Hide();
    sent_.clear();
    stores_.Bag[1] = TThing{};
    stores_.Bag[2] = TThing{};
    Put(1, c.items[0], 1);
    Put(2, c.items[1], 1);
    Open();
    form_->MiddleSkill = c.middle;
    form_->HighSkill = c.high;
    form_->UseMiddle = c.box;
    form_->HighLevel = c.level;
    Click(1);
    Click(2);
    form_->CompoundClick();
    ASSERT_EQ(sent_.size(), 1u) << c.name;
    EXPECT_EQ(sent_[0], Bytes({0x17, c.sub, 2, 1, 2})) << c.name;
  }
}

TEST_F(CompoundFormTest, InlayingAskesFirstWhenAMaterialHoldsACrystal) {
  Put(1, kSword, 1);
  Put(2, kCritCrystal, 1);
  Open();
  Click(1);
  Click(2);
  form_->CompoundClick();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x0E, 2, 1, 2}));

  // A piece that holds a crystal already is refused before any question.
  sent_.clear();
  TItemAttributes inlaid;
  inlaid.Attr8 = kInlayCrystal;
  Put(3, kSword, 1, inlaid);
  Click(3);
  Click(2);
  form_->CompoundClick();
  EXPECT_EQ(notices_.back(), (TNotice{"[ P1003 ]已經鑲嵌過了"_b5, 2000}));
  // Without a crystal piece the question comes; yes sends.
  form_->ClearSlots();
  Put(4, kHerb, 1);
  Click(3);
  Click(4);
  form_->CompoundClick();
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], "有合成原料鑲有魔晶石, 要繼續嗎? "_b5);
  EXPECT_TRUE(sent_.empty());
  yes_();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x0E, 2, 3, 4}));
}

TEST_F(CompoundFormTest, OnlyTheLastResultOfThreeFliesIn) {
  Put(5, kHerb, 1);
  Put(6, kHerb, 1);
  Put(7, kOre, 1);
  Open();
  Click(5);
  Click(6);
  form_->CompoundClick();
  EXPECT_EQ(Rev(13, Bytes({0xFC, 0x08, 0, 5, 0xFC, 0x08, 0, 6, 0xFD, 0x08, 0, 7})),
            TDispatch::kHandled);
  EXPECT_EQ(form_->ResultItem, kOre);
  EXPECT_EQ(form_->ResultCell, 7);
  EXPECT_TRUE(bag_->Cells[5]->Visible);
  EXPECT_TRUE(bag_->Cells[6]->Visible);
  EXPECT_FALSE(bag_->Cells[7]->Visible);

  // The cauldron's frame 14 starts the flight; its end shows the cell again.
  for (int frame = 0; frame < 40 && !form_->ResultShown; ++frame) {
    clock_.Advance(60);
    form_->Draw();
  }
  EXPECT_TRUE(form_->ResultShown);
  EXPECT_EQ(form_->CompoundLight.FrameCounter + 1, TRe_CompoundForm::kFlyFrame);
  for (int frame = 0; frame < 200 && form_->ResultCell != 0; ++frame) {
    clock_.Advance(60);
    form_->Draw();
  }
  EXPECT_EQ(form_->ResultCell, 0);
  EXPECT_TRUE(bag_->Cells[7]->Visible);
  EXPECT_FALSE(form_->Compounding) << "the cauldron idles again";
  EXPECT_EQ(form_->CompoundLight.Loop, 1);
}

TEST_F(CompoundFormTest, ResultsOutsideTheBagOrCutChangeNothing) {
  Put(5, kHerb, 1);
  Open();
  Click(5);
  for (const std::string& m : {Bytes({0x2C, 0x09, 0, 51}), Bytes({0x2C, 0x09, 0, 0}),
                               Bytes({0x2C, 0x09, 0}), std::string()}) {
    Rev(13, m);
    EXPECT_EQ(form_->ResultCell, 0);
    EXPECT_EQ(form_->Slots[1].BagSlot, 5);
  }
  // A hidden window keeps nothing waiting.
  form_->Hide();
  Rev(13, Bytes({0x2C, 0x09, 0, 5}));
  EXPECT_EQ(form_->ResultCell, 0);
  EXPECT_TRUE(bag_->Cells[5]->Visible);
}

TEST_F(CompoundFormTest, InlayResult) {
  Put(4, kSword, 1);
  Open();
  EXPECT_EQ(Rev(77, Bytes({4, 0xFA, 0x08})), TDispatch::kHandled);
  EXPECT_EQ(stores_.Bag[4].Attr8, 2298);
  EXPECT_EQ(Rev(77, Bytes({4, 0x02, 0x09})), TDispatch::kHandled);
  EXPECT_EQ(stores_.Bag[4].Attr8, kInlayCrystal);
  EXPECT_EQ(notices_.back(), (TNotice{"I2306" + "已經鑲嵌到"_b5 + "[ P1003 ]", 2000}));
  EXPECT_EQ(form_->ResultCell, 4);
  EXPECT_FALSE(bag_->Cells[4]->Visible);
  notices_.clear();
  for (const std::string& m : {Bytes({51, 0x06, 0x09}), Bytes({0, 0x06, 0x09}), Bytes({4, 0x06})}) {
    EXPECT_NE(Rev(77, m), TDispatch::kIgnored);
  }
  EXPECT_TRUE(notices_.empty());
}

TEST_F(CompoundFormTest, KeptChoicesFollowTheLevelRule) {
  struct Case {
    uint8_t middle, high;
    bool useMiddle;
    uint8_t level;
  };
  for (const Case& c : {Case{1, 0, true, 0}, Case{0, 3, false, 3}, Case{1, 2, true, 2},
                        Case{0, 7, false, 1}, Case{0, 255, false, 1}}) {
    keptFile_ = true;
    keptMiddle_ = c.middle;
    keptHigh_ = c.high;
    form_->HighLevel = 0;
    form_->Show();
    EXPECT_EQ(form_->UseMiddle, c.useMiddle) << int(c.high);
    EXPECT_EQ(form_->HighLevel, c.level) << int(c.high);
    form_->Hide();
  }
  // Hiding a window that is not shown keeps nothing; hiding a shown one keeps its choices.
  saved_.clear();
  form_->Hide();
  EXPECT_TRUE(saved_.empty());
  keptFile_ = false;
  form_->Show();
  form_->MiddleSkill = true;
  form_->HighSkill = true;
  form_->ChooseLevel(3);
  form_->Hide();
  EXPECT_EQ(saved_, (std::vector<std::pair<uint8_t, uint8_t>>{{0, 3}}));
}

TEST_F(CompoundFormTest, OptionsFollowTheSkills) {
  Open();
  form_->MiddleSkill = true;
  form_->HighSkill = false;
  form_->UseMiddle = true;
  form_->HighLevel = 2;
  form_->UpdateOptions();
  EXPECT_TRUE(form_->MiddleCheckBox->Visible);
  EXPECT_FALSE(form_->LevelButton->Visible);
  EXPECT_EQ(form_->HighLevel, 0);
  form_->HighSkill = true;
  form_->UpdateOptions();
  EXPECT_FALSE(form_->MiddleCheckBox->Visible);
  EXPECT_TRUE(form_->LevelButton->Visible);
  EXPECT_EQ(form_->HighLevel, 1);
  form_->MiddleSkill = false;
  form_->HighSkill = false;
  form_->UpdateOptions();
  EXPECT_FALSE(form_->MiddleCheckBox->Visible);
  EXPECT_FALSE(form_->UseMiddle) << "a hidden box is unticked";
}

TEST_F(CompoundFormTest, TheTradeLockKeepsTheWindowShut) {
  ItemUseNeighbours.CheckTradeSafetyLock = [](uint8_t action) { return action == 6; };
  form_->ToggleVisible();
  EXPECT_FALSE(form_->Visible);
  ItemUseNeighbours.CheckTradeSafetyLock = nullptr;
  form_->ToggleVisible();
  EXPECT_TRUE(form_->Visible);
  form_->ToggleVisible();
  EXPECT_FALSE(form_->Visible);
}

TEST_F(CompoundFormTest, CentreEffectNeedsItsPicture) {
  ShowCenterEffect("NoSuchPicture", 200);
  EXPECT_FALSE(CenterEffectOn());
  StopCenterEffect();
  EXPECT_FALSE(CenterEffectOn());
}

// --- on the screen ---

// A picture of the window as a solid block of its own colour, so the screen shows where the
// window puts it; `rect` is in the window.
struct TBlock {
  const char* picture;
  TRect rect;
  uint32_t rgb;
};

// Buttons keep their states under each other: three of them fit every state drawn.
void AddButtonPicture(UIHarness& h, const TBlock& b) {
  h.AddSolidPicture(b.picture, b.rect.Right - b.rect.Left, 3 * (b.rect.Bottom - b.rect.Top), b.rgb);
}

void FillBlock(Painting& p, TPoint origin, const TBlock& b, uint32_t rgb) {
  p.Fill({origin.X + b.rect.Left, origin.Y + b.rect.Top, origin.X + b.rect.Right,
          origin.Y + b.rect.Bottom},
         UIHarness::PixelOf(rgb));
}

TEST(CompoundFormLayout, ButtonsAndOptionsLieWhereTheWindowPlacesThem) {
  UIHarness h;
  constexpr uint32_t kSkin = 0x204060;
  constexpr uint32_t kFrameRgb = 0xE0E0E0;
  h.AddSolidPicture("Form_Compound_1", 299, 467, kSkin);
  // The buttons at the bottom centre, 56 x 20, and the small close button.
  const std::vector<TBlock> buttons = {
      {"Btn_Close_S_1", {249, 24, 267, 42}, 0xC00000},
      {"Btn_Compound_1", {299 / 2 - 71, 429, 299 / 2 - 15, 449}, 0x00C0C0},
      {"Btn_Close_1", {299 / 2 + 15, 429, 299 / 2 + 71, 449}, 0x0000C0},
  };
  const TBlock checkBox{"btn_UnCheck_1", {21, 50, 37, 66}, 0xC0C000};
  const TBlock levelButton{"Btn_CompSk_2", {56, 47, 99, 67}, 0x8000C0};
  // The popup's levels, 3 at the top; the frame around them, hollow.
  const std::vector<TBlock> levels = {
      {"Btn_CompSk_3", {56, -15, 99, 5}, 0xC08000},
      {"Btn_CompSk_2", {56, 5, 99, 25}, levelButton.rgb},
      {"Btn_CompSk_1", {56, 25, 99, 45}, 0x0080C0},
  };
  const TBlock skillIcon{"Icon_UseCompoundSkill", {56 - 38, 47, 56 - 38 + 30, 67}, 0x40C040};
  const TRect frame{54, -17, 101, 67};
  for (const TBlock& b : buttons) AddButtonPicture(h, b);
  AddButtonPicture(h, checkBox);
  for (const TBlock& b : levels) AddButtonPicture(h, b);
  h.AddSolidPicture(skillIcon.picture, 30, 20, skillIcon.rgb);
  const int32_t frameW = frame.Right - frame.Left;
  const int32_t frameH = frame.Bottom - frame.Top;
  std::vector<uint32_t> frameRgb(static_cast<size_t>(frameW * frameH), UIHarness::kTransparent);
  for (int32_t y = 0; y < frameH; ++y) {
    for (int32_t x = 0; x < frameW; ++x) {
      if (x < 2 || y < 2 || x >= frameW - 2 || y >= frameH - 2) {
        frameRgb[static_cast<size_t>(y * frameW + x)] = kFrameRgb;
      }
    }
  }
  h.AddPicture("Icon_RoleSelectFrame", frameW, frameH, frameRgb);
  auto& form = h.AddWindow<TRe_CompoundForm>();
  ScopedGlobal<TRe_CompoundForm*> global{RE_CompoundForm, &form};
  form.Show();
  const TPoint at{form.Left, form.Top};
  EXPECT_EQ(at.X, (800 - 299) / 2);
  EXPECT_EQ(at.Y, (600 - 467) / 2);

  struct Case {
    const char* what;
    bool middle, high, popup;
  };
  for (const Case& c : {Case{"no alchemy skill", false, false, false},
                        Case{"the middle skill: the check box", true, false, false},
                        Case{"both skills: the level button", true, true, false},
                        Case{"both skills, the popup open", true, true, true}}) {
    SCOPED_TRACE(c.what);
    form.MiddleSkill = c.middle;
    form.HighSkill = c.high;
    form.HighLevel = 2;
    form.LevelPopupOpen = c.popup;
    // The popup stays open while the mouse is over it.
    h.Move(c.popup ? at.X + 60 : 0, c.popup ? at.Y + 10 : 0);
    // The options take their places in one frame and show in the next; the caption's
    // text is the editor's own drawing, held by its place below.
    h.Frame();
    form.MiddleCaption->SetText("");
    h.ClearScreen(0);
    h.Frame();
    Painting expected({at.X, at.Y - 17, at.X + 299, at.Y + 467}, 0);
    expected.Fill({at.X, at.Y, at.X + 299, at.Y + 467}, UIHarness::PixelOf(kSkin));
    for (const TBlock& b : buttons) FillBlock(expected, at, b, b.rgb);
    if (c.middle && !c.high) FillBlock(expected, at, checkBox, checkBox.rgb);
    if (c.high) {
      FillBlock(expected, at, levelButton, levelButton.rgb);
      FillBlock(expected, at, skillIcon, skillIcon.rgb);
    }
    if (c.popup) {
      // The frame is the window's own drawing, so the buttons lie over it.
      const auto border = [&](TRect r) { FillBlock(expected, at, {"", r, 0}, kFrameRgb); };
      border({frame.Left, frame.Top, frame.Right, frame.Top + 2});
      border({frame.Left, frame.Bottom - 2, frame.Right, frame.Bottom});
      border({frame.Left, frame.Top, frame.Left + 2, frame.Bottom});
      border({frame.Right - 2, frame.Top, frame.Right, frame.Bottom});
      for (const TBlock& b : levels) FillBlock(expected, at, b, b.rgb);
      FillBlock(expected, at, levelButton, levelButton.rgb);
    }
    EXPECT_EQ(h.Differences(expected), "");
    // The caption beside the check box, read-only.
    const TSe_Editor& caption = *form.MiddleCaption;
    EXPECT_EQ(testing_support::RectText({caption.Left, caption.Top, caption.Left + caption.Width,
                                         caption.Top + caption.Height}),
              "38,53,188,63");
    EXPECT_EQ(caption.Visible, c.middle && !c.high);
  }
}

// The cauldron's strip: 23 frames of 20 x 10, each of its own colour.
constexpr int32_t kStripWidth = 20;
constexpr int32_t kStripFrame = 10;
constexpr uint32_t kFlyRgb = 0xE0E0E0;

uint32_t FrameRgb(int frame) {
  return static_cast<uint32_t>(frame * 10) << 16 | 0x0000C0;
}

class CompoundLightTest : public CompoundFormTest {
 protected:
  CompoundLightTest() {
    std::vector<uint32_t> strip;
    for (int frame = 1; frame <= 23; ++frame) {
      strip.insert(strip.end(), static_cast<size_t>(kStripWidth * kStripFrame), FrameRgb(frame));
    }
    h_.AddPicture("Compounding", kStripWidth, 23 * kStripFrame, strip);
    // The result's icon: items without a picture of their own fly the stand-in.
    h_.AddSolidPicture("1000", 32, 32, kFlyRgb);
    // The window was built before the pictures: closing it sets the cauldron up again.
    form_->Hide();
  }
  // The frame the cauldron shows standing on its bottom centre at (x, y) of the window; 0
  // when none of its frames is there.
  int FrameAt(int32_t x, int32_t y) const {
    const uint16_t pixel = h_.Pixel(form_->Left + x, form_->Top + y - kStripFrame / 2);
    for (int frame = 1; frame <= 23; ++frame) {
      if (pixel == UIHarness::PixelOf(FrameRgb(frame))) return frame;
    }
    return 0;
  }
  // One 60 ms step of the window's drawing on a cleared screen.
  void Step() {
    h_.clock.Advance(60);
    h_.ClearScreen(0);
    form_->Draw();
  }

  UIHarness h_;
  // The lights draw into the frame, which here is the harness's screen.
  ScopedGlobal<uint16_t*> frame_{FrameBuffer, h_.back.Pixels};
};

TEST_F(CompoundLightTest, TheCauldronLoopsWhileIdleAndPlaysOnceAfterARequest) {
  Put(5, kHerb, 1);
  Put(6, kHerb, 1);
  Put(7, kOre, 1);
  Open();
  // Idle: frame after frame every 60 ms at (238, 162), round again after the 23rd, and
  // nothing else drawn around it.
  for (int step = 0; step < 30; ++step) {
    Step();
    ASSERT_EQ(FrameAt(238, 162), step % 23 + 1) << step;
  }
  const TPoint at{form_->Left, form_->Top};
  Painting idle({at.X + 200, at.Y + 100, at.X + 290, at.Y + 180}, 0);
  idle.Fill({at.X + 238 - 10, at.Y + 162 - 10, at.X + 238 + 10, at.Y + 162},
            UIHarness::PixelOf(FrameRgb(30 % 23 + 1)));
  Step();
  EXPECT_EQ(h_.Differences(idle), "");

  // A request plays it once from the first frame at (260, 130); the answer's result flies
  // from (260, 70) into its cell once the play reaches frame 14.
  Click(5);
  Click(6);
  form_->CompoundClick();
  ASSERT_EQ(sent_.size(), 1u);
  Rev(13, Bytes({0xFD, 0x08, 0, 7}));
  const TRect startBox{at.X + 260 - 16, at.Y + 70 - 32, at.X + 260 + 16, at.Y + 70};
  const TPoint cell = form_->Cells[7]->GetScreenPos();
  const TRect cellBox{cell.X, cell.Y, cell.X + 32, cell.Y + 32};
  bool landed = false;
  const auto seeLanding = [&] {
    landed = landed || h_.CountPixels(cellBox, UIHarness::PixelOf(kFlyRgb)) == 32 * 32;
  };
  for (int frame = 1; frame <= 23; ++frame) {
    Step();
    ASSERT_EQ(FrameAt(260, 130), frame);
    EXPECT_EQ(FrameAt(238, 162), 0) << "the idle cauldron is gone";
    // The flight starts in the pass that moves the play on to frame 14, at its start.
    if (frame < 13) EXPECT_FALSE(form_->ResultShown) << frame;
    if (frame == 13) {
      EXPECT_TRUE(form_->ResultShown);
      EXPECT_EQ(h_.CountPixels(startBox, UIHarness::PixelOf(kFlyRgb)), 32 * 32);
      EXPECT_FALSE(bag_->Cells[7]->Visible) << "the result's cell waits for its icon";
    }
    seeLanding();
  }
  // Played out: idle again from the first frame; the icon lands on its cell, which shows
  // again.
  Step();
  seeLanding();
  EXPECT_EQ(FrameAt(260, 130), 0);
  EXPECT_EQ(FrameAt(238, 162), 1);
  EXPECT_FALSE(form_->Compounding);
  for (int step = 0; step < 50 && form_->ResultCell != 0; ++step) {
    Step();
    seeLanding();
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(form_->ResultCell, 0);
  EXPECT_TRUE(bag_->Cells[7]->Visible);
}

}  // namespace

}  // namespace compound_form_test
