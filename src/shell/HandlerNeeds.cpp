/*
 * Writes the memo line for a handler that returned early because an object was missing.
 * NoteMissingInstance takes the place from the source location and has HandlerNameOf shorten the
 * compiler's function text to a bare name.
 */
#include "shell/HandlerNeeds.h"

#include <string>

#include "net/DZ_Connect.h"
#include "shell/DZ_DebugMemo.h"

std::string HandlerNameOf(std::string_view functionName) {
  // The name ends where its parameter list begins: the first '(' that does not open an
  // "(anonymous ...)" scope.
  size_t open = 0;
  for (;;) {
    open = functionName.find('(', open);
    if (open == std::string_view::npos) break;
    if (functionName.substr(open, 11) == "(anonymous ") {
      // Resumes after the scope's closing bracket, so the next '(' found can be the parameter
      // list.
      open = functionName.find(')', open);
      if (open == std::string_view::npos) return "handler";
      continue;
    }
    break;
  }
  std::string_view head = functionName.substr(0, open);
  // The return type and the scopes go.
  if (const size_t blank = head.rfind(' '); blank != std::string_view::npos) {
    head.remove_prefix(blank + 1);
  }
  // Must follow the blank cut: "void (anonymous namespace)::RevLevel" first becomes
  // "namespace)::RevLevel", and only this step leaves "RevLevel".
  if (const size_t scope = head.rfind("::"); scope != std::string_view::npos) {
    head.remove_prefix(scope + 2);
  }
  return head.empty() ? std::string("handler") : std::string(head);
}

void NoteMissingInstance(const TMessageContext& context, std::string_view what,
                         const std::source_location& where) {
  if (!context.HasMemo()) return;
  std::string_view file = where.file_name();
  if (const size_t slash = file.rfind('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  const std::string place = std::string(file) + ":" + std::to_string(where.line());
  // The key is file and line alone, so a repeat there stays silent even if `what` differs.
  context.Memo().AddOnce("need " + place, "no " + std::string(what) + ": " +
                                              HandlerNameOf(where.function_name()) + " (" + place +
                                              ") returned early");
}
