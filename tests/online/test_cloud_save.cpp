// The cloud copy: the merge rules, two devices meeting through the real
// server, the push window on the fake clock, and the pull after sign-in with
// the hold on pushes until it answers.

#include "game_server.h"
#include "online_fixture.h"
#include "stub_http.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Checks how a device's progress and the account's cloud copy become one. CloudSave::merged() is
// tested alone with JSON pairs; most other tests run whole service sets, against the real server
// where devices share an account, or against CloudStub where requests are counted or made to fail.
// Signing in, or starting signed in, pulls the copy; pushes are held until the pull is answered;
// then the merge is pushed, and later saves push at most once per window. The window runs on the
// fake clock, advanced by hand, while retries and timeouts pass in real time.
QJsonValue value_of(const QByteArray &json)
{
    // QJsonDocument takes only an array or object at its top, so a bare value such as 7 is parsed
    // as [7] and taken out again.
    return QJsonDocument::fromJson("[" + json + "]").array().at(0);
}

QJsonObject log_entry(const QString &d, int hints, const QString &id = QStringLiteral("m0001"))
{
    return {{"id", id}, {"d", d}, {"hints", hints}, {"words", 3}};
}

// A game server that keeps one account's copy, for the timing of pushes and pulls.
struct CloudStub
{
    StubHttp http;
    QJsonObject stored;
    StubAnswer pull; // how a pull is answered; its body is filled from `stored` when empty

    CloudStub()
    {
        // The pull and stored members are looked at when a request arrives, so a test can change
        // them between two requests. The handler keeps the this pointer, so the struct must stay
        // where it was built.
        http.set_handler([this](const StubRequest &r) {
            const QJsonObject body = json_of(r.body);
            if (r.path == "/api/zarnivan/login")
                return StubAnswer{200, R"({"token":"tok-1","email":"a@b.co"})"};
            // Push and pull share one path and differ only in the save key, so the push has to be
            // recognised first. It replaces the stored copy without merging: what is stored is
            // exactly what the device last sent.
            if (r.path == "/api/zarnivan/save" && body.contains("save")) {
                stored = body.value("save").toObject();
                return StubAnswer{200, "{}"};
            }
            if (r.path.startsWith("/api/zarnivan/save")) {
                StubAnswer a = pull;
                // A new StubAnswer has the body {}, which is not empty: by default a pull
                // therefore reads as an account without a copy. Only after pull.body.clear() does
                // the stub send what it has stored.
                if (a.body.isEmpty())
                    a.body = QJsonDocument(QJsonObject{{"save", stored}}).toJson(QJsonDocument::Compact);
                return a;
            }
            return StubAnswer{200, "{}"};
        });
    }

    QList<StubRequest> saves() const { return http.requests_to("/api/zarnivan/save"); }
    int pushes() const
    {
        int n = 0;
        for (const StubRequest &r : saves())
            n += json_of(r.body).contains("save");
        return n;
    }
    int pulls() const { return int(saves().size()) - pushes(); }
};

} // namespace

class TestCloudSave : public QObject
{
    Q_OBJECT

    GameServer server;
    const QString password = QStringLiteral("correct horse");

    // Returns true only for a successful result that arrives after the call, within 15 seconds;
    // the address and password must pass the local checks.
    static bool sign_in(OnlineServices &set, bool create, const QString &email, const QString &password)
    {
        QSignalSpy result(&set.account, &Account::auth_result);
        if (create)
            set.account.register_account(email, password);
        else
            set.account.login(email, password);
        return result.wait(15000) && result.first().at(0).toBool();
    }

    // Signed in through the stub, with the pull and the push after it done.
    static bool signed_in_and_idle(OnlineServices &set, CloudStub &stub)
    {
        // Waiting for a push to have arrived matters: between the end of the pull and the start of
        // its push both flags could be false. On return the first push has opened a window, the
        // zero point for the tests of push timing.
        return sign_in(set, false, QStringLiteral("a@b.co"), QStringLiteral("password1"))
            && eventually([&] { return !set.cloud.pulling() && !set.cloud.push_in_flight() && stub.pushes() >= 1; });
    }

private slots:
    void initTestCase() { QVERIFY(server.start({QStringLiteral("--quiet")})); }

    // Each row names one field, both copies and the value the merge must give it, written as JSON
    // so that numbers, lists and maps fit one column.
    void merge_rules_data()
    {
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<QByteArray>("remote");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("expected");

        // For these numbers the larger side wins, whichever device holds it: 800 against 500 gives
        // 800 both ways round.
        for (const char *f : {"coins", "best_score", "campaign_index", "goal_index", "games_played", "words_total",
                              "bonus_total", "supporter_level"}) {
            const QByteArray name(f);
            QTest::addRow("%s: local larger", f) << "{\"" + name + "\":800}" << "{\"" + name + "\":500}" << QString::fromLatin1(f) << QByteArray("800");
            QTest::addRow("%s: remote larger", f) << "{\"" + name + "\":500}" << "{\"" + name + "\":800}" << QString::fromLatin1(f) << QByteArray("800");
        }
        QTest::newRow("coins: missing remote counts as 0") << QByteArray("{\"coins\":7}") << QByteArray("{}") << "coins" << QByteArray("7");
        QTest::newRow("coins: remote of the wrong kind counts as 0")
            << QByteArray("{\"coins\":7}") << QByteArray("{\"coins\":\"9999\"}") << "coins" << QByteArray("7");
        QTest::newRow("coins: missing local") << QByteArray("{}") << QByteArray("{\"coins\":9}") << "coins" << QByteArray("9");

        // masal1 is already there and 7 is no string, so only words100 and chain5 are added, in
        // the order the remote list has them.
        QTest::newRow("achievements: local order, then new remote ones")
            << QByteArray(R"({"achievements":["daily1","masal1"]})")
            << QByteArray(R"({"achievements":["words100","masal1",7,"chain5"]})") << "achievements"
            << QByteArray(R"(["daily1","masal1","words100","chain5"])");
        QTest::newRow("masal_collected: remote only")
            << QByteArray("{}") << QByteArray(R"({"masal_collected":["m2","m1"]})") << "masal_collected"
            << QByteArray(R"(["m2","m1"])");
        QTest::newRow("themes_owned: local only")
            << QByteArray(R"({"themes_owned":["classic","neon"]})") << QByteArray(R"({"themes_owned":"neon"})")
            << "themes_owned" << QByteArray(R"(["classic","neon"])");
        QTest::newRow("frames_owned: union")
            << QByteArray(R"({"frames_owned":["classic"]})") << QByteArray(R"({"frames_owned":["gold","classic"]})")
            << "frames_owned" << QByteArray(R"(["classic","gold"])");

        // Item by item: hint is max(5, 2), key is max(1, 4), and shield is held by one side only.
        QTest::newRow("inventory: union, larger per item")
            << QByteArray(R"({"inventory":{"hint":5,"key":1}})") << QByteArray(R"({"inventory":{"hint":2,"shield":3,"key":4}})")
            << "inventory" << QByteArray(R"({"hint":5,"key":4,"shield":3})");
        // A missing item is a 0 in the comparison, so even a local -2 becomes max(-2, 0) = 0.
        QTest::newRow("inventory: a key missing remotely counts as 0 there")
            << QByteArray(R"({"inventory":{"hint":-2,"key":1}})") << QByteArray(R"({"inventory":{"shield":3}})")
            << "inventory" << QByteArray(R"({"hint":0,"key":1,"shield":3})");
        QTest::newRow("daily_best: union, larger per day")
            << QByteArray(R"({"daily_best":{"20250301":90}})") << QByteArray(R"({"daily_best":{"20250301":120,"20250302":40}})")
            << "daily_best" << QByteArray(R"({"20250301":120,"20250302":40})");

        // The streak moves as a pair: the side with the later day gives both the day and the
        // count. Taking the larger count alone would join 5 days that ended on 1 March to the date
        // of 2 March.
        const QByteArray l5 = R"({"streak_count":5,"streak_last":"2025-03-01"})";
        QTest::newRow("streak: remote later takes both (count)")
            << l5 << QByteArray(R"({"streak_count":2,"streak_last":"2025-03-02"})") << "streak_count" << QByteArray("2");
        QTest::newRow("streak: remote later takes both (day)")
            << l5 << QByteArray(R"({"streak_count":2,"streak_last":"2025-03-02"})") << "streak_last" << QByteArray("\"2025-03-02\"");
        // The later day still wins, and its missing count is 0, not the 5 of the older local
        // streak.
        QTest::newRow("streak: remote later without count")
            << l5 << QByteArray(R"({"streak_last":"2025-03-02"})") << "streak_count" << QByteArray("0");
        QTest::newRow("streak: local later keeps local (count)")
            << QByteArray(R"({"streak_count":2,"streak_last":"2025-03-02"})") << l5 << "streak_count" << QByteArray("2");
        QTest::newRow("streak: local later keeps local (day)")
            << QByteArray(R"({"streak_count":2,"streak_last":"2025-03-02"})") << l5 << "streak_last" << QByteArray("\"2025-03-02\"");
        QTest::newRow("streak: same day, larger count")
            << QByteArray(R"({"streak_count":3,"streak_last":"2025-03-01"})") << l5 << "streak_count" << QByteArray("5");
        QTest::newRow("streak: remote never played")
            << l5 << QByteArray("{}") << "streak_count" << QByteArray("5");

        QTest::newRow("masal_last_date: empty local") << QByteArray(R"({"masal_last_date":""})")
            << QByteArray(R"({"masal_last_date":"20250302"})") << "masal_last_date" << QByteArray("\"20250302\"");
        QTest::newRow("masal_last_date: local later") << QByteArray(R"({"masal_last_date":"20250305"})")
            << QByteArray(R"({"masal_last_date":"20250302"})") << "masal_last_date" << QByteArray("\"20250305\"");
        QTest::newRow("masal_last_date: both empty") << QByteArray(R"({"masal_last_date":""})")
            << QByteArray("{}") << "masal_last_date" << QByteArray("\"\"");
        // As text, soon sorts after any digit, so a plain string comparison would let it win; a
        // value that is no date is ignored.
        QTest::newRow("masal_last_date: garbage remote") << QByteArray(R"({"masal_last_date":"20250301"})")
            << QByteArray(R"({"masal_last_date":"soon"})") << "masal_last_date" << QByteArray("\"20250301\"");

        // The version is the local one, even when the remote number is larger.
        QTest::newRow("v: local kept") << QByteArray(R"({"v":1})") << QByteArray(R"({"v":9})") << "v" << QByteArray("1");
        // nickname stands in the remote copy only; merge_rules() checks that it does not come
        // through.
        QTest::newRow("other fields stay local") << QByteArray(R"({"theme_active":"neon"})")
            << QByteArray(R"({"theme_active":"garden","nickname":"x"})") << "theme_active" << QByteArray("\"neon\"");
    }
    void merge_rules()
    {
        QFETCH(QByteArray, local);
        QFETCH(QByteArray, remote);
        QFETCH(QString, field);
        QFETCH(QByteArray, expected);
        const QJsonObject l = QJsonDocument::fromJson(local).object();
        const QJsonObject r = QJsonDocument::fromJson(remote).object();
        const QJsonObject m = CloudSave::merged(l, r);
        QCOMPARE(m.value(field), value_of(expected));
        QVERIFY(!m.contains(QStringLiteral("nickname")));
        // Pure: the inputs are left as they were.
        QCOMPARE(l, QJsonDocument::fromJson(local).object());
        QCOMPARE(r, QJsonDocument::fromJson(remote).object());
    }

    void daily_log_merge()
    {
        // Holds two items without a usable day, an object lacking d and a bare 5; the remote list
        // adds one whose d is a number. None of the three may reach the result.
        const QJsonObject local{{"daily_log", QJsonArray{log_entry("2025-03-02", 0, "local"), log_entry("2025-03-04", 1),
                                                         QJsonObject{{"id", "no day"}}, 5}}};
        const QJsonObject remote{{"daily_log", QJsonArray{log_entry("2025-03-03", 2), log_entry("2025-03-02", 9, "remote"),
                                                          log_entry("2025-03-01", 1, "first"), log_entry("2025-03-01", 4, "second"),
                                                          QJsonObject{{"d", 20250305}}}}};
        const QJsonArray log = CloudSave::merged(local, remote).value("daily_log").toArray();
        QStringList days;
        for (const QJsonValue &v : log)
            days << v.toObject().value("d").toString();
        // Six usable entries fall on four days: 1 March comes twice from the remote list, 2 March
        // once from each side, and the result is sorted by day.
        QCOMPARE(days, (QStringList{"2025-03-01", "2025-03-02", "2025-03-03", "2025-03-04"}));
        QCOMPARE(log.at(0).toObject().value("id").toString(), QStringLiteral("second")); // later in its list
        QCOMPARE(log.at(1).toObject().value("id").toString(), QStringLiteral("local"));  // local wins the day
        QCOMPARE(log.at(1).toObject().value("hints").toInt(), 0);
    }

    void daily_log_keeps_the_latest_400()
    {
        QJsonArray mine, theirs;
        const QDate start(2024, 1, 1);
        // The local list takes the even day offsets 0 to 598 and the remote one the odd offsets 1
        // to 599, so no day is shared and the union has 600 entries.
        for (int i = 0; i < 300; ++i)
            mine.append(log_entry(start.addDays(2 * i).toString(Qt::ISODate), 0));
        for (int i = 0; i < 300; ++i)
            theirs.append(log_entry(start.addDays(2 * i + 1).toString(Qt::ISODate), 0));
        const QJsonArray log = CloudSave::merged({{"daily_log", mine}}, {{"daily_log", theirs}}).value("daily_log").toArray();
        QCOMPARE(log.size(), 400);
        // Of offsets 0 to 599 the oldest 200 are cut, which leaves 200 to 599, drawn from both
        // lists alike.
        QCOMPARE(log.first().toObject().value("d").toString(), start.addDays(200).toString(Qt::ISODate));
        QCOMPARE(log.last().toObject().value("d").toString(), start.addDays(599).toString(Qt::ISODate));
    }

    // The union once took a time that grew with the square of the copy's
    // lists: a garbled copy of 200,000 proverbs froze the game.
    void huge_copy_merges_every_new_id()
    {
        constexpr int IDS = 200000;
        QJsonArray theirs;
        for (int i = 0; i < IDS; ++i)
            theirs.append(QStringLiteral("m%1").arg(i));
        theirs.append(QStringLiteral("m7"));
        const QJsonObject local{{"masal_collected", QJsonArray{"m7", "local"}}};
        const QJsonArray merged = CloudSave::merged(local, {{"masal_collected", theirs}}).value("masal_collected").toArray();
        // Two local ids and the 200,000 remote ones less m7, which is already there: 2 + 199,999 =
        // 200,001.
        QCOMPARE(merged.size(), IDS + 1);
        QCOMPARE(merged.at(0).toString(), QStringLiteral("m7"));
        QCOMPARE(merged.at(1).toString(), QStringLiteral("local"));
        QCOMPARE(merged.last().toString(), QStringLiteral("m199999"));
    }

    void snapshot_carries_progress_only()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(StubHttp::closed_url());
        set.store.coins = 321;
        set.store.inventory = {{QStringLiteral("hint"), 2}};
        set.store.daily_log = {DailyLogEntry{QStringLiteral("m0007"), QStringLiteral("2025-03-01"), 1, 4}};
        set.store.nickname = QStringLiteral("Zal");
        const QJsonObject s = set.cloud.snapshot();
        QCOMPARE(s.value("v").toInt(), CloudSave::SAVE_VERSION);
        QCOMPARE(s.value("coins").toInt(), 321);
        QCOMPARE(s.value("inventory").toObject().value("hint").toInt(), 2);
        QCOMPARE(s.value("daily_log").toArray().at(0).toObject(),
                 (QJsonObject{{"id", "m0007"}, {"d", "2025-03-01"}, {"hints", 1}, {"words", 4}}));
        // An exact count, so that a field added to or removed from the snapshot fails here
        // whatever its name; the loop below names some that must stay on the device.
        QCOMPARE(s.keys().size(), 19);
        for (const char *kept : {"nickname", "device_id", "theme_active", "pending_scores", "account_email", "locale"})
            QVERIFY2(!s.contains(QLatin1String(kept)), kept);
    }

    void two_devices_meet_through_the_server()
    {
        // The first device plays, registers and pushes its copy.
        OnlineFixture a;
        OnlineServices &first = a.start(server.url());
        first.store.coins = 500;
        first.store.streak_count = 5;
        first.store.streak_last = QStringLiteral("2025-03-01");
        first.store.masal_last_date = QString();
        first.store.achievements = {QStringLiteral("masal1")};
        first.store.inventory = {{QStringLiteral("hint"), 4}};
        first.store.daily_log = {DailyLogEntry{QStringLiteral("m0001"), QStringLiteral("2025-03-01"), 3, 4}};
        // Saved before signing in, so the progress is there when the pull finds no copy and the
        // push sends it up.
        QVERIFY(first.store.save());
        QVERIFY(sign_in(first, true, QStringLiteral("sam@example.com"), password));
        QVERIFY(eventually([&] { return !first.cloud.pulling() && !first.cloud.push_in_flight(); }));

        // The second device has its own progress and signs in to the same account.
        OnlineFixture b;
        OnlineServices &second = b.start(server.url());
        second.store.coins = 800;
        second.store.streak_count = 2;
        second.store.streak_last = QStringLiteral("2025-03-02");
        second.store.masal_last_date = QStringLiteral("20250302");
        second.store.achievements = {QStringLiteral("daily1")};
        second.store.inventory = {{QStringLiteral("hint"), 1}, {QStringLiteral("key"), 2}};
        second.store.daily_log = {DailyLogEntry{QStringLiteral("m0009"), QStringLiteral("2025-03-01"), 0, 2}};
        second.store.theme_active = QStringLiteral("neon");
        QVERIFY(second.store.save());
        QVERIFY(sign_in(second, false, QStringLiteral("sam@example.com"), password));
        QVERIFY(eventually([&] { return !second.cloud.pulling() && !second.cloud.push_in_flight(); }));

        // The larger coins win, 800 over 500, but the streak follows the later day: 2 from 2 March
        // beats 5 from 1 March.
        QCOMPARE(second.store.coins, 800);
        QCOMPARE(second.store.streak_count, 2);
        QCOMPARE(second.store.streak_last, QStringLiteral("2025-03-02"));
        QCOMPARE(second.store.masal_last_date, QStringLiteral("20250302"));
        QCOMPARE(second.store.achievements, (QStringList{"daily1", "masal1"}));
        QCOMPARE(second.store.inventory, (QMap<QString, int>{{"hint", 4}, {"key", 2}}));
        QCOMPARE(second.store.daily_log.size(), 1);
        QCOMPARE(second.store.daily_log.first().id, QStringLiteral("m0009")); // its own entry of that day
        QCOMPARE(second.store.theme_active, QStringLiteral("neon"));
        // Merged and written: a later start has it.
        QCOMPARE(b.start(server.url()).store.coins, 800);

        // The first device signs in again and gets the other half.
        OnlineServices &again = a.start(server.url());
        // a.start() has destroyed the set that the name first refers to. Signing out and in again
        // brings a fresh pull through the sign-in path.
        again.account.sign_out();
        QVERIFY(sign_in(again, false, QStringLiteral("sam@example.com"), password));
        QVERIFY(eventually([&] { return !again.cloud.pulling() && !again.cloud.push_in_flight(); }));
        QCOMPARE(again.store.coins, 800);
        QCOMPARE(again.store.streak_count, 2);
        QCOMPARE(again.store.masal_last_date, QStringLiteral("20250302"));
        // The same union as on the second device, in this device's own order: merging keeps local
        // items first, so the lists hold the same ids but need not be equal.
        QCOMPARE(again.store.achievements, (QStringList{"masal1", "daily1"}));
        QCOMPARE(again.store.inventory, (QMap<QString, int>{{"hint", 4}, {"key", 2}}));
        QCOMPARE(again.store.daily_log.first().id, QStringLiteral("m0001"));
        QCOMPARE(again.store.theme_active, QStringLiteral("classic"));
    }

    void pull_sends_the_token_in_the_body()
    {
        CloudStub stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.http.url());
        QVERIFY(signed_in_and_idle(set, stub));
        const StubRequest pull = stub.saves().first();
        // An exact match, so the token cannot have slipped into a query string.
        QCOMPARE(pull.path, QByteArray("/api/zarnivan/save"));
        QCOMPARE(json_of(pull.body), (QJsonObject{{"token", "tok-1"}}));
        const QJsonObject push = json_of(stub.saves().at(1).body);
        QCOMPARE(push.value("token").toString(), QStringLiteral("tok-1"));
        QCOMPARE(push.value("save").toObject(), set.cloud.snapshot());
    }

    void push_window_data()
    {
        QTest::addColumn<QList<double>>("saves_at"); // seconds after the push that followed sign-in
        QTest::addColumn<int>("pushes");             // pushes after that first one
        QTest::addColumn<bool>("pending");
        // Both saves fall too soon after the push at 0, so they only leave a mark.
        QTest::newRow("two saves inside the window") << QList<double>{10, 20} << 0 << true;
        QTest::newRow("a save at 90 seconds") << QList<double>{10, 90} << 1 << false;
        // The push at 95 opens a new window, and the save at 100, 5 seconds into it, stays
        // pending.
        QTest::newRow("only the first save after the window") << QList<double>{95, 100} << 1 << true;
        // 10 waits, 95 goes out and takes the waiting change with it, 120 is 25 seconds into the
        // new window and waits, 190 goes out 95 seconds after the last push: two pushes, nothing
        // left.
        QTest::newRow("one push per window") << QList<double>{10, 95, 120, 190} << 2 << false;
    }
    void push_window()
    {
        QFETCH(QList<double>, saves_at);
        QFETCH(int, pushes);
        QFETCH(bool, pending);
        CloudStub stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.http.url());
        QVERIFY(signed_in_and_idle(set, stub));
        QCOMPARE(stub.pushes(), 1);
        double now = 0;
        for (double t : saves_at) {
            // The times are counted from one zero point and the clock is moved by differences: 10,
            // 95 and 120 become steps of 10, 85 and 25.
            f.clock.advance(t - now);
            now = t;
            set.store.coins += 1;
            QVERIFY(set.store.save());
            // A save during a push is only marked, so the next one must not start before this push
            // has ended, or the count would depend on timing.
            QVERIFY(eventually([&] { return !set.cloud.push_in_flight(); }));
        }
        QTest::qWait(50);
        QCOMPARE(stub.pushes(), 1 + pushes);
        QCOMPARE(set.cloud.push_pending(), pending);
        // What went last is the progress as it was then.
        if (pushes > 0)
            QVERIFY(stub.stored.value("coins").toInt() > 0);
    }

    void save_during_a_push_goes_after_the_window()
    {
        CloudStub stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.http.url());
        QVERIFY(signed_in_and_idle(set, stub));
        f.clock.advance(100);
        QVERIFY(set.store.save());
        QVERIFY(set.cloud.push_in_flight());
        QVERIFY(set.store.save()); // marked, not sent: one push at a time
        QVERIFY(eventually([&] { return !set.cloud.push_in_flight(); }));
        QCOMPARE(stub.pushes(), 2);
        // The finished push did not cover the second save, and it opened a new window, so the mark
        // stays until a save after that window.
        QVERIFY(set.cloud.push_pending());
        f.clock.advance(90);
        QVERIFY(set.store.save());
        QVERIFY(eventually([&] { return !set.cloud.push_in_flight(); }));
        QCOMPARE(stub.pushes(), 3);
        QVERIFY(!set.cloud.push_pending());
        // flush ignores the window.
        set.cloud.flush();
        QVERIFY(eventually([&] { return !set.cloud.push_in_flight(); }));
        // Nothing was pending and no time had passed on the clock, yet flush() sent a push.
        QCOMPARE(stub.pushes(), 4);
    }

    // The last column decides what may be pushed. An error, a timeout or a save that is no object
    // leaves the server's copy unknown, so pushes stay held; a 200 without a save means there is
    // none to lose.
    void pull_answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<bool>("answered"); // the server said what it holds
        QTest::newRow("server error") << 500 << QByteArray("{\"error\":\"internal\"}") << false << false;
        QTest::newRow("database down") << 503 << QByteArray("{\"error\":\"unavailable\"}") << false << false;
        QTest::newRow("copy of the wrong kind") << 200 << QByteArray("{\"save\":[1,2]}") << false << false;
        QTest::newRow("no answer") << 0 << QByteArray() << true << false;
        QTest::newRow("no copy yet") << 200 << QByteArray("{}") << false << true;
    }
    void pull_answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, stall);
        QFETCH(bool, answered);
        CloudStub stub;
        // The copy that must not be lost: the pull hides it at first, and the stored value shows
        // whether a push has replaced it.
        stub.stored = QJsonObject{{"coins", 9000}};
        stub.pull.status = status;
        stub.pull.body = body;
        stub.pull.stall = stall;
        OnlineFixture f;
        f.point_at(stub.http.url());
        // Built by hand instead of with f.start(), because the short timeout and pauses have to be
        // in place before start().
        f.set = std::make_unique<OnlineServices>(f.clock, f.dir.path(), &f.credentials, f.billing);
        OnlineServices &set = *f.set;
        set.online.set_timeout(0.5);
        set.cloud.set_retry_pauses(0.3, 0.3);
        set.start();
        set.store.coins = 4242;
        QVERIFY(set.store.save());

        QVERIFY(sign_in(set, false, QStringLiteral("a@b.co"), QStringLiteral("password1")));
        QVERIFY(set.cloud.pulling());
        // Saves while the pull is out are held.
        QVERIFY(set.store.save());
        QCOMPARE(stub.pushes(), 0);
        if (answered) {
            QVERIFY(eventually([&] { return !set.cloud.pulling() && stub.pushes() == 1; }));
            // The server said it has no copy, so the local 4242 may go up and replaces the stored
            // 9000.
            QCOMPARE(stub.stored.value("coins").toInt(), 4242);
            return;
        }
        // Tried again, and nothing pushed over the copy meanwhile.
        QVERIFY(eventually([&] { return stub.pulls() >= 3; }));
        // Takes the push window out of the question: from here only the unanswered pull can hold
        // the push back.
        f.clock.advance(100);
        QVERIFY(set.store.save());
        QTest::qWait(50);
        QCOMPARE(stub.pushes(), 0);
        QVERIFY(set.cloud.pulling());
        QCOMPARE(stub.stored.value("coins").toInt(), 9000);

        // Once the server answers, its copy is merged in and the merge goes up.
        stub.pull = StubAnswer{};
        // The fresh StubAnswer would say there is no copy; without a body the stub sends the 9000.
        stub.pull.body.clear(); // the stored copy
        QVERIFY(eventually([&] { return !set.cloud.pulling() && stub.pushes() == 1; }));
        QCOMPARE(set.store.coins, 9000);
        QCOMPARE(stub.stored.value("coins").toInt(), 9000);
    }

    // The session expired or was revoked: the next push signs the player out, visibly, keeping the progress.
    void push_refused_for_the_token_signs_out()
    {
        OnlineFixture f;
        OnlineServices &set = f.start(server.url());
        QVERIFY(sign_in(set, true, QStringLiteral("revoked@example.com"), password));
        QVERIFY(eventually([&] { return !set.cloud.pulling() && !set.cloud.push_in_flight(); }));
        // Revoked elsewhere (as a sign-out on another phone with the same token would).
        bool revoked = false;
        // Sent past Account, which still believes in its token; only the server knows that the
        // session is over.
        set.online.post_json(Online::api_path(QStringLiteral("logout")), {{"token", set.account.token()}},
                             [&](const Reply &r) { revoked = r.ok; });
        QVERIFY(eventually([&] { return revoked; }));

        QSignalSpy ended(&set.account, &Account::session_ended_changed);
        QSignalSpy failed(&set.cloud, &CloudSave::push_failed);
        set.store.coins = 321;
        f.clock.advance(100);
        QVERIFY(set.store.save());
        QVERIFY(eventually([&] { return !set.account.signed_in(); }));
        // The refusal is told as an ended session, once, and not as a failed push too.
        QCOMPARE(ended.count(), 1);
        QVERIFY(set.account.session_ended());
        QCOMPARE(failed.count(), 0);
        QCOMPARE(set.store.coins, 321);
        QVERIFY(set.store.account_email.isEmpty());
        QVERIFY(f.credentials.read(QLatin1String(Store::TOKEN_KEY)).isEmpty());
        // Replaces the set, so the old reference is dead after this line. The progress is read
        // from the save file again, while the note that the session ended does not outlive the set
        // that heard it.
        QCOMPARE(f.start(server.url()).store.coins, 321);
        QVERIFY(!f.set->account.signed_in());
        QVERIFY(!f.set->account.session_ended());
    }

    // A copy the server will not take now is tried again later and said once.
    void push_too_large_is_retried_and_reported_once()
    {
        OnlineFixture f;
        f.point_at(server.url());
        f.set = std::make_unique<OnlineServices>(f.clock, f.dir.path(), &f.credentials, f.billing);
        OnlineServices &set = *f.set;
        set.cloud.set_retry_pauses(0.2, 0.2);
        set.start();
        QVERIFY(sign_in(set, true, QStringLiteral("large@example.com"), password));
        QVERIFY(eventually([&] { return !set.cloud.pulling() && !set.cloud.push_in_flight(); }));

        QSignalSpy failed(&set.cloud, &CloudSave::push_failed);
        QStringList many;
        // 30,000 ids of 9 characters, each with quotes and a comma, make about 360,000 bytes of
        // JSON, more than the server takes.
        for (int i = 0; i < 30000; ++i)
            many.append(QStringLiteral("m%1").arg(i, 8, 10, QLatin1Char('0')));
        set.store.masal_collected = many;
        f.clock.advance(100);
        QVERIFY(set.store.save());
        QVERIFY(eventually([&] { return failed.count() == 1; }));
        QVERIFY(set.cloud.push_pending());
        // Tried again and again, said once.
        QTest::qWait(900);
        QCOMPARE(failed.count(), 1);
        // Unlike a refused token, a refused size does not sign the player out.
        QVERIFY(set.account.signed_in());

        // Small enough again: the next try goes through.
        set.store.masal_collected = {QStringLiteral("m0001")};
        // No save() is called: the retry takes the progress as it is at that moment, not a copy
        // kept from the first refusal.
        QVERIFY(eventually([&] { return !set.cloud.push_pending() && !set.cloud.push_in_flight(); }));
        QCOMPARE(failed.count(), 1);
        OnlineFixture other;
        OnlineServices &o = other.start(server.url());
        QVERIFY(sign_in(o, false, QStringLiteral("large@example.com"), password));
        QVERIFY(eventually([&] { return !o.cloud.pulling(); }));
        QCOMPARE(o.store.masal_collected, QStringList{"m0001"});
    }

    void server_fault_on_a_push_is_retried_data()
    {
        QTest::addColumn<int>("status");
        // A server that answers with a fault is reported, while a missing answer is retried in
        // silence.
        QTest::addColumn<int>("reports");
        QTest::newRow("server error") << 500 << 1;
        QTest::newRow("database down") << 503 << 1;
        QTest::newRow("no answer") << 0 << 0;
    }
    void server_fault_on_a_push_is_retried()
    {
        QFETCH(int, status);
        QFETCH(int, reports);
        CloudStub stub;
        OnlineFixture f;
        f.point_at(stub.http.url());
        f.set = std::make_unique<OnlineServices>(f.clock, f.dir.path(), &f.credentials, f.billing);
        OnlineServices &set = *f.set;
        set.online.set_timeout(0.3);
        set.cloud.set_retry_pauses(0.2, 0.2);
        set.start();
        QVERIFY(signed_in_and_idle(set, stub));
        QSignalSpy failed(&set.cloud, &CloudSave::push_failed);
        int refused = 0;
        stub.http.set_handler([&](const StubRequest &r) {
            // Refuses the first three pushes and takes the fourth. Status 0 means no reply at all,
            // which the device sees as a timeout after 0.3 seconds.
            if (r.path == "/api/zarnivan/save" && json_of(r.body).contains("save") && refused < 3) {
                ++refused;
                StubAnswer a{status, "{\"error\":\"internal\"}"};
                a.stall = status == 0;
                return a;
            }
            stub.stored = json_of(r.body).value("save").toObject();
            return StubAnswer{200, "{}"};
        });
        set.store.coins = 55;
        f.clock.advance(100);
        QVERIFY(set.store.save());
        // One save() has to be enough: the fake clock stands still from here, so the tries after
        // it come from the retry pauses and not from the push window.
        QVERIFY(eventually([&] { return stub.stored.value("coins").toInt() == 55; }));
        QCOMPARE(refused, 3);
        QCOMPARE(failed.count(), reports);
        QVERIFY(set.account.signed_in());
    }

    void pull_answer_after_sign_out_is_dropped()
    {
        CloudStub stub;
        stub.stored = QJsonObject{{"coins", 99999}};
        // Keeps the answer back for 300 ms, so that sign_out() comes before it; the wait of 600 ms
        // outlasts it.
        stub.pull.delay_ms = 300;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.http.url());
        QVERIFY(sign_in(set, false, QStringLiteral("a@b.co"), QStringLiteral("password1")));
        set.account.sign_out();
        QTest::qWait(600);
        QCOMPARE(stub.pulls(), 1);
        QCOMPARE(set.store.coins, 0);
        QCOMPARE(stub.pushes(), 0);
        QVERIFY(!set.cloud.pulling());
    }

    void nothing_pushed_while_signed_out()
    {
        CloudStub stub;
        OnlineFixture f;
        OnlineServices &set = f.start(stub.http.url());
        // A save, flush() and push_soon() are all tried: without an account none may send or leave
        // a mark for later.
        QVERIFY(set.store.save());
        set.cloud.flush();
        set.cloud.push_soon();
        QTest::qWait(100);
        QVERIFY(stub.saves().isEmpty());
        QVERIFY(!set.cloud.push_pending());
    }

    void signed_in_at_start_pulls_before_pushing()
    {
        CloudStub stub;
        OnlineFixture f;
        QVERIFY(signed_in_and_idle(f.start(stub.http.url()), stub));
        const int pulls = stub.pulls();
        // Meanwhile another phone put more progress up.
        stub.stored.insert("coins", 777);
        stub.pull.body.clear(); // the stored copy
        OnlineServices &again = f.start(stub.http.url());
        QVERIFY(again.account.signed_in());
        // No sign-in happens here: start() itself begins the pull, before a push can go out.
        QVERIFY(again.cloud.pulling());
        QVERIFY(eventually([&] { return !again.cloud.pulling() && stub.pushes() == 2; }));
        QCOMPARE(stub.pulls(), pulls + 1);
        // max(0, 777), from a pull that came before the push; in the other order the 0 would have
        // replaced it.
        QCOMPARE(again.store.coins, 777);
        QCOMPARE(stub.stored.value("coins").toInt(), 777);
    }

    // A new phone signed in while the server is down: its empty progress must
    // never replace the copy the old phone put up.
    void new_phone_never_overwrites_the_copy_through_the_server()
    {
        // A server of its own, because this test stops it halfway; the shared one has to keep
        // running.
        GameServer local;
        QVERIFY(local.start({QStringLiteral("--quiet")}));
        const QString email = QStringLiteral("phones@example.com");
        OnlineFixture old_phone;
        {
            OnlineServices &a = old_phone.start(local.url());
            QVERIFY(sign_in(a, true, email, password));
            QVERIFY(eventually([&] { return !a.cloud.pulling() && !a.cloud.push_in_flight(); }));
            a.store.coins = 9000;
            a.store.masal_collected = {QStringLiteral("m0001"), QStringLiteral("m0002")};
            old_phone.clock.advance(100);
            QVERIFY(a.store.save());
            QVERIFY(eventually([&] { return !a.cloud.push_in_flight(); }));
        }

        OnlineFixture new_phone;
        {
            OnlineServices &b = new_phone.start(local.url());
            QVERIFY(sign_in(b, false, email, password));
            QVERIFY(eventually([&] { return !b.cloud.pulling() && !b.cloud.push_in_flight(); }));
            QCOMPARE(b.store.coins, 9000);
        }
        // The old phone plays on.
        {
            OnlineServices &a = old_phone.start(local.url());
            QVERIFY(eventually([&] { return !a.cloud.pulling() && !a.cloud.push_in_flight(); }));
            a.store.coins = 12000;
            old_phone.clock.advance(100);
            QVERIFY(a.store.save());
            QVERIFY(eventually([&] { return !a.cloud.push_in_flight(); }));
        }
        // The new phone starts while the server is down, and plays a little.
        local.stop();
        // The old set is closed before another opens the same folder. server.txt is still there
        // from the last start, so the address need not be written again.
        new_phone.set.reset();
        new_phone.set = std::make_unique<OnlineServices>(new_phone.clock, new_phone.dir.path(),
                                                         &new_phone.credentials, new_phone.billing);
        OnlineServices &b = *new_phone.set;
        b.online.set_timeout(1.0);
        b.cloud.set_retry_pauses(0.3, 0.3);
        b.start();
        QVERIFY(b.account.signed_in());
        QVERIFY(eventually([&] { return b.online.state() == Online::Net::OFFLINE; }));
        // 9050 on the device against 12000 on the server: a push now would lose the old phone's
        // progress.
        b.store.coins += 50;
        new_phone.clock.advance(100);
        QVERIFY(b.store.save());
        // Pulling stays true through the failed tries, and that holds the push back although the
        // window has passed.
        QVERIFY(b.cloud.pulling());

        // The server is back: the pull answers first, then the merge goes up.
        QVERIFY(local.restart());
        // restart() takes the same port and database, so the retries reach the account again at
        // the address they already have.
        QVERIFY(eventually([&] { return !b.cloud.pulling() && !b.cloud.push_in_flight(); }, 15000));
        // max(9050, 12000): the 50 coins earned offline are not added on top.
        QCOMPARE(b.store.coins, 12000);
        QCOMPARE(b.store.masal_collected, (QStringList{"m0001", "m0002"}));
        OnlineFixture third;
        OnlineServices &c = third.start(local.url());
        QVERIFY(sign_in(c, false, email, password));
        QVERIFY(eventually([&] { return !c.cloud.pulling(); }));
        // Read by a third device, this is the server's copy: 12000, not 9050.
        QCOMPARE(c.store.coins, 12000);
        QCOMPARE(c.store.masal_collected, (QStringList{"m0001", "m0002"}));
    }
};

QTEST_GUILESS_MAIN(TestCloudSave)
#include "test_cloud_save.moc"
