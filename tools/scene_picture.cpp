/*
 * Turns an SVG scene into JPEG bytes. render runs the stages in order and stops at the first empty
 * result: compose makes the scene self-contained by copying in kit groups, draw rasterises it, and
 * encode writes the file. compose finds ids and references by text patterns, not with an XML
 * parser, so scenes and kit files must spell them the way the patterns expect. same_picture
 * separately compares two decoded images with a small tolerance.
 */
#include "scene_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QSvgRenderer>

namespace scene_picture {

namespace {

// Matches only double-quoted references that start with #, and xlink:href as well, since nothing
// anchors the front. The static is compiled once and shared by later calls.
const QRegularExpression &reference_pattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(href="#([A-Za-z0-9_-]+)")re"));
    return re;
}

const QRegularExpression &id_pattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(\bid="([^"]+)")re"));
    return re;
}

// Appends to what the list already holds, in text order and with duplicates; compose relies on
// this to extend its work list.
void collect(const QRegularExpression &re, const QString &text, QStringList *into)
{
    for (auto it = re.globalMatch(text); it.hasNext();)
        into->append(it.next().captured(1));
}

// The `<g id="NAME">…</g>` of a kit file: from its start tag to the file's last </g>.
QString kit_part(const QString &kit_dir, const QString &name, QString *error)
{
    QFile file(kit_dir + u'/' + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no kit part '%1'").arg(name);
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    // The closing quote is part of the search, so "tree" does not match a group called "tree2".
    // The id has to be the first attribute of the group.
    const qsizetype start = text.indexOf(QStringLiteral("<g id=\"%1\"").arg(name));
    const qsizetype end = text.lastIndexOf(QStringLiteral("</g>"));
    if (start < 0 || end < start) {
        *error = QStringLiteral("kit part '%1' has no <g id=\"%1\">").arg(name);
        return {};
    }
    // The 4 is the length of the closing tag, which belongs to the copied part.
    return text.mid(start, end + 4 - start);
}

} // namespace

QByteArray compose(const QByteArray &scene, const QString &kit_dir, QString *error)
{
    const QString text = QString::fromUtf8(scene);
    const qsizetype root = text.indexOf(QStringLiteral("<svg"));
    const qsizetype root_end = root < 0 ? -1 : text.indexOf(u'>', root);
    if (root_end < 0) {
        *error = QStringLiteral("no <svg> element");
        return {};
    }

    // Ids the scene defines itself count as known from the start, so references to them are not
    // looked up in the kit.
    QStringList defined;
    collect(id_pattern(), text, &defined);
    QSet<QString> known(defined.cbegin(), defined.cend());
    QStringList wanted;
    collect(reference_pattern(), text, &wanted);
    QString defs;
    // A work list: each copied part may add references of its own. If a house uses a window that
    // refers back to the house, both are copied once and the loop ends, because the house is
    // already known.
    while (!wanted.isEmpty()) {
        const QString name = wanted.takeFirst();
        if (known.contains(name))
            continue;
        const QString part = kit_part(kit_dir, name, error);
        if (part.isEmpty())
            return {};
        // Marks every id inside the part, not just its name, so that something like a gradient
        // defined there is not searched for as a kit file.
        QStringList ids;
        collect(id_pattern(), part, &ids);
        for (const QString &id : ids)
            known.insert(id);
        collect(reference_pattern(), part, &wanted);
        defs += part + u'\n';
    }
    return (text.left(root_end + 1) + QStringLiteral("\n<defs>\n") + defs + QStringLiteral("</defs>")
            + text.mid(root_end + 1))
        .toUtf8();
}

QImage draw(const QByteArray &composed, QString *error)
{
    // A picture must not spell the answer (and text would need fonts the tool
    // does not load); a picture is drawn, never a file pasted in.
    if (composed.contains("<text") || composed.contains("<tspan")) {
        *error = QStringLiteral("the scene holds text");
        return {};
    }
    if (composed.contains("<image")) {
        *error = QStringLiteral("the scene holds an embedded picture");
        return {};
    }
    QSvgRenderer renderer(composed);
    if (!renderer.isValid()) {
        *error = QStringLiteral("QtSvg cannot read the scene");
        return {};
    }
    // A new QImage has undefined pixels, so the white fill supplies the background wherever the
    // scene draws nothing.
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scene fills the whole target rectangle, so a view box with other proportions is
    // stretched.
    renderer.render(&painter, QRectF(0, 0, WIDTH, HEIGHT));
    painter.end();
    return image;
}

QByteArray encode(const QImage &image)
{
    // The buffer writes straight into bytes. A failed write may leave part of a file there, so an
    // empty array is returned instead.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JPEG_QUALITY);
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(false);
    return writer.write(image) ? bytes : QByteArray();
}

QByteArray render(const QByteArray &scene, const QString &kit_dir, QString *error)
{
    const QByteArray composed = compose(scene, kit_dir, error);
    if (composed.isEmpty())
        return {};
    const QImage image = draw(composed, error);
    if (image.isNull())
        return {};
    // encode has no error parameter, so its failure gets its message here; the earlier stages set
    // their own.
    const QByteArray bytes = encode(image);
    if (bytes.isEmpty())
        *error = QStringLiteral("the JPEG writer failed (is the Qt jpeg plugin installed?)");
    return bytes;
}

bool same_picture(const QImage &committed, const QImage &fresh)
{
    // The loops index both images with the size of the first, so unequal sizes must leave before
    // them.
    if (committed.size() != fresh.size())
        return false;
    // Both become 32-bit images so that a scan line can be read as an array of QRgb, whatever
    // format the decoder gave.
    const QImage a = committed.convertToFormat(QImage::Format_RGB32);
    const QImage b = fresh.convertToFormat(QImage::Format_RGB32);
    qint64 difference = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            difference += qAbs(qRed(pa[x]) - qRed(pb[x])) + qAbs(qGreen(pa[x]) - qGreen(pb[x]))
                + qAbs(qBlue(pa[x]) - qBlue(pb[x]));
        }
    }
    // The sum covers three channels, so the limit is an average difference of 1 per channel: 960 *
    // 540 * 3 = 1,555,200 for a full picture.
    return difference <= qint64(a.width()) * a.height() * 3;
}

} // namespace scene_picture
