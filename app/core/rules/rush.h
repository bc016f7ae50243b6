#pragma once
// One race: proverb levels one after another in a shuffled order against a
// clock that found targets refill. Holds one Puzzle at a time and passes every
// word to it.

#include "rules/level.h"
#include "rules/puzzle.h"
#include "rules/random.h"
#include "rules/word_set.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class Rush
{
public:
    static constexpr double START_SECONDS = 90.0;
    static constexpr double MAX_BANK = 120.0;
    static constexpr double WORD_BONUS_BASE = 6.0;
    static constexpr double WORD_BONUS_MIN = 1.5;
    static constexpr double WORD_BONUS_DECAY = 0.45;
    static constexpr double PROVERB_BONUS_BASE = 8.0;
    static constexpr double PROVERB_BONUS_DECAY = 0.8;
    static constexpr double CHAIN_WINDOW = 8.0;
    static constexpr int CHAIN_MAX = 5;

    struct RaceResult
    {
        Puzzle::Hit kind = Puzzle::HIT_INVALID;
        int score_gain = 0;
        double time_gain = 0.0; // seconds paid into the bank (before the bank's cap)
        int chain = 1;          // the chain multiplier after this word
        bool level_done = false; // this word completed a level; the next one is loaded
        int coins = 0;          // hidden-word coins, else 0
    };

    // The level list is implicitly shared, not copied. The word set is not
    // owned and must outlive the race; nullptr is an empty set. A seed of 0 or
    // more gives the same level order and wheels every time.
    explicit Rush(QList<Level> levels = {}, const WordSet *words = nullptr, std::int64_t seed = -1);

    double word_bonus() const;
    double proverb_bonus() const;

    // Runs the clock by dt seconds; a negative or non-finite step is ignored.
    void advance(double dt);
    RaceResult submit(const QString &word);

    // The current level's puzzle; it is replaced when a level is completed,
    // so read it again after every submit. nullptr when there are no levels.
    Puzzle *puzzle() { return _puzzle ? &*_puzzle : nullptr; }
    const Puzzle *puzzle() const { return _puzzle ? &*_puzzle : nullptr; }

    double time_left() const { return _time_left; }
    int score() const { return _score; }
    int completed() const { return _completed; }
    int words_solved() const { return _words_solved; }
    int chain() const { return _chain; }
    bool game_over() const { return _game_over; }

    // Indexes into the level list, in play order; the race repeats it.
    const QList<int> &level_order() const { return _level_order; }
    // Index into the level list of the level being played, or -1.
    int current_level_index() const { return _current_level; }

private:
    static constexpr double NO_TARGET_YET = 1e9;

    void load_next_level();

    QList<Level> _levels;
    const WordSet *_words = nullptr;
    Rng _rng;
    std::optional<Puzzle> _puzzle;
    QList<int> _level_order;
    int _next_position = 0;
    int _current_level = -1;
    double _time_left = START_SECONDS;
    int _score = 0;
    int _completed = 0;
    int _words_solved = 0;
    int _chain = 1;
    bool _game_over = false;
    double _since_last_target = NO_TARGET_YET;
};
