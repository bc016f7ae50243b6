// Keyboard play in the whole app, offscreen: real key events sent to the
// window type the next target word on a Persian layout or on a Latin one by
// the keys' places on the Persian keyboard, step back, submit, clear, go
// back, shuffle and ask for a hint; on a side screen Tab walks the buttons
// in reading order and Enter presses one. Any QML warning fails.

#include "app.h"
#include "offline_app.h"
#include "shell.h"

#include "game/game_session.h"
#include "game_view.h"
#include "look/ui_kit.h"
#include "record/store.h"
#include "services.h"
#include "wheel_keys.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The standard Persian keyboard's letters by the keys of a US layout; upper
// case is the shifted key.
struct LatinKey
{
    // The character on a US layout. Upper case stands for Shift held, and type_latin() reads it
    // that way.
    QChar key;
    QChar letter;
};
// Pairs the two strings by index, so they must stay equally long and in the same order: "f" stands
// fifteenth... in both rows it meets "ب", and the last three, "C", "H" and "M", are the shifted
// keys for "ژ", "آ" and "ئ". Built on the first call and kept.
const QList<LatinKey> &persian_keyboard()
{
    static const QList<LatinKey> keys = [] {
        QList<LatinKey> out;
        const QString latin = QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,CHM");
        const QString persian = QStringLiteral("ضصثقفغعهخحجچشسیبلاتنمکگظطزرذدپوژآئ");
        for (qsizetype i = 0; i < latin.size(); ++i)
            out.append({latin[i], persian[i]});
        return out;
    }();
    return keys;
}

} // namespace

// One app serves all the rows. A row opens its screen anew and sets the store values it relies on,
// since solved words and settings carry over from one row to the next.
class TestKeyboardPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keys_play_the_wheel_data();
    void keys_play_the_wheel();
    void arabic_forms_and_other_keys_data();
    void arabic_forms_and_other_keys();
    void tab_and_enter_on_a_side_screen();
    void tab_order_of_the_menu();

private:
    // Null while a screen without a game model is showing, such as the menu; fetch it again after
    // the screen changes.
    GameSession *session() const;
    // One key pressed and released on the window, then a frame.
    void click(Qt::Key key, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void type_persian(const QString &letters);
    void type_latin(const QString &letters);

    // Declared before the app, so the folder is removed after the app is gone.
    QTemporaryDir _data;
    std::unique_ptr<App> _app;
};

void TestKeyboardPlay::initTestCase()
{
    QVERIFY(_data.isValid());
    offline_app::start_collecting();
    _app = offline_app::start(_data.path());
    QVERIFY(_app != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(_app->window()));
    // Key events and activeFocusItem() need an active window; being exposed is not enough.
    _app->window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(_app->window()));
}

void TestKeyboardPlay::cleanupTestCase()
{
    // Torn down before the collecting stops, so warnings from the closing screens are counted.
    _app.reset();
    const QStringList warnings = offline_app::stop_collecting();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

GameSession *TestKeyboardPlay::session() const
{
    auto *screen = qobject_cast<QQuickItem *>(_app->shell()->current());
    auto *view = screen ? screen->property("model").value<GameView *>() : nullptr;
    return view ? &view->game() : nullptr;
}

// Sends the key code together with its text, as both take part in reading a key: a letter is told
// by its text, while keys such as Tab are told by their code. The short wait lets the app act
// before the next key.
void TestKeyboardPlay::click(Qt::Key key, const QString &text, Qt::KeyboardModifiers mods)
{
    QTest::sendKeyEvent(QTest::Press, _app->window(), key, text, mods);
    QTest::sendKeyEvent(QTest::Release, _app->window(), key, text, mods);
    QTest::qWait(10);
}

void TestKeyboardPlay::type_persian(const QString &letters)
{
    // A Persian layout reports the letter's own Unicode value as the key code, so no table is
    // needed.
    for (const QChar c : letters)
        click(Qt::Key(c.unicode()), QString(c));
}

// Looks up the key that carries each letter and sends what a Latin layout would: "ب" goes out as
// Key_F with the text "f", and "ژ" as Key_C with "C" and Shift. A letter that is not in the table
// sends nothing.
void TestKeyboardPlay::type_latin(const QString &letters)
{
    for (const QChar c : letters) {
        for (const LatinKey &k : persian_keyboard()) {
            if (k.letter != c)
                continue;
            const bool shifted = k.key.isUpper();
            // Qt's codes for Latin letters are those of the capitals, hence toUpper(); marks such
            // as "[" are left unchanged by it. The text keeps the case as typed.
            click(Qt::Key(k.key.toUpper().unicode()), QString(k.key), shifted ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
    }
}

void TestKeyboardPlay::keys_play_the_wheel_data()
{
    // Steps, in order: "word" types the round's next target on a Persian
    // layout, "latin" types it on the Latin keys, "first" types its first
    // letter, and a named key is pressed.
    QTest::addColumn<QStringList>("steps");
    // Negative values count from the end of the word: -2 is all but its last letter.
    QTest::addColumn<int>("selected");   // letters of the target selected at the end; -1: the whole word
    QTest::addColumn<int>("solved");     // targets solved by the steps
    QTest::addColumn<int>("shuffles");   // new wheels
    QTest::addColumn<int>("hints_used");
    QTest::addColumn<QString>("screen");

    QTest::newRow("persian letters pick the tiles") << QStringList{"word"} << -1 << 0 << 0 << 0 << "game";
    QTest::newRow("latin keys at the persian places") << QStringList{"latin"} << -1 << 0 << 0 << 0 << "game";
    QTest::newRow("backspace steps back") << QStringList{"word", "backspace"} << -2 << 0 << 0 << 0 << "game";
    QTest::newRow("enter submits") << QStringList{"word", "enter"} << 0 << 1 << 0 << 0 << "game";
    // A single letter is dropped, not judged, just as a single tapped tile is.
    QTest::newRow("enter drops a single letter") << QStringList{"first", "enter"} << 0 << 0 << 0 << 0 << "game";
    QTest::newRow("escape clears the word") << QStringList{"word", "escape"} << 0 << 0 << 0 << 0 << "game";
    // Escape has two meanings, chosen by whether letters are selected: with a word it clears the
    // word and stays, without one it leaves for the menu.
    QTest::newRow("escape with no word goes back") << QStringList{"escape"} << 0 << 0 << 0 << 0 << "menu";
    // The letter typed first shows that a shuffle also empties the selection.
    QTest::newRow("space shuffles") << QStringList{"first", "space"} << 0 << 0 << 1 << 0 << "game";
    QTest::newRow("question mark asks for a hint") << QStringList{"?"} << 0 << 0 << 0 << 1 << "game";
    QTest::newRow("persian question mark too") << QStringList{"؟"} << 0 << 0 << 0 << 1 << "game";
}

void TestKeyboardPlay::keys_play_the_wheel()
{
    QFETCH(QStringList, steps);
    QFETCH(int, selected);
    QFETCH(int, solved);
    QFETCH(int, shuffles);
    QFETCH(int, hints_used);
    QFETCH(QString, screen);

    Store &store = *_app->services()->store();
    store.first_run = false;
    // A known stock, so the hints used can be counted as 3 less what is left.
    store.inventory[QStringLiteral("hint")] = 3;
    _app->window()->resize(720, 1280);
    QVERIFY(_app->shell()->show_screen(QStringLiteral("game")));
    QTest::qWait(80);
    GameSession *game = session();
    QVERIFY(game != nullptr);
    // The board may refuse input at first, and keys sent too early would be lost.
    QTRY_VERIFY(game->input_enabled());
    // Taken once, before the steps: after "enter" has solved this word the puzzle would name
    // another as its next target.
    const QString word = game->puzzle()->next_target();
    QVERIFY(!word.isEmpty());
    const int solved_before = game->puzzle()->solved_count();
    // Created after the screen has opened, so that just the wheels changed by the steps are
    // counted.
    QSignalSpy wheels(game, &GameSession::wheel_changed);

    for (const QString &step : steps) {
        // Steps that match none of the names below are single characters, sent with Shift as both
        // question marks are typed.
        if (step == QLatin1String("word"))
            type_persian(word);
        else if (step == QLatin1String("latin"))
            type_latin(word);
        else if (step == QLatin1String("first"))
            type_persian(word.left(1));
        else if (step == QLatin1String("backspace"))
            click(Qt::Key_Backspace, QStringLiteral("\b"));
        else if (step == QLatin1String("enter"))
            click(Qt::Key_Return, QStringLiteral("\r"));
        else if (step == QLatin1String("escape"))
            click(Qt::Key_Escape, QStringLiteral("\x1b"));
        else if (step == QLatin1String("space"))
            click(Qt::Key_Space, QStringLiteral(" "));
        else
            click(Qt::Key(step[0].unicode()), step, Qt::ShiftModifier);
    }
    QTest::qWait(80);

    QCOMPARE(_app->shell()->current_name(), screen);
    // The remaining checks are about the game; once the row has left its screen they do not apply,
    // and the session pointer is not used again.
    if (screen != QLatin1String("game"))
        return;
    // For a word of four letters, -1 gives left(4), the whole word, -2 gives left(3), and 0 gives
    // an empty string.
    const QString expected = selected < 0 ? word.left(word.size() + selected + 1) : word.left(selected);
    QCOMPARE(game->current_word(), expected);
    QCOMPARE(game->puzzle()->solved_count() - solved_before, solved);
    QCOMPARE(int(wheels.count()), shuffles);
    QCOMPARE(3 - store.inventory.value(QStringLiteral("hint")), hints_used);
}

// These rows check the reading of a key by itself: which kind it is and, for a letter, the form
// that the wheel uses.
void TestKeyboardPlay::arabic_forms_and_other_keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("letter");
    QTest::newRow("persian yeh") << 0x06CC << "ی" << int(WheelKey::LETTER) << "ی";
    QTest::newRow("arabic yeh is the persian one") << 0x064A << "ي" << int(WheelKey::LETTER) << "ی";
    QTest::newRow("arabic kaf is the persian one") << 0x0643 << "ك" << int(WheelKey::LETTER) << "ک";
    // The bare hamza is read as "ئ", which the table above places on Shift with "m".
    QTest::newRow("the hamza key") << 0x0621 << "ء" << int(WheelKey::LETTER) << "ئ";
    // Caps lock gives "F", which has no shifted letter of its own in the table, so the plain key's
    // letter is used.
    QTest::newRow("caps lock on a letter key") << int(Qt::Key_F) << "F" << int(WheelKey::LETTER) << "ب";
    QTest::newRow("a digit") << int(Qt::Key_5) << "5" << int(WheelKey::NONE) << "";
    QTest::newRow("a latin mark off the letter rows") << int(Qt::Key_Period) << "." << int(WheelKey::NONE) << "";
    QTest::newRow("tab moves the focus, not the wheel") << int(Qt::Key_Tab) << "\t" << int(WheelKey::NONE) << "";
    // The keypad's Enter has a code of its own, apart from Key_Return, and must submit as well.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "\r" << int(WheelKey::SUBMIT) << "";
}

void TestKeyboardPlay::arabic_forms_and_other_keys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, letter);
    const WheelKey k = WheelKey::of(key, text);
    QCOMPARE(int(k.kind), kind);
    QCOMPARE(k.letter, letter);
}

void TestKeyboardPlay::tab_and_enter_on_a_side_screen()
{
    Store &store = *_app->services()->store();
    // Set before the screen is shown, so the expected tab order does not depend on earlier
    // settings.
    store.sound_on = true;
    store.notify_on = true;
    _app->window()->resize(720, 1280);
    QVERIFY(_app->shell()->show_screen(QStringLiteral("settings")));
    QTest::qWait(80);
    QStringList order;
    // One press per expected stop. If nothing has the focus, an empty name is recorded and the
    // comparison fails instead of crashing.
    for (int i = 0; i < 9; ++i) {
        click(Qt::Key_Tab, QStringLiteral("\t"));
        QQuickItem *focused = _app->window()->activeFocusItem();
        order.append(focused ? focused->objectName() : QString());
    }
    // Top to bottom; the desktop has no reminder delivery button.
    QCOMPARE(order, (QStringList{"sound_switch", "music_switch", "vibration_switch", "notifications_switch",
                                 "hour_button", "text_size_button", "contrast_switch", "reset_button",
                                 "back_button"}));
    // The ninth Tab ended on the back button, so one step back is the reset button.
    click(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    QCOMPARE(_app->window()->activeFocusItem()->objectName(), QStringLiteral("reset_button"));

    // Enter on the text size button presses it; the focus stays in the rebuilt screen.
    for (int i = 0; i < 2; ++i)
        click(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    QCOMPARE(_app->window()->activeFocusItem()->objectName(), QStringLiteral("text_size_button"));
    click(Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(store.text_size, 1);
    // Space presses the button as Enter does. That the size goes on from 1 to 2 also shows that
    // the focus was still on this button after the rebuild.
    click(Qt::Key_Space, QStringLiteral(" "));
    QCOMPARE(store.text_size, 2);
    // Writing the store alone tells nobody, so the change is announced on the next line, and later
    // tests get the default text size back.
    store.text_size = 0;
    _app->services()->ui()->text_size_changed();

    // Enter on the back button leaves.
    for (int i = 0; i < 3; ++i)
        click(Qt::Key_Tab, QStringLiteral("\t"));
    QCOMPARE(_app->window()->activeFocusItem()->objectName(), QStringLiteral("back_button"));
    click(Qt::Key_Return, QStringLiteral("\r"));
    QTest::qWait(60);
    QCOMPARE(_app->shell()->current_name(), QStringLiteral("menu"));
}

void TestKeyboardPlay::tab_order_of_the_menu()
{
    // Persian reading order: right to left along each band, bands top to bottom.
    _app->window()->resize(720, 1280);
    QVERIFY(_app->shell()->show_screen(QStringLiteral("menu")));
    QTest::qWait(80);
    QStringList order;
    // Ten presses for the ten names below; what comes after the last one is not checked.
    for (int i = 0; i < 10; ++i) {
        click(Qt::Key_Tab, QStringLiteral("\t"));
        QQuickItem *focused = _app->window()->activeFocusItem();
        order.append(focused ? focused->objectName() : QString());
    }
    QCOMPARE(order, (QStringList{"account_button", "settings_button", "call_button", "missions_button", "journey_strip",
                                 "rush_button", "treasury_button", "records_button", "shop_button", "board_button"}));
}

QTEST_MAIN(TestKeyboardPlay)
#include "test_keyboard_play.moc"
