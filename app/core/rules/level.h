#pragma once
// The level record: one proverb of the catalogue, played round by round.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct Round
{
    QStringList targets; // in the order hints and the autoplay bot take them
    QStringList wheel;   // one letter per entry; an entry may repeat

    QJsonObject to_json() const;
    static Round from_json(const QJsonObject &json);
    bool operator==(const Round &) const = default;
};

struct Level
{
    QString id;
    QString text;
    QString meaning;
    QString meaning_en; // English players' explanation; empty in catalogues made before it
    QList<Round> rounds;

    // The meaning a player of `locale` reads: English for "en" when the
    // level has one, the Persian meaning otherwise.
    QString meaning_for(const QString &locale) const;

    bool is_empty() const { return id.isEmpty() && text.isEmpty() && rounds.isEmpty(); }

    QJsonObject to_json() const;
    // Fields of the wrong kind read as empty; nothing else of the record is read.
    static Level from_json(const QJsonObject &json);
    bool operator==(const Level &) const = default;
};
