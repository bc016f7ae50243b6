#include "kit/kit.h"

#include "kit/font_set.h"
#include "kit/icon_provider.h"
#include "kit/picture_provider.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>

// The components, linked in statically; every engine with the kit comes here.
Q_IMPORT_QML_PLUGIN(Zarnivan_KitPlugin)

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

void prepare(QQmlEngine &engine)
{
    [[maybe_unused]] static const bool registered = register_types();
    engine.addImportPath(QString::fromLatin1(IMPORT_PATH));
}

void install(QQmlEngine &engine, FontSet *fonts, const Assets &assets)
{
    prepare(engine);
    engine.setProperty(FONTS_PROPERTY, QVariant::fromValue<QObject *>(fonts));
    auto *icons = new IconProvider(assets);
    icons->decode_all_ahead();
    engine.addImageProvider(QStringLiteral("icon"), icons);
    engine.addImageProvider(PictureProvider::NAME, new PictureProvider(assets));
}

void decode_picture_ahead(QQmlEngine &engine, const QString &name, const QSize &size)
{
    if (auto *pictures = dynamic_cast<PictureProvider *>(engine.imageProvider(PictureProvider::NAME)))
        pictures->decode_ahead(name, size);
}

} // namespace Kit
