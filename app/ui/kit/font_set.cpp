#include "kit/font_set.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace {

// The family a packaged font file adds, or "" when it is missing or unreadable.
QString add_font(const Assets &assets, const QString &relative)
{
    const QByteArray data = assets.read(relative);
    if (data.isEmpty())
        return {};
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

FontSet::Families FontSet::add_packaged(const Assets &assets)
{
    return {add_font(assets, QStringLiteral("fonts/Vazirmatn-Regular.ttf")),
            add_font(assets, QStringLiteral("fonts/Vazirmatn-Bold.ttf")),
            add_font(assets, QStringLiteral("fonts/NotoEmoji-Regular.ttf"))};
}

FontSet::FontSet(const Assets &assets, QObject *parent) : QObject(parent), _families(add_packaged(assets))
{
}

FontSet::FontSet(std::future<Families> adding, QObject *parent) : QObject(parent), _families(std::move(adding))
{
}

QString FontSet::family() const
{
    const Families &f = families();
    return !f.regular.isEmpty() ? f.regular : f.bold;
}

QFont FontSet::font(double pixel_size, bool bold) const
{
    QFont f;
    QStringList families;
    if (const QString text = family(); !text.isEmpty())
        families.append(text);
    if (const QString emoji = emoji_family(); !emoji.isEmpty())
        families.append(emoji);
    if (!families.isEmpty())
        f.setFamilies(families);
    // Layout units are pixels; a size in points would grow with the screen's dots per inch.
    f.setPixelSize(std::max(1, int(std::lround(pixel_size))));
    f.setBold(bold);
    return f;
}

double FontSet::width(const QString &text, double pixel_size, bool bold) const
{
    return QFontMetricsF(font(pixel_size, bold)).horizontalAdvance(text);
}
