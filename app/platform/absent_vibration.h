#pragma once
// Vibration on a device without a motor (the desktop): absent, does nothing.

#include "platform/vibration.h"

class AbsentVibration final : public Vibration
{
public:
    bool available() const override { return false; }
    void vibrate(int) override {}
};
