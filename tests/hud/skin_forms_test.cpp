// The skin list and the window-skin chooser, the message-skin chooser with its file, and the
// picture viewer's pages.
#include "hud/TH_SkinForms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "picwriters/pic_writers.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/se_SelectText.h"
#include "uipics/box_pictures.h"

namespace skin_forms_test {

namespace {

using testing_support::TempFolder;
using testing_support::UIHarness;

// The picture is 20 by 20, so the colour list must hold exactly 400 entries, one for each pixel.
std::string Solid(uint32_t rgb) {
  return picwriters::MakeBmp24(20, 20, std::vector<uint32_t>(400, rgb));
}

// An entry is name, colour, folder, one to a line. The colour "red" is no number, so the whole
// "bad" entry goes and reading picks up again at "hex", whose $F800 is read as hexadecimal 0xF800
// and whose lines end in a bare line feed. "cut" has no folder line and gives nothing.
TEST(SkinList, EntriesOfThreeLinesAndABadColourLeavesItsEntryOut) {
  const std::string text =
      "白色\r\n65535\r\nmenu\\Skins\\white\\\r\n"
      "bad\r\nred\r\nmenu\\Skins\\bad\\\r\n"
      "hex\n$F800\nmenu\\Skins\\red\\\n"
      "cut\r\n123\r\n";
  const std::vector<TSkinListEntry> expected = {
      {"白色", 65535, "menu\\Skins\\white\\"},
      {"hex", 0xF800, "menu\\Skins\\red\\"},
  };
  EXPECT_EQ(ParseSkinList(text), expected);
  EXPECT_TRUE(ParseSkinList("").empty());
  // An empty colour line counts as a bad colour, not as 0, so this entry is left out too.
  EXPECT_TRUE(ParseSkinList("x\r\n\r\nfolder").empty());
}

// Three skin folders each hold a picture of the same name in a different colour, so the colour on
// the screen tells which skin is loaded. The windows are references made through h, so h must stay
// declared before them, and folder before both.
struct SkinScreen {
  SkinScreen() {
    folder.Write("menu/skins/default/skinpic.bmp", Solid(0xFF0000));
    folder.Write("menu/skins/white/skinpic.bmp", Solid(0x0000FF));
    folder.Write("menu/skins/blue/skinpic.bmp", Solid(0xFFFF00));
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    window.SetPicture("skinpic", 100, 100, 20, 20, true, 0, 0, 20, 20);
    window.Show();
  }
  // A frame is drawn first, because a changed skin reaches the screen only by drawing. The point
  // 110, 110 lies inside the 20 by 20 picture placed at 100, 100.
  uint16_t ShownPixel() {
    h.Frame();
    return h.Pixel(110, 110);
  }

  TempFolder folder{true};
  UIHarness h;
  TSe_Form& window = h.AddWindow<TSe_Form>();
  TSe_SkinSelectForm& chooser = h.AddWindow<TSe_SkinSelectForm>();
};

TEST(SkinChooser, AListedFolderThatIsMissingGivesNoRow) {
  SkinScreen s;
  s.folder.Write("menu/skins/Skins.Flst",
                 "white\r\n65535\r\nmenu\\Skins\\white\\\r\ngone\r\n31\r\nmenu\\Skins\\gone\\\r\n");
  // Loading still succeeds when an entry is dropped. The row and its folder are dropped together,
  // so a row number stays a valid index into SkinFolders.
  EXPECT_TRUE(s.chooser.LoadSkinList(kSkinListFile));
  EXPECT_EQ(s.chooser.SkinList->GetCount(), 1);
  EXPECT_EQ(s.chooser.SkinFolders, std::vector<std::string>{"menu\\Skins\\white\\"});
  TSe_SkinSelectForm other;
  EXPECT_FALSE(other.LoadSkinList("menu\\skins\\none.Flst"));
}

TEST(SkinChooser, TheWhiteSkinInAnyCaseChangesSkinPixelsAndTextColours) {
  SkinScreen s;
  // The list spells the white folder in other letter case than the folder on disk, so both the
  // check that it exists and FindWhiteSkin have to ignore case.
  s.folder.Write("menu/skins/Skins.Flst",
                 "blue\r\n31\r\nmenu\\skins\\blue\\\r\nwhite\r\n2016\r\nMENU\\skins\\WHITE\\\r\n");
  const uint16_t red = s.ShownPixel();
  EXPECT_EQ(red, UIHarness::PixelOf(0xFF0000));
  ASSERT_TRUE(s.chooser.LoadSkinList(kSkinListFile));
  // The result is an index into SkinFolders, which is also the row to select: blue is 0, white is
  // 1.
  const int white = FindWhiteSkin(s.chooser.SkinFolders);
  ASSERT_EQ(white, 1);
  s.chooser.SelectSkin(white);
  EXPECT_EQ(s.ShownPixel(), UIHarness::PixelOf(0x0000FF));
  EXPECT_EQ(s.window.TextColor, 2016);
  EXPECT_EQ(s.chooser.CurrentSkin, 1);

  // Choosing the loaded skin again sets the colour and reloads nothing.
  s.folder.Write("menu/skins/white/skinpic.bmp", Solid(0x00FFFF));
  // With the colour set to 0 by hand, the 2016 found afterwards can only come from the second
  // selection.
  s.window.SetTextColor(0);
  s.chooser.SelectSkinRow(1);
  EXPECT_EQ(s.window.TextColor, 2016);
  // The file on disk now holds 0x00FFFF, so seeing the old 0x0000FF shows that the picture was not
  // read again.
  EXPECT_EQ(s.ShownPixel(), UIHarness::PixelOf(0x0000FF));

  // Another skin replaces the pictures of the same names.
  s.chooser.SelectSkinRow(0);
  EXPECT_EQ(s.ShownPixel(), UIHarness::PixelOf(0xFFFF00));
  EXPECT_EQ(s.window.TextColor, 31);
}

// The loader's steps get no chooser as an argument. They reach it through the global
// Se_SkinSelectForm, so that has to point at the chooser before any step runs.
TEST(SkinChooser, TheLoaderSelectsTheWhiteSkinThroughItsSeam) {
  SkinScreen s;
  s.folder.Write("menu/skins/Skins.Flst",
                 "blue\r\n31\r\nmenu\\Skins\\blue\\\r\nwhite\r\n2016\r\nmenu\\Skins\\White\\\r\n");
  testing_support::ScopedGlobal useChooser(Se_SkinSelectForm, &s.chooser);
  TLoaderHooks hooks;
  SetSkinChooserSteps(hooks);
  // Unlike the form's own LoadSkinList, which answers true or false, this step hands back the
  // folder list that FindWhiteSkin takes.
  const int white = FindWhiteSkin(hooks.SkinChooser.LoadSkinList(kSkinListFile));
  ASSERT_EQ(white, 1);
  hooks.SkinChooser.SelectSkin(white);
  hooks.SkinChooser.Layout();
  EXPECT_EQ(s.ShownPixel(), UIHarness::PixelOf(0x0000FF));
  EXPECT_EQ(s.window.TextColor, 2016);
  EXPECT_EQ(s.chooser.Left, 100);
  EXPECT_EQ(s.chooser.Width, 218);
}

TEST(SkinChooser, TheSampleFolderListsTwoSkinsAndTheirPictures) {
  TempFolder folder(true);
  UIHarness h;
  std::string error;
  ASSERT_TRUE(samplefolder::WriteBoxFiles({folder.path(), {}, {}}, &error)) << error;
  auto& chooser = h.AddWindow<TSe_SkinSelectForm>();
  ASSERT_TRUE(chooser.LoadSkinList(kSkinListFile));
  EXPECT_EQ(chooser.SkinList->GetCount(), 2);
  // The sample list has white first, so its index is 0 here and not 1 as in the tests above;
  // callers must search for it and not assume a row.
  EXPECT_EQ(FindWhiteSkin(chooser.SkinFolders), 0);
  h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
  for (const uipics::TNamedPicture& p : uipics::BoxPictures()) {
    const int pic = h.pictures.GetPicIndex(p.Name);
    // A missing picture ends the test here, since asking the size of index -1 would tell nothing.
    ASSERT_GE(pic, 0) << p.Name;
    EXPECT_EQ(h.pictures.GetPicWidth(pic), p.Width) << p.Name;
    EXPECT_EQ(h.pictures.GetPicHeight(pic), p.Height) << p.Name;
  }
}

// Joins the chooser and the talk box through globals, as Confirm is given neither the box nor the
// file name.
struct MsgSkinScreen {
  MsgSkinScreen() {
    TalkBoxNeighbours.MessageSkinFile = [] { return std::string("user\\7MsgSkin.txt"); };
    Se_TalkMsgFormPlus = &speaker;
  }
  // This body runs before the members are destroyed, so the global pointer is cleared while the
  // box it names still exists, and the next test starts without the file callback.
  ~MsgSkinScreen() {
    Se_TalkMsgFormPlus = nullptr;
    TalkBoxNeighbours = {};
  }
  TempFolder folder{true};
  UIHarness h;
  TSe_TalkMsgFormPlus& speaker = h.AddWindow<TSe_TalkMsgFormPlus>();
  TTH_MsgSkinsForm& form = h.AddWindow<TTH_MsgSkinsForm>();
};

TEST(MessageSkinChooser, ConfirmingSkinTwoWritesItAndNamesDrawDark) {
  MsgSkinScreen s;
  s.speaker.LoadMsgSkin();
  // No file existed, so loading wrote one that holds skin 1.
  EXPECT_EQ(s.folder.Read("user/7MsgSkin.txt"), "1\r\n");
  s.form.ToggleShow();
  EXPECT_TRUE(s.form.Skin1Chosen);
  s.form.Choose(2);
  s.form.Confirm();
  EXPECT_FALSE(s.form.Visible);
  EXPECT_EQ(s.speaker.MessageSkin, 2);
  // The file is read back through the parser, so the test holds the stored value and not the exact
  // bytes.
  EXPECT_EQ(ParseMessageSkin(s.folder.Read("user/7MsgSkin.txt")), 2);

  TTalkFigure npc;
  npc.Id = 3001;
  npc.HumanKind = 3;
  npc.Name = "店長"_b5;
  npc.Width = 40;
  npc.Height = 60;
  s.speaker.SetSpeaker(&npc, 0, 0);
  s.speaker.ShowMessage("hi", 0, false, false);
  // The box opens over several frames, and its text must be on the screen before pixels are
  // counted.
  for (int i = 0; i < 6; ++i) s.h.Frame();
  int dark = 0;
  for (int y = 0; y < 600; ++y) {
    // Each comparison adds 1 or 0. The value 0x0841 is 2113 in decimal, the near-black that
    // message skin 2 uses for its text.
    for (int x = 0; x < 800; ++x) dark += s.h.Pixel(x, y) == 0x0841;
  }
  EXPECT_GT(dark, 100);
}

TEST(MessageSkinChooser, AnUnchangedChoiceWritesNothing) {
  MsgSkinScreen s;
  // The words after the 1 serve as a marker: a write of skin 1 would replace the line with a bare
  // "1" and lose them.
  s.folder.Write("user/7MsgSkin.txt", "1 kept as written\r\n");
  s.speaker.LoadMsgSkin();
  s.form.Show();
  s.form.Choose(1);
  s.form.Confirm();
  EXPECT_EQ(s.folder.Read("user/7MsgSkin.txt"), "1 kept as written\r\n");
  EXPECT_EQ(s.speaker.MessageSkin, 1);
}

TEST(PictureViewer, PagesRunThroughTheGroupsBothWays) {
  UIHarness h;
  auto& viewer = h.AddWindow<TTH_SHowHumInfoForm>();
  // Group 4, page 6 is the last page of all, so one step forward wraps to group 1, page 0, and one
  // step back returns to it.
  viewer.Group = 4;
  viewer.Page = 6;
  viewer.NextPage();
  EXPECT_EQ(viewer.Group, 1);
  EXPECT_EQ(viewer.Page, 0);
  viewer.PrevPage();
  EXPECT_EQ(viewer.Group, 4);
  EXPECT_EQ(viewer.Page, 6);
  viewer.Group = 2;
  // Page 1 is the last of group 2. Groups differ in length, so the step has to look at the current
  // group's own page count.
  viewer.Page = 1;
  viewer.NextPage();
  EXPECT_EQ(viewer.Group, 3);
  EXPECT_EQ(viewer.Page, 0);
  // A body kind outside the groups still steps into them.
  viewer.Group = 0;
  viewer.Page = 0;
  viewer.NextPage();
  EXPECT_EQ(viewer.Group, 1);
  // No picture was loaded into this harness, so the page has no main picture and the index stays
  // -1.
  EXPECT_EQ(viewer.MainPic, -1);
}

}  // namespace

}  // namespace skin_forms_test
