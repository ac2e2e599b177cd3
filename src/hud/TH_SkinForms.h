#pragma once
// Three windows that change how the client looks: the window-skin chooser (pictures of
// another skin folder and the text colour of every window), the message-skin chooser (one of
// two looks of the talk boxes, kept per player), and the full-screen picture viewer of the
// star-sky view.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/seam.h"
#include "ui/se_UI.h"

class TSe_SelectText;
class TForm1;
struct TLoaderHooks;

// One entry of the skin list `menu\skins\Skins.Flst`: three lines, name, colour, folder.
struct TSkinListEntry {
  std::string Name;
  uint16_t Colour = 0;
  std::string Folder;
  bool operator==(const TSkinListEntry&) const = default;
};

// The entries of a skin list's text, in order. An entry whose colour line is no number is
// left out (with a line in the error log), so a bad list never stops the start-up; a last
// entry without its three lines is not one.
std::vector<TSkinListEntry> ParseSkinList(std::string_view Text);

class TSe_SkinSelectForm : public TSe_Form {
 public:
  TSe_SkinSelectForm();

  // False when the file is missing; else the entries whose folder exists become rows.
  bool LoadSkinList(std::string_view FileName);
  // Puts the row's pictures in place of those of the same names and its colour on every
  // window.
  void SelectSkin(int32_t Index);
  // The list's choice: the colour always, the pictures only for another skin.
  void SelectSkinRow(int32_t Index);
  void Arrange();
  void Draw() override;

  TSe_SelectText* SkinList = nullptr;
  std::vector<std::string> SkinFolders;
  std::vector<uint16_t> SkinColours;
  int32_t CurrentSkin = 0;
  TSe_panel* ListPanel = nullptr;
  TSe_FixedButton* CloseSmallButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  int32_t SkinIcon = -1;

 private:
  bool ValidRow(int32_t Index) const;
};

class TTH_MsgSkinsForm : public TSe_FixedForm {
 public:
  TTH_MsgSkinsForm();

  void Show() override;
  void Choose(int32_t Tag);
  // The choice becomes the speaker box's message skin; the file is written only when it
  // changes.
  void Confirm();
  void ToggleShow();

  TSe_FixedButton* CloseSmallButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* ConfirmButton = nullptr;
  TSe_FixedButton* SpareButton = nullptr;
  TSe_FixedButton* Skin1Check = nullptr;
  TSe_FixedButton* Skin2Check = nullptr;
  bool Skin1Chosen = true;

 private:
  void ShowChecks();
};

// What the picture viewer reaches of the game; an empty entry does nothing. The player's
// body kind and look index are the player's own.
struct TPictureViewerNeighbours {
  // The main-screen bars, the chat window and the mini-maps out of the way.
  TSeam<void()> HideMainScreenBars;
  // The star-sky view's viewer flag cleared and its exit window shown.
  TSeam<void()> ViewerClosed;
};
extern TPictureViewerNeighbours PictureViewerNeighbours;

class TTH_SHowHumInfoForm : public TSe_FixedForm {
 public:
  TTH_SHowHumInfoForm();

  void Show() override;
  void Hide() override;
  void LoadPictures();
  // The viewer's frame drawing, while it is visible.
  void DrawViewer();
  void NextPage();
  void PrevPage();
  static int32_t PageCount(int32_t Group);

  TSe_FixedButton* NextButton = nullptr;
  TSe_FixedButton* PrevButton = nullptr;
  TSe_FixedButton* MinimiseButton = nullptr;
  int32_t Group = 1;
  int32_t Page = 0;
  int32_t MainPic = -1;
  int32_t OverlayPic = -1;
};

extern TSe_SkinSelectForm* Se_SkinSelectForm;
extern TTH_MsgSkinsForm* TH_MsgSkinsForm;
extern TTH_SHowHumInfoForm* TH_SHowHumInfoForm;

// The loader's makers of the three windows.
void InstallSkinForms();
// The main form's parts: the skin chooser's start-up steps and the viewer's frame drawing.
void SetUpSkinForms(TForm1& Form);
// The skin chooser's start-up steps alone.
void SetSkinChooserSteps(TLoaderHooks& Loader);
