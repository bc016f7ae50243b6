#pragma once
// Icons for QML, tinted: "image://icon/<name>/<colour>" is the packaged
// picture icons/<name>.png with every pixel in the colour ("rrggbb" or
// "aarrggbb") at the picture's own alpha. Each picture file is decoded once
// per process; a missing one gives a transparent image.

#include "base/assets.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

class IconProvider : public QQuickImageProvider
{
public:
    explicit IconProvider(Assets assets);

    QImage requestImage(const QString &id, QSize *size, const QSize &requested_size) override;

    // The decoded picture, or a null image when there is none.
    QImage picture(const QString &name);
    static QImage tinted(const QImage &picture, const QColor &colour);
    int decodes() const;

private:
    Assets _assets;
    mutable QMutex _mutex;
    QHash<QString, QImage> _pictures;
    int _decodes = 0;
};
