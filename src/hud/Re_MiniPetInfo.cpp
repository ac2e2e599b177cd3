/*
 * Draws a small panel for one pet or fighter: its figure, marks for rebirth and cage, level
 * digits, and gauges for HP, SP and experience. `Render` runs the base panel first and then
 * `DrawPanel`, which fetches a snapshot through `Values`, lets `PlanInto` turn it into an ordered
 * list of picture pieces, and draws that list. `Source` and `Index` choose whose numbers are
 * shown, and `PartBase` places the level and gauges inside the panel. An `NpcId` of 0 in the
 * snapshot means there is nothing to draw.
 */
#include "hud/Re_MiniPetInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "fight/DZ_Fight.h"
#include "graphics/wb_tpu_chin.h"
#include "items/LookPreviews.h"
#include "ui/jo_Cursor.h"
#include "ui/ui_display.h"

TMiniPetNeighbours MiniPetNeighbours;

namespace {

// These are offsets from `PartBase`. Each fill sits one pixel right of and below its frame, so the
// HP fill at {14, 12} must move together with this one.
constexpr TPoint kHpFrame{13, 11};
constexpr TPoint kSpFrame{13, 19};
constexpr TPoint kLevelDigits{17, 2};
constexpr TPoint kPercent{-10, 29};
constexpr uint32_t kHintFill = 0x3D8BF9;  // 0xF98B3D as a Windows colour value
constexpr uint32_t kHintBorder = 0x800000;
// The names of the kept pictures, in the order of TRe_MiniPetInfo's TKept; the level strip's
// name is the panel's own.
constexpr std::string_view kKeptNames[] = {
    "Okey3",          "Icon_PetInCage", "Word_Lv_1",     "",
    "Word_Hp_1",      "Pet_Frame_Hp",   "Pet_Bmp_Hp",    "Word_Sp_1",
    "Pet_Frame_Sp",   "Pet_Bmp_Sp",     "Pet_Frame_Exp", "Pet_Bmp_Exp",
    "Pet_Percent_Exp"};

TPoint Add(TPoint a, TPoint b) {
  return {a.X + b.X, a.Y + b.Y};
}

// Fills only what all figures share; the cage mark and the experience are left for `Values` to
// add.
TMiniPetValues FromFigure(const THuman& figure) {
  TMiniPetValues v;
  v.NpcId = static_cast<uint16_t>(figure.Id);
  v.TransformNpcId = figure.TransformNpcId;
  v.HP = figure.HP;
  v.MaxHP = figure.MaxHP;
  v.SP = figure.SP;
  v.MaxSP = figure.MaxSP;
  v.Level = figure.Level;
  v.Rebirth = figure.Rebirth;
  return v;
}

// The left part of a fill picture for value of max: trunc(width x p / 100) with p the
// rounded-up percent held to 100.
int32_t FillWidth(int32_t width, int64_t value, int64_t max) {
  // Rounding up favours small values: 1 of 3 gives 34 percent, which is 17 of a 50 wide picture.
  // `max` must not be 0, and both callers test that first.
  const double percent = std::min(std::ceil(static_cast<double>(value) / max * 100.0), 100.0);
  // A negative value would give a negative width, so it is held to 0.
  return std::max(0, static_cast<int32_t>(width * percent / 100.0));
}

}  // namespace

// The one `Figure` is reused for every draw. `kept_` is filled by position, so `kKeptNames` must
// keep the order of `TKept`.
TRe_MiniPetInfo::TRe_MiniPetInfo() : Figure(std::make_unique<TFollowNpc>(0, 0)) {
  for (size_t k = 0; k < kept_.size(); ++k) kept_[k] = TKeptPicture(kKeptNames[k]);
  Name = "TRe_MiniPetInfo";
  SetSize(80, 40);
}

// Defaulted here, where `TFollowNpc` is a complete type, as the deleter of `unique_ptr` requires.
TRe_MiniPetInfo::~TRe_MiniPetInfo() = default;

// Relative to the panel, not to the screen.
TPoint TRe_MiniPetInfo::GetHpFramePos() const {
  return Add(PartBase, kHpFrame);
}

TPoint TRe_MiniPetInfo::GetSpFramePos() const {
  return Add(PartBase, kSpFrame);
}

// Source 0 reads the player's own pets 1 to 4, source 1 the fighters 1 to 16, and sources 2 to 4
// ask the `StoredPet` hook. A bad index, an empty slot or an unset hook gives empty values.
TMiniPetValues TRe_MiniPetInfo::Values() const {
  switch (Source) {
    case 0: {
      if (g_Player == nullptr || Index < 1 || Index > 4) return {};
      const TFollowNpc* pet = g_Player->Pet(Index);
      if (pet == nullptr) return {};
      TMiniPetValues v = FromFigure(*pet);
      v.Caged = pet->CageState == 2;
      if (StatusBarPanel) {
        const TCalculator calculator;
        const bool reborn = pet->Rebirth != 0;
        // Held to 254 because the next level is passed as a byte: 255 + 1 would wrap to 0.
        const auto level = static_cast<uint8_t>(std::clamp<int32_t>(pet->Level, 0, 254));
        v.HasExp = true;
        // The pet holds its total; the gauge needs the part gained within this level. With a total
        // of 1500 and 1200 from `TotalExp`, 300 is left.
        v.Exp = int64_t{pet->Exp} - calculator.TotalExp(level, reborn);
        v.ExpMax = calculator.ExpForLevel(static_cast<uint8_t>(level + 1), reborn);
      }
      return v;
    }
    case 1: {
      if (!g_FightField || Index < 1 || Index > 16) return {};
      const TFightHum* fighter = g_FightField->Fighter(Index);
      return fighter != nullptr ? FromFigure(*fighter) : TMiniPetValues{};
    }
    case 2:
    case 3:
    case 4:
      if (MiniPetNeighbours.StoredPet) {
        if (auto v = MiniPetNeighbours.StoredPet(Source, Index)) return *v;
      }
      return {};
    default:
      return {};
  }
}

std::vector<TRe_MiniPetInfo::TPiece> TRe_MiniPetInfo::Plan(const TMiniPetValues& v, int32_t x,
                                                           int32_t y) const {
  std::vector<TPiece> plan;
  PlanInto(plan, v, x, y);
  return plan;
}

// The order of the list is the drawing order, so a fill must follow its frame. Clearing keeps the
// vector's storage, which `DrawPanel` reuses through `plan_`.
void TRe_MiniPetInfo::PlanInto(std::vector<TPiece>& plan, const TMiniPetValues& v, int32_t x,
                               int32_t y) const {
  plan.clear();
  if (v.NpcId == 0) return;
  const auto piece = [&](TKept kept, TPoint at, TRect source = {}) {
    plan.push_back({kKeptNames[kept], at, source, kept_[kept].Index()});
  };
  if (v.Rebirth != 0 && (StatusBarPanel || Source == 1)) {
    piece(kPicReborn, {x - 23, y + (Source == 1 ? 10 : 20)});
  }
  if (v.Caged) piece(kPicCage, {x + 6 - 16, y - 6 + 4});
  // A `PartBase` of (0, 0) means a panel without level and gauges; the rebirth and cage marks are
  // already planned by now.
  if (PartBase.X == 0 && PartBase.Y == 0) return;
  const TPoint base{x + PartBase.X, y + PartBase.Y};
  auto whole = [&](TKept kept, TPoint offset) { piece(kept, Add(base, offset)); };
  whole(kPicLevelWord, {0, 2});
  const int32_t strip = kept_[kPicLevelStrip].Index(LevelStrip);
  const int32_t stripWidth = CachePictureWidth(strip, 5);
  const int32_t glyph = CachePictureHeight(strip, 60) / 10;
  // The strip holds the digits 0 to 9 one below the other, 6 pixels apart, so a 7 is cut from 42
  // down. `number` must not be negative, as a minus sign has no picture. The result is the place
  // after the last digit: 42 drawn at 17 uses 17 and 22 and returns 27.
  const auto digits = [&](int64_t number, TPoint at) {
    char text[24];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), number);
    for (const char* c = text; error == std::errc() && c != end; ++c) {
      plan.push_back({LevelStrip, at, Bounds(0, 6 * (*c - '0'), stripWidth, glyph), strip});
      at.X += 5;
    }
    return at;
  };
  digits(std::max(v.Level, 0), Add(base, kLevelDigits));
  // A maximum of 0 still leaves the word and the frame, but the false result ends the plan:
  // without a maximum for HP, neither SP nor experience follows.
  auto gauge = [&](TKept word, TPoint wordAt, TKept frame, TPoint frameAt, TKept fill,
                   TPoint fillAt, int64_t value, int64_t max) {
    whole(word, wordAt);
    whole(frame, frameAt);
    if (max == 0) return false;
    const int32_t pic = kept_[fill].Index();
    const int32_t width = FillWidth(CachePictureWidth(pic, 0), value, max);
    piece(fill, Add(base, fillAt), Bounds(0, 0, width, CachePictureHeight(pic, 0)));
    return true;
  };
  if (!gauge(kPicHpWord, {0, 10}, kPicHpFrame, kHpFrame, kPicHpFill, {14, 12}, v.HP, v.MaxHP)) {
    return;
  }
  if (!gauge(kPicSpWord, {0, 18}, kPicSpFrame, kSpFrame, kPicSpFill, {14, 20}, v.SP, v.MaxSP)) {
    return;
  }
  if (!v.HasExp || v.ExpMax <= 0) return;
  whole(kPicExpFrame, {-31, 30});
  const int32_t fill = kept_[kPicExpFill].Index();
  piece(kPicExpFill, Add(base, {-30, 31}),
        Bounds(0, 0, FillWidth(CachePictureWidth(fill, 0), std::max<int64_t>(v.Exp, 0), v.ExpMax),
               CachePictureHeight(fill, 0)));
  // The digits are cut down while the fill is rounded up: 995 of 1000 reads 99 beside a full bar.
  const auto percent = static_cast<int64_t>(
      std::clamp(static_cast<double>(v.Exp) / static_cast<double>(v.ExpMax) * 100.0, 0.0, 100.0));
  // The percent sign follows the last digit, so it moves with the length of the number.
  const TPoint at = digits(percent, Add(base, kPercent));
  piece(kPicExpPercent, {at.X, at.Y + 1});
}

std::string TRe_MiniPetInfo::ExpHintAt(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y,
                                       const TMiniPetValues& v) const {
  // An empty string means no hint, which is also the answer during a fight.
  if (!v.HasExp || IsFighting(g_Player)) return {};
  const int32_t left = x + kPercent.X + 3;
  const int32_t top = y + kPercent.Y;
  // Right and bottom edges are excluded: for a panel at (100, 50) the area is 93 to 110 across and
  // 79 to 82 down.
  if (mouseX < left || mouseX >= left + 18 || mouseY < top || mouseY >= top + 4) return {};
  return "Exp: " + std::to_string(v.Exp) + "/" + std::to_string(v.ExpMax);
}

void TRe_MiniPetInfo::DrawPanel() {
  if (!Visible) return;
  const TPoint at = GetScreenPos();
  const TMiniPetValues v = Values();
  if (v.NpcId == 0) return;
  // A transformed pet changes only its look; level and gauges still come from the same snapshot.
  const uint16_t look = v.TransformNpcId != 0 ? v.TransformNpcId : v.NpcId;
  Figure->Id = look;
  Figure->PosX = Figure->ScreenX = at.X + 6 + FigureOffset.X;
  Figure->PosY = Figure->ScreenY = at.Y - 6 + FigureOffset.Y;
  DrawNpcLook(*Figure);
  PlanInto(plan_, v, at.X, at.Y);
  for (const TPiece& piece : plan_) {
    // An empty source rectangle is the plan's mark for a whole picture.
    if (piece.Source == TRect{}) {
      DrawCachePicture(piece.Pic, piece.At.X, piece.At.Y);
    } else {
      DrawPicPiece(piece.Pic, piece.Source, piece.At.X, piece.At.Y);
    }
  }
  if (MouseInfo == nullptr) return;
  const std::string hint = ExpHintAt(MouseInfo->MouseX, MouseInfo->MouseY, at.X, at.Y, v);
  Twb_MemSur* back = DrawableBackSurface();
  if (hint.empty() || back == nullptr) return;
  const int32_t mx = MouseInfo->MouseX;
  const int32_t my = MouseInfo->MouseY;
  // Allows 8 pixels a character plus 7 for the margins: a hint of 9 characters gets a box 79 wide,
  // above the mouse.
  const TRect box = Bounds(mx - 1, my - 23, static_cast<int32_t>(hint.size()) * 8 + 7, 17);
  AlphaFillRect(*back, box, kHintFill, 200);
  CanvasRectangle(*back, UIDisplay.Pixel555, box, kHintBorder, 1, std::nullopt);
  DrawText(*back, mx + 2, my - 23, hint, TTextStyle{});
}

void TRe_MiniPetInfo::Draw() {
  // Every piece of the skin would be skipped one by one; the pet's pieces are drawn after.
  if (PicIndex == -1 && IconIndex == -1) return;
  TSe_panel::Draw();
}

void TRe_MiniPetInfo::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  TSe_panel::Render(Input);
  // Comes last so that the pet lies over the panel's own skin.
  DrawPanel();
}
