#pragma once
// The three text sizes the player can choose: every text of the game is
// drawn, and measured for fitting, at its size times the step's scale.

#include <QString>

namespace TextSize {

inline constexpr int STEPS = 3;
inline constexpr double SCALES[STEPS] = {1.0, 1.15, 1.3};

// The scale of a step; a step that is not one of them draws at 1.0.
double scale(int step);
// The step after `step`, from the largest back to normal.
int next(int step);
// The text key of a step's name.
QString name_key(int step);

} // namespace TextSize
