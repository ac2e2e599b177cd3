#include "mapwriters/walk_course.h"

namespace mapwriters {

namespace {

void Line(std::vector<std::string>& walk, int c0, int r0, int c1, int r1, char kind) {
  for (int r = r0; r <= r1; ++r) {
    if (r < 0 || r >= static_cast<int>(walk.size())) continue;
    std::string& row = walk[static_cast<size_t>(r)];
    for (int c = c0; c <= c1; ++c)
      if (c >= 0 && c < static_cast<int>(row.size())) row[static_cast<size_t>(c)] = kind;
  }
}

}  // namespace

void AddWalkingCourse(std::vector<std::string>& walk) {
  // South of the entry: a long wall with one narrow gap.
  Line(walk, 30, 34, 58, 34, '#');
  Line(walk, 47, 34, 47, 34, '.');
  // East of the entry: an L of wall to walk round.
  Line(walk, 50, 18, 50, 28, '#');
  Line(walk, 50, 28, 56, 28, '#');
  // A maze corner: rows of wall open at alternating ends inside a walled square.
  Line(walk, 66, 44, 88, 44, '#');
  Line(walk, 66, 44, 66, 66, '#');
  Line(walk, 88, 44, 88, 66, '#');
  Line(walk, 66, 66, 88, 66, '#');
  Line(walk, 66, 55, 66, 56, '.');
  for (int r = 48, k = 0; r <= 62; r += 4, ++k) {
    Line(walk, k % 2 == 0 ? 67 : 70, r, k % 2 == 0 ? 84 : 87, r, '#');
  }
  // A stream with two fords, and a pond only boats cross.
  Line(walk, 96, 54, 140, 55, 'w');
  Line(walk, 104, 54, 105, 55, '~');
  Line(walk, 128, 54, 129, 55, '~');
}

}  // namespace mapwriters
