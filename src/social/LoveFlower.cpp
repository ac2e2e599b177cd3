/*
 * Sends a short text with a flower to another player and shows the flowers the server reports.
 * UseItem locks the bag cell and opens the name window; OkClick settles TargetId and hands over to
 * the message box, whose Send builds Body from both windows and raises FlowerPending.
 * RevFlowerResult lowers it again and frees the cell. The two windows reach each other through the
 * globals, and the cell stays locked from UseItem until an answer or a cancel.
 */
#include "social/LoveFlower.h"

#include <algorithm>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "hud/ChatText.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/DZ_ThingManage.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "shell/DZ_Ctrl.h"
#include "shell/FightState.h"
#include "social/AC_ICQList.h"
#include "social/HL_MagnetForm.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_ScrollButton.h"
#include "ui/ui_display.h"

TLoveFlowerForm* LoveFlowerForm = nullptr;
TEnterMsgForm* EnterMsgForm = nullptr;

namespace {

constexpr int32_t kFlowerListLeft = 22;
constexpr int32_t kFlowerListTop = 118;
constexpr int32_t kFlowerListWidth = 163;
constexpr int32_t kFlowerRowHeight = 26;
constexpr int kFlowerShownRows = 9;
constexpr uint8_t kFlowerColour = 4;
constexpr int32_t kFlowerPictureWidth = 76;
constexpr int32_t kFlowerPictureHeight = 34;

void FlowerNotice(const std::string& text, int32_t ms = notice::kPlainMs) {
  SystemNotice(text, ms);
}

// IndexOfName answers 0 when the name is not listed, so index 0 is treated as nobody.
const TWorldPlayer* ListedByName(const std::string& name) {
  if (!WHumManage) return nullptr;
  const int w = WHumManage->IndexOfName(name, false);
  return w != 0 ? WHumManage->WorldPlayers[static_cast<size_t>(w)].get() : nullptr;
}

// The name of an id for the love-flower line: the player's own, the scene figure's, else
// the world list's.
std::string FlowerName(int32_t id) {
  if (g_Player && id == g_Player->Id) return g_Player->Name;
  // A figure without a name falls through to the world list, and an id known nowhere gives an
  // empty string.
  if (g_HumManage) {
    if (const THuman* figure = SceneHuman(g_HumManage->IndexOfId(id));
        figure && !figure->Name.empty())
      return figure->Name;
  }
  const TWorldPlayer* entry = WHumManage ? WHumManage->FindById(id) : nullptr;
  return entry ? entry->Name : std::string();
}

// Narrows the view from both ends and copies once: " hi\r\n" becomes "hi", while blanks inside the
// text stay. Working by bytes cannot split a Big5 character, whose second byte is never one of
// these four.
std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

// The reads follow the order of the message. Result 0 carries just a code byte; other results can
// come without names, and then Named is not raised and RevFlowerResult adds no chat line.
void TFlowerResultFields::Read(TMessageView& m) {
  Result = m.ReadByte();
  if (Result == 0) {
    Code = m.ReadByte();
    return;
  }
  if (m.size() <= 3) return;
  Named = true;
  SenderId = m.ReadLong();
  ReceiverId = m.ReadLong();
  Text = std::string(m.ReadRest());
}

// Ids of A and B with the text "hi" give "A對B說hi". An id that FlowerName cannot resolve leaves its
// place empty.
std::string FlowerLine(int32_t senderId, int32_t receiverId, const std::string& text) {
  return FlowerName(senderId) + "對"_b5 + FlowerName(receiverId) + "說"_b5 + text;
}

// --- The flower window ---------------------------------------------------------------------

TLoveFlowerForm::TLoveFlowerForm() {
  Name = "TLoveFlowerForm";
  SetPicture("Form_Magnet_1", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  SetVisible(false);
  NameEdit = TSe_GrBasic::Create<TSe_Editor>(*this);
  NameEdit->SetPosition(96, 64);
  NameEdit->Width = 86;
  NameEdit->Height = 20;
  NameEdit->SetMaxLength(14);
  ScrollBar = Create<TSe_ScrollButton>(*this);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 0, 0);
  ScrollBar->SetPicture("Rail_H5", 192, 123, 17, 226, false, 0, 0, 0, 0);
  ScrollBar->SetRange(0, kFlowerShownRows);
  ScrollBar->OnChange = [this] {
    // With 20 names the top row can go up to 11, which still fills all nine rows; a list that fits
    // keeps it at 0.
    TopRow = std::clamp(static_cast<int>(ScrollBar->Position), 0,
                        std::max(0, static_cast<int>(Names.size()) - kFlowerShownRows));
  };
  LineUpButton =
      MakePictureButton(*this, "Btn_ArrowUp_1", 192, 106, 17, 17, [this] { ScrollBar->LineUp(); });
  LineDownButton = MakePictureButton(*this, "Btn_ArrowDn_1", 192, 348, 17, 17,
                                     [this] { ScrollBar->LineDown(); });
  checks_[1] = MakePictureButton(*this, "btn_Check_1", 20, 89, 16, 16, [this] { CheckClick(1); });
  checks_[2] = MakePictureButton(*this, "btn_Check_1", 76, 89, 16, 16, [this] { CheckClick(2); });
  MakePictureButton(
      *this, "Btn_OK_2", 68, 366, 39, 20, [this] { OkClick(); }, "使用"_b5);
  MakePictureButton(
      *this, "Btn_Close_2", 113, 366, 39, 20, [this] { CloseClick(); }, "[ESC]");
  MakePictureButton(
      *this, "Btn_Close_s_1", 178, 26, 18, 18, [this] { CloseClick(); }, "[ESC]");
  if (CachePicDB) {
    CachePicDB->LoadBmpFile("default\\", "Flower", true, 0);
    FlowerPicture = CachePicDB->GetPicIndex("Flower");
    // A negative index means the picture is not in the cache, so loading is tried once more. If
    // that fails too, Draw leaves the picture out.
    if (FlowerPicture < 0) {
      CachePicDB->LoadBmpFile("default\\", "Flower", true, 0);
      FlowerPicture = CachePicDB->GetPicIndex("Flower");
    }
  }
}

// Cells are numbered from 1, so 0 is turned away and kBagSlots itself is valid. The lock is set
// before the window opens and lasts beyond it, through the message box.
void TLoveFlowerForm::UseItem(uint8_t slot) {
  if (slot == 0 || slot > kBagSlots) return;
  // A flower still locked from an earlier use is let go: only one cell is ever held.
  if (BagSlot != 0 && BagSlot != slot) ReleaseBagSlot();
  BagSlot = slot;
  if (PlayerStores) PlayerStores->BagLocks[slot].LockCode = kFlowerCellLock;
  // The window goes to the left of the equipment window; if that window's Left is smaller than
  // this one's Width, there is no room and it goes to the right.
  if (Se_EquipForm2) {
    Top = Se_EquipForm2->Top;
    Left = Se_EquipForm2->Left - Width >= 0 ? Se_EquipForm2->Left - Width
                                            : Se_EquipForm2->Left + Se_EquipForm2->Width;
  }
  Show();
}

void TLoveFlowerForm::Show() {
  FillNameList();
  TSe_FixedForm::Show();
}

void TLoveFlowerForm::FillNameList() {
  Names = FriendAndMemberNames(Checked[1], Checked[2]);
}

// Box 1 stands for the friends and box 2 for the organisation members, the order in which
// FillNameList passes them.
void TLoveFlowerForm::CheckClick(int box) {
  if (box < 1 || box > 2) return;
  const size_t k = static_cast<size_t>(box);
  TSe_FixedButton* button = checks_[k];
  // The picture is chosen from the state before the flip below, so a box that is checked now gets
  // the unchecked picture. Moving the flip above this line would turn the pictures round.
  button->SetPicture(Checked[k] ? "btn_UnCheck_1" : "btn_Check_1", button->Left, button->Top, 16,
                     16, true, 0, 0, 16, 16);
  Checked[k] = !Checked[k];
  FillNameList();
}

// Only a name on the world list is taken over; otherwise the text already in NameEdit stays.
void TLoveFlowerForm::ListClick(int row) {
  if (row < 0 || row >= static_cast<int>(Names.size())) return;
  const std::string& name = Names[static_cast<size_t>(row)];
  if (ListedByName(name))
    NameEdit->SetText(name);
  else
    FlowerNotice("該玩家目前不在線上"_b5, notice::kShortMs);
}

void TLoveFlowerForm::OkClick() {
  if (!g_Player || IsFighting(g_Player)) return;
  // The range test has to come first, because BagSlot indexes the bag in the last part.
  if (!PlayerStores || BagSlot < 1 || BagSlot > kBagSlots ||
      PlayerStores->Bag[BagSlot].ItemId != kLoveFlowerItem)
    return;
  const std::string name = NameEdit->Text;
  if (name.empty()) return FlowerNotice("請輸入對象名字"_b5);
  if (name == g_Player->Name) return FlowerNotice("不可對自己使用"_b5);
  const TWorldPlayer* target = ListedByName(name);
  if (!target) return FlowerNotice("目前線上找不到符合名字的玩家"_b5);
  // TargetId outlives this window: TEnterMsgForm::Send reads it later, so the flower goes to the
  // player found now and the name is not looked up again.
  TargetId = target->Id;
  if (EnterMsgForm && !EnterMsgForm->Visible) {
    // The cell stays locked while the message box is open.
    Hide();
    EnterMsgForm->Show();
    // Empties the field for the next use; the target is already held as an id.
    NameEdit->SetText({});
  }
}

// Leaving by a button gives the cell back, unlike the plain Hide in OkClick, which keeps it for
// the message box.
void TLoveFlowerForm::CloseClick() {
  ReleaseBagSlot();
  Hide();
}

// ESC does not pass through CloseClick, so the cell has to be released here too, or it would stay
// locked with no window open.
bool TLoveFlowerForm::CloseByEsc() {
  ReleaseBagSlot();
  return TSe_FixedForm::CloseByEsc();
}

void TLoveFlowerForm::ReleaseBagSlot() {
  if (BagSlot >= 1 && BagSlot <= kBagSlots && PlayerStores) {
    TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(BagSlot)];
    // Only the flower's own lock is taken off; a different code in the cell was set for something
    // else and stays. A second call does nothing, since BagSlot is 0 by then.
    if (lock.LockCode == kFlowerCellLock) lock.LockCode = 0;
  }
  BagSlot = 0;
}

// Results 0 and 1 answer this player's own request, so both lower FlowerPending and free the cell.
// Result 2 reports a flower by its receiver and touches neither, since a request of this player
// may still be open.
void TLoveFlowerForm::RevFlowerResult(const TFlowerResultFields& result) {
  switch (result.Result) {
    case 0: {
      switch (result.Code) {
        case 1:
          FlowerNotice("您已被列入黑名單不可以使用"_b5);
          break;
        case 2:
          FlowerNotice("對象戰鬥中不可以使用"_b5);
          break;
        case 3:
          FlowerNotice("對方不在線上"_b5);
          break;
        case 4:
          FlowerNotice("請勿使用不合法的字眼"_b5);
          break;
        default:
          break;
      }
      // Done for unknown codes as well, which show no notice; while the flag is up, Send refuses
      // every further flower.
      if (g_Player) g_Player->FlowerPending = 0;
      ReleaseBagSlot();
      return;
    }
    case 1:
      if (g_Player) g_Player->FlowerPending = 0;
      if (result.Named && TalkMsgForm)
        TalkMsgForm->AddTalkMsg(0, FlowerLine(result.SenderId, result.ReceiverId, result.Text),
                                kChatBouquet, kFlowerColour);
      ReleaseBagSlot();
      return;
    case 2: {
      if (!result.Named || !g_Player) return;
      // The receiver gets the light and the chat line. Other players see only the light on his
      // figure, provided he is in their scene.
      if (result.ReceiverId == g_Player->Id) {
        g_Player->StartTenSecondLight();
        if (TalkMsgForm)
          TalkMsgForm->AddTalkMsg(0, FlowerLine(result.SenderId, result.ReceiverId, result.Text),
                                  kChatBouquet, kFlowerColour);
        return;
      }
      if (!g_HumManage) return;
      if (TPlayers* figure = SceneHuman(g_HumManage->IndexOfId(result.ReceiverId)))
        figure->StartTenSecondLight();
      return;
    }
    default:
      return;
  }
}

void TLoveFlowerForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TPoint at = GetScreenPos();
  if (CachePicDB && FlowerPicture >= 0)
    CachePicDB->DrawPicRect(FlowerPicture, at.X + 74, at.Y + 11,
                            TRect{0, 0, kFlowerPictureWidth, kFlowerPictureHeight}, true);
  const TDrawTarget target = *surface;
  TTextStyle style;
  style.Foreground = TextColor;
  // Names may have changed since the last draw, so the bar's range and TopRow are corrected before
  // any row is read.
  ScrollBar->SetRange(static_cast<int32_t>(Names.size()), kFlowerShownRows);
  TopRow = std::clamp(TopRow, 0, std::max(0, static_cast<int>(Names.size()) - kFlowerShownRows));
  for (int k = 0; k < kFlowerShownRows && TopRow + k < static_cast<int>(Names.size()); ++k)
    DrawText(target, at.X + kFlowerListLeft + 4, at.Y + kFlowerListTop + 4 + kFlowerRowHeight * k,
             Names[static_cast<size_t>(TopRow + k)], style);
}

void TLoveFlowerForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  const int32_t x = X - Left - kFlowerListLeft;
  const int32_t y = Y - Top - kFlowerListTop;
  // Testing y before dividing matters: a click just above the list, say at y -3, would otherwise
  // round to row 0. Inside it, y 52 is shown row 2; y 234 gives row 9, which is past the last
  // shown one and ignored.
  if (x < 0 || x >= kFlowerListWidth || y < 0) return;
  const int row = y / kFlowerRowHeight;
  if (row < kFlowerShownRows) ListClick(TopRow + row);
}

// --- The message entry box -----------------------------------------------------------------

TEnterMsgForm::TEnterMsgForm() {
  Name = "TEnterMsgForm";
  SetPicture("Form_DupEnterMsg", platform::kFrameWidth / 2, 0, kWidth, kHeight, true, 0, 0, kWidth,
             kHeight);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Cancel_1", 148, 130, 56, 20, [this] { Cancel(); });
  MakePictureButton(*this, "Btn_OK_1", 60, 130, 56, 20, [this] { Send(); });
  MakePictureButton(*this, "Btn_Close_s_1", 212, 24, 18, 18, [this] { Cancel(); });
  Memo = TSe_GrBasic::Create<TSe_Memo>(*this);
  Memo->SetBounds(22, 68, 221, 56);
  Memo->TextColor = 0;
  Memo->MaxLength = kTextBytes;
}

void TEnterMsgForm::Show() {
  TSe_Form::Show();
  // The focus goes to the memo so that typing starts there without a click.
  if (Handler) Handler->InputDevice.SetFocusObject(Memo);
}

void TEnterMsgForm::SetText(const std::string& text) {
  Memo->SetTextEx(text, 0);
}

// Empty lines are dropped and each kept one ends in a line break: "a", "", "b" become
// "a\r\nb\r\n". A memo with only empty lines gives an empty string.
std::string TEnterMsgForm::LineText() const {
  std::string text;
  for (const std::string& line : Memo->Lines) {
    if (line.empty()) continue;
    text += line + "\r\n";
  }
  return text;
}

// ESC counts as Cancel, which already hides the box, so the base class is not called and true is
// returned at once.
bool TEnterMsgForm::CloseByEsc() {
  Cancel();
  return true;
}

// Nothing was sent, so no server answer will come to free the cell; it has to be released here.
void TEnterMsgForm::Cancel() {
  Hide();
  Memo->Clear(false);
  if (LoveFlowerForm) LoveFlowerForm->ReleaseBagSlot();
}

void TEnterMsgForm::Send() {
  // While an earlier flower is unanswered a new one is not sent: the click does nothing, and the
  // box and its text stay.
  if (!LoveFlowerForm || LoveFlowerForm->TargetId == 0 || !g_Player || g_Player->FlowerPending != 0)
    return;
  const std::string lines = LineText();
  // A refused text stays in the memo and the box stays open, so the player can change it and try
  // again.
  if (!TFCtrl::CheckFilterWords(lines)) return FlowerNotice("請勿使用不合法的字眼"_b5);
  const std::string trimmed = Trimmed(lines);
  TMessageWriter body;
  body.Byte(static_cast<uint8_t>(LoveFlowerForm->BagSlot & 0xFF))
      .Long(LoveFlowerForm->TargetId)
      .Byte(static_cast<uint8_t>(std::min<size_t>(trimmed.size(), 255)))
      .Bytes(lines);
  // Body and the pending flag are both in place before SedMessage is called.
  Body = body.bytes();
  g_Player->FlowerPending = 1;
  Memo->Clear(false);
  if (FConnect) FConnect->SedMessage(kFlowerMajor, kFlowerRequest, 0);
  // Hides without releasing the cell, unlike Cancel: the flower stays locked until RevFlowerResult
  // brings result 0 or 1.
  Hide();
}
