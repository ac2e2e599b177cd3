/*
 * Plays fireworks in a fixed table of light slots, where a shell and the burst that follows it use
 * the same slot in turn. AddFirework fills a free slot; the frame step registered at creation then
 * calls UpdateFireworks, which advances and draws the lights, turns ended shells into bursts and
 * frees ended bursts. A burst also leaves a hit rectangle, which HitFirework can find until the
 * next step. The counts of busy slots and rectangles must change together with the entries they
 * count.
 */
#include "world/HL_Fireworks.h"

#include <algorithm>
#include <memory>

#include "shell/CreationTable.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/numeric_helpers.h"
#include "world/CY_Map.h"

THL_EffectManage* FireworksManage = nullptr;

namespace {

// A one-shot light of `rows` rows played from `first` to `last`, blended at 25.
TLightSetup BurstLight(const char* name, int32_t interval, double speed, uint8_t rows,
                       uint8_t first, uint8_t last) {
  TLightSetup light;
  light.Name = name;
  light.FrameInterval = interval;
  light.Speed = speed;
  light.Alpha = 25;
  light.Motion = kLightOneShot;
  light.FramesInStrip = rows;
  light.FirstFrame = first;
  light.LastFrame = last;
  return light;
}

constexpr int kFireworksEntry = 46;

}  // namespace

// Kind k uses row k - 1, and the array's size is the upper limit for kinds that burst, so the
// order of the rows matters.
const std::array<TFireworkBurst, 3> kFireworkBursts = {{
    {BurstLight("S10797", 10, 0.0, 10, 1, 10), 30, kAnchorMap, 0, 30, 50, "sound\\SEB0153.wav"},
    {BurstLight("S10241", 10, 0.0, 19, 8, 12), 65, kAnchorScreen, 0, 40, 60, "sound\\SEB0031.wav"},
    {BurstLight("S10767", 50, 5.0, 13, 1, 13), 85, kAnchorMap, 20, 40, 60, "sound\\SEB0017.wav"},
}};

// The view origin is stored because X and Y are screen positions in the view of this moment;
// AnchoredPosition needs it to follow later scrolling.
void TEffectLight::Start(const TLightSetup& setup, uint8_t kind, uint8_t anchor,
                         TPoint viewOrigin) {
  InitLight(setup);
  StartView = viewOrigin;
  Anchor = anchor;
  Kind = kind;
  Free = false;
}

// A map-anchored light shifts against the view's movement: started at X 300 with the view at 1000,
// it shows at 260 once the view is at 1040. Other anchors stay fixed on the screen.
TPoint TEffectLight::AnchoredPosition(TPoint viewOrigin) const {
  if (Anchor != kAnchorMap) return {X, Y};
  return {ClampToInt32(int64_t{X} + StartView.X - viewOrigin.X),
          ClampToInt32(int64_t{Y} + StartView.Y - viewOrigin.Y)};
}

// The shifted position is lent to the light for drawing only. Without restoring it, the scroll
// offset would be added again on each frame. False tells UpdateFireworks that the light has ended.
bool TEffectLight::Draw(TPoint viewOrigin, const TDrawTarget& target) {
  SavedPosition = {X, Y};
  const TPoint shown = AnchoredPosition(viewOrigin);
  X = shown.X;
  Y = shown.Y;
  const int result = DrawLight(target, true);
  X = SavedPosition.X;
  Y = SavedPosition.Y;
  return result != 0 && Number != 0;
}

// Returns false, starting nothing, when no slot is free. Kinds 1 to 3 burst at their end; another
// kind just plays out.
bool THL_EffectManage::AddFirework(const TLightSetup& setup, uint8_t kind, uint8_t anchor,
                                   const TMap& map) {
  if (busy_ + 1 > kSlots) return false;
  const auto free = std::find_if(slots_.begin(), slots_.end(),
                                 [](const TEffectLight& slot) { return slot.Free; });
  if (free == slots_.end()) return false;
  free->Start(setup, kind, anchor, {map.ViewX, map.ViewY});
  running_[size_t(free - slots_.begin())] = true;
  ++busy_;
  return true;
}

void THL_EffectManage::UpdateFireworks(const TMap& map, const TDrawTarget& target) {
  const TPoint view{map.ViewX, map.ViewY};
  for (TEffectLight& slot : slots_) {
    // A light whose Number is 0 is not advanced, but its Draw below still returns false, so it
    // bursts or is freed in this same step.
    if (!slot.Free && slot.Number != 0) slot.UpdateLight();
  }
  // A rectangle lives from the frame of its burst to the start of the next step.
  for (int n = 1; n <= kHitRects; ++n) {
    if (HitRect(n).Kind != 0) ClearHitRect(n);
  }
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].Free) running_[i] = slots_[i].Draw(view, target);
  }
  for (size_t i = 0; i < slots_.size(); ++i) {
    TEffectLight& slot = slots_[i];
    if (slot.Free || running_[i]) continue;
    // Burst restarts the slot with kind 0, so when the burst light itself ends it fails this test
    // and is freed. A new burst is first drawn in the next step.
    if (slot.Kind >= 1 && slot.Kind <= kFireworkBursts.size()) {
      Burst(slot, map);
      running_[i] = true;
      continue;
    }
    slot.Kind = 0;
    slot.Free = true;
    slot.Anchor = 0;
    slot.StartView = {};
    slot.SavedPosition = {};
    busy_ = std::max(busy_ - 1, 0);
  }
}

// Reuses the shell's slot, so the busy count stays as it is. The kind and the end position are
// taken first because Start overwrites the kind, anchor and start view they come from.
void THL_EffectManage::Burst(TEffectLight& shell, const TMap& map) {
  const TPoint view{map.ViewX, map.ViewY};
  const uint8_t kind = shell.Kind;
  const TFireworkBurst& burst = kFireworkBursts[size_t(kind - 1)];
  shell.Free = true;
  const TPoint end = shell.AnchoredPosition(view);
  shell.X = end.X;
  shell.Y = end.Y;
  // A copy, so that filling in the position leaves the constant table unchanged.
  TLightSetup light = burst.Light;
  light.X = end.X;
  light.Y = ClampToInt32(int64_t{end.Y} + burst.Below);
  shell.Start(light, 0, burst.Anchor, view);
  // The shell's end in the world: its place on the screen in the current view.
  AddHitRect(ClampToInt32(int64_t{end.X} + view.X),
             ClampToInt32(int64_t{end.Y} + view.Y + burst.HitBelow), kind, burst.HalfHeight,
             burst.HalfWidth);
  if (GameFileExists(burst.Sound)) PlaySoundFile(burst.Sound);
}

// Takes map coordinates, as AddHitRect stores them. Left and top edges count as hits, right and
// bottom do not; where rectangles overlap, the first in the table wins.
uint8_t THL_EffectManage::HitFirework(int32_t x, int32_t y) const {
  // Only the rectangles in use are tried; an emptied one in between holds nothing.
  for (const THitRect& hit : hitRects_) {
    const TRect& r = hit.Rect;
    if (hit.Kind != 0 && r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom) return hit.Kind;
  }
  return 0;
}

// Kind 0 marks an empty entry, so it cannot be stored. When the table is full the rectangle is
// dropped and the burst still plays. A half width of 50 at x = 500 spans 450 to 550.
void THL_EffectManage::AddHitRect(int32_t x, int32_t y, uint8_t kind, int32_t halfHeight,
                                  int32_t halfWidth) {
  if (kind == 0 || hitRectCount_ >= kHitRects) return;
  const auto empty = std::find_if(hitRects_.begin(), hitRects_.end(),
                                  [](const THitRect& r) { return r.Kind == 0; });
  if (empty == hitRects_.end()) return;
  empty->Rect = {ClampToInt32(int64_t{x} - halfWidth), ClampToInt32(int64_t{y} - halfHeight),
                 ClampToInt32(int64_t{x} + halfWidth), ClampToInt32(int64_t{y} + halfHeight)};
  empty->Kind = kind;
  ++hitRectCount_;
}

void THL_EffectManage::ClearHitRect(int n) {
  // Leaving early for an empty entry keeps the count from being lowered twice.
  if (n < 1 || n > kHitRects || hitRects_[size_t(n - 1)].Kind == 0) return;
  hitRects_[size_t(n - 1)] = THitRect{};
  hitRectCount_ = std::max(hitRectCount_ - 1, 0);
}

void InstallFireworks() {
  // Both callbacks hold this shared owner, so the manager made by the first survives until the
  // second destroys it.
  auto owned = std::make_shared<std::unique_ptr<THL_EffectManage>>();
  RegisterCreationEntry(TCreationEntry{kFireworksEntry, "FireworksManage",
                                       [owned] {
                                         *owned = std::make_unique<THL_EffectManage>();
                                         FireworksManage = owned->get();
                                         // The form runs its creation once, so its frame gets the
                                         // step once.
                                         if (Form1) {
                                           Form1->Frame.Add(TFramePhase::kEffects, [] {
                                             // Both pointers are tested on each frame, because the
                                             // step stays registered after the manager is gone.
                                             if (FireworksManage && Map)
                                               FireworksManage->UpdateFireworks(*Map,
                                                                                FrameTarget());
                                           });
                                         }
                                       },
                                       [owned] {
                                         // The global is cleared before the object is destroyed,
                                         // so it never points at a dead manager.
                                         FireworksManage = nullptr;
                                         owned->reset();
                                       }});
}
