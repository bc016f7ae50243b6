#include "kit/kit.h"

#include "kit/font_set.h"
#include "kit/icon_provider.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

constexpr const char *FONTS_PROPERTY = "_zarnivan_fonts";

// The singleton is looked up on the engine that asks, so every engine (and
// every test) serves its own fonts.
bool register_types()
{
    qmlRegisterSingletonType<FontSet>("Zarnivan", 1, 0, "Fonts", [](QQmlEngine *engine, QJSEngine *) {
        auto *fonts = engine->property(FONTS_PROPERTY).value<QObject *>();
        if (fonts != nullptr)
            QJSEngine::setObjectOwnership(fonts, QJSEngine::CppOwnership);
        return fonts;
    });
    return true;
}

} // namespace

namespace Kit {

void install(QQmlEngine &engine, FontSet *fonts, const Assets &assets)
{
    [[maybe_unused]] static const bool registered = register_types();
    engine.setProperty(FONTS_PROPERTY, QVariant::fromValue<QObject *>(fonts));
    engine.addImportPath(QString::fromLatin1(IMPORT_PATH));
    auto *icons = new IconProvider(assets);
    icons->decode_all_ahead();
    engine.addImageProvider(QStringLiteral("icon"), icons);
}

} // namespace Kit
