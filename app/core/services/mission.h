#pragma once
// One of the day's missions and the fixed pool they are drawn from.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>

struct MissionKind
{
    QString id;                  // also the text key of its description
    std::array<int, 3> targets;  // the three tiers
    int reward;                  // coins
    QString report;              // the report kind that moves it
    bool highest;                // progress keeps the highest value instead of the sum
    QString icon;
};

struct Mission
{
    QString id;
    int target = 0;
    int progress = 0;
    int reward = 0;
    bool done = false;

    QJsonObject to_json() const;
    // Fields of the wrong kind read as zero, false or empty.
    static Mission from_json(const QJsonObject &json);
    // Within the pool's table: a known kind with one of its tiers as target,
    // its reward, and progress from 0 to the target (at the target exactly
    // when done). A stored entry outside it is damage.
    bool in_range() const;
    bool operator==(const Mission &) const = default;
};

// The pool, in its fixed order (the draw depends on it).
const QList<MissionKind> &mission_pool();
// The pool kind with that id, or nullptr.
const MissionKind *mission_kind(QStringView id);
