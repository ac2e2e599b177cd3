/*
 * Runs an online lottery with two windows: one spins a prize icon and asks the server for a draw,
 * the other lists the prizes. The server sends the prize list and, after a request, the result,
 * both under one message number and told apart by a kind byte. The spin has no timer of its own:
 * it advances when the draw window is painted, and the request goes out only when it ends. Prize
 * tables count from 1, and an item id of 0 marks an empty entry.
 */
#include "quests/La_LotteryOL.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "graphics/wb_tpu_chin.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/ui_display.h"

TLa_LotteryOLForm* LotteryOLForm = nullptr;
TLa_LotteryOLViewForm* LotteryOLViewForm = nullptr;

namespace {

constexpr uint8_t kLotterySub = 1;
constexpr int32_t kLotteryOLScreenWidth = 800;
constexpr int32_t kLotteryOLScreenHeight = 600;
constexpr int kRedraws = 100;
constexpr uint16_t kLotteryOLTextColour = 0x0000;

// 104/1: a kind, then kind 1: used, count, (item, quantity) per prize; kind 2: index, used.
struct TLotteryMessage {
  uint8_t Kind = 0;
  uint8_t Used = 0;
  uint8_t Index = 0;
  std::vector<TLotteryPrize> Prizes;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 1) {
      Used = m.ReadByte();
      // The count is cut to the number of slots, so a longer list from the server can't overfill
      // the windows. Entries beyond the limit are left unread.
      const int count = std::min<int>(m.ReadByte(), TLa_LotteryOLViewForm::kSlots);
      for (int i = 0; i < count; ++i) {
        TLotteryPrize prize;
        prize.ItemId = m.ReadWord();
        prize.Quantity = m.ReadByte();
        Prizes.push_back(prize);
      }
    } else if (Kind == 2) {
      Index = m.ReadByte();
      Used = m.ReadByte();
    }
  }
};

uint32_t MsSince(platform::TDateTime since) {
  // Clock values are in days, so the difference is scaled to milliseconds. A clock set back gives
  // 0, and the cap of 4000000000 stays below the 32-bit limit, because converting a larger double
  // would be undefined.
  const double ms = std::nearbyint((platform::GetClock().Now() - since) * platform::kMsPerDay);
  return ms <= 0 ? 0 : ms >= 4e9 ? 4000000000u : static_cast<uint32_t>(ms);
}

void LotteryOLDrawLine(int32_t x, int32_t y, const std::string& text) {
  if (UIDisplay.BackSurface == nullptr || text.empty()) return;
  TTextStyle style;
  style.Foreground = kLotteryOLTextColour;
  DrawText(*UIDisplay.BackSurface, x, y, text, style);
}

}  // namespace

TLa_LotteryOLViewForm::TLa_LotteryOLViewForm() {
  Name = "TLa_LotteryOLViewForm";
  SetPicture("Article", (kLotteryOLScreenWidth - kBaseWidth) / 2, 60, kBaseWidth, kHeight, false, 0,
             0, 0, 0);
  SetVisible(false);
  for (int i = 1; i <= kSlots; ++i) {
    auto* slot = Create<TCY_ItemImage>(*this);
    // Slots fill downwards in columns of ten: slot 12 gets column 1 and row 1, so it sits at
    // 155,71. Draw uses the same arithmetic for the text and must change with it.
    const int column = (i - 1) / 10, row = (i - 1) % 10;
    slot->SetPicture("", 5 + 150 * column, 35 + 36 * row, 32, 32, false, 0, 0, 0, 0);
    slot->CanDrag = false;
    slot->SetVisible(false);
    Slots[static_cast<size_t>(i)] = slot;
  }
  CloseButton = Create<TSe_Button>(*this);
  CloseButton->SetPicture("Btn_Close_S_1", kBaseWidth - 20, 2, 17, 17, false, 0, 0, 0, 0);
  CloseButton->Hint = "關閉"_b5;
  CloseButton->HasHint = true;
  CloseButton->OnMouseUp = [this] { Hide(); };
  CancelButton = Create<TSe_Button>(*this);
  CancelButton->SetPicture("Btn_Cancel_1", (kBaseWidth - 60) / 2, 400, 60, 20, false, 0, 0, 0, 0);
  CancelButton->OnMouseUp = [this] { Hide(); };
}

TLa_LotteryOLViewForm::~TLa_LotteryOLViewForm() {
  // The global is cleared only if it still names this window, so destroying an old one can't
  // unhook a newer one.
  if (LotteryOLViewForm == this) LotteryOLViewForm = nullptr;
}

void TLa_LotteryOLViewForm::Refresh(const std::array<TLotteryPrize, kSlots + 1>& prizes) {
  // Keeps a copy, because Draw needs the quantities, which the slot images don't hold.
  Shown = prizes;
  int counted = 0;
  for (int i = 1; i <= kSlots; ++i) {
    TCY_ItemImage& slot = *Slots[static_cast<size_t>(i)];
    const TLotteryPrize& prize = prizes[static_cast<size_t>(i)];
    if (prize.ItemId == 0) {
      slot.SetVisible(false);
      continue;
    }
    slot.ItemId = prize.ItemId;
    slot.SetVisible(true);
    if (FItem && FItem->IndexOfId(prize.ItemId) != 0) {
      slot.PicIndex = FItem->GetIconIndex(prize.ItemId);
      ++counted;
    }
  }
  Resize(counted);
}

void TLa_LotteryOLViewForm::Resize(int shown) {
  // Each further ten items add a column: 10 gives (10 - 1) / 10 = 0 extra and 11 gives 1. For 0
  // the integer division -1 / 10 truncates to 0, so an empty list keeps the base width.
  const int32_t width = kBaseWidth + kColumnWidth * ((shown - 1) / 10);
  Width = width;
  Left = (kLotteryOLScreenWidth - width) / 2;
  CloseButton->Left = width - 20;
  CancelButton->Left = (width - CancelButton->Width) / 2;
}

void TLa_LotteryOLViewForm::Draw() {
  TSe_Form::Draw();
  const TPoint at = GetScreenPos();
  LotteryOLDrawLine(at.X + Width / 2 - 32, at.Y + 10, "線上抽獎"_b5);
  for (int i = 1; i <= kSlots; ++i) {
    const TCY_ItemImage& slot = *Slots[static_cast<size_t>(i)];
    if (!slot.Visible || !FItem) continue;
    const TLotteryPrize& prize = Shown[static_cast<size_t>(i)];
    std::string text = FItem->GetName(prize.ItemId);
    // A single item shows its name alone; the count is added from 2 upwards, as in X2.
    if (prize.Quantity >= 2) text += "X" + std::to_string(prize.Quantity);
    const int column = (i - 1) / 10, row = (i - 1) % 10;
    LotteryOLDrawLine(at.X + 40 + 150 * column, at.Y + 45 + 36 * row, text);
  }
}

TLa_LotteryOLForm::TLa_LotteryOLForm() {
  Name = "TLa_LotteryOLForm";
  SetPicture("Form_LotteryOL", (kLotteryOLScreenWidth - 171) / 2,
             (kLotteryOLScreenHeight - 183) / 2, 171, 183, false, 0, 0, 0, 0);
  SetVisible(false);
  auto* close = Create<TSe_Button>(*this);
  close->SetPicture("Btn_Close_s_1", 171 - 20, 2, 17, 17, false, 0, 0, 0, 0);
  close->Hint = "[ESC]";
  close->HasHint = true;
  close->OnMouseUp = [this] { Hide(); };
  auto* draw = Create<TSe_Button>(*this);
  draw->SetPicture("Btn_LotteryOL", (171 - 60) / 2, 140, 60, 24, false, 0, 0, 0, 0);
  draw->OnMouseUp = [this] { StartDraw(); };
  PrizeIcon = Create<TCY_ItemImage>(*this);
  PrizeIcon->SetPicture("Icon_UnKnow", 69, 72, 32, 32, false, 0, 0, 0, 0);
  PrizeIcon->CanDrag = false;
  PrizeIcon->Hint = "點擊查看獎品列表"_b5;
  PrizeIcon->HasHint = true;
  PrizeIcon->OnMouseUp = [] {
    if (LotteryOLViewForm) LotteryOLViewForm->Show();
  };
}

TLa_LotteryOLForm::~TLa_LotteryOLForm() {
  if (LotteryOLForm == this) LotteryOLForm = nullptr;
}

void TLa_LotteryOLForm::StartDraw() {
  // A second click during a spin would otherwise set SpinStart anew and prolong it.
  if (Spinning) return;
  if (Used >= kDrawsPerDay)
    return ShowSystemNotice("抽獎次數已經為0請於隔天重新登入後再進行抽獎"_b5, 1000);
  // Room in the bag is checked before the spin begins, since the request follows by itself at the
  // end with no further check here.
  if (!ThingManage || ThingManage->FindFreeGridSlot(kSizeItem) == 0)
    return ShowSystemNotice("身上欄位空間不足"_b5, 1000);
  Spinning = true;
  SpinStart = platform::GetClock().Now();
}

void TLa_LotteryOLForm::NewIcon() {
  // With no prize there is none to show: the icon stays as it is.
  if (PrizeCount == 0) return;
  uint8_t i = 0;
  // Tries up to 101 times for a prize other than the last one shown, so that the icon visibly
  // changes. The limit matters with a single prize, where no other index exists and the same icon
  // is kept.
  for (int tries = 0; tries <= kRedraws; ++tries) {
    i = static_cast<uint8_t>(platform::GetClock().Random(PrizeCount) + 1);
    if (i != LastIndex) break;
  }
  LastIndex = i;
  ShowItem(Prizes[i].ItemId);
}

void TLa_LotteryOLForm::ShowItem(uint16_t itemId) {
  ShownItem = itemId;
  PrizeIcon->ItemId = itemId;
  PrizeIcon->PicIndex = FItem ? FItem->GetIconIndex(itemId) : -1;
}

void TLa_LotteryOLForm::Spin() {
  if (!Spinning) return;
  const uint32_t t = MsSince(SpinStart);
  if (t < 1600) {
    // One step per 80 ms. Slow painting skips steps instead of catching up: a first paint at 250
    // ms gives k = 3, and the icon changes once.
    const uint8_t k = static_cast<uint8_t>(std::min<uint32_t>(t / 80, 19));
    if (k >= 1 && Step < k) {
      Step = k;
      NewIcon();
    }
    return;
  }
  if (t < kSpinMs) {
    // The slow phase changes the icon at 1600, 1800, 2000 and 2300 ms. Its codes start at 99,
    // above the fast phase's highest step of 19, so the test on Step works across both phases.
    const uint8_t slow = t < 1800 ? 99 : t < 2000 ? 100 : t < 2300 ? 101 : 102;
    if (Step < slow) {
      Step = slow;
      NewIcon();
    }
    return;
  }
  Spinning = false;
  SpinStart = 0;
  // Step has to return to 0, or the 102 left from the slow phase would block every icon change of
  // the next spin.
  Step = 0;
  LastIndex = 0;
  if (FConnect) FConnect->SedMessage(kLotteryMajor, kLotterySub, 0);
}

void TLa_LotteryOLForm::RevPrizeList(uint8_t used, const std::vector<TLotteryPrize>& prizes) {
  Used = used;
  // The table is emptied first, so entries past a shorter new list have item 0 and Refresh hides
  // their slots.
  Prizes = {};
  const size_t count = std::min(prizes.size(), static_cast<size_t>(TLa_LotteryOLViewForm::kSlots));
  std::copy_n(prizes.begin(), count, Prizes.begin() + 1);
  PrizeCount = static_cast<uint8_t>(count);
  if (LotteryOLViewForm) LotteryOLViewForm->Refresh(Prizes);
}

void TLa_LotteryOLForm::RevResult(uint8_t index, uint8_t used) {
  Used = used;
  // An index outside the current list changes only the number of used draws and leaves the icon as
  // the spin left it.
  if (index >= 1 && index <= PrizeCount) ShowItem(Prizes[index].ItemId);
}

void TLa_LotteryOLForm::Show() {
  TSe_FixedForm::Show();
  ShownItem = 0;
  PrizeIcon->ItemId = 65535;
  // Brings back the unknown icon that ShowItem had replaced. Clearing Spinning below also drops a
  // spin left unfinished, which then sends no request.
  PrizeIcon->SetPicture("Icon_UnKnow", 69, 72, 32, 32, false, 0, 0, 0, 0);
  Spinning = false;
  SpinStart = 0;
  Step = 0;
  LastIndex = 0;
}

void TLa_LotteryOLForm::Draw() {
  // Spin runs before the base class paints, so a new icon appears in the same frame.
  Spin();
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  LotteryOLDrawLine(at.X + 84, at.Y + 116, std::to_string(Remaining()));
}

void InstallLottery() {
  SetWindowMaker("TLa_LotteryOLForm", LotteryOLForm);
  SetWindowMaker("TLa_LotteryOLViewForm", LotteryOLViewForm);
  HudNeighbours.LotteryWindowShown = [] {
    return LotteryOLForm != nullptr && LotteryOLForm->Visible;
  };
  // Gives the HUD the number of draws used, not the number remaining that the window prints.
  HudNeighbours.LotteryCount = [] {
    return LotteryOLForm != nullptr ? int{LotteryOLForm->Used} : 0;
  };
  HudNeighbours.ShowLottery = [] {
    if (LotteryOLForm != nullptr) LotteryOLForm->Show();
  };
}

void InstallLotteryMessages(TFConnect& connect) {
  connect.RegisterBuilder(kLotteryMajor, kLotterySub,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterHandler(
      kLotteryMajor, kLotterySub,
      Decoded<TLotteryMessage>([](const TMessageContext&, const TLotteryMessage& f) {
        if (!LotteryOLForm) return;
        if (f.Kind == 1) LotteryOLForm->RevPrizeList(f.Used, f.Prizes);
        if (f.Kind == 2) LotteryOLForm->RevResult(f.Index, f.Used);
      }));
}
