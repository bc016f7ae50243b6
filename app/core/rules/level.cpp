/*
 * Carries levels and their rounds to and from JSON. Reading is lenient: a missing field or one of
 * the wrong kind becomes an empty string or list and no error is reported, so a caller that cares
 * has to look for empty fields.
 */
#include "rules/level.h"

#include <QJsonArray>

namespace {

QStringList texts_of(const QJsonValue &value)
{
    QStringList out;
    const QJsonArray list = value.toArray();
    out.reserve(list.size());
    for (const QJsonValue &v : list) {
        // Entries that are not strings are dropped and later ones move up: ["a", 5, "b"] gives two
        // texts.
        if (v.isString())
            out.append(v.toString());
    }
    return out;
}

} // namespace

QJsonObject Round::to_json() const
{
    return {{"targets", QJsonArray::fromStringList(targets)}, {"wheel", QJsonArray::fromStringList(wheel)}};
}

Round Round::from_json(const QJsonObject &json)
{
    return {texts_of(json.value("targets")), texts_of(json.value("wheel"))};
}

QJsonObject Level::to_json() const
{
    QJsonArray list;
    for (const Round &r : rounds)
        list.append(r.to_json());
    QJsonObject json{{"id", id}, {"text", text}, {"meaning", meaning}, {"rounds", list}};
    // Left out when empty, which reads back as the same empty string.
    if (!meaning_en.isEmpty())
        json.insert("meaning_en", meaning_en);
    return json;
}

QString Level::meaning_for(const QString &locale) const
{
    return locale == QLatin1String("en") && !meaning_en.isEmpty() ? meaning_en : meaning;
}

Level Level::from_json(const QJsonObject &json)
{
    Level level;
    level.id = json.value("id").toString();
    level.text = json.value("text").toString();
    level.meaning = json.value("meaning").toString();
    level.meaning_en = json.value("meaning_en").toString();
    for (const QJsonValue &v : json.value("rounds").toArray()) {
        if (v.isObject())
            level.rounds.append(Round::from_json(v.toObject()));
    }
    return level;
}
