/*
 * Sets up a whole client around a fight in one gtest fixture, with the program's globals pointed
 * at objects the fixture owns. A test writes a message, hands it to Receive, and the transport
 * passes it on to the handlers, which change the fight field, the fight manager and the player.
 * What the fight sends out or asks of its neighbours lands in the lists sent, lines and steps, in
 * the order it happened. Member order matters: the objects come before the scoped globals that
 * point at them, so the globals are put back before the objects go.
 */
#pragma once
// A fight on a fake clock: small NPC and item tables, the local player, the scene figure
// manager, the controller, the connection and the transport (so that messages go through
// the dispatch step with its hold), the fight manager, and the fight's neighbours recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "peer/FightMessageWriters.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Transport.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"

namespace testing_support {

// The constructor gives this id to the local player, so a fighter sent with it is the player
// himself.
inline constexpr int32_t kOwnId = 600001;
inline constexpr int32_t kOtherId = 600002;
// NPCs: the wolf 12001, the drawn form 21001 of 37006, the pet 13001 and its look NPC
// 13002 (look numbers 111111111, 222222222, ...), the look NPC 13003 of body column 2.
inline constexpr uint16_t kWolf = 12001;
inline constexpr uint16_t kPetNpc = 13001;
inline constexpr uint16_t kLookNpc = 13002;
inline constexpr uint16_t kColumnNpc = 13003;
// Items: the training item 20001 (kind 28), a weapon 20002 of equipment slot 3.
inline constexpr uint16_t kTrainingItem = 20001;
inline constexpr uint16_t kWeapon = 20002;

// One shown text. Where tells the place and, for a speaker or the chat, its number, as in "speaker
// 12001" or "chat 0". Ms stays 0 for chat lines, which come without a duration. The defaulted
// comparison lets a test check a whole line at once.
struct TFightLine {
  std::string Where;
  std::string Text;
  int32_t Ms = 0;
  bool operator==(const TFightLine&) const = default;
};

// For the local player the state becomes his InFight once the fight starts: the tests send 1 for
// an event fight, 3 for another fight and 4 for watching.
inline peer::TFighterSpec Fighter(uint8_t kind, int32_t id, uint8_t row, uint8_t column,
                                  uint8_t state = 0) {
  peer::TFighterSpec f;
  f.Kind = kind;
  f.Id = id;
  f.Row = row;
  f.Column = column;
  f.State = state;
  return f;
}

class FightTest : public ::testing::Test {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  // Members are built in the order they are declared, whatever the order of this list; transport
  // relies on that, since ctrl, connect and memo must exist before it.
  FightTest()
      : scoped_(clock),
        transport(ctrl, connect, memo),
        fctrl_(FCtrl, &ctrl),
        fconnect_(FConnect, &connect),
        session_(SessionOpen, true),
        neighbours_(FightNeighbours, TFightNeighbours{}),
        manage_(g_FightManage, &manage),
        player_(g_Player, &player),
        npcs_(FNpc, &npcs),
        items_(FItem, &items) {
    memo.SetEcho(false);
    // Outgoing messages are kept here in order. Tests clear the list before the step they want to
    // check.
    connect.SetSendSink([this](std::string m) { sent.push_back(std::move(m)); });
    connect.SetContext(TMessageContext().SetCtrl(&ctrl).SetTransport(&transport).SetMemo(&memo));
    InstallMessageFamilies(connect);
    TNpcRecord wolf = NpcRecord(kWolf);
    TNpcRecord drawn = NpcRecord(21001);
    TNpcRecord pet = NpcRecord(kPetNpc);
    TNpcRecord look = NpcRecord(kLookNpc);
    look.LookNumbers = {111111111, 222222222, 333333333, 444444444};
    look.Key = 77;
    TNpcRecord column = NpcRecord(kColumnNpc);
    column.BodyKind = 2;
    TNpcRecord wide = NpcRecord(13004);
    wide.BodyKind = 9;
    // The braces copy the records, so a field changed after this line would not reach the table.
    npcs.Load(datwriters::MakeNpcDat({wolf, drawn, pet, look, column, wide}));
    TItemRecord training;
    training.Id = kTrainingItem;
    training.Name = "T";
    training.Kind = 28;
    // Slot 6 is the one where the tests put this item on the player to get a training pet
    // recalled.
    training.EquipSlot = 6;
    TItemRecord weapon;
    weapon.Id = kWeapon;
    weapon.Name = "W";
    weapon.EquipSlot = 3;
    weapon.Looks[3] = {501001001, 502002002, 503003003, 504004004};
    items.Load(datwriters::MakeItemDat({training, weapon}));
    player.Id = kOwnId;
    player.Name = "Me";
    player.HP = 50;
    CreateHumManage();
    // The shown texts share one list, so a test can check their order across places and find the
    // latest with lines.back().
    NoticeNeighbours.System = [this](const std::string& text, int32_t ms) {
      lines.push_back({"system", text, ms});
    };
    NoticeNeighbours.Mid = [this](const std::string& text, int32_t ms) {
      lines.push_back({"mid", text, ms});
    };
    FightNeighbours.ShowSpeakerLine = [this](uint16_t npc, const std::string& text, int32_t ms) {
      lines.push_back({"speaker " + std::to_string(npc), text, ms});
    };
    FightNeighbours.AddTalkMsg = [this](const std::string& text, uint8_t kind) {
      lines.push_back({"chat " + std::to_string(kind), text, 0});
    };
    // Calls that show no text go to steps as short words with their numbers, such as "buttons 1".
    // A test that needs another neighbour sets it itself, as with DropEventFight.
    FightNeighbours.SetFightMode = [this](uint8_t mode) {
      steps.push_back("fight mode " + std::to_string(mode));
    };
    FightNeighbours.SetFightButtons = [this](uint8_t in) {
      steps.push_back("buttons " + std::to_string(in));
    };
    FightNeighbours.ShowEmotion = [this](int32_t id, int32_t number) {
      steps.push_back("emotion " + std::to_string(id) + " " + std::to_string(number));
    };
    FightNeighbours.HideFightSideWindows = [this] { steps.push_back("side windows"); };
  }
  // Runs while the members and the scoped globals still stand. The field must go first, because
  // freeing it still reads the player and calls the neighbours; the figure manager goes last.
  // Members of a derived fixture are already gone by now.
  ~FightTest() override {
    g_FightField.reset();
    for (auto& figure : g_Humans) figure.reset();
    for (auto& npc : g_MapNpcs) npc.reset();
    g_MapNpcs.Count = 0;
    FreeHumManage();
  }

  static TNpcRecord NpcRecord(uint16_t id) {
    TNpcRecord npc;
    npc.Id = id;
    npc.Name = "N" + std::to_string(id);
    return npc;
  }

  // Hands a whole message (major first) to the dispatch step, as one received frame.
  void Receive(const std::string& message) {
    // Queuing and dispatching are separate steps. While ctrl.HoldDispatch is set the message stays
    // in RevQueue, and the test must call CY_DelRevQueue again once the hold has ended.
    transport.CY_AddRevQueue(message);
    transport.CY_DelRevQueue();
  }
  // A scene player with an id.
  TPlayers& ScenePlayer(int32_t id) {
    // The id is written into the slot picked for it, so the figure stands there without a message
    // from the server. The reference must not be used after the teardown.
    TPlayers& figure = g_HumManage->FigureInSlot(g_HumManage->SlotForId(id));
    figure.Id = id;
    figure.Kind = kKindOtherPlayer;
    return figure;
  }
  // Gives null when no fight is open, so a test checks the result before using it.
  TFightHum* At(int row, int column) const {
    return g_FightField ? g_FightField->FighterAt(row, column) : nullptr;
  }
  int Placed() const {
    // Counts by walking the slots from 1, since 0 means no slot, and does not use PlacedCount, so
    // that tests can hold the two against each other. Without a field the loop never starts and
    // the count is 0.
    int count = 0;
    for (int slot = 1; g_FightField && slot <= kFightSlots; ++slot)
      if (g_FightField->Fighter(slot)->Present != 0) ++count;
    return count;
  }
  bool MemoHas(const std::string& line) const {
    // A part of a line is enough for a match.
    for (const std::string& l : memo.Lines())
      if (l.find(line) != std::string::npos) return true;
    return false;
  }

  TempFolder folder{true};
  // Declared before scoped_, so the fake clock outlives the scope that installs it.
  platform::FakeClock clock;

 private:
  platform::ScopedClock scoped_;

 protected:
  TFCtrl ctrl;
  TFConnect connect;
  TDebugMemo memo;
  TTransport transport;
  TFightManage manage;
  TPlayer player;
  TFNpc npcs;
  TFItem items;
  std::vector<std::string> sent;
  std::vector<TFightLine> lines;
  std::vector<std::string> steps;

 private:
  ScopedGlobal<TFCtrl*> fctrl_;
  ScopedGlobal<TFConnect*> fconnect_;
  ScopedGlobal<bool> session_;
  ScopedGlobal<TFightNeighbours> neighbours_;
  ScopedGlobal<TFightManage*> manage_;
  ScopedGlobal<TPlayer*> player_;
  ScopedGlobal<TFNpc*> npcs_;
  ScopedGlobal<TFItem*> items_;
};

}  // namespace testing_support
