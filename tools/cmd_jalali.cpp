#include "command.h"

int cmd_jalali(const QStringList &args)
{
    Q_UNUSED(args);
    return tool_error("jalali: not built yet");
}

int cmd_day_number(const QStringList &args)
{
    Q_UNUSED(args);
    return tool_error("day-number: not built yet");
}
