#pragma once
// What the mail box and its readers ask of the home mailbox windows, which live above this
// folder: a general or spouse mail opens in the home reading window, a sent copy in the home
// writing window, and all mail windows share one place on the screen. Until the home
// mailbox is built the entries stay empty: such mails stay in the box unopened.
#include <cstdint>
#include <string>

#include "social/MailRecord.h"
#include "support/seam.h"

struct TMailBoxNeighbours {
  // Opens a received mail (kind 0 or 4) at list position `position` in the home reading
  // window; a second call for the mail already shown closes it. True when the window took
  // the mail.
  TSeam<bool(int32_t position, const TMailRecord& mail)> OpenHomeMail;
  // Whether the home reading window shows the mail at `position` (a click on its row closes
  // it).
  TSeam<bool(int32_t position)> HomeMailShown;
  // Opens the home writing window addressed by name, id and text; with an empty name and no
  // id, shows or hides it.
  TSeam<void(const std::string& name, int32_t id, const std::string& text)> OpenHomeWriter;
  TSeam<void()> HideHomeWindows;
  // The mail windows' shared place: the home windows move there too.
  TSeam<void(int32_t left, int32_t top)> PlaceHomeWindows;
};

extern TMailBoxNeighbours MailBoxNeighbours;
