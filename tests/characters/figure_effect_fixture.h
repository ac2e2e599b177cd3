#pragma once
// Figures in a scene over a picture cache and an 800 x 600 frame on a fake clock: the local
// player, scene figures and map NPCs, and a connection with the light, emotion and state
// messages installed.
#include <memory>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureEmotions.h"
#include "characters/FigureLights.h"
#include "characters/FigureNeighbours.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "graphics/sprite_fixture.h"
#include "net/DZ_Connect.h"

namespace testing_support {

class FigureEffectTest : public SpriteTest {
 protected:
  FigureEffectTest() : session_(SessionOpen, true) {
    FigureNeighbours = DefaultFigureNeighbours();
    player_ = std::make_unique<TPlayer>();
    g_Player = player_.get();
    player_->Id = 1000;
    player_->Kind = kKindPlayer;
    Stand(*player_, 400, 300);
    CreateHumManage();
    InstallFigureLightMessages(connect_);
    InstallFigureEffectMessages(connect_);
  }
  ~FigureEffectTest() override {
    for (auto& slot : g_Humans) slot.reset();
    for (auto& npc : g_MapNpcs) npc.reset();
    g_MapNpcs.Count = 0;
    FreeHumManage();
    g_Player = nullptr;
    FigureNeighbours = DefaultFigureNeighbours();
  }

  static void Stand(THuman& figure, int32_t x, int32_t y) {
    figure.ScreenX = x;
    figure.ScreenY = y;
    figure.PosX = x;
    figure.PosY = y;
  }
  TPlayers& SceneFigure(int slot, int32_t id) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = id;
    figure->Kind = kKindOtherPlayer;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
    g_HumManage->UpdateTop();
    return *g_Humans[static_cast<size_t>(slot)];
  }
  TMapNpc& SceneNpc(int index, int32_t id) {
    auto npc = std::make_unique<TMapNpc>(1500 + index);
    npc->Id = id;
    npc->Kind = kKindMapNpc;
    g_MapNpcs[static_cast<size_t>(index)] = std::move(npc);
    g_MapNpcs.Count = std::max(g_MapNpcs.Count, index);
    return *g_MapNpcs[static_cast<size_t>(index)];
  }
  TDispatch Receive(uint8_t major, const std::string& hex) {
    return connect_.RevMessage(major, HexBytes(hex));
  }
  // A strip of `frames` frames of 20 x 8 pixels, frame n (1..) in a bright colour of its
  // own, whose blue channel counts n.
  int Strip(const std::string& name, int frames, int width = 20, int height = 8) {
    return AddStrip(name, width, height, frames,
                    [](int i) { return 0xFFFF00u + 8u * static_cast<uint32_t>(i + 1); });
  }
  static uint16_t FrameColour(int frame) {
    return Pixel565(0xFFFF00u + 8u * static_cast<uint32_t>(frame));
  }

  TFConnect connect_;
  std::unique_ptr<TPlayer> player_;

 private:
  ScopedGlobal<bool> session_;
};

}  // namespace testing_support
