/*
 * Prepares a small client for each service test: an item table, a bag, talk windows and connected
 * message handlers, all reached through the program's own globals. Records() lists the items, the
 * constructor turns that list into a table image and loads it, and a derived fixture may load a
 * longer list over it. Input goes in as bytes through Rev; results come back in the sounds,
 * stateNotices and stateChat lists. The program's globals are saved before the constructor body
 * assigns them, so a new global set there needs its own saver among the private members.
 */
#pragma once
// What the services' tests share: the game screen's stack with the question boxes; an item
// table with the outfits, the career items, the shop's goods and the
// raise items; the player's bag; the program's message families on the connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace services_fixture {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;

inline constexpr int32_t kPlayerId = 4242;
inline constexpr uint16_t kMirror = 34018;
inline constexpr uint16_t kCloak = 6201;   // kind 142
inline constexpr uint16_t kHerb = 6301;    // stackable, no attributes: its description shows
inline constexpr uint16_t kCharm = 6302;   // ATK +10, 抗射擊力 -5%
inline constexpr uint16_t kHelmet = 6303;  // equipment: its level limit shows
inline constexpr uint16_t kGem = 6304;     // stackable, sold in packs of ten

// Any slot but 0 makes the item Category 1; slot 0 makes it 7. Callers change other fields on the
// returned copy.
inline TItemRecord Record(uint16_t id, const std::string& name, uint8_t slot = 0,
                          uint8_t kind = 0) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.EquipSlot = slot;
  r.Kind = kind;
  r.Category = slot != 0 ? 1 : 7;
  r.Width = r.Height = 1;
  // 100 is the neutral value: kCharm's 110 and 95 are its +10 and -5%, so a plain record carries
  // no bonus.
  r.Effect1Value = r.Effect2Value = 100;
  return r;
}

inline std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> items;
  // The outfits' slots: first digit 2x -> the slot of the piece; 1xxxx weapons in slot 3.
  for (uint16_t id : {22061, 21075, 23081, 24076, 10052, 22102, 21129, 23107, 24071, 11055,
                      22081, 21098, 23089, 24082, 12044, 22088, 21112, 23085, 14052, 22202,
                      21194, 23148, 24156, 14062, 22203, 21195, 23149, 24157, 14105}) {
    // 22061 / 1000 is 22, less 20 gives slot 2. An id below 21000, such as 10052, would go
    // negative there, so it takes slot 3 directly.
    const uint8_t slot = id >= 21000 ? static_cast<uint8_t>(id / 1000 - 20) : uint8_t{3};
    items.push_back(Record(id, "O" + std::to_string(id), slot));
  }
  items.push_back(Record(kMirror, "Mirror"));
  items.push_back(Record(kCloak, "Cloak", 0, 142));
  TItemRecord herb = Record(kHerb, "Herb");
  herb.Description = "A herb";
  items.push_back(herb);
  TItemRecord charm = Record(kCharm, "Charm");
  // Effect1 and Effect2 name the attribute, and the value beside each is its offset from 100: 110
  // is +10 and 95 is -5.
  charm.Effect1 = 210;
  charm.Effect1Value = 110;
  charm.Effect2 = 100;
  charm.Effect2Value = 95;
  items.push_back(charm);
  TItemRecord helmet = Record(kHelmet, "Helmet", 1);
  helmet.Level = 40;
  items.push_back(helmet);
  items.push_back(Record(kGem, "Gem"));
  for (uint16_t id = 34445; id <= 34450; ++id)
    items.push_back(Record(id, "R" + std::to_string(id)));
  // Items whose slot byte names no worn slot.
  items.push_back(Record(6401, "Slot0", 0));
  // Being nonzero, slot 7 also gives Category 1, while Slot0 gets Category 7.
  items.push_back(Record(6402, "Slot7", 7));
  return items;
}

class ServicesTest : public testing_support::GameScreenTest {
 protected:
  // Starts from an empty set of handlers, so none from outside the test is called; the constructor
  // body then fills in System.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  // The windows come back from h as references; the fixture keeps plain pointers to them and
  // deletes none.
  ServicesTest() {
    items.Load(datwriters::MakeItemDat(Records()));
    speaker = &h.AddWindow<TSe_TalkMsgFormPlus>();
    Se_TalkMsgFormPlus = speaker;
    game = &h.AddWindow<TSe_TalkMsgFormPlus>();
    GameTalkMsgForm = game;
    service = &h.AddWindow<TSe_TalkMsgFormPlus>();
    ServiceTalkMsgForm = service;
    countBox = &h.AddWindow<TCY_ThrowThingNumMenu>();
    CY_ThrowThingNumMenu = countBox;
    player.Id = kPlayerId;
    player.Name = "Hero";
    player.BodyType = 1;
    player.Level = 30;
    // Rev depends on this: the bytes it dispatches reach the handlers that are registered here.
    InstallMessageFamilies(connect);
    FigureNeighbours.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
    // Text and duration are joined with a space, as in "text 1000". The text may hold spaces
    // itself, so a reader has to split at the last one.
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      stateNotices.push_back(text + " " + std::to_string(ms));
    };
    WorldPlayerNeighbours.AddTalkMsg = [this](int32_t, const std::string& text, uint8_t kind) {
      stateChat.push_back(text + " " + std::to_string(kind));
    };
  }

  // Reads the game screen's own notice record, not stateNotices. A window that reports through
  // NoticeNeighbours.System has to be checked in stateNotices instead.
  std::string LastNotice() const { return GameScreenTest::LastNotice().Text; }
  int32_t LastNoticeMs() const { return GameScreenTest::LastNotice().Ms; }
  // The handlers have run when this returns, so a test can check their effect on the next line.
  void Rev(uint8_t major, const std::string& hex) {
    testing_support::DispatchHex(connect, major, hex);
  }
  // Writes the cell directly, replacing what it held, with default attributes and no message sent.
  // The slot is not checked here.
  void PutInBag(int slot, uint16_t itemId, int count = 1) {
    stores.Bag[slot].SetItem(itemId, count, TItemAttributes{});
  }

  TFItem items;
  TPlayerStores stores;
  TThingManage thingManage;
  TEventManage events;
  std::vector<std::string> sounds;
  std::vector<std::string> stateNotices;
  std::vector<std::string> stateChat;
  TSe_TalkMsgFormPlus* speaker = nullptr;
  TSe_TalkMsgFormPlus* game = nullptr;
  TSe_TalkMsgFormPlus* service = nullptr;
  TCY_ThrowThingNumMenu* countBox = nullptr;

 private:
  // Declared after the objects they point to, so they are destroyed first and no global is left
  // pointing at a dead member. Those given a second value also set the global; the others only
  // save it for the constructor body to assign.
  ScopedGlobal<TFItem*> g0{FItem, &items};
  ScopedGlobal<TPlayerStores*> g2{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g3{ThingManage, &thingManage};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g7{Se_TalkMsgFormPlus};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g8{GameTalkMsgForm};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g9{ServiceTalkMsgForm};
  ScopedGlobal<TCY_ThrowThingNumMenu*> g11{CY_ThrowThingNumMenu};
  ScopedGlobal<TEventManage*> g12{EventManage, &events};
  ScopedGlobal<TFigureNeighbours> g13{FigureNeighbours};
  ScopedGlobal<TWorldPlayerNeighbours> g14{WorldPlayerNeighbours};
  ScopedGlobal<TPlayerStateNeighbours> g15{PlayerStateNeighbours};
  ScopedGlobal<TEventNeighbours> g16{EventNeighbours};
  ScopedGlobal<TThrowThingNeighbours> g17{ThrowThingNeighbours};
};

}  // namespace services_fixture
