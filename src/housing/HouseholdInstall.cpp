/*
 * Ties the household utensils' windows to the connection, the mail system, the chat bar and the
 * scene steps. A click or press opens a window; the window leaves its input in its own fields, and
 * the builders here read those fields when a request is made. Answers from the server travel back
 * through the handlers to the same windows. The furniture mailbox also plugs into the mail system,
 * which opens, places and hides its windows through MailBoxNeighbours. The windows are global
 * pointers that may be null, so they are tested at the time of use.
 */
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "characters/DZ_Player.h"

#include "housing/BlackBoardForm.h"
#include "housing/FishBoxForms.h"
#include "housing/FurMailBox.h"
#include "housing/Household.h"
#include "housing/PortraitForm.h"
#include "housing/UtensilManage.h"
#include "hud/ChatNeighbours.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/files.h"
#include "roles/RoleMessages.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Reset.h"
#include "shell/HandlerNeeds.h"
#include "social/MailBox.h"
#include "social/MailBoxNeighbours.h"
#include "social/MailForms.h"
#include "social/MailRecord.h"
#include "support/big5_chars.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"

namespace {

constexpr uint8_t kHouseholdBoardMajor = 72;
constexpr uint8_t kHouseholdReadBoardSub = 1;
constexpr uint8_t kHouseholdFishTankSub = 160;

bool HouseholdBuildDoorplate(TMessageWriter& m, uint8_t, int32_t) {
  if (!H_doorplateInPutForm) return false;
  const std::string_view text =
      CutBig5(H_doorplateInPutForm->RequestText, TH_doorplateInPutForm::kTextBytes);
  // Tested after the cut, so a request never goes out with an empty text.
  if (text.empty()) return false;
  m.Bytes(text);
  return true;
}

// 72/1 the owner id; 72/2 and 72/3 the owner id, then the slot byte and the text the board
// put in its request field.
bool HouseholdBuildBoard(TMessageWriter& m, uint8_t sub, int32_t) {
  m.Long(UtensilManage.OwnerId);
  // Reading needs the owner id alone, so this sub is served before the window's field is asked
  // for. The others need a field of at least one byte, since field[0] is read below.
  if (sub == kHouseholdReadBoardSub) return true;
  if (!H_BlackBoardForm || H_BlackBoardForm->RequestText.empty()) return false;
  const std::string& field = H_BlackBoardForm->RequestText;
  // With a field of byte 4 followed by "abc", sub 3 sends the 4 alone, while sub 2 sends the 4 and
  // then "abc".
  if (sub == 3) {
    m.Byte(static_cast<uint8_t>(field[0]));
    return true;
  }
  m.Byte(static_cast<uint8_t>(field[0]))
      .Bytes(CutBig5(std::string_view(field).substr(1), TH_BlackBoardForm::kTextBytes));
  return true;
}

bool HouseholdBuildPortrait(TMessageWriter& m, uint8_t, int32_t) {
  // The message carries the number as one byte, hence the limit: 257 would otherwise arrive as
  // utensil 1. 0 means that no frame is chosen.
  if (!PortraitForm || PortraitForm->UtensilNumber == 0 || PortraitForm->UtensilNumber > 255)
    return false;
  m.Byte(static_cast<uint8_t>(PortraitForm->UtensilNumber));
  return true;
}

bool HouseholdIsPortraitFrame(uint16_t item) {
  return item == TPortraitForm::kFirstFrameItem || item == TPortraitForm::kSecondFrameItem;
}

// 14/6: the player's id, the receiver's name (10 bytes at most) and the letter to the end.
bool HouseholdBuildLetter(TMessageWriter& m, uint8_t, int32_t) {
  // A receiver's name is required, but an empty letter is let through. The letter has to stay
  // last, as it runs to the end of the message with no length of its own.
  if (!FurMailBoxForm || !g_Player || FurMailBoxForm->RequestName.empty()) return false;
  m.Long(g_Player->Id)
      .String(FurMailBoxForm->RequestName, TFurMailBoxForm::kReceiverBytes)
      .Bytes(MailCut(FurMailBoxForm->RequestText, kMailTextBytes));
  return true;
}

bool HouseholdIsMailboxUtensil(uint16_t item) {
  return item == kMailboxUtensil || item == kSecondMailboxUtensil;
}

void HouseholdAddMailboxSteps() {
  FlowSteps.EnterScene.Add(TEnterSceneStep::kFurnitureMail, [] {
    if (FurMailBoxForm) FurMailBoxForm->Reset();
    if (ReadFurMailBoxForm) ReadFurMailBoxForm->Reset();
  });
  // The mailbox letters of the old log join the mail box the scene entry loaded.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kMailBox, [] {
    // ImportLogs gets the same 3 that DeleteHomeMailLog passes to MailLogFolder; the two must
    // change together. Without an owner the mail box has nobody to import for.
    if (MailBox && MailBox->HasOwner()) MailBox->ImportLogs(3);
  });
  ResetSteps.Add(TResetStep::kChatAndMail, [] {
    if (FurMailBoxForm) FurMailBoxForm->Reset();
    if (ReadFurMailBoxForm) ReadFurMailBoxForm->Reset();
  });
}

bool HouseholdBuildFeed(TMessageWriter& m, uint8_t, int32_t) {
  if (!FishBoxForm) return false;
  m.Byte(FishBoxForm->PendingAction);
  return true;
}

// Sends the action and a value, where the feed request sends the action alone. Both bytes are read
// when the message is built, so the window must set them before it asks for the request.
bool HouseholdBuildFish(TMessageWriter& m, uint8_t, int32_t) {
  if (!FishBoxForm) return false;
  m.Byte(FishBoxForm->PendingAction).Byte(FishBoxForm->PendingValue);
  return true;
}

// The board shows first and is filled later: request 72/1 goes out here, and the answer comes in
// through the handler of major 72. Without a connection the window still opens, but nothing is
// requested.
void HouseholdOpenBoard() {
  if (!H_BlackBoardForm) return;
  H_BlackBoardForm->Show();
  if (FConnect) FConnect->SedMessage(kHouseholdBoardMajor, kHouseholdReadBoardSub, 0);
}

}  // namespace

// The deleted role's mailbox log folder, named as the mail system names it when it writes
// the logs: every "*.dat" file in it, then the folder.
void DeleteHomeMailLog(int32_t roleId) {
  if (ReadFurMailBoxForm) ReadFurMailBoxForm->Reset();
  // The folder depends on the server's number and flag as well as on the role. Without FCtrl they
  // count as 0 and false.
  RemoveDatFolder(
      MailLogFolder(3, FCtrl ? FCtrl->ServerNumber : 0, FCtrl && FCtrl->ServerFlag != 0, roleId));
}

void FillHomeMailSeams() {
  // The chat bar aims its emoticons at the mail while the mailbox's letter has the keyboard,
  // as it does for the mail system's own writer.
  const auto letterFocused = [] {
    return FurMailBoxForm && FurMailBoxForm->Visible && InputDevice &&
           InputDevice->FFocusedObject.get() == FurMailBoxForm->LetterMemo;
  };
  // The function linked before is captured first and then called from the new one, so the mail
  // system's own writer keeps its answer. It may be empty, hence the test before the call.
  ChatNeighbours.MailMemoFocused.Link(
      [previous = ChatNeighbours.MailMemoFocused.Function(), letterFocused] {
        return letterFocused() || (previous && previous());
      });
  // The letter open for writing takes them, whatever holds the keyboard: the writer and the
  // mail system's own never show together.
  ChatNeighbours.TypeIntoMailMemo.Link(
      [previous = ChatNeighbours.TypeIntoMailMemo.Function()](const std::string& code) {
        // A hidden writer, or one with ViewMode -1, does not take the code; it goes on to the
        // function linked before.
        if (!FurMailBoxForm || !FurMailBoxForm->Visible || FurMailBoxForm->ViewMode == -1) {
          if (previous) previous(code);
          return;
        }
        const std::string text = FurMailBoxForm->LetterText();
        // The code goes in whole or not at all. With two bytes left, a code of three bytes changes
        // nothing, as a cut one would leave a fragment in the letter.
        if (text.size() + code.size() <= kMailTextBytes) FurMailBoxForm->SetLetterText(text + code);
      });
  // False tells the mail system that no window took the letter.
  MailBoxNeighbours.OpenHomeMail = [](int32_t position, const TMailRecord& mail) {
    if (!ReadFurMailBoxForm) return false;
    ReadFurMailBoxForm->ShowLetter(position, mail);
    return true;
  };
  MailBoxNeighbours.HomeMailShown = [](int32_t position) {
    return ReadFurMailBoxForm && ReadFurMailBoxForm->Visible &&
           ReadFurMailBoxForm->CurrentIndex == position;
  };
  // With no name and no id the writer shows or hides; a sent copy's text opens it read only;
  // a name alone addresses a new letter.
  MailBoxNeighbours.OpenHomeWriter = [](const std::string& name, int32_t id,
                                        const std::string& text) {
    TFurMailBoxForm* writer = FurMailBoxForm;
    if (!writer) return;
    // Both must be missing for the toggle. An empty name with a nonzero id goes on below and,
    // without a text, opens a new letter with no receiver filled in.
    if (name.empty() && id == 0) {
      if (writer->Visible) return writer->Hide();
      return writer->Open(0);
    }
    if (!text.empty()) return writer->ViewSent(name, text);
    // The name is set after Open, so nothing Open does to the editor can remove it. It is cut to
    // the same length the letter request allows.
    writer->Open(0);
    writer->ReceiverEditor->SetText(std::string(CutBig5(name, TFurMailBoxForm::kReceiverBytes)));
  };
  MailBoxNeighbours.HideHomeWindows = [] {
    if (FurMailBoxForm && FurMailBoxForm->Visible) FurMailBoxForm->Hide();
    if (ReadFurMailBoxForm && ReadFurMailBoxForm->Visible) ReadFurMailBoxForm->Hide();
  };
  MailBoxNeighbours.PlaceHomeWindows = [](int32_t left, int32_t top) {
    // Both windows get the same corner, whether they are visible or not. The casts give the list
    // one element type, which the loop needs because the two pointers differ in class.
    for (TSe_GrBasic* w : {static_cast<TSe_GrBasic*>(FurMailBoxForm),
                           static_cast<TSe_GrBasic*>(ReadFurMailBoxForm)}) {
      if (!w) continue;
      w->Left = left;
      w->Top = top;
    }
  };
  RoleNeighbours.DeleteHomeMailLog = DeleteHomeMailLog;
}

void InstallHouseholdMessages(TFConnect& c) {
  // Returning true with nothing written makes a request without fields.
  c.RegisterBuilder(kHomeMajor, 45, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  c.RegisterBuilder(kHomeMajor, 46, HouseholdBuildDoorplate);
  for (uint8_t sub : {1, 2, 3}) c.RegisterBuilder(kHouseholdBoardMajor, sub, HouseholdBuildBoard);
  c.RegisterBuilder(kHomeMajor, 66, HouseholdBuildPortrait);
  c.RegisterHandler(
      kHomeMajor, 62,
      Decoded<TPortraitFields>([](const TMessageContext& context, const TPortraitFields& f) {
        if (Need(context, PortraitForm, "portrait window")) PortraitForm->RevPortraitMessage(f);
      }));
  c.RegisterBuilder(kMailMajor, 6, HouseholdBuildLetter);
  c.RegisterHandler(kMailMajor, 16,
                    Decoded<TFurMailFields>(
                        [](const TMessageContext&, const TFurMailFields& f) { RevFurMail(f); }));
  c.RegisterBuilder(kItemMajor, 97, HouseholdBuildFeed);
  c.RegisterBuilder(kItemMajor, 98, HouseholdBuildFish);
  // The whole major goes to the blackboard window undecoded, so a new sub of major 72 has to be
  // read in RevBoardMessage and not registered here.
  c.RegisterMajorHandler(kHouseholdBoardMajor, [](const TMessageContext& context, TMessageView& m) {
    if (Need(context, H_BlackBoardForm, "blackboard window")) H_BlackBoardForm->RevBoardMessage(m);
  });
  c.RegisterHandler(
      kItemMajor, kHouseholdFishTankSub,
      Decoded<TFishTankFields>([](const TMessageContext& context, const TFishTankFields& f) {
        if (Need(context, FishBoxForm, "fish tank window")) FishBoxForm->RevFishTank(f);
      }));
}

// Belongs to a single start-up run: a second one would wrap the chat entries once more around
// themselves.
void InstallHousehold() {
  InstallBoardForms();
  InstallFishBoxForms();
  InstallPortraitForm();
  InstallFurMailBox();
  FillHomeMailSeams();
  HouseholdAddMailboxSteps();
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kServiceWindows, [] {
    if (PortraitForm) PortraitForm->ResetFigures();
  });
}

bool HouseholdVisitorUse(uint16_t item) {
  return HouseholdIsPortraitFrame(item);
}

// The first match takes the click, and false leaves the utensil to the caller. A mailbox or fish
// bowl whose window is missing also ends in false.
bool HouseholdClick(uint16_t number, uint16_t item) {
  if (HouseholdIsMailboxUtensil(item) && FurMailBoxForm) {
    FurMailBoxForm->Open(0);
    return true;
  }
  if (HouseholdIsPortraitFrame(item)) {
    UsePortraitFrame(number, item);
    return true;
  }
  if (TFItem::IsFishBowlUtensil(item) && FishBoxForm) {
    // Food is cleared before the window shows, so the bowl does not open with what was left from
    // an earlier feeding.
    FishBoxForm->FoodManage->ClearFood();
    FishBoxForm->Show();
    return true;
  }
  return false;
}

// Unlike HouseholdClick, the tests are independent and more than one may act on the same press. A
// nonzero grade in the item table opens the blackboard, in a visited home too, while the
// doorplate's input asks for the player's own home.
void HouseholdPress(uint16_t number, uint16_t item, bool own) {
  if (HouseholdIsPortraitFrame(item)) UsePortraitFrame(number, item);
  if (UtensilManage.Items && UtensilManage.Items->GetUtensilGrade(item) != 0) HouseholdOpenBoard();
  if (own && item == kDoorplateUtensil && H_doorplateInPutForm) H_doorplateInPutForm->Show();
}
