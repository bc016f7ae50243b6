// The game screen in the whole app, offscreen: real touch and mouse events
// sent to the window over the drawn tiles spell words; the step-back, a
// second finger, a doubled touch-and-mouse report and a tap; the board
// refusing input under an overlay; toasts stacking; the proverb card
// rebuilt by a relayout; the proverb panel's boxes. Any QML warning fails.

#include "app.h"
#include "offline_app.h"
#include "qml_plugins.h"
#include "shell.h"

#include "game/game_session.h"
#include "game_view.h"
#include "services.h"
#include "record/store.h"
#include "services/masal.h"

#include <QFile>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Walks the item tree depth first and collects the visible items with this objectName in tree
// order, which is not screen order. The root itself is not tested, and a null root gives an empty
// list. Since hidden items are skipped, a size of 0 means "none showing", not "none exist".
QList<QQuickItem *> items_named(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    if (root == nullptr)
        return out;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            out.append(child);
        // The walk goes on below a match as well, so nested items of the same name are all found.
        out.append(items_named(child, name));
    }
    return out;
}

// Counts the recorded effects of one kind. The first argument of the signal is the kind, the
// second a map; a given key matches either the map's "key" entry (toasts) or its "name" entry
// (sounds). An empty key counts the whole kind.
int count_effects(const QSignalSpy &spy, const QString &kind, const QString &key = {})
{
    int n = 0;
    for (const QList<QVariant> &args : spy) {
        if (args.at(0).toString() != kind)
            continue;
        const QVariantMap map = args.at(1).toMap();
        if (key.isEmpty() || map.value(QStringLiteral("key")) == key || map.value(QStringLiteral("name")) == key)
            ++n;
    }
    return n;
}

} // namespace

// The tests share one app and one store, so progress made by one is still there for the next. They
// therefore compare counters with a value read at their start, and take the target word from the
// round the session is in.
class TestGameView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void spells_a_target_word_with_real_touches();
    void dragging_back_and_over_used_tiles_data();
    void dragging_back_and_over_used_tiles();
    void a_second_finger_changes_nothing();
    void the_mouse_plays_as_a_finger();
    void a_touch_also_reported_as_mouse_judges_the_word_once();
    void a_single_tapped_letter_is_never_judged();
    void the_tutorial_covers_the_board_from_touches();
    void toasts_raised_together_stack_upward();
    void a_refused_word_is_reported_from_its_toast();
    void effects_stand_where_laid_out_and_remove_themselves_data();
    void effects_stand_where_laid_out_and_remove_themselves();
    void judged_words_reuse_the_effect_items();
    void a_relayout_rebuilds_the_proverb_card();
    void the_proverb_panel_draws_boxes_right_to_left();

private:
    // Shows the game at 720 x 1280, with or without the first-run tutorial. Pointers from
    // screen(), board() or session() taken before this call belong to the earlier screen and must
    // be fetched again.
    void open_game(bool first_run = false);
    QQuickItem *screen() const;
    QQuickItem *board() const;
    GameSession *session() const;
    // The drawn tile of a wheel position, its centre in window coordinates.
    QPointF tile_centre(int index) const;
    // Wheel positions that spell `word`, each used once.
    QList<int> spelling(const QString &word) const;
    // The selected wheel positions in the order they were picked, not the letters.
    QVariantList selection() const { return session()->selection(); }
    void touch_path(const QList<int> &tiles, bool release = true);
    enum Step { Press, Move, Release };
    // One touch report, then the frame that delivers it: Qt Quick folds the
    // moves of one frame into the last, as a finger's reports come a frame
    // apart. `hold_first` keeps touch 0 down, unmoved, in the same report.
    void touch(Step step, int id, QPointF at, bool hold_first = false);

    // Declared before the app so that it is destroyed after it: the folder outlives the app that
    // was started on it.
    QTemporaryDir _data;
    std::unique_ptr<App> _app;
    QPointingDevice *_touch = nullptr;
};

void TestGameView::initTestCase()
{
    QVERIFY(_data.isValid());
    // Collecting begins before the app starts, so warnings raised while it loads count too.
    offline_app::start_collecting();
    _app = offline_app::start(_data.path());
    QVERIFY(_app != nullptr);
    // touch() waits for swapped frames, which come once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(_app->window()));
    _touch = QTest::createTouchDevice();
}

void TestGameView::cleanupTestCase()
{
    // The app goes first and the collecting stops after it, so a warning raised while the screens
    // are torn down still fails the run.
    _app.reset();
    const QStringList warnings = offline_app::stop_collecting();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// QtTest calls this before each test function and again before each data row, so a row does not
// start with the selection or toasts of the row before.
void TestGameView::init()
{
    open_game();
}

void TestGameView::open_game(bool first_run)
{
    // Set on each opening because the relayout test leaves the window at 360 x 640, while the
    // positions expected by other tests are worked out for 720 x 1280.
    _app->window()->resize(720, 1280);
    // Must be set before the screen is shown: the tutorial test expects page 1 as soon as the game
    // has opened.
    _app->services()->store()->first_run = first_run;
    QVERIFY(_app->shell()->show_screen(QStringLiteral("game")));
    QTest::qWait(60);
    QVERIFY(board() != nullptr);
}

QQuickItem *TestGameView::screen() const
{
    return qobject_cast<QQuickItem *>(_app->shell()->current());
}

// Asks the screen's QML function for the board. QML functions hand their result back as a
// QVariant, hence the detour. Gives null when there is no screen or the call fails.
QQuickItem *TestGameView::board() const
{
    QVariant item;
    if (screen() == nullptr || !QMetaObject::invokeMethod(screen(), "board_item", Q_RETURN_ARG(QVariant, item)))
        return nullptr;
    return item.value<QQuickItem *>();
}

// Goes through the screen's "model" property to the view and returns the address of the session it
// holds, so the pointer is good no longer than that view. Null when the current screen has no such
// model.
GameSession *TestGameView::session() const
{
    auto *view = screen() ? screen()->property("model").value<GameView *>() : nullptr;
    return view ? &view->game() : nullptr;
}

// The tile is looked up anew on each call, so the point follows a relayout or a new wheel. A
// position without a tile gives (-100, -100), outside the window, where a press hits nothing.
QPointF TestGameView::tile_centre(int index) const
{
    auto *wheel = board()->property("wheel").value<QQuickItem *>();
    QVariant tile;
    QMetaObject::invokeMethod(wheel, "tile", Q_RETURN_ARG(QVariant, tile), Q_ARG(QVariant, index));
    auto *item = tile.value<QQuickItem *>();
    return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) : QPointF(-100, -100);
}

// Takes the first unused position for each letter, so a repeated letter gets two different tiles:
// on a wheel of A, B, A the word ABA gives 0, 1, 2. A letter that is not on the wheel is passed
// over and the result is shorter than the word, which is why the first test compares the two
// sizes.
QList<int> TestGameView::spelling(const QString &word) const
{
    const QStringList wheel = session()->wheel();
    QList<int> out;
    for (const QChar letter : word) {
        for (int i = 0; i < wheel.size(); ++i) {
            if (wheel[i] == QString(letter) && !out.contains(i)) {
                out.append(i);
                break;
            }
        }
    }
    return out;
}

void TestGameView::touch(Step step, int id, QPointF at, bool hold_first)
{
    QWindow *window = _app->window();
    // A fixed pause is not enough on a loaded machine: two reports sent
    // before the next frame would be folded into one.
    QSignalSpy frames(qobject_cast<QQuickWindow *>(window), &QQuickWindow::frameSwapped);
    {
        // The sequence sends its report when it is destroyed. The enclosing block ends its life
        // before the wait for the frame below; without the block the wait would come first and the
        // report after it.
        QTest::QTouchEventSequence report = QTest::touchEvent(window, _touch);
        // A report lists the fingers that are down. Naming touch 0 as stationary tells the window
        // it is still held while another finger acts.
        if (hold_first)
            report.stationary(0);
        switch (step) {
        case Press:
            report.press(id, at.toPoint(), window);
            break;
        case Move:
            report.move(id, at.toPoint(), window);
            break;
        case Release:
            report.release(id, at.toPoint(), window);
            break;
        }
    }
    // wait() sees only signals that come after it is called, so it is skipped when a frame has
    // already arrived. Running into the 2 seconds is not a failure here; the checks of the calling
    // test decide.
    if (frames.isEmpty())
        frames.wait(2000);
}

// Presses on the first tile, moves from centre to centre and lifts on the last. The list must not
// be empty. With one position it is a plain tap; with release false the finger stays down, and the
// caller has to lift it with touch 0.
void TestGameView::touch_path(const QList<int> &tiles, bool release)
{
    touch(Press, 0, tile_centre(tiles.first()));
    for (qsizetype i = 1; i < tiles.size(); ++i)
        touch(Move, 0, tile_centre(tiles[i]));
    if (release)
        touch(Release, 0, tile_centre(tiles.last()));
}

void TestGameView::spells_a_target_word_with_real_touches()
{
    GameSession *game = session();
    const QString target = game->puzzle()->current_round().targets.first();
    const QList<int> path = spelling(target);
    // Equal sizes prove that each letter found a tile of its own; otherwise the drag would spell
    // something else.
    QCOMPARE(path.size(), target.size());
    const int words_before = _app->services()->store()->words_total;
    auto *proverb = board()->property("proverb").value<QQuickItem *>();
    // The panel's drawing counter must grow once the word is solved, which shows that the panel
    // was painted again and not just that the puzzle changed.
    const int drawings = proverb->property("drawings").toInt();

    // The finger stays down so that the half-finished state can be checked: lifting it judges the
    // word and empties the selection.
    touch_path(path, false);
    QCOMPARE(game->current_word(), target);
    // The preview row shows the word as it forms.
    QCOMPARE(items_named(board(), QStringLiteral("preview_tile")).size(), path.size());
    touch(Release, 0, tile_centre(path.last()));

    QVERIFY(game->puzzle()->is_solved(target));
    QCOMPARE(_app->services()->store()->words_total, words_before + 1);
    QVERIFY(game->selection().isEmpty());
    QVERIFY(proverb->property("drawings").toInt() > drawings);
    // Retried, because the preview tiles may stay a while after the selection itself is empty.
    QTRY_COMPARE(items_named(board(), QStringLiteral("preview_tile")).size(), 0);
}

// The rule behind the rows: entering the tile before the last drops the last one, and entering any
// other selected tile does nothing. Path 2, 0, 1, 0 grows to [2, 0, 1], then 0 is the one before
// the last, so 1 is dropped and [2, 0] stays.
void TestGameView::dragging_back_and_over_used_tiles_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QVariantList>("selected");

    QTest::newRow("back onto the one before the last") << QList<int>{2, 0, 1, 0} << QVariantList{2, 0};
    // The step-back repeats: after [2, 0] the tile before the last is 2, so entering it drops 0
    // and leaves [2].
    QTest::newRow("back twice") << QList<int>{2, 0, 1, 0, 2} << QVariantList{2};
    // Here 2 is two places before the last, so it neither steps back nor is added a second time.
    QTest::newRow("onto an older tile") << QList<int>{2, 0, 1, 2} << QVariantList{2, 0, 1};
    // A tile dropped by a step-back is free again and can be picked anew.
    QTest::newRow("back, then forward again") << QList<int>{2, 0, 1, 0, 1} << QVariantList{2, 0, 1};
    QTest::newRow("away and back onto the same tile") << QList<int>{2, 2, 2} << QVariantList{2};
}

void TestGameView::dragging_back_and_over_used_tiles()
{
    QFETCH(QList<int>, path);
    QFETCH(QVariantList, selected);
    // The rows use positions 0 to 2.
    QVERIFY(session()->wheel().size() >= 3);
    touch(Press, 0, tile_centre(path.first()));
    for (qsizetype i = 1; i < path.size(); ++i) {
        // Off every tile between two reports: the band is crossed in between.
        touch(Move, 0, QPointF(360, 40));
        touch(Move, 0, tile_centre(path[i]));
    }
    // Compared before the finger lifts, as the release empties the selection whatever the word
    // was.
    QCOMPARE(selection(), selected);
    touch(Release, 0, tile_centre(path.last()));
    QVERIFY(selection().isEmpty());
}

void TestGameView::a_second_finger_changes_nothing()
{
    GameSession *game = session();
    const QString target = game->puzzle()->current_round().targets.first();
    const QList<int> path = spelling(target);
    QSignalSpy effects(game, &GameSession::effect);

    // A tile outside the word's path, so that the second finger's press would show up as a wrong
    // letter if the board followed it. A word that uses the whole wheel gives -1 and fails the
    // check below.
    const int spare = [&] {
        for (int i = 0; i < game->wheel().size(); ++i)
            if (!path.contains(i))
                return i;
        return -1;
    }();
    QVERIFY(spare >= 0);
    touch(Press, 0, tile_centre(path[0]));
    // The second finger lands on a free tile and lifts, while the first stays down.
    touch(Press, 1, tile_centre(spare), true);
    // path[1] is the very tile the first finger needs next. If the board took moves from any
    // finger, the selection would already hold two tiles at the check below.
    touch(Move, 1, tile_centre(path[1]), true);
    touch(Release, 1, tile_centre(path[1]), true);
    QCOMPARE(selection(), QVariantList{path[0]});
    // No toast means the second finger's release did not judge the word.
    QCOMPARE(count_effects(effects, QStringLiteral("toast")), 0);

    // The first finger finishes its word as if nothing had happened, so the second one neither
    // ended nor took over the drag.
    for (qsizetype i = 1; i < path.size(); ++i)
        touch(Move, 0, tile_centre(path[i]));
    touch(Release, 0, tile_centre(path.last()));
    QVERIFY(game->puzzle()->is_solved(target));
}

void TestGameView::the_mouse_plays_as_a_finger()
{
    GameSession *game = session();
    const QString target = game->puzzle()->current_round().targets.first();
    const QList<int> path = spelling(target);
    QWindow *window = _app->window();
    // The secondary button starts nothing.
    QTest::mousePress(window, Qt::RightButton, {}, tile_centre(path[0]).toPoint());
    QTest::mouseRelease(window, Qt::RightButton, {}, tile_centre(path[0]).toPoint());
    QVERIFY(game->selection().isEmpty());
    QTest::mousePress(window, Qt::LeftButton, {}, tile_centre(path[0]).toPoint());
    for (qsizetype i = 1; i < path.size(); ++i) {
        // Lets the event loop run between two moves, so that they are not folded into one and a
        // letter skipped.
        QTest::qWait(20);
        QTest::mouseMove(window, tile_centre(path[i]).toPoint());
    }
    QCOMPARE(game->current_word(), target);
    QTest::mouseRelease(window, Qt::LeftButton, {}, tile_centre(path.last()).toPoint());
    QVERIFY(game->puzzle()->is_solved(target));
}

// Some platforms report a touch a second time as a mouse. Here both streams run side by side over
// the same tiles, and the outcome must equal that of a single finger: one solved word, one sound
// per letter, no complaint.
void TestGameView::a_touch_also_reported_as_mouse_judges_the_word_once()
{
    GameSession *game = session();
    const QString target = game->puzzle()->current_round().targets.first();
    const QList<int> path = spelling(target);
    QWindow *window = _app->window();
    QSignalSpy effects(game, &GameSession::effect);
    const int words_before = _app->services()->store()->words_total;

    touch(Press, 0, tile_centre(path[0]));
    QTest::mousePress(window, Qt::LeftButton, {}, tile_centre(path[0]).toPoint());
    for (qsizetype i = 1; i < path.size(); ++i) {
        touch(Move, 0, tile_centre(path[i]));
        QTest::mouseMove(window, tile_centre(path[i]).toPoint());
    }
    QCOMPARE(game->current_word(), target);
    touch(Release, 0, tile_centre(path.last()));
    // This second release comes after the word has been judged. Judging it again would raise
    // "already_found", and judging what is left would raise "not_a_word"; both are counted below.
    QTest::mouseRelease(window, Qt::LeftButton, {}, tile_centre(path.last()).toPoint());

    QVERIFY(game->puzzle()->is_solved(target));
    QCOMPARE(_app->services()->store()->words_total, words_before + 1);
    // One "ui" sound per tile picked: a word of four letters gives 4, and would give more if the
    // mouse picked tiles too.
    QCOMPARE(count_effects(effects, QStringLiteral("sound"), QStringLiteral("ui")), path.size());
    QCOMPARE(count_effects(effects, QStringLiteral("toast"), QStringLiteral("already_found")), 0);
    QCOMPARE(count_effects(effects, QStringLiteral("toast"), QStringLiteral("not_a_word")), 0);
}

// A tap picks a tile and lets it go. The pick makes its one sound, but the release neither shakes
// the board, raises a toast nor adds to the wrong streak.
void TestGameView::a_single_tapped_letter_is_never_judged()
{
    GameSession *game = session();
    QSignalSpy effects(game, &GameSession::effect);
    touch_path({1});
    QVERIFY(game->selection().isEmpty());
    QCOMPARE(count_effects(effects, QStringLiteral("sound")), 1);
    QCOMPARE(count_effects(effects, QStringLiteral("toast")), 0);
    QCOMPARE(count_effects(effects, QStringLiteral("shake")), 0);
    QCOMPARE(game->wrong_streak(), 0);
    // The tile is back at rest.
    auto *wheel = board()->property("wheel").value<QQuickItem *>();
    QVariant tile;
    QMetaObject::invokeMethod(wheel, "tile", Q_RETURN_ARG(QVariant, tile), Q_ARG(QVariant, 1));
    QCOMPARE(tile.value<QQuickItem *>()->property("hot").toBool(), false);
}

void TestGameView::the_tutorial_covers_the_board_from_touches()
{
    // init() has already opened the game without the tutorial, so it is opened again as a first
    // run, and the session is fetched after that.
    open_game(true);
    GameSession *game = session();
    QCOMPARE(game->tutorial_page(), 1);
    QCOMPARE(items_named(board(), QStringLiteral("tutorial")).size(), 1);
    const QString target = game->puzzle()->current_round().targets.first();
    touch_path(spelling(target));
    // The same drag that solves the word at the end of this test does nothing while the tutorial
    // is up, not even select a tile.
    QVERIFY(!game->puzzle()->is_solved(target));
    QVERIFY(game->selection().isEmpty());

    // Three presses of its button, then the board plays.
    for (int page = 1; page <= 3; ++page) {
        // Looked up again for each page rather than kept, so the test does not depend on one
        // button item lasting through all the pages.
        QList<QQuickItem *> buttons = items_named(board(), QStringLiteral("tutorial_button"));
        QCOMPARE(buttons.size(), 1);
        QQuickItem *b = buttons.first();
        QTest::mouseClick(_app->window(), Qt::LeftButton, {},
                          b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
    }
    QTRY_COMPARE(items_named(board(), QStringLiteral("tutorial")).size(), 0);
    // Closing the tutorial also clears the mark in the store, so the next opening does not show it
    // again.
    QVERIFY(!_app->services()->store()->first_run);
    touch_path(spelling(target));
    QVERIFY(game->puzzle()->is_solved(target));
}

void TestGameView::toasts_raised_together_stack_upward()
{
    GameSession *game = session();
    // Judged directly, without touches, so that the three refusals come with no frame between them
    // and the toasts must share the space.
    for (int i = 0; i < 3; ++i)
        game->judge(QStringLiteral("ءءء"));
    QList<double> tops;
    for (QQuickItem *toast : items_named(board(), QStringLiteral("toast")))
        tops.append(toast->y());
    // Sorted from the lowest toast up, since the order in the item tree says nothing about the
    // place on the screen.
    std::sort(tops.begin(), tops.end(), std::greater<>());
    // At 720 x 1280 the button row over the wheel starts at 729.2: the lowest
    // toast ends 6 above it, and the others stack 72 apart, clear of the wheel.
    const QList<double> expected{659.2, 587.2, 515.2};
    QCOMPARE(tops.size(), expected.size());
    for (qsizetype i = 0; i < tops.size(); ++i)
        QCOMPARE(qRound(tops[i] * 10), qRound(expected[i] * 10));
}

void TestGameView::a_refused_word_is_reported_from_its_toast()
{
    GameSession *game = session();
    const QStringList wheel = game->wheel();
    const WordSet &words = _app->services()->masal()->word_set();
    QList<int> path;
    QString refused;
    // Finds two different tiles whose letters form neither a known word nor a target of the
    // puzzle. Both loops stop as soon as path is filled. Two letters are enough, as a single one
    // is not judged at all.
    for (int i = 0; i < wheel.size() && path.isEmpty(); ++i) {
        for (int j = 0; j < wheel.size() && path.isEmpty(); ++j) {
            const QString pair = wheel[i] + wheel[j];
            if (i != j && !words.contains(pair) && !game->puzzle()->is_target(pair)) {
                path = {i, j};
                refused = pair;
            }
        }
    }
    QVERIFY2(!path.isEmpty(), "every pair of the wheel is a word");
    QSignalSpy effects(game, &GameSession::effect);
    // A reference, so the checks below see what the game adds. It is cleared because the
    // comparison is with the whole queue.
    QList<PendingReport> &queue = _app->services()->store()->pending_reports;
    queue.clear();
    touch_path(path);
    QCOMPARE(count_effects(effects, QStringLiteral("toast"), QStringLiteral("not_a_word")), 1);

    const QList<QQuickItem *> controls = items_named(board(), QStringLiteral("toast_action"));
    QCOMPARE(controls.size(), 1);
    const QPointF centre = controls.first()->mapToScene(
        QPointF(controls.first()->width() / 2, controls.first()->height() / 2));
    QTest::mouseClick(_app->window(), Qt::LeftButton, {}, centre.toPoint());

    // Offline here: the report waits in the queue for the server.
    QCOMPARE(queue, (QList<PendingReport>{{refused, game->level_id()}}));
    QCOMPARE(count_effects(effects, QStringLiteral("toast"), QStringLiteral("word_reported")), 1);
    // Once used, the control is gone, so the same toast cannot send the word twice.
    QVERIFY(items_named(board(), QStringLiteral("toast_action")).isEmpty());

    // The same word refused again offers no second report.
    touch_path(path);
    QCOMPARE(count_effects(effects, QStringLiteral("toast"), QStringLiteral("not_a_word")), 2);
    QVERIFY(items_named(board(), QStringLiteral("toast_action")).isEmpty());
    // The refusal is still shown, but the queue keeps its single entry for this word.
    QCOMPARE(queue.size(), 1);
}

// Each row gives an effect, the name of the item it shows, the box expected at 720 x 1280 and the
// time after which the item must be gone.
void TestGameView::effects_stand_where_laid_out_and_remove_themselves_data()
{
    // At 720 x 1280: wheel_cy 1031.6, wheel_d 460.8, preview_h 64, proverb_y 100,
    // proverb_h 613.2; the floating label's font 32, the bubble's 20, the mascot
    // 104 high and 83.2 wide at (14, 615.2); the bubble clears the highest
    // point of a floating label. The layers fill the window from
    // its corner, so an item's own place is its place on the screen.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariantMap>("args");
    QTest::addColumn<QString>("item");
    // A width of -1 means that the text decides it; the test then checks limits instead of a
    // value.
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<int>("gone_ms");

    // The wheel's top is 1031.6 - 230.4 = 801.2, with 230.4 half its diameter. Less the 64 of the
    // preview row and 2.2 font heights (70.4) this gives 666.8.
    const double float_top = 1031.6 - 230.4 - 64 - 2.2 * 32;
    QTest::newRow("floating label") << QStringLiteral("float")
                                    << QVariantMap{{QStringLiteral("text"), QStringLiteral("✔ باد")},
                                                   {QStringLiteral("color"), QStringLiteral("f2c230")}}
                                    << QStringLiteral("float_label") << QRectF(160, float_top, 400, 1.6 * 32) << 1200;
    // The banner is centred, 110 + 500 + 110 = 720, with its top at 100 + 245.28 = 345.28, four
    // tenths of the way down the proverb panel.
    QTest::newRow("combo banner") << QStringLiteral("combo")
                                  << QVariantMap{{QStringLiteral("text"), QStringLiteral("Chain x2!")},
                                                 {QStringLiteral("color"), QStringLiteral("ffa14e")}}
                                  << QStringLiteral("combo_banner") << QRectF(110, 100 + 0.4 * 613.2, 500, 70) << 1300;
    // The bubble's top comes to 666.8 - 76.8 - 48 - 6 = 536: 2.4 label fonts above the label's
    // start, then its own height and a gap of 6. Its left edge is 14 + 58.24 = 72.24.
    QTest::newRow("mascot bubble") << QStringLiteral("say")
                                   << QVariantMap{{QStringLiteral("text"), QStringLiteral("What a chain!")}}
                                   << QStringLiteral("bubble") << QRectF(14 + 0.7 * 83.2, float_top - 2.4 * 32 - 48 - 6, -1, 48)
                                   << 3200;
}

void TestGameView::effects_stand_where_laid_out_and_remove_themselves()
{
    QFETCH(QString, kind);
    QFETCH(QVariantMap, args);
    QFETCH(QString, item);
    QFETCH(QRectF, box);
    QFETCH(int, gone_ms);
    auto *view = screen()->property("model").value<GameView *>();
    // The level's own remarks (the mascot's line on a level with a picture) go first.
    QTRY_COMPARE_WITH_TIMEOUT(items_named(board(), item).size(), 0, 5000);
    // Raised on the view itself, so the drawing is tested without playing a word that would bring
    // other effects along.
    emit view->effect(kind, args);
    QList<QQuickItem *> shown = items_named(board(), item);
    // Checked at once, with no wait after the signal, so the box is the starting one, before an
    // animation has moved the item.
    QCOMPARE(shown.size(), 1);
    QQuickItem *it = shown.first();
    // Its own place: the banner grows about its centre, the label rises.
    const QPointF at = it->position();
    // Proves that the layer starts at the window's corner, without which the item's own position
    // could not be compared with window coordinates.
    QCOMPARE(it->parentItem()->mapToScene(QPointF(0, 0)), QPointF(0, 0));
    QCOMPARE(qRound(at.x() * 10), qRound(box.x() * 10));
    QCOMPARE(qRound(at.y() * 10), qRound(box.y() * 10));
    if (box.width() > 0)
        QCOMPARE(it->width(), box.width());
    else
        QVERIFY(it->width() > 0 && it->width() <= 0.6 * 720);
    QCOMPARE(it->height(), box.height());
    QTest::qWait(gone_ms);
    QCOMPARE(items_named(board(), item).size(), 0);
}

// Effect items are made ahead and reused. The test keeps the layer's children from before the
// words are judged and expects the very same items, in the same order, afterwards, so that playing
// a word creates and destroys none.
void TestGameView::judged_words_reuse_the_effect_items()
{
    GameSession *game = session();
    auto *fx = board()->property("fx").value<QQuickItem *>();
    QVERIFY(fx != nullptr);
    // The screen makes its bursts and labels ahead while it is new.
    QTest::qWait(1000);
    const QList<QQuickItem *> ahead = fx->childItems();
    QVERIFY(ahead.size() > 10);
    int words = 0;
    for (const QString &target : game->puzzle()->current_round().targets) {
        // Two unsolved words are enough; the second shows that items used by the first can be used
        // again.
        if (game->puzzle()->is_solved(target) || words == 2)
            continue;
        game->judge(target);
        ++words;
        const QList<QQuickItem *> labels = items_named(fx, QStringLiteral("float_label"));
        QCOMPARE(labels.size(), 1);
        QVERIFY(ahead.contains(labels.first()));
        // Its letters' bursts go off one after another; all of them are done by then.
        QTRY_COMPARE_WITH_TIMEOUT(items_named(fx, QStringLiteral("float_label")).size(), 0, 3000);
        QTest::qWait(1200);
        // The comparison is by pointer and covers hidden children too, unlike items_named().
        QCOMPARE(fx->childItems(), ahead);
    }
    QVERIFY(words > 0);
}

void TestGameView::a_relayout_rebuilds_the_proverb_card()
{
    GameSession *game = session();
    // Each pass solves what is open in the current round, and the next pass takes up the round
    // that follows. The bound of 100 keeps a puzzle that does not advance from hanging the test;
    // the check after the loop then fails.
    for (int guard = 0; guard < 100 && !game->puzzle()->done(); ++guard) {
        for (const QString &target : game->puzzle()->current_round().targets) {
            if (!game->puzzle()->is_solved(target))
                game->judge(target);
        }
    }
    QVERIFY(game->puzzle()->done());
    QTRY_VERIFY(game->card_visible());
    QTRY_COMPARE(items_named(board(), QStringLiteral("proverb_card")).size(), 1);

    _app->window()->resize(360, 640);
    // The first build plus one for the new size: the resize must lead to a single rebuild.
    QTRY_COMPARE(screen()->property("builds").toInt(), 2);
    QTRY_COMPARE(items_named(board(), QStringLiteral("proverb_card")).size(), 1);
    QQuickItem *card = items_named(board(), QStringLiteral("proverb_card")).first();
    QCOMPARE(card->width(), 360.0);

    // The level's picture tops the card, and the grown card still fits the small window.
    const QList<QQuickItem *> pictures = items_named(board(), QStringLiteral("card_picture"));
    QCOMPARE(pictures.size(), 1);
    QQuickItem *picture = pictures.first();
    QVERIFY(picture->isVisible());
    QVERIFY(picture->height() > 60);
    QVERIFY(picture->property("source").toUrl().toString().endsWith("/masal/img/" + game->level_id() + ".jpg"));
    QVERIFY(picture->mapToScene(QPointF(0, 0)).y() >= 0);
    QQuickItem *menu = items_named(board(), QStringLiteral("card_menu_button")).first();
    QVERIFY(menu->mapToScene(QPointF(0, menu->height())).y() <= 640);

    // The rebuilt card still leads on.
    const int index = _app->services()->store()->campaign_index;
    QList<QQuickItem *> next = items_named(board(), QStringLiteral("next_button"));
    QCOMPARE(next.size(), 1);
    QQuickItem *b = next.first();
    QTest::mouseClick(_app->window(), Qt::LeftButton, {}, b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
    QTRY_VERIFY(!game->card_visible());
    QVERIFY(!game->puzzle()->done());
    QCOMPARE(_app->services()->store()->campaign_index, index);

    // The next level plays on the smaller window: tiles and touch band moved together.
    const QString target = game->puzzle()->current_round().targets.first();
    // On the large window the wheel's top was at 801.2, so a tile still standing in its old place
    // would fail here.
    QVERIFY(tile_centre(0).y() < 640);
    touch_path(spelling(target));
    QVERIFY(game->puzzle()->is_solved(target));
}

void TestGameView::the_proverb_panel_draws_boxes_right_to_left()
{
    GameSession *game = session();
    // A stock of hints, so that asking for one below does not depend on what earlier tests left.
    _app->services()->store()->inventory[QStringLiteral("hint")] = 3;
    const QString target = game->puzzle()->current_round().targets.first();
    game->hint();
    auto *proverb = board()->property("proverb").value<QQuickItem *>();
    const QVariantList items = proverb->property("layout").toMap().value(QStringLiteral("items")).toList();
    bool seen = false;
    for (const QVariant &v : items) {
        const QVariantMap item = v.toMap();
        // The layout mixes plain text pieces with word pieces; the target's own word piece is the
        // one that matters.
        if (!item.value(QStringLiteral("word")).toBool() || item.value(QStringLiteral("text")) != target)
            continue;
        seen = true;
        QCOMPARE(item.value(QStringLiteral("revealed")).toInt(), 1);
        const QVariantList boxes = item.value(QStringLiteral("boxes")).toList();
        QCOMPARE(boxes.size(), target.size());
        // The boxes follow the letters, so in right-to-left script each x must be smaller than the
        // one before it.
        for (qsizetype i = 1; i < boxes.size(); ++i)
            QVERIFY(boxes[i].toDouble() < boxes[i - 1].toDouble());
    }
    // Without this the test would pass even if the loop had not met the word.
    QVERIFY(seen);
    // The text pieces were measured in the font they are drawn in: each fills
    // its measured width (less the 4 of padding) without running over it.
    QList<QQuickItem *> texts = items_named(proverb, QStringLiteral("proverb_text"));
    QVERIFY(!texts.isEmpty());
    for (QQuickItem *text : texts) {
        const double drawn = text->implicitWidth();
        // For a measured width of 100 the drawn text must be between 95 and 100: 4 for the padding
        // and 1 for rounding. A different font would fall outside on one side or the other.
        QVERIFY2(drawn <= text->width() && drawn >= text->width() - 4 - 1,
                 qPrintable(QStringLiteral("%1: drawn %2 in %3").arg(text->property("text").toString()).arg(drawn).arg(text->width())));
    }
    // The revealed letter stands in gold in the word's rightmost box.
    QList<QQuickItem *> shown = items_named(proverb, QStringLiteral("letter"));
    // One hint shows one letter; the other boxes of the panel hold none.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->property("text").toString(), target.left(1));
    QCOMPARE(shown.first()->property("color").value<QColor>(), QColor(0xf2, 0xc2, 0x30));
}

QTEST_MAIN(TestGameView)
#include "test_game_view.moc"
