#pragma once
// The server's data about figures that other features read: transformations (5/5), the two
// event flags (5/19, 5/20), the role model (5/12), the bookcase and book desk (5/13, 5/24),
// ridden pets (23/116), the world byte (92), the arena values (37/7, 37/8), the name and
// number tables (1/31, 1/32), listed players' attributes (8/3), utensil stalls
// (23/130..132), pet training (23/162), the voting page (23/145), the client's own films
// (23/151) and the recipes' products (41/1); and the countdowns the frame ticks.
#include <cstdint>

class TFConnect;
class TFrameLoop;
class THuman;
class TBasePlayer;

// The transformation of 5/5: a non-zero NPC id saves the figure's own look (once) and puts
// on the NPC's; 0 gives the saved look back (when transformed) and resets the saved block.
void ApplyTransform(THuman& figure, uint16_t npcId);

// The local player, else the scene figure with the id; null for anyone else.
TBasePlayer* FindFigureById(int32_t id);

// The client's own film n (1..8) unless a fight, a film, a mini-game or the star-sky show
// holds it back; other numbers play nothing.
void PlayCutScene(uint8_t n);

// Vehicles that carry passengers: all but eight vehicle items.
bool IsSeatVehicle(uint16_t vehicleItem);
// Which occupant a vehicle of `kind` draws at step 1..4 for the frame code `frame` (the
// figure's own frame `ownFrame` decides the third seat rule): 0 the driver, 1..3 the team
// member of that slot. `layout` is the vehicle record's seat layout byte for kinds the rules
// do not name (0 none).
uint8_t SeatOfPassenger(uint8_t frame, uint8_t ownFrame, uint8_t kind, int step, uint8_t layout);
// The same with the layout of the vehicle settings' file record of `kind` (0 without one).
uint8_t SeatOfPassenger(uint8_t frame, uint8_t ownFrame, uint8_t kind, int step);

// Id groups some features test.
bool IsNpcGroupA(int32_t npcId);
bool IsNpcGroupB(int32_t npcId);

// The New Year countdown: once a second the player's count drops; 1..9 are said in the chat,
// 0 wishes a happy new year, and the tick after that ends it with film 8.
void TickNewYear(uint32_t now);
// The castle countdown: held in a fight, started out of one while the count is above 0,
// then a second off each second.
void TickCastleCountdown(TBasePlayer& player, uint32_t now);

void InstallFigureDataMessages(TFConnect& connect);
void AddFigureDataPhases(TFrameLoop& frame);
