/*
 * Registers the side screens with the factory, pairing a screen name with the address of its QML
 * file and a function that makes its view-model. Such a function takes the shell and the data
 * record of the visit, wraps the shell in navigation callbacks and hands back a model already
 * filled by start() or relayout(). The models are made without a parent, so the caller decides how
 * long they live.
 */
#include "side_views.h"

#include "account_model.h"
#include "board_model.h"
#include "records_model.h"
#include "settings_model.h"
#include "shop_model.h"
#include "tasks_model.h"
#include "treasury_model.h"

#include "qml_screen_factory.h"
#include "shell.h"

#include <QPointer>

namespace {

// "ShopScreen.qml" becomes "qrc:/Zarnivan/SideScreens/ShopScreen.qml", so a name must match a file
// in that resource folder.
QUrl view_url(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Zarnivan/SideScreens/%1").arg(QLatin1String(file)));
}

// The shell as the side screens reach it. A screen asks only while it is
// shown, but a guard costs nothing.
ScreenNav nav_of(Shell *shell)
{
    // The callbacks hold their own copy of this pointer, which turns null when the shell is
    // destroyed; a call made after that does nothing.
    QPointer<Shell> guard(shell);
    return {[guard](const QString &name, const QVariantMap &data) {
                if (guard)
                    guard->show_screen(name, data);
            },
            [guard] {
                if (guard)
                    guard->refresh_theme();
            }};
}

// A template, so that start() needs no shared base class; it lets a model be made, started and
// returned in one expression.
template <typename Model>
QObject *started(Model *model)
{
    model->start();
    return model;
}

} // namespace

void add_side_views(QmlScreenFactory &factory, Services &services)
{
    // The functions keep this plain pointer after the call returns, so the services must outlive
    // the factory's use of them and the models made.
    Services *s = &services;
    factory.add_view(QStringLiteral("masal"),
                     {view_url("TreasuryScreen.qml"), [s](Shell *shell, const QVariantMap &data) -> QObject * {
                          return started(new TreasuryModel(s, nav_of(shell), data));
                      }});
    factory.add_view(QStringLiteral("records"),
                     {view_url("RecordsScreen.qml"), [s](Shell *shell, const QVariantMap &) -> QObject * {
                          auto *model = new RecordsModel(s, nav_of(shell));
                          model->relayout();
                          return model;
                      }});
    factory.add_view(QStringLiteral("settings"),
                     {view_url("SettingsScreen.qml"), [s](Shell *shell, const QVariantMap &) -> QObject * {
                          auto *model = new SettingsModel(s, nav_of(shell));
                          model->relayout();
                          return model;
                      }});
    // The data record is passed on because the tasks screen sends `no_swaps` and `back` in it.
    factory.add_view(QStringLiteral("shop"),
                     {view_url("ShopScreen.qml"), [s](Shell *shell, const QVariantMap &data) -> QObject * {
                          return started(new ShopModel(s, nav_of(shell), data));
                      }});
    factory.add_view(QStringLiteral("tasks"),
                     {view_url("TasksScreen.qml"), [s](Shell *shell, const QVariantMap &) -> QObject * {
                          auto *model = new TasksModel(s, nav_of(shell));
                          model->relayout();
                          return model;
                      }});
    factory.add_view(QStringLiteral("board"),
                     {view_url("BoardScreen.qml"), [s](Shell *shell, const QVariantMap &) -> QObject * {
                          return started(new BoardModel(s, nav_of(shell)));
                      }});
    factory.add_view(QStringLiteral("account"),
                     {view_url("AccountScreen.qml"), [s](Shell *shell, const QVariantMap &data) -> QObject * {
                          return started(new AccountModel(s, nav_of(shell), data));
                      }});
}
