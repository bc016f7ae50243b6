// The side screens' Qt Quick views in the whole app started offscreen: each
// view is made with its view-model from the screen table entries, draws
// without a QML warning, and its controls reach the model. With
// ZARNIVAN_SIDE_SHOTS set to a folder, one PNG per view is written there.

#include "side_views.h"

#include "app.h"
#include "offline_app.h"
#include "qml_screen_factory.h"
#include "shell.h"

#include "services/masal.h"
#include "services.h"
#include "shop_model.h"
#include "treasury_model.h"
#include "look/ui_kit.h"
#include "record/store.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Q_IMPORT_QML_PLUGIN refers to the plugin class of a statically linked QML module, so the linker
// keeps it and the engine can resolve the module's types. Without these lines a static build would
// still link, and the import would fail only when the QML is loaded.
Q_IMPORT_QML_PLUGIN(Zarnivan_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Zarnivan_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Zarnivan_SideScreensPlugin)

namespace {

// Repeater delegates are items of the scene but not QObject children of the view.
QQuickItem *find_item(QQuickItem *root, const QString &name)
{
    // A null root gives null, so a search below an item that was not found ends quietly and the
    // caller's own null check reports it.
    if (root == nullptr)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // The search goes depth first through the visual tree and stops at the first match. If several
    // delegates share an object name, the one met earliest is returned.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = find_item(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and all of them share one app and
// one store. What a test changes, such as the sound switch or the active theme, stays changed for
// the tests after it.
class TestSideViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void every_view_draws_data();
    void every_view_draws();
    void controls_reach_the_model();
    void typed_text_survives_a_relayout();
    // Last: it closes the app.
    void a_screen_shown_at_closing_goes_quietly();

private:
    QQuickItem *make(const QString &name, const QVariantMap &data = {});
    void click(QQuickItem *item);

    // Members are destroyed in reverse order, so the folder declared first is removed only after
    // the app that keeps its data there is gone.
    QTemporaryDir _data;
    std::unique_ptr<App> _app;
    // Works with the engine of the app's window, so it must go before the app does. Both teardown
    // paths reset it first.
    std::unique_ptr<QmlScreenFactory> _factory;
    // Views owned by the test. make() empties the list before it adds one, so it holds at most one
    // view.
    QList<QQuickItem *> _made;
};

// Starts the app once for all the tests. Collecting begins before the app starts, so a warning
// raised while its first QML loads is counted too.
void TestSideViews::initTestCase()
{
    QVERIFY(_data.isValid());
    offline_app::start_collecting();
    _app = offline_app::start(_data.path());
    QVERIFY(_app != nullptr);
    // A window that is not yet exposed does not render, so grabs and clicks have to wait for this.
    QVERIFY(QTest::qWaitForWindowExposed(_app->window()));
    // The engine that made the window also makes the views under test, so they see the same types
    // and context as the app's own screens.
    QQmlEngine *engine = qmlEngine(_app->window());
    QVERIFY(engine != nullptr);
    _factory = std::make_unique<QmlScreenFactory>(engine);
    _factory->set_host(_app->window()->findChild<QQuickItem *>(QStringLiteral("screen_host")));
    add_side_views(*_factory, *_app->services());
    // Something to show in the lists.
    Store &store = *_app->services()->store();
    // The values are written straight into the live store before any view exists, so each view
    // finds them when its model is built.
    store.top_scores = {{820, QStringLiteral("2026-03-01")}, {640, QStringLiteral("2026-02-11")}};
    store.achievements = {QStringLiteral("masal1")};
    store.coins = 5000;
}

// The views go first, then the factory, then the app, and collecting stops last so that warnings
// from the teardown count as well. After the closing test the list is empty and both pointers are
// null, so the deletions here do nothing.
void TestSideViews::cleanupTestCase()
{
    qDeleteAll(_made);
    _made.clear();
    _factory.reset();
    _app.reset();
    const QStringList warnings = offline_app::stop_collecting();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// Makes one view through the factory and keeps it as the only one. The view from the previous call
// is deleted here, so a pointer to it or to an item inside it must not be used after the next
// make(). Returns null when the factory gives no QQuickItem.
QQuickItem *TestSideViews::make(const QString &name, const QVariantMap &data)
{
    qDeleteAll(_made);
    _made.clear();
    // The shell's own screen is hidden so that neither the grabbed picture nor a click can reach
    // it. The cast also gives null when there is no current screen.
    if (auto *current = qobject_cast<QQuickItem *>(_app->shell()->current()))
        current->setVisible(false);
    auto *item = qobject_cast<QQuickItem *>(_factory->make(_app->shell(), name, data));
    if (item != nullptr) {
        // Raises the view above its siblings, which have z 0 unless they set another.
        item->setZ(10);
        _made.append(item);
    }
    return item;
}

// Clicks the window at the item's centre instead of calling the item, so anything lying over that
// point gets the click. An item of 40 by 20 at scene position (100, 50) is clicked at (120, 60).
// The events are handled before the call returns, so the result can be checked on the next line.
void TestSideViews::click(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(_app->window(), Qt::LeftButton, {}, centre.toPoint());
}

void TestSideViews::every_view_draws_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QSize>("size");
    const QList<QPair<QString, QVariantMap>> views{
        {QStringLiteral("masal"), {}},
        {QStringLiteral("records"), {}},
        {QStringLiteral("settings"), {}},
        {QStringLiteral("shop"), {{QStringLiteral("no_hints"), true}}},
        {QStringLiteral("tasks"), {}},
        {QStringLiteral("board"), {}},
        {QStringLiteral("account"), {{QStringLiteral("then"), QStringLiteral("shop")}}},
    };
    // Seven views in two sizes give 14 rows, tagged like "masal 720x1280". The size is the outer
    // loop, so the window is resized at most twice in the whole run.
    for (const QSize size : {QSize(720, 1280), QSize(360, 640)}) {
        for (const auto &view : views) {
            QTest::addRow("%s %dx%d", qPrintable(view.first), size.width(), size.height())
                << view.first << view.second << size;
        }
    }
}

void TestSideViews::every_view_draws()
{
    QFETCH(QString, name);
    QFETCH(QVariantMap, data);
    QFETCH(QSize, size);
    // A resize may arrive later than the call, so the test retries until the window reports the
    // new size. Without the wait the view could be made and grabbed at the old one.
    if (_app->window()->size() != size) {
        _app->window()->resize(size);
        QTRY_COMPARE(_app->window()->size(), size);
    }
    QQuickItem *item = make(name, data);
    QVERIFY(item != nullptr);
    QVERIFY(item->property("model").value<QObject *>() != nullptr);
    // Gives the event loop time to lay out and draw the new view before the grab.
    QTest::qWait(60);
    const QImage shot = _app->window()->grabWindow();
    QVERIFY(!shot.isNull());
    // Counts the distinct colours on a grid of every fifth pixel; a 360 by 640 picture gives 72 ×
    // 128 = 9216 samples. An empty view would show a single colour or a few, so more than 40 means
    // that real content was drawn.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 5) {
        for (int x = 0; x < shot.width(); x += 5)
            colours.insert(shot.pixel(x, y));
    }
    QVERIFY2(colours.size() > 40, qPrintable(QString::number(colours.size())));
    // An unset variable reads as an empty string, and then no picture is written. The width in the
    // name keeps the two sizes apart, as in settings_360.png.
    const QString folder = qEnvironmentVariable("ZARNIVAN_SIDE_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(shot.save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(name).arg(size.width()))));
    }
}

void TestSideViews::controls_reach_the_model()
{
    Store &store = *_app->services()->store();
    QQuickItem *settings = make(QStringLiteral("settings"));
    QVERIFY(settings != nullptr);
    QTest::qWait(30);
    auto *sound = find_item(settings, QStringLiteral("sound_switch"));
    QVERIFY(sound != nullptr);
    // The old value is read first, so the check holds whichever way the switch stood.
    const bool before = store.sound_on;
    click(sound);
    QCOMPARE(store.sound_on, !before);

    // A collected row opens the card over everything; its close button takes it away.
    store.collect_masal(_app->services()->masal()->levels().first().id);
    // This deletes the settings view. The level was collected just before, so the treasury's rows
    // are built with it already open.
    QQuickItem *treasury = make(QStringLiteral("masal"));
    QVERIFY(treasury != nullptr);
    QTest::qWait(30);
    auto *treasury_model = qobject_cast<TreasuryModel *>(treasury->property("model").value<QObject *>());
    QVERIFY(treasury_model != nullptr);
    auto *rows = find_item(treasury, QStringLiteral("treasury_rows"));
    QVERIFY(rows != nullptr);
    // A point 12 pixels below the top of the rows lies in the first row, which belongs to the
    // first level of the catalogue, the one just collected.
    const QPointF first_row = rows->mapToScene(QPointF(rows->width() / 2, 12));
    QTest::mouseClick(_app->window(), Qt::LeftButton, {}, first_row.toPoint());
    QVERIFY(treasury_model->card_open());
    auto *layer = find_item(treasury, QStringLiteral("card_layer"));
    QVERIFY(layer != nullptr && layer->isVisible());
    // The first level of the catalogue has a picture: the card shows it.
    auto *picture = find_item(treasury, QStringLiteral("card_picture"));
    QVERIFY(picture != nullptr && picture->isVisible() && picture->height() > 70);
    QTest::qWait(400);
    const QString folder = qEnvironmentVariable("ZARNIVAN_SIDE_SHOTS");
    // The folder has to exist by now: every_view_draws makes it earlier in the run, and save()
    // does not create folders.
    if (!folder.isEmpty())
        QVERIFY(_app->window()->grabWindow().save(QDir(folder).filePath(QStringLiteral("masal_card.png"))));
    auto *close = find_item(treasury, QStringLiteral("close_button"));
    QVERIFY(close != nullptr);
    click(close);
    // The model and the scene are checked apart, because the card could close in the model while
    // its layer stayed on screen and kept catching the clicks.
    QVERIFY(!treasury_model->card_open());
    QVERIFY(!layer->isVisible());

    QQuickItem *shop = make(QStringLiteral("shop"));
    QVERIFY(shop != nullptr);
    QTest::qWait(30);
    auto *themes = find_item(shop, QStringLiteral("tab_themes"));
    QVERIFY(themes != nullptr);
    click(themes);
    auto *model = qobject_cast<ShopModel *>(shop->property("model").value<QObject *>());
    QVERIFY(model != nullptr);
    QCOMPARE(model->tab(), QStringLiteral("themes"));
    // A theme bought here recolours the shop at once.
    QTest::qWait(30);
    // The buy button is looked up only after the tab change and a short wait, once the rows of the
    // themes tab have been made.
    auto *sunset = find_item(shop, QStringLiteral("buy_theme_sunset"));
    QVERIFY(sunset != nullptr);
    const QString before_accent = _app->services()->ui()->accent();
    click(sunset);
    QCOMPARE(store.theme_active, QStringLiteral("sunset"));
    const QString accent = _app->services()->ui()->accent();
    QVERIFY(accent != before_accent);
    QTest::qWait(30);
    // The tab is looked up again, so the check does not depend on the earlier item having outlived
    // the recolouring.
    auto *open_tab = find_item(shop, QStringLiteral("tab_themes"));
    QVERIFY(open_tab != nullptr);
    // Both sides go through QColor, so two spellings of one colour, such as upper and lower case
    // hex digits, still compare equal.
    QCOMPARE(QColor(open_tab->property("bg").toString()), QColor(accent));

    QQuickItem *board = make(QStringLiteral("board"));
    QVERIFY(board != nullptr);
    auto *nickname = find_item(board, QStringLiteral("nickname_field_input"));
    QVERIFY(nickname != nullptr);
    QCOMPARE(nickname->property("maximumLength").toInt(), 18);

    QQuickItem *account = make(QStringLiteral("account"));
    QVERIFY(account != nullptr);
    auto *password = find_item(account, QStringLiteral("password_field_input"));
    QVERIFY(password != nullptr);
    QCOMPARE(password->property("maximumLength").toInt(), 128);
    // Echo mode 0 is TextInput.Normal, which shows the typed characters; any other value hides
    // them at least in part.
    QVERIFY(password->property("echoMode").toInt() != 0);
    auto *email = find_item(account, QStringLiteral("email_field_input"));
    QVERIFY(email != nullptr);
    QCOMPARE(email->property("maximumLength").toInt(), 254);
}

void TestSideViews::typed_text_survives_a_relayout()
{
    QQuickItem *account = make(QStringLiteral("account"));
    QVERIFY(account != nullptr);
    auto *email = find_item(account, QStringLiteral("email_field_input"));
    auto *password = find_item(account, QStringLiteral("password_field_input"));
    QVERIFY(email != nullptr && password != nullptr);
    // The text is set as a property, without focus or key events, because only its survival is
    // tested. relayout and press_swap are then invoked by name, and QVERIFY catches a name that no
    // longer exists.
    email->setProperty("text", QStringLiteral("mina@example.com"));
    password->setProperty("text", QStringLiteral("correct horse"));

    // A phone's keyboard resizes the window: the shell relayouts the screen.
    QVERIFY(QMetaObject::invokeMethod(account, "relayout"));
    QCOMPARE(email->property("text").toString(), QStringLiteral("mina@example.com"));
    QCOMPARE(password->property("text").toString(), QStringLiteral("correct horse"));

    // Another form starts empty.
    QVERIFY(QMetaObject::invokeMethod(account->property("model").value<QObject *>(), "press_swap"));
    QCOMPARE(email->property("text").toString(), QString());
    QCOMPARE(password->property("text").toString(), QString());
}

// A row of the shop outlives the screen's names when the app closes on it.
void TestSideViews::a_screen_shown_at_closing_goes_quietly()
{
    // The view made by the test goes first, so the shop that the shell shows next is owned and
    // closed by the app itself, as in real use.
    qDeleteAll(_made);
    _made.clear();
    QVERIFY(_app->shell()->show_screen(QStringLiteral("shop")));
    QTest::qWait(60);
    _factory.reset();
    _app.reset();
    // The list covers everything since initTestCase, so a failure here may come from a warning
    // raised in an earlier test.
    const QStringList warnings = offline_app::stop_collecting();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// Makes a GUI application object, which the window and its rendering need; the model tests beside
// this one do without it.
QTEST_MAIN(TestSideViews)
#include "test_side_views.moc"
