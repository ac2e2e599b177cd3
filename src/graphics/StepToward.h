#pragma once
// One movement step of an object that travels toward a target point: the falling particles
// of the scene effects and the camera, actors and pictures of the cut-scenes move alike.
#include <cstdint>

// Moves (x, y) by `distance` pixels toward (targetX, targetY). When the distance exceeds the
// remaining way on both axes the point jumps onto the target, and the answer is true.
// Otherwise the longer axis moves by the distance and the shorter one in proportion (each
// rounded to the nearest whole pixel), so the point keeps to the straight line; an axis
// already on its target does not move.
bool StepToward(int32_t& x, int32_t& y, int32_t targetX, int32_t targetY, int32_t distance);

// Moves `value` by `step` toward `target`, stopping on it. Computed wide: a step as large as
// the type holds never wraps.
int32_t StepAxisToward(int32_t value, int32_t target, int32_t step);
