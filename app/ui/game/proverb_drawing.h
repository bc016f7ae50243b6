#pragma once
// What the proverb panel draws, ready for QML: the panel's place, the picture
// when there is room for it, and every piece of the proverb with its place:
// text pieces as labels, target words as rows of letter boxes with their
// revealed, solved and celebrated state. The places come from ProverbLayout,
// the states from the session's drawing of the proverb.

#include "look/board_metrics.h"
#include "look/proverb_layout.h"

#include <QSizeF>
#include <QVariantMap>

class GameSession;

struct ProverbDrawing
{
    static ProverbLayout::Frame frame(QSizeF window, const BoardMetrics &m);

    // Draws once: the word just found celebrates in this drawing only.
    // `picture` is the level picture's address ("" when it has none).
    static QVariantMap draw(GameSession &session, QSizeF window, const BoardMetrics &m, const QString &picture,
                            const ProverbLayout::Measure &measure);
};
