#pragma once
// Looks over what a window shows and lists every way its layout breaks: a
// text wider or taller than its box or below the kit's smallest size, a text
// cut short where the design does not allow it (only texts that declare
// `may_elide` may be elided), two pressable items that overlap, and a text or
// pressable item that leaves the window. Hidden, transparent and scrolled-away
// items are left out; the themed backdrop's drifting shapes may leave the window.

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace layout_probe {

inline constexpr double SLACK = 1.0;
inline constexpr int SMALLEST_TEXT = 11;

struct Found
{
    QQuickItem *item = nullptr;
    QRectF rect;  // on the window
    QRectF shown; // the part not clipped away by an ancestor
};

inline QString describe(const QQuickItem *item)
{
    QString name = item->objectName();
    const QString text = item->property("text").toString();
    QString out = QString::fromLatin1(item->metaObject()->className());
    if (!name.isEmpty())
        out += u'#' + name;
    if (!text.isEmpty())
        out += QStringLiteral(" \"%1\"").arg(text.left(40));
    return out;
}

inline bool is_text(const QQuickItem *item)
{
    return item->inherits("QQuickText");
}

inline bool is_pressable(const QQuickItem *item)
{
    // A mouse area's own `enabled` switches it off without disabling the item.
    if (item->inherits("QQuickMouseArea"))
        return item->isEnabled() && item->property("enabled").toBool();
    return (item->inherits("QQuickTextInput") || item->inherits("WheelTouchArea")) && item->isEnabled();
}

// Items in paint order (what is drawn later lies above), with their places.
inline void walk(QQuickItem *item, QRectF clip, double opacity, bool backdrop, QList<Found> &out,
                 QList<bool> &in_backdrop)
{
    if (!item->isVisible())
        return;
    opacity *= item->opacity();
    if (opacity < 0.02)
        return;
    backdrop = backdrop || item->objectName() == QLatin1String("backdrop");
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (item->clip())
        clip = clip.intersected(rect);
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *child : children) {
        if (child->z() < 0)
            walk(child, clip, opacity, backdrop, out, in_backdrop);
    }
    out.append({item, rect, rect.intersected(clip)});
    in_backdrop.append(backdrop);
    for (QQuickItem *child : children) {
        if (child->z() >= 0)
            walk(child, clip, opacity, backdrop, out, in_backdrop);
    }
}

inline QStringList problems(QQuickWindow *window)
{
    QStringList out;
    const QRectF screen(0, 0, window->width(), window->height());
    QList<Found> items;
    QList<bool> in_backdrop;
    walk(window->contentItem(), screen, 1.0, false, items, in_backdrop);

    QList<Found> pressables;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Found &f = items[i];
        QQuickItem *item = f.item;
        if (in_backdrop[i])
            continue;
        const bool text = is_text(item) && !item->property("text").toString().isEmpty();
        const bool pressable = is_pressable(item) && !f.shown.isEmpty();
        if (text) {
            const double cw = item->property("contentWidth").toDouble();
            const double ch = item->property("contentHeight").toDouble();
            if (cw > item->width() + SLACK)
                out << QStringLiteral("%1 is %2 wide in a box of %3").arg(describe(item)).arg(cw).arg(item->width());
            if (ch > item->height() + SLACK)
                out << QStringLiteral("%1 is %2 high in a box of %3").arg(describe(item)).arg(ch).arg(item->height());
            const QFont font = item->property("font").value<QFont>();
            const int fit_mode = item->property("fontSizeMode").toInt();
            const int smallest = fit_mode == 0 ? font.pixelSize()
                                               : std::min(font.pixelSize(), item->property("minimumPixelSize").toInt());
            if (smallest < SMALLEST_TEXT)
                out << QStringLiteral("%1 may be drawn at %2 px").arg(describe(item)).arg(smallest);
            if (item->property("truncated").toBool() && !item->property("may_elide").toBool())
                out << QStringLiteral("%1 is cut short").arg(describe(item));
        }
        if ((text || pressable) && !f.shown.isEmpty()
            && !screen.adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(f.shown))
            out << QStringLiteral("%1 leaves the window at (%2, %3, %4 × %5)")
                       .arg(describe(item))
                       .arg(f.shown.x())
                       .arg(f.shown.y())
                       .arg(f.shown.width())
                       .arg(f.shown.height());
        if (pressable) {
            // A press area over the whole window is a modal layer: what lies
            // below it cannot be pressed, so it overlaps nothing.
            if (f.shown.contains(screen.adjusted(SLACK, SLACK, -SLACK, -SLACK))) {
                pressables.clear();
                continue;
            }
            pressables.append(f);
        }
    }
    for (qsizetype i = 0; i < pressables.size(); ++i) {
        for (qsizetype j = i + 1; j < pressables.size(); ++j) {
            const QRectF both = pressables[i].shown.intersected(pressables[j].shown);
            if (both.width() > SLACK && both.height() > SLACK)
                out << QStringLiteral("%1 and %2 overlap")
                           .arg(describe(pressables[i].item->parentItem()), describe(pressables[j].item->parentItem()));
        }
    }
    return out;
}

// Every visible item under `root` whose object name is `name`.
inline QList<QQuickItem *> named(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    if (root == nullptr)
        return out;
    if (root->objectName() == name && root->isVisible())
        out.append(root);
    for (QQuickItem *child : root->childItems())
        out += named(child, name);
    return out;
}

inline QRectF scene_rect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace layout_probe
