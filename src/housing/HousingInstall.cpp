#include "housing/HousingInstall.h"

#include <array>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/UtensilSeats.h"
#include "characters/WalkNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "housing/ComputerForm.h"
#include "housing/CoveringsInstall.h"
#include "housing/FurAdjustForm.h"
#include "housing/HomeAdornForm.h"
#include "housing/HomeDrag.h"
#include "housing/HomeMaking.h"
#include "housing/HomeStalls.h"
#include "housing/HomeState.h"
#include "housing/Household.h"
#include "housing/MaidManager.h"
#include "housing/PillarManage.h"
#include "housing/RE_Furniture.h"
#include "housing/RetainFurForm.h"
#include "housing/StoreForms.h"
#include "housing/UtensilManage.h"
#include "housing/UtensilNotices.h"
#include "hud/AllFormManager.h"
#include "hud/ChatNeighbours.h"
#include "hud/HudNeighbours.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Compound2.h"
#include "items/AC_Item.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/EquipNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/MakeThingNeighbours.h"
#include "items/RE_GarageForm.h"
#include "items/RE_MakeThingForm.h"
#include "items/UtensilUse.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/LoginNeighbours.h"
#include "social/Se_TeamForm.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

namespace {

void RecollectWorkbenches() {
  if (!g_Player) return;
  g_Player->WorkbenchBits = 0;
  g_Player->WorkbenchBitsDone = false;
  g_Player->CollectHomeUtensilFlags();
}

bool HomeSceneNow() {
  return g_Player && IsHomeScene(g_Player->SceneId);
}

// The sprite of a utensil number, or null.
const TGdUtensil* SpriteOf(uint16_t number) {
  const uint16_t slot = UtensilManage.FindByNumber(number);
  return slot == 0 ? nullptr : &UtensilManage.Utensils[slot];
}

// The scene effects' kind that the snow utensil makes fall.
constexpr uint8_t kSnowEffect = 2;

// The figure uses the piece `number` (a seat, the bath) or holds its seat.
bool Occupies(const THuman& figure, uint16_t number) {
  return number != 0 && (figure.UseUtensil == number || figure.SeatUtensil == number);
}

const TGdUtensil* AsUtensil(const TSe_GrBasic* widget) {
  return dynamic_cast<const TGdUtensil*>(widget);
}

TPoint CellOfMapPoint(int32_t x, int32_t y) {
  if (!OnHouseFloor()) return {};
  const Point3 cell = PlayerHomeGrid().ScreenToCell({x, y, 1});
  return {cell.x, cell.y};
}

void FillFigureSeams() {
  FigureNeighbours.HomeGrid = []() -> const THomeGrid* {
    return OnHouseFloor() ? &PlayerHomeGrid() : nullptr;
  };
  FigureNeighbours.HomeCellAt = CellOfMapPoint;
  FigureNeighbours.DrawHomePiece = [](int number, int column, int row, const TDrawTarget& target) {
    const uint16_t slot = UtensilManage.FindByNumber(static_cast<uint16_t>(number));
    if (slot == 0) return;
    UtensilManage.DrawUtensil(slot, column, row, Map ? Map->ViewX : 0, Map ? Map->ViewY : 0,
                              target);
  };
  // A pillar under the mouse takes it from the pieces.
  FigureNeighbours.DrawSeatFront = [](int number, const TDrawTarget& target) {
    const uint16_t slot = UtensilManage.FindByNumber(static_cast<uint16_t>(number));
    if (slot != 0)
      UtensilManage.DrawSeatFront(slot, Map ? Map->ViewX : 0, Map ? Map->ViewY : 0, target);
  };
  FigureNeighbours.TrackHomeMouse = [] {
    if (InputDevice) TrackHomeMouse(*InputDevice);
  };
  FigureNeighbours.DrawHomePillar = [](int x, int y, const TDrawTarget& target) {
    if (g_Player) PillarManage().DrawPillar(x - 28, y - 26, g_Player->HomeFloor, target);
  };
  FigureNeighbours.DrawHomeDrag = [](const TDrawTarget& target) {
    PillarManage().DrawPlacementCursor(target);
    if (InputDevice) DragOverHome(*InputDevice, target);
  };
  FigureNeighbours.DrawHomeLabels = [](const TDrawTarget& target) {
    UtensilManage.DrawNameLabels(Map ? Map->ViewX : 0, Map ? Map->ViewY : 0, target);
  };
  FigureNeighbours.InOwnHouse = [] { return InOwnHome(); };
  // The utensil a figure uses faces right when its picture number is odd (the turned view).
  FigureNeighbours.UtensilItem = [](const THuman& figure, bool& facesRight) -> uint16_t {
    const TGdUtensil* sprite = SpriteOf(figure.UseUtensil);
    if (!sprite) return 0;
    const FurnitureRecord& r = PlayerHomeGrid().Record(sprite->Number);
    const TFurnitureItem item = FurnitureItemOf(FItem, EffectiveFurnitureId(FItem, r.ItemId));
    facesRight = (r.Turned == 1 ? item.TurnedPicture : item.FloorPicture) % 2 != 0;
    return UtensilItemOf(static_cast<uint16_t>(sprite->ItemId));
  };
  FigureDataNeighbours.HomeFurnitureItem = [](int index) -> uint16_t {
    return PlayerHomeGrid().Record(index).ItemId;
  };
  FigureDataNeighbours.InOwnHome = [] { return InOwnHome(); };
  PoseNeighbours.HomeCellOf = CellOfMapPoint;
  PoseNeighbours.FurnitureAt = [](int32_t column, int32_t row) -> TFurnitureAtCell {
    const TRE_FurnitureMng& grid = PlayerHomeGrid();
    const uint8_t floor = g_Player ? g_Player->HomeFloor : 0;
    const uint8_t owner = grid.GetCellOwner({column, row, 1}, floor);
    if (owner < 1 || owner > TRE_FurnitureMng::kSlots) return {};
    const FurnitureRecord& r = grid.Record(owner);
    return {r.ItemId, r.Turned, r.X, r.Y};
  };
}

void FillWalkSeams() {
  WalkNeighbours.HomeIndoor = [] { return OnHouseFloor(); };
  // The walkers give screen points; the grid takes map points less its origin.
  WalkNeighbours.HomeFindPath = [](TPoint from, TPoint to, std::array<TPoint, 71>& points) {
    if (!g_Player) return 0;
    const TRE_FurnitureMng& grid = PlayerHomeGrid();
    const int32_t viewX = Map ? Map->ViewX : 0;
    const int32_t viewY = Map ? Map->ViewY : 0;
    int count = 0;
    grid.FindPath({from.X + viewX - grid.OriginX, from.Y + viewY - grid.OriginY, 1},
                  {to.X + viewX - grid.OriginX, to.Y + viewY - grid.OriginY, 1}, 1, viewX, viewY,
                  800, 600, points, count, 70, g_Player->HomeFloor);
    grid.PathToScreen(count, points);
    return count;
  };
}

void FillSceneSeams() {
  SceneNeighbours.UtensilOwnerId = [] { return UtensilManage.OwnerId; };
  // Arriving in the own home: its making stations are counted afresh.
  SceneNeighbours.HomeArrival = [] { RecollectWorkbenches(); };
  // A house floor state is kept only inside a home scene.
  SceneNeighbours.CheckHomeFloor = [] {
    if (g_Player && !IsHomeScene(g_Player->SceneId)) {
      g_Player->HomeFloor = 0;
      MapPlayer.SetHomeFloor(0);
    }
  };
  EventNeighbours.HomeOwnerId = [] { return HomeOwnerId(); };
  StatusIconHooks.OnHomeFloor = [] { return OnHouseFloor(); };
  HudNeighbours.OnHomeSpecialFloor = [] { return OnSpecialFloor(); };
  SystemFormNeighbours.InHomeScene = HomeSceneNow;
  EquipNeighbours.InHomeScene = HomeSceneNow;
  ChatNeighbours.HomeTransceiver = [] {
    if (!InOwnHome()) return false;
    for (int i = 1; i <= TUtensilManage::kSlots; ++i)
      if (TFItem::GetToolKind(
              static_cast<uint16_t>(UtensilManage.Utensils[static_cast<size_t>(i)].ItemId)) == 1)
        return true;
    return false;
  };
  LoginNeighbours.ResetUtensilMarks = [] { UtensilManage.ClearGoodsLinks(); };
  MapNeighbours.HasSnowUtensil = [] { return UtensilManage.HasEffectUtensil(kSnowEffect) != 0; };
  // Outside the own home the main bar offers no retained pieces.
  SceneNeighbours.HideFurnitureButton = [] {
    if (RE_MainBtnForm && RE_MainBtnForm->FurnitureButton) RE_MainBtnForm->FurnitureButton->Hide();
  };
  SceneNeighbours.HideRetainedFurniture = [] {
    TSe_GrBasic* list = RegisteredWindow("TRe_RetainFurForm");
    if (list && list->Visible) list->Hide();
  };
}

void FillItemSeams() {
  ItemRuleNeighbours.InHomeScene = HomeSceneNow;
  ItemRuleNeighbours.InOwnHome = [] { return InOwnHome(); };
  ItemRuleNeighbours.FurniturePlaceFree = [] { return PlayerHomeGrid().GetFreeSlot() != 0; };
  ItemRuleNeighbours.HomeFloorDrop = HomeFloorDrop;
  ItemRuleNeighbours.WarehouseOutOfRoom = WarehouseOutOfRoom;
  ItemRuleNeighbours.ClearHomeHighlights = [] {
    if (g_Player) PillarManage().ClearHighlights(g_Player->HomeFloor);
  };
  MakeThingNeighbours.Bathing = [] { return g_Player && g_Player->Bathing != 0; };
  // The player trains on a training utensil of the own home.
  PetMessageNeighbours.TrainingAtHome = [] {
    if (!g_Player || g_Player->UseUtensil == 0 || !InOwnHome()) return false;
    const uint16_t slot = UtensilManage.FindByNumber(g_Player->UseUtensil);
    if (slot == 0) return false;
    const auto item = static_cast<uint16_t>(UtensilManage.Utensils[slot].ItemId);
    return TFItem::IsPetTrainingUtensil(item) || TFItem::IsPetTrainingUtensil2(item) ||
           TFItem::IsTrainingUtensilB(item);
  };
  MakeThingNeighbours.HomePiece = [](int slot) -> THomePieceRecord {
    const TRE_FurnitureMng& grid = PlayerHomeGrid();
    const FurnitureRecord& r = grid.Record(slot);
    if (r.ItemId == 0) return {};
    return {r.ItemId, static_cast<uint8_t>(r.Parent),
            static_cast<uint8_t>(grid.HasBlockingTop(slot))};
  };
  MakeThingNeighbours.HomePieceCount = [] { return static_cast<int>(PlayerHomeGrid().Count); };
  MakeThingNeighbours.HasBlockingTop = [](int slot) {
    return PlayerHomeGrid().HasBlockingTop(slot);
  };
  MakeThingNeighbours.ItemNear = [](int slot, uint16_t itemId, int distance) {
    return PlayerHomeGrid().FindSameItemNear(slot, itemId, distance) != 0;
  };
  MakeThingNeighbours.StorageFilled = [](int slot) {
    const TGdUtensil* sprite = SpriteOf(static_cast<uint16_t>(slot));
    if (!sprite) return false;
    for (size_t p = 1; p <= 10; ++p)
      if (sprite->Links[p] != 0) return true;
    return false;
  };
  MakeThingNeighbours.FirstStorageSlotsFilled = [](int slot) {
    const TGdUtensil* sprite = SpriteOf(static_cast<uint16_t>(slot));
    return sprite && (sprite->Links[1] != 0 || sprite->Links[2] != 0);
  };
  MakeThingNeighbours.UtensilInUse = [] {
    return static_cast<uint8_t>(UtensilManage.SelectedSlot);
  };
  MakeThingNeighbours.UtensilFurnitureSlot = [](uint8_t index) -> uint8_t {
    if (index < 1 || index > TUtensilManage::kSlots) return 0;
    return static_cast<uint8_t>(UtensilManage.Utensils[index].Number);
  };
  ThrowThingNeighbours.RecycleSource = [] {
    return static_cast<uint8_t>(UtensilManage.RecycleSource);
  };
  ThrowThingNeighbours.RememberRecycleCount = [](int count) {
    UtensilManage.PendingCount = static_cast<uint16_t>(count);
  };
  ThrowThingNeighbours.ConfirmRecycle = [] { UtensilManage.ConfirmRecycle(); };
  ThrowThingNeighbours.CancelRecycle = [] { UtensilManage.CancelRecycle(); };
}

// The making jobs as the windows, the timers and the pets read them.
void FillMakingSeams() {
  const auto record = [](int r) -> const THomeMakingRecord* {
    if (r < 1 || r > TUtensilManage::kMakingRecords) return nullptr;
    return &UtensilManage.MakingRecords[static_cast<size_t>(r)];
  };
  StatusIconHooks.CraftingItem = [record](int n) -> uint16_t {
    const THomeMakingRecord* r = record(n);
    return r ? r->Product : 0;
  };
  ItemRuleNeighbours.MakingItem = [] { return UtensilManage.FindMaking(0) != 0; };
  MakeThingNeighbours.MakingSlot = [record](int n) -> TMakingSlot {
    const THomeMakingRecord* r = record(n);
    if (!r || r->Product == 0) return {};
    // Made and waiting for delivery: stopped with the whole making time done.
    const TCompoundRecord recipe = FCompound2 && FCompound2->IndexOfId(r->Product) != 0
                                       ? FCompound2->Record(FCompound2->IndexOfId(r->Product))
                                       : TCompoundRecord{};
    const bool finished = r->Active == 0 && recipe.Minutes != 0 &&
                          int64_t{r->Progress} >= int64_t{recipe.Minutes} * 60000;
    return {true, finished, r->Product};
  };
  MakeThingNeighbours.FreeMakingSlot = [] { return int{UtensilManage.GetFreeMakingSlot()}; };
  MakeThingNeighbours.AskContinueMaking = [](int slot, const std::string& text) {
    UtensilManage.PendingSecond = static_cast<uint16_t>(slot);
    if (!AskTalkMsgForm) return;
    AskTalkMsgForm->ShowThreeChoices(
        text, CachePicIndex("btn_Abort_1"), [] { UtensilManage.StartMaking(); },
        [] { UtensilManage.AbandonMaking(); }, [] { UtensilManage.NoResumeAction(); });
  };
  MakeThingNeighbours.AbandonQuestionOpen = [] { return UtensilManage.MakingQuestionOpen != 0; };
  // The two gas tanks the composite links join to the workbench.
  MakeThingNeighbours.MaterialStore = [](int store) -> TMaterialStore {
    if (!g_Player || (store != 1 && store != 2)) return {};
    const uint16_t link = store == 1 ? UtensilManage.CompositeLinkA : UtensilManage.CompositeLinkB;
    if (link == 0) return {};
    return {true, store == 1 ? g_Player->GasAmount : g_Player->SmallGasAmount,
            static_cast<uint8_t>(link)};
  };
  MakeThingNeighbours.TimedEffectBits = [] {
    return g_Player ? g_Player->Effects.TimedEffectBits : uint8_t{0};
  };
  MakeThingNeighbours.MakingBusy = [] { return g_Player && g_Player->MakingSlot != 0; };
  MakeThingNeighbours.MakerId = [] { return g_Player ? g_Player->MakerPartnerId : 0; };
  PetMessageNeighbours.PetMakingItems = [](uint8_t slot) {
    const TFollowNpc* pet = g_Player ? g_Player->Pet(slot) : nullptr;
    return pet && pet->MakingFlag != 0;
  };
  // The team panel: making with the player's own hands refuses a hand-over of the lead, and
  // a pet row that makes an item asks whether to pause it.
  TeamPanelNeighbours.OwnMaking = [] { return UtensilManage.FindMaking(0) != 0; };
  TeamPanelNeighbours.AskPetMaking = [] {
    if (UtensilManage.MakingQuestionOpen == 0)
      UtensilManage.AskPauseMaking("製作物品中，請問要暫停製作嗎？"_b5);
  };
  FigureDataNeighbours.MakingRecord = [record](int n) -> TMakingRecord {
    const THomeMakingRecord* r = record(n);
    if (!r) return {};
    return {r->Product, r->Active != 0, r->Count, r->Progress};
  };
  HousingLinks.HouseSizeKinds = [] {
    return std::pair<int, int>{UtensilManage.HouseSizeKinds[0], UtensilManage.HouseSizeKinds[1]};
  };
}

// A running job asks before the player walks away from it.
bool AskBeforeMoving() {
  if (UtensilManage.MakingQuestionOpen != 0) return true;
  return UtensilManage.AskPauseMaking("移動會暫停製作, 確定嗎? "_b5);
}

constexpr uint8_t kBagRole = 1;
constexpr uint8_t kPlaceRequest = 1;

}  // namespace

bool HomeFloorDrop(uint8_t sourceRole, uint8_t slot) {
  // A selling utensil under the mouse takes the bag item as goods, in any home.
  if (sourceRole == kBagRole && OnHouseFloor() && !IsFightingOrWatching(g_Player) &&
      HomeStallDrop(slot))
    return true;
  if (!OnHouseFloor() || !InOwnHome() || !FItem) return false;
  UtensilManage.PendingNumber = slot;
  if (sourceRole != kBagRole || IsFightingOrWatching(g_Player)) return false;
  const uint16_t itemId = BagItemIdAt(slot);
  if (TFItem::IsSpecialFurnitureA(itemId) || TFItem::IsSpecialFurnitureB(itemId)) return false;
  if (!FItem->IsFurnitureItem(itemId) && !FItem->IsCategory42Item(itemId)) return false;
  TRE_FurnitureMng& grid = PlayerHomeGrid();
  if (grid.GetFreeSlot() == 0) {
    SystemNotice("地上器具已經達上限"_b5, 1500);
    return true;
  }
  FurnitureRecord r;
  r.ItemId = itemId;
  r.X = grid.HoverCell.x;
  r.Y = grid.HoverCell.y;
  r.Z = 1;
  r.Floor = g_Player->HomeFloor;
  int width = 0, depth = 0, height = 0;
  const bool known = grid.Footprint(r, width, depth, height);
  if (!known || !grid.InFloorRect({r.X, r.Y, 1}, r.Floor) ||
      !grid.InFloorRect({r.X + width - 1, r.Y + depth - 1, 1}, r.Floor) ||
      grid.FootprintBlocked({r.X, r.Y, r.Z}, r, 0)) {
    SystemNotice("無法在此處擺放傢俱"_b5, 1500);
    return true;
  }
  UtensilManage.PendingRecord = r;
  if (FConnect) FConnect->SedMessage(kHomeMajor, kPlaceRequest, 0);
  return true;
}

void SetUpHousing(TForm1& form) {
  // A program just started has played no home music: its first start is never refused as
  // following too soon on another.
  UtensilManage.MusicStarted = false;
  // While the robot maid talks, world clicks and walking keys are ignored.
  // The maid manager is no window of the toolkit's list: the frame looks after her box.
  form.Frame.Add(TFramePhase::kWorldUpdate, [] {
    if (HL_MaidManager != nullptr) HL_MaidManager->NoticeBoxGone();
  });
  InstallHomeInput(form.InputHooks);
  // The cursor over furniture: the piece the player occupies keeps the cursor as it is; the
  // piece the home's owner occupies shows no hover cursor to a visitor.
  form.ToolkitNeighbours().PlayerOccupiesUtensil = PlayerOccupiesPiece;
  form.ToolkitNeighbours().HomeOwnerOccupiesUtensil = OwnerOccupiesPiece;
}

void InstallHomeInput(TFormInputHooks& hooks) {
  hooks.MallOrMaidOpen.Add([] { return HL_MaidManager && HL_MaidManager->DialogueGoesOn(); },
                           "robot maid");
  // The cell under the mouse follows it on a house floor before the way mark sees the move,
  // so that a drop names the cell it was let go over.
  hooks.HomeMouseMove.AddFirst(
      [](int32_t x, int32_t y) {
        if (OnHouseFloor())
          PlayerHomeGrid().PickPiece(x + (Map ? Map->ViewX : 0), y + (Map ? Map->ViewY : 0));
      },
      "housing");
  // Pillars stand only on a house floor: a click elsewhere does not even make the manager,
  // whose sprites draw their blink phases from the clock's random numbers when made.
  hooks.PillarPlaceClick = [](int32_t x, int32_t y) {
    return OnHouseFloor() && PillarManage().PlaceAtMouse(x, y);
  };
  hooks.UtensilRightPress = UtensilRightPress;
  // A job the player makes himself asks before he walks away from it.
  hooks.MakingPauseQuestion = [] {
    return g_Player && g_Player->MakerPetSlot == 0 ? AskBeforeMoving() : false;
  };
  hooks.KeyboardMakingQuestion = [] {
    if (!g_Player || !InOwnHome() || g_Player->MakerPetSlot != 0) return false;
    return AskBeforeMoving();
  };
  hooks.HomeMaking = [] {
    return g_Player && IsHomeScene(g_Player->SceneId) && UtensilManage.FindMaking(0) != 0;
  };
}

bool PlayerOccupiesPiece(const TSe_GrBasic* widget) {
  const TGdUtensil* piece = AsUtensil(widget);
  return piece && g_Player && Occupies(*g_Player, piece->Number);
}

bool OwnerOccupiesPiece(const TSe_GrBasic* widget) {
  const TGdUtensil* piece = AsUtensil(widget);
  const int32_t owner = UtensilManage.OwnerId;
  if (!piece || !g_Player || !g_HumManage || owner == 0 || owner == g_Player->Id) return false;
  const TPlayers* figure = SceneHuman(g_HumManage->IndexOfId(owner));
  return figure && Occupies(*figure, piece->Number);
}

bool WarehouseOutOfRoom() {
  if (!Re_GarageForm || !HomeSceneNow() || !UtensilManage.Grid) return false;
  const uint16_t number = Re_GarageForm->UtensilNumber;
  if (number < 1 || number > TUtensilManage::kSlots) return false;
  const FurnitureRecord& piece = UtensilManage.Grid->Record(number);
  if (piece.ItemId != 0 && piece.Floor == g_Player->HomeFloor) return false;
  Re_GarageForm->Hide();
  return true;
}

bool UtensilRightPress(int32_t x, int32_t y) {
  if (!g_Player) return false;
  // At a making station, away from the job's pose, the player turns towards the point.
  if (g_Player->UseUtensil == 0 && g_Player->MakingSlot != 0 && g_Player->ActionCode != 46) {
    g_Player->TurnTowards(x + (Map ? Map->ViewX : 0), y + (Map ? Map->ViewY : 0));
    return true;
  }
  if (g_Player->UseUtensil == 0) return false;
  const TGdUtensil* sprite = SpriteOf(g_Player->UseUtensil);
  // A utensil that keeps the player's facing, or a player held by the server, takes the
  // press without a turn.
  if (!sprite || TFItem::GetNearUseUtensilKind2(static_cast<uint16_t>(sprite->ItemId)) == 0 ||
      g_Player->WalkLock != 0)
    return true;
  g_Player->TurnTowards(x + (Map ? Map->ViewX : 0), y + (Map ? Map->ViewY : 0));
  return true;
}

void SyncUtensilSeats() {
  if (!g_Player) return;
  TUtensilSeatTable& seats = g_Player->UtensilSeatTable;
  const TUtensilManage& u = UtensilManage;
  seats.OwnerId = u.OwnerId;
  seats.HomeId = u.OwnerId;
  for (int n = 1; n <= TUtensilManage::kSlots; ++n) {
    const FurnitureRecord& r = u.Grid ? u.Grid->Record(n) : FurnitureRecord{};
    seats.SetFurnitureItem(n, r.ItemId);
    const uint16_t slot = u.FindByNumber(static_cast<uint16_t>(n));
    TUtensilRecord* old = seats.Find(n);
    if (slot == 0) {
      if (old) seats.Set(n, {});
      continue;
    }
    const TGdUtensil& s = u.Utensils[slot];
    const TFurnitureItem item = FurnitureItemOf(u.Items, EffectiveFurnitureId(u.Items, r.ItemId));
    const int32_t picture = r.Turned == 1 ? item.TurnedPicture : item.FloorPicture;
    const bool taken = old && old->ItemId == s.ItemId && old->SeatTaken;
    seats.Set(n, {static_cast<uint16_t>(s.ItemId), s.WorldX, s.WorldY, picture, taken});
  }
}

void InstallHousing() {
  InstallHomeAdornForm();
  InstallRetainFurForm();
  InstallFurAdjustForm();
  InstallComputerForm();
  InstallStoreForms();
  InstallHomeStalls();
  InstallHousehold();
  InstallMaidManager();
  FillMakingSeams();
  FillFigureSeams();
  FillWalkSeams();
  FillSceneSeams();
  FillItemSeams();
  // The utensils' pictures come from the picture archives by their numbers, registered in the
  // picture cache the first time a home shows them.
  UtensilManage.PictureIndex = [](const std::string& name) {
    if (!CachePicDB || name.empty()) return -1;
    int index = CachePicDB->GetPicIndex(name);
    if (index == -1) {
      CachePicDB->LoadFromMrg(name, kMrgBmp, true, 0);
      index = CachePicDB->GetPicIndex(name);
    }
    return index;
  };
  // A piece placed, removed or put into another changes what the recipe window finds beside
  // the player: its counts and marks follow at once, not at its next frame.
  HousingLinks.RefreshRecipe = [] {
    if (RE_MakeThingInfoForm && RE_MakeThingInfoForm->Visible)
      RE_MakeThingInfoForm->RefreshRecipe(false, true);
  };
  // The right-click question's turn and put-away.
  HousingLinks.TurnPiece = [] { UtensilManage.TurnSelected(); };
  HousingLinks.PutAwayPiece = [] { UtensilManage.PutAwaySelected(); };
  UtensilManage.PictureSize = [](int32_t picture) {
    return CachePicDB ? TPoint{CachePicDB->GetPicWidth(picture), CachePicDB->GetPicHeight(picture)}
                      : TPoint{};
  };
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHomeGrid, [] {
    NewPlayerHomeGrid(FItem);
    PlayerHomeGrid().WorkbenchesChanged = [] {
      RecollectWorkbenches();
      if (RE_MakeThingForm && RE_MakeThingForm->Visible) RE_MakeThingForm->Hide();
      if (RE_MakeThingInfoForm && RE_MakeThingInfoForm->Visible) RE_MakeThingInfoForm->Hide();
    };
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kUtensils, [] {
    UtensilManage.ResetForScene();
    UtensilManage.OwnerId = g_Player ? g_Player->Id : 0;
    SyncUtensilSeats();
  });
}

void InstallHousingFolder() {
  InstallHousing();
  InstallCoverings();
}

void SetUpHousingFolder(TForm1& form) {
  SetUpHousing(form);
  SetUpCoverings(form);
}

void InstallHousingFamilies(TFConnect& connect) {
  InstallUtensilMessages(connect);
  InstallUtensilNoticeMessages(connect);
  InstallHouseholdMessages(connect);
  InstallMaidMessages(connect);
  InstallHomeMakingMessages(connect);
  InstallCoveringMessages(connect);
}
