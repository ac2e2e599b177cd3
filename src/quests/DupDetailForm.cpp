/*
 * Fills the list of open instance missions from server messages and runs the detail window from
 * which the player joins one. Page and new-row messages go through AddRow into the list held by
 * DupMisForm; choosing a row stores its scene there and sends sub 4, and the answer opens the
 * detail window. Its join button stores the scene again and sends sub 5, and the result arrives as
 * sub 3. Requests carry just their sub code, so the page or scene has to be set in DupMisForm
 * before each send.
 */
#include "quests/DupDetailForm.h"

#include <algorithm>
#include <memory>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "quests/AC_Mark.h"
#include "quests/MZ_DupMis.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"

TDupDetailForm* DupDetailForm = nullptr;

namespace {

constexpr uint16_t kPanelText = 0x0841;

// Without a scene table this gives a default record, so callers can read its fields without a null
// test.
TSceneRecord CopyRecord(uint16_t sceneId) {
  return FSceneData != nullptr ? FSceneData->RecordOfId(sceneId) : TSceneRecord{};
}

std::string OwnOrganisation() {
  return g_Player != nullptr ? g_Player->OrgName : std::string();
}

void SendSub(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kMissionMajor, sub, 0);
}

// The default wrap width is so large that text stays unwrapped; only the description passes a real
// one.
void DrawPanelText(int32_t x, int32_t y, std::string_view text, int wrap = INT_MAX) {
  if (UIDisplay.BackSurface == nullptr || text.empty()) return;
  TTextStyle style;
  style.Foreground = kPanelText;
  style.WrapWidth = wrap;
  style.LineHeight = 18;
  DrawText(*UIDisplay.BackSurface, x, y, text, style);
}

// 85/1: page count, page, n rows (scene, creator, message, member count, organisation; the
// last row's organisation may be left out).
struct TOrderPage {
  struct TRow {
    uint16_t Scene = 0;
    std::string Creator, Message, Org;
    uint8_t Count = 0;
  };
  uint8_t PageCount = 0, Page = 0;
  std::vector<TRow> Rows;
  void Read(TMessageView& m) {
    PageCount = m.ReadByte();
    Page = m.ReadByte();
    const uint8_t n = m.ReadByte();
    for (int k = 0; k < n; ++k) {
      TRow row;
      row.Scene = m.ReadWord();
      row.Creator = std::string(m.ReadString());
      row.Message = std::string(m.ReadString());
      row.Count = m.ReadByte();
      // The cursor past the end means the bytes ran out after the member count. The last row is
      // then kept with an empty organisation instead of being read further; earlier rows get no
      // such check.
      if (k + 1 == n && m.cursor() > m.size()) {
        Rows.push_back(std::move(row));
        break;
      }
      row.Org = std::string(m.ReadString());
      Rows.push_back(std::move(row));
    }
  }
};

// 85/8: the page count, then (read only on the last page) one row.
struct TNewRow {
  uint8_t PageCount = 0;
  // A view, not a copy: RevNewRow has to decode it while the message's bytes are still there.
  std::string_view Rest;
  void Read(TMessageView& m) {
    PageCount = m.ReadByte();
    Rest = m.ReadRest();
  }
};

struct TClosed {
  // 1 is started and 2 is cancelled. Any other kind closes the detail window without a notice.
  uint8_t Kind = 0;
  uint16_t Scene = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Scene = m.ReadWord();
  }
};

// 85/4: the scene, a member count, then a name and a player id for each member.
struct TDetailMessage {
  uint16_t Scene = 0;
  std::vector<std::pair<std::string, int32_t>> Members;
  void Read(TMessageView& m) {
    Scene = m.ReadWord();
    const uint8_t n = m.ReadByte();
    for (int k = 0; k < n; ++k) {
      // The name is read in its own statement because C++ doesn't fix the order of arguments
      // within one call, and the id must be read after it.
      std::string name(m.ReadString());
      Members.emplace_back(std::move(name), m.ReadLong());
    }
  }
};

// A list that isn't null proves DupMisForm is there too, which DupRowJoinClick relies on.
TDupOrderList* OrderList() {
  return DupMisForm != nullptr ? DupMisForm->OrderList : nullptr;
}

// The page numbers are stored even when there is no list to fill. The old rows are replaced as a
// whole, and AddRow may turn rows away, so the list can be shorter than the message.
void RevOrderPage(const TOrderPage& f) {
  if (DupMisForm == nullptr) return;
  DupMisForm->OrderPageCount = f.PageCount;
  DupMisForm->OrderPage = f.Page;
  TDupOrderList* list = OrderList();
  if (list == nullptr) return;
  list->Clear();
  for (const TOrderPage::TRow& r : f.Rows)
    list->AddRow(r.Scene, r.Creator, r.Count, r.Org, r.Message);
}

void RevNewRow(const TNewRow& f) {
  if (DupMisForm == nullptr) return;
  DupMisForm->OrderPageCount = f.PageCount;
  // The new row belongs to the last page. With 3 pages and page 2 on screen just the page count
  // changes; on page 3 the row is decoded and added.
  if (f.PageCount != DupMisForm->OrderPage) return;
  TMessageView m(f.Rest);
  const uint16_t scene = m.ReadWord();
  const std::string creator(m.ReadString());
  const std::string message(m.ReadString());
  const uint8_t count = m.ReadByte();
  const std::string org(m.ReadString());
  TDupOrderList* list = OrderList();
  // Tested after all the reads, so a row cut off anywhere is dropped whole. A scene already listed
  // is not added twice.
  if (m.IsShort() || list == nullptr || list->Has(scene)) return;
  list->AddRow(scene, creator, count, org, message);
}

// Two separate effects: the detail window closes if it shows this mission, and the current page is
// asked for again if the mission is in the list.
void RevMissionClosed(const TClosed& f) {
  if (DupDetailForm != nullptr && DupDetailForm->Visible &&
      DupDetailForm->Detail.SceneId == f.Scene) {
    if (f.Kind == 1) ShowSystemNotice("該副本已開始"_b5, 1500);
    if (f.Kind == 2) ShowSystemNotice("該副本已取消"_b5, 1500);
    DupDetailForm->Hide();
  }
  if (const TDupOrderList* list = OrderList(); list != nullptr && list->Has(f.Scene)) SendSub(2);
}

}  // namespace

// Fills the texts only; SceneId and MemberCount stay as they are, so the caller sets them. A zero
// level, time or member limit is shown as the word for "none".
void FillMissionTexts(uint16_t sceneId, TDupDetail& detail) {
  const TSceneRecord r = CopyRecord(sceneId);
  const uint16_t task = r.MissionValues[0], level = r.MissionValues[1],
                 minutes = r.MissionValues[2];
  detail.LevelText = level == 0 ? std::string("無"_b5) : std::to_string(level);
  detail.TimeText = minutes == 0 ? std::string("無"_b5) : FormatMinutes(minutes);
  detail.MaxMembersText =
      r.TemplateFlag == 0 ? std::string("無"_b5) : std::to_string(r.TemplateFlag);
  detail.OrgText = r.MissionByte != 0 ? std::string("有"_b5) : std::string("無"_b5);
  // The scene stores the task's id plus one, with 0 for no task: a value of 5 looks up id 4.
  // Record 0 means not found, and the scene's own name then serves as both title and description.
  const uint16_t record = task != 0 && FMark ? FMark->IndexOfId(task - 1) : 0;
  detail.Name = record != 0 ? FMark->Name(record) : r.Name;
  detail.Description = record != 0 ? FMark->Text(record) : r.Name;
}

// The result holds one line in either case, which DupDrawOrderList needs because it measures the
// first line. An empty name is how a row records that its creator has left.
std::vector<std::string> CreatorPopupLines(const std::string& name, bool organisation) {
  if (name.empty()) return {"創造者已離開"_b5};
  return {(organisation ? std::string("創造組織:"_b5) : std::string("創造者:"_b5)) + name};
}

TDupOrderList::TDupOrderList() {
  Name = "TDupOrderList";
}

void TDupOrderList::AddRow(uint16_t sceneId, const std::string& creator, uint8_t memberCount,
                           const std::string& orgName, const std::string& message) {
  if (DupMisManage == nullptr || !DupMisManage->IsDupScene(sceneId)) return;
  const TSceneRecord r = CopyRecord(sceneId);
  const bool organisation = r.MissionByte != 0;
  // A mission bound to an organisation is listed for that organisation's members alone; other rows
  // are dropped without a notice.
  if (organisation && orgName != OwnOrganisation()) return;
  TDupDetail texts;
  FillMissionTexts(sceneId, texts);
  TDupOrderRow row;
  row.SceneId = sceneId;
  row.Name = texts.Name;
  // The plain number is shown here, so a mission without a limit reads 0, unlike LevelText in the
  // detail window.
  row.LevelText = std::to_string(r.MissionValues[1]);
  // Holds the organisation's name for a bound mission and the creator's name otherwise. The popup
  // picks its label from OrgRule, so the two have to be set from the same test.
  row.CreatorText = organisation ? orgName : creator;
  row.OrgRule = organisation ? "有"_b5 : "無"_b5;
  row.MemberText = std::to_string(memberCount) + "/" + std::to_string(r.TemplateFlag);
  row.Message = message;
  Rows.push_back(std::move(row));
}

void TDupOrderList::Clear() {
  Rows.clear();
}

bool TDupOrderList::Has(uint16_t sceneId) const {
  return std::any_of(Rows.begin(), Rows.end(),
                     [sceneId](const TDupOrderRow& r) { return r.SceneId == sceneId; });
}

void TDupOrderList::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_panel::MouseDown(Shift, X, Y);
  // Turns the screen position into a row of the list. The click counts only on a row that is both
  // within the shown rows and filled.
  const int32_t row = (Y - GetScreenPos().Y) / kRowStep;
  if (row < 0 || row >= kShownRows || static_cast<size_t>(row) >= Rows.size() ||
      DupMisForm == nullptr)
    return;
  DupMisForm->RequestScene = Rows[static_cast<size_t>(row)].SceneId;
  SendSub(4);
}

void TDupOrderList::DrawHint() {
  TSe_panel::DrawHint();
  // Just marks the hover. DupDrawOrderList works out the row from the mouse position when it
  // draws.
  Hovered = 1;
}

// Changes the row in place without asking for the page again: 2 members of at most 5 become "2/5".
// Scenes outside the table or the list are ignored.
void DupUpdateOrderRow(uint16_t sceneId, uint8_t count, uint8_t creatorLeft) {
  TDupOrderList* list = OrderList();
  if (list == nullptr || sceneId == 0 || FSceneData == nullptr ||
      FSceneData->IndexOfId(sceneId) == 0)
    return;
  const TSceneRecord r = CopyRecord(sceneId);
  for (TDupOrderRow& row : list->Rows) {
    if (row.SceneId != sceneId) continue;
    row.MemberText = std::to_string(count) + "/" + std::to_string(r.TemplateFlag);
    // An organisation's name stays even when the creator leaves, since CreatorText doesn't name a
    // person there. For other missions the emptied text makes the popup say that the creator has
    // left.
    if (r.MissionByte != 1 && creatorLeft == 1) row.CreatorText.clear();
    return;
  }
}

// `k` counts from 1, so row 1 is Rows[0]. This sends the same detail request as a click on the
// row; the join itself is sent from the detail window.
void DupRowJoinClick(int k) {
  const TDupOrderList* list = OrderList();
  if (list == nullptr || k < 1 || static_cast<size_t>(k) > list->Rows.size()) return;
  const uint16_t scene = list->Rows[static_cast<size_t>(k - 1)].SceneId;
  if (CopyRecord(scene).MissionByte == 1 && OwnOrganisation().empty()) {
    ShowSystemNotice("無組織不可加入"_b5, 1000);
    return;
  }
  DupMisForm->RequestScene = scene;
  SendSub(4);
}

// The page changes locally before the send, and the server's answer then sets it again. Going back
// stops at page 1; going on stops at the last page, as with 3 pages on page 3 the test 3 < 4
// returns.
void DupOrderPageStep(int step) {
  if (DupMisForm == nullptr) return;
  if (step < 0) {
    if (DupMisForm->OrderPage < 2) return;
    --DupMisForm->OrderPage;
    SendSub(2);
    return;
  }
  // Only towards a page the server has.
  if (DupMisForm->OrderPageCount < DupMisForm->OrderPage + 1) return;
  ++DupMisForm->OrderPage;
  SendSub(2);
}

void DupDrawOrderList(TDupMisForm& form) {
  const TDupOrderList* list = form.OrderList;
  if (list == nullptr) return;
  // Hidden at the start of each draw and shown again below only for a filled row under the mouse,
  // so no popup lingers after the mouse moves off.
  form.Popup->SetVisible(false);
  const TPoint at = list->GetScreenPos();
  int32_t y = at.Y + 2;
  const size_t shown = std::min<size_t>(list->Rows.size(), TDupOrderList::kShownRows);
  for (size_t i = 0; i < shown; ++i, y += TDupOrderList::kRowStep) {
    const TDupOrderRow& r = list->Rows[i];
    DrawPanelText(at.X + 5, y, r.Name);
    DrawPanelText(at.X + 150, y, "等級限制:"_b5);
    DrawPanelText(at.X + 231, y, r.LevelText);
    DrawPanelText(at.X + 5, y + 18, "目前人數: "_b5 + r.MemberText);
    DrawPanelText(at.X + 155, y + 18, "組織限制: "_b5 + r.OrgRule);
    DrawPanelText(at.X + 5, y + 36, r.Message);
  }
  if (list->Hovered != 1 || InputDevice == nullptr) return;
  const int32_t f = (InputDevice->GetMousePos().Y - at.Y) / TDupOrderList::kRowStep;
  if (f < 0 || static_cast<size_t>(f) >= list->Rows.size()) return;
  const TDupOrderRow& row = list->Rows[static_cast<size_t>(f)];
  form.PopupLines = CreatorPopupLines(row.CreatorText, row.OrgRule != "無"_b5);
  // 8 pixels a byte plus a margin of 10 on both sides: a 12-byte line gives 116.
  const int32_t width = static_cast<int32_t>(form.PopupLines[0].size()) * 8 + 20;
  int32_t left = list->Left + list->Width;
  // `left` is relative to the form, so the form's screen position is added before comparing with
  // the 800-pixel edge. With the form at 400, the list ending at 320 and a width of 116, the sum
  // is 836 and the popup moves to the list's left side.
  if (form.GetScreenPos().X + left + width > 800) left = list->Left - width;
  form.Popup->SetPosition(left, TDupOrderList::kRowStep * f + list->Top - 3);
  form.Popup->SetSize(width, 20 * static_cast<int32_t>(form.PopupLines.size()) + 20);
  form.Popup->SetVisible(true);
  // Read after SetPosition, because the text is drawn in screen coordinates and has to follow the
  // popup's new place.
  const TPoint p = form.Popup->GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFE0;
  style.Effect = kFontShadowed;
  for (size_t i = 0; i < form.PopupLines.size() && UIDisplay.BackSurface != nullptr; ++i)
    DrawText(*UIDisplay.BackSurface, p.X + 10, p.Y + 10 + 20 * static_cast<int32_t>(i),
             form.PopupLines[i], style);
}

TDupDetailForm::TDupDetailForm() {
  Name = "TDupDetailForm";
  SetPicture("Form_DupDetail", 447, 67, 326, 473, false, 0, 0, 0, 0);
  SetVisible(false);
  auto* join = Create<TSe_Button>(*this);
  join->SetPicture("Btn_Join", 128, 430, 70, 24, false, 0, 0, 0, 0);
  join->OnMouseUp = [this] { JoinClick(); };
  auto* close = Create<TSe_Button>(*this);
  close->SetPicture("Btn_Close_s_1", 300, 8, 17, 17, false, 0, 0, 0, 0);
  close->OnMouseUp = [this] { Hide(); };
}

TDupDetailForm::~TDupDetailForm() {
  // Leaves the global alone if it already points to another window.
  if (DupDetailForm == this) DupDetailForm = nullptr;
}

void TDupDetailForm::SetMission(uint16_t sceneId, uint8_t count) {
  // A scene that is not an instance mission leaves Detail untouched.
  if (DupMisManage == nullptr || !DupMisManage->IsDupScene(sceneId)) return;
  Detail.SceneId = sceneId;
  Detail.MemberCount = count;
  FillMissionTexts(sceneId, Detail);
}

void TDupDetailForm::RevDetail(uint16_t sceneId,
                               const std::vector<std::pair<std::string, int32_t>>& members) {
  // Emptied first, so that a scene SetMission refuses shows a blank window instead of the previous
  // mission's texts.
  Detail = TDupDetail{};
  Members = members;
  // The cast loses nothing for the server's message, whose member count is a single byte.
  SetMission(sceneId, static_cast<uint8_t>(members.size()));
  Show();
}

// Codes 0, 3, 4, 6 and 7 close the window. Codes 1, 2, 5 and 255 leave it open after their notice,
// and unknown codes do nothing.
void TDupDetailForm::RevJoinResult(uint8_t code) {
  const auto notice = [](std::string_view text) { ShowSystemNotice(std::string(text), 1500); };
  switch (code) {
    case 0:
      notice("加入副本成功"_b5);
      Hide();
      break;
    case 1:
      notice("該副本人數已達上限"_b5);
      break;
    case 2:
      notice("等級不足"_b5);
      break;
    case 3:
    case 4:
    case 6:
      // The mission has started, been cancelled or ended, so the list page is asked for again to
      // bring it up to date.
      SendSub(2);
      notice(code == 3   ? std::string_view("該副本已開始"_b5)
             : code == 4 ? std::string_view("該副本已取消"_b5)
                         : std::string_view("該副本已結束"_b5));
      Hide();
      break;
    case 5:
      notice("今日已解過此副本"_b5);
      break;
    case 7:
      notice("加入副本的組織不符"_b5);
      Hide();
      break;
    case 255:
      notice("加入副本失敗"_b5);
      break;
    default:
      break;
  }
}

void TDupDetailForm::JoinClick() {
  // Tested before the general check, so a player already in this mission gets the more exact
  // notice.
  if (DupMisForm != nullptr && DupMisForm->OwnMission.SceneId == Detail.SceneId) {
    ShowSystemNotice("你已加入此副本"_b5, 1500);
    return;
  }
  if (PlayerDupState() != 0) {
    ShowSystemNotice("請先離開已加入的副本"_b5, 1500);
    return;
  }
  // Has to be set before the send, which passes no scene of its own.
  if (DupMisForm != nullptr) DupMisForm->JoinScene = Detail.SceneId;
  SendSub(5);
}

void TDupDetailForm::MemberJoined(int32_t playerId, uint8_t count, uint16_t sceneId) {
  if (sceneId != Detail.SceneId) return;
  // A player already listed changes nothing, so a repeated message can't show a member twice.
  if (std::any_of(Members.begin(), Members.end(),
                  [playerId](const auto& m) { return m.second == playerId; }))
    return;
  std::string name;
  // The own player is taken from g_Player, others from the world's player list. If the id is found
  // in neither, both the members and the count stay as they were.
  if (g_Player != nullptr && g_Player->Id == playerId) {
    name = g_Player->Name;
  } else {
    const TWorldPlayer* entry = WHumManage != nullptr ? WHumManage->FindById(playerId) : nullptr;
    if (entry == nullptr) return;
    name = entry->Name;
  }
  Detail.MemberCount = count;
  Members.emplace_back(std::move(name), playerId);
}

void TDupDetailForm::MemberLeft(int32_t playerId, uint8_t count, uint16_t sceneId) {
  if (sceneId != Detail.SceneId) return;
  const auto it = std::find_if(Members.begin(), Members.end(),
                               [playerId](const auto& m) { return m.second == playerId; });
  if (it != Members.end()) Members.erase(it);
  // The given count is taken even when the player wasn't among the members, since it comes from
  // the caller and not from the list's size.
  Detail.MemberCount = count;
}

void TDupDetailForm::Draw() {
  TSe_Form::Draw();
  const TPoint at = GetScreenPos();
  // Centres the name around x 157 at 8 pixels a byte: a 16-byte name starts 64 pixels to the left,
  // at 93.
  DrawPanelText(at.X + 157 - 8 * static_cast<int32_t>(Detail.Name.size() / 2), at.Y + 55,
                Detail.Name);
  DrawPanelText(at.X + 105, at.Y + 84, Detail.LevelText);
  DrawPanelText(at.X + 235, at.Y + 84,
                std::to_string(Detail.MemberCount) + "/" + Detail.MaxMembersText);
  DrawPanelText(at.X + 105, at.Y + 112, Detail.OrgText);
  DrawPanelText(at.X + 105, at.Y + 140, Detail.TimeText);
  DrawPanelText(at.X + 23, at.Y + 188, Detail.Description, 272);
  int32_t y = at.Y + 338;
  // Three names are drawn, 24 pixels apart. Further members stay in Members and move up when an
  // earlier one leaves.
  for (size_t i = 0; i < Members.size() && i < 3; ++i, y += 24)
    DrawPanelText(at.X + 17, y, Members[i].first);
}

void InstallDupDetailForm() {
  SetWindowMaker("TDupDetailForm", DupDetailForm);
}

// Ties each sub code of the mission messages to its decoder and handler. The handlers look up the
// windows when a message arrives, so this may run before the windows are made.
void InstallDupOrderMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kMissionMajor, 1,
      Decoded<TOrderPage>([](const TMessageContext&, const TOrderPage& f) { RevOrderPage(f); }));
  connect.RegisterHandler(
      kMissionMajor, 8,
      Decoded<TNewRow>([](const TMessageContext&, const TNewRow& f) { RevNewRow(f); }));
  connect.RegisterHandler(
      kMissionMajor, 11,
      Decoded<TClosed>([](const TMessageContext&, const TClosed& f) { RevMissionClosed(f); }));
  connect.RegisterHandler(
      kMissionMajor, 4,
      Decoded<TDetailMessage>([](const TMessageContext&, const TDetailMessage& f) {
        if (DupDetailForm) DupDetailForm->RevDetail(f.Scene, f.Members);
      }));
  // Sub 3 answers the join request. Without a detail window the result is dropped, notice
  // included.
  connect.RegisterHandler(kMissionMajor, 3,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (DupDetailForm) DupDetailForm->RevJoinResult(f.Value);
                          }));
}
