#include "kit/icon_provider.h"

#include <QMutexLocker>
#include <QPainter>

IconProvider::IconProvider(Assets assets)
    : QQuickImageProvider(QQuickImageProvider::Image), _assets(std::move(assets))
{
}

QImage IconProvider::picture(const QString &name)
{
    QMutexLocker lock(&_mutex);
    const auto found = _pictures.constFind(name);
    if (found != _pictures.constEnd())
        return *found;
    QImage image;
    if (!name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\')) {
        const QByteArray data = _assets.read(QStringLiteral("icons/%1.png").arg(name));
        if (!data.isEmpty()) {
            image = QImage::fromData(data, "PNG");
            ++_decodes;
        }
    }
    _pictures.insert(name, image);
    return image;
}

int IconProvider::decodes() const
{
    QMutexLocker lock(&_mutex);
    return _decodes;
}

QImage IconProvider::tinted(const QImage &picture, const QColor &colour)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), colour);
    return out;
}

QImage IconProvider::requestImage(const QString &id, QSize *size, const QSize &requested_size)
{
    const qsizetype slash = id.indexOf(u'/');
    const QString name = slash < 0 ? id : id.left(slash);
    QColor colour(Qt::white);
    if (slash >= 0) {
        const QColor given(u'#' + id.mid(slash + 1));
        if (given.isValid())
            colour = given;
    }

    const QImage source = picture(name);
    QImage out;
    if (source.isNull()) {
        const QSize side = requested_size.isValid() && !requested_size.isEmpty() ? requested_size : QSize(1, 1);
        out = QImage(side, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
    } else {
        out = tinted(source, colour);
        if (requested_size.isValid() && !requested_size.isEmpty())
            out = out.scaled(requested_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (size != nullptr)
        *size = out.size();
    return out;
}
