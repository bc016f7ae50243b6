/*
 * Qt events come in here, are moved into the parent's coordinates and go to the WheelInput, whose
 * callbacks drive the session. The tile centres must be in those same coordinates for hits to
 * match. Lifts and lost grabs take the same release path, so a drag does not outlive its pointer.
 */
#include "wheel_touch_area.h"

#include "game/game_session.h"

#include <QMouseEvent>
#include <QTouchEvent>

// The press, drag and release callbacks use the session unchecked. That holds because WheelInput
// calls them only after enabled() returned true, which needs a live session.
WheelTouchArea::WheelTouchArea(QQuickItem *parent)
    : QQuickItem(parent)
    , _input(WheelInput::Target{
          [this] { return _session && _session->input_enabled(); },
          [this](int tile) { _session->press(tile); },
          [this](int tile) { _session->drag(tile); },
          [this] { _session->release(); },
      })
{
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
}

QObject *WheelTouchArea::session() const
{
    return _session.data();
}

void WheelTouchArea::set_session(QObject *session)
{
    auto *game = qobject_cast<GameSession *>(session);
    // An object of another type casts to null, which turns input off.
    if (game == _session)
        return;
    _session = game;
    emit session_changed();
}

QVariantList WheelTouchArea::centres() const
{
    QVariantList out;
    for (const QPointF &c : _input.centres())
        out.append(c);
    return out;
}

void WheelTouchArea::set_centres(const QVariantList &centres)
{
    QList<QPointF> points;
    for (const QVariant &c : centres)
        points.append(c.toPointF());
    // Centres and side arrive as separate properties, so each setter passes the other's present
    // value along and they may be set in either order.
    _input.set_tiles(points, _input.side());
    emit tiles_changed();
}

void WheelTouchArea::set_side(double side)
{
    _input.set_tiles(_input.centres(), side);
    emit tiles_changed();
}

QPointF WheelTouchArea::to_screen(QPointF local) const
{
    // Adds only the item's offset: with the item at (0, 300), a local (20, 10) becomes (20, 310).
    // Scaling or rotation of the item is not accounted for.
    return local + position();
}

void WheelTouchArea::touchEvent(QTouchEvent *event)
{
    for (const QEventPoint &point : event->points()) {
        const int id = point.id();
        switch (point.state()) {
        case QEventPoint::Pressed:
            _input.touch_press(id, to_screen(point.position()));
            break;
        case QEventPoint::Updated:
            _input.touch_move(id, to_screen(point.position()));
            break;
        case QEventPoint::Released:
            _input.touch_release(id);
            break;
        default:
            break;
        }
    }
    event->accept();
}

void WheelTouchArea::touchUngrabEvent()
{
    // A cancelled touch (another item took it, the window lost it) ends like a lift.
    if (_input.followed_touch() >= 0)
        _input.touch_release(_input.followed_touch());
}

void WheelTouchArea::mousePressEvent(QMouseEvent *event)
{
    _input.mouse_press(event->button() == Qt::LeftButton, to_screen(event->position()));
    event->accept();
}

void WheelTouchArea::mouseMoveEvent(QMouseEvent *event)
{
    _input.mouse_move(to_screen(event->position()));
    event->accept();
}

void WheelTouchArea::mouseReleaseEvent(QMouseEvent *event)
{
    _input.mouse_release(event->button() == Qt::LeftButton);
    event->accept();
}

void WheelTouchArea::mouseUngrabEvent()
{
    // The dragging flag is also set by touches, so a drag with a followed finger is left alone.
    // After an ordinary release the flag is already false and nothing is sent twice.
    if (_input.dragging() && _input.followed_touch() < 0)
        _input.mouse_release(true);
}
