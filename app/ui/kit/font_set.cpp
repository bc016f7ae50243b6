#include "kit/font_set.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// How far a width, or an ascent and descent, taken in proportion to the size
// may be from the measured one: advances and metrics are rounded to 1/64 of
// a pixel at each size.
constexpr double WIDTH_SLACK = 0.5;
constexpr double EXTENT_SLACK = 0.1;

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

FontSet::Line FontSet::line(const QString &text, int pixel_size, bool bold) const
{
    return line_in(text, font(pixel_size, bold));
}

FontSet::Line FontSet::line_in(const QString &text, const QFont &in)
{
    // As a Text lays out a line: design metrics, no wrapping.
    QTextLayout layout(text, in);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return {line.naturalTextWidth(), line.ascent() + line.descent(), line.height()};
}

int FontSet::fit(const QString &text, double box_w, double box_h, int largest, int least, bool bold) const
{
    // A Text keeps an empty text at its size, having nothing to fit.
    if (text.isEmpty())
        return largest;
    least = std::min(least, largest);
    if (largest <= least || !(box_w > 0.0) || !(box_h > 0.0))
        return least;
    // The size the line is first measured at is found from the sizes in
    // proportion: from the first one measured, or for the first in each
    // weight from the application's font, whose engine every Text has made.
    int &reference = _reference_size[bold ? 1 : 0];
    const auto in_proportion = [&](const Line &at, double at_size) {
        double size = largest;
        if (at.width > 0.0)
            size = std::min(size, box_w / at.width * at_size);
        if (at.extent > 0.0)
            size = std::min(size, std::floor(box_h) / at.extent * at_size);
        return std::clamp(int(std::floor(size)), least, largest);
    };
    if (reference <= 0) {
        const QFont application = QGuiApplication::font();
        reference = application.pixelSize() > 0 ? in_proportion(line_in(text, application), application.pixelSize())
                                                : largest;
    }
    const Line at_reference = line(text, reference, bold);
    const auto fits = [&](int size) {
        const Line at = size == reference ? at_reference : line(text, size, bold);
        return at.width <= box_w && at.height <= box_h;
    };
    // Whether `size` surely does not fit, from the width and the ascent and
    // descent in proportion (a line's height is theirs rounded up).
    const auto clearly_too_big = [&](int size) {
        const double scale = double(size) / reference;
        return at_reference.width * scale - WIDTH_SLACK > box_w
               || std::ceil(at_reference.extent * scale - EXTENT_SLACK) > box_h;
    };
    int size = in_proportion(at_reference, reference);
    if (!fits(size)) {
        while (size > least && !fits(size - 1))
            --size;
        return std::max(least, size - 1);
    }
    while (size < largest && !clearly_too_big(size + 1) && fits(size + 1))
        ++size;
    return size;
}
