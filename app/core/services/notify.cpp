/*
 * Plans up to eight local reminders, for today and the seven days after, and hands them to the
 * notification plugin. start() has to succeed first: until then _available is false and the calls
 * that would reach the plugin return early. sync() replaces the whole schedule: plan_for() picks
 * days, hours and kinds from the Store's facts, and plan() adds the texts. Playing and opening the
 * app adjust notify_ignored, which spaces the reminders out.
 */
#include "services/notify.h"

#include "base/i18n.h"
#include "record/store.h"

#include "platform/clock.h"
#include "platform/notification_plugin.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

constexpr qint64 DAY_SECONDS = 86400;

} // namespace

Notify::Notify(Store *store, const I18n *i18n, NotificationPlugin *plugin, QObject *parent)
    : QObject(parent), _store(store), _i18n(i18n), _plugin(plugin)
{
}

void Notify::start()
{
    // The order matters: && stops at a null plugin before anything is called on it, and set_up()
    // runs only when the plugin reports itself available.
    _available = _plugin != nullptr && _plugin->available() && _plugin->set_up();
    if (!_available)
        return;
    _plugin->create_channel(CHANNEL_ID, _i18n->t(QStringLiteral("notifications")),
                            NotificationPlugin::Importance::DEFAULT);
    request_permission();
    sync();
}

void Notify::request_permission()
{
    if (!_available)
        return;
    if (_plugin->notifications_permitted() == false)
        _plugin->request_notifications_permission();
}

void Notify::sync()
{
    if (!_available)
        return;
    // Cancelling comes before the notify_on check, so a sync with reminders switched off still
    // clears those already scheduled. The ids 1000 to 1007 are the ones plan_for() can give.
    for (int d = 0; d <= DAYS_AHEAD; ++d)
        _plugin->cancel(FIRST_ID + d);
    if (!_store->notify_on)
        return;
    const qint64 now = _store->clock().unix_time();
    for (const ReminderEntry &entry : plan()) {
        if (entry.at > now)
            _plugin->schedule(entry.id, CHANNEL_ID, entry.title, entry.body, entry.at - now);
    }
}

void Notify::fix_delivery()
{
    if (!_available)
        return;
    // One step per call: each request returns at once, and a later call moves on to the next
    // obstacle, with the app's info page as the last resort.
    if (_plugin->exact_alarms_permitted() == false) {
        _plugin->request_exact_alarms();
        return;
    }
    if (_plugin->battery_optimisation_exempt() == false) {
        _plugin->request_battery_exemption();
        return;
    }
    _plugin->open_app_info();
}

void Notify::on_played()
{
    if (!_available)
        return;
    if (_store->notify_ignored != 0) {
        _store->notify_ignored = 0;
        _store->save();
    }
    sync();
}

void Notify::on_app_open()
{
    if (!_available)
        return;
    const QString today = _store->today_string();
    // Counts at most once per day string, at the first opening after the day changes. The very
    // first opening has no earlier date and leaves the count alone.
    if (!_store->notify_last_planned.isEmpty() && _store->notify_last_planned != today) {
        if (_store->streak_last != today)
            _store->notify_ignored += 1;
        else
            _store->notify_ignored = 0;
    }
    _store->notify_last_planned = today;
    _store->save();
    sync();
}

ReminderFacts Notify::facts() const
{
    return {_store->notify_on,   _store->notify_hour,  _store->notify_ignored,
            _store->streak_last, _store->streak_count, _store->inventory.value(QStringLiteral("shield"), 0)};
}

QList<ReminderEntry> Notify::plan() const
{
    const QDateTime local = _store->clock().local_now();
    return plan({local.date(), local.time().hour()});
}

QList<ReminderEntry> Notify::plan(const LocalHour &now) const
{
    const ReminderFacts f = facts();
    QList<ReminderEntry> entries = plan_for(f, now, _store->clock().utc_offset_seconds());
    for (ReminderEntry &e : entries) {
        if (e.kind == QLatin1String("streak")) {
            e.title = _i18n->format(QStringLiteral("notif_streak_title"), _i18n->digits(f.streak_count));
            e.body = _i18n->t(f.shields > 0 ? QStringLiteral("notif_streak_shield") : QStringLiteral("notif_streak_body"));
        } else {
            e.title = _i18n->t(QStringLiteral("notif_%1_title").arg(e.kind));
            e.body = _i18n->t(QStringLiteral("notif_%1_body").arg(e.kind));
        }
    }
    return entries;
}

QList<ReminderEntry> Notify::plan_for(const ReminderFacts &facts, const LocalHour &now, int utc_offset_seconds)
{
    QList<ReminderEntry> entries;
    if (!facts.notify_on)
        return entries;
    const QString today = now.date.toString(QStringLiteral("yyyy-MM-dd"));
    const bool played_today = facts.streak_last == today;
    const int hour = reminder_hour(facts.notify_hour);
    const int step = backoff_step(facts.notify_ignored);
    for (int d = 0; d <= DAYS_AHEAD; ++d) {
        // The step thins out the days: 1 keeps all eight, 2 keeps 0, 2, 4 and 6, 3 keeps 0, 3 and
        // 6, and 7 keeps 0 and 7.
        if (d % step != 0)
            continue;
        // Today's reminder is dropped once the player has played or the reminder hour has begun.
        if (d == 0 && (played_today || now.hour >= hour))
            continue;
        QString kind = QStringLiteral("daily");
        int at_hour = hour;
        if (d == 0 && facts.streak_count >= 3) {
            kind = QStringLiteral("streak");
            // Held to the same range again: hour 20 gives 21, while 22 would give 23 and stays at
            // 22.
            at_hour = reminder_hour(hour + STREAK_HOUR_OFFSET);
        } else if (d >= 3) {
            kind = QStringLiteral("comeback");
        }
        entries.append({FIRST_ID + d, local_time_to_unix(today, at_hour, utc_offset_seconds) + d * DAY_SECONDS, kind,
                        {}, {}});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ReminderEntry &a, const ReminderEntry &b) { return a.at < b.at; });
    return entries;
}

int Notify::backoff_step(int ignored)
{
    if (ignored <= 2)
        return 1;
    if (ignored <= 5)
        return 2;
    if (ignored <= 9)
        return 3;
    return 7;
}

qint64 Notify::local_time_to_unix(QStringView day, int hour, int utc_offset_seconds)
{
    const QDate date = QDate::fromString(day.toString(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return 0;
    // Counts the hours as if the day were in UTC, then takes off the offset: 20:00 at an offset of
    // 12600 seconds is 72000 - 12600 = 59400 seconds after UTC midnight, which is 16:30 UTC.
    return QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() + qint64(hour) * 3600 - utc_offset_seconds;
}

qint64 Notify::local_time_to_unix(QStringView day, int hour) const
{
    return local_time_to_unix(day, hour, _store->clock().utc_offset_seconds());
}

int Notify::reminder_hour(int notify_hour)
{
    return std::clamp(notify_hour, QUIET_END, MAX_HOUR);
}
