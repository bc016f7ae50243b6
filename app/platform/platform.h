#pragma once
// The device facilities the services are built on, handed to them as one
// bundle: the app's real ones at start, fakes in tests. Nothing here is owned.

#include <QString>

class Clock;
class Credentials;
class NotificationPlugin;
class ShareBridge;

struct Platform
{
    Clock *clock = nullptr;
    QString data_dir;
    Credentials *credentials = nullptr;
    NotificationPlugin *notifications = nullptr;
    ShareBridge *share = nullptr;
};
