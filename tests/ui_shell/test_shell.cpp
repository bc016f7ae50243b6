// The screen shell without a window: the login gift across days, the screen
// swap with its deferred free, the back request, resizes, saving on pause and
// close, and the autoplay start.

#include "fake_screens.h"
#include "service_fixture.h"
#include "shell.h"

#include "services/notify.h"

#include "platform/fake_notifications.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// The screen names the fake factory is given a view for. A test that needs another mix changes its
// factory's fields or builds a factory with its own set.
const QSet<QString> ALL_VIEWS{QStringLiteral("menu"), QStringLiteral("game"), QStringLiteral("masal")};

// The tests run no event loop of their own, and processEvents() alone does not deliver deferred
// deletes in that case. Sending that event type by hand, for all receivers, is what destroys
// objects released with deleteLater().
void end_of_frame()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The base supplies the clock, data directory, store and i18n. The factory is declared before the
// shell because the shell is given its address, and so it is also destroyed after the shell. The
// null third argument means this shell has no Notify.
struct ShellFixture : ServiceFixture
{
    FakeFactory factory{ALL_VIEWS};
    Shell shell{&store, &i18n, nullptr, &factory};

    // The clock is set before the load, so loading and a later start both see 10 March 2026,
    // 09:00. Start is left to each test, which can set up the factory and its signal spies first.
    ShellFixture()
    {
        set_local(2026, 3, 10, 9);
        store.load_data();
        // The save hands its language on; these tests read English unless they say otherwise.
        i18n.assign_locale(QStringLiteral("en"));
    }
};

} // namespace

// Each test builds its own fixture, so the tests share no state and can run alone. Qt Test pairs a
// slot with its rows by the _data suffix, so both names have to change together.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void login_gift_data();
    void login_gift();
    void gift_is_saved_for_the_next_start();
    void start_shows_the_menu_and_stays();
    void start_tells_notify_the_app_opened();
    void show_screen_frees_the_old_screen_at_the_end_of_the_frame();
    void show_screen_refuses_names_outside_the_table();
    void screen_without_a_view_keeps_the_screen();
    void a_view_that_fails_to_load_keeps_the_screen();
    void background_follows_the_theme();
    void back_request_data();
    void back_request();
    void back_on_the_menu_writes_the_pending_save();
    void resize_reports_the_viewport_then_relayouts();
    void resize_and_back_without_the_optional_calls();
    void pause_and_close_write_the_save();
    void autoplay_opens_the_game_and_starts_its_bot();
    void autoplay_without_a_game_screen_ends_the_app();
};

// The three lists of a row need the same length, because login_gift() walks all of them with the
// index of days.
void TestShell::login_gift_data()
{
    // Each row: the starts as (days after the first, reset before it), and the coins after each.
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QList<bool>>("resets");
    QTest::addColumn<QList<int>>("coins");

    QTest::newRow("first start") << QList<int>{0} << QList<bool>{false} << QList<int>{250};
    QTest::newRow("twice on one day") << QList<int>{0, 0} << QList<bool>{false, false} << QList<int>{250, 250};
    // The second start adds nothing and the third, one day on, adds one gift: 250, 250, then 250 +
    // 250 = 500.
    QTest::newRow("next day again") << QList<int>{0, 0, 1} << QList<bool>{false, false, false}
                                    << QList<int>{250, 250, 500};
    // The gift does not pile up for missed days: seven days later the total is 250 + 250 = 500,
    // not one gift per day.
    QTest::newRow("a week away, one gift") << QList<int>{0, 7} << QList<bool>{false, false} << QList<int>{250, 500};
    // The reset comes just before the second start, and the player still ends that start with
    // exactly one gift's worth of coins.
    QTest::newRow("after a reset the same day") << QList<int>{0, 0} << QList<bool>{false, true}
                                                << QList<int>{250, 250};
}

// Plays a series of app starts against one store. The shell and factory are new on each pass, as
// after a restart, so what stops a second gift on the same day has to be kept in the store.
void TestShell::login_gift()
{
    QFETCH(QList<int>, days);
    QFETCH(QList<bool>, resets);
    QFETCH(QList<int>, coins);

    ServiceFixture f;
    f.store.load_data();
    for (qsizetype i = 0; i < days.size(); ++i) {
        // Half an hour before midnight, so the day has to come from the local date. The offset is
        // added straight to the day number, which keeps rows within March up to an offset of 21.
        f.set_local(2026, 3, 10 + days[i], 23, 30);
        if (resets[i])
            f.store.reset_progress();
        FakeFactory factory{ALL_VIEWS};
        Shell shell(&f.store, &f.i18n, nullptr, &factory);
        shell.start({});
        QCOMPARE(f.store.coins, coins[i]);
        // Holds after every start, also after one that granted nothing.
        QCOMPARE(f.store.login_gift_day, f.store.today_key());
    }
}

// Checks the gift in the saved record first, then through a second start. The day is kept as year,
// month and day without separators, so the fixture's date reads 20260310.
void TestShell::gift_is_saved_for_the_next_start()
{
    ShellFixture f;
    f.shell.start({});
    const SaveRecord saved = f.reloaded();
    QCOMPARE(saved.coins, Shell::LOGIN_GIFT);
    QCOMPARE(saved.login_gift_day, QStringLiteral("20260310"));

    // The next start reads the day back and grants nothing more.
    Store again(f.clock, f.data_dir.path(), nullptr, nullptr);
    // This store shares only the clock and the data directory with the first one, so the coins and
    // the gift day it knows come from disk.
    again.load_data();
    FakeFactory factory{ALL_VIEWS};
    Shell second(&again, &f.i18n, nullptr, &factory);
    // Called directly instead of through start(), because only the direct call shows by its return
    // value that nothing was granted.
    QVERIFY(!second.grant_login_gift());
    QCOMPARE(again.coins, Shell::LOGIN_GIFT);
}

void TestShell::start_shows_the_menu_and_stays()
{
    ShellFixture f;
    QSignalSpy quits(&f.shell, &Shell::quit_requested);
    // None of these arguments asks for autoplay, so the start has to end on the menu: one screen
    // made, no data handed to it, no quit.
    f.shell.start({QStringLiteral("zarnivan"), QStringLiteral("--data-dir"), QStringLiteral("/tmp/x")});
    end_of_frame();
    QCOMPARE(f.shell.current_name(), QStringLiteral("menu"));
    QCOMPARE(f.factory.made.size(), 1);
    QVERIFY(f.factory.last()->data.isEmpty());
    QVERIFY(!f.shell.autoplay());
    QCOMPARE(quits.count(), 0);
}

// The fixture's own shell has no Notify, so a second shell is built with one, on the same store
// and factory.
void TestShell::start_tells_notify_the_app_opened()
{
    ShellFixture f;
    FakeNotifications plugin;
    Notify notify(&f.store, &f.i18n, &plugin);
    notify.start();
    // Cleared after notify.start(), so the day found below can only have been written by the
    // shell's start.
    f.store.notify_last_planned.clear();
    Shell shell(&f.store, &f.i18n, &notify, &f.factory);
    shell.start({});
    // This day is stored with dashes, unlike login_gift_day, so the two strings cannot be compared
    // with each other.
    QCOMPARE(f.store.notify_last_planned, QStringLiteral("2026-03-10"));
}

void TestShell::show_screen_frees_the_old_screen_at_the_end_of_the_frame()
{
    ShellFixture f;
    f.shell.start({});
    // A QPointer turns null when its object is destroyed, which lets the test watch the deletion
    // without touching a dangling pointer.
    QPointer<QObject> menu = f.shell.current();
    // Created after start(), so showing the menu is not counted and the swap below must give
    // exactly one signal.
    QSignalSpy changes(&f.shell, &Shell::screen_changed);

    const QVariantMap daily{{QStringLiteral("daily"), true}};
    QVERIFY(f.shell.show_screen(QStringLiteral("game"), daily));
    QCOMPARE(f.shell.current_name(), QStringLiteral("game"));
    QCOMPARE(f.shell.current_data(), daily);
    QCOMPARE(f.factory.last()->data, daily);
    QCOMPARE(changes.count(), 1);

    // Out of sight at once, still alive until the event loop turns.
    QVERIFY(!menu.isNull());
    QVERIFY(qobject_cast<FakeScreen *>(menu.data())->hidden);
    end_of_frame();
    QVERIFY(menu.isNull());
    // The same end of frame that frees the menu must leave the new screen alive and visible.
    QVERIFY(f.shell.current() != nullptr);
    QVERIFY(!f.factory.last()->hidden);
}

void TestShell::show_screen_refuses_names_outside_the_table()
{
    ShellFixture f;
    f.shell.start({});
    // The pointer is kept as well as the name: a menu that was closed and built again would have
    // the right name but be another object.
    QObject *menu = f.shell.current();
    QVERIFY(!f.shell.show_screen(QStringLiteral("credits")));
    QVERIFY(!f.shell.show_screen(QString()));
    QCOMPARE(f.shell.current(), menu);
    QCOMPARE(f.shell.current_name(), QStringLiteral("menu"));
}

void TestShell::screen_without_a_view_keeps_the_screen()
{
    ShellFixture f;
    f.shell.start({});
    QObject *menu = f.shell.current();
    f.factory.views.remove(QStringLiteral("shop"));

    QVERIFY(!f.shell.show_screen(QStringLiteral("shop")));
    // A screen released by mistake would only go away at the end of the frame, so the frame is
    // ended before the checks.
    end_of_frame();
    QCOMPARE(f.shell.current(), menu);
    QVERIFY(!qobject_cast<FakeScreen *>(menu)->hidden);
}

// Here the factory has the view but fails to make it. The shell must find that out before it hides
// or releases the menu, or the player would be left with no screen.
void TestShell::a_view_that_fails_to_load_keeps_the_screen()
{
    ShellFixture f;
    f.factory.broken = {QStringLiteral("game")};
    f.shell.start({});
    QPointer<QObject> menu = f.shell.current();
    QSignalSpy changes(&f.shell, &Shell::screen_changed);
    QVERIFY(!f.shell.show_screen(QStringLiteral("game"), {{QStringLiteral("rush"), true}}));
    end_of_frame();
    QVERIFY(!menu.isNull());
    QCOMPARE(f.shell.current(), menu.data());
    QCOMPARE(f.shell.current_name(), QStringLiteral("menu"));
    // The data of the refused request must not stay behind: name, data and screen still belong
    // together.
    QVERIFY(f.shell.current_data().isEmpty());
    QVERIFY(!qobject_cast<FakeScreen *>(menu.data())->hidden);
    QCOMPARE(changes.count(), 0);
}

void TestShell::background_follows_the_theme()
{
    ShellFixture f;
    QString theme_bg = QStringLiteral("#141b33");
    // The shell is given a function, not a colour. The capture is by reference, so a later change
    // of theme_bg is seen the next time the shell asks.
    f.shell.set_background_source([&theme_bg] { return theme_bg; });
    f.shell.start({});
    QCOMPARE(f.shell.bg_color(), QStringLiteral("#141b33"));

    QSignalSpy repaints(&f.shell, &Shell::background_changed);
    theme_bg = QStringLiteral("#2b1220");
    f.shell.refresh_theme();
    QCOMPARE(f.shell.bg_color(), QStringLiteral("#2b1220"));
    QCOMPARE(repaints.count(), 1);

    // Showing a screen repaints too.
    theme_bg = QStringLiteral("#122419");
    f.shell.show_screen(QStringLiteral("masal"));
    QCOMPARE(f.shell.bg_color(), QStringLiteral("#122419"));
}

void TestShell::back_request_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("quits");

    // The handled column is what the screen itself answers. A handled request changes nothing; an
    // unhandled one leads to the menu, or quits if the menu is already showing.
    QTest::newRow("menu quits") << "menu" << false << "menu" << true;
    QTest::newRow("menu that handles it stays") << "menu" << true << "menu" << false;
    QTest::newRow("game returns to the menu") << "game" << false << "menu" << false;
    QTest::newRow("treasury closing its card stays") << "masal" << true << "masal" << false;
    QTest::newRow("treasury returns to the menu") << "masal" << false << "menu" << false;
}

void TestShell::back_request()
{
    QFETCH(QString, screen);
    QFETCH(bool, handled);
    QFETCH(QString, after);
    QFETCH(bool, quits);

    ShellFixture f;
    // Set before start(), so it holds for the menu as well as for a screen opened after it.
    f.factory.handles_back = handled;
    f.shell.start({});
    if (screen != QLatin1String("menu"))
        f.shell.show_screen(screen);
    // Taken before the request, because going back makes a new menu and last() would then return
    // that one. The old screen can still be read afterwards, as no frame ends in this test.
    FakeScreen *shown = f.factory.last();
    QSignalSpy quit(&f.shell, &Shell::quit_requested);

    f.shell.back_requested();
    QCOMPARE(shown->back_calls, 1);
    QCOMPARE(f.shell.current_name(), after);
    QCOMPARE(quit.count(), quits ? 1 : 0);
    // The signal's first argument is the exit code, 0 for an ordinary quit.
    if (quits)
        QCOMPARE(quit.at(0).at(0).toInt(), 0);
}

void TestShell::back_on_the_menu_writes_the_pending_save()
{
    ShellFixture f;
    f.shell.start({});
    // Writes whatever start() left pending, so the pending save checked below comes from
    // add_coins() alone.
    f.store.flush();
    f.store.add_coins(40);
    QVERIFY(f.store.save_pending());
    f.shell.back_requested();
    QVERIFY(!f.store.save_pending());
    Store fresh(f.clock, f.data_dir.path(), nullptr, nullptr);
    fresh.load_data();
    // 250 from the first start plus 40 gives 290, read by a store that knows only the files.
    QCOMPARE(fresh.coins, Shell::LOGIN_GIFT + 40);
}

void TestShell::resize_reports_the_viewport_then_relayouts()
{
    ShellFixture f;
    f.shell.start({});
    // Stands in for the listener that passes the new size on to the views. The menu notes the
    // viewport it sees during its relayout, so the comparison below fails if the shell relayouts
    // before it emits viewport_changed.
    connect(&f.shell, &Shell::viewport_changed, this,
            [&f](double w, double h) { f.factory.viewport = QSizeF(w, h); });
    f.shell.window_resized(360, 640);
    FakeScreen *menu = f.factory.last();
    QCOMPARE(menu->relayouts, 1);
    QCOMPARE(menu->viewport_at_relayout, QSizeF(360, 640));
}

void TestShell::resize_and_back_without_the_optional_calls()
{
    ShellFixture f;
    // Screens of this kind lack the optional methods, so the shell must cope with their absence on
    // a resize and on a back request.
    f.factory.bare = {QStringLiteral("game")};
    f.shell.start({});
    f.shell.show_screen(QStringLiteral("game"));
    f.shell.window_resized(720, 1280);
    // A screen without on_back is sent back to the menu.
    f.shell.back_requested();
    QCOMPARE(f.shell.current_name(), QStringLiteral("menu"));
}

void TestShell::pause_and_close_write_the_save()
{
    ShellFixture f;
    f.shell.start({});
    // Leaves nothing pending and comes before the spy, so each write counted below belongs to the
    // call just before it.
    f.store.flush();
    QSignalSpy writes(&f.store, &Store::saved);
    QSignalSpy quit(&f.shell, &Shell::quit_requested);

    // Sent to the background: written even with nothing pending.
    f.shell.app_paused();
    QCOMPARE(writes.count(), 1);
    QCOMPARE(quit.count(), 0);

    // Assigned directly, without add_coins(), and then read back from disk: closing has to save
    // the current values.
    f.store.coins = 777;
    f.shell.close_requested();
    QCOMPARE(writes.count(), 2);
    QCOMPARE(quit.count(), 1);
    Store fresh(f.clock, f.data_dir.path(), nullptr, nullptr);
    fresh.load_data();
    QCOMPARE(fresh.coins, 777);
}

void TestShell::autoplay_opens_the_game_and_starts_its_bot()
{
    ShellFixture f;
    QSignalSpy quit(&f.shell, &Shell::quit_requested);
    f.shell.start({QStringLiteral("zarnivan"), Shell::AUTOPLAY_ARG});
    QVERIFY(f.shell.autoplay());
    // Autoplay still goes through the menu: it is made first, and the game then replaces it.
    QCOMPARE(f.factory.made.size(), 2);
    QCOMPARE(qobject_cast<FakeScreen *>(f.factory.made[0].data())->name, QStringLiteral("menu"));
    FakeScreen *game = f.factory.last();
    QCOMPARE(game->name, QStringLiteral("game"));
    // The game gets the flag in its data and, besides that, one call to start its bot.
    QCOMPARE(game->data, (QVariantMap{{QStringLiteral("autoplay"), true}}));
    QCOMPARE(game->autoplay_starts, 1);
    QCOMPARE(quit.count(), 0);
}

// Uses the plain service fixture, since the shell here needs a factory without a game view. The
// argument stands first in the list, where the test above has it second, so its position must not
// matter.
void TestShell::autoplay_without_a_game_screen_ends_the_app()
{
    ServiceFixture f;
    f.store.load_data();
    FakeFactory factory{{QStringLiteral("menu")}};
    Shell shell(&f.store, &f.i18n, nullptr, &factory);
    // The spy has to exist before start(), because the quit is emitted from within it.
    QSignalSpy quit(&shell, &Shell::quit_requested);
    shell.start({Shell::AUTOPLAY_ARG});
    QCOMPARE(shell.current_name(), QStringLiteral("menu"));
    QCOMPARE(quit.count(), 1);
    QCOMPARE(quit.at(0).at(0).toInt(), Shell::EXIT_NO_AUTOPLAY);
}

// Creates only a QCoreApplication, so no display is needed. The moc include below is required
// because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"
