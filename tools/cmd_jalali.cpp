/*
 * Converts Gregorian dates for two commands, one printing the Jalali year, month and day and the
 * other a single day number. The first takes its dates from the arguments or, without any, from
 * the lines of standard input, and stops at the first bad one.
 */
#include "command.h"

#include "gregorian_date.h"
#include "rules/jalali.h"

#include <QTextStream>

namespace {

// Prints nothing for a bad date and returns false, leaving the message to the caller.
bool print_jalali(const QString &text, QTextStream &out)
{
    const QDate date = parse_gregorian_date(text);
    if (!date.isValid())
        return false;
    const JalaliDate j = Jalali::from_gregorian(date);
    out << j.year << ' ' << j.month << ' ' << j.day << '\n';
    return true;
}

} // namespace

int cmd_jalali(const QStringList &args)
{
    QTextStream out(stdout);
    if (!args.isEmpty()) {
        for (const QString &arg : args) {
            if (!print_jalali(arg, out)) {
                // The stream is buffered, so the results of the dates before the bad one are
                // pushed out ahead of the error.
                out.flush();
                return tool_error(QString("jalali: bad date '%1' (expected YYYY-MM-DD)").arg(arg));
            }
        }
        return 0;
    }
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
        // A blank line is passed over instead of being reported as a bad date.
        if (line.trimmed().isEmpty())
            continue;
        if (!print_jalali(line, out)) {
            out.flush();
            return tool_error(QString("jalali: bad date '%1' (expected YYYY-MM-DD)").arg(line));
        }
    }
    return 0;
}

int cmd_day_number(const QStringList &args)
{
    if (args.size() != 1)
        return tool_error("usage: day-number YYYY-MM-DD");
    const QDate date = parse_gregorian_date(args.first());
    if (!date.isValid())
        return tool_error(QString("day-number: bad date '%1' (expected YYYY-MM-DD)").arg(args.first()));
    QTextStream(stdout) << Jalali::day_number(date) << '\n';
    return 0;
}
