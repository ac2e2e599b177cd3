// The character status window and the camp window: the shown figure and its stepping, the
// values with their bonuses and the raise buttons, the experience text, the bars and stars
// as drawn, the raise request with its refusal, the held hot-key entry on the figure, and the
// camp pentagon.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "fight/DZ_Fight.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"

namespace status_window_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::ToHex;
using testing_support::UIHarness;

constexpr uint16_t kPetNpc = 13001;

// Puts the status window, its neighbour windows, a level 3 player and two pet records behind the
// globals that the code reads. What the window sends ends up in sent as hex text, so tests compare
// whole messages. Members are destroyed in reverse order, so the ScopedGlobal members must stay
// below the objects they point at.
class StatusWindowTest : public testing::Test {
 protected:
  StatusWindowTest() {
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
    InstallMessageFamilies(connect);
    player.Id = 600001;
    player.Name = "Me";
    player.Level = 3;
    player.Kind = kKindPlayer;
    TNpcRecord pet;
    pet.Id = kPetNpc;
    pet.Name = "Pet";
    TNpcRecord second = pet;
    second.Id = kPetNpc + 1;
    npcs.Load(datwriters::MakeNpcDat({pet, second}));
  }
  // Slot 0 means that the pet did not join. The check is an EXPECT because the ASSERT macros
  // return without a value and cannot be used in a function that returns a reference.
  TFollowNpc& AddPet(int32_t npc = kPetNpc) {
    const int slot = player.PetJoins(npc);
    EXPECT_NE(slot, 0);
    return *player.Pet(slot);
  }
  // rfind with position 0 matches only at the start of the name, so this keeps the rank stars and
  // skips the other pictures. Their order is kept, because the tests compare it.
  std::vector<std::string> Stars() const {
    std::vector<std::string> names;
    for (const auto& p : status.Pictures())
      if (p.Name.rfind("icon_HOR", 0) == 0) names.push_back(p.Name);
    return names;
  }
  // Finds a text by its exact place. "(none)" tells a missing text from one that is there but
  // empty.
  std::string TextAt(int32_t x, int32_t y) const {
    for (const auto& t : status.Texts())
      if (t.X == x && t.Y == y) return t.Text;
    return "(none)";
  }

  UIHarness h;
  TFConnect connect;
  std::vector<std::string> sent;
  TPlayer player;
  TFNpc npcs;
  ScopedGlobal<TFNpc*> g0{FNpc, &npcs};
  TRe_TalkMsgFormPlus_1& notices = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  TSe_EquipForm2& equip = h.AddWindow<TSe_EquipForm2>();
  TSe_MoralForm& camp = h.AddWindow<TSe_MoralForm>();
  TSe_StatusInfoForm& status = h.AddWindow<TSe_StatusInfoForm>();
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g1{Re_TalkMsgFormPlus_1, &notices};
  ScopedGlobal<TSe_EquipForm2*> g2{Se_EquipForm2, &equip};
  ScopedGlobal<TSe_MoralForm*> g3{Se_MoralForm, &camp};
  ScopedGlobal<TSe_StatusInfoForm*> g4{Se_StatusInfoForm, &status};
  ScopedGlobal<TFConnect*> g5{FConnect, &connect};
  ScopedGlobal<bool> g6{SessionOpen, true};
  ScopedGlobal<TPlayer*> g7{g_Player, &player};
  // Starts with empty callbacks; a test that needs one assigns it to the global directly.
  ScopedGlobal<TStatusWindowNeighbours> g8{StatusWindowNeighbours, TStatusWindowNeighbours{}};
};

// Value38 holds the points left to spend. Changing it alone does nothing to the buttons: the frame
// that follows compares it with 0 and shows or hides all six, numbered from 1.
TEST_F(StatusWindowTest, TheRaiseButtonsFollowThePointsAtTheNextDraw) {
  status.Show();
  player.Value38 = 0;
  h.Frame();
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(status.RaiseButtons[static_cast<size_t>(i)]->Visible);
  player.Value38 = 1;
  h.Frame();
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(status.RaiseButtons[static_cast<size_t>(i)]->Visible);
  EXPECT_EQ(TextAt(133, 262), "1");
}

TEST_F(StatusWindowTest, ARowShowsItsBonusAndItsRaiseButtonFollowsTheText) {
  struct TCase {
    int32_t bonus;
    std::string text;
  };
  player.Int = 12;
  player.Con = 7;
  for (const TCase& c : {TCase{-3, "12-3"}, TCase{0, "12"}, TCase{4, "12+4"}}) {
    // A negative bonus brings its own sign, a positive one gets a plus, and 0 adds nothing to the
    // text.
    player.MagicAttackBonus = c.bonus;
    status.SetShownPet(0);
    status.UpdateValues();
    EXPECT_EQ(TextAt(85, 283), c.text) << c.bonus;
    // The button sits right behind the text at 8 pixels a character: "12-3" puts it at 4 * 8 + 86
    // = 118, "12" at 2 * 8 + 86 = 102.
    EXPECT_EQ(status.RaiseButtons[1]->Left, static_cast<int32_t>(c.text.size()) * 8 + 86);
  }
  EXPECT_EQ(TextAt(85, 309), "7");
  EXPECT_EQ(TextAt(85, 322), "7") << "rows 8 and 9 both show attribute 29";
  EXPECT_EQ(TextAt(85, 361), "100") << "the player's friendliness";
}

TEST_F(StatusWindowTest, TheExperienceTextBreaksBeforeTheSlashFromElevenCharacters) {
  struct TCase {
    int64_t gained;
    int64_t needed;
    std::vector<std::string> pieces;
  };
  // Ten characters still fit on one line, as "1234/56789" does. "12345/67890" has eleven, so the
  // part before the slash is padded with spaces to ten and the rest is cut into pieces of ten:
  // "/1234567890" becomes "/123456789" and "0".
  const TCase cases[] = {
      {12, 345, {"12/345"}},
      {1234, 56789, {"1234/56789"}},
      {12345, 67890, {"12345     ", "/67890"}},
      {123456789, 1234567890, {"123456789 ", "/123456789", "0"}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TSe_StatusInfoForm::ExperiencePieces(c.gained, c.needed), c.pieces) << c.gained;
}

// The text is the shown figure's experience past its level's total, over the next level's
// need; the preview, a copy of the figure's look, holds no experience of its own.
TEST_F(StatusWindowTest, TheExperienceTextIsTheShownFiguresOwn) {
  const TCalculator calc;
  // The player is level 3, so taking off that level's total leaves the 30 that the text must show.
  player.Exp = static_cast<int32_t>(calc.TotalExp(3, false)) + 30;
  status.Show();
  EXPECT_EQ(TextAt(135, 233), "30/" + std::to_string(calc.ExpForLevel(4, false)));
}

TEST_F(StatusWindowTest, RanksShowWholeStarsThenOneForTheRest) {
  struct TCase {
    uint8_t rank;
    std::vector<std::string> stars;
  };
  // Rank 8 gives one whole star, icon_HOR3, and icon_HOR1 for the rest; rank 12 has the same whole
  // star but a larger rest, icon_HOR2. Rank 20 gives three whole stars and no fourth, and rank 0
  // gives none.
  const TCase cases[] = {
      {0, {}},
      {2, {"icon_HOR1"}},
      {8, {"icon_HOR3", "icon_HOR1"}},
      {12, {"icon_HOR3", "icon_HOR2"}},
      {20, {"icon_HOR3", "icon_HOR3", "icon_HOR3"}},
  };
  status.SetShownPet(0);
  for (const TCase& c : cases) {
    player.Value62 = c.rank;
    status.UpdateValues();
    EXPECT_EQ(Stars(), c.stars) << int{c.rank};
  }
}

TEST_F(StatusWindowTest, TheBarsAndStarsAreDrawnAtTheirPlacesAndWidths) {
  // Each picture has a colour of its own, so a count in one colour measures one bar or star even
  // if another is drawn close by.
  h.AddSolidPicture("icon_HP1", 80, 8, 0xFF0000);
  h.AddSolidPicture("icon_SP1", 80, 8, 0x0000FF);
  h.AddSolidPicture("icon_exp1", 80, 8, 0xFFFF00);
  h.AddSolidPicture("icon_HOR3", 12, 12, 0xFF00FF);
  h.AddSolidPicture("icon_HOR1", 12, 12, 0x00FFFF);
  const TCalculator calc;
  player.MaxHpBonus = 100;
  player.SpBonus = 50;
  // The expected maximum has to include the same bonus of 100 that the player was given, or the
  // expected bar width would be off.
  const int32_t maxHp = calc.MaxHp(player.GetAttr(kAttrTotalLevel), 0, 0, 0, 100);
  // The maximum is a divisor below, so a zero must stop the test here.
  ASSERT_GT(maxHp, 0);
  player.HP = maxHp / 2;
  player.Value62 = 8;
  player.SP = 1;
  status.Show();
  // Clears what Show may have left on the screen, so that only the next frame's drawing is
  // counted.
  h.ClearScreen();
  h.Frame();
  const int32_t x = status.Left;
  const int32_t y = status.Top;
  // Whole-number division rounds down: with a maximum of 201 and 100 HP the bar is 100 * 80 / 201
  // = 39 pixels wide. The bar is 8 pixels high, hence hp * 8 below.
  const int32_t hp = player.HP * 80 / maxHp;
  EXPECT_EQ(h.CountPixels({x + 49, y + 205, x + 129, y + 213}, UIHarness::PixelOf(0xFF0000)),
            hp * 8);
  // Rank 8 draws two stars of 12 by 12, which is 144 pixels each, the second 14 pixels to the
  // right of the first.
  EXPECT_EQ(h.CountPixels({x + 64, y + 413, x + 76, y + 425}, UIHarness::PixelOf(0xFF00FF)), 144);
  EXPECT_EQ(h.CountPixels({x + 78, y + 413, x + 90, y + 425}, UIHarness::PixelOf(0x00FFFF)), 144);
  // The server's HP at its extremes: an empty bar, and a full one however large the value.
  for (const auto& [value, width] : {std::pair{0, 0}, std::pair{INT32_MAX, 80}}) {
    // INT32_MAX times 80 does not fit in 32 bits, so the window cannot use the plain product from
    // above for such a value; the width has to stop at the full 80.
    player.HP = value;
    h.ClearScreen();
    h.Frame();
    EXPECT_EQ(h.CountPixels({x + 49, y + 205, x + 129, y + 213}, UIHarness::PixelOf(0xFF0000)),
              width * 8)
        << value;
  }
}

// The arrows walk a ring of the player, key 0, and then the pets by key. With two pets, one step
// back from 0 gives 2 and one step forward from 2 gives 0.
TEST_F(StatusWindowTest, ArrowsStepThroughThePetsAndBackToThePlayer) {
  AddPet();
  AddPet(kPetNpc + 1);
  ASSERT_EQ(player.PetCount, 2);
  status.SetShownPet(0);
  status.PrevCharacter();
  EXPECT_EQ(status.ShownKey, 2) << "back from the player the last pet";
  status.NextCharacter();
  EXPECT_EQ(status.ShownKey, 0) << "past the last pet the player";
  status.NextCharacter();
  EXPECT_EQ(status.ShownKey, 1);
  // A pet's key is not its slot, so the key is turned into a slot before the pet is fetched.
  EXPECT_EQ(status.Shown, player.Pet(player.PetSlotByKey(1)));
  status.UpdateValues();
  // The job button belongs to the player and goes away once the values are rebuilt for a pet.
  EXPECT_FALSE(status.JobButton->Visible);
  status.SetShownPet(4);
  EXPECT_EQ(status.ShownKey, 0) << "a key without a pet shows the player";
  EXPECT_EQ(status.Preview->Frame, 17);
}

TEST_F(StatusWindowTest, ShowTakesTheCharacterWindowsPetPageOutOfAFight) {
  AddPet();
  equip.Page = 1;
  equip.SetVisible(true);
  status.Show();
  EXPECT_EQ(status.ShownKey, 1);
  status.Hide();
  // Page still says 1, but the character window is hidden now, so its page no longer counts and
  // the player is shown.
  equip.SetVisible(false);
  status.Show();
  EXPECT_EQ(status.ShownKey, 0);
  status.Hide();
  camp.Show();
  status.Show();
  status.Hide();
  EXPECT_FALSE(camp.Visible) << "the camp window goes with the status window";
}

// Inside a fight the acting fighter's id decides who is shown. Each case starts from a figure
// other than the expected one, except where nobody acts and the figure must stay as it was, pet 2.
// The id 77 belongs to neither the player nor a pet, so the player is shown.
TEST_F(StatusWindowTest, InAFightShowTakesTheActingFightersPetOrThePlayer) {
  AddPet();
  const TFollowNpc& second = AddPet(kPetNpc + 1);
  g_FightField = std::make_unique<TFightField>(0);
  player.InFight = 2;
  struct Case {
    int32_t actingId;  // 0: no fighter acts
    uint8_t before;
    uint8_t shown;
  };
  for (const Case& c : {Case{kPetNpc + 1, 0, second.PetKey}, Case{player.Id, 2, 0},
                        Case{kPetNpc, 0, 1}, Case{0, 2, 2}, Case{77, 1, 0}}) {
    status.SetShownPet(c.before);
    g_FightField->Fighter(3)->Id = c.actingId;
    // Slot 0 stands for nobody acting; otherwise it is the slot whose id was just set.
    g_FightField->SetActingSlot(c.actingId != 0 ? 3 : 0);
    status.Show();
    EXPECT_EQ(status.ShownKey, c.shown) << c.actingId;
    // Show makes the choice, so the window is closed before the next case opens it again.
    status.Hide();
  }
  // Fight state 12 counts as out of a fight: the character window's pet page.
  player.InFight = 12;
  equip.Page = 2;
  equip.SetVisible(true);
  status.Show();
  EXPECT_EQ(status.ShownKey, 2);
  // The fight field is a global and would still be there for later tests.
  g_FightField.reset();
  player.InFight = 0;
}

TEST_F(StatusWindowTest, ARaiseSendsItsOwnChoiceOrIsRefusedInTheClosedScene) {
  // The length is given because the bytes begin with a zero, at which a plain literal would end.
  // This older request, for 1B, must be dropped and not sent with the new one.
  equip.PointRequest = std::string("\x00\x01\x1B\x05\x00\x00\x00", 7);
  status.SetShownPet(0);
  status.RaiseAttribute(2);
  // After 08 01 come seven bytes in the shape of the request above. The button number is not an
  // offset into the attribute codes: button 2 sends 1C and button 4 sends 1D.
  EXPECT_EQ(sent, std::vector<std::string>{"08 01 00 01 1C 01 00 00 00"});
  EXPECT_TRUE(equip.PointRequest.empty());
  sent.clear();
  status.RaiseAttribute(4);
  EXPECT_EQ(sent, std::vector<std::string>{"08 01 00 01 1D 01 00 00 00"});
  sent.clear();
  // In this scene the raise is refused before anything is sent, and the player gets a notice
  // instead.
  player.SceneId = 10701;
  status.RaiseAttribute(1);
  EXPECT_TRUE(sent.empty());
  // The newest notice is read at index LineCount itself, not at LineCount - 1.
  EXPECT_EQ(notices.NoticeLines[notices.LineCount].Text, "在此地本功能暫時無法使用"_b5);
}

// The same click is made twice, first with nothing held and then with a held entry, so only the
// held state can cause the use. The character window is hidden, so the figure shown is the player
// and the use goes to "self", not to "pet".
TEST_F(StatusWindowTest, AHeldHotKeyEntryIsUsedOnTheClickedFigure) {
  TForm1 form{nullptr};
  ScopedGlobal<TForm1*> mainForm(Form1, &form);
  std::vector<std::string> uses;
  StatusWindowNeighbours.UseHeldOnSelf = [&] { uses.push_back("self"); };
  StatusWindowNeighbours.UseHeldOnPet = [&] { uses.push_back("pet"); };
  status.PixelHit = false;
  status.Show();
  const int32_t x = status.Left + 107;
  const int32_t y = status.Top + 150;
  h.Move(x, y);
  h.Frame();
  h.LeftClick(x, y);
  EXPECT_TRUE(uses.empty()) << "nothing is held";
  form.SetupMouse(15);
  h.LeftClick(x, y);
  EXPECT_EQ(uses, std::vector<std::string>{"self"});
}

TEST_F(StatusWindowTest, TheCampPentagonIsFilledAndOutlined) {
  // A row is 1600 bytes long: 800 pixels of two bytes each.
  TDrawTarget target{h.back.Pixels, 800, 600, 1600};
  h.ClearScreen();
  const std::vector<TPoint> square = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  FillPolygon(target, square, UIHarness::PixelOf(0xFFFF00));
  // The corners 10 and 20 enclose 10 by 10 pixels, since the right and bottom edges are left out;
  // with them the count would be 121.
  EXPECT_EQ(h.CountPixels({0, 0, 40, 40}, UIHarness::PixelOf(0xFFFF00)), 100);
  OutlinePolygon(target, square, UIHarness::PixelOf(0xFF0000), 2);
  EXPECT_EQ(h.Pixel(15, 10), UIHarness::PixelOf(0xFF0000));
  EXPECT_EQ(h.Pixel(15, 11), UIHarness::PixelOf(0xFF0000)) << "a pen two pixels wide";
  // The outline must leave the inside alone, so the middle keeps its fill colour.
  EXPECT_EQ(h.Pixel(15, 15), UIHarness::PixelOf(0xFFFF00));

  // The points are offsets from the pentagon's centre, which lies at 109, 145 in the window. The
  // first, 0, -40, is the top corner, so the outline colour is expected 40 pixels above the
  // centre.
  camp.CampPoints = {{{0, -40}, {38, -12}, {24, 32}, {-24, 32}, {-38, -12}}};
  camp.Show();
  h.ClearScreen();
  h.Frame();
  const TPoint centre = {camp.Left + 109, camp.Top + 145};
  EXPECT_EQ(h.Pixel(centre.X, centre.Y), UIHarness::PixelOf(0xFFFF00));
  EXPECT_EQ(h.Pixel(centre.X, centre.Y - 40), UIHarness::PixelOf(0xFF0000));
  camp.Toggle();
  EXPECT_FALSE(camp.Visible);
}

}  // namespace

}  // namespace status_window_test
