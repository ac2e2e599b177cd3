#pragma once
// The end of a figure's transformation: the look the transform hid comes back.
class THuman;

class TChangeBody {
 public:
  // The figure takes its kept body type, body look, look bytes and pattern again and is no
  // longer transformed. With `send` off nothing goes to the server (the only form built so
  // far: a copy of the player that a mini-game shows in its own look).
  static void EndTransform(THuman& figure, bool send);
};
