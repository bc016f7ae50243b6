// The statistics drawn from a player record: the days, the streak as it
// stands on a given day, and the two histograms.
#include "services/stats.h"

#include <QTest>

namespace {

// Twelve days of the day's proverb, eight of them finished, a broken streak
// of best six, and races of every size.
SaveRecord fixture_save()
{
    SaveRecord r;
    r.daily_played = 12;
    // The day is padded to two digits, giving the keys 20260301 to 20260308: eight finished days
    // against twelve played.
    for (int day = 1; day <= 8; ++day)
        r.daily_best.insert(QStringLiteral("202603%1").arg(day, 2, 10, QLatin1Char('0')), 300);
    // Sorted by bucket this is three 0s, one 1, two 2s, no 3, and 4 and 9 together in the open
    // last bucket: {3, 1, 2, 0, 2}.
    const int hints[] = {0, 0, 0, 1, 2, 2, 4, 9};
    for (int h : hints)
        r.daily_log.append({QStringLiteral("m"), QStringLiteral("2026-03-01"), h, 4});
    r.streak_count = 2;
    r.streak_last = QStringLiteral("2026-03-08");
    r.streak_best = 6;
    r.shields_used = 3;
    // Higher than the largest entry in race_log, 1100, so the test can tell that race_best comes
    // from this field and not from the log.
    r.best_score = 1250;
    // The values sit on both sides of the bucket edges: 0, 150 and 199 fall in the first, 200 in
    // the second, 450 in the third, 799 in the fourth, 800 and 1100 in the last.
    r.race_log = {0, 150, 199, 200, 450, 799, 800, 1100};
    return r;
}

} // namespace

class TestStats : public QObject
{
    Q_OBJECT

private slots:
    void days_and_histograms_from_a_save();
    void streak_on_a_day_data();
    void streak_on_a_day();
    void a_fresh_record_is_all_zero();
    void buckets_data();
    void buckets();
};

void TestStats::days_and_histograms_from_a_save()
{
    const Stats st = Stats::of(fixture_save(), QDate(2026, 3, 9));
    QCOMPARE(st.days_played, 12);
    QCOMPARE(st.days_solved, 8);
    // 8 of 12 is 66.67 percent, so the value is rounded; cutting it off would give 66.
    QCOMPARE(st.solved_percent, 67);
    QCOMPARE(st.shields_used, 3);
    QCOMPARE(st.hints_per_day, (QList<int>{3, 1, 2, 0, 2}));
    QCOMPARE(st.races, 8);
    QCOMPARE(st.race_scores, (QList<int>{3, 1, 1, 1, 2}));
    QCOMPARE(st.race_best, 1250);
}

// The record's last played day is 8 March with a streak of 2. The rows move today forward from
// there, and the best streak stays 6 even when the current one breaks.
void TestStats::streak_on_a_day_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("shields");
    QTest::addColumn<int>("now");
    QTest::addColumn<int>("best");
    QTest::newRow("played today") << QDate(2026, 3, 8) << 0 << 2 << 6;
    QTest::newRow("played yesterday") << QDate(2026, 3, 9) << 0 << 2 << 6;
    // On 10 March just the 9th was missed. One shield covers that day, and the streak is held at 2
    // without growing.
    QTest::newRow("a day missed, a shield left") << QDate(2026, 3, 10) << 1 << 2 << 6;
    QTest::newRow("a day missed, no shield") << QDate(2026, 3, 10) << 0 << 0 << 6;
    // The 9th and the 10th were both missed, one more than the single shield can cover.
    QTest::newRow("two days missed with a shield") << QDate(2026, 3, 11) << 1 << 0 << 6;
}

void TestStats::streak_on_a_day()
{
    QFETCH(QDate, today);
    QFETCH(int, shields);
    QFETCH(int, now);
    QFETCH(int, best);
    SaveRecord r = fixture_save();
    // With no shields the inventory entry is left out, so the zero rows also check that a missing
    // key counts as none.
    if (shields)
        r.inventory.insert(QStringLiteral("shield"), shields);
    const Stats st = Stats::of(r, today);
    QCOMPARE(st.streak_now, now);
    QCOMPARE(st.streak_best, best);
}

void TestStats::a_fresh_record_is_all_zero()
{
    const Stats st = Stats::of(SaveRecord(), QDate(2026, 3, 9));
    QCOMPARE(st.days_played, 0);
    // Zero days played must give 0 percent and not a division by zero.
    QCOMPARE(st.solved_percent, 0);
    QCOMPARE(st.streak_now, 0);
    // An empty record still gives histograms of full length filled with zeros, not empty lists.
    QCOMPARE(st.hints_per_day, QList<int>(Stats::HINT_BUCKETS, 0));
    QCOMPARE(st.race_scores, QList<int>(Stats::RACE_BUCKETS, 0));
    QCOMPARE(st.race_best, 0);
}

void TestStats::buckets_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("hint_bucket");
    QTest::addColumn<int>("race_bucket");
    QTest::newRow("zero") << 0 << 0 << 0;
    QTest::newRow("three") << 3 << 3 << 0;
    QTest::newRow("four is the open end of hints") << 4 << 4 << 0;
    QTest::newRow("a step") << Stats::RACE_STEP << 4 << 1;
    // Values beyond the last step are held in the last bucket, so the result stays a valid index.
    QTest::newRow("past the last step") << 10 * Stats::RACE_STEP << 4 << Stats::RACE_BUCKETS - 1;
    // Negative values land in the first bucket of both histograms instead of giving a negative
    // index.
    QTest::newRow("negative") << -5 << 0 << 0;
}

void TestStats::buckets()
{
    QFETCH(int, value);
    QFETCH(int, hint_bucket);
    QFETCH(int, race_bucket);
    QCOMPARE(Stats::hint_bucket(value), hint_bucket);
    QCOMPARE(Stats::race_bucket(value), race_bucket);
}

QTEST_GUILESS_MAIN(TestStats)
#include "test_stats.moc"
