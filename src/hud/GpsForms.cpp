/*
 * Turns clicks in two travel windows into small stored requests. A click checks the player's
 * state, keeps the choice in a field of the window, and then sends a message or starts a light
 * effect on the player. The builders registered at the end read those fields, so a field has to be
 * filled before its message is sent. Item, figure and scene code reach the windows through
 * callbacks, which test the global pointers because the loader sets them when a window is made and
 * clears them again.
 */
#include "hud/GpsForms.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureDataMessages.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/CH_TrafficManage.h"
#include "hud/MainChecks.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemUseNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/WorldNames.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

TGPSForm* GPSForm = nullptr;
TWS_TransmiForm* WS_TransmiForm = nullptr;

namespace {

constexpr int32_t kGpsWidth = 223;
constexpr int32_t kGpsHeight = 223;
constexpr uint16_t kGpsTextColour = 0xFFE0;
constexpr int32_t kTransmiWidth = 290;
constexpr int32_t kTransmiHeight = 459;
constexpr int32_t kTransmiRowHeight = 26;
constexpr uint8_t kRecordPoint = 1;
constexpr uint8_t kTeleportToPoint = 2;
constexpr uint8_t kUpgradeGps = 4;
constexpr int32_t kFuelFloor = 500;
constexpr uint8_t kUnderSeaSceneKind = 14;

std::string ItemName(uint16_t itemId) {
  return FItem != nullptr ? FItem->GetName(itemId) : std::string();
}

// The first refusal that applies is shown; true when one did.
struct TRefusal {
  // The tests and texts are worked out while the array is built, so a later row's condition runs
  // even when the first row already refuses. A row must not rely on an earlier one having been
  // ruled out.
  bool Applies;
  std::string Text;
  int32_t Ms;
};
template <size_t N>
bool Refused(const std::array<TRefusal, N>& refusals) {
  // Array order decides which reason is read: in TeleportClick a player who is fishing and in a
  // team gets the fishing text, as that row comes first.
  for (const TRefusal& r : refusals) {
    if (!r.Applies) continue;
    ShowSystemNotice(r.Text, r.Ms);
    return true;
  }
  return false;
}

// The bag slot the player drives from: the vehicle cell marked ridden; 0 none.
uint8_t DrivenBagSlot() {
  if (PlayerStores == nullptr || g_Player == nullptr) return 0;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    // The item number alone is not enough, because the bag may hold two vehicles of the same item.
    // The cell mark 2 picks the one being ridden.
    if (PlayerStores->Bag[slot].ItemId == g_Player->VehicleItem &&
        PlayerStores->BagLocks[static_cast<size_t>(slot)].VehicleCell == 2)
      return static_cast<uint8_t>(slot);
  }
  return 0;
}

// Without a player the answer is 0, a kind for which the self-click opens no list.
int DrivenWayKind() {
  return g_Player != nullptr ? TFItem::GetVehicleWayKind(g_Player->VehicleItem) : 0;
}

}  // namespace

// --- the GPS window ---

TGPSForm::TGPSForm() {
  Name = "TGPSForm";
  SetPicture("Form_GPS", 290, 200, kGpsWidth, kGpsHeight, false, 0, 0, 0, 0);
  Width = kGpsWidth;
  Height = kGpsHeight;
  SetBorders(75, 90, 53, 80);
  CornerClose =
      MakePictureButton(*this, "Btn_Close_s_1", kGpsWidth - 50, 25, 17, 17, [this] { Hide(); });
  CloseButton = MakePictureButton(*this, "btn_close_1", 82, 170, 56, 20, [this] { Hide(); });
  SetPointButton =
      MakePictureButton(*this, "Btn_SetPoint", 82, 120, 56, 20, [this] { SetPointClick(); });
  TeleportButton =
      MakePictureButton(*this, "Btn_Transmi", 82, 145, 56, 20, [this] { TeleportClick(); });
  LeftArrow = MakePictureButton(*this, "Btn_ArrowL_7", 22, 80, 14, 13, [this] { PrevPoint(); });
  RightArrow = MakePictureButton(*this, "Btn_ArrowR_7", 188, 80, 14, 13, [this] { NextPoint(); });
  LeftArrow->SetAnimation("Btn_ArrowL_7", 0, 0, 14, 13, 300, 1, 2);
  RightArrow->SetAnimation("Btn_ArrowR_7", 0, 0, 14, 13, 300, 1, 2);
  // Both arrows start hidden; RefreshArrows brings them out for the items that keep more than one
  // point.
  LeftArrow->SetVisible(false);
  RightArrow->SetVisible(false);
  Visible = false;
}

// Read from the bag on each call instead of being kept, so the point limit follows what the slot
// holds now.
uint16_t TGPSForm::ShownItem() const {
  return BagItemIdAt(GpsSlot);
}

void TGPSForm::ShowForItem(uint8_t slot) {
  PendingRequest.clear();
  GpsSlot = slot;
  // GpsSlot must be set before this call, which finds the item through it. PointIndex survives
  // from the last opening and is brought into range here: 3 becomes 2 when a two-point item is
  // opened.
  RefreshArrows(true);
  if (Se_EquipForm2 != nullptr) {
    // The window goes to the left of the equipment window if it fits there, otherwise to its
    // right. With Left 300 it opens at 300 - 223 = 77; with Left 200 the result is -23, so it
    // opens at 200 plus that window's width.
    const int32_t left = Se_EquipForm2->Left - Width;
    SetPosition(left >= 0 ? left : Se_EquipForm2->Left + Se_EquipForm2->Width, Se_EquipForm2->Top);
  }
  Show();
}

// Works by hiding both arrows, showing both for an item with several points, and then taking away
// the one that leads nowhere. For the three-point item, point 1 leaves the right arrow, point 2
// both, and point 3 the left one. An index moved into range counts as a change even if the caller
// passed false.
void TGPSForm::RefreshArrows(bool changed) {
  LeftArrow->SetVisible(false);
  RightArrow->SetVisible(false);
  uint8_t max = 1;
  const uint16_t item = ShownItem();
  if (item == kGpsItemTwo || item == kGpsItemThree) {
    LeftArrow->SetVisible(true);
    RightArrow->SetVisible(true);
    max = item == kGpsItemTwo ? 2 : 3;
  }
  if (PointIndex < 1) {
    PointIndex = 1;
    changed = true;
  }
  if (PointIndex > max) {
    PointIndex = max;
    changed = true;
  }
  // With a single point both arrows are hidden already, so there is nothing to animate.
  if (!changed || max <= 1) return;
  LeftArrow->StartAnimation();
  RightArrow->StartAnimation();
  if (PointIndex == 1) {
    LeftArrow->StopAnimation();
    LeftArrow->SetVisible(false);
  }
  if (PointIndex == max) {
    RightArrow->StopAnimation();
    RightArrow->SetVisible(false);
  }
}

void TGPSForm::PrevPoint() {
  const uint16_t item = ShownItem();
  if (item == kGpsItemTwo || item == kGpsItemThree) {
    // Stopping at 1 keeps the unsigned index from going down to 0.
    if (PointIndex != 1) --PointIndex;
  } else {
    PointIndex = 1;
  }
  RefreshArrows(true);
}

void TGPSForm::NextPoint() {
  const uint16_t item = ShownItem();
  if (item == kGpsItemTwo || item == kGpsItemThree) {
    // The step may pass the item's limit, and RefreshArrows pulls it back: the two-point item at
    // point 2 goes to 3 and is set to 2 again before the next drawing.
    if (PointIndex <= 4) ++PointIndex;
  } else {
    PointIndex = 1;
  }
  RefreshArrows(true);
}

void TGPSForm::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  // The index range is tested here because GpsPoints is read with it directly below.
  if (surface == nullptr || g_Player == nullptr || PointIndex < 1 || PointIndex > 3) return;
  const TPoint at = GetScreenPos();
  const TPlayer::TGpsPoint& point = g_Player->GpsPoints[PointIndex];
  TTextStyle style;
  style.Foreground = kGpsTextColour;
  // Scene 0 marks a point that was never recorded, so a text stands in for the name and
  // coordinates.
  if (point.SceneId == 0) {
    DrawText(*surface, at.X + Width / 2 - 40, at.Y + 70, "無紀錄場景"_b5, style);
    return;
  }
  // An index of 0 means the scene is not in the scene data; the window is then drawn without any
  // point text.
  if (FSceneData == nullptr || FSceneData->IndexOfId(point.SceneId) == 0) return;
  const std::string name = FSceneData->RecordOfId(point.SceneId).Name;
  // Centres the name at 8 pixels a byte, which suits Big5 text with its two-byte characters. A
  // name of 8 bytes starts 4 * 8 = 32 pixels left of the middle; an odd length is rounded down.
  const int32_t half = static_cast<int32_t>(name.size()) / 2;
  DrawText(*surface, at.X + Width / 2 - half * 8, at.Y + 70, name, style);
  DrawText(*surface, at.X + 40, at.Y + 90, "X："_b5 + std::to_string(point.X), style);
  DrawText(*surface, at.X + 120, at.Y + 90, "Y："_b5 + std::to_string(point.Y), style);
}

void TGPSForm::SetPointClick() {
  if (g_Player == nullptr) return;
  // Kept apart from the refusal list because a fight also closes the window, while a refusal
  // leaves it open.
  if (IsFightingOrWatching(g_Player)) {
    ShowSystemNotice(std::string(notice::kInFight), notice::kShortMs);
    Hide();
    return;
  }
  const uint16_t scene = g_Player->SceneId;
  const std::array<TRefusal, 3> refusals = {{
      {IsNoTeleportScene(scene), "此處無法定位"_b5, 1500},
      {IsRestrictedSceneF(scene), "此處無法定位"_b5, 1500},
      {Ask(SystemFormNeighbours.VehicleInUse, false), "交通工具使用中，無法定位"_b5, 1500},
  }};
  if (Refused(refusals) || Se_TalkMsgFormPlus == nullptr) return;
  Se_TalkMsgFormPlus->SetModal(false);
  Se_TalkMsgFormPlus->ShowQuestion("是否確定將定位點記錄在此處？"_b5, true, false,
                                   [this] { SetPointConfirmed(); }, {});
}

void TGPSForm::SetPointConfirmed() {
  // Slot and point are read when the player agrees, not when the question opens, so the point
  // shown at that moment counts. Slot 5 and point 2 become the bytes 5 and 2. They must be in
  // place before the send, as the builder accepts exactly two bytes.
  PendingRequest = {static_cast<char>(GpsSlot), static_cast<char>(PointIndex)};
  if (FConnect != nullptr) FConnect->SedMessage(kGpsMajor, kRecordPoint, 0);
}

void TGPSForm::TeleportClick() {
  if (g_Player == nullptr) return;
  const TPlayer& p = *g_Player;
  if (IsFightingOrWatching(g_Player)) {
    ShowSystemNotice(std::string(notice::kInFight), notice::kShortMs);
    Hide();
    return;
  }
  // Teleporting is held to more conditions than recording a point: an event, a stall, fishing,
  // gathering, a trade or a team also stops it.
  const std::array<TRefusal, 9> refusals = {{
      {IsNoTeleportScene(p.SceneId), "此處無法傳送"_b5, 1500},
      {IsRestrictedSceneF(p.SceneId), "此處無法傳送"_b5, 1500},
      {Ask(SystemFormNeighbours.EventRunning, false), "執行事件中，無法傳送"_b5, 1500},
      {p.RunsStall(), "擺攤中，無法傳送"_b5, 1500},
      {Ask(SystemFormNeighbours.VehicleInUse, false), "交通工具使用中，無法傳送"_b5, 1500},
      {p.Fishing != 0, "釣魚中，無法傳送"_b5, 2000},
      {Ask(SystemFormNeighbours.AutoGathering, false), "自動採集中，無法傳送"_b5, 2000},
      {Ask(SystemFormNeighbours.TradeWindowsOpen, false), "交易中，無法傳送"_b5, 2000},
      {p.TeamRole != 0, "組隊中，無法傳送"_b5, 2000},
  }};
  if (Refused(refusals)) return;
  // Filled after the refusals, so a refused click cannot alter the bytes of a teleport whose light
  // is still running. No message leaves from here; StartGpsEffect only begins the light.
  TeleportRequest = {static_cast<char>(GpsSlot), static_cast<char>(PointIndex)};
  g_Player->StartGpsEffect(0, 0);
  if (Se_EquipForm2 != nullptr) Se_EquipForm2->Hide();
  Hide();
}

void TGPSForm::UseGpsItem(uint8_t slot) {
  UpgradeRequest.clear();
  // A slot for which CheckSlotLocked answers other than 0 ends the use without a notice from this
  // method, while a slot that is not free gets the locked notice.
  if (IsFightingOrWatching(g_Player) || slot < 1 || slot > kBagSlots || ThingManage == nullptr ||
      ThingManage->CheckSlotLocked(slot, true, 0) != 0)
    return;
  if (!ThingManage->IsSlotFree(slot)) {
    ShowSystemNotice(std::string(notice::kItemLocked), notice::kPlainMs);
    return;
  }
  if (BagItemIdAt(slot) != kGpsUpgradeItem || GameTalkMsgForm == nullptr) return;
  // A single byte means that the level is still to be chosen. ChooseUpgrade replaces it with two
  // bytes, and ConfirmUpgrade tells the stages apart by that length.
  UpgradeRequest = std::string(1, static_cast<char>(slot));
  // The carriage return separates the rows. Their order must match the values ChooseUpgrade tests:
  // row 0 raises the one-point item, row 1 the two-point item.
  const std::string rows =
      ItemName(kGpsItemOne) + "升級"_b5 + "\r" + ItemName(kGpsItemTwo) + "升級"_b5;
  GameTalkMsgForm->ResetButtons();
  GameTalkMsgForm->ShowSelectList("使用"_b5 + ItemName(kGpsUpgradeItem), rows, false, false,
                                  [this](int32_t row) { ChooseUpgrade(row); }, {});
}

void TGPSForm::ChooseUpgrade(int32_t choice) {
  // An empty request gives slot 0, which the range test below turns away. The cast keeps a byte
  // above 127 from being read as a negative slot.
  const int upgradeSlot = UpgradeRequest.empty() ? 0 : static_cast<uint8_t>(UpgradeRequest[0]);
  UpgradeRequest.clear();
  // The checks of UseGpsItem are made again, because the bag may have changed while the list was
  // open.
  if (IsFightingOrWatching(g_Player) || upgradeSlot < 1 || upgradeSlot > kBagSlots ||
      ThingManage == nullptr || ThingManage->CheckSlotLocked(upgradeSlot, true, 0) != 0)
    return;
  if (!ThingManage->IsSlotFree(upgradeSlot)) {
    ShowSystemNotice(std::string(notice::kItemLocked), notice::kPlainMs);
    return;
  }
  if (BagItemIdAt(upgradeSlot) != kGpsUpgradeItem) return;
  uint16_t source = 0;
  uint16_t target = 0;
  if (choice == 0) {
    source = kGpsItemOne;
    target = kGpsItemTwo;
  } else if (choice == 1) {
    source = kGpsItemTwo;
    target = kGpsItemThree;
  } else {
    return;
  }
  int gpsSlot = 0;
  // Ends at the first slot that holds the source item and is neither locked nor in use elsewhere;
  // gpsSlot stays 0 if there is none.
  for (int slot = 1; slot <= kBagSlots && gpsSlot == 0; ++slot) {
    if (BagItemIdAt(slot) == source && ThingManage->CheckSlotLocked(slot, false, 0) == 0 &&
        ThingManage->IsSlotFree(slot))
      gpsSlot = slot;
  }
  if (gpsSlot == 0) {
    ShowSystemNotice("身上沒有可供升級的"_b5 + ItemName(source), 2000);
    return;
  }
  // The answer 0 means there is no room for the upgraded item, so the player is told before a
  // question is raised.
  if (ThingManage->FindFreeGridSlot(target) == 0) {
    ShowSystemNotice("身上欄位空間不足"_b5, 2000);
    return;
  }
  // The upgrade item's slot comes first: upgrade item in slot 7 and GPS item in slot 3 give the
  // bytes 7 and 3. Swapping them would name the wrong item for each role.
  UpgradeRequest = {static_cast<char>(upgradeSlot), static_cast<char>(gpsSlot)};
  if (ServiceTalkMsgForm == nullptr) return;
  const std::string text = "將"_b5 + ItemName(BagItemIdAt(upgradeSlot)) + "裝入"_b5 +
                           ItemName(source) + "\r" + "升級為"_b5 + ItemName(target) + ","_b5 +
                           "請問是否確定?"_b5;
  ServiceTalkMsgForm->ShowTimedQuestion(text, 10000, false, false, [this] { ConfirmUpgrade(); }, {},
                                        {});
}

void TGPSForm::ConfirmUpgrade() {
  // Only the pair the question asked about goes out: the upgrade item used again while the
  // question waits leaves its lone slot for the new choice, not for this OK.
  if (UpgradeRequest.size() != 2) return;
  if (FConnect != nullptr) FConnect->SedMessage(kGpsMajor, kUpgradeGps, 0);
  // Cleared after the send, because the builder takes its bytes from here. A second OK then finds
  // an empty request and stops at the length test.
  UpgradeRequest.clear();
}

// --- the teleporter window ---

// The towns a land vehicle reaches are the world's twenty towns, row 0 empty.
const std::array<std::string, 20>& TransmitTowns() {
  // Built on the first call and shared from then on. The 20 entries include the empty row 0, so
  // the list offers 19 towns, numbered 1 to 19.
  static const std::array<std::string, 20> rows = [] {
    std::array<std::string, 20> towns;
    for (size_t i = 0; i < towns.size(); ++i) towns[i] = std::string(TownNames[i]);
    return towns;
  }();
  return rows;
}

const std::array<std::string, 3>& TransmitSeaLayers() {
  // The order is relied on: DestinationClick treats 1 as the surface and 2 as the sea bed.
  static const std::array<std::string, 3> rows = {"", "浮出水面"_b5, "海底"_b5};
  return rows;
}

const std::array<std::string, 4>& TransmitPlanets() {
  static const std::array<std::string, 4> rows = {"", "地球"_b5, "月球"_b5, "火星"_b5};
  return rows;
}

int64_t VehicleFuelLeft(uint16_t vehicleItem, uint8_t bagSlot) {
  const uint8_t grade = FItem != nullptr ? FItem->GetGrade(vehicleItem) : 0;
  // The sum is signed and 64 bits wide, so a vehicle worn past its limit gives a negative amount
  // instead of wrapping. With a limit of 1000, Attr6 at 700 and Attr8 at 250, 550 is left.
  int64_t left = static_cast<int64_t>(VehicleWearLimit(grade));
  // Without a valid bag slot there is no wear to look up, and the full limit is returned.
  if (PlayerStores == nullptr || bagSlot < 1 || bagSlot > kBagSlots) return left;
  const TThing& thing = PlayerStores->Bag[bagSlot];
  return left - static_cast<int64_t>(thing.Attr6) + int64_t{thing.Attr8};
}

TWS_TransmiForm::TWS_TransmiForm() {
  Name = "TWS_TransmiForm";
  // The picture file is loaded before SetPicture asks for it by name.
  if (CachePicDB != nullptr) CachePicDB->LoadBmpFile("pic\\", "From_Transmi", true, 0);
  SetPicture("From_Transmi", 500, 30, kTransmiWidth, kTransmiHeight, false, 0, 0, 0, 0);
  Width = kTransmiWidth;
  Height = kTransmiHeight;
  SetHint("特技 [Ctrl+S]"_b5);
  CornerClose = MakePictureButton(*this, "Btn_Close_s_1", 215, 24, 18, 18, [this] { Hide(); });
  CloseButton = MakePictureButton(*this, "btn_Close_1", 105, 380, 56, 20, [this] { Hide(); });
  CloseButton->SetHint("[ESC]");
  List = Create<TSe_SelectText>(*this);
  List->SetBounds(40, 78, 170, 270);
  List->SetRowHeight(kTransmiRowHeight);
  // Choosing a row acts at once; the window has no separate button to confirm it.
  List->OnSelect = [this](int32_t row) { DestinationClick(row); };
  ScrollBar = Create<TSe_ScrollButton>(*this);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 9, 21);
  ScrollBar->SetPicture("Rail_H5", 217, 78, 17, 270, true, 0, 0, 17, 270);
  List->SetScrollBar(ScrollBar);
  UpArrow = MakePictureButton(*this, "Btn_ArrowUp_1", 217, 61, 17, 17, [this] { List->LineUp(); });
  DownArrow =
      MakePictureButton(*this, "Btn_ArrowDn_1", 217, 349, 17, 17, [this] { List->LineDown(); });
  LandingCraftIcon = CachePicIndex("Icon_LandingCraft");
  SubmarineIcon = CachePicIndex("Icon_Submarine");
  Visible = false;
}

void TWS_TransmiForm::Show() {
  List->Clear();
  const auto fill = [this](const auto& rows) {
    // Starts at 1 to leave out the empty row, so list row 0 shows array entry 1. DestinationClick
    // adds the one back.
    for (size_t row = 1; row < rows.size(); ++row) List->AddItem(rows[row], "", "");
  };
  switch (Mode) {
    case 1:
      fill(TransmitTowns());
      break;
    case 2:
      fill(TransmitSeaLayers());
      break;
    case 3:
      fill(TransmitPlanets());
      break;
    default:
      // Leaves before the base class shows the window; the list has been emptied by then.
      return;
  }
  TSe_FixedForm::Show();
}

void TWS_TransmiForm::Draw() {
  TSe_FixedForm::Draw();
  // Towns have no icon, so mode 1 ends at the test below, as does an icon that was not found and
  // is still negative.
  const int32_t icon = Mode == 2 ? SubmarineIcon : Mode == 3 ? LandingCraftIcon : -1;
  if (icon < 0 || CachePicDB == nullptr) return;
  const TPoint at = GetScreenPos();
  DrawPicPiece(icon, {0, 0, CachePicDB->GetPicWidth(icon), CachePicDB->GetPicHeight(icon)},
               at.X + 57, at.Y + 11);
}

void TWS_TransmiForm::DestinationClick(int32_t row) {
  // The player may have changed vehicles since the list was filled, and its rows would then mean
  // something else.
  if (g_Player == nullptr || DrivenWayKind() != Mode) return;
  // The list holds at most 19 rows; the destination goes out as one byte.
  if (row < 0 || row >= List->GetCount()) return;
  const int32_t destination = row + 1;
  const uint8_t bagSlot = DrivenBagSlot();
  // When no ridden vehicle is found in the bag, nothing is asked for and the window just closes.
  if (bagSlot >= 1 && bagSlot <= kBagSlots) {
    // The floor itself is refused: 500 left is too little, 501 is enough.
    if (VehicleFuelLeft(g_Player->VehicleItem, bagSlot) <= kFuelFloor) {
      ShowSystemNotice("燃料不足以傳送"_b5, 2000);
    } else {
      const bool underSea = FSceneData != nullptr &&
                            FSceneData->GetSceneKind(g_Player->SceneId) == kUnderSeaSceneKind;
      // Under the sea only the surface can be chosen, and elsewhere only the sea bed. Choosing the
      // layer the vehicle is already in returns here, with the list left open and no light
      // started.
      if (Mode == 2 && (underSea ? destination != 1 : destination == 1)) return;
      // Only a destination that goes out is kept: the light of an earlier one may still be
      // running, and a refused click must neither change its request nor send it again.
      Destination = destination;
      // Destination and this flag are set before the light starts, because the figure code reads
      // them through TransmitDestination and TransmitterFlag.
      RequestSent = 0;
      g_Player->StartTeleportEffect();
    }
  }
  Hide();
}

// --- installing ---

void InstallGpsWindows() {
  // The loader owns the window through the returned pointer, and the global is a plain view of it.
  // The second function clears the global, so the null tests in the callbacks hold once the window
  // is gone.
  SetLoaderMaker("TGPSForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                            auto window = std::make_unique<TGPSForm>();
                                            GPSForm = window.get();
                                            return window;
                                          },
                                          [] { GPSForm = nullptr; }});
  SetLoaderMaker("TWS_TransmiForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                   auto window =
                                                       std::make_unique<TWS_TransmiForm>();
                                                   WS_TransmiForm = window.get();
                                                   return window;
                                                 },
                                                 [] { WS_TransmiForm = nullptr; }});
  ItemUseNeighbours.OpenGpsForItem = [](uint8_t slot) {
    if (GPSForm != nullptr) GPSForm->ShowForItem(slot);
  };
  ItemUseNeighbours.UseGpsItem = [](uint8_t slot) {
    if (GPSForm != nullptr) GPSForm->UseGpsItem(slot);
  };
  FigureNeighbours.SetGpsValues = [](int32_t phase, int32_t kind) {
    if (GPSForm == nullptr) return;
    GPSForm->EffectPhase = static_cast<uint8_t>(phase);
    GPSForm->EffectKind = static_cast<uint8_t>(kind);
  };
  FigureNeighbours.GpsEffectPhase = [] { return GPSForm != nullptr ? GPSForm->EffectPhase : 0; };
  FigureNeighbours.GpsEffectKind = [] { return GPSForm != nullptr ? GPSForm->EffectKind : 0; };
  FigureNeighbours.TransmitterFlag = [] {
    return WS_TransmiForm != nullptr && WS_TransmiForm->RequestSent != 0;
  };
  FigureNeighbours.SetTransmitterFlag = [](bool on) {
    if (WS_TransmiForm != nullptr) WS_TransmiForm->RequestSent = on ? 1 : 0;
  };
  FigureNeighbours.TransmitDestination = [] {
    // A row that does not fit a byte becomes 0, the empty row, instead of being cut down to some
    // other destination: 257 would otherwise turn into 1.
    const int32_t row = WS_TransmiForm != nullptr ? WS_TransmiForm->Destination : 0;
    return static_cast<uint8_t>(row >= 1 && row <= 255 ? row : 0);
  };
  // A scene change while the light still waits counts as the request gone: the effect goes
  // into its second phase and nothing is sent again.
  SceneNeighbours.TeleportEffect = [] {
    if (WS_TransmiForm != nullptr) WS_TransmiForm->RequestSent = 1;
    if (g_Player != nullptr) g_Player->StartTeleportEffect();
  };
  // The driver clicking himself opens the destinations of the vehicle's way kind.
  RegisterClickTool(
      TClickTool::kTransmit,
      [](THuman& figure) {
        if (WS_TransmiForm != nullptr && g_Player != nullptr && &figure == g_Player &&
            g_Player->VehicleState == 2) {
          const int kind = DrivenWayKind();
          if (kind >= 1 && kind <= 3) {
            // Mode goes first, since Show picks the list by it.
            WS_TransmiForm->Mode = kind;
            WS_TransmiForm->Show();
          }
        }
      },
      "GPS and teleporter");
}

namespace {

void RevPlayerFlagOff(const TMessageContext&, const TLongField& f) {
  // The player's own figure is left alone, so this message takes other figures off the scene but
  // never the player himself.
  if (g_Player == nullptr || f.Value == g_Player->Id) return;
  if (TBasePlayer* figure = FindFigureById(f.Value)) figure->Present = 0;
}

// An empty request returns false before a byte is written, and the builders hand that result on to
// the connection.
bool WritePrepared(TMessageWriter& m, const std::string& prepared) {
  if (prepared.empty()) return false;
  for (const char byte : prepared) m.Byte(static_cast<uint8_t>(byte));
  return true;
}

}  // namespace

void InstallGpsWindowMessages(TFConnect& connect) {
  connect.RegisterBuilder(kGpsMajor, kRecordPoint, [](TMessageWriter& m, uint8_t, int32_t) {
    return GPSForm != nullptr && GPSForm->PendingRequest.size() == 2 &&
           WritePrepared(m, GPSForm->PendingRequest);
  });
  connect.RegisterBuilder(kGpsMajor, kTeleportToPoint, [](TMessageWriter& m, uint8_t, int32_t) {
    return GPSForm != nullptr && GPSForm->TeleportRequest.size() == 2 &&
           WritePrepared(m, GPSForm->TeleportRequest);
  });
  connect.RegisterBuilder(kGpsMajor, kUpgradeGps, [](TMessageWriter& m, uint8_t, int32_t) {
    // The length is not tested here, because ConfirmUpgrade sends only when both slots are in the
    // request.
    return GPSForm != nullptr && WritePrepared(m, GPSForm->UpgradeRequest);
  });
  // Only while the driven vehicle still goes the way the list was opened for.
  connect.RegisterMajorBuilder(kTransmitMajor, [](TMessageWriter& m, uint8_t sub, int32_t) {
    if (WS_TransmiForm == nullptr || DrivenWayKind() != WS_TransmiForm->Mode) return false;
    // The sub number is written as the whole body, which lets one builder serve all destinations.
    m.Byte(sub);
    return true;
  });
  connect.RegisterHandler(kGpsMajor, kTeleportToPoint, Decoded<TLongField>(RevPlayerFlagOff));
}
