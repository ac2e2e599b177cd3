/*
 * Runs character creation as a chain of pages: role and name, attribute points, element, colours,
 * then passwords unless they are skipped. ChangePage is the hub: it dresses the figures, shows the
 * page's controls and loads its background; page 0 goes back to character selection and page 5
 * opens the password window. The name page moves on only when RevNameCheck brings the answer. The
 * choices live in the window and in the preview's two figures, and Request gathers them. Look
 * codes must be computed before sending, and hiding must come last because it resets or empties
 * what Request reads.
 */
#include "roles/RE_CreateCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "characters/DZ_Human.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "roles/JK_RoleImage.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormServices.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_IDPassored.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TRE_CreateCharacter* Re_CreateCharacter = nullptr;
TRe_InputPwAndDarkPw* Re_InputPwAndDarkPw = nullptr;

// Role numbers start at 1, so role r is entry r - 1. The picture name holds the body kind and the
// look index plus one: role 4 is body 4 with look 2, "RoleInfo_4_3".
const std::array<TCreationRole, kCreationRoles> CreationRoles = {{
    {2, 0, "RoleInfo_2_1"},
    {2, 1, "RoleInfo_2_2"},
    {1, 0, "RoleInfo_1_1"},
    {4, 2, "RoleInfo_4_3"},
    {4, 1, "RoleInfo_4_2"},
    {3, 0, "RoleInfo_3_1"},
    {3, 1, "RoleInfo_3_2"},
    {4, 4, "RoleInfo_4_5"},
    {4, 5, "RoleInfo_4_6"},
    {4, 0, "RoleInfo_4_1"},
    {4, 6, "RoleInfo_4_7"},
    {3, 2, "RoleInfo_3_3"},
    {3, 3, "RoleInfo_3_4"},
    {4, 7, "RoleInfo_4_8"},
}};

// Indexed by the role model 1..15, row 0 being a filler. A column is not a slot number: Dress asks
// the item table for each item's slot and skips the zeros.
const std::array<std::array<uint16_t, 6>, 16> StartingEquipment = {{
    {},
    {22003, 21002, 0, 0, 24002, 0},
    {22001, 21003, 0, 0, 24003, 0},
    {22004, 21001, 0, 0, 24001, 0},
    {0, 21008, 0, 0, 24008, 0},
    {0, 21007, 0, 23002, 24007, 0},
    {0, 21004, 0, 0, 24004, 0},
    {0, 21005, 0, 0, 24005, 0},
    {22002, 21010, 10003, 0, 24010, 0},
    {0, 21013, 0, 0, 24013, 0},
    {22005, 21006, 0, 23001, 24006, 0},
    {22006, 21011, 10004, 0, 24011, 0},
    {0, 21012, 0, 0, 24012, 0},
    {22007, 21009, 10002, 0, 24009, 0},
    {22009, 21014, 18002, 0, 24014, 0},
    {22008, 21015, 0, 0, 24015, 0},
}};

// Indexed by model, then by attribute row less one. These values are only shown beside the points;
// they are neither taken from PointsLeft nor added to the points in Request.
const std::array<std::array<uint16_t, 5>, 16> AttributeBonuses = {{
    {},
    {0, 0, 1, 1, 1},
    {0, 0, 1, 0, 2},
    {0, 0, 2, 0, 1},
    {0, 0, 3, 0, 0},
    {2, 0, 0, 0, 1},
    {1, 2, 0, 0, 0},
    {2, 1, 0, 0, 0},
    {0, 0, 1, 2, 0},
    {0, 0, 2, 1, 0},
    {1, 2, 0, 0, 0},
    {0, 0, 2, 0, 1},
    {0, 0, 0, 2, 1},
    {0, 0, 0, 0, 0},
    {1, 1, 1, 0, 0},
    {0, 0, 1, 1, 1},
}};

namespace {

constexpr uint32_t kNoticeMs = 2000;
constexpr const char* kSkinFolder = "Menu\\Skins\\White\\";
// The look triple each colour part tints.
constexpr int kPartTriples[5] = {0, 1, 2, 3, 13};
constexpr uint8_t kNeutralLook = 4;
// The editors' text: dark, like the game's other name and password fields, over the light
// places the pages leave for them. An editor left at the default ink 0, the font's key
// colour, draws nothing.
constexpr uint16_t kEditorInk = 0x0841;
// Bottom centres of the carousel pictures of roles 1..14 and the left edges that bring the
// picture of carousel index 1..14 to the front.
constexpr TPoint kCarouselPoints[kCreationRoles + 1] = {
    {0, 0},     {178, 477}, {659, 465}, {916, 484}, {1111, 455}, {921, 456}, {719, 454}, {315, 456},
    {821, 470}, {413, 457}, {608, 464}, {129, 456}, {1026, 454}, {506, 456}, {248, 455}};
constexpr int32_t kCarouselTargets[kCreationRoles + 1] = {0,  79, 51, 68, 68, 57, 50, 55,
                                                          48, 64, 62, 78, 69, 50, 50};
constexpr int32_t kBandMargin = 100;
constexpr int32_t kArrowSlack = 10;
constexpr double kTurnSpeed = 0.02;  // pixels per millisecond since the turn began
// The chosen element's icon stands left of the name line of pages 2 and 3.
constexpr int32_t kElementIconX = 570;
constexpr int32_t kElementIconY = 400;
constexpr int32_t kPointRowX = 327;
constexpr int32_t kPointRowTop = 272;
constexpr int32_t kPointRowStep = 24;
constexpr int32_t kPointRowWidth = 72;
constexpr int32_t kPointRowHeight = 17;
constexpr uint32_t kBlinkWaitMs = 6000;
constexpr uint32_t kBlinkRandomMs = 2000;
constexpr uint32_t kBlinkShutMs = 50;
constexpr std::string_view kPointTexts[6] = {
    {},
    "力量，肌肉的瞬間爆發力與平均出力度，對基礎的物理攻擊能力有決定性的影響﹔也影響各種元素屬性物理傷害系特技的領悟"_b5,
    "體質，與等級決定了最大的生命力﹔以及影響衣著以外的基礎防禦能力﹔額外影響地屬性生物系特技的領悟"_b5,
    "智力，越高等的魔法就需要越高的理解與記憶能力，與魔法的各種威力與強度亦成正比﹔同時決定各元素屬性法術系特技的領悟"_b5,
    "智慧，深沉的智能讓角色的最大魔法量提昇，以及顯著提昇魔法防禦的效果﹔也影響著各元素屬性輔助系、附屬系特技的領悟"_b5,
    "敏捷，與等級決定了每個回合戰鬥的先制條件，想要使用奇襲戰術的人絕對不能忽略的屬性﹔額外影響風系連打系特技的領悟"_b5,
};

int32_t Digits(const std::array<uint8_t, 45>& pattern, std::initializer_list<int> at) {
  int32_t value = 0;
  // The remainder keeps each entry to one decimal place. Nine places reach 999999999 at most,
  // which still fits an int32_t.
  for (int i : at) value = value * 10 + pattern[static_cast<size_t>(i)] % 10;
  return value;
}

TSe_Button* MakeButton(TSe_GrBasic& owner, const std::string& picture, int32_t x, int32_t y) {
  auto* b = TSe_GrBasic::Create<TSe_Button>(owner);
  const int32_t pic = CachePicIndex(picture);
  b->SetPicture(picture, x, y, CachePictureWidth(pic, 80), CachePictureHeight(pic, 69) / 3, false,
                0, 0, 0, 0);
  return b;
}

}  // namespace

// An untouched pattern, filled with 4, gives 444444444.
int32_t LookCode1Of(const std::array<uint8_t, 45>& pattern) {
  return Digits(pattern, {0, 1, 2, 3, 4, 5, 6, 7, 8});
}

int32_t LookCode2Of(const std::array<uint8_t, 45>& pattern) {
  // Triples 3, 13 and 14 make up the second code; the digits from 12 to 38 go into neither code.
  return Digits(pattern, {9, 10, 11, 39, 40, 41, 42, 43, 44});
}

// The password window.

TRe_InputPwAndDarkPw::TRe_InputPwAndDarkPw() {
  Name = "TRe_InputPwAndDarkPw";
  Draggable = false;
  PixelHit = false;
  SetSize(300, 260);
  Visible = false;
  for (int n = 1; n <= 4; ++n) {
    auto* editor = Create<TSe_Editor>(*this);
    editor->SetPosition(120, 40 + 36 * n);
    editor->SetSize(120, 20);
    editor->SetMaxLength(kMaxLength);
    editor->Masked = true;
    editor->InputColor = kEditorInk;
    // The editors have no skin of their own: their rectangle takes the clicks.
    editor->PixelHit = false;
    editors_[static_cast<size_t>(n)] = editor;
  }
  ok_ = MakeButton(*this, "Btn_Ok_1", 160, 220);
  back_ = MakeButton(*this, "Btn_Prev_1", 60, 220);
  // Enter moves to the next editor; in the last one it presses OK and starts over.
  for (int n = 1; n <= 4; ++n) {
    TSe_Editor* editor = editors_[static_cast<size_t>(n)];
    editor->OnMouseDown = [this, n] { Current = n; };
    // The OK handler is looked up when Enter is pressed, so it is the one the latest Prepare set.
    // It runs after the focus has moved, and an empty handler is skipped because calling it would
    // throw.
    editor->OnEnter = [this, n](uint16_t&, TShiftState) {
      Current = n == 4 ? 1 : n + 1;
      if (Handler) Handler->InputDevice.SetFocusObject(editors_[static_cast<size_t>(Current)]);
      if (n == 4 && ok_->OnMouseUp) ok_->OnMouseUp();
    };
  }
  // Gives the new window a complete state: mode 1, no OK action, and a Back button that just hides
  // it.
  Prepare(1, nullptr, nullptr);
}

TRe_InputPwAndDarkPw::~TRe_InputPwAndDarkPw() {
  // The global is cleared only if it still names this window, so a replacement created meanwhile
  // stays registered.
  if (Re_InputPwAndDarkPw == this) Re_InputPwAndDarkPw = nullptr;
}

// Sets the window up for one use and replaces both button handlers, so it has to be called again
// when the window serves another purpose. A mode other than 2 counts as 1, and without OnBack the
// back button hides the window.
void TRe_InputPwAndDarkPw::Prepare(uint8_t AMode, TNotifyEvent OnOk, TNotifyEvent OnBack) {
  Mode = AMode == 2 ? 2 : 1;
  const std::string name = Mode == 1 ? "Form_InputPw_1" : "Form_InputPw_2";
  background_.Load(std::string(kSkinFolder) + name + ".jpg");
  if (background_.Loaded()) SetSize(background_.Width(), background_.Height());
  // A screen limit of INT32_MAX means no limit, and 600 stands in for it. A window 260 high then
  // gets its top at (600 - 260) / 2 + 11 = 181.
  const int32_t screenHeight = ScreenLimit().Y == INT32_MAX ? 600 : ScreenLimit().Y;
  SetPosition(Left, (screenHeight - Height) / 2 + 11);
  const std::string backPicture = Mode == 1 ? "Btn_Prev_1" : "Btn_Cancel_1";
  back_->PicIndex = CachePicIndex(backPicture);
  // Mode 1 has back left of OK; mode 2 swaps the places.
  const int32_t leftX = 60, rightX = 160;
  back_->Left = Mode == 1 ? leftX : rightX;
  ok_->Left = Mode == 1 ? rightX : leftX;
  ok_->OnMouseUp = std::move(OnOk);
  back_->OnMouseUp = OnBack ? std::move(OnBack) : TNotifyEvent([this] { Hide(); });
}

void TRe_InputPwAndDarkPw::ClearEditors() {
  for (int n = 1; n <= 4; ++n) {
    TSe_Editor* editor = editors_[static_cast<size_t>(n)];
    WipeEditor(*editor);
    // Nothing of a typed character stays behind either.
    editor->PendingChar.clear();
    editor->LeadPending = false;
  }
  Current = 1;
}

void TRe_InputPwAndDarkPw::Show() {
  ClearEditors();
  TSe_FixedForm::Show();
}

// The typed texts are gone after this, so Password and SecondPassword must be read before the
// window is hidden.
void TRe_InputPwAndDarkPw::Hide() {
  TSe_FixedForm::Hide();
  ClearEditors();
}

void TRe_InputPwAndDarkPw::Draw() {
  background_.Draw(GetScreenPos().X, GetScreenPos().Y);
  TSe_FixedForm::Draw();
}

std::string TRe_InputPwAndDarkPw::Password() const {
  return editors_[1]->Text;
}

std::string TRe_InputPwAndDarkPw::SecondPassword() const {
  return editors_[3]->Text;
}

// Editors 1 and 2 hold the password and its repeat, 3 and 4 the second password and its repeat.
// The first failing rule decides the result, and 0 means they all passed. Lengths are counted in
// bytes.
int TRe_InputPwAndDarkPw::Check(bool Notices) {
  const std::string& p1 = editors_[1]->Text;
  const std::string& p2 = editors_[2]->Text;
  const std::string& d1 = editors_[3]->Text;
  const std::string& d2 = editors_[4]->Text;
  struct TRule {
    bool Fails;
    int Code;
    std::string_view Text;
  };
  const size_t max = static_cast<size_t>(kMaxLength);
  // The order matters: two different short passwords give code 1, not 3, and four empty editors
  // give 3. Codes 3 and 4 each serve both too short and too long, so only the notice tells these
  // apart.
  const TRule rules[] = {
      {p1 != p2, 1, "兩組密碼不相同"_b5},
      {d1 != d2, 2, "兩組暗碼不相同"_b5},
      {p1.size() < kMinLength, 3, "密碼長度不足六個字"_b5},
      {d1.size() < kMinLength, 4, "暗碼長度不足六個字"_b5},
      {p1.size() > max, 3, "密碼長度超過十個字"_b5},
      {d1.size() > max, 4, "暗碼長度超過十個字"_b5},
      {p1 == d1, 5, "暗碼與密碼不得相同"_b5},
  };
  for (const TRule& rule : rules) {
    if (!rule.Fails) continue;
    if (Notices) ShowRoleMessage(std::string(rule.Text), kNoticeMs);
    return rule.Code;
  }
  return 0;
}

// The creation window.

TRE_CreateCharacter::TRE_CreateCharacter() {
  Name = "TRE_CreateCharacter";
  Draggable = false;
  PixelHit = false;
  SetPosition(0, 0);
  SetSize(800, 600);
  Visible = false;
  // The controls must exist first, since ResetAll writes to the name editor and the preview's
  // figures. ShowPageControls then finds page 0 and hides everything.
  BuildControls();
  ResetAll();
  ShowPageControls();
}

void TRE_CreateCharacter::BuildControls() {
  // Makes a button and files it under its page, so that ShowPageControls can switch it. Page 0
  // files it nowhere, and the caller handles its visibility itself. The picture holds three button
  // states one above the other, hence the division by 3.
  auto fixed = [this](const std::string& picture, int32_t x, int32_t y, int page) {
    const int32_t pic = CachePicIndex(picture);
    auto* b = MakePictureButton(*this, picture, x, y, CachePictureWidth(pic, 60),
                                CachePictureHeight(pic, 60) / 3);
    if (page != 0) pageControls_[static_cast<size_t>(page)].push_back(b);
    return b;
  };
  // The carousel: pictures made from the back row to the front one.
  std::array<int, kCreationRoles> order{};
  for (int r = 1; r <= kCreationRoles; ++r) order[static_cast<size_t>(r - 1)] = r;
  // Greater Y comes first, so role 3 at 484 is made before role 1 at 477. Equal Y is settled by X,
  // and as no two X values are the same the order is fully determined.
  std::sort(order.begin(), order.end(), [](int a, int b) {
    const TPoint& pa = kCarouselPoints[a];
    const TPoint& pb = kCarouselPoints[b];
    return pa.Y != pb.Y ? pa.Y > pb.Y : pa.X > pb.X;
  });
  int32_t right = 0;
  for (int r : order) {
    auto* b = fixed("Btn_RolePic_" + std::to_string(r), 0, 0, 1);
    b->Tag = r;
    b->OnMouseUpTag = [this](int32_t tag) {
      // The pictures stay visible on pages 2 and 3 for the chosen role, so the page is checked
      // here as well.
      if (Page == 1) ChooseRole(tag);
    };
    rolePics_[static_cast<size_t>(r)] = b;
    right = std::max(right, kCarouselPoints[r].X - b->Width / 2 + b->Width);
  }
  // The band's length is the rightmost picture edge less the margin. If role 4, centred at 1111,
  // is 100 wide and reaches furthest, the edge is 1161 and the band 1061 pixels long.
  bandWidth_ = right - kBandMargin;
  arrowLeft_ = fixed("Btn_ArrowL_1", 40, 420, 1);
  arrowLeft_->SetHint("上一位角色"_b5);
  arrowLeft_->OnMouseUp = [this] { CarouselClick(false); };
  arrowRight_ = fixed("Btn_ArrowR_1", 540, 420, 1);
  arrowRight_->SetHint("下一位角色"_b5);
  arrowRight_->OnMouseUp = [this] { CarouselClick(true); };
  name_ = Create<TSe_Editor>(*this);
  name_->Name = "CreateRoleName";
  name_->SetPosition(593, 400);
  name_->SetSize(100, 20);
  name_->SetMaxLength(kNameLimit);
  name_->InputColor = kEditorInk;
  name_->PixelHit = false;
  pageControls_[1].push_back(name_);
  elementIcon_ = Create<TRe_ElementIconPanel>(*this);
  elementIcon_->SetElement(Element, kElementIconX, kElementIconY, 25, 25, "", -1, false);
  preview_ = Create<TJK_RoleImage>(*this);
  preview_->SetPosition(660, 305);
  preview_->SetSize(100, 130);
  // Makes the preview draw its second figure too. That one is placed by ChangePage in screen
  // coordinates, not relative to the preview.
  preview_->PortraitFlag = 1;
  // Each page gets its own copy of these three buttons, as a control belongs to a single page
  // list.
  for (int page = 1; page <= 4; ++page) {
    auto* prev = fixed("Btn_Prev_1", 560, 520, page);
    prev->OnMouseUp = [this] { PrevClick(); };
    auto* left = fixed("Btn_TurnL_1", 620, 450, page);
    left->OnMouseUp = [this] { TurnClick(false); };
    auto* rightTurn = fixed("Btn_TurnR_1", 700, 450, page);
    rightTurn->OnMouseUp = [this] { TurnClick(true); };
  }
  // Next and OK share one place, and ShowPageControls shows at most one of them. They are in no
  // page list because the choice also depends on SkipPassword.
  next_ = fixed("Btn_Next_1", 680, 520, 0);
  next_->OnMouseUp = [this] { NextClick(); };
  ok_ = fixed("Btn_Ok_1", 680, 520, 0);
  ok_->OnMouseUp = [this] { OkClick(); };
  for (int row = 1; row <= 5; ++row) {
    // Rows 1 to 5 lie at y = 296 to 392. DrawPoints uses the same constants for the numbers and
    // hover areas, while PointsLeft takes the place of row 0.
    const int32_t y = kPointRowTop + kPointRowStep * row;
    auto* minus = fixed("Btn_Minus_1", kPointRowX - 22, y, 2);
    minus->OnMouseUp = [this, row] { PointClick(row, false); };
    auto* plus = fixed("Btn_Plus_1", kPointRowX + kPointRowWidth + 40, y, 2);
    plus->OnMouseUp = [this, row] { PointClick(row, true); };
  }
  for (int n = 1; n <= 4; ++n) {
    // Draw puts the selection frame three pixels left of and above the chosen icon, with the same
    // steps of 60 and 52. Moving the icons means changing the frame's numbers in Draw as well.
    auto* icon = fixed("Icon_Element_" + std::to_string(n) + "_2", 237 + 60 * n, 247, 3);
    icon->OnMouseUp = [this, n] { ChooseElement(n); };
    auto* part = fixed("Icon_Part_" + std::to_string(n), 118 + 52 * n, 265, 4);
    part->OnMouseUp = [this, n] { ChoosePart(n); };
  }
  for (int c = 0; c < 3; ++c) {
    // The rows are 30 apart, like the bars in DrawColours, which start 3 pixels lower.
    auto* down = fixed("Btn_ColorDown_1", 150, 330 + 30 * c, 4);
    down->OnMouseUp = [this, c] { ColourClick(c, false); };
    auto* up = fixed("Btn_ColorUp_1", 320, 330 + 30 * c, 4);
    up->OnMouseUp = [this, c] { ColourClick(c, true); };
  }
  auto* defaults = fixed("Btn_Default_1", 200, 450, 4);
  defaults->OnMouseUp = [this] { DefaultClick(); };
}

// Hides all page controls and then shows those of the current page, so it can be called from any
// state. On pages 0 and 5 nothing is shown again.
void TRE_CreateCharacter::ShowPageControls() {
  for (auto& controls : pageControls_) {
    for (TSe_GrBasic* control : controls) control->SetVisible(false);
  }
  next_->SetVisible(false);
  ok_->SetVisible(false);
  if (Page >= 1 && Page <= 4) {
    for (TSe_GrBasic* control : pageControls_[Page]) control->SetVisible(true);
    // Page 4 is the last step when the password is skipped, so OK replaces Next there. Otherwise
    // Next leads to the password window.
    const bool ok = Page == 4 && SkipPassword != 0;
    ok_->SetVisible(ok);
    next_->SetVisible(!ok);
  }
  preview_->SetVisible(Page >= 1 && Page <= 4);
  // The loop above has just shown all fourteen role pictures; this hides those that do not fit
  // between the arrows.
  if (Page == 1) PlaceCarousel();
  // Pages 2 and 3 keep the chosen role's picture where the band showed it, pressed, and the
  // chosen element's icon beside the name.
  for (int r = 1; r <= kCreationRoles; ++r) {
    TSe_FixedButton* b = rolePics_[static_cast<size_t>(r)];
    const bool chosen = (Page == 2 || Page == 3) && r == Role;
    b->StayDown = chosen;
    b->Enabled = Page == 1;
    if (chosen) {
      b->Left = CarouselLeft(r);
      b->Top = kCarouselPoints[r].Y + 15 - b->Height;
      b->SetVisible(true);
    }
  }
  elementIcon_->SetElement(Element, -1, -1, -1, -1, "", -1, false);
  elementIcon_->SetVisible(Page == 2 || Page == 3);
}

TRE_CreateCharacter::~TRE_CreateCharacter() {
  if (Re_CreateCharacter == this) Re_CreateCharacter = nullptr;
}

THuman& TRE_CreateCharacter::MainFigure() {
  return preview_->Main();
}

THuman& TRE_CreateCharacter::SecondFigure() {
  return preview_->Second();
}

int TRE_CreateCharacter::RoleModel() const {
  const TCreationRole& role = CreationRoles[static_cast<size_t>(Role - 1)];
  return RoleModelNumber(role.BodyKind, role.LookIndex);
}

void TRE_CreateCharacter::Notice(const std::string& Text) {
  ShowRoleMessage(Text, kNoticeMs);
}

void TRE_CreateCharacter::Send(uint8_t Major, uint8_t Sub) {
  if (FConnect) FConnect->SedMessage(Major, Sub, 0);
}

// Puts the chosen role's body, look and starting outfit on the figures. It runs on each role
// choice and page change, so the outfit taken off for page 4 returns on leaving it. Look pattern
// and element are not touched, and the main figure turns back to frame 11.
void TRE_CreateCharacter::Dress() {
  const TCreationRole& role = CreationRoles[static_cast<size_t>(Role - 1)];
  THuman& main = MainFigure();
  THuman& second = SecondFigure();
  main.BodyLook = 0;
  main.HeadLook = role.LookIndex;
  main.BodyType = role.BodyKind;
  second.BodyType = role.BodyKind;
  // Emptied first because a new outfit may fill fewer slots than the last one.
  for (TEquip& equip : main.Equip) equip.ItemId = 0;
  const int model = RoleModel();
  if (model >= 1 && model <= 15) {
    for (uint16_t item : StartingEquipment[static_cast<size_t>(model)]) {
      // An item missing from the table has no usable slot, so it is passed over and the rest of
      // the outfit is still put on.
      if (item == 0 || FItem == nullptr || FItem->IndexOfId(item) == 0) continue;
      const uint8_t slot = FItem->GetEquipSlot(item);
      if (slot < main.Equip.size()) main.Equip[slot].ItemId = item;
    }
  }
  second.Frame = 2;
  second.HeadLook = role.LookIndex;
  second.ObjectNo = -2;
  second.FrameIndex = 0;
  main.Frame = 11;
}

void TRE_CreateCharacter::ChooseRole(int NewRole) {
  // Role - 1 indexes CreationRoles in several places without a check; this test keeps Role within
  // 1..14.
  if (NewRole < 1 || NewRole > kCreationRoles) return;
  Role = static_cast<uint8_t>(NewRole);
  Dress();
}

// Restores the starting choices by setting the fields directly, with none of ChangePage's messages
// or window switches. SkipPassword is kept; Open sets it for each run.
void TRE_CreateCharacter::ResetAll() {
  Page = 0;
  name_->Clear();
  Element = 1;
  MainFigure().Element = 1;
  ChooseRole(1);
  CarouselIndex = 1;
  bandOffset_ = 0;
  turn_ = TTurn{};
  PointsLeft = kStartPoints;
  Points.fill(0);
  Part = 1;
  MainFigure().LookPattern.fill(kNeutralLook);
  SecondFigure().LookPattern.fill(kNeutralLook);
  Colour.fill(kNeutralLook);
  Waiting = 0;
}

void TRE_CreateCharacter::Open(uint8_t SkipPasswordFlag) {
  // Set before the page change, because ShowPageControls reads it to choose between Next and OK.
  SkipPassword = SkipPasswordFlag;
  ChangePage(1);
  Show();
}

void TRE_CreateCharacter::Show() {
  Waiting = 0;
  eyesShut_ = false;
  blinkChanged_ = platform::GetClock().GetTickCount();
  // The eyes stay open for six seconds plus a random part, so the blinking does not look
  // mechanical.
  blinkWait_ = kBlinkWaitMs + platform::GetClock().Random(kBlinkRandomMs);
  TSe_FixedForm::Show();
  ShowPageControls();
}

void TRE_CreateCharacter::Hide() {
  TSe_FixedForm::Hide();
  background_.Free();
  // Everything the player chose is lost here, so a request must be sent before hiding. The page
  // becomes 0, which makes the next call hide all controls.
  ResetAll();
  ShowPageControls();
}

void TRE_CreateCharacter::ChangePage(uint8_t NewPage) {
  // Comes before the switch because page 4 takes the equipment off again afterwards.
  Dress();
  Page = NewPage;
  THuman& second = SecondFigure();
  // The figures stand further left on the colour page, and the preview control moves along with
  // the portrait.
  second.ScreenX = Page == 4 ? 460 : 588;
  second.ScreenY = Page == 4 ? 328 : 327;
  preview_->SetPosition(Page == 4 ? 531 : 660, 305);
  ShowPageControls();
  switch (Page) {
    case 0:
      background_.Free();
      // Leaving creation: the message goes out, this window resets itself, and only then does the
      // selection window appear.
      Send(kRoleMajor, 3);
      Hide();
      if (Se_SelectCharacter) Se_SelectCharacter->Show();
      if (FCtrl) FCtrl->LoggedIn = 0;
      return;
    case 1:
    case 2:
    case 3:
    case 4:
      background_.Load(std::string(kSkinFolder) + "Form_CreateRole_" + std::to_string(Page) +
                       ".jpg");
      // The element page starts with element 1 chosen.
      if (Page == 3) {
        Element = 1;
        MainFigure().Element = Element;
      }
      // The body's own colours show without the outfit.
      if (Page == 4) {
        for (TEquip& equip : MainFigure().Equip) equip.ItemId = 0;
      }
      return;
    case 5:
      // Page 5 exists only with a password window and when a password is wanted. This window stays
      // on page 5 behind it without controls or background, and the two handlers bring the player
      // on or back.
      if (SkipPassword != 0 || Re_InputPwAndDarkPw == nullptr) return;
      background_.Free();
      Re_InputPwAndDarkPw->Prepare(
          1, [this] { ConfirmPasswords(); }, [this] { BackFromPasswords(); });
      Re_InputPwAndDarkPw->Show();
      return;
    default:
      return;
  }
}

// A two-state timer run once per draw. With a wait of 7200 ms the eyes shut on the first draw at
// or after 7200 ms and open on the first one at least 50 ms later, when a new wait is drawn.
void TRE_CreateCharacter::BlinkStep() {
  const uint32_t now = platform::GetClock().GetTickCount();
  const uint32_t since = platform::TickElapsed(now, blinkChanged_);
  if (!eyesShut_ && since >= blinkWait_) {
    eyesShut_ = true;
    blinkChanged_ = now;
  } else if (eyesShut_ && since >= kBlinkShutMs) {
    eyesShut_ = false;
    blinkChanged_ = now;
    blinkWait_ = kBlinkWaitMs + platform::GetClock().Random(kBlinkRandomMs);
  }
  SecondFigure().FrameIndex = eyesShut_ ? 1 : 0;
}

void TRE_CreateCharacter::DrawPoints() {
  const int model = RoleModel();
  DrawNumberStrip(CachePicIndex("Num_Yellow3_1"), kPointRowX + 30, kPointRowTop, PointsLeft);
  const int32_t white = CachePicIndex("Num_White3_2");
  Twb_MemSur* back = DrawableBackSurface();
  for (int row = 1; row <= 5; ++row) {
    const int32_t y = kPointRowTop + kPointRowStep * row;
    DrawNumberStrip(white, kPointRowX + 30, y, Points[static_cast<size_t>(row)]);
    const uint16_t bonus =
        model >= 1 && model <= 15
            ? AttributeBonuses[static_cast<size_t>(model)][static_cast<size_t>(row - 1)]
            : 0;
    if (bonus != 0 && back != nullptr) {
      DrawText(*back, kPointRowX + kPointRowWidth + 4, y, "+ " + std::to_string(bonus),
               TTextStyle{});
    }
  }
  if (Handler == nullptr) return;
  const TSe_HInputDevice& input = Handler->InputDevice;
  // A second pass after all rows are drawn, so the explanation box is not covered by the numbers
  // of later rows. Row 1 reacts for x from 327 to 398 and y from 296 to 312.
  for (int row = 1; row <= 5; ++row) {
    const TRect r =
        Bounds(kPointRowX, kPointRowTop + kPointRowStep * row, kPointRowWidth, kPointRowHeight);
    if (input.MouseX >= r.Left && input.MouseX < r.Right && input.MouseY >= r.Top &&
        input.MouseY < r.Bottom) {
      DrawTextBox(r.Right + 2, r.Top, kPointTexts[row], 20, 20, 0xFF0000, 0xF98B3D, 0xFFFFFF);
    }
  }
}

void TRE_CreateCharacter::DrawColours() {
  constexpr const char* kBars[3] = {"Color_R", "Color_G", "Color_B"};
  for (int c = 0; c < 3; ++c) {
    const int32_t pic = CachePicIndex(kBars[c]);
    if (pic < 0) continue;
    // Twelve pixels of the bar per step: 4 shows 48 pixels, 9 shows 108 and 0 shows none.
    DrawPicPiece(pic, Bounds(0, 0, 12 * Colour[static_cast<size_t>(c)], CachePictureHeight(pic, 0)),
                 180, 333 + 30 * c);
  }
}

void TRE_CreateCharacter::Draw() {
  // The carousel has to move before the controls are drawn at the end, or the pictures would lag
  // one frame behind.
  if (Page == 1) CarouselStep();
  BlinkStep();
  const int32_t y = ExpansionLevel > 0 ? 135 : 77;
  background_.Draw(Page == 4 ? 126 : 30, y);
  const int32_t logo = CachePicIndex("Icon_LoginLogo_1");
  DrawCachePicture(logo, 800 - CachePictureWidth(logo, 0), 0);
  if (ExpansionLevel > 0) DrawCachePicture(CachePicIndex("Icon_CreateRole_1"), 282, 80);
  const std::string& name = name_->Text;
  Twb_MemSur* back = DrawableBackSurface();
  switch (Page) {
    case 1:
      DrawCachePicture(CachePicIndex(CreationRoles[static_cast<size_t>(Role - 1)].InfoPicture), 330,
                       150);
      break;
    case 2:
    case 3:
      // The name is centred on x = 643 at eight pixels a byte, so a six-byte name starts at 619.
      if (back)
        DrawText(*back, 643 - 4 * static_cast<int32_t>(name.size()), 405, name, TTextStyle{});
      if (Page == 2) DrawPoints();
      if (Page == 3) {
        DrawCachePicture(CachePicIndex("Panel28"), 234 + 60 * Element, 244);
        DrawCachePicture(CachePicIndex("ElementInfo_" + std::to_string(Element)), 250, 300);
      }
      break;
    case 4:
      if (back) DrawText(*back, 550, 405, name, TTextStyle{});
      DrawCachePicture(CachePicIndex("Panel25"), 115 + 52 * Part, 262);
      DrawColours();
      break;
    default:
      break;
  }
  // The base class draws last, so the buttons and figures lie over the background and page
  // pictures.
  TSe_FixedForm::Draw();
}

void TRE_CreateCharacter::NextClick() {
  if (Waiting != 0) return;
  switch (Page) {
    case 1: {
      const std::string& name = name_->Text;
      if (name.empty()) return Notice("請輸入名字"_b5);
      if (name.size() > static_cast<size_t>(kNameLimit)) return Notice("名字長度過長"_b5);
      if (FCtrl && !FCtrl->CheckNameWords(name)) return Notice("請勿使用不合法的字眼"_b5);
      // The page does not change here. Waiting blocks the navigation until RevNameCheck receives
      // the answer and opens page 2.
      Send(kCreateMajor, 2);
      Waiting = 1;
      return;
    }
    case 2:
      // All points must be spent before page 3, so none is left over in the request.
      if (PointsLeft > 0) return Notice("點數尚未分配完畢"_b5);
      return ChangePage(3);
    case 3:
      return ChangePage(4);
    case 4:
      if (SkipPassword == 0) ChangePage(5);
      return;
    default:
      return;
  }
}

void TRE_CreateCharacter::PrevClick() {
  if (Waiting != 0 || Page == 0) return;
  // Going back from the colour page drops the chosen colours for both figures, whereas coming back
  // from the password window keeps them.
  if (Page == 3) ChooseRole(Role);
  if (Page == 4) DefaultClick();
  ChangePage(static_cast<uint8_t>(Page - 1));
}

void TRE_CreateCharacter::RevNameCheck(uint8_t Result) {
  switch (Result) {
    case 0:
      Waiting = 0;
      // The answer moves on only from page 1, so one that arrives after the window was left does
      // not open a page.
      if (Page == 1) ChangePage(2);
      return;
    case 1:
      Waiting = 0;
      return Notice("名字重複使用，請重新取名！"_b5);
    case 2:
      Waiting = 0;
      return Notice("名字不合法，請重新取名！"_b5);
    default:
      return;
  }
}

void TRE_CreateCharacter::ComputeLookCodes() {
  LookCode1 = LookCode1Of(MainFigure().LookPattern);
  LookCode2 = LookCode2Of(MainFigure().LookPattern);
}

// Collects the choices as they stand now. The look codes are those of the last ComputeLookCodes
// call, and the passwords come straight from the editors, so it has to run before either window is
// hidden. Points rows 1 to 5 become entries 0 to 4.
TCreateRoleRequest TRE_CreateCharacter::Request() const {
  TCreateRoleRequest r;
  const TCreationRole& role = CreationRoles[static_cast<size_t>(Role - 1)];
  r.BodyType = role.BodyKind;
  r.LookIndex = role.LookIndex;
  r.BodyPicture = 0;
  r.LookCode1 = LookCode1;
  r.LookCode2 = LookCode2;
  r.Element = Element;
  for (size_t row = 1; row <= 5; ++row) r.Points[row - 1] = Points[row];
  r.SkipPassword = SkipPassword != 0;
  if (!r.SkipPassword && Re_InputPwAndDarkPw) {
    r.Password = Re_InputPwAndDarkPw->Password();
    r.SecondPassword = Re_InputPwAndDarkPw->SecondPassword();
  }
  return r;
}

void TRE_CreateCharacter::OkClick() {
  if (Waiting != 0 || Page != 4 || SkipPassword == 0) return;
  // The codes are taken from the pattern before sending, because Hide sets the pattern back to
  // neutral.
  ComputeLookCodes();
  Send(kCreateMajor, 1);
  ResetLoginPassword();
  Hide();
  StopSoundEffect(0);  // slot 0: every effect
}

void TRE_CreateCharacter::ConfirmPasswords() {
  // A failed check has shown its notice already, and the password window stays open with the texts
  // for correction.
  if (Re_InputPwAndDarkPw == nullptr || Re_InputPwAndDarkPw->Check(true) != 0) return;
  ComputeLookCodes();
  Send(kCreateMajor, 1);
  ResetLoginPassword();
  // Hiding the password window empties its editors once the request is queued.
  Re_InputPwAndDarkPw->Hide();
  Hide();
  StopSoundEffect(0);  // slot 0: every effect
}

void TRE_CreateCharacter::BackFromPasswords() {
  // Hiding empties the editors, so the passwords must be typed again. Page 4 then reloads its
  // background, and the chosen colours are still there.
  if (Re_InputPwAndDarkPw) Re_InputPwAndDarkPw->Hide();
  ChangePage(4);
}

void TRE_CreateCharacter::DefaultClick() {
  // Resets the whole pattern and not just the selected part. Colour is reset along with it so that
  // the bars agree with the figures.
  MainFigure().LookPattern.fill(kNeutralLook);
  SecondFigure().LookPattern.fill(kNeutralLook);
  Colour.fill(kNeutralLook);
}

void TRE_CreateCharacter::TurnClick(bool Right) {
  if (Waiting != 0 || Page < 1 || Page > 4) return;
  uint8_t& frame = MainFigure().Frame;
  if (Right) {
    // The frames 8 to 15 form a ring of eight facings: right from 15 gives 8, left from 8 gives
    // 15.
    frame = frame >= 15 ? 8 : static_cast<uint8_t>(frame + 1);
  } else {
    frame = frame <= 8 ? 15 : static_cast<uint8_t>(frame - 1);
  }
}

void TRE_CreateCharacter::PointClick(int Row, bool Plus) {
  if (Waiting != 0 || Row < 1 || Row > 5) return;
  uint8_t& value = Points[static_cast<size_t>(Row)];
  // A point only moves between the pool and a row, so PointsLeft plus the five rows always equals
  // kStartPoints. Neither side can fall below zero.
  if (Plus && PointsLeft > 0) {
    --PointsLeft;
    ++value;
  } else if (!Plus && value > 0) {
    --value;
    ++PointsLeft;
  }
}

void TRE_CreateCharacter::ChooseElement(int NewElement) {
  if (Waiting != 0 || NewElement < 1 || NewElement > 4) return;
  Element = static_cast<uint8_t>(NewElement);
  MainFigure().Element = Element;
  elementIcon_->SetElement(Element, -1, -1, -1, -1, "", -1, false);
}

void TRE_CreateCharacter::ChoosePart(int NewPart) {
  if (Waiting != 0 || NewPart < 1 || NewPart > 4) return;
  Part = static_cast<uint8_t>(NewPart);
  const size_t at = static_cast<size_t>(3 * kPartTriples[Part]);
  // Loads the part's own colours. ColourClick writes back all three channels, so without this the
  // first click would give the new part the former part's colours.
  for (size_t c = 0; c < 3; ++c) Colour[c] = MainFigure().LookPattern[at + c];
}

void TRE_CreateCharacter::ColourClick(int Channel, bool Up) {
  if (Waiting != 0 || Channel < 0 || Channel > 2) return;
  uint8_t& value = Colour[static_cast<size_t>(Channel)];
  // Values stay within 0..9, since each one becomes a single digit of a look code.
  if (Up && value < 9) ++value;
  if (!Up && value > 0) --value;
  // All three channels are written to both figures, which keeps the walking figure and the
  // portrait alike. For part 2, raising channel 1 from 4 sets digit 7 to 5, so an otherwise
  // neutral first code becomes 444444454.
  const size_t at = static_cast<size_t>(3 * kPartTriples[Part]);
  for (size_t c = 0; c < 3; ++c) {
    MainFigure().LookPattern[at + c] = Colour[c];
    SecondFigure().LookPattern[at + c] = Colour[c];
  }
}

// Translates a place on the band, counted from the left, into a role number. Index 1 is role 11 at
// x = 129, index 2 role 1 at 178 and index 14 role 4 at 1111; an index outside 1..14 gives 0.
int TRE_CreateCharacter::CarouselRole(int Index) {
  std::array<int, kCreationRoles> byX{};
  for (int r = 1; r <= kCreationRoles; ++r) byX[static_cast<size_t>(r - 1)] = r;
  std::sort(byX.begin(), byX.end(),
            [](int a, int b) { return kCarouselPoints[a].X < kCarouselPoints[b].X; });
  return Index >= 1 && Index <= kCreationRoles ? byX[static_cast<size_t>(Index - 1)] : 0;
}

int32_t TRE_CreateCharacter::CarouselLeft(int ARole) const {
  const TSe_FixedButton* b = rolePics_[static_cast<size_t>(ARole)];
  const int32_t home = kCarouselPoints[ARole].X - b->Width / 2;
  // Without a usable band length there is no wrapping, and the remainder below would divide by
  // zero.
  if (bandWidth_ <= 0) return home + bandOffset_;
  // The band wraps: a picture leaving one end comes back at the other. It starts at the
  // leftmost picture or the leftmost turn target, whichever lies further left.
  const int32_t first =
      std::min(kCarouselPoints[11].X - rolePics_[11]->Width / 2,
               *std::min_element(kCarouselTargets + 1, std::end(kCarouselTargets)));
  // The result lies from first up to, but not including, first + bandWidth_. In C++ the remainder
  // keeps the sign, so a negative one needs the length added: with first 48 and a band of 1000,
  // -30 becomes 970 and the picture stands at 1018.
  int32_t x = (home - first + bandOffset_) % bandWidth_;
  if (x < 0) x += bandWidth_;
  return first + x;
}

void TRE_CreateCharacter::PlaceCarousel() {
  const int32_t leftLimit = arrowLeft_->GetRight() - kArrowSlack;
  const int32_t rightLimit = arrowRight_->Left + kArrowSlack;
  for (int r = 1; r <= kCreationRoles; ++r) {
    TSe_FixedButton* b = rolePics_[static_cast<size_t>(r)];
    b->Left = CarouselLeft(r);
    b->Top = kCarouselPoints[r].Y + 15 - b->Height;
    // Only pictures lying wholly between the arrows are shown, with ten pixels of overlap allowed
    // on each side. This also hides the jump when a picture wraps from one end to the other.
    b->SetVisible(Page == 1 && b->Left >= leftLimit && b->Left + b->Width <= rightLimit);
  }
}

void TRE_CreateCharacter::CarouselStep() {
  if (turn_.Direction != 0) {
    const uint32_t since = platform::TickElapsed(platform::GetClock().GetTickCount(), turn_.Start);
    // Start stays fixed during the turn, so the step grows from draw to draw: at 16 ms a draw the
    // first four steps are 1, 1, 1 and 2 pixels. Taking no more than Remaining makes the turn end
    // exactly on its target.
    const int32_t step = std::min<int32_t>(
        turn_.Remaining, static_cast<int32_t>(std::ceil(kTurnSpeed * static_cast<double>(since))));
    bandOffset_ += turn_.Direction * step;
    turn_.Remaining -= step;
    if (turn_.Remaining <= 0) turn_ = TTurn{};
  }
  PlaceCarousel();
}

// Picks the next or previous picture and works out how far the band must move to bring it to its
// target. It does not change the role; that takes a click on a picture. A click during a turn
// measures from the present offset and replaces the old turn.
void TRE_CreateCharacter::CarouselClick(bool Right) {
  if (Waiting != 0 || Page != 1) return;
  if (Right) {
    CarouselIndex = CarouselIndex >= kCreationRoles ? 1 : CarouselIndex + 1;
  } else {
    CarouselIndex = CarouselIndex <= 1 ? kCreationRoles : CarouselIndex - 1;
  }
  const int32_t x = CarouselLeft(CarouselRole(CarouselIndex));
  const int32_t target = kCarouselTargets[CarouselIndex];
  int32_t distance = 0;
  // Left moves the band to the right, and Right moves it to the left. If the picture is already
  // past its target in that direction, it goes round the end: with a band of 1000, a picture at
  // 900 and target 79, Left moves it 1000 - 900 + 79 = 179 pixels.
  if (!Right) {
    distance = x > target ? std::abs(bandWidth_ - x + target) : target - x;
  } else {
    distance = x < target ? -std::abs(bandWidth_ - target + x) : -std::abs(target - x);
  }
  turn_.Direction = distance < 0 ? -1 : 1;
  turn_.Remaining = std::abs(distance);
  turn_.Start = platform::GetClock().GetTickCount();
  if (turn_.Remaining == 0) turn_ = TTurn{};
}
