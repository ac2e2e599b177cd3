// Character creation and the password window: the role table and its outfits, the page
// flow with its checks, points, elements, colours and look codes, the carousel, turning,
// the password check codes and the passwords emptied once they are sent.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Human.h"
#include "role_fixture.h"
#include "roles/JK_RoleImage.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

namespace create_character_test {

using testing_support::RoleTest;

namespace {

using Texts = std::vector<std::string>;

// The fixture records a notice as its text, a space and its duration, so an expected entry ends
// with the 2000 milliseconds that the creation and password checks ask for.
std::string Notice(std::string_view text) {
  return std::string(text) + " 2000";
}

// The tests drive the creation window through its own clicks and read the fixture's two records:
// requests as hex text in sent, notices in notices. Nothing answers a request by itself, so a test
// that needs a reply calls the receiving method directly.
class CreateCharacterTest : public RoleTest {
 protected:
  // Reaches a page by the same clicks a player makes, after opening with 1, the skip flag that
  // ends the flow on page 4. The loop has no bound, so page must be one that NextClick can reach.
  // For page 1 it returns early and the record of requests is left as it is.
  void ToPage(uint8_t page) {
    creation->Open(1);
    if (page == 1) return;
    creation->NameEditor()->SetText("abc");
    creation->NextClick();
    // Leaving page 1 needs the answer to the name request, since next only sets Waiting to 1.
    // Answer 0 accepts the name and brings page 2.
    creation->RevNameCheck(0);
    // All five points must be spent here, because page 2 refuses next while one is left and the
    // loop below would then never end.
    for (int i = 0; i < 5; ++i) creation->PointClick(2, true);
    while (creation->Page < page) creation->NextClick();
    // Forgets the requests made on the way, so that a test counts only its own.
    sent.clear();
  }
};

TEST_F(CreateCharacterTest, TheRolesGiveBodyKindsLookIndexesAndModels) {
  // Indexed by role - 1, and 13 is skipped: role 13 gives model 14 and role 14 gives model 15. The
  // list has 14 entries, so kCreationRoles may not grow without it.
  const int models[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15};
  for (int role = 1; role <= kCreationRoles; ++role) {
    const TCreationRole& r = CreationRoles[static_cast<size_t>(role - 1)];
    EXPECT_EQ(RoleModelNumber(r.BodyKind, r.LookIndex), models[role - 1]) << role;
  }
  // One choice sets both figures to the same body, but each keeps its own frame: 11 for the main
  // one and 2 for the second.
  creation->ChooseRole(1);
  EXPECT_EQ(creation->MainFigure().BodyType, 2);
  EXPECT_EQ(creation->SecondFigure().BodyType, 2);
  EXPECT_EQ(creation->MainFigure().HeadLook, 0);
  EXPECT_EQ(creation->MainFigure().Frame, 11);
  EXPECT_EQ(creation->SecondFigure().Frame, 2);
  // Model 1's outfit: the items the table knows go to their slots.
  EXPECT_EQ(creation->MainFigure().Equip[1].ItemId, 22003);
  EXPECT_EQ(creation->MainFigure().Equip[2].ItemId, 21002);
  EXPECT_EQ(creation->MainFigure().Equip[5].ItemId, 24002);
  creation->ChooseRole(4);
  EXPECT_EQ(creation->MainFigure().BodyType, 4);
  EXPECT_EQ(creation->MainFigure().HeadLook, 2);
  // Slot 1 held 22003 from role 1, so a 0 here shows that a new role does not keep the outfit of
  // the last one.
  EXPECT_EQ(creation->MainFigure().Equip[1].ItemId, 0);
}

TEST_F(CreateCharacterTest, TheNameChecksOfTheFirstPage) {
  ToPage(1);
  // The editor is still empty, which gives the first of the three notices below.
  creation->NextClick();
  // Eleven letters, written straight into Text, so the length check of next is what answers and
  // not anything SetText may do.
  creation->NameEditor()->Text = "abcdefghijk";
  creation->NextClick();
  creation->NameEditor()->SetText("GM");
  creation->NextClick();
  EXPECT_EQ(notices, (Texts{Notice("請輸入名字"_b5), Notice("名字長度過長"_b5),
                            Notice("請勿使用不合法的字眼"_b5)}));
  // A refused name must not reach the server, so the checks come before the request.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(creation->Page, 1);
}

TEST_F(CreateCharacterTest, NextWithAPointLeftIsRefused) {
  ToPage(2);
  // ToPage spent all five points on entry 2. Five clicks down give them back and four clicks up on
  // entry 3 leave 5 - 4 = 1, enough for next to refuse.
  for (int i = 0; i < 5; ++i) creation->PointClick(2, false);
  for (int i = 0; i < 4; ++i) creation->PointClick(3, true);
  creation->NextClick();
  EXPECT_EQ(notices, (Texts{Notice("點數尚未分配完畢"_b5)}));
  EXPECT_EQ(creation->Page, 2);
  creation->PointClick(3, true);
  creation->PointClick(3, true);  // none left
  // Four clicks and the first of the last two make 5. The sixth found no point left and changed
  // nothing.
  EXPECT_EQ(creation->Points[3], 5);
  creation->NextClick();
  EXPECT_EQ(creation->Page, 3);
}

TEST_F(CreateCharacterTest, ElementsColoursAndLookCodes) {
  ToPage(3);
  EXPECT_EQ(creation->Element, 1);
  creation->ChooseElement(3);
  EXPECT_EQ(creation->MainFigure().Element, 3);
  creation->NextClick();
  ASSERT_EQ(creation->Page, 4);
  // Page 4 takes the outfit off, so that the body's colours show.
  for (const TEquip& equip : creation->MainFigure().Equip) EXPECT_EQ(equip.ItemId, 0);
  creation->ChoosePart(1);
  // A triple holds three colours side by side, so triple 1 starts at 1 * 3 + 0 = 3, the
  // LookPattern index checked below.
  creation->ColourClick(0, true);  // red of triple 1 up to 5
  creation->ChoosePart(4);
  // Colours start at the neutral 4, so four clicks reach 0 and the other five must stay there
  // instead of going below.
  for (int i = 0; i < 9; ++i) creation->ColourClick(2, false);  // blue of triple 13 to 0
  EXPECT_EQ(creation->SecondFigure().LookPattern[3], 5);
  creation->OkClick();
  ASSERT_EQ(sent.size(), 1u);
  // The codes are read after OK has hidden and reset the window, so they must outlive the reset.
  // Each digit is one colour: the fourth digit is index 3, raised from 4 to 5.
  EXPECT_EQ(creation->LookCode1, 444544444);
  // The blue of triple 13 is the sixth digit here, the last of the second group of three, lowered
  // from 4 to 0.
  EXPECT_EQ(creation->LookCode2, 444440444);
  EXPECT_FALSE(creation->Visible);
  // Hiding reset the window.
  EXPECT_EQ(creation->Page, 0);
  EXPECT_EQ(creation->Element, 1);
  EXPECT_EQ(creation->PointsLeft, 5);
  EXPECT_EQ(creation->MainFigure().LookPattern[3], 4);
}

TEST_F(CreateCharacterTest, NeutralLooksGiveFourNines) {
  std::array<uint8_t, 45> pattern;
  // 45 values are 15 triples of three colours. With each at the neutral 4, both codes are nine
  // digits of 4.
  pattern.fill(4);
  EXPECT_EQ(LookCode1Of(pattern), 444444444);
  EXPECT_EQ(LookCode2Of(pattern), 444444444);
}

TEST_F(CreateCharacterTest, TheDefaultButtonAndGoingBackFromColours) {
  ToPage(4);
  creation->ChoosePart(2);
  creation->ColourClick(1, true);
  creation->PrevClick();
  EXPECT_EQ(creation->Page, 3);
  // Part 2's second colour lies at 2 * 3 + 1 = 7. Going back from page 4 gives up the change and
  // returns it to 4.
  EXPECT_EQ(creation->MainFigure().LookPattern[7], 4);
  creation->PrevClick();
  creation->PrevClick();
  EXPECT_EQ(creation->Page, 1);
  // Back before the first page: 63/3 and the selection again.
  ctrl.LoggedIn = 1;
  // LoggedIn was set to 1 just before so that its fall to 0 can be seen. 63/3 appears as 3F 03 in
  // the hex record, and it is the only request because ToPage cleared the earlier ones.
  creation->PrevClick();
  EXPECT_EQ(sent, (Texts{"3F 03"}));
  EXPECT_FALSE(creation->Visible);
  EXPECT_TRUE(selection->Visible);
  EXPECT_EQ(ctrl.LoggedIn, 0);
}

TEST_F(CreateCharacterTest, TurningWrapsAndTheCarouselWraps) {
  ToPage(1);
  // The main figure turns through frames 8 to 15, so one step past 15 is 8 and one step back from
  // 8 is 15.
  creation->MainFigure().Frame = 15;
  creation->TurnClick(true);
  EXPECT_EQ(creation->MainFigure().Frame, 8);
  creation->TurnClick(false);
  EXPECT_EQ(creation->MainFigure().Frame, 15);
  EXPECT_EQ(creation->CarouselIndex, 1);
  creation->CarouselClick(false);
  // Carousel positions run from 1 to 14, with no 0: one step left of 1 is 14.
  EXPECT_EQ(creation->CarouselIndex, 14);
  creation->CarouselClick(true);
  EXPECT_EQ(creation->CarouselIndex, 1);
}

TEST_F(CreateCharacterTest, WithTheSkipFlagPageFourEndsWithOkAndNoPasswords) {
  ToPage(4);
  // With the skip flag, next on page 4 must not open the password window. OK then sends the
  // creation at once.
  creation->NextClick();
  EXPECT_FALSE(passwords->Visible);
  creation->OkClick();
  ASSERT_EQ(sent.size(), 1u);
  // Only the length is compared: 20 bytes as hex pairs with spaces between them, 59 characters.
  // The byte values in the sample are not checked.
  EXPECT_EQ(sent[0].size(),
            std::string("09 01 02 00 00 00 1C AF 7D 1A 1C AF 7D 1A 01 00 00 00 05 00").size());
}

TEST_F(CreateCharacterTest, TheCarouselTurnsItsPictureToTheTarget) {
  ToPage(1);
  // Positions are not role numbers: position 1 holds role 11 and position 14 holds role 4.
  // CarouselLeft takes a role, so role 4 is the picture to watch after the click to 14.
  EXPECT_EQ(TRE_CreateCharacter::CarouselRole(1), 11);
  EXPECT_EQ(TRE_CreateCharacter::CarouselRole(14), 4);
  const int32_t before = creation->CarouselLeft(1);
  creation->CarouselClick(false);
  ASSERT_EQ(creation->CarouselIndex, 14);
  int frames = 0;
  int32_t last = creation->CarouselLeft(1);
  // The limit of 400 frames turns a band that never arrives into a failed check below, not an
  // endless test.
  while (creation->CarouselLeft(4) != 50 && frames < 400) {
    ui.Frame();
    ++frames;
    // The band moves right, faster as the turn goes on.
    const int32_t now = creation->CarouselLeft(1);
    // Compares for a change only, so a frame in which the band stands still before its target
    // fails.
    EXPECT_NE(now, last);
    last = now;
  }
  EXPECT_EQ(creation->CarouselLeft(4), 50);
  // One more frame after arrival must not carry the picture past its target.
  ui.Frame();
  EXPECT_EQ(creation->CarouselLeft(4), 50);
  EXPECT_NE(creation->CarouselLeft(1), before);
  // The right arrow brings index 1 back to its target.
  creation->CarouselClick(true);
  // A fixed number of frames, more than the turn needs, so the band is at rest when it is read.
  for (int i = 0; i < 400; ++i) ui.Frame();
  EXPECT_EQ(creation->CarouselLeft(11), 79);
  // A picture is chosen by clicking it; the arrows only turn the band.
  EXPECT_EQ(creation->Role, 1);
  creation->RolePicture(9)->OnMouseUpTag(9);
  EXPECT_EQ(creation->Role, 9);
}

TEST_F(CreateCharacterTest, EachPageShowsItsControls) {
  // Registered under the icon name of element 3 before that element is chosen. The returned number
  // is what ElementIcon must show later.
  const int32_t fireIcon = ui.AddSolidPicture("Icon_Element_3_1", 25, 25, 0xE04020);
  ToPage(1);
  EXPECT_TRUE(creation->NameEditor()->Visible);
  EXPECT_TRUE(creation->NextButton()->Visible);
  EXPECT_TRUE(creation->Preview()->Visible);
  creation->NameEditor()->SetText("abc");
  creation->NextClick();
  creation->RevNameCheck(0);
  EXPECT_FALSE(creation->NameEditor()->Visible);
  // Pages 2 and 3 keep only the chosen role's picture, pressed, where the band showed it,
  // and the chosen element's icon.
  const auto onlyTheChosenPressed = [this] {
    // Goes over every role, so a second picture left visible or pressed is caught as well as a
    // missing one.
    for (int r = 1; r <= kCreationRoles; ++r) {
      const TSe_FixedButton& picture = *creation->RolePicture(r);
      EXPECT_EQ(picture.Visible, r == creation->Role) << r;
      EXPECT_EQ(picture.StayDown, r == creation->Role) << r;
    }
    EXPECT_TRUE(creation->ElementIcon()->Visible);
  };
  onlyTheChosenPressed();
  EXPECT_EQ(creation->RolePicture(creation->Role)->Left, creation->CarouselLeft(creation->Role));
  for (int i = 0; i < 5; ++i) creation->PointClick(4, true);
  creation->NextClick();
  ASSERT_EQ(creation->Page, 3);
  onlyTheChosenPressed();
  creation->ChooseElement(3);
  EXPECT_EQ(creation->ElementIcon()->PicIndex, fireIcon);
  // A press on the kept picture chooses nothing.
  creation->RolePicture(creation->Role)->OnMouseUpTag(creation->Role == 9 ? 1 : 9);
  EXPECT_NE(creation->Role, 9);
  creation->NextClick();
  ASSERT_EQ(creation->Page, 4);
  for (int r = 1; r <= kCreationRoles; ++r) EXPECT_FALSE(creation->RolePicture(r)->Visible);
  EXPECT_FALSE(creation->ElementIcon()->Visible);
  // The skip flag puts OK in the place of next.
  EXPECT_TRUE(creation->OkButton()->Visible);
  EXPECT_FALSE(creation->NextButton()->Visible);
  EXPECT_EQ(creation->Preview()->Left, 531);
  EXPECT_EQ(creation->SecondFigure().ScreenX, 460);
}

// p1 and p2 are the password typed twice, d1 and d2 the second password typed twice. For code 0
// the notice is empty, as none is shown.
struct CheckCase {
  const char* p1;
  const char* p2;
  const char* d1;
  const char* d2;
  int code;
  std::string_view notice;
};

TEST_F(CreateCharacterTest, PasswordCheckCodesInOrder) {
  // The rows fix which check wins. The first has both pairs unequal and gives 1, so the first pair
  // is compared first. Codes 3 and 4 each cover too short and too long: ten characters pass in the
  // last row, while eleven fail.
  const CheckCase cases[] = {
      {"abc123", "abc124", "xyz789", "xyz788", 1, "兩組密碼不相同"_b5},
      {"abc123", "abc123", "xyz789", "xyz788", 2, "兩組暗碼不相同"_b5},
      {"", "", "xyz789", "xyz789", 3, "密碼長度不足六個字"_b5},
      {"abc123", "abc123", "xyz78", "xyz78", 4, "暗碼長度不足六個字"_b5},
      {"abcdefghijk", "abcdefghijk", "xyz789", "xyz789", 3, "密碼長度超過十個字"_b5},
      {"abc123", "abc123", "xyz7890abcd", "xyz7890abcd", 4, "暗碼長度超過十個字"_b5},
      {"abc123", "abc123", "abc123", "abc123", 5, "暗碼與密碼不得相同"_b5},
      {"abc123", "abc123", "xyz7890abc", "xyz7890abc", 0, ""},
  };
  for (const CheckCase& c : cases) {
    passwords->Editor(1)->Text = c.p1;
    passwords->Editor(2)->Text = c.p2;
    passwords->Editor(3)->Text = c.d1;
    passwords->Editor(4)->Text = c.d2;
    notices.clear();
    // False asks for the code alone and must show nothing; true gives the same code and shows its
    // notice once.
    EXPECT_EQ(passwords->Check(false), c.code) << c.p1 << " " << c.d1;
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(passwords->Check(true), c.code);
    EXPECT_EQ(notices, c.code == 0 ? Texts{} : Texts{Notice(c.notice)}) << c.code;
  }
}

TEST_F(CreateCharacterTest, ThePasswordPageAndItsBackStep) {
  // Opened with 0, the flow goes on from page 4 to page 5, the password window, so ToPage is no
  // use here.
  creation->Open(0);
  creation->NameEditor()->SetText("abc");
  creation->NextClick();
  creation->RevNameCheck(0);
  for (int i = 0; i < 5; ++i) creation->PointClick(1, true);
  // Three steps from page 2: to 3, to 4 and to 5.
  creation->NextClick();
  creation->NextClick();
  creation->NextClick();
  ASSERT_EQ(creation->Page, 5);
  ASSERT_TRUE(passwords->Visible);
  EXPECT_EQ(passwords->Mode, 1);
  passwords->Editor(1)->SetText("abc123");
  passwords->BackButton()->OnMouseUp();
  EXPECT_FALSE(passwords->Visible);
  // Going back empties what was typed, while the creation window stays visible and returns to page
  // 4.
  EXPECT_TRUE(passwords->Editor(1)->Text.empty());
  EXPECT_EQ(creation->Page, 4);
  EXPECT_TRUE(creation->Visible);
}

// What is typed shows, with the real glyphs: the name on the first page and the stars of
// the password window's editors, in the dark ink of the game's fields.
TEST_F(CreateCharacterTest, TypedNameAndPasswordsShowInTheirEditors) {
  // The ink is counted in pixels, so the text has to be drawn with real glyph shapes.
  ui.UseRenderedFont();
  constexpr uint16_t kScreen = 0x7BEF;
  constexpr uint16_t kInk = 0x0841;
  creation->Open(1);
  const struct {
    const char* what;
    TSe_Editor* editor;
    const char* typed;
  } cases[] = {
      {"name", creation->NameEditor(), "Hero"},
      {"password", passwords->Editor(1), "abc123"},
      {"second password again", passwords->Editor(4), "abc123"},
  };
  for (const auto& c : cases) {
    if (c.editor != creation->NameEditor()) passwords->Show();
    const TRect place = c.editor->GetScreenRect();
    ui.ClearScreen(kScreen);
    ui.Frame();
    // No ink before typing, so whatever is counted afterwards comes from the typed text.
    EXPECT_EQ(ui.CountPixels(place, kInk), 0) << c.what;
    ui.input.SetFocusObject(c.editor);
    ui.Type(c.typed);
    ui.ClearScreen(kScreen);
    ui.Frame();
    EXPECT_GT(ui.CountPixels(place, kInk), 12) << c.what;
  }
}

// Emptied editors keep no typed byte behind their text either: the memory is overwritten.
TEST_F(CreateCharacterTest, HiddenPasswordEditorsKeepNoTypedBytes) {
  // Views the string's whole reserved memory and not just its length, so bytes left behind by a
  // shortened text are found.
  const auto held = [](const std::string& s) { return std::string_view(s.data(), s.capacity()); };
  passwords->Show();
  for (int n = 1; n <= 4; ++n) passwords->Editor(n)->SetText("abc123");
  passwords->Hide();
  for (int n = 1; n <= 4; ++n) {
    EXPECT_TRUE(passwords->Editor(n)->Text.empty());
    // The search leaves out the first letter, because emptying a string puts its end mark over
    // byte 0. A text that was only cut short would still show "bc123" behind it.
    EXPECT_EQ(held(passwords->Editor(n)->Text).find("bc123"), std::string_view::npos) << n;
    EXPECT_EQ(held(passwords->Editor(n)->MaskText).find("bc123"), std::string_view::npos) << n;
  }
}

TEST_F(CreateCharacterTest, EnterMovesThroughTheEditorsAndTheLastPressesOk) {
  int oks = 0;
  // The second argument is the action of OK, counted here. The null third one leaves back without
  // an action.
  passwords->Prepare(
      2, [&] { ++oks; }, nullptr);
  passwords->Show();
  uint16_t key = 13;
  for (int n = 1; n <= 3; ++n) {
    passwords->Editor(n)->OnEnter(key, 0);
    EXPECT_EQ(passwords->Current, n + 1);
    EXPECT_EQ(ui.input.FFocusedObject.get(), passwords->Editor(n + 1));
  }
  EXPECT_EQ(oks, 0);
  passwords->Editor(4)->OnEnter(key, 0);
  EXPECT_EQ(oks, 1);
  // After the last editor the count starts again at 1.
  EXPECT_EQ(passwords->Current, 1);
  // Without an action of its own, back only hides the window.
  passwords->BackButton()->OnMouseUp();
  EXPECT_FALSE(passwords->Visible);
}

TEST_F(CreateCharacterTest, ShowingClearsTheWaitAndHidingResetsEverything) {
  ToPage(1);
  creation->NameEditor()->SetText("abc");
  creation->NextClick();
  EXPECT_EQ(creation->Waiting, 1);
  creation->Show();
  EXPECT_EQ(creation->Waiting, 0);
  // Role and carousel are moved off their starting value 1, otherwise the checks after Hide would
  // pass without any reset.
  creation->ChooseRole(9);
  creation->CarouselClick(true);
  creation->Hide();
  EXPECT_EQ(creation->Role, 1);
  EXPECT_EQ(creation->CarouselIndex, 1);
  EXPECT_TRUE(creation->NameEditor()->Text.empty());
}

}  // namespace

}  // namespace create_character_test
