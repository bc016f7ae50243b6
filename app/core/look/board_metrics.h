#pragma once
// Where the game board's parts stand for a window size: the top bar, the
// proverb panel, the row above the wheel and the letter wheel with its tiles.

#include <QSizeF>
#include <QVariantMap>

struct BoardMetrics
{
    double top_h = 0;     // height of the top bar
    double wheel_d = 0;   // diameter of the letter wheel
    double wheel_cx = 0;  // wheel centre, x
    double wheel_cy = 0;  // wheel centre, y: the wheel ends 18 units above the bottom
    double preview_h = 0; // height of the row above the wheel
    double proverb_y = 0; // top of the proverb panel
    double proverb_h = 0; // height of the proverb panel
    double tile = 0;      // side of a wheel tile
    double margin = 0;    // side margin

    static BoardMetrics of(QSizeF viewport);
    QVariantMap to_map() const;
};
