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

FontSet::FontSet(const Assets &assets, QObject *parent) : QObject(parent)
{
    const QString regular = add_font(assets, QStringLiteral("fonts/Vazirmatn-Regular.ttf"));
    const QString bold = add_font(assets, QStringLiteral("fonts/Vazirmatn-Bold.ttf"));
    _regular = !regular.isEmpty();
    _bold = !bold.isEmpty();
    _family = !regular.isEmpty() ? regular : bold;
    _emoji_family = add_font(assets, QStringLiteral("fonts/NotoEmoji-Regular.ttf"));
}

QFont FontSet::font(double pixel_size, bool bold) const
{
    QFont f;
    QStringList families;
    if (!_family.isEmpty())
        families.append(_family);
    if (!_emoji_family.isEmpty())
        families.append(_emoji_family);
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
