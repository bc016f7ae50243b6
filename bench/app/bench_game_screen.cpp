// The game screen in the running app, offscreen with the software renderer:
// the relayout (every item of the board built anew for the window), and a
// judged word with its redraw (the session's judging, the proverb panel and
// HUD updated, the frame rendered). A frame is drawn the way the window
// draws its own (polish, sync, render, flush), at once instead of at the next
// vsync; a grab of the window, which also copies all its pixels out, is
// measured beside it. Each sample has two floors: an empty window of the
// same size drawn the same way, and the same screen's frame just before the
// word (its idle animations only). Wall time is the figure; the process's
// CPU time beside it tells a sample the machine took away (a busy shared
// machine) from one that did more work.
//
//   bench_game_screen [samples] [relayout|judged]     (default 40, both)

#include "app.h"
#include "qml_plugins.h"
#include "shell.h"

#include "game/game_session.h"
#include "game_view.h"
#include "services.h"
#include "record/store.h"

#include <QCoreApplication>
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
#include <cstring>
#include <ctime>

namespace {

constexpr int FRAME_MS = 16;

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Wall and CPU time of one stretch of work.
class Stopwatch
{
public:
    Stopwatch() : _cpu(cpu_ms()) { _wall.start(); }
    double wall() const { return double(_wall.nsecsElapsed()) / 1e6; }
    double cpu() const { return cpu_ms() - _cpu; }

private:
    QElapsedTimer _wall;
    double _cpu;
};

struct Figures
{
    QList<double> wall;
    QList<double> cpu;

    void add(const Stopwatch &watch)
    {
        wall.append(watch.wall());
        cpu.append(watch.cpu());
    }

    static double at(const QList<double> &sorted, double fraction)
    {
        return sorted[qsizetype(fraction * double(sorted.size() - 1) + 0.5)];
    }

    double median() const
    {
        QList<double> v = wall;
        std::sort(v.begin(), v.end());
        return at(v, 0.5);
    }

    void print(const QString &what) const
    {
        QList<double> w = wall;
        QList<double> c = cpu;
        std::sort(w.begin(), w.end());
        std::sort(c.begin(), c.end());
        std::printf("%-46s median %6.2f  p90 %6.2f  worst %6.2f ms   cpu median %6.2f  p90 %6.2f  worst %6.2f ms\n",
                    qPrintable(what), at(w, 0.5), at(w, 0.9), w.last(), at(c, 0.5), at(c, 0.9), c.last());
    }
};

// The window's next frame, drawn now (asked for, so it is swapped even when
// nothing changed); false when it drew none.
bool draw_frame(QQuickWindow *window)
{
    window->update();
    int swapped = 0;
    const QMetaObject::Connection counting =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { ++swapped; });
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
    QObject::disconnect(counting);
    return swapped == 1;
}

// The floor: an empty window drawn whole, its colour turned each time.
bool draw_empty_frame(QQuickWindow *window)
{
    const QColor one(0x14, 0x1b, 0x33);
    window->setColor(window->color() == one ? QColor(0x15, 0x1c, 0x34) : one);
    return draw_frame(window);
}

QString size_name(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

void print_ratio(const char *what, const Figures &figures, const Figures &floor)
{
    std::printf("%-46s %.2f× the empty window's frame (median %.2f ms)\n", what, figures.median() / floor.median(),
                floor.median());
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    const int samples = argc >= 2 ? std::max(3, atoi(argv[1])) : 40;
    const char *only = argc >= 3 ? argv[2] : "";
    const bool relayouts = std::strcmp(only, "judged") != 0;
    const bool judged_words = std::strcmp(only, "relayout") != 0;

    QTemporaryDir data;
    QFile server(data.filePath(QStringLiteral("server.txt")));
    if (server.open(QIODevice::WriteOnly))
        server.write("http://127.0.0.1:9");
    server.close();
    App app({QStringLiteral("zarnivan"), QStringLiteral("--data-dir"), data.path()});
    if (!app.start(true))
        return 1;
    app.services()->store()->first_run = false;

    QQuickWindow empty;
    empty.show();
    settle(200);

    for (const QSize size : {QSize(720, 1280), QSize(360, 640)}) {
        if (!relayouts)
            break;
        app.window()->resize(size);
        empty.resize(size);
        app.shell()->show_screen(QStringLiteral("game"));
        settle(300);
        auto *screen = qobject_cast<QQuickItem *>(app.shell()->current());
        Figures floor;
        Figures relayout;
        Figures rendered;
        for (int i = 0; i < samples; ++i) {
            const Stopwatch empty_frame;
            draw_empty_frame(&empty);
            floor.add(empty_frame);
            const Stopwatch watch;
            QMetaObject::invokeMethod(screen, "rebuild");
            relayout.add(watch);
            draw_frame(app.window());
            rendered.add(watch);
            settle(30);
        }
        const QString at = size_name(size);
        relayout.print(QStringLiteral("relayout at ") + at);
        rendered.print(QStringLiteral("relayout at %1 incl. frame render").arg(at));
        print_ratio("  relayout with its frame", rendered, floor);
    }

    for (const QSize size : {QSize(720, 1280), QSize(360, 640)}) {
        if (!judged_words)
            break;
        app.window()->resize(size);
        empty.resize(size);
        settle(100);
        Figures floor;
        Figures idle;
        Figures judged;
        Figures redrawn;
        Figures grabbed;
        for (int i = 0; i < 2 * samples; ++i) {
            // A fresh screen for each word, settled as a player finds it:
            // its first frames are out and the effects made ahead are ready.
            // Drawn and grabbed frames alternate.
            const bool grab = i % 2 == 1;
            app.shell()->show_screen(QStringLiteral("game"));
            settle(400);
            auto *screen = qobject_cast<QQuickItem *>(app.shell()->current());
            GameSession &game = screen->property("model").value<GameView *>()->game();
            const QString word = game.puzzle()->current_round().targets.value(0);
            if (!grab) {
                const Stopwatch empty_frame;
                const bool drawn = draw_empty_frame(&empty);
                floor.add(empty_frame);
                const Stopwatch before;
                if (!drawn || !draw_frame(app.window())) {
                    std::fprintf(stderr, "a frame was not drawn\n");
                    return 1;
                }
                idle.add(before);
                // The word comes a frame later, so its frame also carries a
                // frame's worth of the screen's own animations.
                settle(FRAME_MS);
            }
            const Stopwatch watch;
            game.judge(word);
            if (!grab)
                judged.add(watch);
            // The frame that shows it: polish, sync and the software render of the window.
            const bool drawn = grab ? !app.window()->grabWindow().isNull() : draw_frame(app.window());
            (grab ? grabbed : redrawn).add(watch);
            if (!drawn || !game.puzzle()->is_solved(word)) {
                std::fprintf(stderr, "the word %s was not judged and drawn\n", qPrintable(word));
                return 1;
            }
        }
        const QString at = size_name(size);
        floor.print(QStringLiteral("empty window's frame at %1").arg(at));
        idle.print(QStringLiteral("idle frame before the word at %1").arg(at));
        judged.print(QStringLiteral("judging a word at %1 (session, bindings)").arg(at));
        redrawn.print(QStringLiteral("judged word redrawn at %1 (incl. frame)").arg(at));
        grabbed.print(QStringLiteral("judged word redrawn at %1, grabbed").arg(at));
        print_ratio("  judged word redrawn", redrawn, floor);
    }
    std::printf("goals: relayout < 8 ms; a judged word redrawn: median <= 4 ms, worst <= 8 ms\n");
    return 0;
}
