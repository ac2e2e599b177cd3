#pragma once
// The player and a scene figure with pets, the pet, inn and item-notice messages and the pet
// window requests installed on a connection that records what it sends, an inn manager, and
// the pets' neighbours recorded: notices, chat lines and the bed window's refreshes.
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/FNpcManage.h"
#include "characters/INNManage.h"
#include "characters/PetEquipMessages.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "characters/PoseNeighbours.h"
#include "characters/figure_fixture.h"
#include "characters/pose_fixture.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "ui/Notices.h"

namespace testing_support {

// A pet (element 2), a partner that grows (grow key 3), a mercenary, and a look NPC.
inline constexpr uint16_t kInnPet = 2000;
inline constexpr uint16_t kGrowingPet = 2001;
inline constexpr uint16_t kMercenaryPet = 2002;
inline constexpr uint16_t kLookNpc = 2003;
inline constexpr uint16_t kOtherPet = 2004;
inline constexpr uint16_t kUnknownPet = 2999;
inline constexpr int32_t kPetPlayerId = 500;
inline constexpr int32_t kOwnerId = 0x01020304;  // a scene figure in slot 3
inline constexpr int kOwnerSlot = 3;

class PetTest : public FigureTest {
 protected:
  PetTest() {
    TNpcRecord pet = NpcRecord(kInnPet, 4, 0);
    pet.Element = 2;
    TNpcRecord growing = NpcRecord(kGrowingPet, 4, 0);
    growing.GrowKey = 3;
    TNpcRecord mercenary = NpcRecord(kMercenaryPet, 4, 0);
    mercenary.Mercenary = 1;
    TNpcRecord look = NpcRecord(kLookNpc, 4, 0);
    look.LookNumbers = {111222333, 444555666, 777888999, 123456789};
    npcs_.Load(datwriters::MakeNpcDat({pet, growing, mercenary, look, NpcRecord(kOtherPet, 4, 0)}));
    InstallFollowerPetMessages(connect_);
    InstallPetInnMessages(connect_);
    InstallPetItemNotices(connect_);
    InstallPetWindowRequests(connect_);
    InstallPetEquipMessages(connect_);
    connect_.SetSendSink([this](std::string m) { sent.push_back(std::move(m)); });
    NoticeNeighbours.Mid = [this](const std::string& text, uint32_t ms) {
      midNotices.push_back({text, ms});
    };
    PetMessageNeighbours.AddChatLine = [this](const std::string& text) {
      chatLines.push_back(text);
    };
    PetMessageNeighbours.RefreshBedWindow = [this] { ++bedRefreshes; };
    CreateHumManage();
    player_->Id = kPetPlayerId;
    auto figure = std::make_unique<TPlayers>(kOwnerSlot);
    figure->Id = kOwnerId;
    g_Humans[kOwnerSlot] = std::move(figure);
    g_HumManage->UpdateTop();
  }
  ~PetTest() override {
    for (auto& slot : g_Humans) slot.reset();
    FreeHumManage();
  }

  TPlayers& Owner() { return *g_Humans[kOwnerSlot]; }
  TDispatch Receive(uint8_t major, const std::string& hex) {
    return connect_.RevMessage(major, HexBytes(hex));
  }
  // A pet of the player's list in `slot`, a pet (flag 1) with a name.
  TFollowNpc& ListPet(int slot, uint16_t npcId, const std::string& name = "Pet") {
    TFollowNpc& pet = *player_->Pet(slot);
    if (pet.Present == 0 || pet.Id != npcId) EXPECT_TRUE(player_->AddPet(slot, npcId));
    pet.PetFlag = 1;
    pet.Name = name;
    pet.CageState = 1;
    return pet;
  }
  TInnRecord& Place(int place, uint16_t npcId, const std::string& name = "Inn") {
    TInnRecord& record = player_->InnRecords[static_cast<size_t>(place)];
    record.NpcId = npcId;
    record.SetName(name);
    record.PetFlag = 1;
    return record;
  }

  TFConnect connect_;
  std::vector<std::string> sent;
  // The system notices: the pets' come the figures' way.
  std::vector<TRecordedNotice>& petNotices = notices;
  std::vector<TRecordedNotice> midNotices;
  std::vector<std::string> chatLines;
  int bedRefreshes = 0;
  TCalculator calculator_;
  TINNManage inn_;

 private:
  ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect_};
  ScopedGlobal<bool> session_{SessionOpen, true};
  ScopedGlobal<TCalculator*> calculatorGlobal_{g_Calculator, &calculator_};
  ScopedGlobal<TINNManage*> innGlobal_{INNManage, &inn_};
  ScopedGlobal<TPetMessageNeighbours> petMessages_{PetMessageNeighbours, TPetMessageNeighbours{}};
  ScopedGlobal<TPetNeighbours> petNeighbours_{PetNeighbours, TPetNeighbours{}};
};

}  // namespace testing_support
