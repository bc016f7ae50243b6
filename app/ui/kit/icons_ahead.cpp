/*
 * Turns an icon's side from layout units into device pixels and has the provider fit it ahead.
 */
#include "kit/icons_ahead.h"

#include "kit/icon_provider.h"

#include <QGuiApplication>
#include <QSize>

IconsAhead::IconsAhead(IconProvider *icons, QObject *parent) : QObject(parent), _icons(icons)
{
}

bool IconsAhead::fit(const QString &id, int side)
{
    // A side of 24 at a ratio of 2 is fitted to 48 × 48.
    if (side > 0)
        _icons->fit_ahead(id, QSize(side, side) * qGuiApp->devicePixelRatio());
    return true;
}
