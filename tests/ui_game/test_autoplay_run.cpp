// The app run with "--autoplay" as a player would start it: its five kinds of
// output line in order, its exit code, the save it leaves, and the same race
// on every run.

#include "record/save_file.h"
#include "record/save_record.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What is left of one finished run: its exit code, its output and its save.
struct Run
{
    // Stays at -1 if the app never finished, so such a run cannot pass for a good one.
    int exit_code = -1;
    QStringList lines; // the AUTOPLAY lines only
    SaveRecord save;
    bool save_read = false;
};

// Starts the app on the given folder and waits for its end. A run that goes wrong is not reported
// here; it shows in the fields, which keep their defaults.
Run run_bot(const QString &data_dir)
{
    Run run;
    // The leaderboard client talks to a closed loopback port, never the network.
    QFile server(data_dir + QStringLiteral("/server.txt"));
    if (server.open(QIODevice::WriteOnly))
        server.write("http://127.0.0.1:9");
    // The address must be on disk before the app starts.
    server.close();
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the app open its windows on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ZARNIVAN_APP_PATH),
              {QStringLiteral("--autoplay"), QStringLiteral("--data-dir"), data_dir});
    // Three minutes, as a whole game is played; the default wait is just 30 seconds.
    if (!app.waitForFinished(180000)) {
        app.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        app.waitForFinished();
        return run;
    }
    // exitCode() has meaning just after a normal exit, so a crash is given as -1.
    run.exit_code = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
    for (const QString &line : QString::fromUtf8(app.readAllStandardOutput()).split(u'\n')) {
        // The prefix matches the AUTOPLAY_DONE line as well. Other output of the app is dropped.
        if (line.startsWith(QLatin1String("AUTOPLAY")))
            run.lines.append(line.trimmed());
    }
    const SaveFile::Read read = SaveFile::read(data_dir + QStringLiteral("/save.cfg"));
    run.save_read = read.ok();
    if (read.ok())
        run.save = SaveRecord::from_section(read.section);
    return run;
}

} // namespace

// The app is run twice in initTestCase, as each run takes long. The tests then just compare the
// stored results, so their order does not matter.
class TestAutoplayRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void prints_every_stage_in_order_and_ends_with_zero();
    void leaves_the_save_of_a_whole_fresh_game();
    void two_fresh_runs_play_the_same_race();

private:
    QTemporaryDir _first;
    QTemporaryDir _second;
    Run _a;
    Run _b;
};

void TestAutoplayRun::initTestCase()
{
    QVERIFY(_first.isValid() && _second.isValid());
    _a = run_bot(_first.path());
    _b = run_bot(_second.path());
}

void TestAutoplayRun::prints_every_stage_in_order_and_ends_with_zero()
{
    QCOMPARE(_a.exit_code, 0);
    // Counts that depend on play are left open, while the level numbers and the streak of 1 are
    // fixed by starting from an empty folder.
    const QList<QRegularExpression> expected{
        QRegularExpression(QStringLiteral("^AUTOPLAY campaign level done idx=1 coins=\\d+$")),
        QRegularExpression(QStringLiteral("^AUTOPLAY campaign level done idx=2 coins=\\d+$")),
        QRegularExpression(QStringLiteral("^AUTOPLAY daily done streak=1 collected=\\d+$")),
        QRegularExpression(QStringLiteral("^AUTOPLAY rush over score=\\d+ completed=\\d+ words=\\d+$")),
        QRegularExpression(QStringLiteral("^AUTOPLAY_DONE collected=\\d+ coins=\\d+ words_total=\\d+$")),
    };
    // Comes before the loop, which indexes both lists by the same number.
    QCOMPARE(_a.lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(expected[i].match(_a.lines[i]).hasMatch(), qPrintable(_a.lines[i]));
    // Each campaign level pays: the coins grow from the first line to the second.
    const auto coins = [](const QString &line) { return line.section(QStringLiteral("coins="), 1).toInt(); };
    // section() takes what follows "coins=", so "idx=1 coins=120" gives 120. This works because
    // the number ends the line.
    QVERIFY(coins(_a.lines[1]) > coins(_a.lines[0]));
}

void TestAutoplayRun::leaves_the_save_of_a_whole_fresh_game()
{
    QVERIFY(_a.save_read);
    const SaveRecord &save = _a.save;
    QCOMPARE(save.campaign_index, 2);
    QVERIFY(save.achievements.contains(QStringLiteral("daily1")));
    QCOMPARE(save.streak_count, 1);
    QVERIFY(!save.first_run);
    QVERIFY(save.daily_run.isEmpty());
    QStringList modes;
    for (const PendingScore &p : save.pending_scores) {
        QVERIFY(p.score > 0);
        modes.append(p.mode);
    }
    // The server cannot be reached, so the scores are still waiting in the save. Both modes must
    // be there, in any order.
    QVERIFY2(modes.contains(QStringLiteral("rush")) && modes.contains(QStringLiteral("daily")),
             qPrintable(modes.join(u',')));
    // The final line reports what the save holds.
    const QString done = _a.lines.value(4);
    // The space after the number matters: without it, coins=12 would also be found in coins=120.
    // The total below ends the line, so endsWith does that job.
    QVERIFY(done.contains(QStringLiteral("coins=%1 ").arg(save.coins)));
    QVERIFY(done.endsWith(QStringLiteral("words_total=%1").arg(save.words_total)));
}

void TestAutoplayRun::two_fresh_runs_play_the_same_race()
{
    QCOMPARE(_b.exit_code, 0);
    QCOMPARE(_b.lines.size(), _a.lines.size());
    // Index 3 is the rush line, so score, completed and words must all be equal.
    QCOMPARE(_b.lines.value(3), _a.lines.value(3));
}

// The app runs as a process of its own, so the test itself needs no GUI.
QTEST_GUILESS_MAIN(TestAutoplayRun)
#include "test_autoplay_run.moc"
