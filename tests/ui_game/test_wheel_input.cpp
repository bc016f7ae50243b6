// The wheel's input routing without a window: which tile a point hits, the
// ring's geometry, one followed touch, the primary mouse button, a doubled
// touch-and-mouse report, and a finger let go of while input is refused.

#include "wheel_geometry.h"
#include "wheel_input.h"

#include <QTest>

#include <cmath>
#include <numbers>

namespace {

// Records what the input hands on, in order: "p3", "d5", "r" (press on tile
// 3, drag onto 5, release); press on no tile is "p-1".
struct Recorder
{
    QStringList calls;
    bool enabled = true;

    WheelInput input()
    {
        return WheelInput(WheelInput::Target{
            [this] { return enabled; },
            [this](int tile) { calls.append(QStringLiteral("p%1").arg(tile)); },
            [this](int tile) { calls.append(QStringLiteral("d%1").arg(tile)); },
            [this] { calls.append(QStringLiteral("r")); },
        });
    }
};

// Three tiles of side 40 in a row, 100 apart: touch radius 24.8.
QList<QPointF> row_of_three()
{
    return {QPointF(100, 100), QPointF(200, 100), QPointF(300, 100)};
}

} // namespace

class TestWheelInput : public QObject
{
    Q_OBJECT

private slots:
    void hit_test_data();
    void hit_test();
    void ring_places_tile_zero_on_top_and_the_rest_clockwise();
    void a_second_finger_neither_starts_nor_ends_anything();
    void only_the_primary_mouse_button_counts();
    void a_doubled_touch_and_mouse_report_hands_on_the_same_tiles();
    void a_finger_lifted_while_input_is_refused_is_let_go_of();
    void refused_input_hands_on_nothing();
};

void TestWheelInput::hit_test_data()
{
    QTest::addColumn<QList<QPointF>>("centres");
    QTest::addColumn<double>("side");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("tile");

    QTest::newRow("centre") << row_of_three() << 40.0 << QPointF(200, 100) << 1;
    QTest::newRow("just inside the radius") << row_of_three() << 40.0 << QPointF(224.79, 100) << 1;
    QTest::newRow("just outside") << row_of_three() << 40.0 << QPointF(224.9, 100) << -1;
    QTest::newRow("diagonal inside") << row_of_three() << 40.0 << QPointF(317, 117) << 2;
    QTest::newRow("between tiles") << row_of_three() << 40.0 << QPointF(150, 100) << -1;
    QTest::newRow("largest tile radius") << row_of_three() << 76.0 << QPointF(147.11, 100) << 0;
    // Overlapping circles: the lower index wins.
    QTest::newRow("overlap goes to the first")
        << QList<QPointF>{QPointF(100, 100), QPointF(130, 100)} << 76.0 << QPointF(115, 100) << 0;
    QTest::newRow("no tiles") << QList<QPointF>{} << 40.0 << QPointF(100, 100) << -1;
}

void TestWheelInput::hit_test()
{
    QFETCH(QList<QPointF>, centres);
    QFETCH(double, side);
    QFETCH(QPointF, point);
    QFETCH(int, tile);
    Recorder rec;
    WheelInput input = rec.input();
    input.set_tiles(centres, side);
    QCOMPARE(input.hit(point), tile);
}

void TestWheelInput::ring_places_tile_zero_on_top_and_the_rest_clockwise()
{
    const BoardMetrics m = BoardMetrics::of(QSizeF(720, 1280));
    const QList<QPointF> c = WheelGeometry::centres(5, m);
    QCOMPARE(c.size(), 5);
    const double r = m.wheel_d / 2 - 0.62 * m.tile;
    QCOMPARE(WheelGeometry::ring_radius(m), r);
    QVERIFY(std::abs(c[0].x() - m.wheel_cx) < 1e-9);
    QVERIFY(std::abs(c[0].y() - (m.wheel_cy - r)) < 1e-9);
    // Tile 1 is 72 degrees clockwise on screen: right of the top, still above the centre.
    const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi / 5;
    QVERIFY(std::abs(c[1].x() - (m.wheel_cx + r * std::cos(a))) < 1e-9);
    QVERIFY(std::abs(c[1].y() - (m.wheel_cy + r * std::sin(a))) < 1e-9);
    QVERIFY(c[1].x() > m.wheel_cx && c[1].y() < m.wheel_cy);
}

void TestWheelInput::a_second_finger_neither_starts_nor_ends_anything()
{
    Recorder rec;
    WheelInput input = rec.input();
    input.set_tiles(row_of_three(), 40);
    input.touch_press(7, QPointF(100, 100));
    input.touch_press(8, QPointF(300, 100));
    input.touch_move(8, QPointF(200, 100));
    input.touch_release(8);
    QCOMPARE(rec.calls, QStringList{QStringLiteral("p0")});
    QCOMPARE(input.followed_touch(), 7);
    input.touch_move(7, QPointF(200, 100));
    input.touch_release(7);
    QCOMPARE(rec.calls, (QStringList{QStringLiteral("p0"), QStringLiteral("d1"), QStringLiteral("r")}));
    QCOMPARE(input.followed_touch(), -1);
    // The next finger is followed again.
    input.touch_press(9, QPointF(300, 100));
    QCOMPARE(rec.calls.last(), QStringLiteral("p2"));
}

void TestWheelInput::only_the_primary_mouse_button_counts()
{
    Recorder rec;
    WheelInput input = rec.input();
    input.set_tiles(row_of_three(), 40);
    input.mouse_press(false, QPointF(100, 100));
    input.mouse_move(QPointF(200, 100));
    input.mouse_release(false);
    QVERIFY(rec.calls.isEmpty());
    input.mouse_press(true, QPointF(150, 100)); // off every tile: a drag with nothing yet
    input.mouse_move(QPointF(160, 100));        // still off: nothing handed on
    input.mouse_move(QPointF(300, 100));
    input.mouse_release(false);                 // the secondary release ends nothing
    input.mouse_release(true);
    QCOMPARE(rec.calls, (QStringList{QStringLiteral("p-1"), QStringLiteral("d2"), QStringLiteral("r")}));
}

void TestWheelInput::a_doubled_touch_and_mouse_report_hands_on_the_same_tiles()
{
    Recorder rec;
    WheelInput input = rec.input();
    input.set_tiles(row_of_three(), 40);
    for (const QPointF &p : {QPointF(100, 100)}) {
        input.touch_press(1, p);
        input.mouse_press(true, p);
    }
    for (const QPointF &p : {QPointF(200, 100), QPointF(300, 100)}) {
        input.touch_move(1, p);
        input.mouse_move(p);
    }
    input.touch_release(1);
    input.mouse_release(true);
    // Every tile comes twice: the session's selection rules ignore the
    // second report of a tile already taken, and the second release finds
    // the word gone.
    QCOMPARE(rec.calls, (QStringList{QStringLiteral("p0"), QStringLiteral("p0"), QStringLiteral("d1"),
                                     QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d2"),
                                     QStringLiteral("r"), QStringLiteral("r")}));
}

void TestWheelInput::a_finger_lifted_while_input_is_refused_is_let_go_of()
{
    Recorder rec;
    WheelInput input = rec.input();
    input.set_tiles(row_of_three(), 40);
    input.touch_press(4, QPointF(100, 100));
    rec.enabled = false; // the race ran out under the finger
    input.touch_release(4);
    QCOMPARE(input.followed_touch(), -1);
    QVERIFY(!input.dragging());
    rec.enabled = true; // a new race: the next finger plays
    input.touch_press(5, QPointF(200, 100));
    QCOMPARE(rec.calls, (QStringList{QStringLiteral("p0"), QStringLiteral("p1")}));
}

void TestWheelInput::refused_input_hands_on_nothing()
{
    Recorder rec;
    rec.enabled = false;
    WheelInput input = rec.input();
    input.set_tiles(row_of_three(), 40);
    input.touch_press(1, QPointF(100, 100));
    input.touch_move(1, QPointF(200, 100));
    input.touch_release(1);
    input.mouse_press(true, QPointF(100, 100));
    input.mouse_move(QPointF(200, 100));
    input.mouse_release(true);
    QVERIFY(rec.calls.isEmpty());
    QCOMPARE(input.followed_touch(), -1);
}

QTEST_GUILESS_MAIN(TestWheelInput)
#include "test_wheel_input.moc"
