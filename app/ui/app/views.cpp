#include "views.h"

#include "menu_model.h"
#include "qml_screen_factory.h"

#include "online.h"
#include "services.h"

namespace {

QUrl view_url(const char *module_path, const char *file)
{
    return QUrl(QStringLiteral("qrc:/%1/%2").arg(QLatin1String(module_path), QLatin1String(file)));
}

QObject *make_menu(Services &s, Shell *shell)
{
    MenuServices menu;
    menu.store = s.store();
    menu.i18n = s.i18n();
    menu.masal = s.masal();
    menu.missions = s.missions();
    menu.character = s.character();
    menu.music = s.music();
    Online *online = s.online();
    menu.last_rank = [online] { return online->last_rank(); };
    menu.fetch_board = [online] { online->fetch_board(QStringLiteral("rush")); };
    auto *model = new MenuModel(std::move(menu), shell);
    model->start();
    return model;
}

} // namespace

void add_views(QmlScreenFactory &factory, Services &services)
{
    Services *s = &services;
    factory.add_view(QStringLiteral("menu"),
                     {view_url("Zarnivan/Screens", "MenuScreen.qml"),
                      [s](Shell *shell, const QVariantMap &) { return make_menu(*s, shell); }});
}

const QList<ScreenshotView> &screenshot_views()
{
    static const QList<ScreenshotView> VIEWS{
        {QStringLiteral("menu"), QStringLiteral("menu"), {}},
    };
    return VIEWS;
}
