#pragma once
// Calls through a seam entry: a std::function (or a TSeam, which records who filled it) that
// a folder higher up fills in from its install function. An empty entry stands for a part that is
// not joined yet, so every call site says what happens then: `Call` does nothing, `Ask` answers the
// default it is given.
#include <functional>
#include <type_traits>
#include <utility>

#include "support/seam.h"

template <typename R, typename... Args, typename... Given>
void Call(const std::function<R(Args...)>& entry, Given&&... args) {
  if (entry) entry(std::forward<Given>(args)...);
}

template <typename R, typename... Args, typename... Given>
R Ask(const std::function<R(Args...)>& entry, std::type_identity_t<R> otherwise, Given&&... args) {
  return entry ? entry(std::forward<Given>(args)...) : std::move(otherwise);
}

template <typename R, typename... Args, typename... Given>
void Call(const TSeam<R(Args...)>& entry, Given&&... args) {
  if (entry) entry(std::forward<Given>(args)...);
}

template <typename R, typename... Args, typename... Given>
R Ask(const TSeam<R(Args...)>& entry, std::type_identity_t<R> otherwise, Given&&... args) {
  return entry ? entry(std::forward<Given>(args)...) : std::move(otherwise);
}

// A yes-or-no entry asked the common way: an empty entry answers no.
template <typename... Args, typename... Given>
bool Yes(const std::function<bool(Args...)>& entry, Given&&... args) {
  return Ask(entry, false, std::forward<Given>(args)...);
}

template <typename... Args, typename... Given>
bool Yes(const TSeam<bool(Args...)>& entry, Given&&... args) {
  return Ask(entry, false, std::forward<Given>(args)...);
}
