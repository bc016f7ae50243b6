// Rules of one proverb level: judging, round advance, hints, display tokens and snapshots.
#include "rules/puzzle.h"
#include "rules/text_units.h"

#include <QJsonArray>
#include <QTest>

namespace {

Round round_of(const QStringList &wheel, const QStringList &targets)
{
    Round r;
    r.wheel = wheel;
    r.targets = targets;
    return r;
}

// Four rounds; the target of round 2 ("تو") can also be spelled on round 0's wheel.
Level four_rounds()
{
    Level level;
    level.id = "dust";
    level.text = QStringLiteral("«دوست» آن باشد که گیرد دست تو، بار باران و ماه");
    level.meaning = "A friend holds your hand.";
    level.rounds = {
        round_of({"د", "س", "ت", "و"}, {"دست", "دوست"}),
        round_of({"ب", "ا", "ر", "ا", "ن"}, {"بار", "باران"}),
        round_of({"ت", "و"}, {"تو"}),
        round_of({"م", "ا", "ه"}, {"ماه"}),
    };
    return level;
}

Level three_rounds()
{
    // Without the last round, "تو" is the only target of the final round. Finding it early
    // therefore lets the level end as soon as round 1 is complete.
    Level level = four_rounds();
    level.rounds.removeLast();
    return level;
}

Level one_round(const QStringList &wheel, const QStringList &targets, const QString &text = {})
{
    Level level;
    level.id = "one";
    level.text = text;
    level.rounds = {round_of(wheel, targets)};
    return level;
}

// "دست" is both a target and a dictionary word; "و" is a one-letter word; "نان" needs two ن.
WordSet dictionary()
{
    // "سود" and "دو" can be spelled on round 0's wheel, "بران" and "ابر" on round 1's. None of
    // them is a target, so they are the hidden words that earn coins.
    return WordSet(QStringList{"دست", "سود", "دو", "و", "بران", "ابر", "نان", "𝔸", "𝔸ب"});
}

QStringList sorted(QStringList list)
{
    // Dealt wheels come in shuffled order, so tests compare them sorted. Repeated letters stay in
    // the list, so a wheel that lost one of its two "ا" would still be noticed.
    list.sort();
    return list;
}

// The wheel a deal must give: a copy of the round's letters shuffled by the next draws.
QStringList dealt(const QStringList &wheel, Rng &mirror)
{
    QStringList copy = wheel;
    // The generator is passed by reference and moves on with each call. Calls must come in the
    // same order as the puzzle's own shuffles, or every later comparison is off.
    mirror.shuffle(copy);
    return copy;
}

QString describe(const Puzzle::DisplayToken &t)
{
    QStringList reveal;
    for (auto it = t.reveal.constBegin(); it != t.reveal.constEnd(); ++it)
        reveal.append(QString("%1=%2").arg(it.key()).arg(it.value()));
    // Passing all the strings to one arg() call fills the places in a single pass, so a percent
    // sign inside a token is not taken for a placeholder.
    return QString("%1|%2|%3|%4|%5")
        .arg(t.tok, t.target ? "T" : "-", t.solved ? "S" : "-", t.subs.join(','), reveal.join(','));
}

QStringList describe(const QList<Puzzle::DisplayToken> &tokens)
{
    QStringList out;
    for (const auto &t : tokens)
        out.append(describe(t));
    return out;
}

} // namespace

// Lets a Level be a column of a test table, as hints_data() needs. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Level)

class TestPuzzle : public QObject
{
    Q_OBJECT
private slots:
    void submit_judges_words_data();
    void submit_judges_words();
    void letters_are_code_points_data();
    void letters_are_code_points();
    void later_round_target_is_taken_early_and_its_round_skipped();
    void skipped_round_lands_on_next_unsolved_round();
    void deals_follow_the_seeded_generator();
    void hints_data();
    void hints();
    void totals_count_shared_targets_once();
    void display_tokens_data();
    void display_tokens();
    void sub_words_data();
    void sub_words();
    void pieces_data();
    void pieces();
    void snapshot_round_trip();
    void restore_data();
    void restore();
    void restore_deals_afresh_from_the_generator();
    void empty_puzzle_judges_nothing();
};

// The words in "before" are played first and decide which round, and so which wheel, the judged
// word meets. With "دست" and "دوست" played, round 0 is complete and the word is judged on the
// letters of "باران".
void TestPuzzle::submit_judges_words_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("coins");
    QTest::addColumn<bool>("round_done");

    QTest::newRow("target that is also a dictionary word") << QStringList{} << "دست" << int(Puzzle::HIT_TARGET) << 0 << false;
    QTest::newRow("last target of the round") << QStringList{"دست"} << "دوست" << int(Puzzle::HIT_TARGET) << 0 << true;
    // A hidden word pays 25 coins a letter: 50 for two, 75 for three and 100 for four. Targets pay
    // nothing here.
    QTest::newRow("three-letter hidden word") << QStringList{} << "سود" << int(Puzzle::HIT_BONUS) << 75 << false;
    QTest::newRow("two-letter hidden word") << QStringList{} << "دو" << int(Puzzle::HIT_BONUS) << 50 << false;
    QTest::newRow("four-letter hidden word") << QStringList{"دست", "دوست"} << "بران" << int(Puzzle::HIT_BONUS) << 100 << false;
    // The word is in the dictionary and its letter is on the wheel, yet it is refused: a hidden
    // word needs at least two letters.
    QTest::newRow("one-letter dictionary word") << QStringList{} << "و" << int(Puzzle::HIT_INVALID) << 0 << false;
    QTest::newRow("letter used more often than held") << QStringList{"دست", "دوست"} << "نان" << int(Puzzle::HIT_INVALID) << 0 << false;
    QTest::newRow("letter twice, wheel holds it twice") << QStringList{"دست", "دوست"} << "باران" << int(Puzzle::HIT_TARGET) << 0 << false;
    QTest::newRow("composable but unknown") << QStringList{} << "ستود" << int(Puzzle::HIT_INVALID) << 0 << false;
    // Being a target of a later round is not enough. The word must also be spelled from the
    // present wheel, which has no "ب".
    QTest::newRow("target of the next round, not on this wheel") << QStringList{} << "بار" << int(Puzzle::HIT_INVALID) << 0 << false;
    QTest::newRow("empty word") << QStringList{} << "" << int(Puzzle::HIT_INVALID) << 0 << false;
    QTest::newRow("solved target again") << QStringList{"دست"} << "دست" << int(Puzzle::HIT_DUP) << 0 << false;
    QTest::newRow("hidden word again") << QStringList{"سود"} << "سود" << int(Puzzle::HIT_DUP) << 0 << false;
    // "ابر" is a dictionary word that round 1's wheel could spell, but once all five targets are
    // solved nothing is judged any more.
    QTest::newRow("after the level is done")
        << QStringList{"دست", "دوست", "بار", "باران", "تو"} << "ابر" << int(Puzzle::HIT_INVALID) << 0 << false;
}

void TestPuzzle::submit_judges_words()
{
    QFETCH(QStringList, before);
    QFETCH(QString, word);
    QFETCH(int, kind);
    QFETCH(int, coins);
    QFETCH(bool, round_done);

    const WordSet words = dictionary();
    Puzzle puzzle(three_rounds(), &words, 7);
    for (const QString &w : before)
        puzzle.submit(w);
    // Taken after the opening moves, so the checks below show that a refused or repeated word
    // leaves both lists as they were.
    const QStringList solved_before = puzzle.solved();
    const QStringList bonus_before = puzzle.bonus_found();

    const Puzzle::SubmitResult r = puzzle.submit(word);
    QCOMPARE(r.word, word);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(r.coins, coins);
    QCOMPARE(r.round_done, round_done);
    // False in every row: no judged word here finishes the level, and a word sent after the end
    // does not report the finish again.
    QCOMPARE(r.level_done, false);
    if (kind != Puzzle::HIT_TARGET)
        QCOMPARE(puzzle.solved(), solved_before);
    if (kind != Puzzle::HIT_BONUS)
        QCOMPARE(puzzle.bonus_found(), bonus_before);
    else
        QVERIFY(puzzle.is_bonus_found(word));
}

void TestPuzzle::letters_are_code_points_data()
{
    QTest::addColumn<QStringList>("wheel");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("composable");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("coins");

    // "𝔸" is two UTF-16 units but one letter.
    QTest::newRow("astral letter alone is one letter") << QStringList{"𝔸", "ب"} << "𝔸" << true << int(Puzzle::HIT_INVALID) << 0;
    // Three UTF-16 units but two letters, so the reward is 50 and not 75.
    QTest::newRow("astral letter in a two-letter word") << QStringList{"𝔸", "ب"} << "𝔸ب" << true << int(Puzzle::HIT_BONUS) << 50;
    QTest::newRow("astral letter twice, held once") << QStringList{"𝔸", "ب"} << "𝔸𝔸" << false << int(Puzzle::HIT_INVALID) << 0;
    // The entry equals the whole word, yet it cannot supply it, since a wheel entry counts only if
    // it is exactly one letter.
    QTest::newRow("entry of two letters is never usable") << QStringList{"دو", "س"} << "دو" << false << int(Puzzle::HIT_INVALID) << 0;
    // The empty entry is passed over and does not spoil the letters beside it.
    QTest::newRow("empty entry is never usable") << QStringList{"", "د", "و"} << "دو" << true << int(Puzzle::HIT_BONUS) << 50;
    // U+D835 is the first half of the pair that encodes "𝔸". Matching by UTF-16 unit would find it
    // on the wheel; matching by letter does not.
    QTest::newRow("half of a surrogate pair is not the letter")
        << QStringList{"𝔸", "ب"} << QString(QChar(u'\xD835')) + "ب" << false << int(Puzzle::HIT_INVALID) << 0;
}

void TestPuzzle::letters_are_code_points()
{
    QFETCH(QStringList, wheel);
    QFETCH(QString, word);
    QFETCH(bool, composable);
    QFETCH(int, kind);
    QFETCH(int, coins);

    const WordSet words = dictionary();
    // No row can spell "zz", so the only outcomes are a hidden word or a refusal.
    Puzzle puzzle(one_round(wheel, {"zz"}), &words, 1);
    // Asked separately from the verdict because the two can differ: "𝔸" alone can be composed and
    // is still refused as too short.
    QCOMPARE(puzzle.composable(word), composable);
    const Puzzle::SubmitResult r = puzzle.submit(word);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(r.coins, coins);
    QCOMPARE(Puzzle::bonus_coins(u"𝔸ب"), 50);
}

void TestPuzzle::later_round_target_is_taken_early_and_its_round_skipped()
{
    const WordSet words = dictionary();
    Puzzle puzzle(three_rounds(), &words, 3);

    Puzzle::SubmitResult r = puzzle.submit("تو"); // round 2's target, spelled on round 0's wheel
    QCOMPARE(int(r.kind), int(Puzzle::HIT_TARGET));
    QVERIFY(!r.round_done);
    // Solving a word of round 2 does not move the game: round 0 stays current until its own two
    // targets are found.
    QCOMPARE(puzzle.round_idx(), 0);

    QVERIFY(!puzzle.submit("دست").round_done);
    r = puzzle.submit("دوست");
    QVERIFY(r.round_done);
    QVERIFY(!r.level_done);
    QCOMPARE(puzzle.round_idx(), 1);
    QCOMPARE(sorted(puzzle.wheel()), sorted(puzzle.rounds()[1].wheel));

    QCOMPARE(int(puzzle.submit("بار").kind), int(Puzzle::HIT_TARGET));
    // Round 2's only target was solved at the start, so completing round 1 leaves no round to
    // play, and one submit reports both the round and the level as done.
    r = puzzle.submit("باران");
    QVERIFY(r.round_done);
    QVERIFY(r.level_done);
    QVERIFY(puzzle.done());
    // After the end the index equals the number of rounds, one past the last. The current round is
    // then an empty Round and the next target an empty string, so neither reads past the list.
    QCOMPARE(puzzle.round_idx(), 3);
    QCOMPARE(puzzle.current_round(), Round{});
    QCOMPARE(puzzle.next_target(), QString());
}

void TestPuzzle::skipped_round_lands_on_next_unsolved_round()
{
    // A null dictionary is allowed: targets are still judged, as the moves below rely on.
    Puzzle puzzle(four_rounds(), nullptr, 3);
    for (const QString &w : QStringList{"تو", "دست", "دوست", "بار"})
        puzzle.submit(w);
    const Puzzle::SubmitResult r = puzzle.submit("باران");
    QVERIFY(r.round_done);
    QVERIFY(!r.level_done);
    // Round 1 is complete and round 2 has nothing left, so the index goes from 1 straight to 3 and
    // the wheel holds the letters of "ماه".
    QCOMPARE(puzzle.round_idx(), 3);
    QCOMPARE(sorted(puzzle.wheel()), sorted(QStringList{"م", "ا", "ه"}));
    QCOMPARE(puzzle.next_target(), QString("ماه"));
}

void TestPuzzle::deals_follow_the_seeded_generator()
{
    const Level level = three_rounds();
    Rng mirror(2024);
    Puzzle puzzle(level, nullptr, 2024);
    // The constructor deals round 0 with the first shuffle of a generator seeded like the mirror.
    QCOMPARE(puzzle.wheel(), dealt(level.rounds[0].wheel, mirror));

    // Shuffling again starts from the order now on the wheel, not from the round's own list, so
    // the expected order must be copied before the call.
    QStringList expected = puzzle.wheel();
    mirror.shuffle(expected);
    puzzle.shuffle_wheel();
    QCOMPARE(puzzle.wheel(), expected);

    puzzle.submit("دست");
    puzzle.submit("دوست");
    // Matches only if round 1 is dealt when it is reached and judging words draws nothing. Any
    // extra draw would put the puzzle and the mirror out of step.
    QCOMPARE(puzzle.wheel(), dealt(level.rounds[1].wheel, mirror));

    // Same seed, same wheels: the day's proverb deals alike on every device.
    Puzzle again(level, nullptr, 2024);
    QCOMPARE(again.wheel(), Puzzle(level, nullptr, 2024).wheel());
    // Starting again seeds the generator anew, so the wheel equals the first deal of a fresh one
    // and does not continue the earlier draws.
    again.start(level, 2024);
    Rng fresh(2024);
    QCOMPARE(again.wheel(), dealt(level.rounds[0].wheel, fresh));
}

// A hint shows one more letter of the first unsolved target of the current round. If that would
// leave a single letter hidden, it shows the whole word and solves it. Five letters go 1, 2, 3, 5;
// three go 1, 3; two go straight to 2. The -1 stands beside an empty hint and is not compared.
void TestPuzzle::hints_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("words");     // returned by each hint in turn
    QTest::addColumn<QList<int>>("reveals");    // reveal count of that word after the hint
    QTest::addColumn<int>("hints_used");
    QTest::addColumn<int>("round_idx");
    QTest::addColumn<bool>("done");

    const QStringList wheel{"ب", "ا", "ر", "ا", "ن"};
    // Seven calls but six hints used: the last call finds the level done, returns an empty string
    // and is not counted.
    QTest::newRow("five letters, then three, then nothing")
        << one_round(wheel, {"باران", "بار"}) << QStringList{}
        << QStringList{"باران", "باران", "باران", "باران", "بار", "بار", ""}
        << QList<int>{1, 2, 3, 5, 1, 3, -1} << 6 << 1 << true;
    QTest::newRow("two-letter word is solved by its first hint")
        << one_round({"د", "و"}, {"دو"}) << QStringList{} << QStringList{"دو", ""} << QList<int>{2, -1} << 1 << 1 << true;
    QTest::newRow("skips a target the player found")
        << one_round(wheel, {"باران", "بار"}) << QStringList{"باران"} << QStringList{"بار", "بار", ""}
        << QList<int>{1, 3, -1} << 2 << 1 << true;
    // "دست" is already found, so three hints finish "دوست" and with it round 0. Round 1 is dealt
    // at once, and the fourth hint opens its first target, "بار".
    QTest::newRow("solving the round by hints deals the next")
        << three_rounds() << QStringList{"دست"} << QStringList{"دوست", "دوست", "دوست", "بار"}
        << QList<int>{1, 2, 4, 1} << 4 << 1 << false;
}

void TestPuzzle::hints()
{
    QFETCH(Level, level);
    QFETCH(QStringList, before);
    QFETCH(QStringList, words);
    QFETCH(QList<int>, reveals);
    QFETCH(int, hints_used);
    QFETCH(int, round_idx);
    QFETCH(bool, done);

    Puzzle puzzle(level, nullptr, 5);
    // Checked and not just played, because a mistyped opening word would leave the hints on
    // another target.
    for (const QString &w : before)
        QCOMPARE(int(puzzle.submit(w).kind), int(Puzzle::HIT_TARGET));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString got = puzzle.hint();
        QCOMPARE(got, words[i]);
        // An empty word has no reveal count to look up.
        if (got.isEmpty())
            continue;
        QCOMPARE(puzzle.revealed().value(got), reveals[i]);
        // The length is counted in code points, the unit in which letters are revealed. A word
        // must be solved exactly when all its letters show, and not one hint sooner.
        const bool whole = reveals[i] == int(text_units::code_point_count(got));
        QCOMPARE(puzzle.is_solved(got), whole);
    }
    QCOMPARE(puzzle.hints_used(), hints_used);
    QCOMPARE(puzzle.round_idx(), round_idx);
    QCOMPARE(puzzle.done(), done);
}

void TestPuzzle::totals_count_shared_targets_once()
{
    Level level;
    level.rounds = {round_of({"د", "س", "ت", "و"}, {"دست", "تو"}), round_of({"ب", "ا", "ر", "ت", "و"}, {"تو", "بار"})};
    Puzzle puzzle(level, nullptr, 9);
    // The two rounds list four targets, but "تو" is in both, so the level has three different
    // ones.
    QCOMPARE(puzzle.total_targets(), 3);
    puzzle.submit("دست");
    const Puzzle::SubmitResult r = puzzle.submit("تو");
    QVERIFY(r.round_done);
    QCOMPARE(puzzle.solved_count(), 2);
    // The shared word counts for round 1 too, so its other target finishes the level.
    QVERIFY(puzzle.submit("بار").level_done);
    // Solving "تو" on round 0 counted once in the total although it also served round 1.
    QCOMPARE(puzzle.solved_count(), 3);
}

// The text is cut into tokens at spaces, and each token lists the targets found inside it. A token
// without a target, even an empty one, counts as solved, so it carries "S" but no "T".
void TestPuzzle::display_tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<QStringList>("tokens"); // tok|target|solved|subs|reveal

    const QString zwnj = QString(Puzzle::ZWNJ);
    const QStringList targets{"دست", "تو", "ماه"};
    QTest::newRow("plain words") << "دست تو را" << targets << QJsonObject{}
                                 << QStringList{"دست|T|-|دست|", "تو|T|-|تو|", "را|-|S||"};
    QTest::newRow("double space gives an empty piece")
        << "دست  تو" << targets << QJsonObject{} << QStringList{"دست|T|-|دست|", "|-|S||", "تو|T|-|تو|"};
    QTest::newRow("empty text gives one empty token") << "" << targets << QJsonObject{} << QStringList{"|-|S||"};
    // The token keeps its marks for display, while the target found in it is the bare word.
    QTest::newRow("guillemet, target and comma") << "«دست، بود" << targets << QJsonObject{}
                                                 << QStringList{"«دست،|T|-|دست|", "بود|-|S||"};
    QTest::newRow("two targets joined by a non-joiner")
        << "دست" + zwnj + "تو" << targets << QJsonObject{} << QStringList{"دست" + zwnj + "تو|T|-|دست,تو|"};
    QTest::newRow("repeated sub-word is listed again")
        << "دست" + zwnj + "دست دست" << targets << QJsonObject{}
        << QStringList{"دست" + zwnj + "دست|T|-|دست,دست|", "دست|T|-|دست|"};
    QTest::newRow("punctuation alone") << "(!) ؟" << targets << QJsonObject{} << QStringList{"(!)|-|S||", "؟|-|S||"};
    // "دست" is solved but "تو" is not, so the joined token is still open. Its reveal list leaves
    // out the solved word, although the state holds a count for both, and gives only "تو=1".
    QTest::newRow("solved and revealed")
        << "دست" + zwnj + "تو ماه." << targets
        << QJsonObject{{"solved", QJsonArray{"دست"}}, {"revealed", QJsonObject{{"دست", 1}, {"تو", 1}}}}
        << QStringList{"دست" + zwnj + "تو|T|-|دست,تو|تو=1", "ماه.|T|-|ماه|"};
    // A joined token is solved only when each target in it is. With "دست" and "تو" both found, the
    // first token closes and "ماه" stays open.
    QTest::newRow("every target of a piece solved")
        << "دست" + zwnj + "تو ماه" << targets << QJsonObject{{"solved", QJsonArray{"دست", "تو"}}}
        << QStringList{"دست" + zwnj + "تو|T|S|دست,تو|", "ماه|T|-|ماه|"};
}

void TestPuzzle::display_tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, targets);
    QFETCH(QJsonObject, state);
    QFETCH(QStringList, tokens);

    Level level = one_round({"د", "س", "ت", "و", "م", "ا", "ه"}, targets, text);
    Puzzle puzzle(level, nullptr, 1);
    // The state is put in through restore() instead of play, so a row can set any mix of solved
    // and revealed words directly.
    puzzle.restore(state);
    QCOMPARE(describe(puzzle.display_tokens()), tokens);
}

void TestPuzzle::sub_words_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QStringList>("subs");
    const QString zwnj = QString(Puzzle::ZWNJ);
    QTest::newRow("parentheses") << "(دست)" << QStringList{"دست"};
    // The same run of marks stands before and after the word, so each mark is tried at both ends.
    QTest::newRow("every punctuation mark") << "،؟!.:؛«»()دست،؟!.:؛«»()" << QStringList{"دست"};
    QTest::newRow("non-joiner splits") << "می" + zwnj + "رود" << QStringList{"می", "رود"};
    // Marks also split in the middle of a piece; they are not just trimmed from its ends.
    QTest::newRow("marks between words") << "دست؛تو" << QStringList{"دست", "تو"};
    QTest::newRow("marks only") << "«»" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
    // Only the listed marks separate words. The Latin comma is not among them, so this piece would
    // not match the target "دست".
    QTest::newRow("latin comma is part of the word") << "دست," << QStringList{"دست,"};
}

void TestPuzzle::sub_words()
{
    QFETCH(QString, piece);
    QFETCH(QStringList, subs);
    QCOMPARE(Puzzle::sub_words(piece), subs);
}

// Each single space is a cut, so two in a row, or one at either end, give an empty piece. Joining
// the pieces with one space gives the text back unchanged.
void TestPuzzle::pieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("single spaces") << "دست تو" << QStringList{"دست", "تو"};
    QTest::newRow("two spaces") << "دست  تو" << QStringList{"دست", "", "تو"};
    QTest::newRow("leading and trailing space") << " دست " << QStringList{"", "دست", ""};
    QTest::newRow("empty") << "" << QStringList{""};
}

void TestPuzzle::pieces()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(Puzzle::pieces(text), pieces);
}

// Plays into round 1 with an early target, two hidden words and two hints, so that each field of
// the snapshot has something to keep.
void TestPuzzle::snapshot_round_trip()
{
    const WordSet words = dictionary();
    Puzzle played(three_rounds(), &words, 11);
    played.submit("تو");
    played.submit("سود");
    played.hint(); // "دست": one letter shown
    played.submit("دست");
    played.submit("دوست");
    // "دست" and "دوست" have completed round 0, so this hidden word is spelled on round 1's wheel.
    played.submit("ابر");
    played.hint(); // "بار"

    const QJsonObject snap = played.snapshot();
    QCOMPARE(snap.value("id").toString(), QString("dust"));
    QCOMPARE(snap.value("round").toInt(), 1);
    // Solved words are kept in the order they were found, so the early "تو" comes before the words
    // of round 0.
    QCOMPARE(snap.value("solved").toArray(), (QJsonArray{"تو", "دست", "دوست"}));
    QCOMPARE(snap.value("bonus").toArray(), (QJsonArray{"سود", "ابر"}));
    // The count for "دست" stays after the word is solved.
    QCOMPARE(snap.value("revealed").toObject(), (QJsonObject{{"دست", 1}, {"بار", 1}}));
    QCOMPARE(snap.value("hints").toInt(), 2);
    QCOMPARE(snap.value("done").toBool(), false);

    Puzzle resumed(three_rounds(), &words, 11);
    resumed.restore(snap);
    QCOMPARE(resumed.snapshot(), snap);
    // Hidden words come back with the snapshot too, so one found before it was taken cannot pay a
    // second time.
    QCOMPARE(int(resumed.submit("ابر").kind), int(Puzzle::HIT_DUP));
    QCOMPARE(int(resumed.submit("باران").kind), int(Puzzle::HIT_TARGET));
    // One letter of "بار" was restored as shown. The next hint would leave one hidden, so it gives
    // the whole word, and with "تو" already solved that ends the level.
    QCOMPARE(resumed.hint(), QString("بار"));
    QVERIFY(resumed.done());
    QCOMPARE(resumed.snapshot().value("done").toBool(), true);
}

void TestPuzzle::restore_data()
{
    QTest::addColumn<QJsonObject>("snapshot");
    QTest::addColumn<int>("round_idx");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("solved");
    QTest::addColumn<QStringList>("bonus");
    QTest::addColumn<QJsonObject>("revealed");
    QTest::addColumn<int>("hints");

    const QJsonArray all{"دست", "دوست", "بار", "باران", "تو"};
    QTest::newRow("empty snapshot is a fresh puzzle")
        << QJsonObject{} << 0 << false << QStringList{} << QStringList{} << QJsonObject{} << 0;
    // The position is worked out from the solved words alone: with all five present the index is 3
    // and the level is done, against both the flag and the stored round.
    QTest::newRow("all solved is done whatever the flag says")
        << QJsonObject{{"solved", all}, {"done", false}, {"round", 0}} << 3 << true
        << QStringList{"دست", "دوست", "بار", "باران", "تو"} << QStringList{} << QJsonObject{} << 0;
    QTest::newRow("a done flag with rounds left to play is not done")
        << QJsonObject{{"solved", QJsonArray{"دست"}}, {"done", true}} << 0 << false << QStringList{"دست"} << QStringList{}
        << QJsonObject{} << 0;
    // Round 0 is complete and passed over. Round 2 is complete as well, but the search stops at
    // round 1, the first with a target left.
    QTest::newRow("leading solved rounds are passed over, the stored round is not read")
        << QJsonObject{{"solved", QJsonArray{"دست", "دوست", "تو"}}, {"round", 0}} << 1 << false
        << QStringList{"دست", "دوست", "تو"} << QStringList{} << QJsonObject{} << 0;
    QTest::newRow("wrong types count as empty")
        << QJsonObject{{"solved", "دست"}, {"bonus", 5}, {"revealed", QJsonArray{1}}, {"hints", "3"}, {"done", "yes"}} << 0
        << false << QStringList{} << QStringList{} << QJsonObject{} << 0;
    // "سود" is no target, so it drops out of the solved and revealed words but stays as a hidden
    // word. Repeats, empty strings and values of the wrong type go. A count of 99 is cut to the
    // four letters of "دوست", -2 is raised to 0, and so are the -4 hints.
    QTest::newRow("foreign words and bad counts are dropped")
        << QJsonObject{{"solved", QJsonArray{"سود", 4, "دست", "دست"}},
                       {"bonus", QJsonArray{"سود", "", "سود", true}},
                       {"revealed", QJsonObject{{"دوست", 99}, {"بار", -2}, {"سود", 1}, {"باران", "2"}}},
                       {"hints", -4}}
        << 0 << false << QStringList{"دست"} << QStringList{"سود"} << QJsonObject{{"دوست", 4}, {"بار", 0}} << 0;
}

void TestPuzzle::restore()
{
    QFETCH(QJsonObject, snapshot);
    QFETCH(int, round_idx);
    QFETCH(bool, done);
    QFETCH(QStringList, solved);
    QFETCH(QStringList, bonus);
    QFETCH(QJsonObject, revealed);
    QFETCH(int, hints);

    const WordSet words = dictionary();
    Puzzle puzzle(three_rounds(), &words, 13);
    // Gives the puzzle a solved word, a hidden word and then a hint before the restore. A restore
    // that merged instead of replacing would leave traces of them in the empty-snapshot row.
    for (const QString &w : QStringList{"دست", "سود"})
        puzzle.submit(w);
    puzzle.hint();

    puzzle.restore(snapshot);
    QCOMPARE(puzzle.round_idx(), round_idx);
    QCOMPARE(puzzle.done(), done);
    QCOMPARE(puzzle.solved(), solved);
    QCOMPARE(puzzle.bonus_found(), bonus);
    QCOMPARE(puzzle.snapshot().value("revealed").toObject(), revealed);
    QCOMPARE(puzzle.hints_used(), hints);
    // After the end the current round is an empty Round, so there are no letters to compare the
    // wheel with.
    if (!done)
        QCOMPARE(sorted(puzzle.wheel()), sorted(puzzle.current_round().wheel));
}

void TestPuzzle::restore_deals_afresh_from_the_generator()
{
    const Level level = three_rounds();
    Rng mirror(77);
    Puzzle puzzle(level, nullptr, 77);
    // The result is dropped on purpose: the call only moves the mirror past the deal the
    // constructor has already made.
    dealt(level.rounds[0].wheel, mirror);
    puzzle.restore(QJsonObject{{"solved", QJsonArray{"دست", "دوست"}}});
    // The restore carries on with the same generator and shuffles once, for the round it lands on.
    // The solved round 0 it passes over costs no draw.
    QCOMPARE(puzzle.wheel(), dealt(level.rounds[1].wheel, mirror));
}

// A level without rounds must be harmless to play: "سود" is in the dictionary but is refused, and
// a hint gives an empty string without being counted.
void TestPuzzle::empty_puzzle_judges_nothing()
{
    const WordSet words = dictionary();
    Puzzle puzzle(Level{}, &words, 1);
    QVERIFY(puzzle.wheel().isEmpty());
    QCOMPARE(puzzle.current_round(), Round{});
    QCOMPARE(int(puzzle.submit("سود").kind), int(Puzzle::HIT_INVALID));
    QCOMPARE(puzzle.hint(), QString());
    QCOMPARE(puzzle.hints_used(), 0);
    QCOMPARE(puzzle.total_targets(), 0);
}

QTEST_APPLESS_MAIN(TestPuzzle)
#include "test_puzzle.moc"
