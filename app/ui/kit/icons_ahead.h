#pragma once
// The singleton Icons of the module Zarnivan: lets an icon start its
// picture's fitting and tinting as soon as its size is known, on a thread of
// its own, while the rest of its screen is made.

#include <QObject>
#include <QString>

class IconProvider;

class IconsAhead : public QObject
{
    Q_OBJECT

public:
    // `icons` serves the engine's "image://icon/" pictures and outlives this.
    explicit IconsAhead(IconProvider *icons, QObject *parent = nullptr);

    // Starts fitting the picture "image://icon/<id>" to an Image's source
    // size of `side` × `side`, in the application's device pixels as an
    // Image not yet in a window asks for it. Always true, so that a binding
    // can call it.
    Q_INVOKABLE bool fit(const QString &id, int side);

private:
    IconProvider *_icons;
};
