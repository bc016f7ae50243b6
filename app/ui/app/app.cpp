#include "app.h"

#include "views.h"
#include "window_sizes.h"

#include "kit/font_set.h"
#include "kit/kit.h"
#include "menu_model.h"

#include "back_key_filter.h"
#include "qml_screen_factory.h"
#include "notices.h"
#include "shell.h"

#include "online/account.h"
#include "base/assets.h"
#include "services/character.h"
#include "online/cloud_save.h"
#include "services/economy.h"
#include "base/i18n.h"
#include "online/iap.h"
#include "services/masal.h"
#include "services/missions.h"
#include "sound/music.h"
#include "services/notify.h"
#include "online/online.h"
#include "online/purchases.h"
#include "services.h"
#include "sound/sfx.h"
#include "services/share.h"
#include "record/store.h"
#include "look/ui_kit.h"

#include "platform/data_location.h"
#include "platform/gui/desktop_platform.h"

#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <functional>
#include <type_traits>

namespace {

const char *const SINGLETON_URI = "Zarnivan";
const QUrl SHELL_URL(QStringLiteral("qrc:/Zarnivan/Shell/Shell.qml"));

const QList<ShotSize> DEFAULT_SHOT_SIZES{{720, 1280}, {360, 640}};
const QStringList SHOT_LOCALES{QStringLiteral("fa"), QStringLiteral("en")};
// The desktop window's last size, in the data folder: "WIDTH HEIGHT".
const QString WINDOW_FILE = QStringLiteral("window.txt");

bool names_data_dir_option(const QStringList &arguments)
{
    const QString option = QLatin1String(DataLocation::OPTION);
    for (const QString &argument : arguments) {
        if (argument == option || argument.startsWith(option + u'='))
            return true;
    }
    return false;
}

bool names_data_dir(const QStringList &arguments)
{
    return names_data_dir_option(arguments) || qEnvironmentVariableIsSet(DataLocation::ENVIRONMENT);
}

// The bot plays a whole fresh game: on a throwaway save unless the command
// line itself names a folder (the development folder in the environment is
// a player's save, not the bot's).
bool plays_on_scratch(const QStringList &arguments)
{
    if (arguments.contains(Shell::AUTOPLAY_ARG))
        return !names_data_dir_option(arguments);
    return !App::screenshots_folder(arguments).isEmpty() && !names_data_dir(arguments);
}

QByteArray service_key(const char *name)
{
    return QByteArray("_zarnivan_service_") + name;
}

// The QML singleton `name` of the module Zarnivan: the service the engine
// that asks serves under that name (see serve).
template <typename T>
void register_service(const char *name)
{
    const QByteArray key = service_key(name);
    qmlRegisterSingletonType<T>(SINGLETON_URI, 1, 0, name, [key](QQmlEngine *asking, QJSEngine *) -> QObject * {
        QObject *object = asking->property(key.constData()).value<QObject *>();
        if (object != nullptr)
            QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    });
}

// Every service QML sees, under its singleton name, with the getter of
// Services that hands it out.
template <typename Visit>
void each_service(Visit &&visit)
{
    visit("Store", &Services::store);
    visit("I18n", &Services::i18n);
    visit("Masal", &Services::masal);
    visit("Missions", &Services::missions);
    visit("Economy", &Services::economy);
    visit("Char", &Services::character);
    visit("UI", &Services::ui);
    visit("Sfx", &Services::sfx);
    visit("Music", &Services::music);
    visit("Notify", &Services::notify);
    visit("Online", &Services::online);
    visit("Account", &Services::account);
    visit("CloudSave", &Services::cloud_save);
    visit("Purchases", &Services::purchases);
    visit("IAP", &Services::iap);
    visit("Share", &Services::share);
    visit("Notices", &Services::notices);
}

// Once per process; each engine serves its own objects (the kit serves
// Fonts in the same way).
bool register_services()
{
    each_service([](const char *name, auto getter) {
        using Service = std::remove_pointer_t<std::invoke_result_t<decltype(getter), const Services &>>;
        register_service<Service>(name);
    });
    return true;
}

// The app leaves the foreground. A phone pauses the app (inactive) before it
// may stop it without further notice; on a desktop inactive only means
// another window has the focus.
bool sent_away(Qt::ApplicationState state)
{
#ifdef Q_OS_ANDROID
    if (state == Qt::ApplicationInactive)
        return true;
#endif
    return state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden;
}

// The platform font's size in pixels, as a font engine for it would round
// it, without making one: that matches the font against the system's fonts.
int system_font_pixels()
{
    const QFont font = QGuiApplication::font();
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int dpi = QCoreApplication::testAttribute(Qt::AA_Use96Dpi) || screen == nullptr
                        ? 96
                        : qRound(screen->logicalDotsPerInchY());
    return qRound(std::floor(font.pointSizeF() * dpi / 72.0 * 100.0 + 0.5) / 100.0);
}

QSize remembered_size(const QString &data_dir)
{
    QFile file(QDir(data_dir).filePath(WINDOW_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList parts = QString::fromLatin1(file.read(32)).split(u' ', Qt::SkipEmptyParts);
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

} // namespace

App::App(const QStringList &arguments, QObject *parent) : QObject(parent), _arguments(arguments)
{
}

App::~App()
{
    // The desktop window opens at this size next time.
    if (_window && _remember_size) {
        QFile file(QDir(_data_dir).filePath(WINDOW_FILE));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QStringLiteral("%1 %2").arg(_window->width()).arg(_window->height()).toLatin1());
    }
    // The window and its screens first: they read the services to the end.
    _window.reset();
    _engine.reset();
}

QString App::screenshots_folder(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(SCREENSHOTS_ARG);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

QList<ShotSize> App::screenshot_sizes(const QStringList &arguments, QString *error)
{
    const qsizetype at = arguments.indexOf(SIZES_ARG);
    if (at < 0)
        return DEFAULT_SHOT_SIZES;
    if (at + 1 >= arguments.size()) {
        if (error)
            *error = QStringLiteral("no size given");
        return {};
    }
    return WindowSizes::parse(arguments[at + 1], error);
}

bool App::start(bool show)
{
    if (plays_on_scratch(_arguments)) {
        _scratch = std::make_unique<QTemporaryDir>();
        _data_dir = _scratch->path();
    } else {
        _data_dir = DataLocation::resolve(_arguments, QProcessEnvironment::systemEnvironment());
    }
    DataLocation::ensure(_data_dir);

    const Assets assets = Assets::packaged();
    // What can be read or opened apart goes on other threads while the rest
    // starts here: the font files (the first sets up the system's font
    // configuration), the catalogue and the word list, the audio device (made
    // with the platform), the icons (decoded by the kit), and the window's and
    // the menu's QML types with QtQuick's (read by the engine's loader).
    _fonts = std::make_unique<FontSet>(
        std::async(std::launch::async, [assets] { return FontSet::add_packaged(assets); }));
    std::future<Masal::Content> content = Masal::read_ahead(assets);
    _engine = std::make_unique<QQmlEngine>();
    _engine->addImportPath(QStringLiteral("qrc:/"));
    Kit::prepare(*_engine);
    [[maybe_unused]] static const bool registered = register_services();
    _types_ahead.emplace_back(std::make_unique<QQmlComponent>(_engine.get(), SHELL_URL, QQmlComponent::Asynchronous));
    _types_ahead.emplace_back(
        std::make_unique<QQmlComponent>(_engine.get(), menu_view_url(), QQmlComponent::Asynchronous));
    _device = std::make_unique<DesktopPlatform>(_data_dir);

    Platform platform = _device->platform();
    platform.text_metrics = _fonts.get();
    _services = std::make_unique<Services>(platform, assets);

    Kit::install(*_engine, _fonts.get(), assets);
    serve_singletons();

    _services->start(std::move(content), Services::Sound::LATER);

    _factory = std::make_unique<QmlScreenFactory>(_engine.get());
    add_views(*_factory, *_services);
    _shell = std::make_unique<Shell>(_services->store(), _services->i18n(), _services->notify(), _factory.get());
    UI *ui = _services->ui();
    _shell->set_background_source([ui] { return ui->bg_color(); });
    connect(_shell.get(), &Shell::viewport_changed, ui,
            [ui](double w, double h) { ui->set_vp(QSizeF(w, h)); });
    connect(_shell.get(), &Shell::quit_requested, qApp, [](int code) {
            if (code == Shell::EXIT_NO_AUTOPLAY)
                std::fprintf(stderr, "--autoplay: this build has no game screen to run the bot in\n");
            QCoreApplication::exit(code);
        }, Qt::QueuedConnection);
    Shell *shell = _shell.get();
    connect(qApp, &QGuiApplication::applicationStateChanged, _shell.get(), [shell](Qt::ApplicationState state) {
        if (sent_away(state))
            shell->app_paused();
    });

   
    // Vazirmatn with the emoji font behind it, also as the default of every text.
    QGuiApplication::setFont(_fonts->font(system_font_pixels(), false));
    QQmlComponent root(_engine.get(), SHELL_URL);
    QObject *made = root.createWithInitialProperties({{QStringLiteral("shell"), QVariant::fromValue<QObject *>(shell)}});
    _window.reset(qobject_cast<QQuickWindow *>(made));
    if (!_window) {
        for (const QQmlError &error : root.errors())
            qWarning("%s", qPrintable(error.toString()));
        delete made;
        return false;
    }
   
    _factory->set_host(_window->findChild<QQuickItem *>(QStringLiteral("screen_host")));
    _back_keys = std::make_unique<BackKeyFilter>(shell);
    _window->installEventFilter(_back_keys.get());
    ui->set_vp(QSizeF(_window->width(), _window->height()));

    if (show) {
#ifdef Q_OS_ANDROID
        _window->showFullScreen();
#else
        if (QGuiApplication::platformName() != QLatin1String("offscreen") && _window->screen() != nullptr) {
            _window->resize(WindowSizes::desktop(_window->screen()->availableGeometry(), remembered_size(_data_dir)));
            _remember_size = !_scratch;
        }
        _window->show();
#endif
    }
    // The window's content takes the window's size only when the platform's
    // resize arrives; until then it is empty, and a menu made at that size
    // would be laid out, and its pictures loaded, twice.
    _window->contentItem()->setSize(_window->size());
    // The menu's mascot, decoded while the menu is made.
    Kit::decode_picture_ahead(*_engine, MenuModel::portrait_asset(*_services->store()),
                              MenuModel::portrait_size(_window->size(), _window->effectiveDevicePixelRatio()));
    _shell->start(_arguments);
    _types_ahead.clear();
    // The sound starts once the first frame is out: opening the output waits
    // for the system's audio, which no picture needs.
    Services *services = _services.get();
    if (show)
        connect(_window.get(), &QQuickWindow::frameSwapped, services, &Services::start_sound,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        services->start_sound();
    return true;
}

void App::serve_singletons()
{
    QQmlEngine &engine = *_engine;
    const Services &services = *_services;
    each_service([&](const char *name, auto getter) {
        QObject *service = (services.*getter)();
        engine.setProperty(service_key(name).constData(), QVariant::fromValue(service));
    });
}

void App::settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool App::write_screenshots(const QString &folder, const QList<ShotSize> &sizes)
{
    if (!_window || sizes.isEmpty() || !QDir().mkpath(folder))
        return false;
    I18n *i18n = _services->i18n();
    const QString player_locale = i18n->locale();
    bool ok = true;
    // View by view, so that the views that play (and change the record) come
    // after the ones that only show it, whatever the language and size.
    for (const ScreenshotView &view : screenshot_views()) {
        for (const QString &locale : SHOT_LOCALES) {
            i18n->set_locale(locale);
            for (const ShotSize &size : sizes) {
                _window->resize(size.logical());
                // The new size reaches the screens first, so that a screen shown
                // next is not laid out again, its staged moment cleared, when it lands.
                settle(0);
                _shell->show_screen(view.screen, view.data);
                settle(400);
                const QImage shot = _window->grabWindow();
                const QString name = QStringLiteral("%1_%2_%3.png").arg(view.file, locale, size.name());
                if (shot.isNull() || !shot.save(QDir(folder).filePath(name)))
                    ok = false;
            }
        }
    }
    i18n->set_locale(player_locale);
    return ok;
}
