#pragma once
// Packaged pictures for QML: "image://picture/<asset name>" (for instance
// "image://picture/art/mascot.png") is that asset decoded at the size asked
// for, exactly as an Image given the file would decode it; a missing one is
// a transparent image. A picture the first screen shows can be decoded
// ahead, at the size it will be asked for, on a thread of its own while the
// screen is made; asked for at another size, it is decoded then.

#include "base/assets.h"

#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

#include <future>
#include <map>

class PictureProvider : public QQuickImageProvider
{
public:
    // The provider's name in an engine.
    static inline const QString NAME = QStringLiteral("picture");

    explicit PictureProvider(Assets assets);
    ~PictureProvider() override;

    // The source a QML Image takes for the asset `name`.
    static QString source(const QString &name) { return QStringLiteral("image://%1/%2").arg(NAME, name); }

    // Starts decoding `name` at `size` on a thread of its own; the first
    // request for it at that size takes the picture.
    void decode_ahead(const QString &name, const QSize &size);
    // The pictures decoded ahead and not yet asked for.
    qsizetype waiting() const;

    QImage requestImage(const QString &id, QSize *size, const QSize &requested_size) override;

    // `name` decoded to fit `size` (its own size when `size` is empty).
    static QImage decode(const Assets &assets, const QString &name, const QSize &size);

private:
    static QString key(const QString &name, const QSize &size);

    Assets _assets;
    mutable QMutex _mutex;
    std::map<QString, std::future<QImage>> _ahead;
};
