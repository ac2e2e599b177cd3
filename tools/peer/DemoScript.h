#pragma once
// The demo server's script: what the demo peer program (demo_peer) sends on the server-status
// channel and how it answers on each game connection.
//
// Extending it: a feature adds its answers from a file of its own in tools/peer,
//
//   void AddTradeRules(TDemoScript& script) {
//     script.Game.On(25, 1, [](std::string_view request, peer::TPeerConnection& c) {
//       c.Send(TMessageWriter(std::string("\x19\x02", 2)).Byte(1).Take());
//     });
//   }
//
// declared below beside AddLoginRules, and one line in the list of MakeDemoScript
// (DemoScript.cpp). A rule gets the client's message from its major byte on; it answers with
// Send (framed and ciphered for it), may keep values for later rules of the connection in
// `Vars`, may Fail a check (logged, the connection ends) or Close. A later rule for the same
// major and sub-code replaces an earlier one. The program logs every message by major,
// sub-code and size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "peer/ItemMessageWriters.h"
#include "peer/SceneMessageWriters.h"
#include "peer/ScriptedPeer.h"

namespace peer {

struct TDemoScript {
  // Answers on the game connection, the same for every connection.
  TPeerRules Game;
  // Sent on every status connection as it opens (3-byte records: word server number,
  // status byte), neither framed nor ciphered.
  std::string StatusRecords;
};

// The server list's states, the server's answer to the session-open message (1/9, 1/12),
// the login request 63/4 answered by the role list 63/1, the custom account name 63/5 and
// the password change 35/1.
void AddLoginRules(TDemoScript& script);
// The walk and stop reports 6/1 and 6/2, taken at any time.
void AddWalkRules(TDemoScript& script);

// The character screens: 63/2 on an empty slot opens the creation (1/3), the name check
// 9/2 (9/3), the new role 9/1 (a new role list 63/1) and the deletion 35/2.
void AddRoleRules(TDemoScript& script);
// The own player of the entered role in the sample town (the role rules call it for 63/2 on
// a filled slot); after its 92 the scene shown (5/4), other players of every body type and
// the game screen (1/11).
void AddSceneRules(TDemoScript& script);
// The own player is the demo's role unless another character id is given.
inline constexpr int32_t kDemoOwnId = 500001;
// The own player's level, sent as attribute 35 (8/1) right after its record, which has none.
inline constexpr int32_t kDemoRoleLevel = 1;
void EnterWorld(TPeerConnection& connection, const std::string& roleName,
                int32_t ownId = kDemoOwnId);
// The other players of the scene and the loop they walk: every kDemoLoopStepMs each one
// is sent (6/1) to its next point, other n at step s to DemoLoopPoint(n, s).
inline constexpr int kDemoOthers = 8;
inline constexpr int kDemoLoopStepMs = 2000;
struct TDemoLoopPoint {
  uint16_t X;
  uint16_t Y;
};
int32_t DemoOtherId(int other);
TDemoLoopPoint DemoLoopPoint(int other, int step);

// The leave request 23/54: the connection is closed.
void AddLeaveRules(TDemoScript& script);

// A walk report 6/1 whose target lies on the sample town's exit: the connection is closed
// (after the walk rule that was there before has run).
void AddExitRules(TDemoScript& script);

// The sample town's lit door, walked onto or pressed (20/8, 20/4 with zone 1): the own
// player changes scene (12) to the small map, once per connection; the arrival there (12/1)
// is answered with the scene shown (5/4).
void AddDoorRules(TDemoScript& script);
inline constexpr uint16_t kSmallMapArrivalX = 300;
inline constexpr uint16_t kSmallMapArrivalY = 300;

// The events: a click on the sample town's elder (20/1) starts its talk (20/7) and plays its
// line; the request for the next step (20/6) ends it (20/8); a click on another event NPC
// ends its event at once.
void AddEventRules(TDemoScript& script);
// A talk step 20/1: event NPC `npc` speaks the line `talkId` of the talk table.
std::string EventTalkStep(uint16_t npc, uint16_t talkId);
// The question step of an event NPC's menu, waiting for the answer.
std::string EventQuestionStep(uint16_t npc, uint16_t menu);
// The storyteller's film: a click on it (20/1 with its index) starts its event (20/7) with
// the film step of "sty\101.sty"; true when `npc` is the storyteller.
bool StartStorytellerFilm(uint16_t npc, TPeerConnection& c);
// A film step 20/1: the event's film `film` (step kind 5, option 1).
std::string EventFilmStep(int32_t film);

// The fight: a walk report 6/1 whose target lies in the sample town's meadow, or a
// challenge of the town's wolf (11/2 kind 3), starts the town battle (11/250 on ground 1: the
// player on row 3, two wolves on row 2, the challenged one as the scene's NPC; 11/10 type 1;
// 52/1). A command (50/1, 50/2) or six seconds without one play the round, 52/1 opens the
// next; after three rounds or both wolves down the server ends it (11/12, the win's
// experience, 11/1 on each remaining cell, 11/0); an escape on the player's own cell ends it
// at once; an item command (50/2) uses a piece of its bag slot (23/9); the second round's
// whirlwind drains the SP of a player who gave no command; at the meadow's east end the
// player's wolf fights behind him (below). The server keeps every
// fighter's HP. One fight at a time.
void AddFightRules(TDemoScript& script);
inline constexpr int32_t kDemoMeadowLeft = 1280;
inline constexpr int32_t kDemoMeadowRight = 1600;
inline constexpr int32_t kDemoMeadowTop = 640;
inline constexpr int32_t kDemoMeadowBottom = 800;
// A walk into the meadow's east end brings the player's wolf into the battle behind him: the
// round then waits for its command too, and its act strikes a wolf.
inline constexpr int32_t kDemoPetMeadowLeft = 1520;
inline constexpr uint8_t kDemoPetRow = 4;
inline constexpr uint8_t kDemoPetColumn = 2;
inline constexpr int32_t kDemoPetFightHp = 50;
inline constexpr uint16_t kDemoPetFightSp = 20;
inline constexpr int32_t kDemoPetStrike = 20;
inline constexpr uint8_t kDemoFightRow = 3;
inline constexpr uint8_t kDemoFightColumn = 2;
inline constexpr int32_t kDemoWolf = 12001;
inline constexpr uint8_t kDemoFightGround = 1;
// The wolves' cells on row 2; the challenged wolf of the town stands on the first.
inline constexpr uint8_t kDemoWolfRow = 2;
inline constexpr uint8_t kDemoWolfColumns[] = {1, 3};
inline constexpr int32_t kDemoWolfHp = 60;
inline constexpr int32_t kDemoPlayerFightHp = 120;
inline constexpr uint16_t kDemoPlayerFightSp = 50;
// What the player's acts take or give: a plain attack, the fireball, the heal on himself.
inline constexpr int32_t kDemoAttackHit = 35;
inline constexpr int32_t kDemoFireballHit = 60;
inline constexpr int32_t kDemoFightHeal = 30;
inline constexpr int32_t kDemoWinExp = 30;
// What the second wolf's whirlwind of the second round takes of an idle player's SP: too
// little is left for the fireball.
inline constexpr int32_t kDemoWhirlwindSpDrain = 45;
// The wolf of `column` in round `round` (1..3): whether its strike misses, else what it
// takes of the player's HP.
inline bool DemoWolfMisses(int round, uint8_t column) {
  return (round + column) % 4 == 0;
}
inline int32_t DemoWolfBite(int round, uint8_t column) {
  return 6 + 2 * round + column;
}
bool InDemoMeadow(int32_t x, int32_t y);

// The options window: after the entry's 92 the switch states 33/2 (the organisation channel
// off: mask 0x17); the points 34/1 answered; the return to a rebirth point 5/17 answered by
// a scene change (12) to the town's entry, shown on arrival; the log-out 23/52 taken.
// The catch-doll machine (MiniGameRules.cpp): 57/6 starts it, 34/1 during it answers the
// points of two plays, a catch (71/7) is accepted and wins the doll or the consolation, the
// leave (57/1) ends it.
void AddMiniGameRules(TDemoScript& script);
inline constexpr int32_t kDemoMachinePoints = 40;
// The games the client decides alone (ArcadeRules.cpp): the game-corner keeper's list starts
// the hit-mouse, pumpkin, lucky catch and throw games (57/1); the client's result (57/1) is
// logged and ends the game (57/2).
void AddArcadeRules(TDemoScript& script);
// The machine hall (MachineHallRules.cpp): its keeper's list starts the capsule and slot
// machines and the turn wheel (57/1); their plays are answered with prizes, stops, boards and
// the wheel's stop cells.
void AddMachineHallRules(TDemoScript& script);
// The gambling tables (TableGameRules.cpp): the tables' keeper's first line signs the player
// up at the chess table and deals; the own discard (60/1 type 5) is followed by the others'
// turns and a self-drawn win of seat 3. Its second line answers with the lotto's notices.
void AddTableGameRules(TDemoScript& script);
// Five in a row and the two events (TableEventRules.cpp): the gobang keeper starts five in a
// row (57/1 op 18), whose hall, table 1 and game against a black stone down column 1 the
// server plays; the quiz host and the area host take the player into their halls (scenes
// 10079 and 10095), where the quiz's three questions and the area event's question run; each
// hall's door leads back to the town.
void AddTableEventRules(TDemoScript& script);
inline constexpr uint16_t kDemoThrowOpponent = 12001;
inline constexpr uint8_t kDemoThrowGround = 1;
// The role games the client decides alone (RoleGameRules.cpp): the gadget launcher's later
// presses start the sheep dream (sheep, then pigs), the brawl, the hunter and the memory game
// in turn; the client's result (57/1) is logged and ends the game (57/2) a second later.
void AddRoleGameRules(TDemoScript& script);
// 57/1 for a role game, which the connection then ends a second after the client's result.
void StartDemoRoleGame(TPeerConnection& c, uint8_t op, uint16_t number, uint8_t mode);
void AddOptionRules(TDemoScript& script);

// The bag: after the scene rules' 92 has shown the own player, the demo bag (23/5), then one
// gained item (23/6).
void AddBagRules(TDemoScript& script);
std::vector<TItemSpec> DemoBag();
TItemSpec DemoGift();
// Money and the bag's requests: after the entry's 92 the carried money (26/4), the bank
// money (29/4) and a gift of money (26/1); a use (23/15) answered by the slot's new count
// (23/9) and the HP it gave (8/1), a move (23/10) by the same move, a drop (23/3) by the
// slot's new count or, for the time-limited ring, the discard question (23/212), a discard
// (23/124) by the new count and the item's end (23/26); the item bank's ring (30/1 after the
// entry's 92), whose withdrawal (30/1) finds it expired (23/140, place 7).
void AddBagOperationRules(TDemoScript& script);
inline constexpr uint8_t kDemoBankRingSlot = 3;
// Takes `count` pieces of a bag slot as the demo keeps the bag and tells the client how many
// were taken (23/9).
void TakeBagPieces(TPeerConnection& c, int slot, int count);
// The item the demo keeps in a bag slot (0: none), and pieces of an item put there (the
// slot's new count).
uint16_t KeptBagItem(TPeerConnection& c, int slot);
int AddBagPieces(TPeerConnection& c, int slot, uint16_t id, int count);
// The item-use rules' requests: a box, the point box, a category 26 item or a lucky bag used
// (23/75, 23/74, 23/120, 23/128) loses a piece (23/9) and gives an item (23/6).
void AddItemUseRules(TDemoScript& script);
// The ground: two sample items and a heap of money near the town's entry once the player is
// shown (23/4); a pick-up (23/2) answered by 23/2 with a flight byte and the item (23/6) or
// the money (26/1); a drop (23/3) lands on the ground with a flight (23/3).
void AddGroundRules(TDemoScript& script);
std::vector<TGroundSpec> DemoGround();
inline constexpr int32_t kDemoGroundMoney = 250;
TItemSpec DemoBoxPrize();
// Figure lights and emotions: once the own player is shown, others 0 and 1 get VIP and
// equipment light level 1 (5/29, 5/30) and the player the gain light (23/38); at each loop
// step s other (s - 1) mod kDemoOthers shows emotion DemoEmotion(s) (32/3).
void AddFigureEffectRules(TDemoScript& script);
uint8_t DemoEmotion(int step);
// The world's notices and the others' looks: after the entry's 92 an event notice (23/57
// code 1) and a contest notice (69/1 code 2) as chat lines and the team contest rank 1
// (37/2) of the third other; on the loop the fourth other puts the sample hat on (5/2) and
// takes it off (5/1), and the sixth leaves the world (1/1) and comes back (4), in turn.
void AddWorldPlayerRules(TDemoScript& script);
inline constexpr int kDemoHatWearer = 3;
inline constexpr int kDemoLeaver = 5;
// The other who rides a pet from the entry: none of the loop's poses that the road tests
// check falls on it (a rider keeps its riding pose).
inline constexpr int kDemoRider = 6;
// The join record of other `n` as the scene sends it.
TPlayerSpec DemoOtherSpec(int n);
inline constexpr int32_t kDemoMoney = 12'345;
inline constexpr int32_t kDemoBankMoney = 50'000;
inline constexpr int32_t kDemoMoneyGift = 500;
// The carried money the demo has given out and taken since the entry (the entry's amount and
// gift at first), kept for the answers that set the money whole; and a change of it.
int32_t DemoCarried(TPeerConnection& c);
void AddDemoCarried(TPeerConnection& c, int64_t amount);
// Back to the entry's amount and gift, as every entry sets the money anew.
void ResetDemoCarried(TPeerConnection& c);
inline constexpr int32_t kDemoHpGain = 30;

// The equipment: after the bag, the equipment list (23/11) of the sample hat, vest, sword and
// boots; 23/11 answered by an attack bonus raise (8/1) and 23/17, 23/12 by 23/16, 23/13 by
// 23/12.
void AddEquipRules(TDemoScript& script);
std::vector<TItemSpec> DemoEquipment();
// Poses and map NPC moves: once the own player is shown, 1,500 ms after each loop step s
// other (s - 1) mod kDemoOthers takes the pose DemoPose(s) (32/2); on odd steps the town's
// event NPC kDemoWalkingNpc walks to the away point and hides for good (22/2, 22/10), on
// even steps it shows for good and walks home (22/11, 22/2). Requests 32/x, 19/x, 15/5,
// 15/11 and 15/12 are taken at any time.
void AddPoseRules(TDemoScript& script);
uint8_t DemoPose(int step);
inline constexpr int kDemoPoseDelayMs = 1500;
inline constexpr uint16_t kDemoWalkingNpc = 4;  // the wolf
inline constexpr uint16_t kDemoNpcHomeX = 1000;
inline constexpr uint16_t kDemoNpcHomeY = 400;
inline constexpr uint16_t kDemoNpcAwayX = 1080;
inline constexpr uint16_t kDemoNpcAwayY = 440;
// The chat: after the entry's 92 a welcome reminder, an announcement in two pieces, a
// prize announcement, local lines of two others and a game master's all-server line; the
// player's first local line 2/2 is answered by the first other (DemoLocalAnswer); a whisper
// 2/3 to one of the others is answered by it; the other chat requests and 23/77 are taken.
void AddChatRules(TDemoScript& script);
std::string DemoLocalAnswer();
// The task state at entry: the sample's running task (24/6) and its passed task's mark
// (24/7); the town's task giver: its talk and question, OK starting the demo task (24/1),
// a later visit passing it (24/5, 24/4).
void AddTaskRules(TDemoScript& script);
// 24/7 setting one mark (its whole byte).
std::string TaskMarkBytesMessage(uint16_t mark);
// 24/6 with one counter: its slot, task id and count.
std::string TaskCountersMessage(uint8_t slot, uint16_t id, uint8_t count);
// The activity list request 89/0 answered by three activities of every day (90/0), the
// second in progress; the lottery's prize list (104/1 kind 1) when the own player is shown,
// and each draw's result (104/1 kind 2).
void AddMissionRules(TDemoScript& script);
inline constexpr int32_t kDemoActivityStamp = 20260101;
// The copy scene of the sample instance mission the demo player creates.
inline constexpr uint16_t kDemoCopyScene = 61501;
std::string DemoActivityList();

// The player state at entry: two timed effects (66/1), the clover on (5/15), the extra
// spaces opened (23/136 kind 5), the name and number tables (1/31, 1/32) and the role model
// of another (5/12); on the loop the transformed other takes the sample NPC's look (5/5) on
// odd steps and its own back on even ones, healed (23/37) as it turns back.
void AddPlayerStateRules(TDemoScript& script);
inline constexpr int kDemoTransformed = 7;
inline constexpr int kDemoRoleModelOther = 4;
inline constexpr uint16_t kDemoTransformNpc = 15001;  // the sample's first transformation look
inline constexpr int32_t kDemoHealHp = 120;
inline constexpr uint16_t kDemoHealSp = 30;

// Figure messages: at entry other kDemoStallOther opens its item stall (23/31) with the title
// DemoStallTitle(); each loop step other kDemoLevelUpOther levels up (5/10) and other
// kDemoFireworkOther launches a firework of kind 1, 2, 3 in turn (23/117) over the town's
// entry point.
void AddFigureStallRules(TDemoScript& script);
inline constexpr int kDemoStallOther = 2;
inline constexpr uint8_t kDemoStallKind = 1;
inline constexpr int kDemoLevelUpOther = 3;
inline constexpr int kDemoFireworkOther = 5;
// Map pixels: just above the own player's arrival point (800, 600), so that every kind's
// hit rectangle holds the player standing there.
inline constexpr uint16_t kDemoFireworkX = 800;
inline constexpr uint16_t kDemoFireworkY = 585;
std::string DemoStallTitle();
std::string ItemStallsMessage(int32_t id, const std::string& title, uint8_t kind);
std::string LevelUpMessage(int32_t id);
std::string FireworkMessage(uint8_t kind, int32_t id, uint16_t x, uint16_t y);
// Express delivery: once the own player is shown in the town, other kDemoExpressSender
// sends kDemoExpressCount herbs (25/23 kind 1).
void AddExpressRules(TDemoScript& script);
std::string ExpressArrivedMessage(uint8_t kind, int32_t playerId, uint16_t itemId, uint8_t count);
inline constexpr int kDemoExpressSender = 0;
inline constexpr uint8_t kDemoExpressCount = 3;
// How long the services role's own delivery runs, milliseconds of the peer's clock.
inline constexpr int kDemoExpressMs = 3000;

// The character services' role: account SVC01 (any password), a level-30 role with the
// services bag; the elder is its career master, the mission keeper its points merchant, its
// raise items are answered with their raises (CareerRules.cpp).
void AddCareerRules(TDemoScript& script);
inline constexpr std::string_view kDemoServicesAccount = "SVC01";
inline constexpr int32_t kDemoServicesLevel = 30;
inline constexpr int32_t kDemoServicesPoints = 1000;
inline constexpr uint8_t kDemoRaiseAmount = 2;
std::vector<TItemSpec> ServicesBag();
// The services role's item service windows: a repair (23/84) answered with the piece's
// condition (23/140), a rename item's use (23/181) with the rename window (23/179 value 1) and
// the rename (10/4) with result 0, a dye (23/38) with the new look number (23/53)
// (ServiceWindowRules.cpp).
void AddServiceWindowRules(TDemoScript& script);
// The lucky-bag contents (91/1 answered by 91/2: the contents, then the id alone) and the
// services role's picnic and experience boxes (23/131, 23/132 answered by 23/217, 23/218;
// the food restores HP), and its potential stones (23/126 by 23/213 one step higher, 23/130
// by 23/216) (BoxRules.cpp).
void AddBoxRules(TDemoScript& script);
// Auto-play for the services role (its remote control in kSampleRemoteControlSlot): the
// settings (23/78) are answered with 23/78 k = 1; with a time limit, 23/79 ends auto-play
// once that many minutes of the peer's clock have run; the client's stop (23/79) ends the
// wait (AutoPlayRules.cpp).
void AddAutoPlayRules(TDemoScript& script);
// The services role's home service windows: a piano note (62/57) echoed as a visitor's note
// (23/161); gas stored in either tank (62/62, 62/63) answered with the tank's amount and the
// refresh (64/12 and 64/13, 64/14 and 64/15) (HomeServiceRules.cpp).
void AddHomeServiceRules(TDemoScript& script);
inline constexpr int64_t kDemoAutoPlayMinuteMs = 60000;
// Levelling for hire and the blessing balloon for the services role: 25/44 code 2 once it is
// shown in the town; a hire (23/104 action 1) of one of the town's others answered with
// actions 3 (code 18), 22 and 2, a cancel (5) with 3 (code 19) and 6; a balloon (23/129)
// with 23/215 kinds 0 and 4 (HireRules.cpp).
void AddHireRules(TDemoScript& script);
// The bag a connection's role carries: the services bag for the services role, else the demo
// bag.
std::vector<TItemSpec> BagOfConnection(TPeerConnection& c);
// Player trade: a walk report whose target lies within kDemoTraderReach of the trader's
// place beside the entry brings, the first time, 25/44 code 2 and the trader (other
// kDemoTraderOther, DemoTraderName()) and its request: an item trade (25/1), the next time a
// pet trade (25/10), then a utensil trade (25/40). The trader offers kDemoTraderMoney and a
// herb (25/3), its fox cub (25/12) or a screen (25/41); a confirm ends with result 4 and the
// exchange (23/5, 26/2, 26/1 and 23/8; 15/2 and 15/1), a cancel with result 3.
void AddTradeRules(TDemoScript& script);
inline constexpr int kDemoTraderOther = kDemoOthers;
inline constexpr int32_t kDemoTraderX = 760;
inline constexpr int32_t kDemoTraderY = 700;
inline constexpr int32_t kDemoTraderReach = 60;
inline constexpr int32_t kDemoTraderMoney = 200;
inline constexpr uint8_t kDemoCubLevel = 5;
inline constexpr uint8_t kDemoCubSlot = 3;
std::string DemoTraderName();
bool BesideDemoTrader(int32_t x, int32_t y);
// NPC shops: a walk report whose target lies within kDemoShopReach of the shop spot opens
// the item store (the town's store menu, spoken by the game-corner keeper); one near the
// buyer's spot opens the sale window for other items (27/3). Purchases (27/1) and sales
// (27/2) are answered by result 0, the goods (23/6) or the emptied slots (23/5) and the
// price (26/2 or 26/1); one near the equipment buyer's spot opens the sale window for
// equipment (27/4). At every entry to the town the exchange keeper's activity (1/13: a red
// potion for two herbs); an exchange (27/4) is answered by 27/7 result 0 and the goods.
// DEV01's money box adds what it asks for (26/1 answered by 26/1). A click on the town's
// equipment seller (20/1) starts his talk (20/7) with the equipment store's question; its
// purchase (27/1) is answered by result 0, the goods (23/6) and the money left (26/4). A click
// on the town's item seller asks the item store's question as the shop spot does; one on the
// buyer, the board keeper or the notice board ends its talk (20/8) and opens the sale window
// (27/3), the board (36/4, 36/3) or the board's announcement (36/2, 36/1).
void AddNpcShopRules(TDemoScript& script);
inline constexpr int32_t kDemoShopX = 1234;
inline constexpr int32_t kDemoShopY = 1111;
inline constexpr int32_t kDemoBuyerX = 1234;
inline constexpr int32_t kDemoBuyerY = 1333;
inline constexpr int32_t kDemoEquipBuyerX = 834;
inline constexpr int32_t kDemoEquipBuyerY = 1666;
inline constexpr int32_t kDemoShopReach = 20;
// The leave-word board: a walk near (kDemoBoardX, kDemoBoardY) shows the board's announcement
// (36/2, 36/1) and the board with three notes, one the player's (36/4, 36/3); a note written
// (36/1) comes back as the player's (36/5), a note cleared (36/2) is removed (36/6).
std::string DemoBoardAnnouncement();
inline constexpr int32_t kDemoBoardX = 1234;
inline constexpr int32_t kDemoBoardY = 1555;
// The business menu: an item trade the player asks of the trader (25/1 to its id) starts at
// once (25/1); money thrown (23/16) leaves the bag (26/2) and lies as a heap near the entry
// (23/4); the own item stall opened as asked (23/30), two pieces of its first good sold
// (23/34, 23/9, 26/1), closed (23/31 → 23/32); the "小吃攤" keeper's stall viewed (23/32 →
// 23/33 with a card and five goods) and bought from (23/33 → 23/6 or 23/139, 26/2)
// (StallRules.cpp).
void AddItemStallRules(TDemoScript& script);
// The money services (MoneyRules.cpp): the machine's balance kDemoMachineBalance at entry
// (26/10); a walk report near the banker's spot opens the money account (29/5), near the inn's
// spot asks kDemoInnFee for a rest (31/2), near the clerk's spot opens the machine's deposit
// window, its transfer window and the cash machine at kDemoExchangeRate in turn (23/165 kind
// 1, kind 2, kDemoExchangePoints points by 35/4 and 23/200). Deposits, withdrawals, the rest,
// transfers and exchanges are answered with the money messages that carry their results.
void AddMoneyRules(TDemoScript& script);
// The item bank (BankRules.cpp): a walk report near the item banker's spot opens the bank window
// (29/6); deposits (30/2) and the withdrawal of the bank's ring (30/1) are answered with the
// bag, bank and release messages.
void AddBankRules(TDemoScript& script);
inline constexpr int32_t kDemoItemBankerX = 1134;
inline constexpr int32_t kDemoItemBankerY = 1222;
inline constexpr int32_t kDemoBankerX = 1134;
inline constexpr int32_t kDemoBankerY = 1111;
inline constexpr int32_t kDemoInnRestX = 1134;
inline constexpr int32_t kDemoInnRestY = 1333;
inline constexpr int32_t kDemoClerkX = 1134;
inline constexpr int32_t kDemoClerkY = 1555;
inline constexpr int32_t kDemoMoneyReach = 20;
inline constexpr int32_t kDemoMachineBalance = 5000;
inline constexpr int32_t kDemoInnFee = 30;
inline constexpr int32_t kDemoExchangeRate = 1000;
inline constexpr int32_t kDemoExchangeFee = 1000;
inline constexpr int32_t kDemoExchangePoints = 10;
// The pet and utensil stalls: the own pet stall opened as asked (23/60 → 23/110), its first
// pet sold at once (23/114, 26/1, 15/2), closed (23/61 → 23/112); the own utensil stall the
// same (23/65 → 23/130; 23/134, 23/9, 26/1; 23/66 → 23/132); a walk report whose target lies
// within kDemoStallMarketReach of the stall market has other kDemoPetStallOther open a pet
// stall (23/111) and other kDemoUtensilStallOther a utensil stall (23/131); their signs show a
// fox cub at 300 (23/62 → 23/113) and the screen with a chest (23/67 → 23/133), bought with
// 23/63 (15/1, 26/2) and 23/68 (23/6, 26/2) (PetUtensilStallRules.cpp).
void AddPetUtensilStallRules(TDemoScript& script);
inline constexpr int kDemoPetStallOther = 4;
inline constexpr int kDemoUtensilStallOther = 6;
inline constexpr int32_t kDemoStallMarketX = 1234;
inline constexpr int32_t kDemoStallMarketY = 1777;
inline constexpr int32_t kDemoStallMarketReach = 20;

// Every feature's rules.
TDemoScript MakeDemoScript();

// What is wrong with a login request 63/4 (from its major byte on); empty when it is sound.
std::string CheckLoginRequest(std::string_view message);

// The demo account and its password, which the demo prints; any other account logs in with
// any password.
inline constexpr std::string_view kDemoAccount = "DEMO01";
inline constexpr std::string_view kDemoPassword = "demo";
// Whether a login request 63/4 (from its major byte on) may log in: false for the demo
// account with another password (answered 1/6).
bool DemoPasswordFits(std::string_view message);

// The demo server's number and name as its answer 1/9 gives them, and the role of slot 1.
inline constexpr uint16_t kDemoServerNumber = 101;
std::string DemoServerName();
std::string DemoRoleName();
// The name the demo server says is taken.
inline constexpr const char* kDemoTakenName = "taken";
// A role record of 63/1 with level 1 (slot, name, then the record's fields).
std::string RoleRecord(uint8_t slot, std::string_view name);

// Pets and the pet inn: once the own player is shown, two pets (15/8), the wolf following
// (19/1) and the pets of others 0 and 1, the second ridden (15/4); a walk report whose target
// lies within kDemoInnkeeperReach of the sign board, the sample's innkeeper, opens the inn
// (31/7); deposit 31/3, take-back 31/2 and exchange 31/4 are answered place by place
// (31/3, 31/4, 31/5, 31/11, 31/15 with 15/1 and 15/2) and end with 31/12.
void AddPetRules(TDemoScript& script);

// The trade safety lock: after entry the lock offered (105/2 kind 3 value 1) and the lock
// state 5/42 (no password); the mask query 105/1 answered with buying and dropping locked, a
// save answered 105/2 kind 2; 35/5 answered result 0; "123456" unlocks (35/6, else result 2),
// changes (35/7) and switches off (35/8) with result 0, any other password result 1.
void AddTradeLockRules(TDemoScript& script);
// The compound window: a compound (23/14, 87, 101, 115) uses one piece of each material
// (23/9), puts the product into the slot the demo keeps free (23/8) and names it (23/13); a
// crystal with a piece of equipment is inlaid instead (23/9, 23/77).
void AddCompoundRules(TDemoScript& script);
// The equipment services: a styling (23/105) and a forging (23/121) with their tools used up
// (23/9) and their answers (23/105 code 1, 23/210 one level up).
void AddItemServiceRules(TDemoScript& script);
// 40/1 after entry and the changes taken; 23/20 on the player answered by 8/1 HP.
void AddHotKeyRules(TDemoScript& script);
inline constexpr int32_t kDemoInnkeeperX = 500;
inline constexpr int32_t kDemoInnkeeperY = 300;
inline constexpr int32_t kDemoInnkeeperReach = 60;
bool BesideDemoInnkeeper(int32_t x, int32_t y);

// Partner revival: a walk report whose target lies within kDemoFallenPartnerReach of the
// town's white fox lists the fox as a fallen partner (66/14) and opens the prayer (66/15);
// the revival request 66/11 is answered with 66/12 and 66/13.
void AddRebornRules(TDemoScript& script);
inline constexpr int32_t kDemoFallenPartnerX = 1100;
inline constexpr int32_t kDemoFallenPartnerY = 400;
inline constexpr int32_t kDemoFallenPartnerReach = 40;
inline constexpr uint8_t kDemoFallenPartnerGrowKey = 1;
bool BesideDemoFallenPartner(int32_t x, int32_t y);

// The star sky: after entry the collected constellations 1 and 8 and the own 5 (15/19); the
// first walk report whose target lies within kDemoStarNpcReach of the town's dragon makes
// constellation kDemoRisingStar rise from it (15/20); 15/15 is taken.
void AddStarRules(TDemoScript& script);
inline constexpr uint8_t kDemoStarNpc = 3;  // the dragon, the town's third map NPC
inline constexpr int32_t kDemoStarNpcX = 1400;
inline constexpr int32_t kDemoStarNpcY = 1100;
inline constexpr int32_t kDemoStarNpcReach = 40;
inline constexpr uint8_t kDemoRisingStar = 2;
bool BesideDemoStarNpc(int32_t x, int32_t y);

// Vehicles: after the entry three vehicles parked by the stable, out of the entry's view
// (23/102, owners the second to fourth others); the first walk report whose target lies
// within kDemoStableReach of the stable brings the bag's cart and seats other
// kDemoVehicleRider in its cart (23/115); 15/9 -> 15/12, 15/7 -> 15/10, 15/8 -> 15/11 and
// 15/12 (left standing), 15/10 -> 15/13.
void AddVehicleRules(TDemoScript& script);
inline constexpr int32_t kDemoStableX = 2300;
inline constexpr int32_t kDemoStableY = 1250;
inline constexpr int32_t kDemoStableReach = 40;
inline constexpr int kDemoVehicleRider = 1;
bool BesideDemoStable(int32_t x, int32_t y);

// The GM tools: the accounts GM01 (role id 120) and DEV01 (role id 5), the GM's online list,
// name look-up and letter at entry and its reply's round, the question after a local "?",
// and the developer's attribute fill and forced disconnect.
void AddGmRules(TDemoScript& script);
inline constexpr std::string_view kDemoGmAccount = "GM01";
inline constexpr std::string_view kDemoDeveloperAccount = "DEV01";
// The skill and status windows: after the entry's 92 a role created on the connection gets
// kDemoAbilityPoints unspent points (8/1 code 38), kDemoSkillSp SP (8/1 code 26) and the heal
// and the fireball learned at level 1 (8/1 code 110); a learning (28/1) is answered with the
// new level, a raise (8/1) with the stats and the points left, a cast on another player (51/1)
// with his HP (8/3), kDemoHealAmount more each time from kDemoHealedHp.
void AddSkillRules(TDemoScript& script);
inline constexpr int32_t kDemoAbilityPoints = 5;
inline constexpr uint16_t kDemoHealSkill = 10002;
inline constexpr uint16_t kDemoFireballSkill = 12052;
inline constexpr int32_t kDemoHealedHp = 100;
inline constexpr int32_t kDemoHealAmount = 25;
inline constexpr int32_t kDemoSkillSp = 40;

// The GPS: a recorded point (74/1) is answered with that point in the sample town; the
// teleport to a point (74/2) takes the player to the small map (12), once.
void AddGpsRules(TDemoScript& script);
inline constexpr uint16_t kDemoGpsPointX = 400;
inline constexpr uint16_t kDemoGpsPointY = 300;

// The organisations: a listed role leads "晨星會" (organisation kDemoOrganId) with other 2 as
// its deputy and others 4 and 6 as members; other 1 belongs to a second organisation; a role
// created in the demo starts in none. At entry the emblem versions (39/31), the whole
// organisation (39/2), the name plates (39/9) and the store and weaponry counters (39/21,
// 39/26, 39/27); emblem requests 39/19 are answered with 39/32, an invitation 39/2 with the
// answer (39/4, accepted), the join (39/8) and the new member's plate (39/9), an upload 39/18
// with the new own emblem (39/30).
void AddOrganRules(TDemoScript& script);
inline constexpr int32_t kDemoOrganId = 101;

// Rankings and titles: at entry the owned titles 1, 2 and 12 (10/7) and two contest ranking
// pages (36/9: contest 99 team mode, server 7 free-for-all);
// a title applied (10/5) is answered with the player's new title (10/6).
void AddRankingRules(TDemoScript& script);
// The castle siege and battle royale: from entry one step per loop step (70/1 kinds 4, 5, 23
// with the owner "晨星會", 21 and 7; 77/1 kinds 1 and 3, the top three 77/2, the win count
// 77/3); the castle warehouse list (23/43) at entry, items put in (23/34: 23/7, 23/44) and
// taken out (23/35: 23/45, 23/8).
void AddSiegeRules(TDemoScript& script);
inline constexpr uint16_t kDemoRoyaleWins = 3;
// The PK arena and the cooperative battles (ArenaRules.cpp): at entry two events (186/14);
// the first 183/9 brings 183/3 once, every 183/9 the score and rank 12, the chests, the
// vitality and the auto-clear time; 183/1, 183/2 and 183/17 echoed; 183/7 in two parts of
// 120 rows; 183/8, 183/11 (op 2) and 183/12 (ops 4, 1, 5); 186/9 two teams, 186/1 the new
// team and then filled, 186/5 186/13, 186/10 186/11 state 2.
void AddArenaRules(TDemoScript& script);
// The organisation windows: a rights change (39/16) comes back as the rights (39/24), an
// appointment (39/10) as the new deputy (39/12), new rules (39/9) as the rules (39/11), the
// alliance switch (39/17) as its state (39/28); the alliance list (43/4) holds the own
// organisation and three others led by others 1, 0 and 7 (the last two allied with each
// other); an offer (43/1) is agreed (43/2 result 1), leaving (43/3) ends the alliance (43/3
// code 0); a donation (39/15) is accepted (39/22) with the store's gold (39/21) and the
// donor's contribution (39/23: a tenth of the gold and 100 a slot); weaponry drawn (39/52) comes
// back as its counts (39/27); founding "晨星" (39/1) succeeds with the new organisation (39/2), any
// other name is taken. At entry the duty experience (38/1).
void AddOrganWindowRules(TDemoScript& script);
// The developer's role carries three resource packages in this bag slot.
inline constexpr uint8_t kDemoPackageSlot = 5;

// The home: the town's third door (its house door) leads into home scene 63501 (20/8 or
// 20/4 with its zone); the arrival (12/1) is answered with the scene shown (5/4), the own
// home's layout (62/4: a table with a vase on it, a wall picture, a sofa and a bed), the
// doorplate "小屋" (62/46) and, once, a stool in the bag's first free place (23/8). A placement of
// the stool (62/1) is answered with the stool standing there (62/1); the home's door (zone 1 of the
// home's events) leads back into the town.
void AddHomeRules(TDemoScript& script);
// The home stores (StoreRules.cpp): a cupboard's put and take (62/41, 62/42), the ice box's
// (62/52: 62/57), the bookcase's and book desk's (5/9..5/12: 5/13, 5/24), a pet laid in a bed
// and taken back (62/43, 62/44 with the pet's own 15/2 and 15/1), a goods item withdrawn
// (62/22), each with the bag's own messages; the exhibit taken off the display platform by its
// right click (62/49: 62/55 with the platform empty).
// Account kDemoStoreAccount's home also holds the store pieces: on each arrival in it the stall
// (kDemoStallNumber) with two goods (62/21: places 1 and 2 at 12,345 and 123), the display
// platform with its exhibit (62/55), a cupboard, the ice box and a two-place bed (62/1 each);
// its bag keeps free places (an HP potion and food, kDemoStoreFoodSlot).
void AddStoreRules(TDemoScript& script);
inline constexpr std::string_view kDemoStoreAccount = "STORE01";
inline constexpr int kDemoStoreHomePieces = 5;
inline constexpr uint16_t kDemoStoreCupboard = 21;
inline constexpr uint16_t kDemoStoreIceBox = 22;
inline constexpr uint16_t kDemoStoreBed = 23;
inline constexpr uint16_t kDemoStoreDisplay = 25;
inline constexpr uint8_t kDemoStoreFoodSlot = 2;
inline constexpr int32_t kDemoStoreGoodsPrice = 12345;
inline constexpr int32_t kDemoStoreCheapPrice = 123;
inline constexpr uint8_t kDemoStoreGoodsCount = 3;
// Selling in the own home (HomeStallRules.cpp): goods put on a stall or into a vending machine
// (62/21, 62/24: 62/21), into a showcase (62/58 variant 1: 62/58 kind 1 and 23/9; a new price,
// variant 4: kind 1), a capsule place filled (62/31: 62/31 and 23/9) and a capsule price
// (62/32: 62/32).
void AddHomeStallRules(TDemoScript& script);
// The household utensils (HouseholdRules.cpp): the doorplate answered in kind, the blackboard
// read, written and deleted on a board of the connection's own (two messages to start, one by
// a town other six days old), the portrait's second figure, the fish bowl's counters, fish,
// food and fish window, a bought fish added to the list; on the first arrival in the home a
// mailbox letter of a town other, whose sender has a mailbox. The 14/6 letter is taken
// silently.
void AddHouseholdRules(TDemoScript& script);
// A stall's goods places, filled in turn when a request names none.
inline constexpr int kDemoStallPlaces = 5;
// The utensil number of the demo's stall, which the withdrawal's answer names.
inline constexpr uint16_t kDemoStallNumber = 24;
inline constexpr uint16_t kDemoHouseDoorZone = 3;
inline constexpr uint16_t kDemoHomeDoorZone = 1;
// The house door's corner in the town (map pixels) and the arrival in the home.
inline constexpr int32_t kDemoHouseDoorX = 1660;
inline constexpr int32_t kDemoHouseDoorY = 860;
inline constexpr uint16_t kDemoHomeArrivalX = 429;
inline constexpr uint16_t kDemoHomeArrivalY = 647;
inline constexpr int32_t kDemoHomeTableX = 33;
inline constexpr int32_t kDemoHomeTableY = 33;
inline constexpr int kDemoHomePieces = 13;
// The services role's home has five more pieces: the piano, the large and the small gas tank,
// the partners' workbench and the gas stove beside the large tank (numbers kDemoPianoNumber
// and on).
inline constexpr int kDemoServiceHomePieces = 5;
inline constexpr uint16_t kDemoPianoNumber = 31;
inline constexpr uint16_t kDemoGasTankNumber = 32;
inline constexpr uint16_t kDemoSmallGasTankNumber = 33;
inline constexpr uint16_t kDemoPartnerBenchNumber = 34;
inline constexpr uint16_t kDemoGasStoveNumber = 35;
// How long the demo's making jobs take, milliseconds of the peer's clock.
inline constexpr int kDemoMakingMs = 3000;
// The lamp shade waiting in the home was half made in an earlier run (its record's
// milliseconds made): from its start the workbench shows the product's progress icons.
inline constexpr int32_t kDemoLampShadeMadeMs = 30000;
// Coverings and tents (TentRules.cpp): the own home is covered (62/14, 62/15); back in the
// town from it, 65/3 lists the tent of other kDemoTentOther and the player's own (its item
// comes into the bag); 65/2 is answered by 65/4, 65/1 for the other's tent by the way into
// his home as a visitor (another owner: 65/8).
// The own home's stair door (zone kDemoStairDoorZone) leads to floor state 2, where 81/1
// lays kDemoFloorItem on spot 1; its pick-up (81/1) is answered by 81/2 and the item in the bag.
// The demo role's bag is full, so its click is refused; account kDemoFloorAccount carries
// little, so the box finds room.
void AddTentRules(TDemoScript& script);
inline constexpr std::string_view kDemoFloorAccount = "FLR01";
inline constexpr int kDemoTentOther = 1;
inline constexpr uint16_t kDemoStairDoorZone = 2;
inline constexpr uint8_t kDemoSpecialFloor = 2;
inline constexpr uint8_t kDemoFloorItemSpot = 1;
// Beside the floor item's spot 1 (622, 575), within its reach.
inline constexpr uint16_t kDemoSpecialFloorArrivalX = 660;
inline constexpr uint16_t kDemoSpecialFloorArrivalY = 640;
// The neighbour home (NeighbourHomeRules.cpp): the home of the tent's owner, entered through
// his tent, holds a stall and a vending machine with his goods on place 1 and a capsule
// machine on sale (62/4, 62/21, 62/32, 62/34); purchases (62/23, 62/26) are answered by 62/24,
// the goods in the bag and the money paid (26/2); the capsule machine's places (62/36) by ten
// capsules (62/31); a turn (62/33) by a capsule in the bag and its price paid.
void AddNeighbourHomeRules(TDemoScript& script);
// The neighbour home's layout, goods and capsule machine, sent on the arrival in it.
void SendNeighbourHome(TPeerConnection& c);
inline constexpr uint16_t kDemoNeighbourStall = 1;
inline constexpr uint16_t kDemoNeighbourVending = 2;
inline constexpr uint16_t kDemoNeighbourCapsules = 3;
inline constexpr uint8_t kDemoNeighbourStallCount = 5;
inline constexpr int32_t kDemoNeighbourStallPrice = 1000;
inline constexpr int32_t kDemoNeighbourVendingPrice = 500;
inline constexpr int32_t kDemoNeighbourCapsulePrice = 300;
inline constexpr int32_t kDemoOtherTentX = 1500;
inline constexpr int32_t kDemoOtherTentY = 1000;
inline constexpr int32_t kDemoOwnTentX = 1820;
inline constexpr int32_t kDemoOwnTentY = 1000;
// The decoration utensil of the own home (the last piece): its use opens the pillar editing
// window.
inline constexpr int32_t kDemoHomeAdornX = 31;
inline constexpr int32_t kDemoHomeAdornY = 39;
inline constexpr int32_t kDemoOtherOrganId = 102;
// Teams: a join request (13/1) to one of the others is agreed (13/3), he leads the player's
// team (13/5) with his banner (13/11); at his next loop step he breaks it up (13/4) and other
// kDemoTeamInviter invites the player (13/9); an accepted invitation (13/8 kind 1) puts the
// player in the inviter's team (13/5); the player's leave request (13/4) lets him go (13/4).
void AddTeamRules(TDemoScript& script);
inline constexpr int kDemoTeamInviter = 1;

// Friends, the blacklist and the charm magnet (FriendRules.cpp): the friends list and the
// blacklist after the entry, friend requests both ways, the blacklist's add and removal, and
// the magnet's summons both ways.
void AddFriendRules(TDemoScript& script);
inline constexpr int kDemoFriendAsker = 2;  // asks once the player has three friends
inline constexpr int kDemoSummoner = 3;     // summons the player after a blacklist removal
inline constexpr int kDemoBlacklisted = 6;  // the other the road puts on the blacklist

// Mail (MailRules.cpp): after the entry a mail from the first other and a system mail; a mail
// to the first other is answered two seconds later.
void AddMailRules(TDemoScript& script);

// The item mall (MallRules.cpp): the goods lists, the bonus balance and the open game corner
// at the first entry; the cart's balance, orders, bonus purchases and forging answered.
inline constexpr int32_t kDemoMallPoints = 500;
inline constexpr uint16_t kDemoMallBonus = 48'000;
void AddMallRules(TDemoScript& script);
// The paid services (PaidServiceRules.cpp): the adventure table and the mobile shop's goods at
// the first entry; the top-up, payment choices, exchange code, badges, level reward and gift
// card answered; account CAFE01 is asked for its cafe number, carries gift cards and badges and
// is offered the point refill, which takes DEMO01 with the password demo12.
void AddPaidServiceRules(TDemoScript& script);
// The paid storage services (StorageServiceRules.cpp): near the lost-property clerk
// kDemoLostPoints points (35/4) and the lost list (86/1, three items, one unknown to the item
// table), retrievals (86/2) answered per item with 86/2 and the goods (23/6); near the extra-bag
// keeper its time (23/136), contents (68/4) and window (68/9), each move (68/1..68/3) answered by
// the same move; near the sale NPC the sale menu (23/64); 26/3 by 26/5 and 26/2, 23/40 by 23/60 and
// 23/9, 23/42 by the web list (23/63) and 23/65, 23/43 by the goods and 23/65, 23/44 by 23/65.
void AddStorageServiceRules(TDemoScript& script);
inline constexpr int32_t kDemoLostClerkX = 1234;
inline constexpr int32_t kDemoLostClerkY = 1222;
inline constexpr int32_t kDemoExtraBagKeeperX = 1234;
inline constexpr int32_t kDemoExtraBagKeeperY = 1444;
inline constexpr int32_t kDemoSaleNpcX = 1134;
inline constexpr int32_t kDemoSaleNpcY = 1444;
inline constexpr int32_t kDemoSiteMoney = 3000;
inline constexpr int32_t kDemoLostPoints = 100;
inline constexpr std::string_view kDemoPaidAccount = "CAFE01";
inline constexpr std::string_view kDemoRefillAccount = "DEMO01";
inline constexpr std::string_view kDemoRefillPassword = "demo12";
// The team panel's pet rows (TeamPanelRules.cpp): a rename (15/6) answered with the new name
// (15/9), a release (15/2) with the pet leaving (15/2), a pet sent to fight (19/1) with 19/1.
void AddTeamPanelRules(TDemoScript& script);
// Marriage and the love flower (MarriageRules.cpp): the wedding priest's event opens the
// application with 路人2, a marrying answer runs the ceremony a step a second and ends with
// the couple card; a later visit opens the divorce window; a love flower is sent, and 路人3
// sends the player one two seconds later. The wedding account's role carries a love flower.
void AddMarriageRules(TDemoScript& script);
// The emote window (EmoteRules.cpp): an emote (32/1) shown back by 路人2 (32/3); the profile
// (10/1..10/3) taken, 10/2 answered by 路人3's complementary heart (10/2); after the entry
// 路人1's nickname (10/1).
void AddEmoteRules(TDemoScript& script);
// The notice boards (BoardRules.cpp): the public board (opened by the GM tool's button) holds
// three notices (one the player's); a notice is read (82/3 -> 82/2), posted (82/5 -> 82/8, 82/1 ->
// the rows anew) and deleted (82/4); the organisation's board holds one notice; 39/61 follows
// the organisation's record; an expelled member (39/7) leaves (39/6, 39/7 code 0).
void AddBoardRules(TDemoScript& script);
// The robot maid (MaidRules.cpp): account MAID01's first arrival in the own home places a maid
// (62/1, utensil kDemoMaidNumber) and its bag holds her summer outfit in kDemoMaidOutfitSlot;
// 76/1 and 76/2 are answered by the same, showing the item bank and the inn, 76/3 by her new
// look (the outfit table's look of the line asked for), 76/250 by 76/250.
void AddMaidRules(TDemoScript& script);
inline constexpr std::string_view kDemoMaidAccount = "MAID01";
inline constexpr uint16_t kDemoMaidNumber = 60;
inline constexpr int32_t kDemoMaidCellX = 41;
inline constexpr int32_t kDemoMaidCellY = 33;
inline constexpr uint8_t kDemoMaidOutfitSlot = 7;
inline constexpr std::string_view kDemoWeddingAccount = "WED01";
// The account whose town hears the siege and battle-royale steps (SiegeRules.cpp).
inline constexpr std::string_view kDemoSiegeAccount = "SIE01";
// The account whose entry puts titles over the player's and the first other's heads
// (RankingRules.cpp).
inline constexpr std::string_view kDemoRankingAccount = "TOP01";
inline constexpr uint8_t kDemoFlowerSlot = 2;
// The charm magnet in the same bag.
inline constexpr uint8_t kDemoMagnetSlot = 3;

}  // namespace peer
