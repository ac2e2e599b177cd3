/*
 * Loads a scene's figures, doors, mines, menus, events and fights from one archive, and turns the
 * player's walking and clicking into event requests to the server. The archive's directory is read
 * once at construction. At each arrival the member of the scene is read, converted into runtime
 * tables, and then placed on the map, so the map must already be loaded by then. Tables are
 * numbered from 1, with a default object in slot 0, and a count per table bounds the loops. While
 * the game runs, a frame phase checks zones and nearby figures. EventBusy, AwaitingReply and
 * InEvent are the shared gates that keep a second event from starting over a running one.
 */
#include "quests/BK_EventManage.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/WalkNeighbours.h"
#include "hud/AllFormManager.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/GdThingManage.h"
#include "items/RE_CompoundForm.h"
#include "items/RE_GarageForm.h"
#include "net/DZ_Connect.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/MZ_DupMis.h"
#include "quests/RE_SceneFile.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "shell/PlayerLogin.h"
#include "sound/SoundManage.h"
#include "support/AccountKinds.h"
#include "support/ByteStream.h"
#include "support/DatFormat.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/CY_Door.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

// A plain alias of the object owned by the creation entry in InstallEventManage; null before
// creation and after destruction, so the installed callbacks test it at every call.
TEventManage* EventManage = nullptr;
TEventNeighbours EventNeighbours;

namespace {

constexpr std::string_view kArchive = "Data\\Eve.Emg";
constexpr std::string_view kArchiveName = "Eve.Emg";
constexpr size_t kHeaderSize = 12;
constexpr size_t kIndexEntrySize = 10;
constexpr size_t kExtraSize = 24;
constexpr uint16_t kFirstSceneFile = 10000;
constexpr uint16_t kRuleNpc = 38010;
constexpr uint16_t kMarkedSpriteNpc = 38021;
constexpr uint8_t kStandingPose = 8;
constexpr int32_t kCell = 20;
constexpr uint32_t kCheckPauseMs = 200;
constexpr int32_t kCheckDistance = 20;
constexpr uint32_t kProximityPauseMs = 6000;
constexpr int32_t kNearDefaultSpeed = 40;
constexpr int32_t kNearOtherSpeed = 20;
constexpr int32_t kClickReach = 170;
constexpr uint8_t kDoorCursorState = 10;

int32_t MapOffsetX() {
  return Map ? Map->ScreenOffsetX : 0;
}

int32_t MapOffsetY() {
  return Map ? Map->ScreenOffsetY : 0;
}

// One non-zero half is enough. A role with a click area is never started by nearness in
// CheckNpcProximity; ClickEventNpc demands that the player stands close to it, and its figure gets
// a fixed facing.
bool HasClickArea(const TRole& role) {
  return role.ClickHalfWidth != 0 || role.ClickHalfHeight != 0;
}

// A zone of the cells from the record's first corner (1-based column and row) as wide and
// high as the corners are apart, in world pixels before the map offset.
void FillZone(TZone& zone, const TEveVender& record, int32_t column2, int32_t row2) {
  zone.Id = record.Id;
  zone.LinkedCount = record.LinkedCount;
  zone.LinkedEvents = record.LinkedEvents;
  // Worked example: first column 3 and second column 5 give Left (3-1)*20 = 40 and Width (2+1)*20
  // = 60, so both end columns are covered. The sums run in 64 bits and are clamped, so extreme
  // record values cannot wrap. The map offset is added later by PlaceZones.
  zone.Left = ClampToInt32((int64_t{record.X} - 1) * kCell);
  zone.Top = ClampToInt32((int64_t{record.Y} - 1) * kCell);
  zone.Width = ClampToInt32((std::llabs(int64_t{column2} - record.X) + 1) * kCell);
  zone.Height = ClampToInt32((std::llabs(int64_t{row2} - record.Y) + 1) * kCell);
  zone.SignNumber = record.SignNumber;
}

}  // namespace

// The right and bottom edges are outside: with Left 40 and Width 60, x 40 to 99 is in and 100 is
// not, so zones side by side share no pixel. The sum is made in 64 bits because Left may be
// clamped near the top of its range. A zone of zero width or height contains nothing.
bool TZone::Contains(int32_t x, int32_t y) const {
  return x >= Left && int64_t{x} < int64_t{Left} + Width && y >= Top &&
         int64_t{y} < int64_t{Top} + Height;
}

TEventManage::TEventManage() {
  LoadEveIndex();
}

TEventManage::~TEventManage() {
  FreeSceneEvents();
}

// ---------------------------------------------------------------------------------------
// The archive.

void TEventManage::LoadEveIndex() {
  memberNames_.clear();
  // Slot 0 is a blank entry, while memberNames_ starts at 0. Both lists are only extended
  // together, which is why the position FindMember returns, counted from 1, can be used directly
  // in index_.
  index_.assign(1, TEveIndexEntry{});
  archive_.close();
  const platform::ResolvedPath path = platform::ResolvePath(kArchive);
  // Returning here or at the next check leaves the archive closed; LoadEventFile tests that and
  // loads nothing, without a second message.
  if (!path.found()) {
    platform::ShowPlainMessage("沒有"_b5 + std::string(kArchiveName) + "...請下載更新"_b5);
    return;
  }
  // Regular files only: opening a pipe in the archive's place would wait for a writer.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path.path, error)) {
    archiveSize_ = 0;
    platform::ShowPlainMessage(std::string(kArchiveName) + "沒有足夠的資訊...請下載更新"_b5);
    return;
  }
  archive_.open(path.path, std::ios::binary);
  archiveSize_ = std::filesystem::file_size(path.path, error);
  if (error) archiveSize_ = 0;
  std::string header(kHeaderSize, '\0');
  archive_.read(header.data(), static_cast<std::streamsize>(header.size()));
  TByteReader head(header);
  head.Seek(8);
  // The count lies at byte 8 of the 12-byte header. A file too short for the header puts the
  // stream in a failed state, which is treated as a count of 0.
  const uint16_t count = archive_ ? head.U16() : 0;
  if (count == 0) {
    platform::ShowPlainMessage(std::string(kArchiveName) + "沒有足夠的資訊...請下載更新"_b5);
    return;
  }
  // A directory cut short by the end of the file keeps the entries it holds.
  const uint64_t room =
      archiveSize_ > kHeaderSize ? (archiveSize_ - kHeaderSize) / kIndexEntrySize : 0;
  // The smaller of the stated count and what the file can hold. A 112-byte file has room for
  // (112-12)/10 = 10 entries, so a stated 50 is cut to 10 and the read below cannot run past the
  // end.
  const size_t entries = static_cast<size_t>(std::min<uint64_t>(count, room));
  std::string directory(entries * kIndexEntrySize, '\0');
  archive_.read(directory.data(), static_cast<std::streamsize>(directory.size()));
  TByteReader in(directory);
  TEveIndexEntry last;
  for (size_t i = 0; i < entries; ++i) {
    TEveIndexEntry entry;
    entry.Name = std::to_string(in.U16());
    in.Skip(2);
    entry.Offset = in.U32();
    entry.Length = in.U16();
    // Remembered before the range check, because the extra table follows the member of the last
    // directory entry, even when that entry itself is left out of the index.
    last = entry;
    // A member that lies past the end of the file is left out: its scene loads 12003.
    if (uint64_t{entry.Offset} + entry.Length > archiveSize_) continue;
    index_.push_back(entry);
    memberNames_.push_back(entry.Name);
  }
  if (entries > 0) LoadEveExtraTable(archive_, uint64_t{last.Offset} + last.Length);
}

void TEventManage::LoadEveExtraTable(std::istream& stream, uint64_t position) {
  // The blank record 0 makes the numbering start at 1, so that 0 in extraIndex_ can mean that a
  // key has no record.
  eveExtra_.assign(1, TEveExtra{});
  ClearRecordIndex(extraIndex_);
  // An earlier read may have left the end-of-file or fail state set, and a failed stream ignores
  // seeks.
  stream.clear();
  stream.seekg(0, std::ios::end);
  const auto end = static_cast<uint64_t>(std::max<std::streamoff>(stream.tellg(), 0));
  if (position + 2 > end) return;
  stream.seekg(static_cast<std::streamoff>(position));
  std::string count(2, '\0');
  stream.read(count.data(), 2);
  TByteReader head(count);
  // Only whole records that lie before the end are counted: 100 bytes after the count hold 100/24
  // = 4 records, whatever the count says.
  const uint64_t fits = (end - position - 2) / kExtraSize;
  const size_t records = static_cast<size_t>(std::min<uint64_t>(head.U16(), fits));
  std::string bytes(records * kExtraSize, '\0');
  stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream) return;
  TByteReader in(bytes);
  uint16_t previous = 0;
  for (size_t n = 1; n <= records; ++n) {
    TEveExtra record;
    record.Key = in.U16();
    record.SubKey = in.U8();
    record.Name = std::string(in.ShortString(20));
    eveExtra_.push_back(record);
    // Only the start of a run of equal keys is indexed; FindEveExtra walks on from there. Keys 5,
    // 5, 7, 5 first index key 5 at record 1 and then at record 4, so a lookup of 5 sees record 4
    // alone. The records of one key must therefore stand together.
    if (record.Key != previous) {
      // Key 0 is never indexed; a key in two runs is indexed at the later one.
      if (record.Key != 0)
        extraIndex_[record.Key] = static_cast<uint16_t>(std::min<size_t>(n, 65535));
      previous = record.Key;
    }
  }
}

// Jumps to the start of the key's run and scans it for the sub-key, stopping at the first other
// key. An unknown key, key 0 or an unknown sub-key gives a default record, not an error.
TEveExtra TEventManage::FindEveExtra(uint16_t key, uint8_t subKey) const {
  const size_t first = extraIndex_[key];
  if (first == 0) return {};
  for (size_t n = first; n < eveExtra_.size() && eveExtra_[n].Key == key; ++n) {
    if (eveExtra_[n].SubKey == subKey) return eveExtra_[n];
  }
  return {};
}

// Returns the position counted from 1, with 0 for no such member. When a name occurs twice the
// first one is taken.
int TEventManage::FindMember(std::string_view name) const {
  const auto it = std::find(memberNames_.begin(), memberNames_.end(), name);
  return it == memberNames_.end() ? 0 : static_cast<int>(it - memberNames_.begin()) + 1;
}

// ---------------------------------------------------------------------------------------
// Scene entry, loading and freeing.

uint8_t TEventManage::PlayerFloorState() const {
  return MapPlayer.HomeFloor();
}

// Picks whose event file serves the current scene. The order matters: a home scene is decided by
// its floor first, an indoor floor using the common house template and another floor its own scene
// if it has one. What is left may be a copied scene, which uses its template's file; otherwise the
// scene's own number is used. It reads MapPlayer, so the new scene must be set there before the
// call.
uint16_t TEventManage::SceneFileNumber() const {
  const uint16_t scene = MapPlayer.SceneId();
  const uint8_t floor = PlayerFloorState();
  if (IsHomeScene(scene)) {
    if (IsHomeIndoorFloor(floor)) return kHouseTemplateScene;
    if (HomeFloorSceneId(floor) != 0) return HomeFloorSceneId(floor);
  }
  if (DupMisManage && DupMisManage->IsDupScene(scene)) return DupMisManage->GetTemplateScene(scene);
  return scene;
}

void TEventManage::EnterScene() {
  const std::function<uint8_t(int)>& mark = EventNeighbours.TaskMark;
  if (mark && (mark(54) != 0 || mark(53) != 0 || mark(52) != 0))
    Call(EventNeighbours.SendTaskCheck);
  if (g_HumManage) {
    // Dropped before the tables change: ClickEventNpc uses Pointed.Index as a role number, and the
    // same number would name a different figure in the new scene.
    g_HumManage->Pointed.Flag = 0;
    g_HumManage->Selected.Flag = 0;
  }
  if (Re_GarageForm) Re_GarageForm->Hide();
  // A number below 10000 is no scene to enter. The current map, tables and running event then stay
  // as they are; only the selection and the garage window above are affected.
  if (ArrivalScene < kFirstSceneFile) return;

  // Must come before SceneFileNumber is asked below and again in LoadSceneEvents, since both
  // answers depend on the scene held here.
  MapPlayer.SetScene(ArrivalScene);
  MapPlayer.SetMapPosition(ArrivalX, ArrivalY);
  if (g_Player) {
    g_Player->SceneId = ArrivalScene;
    g_Player->PosX = ArrivalX;
    g_Player->PosY = ArrivalY;
  }
  // The map is changed before the events are loaded, because figures and zones are placed with the
  // new map's offsets and view.
  if (Map) Map->ChangeMap(SceneFileNumber(), ArrivalX, ArrivalY);

  if (g_Player) {
    g_Player->CellX = ArrivalX / kCell;
    g_Player->CellY = ArrivalY / kCell;
    // The target equals the position and the path is emptied, so a walk begun in the old scene
    // does not go on in the new one.
    g_Player->TargetX = ArrivalX;
    g_Player->TargetY = ArrivalY;
    g_Player->MoveSpeed = kDefaultMoveSpeed;
    g_Player->DefaultSpeed = 1;
    g_Player->PathIndex = 0;
    g_Player->PathCount = 0;
  }
  // The remembered number belongs to the old door table. At 0, a player who arrives inside a door
  // zone with linked events can set it off at the next check.
  LastZone = 0;
  LastTriggerNpc = 0;
  // The running event's objects go with the old scene: the new one starts idle.
  EndRunningEvent();
  Call(EventNeighbours.ClearCamps);
  if (AskTalkMsgForm) AskTalkMsgForm->Hide();
  if (IsHomeScene(ArrivalScene) && IsHomeIndoorFloor(PlayerFloorState()))
    Call(EventNeighbours.ReloadHouseUtensils);

  FreeSceneEvents();
  LoadSceneEvents();

  if (g_Player && Map) {
    // World position minus the view's corner: an arrival at 1200 with the view at 800 stands at
    // 400 on the screen. The view is that of the map changed above.
    g_Player->ScreenX = ClampToInt32(int64_t{ArrivalX} - Map->ViewX);
    g_Player->ScreenY = ClampToInt32(int64_t{ArrivalY} - Map->ViewY);
    MapPlayer.SetScreenPosition(g_Player->ScreenX, g_Player->ScreenY);
  }
  if (g_Player) {
    g_Player->PosX = g_Player->TargetX = ArrivalX;
    g_Player->PosY = g_Player->TargetY = ArrivalY;
    // The pets come along, on the trail around the point.
    g_Player->WarpTo(ArrivalX, ArrivalY);
  }
}

void TEventManage::LoadSceneEvents() {
  // An arrival brings back the scene's own music.
  EventMusic.clear();
  // The sound stops follow each other at once: nothing needs them apart.
  StopCenterEffect();
  UpdateAmbientSounds(-1, -1);
  StopSoundEffect(0);
  StopMusic();
  // Cleared before the file is read, because LoadEventFile can give up before converting anything;
  // ids of the previous scene must not resolve then.
  EventIndex.fill(0);

  LoadEventFile(SceneFileNumber());

  g_MapNpcs[0] = std::make_unique<TMapNpc>(1500);
  ChaseActive = 0;
  Chaser = 0;
  Caught = 0;
  g_MapNpcs.KindTen.fill(0);
  // RoleCount is final once LoadEventFile has returned. Figure i stands for role i throughout,
  // which lets a trigger or a click use one number for both.
  g_MapNpcs.Count = RoleCount;
  // Figures of a scene loaded before without being freed go with it.
  for (size_t i = static_cast<size_t>(RoleCount) + 1; i < g_MapNpcs.size(); ++i)
    g_MapNpcs[i].reset();
  int kindTen = 0;
  for (int i = 1; i <= RoleCount; ++i) {
    SetUpNpcFigure(i);
    const TRole& role = *roles_[static_cast<size_t>(i)];
    // Collects the numbers of the kind 10 figures in ascending order from slot 1; the unused slots
    // keep the 0 set above.
    if (FNpc && FNpc->GetKind(role.NpcId) == 10 && kindTen < kMaxRoles - 1)
      g_MapNpcs.KindTen[static_cast<size_t>(++kindTen)] = static_cast<uint8_t>(i);
  }
  // Called once per load: it adds the map offset to the zones in place, so a second call on the
  // same tables would shift them twice.
  PlaceZones();
}

void TEventManage::SetUpNpcFigure(int i) {
  const TRole& role = *roles_[static_cast<size_t>(i)];
  auto& slot = g_MapNpcs[static_cast<size_t>(i)];
  slot = std::make_unique<TMapNpc>(1500 + i);
  TMapNpc& npc = *slot;
  npc.LoadNpcLook(role.NpcId);
  npc.MoveSpeed = kDefaultMoveSpeed;
  npc.DefaultSpeed = 1;
  // The role keeps its own position without the map offset, and the figure gets the world
  // position. With role.X 300, offset 40 and view 100, PosX is 340 and ScreenX 240. MoveChaser
  // relies on the role's unchanged values to find the way back.
  npc.PosX = npc.TargetX = ClampToInt32(int64_t{role.X} + MapOffsetX());
  npc.PosY = npc.TargetY = ClampToInt32(int64_t{role.Y} + MapOffsetY());
  npc.ScreenX = ClampToInt32(int64_t{npc.PosX} - (Map ? Map->ViewX : 0));
  npc.ScreenY = ClampToInt32(int64_t{npc.PosY} - (Map ? Map->ViewY : 0));
  npc.SignNumber = role.SignNumber;
  // The frame is the standing pose plus the facing: facing 3 gives 8+3 = 11. Roles with a click
  // area use facing 4 whatever their record says.
  const uint8_t facing = HasClickArea(role) ? 4 : role.Facing;
  npc.Frame = static_cast<uint8_t>(kStandingPose + facing);
  npc.PathIndex = 0;
  npc.MoveSpeed = ScaleByEighths(role.Speed, kDefaultMoveSpeed);
  npc.WalkMode = role.MoveKind;
  npc.SubMode = role.MotionCode;
  npc.WaitMs = role.FirstPointValue;
  npc.NoWaitA = static_cast<uint16_t>(role.ClickHalfWidth);
  npc.NoWaitB = static_cast<uint16_t>(role.ClickHalfHeight);
  // State 2 is hidden and 1 shown. The one exception is the rule figure while the player's rule
  // flag is set: its state is then left as the look's loading made it. This has to be settled
  // before the switch below, which reads the state.
  if (role.NpcId != kRuleNpc || !g_Player || g_Player->NpcRuleFlag == 0)
    npc.VisState = role.Hidden ? 2 : 1;
  if (role.NpcId == kMarkedSpriteNpc) {
    npc.SpriteMarker = 172;
    npc.ScaleX = 5;
  }
  switch (role.MoveKind) {
    case 1: {
      // A hidden figure must not block its cell, or the player would be stopped by nothing
      // visible.
      if (npc.VisState != 2) npc.BlockCell();
      const int frames = npc.GetPictureFrameCount();
      // Starts at a random picture within the available ones; with no pictures the random source
      // is not asked for a number below 0 and the frame is 0.
      npc.FrameIndex =
          frames > 0
              ? static_cast<uint8_t>(platform::GetClock().Random(static_cast<uint32_t>(frames)))
              : 0;
      break;
    }
    case 3:
      npc.AreaX = role.Points[0].X;
      npc.AreaY = role.Points[0].Y;
      npc.AreaW = role.WanderWidth;
      npc.AreaH = role.WanderHeight;
      npc.NewWanderPoints();
      npc.PathIndex = 30;
      break;
    case 4: {
      constexpr int kMostPatrolPoints = 30;
      // Point 0 is copied separately and not counted. A role with 35 points gets points 1 to 30,
      // each with its wait, and a PathCount of 30.
      const int points = std::min<int>(role.PointCount, kMostPatrolPoints);
      npc.PathPoints[0] = TPoint{role.Points[0].X, role.Points[0].Y};
      for (int k = 1; k <= points; ++k) {
        const TRe_NpcPoint& point = role.Points[static_cast<size_t>(k)];
        npc.PathPoints[static_cast<size_t>(k)] = TPoint{point.X, point.Y};
        npc.PointWaits[static_cast<size_t>(k)] = point.Value;
      }
      npc.PathCount = points;
      break;
    }
    default:
      break;
  }
}

void TEventManage::PlaceZones() {
  // The lights of the previous scene are removed first, since the loop below only adds.
  if (CY_Door) CY_Door->ClearLights();
  for (int i = 1; i <= DoorCount; ++i) {
    TDoor& door = *doors_[static_cast<size_t>(i)];
    door.Left = ClampToInt32(int64_t{door.Left} + MapOffsetX());
    door.Top = ClampToInt32(int64_t{door.Top} + MapOffsetY());
    // Tested after the zone has been moved, so a door without a light is still placed. LightX and
    // LightY already include the door's corner from ConvertScene, but not the map offset, which is
    // why the offset is added to them below.
    if (door.LightX == 0 && door.LightY == 0) continue;
    const TDoorLightKind* light = DoorLightOfKind(door.LightKind);
    if (light && CY_Door) {
      CY_Door->AddLight(light->PicName, door.LightX + MapOffsetX(), door.LightY + MapOffsetY(),
                        light->FrameCount, light->FrameTime, light->AlphaLevel);
    }
  }
  for (int i = 1; i <= MineCount; ++i) {
    TMine& mine = *mines_[static_cast<size_t>(i)];
    mine.Left = ClampToInt32(int64_t{mine.Left} + MapOffsetX());
    mine.Top = ClampToInt32(int64_t{mine.Top} + MapOffsetY());
  }
}

void TEventManage::LoadEventFile(uint16_t number) {
  // Slot 0 of each table gets a default object before anything can fail, so a lookup of number 0
  // finds one even when no file could be read.
  roles_[0] = std::make_unique<TRole>();
  doors_[0] = std::make_unique<TDoor>();
  mines_[0] = std::make_unique<TMine>();
  surfaces_[0] = std::make_unique<TSurface>();
  events_[0] = std::make_unique<TEvent>();
  fights_[0] = std::make_unique<TFight>();
  // This is the number asked for, also when the fallback member is loaded instead. It is copied
  // into each trigger as the scene file the trigger came from.
  FileNumber = number;
  if (!archive_.is_open()) return;  // the start-up said the archive is missing
  try {
    int entry = FindMember(std::to_string(number));
    // The fallback member stands in for a scene without its own. Only when that is absent too is
    // the error raised, and the handler below turns it into a message, so the scene entry carries
    // on.
    if (entry == 0) entry = FindMember(std::to_string(kFallbackFile));
    if (entry == 0) throw std::runtime_error("erg中找不到"_b5 + std::to_string(number) + ".eve");
    const TEveIndexEntry& member = index_[static_cast<size_t>(entry)];
    std::string bytes(member.Length, '\0');
    // One stream serves all loads, so a short read for an earlier scene would otherwise make this
    // seek fail too.
    archive_.clear();
    archive_.seekg(static_cast<std::streamoff>(member.Offset));
    archive_.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A member that cannot be read in full is refused as a whole; conversion starts only from a
    // complete, accepted scene.
    if (!archive_) throw std::runtime_error("Read error !");
    auto scene = std::make_unique<TRE_Scene>();
    TByteReader in(bytes);
    if (!ReadSceneFile(in, *scene, false)) {
      platform::ShowPlainMessage("Open EveMrg Error!!");
      return;
    }
    ConvertScene(*scene);
  } catch (const std::exception& failure) {
    platform::ShowPlainMessage(std::string(failure.what()) +
                               "In <procedure TEventManage.LoadEventFile>");
  }
}

void TEventManage::ConvertScene(TRE_Scene& scene) {
  // The reader takes only ids running 1..count, so slot n holds the n-th record.
  const bool homeIndoor = IsHomeScene(MapPlayer.SceneId()) && IsHomeIndoorFloor(PlayerFloorState());
  // Here and in the tables below, the count is raised only after its slot is filled. If a
  // conversion throws, the count still covers filled slots only, which the unchecked loops over
  // 1..count need.
  RoleCount = 0;
  for (int n = 1; n <= scene.Npcs.Count && n <= kMaxRoles; ++n) {
    auto role = std::make_unique<TRole>();
    ConvertNpcToRole(*scene.Npcs.At(n), *role, ShowAllEventNpcs);
    roles_[static_cast<size_t>(n)] = std::move(role);
    RoleCount = n;
  }
  DoorCount = 0;
  for (int n = 1; n <= scene.Doors.Count && n <= kMaxDoors; ++n) {
    const TRE_Door& record = *scene.Doors.At(n);
    auto door = std::make_unique<TDoor>();
    FillZone(*door, record, record.Column2, record.Row2);
    // Code 3 becomes kind 1, code 2 stays 2, and anything else is 0, no light. CheckZones also
    // uses a non-zero kind to choose the cursor state.
    door->LightKind = record.LightCode == 3 ? 1 : record.LightCode == 2 ? 2 : 0;
    // The record gives the light relative to the door: 30 in a door whose Left is 40 is stored as
    // 70.
    door->LightX = static_cast<uint16_t>(int64_t{record.LightX} + door->Left);
    door->LightY = static_cast<uint16_t>(int64_t{record.LightY} + door->Top);
    if (homeIndoor) {
      if (EventNeighbours.PlaceWayMark) EventNeighbours.PlaceWayMark(door->Left, door->Top);
    } else {
      Call(EventNeighbours.HideWayMark);
    }
    doors_[static_cast<size_t>(n)] = std::move(door);
    DoorCount = static_cast<uint16_t>(n);
  }
  MineCount = 0;
  for (int n = 1; n <= scene.Mines.Count && n <= kMaxMines; ++n) {
    const TRE_Mine& record = *scene.Mines.At(n);
    auto mine = std::make_unique<TMine>();
    FillZone(*mine, record, record.Column2, record.Row2);
    mines_[static_cast<size_t>(n)] = std::move(mine);
    MineCount = static_cast<uint16_t>(n);
  }
  SurfaceCount = 0;
  for (int n = 1; n <= scene.Interacts.Count && n <= kMaxSurfaces; ++n) {
    const TInteract& record = *scene.Interacts.At(n);
    auto surface = std::make_unique<TSurface>();
    surface->Id = record.Id;
    surface->Value = record.Value;
    surface->MenuKind = record.MenuKind == 2 ? 1 : record.MenuKind == 3 ? 3 : 0;
    for (int k = 1; k <= record.EntryCount; ++k) {
      const TInteractEntry& from = record.Entries[static_cast<size_t>(k)];
      surface->Entries[static_cast<size_t>(k)] =
          TSurfaceEntry{from.Value, from.Option, from.Type, true};
      // Notes where the type 3 entries begin and how many there are. Types 1, 3, 3, 2 give
      // FirstListEntry 2 and ListCount 2. The count starts at 0, so only the first such entry sets
      // the start.
      if (from.Type == 3) {
        if (surface->ListCount == 0) surface->FirstListEntry = static_cast<uint8_t>(k);
        ++surface->ListCount;
      }
    }
    surfaces_[static_cast<size_t>(n)] = std::move(surface);
    SurfaceCount = static_cast<uint16_t>(n);
  }
  EventCount = 0;
  for (int n = 1; n <= scene.Events.Count && n <= kMaxEvents; ++n) {
    const TEveData& record = *scene.Events.At(n);
    auto event = std::make_unique<TEvent>();
    ConvertEveToEvent(record, *event);
    // Maps an event id to its slot for EventById, where 0 means no such event. Figures and zones
    // name their events by id, not by slot.
    EventIndex[record.EventId] = static_cast<uint8_t>(n);
    events_[static_cast<size_t>(n)] = std::move(event);
    EventCount = static_cast<uint16_t>(n);
  }
  FightCount = 0;
  for (int n = 1; n <= scene.Battles.Count && n <= kMaxFights; ++n) {
    const TBattle& record = *scene.Battles.At(n);
    auto fight = std::make_unique<TFight>();
    fight->Id = record.Id;
    fight->MusicCode = record.MusicCode;
    fight->Value = record.ValueByte;
    // Each side stops at kMaxSide members. The first value stored is the member's place in the
    // record, counted from 1.
    for (int k = 1; k <= record.LeftCount && fight->Left.size() < TFight::kMaxSide; ++k) {
      const TBattleMember& member = record.Left[static_cast<size_t>(k)];
      fight->Left.push_back(TEnemy{static_cast<uint8_t>(k), member.Id, member.Value});
    }
    for (int k = 1; k <= record.RightCount && fight->Right.size() < TFight::kMaxSide; ++k) {
      const TBattleMember& member = record.Right[static_cast<size_t>(k)];
      fight->Right.push_back(TEnemy{static_cast<uint8_t>(k), member.Id, member.Value});
    }
    fights_[static_cast<size_t>(n)] = std::move(fight);
    FightCount = static_cast<uint16_t>(n);
  }
}

void TEventManage::EndRunningEvent() {
  // These are the gates tested by CheckTriggers and ClickEventNpc. One left set would keep the
  // player from starting any event after the running one has been dropped.
  EventBusy = InEvent = AwaitingReply = CheckRequested = QuestionOpen = StartedByClick = 0;
  SwallowRelease = 0;
  NpcTrigger = ZoneTrigger = AreaTrigger = TEventTrigger{};
  // The wait after a fight would ask the next server for a step of an event it never ran.
  DelayedRequestMs = 0;
}

void TEventManage::FreeSceneEvents() {
  for (auto& figure : g_MapNpcs) figure.reset();
  g_MapNpcs.Count = 0;
  g_MapNpcs.KindTen.fill(0);
  for (auto& role : roles_) role.reset();
  for (auto& door : doors_) door.reset();
  for (auto& mine : mines_) mine.reset();
  for (auto& surface : surfaces_) surface.reset();
  for (auto& fight : fights_) fight.reset();
  for (auto& event : events_) event.reset();
  // The counts must fall together with the slots: the loops over doors, mines and roles use each
  // slot up to the count without a null test.
  RoleCount = 0;
  DoorCount = MineCount = SurfaceCount = FightCount = EventCount = 0;
  EventIndex.fill(0);
  // This points into the role or door table just emptied and owns nothing, so it would be left
  // dangling.
  CurrentObject = nullptr;
  TalkText.clear();
  PlayerTalkText.clear();
  ChaseActive = 0;
  Chaser = 0;
  // What steps started on the scene's figures and tables goes with them.
  MovingNpcs.fill(TMovingNpc{});
  MovingCount = MovingActive = 0;
  TimedActive = TimedTicks = 0;
  TimedNpc = 0;
  // A treasure mark stands on the scene's map and plays until pushed out.
  for (TEveTreasureLight& light : TreasureLights) {
    // Only marks of kind 0 are ended; the others are not tied to this scene and play on.
    if (light.Kind == 0) light.Light.Number = 0;
  }
  SpeakingNpc = 0;
  CurrentMenu = CurrentEventFight = 0;
}

// ---------------------------------------------------------------------------------------
// Lookups.

namespace {

// Slot i of a runtime table holding `count` objects (slot 0 the default one); null outside.
template <typename T, size_t N>
T* SlotOf(const std::array<std::unique_ptr<T>, N>& table, int i, int count) {
  return i >= 0 && i <= count && static_cast<size_t>(i) < N ? table[static_cast<size_t>(i)].get()
                                                            : nullptr;
}

}  // namespace

TRole* TEventManage::Role(int i) const {
  return SlotOf(roles_, i, RoleCount);
}

TDoor* TEventManage::Door(int i) const {
  return SlotOf(doors_, i, DoorCount);
}

TMine* TEventManage::Mine(int i) const {
  return SlotOf(mines_, i, MineCount);
}

TSurface* TEventManage::Surface(int i) const {
  return SlotOf(surfaces_, i, SurfaceCount);
}

TFight* TEventManage::Fight(int i) const {
  return SlotOf(fights_, i, FightCount);
}

TEvent* TEventManage::Event(int i) const {
  return SlotOf(events_, i, EventCount);
}

// Goes through EventIndex to the slot. The range test protects the array access, and id 0 gives
// null, unlike Event(0), which gives the default object.
TEvent* TEventManage::EventById(int eventId) const {
  if (eventId < 1 || eventId > kMaxEvents) return nullptr;
  const int slot = EventIndex[static_cast<size_t>(eventId)];
  return slot == 0 ? nullptr : Event(slot);
}

// One linked event with its click flag is enough. The links are read from 1, and ids the scene
// does not have are passed over.
bool TEventManage::ClickStarts(const TZone& zone) const {
  for (int k = 1; k <= zone.LinkedCount && k <= kMaxNpcLinkedEvents; ++k) {
    const TEvent* event = EventById(zone.LinkedEvents[static_cast<size_t>(k)]);
    if (event && event->ClickFlag) return true;
  }
  return false;
}

bool TEventManage::HasOpenEvent(const TRole& role) const {
  for (int k = 1; k <= role.LinkedCount && k <= kMaxNpcLinkedEvents; ++k) {
    const TEvent* event = EventById(role.LinkedEvents[static_cast<size_t>(k)]);
    if (event && event->OpenFlag) return true;
  }
  return false;
}

// Message 20 with the sub number telling how the event began: 1 a clicked figure, 2 a figure come
// near, 4 a door zone, walked into or clicked. Callers fill in the trigger first. Without a
// connection nothing is sent.
void TEventManage::SendRequest(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(20, sub, 0);
}

// ---------------------------------------------------------------------------------------
// Triggers.

void TEventManage::CheckTriggers() {
  if (!g_Player) return;
  const int64_t moved =
      std::llabs(int64_t{g_Player->PosX} - CheckX) + std::llabs(int64_t{g_Player->PosY} - CheckY);
  // Checks when the pause is over or the player has moved more than 20 pixels, both axes added: 12
  // right and 9 down make 21 and check at once. The second condition keeps a fast player from
  // crossing a zone between two checks.
  if (!IsMsElapsed(kCheckPauseMs + 1, CheckTime) && moved <= kCheckDistance) return;
  CheckTime = platform::GetClock().Now();
  CheckX = g_Player->PosX;
  CheckY = g_Player->PosY;
  if (InEvent == 0 && EventBusy == 0 && AwaitingReply == 0 && !IsFighting(g_Player)) CheckZones();
  // The gates are tested afresh, because CheckZones may just have set EventBusy; a zone thus comes
  // before a near figure and one pass starts at most one event. InEvent holds back zones only.
  if (EventBusy == 0 && AwaitingReply == 0 && !IsFighting(g_Player)) CheckNpcProximity();
  if (ChaseActive != 0 && AwaitingReply == 0) MoveChaser();
}

void TEventManage::CheckZones() {
  if (!g_HumManage || g_HumManage->SceneReady == 0 || !g_Player) return;
  for (int i = 1; i <= DoorCount; ++i) {
    const TDoor& door = *doors_[static_cast<size_t>(i)];
    if (door.LinkedCount == 0 || !door.Contains(g_Player->PosX, g_Player->PosY)) continue;
    // Still in the zone that fired last, so it does not fire again until the player has left it.
    // Where zones overlap, the lowest number decides and the later ones are not looked at.
    if (i == LastZone) return;
    LastZone = static_cast<uint16_t>(i);
    ZoneTrigger = TEventTrigger{static_cast<uint16_t>(i), FileNumber, 8};
    // A pointer into the door table, valid until FreeSceneEvents.
    CurrentObject = &door;
    EventBusy = 1;
    SendRequest(4);
    Call(EventNeighbours.HideMallForms);
    if (door.LightKind != 0 && MouseInfo) MouseInfo->SetCursorState(kDoorCursorState);
    if (joCursor) joCursor->ChangeCursor(0);
    // Walking into a zone stops the player following the mouse.
    HeldWalk = 0;
    g_Player->ZoneSceneId = 0;
    g_Player->ZoneSceneValue = 0;
    return;
  }
  // Reached only when the player stands in no door zone with linked events; forgetting the last
  // one lets it fire at the next entry.
  LastZone = 0;
}

void TEventManage::CheckNpcProximity() {
  if (!g_HumManage || g_HumManage->SceneReady == 0 || !g_Player) return;
  const int32_t reach = g_Player->DefaultSpeed != 0 ? kNearDefaultSpeed : kNearOtherSpeed;
  for (int i = 1; i <= RoleCount; ++i) {
    const TRole& role = *roles_[static_cast<size_t>(i)];
    const TMapNpc* npc = MapNpc(i);
    if (!npc || npc->VisState == 2 || npc->VisState == 4) continue;
    if (role.LinkedCount == 0 || HasClickArea(role)) continue;
    // The reach is a square, measured on each axis alone: at reach 40, a figure 40 right and 40
    // down is still near.
    if (std::llabs(int64_t{g_Player->PosX} - npc->PosX) > reach ||
        std::llabs(int64_t{g_Player->PosY} - npc->PosY) > reach)
      continue;
    // The pause is kept per figure, so one that has just triggered does not hold back its
    // neighbours. The loop goes on to the next figure and the first that passes all tests wins.
    if (!IsMsElapsed(kProximityPauseMs, npc->LastTriggerTime)) continue;
    if (!HasOpenEvent(role)) continue;
    NpcTrigger = TEventTrigger{static_cast<uint16_t>(i), FileNumber, 2};
    CurrentEventNpc = i;
    CurrentObject = &role;
    EventBusy = 1;
    SendRequest(2);
    return;
  }
}

void TEventManage::MoveChaser() {
  TMapNpc* npc = MapNpc(Chaser);
  const TRole* role = Role(Chaser);
  // Number 0 is tested by itself, because slot 0 holds a default role and would not show up as
  // null.
  if (!npc || !role || Chaser == 0) {
    ChaseActive = 0;
    return;
  }
  // Sends the figure back to its role's own place. The target is set again at each call until the
  // figure stands there; then the chase ends and the figure takes its standing pose with the
  // role's facing.
  npc->TargetX = ClampToInt32(int64_t{role->X} + MapOffsetX());
  npc->TargetY = ClampToInt32(int64_t{role->Y} + MapOffsetY());
  if (npc->PosX != npc->TargetX || npc->PosY != npc->TargetY) return;
  ChaseActive = 0;
  Caught = 0;
  npc->Frame = static_cast<uint8_t>(kStandingPose + role->Facing);
}

void TEventManage::ClickEventNpc() {
  if (!g_Player) return;
  const int32_t pointed =
      g_HumManage && g_HumManage->Pointed.Flag != 0 ? g_HumManage->Pointed.Number : 0;
  if (g_Player->Fishing != 0) {
    SystemNotice("正在釣魚中，取消動作"_b5, 2000);
    return;
  }
  // While gathering by itself the player may still click the thing being gathered; anything else
  // is refused with a notice. With nothing pointed at, the number compared is 0.
  if (g_Player->AutoGather != 0 && pointed != g_Player->GatherTarget) {
    SystemNotice("自動採集中，取消動作"_b5, 2000);
    return;
  }
  if (Ask(EventNeighbours.StarMapBusy, false) || ClickEventNpcBlocked()) return;
  // No NPC talks to a player asleep at the inn.
  if (Ask(FigureNeighbours.Resting, false)) return;
  // Cleared before the gates below, so the click takes away the shown talk even when it only moves
  // a running event on.
  TalkText.clear();
  PlayerTalkText.clear();
  if (CheckRequested != 0) return;
  if (EventBusy != 0 && !IsFighting(g_Player) && AwaitingReply == 0) {
    CheckRequested = 1;  // a talk line goes on
    return;
  }
  if (AwaitingReply != 0 || IsFighting(g_Player)) return;
  if (!g_HumManage || g_HumManage->Pointed.Flag == 0 || g_HumManage->Pointed.Kind != kObjectMapNpc)
    return;
  const int index = g_HumManage->Pointed.Index;
  // Index 0 is excluded explicitly, since Role(0) would return the default role instead of null.
  const TRole* role = index >= 1 ? Role(index) : nullptr;
  TMapNpc* npc = MapNpc(index);
  if (!role || !npc || role->LinkedCount == 0) return;
  if (HasClickArea(*role)) {
    // Such a figure answers only after it has arrived, with no player action pending, and from
    // less than 170 pixels on both axes: 169 is accepted, 170 is not.
    if (npc->Arrived == 0 || g_Player->PendingActions != 0) return;
    if (std::llabs(int64_t{g_Player->PosX} - npc->PosX) >= kClickReach ||
        std::llabs(int64_t{g_Player->PosY} - npc->PosY) >= kClickReach)
      return;
  }
  if (role->NpcId == kRuleNpc) npc->StopWalk();
  NpcTrigger = TEventTrigger{static_cast<uint16_t>(index), FileNumber, 1};
  CurrentEventNpc = index;
  CurrentObject = role;
  EventBusy = 1;
  Call(EventNeighbours.HideMallForms);
  SendRequest(1);
}

bool TEventManage::ClickZone(int32_t mouseX, int32_t mouseY) {
  // The zones hold world pixels with the map offset already added, so the mouse point only needs
  // the view's corner.
  const int32_t x = ClampToInt32(int64_t{mouseX} + (Map ? Map->ViewX : 0));
  const int32_t y = ClampToInt32(int64_t{mouseY} + (Map ? Map->ViewY : 0));
  for (int i = 1; i <= DoorCount; ++i) {
    const TDoor& door = *doors_[static_cast<size_t>(i)];
    // Unlike walking in, a click needs a linked event with the click flag. A door without one is
    // passed over, so a door beneath it can still answer.
    if (!door.Contains(x, y) || !ClickStarts(door)) continue;
    ZoneTrigger = TEventTrigger{static_cast<uint16_t>(i), FileNumber, 4};
    CurrentObject = &door;
    EventBusy = 1;
    SendRequest(4);
    StartedByClick = 1;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// NPC slots.

int TEventManage::TakeNpcSlot(int npc) const {
  // Only finds a slot; the caller fills it. The search runs to the end even after a free one is
  // found, because the figure may be held further on. With slots 5, 0, 7, 0, figure 9 gets slot 2
  // and figure 7 gets 0, as does any figure when all are taken.
  int free = 0;
  for (int s = 1; s <= kNpcSlots; ++s) {
    const int held = NpcSlots[static_cast<size_t>(s)].Npc;
    if (held == npc && npc != 0) return 0;
    if (held == 0 && free == 0) free = s;
  }
  return free;
}

bool TEventManage::RemoveSceneNpc(int npc) {
  for (int s = 1; s <= kNpcSlots; ++s) {
    TNpcSlot& slot = NpcSlots[static_cast<size_t>(s)];
    if (slot.Npc == 0 || slot.Npc != npc) continue;
    // The slot is emptied even when its figure no longer exists. The saved pose is not put back
    // here; the figure just walks on.
    if (TMapNpc* figure = MapNpc(npc)) {
      figure->InEvent = 0;
      figure->ResumeWalk();
      figure->FaceMoveTarget();
    }
    slot = TNpcSlot{};
    return true;
  }
  return false;
}

void TEventManage::RestoreNpcPoses() {
  // The poses live in the slots, so this has to run before ClearSlots. It leaves the slots filled,
  // and ClearSlots in turn does not touch the figures.
  for (int s = 1; s <= kNpcSlots; ++s) {
    const TNpcSlot& slot = NpcSlots[static_cast<size_t>(s)];
    TMapNpc* figure = slot.Npc != 0 ? MapNpc(slot.Npc) : nullptr;
    if (!figure) continue;
    figure->Frame = slot.Pose;
    figure->InEvent = 0;
    figure->ResumeWalk();
    figure->FaceMoveTarget();
  }
}

void TEventManage::ClearSlots() {
  NpcSlots.fill(TNpcSlot{});
}

// ---------------------------------------------------------------------------------------
// The developer view.

void TEventManage::DrawEventAreas(const TDrawTarget& target, bool is555) const {
  int32_t dx = Map ? -Map->ViewX : 0;
  int32_t dy = Map ? -Map->ViewY : 0;
  if (g_Player) {
    // With a player, the shift from world to screen is taken from the player's own two positions,
    // so the outlines line up with the drawn player; the view is the fallback.
    dx = ClampToInt32(int64_t{g_Player->ScreenX} - g_Player->PosX);
    dy = ClampToInt32(int64_t{g_Player->ScreenY} - g_Player->PosY);
  }
  const auto outline = [&](const TZone& zone, uint32_t colour) {
    const int64_t left = int64_t{zone.Left} + dx;
    const int64_t top = int64_t{zone.Top} + dy;
    CanvasRectangle(target, is555,
                    TRect{MapCoord(left), MapCoord(top), MapCoord(left + zone.Width),
                          MapCoord(top + zone.Height)},
                    colour, 3, std::nullopt);
  };
  for (int i = 1; i <= DoorCount; ++i) outline(*doors_[static_cast<size_t>(i)], 0xAAAA00);
  for (int i = 1; i <= MineCount; ++i) outline(*mines_[static_cast<size_t>(i)], 0xAA00AA);
  const int32_t viewX = Map ? Map->ViewX : 0;
  const int32_t viewY = Map ? Map->ViewY : 0;
  for (int i = 1; i <= RoleCount; ++i) {
    const TRole& role = *roles_[static_cast<size_t>(i)];
    if (!HasClickArea(role)) continue;
    // A role's position lacks the map offset, unlike the zones outlined above, so it is added
    // here.
    const int64_t x = int64_t{role.X} + MapOffsetX() - viewX;
    const int64_t y = int64_t{role.Y} + MapOffsetY() - viewY;
    const TRect area{MapCoord(x - role.ClickHalfWidth), MapCoord(y - role.ClickHalfHeight),
                     MapCoord(x + role.ClickHalfWidth), MapCoord(y + role.ClickHalfHeight)};
    // The cross-hatched brush: lines every eight pixels across the area, those on the target.
    constexpr uint32_t kHatch = 0x800080;
    // Moves a start left of or above the target forward by whole steps of 8: -20 becomes -20+24 =
    // 4. The lines thus keep their place relative to the area when it is partly off the screen,
    // without looping over unseen ones.
    const auto firstOn = [](int64_t from) { return from >= 0 ? from : from + (-from + 7) / 8 * 8; };
    for (int64_t line = firstOn(int64_t{area.Top} + 8);
         line < std::min<int64_t>(area.Bottom, target.Height); line += 8)
      CanvasRectangle(target, is555,
                      TRect{area.Left, MapCoord(line), area.Right, MapCoord(line + 1)}, kHatch, 1,
                      kHatch);
    for (int64_t line = firstOn(int64_t{area.Left} + 8);
         line < std::min<int64_t>(area.Right, target.Width); line += 8)
      CanvasRectangle(target, is555,
                      TRect{MapCoord(line), area.Top, MapCoord(line + 1), area.Bottom}, kHatch, 1,
                      kHatch);
    CanvasRectangle(target, is555, area, 0xFF0000, 3, std::nullopt);
  }
}

// ---------------------------------------------------------------------------------------
// Requests and installation.

namespace {

void DrawEventAreasOnBackSurface() {
  if (!EventManage) return;
  if (Twb_MemSur* back = DrawableBackSurface())
    EventManage->DrawEventAreas(*back, UIDisplay.Pixel555);
}

}  // namespace

void AddEventFramePhases(TFrameLoop& frame) {
  frame.Add(TFramePhase::kLateSteps, [] {
    if (!EventManage) return;
    if (g_Player && g_Player->VehicleSeat == 2) return;  // a passenger follows the driver
    if (EventNeighbours.TopUpShown && EventNeighbours.TopUpShown()) return;
    EventManage->CheckTriggers();
  });
  // Over the figures, after the scene effects' front pass.
  frame.Add(TFramePhase::kWorldFront, [] {
    if (EventManage) EventManage->DrawTreasureLights(FrameTarget());
  });
}

void InstallEventManage() {
  FlowNeighbours.RestartSceneMusic = RestartSceneMusic;
  SceneNeighbours.SetHouseName = [](uint16_t scene) {
    if (EventManage) EventManage->SetHouseName(scene);
  };
  // Shared by the two functions below, so the object made by the first can be released by the
  // second after this function has returned.
  auto owned = std::make_shared<std::unique_ptr<TEventManage>>();
  RegisterCreationEntry(TCreationEntry{36, "EventManage",
                                       [owned] {
                                         *owned = std::make_unique<TEventManage>();
                                         EventManage = owned->get();
                                         // The form runs its creation once.
                                         if (!Form1) return;
                                         AddEventFramePhases(Form1->Frame);
                                         AddEventStepPhases(Form1->Frame);
                                         Form1->Hooks.TestDrawing.DrawEventAreas =
                                             DrawEventAreasOnBackSurface;
                                       },
                                       [owned] {
                                         // Set to null before the object is destroyed, so nothing
                                         // called during the destruction can reach it through the
                                         // global.
                                         EventManage = nullptr;
                                         owned->reset();
                                       }});
  // The callbacks look EventManage up when they run, so they may be installed before it is created
  // and give their neutral answer when there is none.
  WalkNeighbours.ScriptedWalk = [](TMapNpc& npc) {
    return EventManage && EventManage->ScriptedWalk(npc);
  };
  GroundNeighbours.EventFigurePoint = []() -> std::optional<TPoint> {
    return EventManage ? EventManage->EventFigurePoint() : std::nullopt;
  };
  MapNeighbours.FloorState = [](uint8_t floor) -> uint8_t {
    // A floor number beyond the table reads as state 0.
    return EventManage && floor < EventManage->FloorStates.size() ? EventManage->FloorStates[floor]
                                                                  : 0;
  };
  // The client reset: the scene's events go, and an event that was running with them (its
  // server is gone) does not hold the next log-in's player.
  ResetSteps.Add(TResetStep::kSceneContent, [] {
    // An event's film goes with it: its lock would hold the next log-in's input and steps.
    if (FCtrl) FCtrl->MovieMode = 0;
    if (!EventManage) return;
    EventManage->FreeSceneEvents();
    // FreeSceneEvents does not reset the event gates, so both calls are needed.
    EventManage->EndRunningEvent();
    // The music an event chose ends with the session it ran in.
    EventManage->EventMusic.clear();
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kEventFlags, [] {
    if (EventManage) EventManage->SceneFlags.fill(0);
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kLoadMap, [] {
    if (!Map) return;
    const uint16_t scene = MapPlayer.SceneId();
    const bool copy = DupMisManage && DupMisManage->IsDupScene(scene);
    // A copied scene has no map file number of its own here: its template's number names the file,
    // and any other scene uses its own.
    Map->LoadMap("data\\" + std::to_string(copy ? DupMisManage->GetTemplateScene(scene) : scene) +
                 ".Map");
    Map->SetViewOrigin(0, 0);
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kSceneEvents, [] {
    if (!EventManage) return;
    // This entry does not pass through TEventManage::EnterScene, so the arrival fields are filled
    // from MapPlayer afterwards to agree with the scene just loaded.
    EventManage->LoadSceneEvents();
    EventManage->CurrentEventText.clear();
    EventManage->CurrentEventCounter = 0;
    const uint16_t scene = MapPlayer.SceneId();
    EventManage->ArrivalScene = scene;
    EventManage->ArrivalName = FSceneData ? FSceneData->RecordOfId(scene).Name : std::string();
  });
}
