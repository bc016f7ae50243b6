/*
 * Converts a mission to and from JSON and checks a stored one against a fixed table of kinds.
 * from_json() accepts whatever it finds, so in_range() has to pass before a loaded mission is
 * used. The lookups hand out references and pointers into one table that lives until the program
 * ends.
 */
#include "services/mission.h"

#include <algorithm>

QJsonObject Mission::to_json() const
{
    return {{"id", id}, {"target", target}, {"progress", progress}, {"reward", reward}, {"done", done}};
}

Mission Mission::from_json(const QJsonObject &json)
{
    Mission m;
    m.id = json.value(QLatin1String("id")).toString();
    m.target = json.value(QLatin1String("target")).toInt();
    m.progress = json.value(QLatin1String("progress")).toInt();
    m.reward = json.value(QLatin1String("reward")).toInt();
    m.done = json.value(QLatin1String("done")).toBool();
    return m;
}

bool Mission::in_range() const
{
    const MissionKind *kind = mission_kind(id);
    if (kind == nullptr || reward != kind->reward)
        return false;
    if (std::find(kind->targets.begin(), kind->targets.end(), target) == kind->targets.end())
        return false;
    if (progress < 0 || progress > target)
        return false;
    // The flag and the count must agree: at target 14, progress 14 needs done to be true and
    // progress 13 needs it false.
    return done == (progress == target);
}

const QList<MissionKind> &mission_pool()
{
    // Stored missions are checked against these numbers, so changing a target or reward makes
    // saved entries with the old value fail in_range().
    static const QList<MissionKind> POOL{
        {QStringLiteral("m_words"), {8, 14, 22}, 500, QStringLiteral("word"), false, QStringLiteral("play")},
        {QStringLiteral("m_bonus"), {2, 4, 6}, 700, QStringLiteral("bonus"), false, QStringLiteral("coin")},
        {QStringLiteral("m_levels"), {2, 3, 5}, 600, QStringLiteral("level"), false, QStringLiteral("records")},
        {QStringLiteral("m_daily"), {1, 1, 1}, 800, QStringLiteral("daily"), false, QStringLiteral("daily")},
        {QStringLiteral("m_chain"), {2, 3, 4}, 700, QStringLiteral("chain"), true, QStringLiteral("rank")},
        {QStringLiteral("m_rush"), {300, 500, 800}, 600, QStringLiteral("rush"), true, QStringLiteral("streak")},
    };
    return POOL;
}

const MissionKind *mission_kind(QStringView id)
{
    for (const MissionKind &kind : mission_pool()) {
        if (kind.id == id)
            return &kind;
    }
    return nullptr;
}
