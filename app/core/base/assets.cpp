/*
 * Resolves a relative asset name against an ordered list of root folders, then reads the file or
 * lists a folder. path() refuses unsuitable names and tries the roots in turn, so a file in an
 * earlier root hides its namesake in a later one; read() builds on path(). names_in() applies the
 * same check, but takes one root's folder whole and does not merge several.
 */
#include "base/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Asset names come from code and data ("masal/img/<id>.jpg"); a name that
// would climb out of its root is refused rather than resolved.
bool is_safe_relative(const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(u':'))
        return false;
    // Cleaning folds inner dots first: "a/../b" becomes "b" and passes, while "a/../../b" becomes
    // "../b" and is refused.
    const QString clean = QDir::cleanPath(relative);
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"));
}

} // namespace

Assets::Assets(const QString &folder)
{
    _roots.append(folder);
}

Assets Assets::packaged(const QString &folder)
{
    Assets assets;
    if (!folder.isEmpty())
        assets._roots.append(folder);
    assets._roots.append(QStringLiteral(":/assets"));
    // applicationDirPath() needs a live application object; without one this root is left out.
    if (QCoreApplication::instance() != nullptr)
        assets._roots.append(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zarnivan/assets"));
#ifdef ZARNIVAN_ASSETS_DIR
    assets._roots.append(QStringLiteral(ZARNIVAN_ASSETS_DIR));
#endif
    return assets;
}

QString Assets::path(const QString &relative) const
{
    if (!is_safe_relative(relative))
        return {};
    for (const QString &root : _roots) {
        const QString candidate = root + u'/' + relative;
        const QFileInfo info(candidate);
        if (info.isFile())
            return candidate;
    }
    return {};
}

QByteArray Assets::read(const QString &relative) const
{
    const QString found = path(relative);
    if (found.isEmpty())
        return {};
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList Assets::names_in(const QString &folder) const
{
    if (!is_safe_relative(folder))
        return {};
    for (const QString &root : _roots) {
        const QDir dir(root + u'/' + folder);
        if (dir.exists())
            return dir.entryList(QDir::Files, QDir::Name);
    }
    return {};
}
