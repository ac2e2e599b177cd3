#pragma once
// The lists of windows the game names by class, kept here beside the loader's creation list
// so that they grow with it: a window that joins the game joins its lists in one place, and
// the program's tests hold every list against the creation list.
#include <span>
#include <string_view>

struct TWindowList {
  std::string_view What;
  std::span<const std::string_view> Classes;
};

// Closed while a film plays, in the order they close.
std::span<const std::string_view> ServiceWindows();
// Hidden when the player's command input of a fight round ends (the character and status
// windows follow their own rules).
std::span<const std::string_view> WorkWindows();

// Every list above with its name, for the tests and the census.
std::span<const TWindowList> WindowLists();
