// The receipt queue: its rules in the save file, and the server settling
// receipts (accepting, rejecting, failing) one at a time while signed in.

#include "game_server.h"
#include "online_fixture.h"
#include "stub_http.h"

#include <QTest>

namespace {

// Runs the receipt queue against a game server whose store API is a stub, then checks three views
// of the same run: the verified signals, the receipts left in the queue and the tokens the store
// was asked about. The tests record receipts first and sign in afterwards, since signing in is
// what sets the queue moving. Server and store stub serve the whole class, so request counts start
// from an index taken inside the test. The last test puts a stub in the server's place to choose
// the reply status.
constexpr const char *PACKAGE = "ir.zarnivan.test";
constexpr const char *STORE_TOKEN = "myket-console-token";

// The Myket purchase API as the game server calls it: tokens starting "good"
// are completed purchases, "bad" ones unknown, "down" ones make it fail.
StubAnswer myket_answer(const StubRequest &r)
{
    // The token is the last path segment, and its prefix picks the answer, so a test row steers
    // the store by its token names alone.
    const QByteArray token = r.path.mid(r.path.lastIndexOf('/') + 1);
    if (token.startsWith("good"))
        return StubAnswer{200, R"({"purchaseState":0,"consumptionState":1})"};
    if (token.startsWith("bad"))
        return StubAnswer{404, R"({"error":"not_found"})"};
    // Reached by the "down" tokens, and equally by a token with neither of the two prefixes above.
    return StubAnswer{500, "{}"};
}

QStringList tokens_of(const QList<Receipt> &queue)
{
    QStringList out;
    for (const Receipt &r : queue)
        out << r.t;
    return out;
}

} // namespace

class TestPurchases : public QObject
{
    Q_OBJECT

    StubHttp store_api{myket_answer};
    // Declared after store_api, so it is destroyed first and the stub outlives the server that
    // calls it.
    GameServer server;
    // Never reset: the tests share one server, so each registration needs an address not used
    // before.
    int accounts = 0;

    bool register_new(OnlineServices &set)
    {
        // wait() sees only signals that arrive while it runs, so this relies on auth_result coming
        // from the event loop after register_account() has returned. A refused registration gives
        // false, as a timeout does.
        QSignalSpy result(&set.account, &Account::auth_result);
        set.account.register_account(QStringLiteral("buyer%1@example.com").arg(++accounts),
                                     QStringLiteral("correct horse"));
        return result.wait(15000) && result.first().at(0).toBool();
    }

    // Purchase tokens the store API has been asked about, in order.
    QStringList checked_since(qsizetype from) const
    {
        QStringList out;
        // The stub's log covers the whole run; `from` is its size noted earlier, which leaves out
        // what other tests caused.
        for (qsizetype i = from; i < store_api.requests().size(); ++i) {
            const QByteArray &path = store_api.requests()[i].path;
            out << QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // The server's store address points at the stub, so its checks end up in myket_answer().
        // Only myket is configured, which the "bazaar" row below depends on.
        QVERIFY(server.start({QStringLiteral("--quiet"), QStringLiteral("--package-name"), QLatin1String(PACKAGE),
                              QStringLiteral("--myket-api"), store_api.url() + QStringLiteral("/myket"),
                              QStringLiteral("--myket-access-token"), QLatin1String(STORE_TOKEN)}));
    }

    void queue_rules()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(StubHttp::closed_url());
        // A token of spaces counts as empty: neither call may queue anything.
        set.purchases.record(QStringLiteral("coins_small"), QStringLiteral("   "), QStringLiteral("myket"));
        set.purchases.record(QStringLiteral("coins_small"), QString(), QStringLiteral("myket"));
        QCOMPARE(set.purchases.pending(), 0);
        for (int i = 1; i <= 50; ++i)
            set.purchases.record(QStringLiteral("coins_small"), QStringLiteral("t%1").arg(i), QStringLiteral("myket"));
        // Token t7 is already queued under another product and store. The first record wins: index
        // 6 must still hold the myket one. Had the duplicate been appended and t1 pushed out, the
        // count would still be 50 but index 6 would hold t8.
        set.purchases.record(QStringLiteral("coins_mega"), QStringLiteral("t7"), QStringLiteral("bazaar"));
        QCOMPARE(set.purchases.pending(), 50);
        QCOMPARE(set.store.pending_receipts.at(6), (Receipt{"coins_small", "t7", "myket"}));
        // The 51st distinct token pushes out the oldest, so the queue runs from t2 to t51.
        set.purchases.record(QStringLiteral("coins_large"), QStringLiteral("t51"), QStringLiteral("bazaar"));
        QCOMPARE(set.purchases.pending(), 50);
        QCOMPARE(set.store.pending_receipts.first().t, QStringLiteral("t2"));
        QCOMPARE(set.store.pending_receipts.last(), (Receipt{"coins_large", "t51", "bazaar"}));
        // The queue is in the save file.
        QCOMPARE(f.start(StubHttp::closed_url()).store.pending_receipts, set.store.pending_receipts);
    }

    void server_settles_receipts_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("store");
        // One bool for each expected signal, in order; the list's size is also the number of
        // receipts that must settle.
        QTest::addColumn<QList<bool>>("verified");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("checked"); // tokens the server asked the store about
        const QStringList three{"good-a1", "good-a2", "good-a3"};
        QTest::newRow("three accepted, in order")
            << three << "myket" << QList<bool>{true, true, true} << QStringList{} << three;
        // A rejected receipt is settled too: it gives a false signal, leaves the queue and lets
        // the next one go.
        QTest::newRow("rejected, then accepted") << QStringList{"bad-b1", "good-b2"} << "myket"
                                                 << QList<bool>{false, true} << QStringList{}
                                                 << QStringList{"bad-b1", "good-b2"};
        // A failing store ends the round: good-c2 is never asked about, and both receipts stay in
        // order.
        QTest::newRow("store failing keeps everything") << QStringList{"down-c1", "good-c2"} << "myket"
                                                        << QList<bool>{} << QStringList{"down-c1", "good-c2"}
                                                        << QStringList{"down-c1"};
        QTest::newRow("store the server cannot check keeps it")
            << QStringList{"good-d1"} << "bazaar" << QList<bool>{} << QStringList{"good-d1"} << QStringList{};
        // The server refuses a token over its length limit with 400, without asking the store.
        const QString too_long = QStringLiteral("good-") + QString(1100, QLatin1Char('x'));
        // The long token has 5 + 1100 = 1105 characters. It settles as false although the store
        // never sees it, so only good-g2 is in the last column.
        QTest::newRow("refused as malformed, then accepted")
            << QStringList{too_long, "good-g2"} << "myket" << QList<bool>{false, true} << QStringList{}
            << QStringList{"good-g2"};
    }
    void server_settles_receipts()
    {
        QFETCH(QStringList, tokens);
        QFETCH(QString, store);
        QFETCH(QList<bool>, verified);
        QFETCH(QStringList, left);
        QFETCH(QStringList, checked);
        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        for (const QString &t : tokens)
            set.purchases.record(QStringLiteral("coins_medium"), t, store);
        const qsizetype before = store_api.requests().size();
        QSignalSpy settled(&set.purchases, &Purchases::verified);
        QVERIFY(register_new(set));
        // In rows where nothing settles the count matches from the start, so there only busy() can
        // hold the wait back.
        QVERIFY(eventually([&] { return settled.count() == verified.size() && !set.purchases.busy(); }));
        // Gives a surplus signal time to arrive, which the exact count below would then catch.
        QTest::qWait(100);
        QCOMPARE(settled.count(), verified.size());
        for (qsizetype i = 0; i < verified.size(); ++i) {
            QCOMPARE(settled[i].at(0).toString(), QStringLiteral("coins_medium"));
            QCOMPARE(settled[i].at(1).toBool(), verified[i]);
        }
        QCOMPARE(tokens_of(set.store.pending_receipts), left);
        // A fresh start shows that the save file agrees with the queue in memory.
        QCOMPARE(tokens_of(f.start(server.url()).store.pending_receipts), left);
        QCOMPARE(checked_since(before), checked);
    }

    void nothing_sent_while_signed_out()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        QVERIFY(f.settle());
        const qsizetype before = store_api.requests().size();
        QSignalSpy settled(&set.purchases, &Purchases::verified);
        set.purchases.record(QStringLiteral("supporter_tip"), QStringLiteral("good-e1"), QStringLiteral("myket"));
        set.purchases.record(QStringLiteral("coins_small"), QStringLiteral("good-e2"), QStringLiteral("myket"));
        // Even an explicit flush must send nothing without an account; the pause after it gives a
        // wrong request time to show up.
        set.purchases.flush();
        QTest::qWait(200);
        QVERIFY(settled.isEmpty());
        QCOMPARE(store_api.requests().size(), before);
        QCOMPARE(set.purchases.pending(), 2);

        // Sent after a sign-in on a later start.
        OnlineServices &later = f.start(server.url());
        QSignalSpy later_settled(&later.purchases, &Purchases::verified);
        QVERIFY(register_new(later));
        QVERIFY(eventually([&] { return later.purchases.pending() == 0; }));
        QCOMPARE(later_settled.count(), 2);
        QCOMPARE(later_settled[0].at(0).toString(), QStringLiteral("supporter_tip"));
        // `before` dates from the signed-out phase, so this also shows that each token was checked
        // just once across both starts.
        QCOMPARE(checked_since(before), (QStringList{"good-e1", "good-e2"}));
    }

    void queued_receipts_go_at_start()
    {
        OnlineFixture f;
        QVERIFY(register_new(f.start(server.url())));
        // Put straight into the saved list instead of through record(), so the receipt is first
        // met by the next start, with the account already signed in.
        f.set->store.pending_receipts.append(Receipt{"coins_large", "good-f1", "myket"});
        QVERIFY(f.set->store.save());
        OnlineServices &set = f.start(server.url());
        QCOMPARE(set.purchases.pending(), 1);
        QVERIFY(!set.purchases.busy()); // waits for the end of the first turn
        QVERIFY(eventually([&] { return set.purchases.pending() == 0; }));
    }

    void replies_that_keep_or_settle_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // True when the reply must take the receipt off the queue, whether the purchase was
        // accepted or refused.
        QTest::addColumn<bool>("settled");
        QTest::newRow("401 keeps, still signed in") << 401 << QByteArray(R"({"error":"bad_token"})") << false;
        QTest::newRow("500 keeps") << 500 << QByteArray() << false;
        QTest::newRow("409 keeps") << 409 << QByteArray("{}") << false;
        QTest::newRow("403 keeps") << 403 << QByteArray(R"({"error":"forbidden"})") << false;
        QTest::newRow("429 keeps") << 429 << QByteArray(R"({"error":"too_many_attempts"})") << false;
        QTest::newRow("400 settles") << 400 << QByteArray(R"({"error":"bad_purchase_token"})") << true;
        QTest::newRow("402 settles") << 402 << QByteArray(R"({"error":"rejected"})") << true;
        // An empty or unreadable body does not matter here: a 2xx status is enough to settle.
        QTest::newRow("204 settles") << 204 << QByteArray() << true;
        QTest::newRow("2xx with a garbled body settles") << 200 << QByteArray("[not json") << true;
    }
    void replies_that_keep_or_settle()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, settled);
        StubHttp stub([&](const StubRequest &r) {
            // The token handed out here must come back in the verify_purchase body checked below.
            if (r.path == "/api/zarnivan/login")
                return StubAnswer{200, R"({"token":"tok-9"})"};
            if (r.path == "/api/zarnivan/verify_purchase")
                return StubAnswer{status, body};
            return StubAnswer{200, "{}"};
        });
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        // Recorded before the login, so the login has a receipt waiting to be sent.
        set.purchases.record(QStringLiteral("coins_mega"), QStringLiteral("pt-1"), QStringLiteral("bazaar"));
        QSignalSpy result(&set.account, &Account::auth_result);
        set.account.login(QStringLiteral("a@b.co"), QStringLiteral("password1"));
        QVERIFY(result.wait(10000));
        // busy() is also false before anything is sent, so the wait first needs a request to have
        // reached the stub, then its reply to be handled.
        QVERIFY(eventually([&] { return !stub.requests_to("/api/zarnivan/verify_purchase").isEmpty() && !set.purchases.busy(); }));
        // Time for an unwanted second attempt to reach the stub before the requests are counted.
        QTest::qWait(50);
        const QList<StubRequest> sent = stub.requests_to("/api/zarnivan/verify_purchase");
        QCOMPARE(sent.size(), 1); // no retry by itself
        QCOMPARE(json_of(sent[0].body), (QJsonObject{{"token", "tok-9"}, {"store", "bazaar"}, {"product_id", "coins_mega"},
                                                     {"purchase_token", "pt-1"}, {"device_id", set.online.device_id()}}));
        QCOMPARE(set.purchases.pending(), settled ? 0 : 1);
        // Matters most for the 401 row: that reply must not sign the account out.
        QVERIFY(set.account.signed_in());
    }
};

QTEST_GUILESS_MAIN(TestPurchases)
#include "test_purchases.moc"
