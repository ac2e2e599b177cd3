#pragma once
// What a player carries around its body in the scene; the operations are members of the
// figure classes (DZ_Player.h, DZ_Human.h), these are their helpers and install function.
#include <cstdint>
#include <memory>
#include <string>

class THuman;
class TLight;
struct TDrawTarget;

// A light of `frames` frames of the strip `name`, `interval` ms each, looping at (x, y).
std::unique_ptr<TLight> MakeFigureLight(const std::string& name, int32_t interval, uint8_t frames,
                                        int32_t x, int32_t y);
// Keeps a light at the figure until `ms` have passed since `start` (a tick count), then
// frees it.
void DrawLightAtFigure(std::unique_ptr<TLight>& light, uint32_t ms, uint32_t start,
                       const THuman& figure, const TDrawTarget& target);

// A stall title as stored: at most 14 bytes, never half a character.
std::string StallTitleOf(const std::string& title);
// Whether the game flow hides the players' banners, flags and emblems just now.
bool NamesHidden();
// The picture of VIP grade 1..3 over the head (empty for any other grade).
std::string VipGradePicture(uint8_t grade);

// The scene arrival's effect lights of the player (teleport, GPS) and its light-sequence
// reset, joined to the scene messages' seams.
void InstallPlayerAttachments();
