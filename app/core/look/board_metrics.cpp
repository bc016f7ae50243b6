/*
 * Derives every board measure from the window size alone: the top bar is placed from the top, the
 * wheel from the bottom, and the proverb panel gets what is left between them.
 */
#include "look/board_metrics.h"

#include <algorithm>

BoardMetrics BoardMetrics::of(QSizeF viewport)
{
    const double w = viewport.width();
    const double h = viewport.height();
    BoardMetrics m;
    m.top_h = std::clamp(h * 0.085, 56.0, 90.0);
    m.wheel_d = std::min(w * 0.82, h * 0.36);
    m.wheel_cx = w / 2.0;
    m.wheel_cy = h - m.wheel_d / 2.0 - 18.0;
    m.preview_h = std::clamp(h * 0.065, 44.0, 64.0);
    m.proverb_y = m.top_h + 10.0;
    // A 400 × 800 window gives 638 − 144 − 52 − 78 − 24 = 340. A very short window makes this
    // negative, which ProverbLayout::fitted checks for.
    m.proverb_h = m.wheel_cy - m.wheel_d / 2.0 - m.preview_h - m.proverb_y - 24.0;
    m.tile = std::clamp(m.wheel_d * 0.19, 40.0, 76.0);
    m.margin = 16.0;
    return m;
}

QVariantMap BoardMetrics::to_map() const
{
    return {
        {QStringLiteral("top_h"), top_h},         {QStringLiteral("wheel_d"), wheel_d},
        {QStringLiteral("wheel_cx"), wheel_cx},   {QStringLiteral("wheel_cy"), wheel_cy},
        {QStringLiteral("preview_h"), preview_h}, {QStringLiteral("proverb_y"), proverb_y},
        {QStringLiteral("proverb_h"), proverb_h}, {QStringLiteral("tile"), tile},
        {QStringLiteral("margin"), margin},
    };
}
