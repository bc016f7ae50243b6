/*
 * Ties screen names to their QML files and to the functions that make the object behind each view.
 * Those functions run later, when a screen is made, and pull what they need from the services
 * container they were given at registration. A second table lists the pictures to take, naming
 * screens by the same strings, so renaming a screen means changing both.
 */
#include "views.h"

#include "game_view.h"
#include "menu_model.h"
#include "qml_screen_factory.h"
#include "screenshot_stage.h"
#include "side_views.h"

#include "online/online.h"
#include "services.h"

namespace {

// Both parts are filled in by one arg() call: "Zarnivan/Screens" and "MenuScreen.qml" give
// qrc:/Zarnivan/Screens/MenuScreen.qml.
QUrl view_url(const char *module_path, const char *file)
{
    return QUrl(QStringLiteral("qrc:/%1/%2").arg(QLatin1String(module_path), QLatin1String(file)));
}

// Hands the model only the services it uses, and starts it before returning, so the view gets a
// running model. GameView::make, by contrast, leaves start() to a later call.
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
    // The two callbacks hold a bare pointer to the online service, so that service must outlive
    // the model.
    menu.last_rank = [online] { return online->last_rank(); };
    menu.fetch_board = [online] { online->fetch_board(QStringLiteral("rush")); };
    auto *model = new MenuModel(std::move(menu), shell);
    model->start();
    return model;
}

} // namespace

QUrl menu_view_url()
{
    return view_url("Zarnivan/Screens", "MenuScreen.qml");
}

void add_views(QmlScreenFactory &factory, Services &services)
{
    // The lambdas stay in the factory after this function returns and copy this pointer. The
    // container must therefore live as long as the factory can make screens; App declares the
    // factory after the services, so it is destroyed first.
    Services *s = &services;
    factory.add_view(QStringLiteral("menu"),
                     {menu_view_url(),
                      [s](Shell *shell, const QVariantMap &) { return make_menu(*s, shell); }});
    factory.add_view(QStringLiteral("game"),
                     {view_url("Zarnivan/Game", "GameScreen.qml"),
                      [s](Shell *shell, const QVariantMap &data) { return GameView::make(*s, shell, data); }});
    add_side_views(factory, services);
}

const QList<ScreenshotView> &screenshot_views()
{
    // Built on the first call and shared afterwards. Entries may repeat a screen with different
    // data, so the file stem is what tells their pictures apart. The stage key travels in that
    // data to GameView, which reads it in its constructor.
    static const QList<ScreenshotView> VIEWS{
        {QStringLiteral("menu"), QStringLiteral("menu"), {}},
        {QStringLiteral("game_journey"), QStringLiteral("game"), {{ScreenshotStage::KEY, QStringLiteral("play")}}},
        {QStringLiteral("game_word"), QStringLiteral("game"), {{ScreenshotStage::KEY, QStringLiteral("word")}}},
        {QStringLiteral("game_toasts"), QStringLiteral("game"), {{ScreenshotStage::KEY, QStringLiteral("toasts")}}},
        {QStringLiteral("game_daily"), QStringLiteral("game"),
         {{QStringLiteral("daily"), true}, {ScreenshotStage::KEY, QStringLiteral("play")}}},
        {QStringLiteral("game_race"), QStringLiteral("game"),
         {{QStringLiteral("rush"), true}, {ScreenshotStage::KEY, QStringLiteral("play")}}},
        {QStringLiteral("game_card"), QStringLiteral("game"), {{ScreenshotStage::KEY, QStringLiteral("card")}}},
        {QStringLiteral("game_race_over"), QStringLiteral("game"),
         {{QStringLiteral("rush"), true}, {ScreenshotStage::KEY, QStringLiteral("over")}}},
        {QStringLiteral("game_tutorial"), QStringLiteral("game"), {{ScreenshotStage::KEY, QStringLiteral("tutorial")}}},
        {QStringLiteral("treasury"), QStringLiteral("masal"), {}},
        {QStringLiteral("records"), QStringLiteral("records"), {}},
        {QStringLiteral("settings"), QStringLiteral("settings"), {}},
        {QStringLiteral("shop"), QStringLiteral("shop"), {}},
        {QStringLiteral("shop_looks"), QStringLiteral("shop"), {{QStringLiteral("tab"), QStringLiteral("themes")}}},
        {QStringLiteral("shop_coins"), QStringLiteral("shop"), {{QStringLiteral("tab"), QStringLiteral("coins")}}},
        {QStringLiteral("tasks"), QStringLiteral("tasks"), {}},
        {QStringLiteral("board"), QStringLiteral("board"), {}},
        {QStringLiteral("account"), QStringLiteral("account"), {}},
    };
    return VIEWS;
}
