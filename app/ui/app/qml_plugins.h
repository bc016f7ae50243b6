#pragma once
// The game's QML modules, linked in statically: include this in the one file
// of a program that runs the app's QML (main.cpp, the smoke test). A new
// module adds its line here and its plugin to zarnivan_app's link list.

#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Zarnivan_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Zarnivan_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Zarnivan_GamePlugin)
Q_IMPORT_QML_PLUGIN(Zarnivan_SideScreensPlugin)
