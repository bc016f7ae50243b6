#include "svg_render.h"

#include <QPainter>
#include <QSvgRenderer>

QImage render_svg(QByteArray svg, int size, const QString &ink)
{
    svg.replace("currentColor", ink.toUtf8());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool write_png(const QImage &image, const QString &path)
{
    // Best compression and no gamma or text chunks: the same picture gives the same bytes.
    return image.save(path, "PNG", 0);
}
