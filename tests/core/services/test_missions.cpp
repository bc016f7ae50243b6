// The day's three missions: the draw every device must agree on, progress and
// pay, the archive of past days, swaps, and a run that crosses midnight.
// The golden draws were computed by an independent implementation of the
// generator and the draw.
#include "services/economy.h"
#include "services/masal.h"
#include "services/missions.h"
#include "service_fixture.h"

#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// The arguments are not in field order: reward comes before progress here, while the Mission
// aggregate takes target, progress, reward, done. So mission("m_rush", 500, 600, 500, true) is a
// finished mission with target 500, reward 600 and progress 500. Both are plain ints, so a mix-up
// would still compile.
Mission mission(const char *id, int target, int reward, int progress = 0, bool done = false)
{
    return {QString::fromLatin1(id), target, progress, reward, done};
}

// Today's state set by hand, so a test controls which kinds are in play.
void set_today(ServiceFixture &f, const QList<Mission> &list)
{
    // The list is stored under the key of the clock's current day. A test that moves the clock
    // must do so before calling this; otherwise the list counts as a past day's, and the next
    // ensure_today() replaces it with a fresh draw.
    QJsonArray items;
    for (const Mission &m : list)
        items.append(m.to_json());
    f.store.missions = QJsonObject{{"date", f.store.today_key()}, {"list", items}};
}

// Members are built in declaration order and destroyed in reverse. The fixture has to come first
// because f.assets() is called while masal is being built, and the later services keep to the same
// order as the pointers they are handed.
struct Rig
{
    ServiceFixture f;
    Masal masal{&f.store, f.assets()};
    Economy economy{&f.store, &masal};
    Missions missions{&f.store, &economy, &f.i18n};
};

} // namespace

// Qt Test runs the private slots in declaration order and feeds a slot from the one with the same
// name plus _data, once per row. Tests that need services build their own Rig, so no state passes
// from one slot to the next.
class TestMissions : public QObject
{
    Q_OBJECT
private slots:
    void draw_golden_data();
    void draw_golden();
    void draw_kinds_differ_and_tiers_hold();
    void same_calendar_day_in_two_time_zones();
    void next_day_archives_yesterday();
    void history_keeps_the_newest_60();
    void report_data();
    void report();
    void finished_mission_pays_once_before_saving();
    void one_report_can_finish_two_missions();
    void run_keeps_its_day_across_midnight();
    void reroll_refusals();
    void reroll_swaps_for_a_kind_not_in_play();
    void reroll_never_draws_a_mission_done_for_today();
    void reset_draws_today_again_and_keeps_history();
    void damaged_state_is_drawn_again();
    void damaged_entries_are_dropped_data();
    void damaged_entries_are_dropped();
    void icon_for_data();
    void icon_for();
    void desc_data();
    void desc();
};

// The order of the three missions is part of the expectation, since lists are compared position by
// position. The rows also show that a kind's target varies while its reward does not: m_words asks
// for 14 on 20260101 and 22 on 20260102, both for 500.
void TestMissions::draw_golden_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<Mission>>("expected");
    QTest::newRow("20251224") << "20251224"
                              << QList<Mission>{mission("m_chain", 4, 700), mission("m_levels", 5, 600),
                                                mission("m_bonus", 2, 700)};
    QTest::newRow("20260101") << "20260101"
                              << QList<Mission>{mission("m_rush", 800, 600), mission("m_words", 14, 500),
                                                mission("m_daily", 1, 800)};
    QTest::newRow("20260102") << "20260102"
                              << QList<Mission>{mission("m_rush", 800, 600), mission("m_bonus", 2, 700),
                                                mission("m_words", 22, 500)};
    QTest::newRow("20260315") << "20260315"
                              << QList<Mission>{mission("m_words", 14, 500), mission("m_daily", 1, 800),
                                                mission("m_bonus", 6, 700)};
}

void TestMissions::draw_golden()
{
    QFETCH(QString, key);
    QFETCH(QList<Mission>, expected);
    // The draw takes nothing but the day key: no store, clock or Rig is involved, which is what
    // lets separate devices agree on the same list.
    QCOMPARE(Missions::draw(key), expected);
}

void TestMissions::draw_kinds_differ_and_tiers_hold()
{
    QDate day(2025, 1, 1);
    // 730 steps from 1 January 2025 cover 2025 and 2026 in full, up to 31 December 2026. The
    // golden rows pin exact results for a few days; this loop checks the rules that have to hold
    // on the other days too.
    for (int i = 0; i < 730; ++i, day = day.addDays(1)) {
        const QList<Mission> list = Missions::draw(day.toString("yyyyMMdd"));
        QCOMPARE(list.size(), 3);
        QSet<QString> kinds;
        for (const Mission &m : list) {
            const MissionKind *kind = mission_kind(m.id);
            // Must come before kind is dereferenced. QVERIFY returns from the slot on failure, so
            // an id outside the pool ends the test here instead of crashing on the next line.
            QVERIFY(kind != nullptr);
            // A target has to be one of the values listed for its kind; a number lying between two
            // tiers is not enough.
            QVERIFY(std::find(kind->targets.begin(), kind->targets.end(), m.target) != kind->targets.end());
            QCOMPARE(m.reward, kind->reward);
            QCOMPARE(m.progress, 0);
            QVERIFY(!m.done);
            kinds.insert(m.id);
        }
        // Three entries giving three distinct ids means no kind was drawn twice in a day.
        QCOMPARE(kinds.size(), 3);
    }
}

void TestMissions::same_calendar_day_in_two_time_zones()
{
    // 24 December 2025 seen from Tehran in the morning and from Los Angeles late at night:
    // the instants are a day apart in UTC terms, yet both players get the same day.
    Rig tehran;
    Rig los_angeles;
    // Both rigs get the same catalogue, with ids deliberately out of numeric order, and it has to
    // be written before masal.load() below reads it.
    for (Rig *rig : {&tehran, &los_angeles})
        rig->f.write_asset(Masal::CATALOGUE_ASSET, catalogue_json({"m004", "m001", "m007", "m003", "m006", "m002", "m005"}));
    tehran.f.clock.set_utc_offset(3 * 3600 + 1800);
    tehran.f.set_local(2025, 12, 24, 0, 30);
    los_angeles.f.clock.set_utc_offset(-8 * 3600);
    los_angeles.f.set_local(2025, 12, 24, 23, 30);
    // 00:30 in Tehran is 21:00 UTC on the 23rd, and 23:30 in Los Angeles is 07:30 UTC on the 25th.
    // That is 34.5 hours apart, so a day key taken from UTC would differ between the two players.
    QVERIFY(los_angeles.f.clock.unix_time() - tehran.f.clock.unix_time() > 30 * 3600);

    for (Rig *rig : {&tehran, &los_angeles}) {
        rig->masal.load();
        QCOMPARE(rig->f.store.today_key(), QStringLiteral("20251224"));
        // The day number counts days from 1 January 1970: 1 January 2025 is 20089, and 24 December
        // lies 357 days later, giving 20446. It is worked out from the key, so the time zone no
        // longer plays a part.
        QCOMPARE(Catalogue::day_number(rig->f.store.today_key()), qint64(20446));
        QCOMPARE(rig->masal.daily_id(rig->f.store.today_key()), QStringLiteral("m003"));
    }
    QCOMPARE(tehran.masal.daily_seed(tehran.f.store.today_key()),
             los_angeles.masal.daily_seed(los_angeles.f.store.today_key()));
    QCOMPARE(tehran.missions.list_today(), los_angeles.missions.list_today());
    QCOMPARE(tehran.missions.list_today(), Missions::draw(u"20251224"));
}

void TestMissions::next_day_archives_yesterday()
{
    Rig r;
    r.f.set_local(2026, 1, 1, 9);
    r.missions.ensure_today();
    // Drawing a day's list changes the stored state, so it has to leave a save pending even though
    // nothing has been reported yet.
    QVERIFY(r.f.store.save_pending());
    const QList<Mission> first = r.missions.list_today();
    QCOMPARE(first, Missions::draw(u"20260101"));
    r.missions.report("daily", 1); // finishes m_daily
    r.missions.report("word", 3);

    r.f.set_local(2026, 1, 2, 9);
    // list_today() already gives the new day's draw before ensure_today() is called. The explicit
    // call after it must then find nothing left to do, which the single history entry below
    // confirms.
    QCOMPARE(r.missions.list_today(), Missions::draw(u"20260102"));
    r.missions.ensure_today();
    QCOMPARE(r.f.store.mission_history.size(), 1);

    const QJsonObject day = r.missions.history().first().toObject();
    QCOMPARE(day.value("d").toString(), QStringLiteral("20260101"));
    QCOMPARE(day.value("done").toInt(), 1);
    QCOMPARE(day.value("total").toInt(), 3);
    const QJsonArray items = day.value("items").toArray();
    QCOMPARE(items.size(), 3);
    // Whole objects are compared, so an extra key would fail too: an archived item holds id,
    // target, progress and done, but no reward. The 3 is the word report against a target of 14,
    // kept although the mission was not finished.
    QCOMPARE(items[1].toObject(), (QJsonObject{{"id", "m_words"}, {"target", 14}, {"progress", 3}, {"done", false}}));
    QCOMPARE(items[2].toObject(), (QJsonObject{{"id", "m_daily"}, {"target", 1}, {"progress", 1}, {"done", true}}));

    // Skipped days leave no entry; the history reads newest first.
    r.f.set_local(2026, 1, 5, 9);
    // The list still stored is that of 2 January, so that day is archived now, three days late,
    // under its own date. The 3rd and 4th were never drawn and have nothing to archive.
    r.missions.ensure_today();
    const QJsonArray history = r.missions.history();
    QCOMPARE(history.size(), 2);
    QCOMPARE(history[0].toObject().value("d").toString(), QStringLiteral("20260102"));
    QCOMPARE(history[1].toObject().value("d").toString(), QStringLiteral("20260101"));
    QCOMPARE(r.f.reloaded().mission_history.size(), 2);
}

void TestMissions::history_keeps_the_newest_60()
{
    Rig r;
    r.f.set_local(2025, 1, 1);
    // The loop draws 62 days, 1 January to 3 March, and leaves the clock on 4 March. The call
    // after it archives 3 March, making 62 past days in all; the cap of 60 then drops 1 and 2
    // January, so the oldest left is 20250103.
    for (int i = 0; i < 62; ++i) {
        r.missions.ensure_today();
        r.f.clock.advance(86400);
    }
    r.missions.ensure_today();
    QCOMPARE(r.f.store.mission_history.size(), 60);
    // The store keeps the history oldest first, while Missions::history() returns it newest first.
    // The same first() therefore reads opposite ends of the archive on these two lines.
    QCOMPARE(r.f.store.mission_history.first().toObject().value("d").toString(), QStringLiteral("20250103"));
    QCOMPARE(r.missions.history().first().toObject().value("d").toString(), QStringLiteral("20250303"));

    // A day already archived is not archived twice.
    const QJsonObject today = r.f.store.missions;
    r.f.store.missions = QJsonObject{{"date", "20250303"}, {"list", today.value("list")}};
    r.missions.ensure_today();
    QCOMPARE(r.f.store.mission_history.size(), 60);
}

// The index column points into the list that report() sets up: 0 is words with target 8, 1 is
// chain with target 4, 2 is rush with target 500. Changing that list means changing these rows as
// well.
void TestMissions::report_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("progress");
    QTest::addColumn<bool>("done");
    QTest::newRow("words add up") << "word" << QList<int>{1, 1, 1} << 0 << 3 << false;
    // Words are summed and then capped: 5 + 4 = 9, stored as 8. Chain and rush instead keep the
    // best single value, so 3 followed by 2 stays 3.
    QTest::newRow("words reach the target") << "word" << QList<int>{5, 4} << 0 << 8 << true;
    QTest::newRow("chain keeps the highest") << "chain" << QList<int>{3, 2} << 1 << 3 << false;
    QTest::newRow("rush past the target stops at it") << "rush" << QList<int>{900} << 2 << 500 << true;
    QTest::newRow("rush keeps the highest") << "rush" << QList<int>{120, 80} << 2 << 120 << false;
    // No bonus mission is in play here, so the report has nothing to move; the words mission at
    // index 0 is looked at to show it stayed at 0.
    QTest::newRow("other kinds move nothing") << "bonus" << QList<int>{5} << 0 << 0 << false;
    QTest::newRow("unknown kind") << "jump" << QList<int>{5} << 1 << 0 << false;
}

void TestMissions::report()
{
    QFETCH(QString, kind);
    QFETCH(QList<int>, values);
    QFETCH(int, index);
    QFETCH(int, progress);
    QFETCH(bool, done);
    Rig r;
    set_today(r.f, {mission("m_words", 8, 500), mission("m_chain", 4, 700), mission("m_rush", 500, 600)});
    // The spy has to be connected before the first report, because a signal raised earlier would
    // not be counted.
    QSignalSpy finished(&r.missions, &Missions::mission_done);
    r.missions.begin_run();
    for (int v : values)
        r.missions.report(kind, v);
    const Mission m = r.missions.list_today().at(index);
    QCOMPARE(m.progress, progress);
    QCOMPARE(m.done, done);
    QCOMPARE(finished.count(), done ? 1 : 0);
    QCOMPARE(r.f.store.coins, done ? m.reward : 0);
    // Comparing with the reloaded state shows that progress and done also survive a reload, not
    // just that the live list is right.
    QCOMPARE(Mission::from_json(r.f.reloaded().missions.value("list").toArray().at(index).toObject()), m);
}

void TestMissions::finished_mission_pays_once_before_saving()
{
    Rig r;
    set_today(r.f, {mission("m_words", 8, 500), mission("m_chain", 4, 700), mission("m_rush", 500, 600)});
    r.f.store.coins = 10;
    int coins_when_raised = -1;
    Mission raised;
    // The handler runs inside report(), so it sees the coins as they stand at the moment of the
    // signal. Reading them after report() returned could not tell whether the pay came before or
    // after it.
    connect(&r.missions, &Missions::mission_done, this, [&](const Mission &m) {
        coins_when_raised = r.f.store.coins;
        raised = m;
    });
    r.missions.report("rush", 900);
    // 10 coins held plus the reward of 600. A listener, such as one that shows the balance, can
    // therefore rely on the pay being in already.
    QCOMPARE(coins_when_raised, 610);
    // The mission passed along is in its final state: 900 has been cut to the target of 500 and
    // done is set.
    QCOMPARE(raised, mission("m_rush", 500, 600, 500, true));
    QVERIFY(r.f.store.save_pending());

    r.missions.report("rush", 1200);
    // A better score on a finished mission changes nothing: no second 600 is paid, and progress
    // stays at the target.
    QCOMPARE(r.f.store.coins, 610);
    QCOMPARE(r.missions.list_today().at(2).progress, 500);
    QCOMPARE(r.f.reloaded().coins, 610);
}

void TestMissions::one_report_can_finish_two_missions()
{
    Rig r;
    // Two missions of one kind are set by hand, something the draw is tested never to produce.
    // Adding 2 takes 6 to 8 and 12 to 14, so both finish in one call and pay 500 each; stopping at
    // the first match would leave 500 coins.
    set_today(r.f, {mission("m_words", 8, 500, 6), mission("m_words", 14, 500, 12), mission("m_chain", 4, 700)});
    QSignalSpy finished(&r.missions, &Missions::mission_done);
    r.missions.report("word", 2);
    QCOMPARE(finished.count(), 2);
    QCOMPARE(r.f.store.coins, 1000);
}

void TestMissions::run_keeps_its_day_across_midnight()
{
    Rig r;
    r.f.set_local(2026, 1, 1, 23, 50);
    r.missions.begin_run();
    QCOMPARE(r.missions.run_day(), QStringLiteral("20260101"));
    r.missions.report("word", 2);

    // Past midnight the race goes on: its words still count for the day it began.
    r.f.clock.advance(20 * 60);
    QCOMPARE(r.f.store.today_key(), QStringLiteral("20260102"));
    r.missions.report("word", 3);
    // The clock is at 00:10 on the 2nd, yet the report did not roll the list over, because the
    // run's day matches the stored date. Index 1 is m_words, now at 2 + 3 = 5.
    QCOMPARE(r.f.store.missions.value("date").toString(), QStringLiteral("20260101"));
    QCOMPARE(r.f.store.missions.value("list").toArray().at(1).toObject().value("progress").toInt(), 5);

    // The menu draws the new day; the old day is archived with everything it got.
    const QList<Mission> today = r.missions.list_today();
    QCOMPARE(today, Missions::draw(u"20260102"));
    QCOMPARE(r.missions.history().first().toObject().value("d").toString(), QStringLiteral("20260101"));
    QCOMPARE(r.missions.history().first().toObject().value("items").toArray().at(1).toObject().value("progress").toInt(), 5);

    // Later reports of the same run go to the new day's list.
    r.missions.report("word", 4);
    // Progress is 4, not 9: the 5 words archived with the old day are not carried over.
    QCOMPARE(r.missions.list_today().at(2), mission("m_words", 22, 500, 4));

    // A run that begins after midnight with yesterday's list still stored draws the new day at once.
    Rig late;
    late.f.set_local(2026, 1, 1, 23, 0);
    late.missions.ensure_today();
    late.f.set_local(2026, 1, 2, 0, 5);
    late.missions.begin_run();
    QCOMPARE(late.f.store.missions.value("date").toString(), QStringLiteral("20260102"));
    QCOMPARE(late.missions.run_day(), QStringLiteral("20260102"));
}

void TestMissions::reroll_refusals()
{
    Rig r;
    set_today(r.f, {mission("m_words", 8, 500, 8, true), mission("m_chain", 4, 700), mission("m_rush", 500, 600)});
    const QJsonObject before = r.f.store.missions;

    QVERIFY(!r.missions.reroll(1)); // no swap item
    // Stocked before the remaining checks so that those refusals come from the slot itself and not
    // from an empty inventory.
    r.f.store.inventory["reroll"] = 2;
    QVERIFY(!r.missions.reroll(0)); // already done
    QVERIFY(!r.missions.reroll(3));
    QVERIFY(!r.missions.reroll(-1));
    // A refused swap must change neither the list nor the number of swap items.
    QCOMPARE(r.f.store.missions, before);
    QCOMPARE(r.economy.count("reroll"), 2);
}

void TestMissions::reroll_swaps_for_a_kind_not_in_play()
{
    // The outcome is not fixed, as three kinds are acceptable, so the swap is repeated on a fresh
    // Rig to see more than one result.
    for (int attempt = 0; attempt < 20; ++attempt) {
        Rig r;
        set_today(r.f, {mission("m_words", 8, 500, 3), mission("m_chain", 4, 700), mission("m_rush", 500, 600, 200)});
        r.f.store.inventory["reroll"] = 1;
        QVERIFY(r.missions.reroll(0));
        QCOMPARE(r.economy.count("reroll"), 0);

        const QList<Mission> list = r.missions.list_today();
        const Mission &swapped = list[0];
        // Of the six kinds, the one being swapped out is excluded along with the two others in
        // play, which leaves these three.
        QVERIFY(QStringList({"m_bonus", "m_levels", "m_daily"}).contains(swapped.id));
        const MissionKind *kind = mission_kind(swapped.id);
        QVERIFY(std::find(kind->targets.begin(), kind->targets.end(), swapped.target) != kind->targets.end());
        // The 3 words already counted are lost with the old mission, while the rush in slot 2
        // keeps its 200.
        QCOMPARE(swapped.progress, 0);
        QCOMPARE(swapped.reward, kind->reward);
        QVERIFY(!swapped.done);
        QCOMPARE(list[2], mission("m_rush", 500, 600, 200));
        QCOMPARE(Mission::from_json(r.f.reloaded().missions.value("list").toArray().at(0).toObject()), swapped);
    }
}

void TestMissions::reroll_never_draws_a_mission_done_for_today()
{
    // Today's proverb done: "Finish today's proverb" cannot be finished today,
    // so forty swaps out of words, chain and race never draw it.
    for (int attempt = 0; attempt < 40; ++attempt) {
        Rig r;
        // A best score under today's key is what marks the daily proverb as done; the value itself
        // does not matter here.
        r.f.store.daily_best[r.f.store.today_key()] = 300;
        set_today(r.f, {mission("m_words", 8, 500), mission("m_chain", 4, 700), mission("m_rush", 500, 600)});
        r.f.store.inventory["reroll"] = 1;
        // If m_daily could still be drawn as one of three equally likely kinds, forty swaps would
        // all miss it with a chance of (2/3)^40, about 1 in 11 million.
        QVERIFY(r.missions.reroll(0));
        QVERIFY(r.missions.list_today()[0].id != QLatin1String("m_daily"));
    }
    // Yesterday's proverb finished after midnight does not count for today.
    bool drawn = false;
    // This half needs m_daily to turn up just once, so it stops at the first hit. With equal
    // chances, sixty misses in a row would happen about 3 times in 100 billion runs.
    for (int attempt = 0; attempt < 60 && !drawn; ++attempt) {
        Rig r;
        const QDate today = QDate::fromString(r.f.store.today_key(), QStringLiteral("yyyyMMdd"));
        r.f.store.daily_best[today.addDays(-1).toString(QStringLiteral("yyyyMMdd"))] = 300;
        set_today(r.f, {mission("m_words", 8, 500), mission("m_chain", 4, 700), mission("m_rush", 500, 600)});
        r.f.store.inventory["reroll"] = 1;
        QVERIFY(r.missions.reroll(0));
        drawn = r.missions.list_today()[0].id == QLatin1String("m_daily");
    }
    QVERIFY(drawn);
}

void TestMissions::reset_draws_today_again_and_keeps_history()
{
    Rig r;
    r.f.set_local(2026, 1, 1);
    r.missions.ensure_today();
    r.f.set_local(2026, 1, 2);
    // No run has begun, so this report rolls the list over first: 1 January is archived and the 5
    // words go to the list of the 2nd.
    r.missions.report("word", 5);
    QCOMPARE(r.f.store.mission_history.size(), 1);

    r.f.store.reset_progress();
    // Equality with a fresh draw means the 5 words are gone. The abandoned list is not archived
    // either, as the history still has its one entry.
    QCOMPARE(r.missions.list_today(), Missions::draw(u"20260102"));
    QCOMPARE(r.f.store.mission_history.size(), 1);
}

void TestMissions::damaged_state_is_drawn_again()
{
    Rig r;
    // The date is right and only the type of the list is wrong, so a check of the date alone would
    // keep this state. It is replaced without being archived.
    r.f.store.missions = QJsonObject{{"date", r.f.store.today_key()}, {"list", "oops"}};
    QCOMPARE(r.missions.list_today(), Missions::draw(r.f.store.today_key()));
    QVERIFY(r.f.store.mission_history.isEmpty());
}

// The record rows start from a valid m_words entry (target 8, reward 500) and spoil it in one
// respect, so a failing row names the check that let it through.
void TestMissions::damaged_entries_are_dropped_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("target of 0") << QByteArray(R"({"id":"m_words","target":0,"progress":0,"reward":500,"done":false})");
    QTest::newRow("target outside the tiers")
        << QByteArray(R"({"id":"m_words","target":9,"progress":0,"reward":500,"done":false})");
    QTest::newRow("negative reward")
        << QByteArray(R"({"id":"m_words","target":8,"progress":0,"reward":-100,"done":false})");
    QTest::newRow("reward not the kind's")
        << QByteArray(R"({"id":"m_words","target":8,"progress":0,"reward":90000,"done":false})");
    QTest::newRow("negative progress")
        << QByteArray(R"({"id":"m_words","target":8,"progress":-3,"reward":500,"done":false})");
    QTest::newRow("progress past the target")
        << QByteArray(R"({"id":"m_words","target":8,"progress":9,"reward":500,"done":false})");
    QTest::newRow("done short of the target")
        << QByteArray(R"({"id":"m_words","target":8,"progress":2,"reward":500,"done":true})");
    QTest::newRow("unknown kind") << QByteArray(R"({"id":"m_fly","target":8,"progress":0,"reward":500,"done":false})");
    QTest::newRow("not a record") << QByteArray("7");
}

void TestMissions::damaged_entries_are_dropped()
{
    QFETCH(QByteArray, entry);
    Rig r;
    const Mission good = mission("m_chain", 4, 700, 1);
    // The entry is wrapped in brackets because a JSON document here needs an array or object at
    // its top, and one row is a bare 7.
    const QJsonValue damaged = QJsonDocument::fromJson("[" + entry + "]").array().at(0);
    r.f.store.missions = QJsonObject{{"date", r.f.store.today_key()}, {"list", QJsonArray{damaged, good.to_json()}}};
    r.f.store.coins = 1000;
    QSignalSpy finished(&r.missions, &Missions::mission_done);
    r.missions.begin_run();
    // A word report would move a damaged m_words entry had it been kept, and could finish it and
    // pay its false reward. The chain mission does not react to words, so it must come out
    // unchanged.
    r.missions.report("word", 1);
    // The good entry survives alone; the list is not filled up to three again.
    QCOMPARE(r.missions.list_today(), QList<Mission>{good});
    QCOMPARE(finished.count(), 0);
    QCOMPARE(r.f.store.coins, 1000);
}

void TestMissions::icon_for_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("icon");
    QTest::newRow("m_words") << "m_words" << "play";
    QTest::newRow("m_bonus") << "m_bonus" << "coin";
    QTest::newRow("m_levels") << "m_levels" << "records";
    QTest::newRow("m_daily") << "m_daily" << "daily";
    QTest::newRow("m_chain") << "m_chain" << "rank";
    QTest::newRow("m_rush") << "m_rush" << "streak";
    // An id outside the pool gets a general icon instead of an empty name.
    QTest::newRow("other") << "m_fly" << "tasks";
}

void TestMissions::icon_for()
{
    QFETCH(QString, id);
    QFETCH(QString, icon);
    QCOMPARE(Missions::icon_for(id), icon);
}

void TestMissions::desc_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("expected");
    QTest::newRow("words") << "en" << "m_words" << 14 << "Solve 14 words";
    QTest::newRow("rush") << "en" << "m_rush" << 800 << "Score 800 in one race";
    QTest::newRow("daily has no number") << "en" << "m_daily" << 1 << "Finish today's proverb";
    // With no text for the kind, the id itself is returned.
    QTest::newRow("outside the pool") << "en" << "m_fly" << 3 << "m_fly";
    // The expected column is not read for this row: the Persian branch of desc() checks the digits
    // and not the full sentence.
    QTest::newRow("persian digits") << "fa" << "m_words" << 14 << "";
}

void TestMissions::desc()
{
    QFETCH(QString, locale);
    QFETCH(QString, id);
    QFETCH(int, target);
    QFETCH(QString, expected);
    Rig r;
    r.f.i18n.assign_locale(locale);
    const QString text = r.missions.desc({id, target, 0, 0, false});
    if (locale == QLatin1String("fa")) {
        // These two characters are 1 and 4 in Persian digits. The checks after it rule out a Latin
        // digit left in the text and a placeholder that was never filled.
        QVERIFY(text.contains(QStringLiteral("\u06F1\u06F4")));
        QVERIFY(!text.contains(u'1'));
        QVERIFY(!text.contains(QLatin1String("%s")));
    } else {
        QCOMPARE(text, expected);
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because a Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestMissions)
#include "test_missions.moc"
