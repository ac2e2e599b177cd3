#pragma once
// The network layer's one call point into the error log. It writes to standard error
// until the support library's rolling error log is linked in; callers need not change.
#include <exception>
#include <string_view>

void NetLogError(std::string_view context, const std::exception* e);
