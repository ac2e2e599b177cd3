#pragma once
// The speaker figures of the message boxes: a figure of the scene copied into a preview
// figure of the box's own when it becomes the speaker, and drawn from that copy in the look
// the box asks for, at the place the box gives it.
#include "hud/Se_TalkMsgFormPlus.h"

class THuman;

// The speaker description of a figure, with a preview copied from it: every field the
// looks need, or (`basic`) only its identity and looks, as the local player's large
// portrait and an item figure take them.
TTalkFigure TalkFigureOf(const THuman& Human, bool Basic);

// Draws the speaker on the back surface: the whole figure standing at its X, Y (its feet),
// its portrait look or its large portrait look there, with its expression (0 eyes open, 1
// shut, 2..4 the faces) as the look's frame. An NPC described without a preview is drawn from
// its NPC table record; nothing is drawn for an NPC the table does not hold.
void DrawTalkFigure(const TTalkFigure& Figure, TTalkFigureLook Look);
