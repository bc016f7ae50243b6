/*
 * Matches file names against level ids and redraws each scene to see whether its picture is still
 * current. Pictures are walked first, for their owners and their total size, then scenes, which
 * are read, composed, drawn and encoded before the comparison. Problems are collected, not stopped
 * at, so one run lists them all. A level with neither scene nor picture is not reported.
 */
#include "picture_checks.h"

#include "content_files.h"
#include "scene_picture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

namespace picture_checks {

// Only the suffix is cut, so "a.b.svg" gives "a.b". A folder that does not exist gives an empty
// list, not an error.
QStringList ids_in(const QString &folder, const QString &suffix)
{
    QStringList ids;
    const QStringList names = QDir(folder).entryList({u'*' + suffix}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        ids.append(name.chopped(suffix.size()));
    return ids;
}

QStringList check(const QList<Level> &levels, const PictureFolders &folders)
{
    QSet<QString> level_ids;
    for (const Level &level : levels)
        level_ids.insert(level.id);
    const QStringList scenes = ids_in(folders.scenes, QStringLiteral(".svg"));
    const QStringList pictures = ids_in(folders.pictures, QStringLiteral(".jpg"));
    // The set answers lookups, while the sorted lists drive the loops and keep the problems in a
    // steady order.
    const QSet<QString> scene_ids(scenes.cbegin(), scenes.cend());

    QStringList problems;
    qint64 total = 0;
    for (const QString &id : pictures) {
        const QString path = folders.pictures + u'/' + id + QStringLiteral(".jpg");
        // Every .jpg in the folder counts towards the budget, even one that belongs to no level.
        total += QFileInfo(path).size();
        if (!level_ids.contains(id))
            problems.append(id + QStringLiteral(": picture of no level"));
        if (!scene_ids.contains(id))
            problems.append(id + QStringLiteral(": picture without a scene in ") + folders.scenes);
    }
    for (const QString &id : scenes) {
        if (!level_ids.contains(id))
            problems.append(id + QStringLiteral(": scene of no level"));
        QByteArray scene;
        QString error;
        if (!content_files::read(folders.scenes + u'/' + id + QStringLiteral(".svg"), &scene, &error)) {
            problems.append(id + QStringLiteral(": ") + error);
            continue;
        }
        const QByteArray composed = scene_picture::compose(scene, folders.kit, &error);
        // An empty result from compose skips the drawing, so error still holds the reason from
        // compose when the null image is reported below.
        const QImage fresh = composed.isEmpty() ? QImage() : scene_picture::draw(composed, &error);
        if (fresh.isNull()) {
            problems.append(id + QStringLiteral(": scene does not render: ") + error);
            continue;
        }
        const QString picture = folders.pictures + u'/' + id + QStringLiteral(".jpg");
        if (!QFileInfo::exists(picture)) {
            problems.append(id + QStringLiteral(": scene not built (run zarnivan-tool pictures)"));
            continue;
        }
        // The committed picture decoded against the scene drawn now, through the same encoder.
        const QImage committed(picture);
        // JPEG loses detail, so the raw drawing would differ from the stored file even when
        // nothing had changed. Encoding and decoding it first gives both sides the same kind of
        // loss.
        const QImage expected = QImage::fromData(scene_picture::encode(fresh), "jpeg");
        if (!scene_picture::same_picture(committed, expected))
            problems.append(id + QStringLiteral(": picture out of date (run zarnivan-tool pictures)"));
    }
    // A total exactly equal to the budget passes.
    if (total > scene_picture::BUDGET_BYTES) {
        problems.append(QStringLiteral("pictures: %1 bytes in all, more than the budget of %2")
                            .arg(total)
                            .arg(scene_picture::BUDGET_BYTES));
    }
    return problems;
}

} // namespace picture_checks
