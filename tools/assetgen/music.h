#pragma once
// The two layers of the background music. Both are one loop of the same length and
// tempo, so they stay in step when played together; the energy layer adds the drums,
// the bass and a running arpeggio over the calm layer's drone and melody.

#include "clip.h"

constexpr int MUSIC_RATE = 22050;
constexpr int MUSIC_BPM = 90;  // a beat of exactly 14 700 samples
constexpr int MUSIC_BARS = 12; // of four beats: a loop of 32 seconds

Clip make_music_calm();
Clip make_music_energy();
