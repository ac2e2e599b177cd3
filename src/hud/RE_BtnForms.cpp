/*
 * Builds two bars of tagged picture buttons and turns clicks on them into window toggles,
 * targeting cursors or refusal notices. Both constructors fill a `Buttons` array indexed by tag,
 * and the tag handed over by `OnMouseUpTag` selects the case in `ButtonClick`, after the general
 * refusals. Other windows are reached through global pointers, which are tested before use, or
 * through hooks run by `Call` and `Ask`. On the function bar `OrgInviteShown` ties layout and
 * background together and `TeamButtonState` decides what button 5 does; on the main bar the
 * `Animating` flag of button 1 also records that it stands shifted.
 */
#include "hud/RE_BtnForms.h"

#include <string>

#include "characters/DZ_Player.h"
#include "fight/RE_SkillForm.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/AllFormManager.h"
#include "hud/ChatText.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/RE_CompoundForm.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/MiniGameNeighbours.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

TRE_MainBtnForm* RE_MainBtnForm = nullptr;
TRE_FuncBtnForm* RE_FuncBtnForm = nullptr;

namespace {

constexpr int32_t kBtnFormsNoticeMs = 1200;
// A bit mask for the scene flags; a scene carrying this bit refuses the team button in both of its
// states.
constexpr uint8_t kNoTeamFlag = 16;
constexpr uint8_t kMallMajor = 34;

// The text is built on the first call and shared afterwards by the compound, friend and business
// refusals.
const std::string& CrossServerRefusal() {
  static const std::string text = "zu伺服器無法使用該功能"_b5;
  return text;
}

// Kinds 105 to 110 count, both ends included. Without a player the answer is false, so a missing
// player is not refused on this ground.
bool IsStaffAccount() {
  if (g_Player == nullptr) return false;
  const uint8_t kind = AccountKindOfId(g_Player->Id);
  return kind >= 105 && kind <= 110;
}

// Gives 0 when there is no player, so callers can compare scenes without a null check.
uint16_t PlayerScene() {
  return g_Player != nullptr ? g_Player->SceneId : 0;
}
// Role 2 is a member who is not the leader; the PK notice tells such players that only the leader
// may do this.
bool BtnFormsTeamMember() {
  return g_Player != nullptr && g_Player->TeamRole == 2;
}

// The caller must attach `OnMouseUpTag` to the returned button, or its clicks never reach
// `ButtonClick`.
TSe_FixedButton* AddButton(TSe_GrBasic& owner, const std::string& picture, int32_t tag,
                           int32_t left, int32_t top, int32_t width, int32_t height,
                           const std::string& hint) {
  auto* button = MakePictureButton(owner, picture, left, top, width, height, nullptr, hint);
  button->Tag = tag;
  return button;
}

// The constructors ask once and keep the answer. A bar built before the picture cache exists
// therefore holds -1, and its `Draw` leaves the background out.
int32_t PictureIndex(std::string_view name) {
  return CachePicDB != nullptr ? CachePicDB->GetPicIndex(name) : -1;
}

// Row 0 of the table is blank so that a tag is its own index.
struct TMainButton {
  int32_t Left, Top, Width, Height;
  std::string Hint;
};

// Tags 1..6.
const std::array<TMainButton, TRE_MainBtnForm::kButtons + 1>& MainButtons() {
  static const std::array<TMainButton, TRE_MainBtnForm::kButtons + 1> kButtons = {{
      {0, 0, 0, 0, ""},
      {531, 547, 41, 51, "狀態物品"_b5},
      {571, 547, 46, 51, "特技"_b5},
      {620, 546, 42, 52, "合成"_b5},
      {663, 549, 46, 49, "隊伍組織"_b5},
      {706, 544, 46, 54, "交友情感"_b5},
      {751, 549, 47, 51, "系統選項"_b5},
  }};
  return kButtons;
}

// There is no left edge here, unlike in the main bar's rows, because `PlaceButtons` computes it
// from the tags that are shown.
struct TFuncButton {
  const char* Picture;
  int32_t Width, Height, Top;
};

// Tags 1..10.
constexpr std::array<TFuncButton, TRE_FuncBtnForm::kButtons + 1> kFuncButtons = {{
    {"", 0, 0, 0},
    {"Btn_PlayerBattle", 36, 36, 1},
    {"Btn_1", 37, 33, 1},
    {"Btn_2", 37, 34, 0},
    {"Btn_3", 37, 33, 1},
    {"Btn_4", 37, 33, 1},
    {"Btn_5", 37, 33, 1},
    {"Btn_6", 38, 33, 1},
    {"Btn_7", 37, 34, 1},
    {"Btn_8", 36, 33, 1},
    {"Btn_9", 36, 33, 1},
}};

// Button 7's text is only a starting value: `Draw` replaces it with one that includes the player's
// money.
std::string FuncHint(int tag) {
  switch (tag) {
    case 1:
    case 2:
      return "PK";
    case 3:
      return "參戰"_b5;
    case 4:
      return "觀戰"_b5;
    case 5:
      return "加入隊伍"_b5;
    case 6:
      return "結交好友"_b5;
    case 7:
      return "商業"_b5;
    case 8:
      return "邀入組織"_b5;
    case 9:
      return "活動表"_b5;
    case 10:
      return "線上抽獎"_b5;
    default:
      return {};
  }
}

}  // namespace

TRE_MainBtnForm::TRE_MainBtnForm() {
  // Slot 0 belongs to no tag; a plain button fills it so that no entry stays null.
  Buttons[0] = TSe_GrBasic::Create<TSe_FixedButton>(*this);
  for (int tag = 1; tag <= kButtons; ++tag) {
    const TMainButton& b = MainButtons()[static_cast<size_t>(tag)];
    // Tags 1 to 6 give the picture names Btn_11 to Btn_16.
    Buttons[static_cast<size_t>(tag)] = AddButton(*this, "Btn_1" + std::to_string(tag), tag, b.Left,
                                                  b.Top, b.Width, b.Height, b.Hint);
    Buttons[static_cast<size_t>(tag)]->OnMouseUpTag = [this](int32_t t) { ButtonClick(t); };
  }
  FurnitureButton = MakePictureButton(*this, "Btn_BringUpFur_1", 763, 507, 28, 28);
  FurnitureButton->SetPosition(763, 507);
  FurnitureButton->SetSize(28, 28);
  FurnitureButton->SetHint("提領傢俱"_b5);
  FurnitureButton->OnMouseUp = [this] { FurnitureClick(); };
  BackgroundPic = PictureIndex("Btn_BackGround_2");
}

void TRE_MainBtnForm::Draw() {
  // The background goes first, so that what the base form draws lands on top of it.
  if (CachePicDB != nullptr && BackgroundPic >= 0)
    CachePicDB->DrawPic(BackgroundPic, 531, 563, true);
  TSe_FixedForm::Draw();
}

void TRE_MainBtnForm::ButtonClick(int32_t tag) {
  // For staff accounts only tags 1 and 6 of this bar get past this check.
  if (tag >= 2 && tag <= 5 && IsStaffAccount()) {
    ShowSystemNotice("禁止使用該功能"_b5, kBtnFormsNoticeMs);
    return;
  }
  switch (tag) {
    case 1:
      if (Se_EquipForm2 == nullptr) break;
      Se_EquipForm2->ToggleVisible();
      // The attention animation calls the player to this window: once it is up, it stops.
      if (Se_EquipForm2->Visible) SetButtonRaised(1);
      break;
    case 2:
      if (Re_SkillForm != nullptr) Re_SkillForm->ToggleVisible();
      break;
    case 3:
      if (CrossServerMode()) {
        ShowSystemNotice(CrossServerRefusal(), 3000);
      } else if (RE_CompoundForm != nullptr) {
        RE_CompoundForm->ToggleVisible();
      }
      break;
    case 4:
      if (Form1 != nullptr) Call(Form1->InputHooks.ToggleTeam);
      break;
    case 6:
      if (Se_SystemForm != nullptr) Se_SystemForm->ToggleVisible();
      break;
    default:
      break;
  }
}

// The order of the tests matters: an open window can be closed anywhere, but opening it needs a
// home scene and an indoor floor. The notice appears only on a special home floor; elsewhere the
// click does nothing.
void TRE_MainBtnForm::FurnitureClick() {
  TSe_GrBasic* retained = RegisteredWindow("TRe_RetainFurForm");
  if (retained != nullptr && retained->Visible) {
    retained->Hide();
  } else if (g_Player != nullptr && IsHomeScene(PlayerScene()) &&
             IsHomeIndoorFloor(g_Player->HomeFloor)) {
    if (retained != nullptr) retained->Show();
  } else if (Ask(HudNeighbours.OnHomeSpecialFloor, false)) {
    ShowSystemNotice("無法在此處提領傢俱"_b5, kBtnFormsNoticeMs);
  }
}

void TRE_MainBtnForm::SetButtonRaised(uint8_t flag) {
  TSe_FixedButton& button = *Buttons[1];
  if (flag == 0) {
    // A second flag 0 first takes the old shift back, so the offset never adds up. From (531, 547)
    // the button goes to (533, 555); on a repeat it returns to (531, 547) and ends at (533, 555)
    // again.
    if (button.Animating) {
      button.StopAnimation();
      button.SetPosition(button.Left - 2, button.Top - 8);
    }
    button.SetPosition(button.Left + 2, button.Top + 8);
    button.SetAnimation("Btn_11_1", 0, 0, 39, 43, 100, 1, 0);
    button.StartAnimation();
  } else if (flag == 1) {
    // Without a running animation the button is not shifted, and moving it back would push it 2
    // left and 8 up of its place.
    if (!button.Animating) return;
    button.StopAnimation();
    button.SetPosition(button.Left - 2, button.Top - 8);
  }
}

TRE_FuncBtnForm::TRE_FuncBtnForm() {
  Buttons[0] = TSe_GrBasic::Create<TSe_FixedButton>(*this);
  for (int tag = 1; tag <= kButtons; ++tag) {
    const TFuncButton& b = kFuncButtons[static_cast<size_t>(tag)];
    TSe_FixedButton* button =
        AddButton(*this, b.Picture, tag, 0, b.Top, b.Width, b.Height, FuncHint(tag));
    button->OnMouseUpTag = [this](int32_t t) { ButtonClick(t); };
    Buttons[static_cast<size_t>(tag)] = button;
  }
  Buttons[1]->SetHint("世界PK"_b5);
  // This only prepares the two animations; the one of button 10 is started and stopped in `Draw`.
  for (int tag : {9, 10}) {
    const TFuncButton& b = kFuncButtons[static_cast<size_t>(tag)];
    Buttons[static_cast<size_t>(tag)]->SetAnimation(b.Picture, 0, 0, 36, 33, 288, 2, 3);
  }
  MallButton = AddButton(*this, "Btn_711", kMallTag, 763, 1, 37, 34, "購物商城"_b5);
  MallButton->OnMouseUpTag = [this](int32_t t) { ButtonClick(t); };
  // Matches the initial `OrgInviteShown` of 0. Nine buttons of 37 from 430 end at 763, where the
  // mall button starts.
  Buttons[8]->Hide();
  PlaceButtons(9, 430);
  BackgroundPic = PictureIndex("Btn_BackGround_1");
}

void TRE_FuncBtnForm::PlaceButtons(int count, int32_t left) {
  int32_t x = left;
  for (int tag = 1; tag <= kButtons; ++tag) {
    // Button 8 takes no slot when it is left out, so 9 and 10 move up beside 7. The skipped button
    // keeps its old position and must be hidden by the caller.
    if (tag == 8 && count < kButtons) continue;
    TSe_FixedButton& button = *Buttons[static_cast<size_t>(tag)];
    button.SetPosition(x, kFuncButtons[static_cast<size_t>(tag)].Top);
    x += ButtonStep;
  }
}

void TRE_FuncBtnForm::Draw() {
  if (CachePicDB != nullptr && BackgroundPic >= 0)
    CachePicDB->DrawPic(BackgroundPic, OrgInviteShown == 1 ? 395 : 432, 0, true);
  // Set again on each draw so that the hint follows the player's money.
  Buttons[7]->SetHint("商業 金錢 "_b5 + std::to_string(g_Player != nullptr ? g_Player->Money : 0));
  TSe_FixedButton& lottery = *Buttons[10];
  // The open lottery window silences the button. Otherwise the animation starts while the count is
  // below 3, and the `Animating` test keeps it from being restarted on each draw.
  if (Ask(HudNeighbours.LotteryWindowShown, false))
    lottery.StopAnimation();
  else if (!lottery.Animating && Ask(HudNeighbours.LotteryCount, 0) < 3)
    lottery.StartAnimation();
  TSe_FixedForm::Draw();
}

// The mode goes to the main form and the kind to the cursor. Joining a team {2, 2}, inviting into
// it {16, 2} and inviting to the organisation {18, 2} share a kind and differ only in mode.
void TRE_FuncBtnForm::Target(TTargeting targeting) {
  if (Form1 != nullptr) Form1->SetupMouse(targeting.Mode);
  if (MouseInfo != nullptr) MouseInfo->SetCursorState(targeting.Kind);
}

void TRE_FuncBtnForm::ButtonClick(int32_t tag) {
  const uint16_t scene = PlayerScene();
  // These two scenes refuse the whole bar, the mall button included, so this test stands before
  // the ones that depend on the tag.
  if (scene == 10085 || scene == 12766) {
    ShowSystemNotice("本場景無法使用此功能"_b5, 2000);
    return;
  }
  if ((tag == 5 || tag == 6) && scene == kClosedScene) {
    ShowSystemNotice(notice::kNotHere, kBtnFormsNoticeMs);
    return;
  }
  // Tag 4, watching a fight, stays open to staff accounts and to players with a function lock.
  if (tag != 4 && (IsStaffAccount() || (g_Player != nullptr && g_Player->FunctionLock != 0))) {
    ShowSystemNotice("禁止使用該功能"_b5, kBtnFormsNoticeMs);
    return;
  }
  switch (tag) {
    case 1:
      Call(HudNeighbours.TogglePkForm);
      break;
    case 2:
      if (BtnFormsTeamMember())
        ShowSystemNotice("隊員不可以pk,只有隊長才可以PK"_b5, 2000);
      else
        Target({1, 1});
      break;
    case 3:
      if (BtnFormsTeamMember())
        ShowSystemNotice("隊員不可以參戰"_b5, 1000);
      else
        Target({4, 4});
      break;
    case 4:
      if (BtnFormsTeamMember())
        ShowSystemNotice("隊員不可以觀戰"_b5, 1000);
      else
        Target({3, 3});
      break;
    case 5:
      if (FSceneData != nullptr && (FSceneData->GetSceneFlags(scene) & kNoTeamFlag) != 0) {
        ShowSystemNotice("此場景無法組隊"_b5, kBtnFormsNoticeMs);
      } else if (TeamButtonState == 1) {
        if (BtnFormsTeamMember())
          ShowSystemNotice("請先離隊,才能加入其他人的隊伍"_b5, 1000);
        else
          Target({2, 2});
      } else if (TeamButtonState == 2) {
        if (scene == 10085)
          ShowSystemNotice("此場景不可使用"_b5, 2000);
        else
          Target({16, 2});
      }
      break;
    // From 50 friends on the click has no effect; the count falls back to 0.
    case 6:
      if (CrossServerMode())
        ShowSystemNotice(CrossServerRefusal(), 3000);
      else if (scene == kBattleRoyaleScene)
        ShowSystemNotice("本場景無法使用此功能"_b5, 1000);
      else if (Ask(HudNeighbours.FriendCount, 0) < 50)
        Target({5, 5});
      break;
    case 7:
      if (CrossServerMode())
        ShowSystemNotice(CrossServerRefusal(), 3000);
      else if (scene == kBattleRoyaleScene)
        ShowSystemNotice("本場景無法使用此功能"_b5, 1000);
      else if (Form1 != nullptr)
        Call(Form1->InputHooks.ToggleMoneyMenu);
      break;
    case 8:
      if (scene == kBattleRoyaleScene)
        ShowSystemNotice("本場景無法使用此功能"_b5, 1000);
      else
        Target({18, 2});
      break;
    case 9:
      Call(HudNeighbours.ToggleActivityList);
      break;
    case 10:
      Call(HudNeighbours.ShowLottery);
      break;
    case kMallTag:
      MallClick();
      break;
    default:
      break;
  }
}

// A fight, a watched fight, a running mini game or the star sky ends the click without a notice.
// Only a missing goods list is reported, and the server gets its message only when `ToggleMall`
// answers true.
void TRE_FuncBtnForm::MallClick() {
  if (IsFightingOrWatching(g_Player)) return;
  if (Form1 != nullptr && (RunningMiniGame() != 0 || Ask(Form1->InputHooks.StarSky, false))) return;
  if (!Ask(HudNeighbours.MallListReceived, false)) {
    ShowSystemNotice("未取得商品清單"_b5, 1000);
    return;
  }
  if (Ask(HudNeighbours.ToggleMall, false) && FConnect != nullptr)
    FConnect->SedMessage(kMallMajor, 1, 0);
}

// Button 5 acts only in states 1 and 2; another value is stored but leaves the hint as it was.
void TRE_FuncBtnForm::SetTeamButton(uint8_t state) {
  TeamButtonState = state;
  if (state == 1) Buttons[5]->SetHint("加入隊伍"_b5);
  if (state == 2) Buttons[5]->SetHint("邀請入隊"_b5);
}

uint8_t TRE_FuncBtnForm::ArrangeButtons(uint8_t withOrgInvite) {
  // An unchanged value skips the whole layout, hints included.
  if (withOrgInvite == OrgInviteShown) return OrgInviteShown;
  Buttons[8]->Hide();
  const int count = withOrgInvite != 0 ? kButtons : kButtons - 1;
  // Keeps the right end at 763 beside the mall button: ten buttons start at 763 - 370 = 393, nine
  // at 763 - 333 = 430. The backgrounds in `Draw`, at 395 and 432, follow the same 37 step.
  PlaceButtons(count, 763 - count * ButtonStep);
  for (int tag = 1; tag <= kButtons; ++tag)
    Buttons[static_cast<size_t>(tag)]->SetHint(FuncHint(tag));
  if (withOrgInvite != 0) Buttons[8]->Show();
  // Must be stored after the layout, since `Draw` picks the background position by it and the next
  // call compares against it. Pass 1 to show the button, as `Draw` tests for exactly 1.
  OrgInviteShown = withOrgInvite;
  return OrgInviteShown;
}

// Pairs each window name with the global pointer of its bar. Both pointers start as null.
void InstallButtonBars() {
  SetWindowMaker("TRE_MainBtnForm", RE_MainBtnForm);
  SetWindowMaker("TRE_FuncBtnForm", RE_FuncBtnForm);
}
