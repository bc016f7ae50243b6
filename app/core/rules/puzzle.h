#pragma once
// One proverb level being played: deals each round's wheel, judges the words
// formed on it, gives hints and says how to draw the proverb with its blanks.
// It knows nothing of coins, screens or the save; callers act on its results.
//
// Lengths and "letters" are Unicode code points throughout.

#include "rules/level.h"
#include "rules/random.h"
#include "rules/word_set.h"

#include <QChar>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <utility>

class Puzzle
{
public:
    static constexpr QChar ZWNJ = QChar(0x200C);
    static constexpr QStringView PUNCT = u"،؟!.:؛«»()";

    enum Hit : int { HIT_TARGET = 0, HIT_BONUS = 1, HIT_DUP = 2, HIT_INVALID = 3 };
    // "target", "bonus", "dup" or "invalid", for logs and tools.
    static QString kind_name(Hit kind);

    struct SubmitResult
    {
        Hit kind = HIT_INVALID;
        QString word;
        bool round_done = false;
        bool level_done = false;
        int coins = 0; // hidden-word payout, else 0
    };

    // One space-separated piece of the proverb's text.
    struct DisplayToken
    {
        QString tok;             // the piece as written, punctuation included
        bool target = false;     // the piece holds at least one target
        bool solved = true;      // every target in it is solved (true when it holds none)
        QStringList subs;        // its target sub-words in text order (a repeat is listed again)
        QMap<QString, int> reveal; // sub-words revealed by hints but not solved → letters shown
        bool operator==(const DisplayToken &) const = default;
    };

    // The word set is not owned and must outlive the puzzle; nullptr is an empty set.
    // A non-empty level is started at once with the seed.
    explicit Puzzle(Level level = {}, const WordSet *words = nullptr, std::int64_t seed = -1);

    // A seed of 0 or more deals the same wheels on every device; a negative one deals at random.
    void start(Level level, std::int64_t seed = -1);

    const QList<Round> &rounds() const { return _level.rounds; }
    // The round being played, or an empty round once the level is done.
    Round current_round() const;
    const QStringList &wheel() const { return _wheel_order; }
    void shuffle_wheel();
    bool composable(QStringView word) const;

    SubmitResult submit(const QString &word);
    static int bonus_coins(QStringView word);

    // Reveals one more leading letter of the current round's first unsolved
    // target and returns that target; "" when there is nothing to hint.
    QString hint();
    // The current round's first unsolved target in `targets` order, or "".
    QString next_target() const;

    int solved_count() const { return int(_solved.size()); }
    int total_targets() const { return int(_all_targets.size()); }
    QList<DisplayToken> display_tokens() const;

    // {id, round, solved, bonus, revealed, hints, done}; stored in the save as JSON.
    QJsonObject snapshot() const;
    // Takes back a snapshot of this same level (the caller matches it). Fields
    // that are missing or of the wrong type count as empty; words that are not
    // targets of this level are ignored in `solved` and `revealed`. The round
    // and whether the level is done follow from what is solved: the stored
    // `round` and `done` are not read. The wheel is dealt afresh.
    void restore(const QJsonObject &snapshot);

    // The pieces of a proverb's text: split at every single space, so two
    // spaces in a row give an empty piece and an empty text gives one.
    static QStringList pieces(QStringView text);
    // The sub-words of a piece: punctuation (PUNCT) and zero-width non-joiners
    // separate words like spaces do; empty parts are dropped.
    static QStringList sub_words(QStringView piece);

    const Level &level() const { return _level; }
    int round_idx() const { return _round_idx; }
    // Targets found, by the player or by hints, in the order found.
    const QStringList &solved() const { return _solved; }
    bool is_solved(const QString &word) const { return _solved_set.contains(word); }
    // Hidden words found, in the order found.
    const QStringList &bonus_found() const { return _bonus_found; }
    bool is_bonus_found(const QString &word) const { return _bonus_set.contains(word); }
    // Target → leading letters revealed by hints; kept after the word is solved.
    const QMap<QString, int> &revealed() const { return _revealed; }
    int hints_used() const { return _hints_used; }
    bool done() const { return _done; }
    bool is_target(const QString &word) const { return _all_targets.contains(word); }

private:
    void deal();
    bool round_complete(int idx) const;
    void advance_rounds(SubmitResult &result);
    void mark_solved(const QString &word);

    Level _level;
    const WordSet *_words = nullptr;
    Rng _rng{0};
    int _round_idx = 0;
    QStringList _solved;
    QSet<QString> _solved_set;
    QStringList _bonus_found;
    QSet<QString> _bonus_set;
    QMap<QString, int> _revealed;
    int _hints_used = 0;
    bool _done = false;
    QStringList _wheel_order;
    // Letters of the current wheel and how often each occurs; entries that are
    // not exactly one code point are left out, for they can never be used.
    QList<std::pair<char32_t, int>> _wheel_counts;
    QSet<QString> _all_targets;
};
