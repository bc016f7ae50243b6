#include "effects.h"

#include "instruments.h"
#include "rules/random.h"

#include <algorithm>

using namespace instruments;

namespace {

// Every effect draws its noise from its own fixed seed, so each file is the same on every run.
Rng noise_for(const char *name)
{
    return Rng(string_hash(QByteArray(name)));
}

Clip finish(Clip c, double peak)
{
    c.normalise(peak);
    c.fade_ends(0.002, std::min(0.04, c.seconds() * 0.3));
    return c;
}

// A wooden knock of a letter landing: the three variants differ in pitch and body.
Clip drop(double hz, double body, const char *seed)
{
    Clip c(EFFECT_RATE, 0.22);
    Rng rng = noise_for(seed);
    c.add_tone(0.0, wood(hz, 1.0, 0.045));
    c.add_tone(0.0, wood(hz * body, 0.35, 0.03));
    c.add_noise(0.0, 0.02, 0.25, hz * 4.0, 1.2, 0.0005, 0.004, rng);
    return finish(c, 0.8);
}

// Bells rising through the given degrees, `gap` seconds apart.
Clip chime(const std::vector<double> &degrees, double gap, double decay, double seconds)
{
    Clip c(EFFECT_RATE, seconds);
    double at = 0.0;
    for (std::size_t i = 0; i < degrees.size(); ++i) {
        const bool last = i + 1 == degrees.size();
        c.add_tone(at, bell(freq(degrees[i]), last ? 1.0 : 0.75, last ? decay : decay * 0.6));
        at += gap;
    }
    return c;
}

Clip merge()
{
    return finish(chime({D5, A5}, 0.07, 0.22, 0.7), 0.8);
}

// A target word found: a clear rise to the octave.
Clip merge2()
{
    return finish(chime({F5, A5, D6}, 0.065, 0.25, 0.9), 0.82);
}

// A chain: the rise goes higher and leaves a shimmer of sparkles.
Clip merge3()
{
    Clip c = chime({A5, D6, D6 + 300, D6 + 700}, 0.055, 0.28, 1.1);
    Rng rng = noise_for("merge3");
    for (int i = 0; i < 6; ++i) {
        const double at = 0.2 + 0.07 * i;
        c.add_tone(at, bell(freq(D6 + 700 + 500 * (i % 3)), 0.18, 0.08));
    }
    c.add_sweep(0.15, 0.5, 0.12, 5000, 9000, 2.0, rng);
    return finish(c, 0.82);
}

// A proverb completed: a short brass fanfare over a drum, ending on a held chord.
Clip bigmerge()
{
    Clip c(EFFECT_RATE, 1.45);
    Rng rng = noise_for("bigmerge");
    const double step = 0.11;
    c.add_tone(0.0, brass(D, 0.55, step * 0.95));
    c.add_tone(step, brass(F, 0.55, step * 0.95));
    c.add_tone(2 * step, brass(A, 0.6, step * 0.95));
    const double hold = 3 * step;
    const double held = 1.45 - hold - 0.02;
    c.add_tone(hold, brass(D5, 0.7, held));
    c.add_tone(hold, brass(A, 0.45, held));
    c.add_tone(hold, brass(F, 0.35, held));
    c.add_tone(hold, brass(D - 1200, 0.4, held));
    Tone drum;
    drum.freq = 110;
    drum.freq_end = 70;
    drum.glide = 0.2;
    drum.decay = 0.18;
    drum.length = 0.8;
    drum.amp = 0.7;
    drum.attack = 0.001;
    c.add_tone(hold, drum);
    c.add_noise(hold, 0.8, 0.35, 3500, 0.8, 0.001, 0.12, rng);
    for (int i = 0; i < 5; ++i)
        c.add_tone(hold + 0.12 + 0.1 * i, bell(freq(D6 + (i % 2 ? 700 : 1200)), 0.12, 0.12));
    return finish(c, 0.85);
}

// A refused word: a dull, low knock of stone on stone.
Clip stone()
{
    Clip c(EFFECT_RATE, 0.32);
    Rng rng = noise_for("stone");
    Tone thud;
    thud.freq = 120;
    thud.freq_end = 62;
    thud.glide = 0.09;
    thud.decay = 0.07;
    thud.length = 0.3;
    thud.attack = 0.001;
    thud.partials = {{1, 1.0, 1.0}, {2.3, 0.3, 2.0}};
    c.add_tone(0.0, thud);
    c.add_noise(0.0, 0.2, 1.4, 320, 0.9, 0.001, 0.03, rng);
    c.add_noise(0.0, 0.05, 0.5, 900, 2.0, 0.0005, 0.008, rng);
    c.low_pass(1400);
    return finish(c, 0.8);
}

// A new wheel comes up: a rising whoosh that lands on a bright arpeggio.
Clip levelup()
{
    Clip c(EFFECT_RATE, 1.0);
    Rng rng = noise_for("levelup");
    c.add_sweep(0.0, 0.4, 0.5, 400, 3500, 1.5, rng);
    const double degrees[] = {D5, F5, A5, D6};
    for (int i = 0; i < 4; ++i)
        c.add_tone(0.22 + 0.07 * i, bell(freq(degrees[i]), i == 3 ? 0.9 : 0.6, i == 3 ? 0.3 : 0.15));
    c.add_tone(0.43, santur(D5 - 1200, 0.35, 0.35));
    return finish(c, 0.82);
}

// Coins: a bright two-step ring with a metallic edge.
Clip coin()
{
    Clip c(EFFECT_RATE, 0.5);
    Tone first;
    first.freq = 1318.5; // E6
    first.decay = 0.05;
    first.length = 0.075;
    first.release = 0.01;
    first.attack = 0.002;
    first.amp = 0.6;
    first.partials = {{1, 1.0, 1.0}, {3, 0.25, 1.3}, {5, 0.1, 1.6}};
    c.add_tone(0.0, first);
    Tone second = first;
    second.freq = 1975.5; // B6
    second.decay = 0.12;
    second.length = 0.42;
    second.release = 0.08;
    second.amp = 0.8;
    second.partials = {{1, 1.0, 1.0}, {2.76, 0.18, 2.2}, {3, 0.2, 1.4}, {5.4, 0.06, 3.0}};
    c.add_tone(0.07, second);
    return finish(c, 0.78);
}

// A soft click for controls: short enough to disappear under anything else.
Clip ui()
{
    Clip c(EFFECT_RATE, 0.05);
    Rng rng = noise_for("ui");
    Tone tick;
    tick.freq = 1600;
    tick.freq_end = 1200;
    tick.glide = 0.01;
    tick.decay = 0.006;
    tick.length = 0.045;
    tick.attack = 0.0008;
    tick.release = 0.01;
    c.add_tone(0.0, tick);
    c.add_noise(0.0, 0.012, 0.3, 3000, 1.0, 0.0005, 0.0025, rng);
    c.low_pass(6000);
    return finish(c, 0.45);
}

// The end of a race: the ney walks down Shur to its resting tone.
Clip gameover()
{
    Clip c(EFFECT_RATE, 1.48);
    const double steps[] = {A, G, F, EK};
    double at = 0.0;
    for (double d : steps) {
        c.add_tone(at, ney(d, 0.7, 0.24));
        at += 0.2;
    }
    Tone last = ney(D, 0.85, 1.48 - at - 0.01);
    last.release = 0.45;
    c.add_tone(at, last);
    c.add_tone(at, santur(D - 1200, 0.45, 0.5));
    c.low_pass(5000);
    return finish(c, 0.8);
}

} // namespace

QStringList effect_names()
{
    return {"drop", "drop2", "drop3", "merge", "merge2", "merge3",
            "bigmerge", "stone", "levelup", "coin", "ui", "gameover"};
}

Clip make_effect(const QString &name)
{
    if (name == "drop")
        return drop(freq(D5), 2.0, "drop");
    if (name == "drop2")
        return drop(freq(F5), 1.5, "drop2");
    if (name == "drop3")
        return drop(freq(A), 2.0, "drop3");
    if (name == "merge")
        return merge();
    if (name == "merge2")
        return merge2();
    if (name == "merge3")
        return merge3();
    if (name == "bigmerge")
        return bigmerge();
    if (name == "stone")
        return stone();
    if (name == "levelup")
        return levelup();
    if (name == "coin")
        return coin();
    if (name == "ui")
        return ui();
    if (name == "gameover")
        return gameover();
    return Clip(EFFECT_RATE, 0.0);
}
