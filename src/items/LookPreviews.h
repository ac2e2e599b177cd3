#pragma once
// A figure's look drawn outside the scene (status, trade, pet and partner windows, the
// character screens, the cut-scene player): which role sprite set and picture the look
// needs, drawn with blit mode 1, alpha 255 and no tint.
#include <cstdint>
#include <functional>
#include <string>

#include "support/geometry.h"

class THuman;
class Trole_show;

// How a look is drawn once its set and picture are chosen: surface mode 0 the display
// surface, 1 the world buffer with the figure's scaling; fixed frame 255 animates. The
// program draws with the set; tests put a recorder in its place.
using TLookDrawer = std::function<bool(Trole_show& set, int32_t picture, uint8_t code,
                                       uint8_t fixedFrame, uint8_t surfaceMode, THuman& figure)>;
extern TLookDrawer LookDrawer;
// The set's own drawing on the display surface or the world buffer.
bool DrawWithRoleShow(Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                      uint8_t surfaceMode, THuman& figure);

// The portrait look of a figure of any body kind; false when nothing is drawn.
bool DrawHumanLook(THuman& figure);

// Another player as a window shows him without his scene figure (a contract partner, a
// mail's recipient): id, name, body, look byte and the look numbers of groups 1 and 5.
struct TPlayerPreviewLook {
  int32_t Id = 0;
  std::string Name;
  uint8_t BodyType = 0;
  uint8_t LookByte = 0;
  int32_t Look1 = 0;
  int32_t Look5 = 0;
};
// `figure` takes the look (a player of kind 2, the other groups of its pattern plain), stands
// at `at` with its eyes closed or open and is drawn by DrawHumanLook.
bool DrawPlayerPreview(THuman& figure, const TPlayerPreviewLook& look, TPoint at, bool closedEyes);
// A player-body figure's look `look` (the picture base of its body's portrait set) on the
// display surface; false for other bodies or when nothing is drawn.
bool DrawBodyLook(THuman& figure, int32_t look);
// An NPC figure, animated.
bool DrawNpcLook(THuman& figure);
// A picture of the NPC role set standing at the figure's point, whatever the figure's own
// look: the friend lists' service contact has no body to dress.
bool DrawNpcSetLook(THuman& figure, int32_t picture);
// A pet standing in a window, drawn from the NPC role set "001": `picture` is the whole
// picture id, drawn from the part of the set that holds it, with the figure's pose and
// animated; false (nothing drawn) when no part holds it.
bool DrawPetSetLook(THuman& figure, int32_t picture);
// The look with the portrait pictures, on the display surface or scaled into the world
// buffer.
bool DrawLookPortrait(THuman& figure);
bool DrawLookPortraitScaled(THuman& figure);

// The picture an item figure (body kind 250) shows for an item's look code.
int32_t ItemFigurePicture(int lookCode);
