// The demo's second road as a new user takes it, end to end: the whole program headless on
// the sample folder, every input an SDL event through the display's input adapter at the
// widget's own place, against the demo server's script on loopback. In the town: a local
// chat line and its answer, the bag (Ctrl+I), a coat put on from it, a potion dropped on the
// ground and picked up again; then the function bar's PK button on the town's wolf and the
// fight by clicks: two plain attacks on the first wolf, the fireball through the ring's skill
// picker on the second, the win and its report, back in the town with the experience in the
// status window; a second fight won by two fireballs brings level 2, and a third is left by
// the ring's escape. The server sees each client message as its golden bytes, in order.
//
// The client runs in step with the server (road_test::TDemoRoad); once the fight begins the
// server's clock moves on only a second at a time, once its timers have caught up, so that
// every run sees the same messages in the same frames.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "common/golden_frame.h"
#include "common/shared_sample_folder.h"
#include "common/temp_folder.h"
#include "datwriters/sample_service_items.h"
#include "datwriters/sample_tables.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "fight/RE_BattleMainForm.h"
#include "fight/RE_BattleSkillForm.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/GdThingManage.h"
#include "items/RE_ItemGrid.h"
#include "items/Se_EquipForm2.h"
#include "items/se_ItemObject.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_audio.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_GameInput.h"
#include "shell/DZ_Transport.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"
#include "ui/CJ_NewDialog.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"

namespace second_road_test {

using testing_support::HexBytes;
using testing_support::ToHex;

namespace {

using road_test::Middle;
using road_test::RowPoint;

// The login request's scripted key.
constexpr uint8_t kLoginKey = 0x5A;
// The player's act of each round of the road: the action and the wolf's column.
struct TRoundPlan {
  uint16_t Action;
  uint8_t Column;
};
constexpr TRoundPlan kFirstFight[] = {
    {10001, 1},
    {10001, 1},
    {peer::kDemoFireballSkill, 3},
};
// The second fight is won in two rounds: a fireball on each wolf.
constexpr TRoundPlan kSecondFight[] = {
    {peer::kDemoFireballSkill, 1},
    {peer::kDemoFireballSkill, 3},
};
// The command fillers the scripted random values give: the bound's step (the client and the
// server share an address), then the two filler bytes.
constexpr uint32_t kFillerA = 0x12;
constexpr uint32_t kFillerB = 0x34;

class SecondRoadTest : public road_test::TDemoRoad {
 protected:
  void Drag(TPoint from, TPoint to) {
    Move(from);
    Frame();
    Button(true, from, 1);
    Move(to);
    Frame();
    Button(false, to, 1);
    Frame();
  }
  void CtrlI() { Press(SDL_SCANCODE_I, 'I', SDLK_i, KMOD_LCTRL); }

  // The log-in and the first role into the town, its bag listed.
  void IntoTheTown() {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    ASSERT_TRUE(RunUntil([] { return g_Player->Equip[5].ItemId != 0; }, 20));
  }

  // The pictures the player's figure is drawn from.
  static std::vector<int32_t> FigureLayers() {
    class TLooks final : public TLayerSink {
     public:
      bool DrawLayer(std::string_view, int32_t picture, THuman&, uint8_t, int32_t) override {
        pictures.push_back(picture);
        return false;
      }
      std::vector<int32_t> pictures;
    } sink;
    g_Player->DrawLayers(sink, kNoFrame);
    return sink.pictures;
  }

  static int BagCount(uint16_t id) {
    int n = 0;
    for (int slot = 1; slot <= 50; ++slot)
      if (PlayerStores->Bag[slot].ItemId == id) n += PlayerStores->Bag[slot].Count;
    return n;
  }

  // Whether a cast of the round still plays.
  static bool CastPlaying() {
    for (int slot = 1; slot <= kFightSlots; ++slot) {
      const TAttack* player = g_FightField ? g_FightField->ActionPlayer(slot) : nullptr;
      if (player && player->Cast && player->Cast->Started != 0) return true;
    }
    return false;
  }

  // The PK button on the town's wolf: the challenge goes out and the battle begins, command
  // input open.
  void ChallengeTheWolf() {
    const size_t mark = written.size();
    ASSERT_NO_FATAL_FAILURE(ClickTheTownWolfWithThePkCursor());
    serverPaced = true;
    ASSERT_TRUE(RunUntil(InputOpen)) << ::testing::PrintToString(game.Failures());
    EXPECT_EQ(WrittenFrom(mark), std::vector<std::string>{"0B 02 03 E1 2E 00 00 04 00"});
  }
  static bool InputOpen() {
    return g_FightField && g_FightField->ActingSlot == 1 && RE_BattleMainForm->RingState == 3;
  }

  // The rounds of a fight by clicks, each command sent with the scripted fillers and nothing
  // more until the next round opens; after each round's playback the fighters' HP are the
  // server's. The first fight's pictures are compared: its first strike and the ring before
  // its first fireball.
  void FightByClicks(const std::vector<TRoundPlan>& rounds, bool pictures) {
    int32_t wolfHp[4] = {0, peer::kDemoWolfHp, 0, peer::kDemoWolfHp};
    int32_t ownHp = peer::kDemoPlayerFightHp;
    const TFightHum* own = g_FightField->FighterAt(peer::kDemoFightRow, peer::kDemoFightColumn);
    ASSERT_NE(own, nullptr);
    bool ringSeen = !pictures;
    for (size_t round = 1; round <= rounds.size(); ++round) {
      const TRoundPlan plan = rounds[round - 1];
      const TFightHum* target = g_FightField->FighterAt(peer::kDemoWolfRow, plan.Column);
      ASSERT_NE(target, nullptr);
      std::string action = "11 27";
      if (plan.Action == peer::kDemoFireballSkill) {
        if (!ringSeen) {
          testing_support::ExpectGoldenFrame(display->LastFrame(), "second_road_ring",
                                             0xb9974549cc056ad0);
          ringSeen = true;
        }
        ASSERT_NO_FATAL_FAILURE(PickFromTheRing(plan.Action));
        action = "14 2F";
      }
      const size_t mark = written.size();
      ASSERT_TRUE(ClickFighter(*target,
                               [&] {
                                 clock.ScriptRandom({0, kFillerA, kFillerB});
                               }))
          << "round " << round;
      EXPECT_EQ(g_FightField->ActingSlot, 0) << "the command went out and input ended";
      const std::string cell = ToHex(std::string(1, static_cast<char>(plan.Column)));
      EXPECT_EQ(WrittenFrom(mark),
                std::vector<std::string>{"32 01 03 02 02 " + cell + " " + action + " 12 34 00"})
          << "round " << round;
      const int32_t hit =
          plan.Action == peer::kDemoFireballSkill ? peer::kDemoFireballHit : peer::kDemoAttackHit;
      wolfHp[plan.Column] = std::max(0, wolfHp[plan.Column] - hit);
      for (const uint8_t column : peer::kDemoWolfColumns) {
        if (wolfHp[column] > 0 && !peer::DemoWolfMisses(static_cast<int>(round), column))
          ownHp -= peer::DemoWolfBite(static_cast<int>(round), column);
      }
      ASSERT_TRUE(RunUntil([] { return CastPlaying(); }, 20)) << "round " << round;
      if (pictures && round == 1) {
        // The first strike lands: the wolf reels and its number rises over it.
        ASSERT_TRUE(RunUntil([&] { return target->Struck != 0; }, 200));
        for (int i = 0; i < 5; ++i) Frame();
        testing_support::ExpectGoldenFrame(display->LastFrame(), "second_road_strike",
                                           0x2652a5be2e7b5d8c);
      }
      // The round's casts play one after another; once the last has struck, the HP stand.
      const auto standing = [&] {
        for (const uint8_t column : peer::kDemoWolfColumns) {
          const TFightHum* w =
              g_FightField ? g_FightField->FighterAt(peer::kDemoWolfRow, column) : nullptr;
          if (!w || w->HP != wolfHp[column]) return false;
        }
        return own->HP == ownHp;
      };
      ASSERT_TRUE(RunUntil(standing, 400))
          << "round " << round << ": wolves " << g_FightField->FighterAt(peer::kDemoWolfRow, 1)->HP
          << ", " << g_FightField->FighterAt(peer::kDemoWolfRow, 3)->HP << ", player " << own->HP;
      if (round == rounds.size()) break;
      ASSERT_TRUE(RunUntil(InputOpen)) << ::testing::PrintToString(game.Failures());
      EXPECT_EQ(WrittenFrom(mark).size(), 1u) << "nothing between the command and the next round";
    }
    EXPECT_EQ(wolfHp[1] + wolfHp[3], 0) << "both wolves are down";
  }
  // The ring's skill button, then the skill from the picker's recent row: from the full list
  // a role's signature skill stands for the role's own one.
  void PickFromTheRing(uint16_t skill) {
    const TSe_FixedButton* skills = RE_BattleMainForm->CommandButtons[7];
    ASSERT_TRUE(skills->Visible);
    Click(TPoint(skills->Left + 14, skills->Top + 14));
    ASSERT_TRUE(Re_BattleSkillForm && Re_BattleSkillForm->Visible);
    const std::vector<std::string>& rows = Re_BattleSkillForm->RecentList->Extras;
    const auto at = std::find(rows.begin(), rows.end(), std::to_string(skill));
    ASSERT_NE(at, rows.end()) << ::testing::PrintToString(rows);
    const TPoint row =
        Re_BattleSkillForm->RecentList->GetRowPos(static_cast<int>(at - rows.begin()));
    Click(TPoint(row.X + 60, row.Y + 10));
    EXPECT_FALSE(Re_BattleSkillForm->Visible);
    ASSERT_EQ(g_FightField->GetActingFighter()->ActionId, skill) << ::testing::PrintToString(rows);
  }
  // The win's fade back to the town.
  void BackInTheTown() {
    ASSERT_TRUE(RunUntil([&] { return !g_FightField && form->TransitionKind == 0; }, 3000))
        << ::testing::PrintToString(game.Failures());
    EXPECT_EQ(g_Player->InFight, 0);
  }
  // The status window's level and experience text (gained into the level / what the next
  // level needs), opened and put away again.
  void ExpectStatusWindow(uint8_t level, int32_t exp) {
    Se_StatusInfoForm->Show();
    Frame();
    EXPECT_EQ(Se_StatusInfoForm->PlayerData[0].Values[0], level);
    EXPECT_EQ(Se_StatusInfoForm->PlayerData[0].Values[4], exp);
    std::string experience;
    for (const TSe_StatusInfoForm::TPlacedText& text : Se_StatusInfoForm->Texts())
      if (text.X == 135 && text.Y == 233) experience = text.Text;
    const TCalculator calc;
    EXPECT_EQ(experience, std::to_string(exp - calc.TotalExp(level, false)) + "/" +
                              std::to_string(calc.ExpForLevel(level + 1, false)));
    Se_StatusInfoForm->Hide();
  }
};

TEST_F(SecondRoadTest, ChatItemsAndAFightByClicksFromTheTownAndBack) {
  IntoTheTown();
  ASSERT_FALSE(HasFatalFailure());

  // A local line typed into the input bar; one of the town's others answers it.
  const auto chatHolds = [](const std::string& text) {
    for (const Tse_MsgData& message : TalkMsgForm->List->Messages)
      if (message.Text.find(text) != std::string::npos) return true;
    return false;
  };
  // The game master's all-server line of the entry holds the local channel for eight
  // seconds (the bar says so): the user waits them out.
  const auto paused = [] {
    const uint32_t now = platform::GetClock().GetTickCount();
    return (Se_InputBar->GmPause && now - Se_InputBar->GmPauseTick < 8000) ||
           (Se_InputBar->AnnouncementPause && now - Se_InputBar->AnnouncementPauseTick < 8000);
  };
  ASSERT_TRUE(RunUntil([&] { return !paused(); }, 300));
  ASSERT_EQ(Se_InputBar->Channel, 2);
  size_t mark = written.size();
  Click(Se_InputBar->Editor);
  Type("hello");
  Enter();
  EXPECT_EQ(WrittenFrom(mark), std::vector<std::string>{"02 02 68 65 6C 6C 6F"});
  ASSERT_TRUE(RunUntil([&] { return chatHolds(":" + peer::DemoLocalAnswer()); }, 40))
      << ::testing::PrintToString(game.Failures());

  // Ctrl+I: the bag's rows as the server listed them.
  CtrlI();
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Frame();
  for (int slot = 1; slot <= 50; ++slot) {
    EXPECT_EQ(Se_EquipForm2->Cells[static_cast<size_t>(slot)]->ItemId,
              PlayerStores->Bag[slot].Count != 0 ? PlayerStores->Bag[slot].ItemId : 0)
        << slot;
  }
  const auto cell = [](int slot) {
    return Middle(Se_EquipForm2->Cells[static_cast<size_t>(slot)]);
  };

  // The coat dragged onto the body's cell is put on: the figure is drawn anew without the
  // vest's look.
  const std::vector<int32_t> dressed = FigureLayers();
  mark = written.size();
  Drag(cell(datwriters::kSampleCoatSlot), Middle(Se_EquipForm2->EquipCells[2]));
  ASSERT_TRUE(RunUntil([] { return g_Player->Equip[2].ItemId == datwriters::kSampleCoat; }, 20))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(WrittenFrom(mark), std::vector<std::string>{"17 0B 1A"});
  EXPECT_NE(FigureLayers(), dressed);

  // A potion dropped on the world flies to the ground and lies there.
  const uint16_t potion = PlayerStores->Bag[1].ItemId;
  const int potions = BagCount(potion);
  const TRect window = Se_EquipForm2->GetScreenRect();
  const TPoint world{window.Right + 40 < 760 ? window.Right + 40 : window.Left - 40, 300};
  mark = written.size();
  Drag(cell(1), world);
  const auto lying = [potion]() -> TGdThing* {
    for (int i = 1; i < kGroundSlots; ++i) {
      TGdThing* thing = GdThingManage->Thing(i);
      if (thing && thing->ItemId == potion && thing->Visible) return thing;
    }
    return nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return lying() != nullptr; }, 400))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(WrittenFrom(mark), std::vector<std::string>{"17 03 01 01 01"});
  EXPECT_EQ(BagCount(potion), potions - 1);

  // A click on it picks it up: it flies to the player and comes back into the bag.
  CtrlI();
  ASSERT_FALSE(Se_EquipForm2->Visible);
  TGdThing* dropped = lying();
  ASSERT_NE(dropped, nullptr);
  const int index = dropped->GroundIndex;
  mark = written.size();
  Click(TPoint(dropped->Left + dropped->HalfWidth, dropped->Top + dropped->HalfHeight));
  ASSERT_TRUE(RunUntil([&] { return BagCount(potion) == potions; }, 40))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(GdThingManage->Thing(index), nullptr);
  EXPECT_EQ(WrittenFrom(mark),
            std::vector<std::string>{"17 02 " + ToHex(std::string{static_cast<char>(index), 0})});

  // The PK button and the town's wolf: the battle begins, the town's wolf by its scene index
  // beside a second one.
  ASSERT_NO_FATAL_FAILURE(ChallengeTheWolf());
  const TFightHum* townWolf = g_FightField->FighterAt(peer::kDemoWolfRow, 1);
  const TFightHum* secondWolf = g_FightField->FighterAt(peer::kDemoWolfRow, 3);
  ASSERT_TRUE(townWolf && secondWolf);
  EXPECT_EQ(townWolf->Kind, 3);
  EXPECT_EQ(secondWolf->Kind, 6);
  EXPECT_EQ(g_FightField->FightType, 1);

  // Three rounds by clicks: two plain attacks on the town's wolf, then the fireball on the
  // second through the ring's skill picker.
  ASSERT_NO_FATAL_FAILURE(FightByClicks({std::begin(kFirstFight), std::end(kFirstFight)}, true));

  // The win, its experience on the system box and the fade back to the town.
  ASSERT_NO_FATAL_FAILURE(BackInTheTown());
  EXPECT_EQ(g_Player->Exp, peer::kDemoWinExp);
  bool reported = false;
  for (int i = 1; i <= Re_TalkMsgFormPlus_1->LineCount; ++i) {
    const std::string& text = Re_TalkMsgFormPlus_1->NoticeLines[static_cast<size_t>(i)].Text;
    reported = reported || text.find("得到經驗值:30"_b5) != std::string::npos;
  }
  EXPECT_TRUE(reported);
  Frame();
  testing_support::ExpectGoldenFrame(display->LastFrame(), "second_road_town", 0x323a8b25ddf7893);
  ASSERT_NO_FATAL_FAILURE(ExpectStatusWindow(1, peer::kDemoWinExp));

  // A second fight on the wolf, won by two fireballs: the experience brings level 2.
  ASSERT_NO_FATAL_FAILURE(ChallengeTheWolf());
  ASSERT_NO_FATAL_FAILURE(FightByClicks({std::begin(kSecondFight), std::end(kSecondFight)}, false));
  ASSERT_NO_FATAL_FAILURE(BackInTheTown());
  EXPECT_EQ(g_Player->Level, 2);
  EXPECT_EQ(g_Player->Exp, 2 * peer::kDemoWinExp);
  ASSERT_NO_FATAL_FAILURE(ExpectStatusWindow(2, 2 * peer::kDemoWinExp));

  // A third one, left by the ring's escape: no win, no experience.
  ASSERT_NO_FATAL_FAILURE(ChallengeTheWolf());
  const TSe_FixedButton* escape = RE_BattleMainForm->CommandButtons[3];
  ASSERT_TRUE(escape->Visible);
  Click(TPoint(escape->Left + 14, escape->Top + 14));
  ASSERT_TRUE(RunUntil([&] { return !g_FightField && form->TransitionKind == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->Exp, 2 * peer::kDemoWinExp);
  EXPECT_EQ(g_Player->Level, 2);
}

}  // namespace

}  // namespace second_road_test
