#pragma once
// A seam entry: the std::function through which a folder calls up the folder order, filled
// by the feature above from its install function. Beside the function it keeps where it was
// filled, so that the seam census can tell who filled each entry and catch a second fill of
// the same entry (a stand-in left beside the real wire). It is used as a std::function is:
//
//   FigureNeighbours.PlaySound = [](const std::string& file) { ... };  // a fill, recorded
//   FigureNeighbours.PlaySound = nullptr;                               // empty, record gone
//   if (FigureNeighbours.PlaySound) FigureNeighbours.PlaySound("..");
//
// A fill over a filled entry still takes the entry's place (tests stand in for a feature
// after the start-up installed it), but it is noted as a second fill, unless its place
// filled the entry before (its install run again). A decorator that
// means to wrap the fill before it says so with Link, which records it as a link of a chain:
//
//   entry.Link([previous = entry.Function()](..) {
//     return mine(..) || (previous && previous(..));
//   });
//
// A chain's behaviour depends on the order of the installs: where several features answer one
// call, the entry is a registry keyed by what the call dispatches on, or a list of listeners
// with their owners (support/registry.h), not a chain.
//
// A whole entry copied or moved (a test saving and restoring one) carries its record along.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <source_location>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// One fill of an entry: where it was made, and whether it was a link wrapping the fill
// before it or a plain fill over a filled entry.
struct TSeamFill {
  std::source_location Where;
  bool Link = false;
  bool OverFilled = false;
};

template <typename Sig>
class TSeam;

template <typename R, typename... Args>
class TSeam<R(Args...)> {
 public:
  using StdFunction = std::function<R(Args...)>;

  TSeam() = default;
  TSeam(std::nullptr_t) {}  // NOLINT: assignable from nullptr like a std::function
  // Anything a std::function takes (a lambda, a function, a std::function): a fill made
  // where the conversion is written.
  template <typename F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TSeam> &&
           !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
           std::is_constructible_v<StdFunction, F>)
      TSeam(F&& fill,  // NOLINT: converts implicitly like a std::function
            const std::source_location& where = std::source_location::current())
      : function_(std::forward<F>(fill)), fresh_(true) {
    if (function_) fills_.push_back(TSeamFill{where});
  }

  TSeam(const TSeam& other) : function_(other.function_), fills_(other.fills_) {}
  TSeam(TSeam&& other) noexcept
      : function_(std::move(other.function_)), fills_(std::move(other.fills_)) {
    other.Clear();
  }
  // An entry copied in is a restore: its record comes along.
  TSeam& operator=(const TSeam& other) {
    if (this != &other) Take(TSeam(other), false);
    return *this;
  }
  // A fill made just now (`entry = lambda`) lands here as well.
  TSeam& operator=(TSeam&& other) {
    if (this != &other) Take(std::move(other), other.fresh_);
    return *this;
  }

  // A link of a chain: `fill` takes the entry's place and may call what was there before
  // (captured with Function()); the record keeps every link's place.
  template <typename F>
  requires std::is_constructible_v<StdFunction, F>
  void Link(F&& fill, const std::source_location& where = std::source_location::current()) {
    function_ = StdFunction(std::forward<F>(fill));
    if (function_) {
      // A link installed once more keeps one mark of its place.
      const TSeamFill link{where, true};
      if (std::none_of(fills_.begin(), fills_.end(),
                       [&](const TSeamFill& f) { return SamePlace(f, link); }))
        fills_.push_back(link);
    } else {
      fills_.clear();
    }
  }

  R operator()(Args... args) const { return function_(std::forward<Args>(args)...); }
  explicit operator bool() const noexcept { return static_cast<bool>(function_); }
  // The entry as a plain std::function (for a link, what it wraps).
  const StdFunction& Function() const noexcept { return function_; }
  operator const std::function<R(Args...)>&() const noexcept {  // NOLINT: reads as one
    return function_;
  }
  // Where the entry was filled, in order: the first fill, then each link or fill over it.
  // Empty while the entry is empty.
  const std::vector<TSeamFill>& Fills() const noexcept { return fills_; }

  friend bool operator==(const TSeam& seam, std::nullptr_t) noexcept { return !seam; }

 private:
  static bool SamePlace(const TSeamFill& a, const TSeamFill& b) noexcept {
    return a.Where.line() == b.Where.line() &&
           std::string_view(a.Where.file_name()) == b.Where.file_name();
  }
  void Clear() noexcept {
    function_ = nullptr;
    fills_.clear();
    fresh_ = false;
  }
  // A fresh fill over a filled entry is a second fill; anything else (an entry copied,
  // moved or emptied) replaces the record with its own.
  void Take(TSeam&& other, bool fresh) {
    if (fresh && function_ && other.function_) {
      const TSeamFill& fill = other.fills_.front();
      if (std::any_of(fills_.begin(), fills_.end(),
                      [&](const TSeamFill& f) { return SamePlace(f, fill); })) {
        // A place that filled the entry before fills it again: its install runs once more
        // (a second start-up in one process), and the record starts again from it.
        fills_.assign(1, fill);
      } else {
        fills_.push_back(fill);
        fills_.back().OverFilled = true;
      }
    } else {
      fills_ = std::move(other.fills_);
    }
    function_ = std::move(other.function_);
    other.Clear();
  }

  std::function<R(Args...)> function_;
  std::vector<TSeamFill> fills_;
  // Made from a callable just now: a fill on its way into an entry. A copy or a move of an
  // entry is never fresh.
  bool fresh_ = false;
};
