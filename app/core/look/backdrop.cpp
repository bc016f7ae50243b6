/*
 * Works out a themed screen's decoration as plain numbers for QML to draw. Ornament::pattern
 * starts its own generator from a hash of the theme id, so one id and window size give one
 * pattern. Blob::scatter draws from the caller's generator instead and moves it on, so repeated
 * calls differ. The to_list functions turn either list into maps, while offset_at works out a
 * blob's drift from the reach and durations that scatter drew.
 */
#include "look/backdrop.h"

#include "look/palette.h"
#include "rules/random_real.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <numbers>

QList<Ornament> Ornament::pattern(const QString &theme_id, QSizeF viewport)
{
    const double w = viewport.width();
    const double h = viewport.height();
    const Colour ink = Palette::of(theme_id).ink;
    Rng rng(string_hash(QStringView(theme_id)));
    QList<Ornament> out;
    out.reserve(COUNT);
    for (int i = 0; i < COUNT; ++i) {
        Ornament o;
        // The order of draws (size, alpha, x, y) is part of the pattern: swapping or adding one
        // changes every theme's ornaments. A height of 800 gives sizes from 16 to 40.
        o.font_size = int(h * draw_between(rng, 0.02, 0.05));
        o.alpha = 0.05 + draw_between(rng, 0.0, 1.0) * 0.05;
        // On a window narrower than MARGIN the range shrinks to 0 instead of turning inside out.
        o.x = draw_between(rng, 0.0, std::max(w - MARGIN, 0.0));
        o.y = draw_between(rng, 0.0, std::max(h - MARGIN, 0.0));
        o.colour = ink.at_alpha(o.alpha);
        out.append(o);
    }
    return out;
}

QVariantList Ornament::to_list(const QList<Ornament> &ornaments)
{
    QVariantList out;
    for (const Ornament &o : ornaments) {
        out.append(QVariantMap{{QStringLiteral("font_size"), o.font_size},
                               {QStringLiteral("x"), o.x},
                               {QStringLiteral("y"), o.y},
                               {QStringLiteral("colour"), o.colour.name()}});
    }
    return out;
}

QList<Blob> Blob::scatter(Rng &rng, int count, QSizeF viewport)
{
    const double w = viewport.width();
    const double h = viewport.height();
    QList<Blob> out;
    for (int i = 0; i < count; ++i) {
        Blob b;
        b.side = draw_between(rng, 0.3 * w, 0.6 * w);
        // Puts the blob's centre, not its corner, inside the window, so up to half of it may hang
        // over an edge.
        b.x = draw_between(rng, -b.side / 2.0, w - b.side / 2.0);
        b.y = draw_between(rng, -b.side / 2.0, h - b.side / 2.0);
        b.dx = draw_between(rng, -REACH, REACH);
        b.dy = draw_between(rng, -REACH, REACH);
        b.out_seconds = draw_between(rng, MIN_SECONDS, MAX_SECONDS);
        b.back_seconds = draw_between(rng, MIN_SECONDS, MAX_SECONDS);
        out.append(b);
    }
    return out;
}

double ease_in_out_sine(double u)
{
    return (1.0 - std::cos(std::numbers::pi * std::clamp(u, 0.0, 1.0))) / 2.0;
}

QPointF Blob::offset_at(double t) const
{
    const double period = out_seconds + back_seconds;
    // A default Blob has both durations 0, and fmod by 0 would give NaN.
    if (period <= 0.0)
        return {};
    const double in_period = std::fmod(std::max(t, 0.0), period);
    // With 6 s out and 10 s back, t = 19 falls 3 s into the second round, so f = 0.5. At t = 11
    // the way back is half done, and f is 0.5 again.
    const double f = in_period < out_seconds ? ease_in_out_sine(in_period / out_seconds)
                                             : 1.0 - ease_in_out_sine((in_period - out_seconds) / back_seconds);
    return {dx * f, dy * f};
}

QVariantList Blob::to_list(const QList<Blob> &blobs, const Colour &colour)
{
    QVariantList out;
    for (const Blob &b : blobs) {
        out.append(QVariantMap{{QStringLiteral("side"), b.side},
                               {QStringLiteral("x"), b.x},
                               {QStringLiteral("y"), b.y},
                               {QStringLiteral("dx"), b.dx},
                               {QStringLiteral("dy"), b.dy},
                               {QStringLiteral("out_ms"), int(std::lround(b.out_seconds * 1000.0))},
                               {QStringLiteral("back_ms"), int(std::lround(b.back_seconds * 1000.0))},
                               {QStringLiteral("colour"), colour.name()}});
    }
    return out;
}
