/*
 * Provides the explanation window shown before a minigame and the small exit window used during
 * one, both driven by the op number in GameOp. For the start window, SetupForOp chooses picture,
 * size and button places from a table, Draw writes figures over the picture, and a click is passed
 * to the callbacks in that op's SportManage row. The exit window takes its place and size from a
 * second table and reaches the same Leave callback. Neither window knows the games' rules; just
 * the hit-mouse and sheep-dream pictures depend on more than the op.
 */
#include "minigames/GameStartForm.h"

#include <climits>
#include <string_view>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/AllFormManager.h"
#include "minigames/HitMouse.h"
#include "minigames/SheepDream.h"
#include "minigames/SportManage.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TCH_GameStartForm* CH_GameStartForm = nullptr;
TCH_GameExplain* CH_GameExplain = nullptr;

namespace {

constexpr int32_t kWidth = 409;
constexpr int32_t kHeight = 525;
constexpr int32_t kButtonWidth = 56;
constexpr int32_t kButtonHeight = 20;
constexpr int32_t kCloseSize = 18;
constexpr int32_t kCloseTop = 26;
constexpr uint16_t kFigureColour = 31;
constexpr int kFigureWrap = 24;
constexpr int kFigureLineHeight = 15;

// One row for each op. Left places the window on the screen, while the button places are inside
// the window. The windows' top and the close button's top are the same for every row, so they are
// constants instead of fields.
struct TStartLayout {
  uint8_t Op;
  const char* Picture;
  int32_t Left;
  int32_t Width;
  int32_t Height;
  int32_t StartX, StartY, LeaveX, LeaveY, CloseX;
  const char* StartPicture;
  const char* LeavePicture;
  const char* ClosePicture;
};

constexpr const char* kStart = "btn_Start_1";
constexpr const char* kLeave = "btn_Leave_1";
constexpr const char* kClose = "btn_close_s_1";

// Ops 3 and 5 choose among their pictures by their game's animal and dressing; the table
// holds the first picture of each (op 5's dressing comes with its game).
constexpr TStartLayout kLayouts[] = {
    {1, "Throw_Exp_Form", 225, 388, 507, 122, 465, 210, 465, 338, kStart, kLeave, kClose},
    {2, "MiniGame_Explan_Form", 215, 409, 525, 144, 488, 209, 488, 359, kStart, kLeave, kClose},
    {3, "HitMouse_Exp_Form", 245, 331, 483, 96, 445, 175, 445, 281, kStart, kLeave, kClose},
    {4, "Hunt_Exp_Form", 235, 345, 483, 107, 440, 184, 440, 295, kStart, kLeave, kClose},
    {5, "Pig_Exp_Form", 215, 409, 507, 144, 465, 209, 465, 359, kStart, kLeave, kClose},
    {6, "TrunEgg_Exp_Form", 215, 409, 525, 119, 458, 234, 458, 359, kStart, kLeave, kClose},
    {7, "Doll_Exp_Form", 215, 409, 525, 119, 458, 234, 458, 359, kStart, kLeave, kClose},
    {8, "Slotmach_Exp_Form", 215, 409, 525, 119, 458, 234, 458, 359, kStart, kLeave, kClose},
    {9, "Boxing_Exp_Form", 215, 409, 525, 119, 475, 234, 475, 359, kStart, kLeave, kClose},
    {10, "Slotmach_Exp_Form", 215, 409, 525, 119, 458, 234, 458, 359, kStart, kLeave, kClose},
    {11, "Mario_Exp_Form", 215, 409, 525, 119, 475, 234, 475, 359, kStart, kLeave, kClose},
    {12, "Mario_Exp_Form", 215, 409, 525, 119, 475, 234, 475, 359, kStart, kLeave, kClose},
    {13, "MiniGame_Lucky_Form", 215, 409, 525, 95, 430, 210, 430, 295, kStart, kLeave, kClose},
    {14, "Mario_Exp_Form", 215, 409, 525, 119, 475, 234, 475, 359, kStart, kLeave, kClose},
    {15, "MemGame_Exp", 235, 409, 525, 107, 440, 216, 440, 359, "Btn_Start_1", "Btn_Leave_1",
     "btn_close_s_3"},
    {16, "MiniGame_Poke_Form", 215, 409, 525, 119, 475, 234, 475, 359, kStart, kLeave, kClose},
    {17, "MiniGame_Pumpkin_Form", 215, 409, 525, 95, 430, 210, 430, 295, kStart, kLeave, kClose},
    {18, "MiniGame_Gobang_Form", 215, 409, 525, 119, 475, 234, 475, 359, kStart, kLeave, kClose},
    {19, "Slotmach_Exp_Form", 215, 409, 525, 119, 458, 234, 458, 359, kStart, kLeave, kClose},
    {20, "MiniGame_DigHole_Form", 215, 409, 525, 119, 475, 234, 475, 359, kStart, kLeave, kClose},
    {21, "MiniGame_TG_Form", 215, 409, 525, 120, 471, 229, 471, 359, "Btn_Start_1", "Btn_Leave_1",
     "btn_close_s_3"},
    {22, "TrunEgg_Exp_Form", 215, 409, 525, 119, 458, 234, 458, 359, kStart, kLeave, kClose},
};

// A figure over the picture: screen coordinates, or window coordinates where it follows
// the window.
struct TStartFigure {
  // An op may have several rows here, unlike in the layout table, where the first match ends the
  // search.
  uint8_t Op;
  const char* Text;
  int32_t X, Y;
  int Wrap;
  bool FollowsWindow;
};

// These are fixed texts, not values read from the games, so a number changed in a game must be
// changed here by hand. Rows that do not follow the window must also be moved by hand if their
// layout's Left changes.
constexpr TStartFigure kFigures[] = {
    {6, "20", 485, 141, kFigureWrap, false},   {6, "10", 418, 382, 16, false},
    {7, "20", 323, 131, kFigureWrap, false},   {8, "5", 358, 139, kFigureWrap, false},
    {9, "30", 440, 171, kFigureWrap, false},   {9, "800", 510, 249, kFigureWrap, false},
    {10, "2", 358, 139, kFigureWrap, false},   {11, "25", 390, 119, kFigureWrap, false},
    {12, "100", 390, 119, kFigureWrap, false}, {14, "5", 390, 119, kFigureWrap, false},
    {15, "3", 180, 209, kFigureWrap, true},    {15, "12", 313, 406, kFigureWrap, true},
    {16, "10", 380, 347, kFigureWrap, false},  {19, "10", 358, 139, kFigureWrap, false},
    {20, "3", 375, 307, kFigureWrap, false},   {21, "15", 323, 347, kFigureWrap, false},
    {22, "20", 485, 141, kFigureWrap, false},  {22, "10", 418, 382, 16, false},
};

// X and Y are screen coordinates. The size is missing because LayoutExitButton takes it from the
// picture.
struct TExitLayout {
  uint8_t Op;
  const char* Picture;
  int32_t X, Y;
};

constexpr TExitLayout kExitLayouts[] = {
    {1, "ThrowGame_Exit_Btn", 700, 20},  {18, "ThrowGame_Exit_Btn", 700, 20},
    {2, "MiniGame_Exit_Btn", 700, 20},   {3, "HitMouse_Exit_Btn", 700, 500},
    {4, "Hunting_Exit_Btn", 700, 40},    {5, "MiniGame_Exit_Btn", 700, 500},
    {6, "MiniGame_Exit_Btn", 700, 500},  {22, "MiniGame_Exit_Btn", 700, 500},
    {7, "MiniGame_Exit_Btn", 720, 520},  {8, "MiniGame_Exit_Btn", 720, 520},
    {9, "MiniGame_Exit_Btn", 720, 520},  {10, "MiniGame_Exit_Btn", 720, 520},
    {11, "MiniGame_Exit_Btn", 720, 520}, {12, "MiniGame_Exit_Btn", 720, 520},
    {13, "MiniGame_Exit_Btn", 720, 520}, {14, "MiniGame_Exit_Btn", 720, 520},
    {15, "MiniGame_Exit_Btn", 720, 520}, {16, "MiniGame_Exit_Btn", 720, 520},
    {17, "MiniGame_Exit_Btn", 720, 520}, {19, "MiniGame_Exit_Btn", 720, 520},
    {20, "MiniGame_Exit_Btn", 720, 520}, {21, "MiniGame_Exit_Btn", 572, 447},
};

void PlaceButton(TSe_FixedButton& button, const char* picture, int32_t x, int32_t y, int32_t width,
                 int32_t height) {
  button.SetPicture(picture, x, y, width, height, true, 0, 0, width, height);
}

TSe_FixedButton* MakeButton(TSe_GrBasic& owner, int32_t tag, std::string_view hint) {
  auto* button = TSe_GrBasic::Create<TSe_FixedButton>(owner);
  // The tag is what ButtonClick later tells the buttons apart by: 1 starts, 2 and 3 both leave.
  button->Tag = tag;
  button->SetHint(std::string(hint));
  return button;
}

// The hit-mouse game's explanation shows its animal: mouse, rabbit or turtle.
std::string HitMouseStartPicture() {
  static constexpr const char* kPictures[] = {"HitMouse_Exp_Form", "HitRabit_Exp_Form",
                                              "HitTurtle_Exp_Form"};
  const auto* game =
      SportManage ? dynamic_cast<const CH_THitMouseGame*>(SportManage->Game(kHitMouseOp)) : nullptr;
  // With no such game running, or a kind above 2, index 0 is used, which keeps the index inside
  // the three entries and shows the mouse.
  return kPictures[game && game->AnimalKind <= 2 ? game->AnimalKind : 0];
}

}  // namespace

// Lays the window out with the same picture, size and button places as the row for op 2, so it is
// complete even before SetupForOp is called.
TCH_GameStartForm::TCH_GameStartForm() {
  Name = "CH_GameStartForm";
  SetVisible(false);
  PictureName = "MiniGame_Explan_Form";
  SetPicture(PictureName, kLeft, kTop, kWidth, kHeight, false, 0, 0, 0, 0);
  StartButton = MakeButton(*this, 1, "開始"_b5);
  LeaveButton = MakeButton(*this, 2, "離開"_b5);
  CloseButton = MakeButton(*this, 3, "離開"_b5);
  PlaceButton(*StartButton, kStart, 144, 488, kButtonWidth, kButtonHeight);
  PlaceButton(*LeaveButton, kLeave, 209, 488, kButtonWidth, kButtonHeight);
  PlaceButton(*CloseButton, kClose, 359, kCloseTop, kCloseSize, kCloseSize);
  // All three buttons share one handler; the tag given in MakeButton is what reaches it.
  for (TSe_FixedButton* button : {StartButton, LeaveButton, CloseButton})
    button->OnMouseUpTag = [this](int32_t tag) { ButtonClick(tag); };
}

TCH_GameStartForm::~TCH_GameStartForm() {
  // Cleared only if the global still points to this window, so a newer one is left alone.
  if (CH_GameStartForm == this) CH_GameStartForm = nullptr;
}

// Op 20, for example, gives a window of 409 by 525 at x 215 with the start button at 119, 475. An
// op without a row keeps the previous picture and buttons, though clicks and figures already go by
// the new op.
void TCH_GameStartForm::SetupForOp(uint8_t op) {
  GameOp = op;
  for (const TStartLayout& l : kLayouts) {
    if (l.Op != op) continue;
    PictureName = l.Picture;
    // The table's picture is replaced before SetPicture uses it. The choice is made once, here, so
    // the hit-mouse game must already exist with its AnimalKind set, or the mouse is shown.
    if (op == kHitMouseOp) PictureName = HitMouseStartPicture();
    if (op == kSheepDreamOp) PictureName = SheepDreamStartPicture();
    SetPicture(PictureName, l.Left, kTop, l.Width, l.Height, false, 0, 0, 0, 0);
    PlaceButton(*StartButton, l.StartPicture, l.StartX, l.StartY, kButtonWidth, kButtonHeight);
    PlaceButton(*LeaveButton, l.LeavePicture, l.LeaveX, l.LeaveY, kButtonWidth, kButtonHeight);
    PlaceButton(*CloseButton, l.ClosePicture, l.CloseX, kCloseTop, kCloseSize, kCloseSize);
    return;
  }
}

void TCH_GameStartForm::ButtonClick(int32_t tag) {
  // Reset before any early return, so every click drops an earlier price confirmation, even when
  // no game is found.
  PriceConfirmed = false;
  if (!SportManage) return;
  const uint8_t op = GameOp;
  TBaseSport* game = SportManage->Game(op);
  const TSportOp& row = SportManage->Row(op);
  // Without a running game the click ends here and the window stays open.
  if (!game) return;
  if (tag == 1) {
    // A row may have no callback, so it is tested first; the window closes either way. For op 20
    // this brings up the dig-hole window.
    if (row.StartAction) row.StartAction(*game);
    Hide();
  } else if (tag == 2 || tag == 3) {
    // For op 20 this ends in TDigHole::Leave. The game pointer is not used again after the call.
    if (row.Leave) row.Leave(*game);
    Hide();
  }
}

void TCH_GameStartForm::Draw() {
  TSe_Form::Draw();
  if (AllFormManager) AllFormManager->HideAllForms();
  // Visible is read after HideAllForms, so the figures go by whatever state that call leaves.
  if (!UIDisplay.BackSurface || !Visible) return;
  for (const TStartFigure& f : kFigures) {
    // The loop goes on after a match because some ops have two figures: op 9 writes both "30" and
    // "800".
    if (f.Op != GameOp) continue;
    TTextStyle style;
    style.Foreground = kFigureColour;
    style.Background = 0;
    style.WrapWidth = f.Wrap;
    style.LineHeight = kFigureLineHeight;
    // Op 15's "3" follows the window: with Left at 235 it is drawn at x 235 + 180 = 415. Op 20's
    // "3" stays at screen x 375 wherever the window is.
    const int32_t x = f.FollowsWindow ? Left + f.X : f.X;
    const int32_t y = f.FollowsWindow ? Top + f.Y : f.Y;
    DrawText(*UIDisplay.BackSurface, x, y, f.Text, style);
  }
  // The hit-mouse game tells its time with a picture, a little lower for the rabbit and the
  // turtle, whose explanations are laid out apart from the mouse's.
  if (GameOp == kHitMouseOp) {
    const auto* game = SportManage
                           ? dynamic_cast<const CH_THitMouseGame*>(SportManage->Game(kHitMouseOp))
                           : nullptr;
    // The same fallback as in HitMouseStartPicture: no game or a kind above 2 counts as the mouse.
    // The two must agree, or the time would be placed for a different explanation than the one
    // shown.
    const bool mouse = game == nullptr || game->AnimalKind == 0 || game->AnimalKind > 2;
    const int32_t picture = CachePicIndex("HitMouse_40s");
    // A negative index means the picture was not found, and the time is then left out.
    if (picture >= 0 && CachePicDB)
      CachePicDB->DrawPic(picture, Left + (mouse ? 60 : 62), Top + (mouse ? 406 : 414), true);
  }
}

TCH_GameExplain::TCH_GameExplain() {
  Name = "CH_GameExplain";
  SetVisible(false);
  // The window is no wider than its button and lies where the button is seen, so that it
  // takes no click meant for the game around it.
  SetPicture("", 750, 120, kButtonWidth, kButtonHeight, false, 0, 0, 0, 0);
  // The button sits at 0, 0 and fills the window, so the window's own position decides where it
  // appears. The place given here holds until LayoutExitButton moves it.
  ExitButton = MakePictureButton(*this, "Btn_Leave_1", 0, 0, kButtonWidth, kButtonHeight);
  ExitButton->OnMouseUp = [this] { ExitClick(); };
}

TCH_GameExplain::~TCH_GameExplain() {
  if (CH_GameExplain == this) CH_GameExplain = nullptr;
}

// GameOp must be set before this is called, since it selects the row. An op without a row leaves
// the window where it was.
void TCH_GameExplain::LayoutExitButton() {
  for (const TExitLayout& l : kExitLayouts) {
    if (l.Op != GameOp) continue;
    const int index = CachePicDB ? CachePicDB->GetPicIndex(l.Picture) : -1;
    // Three button states stacked: the button is a third of the picture.
    const int32_t width = CachePicDB ? CachePicDB->GetPicWidth(index) : 0;
    // A picture 90 high gives a button 30 high. Using the whole height would make the window cover
    // two more button heights and take clicks meant for the game.
    const int32_t height = CachePicDB ? CachePicDB->GetPicHeight(index) / 3 : 0;
    // Window and button get the same size, which keeps the clickable area to what is seen. With no
    // picture cache both shrink to 0 by 0.
    Left = l.X;
    Top = l.Y;
    Width = width;
    Height = height;
    ExitButton->SetPicture(l.Picture, 0, 0, width, height, true, 0, 0, width, height);
    return;
  }
}

void TCH_GameExplain::ExitClick() {
  // Op 0 and ops past the last game have no row to ask for, so they stop here before Row is
  // reached, and the window stays up.
  if (GameOp == 0 || GameOp > kLastSportOp) return;
  // Hidden before the game is looked up, so the button goes away even when no game is running; the
  // start window, in contrast, hides after its callback.
  Hide();
  if (!SportManage) return;
  TBaseSport* game = SportManage->Game(GameOp);
  const TSportOp& row = SportManage->Row(GameOp);
  if (game && row.Leave) row.Leave(*game);
}

// Ties each window's name to its global pointer. The names are the same strings the constructors
// put in Name.
void InstallGameStartWindows() {
  SetWindowMaker("CH_GameStartForm", CH_GameStartForm);
  SetWindowMaker("CH_GameExplain", CH_GameExplain);
}
