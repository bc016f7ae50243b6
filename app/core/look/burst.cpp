/*
 * Draws a burst's particles from the caller's generator and gives each one's motion as a function
 * of time. to_list passes on starting velocities and dot sizes only, so whoever draws from it must
 * apply gravity and fading itself.
 */
#include "look/burst.h"

#include "rules/random_real.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <numbers>

double BurstParticle::vx() const
{
    return speed * std::sin(angle);
}

double BurstParticle::vy() const
{
    // Angle 0 is straight up and y grows downward, hence the minus sign.
    return -speed * std::cos(angle);
}

QPointF BurstParticle::offset_at(double t) const
{
    // Past its life a particle stays at its last offset, where gravity has added 0.5 × 500 × 0.5²
    // = 62.5 units.
    const double s = std::clamp(t, 0.0, LIFE_SECONDS);
    return {vx() * s, vy() * s + 0.5 * GRAVITY * s * s};
}

double BurstParticle::opacity_at(double t) const
{
    return std::clamp(1.0 - t / LIFE_SECONDS, 0.0, 1.0);
}

QList<BurstParticle> Burst::release(Rng &rng, int amount)
{
    QList<BurstParticle> out;
    for (int i = 0; i < amount; ++i) {
        BurstParticle p;
        p.angle = draw_between(rng, -std::numbers::pi, std::numbers::pi);
        p.speed = draw_between(rng, BurstParticle::MIN_SPEED, BurstParticle::MAX_SPEED);
        p.scale = draw_between(rng, BurstParticle::MIN_SCALE, BurstParticle::MAX_SCALE);
        out.append(p);
    }
    return out;
}

QVariantList Burst::to_list(const QList<BurstParticle> &particles)
{
    QVariantList out;
    for (const BurstParticle &p : particles) {
        out.append(QVariantMap{{QStringLiteral("vx"), p.vx()},
                               {QStringLiteral("vy"), p.vy()},
                               {QStringLiteral("size"), p.scale * BurstParticle::DOT_UNIT}});
    }
    return out;
}
