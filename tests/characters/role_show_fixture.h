#pragma once
// Sprite sets in a program folder of their own on a fake clock: sets written by the sprite
// writer, the catalogue, a small NPC table, the local player (in a scene that draws figures
// at their full size), the scene figure manager, the mouse, a frame to draw into, and the
// figures' neighbours recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "characters/FigureNeighbours.h"
#include "common/data_table_fixture.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "graphics/draw_target.h"
#include "platform/clock.h"
#include "shell/DZ_FormServices.h"
#include "spritewriters/sprite_writers.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"

namespace testing_support {

// A frame of w x h pixels all of palette index `index`, on a canvas twice as wide and
// 32 pixels taller than the frame, the frame standing on the foot point.
inline spritewriters::SpriteFrame SolidFrame(uint32_t w, uint32_t h, uint8_t index) {
  spritewriters::SpriteFrame frame;
  frame.CanvasWidth = static_cast<uint16_t>(2 * w);
  frame.CanvasHeight = static_cast<uint16_t>(h + 32);
  frame.OffsetX = static_cast<uint16_t>(w / 2);
  frame.OffsetY = 0;
  frame.Width = w;
  frame.Height = h;
  frame.Pixels.assign(size_t{w} * h, index);
  return frame;
}

// A picture whose frame codes have the frames given.
inline spritewriters::SpritePicture Picture(
    const std::vector<std::vector<spritewriters::SpriteFrame>>& codes) {
  spritewriters::SpritePicture picture;
  picture.Name = "test";
  picture.Palette = spritewriters::SamplePalette();
  for (size_t code = 0; code < codes.size(); ++code) picture.Codes[code] = codes[code];
  return picture;
}

// A picture with `count` solid frames of code `code`.
inline spritewriters::SpritePicture OneCodePicture(int code, int count, uint32_t w = 8,
                                                   uint32_t h = 8, uint8_t index = 40) {
  std::vector<std::vector<spritewriters::SpriteFrame>> codes(static_cast<size_t>(code) + 1);
  codes[static_cast<size_t>(code)].assign(static_cast<size_t>(count), SolidFrame(w, h, index));
  return Picture(codes);
}

inline TNpcRecord LookNpc(uint16_t id, uint16_t picture, uint8_t tall, uint8_t head,
                          uint8_t shadow = 0, uint8_t bodyKind = 0, uint8_t scheme = 0) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = "N" + std::to_string(id);
  npc.Kind = 3;
  npc.PictureNumber = picture;
  npc.TallFlag = tall;
  npc.HeadKind = head;
  npc.ShadowKind = shadow;
  npc.BodyKind = bodyKind;
  npc.DirectionScheme = scheme;
  return npc;
}

class RoleShowTest : public DataTableTest {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  RoleShowTest() : scoped_(clock), frame_(size_t{800} * 600, 0) {
    FigureNeighbours = DefaultFigureNeighbours();
    NoticeNeighbours.System = [this](const std::string&, uint32_t) { ++warnings; };
    FigureNeighbours.SetFightTarget = [this](int32_t number) { targets.push_back(number); };
    player_ = std::make_unique<TPlayer>();
    player_->AreaKind = 1;
    g_Player = player_.get();
    mouse_.MouseX = -1000;
    mouse_.MouseY = -1000;
    fMouse = &mouse_;
    CreateHumManage();
    ExpansionLevel = 0;
  }
  ~RoleShowTest() override {
    FreeRoleShows();
    FreeHumManage();
    fMouse = nullptr;
    g_Player = nullptr;
    FNpc = nullptr;
    ExpansionLevel = 0;
    FigureNeighbours = DefaultFigureNeighbours();
  }

  void WriteSet(const std::string& name, const std::vector<spritewriters::SpritePicture>& rows) {
    folder_.Write("jma/" + name + ".jma", spritewriters::MakeJma(rows));
    folder_.Write("jma/" + name + ".jxa", spritewriters::MakeJxa(rows));
  }
  void LoadNpcs(const std::vector<TNpcRecord>& records) {
    npcs_.Load(datwriters::MakeNpcDat(records));
    FNpc = &npcs_;
  }
  void PointAt(int32_t x, int32_t y) {
    mouse_.MouseX = x;
    mouse_.MouseY = y;
  }

  TDrawTarget Frame() { return PackedTarget(frame_.data(), 800, 600); }
  uint16_t Pixel(int x, int y) const { return frame_[size_t(y) * 800 + size_t(x)]; }
  void ClearFrame() { std::memset(frame_.data(), 0, frame_.size() * sizeof(uint16_t)); }
  int DrawnPixels() const {
    return static_cast<int>(
        std::count_if(frame_.begin(), frame_.end(), [](uint16_t p) { return p != 0; }));
  }

  platform::FakeClock clock;
  int warnings = 0;
  std::vector<int32_t> targets;

 private:
  platform::ScopedClock scoped_;

 protected:
  std::vector<uint16_t> frame_;
  TfMouse mouse_;
  TFNpc npcs_;
  std::unique_ptr<TPlayer> player_;
};

}  // namespace testing_support
