/*
 * Builds the Qt Quick item of a named screen from a table that add_view fills, and places it in
 * the host item. make() finds the entry, has its maker build the model, creates the item with its
 * properties already set, then ties the item to the host and the model to the item, so deleting
 * the item frees both. The host must be set before make() can succeed.
 */
#include "qml_screen_factory.h"

#include "shell.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

QmlScreenFactory::QmlScreenFactory(QQmlEngine *engine) : _engine(engine)
{
}

void QmlScreenFactory::add_view(const QString &name, View view)
{
    _views.insert(name, std::move(view));
}

QObject *QmlScreenFactory::make(Shell *shell, const QString &name, const QVariantMap &data)
{
    // The host is held by a QPointer, so this also refuses once the host item has been destroyed.
    const auto found = _views.constFind(name);
    if (found == _views.constEnd() || _host.isNull())
        return nullptr;

    QObject *model = found->model ? found->model(shell, data) : nullptr;
    QQmlComponent component(_engine, found->qml);
    QVariantMap properties{
        {QStringLiteral("shell"), QVariant::fromValue<QObject *>(shell)},
        {QStringLiteral("record"), data},
        // Sized from the start, so nothing is laid out for an empty window first.
        {QStringLiteral("width"), _host->width()},
        {QStringLiteral("height"), _host->height()},
    };
    if (model != nullptr)
        properties.insert(QStringLiteral("model"), QVariant::fromValue(model));
    QObject *made = component.createWithInitialProperties(properties, _engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(made);
    if (item == nullptr) {
        for (const QQmlError &error : component.errors())
            qWarning("%s", qPrintable(error.toString()));
        // The component may have made an object that is not a QQuickItem, or nothing; deleting
        // null does nothing. The model has no parent yet, so it is freed here too.
        delete made;
        delete model;
        return nullptr;
    }
    // Without this the QML engine could garbage-collect the item while the shell still shows it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(_host);
    item->setParentItem(_host);
    item->setSize(_host->size());
    // The keys go to the screen shown: its Tab chain, or the board's letters.
    item->forceActiveFocus();
    QQuickItem *host = _host;
    // The item is the connection's context object, so deleting it drops the connection and the
    // lambda cannot run on a freed item.
    QObject::connect(host, &QQuickItem::widthChanged, item, [item, host] { item->setWidth(host->width()); });
    QObject::connect(host, &QQuickItem::heightChanged, item, [item, host] { item->setHeight(host->height()); });
    if (model != nullptr)
        model->setParent(item);
    return item;
}

void QmlScreenFactory::hide(QObject *screen)
{
    if (auto *item = qobject_cast<QQuickItem *>(screen)) {
        item->setVisible(false);
        item->setEnabled(false);
    }
}
