#include "music.h"

#include "instruments.h"
#include "rules/random.h"

#include <algorithm>

using namespace instruments;

namespace {

constexpr double BEAT = 60.0 / MUSIC_BPM;
constexpr double BAR = 4 * BEAT;
constexpr double LOOP = MUSIC_BARS * BAR;
constexpr double REST = -10000.0;

struct Note
{
    double degree; // cents above D4, or REST
    double beats;
};

// The melody in Shur: it circles the tonic, climbs to the octave in the middle phrase
// and comes down through E koron to rest on D.
const std::vector<std::vector<Note>> MELODY = {
    {{D, 1}, {F, 1}, {G, 1}, {F, 0.5}, {EK, 0.5}},
    {{D, 2}, {REST, 1}, {EK, 0.5}, {F, 0.5}},
    {{G, 1}, {A, 1}, {BB, 0.5}, {A, 0.5}, {G, 1}},
    {{F, 1.5}, {G, 0.5}, {F, 1}, {EK, 1}},
    {{D, 1}, {F, 1}, {A, 1.5}, {C5, 0.5}},
    {{BB, 1}, {A, 1}, {G, 2}},
    {{A, 0.5}, {BB, 0.5}, {C5, 1}, {D5, 1}, {C5, 0.5}, {BB, 0.5}},
    {{A, 2}, {G, 1}, {F, 1}},
    {{G, 1}, {F, 0.5}, {G, 0.5}, {A, 1}, {G, 0.5}, {F, 0.5}},
    {{EK, 1}, {F, 1}, {G, 1}, {F, 0.5}, {EK, 0.5}},
    {{D, 1}, {C4, 0.5}, {D, 0.5}, {EK, 1}, {F, 0.5}, {EK, 0.5}},
    {{D, 3}, {REST, 1}},
};

// The tone each bar's bass and arpeggio are built on.
const double ROOTS[MUSIC_BARS] = {D, D, G, F, D, G, C4, F, G, D, D, D};

double bar_start(int bar)
{
    return bar * BAR;
}

void add_melody(Clip &c)
{
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        double at = bar_start(bar);
        for (const Note &n : MELODY[std::size_t(bar)]) {
            const double length = n.beats * BEAT;
            if (n.degree != REST) {
                c.add_tone(at, santur(n.degree, 0.5, std::min(1.2, 0.45 + 0.4 * length)));
                // In the middle phrase a ney doubles the santur, holding each note.
                if (bar >= 4 && bar < 8)
                    c.add_tone(at, ney(n.degree, 0.22, length * 0.95));
            }
            at += length;
        }
    }
}

void add_dum(Clip &c, double at, double amp, Rng &rng)
{
    Tone t;
    t.freq = 96;
    t.freq_end = 64;
    t.glide = 0.12;
    t.decay = 0.15;
    t.length = 0.5;
    t.attack = 0.001;
    t.amp = amp;
    c.add_tone(at, t);
    c.add_noise(at, 0.12, amp * 0.6, 160, 0.7, 0.001, 0.04, rng);
}

void add_tak(Clip &c, double at, double amp, Rng &rng)
{
    c.add_noise(at, 0.1, amp, 2300, 1.4, 0.0005, 0.022, rng);
    Tone ping;
    ping.freq = 640;
    ping.decay = 0.03;
    ping.length = 0.15;
    ping.attack = 0.0005;
    ping.amp = amp * 0.35;
    c.add_tone(at, ping);
}

void add_daf(Clip &c, double at, double amp, Rng &rng)
{
    c.add_noise(at, 0.3, amp, 6500, 0.8, 0.002, 0.09, rng);
}

} // namespace

Clip make_music_calm()
{
    Clip c(MUSIC_RATE, LOOP, true);
    add_melody(c);
    c.add_echoes({{BEAT / 2, 0.22}, {BEAT * 0.75, 0.12}, {BEAT * 1.25, 0.07}});
    // The drone on the tonic and its fifth breathes once every two bars.
    c.add_drone(freq(D - 1200), 0.16, MUSIC_BARS / 2, 0.4);
    c.add_drone(freq(A - 1200), 0.09, MUSIC_BARS / 2, 0.5);
    c.add_drone(freq(D), 0.04, MUSIC_BARS / 3, 0.6);
    c.normalise(0.7);
    return c;
}

Clip make_music_energy()
{
    Clip c(MUSIC_RATE, LOOP, true);
    Rng rng(string_hash(QByteArray("music_energy")));
    const double eighth = BEAT / 2;
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const double t0 = bar_start(bar);
        const bool turn = bar % 4 == 3;
        // Tombak: dum on the strong eighths, tak between, a roll into every fourth bar's end.
        add_dum(c, t0, 0.9, rng);
        add_tak(c, t0 + 2 * eighth, 0.5, rng);
        add_tak(c, t0 + 3 * eighth, 0.3, rng);
        add_dum(c, t0 + 4 * eighth, 0.75, rng);
        add_tak(c, t0 + 5 * eighth, 0.3, rng);
        if (turn) {
            for (int k = 0; k < 4; ++k)
                add_tak(c, t0 + 6 * eighth + k * eighth / 2, 0.3 + 0.08 * k, rng);
        } else {
            add_tak(c, t0 + 6 * eighth, 0.5, rng);
        }
        add_daf(c, t0 + BEAT, 0.22, rng);
        add_daf(c, t0 + 3 * BEAT, 0.22, rng);

        const double root = ROOTS[bar];
        c.add_tone(t0, santur(root - 1200, 0.55, 0.45));
        c.add_tone(t0 + 2 * BEAT, santur(root - 500, 0.45, 0.4));
        const double arpeggio[4] = {root + 1200, root + 1900, root + 2400, root + 1900};
        for (int k = 0; k < 8; ++k)
            c.add_tone(t0 + k * eighth, santur(arpeggio[k % 4], k % 2 ? 0.14 : 0.2, 0.22));
    }
    c.add_echoes({{eighth * 1.5, 0.12}});
    c.normalise(0.7);
    return c;
}
