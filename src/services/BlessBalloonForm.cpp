/*
 * Lets the player pick who receives a blessing and hands the choice on to the message entry.
 * OpenForSlot takes hold of a bag cell by storing BagSlot and marking the cell, and the receiver's
 * name is then typed or picked. Send turns the name into an id, gives slot and receiver to
 * EnterMsgForm2 and only turns this window invisible, so the balloon stays held while the text is
 * written. The server's answer comes back through RevResult, which ends the hold. Slot and mark
 * belong together, and Release is where both are dropped.
 */
#include "services/BlessBalloonForm.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/DZ_ThingManage.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/EnterMsgForm2.h"
#include "services/PickPlayerNames.h"
#include "services/RepairForm.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"

TBlessBalloonForm* BlessBalloonForm = nullptr;

namespace {

constexpr int32_t kBalloonNoticeMs = 2000;
constexpr int32_t kBalloonAwayMs = 1500;
constexpr uint8_t kBalloonChatKind = 0;
constexpr uint8_t kBalloonChatColour = 255;
constexpr const char* kBalloonPictureName = "Icon_beatify";

// Bag cells count from 1, so 0 can stand for "no balloon held" in BagSlot and fails this test.
bool BalloonSlotInBag(int slot) {
  return slot >= 1 && slot <= kBagSlots;
}

// Null covers an empty name, a world list not yet made and a player not found; the callers treat
// all three as "not online".
const TWorldPlayer* BalloonWorldByName(const std::string& name) {
  return WHumManage != nullptr && !name.empty() ? WHumManage->FindByName(name, false) : nullptr;
}

// A player's name: the player's own, else the scene figure's, else the world list's.
std::string BalloonNameOf(int32_t id) {
  if (g_Player != nullptr && id == g_Player->Id) return g_Player->Name;
  // A figure whose name is still empty is passed over, so the world list gets its turn.
  if (g_HumManage != nullptr)
    if (const TPlayers* figure = SceneHuman(g_HumManage->IndexOfId(id));
        figure != nullptr && !figure->Name.empty())
      return figure->Name;
  if (WHumManage != nullptr)
    if (const TWorldPlayer* w = WHumManage->FindById(id); w != nullptr) return w->Name;
  return {};
}

// Wire reader for 23/215; it fills a TBalloonResult that RevResult takes whole.
struct TBalloonFields {
  TBalloonResult Result;
  void Read(TMessageView& m) {
    Result.Kind = m.ReadByte();
    // Only the announcement is read further; for other kinds the ids stay 0 and the text empty.
    if (Result.Kind != 4) return;
    Result.SenderId = m.ReadLong();
    Result.ReceiverId = m.ReadLong();
    // Takes everything left in the message, so it has to be the last read.
    Result.Text = std::string(m.ReadRest());
  }
};

}  // namespace

namespace {
// The list of receiver names: rows 26 high, the rail and its arrows to the right.
const TNameListPlace kBalloonNameList{22, 118, 163, 236, 26, 192, 123, 226, 106, 348, false};
}  // namespace

std::string BalloonLine(const std::string& sender, const std::string& receiver, bool self,
                        const std::string& text) {
  if (self) return sender + "說"_b5 + text;
  return sender + "對"_b5 + receiver + "說"_b5 + text;
}

TBlessBalloonForm::TBlessBalloonForm() {
  Name = "TBlessBalloonForm";
  SetVisible(false);
  // Centred on an 800 x 600 screen: (800 - 228) / 2 = 286 across, (600 - 399) / 2 = 100 down.
  SetPicture("Form_Magnet_1", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, false, 0, 0,
             0, 0);
  Width = kWidth;
  Height = kHeight;
  MakePictureButton(*this, "Btn_Close_2", 113, 366, 39, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 178, 26, 18, 18, [this] { Hide(); });
  // The sources are numbered 1 and 2, with boxes at x 20 and 76; entry 0 of SourceChecks and
  // SourceOn is not used.
  for (int i = 1; i <= 2; ++i)
    SourceChecks[static_cast<size_t>(i)] = MakePictureButton(
        *this, "btn_Check_1", 20 + 56 * (i - 1), 89, 16, 16, [this, i] { ToggleSource(i); });
  MakePictureButton(*this, "Btn_OK_2", 68, 366, 39, 20, [this] { Send(); });
  NameList = MakeNameList(*this, kBalloonNameList, [this](const std::string& name) {
               PickName(name);
             }).List;
  NameList->Name = "GohereList";
  NameEditor = MakeNameEditor(*this, TRect{96, 64, 96 + 86, 64 + 20}, true);
  NameEditor->OnEnter = [this](uint16_t&, TShiftState) { Send(); };
  // The balloon's picture is a loose file beside the skins, not a member of their archive.
  BalloonPicture = CachePicIndex(kBalloonPictureName);
  if (BalloonPicture < 0 && CachePicDB != nullptr) {
    CachePicDB->LoadBmpFile("default\\", kBalloonPictureName, true, 0);
    // Looked up again after loading; if the index is still negative, Draw leaves the picture out.
    BalloonPicture = CachePicIndex(kBalloonPictureName);
  }
}

void TBlessBalloonForm::Draw() {
  TSe_Form::Draw();
  if (BalloonPicture < 0) return;
  const TPoint at = GetScreenPos();
  DrawPicPiece(BalloonPicture, TRect{0, 0, 76, 34}, at.X + 74, at.Y + 11);
}

void TBlessBalloonForm::OpenForSlot(int slot) {
  if (!BalloonSlotInBag(slot)) return;
  // Has to come before the new slot is stored: putting the entry window away also hides this one
  // through HideBalloonWindow, and that clears BagSlot.
  if ((Visible || (EnterMsgForm2 != nullptr && EnterMsgForm2->Visible)) && EnterMsgForm2 != nullptr)
    EnterMsgForm2->Hide();
  // A balloon still held from an earlier opening is let go first: its cell keeps no mark.
  if (BagSlot != 0 && BagSlot != slot) ClearBagMark(BagSlot, kBalloonMark);
  BagSlot = static_cast<uint8_t>(slot);
  // A cell with a lock code gets no balloon mark, though its slot is still held.
  if (PlayerStores != nullptr && PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode == 0)
    SetBagMark(slot, kBalloonMark);
  PlaceBesideCharacterWindow(*this);
  Show();
  if (Se_EquipForm2 != nullptr) Se_EquipForm2->Hide();
}

void TBlessBalloonForm::Show() {
  TSe_Form::Show();
  FillNameList();
  NameEditor->Clear();
}

// With BagSlot at 0 the range test fails and only the name is cleared, so a repeated call does no
// more.
void TBlessBalloonForm::Release() {
  if (BalloonSlotInBag(BagSlot)) ClearBagMark(BagSlot, kBalloonMark);
  BagSlot = 0;
  NameEditor->Clear();
}

// Hiding always lets the balloon go. Where it must stay held, as in Send, SetVisible(false) is
// used instead.
void TBlessBalloonForm::Hide() {
  Release();
  TSe_Form::Hide();
}

void TBlessBalloonForm::FillNameList() {
  Names = PickPlayerNames(SourceOn[1] != 0, SourceOn[2] != 0);
  ShowNames(NameList, Names);
}

void TBlessBalloonForm::ToggleSource(int source) {
  if (source < 1 || source > 2) return;
  ToggleSourceCheck(SourceOn[static_cast<size_t>(source)],
                    SourceChecks[static_cast<size_t>(source)]);
  FillNameList();
}

// Only a name found online reaches the editor. The focus moves there as well, so Enter can send at
// once.
void TBlessBalloonForm::PickName(const std::string& name) {
  if (BalloonWorldByName(name) != nullptr) {
    SetName(name);
    if (Handler != nullptr) Handler->InputDevice.SetFocusObject(NameEditor);
    return;
  }
  SystemNotice("該玩家目前不在線上"_b5, kBalloonAwayMs);
}

void TBlessBalloonForm::SetName(const std::string& name) {
  // At most 14 bytes are kept. A Chinese character takes two in Big5, so seven of them fill the
  // limit.
  NameEditor->SetText(std::string(CutBig5(name, kNameBytes)));
}

void TBlessBalloonForm::Send() {
  if (g_Player == nullptr || IsFighting(static_cast<const THuman*>(g_Player))) return;
  // The cell is read again at sending, since its content may have changed after the window opened.
  if (BagItemIdAt(BagSlot) != kBlessBalloonItem) return;
  const std::string& name = NameEditor->Text;
  if (name.empty()) return SystemNotice("請輸入對象名字"_b5, kBalloonNoticeMs);
  // The player's own name needs no lookup; a balloon may be sent to oneself.
  TargetId = g_Player->Id;
  if (name != g_Player->Name) {
    const TWorldPlayer* receiver = BalloonWorldByName(name);
    if (receiver == nullptr)
      return SystemNotice("目前線上找不到符合名字的玩家"_b5, kBalloonNoticeMs);
    TargetId = receiver->Id;
  }
  // Tested before anything is hidden: if the entry window is missing or already open, this window
  // stays up with its balloon.
  if (EnterMsgForm2 == nullptr || EnterMsgForm2->Visible) return;
  // Made invisible without letting the balloon go: the entry window sends with it.
  SetVisible(false);
  EnterMsgForm2->ReceiverId = TargetId;
  EnterMsgForm2->BalloonSlot = BagSlot;
  EnterMsgForm2->Show();
}

// Kinds 0 to 3 answer the player's own request, 4 is the announcement, and higher kinds are
// ignored.
void TBlessBalloonForm::RevResult(const TBalloonResult& result) {
  if (result.Kind <= 3) {
    static constexpr std::string_view kTexts[] = {
        "", "請勿使用不合法的字眼"_b5, "您已被列入黑名單不可以使用"_b5, "對象戰鬥中不可以使用"_b5};
    // Kind 0 shows no notice but still goes on to release the balloon and allow sending again. The
    // index stays within the four texts because of the test above.
    if (result.Kind != 0) SystemNotice(std::string(kTexts[result.Kind]), kBalloonNoticeMs);
    Release();
    if (EnterMsgForm2 != nullptr) EnterMsgForm2->MaySend = true;
    return;
  }
  if (result.Kind != 4) return;
  const bool fromMe = g_Player != nullptr && result.SenderId == g_Player->Id;
  const std::string sender = BalloonNameOf(result.SenderId);
  const std::string receiver = BalloonNameOf(result.ReceiverId);
  // Somebody else's announcement must not free a balloon this player is holding, so only the
  // sender lets go.
  if (fromMe) Release();
  // The sender's figure, the player's own or one standing in the scene, lights up.
  if (fromMe) {
    g_Player->StartBalloonEffect();
  } else if (g_HumManage != nullptr) {
    if (TPlayers* figure = SceneHuman(g_HumManage->IndexOfId(result.SenderId)); figure != nullptr)
      figure->StartBalloonEffect();
  }
  if (TalkMsgForm != nullptr)
    TalkMsgForm->AddTalkMsg(
        0, BalloonLine(sender, receiver, result.SenderId == result.ReceiverId, result.Text),
        kBalloonChatKind, kBalloonChatColour);
}

void InstallBalloonMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kItemMajor, kBalloonResultSub,
      Decoded<TBalloonFields>([](const TMessageContext& context, const TBalloonFields& f) {
        if (Need(context, BlessBalloonForm, "blessing balloon window"))
          BlessBalloonForm->RevResult(f.Result);
      }));
}

void FillBalloonNeighbours() {
  // The message entry put away (sent, cancelled or closed) puts the balloon window away too,
  // so the balloon's cell is free for the next use.
  EventNeighbours.HideBalloonWindow = [] {
    // After Send the window is already invisible but still holds the balloon; this Hide is what
    // then drops the mark and the slot.
    if (BlessBalloonForm != nullptr) BlessBalloonForm->Hide();
  };
}
