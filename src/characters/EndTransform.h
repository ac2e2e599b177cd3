#pragma once
// The end of a figure's transformation: the look the transform hid comes back. The shop
// window and the mini-games give copies of the player their own look with it; the
// transformation items end the player's own.
class THuman;

// Nothing for a figure that is not transformed. With `send` the server is told first
// (23/114 variant 4). The figure takes its kept body type, body look, look bytes and pattern
// again and is no longer transformed; the kept copy is reset (the pattern to its default).
void EndTransform(THuman& figure, bool send);
