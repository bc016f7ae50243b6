#include "command.h"

#include "random.h"

#include <QTextStream>

// A quick look at the rules core for a fresh checkout: the values every device must agree on.
int cmd_selfcheck(const QStringList &args)
{
    if (!args.isEmpty())
        return tool_error("usage: selfcheck");
    QTextStream out(stdout);
    Rng rng(424242);
    out << "rng 424242: " << rng.next() << " " << rng.next() << " " << rng.next() << "\n";
    out << "hash zarnivan-daily: " << string_hash(QStringLiteral("zarnivan-daily")) << "\n";
    return 0;
}
