// The day schedule: mended where a level is withdrawn, extended without
// reshuffling, carried by the catalogue, and withdrawn ids never reused.
#include "test_content_fixture.h"

#include <QSet>
#include <QTest>

using namespace content_fixture;

namespace {

// Proverbs "p001".. with a text the builder can make a level of.
QList<QStringList> proverbs(int count)
{
    // The number is padded to three digits, so 1 gives p001 and 400 gives p400. The rows have
    // three fields, and proverbs_tsv() adds the English meaning. All share one text, so the ids
    // alone tell them apart.
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QString("p%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("از تو حرکت، از خدا برکت"),
                     QStringLiteral("معنی")});
    return rows;
}

// Gives each id the day after the one before it, across the end of a year too: from 20261230,
// three ids fall on 20261230, 20261231 and 20270101. It cannot make gaps or bad dates, so the
// tests of broken files write their bytes by hand.
QByteArray schedule_tsv(const QString &first_day, const QStringList &ids)
{
    QByteArray out = "day\tid\n";
    QDate day = QDate::fromString(first_day, "yyyyMMdd");
    for (const QString &id : ids) {
        out += day.toString("yyyyMMdd").toUtf8() + '\t' + id.toUtf8() + '\n';
        day = day.addDays(1);
    }
    return out;
}

// Reads the ids back in day order, without the header line. A missing file gives an empty list.
QStringList scheduled_ids(const QString &path)
{
    QStringList ids;
    const QStringList lines = QString::fromUtf8(read_bytes(path)).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(1))
        ids.append(line.section(u'\t', 1));
    return ids;
}

// The tool rewrites schedule.tsv in place, so tests read the result from the file they wrote.
// proverbs.tsv and schedule.tsv have to exist before the call.
Run schedule(const QTemporaryDir &dir, const QStringList &extra = {})
{
    return run_tool(QStringList{"schedule", "--proverbs", dir.filePath("proverbs.tsv"), "--schedule",
                                dir.filePath("schedule.tsv")}
                    + extra);
}

// Supplies the overrides and an empty word list itself; the caller writes proverbs.tsv,
// schedule.tsv and withdrawn.tsv first. The validator reports an empty word list as a fault, but a
// build goes through with one.
Run build(const QTemporaryDir &dir)
{
    write_bytes(dir.filePath("overrides.json"), "{}");
    write_bytes(dir.filePath("words.json"), words_json({}));
    return run_tool({"build", "--proverbs", dir.filePath("proverbs.tsv"), "--overrides", dir.filePath("overrides.json"),
                     "--words", dir.filePath("words.json"), "--schedule", dir.filePath("schedule.tsv"), "--withdrawn",
                     dir.filePath("withdrawn.tsv"), "--out", dir.filePath("masal.json")});
}

} // namespace

class TestContentSchedule : public QObject
{
    Q_OBJECT
private slots:
    void mends_only_the_days_of_withdrawn_levels();
    void extends_without_repeating_a_level_within_half_a_year();
    void bad_schedule_files_data();
    void bad_schedule_files();
    void catalogue_deals_the_schedule();
    void build_refuses_what_the_schedule_or_saves_would_trip_on_data();
    void build_refuses_what_the_schedule_or_saves_would_trip_on();
};

// The id "gone" is not among p001 to p400, so its two days, 20261231 and 20270103, need a new
// level while the other four must keep theirs.
void TestContentSchedule::mends_only_the_days_of_withdrawn_levels()
{
    QTemporaryDir dir;
    write_bytes(dir.filePath("proverbs.tsv"), proverbs_tsv(proverbs(400)));
    const QStringList before{"p001", "gone", "p003", "p004", "gone", "p006"};
    write_bytes(dir.filePath("schedule.tsv"), schedule_tsv("20261230", before));

    Run r = schedule(dir);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The choice of the new level is left to the tool: the expected line takes the id from the
    // rewritten file, so report and file have to agree.
    QVERIFY2(r.out_lines().contains("mended 20261231 gone " + scheduled_ids(dir.filePath("schedule.tsv"))[1]),
             qPrintable(r.out));
    const QStringList after = scheduled_ids(dir.filePath("schedule.tsv"));
    QCOMPARE(after.size(), before.size());
    QSet<QString> seen;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] != "gone")
            QCOMPARE(after[i], before[i]);
        // The proverb ids begin with p and "gone" does not, so this shows that the mended days
        // were really filled.
        QVERIFY2(after[i].startsWith(u'p'), qPrintable(after[i]));
        // 400 levels leave room for a new level on each mended day.
        QVERIFY2(!seen.contains(after[i]), qPrintable(after[i]));
        seen.insert(after[i]);
    }

    // A second run finds nothing to mend and changes nothing.
    r = schedule(dir);
    // Mending must settle: if a second run changed anything, days already dealt could shift each
    // time the tool is used.
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.startsWith("0 days mended, 0 days added"), qPrintable(r.out));
    QCOMPARE(scheduled_ids(dir.filePath("schedule.tsv")), after);
}

// From 20261230 up to and including 20271229 is 365 days. Two are there already and have to stay
// first, so 363 are added.
void TestContentSchedule::extends_without_repeating_a_level_within_half_a_year()
{
    QTemporaryDir dir;
    write_bytes(dir.filePath("proverbs.tsv"), proverbs_tsv(proverbs(400)));
    write_bytes(dir.filePath("schedule.tsv"), schedule_tsv("20261230", {"p007", "p008"}));
    const Run r = schedule(dir, {"--until", "20271229"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QStringList ids = scheduled_ids(dir.filePath("schedule.tsv"));
    QCOMPARE(ids.size(), 365);
    QCOMPARE(ids.mid(0, 2), (QStringList{"p007", "p008"}));
    // No level twice within 182 days of itself.
    for (qsizetype i = 0; i + 182 < ids.size(); ++i) {
        // A window of 183 entries spans a day and the 182 after it. If the set is as large as the
        // window, no id occurs in it twice. The last window starts at index 182 and ends at 364.
        const QStringList window = ids.mid(i, 183);
        QCOMPARE(QSet<QString>(window.begin(), window.end()).size(), window.size());
    }
    QVERIFY2(r.out.contains("0 days mended, 363 days added"), qPrintable(r.out));
}

void TestContentSchedule::bad_schedule_files_data()
{
    QTest::addColumn<QByteArray>("tsv");
    QTest::addColumn<QString>("message");
    // The first line is a good entry but not the header; it must be refused, not skipped as if it
    // were one.
    QTest::newRow("no header") << QByteArray("20261230\tp001\n") << "the header must be \"day<TAB>id\"";
    QTest::newRow("a day left out") << QByteArray("day\tid\n20261230\tp001\n20270101\tp002\n")
                                    << "line 3: 20270101 does not follow 20261230";
    // The key has eight digits but February has no 31st, so the date itself has to be checked.
    QTest::newRow("no such date") << QByteArray("day\tid\n20260231\tp001\n") << "line 2: expected a day key and a level id";
    QTest::newRow("no id") << QByteArray("day\tid\n20261230\t\n") << "line 2: expected a day key and a level id";
}

// The tool writes to the same file it reads, so a refused file must come through byte for byte;
// otherwise a typing mistake could cost the whole schedule.
void TestContentSchedule::bad_schedule_files()
{
    QFETCH(QByteArray, tsv);
    QFETCH(QString, message);
    QTemporaryDir dir;
    write_bytes(dir.filePath("proverbs.tsv"), proverbs_tsv(proverbs(3)));
    write_bytes(dir.filePath("schedule.tsv"), tsv);
    const Run r = schedule(dir);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(read_bytes(dir.filePath("schedule.tsv")), tsv);
}

void TestContentSchedule::catalogue_deals_the_schedule()
{
    QTemporaryDir dir;
    write_bytes(dir.filePath("proverbs.tsv"), proverbs_tsv(proverbs(5)));
    // p004 stands on two days running. The build has to carry the schedule as written, without
    // spreading repeats or sorting the ids.
    write_bytes(dir.filePath("schedule.tsv"), schedule_tsv("20261230", {"p004", "p004", "p002"}));
    write_bytes(dir.filePath("withdrawn.tsv"), "id\treason\n");
    Run r = build(dir);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The daily command is given the catalogue and not schedule.tsv, so the days it prints must
    // have been stored by the build. Its last arguments are the first day and the number of days.
    r = run_tool({"daily", "--catalogue", dir.filePath("masal.json"), "20261230", "3"});
    QCOMPARE(r.out_lines(), (QStringList{"20261230 p004", "20261231 p004", "20270101 p002"}));
}

void TestContentSchedule::build_refuses_what_the_schedule_or_saves_would_trip_on_data()
{
    QTest::addColumn<QByteArray>("withdrawn");
    QTest::addColumn<QStringList>("scheduled");
    QTest::addColumn<QString>("message");
    // The test makes p001 to p003, so p002 is a live proverb and a withdrawn id at once.
    QTest::newRow("withdrawn id used again") << QByteArray("id\treason\np002\ta slur\n") << QStringList{"p001"}
                                             << "p002: the id of a withdrawn proverb";
    // p009 is the second id, so it falls on the day after 20261230. The message also tells the
    // user which command mends this.
    QTest::newRow("scheduled level missing") << QByteArray("id\treason\n") << QStringList{"p001", "p009"}
                                             << "20261231: p009 is scheduled but is no level; run zarnivan-tool schedule";
    QTest::newRow("withdrawn list without a reason") << QByteArray("id\treason\np002\n") << QStringList{"p001"}
                                                     << "line 2: expected an id and a reason";
}

// The folder is new for each row, so a masal.json found at the end could only come from this
// build. A refused build must leave no catalogue behind.
void TestContentSchedule::build_refuses_what_the_schedule_or_saves_would_trip_on()
{
    QFETCH(QByteArray, withdrawn);
    QFETCH(QStringList, scheduled);
    QFETCH(QString, message);
    QTemporaryDir dir;
    write_bytes(dir.filePath("proverbs.tsv"), proverbs_tsv(proverbs(3)));
    write_bytes(dir.filePath("schedule.tsv"), schedule_tsv("20261230", scheduled));
    write_bytes(dir.filePath("withdrawn.tsv"), withdrawn);
    const Run r = build(dir);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(dir.filePath("masal.json")));
}

QTEST_GUILESS_MAIN(TestContentSchedule)
#include "test_content_schedule.moc"
