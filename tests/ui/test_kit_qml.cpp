// The kit's QML components in a headless engine on the software renderer:
// each loads without a warning, the backdrop paints the theme, bursts and
// tiles draw with plain items, and buttons and panels take or pass touches
// as they should.
#include "kit/font_set.h"
#include "kit/kit.h"
#include "service_fixture.h"
#include "look/ui_kit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Adds up the differences of the three channels: 0 for equal colours, 765 between black and white.
// Alpha is ignored, so plain 0xRRGGBB values can be passed too.
int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

} // namespace

// All tests share one engine, one window and one store, set up in initTestCase. Each builds its
// scene from a QML string, then reads pixels, properties or signals. A test that changes the theme
// sets it back for the next.
class TestKitQml : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void components_load_data();
    void components_load();
    void backdrop_paints_the_theme();
    void burst_draws_on_the_software_renderer();
    void burst_removes_itself();
    void a_kept_burst_rests_and_fires_again();
    void tile_and_icon_colours();
    void fonts_fit_as_a_text_fits_data();
    void fonts_fit_as_a_text_fits();
    void touches_data();
    void touches();

private:
    // Builds `qml` (its root an Item) in a 360 × 640 window.
    QQuickItem *show(const QByteArray &qml);
    QImage grab();

    // Members are destroyed from the last to the first: the scene, the window and the engine go
    // before the UI, the fonts and the services they draw on. Keep this order.
    std::unique_ptr<ServiceFixture> _services;
    std::unique_ptr<FontSet> _fonts;
    std::unique_ptr<UI> _ui;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<QObject> _scene;
};

void TestKitQml::initTestCase()
{
    // The graphics API must be chosen before the first window is made; later calls have no effect
    // on it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    _services = std::make_unique<ServiceFixture>();
    _fonts = std::make_unique<FontSet>(Assets::packaged());
    _ui = std::make_unique<UI>(&_services->store, Assets::packaged(), _fonts.get());
    // The viewport matches the window size below, so sizes the UI derives from it fit what is
    // grabbed.
    _ui->set_vp(QSizeF(360, 640));
    // QML holds on to this very object and does not own it. It is registered before any scene
    // imports the module.
    qmlRegisterSingletonInstance("Zarnivan", 1, 0, "UI", _ui.get());
    _engine = std::make_unique<QQmlEngine>();
    Kit::install(*_engine, _fonts.get(), Assets::packaged());
    _window = std::make_unique<QQuickWindow>();
    _window->resize(360, 640);
    // Black is the ground that the burst and icon tests measure against: a black pixel there means
    // nothing was drawn.
    _window->setColor(Qt::black);
    _window->show();
    // Grabs and mouse clicks need a window that is really on screen, so the tests wait for it
    // here.
    QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
}

// Returns the root item, or null if the QML fails to build or its root is not an Item. The item
// stays owned by _scene and is valid until the next call.
QQuickItem *TestKitQml::show(const QByteArray &qml)
{
    // The old scene goes first, so that its items cannot show in the next grab or take its clicks.
    _scene.reset();
    QQmlComponent component(_engine.get());
    // The imports are put in front, so rows hold just the component. The text has no file, and the
    // URL gives it a name in error messages.
    component.setData("import QtQuick\nimport Zarnivan.Kit\n" + qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    QObject *made = component.create();
    if (made == nullptr) {
        // The engine's errors go out as a warning, so a scene that does not compile explains
        // itself in the log.
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    _scene.reset(made);
    auto *item = qobject_cast<QQuickItem *>(made);
    // A parent item makes the scene visible in the window but does not own it; _scene does.
    if (item != nullptr)
        item->setParentItem(_window->contentItem());
    return item;
}

QImage TestKitQml::grab()
{
    // The fixed format makes each pixel an opaque 0xffRRGGBB value, which can be compared directly
    // with what qRgb() gives.
    return _window->grabWindow().convertToFormat(QImage::Format_RGB32);
}

void TestKitQml::components_load_data()
{
    QTest::addColumn<QByteArray>("qml");

    QTest::newRow("Label") << QByteArray("Label { text: \"سلام 🪙\"; size: 18; bold: false }");
    QTest::newRow("Button") << QByteArray("Button { text: \"بازی\"; size: 20 }");
    QTest::newRow("Button, fixed size") << QByteArray("Button { text: \"بازی\"; minsize: Qt.size(120, 50) }");
    QTest::newRow("Panel") << QByteArray("Panel { width: 100; height: 80; interactive: true }");
    QTest::newRow("Tile") << QByteArray("Tile { ch: \"ب\"; side: 60; hot: true; alpha: 0.5 }");
    QTest::newRow("Icon") << QByteArray("Icon { name: \"heart\"; size: 40; color: \"#31b8ac\" }");
    QTest::newRow("Icon, missing") << QByteArray("Icon { name: \"nothing\"; size: 40 }");
    QTest::newRow("Title") << QByteArray("Title { icon_name: \"coin\"; text: \"سکه\"; width: 200; height: 40 }");
    QTest::newRow("IconButton") << QByteArray(
        "IconButton { icon_name: \"shop\"; text: \"فروشگاه\"; width: 220; height: 64; accent_col: \"#f2c230\" }");
    // An unknown icon name must be quiet as well: a warning about it would fail the row.
    QTest::newRow("IconButton, no icon") << QByteArray("IconButton { icon_name: \"nothing\"; text: \"x\"; width: 120; height: 48 }");
    QTest::newRow("Backdrop with blobs") << QByteArray("Item { width: 360; height: 640; Backdrop { blobs: 5 } }");
    QTest::newRow("Burst") << QByteArray("Item { Burst { at: Qt.point(10, 10); color: \"gold\"; running: false } }");
}

void TestKitQml::components_load()
{
    QFETCH(QByteArray, qml);
    // Set before the scene is built, since bindings and missing files warn while it is created.
    // The pattern matches any message.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QQuickItem *item = show(qml);
    QVERIFY(item != nullptr);
    // Grabbing forces a frame, so warnings that come up just while drawing are caught too.
    QVERIFY(!grab().isNull());
}

void TestKitQml::backdrop_paints_the_theme()
{
    for (const QString &theme : {QStringLiteral("classic"), QStringLiteral("garden")}) {
        // The theme is set before the scene is built, so the backdrop starts out with the right
        // palette.
        _services->store.theme_active = theme;
        QVERIFY(show("Item { width: 360; height: 640; Backdrop {} }") != nullptr);
        const QImage shot = grab();
        const Palette &p = Palette::of(theme);
        // The ornaments are faint (alpha at most 0.1); the gradient shows through.
        QVERIFY2(distance(shot.pixel(180, 0), p.bg.rgb_value()) <= 30, qPrintable(theme));
        // Row 639 is the last of the window, where the gradient has reached its second colour; row
        // 0 above is checked for the first.
        QVERIFY2(distance(shot.pixel(180, 639), p.bg2.rgb_value()) <= 30, qPrintable(theme));
    }
    _services->store.theme_active = QStringLiteral("classic");
}

void TestKitQml::burst_draws_on_the_software_renderer()
{
    QQuickItem *root = show("Item { width: 360; height: 640\n"
                            "  Burst { objectName: \"burst\"; at: Qt.point(180, 320); color: \"white\";"
                            "          amount: 60; running: false; t: 0.15 } }");
    QVERIFY(root != nullptr);
    const QImage shot = grab();
    // Pale samples are sorted by place. A dot gets at most 39 sideways and 39 + 5.6 = 44.6 down,
    // so a box of 50 by 55 around the centre holds them all with some room for their size.
    int near = 0;
    int far = 0;
    for (int y = 0; y < 640; y += 2) {
        for (int x = 0; x < 360; x += 2) {
            // Samples further than 60 from white are background or faint edges and count for
            // neither side.
            if (distance(shot.pixel(x, y), qRgb(255, 255, 255)) > 60)
                continue;
            // Within 0.15 s a dot flies at most 39 units and falls 5.6 more.
            if (qAbs(x - 180) <= 50 && qAbs(y - 320) <= 55)
                ++near;
            else
                ++far;
        }
    }
    // Every second pixel is read in both directions, so 20 samples stand for some 80 pixels.
    QVERIFY2(near > 20, qPrintable(QString::number(near)));
    QCOMPARE(far, 0);

    // At the end of its life nothing shows any more.
    root->findChild<QObject *>(QStringLiteral("burst"))->setProperty("t", 0.5);
    const QImage later = grab();
    // This area is larger than the box above, so dots that had drifted on before the end would be
    // seen too.
    for (int y = 260; y < 400; y += 2)
        for (int x = 120; x < 240; x += 2)
            QVERIFY(distance(later.pixel(x, y), qRgb(0, 0, 0)) < 30);
}

// Built without show(), because _scene would own the object and delete it a second time after it
// had removed itself.
void TestKitQml::burst_removes_itself()
{
    QQmlComponent component(_engine.get());
    component.setData("import QtQuick\nimport Zarnivan.Kit\nBurst { at: Qt.point(5, 5) }", QUrl());
    // QPointer turns null when its object is deleted, which is how the end of the burst is
    // noticed.
    QPointer<QObject> burst = component.create();
    QVERIFY(burst != nullptr);
    // An object created from C++ belongs to C++, and QML may not destroy it. Handing it to
    // JavaScript allows that.
    QJSEngine::setObjectOwnership(burst, QJSEngine::JavaScriptOwnership);
    qobject_cast<QQuickItem *>(burst.data())->setParentItem(_window->contentItem());
    // The macro keeps the event loop running while it waits, so animations and deferred deletion
    // can go on.
    QTRY_VERIFY_WITH_TIMEOUT(burst.isNull(), 3000);
}

void TestKitQml::a_kept_burst_rests_and_fires_again()
{
    QQuickItem *root = show("Item { width: 360; height: 640\n"
                            "  Burst { objectName: \"burst\"; at: Qt.point(180, 320); amount: 6; kept: true } }");
    QVERIFY(root != nullptr);
    auto *burst = root->findChild<QQuickItem *>(QStringLiteral("burst"));
    QVERIFY(burst != nullptr);
    // The class behind Rectangle is private to Qt Quick, so the dots are recognised by its name.
    const auto dots_of = [burst] {
        QList<QQuickItem *> out;
        for (QQuickItem *child : burst->childItems()) {
            if (child->inherits("QQuickRectangle"))
                out.append(child);
        }
        return out;
    };
    const QList<QQuickItem *> dots = dots_of();
    QCOMPARE(dots.size(), 6);
    // The spy is made before the event loop runs again, so the first signal cannot be missed.
    QSignalSpy rested(burst, SIGNAL(rested()));
    QVERIFY(rested.wait(3000));
    // A kept burst hides itself when it is over, where an ordinary one is deleted.
    QVERIFY(!burst->isVisible());

    // Fired again: shown at the new point with its own dots, flying anew.
    QMetaObject::invokeMethod(burst, "fire", Q_ARG(QVariant, QPointF(40, 50)), Q_ARG(QVariant, QColor(Qt::red)));
    QVERIFY(burst->isVisible());
    QCOMPARE(burst->position(), QPointF(40, 50));
    // The lists hold pointers, so equality means the same six items in the same order: firing
    // again makes no new ones.
    QCOMPARE(dots_of(), dots);
    QTRY_VERIFY(burst->property("t").toDouble() > 0);
    QVERIFY(rested.wait(3000));
    // Two signals in all, one for each flight.
    QCOMPARE(rested.count(), 2);
    QVERIFY(!burst->isVisible());
}

void TestKitQml::fonts_fit_as_a_text_fits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("box_w");
    QTest::addColumn<double>("box_h");
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("least");
    QTest::addColumn<bool>("bold");

    const QString title = QStringLiteral("۞  زرنیوان  ۞");
    QTest::newRow("height binds") << title << 504.0 << 68.0 << 54 << 14 << true;
    QTest::newRow("width binds") << title << 180.0 << 68.0 << 54 << 14 << true;
    QTest::newRow("both loose") << title << 600.0 << 120.0 << 54 << 14 << true;
    // A box 10 high is lower than the least size of 14, so fitting has to stop without finding a
    // size that fits.
    QTest::newRow("nothing fits") << title << 30.0 << 10.0 << 54 << 14 << true;
    // Neither side of this box is whole, so rounding it before measuring could lead to another
    // size.
    QTest::newRow("a fraction of a pixel") << QStringLiteral("مثل امروز") << 350.08 << 35.84 << 28 << 11 << true;
    QTest::newRow("regular") << QStringLiteral("سلام! من نباتک هستم") << 200.0 << 40.0 << 30 << 11 << false;
    QTest::newRow("Latin") << QStringLiteral("Today's Proverb") << 140.0 << 35.84 << 28 << 11 << true;
    // The limits are crossed on purpose, 14 over 12. The expected size is still whatever Text
    // makes of them.
    QTest::newRow("least above largest") << title << 100.0 << 30.0 << 12 << 14 << true;
    QTest::newRow("empty") << QString() << 100.0 << 30.0 << 28 << 11 << true;
}

// Fonts.fit gives the size a Text's own fitting picks, so a Text handed it
// is laid out once.
void TestKitQml::fonts_fit_as_a_text_fits()
{
    QFETCH(QString, text);
    QFETCH(double, box_w);
    QFETCH(double, box_h);
    QFETCH(int, largest);
    QFETCH(int, least);
    QFETCH(bool, bold);
    // fontInfo gives the size Text settled on, while font would still give the one it was asked
    // for.
    QQuickItem *root = show("Item { property alias fitted: text; readonly property int size: text.fontInfo.pixelSize\n"
                            "  Text { id: text; fontSizeMode: Text.Fit; wrapMode: Text.NoWrap } }");
    QVERIFY(root != nullptr);
    auto *fitted = root->property("fitted").value<QQuickItem *>();
    QVERIFY(fitted != nullptr);
    // Text gets the same font that fit() is asked about, at the largest size, so both begin from
    // the same place.
    fitted->setProperty("font", _fonts->font(largest, bold));
    fitted->setProperty("minimumPixelSize", least);
    fitted->setProperty("text", text);
    // Width and height are set in one call, after the font and the text are in place.
    fitted->setSize(QSizeF(box_w, box_h));
    const int by_text = root->property("size").toInt();
    QCOMPARE(_fonts->fit(text, box_w, box_h, largest, least, bold), by_text);
}

void TestKitQml::tile_and_icon_colours()
{
    _services->store.theme_active = QStringLiteral("neon");
    QVERIFY(show("Item { width: 360; height: 640\n"
                 "  Tile { x: 20; y: 20; side: 76; ch: \"ب\" }\n"
                 "  Tile { x: 120; y: 20; side: 76; hot: true; ch: \"ب\" }\n"
                 "  Icon { x: 20; y: 200; name: \"heart\"; size: 96; color: \"#ff0000\" }\n"
                 "  Icon { x: 200; y: 200; name: \"nothing\"; size: 96 } }")
            != nullptr);
    // Runs the event loop for a moment before the grab, so that changes still queued can take
    // effect.
    QTest::qWait(50);
    const QImage shot = grab();
    // The point is 10 pixels in from the left edge, halfway down a tile that spans 20 to 96, so it
    // lies on the face and beside the letter. The next check does the same for the hot tile, 100
    // further right.
    QVERIFY(distance(shot.pixel(30, 58), 0x46371f) <= 6);
    QVERIFY(distance(shot.pixel(130, 58), 0xd8a545) <= 6);
    int red = 0;
    for (int y = 200; y < 296; ++y)
        for (int x = 20; x < 116; ++x)
            red += distance(shot.pixel(x, y), qRgb(255, 0, 0)) < 40 ? 1 : 0;
    // The icon's square has 9216 pixels; more than 500 of them must be close to the red asked for.
    QVERIFY2(red > 500, qPrintable(QString::number(red)));
    // The missing icon must leave the black window untouched, so this comparison allows no
    // difference at all.
    for (int y = 200; y < 296; y += 4)
        for (int x = 200; x < 296; x += 4)
            QCOMPARE(shot.pixel(x, y), qRgb(0, 0, 0));
    _services->store.theme_active = QStringLiteral("classic");
}

void TestKitQml::touches_data()
{
    // A row gives the component laid on top, then the clicks expected to reach the area beneath it
    // and the activations expected from the component.
    QTest::addColumn<QByteArray>("cover");
    QTest::addColumn<int>("under");
    QTest::addColumn<int>("activated");

    QTest::newRow("a button takes the press") << QByteArray("Button { objectName: \"top\"; minsize: Qt.size(200, 200) }")
                                              << 0 << 1;
    QTest::newRow("an icon button takes the press")
        << QByteArray("IconButton { objectName: \"top\"; icon_name: \"shop\"; width: 200; height: 200 }") << 0 << 1;
    QTest::newRow("a panel passes touches") << QByteArray("Panel { width: 200; height: 200 }") << 1 << 0;
    QTest::newRow("an interactive panel stops them") << QByteArray("Panel { width: 200; height: 200; interactive: true }")
                                                     << 0 << 0;
    QTest::newRow("a tile passes touches") << QByteArray("Tile { side: 200; ch: \"ب\" }") << 1 << 0;
    QTest::newRow("a title passes touches") << QByteArray("Title { icon_name: \"coin\"; text: \"x\"; width: 200; height: 200 }")
                                            << 1 << 0;
}

void TestKitQml::touches()
{
    QFETCH(QByteArray, cover);
    QFETCH(int, under);
    QFETCH(int, activated);
    // Later siblings lie above earlier ones, so the cover is on top of the MouseArea. Both fill
    // the same 200 by 200 corner.
    QQuickItem *root = show("Item { width: 360; height: 640\n"
                            "  property int under: 0\n"
                            "  MouseArea { width: 200; height: 200; onClicked: parent.under += 1 }\n  "
                            + cover + " }");
    QVERIFY(root != nullptr);
    // Just the covers named "top" have an activated signal to watch. For the others this is null,
    // no spy is made, and the count is taken as 0.
    QObject *top = root->findChild<QObject *>(QStringLiteral("top"));
    std::unique_ptr<QSignalSpy> spy;
    if (top != nullptr)
        spy = std::make_unique<QSignalSpy>(top, SIGNAL(activated()));
    // The middle of the shared square. The events are handled before the call returns, so the
    // results can be read at once.
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(root->property("under").toInt(), under);
    QCOMPARE(spy ? int(spy->size()) : 0, activated);
}

QTEST_MAIN(TestKitQml)
#include "test_kit_qml.moc"
