#pragma once
// What the GM tools reach of windows built in other folders: the social windows (the public
// notice board, the mail composer's muted flag, the mail box). An empty entry does nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"

struct TGmNeighbours {
  // Shows the public notice board window.
  TSeam<void()> ShowNoticeBoard;
  // The mail composer's muted flag, set or cleared by the server's mute notices.
  TSeam<void(bool muted)> SetMailMuted;
  // Stores a mail among the mail box's received mails (the test panel's made-up mail).
  TSeam<void(uint8_t kind, int32_t sender, const std::string& text, double time)> AddTestMail;
};
extern TGmNeighbours GmNeighbours;
