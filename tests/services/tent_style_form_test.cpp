// The tent style window: the style tables, the arrows' wrapping, the server's opening and
// refusals, the style change request and the style book's mark.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "items/ItemUseNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "services/ChangeCampForm.h"
#include "services/services_fixture.h"
#include "world/TentStyles.h"

namespace tent_style_form_test {

namespace {

using namespace services_fixture;

// Drives the window from both ends: item use and button clicks on one side, server answers through
// Open and Rev on the other. Both notice readers hide the base versions, which look at another
// record.
class TentStyleFormTest : public ServicesTest {
 protected:
  TentStyleFormTest() {
    form = &h.AddWindow<TChangeCampForm>();
    ChangeCampForm = form;
    InstallChangeCampForm();
  }
  // The notices go through the one notice entry, which the fixture records as "text ms".
  std::string LastNotice() const {
    // The duration follows the last space, so "a b 1000" gives "a b". With no notice yet the text
    // is empty and the duration 0.
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    return last.substr(0, last.rfind(' '));
  }
  int32_t LastNoticeMs() const {
    if (stateNotices.empty()) return 0;
    const std::string& last = stateNotices.back();
    return std::stoi(last.substr(last.rfind(' ') + 1));
  }
  // A bag cell's lock code is how a window claims the item; 0 means the cell is free.
  uint8_t Mark(int slot) const { return stores.BagLocks[static_cast<size_t>(slot)].LockCode; }
  // The server opens the window for a style book in `slot`.
  void Open(int slot, int family) {
    // Slot and family are one byte each, so slot 9 with family 2 becomes "9F 09 02", eight
    // characters and the ending zero.
    char hex[16];
    std::snprintf(hex, sizeof hex, "9F %02X %02X", slot, family);
    Rev(23, hex);
  }

  TChangeCampForm* form = nullptr;

 private:
  ScopedGlobal<TChangeCampForm*> g0_{ChangeCampForm};
  ScopedGlobal<TItemUseNeighbours> g1_{ItemUseNeighbours};
};

// Family 1 runs from style 1 to 11, family 2 from 1 to 19, and family 3 has style 20 alone. The
// rows just outside these ranges, and the unknown family 4, give picture 0.
TEST(TentStyles, StylePictureByFamily) {
  struct Case {
    // Kept as int so that a failure prints numbers; a uint8_t would be streamed as a character.
    int style, family, picture;
  };
  const Case cases[] = {{1, 1, 9001},  {11, 1, 9036}, {12, 1, 0},    {0, 1, 0},
                        {1, 2, 9001},  {9, 2, 9071},  {19, 2, 9103}, {20, 2, 0},
                        {20, 3, 9096}, {19, 3, 0},    {21, 3, 0},    {5, 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(StylePicture(static_cast<uint8_t>(c.style), static_cast<uint8_t>(c.family)),
              c.picture)
        << c.style << "/" << c.family;
  }
}

// The set does not change steadily with the level: picture 9071 is taken from "009_c01" at levels
// 5 and 1 but from "009" at 3. A level has to be checked by itself, not inferred from its
// neighbours.
TEST(TentStyles, SpriteSetByArchiveLevel) {
  struct Case {
    int style, family, picture, level;
    const char* set;
  };
  const Case cases[] = {
      {1, 1, 9001, 5, "009"},      {1, 3, 9096, 0, "009_c01"},  {9, 2, 9071, 5, "009_c01"},
      {9, 2, 9071, 3, "009"},      {9, 2, 9071, 1, "009_c01"},  {2, 2, 9039, 1, "009_a01"},
      {19, 2, 9103, 4, "009_c01"}, {19, 2, 9103, 2, "009_a01"}, {19, 2, 9103, 6, "009"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TentSpriteSet(c.style, static_cast<uint8_t>(c.family), c.picture,
                            static_cast<uint8_t>(c.level)),
              c.set)
        << c.style << "/" << c.family << " at level " << c.level;
  }
}

TEST_F(TentStyleFormTest, AStyleBookAsksAndTheAnswerOpensOnTheFirstStyle) {
  PutInBag(9, 34160);
  ItemUseNeighbours.UseChangeCamp(9, 2);
  // Using the book only asks, with slot 9 and family 2. The window stays closed and the cell
  // unmarked until the server's answer arrives.
  EXPECT_EQ(sent, (std::vector<std::string>{"17 5E 09 02"}));
  EXPECT_FALSE(form->Visible);
  Open(9, 2);
  ASSERT_TRUE(form->Visible);
  EXPECT_EQ(Mark(9), kTentStyleMark);
  EXPECT_EQ(form->TentStyle, 1);
  EXPECT_EQ(form->TentPicture, 9001);
  EXPECT_EQ(form->Preview->Id, 9001);
  // Left from style 1 wraps to 19.
  form->PrevStyle();
  EXPECT_EQ(form->TentStyle, 19);
  EXPECT_EQ(form->Preview->Id, 9103);
  form->ConfirmClick();
  // 41 0C is 65 and 12 in hex, then come style 19 as 13, slot 9 and family 2.
  EXPECT_EQ(sent.back(), "41 0C 13 09 02");
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(Mark(9), 0);
}

TEST_F(TentStyleFormTest, TheArrowsWrapWithinTheFamily) {
  Open(4, 1);
  // Ten steps, from style 1 to 11, the last of this family.
  for (int i = 1; i < 11; ++i) form->NextStyle();
  EXPECT_EQ(form->TentStyle, 11);
  form->NextStyle();
  EXPECT_EQ(form->TentStyle, 1);
  EXPECT_EQ(form->TentPicture, 9001);
  form->PrevStyle();
  EXPECT_EQ(form->TentStyle, 11);
  EXPECT_EQ(form->TentPicture, 9036);
}

TEST_F(TentStyleFormTest, TheSingleStyleFamilyStaysOnStyleTwenty) {
  Open(6, 3);
  EXPECT_EQ(form->TentStyle, 20);
  EXPECT_EQ(form->TentPicture, 9096);
  form->NextStyle();
  form->PrevStyle();
  EXPECT_EQ(form->TentStyle, 20);
  form->ConfirmClick();
  // Style 20 is 14 in hex, followed by slot 6 and family 3. The arrow clicks before it sent
  // nothing.
  EXPECT_EQ(sent, (std::vector<std::string>{"41 0C 14 06 03"}));
  // Opening for the basic styles afterwards starts on the plain tent.
  Open(6, 1);
  EXPECT_EQ(form->TentStyle, 1);
  EXPECT_EQ(form->TentPicture, 9001);
}

TEST_F(TentStyleFormTest, AFixedStyleItemSendsAtOnceWithoutTheWindow) {
  PutInBag(9, 34530);
  ItemUseNeighbours.UseIndexedCampChange(9, 13);
  FConnect->SedMessage(65, 12, 0);
  // After 41 0C come 0D, the style 13, and 09, the slot. Exactly one message may be there after
  // both calls.
  EXPECT_EQ(sent, (std::vector<std::string>{"41 0C 0D 09 04"}));
  EXPECT_FALSE(form->Visible);
}

TEST_F(TentStyleFormTest, AnswersOutsideTheBagOrTheFamiliesOpenNothing) {
  // In turn: slot 0, slot 51 (33 in hex), family 0, family 4, and a message that ends before its
  // family byte. TentSlot stays 0, so no book is held.
  for (const char* hex : {"9F 00 01", "9F 33 02", "9F 05 00", "9F 05 04", "9F 05"}) {
    SCOPED_TRACE(hex);
    Rev(23, hex);
    EXPECT_FALSE(form->Visible);
    EXPECT_EQ(form->TentSlot, 0);
  }
}

TEST_F(TentStyleFormTest, TheCloseButtonGivesTheMarkBackAndANewBookClearsTheOld) {
  Open(9, 2);
  form->Hide();
  EXPECT_EQ(Mark(9), 0);
  Open(9, 2);
  // Another book: the old cell is released, only where it still carries this window's mark.
  form->OpenForItem(12, 1);
  EXPECT_EQ(Mark(9), 0);
  Open(12, 1);
  // Another code in the cell means that someone else has claimed it since, and releasing it would
  // free an item still in use.
  stores.BagLocks[12].LockCode = 5;
  form->OpenForItem(13, 1);
  EXPECT_EQ(Mark(12), 5);
}

TEST_F(TentStyleFormTest, TheMarkGoesOnlyOnAFreeCellAndFollowsTheAnswersBook) {
  // The cell is already claimed under another code. The window opens all the same, but neither
  // opening nor hiding touches that code.
  stores.BagLocks[9].LockCode = 27;
  Open(9, 1);
  EXPECT_TRUE(form->Visible);
  EXPECT_EQ(Mark(9), 27);
  form->Hide();
  EXPECT_EQ(Mark(9), 27);
  Open(4, 1);
  // A second answer arrives while the window is open: the mark leaves cell 4 and goes to cell 5,
  // so one book is held at a time.
  Open(5, 2);
  EXPECT_EQ(Mark(4), 0);
  EXPECT_EQ(Mark(5), kTentStyleMark);
}

TEST_F(TentStyleFormTest, TheServersRefusalsShowTheirNoticeAndHide) {
  struct Case {
    const char* hex;
    std::string notice;
  };
  const Case cases[] = {{"9E 00", "已是此造型"_b5},
                        {"9E 01", "只能使用於普通帳蓬"_b5},
                        {"9E 02", "身上無帳篷，無法使用"_b5},
                        {"9E 07", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    // Opened anew for each row, because the refusal before it hid the window and released the
    // cell.
    Open(9, 1);
    Rev(23, c.hex);
    // The unknown code 07 has no notice to compare, so its row checks only that the window hides
    // and the mark goes.
    if (!c.notice.empty()) {
      EXPECT_EQ(LastNotice(), c.notice);
      EXPECT_EQ(LastNoticeMs(), 1000);
    }
    EXPECT_FALSE(form->Visible);
    EXPECT_EQ(Mark(9), 0);
  }
}

TEST_F(TentStyleFormTest, OpeningBesideTheCharacterWindowKeepsBothOnTheScreen) {
  auto& equip = h.AddWindow<TSe_EquipForm2>();
  ScopedGlobal<TSe_EquipForm2*> g{Se_EquipForm2, &equip};
  equip.SetPosition(300, 40);
  Open(9, 1);
  // The window stands against the left edge of the character window, at the same height.
  EXPECT_EQ(form->Left, 300 - form->Width);
  EXPECT_EQ(form->Top, 40);
  form->Hide();
  // No room on the left: to the right, pulled back so that its right edge is at 780.
  equip.SetPosition(200, 40);
  Open(9, 1);
  EXPECT_EQ(form->Left + form->Width, 780);
  // Both windows move left by the overshoot past 780. With widths of 300 and 290, for instance,
  // the pair would end at 790, so the character window would go from 200 to 190.
  EXPECT_EQ(equip.Left, 200 - (200 + equip.Width + form->Width - 780));
}

}  // namespace

}  // namespace tent_style_form_test
