#pragma once
// Where the wheel's tiles stand: on a ring inside the disc, letter 0 at the
// top and the others clockwise on screen, evenly spaced.

#include "look/board_metrics.h"

#include <QList>
#include <QPointF>

struct WheelGeometry
{
    // The ring's radius: the disc's less 0.62 of a tile side.
    static double ring_radius(const BoardMetrics &m);
    // The centres of n tiles, in screen coordinates.
    static QList<QPointF> centres(int n, const BoardMetrics &m);
};
