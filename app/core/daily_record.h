#pragma once
// The day's proverb is recorded for the day it was dealt, not for the day it
// is finished: a run begun before midnight and finished after it grants, logs,
// keeps the best and moves the streak of its own day. On the same day these
// are the save store's and the treasury's own operations.

#include "store.h"

#include <QDate>
#include <QString>

class Masal;

class DailyRecord
{
public:
    static QDate day_of_key(const QString &day_key);
    static QString day_string(const QDate &day);

    // The log entry of that day, unless the day has one already.
    static void log(Store &store, Masal &masal, const QString &day_key, const QString &id, int hints, int words);
    // Counts the game, keeps the day's best and moves the streak for that day.
    static GameOverResult game_over(Store &store, int score, const QString &day_key);
    // The streak rule of the save store, applied to a given day: a day already
    // counted, or one before the last counted day, changes nothing.
    static void update_streak(Store &store, const QDate &day);
};
