#pragma once
// What the GM tools reach of windows built in other folders: the social windows (the public
// notice board, the mail composer's muted flag). An empty entry does nothing.
#include <functional>

struct TGmNeighbours {
  // Shows the public notice board window.
  std::function<void()> ShowNoticeBoard;
  // The mail composer's muted flag, set or cleared by the server's mute notices.
  std::function<void(bool muted)> SetMailMuted;
};
extern TGmNeighbours GmNeighbours;
