/*
 * Builds the facilities and lends them out as pointers to its own members, so it must outlive
 * every bundle.
 */
#include "platform/gui/desktop_platform.h"

DesktopPlatform::DesktopPlatform(const QString &data_dir)
    : _data_dir(data_dir)
    , _credentials(QStringLiteral("Zarnivan ") + data_dir)
{
}

Platform DesktopPlatform::platform()
{
    Platform platform{&_clock, _data_dir, &_credentials, &_notifications, &_share};
    platform.audio = &_audio;
    platform.vibration = &_vibration;
    return platform;
}
