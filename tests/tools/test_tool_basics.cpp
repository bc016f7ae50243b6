// The tool's calendar and random-number subcommands, run as a user runs them.
#include "tool_run.h"

#include <QTest>

using Run = ToolRun;

// Runs the jalali, day-number, hash and rng commands and compares what they print with fixed
// values. Good calls must exit with 0, print the exact text and leave standard error empty; bad
// ones must exit with 2 and explain themselves in one line. Each call is independent of the
// others.
class TestToolBasics : public QObject
{
    Q_OBJECT
private slots:
    void outputs_data();
    void outputs();
    void jalali_reads_standard_input();
    void bad_input_data();
    void bad_input();
};

void TestToolBasics::outputs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("jalali nowruz") << QStringList{"jalali", "2025-03-21"} << "1404 1 1\n";
    // The day before the row above is 30 Esfand, which exists only because 1403 is a leap year.
    QTest::newRow("jalali several") << QStringList{"jalali", "2025-03-20", "1979-02-11"} << "1403 12 30\n1357 11 22\n";
    // Days since 1970-01-01: 20089 up to the start of 2025, and 79 more to 21 March.
    QTest::newRow("day-number") << QStringList{"day-number", "2025-03-21"} << "20168\n";
    QTest::newRow("day-number epoch") << QStringList{"day-number", "1970-01-01"} << "0\n";
    QTest::newRow("hash ascii") << QStringList{"hash", "abc"} << "852579327\n";
    QTest::newRow("hash persian") << QStringList{"hash", QStringLiteral("زرنیوان")} << "340806824\n";
    // The first number is above 2147483647, so the values must be printed as unsigned.
    QTest::newRow("rng") << QStringList{"rng", "42", "3"} << "3270867926\n1795671209\n1924641435\n";
    // A count of zero is valid and prints nothing, while a negative one is refused below.
    QTest::newRow("rng none") << QStringList{"rng", "42", "0"} << "";
}

void TestToolBasics::outputs()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const Run r = run_tool(args);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, expected);
    QCOMPARE(r.err, QString());
}

void TestToolBasics::jalali_reads_standard_input()
{
    // With no dates among the arguments they are read from standard input, one a line. The blank
    // line yields no output and no error.
    const Run r = run_tool({"jalali"}, {}, "2016-03-20\n2024-12-20\n\n2000-01-01\n");
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("1395 1 1\n1403 9 30\n1378 10 11\n"));
}

void TestToolBasics::bad_input_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("jalali not a date") << QStringList{"jalali", "yesterday"};
    QTest::newRow("jalali impossible date") << QStringList{"jalali", "2025-02-30"};
    QTest::newRow("day-number missing") << QStringList{"day-number"};
    // Only the form with dashes is accepted here, though the daily command takes its start date as
    // 20261230.
    QTest::newRow("day-number compact key") << QStringList{"day-number", "20250321"};
    QTest::newRow("hash no text") << QStringList{"hash"};
    QTest::newRow("rng negative count") << QStringList{"rng", "1", "-3"};
    QTest::newRow("rng not a number") << QStringList{"rng", "x", "3"};
}

void TestToolBasics::bad_input()
{
    QFETCH(QStringList, args);
    const Run r = run_tool(args);
    QCOMPARE(r.status, 2);
    QVERIFY(!r.err.trimmed().isEmpty());
    // Trimming removes the final line end, so any line end still found would mean a second line.
    QCOMPARE(r.err.trimmed().count(QLatin1Char('\n')), 0);
}

QTEST_GUILESS_MAIN(TestToolBasics)
#include "test_tool_basics.moc"
