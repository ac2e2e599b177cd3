/*
 * Runs the auto-play window: its controls hold a working copy of the settings, and ApplyAutoPlay
 * clamps that copy, writes it into g_Player->AutoPlay, sends it and saves it. Loading goes the
 * other way, from the file through FillFrom into the controls and, with apply, through
 * CopyIntoPlayer into the player. Entering a scene only raises ReloadPending, so the file is read
 * when the window is next shown. EndAutoPlay is the shared shutdown for a local stop and one
 * ordered by the server. Options, values and discard slots are indexed from 1 here, with element 0
 * unused, while the discard ids in the player and the file start at 0.
 */
#include "services/TH_AutoPlayForm.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "services/HL_AutoPlayFormPlus.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TTH_AutoPlayForm* TH_AutoPlayForm = nullptr;

namespace {

constexpr int32_t kApFormWidth = 227;
constexpr int32_t kApFormHeight = 501;
// Also the text colour of the input fields, the percentages beside the bars and the background
// colour of the hint text.
constexpr uint16_t kApTextColour = 0x0841;
constexpr int32_t kApRefusalMs = 2000;
constexpr int32_t kApLevelNeeded = 10;
constexpr uint16_t kApLargestWord = 65535;
// Packs two percentages into one number, the player's above and the pet's below. With 50 and 30
// the result is 50 x 100,000 + 30 = 5,000,030.
constexpr int32_t kApPercentScale = 100000;
constexpr uint8_t kApBoxSize = 16;
constexpr uint8_t kApServiceCategoryA = 29;
constexpr uint8_t kApServiceCategoryB = 30;
constexpr uint8_t kApVehicleCategory = 39;
constexpr uint8_t kApRefusedKind = 104;
constexpr uint8_t kApFullRefillKind = 123;
constexpr uint16_t kApRefusedItem = 34058;
constexpr uint16_t kApSkippedEffect = 250;
constexpr uint8_t kApInVehicle = 2;
// The chat kind of the system's reminders ("(系統提醒您):" before the text).
constexpr uint8_t kApReminderKind = 0;

struct TApPlace {
  int32_t X, Y;
};
// Option boxes 1..11 (7 hidden under 8).
constexpr TApPlace kApOptionPlaces[kAutoPlayOptions + 1] = {
    {0, 0},    {19, 48},  {19, 70},  {19, 92},  {39, 267}, {19, 290},
    {19, 312}, {19, 334}, {19, 334}, {19, 356}, {19, 378}, {19, 438}};
// Tops of the four bars, from index 1: player HP, player SP, pet HP, pet SP. Draw and Render add
// one pixel to these, so the bars and their hint areas move together when a number changes.
constexpr int32_t kApSliderTops[5] = {0, 161, 183, 227, 249};
constexpr int32_t kApBarLeft = 106;
constexpr int32_t kApBarWidth = 70;
constexpr int32_t kApBarHintHeight = 6;

const char* ApBoxPicture(uint8_t on) {
  return on != 0 ? "btn_Check_1" : "btn_UnCheck_1";
}

// Swaps the picture but keeps the button's place and size, so a box can change between checked and
// unchecked without the layout knowing about it.
void ApShowPicture(TSe_FixedButton* button, const std::string& picture) {
  if (button == nullptr) return;
  button->SetPicture(picture, button->Left, button->Top, button->Width, button->Height, true, 0, 0,
                     button->Width, button->Height);
}

// `most` is the largest number of characters the field takes. It also bounds what FieldNumber can
// read from typed input: 5 digits for the percentages, 3 for the two limits, 4 for the time limit
// and 2 for the potion slots.
TSe_Editor* ApMakeField(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t width, int32_t most,
                        const std::string& text, bool visible) {
  auto* field = TSe_GrBasic::Create<TSe_Editor>(owner);
  field->SetPosition(x, y);
  field->SetSize(width, 18);
  field->SetCharFilter(TSe_Editor::kDigitsOnly);
  field->SetMaxLength(most);
  field->InputColor = kApTextColour;
  field->SetText(text);
  field->SetVisible(visible);
  field->Layout();
  return field;
}

bool ApInVehicle() {
  return g_Player != nullptr && g_Player->VehicleState == kApInVehicle;
}

// Null when there is no player or no current pet, so each caller has to choose its own fallback:
// SliderHint shows an amount of 0 and LoadSettings uses 100 percent.
TFollowNpc* ApBattlePet() {
  return g_Player != nullptr ? g_Player->CurrentPet() : nullptr;
}

// Low byte first: 0x0441 goes out as 41 04. Bits above the lowest 16 are dropped, so values that
// may be larger pass through ApWordOf first.
void ApAppendWord(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// The low word goes first, which together with ApAppendWord gives four bytes in little-endian
// order.
void ApAppendLong(std::string& out, uint32_t v) {
  ApAppendWord(out, v & 0xFFFF);
  ApAppendWord(out, v >> 16);
}

// Saturates instead of wrapping: 70,000 becomes 65,535 and a negative value becomes 0. A plain
// cast would turn 70,000 into 4,464, a much lower limit than the one set.
uint16_t ApWordOf(int32_t value) {
  return value > kApLargestWord ? kApLargestWord : static_cast<uint16_t>(std::max(value, 0));
}

// The discard slot's hint: the name, then the two effects (none for a refill bottle).
std::string ApThrowHint(uint16_t itemId, const TItemRecord& r) {
  std::string hint = r.Name;
  if (FItem->GetRefillBottleKind(itemId) != 0) return hint;
  if (r.Kind == kApFullRefillKind) return hint + " Hp/Sp: Max";
  const std::array<std::pair<uint16_t, uint32_t>, 2> effects = {
      std::pair{r.Effect1, r.Effect1Value}, std::pair{r.Effect2, r.Effect2Value}};
  for (size_t e = 0; e < effects.size(); ++e) {
    const auto [code, value] = effects[e];
    if (code == kApSkippedEffect) continue;
    const std::string label(ItemEffectLabel(code));
    if (e == 1 && !label.empty()) hint += ",";
    // Effect values are stored around 100, which means no change: 150 shows as "+50" and 80 as
    // "-20", while 0 and 100 show no number. The stored word is read as signed first, and the
    // 64-bit type keeps 100 - v from overflowing for a very negative value.
    const auto v = static_cast<int64_t>(static_cast<int32_t>(value));
    if (v == 0 || v == 100) continue;
    hint += " " + label + (v > 100 ? "+" + std::to_string(v - 100) : "-" + std::to_string(100 - v));
  }
  return hint;
}

}  // namespace

THL_ItemUnit::THL_ItemUnit() {
  Count = 0;
}

// Reads the player's state and not the window's controls, so the settings have to be in the player
// before this is called. The order and widths of the fields are the message's layout and must not
// change on their own.
std::string AutoPlayApplyText(const TPlayer& player) {
  const TAutoPlayState& a = player.AutoPlay;
  std::string out;
  uint32_t mask = 0;
  for (int i = 1; i <= kAutoPlayOptions; ++i)
    if (a.Switches[static_cast<size_t>(i)] == 1) mask |= 1U << (i - 1);
  ApAppendWord(out, mask);
  ApAppendLong(out, static_cast<uint32_t>(a.PlayerHpPercent * kApPercentScale + a.PetHpPercent));
  ApAppendLong(out, static_cast<uint32_t>(a.PlayerSpPercent * kApPercentScale + a.PetSpPercent));
  ApAppendWord(out, ApWordOf(a.LimitA));
  ApAppendWord(out, ApWordOf(a.LimitB));
  ApAppendWord(out, ApWordOf(a.TimeLimit));
  out += static_cast<char>(a.FirstPotionSlot);
  out += static_cast<char>(a.LastPotionSlot);
  return out;
}

TTH_AutoPlayForm::TTH_AutoPlayForm() {
  Name = "TTH_AutoPlayForm";
  SetVisible(false);
  // Centred on an 800 x 600 screen: left (800 - 227) / 2 = 286 and top (600 - 501) / 2 = 49, both
  // rounded down.
  SetPicture("form_autoPlay_1", (800 - kApFormWidth) / 2, (600 - kApFormHeight) / 2, kApFormWidth,
             kApFormHeight, true, 0, 0, kApFormWidth, kApFormHeight);
  Width = kApFormWidth;
  Height = kApFormHeight;
  CloseButton = MakePictureButton(*this, "Btn_Close_2", 132, 463, 39, 20, [this] { Hide(); });
  StopButton = MakePictureButton(*this, "Btn_Stop_2", 83, 463, 39, 20, [this] { StopAutoPlay(); });
  OkButton = MakePictureButton(*this, "Btn_OK_2", 34, 463, 39, 20, [this] { ApplyAutoPlay(); });
  for (int i = 1; i <= kAutoPlayOptions; ++i) {
    const TApPlace at = kApOptionPlaces[i];
    // Option 7 starts off and its box is hidden, because it shares its place with option 8. The
    // box still exists, so loops over all options can use OptionBoxes without a gap.
    WindowOptions[static_cast<size_t>(i)] = i == 7 ? 0 : 1;
    TSe_FixedButton* box =
        MakePictureButton(*this, ApBoxPicture(WindowOptions[static_cast<size_t>(i)]), at.X, at.Y,
                          kApBoxSize, kApBoxSize, [this, i] { ToggleOption(i); });
    box->Tag = i;
    box->SetVisible(i != 7);
    OptionBoxes[static_cast<size_t>(i)] = box;
  }
  // Fields 1 to 4 stay hidden behind the bars. They hold the four percentages as text, so
  // WindowSettings can read all the values in the same way.
  for (int k = 1; k <= 4; ++k)
    ValueFields[static_cast<size_t>(k)] = ApMakeField(*this, 0, 0, 30, 5, "50", false);
  ValueFields[5] = ApMakeField(*this, 95, 289, 30, 3, "10", true);
  ValueFields[6] = ApMakeField(*this, 95, 311, 30, 3, "10", true);
  ValueFields[7] = ApMakeField(*this, 55, 333, 40, 4, "120", true);
  for (int k = 1; k <= 4; ++k) {
    auto* bar = TSe_GrBasic::Create<TSe_ScrollButton>(*this);
    bar->SetVertical(false);
    bar->SetThumbPicture("bar_w4", 0, 0, 10, 10);
    bar->SetPosition(kApBarLeft, kApSliderTops[k]);
    bar->SetSize(kApBarWidth, 10);
    bar->SetRange(101, 1);
    Sliders[static_cast<size_t>(k)] = bar;
  }
  for (int i = 1; i <= kDiscardSlots; ++i) {
    auto* unit = TSe_GrBasic::Create<THL_ItemUnit>(*this);
    unit->Name = "ThrowItem";
    // Slots are 30 wide with a gap of 4, so slot 1 starts at 20 and slot 5 at 20 + 34 x 4 = 156.
    unit->SetPosition(20 + 34 * (i - 1), 399);
    unit->SetSize(30, 30);
    unit->SetRole(kDiscardSlotRole);
    unit->Tag = i;
    ThrowSlots[static_cast<size_t>(i)] = unit;
  }
  SlotFields[0] = ApMakeField(*this, 93, 114, 30, 2, "1", true);
  SlotFields[1] = ApMakeField(*this, 140, 114, 30, 2, "50", true);
  PlanButton =
      MakePictureButton(*this, "Btn_PlusSet", 115, 46, 61, 20, [this] { TogglePlanWindow(); });
}

void TTH_AutoPlayForm::ShowOption(int option) {
  ApShowPicture(OptionBoxes[static_cast<size_t>(option)],
                ApBoxPicture(WindowOptions[static_cast<size_t>(option)]));
}

// Keeps a field and its bar in step when a value is set from code. Only values 1 to 4 have a bar,
// and the bar is held to 0..100 even if the text shows something larger.
void TTH_AutoPlayForm::SetValueText(int k, int32_t value) {
  ValueFields[static_cast<size_t>(k)]->SetText(std::to_string(value));
  if (k <= 4) Sliders[static_cast<size_t>(k)]->SetPosition(std::clamp(value, 0, 100));
}

int64_t TTH_AutoPlayForm::FieldNumber(const TSe_Editor* field) const {
  // Digits only, at most five: never more than 99,999.
  int64_t value = 0;
  // Reading stops at the first character that is not a digit, so "12a" gives 12, and an empty
  // field gives 0. The cap bounds the result even for text set from code that is longer than a
  // player could type.
  for (const char c : field->Text) {
    if (c < '0' || c > '9') break;
    value = std::min<int64_t>(value * 10 + (c - '0'), 999999999);
  }
  return value;
}

void TTH_AutoPlayForm::Show() {
  // The load has to come before the player's state is copied into the controls below. Done later,
  // the window would open with the settings from before the reload.
  if (ReloadPending != 0) {
    LoadSettings(1);
    ReloadPending = 0;
  }
  TSe_FixedForm::Show();
  if (g_Player == nullptr) return;
  const TAutoPlayState& a = g_Player->AutoPlay;
  for (int i = 1; i <= kAutoPlayOptions; ++i) {
    WindowOptions[static_cast<size_t>(i)] = a.Switches[static_cast<size_t>(i)];
    ShowOption(i);
  }
  const std::array<int32_t, kAutoPlayValues + 1> values = {
      0,        a.PlayerHpPercent, a.PlayerSpPercent, a.PetHpPercent, a.PetSpPercent,
      a.LimitA, a.LimitB,          a.TimeLimit};
  for (int k = 1; k <= kAutoPlayValues; ++k) SetValueText(k, values[static_cast<size_t>(k)]);
  // The discard ids come from the window's own array, because FillFrom stores ids without touching
  // icons. Passing each one through SetThrowItem gives the slot its picture, hint and right click,
  // after the same checks as a newly placed item.
  for (int i = 1; i <= kDiscardSlots; ++i) {
    const int32_t id = WindowThrowIds[static_cast<size_t>(i)];
    if (id > 0 && id <= kApLargestWord) SetThrowItem(i, static_cast<uint16_t>(id));
  }
  // LoadSettings raises this when it drops an outdated file. As the load runs at the top of this
  // method, the reminder appears in the same opening of the window and then only once.
  if (VersionUpdated != 0) {
    if (TalkMsgForm != nullptr)
      TalkMsgForm->AddTalkMsg(0, "遙控器版本更新"_b5, kApReminderKind, 255);
    VersionUpdated = 0;
  }
}

void TTH_AutoPlayForm::ToggleOption(int option) {
  if (option < 1 || option > kAutoPlayOptions) return;
  // A reference into WindowOptions, so the tests below see the new state. Switching 3 off while 4
  // is on takes 4 down too, and switching 4 on while 3 is off brings 3 up.
  uint8_t& o = WindowOptions[static_cast<size_t>(option)];
  o = o != 0 ? 0 : 1;
  ShowOption(option);
  // Option 4 (give up without a potion) needs option 3 (drink potions), both ways.
  if (o == 0 && WindowOptions[3] == 0 && WindowOptions[4] != 0) {
    WindowOptions[4] = 0;
    ShowOption(4);
  }
  if (o != 0 && WindowOptions[4] != 0 && WindowOptions[3] == 0) {
    WindowOptions[3] = 1;
    ShowOption(3);
  }
}

void TTH_AutoPlayForm::TogglePlanWindow() {
  if (HL_AutoPlayFormPlus == nullptr) return;
  if (HL_AutoPlayFormPlus->Visible)
    HL_AutoPlayFormPlus->Hide();
  else
    HL_AutoPlayFormPlus->Show();
}

void TTH_AutoPlayForm::ClearItemSlot(int slot) {
  if (slot < 1 || slot > kDiscardSlots) return;
  THL_ItemUnit* unit = ThrowSlots[static_cast<size_t>(slot)];
  unit->HeldId = 0;
  unit->EmptyIcon();
  unit->OnRightMouseUp = nullptr;
  // Zeroing the id is what takes the item out of the settings, since WindowSettings and
  // ApplyAutoPlay read this array and not the picture.
  WindowThrowIds[static_cast<size_t>(slot)] = 0;
}

// Serves both a newly placed item and the refill in Show. Every check comes before the first
// change, so a refusal leaves the slots as they were.
void TTH_AutoPlayForm::SetThrowItem(int slot, uint16_t itemId) {
  if (slot < 1 || slot > kDiscardSlots || itemId == 0 || g_Player == nullptr) return;
  if (g_Player->GetAttr(kAttrTotalLevel) < kApLevelNeeded)
    return SystemNotice("等級未滿十級，無法使用該功能"_b5, kApRefusalMs);
  if (!g_Player->OnlineTimeEnough)
    return SystemNotice("上線時間不足，無法使用該功能"_b5, kApRefusalMs);
  const uint16_t index = FItem != nullptr ? FItem->IndexOfId(itemId) : 0;
  if (index == 0) return SystemNotice("該功能無法設定此項目"_b5, kApRefusalMs);
  const TItemRecord r = FItem->Record(index);
  // Items wider or taller than one cell are refused along with certain categories, flags, kinds
  // and ids. The player gets the same notice as for an id without a record.
  const bool refused = r.Width > 1 || r.Height > 1 || r.Category == kApServiceCategoryA ||
                       r.Category == kApServiceCategoryB || r.Category == kApVehicleCategory ||
                       (r.Flags & (kItemFlag01 | kItemStallFlag | kItemFlag80)) != 0 ||
                       r.Kind == kApRefusedKind || TFItem::IsSpecialFurnitureA(itemId) ||
                       TFItem::IsSpecialFurnitureB(itemId) || itemId == kApRefusedItem;
  if (refused) return SystemNotice("該功能無法設定此項目"_b5, kApRefusalMs);
  // An item may stand in one slot only, so placing it again moves it: with an item in slot 2,
  // setting it in slot 4 empties slot 2. Setting it in its own slot skips this and just refreshes
  // the picture and hint.
  for (int other = 1; other <= kDiscardSlots; ++other)
    if (other != slot && WindowThrowIds[static_cast<size_t>(other)] == itemId) ClearItemSlot(other);
  THL_ItemUnit* unit = ThrowSlots[static_cast<size_t>(slot)];
  unit->HeldId = itemId;
  unit->ItemId = itemId;
  unit->SetPicture(std::to_string(r.Icon), unit->Left, unit->Top, 30, 30, true, 0, 0, 30, 30);
  unit->SetHint(ApThrowHint(itemId, r));
  unit->OnRightMouseUp = [this, slot] { ClearItemSlot(slot); };
  WindowThrowIds[static_cast<size_t>(slot)] = itemId;
}

// Reads values 1 to 4 from the hidden fields and not from the bars, so ApplyAutoPlay has to copy
// the bar positions into those fields before it saves. The numbers come back as typed, without the
// clamping that ApplyAutoPlay and CopyIntoPlayer do.
TAutoPlayFileSettings TTH_AutoPlayForm::WindowSettings() const {
  TAutoPlayFileSettings s;
  for (int i = 1; i <= kAutoPlayOptions; ++i)
    s.Options[static_cast<size_t>(i)] = WindowOptions[static_cast<size_t>(i)];
  for (int k = 1; k <= kAutoPlayValues; ++k)
    s.Values[static_cast<size_t>(k)] =
        static_cast<int32_t>(FieldNumber(ValueFields[static_cast<size_t>(k)]));
  s.FirstSlot = static_cast<int32_t>(FieldNumber(SlotFields[0]));
  s.LastSlot = static_cast<int32_t>(FieldNumber(SlotFields[1]));
  for (int i = 1; i <= kDiscardSlots; ++i)
    s.ThrowIds[static_cast<size_t>(i - 1)] = WindowThrowIds[static_cast<size_t>(i)];
  if (HL_AutoPlayFormPlus != nullptr) s.Plans = HL_AutoPlayFormPlus->Plans;
  return s;
}

// The order matters: the controls are clamped and copied into the player, the message text is
// built from the player, and the file is written from the corrected controls. Being in a vehicle
// or having no player stops it before anything is changed.
void TTH_AutoPlayForm::ApplyAutoPlay() {
  if (ApInVehicle()) return SystemNotice("使用交通工具中，不可使用遙控器"_b5, notice::kShortMs);
  if (g_Player == nullptr) return;
  TAutoPlayState& a = g_Player->AutoPlay;
  ApplyText.clear();
  for (int i = 1; i <= kAutoPlayOptions; ++i) {
    if (i == 4 && WindowOptions[3] == 0) WindowOptions[4] = 0;
    a.Switches[static_cast<size_t>(i)] = WindowOptions[static_cast<size_t>(i)];
  }
  std::array<int32_t, kAutoPlayValues + 1> values{};
  for (int k = 1; k <= kAutoPlayValues; ++k) {
    // For the percentages the bar is the source, as the hidden field may still hold the value from
    // before a drag. The clamped result is written back to the field so that SaveSettings stores
    // the same number the player state gets.
    const int64_t typed = k <= 4 ? Sliders[static_cast<size_t>(k)]->Position
                                 : FieldNumber(ValueFields[static_cast<size_t>(k)]);
    const int32_t value = ClampAutoPlayValue(k, typed);
    ValueFields[static_cast<size_t>(k)]->SetText(std::to_string(value));
    // A limit of 0 is no limit: its option goes off (the time limit's is option 8).
    const int off = k == 5 ? 5 : k == 6 ? 6 : k == 7 ? 8 : 0;
    // The switches were already copied in the loop above, so the option has to be cleared in both
    // places. Otherwise the mask sent to the server would still carry it, or the saved file would.
    // A time limit of 0, for instance, turns off option 8.
    if (value == 0 && off != 0) {
      WindowOptions[static_cast<size_t>(off)] = 0;
      a.Switches[static_cast<size_t>(off)] = 0;
      ShowOption(off);
    }
    values[static_cast<size_t>(k)] = value;
  }
  a.PlayerHpPercent = values[1];
  a.PlayerSpPercent = values[2];
  a.PetHpPercent = values[3];
  a.PetSpPercent = values[4];
  a.LimitA = values[5];
  a.LimitB = values[6];
  a.TimeLimit = values[7];
  // The corrected range is written back to the fields as well, so the file and the player end up
  // with the same slots.
  const auto [from, to] = ClampPotionSlots(FieldNumber(SlotFields[0]), FieldNumber(SlotFields[1]));
  SlotFields[0]->SetText(std::to_string(from));
  SlotFields[1]->SetText(std::to_string(to));
  a.FirstPotionSlot = static_cast<uint8_t>(from);
  a.LastPotionSlot = static_cast<uint8_t>(to);
  for (int i = 1; i <= kDiscardSlots; ++i)
    a.ThrowIds[static_cast<size_t>(i - 1)] = WindowThrowIds[static_cast<size_t>(i)];
  a.CounterA = 0;
  a.CounterB = 0;
  if (a.Switch(2))
    g_Player->StartAutoWalk();
  else
    g_Player->StopAutoWalk();
  // Locks the cell of the remote control while auto-play runs. The slot is checked against
  // 1..kBagSlots because 0 means that no remote control is set, and EndAutoPlay removes the lock
  // again.
  if (PlayerStores != nullptr && a.RemoteControlSlot >= 1 && a.RemoteControlSlot <= kBagSlots)
    PlayerStores->BagLocks[static_cast<size_t>(a.RemoteControlSlot)].LockCode = kRemoteCellLock;
  a.On = 1;
  // The text must be ready before SedMessage, because the builder registered for this message
  // sends ApplyText and returns false while it is empty.
  ApplyText = AutoPlayApplyText(*g_Player);
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kAutoPlayApplySub, 0);
  if (HL_AutoPlayFormPlus != nullptr) HL_AutoPlayFormPlus->Apply();
  SaveSettings();
  Hide();
  a.UnequipPending = 0;
  a.UnequipBagFull = 0;
  a.ThrowState = 1;
}

// Shared by both ways of stopping. It clears the running state but leaves options, values and
// discard ids alone, so the next start can use them again.
void TTH_AutoPlayForm::EndAutoPlay() {
  if (g_Player == nullptr) return;
  TAutoPlayState& a = g_Player->AutoPlay;
  a.On = 0;
  g_Player->StopAutoWalk();
  a.CounterA = 0;
  a.CounterB = 0;
  if (PlayerStores != nullptr && a.RemoteControlSlot >= 1 && a.RemoteControlSlot <= kBagSlots) {
    // Only the remote control's own lock is lifted; a cell that carries another lock code keeps
    // it. This has to happen before RemoteControlSlot is zeroed, or the cell could no longer be
    // found and would stay locked.
    uint8_t& lock = PlayerStores->BagLocks[static_cast<size_t>(a.RemoteControlSlot)].LockCode;
    if (lock == kRemoteCellLock) lock = 0;
  }
  a.RemoteControlSlot = 0;
  g_Player->PotionInFlight = 0;
  a.UnequipPending = 0;
  a.UnequipBagFull = 0;
  a.ThrowState = 0;
  a.Stopped = 0;
  a.StopTime = 0;
}

void TTH_AutoPlayForm::StopAutoPlay() {
  EndAutoPlay();
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kAutoPlayStopSub, 0);
  Hide();
}

// Used for the server's stop message. It sends nothing, so the stop is not echoed back to the
// server that ordered it.
void TTH_AutoPlayForm::StopAutoPlayLocal() {
  EndAutoPlay();
  Hide();
}

void TTH_AutoPlayForm::StopWandering() {
  // Changes the player's switch and not the box in the window, which follows when Show next copies
  // the switches from the player.
  if (g_Player != nullptr) g_Player->AutoPlay.Switches[2] = 0;
}

void TTH_AutoPlayForm::ResetAutoPlay() {
  TAutoPlayFileSettings reset;
  reset.Options[kAutoPlayOptions] = 1;
  // Index 0 is unused. The four percentages start at 50, both limits at 3 and the time limit at 0,
  // which means none.
  reset.Values = {0, 50, 50, 50, 50, 3, 3, 0};
  reset.Plans = {TAutoBattlePlan::Reset(), TAutoBattlePlan::Reset()};
  // The slots are cleared before FillFrom because that method replaces the ids only. Without this,
  // the old icons and right-click handlers would remain on slots whose id is now 0.
  for (int i = 1; i <= kDiscardSlots; ++i) ClearItemSlot(i);
  FillFrom(reset);
  if (g_Player != nullptr) {
    // Copies back what FillFrom has just put into the controls. The battle plans are not part of
    // CopyIntoPlayer, so they are set separately below.
    CopyIntoPlayer();
    g_Player->AutoPlay.CounterA = 0;
    g_Player->AutoPlay.CounterB = 0;
    g_Player->AutoPlay.BattlePlans = reset.Plans;
  }
}

// Fills the controls and the plan window's plans, and does not change the player. Discard slots
// get their ids here and their pictures when Show runs.
void TTH_AutoPlayForm::FillFrom(const TAutoPlayFileSettings& s) {
  for (int i = 1; i <= kAutoPlayOptions; ++i) {
    WindowOptions[static_cast<size_t>(i)] = s.Options[static_cast<size_t>(i)];
    ShowOption(i);
  }
  for (int k = 1; k <= kAutoPlayValues; ++k) SetValueText(k, s.Values[static_cast<size_t>(k)]);
  SlotFields[0]->SetText(std::to_string(s.FirstSlot));
  SlotFields[1]->SetText(std::to_string(s.LastSlot));
  for (int i = 1; i <= kDiscardSlots; ++i)
    WindowThrowIds[static_cast<size_t>(i)] = s.ThrowIds[static_cast<size_t>(i - 1)];
  if (HL_AutoPlayFormPlus != nullptr) HL_AutoPlayFormPlus->Plans = s.Plans;
}

void TTH_AutoPlayForm::CopyIntoPlayer() {
  if (g_Player == nullptr) return;
  const TAutoPlayFileSettings s = WindowSettings();
  TAutoPlayState& a = g_Player->AutoPlay;
  for (int i = 1; i <= kAutoPlayOptions; ++i)
    a.Switches[static_cast<size_t>(i)] = s.Options[static_cast<size_t>(i)];
  a.PlayerHpPercent = s.Values[1];
  a.PlayerSpPercent = s.Values[2];
  a.PetHpPercent = s.Values[3];
  a.PetSpPercent = s.Values[4];
  a.LimitA = s.Values[5];
  a.LimitB = s.Values[6];
  a.TimeLimit = s.Values[7];
  a.ThrowIds = s.ThrowIds;
  // The range is clamped before the casts, since a number read from a file or a field need not fit
  // the player's one-byte slots.
  const auto [from, to] = ClampPotionSlots(s.FirstSlot, s.LastSlot);
  a.FirstPotionSlot = static_cast<uint8_t>(from);
  a.LastPotionSlot = static_cast<uint8_t>(to);
}

void TTH_AutoPlayForm::LoadSettings(uint8_t apply) {
  // Starting from the defaults means that each early return below leaves a complete set of
  // settings, and nothing of a previously loaded character remains in the controls.
  ResetAutoPlay();
  if (HL_AutoPlayFormPlus != nullptr) HL_AutoPlayFormPlus->LoadFromPlayer();
  if (g_Player == nullptr) return;
  const int32_t id = g_Player->Id;
  std::string bytes;
  const auto applyPlans = [] {
    if (HL_AutoPlayFormPlus != nullptr) HL_AutoPlayFormPlus->Apply();
  };
  if (!ReadAutoPlaySettingsFile(id, bytes)) return applyPlans();
  const std::vector<std::string> lines = AutoPlayFileLines(bytes);
  const int32_t version = AutoPlayFileVersion(lines);
  if (version < 0) return;  // not even a version: a damaged file keeps the defaults
  // Two versions can be read: the current one and the one that stored amounts instead of
  // percentages. Of the rest, a higher number returns before the delete and a lower one is
  // removed, with the reminder flagged only when apply is 1.
  if (version != kAutoPlayFileVersion && version != kAutoPlayAmountsVersion) {
    // A newer client's file stays for that client; an older one is replaced by defaults.
    if (version > kAutoPlayFileVersion) return;
    if (apply == 1) VersionUpdated = 1;
    DeleteAutoPlaySettingsFile(id);
    return;
  }
  // Begins with the defaults now in the controls, so an entry that the reader leaves untouched
  // keeps its default.
  TAutoPlayFileSettings s = WindowSettings();
  ReadAutoPlaySettings(lines, version, s);
  // These files hold HP and SP as amounts, so they are converted using the current maximums.
  // Without a pet there is no maximum to measure against, and its two thresholds become 100
  // percent.
  if (version == kAutoPlayAmountsVersion) {
    const TFollowNpc* pet = ApBattlePet();
    s.Values[1] = AutoPlayPercentOf(s.Values[1], g_Player->MaxHP);
    s.Values[2] = AutoPlayPercentOf(s.Values[2], g_Player->MaxSP);
    s.Values[3] = pet != nullptr ? AutoPlayPercentOf(s.Values[3], pet->MaxHP) : 100;
    s.Values[4] = pet != nullptr ? AutoPlayPercentOf(s.Values[4], pet->MaxSP) : 100;
  }
  FillFrom(s);
  if (apply == 1) {
    CopyIntoPlayer();
    applyPlans();
  } else if (HL_AutoPlayFormPlus != nullptr) {
    // FillFrom has already handed over the loaded plans. Without apply they are only marked as
    // changed and the current tab is shown again, except for tab 3.
    HL_AutoPlayFormPlus->Changed = 1;
    if (HL_AutoPlayFormPlus->CurrentTab != 3)
      HL_AutoPlayFormPlus->ShowTab(HL_AutoPlayFormPlus->CurrentTab);
  }
}

void TTH_AutoPlayForm::SaveSettings() {
  if (g_Player == nullptr) return;
  WriteAutoPlaySettingsFile(g_Player->Id, WindowSettings());
}

void TTH_AutoPlayForm::DeleteSettingsFile(int32_t baseId, int32_t group) {
  constexpr int32_t kSecondCharacter = 4500000;
  if (group != 1 && group != 2) return;
  // The second character's id lies 4,500,000 above the first's, so base 1,000 in group 2 gives
  // 4,501,000. The sum is made in 64 bits so that a large base is caught by the range check
  // instead of overflowing.
  const int64_t id = group == 2 ? int64_t{baseId} + kSecondCharacter : baseId;
  if (id == 0 || id > INT32_MAX) return;
  DeleteAutoPlaySettingsFile(static_cast<int32_t>(id));
}

std::string TTH_AutoPlayForm::SliderHint(int bar) const {
  if (bar < 1 || bar > 4 || g_Player == nullptr) return {};
  const int32_t position = Sliders[static_cast<size_t>(bar)]->Position;
  int64_t maximum = 0;
  if (bar <= 2) {
    maximum = bar == 1 ? g_Player->MaxHP : g_Player->MaxSP;
  } else if (const TFollowNpc* pet = ApBattlePet()) {
    maximum = bar == 3 ? pet->MaxHP : pet->MaxSP;
  }
  // Rounds up: 33 percent of 250 is 82.5 and shows as "83(33%)". Without a pet the maximum stays 0
  // and so does the amount, as 99 / 100 is 0. The 64-bit maximum keeps the product from
  // overflowing.
  const int64_t amount = (maximum * position + 99) / 100;
  return std::to_string(amount) + "(" + std::to_string(position) + "%)";
}

void TTH_AutoPlayForm::Draw() {
  TSe_FixedForm::Draw();
  if (!Visible) return;
  const TPoint at = GetScreenPos();
  const int32_t fill = CachePicIndex("Panel40");
  const int32_t bar = CachePicIndex("Panel41");
  Twb_MemSur* surface = DrawableBackSurface();
  for (int k = 1; k <= 4; ++k) {
    const int32_t top = at.Y + kApSliderTops[k] + 1;
    const int32_t position = Sliders[static_cast<size_t>(k)]->Position;
    DrawCachePicture(bar, at.X + kApBarLeft, top);
    // The fill picture is cut to the bar's share of its width, so position 50 draws the left half
    // and 0 draws nothing of it.
    const int32_t width = CachePictureWidth(fill, 0) * position / 100;
    DrawPicPiece(fill, Bounds(0, 0, width, CachePictureHeight(fill, 0)), at.X + kApBarLeft + 1,
                 top + 1);
    // Without a surface only the percentage text is skipped; the pictures of the remaining bars
    // are still drawn.
    if (surface == nullptr) continue;
    const std::string text = std::to_string(position) + "%";
    TTextStyle style;
    style.Foreground = kApTextColour;
    style.WrapWidth = 200;
    // Right-aligned at 211, counting 8 pixels per character: "100%" starts at 179 and "5%" at 195,
    // so the percent signs line up.
    DrawText(*surface, at.X + 211 - static_cast<int32_t>(text.size()) * 8, top - 5, text, style);
  }
}

void TTH_AutoPlayForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // The base draws first so that the hint box below ends up on top of the window's own controls.
  TSe_FixedForm::Render(Input);
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  if (MouseInfo == nullptr) return;
  const TPoint mouse{MouseInfo->MouseX, MouseInfo->MouseY};
  for (int k = 1; k <= 4; ++k) {
    const TRect area =
        Bounds(at.X + kApBarLeft, at.Y + kApSliderTops[k] + 1, kApBarWidth, kApBarHintHeight);
    // Left and top edges count as inside, right and bottom edges as outside, so the area is
    // exactly 70 by 6 pixels.
    if (mouse.X < area.Left || mouse.X >= area.Right || mouse.Y < area.Top ||
        mouse.Y >= area.Bottom)
      continue;
    const std::string text = SliderHint(k);
    // The box grows with the text at 8 pixels per character plus 7 for the margins: "125(50%)" has
    // 8 characters and gives 71. It is 17 high and starts 19 above the bar, which leaves a gap of
    // 2 pixels.
    const int32_t width = static_cast<int32_t>(text.size()) * 8 + 7;
    const TRect box = Bounds(area.Left, area.Top - 19, width, 17);
    AlphaFillRect(*surface, box, 0x00F98B3D, 200);
    CanvasRectangle(*surface, UIDisplay.Pixel555, box, 0x00800000, 1, std::nullopt);
    TTextStyle style;
    style.Foreground = 0xFFFF;
    style.Background = kApTextColour;
    style.Effect = kFontShadowed;
    style.LineHeight = 16;
    style.WrapWidth = 400;
    DrawText(*surface, box.Left + 3, box.Top, text, style);
  }
}

void InstallAutoPlayForm() {
  SetWindowMaker("TTH_AutoPlayForm", TH_AutoPlayForm);
  FlowSteps.EnterScene.Add(TEnterSceneStep::kAutoPlayRefresh, [] {
    // Only a flag is set here and the file is left for the next Show. Until then the player keeps
    // the settings already in memory.
    if (TH_AutoPlayForm != nullptr) TH_AutoPlayForm->ReloadPending = 1;
  });
}

void InstallAutoPlayFormMessages(TFConnect& connect) {
  // The message body is ApplyText exactly as ApplyAutoPlay left it. Changing the settings
  // afterwards does not alter it until OK is pressed again.
  connect.RegisterBuilder(kItemMajor, kAutoPlayApplySub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (TH_AutoPlayForm == nullptr || TH_AutoPlayForm->ApplyText.empty()) return false;
    m.Bytes(TH_AutoPlayForm->ApplyText);
    return true;
  });
  connect.RegisterBuilder(kItemMajor, kAutoPlayStopSub,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterHandler(kItemMajor, kAutoPlayApplySub,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            // Only the answer 1 is reported to the player; other values pass
                            // without a notice, and auto-play was already switched on when OK was
                            // pressed.
                            if (f.Value == 1) SystemNotice("調整能力成功"_b5, notice::kShortMs);
                          }));
  connect.RegisterHandler(kItemMajor, kAutoPlayStopSub,
                          [](const TMessageContext& context, TMessageView&) {
                            if (Need(context, TH_AutoPlayForm, "auto-play window"))
                              TH_AutoPlayForm->StopAutoPlayLocal();
                          });
}
