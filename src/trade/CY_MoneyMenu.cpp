/*
 * Runs the player's business menu, whose buttons start a trade, open a stall window or open a
 * small box for dropping money. Each button first goes through refusal checks that show a notice
 * and stop the click; only then does it set the cursor or show a window, and the menu hides
 * itself. The money box keeps its amount only as editor text: Ok checks it and asks for 23/16, and
 * the builder registered at the end reads the same text again through the global box pointer. The
 * server's 23/59 and 23/139 come back as notices, some of them also as chat lines.
 */
#include "trade/CY_MoneyMenu.h"

#include <cstdint>
#include <optional>
#include <string>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetWindows.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CastleManage.h"
#include "hud/ChatText.h"
#include "hud/MainChecks.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/RE_ItemStallForm.h"
#include "trade/TH_PetStallForm.h"
#include "trade/TH_UtensilStallForm.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

TCY_MoneyMenu* CY_MoneyMenu = nullptr;
TCY_ThrowMoenyMenu* CY_ThrowMoenyMenu = nullptr;

namespace {

// Inclusive: level 24 is refused, level 25 passes.
constexpr int32_t kLeastLevel = 25;
constexpr uint8_t kThrowMoneyMajor = 23;
constexpr uint8_t kThrowMoneySub = 16;
constexpr int32_t kTargetCursorState = 2;
constexpr uint16_t kAmountColour = 2113;

// The result is always true, so a check can show its notice and report "refused" in one return.
// Handlers that return nothing cast it to void.
bool Refuse(const std::string& text, int64_t ms) {
  SystemNotice(text, ms);
  return true;
}

// A keeper stands: the pet status window's rest on the ridden pet's row before a stall opens.
void GetOffRiddenPet() {
  // Pet slots count from 1 here, so 0 or less means no ridden pet, and a slot above kPetSlots is
  // ignored. Row has to be set before AssignPet, which is not told the slot.
  const int ridden = g_Player->RiddenPetSlot;
  if (g_Player->OnMount == 0 || ridden < 1 || ridden > kPetSlots || CH_PetStatus == nullptr) return;
  CH_PetStatus->Row = static_cast<uint8_t>(ridden);
  CH_PetStatus->AssignPet(1);
}

// Without a player the scene is 0, so the callers can compare scene ids with no null test of their
// own.
uint16_t PlayerScene() {
  return g_Player != nullptr ? g_Player->SceneId : 0;
}

// The level and online-time rules every button but the stalls' first two share.
bool LevelOrTimeRefused() {
  // No player counts as refused, without a notice. Callers that run this first may therefore use
  // g_Player afterwards without testing it again.
  if (g_Player == nullptr) return true;
  if (g_Player->GetAttr(kAttrTotalLevel) < kLeastLevel)
    return Refuse("此功能需玩家LV25才開放！"_b5, 2000);
  if (!g_Player->OnlineTimeEnough) return Refuse("玩家上線時間不足，功能暫不開放"_b5, 2000);
  return false;
}

}  // namespace

// ---- the business menu ----

TCY_MoneyMenu::TCY_MoneyMenu() {
  Name = "TCY_MoneyMenu";
  SetVisible(false);
  // Edition 1 gets the taller picture, and the lower close button moves with it: y is 182 there
  // and 153 otherwise. The two choices must stay in step.
  const bool tall = GetClientEdition() == 1;
  SetPicture("Form_Business_1", 800 - kWidth, kTop, kWidth, tall ? kHeight : kShortHeight, false, 0,
             0, 0, 0);
  SmallCloseButton = MakePictureButton(*this, "Btn_Close_s_1", 209, 24, 18, 18, [this] { Hide(); });
  ThrowButton =
      MakePictureButton(*this, "Btn_Abandon_1", 174, 68, 56, 20, [this] { ThrowMoneyClick(); });
  MakePictureButton(*this, "btn_TradeThing_1", 21, 96, 71, 20,
                    [this] { TradeClick(TTradeKind::kItems); });
  MakePictureButton(*this, "Btn_TradePet_1", 94, 96, 71, 20,
                    [this] { TradeClick(TTradeKind::kPets); });
  MakePictureButton(*this, "Btn_TradeUtensil_1", 167, 96, 71, 20,
                    [this] { TradeClick(TTradeKind::kUtensils); });
  StallButtons[0] = MakePictureButton(*this, "Btn_StallThing_1", 21, 124, 71, 20,
                                      [this] { StallClick(TStallKind::kItems); });
  StallButtons[1] = MakePictureButton(*this, "Btn_StallPet_1", 94, 124, 71, 20,
                                      [this] { StallClick(TStallKind::kPets); });
  StallButtons[2] = MakePictureButton(*this, "Btn_StallUtensil_1", 167, 124, 71, 20,
                                      [this] { StallClick(TStallKind::kUtensils); });
  CloseButton = MakePictureButton(
      *this, "Btn_Close_1", 102, tall ? 182 : 153, 56, 20, [this] { Hide(); }, "[ESC]");
}

TCY_MoneyMenu::~TCY_MoneyMenu() {
  // The global is cleared only while it still points at this menu, so destroying an older instance
  // leaves a newer one registered.
  if (CY_MoneyMenu == this) CY_MoneyMenu = nullptr;
}

void TCY_MoneyMenu::ToggleShow() {
  if (Visible)
    Hide();
  else
    Show();
}

// The base draws first so that the sum lies on top of it. The money is read anew at each draw, so
// a change needs no refresh call.
void TCY_MoneyMenu::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr || g_Player == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  DrawText(*back, at.X + 70, at.Y + 70, std::to_string(g_Player->Money), style);
}

// On success the box is toggled, not just shown, so a second use of the button closes an open box.
// The menu hides either way, while a refusal leaves it up.
void TCY_MoneyMenu::ThrowMoneyClick() {
  if (LevelOrTimeRefused()) return;
  const uint16_t scene = PlayerScene();
  if (IsRestrictedSceneC(scene)) return void(Refuse("本場景無法使用此功能"_b5, 1200));
  if (scene == kClosedScene) return void(Refuse("在此地本功能暫時無法使用"_b5, 1200));
  if (IsHomeScene(scene)) return void(Refuse("住宅中不得丟棄金錢"_b5, 1500));
  if (CY_ThrowMoenyMenu != nullptr) CY_ThrowMoenyMenu->ToggleShow();
  Hide();
}

// Returns true when the trade must stop. The first rule that fails gives its notice and ends the
// chain, so the order decides which text the player sees. RunsStall relies on LevelOrTimeRefused
// having ruled out a null player.
bool TCY_MoneyMenu::TradeRefused() const {
  if (CheckTradeSafetyLock(kLockTrade, true, 0)) return true;
  if (LevelOrTimeRefused()) return true;
  const uint16_t scene = PlayerScene();
  if (scene == kContestHallScene || scene == kTeamFightScene)
    return Refuse("團P場，不可交易"_b5, 2000);
  if (TCastleManage::RefuseTradeInSiege(scene)) return true;
  if (IsRestrictedSceneC(scene) || IsPkFieldScene(scene))
    return Refuse("本場景無法使用此功能"_b5, 1200);
  if (scene == kClosedScene) return Refuse("在此地本功能暫時無法使用"_b5, 1200);
  if (g_Player->RunsStall()) return Refuse("擺攤中，取消動作"_b5, 2000);
  return false;
}

// Nothing is sent here: the click only loads the cursor for the chosen kind and puts it into the
// target state.
void TCY_MoneyMenu::TradeClick(TTradeKind kind) {
  if (TradeRefused()) return;
  if (Form1 != nullptr) Form1->SetupMouse(CursorOf(kind));
  if (MouseInfo != nullptr) MouseInfo->SetCursorState(kTargetCursorState);
  Hide();
}

bool TCY_MoneyMenu::StallRefused(TStallKind kind) const {
  if (CheckTradeSafetyLock(kLockStall, true, 0)) return true;
  // Tested here because the floor and cell are read before LevelOrTimeRefused makes its own null
  // test.
  if (g_Player == nullptr) return true;
  if (g_Player->HomeFloor != 0 || g_Player->UpdateCell() != 0)
    return Refuse("不在平地上，無法擺攤"_b5, 1500);
  if (LevelOrTimeRefused()) return true;
  const uint16_t scene = PlayerScene();
  // The scene's own no-stall flag; the rule is skipped while the scene data is not loaded.
  if (FSceneData != nullptr && (FSceneData->GetSceneFlags(scene) & kSceneNoStall) != 0)
    return Refuse("此場景不能擺攤"_b5, 2000);
  if (scene == kContestHallScene || scene == kTeamFightScene)
    return Refuse("團P場，不可擺攤"_b5, 2000);
  if (TCastleManage::RefuseStallInSiege(scene)) return true;
  if (IsRestrictedSceneC(scene) || IsPkFieldScene(scene))
    return Refuse("本場景無法使用此功能"_b5, 1200);
  if (g_Player->Bathing != 0) return Refuse("洗澡中，無法擺攤"_b5, 2000);
  if (g_Player->TeamRole != 0) return Refuse("組隊中不能擺攤"_b5, 2000);
  const bool items = g_Player->ItemStall != 0;
  const bool pets = g_Player->PetStall != 0;
  const bool utensils = g_Player->UtensilStall != 0;
  // Only stalls of the other kinds count, so the button of a running stall still works its window.
  // With an item stall up, kItems gives pets || utensils = false and passes, while kPets gives
  // items || utensils = true and is refused.
  const bool other = kind == TStallKind::kItems  ? pets || utensils
                     : kind == TStallKind::kPets ? items || utensils
                                                 : items || pets;
  if (other) return Refuse("你無法一次擺兩種以上的攤位"_b5, 2000);
  // A utensil stall is exempt from the closed-scene rule.
  if (kind != TStallKind::kUtensils && scene == kClosedScene)
    return Refuse("在此地本功能暫時無法使用"_b5, 1200);
  return false;
}

void TCY_MoneyMenu::StallClick(TStallKind kind) {
  if (StallRefused(kind)) return;
  if (kind == TStallKind::kUtensils) return ShowUtensilStall();
  // The two windows are of different classes, so one side is cast to the common base to give the
  // conditional a single type.
  TSe_GrBasic* window =
      kind == TStallKind::kPets ? static_cast<TSe_GrBasic*>(TH_PetStallForm) : Re_ItemStallForm;
  if (window == nullptr) return;
  GetOffRiddenPet();
  if (window->Visible)
    window->Hide();
  else
    window->Show();
  Hide();
}

void TCY_MoneyMenu::ShowUtensilStall() {
  TTH_UtensilStallForm* window = TH_UtensilStallForm;
  if (window == nullptr) return;
  window->Show();
  // A stall already running keeps its window as it is: no item is picked and only the menu goes
  // away.
  if (g_Player->UtensilStall != 0) return Hide();
  const int slot = TSe_EquipForm2::NextLargeItemSlot(0);
  // Slot 0 means no large item was found. The window just shown is hidden again, and the menu
  // stays open.
  if (slot == 0) {
    SystemNotice("沒有可以擺攤販賣的器具"_b5, 2000);
    return window->Hide();
  }
  GetOffRiddenPet();
  // ShowSelectedItem takes no argument, so the slot must be stored in the window first.
  window->SelectedBagSlot = static_cast<uint8_t>(slot);
  window->ShowSelectedItem();
  Hide();
}

// ---- the throw-money box ----

TCY_ThrowMoenyMenu::TCY_ThrowMoenyMenu() {
  Name = "TCY_ThrowMoenyMenu";
  SetVisible(false);
  SetPicture("Form_ThrowMoney", kLeft, kTop, kWidth, kHeight, false, 0, 0, 0, 0);
  AmountBox = TSe_GrBasic::Create<TSe_Editor>(*this);
  AmountBox->SetPosition(70, 29);
  AmountBox->SetSize(76, 24);
  AmountBox->InputColor = kAmountColour;
  AmountBox->SetAlignment(TSe_Editor::kAlignRight);
  AmountBox->SetCharFilter(TSe_Editor::kDigitsOnly);
  OkButton = MakePictureButton(*this, "btn_ok_1", 34, 59, 56, 20, [this] { Ok(); });
  CancelButton = MakePictureButton(*this, "btn_Cancel_1", 119, 59, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Arrow_L3", 34, 32, 21, 21, [this] { Raise(); });
  MakePictureButton(*this, "Arrow_R3", 154, 32, 21, 21, [this] { Lower(); });
}

TCY_ThrowMoenyMenu::~TCY_ThrowMoenyMenu() {
  if (CY_ThrowMoenyMenu == this) CY_ThrowMoenyMenu = nullptr;
}

void TCY_ThrowMoenyMenu::Show() {
  // With the lock refusing, the box stays hidden and its text untouched. Otherwise each opening
  // starts again from the least amount.
  if (CheckTradeSafetyLock(kLockDrop, true, 0)) return;
  AmountBox->SetText(std::to_string(kLeast));
  TSe_Form::Show();
}

void TCY_ThrowMoenyMenu::ToggleShow() {
  if (Visible)
    Hide();
  else
    Show();
}

// Builds the number digit by digit: "250" goes 2, 25, 250. Empty text or any other character met
// gives 0. A sum over INT32_MAX is cut to it at once, so "3000000000" yields 2147483647, and the
// 64-bit sum cannot overflow however long the text is.
int32_t TCY_ThrowMoenyMenu::Amount() const {
  int64_t amount = 0;
  for (const char c : AmountBox->Text) {
    if (c < '0' || c > '9') return 0;
    amount = amount * 10 + (c - '0');
    if (amount > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(amount);
}

void TCY_ThrowMoenyMenu::Raise() {
  // Stops at INT32_MAX, where adding one would overflow.
  if (Amount() < INT32_MAX) AmountBox->SetText(std::to_string(Amount() + 1));
}

void TCY_ThrowMoenyMenu::Lower() {
  if (Amount() > kLeast) AmountBox->SetText(std::to_string(Amount() - 1));
}

// Checks the typed amount and then only triggers the request; the amount is not passed along. The
// home and closed-scene rules from the menu's button are tested again, since the box can stay open
// after that click. It also stays open after sending.
void TCY_ThrowMoenyMenu::Ok() {
  if (g_Player == nullptr) return;
  if (TradeMiniGameRuns()) return void(Refuse("目前禁止此功能"_b5, 1200));
  if (Ask(FigureNeighbours.QuizShown, false)) return;
  const uint16_t scene = PlayerScene();
  if (IsHomeScene(scene)) return void(Refuse("住宅中不得丟棄金錢"_b5, 1500));
  const std::string& text = AmountBox->Text;
  // Amount gives 0 both for bad text and for a typed zero, so the text is tested separately. Empty
  // or non-digit text is replaced by "0" and nothing is sent.
  bool number = !text.empty();
  for (const char c : text) number = number && c >= '0' && c <= '9';
  if (!number) return AmountBox->SetText("0");
  const int32_t amount = Amount();
  if (amount > g_Player->Money) return void(Refuse("身上金錢不足夠"_b5, 1200));
  if (scene == kClosedScene) return void(Refuse("在此地本功能暫時無法使用"_b5, 1200));
  // Too small an amount ends here without a notice.
  if (amount < kLeast) return;
  if (FConnect != nullptr) FConnect->SedMessage(kThrowMoneyMajor, kThrowMoneySub, 0);
}

// Codes other than 1 and 2 give no value, and the 23/59 handler then shows nothing.
std::optional<TTradeNotice> StallNotice(uint8_t code) {
  switch (code) {
    case 1:
      return TTradeNotice{"取消交易"_b5, 2000};
    case 2:
      return TTradeNotice{"目前其他玩家正進行購買交涉中，請稍後再試"_b5, 2000};
    default:
      return std::nullopt;
  }
}

namespace {

// 23/139: the card bought or not, or an item that lights up (its id follows kind 3).
struct TCardBoughtFields {
  uint8_t Kind = 0;
  uint16_t ItemId = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    // The id is read for kind 3 alone and stays 0 for the others; reading it always would expect a
    // word the other kinds do not carry.
    if (Kind == 3) ItemId = m.ReadWord();
  }
};

// The notice appears even when there is no chat window to take the line.
void ChatAndNotice(const std::string& text) {
  if (TalkMsgForm != nullptr) TalkMsgForm->AddTalkMsg(0, text, kChatReminder, kColourByKind);
  SystemNotice(text, 2000);
}

}  // namespace

void InstallBusinessMessages(TFConnect& connect) {
  connect.RegisterHandler(kThrowMoneyMajor, 59,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (const auto notice = StallNotice(f.Value))
                              SystemNotice(notice->Text, notice->Ms);
                          }));
  connect.RegisterHandler(
      kThrowMoneyMajor, 139,
      Decoded<TCardBoughtFields>([](const TMessageContext&, const TCardBoughtFields& f) {
        switch (f.Kind) {
          case 1:
            return ChatAndNotice("購買儲值卡成功"_b5);
          case 2:
            return ChatAndNotice("購買儲值卡失敗"_b5);
          case 3:
            // Kind 3 gives a notice but no chat line. Without the item table the name is empty and
            // the text begins with the fixed words.
            return SystemNotice(
                (FItem != nullptr ? FItem->GetName(f.ItemId) : std::string()) + "發出神秘的光芒"_b5,
                2000);
          default:
            return;
        }
      }));
  connect.RegisterBuilder(kThrowMoneyMajor, kThrowMoneySub,
                          [](TMessageWriter& m, uint8_t, int32_t) {
                            // Without the box there is no amount to read, so the builder returns
                            // false before writing anything.
                            if (CY_ThrowMoenyMenu == nullptr) return false;
                            // Read from the editor when the message is built, so the box's text
                            // must not change between Ok's checks and this point.
                            m.Long(CY_ThrowMoenyMenu->Amount());
                            return true;
                          });
}
