/*
 * Sets up a player, two pets, an equipment manager and a connection in memory, so that tests can
 * call equipment code and read back the requests it sends. The constructor loads the tables,
 * installs the message handlers and points the neighbour callbacks at plain members. A test steers
 * the code by changing such members as page_ or petState_, because the callbacks read them when
 * they are called. Results come back through sent_, questions_ and yes_, while Rev plays the
 * server's side by handing a message to the same connection. Derived fixtures add their own
 * records and handlers after this constructor has run.
 */
#pragma once
// The bag fixture with equipment: an item table of worn pieces, an NPC table of pets, the
// player with two pets out, the equipment manager with its requests and handlers on a
// connection whose sent requests are kept, and the equipment's entries recorded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bag_fixture.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/WornEquip.h"
#include "datwriters/dat_writers.h"
#include "items/DZ_EquipManage.h"
#include "items/EquipNeighbours.h"
#include "items/ItemMessages.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "world/AC_Npc.h"

namespace equip_fixture {

// Unscoped with a uint16_t base, so the values pass as item ids and take arithmetic: kRestricted +
// code covers 1300 to 1313, a range other ids must stay out of. bag_fixture has a kSword as well,
// so a test picks one of the two with a using declaration.
enum : uint16_t {
  kHat = 1001,     // slot 1
  kVest = 1002,    // slot 2
  kSword = 1003,   // slot 3, level 10, gives skill 77
  kBoots = 1005,   // slot 5
  kPetOwn = 1200,  // slot 5, bound to pet kPetA, level 99
  kKind149 = 1201,
  kNoPets = 1202,    // flag 0x40
  kNoDrop = 1203,    // flag 0x80
  kNotWorn = 1204,   // slot 0
  kSlotNine = 1205,  // slot 9
  kGatherTool = 1206,
  kRestricted = 1300,  // + restriction code 0..13, slot 5
  kReserved = 23222,   // the pet-reserved piece
  kSpecialWeapon = 20044,
  kSaddle = 25208,
};
inline constexpr uint16_t kPetA = 501;  // page 1, slot 1, NPC byte 87 = 0
inline constexpr uint16_t kPetB = 502;  // page 2, slot 2, NPC byte 87 = 1, wind
inline constexpr uint16_t kMercenaryPet = 503;
inline constexpr uint16_t kReservedPet = 14243;
inline constexpr uint16_t kSpecialPet = 14230;
inline constexpr uint16_t kSwordSkill = 77;

// A piece of one bag cell, named after its id, as in "P1001". What makes a piece special is set
// afterwards by EquipRecords.
inline TItemRecord Piece(uint16_t id, uint8_t slot) {
  TItemRecord r;
  r.Id = id;
  r.Name = "P" + std::to_string(id);
  r.Category = 1;
  r.EquipSlot = slot;
  r.Width = 1;
  r.Height = 1;
  return r;
}

// The lines below the list address records by position: r[2] is kSword, r[13] is kSaddle. A piece
// inserted in the middle would move the special fields onto the wrong records, so new ones belong
// after kSaddle.
inline std::vector<TItemRecord> EquipRecords() {
  std::vector<TItemRecord> r = {
      Piece(kHat, 1),           Piece(kVest, 2),     Piece(kSword, 3),      Piece(kBoots, 5),
      Piece(kPetOwn, 5),        Piece(kKind149, 5),  Piece(kNoPets, 4),     Piece(kNoDrop, 4),
      Piece(kNotWorn, 0),       Piece(kSlotNine, 9), Piece(kGatherTool, 6), Piece(kReserved, 5),
      Piece(kSpecialWeapon, 3), Piece(kSaddle, 6)};
  r[2].Level = 10;
  r[2].SkillId = kSwordSkill;
  r[4].Owner = kPetA;
  r[4].Level = 99;
  r[5].Kind = 149;
  r[5].Owner = 600;
  r[6].Flags = 0x40;
  r[7].Flags = 0x80;
  r[10].Kind = 117;
  r[11].Owner = 12219;  // not the pet's own id: the reserved table lets it on
  r[13].UseTarget = 1;
  // Fourteen more pieces that differ in id and UseTarget alone: code 0 gives 1300, code 13 gives
  // 1313.
  for (uint8_t code = 0; code <= 13; ++code) {
    TItemRecord item = Piece(static_cast<uint16_t>(kRestricted + code), 5);
    item.UseTarget = code;
    r.push_back(item);
  }
  return r;
}

inline TNpcRecord Npc(uint16_t id, uint8_t headKind, uint8_t element, uint16_t mercenary) {
  TNpcRecord n;
  n.Id = id;
  n.Name = "N" + std::to_string(id);
  n.HeadKind = headKind;
  n.Element = element;
  n.Mercenary = mercenary;
  return n;
}

class EquipTest : public bag_fixture::BagTest {
 protected:
  EquipTest() {
    table_.Load(datwriters::MakeItemDat(EquipRecords()));
    npcs_.Load(datwriters::MakeNpcDat({Npc(kPetA, 0, 1, 0), Npc(kPetB, 1, 4, 0),
                                       Npc(kMercenaryPet, 0, 1, 9), Npc(kReservedPet, 0, 1, 0),
                                       Npc(kSpecialPet, 0, 1, 0)}));
    memo_.SetEcho(false);
    connect_.SetContext(TMessageContext().SetCtrl(&ctrl_).SetMemo(&memo_));
    connect_.SetSendSink([this](std::string m) { sent_.push_back(std::move(m)); });
    InstallItemMessages(connect_);
    InstallEquipMessages(connect_);
    InstallEquipment();
    // Qualified because this class has a manage_ of its own, a TEquipManage, that hides the bag
    // fixture's.
    JoinWornPlaces(BagTest::manage_);
    // Nothing is answered here. The text is kept and the yes action parked in yes_, so a test says
    // yes by calling it and no by leaving it alone. A second question replaces the first one's
    // action.
    ItemNeighbours.AskYesNo = [this](const std::string& text, std::function<void()> yes) {
      questions_.push_back(text);
      yes_ = std::move(yes);
    };
    EquipNeighbours.BrowsedPage = [this] { return page_; };
    EquipNeighbours.ControlledPage = [this] { return controlled_; };
    EquipNeighbours.ShownPetState = [this] { return petState_; };
    // Succeeds once: the first call sets fighterHasCommand_ and counts, later ones return false
    // until a test clears the flag. With actingFighter_ false it fails from the start.
    EquipNeighbours.TakeFighterCommand = [this] {
      if (!actingFighter_ || fighterHasCommand_) return false;
      fighterHasCommand_ = true;
      ++commandSlotsMoved_;
      return true;
    };
    player_.Kind = kKindPlayer;
    player_.Id = 7000;
    player_.Name = "Hero";
    player_.BodyType = 1;
    player_.Level = 30;
    player_.Element = 1;
    Pet(1, kPetA, 1);
    Pet(2, kPetB, 2);
  }

  // Puts a new pet into the slot and destroys the one that was there, so references from an
  // earlier call for the same slot dangle. Element follows the NPC table above: 4 for kPetB, 1 for
  // the others.
  TFollowNpc& Pet(int slot, uint16_t id, uint8_t key) {
    auto& holder = player_.Pets[static_cast<size_t>(slot)];
    holder = std::make_unique<TFollowNpc>(3500 + slot, 0);
    holder->Id = id;
    holder->Name = "Pet" + std::to_string(slot);
    holder->Kind = kKindPet;
    holder->Present = 1;
    holder->PetKey = key;
    holder->Level = 20;
    holder->Element = id == kPetB ? 4 : 1;
    return *holder;
  }
  // Main command 23 is the 0x17 that starts the requests in sent_. Rev(82, Bytes({4, 0xF1})) hands
  // over the body 52 04 F1.
  TDispatch Rev(uint8_t sub, const std::string& fields) {
    return connect_.RevMessage(23, std::string(1, static_cast<char>(sub)) + fields);
  }
  // Appends byte by byte, so zeros inside a message are kept, which a string literal would cut at.
  // Values above 255 lose their high bits.
  static std::string Bytes(std::initializer_list<uint32_t> bytes) {
    std::string out;
    for (uint32_t b : bytes) out += static_cast<char>(b);
    return out;
  }
  // A worn piece on a figure as the equipment list puts it.
  static void Wear(THuman& figure, uint16_t itemId, uint8_t condition = 0) {
    TEquipFields f;
    f.Condition = condition;
    figure.SetEquipSlot(itemId, f, nullptr);
  }

  // These objects stand before the ScopedGlobal members that take their addresses. Members are
  // built in this order and destroyed in reverse, so the objects outlive the guards.
  TFNpc npcs_;
  TFCtrl ctrl_;
  TDebugMemo memo_;
  TFConnect connect_;
  TPlayer player_;
  TEquipManage manage_;
  testing_support::ScopedGlobal<TFNpc*> npcGlobal_{FNpc, &npcs_};
  testing_support::ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  testing_support::ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect_};
  testing_support::ScopedGlobal<bool> session_{SessionOpen, true};
  testing_support::ScopedGlobal<TEquipManage*> manageGlobal_{EquipManage, &manage_};
  // Built before the constructor's body runs, so this guard is in place when the body fills in
  // callbacks that capture this fixture.
  testing_support::ScopedGlobal<TEquipNeighbours> equipNeighbours_{EquipNeighbours};
  testing_support::ScopedGlobal<TWornEquipNeighbours> wornNeighbours_{WornEquipNeighbours};
  testing_support::ScopedGlobal<TFigureNeighbours> figureNeighbours_{FigureNeighbours};
  std::vector<std::string> sent_;
  // The system notices: the figures' come the bag's way.
  std::vector<bag_fixture::TNotice>& figureNotices_ = notices_;
  std::vector<std::string> questions_;
  std::function<void()> yes_;
  uint8_t page_ = 0;
  uint8_t controlled_ = 0;
  uint8_t petState_ = 1;
  bool actingFighter_ = true;
  bool fighterHasCommand_ = false;
  int commandSlotsMoved_ = 0;
};

}  // namespace equip_fixture
