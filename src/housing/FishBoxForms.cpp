/*
 * Turns clicks and events of the bowl's world into server requests, and the server's answers into
 * counters, fish, food and windows. A request is a pending action, sometimes with a value, stored
 * in the bowl form before FishSend runs; the answer is read into TFishTankFields and acted on in
 * RevFishTank. While the bowl is visible, Render steps the world after the base window's work. The
 * buy window has no request fields of its own: it writes the bowl's and picks from the bowl's list
 * of kinds, so it does nothing useful without a bowl. The loader makers at the end set the global
 * pointers through which the windows find each other.
 */
#include "housing/FishBoxForms.h"

#include <algorithm>
#include <memory>
#include <string>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/HomeState.h"
#include "housing/UtensilManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TFishBoxForm* FishBoxForm = nullptr;
TFishBuyForm* FishBuyForm = nullptr;
TFishAnnotate* FishAnnotate = nullptr;

namespace {

constexpr uint8_t kFishFeedSub = 97;
constexpr uint8_t kFishSub = 98;
// The value 2 stands for feeding under sub 97 and for buying under sub 98, so an action has a
// meaning only together with its sub.
constexpr uint8_t kFishFeedAction = 2;
constexpr uint8_t kFishBuyButtonAction = 3;
constexpr uint8_t kFishDiscardButtonAction = 4;
constexpr uint8_t kFishBuyAction = 2;
constexpr uint8_t kFishDiscardAction = 5;
constexpr uint8_t kFishFirstSoldKind = 3;
constexpr uint8_t kFishLastSoldKind = 7;

// Callers fill the bowl's pending fields first, as the call itself passes only the sub. Without a
// connection the request is dropped and the fields stay set.
void FishSend(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kItemMajor, sub, 0);
}

void FishCount(int32_t x, int32_t y, int32_t value) {
  Twb_MemSur* surface = UIDisplay.BackSurface;
  if (!surface) return;
  TTextStyle style;
  style.Foreground = 0xFFFF;
  DrawText(*surface, x, y, std::to_string(value), style);
}

void FishPicture(const std::string& name, int32_t x, int32_t y) {
  const int32_t index = CachePicIndex(name);
  if (CachePicDB && index >= 0) CachePicDB->DrawPic(index, x, y, true);
}

}  // namespace

// The functions capture nothing and look at CachePicDB on each call, so the set can be built
// before the cache exists and copied to several owners.
TFishPictures CacheFishPictures() {
  TFishPictures p;
  p.Index = [](const std::string& name) -> int32_t {
    if (!CachePicDB) return -1;
    // The fish and the food come from the archives; the bubble from the skin folder.
    if (name == "Icon_Bubble_2") return CachePicIndex(name);
    int index = CachePicDB->GetPicIndex(name);
    // A miss loads the picture from the archive and asks again; a second -1 goes back to the
    // caller as "no picture".
    if (index == -1) {
      CachePicDB->LoadFromMrg(name, kMrgBmp, true, 0);
      index = CachePicDB->GetPicIndex(name);
    }
    return index;
  };
  p.Size = [](int32_t index) -> std::pair<int32_t, int32_t> {
    if (!CachePicDB) return {0, 0};
    return {CachePicDB->GetPicWidth(index), CachePicDB->GetPicHeight(index)};
  };
  p.Draw = [](int32_t index, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    // DrawPicRect takes corners, not a size: a 40 by 30 part at (40, 30) becomes {40, 30, 80, 60}.
    // Empty parts are skipped.
    if (CachePicDB && w > 0 && h > 0)
      CachePicDB->DrawPicRect(index, x, y, {sx, sy, sx + w, sy + h}, true);
  };
  return p;
}

// The operation decides how many bytes follow, so it must be read first. Fields that an operation
// does not carry keep their earlier values.
void TFishTankFields::Read(TMessageView& m) {
  Operation = m.ReadByte();
  switch (Operation) {
    case 2:
    case 5:
    case 7:
      First = m.ReadByte();
      break;
    case 6:
    case 11:
      First = m.ReadByte();
      Second = m.ReadByte();
      break;
    case 9:
      for (uint8_t& kind : Kinds) kind = m.ReadByte();
      break;
    default:
      break;
  }
}

TFishBoxForm::TFishBoxForm()
    : FishManage(std::make_unique<TFishManage>()),
      FoodManage(std::make_unique<TFoodManage>()),
      BubbleManage(std::make_unique<TBubbleManage>()) {
  Name = "TFishBoxForm";
  SetVisible(false);
  const TFishPictures pictures = CacheFishPictures();
  FishManage->Pictures = pictures;
  FoodManage->Pictures = pictures;
  BubbleManage->Pictures = pictures;
  // Capturing this is sound because the form owns both managers and they cannot outlive it.
  FishManage->Report = [this](uint8_t action, uint8_t value) { Report(action, value); };
  FoodManage->Report = [this](uint8_t action, uint8_t value) { Report(action, value); };
  CloseButton = MakePictureButton(
      *this, "Btn_Minimize_1", 0, 5, 18, 18, [this] { Hide(); }, "離開"_b5);
  AddFishButton = MakePictureButton(
      *this, "Btn_AddFish", 405, 330, 30, 16, [this] { BuyClick(); }, "購魚"_b5);
  DelFishButton = MakePictureButton(
      *this, "Btn_DelFish", 360, 323, 30, 28, [this] { DiscardClick(); }, "丟棄"_b5);
  QueryButton = MakePictureButton(
      *this, "query", 315, 323, 27, 27,
      [] {
        if (FishAnnotate) FishAnnotate->Show();
      },
      "說明"_b5);
}

TFishBoxForm::~TFishBoxForm() {
  // The global is cleared only while it still names this window, so a late destruction cannot wipe
  // the pointer to a newer one.
  if (FishBoxForm == this) FishBoxForm = nullptr;
}

void TFishBoxForm::Show() {
  // The skin is loaded on first use and gives the window its size.
  if (Width == 0) {
    // Width 0 means the skin has not been loaded; if the cache or picture is missing it stays 0
    // and the next Show tries again. A 600 by 360 skin is centred on the 800 by 600 screen at
    // (100, 120). The close button was created at x 0 and gets its real place only now that the
    // width is known.
    const int32_t skin = CachePicIndex("fishbow");
    if (CachePicDB && skin >= 0) {
      const int32_t w = CachePicDB->GetPicWidth(skin);
      const int32_t h = CachePicDB->GetPicHeight(skin);
      SetPicture("fishbow", (800 - w) / 2, (600 - h) / 2, w, h, true, 0, 0, w, h);
      Width = w;
      Height = h;
      CloseButton->SetPosition(w - 17, 5);
    }
  }
  FishManage->Prepare();
  TSe_FixedForm::Show();
}

bool TFishBoxForm::ShowsOwnerParts() const {
  return UtensilManage.InOwnHome();
}

// Food falls before the hunt, so the fish seek and eat it at this frame's depth. Eating comes last
// because it may change the foods that SeekFood only reads.
void TFishBoxForm::StepWorld() {
  FishManage->Step();
  FoodManage->Fall();
  BubbleManage->Step();
  FishManage->SeekFood(FoodManage->Foods);
  FishManage->EatCheck(FoodManage->Foods);
}

void TFishBoxForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // A home window outside a home's house floors goes away.
  if (!OnHouseFloor()) return Hide();
  TSe_FixedForm::Render(Input);
  // Visible is tested a second time so that a window hidden during the base Render does not step
  // its world.
  if (Visible) StepWorld();
}

void TFishBoxForm::Draw() {
  TSe_FixedForm::Draw();
  FishManage->Draw(Left, Top, Width);
  FoodManage->Draw(Left, Top, Width, Height);
  BubbleManage->Draw(Left, Top);
  const bool own = ShowsOwnerParts();
  AddFishButton->SetVisible(own);
  DelFishButton->SetVisible(own);
  if (!own) return;
  // The food icon and number disappear together at zero, while the money below is shown even when
  // it is 0.
  if (FoodCount > 0) {
    FishPicture("2821", Left + 494, Top + 321);
    FishCount(Left + 515, Top + 340, FoodCount);
  }
  FishPicture("GdMoney2", Left + 452, Top + 320);
  FishCount(Left + 480, Top + 340, MoneyCount);
}

// A click drops nothing yet: FeedX holds its screen position until operation 2 answers and
// RevFishTank adds the food. FeedMode is switched on by operations 1 and 5 and off by 3.
void TFishBoxForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseDown(Shift, X, Y);
  if (FeedMode == 0 || !Draggable) return;
  PendingAction = kFishFeedAction;
  FeedX = X;
  FishSend(kFishFeedSub);
}

// Only asks; the buy window opens when operation 8 arrives, and the discard window likewise with
// operation 10.
void TFishBoxForm::BuyClick() {
  PendingAction = kFishBuyButtonAction;
  FishSend(kFishSub);
}

void TFishBoxForm::DiscardClick() {
  PendingAction = kFishDiscardButtonAction;
  FishSend(kFishSub);
}

void TFishBoxForm::Report(uint8_t action, uint8_t value) {
  PendingAction = action;
  PendingValue = value;
  FishSend(kFishSub);
}

void TFishBoxForm::RevFishTank(const TFishTankFields& f) {
  switch (f.Operation) {
    case 1:
      FeedMode = 1;
      break;
    case 2:
      // The count is taken from the answer, not reduced here, so the counter follows the server.
      FoodCount = f.First;
      FoodManage->AddFood(FeedX, Left);
      PlaySoundFile("sound\\9911.wav");
      break;
    case 3:
      FeedMode = 0;
      break;
    case 4:
      SystemNotice("無法使用魚飼料"_b5, notice::kBriefMs);
      break;
    case 5:
      FeedMode = 1;
      FoodCount = f.First;
      SystemNotice("魚飼料已放置於魚缸"_b5, notice::kBriefMs);
      break;
    case 6:
      // The bought fish joins the bowl with the next fish list.
      MoneyCount = f.Second;
      break;
    case 7:
      MoneyCount = f.First;
      break;
    case 8:
      if (FishBuyForm) FishBuyForm->Open(TFishBuyForm::kBuy);
      break;
    case 9:
      // This also renews the list of kinds that the discard window pages through, possibly while
      // that window is open.
      FishManage->SetFishList(f.Kinds);
      break;
    case 10:
      if (FishBuyForm) FishBuyForm->Open(TFishBuyForm::kDiscard);
      break;
    case 11:
      // Money comes first and food second here, whereas operation 6 carries the money in its
      // second byte.
      MoneyCount = f.First;
      FoodCount = f.Second;
      Show();
      break;
    case 12:
      SystemNotice("魚缸空間已滿"_b5, notice::kBriefMs);
      break;
    default:
      break;
  }
}

TFishBuyForm::TFishBuyForm() {
  Name = "TFishBuyForm";
  SetPicture("FormBuyFish", 0, 0, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_S_1", 191, 26, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 130, 210, 56, 20, [this] { Hide(); });
  OkButton = MakePictureButton(*this, "Btn_ok_1", 54, 210, 56, 20, [this] { OkClick(); });
  LeftButton = MakePictureButton(*this, "Arrow_L3", 28, 130, 21, 21, [this] { LeftClick(); });
  RightButton = MakePictureButton(*this, "Arrow_R3", 191, 130, 21, 21, [this] { RightClick(); });
  Pictures = CacheFishPictures();
}

TFishBuyForm::~TFishBuyForm() {
  if (FishBuyForm == this) FishBuyForm = nullptr;
}

// Used only for display: OkClick sends the kind without a price. Kinds that are not sold give 0.
int32_t TFishBuyForm::Price(uint8_t kind) {
  switch (kind) {
    case 3:
      return 50;
    case 4:
      return 60;
    case 5:
      return 10;
    case 6:
      return 100;
    case 7:
      return 150;
    default:
      return 0;
  }
}

void TFishBuyForm::Open(uint8_t mode) {
  TFishBoxForm* bowl = FishBoxForm;
  if (!bowl || (mode != kBuy && mode != kDiscard)) return;
  Mode = mode;
  int32_t x = bowl->Left - Width;
  if (x < 0) x = bowl->Left + bowl->Width;
  // Example: a bowl 400 wide at 200 leaves no room on its left (200 - 243 < 0), so x becomes 600.
  // As 843 passes 800, over is 63, x becomes 537 and the bowl moves to 137, its right edge again
  // touching this window.
  if (x + Width >= 800) {
    const int32_t over = x + Width - 780;
    x = 780 - Width;
    bowl->Left -= over;
  }
  SetPicture(mode == kBuy ? "FormBuyFish" : "FormDelFish", x, bowl->Top, kWidth, kHeight, true, 0,
             0, kWidth, kHeight);
  Left = x;
  Top = bowl->Top;
  if (mode == kBuy) {
    ShownKind = kFishFirstSoldKind;
  } else {
    ListIndex = 0;
    const auto& kinds = bowl->FishManage->Kinds;
    // Kind 0 means there is nothing to discard; Draw hides the window when it meets it.
    ShownKind = kinds.empty() ? 0 : kinds.front();
  }
  Show();
}

void TFishBuyForm::LeftClick() {
  if (Mode == kBuy) {
    ShownKind =
        ShownKind <= kFishFirstSoldKind ? kFishLastSoldKind : static_cast<uint8_t>(ShownKind - 1);
    return;
  }
  if (!FishBoxForm || FishBoxForm->FishManage->Kinds.empty()) return;
  const auto& kinds = FishBoxForm->FishManage->Kinds;
  const auto count = static_cast<int32_t>(kinds.size());
  // The list may have shrunk since the last click, so the index is also held to its end: index 5
  // in a list of 3 gives 2. From the first entry it wraps to the last.
  ListIndex = ListIndex <= 0 ? count - 1 : std::min(ListIndex - 1, count - 1);
  ShownKind = kinds[static_cast<size_t>(ListIndex)];
}

void TFishBuyForm::RightClick() {
  if (Mode == kBuy) {
    ShownKind =
        ShownKind >= kFishLastSoldKind ? kFishFirstSoldKind : static_cast<uint8_t>(ShownKind + 1);
    return;
  }
  if (!FishBoxForm || FishBoxForm->FishManage->Kinds.empty()) return;
  const auto& kinds = FishBoxForm->FishManage->Kinds;
  const auto count = static_cast<int32_t>(kinds.size());
  // The comparison covers both the last entry and an index left beyond a shortened list; each
  // starts again at 0.
  ListIndex = ListIndex + 1 >= count ? 0 : ListIndex + 1;
  ShownKind = kinds[static_cast<size_t>(ListIndex)];
}

void TFishBuyForm::OkClick() {
  TFishBoxForm* bowl = FishBoxForm;
  if (!bowl) return;
  // Buying leaves the window open, so another fish can be bought at once; discarding closes it.
  if (Mode == kBuy) {
    bowl->PendingAction = kFishBuyAction;
    bowl->PendingValue = ShownKind;
    FishSend(kFishSub);
    return;
  }
  auto& kinds = bowl->FishManage->Kinds;
  if (ListIndex < 0 || ListIndex >= static_cast<int32_t>(kinds.size())) return Hide();
  bowl->PendingAction = kFishDiscardAction;
  bowl->PendingValue = ShownKind;
  // The kind leaves the local list at once, without waiting for the answer; the next fish list
  // from the server rebuilds it.
  kinds.erase(kinds.begin() + ListIndex);
  FishSend(kFishSub);
  Hide();
}

void TFishBuyForm::Draw() {
  TSe_FixedForm::Draw();
  // ShownKind indexes the eight previews directly, so this range test must come before the access.
  if (ShownKind < 1 || ShownKind > 7) return Hide();
  TFish& preview = Previews[ShownKind];
  // The picture is looked up the first time a kind is shown and then kept. The strip has four
  // frames across and two down, so 200 by 80 gives frames of 50 by 40.
  if (preview.Picture < 0 && Pictures.Index) {
    const int32_t picture = Pictures.Index("fish_0" + std::to_string(ShownKind));
    const auto [w, h] = Pictures.Size ? Pictures.Size(picture) : std::pair<int32_t, int32_t>{};
    if (picture >= 0) {
      preview.Picture = picture;
      preview.Shown = true;
      preview.FrameWidth = w / 4;
      preview.FrameHeight = h / 2;
      preview.X = 100;
      preview.Y = 150;
    }
  }
  // A kind without a picture cannot be shown.
  if (preview.Picture < 0) return Hide();
  // Frames up to 39 wide shift right by 10, wider ones left by 5.
  const int32_t dx = preview.FrameWidth / 2 < 20 ? 10 : -5;
  if (Pictures.Draw)
    Pictures.Draw(preview.Picture, Left + dx + preview.X, Top - 30 + preview.Y, 0, 0,
                  preview.FrameWidth, preview.FrameHeight);
  if (Mode != kBuy) return;
  FishPicture("GdMoney2", Left + 90, Top + 160);
  if (UIDisplay.BackSurface) {
    TTextStyle style;
    style.Foreground = TextColor;
    DrawText(*UIDisplay.BackSurface, Left + 120, Top + 170, std::to_string(Price(ShownKind)),
             style);
  }
}

TFishAnnotate::TFishAnnotate() {
  Name = "TFishAnnotate";
  SetPicture("Fishbowl_Explan_Form", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true,
             0, 0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_S_1", 299, 26, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 145, 456, 56, 20, [this] { Hide(); });
}

TFishAnnotate::~TFishAnnotate() {
  if (FishAnnotate == this) FishAnnotate = nullptr;
}

// Each maker passes ownership to the loader and keeps only a plain pointer in the global. The
// second function resets that pointer, which is why users test it for null.
void InstallFishBoxForms() {
  SetLoaderMaker("TFishBoxForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                auto window = std::make_unique<TFishBoxForm>();
                                                FishBoxForm = window.get();
                                                return window;
                                              },
                                              [] { FishBoxForm = nullptr; }});
  SetLoaderMaker("TFishAnnotate", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                 auto window = std::make_unique<TFishAnnotate>();
                                                 FishAnnotate = window.get();
                                                 return window;
                                               },
                                               [] { FishAnnotate = nullptr; }});
  SetLoaderMaker("TFishBuyForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                auto window = std::make_unique<TFishBuyForm>();
                                                FishBuyForm = window.get();
                                                return window;
                                              },
                                              [] { FishBuyForm = nullptr; }});
}
