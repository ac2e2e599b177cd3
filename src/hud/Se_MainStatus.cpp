/*
 * Draws the player's status panel at the top left of the main screen, slides it out of the way for
 * a fight, and refills the player and the pets from bottles in the bag. Draw advances the slide
 * and places the lock icon, while Render paints the panel under the child controls, rebuilds the
 * gauge rectangles and then looks for a tip under the mouse. Both passes share SlideX, PanelShown
 * and SlideState, and the lock icon's place travels from the panel pass to Draw through LockIconX
 * and LockIconY. InstallMainStatus hooks the window into scene entry, game entry, fight mode and
 * level-up, and supplies the pet panels of the fight command bar.
 */
#include "hud/Se_MainStatus.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/MainStatusDraw.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/HudNeighbours.h"
#include "hud/RE_BtnForms.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TradeLockForms.h"
#include "items/AC_Item.h"
#include "items/DZ_Thing.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemTips.h"
#include "items/LookPreviews.h"
#include "items/RE_ItemGrid.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/se_ImgListBox.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TSe_MainStatus* Se_MainStatus = nullptr;

namespace {

// Right and bottom edges outside.
bool Inside(TPoint point, const TRect& rect) {
  return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top &&
         point.Y < rect.Bottom;
}

constexpr uint32_t kTipFill = 16354109;
constexpr uint32_t kTipBorder = 0xFF0000;
constexpr uint32_t kExpBorder = 0x800000;
constexpr uint8_t kExpAlpha = 200;
// How long the portrait keeps its blink frame; the pause between two blinks is kBlinkBase plus a
// random part from kBlinkSpread, so roughly 6 to 8 seconds.
constexpr uint32_t kBlinkMs = 50;
constexpr int32_t kBlinkBase = 6000;
constexpr uint32_t kBlinkSpread = 2000;
constexpr int kBagSlotCount = 50;
constexpr int kPetSlotCount = 4;
// Taken off a bottle's Effect1Value, together with the item's Attr6, when QuickRecovery works out
// what the bottle can still give.
constexpr int32_t kRestoreBias = 100;
constexpr int32_t kMainStatusNoticeMs = 1200;
// These three offsets count from the panel before kPanelY and the slide are added. Drawing and
// mouse testing both use them, so a moved gauge keeps its tip.
constexpr TPoint kPetPanelAt{150, 38};
constexpr TPoint kHpGaugeAt{32, 37};
constexpr TPoint kSpGaugeAt{21, 38};

uint32_t Tick() {
  return platform::GetClock().GetTickCount();
}

TSe_FixedButton* MainStatusMakeButton(TSe_GrBasic& owner, const char* picture, int32_t x, int32_t y,
                                      int32_t w, int32_t h) {
  auto* button = MakePictureButton(owner, picture, x, y, w, h);
  button->Name = picture;
  return button;
}

// One being's value that a bottle fills: the player's or a pet's HP or SP.
struct TNeed {
  // A running estimate while bottles are assigned: QuickRecovery raises it by what it expects a
  // bottle to give, without waiting for the real HP or SP to change.
  int64_t Current = 0;
  int64_t Max = 0;
  bool Full = false;
};

}  // namespace

TSe_MainStatus::TSe_MainStatus() : Portrait(std::make_unique<THuman>(-2)) {
  Name = "TSe_MainStatus";
  SetPicture("Main_Status_1", 0, 0, 0, 0, false, 0, 0, 0, 0);
  SetPosition(0, 0);
  // The height gains kPanelY because the panel picture and its children sit that far below the
  // form's top edge.
  if (PicIndex >= 0 && CachePicDB != nullptr) {
    SetSize(CachePictureWidth(PicIndex, 0), CachePictureHeight(PicIndex, 0) + kPanelY);
  }
  auto* element = TSe_GrBasic::Create<TRe_ElementIconPanel>(*this);
  element->SetPosition(113, 7 + kPanelY);
  element->SetSize(25, 25);
  ElementIcon = element;
  PetPanel = TSe_GrBasic::Create<TRe_MiniPetInfo>(*this);
  PetPanel->StatusBarPanel = true;
  PetPanel->SetPosition(kPetPanelAt.X, kPetPanelAt.Y + kPanelY);
  PetPanel->SetVisible(false);
  DiscussionButton = MainStatusMakeButton(*this, "Btn_Discussion_1", 16, 106, 22, 22);
  RecoveryButton = MainStatusMakeButton(*this, "Btn_Allrecovery_1", 39, 106, 22, 22);
  RecoveryButton->SetHint("使用身上補血補魔劑恢復自身與寵物夥伴"_b5);
  RecoveryButton->OnMouseUp = [this] { QuickRecovery(); };
  // A starting place only: UpdateLockIcon moves the icon behind the money number once the panel
  // has been drawn.
  LockIcon = MainStatusMakeButton(*this, "Icon_SaveLock", 5, 93, 14, 16);
  LockIcon->SetVisible(false);
  LockIcon->OnMouseUp = [this] { LockIconClick(); };
  BlinkPeriod = kBlinkBase + static_cast<int32_t>(platform::GetClock().Random(kBlinkSpread));
  BlinkStart = Tick();
  // Shown with the main screen's bars.
  SetVisible(false);
}

TSe_MainStatus::~TSe_MainStatus() = default;

int32_t TSe_MainStatus::PanelWidth() const {
  return CachePictureWidth(CachePicIndex("Main_Status_1"), Width);
}

uint8_t TSe_MainStatus::VipKind(uint8_t vipLevel) {
  return static_cast<uint8_t>(AdventureRank(vipLevel));
}

// An empty name means no badge, and DrawVipBadge then draws neither picture nor digits.
std::string TSe_MainStatus::VipBadgePicture(uint8_t kind) {
  switch (kind) {
    case 1:
      return "icon_vip_1";
    case 2:
      return "icon_svip_1";
    case 3:
      return "icon_vvip_1";
    default:
      return {};
  }
}

void TSe_MainStatus::SetPanelShown(bool shown) {
  PanelShown = shown;
  if (ElementIcon) ElementIcon->SetVisible(shown);
  // Without a current pet the pet panel is left as it was, so StartSlide hides it itself when the
  // panel comes in.
  if (PetPanel && g_Player != nullptr && g_Player->CurPetSlot != 0) PetPanel->SetVisible(shown);
}

// State 1 slides in, 2 slides out, 3 is the rest after sliding out and 0 stops the movement.
// Larger values are ignored. SlideNoted tells SlideStep that a slide is running, measured from
// SlideStart.
void TSe_MainStatus::StartSlide(uint8_t state) {
  if (state > 3) return;
  SlideState = state;
  switch (state) {
    case 0:
      SlideNoted = false;
      break;
    case 1:
      // The panel must count as shown before the slide begins, since SlideStep does nothing while
      // PanelShown is false.
      SetPanelShown(true);
      SlideStart = Tick();
      SlideNoted = true;
      if (PetPanel && (g_Player == nullptr || g_Player->CurPetSlot == 0))
        PetPanel->SetVisible(false);
      break;
    case 2:
      SlideStart = Tick();
      SlideNoted = true;
      break;
    default:
      break;
  }
}

// Places the panel by elapsed time rather than by frames, so a slow frame rate gives bigger jumps
// and not a longer slide. With a panel 148 wide the distance is 150; halfway through kSlideMs
// moved is 75, and SlideX is 75 - 150 = -75 going in or -75 going out.
void TSe_MainStatus::SlideStep() {
  if (!PanelShown || !SlideNoted) return;
  const int32_t distance = PanelWidth() + 2;
  const uint32_t elapsed = platform::TickElapsed(Tick(), SlideStart);
  const auto moved =
      static_cast<int32_t>(std::ceil(static_cast<double>(elapsed) * distance / kSlideMs));
  if (SlideState == 1) {
    if (moved < distance) {
      SlideX = moved - distance;
    } else {
      SlideX = kRestX;
      SlideNoted = false;
    }
  } else if (SlideState == 2) {
    if (moved < distance) {
      SlideX = -moved;
    } else {
      SlideNoted = false;
      // The order is a handover: the panel is hidden first, then the battle bar starts its own
      // slide and appears, and state 3 records that the panel is away.
      SetPanelShown(false);
      if (RE_BattleMainForm) {
        RE_BattleMainForm->SetSlide(1);
        RE_BattleMainForm->Show();
      }
      SlideState = 3;
    }
  }
}

// Acts on a change only, so repeated calls with the same mode don't restart the slide. Entering a
// fight sends the panel out; leaving it starts slide 2 of the battle bar, and the panel's return
// isn't started here.
void TSe_MainStatus::SetFightMode(uint8_t mode) {
  if (mode == FightMode) return;
  FightMode = mode;
  if (mode == 1) {
    StartSlide(2);
    if (RE_FuncBtnForm) RE_FuncBtnForm->Hide();
  } else if (mode == 0) {
    ShowBattleBarBlink();
    if (RE_FuncBtnForm) RE_FuncBtnForm->Show();
  }
}

// Leaves fight mode through the normal path, which does nothing if the mode is already 0, and
// clears the attention marks such as the one set at level-up.
void TSe_MainStatus::ResetForScene() {
  SetFightMode(0);
  Attention = {};
}

void TSe_MainStatus::ShowBattleBarBlink() {
  if (RE_BattleMainForm) RE_BattleMainForm->SetSlide(2);
}

void TSe_MainStatus::SetOrganFlag(uint8_t flag) {
  InOrganisation = flag;
}

void TSe_MainStatus::BlinkStep() {
  const uint32_t elapsed = platform::TickElapsed(Tick(), BlinkStart);
  // A due blink restarts the clock, so the same elapsed time first ends the blink at 50 ms and
  // later triggers the next one. The period is drawn anew so that the rhythm varies.
  if (elapsed >= static_cast<uint32_t>(BlinkPeriod)) {
    BlinkPeriod = kBlinkBase + static_cast<int32_t>(platform::GetClock().Random(kBlinkSpread));
    BlinkStart = Tick();
    Blinking = 1;
  } else if (elapsed >= kBlinkMs) {
    Blinking = 0;
  }
}

// Fills entries 1 to 4 in screen coordinates: pet HP, pet SP, player HP, player SP. They include
// SlideX, so they have to be rebuilt after the panel moves. GaugeTipAt relies on this order, with
// odd entries for HP and even ones for SP.
void TSe_MainStatus::RebuildGaugeRects() {
  const TPoint origin = GetScreenPos();
  const int32_t petX = origin.X + SlideX + kPetPanelAt.X;
  const int32_t petY = origin.Y + kPanelY + kPetPanelAt.Y;
  const TPoint hpFrame = PetPanel ? PetPanel->GetHpFramePos() : TPoint{};
  const TPoint spFrame = PetPanel ? PetPanel->GetSpFramePos() : TPoint{};
  GaugeRects[1] = Bounds(petX + hpFrame.X, petY + hpFrame.Y, 27, 5);
  GaugeRects[2] = Bounds(petX + spFrame.X, petY + spFrame.Y, 27, 5);
  const int32_t hp = CachePicIndex("Main_Hp");
  const int32_t sp = CachePicIndex("Main_Sp");
  GaugeRects[3] = Bounds(origin.X + SlideX + kHpGaugeAt.X, origin.Y + kPanelY + kHpGaugeAt.Y,
                         CachePictureWidth(hp, 0), CachePictureHeight(hp, 0));
  GaugeRects[4] = Bounds(origin.X + SlideX + kSpGaugeAt.X, origin.Y + kPanelY + kSpGaugeAt.Y,
                         CachePictureWidth(sp, 0), CachePictureHeight(sp, 0));
}

TSe_MainStatus::TTip TSe_MainStatus::GaugeTipAt(int32_t x, int32_t y) const {
  TTip tip;
  if (g_Player == nullptr) return tip;
  const TPoint point{x, y};
  for (int r = 1; r <= 4; ++r) {
    const TRect& rect = GaugeRects[static_cast<size_t>(r)];
    if (!Inside(point, rect)) continue;
    // A miss on a transparent pixel moves on to the next rectangle, which matters because the
    // boxes of the two slanted gauges can overlap.
    if (r >= 3) {
      // The gauges are slanted pictures: only their coloured pixels count.
      const int32_t pic = CachePicIndex(r == 3 ? "Main_Hp" : "Main_Sp");
      if (CachePicDB == nullptr || pic < 0 ||
          !CachePicDB->IsPicPixel(pic, x - rect.Left, y - rect.Top, 0)) {
        continue;
      }
    }
    // Matched is set before the pet is looked up. Over a pet gauge with no pet the result is a
    // match with empty text, which makes Render stop without trying the experience tip.
    tip.Matched = true;
    tip.Rect = rect;
    const THuman* being = g_Player;
    if (r <= 2) {
      being = g_Player->CurrentPet();
      if (being == nullptr) return tip;
    }
    tip.Text = (r % 2 == 1)
                   ? "Hp:" + std::to_string(being->HP) + "/" + std::to_string(being->MaxHP)
                   : "Sp:" + std::to_string(being->SP) + "/" + std::to_string(being->MaxSP);
    return tip;
  }
  return tip;
}

// Gives the experience inside the current level, not the lifetime total. With Exp 1500, a total of
// 1200 for reaching this level and 800 needed for the next, the text is "Exp: 300/800". At level
// 255 there is no next level and the second number is 0. Empty text means no tip, as during a
// fight.
std::string TSe_MainStatus::ExpTipAt(int32_t x, int32_t y) const {
  if (g_Player == nullptr || IsFighting(g_Player)) return {};
  if (!Inside({x, y}, Bounds(41, 168, 47, 8))) return {};
  const TCalculator calculator;
  const bool reborn = g_Player->Rebirth != 0;
  const int64_t gained = int64_t{g_Player->Exp} - calculator.TotalExp(g_Player->Level, reborn);
  const int64_t needed =
      g_Player->Level < 255 ? calculator.ExpForLevel(g_Player->Level + 1, reborn) : 0;
  return "Exp: " + std::to_string(gained) + "/" + std::to_string(needed);
}

void TSe_MainStatus::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  const bool barShown = RE_BattleMainForm != nullptr && RE_BattleMainForm->Visible;
  // Brings the panel back at its rest place when neither it nor the battle bar is on screen, so
  // the player isn't left without both. A slide in that has just begun is left alone.
  if (!PanelShown && !barShown && SlideState != 1 && SlideX != PanelWidth() + 2) {
    SlideX = kRestX;
    SetPanelShown(true);
  }
  BlinkStep();
  // The panel lies under the buttons, the icons and the pet panel.
  if (PanelShown) DrawPanel();
  TSe_FixedForm::Render(Input);
  // Must follow the panel pass and precede GaugeTipAt, so that the mouse is tested against the
  // gauges where they were just drawn.
  RebuildGaugeRects();
  Twb_MemSur* back = DrawableBackSurface();
  if (MouseInfo == nullptr) return;
  const int32_t mx = MouseInfo->MouseX;
  const int32_t my = MouseInfo->MouseY;
  const TTip tip = GaugeTipAt(mx, my);
  if (tip.Matched && tip.Text.empty()) return;
  if (!tip.Text.empty()) {
    DrawTipBox(tip.Rect.Left, tip.Rect.Bottom, tip.Text, 0xFFFFFF, kTipFill, kTipBorder);
  }
  const std::string exp = ExpTipAt(mx, my);
  if (exp.empty() || back == nullptr) return;
  // The width allows 8 pixels per character plus 7 of margin: "Exp: 300/800" has 12 characters and
  // gets 103 pixels.
  const TRect box = Bounds(mx - 1, my - 23, static_cast<int32_t>(exp.size()) * 8 + 7, 17);
  AlphaFillRect(*back, box, kTipFill, kExpAlpha);
  CanvasRectangle(*back, UIDisplay.Pixel555, box, kExpBorder, 1, std::nullopt);
  DrawText(*back, mx + 2, my - 23, exp, TTextStyle{});
}

void TSe_MainStatus::Draw() {
  const bool fighting = IsFighting(g_Player);
  // The buttons return as soon as the slide in starts outside a fight, and go once a fight is on
  // and no slide in is running. In the remaining cases they stay as they are.
  if (SlideState == 1 && !fighting) {
    DiscussionButton->SetVisible(true);
    RecoveryButton->SetVisible(true);
  } else if (SlideState != 1 && fighting) {
    DiscussionButton->SetVisible(false);
    RecoveryButton->SetVisible(false);
  }
  SlideStep();
  // The panel picture is drawn by the panel pass, with the slide.
  const int32_t pic = PicIndex;
  // Cleared for the base call alone and restored right after it, since the form keeps its picture
  // index between frames.
  PicIndex = -1;
  TSe_FixedForm::Draw();
  PicIndex = pic;
  UpdateLockIcon();
}

void TSe_MainStatus::DrawPortrait(TPoint at) {
  if (g_Player == nullptr) return;
  // Copies the player's look first; the blink frame and the screen place are written afterwards so
  // that they override whatever the copy brought along.
  Portrait->Assign(*g_Player);
  Portrait->Frame = Blinking;
  Portrait->PosX = Portrait->ScreenX = at.X;
  Portrait->PosY = Portrait->ScreenY = at.Y;
  const uint8_t kind = AccountKindOfId(g_Player->Id);
  if (kind >= 105 && kind <= 110) Portrait->Id = g_Player->Id;
  DrawHumanLook(*Portrait);
}

void TSe_MainStatus::DrawPanel() {
  const TPoint o = PanelOrigin();
  DrawCachePicture(CachePicIndex("Main_Status_1"), o.X, o.Y);
  if (g_Player == nullptr) return;
  const TPlayer& p = *g_Player;
  // Tag holds the element plus one, so the icon is set up again only when the element changes or
  // the slide has moved it.
  if (ElementIcon->Tag != p.Element + 1 || ElementIcon->Left != SlideX + 113) {
    ElementIcon->Tag = p.Element + 1;
    ElementIcon->SetElement(p.Element, SlideX + 113, kPanelY + 7, 25, 25, "", -1, false);
  }
  main_status::DrawHpBar(p.MaxHP, p.HP, {o.X + kHpGaugeAt.X, o.Y + kHpGaugeAt.Y});
  main_status::DrawSpBar(p.MaxSP, p.SP, {o.X + kSpGaugeAt.X, o.Y + kSpGaugeAt.Y});
  DrawPortrait({o.X + 81, o.Y + 50});
  main_status::DrawLevelNumber(p.Level, {o.X, o.Y - 6}, true);
  main_status::DrawCareerIcon(p.Class, {o.X + 3, o.Y + 13}, true);
  main_status::DrawHpNumbersFor(p.HP, p.MaxHP, {o.X + 5, o.Y + 123}, true);
  main_status::DrawSpNumbersFor(p.SP, p.MaxSP, {o.X + 5, o.Y + 139}, true);
  main_status::DrawExpPercentFor(p.Level, p.Exp, p.Rebirth, {o.X + 5, o.Y + 155}, true);
  const main_status::TNumberEnd end = main_status::DrawNumber(p.Money, {o.X + 5, o.Y + 170}, true);
  LockIconX = end.X + 5;
  // Keeps the icon's bottom edge level with the number's. The open lock is 18 high and the closed
  // one 16, so the closed one starts 2 lower: with end.Y 200 and a cell height of 12, they start
  // at 194 and 196 and both end at 212.
  LockIconY = end.Y + end.CellHeight - 18 + (p.TradeLockOpen != 1 ? 2 : 0);
  if (PetPanel) {
    if (p.CurPetSlot != 0) {
      // Slot, place and visibility are set on each pass, so a changed or dismissed pet shows at
      // once and the pet panel follows the slide.
      PetPanel->Source = 0;
      PetPanel->Index = p.CurPetSlot;
      PetPanel->SetPosition(SlideX + kPetPanelAt.X, kPanelY + kPetPanelAt.Y);
      PetPanel->SetVisible(true);
    } else {
      PetPanel->SetVisible(false);
    }
  }
  DrawVehicleGauges();
  DrawVipBadge();
}

void TSe_MainStatus::DrawVipBadge() {
  if (g_Player == nullptr) return;
  const uint8_t level = g_Player->VipLevel;
  const uint8_t kind = VipKind(level);
  const std::string badge = VipBadgePicture(kind);
  if (badge.empty()) return;
  const int32_t pic = CachePicIndex(badge);
  const int32_t width = CachePictureWidth(pic, 0);
  // Centres the badge on x = 108; these are fixed screen coordinates that don't follow the slide.
  const int32_t left = 108 - width / 2;
  DrawCachePicture(pic, left, 104);
  // Every kind takes its digits from the one strip the bar names.
  const int32_t strip = CachePicIndex("Num_VVip_1");
  const int32_t stripWidth = CachePictureWidth(strip, 13);
  int32_t x = left + width;
  for (const char c : std::to_string(level)) {
    const int d = c - '0';
    // The strip holds 1 to 9 and then 0, in cells 13 pixels wide: a 7 takes cell 6 at offset 78, a
    // 0 takes cell 9 at offset 117.
    const int cell = d == 0 ? 9 : (d - 1) % 10;
    DrawPicPiece(strip, Bounds(cell * 13, 0, 13, 15), x, 109);
    x += stripWidth;
  }
}

void TSe_MainStatus::UpdateLockIcon() {
  if (LockIcon == nullptr || g_Player == nullptr) return;
  const uint8_t state = g_Player->TradeLockOpen;
  // The panel pass stores screen coordinates, while a child control is placed relative to its
  // form, hence the subtraction.
  const TPoint at{LockIconX - Left, LockIconY - Top};
  // Picture and hint are renewed only when the place or the lock state differs from what is shown,
  // which spares the work on ordinary frames.
  if (at.X != LockIcon->Left || at.Y != LockIcon->Top || state != LockShown) {
    LockShown = state;
    if (state == 1) {
      LockIcon->SetPicture("Icon_UnSavelock", at.X, at.Y, 14, 18, false, 0, 0, 0, 0);
      LockIcon->SetHint("交易安全狀態: 已解鎖"_b5);
    } else {
      LockIcon->SetPicture("Icon_Savelock", at.X, at.Y, 14, 16, false, 0, 0, 0, 0);
      LockIcon->SetHint("交易安全狀態: 上鎖中"_b5);
    }
  }
  const bool feature = HudNeighbours.TradeLockLoaded && HudNeighbours.TradeLockLoaded();
  LockIcon->SetVisible(feature && g_Player->TradeLockSet != 0);
}

// An open lock can't be closed from here: the click just tells the player that it locks again at
// the next login. A closed one opens or closes the unlock window.
void TSe_MainStatus::LockIconClick() {
  if (g_Player == nullptr) return;
  if (g_Player->TradeLockOpen == 1) {
    ShowSystemNotice("交易安全鎖已經解鎖，將於下次登入後自動上鎖"_b5, 1500);
  } else if (UH_SaveTradeUnLockForm != nullptr) {
    UH_SaveTradeUnLockForm->ToggleVisible();
  }
}

// Works in two steps: it counts who lacks HP (i) and SP (j), then walks the bag and hands out
// bottles until l and m reach those counts or the slots run out. Refused in a fight, and when
// nothing is lacking it says so and uses no item.
void TSe_MainStatus::QuickRecovery() {
  if (g_Player == nullptr || IsFighting(g_Player)) return;
  TPlayer& player = *g_Player;
  // Index 0 the player, 1..4 the pet slots.
  std::array<TNeed, kPetSlotCount + 1> hp{};
  std::array<TNeed, kPetSlotCount + 1> sp{};
  int i = 0;
  int j = 0;
  for (int b = 0; b <= kPetSlotCount; ++b) {
    const THuman* being = b == 0 ? static_cast<const THuman*>(&player) : player.Pet(b);
    // A missing pet keeps the zero entry, where Current equals Max, so the loop below passes over
    // it.
    if (being == nullptr) continue;
    hp[static_cast<size_t>(b)] = {being->HP, being->MaxHP, being->HP >= being->MaxHP};
    sp[static_cast<size_t>(b)] = {being->SP, being->MaxSP, being->SP >= being->MaxSP};
    if (being->HP < being->MaxHP) ++i;
    if (being->SP < being->MaxSP) ++j;
  }
  if (i == 0 && j == 0) {
    ShowSystemNotice("HP與SP已滿，不需使用"_b5, kMainStatusNoticeMs);
    return;
  }
  int l = 0;
  int m = 0;
  bool usedHpReserve = false;
  bool usedSpReserve = false;
  if (FItem != nullptr && PlayerStores != nullptr) {
    for (int slot = 1; slot <= kBagSlotCount && (l < i || m < j); ++slot) {
      const TThing& thing = PlayerStores->Bag[slot];
      if (thing.IsEmpty()) continue;
      // Kinds 1 and 3 restore HP, 2 and 4 restore SP; 0 is no bottle. Kinds 3 and 4 draw on the
      // player's common store, so a second item of the same kind would count that store twice and
      // is skipped.
      const int k = FItem->GetRefillBottleKind(thing.ItemId);
      if (k == 0 || (k == 3 && usedHpReserve) || (k == 4 && usedSpReserve)) continue;
      int64_t amount = 0;
      if (k <= 2) {
        const int32_t index = FItem->IndexOfId(thing.ItemId);
        // Computed in 64 bits so that it can go below zero. Effect1Value 1100 with Attr6 300
        // leaves 1100 - 300 - 100 = 700, and a bottle with nothing left by this count is skipped.
        amount = int64_t{FItem->Record(index).Effect1Value} - int64_t{thing.Attr6} - kRestoreBias;
      } else {
        amount = k == 3 ? player.HpStore : player.SpStore;
        (k == 3 ? usedHpReserve : usedSpReserve) = true;
      }
      if (amount <= 0) continue;
      const bool heals = k == 1 || k == 3;
      auto& needs = heals ? hp : sp;
      int& filled = heals ? l : m;
      // One bottle may serve several beings, the player first and then pets 1 to 4, with one use
      // request for each. With 700 to give, a player lacking 500 is filled and 200 remain; a pet
      // lacking 300 then gets those 200 and waits for the next bottle with 100 still missing.
      for (int b = 0; b <= kPetSlotCount && amount > 0; ++b) {
        TNeed& need = needs[static_cast<size_t>(b)];
        if (need.Full || need.Current >= need.Max) continue;
        if (b != 0 && player.Pet(b) == nullptr) continue;
        if (ThingManage != nullptr) ThingManage->UseItem(slot, 1, b, 0, false);
        if (amount < need.Max - need.Current) {
          need.Current += amount;
          amount = 0;
        } else {
          amount -= need.Max - need.Current;
          need.Current = need.Max;
          need.Full = true;
          ++filled;
        }
      }
    }
  }
  // Both results are reported, also for a side that lacked nothing: there i or j is 0 and the text
  // says it is fully restored. If the item table or the bag isn't there, a lacking side is
  // reported as having no bottle.
  ShowSystemNotice(l < i ? std::string("身上沒有補血劑"_b5) : std::string("HP已全回復"_b5),
                   kMainStatusNoticeMs);
  ShowSystemNotice(m < j ? std::string("身上沒有補魔劑"_b5) : std::string("SP已全回復"_b5),
                   kMainStatusNoticeMs);
}

namespace {

constexpr TPoint kMemberPetPartBase{19, 0};

// The command bar's four member pet panels, in fight mode with the bar's part base.
std::array<std::unique_ptr<TRe_MiniPetInfo>, 5>& MemberPetPanels() {
  static std::array<std::unique_ptr<TRe_MiniPetInfo>, 5> panels;
  return panels;
}

}  // namespace

// Draws a team member's pet at the given place, creating that member's panel on first use. Members
// outside 1 to 4 and pet slots outside 1 to 16 are ignored, which also guards the array index.
void DrawMemberPetPanel(int member, int petSlot, TPoint at) {
  if (member < 1 || member > 4 || petSlot < 1 || petSlot > 16) return;
  auto& panel = MemberPetPanels()[static_cast<size_t>(member)];
  if (!panel) {
    panel = std::make_unique<TRe_MiniPetInfo>();
    panel->PartBase = kMemberPetPartBase;
    panel->Source = 1;
  }
  panel->Index = static_cast<uint8_t>(petSlot);
  panel->SetPosition(at.X, at.Y);
  panel->SetVisible(true);
  panel->DrawPanel();
}

// Asks a temporary panel with the same part base, so the frame offsets agree with the panels drawn
// above without needing one of them to exist.
TPoint MemberPetFramePos(bool sp) {
  TRe_MiniPetInfo panel;
  panel.PartBase = kMemberPetPartBase;
  return sp ? panel.GetSpFramePos() : panel.GetHpFramePos();
}

// The hooks look at Se_MainStatus when they run and not when they are installed, so they can be
// registered before the window exists and do nothing while it is absent.
void InstallMainStatus() {
  FightNeighbours.DrawMemberPetPanel = DrawMemberPetPanel;
  SetWindowMaker("TSe_MainStatus", Se_MainStatus);
  FightNeighbours.SetFightMode = [](uint8_t mode) {
    if (Se_MainStatus) Se_MainStatus->SetFightMode(mode);
  };
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHudResets, [] {
    if (Se_MainStatus) Se_MainStatus->ResetForScene();
  });
  FlowSteps.EnterGame.Add(TEnterGameStep::kMainBars, [] {
    if (Se_MainStatus) Se_MainStatus->Show();
  });
  FigureNeighbours.MarkLevelUp = [] {
    if (Se_MainStatus) Se_MainStatus->Attention[0] = 1;
  };
}

// Shows the ridden vehicle's picture below the panel with one or two gauges beside it. Nothing is
// drawn unless VehicleState is 2, TeamRole isn't 2, a picture is set and the matching item is
// found in the bag.
void TSe_MainStatus::DrawVehicleGauges() {
  if (g_Player == nullptr || PlayerStores == nullptr || FItem == nullptr || CachePicDB == nullptr)
    return;
  const TPlayer& p = *g_Player;
  const uint8_t account = AccountKindOfId(p.Id);
  if ((account >= 105 && account <= 110) || p.VehicleState != 2 || p.TeamRole == 2) return;
  if (VehiclePic == -1) return;
  // In the half and short memory modes the cache may have dropped and reused the picture's
  // index, so it is looked up again by the vehicle's icon when the names no longer agree.
  if (Form1 != nullptr && (Form1->MemoryMode == 1 || Form1->MemoryMode == 2)) {
    const int32_t fresh = FItem->GetIconIndex(p.VehicleItem);
    if (fresh != -1 && CachePicDB->GetPicName(VehiclePic) != CachePicDB->GetPicName(fresh)) {
      VehiclePic = fresh;
    }
  }
  // The item id alone isn't enough, since the bag may hold several of the same vehicle; the cell
  // mark 2 picks out the one whose Attr6 and Attr8 feed the gauges.
  const TThing* ridden = nullptr;
  for (int slot = 1; slot <= kBagSlots && ridden == nullptr; ++slot) {
    const TThing& thing = PlayerStores->Bag[slot];
    if (thing.Count != 0 && thing.ItemId == p.VehicleItem &&
        PlayerStores->BagLocks[static_cast<size_t>(slot)].VehicleCell == 2) {
      ridden = &thing;
    }
  }
  if (ridden == nullptr) return;
  const bool capsule = TFItem::IsVehicleCapsule(ridden->ItemId);
  // A capsule is measured by the item linked to it, when there is one, while its picture and grade
  // remain those of the capsule.
  uint16_t sized = ridden->ItemId;
  if (capsule && FItem->IndexOfId(sized) != 0) {
    const uint16_t held = FItem->Record(FItem->IndexOfId(sized)).LinkedItem;
    if (held != 0) sized = held;
  }
  const TRE_ItemGrid::Size size = TRE_ItemGrid(FItem, kBagSlots, kBagSlots).GetItemSize(sized);
  const int32_t w = size.Width;
  const int32_t h = size.Height;
  if (capsule) {
    CachePicDB->DrawPic(VehiclePic, 5, 200, true, 0);
  } else {
    const int32_t pw = CachePictureWidth(VehiclePic, 0);
    const int32_t ph = CachePictureHeight(VehiclePic, 0);
    // Stretches the picture to 10 pixels per grid cell. A vehicle of 3 by 4 cells fills 5,200 to
    // 35,240, and its gauges start at x = 40 with y = 215 and 220, beside the picture's middle.
    CachePicDB->StretchDrawPic(VehiclePic, TRect{5, 200, 10 * w + 5, 10 * h + 200}, 0, true,
                               TRect{0, 0, pw, ph});
  }
  const int32_t used = static_cast<int32_t>(ridden->Attr6);
  const uint16_t second = ridden->Attr8;
  const int32_t x = 10 * w + 10;
  const int32_t rail = CachePicIndex("icon_rail2");
  // The rails go down before the gauges so that the coloured bars lie on top of them.
  DrawCachePicture(rail, x, 5 * h + 195);
  if (second != 0) DrawCachePicture(rail, x, 5 * h + 200);
  const double scale = VehicleGaugeCapacity(FItem->GetGrade(ridden->ItemId));
  auto gauge = [&](const char* name, double value, int32_t y) {
    const int32_t pic = CachePicIndex(name);
    if (pic == -1) return;
    const int32_t length = GaugeLength(CachePictureWidth(pic, 0), value, scale);
    DrawPicPiece(pic, Bounds(0, 0, length, CachePictureHeight(pic, 0)), x, y);
  };
  // Attr6 counts what is used up, so the first bar shows the rest: a capacity of 1000 with 250
  // used gives 750 out of 1000. Attr8 is shown as it stands against the same capacity, and at 0
  // the second rail and bar are left out.
  gauge("icon_HP2", scale - used, 5 * h + 195);
  if (second != 0) gauge("icon_SP2", second, 5 * h + 200);
}
