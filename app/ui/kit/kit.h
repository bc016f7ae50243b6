#pragma once
// Makes the UI kit usable from QML in an engine: the components of the
// module Zarnivan.Kit, the tinted icons, and the fonts as the singleton Fonts
// of the module Zarnivan. The components also use the UI service, which the
// app registers with the other services as the singleton UI of Zarnivan.

#include "base/assets.h"

class FontSet;
class QSize;
class QQmlEngine;

namespace Kit {

// Where the compiled-in QML modules sit (Zarnivan.Kit as qrc:/Zarnivan/Kit).
inline constexpr const char *IMPORT_PATH = "qrc:/";

// Makes the kit's types known and gives the engine the components' import
// path: enough for the engine's loader to read views that use the kit.
void prepare(QQmlEngine &engine);

// Gives the engine its fonts singleton, the import path of the components
// and the icon and picture providers. `fonts` must outlive the engine.
void install(QQmlEngine &engine, FontSet *fonts, const Assets &assets);

// Starts decoding the packaged picture `name` (an asset name) at `size`, as
// the engine's next screen will ask for it, on a thread of its own.
void decode_picture_ahead(QQmlEngine &engine, const QString &name, const QSize &size);

} // namespace Kit
