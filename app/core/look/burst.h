#pragma once
// A one-shot burst of particles released together from one point: each flies
// off in any direction and falls under gravity until its short life ends.
// Light items draw them, so they show with the software renderer too.

#include <QList>
#include <QPointF>
#include <QVariantList>

class Rng;

struct BurstParticle
{
    static constexpr double LIFE_SECONDS = 0.5;
    static constexpr double MIN_SPEED = 120.0;
    static constexpr double MAX_SPEED = 260.0;
    static constexpr double GRAVITY = 500.0; // units per second squared, downward
    static constexpr double MIN_SCALE = 3.0;
    static constexpr double MAX_SCALE = 6.0;
    // A particle is a round dot whose diameter is its scale times this.
    static constexpr double DOT_UNIT = 2.0;

    double angle = 0; // radians from straight up, in [−π, π]
    double speed = 0;
    double scale = 0;

    double vx() const;
    double vy() const; // negative is up
    // Offset from the burst's point `t` seconds after release.
    QPointF offset_at(double t) const;
    // 1 at release, fading to 0 at the end of its life.
    double opacity_at(double t) const;
};

struct Burst
{
    static constexpr int DEFAULT_AMOUNT = 14;
    static constexpr double EMITTER_SECONDS = 1.2; // the burst is removed then

    static QList<BurstParticle> release(Rng &rng, int amount = DEFAULT_AMOUNT);
    static QVariantList to_list(const QList<BurstParticle> &particles);
};
