/*
 * Draws what a figure shows besides its body and handles the server messages that start it.
 * ShowEmotion stores an icon's number, picture and start time on the figure, and DrawEmotion plays
 * the strip from that state as time passes. DrawBubble sizes the frame with LayoutBubble and
 * splits the text with BreakBubbleText, which share the same byte and column limits. After-images
 * are first listed from the figure's trail and fight motion, then painted by moving the figure to
 * each point and calling its own Draw.
 */
#include "characters/FigureEmotions.h"

#include <algorithm>
#include <array>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureLights.h"
#include "characters/FigureNeighbours.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "support/big5_chars.h"
#include "support/elapsed_time.h"
#include "support/seam_calls.h"
#include "ui/se_procedures.h"

namespace {

constexpr uint8_t kPresence = 23;
constexpr uint8_t kMapNpcMoves = 22;
constexpr uint8_t kEmotions = 32;
constexpr uint8_t kNpcEmotionBase = 100;
constexpr int32_t kWaterDrop = 50;
constexpr int32_t kEmoticonSize = 16;
constexpr int32_t kColumnWidth = 8;

struct TEmotionFields {
  int32_t Id = 0;
  uint8_t Number = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Number = m.ReadByte();
  }
};

struct TNpcEmotion {
  uint16_t Index = 0;
  uint8_t Number = 0;
  void Read(TMessageView& m) {
    Index = m.ReadWord();
    Number = m.ReadByte();
  }
};

struct TFigureStates {
  int32_t Id = 0;
  uint8_t First = 0;
  uint8_t Second = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    First = m.ReadByte();
    Second = m.ReadByte();
  }
};

// Kinds 3 and 6 leave out a point that repeats point 0 and a point with a zero coordinate.
bool SkippedPoint(const THuman& figure, int point) {
  const TPoint& p = figure.Trail[static_cast<size_t>(point)];
  if (p.X == 0 || p.Y == 0) return true;
  return point != 0 && p == figure.Trail[0];
}

// Each step along the trail is 48 fainter: point 0 gives 240, point 1 gives 192 and point 5 gives
// 0. A point 6 would wrap from -48 to 208.
uint8_t FadeAlpha(int point) {
  return static_cast<uint8_t>((240 - 48 * point) & 0xFF);
}

}  // namespace

void ShowEmotionOf(int32_t id, uint8_t number) {
  // Watching counts here, unlike most fight checks: a spectator's screen shows the battle
  // field instead of the map, so an emotion goes to the fighters there and a map NPC's has
  // nothing to show on.
  if (IsFightingOrWatching(g_Player)) {
    Call(FigureNeighbours.FighterEmotion, id, number);
    return;
  }
  if (THuman* figure = FigureOfId(id)) figure->ShowEmotion(number);
}

// Numbers outside these groups keep the defaults. Height must stay above zero, since DrawEmotion
// divides the picture's height by it to count the frames.
TEmotionPlacement EmotionPlacement(uint8_t number) {
  if (number >= 101 && number <= 111) return {30, -5};
  if (number == 112 || number == 113 || number == 116) return {7, 22};
  if (number == 114 || number == 115) return {20, 0};
  if (number >= 117 && number <= 119) return {-2, -25};
  if (number == 201 || number == 202) return {30, -5, 39, 36};
  return {};
}

// Text is measured at 8 pixels a byte with 15 pixels of frame on both sides. Ten bytes make 80
// pixels and need no stretch; 15 bytes make 120, so ExtraW is 40. Fifty bytes are capped at one
// full line of 160: ExtraW 80, three lines, ExtraH 46.
TBubbleLayout LayoutBubble(size_t length, int32_t screenX, int32_t screenY, int32_t bodyW,
                           int32_t bodyH) {
  TBubbleLayout layout;
  const int64_t width8 = static_cast<int64_t>(length) * 8;
  const auto w8 = static_cast<int32_t>(std::min<int64_t>(width8, 160));
  layout.TextX = screenX - bodyW / 2 + 15 - w8 / 2;
  layout.TextY = screenY - bodyH - 58;
  layout.OriginX = screenX - bodyW / 2 - 40;
  layout.OriginY = layout.TextY - 10;
  if (width8 > 80 && width8 <= 160) {
    layout.OriginX = layout.TextX - 15;
    layout.ExtraW = static_cast<uint16_t>(width8 - 80);
  } else if (width8 > 160) {
    layout.ExtraW = 80;
    layout.OriginX = layout.TextX - 15;
    // The text never shows more than its first 60 bytes, three lines.
    const size_t shown = std::min(length, kBubbleBytes);
    layout.Lines = static_cast<int32_t>((shown + kBubbleColumns - 1) / kBubbleColumns);
    layout.ExtraH = static_cast<uint16_t>((layout.Lines - 1) * kBubbleLineHeight);
  }
  return layout;
}

std::vector<TBubblePiece> BreakBubbleText(std::string_view text) {
  std::vector<TBubblePiece> pieces;
  int32_t line = 1;
  int32_t column = 1;
  const auto newLine = [&] {
    ++line;
    column = 1;
  };
  const auto addText = [&](std::string_view bytes) {
    // A piece has a single start position, so text joins the last piece only if that is text on
    // the same line.
    if (pieces.empty() || pieces.back().Emoticon != 0 || pieces.back().Line != line) {
      pieces.push_back({line, column, std::string(bytes), 0});
    } else {
      pieces.back().Text.append(bytes);
    }
    column += static_cast<int32_t>(bytes.size());
  };
  size_t pos = 0;
  while (pos < text.size()) {
    if (const int32_t emoticon = MatchEmoticonCode(text, static_cast<int32_t>(pos) + 1);
        emoticon != 0) {
      if (pos + 2 > kBubbleBytes) break;
      if (column > kBubbleColumns) newLine();
      pieces.push_back({line, column, {}, emoticon});
      // An emoticon at column 20 stays on its line and the break follows it, while a two-byte
      // character at column 20 moves down first. From column 19 the step gives 21, and the next
      // round breaks the line.
      if (column == kBubbleColumns) {
        newLine();
      } else {
        column += 2;
      }
      pos += 2;
      continue;
    }
    const size_t length = Big5CharLength(text, pos);
    // The cursor stops before a character that would pass the 60th byte.
    if (pos + length > kBubbleBytes) break;
    if (column > kBubbleColumns || (length == 2 && column == kBubbleColumns)) newLine();
    addText(text.substr(pos, length));
    pos += length;
  }
  return pieces;
}

// The order of the list matters: DrawCopies paints from first to last, so later copies lie over
// earlier ones. Other motions give an empty list.
std::vector<TAfterImage> AfterImagesOf(const THuman& figure) {
  std::vector<TAfterImage> copies;
  const auto& trail = figure.Trail;
  switch (figure.FightMotion) {
    case 3: {
      // Screen Y grows downwards, so a smaller Y puts point 5 above the figure. The points then
      // run from the last to 0, which paints point 0 on top.
      const bool upwards = trail[5].Y < figure.ScreenY;
      for (int k = 0; k < kTrailPoints; ++k) {
        const int point = upwards ? kTrailPoints - 1 - k : k;
        if (!SkippedPoint(figure, point)) copies.push_back({point, 2, FadeAlpha(point)});
      }
      break;
    }
    case 4:
      if (figure.TrailCount >= 20) {
        copies.push_back({1, 1, 255});
      } else {
        copies.push_back({1, 3, 128});
        copies.push_back({0, 3, 128});
      }
      break;
    case 5:
      copies.push_back({(figure.TrailFlags & 1) != 0 ? 2 : 1, 3, 128});
      break;
    case 6: {
      const bool upwards = trail[5].Y < trail[1].Y;
      const std::array<int, 4> order =
          upwards ? std::array<int, 4>{3, 2, 1, 0} : std::array<int, 4>{2, 3, 4, 5};
      for (const int point : order) {
        if (!SkippedPoint(figure, point)) copies.push_back({point, 2, FadeAlpha(point)});
      }
      // Added last and without the point check, so the solid copy lies over the faded ones and
      // this kind has at least one copy.
      copies.push_back({1, 1, 255});
      break;
    }
    default:
      break;
  }
  return copies;
}

namespace {

// Draws the copies through the figure's own drawing; `rest` is where the figure stands after.
void DrawCopies(THuman& figure, const TDrawTarget& target, const std::vector<TAfterImage>& copies,
                const TPoint* rest) {
  // The copies draw through the figure's own drawing, which must not start copies of its
  // own; the place comes back however a copy's draw ends.
  struct TTrailGuard {
    THuman& Figure;
    TPoint Place;
    ~TTrailGuard() {
      Figure.DrawingTrail = false;
      Figure.ScreenX = Place.X;
      Figure.ScreenY = Place.Y;
    }
  } guard{figure, {figure.ScreenX, figure.ScreenY}};
  figure.DrawingTrail = true;
  for (const TAfterImage& copy : copies) {
    const TPoint point = figure.Trail[static_cast<size_t>(copy.Point)];
    figure.ScreenX = point.X;
    figure.ScreenY = point.Y;
    TFigureDrawOptions options;
    options.Second = copy.Mode;
    options.Level = copy.Alpha;
    figure.Draw(target, options);
  }
  // The guard's destructor moves the figure to Place, so this sets where it ends up. Until the
  // loop is done Place holds the old position, which a draw that throws therefore restores.
  if (rest) guard.Place = *rest;
}

}  // namespace

void DrawAfterImages(THuman& figure, const TDrawTarget& target) {
  // DrawCopies sets DrawingTrail before it calls Draw, so a call from inside that draw ends here
  // instead of starting copies of a copy.
  if (figure.DrawingTrail) return;
  const std::vector<TAfterImage> copies = AfterImagesOf(figure);
  if (copies.empty()) return;
  // Kinds 4 and 6 leave the figure at its first point.
  const TPoint first = figure.Trail[0];
  const bool stays = figure.FightMotion == 4 || figure.FightMotion == 6;
  DrawCopies(figure, target, copies, stays ? &first : nullptr);
}

std::vector<TAfterImage> FallAfterImagesOf(const THuman& figure) {
  if (figure.FightMotion != 7 || !IsFighting(g_Player)) return {};
  // A player's body fades further than an NPC's look.
  const bool playerLook = figure.BodyType >= 1 && figure.BodyType <= 4;
  const uint8_t alpha = playerLook ? 35 : 128;
  std::vector<TAfterImage> copies;
  // A point never recorded would put a copy in the screen's corner.
  for (const int point : {0, 1}) {
    const TPoint& p = figure.Trail[static_cast<size_t>(point)];
    if (p.X != 0 && p.Y != 0) copies.push_back({point, 3, alpha});
  }
  return copies;
}

void DrawAfterImage(THuman& figure, const TDrawTarget& target) {
  if (figure.DrawingTrail) return;
  const std::vector<TAfterImage> copies = FallAfterImagesOf(figure);
  if (!copies.empty()) DrawCopies(figure, target, copies, nullptr);
}

// Restarts the play even if an icon is showing. The picture is looked up once, by a name such as
// E101, and its index kept for later frames. Number 0 stops the icon, because DrawEmotion returns
// at once on it.
void THuman::ShowEmotion(uint8_t number) {
  EmotionNo = number;
  EmotionFrame = 0;
  EmotionLoop = 1;
  EmotionTime = platform::GetClock().Now();
  EmotionPic = CachePicDB ? CachePicDB->GetPicIndex("E" + std::to_string(number)) : -1;
}

void THuman::DrawEmotion(const TDrawTarget& target) {
  if (EmotionNo == 0) return;
  int32_t x = ScreenX;
  int32_t y = ScreenY;
  if (VehicleState == 2 && (SeatKind == 1 || SeatKind == 2)) {
    int32_t seatX = x;
    int32_t seatY = y;
    if (Ask(FigureNeighbours.VehicleSeat, false, *this, seatX, seatY)) {
      x = seatX;
      y = seatY;
    }
  }
  const TEmotionPlacement place = EmotionPlacement(EmotionNo);
  const int32_t dy = place.Dy + (InWater != 0 ? kWaterDrop : 0);
  // The frames lie one below another in a single picture: 128 pixels with a frame height of 32
  // make 4. A missing picture counts as 0 frames.
  const int32_t frames =
      CachePicDB && EmotionPic >= 0 ? CachePicDB->GetPicHeight(EmotionPic) / place.Height : 0;
  if (frames > 0) {
    const int32_t top = EmotionFrame * place.Height;
    CachePicDB->DrawPicRectToBuf(EmotionPic, x - 12 + place.Dx, y - FigureHeight - 20 + dy,
                                 {0, top, place.Width, top + place.Height}, target);
  }
  if (!IsMsElapsed(kEmotionStepMs, EmotionTime)) return;
  // A strip that is not there plays no frames: each step ends a play.
  if (EmotionFrame + 1 > frames - 1) {
    EmotionFrame = 0;
    if (++EmotionLoop > kEmotionPlays) EmotionNo = 0;
  } else {
    ++EmotionFrame;
  }
  EmotionTime = platform::GetClock().Now();
}

void THuman::DrawBubble(const TDrawTarget& target) {
  if (BubbleText.empty()) {
    BubbleTime = 0;
    return;
  }
  if (IsMsElapsed(kBubbleMs, BubbleTime)) {
    BubbleTime = 0;
    BubbleText.clear();
    return;
  }
  BubbleExtraW = 0;
  BubbleExtraH = 0;
  // The phase flips on each seventh draw, so the emoticons' pace follows the frame rate and not
  // the clock.
  if (++BubbleTick % 7 == 0) {
    BubbleTick = 0;
    BubblePhase = BubblePhase == 0 ? 1 : 0;
  }
  const int32_t bodyW = GetPictureWidth();
  const int32_t bodyH = GetPictureHeight();
  const TBubbleLayout layout = LayoutBubble(BubbleText.size(), ScreenX, ScreenY, bodyW, bodyH);
  BubbleX = layout.TextX;
  BubbleY = layout.TextY;
  BubbleExtraW = layout.ExtraW;
  BubbleExtraH = layout.ExtraH;
  if (!CachePicDB) return;
  const int32_t frame = CachePicDB->GetPicIndex("TalkForm1");
  if (frame >= 0) {
    // The lower edge stays put while extra lines push the top up by h. With three lines h is 46,
    // and the middle parts reach from oy - 36 to oy + 26, where the bottom row starts.
    const int32_t w = layout.ExtraW;
    const int32_t h = layout.ExtraH;
    const int32_t ox = layout.OriginX;
    const int32_t oy = layout.OriginY;
    const auto piece = [&](TRect source, int32_t px, int32_t py) {
      if (source.Right > source.Left && source.Bottom > source.Top)
        CachePicDB->DrawPicRectToBuf(frame, px, py, source, target);
    };
    piece({0, 0, 95 + w, 10}, ox, oy - h);
    piece({309, 0, 324, 10}, ox + 95 + w, oy - h);
    piece({309, 158, 324, 168}, ox + 95 + w, oy + 26);
    piece({0, 10, 15, 26 + h}, ox, oy - h + 10);
    piece({15, 10, 95 + w, 26 + h}, ox + 15, oy - h + 10);
    piece({309, 10, 324, 26 + h}, ox + 95 + w, oy - h + 10);
    piece({0, 158, std::min(95 + w, 188), 168}, ox, oy + 26);
    if (w >= 94) piece({1, 158, w - 92, 168}, ox + 2 * w + 2, oy + 26);
    // Takes its x from the figure and not from the frame, so it stays in place however wide the
    // bubble gets. It overlaps the bottom row by 3 pixels and must be drawn after it.
    piece({188, 168, 233, 185}, ScreenX - bodyW / 2 + 10, oy + 33);
  }
  TTextStyle style;
  style.Foreground = BubbleColor;
  for (const TBubblePiece& piece : BreakBubbleText(BubbleText)) {
    const int32_t x = BubbleX + kColumnWidth * (piece.Column - 1);
    const int32_t y = BubbleY - (layout.Lines - piece.Line) * kBubbleLineHeight;
    if (piece.Emoticon == 0) {
      DrawText(target, x, y, piece.Text, style);
      continue;
    }
    const int32_t icon = CachePicDB->GetPicIndex("icon_expre_" + std::to_string(piece.Emoticon));
    if (icon < 0) continue;
    const int32_t top = BubblePhase * kEmoticonSize;
    CachePicDB->DrawPicRectToBuf(icon, x, y, {0, top, kEmoticonSize, top + kEmoticonSize}, target);
  }
}

void InstallFigureEffectMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kEmotions, 1, Decoded<TEmotionFields>([](const TMessageContext&, const TEmotionFields& f) {
        if (f.Number == 0 || f.Number > kLastServerEmotion) return;
        ShowEmotionOf(f.Id, f.Number);
      }));
  connect.RegisterHandler(
      kEmotions, 3, Decoded<TEmotionFields>([](const TMessageContext&, const TEmotionFields& f) {
        // No range check here, so a 0 takes a scene figure's icon away.
        ShowEmotionOf(f.Id, f.Number);
      }));
  connect.RegisterHandler(kMapNpcMoves, 7,
                          Decoded<TNpcEmotion>([](const TMessageContext&, const TNpcEmotion& f) {
                            // The base moves the NPC's number up: 1 plays emotion 101. The sum is
                            // cut to a byte, so numbers from 156 wrap round.
                            if (IsFightingOrWatching(g_Player)) return;
                            if (TMapNpc* npc = MapNpc(f.Index))
                              npc->ShowEmotion(static_cast<uint8_t>(f.Number + kNpcEmotionBase));
                          }));
  connect.RegisterHandler(kPresence, 38, [](const TMessageContext&, TMessageView&) {
    if (g_Player) g_Player->StartTimedLight();
  });
  connect.RegisterHandler(
      kPresence, 148, Decoded<TFigureStates>([](const TMessageContext&, const TFigureStates& f) {
        THuman* figure = FigureOfId(f.Id);
        if (!figure) return;
        figure->FigureStateA = f.First;
        figure->FigureStateB = f.Second;
        // Stamped with GetTickCount, not the Now() of the emotion timer, so an age must be
        // measured against the same count.
        figure->FigureStateTick = platform::GetClock().GetTickCount();
      }));
}
