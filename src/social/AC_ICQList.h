#pragma once
// The friends window `TAC_ICQList` (one instance, `FriendsWindow`): it owns the friends table
// and answers the friend messages. Five rows a page, a friends tab and (in the tall layout,
// for members of an organisation) an organisation tab; the player's own state (on line,
// away, busy); a click on a row's portrait whispers to it; a row's delete button asks
// before it sends the removal. Friend requests go both ways through it: the add-friend
// click tool asks another player, and another player's request is a timed question.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "social/AC_ICQ.h"
#include "ui/se_UI.h"

class THuman;
struct TOrgMemberRec;
class TSe_FixedButton;

class TAC_ICQList : public TSe_FixedForm {
 public:
  static constexpr int kRows = 5;
  static constexpr int32_t kRequestMs = 10000;
  static constexpr int32_t kRowStep = 58;
  static constexpr int32_t kTallOffset = 26;
  static constexpr uint8_t kStateOnline = 0, kStateAway = 1, kStateBusy = 2;

  static constexpr uint32_t kBlinkIntervalMs = 800;

  TAC_ICQList();
  ~TAC_ICQList() override;

  // The add-friend click on another player: the local checks, then 14/2.
  void RequestFriend(const THuman& clicked);
  // Server 14/2: another player asks; refused at once while a mini-game runs.
  void RevFriendRequest(int32_t id);
  void AcceptFriendRequest();
  void RefuseFriendRequest();
  void IgnoreFriendRequest();
  // Server 14/3: the answer to the player's own request.
  void RevRequestResult(int32_t id, uint8_t result);
  // Server 14/4: a friend left the list.
  void RevFriendRemoved(int32_t id);
  // Appends a friend built from the world player list (the spare entry when unlisted);
  // nothing for 101 or with a full table.
  void AddFriendFromWorld(int32_t id);

  void DeleteFriendClick(int row);
  void ConfirmDeleteFriend();
  void StateButtonClick(int button);
  void PageClick(int step);
  void SelectSubTab(uint8_t tab);
  void SetLayout(uint8_t layout);
  void Refresh();
  void ToggleShow();
  // A member list arrived: a plain window takes the tall layout; the rows are shown anew.
  void WidenForOrganisation();
  // The player left the organisation: a window on the organisation rows goes back to the
  // friends rows in the plain layout.
  void LeaveOrganisationRows();
  // The organisation window's mail button: the tall layout on the organisation rows, then
  // shown or hidden.
  void ToggleOrganRows();
  // The whole-organisation mail button: the composer's organisation group mail, or a notice
  // when the player is the organisation's only member.
  void OrgMailClick();
  TSe_FixedButton* OrgMailButton() const { return orgMail_; }
  TSe_FixedButton* StateButton(int button) const { return state_.at(static_cast<size_t>(button)); }
  TSe_FixedButton* NextPageButton() const { return right_; }

  void Show() override;
  void Draw() override;
  // After the children: the new-mail blink of the rows and the level tip under the mouse.
  void Render(TSe_HInputDevice& Input) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  // What the window shows: the row buttons, for the tests and the road.
  bool RowMailShown(int row) const;
  bool RowDeleteShown(int row) const;
  bool StateButtonShown(int button) const;
  bool TabsShown() const;
  // "page/pages" of the current tab.
  std::string PageText() const;
  // The organisation rows' label of row 0..4 on the current page: the posts on the first
  // page ("組織長:", "副組織長:"), none after it.
  std::string OrgRowLabel(int row) const;
  // The header of the organisation rows' first page in the tall layout: name, member count,
  // members on line, founding date; empty elsewhere.
  std::vector<std::string> OrgHeaderLines() const;
  // Whether the organisation's emblem is drawn (the organisation rows' first page).
  bool EmblemShown() const;
  // The figure row 0..4 was last drawn with; null for a row drawn without one.
  const THuman* RowFigure(int row) const;
  // The level tip at a screen point: "等級" over a shown row's level area, else empty.
  std::string LevelTipAt(TPoint mouse) const;

  TFriendTable Friends;
  bool StateMenuOpen = false;
  uint8_t MyState = kStateOnline;
  int32_t DeleteId = 0;
  uint8_t FriendPage = 0;
  uint8_t OrgPage = 0;
  std::array<bool, kRows> RowOnline{};
  int32_t TargetId = 0;
  uint8_t Answer = 0;
  int32_t RowOffset = 0;
  uint8_t Layout = 0;
  uint8_t Tab = 0;
  // The new-mail blink: the tick of its last step and the frame shown (0 or 1).
  uint32_t BlinkTime = 0;
  uint8_t BlinkPhase = 0;

  // Plays a sound file below the program folder (the sound manager; tests put their own).
  std::function<void(const std::string& file)> PlaySound;
  // Whether the client is in the game (requests are sent only then; tests put their own).
  std::function<bool()> InGame;

 private:
  void Send(uint8_t sub);
  void RefreshFriendPage();
  void RefreshOrgPage();
  int Pages() const;
  void PlaceRowButtons(int32_t mailTop, int32_t deleteTop, bool moveDelete);
  void PlaceBottomButtons();
  // The member record shown in row 0..4 of the organisation rows; null for none.
  const TOrgMemberRec* OrgRowRecord(int row) const;
  // A row's element icon, figure and level, from the world list while the player is in it.
  void DrawRowLook(int row, int32_t id, TFriendRecord* friendRecord, const TOrgMemberRec* member);

  std::array<TSe_FixedButton*, kRows> rowMail_{};
  std::array<TSe_FixedButton*, kRows> rowDelete_{};
  std::array<TSe_FixedButton*, 4> state_{};
  std::array<TSe_FixedButton*, 2> tabs_{};
  TSe_FixedButton* orgMail_ = nullptr;
  TSe_FixedButton* close_ = nullptr;
  TSe_FixedButton* smallClose_ = nullptr;
  TSe_FixedButton* left_ = nullptr;
  TSe_FixedButton* right_ = nullptr;
  std::array<std::unique_ptr<THuman>, kRows> rowFigures_{};
  std::array<bool, kRows> rowDrawn_{};
};

extern TAC_ICQList* FriendsWindow;
