/*
 * Decodes packaged pictures for Qt Quick, on request or ahead of it. decode_ahead files a future
 * under name and size, and requestImage takes it out when both match, or else decodes on the
 * calling thread. Each future serves one request; a repeated one decodes anew. _mutex guards the
 * map of futures alone.
 */
#include "kit/picture_provider.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>

PictureProvider::PictureProvider(Assets assets)
    : QQuickImageProvider(QQuickImageProvider::Image), _assets(std::move(assets))
{
}

PictureProvider::~PictureProvider()
{
    // The futures wait for their decoding as they go.
    QMutexLocker lock(&_mutex);
    // A future from std::async blocks in its destructor until its task ends. The tasks never take
    // _mutex, so waiting under the lock cannot deadlock.
    _ahead.clear();
}

QString PictureProvider::key(const QString &name, const QSize &size)
{
    return QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
}

void PictureProvider::decode_ahead(const QString &name, const QSize &size)
{
    QMutexLocker lock(&_mutex);
    const QString at = key(name, size);
    if (_ahead.count(at) > 0)
        return;
    // The task works on copies and a static method, so it touches no member of the provider.
    _ahead.emplace(at, std::async(std::launch::async, [assets = _assets, name, size] { return decode(assets, name, size); }));
}

qsizetype PictureProvider::waiting() const
{
    QMutexLocker lock(&_mutex);
    return qsizetype(_ahead.size());
}

// The aspect ratio is kept: an 800 × 400 picture asked for at 300 × 300 comes out 300 × 150. When
// nothing can be read, the answer is a transparent image of the size asked for, or of one pixel
// when that is empty.
QImage PictureProvider::decode(const Assets &assets, const QString &name, const QSize &size)
{
    QByteArray data = assets.read(name);
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    // Decoded straight to the size, as Qt Quick decodes a file for an Image
    // with a source size (a PNG is scaled while it is read).
    if (size.isValid() && !size.isEmpty() && reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(size, Qt::KeepAspectRatio));
    const QImage image = data.isEmpty() ? QImage() : reader.read();
    if (!image.isNull())
        return image;
    QImage blank(size.isValid() && !size.isEmpty() ? size : QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

QImage PictureProvider::requestImage(const QString &id, QSize *size, const QSize &requested_size)
{
    std::future<QImage> ahead;
    {
        QMutexLocker lock(&_mutex);
        const auto found = _ahead.find(key(id, requested_size));
        if (found != _ahead.end()) {
            ahead = std::move(found->second);
            _ahead.erase(found);
        }
    }
    // Waited for outside the lock, so other requests go on meanwhile.
    const QImage out = ahead.valid() ? ahead.get() : decode(_assets, id, requested_size);
    if (size != nullptr)
        *size = out.size();
    return out;
}
