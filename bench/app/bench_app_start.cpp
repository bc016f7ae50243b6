// Cold start of the app to the first frame of the menu, and the app's peak
// memory once the menu shows, each against its floor: an empty window with
// one Persian text in the game's font, started and measured the same way.
// Each sample is a fresh process (the app on a fresh data folder): this
// program runs itself as the child that starts the app or the floor, the two
// alternating. The ratios are the figures to quote; absolute times drift
// with the machine.
//
//   bench_app_start [samples]     (default 7)

#include "app.h"
#include "qml_plugins.h"

#include "base/assets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const char *const APP_CHILD = "--app";
const char *const FLOOR_CHILD = "--floor";
// The menu settles (fonts, icons, the first animations) before its peak is read.
constexpr int MENU_SETTLE_MS = 1500;

// The peak resident set of this process, in kB (Linux); -1 where unknown.
long peak_kb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void use_software_offscreen()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// Waits for the window's first frame, then (after `settle_ms`) ends the loop
// and prints the time to that frame and the peak memory.
int run_to_first_frame(QQuickWindow *window, const QElapsedTimer &clock, int settle_ms)
{
    qint64 first_frame = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, qApp, [&] {
        if (first_frame >= 0)
            return;
        first_frame = clock.elapsed();
        QTimer::singleShot(settle_ms, qApp, [] { QCoreApplication::exit(0); });
    });
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(2); });
    const int code = QGuiApplication::exec();
    std::printf("%lld %ld\n", static_cast<long long>(first_frame), peak_kb());
    return code;
}

int app_child(int argc, char *argv[], const QString &data_dir)
{
    QElapsedTimer clock;
    clock.start();
    use_software_offscreen();
    QGuiApplication application(argc, argv);
    App app({QStringLiteral("zarnivan"), QStringLiteral("--data-dir"), data_dir});
    if (!app.start(true))
        return 1;
    return run_to_first_frame(app.window(), clock, MENU_SETTLE_MS);
}

int floor_child(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    use_software_offscreen();
    QGuiApplication application(argc, argv);
    const int font = QFontDatabase::addApplicationFontFromData(
        Assets::packaged().read(QStringLiteral("fonts/Vazirmatn-Regular.ttf")));
    const QString family = font < 0 ? QString() : QFontDatabase::applicationFontFamilies(font).value(0);
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Zarnivan/Floor/Floor.qml")));
    std::unique_ptr<QQuickWindow> window(
        qobject_cast<QQuickWindow *>(component.createWithInitialProperties({{QStringLiteral("family"), family}})));
    if (!window || family.isEmpty()) {
        for (const QQmlError &error : component.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    window->show();
    return run_to_first_frame(window.get(), clock, 0);
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

struct Series
{
    QList<double> ms;
    QList<double> mb;
};

// One child run; false when it failed.
bool sample(const char *kind, Series &into)
{
    QTemporaryDir data;
    QFile server(data.filePath(QStringLiteral("server.txt")));
    if (server.open(QIODevice::WriteOnly))
        server.write("http://127.0.0.1:9");
    server.close();
    QProcess run;
    run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kind), data.path()});
    run.waitForFinished(60000);
    const QStringList figures = QString::fromUtf8(run.readAllStandardOutput()).trimmed().split(u' ');
    if (run.exitCode() != 0 || figures.size() != 2 || figures[0].toDouble() < 0) {
        std::fprintf(stderr, "%s failed (exit %d): %s\n", kind, run.exitCode(), run.readAllStandardError().constData());
        return false;
    }
    into.ms.append(figures[0].toDouble());
    into.mb.append(figures[1].toDouble() / 1024.0);
    return true;
}

void print_range(const char *what, const QList<double> &v, const char *unit)
{
    std::printf("  %-6s median %7.1f %s  best %7.1f  worst %7.1f\n", what, median(v), unit,
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], APP_CHILD) == 0)
        return app_child(1, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && qstrcmp(argv[1], FLOOR_CHILD) == 0)
        return floor_child(1, argv);

    QCoreApplication application(argc, argv);
    const int samples = argc >= 2 ? std::max(1, atoi(argv[1])) : 7;
    Series app;
    Series floor;
    for (int i = 0; i < samples; ++i) {
        // Alternating, and each pair in turn led by the other, so a drift of
        // the machine weighs on both alike.
        const bool app_first = i % 2 == 0;
        if (!sample(app_first ? APP_CHILD : FLOOR_CHILD, app_first ? app : floor)
            || !sample(app_first ? FLOOR_CHILD : APP_CHILD, app_first ? floor : app))
            return 1;
        std::printf("sample %d: app %.0f ms, %.1f MB; floor %.0f ms, %.1f MB\n", i + 1, app.ms.last(), app.mb.last(),
                    floor.ms.last(), floor.mb.last());
    }
    std::printf("start of main to the first frame (%d samples each):\n", samples);
    print_range("app", app.ms, "ms");
    print_range("floor", floor.ms, "ms");
    std::printf("peak memory (the app's once the menu has settled):\n");
    print_range("app", app.mb, "MB");
    print_range("floor", floor.mb, "MB");
    std::printf("ratio to the floor: cold start %.2fx (goal <= 2.5), peak memory %.2fx (goal <= 1.5)\n",
                median(app.ms) / median(floor.ms), median(app.mb) / median(floor.mb));
    return 0;
}
