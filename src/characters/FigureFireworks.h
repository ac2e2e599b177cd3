#pragma once
// Fireworks launched by figures and their bursts on the figures standing below; hot-spring
// water. A launcher shows its throw and turns back towards where the shell flies (23/117);
// a burst makes a figure that is free to react take its surprised pose; the player entering
// and leaving spring water tells the server (23/51, 23/52), and the server may send it out
// (23/121).
#include <cstdint>

class TFConnect;
class TBasePlayer;

// The firework of kind 1..3 launched by figure `id` towards the map point (x, y); another
// kind turns the launcher but starts no firework.
void RevFirework(uint8_t kind, int32_t id, uint16_t x, uint16_t y);
// Per figure and frame, before it is drawn: the pose after a launch comes back, and a burst
// over the figure is taken (`local`: the figure is the player).
void ApplyGroundEffect(TBasePlayer& figure, bool local);
// Whether the scene has hot-spring water (on every scene entry).
void UpdateSpringScene(uint16_t sceneId, bool homeSpecialFloor);
// Once a frame: the player's cell decides whether it stands in the water.
void CheckSpringWater();
// The server sends the player out of the water.
void LeaveSpring();
// Whether the scene id is one of the thirteen hot-spring scenes.
bool IsSpringScene(uint16_t sceneId);

// Registers 23/117 and 23/121 and the requests 23/51 and 23/117.
void InstallFigureFireworks(TFConnect& connect);
