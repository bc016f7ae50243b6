/*
 * Asks one catalogue for the daily id of each day from a given key onwards. The arguments are
 * checked before the catalogue is opened, and lines are printed only once it is loaded. The option
 * may stand before, between or after the positional arguments.
 */
#include "command.h"

#include "base/assets.h"
#include "rules/catalogue.h"
#include "day_key_arg.h"
#include "services/masal.h"

#include <QFile>
#include <QTextStream>

// The day's proverb for consecutive days: "DAYKEY ID" a line, "-" for an empty catalogue.
int cmd_daily(const QStringList &args)
{
    const QString usage = QStringLiteral("usage: daily [--catalogue FILE] DAYKEY [COUNT]");
    QString path;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--catalogue")) {
            if (i + 1 >= args.size())
                return tool_error(usage);
            // Moving i here steps over the file name, which would otherwise be taken for a day
            // key.
            path = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return tool_error(QString("daily: unknown option '%1'").arg(args[i]));
        } else {
            positional.append(args[i]);
        }
    }
    if (positional.isEmpty() || positional.size() > 2)
        return tool_error(usage);

    const QDate first = parse_day_key(positional[0]);
    if (!first.isValid())
        return tool_error(QString("daily: bad day key '%1' (expected YYYYMMDD)").arg(positional[0]));
    // One day is the default; a count of 0 is accepted and prints nothing.
    qlonglong count = 1;
    if (positional.size() == 2) {
        bool ok = false;
        count = positional[1].toLongLong(&ok);
        if (!ok || count < 0)
            return tool_error(QString("daily: bad count '%1'").arg(positional[1]));
    }

    if (path.isEmpty()) {
        // The packaged catalogue is looked up only when none was named, so the command can run
        // without one if --catalogue is given.
        path = Assets::packaged().path(Masal::CATALOGUE_ASSET);
        if (path.isEmpty())
            return tool_error("daily: no packaged catalogue found; name one with --catalogue");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tool_error(QString("daily: cannot read '%1'").arg(path));
    const Catalogue catalogue = Catalogue::from_json(file.readAll());

    QTextStream out(stdout);
    for (qlonglong i = 0; i < count; ++i) {
        // Calendar arithmetic carries over month and year ends: one day after 20250131 is
        // 20250201.
        const QString key = first.addDays(i).toString(QStringLiteral("yyyyMMdd"));
        const QString id = catalogue.daily_id(key);
        out << key << ' ' << (id.isEmpty() ? QStringLiteral("-") : id) << '\n';
    }
    return 0;
}
