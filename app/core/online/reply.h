#pragma once
// The answer of one request to the game server: whether it succeeded, the
// HTTP status (0 when no reply came at all) and the reply record, which is
// the body when it is a JSON object and an empty record otherwise.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <limits>

struct Reply
{
    bool ok = false;
    int code = 0;
    QJsonObject record;

    // The record of a reply body: the body when it is a JSON object, else empty.
    static QJsonObject record_of(const QByteArray &body);

    // A number of the record read as an integer; `fallback` when the field
    // is missing or is not a number. Fractions are cut off, out-of-range
    // values held to the range of int.
    int integer(const QString &key, int fallback = 0) const { return integer_of(record.value(key), fallback); }

    // The text of a field, or "" when it is missing or not a text.
    QString text(const QString &key) const { return record.value(key).toString(); }

    static int integer_of(const QJsonValue &value, int fallback = 0)
    {
        if (!value.isDouble())
            return fallback;
        const double d = value.toDouble();
        if (d != d)
            return fallback;
        if (d >= double(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (d <= double(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return int(d);
    }
};

using ReplyHandler = std::function<void(const Reply &)>;
