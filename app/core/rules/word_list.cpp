/*
 * Parses the text once and copies the string entries of its list into a set sized beforehand.
 */
#include "rules/word_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

WordSet word_list::read(QByteArrayView json)
{
    // fromRawData wraps the caller's bytes without copying them, so they must stay valid until
    // parsing ends.
    const QJsonValue words =
        QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), json.size())).object().value(QLatin1String("words"));
    WordSet set;
    if (!words.isArray())
        return set;
    const QJsonArray list = words.toArray();
    set.reserve(list.size());
    for (const QJsonValue &v : list) {
        if (v.isString())
            set.insert(v.toString());
    }
    set.squeeze();
    return set;
}
