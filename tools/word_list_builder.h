#pragma once
// Turns a Persian word list into the game's hidden-word list: Persian spelling
// only, and no word a player could not form on a wheel of single letters.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Hand-kept choices that no rule can make (content/words_filter.json).
struct WordFilter
{
    QSet<QString> drop; // words a player would not recognise, in their respelled form

    // {"drop": [...]}; false and a reason on anything else.
    static bool from_json(const QByteArray &json, WordFilter *out, QString *error);
};

class WordListBuilder
{
public:
    static constexpr int MIN_LETTERS = 2;
    static constexpr int MAX_LETTERS = 8;

    struct Step
    {
        QString name;
        qsizetype removed = 0;
        qsizetype left = 0;
    };

    struct Result
    {
        QStringList words; // sorted, unique
        QList<Step> steps; // what each filter took away, in the order applied
    };

    // One word a line, UTF-8. A first line that is a number (a Hunspell .dic
    // count) is skipped and "/flags" are cut off, so .dic files read too.
    static QStringList read_list(const QByteArray &bytes);

    static Result build(const QStringList &entries, const WordFilter &filter);

    // {"words": [...]}, one word a line.
    static QByteArray to_json(const QStringList &words);
};
