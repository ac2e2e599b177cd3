// The character selection: the role list and its mended faults, the previews, the voice
// names, the game master's second slot, turning, creating, deleting, going back and the
// timed steps of entering a role.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShows.h"
#include "common/scoped_global.h"
#include "platform/sdl/sdl_audio.h"
#include "role_fixture.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/Se_IDPassored.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "soundwriters/sound_writers.h"
#include "spritewriters/sprite_writers.h"
#include "support/big5_literal.h"
#include "ui/se_ImgListBox.h"
#include "ui/ui_display.h"

namespace select_character_test {

using testing_support::RoleTest;

namespace {

using Texts = std::vector<std::string>;

// The defaults describe a whole, valid role for slot 1, so a test changes only the fields it is
// about. The six items stand in message order, which need not be the order of the equipment slots.
struct Entry {
  uint8_t slot = 1;
  std::string name = "hero";
  uint8_t level = 12;
  uint8_t element = 3;
  uint8_t body = 2;
  uint8_t head = 1;
  std::vector<uint16_t> items = {0, 0, 0, 0, 0, 0};
};

// Writes one entry in the order RevRoleList reads it. The fixed numbers differ from each other, so
// two swapped fields show up: 500 and 400 are MaxHP and HP, 300 and 200 MaxSP and SP, then Exp and
// Value. The bytes 9 and 8 become Look2 and BodyLook, and 1 and 6 Rebirth and Career.
std::string EntryBytes(const Entry& e) {
  TMessageWriter w;
  w.Byte(e.slot).String(e.name).Byte(e.level).Byte(e.element);
  for (int32_t v : {500, 400, 300, 200, 12345, 77}) w.Long(v);
  w.Byte(e.body).Byte(9).Byte(e.head).Byte(8);
  w.Long(123456789).Long(444444444);
  w.Byte(1).Byte(6);
  for (uint16_t item : e.items) w.Word(item);
  return w.Take();
}

class SelectCharacterTest : public RoleTest {
 protected:
  // Feeds the entries straight to the selection, without the connection. Seek counts from 1, so
  // position 2 is the first byte after the leading 01.
  void RoleList(const std::string& entries) {
    list_ = "\x01" + entries;
    TMessageView view(list_);
    view.Seek(2);
    selection->RevRoleList(view);
  }
  // An empty slot equals a default TRoleSlot. Slot 3 has a record but no buttons to check, hence
  // the early return. Arrows are numbered in pairs, 1 and 2 for slot 1 and 3 and 4 for slot 2, so
  // 2 * slot - 1 is a slot's first arrow.
  void ExpectEmpty(int slot) {
    EXPECT_EQ(selection->Slot(slot), TRoleSlot{}) << slot;
    if (slot == 3) return;
    EXPECT_FALSE(selection->LoginButton(slot)->Visible) << slot;
    EXPECT_EQ(selection->SecondButtonPicture(slot), "Btn_CreateCharacter") << slot;
    EXPECT_FALSE(selection->Arrow(2 * slot - 1)->Visible) << slot;
    EXPECT_FALSE(selection->ElementIcon(slot)->Visible) << slot;
  }
  // A level other than 0 is what marks a slot as filled. Facing begins at 11 whenever a list fills
  // the slot, which the turning test builds on.
  void ExpectFilled(int slot) {
    EXPECT_NE(selection->Slot(slot).Level, 0) << slot;
    EXPECT_EQ(selection->Slot(slot).Facing, 11) << slot;
    EXPECT_TRUE(selection->ElementIcon(slot)->Visible) << slot;
    if (slot == 3) return;
    EXPECT_TRUE(selection->LoginButton(slot)->Visible) << slot;
    EXPECT_EQ(selection->SecondButtonPicture(slot), "Btn_DeleteCharacter_1") << slot;
    EXPECT_TRUE(selection->Arrow(2 * slot)->Visible) << slot;
  }

  std::string list_;
};

TEST_F(SelectCharacterTest, ARoleInSlotTwoLeavesSlotOneEmpty) {
  TSe_IDPassored& account = ui.AddWindow<TSe_IDPassored>();
  testing_support::ScopedGlobal<TSe_IDPassored*> accountGlobal(Se_IDPassored, &account);
  account.LoginWait = TLoginWait{true, 5};
  Entry e;
  e.slot = 2;
  RoleList(EntryBytes(e));
  EXPECT_TRUE(selection->Visible);
  ExpectEmpty(1);
  ExpectFilled(2);
  const TRoleSlot& r = selection->Slot(2);
  EXPECT_EQ(r.Name, "hero");
  EXPECT_EQ(r.Level, 12);
  EXPECT_EQ(r.Element, 3);
  EXPECT_EQ(r.MaxHP, 500);
  EXPECT_EQ(r.HP, 400);
  EXPECT_EQ(r.MaxSP, 300);
  EXPECT_EQ(r.SP, 200);
  EXPECT_EQ(r.Exp, 12345);
  EXPECT_EQ(r.Value, 77);
  EXPECT_EQ(r.BodyType, 2);
  EXPECT_EQ(r.Look2, 9);
  EXPECT_EQ(r.HeadLook, 1);
  EXPECT_EQ(r.BodyLook, 8);
  EXPECT_EQ(r.LookCode1, 123456789);
  EXPECT_EQ(r.LookCode2, 444444444);
  EXPECT_EQ(r.Rebirth, 1);
  EXPECT_EQ(r.Career, 6);
  EXPECT_FALSE(account.LoginWait.Active) << "the role list ends the login wait";
  // The portrait wears the look codes in digit groups 1 and 5.
  const THuman& portrait = selection->Portrait(2);
  // The first code, 123456789, runs from its digit 1 at index 0 to its digit 9 at index 8. The
  // second code is all fours, so index 20 shows that it arrived in its group but not the order of
  // its digits.
  EXPECT_EQ(portrait.LookPattern[0], 1);
  EXPECT_EQ(portrait.LookPattern[8], 9);
  EXPECT_EQ(portrait.LookPattern[20], 4);
  EXPECT_EQ(portrait.Frame, 2);
  // The full figure takes its frame from the slot's Facing, 11, while the portrait stays at frame
  // 2.
  EXPECT_EQ(selection->Figure(2).Frame, 11);
}

TEST_F(SelectCharacterTest, ListsThatFillNothingOrOnlyTheThirdRecord) {
  Entry first;
  RoleList(EntryBytes(first));
  ExpectFilled(1);
  // A list replaces the whole selection: with no entries it also empties slot 1, which the list
  // before had filled.
  RoleList("");
  EXPECT_TRUE(selection->Visible);
  for (int s = 1; s <= 3; ++s) ExpectEmpty(s);

  Entry third;
  third.slot = 3;
  RoleList(EntryBytes(third));
  ExpectEmpty(1);
  ExpectEmpty(2);
  ExpectFilled(3);
}

TEST_F(SelectCharacterTest, ASlotOutsideTheRecordsAndACutEntryChangeNothing) {
  Entry nine;
  nine.slot = 9;
  Entry one;
  std::string cut = EntryBytes(one);
  // Drops the last byte of the last item word, so the entry fails only at its very end, after its
  // name and level could already be read. The slot must still stay empty.
  cut.pop_back();
  RoleList(EntryBytes(nine) + cut);
  for (int s = 1; s <= 3; ++s) ExpectEmpty(s);
  // A whole entry before the cut one is kept; the cut one is not applied.
  Entry two;
  two.slot = 2;
  RoleList(EntryBytes(two) + cut);
  ExpectEmpty(1);
  ExpectFilled(2);
}

// The Big5 character takes two bytes. After 39 letters it would fill bytes 40 and 41, so it is
// dropped whole and 39 remain; after 38 letters it ends exactly at byte 40 and only the "b" is
// lost.
TEST_F(SelectCharacterTest, NamesAreCutToFortyBytesOnACharacterBoundary) {
  Entry e;
  e.name = std::string(39, 'a') + std::string("龍"_b5);
  RoleList(EntryBytes(e));
  EXPECT_EQ(selection->Slot(1).Name, std::string(39, 'a'));
  e.name = std::string(38, 'a') + std::string("龍"_b5) + "b";
  RoleList(EntryBytes(e));
  EXPECT_EQ(selection->Slot(1).Name, std::string(38, 'a') + std::string("龍"_b5));
}

TEST_F(SelectCharacterTest, EquipmentGoesToTheItemsSlotsAndDressesTheFullFigure) {
  Entry e;
  // 30001 has slot byte 9 and 12345 is unknown: both are left out.
  e.items = {22003, 21002, 30001, 12345, 24002, 0};
  RoleList(EntryBytes(e));
  const TRoleSlot& r = selection->Slot(1);
  EXPECT_EQ(r.Equip, (std::array<uint16_t, 7>{0, 22003, 21002, 0, 0, 24002, 0}));
  const THuman& figure = selection->Figure(1);
  EXPECT_EQ(figure.Equip[1].ItemId, 22003);
  EXPECT_EQ(figure.Equip[5].ItemId, 24002);
  // 30001 was the third item of the list, so an item placed by its position instead of its own
  // slot byte would turn up here.
  EXPECT_EQ(figure.Equip[3].ItemId, 0);
  // Equipment dresses the full figure but not the portrait, so the two patterns must differ.
  EXPECT_NE(figure.LookPattern, selection->Portrait(1).LookPattern);
}

// The entry says body 2, BodyLook 8 and Look2 9, and the slot must hold 0, 206 and 84 instead.
// With the equipment left out as well, figure and portrait end up with the same pattern.
TEST_F(SelectCharacterTest, AGameMastersRolesWearTheStaffLookWithoutEquipment) {
  PlayerLogin().LoginRecordId = 120;
  Entry e;
  e.items = {22003, 21002, 0, 0, 24002, 0};
  RoleList(EntryBytes(e));
  const TRoleSlot& r = selection->Slot(1);
  EXPECT_EQ(r.BodyType, 0);
  EXPECT_EQ(r.BodyLook, 206);
  EXPECT_EQ(r.Look2, 84);
  const THuman& figure = selection->Figure(1);
  for (const TEquip& equip : figure.Equip) EXPECT_EQ(equip.ItemId, 0);
  EXPECT_EQ(figure.LookPattern, selection->Portrait(1).LookPattern);
}

// The first argument is added to 1000, so 3 gives 1003 and 12 gives 1012. The pairs 10/11 and
// 55/56 lie on both sides of the steps where the ending goes from nm03 to nm02 and from nm02 to
// nm01.
TEST_F(SelectCharacterTest, VoiceNames) {
  EXPECT_EQ(TSe_SelectCharacter::RoleVoiceName(3, 10), "1003_nm03");
  EXPECT_EQ(TSe_SelectCharacter::RoleVoiceName(3, 11), "1003_nm02");
  EXPECT_EQ(TSe_SelectCharacter::RoleVoiceName(12, 55), "1012_nm02");
  EXPECT_EQ(TSe_SelectCharacter::RoleVoiceName(12, 56), "1012_nm01");
}

TEST_F(SelectCharacterTest, WithoutAVoiceFileTheRoleIsEnteredAtOnce) {
  Entry e;
  RoleList(EntryBytes(e));
  selection->ButtonClick(1);
  EXPECT_EQ(sent, (Texts{"3F 02 01"}));
  EXPECT_FALSE(selection->Visible);
}

TEST_F(SelectCharacterTest, AGameMasterCannotUseTheSecondSlot) {
  PlayerLogin().LoginRecordId = 120;
  Entry e;
  e.slot = 2;
  RoleList(EntryBytes(e));
  // Button 3 is slot 2's login. EnterRole is also called directly, because it refuses on its own
  // and does not rely on the button's check; this gives the same notice twice.
  selection->ButtonClick(3);
  selection->EnterRole(2);
  const std::string refusal = std::string("GM不可登入第二隻角色"_b5) + " 1200";
  EXPECT_EQ(notices, (Texts{refusal, refusal}));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(selection->Visible);
  RoleList("");
  notices.clear();
  // Button 4 on an empty slot 2 means creating, and a game master is refused there too, before any
  // request goes out.
  selection->ButtonClick(4);
  EXPECT_EQ(notices, (Texts{std::string("GM不可登入第二隻角色"_b5) + " 1200"}));
  EXPECT_TRUE(sent.empty());
}

TEST_F(SelectCharacterTest, TurningWrapsBetweenEightAndFifteen) {
  Entry e;
  RoleList(EntryBytes(e));
  // Arrow 1 counts down from 11 over 10 and 9 to 8, and one more turn wraps to 15. Arrow 2 counts
  // up, so from 15 it wraps to 8.
  for (int i = 0; i < 3; ++i) selection->TurnFigure(1);
  EXPECT_EQ(selection->Slot(1).Facing, 8);
  selection->TurnFigure(1);
  EXPECT_EQ(selection->Slot(1).Facing, 15);
  selection->TurnFigure(2);
  EXPECT_EQ(selection->Slot(1).Facing, 8);
  // An empty slot does not turn.
  selection->TurnFigure(3);
  EXPECT_EQ(selection->Slot(2).Facing, 0);
}

// Buttons 2 and 4 create when their slot is empty, with the same request that enters a filled
// slot. The window stays open because the server's answer is what opens the creation. Number 7
// belongs to no button and does nothing.
TEST_F(SelectCharacterTest, CreatingInAnEmptySlotAsksTheServerAndKeepsTheWindow) {
  RoleList("");
  selection->ButtonClick(2);
  selection->ButtonClick(4);
  selection->ButtonClick(7);
  EXPECT_EQ(sent, (Texts{"3F 02 01", "3F 02 02"}));
  EXPECT_TRUE(selection->Visible);
}

TEST_F(SelectCharacterTest, DeletingAfterThePasswordsBringsTheCreateButtonBack) {
  Entry e;
  RoleList(EntryBytes(e));
  selection->ButtonClick(2);
  EXPECT_FALSE(selection->Visible);
  ASSERT_TRUE(passwords->Visible);
  EXPECT_EQ(passwords->Mode, 2);
  EXPECT_EQ(selection->DeleteSlot, 1);

  // A failing check keeps the password window with its notice.
  passwords->Editor(1)->SetText("abc");
  passwords->Editor(2)->SetText("abc");
  passwords->OkButton()->OnMouseUp();
  EXPECT_TRUE(passwords->Visible);
  EXPECT_EQ(notices, (Texts{std::string("密碼長度不足六個字"_b5) + " 2000"}));
  EXPECT_TRUE(sent.empty());

  passwords->Editor(1)->SetText("abc123");
  passwords->Editor(2)->SetText("abc123");
  passwords->Editor(3)->SetText("xyz789");
  passwords->Editor(4)->SetText("xyz789");
  passwords->OkButton()->OnMouseUp();
  // Each password was typed twice but is sent once, after the slot number 01.
  EXPECT_EQ(sent, (Texts{"23 02 01 06 61 62 63 31 32 33 06 78 79 7A 37 38 39"}));
  EXPECT_FALSE(passwords->Visible);
  // No password stays in the hidden window.
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(passwords->Editor(n)->Text.empty()) << n;
  EXPECT_TRUE(selection->Visible);

  // Sending the request leaves the role in its slot; it is the server's success answer that
  // empties it.
  Receive("23 02 01 01");
  ExpectEmpty(1);
}

// Cancelling has to wipe what was typed as well, since the same password window is used again
// later and also serves the creation.
TEST_F(SelectCharacterTest, CancellingTheDeletionShowsTheSelectionAgain) {
  Entry e;
  e.slot = 2;
  RoleList(EntryBytes(e));
  selection->ButtonClick(4);
  EXPECT_EQ(selection->DeleteSlot, 2);
  passwords->Editor(1)->SetText("secret1");
  passwords->BackButton()->OnMouseUp();
  EXPECT_FALSE(passwords->Visible);
  EXPECT_TRUE(passwords->Editor(1)->Text.empty());
  EXPECT_TRUE(selection->Visible);
  EXPECT_TRUE(sent.empty());
}

TEST_F(SelectCharacterTest, BackClearsTheIdsAndShowsTheAccountWindow) {
  PlayerLogin().CharacterId = 55;
  PlayerLogin().LoginRecordId = 55;
  TSe_IDPassored& account = ui.AddWindow<TSe_IDPassored>();
  testing_support::ScopedGlobal<TSe_IDPassored*> accountGlobal(Se_IDPassored, &account);
  RoleList("");
  selection->Back();
  EXPECT_FALSE(selection->Visible);
  EXPECT_EQ(PlayerLogin().CharacterId, 0);
  EXPECT_EQ(PlayerLogin().LoginRecordId, 0);
  EXPECT_EQ(sent, (Texts{"3F 00"}));
  EXPECT_TRUE(account.Visible);
}

TEST_F(SelectCharacterTest, EnteringStopsTheSoundsAndSetsTheChannelAsTimedStepsWhileFramesRun) {
  std::vector<std::string> steps;
  // A pet offered in a stall by the last role is taken off as the role is entered.
  TPlayer player;
  testing_support::ScopedGlobal<TPlayer*> playerGlobal(g_Player, &player);
  ASSERT_TRUE(player.AddPet(1, 777));
  player.Pet(1)->StallPrice = 50;
  RoleNeighbours.ShowFriendPage = [&] { steps.push_back("friends"); };
  RoleNeighbours.SelectChatChannel = [&](int c) {
    steps.push_back("channel " + std::to_string(c));
  };
  // The sound manager on a null output with an effect playing.
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  // The factory has to be in place before InitSound, which then builds the manager on the null
  // device.
  form.AudioFactory = [] { return platform::MakeNullAudioDevice(); };
  InitSound();
  ASSERT_NE(Sound, nullptr);
  // 88,200 samples in two channels at 44,100 Hz last one second, far longer than the few frames
  // counted below, so the sound is stopped by the entering and does not simply run out.
  folder.Write("Sound/a.wav", soundwriters::MakePcmWave(2, 44100, 16, std::vector<int16_t>(88200)));
  PlaySoundFile("Sound\\a.wav");
  const auto effectPlaying = [] { return Sound->Streams[kFirstEffectSlot]->Playing(); };
  ASSERT_TRUE(effectPlaying());
  Entry e;
  RoleList(EntryBytes(e));
  selection->ButtonClick(1);
  // Taking the pet off the stall and showing the friend page happen within the click itself.
  // Stopping the sounds and choosing the channel wait for later frames.
  EXPECT_EQ(player.Pet(1)->StallPrice, 0);
  EXPECT_EQ(steps, (Texts{"friends"}));
  int frames = 0;
  while (effectPlaying() && frames < 20) {
    ui.Frame();
    ++frames;
  }
  EXPECT_FALSE(effectPlaying());
  EXPECT_EQ(steps, (Texts{"friends"})) << "the channel comes after the sounds";
  // The clock reads 30, 60, 90 and 120 ms after the frames, so the fourth is the first to reach
  // 100.
  EXPECT_EQ(frames, 4);  // the first frame 100 ms on: each frame moves the clock 30 ms first
  while (steps.size() < 2) ui.Frame();
  EXPECT_EQ(steps.back(), "channel 2");
  // Ten more frames show that the timed steps run once and are not repeated.
  for (int i = 0; i < 10; ++i) ui.Frame();
  EXPECT_EQ(steps.size(), 2u);
  // Sound and SoundReady are globals with no scoped holder here, so the test puts them back by
  // hand for the tests after it.
  FreeSound();
  SoundReady = 0;
}

TEST_F(SelectCharacterTest, AnEmptySlotShowsTheEmptyIconAndAFilledOneItsName) {
  Entry e;
  e.slot = 2;
  e.name = "AB";
  RoleList(EntryBytes(e));
  ui.Frame();
  const uint16_t empty = testing_support::UIHarness::PixelOf(kEmptyColour);
  // The two points are the same place in each slot: the base points are 40 and 420, and 170 + 380
  // = 550.
  EXPECT_EQ(ui.Pixel(170, 300), empty);
  EXPECT_NE(ui.Pixel(550, 300), empty);
  // The name in white at (base x + 55, base y + 108): the test font's glyphs are blocks.
  EXPECT_EQ(ui.Pixel(420 + 55 + 2, 135 + 108 + 5), 0xFFFF);
  // The same offset in slot 1, whose base x is 40, must not be white, as an empty slot draws no
  // name.
  EXPECT_NE(ui.Pixel(40 + 55 + 2, 135 + 108 + 5), 0xFFFF);
}

TEST_F(SelectCharacterTest, ThePortraitsBlink) {
  Entry e;
  RoleList(EntryBytes(e));
  EXPECT_FALSE(selection->PortraitEyesClosed(1));
  // At most 6,000 + 1,999 ms open, then 50 ms closed.
  int frames = 0;
  // The limit of 400 frames is 12 seconds, well past the longest wait, so the loop ends even if
  // the eyes never close.
  while (!selection->PortraitEyesClosed(1) && frames < 400) {
    ui.Frame();
    ++frames;
  }
  EXPECT_GE(frames * 30, 6000);
  // The longest wait, 7,999 ms, is noticed at the first frame after it, number 267, which is 8,010
  // ms.
  EXPECT_LE(frames * 30, 8030);
  // Two frames are 60 ms, just enough to outlast the 50 ms with closed eyes.
  ui.Frame();
  ui.Frame();
  EXPECT_FALSE(selection->PortraitEyesClosed(1));
}

// A filled slot's figures: the level in its strip, the career's icon with its name under the
// mouse, the HP and SP lines, the experience bar, where the slot's base point puts them.
TEST_F(SelectCharacterTest, TheSlotShowsItsLevelCareerAndGaugesInTheirPictures) {
  // Each picture gets a colour of its own, so a single pixel tells which picture was drawn there.
  constexpr uint32_t kLevelRgb = 0x10E010, kCareerRgb = 0x00FFFF, kDigitsRgb = 0xE0A000;
  constexpr uint32_t kFrameRgb = 0x8000FF, kFillRgb = 0x00FF80;
  ui.AddSolidPicture("Num_White3_1", 7, 100, kLevelRgb);   // ten rows of 10
  ui.AddSolidPicture("Icon_Prophet", 16, 16, kCareerRgb);  // career 6
  ui.AddSolidPicture("Num_MainInfo", 8, 110, kDigitsRgb);  // eleven rows of 10
  ui.AddSolidPicture("Panel37", 50, 6, kFrameRgb);
  ui.AddSolidPicture("Panel38", 46, 4, kFillRgb);
  Entry e;
  RoleList(EntryBytes(e));
  ui.ClearScreen(0);
  ui.Frame();
  const auto is = [this](int32_t x, int32_t y, uint32_t rgb) {
    return ui.Pixel(x, y) == testing_support::UIHarness::PixelOf(rgb);
  };
  // Level 12 at (95, 270): two cells 7 wide, 6 apart.
  EXPECT_TRUE(is(95, 271, kLevelRgb));
  // The second digit starts at 95 + 6 = 101 and its last column is 107 = 95 + 12. The next column
  // has to be free, which fixes both the spacing and the number of digits.
  EXPECT_TRUE(is(95 + 12, 271, kLevelRgb));
  EXPECT_FALSE(is(95 + 13, 271, kLevelRgb));
  // The career icon at (267, 183).
  EXPECT_TRUE(is(267, 183, kCareerRgb));
  // The far corner of the 16 by 16 icon: 267 + 15 and 183 + 15.
  EXPECT_TRUE(is(282, 198, kCareerRgb));
  // HP 400 / 500 at (257, 207): seven cells 8 wide, 5 apart.
  EXPECT_TRUE(is(257, 208, kDigitsRgb));
  // Seven cells are three digits, the separator and three digits. The last starts at 257 + 30 =
  // 287 and ends at column 294, so 295 is the first one outside.
  EXPECT_TRUE(is(257 + 6 * 5 + 7, 208, kDigitsRgb));
  EXPECT_FALSE(is(257 + 6 * 5 + 8, 208, kDigitsRgb));
  // SP 200 / 300 at (257, 222).
  EXPECT_TRUE(is(257, 223, kDigitsRgb));
  // The experience frame at (255, 240), the percentage right of it.
  EXPECT_TRUE(is(255, 240, kFrameRgb));
  // The frame begins at 257 - 2 = 255 and is 50 wide, so it ends at 304; the percentage is looked
  // for at 307.
  EXPECT_TRUE(is(257 - 2 + 50 + 2, 240, kDigitsRgb));
  // The career's name beside the icon under the mouse.
  EXPECT_NE(ui.Pixel(267 + 24, 183), WinColorToPixel(0x800000, false));
  ui.Move(270, 190);
  // The old frame is wiped first, so the name's colour can only come from the frame drawn with the
  // mouse over the icon.
  ui.ClearScreen(0);
  ui.Frame();
  EXPECT_EQ(ui.Pixel(267 + 24, 183), WinColorToPixel(0x800000, false));
}

// The slot's full-size figure is drawn from its role sets, not only its portrait.
TEST_F(SelectCharacterTest, TheFullSizeFigureIsDrawn) {
  // The sample sets have to be on disk before the role shows are created and the list fills the
  // slot, or the figure would have no pictures to draw.
  ASSERT_TRUE(spritewriters::WriteSampleSets(folder.path()));
  CreateRoleShows(0, 0);
  ScreenWidth = 800;
  ScreenHeight = 600;
  Entry e;
  RoleList(EntryBytes(e));
  ui.ClearScreen(0);
  ui.Frame();
  // Around its feet at (210, 425), where nothing else of the window lies.
  int64_t drawn = 0;
  for (int32_t y = 330; y < 426; ++y) {
    for (int32_t x = 170; x < 250; ++x) drawn += ui.Pixel(x, y) != 0 ? 1 : 0;
  }
  // The area holds 80 * 96 = 7,680 points. The low bound asks only that a figure appears, not for
  // its exact shape.
  EXPECT_GT(drawn, 100);
  FreeRoleShows();
}

}  // namespace

}  // namespace select_character_test
