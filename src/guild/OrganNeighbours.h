#pragma once
// What the organisation manager reaches of the social windows above it: the team panel, the
// organisation notice board, the organisation mail and the friends window. An empty entry
// does nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"

struct TOrganNeighbours {
  // The team panel shown, switched to its organisation page and then to its team page.
  TSeam<void()> ShowTeamPanelPages;
  // The team panel's organisation notice takes the rules text.
  TSeam<void(const std::string& text)> SetOrgNotice;
  // The organisation notice board starts again at its first page.
  TSeam<void()> ResetOrgNoticePaging;
  // The organisation mail view is refreshed.
  TSeam<void()> RefreshOrganMail;
  // A shown friends window takes its wide layout and is refreshed.
  TSeam<void()> WidenFriendsWindow;
  // A friends window showing the organisation rows goes back to its plain layout and rows.
  TSeam<void()> PlainFriendsWindow;
  // The friends window's organisation rows are refreshed.
  TSeam<void()> RefreshOrganRows;
  // The friends window switched to its wide layout and organisation rows, then shown or
  // hidden.
  TSeam<void()> ToggleOrganRows;
  // The friends window takes the player's own presence (0 online, 1 away, 2 busy).
  TSeam<void(uint8_t state)> SetOwnPresence;
};

extern TOrganNeighbours OrganNeighbours;
