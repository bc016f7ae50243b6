// The validator finds each kind of fault in a small catalogue or word list, and
// the statistics count what the game will see.
#include "test_content_fixture.h"

#include <QTest>

#include <algorithm>

using namespace content_fixture;

namespace {

// One good level: every check passes on it.
QJsonObject good_level(const QString &id = QStringLiteral("m1"))
{
    // The two rounds split the text's longer words between them, and each wheel holds exactly the
    // letters of its targets: 2 + 4 = 6 for از and حرکت, 3 + 4 = 7 for خدا and برکت. The word تو
    // is in the text but is no target, which lets the coverage rows tell a missing target from a
    // missing word of the text. The quotation marks and the comma show that punctuation in a text
    // is accepted.
    return QJsonObject{
        {"id", id},
        {"text", QStringLiteral("«از تو حرکت، از خدا برکت»")},
        {"meaning", QStringLiteral("تلاش کن.")},
        {"meaning_en", QStringLiteral("Work hard.")},
        {"rounds",
         QJsonArray{QJsonObject{{"targets", QJsonArray{QStringLiteral("از"), QStringLiteral("حرکت")}},
                                {"wheel", QJsonArray{"ا", "ز", "ح", "ر", "ک", "ت"}}},
                    QJsonObject{{"targets", QJsonArray{QStringLiteral("خدا"), QStringLiteral("برکت")}},
                                {"wheel", QJsonArray{"خ", "د", "ا", "ب", "ر", "ک", "ت"}}}}},
    };
}

// The root holds nothing but "levels", so these catalogues carry no schedule; the row that tests a
// schedule builds its own root.
QByteArray catalogue_json(const QJsonArray &levels)
{
    return QJsonDocument(QJsonObject{{"levels", levels}}).toJson();
}

// Gives back a copy of the level with one key of one round replaced, so the caller's level stays
// good. The index counts from 0 while the tool's messages count rounds from 1: index 1 shows up as
// "round 2". The round must exist already.
QJsonObject with_round(QJsonObject level, int index, const QString &key, const QJsonValue &value)
{
    // Qt's JSON getters hand out copies, so the changed round has to go back into the array and
    // the array back into the level; leaving out either step would lose the change.
    QJsonArray rounds = level.value("rounds").toArray();
    QJsonObject round = rounds[index].toObject();
    round.insert(key, value);
    rounds[index] = round;
    level.insert("rounds", rounds);
    return level;
}

// The level comes in by value, so the shared good level of a table is never altered. An existing
// key is overwritten, not added a second time.
QJsonObject with(QJsonObject level, const QString &key, const QJsonValue &value)
{
    level.insert(key, value);
    return level;
}

// Writes the three input files under fixed names and runs the validator on them. The folder
// belongs to the caller and has to live until the run is over; a second call on the same folder
// overwrites the first one's files.
Run validate(const QTemporaryDir &dir, const QByteArray &catalogue, const QByteArray &words,
             const QStringList &drop = {})
{
    write_bytes(dir.filePath("masal.json"), catalogue);
    write_bytes(dir.filePath("words.json"), words);
    // Without drop words the file is just this header line, and it is still passed to the tool, so
    // an empty drop list is part of most runs here.
    QByteArray drop_tsv = "word\treason\n";
    for (const QString &w : drop)
        drop_tsv += w.toUtf8() + "\tnot a word\n";
    write_bytes(dir.filePath("drop.tsv"), drop_tsv);
    return run_tool({"validate", "--catalogue", dir.filePath("masal.json"), "--words", dir.filePath("words.json"),
                     "--drop", dir.filePath("drop.tsv")});
}

// Every target and word of good_level()'s text, and two more.
const QStringList GOOD_WORDS{QStringLiteral("از"),   QStringLiteral("تو"),  QStringLiteral("حرکت"), QStringLiteral("خدا"),
                             QStringLiteral("برکت"), QStringLiteral("دست"), QStringLiteral("کتاب")};

// Works on its own copy, so GOOD_WORDS stays whole for the next row, and takes out each occurrence
// of the word.
QStringList without(QStringList words, const QString &word)
{
    words.removeAll(word);
    return words;
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row of that table. A new kind of fault therefore usually needs a new row and no new slot.
class TestContentChecks : public QObject
{
    Q_OBJECT
private slots:
    void good_files_pass();
    void catalogue_faults_data();
    void catalogue_faults();
    void word_list_faults_data();
    void word_list_faults();
    void coverage_faults_data();
    void coverage_faults();
    void drop_list_excuses_a_word_of_the_text();
    void stats_of_a_small_catalogue();
    void stats_with_the_hand_lists();
};

// Both levels have the same text and differ in id alone, so a repeated text is no fault. The list
// also holds دست and کتاب, which no text here uses, so spare words are fine too. The output is
// compared before the status so that a failure shows the validator's own lines.
void TestContentChecks::good_files_pass()
{
    QTemporaryDir dir;
    const Run r = validate(dir, catalogue_json({good_level("m1"), good_level("m2")}), words_json(GOOD_WORDS));
    QCOMPARE(r.out, QString());
    QCOMPARE(r.status, 0);
}

void TestContentChecks::catalogue_faults_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QString>("problem");
    // One good level serves as the base of the rows; with() and with_round() return changed
    // copies, so a row cannot spoil the next.
    const QJsonObject g = good_level();
    auto row = [](const char *name, const QJsonArray &levels, const QString &problem) {
        QTest::newRow(name) << catalogue_json(levels) << problem;
    };
    // A level without an id is named by its place in the list, counted from 1.
    row("empty id", {good_level(""), g}, "#1: empty id");
    row("duplicate id", {g, g}, "m1: duplicate id");
    row("no rounds", {with(g, "rounds", QJsonArray{})}, "m1: no rounds");
    row("round without targets", {with_round(g, 1, "targets", QJsonArray{})}, "m1: round 2: no target");
    // The wheel has lost its ت, which حرکت needs; از can still be spelled from what is left.
    row("target the wheel cannot spell", {with_round(g, 0, "wheel", QJsonArray{"ا", "ز", "ح", "ر", "ک"})},
        QStringLiteral("m1: round 1: target \"حرکت\" cannot be spelled from its wheel"));
    // Letters are used up as they are placed: ززا takes two ز and the wheel has one. A check that
    // merely asked whether each letter occurs would let it pass.
    row("letter needed twice", {with_round(g, 0, "targets", QJsonArray{QStringLiteral("ززا")})},
        QStringLiteral("m1: round 1: target \"ززا\" cannot be spelled from its wheel"));
    // خدا is a word of the text and fits the wheel of round 2, but round 1 has neither خ nor د. A
    // target is held against the wheel of its own round.
    row("target of another round's wheel only", {with_round(g, 0, "targets", QJsonArray{QStringLiteral("خدا")})},
        QStringLiteral("m1: round 1: target \"خدا\" cannot be spelled from its wheel"));
    // The wheel can spell حر and the text contains it as the start of حرکت, so this row fails if
    // targets are searched for as substrings instead of whole words.
    row("target not in the text", {with_round(g, 0, "targets", QJsonArray{QStringLiteral("حر")})},
        QStringLiteral("m1: round 1: target \"حر\" is not a word of the text"));
    // The same for the end of a word: رکت is the tail of برکت.
    row("target only part of a word", {with_round(g, 1, "targets", QJsonArray{QStringLiteral("رکت")})},
        QStringLiteral("m1: round 2: target \"رکت\" is not a word of the text"));
    row("one-letter target", {with_round(g, 0, "targets", QJsonArray{QStringLiteral("ز")})},
        QStringLiteral("m1: round 1: target \"ز\" is shorter than 2 letters"));
    // The letters are all still there, but ا and ز are joined in one entry, and an entry has to be
    // one letter.
    row("wheel entry of two letters", {with_round(g, 0, "wheel", QJsonArray{"از", "ح", "ر", "ک", "ت"})},
        QStringLiteral("m1: round 1: wheel entry \"از\" is not a single letter"));
    // The targets can still be spelled; the extra entry is a Persian digit, so being a single
    // character is not enough.
    row("wheel entry not a letter", {with_round(g, 0, "wheel", QJsonArray{"ا", "ز", "ح", "ر", "ک", "ت", "۲"})},
        QStringLiteral("m1: round 1: wheel entry \"۲\" is not a single letter"));
    row("arabic yeh in the text", {with(g, "text", QStringLiteral("از تو حرکت، از خدا برکت ي"))},
        "m1: text holds an Arabic yeh or kaf");
    // The inner call changes the wheel and the outer one the targets of the same round. With the
    // Arabic kaf in both places the target can still be spelled, so the spelling check alone would
    // not notice the wrong letter.
    row("arabic kaf in a target and wheel",
        {with_round(with_round(g, 0, "wheel", QJsonArray{"ا", "ز", "ح", "ر", "ك", "ت"}), 0, "targets",
                    QJsonArray{QStringLiteral("حركت")})},
        QStringLiteral("m1: round 1: target \"حركت\" holds an Arabic yeh or kaf"));
    // One message covers both letters; the Arabic kaf in كن sets it off here.
    row("arabic yeh in the meaning", {with(g, "meaning", QStringLiteral("تلاش كن"))},
        "m1: meaning holds an Arabic yeh or kaf");
    row("two spaces", {with(g, "text", QStringLiteral("از تو  حرکت، از خدا برکت"))}, "m1: text holds two spaces in a row");
    row("leading space", {with(g, "text", QStringLiteral(" از تو حرکت، از خدا برکت"))},
        "m1: text begins or ends with a space");
    row("trailing space", {with(g, "text", QStringLiteral("از تو حرکت، از خدا برکت "))},
        "m1: text begins or ends with a space");
    // A lone space counts as empty, so blank text cannot pass for a meaning.
    row("empty meaning", {with(g, "meaning", " ")}, "m1: meaning is empty");
    row("no English meaning", {with(g, "meaning_en", "")}, "m1: meaning_en is empty");
    // A single Persian word within an otherwise English sentence is enough to be reported.
    row("Persian in the English meaning", {with(g, "meaning_en", QStringLiteral("Work hard (تلاش)."))},
        "m1: meaning_en holds Persian or Arabic letters");
    row("empty text", {with(g, "text", "")}, "m1: text is empty");
    // With no level to name, the line begins with "catalogue" instead of an id.
    row("no levels", {}, "catalogue: no levels");
    // A bare number has no id either, so it is named by its place: the second entry is #2.
    row("entry that is no record", {g, 7}, "#2: not a level record");
    // These two rows bypass the helper because their bytes are no list of levels. Broken JSON and
    // a "levels" value of the wrong type give the same message.
    QTest::newRow("not json") << QByteArray("{\"levels\": [") << QString("catalogue: not an object with a \"levels\" list");
    QTest::newRow("levels not a list") << QByteArray("{\"levels\": {}}")
                                       << QString("catalogue: not an object with a \"levels\" list");
}

// One fault can lead to several lines: ززا, for example, is no word of the text either. So it is
// enough that some line begins with the expected problem. Status 1 means that the validator ran
// and found faults.
void TestContentChecks::catalogue_faults()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const Run r = validate(dir, catalogue, words_json(GOOD_WORDS));
    QCOMPARE(r.status, 1);
    // The output ends in a newline; the empty piece after it has to be skipped, or it would fail
    // the check that each line names a place.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(problem); }),
             qPrintable(r.out));
    // Every line names where the fault is.
    for (const QString &line : lines)
        QVERIFY2(line.contains(": "), qPrintable(line));
}

void TestContentChecks::word_list_faults_data()
{
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<QString>("problem");
    auto row = [](const char *name, const QStringList &words, const QString &problem) {
        QTest::newRow(name) << words_json(words) << problem;
    };
    // The list has a good word beside the bad one, and the message quotes the bad one.
    row("arabic yeh", {QStringLiteral("دست"), QStringLiteral("كتاب")},
        QStringLiteral("words: \"كتاب\" holds an Arabic yeh or kaf"));
    // The non-joiner is invisible in an editor, so it is written as an escape in both the word and
    // the message.
    row("zwnj", {QStringLiteral("می\u200Cرود")}, QStringLiteral("words: \"می\u200Cرود\" holds a zero-width non-joiner"));
    // The letter ئ is refused, so this spelling cannot be listed, although the word itself is
    // common.
    row("hamza form", {QStringLiteral("مسئله")},
        QStringLiteral("words: \"مسئله\" holds a character that is not a Persian letter"));
    // Three letters is an allowed length, so the alphabet is what fails here.
    row("latin letters", {QStringLiteral("abc")}, QStringLiteral("words: \"abc\" holds a character that is not a Persian letter"));
    row("one letter", {QStringLiteral("د")}, QStringLiteral("words: \"د\" is not 2 to 8 letters long"));
    row("nine letters", {QStringLiteral("کتابخانهها")}, QStringLiteral("words: \"کتابخانهها\" is not 2 to 8 letters long"));
    row("listed twice", {QStringLiteral("دست"), QStringLiteral("دست")}, QStringLiteral("words: \"دست\" is listed twice"));
    row("empty list", {}, QStringLiteral("words: the list is empty"));
    // The key is "word" instead of "words". A file of the wrong shape must be reported and not
    // read as an empty list.
    QTest::newRow("not a word list") << QByteArray("{\"word\": []}") << QString("not an object with a \"words\" list");
}

// The lists in these rows lack words of the good level's text, so coverage lines can appear beside
// the expected one. That is why the output is searched, not compared whole.
void TestContentChecks::word_list_faults()
{
    QFETCH(QByteArray, words);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const Run r = validate(dir, catalogue_json({good_level()}), words);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.out.contains(problem), qPrintable(r.out));
}

// These rows each hold exactly one fault, because the test compares the complete output.
void TestContentChecks::coverage_faults_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("drop");
    QTest::addColumn<QString>("problem");
    const QByteArray good = catalogue_json({good_level()});
    // حرکت is both a target and a word of the text, yet one line is expected: a missing target is
    // not reported again as a missing word.
    QTest::newRow("target missing") << good << without(GOOD_WORDS, QStringLiteral("حرکت")) << QStringList{}
                                    << QStringLiteral("m1: target \"حرکت\" is not in the word list");
    QTest::newRow("word of the text missing") << good << without(GOOD_WORDS, QStringLiteral("تو")) << QStringList{}
                                              << QStringLiteral("m1: \"تو\" of the text is not in the word list");
    // کتاب is in no text or round, so the clash between the two lists is the one thing to report.
    QTest::newRow("drop-list word in the list") << good << GOOD_WORDS << QStringList{QStringLiteral("کتاب")}
                                                << QStringLiteral("words: \"کتاب\" is on the drop list");
    // The ids are dealt one a day from first_day: m2 on 20261230, m9 on 20261231, m1 on 20270101.
    // The message must give the day worked out for m9, not its index.
    QJsonObject root{{"levels", QJsonArray{good_level("m1"), good_level("m2")}},
                     {"schedule", QJsonObject{{"first_day", "20261230"}, {"ids", QJsonArray{"m2", "m9", "m1"}}}}};
    QTest::newRow("schedule names no level") << QJsonDocument(root).toJson() << GOOD_WORDS << QStringList{}
                                             << QStringLiteral("schedule: 20261231 names \"m9\", which is no level");
}

// The whole output is compared, so an additional line fails the test as surely as a missing one.
void TestContentChecks::coverage_faults()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QStringList, words);
    QFETCH(QStringList, drop);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const Run r = validate(dir, catalogue, words_json(words), drop);
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, problem + u'\n');
}

// An affix or a spoken form of a text is no word, so it may be missing from the list.
void TestContentChecks::drop_list_excuses_a_word_of_the_text()
{
    // The same catalogue and word list give a fault in the coverage table; putting تو on the drop
    // list is the one difference, and it silences the validator.
    QTemporaryDir dir;
    const Run r = validate(dir, catalogue_json({good_level()}), words_json(without(GOOD_WORDS, QStringLiteral("تو"))),
                           {QStringLiteral("تو")});
    QCOMPARE(r.out, QString());
    QCOMPARE(r.status, 0);
}

void TestContentChecks::stats_of_a_small_catalogue()
{
    // The two targets share the letter س, so four wheel letters serve five target letters. There
    // is no meaning_en, which the statistics do not mind.
    QJsonObject second{
        {"id", "m2"},
        {"text", QStringLiteral("سر دست")},
        {"meaning", QStringLiteral("معنی")},
        {"rounds", QJsonArray{QJsonObject{{"targets", QJsonArray{QStringLiteral("سر"), QStringLiteral("دست")}},
                                          {"wheel", QJsonArray{"س", "ر", "د", "ت"}}}}},
    };
    QTemporaryDir dir;
    write_bytes(dir.filePath("masal.json"), catalogue_json({good_level(), second}));
    // m1, round 1 (ا ز ح ر ک ت): راز, تاک, ترک, حرکات: 4.
    // m1, round 2 (خ د ا ب ر ک ت): خاک, کتاب, دختر, درخت, ترک, تاک: 6; برکت is a target of the level.
    // m2 (س ر د ت): سرد, درست: 2; دست is its own target.
    write_bytes(dir.filePath("words.json"),
                words_json({QStringLiteral("راز"), QStringLiteral("تاک"), QStringLiteral("ترک"), QStringLiteral("حرکات"),
                            QStringLiteral("خاک"), QStringLiteral("کتاب"), QStringLiteral("دختر"), QStringLiteral("درخت"),
                            QStringLiteral("برکت"), QStringLiteral("سرد"), QStringLiteral("درست"), QStringLiteral("دست")}));
    // Neither hand list is passed, so the expected output has no lines about everyday or dropped
    // words.
    const Run r = run_tool({"stats", "--catalogue", dir.filePath("masal.json"), "--words", dir.filePath("words.json")});
    QCOMPARE(r.status, 0);
    // The complete output is compared, so names and order of the lines are fixed too. Wheel sizes
    // 6, 7 and 4 have the median 6. For the coins, each level gives 150 once plus 25 a letter: m2
    // has 7 letters, 150 + 175 = 325; m1 has 29, 150 + 725 = 875. With two levels the median is
    // their mean, 600. ترک and تاک fit both wheels of m1 but pay once. Words on equally many
    // wheels follow in letter order.
    QCOMPARE(r.out, QStringLiteral("levels 2\n"
                                   "rounds 3\n"
                                   "targets 6\n"
                                   "wheel_min 4\n"
                                   "wheel_median 6\n"
                                   "wheel_max 7\n"
                                   "hidden_per_round_min 2\n"
                                   "hidden_per_round_median 4\n"
                                   "hidden_per_round_max 6\n"
                                   // 150 and 25 a letter: m2 سرد، درست; m1 the 29 letters of its 8 distinct words.
                                   "coins_per_level_min 325\n"
                                   "coins_per_level_median 600\n"
                                   "coins_per_level_max 875\n"
                                   "words 12\n"
                                   "most_wheels_1 تاک:2\n"
                                   "most_wheels_2 ترک:2\n"
                                   "most_wheels_3 حرکات:1\n"
                                   "most_wheels_4 خاک:1\n"
                                   "most_wheels_5 دختر:1\n"
                                   "most_wheels_6 درخت:1\n"
                                   "most_wheels_7 درست:1\n"
                                   "most_wheels_8 راز:1\n"
                                   "most_wheels_9 سرد:1\n"
                                   "most_wheels_10 کتاب:1\n"));
}

// Leaves خدا, a target, out of the word list and checks how the two hand lists are counted against
// that list.
void TestContentChecks::stats_with_the_hand_lists()
{
    QTemporaryDir dir;
    write_bytes(dir.filePath("masal.json"), catalogue_json({good_level()}));
    write_bytes(dir.filePath("words.json"), words_json(without(GOOD_WORDS, QStringLiteral("خدا"))));
    // The heading and the blank line are not counted, which leaves four words. پتو is not in the
    // word list, so 3 of 4 are accepted: 75.0.
    write_bytes(dir.filePath("everyday.txt"), QStringLiteral("# heading\nدست\nکتاب\n\nپتو\nتو\n").toUtf8());
    // Both dropped words are still in the word list, hence drop_words_accepted 2. کتاب also stays
    // among the accepted everyday words, since those are held against the word list alone.
    write_bytes(dir.filePath("drop.tsv"), QStringLiteral("word\treason\nکتاب\tfor the test\nاز\tfor the test\n").toUtf8());
    const Run r = run_tool({"stats", "--catalogue", dir.filePath("masal.json"), "--words", dir.filePath("words.json"),
                            "--everyday", dir.filePath("everyday.txt"), "--drop", dir.filePath("drop.tsv")});
    QCOMPARE(r.status, 0);
    // Whole lines are looked up, so "targets_refused 1" cannot match a longer number. خدا counts
    // as a refused target and not again as a refused word of the text, which stays at 0.
    const QStringList out = r.out_lines();
    for (const char *line : {"everyday_words 4", "everyday_accepted 3", "everyday_coverage 75.0", "everyday_refused پتو",
                             "targets_refused 1", "text_words_refused 0", "drop_words_accepted 2"})
        QVERIFY2(out.contains(QString::fromUtf8(line)), qPrintable(QString::fromUtf8(line) + "\n" + r.out));
}

// Makes a main without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestContentChecks)
#include "test_content_checks.moc"
