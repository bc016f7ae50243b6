#pragma once
// The device facilities the services are built on, handed to them as one
// bundle: the app's real ones at start, fakes in tests. Nothing here is owned.

#include <QString>

class BillingPlugin;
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
    // Store billing exists only on Android, and only for the stores whose
    // plugin is in the build (null otherwise).
    bool android = false;
    BillingPlugin *billing_myket = nullptr;
    BillingPlugin *billing_bazaar = nullptr;
};
