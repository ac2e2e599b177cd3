// The wires between the folders, each seen through the whole program: the client started
// as the program starts it, logged in against the demo server and standing in the demo town
// on the sample maps; then what one folder asks of another is asked in play and its answer
// seen where the player would see it (the frame, the notice box, the message panel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "datwriters/sample_tables.h"
#include "fight/FightNeighbours.h"
#include "graphics/se_BmpDecode.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/MainChecks.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/VehicleForms.h"
#include "items/se_ItemObject.h"
#include "mapwriters/sample_maps.h"
#include "net/DZ_Connect.h"
#include "picwriters/pic_writers.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/PetCareerForm.h"
#include "quests/RE_RebornForm.h"
#include "quests/TimeEffectStatusForm.h"
#include "road_fixture.h"
#include "services/CareerForms.h"
#include "services/EightTwelveForm.h"
#include "services/ExpressForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/Se_SelectServer.h"
#include "sound/Se_Mp3PlayerForm.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/CY_Trade.h"
#include "trade/CY_TradeMenu.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "world/CY_Map.h"
#include "world/HL_Fireworks.h"

namespace seam_wires_test {

namespace {

constexpr uint16_t kTownScene = mapwriters::kSampleTownMap;
// The click marker's pictures: one flat colour, so the frame shows where they were drawn.
constexpr uint32_t kMarkerColour = 0xFF00FF;

class SeamWiresTest : public road_test::RoadAttackTest {
 protected:
  // The sample town's maps and the click marker's pictures in the program folder, then the
  // program into the town.
  void IntoTheTown() {
    ASSERT_TRUE(mapwriters::WriteSampleMaps(folder.path()));
    std::vector<picwriters::Member> markers;
    for (int n = 1; n <= 4; ++n) {
      markers.push_back(
          {"Arrow" + std::to_string(n) + ".bmp",
           picwriters::MakeBmp24(64, 64, std::vector<uint32_t>(64 * 64, kMarkerColour))});
    }
    folder.Write("pic/images_a02.Bmg", picwriters::MakeArchive(markers));
    // The list the loader registers pictures by in the full memory mode.
    folder.Write("pic/1.bls", picwriters::MakeListFile({"Arrow1", "Arrow2", "Arrow3", "Arrow4"}));
    Start(1);
    ToTheTown();
    // The fade into the game screen takes no presses.
    ASSERT_TRUE(RunUntil([this] { return form->TransitionKind == 0; }));
  }
  // Whether the system notice box shows `text` on one of its lines.
  static bool Noticed(const std::string& text) {
    const std::vector<std::string>& lines = Re_TalkMsgFormPlus_1->Lines;
    return Re_TalkMsgFormPlus_1->Visible &&
           std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // An NPC of the scene list standing next to the player, selected as a click selects it.
  TMapNpc& NpcBesideThePlayer() {
    g_MapNpcs[1] = std::make_unique<TMapNpc>(1501);
    g_MapNpcs.Count = std::max(g_MapNpcs.Count, 1);
    g_MapNpcs[1]->PosX = g_Player->PosX + 20;
    g_MapNpcs[1]->PosY = g_Player->PosY;
    g_HumManage->SetSelectedObject(1501);
    return *g_MapNpcs[1];
  }
};

// Held on the scrolled town, the left button walks the player and starts the click marker at
// the walk's target, which the screen shows where the target lies.
TEST_F(SeamWiresTest, TheClickMarkerShowsOnTheTargetOfAScrolledMap) {
  IntoTheTown();
  ASSERT_TRUE(Map->ViewX != 0 || Map->ViewY != 0) << "the town is entered scrolled";
  const TPoint press{400 + 150, 300 + 100};
  form->DXDraw1MouseMove(0, press.X, press.Y);
  form->DXDraw1MouseDown(kMouseLeft, 0, press.X, press.Y);
  ASSERT_TRUE(RunUntil([this] { return form->ArrowActive == 1; }));
  Frame();
  // The frame is on the screen until the next one starts.
  const int32_t x = form->ArrowX - Map->ViewX;
  const int32_t y = form->ArrowY - Map->ViewY;
  ASSERT_TRUE(x >= 0 && x < 800 && y >= 0 && y < 600) << x << "," << y;
  const uint16_t marker =
      PicColorTo565(kMarkerColour >> 16, (kMarkerColour >> 8) & 0xFF, kMarkerColour & 0xFF, 0);
  EXPECT_EQ(form->Display()->BackSurface()[y * 800 + x], marker)
      << "the marker at the target's place on the screen, " << x << "," << y;
  form->DXDraw1MouseUp(kMouseLeft, 0, press.X, press.Y);
}

// The player's scene reaches the toolkit: in scene 10701 a window refuses to open, with the
// system notice.
// The pet windows in play: the career window and the park take every press while they are
// up, and the revival window drawn sends the character window away.
TEST_F(SeamWiresTest, ThePetWindowsAnswerTheirNeighboursInTheTown) {
  IntoTheTown();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(PetCareerForm && ParkForm && Re_RebornForm && Se_EquipForm2);
  for (TSe_GrBasic* blocking :
       {static_cast<TSe_GrBasic*>(PetCareerForm), static_cast<TSe_GrBasic*>(ParkForm)}) {
    EXPECT_FALSE(form->InputHooks.BlockingWindowOpen());
    blocking->SetVisible(true);
    EXPECT_TRUE(form->InputHooks.BlockingWindowOpen()) << blocking->Name;
    blocking->SetVisible(false);
  }
  EXPECT_FALSE(IsBlockingWindowShown());

  Se_EquipForm2->Show();
  Frame();
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Re_RebornForm->Show();
  Frame();
  EXPECT_FALSE(Se_EquipForm2->Visible);
  Re_RebornForm->Hide();
  EXPECT_FALSE(Se_EquipForm2->Visible) << "nothing comes back with the revival window";
}

// The player's own pet that is out may be ridden, outside fights only, and nobody else's
// figure of the same NPC; the event's arrival puts the player and its pets at the point.
TEST_F(SeamWiresTest, ThePetSeamsAnswerForThePlayersOwnPets) {
  IntoTheTown();
  ASSERT_FALSE(HasFatalFailure());
  constexpr int32_t kPetNpc = 777;
  ASSERT_TRUE(g_Player->AddPet(2, kPetNpc));
  TFollowNpc& pet = *g_Player->Pet(2);
  THuman stranger(-2);
  stranger.Id = kPetNpc;
  struct TCase {
    const THuman* figure;
    uint8_t fightState;
    bool mayRide;
  };
  for (const TCase c : {TCase{&pet, 0, true}, TCase{&pet, 4, true}, TCase{&pet, 1, false},
                        TCase{&stranger, 0, false}}) {
    g_Player->InFight = c.fightState;
    EXPECT_EQ(Ask(FigureNeighbours.MayRide, false, *c.figure), c.mayRide)
        << (c.figure == &pet ? "own pet" : "stranger") << " in fight state " << int{c.fightState};
  }
  g_Player->InFight = 0;
  ASSERT_NE(EventManage, nullptr);
  EventManage->ArrivalScene = g_Player->SceneId;
  EventManage->ArrivalX = 400;
  EventManage->ArrivalY = 300;
  EventManage->EnterScene();
  EXPECT_EQ(g_Player->PosX, 400);
  EXPECT_EQ(g_Player->TargetY, 300);
  EXPECT_GE(pet.PosX, 400);
  EXPECT_LT(pet.PosX, 400 + 30);
  EXPECT_GE(pet.PosY, 300);
  EXPECT_LT(pet.PosY, 300 + 30);
}

// The trades hold back a pet only while it delivers or makes an item.
TEST_F(SeamWiresTest, ThePetTradesSeeAPetOnADeliveryOrMakingAnItem) {
  IntoTheTown();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(TH_ExpressForm, nullptr);
  constexpr int32_t kPetNpc = 777;
  ASSERT_TRUE(g_Player->AddPet(2, kPetNpc));
  TFollowNpc& pet = *g_Player->Pet(2);
  TH_ExpressForm->CourierId = pet.Id;
  for (const bool delivering : {true, false}) {
    g_Player->Expressing = delivering;
    EXPECT_EQ(Ask(TradeNeighbours.PetOnExpress, false, pet.Id), delivering);
  }
  EXPECT_FALSE(Ask(TradeNeighbours.PetMakingItem, false, pet.Id));
  pet.MakingFlag = 1;
  EXPECT_TRUE(Ask(TradeNeighbours.PetMakingItem, false, pet.Id));
  EXPECT_FALSE(Ask(TradeNeighbours.PetMakingItem, false, pet.Id + 1));
}

TEST_F(SeamWiresTest, AWindowRefusesToOpenInTheScene10701) {
  IntoTheTown();
  ASSERT_FALSE(DZ_WillCloseForm1->Visible);
  g_Player->SceneId = 10701;
  DZ_WillCloseForm1->ToggleVisible();
  EXPECT_FALSE(DZ_WillCloseForm1->Visible);
  EXPECT_TRUE(Noticed("在此地本功能暫時無法使用"_b5));
  g_Player->SceneId = kTownScene;
}

// A press while an event runs goes to the event manager; while the player fishes it is
// refused with the event manager's notice in the notice box.
TEST_F(SeamWiresTest, TheFishingRefusalOfAnEventClickIsANotice) {
  IntoTheTown();
  EventManage->EventBusy = 1;
  g_Player->Fishing = 1;
  form->DXDraw1MouseDown(kMouseLeft, 0, 500, 400);
  form->DXDraw1MouseUp(kMouseLeft, 0, 500, 400);
  EXPECT_TRUE(Noticed("正在釣魚中，取消動作"_b5));
  g_Player->Fishing = 0;
  EventManage->EventBusy = 0;
}

// Clicking a tent: nothing while an event runs (the main form's input knows), else the
// figure's own refusals.
TEST_F(SeamWiresTest, ATentClickDuringAnEventDoesNothing) {
  IntoTheTown();
  THuman tent(5004);
  g_HumManage->SetSelectedObject(5004);
  g_Player->Fishing = 1;
  EventManage->EventBusy = 1;
  tent.Click();
  EXPECT_FALSE(Noticed("釣魚中，無法使用帳篷"_b5));
  EventManage->EventBusy = 0;
  tent.Click();
  EXPECT_TRUE(Noticed("釣魚中，無法使用帳篷"_b5));
  g_Player->Fishing = 0;
}

// An NPC in reach is talked to only in the main form's plain mouse mode; the click lets go
// of the held mouse either way.
TEST_F(SeamWiresTest, AnNpcClickTalksOnlyInThePlainMouseModeAndEndsTheHeldMouse) {
  IntoTheTown();
  TMapNpc& npc = NpcBesideThePlayer();
  g_Player->Arrived = 1;
  g_Player->Fishing = 1;  // the talk's first refusal shows that it was asked
  form->SetupMouse(2);
  fMouse->HeldAt(500, 400, 0);
  npc.Click();
  EXPECT_FALSE(Noticed("正在釣魚中，取消動作"_b5)) << "a team invitation does not talk";
  EXPECT_FALSE(fMouse->ButtonDown);
  form->SetupMouse(0);
  fMouse->HeldAt(500, 400, 0);
  npc.Click();
  EXPECT_TRUE(Noticed("正在釣魚中，取消動作"_b5));
  EXPECT_FALSE(fMouse->ButtonDown);
  g_Player->Fishing = 0;
}

// A ground piece whose picture no archive holds is a notice on entering the town (no
// expansion data is installed).
TEST_F(SeamWiresTest, AMissingGroundPieceIsANoticeInTheTown) {
  mapwriters::MapEntrySpec town = mapwriters::SampleTown();
  town.Pieces.push_back({9999, 0, 0});
  ASSERT_TRUE(mapwriters::WriteSampleMaps(folder.path()));
  folder.Write("Data/Ground.MMG",
               picwriters::MakePack({{std::to_string(kTownScene) + ".Map", MakeMapEntry(town)}}));
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil([] { return Re_TalkMsgFormPlus_1->Visible; }));
  const std::string& shown = Re_TalkMsgFormPlus_1->Lines.front();
  EXPECT_EQ(shown.rfind("未安裝["_b5, 0), 0u) << shown;
}

// A message's #N is the player's name.
// The fight's drop of an event fight reaches the event manager: its running fight is
// cleared and the player's next event step waits the after-fight moment.
TEST_F(SeamWiresTest, LeavingAnEventFightDelaysTheEventsNextStep) {
  IntoTheTown();
  ASSERT_TRUE(EventManage);
  EventManage->CurrentEventFight = 1;
  g_Player->AfterFightDelay = 0;
  Call(FightNeighbours.DropEventFight);
  EXPECT_EQ(EventManage->CurrentEventFight, 0);
  EXPECT_EQ(g_Player->AfterFightDelay, 1);
}

TEST_F(SeamWiresTest, TheNameMarkInAMessageIsThePlayersName) {
  IntoTheTown();
  ASSERT_FALSE(g_Player->Name.empty());
  std::string text = "#N/#N你好"_b5;
  Se_TalkMsgFormPlus->ParseMarkup(text);
  EXPECT_EQ(text, g_Player->Name + "你好"_b5);
}

// The controller's cut-scene mode rests the ambient sound and pans the map's ground.
TEST_F(SeamWiresTest, ACutScenePlayingRestsTheAmbientSoundAndPansTheGround) {
  IntoTheTown();
  // The step's time is the main form's: one of an earlier run's clock is dropped.
  Form1->AmbientStamp = 0;
  Frame();
  FCtrl->MovieMode = 3;
  const double stamp = Form1->AmbientStamp;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Form1->AmbientStamp, stamp) << "no ambient step while the cut-scene plays";
  const auto ground = [] {
    std::fill_n(FrameBuffer, 800 * 600, uint16_t{0});
    Map->DrawGroundInMovie(FrameTarget());
    return std::vector<uint16_t>(FrameBuffer, FrameBuffer + 800 * 600);
  };
  Map->MoviePanX = 10;
  const std::vector<uint16_t> panned = ground();
  FCtrl->MovieMode = 0;
  EXPECT_NE(ground(), panned) << "the ground moves with the pan only while the scene plays";
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_GT(Form1->AmbientStamp, stamp) << "the ambient step again";
}

// In the game the mouse at the right screen edge slides the platform column in.
TEST_F(SeamWiresTest, TheMouseAtTheRightEdgeSlidesThePlatformColumn) {
  IntoTheTown();
  form->DXDraw1MouseMove(0, 790, 300);
  EXPECT_TRUE(BK_GamePlatform->Sliding);
}

// The server hiding its NPC 38010 (22/3) sets off the manager's point light where the NPC
// stood.
TEST_F(SeamWiresTest, TheLightNpcHidingSetsOffThePointLightAtItsPlace) {
  IntoTheTown();
  TMapNpc& npc = NpcBesideThePlayer();
  npc.Id = 38010;
  g_HumManage->PointLight.reset();
  ASSERT_EQ(FConnect->RevMessage(22, std::string("\x03\x01\x00\x05\x00", 5)), TDispatch::kHandled);
  ASSERT_TRUE(g_HumManage->PointLight);
  EXPECT_EQ(g_HumManage->PointLightX, npc.PosX);
  EXPECT_EQ(g_HumManage->PointLightY, npc.PosY);
  Frame();
  g_HumManage->PointLight.reset();
}

// While an event runs, the options window's return to a rebirth point and a teleport are
// refused with their notices; with no event they are not refused for it.
TEST_F(SeamWiresTest, AnEventRunningRefusesTheReturnToARebirthPointAndTheTeleport) {
  IntoTheTown();
  struct TCase {
    std::function<void()> ask;
    std::string refusal;
  };
  const TCase cases[] = {
      {[] { Se_SystemForm->ReturnToRebirthPoint(); }, "執行事件中，無法回重生點"_b5},
      {[] { CanTeleportNow(); }, "執行事件中，無法傳送"_b5},
  };
  for (const TCase& c : cases) {
    for (const uint8_t busy : {1, 0}) {
      Re_TalkMsgFormPlus_1->Hide();
      EventManage->EventBusy = busy;
      c.ask();
      EXPECT_EQ(Noticed(c.refusal), busy == 1) << int(busy);
    }
  }
  Se_TalkMsgFormPlus->Hide();
  EventManage->EventBusy = 0;
}

// An open trade window refuses the return to a rebirth point; closed, the refusal goes.
TEST_F(SeamWiresTest, AnOpenTradeWindowRefusesTheReturnToARebirthPoint) {
  IntoTheTown();
  ASSERT_NE(Re_TradeItemForm, nullptr);
  for (const bool open : {true, false}) {
    Re_TalkMsgFormPlus_1->Hide();
    if (open)
      Re_TradeItemForm->Show();
    else
      Re_TradeItemForm->Hide();
    Se_SystemForm->ReturnToRebirthPoint();
    EXPECT_EQ(Noticed("交易中，無法回重生點"_b5), open);
  }
  Se_TalkMsgFormPlus->Hide();
  if (GameTalkMsgForm) GameTalkMsgForm->Hide();
}

// A press that went to a running event drops its own release once, so that a window the
// event opened under the mouse does not take it; the next release is delivered again. An
// event's question holds the world press.
TEST_F(SeamWiresTest, ThePressOfAnEventDropsItsReleaseOnceAndAQuestionHoldsTheWorld) {
  IntoTheTown();
  EventManage->EventBusy = 1;
  form->DXDraw1MouseDown(kMouseLeft, 0, 500, 400);
  EXPECT_EQ(EventManage->SwallowRelease, 1);
  form->DXDraw1MouseUp(kMouseLeft, 0, 500, 400);
  EXPECT_EQ(EventManage->SwallowRelease, 0);
  EXPECT_FALSE(Ask(form->InputHooks.TakeSwallowRelease, false)) << "only once";
  EventManage->EventBusy = 0;

  for (const bool question : {true, false}) {
    EventManage->QuestionOpen = question ? 1 : 0;
    CY_FNpcTeamMenu->MenuOpen = question ? 0 : 1;
    EXPECT_TRUE(Ask(form->InputHooks.EventDialogueOrTeamMenu, false)) << question;
  }
  EventManage->QuestionOpen = 0;
  CY_FNpcTeamMenu->MenuOpen = 0;
  EXPECT_FALSE(Ask(form->InputHooks.EventDialogueOrTeamMenu, false));
}

// Each figure-information box 1..8 switches its own kind of figure text off and no other;
// the name modes come from the options window's switches 4 and 5, a value outside 1..5
// counting as 1; the overlay's channel is the server row the road connected to.
TEST_F(SeamWiresTest, TheFigureInformationBoxesNameModesAndChannelDecideWhatFiguresShow) {
  IntoTheTown();
  // The road connects to the first row of the first group.
  ASSERT_FALSE(Se_SelectServer->List().Groups.empty());
  const std::string connected = Se_SelectServer->List().Groups[0].Names.at(0);
  ASSERT_FALSE(connected.empty());
  EXPECT_EQ(Ask(FigureDataNeighbours.ChannelName, std::string()), connected);
  const TFigureInfo kinds[] = {
      TFigureInfo::kOwnPet,      TFigureInfo::kOtherPets,   TFigureInfo::kOtherNames,
      TFigureInfo::kOwnOrgan,    TFigureInfo::kOtherOrgans, TFigureInfo::kOwnTitle,
      TFigureInfo::kOtherTitles, TFigureInfo::kOwnVip,
  };
  for (int box = 1; box <= 8; ++box) {
    TH_HuminfoForm->Boxes[static_cast<size_t>(box)] = 0;
    for (const TFigureInfo kind : kinds) {
      EXPECT_EQ(Ask(FigureNeighbours.ShowsFigureInfo, true, kind), static_cast<int>(kind) != box)
          << box << " " << int(kind);
    }
    TH_HuminfoForm->Boxes[static_cast<size_t>(box)] = 1;
  }
  struct TMode {
    uint8_t switchValue;
    uint8_t mode;
  };
  for (const TMode m : {TMode{3, 3}, TMode{5, 5}, TMode{0, 1}, TMode{9, 1}}) {
    Se_SystemForm->Switches[4] = m.switchValue;
    Se_SystemForm->Switches[5] = m.switchValue;
    EXPECT_EQ(Ask(FigureNeighbours.PlayerNameMode, uint8_t{0}), m.mode) << int(m.switchValue);
    EXPECT_EQ(Ask(FigureNeighbours.PetNameMode, uint8_t{0}), m.mode) << int(m.switchValue);
  }
  Se_SystemForm->Switches[4] = Se_SystemForm->Switches[5] = 1;
}

// On the cross server the fighters carry their server number and the item windows block
// the cross server's items; back on the own server neither.
TEST_F(SeamWiresTest, TheCrossServerModeReachesTheFightAndTheItemWindows) {
  IntoTheTown();
  for (const uint8_t cross : {1, 0}) {
    Se_SystemForm->SwitchToGroup95 = cross;
    EXPECT_EQ(Ask(FightNeighbours.CrossServerMode, false), cross == 1);
    EXPECT_EQ(Ask(ItemWindowNeighbours.CrossServerLine, false), cross == 1);
  }
}

// The experience doubling the status icon row shows: item 34180 asks to use it while it
// runs and to resume it while paused; without it the item is refused.
TEST_F(SeamWiresTest, TheExperienceDoublingOfTheIconRowReachesTheItemRules) {
  IntoTheTown();
  struct TCase {
    bool shown;
    bool paused;
    uint8_t doubling;
  };
  for (const TCase c : {TCase{false, false, 0}, TCase{true, false, 1}, TCase{true, true, 2}}) {
    TimeEffectStatusForm->Shown[2] = c.shown;
    g_Player->Effects.ExpPaused = c.paused;
    EXPECT_EQ(Ask(ItemRuleNeighbours.ExpDoubling, uint8_t{9}), c.doubling);
  }
  TimeEffectStatusForm->Shown[2] = false;
  g_Player->Effects.ExpPaused = false;
}

// The item rules ask after the player's lasting effects: the hot-spring pack in use, and a
// firework the server launched still in the air.
TEST_F(SeamWiresTest, TheItemRulesSeeTheHotSpringPackAndFireworks) {
  IntoTheTown();
  for (const uint8_t state : {1, 0}) {
    g_Player->Effects.SpringPackState = state;
    EXPECT_EQ(HotSpringPackActive(), state == 1);
  }
  ASSERT_EQ(FireworksManage->Busy(), 0);
  EXPECT_FALSE(FireworksRunning());
  std::string launch("\x75\x01", 2);
  for (const int32_t part : {g_Player->Id & 0xFF, (g_Player->Id >> 8) & 0xFF,
                             (g_Player->Id >> 16) & 0xFF, (g_Player->Id >> 24) & 0xFF}) {
    launch += static_cast<char>(part);
  }
  launch += std::string("\x20\x03\x20\x03", 4);
  ASSERT_EQ(FConnect->RevMessage(23, launch), TDispatch::kHandled);
  ASSERT_GT(FireworksManage->Busy(), 0);
  EXPECT_TRUE(FireworksRunning());

  Frame();
}

// The MP3 player's mark is the id of the item the mouse drags, and nothing while no item is
// held.
TEST_F(SeamWiresTest, TheMp3PlayersDragMarkIsTheDraggedItem) {
  IntoTheTown();
  DragItem->ItemId = TSe_Mp3PlayerForm::kDragMark;
  for (const bool held : {true, false}) {
    DragItem->SetHeld(held);
    EXPECT_EQ(Ask(Mp3PlayerNeighbours.DragItemMark, int32_t{-1}),
              held ? TSe_Mp3PlayerForm::kDragMark : 0);
  }
  DragItem->CancelDrag();
}

// A pet that leaves while the status and character windows show it: both step back to the
// player (the pet's figure is freed, nothing may still point at it) and the next frame draws
// them.
TEST_F(SeamWiresTest, APetLeavingWhileTheWindowsShowItLeavesTheirPages) {
  IntoTheTown();
  // The demo player's riding pet, or that pet joining now.
  int slot = g_Player->PetSlotById(datwriters::kSampleRidePet);
  if (slot == 0) slot = g_Player->PetJoins(datwriters::kSampleRidePet);
  ASSERT_NE(slot, 0);
  const uint8_t key = g_Player->Pet(slot)->PetKey;
  ASSERT_NE(key, 0);
  Se_StatusInfoForm->Show();
  Se_StatusInfoForm->SetShownPet(key);
  ASSERT_EQ(Se_StatusInfoForm->ShownKey, key);
  Se_EquipForm2->Show();
  Se_EquipForm2->SelectPage(key);
  ASSERT_EQ(Se_EquipForm2->Page, key);
  g_Player->PetLeaves(slot);
  const uint8_t before = key - 1;
  EXPECT_EQ(Se_StatusInfoForm->ShownKey, before);
  EXPECT_NE(Se_StatusInfoForm->Shown, nullptr);
  EXPECT_EQ(Se_EquipForm2->Page, before);
  Frame();
  Frame();
  Se_StatusInfoForm->Hide();
  Se_EquipForm2->Hide();
}

// The character services in play: the career windows and the points shop take every press
// while they are up, and a career window drawn sends the character window away.
TEST_F(SeamWiresTest, TheServiceWindowsAnswerTheirNeighboursInTheTown) {
  IntoTheTown();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(CareerForm && BeforeCareerForm && EightTwelveForm && Se_EquipForm2);
  for (TSe_GrBasic* blocking :
       {static_cast<TSe_GrBasic*>(CareerForm), static_cast<TSe_GrBasic*>(BeforeCareerForm),
        static_cast<TSe_GrBasic*>(EightTwelveForm)}) {
    EXPECT_FALSE(form->InputHooks.BlockingWindowOpen());
    blocking->SetVisible(true);
    EXPECT_TRUE(form->InputHooks.BlockingWindowOpen()) << blocking->Name;
    blocking->SetVisible(false);
  }
  Se_EquipForm2->Show();
  Frame();
  ASSERT_TRUE(Se_EquipForm2->Visible);
  CareerForm->Show();
  Frame();
  EXPECT_FALSE(Se_EquipForm2->Visible);
  CareerForm->Hide();
  EXPECT_EQ(Ask(FigureNeighbours.CareerTitle, std::string(), uint16_t{2}), "武士"_b5);
  EXPECT_EQ(Ask(FigureNeighbours.CareerTitle, std::string("x"), uint16_t{8}), "");
}

}  // namespace

}  // namespace seam_wires_test
