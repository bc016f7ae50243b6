#pragma once
// Which outline icon of the icon set stands for each icon name the game asks for.

#include <QList>
#include <QString>

struct IconSource
{
    QString name;   // the game's icon name: the file assets/icons/<name>.png
    QString source; // the icon set's outline icon: icons/outline/<source>.svg
};

QList<IconSource> icon_table();
