#pragma once
// Small procedures of the main screen that the frame, the message dispatcher and many
// windows share: the picture cache's budget outside fights,
// rectangle and text measures, and the stacking offsets of household utensils.
#include <cstdint>
#include <string_view>

#include "items/ItemPicRect.h"
#include "support/geometry.h"

// The picture cache's budget in units of 1,024,000 bytes by memory mode (full, half,
// short); the battle's pictures go once the total passes it, and never during a fight.
inline constexpr int64_t kPicBudgetUnit = 1'024'000;
int64_t PicCacheBudget(uint8_t memoryMode);
bool ShouldTrimPicCache(int64_t totalBytes, uint8_t memoryMode, bool inFight);
// The frame's step: releases the battle pictures when the policy says so.
void TrimPicCacheStep();

// |Right - Left| + 1 and |Bottom - Top| + 1: both edges inside (the picture decoder's
// RectWidth counts the right edge outside).
int32_t InclusiveRectWidth(const TRect& rect);
int32_t InclusiveRectHeight(const TRect& rect);
int32_t TextPixelWidth(std::string_view text, int32_t charWidth);

// Household utensils stacked on another one: the vertical offset they take; item 39120
// aligns to the utensil under it instead.
void UtensilStackOffset(uint16_t itemId, TPoint& offset);
void NoUtensilOffset(uint16_t itemId, TPoint& offset);
bool IsAlignedUtensil(uint16_t itemId);
void UtensilPlaceOffset(uint16_t itemId, TPoint pos, TPoint under, TPoint& offset);
