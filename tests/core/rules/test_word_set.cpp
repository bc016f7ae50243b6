// The hidden-word set: lookups must be exact, whatever the size of the list.
#include "rules/word_set.h"

#include <QTest>

// These tests pin down WordSet as an exact-match set over a list of texts. A table of word lists
// and queries runs through contains(), with a fresh set built for each row. The other tests check
// which texts the constructor keeps and in what order, that assign() and clear() leave nothing of
// the old contents behind, and that lookups stay exact when the index is crowded.
class TestWordSet : public QObject
{
    Q_OBJECT
private slots:
    void contains_data();
    void contains();
    void duplicates_and_empty_texts_are_dropped();
    void assign_replaces_the_contents();
    void large_set_finds_every_word_and_nothing_else();
};

void TestWordSet::contains_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");

    const QStringList persian{"دست", "دوست", "باران", "می\u200Cرود", "شیر"};
    QTest::newRow("present") << persian << "دوست" << true;
    QTest::newRow("absent") << persian << "ماه" << false;
    QTest::newRow("prefix of a word") << persian << "دوس" << false;
    QTest::newRow("word plus a letter") << persian << "دستان" << false;
    QTest::newRow("with its non-joiner") << persian << "می\u200Cرود" << true;
    QTest::newRow("without its non-joiner") << persian << "میرود" << false;
    // The query is spelt with U+064A where the stored word has U+06CC. The two look alike, but the
    // set folds no letters together, so callers must bring a text to the Persian spelling first.
    QTest::newRow("Arabic yeh is another letter") << persian << "شير" << false;
    QTest::newRow("empty query") << persian << "" << false;
    QTest::newRow("empty set") << QStringList{} << "دست" << false;
    // Empty texts are dropped on the way in, so an empty query finds nothing even when the list
    // held one.
    QTest::newRow("only empty texts given") << QStringList{"", ""} << "" << false;
}

void TestWordSet::contains()
{
    QFETCH(QStringList, words);
    QFETCH(QString, query);
    QFETCH(bool, found);
    const WordSet set(words);
    QCOMPARE(set.contains(query), found);
}

void TestWordSet::duplicates_and_empty_texts_are_dropped()
{
    const WordSet set(QStringList{"دست", "", "باران", "دست", "باران", "ابر"});
    QCOMPARE(set.size(), 3);
    QVERIFY(!set.is_empty());
    // The first appearance of each word decides its place, and word_at() counts in that same
    // order.
    QCOMPARE(set.words(), (QStringList{"دست", "باران", "ابر"}));
    QCOMPARE(set.word_at(1), QStringView(u"باران"));

    const WordSet empty(QStringList{""});
    QVERIFY(empty.is_empty());
    QCOMPARE(empty.size(), 0);
}

void TestWordSet::assign_replaces_the_contents()
{
    WordSet set(QStringList{"دست", "دوست"});
    set.assign({"ماه"});
    QVERIFY(!set.contains(u"دست"));
    QVERIFY(set.contains(u"ماه"));
    QCOMPARE(set.size(), 1);
    set.clear();
    QVERIFY(!set.contains(u"ماه"));
    QVERIFY(set.is_empty());
}

void TestWordSet::large_set_finds_every_word_and_nothing_else()
{
    // Many words of few letters collide in the index; every probe chain must end right.
    const QString letters = "ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";
    QStringList words;
    for (int i = 0; i < 40000; ++i) {
        QString w;
        // The index is written in base 32, lowest digit first, and padded to three letters with
        // the digit 0. For example, 33 gives the digits 1, 1, 0. From 32768 on a fourth letter
        // appears, so all 40000 words differ and size() must equal the length of the list.
        for (int n = i; w.size() < 3 || n > 0; n /= letters.size())
            w.append(letters[n % letters.size()]);
        words.append(w);
    }
    const WordSet set(words);
    QCOMPARE(set.size(), words.size());
    for (const QString &w : std::as_const(words))
        QVERIFY2(set.contains(w), qPrintable(w));
    for (const QString &w : std::as_const(words)) {
        // The added mark is not among the letters, so none of these texts can be in the set,
        // though each begins with a word that is.
        const QString absent = w + "ٔ";
        QVERIFY2(!set.contains(absent), qPrintable(absent));
    }
}

QTEST_APPLESS_MAIN(TestWordSet)
#include "test_word_set.moc"
