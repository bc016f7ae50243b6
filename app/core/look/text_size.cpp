/*
 * Maps a text size step to its scale, successor and name key, treating an invalid step as step 0.
 */
#include "look/text_size.h"

namespace TextSize {

namespace {

bool valid(int step)
{
    return step >= 0 && step < STEPS;
}

} // namespace

double scale(int step)
{
    return valid(step) ? SCALES[step] : SCALES[0];
}

int next(int step)
{
    // An invalid step already draws as step 0, so its successor is 1.
    return valid(step) ? (step + 1) % STEPS : 1;
}

QString name_key(int step)
{
    static const char *const KEYS[STEPS] = {"text_normal", "text_large", "text_larger"};
    return QLatin1String(KEYS[valid(step) ? step : 0]);
}

} // namespace TextSize
