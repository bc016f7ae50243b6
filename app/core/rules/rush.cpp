/*
 * Runs a race by putting one Puzzle after another under a shared clock. advance() drains the time;
 * submit() turns the puzzle's verdict into score, seconds and chain, and loads the next level when
 * one is finished. Once the clock reaches zero, both leave the race as it is.
 */
#include "rules/rush.h"

#include "rules/text_units.h"

#include <algorithm>
#include <cmath>
#include <utility>

Rush::Rush(QList<Level> levels, const WordSet *words, std::int64_t seed)
    : _levels(std::move(levels)), _words(words), _rng(Rng::seeded_or_random(seed))
{
    _level_order.reserve(_levels.size());
    for (int i = 0; i < _levels.size(); ++i)
        _level_order.append(i);
    _rng.shuffle(_level_order);
    if (!_levels.isEmpty())
        load_next_level();
}

double Rush::word_bonus() const
{
    // Shrinks with completed levels: 6 - 0.45 * 4 = 4.2 seconds after four, and the floor of 1.5
    // from ten on.
    return std::max(WORD_BONUS_MIN, WORD_BONUS_BASE - WORD_BONUS_DECAY * _completed);
}

double Rush::proverb_bonus() const
{
    return std::max(0.0, PROVERB_BONUS_BASE - PROVERB_BONUS_DECAY * _completed);
}

void Rush::load_next_level()
{
    _current_level = _level_order[_next_position % _level_order.size()];
    ++_next_position;
    // Drawn from the race's generator, so the race seed fixes the wheels too. Widened from 32 bits
    // it cannot be negative, which would ask for a random deal.
    const std::uint32_t seed = _rng.next();
    _puzzle.emplace(_levels.at(_current_level), _words, std::int64_t(seed));
}

void Rush::advance(double dt)
{
    // A NaN would stop the clock for good; a negative step would refill it.
    if (_game_over || !std::isfinite(dt) || dt < 0.0)
        return;
    _time_left -= dt;
    _since_last_target += dt;
    if (_time_left <= 0.0) {
        _time_left = 0.0;
        _game_over = true;
    }
}

Rush::RaceResult Rush::submit(const QString &word)
{
    RaceResult result;
    result.chain = _chain;
    if (_game_over || !_puzzle)
        return result;

    const Puzzle::SubmitResult hit = _puzzle->submit(word);
    result.kind = hit.kind;
    const int letters = int(text_units::code_point_count(word));

    if (hit.kind == Puzzle::HIT_TARGET) {
        // NO_TARGET_YET lies far outside the window, so the first target starts the chain at 1.
        _chain = _since_last_target <= CHAIN_WINDOW ? std::min(_chain + 1, CHAIN_MAX) : 1;
        _since_last_target = 0.0;
        ++_words_solved;
        result.score_gain = letters * 20 * _chain;
        result.time_gain = word_bonus();
        result.chain = _chain;
        if (hit.level_done) {
            // Both bonuses use the count before this level is added. A four-letter target that
            // ends a level at chain 3 scores 4 * 20 * 3 + 100 * 3 = 540.
            result.time_gain += proverb_bonus();
            ++_completed;
            result.level_done = true;
            result.score_gain += 100 * _chain;
            load_next_level();
        }
        _score += result.score_gain;
        _time_left = std::min(_time_left + result.time_gain, MAX_BANK);
    } else if (hit.kind == Puzzle::HIT_BONUS) {
        result.coins = hit.coins;
        result.score_gain = letters * 5;
        _score += result.score_gain;
    }
    return result;
}
