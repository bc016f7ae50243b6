#pragma once
// What the game trusts the catalogue and the word list to be, checked: every
// fault is one line "WHERE: problem", WHERE a level's id ("#N" for a level
// without one), "catalogue" or "words".

#include "rules/level.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>

class CatalogueChecks
{
public:
    // The file as the game reads it: an object whose `levels` is a list of level records.
    static QStringList check_catalogue_json(const QByteArray &json, QList<Level> *levels = nullptr);
    static QStringList check_levels(const QList<Level> &levels);
    static QStringList check_words(const QStringList &words);
    // Every target and every word of every text (2 to 8 letters, letters only)
    // is in the list, and no word of the drop list is: the drop list names
    // the affixes and spoken forms of texts that are no words of their own.
    static QStringList check_coverage(const QList<Level> &levels, const QStringList &words, const QSet<QString> &drop);
    // The catalogue's day schedule names only levels of the catalogue.
    static QStringList check_schedule(const QByteArray &json);

    // The distinct sub-words of a level's text that the word list could hold.
    static QStringList text_words(const Level &level);
};
