#pragma once
// The app's screens as Qt Quick views: a table of screen name → QML file and
// the C++ view-model made for it. A view gets the properties `shell`, `record`
// (the data record; an Item's own `data` is taken by Qt Quick) and `model`.

#include "screen_factory.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>

#include <functional>

class QQmlEngine;


class QmlScreenFactory : public ScreenFactory
{
public:
    // Makes the view-model of one screen (null when the view needs none).
    using ModelMaker = std::function<QObject *(Shell *shell, const QVariantMap &data)>;

    struct View
    {
        QUrl qml;
        ModelMaker model;
    };

    explicit QmlScreenFactory(QQmlEngine *engine);

    void add_view(const QString &name, View view);
    // The item the screens fill; they are its children.
    void set_host(QQuickItem *host) { _host = host; }

    bool has_view(const QString &name) const override { return _views.contains(name); }
    QObject *make(Shell *shell, const QString &name, const QVariantMap &data) override;
    void hide(QObject *screen) override;

private:
    QQmlEngine *_engine;
    QPointer<QQuickItem> _host;
    QHash<QString, View> _views;
};
