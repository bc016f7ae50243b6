#pragma once
// The tone colours shared by the effects and the music, and the scale they play in:
// Shur on D, whose second degree (E koron) sits a quarter tone below E.

#include "clip.h"

#include <cmath>

namespace instruments {

constexpr double D4 = 293.6648;

// Degrees of Shur on D as cents above D4; C4 and A3 lie below it.
constexpr double A3 = -500, C4 = -200, D = 0, EK = 150, F = 300, G = 500, A = 700, BB = 800,
                 C5 = 1000, D5 = 1200, EK5 = 1350, F5 = 1500, G5 = 1700, A5 = 1900, D6 = 2400;

inline double freq(double cents_above_d4)
{
    return D4 * std::pow(2.0, cents_above_d4 / 1200.0);
}

// A struck string of the santur: bright, a double course slightly out of tune.
inline Tone santur(double cents, double amp, double decay = 0.9)
{
    Tone t;
    t.freq = freq(cents);
    t.amp = amp;
    t.attack = 0.002;
    t.decay = decay;
    t.length = decay * 3.0;
    t.release = 0.05;
    t.detune_cents = 4.0;
    t.partials = {{1, 1.0, 1.0}, {2, 0.45, 1.5}, {3, 0.25, 2.0}, {4, 0.12, 2.6}, {5, 0.06, 3.2}};
    return t;
}

// A small bell: slightly stretched partials ring on above the fundamental.
inline Tone bell(double hz, double amp, double decay = 0.35)
{
    Tone t;
    t.freq = hz;
    t.amp = amp;
    t.attack = 0.0015;
    t.decay = decay;
    t.length = decay * 4.0;
    t.release = 0.04;
    t.partials = {{1, 1.0, 1.0}, {2.01, 0.4, 1.5}, {3.03, 0.18, 2.2}, {4.24, 0.12, 3.0},
                  {5.43, 0.06, 4.0}};
    return t;
}

// A wooden bar: a short knock with a marimba's high overtones.
inline Tone wood(double hz, double amp, double decay = 0.05)
{
    Tone t;
    t.freq = hz;
    t.freq_end = hz * 0.92;
    t.glide = 0.05;
    t.amp = amp;
    t.attack = 0.001;
    t.decay = decay;
    t.length = decay * 5.0;
    t.release = 0.02;
    t.partials = {{1, 1.0, 1.0}, {3.93, 0.3, 2.5}, {9.4, 0.08, 5.0}};
    return t;
}

// A brass voice: every harmonic up to the eighth, the high ones dying first.
inline Tone brass(double cents, double amp, double length)
{
    Tone t;
    t.freq = freq(cents);
    t.amp = amp;
    t.attack = 0.025;
    t.decay = 1.6;
    t.length = length;
    t.release = std::min(0.12, length * 0.4);
    t.vibrato_depth = 0.004;
    t.vibrato_rate = 5.5;
    t.partials.clear();
    for (int n = 1; n <= 8; ++n)
        t.partials.push_back({double(n), 1.0 / std::pow(n, 0.9), 1.0 + 0.35 * n});
    return t;
}

// A soft flute like the ney: few harmonics, a slow breath in and a gentle vibrato.
inline Tone ney(double cents, double amp, double length)
{
    Tone t;
    t.freq = freq(cents);
    t.amp = amp;
    t.attack = 0.04;
    t.decay = 4.0;
    t.length = length;
    t.release = std::min(0.15, length * 0.5);
    t.vibrato_depth = 0.005;
    t.vibrato_rate = 5.0;
    t.partials = {{1, 1.0, 1.0}, {2, 0.22, 1.0}, {3, 0.08, 1.0}};
    return t;
}

} // namespace instruments
