// The layout check: every screen and the game's states, at every phone size
// and in both languages, looked over by layout_probe (texts that do not fit
// or are cut short, overlapping press areas, items leaving the window), plus
// what the game screen promises on top: the word being formed clear of the
// shuffle and hint buttons, toasts off the wheel, the proverb inside its
// panel, the mascot's bubble clear of a floating label, and the card's two
// share buttons of one size and one text size.
//
// ZARNIVAN_LAYOUT_SIZES ("WxH[@DPR],…") narrows the sizes; CTest shares the
// sizes at a device pixel ratio of 1 among three processes (ZARNIVAN_LAYOUT_PART)
// and runs 1080x2400@3 in another, with the process drawn at that ratio.

#include "app.h"
#include "layout_probe.h"
#include "offline_app.h"
#include "qml_plugins.h"
#include "shell.h"
#include "window_sizes.h"

#include "base/i18n.h"
#include "game/game_session.h"
#include "game_view.h"
#include "record/store.h"
#include "rules/text_units.h"
#include "services.h"
#include "services/masal.h"
#include "online/online.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using layout_probe::named;
using layout_probe::scene_rect;

// What a scene does before its screen is shown (on the record) and after.
struct Scene
{
    // Names the screen that show() hands to the shell; every_screen_holds() also compares it with
    // "game" to decide whether the game's own checks run.
    QString screen;
    QVariantMap data;
    bool full = false;                            // the record of a long-time player
    std::function<void(Services &)> prepare;      // before the screen is shown
    std::function<void(QQuickItem *screen)> act;  // after it is shown
    bool board_rows = false;                      // a board reply with a dozen rows arrives
    // Milliseconds show() waits after act, on top of its fixed 60, so that what act set off is on
    // screen when the checks look.
    int settle_ms = 230;
};

// Dates count back from a fixed day, so the lists look the same on any run: day(30) is 2026-11-29.
QString day(int back)
{
    return QDate(2026, 12, 29).addDays(-back).toString(QStringLiteral("yyyy-MM-dd"));
}

// Every list at its longest and every number at its widest.
void fill_record(Services &s)
{
    // Several lists here are appended to, not replaced, so this counts on show() having reset the
    // record first.
    Store &store = *s.store();
    store.coins = 9999999;
    store.streak_count = 365;
    store.best_score = 99999;
    store.first_run = false;
    // Scores fall from 99999 to 90000 over the ten entries, so each one keeps five digits.
    for (int i = 0; i < 10; ++i)
        store.top_scores.append({99999 - i * 1111, day(i * 30)});
    store.achievements = Store::ACH_IDS;
    for (const Level &level : s.masal()->levels())
        store.masal_collected.append(level.id);
    // Unlike the fixed dates around it, this key comes from the store's own idea of today.
    store.daily_best.insert(store.today_key(), 9999);
    store.nickname = QStringLiteral("Shahrzad_the_Storyteller");
    for (int i = 0; i < 5; ++i)
        store.pending_scores.append({QStringLiteral("rush"), 9000 + i});
    store.inventory = {{QStringLiteral("hint"), 999}, {QStringLiteral("shield"), 99}, {QStringLiteral("key"), 99},
                       {QStringLiteral("reroll"), 99}};
    store.campaign_index = int(s.masal()->levels().size()) - 1;
    QJsonArray history;
    // Counting i down puts the oldest day first: 20261215 up to 20261228, the day before the fixed
    // date.
    for (int i = 14; i >= 1; --i) {
        const QString key = QDate(2026, 12, 29).addDays(-i).toString(QStringLiteral("yyyyMMdd"));
        QJsonArray items;
        for (const char *id : {"m_words", "m_bonus", "m_rush"})
            items.append(QJsonObject{{"id", id}, {"target", 99999}, {"progress", 99999}, {"reward", 9999},
                                     {"done", true}});
        history.append(QJsonObject{{"d", key}, {"items", items}});
    }
    store.mission_history = history;
}

// The index of the first level whose first wheel has at least `letters` letters.
int level_with_wheel(const Masal &masal, int letters)
{
    const QList<Level> &levels = masal.levels();
    for (qsizetype i = 0; i < levels.size(); ++i) {
        // Only the first round is looked at, since that is the wheel a scene starts on. The
        // isEmpty() test must come before first(), which needs a non-empty list.
        if (!levels[i].rounds.isEmpty() && levels[i].rounds.first().wheel.size() >= letters)
            return int(i);
    }
    // With no wheel large enough the first level is used, so the caller gets an index rather than
    // an error.
    return 0;
}

// Searches the levels in order and gives the index of the id. An unknown id gives 0 too, the same
// answer as for the first level, so the result alone does not tell the two apart.
int level_index(const Masal &masal, const QString &id)
{
    const QList<Level> &levels = masal.levels();
    for (qsizetype i = 0; i < levels.size(); ++i) {
        if (levels[i].id == id)
            return int(i);
    }
    return 0;
}

// Reads the screen's `model` property as a plain object; a property that is absent or holds no
// object gives null.
QObject *model_of(QQuickItem *screen)
{
    return screen->property("model").value<QObject *>();
}

// Null when the screen's model is not a GameView. The scenes use the result unchecked, so call it
// only from scenes whose screen is "game".
GameSession *session_of(QQuickItem *screen)
{
    auto *view = qobject_cast<GameView *>(model_of(screen));
    return view ? &view->game() : nullptr;
}

// Builds the scenes keyed by name. The name is both the start of a test row's name and the key by
// which every_screen_holds() finds the scene again, so it must be unique and come out the same on
// each call: the row table and initTestCase() each build their own map.
QMap<QString, Scene> scenes()
{
    const QVariantMap play{{QStringLiteral("screenshot"), QStringLiteral("play")}};
    QMap<QString, Scene> out;
    // Turns a way of choosing a level into a prepare step. The choice is made only when the step
    // runs, because the levels are reached through the services; `index` is captured by value
    // since the parameter is gone by then.
    auto campaign_at = [](std::function<int(const Masal &)> index) {
        return [index](Services &s) {
            s.store()->first_run = false;
            s.store()->campaign_index = index(*s.masal());
        };
    };

    Scene six;
    six.screen = QStringLiteral("game");
    six.prepare = campaign_at([](const Masal &m) { return level_with_wheel(m, 7); });
    six.act = [](QQuickItem *screen) {
        GameSession *game = session_of(screen);
        // Tile 0 is pressed and tiles 1 to 5 are dragged onto, which makes six. There is no
        // release, so the word is still being formed while the layout is checked.
        game->press(0);
        for (int tile = 1; tile < 6; ++tile)
            game->drag(tile);
    };
    out.insert(QStringLiteral("game: 6-letter selection"), six);

    Scene toasts;
    toasts.screen = QStringLiteral("game");
    toasts.prepare = campaign_at([](const Masal &) { return 0; });
    toasts.act = [](QQuickItem *screen) {
        // The word goes straight to the session without touching the wheel, three times in a row,
        // so that the messages are up together.
        for (int i = 0; i < 3; ++i)
            session_of(screen)->judge(QStringLiteral("ءءء"));
    };
    out.insert(QStringLiteral("game: three toasts"), toasts);

    // The floating label of a found word and a mascot remark at once.
    Scene talk;
    talk.screen = QStringLiteral("game");
    talk.prepare = campaign_at([](const Masal &) { return 0; });
    talk.act = [](QQuickItem *screen) {
        auto *view = qobject_cast<GameView *>(model_of(screen));
        // Both effects are emitted by hand on the view, so no word has to be found. They go out
        // back to back because game_problems() compares the label with the bubble only while both
        // are visible.
        emit view->effect(QStringLiteral("float"), {{QStringLiteral("text"), QStringLiteral("✔ آسمان")},
                                                    {QStringLiteral("color"), QStringLiteral("f2c230")}});
        emit view->effect(QStringLiteral("say"), {{QStringLiteral("text"), QStringLiteral("A hidden word! Sweet!")}});
    };
    talk.settle_ms = 250;
    out.insert(QStringLiteral("game: bubble and floating label"), talk);

    for (const char *id : {"m0462", "m0011"}) {
        Scene lengthy;
        lengthy.screen = QStringLiteral("game");
        // Capturing the bare pointer is fine here: it points to a string literal, which outlives
        // the scene.
        lengthy.prepare = campaign_at([id](const Masal &m) { return level_index(m, QString::fromLatin1(id)); });
        out.insert(QStringLiteral("game: long proverb %1").arg(QLatin1String(id)), lengthy);
    }

    Scene daily;
    daily.screen = QStringLiteral("game");
    daily.data = {{QStringLiteral("daily"), true}, {QStringLiteral("screenshot"), QStringLiteral("play")}};
    out.insert(QStringLiteral("game: daily"), daily);

    Scene race;
    race.screen = QStringLiteral("game");
    race.data = {{QStringLiteral("rush"), true}};
    out.insert(QStringLiteral("game: race with its rules toast"), race);

    Scene card;
    card.screen = QStringLiteral("game");
    card.data = {{QStringLiteral("screenshot"), QStringLiteral("card")}};
    // With the 60 ms in show() the card has 460 ms before it is looked at.
    card.settle_ms = 400;
    out.insert(QStringLiteral("game: card"), card);

    Scene daily_card;
    daily_card.screen = QStringLiteral("game");
    daily_card.data = {{QStringLiteral("daily"), true}, {QStringLiteral("screenshot"), QStringLiteral("card")}};
    daily_card.settle_ms = 400;
    out.insert(QStringLiteral("game: daily card"), daily_card);

    Scene over;
    over.screen = QStringLiteral("game");
    over.data = {{QStringLiteral("rush"), true}, {QStringLiteral("screenshot"), QStringLiteral("over")}};
    out.insert(QStringLiteral("game: race over"), over);

    Scene tutorial;
    tutorial.screen = QStringLiteral("game");
    tutorial.data = {{QStringLiteral("screenshot"), QStringLiteral("tutorial")}};
    out.insert(QStringLiteral("game: tutorial"), tutorial);

    for (const char *screen : {"menu", "masal", "records", "settings", "shop", "tasks", "board", "account"}) {
        // Eight screens with two records each give sixteen scenes, named like "menu, empty
        // record".
        for (bool full : {false, true}) {
            Scene side;
            side.screen = QString::fromLatin1(screen);
            side.full = full;
            out.insert(QStringLiteral("%1, %2 record").arg(side.screen, full ? "full" : "empty"), side);
        }
    }

    Scene board_rows;
    board_rows.screen = QStringLiteral("board");
    board_rows.full = true;
    board_rows.board_rows = true;
    out.insert(QStringLiteral("board, rows"), board_rows);

    Scene treasury_card;
    treasury_card.screen = QStringLiteral("masal");
    treasury_card.full = true;
    // The model's method is called by name, so it must be a slot or invokable and take an int. Row
    // 0 has something to open because the full record collects every level.
    treasury_card.act = [](QQuickItem *screen) { QMetaObject::invokeMethod(model_of(screen), "press_row", Q_ARG(int, 0)); };
    out.insert(QStringLiteral("treasury card"), treasury_card);

    Scene armed;
    armed.screen = QStringLiteral("settings");
    armed.act = [](QQuickItem *screen) { QMetaObject::invokeMethod(model_of(screen), "press_reset"); };
    out.insert(QStringLiteral("settings, reset asked"), armed);

    for (const char *tab : {"items", "themes", "coins"}) {
        Scene shop;
        shop.screen = QStringLiteral("shop");
        shop.full = true;
        // A copy of the tab's name for the lambda, which runs long after this loop has ended.
        const QString name = QString::fromLatin1(tab);
        shop.act = [name](QQuickItem *screen) {
            QMetaObject::invokeMethod(model_of(screen), "press_tab", Q_ARG(QString, name));
        };
        out.insert(QStringLiteral("shop, %1 tab").arg(name), shop);
    }
    return out;
}

QList<ShotSize> all_sizes()
{
    const QString asked = qEnvironmentVariable("ZARNIVAN_LAYOUT_SIZES");
    // Sizes asked for replace the list altogether and keep whatever ratio they name; the filter
    // below applies only to the built-in phones.
    if (!asked.isEmpty())
        return WindowSizes::parse(asked);
    QList<ShotSize> out;
    for (const ShotSize &size : WindowSizes::phones()) {
        if (size.dpr == 1.0)
            out.append(size);
    }
    return out;
}

// ZARNIVAN_LAYOUT_PART "K/N" keeps every Nth size from the Kth, so that N
// processes share the sizes; empty when the part is malformed.
QList<ShotSize> sizes_to_check()
{
    const QList<ShotSize> sizes = all_sizes();
    const QString part = qEnvironmentVariable("ZARNIVAN_LAYOUT_PART");
    if (part.isEmpty())
        return sizes;
    const QStringList k_of_n = part.split(u'/');
    bool k_ok = false;
    bool n_ok = false;
    const int k = k_of_n.value(0).toInt(&k_ok);
    // Anything but exactly two parts leaves n_ok false, so "2" and "1/2/3" are both refused below.
    const int n = k_of_n.size() == 2 ? k_of_n[1].toInt(&n_ok) : 0;
    // An empty list is no silent pass: every_screen_holds_data() fails on it. The same happens
    // when K is larger than the number of sizes.
    if (!k_ok || !n_ok || n < 1 || k < 1 || k > n)
        return {};
    QList<ShotSize> out;
    // K counts from 1. With seven sizes, "2/3" takes indexes 1 and 4, while "1/3" takes 0, 3 and
    // 6, so the parts never share a size and together cover all of them.
    for (qsizetype i = k - 1; i < sizes.size(); i += n)
        out.append(sizes[i]);
    return out;
}

} // namespace

// One App serves every row, from initTestCase() to cleanupTestCase(). Rows therefore share a store
// and a window, and show() has to bring both into a known state before each check.
class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void every_screen_holds_data();
    void every_screen_holds();

private:
    QQuickItem *show(const Scene &scene, const QString &locale, QSize size);
    QStringList game_problems(QQuickItem *screen) const;
    QStringList card_problems(QQuickItem *screen) const;

    // Declared before _app so that it is destroyed after it: the app's data directory must outlast
    // the app.
    QTemporaryDir _data;
    std::unique_ptr<App> _app;
    QMap<QString, Scene> _scenes;
};

void TestLayout::initTestCase()
{
    QVERIFY(_data.isValid());
    // Collecting starts before the app does, so that warnings from its start are caught as well.
    offline_app::start_collecting();
    _app = offline_app::start(_data.path());
    QVERIFY(_app != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(_app->window()));
    _scenes = scenes();
}

void TestLayout::cleanupTestCase()
{
    // The app goes first, while warnings are still being collected, so those from its teardown
    // count too. A warning raised during any row fails here, not in that row.
    _app.reset();
    const QStringList warnings = offline_app::stop_collecting();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void TestLayout::every_screen_holds_data()
{
    // The columns must keep the order and types of the values streamed in below, and the names
    // that every_screen_holds() fetches.
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("dpr");
    const QList<ShotSize> sizes = sizes_to_check();
    QVERIFY(!sizes.isEmpty());
    // The 33 scenes in two languages make 66 rows for each size.
    for (const QString &scene : scenes().keys()) {
        for (const char *locale : {"fa", "en"}) {
            for (const ShotSize &size : sizes) {
                QTest::addRow("%s, %s, %s", qPrintable(scene), locale, qPrintable(size.name()))
                    << scene << QString::fromLatin1(locale) << size.logical() << size.dpr;
            }
        }
    }
}

// Brings up one scene and gives its screen, or null if the shell refuses it or the current screen
// is no item. The order matters: the record, language and window size are settled before the
// screen is built, and replies and presses come only once it is there.
QQuickItem *TestLayout::show(const Scene &scene, const QString &locale, QSize size)
{
    Services &s = *_app->services();
    s.store()->reset_progress();
    s.store()->first_run = false;
    s.store()->nickname.clear();
    // Emptied before fill_record() appends its five entries, so they cannot pile up from one full
    // scene to the next.
    s.store()->pending_scores.clear();
    if (scene.full)
        fill_record(s);
    // Runs after fill_record(), so a scene's own choice, such as its level, wins over the full
    // record.
    if (scene.prepare)
        scene.prepare(s);
    s.i18n()->set_locale(locale);
    _app->window()->resize(size);
    if (!_app->shell()->show_screen(scene.screen, scene.data))
        return nullptr;
    // qWait() keeps the event loop running, which lets the new screen finish loading and laying
    // itself out before anything is sent to it.
    QTest::qWait(60);
    auto *screen = qobject_cast<QQuickItem *>(_app->shell()->current());
    if (screen && scene.board_rows) {
        QJsonArray top;
        const QStringList names{QStringLiteral("Sara"), QStringLiteral("ساره"), QStringLiteral("Shahrzad_the_Storyteller"),
                                QStringLiteral("کاوه آهنگر"), QStringLiteral("Reza 2"), QStringLiteral("مریم")};
        // Each of the six names comes up twice, starting with names[1] at rank 1 and reaching
        // names[0] at rank 6. Scores run from 99993 down to 99916, all five digits wide.
        for (int rank = 1; rank <= 12; ++rank)
            top.append(QJsonObject{{"rank", rank}, {"nickname", names[rank % names.size()]}, {"score", 100000 - rank * 7}});
        // The reply is emitted on the service's own signal, so the rows arrive without a network.
        emit s.online()->board_result(true, {{"top", top}});
    }
    if (screen && scene.act)
        scene.act(screen);
    QTest::qWait(scene.settle_ms);
    return screen;
}

// The game screen's own promises.
QStringList TestLayout::game_problems(QQuickItem *screen) const
{
    // Items are found by object name, and a name that matches nothing visible simply skips its
    // check. That lets one function serve every game scene, but the names here must be kept in
    // step with the QML.
    QStringList out;
    QList<QQuickItem *> buttons = named(screen, QStringLiteral("shuffle_button"));
    buttons += named(screen, QStringLiteral("hint_button"));
    for (QQuickItem *tile : named(screen, QStringLiteral("preview_tile"))) {
        for (QQuickItem *button : buttons) {
            // Rectangles that merely share an edge do not intersect, yet any real overlap counts,
            // however thin; the probe's one-pixel slack does not apply here.
            if (scene_rect(tile).intersects(scene_rect(button)))
                out << QStringLiteral("a preview tile lies under the %1").arg(button->objectName());
        }
    }
    const QList<QQuickItem *> discs = named(screen, QStringLiteral("wheel_disc"));
    for (QQuickItem *toast : named(screen, QStringLiteral("toast"))) {
        for (QQuickItem *disc : discs) {
            if (scene_rect(toast).intersects(scene_rect(disc)))
                out << QStringLiteral("a toast covers the wheel");
        }
        for (QQuickItem *button : buttons) {
            if (scene_rect(toast).intersects(scene_rect(button)))
                out << QStringLiteral("a toast covers the %1").arg(button->objectName());
        }
    }
    const QList<QQuickItem *> panels = named(screen, QStringLiteral("proverb_panel"));
    for (QQuickItem *panel : panels) {
        // Half a pixel of room on each side keeps fractional positions from being reported.
        const QRectF room = scene_rect(panel).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const QString &name : {QStringLiteral("letter_box"), QStringLiteral("proverb_text")}) {
            for (QQuickItem *piece : named(screen, name)) {
                const QRectF at = scene_rect(piece);
                // A text piece is as high as its line; its glyphs sit on the boxes' row.
                const QRectF ink = name == QLatin1String("proverb_text")
                    ? at.adjusted(0, (at.height() - piece->property("box").toDouble()) / 2, 0,
                                  -(at.height() - piece->property("box").toDouble()) / 2)
                    : at;
                if (!room.contains(ink))
                    out << QStringLiteral("a %1 of the proverb lies outside its panel").arg(name);
            }
        }
    }
    // The band a floating label rises through: from where it starts up to where it stops.
    for (QQuickItem *label : named(screen, QStringLiteral("float_label"))) {
        const QRectF now = scene_rect(label);
        const double top = label->property("rise_to").toDouble();
        // Built from the label's end point and travel, not its present height on screen, so the
        // result does not depend on the moment of the check. With rise_to 300, rise 80 and a label
        // 30 high, the band runs from 300 to 410. rise_to is taken as a scene coordinate.
        const QRectF band(now.x(), top, now.width(), label->property("rise").toDouble() + now.height());
        for (QQuickItem *bubble : named(screen, QStringLiteral("bubble"))) {
            if (band.intersects(scene_rect(bubble)))
                out << QStringLiteral("the mascot's bubble covers the floating label's way");
        }
    }
    return out;
}

QStringList TestLayout::card_problems(QQuickItem *screen) const
{
    QStringList out;
    QList<QQuickItem *> pair = named(screen, QStringLiteral("share_masal_button"));
    pair += named(screen, QStringLiteral("share_result_button"));
    // Without exactly two visible buttons there is nothing to compare, so scenes with no card
    // pass.
    if (pair.size() == 2) {
        if (pair[0]->size() != pair[1]->size())
            out << QStringLiteral("the two share buttons differ in size");
        // This reads the button's own QML property called `size`, not the item's width and height
        // compared above.
        if (pair[0]->property("size").toDouble() != pair[1]->property("size").toDouble())
            out << QStringLiteral("the two share buttons' texts differ in size");
    }
    return out;
}

void TestLayout::every_screen_holds()
{
    QFETCH(QString, scene);
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    QFETCH(double, dpr);
    QQuickItem *screen = show(_scenes.value(scene), locale, size);
    QVERIFY(screen != nullptr);
    // If the platform gave the window another size, the row would be checking a layout it does not
    // name.
    QCOMPARE(_app->window()->size(), size);
    // The phone's own ratio, so texts are shaped as it shapes them.
    QCOMPARE(_app->window()->devicePixelRatio(), dpr);
    QStringList found = layout_probe::problems(_app->window());
    if (_scenes.value(scene).screen == QLatin1String("game")) {
        found += game_problems(screen);
        found += card_problems(screen);
    }
    // Several items can give the same message, such as three toasts that all cover the wheel; each
    // is listed once.
    found.removeDuplicates();
    // All problems of the row are gathered before failing, so one run shows the whole list.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n  "))));
}

// Sets up a GUI application before the tests run, which the app's window needs.
QTEST_MAIN(TestLayout)
#include "test_layout.moc"
