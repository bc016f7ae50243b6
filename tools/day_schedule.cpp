/*
 * Keeps a run of consecutive days as a start date plus a list of ids, so a day's date is worked
 * out from its position and not stored. from_tsv enforces that the days have no gaps, which to_tsv
 * and mend_and_extend rely on when they turn an index back into a date.
 */
#include "day_schedule.h"

#include "day_key_arg.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

QString day_key(const QDate &day)
{
    return day.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

bool DaySchedule::from_tsv(const QByteArray &tsv, DaySchedule *out, QString *error)
{
    // Filled apart from *out, so a bad line leaves the caller's schedule as it was.
    DaySchedule schedule;
    const QList<QByteArray> lines = tsv.split('\n');
    if (lines.isEmpty() || lines[0].trimmed() != "day\tid") {
        *error = "line 1: the header must be \"day<TAB>id\"";
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).remove(u'\r');
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        // A wrong field count gives an invalid day, so the test below stops before reading
        // fields[1].
        const QDate day = fields.size() == 2 ? parse_day_key(fields[0]) : QDate();
        if (!day.isValid() || fields[1].isEmpty()) {
            *error = QString("line %1: expected a day key and a level id").arg(i + 1);
            return false;
        }
        if (schedule.ids.isEmpty())
            schedule.first_day = day;
        else if (day != schedule.last_day().addDays(1)) {
            *error = QString("line %1: %2 does not follow %3").arg(i + 1).arg(fields[0], day_key(schedule.last_day()));
            return false;
        }
        schedule.ids.append(fields[1]);
    }
    *out = schedule;
    return true;
}

QByteArray DaySchedule::to_tsv() const
{
    QByteArray out = "day\tid\n";
    for (qsizetype i = 0; i < ids.size(); ++i)
        out += day_key(first_day.addDays(i)).toUtf8() + '\t' + ids[i].toUtf8() + '\n';
    return out;
}

QJsonObject DaySchedule::to_json() const
{
    return QJsonObject{{"first_day", ids.isEmpty() ? QString() : day_key(first_day)},
                       {"ids", QJsonArray::fromStringList(ids)}};
}

QStringList DaySchedule::mend_and_extend(const Catalogue &catalogue, const QDate &until)
{
    QStringList mended;
    if (catalogue.is_empty())
        return mended;
    // With no ids last_day() is the day before first_day, so the loop at the end adds exactly one
    // day, until itself.
    if (ids.isEmpty())
        first_day = until;
    const QStringList &order = catalogue.daily_order();

    auto scheduled_near = [&](const QString &id, qsizetype index) {
        // The window is clipped to the list: at index 200 it runs from 18 to 382, or to the last
        // day if that comes sooner.
        const qsizetype from = std::max<qsizetype>(0, index - SPACING);
        const qsizetype to = std::min<qsizetype>(ids.size() - 1, index + SPACING);
        for (qsizetype i = from; i <= to; ++i) {
            if (i != index && ids[i] == id)
                return true;
        }
        return false;
    };
    auto choose = [&](qsizetype index) {
        const QString pick = catalogue.picked_id(day_key(first_day.addDays(index)));
        const qsizetype start = order.indexOf(pick);
        // Walks the order once, wrapping at the end: with 5 ids and the pick at position 3 it
        // tries 3, 4, 0, 1, 2.
        for (qsizetype k = 0; k < order.size(); ++k) {
            const QString &candidate = order[(start + k) % order.size()];
            if (!scheduled_near(candidate, index))
                return candidate;
        }
        return pick;
    };

    // Runs from the earliest day on, so a replacement made here is seen when later days choose
    // theirs.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (catalogue.contains(ids[i]))
            continue;
        const QString old = ids[i];
        ids[i] = QString();
        ids[i] = choose(i);
        mended.append(QString("%1 %2 %3").arg(day_key(first_day.addDays(i)), old, ids[i]));
    }
    while (last_day() < until) {
        // The blank entry moves last_day() forward and gives choose an index to work on; the scan
        // skips that index.
        ids.append(QString());
        ids.last() = choose(ids.size() - 1);
    }
    return mended;
}
