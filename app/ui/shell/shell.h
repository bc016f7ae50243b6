#pragma once
// The root of the game's window: grants the daily login gift, shows one
// screen of the table at a time and swaps screens on request, hands window
// resizes and the back request to the screen shown, and saves the record when
// the app is sent away or closed. The window itself is Shell.qml; this object
// holds every decision so that it runs without one.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class I18n;
class Notify;
class ScreenFactory;
class Store;

class Shell : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString current_name READ current_name NOTIFY screen_changed)
    Q_PROPERTY(QObject *current READ current NOTIFY screen_changed)
    Q_PROPERTY(QString bg_color READ bg_color NOTIFY background_changed)

public:
    // The names callers pass to show_screen.
    static const QStringList SCREENS;
    static constexpr int LOGIN_GIFT = 250;
    static inline const QString AUTOPLAY_ARG = QStringLiteral("--autoplay");
    // Exit code when "--autoplay" was asked for but the game screen cannot run the bot.
    static constexpr int EXIT_NO_AUTOPLAY = 3;

    // `notify` may be null (no reminders on this platform). `factory` makes the screens.
    Shell(Store *store, const I18n *i18n, Notify *notify, ScreenFactory *factory, QObject *parent = nullptr);
    ~Shell() override;

    // The background colour of the active theme, as "#rrggbb".
    void set_background_source(std::function<QString()> source);

    // Start-up: background, the app-opened notice, the login gift, the menu,
    // and with "--autoplay" among `arguments` the game screen's bot.
    void start(const QStringList &arguments);

    Q_INVOKABLE bool show_screen(const QString &name, const QVariantMap &data = {});
    Q_INVOKABLE void refresh_theme();

    // The window's size changed: the new visible area, then the screen's relayout.
    Q_INVOKABLE void window_resized(double width, double height);
    // The system back request (Escape, the Android back key).
    Q_INVOKABLE void back_requested();
    // Escape on a keyboard: the screen's on_escape() first (a game screen
    // drops the word being typed), the back request when it answers false.
    Q_INVOKABLE void escape_requested();
    // The app was sent to the background.
    Q_INVOKABLE void app_paused();
    // The window's close request: the shell saves and quits.
    Q_INVOKABLE void close_requested();

    // The daily gift of LOGIN_GIFT coins, once per local calendar day; true when granted now.
    bool grant_login_gift();

    QString current_name() const { return _current_name; }
    QObject *current() const { return _current; }
    QVariantMap current_data() const { return _current_data; }
    QString bg_color() const { return _bg_color; }
    bool autoplay() const { return _autoplay; }

signals:
    void screen_changed();
    void background_changed();
    // The visible window area, before the screen lays itself out again.
    void viewport_changed(double width, double height);
    // The app should end with this exit code (connected queued: it may be
    // raised before the event loop runs).
    void quit_requested(int code);

private:
    void start_autoplay();

    Store *_store;
    const I18n *_i18n;
    Notify *_notify;
    ScreenFactory *_factory;
    std::function<QString()> _background;
    QPointer<QObject> _current;
    QString _current_name;
    QVariantMap _current_data;
    QString _bg_color;
    bool _autoplay = false;
};
