// The level builder's rules, on small sources built by the tool.
#include "test_content_fixture.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace content_fixture;

namespace {

// Writes small proverb, override and word sources into a temporary folder, runs the tool's build
// command on them and reads the resulting catalogue back as JSON. Most tests go through one helper
// that does all three steps, then compare rounds and wheels with hand-written values or with a
// wheel worked out here. The tests of bad sources write their files directly, since they need
// tables the helper would not produce. Each run has its own temporary folder, so no test depends
// on another.
struct Built
{
    Run run;
    QJsonArray levels;
    QString catalogue_path;
};

// Does not judge the run: a caller checks run.status before it looks into levels. The folder
// belongs to the caller and must outlive any use of catalogue_path, which points into it.
Built build(const QTemporaryDir &dir, const QList<QStringList> &proverbs, const QByteArray &overrides = "{}",
            const QStringList &words = {})
{
    write_bytes(dir.filePath("proverbs.tsv"), proverbs_tsv(proverbs));
    write_bytes(dir.filePath("overrides.json"), overrides);
    write_bytes(dir.filePath("words.json"), words_json(words));
    Built b;
    b.catalogue_path = dir.filePath("masal.json");
    b.run = run_tool({"build", "--proverbs", dir.filePath("proverbs.tsv"), "--overrides", dir.filePath("overrides.json"),
                      "--words", dir.filePath("words.json"), "--out", b.catalogue_path});
    b.levels = levels_of(b.catalogue_path);
    return b;
}

// One QChar counts as one letter, which suits the Persian words here. A zero-width non-joiner
// would count as a letter too, so words are split at it before they get this far.
QStringList letters(const QString &word)
{
    QStringList out;
    for (QChar c : word)
        out.append(QString(c));
    return out;
}

// Worked out here, independently of the tool: each letter as often as the most demanding word needs it.
QStringList smallest_multiset(const QStringList &words)
{
    QMap<QString, int> need;
    for (const QString &w : words) {
        QMap<QString, int> mine;
        for (const QString &l : letters(w))
            ++mine[l];
        // Keeps the larger count instead of adding. For سر and دست the shared س is needed once by
        // each word and so stays at one, giving ت د ر س: four letters, not five.
        for (auto it = mine.cbegin(); it != mine.cend(); ++it)
            need[it.key()] = std::max(need.value(it.key()), it.value());
    }
    QStringList out;
    // QMap walks its keys in ascending order, so the result is already sorted and can be compared
    // with sorted(wheel) as it is.
    for (auto it = need.cbegin(); it != need.cend(); ++it) {
        for (int i = 0; i < it.value(); ++i)
            out.append(it.key());
    }
    return out;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QSet<QString> sub_words(const QString &text)
{
    QString spaced = text;
    for (QChar c : QStringLiteral("،؟!.:؛«»()\u200C"))
        spaced.replace(c, u' ');
    const QStringList parts = spaced.split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(parts.begin(), parts.end());
}

// Keeps the order of rounds and of targets within them, so a comparison with its result checks the
// order as well as the words.
QList<QStringList> rounds_of(const QJsonObject &level)
{
    QList<QStringList> out;
    for (const QJsonValue &r : level.value("rounds").toArray())
        out.append(texts(r.toObject().value("targets")));
    return out;
}

} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row. The names and types given to QFETCH must match the columns added there.
class TestContentBuilder : public QObject
{
    Q_OBJECT
private slots:
    void round_rules_data();
    void round_rules();
    void wheel_counts_each_letter_once_per_word();
    void no_two_words_fit_one_wheel();
    void extra_letter_data();
    void extra_letter();
    void overrides_win_data();
    void overrides_win();
    void bad_sources_data();
    void bad_sources();
    void campaign_runs_from_short_to_long();
    void both_meanings_reach_the_catalogue();
};

void TestContentBuilder::round_rules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("min_rounds");
    QTest::addColumn<int>("max_rounds");
    QTest::newRow("two words") << QStringLiteral("کوه موش") << 1 << 1;
    QTest::newRow("punctuation and zwnj") << QStringLiteral("«از تو حرکت، از خدا برکت.»") << 1 << 3;
    // کتابخانه alone has eight letters, one more than a target may have, so it must stay out of
    // the rounds while shorter words of the text are still used.
    QTest::newRow("word longer than seven letters")
        << QStringLiteral("کتابخانه‌ها پر از کتاب است") << 1 << 3;
    QTest::newRow("eleven words") << QStringLiteral("هر چه بگندد نمکش می‌زنند، وای به روزی که بگندد نمک") << 3 << 3;
    // The single letter و is too short for a target. That leaves twelve words, exactly what three
    // rounds of four can hold.
    QTest::newRow("thirteen words")
        << QStringLiteral("کار هر بز نیست خرمن کوفتن، گاو نر می‌خواهد و مرد کهن") << 3 << 3;
}

void TestContentBuilder::round_rules()
{
    QFETCH(QString, text);
    QFETCH(int, min_rounds);
    QFETCH(int, max_rounds);
    QTemporaryDir dir;
    const Built b = build(dir, {{"x1", text, QStringLiteral("معنی")}});
    QVERIFY2(b.run.status == 0, qPrintable(b.run.err));
    QCOMPARE(b.levels.size(), 1);
    const QJsonObject level = b.levels[0].toObject();
    // Taken from the text stored in the catalogue, not from the source row, so each target is
    // checked against the text it is shipped with.
    const QSet<QString> in_text = sub_words(level.value("text").toString());
    const QJsonArray rounds = level.value("rounds").toArray();
    QVERIFY(rounds.size() >= min_rounds && rounds.size() <= max_rounds);
    for (const QJsonValue &r : rounds) {
        const QStringList targets = texts(r.toObject().value("targets"));
        const QStringList wheel = texts(r.toObject().value("wheel"));
        // The lower bound of two suits the texts of these rows and is not a rule for every level:
        // no_two_words_fit_one_wheel expects rounds with a single target.
        QVERIFY2(targets.size() >= 2 && targets.size() <= 4, qPrintable(targets.join(u',')));
        for (const QString &t : targets) {
            QVERIFY2(t.size() >= 2 && t.size() <= 7, qPrintable(t));
            QVERIFY2(in_text.contains(t), qPrintable(t));
        }
        // No word list, so no extra letter: exactly the smallest wheel.
        QCOMPARE(sorted(wheel), smallest_multiset(targets));
        QVERIFY(wheel.size() <= 8);
    }
}

void TestContentBuilder::wheel_counts_each_letter_once_per_word()
{
    QTemporaryDir dir;
    const Built b = build(dir, {{"x1", QStringLiteral("بابا نان داد"), QStringLiteral("معنی")}});
    QVERIFY2(b.run.status == 0, qPrintable(b.run.err));
    const QJsonArray rounds = b.levels[0].toObject().value("rounds").toArray();
    // Counting each letter by its most demanding word gives 2 + 2 + 2 + 2 = 8, just within the
    // limit for a wheel. Adding up the words would give 4 + 3 + 3 = 10, and they could not share a
    // round.
    QCOMPARE(rounds.size(), 1);
    // ا twice (بابا), ب twice, د twice (داد), ن twice (نان): not the sum over the words.
    QCOMPARE(sorted(texts(rounds[0].toObject().value("wheel"))),
             sorted(letters(QStringLiteral("ااببددنن"))));
}

void TestContentBuilder::no_two_words_fit_one_wheel()
{
    // Any two of the three words need nine letters, so each gets a round of its own.
    QTemporaryDir dir;
    const Built b = build(dir, {{"x1", QStringLiteral("مهمان حبیب خداست"), QStringLiteral("معنی")}});
    QVERIFY2(b.run.status == 0, qPrintable(b.run.err));
    // مهمان and خداست share only ا, so they need 5 + 5 - 1 = 9 letters. حبیب shares nothing with
    // either, so it needs 4 + 5 = 9 with each. The rounds are expected in the order of the text.
    const QList<QStringList> expected{{QStringLiteral("مهمان")}, {QStringLiteral("حبیب")}, {QStringLiteral("خداست")}};
    QCOMPARE(rounds_of(b.levels[0].toObject()), expected);
}

void TestContentBuilder::extra_letter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("override_json");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("wheel"); // of the first round
    const QString text = QStringLiteral("سر دست");
    QTest::newRow("no word list") << text << QByteArray("{}") << QStringList{} << QStringLiteral("تدرس");
    // Adding م makes all three listed words possible on the first wheel, which is gain enough for
    // a fifth letter.
    QTest::newRow("three more words")
        << text << QByteArray("{}")
        << QStringList{QStringLiteral("دستم"), QStringLiteral("مرد"), QStringLiteral("سرم")} << QStringLiteral("تدرسم");
    // Here م would bring in دستم alone. The rows show that one new word is too few and three are
    // enough; a gain of exactly two is not covered.
    QTest::newRow("one more word is not enough")
        << text << QByteArray("{}") << QStringList{QStringLiteral("دستم")} << QStringLiteral("تدرس");
    // All three can be spelled from ت د ر س already, so no added letter can be credited with them.
    QTest::newRow("words already spelled are no gain")
        << text << QByteArray("{}") << QStringList{QStringLiteral("درست"), QStringLiteral("ترس"), QStringLiteral("سرد")}
        << QStringLiteral("تدرس");
    // Two letters compete: م brings دستم, مرد and سرم, while ی brings only دستی and سری, so م is
    // taken.
    QTest::newRow("the letter adding most wins")
        << text << QByteArray("{}")
        << QStringList{QStringLiteral("دستم"), QStringLiteral("مرد"), QStringLiteral("سرم"), QStringLiteral("دستی"),
                       QStringLiteral("سری")}
        << QStringLiteral("تدرسم");
    // دستم is a target of the second round, so only مرد would be new on the first wheel.
    QTest::newRow("targets of the level are no gain")
        << QStringLiteral("سر دست دستم من") << QByteArray(R"({"x1": {"rounds": [["سر", "دست"], ["دستم", "من"]]}})")
        << QStringList{QStringLiteral("دستم"), QStringLiteral("مرد")} << QStringLiteral("تدرس");
    // The targets need م ر غ ا ز س ت, seven letters. Adding ی would spell all three listed words,
    // a gain that suffices in an earlier row, so the size of the wheel is what rules it out.
    QTest::newRow("a wheel of seven gets none")
        << QStringLiteral("مرغ همسایه غاز است") << QByteArray(R"({"x1": {"rounds": [["مرغ", "غاز", "است"]]}})")
        << QStringList{QStringLiteral("مرغی"), QStringLiteral("غازی"), QStringLiteral("ماستی")}
        << QStringLiteral("اترزسغم");
}

void TestContentBuilder::extra_letter()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, override_json);
    QFETCH(QStringList, words);
    QFETCH(QString, wheel);
    QTemporaryDir dir;
    const Built b = build(dir, {{"x1", text, QStringLiteral("معنی")}}, override_json, words);
    QVERIFY2(b.run.status == 0, qPrintable(b.run.err));
    const QJsonArray rounds = b.levels[0].toObject().value("rounds").toArray();
    // Both sides are sorted because the order of letters on a built wheel is not part of the rule;
    // only which letters it holds, and how often, matters.
    QCOMPARE(sorted(texts(rounds[0].toObject().value("wheel"))), sorted(letters(wheel)));
}

// The targets row lists برکت before حرکت in its override but expects them in the order of the
// text. The rows that give rounds expect the order written by hand.
void TestContentBuilder::overrides_win_data()
{
    QTest::addColumn<QByteArray>("override_json");
    QTest::addColumn<QList<QStringList>>("rounds");
    // Wheels for the leading rounds; an empty list leaves the wheels of that row unchecked.
    QTest::addColumn<QStringList>("wheels");
    // Left to itself the builder blanks all five words.
    QTest::newRow("targets") << QByteArray(R"({"x1": {"targets": ["برکت", "حرکت"]}})")
                             << QList<QStringList>{{QStringLiteral("حرکت"), QStringLiteral("برکت")}} << QStringList{};
    // خدا and برکت come first here although the text opens with از تو, so the split is seen to be
    // kept and not sorted back into text order.
    QTest::newRow("round split")
        << QByteArray(R"({"x1": {"rounds": [["خدا", "برکت"], ["از", "تو"]]}})")
        << QList<QStringList>{{QStringLiteral("خدا"), QStringLiteral("برکت")}, {QStringLiteral("از"), QStringLiteral("تو")}}
        << QStringList{};
    // The hand wheel carries a ی that neither از nor تو needs, and it must survive. The second
    // round expects the seven letters that خدا and برکت need between them.
    QTest::newRow("wheel")
        << QByteArray(R"({"x1": {"rounds": [["از", "تو"], ["خدا", "برکت"]], "wheels": ["یوتزا", ""]}})")
        << QList<QStringList>{{QStringLiteral("از"), QStringLiteral("تو")}, {QStringLiteral("خدا"), QStringLiteral("برکت")}}
        << QStringList{QStringLiteral("یوتزا"), QStringLiteral("ابتخدرک")};
}

void TestContentBuilder::overrides_win()
{
    QFETCH(QByteArray, override_json);
    QFETCH(QList<QStringList>, rounds);
    QFETCH(QStringList, wheels);
    QTemporaryDir dir;
    const Built b = build(dir, {{"x1", QStringLiteral("از تو حرکت، از خدا برکت"), QStringLiteral("معنی")}}, override_json);
    QVERIFY2(b.run.status == 0, qPrintable(b.run.err));
    const QJsonObject level = b.levels[0].toObject();
    QCOMPARE(rounds_of(level), rounds);
    const QJsonArray built = level.value("rounds").toArray();
    for (qsizetype i = 0; i < wheels.size(); ++i) {
        const QStringList wheel = texts(built[i].toObject().value("wheel"));
        // Only the first round is compared letter by letter in order. A new row with a hand wheel
        // in a later round would have its letters checked but not their order.
        if (i == 0)
            QCOMPARE(wheel, letters(wheels[i])); // a hand wheel keeps its order
        else
            QCOMPARE(sorted(wheel), sorted(letters(wheels[i])));
    }
}

void TestContentBuilder::bad_sources_data()
{
    QTest::addColumn<QByteArray>("tsv");
    QTest::addColumn<QByteArray>("override_json");
    QTest::addColumn<QString>("message");
    // A valid source shared by the rows that test overrides, so any failure there comes from the
    // override alone.
    const QByteArray good = proverbs_tsv({{"x1", QStringLiteral("از تو حرکت، از خدا برکت"), QStringLiteral("معنی")}});
    QTest::newRow("target not in the text") << good << QByteArray(R"({"x1": {"targets": ["حرکت", "نان"]}})")
                                            << QStringLiteral("x1: override target \"نان\" is not a word of the text");
    // ازت spells از but has no و for تو.
    QTest::newRow("wheel cannot spell a target")
        << good << QByteArray(R"({"x1": {"rounds": [["از", "تو"]], "wheels": ["ازت"]}})")
        << QStringLiteral("x1: override wheel of round 1 cannot spell \"تو\"");
    // These nine letters can spell both targets, so length is the only ground for refusal.
    QTest::newRow("wheel of nine letters")
        << good << QByteArray(R"({"x1": {"rounds": [["از", "تو"]], "wheels": ["ازتوابپجچ"]}})")
        << QStringLiteral("x1: override wheel of round 1 holds more than 8 letters");
    // The four words have 2 + 2 + 4 + 3 = 11 letters; sharing one ا and one ت brings the wheel to
    // 9, still one too many.
    QTest::newRow("hand split needing nine letters")
        << good << QByteArray(R"({"x1": {"rounds": [["از", "تو", "حرکت", "خدا"]]}})")
        << QStringLiteral("x1: round 1 needs a wheel of 9 letters, more than 8");
    QTest::newRow("wheels without rounds") << good << QByteArray(R"({"x1": {"wheels": ["ازتو"]}})")
                                           << QStringLiteral("x1: \"wheels\" needs \"rounds\"");
    // One letter short of the real field "targets". The build must stop at it, or a slip of the
    // pen in the overrides would go unnoticed.
    QTest::newRow("unknown field") << good << QByteArray(R"({"x1": {"target": ["از"]}})")
                                   << QStringLiteral("x1: unknown field \"target\"");
    QTest::newRow("override of a missing proverb")
        << good << QByteArray(R"({"x9": {"targets": ["از"]}})")
        << QStringLiteral("x9: override for a proverb that does not exist");
    QTest::newRow("malformed overrides") << good << QByteArray("{") << QStringLiteral("not a JSON object");
    QTest::newRow("duplicate id")
        << proverbs_tsv({{"x1", QStringLiteral("کوه موش"), QStringLiteral("معنی")},
                         {"x1", QStringLiteral("سر دست"), QStringLiteral("معنی")}})
        << QByteArray("{}") << QStringLiteral("x1: duplicate id (line 3)");
    QTest::newRow("missing meaning column")
        << QByteArray("id\ttext\tmeaning\tmeaning_en\nx1\tکوه موش\n") << QByteArray("{}")
        << QStringLiteral("line 2: 2 fields");
    QTest::newRow("missing English meaning column")
        << QByteArray("id\ttext\tmeaning\tmeaning_en\nx1\tکوه موش\tمعنی\n") << QByteArray("{}")
        << QStringLiteral("line 2: 3 fields, expected id, text, meaning and meaning_en");
    QTest::newRow("no header line") << QByteArray("x1\tکوه موش\tمعنی\n") << QByteArray("{}")
                                    << QStringLiteral("line 1: expected the header");
    // و is a single letter and the rest are digits, so nothing in the text can become a target.
    QTest::newRow("no word a wheel can hold")
        << proverbs_tsv({{"x1", QStringLiteral("۱۲ و ۳"), QStringLiteral("معنی")}}) << QByteArray("{}")
        << QStringLiteral("x1: no split into rounds");
}

void TestContentBuilder::bad_sources()
{
    QFETCH(QByteArray, tsv);
    QFETCH(QByteArray, override_json);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Written as raw bytes because several rows need a broken table, which build() has no way to
    // pass on: it takes separate fields and formats them itself.
    write_bytes(dir.filePath("proverbs.tsv"), tsv);
    write_bytes(dir.filePath("overrides.json"), override_json);
    write_bytes(dir.filePath("words.json"), words_json({}));
    const Run r = run_tool({"build", "--proverbs", dir.filePath("proverbs.tsv"), "--overrides",
                            dir.filePath("overrides.json"), "--words", dir.filePath("words.json"), "--out",
                            dir.filePath("masal.json")});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The folder is new for each row, so a catalogue found here could only come from the failed
    // run.
    QVERIFY(!QFile::exists(dir.filePath("masal.json")));
}

void TestContentBuilder::campaign_runs_from_short_to_long()
{
    QTemporaryDir dir;
    // Given from longest to shortest, eleven, six and two words, so a build that merely kept the
    // order of the source would fail.
    const Built b = build(dir, {{"long", QStringLiteral("هر چه بگندد نمکش می‌زنند، وای به روزی که بگندد نمک"), QStringLiteral("معنی")},
                                {"mid", QStringLiteral("از تو حرکت، از خدا برکت"), QStringLiteral("معنی")},
                                {"short", QStringLiteral("کوه موش"), QStringLiteral("معنی")}});
    QVERIFY2(b.run.status == 0, qPrintable(b.run.err));
    QStringList order;
    for (const QJsonValue &l : b.levels)
        order.append(l.toObject().value("id").toString());
    QCOMPARE(order, (QStringList{"short", "mid", "long"}));
}

void TestContentBuilder::both_meanings_reach_the_catalogue()
{
    QTemporaryDir dir;
    // Holds a doubled space and an Arabic ك, which must come out as one space and the Persian ک.
    // The English meaning also has spaces at both ends, which must be trimmed.
    const Built b = build(dir, {{"x1", QStringLiteral("از تو حرکت، از خدا برکت"), QStringLiteral("تلاش  كن."),
                                 QStringLiteral(" Do your part  and God will bless it. ")}});
    QCOMPARE(b.run.status, 0);
    QCOMPARE(b.levels.size(), 1);
    const QJsonObject level = b.levels.first().toObject();
    QCOMPARE(level.value("meaning").toString(), QStringLiteral("تلاش کن."));
    QCOMPARE(level.value("meaning_en").toString(), QStringLiteral("Do your part and God will bless it."));
}

QTEST_GUILESS_MAIN(TestContentBuilder)
#include "test_content_builder.moc"
