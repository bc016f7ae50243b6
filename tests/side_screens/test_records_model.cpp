// The records screen from a fixture save: the race rows with their Jalali
// dates, the line of today's proverb, the empty list, and the twelve
// achievements in order with those won marked.

#include "records_model.h"
#include "side_fixture.h"

#include "base/i18n.h"

#include <QTest>

// Builds the records model directly on a fixture save and checks the texts and bar sizes it
// prepares for the screen. Each test fills the record, starts the services, which load it from the
// written save, then calls relayout() and reads the results. The model's output is a snapshot, so
// after the clock or the language changes the tests call relayout() again. Date conversion is a
// static function and is tested from a table without any services.
class TestRecordsModel : public QObject
{
    Q_OBJECT

private slots:
    void nothing_played_yet();
    void race_rows_in_stored_order();
    void score_date_data();
    void score_date();
    void todays_line_only_for_today();
    void achievements_in_order_with_the_won_marked();
    void statistics_from_the_save();
};

void TestRecordsModel::nothing_played_yet()
{
    SideFixture f;
    f.start();
    RecordsModel m(f.services.get(), f.nav());
    m.relayout();
    QCOMPARE(m.scores_heading(), QStringLiteral("Top Races"));
    QCOMPARE(m.empty_text(), QStringLiteral("No races yet — go play!"));
    QVERIFY(m.score_rows().isEmpty());
    QCOMPARE(m.today_line(), QString());
    // The achievements are listed in full even for an empty save, with none marked as won.
    QCOMPARE(m.achievement_rows().size(), 12);
    for (const QVariant &row : m.achievement_rows())
        QVERIFY(!row.toMap().value(QStringLiteral("won")).toBool());
    // on_back() returns false here, and leaving for the menu is left to press_back().
    QVERIFY(!m.on_back());
    m.press_back();
    QCOMPARE(f.last_screen(), QStringLiteral("menu"));
}

void TestRecordsModel::statistics_from_the_save()
{
    SideFixture f;
    f.record.daily_played = 5;
    // Four solved days out of the five played give the 80% expected below: 4 / 5.
    for (const char *day : {"20260306", "20260307", "20260308", "20260309"})
        f.record.daily_best.insert(QLatin1String(day), 400);
    // Sorted by hints used, these give one day at 0, two at 1 and one in the open-ended "4+" bar,
    // where the 5 lands. Bars are scaled to the fullest, so the bar for 1 is 2 / 2 = 1.0 and the
    // last is 1 / 2 = 0.5.
    for (int hints : {0, 1, 1, 5})
        f.record.daily_log.append({QStringLiteral("m"), QStringLiteral("2026-03-06"), hints, 3});
    f.record.streak_count = 4;
    // The fixture's clock stands at 10 March 2026, so the last day is yesterday and the streak of
    // 4 still counts as running.
    f.record.streak_last = QStringLiteral("2026-03-09");
    f.record.streak_best = 7;
    f.record.shields_used = 1;
    // The two races fall into the first bar, 0–199, and the last, 800+. The bars between have
    // nothing in them, so the middle one has the fraction 0.
    f.record.race_log = {150, 900};
    f.record.best_score = 900;
    f.start();
    RecordsModel m(f.services.get(), f.nav());
    m.relayout();
    QCOMPARE(m.stats_heading(), QStringLiteral("Statistics"));
    QCOMPARE(m.stats_lines(), (QStringList{"Days played: 5", "Days solved: 4 (80%)", "Streak: 4 now, best 7",
                                           "Shields used: 1"}));
    QCOMPARE(m.hints_heading(), QStringLiteral("Hints per solved day"));
    QCOMPARE(m.hint_bars().size(), 5);
    const QVariantMap one_hint = m.hint_bars()[1].toMap();
    // The label opens with an invisible left-to-right mark, which fixes its direction whatever
    // text surrounds it; the Persian labels below carry the right-to-left one.
    QCOMPARE(one_hint.value("label").toString(), QStringLiteral("\u200E1"));
    QCOMPARE(one_hint.value("count").toString(), QStringLiteral("2"));
    QCOMPARE(one_hint.value("fraction").toDouble(), 1.0);
    QCOMPARE(one_hint.value("text").toString(), QStringLiteral("1: 2"));
    QCOMPARE(m.hint_bars()[4].toMap().value("label").toString(), QStringLiteral("\u200E4+"));
    QCOMPARE(m.hint_bars()[4].toMap().value("fraction").toDouble(), 0.5);
    QCOMPARE(m.races_heading(), QStringLiteral("Last 2 races"));
    QCOMPARE(m.race_bars()[0].toMap().value("label").toString(), QStringLiteral("\u200E0–199"));
    QCOMPARE(m.race_bars()[4].toMap().value("label").toString(), QStringLiteral("\u200E800+"));
    QCOMPARE(m.race_bars()[2].toMap().value("fraction").toDouble(), 0.0);
    QCOMPARE(m.race_best_text(), QStringLiteral("Best race: 900"));

    // A second fixture with a copy of the same record, so the numbers match and only the language
    // differs.
    SideFixture persian;
    persian.record = f.record;
    persian.record.locale = QStringLiteral("fa");
    persian.start();
    RecordsModel pm(persian.services.get(), persian.nav());
    pm.relayout();
    QCOMPARE(pm.stats_lines().at(1), QStringLiteral("روزهای حل\u200Cشده: ۴ (۸۰٪)"));
    // Digits and signs alone read from the right in Persian, the low end first.
    QCOMPARE(pm.race_bars()[0].toMap().value("label").toString(), QStringLiteral("\u200F۰–۱۹۹"));
    QCOMPARE(pm.race_bars()[4].toMap().value("label").toString(), QStringLiteral("\u200F۸۰۰+"));
}

void TestRecordsModel::race_rows_in_stored_order()
{
    SideFixture f;
    f.record.locale = QStringLiteral("fa");
    // Scores run 1000, 990 and so on down to 1000 - 9 * 10 = 910, the value expected in the tenth
    // row.
    for (int i = 0; i < 10; ++i)
        f.record.top_scores.append({1000 - i * 10, QStringLiteral("2025-03-21")});
    f.start();
    RecordsModel m(f.services.get(), f.nav());
    m.relayout();
    QCOMPARE(m.empty_text(), QString());
    QCOMPARE(m.score_rows().size(), 10);
    const QVariantMap first = m.score_rows().first().toMap();
    QCOMPARE(first.value(QStringLiteral("text")).toString(),
             QStringLiteral("\u200F۱.  ۱۰۰۰        \u2068۱ فروردین\u2069"));
    QCOMPARE(first.value(QStringLiteral("place")).toString(), QStringLiteral("\u200F۱."));
    QCOMPARE(first.value(QStringLiteral("score")).toString(), QStringLiteral("۱۰۰۰"));
    QCOMPARE(first.value(QStringLiteral("date")).toString(), QStringLiteral("\u200F\u2068۱ فروردین\u2069"));
    // The first row is bold and the tenth is not.
    QVERIFY(first.value(QStringLiteral("bold")).toBool());
    const QVariantMap last = m.score_rows().last().toMap();
    QCOMPARE(last.value(QStringLiteral("text")).toString(),
             QStringLiteral("\u200F۱۰.  ۹۱۰        \u2068۱ فروردین\u2069"));
    QVERIFY(!last.value(QStringLiteral("bold")).toBool());

    // In English the row opens with a left-to-right mark: the Persian month
    // at its end cannot turn the row around.
    f.services->i18n()->set_locale(QStringLiteral("en"));
    // The rows are built texts, so they are rebuilt after the language change. The digits become
    // Latin while the month name stays Persian.
    m.relayout();
    const QVariantMap english = m.score_rows().first().toMap();
    QCOMPARE(english.value(QStringLiteral("text")).toString(),
             QStringLiteral("\u200e1.  1000        \u20681 فروردین\u2069"));
    QCOMPARE(english.value(QStringLiteral("date")).toString(), QStringLiteral("\u200e\u20681 فروردین\u2069"));
}

void TestRecordsModel::score_date_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("shown");

    // 21 March 2025 is the first day of the Jalali year, so day and month both start at 1.
    QTest::newRow("Nowruz, English") << "en" << "2025-03-21" << "1 فروردین";
    QTest::newRow("Yalda, Persian") << "fa" << "2025-12-21" << "۳۰ آذر";
    QTest::newRow("no hyphens") << "en" << "20250321" << "20250321";
    QTest::newRow("two parts") << "en" << "2025-03" << "2025-03";
    // Three numeric parts are not enough: month 13 and day 40 make no date, so the stored text is
    // shown unchanged, as for the other malformed rows.
    QTest::newRow("not a date") << "en" << "2025-13-40" << "2025-13-40";
    QTest::newRow("not numbers") << "en" << "a-b-c" << "a-b-c";
}

void TestRecordsModel::score_date()
{
    QFETCH(QString, locale);
    QFETCH(QString, day);
    QFETCH(QString, shown);
    I18n i18n;
    i18n.assign_locale(locale);
    QCOMPARE(RecordsModel::score_date(day, i18n), shown);
}

void TestRecordsModel::todays_line_only_for_today()
{
    SideFixture f;
    // Daily results are keyed by the date without hyphens, here 20260310, unlike the hyphenated
    // dates in the race list.
    f.record.daily_best.insert(f.today_key(), 640);
    f.start();
    RecordsModel m(f.services.get(), f.nav());
    m.relayout();
    QCOMPARE(m.today_line(), QStringLiteral("🗓 Today: done ✔"));
    // Also when no race was played.
    QCOMPARE(m.empty_text(), QStringLiteral("No races yet — go play!"));

    // One day in seconds. The date becomes 11 March, whose key has no entry, so the line
    // disappears at the next relayout.
    f.clock.advance(24 * 3600);
    m.relayout();
    QCOMPARE(m.today_line(), QString());
}

void TestRecordsModel::achievements_in_order_with_the_won_marked()
{
    SideFixture f;
    // Stored in the reverse of their order on screen, so the list below shows that the rows follow
    // a fixed order and not the order of winning.
    f.record.achievements = {QStringLiteral("streak7"), QStringLiteral("masal1")};
    f.start();
    RecordsModel m(f.services.get(), f.nav());
    m.relayout();
    const QVariantList rows = m.achievement_rows();
    QStringList ids;
    for (const QVariant &row : rows)
        ids.append(row.toMap().value(QStringLiteral("id")).toString());
    QCOMPARE(ids, (QStringList{"masal1", "masal10", "masal40", "masal100", "words100", "words500", "bonus50", "chain5",
                               "rush800", "daily1", "streak7", "treasury30"}));
    QCOMPARE(rows[0].toMap().value(QStringLiteral("text")).toString(), QStringLiteral("✅  First proverb"));
    QCOMPARE(rows[1].toMap().value(QStringLiteral("text")).toString(), QStringLiteral("🔒  Complete 10 proverbs"));
    QCOMPARE(rows[10].toMap().value(QStringLiteral("text")).toString(), QStringLiteral("✅  A 7-day streak"));
    int won = 0;
    for (const QVariant &row : rows)
        won += row.toMap().value(QStringLiteral("won")).toBool() ? 1 : 0;
    // Counting every row catches a mark on an achievement that the three text checks above do not
    // look at.
    QCOMPARE(won, 2);
}

QTEST_GUILESS_MAIN(TestRecordsModel)
#include "test_records_model.moc"
