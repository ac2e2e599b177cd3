/*
 * Builds a play screen in memory around the mini-game manager, so a test can speak as the server
 * in hex and read what the client answers. A message goes through the connection and its families
 * to the manager, whose games drive the windows; requests collect until Sent takes them, while
 * notices and chat lines gather in one list. Objects are members, and scoped globals declared
 * after them point the program's globals at them, so everything is wired before the constructor
 * body runs and unwired before the objects go.
 */
#pragma once
// A play screen for the mini-game tests on the game screen's stack: the manager with the
// catch-doll, boxing, spinner, card-flip and dig-hole rows, the start window and exit panel, the
// machine windows, the question and mid-screen notice boxes, the button bar, a bag of 50 cells over
// an item table, and every message family on the connection.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "minigames/Boxing.h"
#include "minigames/CatchDoll.h"
#include "minigames/DigHole.h"
#include "minigames/GameStartForm.h"
#include "minigames/HitMouse.h"
#include "minigames/LuckyCatch.h"
#include "minigames/MiniGames.h"
#include "minigames/Poke.h"
#include "minigames/PrizeFlow.h"
#include "minigames/Pumpkin.h"
#include "minigames/Spinners.h"
#include "minigames/SportManage.h"
#include "minigames/ThrowGame.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/MiniGameNeighbours.h"
#include "ui/Notices.h"
#include "world/AC_SceneData.h"

namespace minigames_test {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;
using testing_support::UIHarness;

inline constexpr uint16_t kPrizeDoll = 30001;
inline constexpr uint16_t kFiller = 30002;
inline constexpr uint16_t kTown = 10501;

// One cell wide and high, so that each item put in the bag takes a single cell and free cells can
// be counted.
inline TItemRecord ItemOf(uint16_t id, const std::string& name) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Category = 7;
  r.Width = 1;
  r.Height = 1;
  return r;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}

// The text as a box shows it: its line breaks taken out.
inline std::string Shown(std::string text) {
  // Takes out carriage returns and no other character; the text is passed by value, so the
  // caller's string keeps its own.
  std::erase(text, '\r');
  return text;
}

class MiniGameFixture : public testing_support::GameScreenTest {
 protected:
  // Starts the test with empty hooks and puts the former set back at the end, which also drops the
  // lambda below that captures this fixture.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  testing_support::ScopedGlobal<TMiniGameNeighbours> runningGlobal_{MiniGameNeighbours,
                                                                    TMiniGameNeighbours{}};
  MiniGameFixture() {
    items.Load(datwriters::MakeItemDat({ItemOf(1, "nothing"), ItemOf(kPlayToken, "play token"),
                                        ItemOf(kJoyToken, "joy token"), ItemOf(kPrizeDoll, "bear"),
                                        ItemOf(kFiller, "stone")}));
    TSceneRecord houses;
    houses.Id = 10000;
    houses.Name = "houses";
    TSceneRecord town;
    town.Id = kTown;
    town.Name = "town";
    EXPECT_TRUE(scenes.Load(datwriters::MakeSceneDat({houses, town})));
    InstallMessageFamilies(connect);
    // A game must be installed before its opening message arrives. The memory game and the turn
    // wheel are not among these; their own fixtures install them.
    InstallCatchDoll(manage);
    InstallBoxing(manage);
    InstallSpinners(manage);
    InstallPoke(manage);
    InstallDigHole(manage);
    InstallHitMouse(manage);
    InstallThrowGame(manage);
    InstallLuckyCatch(manage);
    InstallPumpkin(manage);
    // The player's presses on the scene reach the running game as the main form hands them.
    InstallMiniGameInput(h.world);
    // Looks the manager up at each call and answers 0 when there is none. It captures nothing, so
    // it does not depend on this fixture's lifetime.
    MiniGameNeighbours.RunningOp = [] { return SportManage ? SportManage->Op() : uint8_t{0}; };
    player.Id = 500001;
    player.SceneId = kTown;
    PlayerStateNeighbours.MiniGameTakesPoints = [](int32_t points) {
      return MiniGameTakesPoints(points);
    };
    // Notices and chat lines share one list, so a test can check their order. A notice reads
    // "notice", its milliseconds, then the text.
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      shown.push_back("notice " + std::to_string(ms) + " " + text);
    };
    WorldPlayerNeighbours.AddTalkMsg = [this](int32_t, const std::string& text, uint8_t kind) {
      shown.push_back("chat " + std::to_string(int{kind}) + " " + text);
    };
    for (TSe_GrBasic* hud : {static_cast<TSe_GrBasic*>(&chat), static_cast<TSe_GrBasic*>(&buttons)})
      hud->Show();
  }
  // These hooks have no scoped global to restore them. They are cleared here, while the members
  // still exist, because the chat hook captures this fixture; derived fixtures may have filled the
  // figure hooks.
  ~MiniGameFixture() override {
    PlayerStateNeighbours = {};
    FigureNeighbours = {};
    WorldPlayerNeighbours = {};
  }

  void Dispatch(const std::string& hex) { Receive(hex); }
  // The requests sent since the last call.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    // The swap empties the collected list, so calling Sent() and ignoring the result discards what
    // went out before.
    out.swap(sent);
    return out;
  }
  // Writes the item to both the stored bag and the grid, which are separate and must agree. Slots
  // count from 1.
  void Put(int slot, uint16_t id, int count = 1) {
    stores.Bag[slot].Clear();
    stores.Bag[slot].SetItem(id, 1, {});
    stores.Bag[slot].Count = count;
    int at = slot;
    grid.PlaceItem(id, 1, at);
  }
  // An empty bag, then every cell filled but `free` of them; `tokens` play tokens in the
  // first when there are any.
  void FillBag(int free, int tokens = 0) {
    grid.Clear();
    for (int slot = 1; slot <= kBagSlots; ++slot) stores.Bag[slot].Clear();
    const int first = tokens > 0 ? 2 : 1;
    if (tokens > 0) Put(1, kPlayToken, tokens);
    // FillBag(10) fills slots 1 to 40. FillBag(10, 5) puts five tokens in slot 1 and stones in 2
    // to 40, so the token cell counts as filled. With free at 50 no stone is placed, but tokens
    // still take slot 1.
    for (int slot = first; slot <= 50 - free; ++slot) Put(slot, kFiller);
  }
  TSportCatchDoll* Doll() const {
    return dynamic_cast<TSportCatchDoll*>(manage.Game(kCatchDollOp));
  }
  // 57/1 for the catch-doll machine, then the balance reply.
  void StartCatchDoll(int32_t points) {
    Dispatch("39 01 07 0000 00");
    Balance(points);
  }
  // The balance reply 35/4 with `points`; the requests so far are dropped.
  void Balance(int32_t points) {
    char hex[40];
    // The points go lowest byte first: 300 becomes 2C 01 00 00. The masks keep each byte to two
    // digits, so the text fits the buffer for negative values too.
    std::snprintf(hex, sizeof hex, "23 04 %02X%02X%02X%02X 00000000", points & 0xFF,
                  (points >> 8) & 0xFF, (points >> 16) & 0xFF, (points >> 24) & 0xFF);
    Dispatch(hex);
    Sent();
  }

  TFItem items;
  TFSceneData scenes;
  TPlayerStores stores;
  TThingManage things;
  // Takes the address of the item table, so it has to be declared after it.
  TRE_ItemGrid grid{&items, 50, kBagSlots};
  TSportManage manage;
  std::vector<std::string> shown;
  // The harness in the base class holds the windows and these are references, so the windows
  // outlast the globals that point at them.
  TCH_GameStartForm& start = h.AddWindow<TCH_GameStartForm>();
  TCH_GameExplain& explain = h.AddWindow<TCH_GameExplain>();
  TCatchDollForm& machine = h.AddWindow<TCatchDollForm>();
  TBoxingForm& boxingForm = h.AddWindow<TBoxingForm>();
  TMarioForm& marioForm = h.AddWindow<TMarioForm>();
  TMarioSecForm& marioSecForm = h.AddWindow<TMarioSecForm>();
  TMarioThirdForm& marioThirdForm = h.AddWindow<TMarioThirdForm>();
  TPokeForm& pokeForm = h.AddWindow<TPokeForm>();
  TDigHoleForm& digForm = h.AddWindow<TDigHoleForm>();
  TLuckeyForm& luckeyForm = h.AddWindow<TLuckeyForm>();
  TPumpkinForm& pumpkinForm = h.AddWindow<TPumpkinForm>();
  TRe_TalkMsgFormPlus_2& midNotices = h.AddWindow<TRe_TalkMsgFormPlus_2>();
  TSe_TalkMsgFormPlus& speaker = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& game = h.AddWindow<TSe_TalkMsgFormPlus>();
  TRE_MainBtnForm& buttons = h.AddWindow<TRE_MainBtnForm>();
  ScopedGlobal<TFItem*> g2{FItem, &items};
  ScopedGlobal<TFSceneData*> g3{FSceneData, &scenes};
  ScopedGlobal<TPlayerStores*> g4{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g5{ThingManage, &things};
  ScopedGlobal<TRE_ItemGrid*> g6{ItemGrid, &grid};
  ScopedGlobal<TSportManage*> g9{SportManage, &manage};
  ScopedGlobal<TCH_GameStartForm*> g10{CH_GameStartForm, &start};
  ScopedGlobal<TCH_GameExplain*> g11{CH_GameExplain, &explain};
  ScopedGlobal<TCatchDollForm*> g12{CatchDollForm, &machine};
  ScopedGlobal<TBoxingForm*> g13{BoxingForm, &boxingForm};
  ScopedGlobal<TMarioForm*> g20{MarioForm, &marioForm};
  ScopedGlobal<TMarioSecForm*> g21{MarioSecForm, &marioSecForm};
  ScopedGlobal<TMarioThirdForm*> g22{MarioThirdForm, &marioThirdForm};
  ScopedGlobal<TPokeForm*> g23{PokeForm, &pokeForm};
  ScopedGlobal<TDigHoleForm*> g24{DigHoleForm, &digForm};
  ScopedGlobal<TLuckeyForm*> g25{LuckeyForm, &luckeyForm};
  ScopedGlobal<TPumpkinForm*> g26{PumpkinForm, &pumpkinForm};
  ScopedGlobal<TRe_TalkMsgFormPlus_2*> g14{Re_TalkMsgFormPlus_2, &midNotices};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g15{Se_TalkMsgFormPlus, &speaker};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g16{GameTalkMsgForm, &game};
  ScopedGlobal<TRE_MainBtnForm*> g18{RE_MainBtnForm, &buttons};
  // The frame buffer global keeps this vector's data pointer: refill it in place, since a resize
  // could move the pixels and leave the global dangling.
  std::vector<uint16_t> frame = std::vector<uint16_t>(800 * 600);
  ScopedGlobal<uint16_t*> g19{FrameBuffer, frame.data()};
};

}  // namespace minigames_test
