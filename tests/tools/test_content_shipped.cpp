// The shipped catalogue and word list: valid, big enough, and exactly what the
// sources in content/ build.
#include "test_content_fixture.h"

#include <QHash>
#include <QTest>

using namespace content_fixture;

class TestContentShipped : public QObject
{
    Q_OBJECT
private slots:
    void validate_passes_on_shipped_files();
    void stats_meet_the_content_goals();
    void rebuild_gives_the_committed_bytes();
};

void TestContentShipped::validate_passes_on_shipped_files()
{
    const Run r = run_tool({"validate", "--catalogue", source_path("assets/masal/masal.json"), "--words",
                            source_path("assets/masal/words_fa.json"), "--scenes",
                            source_path("content/pictures/scenes"), "--kit", source_path("content/pictures/kit"),
                            "--pictures", source_path("assets/masal/img")});
    QCOMPARE(r.out, QString());
    QCOMPARE(r.status, 0);
}

void TestContentShipped::stats_meet_the_content_goals()
{
    const Run r = run_tool({"stats", "--catalogue", source_path("assets/masal/masal.json"), "--words",
                            source_path("assets/masal/words_fa.json")});
    QCOMPARE(r.status, 0);
    QHash<QString, double> stats;
    for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        QCOMPARE(parts.size(), 2);
        stats.insert(parts[0], parts[1].toDouble());
    }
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

    Run r = run_tool({"words", "--source", source_path("content/fa_generic_words.txt"), "--filter",
                      source_path("content/words_filter.json"), "--out", words});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(read_bytes(words) == read_bytes(source_path("assets/masal/words_fa.json")),
             "assets/masal/words_fa.json is out of date: run zarnivan-tool words");

    r = run_tool({"build", "--proverbs", source_path("content/proverbs.tsv"), "--overrides",
                  source_path("content/overrides.json"), "--words", words, "--out", catalogue});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(read_bytes(catalogue) == read_bytes(source_path("assets/masal/masal.json")),
             "assets/masal/masal.json is out of date: run zarnivan-tool build");
}

QTEST_GUILESS_MAIN(TestContentShipped)
#include "test_content_shipped.moc"
