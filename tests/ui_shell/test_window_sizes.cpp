// The size list of the screenshot command and the layout check, and the size
// the desktop window opens at.
#include "window_sizes.h"

#include <QTest>

// Qt Test keeps the cells of a table as QVariant, so a column of this type needs a metatype.
Q_DECLARE_METATYPE(QList<ShotSize>)

class TestWindowSizes : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void desktop_data();
    void desktop();
};

void TestWindowSizes::parse_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<ShotSize>>("sizes");
    QTest::newRow("one") << "360x592" << QList<ShotSize>{{360, 592, 1.0}};
    // A space after the comma is accepted, and an entry without a ratio gets 1.0.
    QTest::newRow("several, spaces") << "360x640, 412x915" << QList<ShotSize>{{360, 640, 1.0}, {412, 915, 1.0}};
    // The sides stay in device pixels and the ratio is kept beside them: 1080x2400 at 3 stands for
    // 360x800 logical pixels.
    QTest::newRow("a device pixel ratio") << "1080x2400@3" << QList<ShotSize>{{1080, 2400, 3.0}};
    QTest::newRow("a fractional ratio") << "1080x2340@2.75" << QList<ShotSize>{{1080, 2340, 2.75}};
    QTest::newRow("empty") << "" << QList<ShotSize>{};
    QTest::newRow("not a size") << "big" << QList<ShotSize>{};
    // The good first entry is dropped too, so a typing mistake cannot quietly shorten a run.
    QTest::newRow("one bad entry spoils the list") << "360x640,360by640" << QList<ShotSize>{};
    QTest::newRow("a ratio below 1") << "360x640@0.5" << QList<ShotSize>{};
    // 600x1200 at 4 leaves 150x300 logical pixels, so the lower limit applies after the division.
    QTest::newRow("too small once divided") << "600x1200@4" << QList<ShotSize>{};
    QTest::newRow("a negative side") << "-360x640" << QList<ShotSize>{};
}

void TestWindowSizes::parse()
{
    QFETCH(QString, list);
    QFETCH(QList<ShotSize>, sizes);
    QString error;
    QCOMPARE(WindowSizes::parse(list, &error), sizes);
    // An empty result must come with an error text and a filled one without, so an empty list
    // counts as an error too.
    QCOMPARE(error.isEmpty(), !sizes.isEmpty());
}

void TestWindowSizes::desktop_data()
{
    QTest::addColumn<QRect>("room");
    QTest::addColumn<QSize>("remembered");
    QTest::addColumn<QSize>("size");
    // A 1080-pixel monitor less a 40-pixel panel: 90 % of 1040 is 936, 9:16 of it 527 wide.
    QTest::newRow("first start on a 1080p monitor") << QRect(0, 0, 1920, 1040) << QSize() << QSize(527, 936);
    QTest::newRow("a remembered size that fits") << QRect(0, 0, 1920, 1040) << QSize(400, 700) << QSize(400, 700);
    // 936 is taller than the room's 728, so the size is worked out as on a first start: 90 % of
    // 728 is 655, and 9:16 of that is 368 wide.
    QTest::newRow("a remembered size too tall now") << QRect(0, 0, 1366, 728) << QSize(527, 936)
                                                    << QSize(368, 655);
    // 90 % of the height would be 900, which needs 506 of width. Only 300 is there, so the width
    // decides: 300 × 16 / 9 = 533.
    QTest::newRow("a narrow room keeps the shape") << QRect(0, 0, 300, 1000) << QSize() << QSize(300, 533);
    // A negative side makes the remembered size unusable, and the result equals that of the first
    // start above.
    QTest::newRow("a damaged remembered size") << QRect(0, 0, 1920, 1040) << QSize(-5, 10) << QSize(527, 936);
}

void TestWindowSizes::desktop()
{
    QFETCH(QRect, room);
    QFETCH(QSize, remembered);
    QFETCH(QSize, size);
    QCOMPARE(WindowSizes::desktop(room, remembered), size);
}

QTEST_GUILESS_MAIN(TestWindowSizes)
#include "test_window_sizes.moc"
