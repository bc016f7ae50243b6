/*
 * Reads all inputs, builds the levels in memory and writes the catalogue only if no problem turned
 * up. An input that cannot be read or parsed ends the command at once, while problems of content
 * are gathered in one list and printed together. The word list feeds the level builder through
 * HiddenWords, and the schedule is checked against the levels that were really built before both
 * are written out as one JSON text.
 */
#include "command.h"

#include "content_files.h"
#include "day_schedule.h"
#include "level_builder.h"

#include <QFile>
#include <QTextStream>

// Builds the catalogue from the proverb sources and the day schedule. The word
// list must be built first: it decides the wheels' extra letters.
int cmd_build(const QStringList &args)
{
    // The defaults stand unless parse_options overwrites them through the pointers. The schedule
    // and withdrawn paths start empty instead, which later tells a path the user named from one
    // that was left out.
    QString proverbs_path = content_files::DEFAULT_PROVERBS;
    QString overrides_path = content_files::DEFAULT_OVERRIDES;
    QString words_path = content_files::DEFAULT_WORDS;
    QString schedule_path;
    QString withdrawn_path;
    QString out_path = content_files::DEFAULT_CATALOGUE;
    QString error;
    if (!content_files::parse_options(args,
                                      {{"proverbs", &proverbs_path},
                                       {"overrides", &overrides_path},
                                       {"words", &words_path},
                                       {"schedule", &schedule_path},
                                       {"withdrawn", &withdrawn_path},
                                       {"out", &out_path}},
                                      &error))
        return tool_error("build: " + error);
    // The repository's schedule and withdrawn ids when run in it; named ones must be there.
    if (schedule_path.isEmpty() && QFile::exists(content_files::DEFAULT_SCHEDULE))
        schedule_path = content_files::DEFAULT_SCHEDULE;
    if (withdrawn_path.isEmpty() && QFile::exists(content_files::DEFAULT_WITHDRAWN))
        withdrawn_path = content_files::DEFAULT_WITHDRAWN;

    QByteArray tsv;
    QByteArray overrides_json;
    // A bare header row stands in for a file that is not there, so the parsers below run the same
    // way with no scheduled days and no withdrawn ids.
    QByteArray schedule_tsv = "day\tid\n";
    QByteArray withdrawn_tsv = "id\treason\n";
    QStringList words;
    QMap<QString, LevelOverride> overrides;
    QMap<QString, QString> withdrawn;
    DaySchedule schedule;
    // The chain stops at the first failure, so error describes that one file. An empty optional
    // path skips its read and keeps the header row.
    if (!content_files::read(proverbs_path, &tsv, &error) || !content_files::read(overrides_path, &overrides_json, &error)
        || (!schedule_path.isEmpty() && !content_files::read(schedule_path, &schedule_tsv, &error))
        || (!withdrawn_path.isEmpty() && !content_files::read(withdrawn_path, &withdrawn_tsv, &error))
        || !content_files::read_words(words_path, &words, &error))
        return tool_error("build: " + error);
    if (!proverb_source::read_overrides(overrides_json, &overrides, &error))
        return tool_error(QString("build: %1: %2").arg(overrides_path, error));
    if (!DaySchedule::from_tsv(schedule_tsv, &schedule, &error))
        return tool_error(QString("build: %1: %2").arg(schedule_path, error));
    if (!proverb_source::read_withdrawn(withdrawn_tsv, &withdrawn, &error))
        return tool_error(QString("build: %1: %2").arg(withdrawn_path, error));

    QStringList problems;
    // Bad rows go to problems and do not end the run, so one run can report them along with the
    // faults found further on.
    const QList<Proverb> proverbs = proverb_source::read_proverbs(tsv, &problems);
    for (const Proverb &p : proverbs) {
        // Saves hold ids, so a withdrawn id named again would bring a player's old progress back to another proverb.
        if (withdrawn.contains(p.id))
            problems.append(QString("%1: the id of a withdrawn proverb; give it the next free id").arg(p.id));
    }
    const HiddenWords hidden(words);
    const LevelBuilder::Outcome outcome = LevelBuilder(hidden).build_catalogue(proverbs, overrides);
    problems += outcome.errors;
    // The ids come from the built levels and not from the proverbs, so a scheduled proverb that
    // gave no level is reported as well.
    QSet<QString> ids;
    for (const Level &level : outcome.levels)
        ids.insert(level.id);
    // The position in the list is the number of days after first_day: with a first day of
    // 20250320, index 2 is reported as 20250322.
    for (qsizetype i = 0; i < schedule.ids.size(); ++i) {
        if (!ids.contains(schedule.ids[i]))
            problems.append(QString("%1: %2 is scheduled but is no level; run zarnivan-tool schedule")
                                .arg(schedule.first_day.addDays(i).toString(QStringLiteral("yyyyMMdd")), schedule.ids[i]));
    }

    QTextStream err(stderr);
    for (const QString &p : problems)
        err << p << "\n";
    // This has to stay ahead of the write: a single problem leaves the catalogue from an earlier
    // run as it was.
    if (!problems.isEmpty())
        return tool_error(QString("build: %1 problems; %2 left unchanged").arg(problems.size()).arg(out_path));
    if (!content_files::write(out_path, LevelBuilder::to_json(outcome.levels, schedule.to_json()), &error))
        return tool_error("build: " + error);
    QTextStream(stdout) << outcome.levels.size() << " levels written to " << out_path << "\n";
    return 0;
}
