// The home path search: a straight line when nothing is in the way, otherwise a best-first
// search over the floor's cells followed by string pulling. Points are scene cells here; the
// work table is indexed by local cells.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "housing/RE_FurniturePath.h"

#include "housing/RE_Furniture.h"

namespace {
// Side of the square work table. After the cell offsets are taken off, scene cells x 28..128 and y
// 26..126 have an entry.
constexpr int kTable = 101;
// Steps is one byte, so a search path has at most 256 points, and the plan puts the start in
// front of it.
constexpr int kWorkPoints = 258;
}  // namespace

// Steps 0 marks a cell not reached yet, and ParentCell.X 0 one without a parent. The second works
// because scene x starts at 28 inside the table.
struct THomePathSearch::TNode {
  uint8_t Closed = 0;
  TPoint ParentCell;
  TPoint NodeCell;
  uint8_t Steps = 0;
  double GoalDist = 0;
  // Straight distance from the search's start cell, not the length walked; it serves only the
  // choice of the best cell.
  double StartDist = 0;
};

namespace {

double Euclid(TPoint a, TPoint b) {
  return std::hypot(static_cast<double>(a.X - b.X), static_cast<double>(a.Y - b.Y));
}

}  // namespace

struct THomePathSearch::TState {
  std::array<TNode, kTable * kTable> table{};
  std::vector<int> touched;  // table entries written since the last clear
  std::vector<int> open;     // table entries, by Steps + GoalDist ascending
  TNode best;
  bool eight = false;
  std::array<TPoint, kWorkPoints + 1> points{};
  int count = 0;
};

THomePathSearch::THomePathSearch(bool literal)
    : literal_(literal), s_(std::make_unique<TState>()) {}

// Keeps a pointer to the grid, so the grid must outlive the runs that follow.
void THomePathSearch::Reset(const TRE_FurnitureMng& grid, int floor) {
  grid_ = &grid;
  floor_ = floor;
}

// Defined here because the unique_ptr can delete TState only where that type is complete.
THomePathSearch::~THomePathSearch() = default;

bool THomePathSearch::Walkable(TPoint cell) const {
  if (!grid_) return false;
  return grid_->GetCellOwner({cell.X, cell.Y, 1}, floor_) == 0;
}

bool THomePathSearch::InRect(TPoint cell) const {
  if (!grid_) return false;
  return grid_->InFloorRect({cell.X, cell.Y, 1}, floor_);
}

// The view edges count as inside. Expand skips cells that fail this, so a search never leaves the
// visible part of the floor.
bool THomePathSearch::Usable(TPoint cell) const {
  if (!InRect(cell)) return false;
  const Point3 p = grid_->CellToScreen({cell.X, cell.Y, 1});
  return p.x >= viewLeft_ && p.x <= viewLeft_ + viewWidth_ && p.y >= viewTop_ &&
         p.y <= viewTop_ + viewHeight_;
}

bool THomePathSearch::Line(TPoint a, TPoint b, TPoint* lastFree) const {
  if (a == b) return true;
  if (!InRect(b)) return false;
  const int dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
  const int sx = b.X >= a.X ? 1 : -1, sy = b.Y >= a.Y ? 1 : -1;
  const bool xLeads = dy <= dx;
  const int steps = xLeads ? dx : dy;
  // The divisor is the longer side, which cannot be 0 because equal cells have already returned.
  const double m = xLeads ? static_cast<double>(dy) / dx * sy : static_cast<double>(dx) / dy * sx;
  TPoint prev = a;
  for (int i = 1; i <= steps; ++i) {
    TPoint c;
    if (xLeads) {
      c = {a.X + sx * i, static_cast<int32_t>(std::trunc(a.Y + 0.5 + i * m))};
    } else {
      c = {static_cast<int32_t>(std::trunc(a.X + 0.5 + i * m)), a.Y + sy * i};
    }
    bool ok = true;
    // With four directions a diagonal step passes only if both cells beside it are free, so the
    // line cannot slip between two corners.
    if (!s_->eight && c.X != prev.X && c.Y != prev.Y)
      ok = Walkable({prev.X, c.Y}) && Walkable({c.X, prev.Y});
    if (ok) ok = Walkable(c);
    if (!ok) {
      if (lastFree) *lastFree = prev;
      return false;
    }
    prev = c;
  }
  return true;
}

// Row by row: cell (30,27) is local (2,1) and gives 1 * 101 + 2 = 103. A cell outside the table
// gives -1, which callers must test before using it.
int THomePathSearch::Index(TPoint cell) {
  const int x = cell.X - TRE_FurnitureMng::kCellOffsetX;
  const int y = cell.Y - TRE_FurnitureMng::kCellOffsetY;
  if (x < 0 || x >= kTable || y < 0 || y >= kTable) return -1;
  return y * kTable + x;
}

void THomePathSearch::ClearTable() {
  if (literal_) {
    s_->table.fill(TNode{});
  } else {
    for (int i : s_->touched) s_->table[static_cast<size_t>(i)] = TNode{};
  }
  s_->touched.clear();
  s_->open.clear();
}

// Entries about to be written are fetched through here, so that ClearTable can find them again. An
// index may be noted twice, which only resets it twice.
THomePathSearch::TNode& THomePathSearch::NodeAt(int index) {
  if (!literal_) s_->touched.push_back(index);
  return s_->table[static_cast<size_t>(index)];
}

// The node's Steps and GoalDist must be set before this call, as the key is read from the table.
void THomePathSearch::Push(int index) {
  auto key = [this](int i) {
    const TNode& n = s_->table[static_cast<size_t>(i)];
    return n.Steps + n.GoalDist;
  };
  if (literal_) {
    // Append, then sort the whole list again; equal keys keep their order.
    s_->open.push_back(index);
    std::stable_sort(s_->open.begin(), s_->open.end(),
                     [&](int a, int b) { return key(a) < key(b); });
  } else {
    const double k = key(index);
    // upper_bound places the node behind equal keys, the same order the stable sort gives, so both
    // forms expand cells alike.
    auto at = std::upper_bound(s_->open.begin(), s_->open.end(), k,
                               [&](double v, int i) { return v < key(i); });
    s_->open.insert(at, index);
  }
}

void THomePathSearch::Expand(int index, TPoint from, TPoint to) {
  TNode& n = NodeAt(index);
  if (n.Closed) return;
  static constexpr std::array<TPoint, 8> kDirs = {TPoint{0, -1}, {1, 0},  {0, 1}, {-1, 0},
                                                  {-1, -1},      {1, -1}, {1, 1}, {-1, 1}};
  const int dirs = s_->eight ? 8 : 4;
  const TPoint at = n.NodeCell;
  const uint8_t steps = n.Steps;
  for (int d = 0; d < dirs; ++d) {
    const TPoint mc{at.X + kDirs[static_cast<size_t>(d)].X, at.Y + kDirs[static_cast<size_t>(d)].Y};
    const int mi = Index(mc);
    if (mi < 0 || !Usable(mc)) continue;
    TNode& m = NodeAt(mi);
    if (!Walkable(mc)) {
      // Steps and ParentCell stay 0 here, so a blocked goal still looks unreached to Search.
      m.Closed = 1;
      continue;
    }
    const double gd = Euclid(mc, to), sd = Euclid(mc, from);
    // Both distances depend on the cell alone, so a second visit finds an equal sum and the first
    // parent stands. Keys in the open list therefore do not change after insertion.
    if (m.Steps != 0 && m.GoalDist + m.StartDist <= gd + sd) continue;
    m.GoalDist = gd;
    m.StartDist = sd;
    m.ParentCell = at;
    m.NodeCell = mc;
    m.Steps = static_cast<uint8_t>(steps + 1);
    if (m.Closed) continue;
    Push(mi);
    const TNode& best = s_->best;
    const double sum = m.GoalDist + m.StartDist, bestSum = best.GoalDist + best.StartDist;
    // Remembers the cell with the smallest detour, the nearer to the goal on a tie; Search heads
    // there when the goal is not reached.
    if (sum < bestSum || (sum == bestSum && m.GoalDist < best.GoalDist)) s_->best = m;
  }
  s_->table[static_cast<size_t>(index)].Closed = 1;
}

// Shortens the path in place: `a` is the anchor's old index, `w` the last point written. If p[1]
// of five points sees p[3] but not p[4], p[3] moves to p[2] and becomes the anchor; if it sees the
// goal, that becomes p[3] and count 3. True means the count changed, and Search then calls again.
bool THomePathSearch::Smooth(TPoint* p, int& count, TPoint goal) const {
  if (count <= 2) return false;
  const int entry = count;
  int a = 1, w = 1;
  TPoint anchor = p[1];
  if (Line(anchor, goal, nullptr)) {
    p[2] = goal;
    count = 2;
    return true;
  }
  for (int pass = 0; pass <= count; ++pass) {
    // Starting at the next point moves the anchor on in each pass, even if that point is not in
    // sight.
    int v = a + 1;
    bool moved = false;
    for (int j = a + 1; j <= count; ++j) {
      if (Line(anchor, p[j], nullptr)) {
        v = j;
        if (j == count) {
          p[++w] = p[count];
          count = w;
          return count != entry;
        }
        if (a != 1 && Line(p[j], goal, nullptr)) {
          p[w + 1] = p[j];
          p[w + 2] = goal;
          w += 2;
          count = w;
          return count != entry;
        }
        continue;
      }
      p[++w] = p[v];
      a = v;
      anchor = p[v];
      if (Line(anchor, goal, nullptr)) {
        p[++w] = goal;
        if (w == count) return false;
        count = w;
        return true;
      }
      moved = true;
      break;
    }
    if (!moved) break;
  }
  count = w;
  return count != entry;
}

int THomePathSearch::Search(TPoint from, TPoint to, TPoint* out) {
  if (from == to) return 0;
  if (Line(from, to, nullptr)) {
    out[1] = from;
    out[2] = to;
    return 2;
  }
  const int fi = Index(from);
  if (fi < 0) return 0;
  TNode& start = NodeAt(fi);
  start.NodeCell = from;
  start.Steps = 0;
  // This seeds the best sum. From (30,30) to (33,34) it is 7 with four directions, so neighbour
  // (31,30) with about 5.47 replaces the start; with eight it is 5, the least possible, and that
  // neighbour does not.
  start.GoalDist = s_->eight ? Euclid(from, to) : std::abs(to.X - from.X) + std::abs(to.Y - from.Y);
  start.StartDist = 0;
  s_->best = start;
  Expand(fi, from, to);
  const int ti = Index(to);
  while (!s_->open.empty()) {
    const int n = s_->open.front();
    s_->open.erase(s_->open.begin());
    if (n == ti) {
      s_->open.clear();
      break;
    }
    Expand(n, from, to);
  }
  TPoint target = to;
  if (!InRect(to) || ti < 0 || s_->table[static_cast<size_t>(ti)].ParentCell.X == 0)
    target = s_->best.NodeCell;
  if (target == from) return 0;
  const int tIndex = Index(target);
  if (tIndex < 0) return 0;
  // A target three steps away gives four points, filled from out[4] back to out[2] along the
  // parents.
  int count = s_->table[static_cast<size_t>(tIndex)].Steps + 1;
  out[1] = from;
  TPoint cell = target;
  for (int k = count; k >= 2; --k) {
    out[k] = cell;
    const int ci = Index(cell);
    if (ci < 0) return 0;
    cell = s_->table[static_cast<size_t>(ci)].ParentCell;
  }
  for (int i = 0; i < 101 && Smooth(out, count, target); ++i) {
  }
  return count;
}

int THomePathSearch::Plan(TPoint s, TPoint g, TPoint* out) {
  const auto blocked = [this](TPoint c) { return !InRect(c) || !Walkable(c); };
  // A figure shut in on its own cell and all four sides goes straight to a free goal, without a
  // line test.
  if (blocked(s) && blocked({s.X + 1, s.Y}) && blocked({s.X - 1, s.Y}) && blocked({s.X, s.Y + 1}) &&
      blocked({s.X, s.Y - 1}) && !blocked(g)) {
    out[1] = s;
    out[2] = g;
    return 2;
  }
  TPoint last{};
  bool hasLast = false;
  {
    // Line leaves this value alone when the goal is outside the floor rectangle, which tells that
    // case from a blocked line.
    TPoint lf{-1000000, -1000000};
    if (Line(s, g, &lf)) {
      out[1] = s;
      out[2] = g;
      return 2;
    }
    hasLast = lf.X != -1000000;
    last = lf;
  }
  if (!hasLast) return Search(s, g, out);
  int n = Search(last, g, out + 1);  // out[2..] receive the search from the last free cell
  // Even without a way on, the figure walks up to the last free cell. If that is `s` itself, the
  // two equal points are dropped by FindPath.
  if (n == 0) {
    out[2] = last;
    n = 1;
  }
  out[1] = s;
  return n + 1;
}

int THomePathSearch::Run(TPoint s, TPoint g, int mode) {
  ClearTable();
  s_->count = 0;
  s_->best = TNode{};
  if (!grid_ || (mode != 1 && mode != 2)) return 0;
  // Must be set before Plan, since Line and Expand both read it.
  s_->eight = mode == 2;
  s_->count = Plan(s, g, s_->points.data());
  return s_->count;
}

const TPoint* THomePathSearch::Points() const {
  return s_->points.data();
}

void TRE_FurnitureMng::FindPath(const Point3& start, const Point3& goal, int mode, int32_t viewLeft,
                                int32_t viewTop, int32_t viewWidth, int32_t viewHeight,
                                std::span<TPoint> points, int& count, int capacity,
                                int floor) const {
  count = 0;
  // One work table serves every search (main thread only); the grid is set per call.
  static THomePathSearch search;
  search.Reset(*this, floor);
  search.SetView(viewLeft, viewTop, viewWidth, viewHeight);
  const Point3 s = ScreenOffsetToCell({start.x, start.y, 1});
  const Point3 g = ScreenOffsetToCell({goal.x, goal.y, 1});
  int n = search.Run({s.x, s.y}, {g.x, g.y}, mode);
  const TPoint* p = search.Points();
  if (n == 2 && p[1] == p[2]) n = 0;
  // One point off the floor or off screen discards the whole path; the start is exempt.
  for (int i = 2; i <= n; ++i)
    if (!search.Usable(p[i])) n = 0;
  // Entry 0 is unused, so a buffer of size n holds n - 1 points; an empty one gives -1 and the
  // count stays 0.
  const int room = std::min<int>(capacity, static_cast<int>(points.size()) - 1);
  if (n > room) n = 0;
  for (int i = 1; i <= n; ++i) points[static_cast<size_t>(i)] = p[i];
  count = n;
}

// Overwrites cells with map pixels, so it must run only once per path. Half a tile height moves
// each point from the cell's top corner to its middle, 15 pixels for a tile 30 high.
void TRE_FurnitureMng::PathToScreen(int count, std::span<TPoint> points) const {
  const int n = std::min<int>(count, static_cast<int>(points.size()) - 1);
  for (int i = 1; i <= n; ++i) {
    TPoint& p = points[static_cast<size_t>(i)];
    const Point3 screen = CellToScreen({p.X, p.Y, 1});
    p = {screen.x, screen.y + TileHeight / 2};
  }
}
