/*
 * Three windows for the player's pets: one exchanges pets between the body and the inn, one picks
 * a pet for a cage item, and one sets a team row's pet to rest, fight or ride. The first two send
 * requests in two steps: a click leaves the choice in the window's public fields, then SedMessage
 * names a message whose builder, registered near the end, reads those fields back through the
 * window's global pointer. So the fields must be filled before the send. The status window sends
 * nothing itself and hands its choice to the team panel through PetMessageNeighbours.
 */
#include "characters/PetWindows.h"

#include <algorithm>
#include <memory>

#include "characters/DZ_Player.h"
#include "characters/FNpcManage.h"
#include "characters/INNManage.h"
#include "characters/PetMessageNeighbours.h"
#include "graphics/wb_tpu_chin.h"
#include "net/MessageMajors.h"
#include "platform/display.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"

// Each pointer goes back to null in its window's destructor, so the builders and
// RefreshShownInnWindow test it before use.
TRe_InnForm* Re_InnForm = nullptr;
TNJ_PetCage* NJ_PetCage = nullptr;
CH_PetStatusForm* CH_PetStatus = nullptr;

namespace {

// Used both for sending from PickPet and for registering the builder; the two must name the same
// sub number.
constexpr uint8_t kCageRequest = 182;
constexpr uint8_t kMaidMajor = 76;
constexpr uint8_t kMaidClose = 250;
constexpr uint32_t kPetWindowsRefusalMs = 2000;
constexpr uint32_t kSpaceMs = 1500;
constexpr uint32_t kStatusMs = 1000;
constexpr uint16_t kPetNameColor = 31;
constexpr uint16_t kPartnerNameColor = 0xF800;
constexpr uint16_t kInnNameColor = 0xFC00;
// The body list's rows and the inn list's cells (two rows of five), relative to the window.
constexpr TPoint kBodyListAt{244, 144};
// Refresh, Draw and EntryAt all work out rows from these sizes, so icons, names and click areas
// move together when one changes.
constexpr int32_t kBodyRowHeight = 24;
constexpr int32_t kBodyRowWidth = 200;
constexpr TPoint kInnListAt{17, 366};
constexpr int32_t kInnCellWidth = 88;
constexpr int32_t kInnCellHeight = 40;
constexpr int kInnColumns = 5;
// Lets EntryAt answer with one number for both lists: below 100 is a body row, 100 and up an inn
// cell. The body list must therefore stay shorter than 100 rows.
constexpr int kInnEntryBase = 100;
// The element icons: beside a body row's name, above an inn cell's name.
constexpr int32_t kIconSize = 16;
constexpr TPoint kBodyIconAt{-20, 2};
constexpr TPoint kInnIconAt{0, 18};
constexpr int kElements = 5;
// The small pet panels: right of a body row's name, under an inn cell's name, right of a
// cage row's name.
constexpr TPoint kBodyPanelAt{110, 0};
constexpr TPoint kInnPanelAt{8, 14};
constexpr int32_t kCagePanelLeft = 150;
// The `source` argument of MakePetPanel: it decides whether a panel's index means a pet slot or an
// inn place.
constexpr uint8_t kSlotPanelSource = 0;
constexpr uint8_t kPlacePanelSource = 2;
// The preview: the figure's foot point and the first of its lines, relative to the window.
constexpr TPoint kPreviewFootAt{120, 240};
constexpr TPoint kPreviewTextAt{60, 252};
constexpr int32_t kPreviewLineHeight = 18;
constexpr uint16_t kPreviewTextColor = 0xFFFF;
// Figures shown in windows carry this object number: they are never the scene's.
constexpr int32_t kWindowFigure = -2;
constexpr uint8_t kStandingPose = 8;
// The cage window's rows: row r at 37 r + 27.
constexpr int32_t kCageRowStep = 37;
constexpr int32_t kCageRowTop = 27;
constexpr int32_t kCageNameLeft = 60;
constexpr int32_t kCageRowHeight = 30;

// Returns void, so that a refusing void method can show its reason and leave in one `return`
// statement.
void PetWindowsNotice(const std::string& text, uint32_t ms = kPetWindowsRefusalMs) {
  SystemNotice(text, ms);
}

// The known-NPC test comes first: an unknown id answers no before it is cut to 16 bits and looked
// up in the NPC table.
bool IsMercenary(int32_t npcId) {
  return IsKnownPetNpc(npcId) && FNpc->GetMercenary(static_cast<uint16_t>(npcId)) != 0;
}

bool HasGrowKey(int32_t npcId) {
  return IsKnownPetNpc(npcId) && FNpc->GetGrowKey(static_cast<uint16_t>(npcId)) != 0;
}

// Panels are made from index 1 because slots and places count from 1. Entry 0 is not written here,
// yet HidePanels walks over it, so the array has to start out null. Entries also stay null when
// nobody supplies MakePetPanel.
template <size_t N>
void MakePanels(TSe_GrBasic& owner, std::array<TSe_GrBasic*, N>& panels, uint8_t source) {
  for (size_t index = 1; index < N; ++index)
    panels[index] =
        Ask(PetMessageNeighbours.MakePetPanel, nullptr, owner, source, static_cast<uint8_t>(index));
}

template <size_t N>
void HidePanels(const std::array<TSe_GrBasic*, N>& panels) {
  for (TSe_GrBasic* panel : panels)
    if (panel) panel->SetVisible(false);
}

void ShowPanel(TSe_GrBasic* panel, TPoint at) {
  if (!panel) return;
  panel->SetPosition(at.X, at.Y);
  panel->SetVisible(true);
}

// Riding is recorded in two places, the pet's own mark and the player's riding fields; either one
// is enough. The second can answer yes even when the slot has no pet object.
bool RiddenByPlayer(const TPlayer& player, int slot) {
  const TFollowNpc* pet = player.Pet(slot);
  return (pet && pet->Ridden != 0) || (player.RidingPet != 0 && player.RiddenPetSlot == slot);
}

// Subtracted from kInnPlaces to get the free places; without a player it counts 0.
int FullInnPlaces() {
  if (!g_Player) return 0;
  int count = 0;
  for (int place = 1; place <= kInnPlaces; ++place)
    if (!g_Player->InnRecords[static_cast<size_t>(place)].Empty()) ++count;
  return count;
}

// Counts by key rather than by slot: a key whose slot is 0 has no pet.
int PetsOnBody() {
  if (!g_Player) return 0;
  int count = 0;
  for (int key = 1; key <= kPetSlots; ++key)
    if (g_Player->PetSlotByKey(key) != 0) ++count;
  return count;
}

void DrawName(int32_t x, int32_t y, const std::string& text, uint16_t color) {
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  TTextStyle style;
  style.Foreground = color;
  DrawText(*surface, x, y, text, style);
}

}  // namespace

// The inn window.

TRe_InnForm::TRe_InnForm() {
  // The window starts hidden, centred in the frame. Every icon is created here because Refresh
  // uses them without a null test; the pet panels, by contrast, may be missing.
  Name = "TRe_InnForm";
  SetPicture("Form_Inn_1", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_1", kWidth - 30, 8, 20, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 80, kHeight - 34, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_ArrowL_8", 200, 300, 24, 24, [this] { Deposit(); });
  MakePictureButton(*this, "Btn_ArrowR_8", 248, 300, 24, 24, [this] { TakeBack(); });
  for (auto& icon : BodyIcons) icon = TSe_GrBasic::Create<TRe_ElementIconPanel>(*this);
  for (auto& icon : InnIcons) icon = TSe_GrBasic::Create<TRe_ElementIconPanel>(*this);
  for (auto* icon : BodyIcons) icon->SetVisible(false);
  for (auto* icon : InnIcons) icon->SetVisible(false);
  MakePanels(*this, SlotPanels, kSlotPanelSource);
  MakePanels(*this, PlacePanels, kPlacePanelSource);
}

TRe_InnForm::~TRe_InnForm() {
  // Only the window the pointer names may clear it; destroying another instance leaves it alone.
  if (Re_InnForm == this) Re_InnForm = nullptr;
}

// Rebuilding at each opening picks up pets that changed while the window was hidden, since
// RefreshShownInnWindow skips a hidden one.
void TRe_InnForm::Show() {
  TSe_Form::Show();
  Refresh();
}

void TRe_InnForm::Hide() {
  // Read before the base class hides the form, so that a second Hide on a closed window neither
  // sends the maid message nor ends the NPC event again.
  const bool wasVisible = Visible;
  TSe_Form::Hide();
  if (!wasVisible) return;
  if (Ask(PetMessageNeighbours.MaidFlag, false)) {
    if (FConnect) FConnect->SedMessage(kMaidMajor, kMaidClose, 0);
  } else {
    Call(PetMessageNeighbours.EndNpcEvent);
  }
}

// Rebuilds both lists from the player's data, which also drops every selection mark. All icons and
// panels are hidden first, so those of pets that have gone do not linger; only the entries found
// are placed and shown again.
void TRe_InnForm::Refresh() {
  BodyList.clear();
  InnList.clear();
  for (auto* icon : BodyIcons) icon->SetVisible(false);
  for (auto* icon : InnIcons) icon->SetVisible(false);
  HidePanels(SlotPanels);
  HidePanels(PlacePanels);
  if (!g_Player) return;
  for (int key = 1; key <= kPetSlots; ++key)
    if (g_Player->PetSlotByKey(key) != 0) BodyList.push_back(TEntry{key, false});
  for (int place = 1; place <= kInnPlaces; ++place)
    if (!g_Player->InnRecords[static_cast<size_t>(place)].Empty())
      InnList.push_back(TEntry{place, false});
  // Rows close up over empty keys. The third pet (i = 2) has its row top at 144 + 24 * 2 = 192,
  // its icon at (224, 194) and its panel at (354, 192).
  for (size_t i = 0; i < BodyList.size(); ++i) {
    const int slot = g_Player->PetSlotByKey(BodyList[i].Value);
    const TFollowNpc* pet = g_Player->Pet(slot);
    const int32_t rowTop = kBodyListAt.Y + kBodyRowHeight * static_cast<int32_t>(i);
    PlaceIcon(BodyIcons[i], pet ? pet->Element : -1,
              {kBodyListAt.X + kBodyIconAt.X, rowTop + kBodyIconAt.Y});
    // Icons go by row, but a panel was made for one fixed slot, so it is looked up by slot and
    // moved to whatever row the pet now has. The slot is not 0 here, because only keys with a slot
    // entered the list.
    ShowPanel(SlotPanels[static_cast<size_t>(slot)],
              {kBodyListAt.X + kBodyPanelAt.X, rowTop + kBodyPanelAt.Y});
  }
  for (size_t i = 0; i < InnList.size(); ++i) {
    const uint16_t npcId = g_Player->InnRecords[static_cast<size_t>(InnList[i].Value)].NpcId;
    // Cells fill left to right, five to a row. Entry 7 gives column 2, row 1, so its cell starts
    // at (17 + 88 * 2, 366 + 40) = (193, 406).
    const int column = static_cast<int>(i) % kInnColumns;
    const int row = static_cast<int>(i) / kInnColumns;
    const TPoint cell{kInnListAt.X + kInnCellWidth * column, kInnListAt.Y + kInnCellHeight * row};
    PlaceIcon(InnIcons[i], IsKnownPetNpc(npcId) ? FNpc->GetElement(npcId) : -1,
              {cell.X + kInnIconAt.X, cell.Y + kInnIconAt.Y});
    ShowPanel(PlacePanels[static_cast<size_t>(InnList[i].Value)],
              {cell.X + kInnPanelAt.X, cell.Y + kInnPanelAt.Y});
  }
}

// An element outside 0..4, such as the -1 passed for a missing pet or unknown NPC, leaves the icon
// hidden as Refresh left it.
void TRe_InnForm::PlaceIcon(TRe_ElementIconPanel* icon, int element, TPoint at) {
  if (element < 0 || element >= kElements) return;
  icon->SetElement(element, at.X, at.Y, kIconSize, kIconSize, std::string(), 0, false);
  icon->SetVisible(true);
}

// Reads the values afresh at each call, so the preview follows the live pet. PreviewKey takes
// precedence over PreviewPlace; an NpcId of 0 in the result means there is nothing to show.
TRe_InnForm::TPreview TRe_InnForm::PreviewValues() const {
  TPreview preview;
  if (!g_Player) return preview;
  if (PreviewKey != 0) {
    const TFollowNpc* pet = g_Player->Pet(g_Player->PetSlotByKey(PreviewKey));
    // The preview holds the id in 16 bits, so an id outside 1..65535 gives an empty preview
    // instead of a truncated one.
    if (!pet || pet->Id <= 0 || pet->Id > 0xFFFF) return preview;
    preview = {static_cast<uint16_t>(pet->Id),
               pet->Name,
               pet->Level,
               pet->HP,
               pet->MaxHP,
               pet->SP,
               pet->MaxSP};
  } else if (IsInnPlace(PreviewPlace)) {
    const TInnRecord& record = g_Player->InnRecords[static_cast<size_t>(PreviewPlace)];
    if (record.Empty()) return preview;
    // A pet on the body carries its maxima; for an inn record they come from RecordMaxima.
    const TPetMaxima maxima = RecordMaxima(record);
    preview = {record.NpcId, record.Name, record.Level, record.HP, maxima.HP, record.SP, maxima.SP};
  }
  return preview;
}

// Name, level, then the two current/maximum pairs: 120 HP of 300 reads "120/300". No lines at all
// when there is no pet.
std::vector<std::string> TRe_InnForm::PreviewLines() const {
  const TPreview p = PreviewValues();
  if (p.NpcId == 0) return {};
  return {p.Name, std::to_string(p.Level), std::to_string(p.HP) + "/" + std::to_string(p.MaxHP),
          std::to_string(p.SP) + "/" + std::to_string(p.MaxSP)};
}

void TRe_InnForm::DrawPreview(TPoint at) {
  const TPreview preview = PreviewValues();
  if (preview.NpcId == 0) return;
  if (IsKnownPetNpc(preview.NpcId)) {
    // The figure is kept between draws and made anew only when the NPC id changes, so its look is
    // not loaded on every draw.
    if (!previewFigure_ || previewFigure_->Id != preview.NpcId) {
      previewFigure_ = std::make_unique<THuman>(kWindowFigure);
      previewFigure_->LoadNpcLook(preview.NpcId);
      previewFigure_->Id = preview.NpcId;
    }
    THuman& figure = *previewFigure_;
    figure.PosX = figure.ScreenX = at.X + kPreviewFootAt.X;
    figure.PosY = figure.ScreenY = at.Y + kPreviewFootAt.Y;
    figure.Frame = kStandingPose;
    if (Twb_MemSur* back = DrawableBackSurface())
      figure.Draw(*back, TFigureDrawOptions{0, 1, 0, 255});
  }
  // The text is drawn even when the NPC is unknown and no figure could be. Its lines start 252,
  // 270, 288 and 306 below the window's top.
  int32_t y = at.Y + kPreviewTextAt.Y;
  for (const std::string& line : PreviewLines()) {
    DrawName(at.X + kPreviewTextAt.X, y, line, kPreviewTextColor);
    y += kPreviewLineHeight;
  }
}

// Ends the wait Send began; until then both arrow buttons do nothing. The refresh clears the
// selection too.
void TRe_InnForm::EndBusy() {
  Busy = false;
  Refresh();
}

// Clicking a marked row unmarks it without any test. Otherwise the preview switches first and the
// refusals follow, so a pet that may not be stored can still be looked at.
void TRe_InnForm::SelectBody(int index) {
  if (index < 0 || index >= static_cast<int>(BodyList.size()) || !g_Player) return;
  TEntry& entry = BodyList[static_cast<size_t>(index)];
  if (entry.Selected) {
    entry.Selected = false;
    return;
  }
  const int slot = g_Player->PetSlotByKey(entry.Value);
  const TFollowNpc* pet = g_Player->Pet(slot);
  if (!pet) return;
  PreviewNpcId = pet->Id;
  PreviewKey = entry.Value;
  PreviewPlace = 0;
  if (RiddenByPlayer(*g_Player, slot)) return PetWindowsNotice("騎乘中的寵物不得存放"_b5);
  if (Ask(PetMessageNeighbours.PetMakingItems, false, static_cast<uint8_t>(slot)))
    return PetWindowsNotice("製作物品中，不可存放！"_b5);
  if (IsMercenary(pet->Id)) return PetWindowsNotice("傭兵無法儲存"_b5);
  if (pet->PetFlag != 1) return PetWindowsNotice("該Npc不得寄放"_b5);
  entry.Selected = true;
}

// Marks or unmarks a place; only marking changes the preview.
void TRe_InnForm::SelectInn(int index) {
  if (index < 0 || index >= static_cast<int>(InnList.size()) || !g_Player) return;
  TEntry& entry = InnList[static_cast<size_t>(index)];
  entry.Selected = !entry.Selected;
  if (!entry.Selected) return;
  PreviewNpcId = g_Player->InnRecords[static_cast<size_t>(entry.Value)].NpcId;
  // Must be 0, because PreviewValues looks at the key before the place.
  PreviewKey = 0;
  PreviewPlace = entry.Value;
}

// Turns the marked keys into slots, testing each pet again because its state may have changed
// since the click. The first refusal stops with false, leaving the slots gathered so far in the
// list, so callers must give up and clear it before the next attempt. Nothing marked still answers
// true. The callers have already checked g_Player.
bool TRe_InnForm::CollectSlots() {
  for (const TEntry& entry : BodyList) {
    if (!entry.Selected) continue;
    const int slot = g_Player->PetSlotByKey(entry.Value);
    const TFollowNpc* pet = g_Player->Pet(slot);
    if (slot == 0 || !pet) return false;
    if (RiddenByPlayer(*g_Player, slot)) {
      PetWindowsNotice("騎乘中的寵物不得存放"_b5);
      return false;
    }
    if (Ask(PetMessageNeighbours.PetInStall, false, static_cast<uint8_t>(slot))) {
      PetWindowsNotice("寵物擺攤販賣中,無法操作"_b5);
      return false;
    }
    if (pet->PetFlag != 1) {
      PetWindowsNotice("該Npc不得寄放"_b5);
      return false;
    }
    if (IsMercenary(pet->Id)) {
      PetWindowsNotice("傭兵無法儲存"_b5);
      return false;
    }
    SelectedSlots.push_back(static_cast<uint8_t>(slot));
  }
  return true;
}

void TRe_InnForm::CollectPlaces() {
  for (const TEntry& entry : InnList)
    if (entry.Selected && IsInnPlace(entry.Value))
      SelectedPlaces.push_back(static_cast<uint8_t>(entry.Value));
}

// Only the difference needs room, as the exchanged pets trade places. Three pets against one place
// need two free inn places; one pet against three places needs two free body slots. Equal numbers
// need none.
bool TRe_InnForm::ExchangeFits() const {
  const int pets = static_cast<int>(SelectedSlots.size());
  const int places = static_cast<int>(SelectedPlaces.size());
  if (places < pets && kInnPlaces - FullInnPlaces() < pets - places) {
    PetWindowsNotice("存放空間不夠"_b5, kSpaceMs);
    return false;
  }
  if (places > pets && kPetSlots - PetsOnBody() < places - pets) {
    PetWindowsNotice("身上空間不夠"_b5, kSpaceMs);
    return false;
  }
  return true;
}

// The builder for `sub` takes its content from SelectedSlots and SelectedPlaces, so both must be
// final here. Busy then holds off further requests until EndBusy.
void TRe_InnForm::Send(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kInnMajor, sub, 0);
  Busy = true;
}

// Needs at least one marked body pet. With inn places marked as well it becomes an exchange (sub
// 4), otherwise a plain deposit (sub 3) that needs a free place for each pet.
void TRe_InnForm::Deposit() {
  if (Busy || !g_Player) return;
  SelectedSlots.clear();
  SelectedPlaces.clear();
  if (INNManage) INNManage->TakeSnapshot();
  if (!CollectSlots() || SelectedSlots.empty()) return;
  CollectPlaces();
  if (!SelectedPlaces.empty()) {
    if (ExchangeFits()) Send(4);
    return;
  }
  if (kInnPlaces - FullInnPlaces() < static_cast<int>(SelectedSlots.size()))
    return PetWindowsNotice("存放空間不夠"_b5, kSpaceMs);
  Send(3);
}

// The counterpart of Deposit: at least one inn place must be marked. Marked body pets turn it into
// the same exchange (sub 4); without them it is a plain withdrawal (sub 2) that needs a free body
// slot for each pet.
void TRe_InnForm::TakeBack() {
  if (Busy || !g_Player) return;
  SelectedSlots.clear();
  SelectedPlaces.clear();
  if (INNManage) INNManage->TakeSnapshot();
  // Tested ahead of the inn places, so a marked pet that is being ridden is reported even when no
  // place is marked.
  for (const TEntry& entry : BodyList)
    if (entry.Selected && RiddenByPlayer(*g_Player, g_Player->PetSlotByKey(entry.Value)))
      return PetWindowsNotice("騎乘中的寵物不得存放"_b5);
  CollectPlaces();
  if (SelectedPlaces.empty()) return;
  if (!CollectSlots()) return;
  if (!SelectedSlots.empty()) {
    if (ExchangeFits()) Send(4);
    return;
  }
  if (kPetSlots - PetsOnBody() < static_cast<int>(SelectedPlaces.size()))
    return PetWindowsNotice("身上空間不夠"_b5, kSpaceMs);
  Send(2);
}

// The names go on after the base form is drawn, so they lie over its picture. Positions repeat
// Refresh's arithmetic, and a leading "*" shows a marked entry.
void TRe_InnForm::Draw() {
  TSe_Form::Draw();
  if (!g_Player) return;
  const TPoint at = GetScreenPos();
  for (size_t i = 0; i < BodyList.size(); ++i) {
    const TFollowNpc* pet = g_Player->Pet(g_Player->PetSlotByKey(BodyList[i].Value));
    if (!pet) continue;
    DrawName(at.X + kBodyListAt.X, at.Y + kBodyListAt.Y + kBodyRowHeight * static_cast<int>(i),
             (BodyList[i].Selected ? "*" : "") + pet->Name,
             pet->PetFlag == 1 ? kPetNameColor : kPartnerNameColor);
  }
  for (size_t i = 0; i < InnList.size(); ++i) {
    const TInnRecord& record = g_Player->InnRecords[static_cast<size_t>(InnList[i].Value)];
    const int column = static_cast<int>(i) % kInnColumns;
    const int row = static_cast<int>(i) / kInnColumns;
    DrawName(at.X + kInnListAt.X + kInnCellWidth * column,
             at.Y + kInnListAt.Y + kInnCellHeight * row,
             (InnList[i].Selected ? "*" : "") + record.Name, kInnNameColor);
  }
  DrawPreview(at);
}

// Gives the row or cell under a screen point, whether or not a pet is there; SelectBody and
// SelectInn drop an index past their list. A point 200 right of and 50 below the inn list's corner
// gives 100 + 1 * 5 + 2 = 107. Outside both lists the answer is -1.
int TRe_InnForm::EntryAt(int32_t x, int32_t y) const {
  const TPoint at = GetScreenPos();
  const int32_t bx = x - at.X - kBodyListAt.X;
  const int32_t by = y - at.Y - kBodyListAt.Y;
  if (bx >= 0 && bx < kBodyRowWidth && by >= 0 && by < kBodyRowHeight * kBodyRows)
    return by / kBodyRowHeight;
  const int32_t ix = x - at.X - kInnListAt.X;
  const int32_t iy = y - at.Y - kInnListAt.Y;
  if (ix >= 0 && ix < kInnCellWidth * kInnColumns && iy >= 0 && iy < kInnCellHeight * 2)
    return kInnEntryBase + iy / kInnCellHeight * kInnColumns + ix / kInnCellWidth;
  return -1;
}

// A press on either list is kept from the base form; the selection itself happens on release.
void TRe_InnForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  if (EntryAt(X, Y) < 0) TSe_Form::MouseDown(Shift, X, Y);
}

void TRe_InnForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  const int entry = EntryAt(X, Y);
  if (entry < 0) return TSe_Form::MouseUp(Shift, X, Y);
  if (entry >= kInnEntryBase) return SelectInn(entry - kInnEntryBase);
  SelectBody(entry);
}

void RefreshShownInnWindow() {
  if (Re_InnForm && Re_InnForm->Visible) Re_InnForm->Refresh();
}

// The cage window.

TNJ_PetCage::TNJ_PetCage() {
  Name = "TNJ_PetCage";
  SetPicture("Form_PetCage", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_S_1", kWidth - 26, 6, 18, 18, [this] { Hide(); })->Hint =
      "關閉"_b5;
  MakePanels(*this, SlotPanels, kSlotPanelSource);
}

TNJ_PetCage::~TNJ_PetCage() {
  if (NJ_PetCage == this) NJ_PetCage = nullptr;
}

// Row r stands for key r, so unlike the inn's body list an empty key leaves a gap. RowSlots holds
// 0 for such a row.
void TNJ_PetCage::Refresh() {
  RowSlots.fill(0);
  HidePanels(SlotPanels);
  if (!g_Player) return;
  for (int key = 1; key <= kPetSlots; ++key) {
    const int slot = g_Player->PetSlotByKey(key);
    RowSlots[static_cast<size_t>(key)] = static_cast<uint8_t>(slot);
    if (slot != 0)
      ShowPanel(SlotPanels[static_cast<size_t>(slot)],
                {kCagePanelLeft, kCageRowStep * key + kCageRowTop});
  }
}

void TNJ_PetCage::Draw() {
  // Run at each draw, before the base form, so that rows and panels match the current keys without
  // anyone announcing a change.
  Refresh();
  TSe_Form::Draw();
  const TPoint at = GetScreenPos();
  for (int row = 1; row <= kPetSlots; ++row) {
    const TFollowNpc* pet = g_Player ? g_Player->Pet(RowSlots[static_cast<size_t>(row)]) : nullptr;
    if (pet && RowSlots[static_cast<size_t>(row)] != 0)
      DrawName(at.X + kCageNameLeft, at.Y + kCageRowStep * row + kCageRowTop + 2, pet->Name,
               0xFFFF);
  }
}

// Answers row 1..kPetSlots, or 0 for a miss. Each 37-pixel step has 30 live pixels and a 7-pixel
// gap: with ry = 80 the row is 2 and the remainder 6, a hit; with ry = 70 the remainder is 33, a
// miss.
int TNJ_PetCage::RowAt(int32_t x, int32_t y) const {
  const TPoint at = GetScreenPos();
  const int32_t rx = x - at.X;
  const int32_t ry = y - at.Y - kCageRowTop;
  if (rx < kCageNameLeft || ry < kCageRowStep) return 0;
  const int row = ry / kCageRowStep;
  return row >= 1 && row <= kPetSlots && ry % kCageRowStep < kCageRowHeight ? row : 0;
}

void TNJ_PetCage::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  if (RowAt(X, Y) == 0) TSe_Form::MouseDown(Shift, X, Y);
}

void TNJ_PetCage::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  if (const int row = RowAt(X, Y); row != 0) return PickPet(row);
  TSe_Form::MouseUp(Shift, X, Y);
}

// Refusals leave the window open so another pet can be tried; it closes only once the request has
// been handed on. The pet must have a PetFlag, a CageState other than 0 and 2, and no grow key,
// must be neither the current pet nor ridden, and must wear nothing untradeable.
void TNJ_PetCage::PickPet(int row) {
  if (!g_Player || IsFighting(g_Player) || row < 1 || row > kPetSlots) return;
  const int slot = g_Player->PetSlotByKey(row);
  const TFollowNpc* pet = g_Player->Pet(slot);
  if (slot == 0 || !pet) return;
  if (pet->PetFlag == 0 || pet->CageState == 0 || pet->CageState == 2 || HasGrowKey(pet->Id))
    return PetWindowsNotice("該寵物不適用此道具"_b5);
  if (slot == g_Player->CurPetSlot) return PetWindowsNotice("寵物出戰中不能使用此道具"_b5);
  if (RiddenByPlayer(*g_Player, slot)) return PetWindowsNotice("寵物騎乘中不能使用此道具"_b5);
  // Worn items would go along with the pet, so a single untradeable one in slots 1..6 refuses it,
  // and the notice names that item.
  for (int equip = 1; equip <= 6; ++equip) {
    const TEquip& item = pet->Equip[static_cast<size_t>(equip)];
    if (item.ItemId != 0 && Ask(PetMessageNeighbours.ItemUntradeable, false, item.ItemId))
      return PetWindowsNotice("裝備欄中["_b5 + item.GetName() +
                              "]為不可轉讓的物品，無法使用此道具"_b5);
  }
  // Stored before the send because the request builder reads the slot from here.
  ChosenSlot = static_cast<uint8_t>(slot);
  if (FConnect) FConnect->SedMessage(kItemMajor, kCageRequest, 0);
  Hide();
}

// Only announces the result; the pet's data is not touched. A slot out of range, an empty one or
// an unknown NPC gives no notice.
void TNJ_PetCage::CageSlot(int slot) {
  const TFollowNpc* pet =
      g_Player && slot >= 1 && slot <= kPetSlots ? g_Player->Pet(slot) : nullptr;
  if (pet && IsKnownPetNpc(pet->Id)) PetWindowsNotice(pet->Name + "已放入寵物籠"_b5);
}

// The status window.

CH_PetStatusForm::CH_PetStatusForm() {
  Name = "CH_PetStatusForm";
  SetPicture("Form_PetStatus", 0, 0, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  SetVisible(false);
  // The button numbers 1..3 are one above the pet states AssignPet passes on.
  MakePictureButton(*this, "Btn_AssignRest_1", 4, 3, 80, 18, [this] { AssignPet(1); })->Hint =
      "寵物休息"_b5;
  MakePictureButton(*this, "Btn_AssignFight_1", 4, 22, 80, 18, [this] { AssignPet(2); })->Hint =
      "寵物出戰"_b5;
  MakePictureButton(*this, "Btn_AssignRide_1", 4, 42, 80, 18, [this] { AssignPet(3); })->Hint =
      "寵物騎乘"_b5;
}

CH_PetStatusForm::~CH_PetStatusForm() {
  if (CH_PetStatus == this) CH_PetStatus = nullptr;
}

// Placed anew at each draw so that it follows the team panel. Height is subtracted to anchor the
// bottom edge: for row 2 it lies 34 * 2 + 43 = 111 below the panel's top.
void CH_PetStatusForm::Draw() {
  const TPoint panel = Ask(PetMessageNeighbours.TeamPanelPlace, TPoint{});
  SetPosition(panel.X + 244, panel.Y + 34 * Row - Height + 43);
  TSe_Form::Draw();
}

// Buttons 1, 2, 3 become states 0 rest, 1 fight, 2 ride. Without a team panel nothing happens and
// the window stays; the refusals for training and for a scene without riding close it just as a
// success does.
void CH_PetStatusForm::AssignPet(int button) {
  if (button < 1 || button > 3 || !Ask(PetMessageNeighbours.TeamPanelExists, false)) return;
  if (Ask(PetMessageNeighbours.TrainingAtHome, false)) {
    Hide();
    return PetWindowsNotice("目前正在訓練中，不可置換寵物"_b5, kStatusMs);
  }
  if (button == 3 && g_Player && g_Player->SceneId == kPetlessScene) {
    Hide();
    return PetWindowsNotice("此場景不可騎乘"_b5, kStatusMs);
  }
  Call(PetMessageNeighbours.AssignTeamPetState, Row, static_cast<uint8_t>(button - 1));
  Hide();
}

// Requests.

void InstallPetWindowRequests(TFConnect& connect) {
  // Writes the bare values with no count. The builders capture it by copy, because they are used
  // after this function has returned.
  const auto list = [](const std::vector<uint8_t>& values, TMessageWriter& m) {
    for (uint8_t v : values) m.Byte(v);
  };
  // Subs 2 and 3 carry a single list, so no count is written; an empty list makes the builder
  // answer false.
  connect.RegisterBuilder(kInnMajor, 2, [list](TMessageWriter& m, uint8_t, int32_t) {
    if (!Re_InnForm || Re_InnForm->SelectedPlaces.empty()) return false;
    list(Re_InnForm->SelectedPlaces, m);
    return true;
  });
  connect.RegisterBuilder(kInnMajor, 3, [list](TMessageWriter& m, uint8_t, int32_t) {
    if (!Re_InnForm || Re_InnForm->SelectedSlots.empty()) return false;
    list(Re_InnForm->SelectedSlots, m);
    return true;
  });
  connect.RegisterBuilder(kInnMajor, 4, [list](TMessageWriter& m, uint8_t, int32_t) {
    if (!Re_InnForm || Re_InnForm->SelectedSlots.empty() || Re_InnForm->SelectedPlaces.empty())
      return false;
    // Two lists follow each other here, so each is preceded by its length: slots 1 and 3 against
    // place 5 are written as 2, 1, 3, 1, 5.
    m.Byte(static_cast<uint8_t>(Re_InnForm->SelectedSlots.size()));
    list(Re_InnForm->SelectedSlots, m);
    m.Byte(static_cast<uint8_t>(Re_InnForm->SelectedPlaces.size()));
    list(Re_InnForm->SelectedPlaces, m);
    return true;
  });
  connect.RegisterBuilder(kItemMajor, kCageRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!NJ_PetCage || NJ_PetCage->ChosenSlot < 1 || NJ_PetCage->ChosenSlot > kPetSlots)
      return false;
    // The bag slot of the cage item goes first, then the pet's slot; the bag slot is 0 when no
    // item is in use.
    m.Byte(Ask(PetMessageNeighbours.ItemInUseSlot, uint8_t{0})).Byte(NJ_PetCage->ChosenSlot);
    return true;
  });
}

void InstallPetWindows() {
  // Each class name is paired with the same global pointer that the window's destructor clears.
  SetWindowMaker("TRe_InnForm", Re_InnForm);
  SetWindowMaker("TNJ_PetCage", NJ_PetCage);
  SetWindowMaker("CH_PetStatusForm", CH_PetStatus);
}

// Takes screen coordinates and draws nothing while there is no back surface.
void DrawLookChangedMark(int32_t x, int32_t y) {
  if (UIDisplay.BackSurface == nullptr) return;
  TTextStyle style;
  style.Foreground = 0xF800;
  DrawText(*UIDisplay.BackSurface, x, y, "造型經變更"_b5, style);
}
