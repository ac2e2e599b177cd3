// The auto-play window: OK's corrections and the 23/78 bytes, Stop and the server's stop,
// the option coupling, the discard slots and their checks and hints, the settings file's
// load by version and its deletion with a character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datwriters/autoplay_writer.h"
#include "services/HL_AutoPlayFormPlus.h"
#include "services/TH_AutoPlayForm.h"
#include "services/services_fixture.h"

namespace autoplay_form_test {

namespace {

using namespace services_fixture;

constexpr uint16_t kPotion = 6501;   // Hp+50, Sp-20
constexpr uint16_t kBottle = 6502;   // Sp+50 only
constexpr uint16_t kBigItem = 6503;  // two cells wide
constexpr uint16_t kStallOnly = 6504;

// Each test gets an item table with four more items, both auto-play windows behind their globals,
// and a player who passes the level and online-time checks. The maximum of 2000 HP is what the
// percentages below are worked out from.
class AutoPlayFormTest : public ServicesTest {
 protected:
  AutoPlayFormTest() {
    std::vector<TItemRecord> records = Records();
    TItemRecord potion = Record(kPotion, "A");
    potion.Effect1 = 25;
    // Effect values are stored 100 too high: 150 shows as Hp+50 and 80 as Sp-20. The bottle's 100
    // is therefore no change, and its hint leaves Hp out.
    potion.Effect1Value = 150;
    potion.Effect2 = 26;
    potion.Effect2Value = 80;
    records.push_back(potion);
    TItemRecord bottle = Record(kBottle, "B");
    bottle.Effect1 = 25;
    bottle.Effect1Value = 100;
    bottle.Effect2 = 26;
    bottle.Effect2Value = 150;
    records.push_back(bottle);
    TItemRecord big = Record(kBigItem, "Big");
    big.Width = 2;
    records.push_back(big);
    TItemRecord stall = Record(kStallOnly, "Stall");
    stall.Flags = kItemStallFlag;
    records.push_back(stall);
    items.Load(datwriters::MakeItemDat(records));
    form = &h.AddWindow<TTH_AutoPlayForm>();
    plus = &h.AddWindow<THL_AutoPlayFormPlus>();
    TH_AutoPlayForm = form;
    HL_AutoPlayFormPlus = plus;
    player.Level = 30;
    player.OnlineTimeEnough = true;
    player.MaxHP = 2000;
    player.MaxSP = 400;
  }

  std::string FileName() const {
    return "User/sd" + AutoPlaySettingsFileNumber(kPlayerId) + ".asd";
  }
  // Opens the window as the remote control's use does.
  void Open() {
    // Slot 4 is the bag cell that OK locks. Stop sets the slot back to 0, so a test that starts
    // again has to come through here.
    player.AutoPlay.RemoteControlSlot = 4;
    form->Show();
  }

  TTH_AutoPlayForm* form = nullptr;
  THL_AutoPlayFormPlus* plus = nullptr;

 private:
  // Initialised before the constructor's body, so they take hold of the globals while these still
  // have their former values.
  ScopedGlobal<TTH_AutoPlayForm*> g0_{TH_AutoPlayForm};
  ScopedGlobal<THL_AutoPlayFormPlus*> g1_{HL_AutoPlayFormPlus};
};

TEST_F(AutoPlayFormTest, OkSendsTheSettingsAndStartsAutoPlay) {
  Open();
  for (int i = 1; i <= kAutoPlayOptions; ++i) form->WindowOptions[static_cast<size_t>(i)] = 0;
  form->WindowOptions[1] = 1;
  form->WindowOptions[3] = 1;
  const int positions[] = {0, 30, 40, 20, 10};
  for (int k = 1; k <= 4; ++k) form->Sliders[static_cast<size_t>(k)]->SetPosition(positions[k]);
  form->ValueFields[5]->SetText("3");
  form->ValueFields[6]->SetText("3");
  form->ValueFields[7]->SetText("0");
  form->SlotFields[0]->SetText("1");
  form->SlotFields[1]->SetText("50");
  form->ApplyAutoPlay();
  // 17 4E is 23/78. 05 00 has bits 0 and 2 set for options 1 and 3. Each of the next two longs
  // packs two percentages as first * 100000 + second: D4 C6 2D 00 is 3000020, sliders 1 and 3 at
  // 30 and 20; 0A 09 3D 00 is 4000010, sliders 2 and 4 at 40 and 10. Then come the three limits as
  // words and the slots 1 and 50 as single bytes. Longs and words go low byte first.
  EXPECT_EQ(
      sent,
      (std::vector<std::string>{"17 4E 05 00 D4 C6 2D 00 0A 09 3D 00 03 00 03 00 00 00 01 32"}));
  EXPECT_EQ(player.AutoPlay.On, 1);
  EXPECT_EQ(stores.BagLocks[4].LockCode, kRemoteCellLock);
  EXPECT_EQ(player.AutoPlay.ThrowState, 1);
  EXPECT_FALSE(form->Visible);
  // The file holds what the window held.
  const std::string file = folder.Read(FileName());
  TAutoPlayFileSettings read;
  const std::vector<std::string> lines = AutoPlayFileLines(file);
  ASSERT_EQ(AutoPlayFileVersion(lines), kAutoPlayFileVersion);
  ReadAutoPlaySettings(lines, kAutoPlayFileVersion, read);
  EXPECT_EQ(read.Values[1], 30);
  EXPECT_EQ(read.Options[3], 1);

  // The server's answer.
  Rev(23, "4E 01");
  EXPECT_EQ(stateNotices.back(), "調整能力成功"_b5 + " 1500");
  // A limit above a word goes as FF FF.
  player.AutoPlay.TimeLimit = 70000;
  // Counted without the leading 17 4E, the third limit is at 14: two bytes of options, two longs
  // and two words come before it.
  EXPECT_EQ(ToHex(AutoPlayApplyText(player).substr(14, 2)), "FF FF");
}

TEST_F(AutoPlayFormTest, OkCorrectsTheFields) {
  struct Case {
    const char* name;
    std::string first, last;
    int from, to;
  };
  for (const Case& c : {Case{"empty", "0", "0", 1, 1}, Case{"last below first", "10", "5", 10, 10},
                        Case{"past the bag", "60", "70", 50, 50}}) {
    Open();
    form->SlotFields[0]->SetText(c.first);
    form->SlotFields[1]->SetText(c.last);
    form->ValueFields[5]->SetText("45000");  // past three digits only when typed so
    form->ValueFields[6]->SetText("0");
    form->ValueFields[7]->SetText("0");
    form->ValueFields[1]->SetText("120");  // the slider's position replaces it
    form->Sliders[1]->SetPosition(70);
    form->WindowOptions[3] = 0;
    form->WindowOptions[4] = 1;
    // Options 5, 6 and 8 are backed by value fields 5, 6 and 7, and OK switches an option off when
    // its field is 0. Here fields 6 and 7 are 0, so options 6 and 8 go while 7, which has no
    // field, stays.
    form->WindowOptions[5] = form->WindowOptions[6] = form->WindowOptions[7] =
        form->WindowOptions[8] = 1;
    form->ApplyAutoPlay();
    const TAutoPlayState& a = player.AutoPlay;
    EXPECT_EQ(a.FirstPotionSlot, c.from) << c.name;
    EXPECT_EQ(a.LastPotionSlot, c.to) << c.name;
    EXPECT_EQ(a.LimitA, 40000) << c.name;
    EXPECT_EQ(a.PlayerHpPercent, 70) << c.name;
    EXPECT_EQ(a.Switches[4], 0) << "option 4 needs option 3";
    EXPECT_EQ(a.Switches[5], 1) << "a limit";
    EXPECT_EQ(a.Switches[6], 0) << "no pet death limit";
    EXPECT_EQ(a.Switches[7], 1) << "the time limit switches option 8, not 7";
    EXPECT_EQ(a.Switches[8], 0);
  }
}

TEST_F(AutoPlayFormTest, AVehicleRefusesOkAndChangesNothing) {
  Open();
  player.VehicleState = 2;
  // Set so that a copy into the player's switches would show; the refusal has to come before any
  // setting is taken over.
  form->WindowOptions[1] = 1;
  form->ApplyAutoPlay();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(player.AutoPlay.On, 0);
  EXPECT_EQ(player.AutoPlay.Switches[1], 0);
  EXPECT_TRUE(form->Visible);
  EXPECT_EQ(stateNotices.back(), "使用交通工具中，不可使用遙控器"_b5 + " 1500");
}

TEST_F(AutoPlayFormTest, StopTellsTheServerAndItsStopDoesNot) {
  Open();
  form->WindowOptions[11] = 1;
  form->ApplyAutoPlay();
  sent.clear();
  // OK has closed the window; it is shown again so that Stop has something to close.
  form->Show();
  form->StopAutoPlay();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 4F"}));
  EXPECT_EQ(player.AutoPlay.On, 0);
  EXPECT_EQ(player.AutoPlay.RemoteControlSlot, 0);
  EXPECT_EQ(stores.BagLocks[4].LockCode, 0);
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(player.AutoPlay.Switches[11], 1) << "the settings stay";

  Open();
  form->ApplyAutoPlay();
  sent.clear();
  Rev(23, "4F");
  // The server began this stop, so it is not told again.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(player.AutoPlay.On, 0);
  // A house entered takes only the wandering.
  player.AutoPlay.Switches[2] = 1;
  form->StopWandering();
  EXPECT_EQ(player.AutoPlay.Switches[2], 0);
}

TEST_F(AutoPlayFormTest, OptionFourAndThreeGoTogether) {
  Open();
  form->WindowOptions[3] = 0;
  form->WindowOptions[4] = 0;
  // From both off, toggling 4 turns on 4 and 3, toggling 3 turns both off, and toggling 3 again
  // brings back 3 alone. Option 4 needs 3 but 3 works without 4, so switching 4 on and off leaves
  // 3 on.
  form->ToggleOption(4);
  EXPECT_EQ(form->WindowOptions[3], 1) << "four brings three";
  form->ToggleOption(3);
  EXPECT_EQ(form->WindowOptions[4], 0) << "three takes four";
  form->ToggleOption(3);
  EXPECT_EQ(form->WindowOptions[4], 0) << "independent otherwise";
  form->ToggleOption(4);
  form->ToggleOption(4);
  EXPECT_EQ(form->WindowOptions[3], 1);
}

TEST_F(AutoPlayFormTest, DiscardSlotsChecksMovesAndHints) {
  Open();
  form->SetThrowItem(1, kPotion);
  EXPECT_EQ(form->WindowThrowIds[1], kPotion);
  EXPECT_EQ(form->ThrowSlots[1]->Hint, "A Hp+50, Sp-20");
  // An item may stand in one discard slot at a time, so setting it anew empties the slot it had.
  // Slots count from 1 in the window.
  form->SetThrowItem(3, kPotion);
  EXPECT_EQ(form->WindowThrowIds[1], 0) << "moved";
  EXPECT_EQ(form->WindowThrowIds[3], kPotion);
  form->SetThrowItem(2, kBottle);
  EXPECT_EQ(form->ThrowSlots[2]->Hint, "B, Sp+50");
  // The notices are cleared each round, and the check after the loop speaks for the last id,
  // 34058, which the window refuses although the settings reader lets it through.
  for (uint16_t refused : {kBigItem, kStallOnly, uint16_t{34058}}) {
    stateNotices.clear();
    form->SetThrowItem(4, refused);
    EXPECT_EQ(form->WindowThrowIds[4], 0) << refused;
  }
  EXPECT_EQ(stateNotices.back(), "該功能無法設定此項目"_b5 + " 2000");
  player.Level = 9;
  // The bottle went into slot 2 before, so the level alone refuses it here; at level 10 the next
  // check, online time, takes over.
  form->SetThrowItem(4, kBottle);
  EXPECT_EQ(form->WindowThrowIds[4], 0);
  EXPECT_EQ(stateNotices.back(), "等級未滿十級，無法使用該功能"_b5 + " 2000");
  player.Level = 10;
  player.OnlineTimeEnough = false;
  form->SetThrowItem(4, kBottle);
  EXPECT_EQ(stateNotices.back(), "上線時間不足，無法使用該功能"_b5 + " 2000");
  player.OnlineTimeEnough = true;
  form->SetThrowItem(5, 34450);  // an id above 32,767 is an ordinary id
  EXPECT_EQ(form->WindowThrowIds[5], 34450);
  form->ThrowSlots[3]->OnRightMouseUp();
  EXPECT_EQ(form->WindowThrowIds[3], 0);
}

TEST_F(AutoPlayFormTest, BarHintsWithAndWithoutABattlePet) {
  Open();
  form->Sliders[1]->SetPosition(25);
  // 25% of the maximum of 2000 is 500; without a pet the amount is 0 while the percentage still
  // shows.
  EXPECT_EQ(form->SliderHint(1), "500(25%)");
  form->Sliders[3]->SetPosition(40);
  EXPECT_EQ(form->SliderHint(3), "0(40%)");
}

TEST_F(AutoPlayFormTest, TheFileIsReadByVersionOnTheFirstShowAfterAScene) {
  using datwriters::AutoPlayResetNumbers;
  using datwriters::MakeAutoPlayFile;
  std::vector<int32_t> old = AutoPlayResetNumbers(kAutoPlayAmountsVersion);
  // This version's file holds an amount, so 500 of 2000 HP becomes 25%. Further down 2500 would be
  // 125% and is held at 100.
  old[datwriters::kAutoPlayValueLine] = 500;
  folder.Write(FileName(), MakeAutoPlayFile(old));
  form->ReloadPending = 1;
  form->Show();
  EXPECT_EQ(form->ReloadPending, 0);
  EXPECT_EQ(player.AutoPlay.PlayerHpPercent, 25);
  EXPECT_EQ(player.AutoPlay.PetHpPercent, 100) << "no battle pet";
  EXPECT_EQ(form->ValueFields[1]->Text, "25");
  EXPECT_EQ(form->Sliders[1]->Position, 25);
  old[datwriters::kAutoPlayValueLine] = 2500;
  folder.Write(FileName(), MakeAutoPlayFile(old));
  form->LoadSettings(1);
  EXPECT_EQ(player.AutoPlay.PlayerHpPercent, 100);

  // An older version: deleted, the defaults, one chat line at the next show.
  folder.Write(FileName(), MakeAutoPlayFile(AutoPlayResetNumbers(2999)));
  // Switched on by hand so that the return to the defaults can be seen.
  player.AutoPlay.Switches[1] = 1;
  form->Hide();
  form->ReloadPending = 1;
  form->Show();
  EXPECT_EQ(folder.Read(FileName()), "");
  EXPECT_EQ(player.AutoPlay.Switches[1], 0);
  EXPECT_EQ(player.AutoPlay.Switches[11], 1);
  EXPECT_EQ(LastChat(), "(系統提醒您):遙控器版本更新"_b5);
  const size_t lines = chat.List->Items.size();
  form->Hide();
  form->Show();
  EXPECT_EQ(chat.List->Items.size(), lines) << "once";

  // A newer client's file stays where it is.
  const std::string newer = MakeAutoPlayFile(AutoPlayResetNumbers(3007));
  folder.Write(FileName(), newer);
  form->LoadSettings(1);
  EXPECT_EQ(folder.Read(FileName()), newer);
  EXPECT_EQ(form->VersionUpdated, 0);
}

TEST_F(AutoPlayFormTest, ADeletedCharacterTakesItsFile) {
  const std::string second = "User/sd" + AutoPlaySettingsFileNumber(4501234) + ".asd";
  const std::string first = "User/sd" + AutoPlaySettingsFileNumber(1234) + ".asd";
  folder.Write(second, "x");
  folder.Write(first, "y");
  // The second argument takes part in the id: with 2 the file is that of 1234 + 4500000 = 4501234.
  // The calls with 3 and with the id 0 leave that file alone.
  form->DeleteSettingsFile(1234, 3);
  form->DeleteSettingsFile(0, 1);
  EXPECT_EQ(folder.Read(second), "x");
  form->DeleteSettingsFile(1234, 2);
  EXPECT_EQ(folder.Read(second), "");
  EXPECT_EQ(folder.Read(first), "y");
}

}  // namespace

}  // namespace autoplay_form_test
