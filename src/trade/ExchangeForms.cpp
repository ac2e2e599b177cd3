/*
 * Runs two windows that leave the server work to PaidServices and do without it when it is null.
 * The code window keeps its edit box and PaidServices->ExchangeCode in step: typing copies the
 * text out, and Sync brings an emptied code back in. The level window stores no state of the
 * player's own; each Draw reads g_Player again, works out rank, badges and progress, and paints
 * them over the form's picture. Its two buttons only pass the press on.
 */
#include "trade/ExchangeForms.h"

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/PlayerStateMessages.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/LookPreviews.h"
#include "support/big5_literal.h"
#include "trade/PaidWindowParts.h"
#include "ui/Se_HInput.h"
#include "world/GameFunctions.h"

TNJ_ExchangeForm* NJ_ExchangeForm = nullptr;
TNJ_VIPForm* NJ_VIPForm = nullptr;

namespace {

constexpr uint16_t kPaidVipWhite = 0xFFFF;
constexpr int32_t kPaidVipDigitWidth = 13;
constexpr int32_t kPaidVipDigitHeight = 15;
constexpr int32_t kPaidVipBarLeft = 60;
constexpr int32_t kPaidVipBarTop = 150;
constexpr int32_t kPaidVipBarRows = 8;
// The preview stands facing the viewer.
constexpr int32_t kPaidVipPreviewObject = -2;
constexpr uint8_t kPaidVipPreviewFrame = 2;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Exchange code

TNJ_ExchangeForm::TNJ_ExchangeForm() {
  Name = "TNJ_ExchangeForm";
  SetVisible(false);
  SetPicture("Form_Exchange2", 150, 250, 264, 193, false, 0, 0, 0, 0);
  PaidButton(*this, "btn_close_s_1", 238, 8, 18, 18, [this] {
    Hide();
  })->SetHint(std::string("[ESC]"));
  Field = PaidField(*this, 60, 90, 144, 16, static_cast<int32_t>(kExchangeCodeMost), false);
  Field->SetHint(std::string("輸入十碼兌換碼"_b5));
  // Enter does not redeem; like Tab it puts the focus back on the code box, the only edit box
  // here.
  Field->OnEnter = [this](uint16_t&, TShiftState) { FocusCode(); };
  Field->OnTab = [this] { FocusCode(); };
  // Each edit is copied out at once. Sync takes an empty ExchangeCode as an order to clear the
  // box, so without this copy it would wipe what the player is typing.
  Field->OnChange = [this] {
    if (PaidServices) PaidServices->ExchangeCode = Field->Text;
  };
  PaidButton(*this, "btn_ok_1", 50, 150, 56, 20, [this] {
    Redeem();
  })->SetHint(std::string("兌換"_b5));
  PaidButton(*this, "Btn_Cancel_1", 158, 150, 56, 20, [this] {
    ClearCode();
  })->SetHint(std::string("關閉"_b5));
}

TNJ_ExchangeForm::~TNJ_ExchangeForm() {
  if (NJ_ExchangeForm == this) NJ_ExchangeForm = nullptr;
}

// The focus moves after the base class has shown the form, so the player can type the code without
// clicking the box first.
void TNJ_ExchangeForm::Show() {
  TSe_Form::Show();
  FocusCode();
}

void TNJ_ExchangeForm::Redeem() {
  if (PaidServices == nullptr) return;
  // The text is copied once more and the window's visibility recorded before the call, so the
  // service works from the state on screen at the press.
  PaidServices->ExchangeCode = Field->Text;
  PaidServices->ExchangeShown = Visible;
  PaidServices->Redeem();
}

// Empties both copies of the code, so that neither the box nor the service keeps the old one. The
// window closes even when there is no service.
void TNJ_ExchangeForm::ClearCode() {
  Field->Clear();
  if (PaidServices) PaidServices->ExchangeCode.clear();
  Hide();
}

void TNJ_ExchangeForm::FocusCode() {
  if (Handler) Handler->InputDevice.SetFocusObject(Field);
}

void TNJ_ExchangeForm::Sync() {
  // Works in one direction only: an emptied code clears the box, but a code that is present is
  // never written into it. The last test spares a box that is already empty from being cleared
  // again.
  if (PaidServices && PaidServices->ExchangeCode.empty() && !Field->Text.empty()) Field->Clear();
}

// ---------------------------------------------------------------------------------------------
// Adventure level

TNJ_VIPForm::TNJ_VIPForm() : Preview(std::make_unique<THuman>(kPaidVipPreviewObject)) {
  Name = "TNJ_VIPForm";
  PaidCentre(*this, "Form_VIP", 341, 223);
  PaidButton(*this, "Btn_Close_S_1", 315, 8, 18, 18, [this] {
    Hide();
  })->SetHint(std::string("關閉"_b5));
  PaidButton(*this, "Btn_VipUseAll", 60, 185, 80, 24, [this] { UseAllBadges(); });
  PaidButton(*this, "Btn_VipReward_1", 200, 185, 80, 24, [this] { ClaimReward(); });
}

TNJ_VIPForm::~TNJ_VIPForm() {
  if (NJ_VIPForm == this) NJ_VIPForm = nullptr;
}

void TNJ_VIPForm::UseAllBadges() {
  if (PaidServices) PaidServices->UseAllBadges();
}

void TNJ_VIPForm::ClaimReward() {
  if (PaidServices) PaidServices->ClaimReward();
}

// Draws the level one digit at a time, 13 pixels apart, cutting each digit from the strip picture.
// Draws nothing when the strip has no picture or the picture cache is absent.
void TNJ_VIPForm::DrawDigits(int32_t x, int32_t y, uint8_t level) const {
  const int32_t strip = PaidPicture(DigitStrip);
  if (strip < 0 || CachePicDB == nullptr) return;
  // The strip is the one the status bar and the character window read with its cells side by
  // side; a strip standing upright is read from the top down.
  const bool sideBySide = CachePicDB->GetPicWidth(strip) > CachePicDB->GetPicHeight(strip);
  const std::string digits = std::to_string(level);
  for (size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[i] - '0';
    // The strip runs 1 to 9 and then 0, so digit 0 is cell 9 and digit 7 is cell 6. Level 10 takes
    // cells 0 and 9; lying side by side these are the columns 0 to 13 and 117 to 130.
    const int cell = d == 0 ? 9 : d - 1;
    const TRect piece = sideBySide ? TRect{cell * kPaidVipDigitWidth, 0,
                                           (cell + 1) * kPaidVipDigitWidth, kPaidVipDigitHeight}
                                   : TRect{0, cell * kPaidVipDigitHeight, kPaidVipDigitWidth,
                                           (cell + 1) * kPaidVipDigitHeight};
    CachePicDB->DrawPicRect(strip, x + static_cast<int32_t>(i) * kPaidVipDigitWidth, y, piece,
                            true);
  }
}

void TNJ_VIPForm::DrawPreview(TPoint at) {
  THuman& figure = *Preview;
  figure.CopyLookFromPlayer();
  // The object number, frame and position are set after the look is copied, so that they hold
  // whatever the copy brought along. With the window at (100, 50) the figure stands at (160, 190).
  figure.ObjectNo = kPaidVipPreviewObject;
  figure.Frame = kPaidVipPreviewFrame;
  figure.FrameIndex = 0;
  figure.PosX = figure.ScreenX = at.X + kPreviewAt.X;
  figure.PosY = figure.ScreenY = at.Y + kPreviewAt.Y;
  // A look no set can draw leaves the place empty.
  DrawHumanLook(figure);
}

void TNJ_VIPForm::Draw() {
  TSe_Form::Draw();
  // Without a player the window still shows its background, but nothing that depends on the
  // player.
  if (g_Player == nullptr) return;
  const TPoint at = GetScreenPos();
  const uint8_t level = g_Player->Effects.AdventureLevel;
  DrawPreview(at);
  PaidDrawText(*this, 120, 40, g_Player->Name, kPaidVipWhite);
  Rank = AdventureRank(level);
  // Rank 0 leaves the prefix empty, and with it RankPicture, so neither the rank picture nor the
  // level digits are drawn.
  const std::string prefix = Rank > 0 ? VipIconPrefix(Rank) : std::string();
  RankPicture = prefix.empty() ? std::string() : prefix + "1";
  // Only the first rank has a strip of its own; the others keep the strip last chosen.
  if (Rank == 1) DigitStrip = "Num_VVip_1";
  if (!RankPicture.empty()) {
    PaidDrawPicture(RankPicture, at.X + 120, at.Y + 65);
    DrawDigits(at.X + 160, at.Y + 70, level);
  }
  Badges = CountItem(kAdventureItem);
  PaidDrawPicture(PaidItemIcon(kAdventureItem), at.X + 120, at.Y + 100);
  PaidDrawText(*this, 160, 110, std::to_string(Badges), kPaidVipWhite);
  // An empty table stands in while there is no g_HumManage, so the progress call below still has
  // something to refer to. It is static because one shared instance serves every frame.
  static const std::vector<int32_t> kNoTable;
  Progress = AdventureProgressOf(level, g_Player->Effects.AdventureExp,
                                 g_HumManage ? g_HumManage->AdventureTable : kNoTable);
  const int32_t bar = PaidPicture("Panel43");
  // The bar is filled by cropping: the first BarWidth columns of the picture are drawn at full
  // scale, and a width of 0 draws nothing.
  if (bar >= 0 && CachePicDB && Progress.BarWidth > 0)
    CachePicDB->DrawPicRect(bar, at.X + kPaidVipBarLeft, at.Y + kPaidVipBarTop,
                            TRect{0, 0, Progress.BarWidth, kPaidVipBarRows}, true);
  PaidDrawTextRight(*this, kPaidVipBarLeft + kBarWidth + 60, kPaidVipBarTop - 4,
                    std::to_string(Progress.Progress) + "/" + std::to_string(Progress.Goal),
                    kPaidVipWhite);
  const std::string line = "使用冒險徽章達指定數量即可提升等級"_b5;
  // Centres the line at 8 pixels a byte. Its 17 characters are 34 bytes in Big5, so 272 pixels,
  // and a width of 341 puts it at x = 34.
  PaidDrawText(*this, (Width - static_cast<int32_t>(line.size()) * 8) / 2, 165, line,
               kPaidVipWhite);
}
