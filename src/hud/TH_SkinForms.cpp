/*
 * Holds three windows and their start-up wiring: a chooser that loads a skin's pictures into the
 * shared cache and sets its text colour, a chooser between two message skins, and a full-screen
 * viewer that pages through figure pictures. InstallSkinForms registers the windows;
 * SetUpSkinForms joins them to the loader, the input hooks and the frame. The skin list has to be
 * loaded before a skin can be selected, because an index is checked against the loaded folders.
 */
#include "hud/TH_SkinForms.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "platform/display.h"
#include "platform/files.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"

TPictureViewerNeighbours PictureViewerNeighbours;
TSe_SkinSelectForm* Se_SkinSelectForm = nullptr;
TTH_MsgSkinsForm* TH_MsgSkinsForm = nullptr;
TTH_SHowHumInfoForm* TH_SHowHumInfoForm = nullptr;

namespace {

constexpr int32_t kSkinFormsScreenWidth = platform::kFrameWidth;
constexpr int32_t kSkinFormsScreenHeight = platform::kFrameHeight;

// Removing '\r' lets files with Windows line ends parse the same way. The result points into the
// caller's text, which must outlive it.
std::string_view TrimLine(std::string_view Line) {
  while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' ' || Line.back() == '\t'))
    Line.remove_suffix(1);
  while (!Line.empty() && (Line.front() == ' ' || Line.front() == '\t')) Line.remove_prefix(1);
  return Line;
}

// A colour line: a decimal number, or hexadecimal after "$"; its low 16 bits.
bool ParseColour(std::string_view Line, uint16_t& Colour) {
  int base = 10;
  if (!Line.empty() && Line.front() == '$') {
    Line.remove_prefix(1);
    base = 16;
  }
  int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(Line.data(), Line.data() + Line.size(), value, base);
  // The whole line has to be the number: "12x" stops early and a lone "$" leaves nothing, so both
  // fail and Colour stays untouched. "$1F" gives 31, and 70000 keeps its low 16 bits, 4464.
  if (Line.empty() || ec != std::errc() || ptr != Line.data() + Line.size()) return false;
  Colour = static_cast<uint16_t>(value);
  return true;
}

bool FolderExists(std::string_view Folder) {
  const platform::ResolvedPath path = platform::ResolvePath(Folder);
  std::error_code ignored;
  // The error_code form makes a file system error count as no folder instead of throwing.
  return path.found() && std::filesystem::is_directory(path.path, ignored);
}

int32_t SkinFormsPictureIndex(std::string_view Name) {
  return CachePicDB != nullptr ? CachePicDB->GetPicIndex(Name) : -1;
}

}  // namespace

// Each entry is three lines: name, colour, folder. Blank lines are kept and counted, so a stray
// one shifts everything after it.
std::vector<TSkinListEntry> ParseSkinList(std::string_view Text) {
  std::vector<std::string_view> lines;
  while (!Text.empty()) {
    const size_t end = Text.find('\n');
    lines.push_back(TrimLine(Text.substr(0, end)));
    // The last line may lack its line end; it has been stored already, so the loop can stop.
    if (end == std::string_view::npos) break;
    Text.remove_prefix(end + 1);
  }
  std::vector<TSkinListEntry> entries;
  for (size_t i = 0; i + 3 <= lines.size(); i += 3) {
    TSkinListEntry entry;
    if (!ParseColour(lines[i + 1], entry.Colour)) {
      WriteErrorLog("Skins.Flst: the colour of \"" + std::string(lines[i]) +
                    "\" is no number; the entry is left out");
      continue;
    }
    entry.Name = std::string(lines[i]);
    entry.Folder = std::string(lines[i + 2]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// ---------------------------------------------------------------------------------------------
// The window-skin chooser

TSe_SkinSelectForm::TSe_SkinSelectForm() {
  Name = "TSe_SkinSelectForm";
  SetVisible(false);
  // Stays -1 when the picture is not found, and Draw then leaves the icon out.
  SkinIcon = SkinFormsPictureIndex("icon_Skin_1");
  ListPanel = Create<TSe_panel>(*this);
  SkinList = Create<TSe_SelectText>(*ListPanel);
  SkinList->OnSelect = [this](int32_t Row) { SelectSkinRow(Row); };
  // The buttons and the list get their pictures and places in Arrange, not here.
  CloseSmallButton = Create<TSe_FixedButton>(*this);
  CloseSmallButton->OnMouseUp = [this] { Hide(); };
  CloseButton = Create<TSe_FixedButton>(*this);
  CloseButton->OnMouseUp = [this] { Hide(); };
  CloseButton->SetHint("[ESC]");
}

// False means that the file was not found or could not be read. A list whose folders are all
// absent still returns true, with no rows added. Entries are appended to those already loaded.
bool TSe_SkinSelectForm::LoadSkinList(std::string_view FileName) {
  const platform::ResolvedPath file = platform::ResolvePath(FileName);
  std::string text;
  if (!file.found() || !platform::ReadWholeFile(file.path, text)) return false;
  for (TSkinListEntry& entry : ParseSkinList(text)) {
    if (!FolderExists(entry.Folder)) continue;
    // Rows follow the folders one to one, also for an empty name.
    SkinList->InsertItem(entry.Name, SkinList->GetCount(), "", "");
    // Colours, folders and list rows are added together because one index serves all three;
    // ValidRow checks the folders' count alone.
    SkinColours.push_back(entry.Colour);
    SkinFolders.push_back(std::move(entry.Folder));
  }
  return true;
}

bool TSe_SkinSelectForm::ValidRow(int32_t Index) const {
  return Index >= 0 && static_cast<size_t>(Index) < SkinFolders.size();
}

// The loader's way to choose a skin. Unlike SelectSkinRow it loads the folder even if it is the
// current one, and runs both loading passes. A bad index changes nothing.
void TSe_SkinSelectForm::SelectSkin(int32_t Index) {
  if (!ValidRow(Index)) return;
  const std::string& folder = SkinFolders[static_cast<size_t>(Index)];
  if (CachePicDB != nullptr) {
    // Pictures already known by the default skin are replaced; new names join.
    CachePicDB->LoadBmpFolderRaw(folder, 0);
    CachePicDB->LoadBmpFolder(folder, 0, false);
  }
  if (Handler != nullptr) Handler->SetTextColorAll(SkinColours[static_cast<size_t>(Index)]);
  CurrentSkin = Index;
}

// The way a click in the list chooses a skin. The text colour is set again on every click, but the
// folder is loaded only when the row differs from the current skin.
void TSe_SkinSelectForm::SelectSkinRow(int32_t Index) {
  if (!ValidRow(Index)) return;
  if (Handler != nullptr) Handler->SetTextColorAll(SkinColours[static_cast<size_t>(Index)]);
  if (Index == CurrentSkin) return;
  if (CachePicDB != nullptr)
    CachePicDB->LoadBmpFolderRaw(SkinFolders[static_cast<size_t>(Index)], 0);
  CurrentSkin = Index;
}

void TSe_SkinSelectForm::Arrange() {
  // Comes first because the close buttons are placed from the form's Width and Height. At 218 by
  // 218 the small one goes to x 218 - 45 = 173, the other to (218 - 70) / 2 + 8 = 82 and y 181.
  SetPicture("form_module_1", 100, 30, 218, 218, true, 0, 0, 218, 218);
  ListPanel->SetPicture("panel10", 60, 62, 100, 100, true, 0, 0, 50, 50);
  ListPanel->SetBorders(7, 7, 7, 7);
  SkinList->SetBounds(5, 6, 90, 90);
  CloseSmallButton->SetPicture("Btn_Close_s_1", Width - 45, 26, 17, 17, true, 0, 0, 17, 17);
  CloseButton->SetPicture("Btn_Close_1", (Width - 70) / 2 + 8, Height - 37, 56, 20, true, 0, 0, 56,
                          20);
}

void TSe_SkinSelectForm::Draw() {
  TSe_Form::Draw();
  const TPoint at = GetScreenPos();
  if (SkinIcon >= 0 && CachePicDB != nullptr && UIDisplay.BackSurface != nullptr) {
    DrawPicPiece(
        SkinIcon,
        Bounds(0, 0, CachePicDB->GetPicWidth(SkinIcon), CachePicDB->GetPicHeight(SkinIcon)),
        at.X + 35, at.Y + 27);
  }
}

// ---------------------------------------------------------------------------------------------
// The message-skin chooser

TTH_MsgSkinsForm::TTH_MsgSkinsForm() {
  Name = "TTH_MsgSkinsForm";
  SetVisible(false);
  SetPicture("Form_SelectMsgForm_1", (kSkinFormsScreenWidth - 351) / 2,
             (kSkinFormsScreenHeight - 387) / 2, 351, 387, true, 0, 0, 351, 387);
  CloseSmallButton = MakePictureButton(*this, "Btn_Close_S_1", 301, 26, 18, 18, [this] { Hide(); });
  CancelButton = MakePictureButton(*this, "Btn_Cancel_1", 189, 349, 56, 20, [this] { Hide(); });
  ConfirmButton =
      MakePictureButton(*this, "Btn_confirm_1", 109, 349, 56, 20, [this] { Confirm(); });
  SpareButton = Create<TSe_FixedButton>(*this);
  SpareButton->SetVisible(false);
  Skin1Check = MakePictureButton(*this, "btn_Check_1", 21, 60, 16, 16, nullptr);
  Skin1Check->Tag = 1;
  // Both boxes share Choose, which tells them apart by the Tag set just above.
  Skin1Check->OnMouseUpTag = [this](int32_t Tag) { Choose(Tag); };
  Skin2Check = MakePictureButton(*this, "btn_UNCheck_1", 21, 197, 16, 16, nullptr);
  Skin2Check->Tag = 2;
  Skin2Check->OnMouseUpTag = [this](int32_t Tag) { Choose(Tag); };
  Skin1Chosen = true;
}

// Swaps the picture index alone, so place and size stay. Exactly one of the two boxes is given the
// ticked picture.
void TTH_MsgSkinsForm::ShowChecks() {
  Skin1Check->PicIndex = SkinFormsPictureIndex(Skin1Chosen ? "btn_Check_1" : "btn_UnCheck_1");
  Skin2Check->PicIndex = SkinFormsPictureIndex(Skin1Chosen ? "btn_UnCheck_1" : "btn_Check_1");
}

void TTH_MsgSkinsForm::Show() {
  TSe_FixedForm::Show();
  // Starts from the skin in force, so a cancelled choice is forgotten. Without the talk window
  // skin 1 is shown; any value but 1 ticks the second box.
  Skin1Chosen = Se_TalkMsgFormPlus == nullptr || Se_TalkMsgFormPlus->MessageSkin == 1;
  ShowChecks();
}

void TTH_MsgSkinsForm::Choose(int32_t Tag) {
  Skin1Chosen = Tag == 1;
  ShowChecks();
}

void TTH_MsgSkinsForm::Confirm() {
  const uint8_t skin = Skin1Chosen ? 1 : 2;
  if (Se_TalkMsgFormPlus != nullptr) {
    // Compared before the assignment below, which would otherwise make the two equal and the new
    // choice would not be written. An unchanged choice causes no write.
    if (skin != Se_TalkMsgFormPlus->MessageSkin) WriteMessageSkin(skin);
    Se_TalkMsgFormPlus->MessageSkin = skin;
  }
  Hide();
}

void TTH_MsgSkinsForm::ToggleShow() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

// ---------------------------------------------------------------------------------------------
// The full-screen picture viewer

TTH_SHowHumInfoForm::TTH_SHowHumInfoForm() {
  Name = "TTH_SHowHumInfoForm";
  SetVisible(false);
  NextButton = MakePictureButton(*this, "Btn_NextPage_1", 441, 563, 56, 20, [this] { NextPage(); });
  PrevButton = MakePictureButton(*this, "Btn_PrePage_1", 371, 563, 56, 20, [this] { PrevPage(); });
  NextButton->SetVisible(false);
  PrevButton->SetVisible(false);
  const int32_t pic = SkinFormsPictureIndex("Btn_Minimize_1");
  // An index of 0 or more also proves that the cache exists, since the lookup returns -1 without
  // one. The button takes a third of the picture's height; without the picture it is 0 by 0.
  const int32_t w = pic >= 0 ? CachePicDB->GetPicWidth(pic) : 0;
  const int32_t h = pic >= 0 ? CachePicDB->GetPicHeight(pic) / 3 : 0;
  MinimiseButton = MakePictureButton(*this, "Btn_Minimize_1", 780, 10, w, h, [this] { Hide(); });
  MinimiseButton->SetHint("上一步"_b5);
}

// Paging through groups 1 to 4 passes 1 + 2 + 3 + 7 = 13 pages. A group outside 2 to 4 counts as
// one page.
int32_t TTH_SHowHumInfoForm::PageCount(int32_t Group) {
  switch (Group) {
    case 2:
      return 2;
    case 3:
      return 3;
    case 4:
      return 7;
    default:
      return 1;
  }
}

// Opens on the page of the player's own body type and head look, or on group 1, page 0 without a
// player. Both must be set before LoadPictures, which builds the picture's name from them.
void TTH_SHowHumInfoForm::Show() {
  TSe_FixedForm::Show();
  const TPictureViewerNeighbours& n = PictureViewerNeighbours;
  Group = g_Player ? g_Player->BodyType : 1;
  Page = g_Player ? g_Player->HeadLook : 0;
  LoadPictures();
  if (n.HideMainScreenBars) n.HideMainScreenBars();
}

void TTH_SHowHumInfoForm::Hide() {
  // Called before the base Hide, so the callback runs before the window is closed.
  if (PictureViewerNeighbours.ViewerClosed) PictureViewerNeighbours.ViewerClosed();
  TSe_FixedForm::Hide();
}

// Looks in the cache first and loads from the archive on a miss, then looks again to get the
// index. A picture that still is not there leaves -1, which DrawViewer skips. Group 2, page 1 asks
// for "JRole_2_1". Call it after every change of Group or Page.
void TTH_SHowHumInfoForm::LoadPictures() {
  MainPic = -1;
  OverlayPic = -1;
  if (CachePicDB == nullptr) return;
  const std::string main = "JRole_" + std::to_string(Group) + "_" + std::to_string(Page);
  MainPic = CachePicDB->GetJpgIndex(main);
  if (MainPic < 0) {
    CachePicDB->LoadFromMrg(main, kMrgJpg, false, 0);
    MainPic = CachePicDB->GetJpgIndex(main);
  }
  if (Group == 4 && Page == 3) {
    OverlayPic = CachePicDB->GetPicIndex("BRole_4_3");
    if (OverlayPic < 0) {
      CachePicDB->LoadFromMrg("BRole_4_3", kMrgBmp, false, 0);
      OverlayPic = CachePicDB->GetPicIndex("BRole_4_3");
    }
  }
}

void TTH_SHowHumInfoForm::DrawViewer() {
  Draw();
  if (CachePicDB == nullptr || UIDisplay.BackSurface == nullptr) return;
  if (MainPic >= 0) CachePicDB->DrawJpg(MainPic, 0, 0, 0, true, *UIDisplay.BackSurface);
  // The overlay also needs the player's own look to be body type 4 with head 3. Another player who
  // pages to this picture sees it without the overlay, though LoadPictures has loaded it.
  const bool ownLook = g_Player && g_Player->BodyType == 4 && g_Player->HeadLook == 3;
  if (OverlayPic >= 0 && Group == 4 && Page == 3 && ownLook) {
    DrawPicPiece(
        OverlayPic,
        Bounds(0, 0, CachePicDB->GetPicWidth(OverlayPic), CachePicDB->GetPicHeight(OverlayPic)),
        606, 78);
  }
}

// Past a group's last page it goes to page 0 of the next: group 2, page 1 leads to group 3, page
// 0, and group 4, page 6 to group 1, page 0. An invalid group also leads to group 1.
void TTH_SHowHumInfoForm::NextPage() {
  ++Page;
  if (Page >= PageCount(Group)) {
    Page = 0;
    Group = Group >= 4 || Group < 1 ? 1 : Group + 1;
  }
  LoadPictures();
}

void TTH_SHowHumInfoForm::PrevPage() {
  --Page;
  if (Page < 0) {
    // The group must change first, as PageCount has to see the new one. From group 1, page 0 it
    // goes to group 4, whose last page is 7 - 1 = 6.
    Group = Group <= 1 || Group > 4 ? 4 : Group - 1;
    Page = PageCount(Group) - 1;
  }
  LoadPictures();
}

// ---------------------------------------------------------------------------------------------
// Start-up

void InstallSkinForms() {
  SetWindowMaker("TSe_SkinSelectForm", Se_SkinSelectForm);
  SetWindowMaker("TTH_MsgSkinsForm", TH_MsgSkinsForm);
  SetWindowMaker("TTH_SHowHumInfoForm", TH_SHowHumInfoForm);
  // The figures ask whether the picture viewer is open.
  FigureNeighbours.HumInfoShown = [] {
    return TH_SHowHumInfoForm != nullptr && TH_SHowHumInfoForm->Visible;
  };
}

void SetSkinChooserSteps(TLoaderHooks& Loader) {
  Loader.SkinChooser.LoadSkinList = [](std::string_view ListFile) {
    if (Se_SkinSelectForm == nullptr || !Se_SkinSelectForm->LoadSkinList(ListFile)) {
      return std::vector<std::string>{};
    }
    // A copy of the folders that were kept, so a position in it is the index that SelectSkin
    // expects. A failed load gives an empty list.
    return Se_SkinSelectForm->SkinFolders;
  };
  Loader.SkinChooser.SelectSkin = [](int Index) {
    if (Se_SkinSelectForm != nullptr) Se_SkinSelectForm->SelectSkin(Index);
  };
  Loader.SkinChooser.Layout = [] {
    if (Se_SkinSelectForm != nullptr) Se_SkinSelectForm->Arrange();
  };
}

void SetUpSkinForms(TForm1& Form) {
  SetSkinChooserSteps(Form.Loader);
  Form.InputHooks.PlayerInfoVisible = [] {
    return TH_SHowHumInfoForm != nullptr && TH_SHowHumInfoForm->Visible;
  };
  // The viewer is drawn through DrawViewer in the overlay phase, and only while it is open.
  Form.Frame.Add(TFramePhase::kOverlays, [] {
    if (TH_SHowHumInfoForm != nullptr && TH_SHowHumInfoForm->Visible) {
      TH_SHowHumInfoForm->DrawViewer();
    }
  });
}
