// The server client: nickname, score queue, board, online state, and what a
// broken, slow or missing server does to them.

#include "game_server.h"
#include "online_fixture.h"
#include "stub_http.h"

#include "services.h"

#include "platform/fake_clock.h"
#include "platform/fake_credentials.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Net = Online::Net;

// Drives the online client against a running game server and against a scripted HTTP stub, and
// checks what it reports, queues and saves. The game server started at the beginning is shared, so
// its names and scores stay from one test to the next; tests therefore claim names of their own
// and pick scores that still rank as expected. An OnlineFixture stands for one device, and
// starting it again stands for restarting the app over the same saved data. Tests attach a signal
// spy or poll with eventually(), since replies need a turning event loop. Where a test counts
// requests or signals, it first lets the start-up traffic settle.
class TestOnline : public QObject
{
    Q_OBJECT

    GameServer server;

    // The board as the server has it, fetched by `set`.
    static QJsonObject board(OnlineServices &set, const QString &mode)
    {
        // The spy has to exist before the request is made. QSignalSpy::wait() waits for a new
        // emission, so this helper relies on the result arriving on a later turn of the event
        // loop, not inside fetch_board().
        QSignalSpy result(&set.online, &Online::board_result);
        set.online.fetch_board(mode);
        if (!result.wait(10000))
            return {};
        // Argument 0 is the success flag, which is ignored here; argument 1 is the board. A
        // timeout gives an empty object, in which a missing score reads as 0.
        return result.first().at(1).toJsonObject();
    }

    // Waits for the outcome of a claim. False covers both a refusal and no answer within ten
    // seconds, so tests that need the reason use their own spy and read argument 1.
    static bool claim(OnlineServices &set, const QString &name)
    {
        QSignalSpy result(&set.online, &Online::nickname_result);
        set.online.claim_nickname(name);
        return result.wait(10000) && result.first().at(0).toBool();
    }

    // Returns a copy, so a test can still compare the list after a restart of the fixture has
    // replaced the services it came from.
    static QList<PendingScore> queue(OnlineServices &set) { return set.store.pending_scores; }

private slots:
    // Qt Test calls this once before the first test, so what one test stores on this server is
    // seen by those after it.
    void initTestCase() { QVERIFY(server.start({QStringLiteral("--quiet")})); }

    void nickname_validity_data()
    {
        // The rows pin a length of 2 to 18 characters, counted after trimming, and then the
        // characters that are refused wherever they stand inside the name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one character") << "a" << false;
        QTest::newRow("two characters") << "ab" << true;
        QTest::newRow("eighteen") << QString(18, QLatin1Char('x')) << true;
        QTest::newRow("nineteen") << QString(19, QLatin1Char('x')) << false;
        // Six characters as typed, two after trimming, which is just enough. The next row trims to
        // one and fails.
        QTest::newRow("blanks trimmed before counting") << "  ab  " << true;
        QTest::newRow("one character in blanks") << "   a   " << false;
        QTest::newRow("only blanks") << "      " << false;
        QTest::newRow("line break") << "ab\ncd" << false;
        QTest::newRow("carriage return") << "ab\rcd" << false;
        QTest::newRow("inner blank") << "a b" << true;
        QTest::newRow("Persian") << QStringLiteral("رستم دستان") << true;
        // Characters outside the basic plane count once each.
        QTest::newRow("eighteen emoji") << QString::fromUcs4(std::u32string(18, U'\U0001F981').c_str()) << true;
        // Each of these emoji takes two UTF-16 units, so eighteen have a QString size of 36.
        // Counting units would refuse the row above; counting code points accepts 18 and refuses
        // 19.
        QTest::newRow("nineteen emoji") << QString::fromUcs4(std::u32string(19, U'\U0001F981').c_str()) << false;
        QTest::newRow("tab") << "ab\tcd" << false;
        // The literal is split because a hex escape takes as many hex digits as follow: joined up,
        // c and d would become part of the escape.
        QTest::newRow("escape") << "ab\x1b" "cd" << false;
        // The length of 5 is passed explicitly, since without it the conversion would stop at the
        // NUL and test plain "ab", which is valid.
        QTest::newRow("nul") << QString::fromUtf16(u"ab\0cd", 5) << false;
        QTest::newRow("delete") << "ab\x7f" "cd" << false;
        QTest::newRow("next line") << QStringLiteral("ab\u0085cd") << false;
        QTest::newRow("C1 control") << QStringLiteral("ab\u009fcd") << false;
        QTest::newRow("line separator") << QStringLiteral("ab\u2028cd") << false;
        QTest::newRow("paragraph separator") << QStringLiteral("ab\u2029cd") << false;
        // Trimming comes before the check for control characters: a tab at either end disappears,
        // while the inner tab a few rows up is refused.
        QTest::newRow("tabs around trimmed") << "\tab\t" << true;
        QTest::newRow("ideographic spaces around trimmed") << QStringLiteral("\u3000ab\u3000") << true;
        QTest::newRow("byte-order mark trimmed before counting") << QStringLiteral("\ufeffa") << false;
        // The string holds 19 characters, but the mark at the end is trimmed away and leaves 18,
        // the longest length allowed.
        QTest::newRow("byte-order mark not counted") << QString(18, QLatin1Char('x')) + QChar(0xFEFF) << true;
        // Persian spelling uses this joiner within words, so it must be accepted between letters
        // even though it is invisible. A name made up of nothing but such characters is refused
        // further down.
        QTest::newRow("zero-width non-joiner inside") << QStringLiteral("نیم\u200cفاصله") << true;
        // Direction controls can make a name display in another order than it is stored, or
        // disturb the text around it, so these rows expect a refusal although the length is fine.
        QTest::newRow("right-to-left override") << QStringLiteral("Ali\u202e321") << false;
        QTest::newRow("left-to-right mark") << QStringLiteral("\u200eAli") << false;
        QTest::newRow("right-to-left isolate") << QStringLiteral("Ali\u2067x\u2069") << false;
        QTest::newRow("Arabic letter mark") << QStringLiteral("علی\u061c") << false;
        // Four characters long, so the length rule alone would let it through. It fails because
        // nothing in it can be seen.
        QTest::newRow("zero-width characters only") << QStringLiteral("\u200b\u200c\u200d\u2060") << false;
        // Unicode classes this filler as a letter although it shows as blank, so a test for
        // "contains a letter" would not be enough to refuse it.
        QTest::newRow("Hangul fillers only") << QStringLiteral("\u3164\u3164") << false;
        // Marks need a base letter to sit on. Three of them alone are refused, while the row with
        // vowel marks on real letters is accepted.
        QTest::newRow("combining marks only") << QStringLiteral("\u0301\u0302\u0303") << false;
        QTest::newRow("Arabic vowel marks only") << QStringLiteral("\u064e\u064f\u0650") << false;
        QTest::newRow("letters with vowel marks") << QStringLiteral("سَحَر") << true;
        QTest::newRow("Arabic yeh") << QStringLiteral("علي") << true;
    }
    // The same answer as the game server gives the name as it is.
    void nickname_validity()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(Online::nickname_is_valid(name), valid);

        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        // Stays at -1 until the reply arrives, which lets the wait below tell "no answer yet" from
        // an HTTP status.
        int status = -1;
        // A device of its own for each row, so that the rows stay within the server's per-device limit.
        static int row = 0;
        // Nine letters plus the row number padded to 15 digits make 24 characters, the same length
        // as a generated device id. Row 1 ends in fourteen zeros and a 1.
        const QString device = QStringLiteral("namecheck%1").arg(++row, 15, 10, QLatin1Char('0'));
        const QJsonObject body{{"device_id", device}, {"nickname", name}};
        // Posts directly instead of calling claim_nickname(), which trims the name and refuses a
        // bad one without sending it. Only this way does the server judge the raw text, and its
        // rules can be compared with the client's.
        set.online.post_json(Online::api_path(QStringLiteral("nickname")), body,
                             [&](const Reply &reply) { status = reply.code; });
        QVERIFY(eventually([&] { return status >= 0; }));
        // 409: the form is good, but an earlier row's device already holds a name that looks the same.
        if (valid)
            QVERIFY2(status == 200 || status == 409, qPrintable(QString::number(status)));
        else
            QCOMPARE(status, 400);
    }

    void invalid_nickname_sends_nothing()
    {
        StubHttp stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        // Start-up traffic has to be over first, so that it is not mixed up with the claims below.
        QVERIFY(f.settle());
        QSignalSpy result(&set.online, &Online::nickname_result);
        const QStringList names{QStringLiteral("a"), QStringLiteral("ab\ncd"), QStringLiteral("ab\tcd"),
                                QString(19, QLatin1Char('z'))};
        for (const QString &name : names)
            set.online.claim_nickname(name);
        // Counted without waiting: a name refused by the client's own check is reported inside
        // claim_nickname(), unlike a network failure, which is reported on a later turn.
        QCOMPARE(result.count(), names.size());
        for (const auto &args : result) {
            QCOMPARE(args.at(0).toBool(), false);
            QCOMPARE(args.at(1).toString(), QStringLiteral("invalid"));
        }
        // Gives the event loop time to deliver a request, if one had been sent by mistake, before
        // the log is found empty.
        QTest::qWait(50);
        QVERIFY(stub.requests_to("/api/zarnivan/nickname").isEmpty());
        QVERIFY(set.store.nickname.isEmpty());
    }

    void claim_is_trimmed_kept_and_saved()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        QSignalSpy result(&set.online, &Online::nickname_result);
        set.online.claim_nickname(QStringLiteral("  Rostam  "));
        QVERIFY(result.wait(10000));
        QCOMPARE(result.first().at(0).toBool(), true);
        // The second argument is the reason for a failure and is empty on success.
        QCOMPARE(result.first().at(1).toString(), QString());
        QCOMPARE(set.online.nickname(), QStringLiteral("Rostam"));
        QVERIFY(set.online.has_nickname());

        // Starting the same fixture again loads the name from the saved data. The earlier
        // reference belongs to the replaced services and must not be used from here on.
        OnlineServices &again = f.start(server.url());
        QCOMPARE(again.online.nickname(), QStringLiteral("Rostam"));
    }

    void taken_nickname()
    {
        OnlineFixture first;
        QVERIFY(claim(first.start(server.url()), QStringLiteral("Sohrab")));

        // A second fixture counts as another device. A claim from the first one would not show a
        // conflict between two players.
        OnlineFixture second;
        OnlineServices &set = second.start(server.url());
        QSignalSpy result(&set.online, &Online::nickname_result);
        set.online.claim_nickname(QStringLiteral("Sohrab"));
        QVERIFY(result.wait(10000));
        QCOMPARE(result.first().at(0).toBool(), false);
        QCOMPARE(result.first().at(1).toString(), QStringLiteral("taken"));
        QVERIFY(!set.online.has_nickname());
        QVERIFY(set.store.nickname.isEmpty());
    }

    void claim_while_offline()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(StubHttp::closed_url());
        QSignalSpy result(&set.online, &Online::nickname_result);
        set.online.claim_nickname(QStringLiteral("Tahmineh"));
        QVERIFY(result.wait(10000));
        QCOMPARE(result.first().at(0).toBool(), false);
        QCOMPARE(result.first().at(1).toString(), QStringLiteral("offline"));
        // A failed claim also moves the network state, so the rest of the app learns of the lost
        // connection without a separate probe.
        QCOMPARE(set.online.state(), Net::OFFLINE);
        QVERIFY(!set.online.has_nickname());
    }

    void submit_rules_data()
    {
        QTest::addColumn<QStringList>("submits"); // "mode:score", in order
        QTest::addColumn<QStringList>("queued");
        QTest::newRow("120 then 90 keeps 120") << QStringList{"rush:120", "rush:90"} << QStringList{"rush:120"};
        QTest::newRow("90 then 120 raises it") << QStringList{"rush:90", "rush:120"} << QStringList{"rush:120"};
        QTest::newRow("zero ignored") << QStringList{"rush:0"} << QStringList{};
        QTest::newRow("negative ignored") << QStringList{"daily:-5"} << QStringList{};
        // The later daily score of 80 replaces 50 in place, so daily stays in front of rush; the
        // rush score of 10 is below 70 and changes nothing.
        QTest::newRow("one entry per mode, first queued first")
            << QStringList{"daily:50", "rush:70", "daily:80", "rush:10"} << QStringList{"daily:80", "rush:70"};
    }
    void submit_rules()
    {
        QFETCH(QStringList, submits);
        QFETCH(QStringList, queued);
        StubHttp stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        QVERIFY(f.settle());
        // Taken after settling, so that writes made during start-up do not count as a change
        // caused by submit().
        const QByteArray before = f.save_file();
        // The text after the colon is the score and the text before it is the mode: "daily:-5"
        // becomes submit(-5, "daily").
        for (const QString &s : submits)
            set.online.submit(s.section(QLatin1Char(':'), 1).toInt(), s.section(QLatin1Char(':'), 0, 0));
        QStringList got;
        for (const PendingScore &p : queue(set))
            got << p.mode + QLatin1Char(':') + QString::number(p.score);
        QCOMPARE(got, queued);
        if (queued.isEmpty())
            QCOMPARE(f.save_file(), before); // nothing at all: not even a write
        // No nickname: nothing goes to the server, and the queue is in the save file.
        QVERIFY(stub.requests_to("/api/zarnivan/score").isEmpty());
        // Copied before the restart below, which replaces the store this list comes from.
        const QList<PendingScore> kept = queue(set);
        QCOMPARE(f.start(stub.url()).store.pending_scores, kept);
    }

    void queued_scores_wait_for_a_nickname_across_restarts()
    {
        OnlineFixture f;
        {
            OnlineServices &set = f.start(server.url());
            QVERIFY(f.settle());
            set.online.submit(140, QStringLiteral("daily"));
            set.online.submit(260, QStringLiteral("rush"));
        }
        OnlineServices &set = f.start(server.url());
        QVERIFY(f.settle());
        // Both scores survived the restart and neither was sent, because there is still no
        // nickname to send them under.
        QCOMPARE(queue(set).size(), 2);
        QVERIFY(claim(set, QStringLiteral("Gordafarid")));
        // Both conditions matter: the client is also idle after a failed upload, with the score
        // still in the queue.
        QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
        // Asks the server for this device's own entry, so the check covers what was really stored
        // there and not just that the local queue was emptied.
        QCOMPARE(board(set, QStringLiteral("daily")).value("you").toObject().value("score").toInt(), 140);
        QCOMPARE(board(set, QStringLiteral("rush")).value("you").toObject().value("score").toInt(), 260);
        QVERIFY(f.start(server.url()).store.pending_scores.isEmpty());
    }

    void uploads_go_in_queue_order_one_at_a_time()
    {
        // Numbers the uploads as they arrive: daily gets rank 1 and rush gets rank 2. A final
        // last_rank() of 2 then shows that the rush reply was handled last.
        int rank = 0;
        StubHttp stub([&](const StubRequest &r) {
            return StubAnswer{200, r.path.startsWith("/api/zarnivan/score")
                                       ? QByteArray("{\"rank\":") + QByteArray::number(++rank) + "}"
                                       : QByteArray("{}")};
        });
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        // Both scores are submitted before the claim, so they are waiting together when the name
        // arrives and the order of sending can be seen.
        set.online.submit(30, QStringLiteral("daily"));
        set.online.submit(40, QStringLiteral("rush"));
        QVERIFY(claim(set, QStringLiteral("Zal")));
        QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
        const QList<StubRequest> sent = stub.requests_to("/api/zarnivan/score");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(json_of(sent[0].body).value("mode").toString(), QStringLiteral("daily"));
        QCOMPARE(json_of(sent[1].body).value("mode").toString(), QStringLiteral("rush"));
        QCOMPARE(json_of(sent[1].body).value("score").toInt(), 40);
        QCOMPARE(json_of(sent[1].body).value("device_id").toString(), set.online.device_id());
        QCOMPARE(sent[0].content_type, QByteArray("application/json"));
        QCOMPARE(set.online.last_rank(), 2);
    }

    void better_score_during_upload_stays_queued()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        QVERIFY(claim(set, QStringLiteral("Rudabeh")));
        set.online.submit(120, QStringLiteral("rush"));
        // submit() starts the upload at once when a name is held. This check makes sure that the
        // 150 below really is submitted while 120 is on its way.
        QVERIFY(set.online.busy());
        set.online.submit(150, QStringLiteral("rush"));
        // Attached after both submits, so the first signal it sees belongs to the reply for 120.
        QSignalSpy synced(&set.online, &Online::sync_state_changed);
        QVERIFY(synced.wait(10000));
        // The reply for 120 has come: 150 is still waiting, and goes next.
        QCOMPARE(queue(set), (QList<PendingScore>{{QStringLiteral("rush"), 150}}));
        QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
        QCOMPARE(board(set, QStringLiteral("rush")).value("you").toObject().value("score").toInt(), 150);
    }

    void server_error_keeps_the_score()
    {
        StubHttp stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        QVERIFY(f.settle());
        // Writes the name straight into the store and restarts, which gives a client that already
        // has a nickname at start-up without going through a claim.
        set.store.nickname = QStringLiteral("Kaveh");
        QVERIFY(set.store.save());
        f.start(stub.url());
        OnlineServices &again = *f.set;
        QVERIFY(f.settle());
        // Switched on after settling, so the start-up probe still gets a normal answer and the
        // error meets the upload.
        stub.answer(500, "{\"error\":\"internal\"}");
        again.online.submit(75, QStringLiteral("rush"));
        QVERIFY(eventually([&] { return !stub.requests_to("/api/zarnivan/score").isEmpty() && !again.online.busy(); }));
        // An answer of 500 still proves that the server can be reached, so the state stays ONLINE
        // while the score is kept for later.
        QCOMPARE(again.online.state(), Net::ONLINE);
        QCOMPARE(queue(again), (QList<PendingScore>{{QStringLiteral("rush"), 75}}));
        QCOMPARE(again.online.last_rank(), 0);
    }

    // The first upload gets `status` (late enough to submit during it); later ones are taken.
    void first_upload_refused_or_failed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("better"); // a better daily score submitted during the first upload; 0: none
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("left");
        const QStringList both{"daily:30", "rush:40"};
        // A 400 is final for that score: sending it again would bring the same answer and hold up
        // the entries behind it. The client drops it and carries on.
        QTest::newRow("400 drops it, the next goes") << 400 << 0 << both << QStringList{};
        // The refusal concerns 30, but the queue holds 50 by then. The entry therefore stays,
        // keeps its place before rush and is sent next.
        QTest::newRow("400 keeps a better score sent meanwhile")
            << 400 << 50 << QStringList{"daily:30", "daily:50", "rush:40"} << QStringList{};
        // Any of these failures ends the round: rush:40 is not tried, so one upload is seen and
        // both scores remain.
        QTest::newRow("500 keeps") << 500 << 0 << QStringList{"daily:30"} << both;
        QTest::newRow("503 keeps") << 503 << 0 << QStringList{"daily:30"} << both;
        QTest::newRow("429 keeps") << 429 << 0 << QStringList{"daily:30"} << both;
        // The stub's error text here is "refused", not the no_nickname that makes the client claim
        // its name again, so a plain 403 is treated like a passing failure.
        QTest::newRow("403 keeps") << 403 << 0 << QStringList{"daily:30"} << both;
        QTest::newRow("500 keeps the better score")
            << 500 << 50 << QStringList{"daily:30"} << QStringList{"daily:50", "rush:40"};
    }
    void first_upload_refused_or_failed()
    {
        QFETCH(int, status);
        QFETCH(int, better);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, left);
        int scores = 0;
        StubHttp stub([&](const StubRequest &r) {
            if (!r.path.startsWith("/api/zarnivan/score"))
                return StubAnswer{200, "{}"};
            if (++scores == 1)
                return StubAnswer{status, R"({"error":"refused"})", false, 200};
            return StubAnswer{200, R"({"rank":4})"};
        });
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        QVERIFY(f.settle());
        set.online.submit(30, QStringLiteral("daily"));
        set.online.submit(40, QStringLiteral("rush"));
        QVERIFY(claim(set, QStringLiteral("Tus")));
        // The successful claim has already started the first upload. Without that, the better
        // score would be merged into the queue before anything was sent, and the test would miss
        // its case.
        QVERIFY(set.online.busy());
        if (better > 0)
            set.online.submit(better, QStringLiteral("daily"));

        const auto as_text = [](const QList<PendingScore> &scores) {
            QStringList out;
            for (const PendingScore &p : scores)
                out << p.mode + QLatin1Char(':') + QString::number(p.score);
            return out;
        };
        const auto uploads = [&] {
            QStringList out;
            for (const StubRequest &r : stub.requests_to("/api/zarnivan/score")) {
                const QJsonObject body = json_of(r.body);
                out << body.value("mode").toString() + QLatin1Char(':') + QString::number(body.value("score").toInt());
            }
            return out;
        };
        // Waits for the number of uploads and not for an empty queue, because several rows expect
        // scores to be left over.
        QVERIFY(eventually([&] { return uploads().size() == sent.size() && !set.online.busy(); }));
        // A further moment for an upload too many to show up; the comparison below would then
        // fail.
        QTest::qWait(100);
        QCOMPARE(uploads(), sent);
        QCOMPARE(as_text(queue(set)), left);
        QCOMPARE(set.online.last_rank(), sent.size() > 1 ? 4 : 0); // a refusal carries no rank
        QCOMPARE(as_text(f.start(stub.url()).store.pending_scores), left);
    }

    // The game server itself refuses a score above its limit with 400.
    void score_the_server_refuses_does_not_block_the_queue()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        QVERIFY(claim(set, QStringLiteral("Garshasp")));
        set.online.submit(10'000'001, QStringLiteral("rush"));
        QVERIFY(set.online.busy());
        // Submitted while the oversized score is still being uploaded, so it stands behind it in
        // the queue and gets through only if the refused entry is removed.
        set.online.submit(600, QStringLiteral("daily"));
        QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
        QCOMPARE(board(set, QStringLiteral("daily")).value("you").toObject().value("score").toInt(), 600);
        QVERIFY(!board(set, QStringLiteral("rush")).contains("you"));
    }

    // A server that has lost this device (its records, or another server
    // address) answers 403 no_nickname: the saved name is claimed again.
    void server_that_lost_the_device_data()
    {
        QTest::addColumn<bool>("taken"); // another player holds the name on the new server
        QTest::newRow("name still free") << false;
        QTest::newRow("name taken there") << true;
    }
    void server_that_lost_the_device()
    {
        QFETCH(bool, taken);
        // This test uses two fresh servers instead of the shared one, because the second must know
        // nothing about the device.
        GameServer first;
        QVERIFY(first.start({QStringLiteral("--quiet")}));
        OnlineFixture f;
        {
            OnlineServices &set = f.start(first.url());
            QVERIFY(claim(set, QStringLiteral("Rostam")));
            set.online.submit(120, QStringLiteral("rush"));
            QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
        }
        GameServer second;
        QVERIFY(second.start({QStringLiteral("--quiet")}));
        // Another device takes the name first, so the client's automatic claim on the second
        // server will be refused.
        if (taken) {
            OnlineFixture other;
            QVERIFY(claim(other.start(second.url()), QStringLiteral("Rostam")));
        }
        // The same device, with its saved name, now talks to a server that has never seen it.
        OnlineServices &set = f.start(second.url());
        QVERIFY(f.settle());
        QCOMPARE(set.online.nickname(), QStringLiteral("Rostam"));
        // With the name free, the 300 is answered with 403, the client claims "Rostam" again and
        // then sends the 300 once more, without any call from the test.
        set.online.submit(300, QStringLiteral("rush"));
        if (!taken) {
            QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
            // Nobody else has a score on this new server, so the first row must be this player's.
            const QJsonObject top = board(set, QStringLiteral("rush")).value("top").toArray().at(0).toObject();
            QCOMPARE(top.value("score").toInt(), 300);
            QCOMPARE(top.value("nickname").toString(), QStringLiteral("Rostam"));
            QCOMPARE(set.online.nickname(), QStringLiteral("Rostam"));
            return;
        }
        // The board asks for another name; the score waits for it.
        QVERIFY(eventually([&] { return !set.online.has_nickname() && !set.online.busy(); }));
        QCOMPARE(queue(set).size(), 1);
        // The name is gone from the saved data as well, so a restart does not bring back a name
        // that belongs to someone else here.
        QVERIFY(f.start(second.url()).store.nickname.isEmpty());
        OnlineServices &again = *f.set;
        QVERIFY(claim(again, QStringLiteral("Rostam2")));
        QVERIFY(eventually([&] { return queue(again).isEmpty() && !again.online.busy(); }));
        QCOMPARE(board(again, QStringLiteral("rush")).value("you").toObject().value("score").toInt(), 300);
    }

    void server_down_then_back()
    {
        // A server of its own, since stopping the shared one would break the tests that follow.
        GameServer own;
        QVERIFY(own.start({QStringLiteral("--quiet")}));
        OnlineFixture f;
        OnlineServices &set = f.start(own.url());
        QVERIFY(f.settle());
        QCOMPARE(set.online.state(), Net::ONLINE);
        QVERIFY(claim(set, QStringLiteral("Manijeh")));

        own.stop();
        QSignalSpy state(&set.online, &Online::sync_state_changed);
        set.online.submit(210, QStringLiteral("rush"));
        set.online.submit(90, QStringLiteral("daily"));
        QVERIFY(eventually([&] { return set.online.state() == Net::OFFLINE && !set.online.busy(); }));
        // Two submits but one signal: the second score joins the queue while the first upload is
        // under way, and that failure ends the round without trying the second.
        QCOMPARE(state.count(), 1);
        QCOMPARE(queue(set).size(), 2);
        QCOMPARE(f.start(own.url()).store.pending_scores.size(), 2); // kept in the save file
        OnlineServices &later = *f.set;
        QVERIFY(f.settle());
        QCOMPARE(later.online.state(), Net::OFFLINE);
        // The probe and the upload fail separately. Waiting for both keeps a late failure from the
        // old outage out of the recovery below.
        QVERIFY(eventually([&] { return !later.online.busy(); })); // the start-up upload has failed too

        QVERIFY(own.restart());
        // Starts the waiting uploads by hand. The client keeps its address, so the server has to
        // come back at the same one; the successful replies then set the state to ONLINE again.
        later.online.flush();
        QVERIFY(eventually([&] { return queue(later).isEmpty() && !later.online.busy(); }));
        QCOMPARE(later.online.state(), Net::ONLINE);
        QCOMPARE(board(later, QStringLiteral("rush")).value("you").toObject().value("score").toInt(), 210);
        QCOMPARE(board(later, QStringLiteral("daily")).value("you").toObject().value("score").toInt(), 90);
    }

    void slow_server_times_out()
    {
        StubHttp stub;
        stub.stall();
        OnlineFixture f;
        f.point_at(stub.url());
        // Built by hand instead of with the fixture's start(), because the shorter timeout has to
        // be set before the first probe goes out.
        f.set = std::make_unique<OnlineServices>(f.clock, f.dir.path(), &f.credentials, f.billing);
        OnlineServices &set = *f.set;
        set.online.set_timeout(0.5);
        set.start();
        QVERIFY(f.settle());
        QCOMPARE(set.online.state(), Net::OFFLINE);
        // Shows that the probe reached the stub, so the offline state comes from the missing
        // answer and not from a refused connection.
        QVERIFY(!stub.requests_to("/healthz").isEmpty());

        QSignalSpy result(&set.online, &Online::nickname_result);
        set.online.claim_nickname(QStringLiteral("Faramarz"));
        QVERIFY(result.wait(10000));
        QCOMPARE(result.first().at(1).toString(), QStringLiteral("offline"));
    }

    void request_limit_is_eight_seconds()
    {
        StubHttp stub;
        stub.stall();
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        QElapsedTimer timer;
        timer.start();
        QVERIFY(eventually([&] { return set.online.state() == Net::OFFLINE; }, 20000));
        const qint64 waited = timer.elapsed();
        qInfo("the probe gave up after %lld ms", waited);
        // The timer starts after the client does, so the measured time can fall a little short of
        // eight seconds; half a second is allowed for that. The upper bound is the 20 second wait
        // above.
        QVERIFY(waited >= 7500);
    }

    void garbled_replies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>oops</html>");
        // The rank sits inside an array, where the client does not look for it: last_rank() must
        // stay 0, not become 3.
        QTest::newRow("a JSON array") << QByteArray("[{\"rank\":3}]");
        QTest::newRow("missing fields") << QByteArray("{}");
        QTest::newRow("fields of the wrong kind")
            << QByteArray("{\"nickname\":7,\"rank\":\"first\",\"you\":[1],\"top\":\"none\"}");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("cut short") << QByteArray("{\"rank\":");
    }
    void garbled_replies()
    {
        QFETCH(QByteArray, body);
        StubHttp stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        QVERIFY(f.settle());
        // Set after the probe, so the bad body meets the claim, the upload and the board fetch.
        stub.answer(200, body);

        QVERIFY(claim(set, QStringLiteral("  Siavash ")));
        // The client keeps its own trimmed text and not what the reply says, so even a reply with
        // 7 as the nickname leaves "Siavash".
        QCOMPARE(set.online.nickname(), QStringLiteral("Siavash"));

        set.online.submit(55, QStringLiteral("rush"));
        // Status 200 alone marks a score as delivered. If an unreadable body counted as a failure,
        // the same score would be sent again and again.
        QVERIFY(eventually([&] { return queue(set).isEmpty() && !set.online.busy(); }));
        QCOMPARE(set.online.last_rank(), 0);

        QSignalSpy result(&set.online, &Online::board_result);
        set.online.fetch_board(QStringLiteral("daily"), 20);
        QVERIFY(result.wait(10000));
        // An unreadable board still counts as a successful fetch; what is false is reserved for
        // requests that fail.
        QCOMPARE(result.first().at(0).toBool(), true);
        QCOMPARE(stub.requests().last().path, QByteArray("/api/zarnivan/board"));
        QCOMPARE(stub.requests().last().method, QByteArray("POST"));
        const QJsonObject sent = QJsonDocument::fromJson(stub.requests().last().body).object();
        QCOMPARE(sent.value("mode").toString(), QStringLiteral("daily"));
        QCOMPARE(sent.value("limit").toInt(), 20);
        QCOMPARE(sent.value("device_id").toString(), set.online.device_id());
    }

    void board_and_last_rank()
    {
        OnlineFixture a;
        OnlineServices &first = a.start(server.url());
        QVERIFY(claim(first, QStringLiteral("Bizhan")));
        // Higher than the rush scores other tests leave on the shared server, so rank 1 holds
        // whichever of them ran before. The 8000 below then comes second.
        first.online.submit(9000, QStringLiteral("rush"));
        QVERIFY(eventually([&] { return queue(first).isEmpty() && !first.online.busy(); }));
        QCOMPARE(first.online.last_rank(), 1);

        OnlineFixture b;
        OnlineServices &second = b.start(server.url());
        QVERIFY(claim(second, QStringLiteral("Giv")));
        second.online.submit(8000, QStringLiteral("rush"));
        QVERIFY(eventually([&] { return queue(second).isEmpty() && !second.online.busy(); }));
        QCOMPARE(second.online.last_rank(), 2);

        // A daily score ranks first there; the rush board then brings the rush rank back.
        second.online.submit(5, QStringLiteral("daily"));
        QVERIFY(eventually([&] { return queue(second).isEmpty() && !second.online.busy(); }));
        const QJsonObject daily = board(second, QStringLiteral("daily"));
        // Fetching a board also updates last_rank(). The expected daily rank is read from the same
        // reply, because earlier tests have left daily scores that decide the place of a 5.
        QCOMPARE(second.online.last_rank(), daily.value("you").toObject().value("rank").toInt());
        const QJsonObject rush = board(second, QStringLiteral("rush"));
        QCOMPARE(second.online.last_rank(), 2);
        const QJsonArray top = rush.value("top").toArray();
        QVERIFY(top.size() >= 2);
        QCOMPARE(top.at(0).toObject().value("nickname").toString(), QStringLiteral("Bizhan"));
        QCOMPARE(top.at(0).toObject().value("score").toInt(), 9000);
    }

    void failed_board_fetch_reports_and_keeps_rank()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(StubHttp::closed_url());
        QSignalSpy result(&set.online, &Online::board_result);
        set.online.fetch_board();
        QVERIFY(result.wait(10000));
        QCOMPARE(result.first().at(0).toBool(), false);
        // On failure the board argument is an empty object, so a receiver has to look at the flag
        // to tell this from a board without entries.
        QVERIFY(result.first().at(1).toJsonObject().isEmpty());
        QCOMPARE(set.online.last_rank(), 0);
    }

    void server_override_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no file
        QTest::addColumn<QString>("base");
        QTest::newRow("no file") << QByteArray() << Online::DEFAULT_BASE;
        // QByteArray("") is empty but not null, so this row writes an empty file, while
        // QByteArray() above writes none.
        QTest::newRow("empty") << QByteArray("") << Online::DEFAULT_BASE;
        QTest::newRow("blanks only") << QByteArray("  \n\t ") << Online::DEFAULT_BASE;
        QTest::newRow("trimmed") << QByteArray("  http://10.0.0.2:8080 \n") << QStringLiteral("http://10.0.0.2:8080");
    }
    void server_override()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, base);
        OnlineFixture f;
        if (!file.isNull()) {
            // The file is closed when this block ends, so its content is on disk before the client
            // reads it.
            QFile out(f.dir.filePath(QStringLiteral("server.txt")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        f.set = std::make_unique<OnlineServices>(f.clock, f.dir.path(), &f.credentials, f.billing);
        // Runs the two start-up steps by hand, data first and then the client, and reads the
        // address without letting the event loop turn.
        f.set->store.load_data();
        f.set->online.start();
        QCOMPARE(f.set->online.base_url(), base);
    }

    void unusable_address_goes_offline_at_once()
    {
        OnlineFixture f;
        f.point_at(QStringLiteral("not an address"));
        f.set = std::make_unique<OnlineServices>(f.clock, f.dir.path(), &f.credentials, f.billing);
        f.set->start();
        QVERIFY(f.settle());
        // Attached after start-up, whose own failure would otherwise be included in the counts
        // below.
        QSignalSpy state(&f.set->online, &Online::sync_state_changed);
        QSignalSpy result(&f.set->online, &Online::nickname_result);
        f.set->online.claim_nickname(QStringLiteral("Arash"));
        QCOMPARE(f.set->online.state(), Net::OFFLINE);
        // The state change is signalled inside the call, before the event loop turns, while the
        // result of the claim follows later. Code that reacts to the state must expect it during
        // claim_nickname().
        QCOMPARE(state.count(), 1);
        QVERIFY(result.isEmpty()); // the outcome comes on a later turn
        QVERIFY(result.wait(5000));
        QCOMPARE(result.first().at(1).toString(), QStringLiteral("offline"));
        // A second failed start signals again, though the state stays.
        f.set->online.ping();
        // Checked without waiting, so this signal too must come from within ping().
        QCOMPARE(state.count(), 2);
    }

    void device_id_is_made_once()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(StubHttp::closed_url());
        const QString id = set.online.device_id();
        QCOMPARE(id.size(), 24);
        // Checks the characters against the client's own alphabet, so a changed alphabet does not
        // need a change here.
        for (const QChar c : id)
            QVERIFY(QByteArray(Online::DEVICE_ID_ALPHABET).contains(char(c.unicode())));
        // Retries for a while, because the id may reach the save file some time after start-up.
        // The restart below must not come before that.
        QTRY_VERIFY(f.save_file().contains(id.toLatin1()));
        QCOMPARE(f.start(StubHttp::closed_url()).online.device_id(), id);

        OnlineFixture other;
        QVERIFY(other.start(StubHttp::closed_url()).online.device_id() != id);
    }

    void container_probes_and_flushes_after_the_first_turn()
    {
        QTemporaryDir dir;
        {
            QFile file(dir.filePath(QStringLiteral("server.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(server.url().toUtf8());
        }
        // The clock and credentials are handed over as pointers, so they are declared ahead of
        // both Services objects and outlive them.
        FakeClock clock;
        FakeCredentials credentials;
        Platform platform;
        platform.clock = &clock;
        platform.data_dir = dir.path();
        platform.credentials = &credentials;
        {
            // This scope ends the first app run completely before a second one opens the same data
            // directory.
            Services services(platform);
            services.start();
            Online *online = services.online();
            QCOMPARE(online->state(), Net::UNKNOWN); // the probe waits for the event loop
            QVERIFY(eventually([&] { return online->state() == Net::ONLINE; }));
            QSignalSpy result(online, &Online::nickname_result);
            online->claim_nickname(QStringLiteral("Esfandiar"));
            QVERIFY(result.wait(10000));
            QVERIFY(result.first().at(0).toBool());
            // A score left queued when the app closed.
            services.store()->pending_scores.append(PendingScore{QStringLiteral("rush"), 4321});
            // The score goes straight into the store and is saved by hand. With a nickname held,
            // submit() would have begun uploading it at once.
            QVERIFY(services.store()->save());
        }
        Services services(platform);
        services.start();
        QCOMPARE(services.store()->pending_scores.size(), 1);
        // The score is loaded but nothing is being sent yet: start() leaves the upload to the
        // event loop, which first turns in the wait below.
        QVERIFY(!services.online()->busy());
        QVERIFY(eventually([&] { return services.store()->pending_scores.isEmpty() && !services.online()->busy(); }));
        // The rank can only come from the reply to the waiting score, since this run has submitted
        // nothing itself. Its exact value depends on the scores of earlier tests, so any positive
        // rank will do.
        QVERIFY(services.online()->last_rank() > 0);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The application object is needed for the
// event loop that the network replies and signal waits depend on.
QTEST_GUILESS_MAIN(TestOnline)
#include "test_online.moc"
