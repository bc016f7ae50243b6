// The word-list reader: the texts of a file's `words` list, once each, and
// nothing from a broken file or one without such a list.
#include "rules/word_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

// A second reader built on Qt's parser. A document that fails to parse has an empty object, whose
// missing member turns into an empty array, so errors end as an empty list without a check. The
// set finds repeats, the list keeps the order of first appearance.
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

} // namespace

// The reader is held to Qt's own parser, both in what it refuses and in what it lets through. The
// last test covers the WordSet that read() returns.
class TestWordList : public QObject
{
    Q_OBJECT
private slots:
    void cases_data();
    void cases();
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
    // Of the seven entries only the first survives. The others are skipped without spoiling the
    // file, and the text inside the nested list is not picked up.
    QTest::newRow("entries that are not texts") << QByteArray("{\"words\":[\"آب\",7,null,[\"باد\"],{},\"\",\"آب\"]}")
                                                << QStringList{"آب"};
    // The doubled backslashes leave the escapes for the JSON reader to resolve. Hex digits come in
    // both cases, and the zero-width non-joiner must stay in the word.
    QTest::newRow("escapes") << QByteArray("{\"words\":[\"\\u0645\\u06cc\\u200c\\u0631\\u0648\\u062F\",\"a\\\"b\\\\\"]}")
                             << QStringList{"می\u200Cرود", "a\"b\\"};
    // The "!" keeps the second text different from the first, which would otherwise be dropped as
    // a repeat.
    QTest::newRow("surrogate pair escaped and raw")
        << QByteArray("{\"words\":[\"\\ud83d\\ude00\",\"\xF0\x9F\x98\x80!\"]}") << QStringList{"😀", "😀!"};
    QTest::newRow("last words member wins") << QByteArray("{\"words\":[\"آب\"],\"words\":[\"باد\"]}")
                                            << QStringList{"باد"};
    // The later member replaces the earlier one even when it is unusable; there is no falling back
    // to the first list.
    QTest::newRow("last words member not a list") << QByteArray("{\"words\":[\"آب\"],\"words\":3}") << QStringList{};
    QTest::newRow("words not a list") << QByteArray("{\"words\":\"آب\"}") << QStringList{};
    QTest::newRow("no words member") << QByteArray("{\"levels\":[]}") << QStringList{};
    QTest::newRow("a list at the top") << QByteArray("[\"آب\"]") << QStringList{};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("garbage after") << QByteArray("{\"words\":[\"آب\"]} x") << QStringList{};
    QTest::newRow("trailing comma") << QByteArray("{\"words\":[\"آب\",]}") << QStringList{};
    QTest::newRow("unterminated text") << QByteArray("{\"words\":[\"آب]}") << QStringList{};
    // One malformed sequence in a text voids the whole file, not just that entry, here and in the
    // next three rows.
    QTest::newRow("overlong UTF-8") << QByteArray("{\"words\":[\"\xC0\xAF\"]}") << QStringList{};
    QTest::newRow("encoded surrogate") << QByteArray("{\"words\":[\"\xED\xA0\x80\"]}") << QStringList{};
    QTest::newRow("past U+10FFFF") << QByteArray("{\"words\":[\"\xF4\x90\x80\x80\"]}") << QStringList{};
    QTest::newRow("truncated UTF-8") << QByteArray("{\"words\":[\"\xD8\"]}") << QStringList{};
    // The list itself is fine, but an error in a member the reader has no use for still rejects
    // the file.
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
    // The table is checked against Qt first, so a wrong expectation shows up here and not as a
    // fault of the reader.
    QCOMPARE(reference(json), words);
    QCOMPARE(word_list::read(json).words(), words);
}


void TestWordList::deep_nesting_does_not_overflow()
{
    // A parser that recurses once per bracket could run out of stack here. Qt refuses such depth
    // with an error, so the reference is empty, and the reader must agree although a good list
    // follows the brackets.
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
    // given[1] is the word of 4095 letters, so the repeat has to be recognised by the other way of
    // measuring. Empty words are refused as well.
    QVERIFY(!set.insert(given[1]));
    QVERIFY(!set.insert(u""));
    // Squeezing comes before the checks, so that order and lookups are tested on the squeezed set.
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
