/*
 * Gathers player names from the friends and the organisation, and builds the widgets for typing or
 * picking one. `PickPlayerNames` makes the list, `ShowNames` puts it into the `TSe_SelectText`
 * that `MakeNameList` created, and a selected row hands its text to the caller's callback.
 */
#include "services/PickPlayerNames.h"

#include <algorithm>
#include <cstdint>

#include "characters/DZ_Player.h"
#include "guild/CY_Organ.h"
#include "social/AC_ICQList.h"
#include "support/numeric_helpers.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"

namespace {

// Compares with every name so far, which keeps the order of first appearance: a friend who is also
// a member is listed once, among the friends.
void AddNameOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

std::vector<std::string> PickPlayerNames(bool friends, bool members) {
  std::vector<std::string> names;
  if (friends && FriendsWindow != nullptr) {
    const TFriendTable& table = FriendsWindow->Friends;
    // The stored count is limited to the table's size before it is used as an index; records start
    // at 1.
    const int count = std::clamp(table.FriendCount, 0, kMaxFriends);
    for (int i = 1; i <= count; ++i)
      AddNameOnce(names, table.FriendList[static_cast<size_t>(i)].Name);
  }
  if (members && CY_OrganManage != nullptr) {
    const int32_t own = g_Player != nullptr ? g_Player->Id : 0;
    const auto& list = CY_OrganManage->OrgMemberList;
    // The last valid index is the size minus one, as entry 0 is not used: a count of 5 with a list
    // of 4 entries reads 1 to 3.
    const int count =
        std::clamp(CY_OrganManage->OrgMemberCount, 0, static_cast<int>(list.size()) - 1);
    for (int i = 1; i <= count; ++i) {
      const TOrgMemberRec& member = list[static_cast<size_t>(i)];
      // Leaves out slots without a player and the player himself. If there is no `g_Player`, `own`
      // is 0 and just the empty slots drop out.
      if (member.PlayerId == 0 || member.PlayerId == own) continue;
      AddNameOnce(names, member.Name);
    }
  }
  return names;
}

namespace {

constexpr int32_t kNameEditorBytes = 14;
constexpr uint16_t kNameEditorColour = 0x0841;

}  // namespace

// With `panel` the editor gets a background picture that also sets its place and size; without it
// the two are set directly and no picture is assigned.
TSe_Editor* MakeNameEditor(TSe_GrBasic& owner, const TRect& place, bool panel) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(owner);
  const int32_t width = place.Right - place.Left;
  const int32_t height = place.Bottom - place.Top;
  if (panel) {
    editor->SetPicture("Panel26", place.Left, place.Top, width, height, false, 0, 0, 0, 0);
  } else {
    editor->SetPosition(place.Left, place.Top);
    editor->SetSize(width, height);
  }
  editor->SetMaxLength(kNameEditorBytes);
  editor->InputColor = kNameEditorColour;
  return editor;
}

TNameListWidgets MakeNameList(TSe_GrBasic& owner, const TNameListPlace& place,
                              std::function<void(const std::string&)> pick) {
  TNameListWidgets w;
  TSe_SelectText* list = TSe_GrBasic::Create<TSe_SelectText>(owner);
  w.List = list;
  list->SetBounds(place.Left, place.Top, place.Width, place.Height);
  list->SetRowHeight(place.RowHeight);
  list->SetHeight(place.Height);
  // The callback is moved into the handler, so it must own or outlive whatever it refers to. The
  // row is checked against the current count, and an empty callback is tolerated.
  list->OnSelect = [list, pick = std::move(pick)](int32_t row) {
    if (row >= 0 && row < list->GetCount() && pick) pick(list->GetItem(row));
  };
  w.Scroll = TSe_GrBasic::Create<TSe_ScrollButton>(owner);
  w.Scroll->SetThumbPicture("bar_H4", 0, 0, 9, 21);
  w.Scroll->SetPicture("Rail_H5", place.RailLeft, place.RailTop, 17, place.RailHeight, true, 0, 0,
                       17, place.RailHeight);
  list->SetScrollBar(w.Scroll);
  // The list's own page moves stand still while a rail is attached, and these lists always
  // have one: a page arrow moves the top row by the visible rows itself, and the rail with it.
  const bool page = place.PageArrows;
  w.Up =
      MakePictureButton(owner, "Btn_ArrowUp_1", place.RailLeft, place.UpTop, 17, 17, [list, page] {
        if (!page) return list->LineUp();
        // Computed in 64 bits so that the sum cannot overflow before it is clamped. With 8 visible
        // rows, top row 10 moves to 2; top row 3 gives -5, so keeping within the list is left to
        // `ScrollTo`.
        list->ScrollTo(ClampToInt32(int64_t{list->TopIndex} - list->VisibleRows));
      });
  w.Down = MakePictureButton(
      owner, "Btn_ArrowDn_1", place.RailLeft, place.DownTop, 17, 17, [list, page] {
        if (!page) return list->LineDown();
        list->ScrollTo(ClampToInt32(int64_t{list->TopIndex} + list->VisibleRows));
      });
  return w;
}

// Replaces the former content and returns to the top, so an old scroll position doesn't carry over
// to a shorter list.
void ShowNames(TSe_SelectText* list, const std::vector<std::string>& names) {
  if (list == nullptr) return;
  list->Clear();
  for (const std::string& name : names) list->AddItem(name, "", "");
  list->ScrollToTop();
}

// Any nonzero value counts as on and becomes 0. The flag flips even without a box; with one, its
// own position and size are passed back so that just the picture changes.
void ToggleSourceCheck(uint8_t& on, TSe_GrBasic* box) {
  on = on != 0 ? 0 : 1;
  if (box != nullptr)
    box->SetPicture(on != 0 ? "btn_Check_1" : "btn_UnCheck_1", box->Left, box->Top, box->Width,
                    box->Height, false, 0, 0, 0, 0);
}
