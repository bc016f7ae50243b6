/*
 * Chooses what the mascot says from the saved record and the leaderboard rank. Each chooser tests
 * its cases from top to bottom and the first match wins, so the order of the tests is their
 * priority. The choice is only a key, a mood and perhaps a number; text() turns it into words
 * afterwards.
 */
#include "services/character.h"

#include "base/i18n.h"
#include "record/store.h"

Char::Char(const Store *store, const I18n *i18n, Assets assets, QObject *parent)
    : QObject(parent), _store(store), _i18n(i18n), _assets(std::move(assets))
{
}

QString Char::portrait(bool cheer) const
{
    return _assets.path(portrait_asset(cheer));
}

CharLine Char::line(const char *key, CharLine::Mood mood, int arg) const
{
    return {QLatin1String(key), _i18n->digits(arg), mood};
}

CharLine Char::menu_line() const
{
    const bool played_today = _store->streak_last == _store->today_string();
    // The source is optional; without one the rank is 0, which fails the rank test below.
    const int rank = _last_rank ? _last_rank() : 0;
    if (_store->first_run)
        return line("char_welcome", CharLine::HAPPY);
    if (_store->streak_count >= 3 && !played_today)
        return line("char_streak_risk", CharLine::URGE, _store->streak_count);
    if (!_store->pending_scores.isEmpty())
        return line("char_pending", CharLine::HAPPY);
    if (rank >= 1 && rank <= 10)
        return line("char_top_rank", CharLine::CHEER, rank);
    if (played_today)
        return line("char_done_today", CharLine::CHEER);
    if (_store->games_played == 0)
        return line("char_first_game", CharLine::HAPPY);
    if (_store->best_score > 0)
        return line("char_beat_best", CharLine::URGE, _store->best_score);
    return line("char_idle", CharLine::HAPPY);
}

CharLine Char::result_line(int score, bool new_best, int rank) const
{
    const int best = _store->best_score;
    if (new_best)
        return line("char_new_best", CharLine::CHEER);
    if (rank >= 1 && rank <= 3)
        return line("char_podium", CharLine::CHEER, rank);
    // Within a tenth of the best: for a best of 105 the bound is 945 / 10 = 94. The 64-bit product
    // cannot overflow.
    if (best > 0 && qint64(score) >= qint64(best) * 9 / 10)
        return line("char_so_close", CharLine::URGE);
    if (score <= 0)
        return line("char_try_again", CharLine::HAPPY);
    return line("char_good_run", CharLine::HAPPY);
}

QString Char::text(const CharLine &line) const
{
    const QString text = _i18n->t(line.key);
    // Formats only when there is both a number and a place for it.
    if (line.arg.isEmpty() || !text.contains(QLatin1String("%s")))
        return text;
    return _i18n->format(line.key, line.arg);
}
