#pragma once
// The handset's vibration motor.

class Vibration
{
public:
    virtual ~Vibration() = default;

    virtual bool available() const = 0;
    // One vibration of `ms` milliseconds; nothing where there is no motor.
    virtual void vibrate(int ms) = 0;
};
