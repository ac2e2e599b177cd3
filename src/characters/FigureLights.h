#pragma once
// The three animated lights a figure carries: the VIP light under it, the equipment light
// around it and the hand-held light of the item it holds; each is a vertical strip of
// frames blended (or keyed) over the figure and stepped every 200 ms. The server sets the
// two levels by figure id (5/29, 5/30).
#include <cstdint>
#include <string>

class TFConnect;
class THuman;

inline constexpr int kVipLightFrames = 16;
inline constexpr int kEquipLightFrames = 20;
inline constexpr int kHandLightFrames = 10;

// The picture number ("S" + number) of a VIP or equipment light of `level` 1..255 on a
// figure of `element` (1..4 pick the series, any other the fourth).
int32_t VipLightNumber(uint8_t element, uint8_t level);
int32_t EquipLightNumber(uint8_t element, uint8_t level);
// The hand-held light of an item (empty when it has none).
std::string HandLightPicture(uint16_t itemId);

// A light's frame counter stepped within 1..frames: a counter outside restarts at 1.
uint8_t KeepLightFrame(uint8_t counter, int frames);

// The figure a server message names by id: the local player, else the scene figure with
// that id; null when neither.
THuman* FigureOfId(int32_t id);

// The server's VIP and equipment light lists (5/29, 5/30).
void InstallFigureLightMessages(TFConnect& connect);
