/*
 * Synthesises a sound in one buffer of doubles and turns it into 16-bit samples. Tones, noise,
 * sweeps and drones are added onto what the buffer already holds, while echoes, the low-pass,
 * normalising and fades rework its content as it stands, so sources go in first. Conversion cuts
 * off anything beyond ±1, which makes normalising the natural step before it. A periodic clip is
 * treated as a loop: what runs past its end continues at its start. Noise comes from the caller's
 * generator, so the order of the noisy calls affects the result.
 */
#include "clip.h"

#include "rules/random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Transposed direct form II biquad (band-pass or low-pass after the usual cookbook formulas).
struct Biquad
{
    // Coefficients are stored already divided by a0. The defaults pass the input through
    // unchanged.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The filter's memory between calls to run(), so one object serves one continuous signal.
    double z1 = 0, z2 = 0;

    static Biquad band_pass(double rate, double centre, double q)
    {
        // The clamp keeps the frequency above zero and below half the rate, where sin(w) would
        // vanish and the band collapse. At a rate of 44100 the upper end is 19845 Hz.
        const double w = TWO_PI * std::clamp(centre, 20.0, rate * 0.45) / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        Biquad f;
        f.b0 = alpha / a0;
        f.b1 = 0.0;
        f.b2 = -alpha / a0;
        f.a1 = -2.0 * std::cos(w) / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }

    static Biquad low_pass(double rate, double cutoff)
    {
        const double w = TWO_PI * std::clamp(cutoff, 20.0, rate * 0.45) / rate;
        constexpr double Q = std::numbers::sqrt2 / 2.0; // Butterworth
        const double alpha = std::sin(w) / (2.0 * Q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        Biquad f;
        f.b0 = (1.0 - c) / 2.0 / a0;
        f.b1 = (1.0 - c) / a0;
        f.b2 = (1.0 - c) / 2.0 / a0;
        f.a1 = -2.0 * c / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }

    double run(double x)
    {
        const double y = b0 * x + z1;
        // z1 needs the old z2, so it has to be updated first.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

double white(Rng &rng)
{
    // Maps draws from 0 to 2^32 - 1 onto the range from -1 to just under 1.
    return double(rng.next()) / 2147483648.0 - 1.0;
}

} // namespace

// The length is fixed here, rounded to whole samples: 0.5 s at 44100 gives 22050. Later additions
// never make the buffer grow.
Clip::Clip(int rate, double seconds, bool periodic)
    : _rate(rate), _periodic(periodic), _s(std::size_t(std::llround(seconds * rate)), 0.0)
{
}

void Clip::add_at(std::int64_t index, double value)
{
    const auto n = std::int64_t(_s.size());
    // The remainder of a negative number is negative in C++, hence the added n: with 100 samples,
    // -3 becomes 97 and 205 becomes 5.
    if (_periodic)
        index = ((index % n) + n) % n;
    else if (index < 0 || index >= n)
        return;
    _s[std::size_t(index)] += value;
}

void Clip::add_tone(double start, const Tone &tone)
{
    const std::int64_t first = std::llround(start * _rate);
    const std::int64_t count = std::llround(tone.length * _rate);
    // A detuned tone is two copies slightly apart in pitch, which beat against each other. Each
    // gets half the amplitude, so their sum stays within that of a single copy.
    const int copies = tone.detune_cents != 0.0 ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        const double detune = copy == 0 ? 1.0 : std::pow(2.0, tone.detune_cents / 1200.0);
        const double copy_amp = tone.amp / copies;
        for (const Partial &p : tone.partials) {
            double phase = 0.0;
            for (std::int64_t i = 0; i < count; ++i) {
                const double t = double(i) / _rate;
                double f = tone.freq;
                if (tone.freq_end > 0.0 && tone.glide > 0.0) {
                    const double g = std::min(t / tone.glide, 1.0);
                    // The glide is even in pitch, not in hertz: from 440 to 880 the halfway point
                    // is 622, half an octave up. Afterwards the end frequency is held.
                    f = tone.freq * std::pow(tone.freq_end / tone.freq, g);
                }
                if (tone.vibrato_depth > 0.0) {
                    // Vibrato fades in, as a player's would.
                    const double fade = std::min(t / 0.25, 1.0);
                    f *= 1.0 + tone.vibrato_depth * fade * std::sin(TWO_PI * tone.vibrato_rate * t);
                }
                const double pf = f * p.ratio * detune;
                // Near half the sample rate a partial would fold back as a false tone, so this
                // partial ends here; the others go on.
                if (pf >= _rate * 0.45)
                    break;
                // The phase is summed step by step because the frequency can change with every
                // sample. Computing it from f and t directly would make the wave jump during a
                // glide or vibrato.
                phase += TWO_PI * pf / _rate;
                // The level falls to 1/e after decay / decay_speed seconds: a decay of 0.6 at
                // speed 2 takes 0.3 s.
                double env = std::exp(-t * p.decay_speed / tone.decay);
                if (t < tone.attack)
                    env *= t / tone.attack;
                const double left = tone.length - t;
                if (left < tone.release)
                    env *= std::max(left, 0.0) / tone.release;
                add_at(first + i, copy_amp * p.amp * env * std::sin(phase));
            }
        }
    }
}

void Clip::add_noise(double start, double length, double amp, double centre, double q,
                     double attack, double decay, Rng &rng)
{
    Biquad f = Biquad::band_pass(_rate, centre, q);
    const std::int64_t first = std::llround(start * _rate);
    const std::int64_t count = std::llround(length * _rate);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = double(i) / _rate;
        double env = std::exp(-t / decay);
        if (t < attack)
            env *= t / attack;
        const double left = length - t;
        // The last 5 ms fade out, so noise that has not died away does not end in a click.
        if (left < 0.005)
            env *= left / 0.005;
        add_at(first + i, amp * env * f.run(white(rng)));
    }
}

void Clip::add_sweep(double start, double length, double amp, double from, double to, double q,
                     Rng &rng)
{
    const std::int64_t first = std::llround(start * _rate);
    const std::int64_t count = std::llround(length * _rate);
    Biquad f = Biquad::band_pass(_rate, from, q);
    for (std::int64_t i = 0; i < count; ++i) {
        const double x = double(i) / double(count);
        if (i % 32 == 0) {
            const Biquad g = Biquad::band_pass(_rate, from * std::pow(to / from, x), q);
            // Only the coefficients are copied. Assigning the whole object would also clear z1 and
            // z2 and interrupt the sound every 32 samples.
            f.b0 = g.b0; f.b1 = g.b1; f.b2 = g.b2; f.a1 = g.a1; f.a2 = g.a2;
        }
        // Used squared below, this rises from 0 to 1 at the middle and falls back, so a sweep
        // needs no separate fades.
        const double env = std::sin(std::numbers::pi * x);
        add_at(first + i, amp * env * env * f.run(white(rng)));
    }
}

void Clip::add_drone(double hz, double amp, int swell_cycles, double swell_depth)
{
    const double length = seconds();
    // A whole number of cycles makes the end meet the start without a jump. 55.3 Hz over 2 s is
    // 110.6 cycles, rounded to 111, so 55.5 Hz is heard.
    const double cycles = std::round(hz * length);
    const double n = double(_s.size());
    for (std::size_t i = 0; i < _s.size(); ++i) {
        const double x = double(i) / n;
        // Moves between 1 and 1 - swell_depth. A whole number of swells brings it back to full
        // level at the loop point.
        const double swell = 1.0 - swell_depth * 0.5 * (1.0 - std::cos(TWO_PI * swell_cycles * x));
        _s[i] += amp * swell * std::sin(TWO_PI * cycles * x);
    }
}

void Clip::add_echoes(const std::vector<std::pair<double, double>> &taps)
{
    // Every tap reads this copy, so echoes are not echoed again and the order of the taps does not
    // matter.
    const std::vector<double> dry = _s;
    for (const auto &[delay, gain] : taps) {
        const std::int64_t d = std::llround(delay * _rate);
        for (std::size_t i = 0; i < dry.size(); ++i)
            add_at(std::int64_t(i) + d, gain * dry[i]);
    }
}

void Clip::low_pass(double cutoff)
{
    Biquad f = Biquad::low_pass(_rate, cutoff);
    if (_periodic) {
        // One pass to settle the filter on the loop's end, then the pass that is kept:
        // the result is the filter's steady state, periodic like its input.
        for (double x : _s)
            f.run(x);
    }
    for (double &x : _s)
        x = f.run(x);
}

void Clip::normalise(double peak)
{
    double m = 0.0;
    for (double x : _s)
        m = std::max(m, std::abs(x));
    // A silent clip has no peak to scale by and is left as it is.
    if (m <= 0.0)
        return;
    for (double &x : _s)
        x *= peak / m;
}

void Clip::fade_ends(double fade_in, double fade_out)
{
    // Limiting each fade to half the clip keeps the two from overlapping: in a 1 s clip, fades of
    // 0.8 s become 0.5 s each.
    const std::size_t half = _s.size() / 2;
    const std::size_t in = std::min(half, std::size_t(std::llround(fade_in * _rate)));
    const std::size_t out = std::min(half, std::size_t(std::llround(fade_out * _rate)));
    for (std::size_t i = 0; i < in; ++i)
        _s[i] *= double(i) / double(in);
    for (std::size_t i = 0; i < out; ++i)
        _s[_s.size() - 1 - i] *= double(i) / double(out);
}

std::vector<std::int16_t> Clip::pcm16() const
{
    std::vector<std::int16_t> out;
    out.reserve(_s.size());
    // The clamp comes before the narrowing to 16 bits, so a sample that is too loud flattens
    // instead of wrapping to the opposite sign: 1.2 gives 39320 and is stored as 32767.
    for (double x : _s)
        out.push_back(std::int16_t(std::clamp<long>(std::lround(x * 32767.0), -32768, 32767)));
    return out;
}
