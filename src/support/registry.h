#pragma once
// A registry of handlers keyed by what a call dispatches on (a click tool, an item id), each
// key with one owner. A folder lower in the order dispatches; the features above register
// their keys from their install functions, in any order: a key has at most one handler, so
// the order of the installs changes nothing. A second registration of a taken key is refused:
// it is logged as an error naming both owners, the first handler stays, and the caller is
// answered false.
//
//   TRegistry<TClickTool, void(THuman&)> tools("click tool");
//   tools.Register(TClickTool::kTrade, [](THuman& figure) { ... }, "trade");
//   tools.Dispatch(TClickTool::kTrade, figure);  // false: no handler for the key
//
// And an explicit list of listeners, each with its owner, where every listener hears a call
// (the order of the list is the order they were added in; a listener that must come before
// the others says so with AddFirst). An owner has one listener in a list.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/UG_StaticErrorLogProcess.h"

template <typename Key, typename Sig>
class TRegistry;

template <typename Key, typename... Args>
class TRegistry<Key, void(Args...)> {
 public:
  using Handler = std::function<void(Args...)>;
  struct TEntry {
    Handler Handle;
    std::string Owner;
  };

  // `what` names a key in the log line ("click tool").
  explicit TRegistry(std::string_view what = "key") : what_(what) {}

  // Makes `handler` the handler of `key`, owned by `owner`. A key already taken is refused:
  // the line "<what> <key>: <owner> is refused, <first owner> owns it" goes to the error log
  // and the answer is false. An empty handler is refused as well.
  bool Register(Key key, Handler handler, std::string_view owner) {
    if (!handler) {
      WriteErrorLog(what_ + " " + KeyText(key) + ": " + std::string(owner) +
                    " is refused, its handler is empty");
      return false;
    }
    const auto [at, added] =
        entries_.try_emplace(key, TEntry{std::move(handler), std::string(owner)});
    if (!added) {
      WriteErrorLog(what_ + " " + KeyText(key) + ": " + std::string(owner) + " is refused, " +
                    at->second.Owner + " owns it");
      return false;
    }
    return true;
  }

  // Calls the handler of `key`; false when no one registered it.
  template <typename... Given>
  bool Dispatch(Key key, Given&&... args) const {
    const auto at = entries_.find(key);
    if (at == entries_.end()) return false;
    at->second.Handle(std::forward<Given>(args)...);
    return true;
  }

  // The owner of `key`; empty when no one registered it.
  std::string_view OwnerOf(Key key) const {
    const auto at = entries_.find(key);
    return at == entries_.end() ? std::string_view() : std::string_view(at->second.Owner);
  }
  // Every registered key with its handler and owner, in the keys' order.
  const std::map<Key, TEntry>& Entries() const noexcept { return entries_; }
  bool Empty() const noexcept { return entries_.empty(); }
  // Forgets every registration (a new start-up in the same process; tests).
  void Clear() noexcept { entries_.clear(); }

  static std::string KeyText(Key key) {
    if constexpr (std::is_enum_v<Key>) {
      return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<Key>>(key)));
    } else {
      return std::to_string(static_cast<long long>(key));
    }
  }

 private:
  std::string what_;
  std::map<Key, TEntry> entries_;
};

template <typename Sig>
class TListeners;

template <typename R, typename... Args>
class TListeners<R(Args...)> {
 public:
  using Listener = std::function<R(Args...)>;
  struct TEntry {
    Listener Hear;
    std::string Owner;
  };

  // Adds a listener at the end of the list. An owner listens once: a second listener of
  // the same owner (its install run again) is refused and logged, as is an empty one.
  bool Add(Listener listener, std::string_view owner) {
    if (!Admits(listener, owner)) return false;
    entries_.push_back(TEntry{std::move(listener), std::string(owner)});
    return true;
  }
  // Adds a listener that hears a call before every listener added so far.
  bool AddFirst(Listener listener, std::string_view owner) {
    if (!Admits(listener, owner)) return false;
    entries_.insert(entries_.begin(), TEntry{std::move(listener), std::string(owner)});
    return true;
  }

  // Every listener hears the call, in the list's order.
  template <typename... Given>
  void operator()(Given&&... args) const {
    for (const TEntry& entry : entries_) entry.Hear(args...);
  }
  // For listeners that answer: whether any of them answers true (the list's order; the first
  // true ends the round).
  template <typename... Given>
  bool Any(Given&&... args) const {
    for (const TEntry& entry : entries_) {
      if (entry.Hear(args...)) return true;
    }
    return false;
  }

  explicit operator bool() const noexcept { return !entries_.empty(); }
  bool Listens(std::string_view owner) const {
    for (const TEntry& entry : entries_) {
      if (entry.Owner == owner) return true;
    }
    return false;
  }
  const std::vector<TEntry>& Entries() const noexcept { return entries_; }
  // The owners in the list's order.
  std::vector<std::string> Owners() const {
    std::vector<std::string> owners;
    for (const TEntry& entry : entries_) owners.push_back(entry.Owner);
    return owners;
  }
  void Clear() noexcept { entries_.clear(); }

 private:
  bool Admits(const Listener& listener, std::string_view owner) const {
    if (!listener) {
      WriteErrorLog("listener of " + std::string(owner) + " is refused: it is empty");
      return false;
    }
    for (const TEntry& entry : entries_) {
      if (entry.Owner == owner) {
        WriteErrorLog("listener of " + std::string(owner) + " is refused: it listens already");
        return false;
      }
    }
    return true;
  }

  std::vector<TEntry> entries_;
};
