// Golden values (computed by an independent implementation of PCG32 and XXH32): every device must draw the same numbers from the same seed and
// hash the same text to the same number, or the day's proverb differs between phones.
#include "rules/random.h"

#include <QTest>

class TestRandom : public QObject
{
    Q_OBJECT
private slots:
    void first_outputs_data();
    void first_outputs();
    void hash_data();
    void hash();
    void shuffle_matches_its_definition();
    void below_is_output_modulo_n();
    void negative_seed_draws_from_random_source();
};

void TestRandom::first_outputs_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QList<quint32>>("expected");
    QTest::newRow("0") << quint64(0) << QList<quint32>{3894649422u, 2055130073u, 2315086854u, 2925816488u, 3443325253u};
    QTest::newRow("42") << quint64(42) << QList<quint32>{3270867926u, 1795671209u, 1924641435u, 1143034755u, 4121910957u};
    QTest::newRow("424242") << quint64(424242) << QList<quint32>{1040707320u, 1517860882u, 3503716840u, 2741360489u, 849323187u};
    QTest::newRow("4294967295") << quint64(4294967295u) << QList<quint32>{1690806306u, 1175666736u, 601713809u, 1455133790u, 2659000460u};
}

void TestRandom::first_outputs()
{
    QFETCH(quint64, seed);
    QFETCH(QList<quint32>, expected);
    Rng rng(seed);
    QList<quint32> got;
    for (qsizetype i = 0; i < expected.size(); ++i)
        got.append(rng.next());
    QCOMPARE(got, expected);
}

void TestRandom::hash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("empty") << QString() << quint32(46947589u);
    QTest::newRow("abc") << QStringLiteral("abc") << quint32(852579327u);
    QTest::newRow("zarnivan-daily") << QStringLiteral("zarnivan-daily") << quint32(3657944220u);
    QTest::newRow("zarnivan-wheel-20250321") << QStringLiteral("zarnivan-wheel-20250321") << quint32(2011229464u);
    QTest::newRow("persian") << QStringLiteral("زرنیوان") << quint32(340806824u);
    QTest::newRow("persian zwnj") << QStringLiteral("می‌رود") << quint32(1934445974u);
}

void TestRandom::hash()
{
    QFETCH(QString, text);
    QFETCH(quint32, expected);
    QCOMPARE(string_hash(text), expected);
}

void TestRandom::shuffle_matches_its_definition()
{
    // From the last index down to 1, swap i with the draw below i + 1.
    QList<int> items{0, 1, 2, 3, 4, 5, 6};
    QList<int> expected = items;
    Rng reference(7);
    for (qsizetype i = expected.size() - 1; i >= 1; --i)
        std::swap(expected[i], expected[reference.next() % quint32(i + 1)]);
    Rng rng(7);
    rng.shuffle(items);
    QCOMPARE(items, expected);
    QCOMPARE(items, (QList<int>{3, 4, 6, 5, 2, 0, 1}));
}

void TestRandom::below_is_output_modulo_n()
{
    Rng a(99);
    Rng b(99);
    for (quint32 n : {1u, 2u, 7u, 1000u, 4294967295u})
        QCOMPARE(a.below(n), b.next() % n);
}

void TestRandom::negative_seed_draws_from_random_source()
{
    // Two random seedings agreeing on four outputs would mean a fixed seed slipped in.
    Rng a = Rng::seeded_or_random(-1);
    Rng b = Rng::seeded_or_random(-1);
    bool differs = false;
    for (int i = 0; i < 4; ++i)
        differs |= a.next() != b.next();
    QVERIFY(differs);
    Rng fixed = Rng::seeded_or_random(42);
    QCOMPARE(fixed.next(), Rng(42).next());
}

QTEST_APPLESS_MAIN(TestRandom)
#include "test_random.moc"
