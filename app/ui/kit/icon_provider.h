#pragma once
// Icons for QML, tinted: "image://icon/<name>/<colour>" is the packaged
// picture icons/<name>.png with every pixel in the colour ("rrggbb" or
// "aarrggbb") at the picture's own alpha. Each picture file is kept decoded
// from its first use on (or from its decoding ahead); a missing one gives a
// transparent image.

#include "base/assets.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

#include <thread>

class IconProvider : public QQuickImageProvider
{
public:
    explicit IconProvider(Assets assets);
    ~IconProvider() override;

    // Decodes every packaged icon on a thread of its own, so the first screen
    // finds its pictures decoded; one asked for sooner is decoded at once.
    void decode_all_ahead();

    QImage requestImage(const QString &id, QSize *size, const QSize &requested_size) override;

    // The decoded picture, or a null image when there is none.
    QImage picture(const QString &name);
    static QImage tinted(const QImage &picture, const QColor &colour);
    // The pictures decoded and kept.
    int decodes() const;

private:
    QImage decode(const QString &name) const;
    // Keeps the first picture stored for a name and answers with it.
    QImage keep(const QString &name, const QImage &image);

    Assets _assets;
    std::thread _ahead;
    mutable QMutex _mutex;
    QHash<QString, QImage> _pictures;
    int _decodes = 0;
};
