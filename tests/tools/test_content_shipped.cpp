// The shipped catalogue and word list: valid, big enough, and exactly what the
// sources in content/ build.
#include "test_content_fixture.h"

#include <QHash>
#include <QSet>
#include <QTest>

using namespace content_fixture;

// Each test runs the tool through run_tool on paths in the source tree and judges it by its exit
// status, its printed text or the bytes it wrote. They share no state, so they can run in any
// order. Two tests question the shipped files as they stand, one makes them again from their
// sources, and one compares the dealt days with a saved listing. An edit to a source that changes
// the built result fails here until the shipped file is regenerated.
class TestContentShipped : public QObject
{
    Q_OBJECT
private slots:
    void validate_passes_on_shipped_files();
    void stats_meet_the_content_goals();
    void rebuild_gives_the_committed_bytes();
    void next_year_keeps_its_proverbs_but_withdrawn_ones();
};

void TestContentShipped::validate_passes_on_shipped_files()
{
    const Run r = run_tool({"validate", "--catalogue", source_path("assets/masal/masal.json"), "--words",
                            source_path("assets/masal/words_fa.json"), "--drop", source_path("content/words_drop.tsv"),
                            "--scenes", source_path("content/pictures/scenes"), "--kit",
                            source_path("content/pictures/kit"), "--pictures", source_path("assets/masal/img")});
    // Validation is silent when it finds nothing, and comparing the output before the status makes
    // a failure show what was printed.
    QCOMPARE(r.out, QString());
    QCOMPARE(r.status, 0);
}

void TestContentShipped::stats_meet_the_content_goals()
{
    const Run r = run_tool({"stats", "--catalogue", source_path("assets/masal/masal.json"), "--words",
                            source_path("assets/masal/words_fa.json"), "--drop", source_path("content/words_drop.tsv"),
                            "--everyday", source_path("content/everyday_words.txt")});
    QCOMPARE(r.status, 0);
    // Each line of the output is a name, one space and a number; a line of another shape fails the
    // size check before parts[1] is read.
    QHash<QString, double> stats;
    for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        QCOMPARE(parts.size(), 2);
        stats.insert(parts[0], parts[1].toDouble());
    }
    QVERIFY2(stats.value("everyday_words") >= 300, qPrintable(r.out));
    QVERIFY2(stats.value("everyday_coverage") >= 98, qPrintable(r.out));
    // The default of -1 makes a missing statistic fail; without it the lookup would give 0.0 and
    // pass as a perfect score.
    QCOMPARE(stats.value("targets_refused", -1), 0.0);
    QCOMPARE(stats.value("text_words_refused", -1), 0.0);
    QCOMPARE(stats.value("drop_words_accepted", -1), 0.0);
    QVERIFY2(stats.value("levels") >= 365, qPrintable(r.out));
    QVERIFY2(stats.value("hidden_per_round_median") >= 3, qPrintable(r.out));
    QVERIFY2(stats.value("wheel_max") <= 8, qPrintable(r.out));
    QVERIFY2(stats.value("words") > 0, qPrintable(r.out));
}

// The word list first (the catalogue's extra letters depend on it), then the
// catalogue from the rebuilt list, both into a temporary folder.
void TestContentShipped::rebuild_gives_the_committed_bytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString words = dir.filePath("words_fa.json");
    const QString catalogue = dir.filePath("masal.json");

    // The dictionary comes from the system's hunspell package, not from the source tree, so the
    // machine must have that file, and one with other words can change the result.
    Run r = run_tool({"words", "--dictionary", QStringLiteral("/usr/share/hunspell/fa_IR.dic"), "--running-text",
                      source_path("content/fa_generic_words.txt"), "--corpus",
                      source_path("content/fa_freq_opensubtitles2018_50k.txt"), "--proverbs",
                      source_path("content/proverbs.tsv"), "--add", source_path("content/words_add.tsv"), "--drop",
                      source_path("content/words_drop.tsv"), "--out", words});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Compared with QVERIFY2, not QCOMPARE, so that a mismatch prints the command to run and not
    // two large byte arrays.
    QVERIFY2(read_bytes(words) == read_bytes(source_path("assets/masal/words_fa.json")),
             "assets/masal/words_fa.json is out of date: run zarnivan-tool words");

    // The list passed here is the one just rebuilt, already shown equal to the shipped one, so a
    // mismatch below comes from the build step or its own inputs.
    r = run_tool({"build", "--proverbs", source_path("content/proverbs.tsv"), "--overrides",
                  source_path("content/overrides.json"), "--words", words, "--schedule",
                  source_path("content/daily_schedule.tsv"), "--withdrawn", source_path("content/withdrawn.tsv"),
                  "--out", catalogue});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(read_bytes(catalogue) == read_bytes(source_path("assets/masal/masal.json")),
             "assets/masal/masal.json is out of date: run zarnivan-tool build");
}

// The days from 2026-12-30 as the catalogue dealt them before five proverbs were
// withdrawn: the shipped catalogue deals the same proverb on each of them, save
// where that proverb is withdrawn, and then one of its own levels.
void TestContentShipped::next_year_keeps_its_proverbs_but_withdrawn_ones()
{
    // One line for each day, a date, a space and a proverb id; the 365 lines must match the count
    // asked of the daily command below.
    const QStringList before =
        QString::fromUtf8(read_bytes(source_path("tests/tools/data/daily_before_withdrawals.txt"))).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(before.size(), 365);
    QSet<QString> withdrawn;
    // mid(1) skips the header row, and the id is the first tab-separated column.
    for (const QString &line : QString::fromUtf8(read_bytes(source_path("content/withdrawn.tsv"))).split(u'\n').mid(1))
        withdrawn.insert(line.section(u'\t', 0, 0));
    QSet<QString> levels;
    for (const QJsonValue &v : levels_of(source_path("assets/masal/masal.json")))
        levels.insert(v.toObject().value("id").toString());

    const Run r = run_tool({"daily", "--catalogue", source_path("assets/masal/masal.json"), "20261230", "365"});
    QCOMPARE(r.status, 0);
    const QStringList now = r.out_lines();
    QCOMPARE(now.size(), before.size());
    int changed = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QString old_id = before[i].section(u' ', 1);
        const QString new_id = now[i].section(u' ', 1);
        // Line i must name the same date in both listings, or the ids compared below would belong
        // to different days.
        QCOMPARE(now[i].section(u' ', 0, 0), before[i].section(u' ', 0, 0));
        if (old_id == new_id)
            continue;
        ++changed;
        // A day may change only when its old proverb was withdrawn, and its replacement must be an
        // id the catalogue holds.
        QVERIFY2(withdrawn.contains(old_id), qPrintable(before[i] + " became " + now[i]));
        QVERIFY2(levels.contains(new_id), qPrintable(now[i]));
    }
    // Without a single changed day the two checks in the loop would never have run, and the test
    // would prove nothing about withdrawals.
    QVERIFY(changed > 0);
}

QTEST_GUILESS_MAIN(TestContentShipped)
#include "test_content_shipped.moc"
