/*
 * Runs the player's side panel: pets and team-mates on one page, four organisation pages on
 * another, and a third tab that hides the panel and opens a separate window in its place. Draw
 * drives it: on every frame it settles which widgets show from the current records, then paints
 * names, gauges and figures over them, so visibility set elsewhere may last only until the next
 * frame. Clicks mostly store a choice, ask a question and send a request from the answer. As
 * records can change while a question waits, several answers carry an id and check it again before
 * sending.
 */
#include "social/Se_TeamForm.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/MainStatusDraw.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "fight/DZ_Fight.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "guild/CastleManage.h"
#include "guild/EmblemSamples.h"
#include "guild/se_ArmyWindows.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/ChatText.h"
#include "hud/MainChecks.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/ForageForm.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "platform/files.h"
#include "quests/AC_Mark.h"
#include "quests/BK_EventManage.h"
#include "quests/DupMisForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/FightState.h"
#include "shell/MiniGameNeighbours.h"
#include "social/AuthorityForms.h"
#include "social/CY_Team.h"
#include "social/MailBox.h"
#include "social/MailForms.h"
#include "social/NoticeBoards.h"
#include "social/OrgPages.h"
#include "social/SocialRows.h"
#include "social/TeamMessages.h"
#include "support/AccountKinds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_ImgListBox.h"
#include "ui/se_Memo.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"

// Set from outside and cleared by the destructor when it points to the form being destroyed.
// Answers that may come after the panel is gone test this pointer instead of holding `this`.
TSe_TeamForm* Se_TeamForm = nullptr;
// Hooks to other windows: whether the player himself is making something, the question about a
// pet's making, and the id of the pet out as a courier.
TTeamPanelNeighbours TeamPanelNeighbours;

namespace {

// OrgSubPage holds these numbers. They start at 1, so SetOrgSkin reads its picture at page - 1 and
// presses the tab whose index + 1 equals the page.
constexpr int kOrgInfoPage = 1, kOrgMemberPage = 2, kOrgEmblemPage = 3, kOrgNoticePage = 4;
constexpr int32_t kTabTop = 41;
constexpr int32_t kPageTabTop = 65;
// Origin and step of a team row, for what DrawTeamRow paints itself. The child widgets repeat the
// same 75 step in their own numbers: row 2 starts at 265 + 75 = 340, and its job icon at 75 * 2 +
// 237 = 387, again 47 below the row's top. Move both together.
constexpr int32_t kRowLeft = 30;
constexpr int32_t kRowTop = 265;
constexpr int32_t kRowStep = 75;
// Colour of a pet name that can't be edited: SettlePetRows gives it to read-only rows whose
// PetFlag is not 1.
constexpr uint16_t kLockedNameColour = 0xFC00;
constexpr uint8_t kInCage = 2;
// Id of a mark, not its bit number: ChangePetState first turns it into an index through FMark.
// While that bit is set, a pet needs kMinFriendliness to be sent out.
constexpr uint16_t kFriendshipMark = 50017;
// Lowest friendliness that passes: 39 is refused, 40 is accepted.
constexpr uint8_t kMinFriendliness = 40;
constexpr int kRenameBytes = 14;
// These values index kStatePictures, so the two lists must keep the same order. kStateMaking is
// also the upper bound tested before a state is used as an index.
constexpr uint8_t kStateRest = 0, kStateFight = 1, kStateRide = 2, kStateMaking = 3;
// The request numbers below mean something only together with their major. Send, call back and
// take from cage go with this one; release, rename, ride and get off go with kPetMajor; leave goes
// with kTeamMajor. That is why kTakeFromCage and kLeaveTeam can both be 4.
constexpr uint8_t kFightPetsMajor = 19;
constexpr uint8_t kReleasePet = 2;
constexpr uint8_t kRenamePet = 6;
constexpr uint8_t kRidePet = 11;
constexpr uint8_t kGetOffPet = 12;
constexpr uint8_t kSendToFight = 1;
constexpr uint8_t kCallBack = 2;
constexpr uint8_t kTakeFromCage = 4;
constexpr uint8_t kLeaveTeam = 4;

const char* const kStatePictures[] = {"btn_AssignRest_1", "btn_AssignFight_1", "Btn_AssignRide_1",
                                      "Btn_Make_1"};

// False while there is no player. IsFighting decides which InFight values count, whereas
// HandOverRefusal and AskReleasePet refuse on any non-zero InFight; the two tests are not
// interchangeable.
bool PlayerFights() {
  return g_Player && IsFighting(g_Player->InFight);
}

// The maximum is worked out from level, rebirth and attributes on each call. The gauge and its tip
// both use this function, so they show the same maximum.
int32_t MaxHpOf(const TWorldPlayer& p) {
  return TCalculator().MaxHp(TotalLevel(p.Level, p.Rebirth), static_cast<uint16_t>(p.Attr29),
                             p.Attr55, static_cast<int16_t>(p.HpBonus), p.MaxHpBonus);
}

int32_t MaxSpOf(const TWorldPlayer& p) {
  return TCalculator().MaxSp(TotalLevel(p.Level, p.Rebirth), static_cast<uint16_t>(p.Attr33),
                             p.SpBonus, static_cast<int16_t>(p.MaxSpBonus));
}

// Null for id 0, without a manager or when the id is not found. The record belongs to WHumManage,
// so callers look it up again on each use and don't keep the pointer.
const TWorldPlayer* WorldRecord(int32_t id) {
  return id != 0 && WHumManage ? WHumManage->FindById(id) : nullptr;
}

// The pet of a row (its pet key), with its slot; null when the player has none of that key.
TFollowNpc* PetOfRow(int row, int* slotOut = nullptr) {
  // A row number is a pet key, not a storage slot: key 1 may lie in slot 3. Slot 0 means no pet
  // has the key, and a pet with Id 0 counts as an empty slot. slotOut is written only on success,
  // so callers start it at 0.
  if (!g_Player || row < 1 || row > TSe_TeamForm::kPetRows) return nullptr;
  const int slot = g_Player->PetSlotByKey(row);
  TFollowNpc* pet = slot != 0 ? g_Player->Pet(slot) : nullptr;
  if (!pet || pet->Id == 0) return nullptr;
  if (slotOut) *slotOut = slot;
  return pet;
}

// The range test comes before the array read, so slot 0 from a failed look-up simply gives false.
bool DeadInSiege(int slot) {
  return g_Player && slot >= 1 && slot <= kPetSlots &&
         g_Player->SiegeFallenPet[static_cast<size_t>(slot)] != 0;
}

void Text(int32_t x, int32_t y, std::string_view text, uint16_t colour, uint16_t shadow,
          uint8_t style) {
  // Without a back surface nothing can be drawn, and the surface is dereferenced below.
  if (UIDisplay.BackSurface == nullptr || text.empty()) return;
  TTextStyle s;
  s.Foreground = colour;
  s.Background = shadow;
  s.Effect = style;
  DrawText(*UIDisplay.BackSurface, x, y, text, s);
}

using social_rows::DrawPicture;

void Picture(std::string_view name, int32_t x, int32_t y) {
  DrawPicture(name, x, y);
}

// An element icon showing `element` at (x, y); set again, a look-up of its picture by name,
// only when that changes or the cache did not hold the picture.
void ShowElement(TRe_ElementIconPanel& icon, int32_t& shown, int32_t element, int32_t x,
                 int32_t y) {
  // The position is compared too, so an icon that moved is set again even if its element stayed
  // the same. A negative PicIndex keeps the look-up repeating until the picture is found.
  if (shown == element && icon.PicIndex >= 0 && icon.Left == x && icon.Top == y) return;
  icon.SetElement(element, x, y, 25, 25, "", 0, false);
  shown = element;
}

}  // namespace

// Builds all widgets once as children of the panel and keeps plain pointers to them; later code
// only shows, hides or re-skins them. The row arrays start at index 1, so a row number is used as
// the index directly and entry 0 stays unused.
TSe_TeamForm::TSe_TeamForm() {
  Name = "TSe_TeamForm";
  // 800 - kWidth puts the panel against the right edge of a screen 800 wide.
  SetPicture("Form_Team_2", 800 - kWidth, 0, kWidth, kHeight, false, 0, 0, 0, 0);
  teamSkinShown_ = true;
  SetHint("隊伍 [Ctrl+T]"_b5);
  SetVisible(false);
  const auto tab = [this](const char* picture, int32_t x, int32_t y, int32_t width,
                          TNotifyEvent click) {
    return MakePictureButton(*this, picture, x, y, width, 21, std::move(click));
  };
  teamTab_ = tab("Btn_Team_1", 20, kTabTop, 66, [this] { ShowTeamPage(); });
  teamTab_->Down = true;
  orgTab_ = tab("Btn_ArmyGrounp_1", 85, kTabTop, 66, [this] { ShowOrgPage(); });
  orgTab_->SetVisible(false);
  dupTab_ = tab("Btn_DupMis", 150, kTabTop, 66, [this] { ShowDupMisPage(); });
  const char* const pageTabs[] = {"Btn_ArmyGrounpinfo_1", "Btn_ArmyGrounpHum_1", "Btn_Emblem_1",
                                  "Btn_OrgNotice"};
  // The tabs start at 26, 70, 114 and 158; the last is 66 wide instead of 44. They get no click
  // here, as MakeOrgWidgets sets OnMouseUp for all four at the end of the constructor.
  for (int k = 0; k < 4; ++k) {
    orgPageTabs_[static_cast<size_t>(k)] =
        tab(pageTabs[k], 26 + 44 * k, kPageTabTop, k == 3 ? 66 : 44, nullptr);
    orgPageTabs_[static_cast<size_t>(k)]->SetVisible(false);
  }
  MakePictureButton(
      *this, "Btn_Close_1", 157, 500, 56, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", 321, 24, 18, 18, [this] { Hide(); });
  // The picture's name is kept beside the button so that RefreshTeamPage can tell whether the
  // player's role has changed and the picture must be swapped.
  leavePicture_ = "btn_LeaveTeam_1";
  leave_ = MakePictureButton(*this, leavePicture_, 140, 235, 71, 20, [this] { AskLeaveTeam(); });
  leave_->SetVisible(false);
  for (int r = 1; r <= kTeamRows; ++r) {
    const auto i = static_cast<size_t>(r);
    // The row number is captured by value. The click turns it into a player id through TeamRowIds,
    // which holds whatever the last refresh put there.
    kick_[i] = MakePictureButton(*this, "Btn_AssignLeave_2", 265, 74 * r + 234, 71, 20,
                                 [this, r] { AskKickMember(r); });
    handOver_[i] = MakePictureButton(*this, "Btn_AssignLeader_1", 265, 74 * r + 208, 71, 20,
                                     [this, r] { AskHandOver(r); });
    kick_[i]->SetVisible(false);
    handOver_[i]->SetVisible(false);
    jobIcons_[i] = Create<TSe_panel>(*this);
    jobIcons_[i]->SetPicture("", 149, 75 * r + 237, 16, 16, false, 0, 0, 0, 0);
    jobIcons_[i]->SetVisible(false);
    elements_[i] = Create<TRe_ElementIconPanel>(*this);
    elements_[i]->SetElement(0, 204, 75 * r + 226, 25, 25, "", 0, false);
    elements_[i]->SetVisible(false);
  }
  // The name editors are made before the rows' other widgets, which lie under them: a press
  // on a name reaches its editor, not the pet panel above or below it.
  for (int k = 1; k <= kPetRows; ++k) {
    const auto i = static_cast<size_t>(k);
    const int32_t top = 34 * k;
    petNames_[i] = Create<TSe_Editor>(*this);
    petNames_[i]->SetPicture("", 63, top + 39, 86, 23, false, 0, 0, 0, 0);
    // Without a picture while it shows the name: hit by its rectangle.
    petNames_[i]->PixelHit = false;
    petNames_[i]->SetMaxLength(kRenameBytes);
    petNames_[i]->SetCharFilter(3);
    // Names stay read-only until BeginRename opens one; EndRenameDisplay closes it again.
    // SettlePetRows also reads this flag to tell a name on show from one being typed.
    petNames_[i]->ReadOnly = true;
    petNames_[i]->InputColor = TextColor;
    petNames_[i]->OnMouseDown = [this, k] { BeginRename(k); };
    petNames_[i]->OnEnter = [this](uint16_t&, TShiftState) { CommitRename(); };
    petNames_[i]->SetVisible(false);
  }
  for (int k = 1; k <= kPetRows; ++k) {
    const auto i = static_cast<size_t>(k);
    const int32_t top = 34 * k;
    petPanels_[i] = Create<TRe_MiniPetInfo>(*this);
    petPanels_[i]->SetPosition(36, top + 38);
    petPanels_[i]->Source = 0;
    petPanels_[i]->SetVisible(false);
    petElements_[i] = Create<TRe_ElementIconPanel>(*this);
    petElements_[i]->SetElement(0, 214, top + 39, 25, 25, "", 0, false);
    petElements_[i]->SetVisible(false);
    // The state button and the cage button share one place, and so do the release button and its
    // grey twin. SettlePetRows shows at most one of each pair, by whether the pet is caged.
    petState_[i] = MakePictureButton(*this, kStatePictures[0], 247, top + 43, 43, 20,
                                     [this, k] { PetStateClick(k); });
    petStatePicture_[i] = kStatePictures[0];
    petCage_[i] = MakePictureButton(*this, "btn_release", 247, top + 43, 43, 20,
                                    [this, k] { AskTakeFromCage(k); });
    petRelease_[i] = MakePictureButton(*this, "Btn_AssignLeave_1", 295, top + 43, 43, 20,
                                       [this, k] { AskReleasePet(k); });
    petGreyRelease_[i] = Create<TSe_panel>(*this);
    petGreyRelease_[i]->SetPicture("Btn_AssignLeave_2", 295, top + 43, 43, 20, true, 0, 0, 43, 20);
    for (TSe_GrBasic* w :
         {static_cast<TSe_GrBasic*>(petState_[i]), static_cast<TSe_GrBasic*>(petCage_[i]),
          static_cast<TSe_GrBasic*>(petRelease_[i]), static_cast<TSe_GrBasic*>(petGreyRelease_[i])})
      w->SetVisible(false);
  }
  // Must come after the page tabs are made, because it sets their clicks.
  MakeOrgWidgets();
}

TSe_TeamForm::~TSe_TeamForm() {
  // Only the form the global points to clears it, so destroying another instance leaves the global
  // alone.
  if (Se_TeamForm == this) Se_TeamForm = nullptr;
}

// Frame.

void TSe_TeamForm::SetTextColor(uint16_t Color) {
  // The name editors hold their own colour, so the change has to be passed on to them. White text
  // gets the shadowed style, any other colour the plain one.
  TSe_FixedForm::SetTextColor(Color);
  for (int k = 1; k <= kPetRows; ++k) petNames_[static_cast<size_t>(k)]->InputColor = Color;
  NameStyle = Color == 0xFFFF ? kFontShadowed : kFontPlain;
}

// Closes whichever of the two windows is open, and otherwise opens the one used last.
// DupMisPageShown survives a close, so the key brings the instance window back at the panel's
// place instead of the panel.
void TSe_TeamForm::ToggleShow() {
  if (Visible) return Hide();
  if (DupMisForm && DupMisForm->Visible) return DupMisForm->Hide();
  if (DupMisPageShown && DupMisForm) return DupMisForm->ShowAt(Left, Top);
  Show();
}

void TSe_TeamForm::ShowTeamPage() {
  teamTab_->Down = true;
  orgTab_->Down = false;
  dupTab_->Down = false;
  TeamPageShown = true;
  DupMisPageShown = false;
  for (TSe_FixedButton* t : orgPageTabs_) t->SetVisible(false);
  HideOrgWidgets();
  // The frame shows the team page through here on every frame: the skin is looked up only
  // when it changes.
  if (teamSkinShown_ && PicIndex >= 0) return;
  // Passing the current Left and Top keeps the panel where the player has dragged it.
  SetPicture("Form_Team_2", Left, Top, kWidth, kHeight, false, 0, 0, 0, 0);
  teamSkinShown_ = true;
}

// Hide has to run before ShowAt: it also closes DupMisForm when that is visible, so the other
// order would shut the window just opened.
void TSe_TeamForm::ShowDupMisPage() {
  TeamPageShown = false;
  DupMisPageShown = true;
  Hide();
  if (DupMisForm) DupMisForm->ShowAt(Left, Top);
}

// While the organisation tab is hidden the third tab moves from 150 to 85, into its place.
void TSe_TeamForm::SetOrgTabShown(bool shown) {
  orgTab_->SetVisible(shown);
  dupTab_->SetPosition(shown ? 150 : 85, kTabTop);
}

// The emblem samples are read from their folder on every opening. In cross-server mode the
// instance tab is hidden and the team page forced, whichever page was shown last.
void TSe_TeamForm::Show() {
  LoadSamples();
  if (CrossServerMode()) {
    dupTab_->SetVisible(false);
    ShowTeamPage();
  } else {
    dupTab_->SetVisible(true);
  }
  TSe_FixedForm::Show();
  // Settles the rows at once, so the panel doesn't wait for its first Draw to hold current pets
  // and members.
  if (TeamPageShown) RefreshTeamPage();
  // Reopened on the notice page: the board may have changed while the panel was closed.
  if (orgTab_->Down && !TeamPageShown && !DupMisPageShown && OrgSubPage == kOrgNoticePage)
    RequestOrgNotices();
}

void TSe_TeamForm::Hide() {
  TSe_FixedForm::Hide();
  // Closing counts as finishing a rename: a valid new name in the editor is sent, not dropped.
  CommitRename();
  if (CH_PetStatus) CH_PetStatus->Hide();
  // The organisation's notices are read and written beside the panel: they go with it.
  if (OrgSendNoticeForm && OrgSendNoticeForm->Visible) OrgSendNoticeForm->Hide();
  if (OrgReadNoticeForm && OrgReadNoticeForm->Visible) OrgReadNoticeForm->Hide();
  if (DupMisForm && DupMisForm->Visible) DupMisForm->Hide();
}

void TSe_TeamForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  if (CH_PetStatus) CH_PetStatus->Hide();
  TSe_FixedForm::MouseDown(Shift, X, Y);
  // The emblem page has no widget for its grid, swatches and samples, so presses on them are
  // worked out here from the coordinates.
  if (!TeamPageShown && !DupMisPageShown && OrgSubPage == 3) EmblemPress(X, Y);
  // A press on the panel's own surface ends a renaming; a press on the editor begins one.
  if (!InputDevice || InputDevice->FStopObject.get() == this) CommitRename();
}

void TSe_TeamForm::Draw() {
  // Runs before the base class draws, so that the widgets' visibility and pictures already fit the
  // current team and pets.
  if (TeamPageShown) RefreshTeamPage();
  TSe_FixedForm::Draw();
  // An empty OrganName is the sign that the player has no organisation. This is tested on each
  // frame, so the tab comes and goes without any message having to call the panel.
  if (CY_OrganManage && !CY_OrganManage->OrganName.empty()) {
    SetOrgTabShown(true);
  } else {
    // The organisation left: back to the team page, unless the instance window holds it.
    if (!DupMisPageShown) ShowTeamPage();
    SetOrgTabShown(false);
  }
  if (TeamPageShown) {
    DrawTeamPage();
  } else if (DupMisPageShown) {
    // Reached when the panel is drawn although the instance page is chosen. Hide closes DupMisForm
    // too if it was open, so the test after it finds the window closed and opens it at the panel's
    // place.
    Hide();
    if (DupMisForm && !DupMisForm->Visible) DupMisForm->ShowAt(Left, Top);
  } else {
    // The list and page limits must be fresh before a page asks MemberRowRecord. All organisation
    // widgets are then hidden, and the one page drawn below shows its own again.
    RebuildMemberList();
    HideOrgWidgets();
    if (OrgSubPage == 1) DrawOrgInfoPage();
    if (OrgSubPage == 2) DrawOrgMemberPage();
    if (OrgSubPage == 3) DrawEmblemPage();
    if (OrgSubPage == 4) DrawOrgNoticePage();
  }
  // With every mail read, the input bar's mail blink stops.
  if (MailBox && MailBox->UnreadCount == 0 && Se_InputBar) Se_InputBar->StopMsgBlink();
}

void TSe_TeamForm::Render(TSe_HInputDevice& Input) {
  // The base class renders first, so the tip lies on top of the panel and its widgets.
  TSe_FixedForm::Render(Input);
  if (!Visible || !teamTab_->Down || !TeamPageShown) return;
  const TSe_GrBasic* over = Input.FStopObject.get();
  // The mouse must be over the panel itself or one of its direct children; another window lying
  // over the panel therefore stops the tip.
  if (over != this && (over == nullptr || over->Parent != this)) return;
  // The gauges' rectangles are laid out only while the mouse is over the panel, the one time
  // their tips can show.
  RebuildHintRects();
  const TPoint mouse = Input.GetMousePos();
  const std::string tip = TipAt(mouse);
  if (tip.empty()) return;
  // TipAt takes the first rectangle that holds the mouse. This loop searches in the same order, so
  // the tip is placed under the gauge it describes.
  for (int k = 1; k <= kHintRects; ++k) {
    const TRect& r = HintRects[static_cast<size_t>(k)];
    if (PointInRectInclusive(mouse, r)) {
      DrawTipBox(r.Left, r.Bottom, tip, 0xFFFFFF, kTipFill, kTipBorder);
      return;
    }
  }
}

// Team section.

void TSe_TeamForm::RefreshTeamPage() {
  // Pet rows are refreshed even without a team. The team part is then built from nothing: buttons
  // hidden and ids cleared, so a player who has just left a team shows none of it.
  RefreshPetRows();
  leave_->SetVisible(false);
  for (int r = 1; r <= kTeamRows; ++r) {
    kick_[static_cast<size_t>(r)]->SetVisible(false);
    handOver_[static_cast<size_t>(r)]->SetVisible(false);
  }
  TeamRowIds = {};
  if (!g_Player || g_Player->TeamLeaderId == 0) return;
  const TPlayer& p = *g_Player;
  leave_->SetVisible(true);
  // TeamCount comes from the player's record; the cap keeps the loops inside the row arrays.
  const int count = std::min<int>(p.TeamCount, kTeamRows);
  const bool leader = p.TeamLeaderId == p.Id;
  const char* const leavePicture = leader ? "btn_DismissTeam_1" : "btn_LeaveTeam_1";
  // For the leader an id keeps its place in TeamMembers, so kick_[j], handOver_[j] and
  // TeamRowIds[j] name the same member and a button's row can be used as the index. Slot 0 stays
  // 0.
  if (leader) {
    for (int j = 1; j <= count; ++j) {
      const int32_t id = p.TeamMembers[static_cast<size_t>(j)].Id;
      if (id == 0) continue;
      TeamRowIds[static_cast<size_t>(j)] = id;
      kick_[static_cast<size_t>(j)]->SetVisible(true);
      handOver_[static_cast<size_t>(j)]->SetVisible(true);
    }
  } else {
    // For anyone else the leader comes first and the others are packed behind him without the
    // player himself. For player 7 with leader 3 and members 7 and 9, the ids become 3, 9, then
    // zeros.
    TeamRowIds[0] = p.TeamLeaderId;
    size_t next = 1;
    for (int j = 1; j <= count; ++j) {
      const int32_t id = p.TeamMembers[static_cast<size_t>(j)].Id;
      if (id != 0 && id != p.Id) TeamRowIds[next++] = id;
    }
  }
  if (leavePicture_ != leavePicture || leave_->PicIndex < 0) {
    leavePicture_ = leavePicture;
    leave_->SetPicture(leavePicture_, 140, 235, 71, 20, true, 0, 0, 71, 20);
  }
  leave_->SetHint("");
  for (size_t i = 0; i < TeamRowIds.size(); ++i) {
    const int32_t id = TeamRowIds[i];
    if (id == 0 || id == p.Id) continue;
    // Figures are made on first need and kept for later frames, one for each place in TeamRowIds.
    // Their index is therefore the place in that array, not the row on screen.
    if (!TeamFigures[i]) TeamFigures[i] = std::make_unique<THuman>(-2);
    THuman& figure = *TeamFigures[i];
    // The figure is filled again on each refresh, so changes in a member's world record show
    // without any event.
    if (WHumManage) WHumManage->CopyToHuman(id, figure);
    // A transformed member shows the look he wears in the scene.
    const TBasePlayer* scene = TeamFigureById(id);
    if (scene && scene->TransformNpcId != 0) figure.LookPattern = scene->LookPattern;
  }
}

void TSe_TeamForm::DrawTeamPage() {
  ShowPetRows();
  // Cleared before the loop so that RowPlayer never answers with a member of an earlier frame.
  drawnRows_ = {};
  int row = 0;
  for (size_t i = 0; i < TeamRowIds.size() && row < kTeamRows; ++i) {
    const int32_t id = TeamRowIds[i];
    if (id == 0 || (g_Player && id == g_Player->Id)) continue;
    // The row is counted before the record is looked up: a member whose record is not known yet
    // keeps his place, drawn empty, and those after him don't move up.
    ++row;
    const TWorldPlayer* record = WorldRecord(id);
    const auto r = static_cast<size_t>(row);
    jobIcons_[r]->SetVisible(false);
    elements_[r]->SetVisible(false);
    if (!record) continue;
    drawnRows_[r] = id;
    DrawTeamRow(row, id);
  }
  for (int r = row + 1; r <= kTeamRows; ++r) {
    jobIcons_[static_cast<size_t>(r)]->SetVisible(false);
    elements_[static_cast<size_t>(r)]->SetVisible(false);
  }
}

void TSe_TeamForm::DrawTeamRow(int row, int32_t id) {
  // Dereferenced without a test, so the caller must have found the record first, as DrawTeamPage
  // does.
  const TWorldPlayer& w = *WorldRecord(id);
  // What is painted here needs screen coordinates, whereas child widgets are placed relative to
  // the panel. That is why the icon below is set at 149 and not at ox plus something.
  const TPoint at = GetScreenPos();
  const int32_t ox = at.X + kRowLeft, oy = at.Y + kRowTop + kRowStep * (row - 1);
  const auto r = static_cast<size_t>(row);
  // The figure is searched by id because the row number counts drawn members while the figures
  // follow TeamRowIds.
  for (size_t i = 0; i < TeamRowIds.size(); ++i) {
    if (TeamRowIds[i] != id || !TeamFigures[i]) continue;
    THuman& figure = *TeamFigures[i];
    figure.PosX = figure.ScreenX = ox + 31;
    figure.PosY = figure.ScreenY = oy + 36;
    figure.Frame = 2;
    figure.FrameIndex = 0;
    DrawHumanLook(figure);
    break;
  }
  Text(ox + 75, oy, w.Name, TextColor, ShadowColor, NameStyle);
  main_status::DrawLevelNumber(w.Level, TPoint(ox + 169, oy + 16), levelDigits_);
  if (const social_rows::TCareerIcon* job = social_rows::CareerIcon(w.Career)) {
    // The picture and hint are set again only when the row's career changes or the picture is
    // still not found, which saves a look-up by name on each frame.
    if (jobShown_[r] != w.Career || jobIcons_[r]->PicIndex < 0) {
      jobIcons_[r]->SetPicture(job->Picture, 149, 75 * row + 237, 16, 16, false, 0, 0, 0, 0);
      jobIcons_[r]->SetHint(std::string(job->Name));
      jobShown_[r] = w.Career;
    }
    jobIcons_[r]->SetVisible(true);
    careerWord_.Draw(ox + 76, oy + 44);
  }
  hpWord_.Draw(ox + 77, oy + 17);
  DrawGaugeBar(w.Hp, MaxHpOf(w), TPoint(ox + 100, oy + 19), TPoint(ox + 102, oy + 21), -1, -1);
  spWord_.Draw(ox + 77, oy + 31);
  DrawGaugeBar2(w.Sp, MaxSpOf(w), TPoint(ox + 100, oy + 33), TPoint(ox + 102, oy + 35), -1, -1);
  ShowElement(*elements_[r], elementShown_[r], w.Element, 204, 75 * row + 226);
  elements_[r]->SetVisible(true);
  const TBasePlayer* scene = TeamFigureById(id);
  // The VIP level comes from the figure in the scene; a member who is not there is drawn with
  // level 0.
  social_rows::DrawVipMark(scene ? scene->VipLevel : 0, TPoint(ox + 31, oy + 36), 35);
}

// True only if the player leads the team and the id is another member of it. It is asked when the
// question opens and again when it is answered, since the member may have left or the lead may
// have passed on in between.
bool TSe_TeamForm::StillMember(int32_t id) const {
  if (!g_Player || id == 0 || g_Player->TeamLeaderId != g_Player->Id) return false;
  const TPlayer& p = *g_Player;
  for (int j = 1; j <= std::min<int>(p.TeamCount, kTeamRows); ++j)
    if (p.TeamMembers[static_cast<size_t>(j)].Id == id) return id != p.Id;
  return false;
}

void TSe_TeamForm::SpeakerOf(int32_t id) const {
  if (!Se_TalkMsgFormPlus) return;
  Se_TalkMsgFormPlus->SetSpeaker(static_cast<const THuman*>(TeamFigureById(id)), 0, 0);
}

// Leaving and dismissing send the same request; only the wording and the speaker differ. The
// answer uses nothing of the panel, so it works even if the panel is gone by then.
void TSe_TeamForm::AskLeaveTeam() {
  if (!g_Player || g_Player->TeamLeaderId == 0 || !Se_TalkMsgFormPlus) return;
  const bool leader = g_Player->TeamLeaderId == g_Player->Id;
  SpeakerOf(leader ? g_Player->Id : g_Player->TeamLeaderId);
  Se_TalkMsgFormPlus->ShowQuestion(
      leader ? "確定要解散此隊伍?"_b5 : "確定要離開此隊伍?"_b5, false, false,
      [] {
        if (FConnect) FConnect->SedMessage(kTeamMajor, kLeaveTeam, 0);
      },
      nullptr);
}

void TSe_TeamForm::AskKickMember(int row) {
  if (row < 1 || row > kTeamRows || !Se_TalkMsgFormPlus) return;
  const int32_t id = TeamRowIds[static_cast<size_t>(row)];
  if (!StillMember(id)) return;
  SelectedTeamRow = row;
  // The answer works from this id, not from the row, because TeamRowIds is rebuilt while the
  // question shows and the row may hold someone else by then.
  AskedMemberId = id;
  const TWorldPlayer* w = WorldRecord(id);
  SpeakerOf(id);
  // The cut is made before the closing words are added, so a long name cannot push the end of the
  // question off. A member without a record leaves the name empty.
  const std::string head(CutBig5("你確定要請"_b5 + (w ? w->Name : std::string()), 27));
  Se_TalkMsgFormPlus->ShowTimedQuestion(
      head + "離開這個隊伍嗎？"_b5, kQuestionMs, false, false, [this] { KickMember(); }, nullptr,
      nullptr);
}

void TSe_TeamForm::KickMember() {
  // The member the question named, and only while he is still in the player's team.
  if (!StillMember(AskedMemberId) || !CY_TeamManage) return;
  // The request itself is given only 0, so the target must be stored before it is sent.
  CY_TeamManage->KickTargetId = AskedMemberId;
  if (FConnect) FConnect->SedMessage(kTeamMajor, kTeamAskLeave, 0);
}

// The first reason that applies is returned, with the time its notice stays. An empty Text means
// the lead may be handed over. It is asked at the click and once more at the answer.
TSe_TeamForm::TRefusal TSe_TeamForm::HandOverRefusal() const {
  if (EventManage && EventManage->EventBusy != 0) return {"事件中不能更換隊長"_b5, 4000};
  if (g_Player && g_Player->InFight != 0) return {"戰鬥中不可更換隊長"_b5, 4000};
  if (g_Player && g_Player->VehicleState == 2) return {"使用交通工具不能更換隊長"_b5, 4000};
  // HandOver sets this candidate, so a second offer is refused while one is still open.
  if (CY_TeamManage && CY_TeamManage->LeaderCandidateId != 0)
    return {"請求對方當新隊長中"_b5, 4000};
  // Concerns the player's own making: if a pet is the maker, MakerPetSlot is not 0 and this reason
  // does not apply.
  if (g_Player && g_Player->MakerPetSlot == 0 && Yes(TeamPanelNeighbours.OwnMaking))
    return {"製作中不能更換隊長"_b5, 2000};
  if (g_Player && g_Player->Soaking != 0) return {"泡澡中不能更換隊長"_b5, 2000};
  if (g_Player && IsHomeScene(g_Player->SceneId) && IsHomeIndoorFloor(g_Player->HomeFloor))
    return {"家裡不可使用"_b5, 2000};
  if (RunningMiniGame() != 0) return {"小遊戲中不能更換隊長"_b5, 2000};
  return {};
}

void TSe_TeamForm::AskHandOver(int row) {
  if (row < 1 || row > kTeamRows || !Se_TalkMsgFormPlus) return;
  const int32_t id = TeamRowIds[static_cast<size_t>(row)];
  if (!StillMember(id)) return;
  if (const TRefusal refusal = HandOverRefusal(); !refusal.Text.empty())
    return SystemNotice(refusal.Text, refusal.Ms);
  SelectedTeamRow = row;
  AskedMemberId = id;
  const TWorldPlayer* w = WorldRecord(id);
  SpeakerOf(id);
  const std::string head(CutBig5("你確定要請"_b5 + (w ? w->Name : std::string()), 27));
  Se_TalkMsgFormPlus->ShowTimedQuestion(
      head + "成為新的隊長嗎？"_b5, kQuestionMs, false, false, [this] { HandOver(); }, nullptr,
      nullptr);
}

void TSe_TeamForm::HandOver() {
  if (!StillMember(AskedMemberId) || !CY_TeamManage) return;
  // The question may have stood for a while, so a fight or a vehicle that started since then still
  // stops the offer.
  if (const TRefusal refusal = HandOverRefusal(); !refusal.Text.empty())
    return SystemNotice(refusal.Text, refusal.Ms);
  // Set before sending, as the request names only the kind of step. From here on HandOverRefusal
  // blocks further offers until the candidate is cleared.
  CY_TeamManage->LeaderCandidateId = AskedMemberId;
  if (FConnect) FConnect->SedMessage(kTeamMajor, kTeamLeadership, kLeaderOffer);
}

// Tips.

void TSe_TeamForm::RebuildHintRects() {
  // Odd numbers are HP gauges and even ones SP. Pet row i takes 2i - 1 and 2i, so pets fill 1 to
  // 8; team row r takes 2r + 7 and 2r + 8, so the first team row has 9 and 10. TipAt undoes this
  // numbering and must change with it.
  HintRects = {};
  const TPoint at = GetScreenPos();
  for (int i = 1; i <= kPetRows; ++i) {
    // The pet panels report where their own gauges are, so these rectangles follow them; the team
    // gauges are painted by this form and are worked out from the row.
    const TRe_MiniPetInfo& panel = *petPanels_[static_cast<size_t>(i)];
    const TPoint hp = panel.GetHpFramePos(), sp = panel.GetSpFramePos();
    HintRects[static_cast<size_t>(2 * i - 1)] = TRect{hp.X, hp.Y, hp.X + 27, hp.Y + 5};
    HintRects[static_cast<size_t>(2 * i)] = TRect{sp.X, sp.Y, sp.X + 27, sp.Y + 5};
  }
  for (int r = 1; r <= kTeamRows; ++r) {
    const int32_t x = at.X + 130, y = at.Y + 282 + 74 * (r - 1);
    HintRects[static_cast<size_t>(2 * r + 7)] = TRect{x, y, x + 64, y + 8};
    HintRects[static_cast<size_t>(2 * r + 8)] = TRect{x, y + 14, x + 64, y + 22};
  }
}

std::string TSe_TeamForm::TipAt(TPoint screen) const {
  if (!g_Player) return {};
  int k = 0;
  for (int i = 1; i <= kHintRects && k == 0; ++i)
    if (PointInRectInclusive(screen, HintRects[static_cast<size_t>(i)])) k = i;
  if (k == 0) return {};
  // Turns the rectangle number back into a row: 10 gives (10 + 1) / 2 = 5, and being even it is
  // SP. Rows above 4 are team rows, so 5 means the first team-mate.
  const int i = (k + 1) / 2;
  const bool hp = k % 2 == 1;
  if (k <= 8) {
    if (g_Player->PetCount < i) return {};
    const TFollowNpc* pet = PetOfRow(i);
    if (!pet) return {};
    return hp ? "Hp:" + std::to_string(pet->HP) + "/" + std::to_string(pet->MaxHP)
              : "Sp:" + std::to_string(pet->SP) + "/" + std::to_string(pet->MaxSP);
  }
  if (k > 14 || g_Player->TeamCount < i - 4) return {};
  const bool leader = g_Player->TeamLeaderId == g_Player->Id;
  int seen = 0;
  int32_t id = 0;
  // Counts the ids in use until the wanted row is reached, since empty places take no row. The
  // leader's slot 0 is never filled, so his count starts at 1.
  for (size_t n = leader ? 1 : 0; n < TeamRowIds.size() && id == 0; ++n)
    if (TeamRowIds[n] != 0 && ++seen == i - 4) id = TeamRowIds[n];
  const TWorldPlayer* w = WorldRecord(id);
  if (!w) return {};
  return hp ? "Hp:" + std::to_string(w->Hp) + "/" + std::to_string(MaxHpOf(*w))
            : "Sp:" + std::to_string(w->Sp) + "/" + std::to_string(MaxSpOf(*w));
}

// Pet rows.

void TSe_TeamForm::SetPetRowState(int row, uint8_t state) {
  // ChangePetState reads PetRowState as the state wanted. A refresh settles the array again from
  // the player's record, so a state set here has to be acted on before the next one.
  if (row < 1 || row > kPetRows || state > kStateMaking) return;
  PetRowState[static_cast<size_t>(row)] = state;
  ShowPetState(row, kStatePictures[state]);
}

void TSe_TeamForm::ShowPetState(int row, const char* picture) {
  const auto r = static_cast<size_t>(row);
  // A picture not found yet has a negative PicIndex and is tried again, even if its name is
  // unchanged.
  if (petStatePicture_[r] == picture && petState_[r]->PicIndex >= 0) return;
  petStatePicture_[r] = picture;
  petState_[r]->SetPicture(petStatePicture_[r], 247, 34 * row + 43, 43, 20, true, 0, 0, 43, 20);
}

void TSe_TeamForm::EndRenameDisplay(int row, const std::string& text) {
  TSe_Editor& editor = *petNames_[static_cast<size_t>(row)];
  editor.ReadOnly = true;
  editor.SetPicture("", 63, 34 * row + 39, 86, 23, false, 0, 0, 0, 0);
  editor.InputColor = TextColor;
  editor.SetText(text);
  // The focus is dropped only if this editor holds it, so ending a rename does not stop typing in
  // another field.
  if (InputDevice && InputDevice->FFocusedObject.get() == &editor)
    InputDevice->FFocusedObject = nullptr;
}

void TSe_TeamForm::RefreshPetRows() {
  // Each row's state is settled first and its button set once: an unchanged picture is not
  // looked up again.
  std::array<const char*, kPetRows + 1> pictures{};
  // SettlePetRows writes a picture for each row, starting with the rest picture, so no entry is
  // still null in the loop below.
  SettlePetRows(pictures);
  for (int k = 1; k <= kPetRows; ++k) ShowPetState(k, pictures[static_cast<size_t>(k)]);
}

// Later steps overrule earlier ones: all rows start at rest, then fighting or fallen is set, then
// the ridden pet, and last the pet that is making something. A pet that is both ridden and the
// maker shows as the maker, so the order must stay.
void TSe_TeamForm::SettlePetRows(std::array<const char*, kPetRows + 1>& pictures) {
  const auto settle = [&](int row, uint8_t state) {
    if (row < 1 || row > kPetRows || state > kStateMaking) return;
    PetRowState[static_cast<size_t>(row)] = state;
    pictures[static_cast<size_t>(row)] = kStatePictures[state];
  };
  for (int k = 1; k <= kPetRows; ++k) {
    const auto i = static_cast<size_t>(k);
    petNames_[i]->SetVisible(false);
    petNames_[i]->SetHint("");
    for (TSe_GrBasic* w :
         {static_cast<TSe_GrBasic*>(petState_[i]), static_cast<TSe_GrBasic*>(petCage_[i]),
          static_cast<TSe_GrBasic*>(petRelease_[i]), static_cast<TSe_GrBasic*>(petGreyRelease_[i])})
      w->SetVisible(false);
    settle(k, kStateRest);
  }
  if (!g_Player) return;
  TPlayer& p = *g_Player;
  // CommitRename clears RenameRow but leaves this watch standing, so RenameRow may already be 0
  // here. RenameWatchId keeps only the low 16 bits of the id, so the pet's id is cut the same way
  // before comparing.
  if (RenameWatchRow != 0 && RenameWatchId != 0) {
    const TFollowNpc* now = PetOfRow(RenameWatchRow);
    if (!now || static_cast<uint16_t>(now->Id) != RenameWatchId) {
      // The pet being renamed left the row: the edit ends without a request, so the new
      // name never reaches the pet that took its place.
      if (RenameRow == RenameWatchRow) RenameRow = 0;
      EndRenameDisplay(RenameWatchRow, RenameText);
      RenameWatchRow = 0;
      RenameWatchId = 0;
    }
  }
  // Each refresh points the choice back to the fighting pet. That is why the release answer writes
  // ChosenPetId and ChosenPetSlot again just before it sends.
  PetPanelChoice.ChosenPetId = p.FightPetId;
  for (int k = 1; k <= std::min<int>(p.PetCount, kPetRows); ++k) {
    int slot = 0;
    TFollowNpc* pet = PetOfRow(k, &slot);
    if (!pet) continue;
    const auto i = static_cast<size_t>(k);
    const bool caged = pet->CageState == kInCage;
    petRelease_[i]->SetVisible(!caged);
    petGreyRelease_[i]->SetVisible(caged);
    TSe_Editor& editor = *petNames_[i];
    // Flags 1 and 2 give the row a state button, or the cage button while caged; only flag 1 may
    // be renamed. With another flag the row has neither button.
    if (pet->PetFlag == 1 || pet->PetFlag == 2) {
      petState_[i]->SetVisible(!caged);
      petCage_[i]->SetVisible(caged);
      if (!caged) {
        if (p.FightPetSlot != 0 && slot == p.FightPetSlot) {
          settle(k, kStateFight);
        } else if (DeadInSiege(slot)) {
          // Only the picture changes. PetRowState stays at rest, as there is no separate state
          // number for a fallen pet.
          pictures[i] = "btn_Dead";
        }
      }
      if (pet->PetFlag == 1) editor.SetHint("可改名字"_b5);
      if (pet->PetFlag == 2 && editor.ReadOnly) editor.InputColor = kLockedNameColour;
    } else if (editor.ReadOnly) {
      editor.InputColor = kLockedNameColour;
    }
    editor.SetVisible(true);
    // While the player types, the editor is not read-only and must keep his text; writing the
    // pet's name here on each frame would erase it.
    if (editor.ReadOnly) editor.SetText(pet->Name);
    // The small pet panel is given the storage slot, not the row number.
    petPanels_[i]->Index = static_cast<uint8_t>(slot);
    ShowElement(*petElements_[i], petElementShown_[i], pet->Element, 214, 34 * k + 39);
  }
  if (p.RiddenPetSlot != 0) {
    const TFollowNpc* ridden = p.Pet(p.RiddenPetSlot);
    // RiddenPetSlot is a slot while the rows are keys, so the row is found by comparing each key's
    // slot with it.
    for (int k = 1; ridden && ridden->Id != 0 && k <= kPetRows; ++k)
      if (p.PetSlotByKey(k) == p.RiddenPetSlot) settle(k, kStateRide);
  }
  if (p.MakerPetSlot >= 1 && p.MakerPetSlot <= kPetSlots) {
    // The maker's PetKey is its row. settle ignores a key outside the rows, so a pet without a row
    // changes nothing.
    if (const TFollowNpc* maker = p.Pet(p.MakerPetSlot)) settle(maker->PetKey, kStateMaking);
  }
}

// Counts the rows from 1 up to the first one without a pet and hides the panels, icons and names
// after that.
void TSe_TeamForm::ShowPetRows() {
  int shown = 0;
  while (shown < kPetRows && PetOfRow(shown + 1)) ++shown;
  for (int k = 1; k <= kPetRows; ++k) {
    const auto i = static_cast<size_t>(k);
    petPanels_[i]->SetVisible(k <= shown);
    petElements_[i]->SetVisible(k <= shown);
    if (k > shown) petNames_[i]->SetVisible(false);
  }
}

void TSe_TeamForm::PetStateClick(int row) {
  if (!CH_PetStatus || row < 1 || row > kPetRows || !g_Player) return;
  // In a fight the button answers only while the player's own slot is the one choosing, so it
  // cannot be used during the pet's or anyone else's turn.
  if (PlayerFights() &&
      !(g_FightField && g_FightField->ActingSlot == g_FightField->SlotOfPlayer(g_Player->Id)))
    return;
  // A pet that is making something gets the question about that work instead of the state menu.
  if (PetRowState[static_cast<size_t>(row)] == kStateMaking) {
    Call(TeamPanelNeighbours.AskPetMaking);
    return;
  }
  if (!PetOfRow(row)) return;
  CH_PetStatus->Row = static_cast<uint8_t>(row);
  CH_PetStatus->Show();
}

// Carries out the state that PetRowState holds for the row. During a fight the change may use up
// the player's command for the round; inCommand remembers that until the end, where the command
// input is closed.
void TSe_TeamForm::ChangePetState(int row) {
  if (row < 1 || row > kPetRows || !g_Player) return;
  TPlayer& p = *g_Player;
  bool inCommand = false;
  if (PlayerFights()) {
    if (!g_FightField || g_FightField->ActingSlot != g_FightField->SlotOfPlayer(p.Id)) return;
    inCommand = true;
  }
  int slot = 0;
  TFollowNpc* pet = PetOfRow(row, &slot);
  if (!pet) return;
  if (!Ask(FNpcTeamMenuNeighbours.CheckNotSignedUp, true, true)) return;
  if (DeadInSiege(slot)) return SystemNotice("城戰期間,陣亡寵物不能再出戰"_b5, 1200);
  const auto s = static_cast<size_t>(slot);
  switch (PetRowState[static_cast<size_t>(row)]) {
    case kStateRest:
      if (slot != p.FightPetSlot) {
        // Sending a pet to rest that is not the fighting one asks nothing of the fight, so the
        // player keeps his command for this round.
        inCommand = false;
      } else if (FConnect) {
        FConnect->SedMessage(kFightPetsMajor, kCallBack, 0);
      }
      if (PlayerFights() && PetRideFlags[s] == 0) break;
      // The flag tells ToggleRide which way to go: 1 means get off if this pet is the one ridden,
      // 0 means mount. It is set here so that the call cannot mount, whatever it held before.
      PetRideFlags[s] = 1;
      ToggleRide(slot);
      break;
    case kStateFight: {
      if (slot == p.FightPetSlot) break;
      // This limit and the one below use the same number; they differ in when they apply and in
      // the notice shown. The siege test depends on the scene alone.
      if (IsSiegeScene(p.SceneId) && pet->Friendliness < kMinFriendliness)
        return SystemNotice("寵物友好度低於40，無法出戰"_b5, 2000);
      const uint16_t mark = FMark ? FMark->IndexOfId(kFriendshipMark) : 0;
      const uint8_t state = p.InFight;
      // Either the mark's bit or one of the listed InFight values is enough. Mark index 0 means
      // the mark was not found, and its bit is then not read.
      const bool match = (mark != 0 && p.Tasks.GetMarkBit(mark) != 0) || state == 3 || state == 4 ||
                         state == 8 || state == 9 || state == 11;
      if (match && pet->Friendliness < kMinFriendliness)
        return SystemNotice("寵物友好度低於40無法出賽"_b5, 2000);
      PetPanelChoice.ChosenPetId = pet->Id;
      if (FConnect) FConnect->SedMessage(kFightPetsMajor, kSendToFight, PetPanelChoice.ChosenPetId);
      // A pet sent to fight cannot stay ridden: flag 1 makes ToggleRide send the get-off request
      // if the player sits on it.
      PetRideFlags[s] = 1;
      ToggleRide(slot);
      break;
    }
    case kStateRide: {
      // The first reason that applies is shown and nothing is sent. The pet keeps its role until
      // the next refresh settles the row again.
      std::string refusal;
      if (p.Fishing != 0)
        refusal = "正在釣魚中，取消動作"_b5;
      else if (p.AutoGather != 0)
        refusal = "自動採集中，取消動作"_b5;
      else if (p.TransformNpcId != 0)
        refusal = "變身不可騎乘寵物"_b5;
      else if (PlayerFights())
        refusal = "戰鬥中不可點選"_b5;
      else if (p.VehicleState == 2)
        refusal = "交通工具使用中，不能騎乘寵物"_b5;
      else if (p.Bathing != 0)
        refusal = "洗澡中，無法騎乘寵物"_b5;
      else if (p.RunsStall())
        refusal = "正在擺攤，不能騎乘寵物"_b5;
      if (!refusal.empty()) return SystemNotice(refusal, 2000);
      // A fighting pet is called back first, then mounted.
      if (slot == p.FightPetSlot && FConnect) FConnect->SedMessage(kFightPetsMajor, kCallBack, 0);
      // Flag 0 makes ToggleRide mount this pet.
      PetRideFlags[s] = 0;
      ToggleRide(slot);
      break;
    }
    default:
      break;
  }
  if (inCommand && g_FightField) {
    // The change counted as the player's command for the round, so the input ends and the panel
    // gets out of the way.
    g_FightField->EndCommandInput();
    Hide();
  }
  // With no command slot left acting, the field's spare fighter (slot 0) is marked as having
  // chosen and the input moves on, as after any command of the round.
  if (PlayerFights() && g_FightField && g_FightField->ActingSlot == 0) {
    TFightHum* first = g_FightField->Fighters[0].get();
    if (first && first->CommandSent == 0 && first->CommandReady == 0) {
      first->CommandReady = 1;
      g_FightField->NextCommandSlot();
    }
  }
  CommitRename();
}

// The slot's flag chooses the direction. With 0 the pet is marked as ridden and the mount request
// goes out; with 1 the get-off request goes out, but only if this very pet is ridden. With 1 for
// any other pet nothing is sent and the flags are just rebuilt.
void TSe_TeamForm::ToggleRide(int slot) {
  if (!g_Player || slot < 1 || slot > kPetSlots) return;
  TPlayer& p = *g_Player;
  const auto s = static_cast<size_t>(slot);
  const uint8_t f = PetRideFlags[s];
  if (f == 0 && (p.VehicleState == 2 || PlayerFights())) return;
  TFollowNpc* pet = p.Pet(slot);
  if (!pet || pet->Id <= 0) return;
  if (DeadInSiege(slot)) return SystemNotice("無法騎乘"_b5, 1200);
  bool riding = true;
  if (f == 0) {
    // Marking all slots in one pass leaves exactly one pet ridden, even if another was ridden
    // before.
    for (int k = 1; k <= kPetSlots; ++k)
      if (TFollowNpc* other = p.Pet(k)) other->Ridden = k == slot ? 1 : 0;
    // Set before the request, which is given only 0, and read again by the loop at the end.
    p.RiddenPetSlot = static_cast<uint8_t>(slot);
    if (FConnect) FConnect->SedMessage(kPetMajor, kRidePet, 0);
  } else if (p.RidingPet != 0 && p.RiddenPetSlot == slot) {
    if (FConnect) FConnect->SedMessage(kPetMajor, kGetOffPet, 0);
    riding = false;
  }
  // Leaves 1 on the ridden slot alone, or on none after getting off. After mounting slot 2, flag 2
  // is 1 and the rest are 0, so the next toggle of slot 2 gets off.
  for (int k = 1; k <= kPetSlots; ++k)
    PetRideFlags[static_cast<size_t>(k)] = riding && k == p.RiddenPetSlot ? 1 : 0;
}

// Each reason for refusing returns with its own notice. Only if none applies, and the pet wears
// nothing that counts, is the question asked; the release itself is sent from the answer.
void TSe_TeamForm::AskReleasePet(int row) {
  if (!g_Player || g_Player->UseUtensil != 0 || row < 1 || row > kPetRows) return;
  if (PetRowState[static_cast<size_t>(row)] == kStateMaking)
    return SystemNotice("製作物品中，不可驅逐！"_b5, 2000);
  int slot = 0;
  TFollowNpc* pet = PetOfRow(row, &slot);
  if (!pet) return;
  if (const int32_t courier = Ask(TeamPanelNeighbours.ExpressPetId, 0);
      courier != 0 && courier == pet->Id)
    return SystemNotice("快遞中的寵物，無法驅逐"_b5, 1200);
  if (ForageForm && ForageForm->PetId != 0 && ForageForm->PetId == pet->Id)
    return SystemNotice("找尋物品中的寵物，不可驅逐"_b5, 1200);
  if (Yes(PetMessageNeighbours.PetInStall, static_cast<uint8_t>(slot)))
    return SystemNotice("販售中的寵物，無法驅逐"_b5, 1200);
  if (DeadInSiege(slot)) return SystemNotice("城戰期間,陣亡寵物不能放逐"_b5, 1200);
  if (slot == g_Player->RiddenPetSlot) return SystemNotice("騎乘時不可放逐!"_b5, 1500);
  if (g_Player->InFight != 0) return SystemNotice("戰鬥中不可以放逐寵物"_b5, 1200);
  PetPanelChoice.ChosenPetId = pet->Id;
  PetPanelChoice.ChosenPetSlot = static_cast<uint8_t>(slot);
  // Looks at equipment places 1 to 6 and stops at the first item that forbids the release.
  for (int e = 1; e <= 6; ++e) {
    const uint16_t item = pet->Equip[static_cast<size_t>(e)].ItemId;
    if (item == 0) continue;
    bool counts = true;
    if (FItem) {
      const std::string record = FItem->GetRecord(item);
      // Reads a two-byte value, low byte first: bytes 0x2C and 0x01 give 0x012C, or 300. The size
      // test makes both offsets valid, and a shorter record gives 0. The casts to uint8_t stop a
      // byte above 127 from being widened as a negative number.
      const uint16_t word = record.size() > 414
                                ? static_cast<uint16_t>(static_cast<uint8_t>(record[413]) |
                                                        static_cast<uint8_t>(record[414]) << 8)
                                : 0;
      // An item is passed over if this value is set and it is not of kind 149. Anything else,
      // including an item with a short record, must be taken off first.
      counts = !(word != 0 && !FItem->IsKind149Item(item));
    }
    if (counts) return SystemNotice("請卸下"_b5 + pet->Name + "的裝備, 再執行驅逐"_b5, 2000);
  }
  if (!Se_TalkMsgFormPlus) return;
  Se_TalkMsgFormPlus->SetSpeaker(static_cast<const THuman*>(pet), 0, 0);
  const bool mercenary = FNpc && FNpc->GetMercenary(static_cast<uint16_t>(pet->Id & 0xFFFF)) != 0;
  const std::string question =
      mercenary
          ? std::string(CutBig5("確定要放逐#R你所雇用的傭兵角色/#R"_b5 + pet->Name, 50)) + "？"_b5
          : std::string(CutBig5("確定要放逐"_b5 + pet->Name, 27)) + "？"_b5;
  // The answer keeps the id and slot by value; the pet pointer may no longer be good when the
  // player answers.
  const int32_t petId = pet->Id;
  Se_TalkMsgFormPlus->ShowQuestion(
      question, false, false,
      [petId, slot] {
        // The fight test is repeated because a fight may have begun while the question was open.
        if (PlayerFights()) return SystemNotice("戰鬥中不可以放逐寵物"_b5, 1200);
        // The pet asked about, and only while it is still in its slot.
        if (!g_Player || g_Player->PetSlotById(petId) != slot) return;
        if (!Ask(FNpcTeamMenuNeighbours.CheckNotSignedUp, true, true)) return;
        if (!Se_TeamForm) return;
        Se_TeamForm->PetPanelChoice.ChosenPetId = petId;
        Se_TeamForm->PetPanelChoice.ChosenPetSlot = static_cast<uint8_t>(slot);
        // The request is given 0 and not the pet, so the two choices above must be in place before
        // it is sent.
        if (FConnect) FConnect->SedMessage(kPetMajor, kReleasePet, 0);
        Call(PetMessageNeighbours.RefreshPotentialWindows);
      },
      nullptr);
}

void TSe_TeamForm::AskTakeFromCage(int row) {
  if (row < 1 || row > kPetRows || PlayerFights() || !Se_TalkMsgFormPlus) return;
  int slot = 0;
  TFollowNpc* pet = PetOfRow(row, &slot);
  if (!pet) return;
  PetPanelChoice.ChosenPetId = pet->Id;
  PetPanelChoice.ChosenPetSlot = static_cast<uint8_t>(slot);
  Se_TalkMsgFormPlus->SetSpeaker(static_cast<const THuman*>(pet), 0, 0);
  Se_TalkMsgFormPlus->ShowQuestion(
      "確定要從寵物籠中放出"_b5 + pet->Name + "？"_b5, true, false,
      [petId = pet->Id, slot] {
        // The pet asked about, and only while it is still in its slot: the panel's choice may
        // have moved on, or the panel gone, while the question showed.
        if (!g_Player || g_Player->PetSlotById(petId) != slot) return;
        // This request carries the slot itself, so unlike a release it does not depend on
        // PetPanelChoice.
        if (FConnect) FConnect->SedMessage(kFightPetsMajor, kTakeFromCage, slot);
      },
      nullptr);
}

void TSe_TeamForm::BeginRename(int row) {
  // A press on the row already being renamed returns at once; otherwise it would take the
  // half-typed text as the old name.
  if (row < 1 || row > kPetRows || row == RenameRow) return;
  // Only one rename runs at a time: starting another first finishes the open one, and sends it if
  // it is valid.
  if (RenameRow != 0) CommitRename();
  const TFollowNpc* pet = PetOfRow(row);
  if (!pet || pet->PetFlag != 1) return;
  TSe_Editor& editor = *petNames_[static_cast<size_t>(row)];
  editor.ReadOnly = false;
  editor.SetPicture("Panel29", 63, 34 * row + 39, 86, 23, false, 0, 0, 0, 0);
  editor.InputColor = 0xFFFF;
  editor.Layout();
  // Until the commit RenameText holds the old name, so that CommitRename can tell whether anything
  // was changed.
  RenameText = editor.Text;
  RenameRow = static_cast<int8_t>(row);
  // The watch lets SettlePetRows notice on a later frame that another pet has taken the row, and
  // end the edit.
  RenameWatchId = static_cast<uint16_t>(pet->Id);
  RenameWatchRow = static_cast<uint8_t>(row);
}

void TSe_TeamForm::CommitRename() {
  // May be called at any time, and is from several places: with no rename open it does nothing.
  if (RenameRow < 1 || RenameRow > kPetRows) {
    RenameRow = 0;
    return;
  }
  const int row = RenameRow;
  const std::string text = petNames_[static_cast<size_t>(row)]->Text;
  int slot = 0;
  const TFollowNpc* pet = PetOfRow(row, &slot);
  // CheckFilterWords returns true for a text that may be used, hence the negation.
  const bool filtered = !TFCtrl::CheckFilterWords(text);
  // An empty, unchanged or filtered name, or a pet that is gone, sends nothing and gives no
  // notice. The editor still closes, and the next refresh writes the pet's recorded name over the
  // typed one.
  if (!text.empty() && text != RenameText && !filtered && pet) {
    PetPanelChoice.ChosenPetSlot = static_cast<uint8_t>(slot);
    PetPanelChoice.ChosenPetId = pet->Id;
    // RenameText changes its role here: it carries the new name just while the request is sent, as
    // the call is given only 0, and is emptied right after.
    RenameText = text;
    if (FConnect) FConnect->SedMessage(kPetMajor, kRenamePet, 0);
    RenameText.clear();
  }
  EndRenameDisplay(row, text);
  RenameRow = 0;
}

// What the page shows.

bool TSe_TeamForm::LeaveButtonShown() const {
  return leave_->Visible;
}
std::string TSe_TeamForm::LeaveButtonPicture() const {
  return leavePicture_;
}
bool TSe_TeamForm::KickButtonShown(int row) const {
  return row >= 1 && row <= kTeamRows && kick_[static_cast<size_t>(row)]->Visible;
}
bool TSe_TeamForm::HandOverButtonShown(int row) const {
  return row >= 1 && row <= kTeamRows && handOver_[static_cast<size_t>(row)]->Visible;
}
bool TSe_TeamForm::DupTabShown() const {
  return dupTab_->Visible;
}
bool TSe_TeamForm::OrgTabShown() const {
  return orgTab_->Visible;
}
int32_t TSe_TeamForm::DupTabLeft() const {
  return dupTab_->Left;
}
// Returns 0 for a row out of range, an empty row, and a member whose world record was missing at
// the last draw.
int32_t TSe_TeamForm::RowPlayer(int row) const {
  return row >= 1 && row <= kTeamRows ? drawnRows_[static_cast<size_t>(row)] : 0;
}
bool TSe_TeamForm::PetRowShown(int row) const {
  return row >= 1 && row <= kPetRows && petNames_[static_cast<size_t>(row)]->Visible;
}
// Returns an empty string while the button is hidden, so a caller cannot mistake a leftover
// picture for one on show.
std::string TSe_TeamForm::PetStateButtonPicture(int row) const {
  if (row < 1 || row > kPetRows || !petState_[static_cast<size_t>(row)]->Visible) return {};
  return petStatePicture_[static_cast<size_t>(row)];
}
bool TSe_TeamForm::PetCageButtonShown(int row) const {
  return row >= 1 && row <= kPetRows && petCage_[static_cast<size_t>(row)]->Visible;
}
bool TSe_TeamForm::PetReleaseShown(int row) const {
  return row >= 1 && row <= kPetRows && petRelease_[static_cast<size_t>(row)]->Visible;
}
bool TSe_TeamForm::PetGreyReleaseShown(int row) const {
  return row >= 1 && row <= kPetRows && petGreyRelease_[static_cast<size_t>(row)]->Visible;
}
TSe_Editor* TSe_TeamForm::PetNameEditor(int row) const {
  return row >= 1 && row <= kPetRows ? petNames_[static_cast<size_t>(row)] : nullptr;
}

// Organisation pages.

namespace {

constexpr int kMemberRows = 5;
constexpr int32_t kOrgNoticeMs = 2000;
constexpr int32_t kCheckingNoticeMs = 1200;
constexpr int32_t kLeaveQuestionMs = 5000;
constexpr uint8_t kBusyState = 2;
constexpr uint16_t kOrgNameColour = 0xFC00;
// In the order of the page numbers: entry 0 is page 1.
const char* const kOrgSkins[] = {"Form_ArmyGrounpInfo_1", "Form_ArmyGrounp_1", "Form_Emblem_1",
                                 "Form_OrgNotice"};
// Indexed by a member's state. DrawOrgMemberPage caps the state at 3, so larger values show the
// last icon.
const char* const kStateIcons[] = {"Icon_online_1", "Icon_Busy_1", "Icon_inline_1",
                                   "icon_offline_1"};

TOrgMemberRec* OrgRecord(int index) {
  // Records count from 1. Index 0, which MemberRowRecord returns for an empty row, gives null
  // here, so callers need just one test for both cases.
  if (!CY_OrganManage || index < 1 || index > kOrgMemberEntries) return nullptr;
  return &CY_OrganManage->OrgMemberList[static_cast<size_t>(index)];
}

bool IsOwnRecord(int index) {
  const TOrgMemberRec* r = OrgRecord(index);
  // A PlayerId of 0 marks an empty record, which must not match even if the player's own id were
  // 0.
  return r && g_Player && r->PlayerId != 0 && r->PlayerId == g_Player->Id;
}

void SetCheckPicture(TSe_FixedButton& box, int row, bool checked) {
  box.SetPicture(checked ? "btn_Check_1" : "btn_UnCheck_1", 311, 65 * row + 64, 16, 16, true, 0, 0,
                 16, 16);
}

}  // namespace

// Makes the widgets of all four pages and files each into its page's list, so a page can be shown
// or hidden as a whole. Grey twins are made before the live buttons at the same place; hiding the
// live one leaves the grey one to be seen.
void TSe_TeamForm::MakeOrgWidgets() {
  const TNotifyEvent pageClicks[] = {[this] { ShowOrgInfoPage(); }, [this] { ShowOrgMemberPage(); },
                                     [this] { ShowEmblemPage(); }, [this] { ShowOrgNoticePage(); }};
  for (int k = 0; k < 4; ++k) orgPageTabs_[static_cast<size_t>(k)]->OnMouseUp = pageClicks[k];
  const auto grey = [this](std::vector<TSe_GrBasic*>& page, const char* picture, int32_t x,
                           int32_t y, int32_t w, int32_t h) {
    auto* panel = Create<TSe_panel>(*this);
    panel->SetPicture(picture, x, y, w, h, true, 0, 0, w, h);
    page.push_back(panel);
    return panel;
  };
  const auto button = [this](std::vector<TSe_GrBasic*>& page, const char* picture, int32_t x,
                             int32_t y, int32_t w, int32_t h, TNotifyEvent click) {
    TSe_FixedButton* b = MakePictureButton(*this, picture, x, y, w, h, std::move(click));
    page.push_back(b);
    // The map has one entry for each picture name. Btn_ArrowL_8 and Btn_ArrowR_8 are used on two
    // pages, so a look-up by these names finds the emblem page's arrows, which are made last.
    orgButtons_[picture] = b;
    return b;
  };
  // Page 1: the rules, the leader mark, the castle teleport, break-up and rules buttons.
  auto* rulesPanel = Create<TSe_panel>(*this);
  rulesPanel->SetPicture("", 40, 150, 310, 250, false, 0, 0, 0, 0);
  infoWidgets_.push_back(rulesPanel);
  rulesMemo_ = Create<TSe_Memo>(*rulesPanel);
  rulesMemo_->SetBounds(0, 0, 270, 250);
  rulesMemo_->TextColor = 0xFFFF;
  rulesMemo_->ReadOnly = true;
  auto* rulesBar = Create<TSe_ScrollButton>(*this);
  rulesBar->SetThumbPicture("bar_H4", 0, 0, 0, 0);
  rulesBar->SetPicture("", 313, 169, 15, 265, false, 0, 0, 0, 0);
  rulesMemo_->SetScrollBar(rulesBar);
  infoWidgets_.push_back(rulesBar);
  rulesBar_ = rulesBar;
  button(infoWidgets_, "Btn_ArrowUp_1", 312, 148, 17, 17, [this] { rulesMemo_->ScrollUp(); });
  button(infoWidgets_, "Btn_ArrowDn_1", 312, 439, 17, 17, [this] { rulesMemo_->ScrollDown(); });
  grey(infoWidgets_, "OrgLeader", 150, 103, 59, 20);
  // Kept in a pointer of its own because DrawOrgInfoPage shows it only to the organisation that
  // owns the castle.
  teleport_ =
      button(infoWidgets_, "Btn_Transmi", 150, 123, 56, 20, [this] { CastleTeleportClick(); });
  grey(infoWidgets_, "Btn_dismiss_gary_1", 115, 463, 71, 20);
  button(infoWidgets_, "Btn_dismiss_1", 115, 463, 71, 20, [this] { AskDisbandOrg(); });
  grey(infoWidgets_, "Btn_edit_Rule_gary_1", 195, 463, 61, 20);
  button(infoWidgets_, "Btn_edit_Rule_1", 195, 463, 61, 20, [this] { EditRulesClick(); });
  // Page 2: the rows' boxes and mail icons, the arrows, the eight buttons over their twins.
  for (int j = 1; j <= kMemberRows; ++j) {
    const auto i = static_cast<size_t>(j);
    grey(memberWidgets_, "icon_mailGary_1", 310, 66 * j + 29, 20, 15);
    mailIcons_[i] = MakePictureButton(*this, "icon_mail_1", 310, 66 * j + 29, 20, 15,
                                      [this, j] { MailMemberClick(j); });
    memberBoxes_[i] = MakePictureButton(*this, "btn_UnCheck_1", 311, 65 * j + 64, 16, 16,
                                        [this, j] { ToggleMemberCheck(j); });
    memberJobs_[i] = Create<TSe_panel>(*this);
    memberJobs_[i]->SetPicture("", 247, 65 * j + 67, 16, 16, false, 0, 0, 0, 0);
    memberJobs_[i]->SetVisible(false);
    memberElements_[i] = Create<TRe_ElementIconPanel>(*this);
    memberElements_[i]->SetElement(0, 278, 65 * j + 30, 30, 30, "", 0, false);
    memberElements_[i]->SetVisible(false);
  }
  button(memberWidgets_, "Btn_ArrowL_8", 141, 414, 21, 21, [this] { PrevMemberPage(); });
  button(memberWidgets_, "Btn_ArrowR_8", 204, 414, 21, 21, [this] { NextMemberPage(); });
  struct TMemberButton {
    const char* Live;
    const char* Grey;
    int32_t X, Y;
    TNotifyEvent Click;
  };
  const TMemberButton buttons[] = {
      {"Btn_groupMail_1", "Btn_groupMail_gary_1", 55, 438, [this] { GroupMailClick(); }},
      {"Btn_InviteJoin_1", "Btn_InviteJoin_gary_1", 120, 438, [this] { InviteClick(); }},
      {"btn_exitgroup_1", "btn_exitgroup_gary_1", 185, 438, [this] { AskLeaveOrg(); }},
      {"Btn_fireMember_1", "Btn_fireMember_gary_1", 250, 438, [this] { AskExpelMembers(); }},
      {"Btn_myauthority_1", "Btn_myauthority_gary_1", 55, 462, [this] { MyAuthorityClick(); }},
      {"Btn_setauthority_1", "Btn_setauthority_gary_1", 120, 462, [this] { SetAuthorityClick(); }},
      {"Btn_Abdicate", "Btn_Abdicate_Gray", 185, 462, [this] { AskAbdicate(); }},
  };
  // The grey twin comes first, the live button on top of it at the same position.
  for (const TMemberButton& b : buttons) {
    grey(memberWidgets_, b.Grey, b.X, b.Y, 61, 20);
    button(memberWidgets_, b.Live, b.X, b.Y, 61, 20, b.Click);
  }
  // Page 4: the board's buttons.
  button(noticeWidgets_, "Btn_AddNew_1", 100, 460, 56, 20, [] {
    if (OrgNoticeForm) OrgNoticeForm->AddNewClick();
  });
  button(noticeWidgets_, "Btn_ArrowL_5", 135, 430, 17, 17, [] {
    if (OrgNoticeForm) OrgNoticeForm->PrevPage();
  });
  button(noticeWidgets_, "Btn_ArrowR_5", 220, 430, 17, 17, [] {
    if (OrgNoticeForm) OrgNoticeForm->NextPage();
  });
  button(noticeWidgets_, "Btn_UPdata_1", 215, 460, 56, 20, [] {
    if (OrgNoticeForm) OrgNoticeForm->Refresh();
  });
  // Page 3: the emblem editor's tools and files.
  struct TTool {
    const char* Picture;
    int32_t X, Y;
    uint8_t Tool;
  };
  const TTool tools[] = {{"Btn_drawpoint_1", 59, 427, TEnsignEditor::kPen},
                         {"Btn_drawLine_1", 87, 427, TEnsignEditor::kLine},
                         {"Btn_drawsquare_1", 115, 427, TEnsignEditor::kRect},
                         {"Btn_darwcircle_1", 143, 427, TEnsignEditor::kEllipse},
                         {"btn_fillColor_1", 59, 455, TEnsignEditor::kFill}};
  // The order of this table must match kToolOfButton in ChooseEmblemTool, which tells by position
  // which button to show pressed.
  for (size_t k = 0; k < toolButtons_.size(); ++k) {
    const TTool& t = tools[k];
    const uint8_t tool = t.Tool;
    toolButtons_[k] = button(emblemWidgets_, t.Picture, t.X, t.Y, 27, 27,
                             [this, tool] { ChooseEmblemTool(tool); });
  }
  button(emblemWidgets_, "Btn_Updo_1", 87, 455, 27, 27, [this] { Emblem.Undo(); });
  button(emblemWidgets_, "Btn_ReDo_1", 115, 455, 27, 27, [this] { Emblem.Redo(); });
  button(emblemWidgets_, "Btn_Delete_2", 143, 455, 27, 27, [this] { Emblem.Clear(); });
  button(emblemWidgets_, "Btn_readFile_1", 112, 133, 44, 20, [this] { LoadSamplesClick(); });
  button(emblemWidgets_, "Btn_saveFile_1", 162, 133, 44, 20, [this] { SaveSampleClick(); });
  button(emblemWidgets_, "Btn_UpLoad_1", 262, 133, 44, 20, [this] { UploadEmblemClick(); });
  button(emblemWidgets_, "Btn_ArrowL_8", 59, 105, 21, 21, [this] { SampleArrow(-1); });
  button(emblemWidgets_, "Btn_ArrowR_8", 236, 105, 21, 21, [this] { SampleArrow(1); });
  grey(emblemWidgets_, "icon_portentFram_1", 270, 101, 28, 28);
  // Called after the buttons exist, so the pen is both the tool in use and the button shown
  // pressed.
  ChooseEmblemTool(TEnsignEditor::kPen);
  HideOrgWidgets();
}

void TSe_TeamForm::HideOrgWidgets() {
  for (auto* page : {&infoWidgets_, &memberWidgets_, &noticeWidgets_, &emblemWidgets_})
    for (TSe_GrBasic* w : *page) w->SetVisible(false);
  // Boxes, mail icons, job and element icons are kept by row and are in none of the page lists, so
  // they need hiding on their own.
  for (int j = 1; j <= kMemberRows; ++j) {
    const auto i = static_cast<size_t>(j);
    memberBoxes_[i]->SetVisible(false);
    mailIcons_[i]->SetVisible(false);
    memberJobs_[i]->SetVisible(false);
    memberElements_[i]->SetVisible(false);
  }
}

void TSe_TeamForm::SetOrgSkin() {
  // Keeps the page number within the four pictures before it is used as an index.
  const int page = std::clamp(OrgSubPage, kOrgInfoPage, kOrgNoticePage);
  for (int k = 0; k < 4; ++k) orgPageTabs_[static_cast<size_t>(k)]->Down = k + 1 == page;
  SetPicture(kOrgSkins[page - 1], Left, Top, kWidth, kHeight, false, 0, 0, 0, 0);
  // Tells ShowTeamPage that the frame's picture is no longer its own and must be set again.
  teamSkinShown_ = false;
}

// Draw does not refresh the team page while another page is shown, so the team and pet widgets
// hidden here stay hidden.
void TSe_TeamForm::ShowOrgPage() {
  TeamPageShown = false;
  DupMisPageShown = false;
  teamTab_->Down = false;
  dupTab_->Down = false;
  orgTab_->Down = true;
  for (TSe_FixedButton* t : orgPageTabs_) t->SetVisible(true);
  SetOrgSkin();
  // The team section's widgets and the pet rows give way to the organisation's.
  leave_->SetVisible(false);
  for (int r = 1; r <= kTeamRows; ++r) {
    kick_[static_cast<size_t>(r)]->SetVisible(false);
    handOver_[static_cast<size_t>(r)]->SetVisible(false);
    jobIcons_[static_cast<size_t>(r)]->SetVisible(false);
    elements_[static_cast<size_t>(r)]->SetVisible(false);
  }
  for (int k = 1; k <= kPetRows; ++k) {
    const auto i = static_cast<size_t>(k);
    for (TSe_GrBasic* w :
         {static_cast<TSe_GrBasic*>(petPanels_[i]), static_cast<TSe_GrBasic*>(petNames_[i]),
          static_cast<TSe_GrBasic*>(petElements_[i]), static_cast<TSe_GrBasic*>(petState_[i]),
          static_cast<TSe_GrBasic*>(petCage_[i]), static_cast<TSe_GrBasic*>(petRelease_[i]),
          static_cast<TSe_GrBasic*>(petGreyRelease_[i])})
      w->SetVisible(false);
  }
  if (OrgSubPage == kOrgNoticePage) RequestOrgNotices();
}

// Changes only the page number, tab and skin; the page's widgets appear with the next Draw.
void TSe_TeamForm::ShowOrgInfoPage() {
  OrgSubPage = kOrgInfoPage;
  SetOrgSkin();
}

void TSe_TeamForm::ShowOrgMemberPage() {
  OrgSubPage = kOrgMemberPage;
  SetOrgSkin();
}

void TSe_TeamForm::ShowEmblemPage() {
  OrgSubPage = kOrgEmblemPage;
  SetOrgSkin();
}

void TSe_TeamForm::EmblemPress(int32_t X, int32_t Y) {
  // Presses are compared in panel coordinates. The samples are tried first, then the colours, then
  // the grid, and the first hit ends the search.
  const TPoint at = GetScreenPos();
  const int32_t lx = X - at.X;
  const int32_t ly = Y - at.Y;
  for (int i = 0; i < 5; ++i) {
    const size_t s = Emblem.TemplateFirst + static_cast<size_t>(i);
    // Box i starts at 90 + 28 * i. A press at (118, 103) hits box 1 and takes sample TemplateFirst
    // + 1. These numbers repeat the kSampleBox constants further down, which place the drawn
    // boxes, so change both.
    const int32_t left = 90 + 28 * i;
    if (s >= Emblem.Templates.size() || lx < left || lx >= left + kEnsignSide || ly < 103 ||
        ly >= 103 + kEnsignSide)
      continue;
    SelectedSample = static_cast<uint8_t>(s);
    Emblem.TakeTemplate(s);
    return;
  }
  for (int r = 0; r < 2; ++r)
    for (int n = 0; n < 8; ++n) {
      // Two rows of eight colours. Row 1, column 3 starts at 181 + 45 + 4 = 230 across and 436 +
      // 15 + 4 = 455 down, and chooses colour 8 * 1 + 3 = 11. The gap of one pixel between the
      // squares chooses nothing.
      const int32_t sx = 181 + 15 * n + 4;
      const int32_t sy = 436 + 15 * r + 4;
      if (lx >= sx && lx < sx + 14 && ly >= sy && ly < sy + 14) {
        Emblem.PaintColour = static_cast<uint8_t>(8 * r + n);
        return;
      }
    }
  TPoint cell;
  if (EmblemCellAt(X, Y, cell)) {
    // The base class has already seen this press, so a move of the panel is ended before painting
    // begins.
    EndDrag();
    Emblem.Press(cell);
  }
}

void TSe_TeamForm::ShowOrgNoticePage() {
  OrgSubPage = kOrgNoticePage;
  SetOrgSkin();
  RequestOrgNotices();
}

void TSe_TeamForm::RequestOrgNotices() {
  if (!OrgNoticeForm) return;
  // Each request starts over at the first page of the board, and the page is set before the
  // message goes out.
  OrgNoticeForm->RequestedPage = 1;
  if (FConnect) FConnect->SedMessage(kBoardMajor, 8, 0);
}

void TSe_TeamForm::SetOrgNotice(const std::string& text) {
  rulesMemo_->Clear(false);
  rulesMemo_->SetTextEx(text, 0);
  // A new text starts at its top, however far the old one was scrolled.
  rulesMemo_->TopLine = 0;
}

void TSe_TeamForm::RebuildMemberList() {
  // Packs the occupied records together so that rows have no gaps: if records 1, 3 and 4 are in
  // use, MemberList holds 1, 3, 4 and the count is 3.
  MemberShownCount = 0;
  MemberList = {};
  for (int k = 1; k <= OrgMemberRecords(); ++k) {
    const TOrgMemberRec* r = OrgRecord(k);
    if (r && r->PlayerId != 0) MemberList[static_cast<size_t>(++MemberShownCount)] = k;
  }
  // Rounds up to whole pages: 5 members give 4 / 5 + 1 = 1 page, 11 give 10 / 5 + 1 = 3. An empty
  // list still has one page.
  MemberPageCount = std::max(1, (MemberShownCount - 1) / kMemberRows + 1);
  // Members may leave while a late page is shown; the clamp brings the view back to the last page
  // that exists.
  MemberPage = std::clamp(MemberPage, 1, MemberPageCount);
}

int32_t TSe_TeamForm::ShownMemberCount() const {
  // The member count on the information page leaves the empty deputy slots out.
  int deputies = 0;
  if (CY_OrganManage)
    for (int slot = 2; slot <= kOrgPosts; ++slot)
      if (CY_OrganManage->PostIds[static_cast<size_t>(slot)] != 0) ++deputies;
  // Takes off all four deputy places and adds back the filled ones: a count of 12 with two
  // deputies shows as 12 - 4 + 2 = 10.
  return (CY_OrganManage ? CY_OrganManage->OrgMemberCount : 0) - 4 + deputies;
}

// Turns a row on the current page into a record index, or 0 for an empty row. Row 3 of page 2 is
// place 5 * 1 + 3 = 8 in MemberList.
int TSe_TeamForm::MemberRowRecord(int row) const {
  if (row < 1 || row > kMemberRows) return 0;
  const int at = kMemberRows * (MemberPage - 1) + row;
  if (at < 1 || at > MemberShownCount) return 0;
  return MemberList[static_cast<size_t>(at)];
}

std::string TSe_TeamForm::MemberRankText(int row) const {
  // The rank follows from the record's place in the table: record 1 is the leader, and those up to
  // kOrgPosts are his deputies.
  const int r = MemberRowRecord(row);
  if (r == 1) return "組織長"_b5;
  if (r >= 2 && r <= kOrgPosts) return "副組織長"_b5;
  return {};
}

void TSe_TeamForm::RecountChecked() {
  // Counts all records, not just the visible rows, because ticks stay on members of other pages.
  CheckedCount = 0;
  for (int k = 1; k <= OrgMemberRecords(); ++k)
    if (OrgRecord(k)->Checked != 0) ++CheckedCount;
}

void TSe_TeamForm::SetMemberBoxes() {
  for (int j = 1; j <= kMemberRows; ++j) {
    // The ticks live in the records; RowChecked and the pictures are a copy for the page on show.
    // After a page turn this brings the copy up to date.
    const TOrgMemberRec* r = OrgRecord(MemberRowRecord(j));
    RowChecked[static_cast<size_t>(j)] = r && r->Checked != 0;
    SetCheckPicture(*memberBoxes_[static_cast<size_t>(j)], j, RowChecked[static_cast<size_t>(j)]);
  }
}

// Clears the boxes on show but not the ticks in the records: callers must clear those themselves
// first, as the recount reads them.
void TSe_TeamForm::ClearMemberChecks() {
  RowChecked = {};
  for (int j = 1; j <= kMemberRows; ++j)
    SetCheckPicture(*memberBoxes_[static_cast<size_t>(j)], j, false);
  RecountChecked();
}

void TSe_TeamForm::ToggleMemberCheck(int row) {
  // The authority window took its target from the ticks when it opened, so they may not change
  // while it is open.
  if (TH_setauthorityForm && TH_setauthorityForm->Visible)
    return SystemNotice("權限開放設定中"_b5, kCheckingNoticeMs);
  const int index = MemberRowRecord(row);
  TOrgMemberRec* r = OrgRecord(index);
  // The player cannot tick himself, which keeps his own record out of expelling and handing over.
  if (!r || IsOwnRecord(index)) return;
  bool& checked = RowChecked[static_cast<size_t>(row)];
  checked = !checked;
  SetCheckPicture(*memberBoxes_[static_cast<size_t>(row)], row, checked);
  r->Checked = checked ? 1 : 0;
  RecountChecked();
}

void TSe_TeamForm::PrevMemberPage() {
  if (MemberPage >= 2) --MemberPage;
  SetMemberBoxes();
}

void TSe_TeamForm::NextMemberPage() {
  if (MemberPage + 1 <= MemberPageCount) ++MemberPage;
  SetMemberBoxes();
}

void TSe_TeamForm::MailMemberClick(int row) {
  const int index = MemberRowRecord(row);
  const TOrgMemberRec* r = OrgRecord(index);
  if (!r || IsOwnRecord(index)) return;
  RowChecked[static_cast<size_t>(row)] = false;
  if (MailComposer) MailComposer->Open(TSe_SendMailForm::kToMember, r->PlayerId);
}

void TSe_TeamForm::GroupMailClick() {
  if (CheckedCount == 0) return SystemNotice("請先勾選組織成員"_b5, kOrgNoticeMs);
  if (MailComposer) MailComposer->Open(TSe_SendMailForm::kToCheckedMembers, 0);
}

void TSe_TeamForm::InviteClick() {
  // Sends nothing itself: it only puts the mouse into its invite mode and changes the cursor.
  if (Form1) Form1->SetupMouse(TForm1::kInviteMouseMode);
  if (MouseInfo) MouseInfo->SetCursorState(2);
}

void TSe_TeamForm::AskLeaveOrg() {
  if (!Se_TalkMsgFormPlus) return;
  Se_TalkMsgFormPlus->ShowTimedQuestion(
      "你確定要離開這個組織嗎？"_b5, kLeaveQuestionMs, false, false,
      [] {
        if (CY_OrganManage) CY_OrganManage->SendLeave();
      },
      nullptr, nullptr);
}

void TSe_TeamForm::AskExpelMembers() {
  if (CheckedCount == 0) return SystemNotice("請先勾選組織成員"_b5, kOrgNoticeMs);
  if (!Se_TalkMsgFormPlus) return;
  // One ticked member and several are handled differently. For one, the id is fixed when the
  // question opens and the tick is removed at once, even if the player then declines.
  if (CheckedCount == 1) {
    for (int k = 1; k <= OrgMemberRecords(); ++k) {
      TOrgMemberRec* r = OrgRecord(k);
      if (r->Checked == 0) continue;
      FireIndex = k;
      // The answer expels the member the question named, whatever the table holds by then.
      const int32_t id = r->PlayerId;
      Se_TalkMsgFormPlus->ShowQuestion(
          "確定要刪除此組員?"_b5, false, false,
          [id] {
            if (CY_OrganManage) CY_OrganManage->SendExpel(id);
          },
          nullptr);
      r->Checked = 0;
      break;
    }
    ClearMemberChecks();
    return;
  }
  // For several, the ticks stay in the records until the answer, which expels whoever is ticked at
  // that moment. Declining leaves them ticked.
  Se_TalkMsgFormPlus->ShowQuestion(
      "您確定要刪除這些組織成員嗎？"_b5, false, false,
      [this] {
        for (int k = 1; k <= OrgMemberRecords(); ++k) {
          TOrgMemberRec* r = OrgRecord(k);
          if (r->Checked == 0) continue;
          if (CY_OrganManage) CY_OrganManage->SendExpel(r->PlayerId);
          r->Checked = 0;
        }
        ClearMemberChecks();
      },
      nullptr);
}

void TSe_TeamForm::AskAbdicate() {
  if (CheckedCount == 0) return SystemNotice("請先勾選一個組織成員"_b5, kOrgNoticeMs);
  if (CheckedCount > 1) return SystemNotice("只可選擇一位組織成員"_b5, kOrgNoticeMs);
  for (int k = 1; k <= OrgMemberRecords(); ++k) {
    TOrgMemberRec* r = OrgRecord(k);
    if (r->Checked == 0) continue;
    // Presence values of 2 and above are refused with the notice that the member is not online.
    if (r->Presence >= kBusyState) return SystemNotice("選取的成員不在線上"_b5, kOrgNoticeMs);
    if (!Se_TalkMsgFormPlus || !CY_OrganManage) return;
    // The id is kept for the answer, so the offer goes to the member asked about even if the table
    // has changed. The tick is removed below whatever the answer will be.
    const int32_t id = r->PlayerId;
    CY_OrganManage->OrgTargetId = id;
    Se_TalkMsgFormPlus->ShowQuestion(
        "確定送出讓位要求? "_b5, false, false,
        [id] {
          if (CY_OrganManage) CY_OrganManage->SendHandOver(id);
        },
        nullptr);
    r->Checked = 0;
    ClearMemberChecks();
    return;
  }
}

void TSe_TeamForm::SetAuthorityClick() {
  if (CheckedCount == 0) return SystemNotice("請先勾選組織成員"_b5, kOrgNoticeMs);
  const TOrgMemberRec* leader = OrgRecord(1);
  if (leader && leader->Checked != 0) return SystemNotice("不得修改組織長權限"_b5, kOrgNoticeMs);
  // Record 1 is the leader. Anyone else may not change a member who holds right 0, and one such
  // member among the ticked refuses the whole request.
  const bool leads = OwnOrgMemberIndex() == 1;
  int single = 0;
  for (int k = 1; k <= OrgMemberRecords(); ++k) {
    const TOrgMemberRec* r = OrgRecord(k);
    if (r->Checked == 0) continue;
    if (!leads && r->Rights[0] != 0)
      return SystemNotice("你的權限還不足以修改"_b5 + r->Name + "的權限"_b5, kOrgNoticeMs);
    single = k;
  }
  if (!TH_setauthorityForm) return;
  // The sign tells the window what it is given: a record index if positive, a number of ticked
  // members if negative. Three ticked members give -3; record 7 alone gives 7.
  if (CheckedCount > 1) {
    TH_setauthorityForm->AuthorityTarget = -CheckedCount;
  } else {
    TH_setauthorityForm->AuthorityTarget = single;
    if (CY_OrganManage && single != 0) CY_OrganManage->OrgTargetId = OrgRecord(single)->PlayerId;
  }
  // The window outlives this click and may outlive the panel, so its callback goes through the
  // global pointer.
  TH_setauthorityForm->TicksCleared = [] {
    if (Se_TeamForm) Se_TeamForm->ClearMemberChecks();
  };
  TH_setauthorityForm->Toggle();
}

void TSe_TeamForm::MyAuthorityClick() {
  if (TH_MYauthorityForm) TH_MYauthorityForm->Toggle();
}

void TSe_TeamForm::AskDisbandOrg() {
  if (!Se_TalkMsgFormPlus || !g_Player) return;
  SpeakerOf(g_Player->Id);
  Se_TalkMsgFormPlus->ShowQuestion(
      "確定要解散組織嗎?"_b5, false, false,
      [] {
        if (CY_OrganManage) CY_OrganManage->SendDissolve();
      },
      nullptr);
}

void TSe_TeamForm::EditRulesClick() {
  if (!ChangeDeclareForm) return;
  ChangeDeclareForm->SetPosition(Left, Top + 76);
  ChangeDeclareForm->ToggleVisible();
}

void TSe_TeamForm::CastleTeleportClick() {
  if (!g_Player) return;
  // A true result from CanTeleportNow ends the click without a teleport, so it stands for a
  // refusal and not for leave to go.
  const bool fighting = IsFightingOrWatching(g_Player->InFight);
  // The shared teleport checks show the first refusal; a fight also closes the panel.
  if (CanTeleportNow()) {
    if (fighting) Hide();
    return;
  }
  if (g_Player->TeamLeaderId != 0) return SystemNotice("組隊中，無法傳送"_b5, kOrgNoticeMs);
  g_Player->StartGpsEffect(0, 1);
  Hide();
}

void TSe_TeamForm::ApplyMemberButtonRules() {
  // All live buttons are shown first, then the rules hide some. These names must match those given
  // to MakeOrgWidgets: operator[] adds a null entry for an unknown name, and the call through it
  // would crash.
  for (const char* live :
       {"Btn_groupMail_1", "Btn_InviteJoin_1", "btn_exitgroup_1", "Btn_fireMember_1",
        "Btn_myauthority_1", "Btn_setauthority_1", "Btn_Abdicate"})
    orgButtons_[live]->SetVisible(true);
  const int own = OwnOrgMemberIndex();
  const TOrgMemberRec* mine = OrgRecord(own);
  if (!mine || mine->Rights[1] == 0) orgButtons_["Btn_InviteJoin_1"]->SetVisible(false);
  if (!mine || mine->Rights[0] == 0) orgButtons_["Btn_setauthority_1"]->SetVisible(false);
  // The leader cannot leave his own organisation. Everyone else loses the expel, hand-over and
  // authority buttons, the last even if right 0 alone would have allowed it.
  if (PlayerLeadsOrgan()) {
    orgButtons_["btn_exitgroup_1"]->SetVisible(false);
  } else {
    orgButtons_["Btn_fireMember_1"]->SetVisible(false);
    orgButtons_["Btn_Abdicate"]->SetVisible(false);
    orgButtons_["Btn_setauthority_1"]->SetVisible(false);
  }
  // Must come last, as it gives back what the rule above took away: a deputy in record 2 is not
  // the leader, yet may expel members.
  if (own >= 1 && own <= kOrgPosts) orgButtons_["Btn_fireMember_1"]->SetVisible(true);
}

bool TSe_TeamForm::OrgButtonShown(const std::string& picture) const {
  // find is used here because operator[] would add an entry for an unknown name; such a name
  // simply counts as not shown.
  const auto it = orgButtons_.find(picture);
  return it != orgButtons_.end() && it->second->Visible;
}

const TSe_GrBasic* TSe_TeamForm::OrgButton(const std::string& picture) const {
  const auto it = orgButtons_.find(picture);
  return it == orgButtons_.end() ? nullptr : it->second;
}

void TSe_TeamForm::DrawOrgInfoPage() {
  for (TSe_GrBasic* w : infoWidgets_) w->SetVisible(true);
  // Hidden again right after the whole page was shown; it comes back below only if the castle's
  // owner bears the name of the player's organisation.
  teleport_->SetVisible(false);
  // Hiding the two live buttons uncovers their grey twins, which stay visible for members who do
  // not lead.
  if (!PlayerLeadsOrgan()) {
    orgButtons_["Btn_dismiss_1"]->SetVisible(false);
    orgButtons_["Btn_edit_Rule_1"]->SetVisible(false);
  }
  const TPoint at = GetScreenPos();
  // The emblem's bottom centre: the 24 x 24 box at (306, 94).
  if (CY_OrganManage && g_Player && g_Player->OrganIndex != -1 && UIDisplay.BackSurface)
    CY_OrganManage->DrawOrganEmblem(g_Player->OrganIndex, at.X + 318, at.Y + 118,
                                    *UIDisplay.BackSurface);
  if (!CY_OrganManage) return;
  Text(at.X + 35, at.Y + 88, CY_OrganManage->OrganName, kOrgNameColour, ShadowColor, NameStyle);
  Text(at.X + 110, at.Y + 105, std::to_string(ShownMemberCount()), TextColor, ShadowColor,
       NameStyle);
  const std::string castle = CastleManage ? CastleManage->OwnerName : std::string();
  if (!castle.empty() && g_Player && castle == g_Player->OrgName) {
    teleport_->SetVisible(true);
    Text(at.X + 110, at.Y + 126, "城堡"_b5, TextColor, ShadowColor, NameStyle);
  }
  if (const TOrgMemberRec* leader = OrgRecord(1))
    Text(at.X + 210, at.Y + 106, leader->Name, TextColor, ShadowColor, NameStyle);
}

void TSe_TeamForm::DrawOrgMemberPage() {
  // The blink is counted in draws, not in time: the phase flips on every fifth drawn frame.
  if (++BlinkCounter >= 5) {
    BlinkCounter = 0;
    BlinkPhase = 1 - BlinkPhase;
  }
  for (TSe_GrBasic* w : memberWidgets_) w->SetVisible(true);
  const TPoint at = GetScreenPos();
  for (int j = 1; j <= kMemberRows; ++j) {
    const auto i = static_cast<size_t>(j);
    memberBoxes_[i]->SetVisible(false);
    mailIcons_[i]->SetVisible(false);
    memberJobs_[i]->SetVisible(false);
    memberElements_[i]->SetVisible(false);
    // Set for empty rows as well; DblClick reads this array later to learn whether the member in a
    // row can be spoken to.
    RowStates[i] = 0;
    const int index = MemberRowRecord(j);
    const TOrgMemberRec* r = OrgRecord(index);
    if (!r) continue;
    const bool own = IsOwnRecord(index);
    memberBoxes_[i]->SetVisible(!own);
    mailIcons_[i]->SetVisible(true);
    // The state has three sources: the player's own for himself, the record's Presence when
    // ServerFlag is set, and otherwise the world record. If none answers, the member counts as
    // offline.
    uint8_t state = kOrgOffline;
    if (own) {
      state = CY_OrganManage->OwnPresence;
    } else if (FCtrl && FCtrl->ServerFlag != 0) {
      state = r->Presence;
    } else if (const TWorldPlayer* w = WorldRecord(r->PlayerId)) {
      state = w->StatusByte;
    }
    RowStates[i] = state;
    DrawMemberLook(j, *r, own);
    const int32_t oy = at.Y + 65 * j;
    Text(at.X + 94, oy + 19, r->Name, 0x0841, ShadowColor, NameStyle);
    Text(at.X + 135, oy + 52, own && g_Player ? g_Player->Title : r->Title, 0x0841, ShadowColor,
         NameStyle);
    Text(at.X + 135, oy + 70, MemberRankText(j), 0x0841, ShadowColor, NameStyle);
    Picture(kStateIcons[std::min<int>(state, 3)], at.X + 273, oy + 67);
    main_status::DrawLevelNumber(own && g_Player ? g_Player->Level : r->Profile[0],
                                 TPoint(at.X + 204, oy + 30), levelDigits_);
    // A member with new mail shows the grey icon in every other phase, which makes the icon blink;
    // without new mail it stays lit.
    const bool blinkOff = r->NewMail != 0 && BlinkPhase == 1;
    mailIcons_[i]->SetPicture(blinkOff ? "icon_mailGary_1" : "icon_mail_1", 310, 66 * j + 29, 20,
                              15, true, 0, 0, 20, 15);
  }
  const std::string pages = std::to_string(MemberPage) + "/" + std::to_string(MemberPageCount);
  Text(at.X + 167, at.Y + 418, pages, TextColor, ShadowColor, NameStyle);
  // Comes after the whole page was made visible, otherwise the buttons hidden by the rules would
  // show again.
  ApplyMemberButtonRules();
}

// Dresses the figure kept for row j and returns it by reference. The form owns it and dresses it
// anew on the next call for that row. The member page and the notice page share these figures, so
// everything that depends on the member is set on each call.
THuman& TSe_TeamForm::DressMemberFigure(int j, const TOrgMemberRec& r, bool own) {
  const auto i = static_cast<size_t>(j);
  const TPoint at = GetScreenPos();
  if (!memberFigures_[i]) memberFigures_[i] = std::make_unique<THuman>(-2);
  THuman& figure = *memberFigures_[i];
  // For the player himself level, career and rebirth come from his live record, since the
  // organisation's table may lag behind.
  const TPlayer* p = own ? g_Player : nullptr;
  figure.Id = r.PlayerId;
  figure.Look2 = r.LookByte;
  figure.HeadLook = r.Profile[5];
  figure.BodyType = r.Profile[4];
  figure.Name = std::string(CutBig5(r.Name, 17));
  figure.Level = p ? p->Level : r.Profile[0];
  const uint8_t job = p ? static_cast<uint8_t>(p->Career) : r.Profile[1];
  figure.Career = job;
  figure.Rebirth = p ? p->Rebirth : r.Profile[2];
  figure.Element = r.Profile[3];
  // The figure is reused, so the pattern is reset before the two look codes are unpacked into it;
  // nothing of the member drawn before can stay behind.
  figure.LookPattern.fill(4);
  THumManage::SeparatePatt(figure.LookPattern, r.LookCode1, 255, 1);
  THumManage::SeparatePatt(figure.LookPattern, r.LookCode2, 255, 5);
  figure.Kind = own ? 1 : 2;
  figure.PosX = figure.ScreenX = at.X + 62;
  figure.PosY = figure.ScreenY = at.Y + 65 * j + 54;
  figure.Frame = 1;
  figure.FrameIndex = 0;
  return figure;
}

void TSe_TeamForm::DrawMemberLook(int j, const TOrgMemberRec& r, bool own) {
  const auto i = static_cast<size_t>(j);
  const TPoint at = GetScreenPos();
  THuman& figure = DressMemberFigure(j, r, own);
  const uint8_t job = own && g_Player ? static_cast<uint8_t>(g_Player->Career) : r.Profile[1];
  DrawHumanLook(figure);
  // Element values above 4 are shown as 4.
  memberElements_[i]->SetElement(std::min<int>(r.Profile[3], 4), 278, 65 * j + 30, 30, 30, "", 0,
                                 false);
  memberElements_[i]->SetVisible(true);
  if (const social_rows::TCareerIcon* kind = social_rows::CareerIcon(job)) {
    memberJobs_[i]->SetPicture(kind->Picture, 247, 65 * j + 67, 16, 16, false, 0, 0, 0, 0);
    memberJobs_[i]->SetHint(std::string(kind->Name));
    memberJobs_[i]->SetVisible(true);
    Picture("Icon_Career", at.X + 204, at.Y + 65 * j + 64);
  }
  social_rows::DrawVipMark(r.LastByte, TPoint(figure.ScreenX, figure.ScreenY), 35);
}

const THuman* TSe_TeamForm::MemberFigure(int row) const {
  return row >= 1 && row <= kMemberRows ? memberFigures_[static_cast<size_t>(row)].get() : nullptr;
}

std::string TSe_TeamForm::MemberElementHint(int row) const {
  if (row < 1 || row > kMemberRows) return {};
  const TRe_ElementIconPanel* e = memberElements_[static_cast<size_t>(row)];
  // While the icon is hidden its hint may belong to an earlier member, so an empty string is
  // returned instead.
  return e->Visible ? e->Hint : std::string();
}

std::string TSe_TeamForm::MemberJobHint(int row) const {
  if (row < 1 || row > kMemberRows) return {};
  const TSe_panel* j = memberJobs_[static_cast<size_t>(row)];
  return j->Visible ? j->Hint : std::string();
}

const TSe_GrBasic* TSe_TeamForm::RulesScrollBar() const {
  return rulesBar_;
}

void TSe_TeamForm::DrawOrgNoticePage() {
  for (TSe_GrBasic* w : noticeWidgets_) w->SetVisible(true);
  const TPoint at = GetScreenPos();
  if (OrgNoticeForm) {
    // Each row's poster stands beside it, dressed as on the member page.
    for (int i = 0; i <= kOrgBoardRows && i < static_cast<int>(memberFigures_.size()); ++i) {
      // RowMember holds a record index for each row of the board, and 0 where no poster is known;
      // those rows are drawn without a figure.
      const int index = OrgNoticeForm->RowMember[static_cast<size_t>(i)];
      if (const TOrgMemberRec* r = index != 0 ? OrgRecord(index) : nullptr)
        DrawHumanLook(DressMemberFigure(i, *r, IsOwnRecord(index)));
    }
    OrgNoticeForm->DrawRows(at.X, at.Y);
  }
  if (!Handler || !UIDisplay.BackSurface) return;
  const TPoint mouse = Handler->InputDevice.GetMousePos();
  for (int i = 1; i <= kOrgBoardRows; ++i) {
    // The same rectangle as in DblClick, so the row that lights up is the one a double click
    // opens. Keep the two equal.
    const TRect row{at.X + 93, at.Y + 65 * i + 26, at.X + 93 + 241, at.Y + 65 * i + 88};
    if (PointInRectInclusive(mouse, row)) AlphaFillRect(*UIDisplay.BackSurface, row, 0xFEFA9E, 80);
  }
}

void TSe_TeamForm::DblClick() {
  TSe_FixedForm::DblClick();
  if (TeamPageShown || DupMisPageShown || !Handler) return;
  const TPoint mouse = Handler->InputDevice.GetMousePos();
  const TPoint at = GetScreenPos();
  if (OrgSubPage == kOrgMemberPage) {
    for (int j = 1; j <= kMemberRows; ++j) {
      // The square around the member's figure; a double click elsewhere in the row does nothing.
      const TRect square{at.X + 33, at.Y + 65 * j + 27, at.X + 93, at.Y + 65 * j + 87};
      if (!PointInRectInclusive(mouse, square)) continue;
      const int index = MemberRowRecord(j);
      const TOrgMemberRec* r = OrgRecord(index);
      // No whisper to oneself, to someone offline or to a game master's account. The state is the
      // one stored by the last draw of the page.
      if (!r || IsOwnRecord(index) || RowStates[static_cast<size_t>(j)] == kOrgOffline ||
          IsGameMasterKind(AccountKindOfId(r->PlayerId)))
        return;
      if (Se_InputBar) Se_InputBar->SetWhisperTarget(r->PlayerId);
      return;
    }
  } else if (OrgSubPage == kOrgNoticePage && OrgNoticeForm) {
    for (int i = 1; i <= kOrgBoardRows; ++i) {
      const TRect row{at.X + 93, at.Y + 65 * i + 26, at.X + 93 + 241, at.Y + 65 * i + 88};
      if (!PointInRectInclusive(mouse, row)) continue;
      // The notice window is closed before another notice is chosen and opened.
      if (ReadNoticeForm) ReadNoticeForm->Hide();
      OrgNoticeForm->SelectAndOpen(i);
      return;
    }
  }
}

// The emblem page.

namespace {

// Places on the emblem page, relative to the panel. Drawing and EmblemCellAt use these names, but
// EmblemPress has the sample and swatch positions as plain numbers, which must be changed along
// with them.
constexpr TPoint kEmblemGridAt{62, 165};
constexpr int32_t kEmblemCell = 10;
constexpr TPoint kEmblemSwatchesAt{181, 436};
constexpr int32_t kEmblemSwatchStep = 15;
constexpr TPoint kEmblemPreviewAt{272, 103};
constexpr int32_t kSampleBoxLeft = 90;
constexpr int32_t kSampleBoxStep = 28;
constexpr int32_t kSampleBoxTop = 103;
constexpr int kSampleBoxes = 5;
constexpr int32_t kEmblemNoticeMs = 3000;
// Index into a member's Rights, which count from 0.
constexpr size_t kEmblemRight = 4;  // right 5

}  // namespace

void TSe_TeamForm::ChooseEmblemTool(uint8_t tool) {
  Emblem.Tool = tool;
  static constexpr uint8_t kToolOfButton[] = {TEnsignEditor::kPen, TEnsignEditor::kLine,
                                              TEnsignEditor::kRect, TEnsignEditor::kEllipse,
                                              TEnsignEditor::kFill};
  // Presses the button of the chosen tool and releases the others. The table above follows the
  // order in which MakeOrgWidgets made the buttons.
  for (size_t k = 0; k < toolButtons_.size(); ++k)
    if (toolButtons_[k]) toolButtons_[k]->Down = kToolOfButton[k] == tool;
}

void TSe_TeamForm::LoadSamples() {
  // Both lists are emptied and filled together, so a name always has the same index as its sample.
  Emblem.Templates.clear();
  Emblem.TemplateNames.clear();
  TEnsign own = BlankEnsign();
  bool hasOwn = false;
  if (CY_OrganManage && g_Player && g_Player->OrganIndex != -1) {
    if (const TOrgEnsignRec* rec = CY_OrganManage->GetEnsign(g_Player->OrganIndex)) {
      own = rec->Ensign;
      hasOwn = true;
    }
  }
  const platform::ResolvedPath folder = platform::ResolvePath(kEnsignTemplateFolder);
  std::vector<TEmblemSample> samples;
  if (folder.found()) {
    samples = LoadEmblemSamples(folder.path, hasOwn ? &own : nullptr);
  } else if (hasOwn) {
    samples.push_back({"本組織徽"_b5, own});
  }
  for (const TEmblemSample& sample : samples) {
    // Samples are stored packed, but the editor takes over plain grids; each one is unpacked
    // through a scratch editor.
    TEnsignEditor scratch;
    scratch.Unpack(sample.Ensign);
    Emblem.Templates.push_back(scratch.Grid);
    Emblem.TemplateNames.push_back(sample.Name);
  }
  // The new list may be shorter than the old; without this the boxes could start beyond its end
  // and all stay empty.
  if (Emblem.TemplateFirst >= Emblem.Templates.size()) Emblem.TemplateFirst = 0;
}

void TSe_TeamForm::LoadSamplesClick() {
  LoadSamples();
  SystemNotice("組織徽範本載入"_b5, kEmblemNoticeMs);
}

void TSe_TeamForm::SaveSampleClick() {
  const platform::ResolvedPath folder =
      platform::ResolvePath(kEnsignTemplateFolder, platform::PathAccess::kWrite);
  // Only a refused path stops the saving here. Other results are passed on to SaveEmblemSample,
  // which reports whether the file was written.
  if (folder.status == platform::PathStatus::kRefused) return;
  // A failed write leaves its line in the error log and the old sample as it was.
  if (!SaveEmblemSample(folder.path, Emblem.Packed())) return;
  // Reads the folder again so that the new sample appears among the boxes at once.
  LoadSamples();
  SystemNotice("組織徽範本儲存"_b5, kEmblemNoticeMs);
}

void TSe_TeamForm::UploadEmblemClick() {
  const int own = OwnOrgMemberIndex();
  // The own index is tested before it is used: 0 means the player has no record in the table.
  if (!CY_OrganManage || own == 0 ||
      CY_OrganManage->OrgMemberList[static_cast<size_t>(own)].Rights[kEmblemRight] == 0)
    return SystemNotice("你沒有足夠的權限更改組織徽"_b5, kEmblemNoticeMs);
  CY_OrganManage->UploadEnsign(Emblem.Packed());
  // Shown as soon as the emblem has been handed over for sending; it does not wait for an answer
  // from the server.
  SystemNotice("組織徽上傳"_b5, kEmblemNoticeMs);
}

void TSe_TeamForm::SampleArrow(int step) {
  if (step < 0 && Emblem.TemplateFirst > 0) --Emblem.TemplateFirst;
  // The right arrow moves only while two samples or more lie beyond the fifth box.
  const size_t last = Emblem.Templates.size();
  // The sizes are unsigned: with no sample or just one, last - 2 would wrap round to a huge number
  // and the arrow would always move. The test for at least 2 prevents this.
  if (step > 0 && last >= 2 && Emblem.TemplateFirst + kSampleBoxes <= last - 2)
    ++Emblem.TemplateFirst;
}

bool TSe_TeamForm::EmblemCellAt(int32_t X, int32_t Y, TPoint& cell) const {
  const TPoint at = GetScreenPos();
  const int32_t gx = X - at.X - kEmblemGridAt.X;
  const int32_t gy = Y - at.Y - kEmblemGridAt.Y;
  // Negative offsets must be refused before the division, which rounds towards zero: -5 / 10 is 0,
  // so a point left of the grid would count as column 0. The cell is left untouched when false is
  // returned.
  if (gx < 0 || gy < 0 || gx >= kEnsignSide * kEmblemCell || gy >= kEnsignSide * kEmblemCell)
    return false;
  // A point 37 across and 12 down from the grid's corner lies in cell (3, 1).
  cell = {gx / kEmblemCell, gy / kEmblemCell};
  return true;
}

void TSe_TeamForm::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (!TeamPageShown && !DupMisPageShown && OrgSubPage == 3) {
    TPoint cell;
    if (EmblemCellAt(X, Y, cell)) {
      // Painting never moves the panel.
      EndDrag();
      Emblem.Drag(cell);
    } else if (Emblem.Dragging) {
      Emblem.LeaveGrid();
    }
  }
  // Runs last, so that the end of the panel's own drag above takes effect before the base class
  // handles the movement.
  TSe_FixedForm::MouseMove(Shift, X, Y);
}

void TSe_TeamForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  // Released wherever the mouse is let go, so a shape dragged out of the grid does not stay open.
  if (!TeamPageShown && !DupMisPageShown && OrgSubPage == 3 && Emblem.Dragging) Emblem.Release();
}

void TSe_TeamForm::DrawEmblemPage() {
  for (TSe_GrBasic* w : emblemWidgets_) w->SetVisible(true);
  const TPoint at = GetScreenPos();
  Picture("Icon_drafting_1", at.X + 59, at.Y + 162);
  Picture("Icon_mixpaints_1", at.X + kEmblemSwatchesAt.X, at.Y + kEmblemSwatchesAt.Y);
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  // Stays -1 without a picture cache, and the test before each DrawPicRect then also keeps the
  // null cache from being used.
  const int swatches = CachePicDB ? CachePicDB->GetPicIndex("Icon_mixpaints_1") : -1;
  // Works on a copy, so the preview of a shape leaves no trace if the drag ends differently.
  TEnsignEditor::TGrid shown = Emblem.Grid;
  // A shape being dragged shows on the cells without changing the grid.
  if (Emblem.Dragging && Emblem.DragStart.X >= 0 && Emblem.DragEnd.X >= 0) {
    std::vector<TPoint> cells;
    if (Emblem.Tool == TEnsignEditor::kLine)
      cells = TEnsignEditor::LineCells(Emblem.DragStart, Emblem.DragEnd);
    if (Emblem.Tool == TEnsignEditor::kRect)
      cells = TEnsignEditor::RectCells(Emblem.DragStart, Emblem.DragEnd);
    if (Emblem.Tool == TEnsignEditor::kEllipse)
      cells = TEnsignEditor::EllipseCells(Emblem.DragStart, Emblem.DragEnd);
    // Cells outside the grid are skipped, as their index would fall in another column or beyond
    // the array. A cell's index is x * kEnsignSide + y, column by column.
    for (const TPoint c : cells)
      if (c.X >= 0 && c.Y >= 0 && c.X < kEnsignSide && c.Y < kEnsignSide)
        shown[static_cast<size_t>(c.X * kEnsignSide + c.Y)] = Emblem.PaintColour;
  }
  for (int x = 0; x < kEnsignSide; ++x) {
    for (int y = 0; y < kEnsignSide; ++y) {
      const uint8_t colour = shown[static_cast<size_t>(x * kEnsignSide + y)];
      // A cell is painted with a piece of its colour's swatch. Colour 11 is column 11 % 8 = 3 and
      // row 11 / 8 = 1, so the piece starts at 15 * 3 + 4 = 49 across and 15 + 4 = 19 down in the
      // picture.
      const int32_t sx = kEmblemSwatchStep * (colour % 8) + 4;
      const int32_t sy = kEmblemSwatchStep * (colour / 8) + 4;
      if (swatches >= 0)
        CachePicDB->DrawPicRect(swatches, at.X + kEmblemGridAt.X + kEmblemCell * x,
                                at.Y + kEmblemGridAt.Y + kEmblemCell * y,
                                TRect{sx, sy, sx + 9, sy + 9}, true);
    }
  }
  // Frames the swatch of the current paint colour, found by the same column and row sum as above.
  CanvasRectangle(
      target, UIDisplay.Pixel555,
      Bounds(at.X + kEmblemSwatchesAt.X + kEmblemSwatchStep * (Emblem.PaintColour % 8) + 3,
             at.Y + kEmblemSwatchesAt.Y + kEmblemSwatchStep * (Emblem.PaintColour / 8) + 3, 17, 17),
      0xFFFFFF, 2, std::nullopt);
  // Packed from the real grid, so a shape still being dragged is not in the small preview until it
  // is released.
  DrawEnsign(Emblem.Packed(), target, at.X + kEmblemPreviewAt.X, at.Y + kEmblemPreviewAt.Y);
  for (int i = 0; i < kSampleBoxes; ++i) {
    const size_t s = Emblem.TemplateFirst + static_cast<size_t>(i);
    if (s >= Emblem.Templates.size()) break;
    TEnsignEditor scratch;
    // The samples are kept as grids while DrawEnsign takes the packed form, so each is packed
    // again for drawing.
    scratch.Grid = Emblem.Templates[s];
    DrawEnsign(scratch.Packed(), target, at.X + kSampleBoxLeft + kSampleBoxStep * i,
               at.Y + kSampleBoxTop);
  }
  // The sample under the mouse names itself.
  if (!Handler) return;
  const TPoint mouse = Handler->InputDevice.GetMousePos();
  for (int i = 0; i < kSampleBoxes; ++i) {
    const size_t s = Emblem.TemplateFirst + static_cast<size_t>(i);
    if (s >= Emblem.Templates.size() || s >= Emblem.TemplateNames.size()) break;
    const TRect box = Bounds(at.X + kSampleBoxLeft + kSampleBoxStep * i, at.Y + kSampleBoxTop,
                             kEnsignSide, kEnsignSide);
    // Left and top edges belong to the box, right and bottom do not, as in EmblemPress; the name
    // shown is that of the sample a click would take.
    if (mouse.X < box.Left || mouse.X >= box.Right || mouse.Y < box.Top || mouse.Y >= box.Bottom)
      continue;
    DrawTipBox(box.Left + 60, box.Top, Emblem.TemplateNames[s], 0xFFFFFF, kTipFill, kTipBorder);
    return;
  }
}
