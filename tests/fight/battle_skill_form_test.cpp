// The in-battle skill picker on the headless toolkit: its layout against the window's
// numbers, the grey icons of skills the acting fighter cannot use now, the clicks on its
// rows, the recent row, the description box and its closing without an acting slot.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "common/ui_harness.h"
#include "fight/RE_BattleSkillForm.h"
#include "fight/RE_SkillForm.h"
#include "fight/SkillFormNeighbours.h"
#include "items/se_ItemObject.h"

namespace testing_support {
namespace battle_skill_form_test {
namespace {

// Three colours that differ from each other, so a pixel count inside an icon's place tells the
// normal icon from the grey one and from the window's background.
constexpr uint32_t kSkin = 0x404040;
constexpr uint32_t kIcon = 0xC00000;
constexpr uint32_t kGrey = 0x0000C0;
// The skill that LayoutListsAndGreyIcons refuses through CheckSkillUsable; it is learned like the
// others, so it has a row and only its icon differs.
constexpr uint16_t kSpare = 11006;
// A skill whose id the role model's list holds.
constexpr uint16_t kRoleModelListed = 11075;

// Fixture that puts the picker on the headless toolkit over the inherited command input state. The
// constructor loads a small skill table and its pictures, gives the player five skills by key and
// one more through EquipSkills, and adds the window. The tests then press button 7 on the command
// bar and look at the picker's lists, its pixels and what the clicks send.
class BattleSkillFormTest : public CommandInputTest {
 protected:
  BattleSkillFormTest() {
    std::vector<TSkillRecord> table = {
        Skill(10001, 0, 1, 0),
        Skill(kSelfSkill, 1, 1, 3, 0, 1),
        Skill(kHeal, 1, 6, 1, 0, 2),
        Skill(kSealBarred, 1, 1, 0, 0, 3),
        Skill(kTypedSkill, 2, 1, 0, 15, 9),
        Skill(kSpare, 2, 1, 0, 0, 4),
        Skill(kEarthSkill, 0, 1, 0),
        Skill(kRoleModelListed, 1, 1, 0),
        Skill(60021, 8, 1, 3),
        Skill(60041, 8, 12, 3),
    };
    // The icon number is the id modulo 1000: 11075 gives 75 and the pictures Icon_sk75s and
    // Icon_sk75s_g. 10001 and 11001 both give 1 and so share their names, which is harmless as all
    // normal icons have one colour and all grey ones another.
    for (TSkillRecord& s : table) {
      s.Value100 = static_cast<uint16_t>(s.Id % 1000);
      s.SecondText = "About " + s.Name;
      h.AddSolidPicture("Icon_sk" + std::to_string(s.Value100) + "s", 24, 24, kIcon);
      h.AddSolidPicture("Icon_sk" + std::to_string(s.Value100) + "s_g", 24, 24, kGrey);
    }
    // Index 4 is kTypedSkill, so this line depends on the order of the table above. It comes after
    // the loop, so the description keeps the earlier name, and before MakeSkillDat, so the loaded
    // data has the new one.
    table[4].Name = "Seventh";  // a 7-character name
    skillTable_.Load(datwriters::MakeSkillDat(table));
    h.AddSolidPicture("Form_BattleSkill_1", TRe_BattleSkillForm::kWidth,
                      TRe_BattleSkillForm::kHeight, kSkin);
    h.AddSolidPicture("Btn_ArrowUp_1", 17, 17, 0x00C0C0);
    h.AddSolidPicture("Btn_ArrowDn_1", 17, 17, 0xC0C000);
    h.AddSolidPicture("Btn_Close_1", 56, 20, 0xC000C0);
    // The indices are the skills' keys, the last argument in the table above, not their ids. They
    // are set out of order here, while the list is expected in key order.
    for (const uint16_t key : {1, 2, 3, 9, 4}) player.SkillLevels[key].Level = 2;
    player.EquipSkills[1] = kEarthSkill;
    picker = &h.AddWindow<TRe_BattleSkillForm>();
    pickerGlobal_.emplace(Re_BattleSkillForm, picker);
  }
  // The point to click for choosing a row: 40 pixels in lies to the right of the icon, which
  // covers 2 to 26, so the click falls on the row's text.
  TPoint RowPoint(const TRe_ImgListItem& list, int row) const {
    const TPoint at = list.GetRowPos(row);
    return {at.X + 40, at.Y + 10};
  }
  // The pixels of the icon of a shown row between the row above's level digits and its own,
  // as the list places it.
  int64_t IconPixels(const TRe_ImgListItem& list, int slot, uint32_t rgb) const {
    // The rectangle is 24 wide and 10 high, so a wholly visible icon of the asked colour gives 24
    // * 10 = 240 pixels and any other colour gives 0. For slot 0 it covers the lines from pos.Y +
    // 1 up to, but not including, pos.Y + 11.
    const TPoint pos = list.GetScreenPos();
    const int32_t y = pos.Y + static_cast<int32_t>(slot * list.Pitch()) - 2;
    return h.CountPixels(TRect{pos.X + 2, y + 3, pos.X + 26, y + 13}, UIHarness::PixelOf(rgb));
  }
  // Starts command input and opens the picker by the same button the player uses. The frame lets
  // the window draw before a test counts pixels or clicks.
  void Open() {
    Fighting();
    bar.PressCommand(7);
    h.Frame();
  }
  // The player's pet on the field; null without one.
  static TFightHum* PetFighter() {
    for (int slot = 1; slot <= kFightSlots; ++slot)
      if (g_FightField->Fighter(slot)->Kind == kKindPet) return g_FightField->Fighter(slot);
    return nullptr;
  }

  UIHarness h;
  TRe_BattleSkillForm* picker = nullptr;

 private:
  // Optional because the window exists only once the constructor's body has run. It is declared
  // after the harness, so it is destroyed before it.
  std::optional<ScopedGlobal<TRe_BattleSkillForm*>> pickerGlobal_;
};

TEST_F(BattleSkillFormTest, LayoutListsAndGreyIcons) {
  // The check takes the id by reference: for kSpare it sets the id to 0 and returns 255, for other
  // skills it returns 0 and leaves the id alone. Only the row of kSpare may therefore turn grey.
  FightCommandNeighbours.CheckSkillUsable = [](const TFightHum&, uint16_t& id, uint8_t) {
    if (id != kSpare) return uint8_t{0};
    id = 0;
    return uint8_t{255};
  };
  // Raised from the fixture's 2 before the lists are filled, so the level text of the row for key
  // 9 can be told from its neighbours.
  player.SkillLevels[9].Level = 7;
  Open();
  ASSERT_TRUE(picker->Visible) << "button 7 opens the picker";
  // The window is 274 by 353. The expected corner fits a screen of 800 by 600: (800 - 274) / 2 =
  // 263, and (600 - 353) / 2 = 123 with the half dropped.
  EXPECT_EQ((TRect{picker->Left, picker->Top, picker->Left + picker->Width,
                   picker->Top + picker->Height}),
            (TRect{263, 123, 537, 476}))
      << "centred";
  // The places are relative to the window, not to the screen. Both lists run from 17 to 259, which
  // gives the width of 242 that the description test uses.
  struct TPlace {
    const TSe_Component* part;
    TRect at;
  };
  const TPlace places[] = {
      {picker->PageUpButton, {130, 127, 147, 144}}, {picker->PageDownButton, {130, 292, 147, 309}},
      {picker->CloseButton, {111, 318, 167, 338}},  {picker->RecentList, {17, 42, 259, 123}},
      {picker->SkillList, {17, 151, 259, 288}},
  };
  for (const TPlace& p : places)
    EXPECT_EQ(RectText({p.part->Left, p.part->Top, p.part->Left + p.part->Width,
                        p.part->Top + p.part->Height}),
              RectText(p.at));
  EXPECT_EQ(picker->SkillList->VisibleRows, 5);
  EXPECT_EQ(picker->RecentList->Pitch(), 28);

  // Keys 1, 2, 3, 4, 9 in key order, then the learned earth skill at level 1.
  const std::vector<std::string> extras = {"11001", "11003", "15222", "11006", "11005", "17018"};
  // Extras holds each row's skill id as decimal text; other tests find their row by it. Table
  // entries the player has not learned, such as 11075, must not appear.
  EXPECT_EQ(picker->SkillList->Extras, extras);
  // Row 4 is key 9, the renamed skill: 7 characters of name, 14 spaces and 5 characters of cost
  // make the 26.
  EXPECT_EQ(picker->SkillList->RowRecords[4].Texts[1].EntryText.str(),
            "Seventh" + std::string(14, ' ') + "15 sp")
      << "name and cost fill 26 characters";
  EXPECT_EQ(picker->SkillList->RowRecords[4].Texts[2].EntryText.str(), "7");
  EXPECT_EQ(picker->SkillList->RowRecords[5].Texts[2].EntryText.str(), "1");

  h.Frame();
  // Slot 3 is kSpare, the fourth id in the expected list, so it alone must show the grey picture.
  for (int slot = 0; slot < 5; ++slot) {
    const uint32_t expected = slot == 3 ? kGrey : kIcon;
    EXPECT_EQ(IconPixels(*picker->SkillList, slot, expected), 24 * 10) << "row " << slot;
  }
  // The sixth row lies below the page: the arrow brings it and remembers the player's top.
  h.ClickAt({picker->Left + 135, picker->Top + 300});
  EXPECT_EQ(picker->SkillList->TopIndex, 1);
  EXPECT_EQ(picker->PlayerTopRow, 1);
  // The list has scrolled by one, so a new frame must be drawn before counting: slot 4 now shows
  // row 5, the earth skill.
  h.Frame();
  EXPECT_EQ(IconPixels(*picker->SkillList, 4, kIcon), 24 * 10);
}

TEST_F(BattleSkillFormTest, ClicksOnRows) {
  // One click on the row of a skill and what must follow. An empty request means that nothing may
  // be sent, an empty notice text that no line may appear, and stays tells whether the picker is
  // still open afterwards.
  struct TCase {
    const char* name;
    uint16_t skill;
    bool sealed;
    bool crystal;
    int shown;  // 0: the acting slot
    std::string request;
    TFightLine notice;
    bool stays;
  };
  const TCase cases[] = {
      {"a skill on others waits for the target", kTypedSkill, false, false, 0, "", {}, false},
      {"a self-only skill goes at once",
       kSelfSkill,
       false,
       false,
       0,
       std::string("\x32\x01\x03\x02\x03\x02\xF9\x2A", 8),
       {},
       false},
      {"sealed",
       kSealBarred,
       true,
       false,
       0,
       "",
       {"system", "該技能封印中,無法使用"_b5, 1200},
       true},
      {"no crystal",
       kEarthSkill,
       false,
       false,
       0,
       "",
       {"system", "沒有地琉璃無法使用該特技"_b5, 2000},
       true},
      {"self-only while the bar shows a wolf",
       kSelfSkill,
       false,
       false,
       2,
       "",
       {"system", "該技能不可對此目標使用"_b5, 1500},
       false},
      {"on the wolf the bar shows",
       kTypedSkill,
       false,
       false,
       2,
       std::string("\x32\x01\x03\x02\x02\x02\xFD\x2A", 8),
       {},
       false},
  };
  for (const TCase& c : cases) {
    // A new fight for each case, so that what one case sets on its fighters, such as the seal,
    // does not reach the next.
    g_FightField.reset();
    Open();
    ASSERT_TRUE(picker->Visible) << c.name;
    // The seal and the shown slot are set once the picker is open, so the refusal has to come from
    // the click and not from the opening.
    if (c.sealed) Acting().States[3].Group = 178;
    if (c.shown != 0) bar.ShownSlot = static_cast<int8_t>(At2(2, c.shown).Slot);
    int row = -1;
    for (int r = 0; r < picker->SkillList->GetCount(); ++r)
      if (picker->SkillList->Extras[static_cast<size_t>(r)] == std::to_string(c.skill)) row = r;
    ASSERT_GE(row, 0) << c.name;
    // Only five rows are shown at once. The earth skill is the sixth, so without scrolling its
    // point would lie below the page.
    picker->SkillList->ScrollTo(row);
    h.Frame();
    h.ClickAt(RowPoint(*picker->SkillList, row));
    if (c.request.empty()) {
      EXPECT_TRUE(sent.empty()) << c.name;
    } else {
      ASSERT_EQ(sent.size(), 1u) << c.name;
      // Only as many bytes as the case gives are compared; what follows them in the request is not
      // checked.
      EXPECT_EQ(sent[0].substr(0, c.request.size()), c.request) << c.name;
    }
    if (c.notice.Text.empty()) {
      EXPECT_TRUE(lines.empty()) << c.name;
    } else {
      EXPECT_EQ(lines, std::vector<TFightLine>{c.notice}) << c.name;
    }
    EXPECT_EQ(picker->Visible, c.stays) << c.name;
    // The case is picked out by its name, so a change of the name in the table must be made here
    // too, or this check silently stops running.
    if (std::string(c.name) == "a skill on others waits for the target")
      EXPECT_EQ(Acting().ActionId, kTypedSkill) << c.name;
    // Holds for the self-only skill aimed at the wolf alone; the other case with a shown slot
    // expects a request.
    if (c.shown == 2 && c.request.empty()) {
      EXPECT_EQ(Acting().ActionId, 0) << "the command is taken back";
      EXPECT_TRUE(bar.CommandButtons[1]->Visible) << "and the bar is back";
    }
    // Both records grow across the cases, and the checks above count on finding them empty at the
    // start of each.
    sent.clear();
    lines.clear();
  }
}

TEST_F(BattleSkillFormTest, TheRecentRowMovesToTheFrontAndAPetsRowEnds) {
  Fighting(true);
  // The player's entries start at index 1. Zeros after the last skill add no rows, so two ids here
  // give a list of two.
  g_FightManage->RecentSkills = {0, kHeal, kSelfSkill, 0, 0, 0, 0, 0};
  g_FightField->RememberLastCommand(1, 1, kHeal, 0);
  EXPECT_EQ(g_FightManage->RecentSkills[1], kHeal) << "the first stays first";
  g_FightField->RememberLastCommand(1, 1, kSelfSkill, 0);
  EXPECT_EQ(g_FightManage->RecentSkills[1], kSelfSkill) << "the second swaps with the first";
  EXPECT_EQ(g_FightManage->RecentSkills[2], kHeal);

  bar.PressCommand(7);
  ASSERT_TRUE(picker->Visible);
  EXPECT_EQ(picker->RecentList->Extras, (std::vector<std::string>{"11001", "11003"}));
  // A skill not yet in the row goes to the front and pushes the others back, and the open picker
  // shows it without ShowRecent being called.
  g_FightField->RememberLastCommand(1, 1, kTypedSkill, 0);
  EXPECT_EQ(picker->RecentList->Extras, (std::vector<std::string>{"11005", "11001", "11003"}))
      << "the shown row follows";

  // The pet: its second recent skill is one it no longer knows, so the row ends there.
  npcs.Load(datwriters::MakeNpcDat({NpcRecord(kWolf), [] {
                                      TNpcRecord pet = NpcRecord(kPetNpc);
                                      pet.Skills = {kHeal, 0, 0};
                                      return pet;
                                    }()}));
  // SkillEntries counts from 1 while the record's Skills counts from 0, so this is the level of
  // kHeal, the "4" expected in the row.
  player.Pet(1)->SkillEntries[1].Level = 4;
  player.CurPetSlot = 1;
  // The acting pet's entries start at index 5. Its record now lists only kHeal, so kSelfSkill at
  // index 6 ends the row and one id is left.
  g_FightManage->RecentSkills[5] = kHeal;
  g_FightManage->RecentSkills[6] = kSelfSkill;
  g_FightManage->RecentSkills[7] = kTypedSkill;
  const TFightHum* pet = PetFighter();
  ASSERT_NE(pet, nullptr);
  g_FightField->SetActingSlot(pet->Slot);
  picker->ShowRecent();
  EXPECT_EQ(picker->RecentList->Extras, (std::vector<std::string>{"11003"}));
  EXPECT_EQ(picker->RecentList->RowRecords[0].Texts[2].EntryText.str(), "4");
}

// A pet's own skill is chosen as itself even when its id is one of the role model's,
// which stand for the player's own role-model skill.
TEST_F(BattleSkillFormTest, APetsOwnSkillIsChosenAsItself) {
  Fighting(true);
  npcs.Load(datwriters::MakeNpcDat({NpcRecord(kWolf), [] {
                                      TNpcRecord pet = NpcRecord(kPetNpc);
                                      pet.Skills = {kRoleModelListed, 0, 0};
                                      return pet;
                                    }()}));
  player.Pet(1)->SkillEntries[1].Level = 1;
  player.CurPetSlot = 1;
  TFightHum* pet = PetFighter();
  ASSERT_NE(pet, nullptr);
  // The pet must be the acting fighter before the button is pressed, as the picker lists the
  // skills of whoever is acting: one row here instead of the player's six.
  g_FightField->SetActingSlot(pet->Slot);
  bar.PressCommand(7);
  h.Frame();
  ASSERT_TRUE(picker->Visible);
  ASSERT_EQ(picker->SkillList->Extras, std::vector<std::string>{"11075"});
  h.ClickAt(RowPoint(*picker->SkillList, 0));
  EXPECT_EQ(pet->ActionId, kRoleModelListed);
}

TEST_F(BattleSkillFormTest, TheDescriptionFlipsLeftNearTheRightEdge) {
  Open();
  const TPoint at = RowPoint(*picker->SkillList, 1);
  h.Move(at.X, at.Y);
  h.Frame();
  TPoint box;
  std::string text;
  ASSERT_TRUE(picker->DescriptionPlace(800, box, text));
  EXPECT_EQ(text, "About S11003");
  const TPoint list = picker->SkillList->GetScreenPos();
  // The box stands 5 pixels to the right of the list, level with the row's top. With the window at
  // 263 the list starts at 280, so the box starts at 527.
  EXPECT_EQ(box, (TPoint{list.X + 242 + 5, picker->SkillList->GetRowPos(1).Y}));
  // At the right edge the window starts at 526 and the list at 543. A box on the right would start
  // at 790, too near the screen's width of 800, so it goes left to 543 - 136 = 407.
  picker->SetPosition(800 - TRe_BattleSkillForm::kWidth, picker->Top);
  // The window has moved, so the mouse must follow it to stay over the row; the window's top is
  // unchanged, and at.Y still fits.
  h.Move(picker->Left + 60, at.Y);
  h.Frame();
  ASSERT_TRUE(picker->DescriptionPlace(800, box, text));
  EXPECT_EQ(box.X, picker->SkillList->GetScreenPos().X - 136);
  h.Move(5, 5);
  h.Frame();
  EXPECT_FALSE(picker->DescriptionPlace(800, box, text)) << "no row under the mouse";
}

TEST_F(BattleSkillFormTest, WithNoActingSlotItClosesOnItsNextFrame) {
  Open();
  ASSERT_TRUE(picker->Visible);
  // Set directly, with no call that could tell the picker, so it must notice the missing slot
  // itself in its frame. NextCommandSlot below hides it at once, without a frame.
  g_FightField->ActingSlot = 0;
  h.Frame();
  EXPECT_FALSE(picker->Visible);
  Open();
  g_FightField->NextCommandSlot();
  EXPECT_FALSE(picker->Visible) << "input moving on hides it";
  manage.ClearRecentSkills();
  EXPECT_EQ(picker->SkillList->GetCount(), 0) << "log-out empties its lists";
}

// An icon pulled from the picker's list is the skill window's to drop: over a hot-key slot
// that slot takes it, anywhere else nothing happens and the drag ends.
TEST_F(BattleSkillFormTest, AnIconPulledFromAListIsDroppedByTheSkillWindow) {
  TSe_DragItem drag;
  ScopedGlobal<TSe_DragItem*> dragGlobal(DragItem, &drag);
  h.ui.Neighbours.PickUpDragItem = [&drag](const TSe_DragPickUp& p) {
    drag.PickUp(p.Source);
    // For a row of the picker SourceSlot carries the skill's id, which the check of Tag below
    // relies on.
    drag.Tag = p.SourceSlot;
  };
  TRe_SkillForm window;
  ScopedGlobal<TRe_SkillForm*> windowGlobal(Re_SkillForm, &window);
  // The scope must begin before DropOnHotKey is assigned, or the empty set put in here would
  // replace the hook.
  ScopedGlobal<TSkillFormNeighbours> seams(SkillFormNeighbours, TSkillFormNeighbours{});
  std::vector<uint16_t> dropped;
  TSe_panel hotKey;
  // Stands in for the hot-key bar: it accepts a drop on the one panel and records the id, and
  // refuses every other target.
  SkillFormNeighbours.DropOnHotKey = [&](TSe_GrBasic* target, uint16_t id) {
    if (target != &hotKey) return false;
    dropped.push_back(id);
    return true;
  };
  Open();
  ASSERT_TRUE(picker->Visible);
  ASSERT_FALSE(picker->SkillList->Extras.empty());
  const auto first = static_cast<uint16_t>(std::stoi(picker->SkillList->Extras[0]));
  const TPoint row = picker->SkillList->GetRowPos(0);
  // 12 pixels in is the middle of the icon, unlike RowPoint, which aims at the text: the icon is
  // what starts a drag.
  h.Move(row.X + 12, row.Y + 12);
  h.Frame();
  h.Press(kMouseLeft, row.X + 12, row.Y + 12, ssLeft);
  ASSERT_EQ(drag.Source.get(), picker->SkillList);
  EXPECT_EQ(drag.Tag, first);
  ASSERT_TRUE(drag.OnRelease);
  // The release is called by hand with its target, so no hot-key window has to be on the screen.
  drag.OnRelease(drag, &hotKey);
  EXPECT_EQ(dropped, (std::vector<uint16_t>{first}));
  EXPECT_EQ(drag.Source.get(), nullptr);

  // The hook refuses this panel, so the list of dropped ids must still hold only the one from the
  // first drag.
  TSe_panel elsewhere;
  drag.PickUp(picker->RecentList);
  drag.OnRelease(drag, &elsewhere);
  EXPECT_EQ(dropped.size(), 1u);
}

}  // namespace
}  // namespace battle_skill_form_test
}  // namespace testing_support
