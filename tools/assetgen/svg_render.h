#pragma once
// Renders SVG documents to square PNG pictures with a transparent background.

#include <QByteArray>
#include <QImage>
#include <QString>

// Renders `svg` scaled to fill a `size` × `size` picture. An outline icon drawn in
// "currentColor" is drawn in `ink` instead. A null image when the SVG does not parse.
QImage render_svg(QByteArray svg, int size, const QString &ink = QStringLiteral("#ffffff"));

// Writes `image` as PNG; false when the file cannot be written.
bool write_png(const QImage &image, const QString &path);
