/*
 * Draws the day's missions, moves them as play is reported, pays for finished ones and archives
 * the old list. The state lives in the Store as JSON: methods parse a fresh list through
 * stored_list() and write it back with store_state(). ensure_today() goes first where today's list
 * is needed, and begin_run() ties a run to its day so that report() can still credit that day
 * after midnight.
 */
#include "services/missions.h"

#include "services/economy.h"
#include "base/i18n.h"
#include "rules/random.h"
#include "record/store.h"

#include <QJsonObject>

namespace {

Mission make_mission(const MissionKind &kind, std::uint32_t tier)
{
    return {kind.id, kind.targets[tier], 0, kind.reward, false};
}

} // namespace

Missions::Missions(Store *store, Economy *economy, const I18n *i18n, QObject *parent)
    : QObject(parent), _store(store), _economy(economy), _i18n(i18n)
{
}

QList<Mission> Missions::draw(QStringView day_key)
{
    // The day key is the seed, so the sequence of rng calls is part of the result: kind first,
    // then tier, for each mission. Reordering these calls or the pool would change what a day
    // draws. A key that is not a number seeds with 0.
    Rng rng(day_key.toULongLong());
    QList<const MissionKind *> left;
    for (const MissionKind &kind : mission_pool())
        left.append(&kind);
    QList<Mission> list;
    for (int i = 0; i < MISSIONS_PER_DAY; ++i) {
        // takeAt removes the kind from the choices, so one draw never holds the same kind twice.
        const MissionKind *kind = left.takeAt(rng.below(std::uint32_t(left.size())));
        list.append(make_mission(*kind, rng.below(3)));
    }
    return list;
}

QList<Mission> Missions::stored_list() const
{
    QList<Mission> list;
    // Damaged entries are dropped: a target of 0 would finish and pay at
    // once, a negative reward would take coins.
    for (const QJsonValue &v : _store->missions.value(QLatin1String("list")).toArray()) {
        const Mission m = Mission::from_json(v.toObject());
        if (m.in_range())
            list.append(m);
    }
    return list;
}

void Missions::store_state(const QString &date, const QList<Mission> &list)
{
    QJsonArray items;
    for (const Mission &m : list)
        items.append(m.to_json());
    _store->missions = QJsonObject{{"date", date}, {"list", items}};
}

void Missions::ensure_today()
{
    const QString today = _store->today_key();
    const QString date = _store->missions.value(QLatin1String("date")).toString();
    const QList<Mission> list = stored_list();
    // A state whose list was lost is drawn again rather than leaving the day without missions.
    if (date == today && !list.isEmpty())
        return;
    // Archiving has to come before store_state(), which overwrites the old list.
    if (!date.isEmpty() && date != today && !list.isEmpty())
        archive(date, list);
    store_state(today, draw(today));
    _store->save_soon();
}

void Missions::archive(const QString &date, const QList<Mission> &list)
{
    QJsonArray &days = _store->mission_history;
    for (const QJsonValue &v : days) {
        // A date already archived keeps its first entry.
        if (v.toObject().value(QLatin1String("d")).toString() == date)
            return;
    }
    int done = 0;
    QJsonArray items;
    for (const Mission &m : list) {
        done += m.done ? 1 : 0;
        items.append(QJsonObject{{"id", m.id}, {"target", m.target}, {"progress", m.progress}, {"done", m.done}});
    }
    days.append(QJsonObject{{"d", date}, {"done", done}, {"total", int(list.size())}, {"items", items}});
    // New days go at the end, so the front holds the oldest ones, and those are dropped.
    while (days.size() > HISTORY_MAX)
        days.removeFirst();
}

QList<Mission> Missions::list_today()
{
    ensure_today();
    return stored_list();
}

QJsonArray Missions::history() const
{
    QJsonArray newest_first;
    const QJsonArray &days = _store->mission_history;
    for (qsizetype i = days.size() - 1; i >= 0; --i)
        newest_first.append(days[i]);
    return newest_first;
}

void Missions::begin_run()
{
    ensure_today();
    _run_day = _store->today_key();
}

void Missions::report(const QString &kind, int value)
{
    const QString date = _store->missions.value(QLatin1String("date")).toString();
    // While the stored list is still that of the run's day, no new day is drawn, so a run that
    // crosses midnight keeps counting for the day it began.
    if (_run_day.isEmpty() || date != _run_day) {
        ensure_today();
        if (_run_day.isEmpty())
            _run_day = _store->today_key();
    }

    QList<Mission> list = stored_list();
    QList<Mission> finished;
    for (Mission &m : list) {
        const MissionKind *k = mission_kind(m.id);
        if (m.done || k == nullptr || k->report != kind)
            continue;
        // Kinds marked highest keep the best single value, the others add up: with targets not yet
        // reached, reports of 2 and 3 give 3 for m_chain but 5 for m_words.
        m.progress = k->highest ? std::max(m.progress, value) : m.progress + value;
        if (m.progress >= m.target) {
            m.done = true;
            // Held to the target, since in_range() rejects more: 450 reported for a target of 300
            // is kept as 300.
            m.progress = m.target;
            finished.append(m);
        }
    }
    // The done flags are stored before the coins are paid, so a listener to mission_done that
    // reads the list sees them finished. Done missions are skipped above, so each pays once.
    store_state(_store->missions.value(QLatin1String("date")).toString(), list);
    for (const Mission &m : finished) {
        _store->add_coins(m.reward);
        emit mission_done(m);
    }
    _store->save_soon();
}

bool Missions::reroll(int index)
{
    ensure_today();
    QList<Mission> list = stored_list();
    // Refusals that depend on the list come before use_item(), so they cost no reroll.
    if (index < 0 || index >= list.size() || list[index].done)
        return false;
    if (!_economy->use_item(QStringLiteral("reroll")))
        return false;

    // Today's proverb, once finished, cannot be finished again today.
    const bool daily_done = _store->daily_best.contains(_store->today_key());
    auto can_finish = [&](const MissionKind &kind) { return !(daily_done && kind.report == QLatin1String("daily")); };
    QList<const MissionKind *> choices;
    for (const MissionKind &kind : mission_pool()) {
        // The mission being replaced counts as taken too, so its kind does not come straight back.
        const bool taken = std::any_of(list.cbegin(), list.cend(), [&](const Mission &m) { return m.id == kind.id; });
        if (!taken && can_finish(kind))
            choices.append(&kind);
    }
    // Needed only when no kind is free. With six kinds, three in the list and the daily one ruled
    // out, at least two remain.
    if (choices.isEmpty()) {
        for (const MissionKind &kind : mission_pool()) {
            if (can_finish(kind))
                choices.append(&kind);
        }
    }
    Rng rng = Rng::seeded_or_random(-1);
    const MissionKind *kind = choices[rng.below(std::uint32_t(choices.size()))];
    list[index] = make_mission(*kind, rng.below(3));
    store_state(_store->missions.value(QLatin1String("date")).toString(), list);
    _store->save();
    return true;
}

QString Missions::icon_for(QStringView id)
{
    const MissionKind *kind = mission_kind(id);
    return kind == nullptr ? QStringLiteral("tasks") : kind->icon;
}

QString Missions::desc(const Mission &mission) const
{
    if (mission_kind(mission.id) == nullptr)
        return mission.id;
    return _i18n->format(mission.id, _i18n->digits(mission.target));
}
