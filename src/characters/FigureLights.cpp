/*
 * Keeps and draws the animated lights of a figure. Server lists are decoded into pairs of id and
 * level, FigureOfId finds the figure, and its setter stores the level with the cache index of the
 * matching strip. The hand light needs no message: its picture is worked out from the hand slot at
 * every draw. All the lights go through StepLightFrame, which picks the frame to show and moves a
 * counter kept in the figure, so a light advances only while it is being drawn.
 */
#include "characters/FigureLights.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "support/elapsed_time.h"
#include "support/guarded.h"

namespace {

constexpr uint8_t kFigureLightsPresence = 5;
constexpr uint8_t kVipLights = 29;
constexpr uint8_t kEquipLights = 30;
constexpr uint32_t kLightStepMs = 200;
constexpr int kLightAlphaLevel = 10;
constexpr int kFigureLightsMrgBmp = 0;
// Four bytes of id and one of level; TLightList::Read must consume exactly this much per record
// for its bound to hold.
constexpr size_t kLightRecord = 5;
constexpr uint16_t kLampPet = 31210;
constexpr uint16_t kLowHandItem = 23343;
constexpr int32_t kLowHandDrop = 35;

struct THandLight {
  uint16_t Item;
  const char* Picture;
};
// The size must match the rows: spare entries would be item 0 with a null picture, and a lookup of
// item 0 would then build a string from null. The search is linear, so the order of rows does not
// matter.
constexpr std::array<THandLight, 39> kHandLights{{
    {23236, "S10299"}, {23238, "S10293"}, {23240, "S10300"}, {23244, "S10294"}, {23245, "S10295"},
    {23247, "S10296"}, {23248, "S10297"}, {23251, "S10307"}, {23252, "S10309"}, {23253, "S10311"},
    {23254, "S10320"}, {23255, "S10326"}, {23256, "S10301"}, {23257, "S10302"}, {23258, "S10298"},
    {23260, "S20010"}, {23263, "S10305"}, {23267, "S10303"}, {23268, "S10304"}, {23313, "S10310"},
    {23315, "S10312"}, {23316, "S10313"}, {23317, "S10314"}, {23318, "S10315"}, {23319, "S10316"},
    {23320, "S10317"}, {23321, "S10318"}, {23322, "S10319"}, {23336, "S10322"}, {23337, "S10323"},
    {23343, "S10325"}, {23358, "S10327"}, {23361, "S10328"}, {23372, "S20003"}, {23373, "S20004"},
    {23385, "S20002"}, {23390, "S20011"}, {23400, "S20018"}, {23401, "S20019"},
}};

// The light series of an element: VIP base and equipment base.
std::pair<int32_t, int32_t> LightBases(uint8_t element) {
  switch (element) {
    case 1:
      return {10551, 10455};
    case 2:
      return {10561, 10465};
    case 3:
      return {10571, 10475};
    default:
      return {10581, 10485};
  }
}

// The strip's cache index: from the cache, else loaded from the archives; -1 when found
// nowhere.
int32_t ResolveLightPic(const std::string& name) {
  if (!CachePicDB) return -1;
  int32_t index = CachePicDB->GetPicIndex(name);
  if (index < 0) {
    // The load's outcome is read from the second lookup, which is still negative when the archives
    // lack the picture.
    CachePicDB->LoadFromMrg(name, kFigureLightsMrgBmp, false, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

// One frame of a strip: the counter kept within 1..frames, the source rectangle of its
// frame, the counter stepped every 200 ms. False when there is nothing to draw.
struct TLightFrame {
  TRect Source;
  int32_t Width = 0;
  int32_t FrameHeight = 0;
};
// The strip is cut into equal frames by whole division: 1600 rows in 16 frames give 100 each, and
// counter 3 shows rows 200 to 300. A strip with fewer rows than frames gives height 0 and is
// refused. `frames` must not be 0.
bool StepLightFrame(int32_t pic, int frames, uint8_t& counter, double& stamp, TLightFrame& out) {
  if (pic < 0 || !CachePicDB) return false;
  out.Width = CachePicDB->GetPicWidth(pic);
  out.FrameHeight = CachePicDB->GetPicHeight(pic) / frames;
  if (out.Width <= 0 || out.FrameHeight <= 0) return false;
  counter = KeepLightFrame(counter, frames);
  const int32_t top = (counter - 1) * out.FrameHeight;
  out.Source = {0, top, out.Width, top + out.FrameHeight};
  // Stepped after the rectangle is set, so the new frame shows at the next draw. The stamp
  // restarts from now, so a long pause moves the strip by one frame and is not caught up.
  if (IsMsElapsed(kLightStepMs, stamp)) {
    counter = KeepLightFrame(static_cast<uint8_t>(counter + 1), frames);
    stamp = platform::GetClock().Now();
  }
  return true;
}

bool InCutScene() {
  return FCtrl && (FCtrl->MovieMode == 1 || FCtrl->MovieMode == 3 || FCtrl->MovieMode == 4);
}

struct TLightEntry {
  int32_t Id = 0;
  uint8_t Level = 0;
};

// A count, then records of figure id and level. Only the records the message holds are
// read: a count larger than what follows stops at the last whole record.
template <bool kWideCount>
struct TLightList {
  std::vector<TLightEntry> Entries;
  void Read(TMessageView& m) {
    // Widened to 64 bits for both count sizes; a negative wide count simply reads no records.
    const int64_t count = kWideCount ? int64_t{m.ReadLong()} : int64_t{m.ReadByte()};
    // The bound takes the cursor as the 1-based place of the next byte: at cursor 6 a record fills
    // bytes 6 to 10, so a size of 10 admits it and 9 ends the loop.
    for (int64_t i = 0; i < count && m.cursor() + kLightRecord - 1 <= m.size(); ++i) {
      TLightEntry entry;
      entry.Id = m.ReadLong();
      entry.Level = m.ReadByte();
      Entries.push_back(entry);
    }
  }
};

}  // namespace

// Level 1 is the first picture of the series: element 2 at level 3 gives 3 - 1 + 10561 = 10563.
// Level 0 means no light and must be turned away by the caller, as SetVIPLight does.
int32_t VipLightNumber(uint8_t element, uint8_t level) {
  return level - 1 + LightBases(element).first;
}

int32_t EquipLightNumber(uint8_t element, uint8_t level) {
  return level - 1 + LightBases(element).second;
}

std::string HandLightPicture(uint16_t itemId) {
  const auto* found = std::find_if(kHandLights.begin(), kHandLights.end(),
                                   [itemId](const THandLight& h) { return h.Item == itemId; });
  return found != kHandLights.end() ? found->Picture : std::string();
}

THuman* FigureOfId(int32_t id) {
  // The player is tried first, so his own lights are found even when there is no figure manager.
  if (g_Player && g_Player->Id == id) return g_Player;
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

// Serves both as repair and as wrap: with 16 frames, 0 and 17 both become 1.
uint8_t KeepLightFrame(uint8_t counter, int frames) {
  return counter < 1 || counter > frames ? 1 : counter;
}

// The picture is chosen from Element as it is now; a later change of element shows only after the
// level is set again. Level 0 leaves the old index in place, and ShowVIPLight stops on the level
// before using it.
void THuman::SetVIPLight(uint8_t level) {
  VipLevel = level;
  if (level == 0) return;
  VipPic = ResolveLightPic("S" + std::to_string(VipLightNumber(Element, level)));
}

void THuman::SetEquipLight(uint8_t level) {
  EquipLightLevel = level;
  if (level == 0) return;
  EquipLightPic = ResolveLightPic("S" + std::to_string(EquipLightNumber(Element, level)));
}

void THuman::ShowVIPLight(const TDrawTarget& target, THuman& figure) {
  Guarded("THuman.ShowVIPLight ", [&] {
    if (figure.VipLevel == 0) return;
    TLightFrame frame;
    if (!StepLightFrame(figure.VipPic, kVipLightFrames, figure.VipFrame, figure.VipStamp, frame))
      return;
    // Centred on the figure's point and 4 pixels lower: a 100 by 60 frame at (400, 300) is drawn
    // from (350, 274). BodyLift is left out, so this light does not rise with the body.
    CachePicDB->DrawPicRectAlpha(figure.VipPic, figure.ScreenX - frame.Width / 2,
                                 figure.ScreenY - frame.FrameHeight / 2 + 4, frame.Source,
                                 kLightAlphaLevel, target);
  });
}

void THuman::ShowEquipLight(const TDrawTarget& target, THuman& figure) {
  Guarded("THuman.ShowEquipLight ", [&] {
    if (figure.EquipLightLevel == 0) return;
    TLightFrame frame;
    if (!StepLightFrame(figure.EquipLightPic, kEquipLightFrames, figure.EquipLightFrame,
                        figure.EquipLightStamp, frame)) {
      return;
    }
    // Placed by its bottom edge, 9 pixels below the figure's point, and raised with the body by
    // BodyLift.
    CachePicDB->DrawPicRectAlpha(figure.EquipLightPic, figure.ScreenX - frame.Width / 2 + 5,
                                 figure.ScreenY - frame.FrameHeight + 9 - figure.BodyLift,
                                 frame.Source, kLightAlphaLevel, target);
  });
}

// Besides returning the name, this refreshes HandLightPic, which ShowHandELight draws from. A look
// item hides the real one in the hand slot, and a listed item replaces the lamp pet's own light.
// With no name the index becomes -1, so the light of an item put away cannot linger.
std::string THuman::GetHandLightName() {
  std::string name;
  Guarded("THuman.GetHandLightName ", [&] {
    if (Kind == kKindPet && Id == kLampPet) name = "S10321";
    const TEquip& hand = Equip[3];
    const uint16_t item = hand.LookItemId != 0 ? hand.LookItemId : hand.ItemId;
    if (std::string listed = HandLightPicture(item); !listed.empty()) name = std::move(listed);
    HandLightPic = name.empty() ? -1 : ResolveLightPic(name);
  });
  return name;
}

void THuman::ShowHandELight(const TDrawTarget& target, THuman& figure) {
  Guarded("THuman.ShowHandELight", [&] {
    TLightFrame frame;
    // Must come before HandLightPic is read, since the call sets it. The low item is recognised by
    // its picture, which no other row of the table uses.
    const bool low = figure.GetHandLightName() == HandLightPicture(kLowHandItem);
    const int32_t pic = figure.HandLightPic;
    if (!StepLightFrame(pic, kHandLightFrames, figure.HandLightFrame, figure.HandLightStamp,
                        frame)) {
      return;
    }
    const int32_t x = figure.ScreenX - frame.Width / 2;
    // The frame stands on the figure's point, or 35 pixels lower for the low item: with ScreenY
    // 300, height 80 and lift 10, y is 210, or 245 when low.
    const int32_t y =
        figure.ScreenY + (low ? kLowHandDrop : 0) - frame.FrameHeight - figure.BodyLift;
    CachePicDB->DrawPicRectToBuf(pic, x, y, frame.Source, target);
    CachePicDB->DrawPicRect(pic, x, y, frame.Source, true);
  });
}

void THuman::DrawHandLight(const TDrawTarget& target) {
  if (Kind != kKindPlayer && Kind != kKindOtherPlayer && Kind != kKindPet) return;
  if (LightHidden != 0 || InCutScene() || UseUtensil != 0) return;
  // A pet's light also goes out while its owner uses a utensil; an owner who is not in the scene
  // does not hide it.
  if (OwnerId != 0) {
    const THuman* owner = FigureOfId(OwnerId);
    if (owner && owner->UseUtensil != 0) return;
  }
  if (!GetHandLightName().empty()) ShowHandELight(target, *this);
}

void TBasePlayer::DrawHandLight(const TDrawTarget& target) {
  // Resting, or held in a couple's pose: the hands are busy.
  if (RestFlag == 0 && CoupleState == 0) THuman::DrawHandLight(target);
  // Checked apart from the player's own light, so the mount's light stays even when the rider's is
  // held back.
  if (RidingPet == 0 || RiddenPetSlot == 0) return;
  if (TFollowNpc* pet = Pet(CurPetSlot); pet && pet->Ridden != 0) {
    // The light is placed by the pet's own screen point, so the pet must take the rider's before
    // it draws.
    pet->ScreenX = ScreenX;
    pet->ScreenY = ScreenY;
    pet->DrawHandLight(target);
  }
}

// The two lists differ in the width of their count, four bytes for VIP and one for equipment. Ids
// that match no figure are passed over.
void InstallFigureLightMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kFigureLightsPresence, kVipLights,
      Decoded<TLightList<true>>([](const TMessageContext&, const TLightList<true>& list) {
        for (const TLightEntry& entry : list.Entries) {
          if (THuman* figure = FigureOfId(entry.Id)) figure->SetVIPLight(entry.Level);
        }
      }));
  connect.RegisterHandler(
      kFigureLightsPresence, kEquipLights,
      Decoded<TLightList<false>>([](const TMessageContext&, const TLightList<false>& list) {
        for (const TLightEntry& entry : list.Entries) {
          THuman* figure = FigureOfId(entry.Id);
          if (!figure) continue;
          figure->SetEquipLight(entry.Level);
          // In a fight the level is passed on as well, because the fighter is separate from the
          // scene figure.
          if (IsFighting(figure->InFight))
            Call(FigureNeighbours.LightFighter, figure->Id, entry.Level);
        }
      }));
}
