// The game screen in the running app, offscreen with the software renderer:
// the relayout (every item of the board built anew for the window), and a
// judged word with its redraw (the session's judging, the proverb panel and
// HUD updated, the frame rendered).
//
//   bench_game_screen [samples]     (default 40)

#include "app.h"
#include "qml_plugins.h"
#include "shell.h"

#include "game/game_session.h"
#include "game_view.h"
#include "services.h"
#include "record/store.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Figures
{
    QList<double> ms;

    void print(const char *what) const
    {
        QList<double> v = ms;
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v)
            sum += x;
        std::printf("%-44s median %6.2f ms  mean %6.2f ms  best %6.2f ms  worst %6.2f ms  (%lld samples)\n", what,
                    v[v.size() / 2], sum / double(v.size()), v.first(), v.last(), static_cast<long long>(v.size()));
    }
};

double ms_since(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    const int samples = argc >= 2 ? std::max(3, atoi(argv[1])) : 40;

    QTemporaryDir data;
    QFile server(data.filePath(QStringLiteral("server.txt")));
    if (server.open(QIODevice::WriteOnly))
        server.write("http://127.0.0.1:9");
    server.close();
    App app({QStringLiteral("zarnivan"), QStringLiteral("--data-dir"), data.path()});
    if (!app.start(true))
        return 1;
    app.services()->store()->first_run = false;
    settle(200);

    for (const QSize size : {QSize(720, 1280), QSize(360, 640)}) {
        app.window()->resize(size);
        app.shell()->show_screen(QStringLiteral("game"));
        settle(300);
        auto *screen = qobject_cast<QQuickItem *>(app.shell()->current());
        Figures relayout;
        Figures rendered;
        for (int i = 0; i < samples; ++i) {
            QElapsedTimer t;
            t.start();
            QMetaObject::invokeMethod(screen, "rebuild");
            relayout.ms.append(ms_since(t));
            app.window()->grabWindow();
            rendered.ms.append(ms_since(t));
            settle(30);
        }
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        relayout.print(qPrintable(QStringLiteral("relayout at ") + at));
        rendered.print(qPrintable(QStringLiteral("relayout at %1 incl. frame render").arg(at)));
    }

    for (const QSize size : {QSize(720, 1280), QSize(360, 640)}) {
        app.window()->resize(size);
        settle(100);
        Figures judged;
        Figures redrawn;
        for (int i = 0; i < samples; ++i) {
            // A fresh screen for each word, settled as a player finds it:
            // its first frames are out and the effects made ahead are ready.
            app.shell()->show_screen(QStringLiteral("game"));
            settle(400);
            auto *screen = qobject_cast<QQuickItem *>(app.shell()->current());
            GameSession &game = screen->property("model").value<GameView *>()->game();
            const QString word = game.puzzle()->current_round().targets.value(0);
            QElapsedTimer t;
            t.start();
            game.judge(word);
            judged.ms.append(ms_since(t));
            // The frame that shows it: polish, sync and the software render of the whole window.
            const QImage frame = app.window()->grabWindow();
            redrawn.ms.append(ms_since(t));
            if (frame.isNull() || !game.puzzle()->is_solved(word)) {
                std::fprintf(stderr, "the word %s was not judged and drawn\n", qPrintable(word));
                return 1;
            }
        }
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        judged.print(qPrintable(QStringLiteral("judging a word at %1 (session and bindings)").arg(at)));
        redrawn.print(qPrintable(QStringLiteral("judged word redrawn at %1 (incl. frame render)").arg(at)));
    }
    std::printf("goals: relayout < 8 ms; a judged word redrawn: median <= 4 ms, worst <= 8 ms\n");
    return 0;
}
