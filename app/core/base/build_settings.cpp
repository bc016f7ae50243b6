/*
 * Hands out two addresses fixed at compile time by macros.
 */
#include "base/build_settings.h"

QString BuildSettings::server_url()
{
    return QStringLiteral(ZARNIVAN_SERVER_URL);
}

QString BuildSettings::support_email()
{
    return QStringLiteral(ZARNIVAN_SUPPORT_EMAIL);
}
