// The texts command is how a translator reviews the table: it must print every row in file order,
// in the file's own one-line form, and must fail loudly on a damaged table.
#include "tool_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the tool's texts command in its own process and compares its exit status, standard output
// and standard error with what each test expects. The table comes from the source tree in one test
// and from a temporary folder, written broken on purpose, in another. The tests share no state and
// can run in any order.
ToolRun run_texts(const QStringList &args)
{
    return run_tool(QStringList{"texts"} + args);
}

} // namespace

class TestCmdTexts : public QObject
{
    Q_OBJECT
private slots:
    void prints_the_packaged_table_in_file_order();
    void reports_a_damaged_table();
    void rejects_extra_arguments();
};

void TestCmdTexts::prints_the_packaged_table_in_file_order()
{
    QFile file(QStringLiteral(ZARNIVAN_SOURCE_DIR "/assets/i18n/texts.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> expected = file.readAll().split('\n');
    expected.removeFirst(); // header
    while (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();

    const ToolRun run = run_texts({});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    QList<QByteArray> printed = run.out.toUtf8().split('\n');
    // Takes off the empty piece after the last line break, which also proves the output ends with
    // one; the checks below then count rows alone.
    QCOMPARE(printed.takeLast(), QByteArray());
    // A fixed count, so adding or removing a row of the packaged table means changing this number
    // too.
    QCOMPARE(printed.size(), 258);
    QCOMPARE(printed, expected);
    for (const QByteArray &line : printed)
        QCOMPARE(line.count('\t'), 2);
}

void TestCmdTexts::reports_a_damaged_table()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("texts.tsv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The middle line has no tabs. Both good rows must still be printed, with the backslash and n
    // of the last one left as two characters.
    file.write("menu\tMenu\t\xD9\x85\xD9\x86\xD9\x88\nbroken line\nrules\tOne\tA\\nB\n");
    file.close();

    const ToolRun run = run_texts({path});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out.toUtf8(), QByteArray("menu\tMenu\t\xD9\x85\xD9\x86\xD9\x88\nrules\tOne\tA\\nB\n"));
    QVERIFY2(run.err.contains("line 2"), qPrintable(run.err));

    const ToolRun missing = run_texts({dir.filePath("absent.tsv")});
    QCOMPARE(missing.status, 2);
    QVERIFY(missing.out.isEmpty());
    QVERIFY(missing.err.contains("cannot open"));
}

void TestCmdTexts::rejects_extra_arguments()
{
    const ToolRun run = run_texts({"a.tsv", "b.tsv"});
    QCOMPARE(run.status, 2);
    QVERIFY(run.err.contains("usage"));
}

QTEST_GUILESS_MAIN(TestCmdTexts)
#include "test_cmd_texts.moc"
