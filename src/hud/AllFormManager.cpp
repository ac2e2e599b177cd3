/*
 * Closes windows in groups, finding them by class name in the UI registry or through global
 * pointers that may be null. A window closed through Hide runs its own closing steps; the main
 * screen bars and the question box have their visibility set directly instead. HideShownWindows
 * passes over windows already hidden, while the groups of TAllFormManager call Hide on hidden ones
 * as well. InstallWindowGroups hands some of the free functions to other modules through their
 * hooks. Class names are compared exactly, so a misspelled one matches nothing and gives no error.
 */
#include "hud/AllFormManager.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/SceneMessages.h"
#include "hud/HudNeighbours.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TH_SkinForms.h"
#include "items/Se_EquipForm2.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/Se_AccountForms.h"
#include "sound/MusicCenter.h"
#include "support/seam_calls.h"
#include "ui/se_UI.h"

TAllFormManager* AllFormManager = nullptr;

namespace {

// Without a player no question counts as pending.
bool QuestionPending() {
  return g_Player != nullptr && g_Player->QuestionState != 0;
}

// Through the window's own Hide, whether it is shown or not.
template <class T>
void HideWindow(T* window) {
  if (window) window->Hide();
}

void HideMaidBox() {
  if (HL_TalkMsgFormPlus_1) HL_TalkMsgFormPlus_1->Hide();
}

void HideMusicCentre() {
  if (MusicCenter) MusicCenter->Hide();
}

// Walks the registry once and returns the matches in the registry's order, not in the order of the
// names given. A class named twice still yields each window once. Without a UI handler the result
// is empty, so callers need no check of their own.
std::vector<TSe_GrBasic*> RegisteredWindows(std::span<const std::string_view> classes,
                                            bool shownOnly) {
  std::vector<TSe_GrBasic*> found;
  if (UIHandler == nullptr) return found;
  for (TSe_GrBasic* window : UIHandler->Forms) {
    if (window == nullptr || (shownOnly && !window->Visible)) continue;
    // A window without a class name is matched by its Name.
    const std::string_view made = window->ClassName.empty() ? window->Name : window->ClassName;
    if (std::find(classes.begin(), classes.end(), made) != classes.end()) found.push_back(window);
  }
  return found;
}

std::vector<TSe_GrBasic*> RegisteredWindows(std::initializer_list<std::string_view> classes,
                                            bool shownOnly) {
  // The span copies nothing. That is sound because the list outlives the call and the result holds
  // window pointers, not names.
  return RegisteredWindows(std::span(classes.begin(), classes.size()), shownOnly);
}

// Every registered window of these classes through its own Hide, shown or not.
void HideRegistered(std::initializer_list<std::string_view> classes) {
  TSe_EventScope scope;
  // Hide is called on hidden windows too, so a window added to such a list must bear being hidden
  // twice. The order within one call is the registry's; where one window must close before
  // another, they need separate calls.
  for (TSe_GrBasic* window : RegisteredWindows(classes, false)) window->Hide();
}

}  // namespace

// With several windows of the class, the first in the registry is returned, shown or hidden; null
// when there is none.
TSe_GrBasic* RegisteredWindow(std::string_view className) {
  const auto found = RegisteredWindows({className}, false);
  return found.empty() ? nullptr : found.front();
}

void HideShownWindows(std::span<const std::string_view> classes) {
  // Collected first: a window's hide steps may change the registry's order.
  TSe_EventScope scope;
  // Visibility is tested once, while collecting. A window that an earlier one's Hide has closed
  // meanwhile still gets its own Hide.
  for (TSe_GrBasic* window : RegisteredWindows(classes, true)) window->Hide();
}

void HideShownWindows(std::initializer_list<std::string_view> classes) {
  HideShownWindows(std::span(classes.begin(), classes.size()));
}

bool AnyWindowShown(std::initializer_list<std::string_view> classes) {
  // Shown windows alone are collected, so one match is enough for true; without a UI handler the
  // answer is false.
  return !RegisteredWindows(classes, true).empty();
}

void HideSceneWindows() {
  HideShownWindows({"TInteract", "TSe_ArmyRecruit", "TMoneyAccountForm", "TCY_WareMenu",
                    "TThingSaleForm", "TINNAskForm", "TINNFNpcForm"});
}

// Uses SetVisible and not Hide, so the bars' own Hide does not run. Four bars are reached through
// their global pointers and three through the registry.
void HideMainScreenBars() {
  for (TSe_GrBasic* bar : std::initializer_list<TSe_GrBasic*>{Se_InputBar, RE_MainBtnForm,
                                                              RE_FuncBtnForm, TalkMsgForm}) {
    // A bar that has not been created is skipped.
    if (bar) bar->SetVisible(false);
  }
  for (TSe_GrBasic* bar :
       RegisteredWindows({"TSe_MainStatus", "TSe_HotKeyForm", "TTimeEffectStatusForm"}, false))
    bar->SetVisible(false);
}

// One shown window of this list is enough to block the click.
bool ClickEventNpcBlocked() {
  return AnyWindowShown({"TSe_ReFillForm", "TINNAnsForm", "TMoneyAccountForm", "TThingSaleForm",
                         "TINNAskForm", "TINNFNpcForm", "TBK_AnnounceForm", "TBK_LeaveWordForm",
                         "TCY_WareMenu", "TSe_NPCUpgradeForm", "TCY_SaleMenu", "TRE_ZMChessTable",
                         "TRE_BackGround", "TRE_ZMChessBackGrd", "TRe_MiniThingGridForm",
                         "TTH_BankItemForm", "TRe_InnForm", "TConundrumGame"});
}

void InstallWindowGroups() {
  // This hook and the one for the picture viewer are assigned, which replaces what they held; the
  // blocking test between them is added to a list.
  SceneNeighbours.HideSceneWindows = [] { HideSceneWindows(); };
  // The windows that take every press while they are up; other features listen beside these.
  HudNeighbours.BlockingWindowShown.Add(
      [] {
        return AnyWindowShown({"TPetCareerForm", "TParkForm"});
      },
      "window groups");
  PictureViewerNeighbours.HideMainScreenBars = [] { HideMainScreenBars(); };
}

// Puts the box out of sight without answering it: QuestionState stays as it is, which lets
// RestoreTalkPanel bring the box back. A box shown without a pending question is left alone.
void TAllFormManager::HideQuestionBox() {
  if (QuitTalkMsgForm == nullptr || !QuitTalkMsgForm->Visible || !QuestionPending()) return;
  // Index 1 stands for the question box; RestoreTalkPanel clears it.
  HiddenFlags[1] = true;
  QuitTalkMsgForm->SetVisible(false);
}

// Decides by the pending question and the box's visibility, not by HiddenFlags[1], which it just
// clears. Once QuestionState is 0 the box is not brought back.
void TAllFormManager::RestoreTalkPanel() {
  if (QuitTalkMsgForm == nullptr || QuitTalkMsgForm->Visible || !QuestionPending()) return;
  HiddenFlags[1] = false;
  QuitTalkMsgForm->SetVisible(true);
}

// Each window closed here is closed by HideAllForms as well; a window added to this group alone
// would stay open there.
void TAllFormManager::HideSideForms() {
  HideQuestionBox();
  HideRegistered({"TTH_CellectionForm", "THL_ShoppingForm", "THL_ShoppingCarForm"});
  // Closed through its pointer between two registry calls, so it goes after the shopping windows
  // and before the windows listed next.
  HideMaidBox();
  HideRegistered({"THL_MagnetForm",
                  "TParkForm",
                  "THL_FixTrafficForm",
                  "THL_IceBoxForm",
                  "THL_StallCaseForm",
                  "THL_SewingKitForm",
                  "TExchange",
                  "TPropertyForm",
                  "TPackingForm",
                  "TMarryDivorce",
                  "TMarryApplication",
                  "TMarryCard",
                  "TMagicBoxForm",
                  "THighMagicBoxForm",
                  "TReinforceForm",
                  "TPortraitForm",
                  "TMoblieForm",
                  "TMobileSub",
                  "TCapsuleForm",
                  "TFurnitureCapsuleForm",
                  "TPotentialForm",
                  "TPotentialReturnForm",
                  "TEnterMsgForm2",
                  "TActionListForm",
                  "TGiftExchangeCardForm",
                  "TExpBoxForm",
                  "TPicnicForm",
                  "TStoreTankForm",
                  "TLD_BodyOffForm"});
}

// The widest group: it covers what HideSideForms closes and adds, among others, the equipment,
// mail, stall, trade and making windows. Windows with a global pointer are closed through
// HideWindow, the others by class name, and the calls run strictly from top to bottom.
void TAllFormManager::HideAllForms() {
  HideQuestionBox();
  HideRegistered({"TMZ_RepairForm", "TMK_plierForm", "TGPSForm"});
  HideWindow(Se_EquipForm2);
  HideRegistered({"TRe_SkillForm", "TRe_CompoundForm", "TSe_TeamForm", "CH_PetStatusForm",
                  "TSe_EmotiomForm", "TSe_SendMailForm", "TSe_ReadMailForm", "TFurMailBoxForm",
                  "TReadFurMailBoxForm"});
  HideWindow(Se_SystemForm);
  HideRegistered({"Tjo_OnLineTip"});
  HideWindow(TH_MsgSkinsForm);
  HideWindow(Se_ChangePassWordForm);
  HideWindow(jo_Charge);
  HideWindow(TH_channelForm);
  HideRegistered({"TSe_ReFillForm"});
  HideWindow(TH_HuminfoForm);
  HideRegistered({"TNJ_PlayerTitleForm", "TRe_RetainFurForm"});
  // Hides just the furniture button; the bar that holds it stays.
  if (RE_MainBtnForm && RE_MainBtnForm->FurnitureButton) RE_MainBtnForm->FurnitureButton->Hide();
  HideRegistered({"TCY_MoneyMenu", "TCY_ThrowMoenyMenu", "TRe_ItemStallForm", "TCY_BuyVenderMenu",
                  "TTH_UtensilStallForm", "TTH_BuyUtensilForm", "TTH_PetStallForm",
                  "TTH_BuyPetSallForm", "TCY_VendeCardMenu", "TRe_TradeItemForm",
                  "TRe_TradeUtensilForm", "TRe_MakeThingForm", "TRe_MakeThingInfoForm",
                  "TRe_BuyItemStallForm", "Tjo_TaskView", "TTH_CellectionForm",
                  "THL_BlackNameListForm", "THL_ShoppingForm", "THL_ShoppingCarForm"});
  HideMaidBox();
  HideRegistered({"THL_MagnetForm", "TParkForm", "THL_FixTrafficForm", "THL_IceBoxForm",
                  "THL_StallCaseForm", "THL_SewingKitForm", "TExchange"});
  // HideHouseForms closes the music centre too, but HideSideForms leaves it open.
  HideMusicCentre();
  HideRegistered(
      {"TPropertyForm",  "TPackingForm",          "TMarryDivorce",         "TMarryApplication",
       "TMarryCard",     "TMagicBoxForm",         "THighMagicBoxForm",     "TReinforceForm",
       "TPortraitForm",  "TInsteadEcisForm",      "TMoblieForm",           "TMobileSub",
       "TCapsuleForm",   "TFurnitureCapsuleForm", "TPotentialForm",        "TPotentialReturnForm",
       "TEnterMsgForm2", "TActionListForm",       "TGiftExchangeCardForm", "TTH_ExpressForm",
       "TExpBoxForm",    "TPicnicForm",           "TStoreTankForm",        "TLD_BodyOffForm"});
}

// Unlike the other three groups this one does not call HideQuestionBox, so a pending question
// stays on the screen.
void TAllFormManager::HideHouseForms() {
  // The piano's window closes with the group and the player leaves its seat.
  if (g_Player != nullptr) g_Player->PlayingPiano = 0;
  HideRegistered({"TRe_RetainFurForm",
                  "TTH_BankItemForm",
                  "TTH_SellEggMachineForm",
                  "TTH_BuyEggMachineForm",
                  "TTH_UseBedForm",
                  "TTH_UseCupboardForm",
                  "TTH_UseBookCaseForm",
                  "TTH_UseBookDeskForm",
                  "TUseCarCaseForm",
                  "TUseApronForm",
                  "TH_ComputerForm",
                  "TFishBoxForm",
                  "TFishAnnotate",
                  "TPianoForm",
                  "TH_doorplateInPutForm",
                  "TRe_GarageForm",
                  "TRe_InnForm",
                  "TRe_MiniThingGridForm",
                  "THL_BlackNameListForm",
                  "THL_ShoppingForm",
                  "THL_ShoppingCarForm",
                  "TFNPC_MakeForm",
                  "TGPSForm",
                  "TGlobaForm"});
  HideMaidBox();
  HideRegistered({"THL_MagnetForm", "TParkForm", "THL_FixTrafficForm", "THL_IceBoxForm",
                  "THL_StallCaseForm", "TSendNoticeForm", "TReadNoticeForm", "TNoticeBoardForm",
                  "TExchange", "TPropertyForm", "TMarryDivorce", "TMarryApplication", "TMarryCard",
                  "THL_SewingKitForm"});
  HideMusicCentre();
  HideRegistered({"TInsteadEcisForm", "TGasCanForm",           "TSmallGasForm",
                  "TPackingForm",     "TMagicBoxForm",         "THighMagicBoxForm",
                  "TReinforceForm",   "TPortraitForm",         "TMoblieForm",
                  "TMobileSub",       "TCapsuleForm",          "TFurnitureCapsuleForm",
                  "TPotentialForm",   "TPotentialReturnForm",  "TEnterMsgForm2",
                  "TActionListForm",  "TGiftExchangeCardForm", "TExpBoxForm",
                  "TStoreTankForm",   "TPicnicForm",           "TLD_BodyOffForm"});
  // Runs after the last window of the group has been hidden.
  Call(HudNeighbours.SwitchOffExpAutoUse);
}

void TAllFormManager::HideMallForms() {
  HideRegistered({"THL_ShoppingForm", "THL_ShoppingCarForm"});
  // Comes last here, while HideSideForms and HideAllForms begin with it, so it judges the question
  // box as the Hide calls of the two shopping windows have left it.
  HideQuestionBox();
}
