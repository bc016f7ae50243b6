// Building the hidden-word list from its sources: respelling and filtering,
// two witnesses for every word, the inflection rule, and the hand-kept lists.
#include "test_content_fixture.h"

#include <QTest>

#include <algorithm>

using namespace content_fixture;

namespace {

// Writes small word sources into a temporary folder, runs the tool's words command on them and
// compares the list it makes with the expected one. A Sources value holds the lines of each input;
// build_words turns it into files and the command line, using lines for the plain lists and
// hand_list for the two lists with reasons. The data rows of builds each isolate one rule,
// reports_each_step follows the printed counts, and bad_hand_lists replaces the drop file with
// faulty bytes.
struct Sources
{
    // The rows below fill these members by position, so the order matters: Sources{a, b, c} means
    // dictionary, running text and corpus.
    QStringList dictionary = {};
    QStringList running_text = {};
    QStringList corpus = {}; // "word count" lines
    QStringList proverbs = {};
    QStringList add = {};
    QStringList drop = {};
};

QByteArray lines(const QStringList &list)
{
    // An empty list gives an empty file, not a file with one blank line.
    return list.isEmpty() ? QByteArray() : (list.join(u'\n') + u'\n').toUtf8();
}

QByteArray hand_list(const QStringList &words)
{
    // The note and the header are written even for an empty list, because a file without the
    // header is refused.
    QByteArray out = "# a note\nword\treason\n";
    for (const QString &w : words)
        out += w.toUtf8() + "\tbecause\n";
    return out;
}

// Writes the sources into `dir` and runs `words` on them; the list goes to words.json.
Run build_words(const QTemporaryDir &dir, const Sources &s, const QByteArray &add = {}, const QByteArray &drop = {})
{
    // Each proverb gets an id by position, m1, m2 and so on, and the same meaning. The meaning is
    // not a source of words: it is missing from the expected list of the proverb row.
    QList<QStringList> rows;
    for (qsizetype i = 0; i < s.proverbs.size(); ++i)
        rows.append({QString("m%1").arg(i + 1), s.proverbs[i], QStringLiteral("معنی")});
    write_bytes(dir.filePath("fa.dic"), lines(s.dictionary));
    write_bytes(dir.filePath("running.txt"), lines(s.running_text));
    write_bytes(dir.filePath("corpus.txt"), lines(s.corpus));
    write_bytes(dir.filePath("proverbs.tsv"), proverbs_tsv(rows));
    // Raw bytes, when given, replace the list in `s` altogether; this is how a test supplies a
    // malformed file.
    write_bytes(dir.filePath("add.tsv"), add.isEmpty() ? hand_list(s.add) : add);
    write_bytes(dir.filePath("drop.tsv"), drop.isEmpty() ? hand_list(s.drop) : drop);
    return run_tool({"words", "--dictionary", dir.filePath("fa.dic"), "--running-text", dir.filePath("running.txt"),
                     "--corpus", dir.filePath("corpus.txt"), "--proverbs", dir.filePath("proverbs.tsv"), "--add",
                     dir.filePath("add.tsv"), "--drop", dir.filePath("drop.tsv"), "--out", dir.filePath("words.json")});
}

} // namespace

// Lets QtTest carry Sources in a data column. The macro must stand at global scope, hence after
// the anonymous namespace is closed.
Q_DECLARE_METATYPE(Sources)

class TestContentWords : public QObject
{
    Q_OBJECT
private slots:
    void builds_data();
    void builds();
    void reports_each_step();
    void bad_hand_lists_data();
    void bad_hand_lists();
};

void TestContentWords::builds_data()
{
    QTest::addColumn<Sources>("sources");
    QTest::addColumn<QStringList>("expected");
    // A word in the dictionary and the running text passes every witness check,
    // so the spelling rows use both.
    auto both = [](const QStringList &words) { return Sources{words, words}; };

    // دست is in the dictionary and the running text, سبد in the running text and the subtitles,
    // کتاب in the dictionary and the subtitles. گلدان and میز have one witness each, and a count
    // of 500 does not make up for the second.
    QTest::newRow("two witnesses of three")
        << Sources{{"دست", "کتاب", "گلدان"}, {"دست", "سبد"}, {"کتاب 40", "سبد 30", "میز 500"}}
        << QStringList{"دست", "سبد", "کتاب"};
    // Both words are in the dictionary, so the count alone decides: 18 is enough and 17 is not.
    QTest::newRow("fewer than 18 in the subtitles is no witness")
        << Sources{{"دست", "کتاب"}, {}, {"دست 18", "کتاب 17"}} << QStringList{"دست"};
    // Neither spelling reaches 18 alone; the word passes because respelling comes before the sum,
    // 10 + 10 = 20.
    QTest::newRow("arabic and persian kaf counted together")
        << Sources{{"کتاب"}, {}, {"كتاب 10", "کتاب 10"}} << QStringList{"کتاب"};
    QTest::newRow("arabic yeh and kaf respelled") << both({"كتاب", "يار"}) << QStringList{"کتاب", "یار"};
    QTest::newRow("alef maksura respelled") << both({"حتى"}) << QStringList{"حتی"};
    QTest::newRow("diacritics dropped") << both({"تجمّع", "اُسلو"}) << QStringList{"اسلو", "تجمع"};
    // Unlike the marks in the row above, tanwin is not stripped: the whole word goes, and no حتما
    // is left behind.
    QTest::newRow("tanwin words dropped") << both({"حتماً", "دست"}) << QStringList{"دست"};
    QTest::newRow("zwnj words dropped") << both({"می\u200Cرود", "رود"}) << QStringList{"رود"};
    QTest::newRow("hamza forms and teh marbuta dropped")
        << both({"مسئله", "متأخر", "مؤمن", "صلوة", "ماه"}) << QStringList{"ماه"};
    // کتابخانه has exactly eight letters and stays; with ها it has ten and goes, as does the
    // single letter.
    QTest::newRow("two to eight letters") << both({"د", "دست", "کتابخانه", "کتابخانهها"})
                                          << QStringList{"دست", "کتابخانه"};
    QTest::newRow("duplicates after respelling") << both({"كتاب", "کتاب"}) << QStringList{"کتاب"};
    QTest::newRow("sorted") << both({"یار", "آب", "بار"}) << QStringList{"آب", "بار", "یار"};
    QTest::newRow("hunspell count line and flags") << Sources{{"3", "دست/12", "کتاب", ""}, {"دست", "کتاب"}}
                                                   << QStringList{"دست", "کتاب"};
    QTest::newRow("windows line ends") << both({"دست\r", "کتاب\r"}) << QStringList{"دست", "کتاب"};

    // The three possessives go because their stem کتاب is a word itself; the plural ending ها is
    // not covered by the rule.
    QTest::newRow("a noun with a possessive ending left out")
        << both({"کتاب", "کتابم", "کتابت", "کتابشان", "کتابها"}) << QStringList{"کتاب", "کتابها"};
    // بالش could be read as بال with the ending ش, but بالشها shows that it is a noun of its own,
    // so it is kept.
    QTest::newRow("a word that takes endings itself stays")
        << both({"بال", "بالش", "بالشها"}) << QStringList{"بال", "بالش", "بالشها"};
    // رفتم stands to رفت as کتابم does to کتاب, so these rows guard against the possessive rule
    // taking verb forms with it.
    QTest::newRow("past forms stay") << both({"رفت", "رفتن", "رفتم", "رفتیم"})
                                     << QStringList{"رفت", "رفتم", "رفتن", "رفتیم"};
    QTest::newRow("present forms with ب stay") << both({"ببین", "ببینم", "ببینند", "ببینید"})
                                               << QStringList{"ببین", "ببینم", "ببینند", "ببینید"};
    // Starting with می is not enough to be left out: میز and its plural stay.
    QTest::newRow("present tense joined to می left out")
        << both({"میروم", "میروند", "میروید", "میز", "میزها"}) << QStringList{"میز", "میزها"};
    // کتابم has two witnesses without the dictionary, yet it goes, since its stem is found there.
    QTest::newRow("the rule reads the dictionary for the other sources")
        << Sources{{"کتاب"}, {"کتاب", "کتابم"}, {"کتاب 50", "کتابم 50"}} << QStringList{"کتاب"};

    // A proverb's words need no other witness. Here the zero-width non-joiner separates words,
    // where in a word list it discards the entry, so می comes out alone and needs the drop list.
    // از occurs twice and is listed once.
    Sources proverbs;
    proverbs.proverbs = {"«از تو حرکت، از خدا برکت»", "آب می\u200Cرود"};
    proverbs.drop = {"می"};
    QTest::newRow("proverb words, affixes on the drop list excepted")
        << proverbs << QStringList{"آب", "از", "برکت", "تو", "حرکت", "خدا", "رود"};
    // پتو is in no source and enters by the add list alone, دست leaves despite two witnesses, and
    // کو is on both hand-kept lists. The expected order follows character codes, which put پ after
    // س, unlike the Persian alphabet.
    Sources hand;
    hand.add = {"پتو", "کو"};
    hand.drop = {"کو", "دست"};
    hand.dictionary = {"دست", "سبد"};
    hand.running_text = {"دست", "سبد"};
    QTest::newRow("add list in, drop list out, drop wins") << hand << QStringList{"سبد", "پتو"};
}

void TestContentWords::builds()
{
    QFETCH(Sources, sources);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const Run r = build_words(dir, sources);
    // Checked before the file is read, so a failed run reports its message and not just an empty
    // list.
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(texts(QJsonDocument::fromJson(read_bytes(dir.filePath("words.json"))).object().value("words")), expected);
}

void TestContentWords::reports_each_step()
{
    QTemporaryDir dir;
    // Four words are read and کتابم goes as a possessive, leaving three. Of those دست and کتاب
    // have two witnesses and گلدان one, leaving two, and the added پتو makes three.
    Sources s{{"دست", "کتاب", "کتابم", "گلدان"}, {"دست", "کتابم"}, {"کتاب 40"}};
    s.add = {"پتو"};
    const Run r = build_words(dir, s);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QStringList out = r.out_lines();
    // In each counted line the signed number is the step's change and the next one the size of the
    // list after it.
    for (const char *line : {"+4\t4\tdictionary: read", "-1\t3\tdictionary: possessive or joined-می form",
                             "+2\t2\tin at least two of the three sources", "+1\t3\thand-kept add list (1 entries)",
                             "3 words written to "}) {
        const QString wanted = QString::fromUtf8(line);
        // Only the start of a line is compared, since the last wanted line goes on with a path
        // that differs on each run; other lines may stand between.
        QVERIFY2(std::any_of(out.begin(), out.end(), [&](const QString &l) { return l.startsWith(wanted); }),
                 qPrintable(wanted + "\n" + r.out));
    }
    QVERIFY2(r.out.contains("sha256 "), qPrintable(r.out));
}

void TestContentWords::bad_hand_lists_data()
{
    QTest::addColumn<QByteArray>("drop");
    QTest::addColumn<QString>("message");
    QTest::newRow("no header") << QByteArray("سغد\tnot a word\n") << "the header must be \"word<TAB>reason\"";
    QTest::newRow("no reason") << QByteArray("word\treason\nسغد\n") << "line 2: expected a word and a reason";
    QTest::newRow("listed twice") << QByteArray("word\treason\nسغد\ta\nسغد\tb\n") << "is listed twice";
    // Three characters are within the length limit, so the row fails for its letters alone.
    QTest::newRow("not persian letters") << QByteArray("word\treason\nabc\tlatin\n") << "is not 2 to 8 Persian letters";
}

void TestContentWords::bad_hand_lists()
{
    QFETCH(QByteArray, drop);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The sources and the add list are good, so the drop file is the one cause of the failure.
    const Run r = build_words(dir, Sources{{"دست"}, {"دست"}}, {}, drop);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A refused run must not leave a list behind that could be taken for a finished one.
    QVERIFY(!QFile::exists(dir.filePath("words.json")));
}

QTEST_GUILESS_MAIN(TestContentWords)
#include "test_content_words.moc"
