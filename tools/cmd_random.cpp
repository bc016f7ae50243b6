/*
 * Backs two small subcommands that expose the rules core's text hash and number generator on
 * standard output. Bad arguments go through tool_error before anything is printed.
 */
#include "command.h"

#include "rules/random.h"

#include <QTextStream>

int cmd_hash(const QStringList &args)
{
    if (args.size() != 1)
        return tool_error("usage: hash TEXT");
    QTextStream(stdout) << string_hash(args.first()) << "\n";
    return 0;
}

int cmd_rng(const QStringList &args)
{
    if (args.size() != 2)
        return tool_error("usage: rng SEED COUNT");
    bool seed_ok = false;
    bool count_ok = false;
    const qulonglong seed = args[0].toULongLong(&seed_ok);
    // Read as signed so that a negative COUNT parses and is refused below; a COUNT of 0 prints
    // nothing and succeeds.
    const qlonglong count = args[1].toLongLong(&count_ok);
    if (!seed_ok || !count_ok || count < 0)
        return tool_error("rng: SEED and COUNT must be non-negative integers");
    Rng rng(seed);
    QTextStream out(stdout);
    for (qlonglong i = 0; i < count; ++i)
        out << rng.next() << "\n";
    return 0;
}
