// A race: clock, chain, scoring, level order and the end of the race.
#include "rules/rush.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The level gets a single round, so solving the last target finishes the level itself. The text is
// the targets joined by spaces: {"ab", "cd"} gives "ab cd".
Level level_of(const QString &id, const QStringList &wheel, const QStringList &targets)
{
    Level level;
    level.id = id;
    level.text = targets.join(' ');
    Round round;
    round.wheel = wheel;
    round.targets = targets;
    level.rounds = {round};
    return level;
}

// One round with many short targets: enough words for a long chain.
Level long_level()
{
    // The longest run on this level is seven targets of the twelve. It therefore never finishes in
    // these tests, and no level bonus mixes into their times or scores.
    return level_of("long", {"a", "b", "c", "d", "e", "f", "g", "h"},
                    {"ab", "ac", "ad", "ae", "af", "ag", "ah", "bc", "bd", "be", "bf", "bg"});
}

// A level finished by one two-letter word.
QList<Level> quick_levels(int n)
{
    // Each word played finishes a level, so a test reaches a completed count of c with c plays.
    // The ids q0, q1 and so on keep otherwise equal levels apart.
    QList<Level> levels;
    for (int i = 0; i < n; ++i)
        levels.append(level_of(QString("q%1").arg(i), {"x", "y"}, {"xy"}));
    return levels;
}

// Needs a race that has levels: puzzle() is null without any, and it is dereferenced here. Playing
// the last target of a level also moves the race on, so whatever concerns the current puzzle must
// be read before this call.
Rush::RaceResult play_next(Rush &rush)
{
    return rush.submit(rush.puzzle()->next_target());
}

// Races take the set by address, so it is static and outlives them. "cab" and "fed" can be spelled
// on long_level()'s wheel without being among its targets, which makes them hidden words there.
const WordSet &words()
{
    static const WordSet set(QStringList{"cab", "fed", "yx", "دود"});
    return set;
}

} // namespace

// Time moves only through advance(), so no test waits for a real clock. Each race has a fixed
// seed, and those built with nullptr have no hidden words to find.
class TestRush : public QObject
{
    Q_OBJECT
private slots:
    void chain_data();
    void chain();
    void scoring_data();
    void scoring();
    void bonus_table_data();
    void bonus_table();
    void payments_shrink_with_completed_levels();
    void bank_is_capped();
    void clock_running_out_ends_the_race();
    void bad_clock_steps_are_ignored_data();
    void bad_clock_steps_are_ignored();
    void hidden_word_pays_coins_and_points_only();
    void levels_repeat_in_the_same_order();
    void race_without_levels_judges_nothing();
};

void TestRush::chain_data()
{
    // Steps: "+S" runs the clock S seconds, "t" plays the next target, "t again"
    // repeats the last target, "b WORD" a hidden word, "i" an invalid word.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("chains"); // result chain after each submit

    QTest::newRow("first target after a long wait") << QStringList{"+500", "t"} << QList<int>{1};
    // The window is eight seconds and includes its end: a gap of 8.0 continues the chain, 8.01
    // starts again at 1.
    QTest::newRow("exactly the window") << QStringList{"t", "+8.0", "t"} << QList<int>{1, 2};
    QTest::newRow("just past the window") << QStringList{"t", "+8.01", "t"} << QList<int>{1, 1};
    QTest::newRow("window summed over frames") << QStringList{"t", "+4", "+4", "t"} << QList<int>{1, 2};
    QTest::newRow("grows to the cap and stays")
        << QStringList{"t", "+1", "t", "+1", "t", "+1", "t", "+1", "t", "+1", "t", "+1", "t"}
        << QList<int>{1, 2, 3, 4, 5, 5, 5};
    // A late target does not lower the chain by one step. After 1, 2, 3 a gap of nine seconds
    // drops it straight to 1, and the next quick target makes it 2.
    QTest::newRow("falls back to one after a pause")
        << QStringList{"t", "+1", "t", "+1", "t", "+9", "t", "+1", "t"} << QList<int>{1, 2, 3, 1, 2};
    // Neither kind of word raises or resets the chain, and neither stops its timing: the last
    // target comes three seconds after the previous one solved, still inside the window, and makes
    // 3.
    QTest::newRow("repeats and invalid words keep the chain")
        << QStringList{"t", "+1", "t", "+1", "t again", "+1", "i", "+1", "t"} << QList<int>{1, 2, 2, 2, 3};
    // The two targets are ten seconds apart, so the second gets 1. Had the hidden word restarted
    // the timing, the gap would count as five seconds and the chain would be 2.
    QTest::newRow("a hidden word does not restart the timing")
        << QStringList{"t", "+5", "b cab", "+5", "t"} << QList<int>{1, 1, 1};
}

void TestRush::chain()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, chains);

    Rush rush({long_level()}, &words(), 1);
    QList<int> got;
    QString last;
    for (const QString &step : steps) {
        // Clock steps add nothing to got, so the three steps "t", "+8.0", "t" are compared with
        // two chains.
        if (step.startsWith('+')) {
            rush.advance(step.mid(1).toDouble());
            continue;
        }
        // A "t" step keeps its word in last, so that "t again" can send the same word after it has
        // been solved. The fallback "zz" is neither on the wheel nor in the word set.
        QString word;
        if (step == "t")
            word = last = rush.puzzle()->next_target();
        else if (step == "t again")
            word = last;
        else if (step.startsWith("b "))
            word = step.mid(2);
        else
            word = "zz";
        const Rush::RaceResult r = rush.submit(word);
        got.append(r.chain);
        QCOMPARE(rush.chain(), r.chain);
    }
    QCOMPARE(got, chains);
}

// The gains are 20 points times letters times chain: "ab" at chain 1 gives 40, "cd" at 2 gives 80,
// "efgh" at 3 gives 240, together 360. Finishing the level adds 300 points, and 8 seconds to the
// word's 6, hence 540 and 14.0. In the first row the unsolved "gh" keeps the level open.
void TestRush::scoring_data()
{
    QTest::addColumn<QStringList>("targets"); // played 1 s apart: chains 1, 2, 3
    QTest::addColumn<int>("third_gain");
    QTest::addColumn<double>("third_time");
    QTest::addColumn<bool>("level_done");
    QTest::addColumn<int>("total");

    QTest::newRow("four letters at chain 3") << QStringList{"ab", "cd", "efgh", "gh"} << 240 << 6.0 << false << 360;
    QTest::newRow("four letters at chain 3 finishing the level")
        << QStringList{"ab", "cd", "efgh"} << 540 << 14.0 << true << 660;
}

void TestRush::scoring()
{
    QFETCH(QStringList, targets);
    QFETCH(int, third_gain);
    QFETCH(double, third_time);
    QFETCH(bool, level_done);
    QFETCH(int, total);

    Rush rush({level_of("s", {"a", "b", "c", "d", "e", "f", "g", "h"}, targets)}, nullptr, 3);
    QCOMPARE(rush.submit("ab").score_gain, 40);
    rush.advance(1);
    QCOMPARE(rush.submit("cd").score_gain, 80);
    rush.advance(1);
    const Rush::RaceResult r = rush.submit("efgh");
    QCOMPARE(int(r.kind), int(Puzzle::HIT_TARGET));
    QCOMPARE(r.chain, 3);
    QCOMPARE(r.score_gain, third_gain);
    QCOMPARE(r.time_gain, third_time);
    QCOMPARE(r.level_done, level_done);
    QCOMPARE(rush.score(), total);
    QCOMPARE(rush.words_solved(), 3);
    QCOMPARE(rush.completed(), level_done ? 1 : 0);
    // The race has already moved on when submit() returns, so puzzle() is a fresh deal, here of
    // the same level since the list holds just one.
    if (level_done)
        QCOMPARE(rush.puzzle()->solved_count(), 0);
}

void TestRush::bonus_table_data()
{
    QTest::addColumn<int>("completed");
    QTest::addColumn<double>("word");
    QTest::addColumn<double>("level");
    // A word starts at 6 seconds and loses 0.45 per completed level, a level starts at 8 and loses
    // 0.8. After three levels that is 4.65 and 5.6. From ten on both stay at their floors, 1.5 and
    // 0.
    const double words[] = {6.0, 5.55, 5.1, 4.65, 4.2, 3.75, 3.3, 2.85, 2.4, 1.95, 1.5, 1.5, 1.5};
    const double levels[] = {8.0, 7.2, 6.4, 5.6, 4.8, 4.0, 3.2, 2.4, 1.6, 0.8, 0.0, 0.0, 0.0};
    for (int c = 0; c <= 12; ++c)
        QTest::addRow("%d completed", c) << c << words[c] << levels[c];
}

void TestRush::bonus_table()
{
    QFETCH(int, completed);
    QFETCH(double, word);
    QFETCH(double, level);

    // Two levels are enough for twelve completions, because the race goes round its list again.
    Rush rush(quick_levels(2), nullptr, 5);
    for (int i = 0; i < completed; ++i)
        QVERIFY(play_next(rush).level_done);
    QCOMPARE(rush.completed(), completed);
    // An absolute tolerance is needed: QCOMPARE compares doubles relatively, and a tiny rounding
    // rest would never match the 0.0 at the end of the table.
    QVERIFY(std::abs(rush.word_bonus() - word) < 1e-9);
    QVERIFY(std::abs(rush.proverb_bonus() - level) < 1e-9);
}

void TestRush::payments_shrink_with_completed_levels()
{
    const QStringList wheel{"a", "b", "c", "d"};
    QList<Level> levels;
    for (int i = 0; i < 3; ++i)
        levels.append(level_of(QString("p%1").arg(i), wheel, {"ab", "cd"}));
    Rush rush(levels, nullptr, 8);
    for (int i = 0; i < 4; ++i)
        play_next(rush);
    QCOMPARE(rush.completed(), 2);
    const Rush::RaceResult first = play_next(rush);
    QVERIFY(std::abs(first.time_gain - 5.1) < 1e-9);
    const Rush::RaceResult last = play_next(rush);
    // The finishing word is paid at the count before it: with two levels completed, 6 - 0.9 = 5.1
    // for the word and 8 - 1.6 = 6.4 for the level. Only then does completed() become 3.
    QVERIFY(last.level_done);
    QVERIFY(std::abs(last.time_gain - (5.1 + 6.4)) < 1e-9);
    QCOMPARE(rush.completed(), 3);
}

void TestRush::bank_is_capped()
{
    Rush rush({long_level()}, nullptr, 2);
    rush.advance(10);
    QCOMPARE(rush.time_left(), 80.0);
    play_next(rush);
    QCOMPARE(rush.time_left(), 86.0);
    // Five more words at 6 seconds each take 86 to 116. The chain grows meanwhile, but it
    // multiplies points, not time.
    for (int i = 0; i < 5; ++i)
        play_next(rush);
    QCOMPARE(rush.time_left(), 116.0);
    const Rush::RaceResult r = play_next(rush);
    // The result reports the word's full payment, while the bank itself stops at MAX_BANK.
    QCOMPARE(r.time_gain, 6.0);
    QCOMPARE(rush.time_left(), Rush::MAX_BANK);
}

void TestRush::clock_running_out_ends_the_race()
{
    Rush rush({long_level()}, &words(), 4);
    rush.advance(89.5);
    QVERIFY(!rush.game_over());
    QCOMPARE(rush.time_left(), 0.5);
    // The step is longer than the half second left. The clock stops at 0 instead of going
    // negative.
    rush.advance(1.0);
    QVERIFY(rush.game_over());
    QCOMPARE(rush.time_left(), 0.0);

    // The puzzle can still be read after the end, but even a correct target is judged invalid and
    // leaves score, count and puzzle untouched.
    const QString target = rush.puzzle()->next_target();
    const Rush::RaceResult r = rush.submit(target);
    QCOMPARE(int(r.kind), int(Puzzle::HIT_INVALID));
    QCOMPARE(r.score_gain, 0);
    QCOMPARE(r.time_gain, 0.0);
    QCOMPARE(r.chain, 1);
    QCOMPARE(rush.score(), 0);
    QCOMPARE(rush.words_solved(), 0);
    QCOMPARE(rush.puzzle()->solved_count(), 0);
    rush.advance(5);
    QCOMPARE(rush.time_left(), 0.0);

    Rush exact({long_level()}, nullptr, 4);
    // Reaching exactly zero already ends the race.
    exact.advance(Rush::START_SECONDS);
    QVERIFY(exact.game_over());
}

void TestRush::bad_clock_steps_are_ignored_data()
{
    QTest::addColumn<double>("dt");
    QTest::newRow("negative") << -30.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
}

void TestRush::bad_clock_steps_are_ignored()
{
    QFETCH(double, dt);
    Rush rush({long_level()}, nullptr, 4);
    play_next(rush);
    // The bank stays at 90 + 6 = 96, and the chain's timing must be unharmed too: one second later
    // the next target still makes chain 2. A NaN let into either sum would stay there for good.
    rush.advance(dt);
    QCOMPARE(rush.time_left(), 96.0);
    QVERIFY(!rush.game_over());
    rush.advance(1);
    QCOMPARE(play_next(rush).chain, 2);
}

void TestRush::hidden_word_pays_coins_and_points_only()
{
    Rush rush({long_level()}, &words(), 6);
    play_next(rush);
    const double bank = rush.time_left();
    const Rush::RaceResult r = rush.submit("cab");
    QCOMPARE(int(r.kind), int(Puzzle::HIT_BONUS));
    QCOMPARE(r.coins, 75);
    QCOMPARE(r.score_gain, 15);
    QCOMPARE(r.time_gain, 0.0);
    QCOMPARE(r.chain, 1);
    QCOMPARE(rush.time_left(), bank);
    QCOMPARE(rush.score(), 40 + 15);
    QCOMPARE(rush.words_solved(), 1);

    // A hidden word pays once. The repeat is a duplicate with no coins or points, so the score
    // stays at 55.
    const Rush::RaceResult again = rush.submit("cab");
    QCOMPARE(int(again.kind), int(Puzzle::HIT_DUP));
    QCOMPARE(again.coins, 0);
    QCOMPARE(again.score_gain, 0);
    QCOMPARE(rush.score(), 55);
}

void TestRush::levels_repeat_in_the_same_order()
{
    QList<Level> levels;
    levels.append(level_of("a", {"a", "b", "c", "d"}, {"ab"}));
    levels.append(level_of("b", {"e", "f", "g", "h"}, {"ef"}));
    levels.append(level_of("c", {"i", "j", "k", "l"}, {"ij"}));

    const std::int64_t seed = 424242;
    // The mirror repeats the race's draws in the race's own sequence: first the shuffle of the
    // order, then one draw per level dealt. An extra or missing draw in the race would shift every
    // later deal.
    Rng mirror(seed);
    QList<int> order{0, 1, 2};
    mirror.shuffle(order);

    Rush rush(levels, nullptr, seed);
    QCOMPARE(rush.level_order(), order);
    for (int k = 0; k < 7; ++k) {
        // The order is shuffled once and then repeated, so the fourth level played is order[0]
        // again, though dealt from a new draw.
        const int index = order[k % 3];
        QCOMPARE(rush.current_level_index(), index);
        QCOMPARE(rush.puzzle()->level().id, levels[index].id);
        QCOMPARE(rush.puzzle()->solved_count(), 0);
        // Each level is dealt from the race's next draw.
        QCOMPARE(rush.puzzle()->wheel(), Puzzle(levels[index], nullptr, std::int64_t(mirror.next())).wheel());
        QVERIFY(play_next(rush).level_done);
    }
    QCOMPARE(rush.completed(), 7);

    Rush same(levels, nullptr, seed);
    QCOMPARE(same.level_order(), order);
}

void TestRush::race_without_levels_judges_nothing()
{
    Rush rush({}, &words(), 1);
    QVERIFY(rush.puzzle() == nullptr);
    QVERIFY(rush.level_order().isEmpty());
    // "cab" is in the word set, yet without a puzzle there is nothing to judge it against, so it
    // is invalid and pays nothing.
    const Rush::RaceResult r = rush.submit("cab");
    QCOMPARE(int(r.kind), int(Puzzle::HIT_INVALID));
    QCOMPARE(r.score_gain, 0);
    QCOMPARE(r.chain, 1);
    QCOMPARE(r.coins, 0);
    QCOMPARE(rush.score(), 0);
    QCOMPARE(rush.time_left(), Rush::START_SECONDS);
}

QTEST_APPLESS_MAIN(TestRush)
#include "test_rush.moc"
