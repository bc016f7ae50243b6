#pragma once
// The running game: the device facilities, the services container, the
// fonts, the services as QML singletons, the screen table and the shell's
// window. main() makes one; the headless smoke test makes one too.

#include "window_sizes.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class DesktopPlatform;
class FontSet;
class QQmlComponent;
class QQmlEngine;
class QQuickWindow;
class QmlScreenFactory;
class BackKeyFilter;
class Services;
class Shell;

class App : public QObject
{
    Q_OBJECT

public:
    static inline const QString SCREENSHOTS_ARG = QStringLiteral("--screenshots");
    static inline const QString SIZES_ARG = QStringLiteral("--sizes");

    // `arguments` as the program got them (the first is the program).
    explicit App(const QStringList &arguments, QObject *parent = nullptr);
    ~App() override;

    // Builds and starts everything; `show` puts the window on the screen
    // (full screen on a phone). False when the window could not be made.
    bool start(bool show = true);

    // One PNG per view, size and language into `folder`, each window sized
    // to a size's layout units (the process's device pixel ratio is the
    // size's: see main); false when a picture could not be made or written.
    bool write_screenshots(const QString &folder, const QList<ShotSize> &sizes);

    // The folder given after "--screenshots", or "" when not asked for.
    static QString screenshots_folder(const QStringList &arguments);
    // The sizes given after "--sizes" ("WxH[@DPR],…"), by default 720x1280
    // and 360x640; empty, with the reason in `error`, for a bad list.
    static QList<ShotSize> screenshot_sizes(const QStringList &arguments, QString *error = nullptr);

    Services *services() const { return _services.get(); }
    Shell *shell() const { return _shell.get(); }
    QQuickWindow *window() const { return _window.get(); }
    const QString &data_dir() const { return _data_dir; }

private:
    void serve_singletons();
    static void settle(int ms);

    QStringList _arguments;
    // A throwaway data folder for screenshots, so they never touch a player's save.
    std::unique_ptr<QTemporaryDir> _scratch;
    QString _data_dir;
    bool _remember_size = false;
    std::unique_ptr<FontSet> _fonts;
    std::unique_ptr<DesktopPlatform> _device;
    std::unique_ptr<Services> _services;
    std::unique_ptr<QQmlEngine> _engine;
    // Loads started ahead on the engine's loader, kept until the window and the menu are made.
    std::vector<std::unique_ptr<QQmlComponent>> _types_ahead;
    std::unique_ptr<QmlScreenFactory> _factory;
    std::unique_ptr<Shell> _shell;
    std::unique_ptr<BackKeyFilter> _back_keys;
    // Last, so it goes first: the screens in it use everything above.
    std::unique_ptr<QQuickWindow> _window;
};
