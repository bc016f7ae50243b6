#pragma once
// A clock for tests: local time is UTC shifted by a chosen offset, and every
// reading moves only when the test says so.

#include "platform/clock.h"


class FakeClock final : public Clock
{
public:
    explicit FakeClock(qint64 unix_seconds = 1767225600 /* 2026-01-01 00:00 UTC */, int utc_offset = 12600)
        : _unix(unix_seconds), _offset(utc_offset) {}

    QDateTime local_now() const override
    {
        return QDateTime::fromSecsSinceEpoch(_unix, Qt::OffsetFromUTC, _offset);
    }
    qint64 unix_time() const override { return _unix; }
    int utc_offset_seconds() const override { return _offset; }
    double monotonic_seconds() const override { return _monotonic; }

    // Sets the local wall-clock time (in the current offset).
    void set_local(const QDateTime &local)
    {
        QDateTime asUtc(local.date(), local.time(), Qt::UTC);
        _unix = asUtc.toSecsSinceEpoch() - _offset;
    }
    void set_unix(qint64 seconds) { _unix = seconds; }
    void set_utc_offset(int seconds) { _offset = seconds; }
    void advance(double seconds)
    {
        _unix += qint64(seconds);
        _monotonic += seconds;
    }

private:
    qint64 _unix;
    int _offset;
    double _monotonic = 0.0;
};
