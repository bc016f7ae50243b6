#pragma once
// The themed screen backdrop's ornaments, seeded by the theme so each theme
// always shows the same pattern, and the drifting blobs that move over it.

#include "look/colour.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantList>

class Rng;

struct Ornament
{
    static constexpr int COUNT = 7;
    static constexpr double MARGIN = 40.0; // keeps the glyph inside the window

    int font_size = 0;
    double alpha = 0;
    double x = 0;
    double y = 0;
    Colour colour; // the palette's ink at alpha

    // The pattern of a theme on a window of this size.
    static QList<Ornament> pattern(const QString &theme_id, QSizeF viewport);
    static QVariantList to_list(const QList<Ornament> &ornaments);
};

struct Blob
{
    static constexpr double ALPHA = 0.05;
    static constexpr double REACH = 90.0; // largest drift along each axis
    static constexpr double MIN_SECONDS = 6.0;
    static constexpr double MAX_SECONDS = 11.0;

    double side = 0;
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    double out_seconds = 0;  // to the place plus (dx, dy)
    double back_seconds = 0; // and back

    // `count` blobs, each drawn in the order side, x, y, dx, dy, durations.
    static QList<Blob> scatter(Rng &rng, int count, QSizeF viewport);

    // How far the blob has drifted from its place `t` seconds after it set
    // off: out and back again, for ever, easing in and out along a sine.
    QPointF offset_at(double t) const;

    static QVariantList to_list(const QList<Blob> &blobs, const Colour &colour);
};

// Sine easing in and out over u in [0, 1].
double ease_in_out_sine(double u);
