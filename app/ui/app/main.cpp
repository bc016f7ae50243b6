/*
 * Turns the command line into either a playing game or a run that writes pictures and ends. The
 * arguments are read first, because the scale factor, platform and graphics choices have to be in
 * place before the application object exists. App is then built and started, and either the
 * pictures are written or the event loop runs. A bad size list exits with 2, a failed start or
 * picture with 1.
 */
#include "app.h"
#include "qml_plugins.h"
#include "shell.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString shots = App::screenshots_folder(arguments);
    QList<ShotSize> sizes;
    if (!shots.isEmpty()) {
        QString error;
        sizes = App::screenshot_sizes(arguments, &error);
        // One device pixel ratio per run: the process draws at one ratio.
        for (const ShotSize &size : sizes) {
            if (size.dpr != sizes.first().dpr)
                error = QStringLiteral("one device pixel ratio per run");
        }
        if (!error.isEmpty()) {
            std::fprintf(stderr, "--sizes: %s\n", qPrintable(error));
            return 2;
        }
        // Qt reads this variable while QGuiApplication is constructed, so setting it later would
        // leave the ratio at 1.
        if (sizes.first().dpr != 1.0)
            qputenv("QT_SCALE_FACTOR", QByteArray::number(sizes.first().dpr));
    }

    // Pictures and the bot's run need no display; without one, and without a
    // GPU, Qt Quick draws in software.
    const bool headless = !shots.isEmpty() || arguments.contains(Shell::AUTOPLAY_ARG);
    if (headless && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // This sees the value set just above as well as one from the user's environment.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")
        && !qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zarnivan"));
    QGuiApplication::setOrganizationName(QStringLiteral("zarnivan"));

    App app(arguments);
    if (!app.start(true))
        return 1;
    if (!shots.isEmpty()) {
        const bool ok = app.write_screenshots(shots, sizes);
        if (!ok)
            std::fprintf(stderr, "could not write the screenshots to %s\n", qPrintable(shots));
        return ok ? 0 : 1;
    }
    return QGuiApplication::exec();
}
