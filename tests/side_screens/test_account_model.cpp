// The account screen against the real game server: sign-up from the shop
// (back to the shop) and from the menu (stays), sign-out and sign-in, the
// wrong password, an e-mail already taken, the local checks, one request at a
// time, an unknown reason, the two forms' texts and the signed-in view.

#include "account_model.h"
#include "game_server.h"
#include "side_fixture.h"

#include "notices.h"
#include "online/account.h"
#include "look/ui_kit.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Drives the account screen's model by its own presses and reads back the mode, texts, colours and
// navigation that result. One game server runs for the whole class, while each test builds an
// AccountScreen with its own save folder, services and model, so accounts outlive a test but a
// signed-in state does not. Replies from the server arrive through the event loop and are waited
// for with QTRY macros; local checks and hand-emitted results are read on the next line. Tests
// that need no server leave the client pointed at the closed loopback port.
const QString PASSWORD = QStringLiteral("correct horse 1");
const QVariantMap FROM_SHOP{{QStringLiteral("then"), QStringLiteral("shop")}};

// The model keeps a raw pointer to the services and callbacks that capture this fixture. Because
// it is a member of the derived struct, it is destroyed before the services in the base.
struct AccountScreen : SideFixture
{
    std::unique_ptr<AccountModel> model;

    // Anything a test puts in `record` or in the credentials has to be set before this call, since
    // start() writes the record out as the save the services load. An empty URL keeps the closed
    // port that the fixture's constructor wrote; any other replaces it in the override file before
    // the services are built.
    AccountModel &open(const QString &server_url, const QVariantMap &data = {})
    {
        if (!server_url.isEmpty())
            point_at(server_url);
        start();
        model = std::make_unique<AccountModel>(services.get(), nav(), data);
        model->start();
        return *model;
    }
};

} // namespace

class TestAccountModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sign_up_from_the_shop_returns_to_the_shop();
    void sign_up_from_the_menu_stays_on_the_signed_in_view();
    void back_returns_where_the_screen_was_opened_from_data();
    void back_returns_where_the_screen_was_opened_from();
    void sign_out_then_wrong_and_right_password();
    void email_already_taken();
    void local_checks_data();
    void local_checks();
    void one_request_at_a_time();
    void unknown_reason_reads_as_offline();
    void forms_and_swap();
    void signed_in_view_with_a_waiting_purchase();
    void ended_session_shows_the_sign_in_form_saying_so();

private:
    GameServer _server;
    // Counts up for the life of the test object, giving player1, player2 and so on. The server is
    // shared, so reusing an address would turn a later sign-up into an "already has an account"
    // failure.
    int _next = 0;
    QString fresh_email() { return QStringLiteral("player%1@example.com").arg(++_next); }
};

void TestAccountModel::initTestCase()
{
    // Qt Test runs this slot before all the others and skips them if it fails, so no test meets a
    // server that did not start.
    QVERIFY(_server.start());
}

void TestAccountModel::sign_up_from_the_shop_returns_to_the_shop()
{
    AccountScreen a;
    AccountModel &m = a.open(_server.url(), FROM_SHOP);
    QCOMPARE(m.mode(), AccountModel::SIGN_UP);
    const QString email = fresh_email();
    m.press_primary(email, PASSWORD);
    // No event loop has run since the press, so this line is set by the press itself and cannot
    // already be the server's answer.
    QCOMPARE(m.message_text(), QStringLiteral("Please wait…"));
    QCOMPARE(m.message_color(), a.services->ui()->muted());
    QTRY_COMPARE_WITH_TIMEOUT(m.mode(), AccountModel::SIGNED_IN, 10000);
    // Read without a further wait: the move to the shop has to come along with the change of mode.
    QCOMPARE(a.last_screen(), QStringLiteral("shop"));
    // Coins were what the sign-in was for.
    QCOMPARE(a.shown.last().second, (QVariantMap{{QStringLiteral("tab"), QStringLiteral("coins")}}));
    QVERIFY(a.services->account()->signed_in());
    QCOMPARE(a.plays(QStringLiteral("coin")), 1);
}

void TestAccountModel::sign_up_from_the_menu_stays_on_the_signed_in_view()
{
    AccountScreen a;
    AccountModel &m = a.open(_server.url());
    const QString email = fresh_email();
    m.press_primary(email, PASSWORD);
    QTRY_COMPARE_WITH_TIMEOUT(m.mode(), AccountModel::SIGNED_IN, 10000);
    // With no "then" in the opening data, a successful sign-up must not navigate at all; only the
    // back button leaves the screen.
    QVERIFY(a.shown.isEmpty());
    QCOMPARE(m.signed_in_text(), QStringLiteral("Signed in as ") + email);
    QCOMPARE(m.sign_out_text(), QStringLiteral("Sign out"));
    QCOMPARE(m.receipt_text(), QString());
    QCOMPARE(m.primary_text(), QString());
    // Opened from the menu, the back button returns there.
    m.press_back();
    QCOMPARE(a.last_screen(), QStringLiteral("menu"));
}

void TestAccountModel::back_returns_where_the_screen_was_opened_from_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("screen_data");
    const QVariantMap coins{{QStringLiteral("tab"), QStringLiteral("coins")}};
    const QVariantMap from_game{{QStringLiteral("tab"), QStringLiteral("coins")},
                                {QStringLiteral("back"), QStringLiteral("game")},
                                {QStringLiteral("back_data"), QVariantMap{{QStringLiteral("daily"), true}}}};
    QTest::newRow("the menu") << QVariantMap() << "menu" << QVariantMap();
    QTest::newRow("the shop") << FROM_SHOP << "shop" << coins;
    // The shop's own data, with its nested "back" and "back_data", must come back whole. If it
    // were replaced by the plain coins tab of the row above, the shop would lose its way back to
    // the daily game.
    QTest::newRow("a shop opened from a game")
        << QVariantMap{{QStringLiteral("then"), QStringLiteral("shop")}, {QStringLiteral("shop_data"), from_game}}
        << "shop" << from_game;
}

void TestAccountModel::back_returns_where_the_screen_was_opened_from()
{
    QFETCH(QVariantMap, data);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, screen_data);
    AccountScreen a;
    AccountModel &m = a.open(QStringLiteral("http://127.0.0.1:9"), data);
    m.press_back();
    QCOMPARE(a.last_screen(), screen);
    QCOMPARE(a.shown.last().second, screen_data);
}

void TestAccountModel::sign_out_then_wrong_and_right_password()
{
    AccountScreen a;
    AccountModel &m = a.open(_server.url());
    const QString email = fresh_email();
    m.press_primary(email, PASSWORD);
    QTRY_COMPARE_WITH_TIMEOUT(m.mode(), AccountModel::SIGNED_IN, 10000);

    m.press_sign_out();
    // Signing out takes effect at once, without waiting for the server, and leaves the sign-in
    // form rather than the sign-up form a new player sees.
    QCOMPARE(m.mode(), AccountModel::SIGN_IN);
    QVERIFY(!a.services->account()->signed_in());
    QCOMPARE(m.primary_text(), QStringLiteral("Sign in"));

    m.press_primary(email, QStringLiteral("not the password"));
    // The wait is on the message because the mode is already SIGN_IN before the reply; waiting on
    // the mode would succeed at once and prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m.message_text(), QStringLiteral("Wrong email or password"), 10000);
    QCOMPARE(m.message_color(), QStringLiteral("#ff8fae"));
    QCOMPARE(m.mode(), AccountModel::SIGN_IN);
    QVERIFY(!a.services->account()->signed_in());

    m.press_primary(email, PASSWORD);
    QTRY_COMPARE_WITH_TIMEOUT(m.mode(), AccountModel::SIGNED_IN, 10000);
    QCOMPARE(a.services->account()->email(), email);
}

void TestAccountModel::email_already_taken()
{
    const QString email = fresh_email();
    {
        // The inner scope destroys the first player's fixture, save and token included. Only the
        // server still knows the address, so the second screen starts signed out like another
        // phone.
        AccountScreen first;
        AccountModel &m = first.open(_server.url());
        m.press_primary(email, PASSWORD);
        QTRY_COMPARE_WITH_TIMEOUT(m.mode(), AccountModel::SIGNED_IN, 10000);
    }
    AccountScreen second;
    AccountModel &m = second.open(_server.url(), FROM_SHOP);
    m.press_primary(email, PASSWORD);
    QTRY_COMPARE_WITH_TIMEOUT(m.message_text(),
                              QStringLiteral("That email already has an account — sign in instead"), 10000);
    QCOMPARE(m.mode(), AccountModel::SIGN_UP);
    // Opened from the shop, yet a refused sign-up must stay here: the return to the shop belongs
    // to success alone.
    QVERIFY(second.shown.isEmpty());
}

void TestAccountModel::local_checks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("no at sign") << "player.example.com" << "long enough 1" << "That email does not look right";
    QTest::newRow("short password") << "a@example.com" << "short" << "Password must be at least 8 characters";
    // 129 characters is one more than the 128 that password_max() allows, so this row sits right
    // on the upper limit.
    QTest::newRow("long password") << "a@example.com" << QString(129, u'x') << "That password is too long";
}

void TestAccountModel::local_checks()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, message);
    AccountScreen a;
    AccountModel &m = a.open(QString());
    // Checked here, before any request: the line changes at once.
    m.press_primary(email, password);
    QCOMPARE(m.message_text(), message);
    QCOMPARE(m.message_color(), QStringLiteral("#ff8fae"));
    // Read straight after the press, so a request that had been started would still show as busy.
    QVERIFY(!a.services->account()->busy());
}

void TestAccountModel::one_request_at_a_time()
{
    AccountScreen a;
    AccountModel &m = a.open(_server.url());
    // Attached before the first press so that no result can slip past the count.
    QSignalSpy results(a.services->account(), &Account::auth_result);
    const QString email = fresh_email();
    m.press_primary(email, PASSWORD);
    QVERIFY(a.services->account()->busy());
    m.press_primary(email, PASSWORD);
    QCOMPARE(m.message_text(), QStringLiteral("Please wait…"));
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 10000);
    // Gives a second reply time to arrive. If the second press had also sent a request, its result
    // would raise the count above one here.
    QTest::qWait(200);
    QCOMPARE(results.count(), 1);
    QVERIFY(results.first().at(0).toBool());
}

void TestAccountModel::unknown_reason_reads_as_offline()
{
    AccountScreen a;
    AccountModel &m = a.open(QString());
    // Emitting the service's own signal stands in for a server reply, which lets the test supply a
    // reason the real server need not produce. The message is read right after the emit, so the
    // model has to handle it synchronously.
    emit a.services->account()->auth_result(false, QStringLiteral("server_on_fire"));
    QCOMPARE(m.message_text(), QStringLiteral("Could not reach the server. Try again later."));
    emit a.services->account()->auth_result(false, QString());
    QCOMPARE(m.message_text(), QStringLiteral("Could not reach the server. Try again later."));
    emit a.services->account()->auth_result(false, QStringLiteral("too_many_attempts"));
    QCOMPARE(m.message_text(), QStringLiteral("Too many tries. Wait a few minutes."));

    // The server cannot be reached at all.
    m.press_primary(fresh_email(), PASSWORD);
    // The line last said "Too many tries", so seeing the offline text again shows that this
    // request really failed and was reported.
    QTRY_COMPARE_WITH_TIMEOUT(m.message_text(), QStringLiteral("Could not reach the server. Try again later."), 15000);
}

void TestAccountModel::forms_and_swap()
{
    AccountScreen a;
    AccountModel &m = a.open(QString());
    QCOMPARE(m.primary_text(), QStringLiteral("Create account"));
    QCOMPARE(m.swap_text(), QStringLiteral("I already have an account"));
    QVERIFY(!m.no_recovery_text().isEmpty());
    QVERIFY(!m.why_text().isEmpty());
    QCOMPARE(m.email_max(), 254);
    QCOMPARE(m.password_max(), 128);
    QCOMPARE(m.message_text(), QString());

    // Puts an error on the form first; without it, the empty message expected after the swap would
    // prove nothing.
    emit a.services->account()->auth_result(false, QStringLiteral("bad_credentials"));
    m.press_swap();
    QCOMPARE(m.mode(), AccountModel::SIGN_IN);
    QCOMPARE(m.primary_text(), QStringLiteral("Sign in"));
    QCOMPARE(m.swap_text(), QStringLiteral("I need a new account"));
    QCOMPARE(m.no_recovery_text(), QString());
    QCOMPARE(m.message_text(), QString());
    QCOMPARE(a.plays(QStringLiteral("ui")), 1);
    m.press_swap();
    QCOMPARE(m.mode(), AccountModel::SIGN_UP);
}

void TestAccountModel::signed_in_view_with_a_waiting_purchase()
{
    AccountScreen a;
    a.sign_in(QStringLiteral("mina@example.com"));
    // One receipt in the save gives the "1 purchase" text. It must be in the record before open(),
    // which turns the record into the save file.
    a.record.pending_receipts = {{QStringLiteral("coins_small"), QStringLiteral("t1"), QStringLiteral("myket")}};
    AccountModel &m = a.open(QString());
    QCOMPARE(m.mode(), AccountModel::SIGNED_IN);
    QCOMPARE(m.signed_in_text(), QStringLiteral("Signed in as mina@example.com"));
    QCOMPARE(m.receipt_text(), QStringLiteral("1 purchase waiting to be confirmed"));
    QCOMPARE(m.why_text(), QString());
    // A failure has no message line to show on here.
    emit a.services->account()->auth_result(false, QStringLiteral("offline"));
    QCOMPARE(m.message_text(), QString());
    // The form is not on show while signed in, so even a well-formed address and password must not
    // start a request.
    m.press_primary(QStringLiteral("x@example.com"), PASSWORD);
    QVERIFY(!a.services->account()->busy());
}

void TestAccountModel::ended_session_shows_the_sign_in_form_saying_so()
{
    const QString said = QStringLiteral("Your session has ended. Sign in again to keep your cloud copy; your progress "
                                        "on this phone is kept.");
    // While the screen is open.
    {
        AccountScreen a;
        a.sign_in(QStringLiteral("mina@example.com"));
        AccountModel &m = a.open(QString());
        QCOMPARE(m.mode(), AccountModel::SIGNED_IN);
        // Here the model is already listening and has to switch forms by itself; in the second
        // half the session ends before any model exists, so the notice has to be found in the
        // services' state.
        a.services->account()->end_session();
        QCOMPARE(m.mode(), AccountModel::SIGN_IN);
        QCOMPARE(m.message_text(), said);
        // A relayout keeps it said.
        m.relayout();
        QCOMPARE(m.message_text(), said);
        QCOMPARE(a.services->notices()->current(), said);
    }
    // Opened afterwards.
    AccountScreen a;
    a.sign_in(QStringLiteral("mina@example.com"));
    a.start();
    a.services->account()->end_session();
    // Built by hand because open() starts the services and the model together, leaving no moment
    // in between to end the session. Being declared after `a`, the model is also destroyed before
    // it.
    AccountModel m(a.services.get(), a.nav(), {});
    m.start();
    QCOMPARE(m.mode(), AccountModel::SIGN_IN);
    QCOMPARE(m.message_text(), said);
    QVERIFY(!a.services->account()->signed_in());
}

// Supplies a QCoreApplication, whose event loop the network replies and QTRY waits need, without
// requiring a display.
QTEST_GUILESS_MAIN(TestAccountModel)
#include "test_account_model.moc"
