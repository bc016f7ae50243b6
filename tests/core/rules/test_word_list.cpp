// The word-list reader must read every file exactly as Qt's JSON parser
// would: the same words from a well-formed file, nothing from a broken one.
// Qt's parser is the reference for every case here.
#include "rules/random.h"
#include "rules/word_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

QStringList reference(const QByteArray &json)
{
    QStringList out;
    QSet<QString> seen;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).object().value("words").toArray()) {
        const QString w = v.toString();
        if (v.isString() && !w.isEmpty() && !seen.contains(w)) {
            seen.insert(w);
            out.append(w);
        }
    }
    return out;
}

// A random JSON text: mostly well-formed word lists with other members around
// them, built from pieces that exercise escapes, every UTF-8 length and nesting.
class Generator
{
public:
    explicit Generator(std::uint64_t seed) : _rng(seed) {}

    QByteArray document()
    {
        QByteArray out = pick(4) == 0 ? "\xEF\xBB\xBF" : "";
        out += space() + "{";
        const int members = 1 + int(pick(4));
        for (int i = 0; i < members; ++i) {
            if (i > 0)
                out += ",";
            const bool words = pick(3) != 0;
            out += space() + (words ? QByteArray("\"words\"") : text()) + space() + ":" + space();
            out += words && pick(6) != 0 ? list(0) : value(0);
        }
        return out + "}" + space();
    }

    QByteArray mutate(QByteArray doc)
    {
        const int edits = 1 + int(pick(3));
        for (int i = 0; i < edits && !doc.isEmpty(); ++i) {
            const qsizetype at = qsizetype(pick(std::uint32_t(doc.size())));
            switch (pick(3)) {
            case 0: doc.remove(at, 1); break;
            case 1: doc.insert(at, char(pick(256))); break;
            default: doc[at] = char(pick(256)); break;
            }
        }
        return doc;
    }

private:
    std::uint32_t pick(std::uint32_t n) { return _rng.below(n); }

    QByteArray space()
    {
        static const char *SPACES[] = {"", "", " ", "\n", "\t ", "\r\n  "};
        return SPACES[pick(6)];
    }

    QByteArray text()
    {
        static const char *PIECES[] = {
            "\xD8\xA8", "\xD8\xA7", "\xD8\xAF", "\xDB\x8C", "\xDA\xA9", "\xE2\x80\x8C", "a", "Z", "0", " ",
            "\\\"", "\\\\", "\\/", "\\n", "\\t", "\\b", "\\f", "\\r", "\\u06cc", "\\u200C", "\\ud83d\\ude00",
            "\\uD800", "\xF0\x9F\x93\x9C", "\xE2\x9C\xA8", "\x7F",
        };
        QByteArray out = "\"";
        const int n = int(pick(6));
        for (int i = 0; i < n; ++i)
            out += PIECES[pick(sizeof(PIECES) / sizeof(PIECES[0]))];
        return out + "\"";
    }

    QByteArray list(int depth)
    {
        QByteArray out = "[";
        const int n = int(pick(8));
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                out += "," + space();
            out += pick(5) == 0 ? value(depth + 1) : text();
        }
        return out + "]";
    }

    QByteArray value(int depth)
    {
        static const char *SCALARS[] = {"0", "-12", "3.25", "1e9", "-0.5E-3", "true", "false", "null", "120"};
        switch (depth > 3 ? pick(2) : pick(4)) {
        case 0: return SCALARS[pick(sizeof(SCALARS) / sizeof(SCALARS[0]))];
        case 1: return text();
        case 2: return list(depth + 1);
        default: {
            QByteArray out = "{";
            const int n = int(pick(3));
            for (int i = 0; i < n; ++i)
                out += (i > 0 ? "," : "") + text() + ":" + value(depth + 1);
            return out + "}";
        }
        }
    }

    Rng _rng;
};

} // namespace

class TestWordList : public QObject
{
    Q_OBJECT
private slots:
    void cases_data();
    void cases();
    void agrees_with_qt_on_generated_files();
    void deep_nesting_does_not_overflow();
    void set_grows_word_by_word_and_keeps_long_words();
};

void TestWordList::cases_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << QByteArray("{\"words\":[\"آب\",\"باد\"]}") << QStringList{"آب", "باد"};
    QTest::newRow("spaced") << QByteArray(" {\n \"words\" : [ \"آب\" ,\n\t\"باد\" ] }\r\n") << QStringList{"آب", "باد"};
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"words\":[\"آب\"]}") << QStringList{"آب"};
    QTest::newRow("other members") << QByteArray("{\"v\":2,\"words\":[\"آب\"],\"x\":{\"a\":[1,{\"b\":null}]}}")
                                   << QStringList{"آب"};
    QTest::newRow("entries that are not texts") << QByteArray("{\"words\":[\"آب\",7,null,[\"باد\"],{},\"\",\"آب\"]}")
                                                << QStringList{"آب"};
    QTest::newRow("escapes") << QByteArray("{\"words\":[\"\\u0645\\u06cc\\u200c\\u0631\\u0648\\u062F\",\"a\\\"b\\\\\"]}")
                             << QStringList{"می\u200Cرود", "a\"b\\"};
    QTest::newRow("surrogate pair escaped and raw")
        << QByteArray("{\"words\":[\"\\ud83d\\ude00\",\"\xF0\x9F\x98\x80!\"]}") << QStringList{"😀", "😀!"};
    QTest::newRow("last words member wins") << QByteArray("{\"words\":[\"آب\"],\"words\":[\"باد\"]}")
                                            << QStringList{"باد"};
    QTest::newRow("last words member not a list") << QByteArray("{\"words\":[\"آب\"],\"words\":3}") << QStringList{};
    QTest::newRow("words not a list") << QByteArray("{\"words\":\"آب\"}") << QStringList{};
    QTest::newRow("no words member") << QByteArray("{\"levels\":[]}") << QStringList{};
    QTest::newRow("a list at the top") << QByteArray("[\"آب\"]") << QStringList{};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("garbage after") << QByteArray("{\"words\":[\"آب\"]} x") << QStringList{};
    QTest::newRow("trailing comma") << QByteArray("{\"words\":[\"آب\",]}") << QStringList{};
    QTest::newRow("unterminated text") << QByteArray("{\"words\":[\"آب]}") << QStringList{};
    QTest::newRow("overlong UTF-8") << QByteArray("{\"words\":[\"\xC0\xAF\"]}") << QStringList{};
    QTest::newRow("encoded surrogate") << QByteArray("{\"words\":[\"\xED\xA0\x80\"]}") << QStringList{};
    QTest::newRow("past U+10FFFF") << QByteArray("{\"words\":[\"\xF4\x90\x80\x80\"]}") << QStringList{};
    QTest::newRow("truncated UTF-8") << QByteArray("{\"words\":[\"\xD8\"]}") << QStringList{};
    QTest::newRow("bad number elsewhere") << QByteArray("{\"words\":[\"آب\"],\"n\":01}") << QStringList{};
    // What Qt's parser tolerates beyond the standard, the reader tolerates too.
    QTest::newRow("raw control character") << QByteArray("{\"words\":[\"a\x01\"]}") << QStringList{"a\x01"};
    QTest::newRow("unknown escape") << QByteArray("{\"words\":[\"\\x\"]}") << QStringList{"x"};
    QTest::newRow("short number forms") << QByteArray("{\"words\":[\"آب\"],\"n\":[1.,.5]}") << QStringList{"آب"};
}

void TestWordList::cases()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, words);
    QCOMPARE(reference(json), words);
    QCOMPARE(word_list::read(json).words(), words);
}


void TestWordList::agrees_with_qt_on_generated_files()
{
    Generator gen(20260101);
    int with_words = 0;
    int broken_refused = 0;
    for (int i = 0; i < 4000; ++i) {
        const bool broken = i % 2 == 1;
        QByteArray doc = gen.document();
        if (broken)
            doc = gen.mutate(doc);
        const QStringList expected = reference(doc);
        with_words += expected.isEmpty() ? 0 : 1;
        const QString where = QString("case %1: %2").arg(i).arg(QString::fromLatin1(doc.toPercentEncoding()));

        // Well-formed files take the fast path; a broken one it accepts must read as Qt reads it.
        WordSet fast;
        const bool standard = word_list::read_standard(doc, &fast);
        QVERIFY2(standard || broken, qPrintable("fast path refused " + where));
        broken_refused += broken && !standard ? 1 : 0;
        if (standard && fast.words() != expected)
            QFAIL(qPrintable("fast path differs from Qt on " + where));
        if (word_list::read(doc).words() != expected)
            QFAIL(qPrintable("differs from Qt on " + where));
    }
    // The generator must produce real word lists, not only broken files.
    QVERIFY(with_words > 1000);
    QVERIFY(broken_refused > 500);
}

void TestWordList::deep_nesting_does_not_overflow()
{
    const QByteArray deep = "{\"x\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + ",\"words\":[\"آب\"]}";
    QCOMPARE(word_list::read(deep).words(), reference(deep));
}

void TestWordList::set_grows_word_by_word_and_keeps_long_words()
{
    // No reserve: the index grows as words arrive. Words of 4095 letters and
    // more do not fit the index's length field and are measured another way.
    WordSet set;
    QStringList given;
    const QString long_base(5000, QChar(0x0628));
    for (const qsizetype n : {qsizetype(4094), qsizetype(4095), qsizetype(4096), qsizetype(5000)})
        given.append(long_base.left(n));
    for (int i = 0; i < 3000; ++i)
        given.append(QStringLiteral("\u0648%1").arg(i));
    for (const QString &w : std::as_const(given))
        QVERIFY(set.insert(w));
    QVERIFY(!set.insert(given[1]));
    QVERIFY(!set.insert(u""));
    set.squeeze();

    QCOMPARE(set.size(), given.size());
    QCOMPARE(set.words(), given);
    for (const QString &w : std::as_const(given))
        QVERIFY(set.contains(w));
    QVERIFY(!set.contains(long_base.left(4097)));
    QVERIFY(!set.contains(long_base.left(4095) + QChar(0x0627)));
    QVERIFY(!set.contains(QStringLiteral("\u06483000")));
}

QTEST_APPLESS_MAIN(TestWordList)
#include "test_word_list.moc"
