#pragma once
// One row per screenshot view and language, for the tests that visit every
// screen and state: columns screen, data and locale.

#include "views.h"

#include <QString>
#include <QTest>
#include <QVariantMap>

namespace view_rows {

inline void every_view_in_both_languages()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QString>("locale");
    for (const QString locale : {"fa", "en"}) {
        for (const ScreenshotView &view : screenshot_views())
            QTest::newRow(qPrintable(view.file + u' ' + locale)) << view.screen << view.data << locale;
    }
}

} // namespace view_rows
