#pragma once
// The settings a release build is made with (app/core/CMakeLists.txt holds
// them all): the game server's address and the support address.

#include <QString>

namespace BuildSettings {

// The game server's base address; server.txt in the data folder replaces it.
QString server_url();
// The e-mail address players write to for help.
QString support_email();

} // namespace BuildSettings
