#pragma once
// The device facilities of a desktop build, owned in one place for main():
// the system clock, the keychain for the account token, no notifications,
// the clipboard for sharing, OpenAL for sound and no vibration.

#include "platform/absent_notifications.h"
#include "platform/absent_vibration.h"
#include "platform/gui/clipboard_share.h"
#include "platform/keychain/keychain_credentials.h"
#include "platform/openal/openal_audio.h"
#include "platform/platform.h"
#include "platform/system_clock.h"

class DesktopPlatform
{
public:
    explicit DesktopPlatform(const QString &data_dir);

    Platform platform();

private:
    QString _data_dir;
    SystemClock _clock;
    KeychainCredentials _credentials;
    AbsentNotifications _notifications;
    ClipboardShare _share;
    OpenAlAudio _audio;
    AbsentVibration _vibration;
};
