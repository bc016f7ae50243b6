#pragma once
// Turns the recorded word sources into the game's hidden-word list: Persian
// spelling only, no word a player could not form on a wheel of single letters,
// the forms a player accepts as words, and for every dictionary or corpus word
// a second witness that it is in use. content/README.md states the rules.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// A hand-kept list of `word<TAB>reason` lines (content/words_add.tsv, words_drop.tsv).
struct HandList
{
    QMap<QString, QString> reasons; // word in its respelled form → why it is listed

    // A header line "word<TAB>reason" first; lines starting with # are notes.
    // False and a reason on a line without a word and a reason, or a word listed twice.
    static bool from_tsv(const QByteArray &tsv, HandList *out, QString *error);
    bool contains(const QString &word) const { return reasons.contains(word); }
};

class WordListBuilder
{
public:
    static constexpr int MIN_LETTERS = 2;
    static constexpr int MAX_LETTERS = 8;
    // The least frequent form of the 50,000-form subtitle list occurs 18 times,
    // so every form of it counts as in use (content/README.md gives the figures).
    static constexpr qint64 MIN_CORPUS_COUNT = 18;

    struct Sources
    {
        QStringList dictionary;          // myspell-fa: every form the dictionary spells
        QStringList running_text;        // aspell-fa: the words of ordinary written text
        QHash<QString, qint64> corpus;   // subtitle word → occurrences
        QStringList proverb_words;       // every sub-word of every proverb text
        HandList add;
        HandList drop;
    };

    struct Step
    {
        QString name;
        qsizetype change = 0; // words added (positive) or taken away (negative)
        qsizetype left = 0;
    };

    struct Result
    {
        QStringList words; // sorted, unique
        QList<Step> steps; // every source's count after each rule, in the order applied
    };

    // One word a line, UTF-8. A first line that is a number (a Hunspell .dic
    // count) is skipped and "/flags" are cut off, so .dic files read too.
    static QStringList read_list(const QByteArray &bytes);
    // "word count" lines; a word listed twice adds up. Lines that are not a
    // word and a count are skipped.
    static QHash<QString, qint64> read_counts(const QByteArray &bytes);

    static Result build(const Sources &sources);

    // The source's entries that a wheel of single Persian letters can spell,
    // respelled; the name of each filter and how many it took away go to `steps`.
    static QSet<QString> spelled(const QStringList &entries, const QString &source, QList<Step> *steps);

    // What the inflection rule asks of the dictionary: `words`, its spelled
    // forms, and `all_forms`, every entry respelled (ZWNJ forms such as کتاب‌ها too).
    struct Forms
    {
        QSet<QString> words;
        QSet<QString> all_forms;
    };
    // The forms the dictionary makes that a player does not take for a word of its
    // own: the present tense written joined to می or نمی (میروم), and a noun with
    // a possessive ending (کتابم، غمت). Verb forms (رفتم، بروم) stay.
    static bool is_inflection_left_out(const QString &word, const Forms &forms);

    // {"words": [...]}, one word a line.
    static QByteArray to_json(const QStringList &words);
};
