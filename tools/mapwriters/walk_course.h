#pragma once
// Walls with a narrow gap, an L of wall, a maze corner and a stream with fords on the sample
// town's walk grid (rows of cells, '.' open, '#' wall, '~' shallow, 'w' deep water), so that
// walks there visibly turn.
#include <string>
#include <vector>

namespace mapwriters {

void AddWalkingCourse(std::vector<std::string>& walk);

}  // namespace mapwriters
