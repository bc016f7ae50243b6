#include "command.h"

#include "day_key_arg.h"
#include "services/missions.h"

#include <QTextStream>

// The day's three missions: "ID TARGET REWARD" a line, in list order.
int cmd_missions(const QStringList &args)
{
    if (args.size() != 1)
        return tool_error("usage: missions DAYKEY");
    if (!parse_day_key(args[0]).isValid())
        return tool_error(QString("missions: bad day key '%1' (expected YYYYMMDD)").arg(args[0]));
    QTextStream out(stdout);
    for (const Mission &m : Missions::draw(args[0]))
        out << m.id << ' ' << m.target << ' ' << m.reward << '\n';
    return 0;
}
