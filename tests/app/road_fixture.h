#pragma once
// The demo road as a fixture: the whole program headless on a fake clock in a temporary
// program folder, against a loopback game peer that serves the demo's rules (which a test
// may change before it starts), with the steps from the server list into the demo town.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "characters/DZ_HumManage.h"
#include "common/temp_folder.h"
#include "hud/DZ_WillCloseForm1.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "platform/clock.h"
#include "road_program.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_GameInput.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace road_test {

using testing_support::HexBytes;

// The program against a game peer that serves the demo's rules, changed per test.
class RoadAttackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("SERVER.INI", std::string("01[測試]1\r\n本機*127.0.0.1\r\n"_b5));
    game.SetClock([this] { return peerNow.load(); });
    game.SetKeepGoing(true);
    status.SendRaw(HexBytes("65 00 01")).Hold();
    // The status peer waits for the program's creation and a click before its one step:
    // on a loaded machine that takes longer than any step bound of real time.
    status.SetStepTimeout(0);
    status.SetConnections(0);
    rules = peer::MakeDemoScript().Game;
  }
  void TearDown() override {
    game.Stop();
    status.Stop();
    road_test::EndProgram(form);
  }

  void Start(int connections) {
    game.SetConnections(connections);
    game.Serve(rules);
    road_test::StartServers(game, status, ports);
    InstallFeatures();
    form = road_test::MakeProgram();
    form->FormCreate({"2", "0", "0"});
    ASSERT_TRUE(Se_SelectServer && Se_SelectServer->Visible);
    clock.Advance(200);
  }

  void Frame(uint32_t advanceMs = 30) { road_test::RunFrame(*form, clock, advanceMs); }
  bool RunUntil(const std::function<bool()>& done) {
    return road_test::RunFramesUntil(*form, clock, done);
  }

  // The server list's first row: the game connection opens and the account window comes.
  void Connect() {
    Se_SelectServer->SelectGroup(0);
    Se_SelectServer->ConnectToRow(0);
    ASSERT_TRUE(RunUntil([] { return Se_IDPassored->Visible; }));
  }
  // From the server list to the role list.
  void LogIn() {
    Connect();
    Se_IDPassored->SetCredentials(std::string(peer::kDemoAccount),
                                  std::string(peer::kDemoPassword));
    Se_IDPassored->Login();
    ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter->Visible; }));
  }
  void EnterSlot(int slot) {
    TSe_Button* enter = Se_SelectCharacter->LoginButton(slot);
    enter->OnMouseUpTag(enter->Tag);
  }
  void InTheTown() {
    ASSERT_TRUE(RunUntil(
        [] { return FCtrl->InGame == 1 && g_HumManage->FigureCount == peer::kDemoOthers; }));
  }
  void ToTheTown() {
    LogIn();
    EnterSlot(1);
    InTheTown();
  }
  // The open creation window named and its points spent, on its last page.
  void ToTheLastCreationPage(const std::string& name) {
    Re_CreateCharacter->NameEditor()->SetText(name);
    Re_CreateCharacter->NextClick();
    ASSERT_TRUE(RunUntil([] { return Re_CreateCharacter->Page == 2; }));
    while (Re_CreateCharacter->PointsLeft > 0) Re_CreateCharacter->PointClick(1, true);
    Re_CreateCharacter->NextClick();
    Re_CreateCharacter->NextClick();
    ASSERT_EQ(Re_CreateCharacter->Page, 4);
  }
  bool PromptShown() { return DZ_WillCloseForm1->Visible; }
  // A walk report onto the town's exit, where the demo server drops the connection.
  void LeaveByTheExit() { FConnect->SedWholeMessage(HexBytes("06 01 04 C8 00 B0 04 05 07")); }
  void Back() {
    ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
    DZ_WillCloseForm1->BackClick();
    Frame();
  }
  // The client as a fresh start has it: on the server list, nothing of a game left.
  void ExpectClean() {
    EXPECT_TRUE(Se_SelectServer->Visible);
    EXPECT_EQ(FCtrl->LoggedIn, 0);
    EXPECT_EQ(FCtrl->InGame, 0);
    EXPECT_EQ(FCtrl->EnterTime, 0.0);
    EXPECT_EQ(g_HumManage->FigureCount, 0);
    EXPECT_EQ(g_HumManage->TopIndex, 0);
    EXPECT_EQ(HeldWalk, 0);
    EXPECT_TRUE(form->NearHumans.empty());
  }

  testing_support::TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  std::atomic<int64_t> peerNow{0};
  peer::ScriptedPeer game;
  peer::ScriptedPeer status;
  peer::TPeerRules rules;
  road_test::TServerPorts ports;
  std::unique_ptr<TForm1> form;
  TFormInput input;
};

}  // namespace road_test
