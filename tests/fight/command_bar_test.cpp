// The battle command bar: the ring of command buttons around the acting fighter, its
// commands, the repeat of the last command, its members and its slide; and the pet skill
// list with its skill buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "common/ui_harness.h"
#include "fight/DZ_FightForm1.h"
#include "fight/Se_NPCSkillForm.h"
#include "ui/se_ImgListBox.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/AC_Skill.h"

namespace testing_support {
namespace command_bar_test {
namespace {

class CommandBarTest : public CommandInputTest {
 protected:
  TPoint ButtonAt(int n) const {
    const TSe_FixedButton& b = *bar.CommandButtons[static_cast<size_t>(n)];
    return {b.Left, b.Top};
  }
  TPoint Centre() {
    const TFightField::TCell* cell = g_FightField->Cell(3, 2);
    return {cell->X, cell->Y};
  }
};

TEST_F(CommandBarTest, TheRingOpensAroundTheActingFighterIn200Ms) {
  Fighting();
  EXPECT_EQ(bar.ShownSlot, 1);
  EXPECT_EQ(bar.RingState, 1);
  const TPoint c = Centre();
  struct TCase {
    uint32_t ms;
    TPoint one;
    TPoint four;
  };
  // On the curve from the repeat button's place (-15, -32) to each home, at t = 0, 0.5, 1.
  const TCase cases[] = {
      {0, {-15, -32}, {-15, -32}},
      {100, {-33, -64}, {10, -17}},
      {200, {-16, -96}, {10, 11}},
  };
  uint32_t at = 0;
  for (const TCase& k : cases) {
    clock.Advance(k.ms - at);
    at = k.ms;
    bar.RingStep();
    EXPECT_EQ(ButtonAt(1).X - c.X, k.one.X) << k.ms;
    EXPECT_EQ(ButtonAt(1).Y - c.Y, k.one.Y) << k.ms;
    EXPECT_EQ(ButtonAt(4).X - c.X, k.four.X) << k.ms;
    EXPECT_EQ(ButtonAt(4).Y - c.Y, k.four.Y) << k.ms;
    EXPECT_EQ(ButtonAt(8).X - c.X, -15) << "the repeat button stands still";
  }
  EXPECT_EQ(bar.RingState, 3);
}

TEST_F(CommandBarTest, TheBarSlidesInAndOutIn500Ms) {
  Fighting();
  const int32_t d = bar.StatusHeight + TRE_BattleMainForm::kPanelY;
  bar.Show();
  bar.SetSlide(1);
  bar.SlideStep();
  EXPECT_EQ(bar.SlideY, -d);
  clock.Advance(250);
  bar.SlideStep();
  EXPECT_EQ(bar.SlideY, (d * 250 + 499) / 500 - d);
  clock.Advance(250);
  bar.SlideStep();
  EXPECT_EQ(bar.SlideY, 0);
  EXPECT_EQ(bar.SlideState, 3);
  bar.SetSlide(2);
  clock.Advance(250);
  bar.SlideStep();
  EXPECT_EQ(bar.SlideY, -((d * 250 + 499) / 500));
  clock.Advance(250);
  bar.SlideStep();
  EXPECT_EQ(bar.SlideState, 3);
  EXPECT_FALSE(bar.Visible);
}

TEST_F(CommandBarTest, CommandsByButton) {
  struct TCase {
    const char* name;
    int button;
    uint8_t fightState;
    uint8_t autoFight;
    uint8_t fightType;
    std::string request;
    std::string notice;
  };
  const TCase cases[] = {
      {"defend on itself", 1, 3, 0, 0, std::string("\x32\x01\x03\x02\x03\x02\x75\xEA", 8), ""},
      {"escape on itself", 3, 3, 0, 0, std::string("\x32\x01\x03\x02\x03\x02\x89\xEA", 8), ""},
      {"a spectator's escape", 3, 4, 0, 0, std::string("\x0B\x01\x03", 3), ""},
      {"escape with auto-fight ends it", 3, 3, 1, 0, "", ""},
      {"items in a cooperative fight", 4, 3, 0, 14, "", "協力戰不可使用道具"_b5},
      {"items where none may be used", 4, 3, 0, 12, "", "不可使用道具"_b5},
  };
  TFightForm1 outcome;
  ScopedGlobal<TFightForm1*> form(FightForm1, &outcome);
  for (const TCase& c : cases) {
    g_FightField.reset();
    Fighting();
    player.InFight = c.fightState;
    g_FightField->AutoFight = c.autoFight;
    g_FightField->FightType = c.fightType;
    bar.PressCommand(c.button);
    if (c.request.empty()) {
      EXPECT_TRUE(sent.empty()) << c.name;
    } else {
      ASSERT_EQ(sent.size(), 1u) << c.name;
      EXPECT_EQ(sent[0].substr(0, c.request.size()), c.request) << c.name;
    }
    if (c.notice.empty()) {
      EXPECT_TRUE(lines.empty()) << c.name;
    } else {
      EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", c.notice, 2000}})) << c.name;
    }
    EXPECT_EQ(g_FightField->AutoFight, 0) << c.name;
  }
  Fighting();
  bar.PressCommand(6);
  EXPECT_EQ(Acting().ActionId, 10001) << "attack: the player clicks the target next";
  g_FightField->EndCommandInput();
  for (const int button : {1, 3, 6}) bar.PressCommand(button);
  EXPECT_TRUE(sent.empty()) << "no acting slot, no command";
}

TEST_F(CommandBarTest, ClickingTheActingFighterAgainRepeatsItsLastCommand) {
  Fighting();
  Click(2, 2);
  ASSERT_EQ(sent.size(), 1u);
  sent.clear();
  Receive(peer::CommandRoundMessage());
  EXPECT_EQ(bar.RepeatButton, 6) << "the last command was an untyped action";
  EXPECT_TRUE(bar.CommandButtons[8]->Visible);
  At2(2, 2).HP = 0;
  clock.ScriptRandom({0, 0, 0});
  bar.SelectSlot(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 8), std::string("\x32\x01\x03\x02\x02\x03\x11\x27", 8))
      << "the fallen wolf's place goes to the next living one";
}

TEST_F(CommandBarTest, ARepeatedItemThatIsUsedUpIsNotFound) {
  Fighting();
  Acting().LastCommand[1] = {4, static_cast<uint8_t>(At2(2, 2).Slot), kPotion, 0};
  bar.RepeatButton = 4;
  bar.PressCommand(8);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "找不到要使用的道具"_b5, 1500}}));
}

TEST_F(CommandBarTest, MembersAddUpToFourAndCloseUpWhenOneLeaves) {
  bar.Reset();
  for (uint8_t slot = 1; slot <= 5; ++slot) bar.AddMember(slot);
  EXPECT_EQ(bar.MemberCount, 4);
  EXPECT_EQ(bar.Members, (std::array<uint8_t, 5>{0, 1, 2, 3, 5})) << "the fifth takes the fourth's";
  bar.RemoveMember(2);
  EXPECT_EQ(bar.MemberCount, 3);
  EXPECT_EQ(bar.Members, (std::array<uint8_t, 5>{0, 1, 3, 5, 0}));
  bar.RemoveMember(9);
  EXPECT_EQ(bar.MemberCount, 3);
  for (const int button : {1, 2, 3}) bar.CancelAuto(button);
  bar.SetAutoKind(1, 3);
  bar.SetAutoKind(3, 3);
  EXPECT_EQ(bar.AutoKind, (std::array<uint8_t, 3>{0, 3, 0}));
  bar.CancelAuto(3);
  EXPECT_EQ(bar.AutoKind, (std::array<uint8_t, 3>{0, 0, 0}));
}

// A start listing a teammate twice shows one panel: its leave takes the panel away, leaving
// none for the fighter later placed in its slot.
TEST_F(CommandBarTest, AMemberListedTwiceHasOnePanel) {
  bar.Reset();
  for (const uint8_t slot : {1, 2, 2, 1}) bar.AddMember(slot);
  EXPECT_EQ(bar.MemberCount, 2);
  EXPECT_EQ(bar.Members, (std::array<uint8_t, 5>{0, 1, 2, 0, 0}));
  bar.RemoveMember(2);
  EXPECT_EQ(bar.MemberCount, 1);
  EXPECT_EQ(bar.Members, (std::array<uint8_t, 5>{0, 1, 0, 0, 0}));
}

TEST_F(CommandBarTest, TheOwnPanelIsATargetAndItsGaugesHaveTips) {
  Fighting();
  ASSERT_EQ(bar.MemberCount, 1) << "the player's own fighter is the first member";
  EXPECT_EQ(bar.BarTip(1), "Hp:50/100");
  EXPECT_EQ(bar.BarTip(2), "Sp:50/50");
  EXPECT_EQ(bar.BarTip(5), "") << "no second member";
  bar.HoverMember = 1;
  EXPECT_FALSE(bar.ClickMemberPanel()) << "nothing chosen yet";
  Acting().ActionId = kHeal;
  clock.ScriptRandom({0, 0, 0});
  EXPECT_TRUE(bar.ClickMemberPanel());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 6), std::string("\x32\x01\x03\x02\x03\x02", 6));
}

// A member's portrait frame: struck by its own side's blow, acting, struck by the other side
// or helped by its own, or at rest.
TEST_F(CommandBarTest, APortraitShowsItsFightersMoment) {
  Fighting();
  TFightHum& own = Acting();
  TFightHum& wolf = At2(2, 2);
  TFightHum& other = At2(2, 3);
  wolf.ActionId = kTypedSkill;  // effect kind 1
  other.ActionId = kHeal;       // effect kind 6
  struct TCase {
    const char* name;
    TFightHum* fighter;
    uint8_t acting;
    uint8_t hit;
    TFightHum* striker;
    uint8_t guarding;
    uint8_t frame;
  };
  const TCase cases[] = {
      {"at rest", &own, 0, 0, nullptr, 0, 0},
      {"acting", &own, 1, 0, nullptr, 0, 2},
      {"struck by the other side", &own, 0, 1, &wolf, 0, 2},
      {"struck by its own side", &wolf, 0, 1, &other, 0, 3},
      {"struck by its own side, guarding", &wolf, 0, 1, &other, 1, 0},
      {"helped by its own side", &other, 0, 1, &wolf, 0, 2},
  };
  for (const TCase& c : cases) {
    for (TFightHum* f : {&own, &wolf, &other}) {
      f->Acting = 0;
      f->HasHitMotion = 0;
      f->StruckBy = 0;
      f->Guarding = 0;
    }
    c.fighter->Acting = c.acting;
    c.fighter->HasHitMotion = c.hit;
    c.fighter->StruckBy = c.striker ? c.striker->Slot : 0;
    c.fighter->Guarding = c.guarding;
    EXPECT_EQ(TRE_BattleMainForm::PortraitFrame(*g_FightField, *c.fighter), c.frame) << c.name;
  }
}

// The bar on the headless toolkit: a member's panel, its gauges and their tips, its name and
// level, drawn where the panel's numbers put them.
class CommandBarLayoutTest : public CommandInputTest {
 protected:
  static constexpr uint32_t kPanel = 0x303030;
  static constexpr uint32_t kHp = 0xC00000;
  static constexpr int32_t kFrameW = 27;
  static constexpr int32_t kFrameH = 5;
  CommandBarLayoutTest() {
    h.AddSolidPicture("Pet_Frame_Hp", kFrameW, kFrameH, 0x202020);
    h.AddSolidPicture("Pet_Frame_Sp", kFrameW, kFrameH, 0x202020);
    h.AddSolidPicture("BattleStatus_1", 190, 120, kPanel);
    h.AddSolidPicture("Main_Hp", 70, 6, kHp);
    h.AddSolidPicture("Main_Sp", 70, 6, 0x0000C0);
    shown = &h.AddWindow<TRE_BattleMainForm>();
    barGlobal_.emplace(RE_BattleMainForm, shown);
  }
  UIHarness h;
  TRE_BattleMainForm* shown = nullptr;

 private:
  std::optional<ScopedGlobal<TRE_BattleMainForm*>> barGlobal_;
};

TEST_F(CommandBarLayoutTest, GaugeTipsNameAndLevelStandWhereThePanelPutsThem) {
  player.Name = "Me";
  Fighting();
  ASSERT_EQ(shown->MemberCount, 1);
  shown->Show();
  shown->SetSlide(3);
  h.Frame();
  const int32_t px = TRE_BattleMainForm::PanelX(1);
  const int32_t py = TRE_BattleMainForm::kPanelY;
  // The panel, then the HP gauge at half its width (50 of 100).
  EXPECT_EQ(
      h.CountPixels(TRect{px + 180, py + 100, px + 189, py + 120}, UIHarness::PixelOf(kPanel)),
      9 * 20);
  EXPECT_EQ(h.CountPixels(Bounds(px + 31, py + 36, 35, 1), UIHarness::PixelOf(kHp)), 35);
  EXPECT_EQ(h.CountPixels(Bounds(px + 31 + 35, py + 36, 35, 1), UIHarness::PixelOf(kHp)), 0);
  // The name's two cells and the level's digit strip (none in this cache) over the panel.
  EXPECT_EQ(h.CountPixels(Bounds(px - 22, py - 18, 16, 15), 0xFFFF), 16 * 15);

  // Over the filled part of the HP gauge: its tip, its box standing on the gauge's left and
  // bottom, framed in the border colour.
  h.Move(px + 31 + 5, py + 36 + 2);
  h.Frame();
  EXPECT_EQ(shown->HoverBar, 1);
  const std::string tip = "Hp:50/100";
  const TRect box = TipBoxRect(px + 31, py + 36 + 6, tip);
  const uint16_t border = WinColorToPixel(0xFF0000, false);
  const int32_t w = box.Right - box.Left;
  EXPECT_EQ(h.CountPixels(TRect{box.Left, box.Top, box.Right, box.Top + 1}, border), w);
  EXPECT_EQ(h.CountPixels(TRect{box.Left, box.Bottom - 1, box.Right, box.Bottom}, border), w);
  EXPECT_EQ(h.CountPixels(TRect{box.Left, box.Top - 1, box.Right, box.Top}, border), 0)
      << "nothing above the box";
  // Past the filled part the gauge's picture is still under the mouse: the SP gauge's tip.
  h.Move(px + 20 + 60, py + 37 + 5);
  h.Frame();
  EXPECT_EQ(shown->HoverBar, 2);
  EXPECT_EQ(shown->BarTip(2), "Sp:50/50");
  h.Move(px + 150, py + 60);
  h.Frame();
  EXPECT_EQ(shown->HoverBar, 0);
}

// The element icon of a member's panel shows the member's element as it changes, a picture
// registered after the panel first showed, and the pictures of a cache emptied and filled
// again.
TEST_F(CommandBarLayoutTest, TheElementIconFollowsTheMembersElementAndThePictures) {
  const auto colour = [](int element, uint32_t set) { return set + 0x100000 * uint32_t(element); };
  const auto addIcons = [&](uint32_t set, int last) {
    for (int e = 0; e <= last; ++e)
      h.AddSolidPicture("Icon_Element_" + std::to_string(e) + "_1", 25, 25, colour(e, set));
  };
  addIcons(0x10, 4);
  Fighting();
  shown->Show();
  shown->SetSlide(3);
  const TRect icon = Bounds(TRE_BattleMainForm::PanelX(1) + TRE_BattleMainForm::kElementAt.X,
                            TRE_BattleMainForm::kPanelY + TRE_BattleMainForm::kElementAt.Y, 25, 25);
  const auto shows = [&](int element, uint32_t set) {
    return h.CountPixels(icon, UIHarness::PixelOf(colour(element, set)));
  };
  TFightHum& member = *g_FightField->Fighter(shown->Members[1]);
  member.Element = 2;
  h.Frame();
  EXPECT_EQ(shows(2, 0x10), 25 * 25);
  member.Element = 4;
  h.Frame();
  EXPECT_EQ(shows(4, 0x10), 25 * 25);
  EXPECT_EQ(shows(2, 0x10), 0);
  // An element without a picture shows none until its picture comes.
  member.Element = 5;
  h.Frame();
  EXPECT_EQ(shows(4, 0x10), 0);
  h.AddSolidPicture("Icon_Element_5_1", 25, 25, colour(5, 0x10));
  h.Frame();
  EXPECT_EQ(shows(5, 0x10), 25 * 25);
  // The cache emptied and filled again, other pictures at the indices the icons had.
  h.pictures.FreeAllPics();
  h.AddSolidPicture("Other", 25, 25, 0x0000F8);
  addIcons(0x08, 5);
  h.Frame();
  EXPECT_EQ(shows(5, 0x08), 25 * 25);
}

// An element icon whose picture is released from the cache between two frames shows nothing
// and is not under the mouse, as one without a picture; registered again at its index, with
// other pixels, it shows them.
TEST_F(CommandBarLayoutTest, AnElementIconWhosePictureWasReleasedShowsItOnlyWhenItIsBack) {
  const int32_t picture = h.AddSolidPicture("Icon_Element_2_1", 25, 25, 0x10);
  Fighting();
  shown->Show();
  shown->SetSlide(3);
  const TRect icon = Bounds(TRE_BattleMainForm::PanelX(1) + TRE_BattleMainForm::kElementAt.X,
                            TRE_BattleMainForm::kPanelY + TRE_BattleMainForm::kElementAt.Y, 25, 25);
  g_FightField->Fighter(shown->Members[1])->Element = 2;
  h.Frame();
  ASSERT_EQ(h.CountPixels(icon, UIHarness::PixelOf(0x10)), 25 * 25);
  h.pictures.ReleasePic(picture);
  h.ClearScreen();
  h.Frame();
  EXPECT_EQ(h.CountPixels(icon, UIHarness::PixelOf(0x10)), 0);
  EXPECT_FALSE(shown->ElementIcons[1]->HitTest(icon.Left + 12, icon.Top + 12));
  ASSERT_EQ(h.AddSolidPicture("Icon_Element_2_1", 25, 25, 0x08), picture);
  h.Frame();
  EXPECT_EQ(h.CountPixels(icon, UIHarness::PixelOf(0x08)), 25 * 25);
  EXPECT_TRUE(shown->ElementIcons[1]->HitTest(icon.Left + 12, icon.Top + 12));
}

// The pet's gauges on a member's panel: the small pet panel's HP and SP frames (its frame
// points relative to the panel, which stands at (96, 92) in the member's panel) carry the
// pet's tips, whole rectangles, only while the pet panel shows.
TEST_F(CommandBarLayoutTest, ThePetPanelsFramesCarryThePetsTips) {
  TRE_BattleMainForm& bar2 = *shown;
  const TPoint hpFrame{32, 11};
  const TPoint spFrame{32, 19};
  FightNeighbours.MemberPetFramePos = [&](bool sp) { return sp ? spFrame : hpFrame; };
  Fighting(true);
  player.CurPetId = static_cast<uint16_t>(kPetNpc);
  TFightHum& pet = At2(4, 2);
  pet.HP = 30;
  pet.MaxHP = 40;
  pet.SP = 10;
  pet.MaxSP = 25;
  ASSERT_EQ(bar2.MemberCount, 1);
  bar2.Show();
  bar2.SetSlide(3);
  const int32_t px = TRE_BattleMainForm::PanelX(1) + 96;
  const int32_t py = TRE_BattleMainForm::kPanelY + 92;
  struct TCase {
    const char* where;
    TPoint at;
    int bar;
  };
  const TCase cases[] = {
      {"HP frame's top-left pixel", {px + hpFrame.X, py + hpFrame.Y}, 3},
      {"HP frame's bottom-right pixel",
       {px + hpFrame.X + kFrameW - 1, py + hpFrame.Y + kFrameH - 1},
       3},
      {"right of the HP frame", {px + hpFrame.X + kFrameW, py + hpFrame.Y}, 0},
      {"SP frame's top-left pixel", {px + spFrame.X, py + spFrame.Y}, 4},
      {"below the SP frame", {px + spFrame.X, py + spFrame.Y + kFrameH}, 0},
  };
  for (const TCase& c : cases) {
    h.Move(c.at.X, c.at.Y);
    h.Frame();
    EXPECT_EQ(bar2.HoverBar, c.bar) << c.where;
  }
  EXPECT_EQ(bar2.BarTip(3), "Hp:30/40");
  EXPECT_EQ(bar2.BarTip(4), "Sp:10/25");
  // The tip's box stands on the SP frame's left and bottom.
  h.Move(px + spFrame.X + 3, py + spFrame.Y + 2);
  h.Frame();
  ASSERT_EQ(bar2.HoverBar, 4);
  const TRect box = TipBoxRect(px + spFrame.X, py + spFrame.Y + kFrameH, "Sp:10/25");
  const uint16_t border = WinColorToPixel(0xFF0000, false);
  EXPECT_EQ(h.CountPixels(TRect{box.Left, box.Top, box.Right, box.Top + 1}, border),
            box.Right - box.Left);

  // Without a pet in the fight its panel is not shown and its frames have no tips.
  player.CurPetId = 0;
  h.Move(px + hpFrame.X, py + hpFrame.Y);
  h.Frame();
  EXPECT_EQ(bar2.HoverBar, 0);
  EXPECT_EQ(bar2.BarTip(3), "");
}

class PetSkillListTest : public CommandInputTest {
 protected:
  PetSkillListTest() : list_(Se_NPCSkillForm, &list) {
    TNpcRecord pet = NpcRecord(kPetNpc);
    pet.Skills = {11016, kDearSkill, 0};
    npcs.Load(datwriters::MakeNpcDat({NpcRecord(kWolf), pet}));
  }
  TSe_NPCSkillForm list;

 private:
  ScopedGlobal<TSe_NPCSkillForm*> list_;
};

TEST_F(PetSkillListTest, ARestrictedSkillShowsAsThePlaceholderAndADearOneIsDisabled) {
  Fighting(true);
  player.CurPetSlot = 1;
  list.Show();
  EXPECT_TRUE(list.Visible);
  EXPECT_EQ(list.SkillButtons[0]->SkillId, kPlaceholderSkill);
  EXPECT_FALSE(list.SkillButtons[0]->HasHint);
  EXPECT_EQ(list.SkillButtons[1]->SkillId, kDearSkill);
  EXPECT_EQ(list.SkillButtons[1]->Hint, "S11004 SP:30");
  EXPECT_EQ(list.SkillButtons[1]->Disabled, 1) << "the pet has 10 SP";
  EXPECT_EQ(list.SkillButtons[2]->SkillId, 0);

  list.SkillButtons[1]->PicIndex = 0;
  list.SkillButtons[1]->MouseDown({}, 0, 0);
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "無法使用此特技"_b5, 2000}}));
  list.PickSkill(1);
  EXPECT_EQ(Acting().ActionId, 0) << "a disabled skill is not chosen";
  EXPECT_FALSE(list.Visible);

  player.Pet(1)->Equip[6].ItemId = 23087;
  list.Fill(1);
  EXPECT_EQ(list.SkillButtons[0]->SkillId, 11016) << "offered while the pet wears the item";
}

// A fight may end while the list is open, in the middle of command input: the map screen
// shows no battle list.
TEST_F(PetSkillListTest, AFightEndingWhileTheListIsOpenHidesIt) {
  Fighting(true);
  player.CurPetSlot = 1;
  list.Show();
  ASSERT_TRUE(list.Visible);
  g_FightField.reset();
  EXPECT_FALSE(list.Visible);
}

TEST_F(PetSkillListTest, PickingHidesTheListAlsoOutOfAFight) {
  player.CurPetSlot = 0;
  list.Show();
  EXPECT_FALSE(list.Visible) << "no current pet, no list";
  list.SetVisible(true);
  list.PickSkill(0);
  EXPECT_FALSE(list.Visible);
  list.SetVisible(true);
  list.PickSkill(7);
  EXPECT_FALSE(list.Visible) << "a tag outside the three buttons only hides";
}

}  // namespace
}  // namespace command_bar_test
}  // namespace testing_support
