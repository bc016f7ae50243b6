#pragma once
// Vibration for tests: remembers every request.

#include "platform/vibration.h"

#include <QList>

class FakeVibration final : public Vibration
{
public:
    bool available() const override { return true; }
    void vibrate(int ms) override { requests.append(ms); }

    QList<int> requests;
};
