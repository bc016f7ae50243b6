#pragma once
// Figures of a catalogue against a word list, as "name value" lines.

#include "hidden_words.h"
#include "rules/level.h"

#include <QList>
#include <QString>

class CatalogueStats
{
public:
    // Hidden words of a round: words of the list, no target of its level, that its wheel spells.
    static QString report(const QList<Level> &levels, const HiddenWords &words);
    // The middle value, or the mean of the two middle ones; 0 for none.
    static double median(QList<qsizetype> values);
};
