#pragma once
// The life skills window: the player's life skills in four pages (gathering, making,
// fishing, compounding) and the level of the skill under the mouse. It only reads the
// player's skill table and the skill data; it sends nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/geometry.h"
#include "ui/se_UI.h"

class TRe_LiveSkillForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 223;
  static constexpr int32_t kHeight = 327;
  static constexpr uint8_t kLastPage = 3;
  static constexpr int kMaxRows = 7;

  TRe_LiveSkillForm();

  void PrevPage();
  void NextPage();
  // The skill of a row (1..) of a page; 0 for a row the page does not have.
  static uint16_t SkillOfRow(int page, int row);
  // Rows with a skill: seven on the making page, three on the others.
  static int RowsOfPage(int page);

  // The row rectangles of the page and the row under the mouse, then the form's render.
  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;

  // What the window writes over its skin, from its corner (a centred text has X -1).
  struct TPlacedText {
    int32_t X = 0;
    int32_t Y = 0;
    std::string Text;
    uint16_t Colour = 0;
    bool operator==(const TPlacedText&) const = default;
  };
  std::vector<TPlacedText> Texts() const;
  // "等級: " and "熟練度: ", followed by the level and the experience of the hovered skill.
  std::string DetailLine() const;

  uint8_t Page = 0;
  uint8_t HoverRow = 0;
  // Rows 1..8 in window coordinates; the page's rows and one more are laid out.
  std::array<TRect, 9> RowRects{};
};

extern TRe_LiveSkillForm* Re_LiveSkillForm;

void InstallLiveSkillWindow();
