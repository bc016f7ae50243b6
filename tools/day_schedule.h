#pragma once
// The committed day schedule, content/daily_schedule.tsv: the day's proverb for
// consecutive days, one `DAYKEY<TAB>ID` line each under the header `day<TAB>id`.
// It is extended and mended, never reshuffled: a day keeps its level unless the
// level has left the catalogue, and then the day alone gets a new one.

#include "rules/catalogue.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct DaySchedule
{
    // Days apart within which a chosen level should not already be scheduled.
    static constexpr int SPACING = 182;

    QDate first_day;
    QStringList ids; // ids[i] is the level of first_day + i days

    // False and a reason on a missing header, a bad line, or days that do not follow on.
    static bool from_tsv(const QByteArray &tsv, DaySchedule *out, QString *error);
    QByteArray to_tsv() const;
    // {"first_day": DAYKEY, "ids": [...]}, as the catalogue carries it.
    QJsonObject to_json() const;
    QDate last_day() const { return first_day.addDays(ids.size() - 1); }

    // Gives every day whose level the catalogue lacks a new one, then adds days up
    // to `until`. The new level of a day is the first of the catalogue's shuffled
    // ids, counted from that day's pick, that is not scheduled within SPACING days;
    // the pick itself when every id is. Returns the days mended, as "DAYKEY OLD NEW".
    QStringList mend_and_extend(const Catalogue &catalogue, const QDate &until);
};
