#pragma once
// What the game trusts the catalogue and the word list to be, checked: every
// fault is one line "WHERE: problem", WHERE a level's id ("#N" for a level
// without one), "catalogue" or "words".

#include "rules/level.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class CatalogueChecks
{
public:
    // The file as the game reads it: an object whose `levels` is a list of level records.
    static QStringList check_catalogue_json(const QByteArray &json, QList<Level> *levels = nullptr);
    static QStringList check_levels(const QList<Level> &levels);
    static QStringList check_words(const QStringList &words);
};
