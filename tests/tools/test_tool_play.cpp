// zarnivan-tool play and race, run as a separate process on small fixture files.
#include "rules/random.h"
#include "tool_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Four-letter wheel, then a five-letter one; round 2's target fits round 0's wheel.
const char *LEVEL = R"({"id": "dust", "text": "«دوست» دست تو، بار باران", "meaning": "m", "rounds": [
  {"wheel": ["د", "س", "ت", "و"], "targets": ["دست", "دوست"]},
  {"wheel": ["ب", "ا", "ر", "ا", "ن"], "targets": ["بار", "باران"]},
  {"wheel": ["ت", "و"], "targets": ["تو"]}]})";

// سود can be laid from round 0's wheel but is not a target, which makes it a bonus word. cab
// serves the race tests: both wheels in TWO_LEVELS have its letters.
const char *WORDS = R"({"words": ["سود", "دو", "ابر", "cab"]})";

// Level a takes two words to finish and level b one, so the order in which they are dealt changes
// the scores and seconds.
const char *TWO_LEVELS = R"({"levels": [
  {"id": "a", "text": "ab cd", "rounds": [{"wheel": ["a", "b", "c", "d"], "targets": ["ab", "cd"]}]},
  {"id": "b", "text": "ef", "rounds": [{"wheel": ["e", "f", "a", "b", "c"], "targets": ["ef"]}]}]})";

// Each word finishes a level here, so in the bot test the counts of words and completed levels
// must agree.
const char *ONE_WORD_LEVEL = R"({"levels": [{"id": "q", "text": "ab", "rounds": [{"wheel": ["a", "b"], "targets": ["ab"]}]}]})";

// A finished run with its output split into lines, ready to compare with a list; -1 is no status
// the tests expect.
struct Run
{
    int code = -1;
    QStringList out;
    QStringList err;
};

// The letters are a copy, but the generator is taken by reference and moves on, so calls must come
// in the same order as the tool's own shuffles.
QStringList shuffled(QStringList letters, Rng &mirror)
{
    mirror.shuffle(letters);
    return letters;
}

QString wheel_line(const QStringList &letters)
{
    return (QStringList{"wheel"} + letters).join(' ');
}

} // namespace

// Plays scripted games against the fixture files and compares each printed line. The tests of
// seeded games predict the tool's random choices by running the same Rng class beside it, from the
// same seed. The files are written once, before the first test, and are only read after that, so
// the tests do not depend on each other.
class TestToolPlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void play_prints_every_step();
    void play_without_words_or_seed();
    void race_prints_every_step_data();
    void race_prints_every_step();
    void race_bot_plays_until_the_clock_runs_out();
    void race_without_levels_data();
    void race_without_levels();
    void errors_data();
    void errors();

private:
    QString write(const QString &name, const QByteArray &content);
    Run run(const QStringList &args);

    // Holds the fixture files and is the working directory of each run; it is deleted with the
    // test object.
    QTemporaryDir _dir;
};

void TestToolPlay::initTestCase()
{
    // QtTest calls this slot before the others and skips them if it fails.
    QVERIFY(_dir.isValid());
    write("level.json", LEVEL);
    write("words.json", WORDS);
    write("two.json", TWO_LEVELS);
    write("one.json", ONE_WORD_LEVEL);
    write("empty.json", R"({"levels": []})");
    write("broken.json", R"({"id": "x", "rounds": [)");
    write("array.json", "[1, 2]");
    // Valid JSON and an object, but with nothing that makes a level, so it gets past the checks
    // that stop broken.json and array.json.
    write("nolevel.json", R"({"meaning": 3})");
    write("badwords.json", R"({"words": "دست"})");
    write("badcat.json", R"({"levels": {"id": "a"}})");
    write("badentry.json", R"({"levels": [3]})");
}

QString TestToolPlay::write(const QString &name, const QByteArray &content)
{
    const QString path = _dir.filePath(name);
    QFile file(path);
    // QVERIFY returns without a value and cannot be used in a function that returns a string; a
    // short write ends the program instead, so no test runs on a damaged file.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

Run TestToolPlay::run(const QStringList &args)
{
    // Running inside the folder lets the tests name files without a path, and keeps the temporary
    // path out of the expected messages.
    const ToolRun r = run_tool(args, _dir.path());
    return {r.status, r.out_lines(), r.err_lines()};
}

void TestToolPlay::play_prints_every_step()
{
    // تو is a target of round 2 but fits the first wheel and counts at once. The first hint on دست
    // leaves the word to be played. Once باران is found, no target is left in round 2, so the
    // level ends there.
    const Run r = run({"play", "--level", "level.json", "--words", "words.json", "--seed", "5", "تو", "سود", "سود",
                       "و", "!hint", "دست", "دوست", "!shuffle", "!hint", "!hint", "باران", "!hint"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QStringList{});

    // The tool draws random numbers for the first wheel, for the second when its round begins, and
    // for !shuffle, and the mirror must do the same in that order. Round 2 is never shown, so it
    // gets no shuffle.
    Rng mirror(5);
    const QStringList round0 = shuffled({"د", "س", "ت", "و"}, mirror);
    const QStringList round1 = shuffled({"ب", "ا", "ر", "ا", "ن"}, mirror);
    // The new order is made from the letters as they were shown, not as they stand in the level
    // file.
    const QStringList reshuffled = shuffled(round1, mirror);
    // After a word come three numbers: whether the round is done, whether the level is done, and
    // the coins. After a hint comes the count of hints used, which the last !hint, with nothing
    // left to show, does not raise. The final round=3 is one past the last round's index.
    const QStringList expected{
        wheel_line(round0),
        "تو target 0 0 0",
        "سود bonus 0 0 75",
        "سود dup 0 0 0",
        "و invalid 0 0 0",
        "!hint دست 1",
        "دست target 0 0 0",
        "دوست target 1 0 0",
        wheel_line(round1),
        wheel_line(reshuffled),
        "!hint بار 2",
        "!hint بار 3", // a three-letter word is solved by its second hint
        "باران target 1 1 0",
        "!hint - 3",
        "state round=3 done=1 solved=5 total=5 bonus=1 hints=3",
    };
    QCOMPARE(r.out, expected);
}

void TestToolPlay::play_without_words_or_seed()
{
    // Without a word list سود is no longer a bonus word but invalid.
    const Run r = run({"play", "--level", "level.json", "سود", "دست"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.size(), 4);
    QStringList letters = r.out[0].split(' ');
    QCOMPARE(letters.takeFirst(), QString("wheel"));
    // Without a seed the order of the wheel cannot be predicted, so only the set of letters is
    // compared.
    letters.sort();
    QStringList expected{"د", "س", "ت", "و"};
    expected.sort();
    QCOMPARE(letters, expected);
    QCOMPARE(r.out[1], QString("سود invalid 0 0 0"));
    QCOMPARE(r.out[2], QString("دست target 0 0 0"));
    QCOMPARE(r.out[3], QString("state round=0 done=0 solved=1 total=5 bonus=0 hints=0"));
}

void TestToolPlay::race_prints_every_step_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<int>("first_level"); // where the seed puts the race's first level
    QTest::addColumn<QStringList>("expected");

    // Worked through: 90 seconds + 6 - 8 + 14 - 8.01 + 12.75 - 100 = 6.74, and 40 + 15 + 280 + 140
    // = 475 points. A two-letter word is worth 40, finishing the level adds 100, and the chain
    // multiplies the sum, so cd gives (40 + 100) x 2 = 280. The bonus word is not among the three
    // words counted.
    QTest::newRow("level a first") << "1" << 0
        << QStringList{
               "ab target score_gain=40 time_gain=6.00 chain=1 level_done=0 coins=0",
               "cab bonus score_gain=15 time_gain=0.00 chain=1 level_done=0 coins=75",
               "cab dup score_gain=0 time_gain=0.00 chain=1 level_done=0 coins=0",
               "zz invalid score_gain=0 time_gain=0.00 chain=1 level_done=0 coins=0",
               "cd target score_gain=280 time_gain=14.00 chain=2 level_done=1 coins=0",
               "ef target score_gain=140 time_gain=12.75 chain=1 level_done=1 coins=0",
               "race score=475 time_left=6.74 completed=2 words=3 chain=1 over=0",
           };
    // The same steps in the other order: 90 + 14 - 8 + 5.55 - 8.01 + 12.75 - 100 = 6.29 seconds.
    // One level is already finished when ab is played, so it pays 5.55 and not 6.00.
    QTest::newRow("level b first") << "2" << 1
        << QStringList{
               "ef target score_gain=140 time_gain=14.00 chain=1 level_done=1 coins=0",
               "cab bonus score_gain=15 time_gain=0.00 chain=1 level_done=0 coins=75",
               "cab dup score_gain=0 time_gain=0.00 chain=1 level_done=0 coins=0",
               "zz invalid score_gain=0 time_gain=0.00 chain=1 level_done=0 coins=0",
               "ab target score_gain=80 time_gain=5.55 chain=2 level_done=0 coins=0",
               "cd target score_gain=140 time_gain=12.75 chain=1 level_done=1 coins=0",
               "race score=375 time_left=6.29 completed=2 words=3 chain=1 over=0",
           };
}

void TestToolPlay::race_prints_every_step()
{
    QFETCH(QString, seed);
    QFETCH(int, first_level);
    QFETCH(QStringList, expected);

    // The order of the levels is the first thing drawn from the seed. Checking it here means that
    // a changed generator fails on this line, before the long comparison of the race itself.
    Rng mirror(seed.toULongLong());
    QList<int> order{0, 1};
    mirror.shuffle(order);
    QCOMPARE(order.first(), first_level);

    // "+8" keeps the chain, "+8.01" breaks it; a hidden word neither pays seconds nor restarts the timing.
    const Run r = run({"race", "--catalogue", "two.json", "--words", "words.json", "--seed", seed, "?next", "+8",
                       "cab", "cab", "zz", "?next", "+8.01", "?next", "+100"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QStringList{});
    QCOMPARE(r.out, expected);
}

void TestToolPlay::race_bot_plays_until_the_clock_runs_out()
{
    const Run r = run({"race", "--catalogue", "one.json", "--seed", "424242", "?bot"});
    QCOMPARE(r.code, 0);
    // Makes sure that the lines read by index below exist.
    QVERIFY(r.out.size() > 4);
    // 4 seconds before every word: the chain climbs by one each time, up to 5.
    QCOMPARE(r.out[0], QString("ab target score_gain=140 time_gain=14.00 chain=1 level_done=1 coins=0"));
    // The score is 140 times the chain, while the seconds paid fall by 1.25 with each finished
    // level.
    QCOMPARE(r.out[1], QString("ab target score_gain=280 time_gain=12.75 chain=2 level_done=1 coins=0"));
    QCOMPARE(r.out[2], QString("ab target score_gain=420 time_gain=11.50 chain=3 level_done=1 coins=0"));
    // The last line is the summary; each line before it is one played word.
    const qsizetype words = r.out.size() - 1;
    // By now a word costs 4 seconds and pays 1.50, so the clock loses 2.50 each time and the race
    // must end. The score stays at 140 x 5 = 700, as the chain grows no further.
    QCOMPARE(r.out[words - 1], QString("ab target score_gain=700 time_gain=1.50 chain=5 level_done=1 coins=0"));
    const QStringList last = r.out.last().split(' ');
    QCOMPARE(last.size(), 7);
    QCOMPARE(last[0], QString("race"));
    QCOMPARE(last[2], QString("time_left=0.00"));
    QCOMPARE(last[3], QString("completed=%1").arg(words));
    QCOMPARE(last[4], QString("words=%1").arg(words));
    QCOMPARE(last[5], QString("chain=5"));
    QCOMPARE(last[6], QString("over=1"));

    // Same seed, same race.
    QCOMPARE(run({"race", "--catalogue", "one.json", "--seed", "424242", "?bot"}).out, r.out);
}

void TestToolPlay::race_without_levels_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // With no level in play ?next prints a dash and the race goes on, and a typed word is merely
    // invalid.
    QTest::newRow("next has nothing to play")
        << QStringList{"?next", "ab"}
        << QStringList{"?next -", "ab invalid score_gain=0 time_gain=0.00 chain=1 level_done=0 coins=0",
                       "race score=0 time_left=90.00 completed=0 words=0 chain=1 over=0"};
    // The bot has no word to play, so it lets the clock run out: no time is left and the race is
    // over.
    QTest::newRow("bot ends the race at once")
        << QStringList{"?bot"} << QStringList{"race score=0 time_left=0.00 completed=0 words=0 chain=1 over=1"};
    // Clock steps print nothing themselves: 90 - 30.5 leaves 59.50, and a step of zero is allowed.
    QTest::newRow("clock steps") << QStringList{"+30.5", "+0"}
                                 << QStringList{"race score=0 time_left=59.50 completed=0 words=0 chain=1 over=0"};
}

void TestToolPlay::race_without_levels()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    const Run r = run(QStringList{"race", "--catalogue", "empty.json", "--seed", "1"} + steps);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, expected);
}

void TestToolPlay::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message"); // part of the one line on standard error

    QTest::newRow("missing level file") << QStringList{"play", "--level", "nope.json"} << "cannot read nope.json";
    QTest::newRow("malformed level file") << QStringList{"play", "--level", "broken.json"} << "broken.json: malformed JSON";
    // The file parses, so this must give a different message from the malformed one above.
    QTest::newRow("level file holds a list") << QStringList{"play", "--level", "array.json"} << "not a JSON object";
    QTest::newRow("level file holds no level") << QStringList{"play", "--level", "nolevel.json"} << "not a level record";
    QTest::newRow("no level given") << QStringList{"play", "دست"} << "--level FILE is needed";
    QTest::newRow("option without value") << QStringList{"play", "--level"} << "--level needs a value";
    QTest::newRow("unknown option") << QStringList{"play", "--level", "level.json", "--lvl", "x"} << "unknown option '--lvl'";
    // Each command knows only its own options; --catalogue belongs to race.
    QTest::newRow("race option for play") << QStringList{"play", "--catalogue", "two.json"} << "unknown option '--catalogue'";
    QTest::newRow("seed not a number") << QStringList{"play", "--level", "level.json", "--seed", "abc"} << "--seed must be";
    // The level is good and would print a wheel line first, but the test wants no output at all
    // when a step is unknown.
    QTest::newRow("unknown play step") << QStringList{"play", "--level", "level.json", "!reveal"} << "unknown step '!reveal'";
    QTest::newRow("word list not a list")
        << QStringList{"play", "--level", "level.json", "--words", "badwords.json"} << "\"words\" is not a list";
    QTest::newRow("race without seed") << QStringList{"race", "--catalogue", "two.json", "?next"} << "--seed N is needed";
    QTest::newRow("race with negative seed") << QStringList{"race", "--catalogue", "two.json", "--seed", "-1"} << "--seed must be";
    QTest::newRow("race without catalogue") << QStringList{"race", "--seed", "1"} << "--catalogue FILE is needed";
    QTest::newRow("missing catalogue") << QStringList{"race", "--catalogue", "nope.json", "--seed", "1"} << "cannot read nope.json";
    QTest::newRow("malformed catalogue") << QStringList{"race", "--catalogue", "broken.json", "--seed", "1"} << "malformed JSON";
    QTest::newRow("levels not a list") << QStringList{"race", "--catalogue", "badcat.json", "--seed", "1"} << "\"levels\" is not a list";
    QTest::newRow("level entry not an object")
        << QStringList{"race", "--catalogue", "badentry.json", "--seed", "1"} << "level 0 is not an object";
    QTest::newRow("clock step not a number") << QStringList{"race", "--catalogue", "two.json", "--seed", "1", "+abc"} << "'+abc'";
    // The text after the plus sign is a number, yet a negative one is refused, since the clock may
    // not gain time this way.
    QTest::newRow("clock step backwards") << QStringList{"race", "--catalogue", "two.json", "--seed", "1", "+-5"} << "'+-5'";
    QTest::newRow("unknown race step") << QStringList{"race", "--catalogue", "two.json", "--seed", "1", "?hint"} << "unknown step '?hint'";
}

void TestToolPlay::errors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = run(args);
    QCOMPARE(r.code, 2);
    // A failed run prints nothing on standard output, even when the mistake is in a step after the
    // valid options.
    QCOMPARE(r.out, QStringList{});
    // Must come before err[0] is read, which an empty list would not have.
    QCOMPARE(r.err.size(), 1);
    QVERIFY2(r.err[0].startsWith("zarnivan-tool: "), qPrintable(r.err[0]));
    QVERIFY2(r.err[0].contains(message), qPrintable(r.err[0]));
}

QTEST_GUILESS_MAIN(TestToolPlay)
#include "test_tool_play.moc"
