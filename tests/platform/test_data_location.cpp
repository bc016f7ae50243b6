// Where the save lives: "--data-dir DIR" beats ZARNIVAN_DATA_DIR, which beats
// the platform's own folder; the answer is always an absolute, clean path.

#include "platform/data_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestDataLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chooses_the_folder_data();
    void chooses_the_folder();
    void ensure_creates_the_folder();
};

void TestDataLocation::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestDataLocation::chooses_the_folder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected"); // "" for the platform's folder

    const QString cwd = QDir::currentPath();
    QTest::newRow("option with a separate value") << QStringList{"game", "--data-dir", "/tmp/a"} << "/tmp/env" << "/tmp/a";
    QTest::newRow("option with equals") << QStringList{"game", "--data-dir=/tmp/b"} << "" << "/tmp/b";
    QTest::newRow("last option wins") << QStringList{"game", "--data-dir=/tmp/b", "--data-dir", "/tmp/c"} << "" << "/tmp/c";
    QTest::newRow("relative option") << QStringList{"game", "--data-dir", "saves/../here"} << "" << cwd + "/here";
    QTest::newRow("option among others") << QStringList{"game", "--autoplay", "--data-dir", "/tmp/d/"} << "" << "/tmp/d";
    QTest::newRow("environment") << QStringList{"game", "--autoplay"} << "/tmp/env" << "/tmp/env";
    QTest::newRow("option without value falls back") << QStringList{"game", "--data-dir"} << "/tmp/env" << "/tmp/env";
    QTest::newRow("empty option falls back") << QStringList{"game", "--data-dir="} << "" << "";
    QTest::newRow("program name is not an option") << QStringList{"--data-dir=/tmp/x"} << "" << "";
    QTest::newRow("nothing given") << QStringList{"game"} << "" << "";
}

void TestDataLocation::chooses_the_folder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, expected);
    QProcessEnvironment env;
    if (!environment.isEmpty())
        env.insert(QLatin1String(DataLocation::ENVIRONMENT), environment);
    if (expected.isEmpty())
        expected = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QCOMPARE(DataLocation::resolve(arguments, env), expected);
}

void TestDataLocation::ensure_creates_the_folder()
{
    QTemporaryDir dir;
    const QString nested = dir.filePath(QStringLiteral("a/b/c"));
    QVERIFY(DataLocation::ensure(nested));
    QVERIFY(QDir(nested).exists());
    QVERIFY(DataLocation::ensure(nested));
    QVERIFY(!DataLocation::ensure(QString()));
}

QTEST_GUILESS_MAIN(TestDataLocation)
#include "test_data_location.moc"
