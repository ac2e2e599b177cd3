/*
 * Prints the context, then the exception's text unless the pointer is null.
 */
#include "net/DZ_NetLog.h"

#include <cstdio>

void NetLogError(std::string_view context, const std::exception* e) {
  std::fprintf(stderr, "%.*s %s\n", static_cast<int>(context.size()), context.data(),
               e ? e->what() : "");
}
