// The e-mail account: local checks, register and login against the real
// server, the reason of every failure, the token kept out of the save file,
// one request per press, and sign-out.

#include "game_server.h"
#include "online_fixture.h"
#include "stub_http.h"

#include <QTest>

// Drives Account through sign-up, login and sign-out and checks the signals, the stored state and
// the requests that come of it. Tests that need true server behaviour mostly share one GameServer,
// started once, so its accounts outlive a test and each test registers an address of its own;
// tests that need a chosen reply or a count of requests use a StubHttp. An OnlineFixture holds the
// services, and a second start() on it plays a restart of the app with the same folder and
// credentials. sign_in() turns the auth_result signal into a value.
class TestAccount : public QObject
{
    Q_OBJECT

    GameServer server;
    const QString password = QStringLiteral("correct horse");

    struct Outcome
    {
        bool ok = false;
        QString reason;
    };

    // Presses register or login and returns the first auth_result. The spy is made before the call
    // because a local check may answer within it.
    static Outcome sign_in(OnlineServices &set, bool create, const QString &email, const QString &password)
    {
        QSignalSpy result(&set.account, &Account::auth_result);
        if (create)
            set.account.register_account(email, password);
        else
            set.account.login(email, password);
        // wait() only counts signals that come after it starts, so a result already in the spy
        // must skip it or it would sit out the 15 seconds.
        if (result.isEmpty() && !result.wait(15000))
            return {false, QStringLiteral("(no answer)")};
        return {result.first().at(0).toBool(), result.first().at(1).toString()};
    }

private slots:
    void initTestCase() { QVERIFY(server.start({QStringLiteral("--quiet"), QStringLiteral("--attempt-limit"), QStringLiteral("1000")})); }

    void email_check_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "a@b.co" << true;
        QTest::newRow("blanks around") << "  a@b.co \t" << true;
        // A dot inside the domain is enough, even with another at its end; in a@x. below, the only
        // dot is the last character.
        QTest::newRow("dot at the end of the domain") << "a@x.y." << true;
        QTest::newRow("domain without a dot") << "a@x" << false;
        QTest::newRow("domain ending in its only dot") << "a@x." << false;
        QTest::newRow("domain starting with a dot") << "a@.y" << false;
        QTest::newRow("nothing before @") << "@x.y" << false;
        QTest::newRow("nothing after @") << "ab.c@" << false;
        QTest::newRow("two @") << "a@b@x.y" << false;
        QTest::newRow("inner space") << "a b@x.y" << false;
        QTest::newRow("no @") << "ab.cd" << false;
        QTest::newRow("too short") << "a@" << false;
        // 248 letters and the 6 characters of @x.com make 254, the longest address taken; one more
        // letter is refused.
        QTest::newRow("254 characters") << QString(248, QLatin1Char('a')) + "@x.com" << true;
        QTest::newRow("255 characters") << QString(249, QLatin1Char('a')) + "@x.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void email_check()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(Account::email_is_valid(email), valid);
    }

    void password_check_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << "" << "password_short";
        // Long enough by count, yet refused: a password of blanks alone is treated as short, while
        // the padded one below passes with 1 + 6 + 1 = 8 characters.
        QTest::newRow("eight blanks") << "        " << "password_short";
        QTest::newRow("seven") << "abcdefg" << "password_short";
        QTest::newRow("eight") << "abcdefgh" << "";
        QTest::newRow("blanks count as typed") << " abcdef " << "";
        QTest::newRow("128") << QString(128, QLatin1Char('p')) << "";
        QTest::newRow("129") << QString(129, QLatin1Char('p')) << "password_long";
        QTest::newRow("Persian") << QStringLiteral("گذرواژه‌ام") << "";
        // Each of these takes two UTF-16 units, so QString::size() gives 8; the check must count
        // code points to see 4.
        QTest::newRow("four emoji are four characters")
            << QString::fromUcs4(std::u32string(4, U'\U0001F511').c_str()) << "password_short";
    }
    void password_check()
    {
        QFETCH(QString, password);
        QFETCH(QString, problem);
        QCOMPARE(Account::password_problem(password), problem);
    }

    void local_check_failures_send_nothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bad e-mail") << "not-an-address" << "long enough" << "invalid_email";
        QTest::newRow("short password") << "a@b.co" << "short" << "password_short";
        QTest::newRow("long password") << "a@b.co" << QString(129, QLatin1Char('x')) << "password_long";
        // Both fields are wrong here; the address decides the reason.
        QTest::newRow("e-mail checked first") << "a@b" << "" << "invalid_email";
    }
    void local_check_failures_send_nothing()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, reason);
        StubHttp stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        // Register and login must refuse alike, so both are pressed with each row.
        for (bool create : {true, false}) {
            const Outcome out = sign_in(set, create, email, password);
            QCOMPARE(out.ok, false);
            QCOMPARE(out.reason, reason);
        }
        QVERIFY(!set.account.busy());
        // Gives a request sent by mistake time to reach the stub, which needs this event loop to
        // read it.
        QTest::qWait(50);
        QVERIFY(stub.requests_to("/api/zarnivan/register").isEmpty());
        QVERIFY(stub.requests_to("/api/zarnivan/login").isEmpty());
    }

    void register_then_login()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        // Records the order of the two signals: auth_changed has to come first, so a listener of
        // auth_result finds the account already changed.
        QStringList order;
        connect(&set.account, &Account::auth_changed, this, [&] { order << QStringLiteral("changed"); });
        connect(&set.account, &Account::auth_result, this, [&] { order << QStringLiteral("result"); });

        const Outcome made = sign_in(set, true, QStringLiteral("  Roya@Example.com "), password);
        QVERIFY2(made.ok, qPrintable(made.reason));
        QCOMPARE(order, (QStringList{"changed", "result"}));
        QVERIFY(set.account.signed_in());
        // Kept as the server keeps it.
        QCOMPARE(set.account.email(), QStringLiteral("roya@example.com"));
        const QString token = set.account.token();
        QVERIFY(!token.isEmpty());

        // The token lives in credential storage, never in the save file.
        QCOMPARE(f.credentials.read(QLatin1String(Store::TOKEN_KEY)), token);
        QVERIFY(!f.save_file().contains(token.toUtf8()));
        QVERIFY(!f.save_file().contains("account_token"));
        // The address does belong in the file, which also shows that the file was written and the
        // two checks before it did not pass on an empty one.
        QVERIFY(f.save_file().contains("roya@example.com"));

        // This destroys the first set, so its reference must not be touched from here on; the new
        // set finds the sign-in in the same folder and credentials.
        OnlineServices &again = f.start(server.url());
        QVERIFY(again.account.signed_in());
        QCOMPARE(again.account.token(), token);
        QCOMPARE(again.account.email(), QStringLiteral("roya@example.com"));

        again.account.sign_out();
        const Outcome in = sign_in(again, false, QStringLiteral("roya@example.com"), password);
        QVERIFY2(in.ok, qPrintable(in.reason));
        QVERIFY(again.account.signed_in());
        // A new login gets a new token, not the one given at registration.
        QVERIFY(again.account.token() != token);
    }

    void server_refusals()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        QVERIFY(sign_in(set, true, QStringLiteral("kaveh@example.com"), password).ok);
        set.account.sign_out();

        Outcome out = sign_in(set, false, QStringLiteral("kaveh@example.com"), QStringLiteral("wrong password"));
        QCOMPARE(out.ok, false);
        QCOMPARE(out.reason, QStringLiteral("bad_credentials"));
        // Differs from the registered address only in its capital K, which does not make it
        // another account.
        out = sign_in(set, true, QStringLiteral("Kaveh@example.com"), password);
        QCOMPARE(out.ok, false);
        QCOMPARE(out.reason, QStringLiteral("email_taken"));
        QVERIFY(!set.account.signed_in());
        QVERIFY(set.store.account_email.isEmpty());
    }

    void throttle()
    {
        // Needs its own server, since a limit of 2 failures would otherwise apply to the other
        // tests as well.
        GameServer strict;
        QVERIFY(strict.start({QStringLiteral("--quiet"), QStringLiteral("--login-fail-limit"), QStringLiteral("2")}));
        OnlineFixture f;
        OnlineServices &set = f.start(strict.url());
        QVERIFY(sign_in(set, true, QStringLiteral("rostam@example.com"), password).ok);
        set.account.sign_out();
        // The two wrong passwords use up the limit and still get the plain reason; the third try
        // is the one refused for its number.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(sign_in(set, false, QStringLiteral("rostam@example.com"), QStringLiteral("not the one")).reason,
                     QStringLiteral("bad_credentials"));
        // Now even the right password waits out the window.
        QCOMPARE(sign_in(set, false, QStringLiteral("rostam@example.com"), password).reason,
                 QStringLiteral("too_many_attempts"));
        QVERIFY(!set.account.signed_in());
    }

    // The server's own error text wins when it is a string; otherwise the status picks the reason
    // (401, 409 and 429 have their own) and the rest of these rows become offline. A 2xx reply
    // without a usable token is a failure like the others.
    void reasons_of_replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("401 without error") << 401 << QByteArray() << "bad_credentials";
        QTest::newRow("409 without error") << 409 << QByteArray("{}") << "email_taken";
        QTest::newRow("409 with its own error") << 409 << QByteArray("{\"error\":\"name_reserved\"}") << "name_reserved";
        QTest::newRow("429 without error") << 429 << QByteArray("[]") << "too_many_attempts";
        QTest::newRow("500 without error") << 500 << QByteArray("<html>") << "offline";
        QTest::newRow("2xx without a token") << 200 << QByteArray("{\"email\":\"a@b.co\"}") << "offline";
        QTest::newRow("2xx with an empty token") << 200 << QByteArray("{\"token\":\"\"}") << "offline";
        QTest::newRow("2xx without a token, with error") << 200 << QByteArray("{\"error\":\"later\"}") << "later";
        // 5 is no string, so the row falls back to the reason of status 401.
        QTest::newRow("error of the wrong kind") << 401 << QByteArray("{\"error\":5}") << "bad_credentials";
    }
    void reasons_of_replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        StubHttp stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        stub.answer(status, body);
        QSignalSpy changed(&set.account, &Account::auth_changed);
        // The blanks are there to be told apart: those around the address are trimmed before
        // sending, those of the password are not.
        const Outcome out = sign_in(set, false, QStringLiteral(" a@b.co "), QStringLiteral("  spaced  "));
        QCOMPARE(out.ok, false);
        QCOMPARE(out.reason, reason);
        // A failed sign-in changes nothing, so only auth_result may be heard.
        QVERIFY(changed.isEmpty());
        QVERIFY(!set.account.signed_in());
        const QList<StubRequest> sent = stub.requests_to("/api/zarnivan/login");
        QCOMPARE(sent.size(), 1);
        const QJsonObject request = json_of(sent[0].body);
        QCOMPARE(request.value("email").toString(), QStringLiteral("a@b.co"));
        QCOMPARE(request.value("password").toString(), QStringLiteral("  spaced  ")); // as typed
        QCOMPARE(request.value("device_id").toString(), set.online.device_id());
    }

    void offline_sign_in()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(StubHttp::closed_url());
        const Outcome out = sign_in(set, true, QStringLiteral("a@b.co"), password);
        QCOMPARE(out.ok, false);
        QCOMPARE(out.reason, QStringLiteral("offline"));
    }

    void double_press_sends_one_request()
    {
        StubHttp stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        stub.answer(200, "{\"token\":\"t0k3n\",\"email\":\"a@b.co\"}");
        QSignalSpy result(&set.account, &Account::auth_result);
        set.account.register_account(QStringLiteral("a@b.co"), password);
        // busy() turns true within the call, before the event loop has run; the two presses after
        // it are then dropped, with no request or result of their own.
        QVERIFY(set.account.busy());
        set.account.register_account(QStringLiteral("a@b.co"), password);
        set.account.login(QStringLiteral("a@b.co"), password);
        QVERIFY(result.wait(10000));
        // A second result or request could still be under way when the first result arrives, so it
        // gets time to show up.
        QTest::qWait(100);
        QCOMPARE(result.count(), 1);
        QVERIFY(result.first().at(0).toBool());
        QVERIFY(!set.account.busy());
        QCOMPARE(stub.requests_to("/api/zarnivan/register").size(), 1);
        QVERIFY(stub.requests_to("/api/zarnivan/login").isEmpty());
    }

    void sign_out_tells_the_server()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        QVERIFY(sign_in(set, true, QStringLiteral("gordafarid@example.com"), password).ok);
        const QString token = set.account.token();
        set.account.sign_out();
        // The old token soon no longer opens the account's cloud copy (the
        // logout is not waited for, so this asks a few times).
        int code = -1;
        for (int i = 0; i < 20 && code != 401; ++i) {
            // -1 stands for no reply yet. The callback writes to this local variable, so each
            // round waits for its reply before the next begins.
            code = -1;
            // A body with the token and no save asks for the copy; 401 means the server has
            // dropped the session.
            set.online.post_json(Online::api_path(QStringLiteral("save")), {{"token", token}},
                                 [&](const Reply &r) { code = r.code; });
            QVERIFY(eventually([&] { return code != -1; }));
            if (code != 401)
                QTest::qWait(100);
        }
        QCOMPARE(code, 401);
    }

    void sign_out_while_offline()
    {
        OnlineFixture f;
        QVERIFY(sign_in(f.start(server.url()), true, QStringLiteral("tahmineh@example.com"), password).ok);

        // Restarted against a dead address: the sign-in is read from storage and needs no server.
        OnlineServices &set = f.start(StubHttp::closed_url());
        QVERIFY(set.account.signed_in());
        QSignalSpy changed(&set.account, &Account::auth_changed);
        QSignalSpy state(&set.online, &Online::sync_state_changed);
        set.account.sign_out();
        // Counted without letting the event loop run: signing out locally does not wait for the
        // server to hear of it.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!set.account.signed_in());
        QVERIFY(set.account.email().isEmpty());
        QVERIFY(!f.credentials.contains(QLatin1String(Store::TOKEN_KEY)));
        QVERIFY(!f.save_file().contains("tahmineh"));
        QVERIFY(eventually([&] { return set.online.state() == Online::Net::OFFLINE; }));
        // The logout that could not be delivered must not bring the account back on the next
        // start.
        QVERIFY(!f.start(StubHttp::closed_url()).account.signed_in());
    }

    void sign_out_when_signed_out_sends_nothing()
    {
        StubHttp stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.url());
        QSignalSpy changed(&set.account, &Account::auth_changed);
        set.account.sign_out();
        // Listeners are still told, but there is no token to revoke and so no request.
        QCOMPARE(changed.count(), 1);
        QTest::qWait(100);
        QVERIFY(stub.requests_to("/api/zarnivan/logout").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAccount)
#include "test_account.moc"
