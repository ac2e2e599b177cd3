#pragma once
// What a figure shows besides its body: the emotion icon over its head, the speech bubble of
// its last chat line and, in fights, its after-images; and the server messages that start
// them (32/1, 32/3, 22/7) with the player's timed light (23/38) and the figure states
// (23/148).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TFConnect;
class THuman;
struct TDrawTarget;

inline constexpr uint8_t kLastServerEmotion = 124;
inline constexpr uint32_t kEmotionStepMs = 200;
inline constexpr int kEmotionPlays = 4;
inline constexpr uint32_t kBubbleMs = 5000;
inline constexpr size_t kBubbleBytes = 60;
inline constexpr int kBubbleColumns = 20;
inline constexpr int32_t kBubbleLineHeight = 23;

// Where an emotion's frame is drawn from its anchor and the size of its frames.
struct TEmotionPlacement {
  int32_t Dx = 0;
  int32_t Dy = 0;
  int32_t Width = 32;
  int32_t Height = 32;
};
TEmotionPlacement EmotionPlacement(uint8_t number);

// The bubble's frame for a text of `length` bytes over a body of `bodyW` x `bodyH` pixels
// standing at (screenX, screenY).
struct TBubbleLayout {
  int32_t TextX = 0;
  int32_t TextY = 0;
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  int32_t Lines = 1;
  uint16_t ExtraW = 0;
  uint16_t ExtraH = 0;
};
TBubbleLayout LayoutBubble(size_t length, int32_t screenX, int32_t screenY, int32_t bodyW,
                           int32_t bodyH);

// One piece of a bubble's text: a run of characters or one emoticon (1..31), on line 1.. at
// column 1..20.
struct TBubblePiece {
  int32_t Line = 1;
  int32_t Column = 1;
  std::string Text;
  int32_t Emoticon = 0;
  bool operator==(const TBubblePiece&) const = default;
};
// The first 60 bytes of `text` (never half a character) laid out in lines of 20 columns.
std::vector<TBubblePiece> BreakBubbleText(std::string_view text);

// One copy of an after-image: the trail point it stands on, its draw mode and its alpha.
struct TAfterImage {
  int Point = 0;
  uint8_t Mode = 0;
  uint8_t Alpha = 0;
  bool operator==(const TAfterImage&) const = default;
};
// The copies the figure's fight motion (3..6) draws this frame, in drawing order.
std::vector<TAfterImage> AfterImagesOf(const THuman& figure);
// Draws those copies through the figure's own drawing (draw mode and alpha as listed) and
// puts the figure back; kinds 4 and 6 leave it at point 0. Nothing while a copy is drawn.
void DrawAfterImages(THuman& figure, const TDrawTarget& target);
// A figure falling out of a fight (motion 7) shows twice more at its two trail points while
// the local player fights: faint for a player's body (35), half for an NPC's look (128).
std::vector<TAfterImage> FallAfterImagesOf(const THuman& figure);
void DrawAfterImage(THuman& figure, const TDrawTarget& target);

// The emotion `number` over the figure of `id`: its fighter while the player fights, else the
// scene figure (nothing when there is none).
void ShowEmotionOf(int32_t id, uint8_t number);

void InstallFigureEffectMessages(TFConnect& connect);
