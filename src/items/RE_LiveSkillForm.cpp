/*
 * Shows the player's life skills on four pages and, for the row under the mouse, its level and
 * experience. Render lays out the rows of the current page and finds the hovered one, which Draw
 * then uses through Texts and DetailLine. Page and HoverRow are the state they share, and a fixed
 * table turns page and row into a skill id. The window only reads the skill data and sends
 * nothing.
 */
#include "items/RE_LiveSkillForm.h"

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Skill.h"

TRe_LiveSkillForm* Re_LiveSkillForm = nullptr;

namespace {

constexpr int32_t kLiveSkillFormDisplayWidth = 800;
constexpr int32_t kLiveSkillFormTop = 100;
constexpr uint16_t kTitleColour = 31;
constexpr uint16_t kTextColour = 2113;
constexpr int32_t kRowLeft = 20;
constexpr int32_t kRowPitch = 25;
constexpr int32_t kRowTop = 50;
constexpr int32_t kRowHeight = 20;
constexpr int32_t kDetailTop = 262;
// Stands in for an X position and tells Draw to centre the text, so no text can really be placed
// at X -1.
constexpr int32_t kCentred = -1;

struct TPageSkills {
  uint16_t First;
  int Rows;
};
// The ids of a page run on from First: page 1 covers 15986 to 15992. Pages needn't adjoin, as
// 15996 belongs to none. The table must have an entry for every page up to kLastPage.
constexpr TPageSkills kPages[] = {
    {kFirstGatheringSkill, kGatheringSkills}, {15986, 7}, {15993, 3}, {15997, 3}};

// Pads a text with spaces to `width` bytes (a longer one stays as it is).
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

TRe_LiveSkillForm::TRe_LiveSkillForm() {
  Name = "TRe_LiveSkillForm";
  // The window sits at the right edge of the 800-pixel display.
  SetPicture("Form_Module_1", kLiveSkillFormDisplayWidth - kWidth, kLiveSkillFormTop, kWidth,
             kHeight, true, 0, 0, 0, 0);
  SetBorders(75, 90, 53, 80);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_1", (kWidth - 56) / 2, 292, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 173, 26, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_ArrowL_5", kWidth / 2 - 37, 50, 17, 17, [this] { PrevPage(); });
  MakePictureButton(*this, "Btn_ArrowR_5", kWidth / 2 + 20, 50, 17, 17, [this] { NextPage(); });
}

// Paging stops at the first and last page and doesn't wrap around.
void TRe_LiveSkillForm::PrevPage() {
  if (Page > 0) --Page;
}

void TRe_LiveSkillForm::NextPage() {
  if (Page < kLastPage) ++Page;
}

int TRe_LiveSkillForm::RowsOfPage(int page) {
  return page >= 0 && page <= kLastPage ? kPages[page].Rows : 0;
}

// Rows count from 1, so page 1, row 3 gives 15986 + 3 - 1 = 15988. A row or page outside the table
// gives 0, meaning no skill.
uint16_t TRe_LiveSkillForm::SkillOfRow(int page, int row) {
  if (row < 1 || row > RowsOfPage(page)) return 0;
  return static_cast<uint16_t>(kPages[page].First + row - 1);
}

void TRe_LiveSkillForm::Render(TSe_HInputDevice& Input) {
  // One rectangle more than the page's rows, as the window lays them out.
  const int laid = RowsOfPage(Page) + 1;
  // Clearing first keeps the rectangles of a longer page from surviving a change to a shorter one.
  RowRects = {};
  for (int row = 1; row <= laid; ++row) {
    RowRects[static_cast<size_t>(row)] =
        Bounds(kRowLeft, kRowTop + kRowPitch * row, kWidth - 2 * kRowLeft, kRowHeight);
  }
  const TPoint at = GetScreenPos();
  const TPoint mouse = Input.GetMousePos();
  // The row rectangles are relative to the window, so the mouse position is converted before the
  // test.
  const TPoint inWindow{mouse.X - at.X, mouse.Y - at.Y};
  // 0 means no row is hovered. Rows are 20 high on a pitch of 25, so the mouse can also lie
  // between two of them.
  HoverRow = 0;
  for (int row = 1; row <= RowsOfPage(Page); ++row) {
    if (PointInRectInclusive(inWindow, RowRects[static_cast<size_t>(row)])) {
      HoverRow = static_cast<uint8_t>(row);
      break;
    }
  }
  TSe_Form::Render(Input);
}

// Without a hovered row, or without the skill or player data, both values stay empty and only the
// labels and padding appear.
std::string TRe_LiveSkillForm::DetailLine() const {
  std::string level;
  std::string experience;
  const uint16_t skill = SkillOfRow(Page, HoverRow);
  if (skill != 0 && FSkill != nullptr && g_Player != nullptr) {
    // The skill's key is its place in the player's skill table; a key outside reads nothing.
    const uint16_t key = FSkill->GetKey(skill);
    if (key >= 1 && key < g_Player->SkillLevels.size()) {
      const TSkillEntry& entry = g_Player->SkillLevels[key];
      level = std::to_string(entry.Level);
      experience = std::to_string(entry.Exp);
    }
  }
  return "等級: "_b5 + Padded(level, 10) + "熟練度: "_b5 + Padded(experience, 8);
}

std::vector<TRe_LiveSkillForm::TPlacedText> TRe_LiveSkillForm::Texts() const {
  static const std::string kPageTitles[] = {"採集"_b5, "製作"_b5, "釣魚"_b5, "合成"_b5};
  std::vector<TPlacedText> texts;
  texts.push_back({kCentred, 25, "生活技能"_b5, kTitleColour});
  texts.push_back({kCentred, 52, kPageTitles[Page <= kLastPage ? Page : 0], kTextColour});
  for (int row = 1; row <= RowsOfPage(Page); ++row) {
    const uint16_t skill = SkillOfRow(Page, row);
    const std::string name = FSkill != nullptr ? FSkill->GetName(skill) : std::string();
    texts.push_back({kRowLeft, kRowPitch * row + kRowTop, Padded(name, 18), kTextColour});
  }
  texts.push_back({kRowLeft, kDetailTop, DetailLine(), kTitleColour});
  return texts;
}

void TRe_LiveSkillForm::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  for (const TPlacedText& text : Texts()) {
    TTextStyle style;
    style.Foreground = text.Colour;
    // Centring measures the text with the same style it is drawn in, against the window's current
    // width.
    const int32_t x = text.X == kCentred ? (Width - TextWidth(text.Text, style)) / 2 : text.X;
    DrawText(*surface, at.X + x, at.Y + text.Y, text.Text, style);
  }
}

void InstallLiveSkillWindow() {
  SetWindowMaker("TRe_LiveSkillForm", Re_LiveSkillForm);
}
