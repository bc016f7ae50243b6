#pragma once
// Real numbers from the game's generator: the output scaled into a range,
// both ends included.

#include "rules/random.h"

inline double draw_between(Rng &rng, double lo, double hi)
{
    return lo + (hi - lo) * (double(rng.next()) / 4294967295.0);
}
