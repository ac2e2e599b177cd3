#pragma once
// The search behind TRE_FurnitureMng::FindPath, on its own so that a benchmark can run the
// plain form (the whole work table cleared and the open list sorted again after every
// insertion) beside the one the game uses (only the written nodes cleared, each node
// inserted in order) and compare their paths.
#include <memory>

#include "housing/RE_Furniture.h"

class THomePathSearch {
 public:
  // `literal`: clear the whole table and re-sort the open list on each insertion.
  explicit THomePathSearch(bool literal = false);
  ~THomePathSearch();
  THomePathSearch(const THomePathSearch&) = delete;
  THomePathSearch& operator=(const THomePathSearch&) = delete;

  // The grid and floor of the next searches, and the part of the map on screen.
  void Reset(const TRE_FurnitureMng& grid, int floor);
  void SetView(int32_t left, int32_t top, int32_t width, int32_t height) {
    viewLeft_ = left;
    viewTop_ = top;
    viewWidth_ = width;
    viewHeight_ = height;
  }
  // Plans a path from scene cell `s` to `g` (mode 1 four directions, 2 eight); answers the
  // number of points, which Points()[1..n] hold.
  int Run(TPoint s, TPoint g, int mode);
  const TPoint* Points() const;
  // The cell lies in the floor's rectangle and its top corner on screen.
  bool Usable(TPoint cell) const;
  // The straight line from `a` to `b` passes (in the mode of the last Run).
  bool Clear(TPoint a, TPoint b) const { return Line(a, b, nullptr); }

 private:
  struct TState;
  struct TNode;
  bool Walkable(TPoint cell) const;
  bool InRect(TPoint cell) const;
  bool Line(TPoint a, TPoint b, TPoint* lastFree) const;
  static int Index(TPoint cell);
  void ClearTable();
  TNode& NodeAt(int index);
  void Push(int index);
  void Expand(int index, TPoint from, TPoint to);
  bool Smooth(TPoint* p, int& count, TPoint goal) const;
  int Search(TPoint from, TPoint to, TPoint* out);
  int Plan(TPoint s, TPoint g, TPoint* out);

  const TRE_FurnitureMng* grid_ = nullptr;
  int floor_ = 0;
  bool literal_ = false;
  int32_t viewLeft_ = 0;
  int32_t viewTop_ = 0;
  int32_t viewWidth_ = 0;
  int32_t viewHeight_ = 0;
  std::unique_ptr<TState> s_;
};
