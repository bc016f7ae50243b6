#pragma once
// The game's short sound effects, one synthesised clip per effect name.

#include "clip.h"

#include <QString>
#include <QStringList>

// The effect names in the order the sound service lists them.
QStringList effect_names();

constexpr int EFFECT_RATE = 44100;

// The clip of effect `name`; an empty clip for a name that is not an effect.
Clip make_effect(const QString &name);
