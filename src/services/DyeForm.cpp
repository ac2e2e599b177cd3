/*
 * Lets the player try a dye's colour on two preview figures and asks the server for it. Using a
 * dye item stores its slot and kind on the global form before toggling it, because opening picks
 * the icon and the look digits from that kind. The arrows then change both figures and
 * CurrentChannels together, and the message builder later reads the slot and those channels
 * straight off the form. The player object is only read here.
 */
#include "services/DyeForm.h"

#include <memory>
#include <string_view>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "items/AC_Item.h"
#include "items/ItemUseNeighbours.h"
#include "items/LookPreviews.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TTH_ChangeColorForm* TH_ChangeColorForm = nullptr;

namespace {

constexpr uint8_t kDyeSub = 38;
constexpr int32_t kDyeFormWidth = 258;
constexpr int32_t kDyeFormHeight = 323;
constexpr int32_t kPreviewObject = -2;
constexpr int32_t kTopDigit = 9;
constexpr uint8_t kDyePortraitFrame = 1;
constexpr uint8_t kDyeStandingFrame = 11;
constexpr TPoint kDyePortraitAt{69, 100};
constexpr TPoint kDyeStandingAt{165, 140};
constexpr TPoint kDyeKindIconAt{95, 20};
// The kind icons sit loose in the default skin's folder, not in the skin lists.
constexpr const char* kDyeIconFolder = "Menu\\Skins\\default\\";

// The look of the player a transform hides: both previews show the own colours.
void TakeOwnLook(THuman& figure) {
  figure.CopyLookFromPlayer();
  // Without a transform the copied look is already the player's own. Under one, the kept body and
  // the second pattern replace what was copied.
  if (g_Player == nullptr || g_Player->TransformNpcId == 0) return;
  figure.TransformNpcId = 0;
  figure.BodyType = g_Player->KeptBodyType;
  figure.BodyLook = g_Player->KeptBodyLook;
  figure.LookPattern = g_Player->LookPattern2;
}

}  // namespace

// The result numbers the kinds for DyeKindIconName and DyeFirstDigit too, so the three must agree:
// item kind 102 gives 3, whose digits start at 39.
int32_t DyeKindOfItem(uint16_t itemId) {
  if (FItem == nullptr || itemId == 0) return 0;
  switch (FItem->GetKind(itemId)) {
    case 56:
      return 1;
    case 57:
      return 2;
    case 102:
      return 3;
    case 148:
      return 4;
    default:
      return 0;
  }
}

const char* DyeKindIconName(int32_t dyeKind) {
  // Entry 0 is a filler so that the kind indexes the table directly; the range check comes before
  // the access.
  static const char* const kIcons[] = {"", "Icon_hair", "Icon_Skin", "icon_eye", "Icon_Part_3"};
  return dyeKind >= 1 && dyeKind <= 4 ? kIcons[dyeKind] : "";
}

// Each kind owns three neighbouring digits: 3 to 5, 6 to 8, 39 to 41 and 9 to 11. Callers must
// test for -1 before indexing.
int DyeFirstDigit(int32_t dyeKind) {
  switch (dyeKind) {
    case 1:
      return 3;
    case 2:
      return 6;
    case 3:
      return 39;
    case 4:
      return 9;
    default:
      return -1;
  }
}

TTH_ChangeColorForm::TTH_ChangeColorForm()
    : Portrait(std::make_unique<THuman>(kPreviewObject)),
      Standing(std::make_unique<THuman>(kPreviewObject)) {
  Name = "TTH_ChangeColorForm";
  SetVisible(false);
  SetPicture("Form_ChangeColor_1", 150, 100, kDyeFormWidth, kDyeFormHeight, true, 0, 0,
             kDyeFormWidth, kDyeFormHeight);
  Width = kDyeFormWidth;
  Height = kDyeFormHeight;
  // The channel is captured by value, so each button keeps its own number. The rows lie 31 pixels
  // apart, at 187, 218 and 249.
  for (int i = 1; i <= kDyeChannels; ++i) {
    MakePictureButton(*this, "Btn_ArrowL_2", 61, 31 * i + 156, 17, 17, [this, i] {
      ChannelDown(i);
    })->Tag = i;
    MakePictureButton(*this, "Btn_ArrowR_2", 197, 31 * i + 156, 17, 17, [this, i] {
      ChannelUp(i);
    })->Tag = i;
  }
  MakePictureButton(*this, "Btn_primal_1", 44, 153, 56, 20, [this] { RestoreOriginal(); });
  MakePictureButton(*this, "btn_ok_1", 64, 283, 56, 20, [this] { ConfirmClick(); });
  MakePictureButton(*this, "btn_close_1", 128, 283, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 208, 22, 18, 18, [this] { Hide(); });
  if (CachePicDB != nullptr)
    for (int kind = 1; kind <= 4; ++kind)
      CachePicDB->LoadBmpFile(kDyeIconFolder, DyeKindIconName(kind), true, 0);
}

// Defined here because the header only forward declares THuman, and unique_ptr needs the complete
// type to delete it.
TTH_ChangeColorForm::~TTH_ChangeColorForm() = default;

void TTH_ChangeColorForm::ToggleVisible() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

void TTH_ChangeColorForm::ReadChannels() {
  const int first = DyeFirstDigit(DyeKind);
  if (first < 0) return;
  // Only the standing figure is stripped; the digits below are read from the portrait.
  if (DyeKind == 4) {
    for (TEquip& equip : Standing->Equip) equip.ItemId = 0;
  }
  // Channels count from 1 and element 0 stays unused. For kind 2, channels 1 to 3 read digits 6, 7
  // and 8.
  for (int i = 1; i <= kDyeChannels; ++i) {
    const int32_t digit = Portrait->LookPattern[static_cast<size_t>(first + i - 1)];
    OriginalChannels[static_cast<size_t>(i)] = digit;
    CurrentChannels[static_cast<size_t>(i)] = digit;
  }
}

// Writes both figures and the channel in one step, so the previews, the bars and the request stay
// in agreement. The value is not clamped here; the arrow handlers keep their steps within 0..9.
void TTH_ChangeColorForm::SetDigit(int channel, int32_t value) {
  const int first = DyeFirstDigit(DyeKind);
  if (first < 0 || channel < 1 || channel > kDyeChannels) return;
  const auto at = static_cast<size_t>(first + channel - 1);
  Portrait->LookPattern[at] = static_cast<uint8_t>(value);
  Standing->LookPattern[at] = static_cast<uint8_t>(value);
  CurrentChannels[static_cast<size_t>(channel)] = value;
}

void TTH_ChangeColorForm::ChannelDown(int channel) {
  if (channel < 1 || channel > kDyeChannels) return;
  const int32_t value = CurrentChannels[static_cast<size_t>(channel)];
  // Stepping below 0 would wrap to 255 in the figures' byte-sized digits.
  if (value <= 0) return;
  SetDigit(channel, value - 1);
}

void TTH_ChangeColorForm::ChannelUp(int channel) {
  if (channel < 1 || channel > kDyeChannels) return;
  const int32_t value = CurrentChannels[static_cast<size_t>(channel)];
  if (value >= kTopDigit) return;
  SetDigit(channel, value + 1);
}

// Goes back to the digits read at the last opening and leaves the window open.
void TTH_ChangeColorForm::RestoreOriginal() {
  for (int i = 1; i <= kDyeChannels; ++i) SetDigit(i, OriginalChannels[static_cast<size_t>(i)]);
}

void TTH_ChangeColorForm::ConfirmClick() {
  // The body comes from the builder in InstallDyeMessages, and Hide clears neither the slot nor
  // the channels it reads.
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kDyeSub, 0);
  Hide();
}

int32_t TTH_ChangeColorForm::BarWidth(int channel) const {
  if (channel < 1 || channel > kDyeChannels) return 0;
  // Digit 5 gives 60 pixels and digit 9 gives 108.
  return kDyeBarStep * CurrentChannels[static_cast<size_t>(channel)];
}

void TTH_ChangeColorForm::Show() {
  TSe_FixedForm::Show();
  TakeOwnLook(*Portrait);
  TakeOwnLook(*Standing);
  // Reset first, so an icon that is not found leaves none rather than the previous kind's.
  KindIcon = -1;
  const std::string_view icon = DyeKindIconName(DyeKind);
  if (CachePicDB != nullptr && !icon.empty()) {
    KindIcon = CachePicDB->FindPicIndex(icon);
    // The constructor's load may not have supplied the icon, so the packed data is tried once and
    // the lookup repeated.
    if (KindIcon < 0) {
      CachePicDB->LoadFromMrg(icon, kMrgBmp, true, 0);
      KindIcon = CachePicDB->FindPicIndex(icon);
    }
  }
  // Must follow the look copies above, since the digits come from the portrait.
  ReadChannels();
}

void TTH_ChangeColorForm::Hide() {
  TSe_FixedForm::Hide();
}

void TTH_ChangeColorForm::Draw() {
  TSe_FixedForm::Draw();
  if (!Visible) return;
  // Taken anew at each draw, so the figures follow the window when it moves.
  const TPoint at = GetScreenPos();
  THuman& portrait = *Portrait;
  portrait.PosX = portrait.ScreenX = at.X + kDyePortraitAt.X;
  portrait.PosY = portrait.ScreenY = at.Y + kDyePortraitAt.Y;
  portrait.Frame = kDyePortraitFrame;
  portrait.FrameIndex = 0;
  DrawHumanLook(portrait);
  THuman& standing = *Standing;
  standing.PosX = standing.ScreenX = at.X + kDyeStandingAt.X;
  standing.PosY = standing.ScreenY = at.Y + kDyeStandingAt.Y;
  standing.Frame = kDyeStandingFrame;
  if (Twb_MemSur* back = DrawableBackSurface())
    standing.Draw(*back, TFigureDrawOptions{0, 1, 0, 255});
  if (KindIcon >= 0 && CachePicDB != nullptr)
    CachePicDB->DrawPic(KindIcon, at.X + kDyeKindIconAt.X, at.Y + kDyeKindIconAt.Y, true);
  static const char* const kBars[] = {"Color_R", "Color_G", "Color_B"};
  for (int i = 1; i <= kDyeChannels; ++i) {
    const int32_t w = BarWidth(i);
    if (w <= 0) continue;
    if (CachePicDB == nullptr) return;
    const int picture = CachePicDB->GetPicIndex(kBars[i - 1]);
    if (picture < 0) continue;
    // The bar picture is cropped to the width, not scaled. A full bar runs from 84 to 192, just
    // short of the right arrow at 197.
    CachePicDB->DrawPicRect(picture, at.X + 84, at.Y + 31 * i + 160, TRect{0, 0, w, 15}, true);
  }
}

void InstallDyeForm() {
  SetWindowMaker("TTH_ChangeColorForm", TH_ChangeColorForm);
  ItemUseNeighbours.UseDye = [](uint8_t slot) {
    if (TH_ChangeColorForm == nullptr) return;
    TH_ChangeColorForm->DyeSlot = slot;
    TH_ChangeColorForm->DyeKind = DyeKindOfItem(BagItemIdAt(slot));
    TH_ChangeColorForm->ToggleVisible();
  };
}

void InstallDyeMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kDyeSub, [](TMessageWriter& m, uint8_t, int32_t) {
    const TTH_ChangeColorForm* f = TH_ChangeColorForm;
    // Bag slots count from 1 to 50; outside that range, or without the form, no byte is written.
    if (f == nullptr || f->DyeSlot < 1 || f->DyeSlot > 50) return false;
    // The body is four bytes: slot 7 with channels 2, 0 and 9 gives 7, 2, 0, 9.
    m.Byte(static_cast<uint8_t>(f->DyeSlot));
    for (int i = 1; i <= kDyeChannels; ++i)
      m.Byte(static_cast<uint8_t>(f->CurrentChannels[static_cast<size_t>(i)]));
    return true;
  });
}
