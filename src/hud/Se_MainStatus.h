#pragma once
// The player's status panel in the top-left corner of the main screen: portrait, element and
// career icons, HP and SP gauges, the HP, SP, experience and money lines, the level, the
// follower pet's small panel, the trade-lock icon and the VIP badge. It slides out to the
// left when a fight starts, handing its place to the battle command bar, and back when the
// fight ends. Its quick-recovery button spends the bag's HP and SP bottles on the player and
// the pets. The drawing services other windows share are in characters/MainStatusDraw.h.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "support/geometry.h"
#include "ui/se_UI.h"

class THuman;
class TRe_ElementIconPanel;
class TRe_MiniPetInfo;

class TSe_MainStatus : public TSe_FixedForm {
 public:
  static constexpr uint32_t kSlideMs = 500;
  static constexpr int32_t kRestX = 2;
  static constexpr int32_t kPanelY = 10;

  TSe_MainStatus();
  ~TSe_MainStatus() override;

  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;

  void SetFightMode(uint8_t mode);
  void StartSlide(uint8_t state);
  void ResetForScene();
  void ShowBattleBarBlink();
  void SetOrganFlag(uint8_t flag);
  void QuickRecovery();
  void SetPanelShown(bool shown);
  // One step of the slide on the clock (the draw runs it).
  void SlideStep();
  // One step of the portrait's blink on the clock (the render runs it).
  void BlinkStep();
  // The text of the gauge tip under a screen point and whether anything matched there
  // (a pet frame with no pet out matches with an empty text: it ends the frame's tips).
  struct TTip {
    bool Matched = false;
    std::string Text;
    TRect Rect;
  };
  TTip GaugeTipAt(int32_t x, int32_t y) const;
  // "Exp: " gained "/" needed while the point is over the experience bar; empty otherwise.
  std::string ExpTipAt(int32_t x, int32_t y) const;
  // The four gauge rectangles, rebuilt from the slide place and the pet panel.
  void RebuildGaugeRects();
  // The trade-lock icon placed and pictured for the player's lock state.
  void UpdateLockIcon();
  void LockIconClick();
  // The VIP badge's kind and picture name for a VIP level ("" for none).
  static uint8_t VipKind(uint8_t vipLevel);
  static std::string VipBadgePicture(uint8_t kind);

  TPoint PanelOrigin() const { return {Left + SlideX, Top + kPanelY}; }

  int32_t SlideX = kRestX;
  bool PanelShown = true;
  uint8_t SlideState = 0;
  uint32_t SlideStart = 0;
  bool SlideNoted = false;
  uint8_t FightMode = 0;
  int32_t BlinkPeriod = 6000;
  uint32_t BlinkStart = 0;
  uint8_t Blinking = 0;
  uint8_t InOrganisation = 0;
  int32_t VehiclePic = -1;
  int32_t LockIconX = 0;
  int32_t LockIconY = 0;
  uint8_t LockShown = 0xFF;
  std::array<uint8_t, 4> Attention{};
  std::array<TRect, 5> GaugeRects{};  // 1 pet HP, 2 pet SP, 3 player HP, 4 player SP

  TRe_ElementIconPanel* ElementIcon = nullptr;
  TRe_MiniPetInfo* PetPanel = nullptr;
  TSe_FixedButton* DiscussionButton = nullptr;
  TSe_FixedButton* RecoveryButton = nullptr;
  TSe_FixedButton* LockIcon = nullptr;

 private:
  void DrawPanel();
  void DrawPortrait(TPoint at);
  void DrawVipBadge();
  // While the player rides: the vehicle's picture and its wear and fuel gauges.
  void DrawVehicleGauges();
  int32_t PanelWidth() const;

  std::unique_ptr<THuman> Portrait;
};

extern TSe_MainStatus* Se_MainStatus;

// The command bar's member pet panel (member 1..4, the pet's fight slot 1..16) at a point.
void DrawMemberPetPanel(int member, int petSlot, TPoint at);
// The HP (false) or SP (true) frame's point of such a panel, relative to the panel.
TPoint MemberPetFramePos(bool sp);
// The loader's maker, the seams the bar fills and its scene-entry step.
void InstallMainStatus();
