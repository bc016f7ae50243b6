// Cold start of the app to the first frame of the menu, and the app's peak
// memory once the menu shows. Each sample is a fresh process on a fresh data
// folder: this program runs itself as the child that starts the app.
//
//   bench_app_start [samples]     (default 5)

#include "app.h"
#include "qml_plugins.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const char *const CHILD = "--child";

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

int child(int argc, char *argv[], const QString &data_dir)
{
    QElapsedTimer clock;
    clock.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    App app({QStringLiteral("zarnivan"), QStringLiteral("--data-dir"), data_dir});
    if (!app.start(true))
        return 1;
    qint64 first_frame = -1;
    QObject::connect(app.window(), &QQuickWindow::frameSwapped, &application, [&] {
        if (first_frame < 0) {
            first_frame = clock.elapsed();
            // The menu settles (fonts, icons, the first animations), then the peak is read.
            QTimer::singleShot(1500, &application, [] { QCoreApplication::exit(0); });
        }
    });
    QTimer::singleShot(20000, &application, [] { QCoreApplication::exit(2); });
    const int code = QGuiApplication::exec();
    std::printf("%lld %ld\n", static_cast<long long>(first_frame), peak_kb());
    return code;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], CHILD) == 0)
        return child(1, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication application(argc, argv);
    const int samples = argc >= 2 ? std::max(1, atoi(argv[1])) : 5;
    QList<double> frames;
    QList<double> peaks;
    for (int i = 0; i < samples; ++i) {
        QTemporaryDir data;
        QFile server(data.filePath(QStringLiteral("server.txt")));
        if (server.open(QIODevice::WriteOnly))
            server.write("http://127.0.0.1:9");
        server.close();
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(CHILD), data.path()});
        run.waitForFinished(60000);
        const QStringList figures = QString::fromUtf8(run.readAllStandardOutput()).trimmed().split(u' ');
        if (run.exitCode() != 0 || figures.size() != 2) {
            std::fprintf(stderr, "sample %d failed (exit %d)\n", i, run.exitCode());
            return 1;
        }
        frames.append(figures[0].toDouble());
        peaks.append(figures[1].toDouble() / 1024.0);
        std::printf("sample %d: first frame %.0f ms, peak memory %.1f MB\n", i + 1, frames.last(), peaks.last());
    }
    std::printf("cold start to the menu's first frame: median %.0f ms, best %.0f ms, worst %.0f ms (goal < 400 ms)\n",
                median(frames), *std::min_element(frames.begin(), frames.end()),
                *std::max_element(frames.begin(), frames.end()));
    std::printf("peak memory at the menu: median %.1f MB, worst %.1f MB (goal < 150 MB)\n", median(peaks),
                *std::max_element(peaks.begin(), peaks.end()));
    return 0;
}
