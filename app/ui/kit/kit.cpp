#include "kit/kit.h"

#include "kit/font_set.h"
#include "kit/icon_provider.h"
#include "kit/icons_ahead.h"
#include "kit/picture_provider.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>

// The components, linked in statically; every engine with the kit comes here.
Q_IMPORT_QML_PLUGIN(Zarnivan_KitPlugin)

namespace {

constexpr const char *FONTS_PROPERTY = "_zarnivan_fonts";
constexpr const char *ICONS_PROPERTY = "_zarnivan_icons";

// The object `property` of the engine that asks, owned by C++.
QObject *served(QQmlEngine *engine, const char *property)
{
    auto *object = engine->property(property).value<QObject *>();
    if (object != nullptr)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

// The singleton is looked up on the engine that asks, so every engine (and
// every test) serves its own fonts.
bool register_types()
{
    qmlRegisterSingletonType<FontSet>("Zarnivan", 1, 0, "Fonts",
                                      [](QQmlEngine *engine, QJSEngine *) { return served(engine, FONTS_PROPERTY); });
    qmlRegisterSingletonType<IconsAhead>("Zarnivan", 1, 0, "Icons",
                                         [](QQmlEngine *engine, QJSEngine *) { return served(engine, ICONS_PROPERTY); });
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
    engine.setProperty(ICONS_PROPERTY, QVariant::fromValue<QObject *>(new IconsAhead(icons, &engine)));
    engine.addImageProvider(PictureProvider::NAME, new PictureProvider(assets));
}

void decode_picture_ahead(QQmlEngine &engine, const QString &name, const QSize &size)
{
    if (auto *pictures = dynamic_cast<PictureProvider *>(engine.imageProvider(PictureProvider::NAME)))
        pictures->decode_ahead(name, size);
}

} // namespace Kit
