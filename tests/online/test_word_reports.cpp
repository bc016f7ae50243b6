// "This is a word" reports: queued in the save file, sent one at a time after
// the scores, kept while the server cannot take them, dropped once it has
// them or refuses them for good, and listed by `zarnivan-server reports`.

#include "game_server.h"
#include "online_fixture.h"
#include "stub_http.h"

#include <QProcess>
#include <QTest>

// Follows a reported word from report_word() through the saved queue to the server, and checks
// both ends: what is still queued, and what arrived. Some tests use a game server of their own and
// read its database back with the reports command; the others use a stub to see the order of
// requests or to force a failure. Each test builds its own server and fixture, so none depends on
// another's reports.
class TestWordReports : public QObject
{
    Q_OBJECT

    static QList<PendingReport> queue(OnlineServices &set) { return set.store.pending_reports; }

    // Says only that no request is out. Reports may still be queued, as they are after a reply
    // that keeps them.
    static bool idle(OnlineServices &set)
    {
        return eventually([&] { return !set.online.busy(); });
    }

    // What `zarnivan-server reports` prints for the server's database.
    static QStringList reports(const GameServer &server, const QStringList &extra = {})
    {
        QProcess p;
        p.start(QStringLiteral(ZARNIVAN_SERVER_PATH), QStringList{"reports", "--db", server.db_url()} + extra);
        // A timeout or a non-zero exit becomes a single "failed: " entry, so a comparison that
        // fails prints the command's error text. An empty list therefore means that the command
        // ran and listed nothing.
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return {QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError())};
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void a_report_made_offline_reaches_the_editor_after_a_restart()
    {
        // Not shared with other tests, since this one stops and restarts it.
        GameServer own;
        QVERIFY(own.start({QStringLiteral("--quiet")}));
        OnlineFixture f;
        {
            OnlineServices &set = f.start(own.url());
            QVERIFY(f.settle());
            // Stopped before the reports are made, so sending fails and the queue has to hold
            // them.
            own.stop();
            set.online.report_word(QStringLiteral("کتری"), QStringLiteral("m0012"));
            // The same word from another level is not queued again; the entry keeps the first
            // level, m0012.
            set.online.report_word(QStringLiteral("کتری"), QStringLiteral("m0044"));
            QVERIFY(idle(set));
            QCOMPARE(queue(set), (QList<PendingReport>{{QStringLiteral("کتری"), QStringLiteral("m0012")}}));
        }
        QVERIFY(own.restart());
        // No nickname is needed: the start-up upload sends it.
        OnlineServices &set = f.start(own.url());
        QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
        QVERIFY(f.start(own.url()).store.pending_reports.isEmpty());
        // Columns are the word, its count and the level, separated by tabs.
        QCOMPARE(reports(own), (QStringList{QStringLiteral("کتری\t1\tm0012")}));
    }

    void a_report_the_server_refuses_does_not_block_the_next()
    {
        GameServer own;
        QVERIFY(own.start({QStringLiteral("--quiet")}));
        OnlineFixture f;
        OnlineServices &set = f.start(own.url());
        QVERIFY(f.settle());
        QVERIFY(idle(set));
        // The server refuses this word, so it must leave the queue without appearing in the
        // listing.
        set.online.report_word(QStringLiteral("abc"), QStringLiteral("m0001"));
        // The first report is already out, so the next one has to wait behind it and depends on
        // the refusal being handled.
        QVERIFY(set.online.busy());
        set.online.report_word(QStringLiteral("پتو"), QStringLiteral("m0007"));
        QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
        QCOMPARE(reports(own), (QStringList{QStringLiteral("پتو\t1\tm0007")}));
    }

    void two_devices_count_twice_one_device_once()
    {
        GameServer own;
        QVERIFY(own.start({QStringLiteral("--quiet")}));
        // Each pass makes a new fixture, which the server counts as another device.
        for (int device = 0; device < 2; ++device) {
            OnlineFixture f;
            OnlineServices &set = f.start(own.url());
            QVERIFY(f.settle());
            set.online.report_word(QStringLiteral("جارو"), QStringLiteral("m0003"));
            QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
            // The device's second report of the word, after a restart, is taken and not counted.
            OnlineServices &again = f.start(own.url());
            QVERIFY(f.settle());
            // The first report has already left the queue, so this one is really sent, and it is
            // the server that declines to count it. Four reports from two devices give a count of
            // 2.
            again.online.report_word(QStringLiteral("جارو"), QStringLiteral("m0009"));
            QVERIFY(eventually([&] { return queue(again).isEmpty() && !again.online.busy(); }));
        }
        const QStringList listed = reports(own);
        QCOMPARE(listed.size(), 1);
        // The tab after the 2 keeps a count such as 20 from matching. The level column is left
        // open, since m0003 and m0009 were both reported.
        QVERIFY2(listed.first().startsWith(QStringLiteral("جارو\t2\t")), qPrintable(listed.first()));
        QVERIFY2(reports(own, {"--min", "3"}).isEmpty(), qPrintable(reports(own, {"--min", "3"}).join(u'\n')));
    }

    void scores_go_first_and_one_request_is_out_at_a_time()
    {
        StubHttp stub;
        OnlineFixture f;
        // Saved and then loaded by the second start, so the score below is submitted with a
        // nickname already set.
        f.start(stub.url()).store.nickname = QStringLiteral("Tahmineh");
        f.set->store.save();
        OnlineServices &set = f.start(stub.url());
        QVERIFY(f.settle());
        QVERIFY(idle(set));
        QCOMPARE(set.online.nickname(), QStringLiteral("Tahmineh"));
        // These three calls run without returning to the event loop, so no reply can come between
        // them: the first report goes out and the other two items wait.
        set.online.report_word(QStringLiteral("هویج"), QStringLiteral("m0002"));
        set.online.submit(70, QStringLiteral("rush"));
        set.online.report_word(QStringLiteral("کدو"), QStringLiteral("m0002"));
        QVERIFY(eventually([&] { return queue(set).isEmpty() && set.store.pending_scores.isEmpty() && !set.online.busy(); }));
        QStringList paths;
        for (const StubRequest &r : stub.requests()) {
            if (r.path.startsWith("/api/"))
                paths.append(QString::fromUtf8(r.path));
        }
        // The first report was out when the score came; the score went next, then the second report.
        QCOMPARE(paths, (QStringList{"/api/zarnivan/report_word", "/api/zarnivan/score", "/api/zarnivan/report_word"}));
        const QList<StubRequest> sent = stub.requests_to("/api/zarnivan/report_word");
        // Index 1 is the report that waited behind the score.
        QCOMPARE(json_of(sent[1].body).value("word").toString(), QStringLiteral("کدو"));
        QCOMPARE(json_of(sent[1].body).value("level_id").toString(), QStringLiteral("m0002"));
        QCOMPARE(json_of(sent[1].body).value("device_id").toString(), set.online.device_id());
    }

    void a_report_the_server_cannot_take_now_stays_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("too many this minute") << 429;
        QTest::newRow("database down") << 503;
        QTest::newRow("server fault") << 500;
    }

    void a_report_the_server_cannot_take_now_stays()
    {
        QFETCH(int, status);
        StubHttp stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        QVERIFY(f.settle());
        QVERIFY(idle(set));
        // Switched only once start-up has gone quiet, so the failure meets the report and not
        // earlier requests.
        stub.answer(status, "{\"error\":\"x\"}");
        set.online.report_word(QStringLiteral("مداد"), QStringLiteral("m0005"));
        // Waits for the failed attempt to end, not for an empty queue: the report must still be
        // there afterwards.
        QVERIFY(idle(set));
        QCOMPARE(queue(set).size(), 1);
        stub.answer(200, "{\"counted\":true}");
        // The kept report goes out on this flush, now that the stub accepts it.
        set.online.flush();
        QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
    }
};

QTEST_GUILESS_MAIN(TestWordReports)
#include "test_word_reports.moc"
