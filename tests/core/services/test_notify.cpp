// The week of reminders: back-off, the plan, and what reaches the plugin.
#include "services/notify.h"
#include "service_fixture.h"

#include "platform/absent_notifications.h"
#include "platform/fake_notifications.h"

#include <QTest>

namespace {

// Offset from UTC in seconds: 12600, which is 3 hours 30 minutes. The half hour also catches code
// that assumes whole-hour zones.
constexpr int TEHRAN = 3 * 3600 + 1800;

// "1003 comeback 20": reminder id, kind and local hour of day (id − 1000) after today.
QList<ReminderEntry> expected_entries(const QStringList &rows, QDate today, int offset)
{
    QList<ReminderEntry> out;
    // The local date is first treated as if it were UTC; subtracting the offset further down turns
    // the result into the real instant.
    const qint64 midnight = QDateTime(today, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (const QString &row : rows) {
        const QStringList parts = row.split(u' ');
        const int id = parts[0].toInt();
        // For "1003 comeback 20" on 1 March 2026 in Tehran: 1772323200 + 3 × 86400 + 72000 − 12600
        // = 1772641800. The last two fields, title and body, stay empty; the wording is tested in
        // plan_texts().
        out.append({id, midnight + (id - 1000) * 86400 + parts[2].toInt() * 3600 - offset, parts[1], {}, {}});
    }
    return out;
}

} // namespace

// Tests of the static functions pass in plain values; the others build their own fixture and fake
// plugin, so what one test schedules cannot be seen by the next.
class TestNotify : public QObject
{
    Q_OBJECT
private slots:
    void backoff_step_data();
    void backoff_step();
    void reminder_hour_data();
    void reminder_hour();
    void local_time_to_unix();
    void plan_data();
    void plan();
    void plan_texts();
    void start_and_sync();
    void sync_schedules_only_what_is_ahead();
    void switching_off_cancels_the_week();
    void without_a_working_plugin_nothing_happens_data();
    void without_a_working_plugin_nothing_happens();
    void on_app_open_counts_ignored_days();
    void on_played_resets_the_count();
    void request_permission_data();
    void request_permission();
    void fix_delivery_one_step_a_press();
};

void TestNotify::backoff_step_data()
{
    QTest::addColumn<int>("ignored");
    QTest::addColumn<int>("step");
    // The step is the number of days between reminders. The rows sit on both sides of its changes:
    // up to 2 ignored days gives 1, 3 to 5 gives 2, 6 to 9 gives 3, and from 10 on it is 7. A
    // negative count acts like 0.
    for (const auto &[ignored, step] : QList<std::pair<int, int>>{
             {-1, 1}, {0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {9, 3}, {10, 7}, {400, 7}})
        QTest::addRow("%d", ignored) << ignored << step;
}

void TestNotify::backoff_step()
{
    QFETCH(int, ignored);
    QFETCH(int, step);
    QCOMPARE(Notify::backoff_step(ignored), step);
}

void TestNotify::reminder_hour_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("used");
    // The hour is clamped to 8 through 22, so 23 becomes 22, and 5, 0 and −3 become 8. Both limits
    // are themselves allowed.
    for (const auto &[hour, used] : QList<std::pair<int, int>>{{20, 20}, {23, 22}, {5, 8}, {0, 8}, {-3, 8}, {8, 8}, {22, 22}})
        QTest::addRow("%d", hour) << hour << used;
}

void TestNotify::reminder_hour()
{
    QFETCH(int, hour);
    QFETCH(int, used);
    QCOMPARE(Notify::reminder_hour(hour), used);
}

void TestNotify::local_time_to_unix()
{
    // 2026-03-01 00:00 UTC is 1772323200.
    QCOMPARE(Notify::local_time_to_unix(u"2026-03-01", 20, TEHRAN), qint64(1772323200) + 72000 - 12600);
    // West of Greenwich the offset is negative, so subtracting it adds time: 08:00 at UTC−5 is
    // 13:00 UTC.
    QCOMPARE(Notify::local_time_to_unix(u"2026-03-01", 8, -5 * 3600), qint64(1772323200) + 8 * 3600 + 5 * 3600);
    // The date needs its dashes. The compact form used for mission days is not accepted here, and
    // a date that cannot be read gives 0, not an error.
    QCOMPARE(Notify::local_time_to_unix(u"20260301", 20, TEHRAN), qint64(0));
    QCOMPARE(Notify::local_time_to_unix(u"", 20, TEHRAN), qint64(0));

    ServiceFixture f;
    f.clock.set_utc_offset(TEHRAN);
    Notify notify(&f.store, &f.i18n, nullptr);
    // The member form takes the offset from the clock behind the store and must agree with the
    // static one. It works without a plugin, since no scheduling is involved.
    QCOMPARE(notify.local_time_to_unix(u"2026-03-01", 20), qint64(1772323200) + 72000 - 12600);
}

void TestNotify::plan_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("now_hour");
    QTest::addColumn<int>("ignored");
    QTest::addColumn<int>("streak");
    QTest::addColumn<bool>("played");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("rows");

    // The number after 1000 is the day counted from today, so a plan spans eight days, 0 to 7. The
    // first three days use the daily text; from the third day on from today it becomes a comeback
    // text.
    const QStringList full{"1000 daily 20",    "1001 daily 20",    "1002 daily 20",    "1003 comeback 20",
                           "1004 comeback 20", "1005 comeback 20", "1006 comeback 20", "1007 comeback 20"};
    QTest::newRow("a full week") << 20 << 10 << 0 << 0 << false << true << full;
    QTest::newRow("played today") << 20 << 10 << 0 << 0 << true << true << full.mid(1);
    // Today is judged by the ordinary hour: at 20 the 20 o'clock reminder counts as past, and the
    // later streak hour of 21 does not bring it back.
    QTest::newRow("past the hour, even for a streak at 21")
        << 20 << 20 << 0 << 5 << false << true << full.mid(1);
    QTest::newRow("streak of 2 is a daily reminder") << 20 << 10 << 0 << 2 << false << true << full;
    // A streak changes today's entry alone. The following days keep their usual kind and hour.
    QTest::newRow("streak of 3 comes an hour later")
        << 20 << 10 << 0 << 3 << false << true << (QStringList{"1000 streak 21"} + full.mid(1));
    // One hour later would be 23, so the upper limit of 22 applies to the streak hour as well.
    QTest::newRow("streak hour stays at 22")
        << 22 << 10 << 0 << 3 << false << true
        << QStringList{"1000 streak 22",    "1001 daily 22",    "1002 daily 22",    "1003 comeback 22",
                       "1004 comeback 22", "1005 comeback 22", "1006 comeback 22", "1007 comeback 22"};
    // The clamped hour is also the one compared with the time now: 23 becomes 22, it is already
    // 22, and so today is left out.
    QTest::newRow("hour 23 acts as 22") << 23 << 22 << 0 << 0 << false << true
                                        << QStringList{"1001 daily 22",    "1002 daily 22",    "1003 comeback 22",
                                                       "1004 comeback 22", "1005 comeback 22", "1006 comeback 22",
                                                       "1007 comeback 22"};
    QTest::newRow("hour 5 acts as 8") << 5 << 6 << 0 << 0 << false << true
                                      << QStringList{"1000 daily 8",    "1001 daily 8",    "1002 daily 8",
                                                     "1003 comeback 8", "1004 comeback 8", "1005 comeback 8",
                                                     "1006 comeback 8", "1007 comeback 8"};
    QTest::newRow("2 ignored keeps every day") << 20 << 10 << 2 << 0 << false << true << full;
    // Four ignored days give a step of 2, counted from today: days 0, 2, 4 and 6. The kind still
    // follows the day's distance, so day 2 is daily and day 4 is a comeback.
    QTest::newRow("4 ignored: every 2nd day")
        << 20 << 10 << 4 << 0 << false << true
        << QStringList{"1000 daily 20", "1002 daily 20", "1004 comeback 20", "1006 comeback 20"};
    QTest::newRow("7 ignored: every 3rd day")
        << 20 << 10 << 7 << 0 << false << true << QStringList{"1000 daily 20", "1003 comeback 20", "1006 comeback 20"};
    // A step of 7 leaves just days 0 and 7. The streak of 4 still decides the kind and hour of
    // today's entry.
    QTest::newRow("10 ignored: today and a week on")
        << 20 << 10 << 10 << 4 << false << true << QStringList{"1000 streak 21", "1007 comeback 20"};
    QTest::newRow("reminders off") << 20 << 10 << 0 << 3 << false << false << QStringList{};
}

void TestNotify::plan()
{
    QFETCH(int, hour);
    QFETCH(int, now_hour);
    QFETCH(int, ignored);
    QFETCH(int, streak);
    QFETCH(bool, played);
    QFETCH(bool, on);
    QFETCH(QStringList, rows);
    const QDate today(2026, 3, 1);
    // The last streak day is either today, meaning already played, or the day before, which keeps
    // the streak alive but not yet extended. These dates must match the fixed today above.
    const ReminderFacts facts{on, hour, ignored, played ? "2026-03-01" : "2026-02-28", streak, 0};
    QCOMPARE(Notify::plan_for(facts, {today, now_hour}, TEHRAN), expected_entries(rows, today, TEHRAN));
}

void TestNotify::plan_texts()
{
    ServiceFixture f;
    f.clock.set_utc_offset(TEHRAN);
    f.set_local(2026, 3, 1, 9);
    f.store.streak_count = 4;
    // Yesterday as the last day means the streak of 4 is still running and today is unplayed, so
    // the first entry is a streak reminder.
    f.store.streak_last = "2026-02-28";
    Notify notify(&f.store, &f.i18n, nullptr);

    QList<ReminderEntry> entries = notify.plan();
    QCOMPARE(entries.size(), 8);
    QCOMPARE(entries[0].kind, QStringLiteral("streak"));
    QCOMPARE(entries[0].title, QStringLiteral("4 days in a row!"));
    QCOMPARE(entries[0].body, QStringLiteral("Tonight is your last chance to keep the streak."));
    QCOMPARE(entries[1].title, QStringLiteral("Today's proverb is waiting"));
    QCOMPARE(entries[1].body, QStringLiteral("Solve today's proverb and add it to your treasury."));
    QCOMPARE(entries[7].title, QStringLiteral("A new proverb every day"));
    QCOMPARE(entries[7].body, QStringLiteral("Your treasury misses you."));

    f.store.inventory["shield"] = 1;
    f.i18n.assign_locale("fa");
    // The shield and the language were changed after the service was built, and the new plan shows
    // both: texts are made at planning time, not kept from the first call. This form is given the
    // moment instead of reading the clock.
    entries = notify.plan({QDate(2026, 3, 1), 9});
    QVERIFY(entries[0].title.startsWith(QStringLiteral("\u06F4 ")));
    QCOMPARE(entries[0].body, f.i18n.t("notif_streak_shield"));
    // Without this check, the comparison above would also pass if the shield text and the ordinary
    // one were the same.
    QVERIFY(entries[0].body != f.i18n.t("notif_streak_body"));
}

void TestNotify::start_and_sync()
{
    ServiceFixture f;
    f.clock.set_utc_offset(TEHRAN);
    // One minute before the default reminder time of 20:00, which makes today's delay a
    // recognisable 60 seconds.
    f.set_local(2026, 3, 1, 19, 59);
    FakeNotifications plugin;
    plugin.permitted = false;
    Notify notify(&f.store, &f.i18n, &plugin);
    // Having a plugin is not enough: the service counts as available only once start() has run.
    QVERIFY(!notify.available());
    notify.start();

    QVERIFY(notify.available());
    QCOMPARE(plugin.set_up_calls, 1);
    QCOMPARE(plugin.channels.size(), 1);
    QCOMPARE(plugin.channels[0].id, QStringLiteral("daily_reminders"));
    QCOMPARE(plugin.channels[0].name, QStringLiteral("Reminders"));
    QCOMPARE(plugin.channels[0].importance, NotificationPlugin::Importance::DEFAULT);
    QCOMPARE(plugin.requests, QStringList{"notifications"});
    // The eight ids are cancelled although nothing was waiting yet. Clearing the whole range first
    // means a shorter plan cannot leave old reminders behind.
    QCOMPARE(plugin.cancelled, (QList<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007}));

    // The week is scheduled even though permission is still missing; start() does not wait for the
    // player's answer.
    QCOMPARE(plugin.waiting.size(), 8);
    const FakeNotifications::Scheduled today = plugin.waiting.value(1000);
    QCOMPARE(today.channel_id, QStringLiteral("daily_reminders"));
    QCOMPARE(today.delay_seconds, qint64(60));
    QCOMPARE(today.title, QStringLiteral("Today's proverb is waiting"));
    QCOMPARE(today.content, QStringLiteral("Solve today's proverb and add it to your treasury."));
    QCOMPARE(plugin.waiting.value(1007).delay_seconds, qint64(60 + 7 * 86400));

    // A second sync replaces the week rather than adding to it.
    notify.sync();
    QCOMPARE(plugin.waiting.size(), 8);
    // The history keeps earlier calls, so it shows 8 + 8 schedulings, while a repeated id takes
    // the place of the one waiting.
    QCOMPARE(plugin.history.size(), 16);
    QCOMPARE(plugin.cancelled.size(), 16);
}

void TestNotify::sync_schedules_only_what_is_ahead()
{
    ServiceFixture f;
    f.clock.set_utc_offset(TEHRAN);
    f.set_local(2026, 3, 1, 21, 10);
    f.store.notify_hour = 20;
    FakeNotifications plugin;
    Notify notify(&f.store, &f.i18n, &plugin);
    notify.start();
    QVERIFY(!plugin.waiting.contains(1000));
    QCOMPARE(plugin.waiting.size(), 7);
    for (const FakeNotifications::Scheduled &s : plugin.history)
        QVERIFY(s.delay_seconds > 0);
    // It is 21:10, 70 minutes past the reminder hour, so tomorrow's is 86400 − 4200 = 82200
    // seconds away. Today's would have had a negative delay and is not passed to the plugin.
    QCOMPARE(plugin.waiting.value(1001).delay_seconds, qint64(86400 - 70 * 60));
}

void TestNotify::switching_off_cancels_the_week()
{
    ServiceFixture f;
    f.set_local(2026, 3, 1, 9);
    FakeNotifications plugin;
    Notify notify(&f.store, &f.i18n, &plugin);
    notify.start();
    QCOMPARE(plugin.waiting.size(), 8);

    f.store.notify_on = false;
    // The two records are cleared so that the checks below see just the second sync. The waiting
    // list is left full on purpose, since emptying it is what that sync has to do.
    plugin.history.clear();
    plugin.cancelled.clear();
    notify.sync();
    QCOMPARE(plugin.cancelled, (QList<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007}));
    QVERIFY(plugin.history.isEmpty());
    QVERIFY(plugin.waiting.isEmpty());
    QVERIFY(notify.plan().isEmpty());
}

void TestNotify::without_a_working_plugin_nothing_happens_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("no plugin") << 0;
    QTest::newRow("desktop plugin") << 1;
    QTest::newRow("plugin that cannot schedule") << 2;
}

void TestNotify::without_a_working_plugin_nothing_happens()
{
    QFETCH(int, which);
    ServiceFixture f;
    f.set_local(2026, 3, 2, 9);
    // With a working plugin, opening the app on 2 March would move this date and raise the count,
    // and on_played() would set the count to 0. Finding both values untouched shows that those
    // calls did nothing.
    f.store.notify_last_planned = "2026-03-01";
    f.store.notify_ignored = 3;
    AbsentNotifications absent;
    FakeNotifications cannot;
    cannot.can_schedule = false;
    cannot.exact_alarms = false;
    // Both fakes have to be seen as the common base type for the conditional to compile, hence the
    // cast on one branch.
    NotificationPlugin *plugin = which == 0 ? nullptr : which == 1 ? static_cast<NotificationPlugin *>(&absent) : &cannot;
    Notify notify(&f.store, &f.i18n, plugin);
    notify.start();
    notify.request_permission();
    notify.sync();
    notify.on_app_open();
    notify.on_played();
    notify.fix_delivery();

    QVERIFY(!notify.available());
    QVERIFY(cannot.channels.isEmpty());
    QVERIFY(cannot.history.isEmpty());
    QVERIFY(cannot.cancelled.isEmpty());
    QVERIFY(cannot.requests.isEmpty());
    QCOMPARE(f.store.notify_ignored, 3);
    QCOMPARE(f.store.notify_last_planned, QStringLiteral("2026-03-01"));
}

void TestNotify::on_app_open_counts_ignored_days()
{
    ServiceFixture f;
    f.set_local(2026, 3, 1, 9);
    FakeNotifications plugin;
    Notify notify(&f.store, &f.i18n, &plugin);
    notify.start();

    notify.on_app_open(); // first open ever: nothing to count
    QCOMPARE(f.store.notify_ignored, 0);
    QCOMPARE(f.store.notify_last_planned, QStringLiteral("2026-03-01"));
    QCOMPARE(f.reloaded().notify_last_planned, QStringLiteral("2026-03-01"));

    notify.on_app_open(); // same day again
    QCOMPARE(f.store.notify_ignored, 0);

    // Four new days, each opened without playing, add one each, so the count ends at 4. Opening
    // the app twice on one day, as above, adds nothing.
    for (int day = 2; day <= 5; ++day) {
        f.set_local(2026, 3, day, 9);
        notify.on_app_open();
    }
    QCOMPARE(f.store.notify_ignored, 4);
    QCOMPARE(f.reloaded().notify_ignored, 4);
    // The week was re-planned with the back-off: every second day.
    QCOMPARE(plugin.waiting.keys(), (QList<int>{1000, 1002, 1004, 1006}));

    // Played already today (a run that began before midnight): the count starts again.
    f.set_local(2026, 3, 6, 9);
    // The last streak day is today, so this new day is not counted as ignored: the result is 0
    // instead of 5.
    f.store.streak_last = "2026-03-06";
    notify.on_app_open();
    QCOMPARE(f.store.notify_ignored, 0);
}

void TestNotify::on_played_resets_the_count()
{
    ServiceFixture f;
    f.set_local(2026, 3, 1, 9);
    FakeNotifications plugin;
    Notify notify(&f.store, &f.i18n, &plugin);
    notify.start();
    f.store.notify_ignored = 12;
    // Set before on_played(), which reads it while planning the week anew; this is what leaves
    // today out.
    f.store.streak_last = "2026-03-01";
    notify.on_played();
    QCOMPARE(f.store.notify_ignored, 0);
    QCOMPARE(f.reloaded().notify_ignored, 0);
    // Played today: the plan starts tomorrow, every day again.
    QCOMPARE(plugin.waiting.keys(), (QList<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007}));
}

void TestNotify::request_permission_data()
{
    QTest::addColumn<int>("permitted"); // -1 the plugin cannot tell
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("missing") << 0 << QStringList{"notifications"};
    QTest::newRow("granted") << 1 << QStringList{};
    QTest::newRow("unknown") << -1 << QStringList{};
}

void TestNotify::request_permission()
{
    QFETCH(int, permitted);
    QFETCH(QStringList, requests);
    ServiceFixture f;
    FakeNotifications plugin;
    // An empty optional stands for a plugin that cannot tell. It is treated like a granted
    // permission, so just a definite no leads to a request.
    plugin.permitted = permitted < 0 ? std::nullopt : std::optional<bool>(permitted == 1);
    Notify notify(&f.store, &f.i18n, &plugin);
    notify.start();
    QCOMPARE(plugin.requests, requests);
    // start() has already asked once, so the record is cleared to show that the direct call asks
    // by the same rule.
    plugin.requests.clear();
    notify.request_permission(); // asked again whenever reminders are switched on
    QCOMPARE(plugin.requests, requests);
}

void TestNotify::fix_delivery_one_step_a_press()
{
    ServiceFixture f;
    FakeNotifications plugin;
    // Two things stand in the way at once, yet one press must send a single request, exact alarms
    // first.
    plugin.exact_alarms = false;
    plugin.battery_exempt = false;
    Notify notify(&f.store, &f.i18n, &plugin);
    notify.start();

    notify.fix_delivery();
    QCOMPARE(plugin.requests, QStringList{"exact_alarms"});
    // Plays the part of the player granting the request; the next press then moves on to the
    // battery step.
    plugin.exact_alarms = true;
    notify.fix_delivery();
    QCOMPARE(plugin.requests, (QStringList{"exact_alarms", "battery"}));
    plugin.battery_exempt = std::nullopt; // a plugin that cannot tell skips that step
    notify.fix_delivery();
    // With nothing left that is known to be missing, the press opens the app's settings page as
    // the last resort. The list was never cleared, so it shows the whole order.
    QCOMPARE(plugin.requests, (QStringList{"exact_alarms", "battery", "app_info"}));
}

QTEST_GUILESS_MAIN(TestNotify)
#include "test_notify.moc"
