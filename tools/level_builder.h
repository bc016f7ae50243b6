#pragma once
// Makes a level of each proverb: which of its words are targets, how they are
// split into rounds and which letters each round's wheel holds. Everything is
// decided in a fixed order, so the same sources always give the same bytes.

#include "hidden_words.h"
#include "rules/level.h"
#include "proverb_source.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class LevelBuilder
{
public:
    static constexpr int MIN_TARGET_LETTERS = 2;
    static constexpr int MAX_TARGET_LETTERS = 7;
    static constexpr int MIN_ROUND_TARGETS = 2;
    static constexpr int MAX_ROUND_TARGETS = 4;
    static constexpr int MAX_ROUNDS = 3;
    static constexpr int MAX_WHEEL = 8;
    static constexpr int PREFERRED_WHEEL = 7;
    // An extra letter earns its place on a wheel only if it adds this many hidden words.
    static constexpr int EXTRA_LETTER_MIN_GAIN = 2;

    struct Outcome
    {
        QList<Level> levels;   // in campaign order
        QStringList errors;    // "ID: problem"; a proverb with an error is left out
    };

    // The word list decides the extra letters; an empty one adds none.
    explicit LevelBuilder(const HiddenWords &words) : _words(words) {}

    // False and a reason when the proverb cannot be made into a level within
    // the limits above, or an override cannot be honoured.
    bool build(const Proverb &proverb, const LevelOverride &override_, Level *out, QString *error) const;

    Outcome build_catalogue(const QList<Proverb> &proverbs, const QMap<QString, LevelOverride> &overrides) const;

    // {"levels": [...], "schedule": {...}}
    static QByteArray to_json(const QList<Level> &levels, const QJsonObject &schedule);

    // One line, single spaces, Persian yeh and kaf.
    static QString clean_text(QStringView text);
    // The distinct sub-words of the text that could be targets, in text order.
    static QStringList candidates(QStringView text);
    static int rounds_for(qsizetype words);
    // Short, easy proverbs first.
    static void sort_campaign(QList<Level> &levels);

private:
    QStringList wheel_for(const QStringList &round_targets, const QSet<QString> &level_targets) const;

    const HiddenWords &_words;
};
