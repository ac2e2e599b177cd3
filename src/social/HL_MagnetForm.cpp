/*
 * Runs both ends of a summons from a player with a charm in his bag to one who wears it. On the
 * asking side UseClick tests the bag cell, the name, the levels and the scene, then sends variant
 * 1; RevMagnet kind 2 marks the bag cell in use. On the asked side RevMagnet kind 1 opens a timed
 * question whose callbacks answer with variant 2 (yes), 3 (no) or 4 (refused, with Reason).
 * RevMagnetResult ends either case: it shows the outcome, closes the question and clears the mark
 * and the ids.
 */
#include "social/HL_MagnetForm.h"

#include <algorithm>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/WornEquip.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "guild/CastleManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "social/AC_ICQList.h"
#include "social/FriendMessages.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

THL_MagnetForm* MagnetForm = nullptr;

namespace {

constexpr int32_t kMagnetWidth = 228;
constexpr int32_t kMagnetHeight = 399;
// Measured from the window's corner. Nine rows of 26 take 234 pixels, so the list ends at y 352,
// above the buttons at 366. Draw and MouseUp share these values, which keeps the text and the
// click area together.
constexpr int32_t kMagnetListLeft = 22;
constexpr int32_t kMagnetListTop = 118;
constexpr int32_t kMagnetListWidth = 163;
constexpr int32_t kMagnetRowHeight = 26;
constexpr int kMagnetShownRows = 9;
// The scene flag that refuses summons, and with them the magnet on both sides.
constexpr uint8_t kMagnetSceneFlag = 4;
constexpr uint8_t kMagnetSceneKind = 14;
constexpr uint16_t kMagnetNoScene = 13059;
// The bag cell's drawn mark that shows the magnet in use.
constexpr size_t kMagnetInUseMark = 0;

const TWorldPlayer* MagnetListed(int32_t id) {
  return WHumManage ? WHumManage->FindById(id) : nullptr;
}

// IndexOfName gives 0 for an unknown name, so entry 0 of the world list is never handed out. Null
// also stands for a world list that does not exist yet.
const TWorldPlayer* MagnetListedByName(const std::string& name) {
  if (!WHumManage) return nullptr;
  const int w = WHumManage->IndexOfName(name, false);
  return w != 0 ? WHumManage->WorldPlayers[static_cast<size_t>(w)].get() : nullptr;
}

bool MagnetWorn(const std::array<TEquip, kEquipSlots>& equip) {
  // Both ends of the worn range count; the second bound keeps the index inside the array.
  for (int slot = kFirstWornSlot; slot <= kLastWornSlot && slot < kEquipSlots; ++slot)
    if (equip[static_cast<size_t>(slot)].ItemId == kCharmMagnetItem) return true;
  return false;
}

uint16_t MagnetPlayerScene() {
  return g_Player ? g_Player->SceneId : 0;
}

// A mask test on one bit: flags 6 (4 + 2) match, flags 3 (2 + 1) do not. Without scene data the
// scene counts as unflagged.
bool MagnetSceneFlag(uint16_t scene) {
  return FSceneData && (FSceneData->GetSceneFlags(scene) & kMagnetSceneFlag) != 0;
}

void MagnetNotice(const std::string& text) {
  SystemNotice(text, notice::kPlainMs);
}

}  // namespace

// The texts speak from the reader's side: 12 is his own stall, 2 the other player's. The reasons
// given to Refuse use these same numbers for the same causes. A code without a case, 0 included,
// reads as a plain cancel.
std::string MagnetResultText(uint8_t code) {
  switch (code) {
    case 1:
      return "對方安全交易中,取消操作"_b5;
    case 2:
      return "對方擺攤中,取消操作"_b5;
    case 3:
      return "對方使用魅力吸鐵中,取消操作"_b5;
    case 4:
      return "被對方列為拒絕往來戶,取消操作"_b5;
    case 5:
      return "事件中,取消操作"_b5;
    case 6:
      return "對方忙碌中,取消操作"_b5;
    case 7:
      return "戰鬥中,取消操作"_b5;
    case 8:
      return "對方在戰鬥中,取消操作"_b5;
    case 9:
      return "所在場景無法操作"_b5;
    case 10:
      return "對方所在場景無法使用該功能"_b5;
    case 11:
      return "安全交易中,取消操作"_b5;
    case 12:
      return "擺攤中,取消操作"_b5;
    case 13:
      return "搭乘交通工具中,取消操作"_b5;
    case 14:
      return "對方搭乘交通工具中,取消操作"_b5;
    case 15:
      return "等級未滿50級，無法使用該功能"_b5;
    case 16:
      return "對方等級未滿50級，無法使用該功能"_b5;
    case 17:
      return "目前線上找不到符合名字的玩家"_b5;
    case 18:
      return "無回應"_b5;
    case 19:
      return "對方無回應"_b5;
    case 20:
      return "傳送成功"_b5;
    case 21:
      return "使用傳送功能進入遊樂場者無法吸玩家到身邊"_b5;
    case 254:
      return "該玩家已離線"_b5;
    case 255:
      return "對方取消操作"_b5;
    default:
      return "取消操作"_b5;
  }
}

THL_MagnetForm::THL_MagnetForm() {
  Name = "THL_MagnetForm";
  SetPicture("Form_Magnet_1", (platform::kFrameWidth - kMagnetWidth) / 2,
             (platform::kFrameHeight - kMagnetHeight) / 2, kMagnetWidth, kMagnetHeight, true, 0, 0,
             kMagnetWidth, kMagnetHeight);
  SetVisible(false);
  NameEdit = TSe_GrBasic::Create<TSe_Editor>(*this);
  ScrollBar = Create<TSe_ScrollButton>(*this);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 0, 0);
  ScrollBar->SetPicture("Rail_H5", 192, 123, 17, 226, false, 0, 0, 0, 0);
  ScrollBar->SetRange(0, kMagnetShownRows);
  ScrollBar->OnChange = [this] {
    // The highest top row leaves a full page: 12 names allow 0 to 3. With fewer than nine names
    // the difference is negative, and the inner max lifts it to 0, because std::clamp needs an
    // upper bound no lower than the lower one.
    TopRow = std::clamp(static_cast<int>(ScrollBar->Position), 0,
                        std::max(0, static_cast<int>(Rows.size()) - kMagnetShownRows));
  };
  NameEdit->SetPosition(96, 64);
  NameEdit->Width = 86;
  NameEdit->Height = 20;
  NameEdit->SetMaxLength(14);
  // Both boxes start with the checked picture to match the initial SourceChecked; entry 0 stays
  // null.
  SourceBoxes[1] =
      MakePictureButton(*this, "btn_Check_1", 20, 89, 16, 16, [this] { SourceClick(1); });
  SourceBoxes[2] =
      MakePictureButton(*this, "btn_Check_1", 76, 89, 16, 16, [this] { SourceClick(2); });
  MakePictureButton(
      *this, "Btn_OK_2", 68, 366, 39, 20, [this] { UseClick(); }, "使用"_b5);
  MakePictureButton(
      *this, "Btn_Close_2", 113, 366, 39, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(
      *this, "Btn_Close_s_1", 178, 26, 18, 18, [this] { Hide(); }, "[ESC]");
}

void THL_MagnetForm::SourceClick(int source) {
  // Sources are numbered from 1, so this also keeps the index within both arrays.
  if (source < 1 || source > 2) return;
  const auto k = static_cast<size_t>(source);
  SourceChecked[k] = !SourceChecked[k];
  // The box shows the source's new state.
  if (TSe_FixedButton* box = SourceBoxes[k])
    box->SetPicture(SourceChecked[k] ? "btn_Check_1" : "btn_UnCheck_1", box->Left, box->Top, 16, 16,
                    true, 0, 0, 16, 16);
  RefreshList();
}

// Also fills the flower window's list. A name is added only if not there yet, so a friend who is a
// member too keeps his place among the friends: friends A, B and members B, C give A, B, C.
std::vector<std::string> FriendAndMemberNames(bool friends, bool members) {
  std::vector<std::string> names;
  const auto add = [&names](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  if (friends && FriendsWindow) {
    const TFriendTable& table = FriendsWindow->Friends;
    for (int r = 1; r <= table.FriendCount; ++r) add(table.FriendList[static_cast<size_t>(r)].Name);
  }
  if (members && CY_OrganManage) {
    const TCY_OrganManage& organ = *CY_OrganManage;
    // The stored count is capped so that a larger one cannot lead past the member table.
    const int count = std::min(organ.OrgMemberCount, kOrgMemberEntries);
    for (int r = 1; r <= count; ++r) {
      const TOrgMemberRec& member = organ.OrgMemberList[static_cast<size_t>(r)];
      // An id of 0 is an empty entry. The player himself is left out because the windows using
      // this list refuse his own name.
      if (member.PlayerId == 0 || (g_Player && member.PlayerId == g_Player->Id)) continue;
      add(member.Name);
    }
  }
  return names;
}

// TopRow is left alone; if the new list is shorter, Draw pulls it back into range.
void THL_MagnetForm::RefreshList() {
  Rows = FriendAndMemberNames(SourceChecked[1], SourceChecked[2]);
}

// The row is an index into Rows, not a place on the screen. A name that is off line brings a
// notice and leaves the typed text as it was.
void THL_MagnetForm::ListSelect(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size()) || !NameEdit) return;
  if (MagnetListedByName(Rows[static_cast<size_t>(row)])) {
    NameEdit->SetText(Rows[static_cast<size_t>(row)]);
  } else {
    SystemNotice("該玩家目前不在線上"_b5, notice::kShortMs);
  }
}

// Variant is set only for the length of the SedMessage call. Whatever else the request depends on,
// TargetId or Reason, has to be in place before Send is called. With no connection nothing goes
// out and the caller is not told.
void THL_MagnetForm::Send(uint8_t variant) {
  Variant = variant;
  if (FConnect) FConnect->SedMessage(kItemMajorMagnet, kMagnetRequest, variant);
  Variant = 0;
}

// The first tests fail silently (no player, a fight, a magnet gone or its cell held); from the
// name on, the first failing test decides the notice. NameEdit is read afresh, so a picked name
// and a typed one pass the same tests.
void THL_MagnetForm::UseClick() {
  if (!g_Player || IsFighting(g_Player)) return;
  // Holds comes before the item test because BagSlot indexes the bag there.
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(BagSlot) ||
      PlayerStores->Bag[BagSlot].ItemId != kCharmMagnetItem)
    return;
  if (ThingManage &&
      (ThingManage->CheckSlotLocked(BagSlot, false, 0) != 0 || !ThingManage->IsSlotFree(BagSlot)))
    return;
  const std::string name = NameEdit ? NameEdit->Text : std::string();
  if (name.empty()) return MagnetNotice("請輸入對象名字"_b5);
  if (name == g_Player->Name) return MagnetNotice("不可對自己使用"_b5);
  const TWorldPlayer* target = MagnetListedByName(name);
  if (!target) return MagnetNotice("目前線上找不到符合名字的玩家"_b5);
  if (!MagnetWorn(target->Equip)) return MagnetNotice("對方未裝備魅力吸鐵，無法使用該功能"_b5);
  // The limit is inclusive: 50 passes, 49 does not. The player's total is read as one attribute,
  // the target's is worked out from the level and rebirth in the world list.
  if (g_Player->GetAttr(kAttrTotalLevel) < kLevelNeeded)
    return MagnetNotice("等級未滿50級，無法使用該功能"_b5);
  if (TotalLevel(target->Level, target->Rebirth) < kLevelNeeded)
    return MagnetNotice("對方等級未滿50級，無法使用該功能"_b5);
  if (g_Player->VehicleState == 2) return MagnetNotice("搭乘交通工具中,取消操作"_b5);
  // AcceptSummons tests fewer scenes, so a scene can bar sending a summons and still allow
  // accepting one.
  const uint16_t scene = MagnetPlayerScene();
  if (IsRestrictedSceneD(scene) || IsRestrictedSceneC(scene) || IsRestrictedSceneB(scene) ||
      IsRestrictedSceneA(scene) || IsBattleRoyaleScene(scene) || IsHomeScene(scene) ||
      IsSiegeScene(scene) || IsRestrictedSceneF(scene) || MagnetSceneFlag(scene) ||
      (FSceneData && FSceneData->GetSceneKind(scene) == kMagnetSceneKind) ||
      scene == kMagnetNoScene)
    return MagnetNotice("所在場景無法使用該功能"_b5);
  // TargetId is non-zero only while the request is sent. The window can close at once, since the
  // answers are handled without it being open.
  TargetId = target->Id;
  Send(1);
  TargetId = 0;
  Hide();
}

void THL_MagnetForm::RevMagnet(uint8_t kind, int32_t id, uint8_t slot) {
  if (kind == 1) {
    // Kept for AcceptSummons, which looks the summoner up again when the answer is given, as he
    // may have left by then.
    SummonerId = id;
    std::string name;
    if (const TWorldPlayer* summoner = MagnetListed(id)) name = summoner->Name + " ";
    // CutBig5 shortens without splitting a two-byte character. The fixed part takes 34 bytes in
    // Big5, so a name part of the full 18 makes 52, just what the second cut allows: the question
    // itself survives.
    std::string text = std::string(CutBig5(name, 18)) + "使用魅力吸鐵吸引你到身邊,是否接受?"_b5;
    text = std::string(CutBig5(text, 52));
    if (!ServiceTalkMsgForm) return;
    // Raised before the box opens, because SummonsTimedOut answers only while it is set.
    Asked_ = true;
    ServiceTalkMsgForm->ShowTimedQuestion(
        text, kQuestionMs, false, false, [this] { AcceptSummons(); }, [this] { DeclineSummons(); },
        [this] { SummonsTimedOut(); });
    return;
  }
  if (kind == 2) {
    ActiveId = id;
    // The slot is remembered so that RevMagnetResult can take the mark off the same cell.
    MarkedSlot = slot;
    if (PlayerStores && TThingStore<kBagSlots>::Holds(slot))
      PlayerStores->BagLocks[slot].Busy[kMagnetInUseMark] = 1;
  }
}

// Reason must be stored before Send. It keeps its value afterwards, until RevMagnetResult clears
// it.
void THL_MagnetForm::Refuse(uint8_t reason) {
  Reason = reason;
  Send(4);
}

// Up to ten seconds may have passed since the question, so the state of both players is tested at
// the moment of the answer, and the first failing test gives the reason. Asked_ drops first, or
// the hiding of the box would send a second answer.
void THL_MagnetForm::AcceptSummons() {
  Asked_ = false;
  const TWorldPlayer* summoner = MagnetListed(SummonerId);
  if (!summoner) return Refuse(17);
  if (!g_Player || IsFighting(g_Player)) return Refuse(7);
  // Not wearing the charm is answered like a plain no, without a reason code.
  if (!MagnetWorn(g_Player->Equip)) return Send(3);
  if (g_Player->GetAttr(kAttrTotalLevel) < kLevelNeeded) return Refuse(15);
  if (TotalLevel(summoner->Level, summoner->Rebirth) < kLevelNeeded) return Refuse(16);
  if (g_Player->RunsStall()) return Refuse(12);
  if (g_Player->VehicleState == 2) return Refuse(13);
  const uint16_t scene = MagnetPlayerScene();
  if (IsRestrictedSceneD(scene) || IsRestrictedSceneC(scene) || MagnetSceneFlag(scene) ||
      IsHomeScene(scene))
    return Refuse(9);
  Send(2);
}

void THL_MagnetForm::DeclineSummons() {
  Asked_ = false;
  Send(3);
}

void THL_MagnetForm::SummonsTimedOut() {
  // The box also hides after OK and Cancel; only an open question is answered here.
  if (!Asked_) return;
  Asked_ = false;
  Refuse(18);
}

void THL_MagnetForm::RevMagnetResult(uint8_t code) {
  SystemNotice(MagnetResultText(code), notice::kPlainMs);
  Asked_ = false;
  if (ServiceTalkMsgForm && ServiceTalkMsgForm->Visible) {
    // The callback goes before the box is hidden, so that closing it here does not count as a
    // question left unanswered.
    ServiceTalkMsgForm->OnHide = nullptr;
    ServiceTalkMsgForm->SetVisible(false);
  }
  // Slot 0 means that no cell was marked, as on the asked side.
  if (MarkedSlot != 0 && PlayerStores && TThingStore<kBagSlots>::Holds(MarkedSlot))
    PlayerStores->BagLocks[static_cast<size_t>(MarkedSlot)].Busy[kMagnetInUseMark] = 0;
  ActiveId = 0;
  SummonerId = 0;
  MarkedSlot = 0;
  Reason = 0;
}

// Rows is a copy of the names, so it is rebuilt at each opening.
void THL_MagnetForm::Show() {
  RefreshList();
  TSe_FixedForm::Show();
}

// Drawing also watches over the window: it closes when a fight starts or when the magnet has left
// its cell. With BagSlot 0 the cell is not tested.
void THL_MagnetForm::Draw() {
  if (g_Player && IsFighting(g_Player)) {
    Hide();
    return;
  }
  if (BagSlot != 0 && PlayerStores &&
      (!TThingStore<kBagSlots>::Holds(BagSlot) ||
       PlayerStores->Bag[BagSlot].ItemId != kCharmMagnetItem)) {
    Hide();
    return;
  }
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  // Rows changes without telling the scroll bar, so the range and TopRow are brought up to date at
  // every draw, before TopRow is used as an index.
  ScrollBar->SetRange(static_cast<int32_t>(Rows.size()), kMagnetShownRows);
  TopRow = std::clamp(TopRow, 0, std::max(0, static_cast<int>(Rows.size()) - kMagnetShownRows));
  for (int k = 0; k < kMagnetShownRows && TopRow + k < static_cast<int>(Rows.size()); ++k)
    DrawText(target, at.X + kMagnetListLeft + 4, at.Y + kMagnetListTop + 4 + kMagnetRowHeight * k,
             Rows[static_cast<size_t>(TopRow + k)], style);
}

void THL_MagnetForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  const int32_t x = X - Left - kMagnetListLeft;
  const int32_t y = Y - Top - kMagnetListTop;
  // A negative y has to be caught before the division: -5 / 26 is 0 in C++, which would pick the
  // first row. For a valid one, y 60 is shown row 2, and with TopRow 5 that picks entry 7.
  if (x < 0 || x >= kMagnetListWidth || y < 0) return;
  const int row = y / kMagnetRowHeight;
  if (row < kMagnetShownRows) ListSelect(TopRow + row);
}
