/*
 * Runs the client's side of marriage and divorce: the application and divorce windows, the wedding
 * ceremony, the consent notices and the couple card. The `Rev` methods take server messages,
 * already split into fields, and turn them into notices, chat lines, copied figures or an open
 * window. Clicks send answers back under `kMarryMajor`, and a refusal also lets the waiting event
 * continue. The windows draw their own copies of the figures, so a partner who leaves the scene
 * does not affect an open window. Whether the player is married is kept in `g_Player->SpouseId`,
 * which the card, the divorce notices and the card's drawing share.
 */
#include "social/Marriage.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/MainStatusDraw.h"
#include "characters/WornEquip.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "platform/files.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_GameGlobals.h"
#include "social/EmotionForm.h"
#include "social/MailForms.h"
#include "sound/SoundManage.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_ImgListBox.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"

TMarryApplication* MarryApplication = nullptr;
TMarrySubForm* MarrySubForm = nullptr;
TMarryDivorce* MarryDivorce = nullptr;
TMarryCard* MarryCard = nullptr;

namespace {

constexpr int32_t kMarryNoticeMs = 2000;
constexpr int32_t kAskedNoticeMs = 3000;
constexpr uint8_t kChatSpeaker = 10;
// The three kinds stamped on copied figures: the couple in the two answer windows, the couple of
// the ceremony, and the officiant.
constexpr uint8_t kCopyKind = 1;
constexpr uint8_t kCeremonyKind = 2;
constexpr uint8_t kOfficiantKind = 3;
// The partner figure of the two answer windows is drawn with this special picture.
constexpr uint8_t kPartnerPicture = 206;
// Places are offsets from the window's top left corner. The application and divorce windows share
// them because both have the same picture and size.
constexpr int32_t kMarryFigureLeftX = 82;
constexpr int32_t kMarryFigureRightX = 213;
constexpr int32_t kMarryFigureY = 130;
constexpr int32_t kMarryNameY = 185;
constexpr int32_t kMarryNameLeftCentre = 84;
constexpr int32_t kMarryNameRightCentre = 214;

void MarryNotice(const std::string& text, int32_t ms = kMarryNoticeMs) {
  SystemNotice(text, ms);
}

std::string MarryCut(std::string_view text, size_t bytes) {
  return std::string(CutBig5(text, bytes));
}

// Looks in the world's player list, so the person need not stand in the same scene. An unlisted id
// gives an empty name, and the notice then starts without one.
std::string WorldName(int32_t id) {
  const TWorldPlayer* entry = WHumManage ? WHumManage->FindById(id) : nullptr;
  return entry ? entry->Name : std::string();
}

// The name of an id as the marriage notices give it: the player's own, else the scene
// figure's, empty when neither.
std::string SceneName(int32_t id) {
  const THuman* figure = MarryFigureOf(id);
  return figure ? MarryCut(figure->Name, kMarryNameBytes) : std::string();
}

// Overwrites the figure's position, so it is called with a window's own copy; a live scene figure
// passed here would be moved.
void DrawFigureAt(THuman& figure, TPoint at, int32_t x, int32_t y) {
  figure.PosX = figure.ScreenX = at.X + x;
  figure.PosY = figure.ScreenY = at.Y + y;
  DrawHumanLook(figure);
}

void DrawCentredName(const TDrawTarget& target, TPoint at, int32_t centre, int32_t y,
                     const std::string& name, uint16_t colour) {
  TTextStyle style;
  style.Foreground = colour;
  // Counts 8 pixels a byte, which makes a two-byte Big5 character 16 wide. A 6-byte name is 48
  // wide and starts 24 left of its centre: at 60 for centre 84.
  const int32_t width = static_cast<int32_t>(name.size()) * 8;
  DrawText(target, at.X + centre - width / 2, at.Y + y, name, style);
}

// Also marks the right figure with the special picture, which is set again at every draw because a
// fresh copy of the partner may have replaced it.
void DrawCouple(TSe_GrBasic& window, THuman& left, THuman& right, uint16_t colour) {
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TPoint at = window.GetScreenPos();
  right.SpecialFigure = kPartnerPicture;
  DrawFigureAt(left, at, kMarryFigureLeftX, kMarryFigureY);
  DrawFigureAt(right, at, kMarryFigureRightX, kMarryFigureY);
  const TDrawTarget target = *surface;
  DrawCentredName(target, at, kMarryNameLeftCentre, kMarryNameY, left.Name, colour);
  DrawCentredName(target, at, kMarryNameRightCentre, kMarryNameY, right.Name, colour);
}

// Called after a refusal, to end the event's wait for a reply and have it checked again. The
// accepting clicks leave both flags alone.
void LetTheEventGoOn() {
  if (!EventManage) return;
  EventManage->CheckRequested = 1;
  EventManage->AwaitingReply = 0;
}

void SetFacing(int32_t id, uint8_t frame) {
  // The player's own figure keeps its frame.
  if (g_Player && id == g_Player->Id) return;
  if (!g_HumManage) return;
  // This turns the live figure in the scene, found by id, not the ceremony's copy. Somebody who is
  // not in the scene is skipped.
  if (THuman* figure = SceneHuman(g_HumManage->IndexOfId(id))) figure->Frame = frame;
}

std::string ItemName(uint16_t itemId) {
  if (!FItem) return {};
  const uint16_t index = FItem->IndexOfId(itemId);
  // Index 0 means the table has no such item.
  return index == 0 ? std::string() : FItem->Record(index).Name;
}

}  // namespace

// Makes a copy that shows the person untransformed. `Assign` must come first, since the later
// lines replace parts of what it copied.
void CopyMarryFigure(THuman& copy, const THuman& source, uint8_t kind) {
  copy.Assign(source);
  copy.Name = MarryCut(source.Name, kMarryNameBytes);
  // While the source is transformed, its own body and look are held in `KeptBodyType` and
  // `LookPattern2`; they are taken back before the copy's transform marks are cleared.
  if (source.TransformNpcId != 0) {
    copy.BodyType = source.KeptBodyType;
    copy.LookPattern = source.LookPattern2;
  }
  copy.TransformNpcId = 0;
  copy.LookNpcId = 0;
  copy.Kind = kind;
}

// The pointer is borrowed from the scene or is the player himself. Callers here read or copy it at
// once and do not keep it.
THuman* MarryFigureOf(int32_t id) {
  if (g_Player && id == g_Player->Id) return g_Player;
  if (id == 0 || !g_HumManage) return nullptr;
  return SceneHuman(g_HumManage->IndexOfId(id));
}

void MarryChatLine(const std::string& text) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(kChatSpeaker, text, 0, 255);
}

// --- The application window -------------------------------------------------------------

TMarryApplication::TMarryApplication() {
  Name = "TMarryApplication";
  SetPicture("Form_Marry", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_S_1", 248, 25, 18, 18, [this] { CancelClick(); });
  MakePictureButton(*this, "Btn_Close_1", 155, 214, 56, 20, [this] { CancelClick(); });
  marry_ = MakePictureButton(*this, "btn_Marry_1", 73, 214, 61, 20, [this] { MarryClick(); });
  // Lies exactly over the marry button and has no click action. One of the two is visible at a
  // time, and that visibility is the record of whether the player has accepted.
  waiting_ = MakePictureButton(*this, "btn_Marry_2", 73, 214, 61, 20);
  waiting_->SetVisible(false);
  PlayMusicFile = [](const std::string& file) { PlayMusic(file, false); };
}

bool TMarryApplication::MarryShown() const {
  return marry_->Visible;
}

bool TMarryApplication::WaitingShown() const {
  return waiting_->Visible;
}

// Opens the window only when the partner is another person who can be found in the scene. Both
// figures are copied now, so later changes of clothes do not show in the window.
void TMarryApplication::RevApplication(int32_t partnerId) {
  if (!g_Player || partnerId == g_Player->Id) return;
  const THuman* partner = MarryFigureOf(partnerId);
  if (!partner) return;
  CopyMarryFigure(PartnerFigure, *partner, kCopyKind);
  CopyMarryFigure(PlayerFigure, *g_Player, kCopyKind);
  ShowApplication();
}

void TMarryApplication::ShowApplication() {
  // The officiant takes his look when the window first shows: the windows are made before
  // the NPC table is read, and a look asked of an empty table warns of missing data.
  if (Officiant.Id != kOfficiantNpc) {
    // The officiant's id doubles as the mark that his look is loaded, so later openings skip this
    // block.
    Officiant.LoadNpcLook(kOfficiantNpc);
    Officiant.Id = kOfficiantNpc;
    Officiant.BodyType = 0;
    Officiant.Kind = kOfficiantKind;
    if (FNpc) {
      const uint16_t index = FNpc->IndexOfId(kOfficiantNpc);
      if (index != 0) Officiant.Name = MarryCut(FNpc->Record(index).Name, kMarryNameBytes);
    }
  }
  // Each opening offers the answer afresh, whatever an earlier application left on the buttons.
  marry_->SetVisible(true);
  waiting_->SetVisible(false);
  Show();
}

// 1 accepts and 0 refuses. `Answer` is kept even when there is no connection to send it.
void TMarryApplication::Send(uint8_t answer) {
  Answer = answer;
  if (FConnect) FConnect->SedMessage(kMarryMajor, 11, answer);
}

void TMarryApplication::MarryClick() {
  // One answer: the button gives way to the waiting picture until the window hides.
  if (!marry_->Visible) return;
  Send(1);
  marry_->SetVisible(false);
  waiting_->SetVisible(true);
}

// Works while the waiting picture is shown too, so a 0 can follow an acceptance already sent.
void TMarryApplication::CancelClick() {
  Send(0);
  LetTheEventGoOn();
  Hide();
}

// The message length tells which form arrived. In the 6-byte form the player's own id gives no
// name and another id gives the word for the other party, so code 6 reads "身上金額不足" or "對方身上金額不足".
// The 10-byte form gives the scene name, and other lengths give nothing.
std::string TMarryApplication::Who(const TMarryNotice& notice) const {
  if (notice.Length == 6) return g_Player && notice.Id1 == g_Player->Id ? std::string() : "對方"_b5;
  if (notice.Length == 10) return SceneName(notice.Id1);
  return {};
}

void TMarryApplication::Announce(int32_t groom, int32_t bride, const std::string& groomName,
                                 const std::string& brideName, const std::string& place) {
  // A couple is remembered until code 11 ends the wedding. Until then an announcement that shares
  // either partner is dropped, in whichever order the two are named, while an entirely different
  // couple is announced and replaces the remembered one.
  if (AnnouncedGroom != 0 && AnnouncedBride != 0 &&
      (groom == AnnouncedGroom || groom == AnnouncedBride || bride == AnnouncedGroom ||
       bride == AnnouncedBride))
    return;
  AnnouncedGroom = groom;
  AnnouncedBride = bride;
  MarryChatLine(groomName + "與"_b5 + brideName + "在"_b5 + place + "的"_b5 +
                "結婚典禮開始囉，請朋友們前去祝賀"_b5);
}

void TMarryApplication::RevNotice(const TMarryNotice& notice) {
  // Only the 6-byte form names a figure whose body chooses code 27's suit.
  const THuman* named = notice.Length == 6 ? MarryFigureOf(notice.Id1) : nullptr;
  // Set anew by every notice, so a notice of another length resets it to 0 and no body from an
  // earlier message carries over.
  rememberedBody_ = named ? named->BodyType : 0;
  const std::string who = Who(notice);
  const auto noticeAndChat = [](const std::string& text) {
    MarryNotice(text);
    MarryChatLine(text);
  };
  switch (notice.Code) {
    case 1:
      return MarryNotice(who + "結婚申請等級必須30級以上"_b5);
    case 2:
      return MarryNotice("申請必須為未婚"_b5);
    case 3:
      return MarryNotice("已經申請過結婚"_b5);
    case 4:
      return MarryNotice("申請空間已滿,請等候"_b5);
    case 5:
      return MarryNotice(who + "取消結婚申請"_b5);
    case 6:
      return MarryNotice(who + "身上金額不足"_b5);
    case 7:
      // The message brings the new total, so the fee is not subtracted here as well.
      if (g_Player) g_Player->Money = notice.Money;
      return noticeAndChat("扣除結婚申請費用60000"_b5);
    case 8:
      MarryNotice("申請成功"_b5);
      return MarryChatLine("申請成功"_b5 + notice.Text + "之前未完成結婚則取消申請"_b5);
    case 9:
      return MarryNotice("結婚申請人不可為同性別"_b5);
    case 10:
      return MarryNotice("申請結婚對數已滿"_b5);
    case 11:
      // Speaks only when a wedding was announced here. Clearing both ids lets the same couple be
      // announced again later.
      if (AnnouncedGroom == 0 || AnnouncedBride == 0) return;
      AnnouncedGroom = AnnouncedBride = 0;
      return noticeAndChat("婚禮已經結束了"_b5);
    case 12:
      return MarryNotice("已經過申請結婚了"_b5);
    case 13:
      return MarryNotice(who + "需要配帶新郎必需的裝備"_b5);
    case 14:
      return MarryNotice("配偶不在線上未滿30天，則需配偶同意才可以進行離婚"_b5);
    case 15:
      return MarryNotice("無申請結婚，不可以進行婚禮"_b5);
    case 16:
      return MarryNotice("隊員不是該申請結婚對象"_b5);
    case 17:
      return MarryNotice("婚禮中不可更換裝備"_b5);
    case 18:
      return MarryNotice("太久無回應，取消結婚申請"_b5);
    case 19:
      return Announce(notice.Id1, notice.Id2, SceneName(notice.Id1), SceneName(notice.Id2),
                      notice.Text);
    case 20:
      return MarryNotice(who + "需要配帶新娘必需的裝備"_b5);
    case 21:
      return PlayWeddingMusic(notice.Flag);
    case 22:
      return SetWeddingEffect(notice.Flag);
    case 23:
      if (notice.EquipItem != 0 && g_Player) {
        TEquipFields fields;
        TMessageView record(notice.EquipRecord);
        // The equipment fields start at offset 3 of the record, so the reader must be moved there
        // before `Read`.
        record.Seek(3);
        fields.Read(record);
        g_Player->SetEquipSlot(notice.EquipItem, fields, nullptr);
      }
      return;
    case 24:
      return MarryNotice(who + "離婚未滿七天，不可執行結婚申請動作"_b5);
    case 25:
      return MarryNotice("婚禮進行中請稍後"_b5);
    case 26:
      return MarryNotice("必須要有申請結婚的隊員"_b5);
    case 27: {
      // Odd body types get the bride's suit and even ones the groom's. With no figure known the
      // body is 0, which names the groom's suit.
      const uint16_t item = rememberedBody_ % 2 == 1 ? kBrideSuitItem : kGroomSuitItem;
      return MarryNotice(who + "身上無"_b5 + "#R" + ItemName(item) + "/#R");
    }
    case 28:
      if (g_Player) g_Player->Money = notice.Money;
      return noticeAndChat("扣除離婚申請費用200000"_b5);
    case 29:
      // This form carries the names itself, so it can name a couple outside the scene; code 19
      // looks them up in the scene and may find none.
      return Announce(notice.Id1, notice.Id2, notice.Name1, notice.Name2, notice.Text);
    case 30:
      return noticeAndChat("結婚申請因超過三天未完全結婚而取消結婚申請"_b5);
    case 31:
      return MarryNotice("需與配偶在同一個分流才可進行離婚"_b5);
    case 32:
      return MarryNotice(who + "變身狀態不可申請"_b5);
    default:
      return;
  }
}

void TMarryApplication::PlayWeddingMusic(bool on) {
  // The end of the music also plays a file: BGM0037 takes over from BGM0041. When the file is not
  // found nothing is started.
  const std::string name = on ? "BGM0041" : "BGM0037";
  // The old device wanted a pause before the music changed; the pause is not kept.
  if (!platform::ResolvePath("Sound\\" + name + ".wav").found()) return;
  if (PlayMusicFile) PlayMusicFile("sound\\" + name + ".wav");
}

void TMarryApplication::SetWeddingEffect(bool on) {
  if (g_Player) g_Player->WeddingOn = on ? 1 : 0;
}

// Steps 13 and 20 have no text and fall to the empty default, though they are valid steps. Step 23
// is spoken in the chat instead, by `RevCeremonyStep`.
std::string TMarryApplication::CeremonyText(uint8_t step) const {
  const std::string& g = Groom.Name;
  const std::string& b = Bride.Name;
  switch (step) {
    case 1:
      return g + "、"_b5 + b + "今天你們到神聖的教堂裏來，在親友以及全體來賓面前，將結為夫妻。"_b5;
    case 2:
      return "婚姻是天神制定的，這說明夫婦的愛情是神聖的，婚姻的責任是重大的。"_b5;
    case 3:
      return "婚姻也是天作之合，因此夫婦二人必須白首偕老。"_b5;
    case 4:
      return "現在我以天神的名義，請你們鄭重表明自己的意願。"_b5;
    case 5:
      return g + "先生，你是自願來此結婚的嗎？"_b5;
    case 6:
    case 8:
      return "是的"_b5;
    case 7:
      return b + "小姐，妳是自願來此結婚的嗎？"_b5;
    case 9:
      return "你們兩位既然選擇了婚姻生活，也願意永遠互愛互敬嗎？"_b5;
    case 10:
    case 11:
      return "我願意"_b5;
    case 12:
      return "你們兩位既然決定結為夫婦，就請你們握手，在天神與親友們的面前宣誓。"_b5;
    case 14:
      return "我滿懷著愛和喜悅給予你這只戒指。我選擇你作為我的妻子。"_b5;
    case 15:
    case 17:
      return "我兩互相扶持，從今天開始，無論是好，是壞，是富，是貧，疾病中或健康時，都相愛相依。"_b5;
    case 16:
      return "我滿懷著愛和喜悅給予你這只戒指。我選擇你作為我的丈夫。"_b5;
    case 18:
      return "這是天作之合，慈愛的天神將降福你們白首偕老。"_b5;
    case 19:
      return g + "，你現在可以親吻新娘了。"_b5;
    case 21:
      return "婚禮完成了!我現在正式宣佈，"_b5 + g + "與"_b5 + b + "結為夫妻！"_b5;
    case 24:
      return "清理結婚場地2分鐘"_b5;
    case 25:
      return "現在可以申請場地"_b5;
    case 99:
      return "婚禮強迫中斷"_b5;
    default:
      return {};
  }
}

int32_t TMarryApplication::CeremonyMs(uint8_t step) {
  switch (step) {
    case 1:
    case 4:
    case 9:
    case 12:
      return 3500;
    case 14:
    case 15:
    case 16:
    case 17:
      return 3000;
    default:
      return 2000;
  }
}

// Must agree with `CeremonyText`: the officiant asks the groom at step 5 and the groom answers at
// 6; he asks the bride at 7 and she answers at 8. Steps not listed belong to the officiant.
THuman* TMarryApplication::Speaker(uint8_t step) {
  switch (step) {
    case 6:
    case 10:
    case 14:
    case 15:
      return &Groom;
    case 8:
    case 11:
    case 16:
    case 17:
      return &Bride;
    default:
      return &Officiant;
  }
}

// Plays one step of the wedding: refresh the couple, turn them in the scene, then show the line.
// The server sets the pace, and nothing here advances to the next step.
void TMarryApplication::RevCeremonyStep(uint8_t step, bool named, int32_t groomId,
                                        int32_t brideId) {
  // Steps that name nobody reuse the copies of the last step that did. A partner who is not in the
  // scene leaves the earlier copy in place.
  if (named) {
    if (const THuman* groom = MarryFigureOf(groomId)) CopyMarryFigure(Groom, *groom, kCeremonyKind);
    if (const THuman* bride = MarryFigureOf(brideId)) CopyMarryFigure(Bride, *bride, kCeremonyKind);
  }
  const bool listed =
      (step >= 1 && step <= 21) || step == 23 || step == 24 || step == 25 || step == 99;
  if (!listed) return;
  // Up to step 13 both have the same frame. From the ring at step 14 they get different ones.
  // Steps 23 and above turn nobody.
  if (step >= 1 && step <= 13) {
    SetFacing(Groom.Id, 15);
    SetFacing(Bride.Id, 15);
  } else if (step >= 14 && step <= 21) {
    SetFacing(Groom.Id, 9);
    SetFacing(Bride.Id, 13);
  }
  if (step == 23) {
    MarryChatLine("恭喜"_b5 + Groom.Name + "與"_b5 + Bride.Name + "結為夫妻！"_b5);
    return;
  }
  const std::string text = CeremonyText(step);
  // Steps 13 and 20 end here, having only turned the figures.
  if (text.empty() || !SpareTalkMsgForm) return;
  SpareTalkMsgForm->SetModal(false);
  SpareTalkMsgForm->SetSpeaker(static_cast<const THuman*>(Speaker(step)), 0, 0);
  SpareTalkMsgForm->ShowMessage(text, CeremonyMs(step), false, step != 7);
}

void TMarryApplication::Draw() {
  TSe_FixedForm::Draw();
  DrawCouple(*this, PlayerFigure, PartnerFigure, TextColor);
}

// --- The consent notices and the divorce question ---------------------------------------

TMarrySubForm::TMarrySubForm() {
  // Gets no picture or buttons and stays hidden; it serves to receive the consent messages and to
  // hold the divorce answer.
  Name = "TMarrySubForm";
  SetVisible(false);
}

void TMarrySubForm::RevAgree(int32_t id) {
  MarryNotice(WorldName(id) + "願意跟你結婚"_b5);
}

void TMarrySubForm::RevRefuse(int32_t id) {
  MarryNotice(WorldName(id) + "拒絕跟你結婚"_b5);
}

void TMarrySubForm::RevSecondRefuse(int32_t id) {
  MarryNotice(WorldName(id) + "拒絕跟你結婚"_b5);
}

void TMarrySubForm::RevWaitNotice(uint8_t code) {
  // Code 1 is the player's own waiting time after a divorce, code 2 that of the person proposed
  // to. Other codes show nothing.
  if (code == 1) MarryNotice("離婚未滿七天，不可執行結婚申請動作"_b5);
  if (code == 2) MarryNotice("對象離婚未滿七天，不可執行求婚動作"_b5);
}

void TMarrySubForm::RevDivorceQuestion(int32_t id) {
  if (!AskTalkMsgForm) return;
  // The question is asked by the shared talk window, and the two answers call back into this
  // object, which must therefore live as long as the question can be answered.
  AskTalkMsgForm->ShowQuestion(
      "請問願意跟"_b5 + WorldName(id) + "離婚嗎"_b5, false, false, [this] { DivorceYes(); },
      [this] { DivorceNo(); });
}

// Answers under sub 9, while the divorce window's own buttons answer under sub 12.
void TMarrySubForm::DivorceYes() {
  Answer = 1;
  if (FConnect) FConnect->SedMessage(kMarryMajor, 9, 1);
}

void TMarrySubForm::DivorceNo() {
  Answer = 0;
  if (FConnect) FConnect->SedMessage(kMarryMajor, 9, 0);
  LetTheEventGoOn();
}

void TMarrySubForm::RevBothAgreeDivorce() {
  MarryNotice("雙方願意離婚"_b5);
}

// --- The divorce window -------------------------------------------------------------------

TMarryDivorce::TMarryDivorce() {
  Name = "TMarryDivorce";
  // Borrows the marriage window's picture; `Draw` lays the divorce title over it.
  SetPicture("Form_Marry", (platform::kFrameWidth - TMarryApplication::kWidth) / 2,
             (platform::kFrameHeight - TMarryApplication::kHeight) / 2, TMarryApplication::kWidth,
             TMarryApplication::kHeight, true, 0, 0, TMarryApplication::kWidth,
             TMarryApplication::kHeight);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_S_1", 248, 25, 18, 18, [this] { CancelClick(); });
  MakePictureButton(*this, "Btn_Close_1", 155, 214, 56, 20, [this] { CancelClick(); });
  divorce_ = MakePictureButton(*this, "Btn_Divorice", 73, 214, 61, 20, [this] { DivorceClick(); });
  waiting_ = MakePictureButton(*this, "Btn_Divorice1", 73, 214, 61, 20);
  waiting_->SetVisible(false);
  if (CachePicDB) {
    // A negative index means the picture is not in the cache yet, so it is loaded and looked up
    // again. If it is still negative, `Draw` leaves the title out.
    TitlePicture = CachePicDB->GetPicIndex("Form_Divorce");
    if (TitlePicture < 0) {
      CachePicDB->LoadBmpFile("default\\", "Form_Divorce", true, 0);
      TitlePicture = CachePicDB->GetPicIndex("Form_Divorce");
    }
  }
}

bool TMarryDivorce::DivorceShown() const {
  return divorce_->Visible;
}

bool TMarryDivorce::WaitingShown() const {
  return waiting_->Visible;
}

void TMarryDivorce::RevDivorceRequest(int32_t partnerId, uint8_t asked) {
  if (!g_Player || partnerId == g_Player->Id) return;
  const THuman* partner = MarryFigureOf(partnerId);
  if (!partner) return;
  CopyMarryFigure(PartnerFigure, *partner, kCopyKind);
  CopyMarryFigure(PlayerFigure, *g_Player, kCopyKind);
  // Only a request marked 1 tells the player that the other side asked. The window opens either
  // way.
  if (asked == 1) MarryNotice("對方提出離婚申請"_b5, kAskedNoticeMs);
  ShowDivorce();
}

void TMarryDivorce::ShowDivorce() {
  divorce_->SetVisible(true);
  waiting_->SetVisible(false);
  Show();
}

void TMarryDivorce::Send(uint8_t answer) {
  Answer = answer;
  if (FConnect) FConnect->SedMessage(kMarryMajor, 12, answer);
}

void TMarryDivorce::DivorceClick() {
  // One acceptance per opening: after the first click this button is hidden until `ShowDivorce`
  // brings it back.
  if (!divorce_->Visible) return;
  Send(1);
  divorce_->SetVisible(false);
  waiting_->SetVisible(true);
}

void TMarryDivorce::CancelClick() {
  Send(0);
  LetTheEventGoOn();
  Hide();
}

void TMarryDivorce::RevDivorceNotice(uint8_t code) {
  switch (code) {
    case 1:
      return MarryNotice("離婚空間已滿"_b5);
    case 2:
      MarryNotice("離婚成功"_b5);
      return MarryChatLine("離婚成功"_b5);
    case 3:
      return MarryNotice("另一方已強制離婚"_b5);
    case 4:
      return MarryNotice("配偶不在線上未滿30天，則需配偶同意才可以進行離婚"_b5);
    case 5:
      return MarryNotice("取消離婚申請"_b5);
    case 6:
      return MarryNotice("太久無回應，取消離婚申請"_b5);
    case 7:
      return MarryNotice("沒有配偶不可申請離婚"_b5);
    case 8:
      MarryNotice("配偶已經強制離婚"_b5);
      return MarryChatLine("配偶已經強制離婚"_b5);
    case 9:
      // Shows no notice. Clearing the id is what makes the couple card give way to the friends
      // page at its next draw.
      if (g_Player) g_Player->SpouseId = 0;
      return;
    default:
      return;
  }
}

void TMarryDivorce::Draw() {
  TSe_FixedForm::Draw();
  // Drawn after the form so that it covers the picture's own title, and before the couple.
  if (CachePicDB && TitlePicture >= 0) {
    const TPoint at = GetScreenPos();
    CachePicDB->DrawPicRect(TitlePicture, at.X + 95, at.Y + 30, TRect{0, 0, 98, 22}, true);
  }
  DrawCouple(*this, PlayerFigure, PartnerFigure, TextColor);
}

// --- The couple card ----------------------------------------------------------------------

TMarryCard::TMarryCard() {
  Name = "TMarryCard";
  SetPicture("Form_setup_2", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_S_1", 304, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(
      *this, "Btn_Close_1", 152, 458, 56, 20, [this] { Hide(); }, "[ESC]");
  status_ = MakePictureButton(*this, StatusPicture, 219, 184, 32, 16);
  MakePictureButton(*this, "Btn_FriendIcon_1", 20, 43, 66, 21, [this] { FriendPageClick(); });
  MakePictureButton(*this, "Btn_EmuationalIcon_1", 85, 43, 66, 21, [this] { EmotionPageClick(); });
  MakePictureButton(*this, "Btn_setup_2", 151, 43, 66, 21, [this] { SetupPageClick(); });
  refresh_ = MakePictureButton(*this, "Btn_Marry", 217, 43, 66, 21, [this] { RefreshClick(); });
  MakePictureButton(*this, "icon_mail_1", 295, 80, 20, 15, [this] { MailClick(); });
  element_ = Create<TRe_ElementIconPanel>(*this);
  element_->SetElement(0, 135, 75, 25, 25, "", 0, false);
  // Must stay after the buttons are made, because `Reset` sets the picture of `status_`.
  Reset();
}

// Lays one item's look over the spouse's pattern. Body types 1 to 4 and groups 1 to 4 index a
// table that starts at 0: body 2 with group 3 reads `Looks[1][2]`. An unset body, item 0 or an
// unknown item leaves the pattern alone.
void TMarryCard::ApplyItemLook(uint16_t itemId) {
  if (Spouse.BodyType < 1 || Spouse.BodyType > 4 || itemId == 0 || !FItem) return;
  const uint16_t index = FItem->IndexOfId(itemId);
  if (index == 0) return;
  const TItemRecord item = FItem->Record(index);
  for (int group = 1; group <= 4; ++group)
    THumManage::SeparatePatt(
        Spouse.LookPattern,
        static_cast<int32_t>(
            item.Looks[static_cast<size_t>(Spouse.BodyType - 1)][static_cast<size_t>(group - 1)]),
        item.EquipSlot, group);
}

// Replaces the whole spouse. The order is needed: the body type comes before the items because
// `ApplyItemLook` picks looks by it, and the portrait is copied after the figure is complete.
void TMarryCard::RevCoupleInfo(const TCoupleRecord& record) {
  Spouse.Id = record.Id;
  if (g_Player) g_Player->SpouseId = record.Id;
  Spouse.BodyType = record.BodyType;
  Spouse.HeadLook = record.Look1;
  Spouse.FigureByte = record.Look2;
  Spouse.Look2 = record.Look3;
  Spouse.Element = record.Element;
  // Starts from the same fill as `Reset`, then the base patterns, then the items over them, so
  // nothing of the previous look remains.
  Spouse.LookPattern.fill(4);
  THumManage::SeparatePatt(Spouse.LookPattern, record.Pattern1, 255, 1);
  THumManage::SeparatePatt(Spouse.LookPattern, record.Pattern5, 255, 5);
  for (size_t slot = 1; slot <= 6; ++slot) {
    // Equipment slots count from 1 and the record's items from 0, so slot 1 takes `Items[0]`.
    Spouse.Equip[slot].ItemId = record.Items[slot - 1];
    ApplyItemLook(record.Items[slot - 1]);
  }
  Spouse.HP = record.HP;
  Spouse.SP = record.SP;
  Stats = record.Stats;
  Spouse.Level = record.Level;
  Value36 = record.Value36;
  SecondCareer = record.SecondCareer;
  Spouse.Career = record.Career;
  SpouseScene = record.SceneId;
  Spouse.Name = MarryCut(record.Name, kMarryNameBytes);
  Spouse.OrgName = MarryCut(record.OrgName, kCoupleTextBytes);
  Nickname = MarryCut(record.Nickname, kCoupleTextBytes);
  // A record that carries the player's own id gets kind 1, a spouse kind 2.
  Spouse.Kind = g_Player && record.Id == g_Player->Id ? 1 : 2;
  Portrait.Assign(Spouse);
  RevSpouseLocation(record.Place, record.SceneId);
}

void TMarryCard::RevSpouseEquip(bool takenOff, uint16_t itemId) {
  if (!FItem) return;
  const uint16_t index = FItem->IndexOfId(itemId);
  // The slot comes from the item table even when the item is taken off, so the message must name
  // the removed item. An unknown item gives slot 0 and is ignored.
  const uint8_t slot = index == 0 ? 0 : FItem->Record(index).EquipSlot;
  if (slot < 1 || slot > 6) return;
  Spouse.Equip[slot].ItemId = takenOff ? 0 : itemId;
  // An emptied slot writes nothing: the pattern keeps the removed item's look.
  ApplyItemLook(Spouse.Equip[slot].ItemId);
}

void TMarryCard::RevSpouseNickname(const std::string& text) {
  Nickname = MarryCut(text, kCoupleTextBytes);
}

void TMarryCard::RevSpouseStatus(uint8_t status) {
  static constexpr const char* kPictures[] = {"Icon_online_1", "Icon_Busy_1", "Icon_inline_1",
                                              "icon_offline_1"};
  Status = status;
  // A status past the four pictures is remembered, but the icon stays as it was; the test also
  // keeps the table index in range.
  if (status > 3) return;
  StatusPicture = kPictures[status];
  status_->SetPicture(StatusPicture, status_->Left, status_->Top, 32, 16, true, 0, 0, 32, 16);
}

void TMarryCard::RevSpouseOrgName(const std::string& text) {
  Spouse.OrgName = MarryCut(text, kCoupleTextBytes);
}

void TMarryCard::RevSpouseStats(const std::array<uint16_t, 5>& stats) {
  Stats = stats;
}

void TMarryCard::RevSpouseId(int32_t id) {
  if (g_Player) g_Player->SpouseId = id;
}

void TMarryCard::RevSpouseLocation(const std::string& text, uint16_t sceneId) {
  std::string scene;
  // An unknown scene gives the name of the table's first record.
  if (FSceneData) scene = FSceneData->RecordOfId(sceneId).Name;
  // Joins the place text and the scene name with a space. The couple record and later location
  // messages both come through here.
  Location = text + " " + scene;
}

void TMarryCard::RefreshClick() {
  if (FConnect) FConnect->SedMessage(kMarryMajor, 4, 0);
}

void TMarryCard::ShowAsPage() {
  refresh_->Down = true;
  Show();
}

void TMarryCard::ToggleVisible() {
  if (Visible)
    Hide();
  else
    ShowAsPage();
}

// Hands over the window's position before hiding, so the friends window appears where the card
// stood and the two look like pages of one window. Without a friends window the card just closes.
void TMarryCard::LeaveForFriendsWindow() {
  if (!EmotionForm) return Hide();
  EmotionForm->Left = Left;
  EmotionForm->Top = Top;
  Hide();
  EmotionForm->Show();
}

void TMarryCard::FriendPageClick() {
  LeaveForFriendsWindow();
  if (EmotionForm) EmotionForm->ShowFriendPage();
}

void TMarryCard::EmotionPageClick() {
  LeaveForFriendsWindow();
  if (EmotionForm) EmotionForm->ShowEmotionPage();
}

void TMarryCard::SetupPageClick() {
  LeaveForFriendsWindow();
  if (EmotionForm) EmotionForm->ShowSetupPage();
}

std::string TMarryCard::ElementHint() const {
  return element_->Visible ? element_->Hint : std::string();
}

void TMarryCard::MailClick() {
  if (!MailComposer || !g_Player || g_Player->SpouseId == 0) return;
  // The name goes along because the spouse mail's request sends it besides the id.
  MailComposer->Open(TSe_SendMailForm::kToSpouse, g_Player->SpouseId, Spouse.Name);
}

void TMarryCard::DblClickAt(int32_t x, int32_t y) {
  // The portrait answers within a square around its point; a distance of exactly `kWhisperReach`
  // on either axis is already outside.
  if (std::abs(x - kPortraitX) >= kWhisperReach || std::abs(y - kPortraitY) >= kWhisperReach)
    return;
  if (!g_Player || g_Player->SpouseId == 0 || !Se_InputBar) return;
  Se_InputBar->SetWhisperTarget(Spouse.Id);
}

void TMarryCard::DblClick() {
  TSe_FixedForm::DblClick();
  if (!InputDevice) return;
  const TPoint mouse = InputDevice->GetMousePos();
  const TPoint at = GetScreenPos();
  // The mouse position is on the screen and `DblClickAt` expects window coordinates, so the
  // window's corner is subtracted.
  DblClickAt(mouse.X - at.X, mouse.Y - at.Y);
}

// Empties the card for a character without a known spouse. `g_Player->SpouseId` is not touched, so
// this alone does not end a marriage.
void TMarryCard::Reset() {
  Spouse.Id = 0;
  Spouse.Name.clear();
  Spouse.BodyType = 0;
  Spouse.HeadLook = 0;
  Spouse.FigureByte = 0;
  Spouse.Look2 = 0;
  Spouse.Element = 0;
  Spouse.Kind = 0;
  for (size_t slot = 1; slot <= 6; ++slot) Spouse.Equip[slot].ItemId = 0;
  Spouse.HP = 0;
  Spouse.SP = 0;
  Spouse.Level = 0;
  Spouse.Career = 0;
  Spouse.OrgName.clear();
  Spouse.LookPattern.fill(4);
  Nickname.clear();
  Stats = {};
  Value36 = 0;
  SecondCareer = 0;
  Portrait.Assign(Spouse);
  SpouseScene = 0;
  Location.clear();
  // Status 3 and the offline picture belong together, as in the table of `RevSpouseStatus`.
  Status = 3;
  StatusPicture = "icon_offline_1";
  status_->SetPicture(StatusPicture, status_->Left, status_->Top, 32, 16, true, 0, 0, 32, 16);
}

void TMarryCard::Draw() {
  // Checked at every draw, so a divorce takes effect on an open card without a message to it.
  const bool married = g_Player && g_Player->SpouseId != 0;
  if (married) {
    refresh_->SetVisible(true);
  } else if (EmotionForm && EmotionForm->Page == TSe_EmotiomForm::kCouplePage) {
    // Not married (any more): the card gives way to the friends page.
    Hide();
    EmotionForm->ShowFriendPage();
    return;
  }
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TPoint at = GetScreenPos();
  // The frames are set at each draw because `Spouse` and `Portrait` want different ones, and a new
  // couple record copies the first over the second.
  Spouse.Frame = 17;
  DrawFigureAt(Spouse, at, 175, 400);
  Portrait.SpecialFigure = kPartnerPicture;
  Portrait.Frame = 2;
  DrawFigureAt(Portrait, at, kPortraitX, kPortraitY);
  // Elements above 4 are shown as 4.
  element_->SetElement(std::min<int>(Spouse.Element, 4), 135, 75, 25, 25, "", 0, false);
  main_status::DrawLevelNumber(Spouse.Level, TPoint(at.X + 160, at.Y + 110));
  main_status::DrawCareerIcon(Spouse.Career, TPoint(at.X + 140, at.Y + 110));
  const TDrawTarget target = *surface;
  TTextStyle style;
  style.Foreground = TextColor;
  // One height for each of the five stats. The gaps are uneven, 17, 16, 15 and 15, so they cannot
  // be computed from a row height.
  static constexpr std::array<int32_t, 5> kStatRows = {187, 204, 220, 235, 250};
  for (size_t row = 0; row < Stats.size(); ++row)
    DrawText(target, at.X + 60, at.Y + kStatRows[row], std::to_string(Stats[row]), style);
  DrawText(target, at.X + 140, at.Y + 235, Location, style);
  DrawText(target, at.X + 170, at.Y + 80, Spouse.Name, style);
  DrawText(target, at.X + 180, at.Y + 133, Nickname, style);
  DrawText(target, at.X + 180, at.Y + 160, Spouse.OrgName, style);
}
