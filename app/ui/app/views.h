#pragma once
// The screens this build has a view for, and the views the screenshot
// command pictures. A new screen adds its line to each table in views.cpp.

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QmlScreenFactory;
class Services;

void add_views(QmlScreenFactory &factory, Services &services);

// The first screen's view, loaded ahead while the app starts.
QUrl menu_view_url();

// One picture of the screenshot command: the file name's stem, the screen and its data.
struct ScreenshotView
{
    QString file;
    QString screen;
    QVariantMap data;
};

const QList<ScreenshotView> &screenshot_views();
