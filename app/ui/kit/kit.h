#pragma once
// Makes the UI kit usable from QML in an engine: the components of the
// module Zarnivan.Kit, the tinted icons, and the fonts as the singleton Fonts
// of the module Zarnivan. The components also use the UI service, which the
// app registers with the other services as the singleton UI of Zarnivan.

#include "base/assets.h"

class FontSet;
class QQmlEngine;

namespace Kit {

// The QML module folder compiled into the kit ("qrc:/qml").
inline constexpr const char *IMPORT_PATH = "qrc:/qml";

// Gives the engine its fonts singleton, the import path of the components
// and the icon provider. `fonts` must outlive the engine.
void install(QQmlEngine &engine, FontSet *fonts, const Assets &assets);

} // namespace Kit
