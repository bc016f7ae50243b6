// Loading the word list and looking words up: the figures the game's word set
// must reach on a phone-sized list. Input: the first 300,000 words of the
// system's Persian spelling dictionary (Debian myspell-fa) when installed,
// topped up with generated words; or a path given as the first argument (the
// shipped list: assets/masal/words_fa.json). The load is measured in a process
// of its own, beside a floor: reading the file's bytes.
#include "services/masal.h"
#include "rules/random.h"
#include "rules/word_set.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr qsizetype WORDS = 300000;
const QString DICTIONARY = QStringLiteral("/usr/share/hunspell/fa_IR.dic");

// Resident and peak resident memory of this process, in bytes.
qint64 status_field(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

QStringList dictionary_words(const QString &path, qsizetype limit)
{
    QStringList out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QSet<QString> seen;
    file.readLine(); // the count line
    while (!file.atEnd() && out.size() < limit) {
        const QString word = QString::fromUtf8(file.readLine()).trimmed().section(u'/', 0, 0);
        if (!word.isEmpty() && !seen.contains(word)) {
            seen.insert(word);
            out.append(word);
        }
    }
    return out;
}

// Persian-looking words of 3 to 9 letters, none already in the list.
void top_up(QStringList &words, qsizetype size)
{
    static const QString LETTERS = QStringLiteral("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی");
    QSet<QString> seen(words.cbegin(), words.cend());
    Rng rng(2026);
    while (words.size() < size) {
        QString w;
        const int length = 3 + int(rng.below(7));
        for (int i = 0; i < length; ++i)
            w += LETTERS[rng.below(std::uint32_t(LETTERS.size()))];
        if (!seen.contains(w)) {
            seen.insert(w);
            words.append(w);
        }
    }
}

// The floor: the file's bytes read into memory, nothing parsed.
qsizetype read_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().size() : 0;
}

double median_ms(const std::function<void()> &run)
{
    QList<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < 7; ++i) {
        timer.start();
        run();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Loads the list in a process of its own, so the heap holds nothing from
// making the input, and prints the figures.
int measure(const QString &list_path, QTextStream &out)
{
    const auto load = [&] { return Masal::load_words(list_path); };
    const qint64 file_bytes = QFile(list_path).size();
    const qint64 rss_before = status_field("VmRSS:");
    const qint64 peak_before = status_field("VmHWM:");
    QElapsedTimer timer;
    timer.start();
    WordSet set = load();
    const double first_ms = timer.nsecsElapsed() / 1e6;
    const qint64 rss_after = status_field("VmRSS:");
    const qint64 peak = status_field("VmHWM:");
    if (set.is_empty())
        return 1;

    // Later loads: the time once the file is in the page cache, against the floor.
    QList<double> times;
    for (int i = 0; i < 7; ++i) {
        timer.restart();
        const WordSet again = load();
        times.append(timer.nsecsElapsed() / 1e6);
        if (again.size() != set.size())
            return 1;
    }
    std::sort(times.begin(), times.end());
    const double floor_ms = median_ms([&] { read_bytes(list_path); });

    // Lookups in a shuffled order, the probes packed in one buffer so that
    // reading them costs little beside the set's own work.
    QStringList order = set.words();
    Rng rng(7);
    rng.shuffle(order);
    QString present_text;
    QString absent_text;
    QList<std::pair<qsizetype, qsizetype>> present;
    QList<std::pair<qsizetype, qsizetype>> absent;
    for (const QString &w : std::as_const(order)) {
        present.append({present_text.size(), w.size()});
        present_text += w;
        const QString missing = w + QStringLiteral("\u06A9\u200C\u06CC");
        absent.append({absent_text.size(), missing.size()});
        absent_text += missing;
    }
    const int rounds = 5;
    qsizetype hits = 0;
    timer.restart();
    for (int r = 0; r < rounds; ++r) {
        for (const auto &[at, n] : std::as_const(present))
            hits += set.contains(QStringView(present_text).mid(at, n)) ? 1 : 0;
    }
    const double hit_ns = double(timer.nsecsElapsed()) / double(rounds * present.size());
    timer.restart();
    for (int r = 0; r < rounds; ++r) {
        for (const auto &[at, n] : std::as_const(absent))
            hits += set.contains(QStringView(absent_text).mid(at, n)) ? 1 : 0;
    }
    const double miss_ns = double(timer.nsecsElapsed()) / double(rounds * absent.size());
    if (hits != rounds * present.size())
        return 1;

    const double mib = 1024.0 * 1024.0;
    out << "words loaded: " << set.size() << "\n";
    out << "word list file (UTF-8 JSON): " << QString::number(file_bytes / mib, 'f', 2) << " MiB\n";
    out << "load time: first " << QString::number(first_ms, 'f', 1) << " ms, median of 7 "
        << QString::number(times[times.size() / 2], 'f', 1) << " ms, best " << QString::number(times.first(), 'f', 1)
        << " ms (goal < 150 ms)\n";
    out << "floor, the file's bytes read: median " << QString::number(floor_ms, 'f', 2) << " ms; load = "
        << QString::number(times[times.size() / 2] / floor_ms, 'f', 1) << "x the floor\n";
    out << "word set buffers: " << QString::number(set.memory_bytes() / mib, 'f', 2) << " MiB = "
        << QString::number(double(set.memory_bytes()) / double(file_bytes), 'f', 2) << "x the file\n";
    out << "resident memory added by the load: " << QString::number((rss_after - rss_before) / mib, 'f', 2)
        << " MiB = " << QString::number(double(rss_after - rss_before) / double(file_bytes), 'f', 2)
        << "x the file (goal < 3x)\n";
    const qint64 peak_added = std::max(peak, peak_before) - rss_before;
    out << "peak resident during the load: " << QString::number(peak_added / mib, 'f', 2) << " MiB above the start = "
        << QString::number(double(peak_added) / double(file_bytes), 'f', 2) << "x the file\n";
    out << "lookup: " << QString::number(hit_ns, 'f', 1) << " ns a word present, " << QString::number(miss_ns, 'f', 1)
        << " ns a word absent (goal < 200 ns)\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--measure"))
        return measure(args[1], out);

    QTemporaryDir dir;
    QString list_path = args.value(0);
    if (list_path.isEmpty()) {
        QStringList words = dictionary_words(DICTIONARY, WORDS);
        out << "input: "
            << (words.isEmpty() ? QStringLiteral("generated")
                                : QStringLiteral("%1 (%2 words) + generated").arg(DICTIONARY).arg(words.size()))
            << "\n";
        top_up(words, WORDS);
        list_path = dir.filePath(QStringLiteral("words_fa.json"));
        QFile file(list_path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QJsonDocument(QJsonObject{{"words", QJsonArray::fromStringList(words)}}).toJson(QJsonDocument::Compact));
    } else {
        out << "input: " << list_path << "\n";
    }
    out.flush();

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(app.applicationFilePath(), {QStringLiteral("--measure"), list_path});
    child.waitForFinished(-1);
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
}
