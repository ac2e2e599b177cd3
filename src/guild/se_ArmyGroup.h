#pragma once
// The organisation main window: four pages (the organisation's facts, rules and actions; the
// store's resources; the weaponry; the emblem editor). The editor paints a 24 x 24 grid of
// palette indexes with five tools, keeps 20 steps of undo, and loads, saves and uploads
// emblems.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "guild/se_EnsignType.h"
#include "support/geometry.h"
#include "ui/se_UI.h"

// The editor's grid and tools, without the window: cell (column, row) at column x 24 + row.
class TSe_FixedButton;

// The army windows' frame: hidden until shown, the skin at (left, top) at the window's size, and
// the small close button at the top right running `close`.
void MakeArmyFrame(TSe_GrBasic& form, const std::string& name, const std::string& skin,
                   int32_t left, int32_t top, int32_t width, int32_t height,
                   const TNotifyEvent& close);
// The wide close button at the bottom right, with its Esc hint.
TSe_FixedButton* MakeArmyCloseButton(TSe_GrBasic& form, const TNotifyEvent& close);

class TEnsignEditor {
 public:
  static constexpr size_t kHistory = 20;
  static constexpr size_t kMostTemplates = 25;
  enum TTool : uint8_t { kPen = 0, kFill = 1, kLine = 2, kRect = 3, kEllipse = 4 };
  using TGrid = std::array<uint8_t, kEnsignPixels>;

  TEnsignEditor() { Reset(); }

  // The grid all transparent, the history holding it alone, the pen chosen, no templates.
  void Reset();
  uint8_t Cell(int column, int row) const;
  void SetCell(int column, int row, uint8_t value);
  TEnsign Packed() const;
  void Unpack(const TEnsign& ensign);

  // Mouse steps on grid cells; `Release` paints the shape of the line, rectangle or ellipse
  // tools and records the stroke.
  void Press(TPoint cell);
  void Drag(TPoint cell);
  void LeaveGrid();
  void Release();

  void Undo();
  void Redo();
  void Clear();  // every cell transparent; not recorded
  void Push();
  // A template taken into the grid, recorded before and after so that it can be undone.
  void TakeTemplate(size_t index);

  // The cells of the shapes between two grid points.
  static std::vector<TPoint> LineCells(TPoint a, TPoint b);
  static std::vector<TPoint> RectCells(TPoint a, TPoint b);
  static std::vector<TPoint> EllipseCells(TPoint a, TPoint b);

  TGrid Grid{};
  std::vector<TGrid> History;
  size_t HistoryPos = 0;
  uint8_t Tool = kPen;
  uint8_t PaintColour = 0;
  TPoint DragStart{-1, -1};
  TPoint DragEnd{-1, -1};
  bool Dragging = false;
  std::vector<TGrid> Templates;
  std::vector<std::string> TemplateNames;
  size_t TemplateFirst = 0;

 private:
  void Paint(const std::vector<TPoint>& cells);
  void Fill(TPoint cell);
};

class TSe_ArmyForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 300;
  static constexpr int32_t kHeight = 420;
  // Hit-test places, relative to the window.
  static constexpr TPoint kPreviewAt{242, 68};
  static constexpr TPoint kGridAt{25, 125};
  static constexpr int32_t kCellSize = 10;
  static constexpr TPoint kSwatchesAt{140, 372};
  static constexpr int32_t kSwatchSize = 15;
  static constexpr TPoint kTemplatesAt{56, 68};
  static constexpr int32_t kTemplateStep = 28;
  static constexpr int kTemplatesShown = 5;

  TSe_ArmyForm();
  ~TSe_ArmyForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;
  void MouseDown(TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseMoveOutside(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TShiftState shift, int32_t x, int32_t y) override;
  // The base, then on the emblem page the name of the template under the mouse.
  void Render(TSe_HInputDevice& Input) override;

  void ShowPage(uint8_t page);
  void SetRulesText(const std::string& text);
  void UpdateMainButtons();
  void LoadTemplates();
  void RefreshIfShown();
  void HideIfShown();
  // After the own emblem changed: the templates are listed again.
  void ReloadTemplates() { LoadTemplates(); }
  void MainAction(int action);
  void ToolClick(int tool);
  // The button of the drawing tool in use stays pressed.
  void MarkChosenTool();
  // The shown template slot (0..4) under a screen point; -1 none.
  int TemplateSlotAt(int32_t x, int32_t y) const;
  void TemplateArrow(int step);
  void LoadClick();
  void SaveClick();
  void UploadClick();

  uint8_t Page = 0;
  std::string RulesText;
  TEnsignEditor Editor;
  std::array<TSe_FixedButton*, 4> Tabs{};
  std::array<TSe_FixedButton*, 6> Actions{};
  std::array<TSe_FixedButton*, 8> Tools{};
  std::array<int, 8> ToolOfButton{};
  // The template name shown this frame; empty for none.
  std::string TemplateTip;
  std::array<TSe_FixedButton*, 11> Weapons{};
  TSe_FixedButton* DonateButton = nullptr;
  TSe_FixedButton* WeaponBankButton = nullptr;
  TSe_FixedButton* LoadButton = nullptr;
  TSe_FixedButton* SaveButton = nullptr;
  TSe_FixedButton* UploadButton = nullptr;
  TSe_FixedButton* LeftArrow = nullptr;
  TSe_FixedButton* RightArrow = nullptr;

 private:
  bool GridCellAt(int32_t x, int32_t y, TPoint& cell) const;
};

extern TSe_ArmyForm* ArmyForm;

// The window's maker for the loader, and the developer panel's opener.
void InstallArmyForm();
// Shows the window when it exists.
void ShowArmyForm();
