#pragma once
// A mono sound being synthesised: real samples at a fixed rate, and the small set of
// instruments the effects and the music are built from. A periodic clip wraps every
// sound that runs past its end round to its start, so a loop of it has no seam.

#include <cstdint>
#include <vector>

class Rng;

// One partial of a struck or plucked tone: frequency ratio to the fundamental,
// relative amplitude, and how much faster than the fundamental it dies away.
struct Partial
{
    double ratio;
    double amp;
    double decay_speed;
};

struct Tone
{
    double freq = 440.0;
    double freq_end = 0.0;     // glide target over `glide` seconds; 0 means no glide
    double glide = 0.0;
    double amp = 1.0;
    double attack = 0.004;     // seconds of linear rise
    double decay = 0.3;        // time constant of the exponential fall, seconds
    double length = 1.0;       // seconds after which the tone is faded out
    double release = 0.02;     // seconds of the final fade
    double vibrato_depth = 0.0; // fraction of the frequency
    double vibrato_rate = 5.0;
    double detune_cents = 0.0; // a second, detuned copy (a double string) when not 0
    std::vector<Partial> partials{{1.0, 1.0, 1.0}};
};

class Clip
{
public:
    Clip(int rate, double seconds, bool periodic = false);

    int rate() const { return _rate; }
    double seconds() const { return double(_s.size()) / _rate; }

    void add_tone(double start, const Tone &tone);
    // Band-limited noise: white noise from `rng` through a band-pass at `centre`
    // (quality `q`), rising in `attack` and falling with time constant `decay`.
    void add_noise(double start, double length, double amp, double centre, double q,
                   double attack, double decay, Rng &rng);
    // A noise sweep whose band-pass centre moves from `from` to `to` over its length.
    void add_sweep(double start, double length, double amp, double from, double to,
                   double q, Rng &rng);
    // A held sine whose frequency is rounded to a whole number of cycles over the clip, with a
    // slow swell of `swell_cycles` whole periods: a drone that loops without a seam.
    void add_drone(double hz, double amp, int swell_cycles, double swell_depth);
    // Feedback-free echoes: each tap adds the clip delayed by `delay` seconds times `gain`.
    void add_echoes(const std::vector<std::pair<double, double>> &taps);
    void low_pass(double cutoff);
    // Scales so the largest magnitude becomes `peak` (a clip of silence stays silent).
    void normalise(double peak);
    // Linear fades at both ends, so a one-shot clip starts and stops at rest.
    void fade_ends(double fade_in, double fade_out);

    // 16-bit PCM samples, rounded, clipped to the 16-bit range.
    std::vector<std::int16_t> pcm16() const;

private:
    void add_at(std::int64_t index, double value);

    int _rate;
    bool _periodic;
    std::vector<double> _s;
};
