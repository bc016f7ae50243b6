#pragma once
// The proverb pictures checked against the catalogue: every picture belongs
// to a level and has its scene, every scene renders and is built, and all of
// them fit the budget. One line "ID: problem" (or "pictures: problem") each.

#include "rules/level.h"

#include <QList>
#include <QString>
#include <QStringList>

struct PictureFolders
{
    QString scenes;   // ID.svg sources
    QString kit;      // NAME.svg parts
    QString pictures; // ID.jpg as the game reads them
};

namespace picture_checks {

inline const QString DEFAULT_SCENES = QStringLiteral("content/pictures/scenes");
inline const QString DEFAULT_KIT = QStringLiteral("content/pictures/kit");
inline const QString DEFAULT_PICTURES = QStringLiteral("assets/masal/img");

// The ids of the files in `folder` that end in `suffix` (".svg", ".jpg"), sorted.
QStringList ids_in(const QString &folder, const QString &suffix);

QStringList check(const QList<Level> &levels, const PictureFolders &folders);

} // namespace picture_checks
