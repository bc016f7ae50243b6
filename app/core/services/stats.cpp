/*
 * Reduces a saved record to the figures shown as statistics, without changing the record. of()
 * gathers everything in one call and uses the two bucket functions to fill its histograms.
 */
#include "services/stats.h"

#include <algorithm>
#include <cmath>

int Stats::race_bucket(int score)
{
    // Integer division picks the bucket: 399 / 200 gives 1, while 1000 / 200 gives 5 and is
    // clamped to the last bucket, 4.
    return std::clamp(score / RACE_STEP, 0, RACE_BUCKETS - 1);
}

int Stats::hint_bucket(int hints)
{
    return std::clamp(hints, 0, HINT_BUCKETS - 1);
}

Stats Stats::of(const SaveRecord &record, const QDate &today)
{
    Stats out;
    out.days_solved = int(record.daily_best.size());
    // A solved day counts as played even if the stored counter lags, which keeps the percentage at
    // 100 or below.
    out.days_played = std::max(record.daily_played, out.days_solved);
    out.solved_percent =
        out.days_played > 0 ? int(std::lround(100.0 * out.days_solved / out.days_played)) : 0;

    // The streak still stands while its last day is today or yesterday, or
    // the day before with a shield left to cover the gap.
    const QDate last = QDate::fromString(record.streak_last, QStringLiteral("yyyy-MM-dd"));
    // An unreadable date gives -1, and a last day in the future is negative too, so neither keeps
    // the streak.
    const qint64 gap = last.isValid() ? last.daysTo(today) : -1;
    const bool shield = record.inventory.value(QStringLiteral("shield")) >= 1;
    if (gap == 0 || gap == 1 || (gap == 2 && shield))
        out.streak_now = record.streak_count;
    out.streak_best = std::max(record.streak_best, out.streak_now);
    out.shields_used = record.shields_used;

    out.hints_per_day = QList<int>(HINT_BUCKETS, 0);
    for (const DailyLogEntry &day : record.daily_log)
        ++out.hints_per_day[hint_bucket(day.hints)];

    out.race_scores = QList<int>(RACE_BUCKETS, 0);
    for (int score : record.race_log)
        ++out.race_scores[race_bucket(score)];
    out.races = int(record.race_log.size());
    out.race_best = record.best_score;
    for (int score : record.race_log)
        out.race_best = std::max(out.race_best, score);
    return out;
}
