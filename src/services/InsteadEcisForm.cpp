/*
 * Runs the hirer's side of a levelling contract: picking a leveller, asking him, showing him with
 * the experience stored on the card, and ending the contract. Buttons go through a check or a
 * question to SendAction; the request's builder reads TargetId, RequesterId, Reason and QueryIndex
 * from this window during that call, so they must be set before it. The Rev methods take the
 * server's answers. ContractState is 0 without a contract, 1 for the hirer and 2 for the leveller,
 * whose rows live in MemCardForm. Waiting holds back a second request until the first is answered.
 */
#include "services/InsteadEcisForm.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/LookPreviews.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "services/MemCardForm.h"
#include "services/PickPlayerNames.h"
#include "services/RepairForm.h"
#include "social/AC_ICQList.h"
#include "social/MailForms.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"

TInsteadEcisForm* InsteadEcisForm = nullptr;

namespace {

constexpr int32_t kHireNoticeMs = 2000;
// The list of leveller names: rows 26 high, the rail and its arrows to the right.
const TNameListPlace kHireNameList{21, 210, 166, 128, 26, 192, 225, 103, 208, 328, false};
// The object number of the windows' own figures, which stand in no scene.
constexpr int32_t kContractFigureObject = -2;
constexpr int32_t kHireAwayMs = 1500;
constexpr int32_t kHireQuestionMs = 5000;
// Levels up to and including this one are refused: SendHire compares with <=, so 10 is the first
// level that may hire, as its notice says.
constexpr int32_t kLowestHireLevel = 9;

void HireNotice(const std::string& text, int32_t ms = kHireNoticeMs) {
  SystemNotice(text, ms);
}

// Bag slots count from 1; 0 is no slot.
bool CardSlotInBag(int slot) {
  return slot >= 1 && slot <= kBagSlots;
}

// A mark goes only on a cell that carries none.
void SetFreeMark(int slot, uint8_t mark) {
  // The range test must come before BagLocks is indexed with the slot.
  if (PlayerStores == nullptr || !CardSlotInBag(slot)) return;
  if (PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode == 0) SetBagMark(slot, mark);
}

// Id 0 stands for nobody, as in RequesterId after an answer, and gives null without a search.
const TWorldPlayer* HireWorldById(int32_t id) {
  return WHumManage != nullptr && id != 0 ? WHumManage->FindById(id) : nullptr;
}

const TWorldPlayer* HireWorldByName(const std::string& name) {
  return WHumManage != nullptr && !name.empty() ? WHumManage->FindByName(name, false) : nullptr;
}

bool HirerFighting() {
  return IsFighting(static_cast<const THuman*>(g_Player));
}

// The limit counts bytes, not characters: a Chinese character takes two in Big5, so 16 bytes hold
// eight of them.
std::string HireCutName(std::string_view name, size_t bytes) {
  return std::string(CutBig5(name, bytes));
}

// The result texts of action 3 by code 0..21.
constexpr std::string_view kResultTexts[] = {
    "對方身上沒有記憶卡"_b5,
    "對方交易中"_b5,
    "對方擺攤中"_b5,
    "名子在對方的黑名單中"_b5,
    "事件中"_b5,
    "對方在事件中"_b5,
    "對方拒絕代練"_b5,
    "對方無回應"_b5,
    "對方無法幫您代練"_b5,
    "對方不在線上"_b5,
    "對方取消解除代練"_b5,
    "對方取消解除代練"_b5,
    "對方請求代練中"_b5,
    "請求代練中"_b5,
    "已超過10天，強制解除代練關係"_b5,
    "交涉忙碌中"_b5,
    "強制解除代練關係"_b5,
    "對方忙碌中"_b5,
    "成功締結代練"_b5,
    "完成解除代練"_b5,
    "對方不滿10級，無法代練"_b5,
    "對方上線時間不足，無法代練"_b5,
};

}  // namespace

// Works out how the card's bar is drawn: Unit is the experience one pixel stands for, Fill the
// pixels lit, Stored the amount cut to the capacity.
TCardBar CardBar(uint32_t stored, int32_t capacity) {
  TCardBar bar;
  bar.Stored = stored;
  // Until the capacity is known nothing is divided and nothing is cut: the bar reads full.
  if (capacity <= 0) {
    bar.Fill = kCardBarPixels;
    return bar;
  }
  // A full or overfull card is settled here, so below this point stored is less than the capacity.
  if (stored >= static_cast<uint32_t>(capacity)) {
    bar.Stored = static_cast<uint32_t>(capacity);
    bar.Unit = capacity / kCardBarPixels;
    bar.Fill = kCardBarPixels;
    return bar;
  }
  bar.Unit = capacity / kCardBarPixels;
  // Division rounds down: at a unit of 1000, 2500 stored lights 2 pixels. A capacity smaller than
  // the bar's pixel count gives a unit of 0, which must not be divided by, and reads full.
  const uint32_t fill = bar.Unit > 0 ? stored / static_cast<uint32_t>(bar.Unit) : kCardBarPixels;
  // The capacity's own division drops a remainder, so the quotient can pass the bar's length; it
  // is cut before the cast to a byte, which could wrap.
  bar.Fill = static_cast<uint8_t>(std::min<uint32_t>(fill, kCardBarPixels));
  return bar;
}

// An unexpanded card holds one step, one with 2 expansions three steps.
int32_t CardCapacity(uint8_t expansions) {
  return kCardStep * (static_cast<int32_t>(expansions) + 1);
}

// Leading units that are zero are left out, later ones are kept: 1500 minutes give 1 day, 1 hour
// and 0 minutes, 65 give 1 hour and 5 minutes, 0 gives just 0 minutes.
std::string RemainingTimeText(int minutes) {
  const int days = minutes / 1440;
  const int hours = (minutes % 1440) / 60;
  const int rest = (minutes % 1440) % 60;
  if (days > 0)
    return std::to_string(days) + "天"_b5 + std::to_string(hours) + "小時"_b5 +
           std::to_string(rest) + "分"_b5;
  if (hours > 0) return std::to_string(hours) + "小時"_b5 + std::to_string(rest) + "分"_b5;
  return std::to_string(rest) + "分"_b5;
}

// Zero counts as one digit, since it is written as "0".
uint8_t DecimalDigits(uint32_t value) {
  return static_cast<uint8_t>(std::to_string(value).size());
}

TInsteadEcisForm::TInsteadEcisForm() {
  Name = "TInsteadEcisForm";
  SetVisible(false);
  // Centred on the 800 by 600 screen.
  SetPicture("Form_InsteadEcis", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, false, 0,
             0, 0, 0);
  Width = kWidth;
  Height = kHeight;
  MakePictureButton(*this, "Btn_Close_s_1", 178, 24, 18, 18, [this] { Hide(); });
  TimeButton = MakePictureButton(*this, "icon_Time_1", 135, 68, 21, 21, [this] { QueryTime(); });
  ExpandButton = MakePictureButton(*this, "Btn_Expand", 162, 59, 56, 20, [this] { AskExpand(); });
  UseButton = MakePictureButton(*this, "Btn_Use", 162, 82, 56, 20, [this] { AskUseStored(); });
  CancelButton =
      MakePictureButton(*this, "Btn_UnCachet_2", 167, 142, 56, 20, [this] { AskCancel(); });
  MailIcon = MakePictureButton(*this, "icon_mail_1", 83, 143, 20, 15, [this] { MailPartner(); });
  for (int i = 1; i <= 2; ++i)
    SourceChecks[static_cast<size_t>(i)] = MakePictureButton(
        *this, "btn_Check_1", 20 + 56 * (i - 1), 189, 16, 16, [this, i] { ToggleSource(i); });
  NameList =
      MakeNameList(*this, kHireNameList, [this](const std::string& name) { PickName(name); }).List;
  NameList->Name = "InsteadEcisList";
  NameEditor = MakeNameEditor(*this, TRect{80, 166, 80 + 101, 166 + 20}, true);
  MakePictureButton(*this, "Btn_OK_2", 66, 346, 39, 20, [this] { SendHire(); });
  MakePictureButton(*this, "Btn_Close_2", 111, 346, 39, 20, [this] { Hide(); });
  // Comes last because it hides the mail, cancel and time buttons made above, which belong to a
  // running contract.
  Reset();
}

// The two groups exclude each other: mail, cancel and time serve a contract, while use and expand
// work on the card without one.
void TInsteadEcisForm::ShowContractControls(bool contract) {
  for (TSe_GrBasic* c : {MailIcon, CancelButton, TimeButton})
    if (c != nullptr) contract ? c->Show() : c->Hide();
  for (TSe_GrBasic* c : {UseButton, ExpandButton})
    if (c != nullptr) contract ? c->Hide() : c->Show();
}

void TInsteadEcisForm::ForgetPartner() {
  Partner = THirePartner{};
  PartnerOnline = 0;
}

// Clears what is shown of the partner and the card but keeps ContractState, CardExpansions and
// Capacity, so a scene change does not end the contract. ResetHireWindows clears those three as
// well after a disconnect. The hidden buttons return with RevLevellerData or RevLevellerOnline.
void TInsteadEcisForm::Reset() {
  StoredExp = 0;
  BarUnit = 0;
  BarFill = 0;
  ExpDigits = 0;
  ForgetPartner();
  for (TSe_GrBasic* c : {MailIcon, CancelButton, TimeButton})
    if (c != nullptr) c->Hide();
  Waiting = false;
}

void TInsteadEcisForm::OpenForSlot(int slot) {
  if (!CardSlotInBag(slot)) return;
  // CardSlot must keep naming the card of the pending request, so no other slot may be opened
  // until the answer comes.
  if (Waiting) return HireNotice("等待回應中, 無法使用"_b5);
  CardSlot = static_cast<uint8_t>(slot);
  FillNameList();
  for (TSe_GrBasic* c : {UseButton, ExpandButton})
    if (c != nullptr) ContractState == 0 ? c->Show() : c->Hide();
  SetFreeMark(slot, kContractWindowMark);
  PlaceBesideCharacterWindow(*this);
  Show();
}

// The icon leads the hirer to this window and the leveller to his card rows; without a contract it
// does nothing.
void TInsteadEcisForm::OpenFromStatusIcon() {
  if (ContractState == 1) {
    Show();
    SendAction(12);
  } else if (ContractState == 2 && MemCardForm != nullptr) {
    MemCardForm->Show();
  }
}

void TInsteadEcisForm::Hide() {
  TSe_Form::Hide();
  // While a request is pending the card keeps its mark although the window is closed;
  // RevClearMarks or ContractEnded can take it off later.
  if (!Waiting) ClearBagMark(CardSlot, kContractWindowMark);
}

bool ContractBlink() {
  return FriendMailReader != nullptr && FriendMailReader->StepBlink();
}

// The figure is made at the first draw and then kept in the caller's pointer, so each window that
// draws one must hold its own.
void DrawContractFigure(std::unique_ptr<THuman>& figure, const THirePartner& who, TPoint at,
                        bool blink) {
  if (!figure) figure = std::make_unique<THuman>(kContractFigureObject);
  DrawPlayerPreview(*figure, who, at, blink);
}

void DrawContractPicture(std::string_view name, int32_t x, int32_t y) {
  DrawCachePicture(CachePicIndex(name), x, y);
}

// Defined here because THuman is a complete type in this file, which the unique_ptr PartnerFigure
// needs to delete its figure.
TInsteadEcisForm::~TInsteadEcisForm() = default;

void TInsteadEcisForm::MailPartner() {
  if (MailComposer == nullptr || Partner.Id == 0) return;
  MailComposer->Open(TSe_SendMailForm::kToPartner, Partner.Id, Partner.Name);
}

// Takes the partner's two look numbers from the friend list or, failing that, from the guild's
// members, so a change noted there shows here. A partner in neither list keeps the looks the
// server sent.
void TInsteadEcisForm::RefreshPartnerLook() {
  if (Partner.Id == 0) return;
  if (FriendsWindow != nullptr) {
    if (const int r = FriendsWindow->Friends.FindFriendById(Partner.Id); r != 0) {
      if (const TFriendRecord* f = FriendsWindow->Friends.Record(r); f != nullptr) {
        Partner.Look1 = f->Look1;
        Partner.Look5 = f->Look2;
        return;
      }
    }
  }
  if (CY_OrganManage == nullptr) return;
  const int r = CY_OrganManage->IndexOfMember(Partner.Id);
  // Both an index of 0 or less and one past the list's end count as not found.
  if (r <= 0 || static_cast<size_t>(r) >= CY_OrganManage->OrgMemberList.size()) return;
  const TOrgMemberRec& m = CY_OrganManage->OrgMemberList[static_cast<size_t>(r)];
  Partner.Look1 = m.LookCode1;
  Partner.Look5 = m.LookCode2;
}

void TInsteadEcisForm::Draw() {
  TSe_Form::Draw();
  RefreshPartnerLook();
  const bool blink = ContractBlink();
  // Must run before the bar and the numbers are drawn: it sets BarFill and ExpDigits, and cuts
  // StoredExp to the capacity.
  RecomputeBar();
  const TPoint at = GetScreenPos();
  if (CachePicDB != nullptr && BarFill > 0) {
    const int picture = CachePicDB->GetPicIndex("Color_G");
    if (picture >= 0)
      CachePicDB->DrawPicRect(picture, at.X + 20, at.Y + 75, TRect{0, 0, BarFill, 9}, true);
  }
  if (Twb_MemSur* surface = DrawableBackSurface(); surface != nullptr) {
    const TTextStyle style;
    DrawText(*surface, at.X + 18, at.Y + 85, std::to_string(StoredExp), style);
    // The slash follows the stored number at 8 pixels a digit: 1250 has 4 digits, so it starts 32
    // pixels further right.
    DrawText(*surface, at.X + 18 + 8 * ExpDigits, at.Y + 85, "/" + std::to_string(Capacity), style);
    if (!Partner.Name.empty()) DrawText(*surface, at.X + 83, at.Y + 121, Partner.Name, style);
  }
  // Only the hirer has his partner pictured here.
  if (ContractState != 1) return;
  DrawContractPicture(PartnerOnline == 1 ? "icon_online_1" : "icon_offline_1", at.X + 120,
                      at.Y + 143);
  DrawContractFigure(PartnerFigure, Partner, TPoint{at.X + 48, at.Y + 130}, blink);
}

void TInsteadEcisForm::FillNameList() {
  Names = PickPlayerNames(SourceOn[1] != 0, SourceOn[2] != 0);
  ShowNames(NameList, Names);
}

void TInsteadEcisForm::ToggleSource(int source) {
  if (source < 1 || source > 2) return;
  ToggleSourceCheck(SourceOn[static_cast<size_t>(source)],
                    SourceChecks[static_cast<size_t>(source)]);
  FillNameList();
}

// The list can hold names of players who are away; only one found in the world list goes into the
// name field.
void TInsteadEcisForm::PickName(const std::string& name) {
  if (HireWorldByName(name) != nullptr) return SetName(name);
  HireNotice("該玩家目前不在線上"_b5, kHireAwayMs);
}

void TInsteadEcisForm::SetName(const std::string& name) {
  NameEditor->SetText(HireCutName(name, kNameBytes));
}

void TInsteadEcisForm::SendAction(uint8_t action) {
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kHireSub, action);
}

// The conditions are tested in turn and the first that fails ends the attempt with nothing sent.
// Waiting is set only at the end, so a refused attempt does not block the next.
void TInsteadEcisForm::SendHire() {
  if (g_Player == nullptr) return;
  if (g_Player->GetAttr(kAttrTotalLevel) <= kLowestHireLevel)
    return HireNotice("不滿10級，無法代練"_b5);
  if (!g_Player->OnlineTimeEnough) return HireNotice("上線時間不足，無法代練"_b5);
  if (ContractState != 0) return HireNotice("已經有代練契約，無法委託代練"_b5);
  if (HirerFighting()) return HireNotice("戰鬥中無法請求代練"_b5);
  const std::string& name = NameEditor->Text;
  if (name.empty()) return HireNotice("請輸入對象名字"_b5);
  if (name == g_Player->Name) return HireNotice("不可對自己使用"_b5);
  const TWorldPlayer* leveller = HireWorldByName(name);
  if (leveller == nullptr) return HireNotice("目前線上找不到符合名字的玩家"_b5);
  if (StoredExp != 0) return HireNotice("記憶卡有經驗值，不能請求代練"_b5);
  // The card may have left its slot since the window was opened.
  if (BagItemIdAt(CardSlot) != kMemoryCardItem) return;
  if (Waiting) return HireNotice("請稍後再送出要求"_b5);
  // TargetId is set just for the send: the builder reads it during the call and refuses 0.
  TargetId = leveller->Id;
  SendAction(1);
  TargetId = 0;
  Waiting = true;
}

void TInsteadEcisForm::AskUseStored() {
  if (ServiceTalkMsgForm == nullptr) return;
  ServiceTalkMsgForm->ShowTimedQuestion(
      "目前有#R"_b5 + std::to_string(StoredExp) + "/#R經驗值"_b5 + "\r" + "確定使用嗎?"_b5,
      kHireQuestionMs, false, false, [this] { UseStored(); }, {}, {});
}

// The amount and the state are tested after the confirmation, because a server message may change
// both while the question is open.
void TInsteadEcisForm::UseStored() {
  if (StoredExp == 0) return HireNotice("經驗值為零，不可使用"_b5);
  if (ContractState != 0) return HireNotice("代練模式下不能使用"_b5);
  SendAction(7);
}

void TInsteadEcisForm::AskExpand() {
  if (CardExpansions >= kMaxCardExpansions) return HireNotice("容量已達上限"_b5);
  if (GameTalkMsgForm == nullptr) return;
  // The first expansion costs 2 scrolls, later ones 3. The new size is added up in 64 bits so that
  // the sum cannot overflow.
  const std::string scrolls = CardExpansions == 0 ? "2" : "3";
  GameTalkMsgForm->ShowQuestion("擴充上限至"_b5 + std::to_string(int64_t{Capacity} + kCardStep) +
                                    "，需要"_b5 + scrolls + "張強化卷，確定擴充嗎?"_b5,
                                false, false, [this] { Expand(); }, {});
}

void TInsteadEcisForm::Expand() {
  // This edition of the client does not go on after the confirmation: the scrolls are counted
  // and the request sent only by the edition that sells the enlargement.
}

void TInsteadEcisForm::AskCancel() {
  if (ServiceTalkMsgForm == nullptr) return;
  ServiceTalkMsgForm->ShowTimedQuestion("確定取消代練"_b5, kHireQuestionMs, false, false,
                                        [this] { CancelContract(); }, {}, {});
}

// The contract can be cancelled only while the partner is in the world list. Otherwise nothing is
// sent, and PartnerOnline chooses the notice: 0 for offline, 1 for online on another channel.
void TInsteadEcisForm::CancelContract() {
  if (HirerFighting()) return HireNotice("戰鬥中不能解除代練"_b5);
  if (HireWorldById(Partner.Id) != nullptr) return SendAction(5);
  if (PartnerOnline == 0) return HireNotice("對方不在線上"_b5);
  if (PartnerOnline == 1) HireNotice("對方在不同分流，無法解除代練"_b5);
}

void TInsteadEcisForm::QueryTime() {
  if (ContractState == 0) return;
  // The builder refuses index 0, so the index is set for the length of the send only.
  QueryIndex = 1;
  SendAction(14);
  QueryIndex = 0;
}

void TInsteadEcisForm::DblClick() {
  TSe_Form::DblClick();
  if (Handler == nullptr) return;
  const TPoint mouse = Handler->InputDevice.GetMousePos();
  const TPoint at = GetScreenPos();
  // Turns the screen point into one relative to the window, as the test of the figure's area
  // expects.
  WhisperPartner(mouse.X - at.X, mouse.Y - at.Y);
}

void TInsteadEcisForm::WhisperPartner(int32_t x, int32_t y) {
  if (ContractState == 0 || PartnerOnline != 1) return;
  // The partner's figure covers 60 by 60 pixels with the far edges outside: (76, 161) still hits,
  // (77, 161) does not.
  if (x < 17 || x >= 17 + 60 || y < 102 || y >= 102 + 60) return;
  if (Se_InputBar != nullptr) Se_InputBar->SetWhisperTarget(Partner.Id);
}

// Handles another player's wish to be levelled by this one. Stored experience rules it out only
// while no contract runs.
void TInsteadEcisForm::RevRequest(int32_t requesterId) {
  if (ContractState == 0 && StoredExp != 0) {
    HireNotice("記憶卡有經驗值，不能答應代練"_b5);
    // The refusal names the player who asked now, not an earlier one.
    RequesterId = requesterId;
    RefuseRequest(6);
    return;
  }
  // An asker who is not in the world list gets no answer; only the player sees a notice.
  if (HireWorldById(requesterId) == nullptr)
    return HireNotice("該玩家目前不在線上"_b5, kHireAwayMs);
  // Kept before the question opens, since its answers come later and read it from here.
  RequesterId = requesterId;
  if (ContractTalkMsgForm == nullptr) return;
  ContractTalkMsgForm->ShowTimedQuestion(
      "你願意幫我代練嗎?"_b5, kHireQuestionMs, false, false, [this] { AcceptRequest(); },
      [this] { RefuseRequest(6); }, [this] { RefuseRequest(7); });
}

// Repeats the checks of RevRequest, because the asker may have left or experience been stored
// while the question was open. The fight is tested only now.
void TInsteadEcisForm::AcceptRequest() {
  if (HireWorldById(RequesterId) == nullptr) {
    RequesterId = 0;
    return HireNotice("該玩家目前不在線上"_b5, kHireAwayMs);
  }
  if (ContractState == 0 && StoredExp != 0) {
    HireNotice("記憶卡有經驗值，不能答應代練"_b5);
    return RefuseRequest(6);
  }
  if (HirerFighting()) {
    HireNotice("戰鬥中無法請求代練"_b5);
    return RefuseRequest(17);
  }
  SendAction(2);
  RequesterId = 0;
}

// The reasons share their numbers with kResultTexts: 6 is a refusal, 7 no response, 17 busy.
// RequesterId is cleared only after the send, which reads it.
void TInsteadEcisForm::RefuseRequest(uint8_t reason) {
  Reason = reason;
  SendAction(3);
  RequesterId = 0;
}

// Makes this player the hirer. Without the leveller in the world list or the card in the slot, the
// message changes nothing.
void TInsteadEcisForm::RevContractMade(uint8_t slot, int32_t levellerId, int32_t look1,
                                       int32_t look5) {
  const TWorldPlayer* leveller = HireWorldById(levellerId);
  if (leveller == nullptr || BagItemIdAt(slot) != kMemoryCardItem) return;
  Partner.Id = leveller->Id;
  Partner.Name = HireCutName(leveller->Name, 16);
  // The names cross here: the world list's Look1 is the partner's LookByte, while the partner's
  // Look1 and Look5 come from the message.
  Partner.LookByte = leveller->Look1;
  Partner.BodyType = leveller->BodyType;
  Partner.Look1 = look1;
  Partner.Look5 = look5;
  PartnerOnline = 1;
  ShowContractControls(true);
  SetFreeMark(slot, kCardMark);
  ContractState = 1;
  Waiting = false;
}

// Any result ends the waiting, even a code past the table, which shows no text.
void TInsteadEcisForm::RevResult(uint8_t code) {
  Waiting = false;
  if (code < std::size(kResultTexts)) HireNotice(std::string(kResultTexts[code]));
}

// The kind is taken over as the new ContractState, so only 1 and 2 may pass.
void TInsteadEcisForm::RevCardBound(uint8_t kind, uint8_t slot) {
  if ((kind != 1 && kind != 2) || !CardSlotInBag(slot)) return;
  SetFreeMark(slot, kCardMark);
  ContractState = kind;
}

// Without clampNow the new amount stays uncut until the next draw recomputes the bar.
void TInsteadEcisForm::RevStored(uint32_t stored, bool clampNow) {
  StoredExp = stored;
  if (clampNow) RecomputeBar();
}

// Writes the cut amount back, so experience above the capacity is gone from StoredExp even if the
// capacity grows afterwards.
void TInsteadEcisForm::RecomputeBar() {
  const TCardBar bar = CardBar(StoredExp, Capacity);
  StoredExp = bar.Stored;
  BarUnit = bar.Unit;
  BarFill = bar.Fill;
  ExpDigits = DecimalDigits(StoredExp);
}

// Fills in the partner and the stored experience but leaves ContractState alone; that comes from
// RevContractMade or RevCardBound.
void TInsteadEcisForm::RevLevellerData(const TLevellerData& data) {
  Partner.Name = HireCutName(data.Name, 16);
  Partner.Look1 = data.Look1;
  Partner.Look5 = data.Look5;
  Partner.Id = data.Id;
  Partner.LookByte = data.LookByte;
  Partner.BodyType = data.BodyType;
  PartnerOnline = data.Online;
  StoredExp = data.Stored;
  ShowContractControls(true);
  // Must follow the new StoredExp, from which the bar and the digit count are derived.
  RecomputeBar();
}

void TInsteadEcisForm::RevLevellerOnline() {
  PartnerOnline = 1;
  for (TSe_GrBasic* c : {MailIcon, CancelButton, TimeButton})
    if (c != nullptr) c->Show();
}

// Each mark stays as long as its reason does: the window's while the window is open, the card's
// while a contract runs.
void TInsteadEcisForm::RevClearMarks(uint8_t slot) {
  if (!CardSlotInBag(slot)) return;
  if (!Visible) ClearBagMark(slot, kContractWindowMark);
  if (ContractState == 0) ClearBagMark(slot, kCardMark);
}

void TInsteadEcisForm::RevSetCardMark(uint8_t slot) {
  SetFreeMark(slot, kCardMark);
}

// The hirer has one partner, so the index does not matter to him; for the leveller it picks the
// card row and must be in range before Rows is read.
void TInsteadEcisForm::RevRemainingTime(uint8_t index, uint16_t minutes) {
  std::string name;
  if (ContractState == 1) {
    name = Partner.Name;
  } else if (ContractState == 2) {
    if (index < 1 || index > kCardRows || MemCardForm == nullptr) return;
    name = MemCardForm->Rows[index].Name;
  } else {
    return;
  }
  HireNotice("["_b5 + name + "]"_b5 + "代練時間剩餘:"_b5 + "\r" + RemainingTimeText(minutes));
}

// The capacity is updated either way; only an announce value of 1 tells the player.
void TInsteadEcisForm::RevCapacity(uint8_t expansions, uint8_t announce) {
  CardExpansions = expansions;
  Capacity = CardCapacity(expansions);
  if (announce == 1) HireNotice("目前記憶卡容量擴充為:"_b5 + std::to_string(Capacity));
}

// Ends the contract for either side, hence both windows close. StoredExp is kept: with
// ContractState back at 0, the hirer can now use it through UseStored.
void TInsteadEcisForm::ContractEnded(uint8_t slot) {
  ContractState = 0;
  ForgetPartner();
  ShowContractControls(false);
  if (CardSlotInBag(slot)) {
    ClearBagMark(slot, kCardMark);
    ClearBagMark(slot, kContractWindowMark);
  }
  Hide();
  if (MemCardForm != nullptr) MemCardForm->Hide();
}
