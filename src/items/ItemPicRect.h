#pragma once
// Where an item's grid cells lie inside its picture: large items are drawn from their icon
// cut to the block of cells they take, on the ground as in the windows.
#include <cstdint>

#include "support/geometry.h"

// The rectangle, in the item picture's own coordinates, that the item's grid cells take
// (34-pixel cells, centred on the picture). `picIndex` -1 looks the icon up and gives it
// back. False for an unknown item or a missing picture.
bool GetItemPicRect(uint16_t itemId, TRect& rect, int32_t& picIndex);
