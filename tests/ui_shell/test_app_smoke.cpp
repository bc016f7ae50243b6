// The whole app started offscreen in a temporary data folder: the shell's
// window shows the menu, its texts come from the player's record, a press on
// a button reaches the shell, the back key on the menu ends the app, and the
// window renders to a picture. Any QML warning fails the test.

#include "app.h"
#include "menu_model.h"
#include "offline_app.h"
#include "qml_plugins.h"
#include "shell.h"

#include "base/i18n.h"
#include "sound/music.h"
#include "services.h"
#include "record/store.h"

#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// One app serves all the tests, and Qt Test runs the slots in the order they are declared here,
// not in the order of the definitions below. Each test therefore starts from the window size,
// screen and record the previous one left. The login gift is checked first, while the record is
// fresh, and the test that ends the app comes last.
class TestAppSmoke : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void starts_on_the_menu_with_the_login_gift();
    void pressing_a_button_reaches_the_shell();
    void the_window_renders_the_menu();
    void resize_keeps_the_screen_filling_the_window();
    void the_mascot_is_decoded_ahead_at_the_size_the_menu_asks_data();
    void the_mascot_is_decoded_ahead_at_the_size_the_menu_asks();
    void a_new_view_replaces_the_old_after_the_frame();
    void the_music_ramp_runs_on_the_frame_clock_of_any_screen();
    void back_key_on_the_menu_ends_the_app();

private:
    QQuickItem *menu_item(const char *name) const;

    QTemporaryDir _data;
    std::unique_ptr<App> _app;
};

void TestAppSmoke::initTestCase()
{
    QVERIFY(_data.isValid());
    // Warnings are collected from before the app exists until after it is gone, so start-up and
    // teardown are both covered.
    offline_app::start_collecting();
    _app = offline_app::start(_data.path());
    QVERIFY(_app != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(_app->window()));
    QTest::qWait(100);
}

void TestAppSmoke::cleanupTestCase()
{
    _app.reset();
    const QStringList warnings = offline_app::stop_collecting();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// Finds an item by its object name below the current screen, and gives null when the screen is no
// item or has no such child. It searches afresh on each call because show_screen replaces the
// view, so a result is not to be kept across a change of screen.
QQuickItem *TestAppSmoke::menu_item(const char *name) const
{
    auto *screen = qobject_cast<QQuickItem *>(_app->shell()->current());
    return screen != nullptr ? screen->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
}

void TestAppSmoke::starts_on_the_menu_with_the_login_gift()
{
    QCOMPARE(_app->shell()->current_name(), QStringLiteral("menu"));
    QCOMPARE(_app->data_dir(), _data.path());
    QCOMPARE(_app->services()->store()->coins, Shell::LOGIN_GIFT);
    // A fresh save speaks Persian: the chip shows the gift in Persian digits.
    QQuickItem *coins = menu_item("coins_chip");
    QVERIFY(coins != nullptr);
    QCOMPARE(coins->property("value").toString(), QStringLiteral("۲۵۰"));
    QQuickItem *rank = menu_item("rank_chip");
    QVERIFY(rank != nullptr);
    // With no rank known yet, the chip has to be present but hidden.
    QVERIFY(!rank->isVisible());
}

void TestAppSmoke::pressing_a_button_reaches_the_shell()
{
    QQuickItem *records = menu_item("records_button");
    QVERIFY(records != nullptr);
    QSignalSpy changes(_app->shell(), &Shell::screen_changed);
    // The click takes window coordinates, so the button's centre is mapped out of the button's own
    // coordinates first.
    const QPointF centre = records->mapToScene(QPointF(records->width() / 2, records->height() / 2));
    QTest::mouseClick(_app->window(), Qt::LeftButton, {}, centre.toPoint());

    QCOMPARE(changes.count(), 1);
    QCOMPARE(_app->shell()->current_name(), QStringLiteral("records"));
    // Puts the menu back, since the tests that follow look for its items.
    _app->shell()->show_screen(QStringLiteral("menu"));
    QTest::qWait(50);
}

void TestAppSmoke::the_window_renders_the_menu()
{
    const QImage shot = _app->window()->grabWindow();
    QVERIFY(!shot.isNull());
    // The grabbed picture is measured in device pixels and the window in logical ones: a 360 by
    // 640 window at ratio 2 gives 720 by 1280.
    QCOMPARE(shot.size(), _app->window()->size() * _app->window()->devicePixelRatio());
    // A drawn menu has many colours: gradient, panels, texts, icons.
    QSet<QRgb> colours;
    // Sampling each seventh pixel both ways reads about one in 49, which keeps the loop short. A
    // blank or single-coloured window stays far below the limit.
    for (int y = 0; y < shot.height(); y += 7) {
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    }
    QVERIFY2(colours.size() > 200, qPrintable(QString::number(colours.size())));
}

void TestAppSmoke::the_mascot_is_decoded_ahead_at_the_size_the_menu_asks_data()
{
    QTest::addColumn<QSize>("window");
    for (const QSize &size : {QSize(720, 1280), QSize(360, 592), QSize(360, 640), QSize(390, 844), QSize(412, 915),
                              QSize(1080, 2400), QSize(1280, 800)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// A guess that drifted from the menu's layout would only cost the start its
// head start; this keeps the two together.
void TestAppSmoke::the_mascot_is_decoded_ahead_at_the_size_the_menu_asks()
{
    QFETCH(QSize, window);
    _app->window()->resize(window);
    // The resize is handled before the menu is opened, so that the new view is laid out at this
    // row's size from the start.
    QTest::qWait(50);
    _app->shell()->show_screen(QStringLiteral("menu"));
    QQuickItem *mascot = menu_item("mascot");
    QVERIFY(mascot != nullptr);
    QCOMPARE(mascot->property("sourceSize").toSize(), MenuModel::portrait_size(QSizeF(window), 1.0));
}

void TestAppSmoke::resize_keeps_the_screen_filling_the_window()
{
    _app->window()->resize(360, 640);
    QTest::qWait(50);
    auto *screen = qobject_cast<QQuickItem *>(_app->shell()->current());
    QVERIFY(screen != nullptr);
    QCOMPARE(screen->size(), QSizeF(360, 640));
    QQuickItem *dock = menu_item("records_button");
    QVERIFY(dock != nullptr);
    // The button's lower right corner is mapped to the window, so the limits check that it lies
    // inside 360 by 640 and not merely inside its parent.
    const QPointF bottom_right = dock->mapToScene(QPointF(dock->width(), dock->height()));
    QVERIFY(bottom_right.x() <= 360);
    QVERIFY(bottom_right.y() <= 640);
}

void TestAppSmoke::a_new_view_replaces_the_old_after_the_frame()
{
    // A QPointer turns null when its object is deleted, which lets the test tell a view that is
    // only hidden from one that is gone.
    QPointer<QQuickItem> old = qobject_cast<QQuickItem *>(_app->shell()->current());
    QVERIFY(!old.isNull());
    const QVariantMap data{{QStringLiteral("probe"), 7}};
    QVERIFY(_app->shell()->show_screen(QStringLiteral("menu"), data));
    // Directly after the change the old view must still exist, though hidden. A handler inside it
    // that asked for the change can then return into a live object; the deletion comes once the
    // event loop runs.
    QVERIFY(!old.isNull());
    QVERIFY(!old->isVisible());
    QTRY_VERIFY(old.isNull());

    auto *now = qobject_cast<QQuickItem *>(_app->shell()->current());
    QVERIFY(now != nullptr);
    QVERIFY(now->isVisible());
    QCOMPARE(now->property("record").toMap(), data);
    QCOMPARE(now->property("shell").value<QObject *>(), _app->shell());
    // Compared with the window's actual size, because the earlier tests have left it at another
    // one than the app started with.
    QCOMPARE(now->size(), QSizeF(_app->window()->size()));
}

void TestAppSmoke::the_music_ramp_runs_on_the_frame_clock_of_any_screen()
{
    // The menu has no clock of its own: the window's frames carry the ramp.
    Music *music = _app->services()->music();
    music->set_intensity(1.0);
    // The ramp must be under way right after the call; otherwise the wait below would end at once
    // and prove nothing about the frames.
    QVERIFY(music->ramping());
    QTRY_VERIFY_WITH_TIMEOUT(!music->ramping(), 5000);
    QCOMPARE(music->energy_db(), Music::intensity_db(1.0));
    // Lets the music ramp back down, so that the last test does not start with a ramp still
    // running.
    music->set_intensity(0.0);
    QTRY_VERIFY_WITH_TIMEOUT(!music->ramping(), 5000);
}

void TestAppSmoke::back_key_on_the_menu_ends_the_app()
{
    QSignalSpy quits(_app->shell(), &Shell::quit_requested);
    // Escape takes the part of the back key here.
    QTest::keyClick(_app->window(), Qt::Key_Escape);
    QCOMPARE(quits.count(), 1);
    QCOMPARE(quits.at(0).at(0).toInt(), 0);
}

QTEST_MAIN(TestAppSmoke)
#include "test_app_smoke.moc"
