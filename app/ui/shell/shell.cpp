/*
 * Holds which screen is current and moves between screens through the factory, which makes and
 * hides the objects while this class keeps the name, data and lifetime. Screens are called by
 * method name through the meta-object, so a screen takes part in back, escape, relayout or
 * autoplay simply by having the method. Escape falls through to back, and back falls through to
 * the menu or, on the menu, to quitting. The store is flushed before each quit by back or close.
 */
#include "shell.h"

#include "screen_factory.h"

#include "base/i18n.h"
#include "services/notify.h"
#include "record/store.h"

#include <QMetaMethod>

namespace {

// Gives an invalid QMetaMethod for a null screen or one without the method, so callers test
// isValid() instead of checking for null.
QMetaMethod screen_method(const QObject *screen, const char *signature)
{
    if (screen == nullptr)
        return {};
    const QMetaObject *meta = screen->metaObject();
    const int index = meta->indexOfMethod(signature);
    return index < 0 ? QMetaMethod() : meta->method(index);
}

// A screen's on_back() or on_escape() answers a bool (C++) or a var (a QML function).
bool call_on_back(QObject *screen, const char *signature = "on_back()")
{
    const QMetaMethod method = screen_method(screen, signature);
    if (!method.isValid())
        return false;
    // The return argument must have the method's own return type or the invoke fails, so the two
    // kinds are read separately. A QML function that returns nothing gives an undefined value,
    // which counts as not handled.
    if (method.returnMetaType() == QMetaType::fromType<bool>()) {
        bool handled = false;
        method.invoke(screen, Qt::DirectConnection, Q_RETURN_ARG(bool, handled));
        return handled;
    }
    QVariant handled;
    method.invoke(screen, Qt::DirectConnection, Q_RETURN_ARG(QVariant, handled));
    return handled.toBool();
}

} // namespace

const QStringList Shell::SCREENS{
    QStringLiteral("menu"),  QStringLiteral("game"),  QStringLiteral("settings"),
    QStringLiteral("records"), QStringLiteral("shop"), QStringLiteral("masal"),
    QStringLiteral("board"), QStringLiteral("tasks"), QStringLiteral("account"),
};

Shell::Shell(Store *store, const I18n *i18n, Notify *notify, ScreenFactory *factory, QObject *parent)
    : QObject(parent), _store(store), _i18n(i18n), _notify(notify), _factory(factory)
{
}

Shell::~Shell() = default;

void Shell::set_background_source(std::function<QString()> source)
{
    _background = std::move(source);
    refresh_theme();
}

void Shell::start(const QStringList &arguments)
{
    refresh_theme();
    if (_notify != nullptr)
        _notify->on_app_open();
    grant_login_gift();
    show_screen(QStringLiteral("menu"));
    if (arguments.contains(AUTOPLAY_ARG))
        start_autoplay();
}

bool Shell::grant_login_gift()
{
    const QString today = _store->today_key();
    // Compares for equality, not order, so a day key that differs from the stored one in either
    // direction grants the gift. The day is stored along with the coins, so a second call on the
    // same day returns false.
    if (_store->login_gift_day == today)
        return false;
    _store->login_gift_day = today;
    _store->add_coins(LOGIN_GIFT);
    return true;
}

bool Shell::show_screen(const QString &name, const QVariantMap &data)
{
    if (!SCREENS.contains(name))
        return false;
    if (!_factory->has_view(name))
        return false;
    // Brought up to date before the view is made, so bindings to bg_color start from the current
    // colour.
    refresh_theme();
    QObject *made = _factory->make(this, name, data);
    // A view that cannot be made leaves the player where they are.
    if (made == nullptr)
        return false;
    if (QObject *old = _current.data()) {
        _factory->hide(old);
        // Freed when this turn of the event loop ends, so whatever the old
        // screen does on removal runs after the caller's handler returns.
        old->deleteLater();
    }
    // The three fields change together before the signal, so a handler reading them sees the name,
    // object and data of the same screen.
    _current = made;
    _current_name = name;
    _current_data = data;
    emit screen_changed();
    return true;
}

void Shell::refresh_theme()
{
    const QString color = _background ? _background() : QString();
    // Screen changes call this often; the signal goes out just when the colour differs.
    if (color == _bg_color)
        return;
    _bg_color = color;
    emit background_changed();
}

void Shell::window_resized(double width, double height)
{
    emit viewport_changed(width, height);
    const QMetaMethod relayout = screen_method(_current, "relayout()");
    if (relayout.isValid())
        relayout.invoke(_current, Qt::DirectConnection);
}

void Shell::back_requested()
{
    // A screen without on_back(), or no screen at all, counts as not handled, and the request goes
    // on to the menu or to quitting.
    if (call_on_back(_current))
        return;
    if (_current_name == QLatin1String("menu")) {
        _store->flush();
        emit quit_requested(0);
        return;
    }
    show_screen(QStringLiteral("menu"));
}

void Shell::escape_requested()
{
    if (!call_on_back(_current, "on_escape()"))
        back_requested();
}

void Shell::app_paused()
{
    _store->flush();
    _store->save();
}

void Shell::close_requested()
{
    _store->flush();
    _store->save();
    emit quit_requested(0);
}

void Shell::start_autoplay()
{
    _autoplay = true;
    show_screen(QStringLiteral("game"), {{QStringLiteral("autoplay"), true}});
    const QMetaMethod bot = screen_method(_current, "start_autoplay()");
    // When show_screen fails, the earlier screen stays current, so the name is checked as well as
    // the bot method. With the menu still shown, for example, the app is asked to quit with code
    // 3.
    if (_current_name != QLatin1String("game") || !bot.isValid()) {
        emit quit_requested(EXIT_NO_AUTOPLAY);
        return;
    }
    bot.invoke(_current, Qt::DirectConnection);
}
