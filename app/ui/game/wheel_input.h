#pragma once
// Turns the touch band's raw input into the wheel's press, drag and release:
// which tile lies under a point, one followed touch at a time, the primary
// mouse button as a touch. The target decides what a press or a drag onto a
// tile means (selection, step-back, judging); this only routes the events.

#include <QList>
#include <QPointF>

#include <functional>

class WheelInput
{
public:
    // A tile counts as hit within this many tile sides of its centre.
    static constexpr double HIT_RADIUS = 0.62;

    struct Target
    {
        std::function<bool()> enabled;       // input is taken at all
        std::function<void(int tile)> press; // -1: no tile under the point
        std::function<void(int tile)> drag;
        std::function<void()> release;
    };

    explicit WheelInput(Target target);

    // Where the tiles stand now (screen coordinates) and their side.
    void set_tiles(QList<QPointF> centres, double side);
    const QList<QPointF> &centres() const { return _centres; }
    double side() const { return _side; }

    // The first tile, in index order, whose centre lies within the touch
    // radius of `point`; -1 when none.
    int hit(QPointF point) const;

    // Screen coordinates; `primary` is whether the mouse button was the primary one.
    void mouse_press(bool primary, QPointF point);
    void mouse_move(QPointF point);
    void mouse_release(bool primary);
    void touch_press(int id, QPointF point);
    void touch_move(int id, QPointF point);
    void touch_release(int id);

    int followed_touch() const { return _touch_id; }
    bool dragging() const { return _dragging; }

private:
    bool enabled() const;
    void begin(QPointF point);
    void extend(QPointF point);
    void end();

    Target _target;
    QList<QPointF> _centres;
    double _side = 0;
    int _touch_id = -1;
    bool _dragging = false;
};
