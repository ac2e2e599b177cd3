// The system options window: its steps and switches with the sound manager, the requests
// it sends, the server's switch, points, billing and server-move messages, the return to a
// rebirth point, logging out with the farewell clip, and the channel and figure-information
// windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "shell/PlayerLogin.h"
#include "sound/sound_fixture.h"
#include "support/big5_literal.h"
#include "world/AC_SceneData.h"

namespace options_window_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::TempFolder;
using testing_support::ToHex;
using testing_support::UIHarness;

// Tests click the windows or feed server messages through Dispatch, then check what was sent,
// which notices are held and what the windows keep. Outgoing messages land in sent as hex text,
// family byte first, so the requests of a whole sequence can be compared in order. The settings
// folder and the form the windows work with come from the base class.
class OptionsTest : public testing_support::SoundTest {
 protected:
  OptionsTest() {
    SystemFormNeighbours = {};
    FigureNeighbours = DefaultFigureNeighbours();
    TalkBoxNeighbours = {};
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
    InstallMessageFamilies(connect);
    InstallSystemForm();
    SetUpSystemForm(form);
    player.Id = 500001;
    player.SceneId = 100;
  }
  ~OptionsTest() override {
    SystemFormNeighbours = {};
    FigureNeighbours = DefaultFigureNeighbours();
    TalkBoxNeighbours = {};
  }
  // The notice box's held lines.
  std::vector<std::string> Notices() const { return testing_support::NoticeTexts(notices); }
  // The major is written in decimal, while sent holds hex: 33 here is the family that reads 21
  // there, and 34 is 22. hexRest is the bytes that follow it.
  void Dispatch(uint8_t major, const std::string& hexRest) {
    testing_support::DispatchHex(connect, major, hexRest);
  }

  // Members are destroyed in reverse order, so the ScopedGlobals at the end put the window,
  // connection and player pointers back while the objects still exist. A new global belongs below
  // the object it points to.
  UIHarness h;
  TFConnect connect;
  std::vector<std::string> sent;
  TPlayer player;
  TSe_SystemForm& options = h.AddWindow<TSe_SystemForm>();
  TTH_channelForm& channels = h.AddWindow<TTH_channelForm>();
  TTH_HuminfoForm& figures = h.AddWindow<TTH_HuminfoForm>();
  Tjo_Charge& charge = h.AddWindow<Tjo_Charge>();
  TRe_TalkMsgFormPlus_1& notices = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  TSe_TalkMsgFormPlus& speakerBox = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& gameBox = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TSe_SystemForm*> g1{Se_SystemForm, &options};
  ScopedGlobal<TTH_channelForm*> g2{TH_channelForm, &channels};
  ScopedGlobal<TTH_HuminfoForm*> g3{TH_HuminfoForm, &figures};
  ScopedGlobal<Tjo_Charge*> g4{jo_Charge, &charge};
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g5{Re_TalkMsgFormPlus_1, &notices};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g6{Se_TalkMsgFormPlus, &speakerBox};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g7{GameTalkMsgForm, &gameBox};
  ScopedGlobal<TFConnect*> g8{FConnect, &connect};
  ScopedGlobal<bool> g9{SessionOpen, true};
  ScopedGlobal<TPlayer*> g10{g_Player, &player};
};

TEST_F(OptionsTest, ArrowsStepWithinTheirBoundsAndVolumesReachTheSoundManager) {
  EXPECT_EQ(options.Step(1), 5);
  EXPECT_EQ(options.Step(3), 9);  // the colours of a new window: 9, 10, 6, 5, 1 and 3
  EXPECT_EQ(options.Step(6), 5);
  EXPECT_EQ(options.Step(8), 3);
  struct Case {
    int kind;
    int from;
    int to;
  } cases[] = {{1, 0, 0},  {2, 0, 1}, {2, 10, 10}, {1, 10, 9},   {3, 0, 0},
               {4, 9, 10}, {5, 1, 1}, {6, 1, 2},   {14, 10, 10}, {13, 10, 9}};
  for (const Case& c : cases) {
    // Arrows come in pairs, the odd one lowering and the even one raising a step: kinds 1 and 2
    // belong to step 1, 13 and 14 to step 7. The volumes run from 0 to 10 and the colours from 1
    // to 10, which is why kind 5 leaves a 1 as it is.
    const int position = (c.kind + 1) / 2;
    options.Steps[static_cast<size_t>(position)] = static_cast<uint8_t>(c.from);
    options.ArrowClick(c.kind);
    EXPECT_EQ(options.Step(position), c.to) << c.kind << " from " << c.from;
  }
  options.SetVolumeStep(1, 0);
  EXPECT_EQ(Sound->MusicVolume, -3000);
  options.SetVolumeStep(3, 10);
  EXPECT_EQ(Sound->EffectVolume, 0);
  options.SetVolumeStep(1, 11);  // outside the bounds: nothing
  EXPECT_EQ(options.Step(1), 0);
}

TEST_F(OptionsTest, MusicOffPausesAndOnResumesUnlessIdle) {
  WriteWave("Sound/town.wav");
  PlayMusic("Sound\\town.wav", false);
  ASSERT_TRUE(Slot(0).Playing());
  options.Show();
  options.SetSwitch(7, 2);
  EXPECT_FALSE(Slot(0).Playing());
  EXPECT_EQ(Sound->MusicVolume, platform::kSilentVolume);
  bool idle = true;
  SystemFormNeighbours.IdleMode = [&] { return idle; };
  options.SetSwitch(7, 1);
  EXPECT_FALSE(Slot(0).Playing());
  // In idle mode the volume comes back, step 5 giving 5 x 300 - 3000 = -1500, but the paused music
  // does not.
  EXPECT_EQ(Sound->MusicVolume, options.Step(1) * 300 - 3000);
  options.SetSwitch(7, 2);
  idle = false;
  options.SetSwitch(7, 1);
  EXPECT_TRUE(Slot(0).Playing());
  // The sound manager reads the switches through its neighbours.
  options.SetSwitch(8, 2);
  EXPECT_EQ(SoundNeighbours.SystemSoundSwitch(), 2);
  EXPECT_EQ(Sound->EffectVolume, platform::kSilentVolume);
}

TEST_F(OptionsTest, RequestsGoOutAsTheirBytes) {
  // Switch messages carry the state as their last byte, 2 for off and 1 for on. The window's
  // numbers are not the message's: switch 6 goes out as 04 and switch 10 as 05.
  options.SwitchClick(1);   // PK off
  options.SwitchClick(2);   // joining battles off
  options.SwitchClick(6);   // trade off
  options.SwitchClick(10);  // team off
  options.SwitchClick(10);  // team on again
  options.ButtonClick(7);   // the check number
  player.TeamRole = 2;
  // The id goes out low byte first, as 04 03 02 01. This team message, 0D 04, goes ahead of both
  // return requests, 05 08 and 05 11, and so appears twice.
  player.TeamLeaderId = 0x01020304;
  options.ReturnToTown();
  options.ReturnPoint = 2;
  options.ConfirmReturn();
  options.LeaveGame();
  EXPECT_EQ(sent, (std::vector<std::string>{"21 01 02", "21 02 02", "21 04 02", "21 05 02",
                                            "21 05 01", "22 01 00", "0D 04 04 03 02 01", "05 08",
                                            "0D 04 04 03 02 01", "05 11 02", "17 34", "17 36"}));
}

TEST_F(OptionsTest, SwitchRefusalsResetTheCursorForEveryReason) {
  struct Case {
    const char* hex;
    std::vector<std::string> notices;
  } cases[] = {{"01 00", {}},
               {"01 0B", {}},
               {"01 01", {"對方未開 PK 開關"_b5}},
               {"01 0A", {"對方未開組隊開關"_b5}}};
  for (const Case& c : cases) {
    notices.ClearLines();
    // The cursor is put in another state first, so that the 0 below can only come from the
    // message. Reasons 00 and 0B show no notice, yet must still release the cursor.
    h.mouseInfo.SetCursorState(7);
    Dispatch(33, c.hex);
    EXPECT_EQ(Notices(), c.notices) << c.hex;
    EXPECT_EQ(h.mouseInfo.GameKind, 0) << c.hex;
  }
  notices.ClearLines();
  Dispatch(87, "02 09");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"伺服器忙碌中, 請稍後再試"_b5}));
  notices.ClearLines();
  Dispatch(87, "02 03");  // one notice of three lines
  EXPECT_EQ(Notices(), (std::vector<std::string>{"zuPK賽活動時間為: "_b5, "每週六下午3:00至5:00"_b5,
                                                 "每週日下午3:00至5:00"_b5}));
}

TEST_F(OptionsTest, TheServersSwitchStatesSetTheWindowsAndACutOneChangesNothing) {
  // The states and the channel mask are all there, but without the last byte the message is
  // dropped whole: switch 1 stays at 1 although the message says 2.
  Dispatch(33, "02 02 01 02 02 15");  // cut: no title byte
  EXPECT_EQ(options.Switch(1), 1);
  Dispatch(33, "02 02 01 02 02 15 07");
  EXPECT_EQ(options.Switch(1), 2);
  EXPECT_EQ(options.Switch(2), 1);
  EXPECT_EQ(options.Switch(6), 2);
  EXPECT_EQ(options.Switch(10), 2);
  // The mask 15 is binary 10101, lowest bit first for channels 1 to 5: 1, 3 and 5 are on, 2 and 4
  // off. Entry 0 is outside the mask.
  EXPECT_EQ(channels.Switches, (std::array<uint8_t, 6>{1, 1, 0, 1, 0, 1}));
  Dispatch(33, "02 09 09 09 09 1F 00");  // states outside 1..2 are ignored
  EXPECT_EQ(options.Switch(1), 2);
}

TEST_F(OptionsTest, PointsAndTheThreeBillingStates) {
  // The points are two bytes, the low one first: 2C 01 is 0x012C = 300.
  Dispatch(34, "01 2C 01");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"您新星砂秘域剩餘點數: "_b5, "300" + "點"_b5}));
  // 64 00 is 100 points, and the text after it is the first day. The last day is one month on less
  // a day, here across the year's end: 2024/12/15 runs to 2025/01/14.
  Dispatch(34, "02 01 64 00" + ToHex("2024/12/15"));
  EXPECT_EQ(charge.Lines, (std::vector<std::string>{
                              "你已是月費制"_b5,
                              "月費計算由"_b5 + "2024/12/15" + "至"_b5 + "2025/01/14" + "止"_b5,
                              "目前剩餘點數"_b5 + "100" + "點"_b5}));
  Dispatch(34, "02 02 64 00" + ToHex("not a date"));
  EXPECT_EQ(charge.Lines,
            (std::vector<std::string>{"轉換成月費制成功"_b5, "目前剩餘點數"_b5 + "100" + "點"_b5}));
  Dispatch(34, "02 03 64 00");
  EXPECT_EQ(charge.Lines.at(1), "轉換成月費制需要"_b5 + "379" + "點"_b5);
  EXPECT_EQ(charge.Lines.at(3), "還需要"_b5 + "279" + "點"_b5);
  EXPECT_FALSE(charge.ChangeButton->Visible);
}

TEST_F(OptionsTest, TheReturnIsRefusedInItsOrder) {
  std::vector<std::string> order = {"在帳篷中，無法回重生點"_b5, "執行事件中，無法回重生點"_b5,
                                    "擺攤中，無法回重生點"_b5,   "交通工具使用中，無法回重生點"_b5,
                                    "釣魚中，無法回重生點"_b5,   "自動採集中，無法回重生點"_b5,
                                    "交易中，無法回重生點"_b5};
  // All seven obstacles hold at once, so the notice shown is the one checked first. Taking them
  // away one by one in the expected order uncovers the next; a check moved elsewhere would repeat
  // or skip a text.
  bool home = true, event = true, vehicle = true, gathering = true, trade = true;
  SystemFormNeighbours.InHomeScene = [&] { return home; };
  SystemFormNeighbours.EventRunning = [&] { return event; };
  SystemFormNeighbours.VehicleInUse = [&] { return vehicle; };
  SystemFormNeighbours.AutoGathering = [&] { return gathering; };
  SystemFormNeighbours.TradeWindowsOpen = [&] { return trade; };
  player.ItemStall = 1;
  player.Fishing = 1;
  std::vector<std::string> shown;
  const std::function<void()> clear[] = {[&] { home = false; },         [&] { event = false; },
                                         [&] { player.ItemStall = 0; }, [&] { vehicle = false; },
                                         [&] { player.Fishing = 0; },   [&] { gathering = false; },
                                         [&] { trade = false; }};
  for (const auto& next : clear) {
    notices.ClearLines();
    options.ButtonClick(4);
    shown.push_back(Notices().empty() ? "" : Notices().back());
    next();
  }
  EXPECT_EQ(shown, order);
  EXPECT_FALSE(gameBox.Visible);
  options.ButtonClick(4);
  EXPECT_TRUE(gameBox.Visible);
  EXPECT_TRUE(sent.empty());
}

TEST_F(OptionsTest, WithoutARecordPointNothingIsAskedNorSent) {
  // Row 0 is return point 1 and row 1 is point 2, the number sent last in 05 11. The second needs
  // a stored record point; this player has none, so a notice takes the place of the question.
  options.ChooseReturnPoint(1);
  EXPECT_EQ(options.ReturnPoint, 2);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"尚未儲存過記錄點"_b5}));
  EXPECT_FALSE(speakerBox.Visible);
  EXPECT_TRUE(sent.empty());
  options.ChooseReturnPoint(0);
  EXPECT_TRUE(speakerBox.Visible);
  speakerBox.OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"05 11 01"}));
}

TEST_F(OptionsTest, AcrossServersTheServiceButtonsRefuse) {
  options.SwitchToGroup95 = 1;
  for (int button : {4, 5, 7, 10, 14}) {
    notices.ClearLines();
    options.ButtonClick(button);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"zu伺服器無法使用該功能"_b5})) << button;
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(OptionsTest, TheFarewellClipComesFromThePlayerOrAFriendlyFightingPet) {
  TalkBoxNeighbours.RoleModelIndex = [](uint8_t, uint8_t) { return 7; };
  TalkBoxNeighbours.NpcVoiceNumber = [](uint16_t) { return 42; };
  TFollowNpc* pet = player.Pet(1);
  ASSERT_NE(pet, nullptr);
  FigureNeighbours.IsFightingPet = [pet](const THuman& p) { return &p == pet; };
  // From friendliness 70 the fighting pet is a candidate too, and one more draw picks between the
  // two; at 69 the percent draw is the only one. For the player a draw of 9 gives nm13 and 10
  // gives nm12; for the pet 54 gives nm12 and 55 gives nm11. The clip's number is 1000 + the model
  // index 7 for the player and 2000 + the voice number 42 for the pet.
  struct Case {
    uint8_t friendship;
    std::initializer_list<uint32_t> random;  // candidate draw (0 player, 1 pet), then 0..99
    const char* clip;
  } cases[] = {{69, {9}, "1007_nm13"},
               {69, {10}, "1007_nm12"},
               {70, {1, 54}, "2042_nm12"},
               {70, {1, 55}, "2042_nm11"},
               {70, {0, 99}, "1007_nm11"}};
  for (const Case& c : cases) {
    pet->Friendliness = c.friendship;
    h.clock.ScriptRandom(c.random);
    EXPECT_EQ(options.ChooseFarewellClip(), c.clip) << int{c.friendship};
  }
}

TEST_F(OptionsTest, AFarewellClipDelaysTheLeaveAndAMissingOneLeavesAtOnce) {
  TalkBoxNeighbours.RoleModelIndex = [](uint8_t, uint8_t) { return 7; };
  // The scripted draw of 0 picks nm13 both times; only the presence of that file differs. Without
  // it both leave messages go at once. With it the leave is only noted in the form with its time,
  // and the quit hook then sends 17 36.
  h.clock.ScriptRandom({0});
  options.ConfirmLeave(8);
  EXPECT_EQ(sent, (std::vector<std::string>{"17 34", "17 36"}));
  sent.clear();
  folder.Write("voice/1007_nm13.ogg", "clip");
  h.clock.ScriptRandom({0});
  options.ConfirmLeave(9);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(form.PendingSwitch, 2);
  EXPECT_EQ(form.PendingSwitchTime, h.clock.Now());
  form.Hooks.QuitGame();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 36"}));
}

TEST_F(OptionsTest, TheServerMoveKeepsTheReloginOnlyWhilePendingAndReplacesThePassword) {
  PlayerLogin().AccountText = "player1";
  PlayerLogin().LoginPassword = "secret1";
  options.Group95Address = "10.0.0.9";
  // Variant 1 is the move to the second address. The login password goes into SavedPassword and is
  // overwritten by another text of six characters, so from here on only the saved copy holds it.
  Dispatch(87, "01 01");
  EXPECT_EQ(options.SwitchState, 1);
  EXPECT_EQ(options.SavedAccount, "player1");
  EXPECT_EQ(options.SavedPassword, "secret1");
  EXPECT_NE(PlayerLogin().LoginPassword, "secret1");
  EXPECT_EQ(PlayerLogin().LoginPassword.size(), 6u);
  EXPECT_EQ(options.SwitchToGroup95, 1);
  EXPECT_EQ(options.SwitchAddress, "10.0.0.9");
  EXPECT_EQ(sent, (std::vector<std::string>{"17 34", "17 36"}));
  // The move is due at the full delay: 2999 ms is too early, 3000 ms is enough. Variant 2 below
  // waits 5 seconds.
  h.clock.Advance(2999);
  EXPECT_FALSE(options.IsPendingDue());
  h.clock.Advance(1);
  EXPECT_TRUE(options.IsPendingDue());

  // A second move while the first is pending keeps the first's password.
  Dispatch(87, "01 01");
  // LoginPassword already holds the replacement by now; saving it again would lose the real one.
  EXPECT_EQ(options.SavedPassword, "secret1");
  options.ClearPending();
  EXPECT_TRUE(options.SavedPassword.empty());
  PlayerLogin().LoginPassword = "secret2";
  Dispatch(87, "01 02");
  EXPECT_EQ(options.SwitchToGroup95, 0);
  EXPECT_TRUE(options.SwitchAddress.empty());
  h.clock.Advance(4999);
  EXPECT_FALSE(options.IsPendingDue());
  h.clock.Advance(1);
  EXPECT_TRUE(options.IsPendingDue());
  Dispatch(87, "01 03");  // another variant: nothing
  EXPECT_EQ(options.PendingDelayS, 5u);
}

TEST_F(OptionsTest, TheSceneEntryKeepsTheCrossServerModeOnlyForTheSecondAddress) {
  struct Case {
    const char* address;
    const char* second;
    uint8_t mode;
  } cases[] = {{"10.0.0.9", "10.0.0.9", 1}, {"10.0.0.9", "10.0.0.8", 0}, {"", "", 0}};
  for (const Case& c : cases) {
    // Starting from the opposite mode shows that the call sets it both ways. Two equal but empty
    // addresses count as no match, and the switch address is used up in each case.
    options.SwitchToGroup95 = 1 - c.mode;
    options.SwitchAddress = c.address;
    options.Group95Address = c.second;
    options.CheckCrossServer();
    EXPECT_EQ(options.SwitchToGroup95, c.mode) << c.address << "/" << c.second;
    EXPECT_TRUE(options.SwitchAddress.empty());
  }
}

TEST_F(OptionsTest, TheWindowLoadsOnShowAndSavesOnHide) {
  // The file's number is not the character's id: 500001 has save500162.dat, and the User line
  // names the id. Channel colours 1 to 5 load into steps 3 to 7, so ChannelColor5=5 is Step(7).
  folder.Write("user/save500162.dat",
               "User=500001\r\n[System]\r\nmusicOn=1\r\nsoundOn=1\r\nmusicVolume=8\r\n"
               "soundVolume=2\r\nHumInfo1=1\r\nHumInfo2=0\r\nHumInfo3=1\r\nHumInfo4=1\r\n"
               "HumInfo5=1\r\nHumInfo6=1\r\nHumInfo7=1\r\nHumInfo8=1\r\nHumInfo9=1\r\n"
               "HumInfo10=1\r\nChannelColor1=1\r\nChannelColor2=2\r\nChannelColor3=3\r\n"
               "ChannelColor4=4\r\nChannelColor5=5\r\nBattleSwitch=1\r\n");
  options.Show();
  EXPECT_EQ(options.Step(1), 8);
  EXPECT_EQ(options.Step(7), 5);
  EXPECT_EQ(options.Switch(9), 1);  // the special sound's key is missing: on
  EXPECT_EQ(figures.Boxes[2], 0);
  EXPECT_EQ(player.DisplaySwitch10, 1);
  EXPECT_EQ(options.BattleSwitch, 1);
  // This raises the music from 8 to 9, so the saved text shows that the current values are
  // written. The SpecSoundOn and HighCompoundUse keys were absent from the file and are added with
  // their defaults.
  options.ArrowClick(2);
  options.Hide();
  const std::string text = folder.Read("user/save500162.dat");
  EXPECT_NE(text.find("musicVolume=9\r\n"), std::string::npos);
  EXPECT_NE(text.find("SpecSoundOn=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("HighCompoundUse=0\r\n"), std::string::npos);
}

TEST_F(OptionsTest, TheChannelWindowAppliesWithOkAndDiscardsOtherwise) {
  channels.Show();
  // A click changes Pending alone, and the next Show fills it again, which the 1 below proves.
  channels.SwitchClick(1);
  channels.Hide();  // Esc or close: nothing sent, nothing kept
  EXPECT_TRUE(sent.empty());
  channels.Show();
  EXPECT_EQ(channels.Pending[1], 1);
  channels.SwitchClick(1);
  channels.Apply();
  // Five channels on make 1F; channel 1 is the lowest bit, so turning it off leaves 1E.
  EXPECT_EQ(sent, (std::vector<std::string>{"21 03 1E"}));
  EXPECT_FALSE(channels.Visible);
}

TEST_F(OptionsTest, InTheShortMemoryModeBoxesTwoAndThreeShowAFixedTick) {
  h.AddSolidPicture("icon_check_1", 16, 16, 0x30C0F0);
  figures.Show();
  h.Frame();
  EXPECT_TRUE(figures.BoxButtons[2]->Visible);
  // The window stands at (150, 100) and box 2 at (19, 73) in it; 8 more lands in the middle of the
  // 16-pixel tick. Box 3 is 30 lower.
  EXPECT_NE(h.Pixel(150 + 19 + 8, 100 + 73 + 8), UIHarness::PixelOf(0x30C0F0));
  form.MemoryMode = kShortMemory;
  h.Frame();
  EXPECT_FALSE(figures.BoxButtons[2]->Visible);
  EXPECT_FALSE(figures.BoxButtons[3]->Visible);
  EXPECT_TRUE(figures.BoxButtons[4]->Visible);
  EXPECT_EQ(h.Pixel(150 + 19 + 8, 100 + 73 + 8), UIHarness::PixelOf(0x30C0F0));
  EXPECT_EQ(h.Pixel(150 + 19 + 8, 100 + 103 + 8), UIHarness::PixelOf(0x30C0F0));
}

TEST_F(OptionsTest, AHideSavesOnlyTheSettingsLoadedForTheCharacterInPlay) {
  const std::string second =
      "User=500002\r\n[System]\r\nmusicOn=1\r\nsoundOn=1\r\nmusicVolume=3\r\n"
      "soundVolume=2\r\nHumInfo1=1\r\nHumInfo2=0\r\nHumInfo3=1\r\nHumInfo4=1\r\n"
      "HumInfo5=1\r\nHumInfo6=1\r\nHumInfo7=1\r\nHumInfo8=1\r\nHumInfo9=1\r\n"
      "HumInfo10=1\r\nChannelColor1=1\r\nChannelColor2=2\r\nChannelColor3=3\r\n"
      "ChannelColor4=4\r\nChannelColor5=5\r\nBattleSwitch=1\r\n";
  folder.Write("user/save500161.dat", second);
  // Never loaded: a quit from the frame's close leaves the first character's file alone.
  form.Hooks.QuitGame();
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "user/save500162.dat"));
  // Loaded for the first character, then the second is chosen and leaves before its
  // settings came: the first one's values are not written into the second one's file.
  options.Show();
  options.Hide();
  player.Id = 500002;
  form.Hooks.QuitGame();
  // The whole text is compared, so even a save of the same values would show, by the missing keys
  // it adds.
  EXPECT_EQ(folder.Read("user/save500161.dat"), second);
  options.Show();
  options.ArrowClick(2);
  options.Hide();
  EXPECT_NE(folder.Read("user/save500161.dat").find("musicVolume=4\r\n"), std::string::npos);
}

TEST_F(OptionsTest, NoSettingsFileIsWrittenWithoutACharacter) {
  player.Id = 0;
  options.Show();
  options.Hide();
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "user"));
}

TEST_F(OptionsTest, FigureBoxTenOnlyNotices) {
  figures.Show();
  // Box 10 answers with the notice and keeps its pending 1, while box 4 turns off as usual. Only
  // Apply carries the pending values into Boxes and the player's display switch.
  figures.BoxClick(10);
  figures.BoxClick(4);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"本功能暫不開放"_b5}));
  EXPECT_EQ(figures.Pending[10], 1);
  EXPECT_EQ(figures.Pending[4], 0);
  figures.Apply();
  EXPECT_EQ(figures.Boxes[4], 0);
  EXPECT_EQ(player.DisplaySwitch10, 1);
}

}  // namespace

namespace {

using testing_support::Painting;

// The window centred on the screen.
constexpr int32_t kLeft = (800 - 388) / 2;
// The division is in whole numbers: (600 - 451) / 2 is 74, and kLeft comes to 206.
constexpr int32_t kTop = (600 - 451) / 2;

TEST(OptionsWindowLayout, TheVolumeBarsShowPanel30CutToTheirSteps) {
  TempFolder folder(true);
  UIHarness h;
  const uint32_t track = 0x202020, fill = 0xE0C000;
  h.AddSolidPicture("Panel29", 100, 12, track);
  h.AddSolidPicture("Panel30", 96, 6, fill);
  TSe_SystemForm& options = h.AddWindow<TSe_SystemForm>();
  options.Show();
  struct Case {
    uint8_t music;
    uint8_t sound;
  } cases[] = {{0, 10}, {7, 3}, {10, 1}};
  for (const Case& c : cases) {
    // The steps are set after Show, because Show loads the settings and would overwrite them.
    options.Steps[1] = c.music;
    options.Steps[2] = c.sound;
    h.ClearScreen(0);
    h.Frame();
    for (const auto& [y, step] : {std::pair<int32_t, uint8_t>{117, c.music}, {187, c.sound}}) {
      const TRect bar = Bounds(kLeft + 253, kTop + y, 100, 12);
      Painting expected(bar, 0);
      expected.Fill(bar, UIHarness::PixelOf(track));
      // The fill is the first 96 x step / 10 columns, cut to whole pixels: step 7 gives 67 and
      // step 3 gives 28. It sits 2 pixels right and 3 down inside the track.
      const int32_t cut = static_cast<int32_t>(96 * step * 0.1);
      expected.Fill(Bounds(kLeft + 255, kTop + y + 3, cut, 6), UIHarness::PixelOf(fill));
      EXPECT_EQ(h.Differences(expected), "") << "step " << int{step} << " at " << y;
    }
  }
}

TEST(OptionsWindowLayout, TheChannelWindowsSwitchesAndOkSitWhereTheyAreClicked) {
  TempFolder folder(true);
  UIHarness h;
  for (const char* name : {"Btn_On_1", "Btn_Off_1", "Btn_OK_2", "Btn_Close_2"}) {
    h.AddSolidPicture(name, 56, 60, 0x808080);
  }
  TTH_channelForm& channels = h.AddWindow<TTH_channelForm>();
  channels.Show();
  h.Frame();
  // Switch 2 (the whisper channel) at (86, 30 x 2 + 17) of the window, OK at (41, 199).
  h.Move(150 + 86 + 5, 100 + 77 + 5);
  h.Frame();
  h.LeftClick(150 + 86 + 5, 100 + 77 + 5);
  h.Frame();
  EXPECT_EQ(channels.Pending[2], 0);
  h.Move(150 + 41 + 5, 100 + 199 + 5);
  h.Frame();
  h.LeftClick(150 + 41 + 5, 100 + 199 + 5);
  h.Frame();
  // Switch 2 is the second bit, so 1F without 02 is 1D.
  EXPECT_EQ(channels.SentMask, 0x1D);
  EXPECT_FALSE(channels.Visible);
}

}  // namespace

}  // namespace options_window_test
