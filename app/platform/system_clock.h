/*
 * Answers Clock from the system; its one piece of state is the timer whose start is zero for
 * monotonic_seconds.
 */
#pragma once

#include "platform/clock.h"

#include <QElapsedTimer>

class SystemClock final : public Clock
{
public:
    SystemClock();

    QDateTime local_now() const override;
    qint64 unix_time() const override;
    int utc_offset_seconds() const override;
    double monotonic_seconds() const override;

private:
    QElapsedTimer _started;
};
