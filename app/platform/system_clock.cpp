/*
 * Reads wall time afresh at each call, so a changed system clock shows at the next reading;
 * elapsed time counts from construction.
 */
#include "platform/system_clock.h"

SystemClock::SystemClock()
{
    _started.start();
}

QDateTime SystemClock::local_now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::unix_time() const
{
    return QDateTime::currentSecsSinceEpoch();
}

int SystemClock::utc_offset_seconds() const
{
    return QDateTime::currentDateTime().offsetFromUtc();
}

double SystemClock::monotonic_seconds() const
{
    return double(_started.nsecsElapsed()) / 1e9;
}
