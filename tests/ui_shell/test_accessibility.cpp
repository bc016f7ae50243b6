// What a screen reader finds on every screen, in both languages, in the
// whole app offscreen: every item that takes a press (a button, a tile, a
// row) stands in the accessibility tree with a role and a name; the wheel's
// tiles say their letter and whether they are selected; the proverb panel
// reads the proverb with its blanks; a toast is an alert with its text.

#include "app.h"
#include "offline_app.h"
#include "shell.h"
#include "screenshot_stage.h"
#include "view_rows.h"
#include "views.h"

#include "base/i18n.h"
#include "record/store.h"
#include "services.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Decides which roles count as pressable for both halves of every_pressable_item_is_named. A node
// with a role outside this list, such as StaticText, is not required to have a name there, and it
// is not accepted as cover for a mouse area inside it. A new kind of control with another role has
// to be added here, or the test passes over it.
bool is_pressable_role(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::MenuItem:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// Visibility and enabled state already include the item's parents, but opacity is the item's own
// value, so an item under a fully transparent parent still counts as shown. An item with no width
// or height offers nothing to press and is left out.
bool shown(QQuickItem *item)
{
    return item->isVisible() && item->isEnabled() && item->opacity() > 0.0 && item->width() > 0 && item->height() > 0;
}

// Whether anything listens to a signal of an object (QObject's own check is
// protected; a member pointer taken through a subclass reaches it).
struct SignalPeek : QObject
{
    static bool connected(const QObject *object, const QMetaMethod &signal)
    {
        // Naming the member through SignalPeek satisfies the protected access check, yet the
        // expression's type is a pointer to a member of QObject. That is why it can be called on
        // an object that is no SignalPeek, without a cast.
        return (object->*(&SignalPeek::isSignalConnected))(signal);
    }
};

// A mouse area with a press or click handler: one that does something.
bool takes_presses(QQuickItem *item)
{
    // The class name is compared by prefix because QML gives a type that adds its own properties
    // or handlers a generated class name, which starts with the base name and goes on with a
    // suffix.
    if (!QByteArray(item->metaObject()->className()).startsWith("QQuickMouseArea"))
        return false;
    for (const char *signal : {"clicked(QQuickMouseEvent*)", "pressed(QQuickMouseEvent*)"}) {
        // The lookup needs the exact normalised signature and gives -1 when the class has no such
        // signal, so the index is tested before method() is called with it.
        const int index = item->metaObject()->indexOfSignal(signal);
        if (index >= 0 && SignalPeek::connected(item, item->metaObject()->method(index)))
            return true;
    }
    return false;
}

// Visits depth first everything below the root, but not the root itself. A hidden child is skipped
// with its whole subtree, which loses nothing, since the children of a hidden item are not visible
// either.
void each_item(QQuickItem *root, const std::function<void(QQuickItem *)> &visit)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        visit(child);
        each_item(child, visit);
    }
}

// Visits the node before its children and accepts a null node, so the results of child() can be
// passed on unchecked. The starting node has depth 0 and nodes down to depth 64 are visited; the
// limit ends the walk even if the tree should lead back into itself.
void each_interface(QAccessibleInterface *node, const std::function<void(QAccessibleInterface *)> &visit, int depth = 0)
{
    if (node == nullptr || depth > 64)
        return;
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        each_interface(node->child(i), visit, depth + 1);
}

// Gives a failure message enough to find the item. The climb goes from the item to the root and
// prepends each name, so the outermost comes first: an unnamed mouse area in "row" inside "list"
// reads "QQuickMouseArea in list/row".
QString describe(QQuickItem *item)
{
    QStringList path;
    for (QQuickItem *at = item; at != nullptr; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    }
    return QString::fromLatin1(item->metaObject()->className()) + QStringLiteral(" in ") + path.join(u'/');
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void every_pressable_item_is_named_data();
    void every_pressable_item_is_named();
    void tiles_say_their_letter_and_selection();
    void the_proverb_reads_with_its_blanks();
    void a_toast_is_announced();
    void switches_and_tabs_tell_their_state();

private:
    void show(const QString &screen, const QVariantMap &data, const QString &locale);
    QQuickItem *screen_item() const { return qobject_cast<QQuickItem *>(_app->shell()->current()); }
    QList<QAccessibleInterface *> tree_where(const std::function<bool(QAccessibleInterface *)> &wanted) const;

    QTemporaryDir _data;
    std::unique_ptr<App> _app;
};

void TestAccessibility::initTestCase()
{
    QVERIFY(_data.isValid());
    // Collecting begins before the app starts, so that warnings from start-up are caught as well.
    offline_app::start_collecting();
    _app = offline_app::start(_data.path());
    QVERIFY(_app != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(_app->window()));
    // Nothing like a screen reader connects during the test, so accessibility is switched on by
    // hand before any tree is read.
    QAccessible::setActive(true);
}

void TestAccessibility::cleanupTestCase()
{
    // The app is destroyed while warnings are still being collected, so those raised during its
    // teardown also fail the run.
    _app.reset();
    const QStringList warnings = offline_app::stop_collecting();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// Brings the app to a known state for one check. The language is set before the screen is made, so
// that the new view is built with it, and the fixed window size keeps the result independent of
// the test that ran before.
void TestAccessibility::show(const QString &screen, const QVariantMap &data, const QString &locale)
{
    _app->services()->i18n()->set_locale(locale);
    _app->window()->resize(360, 640);
    QVERIFY(_app->shell()->show_screen(screen, data));
    // Runs the event loop for a while, so that work the screen puts off until after its creation
    // is done before its tree is read.
    QTest::qWait(400);
    QVERIFY(screen_item() != nullptr);
}

// Walks the tree from the window down and keeps the matching nodes in walk order, so first() is
// the one met earliest. The interfaces belong to Qt and go with their items, so a list is to be
// used before the next show().
QList<QAccessibleInterface *> TestAccessibility::tree_where(
    const std::function<bool(QAccessibleInterface *)> &wanted) const
{
    QList<QAccessibleInterface *> out;
    each_interface(QAccessible::queryAccessibleInterface(_app->window()), [&](QAccessibleInterface *node) {
        if (wanted(node))
            out.append(node);
    });
    return out;
}

void TestAccessibility::every_pressable_item_is_named_data()
{
    // The shared rows have to supply the columns screen, data and locale, which the test fetches
    // by these names.
    view_rows::every_view_in_both_languages();
}

void TestAccessibility::every_pressable_item_is_named()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, data);
    QFETCH(QString, locale);
    // Set before the screen opens, and on every row, so that a tutorial row does not leave its
    // value to the next. Data without the stage key gives an invalid variant, which compares
    // unequal and yields false.
    _app->services()->store()->first_run = data.value(ScreenshotStage::KEY) == QLatin1String("tutorial");
    show(screen, data, locale);

    // The tree as a screen reader walks it: every pressable node has a name.
    QStringList unnamed;
    int pressable = 0;
    for (QAccessibleInterface *node : tree_where([](QAccessibleInterface *n) {
             return is_pressable_role(n->role()) && !n->state().invisible;
         })) {
        ++pressable;
        // Trimming makes a name of nothing but spaces count as missing.
        if (node->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(QStringLiteral("role %1 at %2,%3")
                               .arg(int(node->role()))
                               .arg(node->rect().x())
                               .arg(node->rect().y()));
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    // Without this, a screen with no pressable node at all would pass the name check above with
    // nothing examined.
    QVERIFY(pressable > 0);

    // Every item that takes a press is, or lies inside, such a node.
    QStringList hidden;
    each_item(screen_item(), [&](QQuickItem *item) {
        if (!shown(item) || !takes_presses(item))
            return;
        // Climbs from the mouse area to the nearest ancestor with a pressable role, passing over
        // nodes with other roles. A plain area inside a named button is therefore covered by the
        // button; one that reaches the root without a match is reported.
        for (QQuickItem *at = item; at != nullptr; at = at->parentItem()) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(at);
            if (node != nullptr && is_pressable_role(node->role())) {
                if (node->text(QAccessible::Name).trimmed().isEmpty())
                    hidden.append(describe(item) + QStringLiteral(" has no name"));
                // Leaves only the visitor for this item; the walk goes on with the next one.
                return;
            }
        }
        hidden.append(describe(item) + QStringLiteral(" is not in the tree as pressable"));
    });
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u'\n')));
}

void TestAccessibility::tiles_say_their_letter_and_selection()
{
    _app->services()->store()->first_run = false;
    show(QStringLiteral("game"), {}, QStringLiteral("en"));
    // The wheel's tiles are told from other buttons by being checkable, so a further checkable
    // button on the game screen would end up in this list too.
    const QList<QAccessibleInterface *> tiles = tree_where([](QAccessibleInterface *n) {
        return n->role() == QAccessible::Button && n->state().checkable;
    });
    QVERIFY(tiles.size() >= 3);
    QCOMPARE(tiles.first()->parent()->role(), QAccessible::Grouping);
    QCOMPARE(tiles.first()->parent()->text(QAccessible::Name), QStringLiteral("Letter wheel"));
    QAccessibleInterface *first = tiles.first();
    const QString letter = first->text(QAccessible::Name);
    QCOMPARE(letter.size(), 1);
    QVERIFY(!first->state().checked);
    QCOMPARE(first->text(QAccessible::Description), QString());

    // A screen reader's press selects a tile with that letter.
    QAccessibleActionInterface *actions = first->actionInterface();
    QVERIFY(actions != nullptr);
    // The press goes through the accessibility action and not through a mouse event, so it tests
    // the path a screen reader uses.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50);
    const QList<QAccessibleInterface *> selected = tree_where([](QAccessibleInterface *n) {
        return n->role() == QAccessible::Button && n->state().checkable && n->state().checked;
    });
    // Exactly one tile may be selected, and it is compared by letter. That holds even if the wheel
    // carries the same letter twice and the other tile is the one taken.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(QAccessible::Name), letter);
    QCOMPARE(selected.first()->text(QAccessible::Description), QStringLiteral("selected"));
}

void TestAccessibility::the_proverb_reads_with_its_blanks()
{
    _app->services()->store()->first_run = false;
    for (const QString locale : {"fa", "en"}) {
        show(QStringLiteral("game"), {}, locale);
        const QString blank = locale == QLatin1String("fa") ? QStringLiteral("جای خالی، ") : QStringLiteral("blank, ");
        const QString heading = locale == QLatin1String("fa") ? QStringLiteral("مثل: ") : QStringLiteral("Proverb: ");
        const QList<QAccessibleInterface *> panels = tree_where([&](QAccessibleInterface *n) {
            // The heading separates the proverb panel from the other static texts on the screen,
            // and it must match the language the screen was just opened in.
            return n->role() == QAccessible::StaticText && n->text(QAccessible::Name).startsWith(heading);
        });
        QCOMPARE(panels.size(), 1);
        QVERIFY2(panels.first()->text(QAccessible::Name).contains(blank),
                 qPrintable(panels.first()->text(QAccessible::Name)));
    }
}

void TestAccessibility::a_toast_is_announced()
{
    _app->services()->store()->first_run = false;
    show(QStringLiteral("game"), {{QStringLiteral("rush"), true}}, QStringLiteral("en"));
    // A race opens with its rules as a toast.
    const QList<QAccessibleInterface *> alerts = tree_where([](QAccessibleInterface *n) {
        // An alert node with an empty name does not count, so only a toast that has its text is
        // found.
        return n->role() == QAccessible::AlertMessage && !n->text(QAccessible::Name).isEmpty();
    });
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first()->text(QAccessible::Name), _app->services()->i18n()->t(QStringLiteral("rush_rules")));
}

void TestAccessibility::switches_and_tabs_tell_their_state()
{
    Store &store = *_app->services()->store();
    // The two switches get opposite values before the screen is built, so a state that is fixed or
    // taken from the wrong switch shows up in one of the two comparisons.
    store.sound_on = false;
    store.music_on = true;
    show(QStringLiteral("settings"), {}, QStringLiteral("en"));
    // Gives 0 or 1 for the one checkable node with this name, and -1 when the name is absent,
    // occurs twice or belongs to a node that cannot be checked. A missing "Sound: Off" thus fails
    // the comparison with 0 and is not taken for a switch that is off.
    const auto checked_of = [this](const QString &name) {
        const QList<QAccessibleInterface *> found = tree_where([&](QAccessibleInterface *n) {
            return n->text(QAccessible::Name) == name;
        });
        return found.size() == 1 && found.first()->state().checkable ? int(found.first()->state().checked) : -1;
    };
    QCOMPARE(checked_of(QStringLiteral("Sound: Off")), 0);
    QCOMPARE(checked_of(QStringLiteral("Music: On")), 1);

    show(QStringLiteral("shop"), {}, QStringLiteral("en"));
    const QList<QAccessibleInterface *> tabs = tree_where([](QAccessibleInterface *n) {
        return n->role() == QAccessible::PageTab;
    });
    QCOMPARE(tabs.size(), 3);
    // Counts the checked tabs, so that both no open tab and two open tabs fail.
    int open = 0;
    for (QAccessibleInterface *tab : tabs)
        open += tab->state().checked ? 1 : 0;
    QCOMPARE(open, 1);
    show(QStringLiteral("menu"), {}, QStringLiteral("fa"));
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
