#pragma once
// The device clock. Every time the game reads goes through this interface so
// tests can cross midnight, skip days and change time zones.

#include <QDate>
#include <QDateTime>

class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime local_now() const = 0;      // the system's local date and time
    virtual qint64 unix_time() const = 0;         // seconds since 1970-01-01 UTC
    virtual int utc_offset_seconds() const = 0;   // local time minus UTC
    virtual double monotonic_seconds() const = 0; // since start, never goes back

    QDate local_date() const { return local_now().date(); }
};
