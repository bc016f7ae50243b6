// The tool's daily, missions and plan subcommands, run as a user runs them,
// against the same golden picks the game's own tests hold.
#include "service_fixture.h"

#include "tool_run.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Run = ToolRun;

// Every case goes through run_tool and is judged by what a caller of the tool sees: the exit
// status and the two output streams. The rows name the catalogues as SEVEN and EMPTY, and the test
// bodies put in the paths that initTestCase wrote.
class TestToolServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outputs_data();
    void outputs();
    void daily_defaults_to_the_packaged_catalogue();
    void bad_input_data();
    void bad_input();

private:
    QTemporaryDir _dir;
    QString _seven;
    QString _empty;
};

// Qt Test runs this once before the first case, so the catalogues are on disk for every row. _dir
// removes them again when the test object goes.
void TestToolServices::initTestCase()
{
    QVERIFY(_dir.isValid());
    _seven = _dir.filePath("seven.json");
    _empty = _dir.filePath("empty.json");
    QFile seven(_seven);
    QVERIFY(seven.open(QIODevice::WriteOnly));
    // The ids are m001 to m007, out of order. The SEVEN rows hold the picks for this very list, so
    // a change to it may change their expected output.
    seven.write(catalogue_json({"m004", "m001", "m007", "m003", "m006", "m002", "m005"}));
    // Closing flushes the text to disk, where the tool will read it. The second file is closed by
    // its destructor at the end of this function.
    seven.close();
    QFile empty(_empty);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.write("{\"levels\":[]}");
}

void TestToolServices::outputs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("daily one day") << QStringList{"daily", "--catalogue", "SEVEN", "20251224"} << "20251224 m003\n";
    QTest::newRow("daily across a new year")
        << QStringList{"daily", "--catalogue", "SEVEN", "20251231", "3"}
        << "20251231 m003\n20260101 m006\n20260102 m007\n";
    // The days come before the option here, so either order must parse. Seven days in a row give
    // seven different ids, and the first two lines agree with the row that crosses the new year.
    QTest::newRow("daily seven days show seven proverbs")
        << QStringList{"daily", "20260101", "7", "--catalogue", "SEVEN"}
        << "20260101 m006\n20260102 m007\n20260103 m002\n20260104 m001\n20260105 m004\n20260106 m005\n"
           "20260107 m003\n";
    // A count of 0 is valid and prints nothing, unlike the -1 that bad_input refuses.
    QTest::newRow("daily no days") << QStringList{"daily", "--catalogue", "SEVEN", "20251224", "0"} << "";
    // With nothing to pick from, each day still gets its line, with a dash for the id, and the run
    // succeeds.
    QTest::newRow("daily empty catalogue") << QStringList{"daily", "--catalogue", "EMPTY", "20251224", "2"}
                                           << "20251224 -\n20251225 -\n";
    QTest::newRow("missions") << QStringList{"missions", "20251224"} << "m_chain 4 700\nm_levels 5 600\nm_bonus 2 700\n";
    QTest::newRow("missions other day") << QStringList{"missions", "20260315"}
                                        << "m_words 14 500\nm_daily 1 800\nm_bonus 6 700\n";
    // 2026-03-01 00:00 UTC is 1772323200; Tehran is 210 minutes east.
    QTest::newRow("plan streak week")
        << QStringList{"plan", "--now", "2026-03-01 10:00", "--utc-offset", "210", "--streak", "3"}
        << "1000 1772386200 streak\n1001 1772469000 daily\n1002 1772555400 daily\n1003 1772641800 comeback\n"
           "1004 1772728200 comeback\n1005 1772814600 comeback\n1006 1772901000 comeback\n1007 1772987400 comeback\n";
    // The ids count days from 1000, so 1003 is 4 March. Its time is 318600 s, or 88.5 hours, after
    // 1 March 00:00 UTC: 16:30 UTC, which is 20:00 at 210 minutes east. Of the days in the row
    // above, just the third and the sixth remain.
    QTest::newRow("plan played, backed off")
        << QStringList{"plan", "--now", "2026-03-01 10:00", "--utc-offset", "210", "--ignored", "7", "--played"}
        << "1003 1772641800 comeback\n1006 1772901000 comeback\n";
    // Hour 23 comes out as 22:00 local. West of UTC the offset is added back, hence the extra 5
    // hours. It is already 22:00 on the first day, so that day has no line.
    QTest::newRow("plan past the hour, west of UTC")
        << QStringList{"plan", "--hour", "23", "--utc-offset", "-300", "--now", "2026-03-01 22:00", "--ignored", "10"}
        << "1007 " + QString::number(1772323200 + 7 * 86400 + 22 * 3600 + 5 * 3600) + " comeback\n";
    // Hour 5 comes out as 08:00, the lower end as 22:00 is the upper one above. At 06:00 that is
    // still ahead, so the first day keeps its line, 1000, and the next is a week later.
    QTest::newRow("plan shields do not change the times")
        << QStringList{"plan", "--now", "2026-03-01 06:00", "--utc-offset", "0", "--hour", "5", "--shields", "2",
                       "--ignored", "10"}
        << "1000 " + QString::number(1772323200 + 8 * 3600) + " daily\n1007 "
               + QString::number(1772323200 + 7 * 86400 + 8 * 3600) + " comeback\n";
}

void TestToolServices::outputs()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    // The anchors limit the swap to an argument that is exactly the placeholder.
    args.replaceInStrings(QRegularExpression("^SEVEN$"), _seven);
    args.replaceInStrings(QRegularExpression("^EMPTY$"), _empty);
    const Run r = run_tool(args);
    // The error stream is compared first, so that a failing run shows the tool's own message and
    // not just a status.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, expected);
}

void TestToolServices::daily_defaults_to_the_packaged_catalogue()
{
    // The macro must expand to a string literal, as it is joined to the path at compile time.
    const QString packaged = QStringLiteral(ZARNIVAN_SOURCE_DIR "/assets/masal/masal.json");
    if (!QFile::exists(packaged))
        QSKIP("no packaged catalogue in this tree");
    // The same 30 days are asked for with and without the option. Equal output shows that the
    // default is this file.
    const Run by_default = run_tool({"daily", "20251224", "30"});
    const Run named = run_tool({"daily", "--catalogue", packaged, "20251224", "30"});
    QCOMPARE(by_default.status, 0);
    QCOMPARE(by_default.out, named.out);
    QCOMPARE(by_default.out.count(u'\n'), 30);
    // Two runs with no pick on any day would also be equal, so a dash line is ruled out
    // separately.
    QVERIFY(!by_default.out.contains(QLatin1String(" -\n")));
}

void TestToolServices::bad_input_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("daily no key") << QStringList{"daily"};
    QTest::newRow("daily day string") << QStringList{"daily", "--catalogue", "SEVEN", "2025-12-24"};
    // Eight digits are not enough: February has no 30th, so the key must be checked as a date.
    QTest::newRow("daily no such date") << QStringList{"daily", "--catalogue", "SEVEN", "20250230"};
    QTest::newRow("daily negative count") << QStringList{"daily", "--catalogue", "SEVEN", "20251224", "-1"};
    QTest::newRow("daily count not a number") << QStringList{"daily", "--catalogue", "SEVEN", "20251224", "x"};
    QTest::newRow("daily missing catalogue") << QStringList{"daily", "--catalogue", "/nonexistent/c.json", "20251224"};
    QTest::newRow("daily catalogue without a value") << QStringList{"daily", "20251224", "--catalogue"};
    QTest::newRow("daily unknown option") << QStringList{"daily", "--words", "x", "20251224"};
    QTest::newRow("missions no key") << QStringList{"missions"};
    QTest::newRow("missions bad key") << QStringList{"missions", "2025122"};
    QTest::newRow("missions two keys") << QStringList{"missions", "20251224", "20251225"};
    QTest::newRow("plan no now") << QStringList{"plan", "--utc-offset", "0"};
    QTest::newRow("plan no offset") << QStringList{"plan", "--now", "2026-03-01 10:00"};
    QTest::newRow("plan bad now") << QStringList{"plan", "--now", "2026-03-01T10:00", "--utc-offset", "0"};
    QTest::newRow("plan bad hour value") << QStringList{"plan", "--now", "2026-03-01 10:00", "--utc-offset", "0",
                                                        "--hour", "ten"};
    // 100000 minutes is more than 69 days, far beyond any real time zone, though it parses as a
    // number.
    QTest::newRow("plan offset out of range") << QStringList{"plan", "--now", "2026-03-01 10:00", "--utc-offset",
                                                             "100000"};
    QTest::newRow("plan unknown flag") << QStringList{"plan", "--now", "2026-03-01 10:00", "--utc-offset", "0",
                                                      "--loud"};
}

// SEVEN is the one placeholder replaced here. A row using EMPTY would hand the tool that bare word
// as a path.
void TestToolServices::bad_input()
{
    QFETCH(QStringList, args);
    args.replaceInStrings(QRegularExpression("^SEVEN$"), _seven);
    const Run r = run_tool(args);
    // Refused input has one form for every row: status 2, nothing on standard output, and a single
    // prefixed line of error.
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QString());
    QVERIFY(r.err.startsWith(QLatin1String("zarnivan-tool: ")));
    QCOMPARE(r.err.count(u'\n'), 1);
}

QTEST_GUILESS_MAIN(TestToolServices)
#include "test_tool_services.moc"
