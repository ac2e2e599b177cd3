// The sample folder's events. The sample town (scene 10001) has an event NPC of every
// movement kind (the sample NPC table's looks), a hidden one and one of NPC kind 10, two
// doors with the large and the small light, an area, a menu, a battle and two events; member
// 12003 has one NPC and serves every scene without a file of its own (the small map).
//
// A started event holds the world's presses until the server ends it, so of the NPCs only the
// elder, the storyteller and the task giver link an event each (sample_elder.h,
// sample_film.h, sample_task_giver.h), which the demo server plays and ends; the other
// trigger is walking onto the large-light door in the town's south-east, away from
// where the player arrives. The small-light door in the west is the demo server's exit
// (sample_exit.h).
#include <system_error>
#include <utility>

#include "datwriters/sample_tables.h"
#include "datwriters/talk_writer.h"
#include "eventwriters/event_writers.h"
#include "eventwriters/sample_castle.h"
#include "eventwriters/sample_elder.h"
#include "eventwriters/sample_event_halls.h"
#include "eventwriters/sample_exit.h"
#include "eventwriters/sample_film.h"
#include "eventwriters/sample_game_corner.h"
#include "eventwriters/sample_herald.h"
#include "eventwriters/sample_machine_hall.h"
#include "eventwriters/sample_mission_keeper.h"
#include "eventwriters/sample_shops.h"
#include "eventwriters/sample_table_keeper.h"
#include "eventwriters/sample_task_giver.h"
#include "eventwriters/sample_wedding.h"
#include "platform/files.h"
#include "support/big5_literal.h"

namespace eventwriters {
namespace {

void AddPoint(TRe_Npc& npc, int32_t x, int32_t y, int32_t value) {
  npc.Points[++npc.PointCount] = TRe_NpcPoint{x, y, value};
}

// A door whose light stands 30 pixels into it.
TRE_Door& AddLitDoor(TRE_Scene& scene, int32_t column, int32_t row, int32_t column2, int32_t row2,
                     uint8_t lightCode) {
  TRE_Door& door = AddDoor(scene, column, row, column2, row2, lightCode);
  door.LightX = 30;
  door.LightY = 30;
  return door;
}

TRE_Scene TownEvents() {
  TRE_Scene scene = NewScene();
  TRe_Npc& elder = AddNpc(scene, 10001, 1, kSampleElderX, kSampleElderY);  // stands
  elder.Name = "elder";
  elder.LinkedCount = 1;
  elder.LinkedEvents[1] = kSampleElderEvent;
  elder.SignNumber = 2;                                // the mini-maps mark the event NPCs
  TRe_Npc& guard = AddNpc(scene, 10002, 2, 600, 500);  // patrols in a loop
  guard.MotionCode = 1;
  guard.Speed = 3;
  AddPoint(guard, 800, 500, 1000);
  AddPoint(guard, 800, 620, 1000);
  AddPoint(guard, 600, 620, 1000);
  TRe_Npc& dragon = AddNpc(scene, 10003, 3, 1400, 1100);  // wanders
  AddPoint(dragon, 0, 0, 1500);
  AddPoint(dragon, 240, 120, 0);
  TRe_Npc& wolf = AddNpc(scene, 12001, 4, 1000, 400);  // stands, clicked inside its area
  wolf.ClickHalfWidth = 30;
  wolf.ClickHalfHeight = 40;
  TRe_Npc& fox = AddNpc(scene, 14230, 5, 1100, 400);  // the same, with waits
  fox.ClickHalfWidth = 24;
  fox.ClickHalfHeight = 30;
  AddPoint(fox, 1100, 400, 2000);
  TRe_Npc& hidden = AddNpc(scene, 31029, 1, 1200, 500);
  hidden.Flags = 4;                   // bit 1 clear: hidden on entry
  AddNpc(scene, 10004, 1, 500, 300);  // NPC kind 10, drawn in a pass of its own
  TRe_Npc& teller =
      AddNpc(scene, kSampleStorytellerLook, 1, kSampleStorytellerX, kSampleStorytellerY);
  teller.Name = "storyteller";
  teller.LinkedCount = 1;
  teller.LinkedEvents[1] = kSampleStorytellerEvent;
  teller.SignNumber = 3;
  TRe_Npc& giver = AddNpc(scene, kSampleTaskGiverLook, 1, kSampleTaskGiverX, kSampleTaskGiverY);
  giver.Name = "task giver";
  giver.LinkedCount = 1;
  giver.LinkedEvents[1] = kSampleTaskGiverEvent;
  giver.SignNumber = 3;
  TRe_Npc& keeper =
      AddNpc(scene, kSampleMissionKeeperLook, 1, kSampleMissionKeeperX, kSampleMissionKeeperY);
  keeper.Name = "mission keeper";
  keeper.LinkedCount = 1;
  keeper.LinkedEvents[1] = kSampleMissionKeeperEvent;
  keeper.SignNumber = 2;
  TRe_Npc& games = AddNpc(scene, kSampleGameKeeperLook, 1, kSampleGameKeeperX, kSampleGameKeeperY);
  games.Name = "game keeper";
  games.LinkedCount = 1;
  games.LinkedEvents[1] = kSampleGameKeeperEvent;
  TRe_Npc& priest =
      AddNpc(scene, kSampleWeddingPriestLook, 4, kSampleWeddingPriestX, kSampleWeddingPriestY);
  priest.Name = "wedding priest";
  priest.LinkedCount = 1;
  priest.LinkedEvents[1] = kSampleWeddingPriestEvent;
  // The tables' keeper stands as a patrol without points, like the priest.
  TRe_Npc& tables =
      AddNpc(scene, kSampleTableKeeperLook, 4, kSampleTableKeeperX, kSampleTableKeeperY);
  tables.Name = "tables keeper";
  tables.LinkedCount = 1;
  tables.LinkedEvents[1] = kSampleTableKeeperEvent;
  // The keepers of five in a row and of the two events, below it, stand the same way.
  struct THallKeeper {
    const char* name;
    int32_t y;
    uint8_t event;
  };
  for (const THallKeeper& k :
       {THallKeeper{"gobang keeper", kSampleGobangKeeperY, kSampleGobangKeeperEvent},
        THallKeeper{"quiz host", kSampleQuizHostY, kSampleQuizHostEvent},
        THallKeeper{"area host", kSampleAreaHostY, kSampleAreaHostEvent}}) {
    TRe_Npc& hallKeeper = AddNpc(scene, kSampleHallKeeperLook, 4, kSampleHallKeeperX, k.y);
    hallKeeper.Name = k.name;
    hallKeeper.LinkedCount = 1;
    hallKeeper.LinkedEvents[1] = k.event;
  }
  // The ranking herald keeps its index whatever the corners before it: records still missing
  // below it are stood in for by hidden NPCs out of the way.
  while (scene.Npcs.Count + 1 < kSampleHeraldNpc) {
    TRe_Npc& standIn = AddNpc(scene, kSampleHeraldLook, 4, 40, 40);
    standIn.Flags = 4;  // hidden on entry
  }
  TRe_Npc& herald = AddNpc(scene, kSampleHeraldLook, 4, kSampleHeraldX, kSampleHeraldY);
  herald.Name = "ranking herald";
  herald.LinkedCount = 1;
  herald.LinkedEvents[1] = kSampleHeraldEvent;
  // The exchange keeper keeps his index the same way.
  while (scene.Npcs.Count + 1 < kSampleExchangeKeeperNpc) {
    TRe_Npc& standIn = AddNpc(scene, kSampleHeraldLook, 4, 40, 40);
    standIn.Flags = 4;  // hidden on entry
  }
  TRe_Npc& exchange = AddNpc(scene, datwriters::kSampleExchangeKeeper, 4, kSampleExchangeKeeperX,
                             kSampleExchangeKeeperY);
  exchange.Name = "exchange keeper";
  // The equipment seller follows him, standing the same way; his click starts his talk.
  while (scene.Npcs.Count + 1 < kSampleEquipSellerNpc) {
    TRe_Npc& standIn = AddNpc(scene, kSampleHeraldLook, 4, 40, 40);
    standIn.Flags = 4;  // hidden on entry
  }
  TRe_Npc& seller =
      AddNpc(scene, datwriters::kSampleEquipSeller, 4, kSampleEquipSellerX, kSampleEquipSellerY);
  seller.Name = "equipment seller";
  seller.LinkedCount = 1;
  seller.LinkedEvents[1] = kSampleEquipSellerEvent;
  // The item seller, the buyer, the board keeper and the notice board follow him in turn,
  // standing the same way; each click starts its own talk.
  struct TTownKeeper {
    const TSampleTownKeeper& at;
    uint16_t record;
    const char* name;
  };
  for (const TTownKeeper& k :
       {TTownKeeper{kSampleItemSeller, datwriters::kSampleItemSellerNpc, "item seller"},
        TTownKeeper{kSampleBuyer, datwriters::kSampleBuyerNpc, "buyer"},
        TTownKeeper{kSampleBoardKeeper, datwriters::kSampleBoardKeeperNpc, "board keeper"},
        TTownKeeper{kSampleNoticeBoard, datwriters::kSampleNoticeBoardNpc, "notice board"}}) {
    while (scene.Npcs.Count + 1 < k.at.Npc) {
      TRe_Npc& standIn = AddNpc(scene, kSampleHeraldLook, 4, 40, 40);
      standIn.Flags = 4;  // hidden on entry
    }
    TRe_Npc& keeper = AddNpc(scene, k.record, 4, k.at.X(), k.at.Y());
    keeper.Name = k.name;
    keeper.LinkedCount = 1;
    keeper.LinkedEvents[1] = k.at.Event;
  }

  TRE_Door& door = AddLitDoor(scene, 130, 60, 132, 62, 3);
  door.LinkedCount = 1;
  door.LinkedEvents[1] = 1;
  door.SignNumber = 1;
  AddLitDoor(scene, kSampleExitColumn, kSampleExitRow, kSampleExitColumn2, kSampleExitRow2, 2);
  // The house door: walking onto it starts event 7, which the demo server answers by taking
  // the player home.
  TRE_Door& house = AddLitDoor(scene, 84, 44, 85, 45, 2);
  house.LinkedCount = 1;
  house.LinkedEvents[1] = 7;

  TRE_Mine& mine = scene.Mines.Make(++scene.Mines.Count);
  mine.Id = 1;
  mine.X = 40;
  mine.Y = 50;
  mine.Column2 = 45;
  mine.Row2 = 55;

  TInteract& menu = scene.Interacts.Make(++scene.Interacts.Count);
  menu.Id = 1;
  menu.MenuKind = 1;
  menu.EntryCount = 3;
  menu.Entries[1] = TInteractEntry{0, 2, 1, 1};
  menu.Entries[2] = TInteractEntry{0, 0, 0, 2};
  menu.Entries[3] = TInteractEntry{0, 0, 0, 2};

  // The elder's question: its heading and OK and Cancel.
  TInteract& question = scene.Interacts.Make(++scene.Interacts.Count);
  question.Id = kSampleElderMenu;
  question.MenuKind = 1;
  question.EntryCount = 3;
  question.Entries[1] = TInteractEntry{0, 4, 1, 1};
  question.Entries[2] = TInteractEntry{0, 0, 0, 2};
  question.Entries[3] = TInteractEntry{0, 0, 0, 2};

  // The task giver's question: its heading and OK and Cancel.
  TInteract& offer = scene.Interacts.Make(++scene.Interacts.Count);
  offer.Id = kSampleTaskGiverMenu;
  offer.MenuKind = 1;
  offer.EntryCount = 3;
  offer.Entries[1] = TInteractEntry{0, kSampleTaskGiverQuestion, 1, 1};
  offer.Entries[2] = TInteractEntry{0, 0, 0, 2};
  offer.Entries[3] = TInteractEntry{0, 0, 0, 2};

  // The mission keeper's question: its heading and OK and Cancel.
  TInteract& mission = scene.Interacts.Make(++scene.Interacts.Count);
  mission.Id = kSampleMissionKeeperMenu;
  mission.MenuKind = 1;
  mission.EntryCount = 3;
  mission.Entries[1] = TInteractEntry{0, kSampleMissionKeeperQuestion, 1, 1};
  mission.Entries[2] = TInteractEntry{0, 0, 0, 2};
  mission.Entries[3] = TInteractEntry{0, 0, 0, 2};

  // The game keeper's question: its heading and a list line per game.
  TInteract& corner = scene.Interacts.Make(++scene.Interacts.Count);
  corner.Id = kSampleGameKeeperMenu;
  corner.MenuKind = 1;
  corner.EntryCount = 10;
  corner.Entries[1] = TInteractEntry{0, kSampleGameKeeperQuestion, 1, 1};
  corner.Entries[2] = TInteractEntry{0, kSampleGameKeeperCatchDoll, 1, 3};
  corner.Entries[3] = TInteractEntry{0, kSampleGameKeeperBoxing, 1, 3};
  corner.Entries[4] = TInteractEntry{0, kSampleGameKeeperSpinner, 1, 3};
  corner.Entries[5] = TInteractEntry{0, kSampleGameKeeperPoke, 1, 3};
  corner.Entries[6] = TInteractEntry{0, kSampleGameKeeperDigHole, 1, 3};
  corner.Entries[7] = TInteractEntry{0, kSampleGameKeeperHitMouse, 1, 3};
  corner.Entries[8] = TInteractEntry{0, kSampleGameKeeperPumpkin, 1, 3};
  corner.Entries[9] = TInteractEntry{0, kSampleGameKeeperLucky, 1, 3};
  corner.Entries[10] = TInteractEntry{0, kSampleGameKeeperThrow, 1, 3};

  // The item store: a goods line for the herb and one for the red potion.
  TInteract& shop = scene.Interacts.Make(++scene.Interacts.Count);
  shop.Id = kSampleShopMenu;
  shop.MenuKind = kSampleShopMenuKind;
  shop.EntryCount = 2;
  shop.Entries[1] = TInteractEntry{0, datwriters::kSampleHerb, 2, 3};
  shop.Entries[2] = TInteractEntry{0, datwriters::kSampleHpPotion, 2, 3};

  // The tables' keeper's question: its heading and a list line per table. A menu's id is its
  // place in the list (the file holds ids 1..count), so it follows the item store's.
  TInteract& tableMenu = scene.Interacts.Make(++scene.Interacts.Count);
  tableMenu.Id = kSampleTableKeeperMenu;
  tableMenu.MenuKind = 1;
  tableMenu.EntryCount = 5;
  tableMenu.Entries[1] = TInteractEntry{0, kSampleTableKeeperQuestion, 1, 1};
  tableMenu.Entries[2] = TInteractEntry{0, kSampleTableKeeperChess, 1, 3};
  tableMenu.Entries[3] = TInteractEntry{0, kSampleTableKeeperLotto, 1, 3};
  tableMenu.Entries[4] = TInteractEntry{0, kSampleTableKeeperBigSmall, 1, 3};
  tableMenu.Entries[5] = TInteractEntry{0, kSampleTableKeeperThreeDice, 1, 3};

  // The machine hall's question (the demo server asks it at the hall's walk spot): its
  // heading and a list line per machine.
  TInteract& hallMenu = scene.Interacts.Make(++scene.Interacts.Count);
  hallMenu.Id = kSampleMachineHallMenu;
  hallMenu.MenuKind = 1;
  hallMenu.EntryCount = 7;
  hallMenu.Entries[1] = TInteractEntry{0, kSampleMachineHallQuestion, 1, 1};
  hallMenu.Entries[2] = TInteractEntry{0, kSampleMachineHallCapsule, 1, 3};
  hallMenu.Entries[3] = TInteractEntry{0, kSampleMachineHallCapsule2, 1, 3};
  hallMenu.Entries[4] = TInteractEntry{0, kSampleMachineHallSlot, 1, 3};
  hallMenu.Entries[5] = TInteractEntry{0, kSampleMachineHallSlot, 1, 3};
  hallMenu.Entries[6] = TInteractEntry{0, kSampleMachineHallSlot3, 1, 3};
  hallMenu.Entries[7] = TInteractEntry{0, kSampleMachineHallWheel, 1, 3};

  // The equipment store: a goods line for the hat and one for the sword. Its id is its place
  // in the list: menus added later go after it.
  TInteract& equipShop = scene.Interacts.Make(++scene.Interacts.Count);
  equipShop.Id = kSampleEquipShopMenu;
  equipShop.MenuKind = kSampleEquipShopMenuKind;
  equipShop.EntryCount = 2;
  equipShop.Entries[1] = TInteractEntry{0, datwriters::kSampleHat, 2, 3};
  equipShop.Entries[2] = TInteractEntry{0, datwriters::kSampleSword, 2, 3};

  TBattle& battle = scene.Battles.Make(++scene.Battles.Count);
  battle.Id = 1;
  battle.MusicCode = 2;
  battle.LeftCount = 2;
  battle.Left[1] = TBattleMember{12001, 5};
  battle.Left[2] = TBattleMember{12001, 6};
  battle.RightCount = 1;
  battle.Right[1] = TBattleMember{10002, 1};

  // Event 1, the door's: walking onto it starts it (a click does not: no click flag).
  AddEvent(scene, 0).Label = "door";
  // Event 2 starts the battle; nothing links it.
  TEveData& fight = AddEvent(scene, 2);
  fight.ConditionCount = 1;
  TCdnData& always = fight.Conditions[1];
  always.Category = 1;
  always.ResultCount = 1;
  TResultData& start = always.Results[1];
  start.Category = 4;
  start.SubType = 1;
  start.Detail = 1;
  // Event 3, the elder's talk: a click on the elder starts it.
  TEveData& talk = AddEvent(scene, 1);
  talk.Label = "talk";
  // Event 4, the storyteller's film: a click on the storyteller starts it.
  AddEvent(scene, 1).Label = "film";
  // Event 5, the task giver's talk: a click on the task giver starts it.
  AddEvent(scene, 1).Label = "task";
  // Event 6, the mission keeper's talk: a click on the keeper starts it.
  AddEvent(scene, 1).Label = "mission";
  // Event 7, the house door's: walking onto it starts it.
  AddEvent(scene, 0).Label = "house";
  // Event 8, the game keeper's talk: a click on the keeper starts it.
  AddEvent(scene, 1).Label = "game corner";
  // Event 9, the wedding priest's: a click on the priest starts it.
  AddEvent(scene, 1).Label = "wedding";
  // Event 10, the tables' keeper's talk: a click on the keeper starts it.
  AddEvent(scene, 1).Label = "tables";
  // Events 11 to 13, the talks of the gobang keeper, the quiz host and the area host.
  AddEvent(scene, 1).Label = "gobang";
  AddEvent(scene, 1).Label = "quiz";
  AddEvent(scene, 1).Label = "area";
  // The ranking herald's talk keeps its number whatever the corners' events before it; the
  // numbers still missing below it are stood in for by events nothing links.
  while (scene.Events.Count + 1 < kSampleHeraldEvent) AddEvent(scene, 1).Label = "reserved";
  AddEvent(scene, 1).Label = "herald";
  // The equipment seller's talk: a click on the seller starts it.
  while (scene.Events.Count + 1 < kSampleEquipSellerEvent) AddEvent(scene, 1).Label = "reserved";
  AddEvent(scene, 1).Label = "equipment seller";
  // The talks of the item seller, the buyer, the board keeper and the notice board.
  for (const auto& [at, label] :
       {std::pair{kSampleItemSeller, "item seller"}, std::pair{kSampleBuyer, "buyer"},
        std::pair{kSampleBoardKeeper, "board keeper"},
        std::pair{kSampleNoticeBoard, "notice board"}}) {
    while (scene.Events.Count + 1 < at.Event) AddEvent(scene, 1).Label = "reserved";
    AddEvent(scene, 1).Label = label;
  }
  return scene;
}

// The house interior (map 10000): its door back into the town and, at the far end of the
// room (out of sight from the arrival), the stair door to the first special floor.
TRE_Scene HomeEvents() {
  TRE_Scene scene = NewScene();
  TRE_Door& door = AddLitDoor(scene, 20, 36, 21, 37, 2);
  door.LinkedCount = 1;
  door.LinkedEvents[1] = 1;
  AddEvent(scene, 0).Label = "home door";
  AddLitDoor(scene, 40, 68, 41, 69, 2);
  return scene;
}

// The first special floor (map 10081): its door back into the town.
TRE_Scene SpecialFloorEvents() {
  TRE_Scene scene = NewScene();
  TRE_Door& door = AddLitDoor(scene, 20, 36, 21, 37, 2);
  door.LinkedCount = 1;
  door.LinkedEvents[1] = 1;
  AddEvent(scene, 0).Label = "floor door";
  return scene;
}

// An event hall (maps 10079 and 10095): its door back into the town.
TRE_Scene HallEvents() {
  TRE_Scene scene = NewScene();
  TRE_Door& door = AddLitDoor(scene, kSampleHallDoorColumn, kSampleHallDoorRow,
                              kSampleHallDoorColumn2, kSampleHallDoorRow2, 2);
  door.LinkedCount = 1;
  door.LinkedEvents[1] = 1;
  AddEvent(scene, 0).Label = "hall door";
  return scene;
}

// The first castle: the statue, the three structures and the warehouse keeper, whose click
// starts his talk (event 1).
TRE_Scene CastleEvents() {
  TRE_Scene scene = NewScene();
  AddNpc(scene, kSampleCastleStatue, 4, 150, 200);
  AddNpc(scene, kSampleCastleDefence, 4, 500, 160);
  AddNpc(scene, kSampleCastleSecond, 4, 650, 160);
  AddNpc(scene, kSampleCastleThird, 4, 800, 160);
  TRe_Npc& keeper = AddNpc(scene, kSampleWareKeeperLook, 4, kSampleWareKeeperX, kSampleWareKeeperY);
  keeper.Name = "warehouse keeper";
  keeper.LinkedCount = 1;
  keeper.LinkedEvents[1] = kSampleWareKeeperEvent;
  AddEvent(scene, 1).Label = "warehouse keeper";
  return scene;
}

TRE_Scene FallbackEvents() {
  TRE_Scene scene = NewScene();
  AddNpc(scene, 10001, 1, 300, 300);
  return scene;
}

}  // namespace

std::string SampleEveArchive() {
  std::vector<TEveMember> members(3);
  members[0].Number = 10001;
  members[0].Bytes = MakeSceneFile(TownEvents());
  members[1].Number = TEventManage::kFallbackFile;
  members[1].Bytes = MakeSceneFile(FallbackEvents());
  members[2].Number = 10000;
  members[2].Bytes = MakeSceneFile(HomeEvents());
  TEveMember& floor = members.emplace_back();
  floor.Number = 10081;
  floor.Bytes = MakeSceneFile(SpecialFloorEvents());
  // The quiz's and the area-answer event's halls.
  for (const uint16_t hall : {uint16_t{10079}, uint16_t{10095}}) {
    TEveMember& member = members.emplace_back();
    member.Number = hall;
    member.Bytes = MakeSceneFile(HallEvents());
  }
  TEveMember& castle = members.emplace_back();
  castle.Number = kSampleCastleScene;
  castle.Bytes = MakeSceneFile(CastleEvents());
  return MakeEveArchive(members, {{1, 1, "sample"}});
}

bool WriteSampleEvents(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder / "Data", ignored);
  return platform::ReplaceFileAtomically(folder / "Data" / "Eve.Emg", SampleEveArchive()) &&
         platform::ReplaceFileAtomically(folder / "Data" / "Talk.Dat",
                                         datwriters::MakeTalkDat(datwriters::SampleTalks()));
}

}  // namespace eventwriters
