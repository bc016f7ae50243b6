// Building the hidden-word list from a source list: respelling and filtering.
#include "test_content_fixture.h"

#include <QTest>

using namespace content_fixture;

class TestContentWords : public QObject
{
    Q_OBJECT
private slots:
    void filters_data();
    void filters();
    void bad_filter_file();
};

void TestContentWords::filters_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("drop");
    QTest::addColumn<QStringList>("expected");
    auto row = [](const char *name, const QStringList &lines, const QStringList &drop, const QStringList &expected) {
        QTest::newRow(name) << (lines.join(u'\n') + u'\n').toUtf8() << drop << expected;
    };
    row("arabic yeh and kaf respelled", {"كتاب", "يار"}, {}, {"کتاب", "یار"});
    row("alef maksura respelled", {"حتى"}, {}, {"حتی"});
    row("diacritics dropped", {"تجمّع", "اُسلو"}, {}, {"اسلو", "تجمع"});
    row("tanwin words dropped", {"حتماً", "دست"}, {}, {"دست"});
    row("zwnj words dropped", {"می\u200Cرود", "رود"}, {}, {"رود"});
    row("hamza forms and teh marbuta dropped", {"مسئله", "متأخر", "مؤمن", "صلوة", "ماه"}, {}, {"ماه"});
    row("two to eight letters", {"د", "دست", "کتابخانه", "کتابخانهها"}, {}, {"دست", "کتابخانه"});
    row("drop list", {"سغد", "سبد"}, {"سغد"}, {"سبد"});
    row("duplicates after respelling", {"كتاب", "کتاب"}, {}, {"کتاب"});
    row("sorted", {"یار", "آب", "بار"}, {}, {"آب", "بار", "یار"});
    row("hunspell count line and flags", {"3", "دست/12", "کتاب", ""}, {}, {"دست", "کتاب"});
    row("windows line ends", {"دست\r", "کتاب\r"}, {}, {"دست", "کتاب"});
}

void TestContentWords::filters()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, drop);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    write_bytes(dir.filePath("source.txt"), source);
    write_bytes(dir.filePath("filter.json"), QJsonDocument(QJsonObject{{"drop", QJsonArray::fromStringList(drop)}}).toJson());
    const QString out = dir.filePath("words.json");
    const Run r = run_tool({"words", "--source", dir.filePath("source.txt"), "--filter", dir.filePath("filter.json"),
                            "--out", out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(texts(QJsonDocument::fromJson(read_bytes(out)).object().value("words")), expected);
}

void TestContentWords::bad_filter_file()
{
    QTemporaryDir dir;
    write_bytes(dir.filePath("source.txt"), "دست\n");
    write_bytes(dir.filePath("filter.json"), R"({"drop": "سغد"})");
    const Run r = run_tool({"words", "--source", dir.filePath("source.txt"), "--filter", dir.filePath("filter.json"),
                            "--out", dir.filePath("words.json")});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("\"drop\" must be a list of words"), qPrintable(r.err));
    QVERIFY(!QFile::exists(dir.filePath("words.json")));
}

QTEST_GUILESS_MAIN(TestContentWords)
#include "test_content_words.moc"
