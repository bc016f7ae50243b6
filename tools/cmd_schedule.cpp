/*
 * Brings the schedule file up to date with the proverb source in one pass. It loads both files,
 * settles the last day wanted, reduces the proverbs to a catalogue of bare ids and hands that to
 * DaySchedule::mend_and_extend. The file is rewritten only after the inputs have passed their
 * checks, and the changes are printed only once the write has succeeded.
 */
#include "command.h"

#include "content_files.h"
#include "day_key_arg.h"
#include "day_schedule.h"
#include "proverb_source.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

// Mends the day schedule for the proverbs of the catalogue source and extends
// it to a day: every day already scheduled keeps its level unless that level
// has been withdrawn.
int cmd_schedule(const QStringList &args)
{
    QString proverbs_path = content_files::DEFAULT_PROVERBS;
    QString schedule_path = content_files::DEFAULT_SCHEDULE;
    QString until_key;
    QString error;
    if (!content_files::parse_options(
            args, {{"proverbs", &proverbs_path}, {"schedule", &schedule_path}, {"until", &until_key}}, &error))
        return tool_error("schedule: " + error);

    QByteArray tsv;
    QByteArray schedule_bytes;
    if (!content_files::read(proverbs_path, &tsv, &error) || !content_files::read(schedule_path, &schedule_bytes, &error))
        return tool_error("schedule: " + error);
    DaySchedule schedule;
    if (!DaySchedule::from_tsv(schedule_bytes, &schedule, &error))
        return tool_error(QString("schedule: %1: %2").arg(schedule_path, error));
    // Without --until the end stays at the last scheduled day, so the run mends but adds nothing.
    QDate until = schedule.ids.isEmpty() ? QDate() : schedule.last_day();
    if (!until_key.isEmpty()) {
        until = parse_day_key(until_key);
        if (!until.isValid())
            return tool_error(QString("schedule: bad day key '%1' (expected YYYYMMDD)").arg(until_key));
    }
    // Reached without a date only when the schedule is empty and no --until was given, since a bad
    // key has already returned.
    if (!until.isValid())
        return tool_error("schedule: the schedule is empty; give --until DAYKEY");

    QStringList problems;
    QJsonArray levels;
    for (const Proverb &p : proverb_source::read_proverbs(tsv, &problems))
        levels.append(QJsonObject{{"id", p.id}});
    if (!problems.isEmpty())
        return tool_error(QString("schedule: %1: %2").arg(proverbs_path, problems.first()));
    // The pick depends on the ids alone.
    const Catalogue catalogue = Catalogue::from_json(QJsonDocument(QJsonObject{{"levels", levels}}).toJson());
    // mend_and_extend does nothing with an empty catalogue, which would leave an empty schedule
    // without a last day to report.
    if (catalogue.is_empty())
        return tool_error(QString("schedule: %1 holds no proverb").arg(proverbs_path));

    // Mending replaces ids in place, so growth of the list counts added days alone: from 20250301
    // to 20250310 it is 9. An earlier --until never shortens the schedule.
    const qsizetype before = schedule.ids.size();
    const QStringList mended = schedule.mend_and_extend(catalogue, until);
    if (!content_files::write(schedule_path, schedule.to_tsv(), &error))
        return tool_error("schedule: " + error);
    QTextStream out(stdout);
    for (const QString &m : mended)
        out << "mended " << m << "\n";
    out << mended.size() << " days mended, " << schedule.ids.size() - before << " days added; " << schedule.ids.size()
        << " days to " << schedule.last_day().toString(QStringLiteral("yyyyMMdd")) << " in " << schedule_path << "\n";
    return 0;
}
