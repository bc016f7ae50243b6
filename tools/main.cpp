/*
 * Starts zarnivan-tool: the first argument is looked up in a table of commands, and the remaining
 * ones go to the matching function, whose result becomes the exit status. Help goes to stdout with
 * status 0; a missing or unknown command goes through tool_error to stderr with status 2. The
 * usage text is printed from the same table that the lookup walks.
 */
#include "command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <utility>

namespace {

struct Entry
{
    const char *name;
    ToolCommand run;
    const char *usage;
};

// Row order is the order of the help text. Names must differ, since the lookup stops at the first
// match.
const Entry COMMANDS[] = {
    {"jalali", cmd_jalali, "jalali [YYYY-MM-DD ...]"},
    {"day-number", cmd_day_number, "day-number YYYY-MM-DD"},
    {"hash", cmd_hash, "hash TEXT"},
    {"rng", cmd_rng, "rng SEED COUNT"},
    {"texts", cmd_texts, "texts [FILE]"},
    {"words", cmd_words,
     "words [--dictionary FILE] [--running-text FILE] [--corpus FILE] [--proverbs FILE] [--add FILE] [--drop FILE] "
     "[--out FILE]"},
    {"schedule", cmd_schedule, "schedule [--proverbs FILE] [--schedule FILE] [--until DAYKEY]"},
    {"build", cmd_build,
     "build [--proverbs FILE] [--overrides FILE] [--words FILE] [--schedule FILE] [--withdrawn FILE] [--out FILE]"},
    {"pictures", cmd_pictures, "pictures [--catalogue FILE] [--scenes DIR] [--kit DIR] [--out DIR]"},
    {"validate", cmd_validate,
     "validate [--catalogue FILE] [--words FILE] [--drop FILE] [--scenes DIR] [--kit DIR] [--pictures DIR]"},
    {"stats", cmd_stats, "stats [--catalogue FILE] [--words FILE] [--drop FILE] [--everyday FILE]"},
    {"play", cmd_play, "play --level FILE [--words FILE] [--seed N] STEP... (a word, !hint, !shuffle)"},
    {"race", cmd_race, "race --catalogue FILE [--words FILE] --seed N STEP... (a word, +SECONDS, ?next, ?bot)"},
    {"daily", cmd_daily, "daily [--catalogue FILE] DAYKEY [COUNT]"},
    {"missions", cmd_missions, "missions DAYKEY"},
    {"plan", cmd_plan,
     "plan --now 'YYYY-MM-DD HH:MM' --utc-offset MINUTES [--hour H] [--ignored N] [--streak N] [--shields N] "
     "[--played]"},
};

void print_usage()
{
    QTextStream out(stdout);
    out << "usage: zarnivan-tool COMMAND [ARGS]\n";
    for (const Entry &e : COMMANDS)
        out << "  zarnivan-tool " << e.usage << "\n";
}

} // namespace

// Returns the status instead of exiting, so a caller can print the message and leave in one return
// statement.
int tool_error(const QString &message)
{
    QTextStream(stderr) << "zarnivan-tool: " << message << "\n";
    return 2;
}

int main(int argc, char **argv)
{
    // Must exist before arguments() is called, and stays alive while the command runs.
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return tool_error("no command given (see zarnivan-tool --help)");
    // Leaves only the command's own arguments in the list. The empty check has to come first, as
    // takeFirst() needs an element to take.
    const QString name = args.takeFirst();
    // Recognised only in first place; a --help after a command name is passed on to that command.
    if (name == "--help" || name == "help") {
        print_usage();
        return 0;
    }
    for (const Entry &e : COMMANDS) {
        if (name == QLatin1String(e.name))
            return e.run(args);
    }
    return tool_error(QString("unknown command '%1'").arg(name));
}
