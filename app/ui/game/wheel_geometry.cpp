/*
 * Turns the board metrics into tile positions around the wheel's centre.
 */
#include "wheel_geometry.h"

#include <cmath>
#include <numbers>

double WheelGeometry::ring_radius(const BoardMetrics &m)
{
    return m.wheel_d / 2.0 - 0.62 * m.tile;
}

QList<QPointF> WheelGeometry::centres(int n, const BoardMetrics &m)
{
    QList<QPointF> out;
    const double r = ring_radius(m);
    for (int i = 0; i < n; ++i) {
        // Screen y grows downwards, so with n = 4 tile 1 is at the right.
        const double a = -std::numbers::pi / 2.0 + 2.0 * std::numbers::pi * double(i) / double(n);
        out.append(QPointF(m.wheel_cx + r * std::cos(a), m.wheel_cy + r * std::sin(a)));
    }
    return out;
}
