#pragma once
// The proverb catalogue: the levels in campaign order, looked up by id, and the
// day's proverb, which every player gets from the date alone: the catalogue's
// day schedule names it, and days the schedule does not cover fall back to a
// pick from the catalogue's ids. Plain data with no save behind it, so the
// content tool can use it as the game does.

#include "rules/level.h"

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class Catalogue
{
public:
    Catalogue() = default;

    // An object whose `levels` is a list; anything else gives an empty catalogue.
    // Entries that are not records, or have no id, are left out.
    // Its `schedule`, {"first_day": DAYKEY, "ids": [...]}, is read when well formed.
    static Catalogue from_json(const QByteArray &json);

    const QList<Level> &levels() const { return _levels; }
    qsizetype size() const { return _levels.size(); }
    bool is_empty() const { return _levels.isEmpty(); }

    bool contains(const QString &id) const { return _by_id.contains(id); }
    // The level with that id, or an empty record.
    Level by_id(const QString &id) const;

    // The level at `index` clamped to the catalogue; an empty record when empty.
    Level campaign_level(qsizetype index) const;

    // The day's proverb for a day key (YYYYMMDD), "" for an empty catalogue:
    // the scheduled level when the schedule names one of the catalogue, else the pick.
    QString daily_id(QStringView day_key) const;
    // The pick alone: the shuffled ids walked with the stride, one step a day.
    QString picked_id(QStringView day_key) const;
    Level daily_level(QStringView day_key) const { return by_id(daily_id(day_key)); }

    // Days since 1970-01-01 of a day key; 0 for a key that is not a date of eight digits.
    static qint64 day_number(QStringView day_key);
    // The step through the shuffled ids: coprime with n, so n days show n proverbs.
    static qsizetype stride(qsizetype n);
    // The seed of the day's wheels.
    static std::uint32_t daily_seed(QStringView day_key);

    // The ids in the fixed shuffled order the days walk through.
    const QStringList &daily_order() const { return _daily_order; }

    // The schedule: ids for consecutive days from the first day (a day number).
    qint64 schedule_first_day() const { return _schedule_first_day; }
    const QStringList &schedule() const { return _schedule; }

private:
    void index();
    void read_schedule(const QJsonValue &value);

    QList<Level> _levels;
    QHash<QString, qsizetype> _by_id;
    QStringList _daily_order;
    qsizetype _stride = 1;
    qint64 _schedule_first_day = 0;
    QStringList _schedule;
};
