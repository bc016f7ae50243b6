#pragma once
// Window sizes: the phone sizes the screenshots and the layout check use, a
// size list as the command line writes it ("360x592,1080x2400@3"), and the
// size the desktop window opens at.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

struct ShotSize
{
    int w = 0;         // device pixels
    int h = 0;
    double dpr = 1.0;  // device pixels per layout unit

    // The window's size in layout units.
    QSize logical() const;
    // "360x592", or "1080x2400@3" when the ratio is not 1.
    QString name() const;
    bool operator==(const ShotSize &) const = default;
};

namespace WindowSizes {

// The portrait phones every layout must hold on.
const QList<ShotSize> &phones();

// "WxH[@DPR]" entries joined by commas; an entry that does not read as one,
// or whose layout size is below 200 × 200, makes the whole list empty and
// says why in `error`.
QList<ShotSize> parse(const QString &list, QString *error = nullptr);

// The desktop window: the remembered size when it still fits the screen's
// free room, else a phone's 9:16 at 90 % of the room's height (narrowed to
// the room's width when that is smaller).
QSize desktop(const QRect &room, const QSize &remembered);

} // namespace WindowSizes
