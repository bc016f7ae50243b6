// The rules of the player record: the day streak with its shields (across
// midnight, skipped days and time zones), the end of a game, coins, themes,
// achievements, the treasury, the reset of progress, and when saves happen.

#include "test_store_fixture.h"

#include "rules/jalali.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

// Each test starts from an empty folder and thus from the default record. Comparing with a
// restarted store proves that a value reached the disk and not just memory.
class TestStoreRules : public QObject
{
    Q_OBJECT

private slots:
    void streak_step_data();
    void streak_step();
    void streak_step_from_an_odd_last_day_data();
    void streak_step_from_an_odd_last_day();
    void streak_across_midnight();
    void streak_counts_a_day_once();
    void same_calendar_day_in_two_time_zones_data();
    void same_calendar_day_in_two_time_zones();
    void streak_follows_the_local_date_across_zones();
    void race_over_data();
    void race_over();
    void top_scores_keep_the_ten_highest();
    void race_log_keeps_the_latest_races();
    void a_day_played_counts_once();
    void daily_over_keeps_the_best_of_the_day();
    void submit_score_raises_only_the_best();
    void coins_are_saved_at_the_end_of_the_turn();
    void buy_theme_data();
    void buy_theme();
    void unlock_pays_once_data();
    void unlock_pays_once();
    void collect_masal_adds_each_id_once();
    void reset_keeps_only_what_it_should();
    void save_soon_coalesces_one_turn();
    void flush_writes_only_a_pending_request();
    void destroying_the_store_writes_a_pending_request();
};

void TestStoreRules::streak_step_data()
{
    // A player with a past starts from a streak of 4, so 5 means it went on and 1 means it began
    // again. With the last game two days ago and two shields, one shield covers the skipped day:
    // the streak becomes 5 and one shield is left.
    QTest::addColumn<int>("last_played"); // days before today; 0 for never
    QTest::addColumn<int>("shields");
    QTest::addColumn<int>("streak");
    QTest::addColumn<int>("shields_left");
    QTest::addColumn<bool>("shield_used");
    QTest::newRow("first day ever") << 0 << 0 << 1 << 0 << false;
    QTest::newRow("yesterday") << 1 << 0 << 5 << 0 << false;
    QTest::newRow("yesterday with a shield kept") << 1 << 2 << 5 << 2 << false;
    QTest::newRow("one day skipped with a shield") << 2 << 1 << 5 << 0 << true;
    QTest::newRow("one day skipped with two shields") << 2 << 2 << 5 << 1 << true;
    QTest::newRow("one day skipped without a shield") << 2 << 0 << 1 << 0 << false;
    // One shield cannot cover two skipped days. The streak restarts and the shield is not spent on
    // it.
    QTest::newRow("two days skipped with a shield") << 3 << 1 << 1 << 1 << false;
    QTest::newRow("two days skipped without a shield") << 3 << 0 << 1 << 0 << false;
    // Even five shields do not bridge a month, and all five are kept.
    QTest::newRow("a month away") << 30 << 5 << 1 << 5 << false;
}

void TestStoreRules::streak_step()
{
    QFETCH(int, last_played);
    QFETCH(int, shields);
    QFETCH(int, streak);
    QFETCH(int, shields_left);
    QFETCH(bool, shield_used);
    StoreFixture f;
    // On the first of March, yesterday is 28 February, so the step has to work on real dates and
    // not on day numbers within a month.
    f.set_local(2026, 3, 1, 9);
    auto store = f.restarted();
    store->streak_count = last_played ? 4 : 0;
    store->streak_last = last_played ? QDate(2026, 3, 1).addDays(-last_played).toString(Qt::ISODate) : QString();
    // With no shields the entry is left out altogether, so the step must also cope with an
    // inventory that lacks the key.
    if (shields)
        store->inventory[QStringLiteral("shield")] = shields;
    // The best starts below the running streak of 4: going on to 5 raises it to 5, while a restart
    // at 1 must leave it at 3.
    store->streak_best = 3;

    store->update_streak();
    QCOMPARE(store->streak_count, streak);
    QCOMPARE(store->streak_best, std::max(3, streak));
    QCOMPARE(store->shields_used, shield_used ? 1 : 0);
    QCOMPARE(store->streak_last, QStringLiteral("2026-03-01"));
    QCOMPARE(store->inventory.value(QStringLiteral("shield")), shields_left);
    QCOMPARE(store->streak_shield_used, shield_used);
}

void TestStoreRules::streak_step_from_an_odd_last_day_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("streak");
    QTest::addColumn<QString>("last_after");
    // The local date can fall back a day when a player travels west. A last day just one ahead
    // therefore leaves both the count and the date alone; counting again would move the date back
    // and let the same day count twice.
    QTest::newRow("tomorrow already counted") << "2026-03-02" << 4 << "2026-03-02";
    QTest::newRow("two days ahead: a clock once set ahead") << "2026-03-03" << 1 << "2026-03-01";
    QTest::newRow("a year ahead") << "2027-03-01" << 1 << "2026-03-01";
    // Text that cannot be read as a date with dashes is treated like a broken streak: the count
    // restarts at 1 and today is stored, which also repairs the field.
    QTest::newRow("text that is no date") << "soon" << 1 << "2026-03-01";
    QTest::newRow("a date written with slashes") << "2026/02/28" << 1 << "2026-03-01";
    QTest::newRow("digits of no date") << "9999" << 1 << "2026-03-01";
}

void TestStoreRules::streak_step_from_an_odd_last_day()
{
    QFETCH(QString, last);
    QFETCH(int, streak);
    QFETCH(QString, last_after);
    StoreFixture f;
    f.set_local(2026, 3, 1, 9);
    auto store = f.restarted();
    store->streak_count = 4;
    store->streak_last = last;
    store->update_streak();
    QCOMPARE(store->streak_count, streak);
    QCOMPARE(store->streak_last, last_after);
}

void TestStoreRules::streak_across_midnight()
{
    StoreFixture f;
    f.set_local(2026, 2, 28, 23, 59);
    auto store = f.restarted();
    // Passing a day key marks the game as a daily one, and that is what moves the streak. A race,
    // recorded without a key, does not.
    store->record_game_over(300, store->today_key());
    QCOMPARE(store->streak_count, 1);

    f.clock.advance(120); // 00:01 on 1 March, a month boundary too
    QCOMPARE(store->today_string(), QStringLiteral("2026-03-01"));
    store->record_game_over(300, store->today_key());
    QCOMPARE(store->streak_count, 2);
    QCOMPARE(store->streak_last, QStringLiteral("2026-03-01"));

    // Across the year's end, then a skipped day covered by a shield.
    f.set_local(2026, 12, 31, 20);
    // The last day is moved up to the eve of 31 December while the count of 2 is kept, so this
    // step gives 3.
    store->streak_last = QStringLiteral("2026-12-30");
    store->update_streak();
    QCOMPARE(store->streak_count, 3);
    store->inventory[QStringLiteral("shield")] = 1;
    // From 31 December to 2 January only New Year's Day is skipped. The shield covers it and the
    // count goes from 3 to 4, at the very first minute of the day.
    f.set_local(2027, 1, 2, 0, 0);
    store->update_streak();
    QCOMPARE(store->streak_count, 4);
    QCOMPARE(store->inventory.value(QStringLiteral("shield")), 0);
}

void TestStoreRules::streak_counts_a_day_once()
{
    StoreFixture f;
    auto store = f.restarted();
    // The clock starts on 1 January 2026 at 03:30 local time, so this is yesterday and the first
    // game raises the streak to 3. Ten hours later it is still the same day: the second game adds
    // to games_played but not to the streak.
    store->streak_last = QStringLiteral("2025-12-31");
    store->streak_count = 2;
    store->record_game_over(100, store->today_key());
    f.clock.advance(3600 * 10);
    store->record_game_over(200, store->today_key());
    QCOMPARE(store->streak_count, 3);
    QCOMPARE(store->games_played, 2);
}

void TestStoreRules::same_calendar_day_in_two_time_zones_data()
{
    // The offset is in seconds, so 12600 is three and a half hours. Five past midnight in Tehran
    // on 21 March is still 20:35 on 20 March in UTC, so a key taken from the UTC date would be a
    // day behind.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QTime>("time");
    QTest::newRow("Tehran, just after midnight") << 12600 << QTime(0, 5);
    QTest::newRow("Tehran, late evening") << 12600 << QTime(23, 55);
    QTest::newRow("UTC-12, morning") << -43200 << QTime(8, 0);
    QTest::newRow("UTC+14, night") << 50400 << QTime(23, 59);
    QTest::newRow("UTC") << 0 << QTime(12, 0);
}

void TestStoreRules::same_calendar_day_in_two_time_zones()
{
    QFETCH(int, offset);
    QFETCH(QTime, time);
    StoreFixture f;
    f.clock.set_utc_offset(offset);
    // The offset is set before the local time, so that the time is understood in the zone under
    // test.
    f.clock.set_local(QDateTime(QDate(2025, 3, 21), time));
    auto store = f.restarted();
    QCOMPARE(store->today_key(), QStringLiteral("20250321"));
    QCOMPARE(store->today_string(), QStringLiteral("2025-03-21"));
    // Counted from 1 January 1970, 2025 begins on day 20089, and 21 March comes 79 days later. The
    // number depends on the local date alone and must be the same in each row.
    QCOMPARE(Jalali::day_number(f.clock.local_date()), qint64(20168));
}

void TestStoreRules::streak_follows_the_local_date_across_zones()
{
    // Played at 23:00 in Tehran, then flown west: the next local date is the
    // next day, although fewer than 24 hours passed.
    StoreFixture f;
    // 23:00 in Tehran is 19:30 UTC, and 00:30 four hours west of UTC is 04:30 UTC the next day.
    // Only nine hours pass, yet the local date moves on by one, and that is what counts.
    f.clock.set_utc_offset(12600);
    f.set_local(2026, 5, 10, 23, 0);
    auto store = f.restarted();
    store->update_streak();
    f.clock.set_utc_offset(-4 * 3600);
    f.set_local(2026, 5, 11, 0, 30);
    store->update_streak();
    QCOMPARE(store->streak_count, 2);

    // Back east on the same local day: no second count.
    f.clock.set_utc_offset(12600);
    f.set_local(2026, 5, 11, 22, 0);
    store->update_streak();
    QCOMPARE(store->streak_count, 2);
}

void TestStoreRules::race_over_data()
{
    // A new best must be strictly higher, so an equal score is refused, and a first race with zero
    // points sets no best.
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("new_best");
    QTest::addColumn<int>("best_after");
    QTest::newRow("higher") << 100 << 150 << true << 150;
    QTest::newRow("equal") << 100 << 100 << false << 100;
    QTest::newRow("lower") << 100 << 50 << false << 100;
    QTest::newRow("first race") << 0 << 10 << true << 10;
    QTest::newRow("zero never counts") << 0 << 0 << false << 0;
}

void TestStoreRules::race_over()
{
    QFETCH(int, best);
    QFETCH(int, score);
    QFETCH(bool, new_best);
    QFETCH(int, best_after);
    StoreFixture f;
    auto store = f.restarted();
    // Only the best is set, not the list of top scores, so the list checked below holds this one
    // race.
    store->best_score = best;
    QSignalSpy saved(store.get(), &Store::saved);

    QCOMPARE(store->record_game_over(score).new_best, new_best);
    QCOMPARE(store->best_score, best_after);
    QCOMPARE(store->games_played, 1);
    // The race enters the list whatever its score, even with zero points or below the best.
    QCOMPARE(store->top_scores, QList<TopScore>({{score, QStringLiteral("2026-01-01")}}));
    QCOMPARE(store->streak_count, 0);
    // The record is written within the call, with no event loop turn in between. A single save
    // covers the score, the list and the game count.
    QCOMPARE(saved.count(), 1);
    QCOMPARE(f.restarted()->best_score, best_after);
}

void TestStoreRules::top_scores_keep_the_ten_highest()
{
    StoreFixture f;
    auto store = f.restarted();
    // Eleven scores in mixed order: the lowest, 10, must drop out and the rest must come back
    // highest first.
    const QList<int> races{40, 10, 110, 70, 20, 100, 30, 90, 60, 50, 80};
    for (int s : races)
        store->record_game_over(s);
    QList<int> kept;
    for (const TopScore &t : store->top_scores)
        kept.append(t.s);
    QCOMPARE(kept, QList<int>({110, 100, 90, 80, 70, 60, 50, 40, 30, 20}));
    QCOMPARE(f.restarted()->top_scores, store->top_scores);
}

void TestStoreRules::race_log_keeps_the_latest_races()
{
    StoreFixture f;
    auto store = f.restarted();
    // The scores are 10, 20, 30 and so on. With five races too many, 10 to 50 drop off the front,
    // so the log starts at 60 and ends with the latest race.
    for (int i = 1; i <= SaveRecord::MAX_RACE_LOG + 5; ++i)
        store->record_game_over(i * 10);
    QCOMPARE(store->race_log.size(), SaveRecord::MAX_RACE_LOG);
    QCOMPARE(store->race_log.first(), 60);
    QCOMPARE(store->race_log.last(), (SaveRecord::MAX_RACE_LOG + 5) * 10);
    QCOMPARE(f.restarted()->race_log, store->race_log);
}

void TestStoreRules::a_day_played_counts_once()
{
    StoreFixture f;
    auto store = f.restarted();
    // Returns true just when the day is newly counted. Without the check for an empty key, a race
    // could count as a day played.
    QVERIFY(store->note_daily_played(QStringLiteral("20260301")));
    QVERIFY(!store->note_daily_played(QStringLiteral("20260301")));
    QVERIFY(!store->note_daily_played(QString()));
    // Finishing the day noted already adds nothing; a new day finished counts.
    store->record_game_over(300, QStringLiteral("20260301"));
    QCOMPARE(store->daily_played, 1);
    store->record_game_over(300, QStringLiteral("20260302"));
    QCOMPARE(store->daily_played, 2);
    QCOMPARE(store->daily_played_last, QStringLiteral("20260302"));
}

void TestStoreRules::daily_over_keeps_the_best_of_the_day()
{
    StoreFixture f;
    auto store = f.restarted();
    store->best_score = 10;
    // Although 500 beats the best score of 10, a daily game reports no new best and stays out of
    // the top scores. It has its own table by day, where the later 300 does not replace the 500.
    // Both games fall on one local day, so the streak ends at 1.
    QVERIFY(!store->record_game_over(500, QStringLiteral("20260101")).new_best);
    QVERIFY(!store->record_game_over(300, QStringLiteral("20260101")).new_best);
    QCOMPARE(store->daily_best.value(QStringLiteral("20260101")), 500);
    QCOMPARE(store->best_score, 10);
    QVERIFY(store->top_scores.isEmpty());
    QCOMPARE(store->streak_count, 1);
    QCOMPARE(f.restarted()->daily_best, (QMap<QString, int>{{QStringLiteral("20260101"), 500}}));
}

void TestStoreRules::submit_score_raises_only_the_best()
{
    StoreFixture f;
    auto store = f.restarted();
    // True means the best was raised. Repeating the same score or sending a negative one changes
    // nothing.
    QVERIFY(store->submit_score(40));
    QVERIFY(!store->submit_score(40));
    QVERIFY(!store->submit_score(-5));
    QCOMPARE(store->best_score, 40);
}

void TestStoreRules::coins_are_saved_at_the_end_of_the_turn()
{
    StoreFixture f;
    auto store = f.restarted();
    // Adding coins only requests a save, so several changes in one turn cost one write. The file
    // must not exist until the event loop has run.
    store->add_coins(250);
    store->add_coins(-100);
    QCOMPARE(store->coins, 150);
    QVERIFY(!f.exists(QStringLiteral("save.cfg")));
    QCoreApplication::processEvents();
    QCOMPARE(f.restarted()->coins, 150);

    // 150 plus the largest int would overflow, which is undefined for signed numbers. The balance
    // has to stop at the largest value and must not turn negative.
    store->add_coins(std::numeric_limits<int>::max());
    QCOMPARE(store->coins, std::numeric_limits<int>::max());
}

void TestStoreRules::buy_theme_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("coins");
    QTest::addColumn<bool>("bought");
    QTest::addColumn<int>("coins_after");
    // The price may use up the balance to the last coin. The next row, one coin lower, pins the
    // price at exactly 3000.
    QTest::newRow("sunset, exact cost") << "sunset" << 3000 << true << 0;
    QTest::newRow("sunset, one coin short") << "sunset" << 2999 << false << 2999;
    // 9000 coins leave 1000, so this theme costs 8000.
    QTest::newRow("garden with change") << "garden" << 9000 << true << 1000;
    QTest::newRow("classic is owned") << "classic" << 5000 << false << 5000;
    QTest::newRow("unknown theme") << "ocean" << 99999 << false << 99999;
}

void TestStoreRules::buy_theme()
{
    QFETCH(QString, id);
    QFETCH(int, coins);
    QFETCH(bool, bought);
    QFETCH(int, coins_after);
    StoreFixture f;
    auto store = f.restarted();
    store->coins = coins;
    // Copies just the record part of the store, as a snapshot to compare with after a refused
    // purchase.
    const SaveRecord before = *store;

    QCOMPARE(store->buy_theme(id), bought);
    QCOMPARE(store->coins, coins_after);
    if (bought) {
        // The new theme is added after the one owned from the start and becomes active at once. No
        // event loop runs before the restart below, so the purchase must have been written inside
        // the call.
        QCOMPARE(store->themes_owned, QStringList({QStringLiteral("classic"), id}));
        QCOMPARE(store->theme_active, id);
        QCOMPARE(f.restarted()->theme_active, id);
        QVERIFY(!store->buy_theme(id));
    } else {
        // A refusal must leave the whole record as it was and must not even write the file.
        QCOMPARE(static_cast<const SaveRecord &>(*store), before);
        QVERIFY(!f.exists(QStringLiteral("save.cfg")));
    }
}

void TestStoreRules::unlock_pays_once_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("known");
    // The rows come from the store's own list, so an added achievement is tested without a change
    // here.
    for (const QString &id : Store::ACH_IDS)
        QTest::newRow(qPrintable(id)) << id << true;
    QTest::newRow("unknown id") << QStringLiteral("masal2") << false;
    QTest::newRow("empty id") << QString() << false;
}

void TestStoreRules::unlock_pays_once()
{
    QFETCH(QString, id);
    QFETCH(bool, known);
    StoreFixture f;
    auto store = f.restarted();
    // Another achievement is unlocked first, so the list is not empty and the coins start above
    // zero. The row for daily1 uses masal1 instead, because an id already unlocked would be
    // refused below.
    QVERIFY(store->unlock(id == QStringLiteral("daily1") ? QStringLiteral("masal1") : QStringLiteral("daily1")));
    const int coins = store->coins;

    QCOMPARE(store->unlock(id), known);
    QCOMPARE(store->has_ach(id), known);
    QCOMPARE(store->coins, coins + (known ? 500 : 0));
    // The second call fails for each row: a known id is already in the list, an unknown one never
    // gets in. In both cases the coins must not move, so the 500 is paid at most once.
    QVERIFY(!store->unlock(id));
    QCOMPARE(store->coins, coins + (known ? 500 : 0));
    QCOMPARE(store->achievements.size(), known ? 2 : 1);
    // Runs any save still queued, so the restarted store finds the achievements on disk.
    QCoreApplication::processEvents();
    QCOMPARE(f.restarted()->achievements, store->achievements);
}

void TestStoreRules::collect_masal_adds_each_id_once()
{
    StoreFixture f;
    auto store = f.restarted();
    QSignalSpy saved(store.get(), &Store::saved);
    QVERIFY(store->collect_masal(QStringLiteral("m002")));
    QVERIFY(store->collect_masal(QStringLiteral("m001")));
    QVERIFY(!store->collect_masal(QStringLiteral("m002")));
    QVERIFY(!store->collect_masal(QString()));
    // The ids stay in the order in which they were collected and are not sorted.
    QCOMPARE(store->masal_collected, QStringList({QStringLiteral("m002"), QStringLiteral("m001")}));
    // Four calls give two saves: each new id is written at once, while the repeated and the empty
    // id write nothing.
    QCOMPARE(saved.count(), 2);
    QCOMPARE(f.restarted()->masal_collected, store->masal_collected);
}

void TestStoreRules::reset_keeps_only_what_it_should()
{
    StoreFixture f;
    auto store = f.restarted();
    // Assigning through the base type replaces the record and leaves the rest of the store as it
    // is.
    static_cast<SaveRecord &>(*store) = full_record();
    // full_record() leaves the token unset, so it gets a value here to show that it survives the
    // reset.
    store->account_token = QStringLiteral("token-1");
    // This flag belongs to the store and not to the record, so the comparison below would miss it;
    // it has its own check.
    store->streak_shield_used = true;
    const SaveRecord before = *store;

    store->reset_progress();

    // Starts from defaults and copies over just what must survive, so a field not named here is
    // expected to be reset. A new field that should outlive a reset has to be added to this list.
    SaveRecord expected;
    expected.sound_on = before.sound_on;
    expected.music_on = before.music_on;
    expected.vibrate_on = before.vibrate_on;
    expected.device_id = before.device_id;
    expected.nickname = before.nickname;
    expected.account_email = before.account_email;
    expected.account_token = before.account_token;
    // Receipts still waiting to be handled are kept although coins and themes are reset; dropping
    // them could lose a purchase.
    expected.pending_receipts = before.pending_receipts;
    expected.pending_reports = before.pending_reports; // word reports are no progress
    expected.mission_history = before.mission_history;
    expected.locale = before.locale;
    expected.text_size = before.text_size;
    expected.high_contrast = before.high_contrast;
    QCOMPARE(static_cast<const SaveRecord &>(*store), expected);
    QVERIFY(store->first_run);
    QVERIFY(store->missions.isEmpty());
    QVERIFY(store->login_gift_day.isEmpty());
    QVERIFY(!store->streak_shield_used);

    // Written at once; the token stays in credential storage only.
    auto after = f.restarted();
    // The expected record includes the token. The file does not hold it, so the restarted store
    // must have taken it from the fixture's credentials.
    QCOMPARE(static_cast<const SaveRecord &>(*after), expected);
    QVERIFY(!f.read().contains("token-1"));
}

void TestStoreRules::save_soon_coalesces_one_turn()
{
    StoreFixture f;
    auto store = f.restarted();
    QSignalSpy saved(store.get(), &Store::saved);
    // Five requests in one turn give one write. It takes the record as it stands when it runs, not
    // as it was when first asked for, so the last value, 4, is the one saved.
    for (int i = 0; i < 5; ++i) {
        store->coins = i;
        store->save_soon();
    }
    QCOMPARE(saved.count(), 0);
    QVERIFY(store->save_pending());
    QCoreApplication::processEvents();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(f.restarted()->coins, 4);

    // A request in a later turn is a write of its own.
    store->save_soon();
    QCoreApplication::processEvents();
    QCOMPARE(saved.count(), 2);

    // A direct save inside the turn answers the request: no second write.
    store->save_soon();
    // The direct save clears the request, so the queued call finds nothing to do. The total is
    // three: one write for each of the two turns and this one.
    QVERIFY(store->save());
    QCoreApplication::processEvents();
    QCOMPARE(saved.count(), 3);
}

void TestStoreRules::flush_writes_only_a_pending_request()
{
    StoreFixture f;
    auto store = f.restarted();
    QSignalSpy saved(store.get(), &Store::saved);
    // Without a request, flush must not create a file, so it can be called at any moment without
    // touching the disk.
    store->flush();
    QCOMPARE(saved.count(), 0);
    QVERIFY(!f.exists(QStringLiteral("save.cfg")));

    store->coins = 9;
    store->save_soon();
    store->flush();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(f.restarted()->coins, 9);
    // The call queued by save_soon() is still waiting after the flush. It must notice that the
    // request is done and not write a second time.
    QCoreApplication::processEvents();
    QCOMPARE(saved.count(), 1);
}

void TestStoreRules::destroying_the_store_writes_a_pending_request()
{
    StoreFixture f;
    {
        auto store = f.restarted();
        // No event loop runs before the block ends, so the destructor is the last chance to write
        // these coins. The block also makes sure the store is gone before the next one loads.
        store->add_coins(33);
    }
    QCOMPARE(f.restarted()->coins, 33);
}

// Runs the tests on a QCoreApplication, whose event loop the queued saves depend on.
QTEST_GUILESS_MAIN(TestStoreRules)
#include "test_store_rules.moc"
