#pragma once
// The device facilities the services are built on, handed to them as one
// bundle: the app's real ones at start, fakes in tests. Nothing here is owned.

#include <QString>

class Audio;
class BillingPlugin;
class Clock;
class Credentials;
class NotificationPlugin;
class ShareBridge;
class TextMetrics;
class Vibration;

struct Platform
{
    Clock *clock = nullptr;
    QString data_dir;
    Credentials *credentials = nullptr;
    NotificationPlugin *notifications = nullptr;
    ShareBridge *share = nullptr;
    // Sound and vibration; null means none (nothing is heard or felt).
    Audio *audio = nullptr;
    Vibration *vibration = nullptr;
    // Measures text in the game's fonts; null where no fonts are loaded
    // (then font fitting keeps its start size).
    const TextMetrics *text_metrics = nullptr;
    // Store billing exists only on Android, and only for the stores whose
    // plugin is in the build (null otherwise).
    bool android = false;
    BillingPlugin *billing_myket = nullptr;
    BillingPlugin *billing_bazaar = nullptr;
};
