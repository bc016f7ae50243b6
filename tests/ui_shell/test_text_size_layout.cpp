// The largest text size on the smallest phone window: on every screen and
// game state, in both languages, at 360×640 with text ×1.3, every text that
// shows stands inside the window and fits its own box (or wraps, elides or
// is clipped by a box that is meant to cut it).

#include "app.h"
#include "offline_app.h"
#include "shell.h"
#include "screenshot_stage.h"
#include "view_rows.h"
#include "views.h"

#include "base/i18n.h"
#include "look/ui_kit.h"
#include "record/store.h"
#include "services.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// How far, in logical pixels, a text may pass a limit before it counts as a fault. At the right
// edge of a 360 window that allows up to 361.5.
constexpr double SLACK = 1.5;

// Visits the items below root, parents before children, but not root itself. Skipping an item
// skips everything under it, which matters for opacity: a child of a transparent parent still
// reports its own opacity as 1.
void each_shown(QQuickItem *root, const std::function<void(QQuickItem *)> &visit)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0.0)
            continue;
        visit(child);
        each_shown(child, visit);
    }
}

// A box between the text and the window that cuts what overflows it.
bool clipped_inside(QQuickItem *item)
{
    // Starts at the parent, so an item's own clip is not seen here; the caller asks for that
    // separately.
    for (QQuickItem *at = item->parentItem(); at != nullptr; at = at->parentItem()) {
        if (at->clip())
            return true;
    }
    return false;
}

// Names the item in a fault message by its ancestors, outermost first. Items without an object
// name are left out, so the path can be shorter than the real nesting.
QString path_of(QQuickItem *item)
{
    QStringList names;
    for (QQuickItem *at = item; at != nullptr; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            names.prepend(at->objectName());
    }
    return names.join(u'/');
}

} // namespace

// One app serves all rows, so whatever a row depends on (first run, language, window size) is set
// again at the start of each row.
class TestTextSizeLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void texts_fit_at_the_largest_size_data();
    void texts_fit_at_the_largest_size();

private:
    // Declared before the app so that it is destroyed after it; the app was started on this
    // directory.
    QTemporaryDir _data;
    std::unique_ptr<App> _app;
};

void TestTextSizeLayout::initTestCase()
{
    QVERIFY(_data.isValid());
    // Collecting begins before the app exists, so warnings from its start count too.
    offline_app::start_collecting();
    _app = offline_app::start(_data.path());
    QVERIFY(_app != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(_app->window()));
    // The size is a plain field in the store, and writing it tells nobody. The call on the next
    // line announces it, and the check after that confirms that step 2 means a scale of 1.3.
    _app->services()->store()->text_size = 2;
    _app->services()->ui()->text_size_changed();
    QCOMPARE(_app->services()->ui()->text_scale(), 1.3);
}

void TestTextSizeLayout::cleanupTestCase()
{
    // The app is taken down while warnings are still collected, so those from its teardown fail
    // the test as well.
    _app.reset();
    const QStringList warnings = offline_app::stop_collecting();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void TestTextSizeLayout::texts_fit_at_the_largest_size_data()
{
    // The shared helper has to add the columns screen, data and locale, which are fetched by name
    // below.
    view_rows::every_view_in_both_languages();
}

void TestTextSizeLayout::texts_fit_at_the_largest_size()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, data);
    QFETCH(QString, locale);
    // Written for every row, not just the tutorial's, so that a true value does not carry over to
    // the next row. It is set before the screen is shown.
    _app->services()->store()->first_run = data.value(ScreenshotStage::KEY) == QLatin1String("tutorial");
    _app->services()->i18n()->set_locale(locale);
    _app->window()->resize(360, 640);
    QVERIFY(_app->shell()->show_screen(screen, data));
    // Keeps the event loop running for a while, so the new screen can be laid out before it is
    // measured.
    QTest::qWait(400);
    auto *root = qobject_cast<QQuickItem *>(_app->shell()->current());
    QVERIFY(root != nullptr);

    QStringList faults;
    int texts = 0;
    each_shown(root, [&](QQuickItem *item) {
        // The test goes by the class name and reads properties by name, so it needs none of Qt
        // Quick's private headers. Blank texts draw nothing and are not counted.
        if (!item->inherits("QQuickText")
            || item->property("text").toString().trimmed().isEmpty())
            return;
        ++texts;
        const QString text = item->property("text").toString().left(40);
        const bool clipped = clipped_inside(item) || item->clip();
        // Where the letters are drawn: the content, placed in the box by its alignment.
        const double needed = item->property("contentWidth").toDouble();
        const int align = item->property("effectiveHorizontalAlignment").toInt();
        // The offset is negative when the text is wider than its box. With 120 of text in a box of
        // 100, centred text starts at -10 and sticks out 10 on both sides, while right-aligned
        // text starts at -20.
        const double offset = align == Qt::AlignRight    ? item->width() - needed
                              : align == Qt::AlignHCenter ? (item->width() - needed) / 2
                                                          : 0.0;
        // Scene coordinates are those of the window's content, so the edges can be compared with 0
        // and 360 whatever the item is nested in. Only left and right are compared.
        const QRectF drawn = item->mapRectToScene(QRectF(offset, 0, needed, item->height()));
        if (!clipped && (drawn.left() < -SLACK || drawn.right() > 360 + SLACK))
            faults.append(QStringLiteral("%1 \"%2\" leaves the window: %3..%4")
                              .arg(path_of(item), text)
                              .arg(drawn.left())
                              .arg(drawn.right()));
        const bool cut = item->property("elide").toInt() != 0 || item->property("wrapMode").toInt() != 0;
        if (!cut && !clipped && needed > item->width() + SLACK)
            faults.append(QStringLiteral("%1 \"%2\" needs %3 of %4").arg(path_of(item), text).arg(needed).arg(item->width()));
    });
    // Without this, a screen that came up empty would pass.
    QVERIFY(texts > 0);
    // Faults are gathered over the whole screen, so one run lists them all.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_MAIN(TestTextSizeLayout)
#include "test_text_size_layout.moc"
