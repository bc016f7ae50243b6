#pragma once
// Icons for QML, tinted: "image://icon/<name>/<colour>" is the packaged
// picture icons/<name>.png with every pixel in the colour ("rrggbb" or
// "aarrggbb") at the picture's own alpha. Each picture file is kept decoded
// from its first use on (or from its decoding ahead); a missing one gives a
// transparent image. A picture can be fitted and tinted ahead, on a thread
// of its own, as soon as the size it will be asked for is known.

#include "base/assets.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSet>
#include <QThreadPool>

#include <future>
#include <map>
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

    // Starts fitting and tinting `id` to `size` on the fitting thread; the
    // first request for it at that size takes the picture. One asked for
    // before is not started again: Qt Quick keeps the pictures it was given.
    void fit_ahead(const QString &id, const QSize &size);
    // The pictures fitted ahead and not yet asked for.
    qsizetype waiting() const;

    // The decoded picture, or a null image when there is none.
    QImage picture(const QString &name);
    static QImage tinted(const QImage &picture, const QColor &colour);
    // The pictures decoded and kept.
    int decodes() const;

private:
    // Pictures fitted ahead and never asked for are kept; past this many, no more are started.
    static constexpr qsizetype MAX_AHEAD = 32;

    static QString key(const QString &id, const QSize &size);
    // `id` fitted to `requested_size` (the picture's own size when empty) and tinted.
    QImage fitted(const QString &id, const QSize &requested_size);
    QImage decode(const QString &name) const;
    // Keeps the first picture stored for a name and answers with it.
    QImage keep(const QString &name, const QImage &image);

    Assets _assets;
    std::thread _ahead;
    mutable QMutex _mutex;
    QHash<QString, QImage> _pictures;
    int _decodes = 0;
    // One thread, made once, fits the pictures asked for ahead in turn.
    QThreadPool _fitter;
    mutable QMutex _fitting_mutex;
    std::map<QString, std::shared_future<QImage>> _fitting;
    QSet<QString> _asked;
};
