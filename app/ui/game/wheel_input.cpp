/*
 * Mouse and touch events both end in begin, extend and end, which call the target. They share one
 * dragging flag, while the touch id tells which finger is followed. Each event asks enabled()
 * again, since input may be refused in mid-drag.
 */
#include "wheel_input.h"

#include <QLineF>

WheelInput::WheelInput(Target target) : _target(std::move(target))
{
}

void WheelInput::set_tiles(QList<QPointF> centres, double side)
{
    _centres = std::move(centres);
    _side = side;
}

int WheelInput::hit(QPointF point) const
{
    const double radius = HIT_RADIUS * _side;
    for (qsizetype i = 0; i < _centres.size(); ++i) {
        if (QLineF(_centres[i], point).length() <= radius)
            return int(i);
    }
    return -1;
}

bool WheelInput::enabled() const
{
    // A target without this callback always takes input.
    return !_target.enabled || _target.enabled();
}

void WheelInput::begin(QPointF point)
{
    _dragging = true;
    // A press that misses is still reported, as -1, and still starts a drag.
    if (_target.press)
        _target.press(hit(point));
}

void WheelInput::extend(QPointF point)
{
    const int tile = hit(point);
    // Gaps between tiles are dropped here, so a drag callback never gets -1.
    if (tile >= 0 && _target.drag)
        _target.drag(tile);
}

void WheelInput::end()
{
    _dragging = false;
    if (_target.release)
        _target.release();
}

void WheelInput::mouse_press(bool primary, QPointF point)
{
    if (primary && enabled())
        begin(point);
}

void WheelInput::mouse_move(QPointF point)
{
    if (_dragging && enabled())
        extend(point);
}

void WheelInput::mouse_release(bool primary)
{
    if (!primary)
        return;
    // When input is refused the drag ends without telling the target.
    if (enabled())
        end();
    else
        _dragging = false;
}

void WheelInput::touch_press(int id, QPointF point)
{
    // A second finger is ignored until the followed one lifts.
    if (!enabled() || _touch_id >= 0)
        return;
    _touch_id = id;
    begin(point);
}

void WheelInput::touch_move(int id, QPointF point)
{
    if (id == _touch_id && _dragging && enabled())
        extend(point);
}

void WheelInput::touch_release(int id)
{
    if (id != _touch_id)
        return;
    // The finger is let go of even while input is refused (the race ran out
    // under it), or no touch would ever be followed again.
    _touch_id = -1;
    if (enabled())
        end();
    else
        _dragging = false;
}
