#pragma once
// The touch band over the wheel: the only part of the board that takes
// touches. It hands its touch and mouse events, in screen coordinates, to a
// WheelInput that drives the game session's press, drag and release.

#include "wheel_input.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class GameSession;

class WheelTouchArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *session READ session WRITE set_session NOTIFY session_changed)
    // Tile centres in the parent's (the screen's) coordinates, and the tile side.
    Q_PROPERTY(QVariantList centres READ centres WRITE set_centres NOTIFY tiles_changed)
    Q_PROPERTY(double side READ side WRITE set_side NOTIFY tiles_changed)

public:
    explicit WheelTouchArea(QQuickItem *parent = nullptr);

    QObject *session() const;
    void set_session(QObject *session);
    QVariantList centres() const;
    void set_centres(const QVariantList &centres);
    double side() const { return _input.side(); }
    void set_side(double side);

    const WheelInput &input() const { return _input; }

signals:
    void session_changed();
    void tiles_changed();

protected:
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    QPointF to_screen(QPointF local) const;

    QPointer<GameSession> _session;
    WheelInput _input;
};
