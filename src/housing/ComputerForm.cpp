/*
 * Puts the player's waiting making jobs in order and starts them one at a time. OK copies the
 * typed numbers into the player's QueueOrder; StartNextQueued then picks the lowest one and sends
 * the start request. It does nothing while a job runs, so it must be called again after a job
 * ends. Orders and QueueState belong to the player, not to the window, so the queue functions also
 * work while no window exists. QueueState is 0 when idle, 1 once OK has stored the orders and 2
 * when the queue runs.
 */
#include "housing/ComputerForm.h"

#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/HomeMaking.h"
#include "housing/HomeState.h"
#include "housing/UtensilManage.h"
#include "items/AC_Compound2.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/DZ_BankThing.h"
#include "items/RE_MakeThingForm.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

// Null while no window exists, so the helpers that reach the fields through it test it first.
TH_ComputerForm* H_ComputerForm = nullptr;

namespace {

constexpr uint16_t kTextColour = 0x0841;
constexpr uint8_t kQueueMajor = 64;
constexpr uint8_t kQueueStartSub = 2;

// Where the blueprint lies: the bag (1), the warehouse (2), the bookcase (3) or the book
// desk (4), with its place; {0, 0} when it is nowhere.
std::pair<uint8_t, uint8_t> FindBlueprint(uint16_t item) {
  // The places are tried in a fixed order and the first hit wins, so a blueprint in both the bag
  // and the bookcase is reported as {1, slot}.
  if (const int slot = NextBagSlotOf(item, 0); slot != 0) return {1, static_cast<uint8_t>(slot)};
  if (BankThingManage)
    if (const int slot = BankThingManage->FindItemSlot(item, false); slot != 0)
      return {2, static_cast<uint8_t>(slot)};
  if (g_Player) {
    for (int s = 1; s <= TPlayer::kBookSlots; ++s)
      if (g_Player->Bookcase[static_cast<size_t>(s)] == item) return {3, static_cast<uint8_t>(s)};
    for (int s = 1; s <= TPlayer::kBookSlots; ++s)
      if (g_Player->BookDesk[static_cast<size_t>(s)] == item) return {4, static_cast<uint8_t>(s)};
  }
  return {0, 0};
}

// The first furniture record of the home that holds the workbench and is not retained.
uint16_t WorkbenchRecord(uint16_t workbench) {
  const TRE_FurnitureMng* grid = UtensilManage.Grid;
  if (!grid || workbench == 0) return 0;
  for (int j = 1; j <= TUtensilManage::kSlots; ++j) {
    // Records count from 1, which leaves 0 free to mean that no usable workbench was found.
    const FurnitureRecord& r = grid->Record(j);
    if (r.ItemId == workbench && r.Retained != 1) return static_cast<uint16_t>(j);
  }
  return 0;
}

// Writes the text just when it differs, because CheckFields calls this on every visible frame. A
// missing window or field is ignored.
void SetOrderField(int row, const std::string& text) {
  TH_ComputerForm* form = H_ComputerForm;
  if (!form || !form->OrderFields[static_cast<size_t>(row)]) return;
  TSe_Editor* field = form->OrderFields[static_cast<size_t>(row)];
  if (field->Text != text) field->SetText(text);
}

// The number typed in a row, built digit by digit: "12" gives 1 * 10 + 2 = 12. An empty text, a
// missing field or any other character gives 0, which means the row is not queued.
int OrderFieldValue(int row) {
  TH_ComputerForm* form = H_ComputerForm;
  if (!form || !form->OrderFields[static_cast<size_t>(row)]) return 0;
  const std::string& text = form->OrderFields[static_cast<size_t>(row)]->Text;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Row r is bit r - 1 of TimedEffectBits, so row 3 tests bit 2. Rows outside 1..8 report no effect.
bool RowEffectOn(int row) {
  return g_Player && row >= 1 && row <= 8 &&
         ((g_Player->Effects.TimedEffectBits >> (row - 1)) & 1) != 0;
}

}  // namespace

int32_t ComputerJobMinutes(int32_t minutes, int32_t count, bool timedEffect, int32_t utensilBits) {
  // Multiplied in 64 bits, so a large count cannot overflow before the result is capped at the
  // end.
  int64_t t = int64_t{minutes} * count;
  if (timedEffect) {
    // The timed effect replaces the utensil savings, they never add up. 25 minutes become 250 /
    // 100 = 2, and anything below 10 minutes becomes 1.
    t = t * 10 < 100 ? 1 : t * 10 / 100;
  } else if (utensilBits != 0) {
    // The percentages are summed first and applied once: with the four bits set 100 - 15 - 2 - 3 -
    // 3 = 77 remain, so 30 minutes become 2310 / 100 = 23.
    int64_t p = 100;
    if ((utensilBits & 1) != 0) p -= 15;
    if ((utensilBits & 2) != 0) p -= 2;
    if ((utensilBits & 4) != 0) p -= 3;
    if ((utensilBits & 8) != 0) p -= 3;
    t = t * p < 100 ? 1 : t * p / 100;
  }
  if (t < 1) t = 1;
  return static_cast<int32_t>(t > INT32_MAX ? INT32_MAX : t);
}

int32_t ComputerBarWidth(int32_t minutes, int64_t spentSeconds) {
  const int64_t whole = int64_t{minutes} * 60;
  // A job without a length and a job past its end both show a full bar, which also keeps the
  // division away from zero. Otherwise 150 seconds of a 10 minute job give 150 * 47 / 600 = 11
  // pixels.
  if (whole <= 0 || whole < spentSeconds) return TH_ComputerForm::kBarWidth;
  return static_cast<int32_t>(spentSeconds * TH_ComputerForm::kBarWidth / whole);
}

// Clears the waiting orders but leaves the making records and MakingSlot alone, so a job already
// under way is not touched here.
void EndMakingQueue() {
  if (g_Player) {
    g_Player->QueueOrder.fill(0);
    g_Player->QueueState = 0;
  }
  if (H_ComputerForm) H_ComputerForm->ZeroFields();
}

// Works in three steps: refresh the stations in the own home, choose the lowest order, then fill
// in the request's fields and send it. Returns at once while MakingSlot is set, since one job runs
// at a time.
void StartNextQueued(int32_t makerSlot, int32_t makerId) {
  TPlayer* p = g_Player;
  TUtensilManage& u = UtensilManage;
  if (!p || p->MakingSlot != 0) return;
  const bool own = InOwnHome();
  // Furniture can have moved since the job was recorded, so the station is looked up again before
  // a row is chosen. A row whose recipe or workbench cannot be found loses its order and drops out
  // of the queue. Outside the own home the stored station is used as it is.
  if (own) {
    for (int r = 1; r <= TUtensilManage::kMakingRecords; ++r) {
      THomeMakingRecord& rec = u.MakingRecords[static_cast<size_t>(r)];
      if (rec.Product == 0) continue;
      TCompoundRecord recipe;
      const uint16_t station =
          HomeRecipeOf(rec.Product, recipe) ? WorkbenchRecord(recipe.Workbench) : 0;
      if (station != 0) {
        rec.Station = static_cast<uint8_t>(station);
      } else {
        p->QueueOrder[static_cast<size_t>(r)] = 0;
        SetOrderField(r, "0");
      }
    }
  }
  int b = 0;
  for (int r = 1; r <= TUtensilManage::kMakingRecords; ++r) {
    const uint8_t order = p->QueueOrder[static_cast<size_t>(r)];
    // Order 0 means not queued. The strict comparison lets the lower row win a tie: orders 2, 1, 1
    // choose row 2.
    if (order != 0 && (b == 0 || order < p->QueueOrder[static_cast<size_t>(b)])) b = r;
  }
  // Nothing is left to start, so the queue goes idle and the partners are released.
  if (b == 0) {
    if (p->QueueState != 0) p->QueueState = 0;
    return ReleaseMakingPartners();
  }
  TCompoundRecord recipe;
  const THomeMakingRecord& rec = u.MakingRecords[static_cast<size_t>(b)];
  if (!HomeRecipeOf(rec.Product, recipe)) return;
  uint8_t source = 0;
  uint8_t place = 0;
  if (recipe.RequiredItem != 0) {
    // A blueprint that has gone away stops the queue where it stands, silently.
    std::tie(source, place) = FindBlueprint(recipe.RequiredItem);
    if (source == 0) return;
  }
  // The form is told where the blueprint lies; both values are 0 when the recipe needs none.
  if (RE_MakeThingForm) {
    RE_MakeThingForm->NeedFoundIn = source;
    RE_MakeThingForm->NeedFoundSlot = place;
  }
  // The message call takes no job data as arguments, so the station, row, blueprint place and
  // maker are stored before it. MakingUtensil goes back to 0 right after the send.
  u.MakingUtensil = own ? WorkbenchRecord(recipe.Workbench) : rec.Station;
  u.PendingSecond = static_cast<uint16_t>(b);
  if (!p->WorkbenchBitsDone) p->CollectHomeUtensilFlags();
  p->MakerPetSlot = makerSlot;
  p->MakerPartnerId = makerId;
  if (FConnect) FConnect->SedMessage(kQueueMajor, kQueueStartSub, 0);
  u.MakingUtensil = 0;
}

TH_ComputerForm::TH_ComputerForm() {
  Name = "TH_ComputerForm";
  SetPicture("Form_Computer_1", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0,
             0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_S_1", 238, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 204, 270, 56, 20, [this] { Hide(); });
  OkButton = MakePictureButton(*this, "Btn_OK_1", 44, 270, 56, 20, [this] { OkClick(); });
  StopButton = MakePictureButton(*this, "Btn_STOP_1", 125, 270, 56, 20, [this] { StopClick(); });
  for (int row = 1; row <= kRows; ++row) {
    auto* field = TSe_GrBasic::Create<TSe_Editor>(*this);
    field->Name = "OrderField" + std::to_string(row);
    // Rows are 34 pixels apart, so the fields stand at 96 for row 1 down to 232 for row 5. Draw
    // uses the same step, and the two must change together.
    field->SetPosition(234, 62 + 34 * row);
    field->SetSize(56, 20);
    field->SetCharFilter(TSe_Editor::kDigitsOnly);
    // Two digits at most keep an order within 0..99, which fits the uint8_t of QueueOrder.
    field->SetMaxLength(2);
    field->InputColor = kTextColour;
    field->Layout();
    field->SetText("0");
    OrderFields[static_cast<size_t>(row)] = field;
  }
}

TH_ComputerForm::~TH_ComputerForm() {
  // The global is cleared just when it still points here, so destroying an older window does not
  // lose a newer one.
  if (H_ComputerForm == this) H_ComputerForm = nullptr;
}

void TH_ComputerForm::ZeroFields() {
  for (int row = 1; row <= kRows; ++row) SetOrderField(row, "0");
}

// Refuses while bathing or making and closes the window when the player is not on the house floor.
// The orders are stored before either way of starting, because StartNextQueued reads them from the
// player and not from the fields.
void TH_ComputerForm::OkClick() {
  TPlayer* p = g_Player;
  if (!p) return;
  const bool maid = p->HasHomeUtensilOfKind();
  if (p->Bathing != 0) return SystemNotice("洗澡中，取消動作"_b5, notice::kBriefMs);
  if (!OnHouseFloor()) return Hide();
  if (p->MakingSlot != 0) return SystemNotice("製作物品中，無法操作"_b5, notice::kBriefMs);
  p->QueueState = 1;
  for (int row = 1; row <= kRows; ++row)
    p->QueueOrder[static_cast<size_t>(row)] = static_cast<uint8_t>(OrderFieldValue(row));
  // With such a utensil in the home the partner window takes over: this window stays open,
  // QueueState stays 1 and no job is started here.
  if (maid) return Call(HomeMakingNeighbours.ShowPartnerCrafting);
  Hide();
  // Set before the start, because StartNextQueued puts it back to 0 when no row has an order.
  p->QueueState = 2;
  StartNextQueued(0, 0);
}

void TH_ComputerForm::StopClick() {
  // While the queue is idle the typed numbers are left as they are.
  if (!g_Player || g_Player->QueueState == 0) return;
  EndMakingQueue();
}

// Corrects the texts of the fields; the orders already stored in the player are not changed.
void TH_ComputerForm::CheckFields() {
  TPlayer* p = g_Player;
  if (!p) return;
  const TUtensilManage& u = UtensilManage;
  int jobs = 0;
  for (int r = 1; r <= kRows; ++r)
    if (u.MakingRecords[static_cast<size_t>(r)].Product != 0) ++jobs;
  for (int row = 1; row <= kRows; ++row) {
    const THomeMakingRecord& rec = u.MakingRecords[static_cast<size_t>(row)];
    if (rec.MakerKey != 0) continue;
    // Tested before the queue state, so a row whose record has become empty shows "0" even while
    // the queue runs.
    if (rec.Product == 0) {
      SetOrderField(row, "0");
      continue;
    }
    if (p->QueueState == 2) continue;
    // With three jobs a typed 7 becomes 3.
    if (OrderFieldValue(row) > jobs) SetOrderField(row, std::to_string(jobs));
    TCompoundRecord recipe;
    const bool known = HomeRecipeOf(rec.Product, recipe);
    const bool blueprintGone =
        known && recipe.RequiredItem != 0 && FindBlueprint(recipe.RequiredItem).first == 0;
    if (!known || blueprintGone || WorkbenchRecord(recipe.Workbench) == 0) SetOrderField(row, "0");
  }
}

void TH_ComputerForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // Runs before the base class handles the frame, so that it works with corrected fields.
  CheckFields();
  TSe_FixedForm::Render(Input);
}

void TH_ComputerForm::Draw() {
  TSe_FixedForm::Draw();
  TPlayer* p = g_Player;
  if (!p) return;
  const TUtensilManage& u = UtensilManage;
  const int32_t frame = CachePicIndex("Panel_makeThingTimeForm_1");
  const int32_t bar = CachePicIndex("Panel_makeThingTime_1");
  const uint32_t now = platform::GetClock().GetTickCount();
  for (int row = 1; row <= kRows; ++row) {
    const THomeMakingRecord& rec = u.MakingRecords[static_cast<size_t>(row)];
    if (rec.MakerKey != 0 || rec.Product == 0) continue;
    if (UIDisplay.BackSurface && FItem) {
      TTextStyle style;
      style.Foreground = kTextColour;
      DrawText(*UIDisplay.BackSurface, Left + 24, Top + 65 + 34 * row, FItem->GetName(rec.Product),
               style);
    }
    TCompoundRecord recipe;
    const int32_t minutes =
        ComputerJobMinutes(HomeRecipeOf(rec.Product, recipe) ? recipe.Minutes : 0, rec.Count,
                           RowEffectOn(row), p->WorkbenchBits);
    int64_t spentMs = rec.Progress;
    // Progress holds the milliseconds already made; the active job adds the time since
    // MakingStart, so its bar moves between updates of the record.
    if (rec.Active != 0) spentMs += platform::TickElapsed(now, p->MakingStart);
    const int32_t width = ComputerBarWidth(minutes, spentMs / 1000);
    if (!CachePicDB) continue;
    if (frame >= 0) CachePicDB->DrawPic(frame, Left + 150, Top + 68 + 34 * row, true);
    // The bar lies one pixel inside the frame picture and is cut to its width, so the frame is
    // drawn first.
    if (bar >= 0 && width > 0)
      CachePicDB->DrawPicRect(bar, Left + 151, Top + 69 + 34 * row, {0, 0, width, 3}, true);
  }
}

void InstallComputerForm() {
  // The returned pointer owns the window, while H_ComputerForm merely refers to it; the second
  // function resets that reference.
  SetLoaderMaker("TH_ComputerForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                   auto window =
                                                       std::make_unique<TH_ComputerForm>();
                                                   H_ComputerForm = window.get();
                                                   return window;
                                                 },
                                                 [] { H_ComputerForm = nullptr; }});
}
