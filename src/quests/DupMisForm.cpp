/*
 * Runs the instance mission panel: it shows the player's own mission, its members and the open
 * list, and exchanges the 85/x messages behind them. Buttons mostly store a value in the form and
 * call SendSub; the builders registered at the end read that value when the message is written, so
 * it has to be set first. Answers come back through the Rev methods, which change OwnMission,
 * MemberIds and the player's DupState. Drawing holds no copy of that state: each Draw lays the
 * tabs and buttons out again from it, and Render then writes the texts and figures.
 */
#include "quests/DupMisForm.h"

#include <algorithm>
#include <memory>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/MainStatusDraw.h"
#include "fight/FightNeighbours.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/MainChecks.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "quests/AC_Mark.h"
#include "quests/CreateDupMisForm.h"
#include "quests/DupDetailForm.h"
#include "quests/MZ_DupMis.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "support/AccountKinds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

// Null until the window is made and again once it is destroyed, so the hooks and message handlers
// below test it on every call.
TDupMisForm* DupMisForm = nullptr;
TDupMisNeighbours DupMisNeighbours;

namespace {

constexpr uint16_t kStatusColour = 0xFFFF;
constexpr int32_t kStatusLine = 15;
constexpr double kMinuteMs = 60000.0;
constexpr uint16_t kDupMisFormPanelText = 0x0841;
constexpr int32_t kPageLeft = 26;
constexpr int32_t kTabTop = 41;
constexpr int32_t kPageTabTop = 65;
constexpr int32_t kPageTop = 85;
// Distance between two member slots; SlotTop and the hit test in DblClick both build on it, so
// they have to move together.
constexpr int32_t kSlotHeight = 65;

// Panel texts at window point (x, y) of the panel.
void PanelText(const TSe_GrBasic& panel, int32_t x, int32_t y, std::string_view text) {
  // Without a back surface or a text there is nothing to draw, so callers may pass mission fields
  // that are still empty.
  if (UIDisplay.BackSurface == nullptr || text.empty()) return;
  TTextStyle style;
  style.Foreground = kDupMisFormPanelText;
  style.WrapWidth = 288;
  style.LineHeight = 18;
  const TPoint at = panel.GetScreenPos();
  DrawText(*UIDisplay.BackSurface, at.X + x, at.Y + y, text, style);
}

void PanelPicture(const TSe_GrBasic& panel, std::string_view name, int32_t x, int32_t y) {
  if (CachePicDB == nullptr) return;
  const int index = CachePicDB->GetPicIndex(name);
  // A picture name that is not in the cache gives a negative index and draws nothing.
  if (index < 0) return;
  const TPoint at = panel.GetScreenPos();
  CachePicDB->DrawPic(index, at.X + x, at.Y + y, true);
}

// The top of member slot k (1..5) in the panel.
int32_t SlotTop(int slot) {
  // Slots count from 1: slot 1 starts at 65 * 1 + 75 = 140 and slot 5 at 400.
  return kSlotHeight * slot + 75;
}

// Tells where the player stands now. This is separate from DupState: a started mission (state 2)
// can belong to a player who is still outside its copy scene.
bool InCopyScene() {
  return g_Player != nullptr && DupMisManage != nullptr &&
         DupMisManage->IsDupScene(g_Player->SceneId);
}

void ChatLine(std::string_view text) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(0, std::string(text), 0, 255);
}

std::string NpcName(uint16_t npcId) {
  // Index 0 means the id is unknown; the name is then empty and the callers build their line
  // without it.
  if (FNpc == nullptr || FNpc->IndexOfId(npcId) == 0) return {};
  return FNpc->Record(FNpc->IndexOfId(npcId)).Name;
}

// "敵人" + name cut to 14 bytes, then up to "已被" cut to 18, then who scored.
std::string BeatenLine(uint16_t npcId, const std::string& names) {
  // Big5 takes two bytes for a Chinese character, so the four bytes of "敵人" leave ten for the
  // name. The second cut at 18 is 14 plus the four bytes of "已被", so those two characters fit even
  // after the longest name.
  std::string line(CutBig5("敵人"_b5 + NpcName(npcId), 14));
  line = std::string(CutBig5(line + "已被"_b5, 18));
  return line + names + "等人給擊敗!"_b5;
}

struct TTimeLeft {
  uint8_t Kind = 0;
  int32_t Minutes = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    // The minutes are in the message only for kind 1; for other kinds the field stays 0 and
    // RevTimeLeft does not use it.
    if (Kind == 1) Minutes = m.ReadLong();
  }
};

struct TStartedCount {
  uint16_t Count = 0;
  void Read(TMessageView& m) { Count = m.ReadWord(); }
};

// 85/5: a kind; kind 1 the state, copy scene, count, text and creator.
struct TOwnStatus {
  uint8_t Kind = 0, State = 0, Count = 0;
  uint16_t Scene = 0;
  std::string Text;
  int32_t Creator = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    // Other kinds carry no more fields, so reading on would run past the message; the defaults
    // stand in for them.
    if (Kind != 1) return;
    State = m.ReadByte();
    Scene = m.ReadWord();
    Count = m.ReadByte();
    Text = std::string(m.ReadString());
    Creator = m.ReadLong();
  }
};

// 85/6: page count, page, member count, then n ids; an id that cannot be read is 0.
struct TMemberPage {
  uint8_t PageCount = 0, Page = 0, Members = 0;
  std::vector<int32_t> Ids;
  void Read(TMessageView& m) {
    PageCount = m.ReadByte();
    Page = m.ReadByte();
    Members = m.ReadByte();
    const uint8_t n = m.ReadByte();
    // Set only after the four leading bytes, so the tolerance for missing fields covers just the
    // ids. The zeros this yields are dropped in RevMemberPage.
    m.MissingFieldsReadAsZero();
    for (int k = 0; k < n; ++k) Ids.push_back(m.ReadLong());
  }
};

// 85/7: fields that cannot be read count as 0.
struct TMemberJoined {
  uint8_t PageCount = 0, Count = 0;
  int32_t Id = 0;
  uint16_t Scene = 0;
  void Read(TMessageView& m) {
    m.MissingFieldsReadAsZero();
    PageCount = m.ReadByte();
    Count = m.ReadByte();
    Id = m.ReadLong();
    Scene = m.ReadWord();
  }
};

struct TMemberLeft {
  uint8_t Count = 0, CreatorLeft = 0;
  int32_t Id = 0;
  uint16_t Scene = 0;
  void Read(TMessageView& m) {
    Count = m.ReadByte();
    Id = m.ReadLong();
    Scene = m.ReadWord();
    CreatorLeft = m.ReadByte();
  }
};

// 85/10 by kind.
struct TKills {
  uint8_t Kind = 0, Index = 0;
  uint16_t Value = 0, Npc = 0;
  std::string Names;
  void Read(TMessageView& m) {
    // The kind decides which fields follow. Kinds 1 and 2 report progress (a victory condition,
    // the boss) with the names of those who scored; kinds 3 and 4 set the goals. Index stays 0 for
    // kinds 2 and 4, and Value is a single byte on the wire although the field is a word.
    Kind = m.ReadByte();
    switch (Kind) {
      case 1:
        Index = m.ReadByte();
        Value = m.ReadByte();
        Names = std::string(m.ReadString());
        break;
      case 2:
        Value = m.ReadByte();
        Names = std::string(m.ReadString());
        break;
      case 3:
        Index = m.ReadByte();
        Value = m.ReadByte();
        Npc = m.ReadWord();
        break;
      case 4:
        Npc = m.ReadWord();
        break;
      default:
        break;
    }
  }
};

}  // namespace

std::string FormatMinutes(int32_t minutes) {
  // 135 minutes give "2小時15分鐘", 60 give "1小時0分鐘" and 59 give "59分鐘".
  if (minutes >= 60)
    return std::to_string(minutes / 60) + "小時"_b5 + std::to_string(minutes % 60) + "分鐘"_b5;
  return std::to_string(minutes) + "分鐘"_b5;
}

std::string KickQuestion(const std::string& memberName) {
  // The head's five characters take 10 of the 27 bytes and leave 17 for the name. The closing
  // words are 15 bytes, and 27 + 15 = 42, so a long name is shortened but the question keeps its
  // end.
  const std::string head(CutBig5("你確定要請"_b5 + memberName, 27));
  return std::string(CutBig5(head + "離開這個副本嗎?"_b5, 42));
}

void DrawPageNumbers(int32_t x, int32_t y, int32_t page, int32_t count) {
  if (CachePicDB == nullptr) return;
  const int index = CachePicDB->GetPicIndex("Num_MainInfo");
  if (index < 0) return;
  const int32_t width = CachePicDB->GetPicWidth(index);
  // The picture is a column of eleven equal cells: the digits 0 to 9 and, in row 10, the sign
  // between the two numbers.
  const int32_t cell = CachePicDB->GetPicHeight(index) / 11;
  if (width <= 0 || cell <= 0) return;
  // A page number of two digits starts one glyph further left, so the separator stays where it is
  // for pages 1 to 9.
  if (page >= 10) x -= width;
  const auto glyph = [&](int row) {
    CachePicDB->DrawPicRect(index, x, y, TRect{0, row * cell, width, row * cell + cell}, true);
    x += width;
  };
  // Negative numbers are raised to 0 because a minus sign would give a row outside the strip. Page
  // 3 of 7 draws rows 3, 10 and 7.
  for (const char c : std::to_string(std::max(page, 0))) glyph(c - '0');
  glyph(10);
  for (const char c : std::to_string(std::max(count, 0))) glyph(c - '0');
}

std::string VipBadgePicture(uint8_t vipLevel) {
  static const char* const kBadges[] = {"icon_vip_3", "icon_svip_3", "icon_vvip_3"};
  const int rank = AdventureRank(vipLevel);
  // A rank outside 1 to 3 has no badge; the empty name makes DrawVipBadge stop before it draws.
  return rank >= 1 && rank <= 3 ? kBadges[rank - 1] : "";
}

std::string VipDigitStrip(uint8_t vipLevel) {
  static const char* const kStrips[] = {"Num_Vip_3", "Num_SVip_3", "Num_VVip_3"};
  const int rank = AdventureRank(vipLevel);
  return rank >= 1 && rank <= 3 ? kStrips[rank - 1] : "";
}

int VipDigitCell(int digit) {
  // The strip runs 1 to 9 and then 0, so digit 7 is in cell 6 and digit 0 in cell 9.
  return digit == 0 ? 9 : digit - 1;
}

// Fills a window figure with the player's own look, without a transformation. While transformed,
// the player's true body is held in the Kept fields and LookPattern2, so these are put back over
// the copy and the transform id is cleared.
void OwnPortrait(THuman& figure) {
  if (g_Player == nullptr) return;
  figure.Assign(*g_Player);
  figure.VipLevel = g_Player->VipLevel;
  if (g_Player->TransformNpcId == 0) return;
  figure.BodyType = g_Player->KeptBodyType;
  figure.BodyLook = g_Player->KeptBodyLook;
  figure.LookPattern = g_Player->LookPattern2;
  figure.TransformNpcId = 0;
}

namespace {

// The badge 30 pixels left of the figure's point with its bottom 32 below it, then the level's
// digits after it, bottoms aligned.
void DrawVipBadge(uint8_t vipLevel, TPoint figure) {
  const std::string badge = VipBadgePicture(vipLevel);
  if (badge.empty() || CachePicDB == nullptr) return;
  const int index = CachePicDB->GetPicIndex(badge);
  if (index < 0) return;
  const int32_t bottom = figure.Y + 32;
  int32_t x = figure.X - 30;
  CachePicDB->DrawPic(index, x, bottom - CachePicDB->GetPicHeight(index), true);
  // The digits start where the badge ends, so a wider badge moves them along.
  x += CachePicDB->GetPicWidth(index);
  const int strip = CachePicDB->GetPicIndex(VipDigitStrip(vipLevel));
  if (strip < 0) return;
  constexpr int32_t kCellWidth = 7;
  constexpr int32_t kCellHeight = 8;
  for (const char c : std::to_string(vipLevel)) {
    // The digits stand side by side, seven pixels each: in the number 10 the 1 is cut from x = 0
    // and the 0 from x = 63.
    const int32_t cell = VipDigitCell(c - '0') * kCellWidth;
    CachePicDB->DrawPicRect(strip, x, bottom - kCellHeight,
                            TRect{cell, 0, cell + kCellWidth, kCellHeight}, true);
    x += kCellWidth;
  }
}

}  // namespace

// State 0 is no mission, 1 a mission joined but not started, 2 a started one. Without a player it
// counts as 0, so the panel then offers only the open list.
uint8_t PlayerDupState() {
  return g_Player != nullptr ? g_Player->DupState : 0;
}

TDupMisForm::TDupMisForm() {
  Name = "TDupMisForm";
  SetPicture("Form_Emblem_1", 800 - kWidth, 0, kWidth, kHeight, false, 0, 0, 0, 0);
  SetVisible(false);
  // Makes a button of 70 by 24; callers whose picture has another size call SetSize afterwards.
  const auto button = [this](const char* picture, int32_t x, int32_t y,
                             std::function<void()> click) {
    auto* b = Create<TSe_Button>(*this);
    b->SetPicture(picture, x, y, 70, 24, false, 0, 0, 0, 0);
    b->OnMouseUp = std::move(click);
    return b;
  };
  auto* close = button("Btn_Close_s_1", kWidth - 24, 8, [this] { Hide(); });
  close->SetSize(17, 17);
  const auto tab = [this](const char* picture, int32_t x, int32_t y, int32_t width,
                          std::function<void()> click) {
    return MakePictureButton(*this, picture, x, y, width, 21, std::move(click));
  };
  TeamTab = tab("Btn_Team_1", 20, kTabTop, 66, [this] { TabClick(false); });
  OrgTab = tab("Btn_ArmyGrounp_1", 85, kTabTop, 66, [this] { TabClick(true); });
  // This tab stands for the panel itself, so it has no click action and is kept pressed.
  DupTab = tab("Btn_DupMis", 150, kTabTop, 66, nullptr);
  DupTab->Down = true;
  InfoTab = tab("Btn_ArmyGrounpInfo_1", kPageLeft, kPageTabTop, 44, [this] { SelectSubPage(1); });
  MembersTab =
      tab("Btn_ArmyGrounpHum_1", kPageLeft + 44, kPageTabTop, 44, [this] { SelectSubPage(2); });
  ChooseTab = tab("Btn_DupChoose", kPageLeft + 88, kPageTabTop, 66, [this] { SelectSubPage(3); });
  // Slot widgets are stored under their slot number, starting at 1. They begin hidden, and
  // RenderMemberPage shows them for slots that hold a member.
  for (int k = 1; k <= kMemberSlots; ++k) {
    auto* icon = Create<TSe_panel>(*this);
    icon->SetPicture("", 290, SlotTop(k) + 7, 30, 30, false, 0, 0, 0, 0);
    icon->SetVisible(false);
    ElementIcons[static_cast<size_t>(k)] = icon;
    // The slot number is captured by value, as the loop variable is gone by the time of a click;
    // the member is looked up only then.
    auto* kick = tab("Btn_AssignLeave_1", 230, SlotTop(k) + 40, 50, [this, k] { KickClick(k); });
    kick->SetVisible(false);
    KickButtons[static_cast<size_t>(k)] = kick;
  }
  MemberPrevButton = tab("Btn_ArrowL_5", 130, 468, 16, [this] { MemberPageStep(-1); });
  MemberPrevButton->SetSize(16, 16);
  MemberNextButton = tab("Btn_ArrowR_5", 230, 468, 16, [this] { MemberPageStep(1); });
  MemberNextButton->SetSize(16, 16);
  // Under the start button, at the panel's right edge.
  CloseButton = button("Btn_Close_1", kWidth - 76, 514, [this] { Hide(); });
  CloseButton->SetSize(56, 20);
  CloseButton->SetHint("[ESC]");
  LeaveButton = button("Btn_LeaveDup", 40, 490, [this] { LeaveClick(); });
  EnterButton = button("Btn_EnterDup", 150, 490, [this] { EnterClick(); });
  StartButton = button("Btn_StartDup", 260, 490, [this] { StartClick(); });
  OrderList = Create<TDupOrderList>(*this);
  // The height of 350 is five rows of 70, the same step the join buttons below use.
  OrderList->SetPicture("", 36, 98, 294, 350, false, 0, 0, 0, 0);
  for (int k = 1; k <= kMemberSlots; ++k) {
    // The join buttons are children of the list, so their place counts from the list's corner:
    // button 1 at y = 37, button 5 at 37 + 70 * 4 = 317.
    auto* join = Create<TSe_Button>(*OrderList);
    join->SetPicture("Btn_Join", 235, 37 + 70 * (k - 1), 50, 22, false, 0, 0, 0, 0);
    join->OnMouseUp = [k] { DupRowJoinClick(k); };
    JoinButtons[static_cast<size_t>(k)] = join;
  }
  // Widgets in OpenListWidgets belong to the third page alone; SelectSubPage shows and hides them
  // as a group.
  OpenListWidgets.push_back(button("Btn_CreateDup", 260, 440, [this] { CreateDupClick(); }));
  Popup = Create<TSe_panel>(*this);
  Popup->SetPicture("panel4", 0, 0, 100, 40, false, 0, 0, 0, 0);
  Popup->SetBorders(15, 15, 15, 15);
  Popup->SetVisible(false);
  for (const int step : {-1, 1}) {
    auto* arrow = button(step < 0 ? "Btn_ArrowL_5" : "Btn_ArrowR_5", step < 0 ? 130 : 230, 440,
                         [step] { DupOrderPageStep(step); });
    arrow->SetSize(16, 16);
    OpenListWidgets.push_back(arrow);
  }
  // The minute count starts from the current frame, so the first tick comes a full minute after
  // the panel is made.
  LastMinuteTick = Form1 ? Form1->FrameNow : 0;
}

TDupMisForm::~TDupMisForm() {
  // The global is cleared only if it still points to this window, so destroying an old one leaves
  // a newer one reachable.
  if (DupMisForm == this) DupMisForm = nullptr;
}

// Sends a request that names only its number. The fields come from the builder registered for that
// number, which reads this form, so MemberPage or KickTargetId must hold the new value before the
// call. Without a connection nothing is sent.
void TDupMisForm::SendSub(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kMissionMajor, sub, 0);
}

// Returns the panel to the state of a player without a mission. It runs as a step of closing the
// work windows, and setting RefreshOnShow makes the next Show ask the server again.
void TDupMisForm::Reset() {
  OwnMission = TDupDetail{};
  LastMinuteTick = Form1 ? Form1->FrameNow : 0;
  RefreshOnShow = 1;
  OrderPage = 0;
  OrderPageCount = 0;
  SubPage = 3;
  StartedCount = 0;
  MemberPage = 0;
  MemberPageCount = 0;
  KickTargetId = 0;
  MemberIds.clear();
  OrderList->Clear();
}

void TDupMisForm::Show() {
  TSe_Form::Show();
  // The request goes out once after a Reset; later openings show what the messages have kept
  // current since.
  if (RefreshOnShow != 1) return;
  RefreshOnShow = 0;
  SendSub(1);
}

void TDupMisForm::ShowAt(int32_t left, int32_t top) {
  SetPosition(left, top);
  Show();
}

void TDupMisForm::TabClick(bool organisation) {
  // The corner is read before hiding and handed on, so the page that opens takes this window's
  // place on the screen.
  const int32_t left = Left, top = Top;
  Hide();
  Call(organisation ? DupMisNeighbours.ShowOrgPage : DupMisNeighbours.ShowTeamPage, left, top);
}

// Sets which widgets belong to the page and the current state. LayOutTabs calls it on every Draw,
// so it has to be repeatable without side effects; a page outside 1 to 3 is ignored.
void TDupMisForm::SelectSubPage(int32_t page) {
  if (page < 1 || page > 3) return;
  InfoTab->Down = page == 1;
  MembersTab->Down = page == 2;
  ChooseTab->Down = page == 3;
  const bool own = page == 1, members = page == 2, open = page == 3;
  const uint8_t state = PlayerDupState();
  LeaveButton->SetVisible(own);
  // Entering makes sense only once the mission has started and while the player is still outside a
  // copy scene.
  EnterButton->SetVisible(own && state == 2 && !InCopyScene());
  // Starting is for the creator alone, and only until the mission runs.
  StartButton->SetVisible(own && state != 2 && g_Player != nullptr &&
                          g_Player->Id == OwnMission.CreatorId);
  OrderList->SetVisible(open);
  for (TSe_GrBasic* widget : OpenListWidgets) widget->SetVisible(open);
  for (int k = 1; k <= kMemberSlots; ++k) {
    // A join button shows only beside a filled row: with three rows in the list, buttons 1 to 3.
    JoinButtons[static_cast<size_t>(k)]->SetVisible(open && static_cast<size_t>(k) <=
                                                                OrderList->Rows.size());
    // On the other pages the slot widgets are hidden here. On the member page they are left alone,
    // because RenderMemberPage decides slot by slot.
    if (!members) {
      ElementIcons[static_cast<size_t>(k)]->SetVisible(false);
      KickButtons[static_cast<size_t>(k)]->SetVisible(false);
    }
  }
  MemberPrevButton->SetVisible(members);
  MemberNextButton->SetVisible(members);
  // Compares with the page shown before, so the request goes out on the change to the member page
  // and not on every frame. SubPage therefore has to be set after this line.
  if (members && SubPage != 2) SendSub(10);
  SubPage = page;
}

void TDupMisForm::LayOutTabs() {
  // The organisation tab only for a member of an organisation.
  const bool inOrganisation = g_Player != nullptr && !g_Player->OrgName.empty();
  OrgTab->SetVisible(inOrganisation);
  // Without the organisation tab this one moves left into its place at 85, leaving no gap.
  DupTab->SetPosition(inOrganisation ? 150 : 85, kTabTop);
  DupTab->Down = true;
  // A player with a mission gets all three page tabs, set side by side by their widths. Without
  // one there is only the open list, its tab moves to the left edge, and page 3 is forced whatever
  // SubPage was.
  if (PlayerDupState() != 0) {
    int32_t x = kPageLeft;
    for (TSe_FixedButton* pageTab : {InfoTab, MembersTab, ChooseTab}) {
      pageTab->SetVisible(true);
      pageTab->SetPosition(x, kPageTabTop);
      x += pageTab->Width;
    }
    // Selecting the same page again brings the buttons in line with a state that a message may
    // have changed since the last frame.
    SelectSubPage(SubPage);
  } else {
    InfoTab->SetVisible(false);
    MembersTab->SetVisible(false);
    ChooseTab->SetVisible(true);
    ChooseTab->SetPosition(kPageLeft, kPageTabTop);
    SelectSubPage(3);
  }
}

void TDupMisForm::Draw() {
  // The layout comes first so that the base class draws the children at their new places and with
  // their new visibility.
  LayOutTabs();
  TSe_Form::Draw();
  static constexpr const char* kBackgrounds[] = {"Form_DupInnerInfo", "Form_DupInnerMember",
                                                 "Form_DupChoose"};
  // Pages count from 1 and the array from 0; the check keeps the index within its three names.
  if (SubPage >= 1 && SubPage <= 3)
    PanelPicture(*this, kBackgrounds[SubPage - 1], kPageLeft, kPageTop);
}

void TDupMisForm::Render(TSe_HInputDevice& Input) {
  TSe_Form::Render(Input);
  // A hidden window stops here, so none of the direct drawing below reaches the screen.
  if (!Visible) return;
  if (SubPage == 1) RenderInfoPage();
  if (SubPage == 2) RenderMemberPage();
  if (SubPage == 3) {
    const TPoint at = GetScreenPos();
    DrawPageNumbers(at.X + 168, at.Y + 443, OrderPage, OrderPageCount);
    DupDrawOrderList(*this);
  }
  PanelPicture(*this, "Icon_StartDupNum", 218, 66);
  // The count of started missions comes from the server in 85/13 and shows on all three pages.
  PanelText(*this, 303, 68, std::to_string(StartedCount));
}

void TDupMisForm::RenderInfoPage() {
  const TDupDetail& m = OwnMission;
  PanelText(*this, 110, 94, m.Name);
  PanelText(*this, 110, 117, m.TimeText);
  PanelPicture(*this, "Icon_DupMemberNum", 223, 117);
  PanelText(*this, 296, 120, std::to_string(m.MemberCount) + "/" + m.MaxMembersText);
  PanelText(*this, 110, 140, PlayerDupState() == 2 ? TimeLeftText() : std::string("尚未開始"_b5));
  PanelText(*this, 297, 140, m.LevelText);
  // The victory conditions as a list: an icon, the pass mark when done, the text; five a
  // column.
  constexpr int32_t kListX = 59, kListY = 190, kListLine = 23;
  const std::vector<TVictoryLine> lines = VictoryLines(false);
  // An empty list has two readings: in state 1 the mission has not started, otherwise the player
  // has not entered the copy scene yet.
  if (lines.empty())
    PanelText(*this, kListX, kListY,
              PlayerDupState() == 1 ? std::string("尚未開始"_b5) : std::string("尚未進入副本"_b5));
  int32_t x = kListX - 12, y = kListY;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TVictoryLine& line = lines[i];
    PanelPicture(*this, line.Counted ? "Icon_DupKillNum" : "Icon_Beat", x, y);
    if (line.Done) PanelPicture(*this, "Icon_Pass_1", x - 15, y + 3);
    PanelText(*this, x + 52, y + 2, line.Text);
    y += kListLine;
    if (i + 1 == 5) {
      x = kListX + 142;
      y = kListY;
    }
  }
  PanelText(*this, 34, 340, m.Description);
}

// Maps a slot to a member id by walking MemberIds and counting those that can be shown. With ids
// 7, 8, 9 and 8 not in the world list, slot 2 is 9. The player's own id counts without a list
// entry. An empty slot or one out of range gives 0.
int32_t TDupMisForm::SlotMember(int slot) const {
  if (slot < 1 || slot > kMemberSlots) return 0;
  // Members missing from the world list leave no gap: the next id takes the slot.
  int taken = 0;
  for (const int32_t id : MemberIds) {
    const bool own = g_Player != nullptr && id == g_Player->Id;
    if (!own && (WHumManage == nullptr || WHumManage->FindById(id) == nullptr)) continue;
    if (++taken == slot) return id;
    if (taken == kMemberSlots) break;
  }
  return 0;
}

void TDupMisForm::RenderMemberPage() {
  const TPoint at = GetScreenPos();
  DrawPageNumbers(at.X + 168, at.Y + 470, MemberPage, MemberPageCount);
  PanelText(*this, 33, 106, OwnMission.Name);
  PanelPicture(*this, "Icon_DupMemberNum", 201, 106);
  PanelText(*this, 283, 108,
            std::to_string(OwnMission.MemberCount) + "/" + OwnMission.MaxMembersText);
  const bool creator = g_Player != nullptr && g_Player->Id == OwnMission.CreatorId;
  for (int k = 1; k <= kMemberSlots; ++k) {
    const int32_t id = SlotMember(k);
    // Keeps the id each slot was last drawn with, 0 for an empty one.
    SlotIds[static_cast<size_t>(k)] = id;
    TSe_panel& icon = *ElementIcons[static_cast<size_t>(k)];
    // The creator can remove others but not himself, and only before the start. KickClick tests
    // the same again, so both places must change together.
    KickButtons[static_cast<size_t>(k)]->SetVisible(
        id != 0 && creator && id != OwnMission.CreatorId && PlayerDupState() == 1);
    icon.SetVisible(id != 0);
    if (id == 0) continue;
    // A window figure, drawn only here.
    THuman figure(-2);
    // The player's own figure comes from g_Player, since SlotMember accepts that id without an
    // entry in the world list.
    if (g_Player != nullptr && id == g_Player->Id)
      OwnPortrait(figure);
    else if (WHumManage != nullptr)
      WHumManage->CopyToHuman(id, figure);
    const int32_t y = SlotTop(k);
    // Elements above 4 share picture 4. The icon is a child of the panel and takes panel
    // coordinates, while the figure and numbers below are drawn straight to the screen and need
    // the window's position added.
    icon.SetPicture("Icon_Element_" + std::to_string(std::min<int>(figure.Element, 4)) + "_1", 290,
                    y + 7, 30, 30, false, 0, 0, 0, 0);
    figure.PosX = figure.ScreenX = at.X + 62;
    figure.PosY = figure.ScreenY = at.Y + y + 27;
    DrawHumanLook(figure);
    main_status::DrawLevelNumber(figure.Level, TPoint(at.X + 98, at.Y + y + 32));
    main_status::DrawCareerIcon(figure.Career, TPoint(at.X + 130, at.Y + y + 30));
    PanelText(*this, 98, y + 14, figure.Name);
    PanelPicture(*this, "Icon_Nick", 150, y + 32);
    PanelText(*this, 180, y + 32, figure.Nickname);
    DrawVipBadge(figure.VipLevel, TPoint(at.X + 62, at.Y + y + 27));
  }
}

// Pages count from 1. Back stops at page 1 and forward at the last: on page 3 of 3, 3 < 4 returns.
// The new number is stored before the request because the builder for 11 sends it; the answer then
// sets page and ids.
void TDupMisForm::MemberPageStep(int step) {
  if (step < 0) {
    if (MemberPage < 2) return;
    --MemberPage;
  } else {
    if (MemberPageCount < MemberPage + 1) return;
    ++MemberPage;
  }
  SendSub(11);
}

void TDupMisForm::DblClick() {
  TSe_Form::DblClick();
  if (!Visible || SubPage != 2 || InputDevice == nullptr || g_Player == nullptr) return;
  const TPoint mouse = InputDevice->GetMousePos();
  const TPoint at = GetScreenPos();
  for (int k = 1; k <= kMemberSlots; ++k) {
    // The place is measured from the portrait's corner, a square of 60 pixels two below the slot's
    // top; for slot 1 that is y 142 to 201 in the window.
    const int32_t x = mouse.X - at.X - 33, y = mouse.Y - at.Y - (kSlotHeight * k + 77);
    if (x < 0 || x >= 60 || y < 0 || y >= 60) continue;
    const int32_t id = SlotMember(k);
    const uint8_t kind = AccountKindOfId(id);
    // Game masters take no whispers from here.
    if (id == 0 || id == g_Player->Id || (kind >= 105 && kind <= 110)) return;
    if (Se_InputBar) Se_InputBar->SetWhisperTarget(id);
    // The portraits do not overlap, so the first one hit ends the search.
    return;
  }
}

void TDupMisForm::TickMinute(platform::TDateTime now) {
  // Times are in days, so the difference is turned into milliseconds before the comparison. One
  // call takes off at most one minute, however long the gap was.
  if ((now - LastMinuteTick) * platform::kMsPerDay <= kMinuteMs) return;
  LastMinuteTick = now;
  // The panel counts down by itself between server messages, and never below 0; RevTimeLeft puts
  // the server's value in its place.
  if (PlayerDupState() == 2 && OwnMission.MinutesLeft >= 1) --OwnMission.MinutesLeft;
}

std::string TDupMisForm::TimeLeftText() const {
  // The prefix is set once the mission is due for clearing, and the same minutes then read as a
  // clearing time: 10 gives "還有10分鐘清除" instead of "10分鐘".
  if (OwnMission.TimePrefix.empty()) return FormatMinutes(OwnMission.MinutesLeft);
  return OwnMission.TimePrefix + FormatMinutes(OwnMission.MinutesLeft) + "清除"_b5;
}

// Builds the condition texts for both displays. The panel lists all conditions with a done mark;
// in status mode kills already reached are left out, so the list shrinks as the mission goes on.
std::vector<TVictoryLine> TDupMisForm::VictoryLines(bool statusMode) {
  std::vector<TVictoryLine> lines;
  for (int i = 1; i <= TDupDetail::kKills; ++i) {
    TDupKill& k = OwnMission.Kills[static_cast<size_t>(i)];
    // Npc id 0 marks an unused entry; the entries count from 1.
    if (k.NpcId == 0) continue;
    if (statusMode && k.Killed >= k.Required) continue;
    // The stored count itself is cut to the goal, so 7 kills of 5 read 5/5. A goal of 0 is left
    // out of the cut and counts as done at once.
    if (k.Required != 0 && k.Killed > k.Required) k.Killed = k.Required;
    TVictoryLine line;
    line.Text = NpcName(k.NpcId);
    line.Done = k.Killed >= k.Required;
    line.Counted = k.Required > 1;
    // A goal above 1 shows its count, as in "3/5". A single kill has no count, and in status mode
    // gets "擊敗" in front instead.
    if (k.Required > 1)
      line.Text += " " + std::to_string(k.Killed) + "/" + std::to_string(k.Required);
    else if (k.Required == 1 && statusMode)
      line.Text = "擊敗"_b5 + line.Text;
    lines.push_back(std::move(line));
  }
  if (OwnMission.BossId != 0) {
    TVictoryLine boss;
    boss.Done = OwnMission.BossKilled >= 1;
    boss.Text = NpcName(OwnMission.BossId);
    // Unlike the kills, a beaten boss keeps its line in status mode, and that line then says the
    // mission is complete.
    if (statusMode)
      boss.Text = OwnMission.BossKilled != 0 ? "任務已完成"_b5 : "擊敗"_b5 + boss.Text;
    lines.push_back(std::move(boss));
  }
  return lines;
}

// Draws time and conditions on the game screen, only for a started mission and inside a copy
// scene. In a fight both form one block at (x, y): with y = 205 the time is at 205, the heading at
// 220 and the first condition at 235. Otherwise the time goes to (335, 10) and the heading to y
// itself.
void TDupMisForm::DrawMissionStatus(const TDrawTarget& target, int32_t x, int32_t y, bool inFight) {
  if (PlayerDupState() != 2 || !InCopyScene()) return;
  TTextStyle style;
  style.Foreground = kStatusColour;
  style.Effect = kFontShadowed;
  const int32_t px = inFight ? x : 335, py = inFight ? y : 10;
  DrawText(target, px, py, "剩餘時間:"_b5, style);
  DrawText(target, px + 72, py, TimeLeftText(), style);
  const int32_t top = inFight ? y + kStatusLine : y;
  DrawText(target, x, top, "勝利條件:"_b5, style);
  const std::vector<TVictoryLine> lines = VictoryLines(true);
  int32_t line = top + kStatusLine;
  // Reached when all kills are done and the mission has no boss, as a boss would still supply a
  // line.
  if (lines.empty()) DrawText(target, x, line, "任務已完成"_b5, style);
  for (const TVictoryLine& l : lines) {
    DrawText(target, x, line, l.Text, style);
    line += kStatusLine;
  }
}

void TDupMisForm::SetOwnMission(uint16_t sceneId, uint8_t count, int32_t creatorId,
                                const std::string& text) {
  // A scene that is not a copy scene changes nothing: the page and the mission in hand stay as
  // they were.
  if (DupMisManage == nullptr || !DupMisManage->IsDupScene(sceneId)) return;
  SubPage = 1;
  OwnMission.SceneId = sceneId;
  OwnMission.MemberCount = count;
  OwnMission.CreatorId = creatorId;
  FillMissionTexts(sceneId, OwnMission);
  // Set after FillMissionTexts so that the text from the message is the one that stays.
  OwnMission.Message = text;
}

void TDupMisForm::LeaveClick() {
  if (GameTalkMsgForm == nullptr) return;
  GameTalkMsgForm->ShowQuestion(
      "是否確定要離開目前的副本?"_b5, false, false,
      [this] {
        // The fight is tested when the player answers, not at the click, because one may begin
        // while the question is open. Nothing is cleared here; that waits for the server's 85/5.
        if (IsFightingOrWatching(g_Player))
          SystemNotice(std::string(notice::kInFight), notice::kShortMs);
        else
          SendSub(6);
      },
      nullptr);
}

void TDupMisForm::EnterClick() {
  if (GameTalkMsgForm == nullptr) return;
  GameTalkMsgForm->ShowQuestion(
      "是否確定要進入目前副本場景?"_b5, false, false,
      [this] {
        if (CanTeleportNow() || g_Player == nullptr) return;
        // Tested at the answer as well, against the scene the player stands in by then.
        if (IsNoTeleportScene(g_Player->SceneId) || g_Player->SceneId == kPlaygroundScene) {
          SystemNotice("此處無法傳送"_b5, 1500);
          return;
        }
        SendSub(9);
      },
      nullptr);
}

void TDupMisForm::StartClick() {
  SendSub(7);
}

void TDupMisForm::CreateDupClick() {
  // A player belongs to one mission at a time, so a joined one blocks creation whether or not it
  // has started.
  if (PlayerDupState() != 0) {
    SystemNotice("請先離開已加入的副本"_b5, 1500);
    return;
  }
  if (CreateDupMisForm != nullptr && !CreateDupMisForm->Visible) CreateDupMisForm->Show();
}

void TDupMisForm::KickClick(int slot) {
  const int32_t member = SlotMember(slot);
  // The button's visibility dates from the last Render, so all its conditions are tested again
  // before the question is asked.
  if (member == 0 || g_Player == nullptr || g_Player->Id != OwnMission.CreatorId ||
      member == OwnMission.CreatorId || PlayerDupState() != 1 || Se_TalkMsgFormPlus == nullptr)
    return;
  // The id is stored now because the slot may hold someone else by the time of the answer; the
  // builder for 13 reads this field.
  KickTargetId = member;
  std::string name;
  if (WHumManage != nullptr)
    if (const TWorldPlayer* entry = WHumManage->FindById(member)) name = entry->Name;
  // A member who has no entry in the world list is asked about with an empty name.
  Se_TalkMsgFormPlus->ShowTimedQuestion(
      KickQuestion(name), 5000, false, false, [this] { SendSub(13); }, nullptr, nullptr);
}

// Handles more than the answer to creating: codes 4, 5 and 7 announce the clearing of a mission, 8
// and 9 a failed teleport into it, and 10 the clearing itself. A code not listed is ignored.
void TDupMisForm::RevCreateResult(uint8_t code) {
  const bool inCopy = InCopyScene();
  // Switches the time display to a clearing countdown. The cases call it even when the player is
  // outside the copy scene; only the notices depend on standing in it.
  const auto clearing = [this](int32_t minutes) {
    OwnMission.MinutesLeft = minutes;
    OwnMission.TimePrefix = "還有"_b5;
  };
  // The chat lines come in any case, but the panel turns to the mission page only if it is already
  // open.
  const auto busy = [this](std::string_view first) {
    ChatLine(first);
    ChatLine("請由副本介面進入副本"_b5);
    if (!Visible) return;
    SubPage = 1;
    Show();
  };
  switch (code) {
    case 0:
      // Sends the same request as a first Show.
      SendSub(1);
      SystemNotice("創造副本成功"_b5, 1500);
      break;
    case 1:
      SystemNotice("該副本數量已達上限"_b5, 1500);
      break;
    case 2:
      SystemNotice("等級不足"_b5, 1500);
      break;
    case 3:
      SystemNotice("今日已解過此副本"_b5, 1500);
      break;
    case 4:
      if (inCopy) {
        SystemNotice("此副本已完成請趕快領取獎勵喔\r系統將在10分鐘後清除副本"_b5, 5000);
        ChatLine("此副本已完成請趕快領取獎勵喔"_b5);
        ChatLine("系統將在10分鐘後清除副本"_b5);
      }
      clearing(10);
      break;
    case 5:
      if (inCopy) {
        SystemNotice("系統將在5分鐘後清除副本\r請還在副本的玩家儘快離開喔"_b5, 5000);
        ChatLine("系統將在5分鐘後清除副本"_b5);
        ChatLine("請還在副本的玩家儘快離開喔"_b5);
      }
      clearing(5);
      break;
    case 6:
      SystemNotice("此副本已進行清除，無法傳送"_b5, 1500);
      break;
    case 7:
      if (inCopy) {
        SystemNotice("此副本已超過完成時限"_b5, 5000);
        ChatLine("此副本已超過完成時限"_b5);
      }
      clearing(10);
      break;
    case 8:
      busy("該場景系統無法傳送至副本"_b5);
      break;
    case 9:
      busy("玩家忙碌中無法傳送至副本"_b5);
      break;
    case 10:
      SystemNotice("系統清除副本場景"_b5, 3000);
      ChatLine("系統清除副本場景"_b5);
      break;
    case 11:
      SystemNotice("此副本暫不開放"_b5, 3000);
      break;
    case 12:
      SystemNotice("請稍候再建立副本"_b5, 3000);
      break;
    case 255:
      SystemNotice("創造副本失敗"_b5, 1500);
      break;
    default:
      break;
  }
}

void TDupMisForm::RevOwnStatus(uint8_t kind, uint8_t state, uint16_t sceneId, uint8_t count,
                               const std::string& text, int32_t creatorId) {
  if (g_Player == nullptr) return;
  TPlayer& p = *g_Player;
  switch (kind) {
    case 1:
      p.DupState = state;
      p.DupSceneId = sceneId;
      SetOwnMission(sceneId, count, creatorId, text);
      // A mission that has not started must not show the goals, kills or clearing time of an
      // earlier one. In other states the progress in hand is kept.
      if (state == 1) {
        OwnMission.Kills = {};
        OwnMission.BossId = 0;
        OwnMission.BossKilled = 0;
        OwnMission.MinutesLeft = 0;
        OwnMission.TimePrefix.clear();
      }
      break;
    // Kind 2 is an ordinary leave and kind 4 a removal by the creator, which adds a notice and
    // keeps both up longer. The emptied mission has scene id 0, so later messages about its
    // members no longer match it.
    case 2:
    case 4:
      p.DupState = 0;
      p.DupSceneId = 0;
      OwnMission = TDupDetail{};
      if (kind == 4) SystemNotice("創造者婉拒你加入此副本"_b5, 5000);
      SystemNotice("已離開目前的副本"_b5, kind == 4 ? 5000 : 1500);
      break;
    case 3:
      p.DupState = 2;
      // The start carries no time, so the limit is taken from the scene's own record; for an
      // unknown scene the old minutes stay.
      if (FSceneData != nullptr && FSceneData->IndexOfId(OwnMission.SceneId) != 0)
        OwnMission.MinutesLeft = FSceneData->RecordOfId(OwnMission.SceneId).MissionValues[2];
      ChatLine("副本開始囉"_b5);
      break;
    default:
      break;
  }
}

void TDupMisForm::RevMemberPage(uint8_t pageCount, uint8_t page, uint8_t memberCount,
                                const std::vector<int32_t>& ids) {
  MemberPageCount = pageCount;
  MemberPage = page;
  OwnMission.MemberCount = memberCount;
  // A page replaces the ids in hand rather than adding to them, and zero ids, which stand for
  // unreadable fields, are dropped.
  MemberIds.clear();
  for (const int32_t id : ids)
    if (id != 0) MemberIds.push_back(id);
}

void TDupMisForm::RevMemberJoined(uint8_t pageCount, uint8_t count, int32_t playerId,
                                  uint16_t sceneId) {
  // Applies to the own mission only. Missing fields are read as 0 and a player without a mission
  // has scene id 0, so the zero tests keep those two from matching. An id already listed is not
  // added twice.
  if (playerId != 0 && sceneId != 0 && sceneId == OwnMission.SceneId &&
      std::find(MemberIds.begin(), MemberIds.end(), playerId) == MemberIds.end()) {
    OwnMission.MemberCount = count;
    MemberPageCount = pageCount;
    MemberIds.push_back(playerId);
  }
  // Passed on even when the mission is not the player's own, since the details window and the open
  // list can show others.
  if (DupDetailForm) DupDetailForm->MemberJoined(playerId, count, sceneId);
  DupUpdateOrderRow(sceneId, count, 0);
}

void TDupMisForm::RevMemberLeft(uint8_t count, int32_t playerId, uint16_t sceneId,
                                uint8_t creatorLeft) {
  // The id is not taken out here. Asking for the page again lets the server's answer replace the
  // list, with the slots filled up.
  if (std::find(MemberIds.begin(), MemberIds.end(), playerId) != MemberIds.end()) {
    OwnMission.MemberCount = count;
    // With no creator left, the start and kick buttons no longer match a player's id and
    // disappear.
    if (creatorLeft == 1) OwnMission.CreatorId = 0;
    SendSub(11);
  }
  if (DupDetailForm) DupDetailForm->MemberLeft(playerId, count, sceneId);
  DupUpdateOrderRow(sceneId, count, creatorLeft);
}

void TDupMisForm::RevTimeLeft(uint8_t kind, int32_t minutes) {
  if (kind == 1) OwnMission.MinutesLeft = minutes;
  if (kind == 2) SystemNotice("副本等待清除中"_b5, 1300);
}

void TDupMisForm::RevKills(uint8_t kind, uint8_t index, uint16_t value, uint16_t npcId,
                           const std::string& names) {
  // Only kinds 1 and 3 carry an index; one past the last entry drops the whole message. The min in
  // the next line keeps the reference within the array for every kind.
  if ((kind == 1 || kind == 3) && index > TDupDetail::kKills) return;
  TDupKill& k = OwnMission.Kills[std::min<size_t>(index, TDupDetail::kKills)];
  switch (kind) {
    case 1:
      // Compared before the new count is stored, so the line appears once: with a goal of 1, going
      // from 0 to 1 announces it and a repeated 1 does not. Goals above 1 are not announced.
      if (InCopyScene() && k.NpcId != 0 && k.Required == 1 && k.Killed < k.Required &&
          value >= k.Required)
        ChatLine(BeatenLine(k.NpcId, names));
      k.Killed = value;
      break;
    case 2:
      if (InCopyScene() && OwnMission.BossKilled == 0 && OwnMission.BossId != 0 && value == 1)
        ChatLine(BeatenLine(OwnMission.BossId, names));
      OwnMission.BossKilled = value;
      break;
    case 3:
      k.Required = value;
      k.NpcId = npcId;
      break;
    case 4:
      OwnMission.BossId = npcId;
      break;
    default:
      break;
  }
}

void InstallDupMisForm() {
  SetWindowMaker("TDupMisForm", DupMisForm);
  InstallDupDetailForm();
  InstallCreateDupMisForm();
  // Closing the work windows empties the panel's data but does not destroy the window.
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kTeamWindow, [] {
    if (DupMisForm) DupMisForm->Reset();
  });
  // These hooks let the status icons and the fight screen use the panel through plain calls; they
  // look the window up at call time, so they can be set before it exists.
  StatusIconHooks.DupState = [] { return PlayerDupState(); };
  StatusIconHooks.IsDupScene = [](uint16_t sceneId) {
    return DupMisManage != nullptr && DupMisManage->IsDupScene(sceneId);
  };
  StatusIconHooks.EnterDup = [] {
    if (DupMisForm) DupMisForm->EnterClick();
  };
  StatusIconHooks.LeaveDup = [] {
    if (DupMisForm) DupMisForm->LeaveClick();
  };
  FightNeighbours.DrawMissionStatus = [](const TDrawTarget& back) {
    if (DupMisForm) DupMisForm->DrawMissionStatus(back, 9, 205, true);
  };
}

void SetUpDupMisForm(TForm1& form) {
  // The list's hover flag holds only while the list is the object under the mouse.
  form.ToolkitNeighbours().MissionListHover = [](TSe_GrBasic* underMouse) {
    // The cast also gives null when nothing is under the mouse. A join button is an object of its
    // own, so moving onto one clears the hover flag too.
    if (DupMisForm != nullptr && dynamic_cast<TDupOrderList*>(underMouse) == nullptr)
      DupMisForm->OrderList->Hovered = 0;
  };
  form.Frame.Add(TFramePhase::kGameTimers, [&form] {
    if (DupMisForm) DupMisForm->TickMinute(form.FrameNow);
  });
}

// Registers both directions of the mission messages. The same number can mean different things
// each way: 85/6 goes out as a leave request and comes in as a member page, and 85/9 goes out as
// an enter request and comes in as the time left.
void InstallDupMisFormMessages(TFConnect& connect) {
  InstallDupOrderMessages(connect);
  const auto empty = [](TMessageWriter&, uint8_t, int32_t) { return true; };
  // These requests have no fields, so one builder that writes nothing serves them all.
  for (const uint8_t sub : {1, 6, 7, 9, 10}) connect.RegisterBuilder(kMissionMajor, sub, empty);
  connect.RegisterBuilder(kMissionMajor, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!DupMisForm) return false;
    m.Byte(DupMisForm->OrderPage);
    return true;
  });
  connect.RegisterBuilder(kMissionMajor, 3, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!DupMisForm) return false;
    // The length goes out as one byte, so the text is cut to 255 first; a text of 300 bytes would
    // otherwise not match its length byte.
    const std::string_view text = CutBig5(DupMisForm->CreateText, 255);
    m.Word(DupMisForm->CreateScene).Byte(static_cast<uint8_t>(text.size())).Bytes(text);
    return true;
  });
  connect.RegisterBuilder(kMissionMajor, 4, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!DupMisForm) return false;
    m.Word(DupMisForm->RequestScene);
    return true;
  });
  connect.RegisterBuilder(kMissionMajor, 5, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!DupMisForm) return false;
    m.Word(DupMisForm->JoinScene);
    return true;
  });
  connect.RegisterBuilder(kMissionMajor, 11, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!DupMisForm) return false;
    m.Byte(DupMisForm->MemberPage);
    return true;
  });
  connect.RegisterBuilder(kMissionMajor, 13, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!DupMisForm) return false;
    // The scene goes along with the member's id, and the id is the one KickClick stored before it
    // asked.
    m.Word(DupMisForm->OwnMission.SceneId).Long(DupMisForm->KickTargetId);
    return true;
  });
  connect.RegisterHandler(kMissionMajor, 2,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (DupMisForm) DupMisForm->RevCreateResult(f.Value);
                          }));
  connect.RegisterHandler(
      kMissionMajor, 5, Decoded<TOwnStatus>([](const TMessageContext&, const TOwnStatus& f) {
        if (DupMisForm)
          DupMisForm->RevOwnStatus(f.Kind, f.State, f.Scene, f.Count, f.Text, f.Creator);
      }));
  connect.RegisterHandler(kMissionMajor, 6,
                          Decoded<TMemberPage>([](const TMessageContext&, const TMemberPage& f) {
                            if (DupMisForm)
                              DupMisForm->RevMemberPage(f.PageCount, f.Page, f.Members, f.Ids);
                          }));
  connect.RegisterHandler(
      kMissionMajor, 7, Decoded<TMemberJoined>([](const TMessageContext&, const TMemberJoined& f) {
        if (DupMisForm) DupMisForm->RevMemberJoined(f.PageCount, f.Count, f.Id, f.Scene);
      }));
  connect.RegisterHandler(kMissionMajor, 9,
                          Decoded<TTimeLeft>([](const TMessageContext&, const TTimeLeft& f) {
                            if (DupMisForm) DupMisForm->RevTimeLeft(f.Kind, f.Minutes);
                          }));
  connect.RegisterHandler(kMissionMajor, 10,
                          Decoded<TKills>([](const TMessageContext&, const TKills& f) {
                            if (DupMisForm)
                              DupMisForm->RevKills(f.Kind, f.Index, f.Value, f.Npc, f.Names);
                          }));
  connect.RegisterHandler(kMissionMajor, 12,
                          Decoded<TMemberLeft>([](const TMessageContext&, const TMemberLeft& f) {
                            if (DupMisForm)
                              DupMisForm->RevMemberLeft(f.Count, f.Id, f.Scene, f.CreatorLeft);
                          }));
  connect.RegisterHandler(
      kMissionMajor, 13, Decoded<TStartedCount>([](const TMessageContext&, const TStartedCount& f) {
        if (DupMisForm) DupMisForm->RevStartedCount(f.Count);
      }));
}
