/*
 * Lets the player type a new name and asks the server for it, with two figures of the player drawn
 * beside the editor. A server message opens the window; ConfirmClick checks the text and asks,
 * SendRename checks again and sends, and the message builder reads NameEditor and RenameSlot from
 * the global window. The reply goes to RevRenameResult, which closes the window on success and
 * leaves it open for another try when the name is refused.
 */
#include "services/RenameForm.h"

#include <memory>
#include <string>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/LookPreviews.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"

TChangeRoleName* ChangeRoleName = nullptr;

namespace {

constexpr uint8_t kNameMajor = 10;
constexpr uint8_t kRenameSub = 4;
constexpr uint8_t kRenameWindowSub = 179;
constexpr int32_t kRenameFormWidth = 394;
constexpr int32_t kRenameFormHeight = 434;
constexpr int32_t kRenameNoticeMs = 2000;
constexpr uint16_t kRenameTextColor = 0x0841;
constexpr int32_t kRenamePreviewObject = -2;
constexpr uint8_t kRenameStandingFrame = 11;
constexpr uint8_t kRenamePortraitFrame = 2;
// Offsets from the window's corner, not screen places; Draw adds the window's position each frame,
// so the figures follow it.
constexpr TPoint kRenameStandingAt{290, 170};
constexpr TPoint kRenamePortraitAt{100, 135};

}  // namespace

TChangeRoleName::TChangeRoleName()
    : StandingFigure(std::make_unique<THuman>(kRenamePreviewObject)),
      PortraitFigure(std::make_unique<THuman>(kRenamePreviewObject)) {
  Name = "TChangeRoleName";
  SetVisible(false);
  SetPicture("Form_ChangeRoleName", (800 - kRenameFormWidth) / 2, 83, kRenameFormWidth,
             kRenameFormHeight, true, 0, 0, kRenameFormWidth, kRenameFormHeight);
  Width = kRenameFormWidth;
  Height = kRenameFormHeight;
  auto* rules = TSe_GrBasic::Create<TSe_SelectText>(*this);
  rules->SetBounds(57, 320, 275, 60);
  rules->AddItem("不可使用不雅文字命名"_b5, "", "");
  rules->AddItem("不可使用已經存在於遊戲中的重複名稱"_b5, "", "");
  rules->AddItem("建議盡量不要與其他玩家使用類似名稱"_b5, "", "");
  CurrentName = TSe_GrBasic::Create<TSe_Memo>(*this);
  CurrentName->SetPosition(179, 242);
  CurrentName->Width = 110;
  CurrentName->Height = 22;
  NameEditor = TSe_GrBasic::Create<TSe_Editor>(*this);
  // The name editor refuses the space character by its name.
  NameEditor->Name = "CreateRoleName";
  NameEditor->SetPicture("Panel26", 174, 267, 114, 22, true, 0, 0, 104, 14);
  NameEditor->InputColor = kRenameTextColor;
  // The limit counts bytes, not characters: in Big5 a Chinese character takes two, so ten bytes
  // hold five of them. NameRefusal tests the same constant again.
  NameEditor->SetMaxLength(static_cast<int32_t>(kRenameMaxBytes));
  MakePictureButton(*this, "btn_ok_1", 131, 396, 88, 20, [this] { ConfirmClick(); });
  MakePictureButton(*this, "Btn_Cancel_1", 206, 396, 88, 20, [this] { CloseClick(); });
  MakePictureButton(*this, "btn_close_s_3", 345, 26, 88, 18, [this] { CloseClick(); });
}

// The first check that fails gives the text, so an empty name is reported as missing before
// anything else is tested. Without FCtrl the word check is skipped and the name passes on its
// length alone.
std::string TChangeRoleName::NameRefusal(const std::string& name) {
  if (name.empty()) return "沒有名字"_b5;
  if (name.size() > kRenameMaxBytes) return "名字長度過長"_b5;
  if (FCtrl != nullptr && !FCtrl->CheckNameWords(name)) return "請勿使用不合法的字眼"_b5;
  return {};
}

void TChangeRoleName::ConfirmClick() {
  const std::string name = NameEditor->Text;
  if (const std::string refusal = NameRefusal(name); !refusal.empty()) {
    return ShowSystemNotice(refusal, kRenameNoticeMs);
  }
  if (Se_TalkMsgFormPlus == nullptr) return;
  Se_TalkMsgFormPlus->SetModal(false);
  // The question shows the copy taken above, while SendRename reads the editor afresh. The
  // callback holds this, so the window has to outlive the open question.
  Se_TalkMsgFormPlus->ShowQuestion("是否將姓名變更為#R"_b5 + name + "/#R" + " ?", true, false,
                                   [this] { SendRename(); }, {});
}

// Leaves the window open after sending, since only the server's reply tells whether the name was
// accepted.
void TChangeRoleName::SendRename() {
  if (const std::string refusal = NameRefusal(NameEditor->Text); !refusal.empty()) {
    return ShowSystemNotice(refusal, kRenameNoticeMs);
  }
  if (FConnect != nullptr) FConnect->SedMessage(kNameMajor, kRenameSub, 0);
}

void TChangeRoleName::CloseClick() {
  // Goes around Hide, which would empty the editor.
  SetVisible(false);
}

// Shared by two server messages: result 0 of the rename and value 2 of the window message.
void TChangeRoleName::ShowRenamed() {
  ShowSystemNotice("名稱變更成功"_b5, kRenameNoticeMs);
}

// Results 1 and 2 keep the window and the typed text, so the player can change the name and
// confirm again. Unknown results are ignored.
void TChangeRoleName::RevRenameResult(uint8_t result) {
  switch (result) {
    case 0:
      ShowRenamed();
      // Hide also empties the editor, so the accepted name is not offered at the next opening.
      Hide();
      if (Se_EquipForm2 != nullptr) Se_EquipForm2->Hide();
      return;
    case 1:
      return ShowSystemNotice("名字重複使用，請重新取名！"_b5, kRenameNoticeMs);
    case 2:
      return ShowSystemNotice("名字不合法，請重新取名！"_b5, kRenameNoticeMs);
    default:
      return;
  }
}

// Defined here because the header only declares THuman, and unique_ptr needs the complete type to
// delete it.
TChangeRoleName::~TChangeRoleName() = default;

// Takes the slot and the look once per opening. RenameSlot goes into the request later, so a
// change of UseSlot in the meantime does not alter which slot is sent.
void TChangeRoleName::Show() {
  // The rename item's slot the bag kept when it asked for this window.
  if (ThingManage != nullptr) RenameSlot = ThingManage->UseSlot;
  TSe_FixedForm::Show();
  // The frame is set after the copy so that nothing copied from the player can replace it.
  StandingFigure->CopyLookFromPlayer();
  // Frame 11: standing, facing the viewer.
  StandingFigure->Frame = kRenameStandingFrame;
}

void TChangeRoleName::Hide() {
  TSe_FixedForm::Hide();
  NameEditor->SetText({});
}

void TChangeRoleName::Draw() {
  // Refilled each frame, so a name that changes while the window is open shows at once; without
  // the clear, a line would be added per frame.
  CurrentName->Clear(false);
  CurrentName->AddLine(g_Player != nullptr ? g_Player->Name : std::string());
  TSe_FixedForm::Draw();
  if (!Visible) return;
  const TPoint at = GetScreenPos();
  THuman& standing = *StandingFigure;
  standing.PosX = standing.ScreenX = at.X + kRenameStandingAt.X;
  standing.PosY = standing.ScreenY = at.Y + kRenameStandingAt.Y;
  if (Twb_MemSur* back = DrawableBackSurface())
    standing.Draw(*back, TFigureDrawOptions{0, 1, 0, 255});
  THuman& portrait = *PortraitFigure;
  // The copy comes first because the position and frame set after it must differ from the standing
  // figure's. Copying the finished figure gives both the same look.
  portrait.Assign(standing);
  portrait.PosX = portrait.ScreenX = at.X + kRenamePortraitAt.X;
  portrait.PosY = portrait.ScreenY = at.Y + kRenamePortraitAt.Y;
  portrait.Frame = kRenamePortraitFrame;
  portrait.FrameIndex = 0;
  // A portrait that cannot be drawn leaves its place empty.
  DrawHumanLook(portrait);
}

void InstallRenameForm() {
  SetWindowMaker("TChangeRoleName", ChangeRoleName);
}

void InstallRenameMessages(TFConnect& connect) {
  // The slot goes first and the name last. Only an empty name is refused here; the length and word
  // checks are made in SendRename before the message is asked for.
  connect.RegisterBuilder(kNameMajor, kRenameSub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (ChangeRoleName == nullptr || ChangeRoleName->NameEditor->Text.empty()) return false;
    m.Long(ChangeRoleName->RenameSlot);
    m.Bytes(ChangeRoleName->NameEditor->Text);
    return true;
  });
  connect.RegisterHandler(
      kItemMajor, kRenameWindowSub,
      Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (!Need(context, ChangeRoleName, "rename window")) return;
        // Value 1 opens the window and 2 only announces success; other values do nothing. This
        // message comes under the item major, the rename result under the name major.
        if (f.Value == 1) ChangeRoleName->Show();
        if (f.Value == 2) ChangeRoleName->ShowRenamed();
      }));
  connect.RegisterHandler(
      kNameMajor, kRenameSub,
      Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (Need(context, ChangeRoleName, "rename window"))
          ChangeRoleName->RevRenameResult(f.Value);
      }));
}
