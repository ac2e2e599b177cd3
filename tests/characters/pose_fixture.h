#pragma once
// Figures with the pose and pet messages installed on a connection that records what it
// sends, a scene figure manager, and the NPC table's transformation and capture records.
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/PoseMessages.h"
#include "characters/PoseNeighbours.h"
#include "characters/WalkMessages.h"
#include "characters/figure_fixture.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"

namespace testing_support {

// Transformation NPCs of pose kinds 0, 1 and 2; a ridable pet; an NPC that may not be
// caught (byte 34).
inline constexpr uint16_t kPoseKind0Npc = 15000;
inline constexpr uint16_t kPoseKind1Npc = 15001;
inline constexpr uint16_t kPoseKind2Npc = 15002;
inline constexpr uint16_t kRidePet = 12010;
inline constexpr uint16_t kUncatchable = 13000;

// A 32-bit value as the hex of its four little-endian bytes.
inline std::string HexOf(int32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  const auto bits = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) {
    const uint32_t byte = (bits >> (8 * k)) & 0xFF;
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

inline TNpcRecord PoseKindRecord(uint16_t id, uint8_t poseKind) {
  TNpcRecord npc = NpcRecord(id, 0, 0);
  npc.DirectionScheme = poseKind;
  return npc;
}

class PoseActionTest : public FigureTest {
 protected:
  PoseActionTest() : connectGlobal_(FConnect, &connect_), session_(SessionOpen, true) {
    TNpcRecord uncatchable = NpcRecord(kUncatchable, 0, 0);
    uncatchable.Byte34 = 1;
    npcs_.Load(datwriters::MakeNpcDat(
        {NpcRecord(kVoicedPet, 0, 5), NpcRecord(kVoiceSetPet, 0, 201), NpcRecord(kGroupPet, 0, 7),
         NpcRecord(kRidePet, 9, 0), PoseKindRecord(kPoseKind0Npc, 0),
         PoseKindRecord(kPoseKind1Npc, 1), PoseKindRecord(kPoseKind2Npc, 2), uncatchable}));
    InstallPoseMessages(connect_);
    InstallWalkMessages(connect_);
    connect_.SetSendSink([this](std::string m) { sent.push_back(std::move(m)); });
    CreateHumManage();
    player_->Id = 1001;
  }
  ~PoseActionTest() override {
    for (auto& slot : g_Humans) slot.reset();
    FreeHumManage();
  }

  // A scene figure in `slot` with `id`.
  TPlayers& SceneFigure(int slot, int32_t id) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = id;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
    g_HumManage->UpdateTop();
    return *g_Humans[static_cast<size_t>(slot)];
  }
  // Map NPC `index` (the scene then has at least that many).
  TMapNpc& SceneNpc(int index, int32_t id) {
    auto npc = std::make_unique<TMapNpc>(1500 + index);
    npc->Id = id;
    g_MapNpcs[static_cast<size_t>(index)] = std::move(npc);
    g_MapNpcs.Count = std::max(g_MapNpcs.Count, index);
    return *g_MapNpcs[static_cast<size_t>(index)];
  }
  TDispatch Receive(uint8_t major, const std::string& hex) {
    return connect_.RevMessage(major, HexBytes(hex));
  }

  TFConnect connect_;
  std::vector<std::string> sent;

 private:
  ScopedGlobal<TFConnect*> connectGlobal_;
  ScopedGlobal<bool> session_;
  ScopedGlobal<TPoseNeighbours> poseNeighbours_{PoseNeighbours, TPoseNeighbours{}};
  ScopedGlobal<TPetNeighbours> petNeighbours_{PetNeighbours, TPetNeighbours{}};
};

}  // namespace testing_support
