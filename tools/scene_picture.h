#pragma once
// The proverb pictures: a scene (content/pictures/scenes/ID.svg) places parts
// of the kit (content/pictures/kit/NAME.svg, each one `<g id="NAME">`) with
// `<use href="#NAME">`; the parts it uses are copied into its <defs> and the
// whole is drawn with QtSvg to a JPEG of fixed size and quality.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace scene_picture {

inline constexpr int WIDTH = 960;
inline constexpr int HEIGHT = 540;
inline constexpr int JPEG_QUALITY = 80;
// All pictures of the game together.
inline constexpr qint64 BUDGET_BYTES = 12 * 1024 * 1024;

// The scene with every kit part it refers to (and the parts those refer to)
// in a <defs> right after the root element's start tag; "" and a reason
// when a part is missing from the kit or the scene has no <svg> element.
QByteArray compose(const QByteArray &scene, const QString &kit_dir, QString *error);

// The composed scene drawn on a WIDTH × HEIGHT canvas; a null image and a
// reason when QtSvg cannot read it or it holds text or an <image>.
QImage draw(const QByteArray &composed, QString *error);

// The picture's file: baseline JPEG at JPEG_QUALITY with optimised tables,
// the same bytes for the same image.
QByteArray encode(const QImage &image);

// compose, draw and encode in one; "" and a reason on failure.
QByteArray render(const QByteArray &scene, const QString &kit_dir, QString *error);

// Whether a decoded committed picture still shows what `fresh` shows: equal
// size and at most a rounding's difference per channel on average (the
// raster engine may round a little differently on another processor).
bool same_picture(const QImage &committed, const QImage &fresh);

} // namespace scene_picture
