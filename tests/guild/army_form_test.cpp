// The organisation main window and its emblem editor in the toolkit harness: the buttons of
// each page by the player's post, the closed scene, the editor's tools, history and
// templates, and the editor page as a picture.
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "common/golden_frame.h"
#include "guild/organ_fixture.h"
#include "guild/se_ArmyGroup.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

namespace army_form_test {

namespace {

using namespace organ_testing;

using TEditor = TEnsignEditor;

int Painted(const TEditor& e) {
  int n = 0;
  for (uint8_t cell : e.Grid) n += cell != kEnsignTransparent ? 1 : 0;
  return n;
}

void Stroke(TEditor& e, uint8_t tool, TPoint from, TPoint to) {
  e.Tool = tool;
  e.Press(from);
  e.Drag(to);
  e.Release();
}

TEST(EnsignEditorTest, ShapesAndStrokes) {
  struct Case {
    const char* what;
    uint8_t tool;
    TPoint from, to;
    int cells;
  };
  for (const Case& c :
       std::vector<Case>{{"line across", TEditor::kLine, {0, 0}, {23, 5}, 24},
                         {"steep line", TEditor::kLine, {3, 0}, {5, 23}, 24},
                         {"one-cell rectangle", TEditor::kRect, {3, 3}, {3, 3}, 1},
                         {"rectangle", TEditor::kRect, {2, 2}, {5, 4}, 10},
                         {"one-cell ellipse", TEditor::kEllipse, {7, 7}, {7, 7}, 1},
                         {"pen skipping cells", TEditor::kPen, {0, 10}, {9, 10}, 10}}) {
    TEditor e;
    e.PaintColour = 1;
    Stroke(e, c.tool, c.from, c.to);
    EXPECT_EQ(Painted(e), c.cells) << c.what;
  }
  // A flat ellipse paints cells of its own column only.
  TEditor e;
  e.PaintColour = 2;
  Stroke(e, TEditor::kEllipse, {2, 2}, {2, 9});
  for (int col = 0; col < kEnsignSide; ++col)
    for (int row = 0; row < kEnsignSide; ++row)
      if (e.Cell(col, row) != kEnsignTransparent) EXPECT_EQ(col, 2) << row;
  EXPECT_GT(Painted(e), 0);
  // The line's cells: one per column, the row rounded half to even.
  const auto line = TEditor::LineCells({0, 0}, {23, 5});
  ASSERT_EQ(line.size(), 24u);
  EXPECT_EQ(line[12], (TPoint{12, 3}));  // 60 / 23 = 2.6 -> 3
}

TEST(EnsignEditorTest, FillHistoryAndTemplates) {
  TEditor e;
  e.PaintColour = 4;
  e.Tool = TEditor::kFill;
  e.Press({5, 5});
  e.Release();
  EXPECT_EQ(Painted(e), kEnsignPixels);
  const auto before = e.Grid;
  e.Press({0, 0});  // already the paint colour: nothing changes
  e.Release();
  EXPECT_EQ(e.Grid, before);

  // After 25 strokes only the last 20 snapshots remain.
  TEditor h;
  h.PaintColour = 1;
  for (int i = 0; i < 25; ++i) Stroke(h, TEditor::kPen, {i % 24, 0}, {i % 24, 0});
  EXPECT_EQ(h.History.size(), TEditor::kHistory);
  for (int i = 0; i < 30; ++i) h.Undo();
  EXPECT_EQ(h.HistoryPos, 0u);
  EXPECT_EQ(Painted(h), 6);  // the snapshot after stroke 6
  h.Redo();
  EXPECT_EQ(Painted(h), 7);

  // A template load is undone back to the grid before it.
  TEditor t;
  t.PaintColour = 3;
  Stroke(t, TEditor::kRect, {0, 0}, {2, 2});
  const auto drawn = t.Grid;
  TEditor::TGrid full;
  full.fill(9);
  t.Templates.push_back(full);
  t.TakeTemplate(0);
  EXPECT_EQ(t.Grid, full);
  t.Undo();
  EXPECT_EQ(t.Grid, drawn);
  // Clear is not recorded.
  t.Clear();
  EXPECT_EQ(Painted(t), 0);
  t.Redo();
  EXPECT_EQ(t.Grid, full);
}

class ArmyFormTest : public OrganTest {
 protected:
  ArmyFormTest() {
    h.UseRenderedFont();
    form.PixelHit = false;
    form.SetPosition(250, 90);
  }
  void Lay(std::vector<TEntryBytes> carried, uint8_t posts, uint8_t entries, double dissolve = 0) {
    ASSERT_EQ(Receive(2, OrganInfoBytes("晨星會"_b5, posts, entries, carried, "R", dissolve)),
              TDispatch::kHandled);
  }
  std::vector<bool> Shown(const auto& buttons) const {
    std::vector<bool> shown;
    for (const auto* b : buttons) shown.push_back(b->Visible);
    return shown;
  }
  // A point of the window on the screen.
  TPoint OnForm(TPoint at) const {
    const TPoint origin = form.GetScreenPos();
    return {origin.X + at.X, origin.Y + at.Y};
  }

  TSe_ArmyForm& form = h.AddWindow<TSe_ArmyForm>();
  ScopedGlobal<TSe_ArmyForm*> g20{ArmyForm, &form};
};

TEST_F(ArmyFormTest, MainActionsByPost) {
  struct Case {
    const char* what;
    int32_t leader, deputy;
    double dissolve;
    std::vector<bool> actions;
  };
  for (const Case& c :
       std::vector<Case>{// Every member sees the member list; leaving is for all but the leader.
                         {"member", kOtherId, kThirdId, 0, {true, true, true, false, true, false}},
                         {"deputy", kOtherId, kOwnId, 0, {true, true, true, false, true, false}},
                         {"leader", kOwnId, kOtherId, 0, {true, true, false, true, true, false}},
                         {"leader, dissolving",
                          kOwnId,
                          kOtherId,
                          46100,
                          {true, true, false, true, true, true}}}) {
    const bool member = c.leader != kOwnId && c.deputy != kOwnId;
    std::vector<TEntryBytes> carried = {{c.leader, "L"}, {c.deputy, "D"}};
    if (member) carried.push_back({kOwnId, "Me"});
    Lay(carried, 1, member ? 6 : 5, c.dissolve);
    form.Show();
    ASSERT_TRUE(form.Visible);
    EXPECT_EQ(Shown(form.Actions), c.actions) << c.what;
    form.ShowPage(2);
    EXPECT_EQ(form.WeaponBankButton->Visible, !member) << c.what;
    form.ShowPage(3);
    EXPECT_EQ(form.UploadButton->Visible, c.leader == kOwnId) << c.what;
    EXPECT_FALSE(form.Actions[0]->Visible);
    form.Hide();
  }
}

TEST_F(ArmyFormTest, ClosedSceneAndLeavingTheOrganisation) {
  Lay({{kOwnId, "Me"}}, 0, 5);
  player.SceneId = kClosedScene;
  form.Show();
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(Notices(), std::vector<std::string>{"在此地本功能暫時無法使用"_b5});
  player.SceneId = 100;
  form.Show();
  EXPECT_TRUE(form.Visible);
  // The organisation dissolved: the window goes.
  Receive(10, std::string(1, '\0'));
  EXPECT_FALSE(form.Visible);
}

TEST_F(ArmyFormTest, TemplatesByNameAndTheArrows) {
  std::filesystem::create_directories(folder.path() / "user");
  for (const char* name : {"g", "b", "sample255", "a", "e", "c", "d"})
    ASSERT_TRUE(
        SaveEnsignFile(folder.path() / "user" / (std::string(name) + ".ens"), BlankEnsign()));
  form.LoadTemplates();
  EXPECT_EQ(form.Editor.TemplateNames,
            (std::vector<std::string>{"a", "b", "c", "d", "e", "g", "sample255"}));
  for (int i = 0; i < 4; ++i) form.TemplateArrow(1);
  EXPECT_EQ(form.Editor.TemplateFirst, 2u);  // templates 3 to 7 shown
  form.TemplateArrow(-1);
  EXPECT_EQ(form.Editor.TemplateFirst, 1u);
}

// The editor's tool buttons show their own pictures over the shared face; the tool in use and
// the page shown keep their buttons pressed after the mouse has gone; a template under the
// mouse names itself in a tip.
TEST_F(ArmyFormTest, ToolPicturesTheChosenButtonsAndTheTemplateTip) {
  static const char* const kIcons[] = {"icon_pen",        "icon_drawLine", "icon_DrawRect",
                                       "icon_DrawCircle", "icon_fill",     "icon_Undo",
                                       "icon_Redo",       "icon_Del"};
  for (size_t i = 0; i < std::size(kIcons); ++i)
    h.AddSolidPicture(kIcons[i], 12, 12, 0x100000 * static_cast<uint32_t>(i + 1) + 0x40);
  h.AddSolidPicture("btn_module1", 24, 66, 0x303030);
  for (const char* tab : {"Btn_ArmyMail", "btn_Resource", "btn_weaponry", "btn_ensign"})
    h.AddSolidPicture(tab, 60, 66, 0x303030);
  std::filesystem::create_directories(folder.path() / "user");
  ASSERT_TRUE(SaveEnsignFile(folder.path() / "user" / "a.ens", BlankEnsign()));
  TSe_ArmyForm& editor = h.AddWindow<TSe_ArmyForm>();
  ScopedGlobal<TSe_ArmyForm*> g{ArmyForm, &editor};
  editor.PixelHit = false;
  editor.SetPosition(250, 90);
  Lay({{kOwnId, "Me"}}, 0, 5);
  editor.Show();
  h.ClickOn(*editor.Tabs[3]);
  ASSERT_EQ(editor.Page, 3);
  h.Frame();
  for (size_t i = 0; i < std::size(kIcons); ++i) {
    const TRect r = editor.Tools[i]->GetScreenRect();
    EXPECT_EQ(h.Pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2),
              testing_support::UIHarness::PixelOf(0x100000 * static_cast<uint32_t>(i + 1) + 0x40))
        << kIcons[i];
  }
  h.ClickOn(*editor.Tools[1]);  // the line
  EXPECT_EQ(editor.Editor.Tool, TEnsignEditor::kLine);
  h.ClickOn(*editor.Tools[5]);  // undo acts and is not chosen
  const TPoint away{editor.GetScreenPos().X + 285, editor.GetScreenPos().Y + 300};
  h.Move(away.X, away.Y);
  h.Frame();
  std::vector<bool> down;
  for (const auto* b : editor.Tools) down.push_back(b->ButtonState == 2);
  EXPECT_EQ(down, (std::vector<bool>{false, true, false, false, false, false, false, false}));
  down.clear();
  for (const auto* b : editor.Tabs) down.push_back(b->ButtonState == 2);
  EXPECT_EQ(down, (std::vector<bool>{false, false, false, true}));

  const TPoint slot{editor.GetScreenPos().X + TSe_ArmyForm::kTemplatesAt.X + 5,
                    editor.GetScreenPos().Y + TSe_ArmyForm::kTemplatesAt.Y + 5};
  h.Move(slot.X, slot.Y);
  h.Frame();
  EXPECT_EQ(editor.TemplateTip, "a");
  h.Move(away.X, away.Y);
  h.Frame();
  EXPECT_EQ(editor.TemplateTip, "");
}

// The editor page drawn: the grid with a red line, the swatches with the chosen one framed,
// the preview; saving writes user\MySample.ens, uploading (the leader) sends 39/18.
TEST_F(ArmyFormTest, TheEditorPageAsAPicture) {
  Lay({{kOwnId, "Me"}}, 0, 5);
  form.Show();
  form.ShowPage(3);
  h.ClickAt(
      OnForm({TSe_ArmyForm::kSwatchesAt.X + 15 + 5, TSe_ArmyForm::kSwatchesAt.Y + 5}));  // red
  EXPECT_EQ(form.Editor.PaintColour, 1);
  form.ToolClick(TEnsignEditor::kLine);
  const TPoint origin = form.GetScreenPos();
  const auto cell = [&](int c, int r) {
    return TPoint{origin.X + TSe_ArmyForm::kGridAt.X + 10 * c + 4,
                  origin.Y + TSe_ArmyForm::kGridAt.Y + 10 * r + 4};
  };
  h.Move(cell(0, 0).X, cell(0, 0).Y);
  h.Frame();
  h.Press(kMouseLeft, cell(0, 0).X, cell(0, 0).Y, ssLeft);
  h.Move(cell(23, 5).X, cell(23, 5).Y, ssLeft);
  h.Frame();
  h.Release(kMouseLeft, cell(23, 5).X, cell(23, 5).Y);
  EXPECT_EQ(form.GetScreenPos(), origin);  // the window stayed where it was
  int red = 0;
  for (uint8_t v : form.Editor.Grid) red += v == 1 ? 1 : 0;
  EXPECT_EQ(red, 24);
  h.Frame();
  EXPECT_EQ(h.Pixel(cell(23, 5).X, cell(23, 5).Y), 0xF800);
  EXPECT_EQ(h.Pixel(origin.X + TSe_ArmyForm::kPreviewAt.X, origin.Y + TSe_ArmyForm::kPreviewAt.Y),
            0xF800);
  std::vector<uint16_t> frame(h.back.Pixels, h.back.Pixels + 800 * 600);
  testing_support::ExpectGoldenFrame(frame, "army_editor_page", 0x189053352861a6cb);

  form.SaveClick();
  TEnsign saved = BlankEnsign();
  ASSERT_TRUE(LoadEnsignFile(folder.path() / "user" / "MySample.ens", saved));
  EXPECT_EQ(saved, form.Editor.Packed());
  EXPECT_EQ(form.Editor.TemplateNames, std::vector<std::string>{"MySample"});
  form.UploadClick();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(HexBytes(sent[0]).size(), 2 + kEnsignBytes);
  EXPECT_EQ(sent[0].substr(0, 5), "27 12");
}

}  // namespace

}  // namespace army_form_test
