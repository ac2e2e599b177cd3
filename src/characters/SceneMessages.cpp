/*
 * Applies the server's messages about who is in the scene and where: own and other players'
 * records, scene changes, warps and the notice that the scene is entered. A scene change for the
 * own player records the destination in the connection and raises a hold, and ArriveScene then
 * enters the new scene, clears what belonged to the old one and answers with 12/1. Later 5/4 marks
 * the scene ready. Scene, floor and position are kept both in g_Player and in MapPlayer, so they
 * are changed through the small setters here, which write both.
 */
#include "characters/SceneMessages.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneLights.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/HandlerNeeds.h"
#include "support/AccountKinds.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/FT_SceneEffect.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/Se_SmallMap.h"
#include "world/se_CloudFloat.h"

TSceneNeighbours SceneNeighbours;

namespace {

constexpr uint8_t kAppearance = 3;
constexpr uint8_t kJoin = 4;
constexpr uint8_t kState = 5;
constexpr uint8_t kWarp = 7;
constexpr uint8_t kSceneChange = 12;
constexpr uint8_t kArrived = 1;
constexpr uint8_t kDisplaySwitch = 92;

// Limits in bytes, not characters: a Big5 character takes two, so 17 bytes hold at most eight of
// them and 14 hold seven.
constexpr size_t kNameBytes = 17;
constexpr size_t kTitleBytes = 14;
constexpr uint8_t kHighestSlot = 6;
// What a game master's figure shows.
constexpr uint16_t kMasterFigure = 206;
constexpr int16_t kMasterAppearance = 84;
// Message 12: the flag pairs start after the fixed fields.
constexpr size_t kFlagPairsAt = 14;
constexpr int kFlagPairs = 6;
constexpr uint8_t kArrivalPose = 8;
constexpr uint8_t kKeepDirection = 255;
constexpr uint8_t kTransition = 255;
constexpr uint8_t kHeldMovie = 2;
constexpr int32_t kWindDir = 32;
constexpr int32_t kWindSpeed = 3;
constexpr uint8_t kSeaTravel = 2;
constexpr uint32_t kTeamNoticeMs = 4000;

// The arrival's own hold flag.
bool OwnArrivalHold = false;

bool IsMaster(int32_t id) {
  return IsGameMasterKind(AccountKindOfId(id));
}

// Has to run after the ordinary look is stored, which would otherwise replace it; ApplyOwnPlayer,
// ApplyJoin and RefreshFigure call it in that order.
void ShowAsMaster(THuman& figure) {
  figure.BodyType = 0;
  figure.BodyLook = kMasterFigure;
}

uint16_t PlayerScene() {
  // Without a player the scene reads as 0.
  return g_Player ? g_Player->SceneId : 0;
}

// The player's scene and position as the map reads them. The floor goes along: a player
// made anew after the client reset starts on floor 0, not on the last log-in's floor.
void SetPlayerScene(uint16_t scene) {
  // Needs a player; RevAppearance and RevWarp check for one before they get here.
  g_Player->SceneId = scene;
  MapPlayer.SetScene(scene);
  MapPlayer.SetHomeFloor(g_Player->HomeFloor);
}

// The player's home floor as the map and the event manager read it (which map a home scene
// loads, its effects).
void SetPlayerHomeFloor(uint8_t floor) {
  g_Player->HomeFloor = floor;
  MapPlayer.SetHomeFloor(floor);
}

void PlaceFigure(THuman& figure, int32_t x, int32_t y) {
  figure.SetMapPosition(x, y);
  // Other figures are done at this point. The own player's position is copied to MapPlayer as
  // well, with the screen position taken after SetMapPosition has run.
  if (&figure != g_Player) return;
  MapPlayer.SetMapPosition(x, y);
  MapPlayer.SetScreenPosition(figure.ScreenX, figure.ScreenY);
}

// The walk in progress is dropped: no path points are left to walk.
void ClearMoveCounters(THuman& figure) {
  figure.PathCount = 0;
  figure.PathIndex = 0;
}

// Clouds over the current map, with the wind's direction and speed; none at sea.
void StartClouds() {
  // Transport modes other than 0 all go without clouds, and so does a call before the player, the
  // cloud manager or the map exists.
  if (!g_Player || g_Player->TransportMode != 0 || !CloudManage || !Map) return;
  CloudManage->InitClouds(*Map);
  CloudManage->SetWindDir(kWindDir);
  CloudManage->SetWindSpeed(kWindSpeed);
}

void LogRejected(std::string_view why, size_t length) {
  WriteErrorLog("RevMessage-003: " + std::string(why) + " (" + std::to_string(length) + " bytes)");
}

// The own player's fields, in message order, read whole before any is stored.
struct TOwnPlayer {
  int32_t Id = 0;
  uint8_t BodyType = 0;
  uint16_t Scene = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t Appearance1 = 0;
  uint8_t Appearance2 = 0;
  uint8_t FigureCode = 0;
  int32_t Look1 = 0;
  int32_t Look5 = 0;
  std::vector<uint16_t> Items;
  uint16_t Wins = 0;
  uint8_t Rank = 0;
  uint8_t ArenaWins = 0;
  std::string Name;
  std::string Title;
  std::array<uint8_t, 4> Emotions{};
  uint8_t VipLevel = 0;
  uint16_t VipPoints = 0;
  uint16_t ArenaValueA = 0;
  uint8_t ArenaValueB = 0;
  uint8_t ByteF = 0;
  uint8_t Vitality = 0;

  void Read(TMessageView& m) {
    // Positions count from 1, so this goes back to the first field.
    m.Seek(1);
    Id = m.ReadLong();
    BodyType = m.ReadByte();
    Scene = m.ReadWord();
    X = m.ReadWord();
    Y = m.ReadWord();
    Appearance1 = m.ReadByte();
    Appearance2 = m.ReadByte();
    FigureCode = m.ReadByte();
    Look1 = m.ReadLong();
    Look5 = m.ReadLong();
    // The count is one byte, so the list has at most 255 items. A count larger than the message
    // can hold makes the read short, and RevAppearance then rejects the whole record.
    Items.resize(m.ReadByte());
    for (uint16_t& item : Items) item = m.ReadWord();
    Wins = m.ReadWord();
    Rank = m.ReadByte();
    ArenaWins = m.ReadByte();
    Name = std::string(CutBig5(m.ReadString(), kNameBytes));
    Title = std::string(CutBig5(m.ReadString(), kTitleBytes));
    for (uint8_t& emotion : Emotions) emotion = m.ReadByte();
    VipLevel = m.ReadByte();
    VipPoints = m.ReadWord();
    ArenaValueA = m.ReadWord();
    ArenaValueB = m.ReadByte();
    ByteF = m.ReadByte();
    Vitality = m.ReadByte();
  }
};

void SendDisplaySwitch(const TMessageContext& context) {
  context.Connect().SedMessage(kDisplaySwitch, 0, 0);
}

void ApplyOwnPlayer(const TMessageContext& context, const TOwnPlayer& f) {
  TPlayer& player = *g_Player;
  // From here on the player's id is set, which makes RevAppearance read the next message of major
  // 3 as another player's record.
  player.Id = f.Id;
  PlayerLogin().LoginRecordId = f.Id;
  player.Present = 1;
  player.BodyType = f.BodyType;
  SetPlayerScene(f.Scene);
  player.PosX = f.X;
  player.PosY = f.Y;
  player.Look2 = f.Appearance1;
  player.HeadLook = f.Appearance2;
  player.BodyLook = f.FigureCode;
  // The world list's spare entry is made on first use. It takes the body type and figure code as
  // sent, before a game master's look replaces them on the player.
  std::unique_ptr<TWorldPlayer>& spare = WHumManage->Spare();
  if (!spare) spare = std::make_unique<TWorldPlayer>();
  spare->BodyType = f.BodyType;
  spare->FigurePic = f.FigureCode;
  if (IsMaster(f.Id)) {
    ShowAsMaster(player);
    player.Look2 = kMasterAppearance;
  }
  THumManage::SeparatePatt(player.LookPattern, f.Look1, 255, 1);
  THumManage::SeparatePatt(player.LookPattern, f.Look5, 255, 5);
  for (uint16_t item : f.Items) {
    const uint8_t slot = Ask(WorldItemFacts.EquipSlot, uint8_t{255}, item);
    // An item without a known slot answers 255, which is above 6, and is skipped. If two items
    // name the same slot, the later one stays.
    if (slot > kHighestSlot) continue;
    TEquip& equip = player.Equip[slot];
    equip.ItemId = item;
    equip.SlotNo = slot;
    equip.PicIndex = Ask(WorldItemFacts.IconIndex, int32_t{-1}, item);
  }
  player.TeamScore = f.Wins;
  player.TeamRank = f.Rank;
  player.DuelWins = f.ArenaWins;
  player.Name = f.Name;
  player.Title = f.Title;
  Call(SceneNeighbours.SetEmotionTitle, f.Title);
  player.Emotions = f.Emotions;
  Call(SceneNeighbours.RefreshEmotionSettings);
  player.VipLevel = f.VipLevel;
  player.VipPoints = f.VipPoints;
  player.ArenaValueA = f.ArenaValueA;
  player.ArenaValueB = f.ArenaValueB;
  player.ByteF = f.ByteF;
  player.ArenaVitality = f.Vitality;

  PlaceFigure(player, f.X, f.Y);
  player.ResetMoveSpeed();
  context.Ctrl().EnterScene();
  if (Map) Map->CenterView(f.X, f.Y);
  // CenterView has moved the view since the first placement, so the map and screen positions are
  // set again before the warp.
  PlaceFigure(player, f.X, f.Y);
  player.Appeared = 0;
  player.WarpTo(f.X, f.Y);
  StartClouds();
  SendDisplaySwitch(context);
}

// Another player of a join record (major 3 after the own player, major 4): listed, and
// placed as a figure when in the player's scene. True when a figure was placed.
bool ApplyJoin(const TJoinRecord& record, bool cameIntoView) {
  // A record the world list refuses goes no further: no list refresh and no figure.
  if (!WHumManage->AddFromRecord(record)) return false;
  if (!cameIntoView) Call(SceneNeighbours.RefreshSocialLists, record.Id);
  // A player in another scene stays in the world list but gets no figure here.
  if (!g_HumManage || record.SceneId != PlayerScene()) return false;
  const int slot = g_HumManage->SlotForId(record.Id);
  // Slot 0 means there is no place for the figure; the player remains listed.
  if (slot == 0) return false;
  TPlayers& figure = g_HumManage->FigureInSlot(slot);
  figure.DisplayByte = record.DisplayByte;
  WHumManage->CopyToHuman(record.Id, figure);
  g_HumManage->UpdateTop();
  // The figure is put at the record's own point, after the listed data has been copied to it.
  figure.SetMapPosition(record.X, record.Y);
  figure.WarpTo(record.X, record.Y);
  // Marks a figure that came into view (major 4), as against one that was there when the player
  // arrived (major 3).
  figure.Appeared = cameIntoView ? 1 : 0;
  if (IsMaster(record.Id)) ShowAsMaster(figure);
  return true;
}

// One major carries two kinds of record, and the player's id tells them apart: 0 means the message
// describes the own player, another value means it describes somebody else. The first message
// after log-in sets the id from LoginRecordId, so that value decides how this message is read.
void RevAppearance(const TMessageContext& context, TMessageView& m) {
  TFCtrl& ctrl = context.Ctrl();
  if (ctrl.LoggedIn == 0) {
    if (g_Player) g_Player->Id = PlayerLogin().LoginRecordId;
    ctrl.LoggedIn = 1;
  }
  // Later messages wait 50 ms on the clock while the frames go on.
  ctrl.PauseReceive(context.Clock().GetTickCount());
  if (!Need(context, g_Player, "player")) return;
  if (g_Player->Id == 0) {
    TOwnPlayer own;
    own.Read(m);
    if (m.IsShort()) return LogRejected("own player cut short", m.size());
    return ApplyOwnPlayer(context, own);
  }
  TJoinRecord record;
  record.Read(m);
  if (m.IsShort()) return LogRejected("player record cut short", m.size());
  if (ApplyJoin(record, false)) SendDisplaySwitch(context);
}

// Differs from the second half of RevAppearance in that the social lists are not refreshed and no
// display switch is sent.
void RevJoin(const TMessageContext&, TMessageView& m) {
  TJoinRecord record;
  record.Read(m);
  if (m.IsShort()) return LogRejected("join record cut short", m.size());
  ApplyJoin(record, true);
}

// Message 12 and message 7 (without the event index and the pairs).
struct TSceneMove {
  int32_t Id = 0;
  uint16_t Scene = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint16_t Event = 0;
  uint8_t Floor = 0;
  std::vector<std::pair<uint8_t, uint8_t>> Pairs;
  bool HasFlags = false;
  void Read(TMessageView& m) {
    Id = m.Long(1);
    Scene = m.Word(5);
    X = m.Word(7);
    Y = m.Word(9);
    Event = m.Word(11);
    Floor = m.Byte(13);
    // True from size 14 on, although a full pair needs 15. With the flag set and no pairs read,
    // RevSceneChange passes on five zero flags.
    HasFlags = m.size() >= kFlagPairsAt;
    // Pair k ends at byte 15 + 2k. A size of 18 gives pairs at 14 and 16, as the third would need
    // 19, and the single byte left at 18 is ignored.
    for (size_t k = 0; k < kFlagPairs && m.size() >= kFlagPairsAt + 1 + 2 * k; ++k)
      Pairs.emplace_back(m.Byte(kFlagPairsAt + 2 * k), m.Byte(kFlagPairsAt + 1 + 2 * k));
  }
};

// Like TSceneMove up to the Y coordinate, but without the event index, so the floor is at byte 11
// and not 13.
struct TWarp {
  int32_t Id = 0;
  uint16_t Scene = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t Floor = 0;
  void Read(TMessageView& m) {
    Id = m.Long(1);
    Scene = m.Word(5);
    X = m.Word(7);
    Y = m.Word(9);
    Floor = m.Byte(11);
  }
};

// A listed player's figure refreshed and put at a point after a scene change or a warp.
TPlayers* RefreshFigure(int32_t id, int32_t x, int32_t y, bool clearCounters) {
  TPlayers* figure = SceneHuman(g_HumManage ? g_HumManage->IndexOfId(id) : 0);
  if (!figure) return nullptr;
  WHumManage->CopyToHuman(id, *figure);
  // A warp drops the walk in progress; a scene change passes false and leaves the path counters
  // alone.
  if (clearCounters) ClearMoveCounters(*figure);
  figure->SetMapPosition(x, y);
  figure->ResetMoveSpeed();
  figure->WarpTo(x, y);
  if (IsMaster(figure->Id)) ShowAsMaster(*figure);
  return figure;
}

// The arrival keeps a hold of its own beside the event manager's, so that a missing event
// manager can never leave dispatch held for good.
bool EventHold() {
  return OwnArrivalHold || Ask(SceneNeighbours.EventHold, false);
}

void SetEventHold(bool on) {
  OwnArrivalHold = on;
  Call(SceneNeighbours.SetEventHold, on);
}

void RevSceneChange(const TMessageContext& context, const TSceneMove& f) {
  if (!Need(context, g_Player, "player")) return;
  TPlayer& player = *g_Player;
  if (player.TeleportEffectOn != 0) Call(SceneNeighbours.TeleportEffect);
  if (player.GpsEffectOn != 0) player.StartGpsEffect(1, 0);
  player.PrevSceneId = player.SceneId;
  if (f.Id != player.Id) {
    // The world list learns the new scene whether or not the player can be seen. A figure is added
    // when that scene is the own one and removed otherwise.
    WHumManage->SetScene(f.Id, f.Scene);
    if (g_HumManage) {
      if (f.Scene == player.SceneId) {
        g_HumManage->AddWorldFigure(f.Id);
      } else {
        g_HumManage->RemoveFigure(f.Id);
      }
    }
    // For a player who left the scene the figure has just been removed, so there is normally none
    // to refresh and the floor is not stored.
    if (TPlayers* figure = RefreshFigure(f.Id, f.X, f.Y, false)) figure->HomeFloor = f.Floor;
    return;
  }
  if (player.PendingPose != 0) {
    // Cleared before the pose is played, so one pending pose gives one arrival pose.
    player.PendingPose = 0;
    Call(SceneNeighbours.DoAction, player, kArrivalPose, kKeepDirection, uint8_t{255});
  }
  SetPlayerHomeFloor(f.Floor);
  if (f.HasFlags) {
    // The second byte of a pair is the index and the first its value: the pair (1, 3) sets
    // flags[3] to 1. Indexes past 4 are dropped, and flags the message does not name go out as 0.
    std::array<uint8_t, 5> flags{};
    for (const auto& [value, index] : f.Pairs) {
      if (index < flags.size()) flags[index] = value;
    }
    Call(SceneNeighbours.SetSceneFlags, flags);
  }
  TFConnect& connect = context.Connect();
  // The destination is recorded and nothing more; player.SceneId is not written here.
  connect.DestScene = f.Scene;
  connect.DestX = f.X;
  connect.DestY = f.Y;
  connect.DestEvent = f.Event;
  // Must be raised before connect.ArriveScene below, since ArriveScene returns at once when no
  // hold is set.
  SetEventHold(true);
  context.Ctrl().HoldDispatch = 1;
  // Stays 0 until RevInScene sets it to 1.
  if (g_HumManage) g_HumManage->SceneReady = 0;
  connect.ArriveScene();
}

// The arrival in the destination that the last scene change recorded.
void ArriveScene(TFConnect& connect) {
  // Without a hold there is no arrival to carry out, so a stray or repeated call changes nothing.
  if (!EventHold()) return;
  const uint16_t scene = connect.DestScene;
  // The name is empty while no scene data is loaded; the arrival goes on without it.
  const std::string name = FSceneData ? FSceneData->RecordOfId(scene).Name : std::string();
  // The event manager has to know the destination before EventEnterScene is called.
  Call(SceneNeighbours.SetEventDestination, scene, connect.DestX, connect.DestY, connect.DestEvent,
       name);
  if (g_HumManage) g_HumManage->SceneName = name;
  Call(SceneNeighbours.EventEnterScene);
  if (Map) Map->PaintGround(FrameTarget());
  Call(SceneNeighbours.EndRunningEvent);
  // The hold raised by RevSceneChange or RevWarp ends here, and HoldDispatch with it, before the
  // old scene is cleared away.
  SetEventHold(false);
  TFCtrl& ctrl = connect.Context().Ctrl();
  ctrl.HoldDispatch = 0;
  // Drops the figures of the old scene. Those of the new one come back through the join and
  // appearance records.
  if (g_HumManage) g_HumManage->FreeAll();
  Call(SceneNeighbours.ClearGroundItems);
  Call(SceneNeighbours.ResetVehicles);
  if (g_Player) {
    // The team of the old scene is gone with it; the new scene's team list restores it.
    g_Player->TeamRole = 0;
    g_Player->TeamLeaderId = 0;
    g_Player->TeamMarkId = 0;
    g_Player->TeamCount = 0;
    g_Player->TeamMembers = {};
    g_Player->SceneStateByte = 0;
  }
  // The player's three extra light slots.
  if (g_Player) g_Player->ResetLightSequence();
  if (EffectManage) EffectManage->ClearEffects();
  // The empty answer 12/1, sent once the old scene's figures, ground items, team and effects have
  // been cleared.
  connect.SedMessage(kSceneChange, kArrived, 0);
  // A held movie (mode 2) ends here if a cut-scene was requested; other modes, and a held one
  // without a request, go on.
  if (ctrl.MovieMode == kHeldMovie && Ask(SceneNeighbours.CutSceneRequested, false)) {
    Call(SceneNeighbours.ClearCutSceneRequest);
    ctrl.MovieMode = 0;
  }
  StartClouds();
  if (g_HumManage) g_HumManage->SceneId = PlayerScene();
  if (Map) Map->GroundWarningShown = 0;
  if (g_Player) g_Player->PackWarningShown = 0;
  if (g_Player) g_Player->DigState = 0;
  // At sea the frame shows the explored map of the new scene; elsewhere it is put back in
  // its compact form (saving what was explored) and hidden.
  if (MapFrame) {
    if (g_Player && g_Player->TransportMode == kSeaTravel && Map) {
      MapFrame->SetMap(*Map, MapPlayer.SceneId());
      MapFrame->Show();
    } else {
      MapFrame->Reset();
      MapFrame->Hide();
    }
  }
  ClearSceneLights();
  Call(SceneNeighbours.HideSceneWindows);
  // The player's own home: a home scene whose utensil owner is the player. Elsewhere the furniture
  // button is hidden.
  const bool ownHome = IsHomeScene(scene) && g_Player &&
                       Ask(SceneNeighbours.UtensilOwnerId, int32_t{0}) == g_Player->Id;
  if (!ownHome) Call(SceneNeighbours.HideFurnitureButton);
  Call(SceneNeighbours.HideRetainedFurniture);
  // The way mark shows on the indoor floors of a home and is hidden everywhere else.
  Call(SceneNeighbours.SetWayMarkVisible,
       IsHomeScene(scene) && g_Player && IsHomeIndoorFloor(g_Player->HomeFloor));
  if (Form1) {
    Form1->StartTransition(kTransition);
    // Left with the form as a pending step, so the music is not restarted by this function itself.
    Form1->PendingStep = [] { Call(FlowNeighbours.RestartSceneMusic); };
  }
}

void RevWarp(const TMessageContext& context, const TWarp& f) {
  if (!Need(context, g_Player, "player")) return;
  TPlayer& player = *g_Player;
  if (f.Id == player.Id) {
    // A path begun before the warp leads from the old place, so it is dropped before the player is
    // moved.
    ClearMoveCounters(player);
    SetPlayerScene(f.Scene);
    // Has to follow SetPlayerScene, which hands the map the player's old floor. Outside a home the
    // floor byte is ignored.
    if (IsHomeScene(f.Scene)) SetPlayerHomeFloor(f.Floor);
    if (IsHomeScene(player.SceneId)) {
      // A warp into a home goes through the full arrival without a message 12. ArriveScene does
      // nothing without the hold, so the hold is raised first.
      SetEventHold(true);
      context.Connect().ArriveScene();
    }
    // The view moves first, so that PlaceFigure copies a screen position that matches it.
    if (Map) Map->CenterView(f.X, f.Y);
    PlaceFigure(player, f.X, f.Y);
    player.WarpTo(f.X, f.Y);
    return;
  }
  // A player who warps into sight may have no figure yet. Adding it first gives RefreshFigure
  // something to find.
  if (g_HumManage) g_HumManage->AddWorldFigure(f.Id);
  TPlayers* figure = RefreshFigure(f.Id, f.X, f.Y, true);
  if (figure && IsHomeScene(player.SceneId)) figure->HomeFloor = f.Floor;
}

// Closes the arrival: SceneReady, set to 0 by RevSceneChange, becomes 1, and the entry time is
// noted. Leftover cursor, item target and way mark states are reset as well.
void RevInScene(const TMessageContext& context) {
  if (!Need(context, g_Player, "player")) return;
  TPlayer& player = *g_Player;
  if (g_HumManage) g_HumManage->SceneReady = 1;
  player.SceneEntryTick = context.Clock().GetTickCount();
  if (MouseInfo) MouseInfo->SetCursorState(0);
  Call(SceneNeighbours.CheckHomeFloor);
  Call(SceneNeighbours.CancelItemTarget);
  Call(SceneNeighbours.SetHouseName, player.SceneId);
  // The home arrival is for the owner; a visitor in the same house does not get it.
  if (IsHomeScene(player.SceneId) && Ask(SceneNeighbours.UtensilOwnerId, int32_t{0}) == player.Id)
    Call(SceneNeighbours.HomeArrival);
  // Auto-play does not wander in a house (the walk itself ended with the scene change).
  if (IsHomeScene(player.SceneId)) player.AutoPlay.Switches[2] = 0;
  Call(SceneNeighbours.ClearWayMarkPending);
}

}  // namespace

void InstallSceneMessages(TFConnect& connect) {
  connect.RegisterMajorHandler(kAppearance, RevAppearance);
  connect.RegisterMajorHandler(kJoin, RevJoin);
  connect.RegisterHandler(kState, 4,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            RevInScene(context);
                          }));
  // 5/6 is registered with a handler that does nothing, so the message is accepted and has no
  // effect.
  connect.RegisterHandler(kState, 6,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {}));
  connect.RegisterHandler(kState, 26,
                          Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
                            // The message names a player by id, and the notice appears when it is
                            // the own one.
                            if (g_Player && f.Value == g_Player->Id)
                              SystemNotice("使用傳送功能進入遊樂場者無法組隊"_b5, kTeamNoticeMs);
                          }));
  connect.RegisterMajorHandler(kWarp, Decoded<TWarp>(RevWarp));
  connect.RegisterMajorHandler(kSceneChange, Decoded<TSceneMove>(RevSceneChange));
  // 12/1 has no fields, so the builder writes nothing and agrees to the sending.
  connect.RegisterBuilder(kSceneChange, kArrived,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterMajorBuilder(kDisplaySwitch, [](TMessageWriter& message, uint8_t, int32_t) {
    // Sent as 0 while there is no player.
    message.Byte(g_Player ? g_Player->DisplaySwitch10 : 0);
    return true;
  });
  // The connection keeps a callback that refers back to itself; RevSceneChange and RevWarp reach
  // ArriveScene through it.
  connect.SetArriveScene([&connect] { ArriveScene(connect); });
}
