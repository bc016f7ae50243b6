/*
 * Builds a set of reminder facts from the command line and prints the plan made from them. The
 * date, hour and offset all come from the arguments, so the machine's own clock plays no part in
 * what is passed on. Each option is checked as it is read, and the required ones are checked after
 * the loop.
 */
#include "command.h"

#include "services/notify.h"

#include <QDate>
#include <QTime>
#include <QTextStream>

namespace {

// Reads the value after an option and moves i onto it, so the caller's loop goes on behind the
// value. On a missing or malformed number out keeps what it held.
bool take_int(const QStringList &args, qsizetype &i, int *out)
{
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    const int value = args[++i].toInt(&ok);
    if (ok)
        *out = value;
    return ok;
}

} // namespace

// The reminder plan for a moment: "ID AT KIND" a line, AT in Unix seconds.
int cmd_plan(const QStringList &args)
{
    const QString usage = QStringLiteral(
        "usage: plan --now 'YYYY-MM-DD HH:MM' --utc-offset MINUTES [--hour H] [--ignored N] [--streak N] "
        "[--shields N] [--played]");
    QDate date;
    QTime time;
    bool have_offset = false;
    int offset_minutes = 0;
    bool played = false;
    ReminderFacts facts;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        bool ok = true;
        if (a == QLatin1String("--now")) {
            ok = i + 1 < args.size();
            if (ok) {
                // Read as a wall-clock reading, free of this machine's own time zone.
                const QStringList parts = args[++i].split(u' ');
                // Date and time must arrive as one quoted argument with a single space; two spaces
                // would give three parts and be refused.
                ok = parts.size() == 2;
                if (ok) {
                    date = QDate::fromString(parts[0], QStringLiteral("yyyy-MM-dd"));
                    time = QTime::fromString(parts[1], QStringLiteral("HH:mm"));
                    ok = date.isValid() && time.isValid();
                }
            }
        } else if (a == QLatin1String("--utc-offset")) {
            // The offset may reach one day either way, so 210 passes and 1441 does not.
            ok = take_int(args, i, &offset_minutes) && offset_minutes >= -24 * 60 && offset_minutes <= 24 * 60;
            have_offset = true;
        } else if (a == QLatin1String("--hour")) {
            ok = take_int(args, i, &facts.notify_hour);
        } else if (a == QLatin1String("--ignored")) {
            ok = take_int(args, i, &facts.notify_ignored);
        } else if (a == QLatin1String("--streak")) {
            ok = take_int(args, i, &facts.streak_count);
        } else if (a == QLatin1String("--shields")) {
            ok = take_int(args, i, &facts.shields);
        } else if (a == QLatin1String("--played")) {
            played = true;
        } else {
            return tool_error(QString("plan: unknown argument '%1'").arg(a));
        }
        if (!ok)
            return tool_error(QString("plan: bad value for %1").arg(a));
    }
    // An offset of 0 is valid, so its presence is known from the flag and not from the number.
    if (!date.isValid() || !have_offset)
        return tool_error(usage);

    const QString today = date.toString(QStringLiteral("yyyy-MM-dd"));
    // A played day is told by the last streak date being today; otherwise the date stays empty,
    // even with a streak count given.
    facts.streak_last = played ? today : QString();
    QTextStream out(stdout);
    // Only the hour of the time is passed on, so 18:30 is planned as 18. The offset goes from
    // minutes to seconds: 210 becomes 12600.
    for (const ReminderEntry &e : Notify::plan_for(facts, {date, time.hour()}, offset_minutes * 60))
        out << e.id << ' ' << e.at << ' ' << e.kind << '\n';
    return 0;
}
