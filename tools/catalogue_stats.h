#pragma once
// Figures of a catalogue against a word list, as "name value" lines.

#include "hidden_words.h"
#include "rules/level.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class CatalogueStats
{
public:
    // A Journey level pays this on completion, and 25 coins a letter for every hidden word found.
    static constexpr int LEVEL_REWARD = 150;
    static constexpr int MOST_WHEELS = 20;

    struct Lists
    {
        bool has_everyday = false;
        QStringList everyday; // content/everyday_words.txt: words a player expects the game to take
        bool has_drop = false;
        QSet<QString> drop;   // content/words_drop.tsv
    };

    // Hidden words of a round: words of the list, no target of its level, that its wheel spells.
    static QString report(const QList<Level> &levels, const QStringList &words, const Lists &lists);
    // The middle value, or the mean of the two middle ones; 0 for none.
    static double median(QList<qsizetype> values);
    // One word a line; lines starting with # and empty lines are left out.
    static QStringList read_word_lines(const QByteArray &bytes);
};
