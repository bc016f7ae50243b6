/*
 * Converts decibels to an amplitude factor: -20 dB gives 0.1.
 */
#include "platform/audio.h"

#include <cmath>

double db_to_gain(double db)
{
    return std::pow(10.0, db / 20.0);
}
