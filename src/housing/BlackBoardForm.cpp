/*
 * Runs the doorplate's input window and the blackboard window. A click on a board row goes through
 * RowAt to SelectSlot, which decides whether the player may write, only delete, or do neither. The
 * buttons then put their text into RequestText and send a request that names just the message
 * codes, so RequestText must be filled before BoardSend. The board's contents change when
 * RevBoardMessage takes in a list from the server, not when a request is sent. EndEdit returns the
 * window to its idle state after a request, a cancel or a hide.
 */
#include "housing/BlackBoardForm.h"

#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/HomeState.h"
#include "housing/UtensilManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "social/MailRecord.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"

TH_doorplateInPutForm* H_doorplateInPutForm = nullptr;
TH_BlackBoardForm* H_BlackBoardForm = nullptr;

namespace {

constexpr uint8_t kBoardClearDoorplateSub = 45;
constexpr uint8_t kBoardSetDoorplateSub = 46;
constexpr uint8_t kBlackBoardMajor = 72;
constexpr uint8_t kBoardWriteSub = 2;
constexpr uint8_t kBoardDeleteSub = 3;
constexpr uint16_t kBoardColour = 0xFFE0;
constexpr uint16_t kBoardOldColour = 0xF800;
constexpr int32_t kBoardRowWidth = 383;
// The constant is 16 and not 17 because message positions count from 1: an entry whose slot byte
// is at position p ends at p + 16 plus both text lengths.
constexpr int32_t kBoardRowHeight = 45;
// The fixed part of an entry after its slot byte: two lengths and the date-time.
constexpr int64_t kBoardEntryFixed = 16;

void BoardSend(uint8_t major, uint8_t sub) {
  if (FConnect) FConnect->SedMessage(major, sub, 0);
}

std::string BoardPlayerName() {
  return g_Player ? g_Player->Name : std::string();
}

// Without a player the answer is no, whatever owner the home has.
bool BoardPlayerIsOwner() {
  return g_Player && UtensilManage.OwnerId == g_Player->Id;
}

void BoardText(int32_t x, int32_t y, std::string_view text, uint16_t colour) {
  Twb_MemSur* surface = UIDisplay.BackSurface;
  if (!surface || text.empty()) return;
  TTextStyle style;
  style.Foreground = colour;
  DrawText(*surface, x, y, text, style);
}

}  // namespace

TH_doorplateInPutForm::TH_doorplateInPutForm() {
  Name = "TH_doorplateInPutForm";
  // Centres the window on the 800 x 600 screen; 800 - 209 = 591 halves to 295, the fraction being
  // dropped.
  SetPicture("Form1_doorplate_1", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0,
             0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  SetVisible(false);
  OkButton = MakePictureButton(*this, "Btn_OK_1", 34, 59, 56, 20, [this] { OkClick(); });
  MakePictureButton(*this, "Btn_Close_1", 119, 59, 56, 20, [this] { Hide(); });
  TSe_FixedButton* small =
      MakePictureButton(*this, "Btn_Close_S_1", 173, 26, 18, 18, [this] { Hide(); });
  small->SetVisible(false);
  Editor = TSe_GrBasic::Create<TSe_Editor>(*this);
  Editor->Name = "DoorplateEditor";
  Editor->SetPosition(45, 34);
  Editor->SetSize(117, 18);
  Editor->SetMaxLength(kTextBytes);
  Editor->InputColor = 0x0841;
  Editor->Layout();
}

TH_doorplateInPutForm::~TH_doorplateInPutForm() {
  // The global is cleared only while it still points here, so a newer window that has taken its
  // place stays reachable.
  if (H_doorplateInPutForm == this) H_doorplateInPutForm = nullptr;
}

void TH_doorplateInPutForm::Show() {
  TSe_FixedForm::Show();
  // The editor is filled anew at each opening, so text typed earlier and not confirmed does not
  // come back.
  Editor->SetText(g_Player ? std::string(CutBig5(g_Player->DoorplateText, kTextBytes))
                           : std::string());
}

void TH_doorplateInPutForm::OkClick() {
  RequestText = std::string(CutBig5(Editor->Text, kTextBytes));
  // The text after cutting decides between the two requests, and the window closes without waiting
  // for an answer.
  BoardSend(kHomeMajor, RequestText.empty() ? kBoardClearDoorplateSub : kBoardSetDoorplateSub);
  Hide();
}

// An entry is the slot byte, the four-byte name length n, the name, the eight-byte time, the
// four-byte text length and the text: 17 bytes plus both texts. With a slot byte at position 2, a
// name of 4 and a text of 6 bytes, the entry ends at 28 and the next begins at 29.
void TBoardList::Read(TMessageView& m) {
  // Entries as long as a whole one fits; a slot outside the board, a negative length or an
  // entry running past the end ends the list there.
  m.MissingFieldsReadAsZero();
  size_t at = 2;
  const size_t size = m.size();
  while (at < size) {
    const uint8_t slot = m.Byte(at);
    // A zero byte where a slot number is due is stepped over as a single byte.
    if (slot == 0) {
      ++at;
      continue;
    }
    if (slot > TH_BlackBoardForm::kSlots || at + 4 > size) return;
    // The lengths are widened to 64 bits so that a huge value from the message cannot wrap the
    // sums in the range tests.
    const int64_t n = m.Long(at + 1);
    if (n < 0 || static_cast<int64_t>(at) + 4 + n + 12 > static_cast<int64_t>(size)) return;
    const int64_t m64 = m.Long(at + 5 + static_cast<size_t>(n) + 8);
    if (m64 < 0 ||
        static_cast<int64_t>(at) + kBoardEntryFixed + n + m64 > static_cast<int64_t>(size))
      return;
    const auto nameLength = static_cast<size_t>(n);
    const auto textLength = static_cast<size_t>(m64);
    TBoardSlot& s = Slots[slot];
    // The slot is emptied first, so when a slot number occurs twice the later entry replaces the
    // whole of the earlier one.
    s = {};
    // A name above 14 bytes is not stored, which leaves the slot counted as free; a text above 20
    // bytes is left empty. The entry is still stepped over by its real length, so those after it
    // are read correctly.
    if (n >= 1 && n <= TH_BlackBoardForm::kNameBytes)
      s.Author = std::string(m.Bytes(at + 5, nameLength));
    s.Time = m.Double(at + 5 + nameLength);
    if (m64 >= 1 && m64 <= TH_BlackBoardForm::kTextBytes)
      s.Text = std::string(m.Bytes(at + 17 + nameLength, textLength));
    at += nameLength + textLength + 17;
  }
}

TH_BlackBoardForm::TH_BlackBoardForm() {
  Name = "TH_BlackBoardForm";
  SetPicture("Form_BlackBoard_1", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0,
             0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_S_1", 368, 24, 18, 18, [this] { Hide(); });
  OkButton = MakePictureButton(*this, "Btn_OK_2", 93, 293, 43, 20, [this] { OkClick(); });
  CancelButton =
      MakePictureButton(*this, "Btn_Cancel_3", 141, 293, 43, 20, [this] { CancelClick(); });
  CloseButton = MakePictureButton(*this, "Btn_Close_2", 187, 293, 43, 20, [this] { Hide(); });
  DeleteButton =
      MakePictureButton(*this, "Btn_Delete_1", 289, 293, 43, 20, [this] { DeleteClick(); });
  Editor = TSe_GrBasic::Create<TSe_Editor>(*this);
  Editor->Name = "BoardEditor";
  Editor->SetMaxLength(kTextBytes);
  Editor->InputColor = kBoardColour;
  Editor->SetSize(0, 0);
  // This must come last, because EndEdit uses the editor and the three buttons made above.
  EndEdit();
}

TH_BlackBoardForm::~TH_BlackBoardForm() {
  if (H_BlackBoardForm == this) H_BlackBoardForm = nullptr;
}

void TH_BlackBoardForm::Show() {
  TSe_FixedForm::Show();
  // The action buttons stay hidden until SelectSlot finds out what the player may do with a slot.
  OkButton->SetVisible(false);
  DeleteButton->SetVisible(false);
  CancelButton->SetVisible(false);
}

void TH_BlackBoardForm::Hide() {
  TSe_FixedForm::Hide();
  EndEdit();
}

// Slots count from 1, so 0 stands for none in both fields. The editor is shrunk to nothing instead
// of being hidden; SelectSlot gives it its size back.
void TH_BlackBoardForm::EndEdit() {
  EditSlot = 0;
  PickedSlot = 0;
  Editor->Clear();
  Editor->SetSize(0, 0);
  Editor->Layout();
  OkButton->SetVisible(false);
  DeleteButton->SetVisible(false);
  CancelButton->SetVisible(false);
}

// Ownership is judged by the author's name, as a slot holds no player id. The slot number must
// already lie within the array.
bool TH_BlackBoardForm::OwnSlot(int slot) const {
  return Slots[static_cast<size_t>(slot)].Author == BoardPlayerName();
}

// Row 1 covers Top + 58 to Top + 102 and row 2 starts at Top + 103. The lower and right edges are
// excluded, so a point never belongs to two rows.
int TH_BlackBoardForm::RowAt(int32_t x, int32_t y) const {
  for (int i = 1; i <= kSlots; ++i) {
    const int32_t left = Left + 15;
    const int32_t top = Top + 13 + kBoardRowHeight * i;
    if (x >= left && x < left + kBoardRowWidth && y >= top && y < top + kBoardRowHeight) return i;
  }
  return 0;
}

void TH_BlackBoardForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // A home window outside a home's house floors goes away.
  if (!OnHouseFloor()) return Hide();
  TSe_FixedForm::Render(Input);
}

void TH_BlackBoardForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  // The last row ends at Top + 282 and the lower buttons start at Top + 293, so a click on one of
  // them does not also pick a slot.
  if (const int row = RowAt(X, Y); row != 0) SelectSlot(row);
}

void TH_BlackBoardForm::SelectSlot(int slot) {
  if (slot < 1 || slot > kSlots) return;
  // One edit at a time: while a slot is open, no other can be picked until OK, Cancel or another
  // call of EndEdit closes it.
  if (EditSlot != 0) return SystemNotice("目前尚有留言在編輯中"_b5, notice::kBriefMs);
  const TBoardSlot& s = Slots[static_cast<size_t>(slot)];
  const bool someoneElses = !s.Author.empty() && !OwnSlot(slot);
  if (someoneElses && !BoardPlayerIsOwner())
    return SystemNotice("你並不是原留言者"_b5, notice::kBriefMs);
  // Both are hidden again first, since an earlier pick may have left the window in another state.
  // Delete appears only for a slot that holds a message.
  OkButton->SetVisible(false);
  CancelButton->SetVisible(false);
  DeleteButton->SetVisible(!s.Author.empty());
  // PickedSlot is what DeleteClick works on and EditSlot what OkClick works on. For an owner who
  // picks another's message EditSlot stays 0, so he can go on to another row without cancelling.
  PickedSlot = static_cast<uint8_t>(slot);
  // The owner may delete another's message but not rewrite it.
  if (someoneElses) return;
  OkButton->SetVisible(true);
  CancelButton->SetVisible(true);
  EditSlot = static_cast<uint8_t>(slot);
  // Puts the editor beside the content label of the slot: 77 for slot 1, 261 for slot 5.
  Editor->SetPosition(195, 31 + 46 * slot);
  Editor->SetSize(180, 23);
  Editor->Layout();
  if (InputDevice) InputDevice->SetFocusObject(Editor);
}

void TH_BlackBoardForm::OkClick() {
  if (EditSlot == 0) return;
  const std::string text(CutBig5(Editor->Text, kTextBytes));
  // An empty or refused text leaves the edit open, so the player can correct it and press OK
  // again.
  if (text.empty()) return SystemNotice("請輸入留言內容"_b5, notice::kBriefMs);
  if (FCtrl && !FCtrl->CheckNameWords(text))
    return SystemNotice("請勿使用不合法的字眼"_b5, notice::kPlainMs);
  // The slot number 1 to 5 goes in front of the text as one raw byte. It has to be taken before
  // EndEdit sets EditSlot to 0.
  RequestText = std::string(1, static_cast<char>(EditSlot)) + text;
  BoardSend(kBlackBoardMajor, kBoardWriteSub);
  EndEdit();
}

void TH_BlackBoardForm::CancelClick() {
  EndEdit();
}

void TH_BlackBoardForm::DeleteClick() {
  // SelectSlot sets both fields to the same slot when it opens an edit, so a player may delete the
  // message he is just editing.
  if (EditSlot != 0 && EditSlot != PickedSlot)
    return SystemNotice("目前尚有留言在編輯中"_b5, notice::kBriefMs);
  if (PickedSlot == 0) return SystemNotice("請先選擇一筆留言"_b5, notice::kBriefMs);
  // The right to delete is tested again here, because the board may have been replaced by a new
  // list since the slot was picked.
  if (!OwnSlot(PickedSlot) && !BoardPlayerIsOwner())
    return SystemNotice("你並不是原留言者"_b5, notice::kBriefMs);
  RequestText = std::string(1, static_cast<char>(PickedSlot));
  BoardSend(kBlackBoardMajor, kBoardDeleteSub);
  EndEdit();
}

void TH_BlackBoardForm::RevBoardMessage(TMessageView& m) {
  const uint8_t sub = m.Byte(1);
  if (sub == 1) {
    // The list starts with empty slots and replaces all five, so a slot the server does not
    // mention becomes free.
    TBoardList list;
    list.Read(m);
    for (int i = 1; i <= kSlots; ++i)
      Slots[static_cast<size_t>(i)] = list.Slots[static_cast<size_t>(i)];
    return;
  }
  if (sub == 2 && m.size() >= 2 && m.Byte(2) == 1)
    SystemNotice("此格已有留言了"_b5, notice::kBriefMs);
}

uint16_t TH_BlackBoardForm::SlotColour(platform::TDateTime written, platform::TDateTime now) {
  // The limit itself counts as old: 4.9 days gives yellow, exactly 5.0 gives red.
  return now - written >= kOldDays ? kBoardOldColour : kBoardColour;
}

void TH_BlackBoardForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = UIDisplay.BackSurface;
  if (surface && InputDevice) {
    // The highlight is painted after the window's picture and before the texts, so it tints the
    // row without covering the writing.
    const int row = RowAt(InputDevice->MouseX, InputDevice->MouseY);
    if (row != 0) {
      const TRect r{Left + 15, Top + 13 + kBoardRowHeight * row, Left + 15 + kBoardRowWidth,
                    Top + 13 + kBoardRowHeight * (row + 1)};
      AlphaFillRect(*surface, r, 0xFEFA9E, 80);
    }
  }
  // The time is taken once, so the rows of one frame are judged by the same moment.
  const platform::TDateTime now = platform::GetClock().Now();
  for (int i = 1; i <= kSlots; ++i) {
    const TBoardSlot& s = Slots[static_cast<size_t>(i)];
    if (s.Author.empty()) continue;
    const int32_t d = 46 * (i - 1);
    const uint16_t colour = SlotColour(s.Time, now);
    BoardText(Left + 21, Top + 65 + d, MailTimeText(s.Time), colour);
    BoardText(Left + 210, Top + 65 + d, "留言者："_b5 + s.Author, colour);
    // The slot being edited shows just the label, as the editor supplies the text. For the others
    // 26 bytes are enough for the label's 6 in Big5 and a text of 20.
    const std::string content =
        i == EditSlot ? std::string("內容："_b5) : std::string(CutBig5("內容："_b5 + s.Text, 26));
    BoardText(Left + 154, Top + 82 + d, content, colour);
  }
  // The loop above skips a free slot, so a new message gets its lines here, with the current time
  // and the player's name. The offsets match the loop's: 19 + 46 equals 65 for slot 1.
  if (EditSlot != 0 && Slots[EditSlot].Author.empty()) {
    BoardText(Left + 21, Top + 19 + 46 * EditSlot, MailTimeText(now), kBoardColour);
    BoardText(Left + 210, Top + 19 + 46 * EditSlot, "留言者："_b5 + BoardPlayerName(),
              kBoardColour);
    BoardText(Left + 154, Top + 36 + 46 * EditSlot, "內容："_b5, kBoardColour);
  }
}

// For each window the first function hands ownership to the loader and keeps a bare pointer in the
// global; the second clears that pointer, so it does not outlive the window.
void InstallBoardForms() {
  SetLoaderMaker("TH_doorplateInPutForm",
                 TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                auto window = std::make_unique<TH_doorplateInPutForm>();
                                H_doorplateInPutForm = window.get();
                                return window;
                              },
                              [] { H_doorplateInPutForm = nullptr; }});
  SetLoaderMaker("TH_BlackBoardForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                     auto window =
                                                         std::make_unique<TH_BlackBoardForm>();
                                                     H_BlackBoardForm = window.get();
                                                     return window;
                                                   },
                                                   [] { H_BlackBoardForm = nullptr; }});
}
