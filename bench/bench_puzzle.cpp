// Cost of judging a word and dealing a wheel against a word set of real size:
// the Persian hunspell list when installed (about 330k words), else 300k made-up words.
#include "rules/puzzle.h"

#include <QFile>
#include <QTest>

namespace {

const QString DIC = QStringLiteral("/usr/share/hunspell/fa_IR.dic");

// Returns the installed list's entries when the file opens, and otherwise makes words from random
// letters, so the benchmark runs on any machine.
QStringList dictionary_words()
{
    QStringList words;
    QFile file(DIC);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        file.readLine(); // the entry count
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // A hunspell entry is the word, then optional affix flags after a slash: "کتاب/A"
            // gives "کتاب", and a line with no slash is kept whole.
            const QString word = line.section('/', 0, 0);
            if (!word.isEmpty())
                words.append(word);
        }
        return words;
    }
    const QString letters = QStringLiteral("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی");
    // The fixed seed gives the same generated list on each run, so figures can be compared. Words
    // have 2 to 8 letters and repeats are not filtered out: 32 letters make only 1024 two-letter
    // words, so the 300000 entries are not all distinct.
    Rng rng(1);
    while (words.size() < 300000) {
        QString w;
        const int length = 2 + int(rng.below(7));
        for (int i = 0; i < length; ++i)
            w.append(letters[int(rng.below(std::uint32_t(letters.size())))]);
        words.append(w);
    }
    return words;
}

// Each target can be spelled from its own round's wheel. The first wheel holds "ا" twice because
// "باران" needs both; the words chosen in initTestCase and submit_not_composable depend on that
// wheel's letters, so change them together.
Level bench_level()
{
    Round first;
    first.wheel = {"ب", "ا", "ر", "ا", "ن", "د", "ی"};
    first.targets = {"باران", "باد", "دیر"};
    Round second;
    second.wheel = {"د", "و", "س", "ت", "ی"};
    second.targets = {"دوستی", "دست"};
    Level level;
    level.id = "bench";
    level.text = QStringLiteral("باران باد دیر، دوستی دست");
    level.rounds = {first, second};
    return level;
}

} // namespace

class BenchPuzzle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void build_word_set();
    void submit_hidden_word();
    void submit_new_target();
    void submit_found_target();
    void submit_unknown_word();
    void submit_not_composable();
    void composable();
    void start_deals_a_wheel();
    void shuffle_wheel();

private:
    QStringList _list;
    // The puzzles hold a pointer to this set, so it is refilled in place and must outlive them.
    WordSet _words;
    Level _level;
    QString _hidden;
    QString _unknown;
};

// Qt Test runs this once before the benchmarks and skips them all if a check here fails.
void BenchPuzzle::initTestCase()
{
    _list = dictionary_words();
    _words.assign(_list);
    _level = bench_level();
    qInfo("word set: %lld words (%s), %lld KiB", qlonglong(_words.size()),
          QFile::exists(DIC) ? qPrintable(DIC) : "generated", qlonglong(_words.memory_bytes() / 1024));

    // A hidden word and an unknown word that the first wheel can spell.
    const Puzzle puzzle(_level, &_words, 1);
    // A word that the wheel can spell and that is not a target is what submit counts as a bonus;
    // submit_hidden_word checks for exactly that.
    for (const QString &w : std::as_const(_list)) {
        if (w.size() >= 4 && puzzle.composable(w) && !puzzle.is_target(w)) {
            _hidden = w;
            break;
        }
    }
    // "بدر" uses only letters of the first wheel and is no target, so it serves when the list
    // offers no match.
    if (_hidden.isEmpty())
        _hidden = QStringLiteral("بدر");
    // Filling the set again puts the hidden word in it even when it is the fallback. _list itself
    // stays as read, so build_word_set times the plain list.
    _words.assign(_list + QStringList{_hidden});
    // All three candidates use the same six letters of the first wheel (ب ا ر ن د ی), so whichever
    // is missing from the set is still composable. If the set held all three, the check on
    // _unknown below would fail.
    for (const QString &w : {QStringLiteral("نرابید"), QStringLiteral("یدانبر"), QStringLiteral("ربادین")}) {
        if (!_words.contains(w)) {
            _unknown = w;
            break;
        }
    }
    QVERIFY(puzzle.composable(_hidden));
    QVERIFY(!_unknown.isEmpty());
    qInfo("hidden word: %s, unknown word: %s", qPrintable(_hidden), qPrintable(_unknown));
}

void BenchPuzzle::build_word_set()
{
    // A single run fills an empty set; repeated runs would time refilling one that already has its
    // words.
    WordSet set;
    QBENCHMARK_ONCE {
        set.assign(_list);
    }
}

// After the first call the word is a duplicate: the same two lookups, no insert.
void BenchPuzzle::submit_hidden_word()
{
    Puzzle puzzle(_level, &_words, 1);
    QCOMPARE(int(puzzle.submit(_hidden).kind), int(Puzzle::HIT_BONUS));
    QBENCHMARK {
        puzzle.submit(_hidden);
    }
}

// A first find each time, on a copy of a started puzzle (the copy is in the figure).
void BenchPuzzle::submit_new_target()
{
    const Puzzle started(_level, &_words, 1);
    // Without the fresh copy, each iteration after the first would time the case of
    // submit_found_target.
    QBENCHMARK {
        Puzzle puzzle = started;
        puzzle.submit(QStringLiteral("باران"));
    }
}

void BenchPuzzle::submit_found_target()
{
    Puzzle puzzle(_level, &_words, 1);
    // The first find happens before the timing, so each timed call is a repeat.
    puzzle.submit(QStringLiteral("باران"));
    QBENCHMARK {
        puzzle.submit(QStringLiteral("باران"));
    }
}

void BenchPuzzle::submit_unknown_word()
{
    Puzzle puzzle(_level, &_words, 1);
    QBENCHMARK {
        puzzle.submit(_unknown);
    }
}

void BenchPuzzle::submit_not_composable()
{
    Puzzle puzzle(_level, &_words, 1);
    // Neither "ک" nor "ت" is on the first wheel, so the word cannot be spelled.
    const QString word = QStringLiteral("کتاب");
    QBENCHMARK {
        puzzle.submit(word);
    }
}

void BenchPuzzle::composable()
{
    const Puzzle puzzle(_level, &_words, 1);
    // Gathering the results keeps the calls in use and checks each iteration, not just the last.
    bool all = true;
    QBENCHMARK {
        all &= puzzle.composable(_unknown);
    }
    QVERIFY(all);
}

void BenchPuzzle::start_deals_a_wheel()
{
    Puzzle puzzle(_level, &_words, 1);
    // The seed grows before each start (1, 2, 3 and on), so the figure covers many deals, not one
    // repeated.
    std::int64_t seed = 0;
    QBENCHMARK {
        puzzle.start(_level, ++seed);
    }
}

void BenchPuzzle::shuffle_wheel()
{
    Puzzle puzzle(_level, &_words, 1);
    QBENCHMARK {
        puzzle.shuffle_wheel();
    }
}

QTEST_GUILESS_MAIN(BenchPuzzle)
#include "bench_puzzle.moc"
