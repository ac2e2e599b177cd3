/*
 * Runs the two windows in which a player joins or changes a career. TCareerChoiceForm holds what
 * they share: the preview figures, the hit test, the selection and the drawing; each window adds
 * its candidates, texts and checks. The direction window passes its selected candidate as the
 * group to TCareerForm::Open, where a confirmed question leads to SendJoin or SendChange. The
 * message builders at the end take the career and bag slots from CareerForm's fields, so these
 * must be set before SedMessage is called.
 */
#include "services/CareerForms.h"

#include <utility>

#include "characters/DZ_Player.h"
#include "characters/FigureMessageNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/AllFormManager.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/LookPreviews.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "quests/BK_EventManage.h"
#include "services/EightTwelveForm.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TCareerForm* CareerForm = nullptr;
TBeforeCareerForm* BeforeCareerForm = nullptr;

namespace {

constexpr uint8_t kCareerMajor = 79;
constexpr uint8_t kJoinRequest = 1;
constexpr uint8_t kChangeRequest = 2;
constexpr uint8_t kCareerReply = 2;
constexpr int32_t kCareerNoticeMs = 3000;
constexpr int32_t kOwnCareerNoticeMs = 1000;
constexpr uint8_t kFreePointsAttr = 38;
constexpr uint8_t kClassAttr = 31;
constexpr uint32_t kTintColour = 0x00016CFF;  // RGB(255, 108, 1)
constexpr uint8_t kTintAlpha = 80;
constexpr uint16_t kDescriptionColour = 31;
constexpr uint16_t kBonusColour = 0xF800;
constexpr int32_t kTextLineHeight = 18;
constexpr char kCareerLineBreak = '\r';
constexpr int kGroupCareers = 3;

void CareerNotice(const std::string& text, int32_t ms = kCareerNoticeMs) {
  ShowSystemNotice(text, ms);
}

// Without a player the class is 0, which no candidate of the career window has.
uint8_t PlayerClass() {
  return g_Player != nullptr ? static_cast<uint8_t>(g_Player->GetAttr(kClassAttr)) : 0;
}

bool FreePointsLeft() {
  return g_Player != nullptr && g_Player->GetAttr(kFreePointsAttr) != 0;
}

// Gives the bag slot of the cloak; 0 means none was found or the bag is not there yet. FindMirror
// answers the same way.
int FindCloak() {
  return ThingManage != nullptr ? ThingManage->FindKindSlot(TCareerChoiceForm::kCloakKind, false)
                                : 0;
}

int FindMirror() {
  return ThingManage != nullptr ? ThingManage->FindItemSlot(TCareerChoiceForm::kMirrorItem, false)
                                : 0;
}

// Draws nothing when there is no surface or no text, so callers need not test for either.
void DrawWrapped(TPoint at, const std::string& text, int32_t wrap, uint16_t colour) {
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr || text.empty()) return;
  TTextStyle style;
  style.Foreground = colour;
  style.WrapWidth = wrap;
  style.LineHeight = kTextLineHeight;
  DrawText(*surface, at.X, at.Y, text, style);
}

}  // namespace

// Called from every Draw of a career window, so one of these windows opened during the choice is
// closed again on the next frame.
void HideWindowsUnderCareer() {
  HideShownWindows({"TMoneyAccountForm",   "TThingSaleForm",        "TINNAnsForm",
                    "TINNFNpcForm",        "TBK_AnnounceForm",      "TBK_LeaveWordForm",
                    "TCY_SaleMenu",        "TRe_MiniThingGridForm", "TRe_InnForm",
                    "TPotentialForm",      "TPotentialReturnForm",  "THL_ShoppingForm",
                    "THL_ShoppingCarForm", "TRe_CompoundForm",      "TRe_SkillForm",
                    "TMZ_RepairForm",      "TMK_plierForm",         "TSe_TeamForm",
                    "TCY_MoneyMenu",       "TSe_EmotiomForm",       "TSe_SystemForm"});
  // The character window is registered under its picture's name, not its class.
  if (Se_EquipForm2 != nullptr && Se_EquipForm2->Visible) Se_EquipForm2->Hide();
}

TCareerChoiceForm::TCareerChoiceForm(int candidates, TLayout layout) : Layout(std::move(layout)) {
  SetVisible(false);
  PlayerFigure = std::make_unique<THuman>(TShowModel::kPreviewObject);
  PlayerFigure->SetPose(TShowModel::kStandPose);
  // One entry more than there are candidates, so they can be numbered from 1 and 0 can mean
  // "none". Entry 0 holds no figure and must not be dereferenced.
  Candidates.resize(static_cast<size_t>(candidates) + 1);
  for (int c = 1; c <= candidates; ++c)
    Candidates[static_cast<size_t>(c)] = std::make_unique<TShowModel>(TShowModel::kPreviewObject);
  // A scratch figure that TakePlayer uses for a transformed player.
  Spare = std::make_unique<TShowModel>(TShowModel::kPreviewObject);
}

void TCareerChoiceForm::ResetChoice() {
  SelectedCandidate = 0;
  HoveredCandidate = 0;
}

// Turns a screen position into a candidate number, or 0. With the career window at (190, 30), the
// point (210, 223) becomes (20, 193), the first corner, and gives 1. The left and top edges belong
// to a candidate, the right and bottom ones do not.
int TCareerChoiceForm::CandidateAt(int32_t x, int32_t y) const {
  const TPoint at = GetScreenPos();
  const TPoint p{x - at.X, y - at.Y};
  for (size_t c = 0; c < Layout.Rects.size(); ++c) {
    const TPoint corner = Layout.Rects[c];
    if (p.X >= corner.X && p.X < corner.X + kCandidateWidth && p.Y >= corner.Y &&
        p.Y < corner.Y + kCandidateHeight)
      return static_cast<int>(c) + 1;
  }
  return 0;
}

// Dresses all preview figures from the player. Callers rename and re-dress the candidates
// afterwards, so this has to run first.
void TCareerChoiceForm::TakePlayer() {
  if (g_Player == nullptr) return;
  PlayerFigure->Assign(*g_Player);
  const THuman* own = g_Player;
  if (g_Player->TransformNpcId != 0) {
    // The windows show the player's own look, not the one a transform lends him.
    Spare->THuman::Assign(*g_Player);
    // The transform is taken off the copy, not the player, and the kept body and second look
    // pattern are put back in its place.
    Spare->TransformNpcId = 0;
    Spare->BodyType = g_Player->KeptBodyType;
    Spare->BodyLook = g_Player->KeptBodyLook;
    Spare->LookPattern = g_Player->LookPattern2;
    PlayerFigure->Assign(*Spare);
    // Filled only after PlayerFigure has been assigned: that figure gets the player's own pattern,
    // while the candidates below start from this one.
    Spare->LookPattern.fill(4);
    own = Spare.get();
  }
  for (int c = 1; c <= CandidateCount(); ++c) Candidate(c).Assign(*own);
}

// A click on the selected candidate clears it, and a click on another selects it if MayChoose
// agrees. A refusal leaves the earlier selection standing.
void TCareerChoiceForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  const int candidate = CandidateAt(X, Y);
  if (candidate != 0) {
    if (candidate == SelectedCandidate) {
      SelectedCandidate = 0;
    } else if (MayChoose(candidate)) {
      SelectedCandidate = static_cast<uint8_t>(candidate);
    }
    ChoiceChanged();
  }
  TSe_Form::MouseDown(Shift, X, Y);
}

// The right button only ever clears, and only when it hits the selected candidate.
void TCareerChoiceForm::RightMouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  if (SelectedCandidate != 0 && CandidateAt(X, Y) == SelectedCandidate) {
    SelectedCandidate = 0;
    ChoiceChanged();
  }
  TSe_Form::RightMouseDown(Shift, X, Y);
}

void TCareerChoiceForm::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  HoveredCandidate = static_cast<uint8_t>(CandidateAt(X, Y));
  TSe_Form::MouseMove(Shift, X, Y);
}

void TCareerChoiceForm::DrawCandidateTexts(TPoint at, TShowModel& candidate) {
  DrawWrapped({at.X + Layout.TextAt.X, at.Y + Layout.TextAt.Y}, candidate.GetCareerText(),
              Layout.TextWrap, kDescriptionColour);
}

// Works in layers: window, extras, texts and tint, then the name and the figures on top. It also
// refreshes state on every frame, namely the poses and, through ChoiceChanged, whatever the window
// derives from the selection.
void TCareerChoiceForm::Draw() {
  // A fight that starts while the window is open closes it; nothing is drawn in that frame.
  if (IsFighting(g_Player)) {
    if (Visible) Hide();
    return;
  }
  HideWindowsUnderCareer();
  TSe_Form::Draw();
  const TPoint at = GetScreenPos();
  const auto place = [](THuman& figure, TPoint spot) {
    figure.PosX = figure.ScreenX = spot.X;
    figure.PosY = figure.ScreenY = spot.Y;
  };
  place(*PlayerFigure, {at.X + Layout.PlayerSpot.X, at.Y + Layout.PlayerSpot.Y});
  for (int c = 1; c <= CandidateCount(); ++c) {
    // Candidates count from 1, the layout lists from 0.
    const TPoint spot = Layout.FigureSpots[static_cast<size_t>(c) - 1];
    place(Candidate(c), {at.X + spot.X, at.Y + spot.Y});
    // Every figure goes back to standing first; the selected or hovered one gets its own pose
    // further down. Without this a figure would stay in that pose after losing the selection.
    Candidate(c).SetStandPose();
  }
  DrawExtras(at);
  // A selection takes precedence over hovering, as both descriptions would be written at the same
  // place.
  if (SelectedCandidate != 0 && SelectedCandidate <= CandidateCount()) {
    TShowModel& chosen = Candidate(SelectedCandidate);
    chosen.SetCareerPose();
    ChoiceChanged();
    DrawCandidateTexts(at, chosen);
    if (Twb_MemSur* surface = DrawableBackSurface()) {
      // Filled before the figures are drawn, so the tint lies behind them.
      const TRect tint = Layout.Tints[SelectedCandidate - 1U];
      AlphaFillRect(*surface,
                    {at.X + tint.Left, at.Y + tint.Top, at.X + tint.Right, at.Y + tint.Bottom},
                    kTintColour, kTintAlpha);
    }
  } else {
    if (HoveredCandidate != 0 && HoveredCandidate <= CandidateCount()) {
      Candidate(HoveredCandidate).SetWaitPose();
      DrawCandidateTexts(at, Candidate(HoveredCandidate));
    }
    ChoiceChanged();
  }
  // The name follows the mouse even while another candidate is selected.
  if (HoveredCandidate != 0 && HoveredCandidate <= CandidateCount())
    Candidate(HoveredCandidate).DrawName();
  DrawHumanLook(*PlayerFigure);
  for (int c = 1; c <= CandidateCount(); ++c) DrawHumanLook(Candidate(c));
}

// ---- The career window ----

TCareerForm::TCareerForm()
    : TCareerChoiceForm(kGroupCareers,
                        TLayout{{{20, 193}, {147, 193}, {267, 193}},
                                {{21, 193, 142, 308}, {146, 193, 268, 308}, {273, 193, 394, 308}},
                                {{80, 285}, {210, 285}, {335, 285}},
                                {210, 140},
                                {31, 330},
                                352}) {
  Name = "TCareerForm";
  SetPicture("Form_Career", 190, 30, 420, 539, true, 0, 0, 420, 539);
  Width = 420;
  Height = 539;
  MakePictureButton(*this, "Btn_OK_1", 134, 503, 56, 20, [this] { ConfirmClick(); });
  MakePictureButton(*this, "Btn_Cancel_1", 230, 503, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_S_1", 370, 24, 18, 18, [this] { Hide(); });
  if (CachePicDB != nullptr) {
    WarTotem = CachePicDB->GetPicIndex("Icon_WarTotem");
    MagicTotem = CachePicDB->GetPicIndex("Icon_MagicTotem");
  }
}

TCareerForm::~TCareerForm() {
  // Callbacks and builders test this pointer, so it must not outlive the window; a different
  // instance stored there is left alone.
  if (CareerForm == this) CareerForm = nullptr;
}

void TCareerForm::SetupCandidates(int group) {
  CareerGroup = group;
  TakePlayer();
  // Group 2 offers careers 4, 5 and 6, any other group 1, 2 and 3.
  const uint8_t first = group == 2 ? 4 : 1;
  for (int c = 1; c <= kGroupCareers; ++c) {
    const auto career = static_cast<uint8_t>(first + c - 1);
    Candidate(c).Name = CareerName(career);
    Candidate(c).DressAs(career);
  }
}

// Answers 0 for a number outside 1 to 3, the same value ChosenCareer uses for "none".
uint8_t TCareerForm::CandidateCareer(int candidate) const {
  if (candidate < 1 || candidate > kGroupCareers) return 0;
  return static_cast<uint8_t>(Candidates[static_cast<size_t>(candidate)]->Career);
}

bool TCareerForm::MayChoose(int candidate) {
  if (candidate == 0) return false;
  const uint8_t own = PlayerClass();
  // Only a change refuses the player's present class; when joining, every candidate may be chosen.
  if (ChangeMode == kChangeMode && CandidateCareer(candidate) == own) {
    CareerNotice("你已經是"_b5 + CareerName(own) + "囉"_b5, kOwnCareerNoticeMs);
    return false;
  }
  return true;
}

// Keeps ChosenCareer, the value that is sent, in step with the selection. The base calls it after
// clicks and on every draw.
void TCareerForm::ChoiceChanged() {
  ChosenCareer = SelectedCandidate != 0 ? CandidateCareer(SelectedCandidate) : 0;
}

void TCareerForm::DrawExtras(TPoint at) {
  if (CachePicDB == nullptr) return;
  if (CareerGroup == 1 && WarTotem >= 0) CachePicDB->DrawPic(WarTotem, at.X + 21, at.Y + 193, true);
  if (CareerGroup == 2 && MagicTotem >= 0)
    CachePicDB->DrawPic(MagicTotem, at.X + 20, at.Y + 193, true);
}

void TCareerForm::DrawCandidateTexts(TPoint at, TShowModel& candidate) {
  TCareerChoiceForm::DrawCandidateTexts(at, candidate);
  DrawWrapped({at.X + 31, at.Y + 425}, candidate.GetCareerBonusText(), 352, kBonusColour);
}

// The old selection goes first, since the same candidate number means another career in another
// group.
void TCareerForm::Open(int group, uint8_t mode) {
  ResetChoice();
  ChosenCareer = 0;
  SetupCandidates(group);
  SetChangeMode(mode);
  Show();
}

// Checks in a fixed order and stops at the first failure with its notice: cloak and mirror for a
// change, then a chosen career, then no free points left. Only then is the question asked, and
// nothing is sent before it is confirmed.
void TCareerForm::ConfirmClick() {
  const bool change = ChangeMode == kChangeMode;
  const std::string noChoice = change ? std::string("尚未選擇想要轉換的職業系別"_b5)
                                      : std::string("尚未選擇想要加入的職業"_b5);
  const std::string points = change ? std::string("能力點數需分配完畢才可轉換職業"_b5)
                                    : std::string("能力點數需分配完畢才可加入職業"_b5);
  if (change) {
    if (FindCloak() == 0) return CareerNotice("職業披風需在物品欄在可以進行轉換職業"_b5);
    if (FindMirror() == 0) return CareerNotice("沒有轉職魔鏡在物品欄"_b5);
  }
  if (ChosenCareer == 0) return CareerNotice(noChoice);
  if (ChosenCareer > 6) return;
  if (FreePointsLeft()) return CareerNotice(points);
  const std::string name = CareerName(ChosenCareer);
  std::string question;
  if (change) {
    question = "目前的職業為"_b5 + CareerName(PlayerClass()) + kCareerLineBreak +
               "確定要轉換職業為"_b5 + name + "嗎?"_b5;
  } else {
    // The level the question announces: 120 gives 120 % 100 + 1 = 21. Without a player it is 1.
    const int level = g_Player != nullptr ? g_Player->Level % 100 + 1 : 1;
    question = "成為"_b5 + name + "後等級將降為"_b5 + std::to_string(level) + kCareerLineBreak +
               "且職業不得變更"_b5 + kCareerLineBreak + "確定要選擇職業為"_b5 + name + "嗎?"_b5;
  }
  if (Se_TalkMsgFormPlus == nullptr) return;
  Se_TalkMsgFormPlus->SetModal(false);
  Se_TalkMsgFormPlus->SetSpeaker(static_cast<const THuman*>(g_Player), 0, 0);
  // Only the kind of request is copied into the callback; the career is read from ChosenCareer
  // when the message is built.
  Se_TalkMsgFormPlus->ShowQuestion(question, true, false,
                                   [this, change] {
                                     if (change) {
                                       SendChange();
                                     } else {
                                       SendJoin();
                                     }
                                   },
                                   {});
}

void TCareerForm::SendJoin() {
  // The career is not passed here; the join builder takes it from ChosenCareer.
  if (FConnect != nullptr) FConnect->SedMessage(kCareerMajor, kJoinRequest, 0);
  Hide();
}

void TCareerForm::SendChange() {
  // Both items are looked up again, because the bag may have changed while the question was open.
  // The slots go into fields for the change builder to read.
  const int cloak = FindCloak();
  const int mirror = FindMirror();
  CloakSlot = static_cast<uint8_t>(cloak);
  MirrorSlot = static_cast<uint8_t>(mirror);
  if (cloak != 0 && mirror != 0) {
    if (FConnect != nullptr) FConnect->SedMessage(kCareerMajor, kChangeRequest, 0);
    Hide();
    return;
  }
  // With both items missing, the notice is the mirror's.
  CareerNotice(mirror != 0 ? std::string("職業披風需在物品欄在可以進行轉換職業"_b5)
                           : std::string("沒有轉職魔鏡在物品欄"_b5));
}

// Only result 1, no room in the bag, is reported; other values pass silently.
void TCareerForm::RevCareerReply(uint8_t result) {
  if (result == 1) CareerNotice("物品欄不足無法完成加入職業 "_b5);
}

// ---- The direction window ----

TBeforeCareerForm::TBeforeCareerForm()
    : TCareerChoiceForm(2, TLayout{{{28, 193}, {170, 193}},
                                   {{28, 193, 150, 308}, {170, 193, 291, 308}},
                                   {{90, 285}, {230, 285}},
                                   {160, 150},
                                   {48, 333},
                                   224}) {
  Name = "TBeforeCareerForm";
  SetPicture("Form_BeforeCareer", 238, 30, 323, 539, true, 0, 0, 323, 539);
  Width = 323;
  Height = 539;
  MakePictureButton(*this, "Btn_OK_1", 83, 503, 56, 20, [this] { ConfirmClick(); });
  MakePictureButton(*this, "Btn_Cancel_1", 179, 503, 56, 20, [this] { CancelClick(); });
  MakePictureButton(*this, "Btn_Close_S_1", 273, 24, 18, 18, [this] { CancelClick(); });
}

TBeforeCareerForm::~TBeforeCareerForm() {
  if (BeforeCareerForm == this) BeforeCareerForm = nullptr;
}

// These texts describe a direction and not a single career, so they are fixed here instead of
// coming from the figure.
std::string TBeforeCareerForm::DirectionText(int candidate) {
  if (candidate == 1)
    return "  「戰士」相信力量就是征服的唯一手段，驍勇善戰的他們縱使面對危險與阻撓，依然充滿自信挺身向前，眼神中也不曾有絲毫的畏懼。"_b5;
  if (candidate == 2)
    return "  「法師」善於運用大自然的力量，輕易的控制自然界的微小元素成為他們的能量。他們吟唱咒文當作媒介召喚出強大的魔法，借大自然之力阻撓並摧毀敵人。"_b5;
  return {};
}

void TBeforeCareerForm::SetupCandidates() {
  TakePlayer();
  Candidate(1).Name = "戰士"_b5;
  // Careers 1 and 4 are the first of each group in TCareerForm::SetupCandidates, and each dresses
  // the figure for its whole direction.
  Candidate(1).DressAs(1);
  Candidate(2).Name = "法師"_b5;
  Candidate(2).DressAs(4);
}

void TBeforeCareerForm::DrawCandidateTexts(TPoint at, TShowModel& candidate) {
  // The call passes only the figure, so its address tells which candidate it is.
  const int index = &candidate == &Candidate(1) ? 1 : 2;
  DrawWrapped({at.X + Layout.TextAt.X, at.Y + Layout.TextAt.Y}, DirectionText(index),
              Layout.TextWrap, kDescriptionColour);
}

void TBeforeCareerForm::Open(uint8_t mode) {
  ResetChoice();
  SetupCandidates();
  SetChangeMode(mode);
  Show();
}

void TBeforeCareerForm::ConfirmClick() {
  const bool change = ChangeMode == kChangeMode;
  const std::string noChoice = change ? std::string("尚未選擇想要轉換的職業系別"_b5)
                                      : std::string("尚未選擇想要加入的職業系別"_b5);
  const std::string points = change ? std::string("能力點數需分配完畢才可轉換職業"_b5)
                                    : std::string("能力點數需分配完畢才可加入職業"_b5);
  // The mirror is not asked for yet; the career window checks both items.
  if (change && FindCloak() == 0) return CareerNotice("職業披風需在物品欄在可以進行轉換職業"_b5);
  if (SelectedCandidate == 0) return CareerNotice(noChoice);
  if (FreePointsLeft()) return CareerNotice(points);
  // The candidate's number doubles as the group: 1 for the warriors' careers, 2 for the mages'.
  const int group = SelectedCandidate;
  const uint8_t mode = ChangeMode;
  if (CareerForm != nullptr) CareerForm->Open(group, mode);
  Hide();
}

// Leaving without a choice has more to do than Hide: a busy event stops waiting for a reply and
// asks for its check, and the player's hold is ended. ConfirmClick leaves both alone, as the
// choice goes on in the next window.
void TBeforeCareerForm::CancelClick() {
  if (EventManage != nullptr && EventManage->EventBusy != 0) {
    EventManage->AwaitingReply = 0;
    EventManage->RequestEventCheck();
  }
  if (g_Player != nullptr) g_Player->SetHoldStill(0);
  Hide();
}

void InstallCareerForms() {
  SetWindowMaker("TCareerForm", CareerForm);
  SetWindowMaker("TBeforeCareerForm", BeforeCareerForm);
  // Messages about figures reach the windows through these entries; `side` is the career group, so
  // this one skips the direction window.
  FigureMessageNeighbours.ShowCareerWindow = [](uint8_t side, uint8_t mode) {
    if (CareerForm != nullptr) CareerForm->Open(side, mode);
  };
  FigureMessageNeighbours.ShowBeforeCareerWindow = [](uint8_t mode) {
    if (BeforeCareerForm != nullptr) BeforeCareerForm->Open(mode);
  };
}

namespace {}  // namespace

void InstallCareerMessages(TFConnect& connect) {
  connect.RegisterBuilder(kCareerMajor, kJoinRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    // Answers false before a byte is written when there is no window or no career chosen.
    if (CareerForm == nullptr || CareerForm->ChosenCareer == 0) return false;
    m.Byte(CareerForm->ChosenCareer);
    return true;
  });
  connect.RegisterBuilder(kCareerMajor, kChangeRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    // A slot of 0 means the item was not found, so SendChange has to fill both fields first.
    if (CareerForm == nullptr || CareerForm->ChosenCareer == 0 || CareerForm->MirrorSlot == 0 ||
        CareerForm->CloakSlot == 0)
      return false;
    // The order is fixed by the message: career, mirror slot, cloak slot, one byte each.
    m.Byte(CareerForm->ChosenCareer).Byte(CareerForm->MirrorSlot).Byte(CareerForm->CloakSlot);
    return true;
  });
  connect.RegisterHandler(kCareerMajor, kCareerReply,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            // The reply handler is static, so the answer can be shown even when
                            // the window no longer exists.
                            TCareerForm::RevCareerReply(f.Value);
                          }));
}
