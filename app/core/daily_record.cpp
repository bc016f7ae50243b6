/*
 * Books a finished daily run under the day it was dealt. When the key is today's, or does not
 * parse as a date, log() hands over to Masal and game_over() to Store; for another day they change
 * the store's fields themselves and save. Both use the same test, so the two halves of one run
 * should be booked on the same side of midnight.
 */
#include "daily_record.h"

#include "masal.h"

#include <algorithm>

QDate DailyRecord::day_of_key(const QString &day_key)
{
    return QDate::fromString(day_key, QStringLiteral("yyyyMMdd"));
}

QString DailyRecord::day_string(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

void DailyRecord::log(Store &store, Masal &masal, const QString &day_key, const QString &id, int hints, int words)
{
    const QDate day = day_of_key(day_key);
    if (day_key == store.today_key() || !day.isValid()) {
        masal.log_daily(id, hints, words);
        return;
    }
    const QString d = day_string(day);
    auto &log = store.daily_log;
    if (std::any_of(log.cbegin(), log.cend(), [&](const DailyLogEntry &e) { return e.d == d; }))
        return;
    log.append({id, d, hints, words});
    // Entries leave from the front, those appended first.
    if (log.size() > Masal::DAILY_LOG_MAX)
        log.remove(0, log.size() - Masal::DAILY_LOG_MAX);
    store.save();
}

GameOverResult DailyRecord::game_over(Store &store, int score, const QString &day_key)
{
    const QDate day = day_of_key(day_key);
    if (day_key == store.today_key() || !day.isValid())
        return store.record_game_over(score, day_key);
    ++store.games_played;
    update_streak(store, day);
    store.daily_best[day_key] = std::max(store.daily_best.value(day_key, 0), score);
    store.save();
    return {};
}

// With Monday counted last, Tuesday adds one, Wednesday adds one only by spending a shield, and
// Thursday starts again at 1.
void DailyRecord::update_streak(Store &store, const QDate &day)
{
    const QString text = day_string(day);
    // Day strings sort as dates; an earlier day than the last one counted is history.
    if (!store.streak_last.isEmpty() && store.streak_last >= text)
        return;
    const QString shield = QStringLiteral("shield");
    if (store.streak_last == day_string(day.addDays(-1))) {
        ++store.streak_count;
    } else if (store.streak_last == day_string(day.addDays(-2)) && store.inventory.value(shield) >= 1) {
        --store.inventory[shield];
        ++store.streak_count;
        store.streak_shield_used = true;
    } else {
        store.streak_count = 1;
    }
    store.streak_last = text;
}
