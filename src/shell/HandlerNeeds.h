#pragma once
// A handler that can do nothing without one object of the program (the player, the figure
// manager, the battle field) returns at once while it is missing. Need says so first, in the
// debug memo, once per place, so that "the server sent it and nothing showed" leaves a trace:
//
//   if (!Need(context, g_Player, "player")) return;
//
// The line names what was missing, the handler and its place:
//   "no player: RevLevel (FigureDataMessages.cpp:247) returned early"
// A context given no debug memo (a family's own tests) says nothing.
#include <source_location>
#include <string>
#include <string_view>

class TMessageContext;

// The memo line for a missing `what` at `where` (once per place).
void NoteMissingInstance(const TMessageContext& context, std::string_view what,
                         const std::source_location& where);
// "RevLevel" of "void (anonymous namespace)::RevLevel(const TMessageContext &, ...)"; for a
// lambda, the function it is written in.
std::string HandlerNameOf(std::string_view functionName);

template <typename P>
bool Need(const TMessageContext& context, const P& instance, std::string_view what,
          const std::source_location& where = std::source_location::current()) {
  if (static_cast<bool>(instance)) return true;
  NoteMissingInstance(context, what, where);
  return false;
}
