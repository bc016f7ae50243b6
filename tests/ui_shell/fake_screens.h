#pragma once
// Screens for the shell's tests: plain objects that count what the shell
// asks of them, made by a factory that has a view only for the names given.

#include "screen_factory.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSizeF>

class FakeScreen : public QObject
{
    Q_OBJECT

public:
    QString name;
    QVariantMap data;
    bool handles_back = false;
    int back_calls = 0;
    int relayouts = 0;
    int autoplay_starts = 0;
    bool hidden = false;
    // What the shell's viewport reported when relayout ran.
    QSizeF viewport_at_relayout;
    QSizeF *viewport = nullptr;

    Q_INVOKABLE bool on_back()
    {
        ++back_calls;
        return handles_back;
    }
    Q_INVOKABLE void relayout()
    {
        ++relayouts;
        if (viewport != nullptr)
            viewport_at_relayout = *viewport;
    }
    Q_INVOKABLE void start_autoplay() { ++autoplay_starts; }
};

// A screen that offers none of the optional calls.
class BareScreen : public QObject
{
    Q_OBJECT
};

class FakeFactory : public ScreenFactory
{
public:
    QSet<QString> views;
    QSet<QString> bare;   // names made as BareScreen
    QSet<QString> broken; // names whose view fails to load
    QList<QPointer<QObject>> made;
    bool handles_back = false;
    QSizeF viewport;

    explicit FakeFactory(QSet<QString> names) : views(std::move(names)) {}
    ~FakeFactory() override { qDeleteAll(made); }

    bool has_view(const QString &name) const override { return views.contains(name); }
    QObject *make(Shell *, const QString &name, const QVariantMap &data) override
    {
        if (broken.contains(name))
            return nullptr;
        QObject *screen = nullptr;
        if (bare.contains(name)) {
            screen = new BareScreen;
        } else {
            auto *fake = new FakeScreen;
            fake->name = name;
            fake->data = data;
            fake->handles_back = handles_back;
            fake->viewport = &viewport;
            screen = fake;
        }
        made.append(screen);
        return screen;
    }
    void hide(QObject *screen) override
    {
        if (auto *fake = qobject_cast<FakeScreen *>(screen))
            fake->hidden = true;
    }

    FakeScreen *last() const { return made.isEmpty() ? nullptr : qobject_cast<FakeScreen *>(made.last()); }
};
