#pragma once
// How the player's days and races have gone, drawn from the record: the
// days the day's proverb was played and solved, the streak now and at its
// best, the shields spent, hints per solved day and the latest race scores,
// each histogram as counts per bucket.

#include "record/save_record.h"

#include <QDate>
#include <QList>

struct Stats
{
    // Hints per solved day: 0, 1, 2, 3 and HINT_BUCKETS - 1 or more.
    static constexpr int HINT_BUCKETS = 5;
    // Race scores: [0, RACE_STEP), [RACE_STEP, 2 RACE_STEP) … and the last
    // bucket open upward.
    static constexpr int RACE_BUCKETS = 5;
    static constexpr int RACE_STEP = 200;

    int days_played = 0;
    int days_solved = 0;
    int solved_percent = 0; // of the days played, rounded
    int streak_now = 0;     // 0 once a missed day has broken it
    int streak_best = 0;
    int shields_used = 0;
    QList<int> hints_per_day;    // HINT_BUCKETS counts
    int races = 0;               // scores in the race histogram
    QList<int> race_scores;      // RACE_BUCKETS counts
    int race_best = 0;

    // `today` is the local date the streak is judged on.
    static Stats of(const SaveRecord &record, const QDate &today);

    // The bucket of a race score and of a day's hint count.
    static int race_bucket(int score);
    static int hint_bucket(int hints);
};
