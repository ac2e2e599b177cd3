/*
 * Keeps the rows of hirers' cards, paints them and carries the questions that end a contract. The
 * `Rev...` methods write server data into `Rows`, and `Draw` first refreshes the occupied rows
 * from the world and the friend and member lists, then paints them. Button handlers go the other
 * way: they leave a target or row number in a shared field and call `SendHireAction`, which is
 * passed nothing but the action number. A cancel question is answered later, so the other player's
 * id waits in `CancelTargetId` or `CancelHirerId` and is looked up again on a yes.
 */
#include "services/MemCardForm.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/MainStatusDraw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "services/InsteadEcisForm.h"
#include "social/AC_ICQList.h"
#include "social/MailForms.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TMemCardForm1* MemCardForm = nullptr;

namespace {

constexpr int32_t kCardNoticeMs = 2000;
constexpr int32_t kCardAwayMs = 1500;
constexpr int32_t kCardQuestionMs = 5000;
constexpr int32_t kCardRowStep = 82;
// A row's experience bar (window coordinates of the first row) and its hint box beside the
// mouse: light blue at alpha 200 with a dark blue frame (Windows colour values 0x00BBGGRR).
constexpr int32_t kCardBarLeft = 147;
constexpr int32_t kCardBarTop = 156;
constexpr int32_t kCardBarWidth = 108;
constexpr int32_t kCardBarHeight = 9;
constexpr int32_t kCardHintLeft = 145;
constexpr int32_t kCardHintRise = 23;
constexpr int32_t kCardHintHeight = 17;
constexpr int32_t kCardHintCharWidth = 8;
constexpr uint32_t kCardHintFill = 16354109;
constexpr uint8_t kCardHintAlpha = 200;
constexpr uint32_t kCardHintBorder = 8388608;
// `RevRowEmptied` puts this in both look codes of a row it clears, while `Reset` leaves them at 0.
// Neither is painted, since `Draw` passes over a row whose `HirerId` is 0.
constexpr int32_t kCardEmptyLook = 444444444;

// Rows count from 1 and the arrays have `kCardRows + 1` entries with entry 0 unused, so 0 and 4
// are refused. Row numbers from the server are tested here before they index an array.
bool CardRowInRange(int row) {
  return row >= 1 && row <= kCardRows;
}

// Null means the player is not known to the world list at this moment. Callers take that as
// offline or elsewhere, so id 0 of an empty row must give null too.
const TWorldPlayer* CardWorldById(int32_t id) {
  return WHumManage != nullptr && id != 0 ? WHumManage->FindById(id) : nullptr;
}

bool LevellerFighting() {
  return IsFighting(static_cast<const THuman*>(g_Player));
}

// The limit counts bytes, not characters: with two-byte Big5 characters, 16 bytes hold eight of
// them and 14 bytes seven.
std::string CardCut(std::string_view text, size_t bytes) {
  return std::string(CutBig5(text, bytes));
}

// The friend table answers 0 for an unknown id, so its records count from 1. The pointer leads to
// the table's own record and is meant for immediate use.
const TFriendRecord* CardFriendOf(int32_t id) {
  if (FriendsWindow == nullptr || id == 0) return nullptr;
  const int r = FriendsWindow->Friends.FindFriendById(id);
  return r != 0 ? FriendsWindow->Friends.Record(r) : nullptr;
}

// An index of 0 or below means no member, and the upper test keeps a stale index from reaching
// past the list. The result points into `OrgMemberList` itself, so don't keep it across a change
// of that list.
const TOrgMemberRec* CardMemberOf(int32_t id) {
  if (CY_OrganManage == nullptr || id == 0) return nullptr;
  const int r = CY_OrganManage->IndexOfMember(id);
  if (r <= 0 || static_cast<size_t>(r) >= CY_OrganManage->OrgMemberList.size()) return nullptr;
  return &CY_OrganManage->OrgMemberList[static_cast<size_t>(r)];
}

// A row's figure taken from the friends table, else from the organisation's member table.
void FillCardFromLists(TCardRow& row) {
  // A friend's record wins over a member's and fills more fields. With the hirer in neither list
  // the row stays as it was.
  if (const TFriendRecord* f = CardFriendOf(row.HirerId); f != nullptr) {
    row.Level = f->Level;
    row.Class = f->Career;
    row.Element = f->Element;
    row.BodyType = f->BodyType;
    row.LookByte = f->Figure2;
    row.Look1 = f->Look1;
    row.Look5 = f->Look2;
    row.Name = CardCut(f->Name, 16);
    row.Caption1 = CardCut(f->Nickname, 14);
    row.Caption2 = CardCut(f->SecondText, 14);
  } else if (const TOrgMemberRec* m = CardMemberOf(row.HirerId); m != nullptr) {
    // The member branch sets no level, class, element or body type, so those keep the values from
    // the server or the world. The second caption is the organisation's own name.
    row.LookByte = m->LookByte;
    row.Look1 = m->LookCode1;
    row.Look5 = m->LookCode2;
    row.Name = CardCut(m->Name, 16);
    row.Caption1 = CardCut(m->Title, 14);
    row.Caption2 = CardCut(CY_OrganManage->OrganName, 14);
  }
}

}  // namespace

// Class 0 and classes from 7 up give an empty name, which `Draw` takes as no picture. The views
// refer to string literals and stay valid for the whole run.
std::string_view CardClassIcon(uint8_t cls) {
  static constexpr std::array<std::string_view, 7> kIcons{
      "", "Icon_Asn", "Icon_Samurai", "Icon_Knight", "Icon_Sage", "Icon_Clergyman", "Icon_Prophet"};
  return cls < kIcons.size() ? kIcons[cls] : std::string_view{};
}

// Unlike the classes, element 0 has a picture of its own; from 5 up the name is empty.
std::string_view CardElementIcon(uint8_t element) {
  static constexpr std::array<std::string_view, 5> kIcons{"Icon_Element_0_1", "Icon_Element_1_1",
                                                          "Icon_Element_2_1", "Icon_Element_3_1",
                                                          "Icon_Element_4_1"};
  return element < kIcons.size() ? kIcons[element] : std::string_view{};
}

// The division rounds down: a card of 500,000 over 108 pixels gives 4629 per pixel. Rounding down
// lets a full card reach the end of the bar, as 500,000 / 4629 is 108.
int32_t CardRowUnit(uint8_t expansions) {
  return CardCapacity(expansions) / kCardBarPixels;
}

// With a unit of 4629, an experience of 250,000 fills 54 pixels, and anything below 4629 fills
// none.
uint8_t CardRowFill(int32_t exp, int32_t unit) {
  // A row that has not yet been given its expansions has a unit of 0, so this test also prevents a
  // division by zero.
  if (unit <= 0 || exp <= 0) return 0;
  // The card may hold more than the bar shows (2,000,000 on a 500,000 card): the bar stops
  // at its end.
  return static_cast<uint8_t>(std::min<int32_t>(exp / unit, kCardBarPixels));
}

// Builds the window hidden and centred on an 800 x 600 screen, with its corner at 214, 101. The
// row controls must exist before the closing `Reset`, which hides them until a row is filled.
TMemCardForm1::TMemCardForm1() {
  Name = "TMemCardForm1";
  SetVisible(false);
  SetPicture("Form_MemCard2", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, false, 0, 0,
             0, 0);
  Width = kWidth;
  Height = kHeight;
  MakePictureButton(*this, "btn_close_1", 159, 362, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 321, 24, 18, 18, [this] { Hide(); });
  for (int r = 1; r <= kCardRows; ++r) {
    const size_t i = static_cast<size_t>(r);
    // `r` is captured by value, so the handlers keep their own row number after the loop ends. The
    // offsets start from row 1: this button lies at 147, 229 and 311.
    RowCancelButtons[i] = MakePictureButton(*this, "Btn_UnCachet_2", 288, kCardRowStep * r + 65, 56,
                                            20, [this, r] { AskCancelRow(r); });
    RowTimeButtons[i] = MakePictureButton(*this, "icon_Time_1", 260, kCardRowStep * r + 64, 21, 21,
                                          [this, r] { QueryRowTime(r); });
    RowMailIcons[i] = MakePictureButton(*this, "icon_mail_1", 311, kCardRowStep * r + 13, 20, 15,
                                        [this, r] { MailRow(r); });
  }
  Reset();
}

void TMemCardForm1::ShowRowControls(int row, bool shown) {
  if (!CardRowInRange(row)) return;
  const size_t i = static_cast<size_t>(row);
  for (TSe_GrBasic* c : {RowCancelButtons[i], RowTimeButtons[i], RowMailIcons[i]})
    if (c != nullptr) shown ? c->Show() : c->Hide();
}

// Clearing the two ids also disarms a question still on screen: its yes looks up id 0, finds
// nobody and sends no consent. `CurrentRow` and the figures in `RowLooks` are not touched.
void TMemCardForm1::Reset() {
  CancelHirerId = 0;
  CancelTargetId = 0;
  for (int r = 1; r <= kCardRows; ++r) {
    Rows[static_cast<size_t>(r)] = TCardRow{};
    ShowRowControls(r, false);
  }
}

// Sources are applied from weak to strong: the world's level, class and nickname first, then the
// lists over them. For a hirer in the friends table, values set by a server action therefore last
// only until the next `Draw`.
void TMemCardForm1::RefreshRows() {
  for (int r = 1; r <= kCardRows; ++r) {
    TCardRow& row = Rows[static_cast<size_t>(r)];
    if (row.HirerId == 0) continue;
    if (const TWorldPlayer* w = CardWorldById(row.HirerId); w != nullptr) {
      row.Level = w->Level;
      row.Class = w->Class;
      row.Caption1 = CardCut(w->Nickname, 14);
    }
    FillCardFromLists(row);
  }
}

void TMemCardForm1::Draw() {
  TSe_Form::Draw();
  // Comes before the visibility test, so a call on a hidden window still brings the rows up to
  // date.
  RefreshRows();
  if (!Visible) return;
  const bool blink = ContractBlink();
  const TPoint at = GetScreenPos();
  // Stays -1 without a picture cache, so `bar >= 0` further down also proves that `CachePicDB` can
  // be used.
  const int bar = CachePicDB != nullptr ? CachePicDB->GetPicIndex("Color_G") : -1;
  Twb_MemSur* surface = DrawableBackSurface();
  const TTextStyle style;
  for (int r = 1; r <= kCardRows; ++r) {
    const TCardRow& row = Rows[static_cast<size_t>(r)];
    if (row.HirerId == 0) continue;
    // Offsets below are those of the first row; `dy` moves them down by 0, 82 or 164.
    const int32_t dy = kCardRowStep * (r - 1);
    if (const std::string_view icon = CardClassIcon(row.Class); !icon.empty())
      DrawContractPicture(icon, at.X + 202, at.Y + 95 + dy);
    // Only the three texts need the back surface directly, so without one the pictures are still
    // requested.
    if (surface != nullptr) {
      DrawText(*surface, at.X + 100, at.Y + 102 + dy, row.Name, style);
      DrawText(*surface, at.X + 145, at.Y + 120 + dy, row.Caption1, style);
      DrawText(*surface, at.X + 144, at.Y + 137 + dy, row.Caption2, style);
    }
    // The source rectangle is cut to `Fill` pixels, so the picture's left part serves as the
    // filled part of the bar.
    if (bar >= 0 && row.Fill > 0)
      CachePicDB->DrawPicRect(bar, at.X + kCardBarLeft, at.Y + kCardBarTop + dy,
                              TRect{0, 0, row.Fill, kCardBarHeight}, true);
    DrawContractPicture("Main_Word_Lv", at.X + 222, at.Y + 95 + dy);
    main_status::DrawLevelNumber(row.Level, TPoint{at.X + 252, at.Y + 96 + dy});
    DrawContractPicture(row.Online == 1 ? "icon_online_1" : "icon_offline_1", at.X + 298,
                        at.Y + 127 + dy);
    if (const std::string_view element = CardElementIcon(row.Element); !element.empty())
      DrawContractPicture(element, at.X + 284, at.Y + 95 + dy);
    // Rebuilt on every draw so that a changed look reaches the figure, which itself stays in the
    // row's `RowLooks` slot between frames.
    const THirePartner who{row.HirerId, row.Name, row.BodyType, row.LookByte, row.Look1, row.Look5};
    DrawContractFigure(RowLooks[static_cast<size_t>(r)], who, TPoint{at.X + 66, at.Y + 130 + dy},
                       blink);
  }
}

// Defined here and not in the header because `RowLooks` owns `THuman` objects through
// `unique_ptr`; destroying them needs the complete type, which the header only declares.
TMemCardForm1::~TMemCardForm1() = default;

// `CurrentRow` changes even when no composer opens. `Online` is not consulted, so an offline hirer
// can be written to.
void TMemCardForm1::MailRow(int row) {
  if (!CardRowInRange(row)) return;
  const TCardRow& r = Rows[static_cast<size_t>(row)];
  CurrentRow = static_cast<uint8_t>(row);
  if (MailComposer == nullptr || r.HirerId == 0) return;
  MailComposer->Open(TSe_SendMailForm::kToPartner, r.HirerId, r.Name);
}

// The whole bar counts, not just its filled part. Right and lower edges are excluded: row 1 covers
// x 147 to 254 and y 156 to 164, row 2 y 238 to 246.
int TMemCardForm1::BarRowAt(int32_t x, int32_t y) const {
  for (int r = 1; r <= kCardRows; ++r) {
    if (Rows[static_cast<size_t>(r)].HirerId == 0) continue;
    const int32_t top = kCardBarTop + kCardRowStep * (r - 1);
    if (x >= kCardBarLeft && x < kCardBarLeft + kCardBarWidth && y >= top &&
        y < top + kCardBarHeight)
      return r;
  }
  return 0;
}

void TMemCardForm1::DrawHint() {
  TSe_Form::DrawHint();
  if (!Visible || Handler == nullptr) return;
  const TSe_HInputDevice& input = Handler->InputDevice;
  const TPoint at = GetScreenPos();
  // The mouse position is in screen coordinates, so the window's corner is taken off before the
  // row is looked up.
  const int row = BarRowAt(input.MouseX - at.X, input.MouseY - at.Y);
  if (row == 0) return;
  const std::string text = RowHint(row);
  const int32_t top = input.MouseY - kCardHintRise;
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  // Eight pixels a byte plus 7 for the margins: "Exp: 250000/500000" has 18 characters and gets
  // 151. This works because the hint is plain ASCII, one byte a character.
  const int32_t width = kCardHintCharWidth * static_cast<int32_t>(text.size()) + 7;
  // The left edge is fixed to the window; only the height follows the mouse.
  const TRect box{at.X + kCardHintLeft, top, at.X + kCardHintLeft + width, top + kCardHintHeight};
  AlphaFillRect(*surface, box, kCardHintFill, kCardHintAlpha);
  CanvasRectangle(*surface, UIDisplay.Pixel555, box, kCardHintBorder, 1, std::nullopt);
  DrawText(*surface, at.X + kCardHintLeft + 3, top, text, TTextStyle{});
}

// Shows the stored figure unclamped, so an overfull card reads "Exp: 2000000/500000" while its bar
// simply stops at the end.
std::string TMemCardForm1::RowHint(int row) const {
  if (!CardRowInRange(row)) return {};
  const TCardRow& r = Rows[static_cast<size_t>(row)];
  if (r.HirerId == 0) return {};
  return "Exp: " + std::to_string(r.Exp) + "/" + std::to_string(CardCapacity(r.Expansions));
}

void TMemCardForm1::DblClick() {
  TSe_Form::DblClick();
  if (Handler == nullptr) return;
  const TPoint mouse = Handler->InputDevice.GetMousePos();
  const TPoint at = GetScreenPos();
  WhisperRow(mouse.X - at.X, mouse.Y - at.Y);
}

// The figure areas are 60 x 60: x 36 to 95, with y 102 to 161 in row 1 and 184 to 243 in row 2.
// They never overlap, so the first hit ends the search, whether or not a whisper was possible.
void TMemCardForm1::WhisperRow(int32_t x, int32_t y) {
  for (int r = 1; r <= kCardRows; ++r) {
    const int32_t top = 102 + kCardRowStep * (r - 1);
    if (x < 36 || x >= 36 + 60 || y < top || y >= top + 60) continue;
    const TCardRow& row = Rows[static_cast<size_t>(r)];
    if (row.HirerId != 0 && row.Online == 1 && Se_InputBar != nullptr)
      Se_InputBar->SetWhisperTarget(row.HirerId);
    return;
  }
}

// The hirer must be present in the world list, since being online is not enough: a row marked
// online but absent there is on another channel and gets its own notice. Other `Online` values end
// silently.
void TMemCardForm1::AskCancelRow(int row) {
  if (!CardRowInRange(row)) return;
  if (LevellerFighting()) return SystemNotice("戰鬥中不能解除代練"_b5, kCardNoticeMs);
  const TCardRow& r = Rows[static_cast<size_t>(row)];
  CancelTargetId = r.HirerId;
  if (CardWorldById(r.HirerId) == nullptr) {
    CancelTargetId = 0;
    if (r.Online == 0) return SystemNotice("對方不在線上"_b5, kCardNoticeMs);
    if (r.Online == 1) SystemNotice("對方在不同分流，無法解除代練"_b5, kCardNoticeMs);
    return;
  }
  if (ServiceTalkMsgForm == nullptr) return;
  ServiceTalkMsgForm->ShowTimedQuestion("確定取消代練"_b5, kCardQuestionMs, false, false,
                                        [this] {
                                          // Seconds may pass before the answer, so fighting and
                                          // presence are tested again. The id comes from
                                          // `CancelTargetId`, not from the row, which may have
                                          // changed meanwhile.
                                          if (LevellerFighting()) return;
                                          if (CardWorldById(CancelTargetId) == nullptr) {
                                            CancelTargetId = 0;
                                            return SystemNotice("對方不在線上"_b5, kCardNoticeMs);
                                          }
                                          SendHireAction(8);
                                          // Cleared after the send, because `SendHireAction` is
                                          // given no target as an argument.
                                          CancelTargetId = 0;
                                        },
                                        {}, {});
}

void TMemCardForm1::QueryRowTime(int row) {
  if (!CardRowInRange(row) || InsteadEcisForm == nullptr || InsteadEcisForm->ContractState == 0)
    return;
  // The row number is set just for the duration of the send and put back to 0, so later actions
  // don't carry it.
  InsteadEcisForm->QueryIndex = static_cast<uint8_t>(row);
  SendHireAction(14);
  InsteadEcisForm->QueryIndex = 0;
}

// The hirer wants to end the contract. Yes sends action 6; the other two outcomes send action 10
// with reason 11 or 13. If the hirer is not present, no question appears and nothing is sent.
void TMemCardForm1::RevCancelAsked(int32_t hirerId) {
  const TWorldPlayer* hirer = CardWorldById(hirerId);
  if (hirer == nullptr) return SystemNotice("該玩家目前不在線上"_b5, kCardAwayMs);
  CancelHirerId = hirerId;
  if (ContractTalkMsgForm == nullptr) return;
  // The reason must be stored before the send, which takes the action number alone. The lambda
  // captures nothing, so the callbacks can hold copies of it after this method returns.
  auto answer = [](uint8_t reason) {
    if (InsteadEcisForm != nullptr) InsteadEcisForm->Reason = reason;
    SendHireAction(10);
  };
  ContractTalkMsgForm->ShowTimedQuestion(
      hirer->Name + " " + "請求取消代練\r確定嗎?"_b5, kCardQuestionMs, false, false,
      [this] {
        if (LevellerFighting()) return;
        if (CardWorldById(CancelHirerId) == nullptr)
          return SystemNotice("該玩家目前不在線上"_b5, kCardAwayMs);
        SendHireAction(6);
      },
      [answer] { answer(11); }, [answer] { answer(13); });
}

// The mirror case: yes sends action 9, the other outcomes action 4 with reason 10 or 12.
void TMemCardForm1::RevLevellerCancelAsked(int32_t levellerId) {
  const TWorldPlayer* leveller = CardWorldById(levellerId);
  if (leveller == nullptr) return SystemNotice("該玩家目前不在線上"_b5, kCardAwayMs);
  // Despite its name the field holds the leveller's id here. Both kinds of request share it, so a
  // newer one replaces the id an older one was waiting on.
  CancelHirerId = levellerId;
  if (ContractTalkMsgForm == nullptr) return;
  auto answer = [](uint8_t reason) {
    if (InsteadEcisForm != nullptr) InsteadEcisForm->Reason = reason;
    SendHireAction(4);
  };
  ContractTalkMsgForm->ShowTimedQuestion(
      leveller->Name + " " + "請求取消代練\r確定嗎?"_b5, kCardQuestionMs, false, false,
      [this] {
        if (LevellerFighting()) return;
        if (CardWorldById(CancelHirerId) == nullptr)
          return SystemNotice("該玩家目前不在線上"_b5, kCardAwayMs);
        // The partner is forgotten on this side before action 9 goes out; keep that order in mind
        // if the action should ever need the partner's data.
        if (InsteadEcisForm != nullptr) InsteadEcisForm->ForgetPartner();
        SendHireAction(9);
      },
      [answer] { answer(10); }, [answer] { answer(12); });
}

// Without `whole` only the experience changes, and the bar is measured with the unit already
// stored. With it the capacity is renewed too, and the hirer's details if the world list has him;
// otherwise the row keeps its previous ones.
void TMemCardForm1::RevRowExp(int32_t hirerId, int32_t exp, uint8_t row, bool whole,
                              uint8_t expansions, int32_t look1, int32_t look5,
                              const std::string& caption2) {
  if (!CardRowInRange(row)) return;
  TCardRow& r = Rows[row];
  r.Exp = exp;
  if (whole) {
    r.Expansions = expansions;
    r.Unit = CardRowUnit(expansions);
    if (const TWorldPlayer* w = CardWorldById(hirerId); w != nullptr) {
      r.Online = 1;
      r.HirerId = w->Id;
      r.Level = w->Level;
      r.Element = w->Element;
      r.Class = w->Class;
      // `LookByte` comes from the world player's `Look1`, whereas the row's `Look1` and `Look5`
      // come from the message.
      r.LookByte = w->Look1;
      r.BodyType = w->BodyType;
      r.Look1 = look1;
      r.Look5 = look5;
      r.Name = CardCut(w->Name, 16);
      r.Caption1 = CardCut(w->Nickname, 14);
      r.Caption2 = CardCut(caption2, 14);
    }
  }
  // Must follow the new `Unit`, or the bar would be scaled to the old capacity.
  r.Fill = CardRowFill(r.Exp, r.Unit);
  ShowRowControls(row, true);
}

void TMemCardForm1::RevRowEmptied(uint8_t row) {
  if (!CardRowInRange(row)) return;
  TCardRow& r = Rows[row];
  r = TCardRow{};
  r.Look1 = kCardEmptyLook;
  r.Look5 = kCardEmptyLook;
  ShowRowControls(row, false);
}

// Takes everything from the message and needs no world lookup, so it can fill a row whose hirer is
// offline.
void TMemCardForm1::RevRow(const TCardRowData& d) {
  if (!CardRowInRange(d.Row)) return;
  TCardRow& r = Rows[d.Row];
  r.Exp = d.Exp;
  r.Online = d.Online;
  r.Expansions = d.Expansions;
  r.Unit = CardRowUnit(d.Expansions);
  r.Fill = CardRowFill(r.Exp, r.Unit);
  r.HirerId = d.HirerId;
  r.Level = d.Level;
  r.Element = d.Element;
  r.Class = d.Class;
  r.LookByte = d.LookByte;
  r.BodyType = d.BodyType;
  r.Look1 = d.Look1;
  r.Look5 = d.Look5;
  r.Name = CardCut(d.Name, 16);
  r.Caption1 = CardCut(d.Caption1, 14);
  r.Caption2 = CardCut(d.Caption2, 14);
  ShowRowControls(d.Row, true);
}

// Contract state 2 searches the rows, state 1 compares the single partner kept in
// `InsteadEcisForm`. The row itself stays, so the hirer remains listed with the offline picture.
void TMemCardForm1::RevPartnerOffline(int32_t partnerId) {
  if (InsteadEcisForm == nullptr) return;
  if (InsteadEcisForm->ContractState == 2) {
    for (int r = 1; r <= kCardRows; ++r)
      if (Rows[static_cast<size_t>(r)].HirerId == partnerId)
        Rows[static_cast<size_t>(r)].Online = 0;
  } else if (InsteadEcisForm->ContractState == 1 && InsteadEcisForm->Partner.Id == partnerId) {
    InsteadEcisForm->PartnerOnline = 0;
  }
}

void TMemCardForm1::RevPartnerOnline(int32_t partnerId, uint8_t level) {
  for (int r = 1; r <= kCardRows; ++r) {
    TCardRow& row = Rows[static_cast<size_t>(r)];
    // Empty rows have `HirerId` 0, so without the second test an id of 0 would mark them online.
    if (row.HirerId != partnerId || partnerId == 0) continue;
    row.Online = 1;
    row.Level = level;
  }
}

// The message brings no name or look, so these are taken from the friend or member lists.
void TMemCardForm1::RevRowFromLists(int32_t hirerId, uint8_t row, int32_t exp, uint8_t online,
                                    uint8_t expansions) {
  if (!CardRowInRange(row)) return;
  CurrentRow = row;
  TCardRow& r = Rows[row];
  r.Exp = exp;
  r.Online = online;
  r.Expansions = expansions;
  r.Unit = CardRowUnit(expansions);
  r.Fill = CardRowFill(exp, r.Unit);
  r.HirerId = hirerId;
  // Has to come after `HirerId` is set, as the lists are searched by that id.
  FillCardFromLists(r);
  ShowRowControls(row, true);
}
