/*
 * Converts between device pixels and layout units, reads size lists and picks the desktop window's
 * size. Parsed sizes stay in device pixels, but the lower limit is checked in layout units, after
 * dividing by the ratio. The desktop choice shares that limit when judging a remembered size.
 */
#include "window_sizes.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr int SMALLEST = 200;
constexpr double ROOM_SHARE = 0.9;

} // namespace

// Rounds each side to the nearest unit: 1080x2400 at 3 gives 360x800. The ratio must not be zero.
QSize ShotSize::logical() const
{
    return {int(std::lround(w / dpr)), int(std::lround(h / dpr))};
}

QString ShotSize::name() const
{
    const QString base = QStringLiteral("%1x%2").arg(w).arg(h);
    return dpr == 1.0 ? base : base + u'@' + QString::number(dpr);
}

const QList<ShotSize> &WindowSizes::phones()
{
    static const QList<ShotSize> PHONES{{360, 592}, {360, 640}, {360, 800}, {390, 844},
                                        {412, 915}, {720, 1280}, {1080, 2400, 3.0}};
    return PHONES;
}

QList<ShotSize> WindowSizes::parse(const QString &list, QString *error)
{
    // At most five digits a side keeps toInt() within range.
    static const QRegularExpression ENTRY(QStringLiteral(R"(^(\d{1,5})[xX×](\d{1,5})(?:@(\d+(?:\.\d+)?))?$)"));
    QList<ShotSize> out;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QList<ShotSize>();
    };
    for (const QString &raw : list.split(u',', Qt::SkipEmptyParts)) {
        const QString entry = raw.trimmed();
        const QRegularExpressionMatch m = ENTRY.match(entry);
        if (!m.hasMatch())
            return fail(QStringLiteral("not a size WxH[@DPR]: %1").arg(entry));
        ShotSize size{m.captured(1).toInt(), m.captured(2).toInt(), 1.0};
        if (m.hasCaptured(3))
            size.dpr = m.captured(3).toDouble();
        // Checked before logical() divides by it, which also keeps out a ratio of 0.
        if (size.dpr < 1.0 || size.dpr > 8.0)
            return fail(QStringLiteral("a device pixel ratio from 1 to 8: %1").arg(entry));
        // For example 360x592@2 comes to 180x296 and is refused, since 180 is below 200.
        const QSize logical = size.logical();
        if (logical.width() < SMALLEST || logical.height() < SMALLEST)
            return fail(QStringLiteral("smaller than %1x%1 layout units: %2").arg(SMALLEST).arg(entry));
        out.append(size);
    }
    if (out.isEmpty())
        return fail(QStringLiteral("no size given"));
    return out;
}

QSize WindowSizes::desktop(const QRect &room, const QSize &remembered)
{
    // With no usable screen area there is nothing to fit into, so a non-empty remembered size is
    // taken without the limit checks below.
    if (room.isEmpty())
        return remembered.isValid() && !remembered.isEmpty() ? remembered : QSize(360, 640);
    if (remembered.width() >= SMALLEST && remembered.height() >= SMALLEST && remembered.width() <= room.width()
        && remembered.height() <= room.height())
        return remembered;
    // A room of 1920x1000 gives 506x900. In a room of 400x1000 the width 506 is too much, so it
    // becomes 400 and the height follows as 711.
    int h = int(room.height() * ROOM_SHARE);
    int w = int(std::lround(h * 9.0 / 16.0));
    if (w > room.width()) {
        w = room.width();
        h = int(std::lround(w * 16.0 / 9.0));
    }
    return {w, h};
}
