/*
 * Three windows over data kept elsewhere: work experience with its progress bars, a choice of
 * workers with their costs, and a page of weapon values. The duty window stores nothing between
 * frames and works its rows out from the player's work record and the calculator's experience
 * totals at each draw. The worker choice reads rows filled from outside and reports back through
 * its callbacks, then hides. The weapon page copies its values from an NPC record when opened and
 * draws only those copies.
 */
#include "guild/se_ArmyWork.h"

#include <algorithm>
#include <functional>
#include <string>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/se_ArmyGroup.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"

// Each destructor resets its pointer to null, so test these before use.
TSe_ArmyDuty* ArmyDuty = nullptr;
TSe_ArmyRecruit* ArmyRecruit = nullptr;
TSe_ArmyWeaponInfo* ArmyWeaponInfo = nullptr;

namespace army_work {

constexpr int32_t kBarWidth = 80;
constexpr size_t kNpcLevelByte = 37;
// The record bytes of the six values, the third shown twice.
constexpr size_t kNpcValueBytes[6] = {50, 46, 48, 48, 52, 54};

// A picture name without a cache index is skipped silently.
void DrawNamed(const std::string& name, int32_t x, int32_t y) {
  const int32_t index = CachePicIndex(name);
  if (index >= 0) DrawCachePicture(index, x, y);
}

int64_t TotalExp(uint32_t level) {
  if (!g_Calculator) return 0;
  // The cap comes before the narrowing cast; without it level 65536 would wrap round to 0.
  return g_Calculator->TotalWorkExp(static_cast<uint16_t>(std::min<uint32_t>(level, 65535)));
}

// The level whose total the experience has reached, for the duty experience that comes
// without one.
uint32_t LevelOfExp(int64_t exp) {
  uint32_t level = 0;
  // The last condition stops the climb where the totals no longer grow, as when there is no
  // calculator and every total is 0. With totals of 0, 100 and 300 for levels 0 to 2, an
  // experience of 250 passes 100, fails at 300 and gives level 1.
  while (level < 1000 && TotalExp(level + 1) <= exp && TotalExp(level + 1) > TotalExp(level))
    ++level;
  return level;
}

}  // namespace army_work

using namespace army_work;

// --- the duty window -----------------------------------------------------------------------

std::string TDutyRow::Text() const {
  // Shows progress inside the current level, not the whole experience: Exp 250 between totals 100
  // and 300 reads "150/200".
  return std::to_string(Exp - Total) + "/" + std::to_string(Next - Total);
}

int32_t TDutyRow::BarWidth() const {
  // Equal totals mean no further level to fill, and would divide by zero below.
  if (Next == Total) return 0;
  // Multiplying before the integer division keeps the fraction: 80 * 150 / 200 gives 60 pixels.
  // The clamp covers experience that lies outside the range of its level.
  const int64_t width = kBarWidth * (Exp - Total) / (Next - Total);
  return static_cast<int32_t>(std::clamp<int64_t>(width, 0, kBarWidth));
}

// Maps a window row to its source in the work record. Without a player, or with a row out of
// range, the row comes back as constructed.
TDutyRow TSe_ArmyDuty::Row(int skill) {
  TDutyRow row;
  if (!g_Player || skill < 0 || skill >= kSkills) return row;
  const TPlayerWork& work = g_Player->Work;
  if (skill == 0) {
    row.Exp = work.ArmyDutyExp;
    // The duty experience has no stored level, so it is derived from the totals; the other rows
    // carry their own.
    row.Level = LevelOfExp(row.Exp);
  } else if (skill <= 4) {
    row.Exp = work.Skills[static_cast<size_t>(skill)].Exp;
    row.Level = work.Skills[static_cast<size_t>(skill)].Level;
  } else if (skill <= 6) {
    // Rows 5 and 6 read entries 1 and 2 of Makings.
    row.Exp = work.Makings[static_cast<size_t>(skill - 4)].Exp;
    row.Level = work.Makings[static_cast<size_t>(skill - 4)].Level;
  } else {
    row.Exp = work.Skills[TPlayerWork::kWorkSkills].Exp;
    row.Level = work.Skills[TPlayerWork::kWorkSkills].Level;
  }
  row.Total = TotalExp(row.Level);
  row.Next = TotalExp(row.Level + 1);
  return row;
}

TSe_ArmyDuty::TSe_ArmyDuty() {
  MakeArmyFrame(*this, "TSe_ArmyDuty", "form_module", 40, 100, kWidth, kHeight, [this] { Hide(); });
  MakeArmyCloseButton(*this, [this] { Hide(); });
}

TSe_ArmyDuty::~TSe_ArmyDuty() {
  if (ArmyDuty == this) ArmyDuty = nullptr;
}

void TSe_ArmyDuty::ToggleFromStatus() {
  // This test precedes the toggle, so in the closed scene the call neither opens the window nor
  // closes an open one; HideIfShown has no such limit.
  if (g_Player && g_Player->SceneId == kClosedScene) {
    SystemNotice(notice::kNotHere, notice::kQuickMs);
    return;
  }
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

void TSe_ArmyDuty::HideIfShown() {
  if (Visible) Hide();
}

void TSe_ArmyDuty::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFFF;
  const int32_t rail = CachePicIndex("icon_HP_SP_EXP");
  const int32_t bar = CachePicIndex("icon_exp1");
  for (int s = 0; s < kSkills; ++s) {
    const TDutyRow row = Row(s);
    const int32_t y = at.Y + 48 + 42 * s;
    DrawNamed("icon_task" + std::to_string(s + 1), at.X + 20, y);
    const std::string text = row.Text();
    // Right-aligns the text at x 205, counting 8 pixels a character: the 7 characters of "150/200"
    // start at 149.
    DrawText(target, at.X + 205 - 8 * static_cast<int32_t>(text.size()), y, text, style);
    DrawNamed("icon_LV", at.X + 20, y + 20);
    DrawNumber(target, at.X + 40, y + 20, static_cast<int32_t>(row.Level), 1, 0, false, false);
    if (rail >= 0) DrawPicPiece(rail, TRect{0, 34, 26, 46}, at.X + 90, y + 20);
    DrawNamed("icon_rail1", at.X + 120, y + 20);
    // The bar is cut to the progress width and sits 3 pixels inside the rail, so it must be drawn
    // after it.
    if (bar >= 0 && row.BarWidth() > 0)
      DrawPicPiece(bar, TRect{0, 0, row.BarWidth(), 8}, at.X + 123, y + 23);
  }
}

// --- the worker choice ---------------------------------------------------------------------

TSe_ArmyRecruit::TSe_ArmyRecruit() {
  // Both ways of closing go through CloseClick, so that OnClose is told as well.
  MakeArmyFrame(*this, "TSe_ArmyRecruit", "form_module", 270, 150, kWidth, kHeight,
                [this] { CloseClick(); });
  MakeArmyCloseButton(*this, [this] { CloseClick(); });
  List = Create<TSe_SelectText>(*this);
  List->SetPicture("panel8", 20, 200, 200, 60, true, 0, 0, 200, 60);
  List->SetBounds(20, 200, 200, 60);
  List->OnSelect = [this](int32_t row) { RowClick(row); };
  ScrollBar = Create<TSe_ScrollButton>(*this);
  ScrollBar->SetThumbPicture("bar_H3", 0, 0, 9, 21);
  ScrollBar->SetPicture("rail_H3", 222, 200, 17, 60, true, 0, 0, 17, 60);
  List->SetScrollBar(ScrollBar);
}

TSe_ArmyRecruit::~TSe_ArmyRecruit() {
  if (ArmyRecruit == this) ArmyRecruit = nullptr;
}

// Kinds count from 1, so kind 1 is the first entry; anything outside 1 to kKinds gives null. The
// columns follow the order of the words in Draw: kind 1 costs 30 gold, 600 food, no ore, 25 wood
// and 25 cloth.
const TSe_ArmyRecruit::TCosts* TSe_ArmyRecruit::CostsOf(int kind) {
  static const TCosts kCosts[kKinds] = {
      {30, 600, 0, 25, 25},       {100, 1000, 0, 50, 50},      {250, 1800, 100, 100, 100},
      {650, 3500, 200, 100, 100}, {200, 0, 0, 500, 100},       {300, 0, 0, 1800, 0},
      {500, 0, 0, 1300, 1000},    {400, 0, 1400, 800, 0},      {700, 0, 500, 1000, 1000},
      {700, 0, 1400, 1000, 800},  {1200, 2400, 200, 1000, 400}};
  if (kind < 1 || kind > kKinds) return nullptr;
  return &kCosts[kind - 1];
}

uint16_t TSe_ArmyRecruit::WorkerNpcOfRow(int row) {
  if (row < 15 || row > 21) return 0;
  // Rows 15 to 21 map to ids 53005 to 53011 in order; other rows have no worker and give 0.
  return static_cast<uint16_t>(53005 + (row - 15));
}

int TSe_ArmyRecruit::HoverRow() const {
  return List ? List->GetHoverIndex() : -1;
}

void TSe_ArmyRecruit::Show() {
  TSe_Form::Show();
  // Starts each showing at the top, whatever row was chosen or scrolled to before.
  List->SelectRow(0);
  List->ScrollToTop();
}

void TSe_ArmyRecruit::RowClick(int row) {
  // Kind 0 marks a row that cannot be picked: the click is ignored and the window stays open.
  if (row < 0 || static_cast<size_t>(row) >= RowKinds.size() ||
      RowKinds[static_cast<size_t>(row)] == 0)
    return;
  // The callback receives the row, not its kind, and runs while the window is still shown. OnClose
  // is not called on this path.
  if (OnPick) OnPick(row);
  Hide();
}

void TSe_ArmyRecruit::CloseClick() {
  if (OnClose) OnClose();
  Hide();
}

void TSe_ArmyRecruit::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFFF;
  DrawText(target, at.X + 20, at.Y + 50, Title, style);
  // The details follow the row under the mouse, not the selected one.
  const int row = HoverRow();
  if (row < 0 || static_cast<size_t>(row) >= RowKinds.size()) return;
  // RowPictures is checked apart from RowKinds because it may be shorter; the costs are then still
  // drawn.
  if (static_cast<size_t>(row) < RowPictures.size()) {
    const int32_t pic = CachePicIndex(RowPictures[static_cast<size_t>(row)]);
    if (pic >= 0) {
      const int32_t w = CachePictureWidth(pic, 0);
      const int32_t h = CachePictureHeight(pic, 0);
      // Centres the picture in a 90 pixel column and around y 150: one of 60 by 40 lands at x 35,
      // y 130.
      DrawCachePicture(pic, at.X + 20 + (90 - w) / 2, at.Y + 150 - h / 2);
    }
  }
  const TCosts* costs = CostsOf(RowKinds[static_cast<size_t>(row)]);
  if (!costs) return;
  // Gold, food, ore, wood and cloth; the order must match the columns in CostsOf.
  static const std::string kWords[5] = {"金"_b5, "糧"_b5, "礦"_b5, "木"_b5, "布"_b5};
  for (int line = 0; line < 5; ++line)
    DrawText(target, at.X + 124, at.Y + 100 + 20 * line,
             kWords[line] + ":" + std::to_string((*costs)[static_cast<size_t>(line)]), style);
}

// --- the weapon information ----------------------------------------------------------------

TSe_ArmyWeaponInfo::TSe_ArmyWeaponInfo() {
  MakeArmyFrame(*this, "TSe_ArmyWeaponInfo", "form_module", 300, 100, kWidth, kHeight,
                [this] { Hide(); });
  MakeArmyCloseButton(*this, [this] { Hide(); });
  MakePictureButton(*this, "Arrow_L2", 20, kHeight - 30, 16, 16, [this] { Arrow(-1); });
  MakePictureButton(*this, "Arrow_R2", 60, kHeight - 30, 16, 16, [this] { Arrow(1); });
}

TSe_ArmyWeaponInfo::~TSe_ArmyWeaponInfo() {
  if (ArmyWeaponInfo == this) ArmyWeaponInfo = nullptr;
}

uint16_t TSe_ArmyWeaponInfo::WeaponNpc(int index) {
  // The weapons' NPC ids are not known yet.
  static constexpr std::array<uint16_t, kWeapons> kWeaponNpcs{};
  if (index < 1 || index > kWeapons) return 0;
  return kWeaponNpcs[static_cast<size_t>(index - 1)];
}

void TSe_ArmyWeaponInfo::OpenOn(int index) {
  if (index < 1 || index > kWeapons) return;
  WeaponIndex = index;
  NpcId = WeaponNpc(index);
  // Everything is cleared first, so a weapon without a record shows nothing of the one before.
  WeaponName.clear();
  WeaponLevel = 0;
  Values = {};
  if (NpcId != 0 && FNpc) {
    const std::string record = FNpc->GetRecord(NpcId);
    // Reads a low byte first value, or 0 when the record is too short. The bytes 0x2C, 0x01 give
    // 300. The uint8_t casts stop a negative char from spreading its sign into the high byte.
    const auto u16 = [&](size_t at) {
      return at + 1 < record.size()
                 ? static_cast<uint16_t>(static_cast<uint8_t>(record[at]) |
                                         static_cast<uint8_t>(record[at + 1]) << 8)
                 : uint16_t{0};
    };
    WeaponName = DecodeNpcRecord(record).Name;
    if (record.size() > kNpcLevelByte) WeaponLevel = static_cast<uint8_t>(record[kNpcLevelByte]);
    for (size_t v = 0; v < Values.size(); ++v) Values[v] = u16(kNpcValueBytes[v]);
  }
  Show();
}

void TSe_ArmyWeaponInfo::Arrow(int step) {
  // The arrows stop at the first and last weapon instead of wrapping, and reload everything
  // through OpenOn.
  if (step < 0 && WeaponIndex > 1) OpenOn(WeaponIndex - 1);
  if (step > 0 && WeaponIndex < kWeapons) OpenOn(WeaponIndex + 1);
}

void TSe_ArmyWeaponInfo::HideIfShown() {
  if (Visible) Hide();
}

void TSe_ArmyWeaponInfo::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  // With id 0 only the form itself is drawn.
  if (!surface || NpcId == 0) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFFF;
  DrawText(target, at.X + 20, at.Y + 44, WeaponName, style);
  DrawNamed("icon_LV", at.X + 20, at.Y + 66);
  DrawText(target, at.X + 40, at.Y + 65, std::to_string(WeaponLevel), style);
  const int32_t status = CachePicIndex("form_status");
  if (status >= 0) DrawPicPiece(status, TRect{52, 283, 52 + 117, 283 + 79}, at.X + 52, at.Y + 221);
  for (size_t v = 0; v < Values.size(); ++v)
    DrawText(target, at.X + 90, at.Y + 221 + 13 * static_cast<int32_t>(v),
             std::to_string(Values[v]), style);
  const int32_t pic = CachePicIndex("icon_" + std::to_string(NpcId ^ 0xED));
  if (pic >= 0)
    DrawCachePicture(pic, at.X + (kWidth - CachePictureWidth(pic, 0)) / 2,
                     at.Y + 150 - CachePictureHeight(pic, 0) / 2);
}

// Pairs each global pointer with the same name its constructor gives to MakeArmyFrame.
void InstallArmyWorkWindows() {
  SetWindowMaker("TSe_ArmyDuty", ArmyDuty);
  SetWindowMaker("TSe_ArmyRecruit", ArmyRecruit);
  SetWindowMaker("TSe_ArmyWeaponInfo", ArmyWeaponInfo);
}
