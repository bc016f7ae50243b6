// Figures for the save store with a full record (400 daily-log entries, 60
// archived mission days, 10 top scores): a save with and without syncing to
// the disk, and loading that save.
//
//   bench_store [--dir FOLDER] [--runs N]
//
// The folder defaults to a temporary one; pass one on the device's real
// storage to measure its syncs.

#include "record/save_file.h"
#include "record/store.h"

#include "platform/fake_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Appends to the store's lists, so it needs a store whose lists are still empty for the counts to
// come out as 400, 60 and 10.
void fill(Store &store)
{
    const QDate first(2025, 1, 1);
    for (int i = 0; i < 400; ++i) {
        const QDate day = first.addDays(i);
        // The number is padded to four digits: i = 7 gives "m0007", and the last is "m0399". The
        // days run from 2025-01-01 to 2026-02-04 without repeats, so the best scores, keyed by
        // day, also reach 400 entries.
        store.daily_log.append({QStringLiteral("m%1").arg(i % 480, 4, 10, QLatin1Char('0')),
                                day.toString(Qt::ISODate), i % 4, 5 + i % 7});
        // The key is the compact form of the date, "20250101", where the log entry above holds
        // "2025-01-01".
        store.daily_best.insert(day.toString(QStringLiteral("yyyyMMdd")), 300 + i);
        store.masal_collected.append(QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0')));
    }
    for (int i = 0; i < 60; ++i) {
        QJsonArray items;
        for (const char *id : {"m_words", "m_bonus", "m_rush"})
            items.append(QJsonObject{{"id", id}, {"target", 14}, {"progress", 9}, {"done", false}});
        store.mission_history.append(QJsonObject{{"d", first.addDays(i).toString(QStringLiteral("yyyyMMdd"))},
                                                 {"done", 1},
                                                 {"total", 3},
                                                 {"items", items}});
    }
    // Scores go in from highest to lowest, 2000 down to 1100.
    for (int i = 0; i < 10; ++i)
        store.top_scores.append({2000 - i * 100, first.addDays(i).toString(Qt::ISODate)});
    store.achievements = Store::ACH_IDS;
    store.inventory = {{"hint", 12}, {"shield", 3}, {"key", 2}, {"reroll", 1}};
    // An unfinished run adds nested objects, arrays and Persian text to what is saved.
    store.daily_run = QJsonObject{{"key", "20260101"},
                                  {"snap", QJsonObject{{"id", "m0001"}, {"round", 1}, {"solved", QJsonArray{"باد", "آب"}},
                                                       {"bonus", QJsonArray{"دست"}}, {"revealed", QJsonObject{{"باد", 1}}},
                                                       {"hints", 1}, {"done", false}}}};
    store.nickname = QStringLiteral("نیلوفر");
    store.device_id = QStringLiteral("abcdefghijklmnopqrstuvwx");
}

struct Figures
{
    double median_us;
    double mean_us;
    double max_us;
};

// Times each call on its own, in microseconds. `runs` must be at least 1, since the median and the
// maximum are read from the list without a check for an empty one.
Figures measure(int runs, const std::function<void()> &work)
{
    QList<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    // The list is sorted, so the last time is the longest. With an even count the median is the
    // upper of the two middle values: 200 runs take index 100, the 101st shortest.
    return {times[times.size() / 2], sum / times.size(), times.last()};
}

void print(const char *what, int runs, const Figures &f)
{
    std::printf("%-32s runs %5d   median %9.1f us   mean %9.1f us   max %9.1f us\n", what, runs, f.median_us,
                f.mean_us, f.max_us);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString folder;
    int runs = 200;
    const QStringList args = app.arguments();
    // A flag counts only when a value follows it, so a trailing "--runs" is ignored. A value that
    // is not a number converts to 0 and is raised to 1, which keeps measure within its
    // precondition.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir"))
            folder = args[++i];
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
    }
    // With a folder given, the store works in a new, uniquely named subfolder of it, removed again
    // at exit; the folder's own files are left alone. An empty template means the system's
    // temporary location.
    QTemporaryDir temp(folder.isEmpty() ? QString() : folder + QStringLiteral("/bench_store-XXXXXX"));
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot make a folder for the benchmark\n");
        return 1;
    }

    FakeClock clock;
    Store store(clock, temp.path(), nullptr, nullptr);
    store.load_data();
    fill(store);
    // This save writes the file whose size is printed below, and stops the program early if saving
    // does not work here.
    if (!store.save())
        return 1;
    std::printf("folder %s\nsave file %lld bytes (daily_log %lld, mission_history %lld, top_scores %lld)\n\n",
                qPrintable(temp.path()), QFileInfo(store.save_path()).size(), store.daily_log.size(),
                store.mission_history.size(), store.top_scores.size());

    print("to_cfg (text only)", runs, measure(runs, [&] { (void)store.to_cfg(); }));
    // The sync setting stays on the writer until changed, so it is set before each of the two save
    // measurements.
    store.writer().set_sync(false);
    print("save, no fsync", runs, measure(runs, [&] { store.save(); }));
    store.writer().set_sync(true);
    // Syncing waits for the disk, so this row is capped at 50 runs: the default 200 becomes 50,
    // while 20 stays 20.
    print("save, with fsync", std::min(runs, 50), measure(std::min(runs, 50), [&] { store.save(); }));
    print("load_data", runs, measure(runs, [&] { store.load_data(); }));
    // The text is made anew by to_cfg inside the timed work, so the cost in the first row is part
    // of this figure too.
    print("parse + from_section (no disk)", runs, measure(runs, [&] {
              const QByteArray bytes = store.to_cfg();
              (void)SaveRecord::from_section(SaveFile::parse(bytes).section);
          }));
    // The store has been reloaded many times by now; a log that is no longer 400 entries long
    // means that saving or loading lost or repeated some, and the exit code says so.
    return store.daily_log.size() == 400 ? 0 : 1;
}
